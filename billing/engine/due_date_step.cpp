#include "billing/engine/due_date_step.h"

QDate NextDueDate(const QDate &due, DueDateStepping stepping, int intervalDays)
{
    if (stepping == DueDateStepping::Interval)
        return due.addDays(intervalDays);
    // Same day of the next month, cut to that month's length.
    return due.addMonths(1);
}
