// The data module across a lost connection: a statement outside a unit of
// work runs again on a reopened session with the session settings applied
// anew; a unit of work that lost its connection is undone as a whole; a
// commit whose answer was lost is looked up instead of reported as failed;
// a restart of the server between two saves of an open form; the Portuguese
// texts of database errors; a batch's own connection, whose units begin their
// transactions implicitly; and several statements sent in one trip.
#include "app/access_control.h"
#include "app/data_module.h"
#include "app/maintenance_form.h"
#include "common/app_state.h"
#include "common/db.h"
#include "common/sql.h"
#include "common/unit_of_work.h"
#include "support/commit_relay.h"
#include "support/gui_helpers.h"
#include "support/scripted_messages.h"
#include "support/test_database.h"
#include "support/test_database_tls.h"

#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A second session, open beside the main one for the whole suite, from which the others are
// killed.
const QString kKiller = QStringLiteral("KILLER");

// A register of one name column on table REC, logged under "FREC".
class TFREC_P : public MaintenanceForm {
public:
    TFREC_P() : MaintenanceForm(Describe()) {}

    // Static, because the constructor calls it for the base class's argument, when no object
    // exists yet.
    static RegisterDescription Describe()
    {
        RegisterDescription d;
        d.formName = QStringLiteral("FREC_P");
        // Must be the key of the SEG_FRM row that initTestCase() inserts.
        d.formKey = QStringLiteral("FREC");
        d.caption = QStringLiteral("Manutenção de Registros");
        d.table = QStringLiteral("REC");
        d.keyColumn = QStringLiteral("ID_REC");
        // The same width as the CHAR(5) key column; new keys come out padded to it, as in 00002.
        d.keyWidth = 5;
        d.gridColumns = {{QStringLiteral("Código"), 60, QStringLiteral("ID_REC")},
                         {QStringLiteral("Nome"), 200, QStringLiteral("NOM")}};
        d.searchItems = {{QStringLiteral("Código"), QStringLiteral("ID_REC"), QStringLiteral("99999;0;_")},
                         {QStringLiteral("Nome"), QStringLiteral("NOM"), QString(), 50}};
        d.plainSelect = QStringLiteral("Select * From REC");
        // Ends in an open parenthesis, so the condition added to it has to close it.
        d.filteredOpening = QStringLiteral("Select * From REC Where (");
        FieldSpec nom;
        nom.name = QStringLiteral("EditNOM");
        nom.column = QStringLiteral("NOM");
        nom.label = QStringLiteral("Nome");
        nom.maxLength = 40;
        d.fields = {nom};
        d.deleteQuestion = QStringLiteral("Deseja realmente excluir o registro ");
        return d;
    }
};

// InnoDB is needed, as the tests count rows after a rollback and an engine without transactions
// would keep them. The primary key is what the duplicate-key tests run into. The restart test
// creates the same table on its own server.
const char *kRecTable = "Create Table REC (ID_REC CHAR(5) NOT NULL PRIMARY KEY, NOM VARCHAR(40) NOT NULL DEFAULT '') "
                        "ENGINE=InnoDB";

// Opens the register as the built-in user and waits until its window is active. The caller owns
// the form and must let it go before a relay or server it depends on disappears.
std::unique_ptr<TFREC_P> openForm()
{
    AppState().CurrentUserId = kBuiltInUser;
    AppState().CurrentUserIdCopy = kBuiltInUser;
    auto form = std::make_unique<TFREC_P>();
    form->setWindowModality(Qt::NonModal);
    form->show();
    form->activateWindow();
    // QVERIFY leaves its function with a plain return, which does not compile in one that returns
    // a value, hence the lambda. When the wait fails, the failure is recorded but the form is
    // still handed back.
    [&] { QVERIFY(QTest::qWaitForWindowActive(form.get())); }();
    return form;
}

// Starts a new row only when the form is not already editing: after a new row is saved the form
// stays in edit mode for the next, so a second call goes straight to the field.
void saveNew(MaintenanceForm &form, const QString &name)
{
    if (!form.InEditMode())
        form.B_NOVOClick();
    form.LineField(QStringLiteral("EditNOM"))->setText(name);
    form.B_GRAVARClick();
}

// Looks in the search path first and then in /usr/sbin, which is often not in an ordinary user's
// path. An empty result makes the restart test skip.
QString serverBinary()
{
    for (const QString &name : {QStringLiteral("mariadbd"), QStringLiteral("mysqld")}) {
        QString path = QStandardPaths::findExecutable(name);
        if (path.isEmpty())
            path = QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin")});
        if (!path.isEmpty())
            return path;
    }
    return {};
}

// Runs scripts/db.sh and waits for it to end. It gives false, with the script's output in the test
// log, when the script cannot start, exits with an error or takes longer than three minutes.
bool script(const QStringList &args, const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("bash"), QStringList{QStringLiteral(ORBEX_SOURCE_DIR "/scripts/db.sh")} + args);
    if (!p.waitForFinished(180000) || p.exitCode() != 0) {
        qWarning("db.sh %s: %s", qPrintable(args.join(QLatin1Char(' '))), p.readAll().constData());
        return false;
    }
    return true;
}

} // namespace

// Connections are broken in two ways: kill() ends a session from the server's side, and a
// CommitRelay between program and server loses the commit or its answer on the way. init() puts
// the main connection back and empties the tables, so a test may leave both as they fell.
class TestDataModule : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void statementRunsAgainOnAReopenedSession();
    void serverStillAwayIsToldAndTriedAgain();
    void unitOfWorkLosingItsConnectionIsUndone();
    void lostCommit_data();
    void lostCommit();
    void formSaveWithALostCommitAnswer_data();
    void formSaveWithALostCommitAnswer();
    void formSaveWhoseAnswerWasLostShowsTheRowFound();
    void restartBetweenTwoSaves();
    void errorTexts_data();
    void errorTexts();
    void refusedStatementText();
    void duplicateKeyOutlastingTheRetries();
    void batchConnectionBeginsNoUnit();
    void databaseNotOnTheServerIsRefused();
    void statementsInOneTrip();

private:
    // Ends the session of the named connection from the KILLER one. The program's side is not
    // told: it finds out at its next statement, which is the moment these tests are about. A
    // QVERIFY failing here leaves only this function, not the calling test.
    void kill(const QString &connection)
    {
        const qint64 id = ServerSessionId(connection);
        QVERIFY(id > 0);
        RunSql(QStringLiteral("KILL CONNECTION ") + QString::number(id), QSqlDatabase::database(kKiller));
    }
    // The main connection through the relay (or straight to the server again).
    void openMain(CommitRelay *relay)
    {
        // The relay differs from the server only in its port, so database and account stay the
        // same and the program cannot tell the two apart.
        ConnectionSettings s = TestDatabase::Settings(m_db);
        if (relay)
            s.port = relay->port();
        OpenConnection(kMainConnection, s);
    }
    QString m_db;
};

void TestDataModule::initTestCase()
{
    // A skip here skips the whole class, so the tests below need no check of their own.
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    m_db = TestDatabase::SuiteName();
    QVERIFY(TestDatabase::CreateAndOpen(m_db));
    // Opened straight to the server and never through a relay, so it keeps working while the main
    // connection is down.
    OpenConnection(kKiller, TestDatabase::Settings(m_db));
    TestDatabase::Exec(QString::fromLatin1(kRecTable));
    TestDatabase::Exec(QStringLiteral(
        "Insert Into SEG_FRM (ID_SEG_FRM, ID_SEG_MDL, DES, DES_S, TIP, TIPS) Values ('FREC', '01', 'Registros', "
        "'Registro', 'o', 'os')"));
}

// Runs before each test and before each row of a data-driven one.
void TestDataModule::init()
{
    // The last test may have left the main connection on a relay that no longer exists, so it is
    // opened anew before the deletes use it.
    openMain(nullptr);
    // The tests compare total counts of REC and SEG_HIS and expect the first free key, so both
    // must start empty.
    for (const char *table : {"REC", "SEG_HIS", "PESQ"})
        TestDatabase::Exec(QStringLiteral("Delete From %1").arg(QLatin1String(table)));
}

void TestDataModule::statementRunsAgainOnAReopenedSession()
{
    FDados->OpenParameters();
    // Read before the session is killed; the end of the test compares it with the same open rows
    // after two reconnections.
    const QString footer = FDados->QPAR.Text(QStringLiteral("RODAPE"));
    // A session setting of the program's own, unlike the server's default.
    TestDatabase::Exec(QStringLiteral("SET SESSION sql_mode = ''"));
    const qint64 before = ServerSessionId(kMainConnection);
    kill(kMainConnection);

    DataQuery &q = FDados->QAUX;
    // Asks everything in one statement, so all the answers surely come from the same session, the
    // reopened one.
    q.Open(QStringLiteral("Select @@SESSION.sql_mode as M, @@SESSION.character_set_client as C, "
                          "@@SESSION.character_set_results as R, CONNECTION_ID() as ID, Database() as D"));
    QCOMPARE(q.Text(QStringLiteral("D")), TestDatabase::SuiteName());
    // The two checks together show that the session is a new one and that the id the program
    // remembers is the one the server gives.
    QVERIFY(ServerSessionId(kMainConnection) != before);
    QCOMPARE(q.Text(QStringLiteral("ID")).toLongLong(), ServerSessionId(kMainConnection));
    // The mode was emptied above, so these three names can only be there if they were applied
    // again after reopening. They are sorted because the order in which the server lists them does
    // not matter.
    QStringList mode = q.Text(QStringLiteral("M")).split(QLatin1Char(','));
    mode.sort();
    QCOMPARE(mode, (QStringList{QStringLiteral("ERROR_FOR_DIVISION_BY_ZERO"), QStringLiteral("NO_ENGINE_SUBSTITUTION"),
                                QStringLiteral("STRICT_ALL_TABLES")}));
    QCOMPARE(q.Text(QStringLiteral("C")), QStringLiteral("utf8mb4"));
    QCOMPARE(q.Text(QStringLiteral("R")), QStringLiteral("utf8mb4"));
    // A change outside a unit of work runs again too; the rows kept open are still read.
    kill(kMainConnection);
    FDados->QAUX.ExecSQL(QStringLiteral("Insert Into REC Values ('00001', 'JOSÉ')"));
    // The name with its accent also shows that the reopened session still speaks the right
    // character set.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select NOM From REC")), QStringLiteral("JOSÉ"));
    QCOMPARE(FDados->QPAR.Text(QStringLiteral("RODAPE")), footer);
}

void TestDataModule::serverStillAwayIsToldAndTriedAgain()
{
    // A relay that is gone stands for a server that does not come back.
    {
        // The relay lives only inside this block. The statement in it proves the connection
        // worked; past the closing brace, its port no longer answers and reopening must fail.
        CommitRelay relay(qEnvironmentVariableIntValue("ORBEX_TEST_PORT"));
        openMain(&relay);
        RunSql(QStringLiteral("Select 1"));
    }
    try {
        FDados->QAUX.Open(QStringLiteral("Select 1"));
        QFAIL("a statement ran without a server");
    } catch (const DbError &e) {
        QVERIFY(e.isConnectionLost());
        QVERIFY(e.message().startsWith(QStringLiteral("A conexão com o servidor de banco de dados foi perdida. "
                                                      "Verifique o servidor e tente novamente.\n\n")));
    }
    // The connection stays marked as lost, and the next statement tries again and raises once
    // more, so a later attempt can succeed when the server returns.
    QVERIFY(ConnectionLost(kMainConnection));
    QVERIFY_THROWS_EXCEPTION(DbError, FDados->QAUX.Open(QStringLiteral("Select 1")));
}

void TestDataModule::unitOfWorkLosingItsConnectionIsUndone()
{
    ScriptedMessages messages;
    try {
        // The kill falls between two inserts. Unlike a lone statement, the second one must not run
        // again on a new session: the server has already rolled back the log row and 00001, so
        // 00002 would be saved without them.
        RunUnitOfWork([&] {
            WriteAccessLog(QStringLiteral("001"), QStringLiteral("FREC"), QStringLiteral("00001"), QStringLiteral("0"),
                           QStringLiteral("Incluido registro"));
            FDados->QAUX.ExecSQL(QStringLiteral("Insert Into REC Values ('00001', 'A')"));
            kill(kMainConnection);
            FDados->QAUX.ExecSQL(QStringLiteral("Insert Into REC Values ('00002', 'B')"));
        });
        QFAIL("the unit of work went on on a new session");
    } catch (const DbError &e) {
        QCOMPARE(e.failure(), DbFailure::NotSaved);
        // The message is the sentence for the user, a blank line and then the detail.
        QVERIFY(e.message().startsWith(e.sentence() + QStringLiteral("\n\n")));
        QVERIFY(e.sentence().contains(QStringLiteral("nada foi gravado")));
    }
    // Nothing of it stayed, and the next save works on the reopened connection.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From REC")), QStringLiteral("0"));
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From SEG_HIS")), QStringLiteral("0"));
    // The same connection name serves the next unit, with nobody reopening it by hand.
    RunUnitOfWork([] { FDados->QAUX.ExecSQL(QStringLiteral("Insert Into REC Values ('00003', 'C')")); });
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From REC")), QStringLiteral("1"));

    // Lost while idle before the unit began: nothing ran yet, so it begins anew.
    kill(kMainConnection);
    RunUnitOfWork([] { FDados->QAUX.ExecSQL(QStringLiteral("Insert Into REC Values ('00004', 'D')")); });
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From REC")), QStringLiteral("2"));
}

void TestDataModule::lostCommit_data()
{
    // -1 stands for no loss in the relay: the session is killed inside the unit instead.
    QTest::addColumn<int>("mode");
    // Whether the unit also writes an access log row. Without it there is nothing to look up
    // afterwards to learn if the commit happened.
    QTest::addColumn<bool>("witness");
    QTest::addColumn<int>("outcome"); // -1 saved, else the DbFailure raised
    QTest::addColumn<int>("rows");
    QTest::newRow("commit lost on its way") << int(CommitRelay::Mode::LoseCommit) << true << int(DbFailure::NotSaved) << 0;
    // The server did commit, and the lookup finds the log row, so the unit ends as saved without
    // raising anything.
    QTest::newRow("answer lost after the commit") << int(CommitRelay::Mode::LoseCommitAnswer) << true << -1 << 1;
    // The row is in the table here too, but nothing can prove it, so the result is
    // SaveUnconfirmed: saying "not saved" would be false, and the user might enter it twice.
    QTest::newRow("answer lost, nothing to look for") << int(CommitRelay::Mode::LoseCommitAnswer) << false
                                                      << int(DbFailure::SaveUnconfirmed) << 1;
    QTest::newRow("killed before the commit") << -1 << true << int(DbFailure::NotSaved) << 0;
}

void TestDataModule::lostCommit()
{
    QFETCH(int, mode);
    QFETCH(bool, witness);
    QFETCH(int, outcome);
    QFETCH(int, rows);
    CommitRelay relay(qEnvironmentVariableIntValue("ORBEX_TEST_PORT"));
    openMain(&relay);
    if (mode >= 0)
        relay.setMode(CommitRelay::Mode(mode));
    // The starting value is the same -1 the data use for saved, so a unit that raises nothing
    // compares equal.
    int raised = -1;
    try {
        RunUnitOfWork([&] {
            if (witness)
                WriteAccessLog(QStringLiteral("001"), QStringLiteral("FREC"), QStringLiteral("00001"),
                               QStringLiteral("0"), QStringLiteral("Incluido registro"));
            FDados->QAUX.ExecSQL(QStringLiteral("Insert Into REC Values ('00001', 'A')"));
            // Killed after the last statement, so the commit itself is what runs into the lost
            // session.
            if (mode < 0)
                kill(kMainConnection);
        });
    } catch (const DbError &e) {
        raised = int(e.failure());
    }
    QCOMPARE(raised, outcome);
    // Counts over a direct connection, so the check does not depend on the state the relay was
    // left in.
    openMain(nullptr);
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From REC")), QString::number(rows));
    // The log row belongs to the same transaction and must share its fate. With rows 1 and no
    // witness the expected count is 0, as no log was written.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From SEG_HIS")), QString::number(witness ? rows : 0));
}

void TestDataModule::formSaveWithALostCommitAnswer_data()
{
    QTest::addColumn<bool>("alteration");
    QTest::newRow("new row") << false;
    QTest::newRow("alteration") << true;
}

void TestDataModule::formSaveWithALostCommitAnswer()
{
    QFETCH(bool, alteration);
    // Gives the alteration a row to change and makes the new row's key 00002.
    TestDatabase::Exec(QStringLiteral("Insert Into REC Values ('00001', 'ANA')"));
    CommitRelay relay(qEnvironmentVariableIntValue("ORBEX_TEST_PORT"));
    openMain(&relay);
    ScriptedMessages messages;
    auto form = openForm();
    form->EditPESQ->clear();
    form->B_PESQClick();
    form->B_PESQClick();
    if (alteration)
        form->B_ALTERARClick();
    else
        form->B_NOVOClick();
    form->LineField(QStringLiteral("EditNOM"))->setText(QStringLiteral("BEATRIZ"));
    // Set just before the save, so that opening and searching the form pass through the relay
    // untouched.
    relay.setMode(CommitRelay::Mode::LoseCommitAnswer);
    form->B_GRAVARClick();
    // Saved, as any save: no message, the form goes on as after a save.
    QCOMPARE(messages.texts(), QStringList());
    // After a new row the form stays in edit mode for another one; after an alteration it goes
    // back to browsing.
    QCOMPARE(form->InEditMode(), !alteration);
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select NOM From REC Where ID_REC = '%1'")
                                      .arg(alteration ? QStringLiteral("00001") : QStringLiteral("00002"))),
             QStringLiteral("BEATRIZ"));
    // A single log row shows that the unit was not run a second time after its answer was lost.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From SEG_HIS")), QStringLiteral("1"));

    // The commit itself lost: not saved, and said so; the form still holds what was typed.
    if (alteration)
        form->B_ALTERARClick();
    form->LineField(QStringLiteral("EditNOM"))->setText(QStringLiteral("CARLA"));
    relay.setMode(CommitRelay::Mode::LoseCommit);
    form->B_GRAVARClick();
    QCOMPARE(messages.texts().size(), 1);
    QVERIFY(messages.lastText().contains(QStringLiteral("nada foi gravado")));
    QVERIFY(form->InEditMode());
    QCOMPARE(form->LineField(QStringLiteral("EditNOM"))->text(), QStringLiteral("CARLA"));
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From REC Where NOM = 'CARLA'")), QStringLiteral("0"));
    // Saved again, it lands once.
    form->B_GRAVARClick();
    QCOMPARE(messages.texts().size(), 1);
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From REC Where NOM = 'CARLA'")), QStringLiteral("1"));
    form->B_CANCELARClick();
    form->close();
}

void TestDataModule::formSaveWhoseAnswerWasLostShowsTheRowFound()
{
    TestDatabase::Exec(QStringLiteral("Insert Into REC Values ('00001', 'ANA')"));
    CommitRelay relay(qEnvironmentVariableIntValue("ORBEX_TEST_PORT"));
    openMain(&relay);
    ScriptedMessages messages;
    auto form = openForm();
    form->B_PESQClick();
    form->B_NOVOClick();
    form->LineField(QStringLiteral("EditNOM"))->setText(QStringLiteral("BEATRIZ"));
    // Here the unit of work's own lookup fails as well, which leaves it to the form to find out
    // whether the row was saved.
    relay.setMode(CommitRelay::Mode::LoseCommitAnswerRefuseOnce);
    form->B_GRAVARClick();
    // The unit of work could not tell; the form, reconnected, found the row.
    QCOMPARE(messages.texts(), QStringList{QStringLiteral(
                                   "A conexão com o servidor de banco de dados foi perdida ao concluir a gravação, "
                                   "mas o registro foi conferido: ele foi incluído.")});
    // The list searched on the key the save took, in browse state on that row.
    QCOMPARE(form->PC_CAD->currentWidget(), form->TS_LIS);
    QCOMPARE(form->SearchColumn(), QStringLiteral("ID_REC"));
    QCOMPARE(form->SearchText(), QStringLiteral("00002"));
    // Cell() takes the column first: (0, 1) is the key and (1, 1) the name in the same row.
    QCOMPARE(form->Cell(0, 1), QStringLiteral("00002"));
    QCOMPARE(form->Cell(1, 1), QStringLiteral("BEATRIZ"));
    QVERIFY(!form->InEditMode());
    // With the form out of edit mode and the button disabled, the user cannot save the same entry
    // a second time.
    QVERIFY(!form->B_GRAVAR->isEnabled());
    QCOMPARE(form->EditCOD->text(), QStringLiteral("00002"));
    QCOMPARE(form->LineField(QStringLiteral("EditNOM"))->text(), QStringLiteral("BEATRIZ"));
    form->close();
}

// Stops and starts a real server under an open form. The test runs a server of its own, in a
// temporary directory and on a free port, so the one the rest of the suite uses is left alone.
void TestDataModule::restartBetweenTwoSaves()
{
    const QString binary = serverBinary();
    if (binary.isEmpty())
        QSKIP("no database server program to start a server of the test's own");
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/orbex-restart-XXXXXX"));
    QVERIFY(dir.isValid());
    const QString data = dir.filePath(QStringLiteral("data"));
    const QString socket = dir.filePath(QStringLiteral("s.sock"));
    const QString port = QString::number(TestDatabase::FreePort());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ORBEX_DB_FAST"), QStringLiteral("1"));
    // Stops the server on every way out, a failed QVERIFY included. It is declared after dir and
    // so destroyed before it: the server is down before its data directory is removed.
    struct Stop {
        QString data;
        ~Stop() { script({QStringLiteral("stop"), data}); }
    } stop{data};
    // Kept for the second start as well: the same data directory, port and socket bring the server
    // back with its rows at the address the open connection knows.
    const QStringList start = QStringList{QStringLiteral("start"), data, port, socket} + TestDatabase::OwnServerOptions();
    QVERIFY(script(start, env));
    // The new server starts without the suite's accounts or tables, so the accounts come first,
    // then the program's database and last the REC table.
    QVERIFY(script({QStringLiteral("client"), port, QStringLiteral("-e"), TestDatabase::OwnServerAccounts()}));
    QVERIFY(script({QStringLiteral("load"), port, QStringLiteral("t_restart")}));
    QVERIFY(script({QStringLiteral("client"), port, QStringLiteral("t_restart"), QStringLiteral("-e"),
                    QString::fromLatin1(kRecTable)}));

    ConnectionSettings s = TestDatabase::Settings(QStringLiteral("t_restart"));
    s.port = port.toInt();
    OpenConnection(kMainConnection, s);
    ScriptedMessages messages;
    auto form = openForm();
    saveNew(*form, QStringLiteral("ANTES"));
    QCOMPARE(messages.texts(), QStringList());

    QVERIFY(script({QStringLiteral("stop"), data}));
    QVERIFY(script(start, env));
    // New sessions of the restarted server get none of the program's settings
    // unless the program applies them again.
    QVERIFY(script({QStringLiteral("client"), port, QStringLiteral("-e"),
                    QStringLiteral("SET GLOBAL sql_mode = ''; SET GLOBAL character_set_client = 'latin1'")}));

    // The form is still open and in edit mode from the first save, and its connection died with
    // the old server. The loss is met before anything of the unit ran, so the save reconnects and
    // goes through without a message.
    saveNew(*form, QStringLiteral("DEPOIS"));
    QCOMPARE(messages.texts(), QStringList());
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_REC, NOM From REC Order By ID_REC")),
             (QStringList{QStringLiteral("00001|ANTES"), QStringLiteral("00002|DEPOIS")}));
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From SEG_HIS")), QStringLiteral("2"));
    // The server's global default was just set to latin1, so utf8mb4 can only come from the
    // program setting it on the new session.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select @@SESSION.character_set_client")), QStringLiteral("utf8mb4"));
    QVERIFY(TestDatabase::Scalar(QStringLiteral("Select @@SESSION.sql_mode")).contains(QStringLiteral("STRICT_ALL_TABLES")));
    form->B_CANCELARClick();
    form->close();
    // The form goes first, then the main connection returns to the suite's server, and only at the
    // end of the function does the private server stop.
    form.reset();
    openMain(nullptr);
}

// Each row pairs a native error code with its sentence. 2013 and 2006 both mean a lost connection
// and share one text; 2002, no connection made at all, has another. 1064 stands for any code
// without a sentence of its own.
void TestDataModule::errorTexts_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("sentence");
    QTest::newRow("lost") << "2013"
                          << "A conexão com o servidor de banco de dados foi perdida. Verifique o servidor e tente novamente.";
    QTest::newRow("gone away") << "2006"
                               << "A conexão com o servidor de banco de dados foi perdida. Verifique o servidor e tente novamente.";
    QTest::newRow("no server") << "2002"
                               << "Não foi possível conectar ao servidor de banco de dados. Verifique se o servidor está "
                                  "ligado e acessível e tente novamente.";
    QTest::newRow("password") << "1045"
                              << "O servidor de banco de dados recusou o acesso. Verifique o usuário e a senha da conexão.";
    QTest::newRow("deadlock") << "1213"
                              << "Outra estação está gravando os mesmos dados. Aguarde um instante e tente novamente.";
    QTest::newRow("anything else") << "1064"
                                   << "O servidor de banco de dados recusou a operação. Se o problema continuar, informe "
                                      "ao suporte o texto abaixo.";
}

void TestDataModule::errorTexts()
{
    QFETCH(QString, code);
    QFETCH(QString, sentence);
    // Built by hand from text and code, so the wording is tested without provoking the errors on
    // the server.
    const DbError e(QStringLiteral("Server text"), code);
    QCOMPARE(e.message(), sentence + QStringLiteral("\n\nServer text"));
}

void TestDataModule::refusedStatementText()
{
    // From a statement the server refused: its own text below the sentence.
    try {
        // Both rows go in one statement, so the key clashes with itself whatever the table holds,
        // and InnoDB undoes the whole statement.
        RunSql(QStringLiteral("Insert Into REC Values ('00001', 'A'), ('00001', 'B')"));
        QFAIL("a duplicate key was stored");
    } catch (const DbError &refused) {
        QCOMPARE(refused.sentence(),
                 QStringLiteral("Já existe um registro com a mesma chave. Verifique os dados e tente novamente."));
        QVERIFY(refused.message().endsWith(QStringLiteral("\n\nDuplicate entry '00001' for key 'PRIMARY'")));
    }
}

// The key is fixed, so each run meets the same clash. With a limit of three the unit runs three
// times and then gives up, and the error is reported as a simultaneous save instead of the plain
// duplicate-key sentence of refusedStatementText().
void TestDataModule::duplicateKeyOutlastingTheRetries()
{
    TestDatabase::Exec(QStringLiteral("Insert Into REC Values ('00001', 'A')"));
    int runs = 0;
    try {
        RunUnitOfWork([&] {
            ++runs;
            FDados->QAUX.ExecSQL(QStringLiteral("Insert Into REC Values ('00001', 'B')"));
        }, MainDb(), 3);
        QFAIL("a duplicate key was stored");
    } catch (const DbError &e) {
        QCOMPARE(e.failure(), DbFailure::SimultaneousSave);
        QVERIFY(e.message().startsWith(QStringLiteral(
            "Outra estação gravou ao mesmo tempo. Pressione \"Gravar\" novamente.\n\n")));
    }
    QCOMPARE(runs, 3);
}

// A batch's own connection: the server begins each unit's transaction with
// its first statement, so no unit sends a begin; what a unit undoes stays
// undone; a session lost between two units or under one leaves nothing of
// that unit, which runs again on a new session.
// The session chooses its database itself once open: a database the server
// does not have is told as such, and the connection is not left open on none.
void TestDataModule::databaseNotOnTheServerIsRefused()
{
    // A connection name of its own keeps the main connection out of the attempt.
    const QString name = QStringLiteral("sem_banco");
    try {
        // The backtick in the name checks the quoting as well: put unescaped into a statement that
        // chooses the database, it would give a syntax error and not UnknownDatabase.
        OpenConnection(name, TestDatabase::Settings(QStringLiteral("t_nao_existe`x")));
        QFAIL("a connection opened on a database the server does not have");
    } catch (const DbError &e) {
        QCOMPARE(e.failure(), DbFailure::UnknownDatabase);
    }
    // The false matters: by default database() tries to open the connection it returns.
    QVERIFY(!QSqlDatabase::database(name, false).isOpen());
    CloseConnection(name);
    QSqlDatabase::removeDatabase(name);
    // A batch's connection reaches the database of the one it is made from.
    BatchConnection batch(MainDb());
    QSqlQuery q = RunSql(QStringLiteral("Select Database()"), batch.db());
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), TestDatabase::SuiteName());
}

void TestDataModule::batchConnectionBeginsNoUnit()
{
    // Reads over the main connection, another session, so it sees committed rows only.
    const auto recs = [] {
        return TestDatabase::Rows(QStringLiteral("Select ID_REC From REC Order By ID_REC")).join(QLatin1Char(' '));
    };
    {
        BatchConnection batch(MainDb());
        const QString name = batch.name();
        QVERIFY(ImplicitTransactions(name));
        QVERIFY(!ImplicitTransactions(kMainConnection));
        // Reads the batch session's own counter of a statement kind, or -1 when there is no such
        // row. A counter starts over with a new session, so differences are valid only while no
        // kill comes between the two readings.
        const auto sent = [&](const char *statement) {
            QSqlQuery q = RunSql(QStringLiteral("Select VARIABLE_VALUE From information_schema.SESSION_STATUS Where "
                                                "VARIABLE_NAME = '%1'")
                                     .arg(QLatin1String(statement)),
                                 batch.db());
            return q.next() ? q.value(0).toInt() : -1;
        };
        const auto insert = [&](const char *key) {
            RunSql(QStringLiteral("Insert Into REC Values ('%1', 'X')").arg(QLatin1String(key)), batch.db());
        };
        const int begins = sent("COM_BEGIN");
        const int commits = sent("COM_COMMIT");
        for (const char *key : {"00001", "00002", "00003"})
            RunUnitOfWork([&] { insert(key); }, batch.db());
        // Three units give three commits and no begin: with autocommit off, the first insert after
        // a commit opens the next transaction by itself.
        QCOMPARE(sent("COM_BEGIN") - begins, 0);
        QCOMPARE(sent("COM_COMMIT") - commits, 3);
        // Each one landed: another session sees it.
        QCOMPARE(recs(), QStringLiteral("00001 00002 00003"));

        // A unit undone leaves nothing; the next one lands.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, RunUnitOfWork(
                                                         [&] {
                                                             insert("00004");
                                                             // An exception that is no database error must undo
                                                             // the unit too, and reach the caller with its own
                                                             // type.
                                                             throw std::runtime_error("undone");
                                                         },
                                                         batch.db()));
        RunUnitOfWork([&] { insert("00005"); }, batch.db());
        QCOMPARE(recs(), QStringLiteral("00001 00002 00003 00005"));

        // Lost between two units, then under one: each unit lands once.
        kill(name);
        int runs = 0;
        RunUnitOfWork(
            [&] {
                ++runs;
                insert("00006");
            },
            batch.db());
        // The first run meets the dead session at its insert, and the whole function is then run
        // again on the new one. A function given to a batch unit must therefore bear being run
        // twice.
        QCOMPARE(runs, 2);
        runs = 0;
        RunUnitOfWork(
            [&] {
                // The first run inserts 00007, loses its session and fails at 00008; the second
                // inserts 00008 alone. 00007 is thus missing from the list below, which shows that
                // nothing of the broken run was kept. On the main connection the same loss raises
                // NotSaved instead.
                if (++runs == 1) {
                    insert("00007");
                    kill(name);
                }
                insert("00008");
            },
            batch.db());
        QCOMPARE(runs, 2);
        QCOMPARE(recs(), QStringLiteral("00001 00002 00003 00005 00006 00008"));
        // The reopened session runs without autocommit too.
        QSqlQuery autocommit = RunSql(QStringLiteral("Select @@SESSION.autocommit"), batch.db());
        // Without this setting on the new session, each insert would commit by itself and a unit
        // could no longer be undone.
        QVERIFY(autocommit.next());
        QCOMPARE(autocommit.value(0).toInt(), 0);
        // A second batch at once on the same connection gets one of its own.
        BatchConnection second(MainDb());
        // Two batches under one name would share a session, and a commit of one would also commit
        // the other's open work.
        QVERIFY(second.name() != name);
        QVERIFY(ServerSessionId(second.name()) > 0 && ServerSessionId(second.name()) != ServerSessionId(name));
    }
    // Closed and forgotten with its owner.
    QVERIFY(!QSqlDatabase::contains(kMainConnection + QStringLiteral("/lote")));
    // The inner block has ended, so both batches are destroyed and their names must be gone from
    // Qt's list of connections.
    QVERIFY(!QSqlDatabase::contains(kMainConnection + QStringLiteral("/lote2")));
}

void TestDataModule::statementsInOneTrip()
{
    TestDatabase::Exec(QStringLiteral("Insert Into REC Values ('00001', 'A'), ('00002', 'B')"));
    QList<int> changed;
    RunUnitOfWork([&] {
        // The answer holds the number of rows changed by each statement, in the order given. No
        // row has the key 00009, so the middle one gives 0 and the whole is 1, 0, 1.
        changed = RunSqlInOneTrip({QStringLiteral("Update REC Set NOM = 'X' Where ID_REC = '00001'"),
                                   QStringLiteral("Update REC Set NOM = 'Y' Where ID_REC = '00009'"),
                                   QStringLiteral("Insert Into REC Values ('00003', 'C')")});
    });
    QCOMPARE(changed, (QList<int>{1, 0, 1}));
    // Outside a unit, one at a time: the same answer.
    QCOMPARE(RunSqlInOneTrip({QStringLiteral("Update REC Set NOM = 'W' Where ID_REC = '00001'"),
                              QStringLiteral("Update REC Set NOM = 'Y' Where ID_REC = '00009'")}),
             (QList<int>{1, 0}));
    // An empty list is allowed and gives an empty answer.
    QCOMPARE(RunSqlInOneTrip({}), QList<int>());
    // Refused first or in the middle: that statement's error; the unit undoes
    // what went before it, and what comes after it never runs.
    const QString refused = QStringLiteral("Insert Into NO_SUCH_TABLE Values (1)");
    const QString update = QStringLiteral("Update REC Set NOM = 'Z' Where ID_REC = '00002'");
    const QString insert = QStringLiteral("Insert Into REC Values ('00004', 'D')");
    // The refused statement stands once in the middle and once first. In the first order the
    // update to Z has already run and must be undone with the unit.
    for (const QStringList &trip : {QStringList{update, refused, insert}, QStringList{refused, update, insert}}) {
        try {
            RunUnitOfWork([&] { RunSqlInOneTrip(trip); });
            QFAIL("a refused statement went unnoticed");
        } catch (const DbError &e) {
            // 1146 is the server's code for a table that does not exist. The error must also name
            // the statement refused, not the first of the trip or the whole list.
            QCOMPARE(e.nativeCode(), QStringLiteral("1146"));
            QCOMPARE(e.statement(), refused);
        }
    }
    // 00002 still has B and there is no 00004, so neither the update nor the insert of the two
    // failed trips remained. The W comes from the trip made outside a unit.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_REC, NOM From REC Order By ID_REC")),
             (QStringList{"00001|W", "00002|B", "00003|C"}));
    // The connection takes the next statement as usual.
    QCOMPARE(RunSql(QStringLiteral("Select Count(*) From REC")).next(), true);
}

QTEST_MAIN(TestDataModule)
#include "tst_data_module.moc"
