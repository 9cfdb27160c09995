/*
 * Lets the user choose a kind of clinic report, an order and a range, and turns the choice into a
 * statement, sheet columns and a preview. The index of RG_TIP drives it all: StatementLines
 * selects the columns that SheetColumns or the TFCLI_I layout of the same kind then reads by name.
 * A column added to a layout must therefore be selected for that kind as well.
 */
#include "services/clinic_report_config.h"

#include "common/report/report_preview.h"
#include "common/sql.h"
#include "services/clinic_report.h"

#include <QCheckBox>

namespace {

// The values are positions in d.kinds and so the indexes of RG_TIP; reordering one without the
// other would pair a kind with another kind's statement and layout.
enum Kind { Sintetico, Analitico, Etiquetas };

// Shared by both halves of the label union, which must select the same columns in the same order.
// The street line is built in SQL and named ENDER.
const QString kLabelColumns = QStringLiteral("CLI.ID_CLI, CLI.NOM, ") + StreetLineSql(QStringLiteral("CLI"))
                              + QStringLiteral(" as ENDER, CLI.BAI, CLI.CEP");

} // namespace

ReportConfigDescription TFCLI_C::Describe()
{
    ReportConfigDescription d;
    d.formName = QStringLiteral("FCLI_C");
    d.reportFormName = QStringLiteral("FCLI_I");
    d.caption = QStringLiteral("Configuração de Relatórios de Clinicas");
    d.reportCaption = TFCLI_I::Caption;
    d.logForm = QStringLiteral("FCLI_P");
    d.logText = QStringLiteral("Imprimindo Relatorio de Clinicas");
    d.listTitle = QStringLiteral("Listagem de Clinicas");

    d.kinds = {QStringLiteral("Sintético"), QStringLiteral("Analítico"), QStringLiteral("Etiquetas")};
    d.kindColumns = 3;
    d.orders = {QStringLiteral("Código"), QStringLiteral("Nome")};
    d.orderColumns = 2;

    // The name CLI given to this range is what RangeCondition, StartBound and EndBound are asked
    // for below. The 5 matches the key width of the clinic register.
    d.ranges = {{QStringLiteral("CLI"), QStringLiteral("Seleção de Clinicas"), QStringLiteral("Clinica"), 5,
                 QStringLiteral("TFCLI_P"), QStringLiteral("CLI.ID_CLI")}};
    d.nameRange = RegisterNameRange(QStringLiteral("CLI"), QStringLiteral("Concat(NOM, ' - ', FAN)"));
    return d;
}

TFCLI_C::TFCLI_C(QWidget *parent)
    : ReportConfigForm(Describe(), parent)
{
    connect(RG_TIP, &TRadioGroup::Click, this, [this] { RG_TIPClick(); });
    // No click has happened yet, so the state of the spreadsheet box is set once by hand for the
    // kind selected at the start.
    RG_TIPClick();
}

void TFCLI_C::RG_TIPClick()
{
    // Labels have no spreadsheet: they print.
    const bool labels = RG_TIP->ItemIndex() == Etiquetas;
    // Disabling a check box leaves its tick in place, so the tick is removed first. Going back to
    // another kind enables the box again but does not restore the tick.
    if (labels)
        CB_Excel->setChecked(false);
    CB_Excel->setEnabled(!labels);
}

QString TFCLI_C::KindTitle() const
{
    switch (RG_TIP->ItemIndex()) {
    case Sintetico:
        return QStringLiteral("Listagem de Clinicas - Sintético");
    case Analitico:
        return QStringLiteral("Listagem de Clinicas - Analítico");
    default:
        return Description().listTitle;
    }
}

// With bounds 00001 and 00010 the list kind gives "Listagem de Clinicas - Sintético  -  De 00001
// até 00010".
QString TFCLI_C::SheetTitle() const
{
    // The sheet is titled like the layout of its kind.
    return KindTitle() + QStringLiteral("  -  De ") + StartBound(QStringLiteral("CLI")) + QStringLiteral(" até ")
           + EndBound(QStringLiteral("CLI"));
}

QStringList TFCLI_C::StatementLines() const
{
    const int kind = RG_TIP->ItemIndex();
    const QString range = RangeCondition(QStringLiteral("CLI"));
    // The column names carry no table prefix because in the unions below the order applies to the
    // combined result, where CLI and CID are no longer known.
    const QString order = RG_ORD->ItemIndex() == 1 ? QStringLiteral("Order By NOM") : QStringLiteral("Order By ID_CLI");
    if (kind == Sintetico) {
        QStringList lines = {QStringLiteral("Select * From CLI")};
        // An empty range means no condition, so the Where is left out with it. The other two kinds
        // already have a Where and join the range with "and" in both halves.
        if (!range.isEmpty())
            lines << QStringLiteral("Where ") + range;
        return lines << order;
    }
    // The clinics of a registered city, and those without a city with empty
    // city and state.
    const QString withRange = range.isEmpty() ? QString() : QStringLiteral(" and ") + range;
    // The second half pairs a clinic without a city with each row of CID, and the two empty
    // strings stand in for CIDNOM and CIDEST. Plain Union folds those identical rows into one;
    // Union All would print the clinic once per city.
    if (kind == Analitico)
        return {QStringLiteral("Select CLI.*, CID.NOM as CIDNOM, CID.EST as CIDEST From CLI, CID"),
                QStringLiteral("Where (CLI.ID_CID = CID.ID_CID)") + withRange,
                QStringLiteral("Union Select CLI.*, '', '' From CLI, CID Where (CLI.ID_CID = '')") + withRange, order};
    // Here CIDEST holds city and state together, as in "Santos / SP", unlike the record blocks,
    // where it is the state alone.
    return {QStringLiteral("Select ") + kLabelColumns
                + QStringLiteral(", Concat(CID.NOM, ' / ', CID.EST) as CIDEST From CLI, CID"),
            QStringLiteral("Where (CLI.ID_CID = CID.ID_CID)") + withRange,
            QStringLiteral("Union Select ") + kLabelColumns
                + QStringLiteral(", '' From CLI, CID Where (CLI.ID_CID = '')") + withRange,
            order};
}

QList<SheetColumn> TFCLI_C::SheetColumns() const
{
    switch (RG_TIP->ItemIndex()) {
    case Sintetico:
        return {SheetText("Código", "ID_CLI"), SheetText("Nome", "NOM"), SheetText("Contato", "CON"),
                SheetPhone("Telefone", "TEL"), SheetText("e-mail", "E_MAIL")};
    case Analitico:
        return {SheetText("Código", "ID_CLI"),
                {QStringLiteral("Cadastro"), QStringLiteral("DAT_C"), SheetColumn::Kind::Date, {}},
                SheetText("Tipo", "TIP"),
                SheetText("Nome / Razão Social", "NOM"),
                SheetText("Contato", "CON"),
                SheetPhone("Telefone", "TEL"),
                SheetPhone("Celular", "CEL"),
                SheetPhone("Fax", "FAX"),
                SheetText("Site", "SITE"),
                SheetText("e-mail (Geral)", "E_MAIL"),
                SheetText("e-mail", "MAIL"),
                SheetText("Nome Fant. / Apelido", "FAN"),
                SheetText("Insc. Est. / C.I", "IE"),
                SheetText("CNPJ / CPF", "CNPJ"),
                SheetText("Insc. Mun. / Outro", "IM"),
                SheetText("CEP", "CEP"),
                SheetText("Logadouro", "LOGR"),
                SheetText("Nº", "NUM"),
                SheetText("Comp.", "CMP"),
                SheetText("Bairro", "BAI"),
                SheetText("Cidade", "CIDNOM"),
                SheetText("Estado", "CIDEST"),
                SheetText("Obs", "OBS")};
    // Labels have no sheet columns, in keeping with RG_TIPClick, which switches the spreadsheet
    // box off for them.
    default:
        return {};
    }
}

void TFCLI_C::PreviewReport()
{
    // The row source is a local that the layouts take by reference, so it has to live until the
    // chosen branch has finished with it.
    QueryRowSource rows = AuxRowsFromStart();
    switch (RG_TIP->ItemIndex()) {
    case Analitico:
        ReportPreview::Exec(TFCLI_I::MOD_02(rows, Decoration(KindTitle())), this);
        break;
    case Etiquetas:
        ReportPreview::Exec(TFCLI_I::MOD_03(rows), this);
        break;
    default:
        TFCLI_I::MOD_01(Decoration(KindTitle())).Preview(rows, this);
        break;
    }
}
