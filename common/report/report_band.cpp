#include "report_band.h"

#include "barcode_i25.h"

#include <QFontMetricsF>
#include <QHash>
#include <QTextLayout>
#include <QtCharts/QChart>

#include <cmath>
#include <memory>
#include <utility>

namespace {

// Texts are measured at the resolution PDFs are written with, in
// unhinted glyphs, so the room they take is the same on every output.
constexpr double kMeasureDpi = 1200.0;

const QImage &measureDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(qRound(kMeasureDpi / 0.0254));
        image.setDotsPerMeterY(qRound(kMeasureDpi / 0.0254));
        return image;
    }();
    return device;
}

constexpr double pxToMm(double px) { return px * 25.4 / kMeasureDpi; }
constexpr double mmToPx(double mm) { return mm * kMeasureDpi / 25.4; }

// The metrics of one font on the measuring device, with what makes most
// texts cheap to fit: the advance of each Latin-1 character (a text is no
// wider than the sum of its characters' advances, kerning in the report's
// fonts only drawing letters closer), and the widths of the texts measured
// and the shortened texts made lately (a list repeats its names, dates,
// amounts and histories row after row).
struct ElidedKey {
    QString text;
    double room;

    friend bool operator==(const ElidedKey &a, const ElidedKey &b) { return a.room == b.room && a.text == b.text; }
};

size_t qHash(const ElidedKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.text, key.room);
}

struct FontMeasure {
    explicit FontMeasure(const QFont &f) : font(f), metrics(f, &measureDevice())
    {
        for (char16_t c = 0; c <= 0xFF; ++c)
            advance[c] = c < 0x20 || (c >= 0x7F && c < 0xA0) ? -1 : metrics.horizontalAdvance(QChar(c));
    }

    // Width in device pixels of `text` on one line.
    double width(const QString &text)
    {
        const auto known = widths.constFind(text);
        if (known != widths.constEnd())
            return *known;
        // Bounded: a list of a million distinct codes must not keep them all.
        if (widths.size() >= 8192)
            widths.clear();
        const double w = metrics.horizontalAdvance(text);
        widths.insert(text, w);
        return w;
    }

    // `text` cut with an ellipsis at the end to `room` device pixels.
    QString elided(const QString &text, double room)
    {
        ElidedKey key{text, room};
        const auto known = shortened.constFind(key);
        if (known != shortened.constEnd())
            return *known;
        if (shortened.size() >= 4096)
            shortened.clear();
        QString cut = metrics.elidedText(text, Qt::ElideRight, room);
        shortened.insert(std::move(key), cut);
        return cut;
    }

    // Whether `text` surely fits `room` device pixels without shaping it: its
    // characters' advances with 2% to spare, for a font that would set a
    // pair of them apart.
    bool surelyFits(const QString &text, double room) const
    {
        const double limit = room / 1.02;
        double sum = 0;
        for (const QChar c : text) {
            if (c.unicode() > 0xFF || advance[c.unicode()] < 0)
                return false;
            sum += advance[c.unicode()];
            if (sum > limit)
                return false;
        }
        return true;
    }

    QFont font;
    QFontMetricsF metrics;
    double advance[0x100];
    QHash<QString, double> widths;
    QHash<ElidedKey, QString> shortened;
};

// A report uses a handful of fonts; the last ones used are kept. Never
// freed: fonts must not outlive the application object, and a thread's
// storage is freed after it.
FontMeasure &measureOf(const QFont &font)
{
    thread_local auto *fonts = new std::vector<std::unique_ptr<FontMeasure>>;
    // A listing's cells ask for one font line after line.
    thread_local FontMeasure *last = nullptr;
    if (last && last->font == font)
        return *last;
    for (auto &m : *fonts)
        if (m->font == font)
            return *(last = m.get());
    if (fonts->size() >= 16)
        fonts->erase(fonts->begin());
    fonts->push_back(std::make_unique<FontMeasure>(font));
    return *(last = fonts->back().get());
}

bool fitsOneLine(FontMeasure &m, const QString &text, double room)
{
    return m.surelyFits(text, room) || m.width(text) <= room;
}

}

double Band::TextHeight(const QString &text, const TextStyle &style, double width)
{
    const QFontMetricsF &metrics = measureOf(style.font).metrics;
    if (text.isEmpty())
        return pxToMm(metrics.height());
    const QRectF bound = metrics.boundingRect(QRectF(0, 0, mmToPx(width), 1e9),
                                              int(Qt::AlignLeft | Qt::AlignTop) | Qt::TextWordWrap, text);
    return pxToMm(bound.height());
}

double Band::TextWidth(const QString &text, const TextStyle &style)
{
    return pxToMm(measureOf(style.font).width(text));
}

bool Band::Fits(const QString &text, const TextStyle &style, double width)
{
    return fitsOneLine(measureOf(style.font), text, mmToPx(width));
}

QString Band::FittedText(const QString &text, const TextStyle &style, double width)
{
    FontMeasure &m = measureOf(style.font);
    const double room = mmToPx(width);
    if (fitsOneLine(m, text, room))
        return text;
    // A text left whole under a clip would still be whole in a PDF's text
    // and in a copy from it, running on into the next column's.
    return m.elided(text, room);
}

QString Band::FittedText(const QString &text, const QString &wholeEnd, const TextStyle &style, double width)
{
    FontMeasure &m = measureOf(style.font);
    const double room = mmToPx(width);
    const QString joined = text + wholeEnd;
    if (fitsOneLine(m, joined, room))
        return joined;
    const double left = room - m.width(wholeEnd);
    const QString head = left > 0 ? m.elided(text, left) : QString();
    return head + wholeEnd;
}

QStringList Band::WholeLines(const QString &text, const TextStyle &style, double width)
{
    FontMeasure &m = measureOf(style.font);
    const double room = mmToPx(width);
    if (fitsOneLine(m, text, room))
        return {text};
    // Broken between words where it can be, anywhere in a word too long for
    // a line of its own: every character printed, no line wider than the box.
    QTextLayout layout(text, style.font, &measureDevice());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(room);
        const QString part = text.mid(line.textStart(), line.textLength()).trimmed();
        if (!part.isEmpty())
            lines << part;
    }
    layout.endLayout();
    // A box narrower than one character still gets one a line.
    for (const QString &l : std::as_const(lines))
        if (l.size() > 1 && !fitsOneLine(m, l, room)) {
            lines.clear();
            for (const QChar c : text)
                if (!c.isSpace())
                    lines << QString(c);
            break;
        }
    return lines;
}

TextItem &Band::text(const QRectF &rect, const QString &text, const TextStyle &style)
{
    // Most numbers fit their box: no list of lines is made for them.
    if (style.whole && !style.wordWrap && !Fits(text, style, rect.width())) {
        const QStringList lines = WholeLines(text, style, rect.width());
        if (lines.size() > 1)
            return wholeLines(rect, lines, style);
    }
    const QString shown = style.wordWrap || style.whole ? text : FittedText(text, style, rect.width());
    m_items.emplace_back(TextItem{rect, shown, style, PageField::None});
    return std::get<TextItem>(m_items.back());
}

TextItem &Band::text(const QRectF &rect, const QString &text, const QString &wholeEnd, const TextStyle &style)
{
    if (wholeEnd.isEmpty())
        return this->text(rect, text, style);
    TextStyle whole = style;
    whole.whole = true;
    const double room = rect.width();
    // The descriptive part gives way to the end down to a few characters of
    // its own; past that the end goes on a line of its own.
    const QString start = text.left(4) + QChar(0x2026);
    if (Fits(text + wholeEnd, style, room) || Fits(start + wholeEnd, style, room) || text.isEmpty()) {
        m_items.emplace_back(TextItem{rect, FittedText(text, wholeEnd, style, room), whole, PageField::None});
        return std::get<TextItem>(m_items.back());
    }
    const TextStyle descriptive = [&] {
        TextStyle s = style;
        s.whole = false;
        return s;
    }();
    QStringList lines{FittedText(text, descriptive, room)};
    lines << WholeLines(wholeEnd.trimmed(), whole, room);
    return wholeLines(rect, lines, whole);
}

double Band::HeadingLeast(double points)
{
    return points <= 10 ? points : std::max(10.0, points * 0.75);
}

namespace {

TextStyle sized(const TextStyle &style, double points)
{
    TextStyle s = style;
    s.font.setPointSizeF(points);
    return s;
}

// `text` over as few lines `width` mm wide as it takes, each as near the
// others' width as the words allow: a centred title broken after its last
// word that fits reads as a line and a straggler.
QStringList evenLines(const QString &text, const TextStyle &style, double width)
{
    QStringList lines = Band::WholeLines(text, style, width);
    if (lines.size() < 2)
        return lines;
    double narrow = Band::TextWidth(text, style) / double(lines.size());
    double wide = width;
    for (int i = 0; i < 12 && wide - narrow > 0.2; ++i) {
        const double mid = (narrow + wide) / 2;
        if (Band::WholeLines(text, style, mid).size() == lines.size())
            wide = mid;
        else
            narrow = mid;
    }
    return Band::WholeLines(text, style, wide);
}

}

double Band::heading(const QRectF &rect, const QString &text, const TextStyle &style, double room)
{
    const double width = rect.width();
    if (style.wordWrap || Fits(text, style, width)) {
        m_items.emplace_back(TextItem{rect, text, style, PageField::None});
        return rect.height();
    }
    // Half a point at a time: the title keeps as much of its size as it can.
    const int own = int(std::floor(style.font.pointSizeF() * 2));
    const int least = int(std::ceil(HeadingLeast(style.font.pointSizeF()) * 2));
    for (int half = own; half >= least; --half) {
        const TextStyle s = sized(style, half / 2.0);
        if (Fits(text, s, width)) {
            m_items.emplace_back(TextItem{rect, text, s, PageField::None});
            return rect.height();
        }
    }
    for (int half = own;; --half) {
        const TextStyle s = sized(style, std::max(half, least) / 2.0);
        const QStringList lines = evenLines(text, s, width);
        const double step = pxToMm(measureOf(s.font).metrics.lineSpacing());
        const double used = lines.size() * step;
        if (used > room && half > least)
            continue;
        for (qsizetype i = 0; i < lines.size(); ++i)
            m_items.emplace_back(TextItem{QRectF(rect.left(), rect.top() + i * step, width, step), lines.at(i), s,
                                          PageField::None});
        m_growth = std::max(m_growth, used - room);
        return used;
    }
}

TextItem &Band::wholeLines(const QRectF &rect, const QStringList &lines, const TextStyle &style)
{
    const double step = pxToMm(measureOf(style.font).metrics.lineSpacing());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const double top = rect.top() + i * step;
        const bool last = i + 1 == lines.size();
        const double bottom = last ? std::max(rect.bottom(), top + step) : top + step;
        m_items.emplace_back(TextItem{QRectF(rect.left(), top, rect.width(), bottom - top), lines.at(i), style,
                                      PageField::None});
    }
    m_growth = std::max(m_growth, lines.size() * step - rect.height());
    return std::get<TextItem>(m_items.back());
}

TextItem &Band::growingText(const QRectF &rect, const QString &text, const TextStyle &style)
{
    TextStyle wrapped = style;
    wrapped.wordWrap = true;
    const double needed = TextHeight(text, wrapped, rect.width());
    QRectF grown = rect;
    if (needed > rect.height()) {
        grown.setHeight(needed);
        m_growth = std::max(m_growth, needed - rect.height());
    }
    m_items.emplace_back(TextItem{grown, text, wrapped, PageField::None});
    return std::get<TextItem>(m_items.back());
}

TextItem &Band::pageNumber(const QRectF &rect, const QString &pattern, const TextStyle &style)
{
    m_items.emplace_back(TextItem{rect, pattern, style, PageField::PageNumber});
    return std::get<TextItem>(m_items.back());
}

void Band::line(const QPointF &from, const QPointF &to, double width, Qt::PenStyle style)
{
    m_items.emplace_back(LineItem{from, to, width, style, Qt::black});
}

void Band::frame(const QRectF &rect, double width, const QColor &fill)
{
    m_items.emplace_back(FrameItem{rect, width, fill, Qt::black});
}

void Band::image(const QRectF &rect, const QImage &image, bool stretch)
{
    m_items.emplace_back(ImageItem{rect, image, stretch});
}

double Band::barcode(const QPointF &at, const QString &digits, double narrow, double ratio, double height)
{
    std::vector<bool> wide = Interleaved2of5::Elements(digits);
    if (wide.empty())
        return 0;
    const double width = Interleaved2of5::Modules(wide, ratio) * narrow;
    m_items.emplace_back(BarcodeItem{QRectF(at, QSizeF(width, height)), std::move(wide), narrow, ratio, Qt::black});
    return width;
}

void Band::chart(const QRectF &rect, std::shared_ptr<QChart> chart)
{
    m_items.emplace_back(ChartItem{rect, std::move(chart)});
}

void Band::add(const ReportItem &item)
{
    m_items.push_back(item);
}

ReportItem Translated(const ReportItem &item, const QPointF &offset)
{
    ReportItem out = item;
    Translate(out, offset);
    return out;
}

void Translate(ReportItem &item, const QPointF &offset)
{
    std::visit([&](auto &i) {
        using T = std::decay_t<decltype(i)>;
        if constexpr (std::is_same_v<T, LineItem>) {
            i.from += offset;
            i.to += offset;
        } else {
            i.rect.translate(offset);
        }
    }, item);
}
