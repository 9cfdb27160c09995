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

// A time as the program's hour boxes show it and store it: hours and minutes.
// Seconds the clerk never saw (those of the moment a box was filled) would
// keep an 08:00 typed apart from another 08:00.
inline QTime WholeMinute(const QTime &t)
{
    return t.isValid() ? QTime(t.hour(), t.minute()) : t;
}
