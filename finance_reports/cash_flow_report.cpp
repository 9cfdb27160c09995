/*
 * Lays the cash flow rows out on paper. MOD_01 and MOD_02 each choose a page and a table of column
 * positions, then call frame for the repeated header, column titles and footer, and rowsOf for one
 * band per row, and finish the document. Positions are written in screen units and converted to
 * millimetres on the way into a band. The rows are consumed in a single forward pass, so the
 * source must stand before its first row when a layout is called.
 */
#include "cash_flow_report.h"

#include "common/clock.h"
#include "common/report/band_report.h"
#include "common/report/report_band.h"
#include "common/text_utils.h"

namespace {

// One column of a printed row: the query field it shows and its place in screen units. The
// position of a Cell in its list matters too, since rowsOf refers to cells by index.
struct Cell {
    const char *field;
    double left;
    double width;
    Qt::Alignment alignment;
    // A date, a receipt number or an amount: never shortened.
    bool whole = false;
};

// Converts a rectangle from screen units to millimetres, 96 units being 25.4 mm. The logo's width
// of 90 units becomes about 23.8 mm.
QRectF box(double left, double top, double width, double height)
{
    return QRectF(TFFIN_I7::Mm(left), TFFIN_I7::Mm(top), TFFIN_I7::Mm(width), TFFIN_I7::Mm(height));
}

// The page header, column titles and footer shared by both layouts; `width`
// and `pageLeft` in screen units.
void frame(BandReport &report, const ReportDecoration &d, double width, double pageLeft,
           const QList<std::tuple<QString, double, double, Qt::Alignment>> &titles)
{
    const TextStyle bold8 = TextStyle::Make(8, true);
    const TextStyle centred8 = TextStyle::Make(8, true, Qt::AlignHCenter | Qt::AlignTop);

    Band header(TFFIN_I7::Mm(55));
    header.line(QPointF(0, 0), QPointF(TFFIN_I7::Mm(width), 0), 0.3);
    header.image(box(1, 2, 90, 51), d.logo, d.stretch);
    const TextStyle title = TextStyle::Make(16, true);
    // Band::TextWidth is used as millimetres here, unlike the positions around it, so this
    // rectangle is put together by hand: passing the width through box would scale it a second
    // time. The extra 1 mm gives the text some slack.
    header.text(QRectF(TFFIN_I7::Mm(120), TFFIN_I7::Mm(4), Band::TextWidth(d.title, title) + 1, TFFIN_I7::Mm(28)),
                d.title, title);
    const TextStyle subtitle = TextStyle::Make(10, true);
    header.text(QRectF(TFFIN_I7::Mm(120), TFFIN_I7::Mm(35), Band::TextWidth(d.subtitle, subtitle) + 1,
                       TFFIN_I7::Mm(17)),
                d.subtitle, subtitle);
    header.text(box(pageLeft, 2, 43, 14), QStringLiteral("Página"), centred8);
    header.pageNumber(box(pageLeft, 16, 43, 14), QStringLiteral("%1"), centred8);
    header.line(QPointF(0, TFFIN_I7::Mm(54)), QPointF(TFFIN_I7::Mm(width), TFFIN_I7::Mm(54)), 0.3);
    report.setPageHeader(header);

    Band columns(TFFIN_I7::Mm(17));
    for (const auto &[text, left, w, alignment] : titles) {
        TextStyle s = bold8;
        s.alignment = alignment | Qt::AlignTop;
        columns.text(box(left, 2, w, 14), text, s);
    }
    columns.line(QPointF(0, TFFIN_I7::Mm(16)), QPointF(TFFIN_I7::Mm(width), TFFIN_I7::Mm(16)), 0.2);
    report.setColumnHeader(columns);

    // The clock is read once, so that the date and the time in the footer belong to the same
    // moment even around midnight.
    const QDateTime now = Clock::Now();
    Band footer(TFFIN_I7::Mm(17));
    footer.line(QPointF(0, 0.3), QPointF(TFFIN_I7::Mm(width), 0.3), 0.2);
    footer.text(QRectF(0, TFFIN_I7::Mm(3), Band::TextWidth(d.rodape, bold8) + 1, TFFIN_I7::Mm(14)), d.rodape, bold8);
    TextStyle stamp = bold8;
    stamp.alignment = Qt::AlignRight | Qt::AlignTop;
    // The box is placed back from the right edge: at a width of 1047 it runs from 797 to 1047, and
    // the right-aligned stamp ends at the edge of the rules.
    footer.text(box(width - 250, 3, 250, 14),
                DateToText(now.date()) + QLatin1Char(' ') + now.time().toString(QStringLiteral("hh:mm:ss")), stamp);
    report.setPageFooter(footer);
}

// One printed line per row. The `wide` field (the first of `cells`) widens
// to `wideWidth` and the emphasised fields turn bold on every row whose
// `marker` is blank; the change lasts until a row with a marker comes.
void rowsOf(BandReport &report, RowSource &rows, const QList<Cell> &cells, int wideCell, double wideWidth,
            const QList<int> &emphasised, const char *marker)
{
    // Width and weight live outside the loop and carry over from row to row. They start at the
    // design values, so a first row with a filled marker prints as a normal detail.
    double wideNow = cells[wideCell].width;
    bool boldNow = false;
    while (rows.next()) {
        // The marker is trimmed, so a Null, an empty text and one of spaces alike make the row an
        // emphasised one.
        if (rows.value(QString::fromLatin1(marker)).toString().trimmed().isEmpty()) {
            wideNow = wideWidth;
            boldNow = true;
        } else if (wideNow == wideWidth) {
            wideNow = cells[wideCell].width;
            boldNow = false;
        }
        Band line(TFFIN_I7::Mm(16));
        for (qsizetype i = 0; i < cells.size(); ++i) {
            const Cell &c = cells[i];
            // Bold needs both an emphasised row and a cell whose index is listed; the other cells
            // stay regular even on a heading or total row.
            TextStyle s = TextStyle::Make(8, boldNow && emphasised.contains(int(i)), c.alignment | Qt::AlignTop);
            s.whole = c.whole;
            const QString text = rows.value(QString::fromLatin1(c.field)).toString();
            // wideCell is an index into cells, 2 in MOD_01 and 0 in MOD_02. That cell alone takes
            // the changing width; the others keep their design boxes.
            if (i == wideCell)
                line.growingText(box(c.left, 1, wideNow, 14), text, s);
            else
                line.text(box(c.left, 1, c.width, 14), text, s);
        }
        report.detail(line);
    }
}

} // namespace

TFFIN_I7::TFFIN_I7(const ReportDecoration &decoration)
    : m_decoration(decoration)
{
}

ReportDocument TFFIN_I7::MOD_01(RowSource &rows) const
{
    PageSetup page;
    page.orientation = QPageLayout::Landscape;
    BandReport report(page, m_decoration.caption);
    const Qt::Alignment left = Qt::AlignLeft, centre = Qt::AlignHCenter, right = Qt::AlignRight;
    // The titles repeat the left edges and widths of the cells below, so a column has to be moved
    // in both lists. The total width of 1047 units is about 277 mm, within the 297 mm of a
    // landscape A4 sheet.
    frame(report, m_decoration, 1047, 1005,
          {{QStringLiteral("Obra"), 0, 150, left},
           {QStringLiteral("Exc"), 155, 20, centre},
           {QStringLiteral("Histórico"), 180, 327, left},
           {HIS_DET, 511, 75, centre},
           {QStringLiteral("Recibo / NF"), 591, 150, left},
           {QStringLiteral("Créditos"), 745, 90, centre},
           {QStringLiteral("Débitos"), 840, 90, centre},
           {QStringLiteral("Saldo"), 935, 110, centre}});
    // On a row with a blank HIS_DET the history grows from 327 to 550 units and ends at 730, short
    // of the credits at 745. The list {2, 5, 6, 7} stands for HIS, VLR, VLR_B and SLD; inserting a
    // cell before them means renumbering it and the wide cell's index.
    rowsOf(report, rows,
           {{"HIS_DET", 0, 150, left},
            {"TIP", 155, 20, centre},
            {"HIS", 180, 327, left},
            {"DAT_V", 511, 75, centre, true},
            // The receipt or invoice number, 20 characters whole: the
            // history beside it gives way.
            {"DAT_B", 591, 150, left, true},
            {"VLR", 745, 90, right, true},
            {"VLR_B", 840, 90, right, true},
            {"SLD", 935, 110, right, true}},
           2, 550, {2, 5, 6, 7}, "HIS_DET");
    return report.finish();
}

ReportDocument TFFIN_I7::MOD_02(RowSource &rows) const
{
    BandReport report(PageSetup(), m_decoration.caption);
    const Qt::Alignment left = Qt::AlignLeft, centre = Qt::AlignHCenter, right = Qt::AlignRight;
    frame(report, m_decoration, 718, 675,
          {{SINTETICO, 0, 300, left},
           {HIS_DET, 305, 80, centre},
           {QStringLiteral("Créditos"), 390, 100, centre},
           {QStringLiteral("Débitos"), 495, 100, centre},
           {QStringLiteral("Saldo"), 600, 115, centre}});
    // Here a blank day marks the emphasised row. The name then widens from 300 to 385 units, right
    // across the empty day column and up to the left edge of the credits. Indexes 0, 2, 3 and 4
    // turn bold, which leaves out the day.
    rowsOf(report, rows,
           {{"HIS_DET", 0, 300, left},
            {"DAT_V", 305, 80, centre, true},
            {"VLR", 385, 100, right, true},
            {"VLR_B", 495, 100, right, true},
            {"SLD", 600, 115, right, true}},
           0, 385, {0, 2, 3, 4}, "DAT_V");
    return report.finish();
}
