#pragma once
// Economic activities with their CNAE code, for companies and movement folders.
#include "app/maintenance_form.h"

class TFATI_P : public MaintenanceForm {
    Q_OBJECT
public:
    explicit TFATI_P(QWidget *parent = nullptr);

    static RegisterDescription Describe();

protected:
    QString InsertStatement(const QString &key) const override;
    void UpdateListRow(const QString &key) override;
};
