#pragma once
// The company report configuration: companies by code or name, activity,
// city and regional ranges and a status, in four report kinds.
#include "app/report_config_form.h"

class TFEMP_C : public ReportConfigForm {
    Q_OBJECT
public:
    explicit TFEMP_C(QWidget *parent = nullptr);

    static ReportConfigDescription Describe();

    // The column the order group sorts by.
    QString OrderColumn() const;

protected:
    QStringList StatementLines() const override;
    QList<SheetColumn> SheetColumns() const override;
    void PreviewReport() override;
};
