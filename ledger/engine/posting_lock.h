#pragma once
// Posting locks: each holder (POR) may have one lock date in POR_PER. A
// settlement of that holder dated on or before the lock date is closed: it
// cannot be made, undone, or have its document altered. Every settlement,
// undo and alteration check asks here rather than comparing dates itself.
#include "common/db.h"

#include <QDate>
#include <QString>
#include <optional>

// True when `date` lies in the locked period ending on `lockDate` (on or
// before it). No lock date, or no date to test, locks nothing.
bool DateInLockedPeriod(const QDate &date, const std::optional<QDate> &lockDate);

// The lock date of holder `holderId`, none when the holder has no lock row or
// its date is empty. Throws DbError.
std::optional<QDate> HolderLockDate(const QString &holderId, const QSqlDatabase &db = MainDb());

// True when a settlement of holder `holderId` dated `date` is in the holder's
// locked period. Throws DbError.
bool IsPostingLocked(const QString &holderId, const QDate &date, const QSqlDatabase &db = MainDb());

// True when any settlement of billing document `documentKey` lies in its
// holder's locked period: the document may then not be altered. Every
// settlement counts, in whatever order the server keeps them. Throws DbError.
bool DocumentSettlementLocked(const QString &documentKey, const QSqlDatabase &db = MainDb());
