// The maintenance forms' list report: its page frame on every page, one line
// per row with the form's formats, the count in the summary, the empty
// listing, and the rows read straight from a query.
#include "common/report/list_report.h"
#include "common/report/report_preview.h"

#include "common/clock.h"
#include "support/test_database.h"

#include <QtTest>

namespace {

const QString kCount = QStringLiteral("Quantidade de Registros Listados:");

ListReport cityReport()
{
    ListReport r;
    r.Caption = QStringLiteral("Relatório de Cidades");
    r.TITULO = QStringLiteral("Listagem de Cidades");
    r.RODAPE = QStringLiteral("Sindicato dos Trabalhadores - Rua Um, 100");
    r.Columns = {
        {QStringLiteral("ID_CID"), QStringLiteral("Código"), 18, FieldFormat::code(5), Qt::AlignLeft, false},
        {QStringLiteral("NOM"), QStringLiteral("Nome"), 0, FieldFormat::asStored(), Qt::AlignLeft, false},
        {QStringLiteral("VLR"), QStringLiteral("Valor"), 30, FieldFormat::money(), Qt::AlignRight, false},
        {QStringLiteral("DAT"), QStringLiteral("Cadastro"), 22, FieldFormat::date(), Qt::AlignHCenter, false},
    };
    return r;
}

TableRowSource cityRows(int count)
{
    QList<QVariantList> rows;
    for (int i = 1; i <= count; ++i)
        rows.append({QString::number(i), QStringLiteral("CIDADE %1").arg(i), QStringLiteral("%1.50").arg(i * 1000),
                     QDate(2024, 3, 5)});
    return TableRowSource({QStringLiteral("ID_CID"), QStringLiteral("NOM"), QStringLiteral("VLR"), QStringLiteral("DAT")},
                          rows);
}

// The text printed right of `caption` on the same line.
QString besides(const ReportDocument &doc, const QString &caption)
{
    const QList<PageText> found = doc.find(caption);
    if (found.size() != 1)
        return QStringLiteral("<%1 times>").arg(found.size());
    const QList<PageText> page = doc.textsOnPage(found[0].page);
    const qsizetype at = page.indexOf(found[0]);
    return at + 1 < page.size() && qAbs(page[at + 1].rect.top() - found[0].rect.top()) < 0.01 ? page[at + 1].text
                                                                                             : QString();
}

}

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
    void previewReceivesTheLaidOutReport();
    void rowsFromAQuery();
    void amountColumnsTotalledInTheSummary();
};

void tst_ListReport::init()
{
    Clock::Fix(QDateTime(QDate(2024, 7, 9), QTime(14, 30, 5)));
}

void tst_ListReport::cleanup()
{
    Clock::Fix(QDateTime());
}

void tst_ListReport::frameOnEveryPageAndCountOnTheLast_data()
{
    QTest::addColumn<int>("rows");
    QTest::newRow("one page") << 10;
    QTest::newRow("several pages") << 400;
}

void tst_ListReport::frameOnEveryPageAndCountOnTheLast()
{
    QFETCH(int, rows);
    const ListReport report = cityReport();
    TableRowSource source = cityRows(rows);
    const ReportDocument doc = report.MOD_01(source);
    QCOMPARE(doc.title(), QStringLiteral("Relatório de Cidades"));

    const int pages = doc.pageCount();
    QVERIFY(rows < 50 ? pages == 1 : pages > 5);
    for (int p = 1; p <= pages; ++p) {
        QStringList shown;
        for (const PageText &t : doc.textsOnPage(p))
            shown << t.text;
        QVERIFY2(shown.contains(QStringLiteral("Listagem de Cidades")), qPrintable(QString::number(p)));
        const qsizetype pagina = shown.indexOf(QStringLiteral("Página"));
        QVERIFY(pagina >= 0);
        QCOMPARE(shown.value(pagina + 1), QString::number(p));
        for (const char *title : {"Código", "Nome", "Valor", "Cadastro"})
            QVERIFY(shown.contains(QString::fromUtf8(title)));
        QVERIFY(shown.contains(QStringLiteral("Sindicato dos Trabalhadores - Rua Um, 100")));
        QVERIFY(shown.contains(QStringLiteral("09/07/2024 14:30:05")));
        QCOMPARE(shown.contains(kCount), p == pages);
    }
    QCOMPARE(besides(doc, kCount), QString::number(rows));

    // Every row once, in order; each page filled until the next line would
    // have run into the footer.
    const double footerTop = doc.find(QStringLiteral("Sindicato dos Trabalhadores - Rua Um, 100"))[0].rect.top();
    int lastPage = 1;
    double lastBottom = 0;
    for (int i = 1; i <= rows; ++i) {
        const QList<PageText> line = doc.find(QStringLiteral("CIDADE %1").arg(i));
        QCOMPARE(line.size(), 1);
        QVERIFY(line[0].rect.bottom() < footerTop);
        if (line[0].page != lastPage) {
            QCOMPARE(line[0].page, lastPage + 1);
            // Less than a line's room was left above the footer.
            QVERIFY2(lastBottom + line[0].rect.height() > footerTop - 2,
                     qPrintable(QStringLiteral("row %1 broke early").arg(i)));
            lastPage = line[0].page;
        }
        lastBottom = line[0].rect.bottom();
    }
}

void tst_ListReport::emptyListingStillPrints()
{
    const ListReport report = cityReport();
    TableRowSource none({QStringLiteral("ID_CID")}, {});
    const ReportDocument doc = report.MOD_01(none);

    QCOMPARE(doc.pageCount(), 1);
    QVERIFY(!doc.find(QStringLiteral("Listagem de Cidades")).isEmpty());
    QVERIFY(!doc.find(QStringLiteral("Código")).isEmpty());
    QCOMPARE(besides(doc, kCount), QStringLiteral("0"));
    QCOMPARE(besides(doc, QStringLiteral("Página")), QStringLiteral("1"));
}

void tst_ListReport::valuesThroughTheirFormats()
{
    ListReport report = cityReport();
    report.Columns.append({QStringLiteral("HOR"), QStringLiteral("Hora"), 15, FieldFormat::time(), Qt::AlignLeft, false});
    report.Columns.append({QStringLiteral("TEL"), QStringLiteral("Telefone"), 25,
                           FieldFormat::with([](const QVariant &v) { return QStringLiteral("<%1>").arg(v.toString()); }),
                           Qt::AlignLeft, false});
    TableRowSource rows({QStringLiteral("ID_CID"), QStringLiteral("NOM"), QStringLiteral("VLR"), QStringLiteral("DAT"),
                         QStringLiteral("HOR"), QStringLiteral("TEL")},
                        {{QStringLiteral("12"), QStringLiteral("SÃO PAULO"), QStringLiteral("1234567.5"),
                          QStringLiteral("2024-03-05"), QTime(8, 5, 59), QStringLiteral("1132345678")},
                         {QStringLiteral("7"), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()}});
    const ReportDocument doc = report.MOD_01(rows);

    QCOMPARE(besides(doc, QStringLiteral("00012")), QStringLiteral("SÃO PAULO"));
    QCOMPARE(besides(doc, QStringLiteral("SÃO PAULO")), QStringLiteral("1.234.567,50"));
    QCOMPARE(besides(doc, QStringLiteral("1.234.567,50")), QStringLiteral("05/03/2024"));
    QCOMPARE(besides(doc, QStringLiteral("05/03/2024")), QStringLiteral("08:05"));
    QCOMPARE(besides(doc, QStringLiteral("08:05")), QStringLiteral("<1132345678>"));
    // Null fields print nothing.
    QCOMPARE(besides(doc, QStringLiteral("00007")), QString());
    QCOMPARE(besides(doc, kCount), QStringLiteral("2"));

    // The values sit under their column titles.
    const auto spans = report.columnSpans();
    QCOMPARE(doc.find(QStringLiteral("Nome"))[0].rect.left(), doc.find(QStringLiteral("SÃO PAULO"))[0].rect.left());
    QCOMPARE(doc.find(QStringLiteral("SÃO PAULO"))[0].rect.left(), 10 + spans[1].first + 0.8);
    QCOMPARE(doc.find(QStringLiteral("Valor"))[0].rect.right(), doc.find(QStringLiteral("1.234.567,50"))[0].rect.right());
}

void tst_ListReport::undecodableLogoPrintsNoLogo()
{
    ListReport report = cityReport();
    report.EditLOGO = ReportImageFromBytes(QByteArray("\xff\xd8\xff\xe0 not really a jpeg"));
    report.EditLOGOStretch = true;
    TableRowSource rows = cityRows(3);
    const ReportDocument doc = report.MOD_01(rows);

    QCOMPARE(doc.pageCount(), 1);
    const QImage page = doc.renderPage(0, 2);
    // The logo's frame (top left, inside the margins) stays white.
    QCOMPARE(page.pixelColor(int(20 * 2), int(15 * 2)), QColor(Qt::white));
    QCOMPARE(besides(doc, kCount), QStringLiteral("3"));
}

void tst_ListReport::wrappedColumnGrowsTheLine()
{
    ListReport report = cityReport();
    report.Columns[1].wrap = true;
    report.Columns[1].width = 25;
    const QString longName = QStringLiteral("NOME MUITO COMPRIDO QUE NÃO CABE NUMA LINHA SÓ DA COLUNA");
    TableRowSource rows({QStringLiteral("ID_CID"), QStringLiteral("NOM")},
                        {{QStringLiteral("1"), longName}, {QStringLiteral("2"), QStringLiteral("CURTO")}});
    const ReportDocument doc = report.MOD_01(rows);

    const PageText grown = doc.find(longName).value(0);
    const PageText next = doc.find(QStringLiteral("CURTO")).value(0);
    QVERIFY(grown.rect.height() > 8);
    QVERIFY(next.rect.top() >= grown.rect.bottom());
}

void tst_ListReport::columnsWidenForTheirFieldsWhereThePageHasRoom_data()
{
    using Widths = QList<double>;
    QTest::addColumn<Widths>("widths");
    QTest::addColumn<Widths>("needs");
    QTest::addColumn<double>("total");
    QTest::addColumn<Widths>("fitted");
    QTest::newRow("no needs: as given, the shared column takes the rest")
        << Widths{20, 0, 30} << Widths{} << 100.0 << Widths{20, 50, 30};
    QTest::newRow("room enough: each as it needs")
        << Widths{20, 20, 30} << Widths{35, 10, 0} << 100.0 << Widths{35, 20, 30};
    QTest::newRow("room short: each its part of what it lacks")
        << Widths{20, 20, 50} << Widths{30, 40, 0} << 105.0 << Widths{25, 30, 50};
    QTest::newRow("a shared column keeps its minimum")
        << Widths{20, 0, 20} << Widths{60, 0, 0} << 100.0 << Widths{50, kSharedColumnMinimum, 20};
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
    report.Columns[0].size = 40;
    const QList<QPair<double, double>> spans = report.columnSpans();
    QVERIFY(spans[0].second > report.Columns[0].width);
    QCOMPARE(spans[0].second, ListReport::NeededWidth(report.Columns[0]));
    QCOMPARE(spans[1].first, spans[0].second);
}

void tst_ListReport::previewReceivesTheLaidOutReport()
{
    QList<ReportDocument> previewed;
    const auto previous = ReportPreview::SetInterceptor([&](const ReportDocument &doc) { previewed.append(doc); });
    const ListReport report = cityReport();
    TableRowSource rows = cityRows(2);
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
    report.TotalFields = {QStringLiteral("VLR"), QStringLiteral("sld")};
    // Ten cents three times: summed through a double this is 0.30000000000000004.
    TableRowSource rows({QStringLiteral("ID_CID"), QStringLiteral("NOM"), QStringLiteral("VLR"), QStringLiteral("DAT"),
                         QStringLiteral("SLD")},
                        {{QStringLiteral("1"), QStringLiteral("A"), QStringLiteral("0.10"), QVariant(), QStringLiteral("-5.25")},
                         {QStringLiteral("2"), QStringLiteral("B"), QStringLiteral("0.10"), QVariant(), QVariant()},
                         {QStringLiteral("3"), QStringLiteral("C"), QStringLiteral("1234567.10"), QVariant(), QStringLiteral("2.00")}});
    const ReportDocument doc = report.MOD_01(rows);

    QCOMPARE(besides(doc, kCount), QStringLiteral("3"));
    const QList<PageText> valor = doc.find(QStringLiteral("1.234.567,30"));
    QCOMPARE(valor.size(), 1);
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
    QCOMPARE(empty.find(QStringLiteral("0,00")).size(), 2);
}

QTEST_MAIN(tst_ListReport)
#include "tst_list_report.moc"
