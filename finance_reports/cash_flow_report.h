#pragma once
// The cash flow's print layouts over the user's scratch rows (TMP_FIN), one
// printed line per row in COD order:
//   MOD_01: analytic, A4 landscape (folder, exception flag, history, day,
//           document, credits, debits, balance);
//   MOD_02: synthetic, A4 portrait (group name, day, credits, debits, balance).
// Rows that are not details (the blank rows, the day headings, the total) are
// emphasised: the history (MOD_01) or name (MOD_02) widens over the empty
// columns beside it and the texts turn bold; a later detail row restores the
// design width and regular type.
#include "app/report_config_form.h"

#include "common/report/report_document.h"
#include "common/report/row_source.h"

class QWidget;

class TFFIN_I7 {
public:
    explicit TFFIN_I7(const ReportDecoration &decoration);

    QString HIS_DET = QStringLiteral("Vencimento"); // the day column's title ("Baixa" when settled)
    QString SINTETICO = QStringLiteral("Obra");     // MOD_02's name column title

    ReportDocument MOD_01(RowSource &rows) const;
    ReportDocument MOD_02(RowSource &rows) const;

    // Screen units of the layouts (96 per inch) in millimetres.
    static double Mm(double px) { return px * 25.4 / 96.0; }

private:
    ReportDecoration m_decoration;
};
