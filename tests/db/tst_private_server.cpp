// The program's own server (scripts/db.sh private, started by scripts/run.sh)
// is reached by its user alone: it listens on no TCP port, its socket lies in
// a folder only that user can open, and its files in folders only that user
// can read. A server of the same data folder started the way it once was (on
// 127.0.0.1, root without a password, reachable by every account of the
// computer) is restarted so, its databases kept.
#include "support/test_database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct ScriptRun {
    int exitCode = -1;
    QString output;
};

ScriptRun runDbScript(const QStringList &args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("bash"), QStringList{QStringLiteral(ORBEX_SOURCE_DIR "/scripts/db.sh")} + args);
    if (!p.waitForFinished(300000))
        return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll()).trimmed()};
}


// Open to its owner alone: no right at all for the group or the others.
bool OwnersAlone(const QString &path)
{
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                            | QFileDevice::ReadOther | QFileDevice::WriteOther
                                            | QFileDevice::ExeOther;
    const QFileInfo info(path);
    return info.isDir() && (info.permissions() & others) == 0;
}

} // namespace

class TestPrivateServer : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void reachedByItsUserAlone();
};

void TestPrivateServer::initTestCase()
{
    if (!TestDatabase::Available())
        QSKIP("no test database server (run through scripts/test.sh)");
}

void TestPrivateServer::reachedByItsUserAlone()
{
    // Short: a socket's path has room for about a hundred characters.
    QTemporaryDir dir(QStringLiteral("/tmp/orbex-ps-XXXXXX"));
    QVERIFY(dir.isValid());
    const QString data = dir.filePath(QStringLiteral("data/mariadb"));
    const QString sockets = dir.filePath(QStringLiteral("run"));
    const QString socket = sockets + QStringLiteral("/s.sock");
    const QString port = QString::number(TestDatabase::FreePort());
    struct Stop {
        QString data;
        ~Stop() { runDbScript({QStringLiteral("stop"), data}); }
    } stop{data};

    // The server as it was once started, its socket in a folder anyone opens.
    QVERIFY(QDir().mkpath(sockets));
    QVERIFY(QFile::setPermissions(sockets, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                               | QFileDevice::ReadGroup | QFileDevice::ExeGroup
                                               | QFileDevice::ReadOther | QFileDevice::ExeOther));
    ScriptRun r = runDbScript({QStringLiteral("start"), data, port, socket});
    QVERIFY2(r.exitCode == 0, qPrintable(r.output));
    r = runDbScript({QStringLiteral("client"), port, QStringLiteral("-e"),
                     QStringLiteral("CREATE DATABASE KEPT; CREATE TABLE KEPT.T (N INT); INSERT INTO KEPT.T VALUES (7)")});
    QVERIFY2(r.exitCode == 0, qPrintable(r.output));

    r = runDbScript({QStringLiteral("private"), data, socket});
    QVERIFY2(r.exitCode == 0, qPrintable(r.output));
    // No TCP listener: the port any account may open answers no more.
    r = runDbScript({QStringLiteral("client"), port, QStringLiteral("-e"), QStringLiteral("select 1")});
    QVERIFY2(r.exitCode != 0, qPrintable(r.output));
    r = runDbScript({QStringLiteral("client"), socket, QStringLiteral("-N"), QStringLiteral("-e"),
                     QStringLiteral("select @@skip_networking, (select N from KEPT.T)")});
    QVERIFY2(r.exitCode == 0, qPrintable(r.output));
    QCOMPARE(r.output, QStringLiteral("1\t7"));
    // Its socket's folder, its data and its temporary files: its user's alone.
    QVERIFY(OwnersAlone(sockets));
    QVERIFY(OwnersAlone(data));
    QVERIFY(OwnersAlone(data + QStringLiteral("-tmp")));

    // Started again: the private server running is kept, not restarted.
    const QString pid = [&] {
        QFile f(data + QStringLiteral("/mariadbd.pid"));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).trimmed() : QString();
    }();
    QVERIFY(!pid.isEmpty());
    r = runDbScript({QStringLiteral("private"), data, socket});
    QVERIFY2(r.exitCode == 0, qPrintable(r.output));
    QFile again(data + QStringLiteral("/mariadbd.pid"));
    QVERIFY(again.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromLatin1(again.readAll()).trimmed(), pid);
}

QTEST_GUILESS_MAIN(TestPrivateServer)
#include "tst_private_server.moc"
