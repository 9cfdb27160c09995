#pragma once
// The list layouts `MOD_01` of the payables and receivables reports, A4
// landscape: the header with the logo, the title in 16 pt and the period;
// the report's columns; the summary with the count of lines and, at the
// right, the total label `TOTAL`; the footer with `RODAPE` and the date and
// time of printing.
//   TFFIN_I1 / TFFIN_I3: the open postings ("Saldo" totalled).
//   TFFIN_I2 / TFFIN_I4: the settlements ("Débito" / "Crédito" totalled).
//   TFFIN_I5: the bank statement's scratch rows, no total label.
#include "app/report_config_form.h"
#include "finance_reports/engine/payables_statements.h"

#include "common/amount.h"
#include "common/report/list_report.h"

class FinanceListLayout {
public:
    explicit FinanceListLayout(const ReportDecoration &decoration);
    virtual ~FinanceListLayout() = default;

    QString TOTAL; // "Total à Pagar   R$ 1234,50"; empty: none
    const ListReport &List() const { return m_list; }
    ReportDocument MOD_01(RowSource &rows) const { return m_list.MOD_01(rows); }
    void Preview(RowSource &rows, QWidget *parent = nullptr) const { m_list.Preview(rows, parent); }

    // The total label: `label` followed by FormatCurrencyBRL of `total`.
    static QString TotalText(const QString &label, Amount total);
    // Screen pixels of the report designer in millimetres.
    static double Mm(double px) { return px * 25.4 / 96.0; }

protected:
    // Puts `TOTAL` at the right of the summary, `px` wide.
    void ShowTotal(double px);
    ListReport m_list;
};

class TFFIN_I1 : public FinanceListLayout {
public:
    // `folderNames`: the names the folder column can print (none: its width stands).
    TFFIN_I1(const FinanceReportTexts &texts, const ReportDecoration &decoration, Amount total,
             const QStringList &folderNames = {});
};

class TFFIN_I2 : public FinanceListLayout {
public:
    TFFIN_I2(const FinanceReportTexts &texts, const ReportDecoration &decoration, Amount total);
};

// The bank statement over TMP_FIN's columns; its count takes in every row.
class TFFIN_I5 : public FinanceListLayout {
public:
    explicit TFFIN_I5(const ReportDecoration &decoration);
};
