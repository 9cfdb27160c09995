#pragma once
// The accounting-firm report form: the company layouts reduced to the
// firm's columns, printed from the rows of FDados->QAUX.
#include "registers/register_report_layouts.h"

class TFCTB_I {
public:
    static inline const QString Caption = QStringLiteral("Relatório de Contabilidades");

    // "Sintético", also the firm form's list print.
    static QList<ListColumn> SummaryColumns();
    static ListReport MOD_01(const ReportDecoration &decoration);
    // "Analítico".
    static QList<BlockLine> RecordLines();
    static ReportDocument MOD_02(RowSource &rows, const ReportDecoration &decoration);
    // "Etiquetas": the company labels.
    static ReportDocument MOD_03(RowSource &rows);
};
