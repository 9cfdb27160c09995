#include "finance/cheque_report.h"

#include "common/report/report_preview.h"

namespace {

// Widths of the original layout, drawn at 96 pixels an inch.
constexpr double Mm(double pixels)
{
    return pixels * 25.4 / 96.0;
}

} // namespace

QList<ListColumn> TFCHQ_I::Columns()
{
    return {
        {QStringLiteral("ID_CHQ"), QStringLiteral("Código"), Mm(50)},
        {QStringLiteral("TIT"), QStringLiteral("Titular"), Mm(250)},
        {QStringLiteral("TIP"), QStringLiteral("Tipo"), Mm(35), {}, Qt::AlignHCenter},
        {QStringLiteral("DAT_V"), QStringLiteral("Vencimento"), Mm(70), FieldFormat::date(), Qt::AlignHCenter},
        {QStringLiteral("VLR"), QStringLiteral("Valor"), Mm(80), FieldFormat::money(), Qt::AlignRight},
        {QStringLiteral("ORIG"), QStringLiteral("Origem")},
    };
}

ReportDocument TFCHQ_I::MOD_01(RowSource &rows) const
{
    ListReport list;
    list.Caption = Caption;
    list.TITULO = TITULO;
    list.RODAPE = RODAPE;
    list.EditLOGO = EditLOGO;
    list.EditLOGOStretch = EditLOGOStretch;
    list.Columns = Columns();
    list.Page.paper = Paper::Letter;
    const double width = list.Page.printableRect().width();
    const QList<QPair<QString, QString>> sums = {
        {QStringLiteral("Créditos"), QR_CRE}, {QStringLiteral("Débitos"), QR_DEB}, {QStringLiteral("Saldo"), QR_SLD}};
    list.SummaryExtra = [width, sums](Band &summary) {
        // Each caption over its sum, the three side by side under the count.
        const TextStyle caption = TextStyle::Make(8, false, Qt::AlignHCenter | Qt::AlignTop);
        const TextStyle value = TextStyle::Make(8, true, Qt::AlignHCenter | Qt::AlignTop);
        const double cell = 40;
        const double left = width - 3 * cell;
        for (int i = 0; i < sums.size(); ++i) {
            const double x = left + i * cell;
            summary.text(QRectF(x, 8, cell, 4.5), sums[i].first, caption);
            summary.text(QRectF(x, 12.5, cell, 4.5), sums[i].second, value);
        }
        summary.setHeight(19);
    };
    return list.MOD_01(rows);
}

void TFCHQ_I::PreviewMOD_01(RowSource &rows, QWidget *parent) const
{
    ReportPreview::Exec(MOD_01(rows), parent);
}
