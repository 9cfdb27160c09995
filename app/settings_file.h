#pragma once
// The settings file "ORBEX.INI" beside the executable: created with its
// defaults only when missing, never rewritten, read without regard to case.
// Windows-1252 text with CRLF line ends, like the files other stations share.
#include "common/db.h"

#include <QHash>
#include <QString>
#include <stdexcept>

class SettingsFileError : public std::runtime_error {
public:
    explicit SettingsFileError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// The executable's folder followed by "ORBEX.INI".
QString SettingsFilePath();

// The exact bytes of a newly created settings file.
QByteArray DefaultSettingsFileBytes();

// Creates the file at `path` with the defaults when it does not exist; does
// nothing otherwise. Throws SettingsFileError when it cannot be created.
void EnsureSettingsFile(const QString &path = SettingsFilePath());

// A settings file as read: sections and keys compared without regard to case;
// a missing key, section or unreadable file reads as "".
class SettingsFile {
public:
    static SettingsFile Read(const QString &path);
    static SettingsFile Parse(const QByteArray &bytes);
    QString Value(const QString &section, const QString &key) const;

private:
    QHash<QString, QString> m_values;   // "SECTION\nKEY" upper-cased -> value
};

// The connection the settings file names: the server SERV, the database
// BANCO, the user USUARIO and its password SENHA; the server's TCP port
// PORTA (empty: the client library's own, 3306); and, for an encrypted
// connection, SSL_CA (the certificate of the authority that signed the
// server's), SSL_CERT and SSL_KEY (the station's own, for a server that asks
// for one), a relative path taken from the folder of the file at `path`.
// Throws SettingsFileError, naming the file and the key, when PORTA is no
// port or a certificate file cannot be read.
ConnectionSettings StationConnection(const SettingsFile &file, const QString &path);
