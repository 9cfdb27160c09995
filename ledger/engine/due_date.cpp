#include "due_date.h"

bool IsWeekend(const QDate &date)
{
    return date.isValid() && (date.dayOfWeek() == Qt::Saturday || date.dayOfWeek() == Qt::Sunday);
}

bool IsHoliday(const QDate &date, const QSqlDatabase &db)
{
    if (!date.isValid())
        return false;
    // The date comes from a QDate, never from typed text, so its ISO form is
    // the only thing that reaches the statement.
    QSqlQuery q = RunSql(QStringLiteral("Select * from FRD WHERE DAT = '") + date.toString(Qt::ISODate)
                             + QStringLiteral("'"),
                         db);
    return q.next();
}

DueDateDay ClassifyDueDate(const QDate &date, const QSqlDatabase &db)
{
    return {IsWeekend(date), IsHoliday(date, db)};
}
