// The credit and debit charts' arithmetic: intervals, statement text, the walk
// of the periods and the left axis maximum.
#include "finance_reports/engine/credit_debit_chart.h"

#include <QTest>

// Makes the type known to the meta-object system, because addColumn and QFETCH carry each table
// value from a data function to its test inside the test data table.
Q_DECLARE_METATYPE(ChartGrouping)

namespace {
// Takes the day, month and year numbers from the same date as issued, so a test cannot hand the
// walk a row that contradicts itself. Amounts are written with a decimal comma: "0,10" is 10 cents
// and "1234,56" is 123456.
ChartRow row(const QDate &issued, const char *open, const char *settled)
{
    ChartRow r;
    r.day = issued.day();
    r.month = issued.month();
    r.year = issued.year();
    r.issued = issued;
    r.open = Amount::fromText(QString::fromLatin1(open));
    r.settled = Amount::fromText(QString::fromLatin1(settled));
    return r;
}

// Reduces the periods to their labels, so that one comparison covers the names, their order and
// their count.
QStringList labels(const QList<ChartPeriod> &periods)
{
    QStringList out;
    for (const ChartPeriod &p : periods)
        out << p.label;
    return out;
}
} // namespace

// Qt Test runs the private slots in the order they are declared and feeds each test from the slot
// of the same name ending in _data. A column name there must match the name and type in QFETCH, or
// the test aborts at run time. The functions under test get all their input as arguments, so no
// database is opened.
class tst_CreditDebitChart : public QObject {
    Q_OBJECT
private slots:
    void intervalChecks_data();
    void intervalChecks();
    void statementText_data();
    void statementText();
    void monthNames();
    void dayWalkGivesOnePointPerDay();
    void monthWalkAcrossTheYearEnd();
    void monthMatchedOnItsYearToo();
    void yearWalkZeroDataZero();
    void axisMaximum_data();
    void axisMaximum();
};

// An empty message means that the interval is accepted. The rows stand on both sides of each
// limit. The span is the distance between the dates, not the number of days drawn: 1 March to 1
// April counts as 31 here, although the day walk draws 32 points for it.
void tst_CreditDebitChart::intervalChecks_data()
{
    QTest::addColumn<ChartGrouping>("grouping");
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<QString>("message");
    const QString days = QStringLiteral("Intervalo de dias longo.Favor Verificar!");
    const QString months = QStringLiteral("Intervalo de meses longo.Favor Verificar!");
    const QString years = QStringLiteral("Intervalo de anos longo.Favor Verificar!");
    const QString order = QStringLiteral("Data inicial maior que a final! Favor verificar.");
    QTest::newRow("31 days") << ChartGrouping::Day << QDate(2025, 3, 1) << QDate(2025, 4, 1) << QString();
    QTest::newRow("32 days") << ChartGrouping::Day << QDate(2025, 3, 1) << QDate(2025, 4, 2) << days;
    // The span is measured without its sign: 2 April back to 1 March is 32 days, over the limit of
    // 31. The length message must win, so the length is checked before the order of the dates.
    QTest::newRow("32 days backwards: the span first")
        << ChartGrouping::Day << QDate(2025, 4, 2) << QDate(2025, 3, 1) << days;
    // Nine days backwards stay within the limit, so here the order of the dates is what gets
    // reported.
    QTest::newRow("start after end within the limit")
        << ChartGrouping::Day << QDate(2025, 3, 10) << QDate(2025, 3, 1) << order;
    // 36 x 30.4375 = 1095.75 days
    QTest::newRow("1095 days = 35 months") << ChartGrouping::Month << QDate(2022, 1, 1) << QDate(2022, 1, 1).addDays(1095) << QString();
    // Part months are dropped: 1126 / 30.4375 = 36.99 gives 36, the longest span accepted, while
    // 1127 / 30.4375 = 37.03 gives 37 and is refused.
    QTest::newRow("1126 days = 36 months") << ChartGrouping::Month << QDate(2022, 1, 1) << QDate(2022, 1, 1).addDays(1126) << QString();
    QTest::newRow("1127 days = 37 months") << ChartGrouping::Month << QDate(2022, 1, 1) << QDate(2022, 1, 1).addDays(1127) << months;
    // The limit of 31 days belongs to the day grouping alone; 32 days are a single month here.
    QTest::newRow("month: 32 days pass") << ChartGrouping::Month << QDate(2025, 3, 1) << QDate(2025, 4, 2) << QString();
    // 16 x 365.25 = 5844 days
    QTest::newRow("5843 days = 15 years") << ChartGrouping::Year << QDate(2000, 1, 1) << QDate(2000, 1, 1).addDays(5843) << QString();
    // 5844 / 365.25 is exactly 16 and is refused, while 5843 gives 15.997, cut to 15, the greatest
    // number of years accepted.
    QTest::newRow("5844 days = 16 years") << ChartGrouping::Year << QDate(2000, 1, 1) << QDate(2000, 1, 1).addDays(5844) << years;
    // One day backwards is zero years long, so the length check passes and the order message
    // remains.
    QTest::newRow("year: start after end") << ChartGrouping::Year << QDate(2025, 1, 2) << QDate(2025, 1, 1) << order;
}

void tst_CreditDebitChart::intervalChecks()
{
    QFETCH(ChartGrouping, grouping);
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    QFETCH(QString, message);
    QCOMPARE(CheckChartInterval(grouping, start, end), message);
}

// Only the leading date columns, the grouping and the type letter vary. YEAR(DAT_E) belongs to the
// common text, which is why the year grouping has nothing but " Select " in front of it.
void tst_CreditDebitChart::statementText_data()
{
    QTest::addColumn<ChartGrouping>("grouping");
    QTest::addColumn<QChar>("tip");
    QTest::addColumn<QString>("select");
    QTest::addColumn<QString>("group");
    QTest::newRow("day credit") << ChartGrouping::Day << QChar(u'C')
                                << QStringLiteral(" Select DAY(DAT_E) AS DIA, MONTH(DAT_E) AS MES, ")
                                << QStringLiteral(" Group by day(DAT_E), month(DAT_E), year(DAT_E) ");
    QTest::newRow("month debit") << ChartGrouping::Month << QChar(u'D')
                                 << QStringLiteral(" Select MONTH(DAT_E) AS MES, ")
                                 << QStringLiteral(" Group by month(DAT_E), year(DAT_E) ");
    QTest::newRow("year credit") << ChartGrouping::Year << QChar(u'C') << QStringLiteral(" Select ")
                                 << QStringLiteral(" Group by year(DAT_E) ");
    QTest::newRow("year debit") << ChartGrouping::Year << QChar(u'D') << QStringLiteral(" Select ")
                                << QStringLiteral(" Group by year(DAT_E) ");
}

// Puts the varying pieces around the common text and compares character by character, so doubled
// spaces and letter case count too. A change of spacing in the builder has to be repeated here.
void tst_CreditDebitChart::statementText()
{
    QFETCH(ChartGrouping, grouping);
    QFETCH(QChar, tip);
    QFETCH(QString, select);
    QFETCH(QString, group);
    const QString expected = select
        + QStringLiteral("YEAR(DAT_E) AS ANO,  LAN.ID_PMV,LAN.ID_CADGER,LAN.DAT_E, LAN.ID_PLC, LAN.ID_TIP_DOC, "
                         "LAN.ID_TIP_COB,SUM(LAN.SLD) AS SLD,SUM(LAN.VLR_BX) AS VLR_BX  From LAN, PMV, CADGER, PLC, "
                         "TIP_DOC, TIP_COB  Where (LAN.ID_PMV = PMV.ID_PMV) and (LAN.ID_CADGER = CADGER.ID_CADGER) "
                         "and  (LAN.ID_PLC = PLC.ID_PLC) and (LAN.ID_TIP_DOC = TIP_DOC.ID_TIP_DOC) and  "
                         "(LAN.ID_TIP_COB = TIP_COB.ID_TIP_COB) and (LAN.TIP = '")
        + tip
        + QStringLiteral("') and  (LAN.DAT_E between '2025-03-01' and '2025-04-01') and  "
                         "(LAN.ID_CADGER Between '000001' and '0\\'9')")
        + group + QStringLiteral("Order by dat_e");
    // The upper bound 0'9 holds a quote on purpose: it must reach the server as 0\'9, or the quote
    // would end the SQL literal early.
    QCOMPARE(ChartStatement(grouping, tip, QDate(2025, 3, 1), QDate(2025, 4, 1), QStringLiteral("000001"),
                            QStringLiteral("0'9")),
             expected);
}

// Numbers above twelve wrap round, 14 being Fevereiro. 24 must give Dezembro although 24 modulo 12
// is 0, a number that by itself has no name. Zero and negative numbers give an empty text.
void tst_CreditDebitChart::monthNames()
{
    QCOMPARE(RetornaMES(1), QStringLiteral("Janeiro"));
    QCOMPARE(RetornaMES(3), QStringLiteral("Março"));
    QCOMPARE(RetornaMES(12), QStringLiteral("Dezembro"));
    QCOMPARE(RetornaMES(14), QStringLiteral("Fevereiro"));
    QCOMPARE(RetornaMES(24), QStringLiteral("Dezembro"));
    QCOMPARE(RetornaMES(0), QString());
    QCOMPARE(RetornaMES(-3), QString());
}

// Rows exist for the first day, the 15th and the last day only; the walk must supply the others
// with zero amounts. Both ends are drawn: 31 days of March and 1 April make 32 points.
void tst_CreditDebitChart::dayWalkGivesOnePointPerDay()
{
    const QList<ChartRow> rows{row(QDate(2025, 3, 1), "10,00", "0,00"), row(QDate(2025, 3, 15), "0,10", "2,05"),
                               row(QDate(2025, 4, 1), "1,00", "3,00")};
    const QList<ChartPeriod> periods = WalkChartPeriods(ChartGrouping::Day, QDate(2025, 3, 1), QDate(2025, 4, 1), rows);
    QCOMPARE(periods.size(), 32);
    QCOMPARE(periods.first().label, QStringLiteral("01/03/2025"));
    // The extra parentheses keep the preprocessor from taking the commas inside the braces as
    // separators of macro arguments.
    QCOMPARE(periods.at(1), (ChartPeriod{QStringLiteral("02/03/2025"), Amount(), Amount()}));
    // The index is the distance in days from the start, so the 15th is at 14.
    QCOMPARE(periods.at(14), (ChartPeriod{QStringLiteral("15/03/2025"), Amount::fromCents(10), Amount::fromCents(205)}));
    QCOMPARE(periods.last(), (ChartPeriod{QStringLiteral("01/04/2025"), Amount::fromCents(100), Amount::fromCents(300)}));
    // The 1000 cents are the open amount of 1 March; the greatest settled amount is only 300.
    QCOMPARE(ChartGreatestValue(periods), Amount::fromCents(1000));
}

// The interval begins and ends in mid-month, yet each month it touches gets a period: 15 November
// to 10 February gives four. Stepping whole months from the 15th would reach 15 January and then
// pass the end, losing February.
void tst_CreditDebitChart::monthWalkAcrossTheYearEnd()
{
    const QList<ChartRow> rows{row(QDate(2024, 12, 5), "5,00", "1,00")};
    const QList<ChartPeriod> periods
        = WalkChartPeriods(ChartGrouping::Month, QDate(2024, 11, 15), QDate(2025, 2, 10), rows);
    QCOMPARE(labels(periods), (QStringList{QStringLiteral("Novembro"), QStringLiteral("Dezembro"),
                                           QStringLiteral("Janeiro"), QStringLiteral("Fevereiro")}));
    QCOMPARE(periods.at(1).open, Amount::fromCents(500));
    QCOMPARE(periods.at(0).open, Amount());
    QCOMPARE(periods.at(2).settled, Amount());
}

void tst_CreditDebitChart::monthMatchedOnItsYearToo()
{
    // March 2024 has no posting; March 2025 has one. Matching on the month
    // number alone drew it at March 2024 and left March 2025 at zero.
    const QList<ChartRow> rows{row(QDate(2025, 3, 20), "7,00", "3,00")};
    const QList<ChartPeriod> periods = WalkChartPeriods(ChartGrouping::Month, QDate(2024, 1, 1), QDate(2025, 4, 30), rows);
    // Twelve months of 2024 and four of 2025. The two Marches are therefore twelve places apart,
    // at 2 and 14.
    QCOMPARE(periods.size(), 16);
    // Over more than twelve months each bar names its year.
    QCOMPARE(periods.at(2), (ChartPeriod{QStringLiteral("Março/2024"), Amount(), Amount()}));
    QCOMPARE(periods.at(14), (ChartPeriod{QStringLiteral("Março/2025"), Amount::fromCents(700), Amount::fromCents(300)}));
    QCOMPARE(periods.at(11).label, QStringLiteral("Dezembro/2024"));
    // Twelve months name each month once: the names alone.
    const QList<ChartPeriod> year = WalkChartPeriods(ChartGrouping::Month, QDate(2024, 2, 1), QDate(2025, 1, 31), {});
    QCOMPARE(year.size(), 12);
    QCOMPARE(year.first().label, QStringLiteral("Fevereiro"));
    QCOMPARE(year.last().label, QStringLiteral("Janeiro"));
}

// Years touched only in part count as well: 2023 enters in June and 2025 ends in February. The
// single row must land on 2024 and leave zero on either side.
void tst_CreditDebitChart::yearWalkZeroDataZero()
{
    const QList<ChartPeriod> periods = WalkChartPeriods(ChartGrouping::Year, QDate(2023, 6, 1), QDate(2025, 2, 1),
                                                        {row(QDate(2024, 7, 7), "1234,56", "0,01")});
    QCOMPARE(periods, (QList<ChartPeriod>{{QStringLiteral("2023"), Amount(), Amount()},
                                          {QStringLiteral("2024"), Amount::fromCents(123456), Amount::fromCents(1)},
                                          {QStringLiteral("2025"), Amount(), Amount()}}));
    // A chart without postings still has a period, and its greatest value is zero, which the axis
    // test below turns into a maximum of 0.
    QCOMPARE(ChartGreatestValue(WalkChartPeriods(ChartGrouping::Year, QDate(2023, 1, 1), QDate(2023, 1, 1), {})), Amount());
}

// Cents go in and whole currency units come out: the value plus ten per cent, rounded to the
// nearest integer, with an exact half going to the even neighbour.
void tst_CreditDebitChart::axisMaximum_data()
{
    QTest::addColumn<qint64>("cents");
    QTest::addColumn<qint64>("maximum");
    QTest::newRow("zero") << qint64(0) << qint64(0);
    QTest::newRow("100,00 -> 110") << qint64(10000) << qint64(110);
    QTest::newRow("0,45 -> 0,495 -> 0") << qint64(45) << qint64(0);
    // The smallest amount in cents that gives an axis above zero: 0,46 x 1,1 = 0,506 rounds up,
    // while 0,45 stays just below the half.
    QTest::newRow("0,46 -> 0,506 -> 1") << qint64(46) << qint64(1);
    QTest::newRow("5,00 -> 5,5 -> 6 (even)") << qint64(500) << qint64(6);
    // This row tells rounding to even from rounding half up, which would give 17. The 5,5 and 27,5
    // rows come out the same under both rules.
    QTest::newRow("15,00 -> 16,5 -> 16 (even)") << qint64(1500) << qint64(16);
    QTest::newRow("25,00 -> 27,5 -> 28 (even)") << qint64(2500) << qint64(28);
    QTest::newRow("1234,56 -> 1358,016 -> 1358") << qint64(123456) << qint64(1358);
}

void tst_CreditDebitChart::axisMaximum()
{
    QFETCH(qint64, cents);
    QFETCH(qint64, maximum);
    QCOMPARE(ChartAxisMaximum(Amount::fromCents(cents)), maximum);
}

QTEST_GUILESS_MAIN(tst_CreditDebitChart)
#include "tst_credit_debit_chart.moc"
