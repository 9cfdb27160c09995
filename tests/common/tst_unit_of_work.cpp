// A unit of work whose commit answer was lost, looked up again later by its
// witness: landed, not landed, or still unknown while the server is away; a
// unit whose last trip carries its commit.
#include "common/sql.h"
#include "common/unit_of_work.h"
#include "support/commit_relay.h"
#include "support/test_database.h"

#include <QtTest>

// Both types travel through QTest data columns as QVariants, so they must be known metatypes
// before addColumn and QFETCH use them.
Q_DECLARE_METATYPE(CommitRelay::Mode)
Q_DECLARE_METATYPE(SaveLookUp)

class TestUnitOfWork : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void lookAgainAfterUnknownOutcome_data();
    void lookAgainAfterUnknownOutcome();
    void commitWithTheLastTrip_data();
    void commitWithTheLastTrip();
    void nestedUnitLeavesTheCommitToTheOuter();
};

void TestUnitOfWork::initTestCase()
{
    // A skip in initTestCase skips the whole class, so a machine without the server reports skips
    // and not failures.
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    // The engine has to be transactional: the rows below that expect 0 stored rows depend on a
    // rollback taking back inserts the server had already accepted.
    TestDatabase::Exec(QStringLiteral("CREATE TABLE UOW (TXT VARCHAR(50) NOT NULL) ENGINE=InnoDB"));
}

void TestUnitOfWork::lookAgainAfterUnknownOutcome_data()
{
    QTest::addColumn<CommitRelay::Mode>("mode");
    // Whether the unit registers a select that can later prove its row was stored.
    QTest::addColumn<bool>("witness");
    // Another station's hand removes the row before the look: the look finds
    // no witness, as after a commit that never arrived.
    QTest::addColumn<bool>("goneBeforeLook");
    // The answer expected from the first look, before relay.serverBack(); onceBack is the one
    // expected after it.
    QTest::addColumn<SaveLookUp>("whileAway");
    QTest::addColumn<SaveLookUp>("onceBack");
    using M = CommitRelay::Mode;
    // The only row whose first look must already succeed: the relay mode here does not keep the
    // server away, so both looks find the row.
    QTest::newRow("server back for the second look") << M::LoseCommitAnswerRefuseOnce << true << false
                                                     << SaveLookUp::Landed << SaveLookUp::Landed;
    QTest::newRow("server away, then back") << M::LoseCommitAnswerServerAway << true << false
                                            << SaveLookUp::Unknown << SaveLookUp::Landed;
    // The first look cannot reach the server and so must not conclude anything from a missing row;
    // only the second, which gets an answer, may say NotLanded.
    QTest::newRow("witness not found") << M::LoseCommitAnswerServerAway << true << true << SaveLookUp::Unknown
                                       << SaveLookUp::NotLanded;
    // With no witness there is nothing to ask, so the outcome stays Unknown even when the server
    // answers again.
    QTest::newRow("unit without witness") << M::LoseCommitAnswerServerAway << false << false
                                          << SaveLookUp::Unknown << SaveLookUp::Unknown;
}

// Runs one insert through the relay, keeps the SaveUnconfirmed it ends with, and looks that same
// object up twice: before and after the relay lets the server be reached again. The table itself
// is checked through TestDatabase, without the relayed connection.
void TestUnitOfWork::lookAgainAfterUnknownOutcome()
{
    QFETCH(CommitRelay::Mode, mode);
    QFETCH(bool, witness);
    QFETCH(bool, goneBeforeLook);
    QFETCH(SaveLookUp, whileAway);
    QFETCH(SaveLookUp, onceBack);
    TestDatabase::Exec(QStringLiteral("Delete From UOW"));
    // The data row's name is the stored text, so the witness select matches just the row written
    // by this run.
    const QString text = QString::fromLatin1(QTest::currentDataTag());
    const QString select = QStringLiteral("Select 1 From UOW Where TXT = ") + SqlQuote(text);
    CommitRelay relay(qEnvironmentVariableIntValue("ORBEX_TEST_PORT"));
    const QString name = QStringLiteral("through_relay");
    {
        ConnectionSettings settings = TestDatabase::Settings(TestDatabase::SuiteName());
        settings.port = relay.port();
        QSqlDatabase db = OpenConnection(name, settings);
        // Set after the connection is open, so that opening it is not disturbed by the mode under
        // test.
        relay.setMode(mode);
        // Kept outside the try because both looks happen after the unit and its handler have
        // ended.
        std::optional<SaveUnconfirmed> unconfirmed;
        try {
            RunUnitOfWork(
                [&] {
                    if (witness)
                        NoteUnitOfWorkWitness(select);
                    RunSql(QStringLiteral("Insert Into UOW Values (") + SqlQuote(text) + QLatin1Char(')'), db);
                },
                db);
        } catch (const SaveUnconfirmed &e) {
            unconfirmed = e;
        }
        // Empty if the unit returned normally, which would mean the lost answer went unnoticed.
        QVERIFY(unconfirmed);
        QCOMPARE(unconfirmed->connection, name);
        // The row is there although the unit could not confirm it: in these modes the commit
        // arrives and only its answer is lost.
        QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From UOW")), QStringLiteral("1"));
        if (goneBeforeLook)
            TestDatabase::Exec(QStringLiteral("Delete From UOW"));
        QCOMPARE(LookUpUnconfirmedSave(*unconfirmed), whileAway);
        relay.serverBack();
        QCOMPARE(LookUpUnconfirmedSave(*unconfirmed), onceBack);
        // The looks wrote nothing.
        QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From UOW")),
                 QString::number(goneBeforeLook ? 0 : 1));
        db.close();
    }
    // Qt wants no QSqlDatabase object of this name alive at this point; the inner block ends the
    // life of db first.
    QSqlDatabase::removeDatabase(name);
}

// How a unit ended as its caller sees it: returned normally, threw a DbError whose failure is
// NotSaved, or threw a DbError with another failure.
enum class TripEnd { Landed, NotSaved, Refused };
Q_DECLARE_METATYPE(TripEnd)

void TestUnitOfWork::commitWithTheLastTrip_data()
{
    QTest::addColumn<CommitRelay::Mode>("mode");
    QTest::addColumn<bool>("implicit"); // a batch's connection, of implicit transactions
    QTest::addColumn<bool>("refused");  // the trip's second statement is refused
    QTest::addColumn<TripEnd>("end");
    QTest::addColumn<int>("runs"); // how often the unit's work ran
    QTest::addColumn<int>("stored");
    using M = CommitRelay::Mode;
    // Two stored rows: the unit's own text, sent ahead, and 'second', sent with the commit.
    QTest::newRow("lands") << M::Pass << false << false << TripEnd::Landed << 1 << 2;
    QTest::newRow("lands, batch connection") << M::Pass << true << false << TripEnd::Landed << 1 << 2;
    // The witness finds the row, so the unit counts as landed without a second run; running it
    // again would store four rows.
    QTest::newRow("answer lost, found landed") << M::LoseCommitAnswer << false << false << TripEnd::Landed << 1 << 2;
    QTest::newRow("answer lost, batch connection")
        << M::LoseCommitAnswer << true << false << TripEnd::Landed << 1 << 2;
    // Nothing is stored, not even the insert sent in an earlier trip, since it belonged to the
    // same uncommitted transaction.
    QTest::newRow("trip lost on its way") << M::LoseCommit << false << false << TripEnd::NotSaved << 1 << 0;
    // Undone with its session: the unit runs again on a new one.
    QTest::newRow("trip lost on its way, batch connection")
        << M::LoseCommit << true << false << TripEnd::Landed << 2 << 2;
    // The refused second statement takes back 'second' and the earlier insert as well, hence 0 and
    // not 1 or 2.
    QTest::newRow("a statement refused") << M::Pass << false << true << TripEnd::Refused << 1 << 0;
    QTest::newRow("a statement refused, batch connection") << M::Pass << true << true << TripEnd::Refused << 1 << 0;
}

void TestUnitOfWork::commitWithTheLastTrip()
{
    QFETCH(CommitRelay::Mode, mode);
    QFETCH(bool, implicit);
    QFETCH(bool, refused);
    QFETCH(TripEnd, end);
    QFETCH(int, runs);
    QFETCH(int, stored);
    TestDatabase::Exec(QStringLiteral("Delete From UOW"));
    // The cut keeps the text within the VARCHAR(50) column; it also differs from 'second', so the
    // witness cannot match the other row.
    const QString text = QString::fromLatin1(QTest::currentDataTag()).left(40);
    CommitRelay relay(qEnvironmentVariableIntValue("ORBEX_TEST_PORT"));
    const QString name = QStringLiteral("through_relay");
    {
        ConnectionSettings settings = TestDatabase::Settings(TestDatabase::SuiteName());
        settings.port = relay.port();
        QSqlDatabase opened = OpenConnection(name, settings);
        // Filled only for the implicit rows; the unit then works on the connection it hands out
        // instead of on opened.
        std::optional<BatchConnection> batch;
        if (implicit)
            batch.emplace(opened);
        const QSqlDatabase db = implicit ? batch->db() : opened;
        // Set last, so neither opening the connection nor setting up the batch meets the relay's
        // fault.
        relay.setMode(mode);
        int ran = 0;
        bool seenCommitted = false;
        QList<int> changed;
        std::optional<TripEnd> ended;
        try {
            RunUnitOfWork(
                [&] {
                    // Counted before any statement, so a run that fails later still shows up in
                    // ran.
                    ++ran;
                    NoteUnitOfWorkWitness(QStringLiteral("Select 1 From UOW Where TXT = ") + SqlQuote(text));
                    RunSql(QStringLiteral("Insert Into UOW Values (") + SqlQuote(text) + QLatin1Char(')'), db);
                    // One number per statement comes back: the insert changes 1 row, the update
                    // matches no 'none' and changes 0, giving {1, 0} below.
                    changed = RunSqlThenCommit(
                        {QStringLiteral("Insert Into UOW Values ('second')"),
                         refused ? QStringLiteral("Insert Into NO_SUCH_TABLE Values (1)")
                                 : QStringLiteral("Update UOW Set TXT = TXT Where TXT = 'none'")},
                        db);
                    // Committed with the trip: another station sees the rows.
                    seenCommitted
                        = TestDatabase::Scalar(QStringLiteral("Select Count(*) From UOW")) == QStringLiteral("2");
                },
                db);
            // Reached only when RunUnitOfWork returns, whether at once, after a look-up or after a
            // second run.
            ended = TripEnd::Landed;
        } catch (const DbError &e) {
            ended = e.failure() == DbFailure::NotSaved ? TripEnd::NotSaved : TripEnd::Refused;
            // The message must name the missing table, so that another database error cannot pass
            // for the expected refusal.
            if (end == TripEnd::Refused)
                QVERIFY2(e.message().contains(QStringLiteral("NO_SUCH_TABLE"), Qt::CaseInsensitive),
                         qPrintable(e.message()));
        }
        QCOMPARE(ended, end);
        QCOMPARE(ran, runs);
        QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From UOW")), QString::number(stored));
        // Only a trip that was neither disturbed nor refused has to deliver both values to the
        // work function.
        if (mode == CommitRelay::Mode::Pass && !refused) {
            QVERIFY(seenCommitted);
            QCOMPARE(changed, (QList<int>{1, 0}));
        }
        // The batch goes before the connection it was built on is closed, and both before the name
        // is removed.
        batch.reset();
        opened.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// Inside a unit run within another, the trip goes without the commit: what
// the outer unit does afterwards lands or fails with it.
void TestUnitOfWork::nestedUnitLeavesTheCommitToTheOuter()
{
    TestDatabase::Exec(QStringLiteral("Delete From UOW"));
    bool refused = false;
    try {
        RunUnitOfWork([] {
            // No connection is named, so both units share the default one. Had the inner trip
            // committed, 'inner' would survive the failure that follows and the final count would
            // be 1.
            RunUnitOfWork([] { RunSqlThenCommit({QStringLiteral("Insert Into UOW Values ('inner')")}); });
            RunSql(QStringLiteral("Insert Into NO_SUCH_TABLE Values (1)"));
        });
    } catch (const DbError &) {
        refused = true;
    }
    QVERIFY(refused);
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From UOW")), QStringLiteral("0"));
}

QTEST_GUILESS_MAIN(TestUnitOfWork)
#include "tst_unit_of_work.moc"
