/*
 * Builds the bank statement: an opening balance, the period's settlements with a running balance,
 * and a line of totals. The opening is either typed in or summed over the holders' balances on the
 * day before the start. One union query then brings postings and billing documents together, and
 * its row order decides the running balance shown on each line. The finished rows go to the user's
 * scratch table together with a possible correction of the last balance, and the result carries
 * them as returned from there.
 */
#include "bank_statement.h"

#include "finance_reports/engine/payables_statements.h"

#include "common/code_list_condition.h"
#include "common/db.h"
#include "ledger/engine/holder_balance.h"
#include "common/sql.h"
#include "common/text_utils.h"

#include <QSqlQuery>

namespace {

bool holdersAtDefaults(const BankStatementOptions &o)
{
    // Compared as text: only the exact pair "00000" and "99999" counts as no restriction. A range
    // of "00001" to "99999" adds the holder condition.
    return o.porStart == QLatin1String("00000") && o.porEnd == QLatin1String("99999");
}

// The period and holder pieces of one half of the union, over `table` (LAN_BX, COB_CB_BX).
QString periodAndHolders(const BankStatementOptions &o, const QString &table)
{
    // The piece starts without " and ", so the caller has to put one before it.
    QString piece = RangePiece(table + QStringLiteral(".DAT_B"), FinanceDate(o.start), FinanceDate(o.end));
    piece += QStringLiteral(" and (") + table + QStringLiteral(".ID_POR = POR.ID_POR)");
    if (!holdersAtDefaults(o))
        piece += QStringLiteral(" and ") + RangePiece(table + QStringLiteral(".ID_POR"), o.porStart, o.porEnd);
    return piece;
}

QString billingHalf(const BankStatementOptions &o, const char *kind, const QString &nameTable,
                    const QString &nameJoin, bool last)
{
    // A union matches columns by position and takes their names from its first select. The six
    // columns after COB_CB_BX.* must therefore keep the order used for postings, and fields read
    // by name later, such as ID_LAN, hold whatever stands at that position here. The constant 'C'
    // is what makes these rows credits.
    return QStringLiteral("Select COB_CB_BX.*, ") + nameTable
           + QStringLiteral(".NOM as CADGERNOM,COB_CB.TIP AS COBTIP, 'C' as TIP, COB_CB.MSG_SAC as HIS, COB_CB.DAT_V, "
                            "POR.DES AS PORDES From COB_CB_BX, COB_CB, POR, ")
           + nameTable
           + QStringLiteral(", PMV Where (COB_CB_BX.ID_COB_CB = COB_CB.ID_COB_CB) and (COB_CB.TIP = '")
           + QLatin1String(kind) + QStringLiteral("') and ") + nameJoin
           + QStringLiteral(" and (COB_CB_BX.ID_POR = POR.ID_POR) and ") + periodAndHolders(o, QStringLiteral("COB_CB_BX"))
           + QStringLiteral(" and (") + FolderCondition(QStringLiteral("COB_CB"), o.folders, o.exceptFolders)
           + (last ? QStringLiteral(")") : QStringLiteral(") Union "));
}

QString dateText(const QVariant &value)
{
    // A null date becomes empty text instead of going through the date conversion.
    return value.isNull() ? QString() : DateToText(value.toDate());
}

} // namespace

QString BankStatementHoldersStatement(const BankStatementOptions &o)
{
    return QStringLiteral("Select * From POR Where ") + RangePiece(QStringLiteral("ID_POR"), o.porStart, o.porEnd)
           + QStringLiteral(" and (SLD = 'Sim')");
}

QStringList BankStatementMovementStatement(const BankStatementOptions &o)
{
    // The pieces form a single statement and only make sense joined in this order. All selects but
    // the last end in Union, and the closing Order By sorts the whole union, not just the guides.
    return {QStringLiteral("Select LAN_BX.*, CADGER.NOM as CADGERNOM,'' AS COBTIP, LAN.TIP, LAN.HIS, LAN.DAT_V, "
                           "POR.DES AS PORDES From LAN_BX, LAN, POR, CADGER, PMV Where (LAN_BX.ID_LAN = LAN.ID_LAN) "
                           "and (LAN.ID_CADGER = CADGER.ID_CADGER) and (LAN_BX.ID_POR = POR.ID_POR) and ")
                + periodAndHolders(o, QStringLiteral("LAN_BX")) + QStringLiteral(" and (")
                + FolderCondition(QStringLiteral("LAN"), o.folders, o.exceptFolders) + QStringLiteral(") Union "),
            billingHalf(o, "A", QStringLiteral("ASS"), QStringLiteral("(COB_CB.ID_EMPASS = ASS.ID_ASS)"), false),
            billingHalf(o, "E", QStringLiteral("EMP"), QStringLiteral("(COB_CB.ID_EMPASS = EMP.ID_EMP)"), false),
            billingHalf(o, "G", QStringLiteral("EMP"), QStringLiteral("(COB_CB.ID_EMPASS = EMP.ID_EMP)"), true),
            o.order == BankStatementOrder::Type ? QStringLiteral("Order By TIP, DAT_B")
                                                : QStringLiteral("Order By DAT_B, TIP")};
}

QString BankStatementZeroBalanceStatement(const QString &userId, int cod)
{
    return QStringLiteral("Update TMP_FIN Set SLD='0,00' Where (ID_USR=") + SqlQuote(userId)
           + QStringLiteral(") and (COD = ") + QString::number(cod) + QStringLiteral(")");
}

BankStatement BuildBankStatement(const BankStatementOptions &o)
{
    BankStatement st;
    const auto money = [&o](Amount a) { return FormatMoney(o.grouping, a.toText()); };
    // Serves both as the day the balance is computed for and as the date printed on the opening
    // line: a start on 1 March gives the last day of February.
    const QDate dayBefore = o.start.addDays(-1);

    if (o.computeOpening) {
        QSqlQuery holders = RunSql(BankStatementHoldersStatement(o));
        while (holders.next())
            st.opening += HolderBalanceAt(holders.value(QStringLiteral("ID_POR")).toString(), dayBefore);
    } else {
        st.opening = o.typedOpening;
    }

    QList<ScratchRow> rows;
    ScratchRow opening;
    opening.hisDet = QStringLiteral("Saldo Inicial de Portador(es)");
    opening.datB = DateToText(dayBefore);
    opening.sld = money(st.opening);
    // The opening line and a blank one come first, so the first movement is the third row.
    rows << opening << ScratchRow();

    // Every movement, in the query's order, moves the balance: under the
    // order by type the credits come first, then the debits, each by date.
    st.balance = st.opening;
    // The line break also separates the last condition from Order By, which has no leading space.
    QSqlQuery q = RunSql(BankStatementMovementStatement(o).join(QLatin1Char('\n')));
    while (q.next()) {
        const Amount value = Amount::fromSql(q.value(QStringLiteral("VLR_S")).toString());
        const QString tip = q.value(QStringLiteral("TIP")).toString();
        // Any type other than "C" is taken as a debit. From an opening of 100,00, a credit of
        // 50,00 and then a debit of 30,00 show balances of 150,00 and 120,00.
        if (tip == QLatin1String("C")) {
            st.balance += value;
            st.credits += value;
        } else {
            st.balance -= value;
            st.debits += value;
        }
        ScratchRow r;
        // Postings have an empty COBTIP, so their number is followed by two spaces only; a
        // member's billing document reads like "123  A".
        r.idLanCob = q.value(QStringLiteral("ID_LAN")).toString() + QStringLiteral("  ")
                     + q.value(QStringLiteral("COBTIP")).toString();
        r.his = q.value(QStringLiteral("CADGERNOM")).toString();
        r.hisDet = q.value(QStringLiteral("HIS")).toString();
        r.tip = tip;
        r.datV = dateText(q.value(QStringLiteral("DAT_V")));
        r.datB = dateText(q.value(QStringLiteral("DAT_B")));
        r.vlr = money(value);
        // This field carries DOC_B here, not an amount, just as hisGrc below carries the holder's
        // description.
        r.vlrB = q.value(QStringLiteral("DOC_B")).toString();
        r.sld = money(st.balance);
        r.hisGrc = q.value(QStringLiteral("PORDES")).toString();
        rows << r;
    }

    // A balance that ends at zero is shown as zero on the last line written,
    // the blank line when nothing moved.
    QStringList followUp;
    // Must stay before the totals are appended, since the row count is used as the COD of the last
    // line. Three movements give 2 + 3 = 5; none gives 2.
    if (st.balance.isZero())
        followUp << BankStatementZeroBalanceStatement(o.userId, int(rows.size()));

    ScratchRow totals;
    totals.his = QStringLiteral("Débitos no Período = ") + money(st.debits);
    totals.hisDet = QStringLiteral("Créditos no Período = ") + money(st.credits);
    totals.vlr = QStringLiteral("Saldo = ");
    totals.sld = money(st.balance);
    rows << ScratchRow() << totals;

    // The correction is passed along with the rows because it updates a line that has to be
    // written first.
    st.rows = WriteScratchRows(o.userId, rows, followUp);
    return st;
}
