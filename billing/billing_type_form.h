#pragma once
// Billing types: one way of charging. The creditor folder and the holder that
// receives the money, and for bank slips the agreement with the bank (bank
// code with its check digit, agency, agreement code with its digit), the slip
// layout that decides how the our number and the bar code are built, the
// slip's fixed texts, the fine and interest rates and the bank's logo.
//
// The form is the maintenance-form template with its own edit page: choosing
// a layout proposes that layout's values (agreement-code mask, our-number
// sizes, currency, emission code, species, wallet, rates), the modality and
// the size settle the emission code, and leaving the bank or the agreement
// code computes their check digits. In picker mode the chosen type must suit
// the kind of billing that asked for it (BillingKind).
#include "app/maintenance_form.h"

#include <QPair>

// A type whose layout the kind of billing cannot use (a SITCS type for a
// bank slip): the picker refuses it with this text, and so do the batches.
inline const QString kPickBancaria =
    QStringLiteral("Tipo de Cobrança informada invalida para essa Cobrança Bancária! Favor verificar.");

class LookupPair;
class RecordImagePanel;
class QFrame;

class TFTIP_COB_P : public MaintenanceForm {
    Q_OBJECT
public:
    explicit TFTIP_COB_P(QWidget *parent = nullptr);

    static RegisterDescription Describe();

    LookupPair *PMV = nullptr;   // EditID_PMV / EditPMVNOM / SB_PMV: the creditor
    LookupPair *POR = nullptr;   // EditID_POR / EditPORNOM / SB_POR: "Conta Crédito"
    QFrame *P_FOTO = nullptr;
    QLabel *EditFOTO = nullptr;  // the bank's logo
    QCheckBox *EditSTRETCH = nullptr;
    QPushButton *BUSCAR_IMAGEM = nullptr;
    QPushButton *LIMPAR_IMAGEM = nullptr;

    // The our-number size of the row last loaded (0 until a row is loaded).
    int StoredSize() const { return m_storedSize; }

    // The row's columns after the key, in the table's order, as the
    // statements write them.
    QList<QPair<QString, QString>> RowValues() const;

    // Handlers of the edit page.
    void EditTIPOClick();        // layout chosen: its values are proposed
    void EditID_COB_MODClick();  // modality chosen: the emission code
    void EditTAM_NNClick();      // our-number size chosen: the emission code
    // Leaving the agreement code; false when the agency must be typed first.
    bool EditCODCEDExit();
    void EditBANExit();
    void BUSCAR_IMAGEMClick();
    void LIMPAR_IMAGEMClick();
    void EditSTRETCHClick();

protected:
    void LoadRow(const QString &key) override;
    void NewRowDefaults() override;
    bool Validate() override;
    QString InsertStatement(const QString &key) const override;
    QString UpdateStatement(const QString &key) const override;
    void SaveChildRows(const QString &key, bool inserting) override;
    QStringList DeletionStatements(const QString &key) const override;
    void UpdateListRow(const QString &key) override;
    bool PickAllowed(const QString &key) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int layoutIndex() const;
    void resetFields();
    void applyLayout();
    void setAgreementMask(int layout);
    void setEmissionMode();
    void setEmission(const QString &code);
    bool twoDigitEmissionCase() const;
    RecordImagePanel *photo() const;
    void focusPair(LookupPair *pair);

    int m_storedSize = 0;
    bool m_inCodcedExit = false;
};
