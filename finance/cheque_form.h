#pragma once
// The register of cheques the union received ("C") and issued ("D"): searched
// by text, type and due-date period, one cheque per bank, branch, account and
// number, and printed with the sums of credits and debits.
#include "app/maintenance_form.h"
#include "common/amount.h"

#include <QHash>
#include <QVariant>

class QCheckBox;
class QComboBox;
class QDateEdit;

class TFCHQ_P : public MaintenanceForm {
    Q_OBJECT
public:
    explicit TFCHQ_P(QWidget *parent = nullptr);
    static RegisterDescription Describe();

    QComboBox *CB_TIP = nullptr; // "C", "D", "T" (all)
    QCheckBox *CB_PER = nullptr;
    QDateEdit *EditDAT_I = nullptr;
    QDateEdit *EditDAT_F = nullptr;
    // "&Novo" starts from the data of the cheque before.
    QCheckBox *CB_DADOS = nullptr;

    // Sums of the listed cheques, printed with the list.
    Amount Credits() const { return m_credits; }
    Amount Debits() const { return m_debits; }

public slots:
    void FormShow() override;
    void LimparLista() override;
    void MontarLista() override;
    void B_NOVOClick() override;
    void B_ALTERARClick() override;

protected:
    QString ListStatement(const SearchItem &item, const QString &typedText, bool anywhere) const override;
    bool SearchAllowed() override;
    void NewRowDefaults() override;
    bool NewRowStartsFromShown() const override;
    bool Validate() override;
    QString InsertStatement(const QString &key) const override;
    QString UpdateStatement(const QString &key) const override;
    void Saved(const QString &key, bool inserting) override;
    void ConfigureReport(ListReport &report) const override;

private:
    // The statement's value of field `name`: quoted, the amount bare.
    QString ValueSql(const QString &name) const;

    Amount m_credits;
    Amount m_debits;
    // The page as the last insert saved it, for the next with CB_DADOS.
    QHash<QString, QVariant> m_lastSaved;
};
