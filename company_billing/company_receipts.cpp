/*
 * Produces the A4 and the text receipt of a settled company document. For the A4 one,
 * CompanyReceiptLabels reads the texts, CompanyReportReceipt lays them out on the twin's report
 * class and PreviewCompanyReportReceipt shows the finished document. The text receipt reads
 * nothing here and is built from the values its caller passes. A twin of kind "G" gets the guide's
 * class and wording, any other kind the company slip's.
 */
#include "company_billing/company_receipts.h"

#include "common/app_state.h"
#include "common/report/report_preview.h"
#include "common/sql.h"
#include "company_billing/company_billing_form.h"
#include "company_billing/company_slip_report.h"
#include "company_billing/grcsu_guide_report.h"

#include <QSqlQuery>

namespace {

bool IsGuide(const CompanyBillingTwin &twin)
{
    return twin.kind == u"G";
}

} // namespace

ReceiptLabels CompanyReceiptLabels(const QString &documentKey, const QString &settlementKey, const QSqlDatabase &db)
{
    // Filled by DocumentReceiptLabels through the pointer and then used as the key of the EMP
    // query.
    QString company;
    ReceiptLabels l = DocumentReceiptLabels(documentKey, settlementKey, &company, db);
    l.companyLine = false;
    QSqlQuery q = RunSql(QStringLiteral("Select * From EMP Where (EMP.ID_EMP = ") + SqlQuote(company)
                             + QStringLiteral(")"),
                         db);
    // Without a company row, payer and payerDocument keep what DocumentReceiptLabels gave them; a
    // blank CNPJ leaves payerDocument alone in the same way.
    if (q.next()) {
        const QString cnpj = FieldText(q, QStringLiteral("CNPJ")).trimmed();
        l.payer = FieldText(q, QStringLiteral("NOM"));
        if (!cnpj.isEmpty())
            l.payerDocument = QStringLiteral("CNPJ Nº ") + FormatCnpj(cnpj);
    }
    return l;
}

ReportDocument CompanyReportReceipt(const CompanyBillingTwin &twin, const QString &documentKey,
                                    const ReceiptLabels &labels, const QImage &logo, bool stretchLogo)
{
    // The layout gets a single row with just the document key; the receipt's texts travel in the
    // labels.
    TableRowSource rows({QStringLiteral("ID_COB_CB")}, {{documentKey}});
    // The forwarding parameter lets one body fill either report class and binds to the temporary
    // made in the return statement, which lives until MOD_03 has returned.
    auto layOut = [&](auto &&holder) {
        holder.Receipt = labels;
        holder.Receipt.companyLine = false;
        holder.EditLOGO3 = logo;
        holder.EditLOGO3Stretch = stretchLogo;
        return holder.MOD_03(rows);
    };
    return IsGuide(twin) ? layOut(TFBOL_GRCSU_I(true)) : layOut(TFBOL_EMP_I(true));
}

void PreviewCompanyReportReceipt(const CompanyBillingTwin &twin, const ReportDocument &receipt)
{
    // Tela is shared by the whole application, so the caller's value is put back once the preview
    // closes.
    const QString previous = AppState().Tela;
    AppState().Tela = twin.reportFormName;
    ReportPreview::Exec(receipt);
    AppState().Tela = previous;
}

QString CompanyReceiptLabel(const CompanyBillingTwin &twin)
{
    return IsGuide(twin) ? QStringLiteral("    Recibo GRCSU Nº:  ") : QStringLiteral("    Recibo Empresa Nº:  ");
}

QByteArray CompanyTextReceiptBytes(const CompanyBillingTwin &twin, const CompanyTextReceiptValues &values,
                                   const ReceiptUnion &union_, const QDateTime &printedAt)
{
    TextReceipt receipt;
    receipt.union_ = union_;
    receipt.printedAt = printedAt;
    receipt.receiptLabel = CompanyReceiptLabel(twin);
    receipt.settlementKey = values.settlementKey;
    receipt.payerCode = values.companyCode;
    receipt.payerName = values.companyName;
    receipt.settlementDate = values.settlementDate;
    receipt.received = values.settled;
    return TextReceiptBytes(receipt);
}
