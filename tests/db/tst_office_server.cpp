// An office's own server, its root with a password, on a port of its own and
// taking encrypted connections only: the project's commands create, migrate
// and fill a database there through an option file or a password asked for,
// and never put the password where other accounts read it (command lines,
// the environment); -p asks on the terminal whatever standard input is. What
// db/ holds makes a database with the stock client. A station's encrypted
// session that drops once open is a lost connection, not a refused
// certificate.
#include "common/db.h"
#include "common/unit_of_work.h"
#include "support/commit_relay.h"
#include "support/office_server.h"
#include "support/test_database.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <unistd.h>

namespace {

struct Run {
    int exitCode = -1;
    QString output;
};

// One mariadb client run as the wrapper recorded it: its arguments, and
// whether its environment held MYSQL_PWD.
struct ClientRun {
    QStringList arguments;
    bool passwordInEnvironment = false;
};

} // namespace

class TestOfficeServer : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void createdMigratedAndFilledThroughAnOptionFile();
    void passwordAskedForOnce();
    void passwordAskedOnTheTerminalWhateverStandardInput();
    void passwordWithoutATerminal();
    void droppedEncryptedSessionIsALostConnection();
    void serverCertificateOfTheAuthority_data();
    void serverCertificateOfTheAuthority();
    void passwordOnTheCommandLineRefused_data();
    void passwordOnTheCommandLineRefused();
    void databaseMadeByHandFromDb();
    void stationAccountOfTheReadme();

private:
    // Runs a script of scripts/ with the mariadb client recorded, without a
    // terminal (in a session of its own).
    Run script(const QString &name, const QStringList &args, const QByteArray &input = {});
    // The same on a terminal of its own (a pseudo-terminal, script(1)), its
    // standard input the file `input`; `typed` is typed on the terminal once
    // the password is asked for, as a person types it.
    Run onTerminal(const QString &name, const QStringList &args, const QString &input, const QByteArray &typed);
    // A process with the mariadb client recorded, in a session of its own.
    void prepare(QProcess &p) const;
    QList<ClientRun> clientRuns() const;
    void verifyNoPasswordShown();
    QString adminFile() const { return QStringLiteral("--defaults-extra-file=") + m_server->File(QStringLiteral("admin.cnf")); }

    std::unique_ptr<OfficeServer> m_server;
    QTemporaryDir m_bin;
};

void TestOfficeServer::initTestCase()
{
    if (!TestDatabase::Available())
        QSKIP("no test database server (run through scripts/test.sh)");
    m_server = std::make_unique<OfficeServer>();
    QVERIFY2(m_server->error().isEmpty(), qPrintable(m_server->error()));
    // A mariadb ahead of the real one on the path writes down how each run
    // of the client was started (what /proc shows of it to every account)
    // and whether its environment carries a password.
    QVERIFY(m_bin.isValid());
    const QString real = QStandardPaths::findExecutable(QStringLiteral("mariadb"));
    QVERIFY(!real.isEmpty());
    QFile wrapper(m_bin.filePath(QStringLiteral("mariadb")));
    QVERIFY(wrapper.open(QIODevice::WriteOnly));
    wrapper.write(QStringLiteral("#!/bin/sh\n"
                                 "{ echo '--run'; tr '\\0' '\\n' </proc/$$/cmdline | tail -n +3;\n"
                                 "  tr '\\0' '\\n' </proc/$$/environ | grep -q '^MYSQL_PWD=' && echo '--MYSQL_PWD'; } >>'%1'\n"
                                 "exec '%2' \"$@\"\n")
                      .arg(m_bin.filePath(QStringLiteral("runs.log")), real)
                      .toUtf8());
    wrapper.close();
    QVERIFY(wrapper.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
}

void TestOfficeServer::init()
{
    QFile::remove(m_bin.filePath(QStringLiteral("runs.log")));
}

void TestOfficeServer::prepare(QProcess &p) const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PATH"), m_bin.path() + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    // Never the terminal the tests were started from.
    p.setChildProcessModifier([] { ::setsid(); });
}

Run TestOfficeServer::script(const QString &name, const QStringList &args, const QByteArray &input)
{
    QProcess p;
    prepare(p);
    p.start(QStringLiteral("bash"), QStringList{QStringLiteral(ORBEX_SOURCE_DIR "/scripts/") + name} + args);
    p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(300000))
        return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
}

Run TestOfficeServer::onTerminal(const QString &name, const QStringList &args, const QString &input,
                                 const QByteArray &typed)
{
    const auto quoted = [](QString word) {
        return QLatin1Char('\'') + word.replace(QLatin1Char('\''), QStringLiteral("'\\''")) + QLatin1Char('\'');
    };
    QString command = quoted(QStringLiteral("bash")) + QLatin1Char(' ')
                      + quoted(QStringLiteral(ORBEX_SOURCE_DIR "/scripts/") + name);
    for (const QString &arg : args)
        command += QLatin1Char(' ') + quoted(arg);
    command += QStringLiteral(" <") + quoted(input);
    QProcess p;
    prepare(p);
    p.start(QStringLiteral("script"), {QStringLiteral("-qec"), command, QStringLiteral("/dev/null")});
    QByteArray output;
    while (!output.contains("Enter password:") && p.waitForReadyRead(60000))
        output += p.readAll();
    p.write(typed + '\n');
    if (!p.waitForFinished(300000))
        return {};
    output += p.readAll();
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(output)};
}

QList<ClientRun> TestOfficeServer::clientRuns() const
{
    QFile log(m_bin.filePath(QStringLiteral("runs.log")));
    QList<ClientRun> runs;
    if (!log.open(QIODevice::ReadOnly))
        return runs;
    for (const QString &line : QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line == QLatin1String("--run"))
            runs.append(ClientRun{});
        else if (line == QLatin1String("--MYSQL_PWD") && !runs.isEmpty())
            runs.last().passwordInEnvironment = true;
        else if (!runs.isEmpty())
            runs.last().arguments << line;
    }
    return runs;
}

void TestOfficeServer::verifyNoPasswordShown()
{
    const QList<ClientRun> runs = clientRuns();
    QVERIFY(!runs.isEmpty());
    for (const ClientRun &run : runs) {
        QVERIFY2(!run.passwordInEnvironment, qPrintable(run.arguments.join(QLatin1Char(' '))));
        for (const QString &argument : run.arguments)
            QVERIFY2(!argument.contains(QStringLiteral("ofi#cina")) && !argument.startsWith(QStringLiteral("--password"))
                         && !(argument.startsWith(QStringLiteral("-p")) && argument.size() > 2),
                     qPrintable(argument));
        // The option file comes first, or the client does not read it.
        QVERIFY2(run.arguments.value(0).startsWith(QStringLiteral("--defaults-")),
                 qPrintable(run.arguments.join(QLatin1Char(' '))));
    }
}

void TestOfficeServer::createdMigratedAndFilledThroughAnOptionFile()
{
    // The README's commands, as an administrator runs them on the station of
    // their choice with the option file holding root's password.
    Run r = script(QStringLiteral("db.sh"), {QStringLiteral("load"), adminFile(), QStringLiteral("ORBEX")});
    QVERIFY2(r.exitCode == 0, qPrintable(r.output));
    QVERIFY2(r.output.contains(QStringLiteral("database ORBEX created")), qPrintable(r.output));
    verifyNoPasswordShown();
    QCOMPARE(m_server->Root(QStringLiteral("Select count(*) From ORBEX.ORBEX_MIGRACOES")),
             QString::number(QDir(QStringLiteral(ORBEX_SOURCE_DIR "/db/migrations"))
                                 .entryList({QStringLiteral("*.sql")}, QDir::Files)
                                 .size()));
    // Over an encrypted connection: the server takes no other.
    QVERIFY(m_server->Root(QStringLiteral("Show Status Like 'Ssl_cipher'")).startsWith(QStringLiteral("Ssl_cipher\tTLS")));

    // A newer version's migrations.
    QTemporaryDir newer;
    QVERIFY(newer.isValid());
    for (const QString &f : QDir(QStringLiteral(ORBEX_SOURCE_DIR "/db/migrations")).entryList({QStringLiteral("*.sql")}))
        QVERIFY(QFile::copy(QStringLiteral(ORBEX_SOURCE_DIR "/db/migrations/") + f, newer.filePath(f)));
    QFile later(newer.filePath(QStringLiteral("9990_newer_version.sql")));
    QVERIFY(later.open(QIODevice::WriteOnly));
    later.write("CREATE TABLE NEWER_VERSION (ID INT) ENGINE=InnoDB;\n");
    later.close();
    init();
    qputenv("ORBEX_MIGRATIONS_DIR", newer.path().toUtf8());
    r = script(QStringLiteral("db.sh"), {QStringLiteral("migrate"), adminFile(), QStringLiteral("ORBEX")});
    qunsetenv("ORBEX_MIGRATIONS_DIR");
    QVERIFY2(r.exitCode == 0, qPrintable(r.output));
    QCOMPARE(r.output.trimmed(), QStringLiteral("applying migration 9990_newer_version.sql"));
    verifyNoPasswordShown();
    QCOMPARE(m_server->Root(QStringLiteral("Select ARQ From ORBEX.ORBEX_MIGRACOES Where ARQ Like '99%'")),
             QStringLiteral("9990_newer_version.sql"));

    // The postal-code directory on the same server.
    init();
    r = script(QStringLiteral("load-cep.sh"), {adminFile(), QStringLiteral("--fixture")});
    QVERIFY2(r.exitCode == 0, qPrintable(r.output));
    QVERIFY2(r.output.contains(QStringLiteral("PRAVIA-CEP: 5 localities")), qPrintable(r.output));
    verifyNoPasswordShown();

    // Without the password the server's own refusal is told.
    init();
    r = script(QStringLiteral("load-cep.sh"), {QStringLiteral("-h"), QStringLiteral("127.0.0.1"), QStringLiteral("-P"),
                                               QString::number(m_server->port()), QStringLiteral("-u"),
                                               QStringLiteral("root"), QStringLiteral("--replace")});
    QVERIFY(r.exitCode != 0);
    QVERIFY2(r.output.contains(QStringLiteral("Access denied for user 'root'")), qPrintable(r.output));
}

void TestOfficeServer::passwordAskedForOnce()
{
    // -p: asked once (on the terminal) for every client the command runs;
    // the runs read it from a file of this user's alone, gone when the
    // command ends.
    const QStringList server{QStringLiteral("-h"), QStringLiteral("127.0.0.1"), QStringLiteral("-P"),
                             QString::number(m_server->port()), QStringLiteral("-u"), QStringLiteral("root"),
                             QStringLiteral("-p"), QStringLiteral("--ssl-ca=") + m_server->File(QStringLiteral("ca.pem"))};
    Run r = onTerminal(QStringLiteral("load-cep.sh"), server + QStringList{QStringLiteral("--replace"), QStringLiteral("--fixture")},
                       QStringLiteral("/dev/null"), OfficeServer::RootPassword().toUtf8());
    QVERIFY2(r.exitCode == 0, qPrintable(r.output));
    QVERIFY2(r.output.contains(QStringLiteral("PRAVIA-CEP: 5 localities")), qPrintable(r.output));
    const QList<ClientRun> runs = clientRuns();
    QVERIFY(runs.size() > 5);
    verifyNoPasswordShown();
    const QString file = runs.first().arguments.first().section(QLatin1Char('='), 1);
    QVERIFY(!QFile::exists(file));

    // The option file and -p together: the password typed, the rest from the file.
    init();
    r = onTerminal(QStringLiteral("db.sh"), {QStringLiteral("client"), adminFile(), QStringLiteral("-p"), QStringLiteral("-N"),
                                             QStringLiteral("-e"), QStringLiteral("Select @@port")},
                   QStringLiteral("/dev/null"), OfficeServer::RootPassword().toUtf8());
    QVERIFY2(r.exitCode == 0, qPrintable(r.output));
    QCOMPARE(r.output.section(QStringLiteral("Enter password:"), 1).trimmed(), QString::number(m_server->port()));
    verifyNoPasswordShown();
}

void TestOfficeServer::passwordAskedOnTheTerminalWhateverStandardInput()
{
    // The README's way to load a moved database: the dump on standard input,
    // the password typed on the terminal; the dump's first line is no
    // password, and the whole dump reaches the server.
    QCOMPARE(m_server->Root(QStringLiteral("CREATE DATABASE ORBEX_MOVIDO")), QString());
    QTemporaryDir work;
    QVERIFY(work.isValid());
    QFile dump(work.filePath(QStringLiteral("orbex.sql")));
    QVERIFY(dump.open(QIODevice::WriteOnly));
    dump.write("CREATE TABLE MOVIDA (ID INT) ENGINE=InnoDB;\nINSERT INTO MOVIDA VALUES (1), (2);\n");
    dump.close();
    const Run r = onTerminal(QStringLiteral("db.sh"),
                             {QStringLiteral("client"), QStringLiteral("-h"), QStringLiteral("127.0.0.1"), QStringLiteral("-P"),
                              QString::number(m_server->port()), QStringLiteral("-u"), QStringLiteral("root"), QStringLiteral("-p"),
                              QStringLiteral("--ssl-ca=") + m_server->File(QStringLiteral("ca.pem")), QStringLiteral("ORBEX_MOVIDO")},
                             dump.fileName(), OfficeServer::RootPassword().toUtf8());
    QVERIFY2(r.exitCode == 0, qPrintable(r.output));
    QCOMPARE(m_server->Root(QStringLiteral("Select Sum(ID) From ORBEX_MOVIDO.MOVIDA")), QStringLiteral("3"));
    verifyNoPasswordShown();
}

void TestOfficeServer::passwordWithoutATerminal()
{
    // No terminal to ask on: said so, and nothing read from standard input
    // or sent to the server.
    const Run r = script(QStringLiteral("db.sh"),
                         {QStringLiteral("client"), QStringLiteral("-h"), QStringLiteral("127.0.0.1"), QStringLiteral("-P"),
                          QString::number(m_server->port()), QStringLiteral("-u"), QStringLiteral("root"), QStringLiteral("-p"),
                          QStringLiteral("--ssl-ca=") + m_server->File(QStringLiteral("ca.pem"))},
                         OfficeServer::RootPassword().toUtf8() + "\nSelect 1;\n");
    QCOMPARE(r.exitCode, 2);
    QVERIFY2(r.output.contains(QStringLiteral("-p pede a senha no terminal, e este comando não tem um terminal")),
             qPrintable(r.output));
    QVERIFY(clientRuns().isEmpty());
}

void TestOfficeServer::droppedEncryptedSessionIsALostConnection()
{
    // A station's session over TLS that the server ends once it is open
    // (a restart, the network, an administrator): the client library says
    // "TLS/SSL error" for it. A reading runs again on a new session; a unit
    // of work is undone, and told so, never as a refused certificate.
    QCOMPARE(m_server->Root(QStringLiteral("CREATE DATABASE IF NOT EXISTS ORBEX_QUEDA; "
                                           "CREATE TABLE IF NOT EXISTS ORBEX_QUEDA.T (ID INT) ENGINE=InnoDB")),
             QString());
    const QString name = QStringLiteral("ESTACAO_TLS");
    ConnectionSettings s{QStringLiteral("127.0.0.1"), QStringLiteral("ORBEX_QUEDA"), QStringLiteral("root"),
                         OfficeServer::RootPassword(), m_server->port()};
    s.sslCa = m_server->File(QStringLiteral("ca.pem"));
    OpenConnection(name, s);
    const auto kill = [&] {
        QCOMPARE(m_server->Root(QStringLiteral("KILL CONNECTION %1").arg(ServerSessionId(name))), QString());
    };
    const QSqlDatabase db = QSqlDatabase::database(name, false);
    const qint64 first = ServerSessionId(name);
    kill();
    try {
        QSqlQuery q = RunSql(QStringLiteral("Show Status Like 'Ssl_cipher'"), db);
        QVERIFY(q.next());
        QVERIFY2(q.value(1).toString().startsWith(QStringLiteral("TLS")), qPrintable(q.value(1).toString()));
    } catch (const DbError &e) {
        QFAIL(qPrintable(e.message()));
    }
    QVERIFY(ServerSessionId(name) != first);

    try {
        RunUnitOfWork(
            [&] {
                RunSql(QStringLiteral("Insert Into T Values (1)"), db);
                kill();
                RunSql(QStringLiteral("Insert Into T Values (2)"), db);
            },
            db);
        QFAIL("a unit of work on a dropped session was taken for saved");
    } catch (const DbError &e) {
        QCOMPARE(e.failure(), DbFailure::NotSaved);
        QVERIFY2(!e.message().contains(QStringLiteral("certificado")), qPrintable(e.message()));
    }
    QCOMPARE(m_server->Root(QStringLiteral("Select Count(*) From ORBEX_QUEDA.T")), QStringLiteral("0"));
    CloseConnection(name);
    QSqlDatabase::removeDatabase(name);
}

void TestOfficeServer::passwordOnTheCommandLineRefused_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("option");
    QTest::newRow("db.sh -pSECRET") << "db.sh" << "-p" + OfficeServer::RootPassword();
    QTest::newRow("db.sh --password=SECRET") << "db.sh" << "--password=" + OfficeServer::RootPassword();
    QTest::newRow("load-cep.sh -pSECRET") << "load-cep.sh" << "-p" + OfficeServer::RootPassword();
}

void TestOfficeServer::passwordOnTheCommandLineRefused()
{
    QFETCH(QString, script);
    QFETCH(QString, option);
    QStringList args{QStringLiteral("-h"), QStringLiteral("127.0.0.1"), QStringLiteral("-P"), QString::number(m_server->port()),
                     QStringLiteral("-u"), QStringLiteral("root"), option};
    if (script == QLatin1String("db.sh"))
        args = QStringList{QStringLiteral("migrate")} + args + QStringList{QStringLiteral("ORBEX")};
    const Run r = this->script(script, args);
    QCOMPARE(r.exitCode, 2);
    QVERIFY2(r.output.contains(QStringLiteral("no password on the command line")), qPrintable(r.output));
    QVERIFY(clientRuns().isEmpty());
}

void TestOfficeServer::databaseMadeByHandFromDb()
{
    // The stock client alone, as the README describes what scripts/db.sh load
    // does: schema, seed rows, then each migration, recorded.
    const QString db = QStringLiteral("ORBEX_A_MAO");
    QCOMPARE(m_server->Root(QStringLiteral("CREATE DATABASE %1 CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci").arg(db)),
             QString());
    // In one run of the client, fed the files in that order.
    QTemporaryDir work;
    QVERIFY(work.isValid());
    QFile stream(work.filePath(QStringLiteral("orbex.sql")));
    QVERIFY(stream.open(QIODevice::WriteOnly));
    const QDir dir(QStringLiteral(ORBEX_SOURCE_DIR "/db"));
    const auto append = [&](const QString &path) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        stream.write(f.readAll() + '\n');
    };
    for (const QString &folder : {QStringLiteral("schema"), QStringLiteral("seed")})
        for (const QString &f : QDir(dir.filePath(folder)).entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
            append(dir.filePath(folder + QLatin1Char('/') + f));
    const QStringList migrations =
        QDir(dir.filePath(QStringLiteral("migrations"))).entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    for (const QString &f : migrations) {
        append(dir.filePath(QStringLiteral("migrations/") + f));
        stream.write(QStringLiteral("INSERT INTO ORBEX_MIGRACOES (ARQ) VALUES ('%1');\n").arg(f).toUtf8());
    }
    stream.close();
    QProcess client;
    client.setProcessChannelMode(QProcess::MergedChannels);
    client.setStandardInputFile(stream.fileName());
    client.start(QStringLiteral("mariadb"), {adminFile(), db});
    QVERIFY(client.waitForFinished(120000));
    QVERIFY2(client.exitStatus() == QProcess::NormalExit && client.exitCode() == 0, client.readAll().constData());
    // Nothing left for the project's own command to apply.
    const Run r = script(QStringLiteral("db.sh"), {QStringLiteral("migrate"), adminFile(), db});
    QVERIFY2(r.exitCode == 0, qPrintable(r.output));
    QCOMPARE(r.output.trimmed(), QString());
    QCOMPARE(m_server->Root(QStringLiteral("Select ARQ From %1.ORBEX_MIGRACOES Order By ARQ").arg(db)).split(QLatin1Char('\n')),
             migrations);
}

void TestOfficeServer::stationAccountOfTheReadme()
{
    // The README's statements for a station that presents a certificate of
    // its own, as an administrator types them, with this server's stand-ins
    // for the office's addresses, database and the subjects of step 1.
    QFile readme(QStringLiteral(ORBEX_SOURCE_DIR "/README.md"));
    QVERIFY(readme.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(readme.readAll());
    const QString step = text.section(QStringLiteral("3. **The database user.**"), 1).section(QStringLiteral("\n4. **"), 0, 0);
    QVERIFY(!step.isEmpty());
    QStringList statements;
    for (const QString &line : step.split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("       ")) && line.contains(QStringLiteral("'orbex_estacao1'")))
            statements << line.trimmed();
    QCOMPARE(statements.size(), 2);
    QVERIFY2(statements.first().startsWith(QStringLiteral("CREATE USER")) && statements.first().contains(QStringLiteral("REQUIRE X509")),
             qPrintable(statements.first()));
    const auto forThisServer = [](QString statement) {
        return statement.replace(QStringLiteral("'...'"), QStringLiteral("'senha-estacao1'"))
            .replace(QStringLiteral("'192.168.0.%'"), QStringLiteral("'%'"))
            .replace(QStringLiteral(" ON ORBEX.*"), QStringLiteral(" ON ORBEX_LEIAME.*"));
    };
    QCOMPARE(m_server->Root(QStringLiteral("CREATE DATABASE ORBEX_LEIAME; CREATE TABLE ORBEX_LEIAME.T (ID INT); ")
                            + forThisServer(statements.join(QLatin1Char(' ')))),
             QString());

    const QString name = QStringLiteral("ESTACAO1");
    ConnectionSettings station{QStringLiteral("127.0.0.1"), QStringLiteral("ORBEX_LEIAME"), QStringLiteral("orbex_estacao1"),
                               QStringLiteral("senha-estacao1"), m_server->port()};
    station.sslCa = m_server->File(QStringLiteral("ca.pem"));
    ConnectionSettings withCertificate = station;
    withCertificate.sslCert = m_server->File(QStringLiteral("client-cert.pem"));
    withCertificate.sslKey = m_server->File(QStringLiteral("client-key.pem"));
    const auto connects = [&](const ConnectionSettings &s) {
        try {
            OpenConnection(name, s);
            RunSql(QStringLiteral("Insert Into T Values (1)"), QSqlDatabase::database(name, false));
            CloseConnection(name);
            return QString();
        } catch (const DbError &e) {
            CloseConnection(name);
            return e.message();
        }
    };
    QCOMPARE(connects(withCertificate), QString());
    // The password alone is refused.
    QVERIFY(connects(station).startsWith(DbError(DbFailure::AccessDenied, QString()).sentence()));

    // The clause that takes one station's certificate alone.
    const QRegularExpression clause(QStringLiteral("`(REQUIRE SUBJECT '[^']*' AND\\s+ISSUER '[^']*')`"));
    QString require = clause.match(step).captured(1).simplified();
    QVERIFY2(require.contains(QStringLiteral("'/CN=estacao1'")) && require.contains(QStringLiteral("'/CN=ORBEX AC estacoes'")),
             qPrintable(step));
    // The README's subjects name another station's certificate than this one's.
    QCOMPARE(m_server->Root(QStringLiteral("ALTER USER 'orbex_estacao1'@'%' ") + require), QString());
    QVERIFY(connects(withCertificate).startsWith(DbError(DbFailure::AccessDenied, QString()).sentence()));
    require.replace(QStringLiteral("'/CN=estacao1'"), QStringLiteral("'/CN=estacao'"))
        .replace(QStringLiteral("'/CN=ORBEX AC estacoes'"), QStringLiteral("'/CN=ORBEX teste AC estacoes'"));
    QCOMPARE(m_server->Root(QStringLiteral("ALTER USER 'orbex_estacao1'@'%' ") + require), QString());
    QCOMPARE(connects(withCertificate), QString());
    QCOMPARE(m_server->Root(QStringLiteral("Select Count(*) From ORBEX_LEIAME.T")), QStringLiteral("2"));
    QSqlDatabase::removeDatabase(name);
}

void TestOfficeServer::serverCertificateOfTheAuthority_data()
{
    QTest::addColumn<QString>("certificate");
    QTest::addColumn<bool>("taken");
    QTest::newRow("the server's own") << "server" << true;
    // The stations' certificates come from an authority of their own: a
    // station's key never lets its holder pose as the server.
    QTest::newRow("a station's own, shown by a server") << "client" << false;
}

// A station reaches the office server through a relay that shows the
// certificate of the case as the server's.
void TestOfficeServer::serverCertificateOfTheAuthority()
{
    QFETCH(QString, certificate);
    QFETCH(bool, taken);
    CommitRelay relay(m_server->port(), m_server->File(certificate + QStringLiteral("-cert.pem")),
                      m_server->File(certificate + QStringLiteral("-key.pem")));
    ConnectionSettings s{QStringLiteral("127.0.0.1"), QString(), QStringLiteral("root"), OfficeServer::RootPassword(),
                         relay.port()};
    s.sslCa = m_server->File(QStringLiteral("ca.pem"));
    const QString name = QStringLiteral("ESTACAO_CERTIFICADO");
    try {
        OpenConnection(name, s);
        QVERIFY2(taken, "a station's certificate was taken for the server's");
        QSqlQuery q = RunSql(QStringLiteral("Show Status Like 'Ssl_cipher'"), QSqlDatabase::database(name, false));
        QVERIFY(q.next());
        QVERIFY2(q.value(1).toString().startsWith(QStringLiteral("TLS")), qPrintable(q.value(1).toString()));
    } catch (const DbError &e) {
        QVERIFY2(!taken, qPrintable(e.message()));
        QCOMPARE(e.failure(), DbFailure::EncryptionFailed);
        QVERIFY2(e.message().startsWith(QStringLiteral("Não foi possível estabelecer a conexão criptografada")),
                 qPrintable(e.message()));
    }
    CloseConnection(name);
    QSqlDatabase::removeDatabase(name);
}

QTEST_GUILESS_MAIN(TestOfficeServer)
#include "tst_office_server.moc"
