#include "report_band.h"

#include "barcode_i25.h"

#include <QFontMetricsF>
#include <QtCharts/QChart>

#include <cmath>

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

}

double Band::TextHeight(const QString &text, const TextStyle &style, double width)
{
    const QFontMetricsF metrics(style.font, &measureDevice());
    if (text.isEmpty())
        return pxToMm(metrics.height());
    const QRectF bound = metrics.boundingRect(QRectF(0, 0, mmToPx(width), 1e9),
                                              int(Qt::AlignLeft | Qt::AlignTop) | Qt::TextWordWrap, text);
    return pxToMm(bound.height());
}

double Band::TextWidth(const QString &text, const TextStyle &style)
{
    const QFontMetricsF metrics(style.font, &measureDevice());
    return pxToMm(metrics.horizontalAdvance(text));
}

QString Band::FittedText(const QString &text, const TextStyle &style, double width)
{
    const QFontMetricsF metrics(style.font, &measureDevice());
    const double room = mmToPx(width);
    if (metrics.horizontalAdvance(text) <= room)
        return text;
    // A text left whole under a clip would still be whole in a PDF's text
    // and in a copy from it, running on into the next column's.
    return metrics.elidedText(text, Qt::ElideRight, room);
}

TextItem &Band::text(const QRectF &rect, const QString &text, const TextStyle &style)
{
    const QString shown = style.wordWrap ? text : FittedText(text, style, rect.width());
    m_items.emplace_back(TextItem{rect, shown, style, PageField::None});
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
    std::visit([&](auto &i) {
        using T = std::decay_t<decltype(i)>;
        if constexpr (std::is_same_v<T, LineItem>) {
            i.from += offset;
            i.to += offset;
        } else {
            i.rect.translate(offset);
        }
    }, out);
    return out;
}
