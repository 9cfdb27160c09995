// The posting-lock check that every settlement, undo and alteration asks.
#include "ledger/engine/posting_lock.h"
#include "support/test_database.h"

#include <QtTest>

class TestPostingLock : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void lockedPeriod_data();
    void lockedPeriod();
    void holderWithoutLock();
};

void TestPostingLock::initTestCase()
{
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    TestDatabase::Exec(QStringLiteral("Insert Into POR_PER Values ('00001', '2010-04-01'), ('00003', Null)"));
}

void TestPostingLock::lockedPeriod_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<bool>("locked");
    QTest::newRow("before the lock date") << QDate(2010, 3, 15) << true;
    QTest::newRow("on the lock date") << QDate(2010, 4, 1) << true;
    QTest::newRow("the day after") << QDate(2010, 4, 2) << false;
    QTest::newRow("long after") << QDate(2024, 1, 1) << false;
    QTest::newRow("no date") << QDate() << false;
}

void TestPostingLock::lockedPeriod()
{
    QFETCH(QDate, date);
    QFETCH(bool, locked);
    QCOMPARE(DateInLockedPeriod(date, QDate(2010, 4, 1)), locked);
    QCOMPARE(IsPostingLocked(QStringLiteral("00001"), date), locked);
}

void TestPostingLock::holderWithoutLock()
{
    // Another holder's lock, an empty lock date or no lock row lock nothing.
    QCOMPARE(IsPostingLocked(QStringLiteral("00002"), QDate(2000, 1, 1)), false);
    QCOMPARE(IsPostingLocked(QStringLiteral("00003"), QDate(2000, 1, 1)), false);
    QVERIFY(!HolderLockDate(QStringLiteral("00003")));
    QCOMPARE(HolderLockDate(QStringLiteral("00001")), std::optional<QDate>(QDate(2010, 4, 1)));
    // A quote in the holder code is a value, never part of the statement.
    QCOMPARE(IsPostingLocked(QStringLiteral("' or '1'='1"), QDate(2000, 1, 1)), false);
}

QTEST_GUILESS_MAIN(TestPostingLock)
#include "tst_posting_lock.moc"
