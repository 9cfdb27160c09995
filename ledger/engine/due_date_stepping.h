#pragma once
// Due dates of a run of documents for one payer: the member batch, the
// company batches and the posting installments all step from one due date to
// the next by the same rule, so it lives here once.
#include <QDate>
#include <QList>

enum class DueDateStep {
    // The same day of the next month; a day the month lacks becomes its last
    // day, and that clamped day is what the following months keep (31/01,
    // 28/02, 28/03).
    FixedDay,
    // A fixed number of days later.
    Interval,
};

// The due date after `current`.
QDate NextDueDate(const QDate &current, DueDateStep step, int intervalDays = 7);

// The `count` due dates of one payer's run, the first being `first`.
QList<QDate> DueDateSeries(const QDate &first, int count, DueDateStep step, int intervalDays = 7);
