/*
 * Gives the main connection an account of its own, so its session can be killed, and new logins
 * refused, from a second connection that keeps the suite's usual settings. Destruction puts the
 * main connection back on those settings before dropping the accounts.
 */
#include "lost_server.h"

#include "common/db.h"
#include "test_database.h"

#include <QStringList>

namespace {
const QString kKiller = QStringLiteral("LOST_SERVER_KILLER");
// The server picks an account by the host a client comes from, so each statement on the account is
// repeated for all three.
const QStringList kHosts = {QStringLiteral("%"), QStringLiteral("localhost"), QStringLiteral("127.0.0.1")};
}

LostServer::LostServer()
{
    const QString database = TestDatabase::SuiteName();
    m_user = QStringLiteral("u_") + database.mid(2, 60);
    OpenConnection(kKiller, TestDatabase::Settings(database));
    for (const QString &host : kHosts) {
        const QString account = QStringLiteral("'%1'@'%2'").arg(m_user, host);
        Exec(QStringLiteral("Drop User If Exists ") + account);
        Exec(QStringLiteral("Create User ") + account);
        Exec(QStringLiteral("Grant All On `%1`.* To ").arg(database) + account);
    }
    ConnectionSettings s = TestDatabase::Settings(database);
    s.user = m_user;
    OpenConnection(kMainConnection, s);
}

LostServer::~LostServer()
{
    Back();
    OpenConnection(kMainConnection, TestDatabase::Settings(TestDatabase::SuiteName()));
    for (const QString &host : kHosts)
        Exec(QStringLiteral("Drop User If Exists '%1'@'%2'").arg(m_user, host));
    CloseConnection(kKiller);
    QSqlDatabase::removeDatabase(kKiller);
}

void LostServer::Exec(const QString &statement)
{
    try {
        // False keeps Qt from opening a closed connection here.
        RunSql(statement, QSqlDatabase::database(kKiller, false));
    } catch (const DbError &e) {
        // Only warned about, since the destructor runs this too and must not throw.
        qWarning("%s: %s", qPrintable(statement), qPrintable(e.message()));
    }
}

void LostServer::Lose(bool away)
{
    const qint64 session = ServerSessionId(kMainConnection);
    // Locking stops new logins only, so the kill must follow; locking first leaves no gap for a
    // reconnect.
    if (away) {
        for (const QString &host : kHosts)
            Exec(QStringLiteral("Alter User '%1'@'%2' Account Lock").arg(m_user, host));
        m_lost = true;
    }
    if (session > 0)
        Exec(QStringLiteral("KILL CONNECTION ") + QString::number(session));
}

void LostServer::Back()
{
    if (!m_lost)
        return;
    for (const QString &host : kHosts)
        Exec(QStringLiteral("Alter User '%1'@'%2' Account Unlock").arg(m_user, host));
    m_lost = false;
}
