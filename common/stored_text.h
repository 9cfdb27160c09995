#pragma once
// A column of a fetched row exactly as the server returned it.
#include <QDate>
#include <QString>

class QSqlQuery;
class QSqlRecord;

// Column `column` of the current row of `q` exactly as stored: FieldText
// would turn a decimal point into a comma, and the slip rules need the raw
// text. Null reads as empty.
QString StoredText(const QSqlQuery &q, const char *column);

// Column `column` of a row read into a record: its text (Null reads as
// empty), or its date (Null reads as no date; a date the driver handed over
// as text is read from its first ten characters, yyyy-MM-dd).
QString StoredText(const QSqlRecord &r, const QString &column);
QDate StoredDate(const QSqlRecord &r, const QString &column);
