#pragma once
// How the company slips and the GRCSU guides use the settlement page of the
// billing-document forms: the page, its states, the arithmetic, the locks
// and the units of work are the ones every billing document has; what
// differs between the two twins (log texts, when the undo's row is written,
// the receipt line) is the data set here.
#include "billing/billing_document_form.h"

struct CompanyBillingTwin;

// The settlement page's texts and switches of `twin` put into `kind`.
void SetCompanySettlementTexts(BillingDocumentKind &kind, const CompanyBillingTwin &twin);

// HOOK (receipts): after a settlement with "Gerar Recibo" ticked and
// PAR.TIP_REC other than 1, the page calls
// BillingDocumentForm::PrintReportReceipt, which TFBOL_EMP_P does not
// override yet. The company receipts (MOD_03 of TFBOL_EMP_I and
// TFBOL_GRCSU_I) come with the printed company slips; overriding
// PrintReportReceipt there makes that path print. The 40-column text
// receipt already works.
