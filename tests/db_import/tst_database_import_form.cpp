// "Importar Banco de Dados" offscreen: the run goes on a thread of its own while
// the window keeps answering, and the messages come from the window.
#include "app/data_module.h"
#include "common/app_state.h"
#include "db_import/database_import_form.h"
#include "support/commit_relay.h"
#include "support/scripted_messages.h"
#include "support/test_database.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

// Drives the import window through its own button and checks what the user sees against what
// reached the database. A source database is filled once for the suite, and each test starts on a
// target set up by init(). A test fills the two edits, runAndWait() presses the button and waits
// for runFinished, and the test then compares the scripted messages, the memo and the target's
// tables. ScriptedMessages has to exist before the run, since the window's messages are read back
// from it.
class TestDatabaseImportForm : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void connectionOrTableMessage_data();
    void connectionOrTableMessage();
    void secondPressUsesTheEditsAnew();
    void windowStaysAliveDuringTheRun();
    void lostCommitAnswerIsNoCopy();

private:
    static bool runAndWait(TFAUTASS &form, int timeoutMs = 120000)
    {
        // The spy is connected before the click, so a run that ends inside click() is still
        // recorded. wait() only reports a signal that arrives while it is waiting, hence the extra
        // look at the count.
        QSignalSpy finished(&form, &TFAUTASS::runFinished);
        form.B_ATUBD->click();
        return finished.wait(timeoutMs) || finished.count() > 0;
    }
    // Set once in initTestCase() and only read afterwards. The tests type it into EditDADOS as the
    // database to copy from.
    QString m_source;
};

void TestDatabaseImportForm::initTestCase()
{
    // A skip raised in initTestCase() skips the whole class, so no test runs without a server.
    if (!TestDatabase::Available())
        QSKIP("no test database server (ORBEX_TEST_PORT)");
    m_source = TestDatabase::SuiteName() + QStringLiteral("_src");
    QVERIFY(TestDatabase::Create(m_source));
    const QSqlDatabase src = OpenConnection(QStringLiteral("SRC"), TestDatabase::Settings(m_source));
    RunSql(QStringLiteral("INSERT INTO CCX (ID_CCX, DES) VALUES ('001', 'Caixa da origem')"), src);
    // seq_1_to_40000 is a virtual table of MariaDB's Sequence engine. It gives keys '000001' to
    // '040000', amounts from 0.01 to 400.00 and a history of 200 characters, enough rows for the
    // run to last over several ticks of the probe timer.
    RunSql(QStringLiteral("INSERT INTO LAN (ID_LAN, VLR, HIS) Select LPad(seq, 6, '0'), seq / 100, "
                          "Repeat('histórico ', 20) From seq_1_to_40000"),
           src);
    // These two values are looked for again in QPAR and AppState after a complete run.
    RunSql(QStringLiteral("UPDATE PAR SET ID_PMV = '077', ID_TIP_COB = '088'"), src);
}

// Qt Test calls this before each data row too, so connectionOrTableMessage() can expect an empty
// CCX in all of its rows.
void TestDatabaseImportForm::init()
{
    QVERIFY(TestDatabase::CreateAndOpen());
}

void TestDatabaseImportForm::connectionOrTableMessage_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown database") << "127.0.0.1" << "nao_existe_aqui"
                                      << "Error ao efetuar conexação com banco de dados!";
    // The host edit may carry a port after a colon. A refused connection gives the same text as an
    // unknown database.
    QTest::newRow("unreachable server") << "127.0.0.1:1" << "x" << "Error ao efetuar conexação com banco de dados!";
    // With both edits empty the connection is still attempted (the local
    // server, no database), and the first table cannot be read.
    QTest::newRow("both edits empty") << "" << "" << "Error ao transferir registros da tabela abx!";
}

void TestDatabaseImportForm::connectionOrTableMessage()
{
    QFETCH(QString, host);
    QFETCH(QString, database);
    QFETCH(QString, message);
    ScriptedMessages messages;
    TFAUTASS form;
    // The edits are checked before they are filled, so the row with empty texts stands for the
    // window as it opens.
    QVERIFY(form.EditSERVIDOR->text().isEmpty());
    QVERIFY(form.EditDADOS->text().isEmpty());
    form.EditSERVIDOR->setText(host);
    form.EditDADOS->setText(database);
    QVERIFY(runAndWait(form));
    // The whole list is compared, so a second message after the failure would fail the test as
    // well.
    QCOMPARE(messages.texts(), QStringList{message});
    QCOMPARE(messages.shown().first().caption, QStringLiteral("ATENÇÃO"));
    QCOMPARE(messages.shown().first().icon, MessageIcon::Warning);
    QVERIFY(form.B_ATUBD->isEnabled());
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From CCX")), QStringLiteral("0"));
}

void TestDatabaseImportForm::secondPressUsesTheEditsAnew()
{
    ScriptedMessages messages;
    TFAUTASS form;
    form.EditSERVIDOR->setText(QStringLiteral("127.0.0.1"));
    form.EditDADOS->setText(QStringLiteral("nao_existe_aqui"));
    QVERIFY(runAndWait(form));
    QCOMPARE(messages.texts().size(), 1);
    // Only the database changes; the host typed for the first run stays in its edit. The same form
    // must drop the failed settings and connect with the new ones.
    form.EditDADOS->setText(m_source);
    QVERIFY(runAndWait(form));
    QCOMPARE(messages.texts().size(), 2); // the completion besides the failed connection
    QVERIFY(form.lastResult().completed());
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select DES From CCX")), QStringLiteral("Caixa da origem"));
}

void TestDatabaseImportForm::windowStaysAliveDuringTheRun()
{
    ScriptedMessages messages;
    TFAUTASS form;
    form.show();
    form.EditSERVIDOR->setText(QStringLiteral("127.0.0.1"));
    form.EditDADOS->setText(m_source);

    // A timer of the window's thread fires while the copy runs.
    int ticksWhileRunning = 0;
    bool buttonEverEnabledWhileRunning = false;
    bool closedWhileRunning = false;
    QStringList progressSeen;
    QTimer probe;
    probe.setInterval(20);
    // The lambda runs in the window's thread, from the event loop that runAndWait() spins. It
    // captures locals by reference, and probe is declared after them, so it is destroyed first.
    connect(&probe, &QTimer::timeout, &form, [&] {
        if (!form.isRunning())
            return;
        ++ticksWhileRunning;
        buttonEverEnabledWhileRunning = buttonEverEnabledWhileRunning || form.B_ATUBD->isEnabled();
        // Closing is tried once, on the third tick, and must be refused while the copy runs.
        if (ticksWhileRunning == 3)
            closedWhileRunning = form.close();
        progressSeen << form.LabelPROGRESSO->text();
    });
    probe.start();
    QVERIFY(runAndWait(form));
    probe.stop();

    // This also guards the checks below: with fewer than three ticks close() would never have been
    // called, and closedWhileRunning would be false for the wrong reason.
    QVERIFY2(ticksWhileRunning >= 3, qPrintable(QString::number(ticksWhileRunning)));
    QVERIFY(!buttonEverEnabledWhileRunning);
    QVERIFY(!closedWhileRunning);
    QVERIFY(form.isVisible());
    QVERIFY(form.B_ATUBD->isEnabled());
    QVERIFY(form.lastResult().completed());
    // The run ends saying so, never on the last empty table's line alone.
    QCOMPARE(messages.texts(), QStringList{DbImport::kImportCompletedMessage});
    QCOMPARE(messages.shown().first().icon, MessageIcon::Information);
    // The label is only sampled every 20 ms, so the test asks for at least one line of the 58 and
    // not for each of them.
    QVERIFY(progressSeen.filter(QStringLiteral(" de 58 - ")).size() > 0);
    QCOMPARE(form.LabelPROGRESSO->text(), QStringLiteral("58 de 58 - USR_GRU: 0 registros"));
    const QStringList log = form.MOBS->toPlainText().split(QLatin1Char('\n'));
    // USR_GRU is the last table, yet its line opens the memo. Other tables were empty before it,
    // as the summary below shows, so their lines must have been replaced and not piled up.
    QCOMPARE(log.first(), QStringLiteral("Nenhum registro na tabela USR_GRU!"));
    // The count is formatted with the Brazilian locale, which groups thousands with a dot: 40000
    // reads 40.000.
    QVERIFY2(log.contains(QStringLiteral("Resumo da importação: 58 tabelas copiadas, %1 registros.")
                              .arg(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(form.lastResult().rowsCopied))),
             qPrintable(log.join(QLatin1Char('|'))));
    QVERIFY(log.contains(QStringLiteral("  LAN: 40.000 registros")));
    // Empty tables share a single line of the summary and get no count line of their own, which
    // the USR_GRU check below confirms.
    const QStringList empty = log.filter(QStringLiteral("Tabelas vazias ("));
    QCOMPARE(empty.size(), 1);
    QVERIFY(empty.first().endsWith(QStringLiteral(", USR_GRU")));
    QVERIFY(!log.filter(QStringLiteral("  USR_GRU:")).size());
    QCOMPARE(log.last(), DbImport::kImportCompletedMessage);
    QVERIFY(form.MSQL->toPlainText().isEmpty());
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From LAN")), QStringLiteral("40000"));
    // The parameters row the run brought is read again, with its two defaults.
    QCOMPARE(FDados->QPAR.Text(QStringLiteral("ID_PMV")), QStringLiteral("077"));
    QCOMPARE(AppState().DefaultFolderId, QStringLiteral("077"));
    QCOMPARE(AppState().DefaultBillingTypeId, QStringLiteral("088"));
    // The close refused during the run is accepted once it has ended.
    QVERIFY(form.close());
}

// The answer to the first table's COMMIT is lost on its way back: the window
// says the copy of that table could not be confirmed, never that it ended.
void TestDatabaseImportForm::lostCommitAnswerIsNoCopy()
{
    ScriptedMessages messages;
    // Declared before the form, so the relay is in place when the run starts and outlives the
    // form.
    MainConnectionThroughRelay relay;
    // A table's own commit, not the numbering marks' raised before its rows.
    relay.loseOnlyAfter(QByteArrayLiteral("REPLACE INTO"));
    relay.setMode(CommitRelay::Mode::LoseCommitAnswer);
    TFAUTASS form;
    form.EditSERVIDOR->setText(QStringLiteral("127.0.0.1"));
    form.EditDADOS->setText(m_source);
    QVERIFY(runAndWait(form));
    QCOMPARE(form.lastResult().status, DbImport::ImportStatus::TableUnconfirmed);
    // Checked first because the next line dereferences it; QVERIFY leaves the test on failure.
    QVERIFY(form.lastResult().failedTable);
    QCOMPARE(messages.texts(), QStringList{DbImport::TableUnconfirmedText(*form.lastResult().failedTable)});
    QCOMPARE(messages.shown().first().icon, MessageIcon::Warning);
    QVERIFY(!form.MOBS->toPlainText().contains(DbImport::kImportCompletedMessage));
    QVERIFY(form.B_ATUBD->isEnabled());
}

QTEST_MAIN(TestDatabaseImportForm)
#include "tst_database_import_form.moc"
