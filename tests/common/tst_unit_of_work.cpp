// A unit of work whose commit answer was lost, looked up again later by its
// witness: landed, not landed, or still unknown while the server is away.
#include "common/sql.h"
#include "common/unit_of_work.h"
#include "support/commit_relay.h"
#include "support/test_database.h"

#include <QtTest>

Q_DECLARE_METATYPE(CommitRelay::Mode)
Q_DECLARE_METATYPE(SaveLookUp)

class TestUnitOfWork : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void lookAgainAfterUnknownOutcome_data();
    void lookAgainAfterUnknownOutcome();
};

void TestUnitOfWork::initTestCase()
{
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    TestDatabase::Exec(QStringLiteral("CREATE TABLE UOW (TXT VARCHAR(50) NOT NULL) ENGINE=InnoDB"));
}

void TestUnitOfWork::lookAgainAfterUnknownOutcome_data()
{
    QTest::addColumn<CommitRelay::Mode>("mode");
    QTest::addColumn<bool>("witness");
    // Another station's hand removes the row before the look: the look finds
    // no witness, as after a commit that never arrived.
    QTest::addColumn<bool>("goneBeforeLook");
    QTest::addColumn<SaveLookUp>("whileAway");
    QTest::addColumn<SaveLookUp>("onceBack");
    using M = CommitRelay::Mode;
    QTest::newRow("server back for the second look") << M::LoseCommitAnswerRefuseOnce << true << false
                                                     << SaveLookUp::Landed << SaveLookUp::Landed;
    QTest::newRow("server away, then back") << M::LoseCommitAnswerServerAway << true << false
                                            << SaveLookUp::Unknown << SaveLookUp::Landed;
    QTest::newRow("witness not found") << M::LoseCommitAnswerServerAway << true << true << SaveLookUp::Unknown
                                       << SaveLookUp::NotLanded;
    QTest::newRow("unit without witness") << M::LoseCommitAnswerServerAway << false << false
                                          << SaveLookUp::Unknown << SaveLookUp::Unknown;
}

void TestUnitOfWork::lookAgainAfterUnknownOutcome()
{
    QFETCH(CommitRelay::Mode, mode);
    QFETCH(bool, witness);
    QFETCH(bool, goneBeforeLook);
    QFETCH(SaveLookUp, whileAway);
    QFETCH(SaveLookUp, onceBack);
    TestDatabase::Exec(QStringLiteral("Delete From UOW"));
    const QString text = QString::fromLatin1(QTest::currentDataTag());
    const QString select = QStringLiteral("Select 1 From UOW Where TXT = ") + SqlQuote(text);
    CommitRelay relay(qEnvironmentVariableIntValue("ORBEX_TEST_PORT"));
    const QString name = QStringLiteral("through_relay");
    {
        ConnectionSettings settings = TestDatabase::Settings(TestDatabase::SuiteName());
        settings.port = relay.port();
        QSqlDatabase db = OpenConnection(name, settings);
        relay.setMode(mode);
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
        QVERIFY(unconfirmed);
        QCOMPARE(unconfirmed->connection, name);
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
    QSqlDatabase::removeDatabase(name);
}

QTEST_GUILESS_MAIN(TestUnitOfWork)
#include "tst_unit_of_work.moc"
