#pragma once
// Professions of the members, each with a base salary.
#include "app/maintenance_form.h"

class TFPROF_P : public MaintenanceForm {
    Q_OBJECT
public:
    explicit TFPROF_P(QWidget *parent = nullptr);

    static RegisterDescription Describe();

protected:
    QString InsertStatement(const QString &key) const override;
};
