#include "company_billing/company_print_preview.h"

#include "billing/slip_report.h"
#include "common/db.h"

namespace {

// A company slip prints the company where the member slip prints the member,
// and its one charge line: the account and the value.
SlipPageFields CompanySlipFields()
{
    SlipPageFields f;
    f.payer.name = QStringLiteral("EMPNOM");
    f.payer.postalCode = QStringLiteral("EMPCEP");
    f.message.charges = {{QStringLiteral("PLCNOM"), QStringLiteral("VLR"), false}};
    return f;
}

} // namespace

// The slip, carnet and label pages are the member billing's, which print
// from the columns they are told. The guide page, the two company lists and
// the company list have no layout of their own in the program yet: until
// they do, those kinds are refused by the form (CompanyLayoutAvailable) and
// their lists go to the spreadsheet.
bool CompanyLayoutAvailable(const CompanyPrintJob &job)
{
    switch (job.kind) {
    case CompanyPrintKind::Slip:
    case CompanyPrintKind::Carnet:
    case CompanyPrintKind::Label:
    case CompanyPrintKind::Labels30:
        return true;
    default:
        return false;
    }
}

void PreviewCompanyPrint(const CompanyPrintJob &job, RowSource &rows)
{
    TFBOL_ASS_I report;
    report.SUB_TITULO = job.subtitle;
    const SlipPageFields fields = CompanySlipFields();
    switch (job.kind) {
    case CompanyPrintKind::Slip:
        TFBOL_ASS_I::Preview(report.RBOL(rows, fields));
        break;
    case CompanyPrintKind::Carnet:
        TFBOL_ASS_I::Preview(report.RBOL_CARNE(rows, fields));
        break;
    case CompanyPrintKind::Label:
        report.EditLOGO_ETQ = job.decoration.logo;
        report.EditLOGO_ETQStretch = job.decoration.stretch;
        report.SenderLines = ReadSenderLines(MainDb());
        TFBOL_ASS_I::Preview(report.RBOL_ETQ(rows, fields.payer));
        break;
    case CompanyPrintKind::Labels30:
        TFBOL_ASS_I::Preview(report.MOD_05(rows, fields.payer));
        break;
    default:
        break;
    }
}
