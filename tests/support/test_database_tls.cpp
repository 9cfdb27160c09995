/*
 * Derives certificate paths, server options and account statements from two environment variables,
 * read afresh at each call.
 */
#include "test_database_tls.h"

bool TestDatabase::OverTls()
{
    return qEnvironmentVariableIntValue("ORBEX_TEST_TLS") == 1;
}

QString TestDatabase::TlsFile(const QString &name)
{
    return qEnvironmentVariable("ORBEX_TEST_SSL_DIR") + QLatin1Char('/') + name;
}

QStringList TestDatabase::OwnServerOptions()
{
    if (!OverTls())
        return {};
    return {QStringLiteral("--ssl-ca=") + TlsFile(QStringLiteral("ca.pem")),
            QStringLiteral("--ssl-cert=") + TlsFile(QStringLiteral("server-cert.pem")),
            QStringLiteral("--ssl-key=") + TlsFile(QStringLiteral("server-key.pem"))};
}

QString TestDatabase::OwnServerAccounts()
{
    // A statement that does nothing, not an empty string: Create appends "; DROP DATABASE" to the
    // result, and copyOfTemplate splits it at "; " and runs each piece, so that separator must
    // stay exactly as it is.
    if (!OverTls())
        return QStringLiteral("DO 0");
    QStringList statements;
    for (const char *host : {"localhost", "127.0.0.1"})
        statements << QStringLiteral("CREATE USER IF NOT EXISTS orbex_tls@'%1' REQUIRE SSL; "
                                     "GRANT ALL ON *.* TO orbex_tls@'%1' WITH GRANT OPTION")
                          .arg(QLatin1String(host));
    return statements.join(QStringLiteral("; "));
}
