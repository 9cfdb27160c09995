#pragma once
// Connections and the small query layer every form uses: run SQL text, read
// fields as the text the forms show, and raise the server's own message on a
// refused statement.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <stdexcept>

inline const QString kMainConnection = QStringLiteral("ORBEX");
inline const QString kCepConnection = QStringLiteral("PRAVIACEP");

// A statement the server refused, or a connection that could not be opened.
class DbError : public std::runtime_error {
public:
    DbError(const QString &message, const QString &nativeCode = {}, const QString &statement = {});
    QString message() const { return m_message; }
    QString nativeCode() const { return m_nativeCode; }
    QString statement() const { return m_statement; }
    bool isDuplicateKey() const { return m_nativeCode == QLatin1String("1062"); }
    // Another station's transaction held the rows this one needed (deadlock
    // or lock wait timeout): the server gave up on this statement, and the
    // unit of work is worth running again from its start.
    bool isLockConflict() const
    {
        return m_nativeCode == QLatin1String("1213") || m_nativeCode == QLatin1String("1205");
    }

private:
    QString m_message;
    QString m_nativeCode;
    QString m_statement;
};

QSqlDatabase MainDb();
QSqlDatabase CepDb();
bool CepAvailable();

// Settings that reach the server: host, database, user and password.
struct ConnectionSettings {
    QString host;
    QString database;
    QString user;
    QString password;
};

// The eight parameter lines of a connection, in their fixed order.
QStringList ConnectionParameterLines(const ConnectionSettings &s);

// Opens (or reopens) connection `name` with `s`: exact decimals, strict
// sql_mode, utf8mb4. Throws DbError with the server's text on failure.
QSqlDatabase OpenConnection(const QString &name, const ConnectionSettings &s);

// The parameter lines the connection was last opened with (empty when never).
QStringList ConnectionParameters(const QString &name);

// The session settings every connection runs with.
QString SessionSqlMode();

// Runs `statement` on `db`; throws DbError on failure. Returns the positioned-
// before-first query.
QSqlQuery RunSql(const QString &statement, const QSqlDatabase &db = MainDb());

// A value as forms show it: dates dd/MM/yyyy, times hh:mm:ss, date-times
// "dd/MM/yyyy hh:mm:ss", Null as "". `isDecimal` marks an exact amount read
// as text ("1234.50"), shown with a comma ("1234,50").
QString DisplayText(const QVariant &value, bool isDecimal = false);

// Field `name` of the current row of `q`, as forms show it.
QString FieldText(const QSqlQuery &q, const QString &name);
QString FieldText(const QSqlQuery &q, int index);
