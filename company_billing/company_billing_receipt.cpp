// The receipt command of the company slip and guide forms: the pop-up item
// "Imprimir Recebimento" and the A4 receipt the settlement may offer.
#include "app/access_control.h"
#include "common/app_state.h"
#include "common/sql.h"
#include "common/widgets/float_edit.h"
#include "common/widgets/lookup_pair.h"
#include "company_billing/company_billing_form.h"
#include "company_billing/company_receipts.h"
#include "ledger/settlement_entry.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QSqlQuery>

// A permitted request is logged before the document and settlement are checked, so it leaves its
// row even when nothing is printed.
void TFBOL_EMP_P::PrintReceipt(const QString &key, const QString &settlementKey)
{
    Guarded([&] {
        const RegisterDescription &d = Description();
        // The permission check and the log row use the same key, which falls back to the form key
        // when the description has none.
        const QString logKey = d.logKey.isEmpty() ? d.formKey : d.logKey;
        if (!CheckFormPermission(d.formKey, QStringLiteral("IMP"), logKey, {}, LogOperation::Print,
                                 Kind().receiptRefusedText))
            return;
        WriteAccessLog(AppState().CurrentUserId, logKey, {}, LogOperation::Print, Kind().receiptPrintText);
        if (key.isEmpty() || !ReceiptSettlementGiven(key, settlementKey))
            return;
        // Read at every print: the parameters may change while the form is open.
        QSqlQuery par = RunSql(QStringLiteral("Select TIP_REC From PAR Where (PAR.COD = ")
                               + SqlQuote(QStringLiteral("000")) + QStringLiteral(")"));
        // Only a trimmed "1" selects the text receipt; a missing "000" row or another value leads
        // to the A4 one.
        if (par.next() && FieldText(par, QStringLiteral("TIP_REC")).trimmed() == u"1")
            WriteTextReceipt(key, settlementKey);
        else
            PrintReportReceipt(key, settlementKey);
        AppState().Tela = d.formName;
    });
}

void TFBOL_EMP_P::PrintReportReceipt(const QString &documentKey, const QString &settlementKey)
{
    // The logo and its stretch flag are taken from the form's list report, so both carry the same
    // image.
    const ListReport described = DescribedListReport();
    std::optional<ReportDocument> receipt;
    // The lambda fills the optional, and the dereference in the last step relies on a true result
    // meaning that it ran to its end.
    if (!ReadReceiptFigures([&] {
            receipt = CompanyReportReceipt(m_twin, documentKey, CompanyReceiptLabels(documentKey, settlementKey),
                                           described.EditLOGO, described.EditLOGOStretch);
        }))
        return;
    PreviewCompanyReportReceipt(m_twin, *receipt);
}
