#pragma once
// The suites that run over TLS as well (their "_tls" twins in
// tests/CMakeLists.txt, ORBEX_TEST_TLS): the test server also takes TLS
// (scripts/test-server.sh), and such a suite reaches it as an account that
// takes TLS only (TestDatabase::Settings), through relays that speak TLS on
// both sides (commit_relay.h).
#include <QString>
#include <QStringList>

namespace TestDatabase {
// Whether the suite runs over TLS: its connections, and the relays of the
// test support in front of the server, are encrypted.
bool OverTls();
// A file of the test server's throwaway authority: "ca.pem" (the authority),
// "server-cert.pem" and "server-key.pem" (the server's certificate for
// 127.0.0.1 and its key, which the relays present as the server's).
QString TlsFile(const QString &name);
// The options a server a test starts of its own (scripts/db.sh start) runs
// with, and the statements that make the suite's account on a server (the
// test server's included, by Create): over TLS, the test server's
// certificate and an account that takes TLS only; nothing otherwise.
QStringList OwnServerOptions();
QString OwnServerAccounts();
}
