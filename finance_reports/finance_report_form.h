#pragma once
// The configuration base of the financial report forms (payables, receivables,
// payments, receipts, the bank statement, the cash flow): a report
// configuration with the folder list `G_SEL` ("Exceto Pasta", first row the
// parameters' default folder), the drop-down "Exceções:" (`EditEXP`), the
// period "Selecione o Período" on the current month and the ranges below with
// their pickers. The range checks name their range in the financial reports'
// own wording ("... inicial maior que o final! Favor verificar."), in the
// order each form gives, and put the focus on the range's start edit. The
// layouts' subtitle and the spreadsheet's title carry the period; the logo
// comes from the logo file.
#include "app/report_config_form.h"
#include "finance_reports/engine/payables_statements.h"

#include "common/amount.h"

#include <memory>

class FinanceListLayout;
class QCheckBox;
class QComboBox;
class TFloatEdit;

// A range check: `range` refused with `message` when its start is above its end.
struct FinanceRangeCheck {
    QString range;
    QString message;
};

class FinanceReportForm : public ReportConfigForm {
    Q_OBJECT
public:
    FolderList *Folders() const { return m_folders; }
    QComboBox *EditEXP = nullptr;

    // The ranges of the financial reports.
    static ReportRange GeneralRegisterRange(); // "CADGER", 6 digits, TFCADGER_P
    static ReportRange AccountRange();         // "PLC", 11 digits padded on the right, TFPLC_P (Tag 2: the number)
    static ReportRange HolderRange();          // "POR", 5 digits, TFPOR_P
    static ReportRange CashCompositionRange(); // "CCX", 3 digits, TFCCX_P
    static FinanceRangeCheck Check(const QString &range, const QString &subject);

    // A description with the shared parts filled in: the names from the
    // texts' form key, the order group, the ranges, "Exceções:" and the period.
    static ReportConfigDescription Describe(const QString &formName, const QString &reportFormName,
                                            const QString &caption, const QString &logText,
                                            const QString &orderTitle, const QStringList &orders,
                                            int orderColumns, const QList<ReportRange> &ranges);

    // The check of range `range`: false after its message (focus on its start edit).
    bool VerRange(const QString &range);

    // The opening balance of the computed reports: "Calcular Saldo Inicial"
    // (`CB_SLD`) and the typed "Saldo Inicial:" (`EditSLD`); null until added.
    QCheckBox *CB_SLD = nullptr;
    TFloatEdit *EditSLD = nullptr;

    // A money column of a computed report's sheet, whose cells hold amounts,
    // empty cells and labels ("Saldo = "): an amount goes in as a number, an
    // empty cell as 0, a label as the text it is ("Saldo =").
    static SheetColumn SheetMoneyOrLabel(const QString &title, const char *field);

    // "De dd/mm/yyyy até dd/mm/yyyy".
    QString PeriodText() const;
    // `sheetTitle` + "  -  De " ... " até " ...
    QString SheetTitle() const override;

protected:
    FinanceReportForm(ReportConfigDescription description, QString sheetTitle, QList<FinanceRangeCheck> checks,
                      QWidget *parent = nullptr);

    bool CheckRanges() override;
    // Adds `CB_SLD` and `EditSLD` (2 decimals, -99999999,99 .. 99999999,99, "0,00") to ExtraLayout().
    void AddOpeningBalance();
    // "Calcular Saldo Inicial" is ticked: the opening balance is computed from the holders.
    bool ComputeOpening() const;
    // The header of a layout titled `title`: the period as subtitle, the logo file.
    ReportDecoration FinanceDecoration(const QString &title) const;
    // What the form chose, for the statements of report `report`.
    FinanceSelection Selection(FinanceReport report) const;
    // The total statement's TOT, read exactly; zero when null.
    static Amount ReadTotal(const QStringList &totalStatement);

private:
    FolderList *m_folders = nullptr;
    QString m_sheetTitle;
    QList<FinanceRangeCheck> m_checks;
};

// The payables, receivables, payments and receipts: one of the four reports'
// texts and statements, previewed with their layout and total, or written to
// the sheet with the bold "Total" row under the totalled column.
class FinanceTotalledReportForm : public FinanceReportForm {
    Q_OBJECT
public:
    const FinanceReportTexts &Texts() const { return m_texts; }
    // The total and rows statements of the current choices.
    FinanceStatements Statements() const;

protected:
    // `totalColumn`: the sheet's 0-based column of the total; "Total" stands before it.
    FinanceTotalledReportForm(const FinanceReportTexts &texts, ReportConfigDescription description,
                              QList<FinanceRangeCheck> checks, int totalColumn, QWidget *parent);

    QStringList StatementLines() const override;
    SheetShape SpreadsheetShape(RowSource *rows) const override;
    void PreviewReport() override;
    // The report's layout with its decoration and total.
    virtual std::unique_ptr<FinanceListLayout> Layout(const ReportDecoration &decoration, Amount total) const = 0;

private:
    FinanceReportTexts m_texts;
    int m_totalColumn;
};
