// The original edit masks read as Qt input masks, and the values they store.
#include "common/widgets/edit_mask.h"

#include <QApplication>
#include <QLineEdit>
#include <QtTest>

// Checks how an edit mask of up to three fields (pattern, whether literals are stored, blank
// character) becomes a Qt input mask, and how text passes through it both ways. The mask is tested
// first as plain text, then as formatting of a stored value, then on real QLineEdits that are
// typed into, filled from storage and focused. Slots ending in _data supply rows to the slot of
// the same name. The slots share no state, as those needing an edit build their own.
class TestEditMask : public QObject {
    Q_OBJECT
private slots:
    void translation_data();
    void translation();
    void typedTextIsStoredAsTheMaskSays_data();
    void typedTextIsStoredAsTheMaskSays();
    void storedValueShownThroughMask_data();
    void storedValueShownThroughMask();
    void storedValueGoesBackIntoTheEdit();
    void removingTheMaskLeavesPlainText();
    void upperCase();
    void caretGoesToTheFirstFreePositionOnFocus_data();
    void caretGoesToTheFirstFreePositionOnFocus();
};

// The digit signs swap meaning: 9 is an optional digit in the original and 0 a required one, while
// Qt reads 0 as optional and 9 as required. A leading ! is dropped, since in a Qt mask it would
// switch case conversion off.
void TestEditMask::translation_data()
{
    QTest::addColumn<QString>("original");
    QTest::addColumn<QString>("qt");
    QTest::addColumn<bool>("saveLiterals");
    QTest::newRow("five optional digits") << "99999;0;_" << "00000;_" << false;
    QTest::newRow("account number") << "!99.99.99.99.999;0;_" << "00.00.00.00.000;_" << false;
    QTest::newRow("telephone") << "!(99)99999-9999;0;_" << "(00)00000-0000;_" << false;
    QTest::newRow("postal code") << "!99999-999;0;_" << "00000-000;_" << false;
    QTest::newRow("required digits, literals kept") << "000.000;1;_" << "999.999;_" << true;
    // Without further fields, literals are kept and the blank is an underscore.
    QTest::newRow("no second field keeps literals") << "99/99" << "00/00;_" << true;
    QTest::newRow("blank character") << "999;0; " << "000; " << false;
    QTest::newRow("letters upper case") << ">LL;0;_" << ">AA;_" << false;
    // The pair <> ends the upper casing begun by >, which Qt writes as a single !.
    QTest::newRow("case switch off") << ">L<>c;0;_" << ">A!x;_" << false;
    // The escaped 9 stays a literal while the next 9 becomes 0. D is plain text in the original
    // but a digit sign in Qt, so it gains a backslash.
    QTest::newRow("escaped and Qt-special literals") << "\\99D;1;_" << "\\90\\D;_" << true;
    QTest::newRow("alphanumeric and any") << "Aa-Cc;0;_" << "Nn-Xx;_" << false;
}

void TestEditMask::translation()
{
    QFETCH(QString, original);
    QFETCH(QString, qt);
    QFETCH(bool, saveLiterals);
    const EditMask m = ParseEditMask(original);
    QCOMPARE(m.inputMask, qt);
    QCOMPARE(m.saveLiterals, saveLiterals);
    QCOMPARE(QtInputMask(original), qt);
}

void TestEditMask::typedTextIsStoredAsTheMaskSays_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("postal code without hyphen") << "!99999-999;0;_" << "12345678" << "12345678";
    // Second field 1 stores the hyphen too; with 0, as in the row above, the same typing stores
    // digits alone.
    QTest::newRow("postal code with hyphen") << "!99999-999;1;_" << "12345678" << "12345-678";
    QTest::newRow("part of a key") << "99999;0;_" << "123" << "123";
    QTest::newRow("account number") << "!99.99.99.99.999;0;_" << "12345678901" << "12345678901";
    QTest::newRow("telephone") << "!(99)99999-9999;0;_" << "11987654321" << "11987654321";
    // Even with literals kept, an untouched edit must store an empty value, not the bare brackets
    // and hyphen.
    QTest::newRow("nothing typed") << "!(99)99999-9999;1;_" << "" << "";
}

void TestEditMask::typedTextIsStoredAsTheMaskSays()
{
    QFETCH(QString, mask);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QLineEdit edit;
    ApplyEditMask(&edit, mask);
    edit.show();
    edit.setFocus();
    // Typing has to start at the first position of the mask, with nothing selected.
    edit.home(false);
    QTest::keyClicks(&edit, typed);
    QCOMPARE(MaskedText(&edit), stored);
    // The same value must come from the mask and the displayed text alone, without the widget.
    QCOMPARE(StoredValue(mask, edit.displayText()), stored);
}

void TestEditMask::storedValueShownThroughMask_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shown");
    QTest::newRow("postal code") << "99999-999" << "12345678" << "12345-678";
    QTest::newRow("activity code") << "99.99-9-99;0;_" << "1234567" << "12.34-5-67";
    QTest::newRow("telephone") << "!(99)99999-9999;0;_" << "11987654321" << "(11)98765-4321";
    // Output stops where the value does: 123 gets neither the hyphen nor trailing blanks.
    QTest::newRow("short value ends the text") << "99999-999" << "123" << "123";
    QTest::newRow("empty") << "99999-999" << "" << "";
    // A hyphen already in the value fills the mask's own place and is not doubled.
    QTest::newRow("value already with literals") << "99999-999;1;_" << "12345-678" << "12345-678";
}

void TestEditMask::storedValueShownThroughMask()
{
    QFETCH(QString, mask);
    QFETCH(QString, value);
    QFETCH(QString, shown);
    QCOMPARE(FormatWithMask(mask, value), shown);
}

void TestEditMask::storedValueGoesBackIntoTheEdit()
{
    QLineEdit edit;
    ApplyEditMask(&edit, QStringLiteral("!99999-999;0;_"));
    SetMaskedText(&edit, QStringLiteral("30130000"));
    QCOMPARE(edit.displayText(), QStringLiteral("30130-000"));
    QCOMPARE(MaskedText(&edit), QStringLiteral("30130000"));
}

void TestEditMask::removingTheMaskLeavesPlainText()
{
    QLineEdit edit;
    ApplyEditMask(&edit, QStringLiteral("999;0;_"));
    // The edit gives back the mask in its original notation, not the translated 000;_ that Qt
    // holds.
    QCOMPARE(EditMaskOf(&edit), QStringLiteral("999;0;_"));
    ApplyEditMask(&edit, QString());
    QVERIFY(edit.inputMask().isEmpty());
    edit.setText(QStringLiteral("SAO-PAULO"));
    // With no mask left, the hyphen is ordinary text and must survive the reading.
    QCOMPARE(MaskedText(&edit), QStringLiteral("SAO-PAULO"));
}

void TestEditMask::upperCase()
{
    QLineEdit edit;
    SetUpperCase(&edit);
    edit.show();
    edit.setFocus();
    QTest::keyClicks(&edit, QStringLiteral("jo"));
    // Sent with its text but no known key code, so the upper casing has to work on the text and
    // cover accented letters.
    QTest::sendKeyEvent(QTest::Click, &edit, Qt::Key_unknown, QStringLiteral("ã"), Qt::NoModifier);
    QTest::keyClicks(&edit, QStringLiteral("o"));
    QCOMPARE(edit.text(), QStringLiteral("JOÃO"));
}

void TestEditMask::caretGoesToTheFirstFreePositionOnFocus_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("reason");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty code, focus from the program") << "99999;0;_" << "" << int(Qt::OtherFocusReason) << 0
                                                       << "12345" << "12345";
    QTest::newRow("empty code, a click") << "99999;0;_" << "" << int(Qt::MouseFocusReason) << 0 << "123" << "123";
    QTest::newRow("half a code") << "99999;0;_" << "12" << int(Qt::OtherFocusReason) << 2 << "345" << "12345";
    // The six digits show as 30110-4 followed by two blanks. The hyphen takes position 5 and the 4
    // position 6, so the first free one is 7.
    QTest::newRow("past a literal") << "!99999-999;0;_" << "301104" << int(Qt::MouseFocusReason) << 7 << "00"
                                    << "30110400";
    // With no free position the caret goes past the last digit, and a further key changes nothing.
    QTest::newRow("full") << "999;0;_" << "123" << int(Qt::OtherFocusReason) << 3 << "4" << "123";
}

void TestEditMask::caretGoesToTheFirstFreePositionOnFocus()
{
    QFETCH(QString, mask);
    QFETCH(QString, stored);
    QFETCH(int, reason);
    QFETCH(int, caret);
    QFETCH(QString, typed);
    QWidget window;
    auto *other = new QLineEdit(&window);
    auto *edit = new QLineEdit(&window);
    edit->move(0, 40);
    ApplyEditMask(edit, mask);
    SetMaskedText(edit, stored);
    window.show();
    QApplication::setActiveWindow(&window);
    // Qt gives keyboard focus only within the active window, so the focus steps below must wait
    // for it.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Focus starts elsewhere so that the later setFocus is a real change and delivers a focus
    // event with the row's reason.
    other->setFocus();
    // The caret left at the end of the box, as a click in its empty right
    // half puts it.
    edit->setCursorPosition(edit->displayText().size());
    edit->setFocus(Qt::FocusReason(reason));
    // Retried for a while, so a caret placed only after the focus event has been handled also
    // passes.
    QTRY_COMPARE(edit->cursorPosition(), caret);
    QCOMPARE(FirstFreeMaskPosition(edit), caret);
    // Typed without moving the caret, which shows that the keys land in the free positions.
    QTest::keyClicks(edit, typed);
    QTEST(MaskedText(edit), "expected");
}

QTEST_MAIN(TestEditMask)
#include "tst_edit_mask.moc"
