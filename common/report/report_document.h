#pragma once
// A laid-out report: its paper and a list of pages, each a list of items at
// millimetre positions from the paper's top-left corner. Every output (the
// preview, the printer, a PDF file) paints the same document, and tests read
// its texts back without looking at pixels.
#include <QByteArray>
#include <QByteArrayView>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>
#include <utility>
#include <variant>
#include <vector>

class QChart;
class QPainter;

enum class Paper { A4, Letter };

struct PageMargins {
    double left = 10;
    double top = 10;
    double right = 10;
    double bottom = 10;
};

struct PageSetup {
    Paper paper = Paper::A4;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    PageMargins margins;

    QSizeF paperSize() const;     // mm, turned for landscape
    QRectF printableRect() const; // inside the margins, mm
    // The layout handed to printers and PDF writers: the whole paper, since
    // items are placed from the paper's corner, not from the printer's margins.
    QPageLayout pageLayout() const;
};

struct TextStyle {
    QFont font = DefaultFont();
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    QColor color = Qt::black;
    bool wordWrap = false;
    // A number, a date, a code or a document number: never shortened. One
    // wider than its box continues on a further line (Band::text).
    bool whole = false;

    static QFont DefaultFont(double pointSize = 8, bool bold = false);
    static TextStyle Make(double pointSize, bool bold = false,
                          Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop);
};

// Texts that only the finished document can fill: the page number and the
// page count. The item's text is the pattern, with %1 for the page number and
// %2 for the count ("Página %1 de %2").
enum class PageField { None, PageNumber };

struct TextItem {
    QRectF rect;
    QString text;
    TextStyle style;
    PageField field = PageField::None;
};

struct LineItem {
    QPointF from;
    QPointF to;
    double width = 0.2; // mm
    Qt::PenStyle style = Qt::SolidLine;
    QColor color = Qt::black;
};

struct FrameItem {
    QRectF rect;
    double width = 0.2; // mm; 0 draws no border
    QColor fill = Qt::transparent;
    QColor color = Qt::black;
};

struct ImageItem {
    QRectF rect;      // the frame the picture is shown in
    QImage image;     // null: the frame stays empty
    bool stretch = false; // fill the frame (aspect not kept) or show at own size
};

// Bars and spaces alternate, the first element a bar; each is narrow or wide.
struct BarcodeItem {
    QRectF rect;
    std::vector<bool> wide;
    double narrow = 0.29; // mm
    double ratio = 3;     // wide / narrow
    QColor color = Qt::black;
};

struct ChartItem {
    QRectF rect;
    std::shared_ptr<QChart> chart;
};

using ReportItem = std::variant<TextItem, LineItem, FrameItem, ImageItem, BarcodeItem, ChartItem>;

struct ReportPage {
    std::vector<ReportItem> items;
};

// One text as the finished page shows it.
struct PageText {
    int page = 0; // 1-based
    QRectF rect;  // mm from the paper's corner
    QString text;

    friend bool operator==(const PageText &a, const PageText &b)
    {
        return a.page == b.page && a.rect == b.rect && a.text == b.text;
    }
};

class ReportDocument {
public:
    ReportDocument() = default;
    explicit ReportDocument(const PageSetup &setup, const QString &title = {});

    const PageSetup &setup() const { return m_setup; }
    void setSetup(const PageSetup &setup) { m_setup = setup; }
    // Window caption of the preview, document name of the print job, PDF title.
    QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }

    int pageCount() const { return int(m_pages.size()); }
    // A page as laid out. A packed page is unpacked for the reader; the
    // reference holds until several other packed pages have been read.
    const ReportPage &page(int index) const;
    // A page to add to: a packed one is unpacked for good.
    ReportPage &page(int index);
    ReportPage &addPage();
    // Keeps a finished page compressed until it is read again: a list of
    // thousands of pages holds a fraction of the memory its items would.
    // Pictures, bar codes and charts stay as they are (pictures are shared).
    void packPage(int index);
    bool isPacked(int index) const;

    // Fills the page numbers and counts in; done once all pages are laid out.
    void resolvePageFields();

    // Texts in page order, each page top to bottom, then left to right.
    QList<PageText> texts() const;
    QList<PageText> textsOnPage(int page) const;
    // Texts that equal `text` exactly.
    QList<PageText> find(const QString &text) const;

    // Paints page `index` with `pxPerMm` device pixels per millimetre, origin
    // at the paper's corner.
    void paintPage(QPainter &painter, int index, double pxPerMm) const;
    // The page as a picture (white paper), for previews.
    QImage renderPage(int index, double pxPerMm) const;

private:
    ReportPage unpacked(int index) const;
    void closeBatch();
    // The packed bytes of page `index` (the sizes of its two parts, then
    // the two); empty when its batch does not read back.
    QByteArrayView packedBytes(int index) const;
    int styleIndex(const TextStyle &style);
    int colorIndex(const QColor &color);

    PageSetup m_setup;
    QString m_title;
    // A packed page keeps here only the items that are not packed.
    std::vector<ReportPage> m_pages;
    // Where a packed page's items are: `size` bytes from `offset` of a batch
    // of pages compressed together, uncompressed; batch -1 while the page
    // is not packed.
    struct PackedPlace {
        qsizetype batch = -1;
        qsizetype offset = 0;
        qsizetype size = 0;
    };
    std::vector<PackedPlace> m_packed;
    // The batches closed; the open one, numbered m_batches.size(), is
    // m_pending, not compressed yet.
    std::vector<QByteArray> m_batches;
    QByteArray m_pending;
    int m_pendingPages = 0;
    // The closed batch read last, uncompressed.
    mutable qsizetype m_openBatch = -1;
    mutable QByteArray m_openBytes;
    // The text styles packed items refer to by number.
    std::vector<TextStyle> m_styles;
    // The colours of packed lines and frames.
    std::vector<QColor> m_colors;
    // The page count page fields are resolved with, once they are.
    QString m_fieldCount;
    // The packed pages read last, unpacked.
    mutable std::vector<std::pair<int, std::shared_ptr<const ReportPage>>> m_unpacked;
};

// A picture handed in as JPEG (or any format Qt reads) bytes; bytes that do
// not decode give a null image, which prints as an empty frame.
QImage ReportImageFromBytes(const QByteArray &bytes);
// A picture file such as the report logo; a missing or unreadable file gives
// a null image.
QImage ReportImageFromFile(const QString &path);
