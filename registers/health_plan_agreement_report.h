#pragma once
// The health-plan agreement reports: the list of agreements, and the same
// list with each agreement's price table under it.
#include "app/report_config_form.h"
#include "common/report/list_report.h"
#include "common/report/report_document.h"
#include "common/report/row_source.h"

#include <QList>
#include <QString>

class TFCNV_I {
public:
    // One line per agreement.
    static QList<ListColumn> Columns();
    static ListReport MOD_01(const ReportDecoration &decoration);
};

class TFCNV_TBL_I {
public:
    // The statement of an agreement's price-table lines, in the order they print.
    static QString ItemsStatement(const QString &agreement);
    // Each agreement of `agreements` (the list's rows) with a line above it
    // and, when it has any, its price-table lines under a heading of their
    // own. The items are read per agreement on FDados->QAUX1; the count at
    // the end is of price-table lines.
    static ReportDocument MOD_01(RowSource &agreements, const ReportDecoration &decoration);
};
