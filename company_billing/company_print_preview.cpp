/*
 * Chooses the report class and layout for a print job, fills in what that layout needs from the
 * job and previews the result. PreviewCompanyPrint is the entry: guide jobs go to
 * PreviewGuidePrint, the others use the company slip report. Both share PreviewBillingList for the
 * received, open and full lists. Report fields are set before the layout method is called, and a
 * job runs at most one layout over its rows.
 */
#include "company_billing/company_print_preview.h"

#include "company_billing/company_slip_report.h"
#include "company_billing/grcsu_guide_report.h"
#include "common/db.h"

namespace {

// The lists (`MOD_02`) of either holder: the configuration's decoration and
// the totals of its statement.
void PreviewBillingList(TFBOL_ASS_I &report, const CompanyPrintJob &job, RowSource &rows)
{
    report.RODAPE = job.decoration.rodape;
    report.EditLOGO = job.decoration.logo;
    report.EditLOGOStretch = job.decoration.stretch;
    report.SettledField = job.settledColumn;
    // Comes before MOD_02, so a refused totals statement throws before the list is laid out.
    report.OpenTotals(job.totalsStatement, MainDb());
    TFBOL_ASS_I::Preview(report.MOD_02(rows));
}

void PreviewGuidePrint(const CompanyPrintJob &job, RowSource &rows)
{
    TFBOL_GRCSU_I report;
    report.SUB_TITULO = job.subtitle;
    switch (job.kind) {
    // Slip is accepted too, so a guide job left on the default kind of CompanyPrintJob still
    // prints guides.
    case CompanyPrintKind::Guide:
    case CompanyPrintKind::Slip:
        report.PreviewRBOL(rows);
        break;
    case CompanyPrintKind::Received:
    case CompanyPrintKind::Open:
    case CompanyPrintKind::All:
        PreviewBillingList(report, job, rows);
        break;
    // Carnets, labels and the company list have no guide layout; such a job ends without a
    // preview.
    default:
        break;
    }
}

} // namespace

void PreviewCompanyPrint(const CompanyPrintJob &job, RowSource &rows)
{
    if (job.guide) {
        PreviewGuidePrint(job, rows);
        return;
    }
    TFBOL_EMP_I report;
    report.SUB_TITULO = job.subtitle;
    switch (job.kind) {
    case CompanyPrintKind::Slip:
        report.PreviewRBOL(rows);
        break;
    case CompanyPrintKind::Carnet:
        TFBOL_ASS_I::Preview(report.RBOL_CARNE(rows));
        break;
    case CompanyPrintKind::Label:
        report.EditLOGO_ETQ = job.decoration.logo;
        report.EditLOGO_ETQStretch = job.decoration.stretch;
        report.SenderLines = ReadSenderLines(MainDb());
        TFBOL_ASS_I::Preview(report.RBOL_ETQ(rows));
        break;
    case CompanyPrintKind::Labels30:
        TFBOL_ASS_I::Preview(report.MOD_05(rows));
        break;
    case CompanyPrintKind::CompanyList:
        // The company list takes its subtitle, footer and logo from its own _04 fields, not from
        // those PreviewBillingList sets.
        report.SUBTIT_04 = job.subtitle;
        report.RODAPE_04 = job.decoration.rodape;
        report.EditLOGO_04 = job.decoration.logo;
        report.EditLOGO_04Stretch = job.decoration.stretch;
        TFBOL_ASS_I::Preview(report.MOD_04(rows));
        break;
    case CompanyPrintKind::Received:
    case CompanyPrintKind::Open:
    case CompanyPrintKind::All:
        PreviewBillingList(report, job, rows);
        break;
    case CompanyPrintKind::Guide: // the guide form's only
        break;
    }
}
