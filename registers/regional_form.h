#pragma once
// Regionals of the union, to which companies and members belong.
#include "app/maintenance_form.h"

class TFREG_P : public MaintenanceForm {
    Q_OBJECT
public:
    explicit TFREG_P(QWidget *parent = nullptr);

    static RegisterDescription Describe();
};
