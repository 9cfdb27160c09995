/*
 * Checks the arithmetic of a payment slip: check digits, the 44-digit bar code, the 47-digit
 * typeable line, the our-number base, the due date factor and the amount field. One sample slip
 * runs through it: its parts build kBarCode, and kBarCode turns into kLine, so the two constants
 * must change together. A test with a _data slot runs once for each row of that table, and QTEST
 * compares a result with the column it names. Input that does not fit is expected to throw
 * ConversionError, not to give a shifted or shortened code.
 */
#include "common/errors.h"
#include "common/slip_codes.h"

#include <QTest>

namespace {
// A slip due 05/03/2008 for 150,00 with a made-up bank and free field.
const QString kBarCode = QStringLiteral("99996380200000150001234567890123456789012345");
// Fields of 9, 10 and 10 digits, each followed by its own modulo 10 digit (9, 7 and 7), then the
// bar code's digit 6, then the factor and the amount: 10 + 11 + 11 + 1 + 14 = 47.
const QString kLine = QStringLiteral("99991234596789012345767890123457638020000015000");
} // namespace

class TestSlipCodes : public QObject {
    Q_OBJECT

private slots:
    void checkDigits_data();
    void checkDigits();
    void checkDigitsRefuseNonDigits_data();
    void checkDigitsRefuseNonDigits();
    void barCodeOfASlip();
    void barCodeRefusesMisplacedParts_data();
    void barCodeRefusesMisplacedParts();
    void typeableLineOfASlip();
    void typeableLineFieldsCarryTheirOwnDigits();
    void typeableLineRefusesShortBarCode();
    void ourNumberBase_data();
    void ourNumberBase();
    void ourNumberBaseRefusesUnknownKindAndLetters();
    void dueDateFactor_data();
    void dueDateFactor();
    void dueDateFactorRefusesDatesBeforeTheBase();
    void barCodeAmount();
};

void TestSlipCodes::checkDigits_data()
{
    QTest::addColumn<QString>("digits");
    QTest::addColumn<QString>("mod10");
    QTest::addColumn<QString>("mod11");
    QTest::addColumn<QString>("mod3197");
    QTest::addColumn<QString>("general");
    // Modulo 10 doubles every other digit from the right and adds the digits of the products:
    // 1+4+6+2+2 = 15, and 5 is missing to 20. Modulo 11 with weights 2 to 6 from the right gives
    // 50, which leaves 6, and 11 - 6 = 5. With 3, 1, 9, 7, 3 from the left the sum is 75, which
    // leaves 9, so the digit is 2.
    QTest::newRow("worked value") << "12345" << "5" << "5" << "2" << "5";
    // The modulo 11 sum is 231, the weights starting again at 2 after 9, and leaves 0. The result
    // 11 is no single digit: Mod11Digit makes it 0, BarCodeDigit makes it 1.
    QTest::newRow("remainder 0") << "1234567890" << "3" << "0" << "4" << "1";
    // The two modulo 11 rules part here: 9x2 + 1x3 = 21 leaves 10 and gives 1, while 1x3 + 9x1 =
    // 12 leaves 1, and the resulting 10 is written as 0.
    QTest::newRow("remainder 10 / remainder 1") << "19" << "0" << "1" << "0" << "1";
    QTest::newRow("sum multiple of 10") << "0" << "0" << "0" << "0" << "1";
    // No digits give no check digit, and no exception either.
    QTest::newRow("empty") << "" << "" << "" << "" << "";
    QTest::newRow("bar code without its digit")
        << "9999380200000150001234567890123456789012345" << "5" << "6" << "5" << "6";
}

void TestSlipCodes::checkDigits()
{
    QFETCH(QString, digits);
    QTEST(Mod10Digit(digits), "mod10");
    QTEST(Mod11Digit(digits), "mod11");
    QTEST(Mod11Digit3197(digits), "mod3197");
    QTEST(BarCodeDigit(digits), "general");
}

void TestSlipCodes::checkDigitsRefuseNonDigits_data()
{
    QTest::addColumn<QString>("digits");
    QTest::newRow("letter") << "12a45";
    QTest::newRow("blank") << "12 45";
    QTest::newRow("separator") << "12.345";
}

void TestSlipCodes::checkDigitsRefuseNonDigits()
{
    QFETCH(QString, digits);
    QVERIFY_THROWS_EXCEPTION(ConversionError, Mod10Digit(digits));
    QVERIFY_THROWS_EXCEPTION(ConversionError, Mod11Digit(digits));
    QVERIFY_THROWS_EXCEPTION(ConversionError, Mod11Digit3197(digits));
    QVERIFY_THROWS_EXCEPTION(ConversionError, BarCodeDigit(digits));
}

void TestSlipCodes::barCodeOfASlip()
{
    const QString code = BuildBarCode(QStringLiteral("999"), QStringLiteral("9"), QStringLiteral("3802"),
                                      QStringLiteral("0000015000"), QStringLiteral("1234567890123456789012345"));
    QCOMPARE(code, kBarCode);
    // The digit sits in fifth place but is worked out over the other 43, as in the last row of
    // checkDigits_data.
    QCOMPARE(code.at(4), u'6');
    QCOMPARE(code.mid(5, 4), QStringLiteral("3802"));
    QCOMPARE(code.mid(9, 10), QStringLiteral("0000015000"));
    QCOMPARE(code.mid(19), QStringLiteral("1234567890123456789012345"));
}

void TestSlipCodes::barCodeRefusesMisplacedParts_data()
{
    QTest::addColumn<QString>("bank");
    QTest::addColumn<QString>("factor");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("freeField");
    // The parts have fixed lengths of 3, 1, 4, 10 and 25 digits, so one that is too short or too
    // long would shift everything behind it.
    QTest::newRow("short bank") << "99" << "3802" << "0000015000" << "1234567890123456789012345";
    QTest::newRow("five-digit factor") << "999" << "10000" << "0000015000" << "1234567890123456789012345";
    QTest::newRow("amount with comma") << "999" << "3802" << "000150,00" << "1234567890123456789012345";
    QTest::newRow("amount too long") << "999" << "3802" << "10000000000" << "1234567890123456789012345";
    QTest::newRow("short free field") << "999" << "3802" << "0000015000" << "123456789012345678901234";
}

void TestSlipCodes::barCodeRefusesMisplacedParts()
{
    QFETCH(QString, bank);
    QFETCH(QString, factor);
    QFETCH(QString, amount);
    QFETCH(QString, freeField);
    QVERIFY_THROWS_EXCEPTION(ConversionError, BuildBarCode(bank, QStringLiteral("9"), factor, amount, freeField));
}

void TestSlipCodes::typeableLineOfASlip()
{
    QCOMPARE(BarCodeToTypeableLine(kBarCode), kLine);
    QCOMPARE(FormatTypeableLine(kLine), QStringLiteral("99991.23459 67890.123457 67890.123457 6 38020000015000"));
}

void TestSlipCodes::typeableLineFieldsCarryTheirOwnDigits()
{
    // Checked against the bar code rebuilt from the line, not against the
    // routine that made it: the fields must hold the bar-code positions.
    const QString line = BarCodeToTypeableLine(kBarCode);
    const QString field1 = line.left(9), field2 = line.mid(10, 10), field3 = line.mid(21, 10);
    QCOMPARE(line.mid(9, 1), Mod10Digit(field1));
    QCOMPARE(line.mid(20, 1), Mod10Digit(field2));
    QCOMPARE(line.mid(31, 1), Mod10Digit(field3));
    // The free field is spread over the line as 5, 10 and 10 digits. Positions 32 and 33 to 46
    // hold the digit and the factor with the amount, which go back in front of it.
    const QString rebuilt = field1.left(4) + line.mid(32, 1) + line.mid(33, 14) + field1.mid(4) + field2 + field3;
    QCOMPARE(rebuilt, kBarCode);
}

void TestSlipCodes::typeableLineRefusesShortBarCode()
{
    QVERIFY_THROWS_EXCEPTION(ConversionError, BarCodeToTypeableLine(kBarCode.left(43)));
    // This one has the right length of 44 but ends in a letter, so counting characters is not
    // enough.
    QVERIFY_THROWS_EXCEPTION(ConversionError, BarCodeToTypeableLine(kBarCode.left(43) + u'x'));
    QVERIFY_THROWS_EXCEPTION(ConversionError, FormatTypeableLine(kLine.left(46)));
}

void TestSlipCodes::ourNumberBase_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("sequence");
    QTest::addColumn<QString>("expected");
    // Kind 1 is the year and month, 200803, and the sequence padded to six. Kinds 2 and 3 show the
    // same number filled with zeros to 14 and 15 places. Kinds 4 and 5 use the sequence alone, 8
    // and 9 wide.
    QTest::newRow("kind 1") << 1 << "123" << "200803000123";
    QTest::newRow("kind 2") << 2 << "123" << "00200803000123";
    QTest::newRow("kind 3") << 3 << "123" << "000200803000123";
    QTest::newRow("kind 4") << 4 << "123" << "00000123";
    QTest::newRow("kind 5") << 5 << "123" << "000000123";
    QTest::newRow("long sequence kept") << 1 << "1234567" << "2008031234567";
    QTest::newRow("long sequence kept alone") << 4 << "1234567890" << "1234567890";
}

void TestSlipCodes::ourNumberBase()
{
    QFETCH(int, kind);
    QFETCH(QString, sequence);
    QTEST(OurNumberBase(kind, sequence, QDate(2008, 3, 5)), "expected");
}

void TestSlipCodes::ourNumberBaseRefusesUnknownKindAndLetters()
{
    QVERIFY_THROWS_EXCEPTION(ConversionError, OurNumberBase(6, QStringLiteral("123"), QDate(2008, 3, 5)));
    QVERIFY_THROWS_EXCEPTION(ConversionError, OurNumberBase(4, QStringLiteral("12A"), QDate(2008, 3, 5)));
    // Kind 1 starts with the year and month, so it cannot do without a valid date.
    QVERIFY_THROWS_EXCEPTION(ConversionError, OurNumberBase(1, QStringLiteral("123"), QDate()));
}

void TestSlipCodes::dueDateFactor_data()
{
    QTest::addColumn<QDate>("due");
    QTest::addColumn<int>("factor");
    QTest::addColumn<QString>("text");
    QTest::newRow("slip of 2008") << QDate(2008, 3, 5) << 3802 << "3802";
    QTest::newRow("first factor of four digits") << QDate(2000, 7, 3) << 1000 << "1000";
    QTest::newRow("last day of the first cycle") << QDate(2025, 2, 21) << 9999 << "9999";
    // Day 10000 does not fit in four digits, so the count goes back by 9000: 10000 becomes 1000,
    // and 10007 a week later becomes 1007.
    QTest::newRow("cycle starts over") << QDate(2025, 2, 22) << 1000 << "1000";
    QTest::newRow("a week into the new cycle") << QDate(2025, 3, 1) << 1007 << "1007";
    QTest::newRow("base date counts zero") << QDate(1997, 10, 7) << 0 << "0000";
}

void TestSlipCodes::dueDateFactor()
{
    QFETCH(QDate, due);
    QTEST(DueDateFactor(due), "factor");
    QTEST(DueDateFactorText(due), "text");
}

void TestSlipCodes::dueDateFactorRefusesDatesBeforeTheBase()
{
    QVERIFY_THROWS_EXCEPTION(ConversionError, DueDateFactor(QDate(1997, 10, 6)));
    QVERIFY_THROWS_EXCEPTION(ConversionError, DueDateFactor(QDate()));
}

void TestSlipCodes::barCodeAmount()
{
    QCOMPARE(BarCodeAmount(Amount::fromText(u"150,00")), QStringLiteral("0000015000"));
    // The field holds ten digits of centavos, so this is the greatest amount that fits. One
    // centavo more, 100000000,00, needs eleven. A negative amount is refused as well.
    QCOMPARE(BarCodeAmount(Amount::fromText(u"99999999,99")), QStringLiteral("9999999999"));
    QVERIFY_THROWS_EXCEPTION(ConversionError, BarCodeAmount(Amount::fromText(u"100000000,00")));
    QVERIFY_THROWS_EXCEPTION(ConversionError, BarCodeAmount(Amount::fromText(u"-1,00")));
}

QTEST_GUILESS_MAIN(TestSlipCodes)
#include "tst_slip_codes.moc"
