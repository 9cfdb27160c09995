/*
 * Computes a holder's balance from settlements: posting credits plus billing document settlements,
 * less posting debits. The balance up to a day and the movement after it share one calculation and
 * differ only in the date comparison, so no settlement counts in both. That calculation first
 * checks that the holder keeps a balance and otherwise gives zero. The net settled total skips
 * this check and gets its sum from a single statement. The list row combines balance, future
 * movement and limit.
 */
#include "holder_balance.h"

#include "common/db.h"
#include "common/sql.h"

#include <QSqlQuery>

namespace {
// The sum in the first column of `statement`; a Null sum (no settlement) is
// zero. The server hands DECIMAL sums back as text, read without rounding.
Amount sumOf(const QString &statement, const QSqlDatabase &db)
{
    QSqlQuery q = RunSql(statement, db);
    // A SUM without grouping returns a row even when nothing matched, so the Null test is what
    // catches a holder without settlements.
    if (!q.next() || q.value(0).isNull())
        return {};
    return Amount::fromSql(q.value(0).toString());
}

// Only the exact text "Sim" counts; a holder missing from POR is treated as keeping no balance.
bool keepsBalance(const QString &holderId, const QSqlDatabase &db)
{
    QSqlQuery q = RunSql(QStringLiteral("Select * FROM POR Where (ID_POR = ") + SqlQuote(holderId)
                             + QStringLiteral(")"),
                         db);
    return q.next() && q.value(QStringLiteral("SLD")).toString() == QStringLiteral("Sim");
}

// Credits less debits of the settlements whose date stands in `comparison`
// ("<=" up to the day, ">" after it) to `date`.
Amount netSettled(const QString &holderId, const QString &date, const QString &comparison,
                  const QSqlDatabase &db = MainDb())
{
    if (!keepsBalance(holderId, db))
        return {};
    const QString holder = SqlQuote(holderId);
    const QString day = SqlQuote(date);
    // Starts with the parenthesis that closes the holder condition, so it fits only directly after
    // the quoted holder in the two statements below.
    const QString postingDay = QStringLiteral(") and (LAN_BX.DAT_B ") + comparison + QLatin1Char(' ') + day
                               + QStringLiteral(")");
    const Amount debits = sumOf(
        QStringLiteral("Select SUM(LAN_BX.VLR_S) AS DEBITO FROM LAN_BX, LAN Where (LAN_BX.ID_LAN = LAN.ID_LAN) "
                       "and (LAN.TIP = 'D') and (LAN_BX.ID_POR = ")
        + holder + postingDay, db);
    Amount credits = sumOf(
        QStringLiteral("Select SUM(LAN_BX.VLR_S) AS CREDITO FROM LAN_BX, LAN Where (LAN_BX.ID_LAN = LAN.ID_LAN) "
                       "and (LAN.TIP = 'C') and (LAN_BX.ID_POR = ")
        + holder + postingDay, db);
    // Billing document settlements have no debit side and are added whole: posting credits of 100,
    // documents of 50 and debits of 30 give 120.
    credits += sumOf(QStringLiteral("Select SUM(COB_CB_BX.VLR_S) AS CREDITO FROM COB_CB_BX Where (COB_CB_BX.ID_POR = ")
                     + holder + QStringLiteral(") and (COB_CB_BX.DAT_B ") + comparison + QLatin1Char(' ') + day
                     + QStringLiteral(")"), db);
    return credits - debits;
}

QString sqlDay(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}
}

Amount HolderBalanceAt(const QString &holderId, const QString &date, const QSqlDatabase &db)
{
    return netSettled(holderId, date, QStringLiteral("<="), db);
}

Amount HolderBalanceAt(const QString &holderId, const QDate &date, const QSqlDatabase &db)
{
    return HolderBalanceAt(holderId, sqlDay(date), db);
}

// Gives the net total even for a holder whose SLD is not "Sim", where HolderBalanceAt would return
// zero.
Amount HolderNetSettledAt(const QString &holderId, const QDate &date, const QSqlDatabase &db)
{
    const QString holder = SqlQuote(holderId);
    const QString day = SqlQuote(sqlDay(date));
    // Each inner sum needs its own COALESCE: Null plus a number is Null in SQL, so a holder with
    // postings but no document settlements would otherwise come out as zero.
    return sumOf(QStringLiteral("Select (Select COALESCE(SUM(CASE LAN.TIP WHEN 'C' THEN LAN_BX.VLR_S WHEN 'D' THEN "
                                "-LAN_BX.VLR_S ELSE 0 END), 0) FROM LAN_BX, LAN Where (LAN_BX.ID_LAN = LAN.ID_LAN) "
                                "and (LAN_BX.ID_POR = ")
                     + holder + QStringLiteral(") and (LAN_BX.DAT_B <= ") + day
                     + QStringLiteral(")) + (Select COALESCE(SUM(COB_CB_BX.VLR_S), 0) FROM COB_CB_BX Where "
                                      "(COB_CB_BX.ID_POR = ")
                     + holder + QStringLiteral(") and (COB_CB_BX.DAT_B <= ") + day + QStringLiteral("))"),
                 db);
}

Amount HolderFutureMovement(const QString &holderId, const QString &date)
{
    // No connection is passed, so this runs on MainDb(), unlike the balance functions, which
    // accept one.
    return netSettled(holderId, date, QStringLiteral(">"));
}

Amount HolderFutureMovement(const QString &holderId, const QDate &date)
{
    return HolderFutureMovement(holderId, sqlDay(date));
}

HolderListBalances HolderListRow(const QString &holderId, bool keepsBalance, const Amount &limit,
                                 const QDate &date)
{
    HolderListBalances b;
    // The flag spares the queries for holders without a balance; when it is true, the functions
    // called still check POR themselves.
    if (keepsBalance) {
        b.balance = HolderBalanceAt(holderId, date);
        b.future = HolderFutureMovement(holderId, date);
    }
    // Future movement is left out: a limit of 500 and a balance of -120 give 380, whatever is
    // settled later. Without a kept balance the result is the limit itself.
    b.real = limit + b.balance;
    return b;
}
