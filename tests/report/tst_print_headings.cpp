// The title and subtitle of a print are printed whole. A title that fits its
// line between the logo and the page number keeps its size and its line; one
// a little too long prints smaller, down to three quarters of its size; one
// longer still goes over two lines, the subtitle under them and the rule and
// the column titles under the subtitle; a title longer than the header's
// room makes the header taller. Nothing is cut short with "…".
#include "common/report/list_report.h"
#include "common/report/page_frame.h"
#include "common/report/report_band.h"

#include "common/clock.h"
#include "support/report_items.h"

#include <QtTest>

namespace {

const QString kSubtitle = QStringLiteral("Período de 01/01/2026 até 31/12/2026  -  \"Código\"");

enum class Shape { OneLine, Smaller, Lines };

ListReport titled(const QString &title, double points, const QString &subtitle)
{
    ListReport r;
    r.Caption = title;
    r.TITULO = title;
    r.TitleSize = points;
    r.SUBTITULO = subtitle;
    r.Columns = {
        {QStringLiteral("ID"), QStringLiteral("Código"), 18},
        {QStringLiteral("NOM"), QStringLiteral("Nome"), 0},
    };
    return r;
}

TableRowSource oneRow()
{
    return TableRowSource({QStringLiteral("ID"), QStringLiteral("NOM")},
                          {{QStringLiteral("1"), QStringLiteral("ARAXA")}});
}

// Where the header's rule is drawn, in mm from the paper's top: the thick
// line across the page above the column titles.
double headerRule(const ReportDocument &doc)
{
    for (const ReportItem &item : doc.page(0).items)
        if (const auto *l = std::get_if<LineItem>(&item); l && l->width == 0.3)
            return l->from.y();
    return -1;
}

} // namespace

class TestPrintHeadings : public QObject {
    Q_OBJECT
private slots:
    void init() { Clock::Fix(QDateTime(QDate(2026, 7, 9), QTime(14, 30, 5))); }
    void cleanup() { Clock::Fix(QDateTime()); }
    void titlePrintsWhole_data();
    void titlePrintsWhole();
    void recordPagesTitleAlike();
    void longSubtitlePrintsWhole();
};

void TestPrintHeadings::titlePrintsWhole_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<double>("points");
    QTest::addColumn<QString>("subtitle");
    QTest::addColumn<int>("shape");
    const QString guides = QStringLiteral("Relatório de Guias de Cobrança de GRCSU - Empresas");
    const QString longer = QStringLiteral("Listagem de Acompanhamento de Baixas de Associados por Empresa e Plano "
                                          "de Contas");
    const QString cities = QStringLiteral("Listagem de Cidades");
    QTest::newRow("fits") << cities << 12.0 << kSubtitle << int(Shape::OneLine);
    QTest::newRow("fits, no subtitle") << cities << 12.0 << QString() << int(Shape::OneLine);
    // The union contribution guides' list, once cut to "…de GRCS…" at 14 points.
    QTest::newRow("guides at 14") << guides << 14.0 << kSubtitle << int(Shape::Smaller);
    QTest::newRow("guides at 14, no subtitle") << guides << 14.0 << QString() << int(Shape::Smaller);
    QTest::newRow("two lines") << longer << 14.0 << kSubtitle << int(Shape::Lines);
    QTest::newRow("two lines at 16") << longer << 16.0 << kSubtitle << int(Shape::Lines);
    const QString endless = (longer + QLatin1Char(' ')).repeated(4).trimmed();
    QTest::newRow("past the header's room") << endless << 12.0 << kSubtitle << int(Shape::Lines);
}

void TestPrintHeadings::titlePrintsWhole()
{
    QFETCH(QString, title);
    QFETCH(double, points);
    QFETCH(QString, subtitle);
    QFETCH(int, shape);
    const ListReport report = titled(title, points, subtitle);
    TableRowSource rows = oneRow();
    const ReportDocument doc = report.MOD_01(rows);

    const PrintedHeading printed = FindHeading(doc, title);
    QCOMPARE(printed.text, title);
    const QString outOfPlace = TextOutOfPlace(doc);
    QVERIFY2(outOfPlace.isEmpty(), qPrintable(outOfPlace));
    switch (Shape(shape)) {
    case Shape::OneLine:
        QCOMPARE(printed.lines, 1);
        QCOMPARE(printed.points, points);
        break;
    case Shape::Smaller:
        QCOMPARE(printed.lines, 1);
        QVERIFY2(printed.points < points && printed.points >= Band::HeadingLeast(points),
                 qPrintable(QString::number(printed.points)));
        break;
    case Shape::Lines:
        QVERIFY(printed.lines >= 2);
        QVERIFY2(printed.points <= points && printed.points >= Band::HeadingLeast(points),
                 qPrintable(QString::number(printed.points)));
        break;
    }

    // The subtitle under the title, whole; the rule under both, the column
    // titles and the rows under the rule.
    double textsBottom = printed.rect.bottom();
    if (!subtitle.isEmpty()) {
        const PrintedHeading under = FindHeading(doc, subtitle);
        QCOMPARE(under.text, subtitle);
        QVERIFY2(under.rect.top() >= printed.rect.bottom(), qPrintable(QString::number(under.rect.top())));
        textsBottom = under.rect.bottom();
    }
    const double rule = headerRule(doc);
    QVERIFY2(rule >= textsBottom, qPrintable(QStringLiteral("rule at %1, texts to %2").arg(rule).arg(textsBottom)));
    QVERIFY(doc.find(QStringLiteral("Código"))[0].rect.top() > rule);
    QVERIFY(doc.find(QStringLiteral("ARAXA"))[0].rect.top() > rule);
    if (Shape(shape) == Shape::OneLine)
        QCOMPARE(rule, 10.0 + kPageHeaderHeight - 1); // as it always stood
}

void TestPrintHeadings::recordPagesTitleAlike()
{
    // The record block layouts head their pages as the lists do.
    const QString title = QStringLiteral("Listagem de Contabilidade - Analítico de Empresas por Regional e Atividade");
    ReportDecoration d;
    d.title = title;
    d.subtitle = kSubtitle;
    TableRowSource rows({QStringLiteral("NOM")}, {{QStringLiteral("ARAXA")}});
    const QList<BlockLine> lines = {{false, {{QStringLiteral("Nome:"), QStringLiteral("NOM")}}}};
    const ReportDocument doc = AnalyticRecords(rows, d, title, lines);
    QCOMPARE(FindHeading(doc, title).text, title);
    QCOMPARE(FindHeading(doc, kSubtitle).text, kSubtitle);
    const QString outOfPlace = TextOutOfPlace(doc);
    QVERIFY2(outOfPlace.isEmpty(), qPrintable(outOfPlace));
    QVERIFY(doc.find(QStringLiteral("ARAXA"))[0].rect.top() > headerRule(doc));
}

void TestPrintHeadings::longSubtitlePrintsWhole()
{
    // A search subtitle of a long period and column goes over lines of its own.
    const QString subtitle = QStringLiteral("Período de 01/01/2026 até 31/12/2026  -  \"Pasta de Movimentação\"  -  "
                                            "\"SINDICATO DOS TRABALHADORES METALURGICOS DO VALE\"");
    const ListReport report = titled(QStringLiteral("Listagem de Cidades"), 12, subtitle);
    TableRowSource rows = oneRow();
    const ReportDocument doc = report.MOD_01(rows);
    const PrintedHeading under = FindHeading(doc, subtitle);
    // Its lines break where it has spaces.
    QCOMPARE(under.text.simplified(), subtitle.simplified());
    QVERIFY(under.lines >= 2);
    QCOMPARE(FindHeading(doc, QStringLiteral("Listagem de Cidades")).points, 12.0);
    QVERIFY(headerRule(doc) >= under.rect.bottom());
    const QString outOfPlace = TextOutOfPlace(doc);
    QVERIFY2(outOfPlace.isEmpty(), qPrintable(outOfPlace));
}

QTEST_MAIN(TestPrintHeadings)
#include "tst_print_headings.moc"
