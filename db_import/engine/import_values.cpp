/*
 * Writes source values as SQL literals and gathers finished row lines into statements of limited
 * size. ValueSql() first settles whether a value is missing, then picks the form by the column's
 * kind and, for text kinds, by the class of the target column. StatementBatch keeps a running byte
 * count beside its text. Its caller asks isFull() before each row, takes and runs the statement
 * when the answer is true, and then calls add().
 */
#include "import_values.h"

#include "common/sql.h"
#include "common/text_utils.h"

#include <QDate>
#include <QDateTime>
#include <QMetaType>
#include <QTime>

namespace DbImport {

namespace {

bool isMissing(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return true;
    // The driver reads an all-zero date as an invalid date, not as Null.
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        return !value.toDate().isValid();
    case QMetaType::QDateTime:
        return !value.toDateTime().isValid();
    case QMetaType::QTime:
        return !value.toTime().isValid();
    default:
        return false;
    }
}

QDate dateOf(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        return value.toDate();
    case QMetaType::QDateTime:
        return value.toDateTime().date();
    default:
        // A date that arrives as text may carry a time; the first ten characters are its date, so
        // "2024-05-01 10:20:30" is read as "2024-05-01".
        return QDate::fromString(value.toString().left(10), Qt::ISODate);
    }
}

QTime timeOf(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::QTime:
        return value.toTime();
    case QMetaType::QDateTime:
        return value.toDateTime().time();
    default: {
        const QString text = value.toString();
        // Text longer than ten characters is taken as date and time, and position 11 skips the
        // date and its separator: "2024-05-01 10:20:30" gives "10:20:30". A bare "10:20:30" has
        // eight characters and is read whole.
        return QTime::fromString(text.size() > 10 ? text.mid(11) : text, Qt::ISODate);
    }
    }
}

QString dateText(const QDate &d)
{
    return PadZeros(4, QString::number(d.year())) + QLatin1Char('-') + PadZeros(2, QString::number(d.month()))
           + QLatin1Char('-') + PadZeros(2, QString::number(d.day()));
}

// 09:05:07 becomes 9:5:7 here, while StoredText() keeps 09:05:07.
QString timeText(const QTime &t)
{
    return QString::number(t.hour()) + QLatin1Char(':') + QString::number(t.minute()) + QLatin1Char(':')
           + QString::number(t.second());
}

const QString kNull = QStringLiteral("NULL");
const QString kDefault = QStringLiteral("DEFAULT");
const QString kEmpty = QStringLiteral("''");

}

QString StoredText(const QVariant &value)
{
    if (isMissing(value))
        return {};
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate);
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    default:
        return value.toString();
    }
}

QString ValueSql(const QVariant &value, ValueKind kind, const TargetColumn &target)
{
    const bool missing = isMissing(value);
    switch (kind) {
    case ValueKind::Text:
    case ValueKind::AccentText: {
        // DEFAULT stands in where the column refuses Null. A temporal column also takes this way
        // when its text cannot be read as a date.
        if (target.cls != TargetColumn::String) {
            // A date or number column that the list copies as text: its stored
            // form, and for a missing value whatever the column can hold, as ''
            // would be refused.
            if (missing || (target.cls == TargetColumn::Temporal && !dateOf(value).isValid()))
                return target.nullable ? kNull : kDefault;
            return SqlQuote(StoredText(value));
        }
        if (missing)
            return kEmpty;
        const QString text = StoredText(value);
        if (kind == ValueKind::AccentText)
            return SqlQuote(ReplaceText(QStringLiteral("`"), QStringLiteral("\u00B4"), text));
        return SqlQuote(text);
    }
    case ValueKind::Date: {
        const QDate d = missing ? QDate() : dateOf(value);
        return d.isValid() ? QLatin1Char('\'') + dateText(d) + QLatin1Char('\'') : kNull;
    }
    case ValueKind::Time: {
        const QTime t = missing ? QTime() : timeOf(value);
        return t.isValid() ? QLatin1Char('\'') + timeText(t) + QLatin1Char('\'') : kNull;
    }
    case ValueKind::DateTime: {
        if (missing)
            return kNull;
        const QDate d = dateOf(value);
        const QTime t = timeOf(value);
        if (!d.isValid())
            return kNull;
        // A value with a date but no readable time is stored at midnight, so "2024-05-01" becomes
        // '2024-05-01 0:0:0'.
        return QLatin1Char('\'') + dateText(d) + QLatin1Char(' ') + timeText(t.isValid() ? t : QTime(0, 0))
               + QLatin1Char('\'');
    }
    case ValueKind::Amount: {
        // The amount as the forms show it (decimal comma), cut to two decimals.
        QString shown = missing ? QString() : StoredText(value);
        // StoredText() gives a decimal point, so 1234.5 is turned into 1234,5 before
        // DecimalToSql() reads it.
        shown.replace(QLatin1Char('.'), QLatin1Char(','));
        return SqlQuote(DecimalToSql(shown));
    }
    // An image asked for here gives NULL, not its bytes.
    case ValueKind::Image:
        break;
    }
    return kNull;
}

// Counts without building the encoded copy: "Ação" takes 1+2+2+1 = 6 bytes.
qint64 Utf8Length(QStringView text)
{
    qint64 bytes = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80)
            bytes += 1;
        else if (u < 0x800)
            bytes += 2;
        else if (QChar::isHighSurrogate(u))
            bytes += 4; // with its low half, which adds nothing
        else if (QChar::isLowSurrogate(u))
            bytes += 0;
        else
            bytes += 3;
    }
    return bytes;
}

StatementBatch::StatementBatch(const QString &header, int maxRows, qint64 maxBytes)
    : m_header(header)
    , m_maxRows(maxRows)
    , m_maxBytes(maxBytes)
{
}

// An empty batch is never full, so a row larger than maxBytes goes out alone instead of being put
// off forever. With 90 bytes gathered and a limit of 100, a 9-byte row gives 90+9+2 = 101 and must
// wait.
bool StatementBatch::isFull(const QString &rowLine) const
{
    if (m_rows == 0)
        return false;
    if (m_rows >= m_maxRows)
        return true;
    // Each row adds a line break before it and its "," or ";" after it.
    return m_bytes + Utf8Length(rowLine) + 2 > m_maxBytes;
}

void StatementBatch::add(const QString &rowLine)
{
    if (m_rows == 0) {
        m_text = m_header;
        m_bytes = Utf8Length(m_header);
    } else {
        // The comma closes the row before, whose byte was counted when that row was added. A
        // 20-byte header with two 5-byte rows gives 20+7+7 = 34, the length with the final ";".
        m_text += QLatin1Char(',');
    }
    m_text += QLatin1Char('\n');
    m_text += rowLine;
    m_bytes += Utf8Length(rowLine) + 2;
    ++m_rows;
}

// Ask isEmpty() first: an empty batch gives a lone ";".
QString StatementBatch::take()
{
    QString text = std::move(m_text);
    text += QLatin1Char(';');
    m_text = QString();
    m_rows = 0;
    m_bytes = 0;
    return text;
}

}
