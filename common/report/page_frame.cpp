/*
 * Lays out one-block-per-row reports and describes spreadsheet columns. RecordBlocks takes the
 * printable width in mm from the page, builds the header and footer bands once, then reads the row
 * source to its end, turning each row into a band with recordBlock. That function fits each line's
 * item widths first and then places captions and values, measuring with the same two text styles
 * it draws with, so the heights it reserves match what is printed. The header is borrowed from a
 * ListReport that DecoratedList fills, so both kinds of report show the same decoration.
 */
#include "common/report/page_frame.h"

#include "common/clock.h"
#include "common/text_utils.h"

namespace {

const TextStyle &captionStyle()
{
    static const TextStyle s = TextStyle::Make(7, true);
    return s;
}

const TextStyle &valueStyle()
{
    static const TextStyle s = TextStyle::Make(8);
    return s;
}

// The clock is read once, when the footer band is built, so the time is that of building the
// report, not of printing a page.
QString stamp()
{
    const QDateTime now = Clock::Now();
    return DateToText(now.date()) + QLatin1Char(' ') + now.time().toString(QStringLiteral("hh:mm:ss"));
}

QString valueText(const BlockItem &item, const RowSource &rows)
{
    return item.format.apply(rows.value(item.field));
}

// Widths of a line's items: fixed ones as given (widened for their captions
// and their fields' sizes where the line has room, numbers first and at the
// descriptions' expense), the others share the rest.
QList<double> itemWidths(const QList<BlockItem> &items, double width, bool captionsAbove)
{
    QList<double> widths;
    QList<double> needs;
    QList<bool> whole;
    for (const BlockItem &i : items) {
        widths.append(i.width);
        // The value box is 1 mm short of the item, and beside its caption it
        // starts after the caption and 1 mm.
        const double caption = Band::TextWidth(i.caption, captionStyle()) + 1;
        const QString full = i.format.fullText(i.size);
        const double value = full.isEmpty() ? 0 : Band::TextWidth(full, valueStyle()) + 1;
        // Stacked, the wider of the two decides; side by side they add up. A 12 mm caption and a
        // 20 mm value need 21 mm above each other and 34 mm beside.
        needs.append(captionsAbove ? std::max(value, caption) : value + caption);
        whole.append(i.format.whole);
    }
    return FittedWidths(widths, needs, width, whole);
}

// `whole` decides what Band::text does with a value too wide for its box: broken over further
// lines when set, otherwise cut with an ellipsis.
TextStyle valueStyleOf(const BlockItem &item)
{
    TextStyle s = valueStyle();
    s.whole = item.format.whole;
    return s;
}

// Height in mm a value takes over the one line of its box (a number too
// wide for it goes on over further lines).
double wholeOverflow(const BlockItem &item, const QString &value, double width)
{
    if (!item.format.whole)
        return 0;
    const qsizetype lines = Band::WholeLines(value, valueStyle(), width).size();
    // The first line already has its room in the box, so three lines add two line heights. `width`
    // must be that of the box the value is drawn in, or the count of lines differs from what is
    // printed.
    return lines > 1 ? (lines - 1) * Band::TextHeight(QString(), valueStyle(), width) : 0;
}

Band recordBlock(const QList<BlockLine> &lines, const RowSource &rows, double width)
{
    Band block;
    double y = 1;
    for (const BlockLine &line : lines) {
        const QList<double> widths = itemWidths(line.items, width, line.captionsAbove);
        double x = 0;
        double lineHeight = line.height > 0 ? line.height : line.captionsAbove ? 8 : 4.5;
        const double valueTop = line.height > 0 ? std::min(3.5, line.height - 4) : 3.5;
        for (qsizetype i = 0; i < line.items.size(); ++i) {
            const BlockItem &item = line.items.at(i);
            const double w = widths.at(i);
            const QString value = valueText(item, rows);
            if (line.captionsAbove) {
                block.text(QRectF(x, y, w - 1, 3.5), item.caption, captionStyle());
                block.text(QRectF(x, y + valueTop, w - 1, 4), value, valueStyleOf(item));
                // The tallest item sets the line's height, so a value broken over several lines
                // pushes down everything below it.
                lineHeight = std::max(lineHeight, (line.height > 0 ? line.height : 8) + wholeOverflow(item, value, w - 1));
            } else {
                const double cw = Band::TextWidth(item.caption, captionStyle()) + 1;
                block.text(QRectF(x, y + 0.3, cw, 4), item.caption, captionStyle());
                // What the caption leaves, less the 1 mm gap, but at least 5 mm: an item of 40 mm
                // with a caption taking 15 gives a box of 24.
                const QRectF box(x + cw, y, std::max(5.0, w - cw - 1), 4);
                if (item.grows) {
                    TextStyle s = valueStyle();
                    s.wordWrap = true;
                    // Measured with word wrap on and at the box's width, as growingText does
                    // itself, so the line reserves the height the text will take.
                    const double h = Band::TextHeight(value, s, box.width());
                    block.growingText(box, value, s);
                    lineHeight = std::max(lineHeight, h + 0.5);
                } else {
                    block.text(box, value, valueStyleOf(item));
                    lineHeight = std::max(lineHeight, (line.height > 0 ? line.height : 4.5)
                                                          + wholeOverflow(item, value, box.width()));
                }
            }
            x += w;
        }
        y += lineHeight;
    }
    block.line(QPointF(0, y + 0.5), QPointF(width, y + 0.5), 0.2);
    // Closes the block 1 mm under its rule. A single line with captions beside ends at y = 5.5, so
    // the rule is at 6 and the height is 7.
    block.setHeight(y + 1.5);
    return block;
}

} // namespace

// --- the decorated page -----------------------------------------------------

Band DecoratedPageHeader(double width, const ReportDecoration &d, bool stretchLogo)
{
    // The list has no columns: it is made only for its page header. `stretchLogo` then replaces
    // the decoration's own setting.
    ListReport list = DecoratedList(d, QString(), {});
    list.EditLOGOStretch = stretchLogo;
    return list.PageHeader(width);
}

Band StampedPageFooter(double width, const QString &rodape)
{
    const TextStyle footer = TextStyle::Make(7);
    TextStyle right = footer;
    right.alignment = Qt::AlignRight | Qt::AlignTop;
    Band foot(kPageFooterHeight);
    foot.line(QPointF(0, 0.5), QPointF(width, 0.5), 0.2);
    if (!rodape.isEmpty())
        foot.text(QRectF(0, 1.5, width - 45, 4), rodape, footer);
    // The last 45 mm are kept for the stamp, and the footer text is fitted to the rest: 139 mm of
    // a 184 mm width.
    foot.text(QRectF(width - 45, 1.5, 45, 4), stamp(), right);
    return foot;
}

Band CountSummary(double width, int count, const QString &caption)
{
    const TextStyle heading = TextStyle::Make(8, true);
    Band summary(kPageSummaryHeight);
    summary.line(QPointF(0, 1), QPointF(width, 1), 0.2);
    const double captionWidth = Band::TextWidth(caption, heading) + 2;
    summary.text(QRectF(0, 3, captionWidth, 4.5), caption, heading);
    summary.text(QRectF(captionWidth, 3, 30, 4.5), QString::number(count), heading);
    return summary;
}

ListReport DecoratedList(const ReportDecoration &d, const QString &caption, const QList<ListColumn> &columns)
{
    ListReport r;
    r.Caption = d.caption.isEmpty() ? caption : d.caption;
    r.TITULO = d.title;
    r.SUBTITULO = d.subtitle;
    r.RODAPE = d.rodape;
    r.EditLOGO = d.logo;
    r.EditLOGOStretch = d.stretch;
    r.Columns = columns;
    return r;
}

// --- the record block -------------------------------------------------------

ReportDocument RecordBlocks(const PageSetup &page, const ReportDecoration &decoration, const QList<BlockLine> &lines,
                            RowSource &rows, const std::function<void(BandReport &, const RowSource &)> &afterBlock)
{
    const double width = page.printableRect().width();
    BandReport report(page, decoration.caption);
    report.setPageHeader(DecoratedPageHeader(width, decoration, decoration.stretch));
    report.setPageFooter(StampedPageFooter(width, decoration.rodape));
    // The source is read forward once, and `afterBlock` runs before the next row is fetched, so it
    // still sees the row just printed.
    while (rows.next()) {
        report.detail(recordBlock(lines, rows, width));
        if (afterBlock)
            afterBlock(report, rows);
    }
    // Added after the loop because the count is known only once the rows have run out.
    report.summary(CountSummary(width, report.detailCount(), QString::fromUtf8(ListReport::CountCaption)));
    return report.finish();
}

ReportDocument AnalyticRecords(RowSource &rows, const ReportDecoration &d, const QString &caption,
                               const QList<BlockLine> &lines)
{
    PageSetup page;
    page.margins = PageMargins{13, 10, 13, 10};
    // A copy, since the fallback caption has to be set before RecordBlocks, which uses the
    // decoration's caption as it stands.
    ReportDecoration decoration = d;
    if (decoration.caption.isEmpty())
        decoration.caption = caption;
    return RecordBlocks(page, decoration, lines, rows);
}

// --- the spreadsheet ------------------------------------------------------

SheetColumn SheetText(const char *title, const char *field)
{
    return SheetColumn{QString::fromUtf8(title), QString::fromLatin1(field), SheetColumn::Kind::Text, {}};
}

SheetColumn SheetPhone(const char *title, const char *field)
{
    SheetColumn c = SheetText(title, field);
    // The field name is captured by value: the function is called long after `c` here is gone, so
    // a reference to it would dangle.
    c.compose = [name = c.field](const RowSource &r) { return FieldFormat::phone().apply(r.value(name)); };
    return c;
}

SheetColumn SheetAmount(const QString &title, const char *field)
{
    return SheetColumn{title, QString::fromLatin1(field), SheetColumn::Kind::Amount, {}};
}

SheetColumn SheetDate(const char *title, const char *field)
{
    return SheetColumn{QString::fromUtf8(title), QString::fromLatin1(field), SheetColumn::Kind::Date, {}};
}
