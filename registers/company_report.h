#pragma once
// The company report form: the layouts the company reports print from the
// rows of FDados->QAUX. `MOD_01` also serves the company form's list print.
#include "registers/register_report_layouts.h"

#include <QList>
#include <QString>

class TFEMP_I {
public:
    static inline const QString Caption = QStringLiteral("Relatório de Empresas");

    // "Sintético": one line per company.
    static QList<ListColumn> SummaryColumns();
    static ListReport MOD_01(const ReportDecoration &decoration);
    // "Analítico": the whole record of each company.
    static QList<BlockLine> RecordLines();
    static ReportDocument MOD_02(RowSource &rows, const ReportDecoration &decoration);
    // "Etiquetas".
    static ReportDocument MOD_03(RowSource &rows);
    // "Resumo": one compact line per company with its address; the subtitle
    // is "De: " + start + " até " + end.
    static ReportDocument REMP(RowSource &rows, const ReportDecoration &decoration);
};
