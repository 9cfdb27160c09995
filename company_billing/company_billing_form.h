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
    // Entry and deletion. Each twin logs other commands, with the original's
    // texts (typos included); an empty text writes no row.
    QString insertLogText;            // the save of a new document
    QString alterLogText;             // the save of an alteration
    QString alterationStartLogText;   // "&Alterar" going into the edit state
    QString authorisedAlterationLogText;
    QString deletionStartLogText;     // before the checks and question of both deletions
    QString authorisedDeletionLogText; // with the authorised deletion
    QString refusedEntryRecord;       // record of the refused "&Novo" and "&Alterar" rows; empty: the template's
    bool sitcsOnly = false;           // the layout accepted on save: SITCS only, or anything but it
    QString layoutRefusal;
    QString batchFormClass;           // "Gerar Lote" opens it by class name
    QString batchLogText;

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
    void FormShow() override;
    void B_CANCELARClick() override;
    void B_GLOTEClick() override;
    // Leaving the issue date of a guide with no exercise year gives its year.
    void EditDAT_EExit();
    void MontarLista_EMPASS();
    void LimparLista_EMPASS();
    void SB_EMPASSClick();
    void SB_STudoClick();
    void B_RSelecaoClick();
    void SB_TOTAL_EMPASSClick();
    // The value cell of `row` was selected or its editor opened.
    void ToggleMemberMark(int row);

protected:
    bool RunControlAvailable(QWidget *control) const override;
    // Entry (company_billing_entry.cpp).
    void NewRowDefaults() override;
    bool Validate() override;
    QString LayoutRefusal(const QString &layout) const override;
    void SaveChildRows(const QString &key, bool inserting) override;
    QString SeenDigest(const QString &key, bool lock) override;
    void Saved(const QString &key, bool inserting) override;
    QString RefusalRecordId(const QString &right) const override;
    void CompleteScreenDocument(BillingDocument &doc) const override;

    void PrintList() override;
    // The list report through `report`, the twin's holder.
    void PrintListThrough(TFBOL_ASS_I &report);
    void PayerSettled() override;
    void ShowDocumentExtras(const std::optional<BillingDocument> &doc) override;
    Amount ScreenBalance(const BillingDocument &doc) const override;
    // "Imprimir Recebimento": the A4 or the text receipt by `PAR.TIP_REC`.
    void PrintReceipt(const QString &documentKey, const QString &settlementKey) override;
    void PrintReportReceipt(const QString &documentKey, const QString &settlementKey) override;

private:
    void buildMemberGrid();
    void setAllMarks(bool marked);

    CompanyBillingTwin m_twin;
    // The last document inserted since the form was shown: "Cancela&r" shows it.
    QString m_newDocumentId;
};
