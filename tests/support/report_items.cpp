/*
 * Reads a finished report document back and judges it by the items on its pages. The text checks
 * walk the pages in order and return a description of the first fault found, or an empty string.
 * They tell neighbouring lines and overlaps from the boxes' coordinates in mm, with a small
 * tolerance because these are floating-point sums. DrawnSpan gives the true extent of a one-line
 * text, which may differ from its box.
 */
#include "support/report_items.h"

#include "common/report/barcode_i25.h"
#include "common/report/report_band.h"

// The list holds pointers to the document's items, not copies, so the document must outlive it.
QList<const BarcodeItem *> BarCodesOnPage(const ReportDocument &doc, int pageIndex)
{
    QList<const BarcodeItem *> codes;
    for (const ReportItem &item : doc.page(pageIndex).items)
        if (const auto *b = std::get_if<BarcodeItem>(&item))
            codes.append(b);
    return codes;
}

QString DecodeInterleaved2of5(const BarcodeItem &code)
{
    const std::vector<bool> &e = code.wide;
    // Seven elements are the least there can be: four narrow ones to start and three to stop. A
    // code of just those gives no digits.
    if (e.size() < 7 || e[0] || e[1] || e[2] || e[3])
        return QStringLiteral("bad start");
    // Built once, at the first call. Each pattern stands at the index of its digit, so indexOf
    // gives the digit itself, or -1 for a pattern that is none.
    static const QList<QList<bool>> patterns = [] {
        QList<QList<bool>> p;
        for (int d = 0; d < 10; ++d) {
            const std::vector<bool> v = Interleaved2of5::DigitPattern(d);
            p.append(QList<bool>(v.begin(), v.end()));
        }
        return p;
    }();
    QString digits;
    size_t i = 4;
    // Goes on while more than the three stop elements remain. A pair takes ten, bars at even
    // offsets and spaces at odd ones: with 27 elements, i goes 4, 14, 24 and four digits are read.
    while (i + 3 < e.size()) {
        QList<bool> bars, spaces;
        for (int k = 0; k < 5; ++k) {
            bars.append(e[i + 2 * k]);
            spaces.append(e[i + 2 * k + 1]);
        }
        const int a = patterns.indexOf(bars), b = patterns.indexOf(spaces);
        if (a < 0 || b < 0)
            return QStringLiteral("bad pair");
        digits += QString::number(a) + QString::number(b);
        i += 10;
    }
    // What is left must be exactly a wide bar, a narrow space and a narrow bar.
    if (e.size() - i != 3 || !e[i] || e[i + 1] || e[i + 2])
        return QStringLiteral("bad stop");
    return digits;
}

// In a box from 10 to 50 mm, a text 12 mm wide spans 38..50 aligned right, 24..36 centred and
// 10..22 otherwise. A text wider than its box is not clipped here, so the caller sees it stick
// out.
QPair<double, double> DrawnSpan(const TextItem &t)
{
    const double width = Band::TextWidth(t.text, t.style);
    double left = t.rect.left();
    if (t.style.alignment & Qt::AlignRight)
        left = t.rect.right() - width;
    else if (t.style.alignment & Qt::AlignHCenter)
        left = t.rect.left() + (t.rect.width() - width) / 2;
    return {left, left + width};
}

QString DescribeText(const TextItem &t)
{
    return QStringLiteral("\"%1\" at %2..%3 mm, top %4").arg(t.text).arg(t.rect.left()).arg(t.rect.right()).arg(t.rect.top());
}

QString TextOutOfPlace(const ReportDocument &doc)
{
    constexpr double tolerance = 0.01;
    // The page's printable edge, with what a layout drawn in screen pixels
    // rounds to.
    const QRectF page = doc.setup().printableRect().adjusted(-0.05, 0, 0.05, 0);
    for (int p = 0; p < doc.pageCount(); ++p) {
        QList<const TextItem *> texts;
        for (const ReportItem &item : doc.page(p).items) {
            if (const auto *t = std::get_if<TextItem>(&item); t && !t->text.isEmpty())
                texts << t;
        }
        auto span = [](const TextItem &t) {
            return t.style.wordWrap ? qMakePair(t.rect.left(), t.rect.right()) : DrawnSpan(t);
        };
        for (const TextItem *t : std::as_const(texts)) {
            if (t->style.wordWrap)
                continue; // wrapped at its box's width
            const auto [left, right] = DrawnSpan(*t);
            if (left < t->rect.left() - tolerance || right > t->rect.right() + tolerance)
                return QStringLiteral("drawn at %1..%2 mm, outside its box: %3").arg(left).arg(right).arg(DescribeText(*t));
            if (left < page.left() - tolerance || right > page.right() + tolerance)
                return QStringLiteral("outside the page: ") + DescribeText(*t);
        }
        // Each pair is compared once, the second always later in the list than the first.
        for (qsizetype i = 0; i < texts.size(); ++i) {
            for (qsizetype j = i + 1; j < texts.size(); ++j) {
                const QRectF a = texts[i]->rect, b = texts[j]->rect;
                // The height two boxes share: 10..14 and 12..16 share 2 mm and are compared,
                // 10..14 and 14..18 only touch and are passed over.
                if (std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top()) <= tolerance)
                    continue;
                const auto da = span(*texts[i]), db = span(*texts[j]);
                // Two spans overlap when each ends after the other begins: 10..30 and 29..40 do,
                // 10..30 and 30..40 do not.
                if (da.second > db.first + tolerance && db.second > da.first + tolerance)
                    return DescribeText(*texts[i]) + QStringLiteral(" overlaps ") + DescribeText(*texts[j]);
            }
        }
    }
    return {};
}

namespace {

bool InFigure(QChar c)
{
    return c.isDigit() || QStringLiteral(".,/-").contains(c);
}

} // namespace

QString FigureNotWhole(const ReportDocument &doc)
{
    for (int p = 0; p < doc.pageCount(); ++p) {
        QList<const TextItem *> texts;
        // Empty texts are left out, as back() and front() below need a character to read.
        for (const ReportItem &item : doc.page(p).items)
            if (const auto *t = std::get_if<TextItem>(&item); t && !t->text.isEmpty())
                texts << t;
        for (const TextItem *t : std::as_const(texts)) {
            // Looks at the first ellipsis only. In "12.360.98…" it is at 9 with an 8 before it, a
            // fault; after a letter it is let pass. One at 0 has nothing before it.
            const qsizetype cut = t->text.indexOf(QChar(0x2026));
            if (cut > 0 && InFigure(t->text.at(cut - 1)))
                return QStringLiteral("a figure cut: ") + DescribeText(*t);
        }
        // The lines of one whole text stand one right under the other in
        // boxes of one width.
        for (const TextItem *above : std::as_const(texts))
            for (const TextItem *below : std::as_const(texts))
                if (qAbs(below->rect.top() - above->rect.bottom()) < 0.01 && below->rect.left() == above->rect.left()
                    && below->rect.width() == above->rect.width() && InFigure(above->text.back())
                    && InFigure(below->text.front()))
                    return QStringLiteral("a figure broken over two lines: ") + DescribeText(*above)
                           + QStringLiteral(" over ") + DescribeText(*below);
    }
    return {};
}

PrintedHeading FindHeading(const ReportDocument &doc, const QString &heading)
{
    PrintedHeading found;
    if (doc.pageCount() == 0)
        return found;
    const QString firstWord = heading.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
    QList<const TextItem *> texts;
    for (const ReportItem &item : doc.page(0).items)
        if (const auto *t = std::get_if<TextItem>(&item); t && !t->text.isEmpty())
            texts << t;
    // Top to bottom, so that the lines under a heading are met in order by the single pass below;
    // being stable, it keeps the laid-out order among equal tops.
    std::stable_sort(texts.begin(), texts.end(), [](const TextItem *a, const TextItem *b) {
        return a->rect.top() < b->rect.top();
    });
    for (const TextItem *t : std::as_const(texts)) {
        QString start = t->text;
        if (start.endsWith(QChar(0x2026)))
            start.chop(1);
        // The text must hold at least the heading's first word, or a lone "L" would pass for the
        // start of "Listagem".
        if (!start.startsWith(firstWord) || !heading.startsWith(start))
            continue;
        found.text = t->text;
        found.lines = 1;
        found.points = t->style.font.pointSizeF();
        found.rect = t->rect;
        // Each line taken moves the bottom of found.rect down, so the next must begin there: from
        // a heading at 10..16, a line at 16..22 is joined, then one that begins at 22.
        for (const TextItem *below : std::as_const(texts))
            if (qAbs(below->rect.top() - found.rect.bottom()) < 0.01 && below->rect.left() == t->rect.left()
                && below->rect.width() == t->rect.width()) {
                found.text += QLatin1Char(' ') + below->text;
                ++found.lines;
                found.rect = found.rect.united(below->rect);
            }
        break;
    }
    return found;
}

QStringList LineOfText(const ReportDocument &doc, const QString &text)
{
    const QList<PageText> found = doc.find(text);
    if (found.isEmpty())
        return {};
    QStringList line;
    // The first place found sets the page and the height; texts elsewhere on that page are
    // skipped.
    for (const PageText &t : doc.textsOnPage(found.first().page))
        if (qAbs(t.rect.top() - found.first().rect.top()) < 0.01)
            line << t.text;
    return line;
}
