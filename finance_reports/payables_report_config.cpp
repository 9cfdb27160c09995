#include "payables_report_config.h"

#include "finance_reports/finance_report_layouts.h"
#include "registers/register_report_layouts.h"

namespace {

SheetColumn text(const char *title, const char *field)
{
    return {QString::fromUtf8(title), QString::fromLatin1(field), SheetColumn::Kind::Text, {}};
}

SheetColumn money(const QString &title, const char *field)
{
    return {title, QString::fromLatin1(field), SheetColumn::Kind::Amount, {}};
}

} // namespace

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
    return {text("Código", "ID_LAN"),       text("Pasta de Movimentação", "NOM"), text("Cadastro Geral", "CADGERNOM"),
            text("Plano de Contas", "PLCDES"), text("Histórico", "HIS"),          text("Documento", "DOC"),
            text("Vencimento", "DAT_V"),      money(QStringLiteral("Valor"), "VLR"), money(QStringLiteral("Saldo"), "SLD")};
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
