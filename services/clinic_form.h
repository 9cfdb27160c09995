#pragma once
// The partner clinics to which the union sends members for consultations: a
// natural or legal person with its document, address and contacts. The form
// is also the clinic picker of the consultation forms and of the clinic and
// consultation report ranges.
#include "app/person_register_form.h"

class TFCLI_P : public PersonRegisterForm {
    Q_OBJECT
public:
    explicit TFCLI_P(QWidget *parent = nullptr);

    static RegisterDescription Describe();

protected:
    bool DuplicateFound(bool inserting, const QString &key) override;
    QString PickedKey(bool byDoubleClick) const override;
    void ConfigureReport(ListReport &report) const override;
};
