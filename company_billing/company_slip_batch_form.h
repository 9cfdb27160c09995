#pragma once
// The company batches: for every company of a code range, by status or only
// those with union members, a chosen number of company slips (kind "E") or
// GRCSU guides (kind "G"), one per due date. Opened by "Gerar Lote" of the
// company slip and guide forms. One class for both: the twin differences are
// data; the window and the run are the shared batch window's.
#include "billing/document_batch_form.h"
#include "company_billing/engine/company_batch.h"

class QCheckBox;
class QComboBox;
class QToolButton;

// What one batch twin is.
struct CompanyBatchTwin {
    DocumentBatchTraits traits;
    bool guide = false;          // year ("Exercício") and category; SITCS types only
    QString ourNumberMask;       // EditNN's design mask

    static CompanyBatchTwin CompanySlips();
    static CompanyBatchTwin GrcsuGuides();
};

class TFBOL_EMP_L : public DocumentBatchForm {
    Q_OBJECT
public:
    explicit TFBOL_EMP_L(const CompanyBatchTwin &twin, QWidget *parent = nullptr);

    const CompanyBatchTwin &Twin() const { return m_twin; }

    QLineEdit *EditID_EMP_I = nullptr;
    QLineEdit *EditID_EMP_F = nullptr;
    QToolButton *SB_EMP_I = nullptr;
    QToolButton *SB_EMP_F = nullptr;
    QComboBox *EditEMP_SIN = nullptr;   // "Inativo", "Ativo", "Todos"
    QCheckBox *CB_EMPCOMASS = nullptr;  // only companies with union members
    QComboBox *EditCATEGORIA = nullptr; // guides only

public slots:
    void EditID_EMP_IExit();
    void EditID_EMP_FExit();
    void SB_EMP_IClick();
    void SB_EMP_FClick();

protected:
    QWidget *PayerSelection() override;
    void AddDocumentFields(QGridLayout *grid, int row) override;
    void ShowDefaults() override;
    bool CheckPayerRange() override;
    bool CheckDocumentFields() override;
    int CountPayers() override;
    QStringList SelectedPayers() override;
    QString NoPayerMessage() const override;
    QWidget *PayerFocus() const override;
    void FillDocument(BillingDocument &doc) const override;
    void FieldLeft(QObject *watched) override;

private:
    CompanySelection Selection() const;
    void pickCompany(QLineEdit *edit);

    CompanyBatchTwin m_twin;
    PayerRange m_range;
};
