/*
 * Checks the helpers that turn amounts, dates, phone numbers and plain text into the form shown on
 * screen, printed or put into SQL. Most tests are tables: the _data slot fills rows, the slot of
 * the same name runs once for each, and QTEST compares the result with the expected column. Texts
 * are compared letter for letter, blanks included, so a change of wording or spacing in a helper
 * shows up here. Malformed input is mostly expected to throw ConversionError, but some helpers
 * answer with an empty text, and the rows keep the two apart. One test changes the default locale
 * of the process and puts it back.
 */
#include "common/errors.h"
#include "common/text_utils.h"

#include <QLocale>
#include <QTest>

class TestTextUtils : public QObject {
    Q_OBJECT

private slots:
    void padding_data();
    void padding();
    void formatMoney_data();
    void formatMoney();
    void formatMoneyRefusesNonAmounts_data();
    void formatMoneyRefusesNonAmounts();
    void formatCurrency_data();
    void formatCurrency();
    void sqlConversions_data();
    void sqlConversions();
    void sqlConversionsRefuseNonNumbers_data();
    void sqlConversionsRefuseNonNumbers();
    void conversionsIgnoreTheMachineLocale();
    void amountInWords_data();
    void amountInWords();
    void amountInWordsRefusesNonDigits();
    void wordHelpers();
    void monthLengths_data();
    void monthLengths();
    void monthBoundary_data();
    void monthBoundary();
    void monthBoundaryRefusesMalformedDate();
    void ageInYears();
    void weekdayName_data();
    void weekdayName();
    void dateText();
    void placeAndDate_data();
    void placeAndDate();
    void formatPhone_data();
    void formatPhone();
    void replaceText_data();
    void replaceText();
    void messageBuffer();
};

void TestTextUtils::padding_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // The width is a minimum: 12 becomes 00012 at width 5, while 123 at width 2 stays whole.
    QTest::newRow("zeros in front") << "left" << 5 << "12" << "00012";
    QTest::newRow("never cut") << "left" << 2 << "123" << "123";
    QTest::newRow("longer than width") << "left" << 3 << "1234" << "1234";
    // The blanks at both ends go before the zeros are counted: "12" gets four of them, not none
    // because the text already has six characters.
    QTest::newRow("trimmed first") << "left" << 6 << "  12  " << "000012";
    QTest::newRow("control characters trimmed") << "left" << 4 << "\t7\r\n" << "0007";
    QTest::newRow("pad wider than eleven") << "left" << 14 << "1" << "00000000000001";
    // Zeros go behind the text here: 1101 has four digits, so seven are added to reach 11.
    QTest::newRow("zeros after") << "right" << 11 << "1101" << "11010000000";
    QTest::newRow("empty to zeros") << "right" << 11 << "" << "00000000000";
    QTest::newRow("blanks in front") << "spaces" << 10 << "12,50" << "     12,50";
}

void TestTextUtils::padding()
{
    QFETCH(QString, kind);
    QFETCH(int, width);
    QFETCH(QString, text);
    // The kind column picks the helper; a kind other than left or right goes to PadSpacesLeft.
    if (kind == u"left")
        QTEST(PadZeros(width, text), "expected");
    else if (kind == u"right")
        QTEST(PadZerosRight(width, text), "expected");
    else
        QTEST(PadSpacesLeft(width, text), "expected");
}

void TestTextUtils::formatMoney_data()
{
    QTest::addColumn<int>("grouping");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("expected");
    // Grouping 0 writes no thousands separator and 1 writes a point after every three digits from
    // the right, so this row and the next differ in nothing else.
    QTest::newRow("rounds third decimal") << 0 << "1234,567" << "1234,57";
    QTest::newRow("rounds and groups") << 1 << "1234,567" << "1.234,57";
    QTest::newRow("whole") << 0 << "12" << "12,00";
    QTest::newRow("leading comma") << 0 << ",5" << "0,50";
    // Rounding carries through the nines into a new digit in front of the comma.
    QTest::newRow("carry to new digit") << 0 << "9,999" << "10,00";
    QTest::newRow("millions grouped") << 1 << "1234567,8" << "1.234.567,80";
    QTest::newRow("empty") << 0 << "" << "0,00";
    QTest::newRow("half centavo") << 0 << "0,005" << "0,01";
    QTest::newRow("under half centavo") << 0 << "0,004" << "0,00";
    QTest::newRow("carry to hundreds") << 0 << "99,995" << "100,00";
    QTest::newRow("one decimal") << 0 << "5,1" << "5,10";
    // Rounding is done once, on the third decimal: it is 4, so the rest is dropped. Rounding
    // 5,0049 to 5,005 first would end in 5,01.
    QTest::newRow("third decimal alone decides") << 0 << "5,0049" << "5,00";
    QTest::newRow("exactly half") << 0 << "5,005" << "5,01";
    QTest::newRow("short not grouped") << 1 << "123,45" << "123,45";
    QTest::newRow("hundred thousands grouped") << 1 << "123456,78" << "123.456,78";
    // The sign is no digit. Counted as one, it would make seven places in front of the comma and
    // put a point right after the minus.
    QTest::newRow("negative grouped") << 1 << "-123456,78" << "-123.456,78";
    QTest::newRow("no separator after sign") << 1 << "-123,45" << "-123,45";
    QTest::newRow("negative thousands") << 1 << "-1234,56" << "-1.234,56";
    // A half goes away from zero on both sides: -1,125 becomes -1,13, just as 5,005 becomes 5,01.
    QTest::newRow("negative half away from zero") << 0 << "-1,125" << "-1,13";
    QTest::newRow("negative below half") << 0 << "-1,124" << "-1,12";
    QTest::newRow("negative carry") << 0 << "-9,995" << "-10,00";
    QTest::newRow("leading comma carry") << 0 << ",995" << "1,00";
    // Points in front of a comma are read as thousands separators, but 1.5 is refused below, since
    // a point does not stand for the decimal comma.
    QTest::newRow("grouped input read") << 0 << "1.234,5" << "1234,50";
}

void TestTextUtils::formatMoney()
{
    QFETCH(int, grouping);
    QFETCH(QString, amount);
    QTEST(FormatMoney(grouping, amount), "expected");
}

void TestTextUtils::formatMoneyRefusesNonAmounts_data()
{
    QTest::addColumn<QString>("amount");
    QTest::newRow("letters") << "abc";
    QTest::newRow("letter in decimals") << "1,a";
    // A comma needs a digit behind it, though not in front: ,5 is read as 0,50 while 12, is
    // refused.
    QTest::newRow("comma last") << "12,";
    QTest::newRow("several commas") << "1,2,3";
    QTest::newRow("sign alone") << "-";
    QTest::newRow("decimal point") << "1.5";
}

void TestTextUtils::formatMoneyRefusesNonAmounts()
{
    QFETCH(QString, amount);
    QVERIFY_THROWS_EXCEPTION(ConversionError, FormatMoney(0, amount));
}

void TestTextUtils::formatCurrency_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("expected");
    // The sign goes before the currency symbol, not between it and the number. The next row shows
    // that thousands are not grouped.
    QTest::newRow("negative") << "-5" << "-R$ 5,00";
    QTest::newRow("positive") << "1234,5" << "R$ 1234,50";
    QTest::newRow("empty") << "" << "R$ 0,00";
}

void TestTextUtils::formatCurrency()
{
    QFETCH(QString, amount);
    QTEST(FormatCurrencyBRL(amount), "expected");
}

void TestTextUtils::sqlConversions_data()
{
    QTest::addColumn<bool>("toSql");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("one decimal to sql") << true << "1234,5" << "1234.5";
    QTest::newRow("whole to sql") << true << "1234" << "1234.00";
    // The extra decimal is cut, not rounded: 12,345 becomes 12.34, where FormatMoney would give
    // 12,35. An amount that needs rounding has to go through that step first.
    QTest::newRow("third decimal cut") << true << "12,345" << "12.34";
    QTest::newRow("negative to sql") << true << "-0,50" << "-0.50";
    // An empty text is not refused but gives the two decimals alone, with nothing in front of the
    // point; the way back does the same with a comma.
    QTest::newRow("empty to sql") << true << "" << ".00";
    QTest::newRow("one decimal from sql") << false << "1234.5" << "1234,5";
    QTest::newRow("whole from sql") << false << "7" << "7,00";
    QTest::newRow("three decimals from sql") << false << "1.255" << "1,25";
    QTest::newRow("empty from sql") << false << "" << ",00";
}

void TestTextUtils::sqlConversions()
{
    QFETCH(bool, toSql);
    QFETCH(QString, text);
    QTEST(toSql ? DecimalToSql(text) : SqlToDecimal(text), "expected");
}

void TestTextUtils::sqlConversionsRefuseNonNumbers_data()
{
    QTest::addColumn<bool>("toSql");
    QTest::addColumn<QString>("text");
    QTest::newRow("letters to sql") << true << "abc";
    QTest::newRow("several commas to sql") << true << "1,2,3";
    // Grouped amounts are refused here although FormatMoney reads them, so a shown amount with
    // points cannot be passed on as it is.
    QTest::newRow("grouped to sql") << true << "1.234,56";
    QTest::newRow("quote to sql") << true << "1'; drop";
    // The word NULL is text like any other here: a missing value must be dealt with before
    // SqlToDecimal is called.
    QTest::newRow("letters from sql") << false << "NULL";
    QTest::newRow("comma from sql") << false << "1,5";
}

void TestTextUtils::sqlConversionsRefuseNonNumbers()
{
    QFETCH(bool, toSql);
    QFETCH(QString, text);
    QVERIFY_THROWS_EXCEPTION(ConversionError, toSql ? DecimalToSql(text) : SqlToDecimal(text));
}

void TestTextUtils::conversionsIgnoreTheMachineLocale()
{
    // A QLocale built without arguments is a copy of the current default, which is what has to be
    // put back.
    const QLocale saved;
    // The American locale swaps the point and the comma and has English month and day names, so a
    // helper that used the default locale would give a different text.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString money = FormatMoney(1, QStringLiteral("1234,567"));
    const QString sql = DecimalToSql(QStringLiteral("1234,5"));
    const QString words = DateInWordsBR(QDate(2008, 3, 5));
    const QString weekday = WeekdayName(QStringLiteral("25/12/2008"));
    // Put back before the comparisons: a failed QCOMPARE returns at once and would leave the
    // American locale to the tests that follow.
    QLocale::setDefault(saved);
    QCOMPARE(money, QStringLiteral("1.234,57"));
    QCOMPARE(sql, QStringLiteral("1234.5"));
    QCOMPARE(words, QStringLiteral(", 05 de Março de 2008"));
    QCOMPARE(weekday, QStringLiteral("Quinta-feira"));
}

void TestTextUtils::amountInWords_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("expected");
    // The two blanks before Centavos are part of the text: the number words end in a blank of
    // their own, as wordHelpers shows, and the unit brings another.
    QTest::newRow("thousands and centavos") << "1234,56"
                                            << "Um Mil e Duzentos e Trinta e Quatro Reais e Cinqüenta e Seis  Centavos";
    // Without centavos the text ends in a blank, which callers get as well.
    QTest::newRow("one real") << "1,00" << "Um Real ";
    QTest::newRow("millions and thousands") << "2500000,00" << "Dois Milhões e Quinhentos Mil Reais ";
    QTest::newRow("one centavo") << "0,01" << "Um  Centavo";
    // Zero gives an empty text, not a word for zero.
    QTest::newRow("zero") << "0,00" << "";
    QTest::newRow("exact hundred") << "100,00" << "Cem Reais ";
    QTest::newRow("hundred with rest") << "101,10" << "Cento e Um Reais e Dez  Centavos";
    QTest::newRow("exact thousand") << "1000,00" << "Um Mil Reais ";
    QTest::newRow("one million and more") << "1100000,00" << "Um Milhão e Cem Mil Reais ";
    QTest::newRow("sixteen") << "16,00" << "Dezeseis Reais ";
    QTest::newRow("fifty centavos") << "0,50" << "Cinqüenta  Centavos";
    // A single decimal counts tens of centavos: 5,5 is five reais and fifty, not five, centavos.
    QTest::newRow("single cents digit") << "5,5" << "Cinco Reais e Cinqüenta  Centavos";
    QTest::newRow("units of centavos") << "2,05" << "Dois Reais e Cinco  Centavos";
    QTest::newRow("millions and units")
        << "3000007,00" << "Três Milhões e Sete Reais ";
    QTest::newRow("millions, thousands and units")
        << "1234567,89"
        << "Um Milhão e Duzentos e Trinta e Quatro Mil e Quinhentos e Sessenta e Sete Reais e Oitenta e Nove  Centavos";
    // The "de" appears when nothing stands between the millions and Reais: 2000000,00 has it,
    // 3000007,00 does not. Centavos do not count, as the row with 10000000,05 shows.
    QTest::newRow("exact millions") << "2000000,00" << "Dois Milhões de Reais ";
    QTest::newRow("exact million") << "1000000,00" << "Um Milhão de Reais ";
    QTest::newRow("exact millions and centavos") << "10000000,05" << "Dez Milhões de Reais e Cinco  Centavos";
}

void TestTextUtils::amountInWords()
{
    QFETCH(QString, amount);
    QTEST(NumberToWordsBRL(amount), "expected");
}

void TestTextUtils::amountInWordsRefusesNonDigits()
{
    QVERIFY_THROWS_EXCEPTION(ConversionError, NumberToWordsBRL(QStringLiteral("abc")));
    QVERIFY_THROWS_EXCEPTION(ConversionError, NumberToWordsBRL(QStringLiteral("12,x0")));
    // A sign is refused here, unlike in FormatMoney, so a negative amount has to be handled by the
    // caller.
    QVERIFY_THROWS_EXCEPTION(ConversionError, NumberToWordsBRL(QStringLiteral("-5,00")));
}

void TestTextUtils::wordHelpers()
{
    // Zero adds no word, so a larger number can join its parts without a special case. The others
    // end in a blank ready for the next word.
    QCOMPARE(UnitsToWords(0), QString());
    QCOMPARE(TensToWords(7), QStringLiteral("Sete "));
    QCOMPARE(TensToWords(17), QStringLiteral("Dezesete "));
    QCOMPARE(TensToWords(50), QStringLiteral("Cinqüenta "));
    // The "e" joins the hundreds to a rest: 105 has it, the exact 900 below does not.
    QCOMPARE(HundredsToWords(105), QStringLiteral("Cento e Cinco "));
    QCOMPARE(HundredsToWords(234), QStringLiteral("Duzentos e Trinta e Quatro "));
    QCOMPARE(HundredsToWords(900), QStringLiteral("Novecentos "));
}

void TestTextUtils::monthLengths_data()
{
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("leap");
    // A year divisible by 100 is a leap year only if 400 divides it as well: 1900 is not, 2000 is.
    QTest::newRow("century not leap") << "1900" << "02" << "28" << false;
    QTest::newRow("fourth century leap") << "2000" << "02" << "29" << true;
    QTest::newRow("ordinary leap") << "2008" << "02" << "29" << true;
    QTest::newRow("ordinary year") << "2009" << "02" << "28" << false;
    QTest::newRow("thirty") << "2009" << "04" << "30" << false;
    QTest::newRow("thirty-one") << "2009" << "12" << "31" << false;
    // The month must have two digits. A month of "1" or "13" gives an empty text and no exception,
    // so the caller has to check for it.
    QTest::newRow("unpadded month") << "2009" << "1" << "" << false;
    QTest::newRow("no such month") << "2009" << "13" << "" << false;
}

void TestTextUtils::monthLengths()
{
    QFETCH(QString, year);
    QFETCH(QString, month);
    QFETCH(bool, leap);
    QTEST(LastDayOfMonth(year, month), "expected");
    QCOMPARE(IsLeapYear(year.toInt()), leap);
}

void TestTextUtils::monthBoundary_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("expected");
    // Mode 0 asks for the first day of the month, 1 for the last, and another mode gives an empty
    // text.
    QTest::newRow("first day") << 0 << "15/02/2008" << "01/02/2008";
    QTest::newRow("last day of leap february") << 1 << "15/02/2008" << "29/02/2008";
    QTest::newRow("last day of december") << 1 << "10/12/2008" << "31/12/2008";
    QTest::newRow("last day of common february") << 1 << "01/02/1900" << "28/02/1900";
    QTest::newRow("other mode") << 2 << "10/12/2008" << "";
}

void TestTextUtils::monthBoundary()
{
    QFETCH(int, mode);
    QFETCH(QString, date);
    QTEST(MonthBoundaryDate(mode, date), "expected");
}

void TestTextUtils::monthBoundaryRefusesMalformedDate()
{
    QVERIFY_THROWS_EXCEPTION(ConversionError, MonthBoundaryDate(1, QStringLiteral("xx/yy/zzzz")));
    // The whole date is checked even for mode 0, where only the day is replaced: month 13 is
    // refused.
    QVERIFY_THROWS_EXCEPTION(ConversionError, MonthBoundaryDate(0, QStringLiteral("01/13/2008")));
    QVERIFY_THROWS_EXCEPTION(ConversionError, MonthBoundaryDate(0, QString()));
}

void TestTextUtils::ageInYears()
{
    const QDate born(1980, 5, 10);
    // 2008 - 1980 = 28, less one because the birthday of 10 May is still a day away.
    QCOMPARE(AgeInYears(born, QDate(2008, 5, 9)), 27);
    QCOMPARE(AgeInYears(born, QDate(2008, 5, 10)), 28);
    // Day 30 is greater than day 10, but April comes before May: the month has to be compared
    // first, and the day only within the same month.
    QCOMPARE(AgeInYears(born, QDate(2008, 4, 30)), 27);
}

void TestTextUtils::weekdayName_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("expected");
    QTest::newRow("thursday") << "25/12/2008" << "Quinta-feira";
    // Sunday and Saturday are the two ends of the week, where a name table that is one place off
    // would show.
    QTest::newRow("sunday") << "07/12/2008" << "Domingo";
    QTest::newRow("saturday") << "13/12/2008" << "Sábado";
    QTest::newRow("tuesday") << "09/12/2008" << "Terça-feira";
}

void TestTextUtils::weekdayName()
{
    QFETCH(QString, date);
    QTEST(WeekdayName(date), "expected");
}

void TestTextUtils::dateText()
{
    // The text starts with a comma and a blank so that a place name can be put in front of it. The
    // day always has two digits.
    QCOMPARE(DateInWordsBR(QDate(2008, 3, 5)), QStringLiteral(", 05 de Março de 2008"));
    QCOMPARE(DateInWordsBR(QDate(2010, 12, 31)), QStringLiteral(", 31 de Dezembro de 2010"));
    QCOMPARE(DateFromText(QStringLiteral("05/03/2008")), QDate(2008, 3, 5));
    QCOMPARE(DateToText(QDate(2008, 3, 5)), QStringLiteral("05/03/2008"));
    // An invalid date becomes an empty text here, while DateInWordsBR throws for it in the last
    // check.
    QCOMPARE(DateToText(QDate()), QString());
    // The year is filled to four digits but not cut: 999 becomes 0999 and 12345 keeps its five.
    QCOMPARE(DateToText(QDate(999, 12, 31)), QStringLiteral("31/12/0999"));
    QCOMPARE(DateToText(QDate(9999, 10, 1)), QStringLiteral("01/10/9999"));
    QCOMPARE(DateToText(QDate(12345, 1, 2)), QStringLiteral("02/01/12345"));
    // The form is right but the day does not exist. The next check is the other way round: a real
    // day in the wrong form.
    QVERIFY_THROWS_EXCEPTION(ConversionError, DateFromText(QStringLiteral("31/02/2008")));
    QVERIFY_THROWS_EXCEPTION(ConversionError, DateFromText(QStringLiteral("2008-03-05")));
    QVERIFY_THROWS_EXCEPTION(ConversionError, WeekdayName(QStringLiteral("30/02/2008")));
    QVERIFY_THROWS_EXCEPTION(ConversionError, DateInWordsBR(QDate()));
}

void TestTextUtils::placeAndDate_data()
{
    QTest::addColumn<QString>("city");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("expected");
    QTest::newRow("city and date") << "Belo Horizonte" << QDate(2026, 12, 14) << "Belo Horizonte, 14 de Dezembro de 2026";
    // The comma stands only between two parts, so without a city the date starts at once, unlike
    // the text of DateInWordsBR. A city of blanks counts as none.
    QTest::newRow("no city: the date alone") << "" << QDate(2026, 12, 14) << "14 de Dezembro de 2026";
    QTest::newRow("blank city: the date alone") << "   " << QDate(2008, 3, 5) << "05 de Março de 2008";
    QTest::newRow("no date: the city alone") << "Contagem" << QDate() << "Contagem";
    QTest::newRow("neither") << "" << QDate() << "";
}

void TestTextUtils::placeAndDate()
{
    QFETCH(QString, city);
    QFETCH(QDate, date);
    QTEST(PlaceAndDateBR(city, date), "expected");
}

void TestTextUtils::formatPhone_data()
{
    QTest::addColumn<QString>("digits");
    QTest::addColumn<QString>("expected");
    QTest::newRow("ten digits") << "1132345678" << "(11)3234-5678";
    // With eleven digits the dash comes after the fifth digit of the number; with ten it comes
    // after the fourth.
    QTest::newRow("eleven digits, a mobile") << "31988887777" << "(31)98888-7777";
    QTest::newRow("empty") << "" << "";
    // Twelve digits do not make a mobile number: the first ten are shown in the shorter form and
    // the last two, 99, are left out.
    QTest::newRow("extra digits hidden") << "113234567899" << "(11)3234-5678";
    // The edit shows what is typed so far with the same rule.
    QTest::newRow("area code only") << "31" << "(31";
    // Seven digits so far, so the dash still comes after the fourth digit of the number; it moves
    // once all eleven are there.
    QTest::newRow("part of a number") << "3198888" << "(31)9888-8";
    // Brackets and dash are ignored on reading, so formatting a shown number again changes
    // nothing.
    QTest::newRow("shown text read again") << "(31)98888-7777" << "(31)98888-7777";
}

void TestTextUtils::formatPhone()
{
    QFETCH(QString, digits);
    QTEST(FormatPhone(digits), "expected");
}

void TestTextUtils::replaceText_data()
{
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("with");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // An empty replacement deletes what was found.
    QTest::newRow("delete comma") << "," << "" << "1234,56" << "123456";
    QTest::newRow("every occurrence") << "," << "." << "a,b,c" << "a.b.c";
    QTest::newRow("grave to acute") << "`" << "´" << "d`agua" << "d´agua";
}

void TestTextUtils::replaceText()
{
    QFETCH(QString, find);
    QFETCH(QString, with);
    QFETCH(QString, text);
    QTEST(ReplaceText(find, with, text), "expected");
}

void TestTextUtils::messageBuffer()
{
    // A message is cut to its first 255 characters at most, and a shorter one, as below, is kept
    // whole.
    QCOMPARE(FitMessageBuffer(QString(300, u'x')).size(), 255);
    QCOMPARE(FitMessageBuffer(QStringLiteral("CPF inválido! Deseja continuar?")),
             QStringLiteral("CPF inválido! Deseja continuar?"));
    // The mask has 2 + 5 + 4 = 11 digit places, the same shape FormatPhone gives a mobile number;
    // the two have to change together.
    QCOMPARE(PhoneEditMask, QStringLiteral("!(99)99999-9999;0;_"));
}

QTEST_GUILESS_MAIN(TestTextUtils)
#include "tst_text_utils.moc"
