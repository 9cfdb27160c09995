#pragma once
// What the client library under Qt's MySQL driver holds of a connection, for
// what the driver does not tell: a result set whose rows the client library
// failed to take in (the session ended while they travelled) comes back from
// the driver as a statement done without rows, and only the client handle
// keeps the error.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

// The error the client library holds for the last command of connection
// `db` (0 and "" when it went through, when the connection is closed, or
// when its driver is not the MySQL one).
unsigned ClientErrorNumber(const QSqlDatabase &db);
QString ClientErrorText(const QSqlDatabase &db);

// The same for `q`'s own statement handle, when `q` ran a prepared statement
// (0 and "" otherwise).
unsigned StatementErrorNumber(const QSqlQuery &q);
QString StatementErrorText(const QSqlQuery &q);

// Whether the server at `host` (and `port`, 0 for the client library's
// default) lets `user` in over an encrypted connection, its certificate
// unchecked: told apart from a wrong password, a server that refused the
// same login unencrypted requires encryption. The session is closed at once.
bool LogsInEncrypted(const QString &host, int port, const QString &user, const QString &password);
