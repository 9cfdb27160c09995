#include "payables_report_config.h"

#include "finance_reports/finance_report_layouts.h"
#include "registers/register_report_layouts.h"

TFFIN_C1::TFFIN_C1(QWidget *parent)
    : TFFIN_C1(FinanceReportTexts::For(FinanceReport::Payables), parent)
{
}

TFFIN_C1::TFFIN_C1(const FinanceReportTexts &texts, QWidget *parent)
    : FinanceReportForm(
          Describe(texts.formName, texts.reportFormName, texts.caption, texts.logText,
                   QStringLiteral(" Ordem de Lançamentos "),
                   {QStringLiteral("Vencimento"), QStringLiteral("Plano de Contas"), QStringLiteral("Cadastro Geral")},
                   3, {GeneralRegisterRange(), AccountRange()}),
          texts.sheetTitle,
          {Check(QStringLiteral("CADGER"), QStringLiteral("Cadastro Geral")),
           Check(QStringLiteral("PLC"), QStringLiteral("Plano de Contas"))},
          parent)
    , m_texts(texts)
{
}

FinanceStatements TFFIN_C1::Statements() const
{
    return FinanceReportStatements(Selection(m_texts.report));
}

QStringList TFFIN_C1::StatementLines() const
{
    return Statements().rows;
}

QList<SheetColumn> TFFIN_C1::SheetColumns() const
{
    return {SheetText("Código", "ID_LAN"),
            SheetText("Pasta de Movimentação", "NOM"),
            SheetText("Cadastro Geral", "CADGERNOM"),
            SheetText("Plano de Contas", "PLCDES"),
            SheetText("Histórico", "HIS"),
            SheetText("Documento", "DOC"),
            SheetText("Vencimento", "DAT_V"),
            SheetAmount(QStringLiteral("Valor"), "VLR"),
            SheetAmount(QStringLiteral("Saldo"), "SLD")};
}

SheetShape TFFIN_C1::SpreadsheetShape(RowSource *rows) const
{
    SheetShape shape = ReportConfigForm::SpreadsheetShape(rows);
    const Amount total = ReadTotal(Statements().total);
    shape.tables[0].totals = {{{{7, SheetTotalCell::Kind::Text, QStringLiteral("Total")},
                                {8, SheetTotalCell::Kind::Amount, {}, total}}}};
    return shape;
}

void TFFIN_C1::PreviewReport()
{
    const Amount total = ReadTotal(Statements().total);
    QueryRowSource rows = AuxRowsFromStart();
    TFFIN_I1(m_texts, FinanceDecoration(m_texts.reportTitle), total).Preview(rows, this);
}

TFFIN_C3::TFFIN_C3(QWidget *parent)
    : TFFIN_C1(FinanceReportTexts::For(FinanceReport::Receivables), parent)
{
}
