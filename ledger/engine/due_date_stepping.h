#pragma once
// Due dates of a run of documents for one payer: the member batch, the
// company batches and the posting installments all step from one due date to
// the next by the same rule, so it lives here once.
#include <QDate>
#include <QList>
#include <QString>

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

// The due day `dueDay` of `month` (1..12) in `year`, cut to the month's last
// day (31 in April gives the 30th; 30 in February the 29th or the 28th). The
// monthly contract postings compute their dates with it too. An invalid year
// or month gives an invalid date.
QDate DueDateOfDay(int year, int month, int dueDay);

// The reference-month text added to a slip's payer message for template rule
// `ref` ("0" previous, "1" current, "2" next month) in a run for `month` of
// `year`: " - 12 / 2024" for "0" in January 2025, " - 03 / 2025" for "1" in
// March, " - 01 / 2026" for "2" in December 2025; empty for any other rule.
QString ReferenceMonthText(const QString &ref, int month, int year);
