#pragma once
// The printed layouts of a company billing configuration run: slips,
// carnets, labels and the GRCSU guide, the three lists and the list of
// companies. The configuration form builds the statements and the rows; this
// is the one place that hands them to a layout.
#include "app/report_config_form.h"
#include "company_billing/engine/company_print_statements.h"
#include "common/report/row_source.h"

struct CompanyPrintJob {
    bool guide = false;
    CompanyPrintKind kind = CompanyPrintKind::Slip;
    QString subtitle;        // SUB_TITULO (and SUBTIT_04 of the company list)
    QString totalsStatement; // the lists' totals
    QString settledColumn = QStringLiteral("VLR_BX"); // the lists' 'Valor Baixa'
    ReportDecoration decoration; // logo, stretch and footer of the parameters row
};

// Lays out the kind's layout from `rows` (on their first row) and previews it.
// Throws DbError on a refused totals statement.
void PreviewCompanyPrint(const CompanyPrintJob &job, RowSource &rows);
