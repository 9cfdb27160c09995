#pragma once
// The collections closing's pages: the totals per account (`RPLC`) and per
// billing type (`RDOC`), each with the sums of its amount columns at the end.
#include "common/report/report_document.h"
#include "common/report/row_source.h"

#include <QDate>
#include <QImage>

class TFFECHPLC_I {
public:
    static constexpr const char *Name = "FFECHPLC_I";
    static QString Caption() { return QStringLiteral("Relatório de Fechamento"); }

    // `rows`: PLC, PLCNOM, TOT.
    static ReportDocument RPLC(RowSource &rows, const QDate &start, const QDate &end, const QImage &logo);
    // `rows`: COB, DES, VLR_R, VLR_B, VLR_A, VLR_D, VLR_T, VLR_L, SLD_T.
    static ReportDocument RDOC(RowSource &rows, const QDate &start, const QDate &end, const QImage &logo);
};
