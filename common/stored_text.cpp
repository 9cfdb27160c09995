/*
 * Reads columns of a fetched row without display formatting, turning Null into an empty text or an
 * invalid date.
 */
#include "stored_text.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

QString StoredText(const QSqlQuery &q, const char *column)
{
    const QVariant v = q.value(QString::fromLatin1(column));
    return v.isNull() ? QString() : v.toString();
}

QString StoredText(const QSqlRecord &r, const QString &column)
{
    const QVariant v = r.value(column);
    return v.isNull() ? QString() : v.toString();
}

QDate StoredDate(const QSqlRecord &r, const QString &column)
{
    const QVariant v = r.value(column);
    if (v.isNull())
        return {};
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate();
    // The cut drops a time part: "2024-03-05 10:20:00" reads as 2024-03-05.
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}
