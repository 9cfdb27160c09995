/*
 * Turns the rows of a closing query into a paged report, one detail band per row, followed by a
 * totals band. Both layouts describe their columns once, and that list drives the page header, the
 * detail lines and the sums. The row source is read forward a single time, so the totals are
 * gathered while the rows are being printed. The totals band is therefore built after the details
 * and before the report is finished.
 */
#include "finance_reports/collections_closing_report.h"

#include "finance_reports/closing_report_layout.h"

namespace {

// Lays the rows out and returns the sums of the amount columns, in column order.
QList<Amount> Details(BandReport &report, RowSource &rows, const QList<ClosingColumn> &columns,
                      const QStringList &fields)
{
    // One slot per column, text columns included, so an index into the result is also an index
    // into the column list. The slots of text columns keep their initial value.
    QList<Amount> sums(columns.size());
    while (rows.next()) {
        QStringList values;
        for (int i = 0; i < columns.size(); ++i) {
            // Fields pair with columns by position alone, so the field list needs at least as many
            // names as there are columns, in the same order.
            const QVariant value = rows.value(fields.at(i));
            if (!columns.at(i).amount) {
                values << value.toString();
                continue;
            }
            // The converted amount is both added and printed, so the total is built from the same
            // figures the reader sees on the lines.
            const Amount amount = ClosingAmount(value);
            sums[i] += amount;
            values << ClosingAmountText(amount);
        }
        report.detail(ClosingDetail(columns, values));
    }
    return sums;
}

} // namespace

ReportDocument TFFECHPLC_I::RPLC(RowSource &rows, const QDate &start, const QDate &end, const QImage &logo)
{
    const QList<ClosingColumn> columns = {{QStringLiteral("Código"), 2, 15},
                                          {QStringLiteral("Plano de Contas"), 18, 50},
                                          {QStringLiteral("Valor"), 69, 30, true}};
    BandReport report(ClosingPage(), QStringLiteral("Fechamento"));
    report.setPageHeader(ClosingHeader(QStringLiteral("Relatório de Fechamento Plano de Contas"), logo, start, end,
                                       QStringLiteral("até"), columns));
    report.setPageFooter(ClosingFooter());
    // With no rows the loop adds nothing and the totals band is still printed, from the initial
    // sums.
    const QList<Amount> sums =
        Details(report, rows, columns, {QStringLiteral("PLC"), QStringLiteral("PLCNOM"), QStringLiteral("TOT")});
    Band summary(7);
    summary.line(QPointF(2, 0.5), QPointF(198, 0.5), 0.2);
    summary.text(QRectF(165, 2, 14, 3.5), QStringLiteral("Valor Total"), TextStyle::Make(7, true));
    TextStyle total = TextStyle::Make(7, false, Qt::AlignRight | Qt::AlignTop);
    total.whole = true;
    // Index 2 is the amount column, the third in the list. The total ends at 178 + 20 = 198, level
    // with the end of the rule above it, and not under its own column, which ends at 69 + 30 = 99.
    summary.text(QRectF(178, 2, 20, 3.5), ClosingAmountText(sums.at(2)), total);
    report.summary(summary);
    return report.finish();
}

ReportDocument TFFECHPLC_I::RDOC(RowSource &rows, const QDate &start, const QDate &end, const QImage &logo)
{
    // Every amount column as wide as -99.999.999,99: the billing's name
    // gives the room.
    const QList<ClosingColumn> columns = {
        {QStringLiteral("Código"), 2, 12},
        {QStringLiteral("Cobrança"), 15, 49},
        {QStringLiteral("Valor do Titulo"), 65, 19, true},
        {QStringLiteral("Valor Baixado"), 85, 19, true},
        {QStringLiteral("Acréscimos"), 105, 17, true},
        {QStringLiteral("Descontos"), 123, 17, true},
        {QStringLiteral(" Cobrança"), 141, 17, true},
        {QStringLiteral("Valor Liquido"), 159, 19, true},
        {QStringLiteral("Saldo"), 179, 19, true},
    };
    // Same order as the columns above: VLR_R at index 2 fills the title's value and SLD_T at index
    // 8 the balance. Moving an entry in one list alone would print amounts under the wrong
    // heading.
    const QStringList fields = {QStringLiteral("COB"),   QStringLiteral("DES"),   QStringLiteral("VLR_R"),
                                QStringLiteral("VLR_B"), QStringLiteral("VLR_A"), QStringLiteral("VLR_D"),
                                QStringLiteral("VLR_T"), QStringLiteral("VLR_L"), QStringLiteral("SLD_T")};
    BandReport report(ClosingPage(), QStringLiteral("Fechamento"));
    report.setPageHeader(ClosingHeader(QStringLiteral("Relatório de Fechamento Cobranças"), logo, start, end,
                                       QStringLiteral("até"), columns));
    report.setPageFooter(ClosingFooter());
    const QList<Amount> sums = Details(report, rows, columns, fields);
    const QStringList labels = {QStringLiteral("Total Titulo"),     QStringLiteral("Total Baixado"),
                                QStringLiteral("Total Acréscimos"), QStringLiteral("Total Descon."),
                                QStringLiteral("Total Cobran."),    QStringLiteral("Total Liquido"),
                                QStringLiteral("Total Saldo")};
    Band summary(10);
    summary.line(QPointF(2, 0.5), QPointF(198, 0.5), 0.2);
    // The longest labels only fit their columns a size smaller.
    const TextStyle label = TextStyle::Make(6, true, Qt::AlignRight | Qt::AlignTop);
    TextStyle value = TextStyle::Make(7, false, Qt::AlignRight | Qt::AlignTop);
    value.whole = true;
    // The offset of 2 skips the code and name columns. The first label takes column 2 and the
    // seventh, at i = 6, takes column 8, so a new amount column also needs its label here.
    for (int i = 0; i < labels.size(); ++i) {
        const ClosingColumn &c = columns.at(i + 2);
        // The label box starts one unit further left but keeps the column's right edge: for the
        // first amount, 64 + 20 = 84, the same as 65 + 19. Label and total thus stay aligned with
        // the figures above them.
        summary.text(QRectF(c.left - 1, 2, c.width + 1, 3.5), labels.at(i), label);
        summary.text(QRectF(c.left, 6, c.width, 3.5), ClosingAmountText(sums.at(i + 2)), value);
    }
    report.summary(summary);
    return report.finish();
}
