#include "finance/posting_report.h"

#include "common/report/report_preview.h"

namespace {

// Widths of the original layout, drawn at 96 pixels an inch.
constexpr double PostingReportMm(double pixels)
{
    return pixels * 25.4 / 96.0;
}

} // namespace

QList<ListColumn> TFLAN_I::Columns()
{
    return {
        {QStringLiteral("ID_LAN"), QStringLiteral("Código"), PostingReportMm(45)},
        {QStringLiteral("TIP"), QStringLiteral("Tipo"), PostingReportMm(25), {}, Qt::AlignHCenter},
        // The payee takes room from the history, and what the page leaves:
        // payees that begin alike ("COOPERATIVA DE TRANSPORTES ...") read apart.
        {QStringLiteral("CADGERNOM"), QStringLiteral("Cadastro Geral"), PostingReportMm(220)},
        {QStringLiteral("HIS"), QStringLiteral("Histórico"), PostingReportMm(100)},
        {QStringLiteral("DAT_V"), QStringLiteral("Vencimento"), PostingReportMm(70), FieldFormat::date(),
         Qt::AlignHCenter},
        {QStringLiteral("VLR"), QStringLiteral("Valor"), PostingReportMm(75), FieldFormat::money(), Qt::AlignRight},
        {QStringLiteral("VLR_BX"), QStringLiteral("Baixa"), PostingReportMm(75), FieldFormat::money(), Qt::AlignRight},
        {QStringLiteral("SLD"), QStringLiteral("Saldo"), PostingReportMm(75), FieldFormat::money(), Qt::AlignRight},
    };
}

ReportDocument TFLAN_I::MOD_01(RowSource &rows) const
{
    ListReport list;
    list.Caption = Caption;
    list.TITULO = TITULO;
    list.RODAPE = RODAPE;
    list.EditLOGO = EditLOGO;
    list.EditLOGOStretch = EditLOGOStretch;
    list.Columns = Columns();
    const double width = list.Page.printableRect().width();
    list.RowsRead = RowsRead;
    // The totals are taken when the summary is laid out, after RowsRead.
    list.SummaryExtra = [this, width](Band &summary) {
        const QList<QPair<QString, QString>> totals = {
            {QStringLiteral("A Pagar:"), QR_PAG},        {QStringLiteral("A Receber:"), QR_REC},
            {QStringLiteral("Em Aberto:"), QR_SLD},      {QStringLiteral("Pagamentos:"), QRPAG_L},
            {QStringLiteral("Recebimentos:"), QRREC_L},  {QStringLiteral("Liquidados:"), QRSLD_L},
        };
        // Two rows of three captions, each dotted out to its total.
        const TextStyle caption = TextStyle::Make(8, false);
        TextStyle value = TextStyle::Make(8, true, Qt::AlignRight | Qt::AlignTop);
        value.whole = true;
        const double cell = width / 3;
        for (int i = 0; i < totals.size(); ++i) {
            const double x = (i % 3) * cell;
            const double y = 9 + (i / 3) * 6;
            summary.text(QRectF(x + 1, y, cell - 32, 4.5), totals[i].first, caption);
            summary.line(QPointF(x + 1, y + 4.2), QPointF(x + cell - 3, y + 4.2), 0.15, Qt::DotLine);
            summary.text(QRectF(x + cell - 32, y, 29, 4.5), totals[i].second, value);
        }
        summary.setHeight(22);
    };
    return list.MOD_01(rows);
}

void TFLAN_I::PreviewMOD_01(RowSource &rows, QWidget *parent) const
{
    ReportPreview::Exec(MOD_01(rows), parent);
}
