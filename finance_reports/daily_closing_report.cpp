/*
 * Lays the daily closing out as a page document: header, one detail band per row, footer and a
 * closing summary of three totals. One column list serves both the header and the details, which
 * keeps captions above their values. The rows are read once, forward, while the totals arrive
 * already computed and are not added up from the rows here.
 */
#include "finance_reports/daily_closing_report.h"

#include "common/report/band_report.h"
#include "common/report/field_format.h"
#include "common/text_utils.h"
#include "finance_reports/closing_report_layout.h"

namespace {

QList<ClosingColumn> Columns()
{
    // Left edge, then width. Each column starts one unit after the one before it ends: 2 + 16 =
    // 18, so the next is at 19. The last ends at 180 + 18 = 198, where the summary's line also
    // ends.
    return {{QStringLiteral("Data"), 2, 16},
            {QStringLiteral("Tipo"), 19, 10},
            {QStringLiteral("Nome"), 30, 44},
            {QStringLiteral("Plano de Contas"), 75, 36},
            {QStringLiteral("Portador"), 112, 33},
            {QStringLiteral("Composição de Caixa"), 146, 33},
            {QStringLiteral("Valor"), 180, 18, true}};
}

} // namespace

ReportDocument TFFECHDIA_I::REMPASS(RowSource &rows, const QDate &start, const QDate &end,
                                    const ClosingTotals &totals, const QImage &logo)
{
    const QList<ClosingColumn> columns = Columns();
    BandReport report(ClosingPage(), QStringLiteral("Fechamento"));
    report.setPageHeader(ClosingHeader(QStringLiteral("Relatorio de Fechamento Diário"), logo, start, end,
                                       QStringLiteral("ate"), columns));
    report.setPageFooter(ClosingFooter());
    // With no rows the loop adds nothing and the summary is still set.
    while (rows.next()) {
        // The values are matched to the columns by position, so this order must follow Columns().
        report.detail(ClosingDetail(
            columns, {FieldFormat::date().apply(rows.value(QStringLiteral("DAT_B"))),
                      rows.value(QStringLiteral("TIP")).toString(), rows.value(QStringLiteral("NOM")).toString(),
                      rows.value(QStringLiteral("PLCDES")).toString(), rows.value(QStringLiteral("PORDES")).toString(),
                      rows.value(QStringLiteral("CCXDES")).toString(),
                      ClosingAmountText(ClosingAmount(rows.value(QStringLiteral("VLR_B"))))}));
    }
    Band summary(7);
    summary.line(QPointF(2, 0.5), QPointF(198, 0.5), 0.2);
    const TextStyle label = TextStyle::Make(7, true);
    TextStyle value = TextStyle::Make(7, false, Qt::AlignRight | Qt::AlignTop);
    value.whole = true;
    const struct {
        const char *caption;
        Amount amount;
    } items[] = {{"Debito", totals.debit}, {"Credito", totals.credit}, {"Total", totals.total}};
    // Each box as wide as the widest total (-R$ 99999999,99), laid from the
    // line's right end: the totals print whole on a portrait page.
    const double box = Band::TextWidth(FormatCurrencyBRL(QStringLiteral("-88888888,88")), value) + 1;
    constexpr double caption = 10;
    constexpr double gap = 4;
    // Three caption-and-box pairs with two gaps between them, measured back from 198. With a box
    // of 24, for example, first is 198 - 102 - 8 = 88, the pairs start at 88, 126 and 164, and the
    // last ends at 198.
    const double first = 198 - 3 * (caption + box) - 2 * gap;
    for (int i = 0; i < 3; ++i) {
        const double at = first + i * (caption + box + gap);
        summary.text(QRectF(at, 2, caption, 3.5), QString::fromLatin1(items[i].caption), label);
        summary.text(QRectF(at + caption, 2, box, 3.5), FormatCurrencyBRL(items[i].amount.toText()), value);
    }
    report.summary(summary);
    return report.finish();
}
