#pragma once
// Numbered series: the keys of the registers and books ("000001"), the
// registration number, the numbers of a member's dependants. A number once
// handed out never goes to a second row, also after its row is deleted:
// slips, receipts and postings carry theirs on paper, and a list read before
// the deletion would take the new row for the old one. Each series keeps its
// last number in ORBEX_NUMERACAO (its mark); the next number is the greater
// of the mark and the greatest number stored, plus one. The greatest stored
// still counts: rows come in by the database import and by hand.
#include "db.h"

#include <stdexcept>

// Thrown by NextKey when the series has handed out its last number (all nines).
class KeyRangeFull : public std::runtime_error {
public:
    KeyRangeFull() : std::runtime_error("key range full") {}
};

// Series numbered apart per owner: a member's dependants ("01", "02" for each
// member), an agreement's price bands. `column` is the owner's column in the
// numbered table, `value` the owner's key. Empty: one series for the table.
struct KeyScope {
    QString column;
    QString value;
    bool isEmpty() const { return column.isEmpty(); }
};

// The next number of `column` of `table` (within `scope`), zero-padded to
// `width` ("00001" for the first row), and the series' mark raised to it.
// Inside RunUnitOfWork the mark's row stays locked until the unit ends, so a
// second station asking for the same series waits for it, and a unit undone
// hands nothing out; the unit's later numbers of the same series are counted
// on from there without asking the server again, their mark written with the
// unit. Outside a unit the number is handed out at once. Throws KeyRangeFull
// when the series is at its last number and DbError on a refused statement.
QString NextKey(const QString &table, const QString &column, int width, const KeyScope &scope = {},
                const QSqlDatabase &db = MainDb());

// The number NextKey would hand out now, without handing it out (a number
// shown before the save takes its own). Empty when the series is full.
QString PeekNextKey(const QString &table, const QString &column, int width, const KeyScope &scope = {},
                    const QSqlDatabase &db = MainDb());

// The greatest number the series has handed out or holds (0: none yet).
qlonglong GreatestKeyTaken(const QString &table, const QString &column, const KeyScope &scope = {},
                           const QSqlDatabase &db = MainDb());

// SQL text of the same figure, for a statement that reads it with others.
QString GreatestKeyTakenExpression(const QString &table, const QString &column, const KeyScope &scope = {});

// For a run that proposes its next number itself (the previous one plus one)
// rather than asking first: what, sent in the same trip before the row's
// insert, takes `key` for the series and raises its mark to it, held locked
// until the unit ends. When the series handed out `key` or a later number
// already, it fails as a duplicate key, as the row's insert does when the
// table holds `key`: the unit of work is undone and runs again, as after any
// duplicate key. The key must be the table's primary key.
QStringList ClaimKeyStatements(const QString &table, const QString &column, const QString &key,
                               const KeyScope &scope = {});

namespace KeySeriesInUnit {
// Run by RunUnitOfWork: a new attempt forgets the numbers the last one
// counted; before the unit commits, the marks of the numbers it counted on
// (statements to send, then forgotten).
void Forget();
QStringList PendingMarks();
}
