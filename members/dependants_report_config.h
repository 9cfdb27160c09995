#pragma once
// The dependants report configuration: members by registration number or
// name, company, membership options and admission period, each followed by
// his dependants, previewed or written to a spreadsheet.
#include "app/report_config_form.h"

class TFASS_DEP_C : public ReportConfigForm {
    Q_OBJECT
public:
    explicit TFASS_DEP_C(QWidget *parent = nullptr);

    static ReportConfigDescription Describe();

protected:
    QStringList StatementLines() const override;
    QList<SheetColumn> SheetColumns() const override;
    SheetShape SpreadsheetShape(RowSource *rows) const override;
    void PreviewReport() override;
    QString OpenRangePicker(const QString &formClass, int tag = 2) override;
};
