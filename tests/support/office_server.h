#pragma once
// A database server as an office runs one, for the tests of what reaches it:
// on a port of its own (not the one MYSQL_TCP_PORT names), its root with a
// password, and taking encrypted connections only, its certificate signed by
// a throwaway authority, the stations' by another. Started by scripts/db.sh in a folder of its own and
// stopped, folder and all, with the object.
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class OfficeServer {
public:
    OfficeServer();
    ~OfficeServer();
    OfficeServer(const OfficeServer &) = delete;
    OfficeServer &operator=(const OfficeServer &) = delete;

    // Empty once it runs; what went wrong otherwise.
    QString error() const { return m_error; }
    int port() const { return m_port; }
    // Characters an option file and a shell both have to take care of.
    static QString RootPassword() { return QStringLiteral("ofi#cina \"98\"\\"); }
    // Files of the folder: "ca.pem" (the authority that signed the server's
    // certificate and nothing else), "server-cert.pem" and "server-key.pem",
    // "other-ca.pem" (one that signed none), "stations-ca.pem" (the one the
    // server takes the stations' certificates from), "client-cert.pem" and
    // "client-key.pem" (a station's own, signed by that one), and
    // "admin.cnf", the option file an administrator writes: host, port, user
    // root with its password, ssl-ca.
    QString File(const QString &name) const { return m_dir.filePath(name); }
    // Runs `statements` as root through admin.cnf (scripts/db.sh client);
    // the client's output, or "failed: " and its messages.
    QString Root(const QString &statements) const;

private:
    bool run(const QString &program, const QStringList &args);
    QTemporaryDir m_dir;
    int m_port = 0;
    bool m_started = false;
    QString m_error;
};
