#pragma once
// "Configuração de Relatórios de Contas Pagas" (`TFFIN_C2`) and "...de Faturas
// Recebidas" (`TFFIN_C4`): the settlements made in the period of postings of
// one type, narrowed by folders, counterparty, holder, cash composition,
// account number and the "Contábil" flag; one line per settlement, totalled
// on the settled amount under "Débito" / "Crédito" (`TFFIN_I2` / `TFFIN_I4`).
#include "finance_reports/finance_report_form.h"

class TFFIN_C2 : public FinanceTotalledReportForm {
    Q_OBJECT
public:
    explicit TFFIN_C2(QWidget *parent = nullptr);

    // The range checks by name, as the menu's forms call them.
    bool VerPOR() { return VerRange(QStringLiteral("POR")); }
    bool VerCCX() { return VerRange(QStringLiteral("CCX")); }

protected:
    TFFIN_C2(const FinanceReportTexts &texts, QWidget *parent);

    QList<SheetColumn> SheetColumns() const override;
    std::unique_ptr<FinanceListLayout> Layout(const ReportDecoration &decoration, Amount total) const override;
};

class TFFIN_C4 : public TFFIN_C2 {
    Q_OBJECT
public:
    explicit TFFIN_C4(QWidget *parent = nullptr);
};
