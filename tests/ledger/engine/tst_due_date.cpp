// What a due date falls on: weekend, holiday, working day.
#include "ledger/engine/due_date.h"
#include "support/test_database.h"

#include <QtTest>

// Checks how a date is classified against the two holiday rows that initTestCase writes to the
// test database. Each row of classify_data goes through ClassifyDueDate and then through IsWeekend
// and IsHoliday, so the combined answer and the single ones must agree. The two flags are
// independent: 2024-09-07 is a Saturday and a holiday and sets both.
class TestDueDate : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void classify_data();
    void classify();
};

void TestDueDate::initTestCase()
{
    // A skip here skips the whole class, so a missing server does not count as a failure.
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    TestDatabase::Exec(QStringLiteral("Insert Into FRD Values ('2024-11-15', 'PROCLAMACAO DA REPUBLICA'), "
                                      "('2024-09-07', 'INDEPENDENCIA')"));
}

void TestDueDate::classify_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<bool>("weekend");
    QTest::addColumn<bool>("holiday");
    QTest::newRow("monday") << QDate(2024, 6, 3) << false << false;
    QTest::newRow("friday") << QDate(2024, 6, 7) << false << false;
    QTest::newRow("saturday") << QDate(2024, 6, 1) << true << false;
    QTest::newRow("sunday") << QDate(2024, 6, 2) << true << false;
    QTest::newRow("holiday on a friday") << QDate(2024, 11, 15) << false << true;
    QTest::newRow("holiday on a saturday") << QDate(2024, 9, 7) << true << true;
    // A holiday matches on its full date; the 2024 row leaves 2023 alone.
    QTest::newRow("same day, another year") << QDate(2023, 11, 15) << false << false;
    // An invalid QDate gives false for both flags.
    QTest::newRow("no date") << QDate() << false << false;
}

void TestDueDate::classify()
{
    QFETCH(QDate, date);
    QFETCH(bool, weekend);
    QFETCH(bool, holiday);
    const DueDateDay day = ClassifyDueDate(date);
    QCOMPARE(day.weekend, weekend);
    QCOMPARE(day.holiday, holiday);
    QCOMPARE(IsWeekend(date), weekend);
    QCOMPARE(IsHoliday(date), holiday);
}

QTEST_GUILESS_MAIN(TestDueDate)
#include "tst_due_date.moc"
