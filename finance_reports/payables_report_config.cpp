/*
 * Sets up the forms that report open postings. Each public constructor picks the texts of its
 * report and passes them to the protected one, which hands the orders, ranges and checks to the
 * base form. The receivables form differs in its texts alone and inherits the columns and the
 * layout.
 */
#include "payables_report_config.h"

#include "finance_reports/finance_report_layouts.h"
#include "common/report/page_frame.h"
#include "common/db.h"

#include <QSqlQuery>

TFFIN_C1::TFFIN_C1(QWidget *parent)
    : TFFIN_C1(FinanceReportTexts::For(FinanceReport::Payables), parent)
{
}

// Shared by both forms, so an order, range or check added here shows up in payables and
// receivables alike.
TFFIN_C1::TFFIN_C1(const FinanceReportTexts &texts, QWidget *parent)
    : FinanceTotalledReportForm(
          texts,
          Describe(texts.formName, texts.reportFormName, texts.caption, texts.logText,
                   QStringLiteral(" Ordem de Lançamentos "),
                   {QStringLiteral("Vencimento"), QStringLiteral("Plano de Contas"), QStringLiteral("Cadastro Geral")},
                   3, {GeneralRegisterRange(), AccountRange()}),
          {Check(QStringLiteral("CADGER"), QStringLiteral("Cadastro Geral")),
           Check(QStringLiteral("PLC"), QStringLiteral("Plano de Contas"))},
          8, parent)
{
}

QList<SheetColumn> TFFIN_C1::SheetColumns() const
{
    return {SheetText("Código", "ID_LAN"),
            SheetText("Pasta de Movimentação", "NOM"),
            SheetText("Cadastro Geral", "CADGERNOM"),
            SheetText("Plano de Contas", "PLCDES"),
            SheetText("Histórico", "HIS"),
            SheetText("Documento", "DOC"),
            SheetDate("Vencimento", "DAT_V"),
            SheetAmount(QStringLiteral("Valor"), "VLR"),
            SheetAmount(QStringLiteral("Saldo"), "SLD")};
}

std::unique_ptr<FinanceListLayout> TFFIN_C1::Layout(const ReportDecoration &decoration, Amount total) const
{
    // All the names in PMV are passed, not just those of the rows to be printed. When PMV is empty
    // the list is too, and the folder column keeps its set width.
    QStringList folders;
    QSqlQuery q = RunSql(QStringLiteral("Select NOM From PMV"));
    while (q.next())
        folders << q.value(0).toString().trimmed();
    return std::make_unique<TFFIN_I1>(Texts(), decoration, total, folders);
}

TFFIN_C3::TFFIN_C3(QWidget *parent)
    : TFFIN_C1(FinanceReportTexts::For(FinanceReport::Receivables), parent)
{
}
