/*
 * Turns the parts of a bank slip into check digits, the bar code and the typeable line.
 * DueDateFactorText and BarCodeAmount give texts of exactly the widths BuildBarCode demands; its
 * result feeds BarCodeToTypeableLine, whose 47 digits FormatTypeableLine then groups for print.
 * The digit functions refuse non-digits before doing arithmetic, and the functions here share no
 * mutable state.
 */
#include "slip_codes.h"

#include "errors.h"
#include "text_utils.h"

namespace {

// Every rule below reads the text as digits; a letter must stop the slip,
// not slip into a check digit as some arbitrary value.
void RequireDigits(QStringView digits)
{
    // An empty text passes, so callers that need a length must test it themselves.
    for (QChar c : digits)
        if (c < u'0' || c > u'9')
            throw ConversionError(QStringLiteral("'%1' não é um número válido").arg(digits.toString()));
}

// Valid only for '0' to '9'; callers run RequireDigits first.
int Value(QChar c)
{
    return c.unicode() - u'0';
}

// The weight returns to 2 after 9, so the ninth digit from the right weighs 2 again. "1234" gives
// 4*2 + 3*3 + 2*4 + 1*5 = 30.
int Mod11SumFromRight(QStringView digits)
{
    int sum = 0;
    int weight = 2;
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        sum += Value(digits[i]) * weight;
        weight = weight == 9 ? 2 : weight + 1;
    }
    return sum;
}

// Holds one digit only, so callers must first turn results of 10 and 11 into a single digit.
QString DigitText(int d)
{
    return QString(QChar(u'0' + d));
}

// `name` serves only the message. A letter is reported before a wrong length.
void RequirePart(const QString &part, qsizetype length, const char16_t *name)
{
    RequireDigits(part);
    if (part.size() != length)
        throw ConversionError(QStringLiteral("Código de barras inválido: %1 com %2 dígitos em vez de %3 ('%4')")
                                  .arg(QString::fromUtf16(name))
                                  .arg(part.size())
                                  .arg(length)
                                  .arg(part));
}

} // namespace

QString Mod10Digit(const QString &digits)
{
    if (digits.isEmpty())
        return {};
    RequireDigits(digits);
    int sum = 0;
    int weight = 2;
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        const int product = Value(digits[i]) * weight;
        // Subtracting 9 equals adding the two digits: 18 gives 9, as 1 + 8 does.
        sum += product > 9 ? product - 9 : product;
        weight = 3 - weight;
    }
    const int rest = sum % 10;
    // "999912345" sums to 51, rest 1, digit 9. A rest of 0 needs its own case because 10 - 0 would
    // not fit in one digit.
    return DigitText(rest == 0 ? 0 : 10 - rest);
}

QString Mod11Digit(const QString &digits)
{
    if (digits.isEmpty())
        return {};
    RequireDigits(digits);
    // The result runs from 1 to 11. "1234" sums to 30, remainder 8, digit 3.
    const int d = 11 - Mod11SumFromRight(digits) % 11;
    return DigitText(d >= 10 ? 0 : d);
}

QString Mod11Digit3197(const QString &digits)
{
    if (digits.isEmpty())
        return {};
    RequireDigits(digits);
    static const int kWeights[] = {3, 1, 9, 7};
    int sum = 0;
    // Weights are tied to the left end, so leading zeros change the digit: "1234" sums to 60 and
    // gives 6, "01234" sums to 52 and gives 3.
    for (qsizetype i = 0; i < digits.size(); ++i)
        sum += Value(digits[i]) * kWeights[i % 4];
    const int d = 11 - sum % 11;
    return DigitText(d >= 10 ? 0 : d);
}

QString BarCodeDigit(const QString &digits)
{
    if (digits.isEmpty())
        return {};
    RequireDigits(digits);
    const int d = 11 - Mod11SumFromRight(digits) % 11;
    // Differs from Mod11Digit only for 10 and 11: "6" sums to 12, remainder 1, and gives "1" here
    // but "0" there.
    return DigitText(d == 0 || d >= 10 ? 1 : d);
}

QString BuildBarCode(const QString &bank, const QString &currency, const QString &dueFactor,
                     const QString &amount, const QString &freeField)
{
    RequirePart(bank, 3, u"banco");
    RequirePart(currency, 1, u"moeda");
    RequirePart(dueFactor, 4, u"fator de vencimento");
    RequirePart(amount, 10, u"valor");
    RequirePart(freeField, 25, u"campo livre");
    // These 43 digits are the input of the general check digit, which is then inserted after bank
    // and currency.
    const QString x = bank + currency + dueFactor + amount + freeField;
    return x.left(4) + BarCodeDigit(x) + x.mid(4);
}

QString BarCodeToTypeableLine(const QString &barCode)
{
    RequireDigits(barCode);
    if (barCode.size() != 44)
        throw ConversionError(
            QStringLiteral("Código de barras inválido: %1 dígitos em vez de 44 ('%2')").arg(barCode.size()).arg(barCode));
    // The free field starts at index 19, after 4 + 1 + 4 + 10 digits. Its 25 digits are spread 5,
    // 10 and 10 over the three fields, while the general digit, due factor and amount move to the
    // end.
    const QString field1 = barCode.left(4) + barCode.mid(19, 5);
    const QString field2 = barCode.mid(24, 10);
    const QString field3 = barCode.mid(34, 10);
    return field1 + Mod10Digit(field1) + field2 + Mod10Digit(field2) + field3 + Mod10Digit(field3) + barCode.at(4)
           + barCode.mid(5, 14);
}

QString FormatTypeableLine(const QString &line)
{
    if (line.size() != 47)
        throw ConversionError(
            QStringLiteral("Linha digitável inválida: %1 dígitos em vez de 47 ('%2')").arg(line.size()).arg(line));
    // The cuts follow the field lengths with their check digits: 10, 11 and 11, then 1 and 14.
    return line.left(5) + u'.' + line.mid(5, 5) + u' ' + line.mid(10, 5) + u'.' + line.mid(15, 6) + u' '
           + line.mid(21, 5) + u'.' + line.mid(26, 6) + u' ' + line.mid(32, 1) + u' ' + line.mid(33, 14);
}

QString OurNumberBase(int kind, const QString &sequence, const QDate &date)
{
    const QString padded = PadZeros(kind == 4 ? 8 : kind == 5 ? 9 : 6, sequence);
    RequireDigits(padded);
    int yearWidth = 0;
    switch (kind) {
    case 1: yearWidth = 4; break;
    case 2: yearWidth = 6; break;
    case 3: yearWidth = 7; break;
    case 4:
    // These kinds return before the date test, so their date may be invalid.
    case 5: return padded;
    default: throw ConversionError(QStringLiteral("Tipo de nosso número desconhecido: %1").arg(kind));
    }
    if (!date.isValid())
        throw ConversionError(QStringLiteral("Data inválida para o nosso número"));
    // Kind 2 with sequence "123" in March 2024 gives "002024" + "03" + "000123".
    return PadZeros(yearWidth, QString::number(date.year())) + PadZeros(2, QString::number(date.month())) + padded;
}

int DueDateFactor(const QDate &dueDate)
{
    static const QDate kBase(1997, 10, 7);
    if (!dueDate.isValid())
        throw ConversionError(QStringLiteral("Data de vencimento inválida"));
    const qint64 days = kBase.daysTo(dueDate);
    if (days < 0)
        throw ConversionError(
            QStringLiteral("Vencimento %1 anterior a 07/10/1997").arg(DateToText(dueDate)));
    // The four digits of the bar code run out at 9999; banks then start the
    // count over at 1000.
    if (days < 1000)
        return int(days);
    // Day 9999 gives 8999 + 1000 = 9999, day 10000 gives 0 + 1000. A factor therefore does not
    // identify one date.
    return int((days - 1000) % 9000 + 1000);
}

QString DueDateFactorText(const QDate &dueDate)
{
    return PadZeros(4, QString::number(DueDateFactor(dueDate)));
}

QString BarCodeAmount(const Amount &amount)
{
    // PadZeros never shortens, so longer amounts must be stopped before padding.
    const QString digits = amount.toCentsDigits();
    if (digits.size() > 10)
        throw ConversionError(
            QStringLiteral("Valor %1 maior do que cabe no código de barras").arg(amount.toText()));
    return PadZeros(10, digits);
}
