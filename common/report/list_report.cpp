/*
 * Lays out a tabular report and opens it in a modal preview. MOD_01 first turns the columns into
 * spans: the three measuring functions give each column's needs and bounds, FittedWidths shares
 * the page among them, and ColumnSpans places the results side by side. The same spans position
 * the titles, the cells and the totals, so these line up. Rows are then read once, forward, with
 * the count and sums gathered on the way, which is why the summary is built only after the last
 * row. The form's hooks run at fixed points of that pass.
 */
#include "list_report.h"

#include "report_preview.h"

#include "common/amount.h"
#include "common/clock.h"
#include "common/text_utils.h"

namespace {

// Heights in mm. A cell's box starts at 0.3 and is 4 high, so it ends at 4.3, inside the 4.5 of
// its line; the title boxes end at 5, above their rule at 5.5.
constexpr double kColumnHeaderHeight = 6;
constexpr double kDetailHeight = 4.5;
constexpr double kCellPadding = 0.8;

}

// Works in rounds over `fitted` (the widths so far) and `lack` (what each column still misses);
// every round that widens a column lowers its `lack` by the same amount, so the next one hands out
// only what is still missing. Columns of width 0 stay out of all the rounds and are set at the
// very end. The optional lists are read with value(i), which gives 0 or false past their end, so a
// short list means no need, not whole and no bound.
QList<double> FittedWidths(const QList<double> &widths, const QList<double> &needs, double total,
                           const QList<bool> &whole, const QList<double> &most, const QList<double> &least)
{
    QList<double> fitted = widths;
    QList<double> lack(widths.size(), 0.0);
    int shared = 0;
    double given = 0;
    double lackingWhole = 0;
    for (qsizetype i = 0; i < widths.size(); ++i) {
        if (widths[i] <= 0) {
            ++shared;
            continue;
        }
        given += widths[i];
        // A column wider than its need lacks 0, never a negative amount: it neither asks for room
        // nor offers any here.
        lack[i] = std::max(0.0, needs.value(i) - widths[i]);
        if (whole.value(i))
            lackingWhole += lack[i];
    }

    // A description far wider than the most it prints keeps only that much;
    // the rest goes to the descriptions that lack room, then to the page's.
    double surplus = 0;
    for (qsizetype i = 0; i < widths.size(); ++i) {
        const double cap = most.value(i);
        if (widths[i] > 0 && !whole.value(i) && cap > 0 && widths[i] > cap) {
            // With a width of 50 and a cap of 30, 20 mm are freed. The lack is cleared so that the
            // column does not claim back what it has just given.
            surplus += widths[i] - cap;
            fitted[i] = cap;
            lack[i] = 0;
        }
    }
    double lackingOther = 0;
    for (qsizetype i = 0; i < widths.size(); ++i)
        if (widths[i] > 0 && !whole.value(i))
            lackingOther += lack[i];
    if (surplus > 0 && lackingOther > 0) {
        // With 20 mm freed and 40 lacking, each description gets half of its lack and 20 stay
        // lacking; with 20 freed and 5 lacking, all are served and the 15 left join the page's
        // room below.
        const double part = std::min(1.0, surplus / lackingOther);
        for (qsizetype i = 0; i < widths.size(); ++i)
            if (widths[i] > 0 && !whole.value(i) && lack[i] > 0) {
                fitted[i] += lack[i] * part;
                lack[i] -= lack[i] * part;
            }
        surplus -= lackingOther * part;
        lackingOther -= lackingOther * part;
    }

    // Numbers first, out of the page's room; the descriptions widen with what is left.
    double room = std::max(0.0, total - given - shared * kSharedColumnMinimum) + std::max(0.0, surplus);
    // With 10 mm of room, numbers lacking 4 and descriptions lacking 12, the numbers get all 4,
    // and the 6 left cover half of each description's lack. When nothing is lacking the part is 1,
    // which also keeps a zero from being divided by.
    const double wholePart = lackingWhole > room ? room / lackingWhole : 1.0;
    room -= lackingWhole * wholePart;
    const double otherPart = lackingOther > room ? room / lackingOther : 1.0;
    for (qsizetype i = 0; i < widths.size(); ++i) {
        if (widths[i] <= 0)
            continue;
        fitted[i] += lack[i] * (whole.value(i) ? wholePart : otherPart);
        lack[i] *= 1 - (whole.value(i) ? wholePart : otherPart);
    }

    // A description held to a few known texts (the folders' names) gives way
    // first, down to its least: a name cut short there still says which
    // folder, while the names beside it are told apart only by their ends.
    double yielding = 0;
    for (qsizetype i = 0; i < widths.size(); ++i)
        if (widths[i] > 0 && !whole.value(i) && most.value(i) > 0 && least.value(i) > 0)
            yielding += std::max(0.0, fitted[i] - least.value(i));
    // Two passes over the same reserve, numbers before descriptions. With 10 mm to yield, numbers
    // wanting 4 take 4 and the yielding columns lose 40% of what they have above their least;
    // descriptions wanting 12 then get the 6 left, half of their lack, and the yielding columns
    // end at their least.
    for (const bool numbers : {true, false}) {
        double wanting = 0;
        for (qsizetype i = 0; i < widths.size(); ++i)
            if (widths[i] > 0 && whole.value(i) == numbers && !(most.value(i) > 0 && least.value(i) > 0))
                wanting += lack[i];
        const double given = std::min(yielding, wanting);
        // Also guards the divisions below: past this point both `wanting` and `yielding` are above
        // zero.
        if (given <= 0)
            continue;
        for (qsizetype i = 0; i < widths.size(); ++i) {
            if (widths[i] <= 0)
                continue;
            if (whole.value(i) == numbers && !(most.value(i) > 0 && least.value(i) > 0)) {
                fitted[i] += lack[i] * (given / wanting);
                lack[i] -= lack[i] * (given / wanting);
            } else if (!whole.value(i) && most.value(i) > 0 && least.value(i) > 0) {
                fitted[i] -= std::max(0.0, fitted[i] - least.value(i)) * (given / yielding);
            }
        }
        // The columns have shrunk by exactly `given`, so the reserve again equals what they hold
        // above their least when the second pass divides by it.
        yielding -= given;
    }

    // What the numbers still lack the descriptions give up.
    double missing = 0;
    for (qsizetype i = 0; i < widths.size(); ++i)
        if (widths[i] > 0 && whole.value(i))
            missing += lack[i];
    if (missing > 0) {
        double fixed = 0;
        for (qsizetype i = 0; i < widths.size(); ++i)
            if (widths[i] > 0)
                fixed += fitted[i];
        // What the shared columns would hold above 10 mm each. They have no width yet, so their
        // part is never subtracted: it comes out of the smaller remainder shared at the end.
        const double sharedSlack = shared ? std::max(0.0, total - fixed - shared * 10.0) : 0;
        double slack = sharedSlack;
        for (qsizetype i = 0; i < widths.size(); ++i)
            if (widths[i] > 0 && !whole.value(i))
                slack += std::max(0.0, fitted[i] - kGivingWayMinimum);
        const double taken = std::min(missing, slack);
        if (taken > 0) {
            // Everyone gives the same fraction of its slack. With 6 mm missing, a shared slack of
            // 8 and one description at 14 mm (slack 4), the part is 6 / 12: the description drops
            // to 12 and the shared columns lose the other 4.
            const double part = taken / slack;
            for (qsizetype i = 0; i < widths.size(); ++i) {
                if (widths[i] <= 0)
                    continue;
                if (whole.value(i))
                    fitted[i] += lack[i] * (taken / missing);
                else
                    fitted[i] -= std::max(0.0, fitted[i] - kGivingWayMinimum) * part;
            }
        }
    }

    double fixed = 0;
    for (qsizetype i = 0; i < widths.size(); ++i)
        if (widths[i] > 0)
            fixed += fitted[i];
    // Computed last, from the final widths, so it absorbs every change above: 190 mm with 150
    // fixed and two shared columns gives 20 each.
    const double share = shared ? std::max(10.0, (total - fixed) / shared) : 0;
    for (qsizetype i = 0; i < widths.size(); ++i)
        if (widths[i] <= 0)
            fitted[i] = share;
    return fitted;
}

// Each left edge is the sum of the widths before it: widths 20 and 30 give the spans (0, 20) and
// (20, 30).
QList<QPair<double, double>> ColumnSpans(const QList<double> &widths, double total, const QList<double> &needs,
                                         const QList<bool> &whole, const QList<double> &most,
                                         const QList<double> &least)
{
    QList<QPair<double, double>> spans;
    double x = 0;
    for (double width : FittedWidths(widths, needs, total, whole, most, least)) {
        spans.append({x, width});
        x += width;
    }
    return spans;
}

// Measured in the 8-point styles MOD_01 prints with, the title always bold, plus the padding of
// both sides. A change of the font or padding there must be made here too, or the columns are
// fitted to the wrong text.
double ListReport::NeededWidth(const ListColumn &column)
{
    const double title = Band::TextWidth(column.title, TextStyle::Make(8, true));
    const double value = Band::TextWidth(column.format.fullText(column.size), TextStyle::Make(8, column.bold));
    return std::max(value, title) + 2 * kCellPadding;
}

double ListReport::HeldWidth(const ListColumn &column)
{
    // 0 means no cap to FittedWidths, so a column without known texts is never narrowed for having
    // room to spare.
    if (column.holds.isEmpty())
        return 0;
    double widest = TitleWordWidth(column);
    // The texts go through the column's format, as the cells do, so what is measured is what is
    // printed.
    const TextStyle cell = TextStyle::Make(8, column.bold);
    for (const QString &text : column.holds)
        widest = std::max(widest, Band::TextWidth(column.format.apply(text), cell) + 2 * kCellPadding);
    return widest;
}

double ListReport::TitleWordWidth(const ListColumn &column)
{
    // Its title may take two lines: its longest word stays whole.
    double widest = 0;
    for (const QString &word : column.title.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        widest = std::max(widest, Band::TextWidth(word, TextStyle::Make(8, true)));
    return widest + 2 * kCellPadding;
}

QList<QPair<double, double>> ListReport::columnSpans() const
{
    // Five parallel lists, one entry per column in the order of Columns; FittedWidths matches them
    // by index.
    QList<double> widths;
    QList<double> needs;
    QList<bool> whole;
    QList<double> most;
    QList<double> least;
    for (const ListColumn &c : Columns) {
        widths << c.width;
        needs << NeededWidth(c);
        whole << c.format.whole;
        most << HeldWidth(c);
        least << (c.holds.isEmpty() ? 0.0 : TitleWordWidth(c));
    }
    return ColumnSpans(widths, Page.printableRect().width(), needs, whole, most, least);
}

Band ListReport::PageHeader(double width) const
{
    const TextStyle title = TextStyle::Make(TitleSize, true, Qt::AlignHCenter | Qt::AlignTop);
    const TextStyle subtitle = TextStyle::Make(SubtitleSize, SubtitleBold, Qt::AlignHCenter | Qt::AlignTop);
    const TextStyle small = TextStyle::Make(8, true, Qt::AlignRight | Qt::AlignTop);
    // Title and subtitle share the room between the logo and the page
    // number, above the rule; a title over two lines moves the subtitle down.
    const double textsBottom = kPageHeaderHeight - 1.5;
    const double subtitleHeight = 5;

    Band header(kPageHeaderHeight);
    header.image(QRectF(0, 0, 40, 20), EditLOGO, EditLOGOStretch);
    // The title leaves the subtitle its 5 mm and a 1 mm gap: 15.5 mm of room with a subtitle, 21.5
    // without. The texts keep 42 mm clear on both sides, so they are centred on the page and not
    // only between the logo and the number.
    const double titleRoom = textsBottom - 1 - (SUBTITULO.isEmpty() ? 0 : subtitleHeight + 1);
    const double titleBottom = 1 + header.heading(QRectF(42, 1, width - 84, 7), TITULO, title, titleRoom);
    if (!SUBTITULO.isEmpty()) {
        // The subtitle stays at 10 mm under a title that ends by 9, and moves down only for a
        // taller one.
        const double top = std::max(10.0, titleBottom + 1);
        header.heading(QRectF(42, top, width - 84, subtitleHeight), SUBTITULO, subtitle, textsBottom - top);
    }
    header.text(QRectF(width - 40, 1, 28, 4), QStringLiteral("Página"), small);
    header.pageNumber(QRectF(width - 12, 1, 12, 4), QStringLiteral("%1"), small);
    // Under the texts, however far they went.
    const double rule = header.height() - 1;
    header.line(QPointF(0, rule), QPointF(width, rule), 0.3);
    return header;
}

ReportDocument ListReport::MOD_01(RowSource &rows) const
{
    const double width = Page.printableRect().width();
    const QList<QPair<double, double>> spans = columnSpans();
    BandReport report(Page, Caption);

    const TextStyle heading = TextStyle::Make(8, true);
    const TextStyle cell = TextStyle::Make(8);
    const TextStyle footer = TextStyle::Make(7);

    report.setPageHeader(PageHeader(width));

    Band columns(kColumnHeaderHeight);
    for (qsizetype i = 0; i < Columns.size(); ++i) {
        TextStyle s = heading;
        s.alignment = Columns[i].alignment | Qt::AlignTop;
        const QRectF box(spans[i].first + kCellPadding, 0.5, spans[i].second - 2 * kCellPadding, 4.5);
        // A column narrowed to the texts it holds keeps its whole title, over two lines.
        if (!Columns[i].holds.isEmpty() && !Band::Fits(Columns[i].title, s, box.width()))
            columns.growingText(box, Columns[i].title, s);
        else
            columns.text(box, Columns[i].title, s);
    }
    columns.line(QPointF(0, columns.height() - 0.5), QPointF(width, columns.height() - 0.5), 0.2);
    report.setColumnHeader(columns);

    // Read once, so the date and the time printed belong to the same moment even around midnight.
    const QDateTime now = Clock::Now();
    Band foot(kPageFooterHeight);
    foot.line(QPointF(0, 0.5), QPointF(width, 0.5), 0.2);
    foot.text(QRectF(0, 1.5, width - 45, 4), RODAPE, footer);
    TextStyle stamp = footer;
    stamp.alignment = Qt::AlignRight | Qt::AlignTop;
    foot.text(QRectF(width - 45, 1.5, 45, 4),
              DateToText(now.date()) + QLatin1Char(' ') + now.time().toString(QStringLiteral("hh:mm:ss")), stamp);
    report.setPageFooter(foot);

    // Each column's style and box, made once: a style copied and changed
    // for every cell cost as much as the cell's text.
    struct Cell {
        TextStyle style;
        QRectF box;
    };
    std::vector<Cell> cells;
    cells.reserve(size_t(Columns.size()));
    for (qsizetype i = 0; i < Columns.size(); ++i) {
        const ListColumn &c = Columns[i];
        TextStyle s = cell;
        s.alignment = c.alignment | Qt::AlignTop;
        s.font.setBold(c.bold);
        s.whole = c.format.whole;
        cells.push_back({s, QRectF(spans[i].first + kCellPadding, 0.3, spans[i].second - 2 * kCellPadding, 4)});
    }

    QList<Amount> totals(TotalFields.size());
    int counted = 0;
    while (rows.next()) {
        // Decides only the count: a line left out of it is still printed, and its values still
        // enter the totals.
        if (!Counted || Counted(rows))
            ++counted;
        for (qsizetype t = 0; t < TotalFields.size(); ++t) {
            const QString text = rows.value(TotalFields[t]).toString().trimmed();
            // The SQL form is tried first, then the text form; a value that is neither, such as an
            // empty one, adds nothing to its total.
            std::optional<Amount> a = Amount::tryFromSql(text);
            if (!a)
                a = Amount::tryFromText(text);
            if (a)
                totals[t] += *a;
        }
        Band line(kDetailHeight);
        line.reserve(cells.size());
        const bool wholeLine = WholeLine && WholeLine(rows);
        for (qsizetype i = 0; i < Columns.size(); ++i) {
            const ListColumn &c = Columns[i];
            const TextStyle &s = cells[size_t(i)].style;
            const QRectF &box = cells[size_t(i)].box;
            const QString text = c.format.apply(rows.value(c.field));
            // The kept end begins with the separator itself: with " / ", "JOSE / 123" splits into
            // "JOSE" and " / 123". Without the separator the index is -1 and the text is printed
            // as one piece. Wrapping and whole lines take precedence over the split.
            const qsizetype end = c.wholeEndAfter.isEmpty() ? -1 : text.lastIndexOf(c.wholeEndAfter);
            if (c.wrap)
                line.growingText(box, text, s);
            else if (wholeLine && !s.whole) {
                // A copy, because `s` refers to the style shared by this column's cells on every
                // line.
                TextStyle whole = s;
                whole.whole = true;
                line.text(box, text, whole);
            } else if (end >= 0)
                line.text(box, text.left(end), text.mid(end), s);
            else
                line.text(box, text, s);
        }
        if (DetailExtra)
            DetailExtra(line, rows);
        report.detail(std::move(line));
    }

    // This order matters: RowsRead may complete figures that ReadTotals and SummaryExtra then use,
    // and both need the rows read to the end.
    if (RowsRead)
        RowsRead();
    const QHash<QString, Amount> readTotals = ReadTotals ? ReadTotals() : QHash<QString, Amount>();
    Band summary(kPageSummaryHeight);
    summary.line(QPointF(0, 1), QPointF(width, 1), 0.2);
    const QString caption = QString::fromUtf8(CountCaption);
    const double captionWidth = Band::TextWidth(caption, heading) + 2;
    summary.text(QRectF(0, 3, captionWidth, 4.5), caption, heading);
    summary.text(QRectF(captionWidth, 3, 30, 4.5), QString::number(counted), heading);
    for (qsizetype t = 0; t < TotalFields.size(); ++t) {
        for (qsizetype i = 0; i < Columns.size(); ++i) {
            // A total prints under the first column of its field, whatever the case of the name;
            // one whose field has no column is summed but not printed.
            if (Columns[i].field.compare(TotalFields[t], Qt::CaseInsensitive) != 0)
                continue;
            TextStyle s = heading;
            s.alignment = Columns[i].alignment | Qt::AlignTop;
            s.whole = true;
            // The lookup in the totals read by the form uses the name exactly as TotalFields
            // spells it; a field not found there falls back to the sum of the printed rows.
            const Amount total = readTotals.value(TotalFields[t], totals[t]);
            summary.text(QRectF(spans[i].first + kCellPadding, 3, spans[i].second - 2 * kCellPadding, 4.5),
                         Columns[i].format.apply(QVariant(total.toSql())), s);
            break;
        }
    }
    if (SummaryExtra)
        SummaryExtra(summary);
    report.summary(summary);

    return report.finish();
}

void ListReport::Preview(RowSource &rows, QWidget *parent) const
{
    // The whole document is laid out before the preview opens, so `rows` is already at its end by
    // then and cannot serve a second layout unless it is read anew.
    ReportPreview::Exec(MOD_01(rows), parent);
}
