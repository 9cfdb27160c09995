#pragma once
// The ordinary deletion of a ledger row (a billing document, a posting):
// refused while a row of another table still references it, asked again under
// locks when the deletion is written.
#include "common/db.h"

#include <QStringList>
#include <functional>

// In its own unit of work on `db`: row `key` of `table` read with a locking
// read on `keyColumn`, then each of `references` (tables whose `keyColumn`
// points at it) under shared locks, which hold off a new reference until the
// unit ends. When a reference exists by then (the question stood on the
// screen while another station settled the row) nothing is written and false
// is returned. Otherwise `beforeWrite` (the log row) and the deletion of the
// row alone. A row already gone (another station deleted it, or this
// station's deletion whose answer was lost) throws RowGone: nothing is
// written, no log row either.
bool DeleteUnreferencedRow(const QString &table, const QString &keyColumn, const QString &key,
                           const QStringList &references, const std::function<void()> &beforeWrite,
                           const QSqlDatabase &db);
