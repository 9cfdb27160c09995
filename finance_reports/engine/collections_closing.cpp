/*
 * Builds the SQL text that sums billing documents; nothing is run here.
 * CollectionsClosingStatement first asks CollectionsPeriodAndSituation for the date and status
 * conditions, then puts them behind the folder filter in one of two statements. The per-account
 * form unites three selects, one for each charge line of a document, and the per-billing-type form
 * reads each document once. Condition pieces carry their own leading " and ", so they must be
 * appended after an existing condition.
 */
#include "finance_reports/engine/collections_closing.h"

#include "common/code_list_condition.h"
#include "common/sql.h"

namespace {

// Both bounds are included. The text opens with " and ", so it can't be the first condition after
// Where.
QString Range(const QString &column, const QString &first, const QString &last)
{
    return QStringLiteral(" and (") + column + QStringLiteral(" >= ") + SqlQuote(first) + QStringLiteral(") and (")
           + column + QStringLiteral(" <= ") + SqlQuote(last) + QStringLiteral(")");
}

QString FolderFilter(const CollectionsClosingRequest &r)
{
    // Blank codes are dropped, so a list holding nothing but blanks counts as an empty one. The
    // outer parentheses keep the folder condition in one piece when more " and " conditions follow
    // it.
    QStringList codes;
    for (const QString &c : r.folders)
        if (!c.trimmed().isEmpty())
            codes << c.trimmed();
    return QStringLiteral("(") + FolderCondition(QStringLiteral("COB_CB"), codes, r.exceptFolders)
           + QStringLiteral(")");
}

// A charge line not in use stands on the placeholder account "00000", which
// has a row of its own ("NENHUMA CONTA"): the join alone would list it.
QString AccountBranch(const CollectionsClosingRequest &r, const QString &account, const QString &value,
                      const QString &tail)
{
    // The aliases PLC, PLCNOM and SLD1 hide which charge line is read, so the outer select can sum
    // the three branches as one column.
    return QStringLiteral("Select COB_CB.") + account + QStringLiteral(" as PLC, PLC.DES as PLCNOM, COB_CB.") + value
           + QStringLiteral(" as SLD1 From COB_CB, PLC, PMV Where (COB_CB.") + account
           + QStringLiteral(" = PLC.ID_PLC) and (PLC.ID_PLC <> '00000') and ") + FolderFilter(r) + tail;
}

} // namespace

QString CollectionsPeriodAndSituation(const CollectionsClosingRequest &r)
{
    const QString start = SqlDate(r.start);
    const QString end = SqlDate(r.end);
    if (r.situation == CollectionsSituation::Settled)
        // One test per document, not one row per settlement: a document
        // settled twice in the period still counts once.
        return QStringLiteral(" and (COB_CB.VLR_BX > '0.00') and Exists (Select 1 From COB_CB_BX Where "
                              "(COB_CB_BX.ID_COB_CB = COB_CB.ID_COB_CB) and (COB_CB_BX.DAT_B >= ")
               + start + QStringLiteral(") and (COB_CB_BX.DAT_B <= ") + end + QStringLiteral("))");
    const QString due = QStringLiteral(" and (COB_CB.DAT_V >= ") + start + QStringLiteral(") and (COB_CB.DAT_V <= ")
                        + end + QStringLiteral(")");
    if (r.situation == CollectionsSituation::Open)
        return due + QStringLiteral(" and (COB_CB.SLD > '0.00')");
    return due;
}

QString CollectionsClosingStatement(const CollectionsClosingRequest &r)
{
    const QString conditions = CollectionsPeriodAndSituation(r);
    if (r.grouping == CollectionsGrouping::PerAccount) {
        // The account range is tested on the joined PLC row, so each charge line is kept or
        // dropped by its own account.
        const QString tail = conditions + Range(QStringLiteral("PLC.ID_PLC"), r.firstAccount, r.lastAccount)
                             + Range(QStringLiteral("COB_CB.ID_TIP_COB"), r.firstBillingType, r.lastBillingType);
        const QStringList branches = {
            AccountBranch(r, QStringLiteral("ID_PLC"), QStringLiteral("VLR"), tail),
            AccountBranch(r, QStringLiteral("ID_PLC_1"), QStringLiteral("VLR_1"), tail),
            AccountBranch(r, QStringLiteral("ID_PLC_2"), QStringLiteral("VLR_2"), tail),
        };
        // Union all matters: a plain Union would merge equal rows, and two documents of 50,00 on
        // the same account would add up to 50,00 instead of 100,00.
        return QStringLiteral("Select PLC, PLCNOM, Sum(SLD1) as TOT From (")
               + branches.join(QStringLiteral(" Union all ")) + QStringLiteral(" ) as PLANO Group By PLC");
    }
    // The sums use the document's own columns, not its settlement rows. With VLR 100, VLR_1 20,
    // VLR_2 0, VLR_BX 100, JUR 5, MUL 2, DES 3 and TXC 1, VLR_R is 120, VLR_L is 100 + 5 + 2 - 3 -
    // 1 = 103 and SLD_T is 120 - 100 = 20.
    return QStringLiteral(
               "SELECT COB_CB.ID_TIP_COB as COB, TIP_COB.DES, "
               "SUM(COB_CB.VLR) + SUM(COB_CB.VLR_1) + SUM(COB_CB.VLR_2) as VLR_R, SUM(COB_CB.VLR_BX) as VLR_B, "
               "SUM(COB_CB.JUR) + SUM(COB_CB.MUL) as VLR_A, SUM(COB_CB.DES) as VLR_D, SUM(COB_CB.TXC) as VLR_T, "
               "SUM(COB_CB.VLR_BX) + SUM(COB_CB.JUR) + SUM(COB_CB.MUL) - SUM(COB_CB.DES) - SUM(COB_CB.TXC) as VLR_L, "
               "SUM(COB_CB.VLR) + SUM(COB_CB.VLR_1) + SUM(COB_CB.VLR_2) - SUM(COB_CB.VLR_BX) as SLD_T "
               "From COB_CB, TIP_COB, PMV Where (COB_CB.ID_TIP_COB = TIP_COB.ID_TIP_COB) and ")
           + FolderFilter(r) + conditions
           + Range(QStringLiteral("TIP_COB.ID_TIP_COB"), r.firstBillingType, r.lastBillingType)
           + Range(QStringLiteral("COB_CB.ID_PLC"), r.firstAccount, r.lastAccount)
           + QStringLiteral(" Group By COB_CB.ID_TIP_COB");
}
