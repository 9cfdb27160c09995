#pragma once
// The withdrawals of one member, or of the members of one company: a
// read-only list of the union and club withdrawals with search, navigation
// and a printed list. The opener says whose withdrawals it lists (the member
// form directly, the company form through WithdrawalListSubject).
#include "app/maintenance_form.h"
#include "registers/withdrawal_list_subject.h"

class TFABX_L : public MaintenanceForm, public WithdrawalListSubject {
    Q_OBJECT
public:
    explicit TFABX_L(QWidget *parent = nullptr);

    static RegisterDescription Describe();

    void SetSubject(const QString &subject, const QString &key) override;
    QString Subject() const { return m_subject; }
    QString SubjectKey() const { return m_key; }

public slots:
    void FormShow() override;
    void CB_FIELDChange() override;
    void B_IMPRIMIRClick() override;

protected:
    QString ListStatement(const SearchItem &item, const QString &typedText, bool anywhere) const override;
    bool SearchAllowed() override { return !m_subject.isEmpty(); }
    void PrintList() override;
    bool FormClose() override;

private:
    QString m_subject; // "ASS" or "EMP"
    QString m_key;
};
