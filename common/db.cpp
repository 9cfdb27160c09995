#include "db.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QMetaType>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QTime>

DbError::DbError(const QString &message, const QString &nativeCode, const QString &statement)
    : std::runtime_error(message.toStdString())
    , m_message(message)
    , m_nativeCode(nativeCode)
    , m_statement(statement)
{
}

QSqlDatabase MainDb()
{
    return QSqlDatabase::database(kMainConnection, false);
}

QSqlDatabase CepDb()
{
    return QSqlDatabase::database(kCepConnection, false);
}

bool CepAvailable()
{
    return QSqlDatabase::contains(kCepConnection) && CepDb().isOpen();
}

QStringList ConnectionParameterLines(const ConnectionSettings &s)
{
    return {
        QStringLiteral("DriverName=MYSQL"),
        QStringLiteral("BlobSize="),
        QStringLiteral("Database=") + s.database,
        QStringLiteral("ErrorResourceFile=-1"),
        QStringLiteral("HostName=") + s.host,
        QStringLiteral("LocaleCode=0000"),
        QStringLiteral("Password=") + s.password,
        QStringLiteral("User_name=") + s.user,
    };
}

namespace {
QHash<QString, QStringList> &parameterLists()
{
    static QHash<QString, QStringList> lists;
    return lists;
}

QString errorText(const QSqlError &e)
{
    const QString db = e.databaseText().trimmed();
    return db.isEmpty() ? e.text().trimmed() : db;
}
}

QString SessionSqlMode()
{
    // Strict, so the server never silently truncates or converts a value; no
    // ONLY_FULL_GROUP_BY (report statements group with plain columns) and no
    // NO_BACKSLASH_ESCAPES (the literal helper escapes with backslashes).
    return QStringLiteral("STRICT_ALL_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION");
}

QSqlDatabase OpenConnection(const QString &name, const ConnectionSettings &s)
{
    QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                                   : QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
    if (!db.isValid())
        throw DbError(QStringLiteral("Driver MySQL não disponível (libqt6sql6-mysql)."));
    if (db.isOpen())
        db.close();
    const QStringList lines = ConnectionParameterLines(s);
    parameterLists().insert(name, lines);
    db.setDatabaseName(s.database);
    db.setHostName(s.host);
    db.setPassword(s.password);
    db.setUserName(s.user);
    db.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!db.open())
        throw DbError(errorText(db.lastError()), db.lastError().nativeErrorCode());
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SET SESSION sql_mode = '") + SessionSqlMode() + QLatin1Char('\'')))
        throw DbError(errorText(q.lastError()), q.lastError().nativeErrorCode());
    q.exec(QStringLiteral("SET NAMES utf8mb4"));
    return db;
}

QStringList ConnectionParameters(const QString &name)
{
    return parameterLists().value(name);
}

QSqlQuery RunSql(const QString &statement, const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!q.exec(statement))
        throw DbError(errorText(q.lastError()), q.lastError().nativeErrorCode(), statement);
    return q;
}

QString DisplayText(const QVariant &value, bool isDecimal)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("hh:mm:ss"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    default:
        break;
    }
    QString text = value.toString();
    if (isDecimal)
        text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

QString FieldText(const QSqlQuery &q, int index)
{
    const QSqlRecord rec = q.record();
    const QSqlField f = rec.field(index);
    const int type = f.metaType().id();
    const bool decimal = (type == QMetaType::Double || type == QMetaType::Float)
                         && q.value(index).metaType().id() == QMetaType::QString;
    return DisplayText(q.value(index), decimal);
}

QString FieldText(const QSqlQuery &q, const QString &name)
{
    const int index = q.record().indexOf(name);
    if (index < 0)
        return {};
    return FieldText(q, index);
}
