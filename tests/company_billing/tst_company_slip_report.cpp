// The company slip and GRCSU guide layouts read back from their laid-out
// pages: the masks by length, the payer's CNPJ or CPF, the value boxes of a
// settled document, the carnet's leaves, the guide's category boxes and
// fixed masks, the bank logo loads, the bar code bar by bar at its module,
// the label sheet's places and the lists.
#include "common/amount.h"
#include "common/report/barcode_i25.h"
#include "common/report/report_preview.h"
#include "common/slip_codes.h"
#include "company_billing/company_slip_report.h"
#include "company_billing/grcsu_guide_report.h"
#include "support/report_items.h"

#include <QtTest>

namespace {

// Forty-four digits by the slip standard: bank 3, currency 1, a check digit, due date factor 4,
// amount 10 and a free field of 25. The date and the 15000 cents match DAT_V and VLR in
// Document(), so changing one side means changing the other.
QString BarCode()
{
    return BuildBarCode("104", "9", DueDateFactorText(QDate(2026, 4, 10)), BarCodeAmount(Amount::fromCents(15000)),
                        "1234567890123456789012345");
}

// One open document with every field the layouts under test are given. Amounts are text with a
// decimal point, as the tests expect "150.00" to print as "150,00". SLD equals VLR and VLR_BX is
// zero, so the row is wholly unpaid, and DAT_B is a null value. The entity's CNPJ and the payer's
// CPFCNPJ differ on purpose of counting: a text match on one can't be met by the other.
QVariantMap Document()
{
    // Kept in a local so that BAR and the typeable line CB come from the same digits.
    const QString bar = BarCode();
    return {{"ID_COB_CB", "000812"}, {"CODDOC", "000812 - NF 10"}, {"DAT_E", QDate(2026, 3, 15)},
            {"DAT_V", QDate(2026, 4, 10)}, {"VLR", "150.00"}, {"SLD", "150.00"}, {"VLR_BX", "0.00"},
            {"NN", "1234567890123456"}, {"CB", BarCodeToTypeableLine(bar)}, {"BAR", bar},
            {"MSG_COB", "NÃO RECEBER APÓS 30 DIAS"}, {"MSG_SAC", "Contribuição de abril"},
            {"MSG_MULTA", "MULTA DE 2%"}, {"MSG_JUROS", "JUROS DE 1% AO MÊS"}, {"ID_TIP_COB", "003"},
            {"TC_DES", "CAIXA SICOB"}, {"BAN", "1040"}, {"ESPECIE", "DM"}, {"ACEITE", "Não"}, {"CARTEIRA", "RG"},
            {"LOCPAG", "PAGÁVEL EM QUALQUER BANCO"}, {"AGECED", "1234567890123456"}, {"PMVNOM", "SINDICATO SEDE"},
            {"CNPJ", "12345678000195"}, {"EMPNOM", "ACME LTDA"}, {"CPFCNPJ", "11222333000181"},
            {"ENDER", "RUA A, 10 - SALA 2 - CENTRO"}, {"CIDEST", "CAMPINAS / SP"}, {"EMPCEP", "13010000"},
            {"PLCNOM", "CONTRIBUIÇÃO ASSISTENCIAL"}, {"MOENOM", "R$"}, {"REF", "2026"}, {"CATEGORIA", "2"},
            {"CEDENTE", "123456789012"}, {"CODSIN", "987654321098"}, {"LGR", "RUA DO SINDICATO"}, {"NUM", "100"},
            {"CMP", "SALA 1"}, {"BAI", "CENTRO"}, {"CEP", "13015000"}, {"PMVCID", "CAMPINAS"}, {"PMVEST", "SP"},
            {"EMPLOGR", "RUA A"}, {"EMPNUM", "10"}, {"EMPCMP", "SALA 2"}, {"EMPBAI", "CENTRO"},
            {"EMPCID", "CAMPINAS"}, {"EMPEST", "SP"}, {"EMPLOGRBAI", "RUA A, 10 - SALA 2 - CENTRO"},
            {"EMPCIDEST", "CAMPINAS / SP"}, {"CNAE", "1234567"}, {"DAT_B", QVariant()}};
}

// The columns are the sorted keys of Document(), whatever the maps hold. A key missing from a map
// becomes an invalid QVariant, and a key that Document() lacks is dropped without notice, so a new
// field has to be added there first.
TableRowSource Rows(const QList<QVariantMap> &maps)
{
    const QStringList fields = Document().keys();
    QList<QVariantList> rows;
    for (const QVariantMap &m : maps) {
        QVariantList r;
        for (const QString &f : fields)
            r.append(m.value(f));
        rows.append(r);
    }
    return TableRowSource(fields, rows);
}

// Repeats Document() count times with the given fields overwritten. A count of 0 still yields a
// source with all its columns but no rows, which is how the empty run is tested.
TableRowSource Rows(int count, const QVariantMap &changes = {})
{
    QVariantMap m = Document();
    for (auto it = changes.begin(); it != changes.end(); ++it)
        m[it.key()] = it.value();
    return Rows(QList<QVariantMap>(count, m));
}

// Pages count from 1 here, as in textsOnPage and the page of a find() hit, while PageLogos,
// doc.page() and BarCodesOnPage count from 0. Callers count whole strings in the result: looking
// for "0,00" does not match "150,00".
QStringList PageTexts(const ReportDocument &doc, int page = 1)
{
    QStringList texts;
    for (const PageText &t : doc.textsOnPage(page))
        texts << t.text;
    return texts;
}

// A single flat colour, so reading any one pixel tells which logo was placed.
QImage Logo(Qt::GlobalColor color)
{
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// Keeps the order in which the images were laid out. The index starts at 0, unlike the page of
// PageTexts.
QList<QImage> PageLogos(const ReportDocument &doc, int pageIndex)
{
    QList<QImage> logos;
    for (const ReportItem &item : doc.page(pageIndex).items)
        if (const auto *i = std::get_if<ImageItem>(&item))
            logos << i->image;
    return logos;
}

enum class Layout { Slip, Carnet, Guide };

// Each call uses a new holder, so no logo kept from an earlier layout can change the load count.
// The document is returned by value and outlives the holder; the count is not, so it has to be
// read before the holder goes out of scope.
ReportDocument LayOut(Layout layout, RowSource &rows, int *loads = nullptr,
                      std::function<QImage(const QString &)> loader = {})
{
    // Without a loader of its own a test gets null images, so that nothing outside the test is
    // needed for a logo.
    if (!loader)
        loader = [](const QString &) { return QImage(); };
    if (layout == Layout::Guide) {
        TFBOL_GRCSU_I holder;
        holder.BankLogoLoader = loader;
        ReportDocument doc = holder.RBOL(rows);
        if (loads)
            *loads = holder.BankLogoLoads();
        return doc;
    }
    TFBOL_EMP_I holder;
    holder.BankLogoLoader = loader;
    ReportDocument doc = layout == Layout::Slip ? holder.RBOL(rows) : holder.RBOL_CARNE(rows);
    if (loads)
        *loads = holder.BankLogoLoads();
    return doc;
}

} // namespace

// QTest columns and QFETCH carry their values through the meta-type system. The macro specialises
// a Qt template and therefore stands outside the unnamed namespace.
Q_DECLARE_METATYPE(Layout)

class TestCompanySlipReport : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs the private slots in the order declared and pairs a slot with its table by the
    // "_data" suffix. Renaming one of a pair without the other leaves the test without its rows.
    void agreementAndOurNumberByLength_data();
    void agreementAndOurNumberByLength();
    void payerDocumentByLength_data();
    void payerDocumentByLength();
    void companyPayerAndMessageBlock();
    void settledDocumentPrintsEmptyValueBoxes_data();
    void settledDocumentPrintsEmptyValueBoxes();
    void carnetOfSevenDocuments();
    void guideCategoryBoxes_data();
    void guideCategoryBoxes();
    void guideFixedMasksAndBoxes();
    void bankLogoLoads_data();
    void bankLogoLoads();
    void barCodeReadBackAtItsModule_data();
    void barCodeReadBackAtItsModule();
    void labelSheetPlacesAndEnvelope();
    void lists();
    void longRunsPreviewWhileLaidOut();
};

void TestCompanySlipReport::agreementAndOurNumberByLength_data()
{
    QTest::addColumn<Layout>("layout");
    QTest::addColumn<QString>("ageced");
    QTest::addColumn<QString>("nn");
    QTest::addColumn<QString>("agency");
    QTest::addColumn<QString>("ourNumber");
    // Sixteen digits of AGECED split 4.3.8-1 on the slip, and the last digit of NN is set off as
    // its check digit.
    QTest::newRow("slip SICOB") << Layout::Slip << "1234567890123456" << "1234567890123456"
                                << "1234.567.89012345-6" << "123456789012345-6";
    // Eleven digits of AGECED split 4 / 6-1, and the eighteen digits of NN split 2/15-1.
    QTest::newRow("slip SIGCB") << Layout::Slip << "12345678901" << "140000000000000812" << "1234 / 567890-1"
                                << "14/000000000000081-2";
    // Neither value has a length with a mask, so both print as stored.
    QTest::newRow("slip other length") << Layout::Slip << "123456" << "812" << "123456" << "812";
    // The carnet groups the sixteen digits as 4 / 3.8-1, unlike the slip. NN has eighteen digits
    // here and in the carnet SIGCB row, yet the two print under different masks, so the length of
    // NN alone can't choose the mask.
    QTest::newRow("carnet SICOB") << Layout::Carnet << "1234567890123456" << "123456789012345678"
                                  << "1234 / 567.89012345-6" << "12345678901234567-8";
    QTest::newRow("carnet SIGCB") << Layout::Carnet << "12345678901" << "140000000000000812" << "1234 / 567890-1"
                                  << "14/000000000000081-2";
}

void TestCompanySlipReport::agreementAndOurNumberByLength()
{
    QFETCH(Layout, layout);
    QFETCH(QString, ageced);
    QFETCH(QString, nn);
    QFETCH(QString, agency);
    QFETCH(QString, ourNumber);
    TableRowSource rows = Rows(1, {{"AGECED", ageced}, {"NN", nn}});
    const ReportDocument doc = LayOut(layout, rows);
    const QStringList texts = PageTexts(doc);
    // The payer's part (or stub) and the compensation part both print them.
    QCOMPARE(texts.count(agency), 2);
    QCOMPARE(texts.count(ourNumber), 2);
}

// The places differ by layout: the slip and the guide print the payer's document twice, the carnet
// once. Fourteen digits take the CNPJ mask, eleven the CPF mask, and another length prints
// unchanged.
void TestCompanySlipReport::payerDocumentByLength_data()
{
    QTest::addColumn<Layout>("layout");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("printed");
    QTest::addColumn<int>("places");
    for (const auto &[layout, name, places] : {std::tuple{Layout::Slip, "slip", 2}, std::tuple{Layout::Carnet, "carnet", 1},
                                               std::tuple{Layout::Guide, "guide", 2}}) {
        QTest::addRow("%s CNPJ", name) << layout << "11222333000181" << "11.222.333/0001-81" << places;
        QTest::addRow("%s CPF", name) << layout << "12345678909" << "123.456.789-09" << places;
        QTest::addRow("%s other length", name) << layout << "1234567" << "1234567" << places;
    }
}

void TestCompanySlipReport::payerDocumentByLength()
{
    QFETCH(Layout, layout);
    QFETCH(QString, stored);
    QFETCH(QString, printed);
    QFETCH(int, places);
    TableRowSource rows = Rows(1, {{"CPFCNPJ", stored}});
    // In the "other length" rows the stored "1234567" is also the CNAE of Document(). The guide
    // prints that one as "12.34-5-67", so the whole-string count still sees the payer's number
    // only.
    QCOMPARE(PageTexts(LayOut(layout, rows)).count(printed), places);
}

void TestCompanySlipReport::companyPayerAndMessageBlock()
{
    TableRowSource rows = Rows(1);
    const QStringList texts = PageTexts(LayOut(Layout::Slip, rows));
    // Both the payer's part and the compensation part carry these, hence two of each. The literal
    // is passed on as the failure message, so a miss names its text.
    for (const char *t : {"ACME LTDA", "RUA A, 10 - SALA 2 - CENTRO", "CAMPINAS / SP", "13010-000", "MULTA DE 2%"})
        QVERIFY2(texts.count(QString::fromUtf8(t)) == 2, t);
    // The payer message: the account name over the memo.
    QCOMPARE(texts.count(QStringLiteral("CONTRIBUIÇÃO ASSISTENCIAL")), 1);
    QCOMPARE(texts.count(QStringLiteral("Contribuição de abril")), 1);
    // This compares places in the page's list of texts, not coordinates. indexOf gives -1 for a
    // missing text, which would pass as the smaller one; the two counts above rule that out.
    QVERIFY(texts.indexOf(QStringLiteral("CONTRIBUIÇÃO ASSISTENCIAL")) < texts.indexOf(QStringLiteral("Contribuição de abril")));
    // The account name carries no amount beside it: the document's value
    // prints only in its value boxes.
    QCOMPARE(texts.count(QStringLiteral("150,00")), 2);
}

// Only the balance changes between the rows, while VLR stays at 150.00. A layout that printed the
// value without looking at SLD would fail the settled rows. The guide has three value boxes, the
// slip and the carnet two, and a negative balance empties them just as zero does.
void TestCompanySlipReport::settledDocumentPrintsEmptyValueBoxes_data()
{
    QTest::addColumn<Layout>("layout");
    QTest::addColumn<QString>("balance");
    QTest::addColumn<int>("shown");
    QTest::newRow("slip open") << Layout::Slip << "150.00" << 2;
    QTest::newRow("slip settled") << Layout::Slip << "0.00" << 0;
    QTest::newRow("carnet open") << Layout::Carnet << "150.00" << 2;
    QTest::newRow("carnet settled") << Layout::Carnet << "0.00" << 0;
    QTest::newRow("guide open") << Layout::Guide << "150.00" << 3;
    QTest::newRow("guide settled") << Layout::Guide << "0.00" << 0;
    QTest::newRow("guide negative") << Layout::Guide << "-5.00" << 0;
}

void TestCompanySlipReport::settledDocumentPrintsEmptyValueBoxes()
{
    QFETCH(Layout, layout);
    QFETCH(QString, balance);
    QFETCH(int, shown);
    TableRowSource rows = Rows(1, {{"SLD", balance}});
    const QStringList texts = PageTexts(LayOut(layout, rows));
    QCOMPARE(texts.count(QStringLiteral("150,00")), shown);
    // VLR_BX is "0.00" in each of these rows, so this also holds the layouts to printing no zero
    // for the amount paid.
    QVERIFY(!texts.contains(QStringLiteral("0,00")));
    QVERIFY(!texts.contains(QStringLiteral("-5,00")));
    QVERIFY(texts.contains(QStringLiteral("ACME LTDA"))); // the rest prints
}

// Three leaves fit a page, so seven documents fill two pages and leave one leaf on the third. Each
// gets its own CODDOC, 000811 to 000817, so that the last one can be traced to its page.
void TestCompanySlipReport::carnetOfSevenDocuments()
{
    QList<QVariantMap> docs;
    for (int i = 1; i <= 7; ++i) {
        QVariantMap m = Document();
        m["CODDOC"] = QStringLiteral("00081%1 - NF").arg(i);
        docs << m;
    }
    TableRowSource rows = Rows(docs);
    const ReportDocument doc = LayOut(Layout::Carnet, rows);
    QCOMPARE(doc.pageCount(), 3);
    QCOMPARE(doc.title(), QStringLiteral("Carnê Boleto Bancário"));
    QCOMPARE(BarCodesOnPage(doc, 0).size(), 3);
    QCOMPARE(BarCodesOnPage(doc, 2).size(), 1);
    QCOMPARE(doc.find(QStringLiteral("000817 - NF")).size(), 2); // stub and compensation part
    QCOMPARE(doc.find(QStringLiteral("000817 - NF")).first().page, 3);
    // Leaves of 90 mm, from the top margin down.
    QList<double> tops;
    for (const PageText &t : doc.textsOnPage(1))
        if (t.text == u"Recibo do Sacado")
            tops << t.rect.top();
    QCOMPARE(tops.size(), 3);
    QCOMPARE(tops[1] - tops[0], 90.0);
    QCOMPARE(tops[2] - tops[1], 90.0);
}

// The values 0 to 3 are also the indexes into CategoryBoxes(). Anything else, an empty text
// included, ticks no box, shown here as -1; in particular an empty category must not be read as 0
// and tick Patronal.
void TestCompanySlipReport::guideCategoryBoxes_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<int>("ticked");
    QTest::newRow("0 Patronal") << "0" << 0;
    QTest::newRow("1 Empregados") << "1" << 1;
    QTest::newRow("2 Prof. Liberal") << "2" << 2;
    QTest::newRow("3 Autônomos") << "3" << 3;
    QTest::newRow("-1 company slip") << "-1" << -1;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("4") << "4" << -1;
}

void TestCompanySlipReport::guideCategoryBoxes()
{
    QFETCH(QString, category);
    QFETCH(int, ticked);
    // Two rows give two pages, so a mark that failed to repeat or piled up on the second page
    // would show.
    TableRowSource rows = Rows(2, {{"CATEGORIA", category}});
    const ReportDocument doc = LayOut(Layout::Guide, rows);
    // CategoryBoxes() is measured from the guide's own corner, while the items of a page include
    // its margins. The boxes are moved by the margins before they are compared.
    const QPointF origin(TFBOL_GRCSU_I::GuidePage().margins.left, TFBOL_GRCSU_I::GuidePage().margins.top);
    const QList<QRectF> boxes = TFBOL_GRCSU_I::CategoryBoxes();
    // Every page draws the four squares; only the category's holds the X
    // (two lines corner to corner).
    for (int page = 0; page < doc.pageCount(); ++page) {
        QList<int> lines(4, 0), squares(4, 0);
        for (const ReportItem &item : doc.page(page).items) {
            for (int i = 0; i < 4; ++i) {
                const QRectF box = boxes[i].translated(origin);
                if (const auto *f = std::get_if<FrameItem>(&item); f && f->rect == box)
                    ++squares[i];
                // Both ends must lie in the box, widened by 0.01 mm so that rounding at the
                // corners doesn't lose a line of the X. Rules that only pass through the box have
                // an end outside it and aren't counted.
                if (const auto *l = std::get_if<LineItem>(&item);
                    l && box.adjusted(-0.01, -0.01, 0.01, 0.01).contains(l->from)
                    && box.adjusted(-0.01, -0.01, 0.01, 0.01).contains(l->to))
                    ++lines[i];
            }
        }
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(squares[i], 1);
            QCOMPARE(lines[i], i == ticked ? 2 : 0);
        }
    }
    QCOMPARE(doc.find(QStringLiteral("Prof. Liberal")).size(), 2);
}

void TestCompanySlipReport::guideFixedMasksAndBoxes()
{
    TableRowSource rows = Rows(1);
    const ReportDocument doc = LayOut(Layout::Guide, rows);
    QCOMPARE(doc.title(), QStringLiteral("Report"));
    const QStringList texts = PageTexts(doc);
    // The guide's masks, group by group: entity code and CEDENTE 3.3.5-1, AGECED 4 / 3.3.5-1,
    // activity 2.2-1-2. The two postcodes differ by party: 13015-000 is the entity's and 13010-000
    // the payer's.
    for (const char *t : {"987.654.32109-8",          // entity code
                          "123.456.78901-2",          // CEDENTE
                          "1234 / 567.890.12345-6",   // AGECED, whatever its length
                          "12.345.678/0001-95",       // the entity's CNPJ
                          "13015-000", "13010-000",   // postcodes
                          "12.34-5-67",               // activity
                          "CAMPINAS / SP", "RUA A, 10 - SALA 2 - CENTRO", "Contribuição de abril"})
        QVERIFY2(texts.contains(QString::fromUtf8(t)), t);
    // No account name and no fine or interest text on a guide.
    QVERIFY(!texts.contains(QStringLiteral("CONTRIBUIÇÃO ASSISTENCIAL")));
    QVERIFY(!texts.contains(QStringLiteral("MULTA DE 2%")));
    // The boxes printed empty: nothing under their captions.
    QList<QRectF> frames;
    for (const ReportItem &item : doc.page(0).items)
        if (const auto *f = std::get_if<FrameItem>(&item))
            frames << f->rect;
    for (const char *caption : {"Capital Social - Empresa", "Nº Empregados Contribuintes", "(-) Outras Deduções",
                                "( = ) Valor Cobrado", "Total Remuneração - Estabelecimento"}) {
        const QList<PageText> found = doc.find(QString::fromUtf8(caption));
        QCOMPARE(found.size(), 1);
        // The caption sits in its ruled box, and nothing else does.
        int boxes = 0;
        // A caption can lie inside several nested frames. The limits of 70 mm by 10 mm leave out
        // the large outer ones, and exactly one small box has to remain. A text belongs to a box
        // when its centre falls inside it.
        for (const QRectF &frame : frames)
            if (frame.contains(found.first().rect.topLeft())
                && frame.width() < 70 && frame.height() < 10) {
                ++boxes;
                for (const PageText &t : doc.textsOnPage(1))
                    if (t.text != found.first().text && frame.contains(t.rect.center()))
                        QFAIL(qPrintable(QStringLiteral("%1 holds %2").arg(QString::fromUtf8(caption), t.text)));
            }
        QVERIFY2(boxes == 1, caption);
    }
    // The cut line crosses the page at 162 mm of the guide.
    bool cut = false;
    // The 6 is the top margin, so the line lies at 168 mm of the page. It must be level and run
    // from the page's left edge or beyond it to at least 208 mm, thus past the margins.
    for (const ReportItem &item : doc.page(0).items)
        if (const auto *l = std::get_if<LineItem>(&item); l && l->style == Qt::DotLine)
            cut = cut || qFuzzyCompare(l->from.y(), 6 + 162.0) && l->from.y() == l->to.y() && l->from.x() <= 0
                  && l->to.x() >= 208;
    QVERIFY(cut);
}

void TestCompanySlipReport::bankLogoLoads_data()
{
    QTest::addColumn<Layout>("layout");
    QTest::addColumn<QStringList>("types");
    QTest::addColumn<int>("loads");
    for (const auto &[layout, name] : {std::pair{Layout::Slip, "slip"}, std::pair{Layout::Carnet, "carnet"},
                                       std::pair{Layout::Guide, "guide"}}) {
        // Three rows of one type cost one load. Four alternating rows cost four although only two
        // types occur, so the holder is expected to reuse just the logo of the row before; a cache
        // of all types seen would give 2 and fail.
        QTest::addRow("%s one type", name) << layout << QStringList{"003", "003", "003"} << 1;
        QTest::addRow("%s alternating", name) << layout << QStringList{"003", "004", "003", "004"} << 4;
    }
}

void TestCompanySlipReport::bankLogoLoads()
{
    QFETCH(Layout, layout);
    QFETCH(QStringList, types);
    QFETCH(int, loads);
    QList<QVariantMap> docs;
    for (const QString &type : types) {
        QVariantMap m = Document();
        m["ID_TIP_COB"] = type;
        docs << m;
    }
    TableRowSource rows = Rows(docs);
    int loaded = 0;
    const ReportDocument doc = LayOut(layout, rows, &loaded, [](const QString &type) {
        return type == u"004" ? Logo(Qt::red) : type == u"003" ? Logo(Qt::blue) : QImage();
    });
    QCOMPARE(loaded, loads);
    // Up to three documents share a carnet page, so a page index doesn't lead to one document's
    // type as it does below, where each document has its own page.
    if (layout == Layout::Carnet)
        return;
    // Both logo frames of a page show its own type's picture.
    for (int page = 0; page < types.size(); ++page) {
        const QList<QImage> logos = PageLogos(doc, page);
        QCOMPARE(logos.size(), 2);
        for (const QImage &logo : logos)
            QCOMPARE(logo.pixelColor(0, 0), QColor(types[page] == u"004" ? Qt::red : Qt::blue));
    }
}

void TestCompanySlipReport::barCodeReadBackAtItsModule_data()
{
    QTest::addColumn<Layout>("layout");
    QTest::addColumn<QPointF>("at");
    QTest::addColumn<double>("frame");
    QTest::newRow("slip") << Layout::Slip << QPointF(5 + 2, 6 + 273.8) << 196.0;
    QTest::newRow("carnet") << Layout::Carnet << QPointF(5 + 38.1, 6 + 75.9) << 161.0;
    QTest::newRow("guide") << Layout::Guide << QPointF(10 + 0.5, 6 + 273.3) << 182.6;
}

void TestCompanySlipReport::barCodeReadBackAtItsModule()
{
    QFETCH(Layout, layout);
    QFETCH(QPointF, at);
    QFETCH(double, frame);
    TableRowSource rows = Rows(1);
    const ReportDocument doc = LayOut(layout, rows);
    const auto codes = BarCodesOnPage(doc, 0);
    QCOMPARE(codes.size(), 1);
    const BarcodeItem &code = *codes.front();
    // Decoding the bars that were laid out, rather than comparing a stored text, proves that the
    // wide and narrow pattern itself carries the 44 digits.
    QCOMPARE(DecodeInterleaved2of5(code), BarCode());
    QCOMPARE(code.narrow, 0.29);
    QCOMPARE(code.ratio, 3.0);
    QCOMPARE(code.rect.height(), 13.0);
    QCOMPARE(code.color, QColor(Qt::black));
    // At a ratio of 3 a digit has three narrow and two wide elements, 9 modules. The start takes
    // 4, the 44 digits 396 and the stop 5, together 405. At 0.29 mm each that makes 117.45 mm,
    // which fits the narrowest frame of 161 mm.
    QCOMPARE(Interleaved2of5::Modules(code.wide, code.ratio), 405.0);
    // Painted from the left edge of its frame at the nominal module, never
    // stretched to the frame.
    QVERIFY(qAbs(code.rect.width() - 405 * 0.29) < 1e-6);
    QVERIFY(code.rect.width() < frame);
    QVERIFY(qAbs(code.rect.left() - at.x()) < 1e-6);
    QVERIFY(qAbs(code.rect.top() - at.y()) < 1e-6);
    // An empty bar code (a document of layout "Nenhum") prints none.
    TableRowSource none = Rows(1, {{"BAR", QString()}});
    QVERIFY(BarCodesOnPage(LayOut(layout, none), 0).isEmpty());
}

// A sheet holds 3 columns by 10 rows, so 31 companies are the fewest that open a second page.
// Numbered names let the first, the thirtieth and the thirty-first label be found.
void TestCompanySlipReport::labelSheetPlacesAndEnvelope()
{
    QList<QVariantMap> docs;
    for (int i = 1; i <= 31; ++i) {
        QVariantMap m = Document();
        m["EMPNOM"] = QStringLiteral("EMPRESA %1").arg(i);
        docs << m;
    }
    TFBOL_EMP_I holder;
    TableRowSource rows = Rows(docs);
    const ReportDocument sheet = holder.MOD_05(rows);
    QCOMPARE(sheet.pageCount(), 2);
    const PageSetup page = TFBOL_EMP_I::LabelPage();
    QCOMPARE(page.margins.top, 4.0);
    QCOMPARE(page.margins.bottom, 9.0);
    QCOMPARE(page.margins.left, 12.5);
    QCOMPARE(page.margins.right, 4.0);
    const QRectF first = sheet.find(QStringLiteral("EMPRESA 1")).first().rect;
    const QRectF last = sheet.find(QStringLiteral("EMPRESA 30")).first().rect;
    const QRectF next = sheet.find(QStringLiteral("EMPRESA 31")).first().rect;
    // The first label at the top-left margin; the thirtieth in the third
    // column of the tenth row (columns 4 mm apart, labels 64.6 x 25.7 mm).
    QVERIFY(first.left() >= 12.5 && first.left() < 12.5 + 4);
    QVERIFY(first.top() >= 4 && first.top() < 4 + 5);
    QVERIFY(qAbs(last.left() - first.left() - 2 * (64.6 + 4)) < 1e-6);
    QVERIFY(qAbs(last.top() - first.top() - 9 * 25.7) < 1e-6);
    QCOMPARE(sheet.find(QStringLiteral("EMPRESA 31")).first().page, 2);
    // Label 31 takes the place of label 1 on the new page. The rectangles match although the names
    // differ in length, so they are those of the field and not of the text's extent.
    QCOMPARE(next, first);
    QVERIFY(last.top() + 25.7 <= 297 - 9 + 1e-6);
    QCOMPARE(sheet.find(QStringLiteral("13010-000")).size(), 31);

    // The envelope face: the company as addressee, the sender lines below.
    holder.SenderLines = {"SINDICATO DOS TRABALHADORES", "DE CAMPINAS", "RUA X, 1", "FONE 1", "MAIL"};
    TableRowSource one = Rows(1);
    const ReportDocument envelope = holder.RBOL_ETQ(one);
    const QStringList texts = PageTexts(envelope);
    for (const char *t : {"Destinatário", "ACME LTDA", "RUA A, 10 - SALA 2 - CENTRO", "CAMPINAS / SP", "13010-000",
                          "SINDICATO DOS TRABALHADORES", "MAIL"})
        QVERIFY2(texts.contains(QString::fromUtf8(t)), t);
}

void TestCompanySlipReport::lists()
{
    TableRowSource rows = Rows(2);
    TFBOL_EMP_I slips;
    // The totals are handed to the holder before MOD_02 runs. They agree with the two rows: twice
    // 150.00 in value, nothing paid and 300.00 still open.
    slips.SetTotals({QStringLiteral("300.00"), QStringLiteral("0.00"), QStringLiteral("300.00")});
    const ReportDocument list = slips.MOD_02(rows);
    QCOMPARE(list.setup().orientation, QPageLayout::Landscape);
    QCOMPARE(list.title(), TFBOL_EMP_I::Caption);
    QStringList texts = PageTexts(list);
    for (const char *t : {"Listagem de Boleto de Cobrança - Empresas", "Empresa / CNPJ", "ACME LTDA", "Valor Total",
                          "Total Baixa", "Saldo Total", "300,00"})
        QVERIFY2(texts.contains(QString::fromUtf8(t)), t);
    // The first column is headed for companies here, so the heading for members must not appear.
    QVERIFY(!texts.contains(QStringLiteral("Associado / CPF")));

    TFBOL_GRCSU_I guides;
    TableRowSource guideRows = Rows(1);
    texts = PageTexts(guides.MOD_02(guideRows));
    QVERIFY(texts.contains(QStringLiteral("Listagem de Guias de Cobrança de GRCSU- Empresas")));
    QVERIFY(texts.contains(QStringLiteral("Relatório de Guias de Cobrança de GRCSU - Empresas")));

    // Companies with active billing: two lines each, "Totais" with two fixed zeros.
    TableRowSource companies({"ID_EMPASS", "NOM", "CNPJ", "TEL", "CON", "CEL", "MAIL"},
                             {{"00001", "ACME LTDA", "11222333000181", "1133334444", "JOANA", "11999998888",
                               "acme@example.com"},
                              {"00002", "BETA", "", "", "", "", ""}});
    const ReportDocument mod04 = slips.MOD_04(companies);
    texts = PageTexts(mod04);
    for (const char *t : {"Listagem de Empresas com cobrança ativa", "Código", "Empresa", "CNPJ", "Telefone", "JOANA",
                          "(11)3333-4444", "(11)99999-8888", "acme@example.com", "Totais"})
        QVERIFY2(texts.contains(QString::fromUtf8(t)), t);
    // The holder still carries the 300.00 set for MOD_02, and this source has no amount column;
    // the zeros depend on neither.
    QCOMPARE(texts.count(QStringLiteral("0,00")), 2);
    const QRectF name = mod04.find(QStringLiteral("ACME LTDA")).first().rect;
    const QRectF contact = mod04.find(QStringLiteral("JOANA")).first().rect;
    QVERIFY(contact.top() > name.top()); // the second line of the company
    QVERIFY(mod04.find(QStringLiteral("BETA")).first().rect.top() > contact.top());
}

void TestCompanySlipReport::longRunsPreviewWhileLaidOut()
{
    // The window opens on the first slip; the others are laid out after it.
    TFBOL_EMP_I holder;
    holder.BankLogoLoader = [](const QString &) { return QImage(); };
    TableRowSource rows = Rows(60);
    const SlipPageFields fields = TFBOL_EMP_I::CompanyFields();
    ReportDocument first(TFBOL_EMP_I::SlipPage(), QStringLiteral("Boleto Bancário"));
    // The feeder's function refers to holder and fields by reference. Both, and rows, are declared
    // before the preview and so are destroyed after it; keep that order. The offset of 5 and 6 mm
    // is where the slip starts on its page.
    ReportPreview::PageFeeder more = OnePagePerRow(
        rows, [&](const RowSource &row) { return holder.SlipBand(row, fields); }, QPointF(5, 6));
    // One call lays out one page and returns true. It has to run before the document is moved into
    // the preview, which would otherwise open without a page.
    QVERIFY(more(first));
    QCOMPARE(first.pageCount(), 1);
    ReportPreview preview(std::move(first));
    // The feeder moves along with its place in rows, so the preview goes on with the second slip
    // and doesn't repeat the first.
    preview.setPageFeeder(std::move(more));
    preview.setZoom(1.0);
    QVERIFY(!preview.currentPageImage().isNull()); // the first slip is on screen
    QCOMPARE(preview.document().pageCount(), 1);
    QVERIFY(!preview.isComplete());
    // Draws the remaining 59 rows from the feeder at once. Index 59 below is the sixtieth page,
    // whose bar code shows that the last slip was laid out in full.
    preview.completeDocument();
    QVERIFY(preview.isComplete());
    QCOMPARE(preview.document().pageCount(), 60);
    QCOMPARE(BarCodesOnPage(preview.document(), 59).size(), 1);

    // Through the holder with the preview intercepted: the whole run, for
    // slips and for guides alike.
    int pages = 0;
    // The interceptor is set for the class, not for one preview, so it serves the slip and the
    // guide holder alike and stays until it is replaced.
    ReportPreview::SetInterceptor([&](const ReportDocument &doc) { pages = doc.pageCount(); });
    TableRowSource slips = Rows(7);
    holder.PreviewRBOL(slips);
    QCOMPARE(pages, 7);
    TFBOL_GRCSU_I guides;
    guides.BankLogoLoader = holder.BankLogoLoader;
    TableRowSource guideRows = Rows(3);
    guides.PreviewRBOL(guideRows);
    QCOMPARE(pages, 3);
    // An empty run says there is nothing to print instead of previewing a blank page.
    pages = -1;
    TableRowSource none = Rows(0);
    guides.PreviewRBOL(none);
    QCOMPARE(pages, -1);
    // An empty function removes the interceptor, which holds a reference to the local pages.
    ReportPreview::SetInterceptor({});
}

// Supplies main() with the application object that fonts and widgets need. The moc include after
// it is required because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestCompanySlipReport)
#include "tst_company_slip_report.moc"
