/*
 * Turns a stored value into the text a column shows, and tells how wide that text can get. apply()
 * first reads the value as the type its kind expects, through dateOf(), timeOf() or amountOf();
 * when that fails it falls back to DisplayText(). fullText() feeds sample values through apply(),
 * so the measured width follows the same formatting as the printed text.
 */
#include "field_format.h"

#include "common/amount.h"
#include "common/db.h"
#include "common/text_utils.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace {

QDate dateOf(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        return value.toDate();
    case QMetaType::QDateTime:
        return value.toDateTime().date();
    default:
        break;
    }
    const QString text = value.toString().trimmed();
    // Dates come from the server as yyyy-MM-dd, from the screens as dd/MM/yyyy.
    QDate date = QDate::fromString(text.left(10), Qt::ISODate);
    // The shape is checked first so that DateFromText() sees only likely dates. If it still
    // throws, the date stays invalid and apply() shows the text as stored.
    if (!date.isValid() && text.size() == 10 && text.at(2) == QLatin1Char('/')) {
        try {
            date = DateFromText(text);
        } catch (const ConversionError &) {
        }
    }
    return date;
}

QTime timeOf(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::QTime:
        return value.toTime();
    case QMetaType::QDateTime:
        return value.toDateTime().time();
    default:
        break;
    }
    const QString text = value.toString().trimmed();
    // Seconds are tried first; "08:30" fails that and matches the shorter pattern.
    QTime time = QTime::fromString(text, QStringLiteral("hh:mm:ss"));
    if (!time.isValid())
        time = QTime::fromString(text, QStringLiteral("hh:mm"));
    return time;
}

// The SQL form is tried first, so a text both readings would accept counts as SQL. Empty when
// neither accepts it.
std::optional<Amount> amountOf(const QVariant &value)
{
    // Exact decimals arrive as SQL text ("1234.50"); a text typed on a screen
    // carries a comma instead.
    const QString text = value.toString().trimmed();
    if (auto a = Amount::tryFromSql(text))
        return a;
    return Amount::tryFromText(text);
}

}

FieldFormat FieldFormat::phone()
{
    FieldFormat f = with([](const QVariant &v) { return FormatPhone(v.toString().trimmed()); });
    // with() leaves `whole` false, so it is set here.
    f.whole = true;
    return f;
}

QString FieldFormat::apply(const QVariant &value) const
{
    // Ahead of the null check, so the caller's function also gets null values and can show
    // something for them.
    if (kind == Kind::Custom)
        return custom ? custom(value) : DisplayText(value);
    if (!value.isValid() || value.isNull())
        return {};
    switch (kind) {
    case Kind::AsStored:
    case Kind::Custom:
        break;
    case Kind::Money:
    case Kind::MoneyPlain:
        if (const auto a = amountOf(value))
            return kind == Kind::Money ? a->toGroupedText() : a->toText();
        break;
    case Kind::Date:
        if (const QDate d = dateOf(value); d.isValid())
            return DateToText(d);
        break;
    case Kind::Time:
        if (const QTime t = timeOf(value); t.isValid())
            return t.toString(QStringLiteral("hh:mm"));
        break;
    case Kind::DateTime:
        // Only a real date-time is formatted; a text falls through and shows as it stands.
        if (value.metaType().id() == QMetaType::QDateTime) {
            const QDateTime dt = value.toDateTime();
            return DateToText(dt.date()) + QLatin1Char(' ') + dt.time().toString(QStringLiteral("hh:mm:ss"));
        }
        break;
    case Kind::Code:
        return PadZeros(width, DisplayText(value));
    }
    return DisplayText(value);
}

QString FieldFormat::fullText(int size) const
{
    if (size <= 0) {
        // A width given by the caller wins over the samples below.
        if (!widest.isEmpty())
            return widest;
        // Amounts up to 99.999.999,99, negative ones included; eights, as
        // wide as any digit and with a valid day and month when read as a date.
        switch (kind) {
        case Kind::Money:
        case Kind::MoneyPlain:
            return apply(QVariant(QStringLiteral("-88888888.88")));
        case Kind::Date:
        case Kind::DateTime:
            // One sample serves both kinds: dateOf() takes the date out of it for Date, and
            // DateTime needs this type to be formatted at all.
            return apply(QVariant(QDateTime(QDate(2088, 8, 28), QTime(8, 8, 8))));
        case Kind::Time:
            return apply(QVariant(QTime(8, 8)));
        case Kind::Code:
            return QString(width, QLatin1Char('8'));
        default:
            return {};
        }
    }
    if (kind != Kind::AsStored) {
        // A code of width 5 and size 3 turns "999" into "00999", so padding counts in the width.
        // An empty answer, as a custom function may give, falls through to the capitals.
        const QString shown = apply(QVariant(QString(size, QLatin1Char('9'))));
        if (!shown.isEmpty())
            return shown;
    }
    // Capitals of every width, rather than one letter's, as a full name or
    // document number has them.
    static const QString capitals = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    QString text;
    text.reserve(size);
    // The alphabet starts over after 26 letters: a size of 28 ends in "ZAB".
    for (int i = 0; i < size; ++i)
        text += capitals.at(i % capitals.size());
    return text;
}
