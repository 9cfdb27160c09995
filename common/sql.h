#pragma once
// The one way a value enters SQL text. Statements keep the exact shape the
// forms are known by ("... Where (NOM = 'X')"), but every value goes through
// these helpers, so an apostrophe or backslash typed anywhere can neither break
// nor change a statement.
#include "common/amount.h"

#include <QDate>
#include <QString>
#include <QTime>

#include <initializer_list>
#include <utility>

// The value escaped as MySQL expects inside single quotes, without the quotes
// (for pieces such as "LIKE '" + SqlEscape(text) + "%'").
QString SqlEscape(const QString &value);

// The value as a quoted literal: 'O''Brien' style escaping (backslash form).
QString SqlQuote(const QString &value);

// A date as 'yyyy-mm-dd', or Null when the date is invalid/empty.
QString SqlDate(const QDate &date);

// The condition "`column` is within the minute of `time`": "(HOR Between
// '08:00:00' and '08:00:59')". Times are typed to the minute; rows stored
// with the seconds of a clock still meet one typed at their minute.
QString SqlSameMinute(const QString &column, const QTime &time);

// An amount as a quoted decimal ('1234.56').
QString SqlAmount(const Amount &amount);

// A date typed as dd/mm/yyyy as 'yyyy-mm-dd'; Null when the text holds no
// valid date (an empty optional date).
QString SqlDateFromText(const QString &ddmmyyyy);

// Typed search text for a LIKE pattern: the backslash, LIKE's escape
// character, stands for itself ("A\B" becomes the pattern "A\\B"), while
// "%" and "_" stay wildcards. The result still needs SqlEscape/SqlQuote.
QString SqlLikeSearch(const QString &value);
// The quoted LIKE pattern of a typed search: 'text%', or '%text%' when the
// text may stand anywhere (SqlLikeSearch applied).
QString SqlLikePattern(const QString &text, bool anywhere);

// Escapes the LIKE wildcards of typed text, so a bound such as "50%" matches
// itself only. The result still needs SqlEscape/SqlQuote.
QString SqlLikeLiteral(const QString &value);

// A column list joined by the server as JoinParts (text_utils.h) joins texts:
// each separator only between two parts that are neither Null nor blank.
// `parts` pairs a separator with a column expression ("EMP.NUM"); the
// separators go in quoted. An address with every part empty gives ''.
QString JoinedPartsSql(std::initializer_list<std::pair<QString, QString>> parts);
// The street line of an address label or list: street " , " number " - "
// complement of `table`, joined as above.
QString StreetLineSql(const QString &table, const QString &streetColumn = QStringLiteral("LOGR"));
// The address of a list row: street ", " number " - " district " / " city
// `stateSeparator` state, of `table` (EMP) joined with CID, joined as above.
QString AddressLineSql(const QString &table, const QString &stateSeparator = QStringLiteral(" - "));
