#include "settlements_report_config.h"

#include "finance_reports/finance_report_layouts.h"
#include "registers/register_report_layouts.h"

TFFIN_C2::TFFIN_C2(QWidget *parent)
    : TFFIN_C2(FinanceReportTexts::For(FinanceReport::Payments), parent)
{
}

TFFIN_C2::TFFIN_C2(const FinanceReportTexts &texts, QWidget *parent)
    : FinanceReportForm(Describe(texts.formName, texts.reportFormName, texts.caption, texts.logText,
                                 QStringLiteral(" Ordenado Por "),
                                 {QStringLiteral("Data Baixa"), QStringLiteral("Cadastro Geral"),
                                  QStringLiteral("Portadores"), QStringLiteral("Comp. de Caixa")},
                                 2, {GeneralRegisterRange(), HolderRange(), CashCompositionRange(), AccountRange()}),
                        texts.sheetTitle,
                        {Check(QStringLiteral("CADGER"), QStringLiteral("Cadastro Geral")),
                         Check(QStringLiteral("POR"), QStringLiteral("Portador")),
                         Check(QStringLiteral("PLC"), QStringLiteral("Grupo Contábil")),
                         Check(QStringLiteral("CCX"), QStringLiteral("Composição de Caixa"))},
                        parent)
    , m_texts(texts)
{
}

FinanceStatements TFFIN_C2::Statements() const
{
    return FinanceReportStatements(Selection(m_texts.report));
}

QStringList TFFIN_C2::StatementLines() const
{
    return Statements().rows;
}

QList<SheetColumn> TFFIN_C2::SheetColumns() const
{
    return {SheetText("Código", "ID_LAN_BX"),
            SheetText("Cadastro Geral", "CADGERNOM"),
            SheetText("Histórico", "HIS"),
            SheetText("Documento", "DOC"),
            SheetText("Vencimento", "DAT_V"),
            SheetAmount(QStringLiteral("Valor"), "VLR"),
            SheetText("Composição de Caixa", "CCXDES"),
            SheetText("Doc. Baixa", "DOC_B"),
            SheetText("Data Baixa", "DAT_B"),
            SheetAmount(m_texts.amountHeader, "VLR_S"),
            SheetText("Portador", "PORDES")};
}

SheetShape TFFIN_C2::SpreadsheetShape(RowSource *rows) const
{
    SheetShape shape = ReportConfigForm::SpreadsheetShape(rows);
    const Amount total = ReadTotal(Statements().total);
    shape.tables[0].totals = {{{{8, SheetTotalCell::Kind::Text, QStringLiteral("Total")},
                                {9, SheetTotalCell::Kind::Amount, {}, total}}}};
    return shape;
}

void TFFIN_C2::PreviewReport()
{
    const Amount total = ReadTotal(Statements().total);
    QueryRowSource rows = AuxRowsFromStart();
    TFFIN_I2(m_texts, FinanceDecoration(m_texts.reportTitle), total).Preview(rows, this);
}

TFFIN_C4::TFFIN_C4(QWidget *parent)
    : TFFIN_C2(FinanceReportTexts::For(FinanceReport::Receipts), parent)
{
}
