/*
 * Sets up a throwaway MySQL server that takes encrypted connections only, with openssl for the
 * certificates and the db.sh script for the server. The constructor goes in one fixed order:
 * certificates, start, root's passwords through the socket, then the option file that Root()
 * connects with. The first step to fail leaves its text in m_error and ends the constructor, so
 * the later ones are not tried. Everything is written inside m_dir, which goes with the object.
 */
#include "office_server.h"

#include "common/sql.h"
#include "test_database.h"

#include <QFile>
#include <QProcess>
#include <QSysInfo>

namespace {
const QString kScript = QStringLiteral(ORBEX_SOURCE_DIR "/scripts/db.sh");
}

// A failed step does not throw: the object exists all the same, so check error() before using
// port() or Root().
OfficeServer::OfficeServer()
    // Short: a socket's path has room for about a hundred characters.
    : m_dir(QStringLiteral("/tmp/orbex-of-XXXXXX"))
{
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return;
    }
    // The authority, the server's certificate for 127.0.0.1 signed by it, the
    // stations' authority and a station's own certificate signed by that
    // one, and an authority that signed none.
    const QStringList key{QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                          QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
    // One call makes both the key and a certificate signed with that same key: "ca" gives
    // ca-key.pem and ca.pem. The key is left without a passphrase (-nodes), or openssl would stop
    // to ask for one.
    const auto authority = [&](const QString &name, const QString &subject) {
        return run(QStringLiteral("openssl"), QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + key
                                                  + QStringList{QStringLiteral("-keyout"), File(name + QStringLiteral("-key.pem")),
                                                                QStringLiteral("-out"), File(name + QStringLiteral(".pem")),
                                                                QStringLiteral("-days"), QStringLiteral("2"),
                                                                QStringLiteral("-subj"), subject});
    };
    // Clients that verify the host compare it with these names. They go in through -extfile when
    // the certificate is signed.
    QFile names(File(QStringLiteral("names.cnf")));
    if (!names.open(QIODevice::WriteOnly) || names.write("subjectAltName=IP:127.0.0.1,DNS:localhost\n") <= 0) {
        m_error = names.errorString();
        return;
    }
    // Closing writes out what QFile still buffers; openssl is another process and would otherwise
    // find the file empty.
    names.close();
    // Makes a key and a request, then has the authority `by` sign the request; "server" ends as
    // server-key.pem and server-cert.pem. The authority's own files must exist by then, so the
    // authorities come first below.
    const auto signedBy = [&](const QString &name, const QString &subject, const QString &by) {
        return run(QStringLiteral("openssl"), QStringList{QStringLiteral("req")} + key
                                                     + QStringList{QStringLiteral("-keyout"), File(name + QStringLiteral("-key.pem")),
                                                                   QStringLiteral("-out"), File(name + QStringLiteral(".csr")),
                                                                   QStringLiteral("-subj"), subject})
               && run(QStringLiteral("openssl"),
                      {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), File(name + QStringLiteral(".csr")),
                       QStringLiteral("-CA"), File(by + QStringLiteral(".pem")), QStringLiteral("-CAkey"),
                       File(by + QStringLiteral("-key.pem")), QStringLiteral("-CAcreateserial"), QStringLiteral("-days"),
                       QStringLiteral("2"), QStringLiteral("-extfile"), File(QStringLiteral("names.cnf")), QStringLiteral("-out"),
                       File(name + QStringLiteral("-cert.pem"))});
    };
    if (!authority(QStringLiteral("ca"), QStringLiteral("/CN=ORBEX teste AC"))
        || !authority(QStringLiteral("stations-ca"), QStringLiteral("/CN=ORBEX teste AC estacoes"))
        || !authority(QStringLiteral("other-ca"), QStringLiteral("/CN=Outra AC"))
        || !signedBy(QStringLiteral("server"), QStringLiteral("/CN=127.0.0.1"), QStringLiteral("ca"))
        || !signedBy(QStringLiteral("client"), QStringLiteral("/CN=estacao"), QStringLiteral("stations-ca")))
        return;

    m_port = TestDatabase::FreePort();
    const QString socket = File(QStringLiteral("s.sock"));
    // Set before the start is tried, so the destructor also runs the stop after a start that
    // failed half way.
    m_started = true;
    // The server checks the stations against stations-ca.pem, while clients check the server
    // against ca.pem. Requiring secure transport does not shut out the socket, which MySQL counts
    // as secure.
    if (!run(QStringLiteral("bash"), {kScript, QStringLiteral("start"), File(QStringLiteral("data")), QString::number(m_port), socket,
                                      QStringLiteral("--ssl-ca=") + File(QStringLiteral("stations-ca.pem")),
                                      QStringLiteral("--ssl-cert=") + File(QStringLiteral("server-cert.pem")),
                                      QStringLiteral("--ssl-key=") + File(QStringLiteral("server-key.pem")),
                                      QStringLiteral("--require-secure-transport=ON")}))
        return;
    // Every root account gets the password (the one of this computer's
    // name included), through the socket, before anything reaches the port.
    const QString password = SqlQuote(RootPassword());
    QString accounts = QStringLiteral("ALTER USER root@localhost IDENTIFIED BY %1").arg(password);
    // IF EXISTS, because the root accounts a server begins with vary, and a missing one would fail
    // the whole batch.
    for (const QString &host : {QStringLiteral("127.0.0.1"), QStringLiteral("::1"), QSysInfo::machineHostName()})
        accounts += QStringLiteral("; ALTER USER IF EXISTS root@%1 IDENTIFIED BY %2").arg(SqlQuote(host), password);
    // All in one call: once root@localhost has its password, a second client without it would be
    // refused.
    if (!run(QStringLiteral("bash"), {kScript, QStringLiteral("client"), socket, QStringLiteral("-e"), accounts}))
        return;

    QString quoted = RootPassword();
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
    QFile options(File(QStringLiteral("admin.cnf")));
    if (!options.open(QIODevice::WriteOnly)) {
        m_error = options.errorString();
        return;
    }
    options.write(QStringLiteral("[client]\nhost=127.0.0.1\nport=%1\nuser=root\npassword=\"%2\"\nssl-ca=%3\n")
                      .arg(QString::number(m_port), quoted, File(QStringLiteral("ca.pem")))
                      .toUtf8());
}

// The members outlive this body, so the server is stopped while its folder is still there; m_dir
// removes it afterwards.
OfficeServer::~OfficeServer()
{
    if (m_started)
        run(QStringLiteral("bash"), {kScript, QStringLiteral("stop"), File(QStringLiteral("data"))});
}

QString OfficeServer::Root(const QString &statements) const
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // The client accepts --defaults-extra-file only ahead of its other options. -N leaves the
    // column names out, so a single value comes back alone.
    p.start(QStringLiteral("bash"), {kScript, QStringLiteral("client"),
                                     QStringLiteral("--defaults-extra-file=") + File(QStringLiteral("admin.cnf")),
                                     QStringLiteral("-N"), QStringLiteral("-e"), statements});
    const bool done = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    const QString output = QString::fromUtf8(p.readAll()).trimmed();
    return done ? output : QStringLiteral("failed: ") + output;
}

bool OfficeServer::run(const QString &program, const QStringList &args)
{
    QProcess p;
    // Starts from this process's environment, so that PATH and the rest still reach the programs.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ORBEX_DB_FAST"), QStringLiteral("1"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    const bool done = p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    // Keeps the first failure only; a later one, such as the destructor's stop, does not replace
    // it.
    if (!done && m_error.isEmpty())
        m_error = program + QLatin1Char(' ') + args.join(QLatin1Char(' ')) + QStringLiteral(": ") + QString::fromUtf8(p.readAll());
    return done;
}
