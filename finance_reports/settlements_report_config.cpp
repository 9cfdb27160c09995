/*
 * Sets up the forms that report settlements. Each public constructor picks its texts and passes
 * them to the protected one, which gives the base form the orders, ranges and checks. The receipts
 * form inherits the columns and the layout, so whatever differs between the two must come from the
 * texts.
 */
#include "settlements_report_config.h"

#include "finance_reports/finance_report_layouts.h"
#include "common/report/page_frame.h"

TFFIN_C2::TFFIN_C2(QWidget *parent)
    : TFFIN_C2(FinanceReportTexts::For(FinanceReport::Payments), parent)
{
}

TFFIN_C2::TFFIN_C2(const FinanceReportTexts &texts, QWidget *parent)
    : FinanceTotalledReportForm(
          texts,
          Describe(texts.formName, texts.reportFormName, texts.caption, texts.logText, QStringLiteral(" Ordenado Por "),
                   {QStringLiteral("Data Baixa"), QStringLiteral("Cadastro Geral"), QStringLiteral("Portadores"),
                    QStringLiteral("Comp. de Caixa")},
                   2, {GeneralRegisterRange(), HolderRange(), CashCompositionRange(), AccountRange()}),
          {Check(QStringLiteral("CADGER"), QStringLiteral("Cadastro Geral")),
           Check(QStringLiteral("POR"), QStringLiteral("Portador")),
           Check(QStringLiteral("PLC"), QStringLiteral("Grupo Contábil")),
           Check(QStringLiteral("CCX"), QStringLiteral("Composição de Caixa"))},
          9, parent)
{
}

// Two amounts stand side by side: VLR under a fixed heading and VLR_S, the settled one, under a
// heading taken from the texts, because it reads differently for payments and for receipts.
QList<SheetColumn> TFFIN_C2::SheetColumns() const
{
    return {SheetText("Código", "ID_LAN_BX"),
            SheetText("Cadastro Geral", "CADGERNOM"),
            SheetText("Histórico", "HIS"),
            SheetText("Documento", "DOC"),
            SheetDate("Vencimento", "DAT_V"),
            SheetAmount(QStringLiteral("Valor"), "VLR"),
            SheetText("Composição de Caixa", "CCXDES"),
            SheetText("Doc. Baixa", "DOC_B"),
            SheetDate("Data Baixa", "DAT_B"),
            SheetAmount(Texts().amountHeader, "VLR_S"),
            SheetText("Portador", "PORDES")};
}

// Texts() gives those the form was built with, so this one override serves both reports.
std::unique_ptr<FinanceListLayout> TFFIN_C2::Layout(const ReportDecoration &decoration, Amount total) const
{
    return std::make_unique<TFFIN_I2>(Texts(), decoration, total);
}

TFFIN_C4::TFFIN_C4(QWidget *parent)
    : TFFIN_C2(FinanceReportTexts::For(FinanceReport::Receipts), parent)
{
}
