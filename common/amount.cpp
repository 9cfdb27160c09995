/*
 * Reads screen and SQL text into whole centavos, writes it back, and does the arithmetic in
 * integers. Both readers go through Parse, told apart by the decimal mark and by whether grouping
 * dots may appear; toText and toSql share Plain in the same way. Text that is no amount and
 * results outside the 64-bit range end in a ConversionError, which the try readers turn into an
 * empty optional.
 */
#include "amount.h"

#include "errors.h"

#include <QList>

#include <iterator>
#include <limits>

namespace {

QString NotAnAmount(QStringView text)
{
    return QStringLiteral("'%1' não é um valor válido").arg(text.toString());
}

QString OutOfRange(QStringView text)
{
    return QStringLiteral("'%1' excede o maior valor aceito").arg(text.toString());
}

// Takes the flag of the overflow builtins, which leave a wrapped value behind: throwing here keeps
// that value from becoming an Amount.
qint64 Checked(bool overflow, qint64 value)
{
    if (overflow)
        throw ConversionError(QStringLiteral("Valor fora dos limites aceitos"));
    return value;
}

bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Integer part with optional "." between groups of three (screen text only).
bool IntegerPartIsWellFormed(QStringView part, bool groupingAllowed)
{
    // An empty part passes, which is what lets ",5" read as 0,50; Parse has already refused text
    // with neither digits nor mark.
    if (!part.contains(u'.')) {
        for (QChar c : part)
            if (!IsDigit(c))
                return false;
        return true;
    }
    if (!groupingAllowed)
        return false;
    const auto groups = part.split(u'.');
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const QStringView g = groups.at(i);
        // The first group may have one to three digits, every later one exactly three: "1.234"
        // passes, "12.34" and ".123" do not.
        if (g.isEmpty() || g.size() > 3 || (i > 0 && g.size() != 3))
            return false;
        for (QChar c : g)
            if (!IsDigit(c))
                return false;
    }
    return true;
}

// Shared reader: `separator` is the decimal mark, grouping dots are accepted
// only on screen text. The third decimal alone decides the rounding, which for
// a digit string is the same as rounding the exact value half away from zero.
Amount Parse(QStringView original, QChar separator, bool groupingAllowed)
{
    QStringView text = original.trimmed();
    bool negative = false;
    if (text.startsWith(u'-')) {
        negative = true;
        text = text.mid(1);
    }
    // Splits at the first mark only. A second one stays among the decimals and fails their digit
    // check, so "1,2,3" is refused.
    const qsizetype mark = text.indexOf(separator);
    const QStringView integerPart = mark < 0 ? text : text.left(mark);
    const QStringView decimals = mark < 0 ? QStringView() : text.mid(mark + 1);

    // Refuses blank text, a lone "-", and a mark with nothing after it, such as "5,".
    if (text.isEmpty() || (mark >= 0 && decimals.isEmpty()) || (integerPart.isEmpty() && mark < 0))
        throw ConversionError(NotAnAmount(original));
    if (!IntegerPartIsWellFormed(integerPart, groupingAllowed))
        throw ConversionError(NotAnAmount(original));
    for (QChar c : decimals)
        if (!IsDigit(c))
            throw ConversionError(NotAnAmount(original));

    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    qint64 cents = 0;
    for (QChar c : integerPart) {
        if (c == u'.')
            continue;
        const int d = c.unicode() - u'0';
        // Tested before multiplying, because signed overflow is undefined in C++ and could not be
        // detected reliably afterwards.
        if (cents > (kMax - d) / 10)
            throw ConversionError(OutOfRange(original));
        cents = cents * 10 + d;
    }
    // Whole reais to centavos, then the first two decimals.
    int fraction = 0;
    if (decimals.size() >= 1)
        fraction += (decimals.at(0).unicode() - u'0') * 10;
    if (decimals.size() >= 2)
        fraction += decimals.at(1).unicode() - u'0';
    if (cents > (kMax - fraction) / 100)
        throw ConversionError(OutOfRange(original));
    cents = cents * 100 + fraction;
    // Rounding in centavos carries into the reais by itself: "1,999" gives 199, then 200.
    if (decimals.size() >= 3 && decimals.at(2) >= u'5') {
        if (cents == kMax)
            throw ConversionError(OutOfRange(original));
        ++cents;
    }
    // The sign comes last, so rounding worked on the magnitude and moves away from zero: "-1,125"
    // becomes 113, then -113.
    return Amount::fromCents(negative ? -cents : cents);
}

// The sign is put in front at the end, since the whole part alone would lose it: -50 has 0 reais
// and must print "-0,50". A rest below 10 needs its zero, so 1205 prints "12,05" and not "12,5".
QString Plain(qint64 cents, QChar separator)
{
    // Magnitude as unsigned so the most negative value still prints.
    const quint64 magnitude = cents < 0 ? quint64(0) - quint64(cents) : quint64(cents);
    QString text = QString::number(magnitude / 100);
    text += separator;
    const quint64 rest = magnitude % 100;
    if (rest < 10)
        text += u'0';
    text += QString::number(rest);
    if (cents < 0)
        text.prepend(u'-');
    return text;
}

} // namespace

Amount Amount::fromText(QStringView text)
{
    return Parse(text, u',', true);
}

Amount Amount::fromSql(QStringView text)
{
    return Parse(text, u'.', false);
}

std::optional<Amount> Amount::tryFromText(QStringView text) noexcept
{
    // Blank cells are common in listings: no exception thrown and caught for them.
    if (text.trimmed().isEmpty())
        return std::nullopt;
    try {
        return fromText(text);
    } catch (const ConversionError &) {
        return std::nullopt;
    }
}

std::optional<Amount> Amount::tryFromSql(QStringView text) noexcept
{
    // Blank cells are common in listings: no exception thrown and caught for them.
    if (text.trimmed().isEmpty())
        return std::nullopt;
    try {
        return fromSql(text);
    } catch (const ConversionError &) {
        return std::nullopt;
    }
}

Amount Amount::abs() const
{
    return m_cents < 0 ? -*this : *this;
}

QString Amount::toText() const
{
    return Plain(m_cents, u',');
}

QString Amount::toGroupedText() const
{
    // Written from the last digit back into one buffer, with no text made
    // and grown on the way: a listing prints an amount on every line. Dots
    // go in front of every third digit counted back from the comma.
    const quint64 magnitude = m_cents < 0 ? quint64(0) - quint64(m_cents) : quint64(m_cents);
    // The longest value takes 26 places: 17 digits of reais, five dots, the comma, two decimals
    // and the sign.
    char16_t text[32];
    qsizetype at = std::size(text);
    text[--at] = char16_t(u'0' + magnitude % 10);
    text[--at] = char16_t(u'0' + magnitude / 10 % 10);
    text[--at] = u',';
    quint64 units = magnitude / 100;
    // The first pass runs even with no reais, so 5 centavos print "0,05". A dot is written only
    // when another digit follows it: 123456 gives "1.234,56", while 12345 gives "123,45" with no
    // dot in front.
    for (int digits = 0; digits == 0 || units > 0; ++digits) {
        if (digits > 0 && digits % 3 == 0)
            text[--at] = u'.';
        text[--at] = char16_t(u'0' + units % 10);
        units /= 10;
    }
    if (m_cents < 0)
        text[--at] = u'-';
    return QString(reinterpret_cast<const QChar *>(text + at), qsizetype(std::size(text)) - at);
}

QString Amount::toSql() const
{
    return Plain(m_cents, u'.');
}

QString Amount::toCentsDigits() const
{
    if (m_cents < 0)
        throw ConversionError(QStringLiteral("Valor negativo não pode ser convertido em dígitos: %1").arg(toText()));
    return QString::number(m_cents);
}

Amount Amount::operator-() const
{
    // The lowest qint64 has no positive counterpart, so negating it would overflow; abs() throws
    // for it through here too.
    if (m_cents == std::numeric_limits<qint64>::min())
        throw ConversionError(QStringLiteral("Valor fora dos limites aceitos"));
    return Amount(-m_cents);
}

Amount Amount::operator+(Amount other) const
{
    qint64 r = 0;
    const bool overflow = __builtin_add_overflow(m_cents, other.m_cents, &r);
    return Amount(Checked(overflow, r));
}

Amount Amount::operator-(Amount other) const
{
    qint64 r = 0;
    const bool overflow = __builtin_sub_overflow(m_cents, other.m_cents, &r);
    return Amount(Checked(overflow, r));
}

Amount Amount::operator*(qint64 factor) const
{
    qint64 r = 0;
    const bool overflow = __builtin_mul_overflow(m_cents, factor, &r);
    return Amount(Checked(overflow, r));
}

Amount &Amount::operator+=(Amount other)
{
    // The sum is complete before it is assigned, so an overflow throws and leaves this amount as
    // it was; the other compound operators work alike.
    return *this = *this + other;
}

Amount &Amount::operator-=(Amount other)
{
    return *this = *this - other;
}

Amount &Amount::operator*=(qint64 factor)
{
    return *this = *this * factor;
}

Amount Amount::scaled(qint64 numerator, qint64 denominator) const
{
    if (denominator == 0)
        throw ConversionError(QStringLiteral("Divisão por zero"));
    // The product of two 64-bit numbers always fits in 128 bits, so only the final quotient needs
    // a range check.
    __int128 product = static_cast<__int128>(m_cents) * numerator;
    __int128 den = denominator;
    // Moves the denominator's sign to the product, so that the rounding below deals with a
    // positive divisor.
    if (den < 0) {
        den = -den;
        product = -product;
    }
    const bool negative = product < 0;
    __int128 magnitude = negative ? -product : product;
    __int128 quotient = magnitude / den;
    // Compares twice the remainder with the divisor to find a half without fractions: -1250 times
    // 1/100 has magnitude 12 with remainder 50, 100 reaches 100, and the result is -13.
    if ((magnitude % den) * 2 >= den)
        ++quotient;
    if (negative)
        quotient = -quotient;
    if (quotient > std::numeric_limits<qint64>::max() || quotient < std::numeric_limits<qint64>::min())
        throw ConversionError(QStringLiteral("Valor fora dos limites aceitos"));
    return Amount(static_cast<qint64>(quotient));
}
