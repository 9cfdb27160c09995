#pragma once
// A fresh database per test suite, built from db/ on the throwaway server that
// the test command started (its port is in ORBEX_TEST_PORT).
#include "common/db.h"

#include <QString>

namespace TestDatabase {
// True when the test server answers; suites that need it QSKIP otherwise.
bool Available();
// Settings reaching database `name` on the test server.
ConnectionSettings Settings(const QString &name);
// Drops and creates database `name` from db/ (schema, seed rows, migrations):
// a copy of the test command's template database when the server has one.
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
// Runs one statement on the main connection; fails the test on error. A
// statement that empties a whole table ("Delete From COB_CB") also lets the
// table's numbers start over, as in a new database.
void Exec(const QString &statement);
// The first column of the first row of `statement` as display text.
QString Scalar(const QString &statement);
// All rows of `statement`, each row's columns joined by "|".
QStringList Rows(const QString &statement);
// Creates the postal-code database from db/cep with its test fixture.
bool CreateCepFixture();
// A loopback port no server listens on now, for a server a test starts of its
// own: held for this process until it ends, no other suite is given it.
int FreePort();
}
