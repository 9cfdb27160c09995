#pragma once
// A band: a strip of the page (header, column titles, one detail line, a
// summary...) or a label, with its items placed in millimetres from the
// band's top-left corner. A band whose texts grow over several lines grows
// with them; the layout then moves what follows down.
#include "report_document.h"

#include <QString>
#include <QStringList>

#include <utility>

class Band {
public:
    explicit Band(double height = 0) : m_height(height) {}

    // Declared height, grown by as much as its most grown text.
    double height() const { return m_height + m_growth; }
    void setHeight(double height) { m_height = height; }
    const std::vector<ReportItem> &items() const { return m_items; }
    // The items handed over to a page; the band keeps its height.
    std::vector<ReportItem> takeItems() { return std::exchange(m_items, {}); }
    bool isEmpty() const { return m_items.empty(); }
    // Room for `count` items, for a band filled item by item.
    void reserve(size_t count) { m_items.reserve(count); }

    // A text in a fixed box: it keeps the box, whatever its length. A one-line
    // text wider than its box is shortened to it (FittedText), so it never
    // runs into its neighbour's box and the printed text is what shows. A
    // text of a `whole` style (a number, a date, a document number) is never
    // shortened: one wider than its box goes on over further lines of the
    // box's width, and the band grows by as much; the last line is returned.
    TextItem &text(const QRectF &rect, const QString &text, const TextStyle &style = {});
    // A descriptive text followed by an end that is never shortened ("JOSE
    // DA SILVA" and " - CPF Nº 123.456.789-01"): the description gives way
    // to the end; where even a few of its characters leave no room, the end
    // goes on a line of its own under the shortened description. Without
    // an end, the text as text(rect, text, style) lays it.
    TextItem &text(const QRectF &rect, const QString &text, const QString &wholeEnd, const TextStyle &style);
    // A text whose box grows downwards to show every line of `text`, wrapped
    // at the box's width; the band grows by as much as the box did.
    TextItem &growingText(const QRectF &rect, const QString &text, const TextStyle &style = {});
    // A print's title or subtitle, printed whole in a box `rect.width()` mm
    // wide: in its style's size when it fits one line; else on one line in
    // a smaller size, down to HeadingLeast of it; else over as few lines as
    // it takes, their words shared out evenly, in the largest size from its
    // own down to the least whose lines stay within `room` mm from the box's
    // top (past that in the least, the band growing by what they overrun).
    // Returns the height in mm it takes from the box's top: the box's own
    // for one line.
    double heading(const QRectF &rect, const QString &text, const TextStyle &style, double room);
    // The least size in points a heading of `points` is set in on one line
    // before it goes over two: three quarters of it, never under 10 points
    // (a heading of 10 or less keeps its size).
    static double HeadingLeast(double points);
    // A text holding the page number and count: %1 becomes the number, %2
    // the count ("%1", "Página %1 de %2").
    TextItem &pageNumber(const QRectF &rect, const QString &pattern = QStringLiteral("%1"),
                         const TextStyle &style = {});

    void line(const QPointF &from, const QPointF &to, double width = 0.2,
              Qt::PenStyle style = Qt::SolidLine);
    void frame(const QRectF &rect, double width = 0.2, const QColor &fill = Qt::transparent);
    void image(const QRectF &rect, const QImage &image, bool stretch);
    // Interleaved 2 of 5 code of `digits` with its top-left corner at `at`;
    // returns the painted width (0 when the digits cannot be coded).
    double barcode(const QPointF &at, const QString &digits, double narrow = 0.29,
                   double ratio = 3, double height = 13);
    // A chart drawn into a frame; the band keeps the chart alive until the
    // document that shows it is gone.
    void chart(const QRectF &rect, std::shared_ptr<QChart> chart);
    void add(const ReportItem &item);

    // Height in millimetres that `text` takes when wrapped at `width` mm.
    static double TextHeight(const QString &text, const TextStyle &style, double width);
    // Width in millimetres of `text` on one line.
    static double TextWidth(const QString &text, const TextStyle &style);
    // `text` as it fits on one line `width` mm wide: whole when it fits,
    // otherwise cut with an ellipsis at the end.
    static QString FittedText(const QString &text, const TextStyle &style, double width);
    // `text` shortened so that it and `wholeEnd`, whole, fit `width` mm.
    static QString FittedText(const QString &text, const QString &wholeEnd, const TextStyle &style, double width);
    // Whether `text` fits on one line `width` mm wide.
    static bool Fits(const QString &text, const TextStyle &style, double width);
    // `text` in lines no wider than `width` mm, broken between words where
    // it can be and anywhere in a word longer than a line; one line when it fits.
    static QStringList WholeLines(const QString &text, const TextStyle &style, double width);

private:
    TextItem &wholeLines(const QRectF &rect, const QStringList &lines, const TextStyle &style);

    std::vector<ReportItem> m_items;
    double m_height = 0;
    double m_growth = 0;
};

// The item moved by `offset` millimetres.
ReportItem Translated(const ReportItem &item, const QPointF &offset);
void Translate(ReportItem &item, const QPointF &offset);
