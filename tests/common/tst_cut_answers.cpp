// Answers the server cuts off while their rows travel (a session ended by an
// administrator, a restart, a network drop): what the driver makes of them,
// and that no reading takes one for fewer rows. The relay of the test
// support cuts an answer after a chosen number of bytes of its rows.
#include "common/client_handle.h"
#include "common/sql.h"
#include "common/unit_of_work.h"
#include "support/commit_relay.h"
#include "support/test_database.h"
#include "support/test_database_tls.h"

#include <QSqlDriver>
#include <QSqlResult>
#include <QSqlRecord>
#include <QtTest>

#include <optional>

namespace {

constexpr int kRows = 2000;
const QString kName = QStringLiteral("through_relay");

// A connection of the suite's database through `relay`.
QSqlDatabase OpenThrough(const CommitRelay &relay, const QString &name = kName)
{
    ConnectionSettings settings = TestDatabase::Settings(TestDatabase::SuiteName());
    settings.port = relay.port();
    return OpenConnection(name, settings);
}

int StoredCount(const QString &table)
{
    return TestDatabase::Scalar(QStringLiteral("Select Count(*) From ") + table).toInt();
}

} // namespace

class TestCutAnswers : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void driverTakesACutAnswerForAStatementWithoutRows();
    void driverFailsACutPreparedReading();
    void cutReadingIsReadAgainWhole_data();
    void cutReadingIsReadAgainWhole();
    void readingCutTwiceIsALostConnection();
    void emptyAnswerStaysEmpty();
    void cutReadingInAUnitUndoesTheUnit();
    void tripCutAfterItsFirstAnswerUndoesTheUnit();
    void presenceReadNeverCallsACutRowGone_data();
    void presenceReadNeverCallsACutRowGone();
    void lookAfterALostCommitNeverTakesACutWitnessForNotLanded_data();
    void lookAfterALostCommitNeverTakesACutWitnessForNotLanded();
    void heldSessionIsNeverResumedOnANewOne_data();
    void heldSessionIsNeverResumedOnANewOne();
};

void TestCutAnswers::initTestCase()
{
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    TestDatabase::Exec(QStringLiteral("Create Table CUT (ID CHAR(6) NOT NULL, NOM VARCHAR(40) NOT NULL, "
                                      "VLR DECIMAL(14,2) NOT NULL, PRIMARY KEY (ID)) ENGINE=InnoDB"));
    TestDatabase::Exec(QStringLiteral("Create Table CUT_W (TXT VARCHAR(60) NOT NULL) ENGINE=InnoDB"));
    QStringList rows;
    for (int i = 1; i <= kRows; ++i)
        rows << QStringLiteral("('%1', 'NOME DO REGISTRO %1', %2.%3)")
                    .arg(i, 6, 10, QLatin1Char('0'))
                    .arg(i % 977)
                    .arg(i % 100, 2, 10, QLatin1Char('0'));
    TestDatabase::Exec(QStringLiteral("Insert Into CUT Values ") + rows.join(QStringLiteral(", ")));
}

void TestCutAnswers::cleanup()
{
    CloseConnection(kName);
    QSqlDatabase::removeDatabase(kName);
}

// What the fix stands on: with Qt's MySQL driver and the Debian client
// library, a result set cut while its rows travel is no failed statement
// but one done without a result set, and only the client handle keeps the
// error. Plain driver calls, nothing of the program's reading layer.
void TestCutAnswers::driverTakesACutAnswerForAStatementWithoutRows()
{
    CommitRelay relay(qEnvironmentVariableIntValue("ORBEX_TEST_PORT"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), QStringLiteral("plain"));
        const ConnectionSettings s = TestDatabase::Settings(TestDatabase::SuiteName());
        db.setHostName(s.host);
        db.setUserName(s.user);
        db.setPassword(s.password);
        db.setDatabaseName(s.database);
        db.setPort(relay.port());
        if (!s.sslCa.isEmpty())
            db.setConnectOptions(QStringLiteral("SSL_CA=") + s.sslCa);
        QVERIFY2(db.open(), qPrintable(db.lastError().text()));
        relay.cutNextSelect(3000);
        {
            QSqlQuery q(db);
            const bool done = q.exec(QStringLiteral("Select * From CUT Order By ID"));
            QCOMPARE(relay.cuts(), 1);
            QVERIFY(done);
            QVERIFY(!q.isSelect());
            QCOMPARE(q.record().count(), 0);
            QVERIFY(!q.next());
            QCOMPARE(q.lastError().type(), QSqlError::NoError);
            // Over TLS the client library names the drop a TLS error.
            QCOMPARE(ClientErrorNumber(db), TestDatabase::OverTls() ? 2026u : 2013u);
            QVERIFY(!ClientErrorText(db).isEmpty());
        }
        // A true empty answer: a result set with its columns and no rows,
        // and the handle's error cleared by the statement's own command.
        db.close();
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("Select * From CUT Where ID = 'nenhum'")));
        QVERIFY(q.isSelect());
        QCOMPARE(q.record().count(), 3);
        QVERIFY(!q.next());
        QCOMPARE(ClientErrorNumber(db), 0u);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("plain"));
}

// A prepared reading cut while its rows travel fails as a statement of its
// own, with the lost connection's number.
void TestCutAnswers::driverFailsACutPreparedReading()
{
    CommitRelay relay(qEnvironmentVariableIntValue("ORBEX_TEST_PORT"));
    const QSqlDatabase db = OpenThrough(relay);
    relay.cutNextSelect(3000, "FROM CUT WHERE VLR");
    {
        QSqlQuery q(db);
        QVERIFY(q.prepare(QStringLiteral("Select * From CUT Where VLR >= ?")));
        q.addBindValue(0);
        const bool done = q.exec();
        QCOMPARE(relay.cuts(), 1);
        if (done) {
            // Not what this driver does today; then it must show as cut.
            QVERIFY(!q.isSelect() || q.size() == kRows);
        } else {
            QCOMPARE(DbError::From(q.lastError()).failure(), DbFailure::ConnectionLost);
        }
    }
    // Through the reading layer, on a session of its own, it is read again whole.
    OpenThrough(relay);
    relay.cutNextSelect(3000, "FROM CUT WHERE VLR");
    QSqlQuery q = ExecOnConnection(
        kName,
        [](QSqlQuery &q) {
            if (!q.prepare(QStringLiteral("Select * From CUT Where VLR >= ?")))
                return false;
            q.addBindValue(0);
            return q.exec();
        },
        QStringLiteral("prepared"));
    QCOMPARE(relay.cuts(), 2);
    int rows = 0;
    while (q.next())
        ++rows;
    QCOMPARE(rows, kRows);
}

void TestCutAnswers::cutReadingIsReadAgainWhole_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<qsizetype>("rowBytes");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("last");
    const QString all = QStringLiteral("Select ID, NOM, VLR From CUT Order By ID");
    QTest::newRow("many rows, cut early") << all << qsizetype(100) << kRows << QStringLiteral("002000");
    QTest::newRow("many rows, cut late") << all << qsizetype(60000) << kRows << QStringLiteral("002000");
    QTest::newRow("every row came, not their end") << all << qsizetype(1 << 30) << kRows << QStringLiteral("002000");
    QTest::newRow("one row, cut inside it")
        << QStringLiteral("Select ID, NOM From CUT Where ID = '000007'") << qsizetype(5) << 1
        << QStringLiteral("000007");
    QTest::newRow("a count, its row came, not its end")
        << QStringLiteral("Select Count(*) as N, Max(ID) From CUT") << qsizetype(1 << 30) << 1
        << QStringLiteral("002000");
    QTest::newRow("a common table expression")
        << QStringLiteral("With C as (Select ID From CUT Where ID <= '000300') Select ID From C Order By ID")
        << qsizetype(700) << 300 << QStringLiteral("000300");
    QTest::newRow("no row, cut before the end")
        << QStringLiteral("Select ID From CUT Where ID = 'nenhum'") << qsizetype(0) << 0 << QString();
}

// Outside a unit of work a cut reading takes the path of a lost connection:
// the connection is opened again and the statement runs again once.
void TestCutAnswers::cutReadingIsReadAgainWhole()
{
    QFETCH(QString, statement);
    QFETCH(qsizetype, rowBytes);
    QFETCH(int, rows);
    QFETCH(QString, last);
    CommitRelay relay(qEnvironmentVariableIntValue("ORBEX_TEST_PORT"));
    const QSqlDatabase db = OpenThrough(relay);
    const qint64 session = ServerSessionId(kName);
    relay.cutNextSelect(rowBytes, "FROM");
    QSqlQuery q = RunSql(statement, db);
    QCOMPARE(relay.cuts(), 1);
    QVERIFY(q.isSelect());
    QVERIFY(ServerSessionId(kName) != session);
    int read = 0;
    QString lastRead;
    const bool count = statement.contains(QLatin1String("Count(*)"));
    while (q.next()) {
        ++read;
        lastRead = q.value(count ? 1 : 0).toString();
        if (count)
            QCOMPARE(q.value(0).toInt(), kRows);
    }
    QCOMPARE(read, rows);
    QCOMPARE(lastRead, last);
}

// Cut again when it runs again: a lost connection, never an answer.
void TestCutAnswers::readingCutTwiceIsALostConnection()
{
    CommitRelay relay(qEnvironmentVariableIntValue("ORBEX_TEST_PORT"));
    const QSqlDatabase db = OpenThrough(relay);
    relay.cutNextSelect(2000, "FROM CUT", 2);
    try {
        RunSql(QStringLiteral("Select * From CUT"), db);
        QFAIL("a reading cut twice was taken for an answer");
    } catch (const DbError &e) {
        QVERIFY(e.isConnectionLost());
        QVERIFY(e.message().startsWith(QStringLiteral("A conexão com o servidor de banco de dados foi perdida")));
    }
    QCOMPARE(relay.cuts(), 2);
    // The next reading finds the server there.
    QCOMPARE(RunSql(QStringLiteral("Select Count(*) From CUT"), db).next(), true);
}

// A reading that truly finds nothing stays nothing: no reopening, no error.
void TestCutAnswers::emptyAnswerStaysEmpty()
{
    CommitRelay relay(qEnvironmentVariableIntValue("ORBEX_TEST_PORT"));
    const QSqlDatabase db = OpenThrough(relay);
    const qint64 session = ServerSessionId(kName);
    for (const QString &statement : {QStringLiteral("Select * From CUT Where ID = 'nenhum'"),
                                     QStringLiteral("Select ID From CUT Where 1 = 0 Order By ID"),
                                     QStringLiteral("Show Tables Like 'NENHUMA%'")}) {
        QSqlQuery q = RunSql(statement, db);
        QVERIFY2(q.isSelect(), qPrintable(statement));
        QVERIFY(!q.next());
    }
    QVERIFY(!RowStored(QStringLiteral("CUT"), QStringLiteral("ID = 'nenhum'"), db));
    // Writes answer without a result set, and are no cut answer either.
    QCOMPARE(RunSql(QStringLiteral("Update CUT Set VLR = VLR Where ID = 'nenhum'"), db).numRowsAffected(), 0);
    QCOMPARE(ServerSessionId(kName), session);
    QCOMPARE(relay.cuts(), 0);
}

// Inside a unit of work nothing runs again half-way: the unit is undone and
// the clerk reads the connection message.
void TestCutAnswers::cutReadingInAUnitUndoesTheUnit()
{
    CommitRelay relay(qEnvironmentVariableIntValue("ORBEX_TEST_PORT"));
    const QSqlDatabase db = OpenThrough(relay);
    TestDatabase::Exec(QStringLiteral("Delete From CUT_W"));
    relay.cutNextSelect(50, "FROM CUT ");
    int ran = 0;
    try {
        RunUnitOfWork(
            [&] {
                ++ran;
                RunSql(QStringLiteral("Insert Into CUT_W Values ('unidade')"), db);
                QSqlQuery q = RunSql(QStringLiteral("Select ID From CUT Order By ID"), db);
                int rows = 0;
                while (q.next())
                    ++rows;
                RunSql(QStringLiteral("Insert Into CUT_W Values ('%1 linhas')").arg(rows), db);
            },
            db);
        QFAIL("a unit whose reading was cut was saved");
    } catch (const DbError &e) {
        QVERIFY2(e.failure() == DbFailure::NotSaved || e.failure() == DbFailure::SaveUnconfirmed,
                 qPrintable(e.message()));
    }
    QCOMPARE(ran, 1);
    QCOMPARE(relay.cuts(), 1);
    QCOMPARE(StoredCount(QStringLiteral("CUT_W")), 0);
}

// A trip of writes whose answers stop after the first: the unit is undone,
// never taken for done with fewer statements.
void TestCutAnswers::tripCutAfterItsFirstAnswerUndoesTheUnit()
{
    CommitRelay relay(qEnvironmentVariableIntValue("ORBEX_TEST_PORT"));
    const QSqlDatabase db = OpenThrough(relay);
    TestDatabase::Exec(QStringLiteral("Delete From CUT_W"));
    relay.cutNextAnswerAfterPackets(1, "'VIAGEM 1'");
    try {
        RunUnitOfWork(
            [&] {
                RunSqlInOneTrip({QStringLiteral("Insert Into CUT_W Values ('viagem 1')"),
                                 QStringLiteral("Insert Into CUT_W Values ('viagem 2')"),
                                 QStringLiteral("Insert Into CUT_W Values ('viagem 3')")},
                                db);
            },
            db);
        QFAIL("a trip whose answers were cut was saved");
    } catch (const DbError &e) {
        QVERIFY2(e.failure() == DbFailure::NotSaved || e.failure() == DbFailure::SaveUnconfirmed,
                 qPrintable(e.message()));
    }
    QCOMPARE(relay.cuts(), 1);
    QCOMPARE(StoredCount(QStringLiteral("CUT_W")), 0);
}

void TestCutAnswers::presenceReadNeverCallsACutRowGone_data()
{
    QTest::addColumn<bool>("atTheWrite");
    QTest::addColumn<int>("cuts");
    QTest::newRow("before a command") << false << 1;
    QTest::newRow("before a command, cut again") << false << 2;
    QTest::newRow("at the write") << true << 1;
}

// The presence read: a stored record is never called deleted by another
// station on an answer the server did not finish.
void TestCutAnswers::presenceReadNeverCallsACutRowGone()
{
    QFETCH(bool, atTheWrite);
    QFETCH(int, cuts);
    CommitRelay relay(qEnvironmentVariableIntValue("ORBEX_TEST_PORT"));
    const QSqlDatabase db = OpenThrough(relay);
    const QString table = QStringLiteral("CUT");
    const QString condition = QStringLiteral("ID = '000042'");
    relay.cutNextSelect(1 << 30, "ID = '000042'", cuts);
    bool gone = false;
    std::optional<DbError> failure;
    try {
        if (atTheWrite)
            RunUnitOfWork(
                [&] {
                    LockStoredRow(table, condition, db);
                    RunSql(QStringLiteral("Update CUT Set NOM = 'ALTERADO' Where ") + condition, db);
                },
                db);
        else
            gone = !RowStored(table, condition, db);
    } catch (const RowGone &) {
        gone = true;
    } catch (const DbError &e) {
        failure = e;
    }
    QCOMPARE(relay.cuts(), cuts);
    QVERIFY2(!gone, "a stored record was called deleted on a cut answer");
    if (atTheWrite || cuts > 1) {
        // Undone, or not read: the connection message, never "deleted".
        QVERIFY(failure);
        QVERIFY(failure->isServerAway());
        QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select NOM From CUT Where ") + condition),
                 QStringLiteral("NOME DO REGISTRO 000042"));
    } else {
        QVERIFY2(!failure, qPrintable(failure ? failure->message() : QString()));
    }
}

void TestCutAnswers::lookAfterALostCommitNeverTakesACutWitnessForNotLanded_data()
{
    QTest::addColumn<int>("cuts");
    QTest::addColumn<bool>("serverAway");
    QTest::addColumn<SaveLookUp>("look");
    // The unit's own look cut: read again, it finds the unit landed.
    QTest::newRow("witness cut once") << 1 << false << SaveLookUp::Landed;
    // Cut again: unknown, never "nothing was saved".
    QTest::newRow("witness cut twice") << 2 << false << SaveLookUp::Unknown;
    QTest::newRow("witness cut, then the server away") << 1 << true << SaveLookUp::Unknown;
}

// The look after a lost commit answer: a cut look is an unknown outcome, as
// with the server away, never a unit that did not land.
void TestCutAnswers::lookAfterALostCommitNeverTakesACutWitnessForNotLanded()
{
    QFETCH(int, cuts);
    QFETCH(bool, serverAway);
    QFETCH(SaveLookUp, look);
    CommitRelay relay(qEnvironmentVariableIntValue("ORBEX_TEST_PORT"));
    const QSqlDatabase db = OpenThrough(relay);
    TestDatabase::Exec(QStringLiteral("Delete From CUT_W"));
    const QString text = QString::fromLatin1(QTest::currentDataTag());
    const QString witness = QStringLiteral("Select 1 From CUT_W Where TXT = ") + SqlQuote(text);
    relay.setMode(CommitRelay::Mode::LoseCommitAnswer);
    relay.setAtLoss([&] { relay.cutNextSelect(1 << 30, "FROM CUT_W WHERE", cuts, serverAway); });
    SaveLookUp found = SaveLookUp::Landed;
    try {
        RunUnitOfWork(
            [&] {
                NoteUnitOfWorkWitness(witness);
                RunSql(QStringLiteral("Insert Into CUT_W Values (") + SqlQuote(text) + QLatin1Char(')'), db);
            },
            db);
    } catch (const SaveUnconfirmed &e) {
        QVERIFY(look != SaveLookUp::Landed);
        found = SaveLookUp::Unknown;
        // Looked at again later, with the server back: landed.
        relay.serverBack();
        QCOMPARE(LookUpUnconfirmedSave(e), SaveLookUp::Landed);
    } catch (const DbError &e) {
        QFAIL(qPrintable(QStringLiteral("a landed save was told as ") + e.message()));
    }
    QCOMPARE(found, look);
    QCOMPARE(relay.cuts(), cuts);
    QCOMPARE(StoredCount(QStringLiteral("CUT_W")), 1);
}

void TestCutAnswers::heldSessionIsNeverResumedOnANewOne_data()
{
    QTest::addColumn<bool>("held");
    QTest::addColumn<QStringList>("stored");
    QTest::newRow("own transaction held to its session") << true << QStringList();
    // What a transaction of its owner's own met before it could be held.
    QTest::newRow("not held: the statement goes alone on a new session") << false << QStringList{"depois"};
}

// A transaction begun by a statement of its owner's (START TRANSACTION), its
// session lost under a statement: held to its session, the statement is
// raised as a lost connection and nothing of the transaction is stored;
// once the hold goes, the next statement reopens the connection.
void TestCutAnswers::heldSessionIsNeverResumedOnANewOne()
{
    QFETCH(bool, held);
    QFETCH(QStringList, stored);
    CommitRelay relay(qEnvironmentVariableIntValue("ORBEX_TEST_PORT"));
    const QSqlDatabase db = OpenThrough(relay);
    TestDatabase::Exec(QStringLiteral("Delete From CUT_W"));
    {
        std::optional<HeldToSession> hold;
        if (held)
            hold.emplace(kName);
        QCOMPARE(IsHeldToSession(kName), held);
        RunSql(QStringLiteral("START TRANSACTION"), db);
        RunSql(QStringLiteral("Insert Into CUT_W Values ('antes')"), db);
        relay.cutNextAnswerAfterPackets(0, "'depois'");
        try {
            RunSql(QStringLiteral("Insert Into CUT_W Values ('depois')"), db);
            QVERIFY2(!held, "a statement of a held transaction ran again on a new session");
        } catch (const DbError &e) {
            QVERIFY2(held, qPrintable(e.message()));
            QVERIFY(e.isConnectionLost());
        }
        QCOMPARE(relay.cuts(), 1);
    }
    QVERIFY(!IsHeldToSession(kName));
    QStringList rows;
    QSqlQuery q = RunSql(QStringLiteral("Select TXT From CUT_W Order By TXT"), db);
    while (q.next())
        rows << q.value(0).toString();
    QCOMPARE(rows, stored);
}

QTEST_GUILESS_MAIN(TestCutAnswers)
#include "tst_cut_answers.moc"
