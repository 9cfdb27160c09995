#pragma once
// The companies: employers of the members and payers of company slips and
// union-contribution guides. A legal or natural person with its document,
// establishment, activity, regional, accounting firm, address and status.
#include "app/person_register_form.h"

class LookupPair;
class TRadioGroup;

class TFEMP_P : public PersonRegisterForm {
    Q_OBJECT
public:
    explicit TFEMP_P(QWidget *parent = nullptr);

    static RegisterDescription Describe();

    TRadioGroup *RdgESTB = nullptr;
    LookupPair *CTB = nullptr;   // EditID_CTB / EditCTB_NOM / SB_CTB
    LookupPair *REG = nullptr;   // EditID_REG / EditREG_NOM / SB_REG
    LookupPair *ATI = nullptr;   // EditID_ATI / EditATI_NOM / SB_ATI
    QPushButton *B_ABX = nullptr;

    void StatusColour();
    void B_ABXClick();

protected:
    void LoadRow(const QString &key) override;
    void NewRowDefaults() override;
    bool Validate() override;
    bool DuplicateFound(bool inserting, const QString &key) override;
    QString InsertStatement(const QString &key) const override;
    QString UpdateStatement(const QString &key) const override;

private:
    QString estabText() const;
    void clearReferences();
};
