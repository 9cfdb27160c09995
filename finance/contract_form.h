#pragma once
// The union's contracts (income, "C") and fixed costs (expenses, "D"): a
// register that lists its rows in their type's colour with the sums of both
// types, and turns every listed row into one posting of a chosen month
// ("&Lançar Financeiro").
#include "app/maintenance_form.h"
#include "common/amount.h"
#include "finance/finance_pairs.h"

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

class TFCONFIX_P : public MaintenanceForm {
    Q_OBJECT
public:
    explicit TFCONFIX_P(QWidget *parent = nullptr);
    static RegisterDescription Describe();

    // The five references of a row.
    FinancePairs Pairs;

    // Filters beside the search group.
    QComboBox *CB_TIP = nullptr;    // "Custos Fixos", "Contratos", "Todos"
    QComboBox *CB_CONFIX = nullptr; // "Ativos", "Inativos", "Todos"
    // The month of the generation.
    QComboBox *CB_MES = nullptr;
    QLineEdit *EditANO = nullptr;
    QPushButton *B_Financeiro = nullptr;

    // The reference month of generated postings.
    QGroupBox *EditREF = nullptr;
    QRadioButton *RB_REF[3] = {};
    QButtonGroup *REFGroup = nullptr;

    // Sums of the listed rows.
    QWidget *P_SALDOS = nullptr;
    QLabel *LabelPAG = nullptr; // Custos Fixos
    QLabel *LabelREC = nullptr; // Contratos
    QLabel *LabelSLD = nullptr; // Saldo Pesquisa
    Amount FixedCosts() const { return m_fixedCosts; }
    Amount Contracts() const { return m_contracts; }

    static inline const QString kGenerated = QStringLiteral("Registros transferidos com sucesso...");
    static inline const QString kBadYear = QStringLiteral("Ano de vencimento inválido! Favor verificar.");

public slots:
    void FormShow() override;
    void B_ALTERARClick() override;
    void B_FinanceiroClick();
    void EditTIPClick();

protected:
    QString ListStatement(const SearchItem &item, const QString &typedText, bool anywhere) const override;
    void NewRowDefaults() override;
    bool Validate() override;
    bool DuplicateFound(bool inserting, const QString &key) override;
    void DeletionStarting(const QString &key) override;
    void Saved(const QString &key, bool inserting) override;
    void UpdateListRow(const QString &key) override;
    QColor ListRowColour(int row) const override;
    void ListTotalsRead() override;
    QString CustomFieldValue(const FieldSpec &spec) const override;
    void SetCustomFieldValue(const FieldSpec &spec, const QVariant &value) override;

private:
    void buildFilters();
    void buildTotals();
    void ShowTotals();
    // The listed codes from the first row up to the first row without one.
    QStringList ListedCodes() const;

    Amount m_fixedCosts;
    Amount m_contracts;
};
