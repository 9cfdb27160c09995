/*
 * Works out due dates and reference-month texts by calendar arithmetic alone, with no database or
 * clock. A series feeds each date back into the step, so its result depends on the dates before
 * it. The due day of a given month is computed afresh from year and month, so a short month does
 * not affect later ones.
 */
#include "due_date_stepping.h"

#include "common/text_utils.h"

QDate NextDueDate(const QDate &current, DueDateStep step, int intervalDays)
{
    // An invalid first date therefore yields a series of `count` invalid dates, not an empty list.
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
    // A negative count reserves nothing and skips the loop, giving an empty list.
    dates.reserve(qMax(0, count));
    QDate due = first;
    for (int k = 0; k < count; ++k) {
        dates << due;
        due = NextDueDate(due, step, intervalDays);
    }
    return dates;
}

QDate DueDateOfDay(int year, int month, int dueDay)
{
    const QString last = LastDayOfMonth(PadZeros(4, QString::number(year)), PadZeros(2, QString::number(month)));
    // Only the upper end is clamped: day 0 or below gives an invalid date, not the 1st.
    if (last.isEmpty() || year < 1 || dueDay < 1)
        return {};
    return QDate(year, month, qMin(dueDay, last.toInt()));
}

QString ReferenceMonthText(const QString &ref, int month, int year)
{
    const auto two = [](int n) { return PadZeros(2, QString::number(n)); };
    const auto four = [](int n) { return PadZeros(4, QString::number(n)); };
    const QString r = ref.trimmed();
    // The year changes only at the turn: month 3 of 2025 gives " - 02 / 2025", month 1 goes back
    // to 12 of 2024.
    if (r == QLatin1String("0"))
        return month == 1 ? QStringLiteral(" - 12 / ") + four(year - 1)
                          : QStringLiteral(" - ") + two(month - 1) + QStringLiteral(" / ") + four(year);
    if (r == QLatin1String("1"))
        return QStringLiteral(" - ") + two(month) + QStringLiteral(" / ") + four(year);
    if (r == QLatin1String("2"))
        return month == 12 ? QStringLiteral(" - 01 / ") + four(year + 1)
                           : QStringLiteral(" - ") + two(month + 1) + QStringLiteral(" / ") + four(year);
    return {};
}
