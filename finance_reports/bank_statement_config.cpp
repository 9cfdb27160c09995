/*
 * Collects the choices for a bank statement and turns them into rows to preview or export. Options
 * gathers the holder range, period, folders, order and opening balance; BeforeStatement hands them
 * to the engine and keeps the result in m_run; StatementLines then selects the computed rows.
 * Options and StatementLines both use the current user's id, which is what ties the selection to
 * the rows of that user's run.
 */
#include "bank_statement_config.h"

#include "finance_reports/finance_report_layouts.h"
#include "app/report_config_form.h"
#include "common/report/page_frame.h"

#include "common/app_state.h"
#include "common/widgets/float_edit.h"

#include <QCheckBox>
#include <QDateEdit>

namespace {

ReportConfigDescription description()
{
    ReportConfigDescription d = FinanceReportForm::Describe(
        QStringLiteral("FFIN_C5"), QStringLiteral("FFIN_I5"),
        QStringLiteral("Configuração de Relatórios de Boletim Bancário"),
        QStringLiteral("Imprimindo Relatorio de Boletim Bancário"), QStringLiteral(" Ordenado Por "),
        {QStringLiteral("Data Baixa"), QStringLiteral("Tipo")}, 2, {FinanceReportForm::HolderRange()});
    // This report's logo is the parameters row's stored picture.
    d.logoFromFile = false;
    return d;
}

} // namespace

TFFIN_C5::TFFIN_C5(QWidget *parent)
    : FinanceReportForm(description(), QStringLiteral("Boletim Bancário"),
                        {Check(QStringLiteral("POR"), QStringLiteral("Portador"))}, parent)
{
    AddOpeningBalance();
}

BankStatementOptions TFFIN_C5::Options() const
{
    BankStatementOptions o;
    o.userId = AppState().CurrentUserId;
    o.porStart = StartBound(QStringLiteral("POR"));
    o.porEnd = EndBound(QStringLiteral("POR"));
    o.start = EditDAT_I->date();
    o.end = EditDAT_F->date();
    o.folders = Folders()->Codes();
    o.exceptFolders = Folders()->Except();
    // The index follows the order of the captions in description(): 0 is "Data Baixa", 1 is
    // "Tipo". Anything but 1, no choice included, sorts by settlement date.
    o.order = RG_ORD->ItemIndex() == 1 ? BankStatementOrder::Type : BankStatementOrder::SettlementDate;
    o.computeOpening = ComputeOpening();
    // The typed balance is passed on only when it is to be used; otherwise typedOpening keeps its
    // default.
    if (!o.computeOpening)
        o.typedOpening = EditSLD->Value();
    o.grouping = CB_Excel->isChecked() ? 0 : 1;
    return o;
}

// The engine has to run before the rows are read, because StatementLines merely selects what the
// run left in the scratch rows.
void TFFIN_C5::BeforeStatement()
{
    m_run = BuildBankStatement(Options());
}

QStringList TFFIN_C5::StatementLines() const
{
    return {ScratchSelectStatement(AppState().CurrentUserId)};
}

// The scratch fields are general-purpose, so a field's name does not tell its content: the
// document number travels in VLR_B and is exported as text.
QList<SheetColumn> TFFIN_C5::SheetColumns() const
{
    return {SheetText("Portador", "HIS_GRC"),
            SheetText("Cadastro Geral", "HIS"),
            SheetText("Histórico", "HIS_DET"),
            SheetText("Nº Documento", "VLR_B"),
            SheetDate("Vencimento", "DAT_V"),
            SheetDate("Baixa", "DAT_B"),
            SheetText("Tipo", "TIP"),
            SheetMoneyOrLabel(QStringLiteral("Valor"), "VLR"),
            SheetMoneyOrLabel(QStringLiteral("Saldo"), "SLD")};
}

void TFFIN_C5::PreviewReport()
{
    QueryRowSource rows = AuxRowsFromStart();
    TFFIN_I5(FinanceDecoration(QStringLiteral("Relatório de Boletim Bancário"))).Preview(rows, this);
}
