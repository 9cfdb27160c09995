// The maintenance forms' list report: its page frame on every page, one line
// per row with the form's formats, the count in the summary, the empty
// listing, and the rows read straight from a query.
#include "common/report/list_pages.h"
#include "common/report/list_report.h"
#include "common/report/page_frame.h"
#include "common/report/report_band.h"
#include "common/report/report_preview.h"

#include "common/clock.h"
#include "support/test_database.h"

#include <QtTest>

#include <numeric>

namespace {

const QString kCount = QStringLiteral("Quantidade de Registros Listados:");

// Shared starting point of many tests, returned by value so that each test may change its own
// copy. Tests reach the code column as Columns[0] and the name column as Columns[1], so their
// order must stay.
ListReport cityReport()
{
    ListReport r;
    r.Caption = QStringLiteral("Relatório de Cidades");
    r.TITULO = QStringLiteral("Listagem de Cidades");
    r.RODAPE = QStringLiteral("Sindicato dos Trabalhadores - Rua Um, 100");
    // The code, amount and date columns have fixed widths of 18, 30 and 22 mm. The name column's 0
    // marks it as the shared one, which takes what the others leave of the line.
    r.Columns = {
        {QStringLiteral("ID_CID"), QStringLiteral("Código"), 18, FieldFormat::code(5), Qt::AlignLeft, false},
        {QStringLiteral("NOM"), QStringLiteral("Nome"), 0, FieldFormat::asStored(), Qt::AlignLeft, false},
        {QStringLiteral("VLR"), QStringLiteral("Valor"), 30, FieldFormat::money(), Qt::AlignRight, false},
        {QStringLiteral("DAT"), QStringLiteral("Cadastro"), 22, FieldFormat::date(), Qt::AlignHCenter, false},
    };
    return r;
}

// Rows 1 to count with distinct names, because the paging test looks each name up and expects
// exactly one hit. Amounts go in as text with a decimal point: row 3 carries "3000.50".
TableRowSource cityRows(int count)
{
    QList<QVariantList> rows;
    for (int i = 1; i <= count; ++i)
        rows.append({QString::number(i), QStringLiteral("CIDADE %1").arg(i), QStringLiteral("%1.50").arg(i * 1000),
                     QDate(2024, 3, 5)});
    // Values are matched to fields by position, so this list must keep the order in which each row
    // above is filled.
    return TableRowSource({QStringLiteral("ID_CID"), QStringLiteral("NOM"), QStringLiteral("VLR"), QStringLiteral("DAT")},
                          rows);
}

// The text printed right of `caption` on the same line.
QString besides(const ReportDocument &doc, const QString &caption)
{
    // The caption has to stand exactly once in the whole document. Otherwise the answer is a text
    // such as "<0 times>", which makes the caller's comparison fail and shows the reason in its
    // message.
    const QList<PageText> found = doc.find(caption);
    if (found.size() != 1)
        return QStringLiteral("<%1 times>").arg(found.size());
    const QList<PageText> page = doc.textsOnPage(found[0].page);
    // Works on the order of the page's texts: the neighbour is the text that follows the caption
    // in that list, not the nearest one by position.
    const qsizetype at = page.indexOf(found[0]);
    // The following text counts as a neighbour when its top is within 0.01 mm of the caption's. At
    // the end of the page, or when the next text starts another line, the result is an empty
    // string, which tests use to show that nothing was printed there.
    return at + 1 < page.size() && qAbs(page[at + 1].rect.top() - found[0].rect.top()) < 0.01 ? page[at + 1].text
                                                                                             : QString();
}

}

// Qt Test runs the private slots as tests and finds the special ones by name: a slot ending in
// _data fills the table for its namesake, which then runs once for each row. Renaming one without
// the other breaks the pair.
class tst_ListReport : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void frameOnEveryPageAndCountOnTheLast_data();
    void frameOnEveryPageAndCountOnTheLast();
    void emptyListingStillPrints();
    void valuesThroughTheirFormats();
    void undecodableLogoPrintsNoLogo();
    void wrappedColumnGrowsTheLine();
    void columnsWidenForTheirFieldsWhereThePageHasRoom_data();
    void columnsWidenForTheirFieldsWhereThePageHasRoom();
    void numbersTakeTheirRoomFromDescriptions_data();
    void numbersTakeTheirRoomFromDescriptions();
    void numberTooWideForItsBoxGoesOnAFurtherLine_data();
    void numberTooWideForItsBoxGoesOnAFurtherLine();
    void nameGivesWayToTheNumberAfterIt_data();
    void nameGivesWayToTheNumberAfterIt();
    void listedNumbersPrintWhole();
    void recordBlockGivesItsNumbersRoom();
    void wholeLinePrintsItsTotalsOverFurtherLines();
    void fittingAgreesWithMeasuringAtTheEdge_data();
    void fittingAgreesWithMeasuringAtTheEdge();
    void previewReceivesTheLaidOutReport();
    void rowsFromAQuery();
    void amountColumnsTotalledInTheSummary();
    void goneRowsAreNeitherPrintedNorCounted();
};

// Runs before each test and each data row, so every report is laid out at the same moment. The
// frame test expects it printed as 09/07/2024 14:30:05.
void tst_ListReport::init()
{
    Clock::Fix(QDateTime(QDate(2024, 7, 9), QTime(14, 30, 5)));
}

// Qt Test runs this after a failed test too, so the moment fixed in init does not stay set beyond
// the test that used it.
void tst_ListReport::cleanup()
{
    Clock::Fix(QDateTime());
}

// The two sizes stand for the two paths through paging. The test takes fewer than 50 rows as one
// page and expects more than five pages otherwise, so a new row count must suit that split.
void tst_ListReport::frameOnEveryPageAndCountOnTheLast_data()
{
    QTest::addColumn<int>("rows");
    QTest::newRow("one page") << 10;
    QTest::newRow("several pages") << 400;
}

// Checks the frame page by page first, then follows the rows by their names to see that none is
// lost, doubled or moved to a new page too early.
void tst_ListReport::frameOnEveryPageAndCountOnTheLast()
{
    QFETCH(int, rows);
    const ListReport report = cityReport();
    TableRowSource source = cityRows(rows);
    const ReportDocument doc = report.MOD_01(source);
    QCOMPARE(doc.title(), QStringLiteral("Relatório de Cidades"));

    const int pages = doc.pageCount();
    QVERIFY(rows < 50 ? pages == 1 : pages > 5);
    // Pages are counted from 1 here, as textsOnPage and PageText::page do, while renderPage
    // further down takes an index from 0.
    for (int p = 1; p <= pages; ++p) {
        QStringList shown;
        for (const PageText &t : doc.textsOnPage(p))
            shown << t.text;
        QVERIFY2(shown.contains(QStringLiteral("Listagem de Cidades")), qPrintable(QString::number(p)));
        // The page number is read as the text right after its caption in the page's list. If
        // nothing followed, value() would give an empty string and the comparison would fail
        // without reading past the end.
        const qsizetype pagina = shown.indexOf(QStringLiteral("Página"));
        QVERIFY(pagina >= 0);
        QCOMPARE(shown.value(pagina + 1), QString::number(p));
        // The titles are plain char literals holding UTF-8, so fromUtf8 is needed for the accent
        // in "Código" to compare equal.
        for (const char *title : {"Código", "Nome", "Valor", "Cadastro"})
            QVERIFY(shown.contains(QString::fromUtf8(title)));
        QVERIFY(shown.contains(QStringLiteral("Sindicato dos Trabalhadores - Rua Um, 100")));
        QVERIFY(shown.contains(QStringLiteral("09/07/2024 14:30:05")));
        // One comparison covers both directions: the count must be missing on each page before the
        // last and present on the last.
        QCOMPARE(shown.contains(kCount), p == pages);
    }
    QCOMPARE(besides(doc, kCount), QString::number(rows));

    // Every row once, in order; each page filled until the next line would
    // have run into the footer.
    const double footerTop = doc.find(QStringLiteral("Sindicato dos Trabalhadores - Rua Um, 100"))[0].rect.top();
    // Starting at page 1 makes the first row prove itself too: if it stood on page 2, the fill
    // check below would run with lastBottom still 0 and fail.
    int lastPage = 1;
    double lastBottom = 0;
    for (int i = 1; i <= rows; ++i) {
        const QList<PageText> line = doc.find(QStringLiteral("CIDADE %1").arg(i));
        QCOMPARE(line.size(), 1);
        QVERIFY(line[0].rect.bottom() < footerTop);
        if (line[0].page != lastPage) {
            // A break may move on by one page at a time, so a blank page between two rows is
            // caught here.
            QCOMPARE(line[0].page, lastPage + 1);
            // Less than a line's room was left above the footer.
            QVERIFY2(lastBottom + line[0].rect.height() > footerTop - 2,
                     qPrintable(QStringLiteral("row %1 broke early").arg(i)));
            lastPage = line[0].page;
        }
        lastBottom = line[0].rect.bottom();
    }
}

// A listing without rows still gives one complete page: title, column titles, page number and a
// count of 0.
void tst_ListReport::emptyListingStillPrints()
{
    const ListReport report = cityReport();
    // The source names a single field while the report has four columns. The column titles come
    // from the report, so they do not depend on what the source offers.
    TableRowSource none({QStringLiteral("ID_CID")}, {});
    const ReportDocument doc = report.MOD_01(none);

    QCOMPARE(doc.pageCount(), 1);
    QVERIFY(!doc.find(QStringLiteral("Listagem de Cidades")).isEmpty());
    QVERIFY(!doc.find(QStringLiteral("Código")).isEmpty());
    QCOMPARE(besides(doc, kCount), QStringLiteral("0"));
    QCOMPARE(besides(doc, QStringLiteral("Página")), QStringLiteral("1"));
}

// Follows the first row from left to right: each printed value serves as the caption for finding
// the next, so the checks prove the order of the columns as well as the formats.
void tst_ListReport::valuesThroughTheirFormats()
{
    ListReport report = cityReport();
    report.Columns.append({QStringLiteral("HOR"), QStringLiteral("Hora"), 15, FieldFormat::time(), Qt::AlignLeft, false});
    // The format made here would turn a null into "<>". The second row's phone is null, so its
    // empty line further down also shows that a null field prints nothing under a custom format.
    report.Columns.append({QStringLiteral("TEL"), QStringLiteral("Telefone"), 25,
                           FieldFormat::with([](const QVariant &v) { return QStringLiteral("<%1>").arg(v.toString()); }),
                           Qt::AlignLeft, false});
    // The first row mixes kinds on purpose of the formats: the date comes as ISO text and the time
    // as a QTime. The second row has a code and nulls for everything else.
    TableRowSource rows({QStringLiteral("ID_CID"), QStringLiteral("NOM"), QStringLiteral("VLR"), QStringLiteral("DAT"),
                         QStringLiteral("HOR"), QStringLiteral("TEL")},
                        {{QStringLiteral("12"), QStringLiteral("SÃO PAULO"), QStringLiteral("1234567.5"),
                          QStringLiteral("2024-03-05"), QTime(8, 5, 59), QStringLiteral("1132345678")},
                         {QStringLiteral("7"), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()}});
    const ReportDocument doc = report.MOD_01(rows);

    // The code format fills up with zeros to five digits, so "12" is printed as "00012" and the
    // second row's "7" as "00007".
    QCOMPARE(besides(doc, QStringLiteral("00012")), QStringLiteral("SÃO PAULO"));
    QCOMPARE(besides(doc, QStringLiteral("SÃO PAULO")), QStringLiteral("1.234.567,50"));
    QCOMPARE(besides(doc, QStringLiteral("1.234.567,50")), QStringLiteral("05/03/2024"));
    // The time goes in as 08:05:59 and must come out as 08:05: the seconds are dropped, not
    // rounded up to 08:06.
    QCOMPARE(besides(doc, QStringLiteral("05/03/2024")), QStringLiteral("08:05"));
    QCOMPARE(besides(doc, QStringLiteral("08:05")), QStringLiteral("<1132345678>"));
    // Null fields print nothing.
    QCOMPARE(besides(doc, QStringLiteral("00007")), QString());
    // The row of nulls counts like the other, since the count goes by rows and not by printed
    // values.
    QCOMPARE(besides(doc, kCount), QStringLiteral("2"));

    // The values sit under their column titles.
    const auto spans = report.columnSpans();
    QCOMPARE(doc.find(QStringLiteral("Nome"))[0].rect.left(), doc.find(QStringLiteral("SÃO PAULO"))[0].rect.left());
    // The spans are measured from the left edge of the first column. On the page that edge lies at
    // 10 mm, and a text starts 0.8 mm inside its column.
    QCOMPARE(doc.find(QStringLiteral("SÃO PAULO"))[0].rect.left(), 10 + spans[1].first + 0.8);
    // Amounts are right aligned, so title and value share their right edge. Their left edges
    // differ with the length of the text.
    QCOMPARE(doc.find(QStringLiteral("Valor"))[0].rect.right(), doc.find(QStringLiteral("1.234.567,50"))[0].rect.right());
}

void tst_ListReport::undecodableLogoPrintsNoLogo()
{
    ListReport report = cityReport();
    // The space after \xe0 ends the hex escape. A character from 0 to 9 or a to f directly behind
    // it would be read as part of the escape.
    report.EditLOGO = ReportImageFromBytes(QByteArray("\xff\xd8\xff\xe0 not really a jpeg"));
    report.EditLOGOStretch = true;
    TableRowSource rows = cityRows(3);
    const ReportDocument doc = report.MOD_01(rows);

    QCOMPARE(doc.pageCount(), 1);
    // Drawn at 2 pixels a millimetre, so the point 20 mm across and 15 mm down is pixel (40, 30).
    const QImage page = doc.renderPage(0, 2);
    // The logo's frame (top left, inside the margins) stays white.
    QCOMPARE(page.pixelColor(int(20 * 2), int(15 * 2)), QColor(Qt::white));
    QCOMPARE(besides(doc, kCount), QStringLiteral("3"));
}

// A column that wraps keeps its whole text and makes its line taller, and the following row has to
// start below the grown line, not at the usual distance.
void tst_ListReport::wrappedColumnGrowsTheLine()
{
    ListReport report = cityReport();
    report.Columns[1].wrap = true;
    report.Columns[1].width = 25;
    const QString longName = QStringLiteral("NOME MUITO COMPRIDO QUE NÃO CABE NUMA LINHA SÓ DA COLUNA");
    TableRowSource rows({QStringLiteral("ID_CID"), QStringLiteral("NOM")},
                        {{QStringLiteral("1"), longName}, {QStringLiteral("2"), QStringLiteral("CURTO")}});
    const ReportDocument doc = report.MOD_01(rows);

    // The wrapped name is found as one text whose box covers all its lines. If it were missing,
    // value(0) would give a default text and the height check would fail instead of an index
    // running out of range.
    const PageText grown = doc.find(longName).value(0);
    const PageText next = doc.find(QStringLiteral("CURTO")).value(0);
    QVERIFY(grown.rect.height() > 8);
    QVERIFY(next.rect.top() >= grown.rect.bottom());
}

void tst_ListReport::columnsWidenForTheirFieldsWhereThePageHasRoom_data()
{
    using Widths = QList<double>;
    // The alias is the same type as the QList<double> that the test fetches, so QFETCH finds the
    // column under its own type.
    QTest::addColumn<Widths>("widths");
    QTest::addColumn<Widths>("needs");
    QTest::addColumn<double>("total");
    QTest::addColumn<Widths>("fitted");
    // The fixed columns take 20 + 30 of the 100 mm, and the column given as 0 gets the remaining
    // 50.
    QTest::newRow("no needs: as given, the shared column takes the rest")
        << Widths{20, 0, 30} << Widths{} << 100.0 << Widths{20, 50, 30};
    // The widths add up to 70, leaving 30 mm. The first column lacks 15 and gets them. The second
    // needs less than it has and is not narrowed, and the other 15 mm stay unused.
    QTest::newRow("room enough: each as it needs")
        << Widths{20, 20, 30} << Widths{35, 10, 0} << 100.0 << Widths{35, 20, 30};
    // There are 105 - 90 = 15 mm to share, while the columns lack 10 and 20. Each gets half of
    // what it lacks: 20 + 5 and 20 + 10.
    QTest::newRow("room short: each its part of what it lacks")
        << Widths{20, 20, 50} << Widths{30, 40, 0} << 105.0 << Widths{25, 30, 50};
    // The first column lacks 40 mm but gets 30, because the shared column's minimum is set aside
    // before anything is handed out. The expected 50 holds for a minimum of 30 mm, so a change to
    // kSharedColumnMinimum changes this row too.
    QTest::newRow("a shared column keeps its minimum")
        << Widths{20, 0, 20} << Widths{60, 0, 0} << 100.0 << Widths{50, kSharedColumnMinimum, 20};
    // The given widths already come to 110 mm on a line of 100. They are left as they are, not
    // squeezed to fit.
    QTest::newRow("no room at all: as given")
        << Widths{50, 60} << Widths{80, 80} << 100.0 << Widths{50, 60};
}

void tst_ListReport::columnsWidenForTheirFieldsWhereThePageHasRoom()
{
    QFETCH(QList<double>, widths);
    QFETCH(QList<double>, needs);
    QFETCH(double, total);
    QFETCH(QList<double>, fitted);
    const QList<double> got = FittedWidths(widths, needs, total);
    QCOMPARE(got.size(), fitted.size());
    for (qsizetype i = 0; i < got.size(); ++i)
        QVERIFY2(qAbs(got[i] - fitted[i]) < 1e-9, qPrintable(QStringLiteral("column %1: %2").arg(i).arg(got[i])));

    // The list lays its columns out by the same rule, from its fields' sizes.
    ListReport report = cityReport();
    // A field size in characters is turned into a width by NeededWidth. Forty characters need more
    // than the column's own 18 mm, and the name column has enough to give for the full need to be
    // met.
    report.Columns[0].size = 40;
    const QList<QPair<double, double>> spans = report.columnSpans();
    QVERIFY(spans[0].second > report.Columns[0].width);
    QCOMPARE(spans[0].second, ListReport::NeededWidth(report.Columns[0]));
    // Columns lie edge to edge: the second starts where the first ends, so widening one moves
    // those after it.
    QCOMPARE(spans[1].first, spans[0].second);
}

// The further lists have one entry for each column. "whole" marks numbers that must not be cut,
// "most" is the width a description's texts need, and "least" is how far it may be narrowed. A 0
// or an empty list states nothing for that column.
void tst_ListReport::numbersTakeTheirRoomFromDescriptions_data()
{
    using Widths = QList<double>;
    using Flags = QList<bool>;
    QTest::addColumn<Widths>("widths");
    QTest::addColumn<Widths>("needs");
    QTest::addColumn<Flags>("whole");
    QTest::addColumn<Widths>("most");
    QTest::addColumn<double>("total");
    QTest::addColumn<Widths>("fitted");
    QTest::addColumn<Widths>("least");
    // Only 90 - 80 = 10 mm are free. The number lacks exactly 10 and takes them all, so the second
    // column gets none of the 20 it lacks.
    QTest::newRow("the number is served first out of the page's room")
        << Widths{20, 20, 40} << Widths{30, 40, 0} << Flags{true, false, false} << Widths{} << 90.0
        << Widths{30, 20, 40} << Widths{};
    // No room is free and the number lacks 20 mm. The others have 20 and 40 mm above the 10 they
    // keep, 60 together, so each gives a third of that: 20/3 and 40/3.
    QTest::newRow("the descriptions give up what the page lacks, by what they have above 10 mm")
        << Widths{20, 30, 50} << Widths{40, 0, 0} << Flags{true, false, false} << Widths{} << 100.0
        << Widths{40, 30 - 20.0 / 3, 50 - 40.0 / 3} << Widths{};
    // The shared column would have 40 mm. It gives 30 of them, so the number reaches 50 of the 60
    // it needs.
    QTest::newRow("a shared description gives down to 10 mm")
        << Widths{20, 0} << Widths{60, 0} << Flags{true, false} << Widths{} << 60.0 << Widths{50, 10} << Widths{};
    // The description can give just 2 mm before it reaches 10, and the number stops at 22 although
    // it needs 60.
    QTest::newRow("descriptions at their least: the number gets what there is")
        << Widths{20, 12} << Widths{60, 0} << Flags{true, false} << Widths{} << 32.0 << Widths{22, 10} << Widths{};
    // The first column's texts need 15 of its 40 mm, which frees 25. The name beside it lacks 30
    // and gets those 25.
    QTest::newRow("a description far wider than its texts leaves the rest to the name beside it")
        << Widths{40, 20, 30} << Widths{0, 50, 0} << Flags{} << Widths{15, 0, 0} << 90.0 << Widths{15, 45, 30} << Widths{};
    // Of the 25 mm freed, the name takes the 4 it lacks and the number the 5 it lacks. The other
    // 16 are not handed out, so the result is 74 mm wide on a line of 90.
    QTest::newRow("what no name beside it lacks goes to the numbers")
        << Widths{40, 20, 30} << Widths{0, 24, 35} << Flags{false, false, true} << Widths{15, 0, 0} << 90.0
        << Widths{15, 24, 35} << Widths{};
    // The texts need 45 mm, more than the 40 given, and no least width is stated. The column
    // therefore gives nothing, and the name beside it stays at 20.
    QTest::newRow("a description as wide as its texts keeps its width")
        << Widths{40, 20, 30} << Widths{0, 50, 0} << Flags{} << Widths{45, 0, 0} << 90.0 << Widths{40, 20, 30} << Widths{};
    // A folder's long name kept its width while the client beside it was cut
    // where two clients still read alike.
    QTest::newRow("a description narrower than its texts gives way first, down to its least")
        << Widths{40, 20, 30} << Widths{0, 50, 0} << Flags{} << Widths{60, 0, 0} << 90.0 << Widths{25, 35, 30}
        << Widths{25, 0, 0};
    // The first column goes from 40 down to its least of 25, which frees 15 mm. The number takes
    // the 10 it lacks first, and the name gets the remaining 5.
    QTest::newRow("it gives way to the numbers before the names")
        << Widths{40, 20, 20, 30} << Widths{0, 50, 30, 0} << Flags{false, false, true, false} << Widths{60, 0, 0, 0}
        << 110.0 << Widths{25, 25, 30, 30} << Widths{25, 0, 0, 0};
}

void tst_ListReport::numbersTakeTheirRoomFromDescriptions()
{
    QFETCH(QList<double>, widths);
    QFETCH(QList<double>, needs);
    QFETCH(QList<bool>, whole);
    QFETCH(QList<double>, most);
    QFETCH(double, total);
    QFETCH(QList<double>, fitted);
    QFETCH(QList<double>, least);
    const QList<double> got = FittedWidths(widths, needs, total, whole, most, least);
    QCOMPARE(got.size(), fitted.size());
    double sum = 0;
    for (qsizetype i = 0; i < got.size(); ++i) {
        QVERIFY2(qAbs(got[i] - fitted[i]) < 1e-9, qPrintable(QStringLiteral("column %1: %2").arg(i).arg(got[i])));
        sum += got[i];
    }
    // Whatever is moved between columns, the line must not grow past the page. Where the given
    // widths are already wider than the page, their own sum is the limit instead.
    QVERIFY(sum <= std::max(total, std::accumulate(widths.begin(), widths.end(), 0.0)) + 1e-9);
}

void tst_ListReport::numberTooWideForItsBoxGoesOnAFurtherLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("width");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<bool>("oneLine");
    QTest::newRow("fits") << QStringLiteral("11.222.333/0001-81") << 60.0 << int(Qt::AlignLeft) << true;
    QTest::newRow("CNPJ in a narrow box") << QStringLiteral("11.222.333/0001-81") << 14.0 << int(Qt::AlignLeft) << false;
    QTest::newRow("amount right aligned") << QStringLiteral("R$ 99999999,99") << 12.0 << int(Qt::AlignRight) << false;
    QTest::newRow("document number centred") << QStringLiteral("TED 0012345678901234") << 18.5 << int(Qt::AlignHCenter)
                                             << false;
}

// A text marked whole is split over further lines instead of being shortened. The test puts the
// pieces together again and compares them with the original.
void tst_ListReport::numberTooWideForItsBoxGoesOnAFurtherLine()
{
    QFETCH(QString, text);
    QFETCH(double, width);
    QFETCH(int, alignment);
    QFETCH(bool, oneLine);
    TextStyle style = TextStyle::Make(8, false, Qt::Alignment(alignment) | Qt::AlignTop);
    style.whole = true;
    Band band(5);
    // The box ends at 4.5 mm inside a band of 5, so a text that fits leaves the band's height
    // alone, and growth can come only from further lines.
    band.text(QRectF(10, 0.5, width, 4), text, style);

    QString printed;
    double bottom = 0;
    for (const ReportItem &item : band.items()) {
        const TextItem &t = std::get<TextItem>(item);
        // Every line inside the box's width, under the one before.
        QVERIFY2(Band::TextWidth(t.text, style) <= width + 1e-6, qPrintable(t.text));
        QCOMPARE(t.rect.left(), 10.0);
        QCOMPARE(t.rect.width(), width);
        QVERIFY(t.rect.top() >= bottom - 1e-9);
        // U+2026 is the ellipsis that marks a shortened text, so finding it here would mean that
        // characters were dropped.
        QVERIFY(!t.text.contains(QChar(0x2026)));
        bottom = t.rect.bottom();
        printed += t.text;
    }
    // No character left out.
    QCOMPARE(printed.remove(QLatin1Char(' ')), QString(text).remove(QLatin1Char(' ')));
    QCOMPARE(band.items().size() == 1, oneLine);
    if (oneLine) {
        QCOMPARE(band.height(), 5.0);
    } else {
        // The band grows by the further lines.
        QVERIFY(band.height() > 5);
        QVERIFY(bottom <= band.height() + 1e-9);
    }
}

// The three widths lead to the three outcomes in order: nothing shortened, the name shortened on
// the same line, and the number moved below the name.
void tst_ListReport::nameGivesWayToTheNumberAfterIt_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<bool>("oneLine");
    QTest::newRow("room for both") << 190.0 << true;
    QTest::newRow("the name shortened") << 100.0 << true;
    QTest::newRow("the number on a line of its own") << 42.0 << false;
}

// Here the text comes in two parts, a name that may be shortened and an ending that must stay
// whole. Both are set as one line as long as the box allows it.
void tst_ListReport::nameGivesWayToTheNumberAfterIt()
{
    QFETCH(double, width);
    QFETCH(bool, oneLine);
    const QString name = QStringLiteral("INDUSTRIA E COMERCIO DE ARTEFATOS METALICOS BELO HORIZONTE LTDA");
    const QString end = QStringLiteral(" - CNPJ Nº 11.222.333/0001-81");
    const TextStyle style = TextStyle::Make(9);
    Band band(5);
    band.text(QRectF(40, 0, width, 5), name, end, style);

    QStringList lines;
    for (const ReportItem &item : band.items()) {
        const TextItem &t = std::get<TextItem>(item);
        QVERIFY2(Band::TextWidth(t.text, style) <= width + 1e-6, qPrintable(t.text));
        lines << t.text;
    }
    QCOMPARE(lines.size() == 1, oneLine);
    // With room for both parts there is a single unshortened line and no ellipsis to look for, so
    // the checks below do not apply.
    if (Band::Fits(name + end, style, width)) {
        QCOMPARE(lines, QStringList{name + end});
        return;
    }
    // The name shortened where it ends, the CNPJ whole.
    QVERIFY2(lines.first().contains(QChar(0x2026)), qPrintable(lines.first()));
    // What stands before the ellipsis must be the beginning of the name: letters may be lost from
    // its end, not from its start or middle.
    QVERIFY(name.startsWith(lines.first().section(QChar(0x2026), 0, 0)));
    // The lines are joined with a blank, so a CNPJ broken in the middle would not be found. It has
    // to stand in one piece on one of the lines.
    QVERIFY2(lines.join(QLatin1Char(' ')).contains(QStringLiteral("11.222.333/0001-81")), qPrintable(lines.join('|')));
    if (oneLine)
        QVERIFY(lines.first().endsWith(end));
}

void tst_ListReport::listedNumbersPrintWhole()
{
    // Amounts up to 99.999.999,99, a document number of 20 characters and a
    // payer with a CPF, in columns that can hold them only at the names' cost.
    ListReport report;
    report.Page.orientation = QPageLayout::Portrait;
    report.Columns = {
        {QStringLiteral("NOM"), QStringLiteral("Nome"), 100, FieldFormat::asStored(), Qt::AlignLeft},
        {QStringLiteral("PAG"), QStringLiteral("Pagador / CPF"), 0},
        {QStringLiteral("DOC"), QStringLiteral("Documento"), 18, FieldFormat::number(), Qt::AlignHCenter, false, false, 20},
        {QStringLiteral("DAT"), QStringLiteral("Vencimento"), 14, FieldFormat::date(), Qt::AlignHCenter},
        {QStringLiteral("VLR"), QStringLiteral("Valor"), 16, FieldFormat::money(), Qt::AlignRight},
        {QStringLiteral("SLD"), QStringLiteral("Saldo"), 16, FieldFormat::storedAmount(), Qt::AlignRight},
    };
    // Names the separator after which the text must stay whole: in "NAME / 12345678901" the name
    // is shortened and the CPF is kept.
    report.Columns[1].wholeEndAfter = QStringLiteral(" / ");
    report.TotalFields = {QStringLiteral("VLR")};
    const QString name = QStringLiteral("COOPERATIVA DOS TRABALHADORES METALURGICOS DO VALE DO ACO LTDA");
    const QString payer = name + QStringLiteral(" / 12345678901");
    // The two amount columns are fed differently: VLR as plain decimal text, SLD as text already
    // written with points and comma. Both must print in the same form.
    TableRowSource rows({QStringLiteral("NOM"), QStringLiteral("PAG"), QStringLiteral("DOC"), QStringLiteral("DAT"),
                         QStringLiteral("VLR"), QStringLiteral("SLD")},
                        {{name, payer, QStringLiteral("LOTE GERAL 000000001"), QDate(2026, 12, 31),
                          QStringLiteral("99999999.99"), QStringLiteral("-99.999.999,99")},
                         {name, payer, QStringLiteral("LOTE GERAL 000000002"), QDate(2026, 12, 31),
                          QStringLiteral("-1000000.00"), QStringLiteral("10.000.000,00")}});
    const ReportDocument doc = report.MOD_01(rows);
    const QRectF page = report.Page.printableRect();
    for (const QString &whole : {QStringLiteral("LOTE GERAL 000000001"), QStringLiteral("LOTE GERAL 000000002"),
                                 QStringLiteral("31/12/2026"), QStringLiteral("99.999.999,99"),
                                 QStringLiteral("-99.999.999,99"), QStringLiteral("-1.000.000,00"),
                                 QStringLiteral("10.000.000,00"), QStringLiteral("98.999.999,99")}) {
        const QList<PageText> found = doc.find(whole);
        QVERIFY2(!found.isEmpty(), qPrintable(whole + QStringLiteral(" is not printed whole")));
        for (const PageText &t : found) {
            // The sum of VLR, 99.999.999,99 - 1.000.000,00 = 98.999.999,99, is printed in bold.
            // Bold text is wider, so it is measured with the bold style.
            const bool total = whole == QStringLiteral("98.999.999,99");
            QVERIFY2(Band::TextWidth(t.text, TextStyle::Make(8, total)) <= t.rect.width() + 1e-6, qPrintable(whole));
            QVERIFY2(t.rect.left() >= page.left() - 1e-6 && t.rect.right() <= page.right() + 1e-6, qPrintable(whole));
        }
    }
    // The payer's name gives way to the CPF; the name column to the numbers.
    const QList<PageText> texts = doc.texts();
    int payers = 0;
    for (const PageText &t : texts)
        if (t.text.endsWith(QStringLiteral("/ 12345678901")))
            ++payers;
    QCOMPARE(payers, 2);
    const auto spans = report.columnSpans();
    // The name column was given 100 mm. Ending up narrower shows that the room for the numbers was
    // taken from it.
    QVERIFY(spans[0].second < 100);
    QVERIFY(spans[2].second >= ListReport::NeededWidth(report.Columns[2]) - 1e-6);
}

// The same rules in the block layout, where each record covers several lines of captions and
// values: a number may take room from a name, and goes on below when there is nothing to take.
void tst_ListReport::recordBlockGivesItsNumbersRoom()
{
    const QString name = QStringLiteral("INDUSTRIA E COMERCIO DE ARTEFATOS METALICOS BELO HORIZONTE LTDA");
    const QString cnpj = QStringLiteral("11222333000181");
    const QString code = QStringLiteral("0123456789012345678901234567890123456789012345678901234567890");
    const QList<BlockLine> lines = {
        // The CNPJ's 14 digits at the name's cost.
        {false,
         {{QStringLiteral("Nome Fant. / Apelido:"), QStringLiteral("NOM"), 120},
          {QStringLiteral("CNPJ / CPF:"), QStringLiteral("CNPJ"), 20, FieldFormat::number(), false, 14},
          {QStringLiteral("Obs:"), QStringLiteral("OBS"), 0}}},
        // Two codes wider than the line together, nothing to give: the second
        // goes on over a further line, and the next line comes under it.
        {false,
         {{QStringLiteral("A:"), QStringLiteral("A"), 90, FieldFormat::number(), false, 61},
          {QStringLiteral("B:"), QStringLiteral("B"), 90, FieldFormat::number(), false, 61}}},
        {false, {{QStringLiteral("Fim:"), QStringLiteral("FIM"), 0}}},
    };
    TableRowSource rows({QStringLiteral("NOM"), QStringLiteral("CNPJ"), QStringLiteral("OBS"), QStringLiteral("A"),
                         QStringLiteral("B"), QStringLiteral("FIM")},
                        {{name, cnpj, QStringLiteral("X"), code, code, QStringLiteral("FIM")}});
    ReportDecoration d;
    d.title = QStringLiteral("Listagem");
    const ReportDocument doc = AnalyticRecords(rows, d, QStringLiteral("Relatório"), lines);
    QCOMPARE(doc.find(cnpj).size(), 1);
    const QList<PageText> texts = doc.texts();
    double codeBottom = 0;
    // A QMap is sorted by key, so its values come out from left to right, the code of A before
    // that of B. The pieces of each code are appended from top to bottom.
    QMap<double, QString> printed; // by the box's left edge, line after line
    for (const PageText &t : texts) {
        // Recognises a piece of a code by its start "0123" or as an ending of the code. The size
        // check keeps out empty texts, which every string ends with, and a lone "0".
        if (t.text.startsWith(QStringLiteral("0123")) || (t.text.size() > 1 && code.endsWith(t.text))) {
            QVERIFY2(!t.text.contains(QChar(0x2026)), qPrintable(t.text));
            QVERIFY(Band::TextWidth(t.text, TextStyle::Make(8)) <= t.rect.width() + 1e-6);
            codeBottom = std::max(codeBottom, t.rect.bottom());
            printed[t.rect.left()] += t.text;
        }
    }
    // Joined again, both codes must be complete, with no digit lost at a break and none printed
    // twice.
    QCOMPARE(printed.values(), (QStringList{code, code}));
    // Compared with the lowest piece of either code. The half millimetre allows for the small
    // distance between a text's box and its line.
    QVERIFY(doc.find(QStringLiteral("Fim:")).value(0).rect.top() >= codeBottom - 0.5);
}

void tst_ListReport::wholeLinePrintsItsTotalsOverFurtherLines()
{
    // A total standing under a name column: on its own line it goes on over
    // a further line, every character printed, while the names beside it on
    // the records' lines still give way; the next line comes under it.
    ListReport report;
    report.Columns = {{QStringLiteral("COD"), QStringLiteral("Código"), 15},
                      {QStringLiteral("NOM"), QStringLiteral("Nome"), 40},
                      {QStringLiteral("OBS"), QStringLiteral("Obs")}};
    // Asked with the current row. A row without a code is taken as a total line, whose texts are
    // then printed whole instead of being shortened.
    report.WholeLine = [](const RowSource &row) { return row.value(QStringLiteral("COD")).toString().isEmpty(); };
    const QString name = QStringLiteral("COOPERATIVA DOS TRABALHADORES METALURGICOS DO VALE DO ACO LTDA");
    const QString total = QStringLiteral("Débitos no Período = 12.360.989,56");
    TableRowSource rows({QStringLiteral("COD"), QStringLiteral("NOM"), QStringLiteral("OBS")},
                        {{QStringLiteral("001"), name, QString()},
                         {QString(), total, QString()},
                         {QStringLiteral("002"), QStringLiteral("FIM"), QString()}});
    const ReportDocument doc = report.MOD_01(rows);
    QStringList printed;
    double totalBottom = 0;
    for (const PageText &t : doc.texts()) {
        if (t.text.startsWith(QStringLiteral("COOPERATIVA")))
            QVERIFY2(t.text.endsWith(QChar(0x2026)), qPrintable(t.text));
        // Collects the pieces of the total. Texts of up to three characters are left out because
        // they could be part of it by chance.
        if (total.contains(t.text) && t.text.size() > 3) {
            printed << t.text;
            totalBottom = std::max(totalBottom, t.rect.bottom());
        }
    }
    QCOMPARE(printed.size(), 2);
    // The total breaks at a blank, which is not printed at the end of the first piece, so joining
    // with one blank must give back the exact text.
    QCOMPARE(printed.join(QLatin1Char(' ')), total);
    QVERIFY(doc.find(QStringLiteral("FIM")).value(0).rect.top() >= totalBottom - 0.5);
}

void tst_ListReport::fittingAgreesWithMeasuringAtTheEdge_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("bold");
    QTest::newRow("digits") << QStringLiteral("-99.999.999,99") << false;
    QTest::newRow("capitals, bold") << QStringLiteral("WAVE TO AVAILABLE LTDA") << true;
    QTest::newRow("accents") << QStringLiteral("SÃO JOÃO DA ASSUNÇÃO") << false;
    // These characters lie outside Latin-1, so a width table for that range alone would not cover
    // them. The answer must still agree with the measured width.
    QTest::newRow("beyond Latin-1") << QStringLiteral("R$ 10 € – “Ω”") << false;
}

void tst_ListReport::fittingAgreesWithMeasuringAtTheEdge()
{
    QFETCH(QString, text);
    QFETCH(bool, bold);
    const TextStyle style = TextStyle::Make(8, bold);
    const double width = Band::TextWidth(text, style);
    // Whether a text is measured or only counted, it fits exactly its own width.
    for (const double room : {width * 3, width + 0.001, width + 1e-9}) {
        QVERIFY(Band::Fits(text, style, room));
        QCOMPARE(Band::FittedText(text, style, room), text);
    }
    // A hundredth of a millimetre too little is enough to cut the text, so the limit is tested
    // closely from both sides.
    for (const double room : {width - 0.01, width / 2}) {
        QVERIFY(!Band::Fits(text, style, room));
        const QString fitted = Band::FittedText(text, style, room);
        QVERIFY(fitted.endsWith(QChar(0x2026)));
        // The ellipsis counts towards the width: the shortened text including it has to fit, not
        // just the letters kept.
        QVERIFY(Band::TextWidth(fitted, style) <= room);
        // Asked again, as a list asks row after row, it is cut the same.
        QCOMPARE(Band::FittedText(text, style, room), fitted);
    }
}

void tst_ListReport::previewReceivesTheLaidOutReport()
{
    QList<ReportDocument> previewed;
    // The lambda refers to the local list, so the earlier interceptor must be put back before this
    // function ends. No check stands between the two calls, because a failing one would return
    // early and skip that step.
    const auto previous = ReportPreview::SetInterceptor([&](const ReportDocument &doc) { previewed.append(doc); });
    const ListReport report = cityReport();
    TableRowSource rows = cityRows(2);
    // The interceptor is replaced right after this call, so the document has to be handed over
    // before Preview returns.
    report.Preview(rows);
    ReportPreview::SetInterceptor(previous);

    QCOMPARE(previewed.size(), 1);
    QCOMPARE(previewed[0].title(), QStringLiteral("Relatório de Cidades"));
    QCOMPARE(besides(previewed[0], kCount), QStringLiteral("2"));
}

void tst_ListReport::rowsFromAQuery()
{
    if (!TestDatabase::Available())
        QSKIP("no test database server (run through scripts/test.sh)");
    QVERIFY(TestDatabase::CreateAndOpen());

    // The name field is called "nom" here and "NOM" in the report, which shows that fields are
    // matched without regard to case. The second row brings a negative amount below one and a null
    // date.
    QSqlQuery query = RunSql(QStringLiteral(
        "Select '00012' as ID_CID, 'SÃO PAULO' as nom, Cast(1234.5 as Decimal(12,2)) as VLR, Date '2024-03-05' as DAT "
        "Union All Select '00013', 'CAMPINAS', Cast(-0.5 as Decimal(12,2)), Null"));
    QueryRowSource source(query);
    const ReportDocument doc = cityReport().MOD_01(source);

    QCOMPARE(besides(doc, QStringLiteral("00012")), QStringLiteral("SÃO PAULO"));
    QCOMPARE(besides(doc, QStringLiteral("SÃO PAULO")), QStringLiteral("1.234,50"));
    QCOMPARE(besides(doc, QStringLiteral("1.234,50")), QStringLiteral("05/03/2024"));
    QCOMPARE(besides(doc, QStringLiteral("CAMPINAS")), QStringLiteral("-0,50"));
    QCOMPARE(besides(doc, kCount), QStringLiteral("2"));
}

void tst_ListReport::amountColumnsTotalledInTheSummary()
{
    ListReport report = cityReport();
    report.Columns.append({QStringLiteral("SLD"), QStringLiteral("Saldo"), 25, FieldFormat::moneyPlain(), Qt::AlignRight, false});
    // "sld" in lower case must still find the column SLD.
    report.TotalFields = {QStringLiteral("VLR"), QStringLiteral("sld")};
    // Ten cents three times: summed through a double this is 0.30000000000000004.
    TableRowSource rows({QStringLiteral("ID_CID"), QStringLiteral("NOM"), QStringLiteral("VLR"), QStringLiteral("DAT"),
                         QStringLiteral("SLD")},
                        {{QStringLiteral("1"), QStringLiteral("A"), QStringLiteral("0.10"), QVariant(), QStringLiteral("-5.25")},
                         {QStringLiteral("2"), QStringLiteral("B"), QStringLiteral("0.10"), QVariant(), QVariant()},
                         {QStringLiteral("3"), QStringLiteral("C"), QStringLiteral("1234567.10"), QVariant(), QStringLiteral("2.00")}});
    const ReportDocument doc = report.MOD_01(rows);

    QCOMPARE(besides(doc, kCount), QStringLiteral("3"));
    // Expected is 0,10 + 0,10 + 1.234.567,10 = 1.234.567,30. No single row has that value, so the
    // one hit must be the sum.
    const QList<PageText> valor = doc.find(QStringLiteral("1.234.567,30"));
    QCOMPARE(valor.size(), 1);
    // The sum is -5,25 + 2,00 = -3,25: the null in the second row adds nothing and does not make
    // the whole sum null.
    const QList<PageText> saldo = doc.find(QStringLiteral("-3,25"));
    QCOMPARE(saldo.size(), 1);
    // On the summary line, each under its own column.
    QCOMPARE(valor[0].rect.top(), doc.find(kCount)[0].rect.top());
    QCOMPARE(saldo[0].rect.top(), doc.find(kCount)[0].rect.top());
    QCOMPARE(valor[0].rect.right(), doc.find(QStringLiteral("Valor"))[0].rect.right());
    QCOMPARE(saldo[0].rect.right(), doc.find(QStringLiteral("Saldo"))[0].rect.right());

    // No rows: the sums print as zero.
    TableRowSource none({QStringLiteral("VLR"), QStringLiteral("SLD")}, {});
    const ReportDocument empty = report.MOD_01(none);
    // One zero for each of the two total fields, even though no row was there to start a sum.
    QCOMPARE(empty.find(QStringLiteral("0,00")).size(), 2);
}

// A list keeps the keys found by its search and reads the rows later, so a key may no longer have
// a row. Such a key must not leave a line, a count or an amount in the report.
void tst_ListReport::goneRowsAreNeitherPrintedNorCounted()
{
    if (!TestDatabase::Available())
        QSKIP("no test database server (run through scripts/test.sh)");
    QVERIFY(TestDatabase::CreateAndOpen());
    TestDatabase::Exec(QStringLiteral("Create Table T_CID (ID_CID Char(5) Not Null Primary Key, NOM Varchar(40), "
                                      "VLR Decimal(12,2), DAT Date)"));
    TestDatabase::Exec(QStringLiteral("Insert Into T_CID Values ('00001', 'ARAXA', 10.10, Null), "
                                      "('00002', 'BETIM', 200.00, Null), ('00003', 'CONTAGEM', 3.05, Null), "
                                      "('00004', 'DIVINOPOLIS', 0.40, Null)"));
    const QString statement = QStringLiteral("Select * From T_CID Order By NOM");
    const QString tiebreak = QStringLiteral("T_CID.ID_CID");
    // The keys are read while all four rows exist, which has to happen before the deletion, or
    // there would be no missing row to meet.
    const QStringList keys = ReadListKeys(statement, tiebreak);
    QCOMPARE(keys.size(), 4);
    // Another station deletes two listed rows, one of them the last, before
    // the print reads them.
    TestDatabase::Exec(QStringLiteral("Delete From T_CID Where ID_CID In ('00002', '00004')"));

    ListReport report = cityReport();
    report.TotalFields = {QStringLiteral("VLR")};
    KeyedRowSource keyed(statement, tiebreak, keys);
    // Wraps the keyed source and passes on just the rows still stored, so the report itself needs
    // no rule for missing ones.
    StoredRows rows(keyed);
    const ReportDocument doc = report.MOD_01(rows);

    // Once each gone row printed as its code on a line of its own, counted.
    QVERIFY(doc.find(QStringLiteral("00002")).isEmpty());
    QVERIFY(doc.find(QStringLiteral("00004")).isEmpty());
    QCOMPARE(besides(doc, QStringLiteral("00001")), QStringLiteral("ARAXA"));
    QCOMPARE(besides(doc, QStringLiteral("00003")), QStringLiteral("CONTAGEM"));
    QCOMPARE(besides(doc, kCount), QStringLiteral("2"));
    // The remaining rows add up to 10,10 + 3,05 = 13,15. With the deleted ones it would be 213,55.
    QCOMPARE(doc.find(QStringLiteral("13,15")).size(), 1);

    // Asked first whether a row is left, as a print asks before it lays out:
    // the first row still stored is then the first handed out; a set whose
    // rows are all gone has none.
    KeyedRowSource again(statement, tiebreak, keys);
    StoredRows ahead(again);
    QVERIFY(ahead.Any());
    // Asked twice on purpose: the question may read ahead, but must not use up the row it finds,
    // which next() still has to hand out.
    QVERIFY(ahead.Any());
    QVERIFY(ahead.next());
    QCOMPARE(ahead.value(QStringLiteral("NOM")).toString(), QStringLiteral("ARAXA"));
    QVERIFY(ahead.next());
    QCOMPARE(ahead.value(QStringLiteral("NOM")).toString(), QStringLiteral("CONTAGEM"));
    // One key is left after CONTAGEM, but its row was deleted. The end must be reported here, not
    // a row without values.
    QVERIFY(!ahead.next());
    QVERIFY(!ahead.Any());
    KeyedRowSource deleted(statement, tiebreak, {QStringLiteral("00002"), QStringLiteral("00004")});
    StoredRows none(deleted);
    QVERIFY(!none.Any());
    QVERIFY(!none.next());
    TestDatabase::Exec(QStringLiteral("Drop Table T_CID"));
}

// Starts a GUI application, which Qt's font measuring needs. The moc file has to be included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_ListReport)
#include "tst_list_report.moc"
