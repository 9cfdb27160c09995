/*
 * Converts between the texts people type or read in Brazilian form and the values or SQL texts the
 * program works with: padded codes, amounts, amounts in words, dates and phone numbers. Small
 * private helpers trim, test and read digit runs, and the public functions build on them. Amounts
 * in words are layered, each range handing smaller numbers down from hundreds to tens to units.
 * Malformed numbers and dates mostly end in ConversionError, while empty input often has a fixed
 * result of its own.
 */
#include "text_utils.h"

#include "amount.h"
#include "errors.h"

#include <QList>
#include <QStringList>
#include <algorithm>
#include <iterator>

namespace {

// Blanks and control characters count as padding around a typed value.
QString TrimControls(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Both loops stop where the ends meet, so a text of blanks alone gives an empty text.
    while (begin < end && text.at(begin).unicode() <= u' ')
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= u' ')
        --end;
    return text.mid(begin, end - begin);
}

// An empty view counts as all digits, unlike in the QString overload at the end. CheckPlainNumber
// relies on this to accept ",50" and "50,".
bool AllDigits(QStringView text)
{
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// A plain digit run of a text that the caller has already cut into pieces.
int DigitsValue(QStringView digits, const QString &whole)
{
    // Nine digits always fit an int; ten could pass 2147483647. The message quotes `whole`, so the
    // user sees the full entry and not the slice that failed.
    if (digits.isEmpty() || !AllDigits(digits) || digits.size() > 9)
        throw ConversionError(QStringLiteral("'%1' não é um número válido").arg(whole));
    return digits.toInt();
}

QString NotAnAmountMessage(const QString &text)
{
    return QStringLiteral("'%1' não é um valor válido").arg(text);
}

// "-"? digits* (mark digits*)? with a digit somewhere: the shapes the SQL
// conversions take through unchanged.
void CheckPlainNumber(const QString &text, QChar mark)
{
    QStringView rest(text);
    if (rest.startsWith(u'-'))
        rest = rest.mid(1);
    // Only the first mark splits the text. In "1,2,3" the second comma lands in the decimals and
    // is refused, as is the point of "1.234,50" when the mark is a comma. A lone "-" fails because
    // no digit is left.
    const qsizetype at = rest.indexOf(mark);
    const QStringView whole = at < 0 ? rest : rest.left(at);
    const QStringView decimals = at < 0 ? QStringView() : rest.mid(at + 1);
    if (!AllDigits(whole) || !AllDigits(decimals) || whole.size() + decimals.size() == 0)
        throw ConversionError(NotAnAmountMessage(text));
}

QString Pad(int width, const QString &text, QChar pad, bool inFront)
{
    const QString trimmed = TrimControls(text);
    // Text that already fills the width comes back trimmed but never cut, so callers with a fixed
    // field must check the length themselves.
    const qsizetype missing = width - trimmed.size();
    if (missing <= 0)
        return trimmed;
    // One allocation: batches pad keys and bar-code parts by the million.
    QString out(width, pad);
    // The text is laid over a string already full of pad characters. For "123" in width 6,
    // `missing` is 3: copying at offset 3 gives "000123", at offset 0 "123000".
    std::copy(trimmed.cbegin(), trimmed.cend(), out.begin() + (inFront ? missing : 0));
    return out;
}

// Indexed by month - 1. Each piece carries its own " de " on both sides, so day and year attach
// directly.
const char16_t *const kMonthPieces[] = {
    u" de Janeiro de ", u" de Fevereiro de ", u" de Março de ", u" de Abril de ",
    u" de Maio de ", u" de Junho de ", u" de Julho de ", u" de Agosto de ",
    u" de Setembro de ", u" de Outubro de ", u" de Novembro de ", u" de Dezembro de ",
};

// The month must be 1 to 12, since it indexes the table; MonthBoundaryDate tests it before
// calling.
int DaysInMonth(int year, int month)
{
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && IsLeapYear(year))
        return 29;
    return kDays[month - 1];
}

} // namespace

QString FitMessageBuffer(const QString &text)
{
    return text.left(MessageBufferChars);
}

QString PadZeros(int width, const QString &text)
{
    return Pad(width, text, u'0', true);
}

QString PadZerosRight(int width, const QString &text)
{
    return Pad(width, text, u'0', false);
}

QString PadSpacesLeft(int width, const QString &text)
{
    return Pad(width, text, u' ', true);
}

QString JoinParts(std::initializer_list<JoinedPart> parts)
{
    QString joined;
    for (const JoinedPart &part : parts) {
        const QString text = part.text.trimmed();
        if (text.isEmpty())
            continue;
        // A separator belongs to the part after it and is added only once something stands before
        // it, so blank parts at the start or in the middle leave no stray separator.
        if (!joined.isEmpty())
            joined += part.separator;
        joined += text;
    }
    return joined;
}

QString FormatMoney(int grouping, const QString &amount)
{
    if (amount.isEmpty())
        return QStringLiteral("0,00");
    QString text = Amount::fromText(amount).toText();
    if (grouping != 1)
        return text;

    // Separators at six, ten and fourteen characters from the end, counted
    // without the sign, as the grouped reports have always printed them.
    const bool negative = text.startsWith(u'-');
    // The sign must go before the lengths are measured: "-123,45" has seven characters and would
    // otherwise become "-.123,45".
    if (negative)
        text.remove(0, 1);
    // The limits count the points already inserted, so they must run in ascending order.
    // "1234567,89" becomes "1234.567,89" at 6, then, now eleven characters long, "1.234.567,89" at
    // 10.
    for (int limit : {6, 10, 14})
        if (text.size() > limit)
            text.insert(text.size() - limit, u'.');
    return negative ? u'-' + text : text;
}

QString FormatCurrencyBRL(const QString &amount)
{
    // The minus is moved in front of the currency symbol, and only the text after it is formatted.
    const qsizetype minus = amount.indexOf(u'-');
    if (minus >= 0)
        return QStringLiteral("-R$ ") + FormatMoney(0, amount.mid(minus + 1));
    return QStringLiteral("R$ ") + FormatMoney(0, amount);
}

QString DecimalToSql(const QString &amount)
{
    const QString text = amount.trimmed();
    if (text.isEmpty())
        return QStringLiteral(".00");
    CheckPlainNumber(text, u',');
    const qsizetype comma = text.indexOf(u',');
    if (comma < 0)
        return text + QStringLiteral(".00");
    // Further decimals are cut, not rounded: "12,349" gives "12.34". A single decimal stays
    // single, so "12,5" gives "12.5".
    return text.left(comma) + u'.' + text.mid(comma + 1, 2);
}

QString SqlToDecimal(const QString &amount)
{
    const QString text = amount.trimmed();
    if (text.isEmpty())
        return QStringLiteral(",00");
    // The mirror of DecimalToSql with the same cut: "12.349" gives "12,34". A comma in the input
    // is refused here.
    CheckPlainNumber(text, u'.');
    const qsizetype point = text.indexOf(u'.');
    if (point < 0)
        return text + QStringLiteral(",00");
    return text.left(point) + u',' + text.mid(point + 1, 2);
}

QString UnitsToWords(int n)
{
    static const char16_t *const kUnits[] = {
        u"Um ", u"Dois ", u"Três ", u"Quatro ", u"Cinco ", u"Seis ", u"Sete ", u"Oito ", u"Nove ",
    };
    // Zero gives an empty text, which NumberToWordsBRL can build on. The words end in a blank so
    // that callers can append the next word directly.
    if (n <= 0 || n > 9)
        return {};
    return QString::fromUtf16(kUnits[n - 1]);
}

QString TensToWords(int n)
{
    static const char16_t *const kTeens[] = {
        u"Dez ", u"Onze ", u"Doze ", u"Treze ", u"Quatorze ",
        u"Quinze ", u"Dezeseis ", u"Dezesete ", u"Dezoito ", u"Dezenove ",
    };
    static const char16_t *const kTens[] = {
        u"Vinte ", u"Trinta ", u"Quarenta ", u"Cinqüenta ",
        u"Sessenta ", u"Setenta ", u"Oitenta ", u"Noventa ",
    };
    // Ten to nineteen have words of their own; from twenty on, tens and units are joined with "e":
    // 42 gives "Quarenta e Dois ".
    if (n < 10)
        return UnitsToWords(n);
    if (n < 20)
        return QString::fromUtf16(kTeens[n - 10]);
    if (n > 99)
        return {};
    // The table starts at twenty, hence the - 2.
    QString words = QString::fromUtf16(kTens[n / 10 - 2]);
    if (n % 10 != 0)
        words += QStringLiteral("e ") + UnitsToWords(n % 10);
    return words;
}

QString HundredsToWords(int n)
{
    static const char16_t *const kHundreds[] = {
        u"Cento ", u"Duzentos ", u"Trezentos ", u"Quatrocentos ", u"Quinhentos ",
        u"Seiscentos ", u"Setecentos ", u"Oitocentos ", u"Novecentos ",
    };
    if (n < 100)
        return TensToWords(n);
    if (n > 999)
        return {};
    // Exactly 100 is "Cem ", while 101 to 199 start with "Cento ": 101 gives "Cento e Um ".
    if (n == 100)
        return QStringLiteral("Cem ");
    QString words = QString::fromUtf16(kHundreds[n / 100 - 1]);
    if (n % 100 == 0)
        return words;
    return words + QStringLiteral("e ") + TensToWords(n % 100);
}

// The branch is chosen by the number of integer digits, not by value, so the text must come
// without leading zeros. The branches cover one to nine digits.
QString NumberToWordsBRL(const QString &amount)
{
    const qsizetype comma = amount.indexOf(u',');
    const QString integerPart = comma < 0 ? amount : amount.left(comma);
    // At most two decimals are kept. One decimal means tenths, so "5,5" is padded to 50 cents; a
    // missing or empty part counts as 0.
    QString centsText = comma < 0 ? QString() : amount.mid(comma + 1, 2);
    if (centsText.isEmpty())
        centsText = QStringLiteral("0");
    else if (centsText.size() == 1)
        centsText += u'0';
    // A sign or a grouping point is refused here: "-5" and "1.234,50" both throw.
    if (!AllDigits(integerPart))
        throw ConversionError(NotAnAmountMessage(amount));
    const int cents = DigitsValue(centsText, amount);

    const qsizetype length = integerPart.size();
    const auto groupWords = [&](QStringView digits) {
        const int value = DigitsValue(digits, amount);
        switch (digits.size()) {
        case 1: return UnitsToWords(value);
        case 2: return TensToWords(value);
        default: return HundredsToWords(value);
        }
    };

    QString words;
    // A lone 0 leaves `words` empty, so "0,50" is worded as cents only. A lone 1 takes the
    // singular "Real".
    if (length == 1) {
        const int value = DigitsValue(integerPart, amount);
        if (value == 1)
            words = QStringLiteral("Um Real ");
        else if (value > 1)
            words = UnitsToWords(value) + QStringLiteral("Reais ");
    } else if (length == 2) {
        words = TensToWords(DigitsValue(integerPart, amount)) + QStringLiteral("Reais ");
    } else if (length == 3) {
        words = HundredsToWords(DigitsValue(integerPart, amount)) + QStringLiteral("Reais ");
    } else if (length <= 6) {
        // The last three digits are the units and what precedes them the thousands: "1234" gives
        // "Um Mil e Duzentos e Trinta e Quatro Reais ".
        const QString thousands = groupWords(QStringView(integerPart).left(length - 3));
        const int units = DigitsValue(QStringView(integerPart).right(3), amount);
        if (units == 0)
            words = thousands + QStringLiteral("Mil Reais ");
        else
            words = thousands + QStringLiteral("Mil e ") + HundredsToWords(units) + QStringLiteral("Reais ");
    } else if (length <= 9) {
        // The digits split into millions, three of thousands and three of units. "2500000" gives
        // "Dois ", 500 and 0, and so "Dois Milhões e Quinhentos Mil Reais ".
        const QString millions = groupWords(QStringView(integerPart).left(length - 6));
        const int thousands = DigitsValue(QStringView(integerPart).mid(length - 6, 3), amount);
        const int units = DigitsValue(QStringView(integerPart).right(3), amount);
        // The singular needs exactly one million digit equal to 1; 11 million has eight digits and
        // stays plural.
        const bool single = length == 7 && integerPart.at(0) == u'1';
        const QString connector = single ? QStringLiteral("Milhão e ") : QStringLiteral("Milhões e ");
        if (thousands > 0 && units > 0)
            words = millions + connector + HundredsToWords(thousands) + QStringLiteral("Mil e ")
                    + HundredsToWords(units) + QStringLiteral("Reais ");
        else if (thousands > 0)
            words = millions + connector + HundredsToWords(thousands) + QStringLiteral("Mil Reais ");
        else if (units > 0)
            words = millions + connector + HundredsToWords(units) + QStringLiteral("Reais ");
        else // exact millions: receipts used to come out with no amount at all
            words = millions + (single ? QStringLiteral("Milhão de Reais ") : QStringLiteral("Milhões de Reais "));
    }

    QString centsWords;
    // The number words already end in a blank, so two blanks stand before "Centavos"; the fixed
    // text for one cent has the same two.
    if (cents >= 10)
        centsWords = TensToWords(cents) + QStringLiteral(" Centavos");
    else if (cents >= 2)
        centsWords = UnitsToWords(cents) + QStringLiteral(" Centavos");
    else if (cents == 1)
        centsWords = QStringLiteral("Um  Centavo");

    // The "e " goes in only when both halves exist. "0,00" has neither and gives an empty text.
    if (words.isEmpty())
        return centsWords;
    if (centsWords.isEmpty())
        return words;
    return words + QStringLiteral("e ") + centsWords;
}

bool IsLeapYear(int year)
{
    // The 400 rule must come before the 100 rule: 2000 is a leap year, 1900 is not.
    if (year % 400 == 0)
        return true;
    if (year % 100 == 0)
        return false;
    return year % 4 == 0;
}

QString LastDayOfMonth(const QString &year, const QString &month)
{
    static const QStringList kLong = {"01", "03", "05", "07", "08", "10", "12"};
    static const QStringList kShort = {"04", "06", "09", "11"};
    // Months are compared as two-digit texts, so "2" falls through to the empty result. The year
    // is read only for "02"; for other months a malformed one goes unnoticed.
    if (kLong.contains(month))
        return QStringLiteral("31");
    if (kShort.contains(month))
        return QStringLiteral("30");
    if (month == QLatin1String("02"))
        return IsLeapYear(DigitsValue(year, year)) ? QStringLiteral("29") : QStringLiteral("28");
    return {};
}

QString MonthBoundaryDate(int mode, const QString &dateText)
{
    // Another mode returns empty before the date is read, so it never throws.
    if (mode != 0 && mode != 1)
        return {};
    // Month and year are taken by position, which needs the dd/mm/yyyy form with zeros:
    // "15/2/2024" yields "2/" as month and throws. The day is not looked at. "15/02/2024" gives
    // "01/02/2024" in mode 0 and "29/02/2024" in mode 1.
    const int month = DigitsValue(QStringView(dateText).mid(3, 2), dateText);
    const int year = DigitsValue(QStringView(dateText).mid(6, 4), dateText);
    if (month < 1 || month > 12)
        throw ConversionError(QStringLiteral("'%1' não é uma data válida").arg(dateText));
    const QString monthYear = u'/' + PadZeros(2, QString::number(month)) + u'/' + QString::number(year);
    if (mode == 0)
        return QStringLiteral("01") + monthYear;
    return QString::number(DaysInMonth(year, month)) + monthYear;
}

int AgeInYears(const QDate &birthDate, const QDate &onDate)
{
    int age = onDate.year() - birthDate.year();
    // The year difference is one too high until the birthday, which itself already counts. Someone
    // born on 29/02/2000 is 22 on 28/02/2023 and 23 on 01/03/2023.
    if (onDate.month() < birthDate.month()
        || (onDate.month() == birthDate.month() && onDate.day() < birthDate.day()))
        --age;
    return age;
}

QString WeekdayName(const QString &dateText)
{
    static const char16_t *const kNames[] = {
        u"Segunda-feira", u"Terça-feira", u"Quarta-feira", u"Quinta-feira",
        u"Sexta-feira", u"Sábado", u"Domingo",
    };
    // QDate numbers Monday as 1 and Sunday as 7, matching the table's order. DateFromText throws
    // on a bad date, so the index stays in range.
    return QString::fromUtf16(kNames[DateFromText(dateText).dayOfWeek() - 1]);
}

QString DateInWordsBR(const QDate &date)
{
    if (!date.isValid())
        throw ConversionError(QStringLiteral("Data inválida"));
    // Starts with a comma so it can follow a city name: ", 05 de Março de 2024".
    return QStringLiteral(", ") + PadZeros(2, QString::number(date.day()))
           + QString::fromUtf16(kMonthPieces[date.month() - 1]) + PadZeros(4, QString::number(date.year()));
}

QString PlaceAndDateBR(const QString &city, const QDate &date)
{
    // Tested here because DateInWordsBR would throw; without a date the city stands alone.
    if (!date.isValid())
        return city;
    const QString words = DateInWordsBR(date);
    // The words open with the comma that follows the city.
    return city.trimmed().isEmpty() ? words.mid(2) : city + words;
}

QDate DateFromText(const QString &dateText)
{
    const QString text = dateText.trimmed();
    const auto parts = QStringView(text).split(u'/');
    QDate date;
    // Day and month may have one digit, but the year needs four, so "05/03/24" is refused and not
    // read as the year 24. QDate then rejects impossible days such as 31/02.
    if (parts.size() == 3 && parts[0].size() >= 1 && parts[0].size() <= 2 && parts[1].size() >= 1
        && parts[1].size() <= 2 && parts[2].size() == 4 && AllDigits(parts[0]) && AllDigits(parts[1])
        && AllDigits(parts[2]))
        date = QDate(parts[2].toInt(), parts[1].toInt(), parts[0].toInt());
    if (!date.isValid())
        throw ConversionError(QStringLiteral("'%1' não é uma data válida").arg(dateText));
    return date;
}

QString DateToText(const QDate &date)
{
    if (!date.isValid())
        return {};
    int year = 0, month = 0, day = 0;
    date.getDate(&year, &month, &day);
    // The buffer below has room for exactly four year digits, so other years take the slower way.
    if (year < 1 || year > 9999)
        return PadZeros(2, QString::number(day)) + u'/' + PadZeros(2, QString::number(month)) + u'/'
               + PadZeros(4, QString::number(year));
    // Straight into one buffer, with no texts made and joined on the way:
    // a listing prints a date on every line.
    const auto digit = [](int n) { return char16_t(u'0' + n % 10); };
    const char16_t text[] = {digit(day / 10),     digit(day),          u'/',
                             digit(month / 10),   digit(month),        u'/',
                             digit(year / 1000),  digit(year / 100),   digit(year / 10),
                             digit(year)};
    // QString copies the characters, so the local array may end with the function.
    return QString(reinterpret_cast<const QChar *>(text), qsizetype(std::size(text)));
}

namespace {
QString digitsOf(const QString &text)
{
    QString digits;
    for (const QChar c : text)
        if (c >= u'0' && c <= u'9')
            digits += c;
    return digits;
}
} // namespace

QString FormatPhone(const QString &digits)
{
    const QString d = digitsOf(digits);
    if (d.isEmpty())
        return {};
    // The bracket closes only from the third digit on: "11" gives "(11", "119" gives "(11)9".
    if (d.size() <= 2)
        return u'(' + d;
    // A mobile's nine digits after the area code put the hyphen one place later.
    const bool mobile = d.size() == 11;
    // "11987654321" becomes "(11)98765-4321" and "1133334444" becomes "(11)3333-4444".
    const int head = mobile ? 5 : 4;
    const QString local = d.mid(2, mobile ? 9 : 8);
    const QString area = u'(' + d.left(2) + u')';
    // No hyphen until a digit follows the head, so a partly entered number does not end in one.
    if (local.size() <= head)
        return area + local;
    return area + local.left(head) + u'-' + local.mid(head);
}

QString PhoneDigits(const QString &shown)
{
    // Undoes FormatPhone's punctuation and keeps at most area code plus nine digits.
    return digitsOf(shown).left(11);
}

QString ReplaceText(const QString &find, const QString &replaceWith, const QString &text)
{
    if (find.isEmpty())
        return text;
    QString result = text;
    result.replace(find.at(0), replaceWith);
    return result;
}

bool AllDigits(const QString &text)
{
    // Empty text is refused, so true means that at least one digit is present.
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}
