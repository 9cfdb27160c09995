#pragma once
// The frame every printed report shares: the decorated page (logo, title,
// "Página", subtitle; footer with `RODAPE` and the print date and time; the
// count of rows), the record block of the "Analítico" layouts, the decorated
// one-line-per-row list and the spreadsheet's plain columns.
#include "common/report/band_report.h"
#include "common/report/field_format.h"
#include "common/report/list_report.h"
#include "common/report/report_document.h"
#include "common/report/row_source.h"
#include "common/report/spreadsheet_export.h"

#include <QImage>
#include <QList>
#include <QString>

#include <functional>

// What a layout's page header and footer show.
struct ReportDecoration {
    QString caption; // the preview window's caption
    QString title; // `TITULO`
    QString subtitle; // `SUBTITULO`
    QString rodape; // `RODAPE`: the parameters row's footer
    QImage logo; // `EditLOGO`: the picture of ("PAR", "000"); null when none
    bool stretch = false; // the parameters row's STRETCH is "Sim"
};

// --- the decorated page -----------------------------------------------------

// Logo (filling its frame when `stretchLogo`), title, subtitle when there is
// one, "Página" and the page number, a rule under it all.
Band DecoratedPageHeader(double width, const ReportDecoration &decoration, bool stretchLogo);
// A rule, `rodape` when there is one, and the print date and time at the right.
Band StampedPageFooter(double width, const QString &rodape);
// A rule and `caption` followed by `count`.
Band CountSummary(double width, int count, const QString &caption);

// The one-line-per-row list of a register (`MOD_01`) decorated as the report
// form asks; `caption` stands when the decoration names none.
ListReport DecoratedList(const ReportDecoration &decoration, const QString &caption, const QList<ListColumn> &columns);

// --- the record block -------------------------------------------------------

// One caption and its value in a record block.
struct BlockItem {
    QString caption; // "Cadastro:"
    QString field; // "DAT_C"
    double width = 0; // mm for caption and value together; 0: what is left of the line
    FieldFormat format = {};
    bool grows = false; // a long text (notes) continues on further lines
    // Characters the field holds: the item widens to show them all where the
    // line has room (0: the width stands); a longer text is shortened.
    int size = 0;
};

// One line of a record block: captions beside their values, or above them.
struct BlockLine {
    bool captionsAbove = false;
    QList<BlockItem> items;
    // mm from this line's top to the next one's; 0: 8 with the captions
    // above (the value 3.5 under its caption), 4.5 beside. A shorter line
    // above its captions brings the value up to 4 mm from the next line.
    double height = 0;
};

// A decorated layout of one block per row: page header with logo, title,
// "Página" and subtitle; the blocks; the count of rows; footer with
// `RODAPE` and the print date and time.
// `afterBlock`, when given, adds the bands that follow a row's block (the
// row's own sub-list); the count stays the count of rows.
ReportDocument RecordBlocks(const PageSetup &page, const ReportDecoration &decoration, const QList<BlockLine> &lines,
                            RowSource &rows,
                            const std::function<void(BandReport &, const RowSource &)> &afterBlock = {});
// The "Analítico" layout of a register: RecordBlocks on A4 with margins of
// 13 mm at the sides and 10 mm at top and bottom; `caption` stands when the
// decoration names none.
ReportDocument AnalyticRecords(RowSource &rows, const ReportDecoration &decoration, const QString &caption,
                               const QList<BlockLine> &lines);

// --- the spreadsheet ------------------------------------------------------

// A column written as text, so codes and phones keep their zeros.
SheetColumn SheetText(const char *title, const char *field);
// A telephone column: the stored digits as the phone fields show them.
SheetColumn SheetPhone(const char *title, const char *field);
// An amount column: a number cell with two decimals.
SheetColumn SheetAmount(const QString &title, const char *field);
// A date column: a date cell, whether the row holds a date or the dd/mm/yyyy
// text a computed report wrote; a label or a blank in it stays text.
SheetColumn SheetDate(const char *title, const char *field);
