// The posting receipt's layout (MOD_03 of TFLAN_I). Positions are those of
// the original design, in screen units of 1/96 inch, converted here.
#include "finance/posting_report.h"

#include "common/report/band_report.h"
#include "common/report/report_band.h"
#include "common/report/report_preview.h"

namespace {

double Mm(double designUnits)
{
    return designUnits * 25.4 / 96.0;
}

QRectF Box(double left, double top, double width, double height)
{
    return QRectF(Mm(left), Mm(top), Mm(width), Mm(height));
}

} // namespace

ReportDocument TFLAN_I::MOD_03() const
{
    PageSetup page;
    page.margins = {10, 10, 10, 10};
    ReportDocument doc(page, Receipt.caption.isEmpty() ? QStringLiteral("Relatório de Lançamentos Financeiros")
                                                       : Receipt.caption);
    const PostingReceiptTexts &r = Receipt;
    const TextStyle plain10 = TextStyle::Make(10);
    const TextStyle plain8 = TextStyle::Make(8);
    const TextStyle bold10 = TextStyle::Make(10, true);
    const TextStyle title = TextStyle::Make(14, true, Qt::AlignHCenter | Qt::AlignTop);
    const TextStyle right = TextStyle::Make(10, false, Qt::AlignRight | Qt::AlignTop);
    const TextStyle rule = TextStyle::Make(12);
    TextStyle memo = plain10;
    memo.wordWrap = true;
    TextStyle amount = plain10;
    amount.whole = true;

    // Copy B repeats copy A 560 units lower, but for its place-and-date line
    // and signature, which sit a little apart.
    auto copy = [&](bool upper, Band &b) {
        const double y = upper ? 0 : 560;
        b.line(QPointF(0, Mm(y)), QPointF(Mm(718), Mm(y)), 0.3);
        b.line(QPointF(0, Mm(y + 75)), QPointF(Mm(718), Mm(y + 75)), 0.3);
        b.image(Box(2, y + 3, 120, 70), EditLOGO3, EditLOGO3Stretch);
        b.text(Box(130, y + 3, 588, 17), r.letterhead.name, plain10);
        b.text(Box(130, y + 20, 588, 17), r.letterhead.documentLine, plain10);
        b.text(Box(130, y + 40, 588, 15), r.letterhead.addressLine, plain8);
        b.text(Box(130, y + 56, 588, 15), r.letterhead.contactLine, plain8);
        b.text(Box(0, y + 90, 718, 24), r.title, title);
        // The counterparty's CPF or CNPJ and the amount with its words are
        // read whole: the name gives way to the document, the words go on
        // over further lines, and a line that took more moves the ones
        // under it down, into the room of the description.
        double pushed = 0;
        auto line = [&](double top, double captionWidth, const QString &caption, const QString &text,
                        const QString &wholeEnd, const TextStyle &style) {
            b.text(Box(5, y + top, captionWidth - 5, 17).translated(0, pushed), caption, bold10);
            const QRectF box = Box(captionWidth, y + top, 718 - captionWidth, 17).translated(0, pushed);
            pushed += std::max(0.0, b.text(box, text, wholeEnd, style).rect.bottom() - box.bottom());
        };
        line(130, 95, r.counterpartyCaption, r.counterparty, r.counterpartyDocument, plain10);
        line(160, 120, QStringLiteral("a quantia de:  R$"), r.amount, QString(), amount);
        line(190, 115, QStringLiteral("Proveniente de:"), r.account, QString(), plain10);
        b.text(Box(5, y + 220, 85, 17).translated(0, pushed), QStringLiteral("Referente a:"), bold10);
        b.text(Box(90, y + 220, 620, 160).adjusted(0, pushed, 0, 0), r.description, memo);
        b.text(upper ? Box(5, 400, 350, 17) : Box(0, 955, 350, 17), r.placeAndDate, right);
        const double signLeft = upper ? 460 : 455;
        const double signTop = upper ? 450 : 1010;
        // As tall as the rule's glyphs: "Assinatura" comes 17 units under it.
        b.text(Box(signLeft, signTop, 258, 17), QStringLiteral("____________________________"), rule);
        b.text(Box(signLeft, signTop + 17, 258, 17), QStringLiteral("Assinatura"), plain10);
    };

    Band band(Mm(1047));
    copy(true, band);
    QString dashes;
    for (int i = 0; i < 60; ++i)
        dashes += QStringLiteral("- ");
    band.text(Box(0, 512, 718, 15), dashes.trimmed(), TextStyle::Make(8, false, Qt::AlignHCenter | Qt::AlignTop));
    copy(false, band);
    ReportPage &p = doc.addPage();
    PlaceBand(p, band, QPointF(page.margins.left, page.margins.top));
    return doc;
}

void TFLAN_I::PreviewMOD_03(QWidget *parent) const
{
    ReportPreview::Exec(MOD_03(), parent);
}
