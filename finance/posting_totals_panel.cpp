/*
 * Supplies a list of postings with its columns, its six totals and the panel that shows them.
 * PostingListTotals turns the list's model into one PostingTotals, which then goes two ways: Show
 * writes it into the panel's labels, CopyTo into the printed list's fields. Both ask PostingTotals
 * for the open and settled sums, so screen and paper differ in number format but not in figures.
 * ShowPending overwrites the labels until the next Show.
 */
#include "finance/posting_totals_panel.h"

#include "common/text_utils.h"
#include "finance/posting_report.h"

#include <QGridLayout>
#include <QLabel>

QList<GridColumn> PostingListGridColumns()
{
    return {
        {QStringLiteral("Código"), 43, QStringLiteral("ID_LAN")},
        {QStringLiteral("Tipo"), 26, QStringLiteral("TIP")},
        {QStringLiteral("Cadastro Geral"), 173, QStringLiteral("CADGERNOM")},
        {QStringLiteral("Plano de Contas"), 127, QStringLiteral("PLCNOM")},
        {QStringLiteral("Documento"), 71, QStringLiteral("DOC")},
        {QStringLiteral("Vencimento"), 64, QStringLiteral("DAT_V"), FieldFormat::date()},
        {QStringLiteral("Valor"), 70, QStringLiteral("VLR"), FieldFormat::moneyPlain()},
        {QStringLiteral("Saldo"), 70, QStringLiteral("SLD"), FieldFormat::moneyPlain()},
    };
}

PostingTotals PostingListTotals(const MaintenanceListModel &model)
{
    if (model.HasAggregates())
        return PostingTotals::FromAggregates(model.Aggregates());
    // Without the server's sums the rows are added up here. Row numbers start at 1 and include
    // DataRows itself; a list with no rows leaves the totals as constructed.
    PostingTotals totals;
    for (int r = 1; r <= model.DataRows(); ++r)
        totals.add(model.Value(QStringLiteral("TIP"), r).toString(), PostingAmount(model.Value(QStringLiteral("SLD"), r)),
                   PostingAmount(model.Value(QStringLiteral("VLR_BX"), r)));
    return totals;
}

PostingTotalsPanel::PostingTotalsPanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("P_SALDOS"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(1);
    // Builds a caption and amount pair and returns the amount, the part that changes later. A
    // column n takes grid columns 2n and 2n + 1, so column 2 fills grid columns 4 and 5. The panel
    // is the parent of both labels and deletes them.
    auto total = [&](const char *name, const QString &caption, const char *colour, int row, int column) {
        auto *c = new QLabel(caption + QStringLiteral(" ........................"), this);
        auto *v = new QLabel(QStringLiteral("0,00"), this);
        v->setObjectName(QString::fromLatin1(name));
        v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        v->setMinimumWidth(110);
        const QString style = QStringLiteral("font-weight: bold; color: %1;").arg(QString::fromLatin1(colour));
        c->setStyleSheet(style);
        v->setStyleSheet(style);
        grid->addWidget(c, row, 2 * column);
        grid->addWidget(v, row, 2 * column + 1);
        return v;
    };
    LabelPAG = total("LabelPAG", QStringLiteral("A Pagar:"), "red", 0, 0);
    LabelREC = total("LabelREC", QStringLiteral("A Receber:"), "blue", 0, 1);
    LabelSLD = total("LabelSLD", QStringLiteral("Em Aberto:"), "green", 0, 2);
    LabelPAG_L = total("LabelPAG_L", QStringLiteral("Pagamentos:"), "maroon", 1, 0);
    LabelREC_L = total("LabelREC_L", QStringLiteral("Recebimentos:"), "navy", 1, 1);
    LabelSLD_L = total("LabelSLD_L", QStringLiteral("Liquidados:"), "black", 1, 2);
}

void PostingTotalsPanel::Show(const PostingTotals &totals)
{
    auto show = [](QLabel *label, const Amount &a) { label->setText(FormatMoney(0, a.toText())); };
    show(LabelPAG, totals.toPay);
    show(LabelREC, totals.toReceive);
    show(LabelSLD, totals.open());
    show(LabelPAG_L, totals.payments);
    show(LabelREC_L, totals.receipts);
    show(LabelSLD_L, totals.settled());
}

void PostingTotalsPanel::ShowPending()
{
    // The loop has to name all six amount labels: one left out would go on showing its previous
    // figure as if it were current.
    for (QLabel *label : {LabelPAG, LabelREC, LabelSLD, LabelPAG_L, LabelREC_L, LabelSLD_L})
        label->setText(kListTotalsPendingFigure);
}

// Reads the totals and not the labels, whose text has no thousands dots and may be the pending
// text. That is why it can be static and needs no panel.
void PostingTotalsPanel::CopyTo(const PostingTotals &totals, TFLAN_I &report)
{
    report.QR_PAG = totals.toPay.toGroupedText();
    report.QR_REC = totals.toReceive.toGroupedText();
    report.QR_SLD = totals.open().toGroupedText();
    report.QRPAG_L = totals.payments.toGroupedText();
    report.QRREC_L = totals.receipts.toGroupedText();
    report.QRSLD_L = totals.settled().toGroupedText();
}
