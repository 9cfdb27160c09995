#pragma once
// The clinic report configuration: clinics by code or name, as a list, as
// record blocks or as address labels.
#include "app/report_config_form.h"

class TFCLI_C : public ReportConfigForm {
    Q_OBJECT
public:
    explicit TFCLI_C(QWidget *parent = nullptr);

    static ReportConfigDescription Describe();

    // The title of the chosen kind's layout ("Listagem de Clinicas - Sintético").
    QString KindTitle() const;

    void RG_TIPClick();

protected:
    QStringList StatementLines() const override;
    QList<SheetColumn> SheetColumns() const override;
    QString SheetTitle() const override;
    void PreviewReport() override;
};
