/*
 * Turns the choices made on a report configuration form into SQL, sheet columns and a preview of
 * the CTB rows. Describe() lists the kinds and orders, and the other methods read the choice back
 * from RG_TIP and RG_ORD by position, so the lists and the tests on them have to change together.
 * StatementLines() builds the query, and PreviewReport() hands the resulting rows to one of the
 * TFCTB_I layouts.
 */
#include "registers/accounting_firm_report_config.h"

#include "common/report/report_preview.h"
#include "common/sql.h"
#include "registers/accounting_firm_report.h"

namespace {

// The values are positions in d.kinds and are compared with RG_TIP->ItemIndex(); reordering one
// list alone would pair a kind with another kind's query and layout.
enum Kind { Sintetico, Analitico, Etiquetas };

// The city is joined from the outside: a firm without a city, or with one
// the city register does not hold, is listed once with empty city and state.
const QString kSelectRecords = QStringLiteral(
    "Select CTB.*, CID.NOM as CIDNOM, CID.EST as CIDEST From CTB LEFT JOIN CID ON CTB.ID_CID = CID.ID_CID");
// CIDEST holds city and state joined here ("city / state"), whereas in kSelectRecords the same
// name holds the state alone.
const QString kSelectLabels = QStringLiteral("Select CTB.ID_CTB, CTB.NOM, ") + StreetLineSql(QStringLiteral("CTB"))
                              + QStringLiteral(" as ENDER, CTB.BAI, CTB.CEP, Concat(CID.NOM, ' / ', CID.EST) as CIDEST "
                                               "From CTB LEFT JOIN CID ON CTB.ID_CID = CID.ID_CID");

} // namespace

ReportConfigDescription TFCTB_C::Describe()
{
    ReportConfigDescription d;
    d.formName = QStringLiteral("FCTB_C");
    d.reportFormName = QStringLiteral("FCTB_I");
    d.caption = QStringLiteral("Configuração de Relatórios de Contabilidades");
    d.reportCaption = TFCTB_I::Caption;
    d.logForm = QStringLiteral("FCTB_P");
    d.logText = QStringLiteral("Imprimindo Relatorio de Contabilidade");
    d.listTitle = QStringLiteral("Listagem de Contabilidades");

    d.kinds = {QStringLiteral("Sintético"), QStringLiteral("Analítico"), QStringLiteral("Etiquetas")};
    d.kindColumns = 3;
    d.orders = {QStringLiteral("Código"), QStringLiteral("Nome")};
    d.orderColumns = 2;

    d.ranges = {{QStringLiteral("CTB"), QStringLiteral("Seleção de Contabilidades"), QStringLiteral("Contabilidade"),
                 5, QStringLiteral("TFCTB_P"), QStringLiteral("CTB.ID_CTB")}};
    d.nameRange = RegisterNameRange(QStringLiteral("CTB"), QStringLiteral("Concat(NOM, ' - ', FAN)"));
    return d;
}

TFCTB_C::TFCTB_C(QWidget *parent)
    : ReportConfigForm(Describe(), parent)
{
}

QStringList TFCTB_C::StatementLines() const
{
    QStringList lines = {RG_TIP->ItemIndex() == Etiquetas ? kSelectLabels : kSelectRecords};
    // An empty condition means no range was set; the Where is then left out, since a bare one
    // would be invalid SQL.
    const QString condition = RangeCondition(QStringLiteral("CTB"));
    if (!condition.isEmpty())
        lines << QStringLiteral("Where ") + condition;
    // NOM can stand unqualified because the city's name is selected as CIDNOM, which leaves the
    // firm's as the one NOM in the result.
    lines << (RG_ORD->ItemIndex() == 1 ? QStringLiteral("Order By NOM") : QStringLiteral("Order By ID_CTB"));
    return lines;
}

QList<SheetColumn> TFCTB_C::SheetColumns() const
{
    switch (RG_TIP->ItemIndex()) {
    case Sintetico:
        return {SheetText("Código", "ID_CTB"), SheetText("Nome", "NOM"), SheetText("Contato", "CON"),
                SheetPhone("Telefone", "TEL"), SheetText("e-mail", "E_MAIL")};
    case Analitico:
        return {SheetText("Código", "ID_CTB"), SheetText("Nome", "NOM"),    SheetText("CNPJ", "CNPJ"),
                SheetText("Contato", "CON"),   SheetPhone("Celular", "CEL"), SheetPhone("Telefone", "TEL"),
                SheetText("e-mail", "E_MAIL"), SheetText("Site", "SITE"),
                SheetAddress(QStringLiteral("LOGR"))};
    // Labels have no sheet columns.
    default:
        return {};
    }
}

void TFCTB_C::PreviewReport()
{
    // MOD_02 and MOD_03 take the rows while they build their document; MOD_01 builds only the
    // layout and reads the rows in Preview().
    QueryRowSource rows = AuxRowsFromStart();
    switch (RG_TIP->ItemIndex()) {
    case Analitico:
        ReportPreview::Exec(
            TFCTB_I::MOD_02(rows, Decoration(QStringLiteral("Listagem de Contabilidade - Analítico"))), this);
        break;
    case Etiquetas:
        ReportPreview::Exec(TFCTB_I::MOD_03(rows), this);
        break;
    default:
        TFCTB_I::MOD_01(Decoration(QStringLiteral("Listagem de Contabilidade - Sintético"))).Preview(rows, this);
        break;
    }
}
