#include "finance_reports/daily_closing_report.h"

#include "common/report/band_report.h"
#include "common/report/field_format.h"
#include "common/text_utils.h"
#include "finance_reports/closing_report_layout.h"

namespace {

QList<ClosingColumn> Columns()
{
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
    while (rows.next()) {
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
    const TextStyle value = TextStyle::Make(7, false, Qt::AlignRight | Qt::AlignTop);
    const struct {
        const char *caption;
        double at;
        Amount amount;
    } items[] = {{"Debito", 110, totals.debit}, {"Credito", 140, totals.credit}, {"Total", 170, totals.total}};
    for (const auto &item : items) {
        summary.text(QRectF(item.at, 2, 10, 3.5), QString::fromLatin1(item.caption), label);
        summary.text(QRectF(item.at + 10, 2, 18, 3.5), FormatCurrencyBRL(item.amount.toText()), value);
    }
    report.summary(summary);
    return report.finish();
}
