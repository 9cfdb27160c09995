/*
 * Reaches through Qt's database classes to the MySQL client library's own handles and reads the
 * error kept there. A handle that cannot be had gives 0 or empty text, the same answer as no
 * error. The login check opens a separate session of its own and leaves Qt's connections alone.
 */
#include "client_handle.h"

#include <QSqlDriver>
#include <QSqlResult>
#include <QVariant>

#include <mysql.h>

namespace {

// The handle behind `v` when the driver hands one of type `name`: the
// client library's typedef, or the structure it names (Qt 6.4 registers the
// type under the latter).
template <typename Handle>
Handle *handleOf(const QVariant &v, const char *name, const char *structName)
{
    // The type name must match before the cast below, which reads the variant's storage unchecked;
    // another driver's handle ends here as null.
    if (!v.isValid() || (qstrcmp(v.typeName(), name) != 0 && qstrcmp(v.typeName(), structName) != 0))
        return nullptr;
    return *static_cast<Handle *const *>(v.constData());
}

MYSQL *clientHandle(const QSqlDatabase &db)
{
    if (!db.isValid() || !db.isOpen() || !db.driver())
        return nullptr;
    return handleOf<MYSQL>(db.driver()->handle(), "MYSQL*", "st_mysql*");
}

MYSQL_STMT *statementHandle(const QSqlQuery &q)
{
    const QSqlResult *result = q.result();
    if (!result)
        return nullptr;
    return handleOf<MYSQL_STMT>(result->handle(), "MYSQL_STMT*", "st_mysql_stmt*");
}

} // namespace

unsigned ClientErrorNumber(const QSqlDatabase &db)
{
    MYSQL *mysql = clientHandle(db);
    return mysql ? mysql_errno(mysql) : 0;
}

QString ClientErrorText(const QSqlDatabase &db)
{
    MYSQL *mysql = clientHandle(db);
    return mysql ? QString::fromUtf8(mysql_error(mysql)).trimmed() : QString();
}

unsigned StatementErrorNumber(const QSqlQuery &q)
{
    MYSQL_STMT *stmt = statementHandle(q);
    return stmt ? mysql_stmt_errno(stmt) : 0;
}

QString StatementErrorText(const QSqlQuery &q)
{
    MYSQL_STMT *stmt = statementHandle(q);
    return stmt ? QString::fromUtf8(mysql_stmt_error(stmt)).trimmed() : QString();
}

bool LogsInEncrypted(const QString &host, int port, const QString &user, const QString &password)
{
    MYSQL *mysql = mysql_init(nullptr);
    if (!mysql)
        return false;
    unsigned int timeout = 10;
    my_bool encrypt = 1;
    mysql_optionsv(mysql, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
    // With encryption enforced the connection fails rather than falling back to plain text, so a
    // login that succeeds proves an encrypted one.
    mysql_optionsv(mysql, MYSQL_OPT_SSL_ENFORCE, &encrypt);
    // Named copies keep the UTF-8 bytes alive while the connect call uses their pointers.
    const QByteArray h = host.toUtf8();
    const QByteArray u = user.toUtf8();
    const QByteArray p = password.toUtf8();
    const bool in = mysql_real_connect(mysql, host.isEmpty() ? nullptr : h.constData(), u.constData(), p.constData(),
                                       nullptr, port > 0 ? static_cast<unsigned int>(port) : 0, nullptr, 0)
                    != nullptr;
    // Needed after a failed connect too, as it also frees what mysql_init allocated.
    mysql_close(mysql);
    return in;
}
