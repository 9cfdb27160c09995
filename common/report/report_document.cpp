#include "report_document.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QImageReader>
#include <QPainter>
#include <QtCharts/QChart>

#include <algorithm>
#include <cmath>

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

bool ReportDocument::isPacked(int index) const
{
    return index >= 0 && index < pageCount() && !m_packed[size_t(index)].isEmpty();
}

void ReportDocument::packPage(int index)
{
    if (index < 0 || index >= pageCount() || isPacked(index))
        return;
    ReportPage &page = m_pages[size_t(index)];
    QByteArray raw;
    {
        QDataStream out(&raw, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_0);
        std::vector<ReportItem> kept;
        out << quint32(page.items.size());
        for (const ReportItem &item : page.items) {
            if (const auto *t = std::get_if<TextItem>(&item)) {
                out << quint8(PackedKind::Text) << t->rect << quint16(styleIndex(t->style)) << quint8(t->field)
                    << t->text;
            } else if (const auto *l = std::get_if<LineItem>(&item)) {
                out << quint8(PackedKind::Line) << l->from << l->to << l->width << qint32(l->style) << l->color;
            } else if (const auto *f = std::get_if<FrameItem>(&item)) {
                out << quint8(PackedKind::Frame) << f->rect << f->width << f->fill << f->color;
            } else {
                out << quint8(PackedKind::Kept) << quint32(kept.size());
                kept.push_back(item);
            }
        }
        page.items = std::move(kept);
    }
    QByteArray packed = qCompress(raw, 1);
    packed.squeeze();
    m_packed[size_t(index)] = std::move(packed);
}

ReportPage ReportDocument::unpacked(int index) const
{
    const ReportPage &kept = m_pages[size_t(index)];
    const QByteArray raw = qUncompress(m_packed[size_t(index)]);
    QDataStream in(raw);
    in.setVersion(QDataStream::Qt_6_0);
    const QString number = QString::number(index + 1);
    quint32 count = 0;
    in >> count;
    ReportPage page;
    page.items.reserve(count);
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        quint8 kind = 0;
        in >> kind;
        switch (PackedKind(kind)) {
        case PackedKind::Text: {
            TextItem t;
            quint16 style = 0;
            quint8 field = 0;
            in >> t.rect >> style >> field >> t.text;
            t.style = m_styles.at(style);
            t.field = PageField(field);
            if (t.field == PageField::PageNumber && !m_fieldCount.isEmpty())
                resolveField(t, number, m_fieldCount);
            page.items.emplace_back(std::move(t));
            break;
        }
        case PackedKind::Line: {
            LineItem l;
            qint32 style = 0;
            in >> l.from >> l.to >> l.width >> style >> l.color;
            l.style = Qt::PenStyle(style);
            page.items.emplace_back(std::move(l));
            break;
        }
        case PackedKind::Frame: {
            FrameItem f;
            in >> f.rect >> f.width >> f.fill >> f.color;
            page.items.emplace_back(std::move(f));
            break;
        }
        case PackedKind::Kept: {
            quint32 at = 0;
            in >> at;
            page.items.push_back(kept.items.at(at));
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
