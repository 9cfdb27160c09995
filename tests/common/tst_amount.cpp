/*
 * Exercises Amount, a sum of money read and written as a qint64 count of cents, by comparing its
 * results with fixed tables and worked sums. Text comes in two forms: screen text with a decimal
 * comma and optional grouping dots, and SQL text with a decimal point. Qt Test runs each slot once
 * per row of the function named after it with _data, so column names must match those given to
 * QFETCH and QTEST. Input that is refused must raise ConversionError from the throwing readers and
 * give an empty optional from the try readers.
 */
#include "common/amount.h"
#include "common/errors.h"

#include <QTest>

class TestAmount : public QObject {
    Q_OBJECT

private slots:
    void readsScreenText_data();
    void readsScreenText();
    void readsSqlText_data();
    void readsSqlText();
    void refusesScreenText_data();
    void refusesScreenText();
    void refusesSqlText_data();
    void refusesSqlText();
    void writesText_data();
    void writesText();
    void roundTripsThroughTextAndSql();
    void arithmeticIsExactAndRefusesOverflow();
    void scaledRoundsHalfAwayFromZero_data();
    void scaledRoundsHalfAwayFromZero();
};

void TestAmount::readsScreenText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("cents");
    QTest::newRow("plain") << "1234,56" << qint64(123456);
    QTest::newRow("grouped") << "1.234.567,89" << qint64(123456789);
    QTest::newRow("whole") << "-12" << qint64(-1200);
    QTest::newRow("no integer digits") << ",5" << qint64(50);
    QTest::newRow("blanks around") << " 12,50 " << qint64(1250);
    // 1,125 is 112.5 cents; the exact half moves away from zero, so this gives 113 and the next
    // row gives -113.
    QTest::newRow("third decimal rounds up") << "1,125" << qint64(113);
    QTest::newRow("negative rounds away from zero") << "-1,125" << qint64(-113);
    // 5,0049 is 500.49 cents, below the half. Rounding digit by digit from the right would first
    // make it 5,005 and then 501 cents.
    QTest::newRow("third decimal alone decides") << "5,0049" << qint64(500);
    QTest::newRow("half a centavo") << "0,005" << qint64(1);
    QTest::newRow("below half") << "0,004" << qint64(0);
    // 999.5 cents rounds to 1000, so the carry has to pass through both decimals into the integer
    // part.
    QTest::newRow("carry into reais") << "9,995" << qint64(1000);
    QTest::newRow("negative rounding to zero") << "-0,001" << qint64(0);
    // The result has eighteen digits: it fits a qint64 but lies beyond 2^53, where a double no
    // longer holds each integer exactly, so reading through a double would change the cents.
    QTest::newRow("sixteen integer digits") << "1234567890123456,78" << qint64(123456789012345678);
}

void TestAmount::readsScreenText()
{
    QFETCH(QString, text);
    QFETCH(qint64, cents);
    QCOMPARE(Amount::fromText(text).cents(), cents);
}

void TestAmount::readsSqlText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("cents");
    QTest::newRow("two decimals") << "1234.56" << qint64(123456);
    QTest::newRow("integer") << "-7" << qint64(-700);
    QTest::newRow("one decimal") << "0.5" << qint64(50);
    QTest::newRow("three decimals") << "1234.565" << qint64(123457);
    QTest::newRow("negative three decimals") << "-1234.565" << qint64(-123457);
    // The dot that groups thousands in screen text is a decimal point here: 1.234 is 123.4 cents
    // and rounds down to 123.
    QTest::newRow("a dot is never a thousands separator") << "1.234" << qint64(123);
}

void TestAmount::readsSqlText()
{
    QFETCH(QString, text);
    QFETCH(qint64, cents);
    QCOMPARE(Amount::fromSql(text).cents(), cents);
}

void TestAmount::refusesScreenText_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("blank") << "   ";
    QTest::newRow("letters") << "abc";
    QTest::newRow("letter among digits") << "12a,00";
    QTest::newRow("several commas") << "1,2,3";
    QTest::newRow("comma last") << "12,";
    QTest::newRow("sign alone") << "-";
    QTest::newRow("comma alone") << ",";
    // This is good SQL text but not good screen text, where a dot must be followed by a group of
    // three digits. Dropping the dot instead would read 123456 reais, a hundred times too much.
    QTest::newRow("misplaced dot") << "1234.56";
    QTest::newRow("short group") << "1.23,00";
    QTest::newRow("inner blank") << "1 234,00";
    // Twenty digits exceed the nineteen of the largest qint64 even before the value is turned into
    // cents.
    QTest::newRow("too many digits") << "99999999999999999999";
}

void TestAmount::refusesScreenText()
{
    QFETCH(QString, text);
    try {
        Amount::fromText(text);
        // Reached only when fromText returns normally; QFAIL then leaves the slot, so the check of
        // tryFromText is not run for that row.
        QFAIL("no error raised");
    } catch (const ConversionError &e) {
        // The table mixes malformed text with a number out of range, so either of the two wordings
        // is accepted.
        QVERIFY(e.message().contains(u"não é um valor válido") || e.message().contains(u"excede"));
    }
    QVERIFY(!Amount::tryFromText(text).has_value());
}

void TestAmount::refusesSqlText_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("blank") << " \t ";
    QTest::newRow("decimal comma") << "1,5";
    QTest::newRow("two points") << "1.234.5";
    // The word NULL is refused like other letters; it does not read as zero.
    QTest::newRow("letters") << "NULL";
}

void TestAmount::refusesSqlText()
{
    QFETCH(QString, text);
    QVERIFY_THROWS_EXCEPTION(ConversionError, Amount::fromSql(text));
    QVERIFY(!Amount::tryFromSql(text).has_value());
}

void TestAmount::writesText_data()
{
    QTest::addColumn<qint64>("cents");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("grouped");
    QTest::addColumn<QString>("sql");
    QTest::newRow("zero") << qint64(0) << "0,00" << "0,00" << "0.00";
    QTest::newRow("centavos") << qint64(-50) << "-0,50" << "-0,50" << "-0.50";
    QTest::newRow("hundreds") << qint64(12345) << "123,45" << "123,45" << "123.45";
    QTest::newRow("thousands") << qint64(-123456) << "-1234,56" << "-1.234,56" << "-1234.56";
    QTest::newRow("millions") << qint64(123456789) << "1234567,89" << "1.234.567,89" << "1234567.89";
    QTest::newRow("one thousand") << qint64(100000) << "1000,00" << "1.000,00" << "1000.00";
    QTest::newRow("a cent") << qint64(-1) << "-0,01" << "-0,01" << "-0.01";
    // The magnitude of this value is one more than the largest qint64, so a writer that simply
    // negated the number before taking its digits would overflow.
    QTest::newRow("most negative") << std::numeric_limits<qint64>::min() << "-92233720368547758,08"
                                   << "-92.233.720.368.547.758,08" << "-92233720368547758.08";
    QTest::newRow("trillions") << qint64(123456789012345) << "1234567890123,45" << "1.234.567.890.123,45"
                               << "1234567890123.45";
}

void TestAmount::writesText()
{
    QFETCH(qint64, cents);
    const Amount a = Amount::fromCents(cents);
    // QTEST compares with the column of the given name in the current row, which is why only cents
    // is fetched above.
    QTEST(a.toText(), "text");
    QTEST(a.toGroupedText(), "grouped");
    QTEST(a.toSql(), "sql");
}

void TestAmount::roundTripsThroughTextAndSql()
{
    // The list stops at min() + 1, whose magnitude equals max(); min() itself is not read back
    // here.
    for (qint64 cents : {qint64(0), qint64(1), qint64(-1), qint64(99), qint64(100), qint64(-123456789),
                         std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min() + 1}) {
        const Amount a = Amount::fromCents(cents);
        QCOMPARE(Amount::fromText(a.toText()), a);
        QCOMPARE(Amount::fromText(a.toGroupedText()), a);
        QCOMPARE(Amount::fromSql(a.toSql()), a);
    }
}

void TestAmount::arithmeticIsExactAndRefusesOverflow()
{
    // Ten cents added a thousand times is exactly one hundred reais.
    Amount sum;
    // Each step adds 10 cents, ending at 10000. A binary floating-point sum could drift, because
    // 0.1 has no exact binary form.
    for (int i = 0; i < 1000; ++i)
        sum += Amount::fromText(u"0,10");
    QCOMPARE(sum.toText(), QStringLiteral("100,00"));
    QCOMPARE((Amount::fromCents(500) - Amount::fromCents(750)).toText(), QStringLiteral("-2,50"));
    QCOMPARE((Amount::fromCents(-250) * 3).abs().toText(), QStringLiteral("7,50"));
    // A default Amount is zero, which the running sum above also depends on.
    QVERIFY(Amount::fromCents(-1) < Amount());

    const Amount top = Amount::fromCents(std::numeric_limits<qint64>::max());
    QVERIFY_THROWS_EXCEPTION(ConversionError, top + Amount::fromCents(1));
    QVERIFY_THROWS_EXCEPTION(ConversionError, top * 2);
    // Negating min() would need 2^63, one more than a qint64 can hold.
    QVERIFY_THROWS_EXCEPTION(ConversionError, -Amount::fromCents(std::numeric_limits<qint64>::min()));
    // A zero denominator is reported as a ConversionError too, so callers have one error type to
    // catch.
    QVERIFY_THROWS_EXCEPTION(ConversionError, top.scaled(1, 0));
    // The plain digit form has no place for a sign, so a negative amount is refused instead of
    // losing its minus.
    QVERIFY_THROWS_EXCEPTION(ConversionError, Amount::fromCents(-1).toCentsDigits());
    QCOMPARE(Amount::fromCents(15000).toCentsDigits(), QStringLiteral("15000"));
}

void TestAmount::scaledRoundsHalfAwayFromZero_data()
{
    QTest::addColumn<qint64>("cents");
    QTest::addColumn<qint64>("numerator");
    QTest::addColumn<qint64>("denominator");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("two percent") << qint64(15000) << qint64(2) << qint64(100) << qint64(300);
    QTest::newRow("half up") << qint64(333) << qint64(1) << qint64(2) << qint64(167);
    QTest::newRow("half away from zero") << qint64(-333) << qint64(1) << qint64(2) << qint64(-167);
    // 333 / -2 is -166.5, which becomes -167: the direction of rounding follows the sign of the
    // quotient, not that of the cents alone.
    QTest::newRow("negative denominator") << qint64(333) << qint64(1) << qint64(-2) << qint64(-167);
    QTest::newRow("below half") << qint64(1000) << qint64(1) << qint64(3) << qint64(333);
    // max() times 3 does not fit in 64 bits, though the final result does; only the result may
    // decide whether the call overflows.
    QTest::newRow("large without overflow") << std::numeric_limits<qint64>::max() << qint64(3) << qint64(3)
                                            << std::numeric_limits<qint64>::max();
}

void TestAmount::scaledRoundsHalfAwayFromZero()
{
    QFETCH(qint64, cents);
    QFETCH(qint64, numerator);
    QFETCH(qint64, denominator);
    QFETCH(qint64, expected);
    QCOMPARE(Amount::fromCents(cents).scaled(numerator, denominator).cents(), expected);
}

QTEST_GUILESS_MAIN(TestAmount)
#include "tst_amount.moc"
