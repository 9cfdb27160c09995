#include "report_document.h"

#include <QBuffer>
#include <QFile>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QImageReader>
#include <QPainter>
#include <QtCharts/QChart>


#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>

// Pictures without a size of their own are shown as the original screens
// showed them: one pixel per 1/96 inch.
static constexpr double kScreenDpi = 96.0;

QSizeF PageSetup::paperSize() const
{
    const QSizeF portrait = paper == Paper::Letter ? QSizeF(215.9, 279.4) : QSizeF(210.0, 297.0);
    return orientation == QPageLayout::Landscape ? portrait.transposed() : portrait;
}

QRectF PageSetup::printableRect() const
{
    const QSizeF size = paperSize();
    return QRectF(margins.left, margins.top, size.width() - margins.left - margins.right,
                  size.height() - margins.top - margins.bottom);
}

QPageLayout PageSetup::pageLayout() const
{
    const QPageSize size(paper == Paper::Letter ? QPageSize::Letter : QPageSize::A4);
    return QPageLayout(size, orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

QFont TextStyle::DefaultFont(double pointSize, bool bold)
{
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    // Unhinted glyphs keep the same widths at every resolution, so a text
    // measured for the layout takes the same room in the preview and on paper.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

TextStyle TextStyle::Make(double pointSize, bool bold, Qt::Alignment alignment)
{
    TextStyle style;
    style.font = DefaultFont(pointSize, bold);
    style.alignment = alignment;
    return style;
}

ReportDocument::ReportDocument(const PageSetup &setup, const QString &title)
    : m_setup(setup), m_title(title)
{
}

ReportPage &ReportDocument::addPage()
{
    m_pages.emplace_back();
    m_packed.emplace_back();
    return m_pages.back();
}

namespace {

void resolveField(TextItem &text, const QString &number, const QString &count)
{
    QString resolved = text.text;
    resolved.replace(QLatin1String("%1"), number);
    resolved.replace(QLatin1String("%2"), count);
    text.text = resolved;
    text.field = PageField::None;
}

// What a packed item is; the others are kept aside, by number.
enum class PackedKind : quint8 { Text, Line, Frame, Kept };

} // namespace

void ReportDocument::resolvePageFields()
{
    const QString count = QString::number(pageCount());
    for (size_t i = 0; i < m_pages.size(); ++i) {
        if (m_packed[i].batch >= 0)
            continue; // resolved as it is unpacked
        const QString number = QString::number(i + 1);
        for (ReportItem &item : m_pages[i].items) {
            auto *text = std::get_if<TextItem>(&item);
            if (text && text->field == PageField::PageNumber)
                resolveField(*text, number, count);
        }
    }
    m_fieldCount = count;
    m_unpacked.clear();
}

int ReportDocument::styleIndex(const TextStyle &style)
{
    for (size_t i = 0; i < m_styles.size(); ++i) {
        const TextStyle &s = m_styles[i];
        if (s.alignment == style.alignment && s.wordWrap == style.wordWrap && s.whole == style.whole
            && s.color == style.color
            && s.font == style.font)
            return int(i);
    }
    m_styles.push_back(style);
    return int(m_styles.size()) - 1;
}

int ReportDocument::colorIndex(const QColor &color)
{
    for (size_t i = 0; i < m_colors.size(); ++i)
        if (m_colors[i] == color)
            return int(i);
    m_colors.push_back(color);
    return int(m_colors.size()) - 1;
}

bool ReportDocument::isPacked(int index) const
{
    return index >= 0 && index < pageCount() && m_packed[size_t(index)].batch >= 0;
}

namespace {

// Packed items are plain bytes: they never leave the running program. The
// fewer bytes a page's items take the less there is to compress, so counts
// are written in as few bytes as they need, texts of Latin-1 letters in one
// byte a letter, and the measures a listing repeats (a column's left edge
// and width, a row's top) by their place in a table of measures written.
//
// The table: a measure's place follows from its bits, and the measure last
// written there holds it; writer and reader fill it alike, the reader from
// the measures written out in full.
struct MeasureTable {
    static constexpr quint8 kWhole = 0xFF; // the measure follows in full
    std::array<quint64, 64> measures{};

    static quint8 placeOf(quint64 bits) { return quint8((bits * 0x9E3779B97F4A7C15ull) >> 58); }
};

class PackWriter {
public:
    // The items' texts go to `texts`, the rest to `bytes`: kept apart, each
    // repeats itself more, which is what makes compression quick.
    PackWriter(std::string &bytes, std::string &texts) : m_bytes(bytes), m_texts(texts)
    {
        m_bytes.clear();
        m_texts.clear();
    }

    void put(quint8 byte) { m_bytes.push_back(char(byte)); }
    void putCount(quint64 count)
    {
        while (count >= 0x80) {
            put(quint8(count | 0x80));
            count >>= 7;
        }
        put(quint8(count));
    }
    void putMeasure(double value)
    {
        quint64 bits;
        std::memcpy(&bits, &value, sizeof bits);
        const quint8 place = MeasureTable::placeOf(bits);
        if (m_table.measures[place] == bits) {
            put(place);
            return;
        }
        put(MeasureTable::kWhole);
        m_bytes.append(reinterpret_cast<const char *>(&bits), sizeof bits);
        m_table.measures[place] = bits;
    }
    void putRect(const QRectF &r)
    {
        putMeasure(r.x());
        putMeasure(r.y());
        putMeasure(r.width());
        putMeasure(r.height());
    }
    void putPoint(const QPointF &p)
    {
        putMeasure(p.x());
        putMeasure(p.y());
    }
    void putText(const QString &text)
    {
        const qsizetype size = text.size();
        bool latin1 = true;
        for (const QChar c : text)
            if (c.unicode() > 0xFF) {
                latin1 = false;
                break;
            }
        putCount(quint64(size) << 1 | (latin1 ? 1 : 0));
        if (!latin1) {
            m_texts.append(reinterpret_cast<const char *>(text.utf16()), size_t(size) * sizeof(char16_t));
            return;
        }
        const size_t at = m_texts.size();
        m_texts.resize(at + size_t(size));
        char *out = m_texts.data() + at;
        for (const QChar c : text)
            *out++ = char(c.unicode());
    }

private:
    std::string &m_bytes;
    std::string &m_texts;
    MeasureTable m_table;
};

class PackReader {
public:
    PackReader(const char *data, size_t size, const char *texts, size_t textsSize)
        : m_at(data), m_end(data + size), m_text(texts), m_textEnd(texts + textsSize)
    {
    }

    bool ok() const { return m_ok; }
    quint8 get()
    {
        if (!take(1))
            return 0;
        return quint8(m_at[-1]);
    }
    quint64 getCount()
    {
        quint64 count = 0;
        for (int shift = 0; shift < 64 && m_ok; shift += 7) {
            const quint8 byte = get();
            count |= quint64(byte & 0x7F) << shift;
            if (!(byte & 0x80))
                return count;
        }
        m_ok = false;
        return 0;
    }
    double getMeasure()
    {
        const quint8 code = get();
        quint64 bits = 0;
        if (code == MeasureTable::kWhole) {
            if (!take(sizeof bits))
                return 0;
            std::memcpy(&bits, m_at - sizeof bits, sizeof bits);
            m_table.measures[MeasureTable::placeOf(bits)] = bits;
        } else if (code < m_table.measures.size()) {
            bits = m_table.measures[code];
        } else {
            m_ok = false;
        }
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    QRectF getRect()
    {
        const double x = getMeasure();
        const double y = getMeasure();
        const double w = getMeasure();
        const double h = getMeasure();
        return QRectF(x, y, w, h);
    }
    QPointF getPoint()
    {
        const double x = getMeasure();
        const double y = getMeasure();
        return QPointF(x, y);
    }
    QString getText()
    {
        const quint64 head = getCount();
        const quint64 size = head >> 1;
        const quint64 bytes = head & 1 ? size : size * sizeof(char16_t);
        if (!m_ok || size > quint64(m_textEnd - m_text) || bytes > quint64(m_textEnd - m_text)) {
            m_ok = false;
            return {};
        }
        const char *from = m_text;
        m_text += bytes;
        if (head & 1)
            return QString::fromLatin1(from, qsizetype(size));
        QString text(qsizetype(size), Qt::Uninitialized);
        std::memcpy(text.data(), from, size_t(bytes));
        return text;
    }

private:
    bool take(size_t size)
    {
        if (!m_ok || size_t(m_end - m_at) < size) {
            m_ok = false;
            return false;
        }
        m_at += size;
        return true;
    }
    const char *m_at;
    const char *m_end;
    const char *m_text;
    const char *m_textEnd;
    bool m_ok = true;
    MeasureTable m_table;
};

// Room a page as large as a long text makes is not kept from page to page.
constexpr size_t kKeptBytes = size_t(1) << 20;

// What a page's items are written into before they join their batch, kept
// from page to page (one a thread): its texts, and the rest.
struct PageBytes {
    std::string raw;
    std::string texts;
    void releaseLarge()
    {
        if (raw.capacity() > kKeptBytes)
            std::string().swap(raw);
        if (texts.capacity() > kKeptBytes)
            std::string().swap(texts);
    }
};

PageBytes &pageBytes()
{
    thread_local PageBytes bytes;
    return bytes;
}

// Pages are compressed in batches: setting a compressor up and clearing it
// away again cost more than compressing a page, and a batch of pages
// compresses as well as each of them alone. A batch is closed at so many
// pages or bytes, whichever comes first.
constexpr int kBatchPages = 32;
constexpr qsizetype kBatchBytes = qsizetype(1) << 20;

} // namespace

void ReportDocument::packPage(int index)
{
    if (index < 0 || index >= pageCount() || isPacked(index))
        return;
    ReportPage &page = m_pages[size_t(index)];
    PageBytes &packer = pageBytes();
    {
        PackWriter out(packer.raw, packer.texts);
        std::vector<ReportItem> kept;
        out.putCount(page.items.size());
        for (const ReportItem &item : page.items) {
            if (const auto *t = std::get_if<TextItem>(&item)) {
                out.put(quint8(PackedKind::Text));
                out.putRect(t->rect);
                out.putCount(quint64(styleIndex(t->style)));
                out.put(quint8(t->field));
                out.putText(t->text);
            } else if (const auto *l = std::get_if<LineItem>(&item)) {
                out.put(quint8(PackedKind::Line));
                out.putPoint(l->from);
                out.putPoint(l->to);
                out.putMeasure(l->width);
                out.putCount(quint64(l->style));
                out.putCount(quint64(colorIndex(l->color)));
            } else if (const auto *f = std::get_if<FrameItem>(&item)) {
                out.put(quint8(PackedKind::Frame));
                out.putRect(f->rect);
                out.putMeasure(f->width);
                out.putCount(quint64(colorIndex(f->fill)));
                out.putCount(quint64(colorIndex(f->color)));
            } else {
                out.put(quint8(PackedKind::Kept));
                out.putCount(kept.size());
                kept.push_back(item);
            }
        }
        // The sizes of the two, then the two, at the end of the open batch.
        const quint32 sizes[2] = {quint32(packer.raw.size()), quint32(packer.texts.size())};
        const PackedPlace place{qsizetype(m_batches.size()), m_pending.size(),
                                qsizetype(sizeof sizes + packer.raw.size() + packer.texts.size())};
        m_pending.append(reinterpret_cast<const char *>(sizes), qsizetype(sizeof sizes));
        m_pending.append(packer.raw.data(), qsizetype(packer.raw.size()));
        m_pending.append(packer.texts.data(), qsizetype(packer.texts.size()));
        packer.releaseLarge();
        page.items = std::move(kept);
        m_packed[size_t(index)] = place;
    }
    if (++m_pendingPages >= kBatchPages || m_pending.size() >= kBatchBytes)
        closeBatch();
}

void ReportDocument::closeBatch()
{
    if (m_pendingPages == 0)
        return;
    QByteArray batch = qCompress(m_pending, 1);
    batch.squeeze();
    m_batches.push_back(std::move(batch));
    m_pending.truncate(0);
    m_pendingPages = 0;
}

QByteArrayView ReportDocument::packedBytes(int index) const
{
    const PackedPlace &place = m_packed[size_t(index)];
    const QByteArray *batch = &m_pending;
    if (place.batch < qsizetype(m_batches.size())) {
        if (m_openBatch != place.batch) {
            m_openBytes = qUncompress(m_batches[size_t(place.batch)]);
            m_openBatch = place.batch;
        }
        batch = &m_openBytes;
    }
    if (place.offset < 0 || place.size < 0 || place.offset + place.size > batch->size())
        return {};
    return QByteArrayView(batch->constData() + place.offset, place.size);
}

ReportPage ReportDocument::unpacked(int index) const
{
    const ReportPage &kept = m_pages[size_t(index)];
    ReportPage page;
    const QByteArrayView bytes = packedBytes(index);
    quint32 sizes[2] = {};
    if (size_t(bytes.size()) < sizeof sizes)
        return page;
    std::memcpy(sizes, bytes.data(), sizeof sizes);
    if (size_t(bytes.size()) != sizeof sizes + size_t(sizes[0]) + size_t(sizes[1]))
        return page;
    const char *raw = bytes.data() + sizeof sizes;
    PackReader in(raw, sizes[0], raw + sizes[0], sizes[1]);
    const QString number = QString::number(index + 1);
    const quint64 count = in.getCount();
    // A count no page's bytes could hold is not believed.
    page.items.reserve(size_t(std::min<quint64>(count, sizes[0])));
    for (quint64 i = 0; i < count && in.ok(); ++i) {
        switch (PackedKind(in.get())) {
        case PackedKind::Text: {
            // Made whole from what was read: a text item made empty first
            // would make a default font for every text of the page.
            const QRectF rect = in.getRect();
            const quint64 style = in.getCount();
            const PageField field = PageField(in.get());
            QString text = in.getText();
            if (!in.ok() || style >= m_styles.size())
                break;
            TextItem &t = std::get<TextItem>(
                page.items.emplace_back(TextItem{rect, std::move(text), m_styles[size_t(style)], field}));
            if (t.field == PageField::PageNumber && !m_fieldCount.isEmpty())
                resolveField(t, number, m_fieldCount);
            break;
        }
        case PackedKind::Line: {
            LineItem l;
            l.from = in.getPoint();
            l.to = in.getPoint();
            l.width = in.getMeasure();
            l.style = Qt::PenStyle(in.getCount());
            const quint64 color = in.getCount();
            if (!in.ok() || color >= m_colors.size())
                break;
            l.color = m_colors[size_t(color)];
            page.items.emplace_back(std::move(l));
            break;
        }
        case PackedKind::Frame: {
            FrameItem f;
            f.rect = in.getRect();
            f.width = in.getMeasure();
            const quint64 fill = in.getCount();
            const quint64 color = in.getCount();
            if (!in.ok() || fill >= m_colors.size() || color >= m_colors.size())
                break;
            f.fill = m_colors[size_t(fill)];
            f.color = m_colors[size_t(color)];
            page.items.emplace_back(std::move(f));
            break;
        }
        case PackedKind::Kept: {
            const quint64 at = in.getCount();
            if (in.ok() && at < kept.items.size())
                page.items.push_back(kept.items[size_t(at)]);
            break;
        }
        }
    }
    return page;
}

const ReportPage &ReportDocument::page(int index) const
{
    if (!isPacked(index))
        return m_pages.at(size_t(index));
    for (const auto &[number, page] : m_unpacked)
        if (number == index)
            return *page;
    // A preview or a printer reads the pages in turn; a few are kept so
    // that pages read side by side stay valid.
    constexpr size_t kKept = 8;
    if (m_unpacked.size() >= kKept)
        m_unpacked.erase(m_unpacked.begin());
    m_unpacked.emplace_back(index, std::make_shared<const ReportPage>(unpacked(index)));
    return *m_unpacked.back().second;
}

ReportPage &ReportDocument::page(int index)
{
    ReportPage &page = m_pages.at(size_t(index));
    if (isPacked(index)) {
        page = unpacked(index);
        m_packed[size_t(index)] = {};
        std::erase_if(m_unpacked, [index](const auto &entry) { return entry.first == index; });
    }
    return page;
}

QList<PageText> ReportDocument::textsOnPage(int page) const
{
    QList<PageText> out;
    if (page < 1 || page > pageCount())
        return out;
    for (const ReportItem &item : this->page(page - 1).items)
        if (const auto *text = std::get_if<TextItem>(&item))
            out.append({page, text->rect, text->text});
    std::stable_sort(out.begin(), out.end(), [](const PageText &a, const PageText &b) {
        // Texts of one line may differ by a fraction of a millimetre in their top.
        if (std::abs(a.rect.top() - b.rect.top()) > 0.05)
            return a.rect.top() < b.rect.top();
        return a.rect.left() < b.rect.left();
    });
    return out;
}

QList<PageText> ReportDocument::texts() const
{
    QList<PageText> out;
    for (int p = 1; p <= pageCount(); ++p)
        out += textsOnPage(p);
    return out;
}

QList<PageText> ReportDocument::find(const QString &text) const
{
    QList<PageText> out;
    for (const PageText &t : texts())
        if (t.text == text)
            out.append(t);
    return out;
}

namespace {

QRectF scaled(const QRectF &r, double k)
{
    return QRectF(r.x() * k, r.y() * k, r.width() * k, r.height() * k);
}

void paint(QPainter &p, const TextItem &t, double k)
{
    if (t.text.isEmpty())
        return;
    if (p.font() != t.style.font)
        p.setFont(t.style.font);
    if (p.pen().color() != t.style.color)
        p.setPen(t.style.color);
    const QRectF box = scaled(t.rect, k);
    if (t.style.wordWrap) {
        p.drawText(box, int(t.style.alignment) | Qt::TextWordWrap, t.text);
        return;
    }
    // One line placed by hand: the boxed drawText lays every text out as a
    // paragraph, which made long listings slow to print.
    const QFontMetricsF metrics = p.fontMetrics();
    const Qt::Alignment a = t.style.alignment;
    double x = box.left();
    if (a & (Qt::AlignRight | Qt::AlignHCenter)) {
        const double width = metrics.horizontalAdvance(t.text);
        x = (a & Qt::AlignRight) ? box.right() - width : box.left() + (box.width() - width) / 2;
    }
    double y = box.top() + metrics.ascent();
    if (a & Qt::AlignBottom)
        y = box.bottom() - metrics.descent();
    else if (a & Qt::AlignVCenter)
        y = box.top() + (box.height() - metrics.height()) / 2 + metrics.ascent();
    p.drawText(QPointF(x, y), t.text);
}

void paint(QPainter &p, const LineItem &l, double k)
{
    QPen pen(l.color, std::max(l.width * k, 1.0), l.style, Qt::FlatCap);
    p.setPen(pen);
    p.drawLine(l.from * k, l.to * k);
}

void paint(QPainter &p, const FrameItem &f, double k)
{
    const QRectF r = scaled(f.rect, k);
    if (f.fill.alpha() > 0)
        p.fillRect(r, f.fill);
    if (f.width <= 0)
        return;
    p.setPen(QPen(f.color, std::max(f.width * k, 1.0), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
}

void paint(QPainter &p, const ImageItem &i, double k)
{
    if (i.image.isNull())
        return;
    const QRectF frame = scaled(i.rect, k);
    if (i.stretch) {
        p.drawImage(frame, i.image);
        return;
    }
    const QSizeF own(i.image.width() * 25.4 / kScreenDpi * k, i.image.height() * 25.4 / kScreenDpi * k);
    p.save();
    p.setClipRect(frame, Qt::IntersectClip);
    p.drawImage(QRectF(frame.topLeft(), own), i.image);
    p.restore();
}

void paint(QPainter &p, const BarcodeItem &b, double k)
{
    p.save();
    // Bars must keep their exact widths: no blending of their edges.
    p.setRenderHint(QPainter::Antialiasing, false);
    double x = b.rect.left();
    for (size_t e = 0; e < b.wide.size(); ++e) {
        const double w = b.wide[e] ? b.narrow * b.ratio : b.narrow;
        if (e % 2 == 0)
            p.fillRect(QRectF(x * k, b.rect.top() * k, w * k, b.rect.height() * k), b.color);
        x += w;
    }
    p.restore();
}

void paint(QPainter &p, const ChartItem &c, double k)
{
    if (!c.chart)
        return;
    QChart *chart = c.chart.get();
    // The chart is laid out as on a screen of the frame's size and then
    // scaled into the frame, so its fonts keep their proportions on paper.
    const QSizeF logical(c.rect.width() / 25.4 * kScreenDpi, c.rect.height() / 25.4 * kScreenDpi);
    QGraphicsScene scene;
    scene.addItem(chart);
    chart->setPos(0, 0);
    chart->resize(logical);
    if (chart->layout())
        chart->layout()->activate();
    scene.setSceneRect(QRectF(QPointF(0, 0), logical));
    p.save();
    scene.render(&p, scaled(c.rect, k), scene.sceneRect(), Qt::IgnoreAspectRatio);
    p.restore();
    scene.removeItem(chart);
}

}

void ReportDocument::paintPage(QPainter &painter, int index, double pxPerMm) const
{
    if (index < 0 || index >= pageCount())
        return;
    for (const ReportItem &item : page(index).items)
        std::visit([&](const auto &i) { paint(painter, i, pxPerMm); }, item);
}

QImage ReportDocument::renderPage(int index, double pxPerMm) const
{
    const QSizeF paper = m_setup.paperSize();
    QImage image(qMax(1, qRound(paper.width() * pxPerMm)), qMax(1, qRound(paper.height() * pxPerMm)),
                 QImage::Format_RGB32);
    // Point sizes of fonts follow the picture's resolution.
    image.setDotsPerMeterX(qRound(pxPerMm * 1000));
    image.setDotsPerMeterY(qRound(pxPerMm * 1000));
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    paintPage(painter, index, pxPerMm);
    return image;
}

QImage ReportImageFromBytes(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    return reader.read(); // null when the bytes are not a picture
}

QImage ReportImageFromFile(const QString &path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    return ReportImageFromBytes(file.readAll());
}
