#pragma once
// "Configuração de Relatórios de Contas a Pagar" (`TFFIN_C1`) and "...de
// Faturas a Receber" (`TFFIN_C3`): the postings of one type still open, due
// in the period, narrowed by folders, counterparty, account number and the
// "Contábil" flag, previewed with their total (`TFFIN_I1` / `TFFIN_I3`) or
// written to a spreadsheet with a "Total" row.
#include "finance_reports/finance_report_form.h"

class TFFIN_C1 : public FinanceTotalledReportForm {
    Q_OBJECT
public:
    explicit TFFIN_C1(QWidget *parent = nullptr);

protected:
    TFFIN_C1(const FinanceReportTexts &texts, QWidget *parent);

    QList<SheetColumn> SheetColumns() const override;
    std::unique_ptr<FinanceListLayout> Layout(const ReportDecoration &decoration, Amount total) const override;
};

class TFFIN_C3 : public TFFIN_C1 {
    Q_OBJECT
public:
    explicit TFFIN_C3(QWidget *parent = nullptr);
};
