#pragma once
// The member batch: for every member of a code range that matches the
// union, club and self-employed choices, a chosen number of slips, one per
// due date, all with the same type, accounts and values. Opened by "Gerar
// Lote" of the member slip form. The window and the run are the shared batch
// window's; this form adds the member selection and the two extra items.
#include "billing/document_batch_form.h"
#include "billing/engine/document_batch.h"

class QComboBox;
class QToolButton;

class TFBOL_ASS_L : public DocumentBatchForm {
    Q_OBJECT
public:
    explicit TFBOL_ASS_L(QWidget *parent = nullptr);

    LookupPair *PLC_1 = nullptr;
    LookupPair *PLC_2 = nullptr;
    QLineEdit *EditID_ASS_I = nullptr;
    QLineEdit *EditID_ASS_F = nullptr;
    QToolButton *SB_ASS_I = nullptr;
    QToolButton *SB_ASS_F = nullptr;
    QComboBox *EditASS_SIN = nullptr;
    QComboBox *EditASS_CLU = nullptr;
    QComboBox *EditASS_AUT = nullptr;
    TFloatEdit *EditVLR_1 = nullptr;
    TFloatEdit *EditVLR_2 = nullptr;
    TFloatEdit *EditSALDO = nullptr;

public slots:
    void EditVLRExit();
    void EditID_ASS_IExit();
    void EditID_ASS_FExit();
    void SB_ASS_IClick();
    void SB_ASS_FClick();

protected:
    QWidget *PayerSelection() override;
    int AddAmountFields(QGridLayout *grid, int row) override;
    void ShowDefaults() override;
    bool CheckPayerRange() override;
    int CountPayers() override;
    QStringList SelectedPayers() override;
    QString NoPayerMessage() const override;
    QWidget *PayerFocus() const override;
    void FillDocument(BillingDocument &doc) const override;
    Amount InstructionBase() const override;
    void FieldLeft(QObject *watched) override;

private:
    MemberSelection Selection() const;
    void memberExit(QLineEdit *edit, const QString &whenNone);

    PayerRange m_range;
};
