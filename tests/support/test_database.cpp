#include "test_database.h"
#include "test_database_tls.h"

#include "common/sql.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlRecord>
#include <QTest>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
void (*g_afterOpen)() = nullptr;

QString port()
{
    return qEnvironmentVariable("ORBEX_TEST_PORT");
}

bool runScript(const QStringList &args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("bash"), args);
    if (!p.waitForFinished(300000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning("%s failed: %s", qPrintable(args.join(QLatin1Char(' '))), p.readAll().constData());
        return false;
    }
    return true;
}

enum class Copy { NoTemplate, Made, Failed };

// Database `name` made a copy of the template the test command loaded once
// from db/ (ORBEX_TEST_TEMPLATE, scripts/test-server.sh): the same tables
// and rows as a load of its own. A load runs a client process for every
// file and migration, several seconds of processor a suite, which across
// the suites was a good part of the whole test run on a small machine; the
// copy is a few statements on one connection. NoTemplate, with nothing done,
// when the server has none (a suite run by hand on a server of its own).
Copy copyOfTemplate(const QString &name)
{
    const QString templateName = qEnvironmentVariable("ORBEX_TEST_TEMPLATE");
    if (templateName.isEmpty())
        return Copy::NoTemplate;
    const QString connection = QStringLiteral("orbex_test_setup");
    Copy outcome = Copy::Failed;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), connection);
        db.setHostName(QStringLiteral("127.0.0.1"));
        db.setPort(port().toInt());
        db.setUserName(QStringLiteral("root"));
        QSqlQuery q(db);
        const auto run = [&](const QString &statement) {
            if (q.exec(statement))
                return true;
            qWarning("%s: %s", qPrintable(statement), qPrintable(q.lastError().text()));
            return false;
        };
        QStringList tables;
        if (!db.open()) {
            qWarning("cannot reach the test server: %s", qPrintable(db.lastError().text()));
        } else if (run(QStringLiteral("Select TABLE_NAME From information_schema.TABLES Where TABLE_SCHEMA = ")
                       + SqlQuote(templateName))) {
            while (q.next())
                tables << q.value(0).toString();
            outcome = tables.isEmpty() ? Copy::NoTemplate : Copy::Made;
        }
        if (outcome == Copy::Made) {
            const QString target = QStringLiteral("`%1`").arg(name);
            QStringList statements = TestDatabase::OwnServerAccounts().split(QStringLiteral("; "));
            statements << QStringLiteral("DROP DATABASE IF EXISTS ") + target
                       << QStringLiteral("CREATE DATABASE %1 CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci").arg(target);
            for (const QString &table : std::as_const(tables)) {
                const QString from = QStringLiteral("`%1`.`%2`").arg(templateName, table);
                const QString to = QStringLiteral("%1.`%2`").arg(target, table);
                statements << QStringLiteral("CREATE TABLE %1 LIKE %2").arg(to, from)
                           << QStringLiteral("INSERT INTO %1 SELECT * FROM %2").arg(to, from);
            }
            for (const QString &statement : std::as_const(statements)) {
                if (!run(statement)) {
                    outcome = Copy::Failed;
                    break;
                }
            }
        }
        q = QSqlQuery();
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return outcome;
}
}

bool TestDatabase::Available()
{
    return !port().isEmpty();
}

ConnectionSettings TestDatabase::Settings(const QString &name)
{
    // Over TCP on the test server's port: the client library takes the port
    // from MYSQL_TCP_PORT, which the test command exports.
    ConnectionSettings s{QStringLiteral("127.0.0.1"), name, QStringLiteral("root"), QString()};
    if (OverTls()) {
        s.user = QStringLiteral("orbex_tls");
        s.sslCa = TlsFile(QStringLiteral("ca.pem"));
    }
    return s;
}

QString TestDatabase::SuiteName()
{
    QString name = qEnvironmentVariable("ORBEX_TEST_NAME");
    if (name.isEmpty())
        name = QCoreApplication::applicationName();
    return QStringLiteral("t_") + name.toLower().replace(QLatin1Char('-'), QLatin1Char('_'));
}

bool TestDatabase::Create(const QString &name)
{
    if (!Available())
        return false;
    switch (copyOfTemplate(name)) {
    case Copy::Made:
        return true;
    case Copy::Failed:
        return false;
    case Copy::NoTemplate:
        break;
    }
    const QString script = QStringLiteral(ORBEX_SOURCE_DIR "/scripts/db.sh");
    // With the account of a suite over TLS, made by whichever suite comes first.
    if (!runScript({script, QStringLiteral("client"), port(), QStringLiteral("-e"),
                    OwnServerAccounts() + QStringLiteral("; DROP DATABASE IF EXISTS `%1`").arg(name)}))
        return false;
    return runScript({script, QStringLiteral("load"), port(), name});
}

bool TestDatabase::CreateAndOpen(const QString &name)
{
    if (!Create(name))
        return false;
    try {
        OpenConnection(kMainConnection, Settings(name));
    } catch (const DbError &e) {
        qWarning("cannot open %s: %s", qPrintable(name), qPrintable(e.message()));
        return false;
    }
    if (g_afterOpen)
        g_afterOpen();
    return true;
}

void TestDatabase::SetAfterOpen(void (*afterOpen)())
{
    g_afterOpen = afterOpen;
}

void TestDatabase::Exec(const QString &statement)
{
    try {
        RunSql(statement);
        // A table emptied whole is a suite's fresh start between its cases:
        // its numbers start over, as a new database's would.
        static const QRegularExpression emptied(QStringLiteral("^\\s*Delete\\s+From\\s+(\\w+)\\s*$"),
                                                QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch m = emptied.match(statement);
        if (m.hasMatch()) {
            try {
                RunSql(QStringLiteral("Delete From ORBEX_NUMERACAO Where TAB = ") + SqlQuote(m.captured(1).toUpper()));
            } catch (const DbError &) {
                // A database not made from db/ (an import's source) keeps no marks.
            }
        }
    } catch (const DbError &e) {
        QFAIL(qPrintable(QStringLiteral("%1\n%2").arg(e.message(), statement)));
    }
}

QString TestDatabase::Scalar(const QString &statement)
{
    QSqlQuery q = RunSql(statement);
    return q.next() ? FieldText(q, 0) : QString();
}

QStringList TestDatabase::Rows(const QString &statement)
{
    QSqlQuery q = RunSql(statement);
    QStringList rows;
    const int columns = q.record().count();
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < columns; ++i)
            cells << FieldText(q, i);
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

bool TestDatabase::CreateCepFixture()
{
    if (!Available())
        return false;
    // The test command loads the fixture once for all suites; a suite run by
    // hand loads it when the server does not have it yet.
    QSqlQuery q = RunSql(QStringLiteral("Show Databases Like 'PRAVIA-CEP'"));
    if (q.next())
        return true;
    return runScript({QStringLiteral(ORBEX_SOURCE_DIR "/scripts/load-cep.sh"), port(), QStringLiteral("--fixture")});
}

int TestDatabase::FreePort()
{
    // Below the kernel's range of ephemeral ports (32768 and up): a port
    // the kernel hands out could go, between this check and the server's
    // start, to the local end of any of the connections the suites running
    // beside this one open. Above the test server's own range (20000-29999).
    // A port found free is also held for this process's life by a lock of
    // its own (released by the system when the process ends, however it
    // ends): nothing listens on it between this check and the server's
    // start, or between a stop and a restart, and the suites running beside
    // this one skip it instead of starting their own server on it.
    const QString folder = QDir::tempPath() + QStringLiteral("/orbex-test-ports-") + QString::number(::getuid());
    QDir().mkpath(folder);
    for (int attempt = 0; attempt < 500; ++attempt) {
        const int port = 30000 + int(QRandomGenerator::global()->bounded(2768));
        const QByteArray lockPath = QFile::encodeName(folder + QStringLiteral("/%1.lock").arg(port));
        // Without a folder of its own for the locks, the check alone, as before.
        const int lock = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (lock >= 0 && ::flock(lock, LOCK_EX | LOCK_NB) != 0) {
            ::close(lock);
            continue;
        }
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(quint16(port));
        const bool free = ::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0;
        ::close(fd);
        if (free)
            return port; // the lock stays open until the process ends
        if (lock >= 0)
            ::close(lock);
    }
    return 0;
}
