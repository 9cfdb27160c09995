#pragma once
// The user groups: labels that users are filed under; they carry no rights.
#include "app/maintenance_form.h"

class TFUSR_GRU_P : public MaintenanceForm {
    Q_OBJECT
public:
    explicit TFUSR_GRU_P(QWidget *parent = nullptr);

    static RegisterDescription Describe();
};
