/*
 * Turns the options chosen for a folder report into a SELECT, a set of sheet columns and a
 * preview. The index of RG_TIP links them: StatementLines, SheetColumns and PreviewReport each
 * branch on it, and the columns used by the last two must be present in the statement built by the
 * first. CB_Repli is a special case of the labels, in which one folder's label is repeated to fill
 * a page.
 */
#include "registers/movement_folder_report_config.h"

#include "common/sql.h"
#include "common/report/report_preview.h"
#include "registers/movement_folder_report.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// The values are compared with the index of RG_TIP, so their order must stay that of d.kinds in
// Describe: 0, 1 and 2.
enum MovementFolderReportKind { Sintetico, Analitico, Etiquetas };

// A label page holds thirty labels.
constexpr int kLabelsPerPage = 30;

// Activity and city are optional on a folder, so both are outer joins: a
// folder without an activity is listed like any other.
const QString kSelectSintetico = QStringLiteral(
    "SELECT PMV.*, ATI.NOM AS ATINOM,CID.NOM AS CIDNOM FROM PMV LEFT JOIN ATI ON PMV.ID_ATI =ATI.ID_ATI "
    "LEFT JOIN CID ON PMV.ID_CID = CID.ID_CID");
// Adds the state as CIDEST to what the summary query selects.
const QString kSelectAnalitico = QStringLiteral(
    "SELECT PMV.*, ATI.NOM AS ATINOM,CID.NOM AS CIDNOM,CID.EST AS CIDEST FROM PMV LEFT JOIN ATI ON PMV.ID_ATI "
    "=ATI.ID_ATI LEFT JOIN CID ON PMV.ID_CID = CID.ID_CID");
// CIDEST means something else here than in the analytic query: city and state in one text, such as
// 'SANTOS / SP'.
const QString kSelectEtiquetas = QStringLiteral("Select PMV.ID_PMV, PMV.NOM, ")
                                 + StreetLineSql(QStringLiteral("PMV"), QStringLiteral("LGR"))
                                 + QStringLiteral(" AS ENDER, PMV.BAI, PMV.CEP, Concat(CID.NOM, ' / ', CID.EST) as CIDEST "
                                                  "From PMV LEFT JOIN CID ON PMV.ID_CID = CID.ID_CID");

} // namespace

ReportConfigDescription TFPMV_C::Describe()
{
    ReportConfigDescription d;
    d.formName = QStringLiteral("FPMV_C");
    d.reportFormName = QStringLiteral("FPMV_I");
    d.caption = QStringLiteral("Relátorio de Pasta de Movimentação");
    d.reportCaption = TFPMV_I::Caption;
    // The print is logged under the name of the maintenance form, not of this one.
    d.logForm = QStringLiteral("FPMV_P");
    d.logText = QStringLiteral("Imprimindo Relatorio de Pasta de Movimentação");
    d.listTitle = QStringLiteral("Listagem de Pastas de Movimentação");

    d.kinds = {QStringLiteral("Sintético"), QStringLiteral("Analítico"), QStringLiteral("Etiquetas")};
    d.orders = {QStringLiteral("Código"), QStringLiteral("Nome")};
    // The first "PMV" is the name by which StartEdit, EndEdit, StartBound and RangeCondition find
    // this range. The 3 matches the key width of the register.
    d.ranges = {{QStringLiteral("PMV"), QStringLiteral("Seleção de Pasta de Movimentação"),
                 QStringLiteral("Pasta de Movimentação"), 3, QStringLiteral("TFPMV_P"), QStringLiteral("PMV.ID_PMV")}};

    d.nameRange = RegisterNameRange(QStringLiteral("PMV"));
    return d;
}

TFPMV_C::TFPMV_C(QWidget *parent)
    : ReportConfigForm(Describe(), parent)
{
    EditPMV_I = StartEdit(QStringLiteral("PMV"));
    EditPMV_F = EndEdit(QStringLiteral("PMV"));
    CB_Repli = new QCheckBox(QStringLiteral("Replicar para um página"), this);
    CB_Repli->setObjectName(QStringLiteral("CB_Repli"));
    ExtraLayout()->addWidget(CB_Repli);
    connect(CB_Repli, &QCheckBox::toggled, this, [this] { CB_RepliClick(); });
    connect(RG_TIP, &TRadioGroup::Click, this, [this] { excelFollowsKind(); });
    // No click has happened yet, so the Excel box is brought into line with the initial kind by
    // hand.
    excelFollowsKind();
}

void TFPMV_C::FormShow()
{
    ReportConfigForm::FormShow();
    EditPMV_F->setEnabled(true);
    excelFollowsKind();
}

// Ticking the box forces the labels and disables the end bound, since only the start bound names
// the folder to repeat. Clearing it frees the end bound but leaves the kind on labels.
void TFPMV_C::CB_RepliClick()
{
    if (CB_Repli->isChecked()) {
        RG_TIP->SetItemIndex(Etiquetas);
        EditPMV_F->setEnabled(false);
    } else {
        EditPMV_F->setEnabled(true);
    }
    excelFollowsKind();
}

// Labels have no sheet columns, so Excel is offered for the other two kinds only. The tick is
// removed before the box is disabled; otherwise it would stay set where the user could not clear
// it.
void TFPMV_C::excelFollowsKind()
{
    const int kind = RG_TIP->ItemIndex();
    const bool offered = (kind == Sintetico || kind == Analitico) && !CB_Repli->isChecked();
    if (!offered)
        CB_Excel->setChecked(false);
    CB_Excel->setEnabled(offered);
}

// Every index other than 1 orders by code, including -1 for no selection.
QString TFPMV_C::OrderColumn() const
{
    return RG_ORD->ItemIndex() == 1 ? QStringLiteral("PMV.NOM") : QStringLiteral("PMV.ID_PMV");
}

bool TFPMV_C::VerPMV()
{
    return ReportConfigForm::CheckRanges();
}

bool TFPMV_C::CheckRanges()
{
    // A page of one folder's label takes the start bound alone.
    if (CB_Repli->isChecked())
        return true;
    return VerPMV();
}

QStringList TFPMV_C::StatementLines() const
{
    const QString order = QStringLiteral("Order By ") + OrderColumn();
    if (RG_TIP->ItemIndex() == Etiquetas && CB_Repli->isChecked()) {
        const QString where = QStringLiteral("Where PMV.ID_PMV = ") + SqlQuote(StartBound(QStringLiteral("PMV")));
        // Each SELECT is put in parentheses so that its ORDER BY belongs to it and not to the
        // whole union.
        QStringList lines = {QStringLiteral("(") + kSelectEtiquetas, where, order + QStringLiteral(")")};
        // Counting starts at 1 because the first SELECT is already in the list: 1 + 29 gives
        // thirty rows for the one folder. UNION ALL is essential, as a plain UNION would merge the
        // identical rows into one.
        for (int copy = 1; copy < kLabelsPerPage; ++copy)
            lines << QStringLiteral("UNION ALL (") + kSelectEtiquetas << where << order + QStringLiteral(")");
        return lines;
    }
    const QString condition = RangeCondition(QStringLiteral("PMV"));
    // The constant condition keeps the line a valid WHERE clause whether or not a range was given.
    const QString where =
        condition.isEmpty() ? QStringLiteral("Where 1=1") : QStringLiteral("Where 1=1 and ") + condition;
    switch (RG_TIP->ItemIndex()) {
    case Analitico:
        return {kSelectAnalitico, where, order};
    case Etiquetas:
        return {kSelectEtiquetas, where, order};
    default:
        return {kSelectSintetico, where, order};
    }
}

QList<SheetColumn> TFPMV_C::SheetColumns() const
{
    switch (RG_TIP->ItemIndex()) {
    case Sintetico:
        return {SheetText("Código", "ID_PMV"),
                SheetText("Nome", "NOM"),
                SheetColumn{QStringLiteral("Cadastro"), QStringLiteral("DAT_C"), SheetColumn::Kind::Date, {}},
                SheetText("Contato", "CON"),
                SheetPhone("Celular", "CEL"),
                SheetPhone("Telefone", "TEL")};
    case Analitico:
        return {SheetText("Código", "ID_PMV"), SheetText("Nome", "NOM"),           SheetText("CNPJ / CPF", "CNPJ"),
                SheetText("Contato", "CON"),   SheetPhone("Celular", "CEL"),        SheetPhone("Telefone", "TEL"),
                SheetText("e-mail", "EMAIL"),  SheetText("Atividade", "ATINOM"),
                SheetAddress(QStringLiteral("LGR"))};
    // An empty list for the labels agrees with excelFollowsKind, which does not offer the sheet
    // for them.
    default:
        return {};
    }
}

void TFPMV_C::PreviewReport()
{
    // The layouts take this local source by reference, so it has to outlive them. MOD_02 and
    // MOD_03 receive it while building their document, MOD_01 only when Preview runs.
    QueryRowSource rows = AuxRowsFromStart();
    switch (RG_TIP->ItemIndex()) {
    case Analitico:
        ReportPreview::Exec(TFPMV_I::MOD_02(rows, Decoration(QStringLiteral("Listagem de Pasta de Movimentação"))),
                            this);
        break;
    case Etiquetas:
        ReportPreview::Exec(TFPMV_I::MOD_03(rows), this);
        break;
    default:
        TFPMV_I::MOD_01(Decoration(QStringLiteral("Listagem de Pastas de Movimentação"))).Preview(rows, this);
        break;
    }
}
