// Bands on pages: page breaks, headers and footers on every page, the summary
// after the last line, page numbers, growing texts, groups that start pages,
// label grids, pictures and pages drawn at fixed positions.
#include "common/report/band_report.h"

#include <QBuffer>
#include <QDataStream>
#include <QtTest>

#include <cstring>

namespace {

// A4 portrait, 10 mm margins: 277 mm between the margins. Header 20, column
// titles 5 and footer 10 leave 242 mm for 5 mm lines: 48 lines a page.
constexpr double kHeader = 20, kColumns = 5, kFooter = 10, kLine = 5;
// 242 / 5 is 48.4, so 2 mm stay empty under a full page. Change a height above and this count has
// to be worked out again by hand, as do the page numbers in pageBreaks_data().
constexpr int kLinesPerPage = 48;

// The text fills the band from its top edge, so the rectangle that find() returns for it also
// tells where the band was placed.
Band textBand(double height, const QString &text)
{
    Band b(height);
    b.text(QRectF(0, 0, 100, height), text);
    return b;
}

// The fixed bands for pageBreaks(), which adds the lines and the summary. The page number sits in
// the header to the right of its text, at 150 mm where the text ends at 100.
BandReport listLayout()
{
    BandReport r(PageSetup{}, QStringLiteral("Teste"));
    Band header = textBand(kHeader, QStringLiteral("CABEÇALHO"));
    header.pageNumber(QRectF(150, 0, 40, 5), QStringLiteral("Página %1 de %2"));
    r.setPageHeader(header);
    r.setColumnHeader(textBand(kColumns, QStringLiteral("COLUNAS")));
    r.setPageFooter(textBand(kFooter, QStringLiteral("RODAPÉ")));
    return r;
}

// Gives one entry for each occurrence, not for each page. Comparing with {1, 2} therefore also
// proves that the text stands only once on each of them. These pages count from 1, while page(),
// packPage() and renderPage() count from 0.
QList<int> pagesOf(const ReportDocument &doc, const QString &text)
{
    QList<int> pages;
    for (const PageText &t : doc.find(text))
        pages.append(t.page);
    return pages;
}

// Encodes a plain coloured picture in memory, so the tests need no picture files. JPEG loses
// detail, so what is decoded is only compared with white or with the same bytes decoded again.
QByteArray jpegBytes(const QColor &color, int w = 96, int h = 96)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

// Compares stricter than ==, under which 0.0 and -0.0 are equal: their bits print as 0 and
// 8000000000000000. The copy through memcpy is the defined way to read a double's bits.
QString exactly(double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    return QString::number(bits, 16);
}

// Takes the position and size rather than the right and bottom edges, which are sums and could
// hide a difference by rounding.
QString exactly(const QRectF &r)
{
    return exactly(r.x()) + u' ' + exactly(r.y()) + u' ' + exactly(r.width()) + u' ' + exactly(r.height());
}

// A colour as it is stored: its kind (RGB, HSV...) and its components.
QString exactly(const QColor &c)
{
    // An HSV colour turned into RGB on the way would look the same on paper but give other bytes
    // here.
    QByteArray stored;
    QDataStream out(&stored, QIODevice::WriteOnly);
    out << c;
    return QString::fromLatin1(stored.toHex());
}

// Every field of an item, numbers to the bit.
QString described(const ReportItem &item)
{
    // The kind comes first, so items of two kinds never describe alike. A picture is told by its
    // cache key, which copies of one QImage share and a picture decoded anew does not: two
    // descriptions match only if both pages hold the same image.
    QString out = QString::number(item.index()) + u'|';
    if (const auto *t = std::get_if<TextItem>(&item))
        out += exactly(t->rect) + u'|' + t->text + u'|' + t->style.font.toString() + u'|'
               + QString::number(t->style.font.hintingPreference()) + u'|' + QString::number(int(t->style.alignment))
               + u'|' + exactly(t->style.color) + u'|' + QString::number(t->style.wordWrap) + u'|'
               + QString::number(t->style.whole) + u'|' + QString::number(int(t->field));
    else if (const auto *l = std::get_if<LineItem>(&item))
        out += exactly(l->from.x()) + u' ' + exactly(l->from.y()) + u'|' + exactly(l->to.x()) + u' '
               + exactly(l->to.y()) + u'|' + exactly(l->width) + u'|' + QString::number(int(l->style)) + u'|'
               + exactly(l->color);
    else if (const auto *f = std::get_if<FrameItem>(&item))
        out += exactly(f->rect) + u'|' + exactly(f->width) + u'|' + exactly(f->fill) + u'|' + exactly(f->color);
    else if (const auto *i = std::get_if<ImageItem>(&item))
        out += exactly(i->rect) + u'|' + QString::number(i->image.cacheKey()) + u'|' + QString::number(i->stretch);
    else if (const auto *b = std::get_if<BarcodeItem>(&item))
        out += exactly(b->rect) + u'|' + QString::number(b->wide.size()) + u'|' + exactly(b->narrow);
    return out;
}

// The point is in millimetres from the corner of the page, and pxPerMm must be the scale given to
// renderPage(): at 4, (20, 20) mm is pixel (80, 80). Anything above 240 counts as white, which
// leaves room for slight shading.
bool isWhite(const QImage &image, const QPointF &mm, double pxPerMm)
{
    const QColor c = image.pixelColor(int(mm.x() * pxPerMm), int(mm.y() * pxPerMm));
    return c.red() > 240 && c.green() > 240 && c.blue() > 240;
}

}

// Most cases lay out a small document and read back pages and positions from its texts; only
// pictures() and packedPagesReadAsLaidOut() paint. Qt Test runs a slot once for each row of the
// _data slot of the same name.
class tst_ReportLayout : public QObject {
    Q_OBJECT
private slots:
    void pageBreaks_data();
    void pageBreaks();
    void footerAtBottomMarginAndHeaderOptions();
    void growingTextPushesTheNextBand();
    void masterRecordsStartPagesAndRepeatTheirHeader();
    void labelGrid_data();
    void labelGrid();
    void labelsDownFirst();
    void pictures_data();
    void pictures();
    void fixedPositionPage();
    void packedPagesReadAsLaidOut();
    void packedItemsKeepEveryField();
};

void tst_ReportLayout::pageBreaks_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("summaryPage");

    QTest::newRow("empty report still prints a page") << 0 << 1 << 1;
    QTest::newRow("one line") << 1 << 1 << 1;
    // 48 lines take 240 of the 242 mm. The 10 mm summary does not fit in the 2 mm left and gets a
    // page without any line.
    QTest::newRow("page full, summary moves on") << kLinesPerPage << 2 << 2;
    // 46 lines take 230 mm and leave 12, enough for the summary's 10. With 47 only 7 mm would be
    // left.
    QTest::newRow("room left for the summary") << kLinesPerPage - 2 << 1 << 1;
    QTest::newRow("one line over a page") << kLinesPerPage + 1 << 2 << 2;
    // 97 lines: 48, 48 and 1, with the summary under the last one.
    QTest::newRow("three pages") << 2 * kLinesPerPage + 1 << 3 << 3;
}

void tst_ReportLayout::pageBreaks()
{
    QFETCH(int, rows);
    QFETCH(int, pages);
    QFETCH(int, summaryPage);

    BandReport r = listLayout();
    for (int i = 1; i <= rows; ++i)
        r.detail(textBand(kLine, QStringLiteral("LINHA %1").arg(i)));
    // Two lines high, so that it can fail to fit where a single line still would.
    r.summary(textBand(kLine * 2, QStringLiteral("TOTAL")));
    // Counts the detail lines alone: the summary just added must not show up in it.
    QCOMPARE(r.detailCount(), rows);
    const ReportDocument doc = r.finish();

    QCOMPARE(doc.pageCount(), pages);
    QList<int> every;
    for (int p = 1; p <= pages; ++p)
        every.append(p);
    // The fixed bands are expected on each page, the one that holds nothing but the summary
    // included.
    QCOMPARE(pagesOf(doc, QStringLiteral("CABEÇALHO")), every);
    QCOMPARE(pagesOf(doc, QStringLiteral("COLUNAS")), every);
    QCOMPARE(pagesOf(doc, QStringLiteral("RODAPÉ")), every);
    QCOMPARE(pagesOf(doc, QStringLiteral("TOTAL")), QList<int>{summaryPage});
    // The total in the text is the final page count, even on page 1, which was filled before the
    // later pages existed.
    for (int p = 1; p <= pages; ++p)
        QCOMPARE(pagesOf(doc, QStringLiteral("Página %1 de %2").arg(p).arg(pages)), QList<int>{p});

    // Line n is on page (n-1)/48 + 1, the first of each page right under the column titles.
    for (int i = 1; i <= rows; ++i) {
        // With ten lines or more, a single hit for "LINHA 1" also shows that find() matches whole
        // texts: "LINHA 10" must not count.
        const QList<PageText> line = doc.find(QStringLiteral("LINHA %1").arg(i));
        QCOMPARE(line.size(), 1);
        QCOMPARE(line[0].page, (i - 1) / kLinesPerPage + 1);
        const int onPage = (i - 1) % kLinesPerPage;
        QCOMPARE(line[0].rect.top(), 10 + kHeader + kColumns + onPage * kLine);
        QVERIFY(line[0].rect.bottom() <= 297 - 10 - kFooter + 0.001);
    }
}

void tst_ReportLayout::footerAtBottomMarginAndHeaderOptions()
{
    BandReport r(PageSetup{}, QString());
    // With false the header is left out of the first page; for the footer below, false leaves it
    // out of the last page.
    r.setPageHeader(textBand(kHeader, QStringLiteral("CABEÇALHO")), false);
    r.setPageFooter(textBand(kFooter, QStringLiteral("RODAPÉ")), false);
    // Without a header page 1 has 277 - 10 = 267 mm for lines, which is 53 of them; the other 7 go
    // to page 2.
    for (int i = 0; i < 60; ++i)
        r.detail(textBand(kLine, QStringLiteral("L")));
    const ReportDocument doc = r.finish();

    QCOMPARE(doc.pageCount(), 2);
    QCOMPARE(pagesOf(doc, QStringLiteral("CABEÇALHO")), QList<int>{2});
    QCOMPARE(pagesOf(doc, QStringLiteral("RODAPÉ")), QList<int>{1});
    QCOMPARE(doc.find(QStringLiteral("RODAPÉ"))[0].rect.top(), 297.0 - 10 - kFooter);
    // Without the header, the first page starts its lines at the top margin.
    QCOMPARE(doc.textsOnPage(1).first().rect.top(), 10.0);
}

void tst_ReportLayout::growingTextPushesTheNextBand()
{
    const QString longText = QStringLiteral("palavra ").repeated(60).trimmed();
    BandReport r(PageSetup{}, QString());
    Band first(kLine);
    first.text(QRectF(0, 0, 20, kLine), QStringLiteral("A"));
    first.growingText(QRectF(30, 0, 40, kLine), longText);
    // The height is read before the band joins the report: growingText() itself has to measure the
    // text and stretch the band, as detail() places it by that height.
    QVERIFY(first.height() > 4 * kLine);
    r.detail(first);
    r.detail(textBand(kLine, QStringLiteral("B")));
    const ReportDocument doc = r.finish();

    // value(0) gives an empty PageText when nothing is found, so a missing text fails a comparison
    // below instead of reading past the end of the list.
    const PageText grown = doc.find(longText).value(0);
    const PageText next = doc.find(QStringLiteral("B")).value(0);
    QCOMPARE(grown.rect.height(), first.height());
    QCOMPARE(next.rect.top(), 10 + first.height());
}

void tst_ReportLayout::masterRecordsStartPagesAndRepeatTheirHeader()
{
    // Two master records, one page each at least; the second one's details run
    // onto a further page, which shows its master again.
    BandReport r(PageSetup{}, QString());
    r.setPageFooter(textBand(kFooter, QStringLiteral("RODAPÉ")));
    // The first group needs only 15 + 3 * 5 + 5 = 35 mm, so the second could follow on page 1; it
    // is the group options that send it to page 2. The 70 details of the second cannot fit on one
    // page.
    const QList<int> details = {3, 70};
    for (int m = 0; m < details.size(); ++m) {
        // These options ask for both a new page for each group and its header again on further
        // pages. The first group must not leave an empty page before it, which the count of three
        // pages below checks.
        r.groupHeader(textBand(15, QStringLiteral("MESTRE %1").arg(m + 1)), GroupOptions{true, true});
        for (int d = 1; d <= details[m]; ++d)
            r.detail(textBand(kLine, QStringLiteral("M%1 D%2").arg(m + 1).arg(d)));
        r.groupFooter(textBand(kLine, QStringLiteral("FIM %1").arg(m + 1)));
    }
    r.summary(textBand(kLine, QStringLiteral("RESUMO")));
    const ReportDocument doc = r.finish();

    QCOMPARE(doc.pageCount(), 3);
    QCOMPARE(pagesOf(doc, QStringLiteral("MESTRE 1")), QList<int>{1});
    QCOMPARE(pagesOf(doc, QStringLiteral("MESTRE 2")), (QList<int>{2, 3}));
    QCOMPARE(pagesOf(doc, QStringLiteral("FIM 1")), QList<int>{1});
    QCOMPARE(pagesOf(doc, QStringLiteral("M2 D1")), QList<int>{2});
    // 277 - 10 footer - 15 master = 252 mm: 50 details on the second page.
    QCOMPARE(pagesOf(doc, QStringLiteral("M2 D50")), QList<int>{2});
    // 252 / 5 is 50.4, so detail 51 opens page 3. The 20 details there, the group's footer and the
    // summary still fit under the repeated header.
    QCOMPARE(pagesOf(doc, QStringLiteral("M2 D51")), QList<int>{3});
    QCOMPARE(doc.find(QStringLiteral("M2 D51"))[0].rect.top(), 10.0 + 15);
    // After the group ends its header no longer repeats.
    QCOMPARE(pagesOf(doc, QStringLiteral("RESUMO")), QList<int>{3});
}

// Labels are counted from 0 and pages from 1. One column step is 64.6 + 4 = 68.6 mm; rows touch,
// so one row step is 25.7.
void tst_ReportLayout::labelGrid_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("page");
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("top");

    // Three across, ten down, 64.6 x 25.7 mm, 4 mm between columns; margins
    // 4 mm at the sides and 12.5 mm at the top.
    QTest::newRow("first") << 0 << 1 << 4.0 << 12.5;
    QTest::newRow("second column") << 1 << 1 << 4.0 + 68.6 << 12.5;
    QTest::newRow("third column") << 2 << 1 << 4.0 + 2 * 68.6 << 12.5;
    QTest::newRow("second row") << 3 << 1 << 4.0 << 12.5 + 25.7;
    QTest::newRow("last of the page") << 29 << 1 << 4.0 + 2 * 68.6 << 12.5 + 9 * 25.7;
    QTest::newRow("first of page two") << 30 << 2 << 4.0 << 12.5;
    // 34 - 30 is 4 on the second page: row 4 / 3 = 1 and column 4 % 3 = 1, both counted from 0.
    QTest::newRow("page two, row two, column two") << 34 << 2 << 4.0 + 68.6 << 12.5 + 25.7;
}

void tst_ReportLayout::labelGrid()
{
    QFETCH(int, index);
    QFETCH(int, page);
    QFETCH(double, left);
    QFETCH(double, top);

    PageSetup setup;
    setup.margins = PageMargins{4, 12.5, 4, 9};
    LabelSheet sheet(setup, LabelGrid{});
    QCOMPARE(sheet.labelsPerPage(), 30);
    // Goes one label past the one under test, so that label is never the last. For 29 this adds
    // label 30, which opens page two and must leave 29 on page one.
    for (int i = 0; i <= index + 1; ++i) {
        Band label(25.7);
        label.text(QRectF(2, 1, 60, 4), QStringLiteral("ETIQUETA %1").arg(i));
        sheet.add(label);
    }
    const ReportDocument doc = sheet.finish();

    const QList<PageText> found = doc.find(QStringLiteral("ETIQUETA %1").arg(index));
    QCOMPARE(found.size(), 1);
    QCOMPARE(found[0].page, page);
    // The text stands 2 mm right and 1 mm down inside its label. Sums such as 4 + 2 * 68.6 can
    // differ in their last bits with the order of adding, hence the tolerance.
    QVERIFY(qAbs(found[0].rect.left() - (left + 2)) < 1e-9);
    QVERIFY(qAbs(found[0].rect.top() - (top + 1)) < 1e-9);
    QVERIFY(found[0].rect.right() <= 210 - 4);
}

void tst_ReportLayout::labelsDownFirst()
{
    // Filling downwards, label 1 lies under label 0, and label 10 opens the second column after
    // ten rows. labelRect() answers from the grid alone: no label is added here.
    LabelGrid grid;
    grid.acrossFirst = false;
    LabelSheet sheet(PageSetup{}, grid);
    QCOMPARE(sheet.labelRect(1).topLeft(), QPointF(10, 10 + 25.7));
    QCOMPARE(sheet.labelRect(10).topLeft(), QPointF(10 + 68.6, 10));
}

void tst_ReportLayout::pictures_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("stretch");
    QTest::addColumn<bool>("painted");

    QTest::newRow("no picture") << QByteArray() << true << false;
    QTest::newRow("not a picture") << QByteArray("isto não é uma imagem") << true << false;
    // 40 bytes still begin like a JPEG but end before any pixel data, so recognising the start of
    // the file is not enough.
    QTest::newRow("cut-off JPEG") << jpegBytes(Qt::blue).left(40) << true << false;
    QTest::newRow("JPEG stretched") << jpegBytes(Qt::blue) << true << true;
    QTest::newRow("JPEG at its own size") << jpegBytes(Qt::blue) << false << true;
}

void tst_ReportLayout::pictures()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, stretch);
    QFETCH(bool, painted);

    // A 96-pixel picture is 25.4 mm at its own size; the frame is 40 x 40 mm.
    const QImage image = ReportImageFromBytes(bytes);
    // Bytes that make no picture must give a null image, which the band below still accepts and
    // paints as nothing.
    QCOMPARE(image.isNull(), !painted);
    ReportDocument doc(PageSetup{});
    Band band(50);
    band.image(QRectF(0, 0, 40, 40), image, stretch);
    PlaceBand(doc.addPage(), band, QPointF(10, 10));

    const double k = 4;
    const QImage page = doc.renderPage(0, k);
    // The frame covers 10 to 50 mm on the page. (20, 20) is inside the picture at either size,
    // (45, 45) only when it is stretched, as 25.4 mm do not reach there, and (55, 55) lies outside
    // the frame.
    QCOMPARE(isWhite(page, QPointF(20, 20), k), !painted);
    QCOMPARE(isWhite(page, QPointF(45, 45), k), !(painted && stretch));
    QVERIFY(isWhite(page, QPointF(55, 55), k));
}

void tst_ReportLayout::fixedPositionPage()
{
    ReportDocument doc(PageSetup{});
    Band slip(287);
    slip.text(QRectF(5.5, 107, 100, 4), QStringLiteral("Mensalidade"));
    slip.frame(QRectF(0, 183, 196, 90));
    slip.barcode(QPointF(2, 273.8), QStringLiteral("12345678901234567890123456789012345678901234"));
    // The same band is placed twice: placing leaves it as it was, and each page gets its own
    // items. Positions on the page are the band's origin plus the item's, so the text lands at 5 +
    // 5.5 and 6 + 107.
    PlaceBand(doc.addPage(), slip, QPointF(5, 6));
    PlaceBand(doc.addPage(), slip, QPointF(5, 6));
    doc.resolvePageFields();

    const QList<PageText> found = doc.find(QStringLiteral("Mensalidade"));
    QCOMPARE(found.size(), 2);
    QCOMPARE(found[1].page, 2);
    QCOMPARE(found[0].rect.topLeft(), QPointF(10.5, 113));
    // Items keep the order in which the band received them, so the barcode, added last, is at the
    // back. get_if gives null for another kind, hence the check before it is read.
    const auto *code = std::get_if<BarcodeItem>(&doc.page(0).items.back());
    QVERIFY(code);
    QCOMPARE(code->rect.topLeft(), QPointF(7, 279.8));
    QCOMPARE(code->rect.height(), 13.0);
}

void tst_ReportLayout::packedPagesReadAsLaidOut()
{
    // Pages of every kind of item, more than a batch of packed pages holds;
    // one document keeps them as laid out, the other packs them: both must
    // read and paint the same, in any order.
    constexpr int kPages = 70;
    // Called twice with the same input, so packing is the only difference between the two
    // documents. Each page is packed as soon as it is filled, while later ones are still to come.
    const auto build = [](bool pack) {
        ReportDocument doc(PageSetup{});
        for (int p = 0; p < kPages; ++p) {
            Band band(200);
            band.text(QRectF(0, 0, 60, 5), QStringLiteral("Nome ÇÃO %1").arg(p));
            TextStyle bold = TextStyle::Make(10, true, Qt::AlignRight | Qt::AlignVCenter);
            bold.color = Qt::darkBlue;
            band.text(QRectF(60, 0, 40, 5), QStringLiteral("1.234,%1").arg(p, 2, 10, QLatin1Char('0')), bold);
            band.growingText(QRectF(0, 10, 30, 5), QStringLiteral("um texto longo que se quebra em linhas"));
            band.pageNumber(QRectF(150, 0, 40, 5), QStringLiteral("Página %1 de %2"));
            band.line(QPointF(0, 30), QPointF(190, 30), 0.4, Qt::DashLine);
            band.frame(QRectF(0, 40, 50, 20), 0.3, QColor(230, 230, 230));
            band.image(QRectF(60, 40, 40, 40), ReportImageFromBytes(jpegBytes(Qt::red)), true);
            band.barcode(QPointF(0, 90), QStringLiteral("12345678901234567890123456789012345678901234"));
            PlaceBand(doc.addPage(), band, QPointF(10, 10));
            if (pack)
                doc.packPage(p);
        }
        // Runs when the pages are already packed, so the total of 70 has to reach the fields of
        // packed pages too; the search for "Página 70 de 70" checks this.
        doc.resolvePageFields();
        return doc;
    };
    const ReportDocument plain = build(false);
    ReportDocument packed = build(true);
    // Without this check, a packPage() that did nothing would pass every comparison below.
    for (int p = 0; p < kPages; ++p)
        QVERIFY(packed.isPacked(p));
    QCOMPARE(packed.texts(), plain.texts());
    QCOMPARE(packed.find(QStringLiteral("Página 70 de 70")).size(), 1);
    // Reading must go through a const reference: page() on a document that is not const hands out
    // items to change and unpacks the page for that.
    const ReportDocument &reader = packed;
    // Jumps back and forth, and between neighbours, so a page cannot depend on the one before it
    // having been read first.
    for (int p : {69, 0, 40, 33, 1, 68, 31, 32}) {
        QCOMPARE(reader.page(p).items.size(), plain.page(p).items.size());
        for (size_t i = 0; i < plain.page(p).items.size(); ++i)
            QCOMPARE(reader.page(p).items[i].index(), plain.page(p).items[i].index());
        QCOMPARE(reader.textsOnPage(p + 1), plain.textsOnPage(p + 1));
    }
    for (int p : {1, 40, 69})
        QCOMPARE(reader.renderPage(p, 3), plain.renderPage(p, 3));
    // Reading leaves them packed.
    QVERIFY(packed.isPacked(0) && packed.isPacked(1));
    // A page added to again is unpacked for good, its items as they were;
    // the pages packed beside it read as before.
    for (int p : {1, 69}) {
        // Takes off the barcode, the last item, which counts as no text: the page is one item
        // shorter, yet its texts must still equal those of the untouched document.
        packed.page(p).items.pop_back();
        QVERIFY(!packed.isPacked(p));
        QCOMPARE(packed.page(p).items.size(), plain.page(p).items.size() - 1);
        QCOMPARE(packed.textsOnPage(p + 1), plain.textsOnPage(p + 1));
    }
    // Pages 0, 2 and 68 are the neighbours of the two unpacked ones. Below, textsOnPage(3) and
    // textsOnPage(69) read pages 2 and 68, counted from 0.
    QVERIFY(packed.isPacked(0) && packed.isPacked(2) && packed.isPacked(68));
    QCOMPARE(packed.textsOnPage(3), plain.textsOnPage(3));
    QCOMPARE(packed.textsOnPage(69), plain.textsOnPage(69));
}

void tst_ReportLayout::packedItemsKeepEveryField()
{
    // More measures than a page repeats, texts past Latin-1 and empty ones,
    // several styles and colours (hues among them), negative and signed
    // zero measures: a packed page reads back bit for bit.
    const QStringList texts{QString(), QStringLiteral("AÇÃO Nº 12 ÿ"), QStringLiteral("≥ 5 — Łódź €"),
                            QStringLiteral("Página %1 de %2")};
    std::vector<ReportItem> items;
    // The different remainders make flags, colours and fields meet in changing combinations. The
    // values stay valid: the hue reaches 79 * 4 = 316, below 360, and 3 * i reaches 237, below
    // 256.
    for (int i = 0; i < 80; ++i) {
        TextStyle style = TextStyle::Make(7 + i % 3, i % 2, i % 4 ? Qt::AlignRight : Qt::AlignHCenter);
        style.color = i % 3 ? QColor(i, 255 - i, 3 * i) : QColor::fromHsv(i * 4, 200, 100);
        style.wordWrap = i % 5 == 0;
        style.whole = i % 7 == 0;
        items.emplace_back(TextItem{QRectF(i * 0.1 - 3, 297.0 / (i + 1), i % 3 ? 40.0 : -0.0, 4.5),
                                    texts[i % texts.size()] + QString::number(i), style,
                                    i % 11 ? PageField::None : PageField::PageNumber});
        // The six pen styles run from no pen to dash-dot-dot, and one line in four has width 0.
        items.emplace_back(LineItem{QPointF(i, -i / 3.0), QPointF(190, i), 0.1 * (i % 4), Qt::PenStyle(i % 6),
                                    QColor::fromHsv(i * 4, 200, 100)});
        items.emplace_back(FrameItem{QRectF(i, i / 7.0, 50, 20), i % 2 ? 0.0 : 0.3,
                                     i % 2 ? QColor(Qt::transparent) : QColor(230, 230, i),
                                     QColor::fromRgbF(0.1f, 0.2f, 0.3f, 0.5f)});
    }
    items.emplace_back(ImageItem{QRectF(1, 2, 3, 4), ReportImageFromBytes(jpegBytes(Qt::red)), true});
    items.emplace_back(BarcodeItem{QRectF(5, 6, 7, 8), {true, false, false, true}, 0.33, 2.5, Qt::black});

    ReportDocument doc(PageSetup{});
    // Both pages take copies of the same list, so their pictures share one cache key, and page 1,
    // left unpacked, is the measure for page 0.
    doc.addPage().items = items;
    doc.addPage().items = items;
    doc.packPage(0);
    QVERIFY(doc.isPacked(0) && !doc.isPacked(1));
    const ReportDocument &reader = doc;
    const std::vector<ReportItem> &packed = reader.page(0).items;
    const std::vector<ReportItem> &plain = reader.page(1).items;
    QCOMPARE(packed.size(), plain.size());
    for (size_t i = 0; i < plain.size(); ++i)
        QCOMPARE(described(packed[i]), described(plain[i]));

    // A page without a letter of text (lines and a frame) reads back too.
    ReportDocument bare(PageSetup{});
    // Each turn of the loop adds a text, a line and a frame, so 1 and 2 are the line and frame of
    // the first turn and 4 is the line of the second.
    bare.addPage().items = {items[1], items[2], items[4]};
    bare.packPage(0);
    QVERIFY(bare.isPacked(0));
    // as_const picks the reading form of page(), which leaves the page packed; the plain call
    // would unpack it.
    const std::vector<ReportItem> &lines = std::as_const(bare).page(0).items;
    QCOMPARE(lines.size(), size_t(3));
    QCOMPARE(described(lines[0]), described(items[1]));
    QCOMPARE(described(lines[1]), described(items[2]));
    QCOMPARE(described(lines[2]), described(items[4]));
}

// Creates the application object before the first test runs; fonts and the painting of text need
// one.
QTEST_MAIN(tst_ReportLayout)
#include "tst_report_layout.moc"
