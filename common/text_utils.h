#pragma once
// Stateless text conversions shared by every form: key padding, amount
// formatting and SQL conversion, amounts and dates in words for receipts,
// month boundaries, ages and telephone formatting. Nothing here touches the
// database or the screen, and nothing depends on the machine's locale: the
// decimal comma and "dd/MM/yyyy" are fixed. A text that cannot be converted
// throws ConversionError (errors.h).
#include "errors.h"

#include <QDate>
#include <QString>

#include <initializer_list>

// Message boxes take at most this many characters of text.
inline constexpr int MessageBufferChars = 255;
// The text as it fits a message box.
QString FitMessageBuffer(const QString &text);

// The mask of every telephone edit and printed telephone: 10 or 11 digits
// stored, shown as FormatPhone shows them (the edit: common/widgets/phone_mask.h).
inline const QString PhoneEditMask = QStringLiteral("!(99)99999-9999;0;_");

// Text trimmed, padded to Width with "0" in front / "0" after / blanks in
// front. A text already Width long or longer is returned trimmed, never cut.
// Whether the text is one or more of the digits 0 to 9, nothing else.
bool AllDigits(const QString &text);

QString PadZeros(int width, const QString &text);
QString PadZerosRight(int width, const QString &text);
QString PadSpacesLeft(int width, const QString &text);

// One part of an address or contact line and the separator put before it.
struct JoinedPart {
    QString separator;
    QString text;
};
// The parts in order, each separator written only between two parts that are
// not blank: "RUA DAS FLORES, 120, CENTRO" with no complement, never
// "RUA DAS FLORES, 120 - , CENTRO". The first part's separator is never used;
// the parts are trimmed. JoinedPartsSql (sql.h) does the same on the server.
QString JoinParts(std::initializer_list<JoinedPart> parts);

// Amount text with exactly two decimals, rounded half away from zero on the
// third decimal; grouping 1 puts "." between thousands. Empty text gives
// "0,00"; text that is not an amount throws ConversionError.
QString FormatMoney(int grouping, const QString &amount);
// "R$ 5,00" / "-R$ 5,00".
QString FormatCurrencyBRL(const QString &amount);
// "1234,5" -> "1234.5", "1234" -> "1234.00"; decimals past the second are
// cut, not rounded. Throws on characters that no amount holds.
QString DecimalToSql(const QString &amount);
// "1234.5" -> "1234,5", "7" -> "7,00".
QString SqlToDecimal(const QString &amount);

// Amount in words for receipts, in the program's long-standing spelling
// ("Cinqüenta", "Dezeseis", two blanks before "Centavos").
QString NumberToWordsBRL(const QString &amount);
QString UnitsToWords(int n);
QString TensToWords(int n);
QString HundredsToWords(int n);

bool IsLeapYear(int year);
// "28".."31" for a two-digit month text; empty for any other month text.
QString LastDayOfMonth(const QString &year, const QString &month);
// Mode 0: first day, mode 1: last day of the month of a "dd/mm/yyyy" text,
// as "dd/mm/yyyy". Any other mode gives an empty text; a malformed date text
// throws ConversionError.
QString MonthBoundaryDate(int mode, const QString &dateText);
int AgeInYears(const QDate &birthDate, const QDate &onDate);
// "Domingo" .. "Sábado" for a "dd/mm/yyyy" text; throws on a date that does
// not exist.
QString WeekdayName(const QString &dateText);
// ", 05 de Março de 2008".
QString DateInWordsBR(const QDate &date);
// A receipt's place and date: "Belo Horizonte, 05 de Março de 2008"; without
// a city the date alone ("05 de Março de 2008"), without a date the city
// alone.
QString PlaceAndDateBR(const QString &city, const QDate &date);
// "dd/MM/yyyy" text to a date and back, never through the locale; the reader
// throws ConversionError on a text that is not an existing date.
QDate DateFromText(const QString &dateText);
QString DateToText(const QDate &date);

// A telephone as every edit, list, report and sheet shows it: "(11)3234-5678"
// from ten digits, "(11)98765-4321" from eleven; empty stays empty. Only the
// digits of `digits` count. Fewer digits show as far as typed ("31" ->
// "(31", "313333" -> "(31)3333"), more than eleven as ten.
QString FormatPhone(const QString &digits);
// The digits of a telephone as shown (at most 11 kept, what a field stores).
QString PhoneDigits(const QString &shown);
// Every occurrence of the character Find replaced by ReplaceWith (one
// character or none).
QString ReplaceText(const QString &find, const QString &replaceWith, const QString &text);
