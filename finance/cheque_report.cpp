/*
 * Defines the columns of the printed cheque list and turns a prepared list report into MOD_01,
 * with Letter paper and a block of three sums in the summary. The sums come in as finished text
 * and are only placed here.
 */
#include "finance/cheque_report.h"

QList<ListColumn> TFCHQ_I::Columns()
{
    return {
        {QStringLiteral("ID_CHQ"), QStringLiteral("Código"), PixelsToMm(50)},
        {QStringLiteral("TIT"), QStringLiteral("Titular"), PixelsToMm(250)},
        {QStringLiteral("TIP"), QStringLiteral("Tipo"), PixelsToMm(35), {}, Qt::AlignHCenter},
        {QStringLiteral("DAT_V"), QStringLiteral("Vencimento"), PixelsToMm(70), FieldFormat::date(), Qt::AlignHCenter},
        {QStringLiteral("VLR"), QStringLiteral("Valor"), PixelsToMm(80), FieldFormat::money(), Qt::AlignRight},
        {QStringLiteral("ORIG"), QStringLiteral("Origem")},
    };
}

void TFCHQ_I::MOD_01(ListReport &list, const QString &QR_CRE, const QString &QR_DEB, const QString &QR_SLD)
{
    list.Page.paper = Paper::Letter;
    // Read after the paper is chosen, so that the width is that of Letter.
    const double width = list.Page.printableRect().width();
    const QList<QPair<QString, QString>> sums = {
        {QStringLiteral("Créditos"), QR_CRE}, {QStringLiteral("Débitos"), QR_DEB}, {QStringLiteral("Saldo"), QR_SLD}};
    // Captured by value: the function is kept in the report and outlives this call's locals.
    list.SummaryExtra = [width, sums](Band &summary) {
        // Each caption over its sum, the three side by side under the count.
        const TextStyle caption = TextStyle::Make(8, false, Qt::AlignHCenter | Qt::AlignTop);
        TextStyle value = TextStyle::Make(8, true, Qt::AlignHCenter | Qt::AlignTop);
        value.whole = true;
        const double cell = 40;
        // Flush right: a printable width of 196 puts the cells at 76, 116 and 156.
        const double left = width - 3 * cell;
        for (int i = 0; i < sums.size(); ++i) {
            const double x = left + i * cell;
            summary.text(QRectF(x, 8, cell, 4.5), sums[i].first, caption);
            summary.text(QRectF(x, 12.5, cell, 4.5), sums[i].second, value);
        }
        summary.setHeight(19);
    };
}
