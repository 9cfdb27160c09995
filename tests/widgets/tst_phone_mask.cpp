// The telephone field: 10 or 11 digits typed are stored as typed and shown as
// (31)3333-4444 or (31)98888-7777; a fixed mask lost the eleventh digit of a
// mobile ("31988887777" stored as "3198888777").
#include "common/text_utils.h"
#include "common/widgets/edit_mask.h"
#include "common/widgets/phone_mask.h"

#include <QApplication>
#include <QLineEdit>
#include <QtTest>

class TestPhoneMask : public QObject {
    Q_OBJECT
private slots:
    void typed_data();
    void typed();
    void storedValueShown_data();
    void storedValueShown();
    void digitInTheMiddle();
    void searchBoxGivenAnotherMask();
    void printed_data();
    void printed();
};

void TestPhoneMask::typed_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("stored");
    QTest::newRow("mobile") << "31988887777" << "(31)98888-7777" << "31988887777";
    QTest::newRow("landline") << "3133334444" << "(31)3333-4444" << "3133334444";
    QTest::newRow("a twelfth digit is not taken") << "319888877775" << "(31)98888-7777" << "31988887777";
    QTest::newRow("typed with its brackets and hyphen") << "(31)98888-7777" << "(31)98888-7777" << "31988887777";
    QTest::newRow("letters are not taken") << "31a3333b4444" << "(31)3333-4444" << "3133334444";
    QTest::newRow("area code only") << "31" << "(31" << "31";
    QTest::newRow("part of a number") << "313333" << "(31)3333" << "313333";
}

void TestPhoneMask::typed()
{
    QFETCH(QString, keys);
    QLineEdit edit;
    ApplyEditMask(&edit, PhoneEditMask);
    edit.show();
    edit.setFocus();
    QTest::keyClicks(&edit, keys);
    QTEST(edit.text(), "shown");
    QTEST(MaskedText(&edit), "stored");
    // A mobile typed over a landline, and back: the hyphen moves with the count.
    if (keys == QLatin1String("3133334444")) {
        QTest::keyClick(&edit, Qt::Key_5);
        QCOMPARE(edit.text(), QStringLiteral("(31)33334-4445"));
        QTest::keyClick(&edit, Qt::Key_Backspace);
        QCOMPARE(edit.text(), QStringLiteral("(31)3333-4444"));
        QCOMPARE(MaskedText(&edit), QStringLiteral("3133334444"));
    }
}

void TestPhoneMask::storedValueShown_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("mobile") << "31988887777" << "(31)98888-7777";
    QTest::newRow("landline") << "3133334444" << "(31)3333-4444";
    QTest::newRow("empty") << "" << "";
}

void TestPhoneMask::storedValueShown()
{
    QFETCH(QString, stored);
    QLineEdit edit;
    ApplyEditMask(&edit, PhoneEditMask);
    SetMaskedText(&edit, stored);
    QTEST(edit.text(), "shown");
    QCOMPARE(MaskedText(&edit), stored);
    QTEST(FormatWithMask(PhoneEditMask, stored), "shown");
    QTEST(FormatPhone(stored), "shown");
}

void TestPhoneMask::digitInTheMiddle()
{
    // A digit typed into the middle of a landline makes it a mobile, the
    // caret staying after the digit typed.
    QLineEdit edit;
    ApplyEditMask(&edit, PhoneEditMask);
    edit.show();
    edit.setFocus();
    SetMaskedText(&edit, QStringLiteral("3133334444"));
    edit.setCursorPosition(4); // after "(31)"
    QTest::keyClick(&edit, Qt::Key_9);
    QCOMPARE(edit.text(), QStringLiteral("(31)93333-4444"));
    QCOMPARE(edit.cursorPosition(), 5);
    QCOMPARE(MaskedText(&edit), QStringLiteral("31933334444"));
}

void TestPhoneMask::searchBoxGivenAnotherMask()
{
    // A search box changes masks with its column: the phone's rewriting goes
    // with its mask.
    QLineEdit edit;
    ApplyEditMask(&edit, PhoneEditMask);
    ApplyEditMask(&edit, QString());
    edit.show();
    edit.setFocus();
    QTest::keyClicks(&edit, QStringLiteral("SILVA 31"));
    QCOMPARE(edit.text(), QStringLiteral("SILVA 31"));
    QCOMPARE(MaskedText(&edit), QStringLiteral("SILVA 31"));
    ApplyEditMask(&edit, PhoneEditMask);
    edit.clear();
    QTest::keyClicks(&edit, QStringLiteral("3198888"));
    QCOMPARE(edit.text(), QStringLiteral("(31)9888-8"));
    QCOMPARE(MaskedText(&edit), QStringLiteral("3198888"));
}

void TestPhoneMask::printed_data()
{
    QTest::addColumn<QString>("digits");
    QTest::addColumn<QString>("expected");
    QTest::newRow("mobile") << "31988887777" << "(31)98888-7777";
    QTest::newRow("landline") << "3133334444" << "(31)3333-4444";
}

void TestPhoneMask::printed()
{
    // Lists, reports and the contact line print with the same mask.
    QFETCH(QString, digits);
    QTEST(FormatPhone(digits), "expected");
    QVERIFY(IsPhoneMask(PhoneEditMask));
}

QTEST_MAIN(TestPhoneMask)
#include "tst_phone_mask.moc"
