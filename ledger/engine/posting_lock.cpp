/*
 * Decides whether a settlement's day is closed by its holder's lock date. The date rule itself
 * stands in DateInLockedPeriod; the other functions fetch dates from the server and pass them to
 * it.
 */
#include "posting_lock.h"

#include "common/sql.h"

bool DateInLockedPeriod(const QDate &date, const std::optional<QDate> &lockDate)
{
    // The lock day itself is closed: a lock date of 31 March closes 31 March and leaves 1 April
    // open.
    return date.isValid() && lockDate && lockDate->isValid() && date <= *lockDate;
}

std::optional<QDate> HolderLockDate(const QString &holderId, const QSqlDatabase &db)
{
    QSqlQuery q = RunSql(QStringLiteral("Select DAT From POR_PER Where ID_POR = ") + SqlQuote(holderId), db);
    if (!q.next() || q.value(0).isNull())
        return std::nullopt;
    const QDate lock = q.value(0).toDate();
    return lock.isValid() ? std::optional<QDate>(lock) : std::nullopt;
}

bool IsPostingLocked(const QString &holderId, const QDate &date, const QSqlDatabase &db)
{
    if (!date.isValid())
        return false;
    return DateInLockedPeriod(date, HolderLockDate(holderId, db));
}

bool DocumentSettlementLocked(const QString &documentKey, const QSqlDatabase &db)
{
    QSqlQuery q = RunSql(QStringLiteral("Select COB_CB_BX.DAT_B, POR_PER.DAT From COB_CB_BX INNER JOIN POR_PER ON "
                                        "COB_CB_BX.ID_POR = POR_PER.ID_POR Where COB_CB_BX.ID_COB_CB = ")
                             + SqlQuote(documentKey),
                         db);
    // The inner join has already dropped settlements whose holder has no POR_PER row, as these
    // cannot be locked.
    while (q.next()) {
        if (q.value(0).isNull() || q.value(1).isNull())
            continue;
        if (DateInLockedPeriod(q.value(0).toDate(), q.value(1).toDate()))
            return true;
    }
    return false;
}
