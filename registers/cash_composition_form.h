#pragma once
// Cash compositions: in what form a settlement was received or paid.
#include "app/maintenance_form.h"

class TFCCX_P : public MaintenanceForm {
    Q_OBJECT
public:
    explicit TFCCX_P(QWidget *parent = nullptr);

    static RegisterDescription Describe();
};
