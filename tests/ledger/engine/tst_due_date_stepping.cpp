// The due dates of a series: the fixed day cut to short months and carried,
// the year's turn, and the interval in days.
#include "billing/engine/due_date_stepping.h"

#include <QtTest>

class TestDueDateStepping : public QObject {
    Q_OBJECT
private slots:
    void steps_data();
    void steps();
};

void TestDueDateStepping::steps_data()
{
    QTest::addColumn<QDate>("first");
    QTest::addColumn<int>("stepping");
    QTest::addColumn<int>("days");
    QTest::addColumn<QList<QDate>>("next");
    QTest::newRow("31/01 leap year, cut day carried")
        << QDate(2024, 1, 31) << 0 << 7 << QList<QDate>{{2024, 2, 29}, {2024, 3, 29}, {2024, 4, 29}};
    QTest::newRow("31/01 common year") << QDate(2023, 1, 31) << 0 << 7 << QList<QDate>{{2023, 2, 28}, {2023, 3, 28}};
    QTest::newRow("turn of the year") << QDate(2024, 12, 15) << 0 << 7 << QList<QDate>{{2025, 1, 15}, {2025, 2, 15}};
    QTest::newRow("30th into a 31-day month") << QDate(2024, 4, 30) << 0 << 7 << QList<QDate>{{2024, 5, 30}};
    QTest::newRow("interval 7") << QDate(2024, 3, 10) << 1 << 7 << QList<QDate>{{2024, 3, 17}, {2024, 3, 24}};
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

QTEST_APPLESS_MAIN(TestDueDateStepping)
#include "tst_due_date_stepping.moc"
