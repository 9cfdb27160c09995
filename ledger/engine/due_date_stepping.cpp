#include "due_date_stepping.h"

QDate NextDueDate(const QDate &current, DueDateStep step, int intervalDays)
{
    if (!current.isValid())
        return {};
    if (step == DueDateStep::Interval)
        return current.addDays(intervalDays);
    // addMonths keeps the day and clamps it to the target month's length;
    // stepping from the clamped date carries the shorter day on.
    return current.addMonths(1);
}

QList<QDate> DueDateSeries(const QDate &first, int count, DueDateStep step, int intervalDays)
{
    QList<QDate> dates;
    dates.reserve(qMax(0, count));
    QDate due = first;
    for (int k = 0; k < count; ++k) {
        dates << due;
        due = NextDueDate(due, step, intervalDays);
    }
    return dates;
}
