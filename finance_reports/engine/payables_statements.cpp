/*
 * Holds the fixed texts of four finance reports and builds their SQL. FinanceReportStatements
 * looks up the texts of the chosen report, picks the sort column, and then follows one of two
 * paths: open postings by due date, or settlements by settlement date. On either path the total
 * and the rows are built from the same condition, so the total covers the rows listed. Pieces are
 * joined as plain text, so it matters which of them bring their own leading " and ".
 */
#include "payables_statements.h"

#include "common/code_list_condition.h"
#include "common/sql.h"
#include "common/text_utils.h"

namespace {

QString typeCondition(const QString &type)
{
    return QStringLiteral("(LAN.TIP = ") + SqlQuote(type) + QStringLiteral(")");
}

// Both bounds at their defaults add nothing.
bool atDefaults(const QString &start, const QString &end, int width)
{
    // For width 3 the defaults are "000" and "999". If just one bound differs, the whole range is
    // written.
    return start == QString(width, QLatin1Char('0')) && end == QString(width, QLatin1Char('9'));
}

QString joinWithRange(const QString &join, const QString &column, const QString &start, const QString &end,
                      int width, bool between)
{
    // The join stays even when the range is left out: without it each row would be combined with
    // every row of the joined table. The range follows the join, so `join` must not be empty.
    QString piece = join;
    if (!atDefaults(start, end, width))
        piece += QStringLiteral(" and ") + RangePiece(column, start, end, between);
    return piece;
}

// The condition of the open postings, from the general register to the folders.
QString openCondition(const FinanceSelection &s, const FinanceReportTexts &t)
{
    // Dates have no default that switches them off, so this range is part of the condition in
    // every case. The piece has no leading " and ", which is why one is added before it below.
    const QString dates = RangePiece(QStringLiteral("LAN.DAT_V"), FinanceDate(s.start), FinanceDate(s.end), t.between);
    // The account range is compared with PLC.CNT, eleven characters wide, although the join runs
    // on ID_PLC. A posting counts as open while its SLD is above zero.
    return QStringLiteral("Where ")
           + joinWithRange(QStringLiteral("(LAN.ID_CADGER = CADGER.ID_CADGER)"), QStringLiteral("LAN.ID_CADGER"),
                           s.cadgerStart, s.cadgerEnd, 6, t.between)
           + QStringLiteral(" and ") + dates
           + joinWithRange(QStringLiteral(" and (LAN.ID_PLC = PLC.ID_PLC)"), QStringLiteral("PLC.CNT"), s.plcStart,
                           s.plcEnd, 11, t.between)
           + ContabilCondition(s.exceptions) + QStringLiteral(" and (LAN.SLD > 0) and ")
           + typeCondition(t.postingType) + QStringLiteral(" and (")
           + FolderCondition(QStringLiteral("LAN"), s.folders, s.exceptFolders) + QStringLiteral(")");
}

QString settledCondition(const FinanceSelection &s, const FinanceReportTexts &t)
{
    // Starting from LAN_BX gives one row per settlement, so a posting settled twice in the period
    // appears twice. The period is tested on the settlement's DAT_B, not on the posting's due
    // date. VLR <> SLD keeps postings whose balance differs from their value, which includes
    // partly settled ones. The range form is fixed here; `t.between` has no effect on this path.
    return QStringLiteral("Where (LAN_BX.ID_LAN = LAN.ID_LAN) and ")
           + joinWithRange(QStringLiteral("(LAN.ID_CADGER = CADGER.ID_CADGER)"), QStringLiteral("LAN.ID_CADGER"),
                           s.cadgerStart, s.cadgerEnd, 6, false)
           + QStringLiteral(" and ")
           + RangePiece(QStringLiteral("LAN_BX.DAT_B"), FinanceDate(s.start), FinanceDate(s.end))
           + joinWithRange(QStringLiteral(" and (LAN.ID_PLC = PLC.ID_PLC)"), QStringLiteral("PLC.CNT"), s.plcStart,
                           s.plcEnd, 11, false)
           + joinWithRange(QStringLiteral(" and (LAN_BX.ID_CCX = CCX.ID_CCX)"), QStringLiteral("LAN_BX.ID_CCX"),
                           s.ccxStart, s.ccxEnd, 3, false)
           + joinWithRange(QStringLiteral(" and (LAN_BX.ID_POR = POR.ID_POR)"), QStringLiteral("LAN_BX.ID_POR"),
                           s.porStart, s.porEnd, 5, false)
           + ContabilCondition(s.exceptions) + QStringLiteral(" and (LAN.VLR <> LAN.SLD) and ")
           + typeCondition(t.postingType) + QStringLiteral(" and (")
           + FolderCondition(QStringLiteral("LAN"), s.folders, s.exceptFolders) + QStringLiteral(")");
}

} // namespace

FinanceReportTexts FinanceReportTexts::For(FinanceReport report)
{
    // Each case sets the texts that differ between reports. The two open reports don't set
    // `amountHeader`, which keeps its default. `postingType` does more than label: it goes into
    // the Where condition, "D" for payables and payments, "C" for receivables and receipts.
    FinanceReportTexts t;
    t.report = report;
    switch (report) {
    case FinanceReport::Payables:
        t.configClass = QStringLiteral("TFFIN_C1");
        t.caption = QStringLiteral("Configuração de Relatórios de Contas a Pagar");
        t.postingType = QStringLiteral("D");
        t.sheetTitle = QStringLiteral("Contas a Pagar");
        t.logText = QStringLiteral("Imprimindo Relatorio de Contas a Pagar");
        t.reportTitle = QStringLiteral("Contas à Pagar");
        t.counterpartyHeader = QStringLiteral("Cadastro Geral");
        t.totalLabel = QStringLiteral("Total à Pagar   ");
        t.between = true;
        break;
    case FinanceReport::Receivables:
        t.configClass = QStringLiteral("TFFIN_C3");
        t.caption = QStringLiteral("Configuração de Relatórios de Faturas a Receber");
        t.postingType = QStringLiteral("C");
        t.sheetTitle = QStringLiteral("Contas a Receber");
        t.logText = QStringLiteral("Imprimindo Relatorio de Contas a Receber");
        t.reportTitle = QStringLiteral("Contas à Receber");
        t.counterpartyHeader = QStringLiteral("Cliente");
        t.totalLabel = QStringLiteral("Total à Receber   ");
        t.between = false;
        break;
    case FinanceReport::Payments:
        t.configClass = QStringLiteral("TFFIN_C2");
        t.caption = QStringLiteral("Configuração de Relatórios de Contas Pagas");
        t.postingType = QStringLiteral("D");
        t.sheetTitle = QStringLiteral("Pagamentos");
        t.logText = QStringLiteral("Imprimindo Relatorio de Pagamentos");
        t.reportTitle = QStringLiteral("Listagem de Pagamentos");
        t.counterpartyHeader = QStringLiteral("Cadastro Geral");
        t.amountHeader = QStringLiteral("Débito");
        t.totalLabel = QStringLiteral("Total Pago   ");
        t.between = false;
        break;
    case FinanceReport::Receipts:
        t.configClass = QStringLiteral("TFFIN_C4");
        t.caption = QStringLiteral("Configuração de Relatórios de Faturas Recebidas");
        t.postingType = QStringLiteral("C");
        t.sheetTitle = QStringLiteral("Recebimentos");
        t.logText = QStringLiteral("Imprimindo Relatorio de Recebimentos");
        t.reportTitle = QStringLiteral("Recebimentos");
        t.counterpartyHeader = QStringLiteral("Cadastro Geral");
        t.amountHeader = QStringLiteral("Crédito");
        t.totalLabel = QStringLiteral("Total de Recebimentos  ");
        t.between = false;
        break;
    }
    // Both names derive from `configClass`, so they must be set after the switch. The digit
    // follows the class name and not the order of the cases: Payments has "TFFIN_C2" and gets
    // "FFIN_I2", while Receivables gets "FFIN_I3".
    t.formName = QStringLiteral("F") + t.configClass.mid(2);                 // "FFIN_C1"
    t.reportFormName = QStringLiteral("FFIN_I") + t.configClass.right(1);   // "FFIN_I1"
    return t;
}

QString FinanceDate(const QDate &date)
{
    // The year comes first and the parts are padded, so 5 March 2024 becomes 2024-03-05 and such
    // texts sort in date order.
    return PadZeros(4, QString::number(date.year())) + QLatin1Char('-') + PadZeros(2, QString::number(date.month()))
           + QLatin1Char('-') + PadZeros(2, QString::number(date.day()));
}

QString ContabilCondition(const QString &exceptions)
{
    if (exceptions != QStringLiteral("Não") && exceptions != QStringLiteral("Sim"))
        return {};
    return QStringLiteral(" and (LAN.CTB = ") + SqlQuote(exceptions) + QStringLiteral(")");
}

QString RangePiece(const QString &column, const QString &start, const QString &end, bool between)
{
    // Both forms include the two bounds and select the same rows; they differ in wording alone.
    // The second form is two separate conditions without a common parenthesis, so it may be
    // combined with " and " but not placed directly beside an "or" or after a "not".
    if (between)
        return QStringLiteral("(") + column + QStringLiteral(" between ") + SqlQuote(start) + QStringLiteral(" and ")
               + SqlQuote(end) + QStringLiteral(")");
    return QStringLiteral("(") + column + QStringLiteral(" >= ") + SqlQuote(start) + QStringLiteral(") and (")
           + column + QStringLiteral(" <= ") + SqlQuote(end) + QStringLiteral(")");
}

QStringList FinanceOrderColumns(FinanceReport report)
{
    // The position in the list is the meaning of FinanceSelection's `order`, so reordering these
    // columns changes what a given choice sorts by.
    if (report == FinanceReport::Payments || report == FinanceReport::Receipts)
        return {QStringLiteral("LAN_BX.DAT_B"), QStringLiteral("CADGER.NOM"), QStringLiteral("POR.DES"),
                QStringLiteral("CCX.DES")};
    return {QStringLiteral("LAN.DAT_V"), QStringLiteral("PLC.DES"), QStringLiteral("CADGER.NOM")};
}

FinanceStatements FinanceReportStatements(const FinanceSelection &s)
{
    const FinanceReportTexts t = FinanceReportTexts::For(s.report);
    const QStringList orders = FinanceOrderColumns(s.report);
    // An index outside the list falls back to the first column: 3 means CCX.DES for settled
    // reports, but the open ones have three columns and sort by LAN.DAT_V instead.
    const QString order = orders.value(s.order, orders.first());
    FinanceStatements st;
    if (!t.settled()) {
        const QString condition = openCondition(s, t);
        st.total = {QStringLiteral("Select Sum(SLD) as TOT FROM LAN, CADGER, PLC, PMV"), condition,
                    QStringLiteral("Order By LAN.DAT_V")};
        // PMV and CADGER both have a NOM column; the alias CADGERNOM lets the reader of the rows
        // tell them apart.
        st.rows = {QStringLiteral("Select LAN.*, PMV.ID_PMV, PMV.NOM, CADGER.ID_CADGER, CADGER.NOM AS CADGERNOM, "
                                  "PLC.ID_PLC, PLC.CNT, PLC.DES AS PLCDES FROM LAN, CADGER, PLC, PMV"),
                   condition + QStringLiteral(" Order By ") + order};
        return st;
    }
    const QString condition = settledCondition(s, t);
    const QString tables = QStringLiteral(" FROM LAN_BX, LAN, CADGER, PLC, POR, CCX, PMV");
    // The total is the sum of the column printed under "Débito"/"Crédito".
    st.total = {QStringLiteral("Select Sum(VLR_S) as TOT") + tables, condition};
    // LAN_BX.DAT_B is the second sort key, so settlements with the same name or description come
    // out by date. When it is already the chosen column, the repetition changes nothing.
    st.rows = {QStringLiteral("Select LAN_BX.*, LAN.TIP, LAN.CTB, LAN.ID_CADGER, LAN.DOC, LAN.DAT_V, LAN.VLR, LAN.SLD, "
                              "LAN.HIS, LAN.DAT_V, PMV.ID_PMV, PMV.NOM, CADGER.ID_CADGER, CADGER.NOM as CADGERNOM, "
                              "PLC.ID_PLC, PLC.CNT, PLC.DES AS PLCDES, CCX.ID_CCX, CCX.DES AS CCXDES, POR.ID_POR, "
                              "POR.DES AS PORDES")
                   + tables,
               condition + QStringLiteral(" Order By ") + order + QStringLiteral(", LAN_BX.DAT_B")};
    return st;
}
