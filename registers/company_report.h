#pragma once
// The company report form: the layouts the company reports print from the
// rows of FDados->QAUX. `MOD_01` also serves the company form's list print.
// The accounting-firm reports use the same pieces (the record block, the
// labels), so they are offered here as well.
#include "app/report_config_form.h"
#include "common/report/band_report.h"
#include "common/report/field_format.h"
#include "common/report/list_report.h"
#include "common/report/report_document.h"
#include "common/report/row_source.h"

#include <QList>
#include <QString>

// Display masks of the report fields.
inline const QString kReportPhoneMask = QStringLiteral("!(99)9999-9999;0;_");
inline const QString kReportPostalCodeMask = QStringLiteral("!99999-999;0;_");
QString ReportPhoneText(const QVariant &value);
QString ReportPostalCodeText(const QVariant &value);

// One caption and its value in a record block.
struct BlockItem {
    QString caption;      // "Cadastro:"
    QString field;        // "DAT_C"
    double width = 0;     // mm for caption and value together; 0: what is left of the line
    FieldFormat format = {};
    bool grows = false;   // a long text (notes) continues on further lines
};

// One line of a record block: captions beside their values, or above them.
struct BlockLine {
    bool captionsAbove = false;
    QList<BlockItem> items;
};

// A decorated layout of one block per row: page header with logo, title,
// "Página" and subtitle; the blocks; the count of rows; footer with
// `RODAPE` and the print date and time.
ReportDocument RecordBlocks(const PageSetup &page, const ReportDecoration &decoration,
                            const QList<BlockLine> &lines, RowSource &rows);

// The address labels: three columns of 64.6 x 25.7 mm, 4 mm apart, ten a
// column, on A4 with margins 12.5 mm top, 9 mm bottom and 4 mm at the sides;
// each with the name in bold 7 pt, `ENDER`, `BAI` and `CIDEST`, "CEP" and the postal code.
PageSetup AddressLabelPage();
LabelGrid AddressLabelGrid();
ReportDocument AddressLabels(RowSource &rows, const QString &caption);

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
