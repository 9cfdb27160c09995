// The due dates of a series: the fixed day cut to short months and carried,
// the year's turn and the interval in days; the due day of a month and the
// reference-month text of a run.
#include "ledger/engine/due_date_stepping.h"

#include <QtTest>

// Checks date arithmetic from data tables, without a database or an application object. steps()
// feeds each result of NextDueDate into the next call, so a series is tested as a chain and not as
// offsets from its first date. dueDate() checks a day placed in a given month, and
// referenceMonth() the text built from a rule code, a month and a year.
class TestDueDateStepping : public QObject {
    Q_OBJECT
private slots:
    void steps_data();
    void steps();
    void dueDate_data();
    void dueDate();
    void referenceMonth_data();
    void referenceMonth();
};

void TestDueDateStepping::steps_data()
{
    QTest::addColumn<QDate>("first");
    // 0 selects DueDateStep::FixedDay and 1 selects Interval; steps() turns the number into the
    // enum.
    QTest::addColumn<int>("stepping");
    QTest::addColumn<int>("days");
    QTest::addColumn<QList<QDate>>("next");
    // The step from 29/02 starts at day 29, so March gives 29/03 and does not return to 31.
    QTest::newRow("31/01 leap year, cut day carried")
        << QDate(2024, 1, 31) << 0 << 7 << QList<QDate>{{2024, 2, 29}, {2024, 3, 29}, {2024, 4, 29}};
    QTest::newRow("31/01 common year") << QDate(2023, 1, 31) << 0 << 7 << QList<QDate>{{2023, 2, 28}, {2023, 3, 28}};
    QTest::newRow("turn of the year") << QDate(2024, 12, 15) << 0 << 7 << QList<QDate>{{2025, 1, 15}, {2025, 2, 15}};
    // The last day of a month has no special meaning: 30/04 goes to 30/05, not to 31/05.
    QTest::newRow("30th into a 31-day month") << QDate(2024, 4, 30) << 0 << 7 << QList<QDate>{{2024, 5, 30}};
    QTest::newRow("interval 7") << QDate(2024, 3, 10) << 1 << 7 << QList<QDate>{{2024, 3, 17}, {2024, 3, 24}};
    // Four days reach 29/02 in the leap year 2024, and six more reach 06/03.
    QTest::newRow("interval over the month") << QDate(2024, 2, 25) << 1 << 10 << QList<QDate>{{2024, 3, 6}};
}

void TestDueDateStepping::steps()
{
    QFETCH(QDate, first);
    QFETCH(int, stepping);
    QFETCH(int, days);
    QFETCH(QList<QDate>, next);
    QDate due = first;
    for (const QDate &expected : next) {
        due = NextDueDate(due, stepping ? DueDateStep::Interval : DueDateStep::FixedDay, days);
        QCOMPARE(due, expected);
    }
}

void TestDueDateStepping::dueDate_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<QDate>("due");
    QTest::newRow("31 in April") << 2025 << 4 << 31 << QDate(2025, 4, 30);
    QTest::newRow("30 in a leap February") << 2024 << 2 << 30 << QDate(2024, 2, 29);
    QTest::newRow("30 in a common February") << 2025 << 2 << 30 << QDate(2025, 2, 28);
    // 2100 divides by 100 but not by 400, so its February has 28 days.
    QTest::newRow("29 in a century February") << 2100 << 2 << 29 << QDate(2100, 2, 28);
    QTest::newRow("15 kept") << 2025 << 3 << 15 << QDate(2025, 3, 15);
    QTest::newRow("31 in December") << 2025 << 12 << 31 << QDate(2025, 12, 31);
    // The day is cut to fit, but month 13 is not carried into the next year: the result is an
    // invalid date.
    QTest::newRow("no month 13") << 2025 << 13 << 10 << QDate();
}

void TestDueDateStepping::dueDate()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, day);
    QFETCH(QDate, due);
    QCOMPARE(DueDateOfDay(year, month, day), due);
}

void TestDueDateStepping::referenceMonth_data()
{
    QTest::addColumn<QString>("ref");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("year");
    QTest::addColumn<QString>("text");
    // Rule 0 takes the month before, so January also moves the year back.
    QTest::newRow("previous of January") << "0" << 1 << 2025 << " - 12 / 2024";
    QTest::newRow("previous of March") << "0" << 3 << 2025 << " - 02 / 2025";
    QTest::newRow("current March") << "1" << 3 << 2025 << " - 03 / 2025";
    QTest::newRow("next of December") << "2" << 12 << 2025 << " - 01 / 2026";
    QTest::newRow("next of March") << "2" << 3 << 2025 << " - 04 / 2025";
    // An unknown rule gives an empty text, without even the leading dash.
    QTest::newRow("unknown rule") << "7" << 3 << 2025 << "";
    QTest::newRow("empty rule") << "" << 3 << 2025 << "";
}

void TestDueDateStepping::referenceMonth()
{
    QFETCH(QString, ref);
    QFETCH(int, month);
    QFETCH(int, year);
    QFETCH(QString, text);
    QCOMPARE(ReferenceMonthText(ref, month, year), text);
}

QTEST_APPLESS_MAIN(TestDueDateStepping)
#include "tst_due_date_stepping.moc"
