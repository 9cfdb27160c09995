#pragma once
// The configuration of the committee report: the terms of a range of
// companies, by code or by company name, each on a page of its own with its
// elected, or the terms written into a spreadsheet.
#include "app/report_config_form.h"

class TFCIPA_C : public ReportConfigForm {
    Q_OBJECT
public:
    explicit TFCIPA_C(QWidget *parent = nullptr);
    static ReportConfigDescription Describe();

    QStringList Statement() const { return StatementLines(); }

protected:
    QStringList StatementLines() const override;
    QList<SheetColumn> SheetColumns() const override;
    QString SheetTitle() const override;
    SheetShape SpreadsheetShape(RowSource *rows) const override;
    void PreviewReport() override;
};
