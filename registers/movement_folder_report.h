#pragma once
// The movement-folder report form: the layouts the folder reports print from
// the rows of FDados->QAUX. `MOD_01` also serves the folder form's list print.
// The record block and the labels are those of the company reports, so
// folders and companies print alike.
#include "registers/register_report_layouts.h"

#include <QList>
#include <QString>

class TFPMV_I {
public:
    static inline const QString Caption = QStringLiteral("Relatório de Pasta de Movimentação");

    // "Sintético": one line per folder, phones as stored.
    static QList<ListColumn> SummaryColumns();
    static ListReport MOD_01(const ReportDecoration &decoration);
    // "Analítico": the whole record of each folder.
    static QList<BlockLine> RecordLines();
    static ReportDocument MOD_02(RowSource &rows, const ReportDecoration &decoration);
    // "Etiquetas": address labels, thirty to an A4 page.
    static ReportDocument MOD_03(RowSource &rows);
};
