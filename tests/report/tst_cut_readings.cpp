// The readings of a long list whose answer the server cuts off while its
// rows travel (the relay of the test support cuts it after part of its
// rows): a list page, the print's groups read ahead, the totals pass after a
// save. None may be taken for fewer rows: each reads again and gives the
// whole answer, or says it failed.
#include "common/amount.h"
#include "common/db.h"
#include "common/report/list_pages.h"
#include "common/report/list_sums_pass.h"
#include "support/commit_relay.h"
#include "support/test_database.h"

#include <QCoreApplication>
#include <QtTest>

namespace {

constexpr int kRows = 1500;
constexpr int kGroupRows = 250;
const QString kStatement = QStringLiteral("Select * From DEB\nOrder By NOM");
const QString kTiebreak = QStringLiteral("DEB.ID_DEB");

// The statement of a group holds its keys: a group is named by its first.
QByteArray KeyOfGroup(const QStringList &keys, int group)
{
    return "'" + keys.at(group * kGroupRows).toLatin1() + "'";
}

struct Stored {
    QStringList keys;
    Amount total;
};

Stored StoredSet()
{
    Stored stored;
    QSqlQuery q = RunSql(QStringLiteral("Select ID_DEB, VLR From DEB Order By ID_DEB"));
    while (q.next()) {
        stored.keys << q.value(0).toString();
        stored.total += Amount::fromSql(q.value(1).toString());
    }
    return stored;
}

} // namespace

class TestCutReadings : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void listPageCutIsReadAgain_data();
    void listPageCutIsReadAgain();
    void printHoldsEveryStoredRecordOrFails_data();
    void printHoldsEveryStoredRecordOrFails();
    void totalsPassNeverShowsAShortTotal_data();
    void totalsPassNeverShowsAShortTotal();
};

void TestCutReadings::initTestCase()
{
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    TestDatabase::Exec(QStringLiteral("Create Table DEB (ID_DEB CHAR(6) NOT NULL, NOM VARCHAR(30) NOT NULL, "
                                      "VLR DECIMAL(14,2) NOT NULL, PRIMARY KEY (ID_DEB)) ENGINE=InnoDB"));
    QStringList rows;
    for (int i = 1; i <= kRows; ++i)
        rows << QStringLiteral("('%1', '%2 %1', %3.%4)")
                    .arg(i, 6, 10, QLatin1Char('0'))
                    .arg(QStringList{"MARIA", "JOSE", "ANA"}.at(i % 3))
                    .arg(i % 613)
                    .arg(i % 100, 2, 10, QLatin1Char('0'));
    TestDatabase::Exec(QStringLiteral("Insert Into DEB Values ") + rows.join(QStringLiteral(", ")));
}

void TestCutReadings::listPageCutIsReadAgain_data()
{
    QTest::addColumn<qsizetype>("rowBytes");
    QTest::newRow("cut inside the rows") << qsizetype(900);
    QTest::newRow("every row came, not their end") << qsizetype(1 << 30);
}

// A list's page read by its keys: every stored row of the page, never one
// called deleted by another station.
void TestCutReadings::listPageCutIsReadAgain()
{
    QFETCH(qsizetype, rowBytes);
    MainConnectionThroughRelay relay;
    const QStringList keys = ReadListKeys(kStatement, kTiebreak);
    QCOMPARE(keys.size(), kRows);
    const QStringList page = keys.mid(200, 100);
    relay.cutNextSelect(rowBytes, "'" + page.first().toLatin1() + "'");
    const RowsOfKeys rows = ReadRowsOfKeys(kStatement, kTiebreak, page);
    QCOMPARE(relay.cuts(), 1);
    QCOMPARE(rows.rows.size(), page.size());
    for (const QString &key : page)
        QVERIFY2(!rows.rows.value(key).isEmpty(), qPrintable(key));
}

void TestCutReadings::printHoldsEveryStoredRecordOrFails_data()
{
    // The groups (by number) whose statement is cut, and how many times each.
    QTest::addColumn<QList<int>>("groups");
    QTest::addColumn<int>("times");
    QTest::addColumn<bool>("mayFail");
    QTest::newRow("the first group") << QList<int>{0} << 1 << false;
    QTest::newRow("a later group") << QList<int>{3} << 1 << false;
    QTest::newRow("two groups") << QList<int>{2, 4} << 1 << false;
    QTest::newRow("a later group, cut again on its own reading") << QList<int>{3} << 2 << false;
    QTest::newRow("a later group, cut on every reading") << QList<int>{3} << 8 << true;
    QTest::newRow("the first group, cut on every reading") << QList<int>{0} << 8 << true;
}

// "Imprimir" of a long list: a print that completes holds every stored
// record of its set once, and its count and totals are those of the records
// printed; one that cannot read says so.
void TestCutReadings::printHoldsEveryStoredRecordOrFails()
{
    QFETCH(QList<int>, groups);
    QFETCH(int, times);
    QFETCH(bool, mayFail);
    MainConnectionThroughRelay relay;
    const QStringList keys = ReadListKeys(kStatement, kTiebreak);
    for (const int group : groups)
        relay.cutNextSelect(400, KeyOfGroup(keys, group), times);
    QStringList printed;
    Amount total;
    bool failed = false;
    std::optional<ListAggregates> sums;
    {
        KeyedRowSource rows(kStatement, kTiebreak, keys, kGroupRows);
        QVERIFY(rows.SumAlong({QStringLiteral("Sum(VLR)")}));
        rows.ReadAhead(2);
        try {
            while (rows.next()) {
                QVERIFY2(!rows.Gone(), "a stored record was taken for one deleted since the search");
                printed << rows.value(QStringLiteral("ID_DEB")).toString();
                total += Amount::fromSql(rows.value(QStringLiteral("VLR")).toString());
            }
            sums = rows.Sums();
        } catch (const DbError &e) {
            QVERIFY2(e.isServerAway(), qPrintable(e.message()));
            failed = true;
        }
    }
    QVERIFY(relay.cuts() >= groups.size());
    if (failed) {
        QVERIFY2(mayFail, "the print failed on a group cut once");
        return;
    }
    const Stored stored = StoredSet();
    QStringList sorted = printed;
    sorted.sort();
    QCOMPARE(sorted, stored.keys);
    QCOMPARE(printed, keys);
    QVERIFY(sums);
    QCOMPARE(sums->rows, qint64(printed.size()));
    QCOMPARE(Amount::fromSql(sums->values.value(0).toString()), total);
    QCOMPARE(total, stored.total);
}

void TestCutReadings::totalsPassNeverShowsAShortTotal_data()
{
    QTest::addColumn<QByteArray>("cutting");
    QTest::addColumn<int>("times");
    QTest::newRow("its sums, cut once") << QByteArray("COUNT(") << 1;
    QTest::newRow("its sums, cut on every reading") << QByteArray("COUNT(") << 50;
    QTest::newRow("the rows of its page, cut once") << QByteArray(kListKeyField.toLatin1()) << 1;
    QTest::newRow("the rows of its page, cut on every reading") << QByteArray(kListKeyField.toLatin1()) << 50;
}

// The pass over a list's totals after a save: whole, or not ok with what
// went wrong (the form then keeps what it showed); never a short total.
void TestCutReadings::totalsPassNeverShowsAShortTotal()
{
    QFETCH(QByteArray, cutting);
    QFETCH(int, times);
    MainConnectionThroughRelay relay;
    const QStringList keys = ReadListKeys(kStatement, kTiebreak);
    relay.cutNextSelect(20, cutting, times);
    QObject context;
    ListSumsPass pass(kStatement, kTiebreak, keys, {QStringLiteral("Sum(VLR)")}, {{0, keys.mid(0, 50)}}, MainDb(),
                      &context, [] {});
    const ListSumsPass::Result &read = pass.Wait();
    QVERIFY(relay.cuts() >= 1);
    if (!read.ok) {
        QVERIFY2(times > 1, "the pass failed on a reading cut once");
        QVERIFY(!read.error.isEmpty());
        return;
    }
    const Stored stored = StoredSet();
    QCOMPARE(read.sums.rows, qint64(kRows));
    QCOMPARE(Amount::fromSql(read.sums.values.value(0).toString()), stored.total);
    QCOMPARE(read.pages.value(0).rows.size(), 50);
}

QTEST_GUILESS_MAIN(TestCutReadings)
#include "tst_cut_readings.moc"
