#pragma once
// The accounting firms that keep the companies' books: the company register
// reduced to the firm's columns, and the picker behind the company form's
// accounting-firm pair.
#include "app/person_register_form.h"

class TFCTB_P : public PersonRegisterForm {
    Q_OBJECT
public:
    explicit TFCTB_P(QWidget *parent = nullptr);

    static RegisterDescription Describe();

protected:
    void LoadRow(const QString &key) override;
    bool DuplicateFound(bool inserting, const QString &key) override;
    QString RefusalRecordId(const QString &right) const override;
    void ConfigureReport(ListReport &report) const override;
};
