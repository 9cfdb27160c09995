#pragma once
// Kinds of billing document, contract and posting.
#include "app/maintenance_form.h"

class TFTIP_DOC_P : public MaintenanceForm {
    Q_OBJECT
public:
    explicit TFTIP_DOC_P(QWidget *parent = nullptr);

    static RegisterDescription Describe();
};
