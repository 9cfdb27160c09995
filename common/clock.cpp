/*
 * Returns the system time unless a valid fixed time has been set.
 */
#include "clock.h"

namespace {
QDateTime &fixedNow()
{
    static QDateTime at;
    return at;
}
}

QDateTime Clock::Now()
{
    return fixedNow().isValid() ? fixedNow() : QDateTime::currentDateTime();
}

void Clock::Fix(const QDateTime &at)
{
    fixedNow() = at;
}
