#pragma once
// The daily closing's configuration: a period and a range of holders; the
// closing is previewed or written into a spreadsheet. Nothing is checked: an
// inverted range or period gives an empty closing.
#include "app/report_config_form.h"
#include "finance_reports/engine/daily_closing.h"

class TFFECHDIA_C : public ReportConfigForm {
    Q_OBJECT
public:
    explicit TFFECHDIA_C(QWidget *parent = nullptr);
    static ReportConfigDescription Describe();

    DailyClosingRequest Request() const;

protected:
    bool CheckRanges() override;
    QStringList StatementLines() const override;
    QList<SheetColumn> SheetColumns() const override;
    QString SheetTitle() const override;
    SheetShape SpreadsheetShape(RowSource *rows) const override;
    void PreviewReport() override;
};
