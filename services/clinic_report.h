#pragma once
// The clinic report form: the list, the record blocks and the address labels
// of the partner clinics, printed from the rows of FDados->QAUX. `MOD_01`
// also serves the clinic form's list print.
#include "registers/register_report_layouts.h"

class TFCLI_I {
public:
    static inline const QString Caption = QStringLiteral("Relatório de Clinicas");

    // "Sintético": one line per clinic.
    static QList<ListColumn> SummaryColumns();
    static ListReport MOD_01(const ReportDecoration &decoration);
    // "Analítico": a block of six lines per clinic.
    static QList<BlockLine> RecordLines();
    static ReportDocument MOD_02(RowSource &rows, const ReportDecoration &decoration);
    // "Etiquetas".
    static AddressLabelPlaces LabelPlaces();
    static ReportDocument MOD_03(RowSource &rows);
};
