/*
 * Tells whether a date falls in a holder's locked period: the holder's DAT is read from POR_PER
 * and the date is compared with it, the lock day itself included.
 */
#include "posting_lock.h"

#include "common/sql.h"

bool DateInLockedPeriod(const QDate &date, const std::optional<QDate> &lockDate)
{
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
    // An invalid date counts as not locked, so the query is spared.
    if (!date.isValid())
        return false;
    return DateInLockedPeriod(date, HolderLockDate(holderId, db));
}
