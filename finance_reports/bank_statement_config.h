#pragma once
// "Configuração de Relatórios de Boletim Bancário" (`TFFIN_C5`): every
// settlement booked on a range of holders in the period, day by day, from an
// opening balance typed or computed ("Calcular Saldo Inicial"), with the
// running balance; the lines are computed into the user's scratch rows and
// previewed (`TFFIN_I5`) or written to a spreadsheet.
#include "finance_reports/engine/bank_statement.h"
#include "finance_reports/finance_report_form.h"

class TFFIN_C5 : public FinanceReportForm {
    Q_OBJECT
public:
    explicit TFFIN_C5(QWidget *parent = nullptr);

    // What the form chose, for the engine.
    BankStatementOptions Options() const;
    // The last run's lines and sums.
    const BankStatement &LastRun() const { return m_run; }

    bool VerPOR() { return VerRange(QStringLiteral("POR")); }

protected:
    void BeforeStatement() override;
    QStringList StatementLines() const override;
    QList<SheetColumn> SheetColumns() const override;
    void PreviewReport() override;

private:
    BankStatement m_run;
};
