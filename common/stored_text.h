#pragma once
// A column of a fetched row exactly as the server returned it.
#include <QString>

class QSqlQuery;

// Column `column` of the current row of `q` exactly as stored: FieldText
// would turn a decimal point into a comma, and the slip rules need the raw
// text. Null reads as empty.
QString StoredText(const QSqlQuery &q, const char *column);
