#pragma once
// The program's notion of "now", so that tests can fix the date and time that
// log rows, reports and defaults are stamped with.
#include <QDate>
#include <QDateTime>
#include <QTime>

namespace Clock {
QDateTime Now();
inline QDate Today() { return Now().date(); }
inline QTime Time() { return Now().time(); }
// Fixes the clock at `at`; an invalid QDateTime lets it run again.
void Fix(const QDateTime &at);
}
