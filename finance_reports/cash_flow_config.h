#pragma once
// "Configuração de Relatórios de Fluxo de Caixa" (`TFFIN_C7`): the options of
// a cash flow (open postings by due date or settlements by settlement date on
// a range of holders, analytic or by one of four groups, the folders, the
// exceptions, the opening balance typed or computed), computed into the
// user's scratch rows and previewed (`TFFIN_I7`) or written to a spreadsheet.
#include "finance_reports/engine/cash_flow.h"
#include "finance_reports/finance_report_form.h"

class QCheckBox;

class TFFIN_C7 : public FinanceReportForm {
    Q_OBJECT
public:
    explicit TFFIN_C7(QWidget *parent = nullptr);

    QCheckBox *CB_PMV = nullptr;
    QCheckBox *CB_PLC = nullptr;
    QCheckBox *CB_CADGER = nullptr;
    QCheckBox *CB_POR = nullptr;

    // What the form chose, for the engine.
    CashFlowOptions Options() const;
    const CashFlow &LastRun() const { return m_run; }

    // The preview's titles of the chosen mode and layout.
    QString ReportTitle() const;
    QString ColumnTitle() const;

public slots:
    void RG_TIPClick();
    // One of the four "Sintético" boxes was clicked: the others are cleared.
    void SyntheticClick(QCheckBox *box);

protected:
    void BeforeStatement() override;
    QStringList StatementLines() const override;
    QList<SheetColumn> SheetColumns() const override;
    void PreviewReport() override;

private:
    bool settled() const;
    // The day column's title in the analytic layout, printed and exported.
    QString dayTitle() const;
    CashFlowGrouping grouping() const;
    CashFlow m_run;
};
