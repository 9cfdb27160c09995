/*
 * Builds pieces of MySQL statement text from values and column names. SqlEscape is the base:
 * SqlQuote wraps its result in quotes, and the amount, minute and pattern helpers build on one or
 * the other. LIKE text goes through two layers, first the pattern's own escaping and then that of
 * the literal. Table and column names are inserted as given, so they must come from the program
 * and not from typed text.
 */
#include "sql.h"

// A single pass, so the backslashes it adds are not escaped again. "%" and "_" pass unchanged,
// which is why LIKE text needs its own step first.
QString SqlEscape(const QString &value)
{
    // The set escaped by the client library's own escaping routine.
    QString out;
    out.reserve(value.size() + 8);
    for (const QChar c : value) {
        switch (c.unicode()) {
        case 0:      out += QLatin1String("\\0"); break;
        case '\n':   out += QLatin1String("\\n"); break;
        case '\r':   out += QLatin1String("\\r"); break;
        case '\\':   out += QLatin1String("\\\\"); break;
        case '\'':   out += QLatin1String("\\'"); break;
        case '"':    out += QLatin1String("\\\""); break;
        case 0x1a:   out += QLatin1String("\\Z"); break;
        default:     out += c;
        }
    }
    return out;
}

QString SqlQuote(const QString &value)
{
    return QLatin1Char('\'') + SqlEscape(value) + QLatin1Char('\'');
}

QString SqlDate(const QDate &date)
{
    // Null goes in without quotes, as the SQL keyword and not as a text. A comparison such as "=
    // Null" matches no row.
    if (!date.isValid())
        return QStringLiteral("Null");
    return QLatin1Char('\'') + date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('\'');
}

QString SqlSameMinute(const QString &column, const QTime &time)
{
    // The format drops the seconds, so 08:00:37 covers the whole of 08:00. An invalid time counts
    // as midnight.
    const QString minute = (time.isValid() ? time : QTime(0, 0)).toString(QStringLiteral("hh:mm"));
    return QStringLiteral("(") + column + QStringLiteral(" Between ") + SqlQuote(minute + QStringLiteral(":00"))
           + QStringLiteral(" and ") + SqlQuote(minute + QStringLiteral(":59")) + QStringLiteral(")");
}

QString SqlDateFromText(const QString &ddmmyyyy)
{
    // Text that does not parse gives an invalid date and so Null, with no error raised.
    return SqlDate(QDate::fromString(ddmmyyyy.trimmed(), QStringLiteral("dd/MM/yyyy")));
}

QString SqlLikeSearch(const QString &value)
{
    QString out = value;
    out.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return out;
}

QString SqlLikeLiteral(const QString &value)
{
    QString out;
    out.reserve(value.size() + 4);
    for (const QChar c : value) {
        // "50%" becomes "50\%", and SqlEscape then doubles that backslash so that one survives the
        // server's reading of the literal.
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

QString SqlLikePattern(const QString &text, bool anywhere)
{
    // The outer percent signs are added after escaping and stay wildcards. A typed "A\B" is
    // doubled twice, to four backslashes: the literal halves them to two, and LIKE reads those as
    // one. Empty text gives '%'.
    return QLatin1Char('\'') + (anywhere ? QStringLiteral("%") : QString()) + SqlEscape(SqlLikeSearch(text))
           + QStringLiteral("%'");
}

QString JoinedPartsSql(std::initializer_list<std::pair<QString, QString>> parts)
{
    // Built from the left: what is joined so far (Null when still empty) and
    // the next part, Concat_WS skipping whichever is Null.
    QString joined;
    for (const auto &[separator, column] : parts) {
        const QString part = QStringLiteral("NullIf(Trim(") + column + QStringLiteral("), '')");
        // Concat_WS gives '' when both sides are Null; the outer NullIf turns that back into Null,
        // so the next separator is skipped too. Nesting lets each pair have its own separator. The
        // first part's separator is never used, hence the empty ones passed below.
        joined = joined.isEmpty() ? part
                                  : QStringLiteral("NullIf(Concat_WS(") + SqlQuote(separator) + QStringLiteral(", ")
                                        + joined + QStringLiteral(", ") + part + QStringLiteral("), '')");
    }
    // IfNull keeps a row with only blank parts from returning Null.
    return joined.isEmpty() ? QStringLiteral("''") : QStringLiteral("IfNull(") + joined + QStringLiteral(", '')");
}

QString StreetLineSql(const QString &table, const QString &streetColumn)
{
    const QString t = table + QLatin1Char('.');
    return JoinedPartsSql({{{}, t + streetColumn},
                           {QStringLiteral(" , "), t + QStringLiteral("NUM")},
                           {QStringLiteral(" - "), t + QStringLiteral("CMP")}});
}

QString AddressLineSql(const QString &table, const QString &stateSeparator)
{
    const QString t = table + QLatin1Char('.');
    // City and state are read from CID by that fixed name, so the statement must join it under
    // that name whatever `table` is.
    return JoinedPartsSql({{{}, t + QStringLiteral("LOGR")},
                           {QStringLiteral(", "), t + QStringLiteral("NUM")},
                           {QStringLiteral(" - "), t + QStringLiteral("BAI")},
                           {QStringLiteral(" / "), QStringLiteral("CID.NOM")},
                           {stateSeparator, QStringLiteral("CID.EST")}});
}

QString SqlAmount(const Amount &amount)
{
    return SqlQuote(amount.toSql());
}
