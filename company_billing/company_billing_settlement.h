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
