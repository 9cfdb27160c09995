// The numeric edit: which keys reach the text, bounds, and what leaving it does.
#include "common/widgets/float_edit.h"
#include "support/scripted_messages.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

// Text reaches the edit by four routes that are treated differently: keys and pastes are filtered,
// setText() bypasses the filter, and SetValue() bounds the number. Leaving the edit or calling
// AcceptAmountEntries() then accepts or refuses the result. Tests that compare messages create
// ScriptedMessages before the widgets, so that it is in place when the first refusal comes.
class TestFloatEdit : public QObject {
    Q_OBJECT
private slots:
    void createdWithoutDescriptionShowsZero();
    void keyFilter_data();
    void keyFilter();
    void selectionOverTheCommaTakesANewOne();
    void escapeRestoresTheValueOnEntry();
    void leaving_data();
    void leaving();
    void acceptedExitRunsTheExitEventTwice();
    void valueReading_data();
    void valueReading();
    void valueIsExact();
    void writtenValueIsBounded();
    void boundsRefuseEachOther();
    void digitsStopAtEighteen();
    void typedDecimalsAreRefusedAloud_data();
    void typedDecimalsAreRefusedAloud();
    void pasteGoesThroughTheFilter_data();
    void pasteGoesThroughTheFilter();
    void contextMenuPasteGoesThroughTheFilter();
    void saveChecksTheEntryBeingTyped();
    void clickLeavingARefusedEntryDoesNotClick();
    void emptyEditLeftEmptyIsZero();
    void refusedTextNeverComesBackBounded_data();
    void refusedTextNeverComesBackBounded();

private:
    // A real window with a second field, so that a test can move the focus into the edit and out
    // again. Both fields are children of the window and are deleted with it.
    struct Window {
        QWidget window;
        TFloatEdit *edit;
        QLineEdit *other;
        Window()
        {
            auto *l = new QVBoxLayout(&window);
            edit = new TFloatEdit(&window);
            other = new QLineEdit(&window);
            l->addWidget(edit);
            l->addWidget(other);
            window.show();
            window.activateWindow();
            // Without an active window the fields would not get the focus, and the checks made on
            // entering and leaving would not run.
            QVERIFY(QTest::qWaitForWindowActive(&window));
            // The edit takes the value on entry when the focus comes to it.
            other->setFocus();
        }
    };
    // Takes the same notation as the edit, with a decimal comma, for example "7,25".
    static Amount amount(const char *text) { return Amount::fromText(QString::fromLatin1(text)); }
};

void TestFloatEdit::createdWithoutDescriptionShowsZero()
{
    TFloatEdit e;
    QCOMPARE(e.text(), QStringLiteral("0,0"));
    QCOMPARE(e.Digits(), 1);
    QCOMPARE(e.Min(), Amount());
    QCOMPARE(e.Max(), amount("99999999,9"));
    // This default counts as no message at all: in leaving() no message is set, and the refusal
    // names the bounds instead of showing it.
    QCOMPARE(e.ErrorMessage(), QStringLiteral("[No Text]"));
}

void TestFloatEdit::keyFilter_data()
{
    QTest::addColumn<int>("digits");
    QTest::addColumn<QString>("minimum");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("selected");
    // Keys are judged one by one, and a refused key leaves the text as it was. In "12,505" the
    // last 5 would be a third decimal and is dropped, which leaves "12,50".
    QTest::newRow("amount") << 2 << "0" << "12,50" << "12,50" << "";
    QTest::newRow("third decimal refused") << 2 << "0" << "12,505" << "12,50" << "";
    QTest::newRow("minus refused when the minimum is not negative") << 2 << "0" << "-5" << "5" << "";
    QTest::newRow("letters and blanks refused") << 2 << "0" << "1a 2.3" << "123" << "";
    QTest::newRow("second comma refused") << 2 << "0" << "1,2,3" << "1,23" << "";
    // The comma on an empty edit is completed to "0,0" with the last 0 selected, so the next digit
    // replaces it: ",5" passes through "0,0" and ends as "0,5".
    QTest::newRow("comma alone becomes 0,0") << 2 << "0" << "," << "0,0" << "0";
    QTest::newRow("comma then a digit") << 2 << "0" << ",5" << "0,5" << "";
    // The minus works the same way: it becomes "-0" with the 0 selected, and typing "-12" replaces
    // that 0 with the 1 before the 2 is added.
    QTest::newRow("minus alone becomes -0") << 2 << "-100" << "-" << "-0" << "0";
    QTest::newRow("minus then digits") << 2 << "-100" << "-12" << "-12" << "";
    QTest::newRow("minus only in front") << 2 << "-100" << "1-2" << "12" << "";
    QTest::newRow("comma refused without decimals") << 0 << "0" << "1,5" << "15" << "";
}

void TestFloatEdit::keyFilter()
{
    QFETCH(int, digits);
    QFETCH(QString, minimum);
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(QString, selected);
    Window w;
    // A wide maximum, set first, leaves room for the minimum, since SetMin() refuses one that lies
    // above the maximum.
    w.edit->SetMax(amount("999999999999,99"));
    w.edit->SetMin(Amount::fromText(minimum));
    w.edit->SetDigits(digits);
    w.edit->setFocus();
    // Cleared after the focus has arrived, as a user would do it; the value on entry has been
    // taken by then.
    w.edit->clear();
    QTest::keyClicks(w.edit, typed);
    QCOMPARE(w.edit->text(), text);
    QCOMPARE(w.edit->selectedText(), selected);
}

void TestFloatEdit::selectionOverTheCommaTakesANewOne()
{
    Window w;
    w.edit->SetDigits(2);
    w.edit->setFocus();
    w.edit->setText(QStringLiteral("12,34"));
    w.edit->setSelection(1, 3); // "2,3"
    // The only comma lies in the selection that this key replaces, so it does not count as a
    // second one. The 1 and the 4 around the selection remain.
    QTest::keyClicks(w.edit, QStringLiteral(","));
    QCOMPARE(w.edit->text(), QStringLiteral("1,4"));
}

void TestFloatEdit::escapeRestoresTheValueOnEntry()
{
    Window w;
    w.edit->SetDigits(2);
    // Written before the focus arrives, so 7,25 is the value on entry that Escape brings back,
    // selected as a whole.
    w.edit->SetValue(amount("7,25"));
    w.edit->setFocus();
    QTest::keyClicks(w.edit, QStringLiteral("99"));
    QTest::keyClick(w.edit, Qt::Key_Escape);
    QCOMPARE(w.edit->text(), QStringLiteral("7,25"));
    QCOMPARE(w.edit->selectedText(), QStringLiteral("7,25"));
}

void TestFloatEdit::leaving_data()
{
    QTest::addColumn<int>("digits");
    QTest::addColumn<QString>("minimum");
    QTest::addColumn<QString>("maximum");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("keepsFocus");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty restores") << 2 << "0" << "999,99" << "" << "3,00" << true
                                    << "Valor deve estar entre 0,00 e 999,99!";
    // The minus first becomes "-0" with the 0 selected; the backspace then deletes the 0, and a
    // lone minus is left in the edit.
    QTest::newRow("minus alone restores") << 2 << "-10" << "999,99" << "-\b" << "3,00" << true
                                          << "Valor deve estar entre -10,00 e 999,99!";
    // An accepted entry is padded to the set number of decimals, so "5,5" becomes "5,50".
    QTest::newRow("reformatted") << 2 << "0" << "999,99" << "5,5" << "5,50" << false << "";
    QTest::newRow("trailing comma") << 2 << "0" << "999,99" << "12," << "12,00" << false << "";
    QTest::newRow("below the minimum") << 0 << "1" << "99" << "0" << "3" << true << "Valor deve estar entre 1 e 99!";
    QTest::newRow("above the maximum") << 0 << "1" << "99" << "150" << "3" << true << "Valor deve estar entre 1 e 99!";
    QTest::newRow("within the bounds") << 0 << "1" << "99" << "7" << "7" << false << "";
}

void TestFloatEdit::leaving()
{
    QFETCH(int, digits);
    QFETCH(QString, minimum);
    QFETCH(QString, maximum);
    QFETCH(QString, typed);
    QFETCH(QString, after);
    QFETCH(bool, keepsFocus);
    QFETCH(QString, message);
    ScriptedMessages messages;
    Window w;
    w.edit->SetDigits(digits);
    w.edit->SetMax(Amount::fromText(maximum));
    w.edit->SetMin(Amount::fromText(minimum));
    // This is the value on entry, which a refused row expects back: "3,00" with two decimals, "3"
    // with none.
    w.edit->SetValue(amount("3"));
    w.edit->setFocus();
    w.edit->clear();
    QTest::keyClicks(w.edit, typed);
    // Moving the focus runs the whole check before this call returns. After a refusal the edit has
    // taken the focus back by the time the next line looks.
    w.other->setFocus();
    QCOMPARE(w.edit->text(), after);
    QCOMPARE(w.edit->hasFocus(), keepsFocus);
    // A refusal is never silent: without a message of the form's own it
    // names the bounds.
    QCOMPARE(messages.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    // The restored text is selected as a whole, so the next key typed replaces it.
    if (keepsFocus)
        QCOMPARE(w.edit->selectedText(), after);
}

// Handlers of Exit must stand being called twice for one accepted entry: first with the text as
// typed, then with the formatted text. After a refusal there is just the one call.
void TestFloatEdit::acceptedExitRunsTheExitEventTwice()
{
    Window w;
    w.edit->SetDigits(2);
    QStringList seen;
    // Records the text at the moment of each call, which shows whether the formatting had already
    // happened.
    connect(w.edit, &TFloatEdit::Exit, w.edit, [&] { seen << w.edit->text(); });
    w.edit->setFocus();
    w.edit->clear();
    QTest::keyClicks(w.edit, QStringLiteral("4,5"));
    w.other->setFocus();
    QCOMPARE(seen, (QStringList{QStringLiteral("4,5"), QStringLiteral("4,50")}));

    seen.clear();
    w.edit->setFocus();
    w.edit->clear();
    w.other->setFocus();
    QCOMPARE(seen.size(), 1); // refused: once, with the text as typed
}

void TestFloatEdit::valueReading_data()
{
    QTest::addColumn<QString>("minimum");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("value"); // empty: refused
    // Unfinished entries read as zero: a lone comma, a lone minus and an empty text, provided zero
    // lies within the bounds.
    QTest::newRow("comma alone") << "0" << "," << "0,00";
    QTest::newRow("minus alone") << "-5" << "-" << "0,00";
    QTest::newRow("empty") << "0" << "" << "0,00";
    QTest::newRow("plain") << "0" << "12,34" << "12,34";
    QTest::newRow("at the maximum") << "0" << "1000" << "1000,00";
    // Never the minimum, the maximum or a rounding in place of what is shown.
    QTest::newRow("zero under a minimum") << "1" << "," << "";
    QTest::newRow("not a number") << "2" << "1-2" << "";
    QTest::newRow("above the maximum") << "0" << "5000" << "";
    QTest::newRow("below the minimum") << "-5" << "-5,01" << "";
    // Refused and not cut or rounded to 1,23, because the stored number would differ from the one
    // on the screen.
    QTest::newRow("too many decimals") << "0" << "1,234" << "";
}

void TestFloatEdit::valueReading()
{
    QFETCH(QString, minimum);
    QFETCH(QString, text);
    QFETCH(QString, value);
    TFloatEdit e;
    e.SetDigits(2);
    // The minimum goes in twice. A negative one is set at once; a positive one such as 2 waits at
    // zero until the maximum of 1000 is in place, and the second SetMin() below sets it.
    e.SetMin(Amount::fromText(minimum) < Amount() ? Amount::fromText(minimum) : Amount());
    e.SetMax(amount("1000"));
    e.SetMin(Amount::fromText(minimum));
    // setText() passes by the key filter, which is how texts such as "1-2" get into the edit at
    // all.
    e.setText(text);
    if (value.isEmpty()) {
        // A refused text shows in three ways: TryValue() comes back empty, while Value() and
        // SqlText() throw. A caller thus cannot store a refused amount by accident.
        QVERIFY(!e.TryValue());
        try {
            (void)e.Value();
            QFAIL("the value of a refused text was read");
        } catch (const ConversionError &error) {
            // The exception carries the same words the edit itself gives as its reason.
            QCOMPARE(error.message(), e.RefusalMessage());
        }
        QVERIFY_THROWS_EXCEPTION(ConversionError, e.SqlText());
    } else {
        QCOMPARE(e.Value().toText(), value);
        QCOMPARE(e.TryValue(), std::optional<Amount>(e.Value()));
    }
}

void TestFloatEdit::valueIsExact()
{
    TFloatEdit a;
    TFloatEdit b;
    a.SetDigits(2);
    b.SetDigits(2);
    a.setText(QStringLiteral("0,10"));
    b.setText(QStringLiteral("0,20"));
    // An exact comparison that binary floating point would fail, since 0.1 + 0.2 is not equal to
    // 0.3 there.
    QCOMPARE(a.Value() + b.Value(), amount("0,30"));
    // The SQL text uses a decimal point and keeps the trailing zero, unlike the comma shown in the
    // edit.
    QCOMPARE(b.SqlText(), QStringLiteral("0.20"));
}

void TestFloatEdit::writtenValueIsBounded()
{
    ScriptedMessages messages;
    TFloatEdit e;
    e.SetDigits(2);
    e.SetMax(amount("100"));
    e.SetErrorMessage(QStringLiteral("Valor inválido"));
    // A value written by the program is brought to the nearest bound, 250 to 100, and reported. A
    // typed entry out of the bounds is refused instead, and the earlier value comes back.
    e.SetValue(amount("250"));
    QCOMPARE(e.text(), QStringLiteral("100,00"));
    QCOMPARE(messages.texts(), QStringList{QStringLiteral("Valor inválido")});
}

void TestFloatEdit::boundsRefuseEachOther()
{
    ScriptedMessages messages;
    TFloatEdit e;
    e.SetMax(amount("10"));
    // A minimum above the maximum is reported and stops at the maximum, so 20 becomes 10. The
    // second half mirrors it: a maximum of 1 stops at the minimum of 5. The minimum thus never
    // passes the maximum.
    e.SetMin(amount("20"));
    QCOMPARE(e.Min(), amount("10"));
    e.SetMin(amount("5"));
    e.SetMax(amount("1"));
    QCOMPARE(e.Max(), amount("5"));
    QCOMPARE(messages.texts(), (QStringList{QStringLiteral("Min-Value has to be less than or equal to Max-Value !"),
                                            QStringLiteral("Max-Value has to be greater than or equal to Min-Value !")}));
}

void TestFloatEdit::digitsStopAtEighteen()
{
    TFloatEdit e;
    // A larger number of digits is cut to 18, and the text is shown anew at once with 18 zeros
    // after the comma.
    e.SetDigits(30);
    QCOMPARE(e.Digits(), 18);
    QCOMPARE(e.text(), QStringLiteral("0,") + QString(18, QLatin1Char('0')));
    e.SetDigits(0);
    // SetValue() rounds to the decimals in force, so 2,5 without decimals becomes 3. Typed
    // decimals beyond the limit are refused and not rounded.
    e.SetValue(amount("2,5"));
    QCOMPARE(e.text(), QStringLiteral("3"));
}

void TestFloatEdit::typedDecimalsAreRefusedAloud_data()
{
    QTest::addColumn<int>("digits");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // The 4 is dropped and reported once, and the text stays "1,23". The rows cover the three
    // wordings of the message: several decimals, none and one.
    QTest::newRow("a third decimal") << 2 << "1,234" << "1,23" << "Valor deve ter no máximo 2 casas decimais!";
    QTest::newRow("a comma in a count") << 0 << "1," << "1" << "Valor deve ser um número inteiro, sem casas decimais!";
    QTest::newRow("a second decimal of one") << 1 << "0,55" << "0,5" << "Valor deve ter no máximo 1 casa decimal!";
}

void TestFloatEdit::typedDecimalsAreRefusedAloud()
{
    QFETCH(int, digits);
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(QString, message);
    ScriptedMessages messages;
    Window w;
    w.edit->SetDigits(digits);
    w.edit->setFocus();
    w.edit->clear();
    QTest::keyClicks(w.edit, typed);
    QCOMPARE(w.edit->text(), text);
    QCOMPARE(messages.texts(), QStringList{message});
}

void TestFloatEdit::pasteGoesThroughTheFilter_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<bool>("selectAll");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    const QString bounds = QStringLiteral("Valor deve estar entre 0,00 e 100,00!");
    const QString decimals = QStringLiteral("Valor deve ter no máximo 2 casas decimais!");
    // Each row starts from "7,25" with bounds of 0 to 100. A refused paste leaves that text as it
    // was, and nothing of the clipboard is taken in part.
    QTest::newRow("letters") << "abc" << true << "7,25" << bounds;
    QTest::newRow("thousands with commas") << "1,234.56" << true << "7,25" << bounds;
    // The point is not taken as a thousands mark here, which would turn 12.50 into 1250. In
    // "1.234,56" further down it groups three digits and is dropped.
    QTest::newRow("a decimal point") << "12.50" << true << "7,25" << bounds;
    // Two things are wrong here, the minus and the third decimal; the message about the bounds
    // wins.
    QTest::newRow("negative under a zero minimum") << "-0,005" << true << "7,25" << bounds;
    QTest::newRow("a third decimal") << "12,505" << true << "7,25" << decimals;
    // With the caret at the end the result would be "7,25-1", a minus inside the number.
    QTest::newRow("a minus inside") << "-1" << false << "7,25" << bounds;
    QTest::newRow("blanks around") << " 12,50\n" << true << "12,50" << "";
    // The result is above the maximum of 100 and still goes in: a paste checks the form of the
    // number, while the range is checked when the edit is left or saved.
    QTest::newRow("thousands with dots") << "1.234,56" << true << "1234,56" << "";
    // What counts is the text after the paste: a "1" behind "7,25" would give "7,251".
    QTest::newRow("a third decimal at the caret") << "1" << false << "7,25" << decimals;
    QTest::newRow("into the selection") << "99" << true << "99" << "";
}

void TestFloatEdit::pasteGoesThroughTheFilter()
{
    QFETCH(QString, pasted);
    QFETCH(bool, selectAll);
    QFETCH(QString, text);
    QFETCH(QString, message);
    ScriptedMessages messages;
    Window w;
    w.edit->SetDigits(2);
    w.edit->SetMax(amount("100"));
    w.edit->SetValue(amount("7,25"));
    w.edit->setFocus();
    // Selecting all makes the paste replace the text; end(false) puts the caret behind it without
    // a selection, so the paste is joined to it.
    if (selectAll)
        w.edit->selectAll();
    else
        w.edit->end(false);
    QGuiApplication::clipboard()->setText(pasted);
    QTest::keySequence(w.edit, QKeySequence::Paste);
    QCOMPARE(w.edit->text(), text);
    QCOMPARE(messages.texts(), message.isEmpty() ? QStringList() : QStringList{message});
}

void TestFloatEdit::contextMenuPasteGoesThroughTheFilter()
{
    ScriptedMessages messages;
    Window w;
    w.edit->SetDigits(2);
    w.edit->SetValue(amount("7,25"));
    w.edit->setFocus();
    w.edit->selectAll();
    QGuiApplication::clipboard()->setText(QStringLiteral("abc"));
    // The menu is asked for with an event of its own, because the context menu is a second way to
    // paste that does not pass through the key handling.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), w.edit->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(w.edit, &event);
    QMenu *menu = nullptr;
    // Polls until the menu has popped up, since it may open only after the event has been handled.
    QTRY_VERIFY((menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) != nullptr);
    // Found by the object name Qt gives the action, which does not change with the language of the
    // menu.
    QAction *paste = menu->findChild<QAction *>(QStringLiteral("edit-paste"));
    QVERIFY(paste);
    paste->trigger();
    menu->close();
    QCOMPARE(w.edit->text(), QStringLiteral("7,25"));
    QCOMPARE(messages.texts().size(), 1);
}

void TestFloatEdit::saveChecksTheEntryBeingTyped()
{
    ScriptedMessages messages;
    Window w;
    w.edit->SetDigits(2);
    w.edit->SetMax(amount("100"));
    w.edit->SetValue(amount("7,25"));
    QStringList exits;
    connect(w.edit, &TFloatEdit::Exit, w.edit, [&] { exits << w.edit->text(); });
    w.edit->setFocus();
    w.edit->selectAll();
    QTest::keyClicks(w.edit, QStringLiteral("1234,56"));
    // A save by shortcut: the focus never left the edit.
    QVERIFY(!AcceptAmountEntries(&w.window));
    QCOMPARE(messages.texts(), QStringList{QStringLiteral("Valor deve estar entre 0,00 e 100,00!")});
    QCOMPARE(w.edit->text(), QStringLiteral("7,25"));
    QCOMPARE(w.edit->selectedText(), QStringLiteral("7,25"));
    QVERIFY(w.edit->hasFocus());
    // What the edit now shows is what a second save stores.
    QVERIFY(AcceptAmountEntries(&w.window));
    QCOMPARE(w.edit->Value(), amount("7,25"));

    // An accepted entry is formatted, and its exit event runs, before the save reads it.
    exits.clear();
    w.edit->selectAll();
    QTest::keyClicks(w.edit, QStringLiteral("50,5"));
    QVERIFY(AcceptAmountEntries(&w.window));
    QCOMPARE(w.edit->text(), QStringLiteral("50,50"));
    QCOMPARE(exits, (QStringList{QStringLiteral("50,5"), QStringLiteral("50,50")}));

    // A text the program put out of the bounds is refused too, with the focus on it.
    auto *second = new TFloatEdit(&w.window);
    w.window.layout()->addWidget(second);
    second->show();
    second->SetDigits(2);
    // Put in with setText(), so no key filter and no leaving has looked at it before the save
    // does.
    second->setText(QStringLiteral("abc"));
    messages.clear();
    QVERIFY(!AcceptAmountEntries(&w.window));
    QCOMPARE(messages.texts().size(), 1);
    QVERIFY(second->hasFocus());
    second->setEnabled(false);
    // The second edit had the focus when it was disabled, so the first one is given it again
    // before the last check.
    w.edit->setFocus();
    QVERIFY(AcceptAmountEntries(&w.window)); // a disabled edit takes no entry
}

// Pressing the button takes the focus from the edit, which refuses the entry. The click must then
// not count, or the button would act on a value the user has not seen.
void TestFloatEdit::clickLeavingARefusedEntryDoesNotClick()
{
    ScriptedMessages messages;
    Window w;
    auto *button = new QPushButton(QStringLiteral("Gravar"), &w.window);
    w.window.layout()->addWidget(button);
    button->show();
    int clicks = 0;
    connect(button, &QPushButton::clicked, button, [&] { ++clicks; });
    w.edit->SetDigits(2);
    w.edit->SetMax(amount("100"));
    w.edit->SetValue(amount("7,25"));
    w.edit->setFocus();
    w.edit->selectAll();
    QTest::keyClicks(w.edit, QStringLiteral("1234,56"));
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(clicks, 0);
    QCOMPARE(messages.texts(), QStringList{QStringLiteral("Valor deve estar entre 0,00 e 100,00!")});
    QCOMPARE(w.edit->text(), QStringLiteral("7,25"));
    QVERIFY(w.edit->hasFocus());
    // The next click is the user's own: it goes through.
    QTest::qWait(0);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(clicks, 1);
    // No second message: the restored 7,25 is within the bounds, so leaving the edit passes this
    // time.
    QCOMPARE(messages.texts().size(), 1);
}

void TestFloatEdit::emptyEditLeftEmptyIsZero()
{
    ScriptedMessages messages;
    Window w;
    w.edit->SetDigits(2);
    // Cleared before the focus arrives, so the edit is already empty on entry. Leaving it that way
    // gives zero without a message, whereas in leaving() the text is emptied after entry and the
    // refusal restores the old value.
    w.edit->clear();
    w.edit->setFocus();
    w.other->setFocus();
    QCOMPARE(w.edit->text(), QStringLiteral("0,00"));
    QVERIFY(messages.shown().isEmpty());
}

void TestFloatEdit::refusedTextNeverComesBackBounded_data()
{
    QTest::addColumn<QString>("written"); // a text the program wrote before, without SetValue
    QTest::addColumn<QString>("typed");   // keys that reach the edit without its having the focus
    QTest::addColumn<QString>("shownAfter");
    QTest::newRow("count typed without the focus") << QString() << "11444777000161" << "1";
    QTest::newRow("count below the range typed without the focus") << QString() << "0" << "1";
    QTest::newRow("text written out of the range") << "150" << QString() << "1";
    // The 42 came through setText() and not SetValue(), yet it is within 1 to 99 and counts as the
    // last value taken. It comes back in place of the 1 set before it.
    QTest::newRow("typed over a text the program wrote") << "42" << "11444777000161" << "42";
}

// A count box of a batch (1 to 99) whose text got there without the box
// taking the focus, so no leaving checked it: the run's check refuses it,
// and a second run's check puts back the last value the box took, never the
// refused number bounded to 99.
void TestFloatEdit::refusedTextNeverComesBackBounded()
{
    QFETCH(QString, written);
    QFETCH(QString, typed);
    QFETCH(QString, shownAfter);
    ScriptedMessages messages;
    Window w;
    w.edit->SetDigits(0);
    w.edit->SetMin(amount("1"));
    w.edit->SetMax(amount("99"));
    w.edit->SetValue(amount("1"));
    // An empty column means that the step is left out for this row.
    if (!written.isEmpty())
        w.edit->setText(written);
    if (!typed.isEmpty()) {
        w.edit->selectAll();
        // Qt Test sends the keys straight to the widget, so they arrive although it does not have
        // the focus.
        QTest::keyClicks(w.edit, typed);
    }
    QVERIFY(!w.edit->hasFocus());
    const QString refusal = QStringLiteral("Valor deve estar entre 1 e 99!");
    // The first check reports the text and moves the focus to it but leaves it in place, so
    // TryValue() is still empty below. The second check reports it again and restores the last
    // value taken; the third then passes.
    QVERIFY(!AcceptAmountEntries(&w.window));
    QCOMPARE(messages.texts(), QStringList{refusal});
    QVERIFY(w.edit->hasFocus());
    QVERIFY(!w.edit->TryValue());
    // The next run asks again, and the box shows what it last took.
    QVERIFY(!AcceptAmountEntries(&w.window));
    QCOMPARE(messages.texts(), (QStringList{refusal, refusal}));
    QCOMPARE(w.edit->text(), shownAfter);
    QCOMPARE(w.edit->selectedText(), shownAfter);
    QVERIFY(w.edit->hasFocus());
    QVERIFY(AcceptAmountEntries(&w.window));
    QCOMPARE(w.edit->Value(), amount(qPrintable(shownAfter)));
}

// Supplies main() with an application object, which widgets need. The moc file is included below
// because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestFloatEdit)
#include "tst_float_edit.moc"
