// Postings written: the balance, the 24 columns read back as written, the
// installments of a series (keys, batch texts, history suffixes and due dates),
// the series refused whole at the end of the key range or on a failure in its
// middle, two stations writing series at once, and an alteration or a
// deletion meeting what another station settled meanwhile.
#include "ledger/engine/posting_writes.h"

#include "common/unit_of_work.h"
#include "support/test_database.h"

#include <QSet>
#include <QThread>
#include <QtTest>

namespace {

// The posting the cases start from, with no key, batch or settled amount set. The balance is
// written by hand next to the amount because the insert stores it as given: statementsRoundTrip
// reads back 100,00 beside a fine of 1,23 and a settled total of 0,77.
PostingRecord Base()
{
    PostingRecord p;
    p.type = QStringLiteral("D");
    p.folderId = QStringLiteral("001");
    p.counterpartyId = QStringLiteral("000001");
    p.accountId = QStringLiteral("00001");
    p.documentTypeId = QStringLiteral("001");
    p.document = QStringLiteral("NF 1");
    p.issueDate = QDate(2024, 1, 10);
    p.dueDate = QDate(2024, 1, 31);
    p.history = QStringLiteral("ALUGUEL");
    p.accounting = QStringLiteral("Sim");
    p.amount = Amount::fromCents(10000);
    p.balance = Amount::fromCents(10000);
    p.billingTypeId = QStringLiteral("001");
    return p;
}

// Counts the whole table, so the figures expected of it hold only because init() empties LAN
// first.
int Count()
{
    return TestDatabase::Scalar(QStringLiteral("Select Count(*) From LAN")).toInt();
}

} // namespace

// The cases share one database, opened once, and the LAN table. Those that also depend on LAN_BX
// empty it themselves, and the one that reads SEG_HIS compares it with its earlier count.
class TestPostingEntry : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void balance();
    void statementsRoundTrip();
    void series_data();
    void series();
    void keyRangeRefusesTheWholeSeries();
    void failureInTheMiddleLeavesNothing();
    void twoStationsWritingSeriesAtOnce();
    void alterationMeetsWhatAnotherStationSettled();
    void ordinaryDeletionAsksTheSettlementsAgain_data();
    void ordinaryDeletionAsksTheSettlementsAgain();
    void authorisedDeletionTakesTheSettlements();
    void writesOnAPostingGone_data();
    void writesOnAPostingGone();
};

void TestPostingEntry::initTestCase()
{
    // A skip here makes Qt Test skip every case of the class, so none runs against a database that
    // was never opened.
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
}

void TestPostingEntry::init()
{
    // Runs before each case and before each data row of a case, so keys such as 000001 can be
    // inserted again without a duplicate.
    TestDatabase::Exec(QStringLiteral("Delete From LAN"));
}

void TestPostingEntry::balance()
{
    PostingRecord p;
    p.amount = Amount::fromText(u"100,00");
    p.fine = Amount::fromText(u"2,00");
    p.interest = Amount::fromText(u"1,00");
    p.discount = Amount::fromText(u"5,00");
    p.fee = Amount::fromText(u"3,00");
    // 100,00 + 2,00 + 1,00 - 5,00 - 3,00 = 95,00: fine and interest raise the balance, while the
    // fee lowers it just as the discount does.
    QCOMPARE(PostingBalance(p), Amount::fromText(u"95,00"));
    p.settled = Amount::fromText(u"95,00");
    QCOMPARE(PostingBalance(p), Amount());
}

void TestPostingEntry::statementsRoundTrip()
{
    PostingRecord p = Base();
    p.key = QStringLiteral("000005");
    // An apostrophe, a backslash, a percent sign, an accent and a line break: each must come back
    // unchanged, which fails if the statement escapes the text wrongly.
    p.history = QStringLiteral("D'ÁGUA \\ 50%\nsegunda linha");
    // Fine and settled total get figures of their own, so that two amount columns exchanged in the
    // insert would show in the row read back.
    p.fine = Amount::fromCents(123);
    p.settled = Amount::fromCents(77);
    p.reference = QStringLiteral("REF");
    p.lot = QStringLiteral("000005 - 1 / 1");
    p.ourNumber = QStringLiteral("NN");
    p.barCode = QStringLiteral("CB");
    p.barText = QStringLiteral("BAR");
    TestDatabase::Exec(PostingInsertStatement(p));
    // Select * ties the expected text to the column order of the table. A column added to LAN or
    // moved in it changes this line too.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select * From LAN")),
             QStringList{QStringLiteral("000005|D|001|000001|00001|001|NF 1|10/01/2024|31/01/2024|D'ÁGUA \\ 50%\n"
                                        "segunda linha|Sim|100,00|1,23|0,00|0,00|0,00|100,00|0,77|REF|"
                                        "000005 - 1 / 1|001|NN|CB|BAR")});
    p.type = QStringLiteral("C");
    p.history = QStringLiteral("O'NEIL");
    p.settled = Amount();
    TestDatabase::Exec(PostingUpdateStatement(p));
    // Concat runs on the server, so the amount arrives as text with a decimal point, 0.00, and not
    // with the comma seen in the rows above.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Concat(TIP, HIS, VLR_BX) From LAN")),
             QStringLiteral("CO'NEIL0.00"));
    QVERIFY(PostingUpdateStatement(p).startsWith(QStringLiteral("Update LAN Set TIP='C', ID_PMV='001', ")));
    // The statement must close with the condition on the key; without it the update would reach
    // every posting in the table.
    QVERIFY(PostingUpdateStatement(p).endsWith(QStringLiteral(" Where ID_LAN='000005'")));
}

void TestPostingEntry::series_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    // 0 takes the fixed-day step and 1 the interval. series() passes 7 days in both cases, so the
    // fixed-day rows also show that the number has no effect there.
    QTest::addColumn<int>("stepping");
    QTest::addColumn<QDate>("due");
    QTest::addColumn<QStringList>("rows"); // key|LOT|DAT_V|HIS|VLR|SLD|VLR_BX
    // Each due date is counted from the one before it, not from the first: 31/01 is cut to 29/02
    // in a leap year, and March then keeps day 29 instead of going back to 31.
    QTest::newRow("1 to 3, fixed day from 31/01")
        << 1 << 3 << 0 << QDate(2024, 1, 31)
        << QStringList{"000210|000210 - 1 / 3|31/01/2024|ALUGUEL - 1 / 3|100,00|100,00|0,00",
                       "000211|000210 - 2 / 3|29/02/2024|ALUGUEL - 2 / 3|100,00|100,00|0,00",
                       "000212|000210 - 3 / 3|29/03/2024|ALUGUEL - 3 / 3|100,00|100,00|0,00"};
    // With a single installment to write the history keeps its plain text, yet the batch still
    // says 3 / 3.
    QTest::newRow("3 to 3, no suffix") << 3 << 3 << 0 << QDate(2024, 1, 31)
                                       << QStringList{"000210|000210 - 3 / 3|31/01/2024|ALUGUEL|100,00|100,00|0,00"};
    // Starting at 2 changes only the numbers in the texts. The first row written still takes the
    // next free key and the due date as typed, 15/12/2024, and the months then run over into 2025.
    QTest::newRow("2 to 4") << 2 << 4 << 0 << QDate(2024, 12, 15)
                            << QStringList{"000210|000210 - 2 / 4|15/12/2024|ALUGUEL - 2 / 4|100,00|100,00|0,00",
                                           "000211|000210 - 3 / 4|15/01/2025|ALUGUEL - 3 / 4|100,00|100,00|0,00",
                                           "000212|000210 - 4 / 4|15/02/2025|ALUGUEL - 4 / 4|100,00|100,00|0,00"};
    // A first number above the last is not an error: nothing is written, the hook is not called
    // and the returned list is empty.
    QTest::newRow("5 to 3, nothing") << 5 << 3 << 0 << QDate(2024, 1, 31) << QStringList{};
    QTest::newRow("interval of 7 days")
        << 1 << 3 << 1 << QDate(2024, 3, 10)
        << QStringList{"000210|000210 - 1 / 3|10/03/2024|ALUGUEL - 1 / 3|100,00|100,00|0,00",
                       "000211|000210 - 2 / 3|17/03/2024|ALUGUEL - 2 / 3|100,00|100,00|0,00",
                       "000212|000210 - 3 / 3|24/03/2024|ALUGUEL - 3 / 3|100,00|100,00|0,00"};
}

void TestPostingEntry::series()
{
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(int, stepping);
    QFETCH(QDate, due);
    QFETCH(QStringList, rows);
    PostingRecord old = Base();
    // The highest key in the table decides where the series starts: after 000209 the rows must
    // begin at 000210.
    old.key = QStringLiteral("000209");
    TestDatabase::Exec(PostingInsertStatement(old));
    PostingRecord base = Base();
    base.dueDate = due;
    base.settled = Amount::fromCents(5); // never carried into a new installment
    base.balance = Amount::fromCents(10000);
    QStringList logged;
    // The hook collects the keys, so its count can be held against the returned list and the
    // stored rows: one call for each installment.
    const QList<PostingRecord> written =
        InsertInstallments(base, {first, last, stepping ? DueDateStep::Interval : DueDateStep::FixedDay, 7},
                           [&logged](const PostingRecord &p) { logged << p.key; });
    QCOMPARE(written.size(), rows.size());
    QCOMPARE(logged.size(), rows.size());
    // Leaves out the posting inserted beforehand. Comparing the keys as text gives number order
    // because they are padded with zeros to six digits.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_LAN, LOT, DAT_V, HIS, VLR, SLD, VLR_BX From LAN Where "
                                               "ID_LAN > '000209' Order By ID_LAN")),
             rows);
}

void TestPostingEntry::keyRangeRefusesTheWholeSeries()
{
    PostingRecord old = Base();
    // After 999997 only 999998 and 999999 are left, so a series of three would need a seventh
    // digit.
    old.key = QStringLiteral("999997");
    TestDatabase::Exec(PostingInsertStatement(old));
    int hooks = 0;
    QVERIFY_THROWS_EXCEPTION(KeyRangeFull,
                             InsertInstallments(Base(), {1, 3}, [&hooks](const PostingRecord &) { ++hooks; }));
    // No hook call at all means the range is checked before the first installment is logged, not
    // when the third one fails to fit.
    QCOMPARE(hooks, 0);
    QCOMPARE(Count(), 1);
    // Two still fit.
    QCOMPARE(InsertInstallments(Base(), {1, 2}).last().key, QStringLiteral("999999"));
}

void TestPostingEntry::failureInTheMiddleLeavesNothing()
{
    int calls = 0;
    // Writes a log row for each installment and breaks on the second call, when two log rows are
    // already in. The rollback therefore has log rows to take back as well as postings.
    const auto failSecond = [&calls](const PostingRecord &p) {
        ++calls;
        TestDatabase::Exec(QStringLiteral("Insert Into SEG_HIS (ID_USR, ID_SEG_FRM, ID_REG, ID_SEG_FAC, HIS) Values "
                                          "('QJX', 'FLAN_D', '")
                           + p.key + QStringLiteral("', '0', 'x')"));
        // The table does not exist, so the server refuses the statement and the DbError leaves
        // through InsertInstallments.
        if (calls == 2)
            RunSql(QStringLiteral("Insert Into LAN_NAO_EXISTE Values (1)"));
    };
    // init() does not empty SEG_HIS, so the count is compared with what it was before and not with
    // zero.
    const QString logBefore = TestDatabase::Scalar(QStringLiteral("Select Count(*) From SEG_HIS"));
    QVERIFY_THROWS_EXCEPTION(DbError, InsertInstallments(Base(), {1, 3}, failSecond));
    QCOMPARE(Count(), 0);
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From SEG_HIS")), logBefore);
}

namespace {

// One station: its own connection, `count` series of three in a row.
class Station : public QThread {
public:
    Station(QString name, int count) : m_name(std::move(name)), m_count(count) {}
    // Filled by run() in the station's own thread without a lock. The test reads keys and error
    // after wait() has returned, and reading them earlier would be a data race.
    QStringList keys;
    QString error;

protected:
    void run() override
    {
        {
            // The connection is opened inside run() because Qt allows a connection to be used only
            // in the thread that created it. The enclosing block destroys the handle before
            // removeDatabase, which would otherwise find the connection still in use.
            QSqlDatabase db = OpenConnection(m_name, TestDatabase::Settings(TestDatabase::SuiteName()));
            // An exception that left run() would end the whole test program, so its text is kept
            // for the test thread to compare.
            try {
                for (int i = 0; i < m_count; ++i) {
                    const QList<PostingRecord> series = InsertInstallments(Base(), {1, 3}, {}, db);
                    for (const PostingRecord &p : series) {
                        // The first six characters of the batch are its key: "000210 - 2 / 3"
                        // gives 000210, which must be the key of the first installment in the same
                        // series.
                        keys << p.key;
                        // The batch names the first key actually written.
                        if (p.lot.left(6) != series.first().key)
                            error = QStringLiteral("batch ") + p.lot + QStringLiteral(" of ") + p.key;
                    }
                }
            } catch (const std::exception &e) {
                error = QString::fromUtf8(e.what());
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }

private:
    QString m_name;
    int m_count;
};

} // namespace

void TestPostingEntry::twoStationsWritingSeriesAtOnce()
{
    // Four stations saving series of postings at once wait their turn for
    // the numbers: none is refused, and none deadlocks or is run again.
    const int perStation = 25;
    // The counters are read before and after and only the difference is tested, so retries counted
    // by earlier work do not matter.
    const UnitOfWorkRetries before = UnitOfWorkRetryCount();
    std::vector<std::unique_ptr<Station>> stations;
    // Each station needs a name of its own, because Qt identifies connections by name and opening
    // a second one under the same name replaces the first.
    for (int s = 0; s < 4; ++s)
        stations.push_back(std::make_unique<Station>(QStringLiteral("station%1").arg(s), perStation));
    // All stations are built before any is started, so that their runs overlap as much as
    // possible.
    for (auto &station : stations)
        station->start();
    QSet<QString> keys;
    for (auto &station : stations) {
        QVERIFY(station->wait(300000));
        QCOMPARE(station->error, QString());
        keys.unite(QSet<QString>(station->keys.begin(), station->keys.end()));
    }
    // 4 stations x 25 series x 3 installments = 300. A key handed out twice would appear once in
    // the set and make it smaller.
    QCOMPARE(keys.size(), 4 * 3 * perStation);
    QCOMPARE(Count(), 4 * 3 * perStation);
    const UnitOfWorkRetries after = UnitOfWorkRetryCount();
    QCOMPARE(after.lockConflicts - before.lockConflicts, 0);
    QCOMPARE(after.duplicateKeys - before.duplicateKeys, 0);
}

namespace {

// `statement` run from a second station's connection.
void RunElsewhere(const QString &statement)
{
    // One fixed name is enough, since the connection is removed before the function returns and
    // the next call can use the name again.
    const QString name = QStringLiteral("otherStation");
    {
        QSqlDatabase other = OpenConnection(name, TestDatabase::Settings(TestDatabase::SuiteName()));
        RunSql(statement, other);
        other.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// Inserts the posting and returns the same record, which then stands for what a screen loaded
// before another station touched the row.
PostingRecord Stored(const QString &key)
{
    PostingRecord p = Base();
    p.key = key;
    p.lot = key + QStringLiteral(" - 1 / 1");
    TestDatabase::Exec(PostingInsertStatement(p));
    return p;
}

QString Amounts()
{
    return TestDatabase::Scalar(QStringLiteral("Select Concat(HIS, '|', VLR, '|', SLD, '|', VLR_BX) From LAN Where "
                                               "ID_LAN = '000001'"));
}

} // namespace

void TestPostingEntry::alterationMeetsWhatAnotherStationSettled()
{
    const PostingRecord loaded = Stored(QStringLiteral("000001"));
    // 40,00 of the 100,00 is now settled in the table, while the loaded record still says nothing
    // is.
    RunElsewhere(QStringLiteral("Update LAN Set VLR_BX = 40.00, SLD = 60.00 Where ID_LAN = '000001'"));
    PostingRecord screen = loaded;
    screen.history = QStringLiteral("ALUGUEL ALTERADO");
    screen.amount = Amount::fromCents(12000);
    // Worked out from the screen's own settled total of zero, so it gives 120,00 and not the 80,00
    // that is finally stored.
    screen.balance = PostingBalance(screen);
    bool logged = false;
    const auto log = [&](const PostingRecord &) { logged = true; };
    // The loaded record no longer matches the stored figures, so the result is empty. Neither the
    // log hook nor the update may have run.
    QVERIFY(!UpdatePosting(screen, loaded, log));
    QVERIFY(!logged);
    QCOMPARE(Amounts(), QStringLiteral("ALUGUEL|100.00|60.00|40.00"));

    // Opened again: the stored settled total stands, the balance follows it.
    PostingRecord reloaded = loaded;
    reloaded.balance = Amount::fromCents(6000);
    reloaded.settled = Amount::fromCents(4000);
    // The screen record is the same as before, still with nothing settled. Only the loaded record
    // differs, and the result must be 120,00 - 40,00 = 80,00, with the settled total taken from
    // what is stored.
    const std::optional<PostingRecord> written = UpdatePosting(screen, reloaded, log);
    QVERIFY(written);
    QVERIFY(logged);
    QCOMPARE(written->balance, Amount::fromCents(8000));
    QCOMPARE(Amounts(), QStringLiteral("ALUGUEL ALTERADO|120.00|80.00|40.00"));
}

void TestPostingEntry::ordinaryDeletionAsksTheSettlementsAgain_data()
{
    QTest::addColumn<bool>("settledMeanwhile");
    QTest::newRow("nothing settled") << false;
    QTest::newRow("settled by another station") << true;
}

void TestPostingEntry::ordinaryDeletionAsksTheSettlementsAgain()
{
    QFETCH(bool, settledMeanwhile);
    // init() leaves LAN_BX alone, and a settlement left by another case would turn the first data
    // row into a refusal.
    TestDatabase::Exec(QStringLiteral("Delete From LAN_BX"));
    Stored(QStringLiteral("000001"));
    Stored(QStringLiteral("000002"));
    if (settledMeanwhile)
        RunElsewhere(QStringLiteral("Insert Into LAN_BX (ID_LAN_BX, ID_LAN) Values ('000001', '000001')"));
    int logged = 0;
    // A settlement found at the moment of deletion gives false instead of an exception, and the
    // hook is not called.
    QCOMPARE(DeletePosting(QStringLiteral("000001"), [&] { ++logged; }), !settledMeanwhile);
    QCOMPARE(logged, settledMeanwhile ? 0 : 1);
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_LAN From LAN Order By ID_LAN")),
             settledMeanwhile ? QStringList({"000001", "000002"}) : QStringList({"000002"}));
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From LAN_BX")),
             settledMeanwhile ? QStringLiteral("1") : QStringLiteral("0"));
}

void TestPostingEntry::authorisedDeletionTakesTheSettlements()
{
    TestDatabase::Exec(QStringLiteral("Delete From LAN_BX"));
    Stored(QStringLiteral("000001"));
    Stored(QStringLiteral("000002"));
    // Two settlements belong to the posting being deleted. The third belongs to 000002 and must
    // survive, which shows the deletion goes by posting.
    TestDatabase::Exec(QStringLiteral("Insert Into LAN_BX (ID_LAN_BX, ID_LAN) Values ('000001', '000001'), "
                                      "('000002', '000001'), ('000003', '000002')"));
    // Each log row precedes what it records, in the deletion's unit of work.
    QStringList seen;
    // Gives settlements/postings left for 000001. It is called from the hooks, so it shows how far
    // the deletion has got.
    const auto count = [] {
        return TestDatabase::Scalar(QStringLiteral("Select Concat((Select Count(*) From LAN_BX Where ID_LAN = "
                                                   "'000001'), '/', (Select Count(*) From LAN Where ID_LAN = "
                                                   "'000001'))"));
    };
    DeletePostingWithSettlements(
        QStringLiteral("000001"), [&] { seen << count(); }, [&] { seen << count(); });
    // 2/1: the first hook runs before anything is deleted. 0/1: the second runs once the
    // settlements are gone and the posting is still there.
    QCOMPARE(seen, (QStringList{"2/1", "0/1"}));
    QCOMPARE(count(), QStringLiteral("0/0"));
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_LAN_BX From LAN_BX")), QStringList{"000003"});
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_LAN From LAN")), QStringList{"000002"});
}

void TestPostingEntry::writesOnAPostingGone_data()
{
    QTest::addColumn<QString>("write");
    // Each text serves both as the name of the data row and as the value that picks the write, so
    // a new one needs its own branch in the test.
    for (const char *write : {"alteration", "deletion", "authorised deletion"})
        QTest::newRow(write) << QString::fromLatin1(write);
}

// Another station deleted the posting the screen holds: the write finds no
// row, tells so (RowGone) and writes nothing, its log row neither.
void TestPostingEntry::writesOnAPostingGone()
{
    QFETCH(QString, write);
    TestDatabase::Exec(QStringLiteral("Delete From LAN_BX"));
    const PostingRecord loaded = Stored(QStringLiteral("000001"));
    Stored(QStringLiteral("000002"));
    RunElsewhere(QStringLiteral("Delete From LAN Where ID_LAN = '000001'"));
    int logged = 0;
    bool gone = false;
    try {
        // A missing row is told apart from a changed one: UpdatePosting returns an empty result
        // when the figures differ, but throws RowGone when there is no row.
        if (write == QLatin1String("alteration")) {
            PostingRecord screen = loaded;
            screen.history = QStringLiteral("ALTERADO");
            UpdatePosting(screen, loaded, [&](const PostingRecord &) { ++logged; });
        } else if (write == QLatin1String("deletion")) {
            DeletePosting(QStringLiteral("000001"), [&] { ++logged; });
        } else {
            DeletePostingWithSettlements(
                QStringLiteral("000001"), [&] { ++logged; }, [&] { ++logged; });
        }
    } catch (const RowGone &) {
        gone = true;
    }
    QVERIFY(gone);
    QCOMPARE(logged, 0);
    // The exception must have closed the unit of work on its way out; otherwise later writes on
    // this connection would join it.
    QVERIFY(!InUnitOfWork());
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select Concat(ID_LAN, '|', HIS) From LAN")),
             QStringList{QStringLiteral("000002|") + loaded.history});
}

// Runs with a core application and no GUI. The moc file is included below because the class with
// Q_OBJECT is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestPostingEntry)
#include "tst_posting_writes.moc"
