/*
 * Builds the statements that list and total the settlements of a period, and adds up the totals.
 * The list unites three selects on billing settlements with one on posting settlements. The totals
 * take another path: ReadDailyClosingTotals runs one statement for the single posting amounts and
 * one for the billing sum, then hands both to DailyClosingTotals, which needs no database.
 * PostingConditions is shared by the list and the posting totals, so both cover the same postings.
 */
#include "finance_reports/engine/daily_closing.h"

#include "common/db.h"
#include "common/sql.h"

#include <QSqlQuery>

namespace {

// Every condition in parentheses, joined by " and ".
QString Conditions(const QStringList &conditions)
{
    QStringList parts;
    for (const QString &c : conditions)
        parts << QStringLiteral("(") + c + QStringLiteral(")");
    return parts.join(QStringLiteral(" and "));
}

// The conditions of a settlement table `bx` ("COB_CB_BX", "LAN_BX") on its
// holder and cash composition, with the range of holders.
QStringList HolderConditions(const QString &bx, const DailyClosingRequest &r)
{
    // The equalities are inner joins: a settlement without a matching POR or CCX row gives no row.
    return {bx + QStringLiteral(".ID_POR = POR.ID_POR"), bx + QStringLiteral(".ID_POR >= ") + SqlQuote(r.firstHolder),
            bx + QStringLiteral(".ID_POR <= ") + SqlQuote(r.lastHolder), bx + QStringLiteral(".ID_CCX = CCX.ID_CCX")};
}

QStringList PeriodConditions(const QString &bx, const DailyClosingRequest &r)
{
    // Both days belong to the period.
    return {bx + QStringLiteral(".DAT_B >= ") + SqlDate(r.start), bx + QStringLiteral(".DAT_B <= ") + SqlDate(r.end)};
}

// A branch of the billing documents of kind `tip`, named from `person` ("ASS", "EMP").
QString BillingBranch(const DailyClosingRequest &r, const QString &person, const QString &personKey,
                      const QString &tip)
{
    // ID_EMPASS is matched against ASS or EMP depending on the caller, and COB_CB.TIP tells which
    // table applies. Without the test on TIP, a document could be paired with a row of the wrong
    // table that happens to have the same key.
    const QStringList conditions = QStringList{QStringLiteral("COB_CB_BX.ID_COB_CB = COB_CB.ID_COB_CB")}
                                   + HolderConditions(QStringLiteral("COB_CB_BX"), r)
                                   + QStringList{QStringLiteral("COB_CB.ID_EMPASS = ") + person + QLatin1Char('.')
                                                     + personKey,
                                                 QStringLiteral("COB_CB.TIP = ") + SqlQuote(tip),
                                                 QStringLiteral("COB_CB.ID_PLC = PLC.ID_PLC")}
                                   + PeriodConditions(QStringLiteral("COB_CB_BX"), r);
    // Billing settlements carry the constant type 'C', since they count as credits in the totals
    // too. A union matches columns by position, so this order must stay the same as in the
    // postings branch.
    return QStringLiteral("Select COB_CB_BX.DAT_B, 'C' as TIP, POR.DES as PORDES, CCX.DES as CCXDES, COB_CB_BX.VLR_B, ")
           + person + QStringLiteral(".NOM as NOM, PLC.DES as PLCDES From COB_CB_BX, POR, CCX, COB_CB, ") + person
           + QStringLiteral(", PLC Where ") + Conditions(conditions);
}

QString PostingConditions(const DailyClosingRequest &r)
{
    return Conditions(QStringList{QStringLiteral("LAN_BX.ID_LAN = LAN.ID_LAN")} + HolderConditions(QStringLiteral("LAN_BX"), r)
                      + QStringList{QStringLiteral("LAN.ID_CADGER = CADGER.ID_CADGER"),
                                    QStringLiteral("PLC.ID_PLC = LAN.ID_PLC")}
                      + PeriodConditions(QStringLiteral("LAN_BX"), r));
}

} // namespace

QStringList DailyClosingStatement(const DailyClosingRequest &r)
{
    // EMP is read twice, for the types "E" and "G". Changing the columns of one branch means
    // changing all four.
    const QStringList branches = {
        BillingBranch(r, QStringLiteral("ASS"), QStringLiteral("ID_ASS"), QStringLiteral("A")),
        BillingBranch(r, QStringLiteral("EMP"), QStringLiteral("ID_EMP"), QStringLiteral("E")),
        BillingBranch(r, QStringLiteral("EMP"), QStringLiteral("ID_EMP"), QStringLiteral("G")),
        QStringLiteral("Select LAN_BX.DAT_B, LAN.TIP as TIP, POR.DES as PORDES, CCX.DES as CCXDES, LAN_BX.VLR_B, "
                       "CADGER.NOM as NOM, PLC.DES as PLCDES From LAN_BX, POR, CCX, LAN, CADGER, PLC Where ")
            + PostingConditions(r),
    };
    // Union all keeps two settlements that look alike as two rows. The Order By comes after the
    // last branch and sorts the united result.
    return {branches.join(QStringLiteral(" Union all ")), QStringLiteral("Order By DAT_B")};
}

QString DailyClosingBillingSumStatement(const DailyClosingRequest &r)
{
    return QStringLiteral("Select SUM(VLR_B) as VLR_B From COB_CB_BX Where ")
           + Conditions(PeriodConditions(QStringLiteral("COB_CB_BX"), r)
                        + QStringList{QStringLiteral("COB_CB_BX.ID_POR >= ") + SqlQuote(r.firstHolder),
                                      QStringLiteral("COB_CB_BX.ID_POR <= ") + SqlQuote(r.lastHolder)});
}

QString DailyClosingPostingStatement(const DailyClosingRequest &r)
{
    // The amounts are fetched one by one, not summed by the database, because the type of each row
    // decides its sign.
    return QStringLiteral("Select LAN.TIP, LAN_BX.VLR_B From LAN_BX, POR, CCX, LAN, CADGER, PLC Where ")
           + PostingConditions(r);
}

ClosingTotals DailyClosingTotals(const QList<PostingAmount> &postings, const std::optional<Amount> &billingSum)
{
    // With a "D" of 30,00, a "C" of 100,00 and a billing sum of 50,00, debit is 30,00, credit is
    // 150,00 and total is -30 + 100 + 50 = 120,00. Total therefore stays equal to credit minus
    // debit.
    ClosingTotals t;
    for (const PostingAmount &p : postings) {
        if (!p.amount)
            continue;
        if (p.tip == QLatin1String("D")) {
            t.total -= *p.amount;
            t.debit += *p.amount;
        } else if (p.tip == QLatin1String("C")) {
            t.total += *p.amount;
            t.credit += *p.amount;
        }
    }
    if (billingSum) {
        t.total += *billingSum;
        t.credit += *billingSum;
    }
    return t;
}

namespace {

std::optional<Amount> AmountOf(const QSqlQuery &q, const QString &field)
{
    // An empty field is kept apart from a zero amount, so the summing code can skip it.
    const QString text = FieldText(q, field).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    return Amount::fromText(text);
}

} // namespace

ClosingTotals ReadDailyClosingTotals(const DailyClosingRequest &request, const QSqlDatabase &db)
{
    QList<PostingAmount> postings;
    QSqlQuery rows = RunSql(DailyClosingPostingStatement(request), db);
    while (rows.next())
        postings << PostingAmount{FieldText(rows, QStringLiteral("TIP")), AmountOf(rows, QStringLiteral("VLR_B"))};
    std::optional<Amount> billing;
    QSqlQuery sum = RunSql(DailyClosingBillingSumStatement(request), db);
    // A SUM without Group By returns one row even when no settlement matches, and its value is
    // then Null, so having a row doesn't mean having an amount.
    if (sum.next())
        billing = AmountOf(sum, QStringLiteral("VLR_B"));
    return DailyClosingTotals(postings, billing);
}
