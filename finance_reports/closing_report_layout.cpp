/*
 * Builds the page, header, detail line and footer from which a closing report is put together, in
 * millimetres throughout. A layout passes one list of ClosingColumn to both ClosingHeader and
 * ClosingDetail, and this shared list keeps the captions above their values. ClosingAmount and
 * ClosingAmountText convert amounts on the way in and out.
 */
#include "finance_reports/closing_report_layout.h"

#include "common/db.h"
#include "common/text_utils.h"
#include "common/report/page_frame.h"

namespace {

constexpr double kLine = 3.5;

} // namespace

PageSetup ClosingPage()
{
    // Side margins of 5 mm leave 200 mm of an A4 sheet's 210, and the header's frame and rules run
    // from 2 to 198 within them.
    PageSetup page;
    page.margins = PageMargins{5, 10, 5, 10};
    return page;
}

Band ClosingHeader(const QString &title, const QImage &logo, const QDate &start, const QDate &end,
                   const QString &until, const QList<ClosingColumn> &columns)
{
    Band head(20);
    head.frame(QRectF(2, 0, 196, 13));
    head.image(QRectF(3, 1, 21, 11), logo, true);
    const TextStyle big = TextStyle::Make(10, true);
    head.text(QRectF(26, 1.5, 170, 5), title, TextStyle::Make(10, true, Qt::AlignHCenter | Qt::AlignTop));
    head.text(QRectF(26, 7, 13, 5), QStringLiteral("Do dia"), big);
    head.text(QRectF(39.5, 7, 22, 5), DateToText(start), big);
    head.text(QRectF(62, 7, 6, 5), until, big);
    head.text(QRectF(68.5, 7, 22, 5), DateToText(end), big);
    head.line(QPointF(2, 13.5), QPointF(198, 13.5), 0.2);
    const TextStyle caption = TextStyle::Make(7, true);
    TextStyle right = caption;
    right.alignment = Qt::AlignRight | Qt::AlignTop;
    for (const ClosingColumn &c : columns)
        head.text(QRectF(c.left, 14.5, c.width, kLine), c.caption, c.amount ? right : caption);
    head.line(QPointF(2, 19), QPointF(198, 19), 0.2);
    return head;
}

Band ClosingDetail(const QList<ClosingColumn> &columns, const QStringList &values)
{
    Band line(kLine);
    const TextStyle cell = TextStyle::Make(7);
    TextStyle right = cell;
    right.alignment = Qt::AlignRight | Qt::AlignTop;
    right.whole = true;
    for (int i = 0; i < columns.size(); ++i) {
        const ClosingColumn &c = columns.at(i);
        // Values are matched to columns by position. QStringList::value gives an empty text past
        // the end, so a short list leaves its last columns blank, and surplus values are not
        // printed.
        line.text(QRectF(c.left, 0.2, c.width, kLine - 0.2), values.value(i), c.amount ? right : cell);
    }
    return line;
}

Band ClosingFooter()
{
    return StampedPageFooter(ClosingPage().printableRect().width(), QString());
}

QString ClosingAmountText(const Amount &amount)
{
    return amount.toGroupedText();
}

Amount ClosingAmount(const QVariant &value)
{
    const QString text = DisplayText(value, true).trimmed();
    // Blank text is caught before the conversion, so fromText is not asked to read an empty
    // string.
    return text.isEmpty() ? Amount() : Amount::fromText(text);
}
