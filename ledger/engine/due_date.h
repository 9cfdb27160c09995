#pragma once
// What a due date falls on: the slip, guide and posting forms ask the user to
// confirm a due date on a weekend or on a registered holiday (FRD). The date
// itself is never moved.
#include "common/db.h"

#include <QDate>

struct DueDateDay {
    bool weekend = false; // Saturday or Sunday
    bool holiday = false; // a row of FRD on that date
};

bool IsWeekend(const QDate &date);
// True when FRD holds a holiday on `date`. Throws DbError.
bool IsHoliday(const QDate &date, const QSqlDatabase &db = MainDb());
// Both answers for `date`; an invalid date is neither. Throws DbError.
DueDateDay ClassifyDueDate(const QDate &date, const QSqlDatabase &db = MainDb());
