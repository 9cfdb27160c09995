#pragma once
// The member slips: issued, corrected, found and deleted one by one, and
// generated for a range of members through the batch. A billing-document
// form over the kind "A" with the member as payer.
#include "billing/billing_document_form.h"

class TFBOL_ASS_P : public BillingDocumentForm {
    Q_OBJECT
public:
    explicit TFBOL_ASS_P(QWidget *parent = nullptr);

    static RegisterDescription Describe();
    static BillingDocumentKind MemberKind();

public slots:
    void B_GLOTEClick() override;

protected:
    bool ConfirmSecondDocumentOfMonth() override;
    void PrintList() override;
    void PrintReportReceipt(const QString &documentKey, const QString &settlementKey) override;
};
