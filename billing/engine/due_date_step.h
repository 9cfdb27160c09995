#pragma once
// The due date of the next slip or installment of a series. "Dia Fixo" keeps
// the day of the month, cut to the length of a shorter month; each step starts
// from the date just given, so a day once cut stays cut (31/01 gives 29/02,
// then 29/03). "Intervalo" adds a number of days.
#include <QDate>

enum class DueDateStepping {
    FixedDay = 0, // "Dia Fixo"
    Interval = 1, // "Intervalo"
};

QDate NextDueDate(const QDate &due, DueDateStepping stepping, int intervalDays = 7);
