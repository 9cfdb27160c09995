/*
 * Builds the SQL of the slip prints and of the billing report as lists of text lines; nothing is
 * executed here. SlipPrintStatementsFor and BillingReportStatement each turn a selection into
 * condition fragments and then assemble them according to the kind of print or payer. Most
 * fragments start with " and ", so they can only follow a first condition. The lines do not all
 * end in a blank, so whoever joins them must put white space between them.
 */
#include "billing/engine/slip_print_statements.h"

#include "common/code_list_condition.h"
#include "common/sql.h"

namespace {

QString Q(const QString &v)
{
    return SqlQuote(v);
}

QString Range(const QString &column, const QString &low, const QString &high)
{
    // Both bounds belong to the range and are quoted. The column name goes in as it is, so it must
    // be a fixed name and not typed text.
    return " and (" + column + " >= " + Q(low) + ") and (" + column + " <= " + Q(high) + ")";
}

QString Display(const QDate &d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

QString PrintRangeCondition(const QString &column, const QString &low, const QString &high)
{
    return Range(column, low, high);
}

QString PrintNameAndDocument(const QString &table)
{
    return JoinedPartsSql(
        {{{}, table + QStringLiteral(".NOM")}, {QStringLiteral(" / "), table + QStringLiteral(".CNPJ")}});
}

QString PrintAccountCondition(const QString &low, const QString &high)
{
    // The join stays even without a range, since otherwise each slip would be paired with every
    // account. With both default bounds no range is added, so an account with an empty number is
    // still listed; changing one bound brings in both.
    QString A = QStringLiteral(" and (COB_CB.ID_PLC = PLC.ID_PLC)");
    if (low != kDefaultAccountLow || high != kDefaultAccountHigh)
        A += Range(QStringLiteral("PLC.CNT"), low, high);
    return A;
}

QString PrintPeriodCondition(SlipPrintOrder order, const QString &orderColumn, const QDate &start, const QDate &end)
{
    const QString from = SqlDate(start), to = SqlDate(end);
    // Relies on the enum order: issue, due and settlement come first and have a date as their
    // order column, while account and member sort by text and fall back to the due date. A new
    // order without a date of its own has to be placed after Settlement.
    return int(order) <= int(SlipPrintOrder::Settlement)
               ? " and (" + orderColumn + " >= " + from + ") and (" + orderColumn + " <= " + to + ")"
               : " and (COB_CB.DAT_V >= " + from + ") and (COB_CB.DAT_V <= " + to + ")";
}

QStringList ReceivedTotalsStatement(const QString &tables, const QString &where)
{
    // Joining the settlements repeats a slip's own amounts on each row, so max takes them once per
    // slip before the outer sum. A slip of 100,00 settled by 40,00 and 60,00 counts 100,00 in
    // TOTVLR, where a plain sum would give 200,00. The bracket opened here is closed in the last
    // line, after the Group By.
    return {QStringLiteral("Select sum(VLR) as TOTVLR, sum(VLR_BX) as TOTBX, sum(SLD) as TOT From (Select "
                           "max(COB_CB.VLR) as VLR, sum(COB_CB_BX.VLR_S) as VLR_BX, max(COB_CB.SLD) as SLD ")
                + tables,
            where, QStringLiteral("Group By COB_CB.ID_COB_CB) as RECEBIDAS")};
}

QString PrintPeriodText(const QDate &start, const QDate &end)
{
    return Display(start) + " até " + Display(end);
}

bool IsSlipListKind(SlipPrintKind kind)
{
    // These are the kinds for which SlipPrintStatementsFor sets a subtitle; the others share the
    // SlipDataSetSelect list.
    return kind == SlipPrintKind::Received || kind == SlipPrintKind::Open || kind == SlipPrintKind::All;
}

QStringList SlipDataSetSelect()
{
    // PLC appears three times, for the slip's account and for its two further accounts; the
    // conditions tying these and the other tables together come from the caller's Where. The
    // payer's document is renamed CPFCNPJ to keep it apart from the folder's CNPJ. AGECED joins
    // agency, code and digit, and its length is what AgreementMasksFor goes by: 4 + 11 + 1 gives
    // 16.
    return {QStringLiteral(
                "Select COB_CB.*, PLC1.DES as PLC1NOM, PLC2.DES as PLC2NOM, Concat(COB_CB.ID_COB_CB, ' - ', "
                "COB_CB.DOC) as CODDOC, TIP_COB.DES as TC_DES, TIP_COB.BAN, TIP_COB.ESPECIE, TIP_COB.ACEITE, "
                "TIP_COB.CARTEIRA,Concat(TIP_COB.AGE,TIP_COB.CODCED,TIP_COB.CODCED_DIG) as AGECED, "
                "TIP_COB.ID_COB_MOE, TIP_COB.LOCPAG,"),
            QStringLiteral(
                " TIP_COB.STRETCH, ASS.NOM as ASSNOM, ASS.BAI as ASSBAI, ASS.LOGR as ASSLOGR, PMV.NOM as PMVNOM, "
                "PMV.CNPJ, PMV.CEP, CID_ASS.NOM as CIDADE, ")
                + JoinedPartsSql({{{}, QStringLiteral("ASS.LOGR")},
                                  {QStringLiteral(", "), QStringLiteral("ASS.NUM")},
                                  {QStringLiteral(" - "), QStringLiteral("ASS.CMP")},
                                  {QStringLiteral(" - "), QStringLiteral("ASS.BAI")}})
                + QStringLiteral(" as ENDER,"),
            QStringLiteral(
                "ASS.CEP as ASSCEP, ASS.CNPJ as CPFCNPJ, Concat(CID_ASS.NOM, ' / ', CID_ASS.EST) as CIDEST, "
                "PLC.DES as PLCNOM, COB_MOE.DES as MOENOM From COB_CB, TIP_COB, PMV Left Join CID as CID_PMV on "
                "(PMV.ID_CID = CID_PMV.ID_CID), ASS Left Join CID as CID_ASS on (ASS.ID_CID = CID_ASS.ID_CID), PLC, "
                "COB_MOE, PLC as PLC1, PLC as PLC2")};
}

SlipPrintStatements SlipPrintStatementsFor(const SlipPrintSelection &s)
{
    const QString F = FolderCondition(QStringLiteral("COB_CB"), s.folders, s.exceptFolders);
    // Opens the Where, so it is the one fragment here that carries no leading " and ".
    QString M = QStringLiteral("(COB_CB.ID_EMPASS = ASS.ID_ASS)");
    if (s.memberLow != kDefaultMemberLow || s.memberHigh != kDefaultMemberHigh)
        M += Range(QStringLiteral("COB_CB.ID_EMPASS"), s.memberLow, s.memberHigh);
    const QString A = PrintAccountCondition(s.accountLow, s.accountHigh);
    // Indexed by the value of SlipPrintOrder, so both lists must keep the same sequence.
    static const QStringList orderColumns = {"COB_CB.DAT_E", "COB_CB.DAT_V", "COB_CB_BX.DAT_B", "PLC.DES",
                                             "ASS.NOM"};
    const QString O = orderColumns.value(int(s.order));
    // District wins when both flags are set. The flags change only the sorting: the period below
    // still follows the chosen order through O.
    const QString R = s.byDistrict ? QStringLiteral("ASSBAI, ASSLOGR")
                      : s.byStreet ? QStringLiteral("ASSLOGR, ASSBAI")
                                   : O;
    const QString D = PrintPeriodCondition(s.order, O, s.start, s.end);
    const QString period = PrintPeriodText(s.start, s.end);
    // Ends in an open Order By, so it has to come last and be followed by a column. F stands
    // between brackets and must therefore never be empty.
    const QString typeJoin = " and (COB_CB.ID_TIP_COB = TIP_COB.ID_TIP_COB) and (" + F + ") Order By ";

    SlipPrintStatements out;
    switch (s.kind) {
    case SlipPrintKind::Slip:
    case SlipPrintKind::Carnet:
    case SlipPrintKind::Label:
    case SlipPrintKind::Labels30:
        out.data = SlipDataSetSelect();
        // Only member slips with nothing settled yet are printed. The text stops at "and" because
        // the next line supplies the folder condition.
        out.data << "Where " + M + A + D
                        + " and (TIP_COB.ID_COB_MOE = COB_MOE.ID_COB_MOE) and (COB_CB.VLR_BX = 0) and (COB_CB.TIP = "
                          "'A') and (PLC1.ID_PLC = COB_CB.ID_PLC_1) and (PLC2.ID_PLC = COB_CB.ID_PLC_2) and "
                          "(COB_CB.ID_TIP_COB = TIP_COB.ID_TIP_COB) and (TIP_COB.ID_PMV = PMV.ID_PMV) and";
        // The city is optional: a member without one still gets his slip.
        out.data << "(" + F + ") Order By " + R;
        // For these kinds the second statement sums nothing: it fetches the folder named by the
        // parameter row '000'.
        out.totals << QStringLiteral("Select PAR.COD, PAR.ID_PMV, PMV.ID_PMV, PMV.NOM From PAR, PMV Where "
                                     "(PAR.ID_PMV = PMV.ID_PMV) and (PAR.COD = '000')");
        break;
    case SlipPrintKind::Received: {
        // The join to COB_CB_BX gives a row per settlement, so a slip settled in two parts is
        // listed twice.
        const QString where = "Where " + M + A + D
                              + " and (COB_CB_BX.ID_COB_CB = COB_CB.ID_COB_CB) and (COB_CB.TIP = 'A')";
        const QString tables = QStringLiteral("From COB_CB, TIP_COB, PMV, ASS, PLC, COB_CB_BX");
        out.data << QStringLiteral("Select COB_CB.*, TIP_COB.DES as TC_DES, ")
                        + PrintNameAndDocument(QStringLiteral("ASS"))
                        + QStringLiteral(" as ASSNOM, ASS.BAI as ASSBAI, ASS.LOGR as ASSLOGR, PLC.DES as PLCNOM, "
                                         "COB_CB_BX.DAT_B, COB_CB_BX.VLR_S ")
                        + tables
                 << where << typeJoin + R;
        // The type and folder conditions are written out again because typeJoin ends in an Order
        // By, and a Group By still has to follow here.
        out.totals = ReceivedTotalsStatement(
            tables, where + " and (COB_CB.ID_TIP_COB = TIP_COB.ID_TIP_COB) and (" + F + ")");
        out.settledColumn = QStringLiteral("VLR_S");
        out.subtitle = "Cobrança Recebida de " + period;
        break;
    }
    case SlipPrintKind::Open:
    case SlipPrintKind::All: {
        const bool open = s.kind == SlipPrintKind::Open;
        // The second test keeps a slip with a zero balance in the open list as long as nothing was
        // settled on it.
        const QString where = "Where " + M + A + D + " and (COB_CB.TIP = 'A')"
                              + (open ? QStringLiteral(" and ((COB_CB.SLD > '0') or (COB_CB.VLR_BX = '0'))")
                                      : QString());
        out.data << QStringLiteral("Select COB_CB.*, TIP_COB.DES as TC_DES, ")
                        + PrintNameAndDocument(QStringLiteral("ASS"))
                        + QStringLiteral(" as ASSNOM, ASS.BAI as ASSBAI, ASS.LOGR as ASSLOGR, PLC.DES as PLCNOM, "
                                         "' as DAT_B, ' as VLR_S From COB_CB, TIP_COB, PMV, ASS, PLC")
                 << where << typeJoin + R;
        out.totals << QStringLiteral("Select sum(VLR) as TOTVLR, sum(COB_CB.VLR_BX) as TOTBX, sum(SLD) as TOT "
                                     "From COB_CB, TIP_COB, PMV, ASS, PLC")
                   << where << typeJoin + O;
        out.subtitle = (open ? "Cobrança Em Aberto de " : "Todas as Cobranças de ") + period;
        break;
    }
    }
    return out;
}

QStringList BillingReportStatement(const BillingReportSelection &s)
{
    const QString F = FolderCondition(QStringLiteral("COB_CB"), s.folders, s.exceptFolders);
    QString A = QStringLiteral(" and (COB_CB.ID_PLC = PLC.ID_PLC)");
    // A list of accounts takes precedence over the range, which is then ignored. The list is
    // matched against the account's ID, the range against its number.
    const QString accounts = CodeListCondition(QStringLiteral("COB_CB.ID_PLC"), s.accounts, s.exceptAccounts);
    if (!accounts.isEmpty())
        A += " and " + accounts;
    else if (s.accountLow != kDefaultAccountLow || s.accountHigh != kDefaultAccountHigh)
        A += Range(QStringLiteral("PLC.CNT"), s.accountLow, s.accountHigh);

    // The join to the payer is always needed; only the range is dropped when both bounds are the
    // defaults.
    auto payerRange = [](const QString &join, const QString &column, const QString &low, const QString &high) {
        if (low == kDefaultMemberLow && high == kDefaultMemberHigh)
            return " and " + join;
        return " and " + join + Range(column, low, high);
    };
    const QString MA = payerRange("(COB_CB.ID_EMPASS = ASS.ID_ASS)", "COB_CB.ID_EMPASS", s.memberLow, s.memberHigh);
    // ID_EMPASS holds a member's or a company's code depending on TIP, so both halves filter the
    // same column but join different tables, and each half must also test TIP.
    const QString ME = payerRange("(COB_CB.ID_EMPASS = EMP.ID_EMP)", "COB_CB.ID_EMPASS", s.companyLow, s.companyHigh);
    // The payer's city is looked up, never required: a payer without one (or
    // with a code no longer registered) keeps his documents in the report. A
    // range of cities chosen by the user still leaves him out.
    const auto cityRange = [](const QString &column, const QString &low, const QString &high) {
        if (low == kDefaultMemberLow && high == kDefaultMemberHigh)
            return QString();
        return Range(column, low, high);
    };
    const QString CA = cityRange("ASS.ID_CID", s.cityLow, s.cityHigh);
    const QString CE = cityRange("EMP.ID_CID", s.cityLow, s.cityHigh);

    const bool settled = s.situation == BillingReportSituation::Settled;
    // A UNION is ordered by its own result columns: the settlement date is
    // selected under the name DAT_B, and the account and name by theirs.
    static const QStringList orders = {"DAT_V", "CNT", "NOM"};
    // Besides sorting, O is the column of the period filter when the order is by date. DAT_B can
    // be used there because COB_CB_BX is joined for exactly the settled situation.
    const QString O = settled && s.order == BillingReportOrder::DueOrSettlement ? QStringLiteral("DAT_B")
                                                                                 : orders.value(int(s.order));
    const QString start = SqlDate(s.start), end = SqlDate(s.end);
    const QString D = s.order == BillingReportOrder::DueOrSettlement
                          ? " and (" + O + " >= " + start + ") and (" + O + " <= " + end + ")"
                          : " and (COB_CB.DAT_V >= " + start + ") and (COB_CB.DAT_V <= " + end + ")";

    QString situation;
    QString settledColumn, settledTable, settledJoin;
    switch (s.situation) {
    case BillingReportSituation::Open:
        situation = QStringLiteral(" and (COB_CB.SLD > '0')");
        break;
    case BillingReportSituation::Settled:
        // A partial settlement is enough: 100,00 with no extras and a balance of 60,00 qualifies,
        // and the same slip also passes the open test. The second branch catches slips of zero
        // value, whose sum equals their zero balance although something was settled.
        situation = QStringLiteral(" and (((COB_CB.VLR + COB_CB.VLR_1 + COB_CB.VLR_2)  <> COB_CB.SLD) or "
                                   "(COB_CB.VLR = 0 and COB_CB.SLD = 0 and COB_CB.VLR_BX <> 0))");
        // These three pieces belong together: the column needs the table, and the table needs its
        // join. They go into both halves, so the column counts of the UNION stay equal.
        settledColumn = QStringLiteral(", COB_CB_BX.DAT_B");
        settledTable = QStringLiteral(", COB_CB_BX");
        settledJoin = QStringLiteral(" and (COB_CB_BX.ID_COB_CB = COB_CB.ID_COB_CB)");
        break;
    case BillingReportSituation::All:
        break;
    }
    // Both halves start with this list and must go on with matching columns in the same sequence,
    // as a UNION pairs them by position.
    const QString columns = QStringLiteral(
        "Select COB_CB.ID_COB_CB, COB_CB.TIP, COB_CB.DOC, COB_CB.DAT_V, COB_CB.SLD, PMV.ID_PMV, CID.ID_CID, "
        "Concat(CID.NOM, ' / ', CID.EST) as CIDEST, ");
    const QString memberSelect = columns + "ASS.NOM, ASS.CEL, ASS.TEL, PLC.ID_PLC, PLC.CNT" + settledColumn
                                 + " From COB_CB, PMV, ASS Left Join CID on (ASS.ID_CID = CID.ID_CID), PLC" + settledTable + " ";
    const QString memberWhere = "Where " + F + " and (COB_CB.TIP = 'A')" + D + MA + CA + A + settledJoin + situation;
    const QString companySelect = columns + "EMP.NOM, EMP.CEL, EMP.TEL, PLC.ID_PLC, PLC.CNT" + settledColumn
                                  + " From COB_CB, PMV, EMP Left Join CID on (EMP.ID_CID = CID.ID_CID), PLC" + settledTable + " ";
    // Two TIP values belong to companies; the inner brackets keep the "or" from escaping the
    // folder and period conditions.
    const QString companyWhere = "Where " + F + " and ((COB_CB.TIP = 'E') or (COB_CB.TIP = 'G'))" + D + ME + CE
                                 + A + settledJoin + situation;
    const QString orderBy = " Order By " + O;
    switch (s.payers) {
    case BillingReportPayers::Members:
        return {memberSelect, memberWhere + orderBy};
    case BillingReportPayers::Companies:
        return {companySelect, companyWhere + orderBy};
    case BillingReportPayers::Both:
        break;
    }
    // The single Order By at the end sorts the combined result, so the member half goes without
    // one. A plain Union drops equal rows; ID_COB_CB in the select list keeps different documents
    // apart.
    return {memberSelect, memberWhere + " Union ", companySelect, companyWhere + orderBy};
}
