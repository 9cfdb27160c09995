/*
 * Drives the company report dialog: the user picks a kind, an order, ranges and a status,
 * StatementLines turns the choices into SQL, and PreviewReport hands the rows to the matching
 * TFEMP_I layout. The index of RG_TIP ties the steps together, as it picks the select, the sheet
 * columns and the layout. These must stay in step, because a layout reads fields by the aliases
 * its select defines.
 */
#include "registers/company_report_config.h"

#include "common/sql.h"
#include "common/report/report_preview.h"
#include "registers/company_report.h"

namespace {

// The values 0 to 3 are positions in d.kinds and are compared with RG_TIP->ItemIndex(), so both
// lists need the same order.
enum CompanyReportKind { Sintetico, Analitico, Etiquetas, Resumo };

// Every kind joins the optional registers with outer joins, activity
// included, so a company whose activity, city, accounting firm or regional
// is empty or unknown is still listed; the conditions always stand in the
// Where clause.
const QString kJoins = QStringLiteral(
    "FROM EMP LEFT JOIN CID ON EMP.ID_CID = CID.ID_CID LEFT JOIN CTB ON EMP.ID_CTB = CTB.ID_CTB "
    "LEFT JOIN REG ON  EMP.ID_REG = REG.ID_REG LEFT JOIN ATI ON EMP.ID_ATI = ATI.ID_ATI");

// kJoins must stay above, since constants of one source file are initialised from top to bottom
// and this one is built from it. The text ends without a Where, which StatementLines supplies.
const QString kSelectSintetico = QStringLiteral(" SELECT EMP.*, ATI.NOM as ATINOM, CID.NOM as CIDNOM ") + kJoins;
// Ends with its own Where, so StatementLines goes on with "and"; a second Where would break the
// statement.
const QString kSelectAnalitico =
    QStringLiteral(" Select EMP.*, CID.NOM as CIDNOM, CID.EST as CIDEST, CTB.NOM as CTBNOM, REG.NOM as REGNOM, "
                   "ATI.NOM as ATINOM  ")
    + kJoins + QStringLiteral(" WHERE 1=1");
const QString kSelectEtiquetas =
    QStringLiteral("Select EMP.ID_EMP, EMP.NOM, EMP.CNPJ, ") + StreetLineSql(QStringLiteral("EMP"))
    + QStringLiteral(" as ENDER, EMP.BAI, EMP.CEP, CID.NOM, Concat(CID.NOM, ' / ', CID.EST) as CIDEST ")
    + kJoins;
// ENDERECO is the alias REMP prints in its address column.
const QString kSelectResumo =
    QStringLiteral("Select EMP.ID_EMP, EMP.NOM, EMP.CNPJ, ")
    + AddressLineSql(QStringLiteral("EMP"))
    + QStringLiteral(" as ENDERECO, EMP.TEL, EMP.CEL, EMP.CON ")
    + kJoins;

} // namespace

ReportConfigDescription TFEMP_C::Describe()
{
    ReportConfigDescription d;
    d.formName = QStringLiteral("FEMP_C");
    d.reportFormName = QStringLiteral("FEMP_I");
    d.caption = QStringLiteral("Configuração de Relatórios de Empresas");
    d.reportCaption = TFEMP_I::Caption;
    d.logForm = QStringLiteral("FEMP_P");
    d.logText = QStringLiteral("Imprimindo Relatorio de Empresas");
    d.listTitle = QStringLiteral("Listagem de Empresas");

    d.kinds = {QStringLiteral("Sintético"), QStringLiteral("Analítico"), QStringLiteral("Etiquetas"),
               QStringLiteral("Resumo")};
    d.kindColumns = 2;
    // OrderColumn goes by the position in this list, so a new order needs a case there.
    d.orders = {QStringLiteral("Código"), QStringLiteral("Nome"), QStringLiteral("Cidade"),
                QStringLiteral("CNPJ / CPF")};
    d.orderColumns = 2;

    // The first text of an entry is the name StatementLines and PreviewReport use to ask for that
    // range. The city range tests the joined CID.ID_CID, so once it is narrowed a company with an
    // empty or unknown city drops out: its joined column is null and meets neither bound.
    d.ranges = {
        {QStringLiteral("EMP"), QStringLiteral("Seleção de Empresas"), QStringLiteral("Empresa"), 5,
         QStringLiteral("TFEMP_P"), QStringLiteral("EMP.ID_EMP")},
        {QStringLiteral("ATI"), QStringLiteral("Seleção de Atividades"), QStringLiteral("Atividade"), 5,
         QStringLiteral("TFATI_P"), QStringLiteral("EMP.ID_ATI")},
        {QStringLiteral("CID"), QStringLiteral("Seleção de Cidades"), QString(), 5, QStringLiteral("TFCID_P"),
         QStringLiteral("CID.ID_CID")},
        {QStringLiteral("REG"), QStringLiteral("Seleção de Regionais"), QString(), 3, QStringLiteral("TFREG_P"),
         QStringLiteral("EMP.ID_REG")},
    };

    d.nameRange = RegisterNameRange(QStringLiteral("EMP"), QStringLiteral("Concat(NOM, ' - ', FAN)"));

    d.filters = {{QStringLiteral("EditSTATUS"), QStringLiteral("Status:"),
                  {QStringLiteral("Ativo"), QStringLiteral("Inativo"), QStringLiteral("Todos")},
                  QStringLiteral("Todos")}};
    return d;
}

TFEMP_C::TFEMP_C(QWidget *parent)
    : ReportConfigForm(Describe(), parent)
{
}

QString TFEMP_C::OrderColumn() const
{
    // The default covers index 0 as well as no choice. CID.NOM works with the four selects because
    // they all join CID through kJoins.
    switch (RG_ORD->ItemIndex()) {
    case 1:
        return QStringLiteral("EMP.NOM");
    case 2:
        return QStringLiteral("CID.NOM");
    case 3:
        return QStringLiteral("EMP.CNPJ");
    default:
        return QStringLiteral("EMP.ID_EMP");
    }
}

QStringList TFEMP_C::StatementLines() const
{
    // The connectors below end in "Where" or "and", so a condition has to follow; with no company
    // range the neutral 1=1 takes that place.
    QString company = RangeCondition(QStringLiteral("EMP"));
    if (company.isEmpty())
        company = QStringLiteral(" 1=1 ");

    // Written out rather than through RangeCondition: these conditions keep
    // the spacing of the statement this report has always run.
    QString further;
    // Both bounds are included: 00010 to 00020 keeps those two codes and what lies between. A
    // range left at its defaults adds nothing, so companies with a null code stay listed.
    const auto codeRange = [&further, this](const QString &range, const QString &column) {
        if (AtDefaults(range))
            return;
        further += QStringLiteral(" AND ( ") + column + QStringLiteral(" >= ") + SqlQuote(StartBound(range))
                   + QStringLiteral(") and (") + column + QStringLiteral("  <= ") + SqlQuote(EndBound(range))
                   + QStringLiteral(")");
    };
    codeRange(QStringLiteral("ATI"), QStringLiteral("EMP.ID_ATI"));
    codeRange(QStringLiteral("REG"), QStringLiteral("EMP.ID_REG"));
    codeRange(QStringLiteral("CID"), QStringLiteral("CID.ID_CID"));
    const QString status = FilterText(QStringLiteral("EditSTATUS"));
    if (status == QLatin1String("Ativo"))
        further += QStringLiteral(" AND EMP.STATUS = 'Ativo'");
    else if (status == QLatin1String("Inativo"))
        further += QStringLiteral(" AND EMP.STATUS = 'Inativo'");

    QString select;
    QString connector;
    // The connector picks up where the chosen select ends. For the summary by code with nothing
    // narrowed, the second line reads " Where  1=1  Order by EMP.ID_EMP".
    switch (RG_TIP->ItemIndex()) {
    case Analitico:
        select = kSelectAnalitico;
        connector = QStringLiteral(" and ");
        break;
    case Etiquetas:
        select = kSelectEtiquetas;
        connector = QStringLiteral("Where 1=1 and ");
        break;
    case Resumo:
        select = kSelectResumo;
        // There is no blank after "and", so the company condition has to open with one or with a
        // parenthesis; the 1=1 filler does.
        connector = QStringLiteral("Where 1=1 and");
        break;
    default:
        select = kSelectSintetico;
        connector = QStringLiteral(" Where ");
        break;
    }
    // The two parts need a separator when they are joined: the label and Resumo connectors start
    // without a blank and would run into the closing ATI.ID_ATI of the joins.
    return {select, connector + company + further + QStringLiteral(" Order by ") + OrderColumn()};
}

QList<SheetColumn> TFEMP_C::SheetColumns() const
{
    // Etiquetas and Resumo fall to the default and get no sheet columns. REGNOM in the analytic
    // set is an alias from that kind's select.
    switch (RG_TIP->ItemIndex()) {
    case Sintetico:
        return {SheetText("Código", "ID_EMP"), SheetText("Nome", "NOM"), SheetText("CNPJ / CPF", "CNPJ"),
                SheetText("Contato", "CON"), SheetPhone("Telefone", "TEL"), SheetText("e-mail", "E_MAIL")};
    case Analitico:
        return {SheetText("Código", "ID_EMP"), SheetText("Nome", "NOM"),         SheetText("CNPJ", "CNPJ"),
                SheetText("Contato", "CON"),   SheetPhone("Celular", "CEL"),      SheetPhone("Telefone", "TEL"),
                SheetText("e-mail", "E_MAIL"), SheetText("Regional", "REGNOM"),
                SheetAddress(QStringLiteral("LOGR"))};
    default:
        return {};
    }
}

void TFEMP_C::PreviewReport()
{
    // The rows have to be taken from the start, as REMP, for one, begins with next(). RG_TIP must
    // still show the kind the statement was built for, or the layout would ask for fields the rows
    // lack.
    QueryRowSource rows = AuxRowsFromStart();
    switch (RG_TIP->ItemIndex()) {
    case Analitico:
        ReportPreview::Exec(TFEMP_I::MOD_02(rows, Decoration(QStringLiteral("Listagem de Empresas - Analítico"))),
                            this);
        break;
    case Etiquetas:
        ReportPreview::Exec(TFEMP_I::MOD_03(rows), this);
        break;
    case Resumo: {
        ReportDecoration d = Decoration(QStringLiteral("Listagem de Empresas - Resumo"));
        // The bounds are shown whether or not the range was narrowed; 00001 and 00050 give "De:
        // 00001 até 00050".
        d.subtitle = QStringLiteral("De: ") + StartBound(QStringLiteral("EMP")) + QStringLiteral(" até ")
                     + EndBound(QStringLiteral("EMP"));
        ReportPreview::Exec(TFEMP_I::REMP(rows, d), this);
        break;
    }
    default:
        // The summary gets its rows at Preview, whereas the other layouts take them when their
        // document is built.
        TFEMP_I::MOD_01(Decoration(QStringLiteral("Listagem de Empresas - Sintético"))).Preview(rows, this);
        break;
    }
}
