/*
 * Creates the station's settings file when it is missing, reads its INI text into a flat table of
 * values and turns those into connection settings. EnsureSettingsFile comes first, then Read,
 * which hands the bytes to Parse, and StationConnection checks the port and the certificate paths.
 * A file that cannot be opened gives empty values, while a failed creation, a bad port or an
 * unreadable certificate raises SettingsFileError.
 */
#include "settings_file.h"

#include "common/win1252.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

QString SettingsFilePath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("ORBEX.INI"));
}

QByteArray DefaultSettingsFileBytes()
{
    return QByteArrayLiteral("[ORBEX]\r\n"
                             "SERV=LOCALHOST\r\n"
                             "GRUPO=REDE\r\n"
                             "BANCO=ORBEX\r\n"
                             "USUARIO=root\r\n"
                             "SENHA=\r\n"
                             "SIS=\r\n"
                             "VER=\r\n");
}

void EnsureSettingsFile(const QString &path)
{
    if (QFileInfo::exists(path))
        return;
    QFile f(path);
    // NewOnly makes the open fail if the file has appeared since the check above, so another
    // program's file is not overwritten. The flush is tested too, because a buffered write may
    // fail only when it reaches the disk.
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)
        || f.write(DefaultSettingsFileBytes()) != DefaultSettingsFileBytes().size() || !f.flush()) {
        // Taken before close(), which resets the error text.
        const QString reason = f.errorString();
        f.close();
        throw SettingsFileError(QStringLiteral("Não foi possível criar o arquivo de configuração \"%1\": %2")
                                    .arg(QDir::toNativeSeparators(path), reason));
    }
}

SettingsFile SettingsFile::Read(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // A settings file is a few hundred bytes; anything huge is not one.
    return Parse(f.read(1 << 20));
}

SettingsFile SettingsFile::Parse(const QByteArray &bytes)
{
    SettingsFile file;
    QString section;
    const QString text = FromWin1252(bytes);
    const auto lines = QStringView(text).split(QLatin1Char('\n'));
    for (QStringView raw : lines) {
        // Trimming also drops the CR that splitting at LF leaves at the end of each line.
        const QStringView line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            const qsizetype end = line.indexOf(QLatin1Char(']'));
            // "[ Orbex ]" gives "ORBEX"; without the closing bracket the rest of the line is the
            // name.
            section = (end > 0 ? line.mid(1, end - 1) : line.mid(1)).trimmed().toString().toUpper();
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Skips lines without "=", lines with nothing before it, and keys standing ahead of the
        // first section.
        if (eq <= 0 || section.isEmpty())
            continue;
        const QString key = line.left(eq).trimmed().toString().toUpper();
        QString value = line.mid(eq + 1).trimmed().toString();
        // Removes one pair of matching quotes, which lets a value keep outer spaces. The length
        // test stops a lone quote from counting as both ends.
        if (value.size() >= 2
            && ((value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
                || (value.startsWith(QLatin1Char('\'')) && value.endsWith(QLatin1Char('\'')))))
            value = value.mid(1, value.size() - 2);
        // The text was split at line feeds, so neither part can contain one and two different
        // pairs cannot give the same id.
        const QString id = section + QLatin1Char('\n') + key;
        if (!file.m_values.contains(id))  // the first of repeated keys wins
            file.m_values.insert(id, value);
    }
    return file;
}

QString SettingsFile::Value(const QString &section, const QString &key) const
{
    return m_values.value(section.toUpper() + QLatin1Char('\n') + key.toUpper());
}

ConnectionSettings StationConnection(const SettingsFile &file, const QString &path)
{
    const QString section = QStringLiteral("ORBEX");
    const QString shown = QDir::toNativeSeparators(path);
    ConnectionSettings s;
    s.host = file.Value(section, QStringLiteral("SERV"));
    s.database = file.Value(section, QStringLiteral("BANCO"));
    s.user = file.Value(section, QStringLiteral("USUARIO"));
    s.password = file.Value(section, QStringLiteral("SENHA"));
    const QString port = file.Value(section, QStringLiteral("PORTA"));
    if (!port.isEmpty()) {
        bool ok = false;
        s.port = port.toInt(&ok);
        // "abc" fails the conversion, while 70000 converts but is out of range; both are refused.
        if (!ok || s.port < 1 || s.port > 65535)
            throw SettingsFileError(QStringLiteral("O arquivo de configuração \"%1\" indica uma porta inválida para o "
                                                   "servidor: PORTA=%2. Informe um número de 1 a 65535, ou deixe "
                                                   "PORTA vazia para a porta padrão (3306).")
                                        .arg(shown, port));
    }
    const QDir folder = QFileInfo(path).absoluteDir();
    const auto certificate = [&](const QString &key) {
        const QString value = file.Value(section, key);
        if (value.isEmpty())
            return QString();
        // For a settings file in /opt/orbex, "certs/../ca.pem" becomes /opt/orbex/ca.pem; an
        // absolute path keeps its own folder.
        const QString named = QDir::cleanPath(folder.absoluteFilePath(value));
        // The driver takes its options as one text separated by ";".
        if (!QFileInfo(named).isFile() || !QFileInfo(named).isReadable() || named.contains(QLatin1Char(';')))
            throw SettingsFileError(QStringLiteral("O arquivo de configuração \"%1\" indica em %2 um arquivo que "
                                                   "não pode ser lido: \"%3\".")
                                        .arg(shown, key, QDir::toNativeSeparators(named)));
        return named;
    };
    s.sslCa = certificate(QStringLiteral("SSL_CA"));
    s.sslCert = certificate(QStringLiteral("SSL_CERT"));
    s.sslKey = certificate(QStringLiteral("SSL_KEY"));
    return s;
}
