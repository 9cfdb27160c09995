/*
 * Collects the choices for a cash flow, runs the engine and presents its rows in one of two
 * shapes. Two private answers steer nearly everything: settled(), from the radio group, and
 * grouping(), from the four boxes. Options passes them to the engine, while the titles, sheet
 * columns and print layout ask them again, so all of them describe the same choice as long as the
 * form is not changed between the run and its output. BeforeStatement fills the scratch rows that
 * StatementLines then selects.
 */
#include "cash_flow_config.h"

#include "finance_reports/cash_flow_report.h"
#include "app/report_config_form.h"
#include "common/report/page_frame.h"

#include "common/app_state.h"
#include "common/report/report_preview.h"
#include "common/widgets/float_edit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QVBoxLayout>

namespace {

ReportConfigDescription cashFlowDescription()
{
    ReportConfigDescription d = FinanceReportForm::Describe(
        QStringLiteral("FFIN_C7"), QStringLiteral("FFIN_I7"),
        QStringLiteral("Configuração de Relatórios de Fluxo de Caixa"),
        QStringLiteral("Imprimindo Relatorio de Fluxo de Caixa"), QString(), {}, 1,
        {FinanceReportForm::HolderRange()});
    // The order of these captions is a contract with settled(), which takes index 1 to be
    // "Liquidados".
    d.kinds = {QStringLiteral("Em Aberto"), QStringLiteral("Liquidados")};
    d.kindColumns = 2;
    return d;
}

// Names the group column. Without a grouping the result is empty, so callers in this form test for
// None first and use another heading.
QString groupTitle(CashFlowGrouping grouping)
{
    switch (grouping) {
    case CashFlowGrouping::Folder: return QStringLiteral("Pastas de Movimentação");
    case CashFlowGrouping::Account: return QStringLiteral("Grupos Contábeis");
    case CashFlowGrouping::GeneralRegister: return QStringLiteral("Clientes / Fornecedores");
    case CashFlowGrouping::Holder: return QStringLiteral("Portadores");
    default: return {};
    }
}

} // namespace

TFFIN_C7::TFFIN_C7(QWidget *parent)
    : FinanceReportForm(cashFlowDescription(), QStringLiteral("Fluxo de Caixa"), {}, parent)
{
    RG_TIP->setTitle(QStringLiteral(" Utilizar Lançamentos "));
    RG_TIP->show();
    RG_ORD->hide();
    AddOpeningBalance();

    auto *boxes = new QGridLayout;
    // Creates one of the four boxes and ties it to SyntheticClick. The signal is clicked, which Qt
    // emits for the user's clicks and not for setChecked; with toggled, the clearing done in
    // SyntheticClick would call the handler again for each box it changes.
    const auto box = [this, boxes](const char *name, const char *caption, int row, int column) {
        auto *b = new QCheckBox(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        boxes->addWidget(b, row, column);
        connect(b, &QCheckBox::clicked, this, [this, b] { SyntheticClick(b); });
        return b;
    };
    CB_PMV = box("CB_PMV", "Sintético - Pasta de Movimentação", 0, 0);
    CB_PLC = box("CB_PLC", "Sintético - Plano de Contas", 0, 1);
    CB_CADGER = box("CB_CADGER", "Sintético - Cadastro Geral", 1, 0);
    CB_POR = box("CB_POR", "Sintético - Portadores", 1, 1);
    ExtraLayout()->addLayout(boxes);

    // The form starts on "Liquidados", the mode in which CB_POR may be used, so the newly made
    // boxes already fit it and RG_TIPClick has nothing to adjust.
    RG_TIP->SetItemIndex(1);
    connect(RG_TIP, &TRadioGroup::Click, this, [this] { RG_TIPClick(); });
}

// Grouping by holder exists for settled postings only. The box is cleared before it is disabled,
// since the user could not untick a disabled box and its tick would linger.
void TFFIN_C7::RG_TIPClick()
{
    if (!settled())
        CB_POR->setChecked(false);
    CB_POR->setEnabled(settled());
}

void TFFIN_C7::SyntheticClick(QCheckBox *box)
{
    // The state is saved first because the loop clears the clicked box too. With CB_PMV ticked and
    // CB_PLC clicked, state is true, all four are cleared and CB_PLC is ticked again. Clicking a
    // box that was already ticked gives false, so none stays ticked and the flow becomes analytic.
    const bool state = box->isChecked();
    for (QCheckBox *b : {CB_PMV, CB_PLC, CB_CADGER, CB_POR})
        b->setChecked(false);
    box->setChecked(state);
}

bool TFFIN_C7::settled() const
{
    return RG_TIP->ItemIndex() == 1;
}

// Returns the first ticked box in this order; clicks leave one at most, so the order matters only
// if code ticks several. The holder box counts only in settled mode, and otherwise the result is
// None.
CashFlowGrouping TFFIN_C7::grouping() const
{
    if (CB_PMV->isChecked())
        return CashFlowGrouping::Folder;
    if (CB_PLC->isChecked())
        return CashFlowGrouping::Account;
    if (CB_CADGER->isChecked())
        return CashFlowGrouping::GeneralRegister;
    if (CB_POR->isChecked() && settled())
        return CashFlowGrouping::Holder;
    return CashFlowGrouping::None;
}

CashFlowOptions TFFIN_C7::Options() const
{
    CashFlowOptions o;
    o.userId = AppState().CurrentUserId;
    o.mode = settled() ? CashFlowMode::Settled : CashFlowMode::Open;
    o.grouping = grouping();
    o.start = EditDAT_I->date();
    o.end = EditDAT_F->date();
    o.folders = Folders()->Codes();
    o.exceptFolders = Folders()->Except();
    o.exceptions = EditEXP->currentText();
    o.porStart = StartBound(QStringLiteral("POR"));
    o.porEnd = EndBound(QStringLiteral("POR"));
    o.computeOpening = ComputeOpening();
    // A computed opening balance leaves typedOpening at its default, so the engine is not handed a
    // figure the user did not mean to use.
    if (!o.computeOpening)
        o.typedOpening = EditSLD->Value();
    o.moneyGrouping = CB_Excel->isChecked() ? 0 : 1;
    return o;
}

// Joins the layout and the mode. With CB_PLC ticked and "Liquidados" chosen it reads "Fluxo de
// Caixa - Sintético - Liquidados"; with no box ticked and open postings, "Fluxo de Caixa -
// Analítico - Em Aberto".
QString TFFIN_C7::ReportTitle() const
{
    return QStringLiteral("Fluxo de Caixa - ")
           + (grouping() == CashFlowGrouping::None ? QStringLiteral("Analítico") : QStringLiteral("Sintético"))
           + (settled() ? QStringLiteral(" - Liquidados") : QStringLiteral(" - Em Aberto"));
}

QString TFFIN_C7::ColumnTitle() const
{
    if (grouping() != CashFlowGrouping::None)
        return groupTitle(grouping());
    return dayTitle();
}

QString TFFIN_C7::dayTitle() const
{
    // A settled flow lists its rows on the day they were settled.
    return settled() ? QStringLiteral("Baixa") : QStringLiteral("Vencimento");
}

void TFFIN_C7::BeforeStatement()
{
    m_run = BuildCashFlow(Options());
}

QStringList TFFIN_C7::StatementLines() const
{
    return {ScratchSelectStatement(AppState().CurrentUserId)};
}

// Both shapes end in the same three amounts, with credits read from VLR and debits from VLR_B. The
// synthetic sheet has five columns and the analytic one nine. HIS_DET changes its meaning with the
// shape: the group's name in the first, the folder in the second. HIS_GRC changes with the mode,
// from the holder to the authorisation.
QList<SheetColumn> TFFIN_C7::SheetColumns() const
{
    const QList<SheetColumn> amounts = {SheetMoneyOrLabel(QStringLiteral("Créditos"), "VLR"),
                                        SheetMoneyOrLabel(QStringLiteral("Débitos"), "VLR_B"),
                                        SheetMoneyOrLabel(QStringLiteral("Saldo"), "SLD")};
    // The day column is headed as the prints head it.
    const SheetColumn day{dayTitle(), QStringLiteral("DAT_V"), SheetColumn::Kind::Date, {}};
    if (grouping() != CashFlowGrouping::None)
        return QList<SheetColumn>{SheetColumn{groupTitle(grouping()), QStringLiteral("HIS_DET"),
                                              SheetColumn::Kind::Text, {}},
                                  day}
               + amounts;
    return QList<SheetColumn>{SheetText("Pasta de Movimentação", "HIS_DET"),
                              SheetText("Exceções", "TIP"),
                              SheetText("Histórico", "HIS"),
                              day,
                              SheetText("Recibo / NF", "DAT_B"),
                              settled() ? SheetText("Portador", "HIS_GRC") : SheetText("Autorização", "HIS_GRC")}
           + amounts;
}

void TFFIN_C7::PreviewReport()
{
    QueryRowSource rows = AuxRowsFromStart();
    TFFIN_I7 report(FinanceDecoration(ReportTitle()));
    // The day column is headed alike on paper and in the sheet, whichever the grouping.
    report.HIS_DET = dayTitle();
    // The titles have to be set on the report before MOD_01 or MOD_02 is called, because those
    // read them while building the column header. SINTETICO is used by MOD_02 alone.
    if (grouping() == CashFlowGrouping::None) {
        ReportPreview::Exec(report.MOD_01(rows), this);
    } else {
        report.SINTETICO = ColumnTitle();
        ReportPreview::Exec(report.MOD_02(rows), this);
    }
}
