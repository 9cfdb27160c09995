#pragma once
// The billing report configuration over member slips and company documents:
// folders and accounts (each list with its own "Exceto Pasta"), member,
// company, city and account-number ranges, a period, the situation, an order
// and the payers. The composed statement is shown in the memo at the foot.
#include "app/report_config_form.h"
#include "billing/engine/slip_print_statements.h"

class FolderList;
class QPlainTextEdit;
class TRadioGroup;

class TFBOL_C : public ReportConfigForm {
    Q_OBJECT
public:
    explicit TFBOL_C(QWidget *parent = nullptr);

    static ReportConfigDescription Describe();

    FolderList *Folders = nullptr;  // G_SEL
    FolderList *Accounts = nullptr; // G_PLC
    TRadioGroup *RG_COB = nullptr;
    QPlainTextEdit *Memo1 = nullptr;

    BillingReportSelection Selection() const;

public slots:
    void RG_ORDClick() override;
    void B_IMPRIMIRClick() override;

protected:
    QStringList StatementLines() const override;
    void PreviewReport() override {}
    bool CheckRanges() override;
};
