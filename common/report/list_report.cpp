#include "list_report.h"

#include "report_preview.h"

#include "common/amount.h"
#include "common/clock.h"
#include "common/text_utils.h"

namespace {

constexpr double kColumnHeaderHeight = 6;
constexpr double kDetailHeight = 4.5;
constexpr double kCellPadding = 0.8;

}

QList<double> FittedWidths(const QList<double> &widths, const QList<double> &needs, double total)
{
    double given = 0;
    int shared = 0;
    double lacking = 0;
    for (qsizetype i = 0; i < widths.size(); ++i) {
        if (widths[i] > 0) {
            given += widths[i];
            lacking += std::max(0.0, needs.value(i) - widths[i]);
        } else {
            ++shared;
        }
    }
    const double room = std::max(0.0, total - given - shared * kSharedColumnMinimum);
    const double part = lacking > room ? room / lacking : 1.0;
    QList<double> fitted;
    double fixed = 0;
    for (qsizetype i = 0; i < widths.size(); ++i) {
        double w = widths[i];
        if (w > 0)
            w += std::max(0.0, needs.value(i) - w) * part;
        fitted.append(w);
        fixed += w;
    }
    const double share = shared ? std::max(10.0, (total - fixed) / shared) : 0;
    for (double &w : fitted) {
        if (w <= 0)
            w = share;
    }
    return fitted;
}

QList<QPair<double, double>> ColumnSpans(const QList<double> &widths, double total, const QList<double> &needs)
{
    QList<QPair<double, double>> spans;
    double x = 0;
    for (double width : FittedWidths(widths, needs, total)) {
        spans.append({x, width});
        x += width;
    }
    return spans;
}

double ListReport::NeededWidth(const ListColumn &column)
{
    const double title = Band::TextWidth(column.title, TextStyle::Make(8, true));
    const double value = Band::TextWidth(column.format.fullText(column.size), TextStyle::Make(8, column.bold));
    return std::max(value, title) + 2 * kCellPadding;
}

QList<QPair<double, double>> ListReport::columnSpans() const
{
    QList<double> widths;
    QList<double> needs;
    for (const ListColumn &c : Columns) {
        widths << c.width;
        needs << NeededWidth(c);
    }
    return ColumnSpans(widths, Page.printableRect().width(), needs);
}

ReportDocument ListReport::MOD_01(RowSource &rows) const
{
    const double width = Page.printableRect().width();
    const QList<QPair<double, double>> spans = columnSpans();
    BandReport report(Page, Caption);

    const TextStyle title = TextStyle::Make(TitleSize, true, Qt::AlignHCenter | Qt::AlignTop);
    const TextStyle subtitle = TextStyle::Make(SubtitleSize, SubtitleBold, Qt::AlignHCenter | Qt::AlignTop);
    const TextStyle small = TextStyle::Make(8, true, Qt::AlignRight | Qt::AlignTop);
    const TextStyle heading = TextStyle::Make(8, true);
    const TextStyle cell = TextStyle::Make(8);
    const TextStyle footer = TextStyle::Make(7);

    Band header(kPageHeaderHeight);
    header.image(QRectF(0, 0, 40, 20), EditLOGO, EditLOGOStretch);
    header.text(QRectF(42, 1, width - 84, 7), TITULO, title);
    if (!SUBTITULO.isEmpty())
        header.text(QRectF(42, 10, width - 84, 5), SUBTITULO, subtitle);
    header.text(QRectF(width - 40, 1, 28, 4), QStringLiteral("Página"), small);
    header.pageNumber(QRectF(width - 12, 1, 12, 4), QStringLiteral("%1"), small);
    header.line(QPointF(0, kPageHeaderHeight - 1), QPointF(width, kPageHeaderHeight - 1), 0.3);
    report.setPageHeader(header);

    Band columns(kColumnHeaderHeight);
    for (qsizetype i = 0; i < Columns.size(); ++i) {
        TextStyle s = heading;
        s.alignment = Columns[i].alignment | Qt::AlignTop;
        columns.text(QRectF(spans[i].first + kCellPadding, 0.5, spans[i].second - 2 * kCellPadding, 4.5),
                     Columns[i].title, s);
    }
    columns.line(QPointF(0, kColumnHeaderHeight - 0.5), QPointF(width, kColumnHeaderHeight - 0.5), 0.2);
    report.setColumnHeader(columns);

    const QDateTime now = Clock::Now();
    Band foot(kPageFooterHeight);
    foot.line(QPointF(0, 0.5), QPointF(width, 0.5), 0.2);
    foot.text(QRectF(0, 1.5, width - 45, 4), RODAPE, footer);
    TextStyle stamp = footer;
    stamp.alignment = Qt::AlignRight | Qt::AlignTop;
    foot.text(QRectF(width - 45, 1.5, 45, 4),
              DateToText(now.date()) + QLatin1Char(' ') + now.time().toString(QStringLiteral("hh:mm:ss")), stamp);
    report.setPageFooter(foot);

    QList<Amount> totals(TotalFields.size());
    int counted = 0;
    while (rows.next()) {
        if (!Counted || Counted(rows))
            ++counted;
        for (qsizetype t = 0; t < TotalFields.size(); ++t) {
            const QString text = rows.value(TotalFields[t]).toString().trimmed();
            std::optional<Amount> a = Amount::tryFromSql(text);
            if (!a)
                a = Amount::tryFromText(text);
            if (a)
                totals[t] += *a;
        }
        Band line(kDetailHeight);
        for (qsizetype i = 0; i < Columns.size(); ++i) {
            const ListColumn &c = Columns[i];
            TextStyle s = cell;
            s.alignment = c.alignment | Qt::AlignTop;
            s.font.setBold(c.bold);
            const QRectF box(spans[i].first + kCellPadding, 0.3, spans[i].second - 2 * kCellPadding, 4);
            const QString text = c.format.apply(rows.value(c.field));
            if (c.wrap)
                line.growingText(box, text, s);
            else
                line.text(box, text, s);
        }
        if (DetailExtra)
            DetailExtra(line, rows);
        report.detail(line);
    }

    Band summary(kPageSummaryHeight);
    summary.line(QPointF(0, 1), QPointF(width, 1), 0.2);
    const QString caption = QString::fromUtf8(CountCaption);
    const double captionWidth = Band::TextWidth(caption, heading) + 2;
    summary.text(QRectF(0, 3, captionWidth, 4.5), caption, heading);
    summary.text(QRectF(captionWidth, 3, 30, 4.5), QString::number(counted), heading);
    for (qsizetype t = 0; t < TotalFields.size(); ++t) {
        for (qsizetype i = 0; i < Columns.size(); ++i) {
            if (Columns[i].field.compare(TotalFields[t], Qt::CaseInsensitive) != 0)
                continue;
            TextStyle s = heading;
            s.alignment = Columns[i].alignment | Qt::AlignTop;
            const Amount total = ReadTotals.value(TotalFields[t], totals[t]);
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
    ReportPreview::Exec(MOD_01(rows), parent);
}
