#pragma once
// The daily closing's page (`REMPASS`): every settlement of the period, one
// line each, then the debit, credit and total of the closing.
#include "common/report/report_document.h"
#include "common/report/row_source.h"
#include "finance_reports/engine/daily_closing.h"

#include <QDate>
#include <QImage>

class TFFECHDIA_I {
public:
    static constexpr const char *Name = "FFECHDIA_I";
    static QString Caption() { return QStringLiteral("Relatório de Fechamento"); }

    // `rows`: DAT_B, TIP, NOM, PLCDES, PORDES, CCXDES, VLR_B.
    static ReportDocument REMPASS(RowSource &rows, const QDate &start, const QDate &end, const ClosingTotals &totals,
                                  const QImage &logo);
};
