#include "report_document.h"

#include <QBuffer>
#include <QFile>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QImageReader>
#include <QPainter>
#include <QtCharts/QChart>

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <type_traits>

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
        if (!m_packed[i].isEmpty())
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
    return index >= 0 && index < pageCount() && !m_packed[size_t(index)].isEmpty();
}

namespace {

// Packed items are plain bytes in the machine's own order: they never leave
// the running program, and a stream device's byte swapping and calls per
// number cost more than the compression of a listing's page.
// Colours go by number, as styles do (their bytes hold padding).
static_assert(std::is_trivially_copyable_v<QRectF> && std::is_trivially_copyable_v<QPointF>);

class PackWriter {
public:
    explicit PackWriter(std::string &bytes) : m_bytes(bytes) { m_bytes.clear(); }

    template <typename T> void put(const T &value)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        m_bytes.append(reinterpret_cast<const char *>(&value), sizeof value);
    }
    void put(const QString &text)
    {
        put(quint32(text.size()));
        m_bytes.append(reinterpret_cast<const char *>(text.utf16()), size_t(text.size()) * sizeof(char16_t));
    }

private:
    std::string &m_bytes;
};

class PackReader {
public:
    PackReader(const char *data, size_t size) : m_at(data), m_end(data + size) {}

    bool ok() const { return m_ok; }
    template <typename T> T get()
    {
        static_assert(std::is_trivially_copyable_v<T>);
        T value{};
        if (!take(sizeof value))
            return value;
        std::memcpy(&value, m_at - sizeof value, sizeof value);
        return value;
    }
    QString getString()
    {
        const quint32 size = get<quint32>();
        if (!take(size_t(size) * sizeof(char16_t)))
            return {};
        QString text(qsizetype(size), Qt::Uninitialized);
        std::memcpy(text.data(), m_at - size_t(size) * sizeof(char16_t), size_t(size) * sizeof(char16_t));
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
    bool m_ok = true;
};

// One compressor a thread, reset for each page: setting a compressor up
// takes a quarter of a megabyte that is cleared and handed back to the
// system, which cost more than compressing a page.
class PageCompressor {
public:
    PageCompressor()
    {
        m_ok = deflateInit(&m_deflate, 1) == Z_OK;
        m_inflateOk = inflateInit(&m_inflate) == Z_OK;
    }
    ~PageCompressor()
    {
        if (m_ok)
            deflateEnd(&m_deflate);
        if (m_inflateOk)
            inflateEnd(&m_inflate);
    }
    PageCompressor(const PageCompressor &) = delete;
    PageCompressor &operator=(const PageCompressor &) = delete;

    // The raw bytes' size, then the compressed bytes.
    QByteArray compress(const std::string &raw)
    {
        if (!m_ok || deflateReset(&m_deflate) != Z_OK)
            return {};
        const quint32 rawSize = quint32(raw.size());
        m_out.resize(sizeof rawSize + deflateBound(&m_deflate, uLong(raw.size())));
        std::memcpy(m_out.data(), &rawSize, sizeof rawSize);
        m_deflate.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(raw.data()));
        m_deflate.avail_in = uInt(raw.size());
        m_deflate.next_out = reinterpret_cast<Bytef *>(m_out.data() + sizeof rawSize);
        m_deflate.avail_out = uInt(m_out.size() - sizeof rawSize);
        if (deflate(&m_deflate, Z_FINISH) != Z_STREAM_END)
            return {};
        return QByteArray(m_out.data(), qsizetype(m_out.size() - m_deflate.avail_out));
    }

    // Empty when the bytes are not what compress() gave.
    bool uncompress(const QByteArray &packed, std::string &raw)
    {
        quint32 rawSize = 0;
        if (!m_inflateOk || size_t(packed.size()) < sizeof rawSize || inflateReset(&m_inflate) != Z_OK)
            return false;
        std::memcpy(&rawSize, packed.constData(), sizeof rawSize);
        raw.resize(rawSize);
        m_inflate.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(packed.constData() + sizeof rawSize));
        m_inflate.avail_in = uInt(size_t(packed.size()) - sizeof rawSize);
        m_inflate.next_out = reinterpret_cast<Bytef *>(raw.data());
        m_inflate.avail_out = uInt(raw.size());
        return inflate(&m_inflate, Z_FINISH) == Z_STREAM_END && m_inflate.avail_out == 0;
    }

    // What the pages' bytes are laid out in, kept from page to page.
    std::string raw;

private:
    z_stream m_deflate{};
    z_stream m_inflate{};
    bool m_ok = false;
    bool m_inflateOk = false;
    std::vector<char> m_out;
};

PageCompressor &compressor()
{
    thread_local PageCompressor c;
    return c;
}

// A page as large as a long text makes it is not kept from page to page.
constexpr size_t kKeptRawBytes = size_t(1) << 20;

void releaseLarge(std::string &raw)
{
    if (raw.capacity() > kKeptRawBytes)
        std::string().swap(raw);
}

} // namespace

void ReportDocument::packPage(int index)
{
    if (index < 0 || index >= pageCount() || isPacked(index))
        return;
    ReportPage &page = m_pages[size_t(index)];
    PageCompressor &packer = compressor();
    QByteArray packed;
    {
        PackWriter out(packer.raw);
        std::vector<ReportItem> kept;
        out.put(quint32(page.items.size()));
        for (const ReportItem &item : page.items) {
            if (const auto *t = std::get_if<TextItem>(&item)) {
                out.put(PackedKind::Text);
                out.put(t->rect);
                out.put(quint32(styleIndex(t->style)));
                out.put(t->field);
                out.put(t->text);
            } else if (const auto *l = std::get_if<LineItem>(&item)) {
                out.put(PackedKind::Line);
                out.put(l->from);
                out.put(l->to);
                out.put(l->width);
                out.put(l->style);
                out.put(quint32(colorIndex(l->color)));
            } else if (const auto *f = std::get_if<FrameItem>(&item)) {
                out.put(PackedKind::Frame);
                out.put(f->rect);
                out.put(f->width);
                out.put(quint32(colorIndex(f->fill)));
                out.put(quint32(colorIndex(f->color)));
            } else {
                out.put(PackedKind::Kept);
                out.put(quint32(kept.size()));
                kept.push_back(item);
            }
        }
        packed = packer.compress(packer.raw);
        releaseLarge(packer.raw);
        if (packed.isEmpty())
            return; // left as it is: nothing lost, only the memory not saved
        page.items = std::move(kept);
    }
    m_packed[size_t(index)] = std::move(packed);
}

ReportPage ReportDocument::unpacked(int index) const
{
    const ReportPage &kept = m_pages[size_t(index)];
    PageCompressor &packer = compressor();
    ReportPage page;
    if (!packer.uncompress(m_packed[size_t(index)], packer.raw))
        return page;
    PackReader in(packer.raw.data(), packer.raw.size());
    const QString number = QString::number(index + 1);
    const quint32 count = in.get<quint32>();
    page.items.reserve(count);
    for (quint32 i = 0; i < count && in.ok(); ++i) {
        switch (in.get<PackedKind>()) {
        case PackedKind::Text: {
            TextItem t;
            t.rect = in.get<QRectF>();
            const quint32 style = in.get<quint32>();
            t.field = in.get<PageField>();
            t.text = in.getString();
            if (!in.ok())
                break;
            t.style = m_styles.at(style);
            if (t.field == PageField::PageNumber && !m_fieldCount.isEmpty())
                resolveField(t, number, m_fieldCount);
            page.items.emplace_back(std::move(t));
            break;
        }
        case PackedKind::Line: {
            LineItem l;
            l.from = in.get<QPointF>();
            l.to = in.get<QPointF>();
            l.width = in.get<double>();
            l.style = in.get<Qt::PenStyle>();
            const quint32 color = in.get<quint32>();
            if (!in.ok())
                break;
            l.color = m_colors.at(color);
            page.items.emplace_back(std::move(l));
            break;
        }
        case PackedKind::Frame: {
            FrameItem f;
            f.rect = in.get<QRectF>();
            f.width = in.get<double>();
            const quint32 fill = in.get<quint32>();
            const quint32 color = in.get<quint32>();
            if (!in.ok())
                break;
            f.fill = m_colors.at(fill);
            f.color = m_colors.at(color);
            page.items.emplace_back(std::move(f));
            break;
        }
        case PackedKind::Kept: {
            const quint32 at = in.get<quint32>();
            if (in.ok())
                page.items.push_back(kept.items.at(at));
            break;
        }
        }
    }
    releaseLarge(packer.raw);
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
        m_packed[size_t(index)].clear();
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
