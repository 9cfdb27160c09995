// The closing lists and summaries of the member report form.
#include "members/closing_summary.h"
#include "members/member_report.h"

#include "common/report/band_report.h"
#include "common/report/list_report.h"
#include "common/text_utils.h"
#include "registers/register_report_layouts.h"

namespace {

// In mm, like the column widths. listHeader draws its frame 2 mm shorter than this, which leaves a
// blank strip between the frame and the column captions.
constexpr double kHeaderHeight = 26;

// The five reports below share this page and take their width from its printable rectangle, so a
// change of margins moves them all together.
PageSetup closingPage()
{
    PageSetup page;
    page.margins = PageMargins{5, 10, 5, 10};
    return page;
}

// `field` is the name under which the value is looked up in the row source, and `caption` is
// decoded as UTF-8 because it holds accented text. Both are bare pointers, filled from string
// literals below.
struct Column {
    const char *caption;
    const char *field;
    double width; // mm; 0: what is left
    FieldFormat format = {};
};

// Left edge and width of each column. captions() and values() both place their cells from this
// result, which keeps headings above their data. In RASSP the fixed widths add up to 154, so on a
// width of 200 the name, given as 0, gets the remaining 46.
QList<QPair<double, double>> spans(const QList<Column> &columns, double width)
{
    QList<double> widths;
    for (const Column &c : columns)
        widths << c.width;
    return ColumnSpans(widths, width);
}

// Cells start 0.5 mm inside their column and are 1 mm narrower than it, so neighbouring texts keep
// a gap of 1 mm. values() uses the same inset and must change with this one.
Band captions(const QList<Column> &columns, double width)
{
    const QList<QPair<double, double>> at = spans(columns, width);
    Band band(6);
    for (qsizetype i = 0; i < columns.size(); ++i)
        band.text(QRectF(at[i].first + 0.5, 0.8, at[i].second - 1, 4), QString::fromUtf8(columns[i].caption),
                  TextStyle::Make(7, true));
    band.line(QPointF(0, 5.5), QPointF(width, 5.5), 0.3);
    return band;
}

// Prints the row the source stands on and does not advance it: the caller must have had a
// successful next() first. Fields are fetched by name, so the order of the statement's columns
// does not matter.
Band values(const QList<Column> &columns, double width, const RowSource &rows)
{
    const QList<QPair<double, double>> at = spans(columns, width);
    Band band(4.2);
    for (qsizetype i = 0; i < columns.size(); ++i)
        band.text(QRectF(at[i].first + 0.5, 0.3, at[i].second - 1, 4),
                  columns[i].format.apply(rows.value(QString::fromLatin1(columns[i].field))),
                  TextStyle::Make(7, true));
    return band;
}

// The framed header of the closing lists: logo, title, "Total:" when given,
// and the period and ranges under their captions.
Band listHeader(double width, const QString &title, const ClosingHeader &h, const QString &total, bool withTotal)
{
    Band header(kHeaderHeight);
    header.frame(QRectF(0, 0, width, kHeaderHeight - 2), 0.8);
    header.image(QRectF(2, 2, 36, 20), h.logo, true);
    header.text(QRectF(40, 2, width - 80, 7), title, TextStyle::Make(12, true, Qt::AlignHCenter | Qt::AlignTop));
    // Decided by the flag and not by an empty `total`: a list without rows still prints the
    // caption "Total:", with nothing after it.
    if (withTotal) {
        header.text(QRectF(width - 38, 2, 14, 4), QStringLiteral("Total:"), TextStyle::Make(8, true));
        header.text(QRectF(width - 24, 2, 22, 4), total, TextStyle::Make(8, true));
    }
    // Three equal columns to the right of the logo, which ends at 38. On a width of 200 each is 52
    // wide, they start at 42, 94 and 146, and the last text ends at 196.
    const double col = (width - 44) / 3;
    const QString labels[] = {QStringLiteral("Período"), QStringLiteral("Associados"), QStringLiteral("Empresas")};
    const QString texts[] = {h.period, h.members, h.companies};
    for (int i = 0; i < 3; ++i) {
        const double x = 42 + i * col;
        header.text(QRectF(x, 12, col - 2, 4), labels[i], TextStyle::Make(7, true, Qt::AlignHCenter | Qt::AlignTop));
        header.text(QRectF(x, 16.5, col - 2, 4), texts[i], TextStyle::Make(8, false, Qt::AlignHCenter | Qt::AlignTop));
    }
    return header;
}

// A list whose header shows the first row's TOTAL: the first row is read
// before the header is made.
template <typename Detail>
ReportDocument closingList(RowSource &rows, const QString &title, const ClosingHeader &h, bool withTotal,
                           const QList<Column> &columns, Detail detail)
{
    const PageSetup page = closingPage();
    const double width = page.printableRect().width();
    BandReport report(page, QStringLiteral("Associado"));
    // This next() already uses up the first row, so its result is kept and the loop below starts
    // on that row, advancing only after the detail is printed. A plain `while (rows.next())` would
    // lose the first row. With no rows the total is blank and no detail is made.
    const bool any = rows.next();
    report.setPageHeader(
        listHeader(width, title, h, any ? rows.value(QStringLiteral("TOTAL")).toString() : QString(), withTotal));
    report.setColumnHeader(captions(columns, width));
    report.setPageFooter(StampedPageFooter(width, QString()));
    for (bool more = any; more; more = rows.next())
        detail(report, width, rows);
    return report.finish();
}

// The period box of the summaries, at the right of their header.
void periodBox(Band &header, double width, const QDate &start, const QDate &end)
{
    // The texts are placed from this corner, so the box can be moved by changing one line. It
    // begins at width - 46; the company name in R_RES ends at width - 50 and would run into a
    // wider box.
    const QRectF box(width - 46, 1, 45, 11);
    header.frame(box, 0.2);
    const TextStyle bold = TextStyle::Make(7, true);
    header.text(QRectF(box.left() + 1, box.top() + 0.5, 43, 3.5), QStringLiteral("Período"),
                TextStyle::Make(7, true, Qt::AlignHCenter | Qt::AlignTop));
    header.text(QRectF(box.left() + 1, box.top() + 5.5, 5, 3.5), QStringLiteral("De"), bold);
    header.text(QRectF(box.left() + 6, box.top() + 5.5, 16, 3.5), DateToText(start), TextStyle::Make(7));
    header.text(QRectF(box.left() + 23, box.top() + 5.5, 5, 3.5), QStringLiteral("Até"), bold);
    header.text(QRectF(box.left() + 28, box.top() + 5.5, 16, 3.5), DateToText(end), TextStyle::Make(7));
}

Band countsBand(const QList<ClosingCount> &counts)
{
    // Fixed height for the 33 counts: 2 above, 33 lines of 4, and 2 below. It does not follow the
    // size of `counts`, so a row added to the summary needs 4 more here.
    Band band(136);
    const TextStyle style = TextStyle::Make(7, true);
    double y = 2;
    for (const ClosingCount &c : counts) {
        band.text(QRectF(0, y, 56, 3.8), c.label, style);
        band.text(QRectF(59, y, 30, 3.8), QString::number(c.count), style);
        y += 4;
    }
    return band;
}

} // namespace

// Does not go through closingList because its header carries no total and a summary follows the
// rows. The seven totals are handed in by the caller, not counted while printing, so they agree
// with the list only if both were read with the same conditions.
ReportDocument TFASS_I::RCLU_ASS_AUT(RowSource &rows, const ClosingHeader &header, const ClosingTotals &totals)
{
    const QList<Column> columns = {
        {"Matrícula", "MAT", 16},     {"Nome", "NOM", 0},           {"Filiação", "DAT_F", 18},
        {"Ass. Sindicato", "ASS_SIN", 20}, {"Ass.Clube", "ASS_CLU", 16}, {"Ass. Autonomo", "ASS_AUT", 20},
        {"Empresa", "EMPNOM", 50},
    };
    const PageSetup page = closingPage();
    const double width = page.printableRect().width();
    BandReport report(page, QStringLiteral("Associado"));
    report.setPageHeader(listHeader(width, QStringLiteral("Associados - Sindicato / Clube / Autonomo"), header, {},
                                    false));
    report.setColumnHeader(captions(columns, width));
    report.setPageFooter(StampedPageFooter(width, QString()));
    while (rows.next())
        report.detail(values(columns, width, rows));

    const QPair<const char *, qlonglong> lines[] = {
        {"Total Associados Sindicato", totals.unionYes},  {"Total Não Associados Sindicato", totals.unionNo},
        {"Total Associados Clube", totals.clubYes},       {"Total Não Associados Clube", totals.clubNo},
        {"Total Associados Autonomo", totals.selfYes},    {"Total Não Associados Autonomo", totals.selfNo},
        {"Total de Associados Listados", totals.all},
    };
    // Room for the seven entries of `lines` at 4.5 each, with 2 above and 1 below: 34.5 in all.
    // The 7 is written by hand and has to follow the array.
    Band summary(2 + 4.5 * 7 + 1);
    summary.line(QPointF(0, 0.5), QPointF(width, 0.5), 0.3);
    double y = 2;
    for (const auto &l : lines) {
        summary.text(QRectF(0, y, 60, 4), QString::fromUtf8(l.first), TextStyle::Make(8, true));
        summary.text(QRectF(62, y, 24, 4), QString::number(l.second),
                     TextStyle::Make(8, true, Qt::AlignRight | Qt::AlignTop));
        y += 4.5;
    }
    report.summary(summary);
    return report.finish();
}

// Each withdrawal takes two lines: the column values, then its remark underneath, closed by a
// thick rule.
ReportDocument TFASS_I::RABX(RowSource &rows, const ClosingHeader &header)
{
    const QList<Column> columns = {
        {"Código", "ID_ABX", 16},          {"Empresa", "NOMEMP", 44}, {"Associado", "NOMASS", 0},
        {"Motivo de Baixa", "NOMMTB", 36}, {"Tipo", "ABXTIP", 10},    {"Data da Baixa", "ABXDAT", 20},
    };
    // The lambda may hold `columns` by reference because closingList calls it only while running
    // and has finished the document when it returns.
    return closingList(rows, QStringLiteral("Baixas por Período"), header, true, columns,
                       [&columns](BandReport &report, double width, const RowSource &row) {
                           Band band = values(columns, width, row);
                           band.text(QRectF(0.5, 4.5, 10, 4), QStringLiteral("Obs.:"), TextStyle::Make(7, true));
                           TextStyle memo = TextStyle::Make(7);
                           memo.wordWrap = true;
                           // The remark wraps and may need more than one line, hence a growing
                           // text where the columns use plain ones.
                           band.growingText(QRectF(11, 4.5, width - 12, 4),
                                            row.value(QStringLiteral("OBSABX")).toString(), memo);
                           // values() made the band 4.2 high, enough for the columns alone. The
                           // new height must be set before the rule is drawn, since the rule takes
                           // its position from height(): 9.5 puts it at 9, just under the remark's
                           // first line.
                           band.setHeight(9.5);
                           band.line(QPointF(0, band.height() - 0.5), QPointF(width, band.height() - 0.5), 0.6);
                           report.detail(band);
                       });
}

// The two telephone columns share one format; the others keep the default one. The row source must
// supply TOTAL besides the listed fields, as closingList reads it for the header.
ReportDocument TFASS_I::RASSP(RowSource &rows, const ClosingHeader &header)
{
    const FieldFormat phone = FieldFormat::phone();
    const QList<Column> columns = {
        {"Código", "ID_ASS", 14},          {"Nome", "NOM", 0},       {"Celular", "CEL", 24, phone},
        {"Telefone", "TEL", 24, phone},    {"Contato", "CON", 30},   {"Data de Filiação", "DAT_F", 22},
        {"Filiação", "CADGERNOM", 40},
    };
    return closingList(rows, QStringLiteral("Associados por Período"), header, true, columns,
                       [&columns](BandReport &report, double width, const RowSource &row) {
                           report.detail(values(columns, width, row));
                       });
}

ReportDocument TFASS_I::R_RES(RowSource &companies, const QDate &start, const QDate &end, const QImage &logo,
                              const ClosingCounts &counts)
{
    const PageSetup page = closingPage();
    const double width = page.printableRect().width();
    BandReport report(page, QStringLiteral("Associados por Empresa"));
    // No page header is set here: the code and name change with the company, so the header is
    // printed as a band at the top of each page instead.
    report.setPageFooter(StampedPageFooter(width, QString()));
    bool first = true;
    while (companies.next()) {
        // Each company on a page of its own, its header on top.
        if (!first)
            report.newPage();
        first = false;
        Band header(14);
        header.frame(QRectF(0, 0, width, 13), 0.2);
        header.image(QRectF(1, 1, 21, 11), logo, true);
        const TextStyle bold = TextStyle::Make(8, true);
        header.text(QRectF(24, 1.5, 16, 4), QStringLiteral("Código:"), bold);
        header.text(QRectF(40, 1.5, 30, 4), companies.value(QStringLiteral("CODEMP")).toString(), TextStyle::Make(8));
        header.text(QRectF(24, 7, 16, 4), QStringLiteral("Empresa:"), bold);
        header.text(QRectF(40, 7, width - 90, 4), companies.value(QStringLiteral("EMPNOM")).toString(),
                    TextStyle::Make(8));
        periodBox(header, width, start, end);
        header.line(QPointF(0, 13.5), QPointF(width, 13.5), 0.7);
        report.band(header);
        // `counts` runs between two calls of companies.next(), so it must not move or close that
        // source. The code passed should not be empty, because an empty one is how R_RES_G asks
        // for the whole union.
        report.detail(countsBand(counts(companies.value(QStringLiteral("CODEMP")).toString())));
    }
    return report.finish();
}

// `companies` serves only as a test: no field of it is read, and if it has no row the page shows
// its header without counts. Unlike in R_RES, the header is the same throughout and can be a real
// page header.
ReportDocument TFASS_I::R_RES_G(RowSource &companies, const QDate &start, const QDate &end, const QImage &logo,
                                const ClosingCounts &counts)
{
    const PageSetup page = closingPage();
    const double width = page.printableRect().width();
    BandReport report(page, QStringLiteral("Associado"));
    Band header(14);
    header.image(QRectF(0, 0, 21, 11), logo, true);
    header.text(QRectF(24, 2, width - 74, 6), QStringLiteral("Resumo Geral"),
                TextStyle::Make(11, true, Qt::AlignHCenter | Qt::AlignTop));
    periodBox(header, width, start, end);
    header.line(QPointF(0, 13.5), QPointF(width, 13.5), 0.7);
    report.setPageHeader(header);
    report.setPageFooter(StampedPageFooter(width, QString()));
    // One page only: the counts once, whatever the number of companies.
    if (companies.next())
        report.detail(countsBand(counts(QString())));
    return report.finish();
}
