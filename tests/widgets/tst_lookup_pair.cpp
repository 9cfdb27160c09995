// The code/name pair: leaving the code, leaving the name, the "..." button,
// emptying the code, showing a row, and the rules in which forms differ.
#include "common/app_state.h"
#include "common/widgets/lookup_pair.h"
#include "support/test_database.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>

namespace {
// A launcher standing in for a register's picker: records what it was asked
// and returns the code the test chose.
struct FakePicker {
    // One entry is added per launch, in order, so a test compares the whole list; a picker opened
    // with no text on column 1 leaves "|1".
    QStringList calls;       // "search text|column"
    // Returned for each launch until a test changes it. Left empty, it plays the user who cancels
    // the picker.
    QString answer;

    // The returned function keeps this object's address, not a copy, so the FakePicker has to
    // outlive any pair built with it, and an answer set after the pair is built still counts.
    PickerLauncher launcher()
    {
        return [this](const QString &text, int column) {
            calls << text + QLatin1Char('|') + QString::number(column);
            return answer;
        };
    }
};

// Wider than any name box: its start and its end both tell it apart.
const QString kLongName =
    QStringLiteral("COOPERATIVA DE TRANSPORTES E SERVICOS METALURGICOS DO VALE L");

// Takes the picker by reference because the launcher records into that very object. Tests that
// need another rule change the returned settings before they build the pair.
LookupPairSettings activitySettings(FakePicker &picker)
{
    LookupPairSettings s;
    s.table = QStringLiteral("ATI");
    s.keyWidth = 5;
    s.launcher = picker.launcher();
    return s;
}
}

// Qt Test calls initTestCase once and init before each test function and each data row. The
// register rows are inserted once and shared by the tests, which only look them up, while picker
// and window start fresh.
class TestLookupPair : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void namesFollowTheRegister();
    void codeExit_data();
    void codeExit();
    void nameExit_data();
    void nameExit();
    void buttonOpensTheSavedColumnAndRestoresTela();
    void emptyingTheCode_data();
    void emptyingTheCode();
    void showingARow_data();
    void showingARow();
    void nameColumnOtherThanNom();
    void nameReadOnlyWhileCoded();
    void stepBeforeEveryLookup();
    void leavingTheCodeByFocus();
    void exitsAreInertWhileTheFormClearsOrSaves();
    void clickingSaveOrCancelFromAnEmptyPair();
    void longNameShowsItsStart_data();
    void longNameShowsItsStart();

private:
    // Declared before the window so that it is destroyed after it: pairs owned by the window hold
    // launchers that point here.
    FakePicker m_picker;
    // Parent of nearly all the pairs. Those made with new are deleted with it; those on a test's
    // stack go first and detach themselves from it.
    std::unique_ptr<QWidget> m_window;
};

void TestLookupPair::initTestCase()
{
    // A skip here skips the whole suite, since the lookups under test read real tables.
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    // The first name is stored in mixed case, yet the tests expect "COMÉRCIO VAREJISTA", so they
    // also check that the pair shows names in capitals. The long name has exactly 60 characters,
    // the name box's maximum, so it can be compared whole.
    TestDatabase::Exec(QStringLiteral("Insert Into ATI (ID_ATI, NOM) Values ('00007', 'Comércio varejista'), "
                                      "('00012', 'INDÚSTRIA TÊXTIL'), ('00060', '%1')")
                           .arg(kLongName));
    TestDatabase::Exec(QStringLiteral("Insert Into PLC (ID_PLC, DES) Values ('00031', 'PLANO DE SAÚDE')"));
}

void TestLookupPair::init()
{
    // Assigning a new value clears calls and answer but keeps the object's address, which the
    // launchers rely on.
    m_picker = FakePicker();
    m_window = std::make_unique<QWidget>();
    // The button test expects to find this name in Tela once the picker has returned.
    m_window->setObjectName(QStringLiteral("FEMP_P"));
    // The window owns the layout; tests that need real focus reach it through layout() to add
    // their widgets.
    new QVBoxLayout(m_window.get());
}

// The object names are derived from the table: "ATI" gives EditID_ATI, EditATI_NOM and SB_ATI. A
// form or test that finds the boxes by name depends on this pattern.
void TestLookupPair::namesFollowTheRegister()
{
    LookupPair pair(activitySettings(m_picker));
    QVERIFY(pair.findChild<QLineEdit *>(QStringLiteral("EditID_ATI")));
    QVERIFY(pair.findChild<QLineEdit *>(QStringLiteral("EditATI_NOM")));
    QCOMPARE(pair.findChild<QToolButton *>(QStringLiteral("SB_ATI"))->text(), QStringLiteral("..."));
    QCOMPARE(pair.NameEdit->maxLength(), 60);
}

void TestLookupPair::codeExit_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("pickerAnswer");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("pickerCalls");
    QTest::newRow("found after padding") << "7" << "" << "00007" << "COMÉRCIO VAREJISTA" << QStringList();
    // "8" is padded to the key width of 5 before the search, so both the failed lookup and the
    // picker get "00008"; the chosen "00012" then brings its own name.
    QTest::newRow("missed: picker with the padded code") << "8" << "00012" << "00012" << "INDÚSTRIA TÊXTIL"
                                                         << QStringList{"00008|0"};
    // An empty answer leaves the pair empty: the typed code that matched nothing is not kept.
    QTest::newRow("missed and cancelled") << "8" << "" << "" << "" << QStringList{"00008|0"};
    // The picker has an answer ready, so if it were opened by mistake the code would turn into
    // "00012" and the row would fail.
    QTest::newRow("blank does nothing") << "" << "00012" << "" << "" << QStringList();
}

void TestLookupPair::codeExit()
{
    QFETCH(QString, typed);
    QFETCH(QString, pickerAnswer);
    m_picker.answer = pickerAnswer;
    LookupPair pair(activitySettings(m_picker), m_window.get());
    pair.CodeEdit->setText(typed);
    // Called directly, so the window need not be shown nor hold the focus; leavingTheCodeByFocus
    // covers the real focus change.
    pair.CodeExit();
    // QTEST compares with the named column of the current data row.
    QTEST(pair.Code(), "code");
    QTEST(pair.Name(), "name");
    QTEST(m_picker.calls, "pickerCalls");
}

void TestLookupPair::nameExit_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("typedName");
    QTest::addColumn<QString>("pickerAnswer");
    QTest::addColumn<QString>("expectedCode");
    QTest::addColumn<QString>("expectedName");
    QTest::addColumn<QStringList>("pickerCalls");
    // A name that matches the register brings its code without a picker.
    QTest::newRow("exact name") << "" << "INDÚSTRIA TÊXTIL" << "" << "00012" << "INDÚSTRIA TÊXTIL" << QStringList();
    QTest::newRow("unknown name: picker on the name column")
        << "" << "INDUS" << "00012" << "00012" << "INDÚSTRIA TÊXTIL" << QStringList{"INDUS|1"};
    // Unlike a blank code, a blank name with no code opens the picker, on the name column and with
    // empty text.
    QTest::newRow("both empty: picker with no text") << "" << "" << "" << "" << "" << QStringList{"|1"};
    // With a code present, leaving the name looks nothing up: "OUTRO" stays although it is not the
    // register's name for 00007.
    QTest::newRow("code present: nothing") << "00007" << "OUTRO" << "00012" << "00007" << "OUTRO" << QStringList();
}

void TestLookupPair::nameExit()
{
    QFETCH(QString, code);
    QFETCH(QString, typedName);
    QFETCH(QString, pickerAnswer);
    m_picker.answer = pickerAnswer;
    LookupPair pair(activitySettings(m_picker), m_window.get());
    pair.CodeEdit->setText(code);
    pair.NameEdit->setText(typedName);
    pair.NameExit();
    QTEST(pair.Code(), "expectedCode");
    QTEST(pair.Name(), "expectedName");
    QTEST(m_picker.calls, "pickerCalls");
}

// The button passes the column given by savedColumn and an empty search text, whatever the name
// box holds: "ALGO" is typed, yet the call recorded is "|1".
void TestLookupPair::buttonOpensTheSavedColumnAndRestoresTela()
{
    LookupPairSettings s = activitySettings(m_picker);
    s.savedColumn = [] { return 1; };
    s.launcher = [this](const QString &text, int column) {
        m_picker.calls << text + QLatin1Char('|') + QString::number(column);
        // Changes Tela during the launch, so the last check can tell that the pair set it to its
        // own window's name afterwards.
        AppState().Tela = QStringLiteral("FATI_P");
        return QStringLiteral("00007");
    };
    LookupPair pair(s, m_window.get());
    pair.NameEdit->setText(QStringLiteral("ALGO"));
    pair.Button->click();
    QCOMPARE(m_picker.calls, QStringList{QStringLiteral("|1")});
    QCOMPARE(pair.Code(), QStringLiteral("00007"));
    QCOMPARE(pair.Name(), QStringLiteral("COMÉRCIO VAREJISTA"));
    QCOMPARE(AppState().Tela, QStringLiteral("FEMP_P"));
}

void TestLookupPair::emptyingTheCode_data()
{
    QTest::addColumn<bool>("clearNameWithCode");
    QTest::addColumn<QString>("name");
    QTest::newRow("the name goes with the code") << true << "";
    QTest::newRow("form without a code-change handler") << false << "COMÉRCIO VAREJISTA";
}

void TestLookupPair::emptyingTheCode()
{
    QFETCH(bool, clearNameWithCode);
    LookupPairSettings s = activitySettings(m_picker);
    s.clearNameWithCode = clearNameWithCode;
    LookupPair pair(s, m_window.get());
    pair.CodeEdit->setText(QStringLiteral("7"));
    pair.CodeExit();
    // Clearing the text is enough to trigger the rule; no exit handler is called after it.
    pair.CodeEdit->clear();
    QTEST(pair.Name(), "name");
    QVERIFY(m_picker.calls.isEmpty());
}

void TestLookupPair::showingARow_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::newRow("known code") << "00012" << "00012" << "INDÚSTRIA TÊXTIL";
    QTest::newRow("short code padded") << "12" << "00012" << "INDÚSTRIA TÊXTIL";
    // An unknown code must stay visible, but the name may not be left over from the row shown
    // before.
    QTest::newRow("unknown code kept, name left empty") << "00099" << "00099" << "";
    QTest::newRow("blank code empties the pair") << "" << "" << "";
}

// A stored row is shown as it is: never a picker, whatever the code.
void TestLookupPair::showingARow()
{
    QFETCH(QString, stored);
    LookupPairSettings s = activitySettings(m_picker);
    // An answer no row expects, so a picker opened by mistake would change the code as well as the
    // call list.
    m_picker.answer = QStringLiteral("00007");
    LookupPair pair(s, m_window.get());
    // Fills the pair with another row's values first, so that a stale name would be noticed in the
    // unknown and blank cases.
    pair.SetCode(QStringLiteral("00012"));
    pair.SetName(QStringLiteral("DA LINHA ANTERIOR"));
    pair.ShowCode(stored);
    QTEST(pair.Code(), "code");
    QTEST(pair.Name(), "name");
    QVERIFY(m_picker.calls.isEmpty());
}

void TestLookupPair::nameColumnOtherThanNom()
{
    LookupPairSettings s;
    s.table = QStringLiteral("PLC");
    s.nameColumn = QStringLiteral("DES");
    // Replaces the name that would otherwise be built from table and column, for a form whose box
    // is called differently.
    s.nameEditName = QStringLiteral("EditPLCNOM");
    s.launcher = m_picker.launcher();
    LookupPair pair(s, m_window.get());
    QVERIFY(pair.findChild<QLineEdit *>(QStringLiteral("EditPLCNOM")));
    pair.CodeEdit->setText(QStringLiteral("31"));
    pair.CodeExit();
    QCOMPARE(pair.Name(), QStringLiteral("PLANO DE SAÚDE"));
    // Needed before the search by name, because NameExit does nothing while a code is present.
    pair.Clear();
    pair.NameEdit->setText(QStringLiteral("PLANO DE SAÚDE"));
    pair.NameExit();
    QCOMPARE(pair.Code(), QStringLiteral("00031"));
    QVERIFY(m_picker.calls.isEmpty());
}

void TestLookupPair::nameReadOnlyWhileCoded()
{
    LookupPairSettings s = activitySettings(m_picker);
    s.nameReadOnlyWhileCoded = true;
    LookupPair pair(s, m_window.get());
    pair.SetCode(QStringLiteral("00007"));
    // The read-only state is settled on entering the name, so NameEnter is called again after each
    // change of code.
    pair.NameEnter();
    QVERIFY(pair.NameEdit->isReadOnly());
    pair.SetCode(QString());
    pair.NameEnter();
    QVERIFY(!pair.NameEdit->isReadOnly());
}

void TestLookupPair::stepBeforeEveryLookup()
{
    // The parameters form sets the billing kind its picker checks against.
    LookupPairSettings s = activitySettings(m_picker);
    // Has to run before the launcher, which reads BillingKind at the moment it is called.
    s.beforeLookup = [] { AppState().BillingKind = QStringLiteral("G"); };
    s.launcher = [this](const QString &text, int column) {
        m_picker.calls << AppState().BillingKind + QLatin1Char('|') + text + QLatin1Char('|') + QString::number(column);
        return QString();
    };
    LookupPair pair(s, m_window.get());
    for (auto handler : {&LookupPair::CodeExit, &LookupPair::NameExit, &LookupPair::ButtonClick}) {
        // Set back to "A" before each handler, so a "G" in its call proves that this handler ran
        // the step itself and did not profit from the one before.
        AppState().BillingKind = QStringLiteral("A");
        // CodeExit ignores a blank code, so it needs one that is not in the register. The
        // cancelled picker then empties the pair, which is why NameExit searches with no text.
        if (handler == &LookupPair::CodeExit)
            pair.CodeEdit->setText(QStringLiteral("99"));
        (pair.*handler)();
    }
    // One call per handler in loop order: the padded code on column 0, empty text on the name
    // column 1, and the button on column 0, as no savedColumn is set.
    const QStringList expected = {QStringLiteral("G|00099|0"), QStringLiteral("G||1"), QStringLiteral("G||0")};
    QCOMPARE(m_picker.calls, expected);
}

void TestLookupPair::leavingTheCodeByFocus()
{
    LookupPair *pair = new LookupPair(activitySettings(m_picker), m_window.get());
    auto *other = new QLineEdit(m_window.get());
    m_window->layout()->addWidget(pair);
    m_window->layout()->addWidget(other);
    m_window->show();
    // Focus events reach the boxes only in an active window, so the test waits for activation
    // before it moves the focus.
    QApplication::setActiveWindow(m_window.get());
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    pair->CodeEdit->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(pair->CodeEdit, QStringLiteral("12"));
    // Moving the focus away is what runs the exit here: "12" is padded and looked up without a
    // direct call to CodeExit.
    other->setFocus(Qt::TabFocusReason);
    QCOMPARE(pair->Code(), QStringLiteral("00012"));
    QCOMPARE(pair->Name(), QStringLiteral("INDÚSTRIA TÊXTIL"));
}

void TestLookupPair::exitsAreInertWhileTheFormClearsOrSaves()
{
    LookupPair *pair = new LookupPair(activitySettings(m_picker), m_window.get());
    auto *other = new QLineEdit(m_window.get());
    m_window->layout()->addWidget(pair);
    m_window->layout()->addWidget(other);
    m_window->show();
    QApplication::setActiveWindow(m_window.get());
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    // An emptied pair left by the focus the form moves while it saves or
    // clears opens no picker; the user's own leaving still does.
    pair->NameEdit->setFocus(Qt::TabFocusReason);
    {
        // Made on the other field, yet it holds the pair's exits too: the hold covers the window
        // they share and lasts until the end of the scope.
        PairExitsHeld hold(other);
        {
            // Holds may nest. When this one ends the outer one must still be in force, which the
            // check after the block proves.
            PairExitsHeld nested(pair);
            QVERIFY(PairExitsHeld::Held(pair->NameEdit));
        }
        QVERIFY(PairExitsHeld::Held(pair));
        // These three moves leave the name and then the code, both empty, so both exits are tried
        // under the hold.
        other->setFocus(Qt::OtherFocusReason);
        pair->CodeEdit->setFocus(Qt::OtherFocusReason);
        other->setFocus(Qt::OtherFocusReason);
    }
    QVERIFY(!PairExitsHeld::Held(pair));
    QCOMPARE(m_picker.calls, QStringList());
    pair->NameEdit->setFocus(Qt::TabFocusReason);
    other->setFocus(Qt::TabFocusReason);
    QCOMPARE(m_picker.calls, QStringList{QStringLiteral("|1")});
}

// "Gravar" or "Cancelar" clicked while the focus sits in an empty pair closes
// the page; it never opens the pair's picker. A pair holding an unknown code
// still goes to its picker, and so does the empty pair left for another field.
void TestLookupPair::clickingSaveOrCancelFromAnEmptyPair()
{
    LookupPair *pair = new LookupPair(activitySettings(m_picker), m_window.get());
    auto *save = new QPushButton(QStringLiteral("&Gravar"), m_window.get());
    auto *other = new QLineEdit(m_window.get());
    // The mark is what sets this button apart from any other place the focus may go when an empty
    // pair is left.
    MarkPageCloser(save);
    m_window->layout()->addWidget(pair);
    m_window->layout()->addWidget(save);
    m_window->layout()->addWidget(other);
    m_window->show();
    QApplication::setActiveWindow(m_window.get());
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    for (QLineEdit *field : {pair->CodeEdit, pair->NameEdit}) {
        field->setFocus(Qt::TabFocusReason);
        QTest::mouseClick(save, Qt::LeftButton);
        // Proves that the click really took the focus from the field; otherwise an empty call list
        // would show nothing.
        QVERIFY(save->hasFocus());
    }
    QCOMPARE(m_picker.calls, QStringList());
    // The closer's exception is for an empty pair only: "99" is unknown, so the same click sends
    // "00099" to the picker.
    pair->CodeEdit->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(pair->CodeEdit, QStringLiteral("99"));
    QTest::mouseClick(save, Qt::LeftButton);
    QCOMPARE(m_picker.calls, QStringList{QStringLiteral("00099|0")});
    m_picker.calls.clear();
    pair->Clear();
    pair->NameEdit->setFocus(Qt::TabFocusReason);
    // The same empty name left for an unmarked field opens the picker as usual.
    QTest::mouseClick(other, Qt::LeftButton);
    QCOMPARE(m_picker.calls, QStringList{QStringLiteral("|1")});
}

// However the name arrives, the box shows its start, not its end.
void TestLookupPair::longNameShowsItsStart_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("code typed and left") << "code";
    QTest::newRow("row shown") << "shown";
    QTest::newRow("chosen in the picker") << "picker";
    // Entering a line edit by Tab selects its text and puts the caret at the end, so this row
    // checks that leaving brings the start back into view.
    QTest::newRow("code typed, Tab through the name") << "tabbed";
}

void TestLookupPair::longNameShowsItsStart()
{
    QFETCH(QString, how);
    // Used by the "picker" row alone; the others find 60 in the register once it is padded to
    // 00060.
    m_picker.answer = QStringLiteral("00060");
    auto *pair = new LookupPair(activitySettings(m_picker), m_window.get());
    auto *other = new QLineEdit(m_window.get());
    m_window->layout()->addWidget(pair);
    m_window->layout()->addWidget(other);
    // Keeps the name box narrower than the long name; in a wider window the test could not tell
    // start from end.
    m_window->resize(420, 80);
    m_window->show();
    QApplication::setActiveWindow(m_window.get());
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    // The box is narrower than the name: it shows a part of it.
    QVERIFY(pair->NameEdit->fontMetrics().horizontalAdvance(kLongName) > pair->NameEdit->width());
    if (how == QLatin1String("code")) {
        pair->CodeEdit->setText(QStringLiteral("60"));
        pair->CodeExit();
    } else if (how == QLatin1String("shown")) {
        pair->ShowCode(QStringLiteral("60"));
    } else if (how == QLatin1String("picker")) {
        pair->ButtonClick();
    } else {
        pair->CodeEdit->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(pair->CodeEdit, QStringLiteral("60"));
        QTest::keyClick(pair->CodeEdit, Qt::Key_Tab);
        QVERIFY(pair->NameEdit->hasFocus());
        QTest::keyClick(pair->NameEdit, Qt::Key_Tab);
        QVERIFY(!pair->NameEdit->hasFocus());
    }
    QCOMPARE(pair->Name(), kLongName);
    // QLineEdit leaves the caret at the end after setText and scrolls to it, so position 0 means
    // the pair moved it back.
    QCOMPARE(pair->NameEdit->cursorPosition(), 0);
    // Drawn from its first letter: the caret at the start sits at the box's left.
    QVERIFY(pair->NameEdit->inputMethodQuery(Qt::ImCursorRectangle).toRect().left() < pair->NameEdit->width() / 4);
}

// The test class is declared in this source file, so its generated meta-object code has to be
// included here as well.
QTEST_MAIN(TestLookupPair)
#include "tst_lookup_pair.moc"
