#pragma once
// Reasons for a member's withdrawal.
#include "app/maintenance_form.h"

class TFMTB_P : public MaintenanceForm {
    Q_OBJECT
public:
    explicit TFMTB_P(QWidget *parent = nullptr);

    static RegisterDescription Describe();
};
