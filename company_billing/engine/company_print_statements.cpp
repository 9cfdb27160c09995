/*
 * Turns the choices of the print forms into SQL text. The conditions for company, account, period
 * and folder are built once at the top, then each kind adds its own columns, tables and order. The
 * slip and guide prints take documents with nothing settled and a parameters row as second
 * statement; the received, open and full lists have their totals there, and the company list
 * repeats its own query. Nothing is run here: the caller gets the pieces, with a subtitle for the
 * lists.
 */
#include "company_print_statements.h"

#include "common/code_list_condition.h"
#include "common/sql.h"

namespace {

// Street, number, complement and district of the company, without the
// separators of the parts it lacks.
QString CompanyAddressSql()
{
    return JoinedPartsSql({{{}, QStringLiteral("EMP.LOGR")},
                           {QStringLiteral(", "), QStringLiteral("EMP.NUM")},
                           {QStringLiteral(" - "), QStringLiteral("EMP.CMP")},
                           {QStringLiteral(" - "), QStringLiteral("EMP.BAI")}});
}

const QString kParametersQuery = QStringLiteral(
    "Select PAR.COD, PAR.ID_PMV, PMV.ID_PMV, PMV.NOM From PAR, PMV Where (PAR.ID_PMV = PMV.ID_PMV) and "
    "(PAR.COD = '000')");

} // namespace

bool IsCompanyListKind(CompanyPrintKind kind)
{
    return kind == CompanyPrintKind::Received || kind == CompanyPrintKind::Open || kind == CompanyPrintKind::All;
}

SlipPrintStatements CompanyPrintStatementsFor(const CompanyPrintSelection &s)
{
    const QString DT = s.guide ? QStringLiteral("'G'") : QStringLiteral("'E'");
    const QString F = FolderCondition(QStringLiteral("COB_CB"), s.folders, s.exceptFolders);
    // This join opens the Where clause, and the account and period conditions follow it directly,
    // so they must bring their own "and". The range is added only when a bound differs from its
    // default.
    QString C = QStringLiteral("(COB_CB.ID_EMPASS = EMP.ID_EMP)");
    if (s.companyLow != kDefaultMemberLow || s.companyHigh != kDefaultMemberHigh)
        C += PrintRangeCondition(QStringLiteral("COB_CB.ID_EMPASS"), s.companyLow, s.companyHigh);
    const QString A = PrintAccountCondition(s.accountLow, s.accountHigh);
    static const QStringList orderColumns = {"COB_CB.DAT_E", "COB_CB.DAT_V", "COB_CB_BX.DAT_B", "PLC.DES",
                                             "EMP.NOM"};
    // The list is read by the numeric value of the order, so its entries must keep the sequence of
    // the enum. An index past the end gives an empty string.
    const QString O = orderColumns.value(int(s.order));
    const bool addressOrder = s.kind != CompanyPrintKind::CompanyList;
    // District wins when both flags are set. These are aliases from the Select, so a statement
    // sorted this way must select both.
    const QString R = addressOrder && s.byDistrict ? QStringLiteral("EMPBAI, EMPLOGR")
                      : addressOrder && s.byStreet ? QStringLiteral("EMPLOGR, EMPBAI")
                                                   : O;
    // The period gets the chosen order and its column, not the address sort, so sorting by street
    // leaves the period condition unchanged.
    const QString D = PrintPeriodCondition(s.order, O, s.start, s.end);
    const QString period = PrintPeriodText(s.start, s.end);
    const QString where = "Where " + C + A + D;
    // Ends in an open Order By, so a column must be appended right after it. A statement without
    // an order has to spell out the join itself, as the received totals do.
    const QString typeJoin = " and (COB_CB.ID_TIP_COB = TIP_COB.ID_TIP_COB) and (" + F + ") Order By ";
    // Ends in a comma: each list still has to add DAT_B and VLR_S before its tables.
    const QString listColumns = QStringLiteral("Select COB_CB.*, TIP_COB.DES as TC_DES, ")
                                + PrintNameAndDocument(QStringLiteral("EMP"))
                                + QStringLiteral(" as EMPNOM, EMP.BAI as EMPBAI, EMP.LOGR as EMPLOGR, "
                                                 "PLC.DES as PLCNOM, ");
    const QString totalColumns =
        QStringLiteral("Select sum(VLR) as TOTVLR, sum(COB_CB.VLR_BX) as TOTBX, sum(SLD) as TOT ");

    SlipPrintStatements out;
    switch (s.kind) {
    case CompanyPrintKind::Slip:
    case CompanyPrintKind::Carnet:
    case CompanyPrintKind::Label:
    case CompanyPrintKind::Labels30:
        // The statement is a list of pieces, and some meet without a blank, as COB_MOE and Where
        // do, so white space must come between them when they are joined. A Join binds tighter
        // than a comma, so each Left Join has to stay right behind the table its condition names.
        out.data << QStringLiteral(
                        "Select COB_CB.*, Concat(COB_CB.ID_COB_CB, ' - ', COB_CB.DOC) as CODDOC, TIP_COB.DES as "
                        "TC_DES, TIP_COB.BAN, TIP_COB.ESPECIE, TIP_COB.ACEITE, TIP_COB.CARTEIRA, "
                        "Concat(TIP_COB.AGE, TIP_COB.CODCED, TIP_COB.CODCED_DIG) as AGECED, TIP_COB.ID_COB_MOE, "
                        "TIP_COB.LOCPAG,")
                 << QStringLiteral(
                        " TIP_COB.STRETCH, EMP.NOM as EMPNOM, EMP.BAI as EMPBAI, EMP.LOGR as EMPLOGR, PMV.NOM as "
                        "PMVNOM, PMV.CNPJ, PMV.CEP, CID_EMP.NOM as CIDADE, ")
                        + CompanyAddressSql() + QStringLiteral(" as ENDER,")
                 << QStringLiteral(
                        "EMP.CEP as EMPCEP, EMP.CNPJ as CPFCNPJ, Concat(CID_EMP.NOM, ' / ', CID_EMP.EST) as CIDEST, "
                        "PLC.DES as PLCNOM, COB_MOE.DES as MOENOM From COB_CB, TIP_COB, PMV Left Join CID as CID_PMV "
                        "on (PMV.ID_CID = CID_PMV.ID_CID), EMP Left Join CID as CID_EMP on (EMP.ID_CID = "
                        "CID_EMP.ID_CID), PLC, COB_MOE")
                 << where
                        + " and (TIP_COB.ID_COB_MOE = COB_MOE.ID_COB_MOE) and (COB_CB.VLR_BX = 0) and (COB_CB.TIP = "
                        + DT + ") and (COB_CB.ID_TIP_COB = TIP_COB.ID_TIP_COB) and (TIP_COB.ID_PMV = PMV.ID_PMV) and"
                 << "(" + F + ") Order By " + R; // the city optional, as on the guide
        out.totals << kParametersQuery;
        break;
    case CompanyPrintKind::Guide:
        // The entity keeps the bare names CNPJ, CEP, NUM, CMP and BAI, while the company's columns
        // get aliases such as CPFCNPJ and EMPCEP; the guide's boxes rely on this. The company's
        // address comes twice, in parts for the boxes and joined as EMPLOGRBAI for the payer
        // lines.
        out.data << QStringLiteral(
                        "Select COB_CB.*, Concat(COB_CB.ID_COB_CB, ' - ', COB_CB.DOC) as CODDOC, TIP_COB.DES as "
                        "TC_DES, TIP_COB.BAN, TIP_COB.ESPECIE, TIP_COB.ACEITE, TIP_COB.CARTEIRA, "
                        "Concat(TIP_COB.AGE, TIP_COB.CODCED, TIP_COB.CODCED_DIG) as AGECED, ")
                 << QStringLiteral(
                        "Concat(TIP_COB.CODCED, TIP_COB.CODCED_DIG) as CEDENTE, TIP_COB.ID_COB_MOE, TIP_COB.LOCPAG, "
                        "TIP_COB.STRETCH, COB_MOE.DES as MOENOM, ATI.CNAE, ")
                 << QStringLiteral(
                        "PMV.NOM as PMVNOM, PMV.CNPJ, PMV.CODSIN, PMV.CEP, PMV.LGR, PMV.NUM, PMV.CMP, PMV.BAI, "
                        "CID_PMV.NOM as PMVCID, CID_PMV.EST as PMVEST, ")
                 << QStringLiteral(
                        "EMP.NOM as EMPNOM, EMP.CNPJ as CPFCNPJ, EMP.CEP as EMPCEP, EMP.LOGR as EMPLOGR, EMP.NUM as "
                        "EMPNUM, EMP.CMP as EMPCMP, EMP.BAI as EMPBAI, CID_EMP.NOM as EMPCID, CID_EMP.EST as EMPEST, ")
                 << CompanyAddressSql()
                        + QStringLiteral(" as EMPLOGRBAI, Concat(CID_EMP.NOM, ' / ', CID_EMP.EST) as EMPCIDEST ")
                 << QStringLiteral("From COB_CB, TIP_COB, PMV Left Join CID as CID_PMV on (PMV.ID_CID = CID_PMV.ID_CID), "
                                   "EMP Left Join ATI on (EMP.ID_ATI = ATI.ID_ATI) Left Join CID as CID_EMP on "
                                   "(EMP.ID_CID = CID_EMP.ID_CID), PLC, COB_MOE ")
                 << where
                        + " and (TIP_COB.ID_COB_MOE = COB_MOE.ID_COB_MOE) and (COB_CB.VLR_BX = 0) and (COB_CB.TIP = "
                        + DT + ") and (COB_CB.ID_TIP_COB = TIP_COB.ID_TIP_COB) and (TIP_COB.ID_PMV = PMV.ID_PMV) and "
                 // The activity and the city are optional: a company without
                 // them still gets its guide.
                 << "(" + F + ") Order By " + R;
        out.totals << kParametersQuery;
        break;
    case CompanyPrintKind::Received: {
        // The guide's statement has always lacked the blank before "and":
        // kept, the server reads it the same.
        const QString join = s.guide
                                 ? QStringLiteral(" and (COB_CB_BX.ID_COB_CB = COB_CB.ID_COB_CB)and (COB_CB.TIP = ")
                                 : QStringLiteral(" and (COB_CB_BX.ID_COB_CB = COB_CB.ID_COB_CB) and (COB_CB.TIP = ");
        const QString tables = QStringLiteral("From COB_CB, TIP_COB, PMV, EMP, PLC, COB_CB_BX");
        // One row per settlement: a document settled in two parts appears twice, each time with
        // that settlement's DAT_B and VLR_S.
        out.data << listColumns + "COB_CB_BX.DAT_B, COB_CB_BX.VLR_S " + tables << where + join + DT + ")"
                 << typeJoin + R;
        out.totals = ReceivedTotalsStatement(tables, where + join + DT + ")"
                                                         + " and (COB_CB.ID_TIP_COB = TIP_COB.ID_TIP_COB) and ("
                                                         + F + ")");
        out.settledColumn = QStringLiteral("VLR_S");
        out.subtitle = "Cobrança Recebida de " + period;
        break;
    }
    case CompanyPrintKind::Open:
    case CompanyPrintKind::All: {
        const bool open = s.kind == CompanyPrintKind::Open;
        const QString tables = QStringLiteral("From COB_CB, TIP_COB, PMV, EMP, PLC");
        // A document is open while a balance is left or nothing has been settled. With VLR_BX 40
        // and SLD 60 it is listed; with VLR_BX 100 and SLD 0 only the list of all documents has
        // it.
        const QString condition = where + " and (COB_CB.TIP = " + DT + ")"
                                  + (open ? QStringLiteral(" and ((COB_CB.SLD > '0') or (COB_CB.VLR_BX = '0'))")
                                          : QString());
        // Empty DAT_B and VLR_S keep the columns the same as in the received list.
        out.data << listColumns + "'' as DAT_B, '' as VLR_S " + tables << condition << typeJoin + R;
        // Sorted by O, not R: a row of sums has no EMPBAI or EMPLOGR alias to sort by.
        out.totals << totalColumns + tables << condition << typeJoin + O;
        out.subtitle = (open ? "Cobrança Em Aberto de " : "Todas as Cobranças de ") + period;
        break;
    }
    case CompanyPrintKind::CompanyList:
        // Distinct works on the whole row, billing type and account included, so a company billed
        // under two types appears twice.
        out.data << QStringLiteral("Select distinct COB_CB.ID_EMPASS, COB_CB.ID_TIP_COB, EMP.NOM, EMP.CNPJ, EMP.TEL, "
                                   "EMP.CON, EMP.CEL, EMP.MAIL, PLC.* From COB_CB, EMP, PLC, TIP_COB, PMV")
                 << where + " and (COB_CB.TIP = " + DT + ")" << typeJoin + R;
        out.totals = out.data;
        out.subtitle = "Empresas com cobrança ativa no período de " + period;
        break;
    }
    return out;
}
