#include "stored_text.h"

#include <QSqlQuery>
#include <QVariant>

QString StoredText(const QSqlQuery &q, const char *column)
{
    const QVariant v = q.value(QString::fromLatin1(column));
    return v.isNull() ? QString() : v.toString();
}
