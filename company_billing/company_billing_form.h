#pragma once
// The company slips (kind "E") and the GRCSU guides (kind "G"): one
// billing-document form whose twin differences are data. The company slip
// adds the grid of the company's union members the slip collects for.
#include "billing/billing_document_form.h"

class QTableWidget;

// What one twin is: names, texts and the pieces only one of them has.
struct CompanyBillingTwin {
    QString formName;        // "FBOL_EMP_P"
    QString formKey;         // "FBOL_EMP"
    QString caption;
    QString kind;            // "E", "G"
    QString reportFormName;  // "FBOL_EMP_I"
    QString reportCaption;
    QString reportTitle;
    QString referenceCaption; // EditREF's label
    QString referenceMask;    // empty: read-only reference
    QString ourNumberMask;    // EditNN's design mask
    int ourNumberLength = 20;
    bool memberGrid = false;
    bool category = false;
    QString deleteQuestion;

    static CompanyBillingTwin CompanySlips();
    static CompanyBillingTwin GrcsuGuides();
};

class TFBOL_EMP_P : public BillingDocumentForm {
    Q_OBJECT
public:
    explicit TFBOL_EMP_P(const CompanyBillingTwin &twin, QWidget *parent = nullptr);

    static RegisterDescription Describe(const CompanyBillingTwin &twin);
    static BillingDocumentKind CompanyKind(const CompanyBillingTwin &twin);
    const CompanyBillingTwin &Twin() const { return m_twin; }

    QComboBox *EditCATEGORIA = nullptr; // guides only
    QTableWidget *G_LISTA_EMPASS = nullptr; // company slips only
    QPushButton *SB_EMPASS = nullptr;
    QPushButton *SB_STudo = nullptr;
    QPushButton *B_RSelecao = nullptr;
    QPushButton *SB_TOTAL_EMPASS = nullptr;

    // The members the grid marks: code and value as shown.
    QList<QPair<QString, Amount>> MarkedMembers() const;

public slots:
    void AtivarButoes() override;
    void MontarLista_EMPASS();
    void LimparLista_EMPASS();
    void SB_EMPASSClick();
    void SB_STudoClick();
    void B_RSelecaoClick();
    void SB_TOTAL_EMPASSClick();
    // The value cell of `row` was selected or its editor opened.
    void ToggleMemberMark(int row);
    // "Imprimir Recebimento": the A4 or the text receipt by `PAR.TIP_REC`.
    void ReciboemAberto1Click() override;

protected:
    void PrintList() override;
    void PayerSettled() override;
    void ShowDocumentExtras(const std::optional<BillingDocument> &doc) override;
    Amount ScreenBalance(const BillingDocument &doc) const override;
    void PrintReportReceipt(const QString &documentKey) override;

private:
    void buildMemberGrid();
    void setAllMarks(bool marked);

    CompanyBillingTwin m_twin;
};
