#pragma once
// A fresh database per test suite, built from db/ on the throwaway server that
// the test command started (its port is in ORBEX_TEST_PORT).
#include "common/db.h"

#include <QString>

namespace TestDatabase {
// True when the test server answers; suites that need it QSKIP otherwise.
bool Available();
// Settings reaching database `name` on the test server; over TLS, as an
// account the server lets in encrypted only, when the suite runs over TLS.
ConnectionSettings Settings(const QString &name);
// Whether the suite runs over TLS (ORBEX_TEST_TLS): its connections, and the
// relays of the test support in front of the server, are encrypted.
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
// Drops and creates database `name` from db/ (schema, seed rows, migrations).
// Fails the calling test (returns false) when loading fails.
bool Create(const QString &name);
// The suite's own database name: "t_" + the test's name.
QString SuiteName();
// Create(SuiteName()) and opens the main connection on it; in suites with
// forms, also creates the data module (see forms_database.cpp). Returns false
// (with a QWARN) on failure.
bool CreateAndOpen(const QString &name = SuiteName());
// Run by CreateAndOpen once the main connection is open. Engine suites leave
// it empty: they link nothing above common/.
void SetAfterOpen(void (*afterOpen)());
// Runs one statement on the main connection; fails the test on error.
void Exec(const QString &statement);
// The first column of the first row of `statement` as display text.
QString Scalar(const QString &statement);
// All rows of `statement`, each row's columns joined by "|".
QStringList Rows(const QString &statement);
// Creates the postal-code database from db/cep with its test fixture.
bool CreateCepFixture();
// A loopback port no server listens on now, for a server a test starts of its own.
int FreePort();
}
