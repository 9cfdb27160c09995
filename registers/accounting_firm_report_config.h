#pragma once
// The accounting-firm report configuration: firms by code or name, in three
// report kinds.
#include "app/report_config_form.h"

class TFCTB_C : public ReportConfigForm {
    Q_OBJECT
public:
    explicit TFCTB_C(QWidget *parent = nullptr);

    static ReportConfigDescription Describe();

protected:
    QStringList StatementLines() const override;
    QList<SheetColumn> SheetColumns() const override;
    void PreviewReport() override;
};
