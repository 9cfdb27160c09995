// Start-up: the settings file, the connections it opens and its failure path.
#include "app/data_module.h"
#include "app/settings_file.h"
#include "app/startup.h"
#include "common/app_state.h"
#include "common/db.h"
#include "support/office_server.h"
#include "support/scripted_messages.h"
#include "support/test_database.h"

#include "common/output_folder.h"
#include "common/report/report_output.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLocale>
#include <QScopeGuard>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>

// Runs the program's start-up on settings files written for each case, then checks the exit
// status, the messages shown and the state left in the main connection and AppState. Two servers
// take part: the suite's own, with the database named in m_db, and a separate office server that
// accepts encrypted connections only. initTestCase prepares both when a test server is available,
// and the tests that need one skip otherwise. The main connection is shared by the whole process
// and StartProgram points it elsewhere, so tests that leave it on another server or in an altered
// database put it back before they end.
class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void newSettingsFileBytes();
    void existingSettingsFileIsNeverTouched();
    void settingsFileThatCannotBeCreated();
    void keysIgnoreCaseAndMissingKeysAreEmpty_data();
    void keysIgnoreCaseAndMissingKeysAreEmpty();
    void startsWithEightParameterLines();
    void postalCodeConnectionFollowsTheServer();
    void databaseBehindTheProgram_data();
    void databaseBehindTheProgram();
    void connectionFailureShowsServerMessage_data();
    void connectionFailureShowsServerMessage();
    void officeStationConnects_data();
    void officeStationConnects();
    void officeStationRefused_data();
    void officeStationRefused();
    void qtSpeaksPortuguese();

private:
    QString writeSettings(const QByteArray &bytes);
    // A settings file beside the office server's certificates, naming its
    // port and the database the stations use there.
    QString writeOfficeSettings(const QString &keys);
    // The files of db/migrations, as scripts/db.sh applies them.
    static QStringList migrationFiles();
    // Holds the settings files of writeSettings and the paths that must not exist; QTemporaryDir
    // deletes it with the test object.
    QTemporaryDir m_dir;
    // Empty when there is no test server, which is what the tests on the suite's database check
    // before skipping.
    QString m_db;
    // Null when there is no test server; the office station tests skip on that. Its folder also
    // holds the certificates and the stations' settings files.
    std::unique_ptr<OfficeServer> m_office;
};

void TestStartup::initTestCase()
{
    // Each settings file goes below this folder, so without it the failures that follow would say
    // nothing about start-up.
    QVERIFY(m_dir.isValid());
    // A condition and not a QSKIP: skipping in initTestCase would skip the whole class, and the
    // tests of the settings file itself need no server.
    if (TestDatabase::Available()) {
        m_db = TestDatabase::SuiteName();
        QVERIFY(TestDatabase::CreateAndOpen(m_db));
        // postalCodeConnectionFollowsTheServer expects root to find the postal-code database on
        // this server.
        QVERIFY(TestDatabase::CreateCepFixture());
        // An office's server: another port than the one MYSQL_TCP_PORT
        // names, encrypted connections only, and the stations' accounts.
        m_office = std::make_unique<OfficeServer>();
        // A constructor returns no result, so a server that did not come up is known by the text
        // in error().
        QVERIFY2(m_office->error().isEmpty(), qPrintable(m_office->error()));
        // Root gives back the error text, so an empty string means the statements ran. The second
        // account must present a client certificate besides its password. It may only read, so its
        // row in officeStationConnects also shows that start-up succeeds without writing to that
        // database.
        QCOMPARE(m_office->Root(QStringLiteral(
                     "CREATE DATABASE ORBEX_ESCRITORIO; "
                     "CREATE USER orbex@'%' IDENTIFIED BY 'senha-da-estacao'; "
                     "GRANT SELECT, INSERT, UPDATE, DELETE ON ORBEX_ESCRITORIO.* TO orbex@'%'; "
                     "CREATE USER orbex_x509@'%' IDENTIFIED BY 'senha-da-estacao' REQUIRE X509; "
                     "GRANT SELECT ON ORBEX_ESCRITORIO.* TO orbex_x509@'%'")),
                 QString());
        // Its database has had every migration, as one the stations use.
        QCOMPARE(m_office->Root(QStringLiteral("CREATE TABLE ORBEX_ESCRITORIO.ORBEX_MIGRACOES (ARQ VARCHAR(200) NOT NULL "
                                               "PRIMARY KEY); INSERT INTO ORBEX_ESCRITORIO.ORBEX_MIGRACOES VALUES ('%1')")
                                    .arg(migrationFiles().join(QStringLiteral("'), ('")))),
                 QString());
    }
}

// Writes the bytes as given, with no change of encoding or line ends, and returns the path of the
// new file.
QString TestStartup::writeSettings(const QByteArray &bytes)
{
    // Numbers a folder per call, s1/ORBEX.INI, then s2/ORBEX.INI, so no test reads another's file
    // while the file name stays the one the program uses.
    static int n = 0;
    const QString path = m_dir.filePath(QStringLiteral("s%1/ORBEX.INI").arg(++n));
    // QFile creates the file but not its folders.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return path;
}

QStringList TestStartup::migrationFiles()
{
    // The path starts at the source tree given by the build, so the list does not depend on the
    // working folder.
    QStringList files = QDir(QStringLiteral(ORBEX_SOURCE_DIR "/db/migrations")).entryList({QStringLiteral("*.sql")}, QDir::Files);
    // QDir's own order ignores case. Sorting by bytes gives one order whatever the locale, in
    // which "B.sql" comes before "a.sql". databaseBehindTheProgram relies on it twice: last() is
    // the migration it takes away, and first() is the name it expects in the message.
    std::sort(files.begin(), files.end(), [](const QString &a, const QString &b) { return a.toUtf8() < b.toUtf8(); });
    return files;
}

// Takes the keys in the compact form of the data tables and adds the section, the host and the
// database, which are the same for each station.
QString TestStartup::writeOfficeSettings(const QString &keys)
{
    // A counter separate from the one in writeSettings; the folders lie under the office server's
    // own folder.
    static int n = 0;
    const QString path = m_office->File(QStringLiteral("station%1/ORBEX.INI").arg(++n));
    QDir().mkpath(QFileInfo(path).path());
    // The keys name certificates relative to the settings file, so they must lie in its folder.
    // QFile::copy refuses to overwrite, which is no obstacle here because each call has a new
    // folder.
    for (const QString &pem : {QStringLiteral("ca.pem"), QStringLiteral("other-ca.pem"), QStringLiteral("client-cert.pem"),
                               QStringLiteral("client-key.pem")})
        QFile::copy(m_office->File(pem), QFileInfo(path).dir().filePath(pem));
    QFile f(path);
    // The keys are copied first because replace() changes the string it is called on. With the
    // server on port 40001, "USUARIO=a|PORTA={porta}|" becomes the two lines "USUARIO=a" and
    // "PORTA=40001", each ended by CR LF; the final "|" is what ends the last line.
    if (f.open(QIODevice::WriteOnly))
        f.write((QStringLiteral("[ORBEX]\r\nSERV=127.0.0.1\r\nBANCO=ORBEX_ESCRITORIO\r\n")
                 + QString(keys)
                       .replace(QLatin1Char('|'), QStringLiteral("\r\n"))
                       .replace(QStringLiteral("{porta}"), QString::number(m_office->port())))
                    .toLatin1());
    return path;
}

void TestStartup::newSettingsFileBytes()
{
    const QString path = m_dir.filePath(QStringLiteral("new/ORBEX.INI"));
    // EnsureSettingsFile creates the file but is not expected to create its folder:
    // settingsFileThatCannotBeCreated relies on it throwing when the folder is absent.
    QDir().mkpath(QFileInfo(path).path());
    EnsureSettingsFile(path);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Compared as bytes, so the order of the keys, their default values and the CR LF line ends
    // are all fixed by this test.
    QCOMPARE(f.readAll(), QByteArray("[ORBEX]\r\nSERV=LOCALHOST\r\nGRUPO=REDE\r\nBANCO=ORBEX\r\nUSUARIO=root\r\n"
                                     "SENHA=\r\nSIS=\r\nVER=\r\n"));
    const SettingsFile s = SettingsFile::Read(path);
    QCOMPARE(s.Value(QStringLiteral("ORBEX"), QStringLiteral("SERV")), QStringLiteral("LOCALHOST"));
    // SENHA is in the file with nothing after the "="; it reads as an empty string, just as an
    // absent key does.
    QCOMPARE(s.Value(QStringLiteral("ORBEX"), QStringLiteral("SENHA")), QString());
}

void TestStartup::existingSettingsFileIsNeverTouched()
{
    // Lower case, bare LF and most keys absent: completing the file, changing its case or
    // normalising its line ends would each alter these bytes.
    const QByteArray edited("[orbex]\nserv=outro\n");
    const QString path = writeSettings(edited);
    EnsureSettingsFile(path);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), edited);
}

void TestStartup::settingsFileThatCannotBeCreated()
{
    ScriptedMessages messages;
    StartupOptions options;
    // None of these folders is created, so the file cannot be opened for writing.
    options.settingsPath = m_dir.filePath(QStringLiteral("no/such/folder/ORBEX.INI"));
    options.createMainWindow = false;
    // Called directly, the failure is an exception. Through StartProgram below, the same failure
    // must come out as a non-zero exit status and a single error box that names the file.
    QVERIFY_THROWS_EXCEPTION(SettingsFileError, EnsureSettingsFile(options.settingsPath));
    const StartupOutcome outcome = StartProgram(options);
    QVERIFY(outcome.exitStatus != 0);
    QCOMPARE(messages.shown().size(), 1);
    QCOMPARE(messages.shown().first().icon, MessageIcon::Error);
    QVERIFY(messages.lastText().contains(QStringLiteral("ORBEX.INI")));
}

void TestStartup::keysIgnoreCaseAndMissingKeysAreEmpty_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    QTest::newRow("lower-case section and key") << QByteArray("[orbex]\r\nserv=srv1\r\n") << "SERV" << "srv1";
    // Blanks are dropped on both sides of the key and of the value: "  Banco =  ORBEX2 " is found
    // as BANCO and gives "ORBEX2".
    QTest::newRow("mixed case, blanks around") << QByteArray("[OrBeX]\r\n  Banco =  ORBEX2 \r\n") << "BANCO" << "ORBEX2";
    QTest::newRow("missing key reads empty") << QByteArray("[ORBEX]\r\nSERV=x\r\n") << "SENHA" << "";
    // The key exists, but under another section than the one asked for, so it must not be found.
    QTest::newRow("key of another section") << QByteArray("[OUTRA]\r\nSERV=x\r\n") << "SERV" << "";
    QTest::newRow("no section at all") << QByteArray("SERV=x\r\n") << "SERV" << "";
    // The length is given because the data begins with a NUL byte; without it QByteArray would
    // stop there and this row would repeat the empty file.
    QTest::newRow("binary garbage") << QByteArray("\x00\xff\xfe[\x80\x81=\n=\r", 9) << "SERV" << "";
    // The byte C3 alone is "Ã" in Windows-1252. In UTF-8 it would open a two-byte sequence that
    // the following "O" cannot complete, so a reader that assumed UTF-8 would spoil the name.
    QTest::newRow("Windows-1252 value") << QByteArray("[ORBEX]\r\nSIS=SINDICATO DOS TRABALHADORES - S\xC3O PAULO\r\n")
                                        << "SIS" << QStringLiteral("SINDICATO DOS TRABALHADORES - SÃO PAULO");
    QTest::newRow("empty file") << QByteArray() << "SERV" << "";
}

void TestStartup::keysIgnoreCaseAndMissingKeysAreEmpty()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    const SettingsFile s = SettingsFile::Read(writeSettings(bytes));
    QCOMPARE(s.Value(QStringLiteral("ORBEX"), key), expected);
    // A file that does not exist reads like an empty one: Read does not throw, and the key gives
    // an empty string.
    QCOMPARE(SettingsFile::Read(m_dir.filePath(QStringLiteral("absent.ini"))).Value(QStringLiteral("ORBEX"), key), QString());
}

void TestStartup::startsWithEightParameterLines()
{
    if (m_db.isEmpty())
        QSKIP("no test database server");
    ScriptedMessages messages;
    StartupOptions options;
    options.settingsPath = writeSettings(QStringLiteral("[ORBEX]\r\nSERV=127.0.0.1\r\nGRUPO=REDE\r\nBANCO=%1\r\nUSUARIO=root\r\nSENHA=\r\nSIS=SISTEMA\r\nVER=2.0\r\n")
                                             .arg(m_db).toLatin1());
    options.createMainWindow = false;
    const StartupOutcome outcome = StartProgram(options);
    QCOMPARE(outcome.exitStatus, 0);
    QVERIFY(messages.shown().isEmpty());
    QVERIFY(MainDb().isOpen());
    // The lines are compared in order as well as in content; postalCodeConnectionFollowsTheServer
    // later picks the database line by its position.
    QCOMPARE(ConnectionParameters(kMainConnection),
             QStringList({"DriverName=MYSQL", "BlobSize=", "Database=" + m_db, "ErrorResourceFile=-1",
                          "HostName=127.0.0.1", "LocaleCode=0000", "Password=", "User_name=root"}));
    // SIS and VER travel from the settings file into AppState, and VER also ends the application
    // name checked below.
    QCOMPARE(AppState().SystemName, QStringLiteral("SISTEMA"));
    QCOMPARE(AppState().SystemVersion, QStringLiteral("2.0"));
    // No key of the settings file gives this mask; start-up sets it by itself.
    QCOMPARE(AppState().PhoneEditMask, QStringLiteral("!(99)99999-9999;0;_"));
    QCOMPARE(QApplication::applicationName(), QStringLiteral("ORBEX - 2.0"));
    // The data module must exist after start-up even though no main window was asked for.
    QVERIFY(FDados);
}

void TestStartup::postalCodeConnectionFollowsTheServer()
{
    if (m_db.isEmpty())
        QSKIP("no test database server");
    // "Show Databases" lists only what the user may see: a user without rights
    // on the postal-code database sees a server without it.
    const QString user = QStringLiteral("nocep_") + QString::number(QCoreApplication::applicationPid());
    // The process number in the name keeps two runs on the same server from sharing a user.
    TestDatabase::Exec(QStringLiteral("CREATE USER IF NOT EXISTS '%1'@'%' IDENTIFIED BY 'x1'").arg(user));
    // Rights on the suite's database alone: enough to start the program, while the postal-code
    // database stays hidden from this user.
    TestDatabase::Exec(QStringLiteral("GRANT ALL ON `%1`.* TO '%2'@'%'").arg(m_db, user));

    ScriptedMessages messages;
    StartupOptions options;
    options.createMainWindow = false;
    options.settingsPath = writeSettings(QStringLiteral("[ORBEX]\r\nSERV=127.0.0.1\r\nBANCO=%1\r\nUSUARIO=%2\r\nSENHA=x1\r\n")
                                             .arg(m_db, user).toLatin1());
    // Lacking the postal-code database is not a failure: the status is 0 and the check at the end
    // of the test finds no message.
    QCOMPARE(StartProgram(options).exitStatus, 0);
    QVERIFY(!CepAvailable());
    QVERIFY(MainDb().isOpen());

    // A second start in the same process, now as root. CepAvailable must turn from false to true,
    // so the answer has to be worked out again at each start. It also leaves the main connection
    // on the suite's database under root.
    options.settingsPath = writeSettings(QStringLiteral("[ORBEX]\r\nSERV=127.0.0.1\r\nBANCO=%1\r\nUSUARIO=root\r\n").arg(m_db).toLatin1());
    QCOMPARE(StartProgram(options).exitStatus, 0);
    QVERIFY(CepAvailable());
    // Index 2 is the "Database=" line in the order checked by startsWithEightParameterLines.
    QCOMPARE(ConnectionParameters(kCepConnection).at(2), QStringLiteral("Database=PRAVIA-CEP"));
    QVERIFY(messages.shown().isEmpty());
}

void TestStartup::databaseBehindTheProgram_data()
{
    // Statements joined by ";" that make the database so, and undo it.
    QTest::addColumn<QString>("make");
    // Must reverse "make" exactly, as later rows and tests use the same database. Tables are
    // renamed and not dropped, so their rows come back with them. No statement may contain a ";"
    // of its own.
    QTest::addColumn<QString>("undo");
    QTest::addColumn<QStringList>("missing"); // empty: no message
    const QStringList all = migrationFiles();
    // The last in byte order, taken from the folder, so a new migration file moves this row along
    // without an edit here.
    const QString last = all.last();
    // A dump made before the last migration, loaded without "migrate".
    QTest::newRow("the last migration missing")
        << QStringLiteral("Delete From ORBEX_MIGRACOES Where ARQ = '%1';Rename Table ORBEX_NUMERACAO To NUMERACAO_FORA")
               .arg(last)
        << QStringLiteral("Insert Into ORBEX_MIGRACOES (ARQ) Values ('%1');Rename Table NUMERACAO_FORA To ORBEX_NUMERACAO")
               .arg(last)
        << QStringList{last};
    // With no table of records, nothing is known to be applied, so the whole list of migrations is
    // expected as missing.
    QTest::newRow("older than the record of migrations")
        << "Rename Table ORBEX_MIGRACOES To MIGRACOES_FORA" << "Rename Table MIGRACOES_FORA To ORBEX_MIGRACOES" << all;
    QTest::newRow("up to date") << "" << "" << QStringList{};
    // A record the program has no file for is not a reason to warn; only migrations absent from
    // the table count.
    QTest::newRow("ahead: a newer program's migration")
        << "Insert Into ORBEX_MIGRACOES (ARQ) Values ('9990_newer_version.sql')"
        << "Delete From ORBEX_MIGRACOES Where ARQ = '9990_newer_version.sql'" << QStringList{};
}

void TestStartup::databaseBehindTheProgram()
{
    if (m_db.isEmpty())
        QSKIP("no test database server");
    QFETCH(QString, make);
    QFETCH(QString, undo);
    QFETCH(QStringList, missing);
    // Empty parts are skipped, so the "up to date" row runs no statement.
    for (const QString &statement : make.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        TestDatabase::Exec(statement);
    // A failed check returns from the function at once; the guard still runs then, so one failing
    // row does not leave the schema altered for the next.
    auto restore = qScopeGuard([&] {
        // StartProgram has opened the main connection from the settings file; it goes back to the
        // suite's settings before the undo statements run.
        OpenConnection(kMainConnection, TestDatabase::Settings(m_db));
        for (const QString &statement : undo.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            TestDatabase::Exec(statement);
    });
    ScriptedMessages messages;
    StartupOptions options;
    options.createMainWindow = false;
    options.settingsPath = writeSettings(QStringLiteral("[ORBEX]\r\nSERV=127.0.0.1\r\nBANCO=%1\r\nUSUARIO=root\r\n")
                                             .arg(m_db).toLatin1());
    // The program goes on: readings work, and a save that meets what is
    // missing says so again.
    QCOMPARE(StartProgram(options).exitStatus, 0);
    QVERIFY(MainDb().isOpen());
    if (missing.isEmpty()) {
        QVERIFY2(messages.shown().isEmpty(), qPrintable(messages.texts().join('\n')));
        return;
    }
    // One warning covers the whole list, however many migrations are missing.
    QCOMPARE(messages.shown().size(), 1);
    const ShownMessage shown = messages.shown().first();
    QCOMPARE(shown.icon, MessageIcon::Warning);
    QCOMPARE(shown.caption, QStringLiteral("ORBEX"));
    // The wording follows the number: one missing gives "falta 1 atualização", while five would
    // give "faltam 5 atualizações". Only the first missing name is checked in the text.
    const QString count = missing.size() == 1 ? QStringLiteral("falta 1 atualização do esquema")
                                              : QStringLiteral("faltam %1 atualizações do esquema").arg(missing.size());
    QVERIFY2(shown.text.startsWith(QStringLiteral("O banco de dados %1 (servidor 127.0.0.1) precisa ser atualizado "
                                                  "para esta versão do programa: %2 (%3")
                                       .arg(m_db, count, missing.first())),
             qPrintable(shown.text));
    // The command stands in a paragraph of its own and ends with the name of the database from the
    // settings file.
    QVERIFY2(shown.text.contains(QStringLiteral("\n\nbash scripts/db.sh migrate --defaults-extra-file=orbex-admin.cnf ")
                                 + m_db + QStringLiteral("\n\n")),
             qPrintable(shown.text));
    QVERIFY2(shown.text.contains(QStringLiteral("\"bash scripts/run.sh\" aplica as atualizações")), qPrintable(shown.text));
}

void TestStartup::connectionFailureShowsServerMessage_data()
{
    // Each row holds one %1, which the test replaces with the name of the suite's database.
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("message");
    QTest::newRow("wrong password") << "[ORBEX]\r\nSERV=127.0.0.1\r\nBANCO=%1\r\nUSUARIO=root\r\nSENHA=errada\r\n" << "Access denied";
    // The prefix turns the suite's name into that of a database nobody created, while host and
    // user remain good.
    QTest::newRow("unknown database") << "[ORBEX]\r\nSERV=127.0.0.1\r\nBANCO=nao_existe_%1\r\nUSUARIO=root\r\n" << "Unknown database";
    // Names under .invalid are reserved and never resolve, so this fails on any network; the
    // message must repeat the host.
    QTest::newRow("server unreachable") << "[ORBEX]\r\nSERV=host-que-nao-existe.invalid\r\nBANCO=%1\r\nUSUARIO=root\r\n" << "host-que-nao-existe.invalid";
}

void TestStartup::connectionFailureShowsServerMessage()
{
    if (m_db.isEmpty())
        QSKIP("no test database server");
    QFETCH(QString, settings);
    QFETCH(QString, message);
    ScriptedMessages messages;
    StartupOptions options;
    options.createMainWindow = false;
    options.settingsPath = writeSettings(settings.arg(m_db).toLatin1());
    const StartupOutcome outcome = StartProgram(options);
    QVERIFY(outcome.exitStatus != 0);
    QCOMPARE(messages.shown().size(), 1);
    QCOMPARE(messages.shown().first().icon, MessageIcon::Error);
    QVERIFY2(messages.lastText().contains(message), qPrintable(messages.lastText()));
    // databaseBehindTheProgram leaves this connection open, so in a full run the first row also
    // shows that a failed start does not keep the earlier session.
    QVERIFY(!MainDb().isOpen());
}

void TestStartup::officeStationConnects_data()
{
    // Keys joined by "|"; {porta} is the server's port. Certificate files lie
    // beside the settings file and are named relative to it.
    QTest::addColumn<QString>("keys");
    QTest::newRow("the authority's certificate")
        << "USUARIO=orbex|SENHA=senha-da-estacao|PORTA={porta}|SSL_CA=ca.pem|";
    // This account was created with REQUIRE X509, so the password and the authority's certificate
    // do not suffice: the server also wants the station's certificate and key.
    QTest::newRow("and the station's own, for an account that asks for it")
        << "USUARIO=orbex_x509|SENHA=senha-da-estacao|PORTA={porta}|SSL_CA=ca.pem|SSL_CERT=client-cert.pem|"
           "SSL_KEY=client-key.pem|";
}

void TestStartup::officeStationConnects()
{
    if (!m_office)
        QSKIP("no test database server");
    QFETCH(QString, keys);
    // Gives the last column of the first row, which suits both statements used here: "Select
    // @@port" has one column, and "Show Status" has the name followed by the value. With no row
    // the result is empty, and the comparison fails.
    const auto first = [](const QString &statement, const QSqlDatabase &db) {
        QSqlQuery q = RunSql(statement, db);
        return q.next() ? q.value(q.record().count() - 1).toString() : QString();
    };
    ScriptedMessages messages;
    StartupOptions options;
    options.createMainWindow = false;
    options.settingsPath = writeOfficeSettings(keys);
    QCOMPARE(StartProgram(options).exitStatus, 0);
    QVERIFY2(messages.shown().isEmpty(), qPrintable(messages.lastText()));
    // The port of the settings file, not the client library's (the test
    // server's, in MYSQL_TCP_PORT); encrypted.
    QCOMPARE(first(QStringLiteral("Select @@port"), MainDb()), QString::number(m_office->port()));
    // The value is empty on a session that is not encrypted. Names beginning with "TLS" are those
    // of TLS 1.3 suites, such as TLS_AES_256_GCM_SHA384; the older ones begin otherwise, so an
    // earlier protocol would fail here too.
    QVERIFY(first(QStringLiteral("Show Status Like 'Ssl_cipher'"), MainDb()).startsWith(QStringLiteral("TLS")));
    QVERIFY(!CepAvailable());
    // Port and certificates are in use, yet the list keeps the same number of lines as for a plain
    // connection.
    QCOMPARE(ConnectionParameters(kMainConnection).size(), 8);
    // Another connection opened like the main one (the database import's)
    // reaches the same server the same way.
    {
        // ConnectionSettingsOf has to carry the port and the certificates along; otherwise this
        // connection would reach the other server or be refused as not encrypted.
        const QSqlDatabase other = OpenConnection(QStringLiteral("OUTRA"), ConnectionSettingsOf(kMainConnection));
        QCOMPARE(first(QStringLiteral("Select @@port"), other), QString::number(m_office->port()));
        QVERIFY(first(QStringLiteral("Show Status Like 'Ssl_cipher'"), other).startsWith(QStringLiteral("TLS")));
    }
    CloseConnection(QStringLiteral("OUTRA"));
    // Qt wants no QSqlDatabase or query alive on a connection being removed; the block above has
    // ended their lives by now.
    QSqlDatabase::removeDatabase(QStringLiteral("OUTRA"));
    // Back to the suite's own server for the tests after.
    OpenConnection(kMainConnection, TestDatabase::Settings(m_db));
}

void TestStartup::officeStationRefused_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("message");
    // Without SSL_CA the station tries a plain connection, and the right password shows that the
    // lack of encryption is the reason for the refusal.
    QTest::newRow("not encrypted") << "USUARIO=orbex|SENHA=senha-da-estacao|PORTA={porta}|"
                                   << "O servidor de banco de dados aceita somente conexões criptografadas";
    // Both things are wrong here, and the message must speak of the refused access, not of
    // encryption.
    QTest::newRow("not encrypted, wrong password") << "USUARIO=orbex|SENHA=errada|PORTA={porta}|"
                                                   << "O servidor de banco de dados recusou o acesso";
    QTest::newRow("encrypted, wrong password") << "USUARIO=orbex|SENHA=errada|PORTA={porta}|SSL_CA=ca.pem|"
                                               << "O servidor de banco de dados recusou o acesso";
    // The file is a readable certificate and the password is right, so what fails is the
    // verification of the server's certificate.
    QTest::newRow("an authority that did not sign the server's certificate")
        << "USUARIO=orbex|SENHA=senha-da-estacao|PORTA={porta}|SSL_CA=other-ca.pem|"
        << "Não foi possível estabelecer a conexão criptografada com o servidor de banco de dados";
    // The port is picked while the data table is built and is expected to have no listener when
    // the row runs.
    QTest::newRow("no server at the port")
        << QStringLiteral("USUARIO=orbex|SENHA=x|PORTA=%1|SSL_CA=ca.pem|").arg(TestDatabase::FreePort())
        << "Não foi possível conectar ao servidor de banco de dados";
    // The value must be rejected as a whole: reading the leading digits would give 3306 and try a
    // connection.
    QTest::newRow("port that is no number") << "USUARIO=orbex|PORTA=3306a|"
                                            << "indica uma porta inválida para o servidor: PORTA=3306a";
    // The name is looked for beside the settings file, where writeOfficeSettings puts no such
    // file; the message must name the key at fault.
    QTest::newRow("certificate file missing") << "USUARIO=orbex|PORTA={porta}|SSL_CA=nao-existe.pem|"
                                              << "indica em SSL_CA um arquivo que não pode ser lido";
}

void TestStartup::officeStationRefused()
{
    if (!m_office)
        QSKIP("no test database server");
    QFETCH(QString, keys);
    QFETCH(QString, message);
    // Closed beforehand, so the check after the failed start tells whether that start left a
    // connection open.
    CloseConnection(kMainConnection);
    ScriptedMessages messages;
    StartupOptions options;
    options.createMainWindow = false;
    options.settingsPath = writeOfficeSettings(keys);
    QVERIFY(StartProgram(options).exitStatus != 0);
    QCOMPARE(messages.shown().size(), 1);
    QCOMPARE(messages.shown().first().icon, MessageIcon::Error);
    QVERIFY2(messages.lastText().contains(message), qPrintable(messages.lastText()));
    QVERIFY(!MainDb().isOpen());
    OpenConnection(kMainConnection, TestDatabase::Settings(m_db));
}

void TestStartup::qtSpeaksPortuguese()
{
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    QVERIFY(app);
    QVERIFY2(InstallPortuguese(*app), "Qt's Brazilian Portuguese translation (qt6-translations-l10n) is installed");
    // A default-constructed QLocale takes the application's default locale, so InstallPortuguese
    // must set that as well as load the translations.
    QCOMPARE(QLocale().name(), QStringLiteral("pt_BR"));
    // The point groups thousands and the comma marks decimals: 1234.5 with two places is
    // "1.234,50".
    QCOMPARE(QLocale().toString(1234.5, 'f', 2), QStringLiteral("1.234,50"));

    QFileDialog dialog(nullptr, QStringLiteral("Salvar como PDF"), OutputFolderPath());
    // A native dialog would have no Qt buttons or labels to find below.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    QStringList buttons;
    // The "&" that marks a shortcut letter is removed, so "&Salvar" compares as "Salvar".
    for (QAbstractButton *b : dialog.findChild<QDialogButtonBox *>()->buttons())
        buttons << b->text().remove(QLatin1Char('&'));
    // The order of the buttons depends on the platform's style, so they are compared sorted.
    buttons.sort();
    QCOMPARE(buttons, (QStringList{QStringLiteral("Cancelar"), QStringLiteral("Salvar")}));
    QStringList labels;
    for (QLabel *l : dialog.findChildren<QLabel *>())
        labels << l->text().remove(QLatin1Char('&'));
    QVERIFY2(labels.contains(QStringLiteral("Procurar em:")), qPrintable(labels.join('|')));
    QVERIFY(!labels.contains(QStringLiteral("Look in:")));

    // The PDF dialog starts in the user's output folder, whatever the working folder.
    const QString proposed = ProposedPdfPath(QStringLiteral("Listagem de Cidades"));
    // The title becomes the file name, with ".pdf" added.
    QCOMPARE(QFileInfo(proposed).fileName(), QStringLiteral("Listagem de Cidades.pdf"));
    QCOMPARE(QFileInfo(proposed).absolutePath(), QDir(OutputFolderPath()).absolutePath());
    // The folder must already exist by the time the dialog is offered it.
    QVERIFY(QFileInfo(OutputFolderPath()).isDir());
    QVERIFY(QFileInfo(proposed).absolutePath() != QDir::currentPath());
}

// Creates the QApplication that qtSpeaksPortuguese fetches, then runs initTestCase and the other
// slots in the order they are declared.
QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
