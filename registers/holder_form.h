#pragma once
// Holders: the cash boxes and bank accounts through which the union receives
// and pays. The list shows each holder's balance at a reference date, that
// balance plus the credit limit, and what is settled after the date, with the
// three totals below.
#include "app/maintenance_form.h"

class QDateEdit;
class QLabel;

class TFPOR_P : public MaintenanceForm {
    Q_OBJECT
public:
    explicit TFPOR_P(QWidget *parent = nullptr);

    static RegisterDescription Describe();

    QDateEdit *EditDAT = nullptr;   // reference date of the balances
    QWidget *P_SALDOS = nullptr;
    QLabel *LabelSLD = nullptr;     // total balance
    QLabel *LabelSLD_R = nullptr;   // total of limit plus balance
    QLabel *LabelSLD_F = nullptr;   // total future movement

public slots:
    void FormShow() override;
    void MontarLista() override;

protected:
    void LoadRow(const QString &key) override;
    void ListTotalsRead() override;
    QString RefusalRecordId(const QString &right) const override;
    QString PrintRecordId() const override;
    QStringList DeletionStatements(const QString &key) const override;
};
