// The maintenance-form template driven from the keyboard and as a picker:
// Enter and apostrophe, shortcuts, grid navigation, the picker's answer and
// the printed list.
#include "maintenance_form_fixture.h"

using namespace maintenance_fixture;

// Drives a maintenance form over four stored rows (ANA, MARIANA, ANTONIO and JOANA, keys 00001 to
// 00004) with synthetic keys and clicks, and checks focus, edit state, grid position, stored rows
// and log. The rows are put back before every test function and every data row, so the expected
// keys and names hold whichever tests ran earlier. Modal pickers are answered by a handler armed
// before the call that opens them. Printing is caught by an interceptor that receives the report
// document, and cleanup takes it off again.
class TestMaintenanceKeyboard : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pickerMode();
    void enterAndApostrophe();
    void shortcutsFollowTheButtons();
    void print();
    void gridNavigation_data();
    void gridNavigation();
    void cityStyleNavigationButtons();
    void escapeCancelsTheEdit_data();
    void escapeCancelsTheEdit();
    void controlASelectsTextInTextBoxes_data();
    void controlASelectsTextInTextBoxes();
};

void TestMaintenanceKeyboard::initTestCase()
{
    // A skip raised in initTestCase makes Qt Test skip the whole class, so no test runs without
    // its tables.
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen(TestDatabase::SuiteName()));
    CreateTables();
}

void TestMaintenanceKeyboard::init()
{
    ResetRows();
}

void TestMaintenanceKeyboard::cleanup()
{
    // Runs even when a test stopped at a failed check. The interceptor set by print() captures
    // that function's local variables by reference, so it must not outlive it.
    ReportPreview::SetInterceptor({});
}

void TestMaintenanceKeyboard::pickerMode()
{
    ScriptedMessages messages;
    // The saved search choice inserted next belongs to user 001, so the picker has to open as that
    // user.
    AppState().CurrentUserId = QStringLiteral("001");
    // The saved column (Nome) wins over the one the caller asks for.
    TestDatabase::Exec(QStringLiteral("Insert Into PESQ Values ('001', 'FTST', '1', '1')"));

    QStringList listed;
    // OpenPicker returns only once the picker has been answered, so the handler must be armed
    // first. The keys are read inside it, while the form is still up.
    WhenModalShown([&](QWidget *w) {
        auto *form = qobject_cast<MaintenanceForm *>(w);
        QVERIFY(form);
        QCOMPARE(form->Tag, 2);
        listed = keys(*form);
        form->G_LISTADblClick();
    });
    // Column 0 is asked for, yet "JO" finds JOANA, which shows that the search ran on the saved
    // name column.
    QCOMPARE(OpenPicker(QStringLiteral("TFTST_P"), QStringLiteral("JO"), 0), QStringLiteral("00004"));
    QCOMPARE(listed, QStringList{"00004"});

    WhenModalShown([&](QWidget *w) {
        auto *form = qobject_cast<MaintenanceForm *>(w);
        form->SetRow(2);
        // Enter in the search box picks the current row, as the double click does: row 2 under
        // "AN" is ANTONIO, 00003.
        QTest::keyClick(form->EditPESQ, Qt::Key_Return);
    });
    QCOMPARE(OpenPicker(QStringLiteral("TFTST_P"), QStringLiteral("AN"), 1), QStringLiteral("00003"));

    // Closed without a choice: nothing, whatever was there before.
    AppState().PickerResult = QStringLiteral("99999");
    WhenModalShown([&](QWidget *w) {
        auto *form = qobject_cast<MaintenanceForm *>(w);
        listed = keys(*form);
        QTest::keyClick(form->EditPESQ, Qt::Key_Escape);
    });
    QCOMPARE(OpenPicker(QStringLiteral("TFTST_P"), QString(), 1), QString());
    QCOMPARE(listed, QStringList{""}); // no text: the list starts empty
    QVERIFY(messages.shown().isEmpty());
}

void TestMaintenanceKeyboard::enterAndApostrophe()
{
    auto form = OpenTestForm(QStringLiteral("001"));
    Click(form.get(), QStringLiteral("B_NOVO"));
    QLineEdit *nom = form->LineField(QStringLiteral("EditNOM"));
    QVERIFY(nom->hasFocus());
    QTest::keyClicks(nom, QStringLiteral("d'avila"));
    // The apostrophe is dropped and the letters are raised to capitals as they are typed.
    QCOMPARE(nom->text(), QStringLiteral("DAVILA"));
    QTest::keyClick(nom, Qt::Key_Return);
    // Enter moves on to the next field of the page; it neither saves nor closes, so the form is
    // still in its edit state.
    QVERIFY(form->ComboField(QStringLiteral("EditEST"))->hasFocus());
    QVERIFY(form->isVisible());
    QVERIFY(form->InEditMode());
}

void TestMaintenanceKeyboard::shortcutsFollowTheButtons()
{
    ScriptedMessages messages;
    auto form = OpenTestForm(QStringLiteral("001"));
    SearchAll(*form);
    form->G_LISTA->setFocus();
    QTest::keyClick(form->G_LISTA, Qt::Key_A, Qt::ControlModifier);
    QVERIFY(form->InEditMode());
    // Kind 1 is an alteration, kind 0 an insertion. The kind staying at 1 after Ctrl+N is what
    // shows the shortcut was ignored.
    QCOMPARE(form->EditKind(), 1);
    // Novo is disabled while editing: Ctrl+N does nothing.
    QTest::keyClick(form->LineField(QStringLiteral("EditNOM")), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(form->EditKind(), 1);
    QTest::keyClick(form->LineField(QStringLiteral("EditNOM")), Qt::Key_R, Qt::ControlModifier);
    QVERIFY(!form->InEditMode());
    QTest::keyClick(form->EditPESQ, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(form->EditKind(), 0);
    QVERIFY(form->InEditMode());
    QVERIFY(messages.shown().isEmpty());
}

void TestMaintenanceKeyboard::print()
{
    ScriptedMessages messages;
    QList<ReportDocument> documents;
    QString telaDuringPreview;
    ReportPreview::SetInterceptor([&](const ReportDocument &doc) {
        documents << doc;
        // Read during the preview because the value is put back afterwards: FTST_I while the
        // report is up, FTST_P once it is closed.
        telaDuringPreview = AppState().Tela;
    });
    TestDatabase::Exec(QStringLiteral("Update PAR Set RODAPE = 'SINDICATO DOS TESTES'"));
    // The parameters are opened again after the update so that the report carries the new footer
    // text.
    FDados->OpenParameters();
    auto form = OpenTestForm(QStringLiteral("001"));
    form->CB_FIELD->setCurrentIndex(1);
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
    // signal is sent by hand.
    emit form->CB_FIELD->activated(1);
    // Unchecked, the text must match from the start of the name: "AN" lists ANTONIO but not
    // MARIANA, which only contains it.
    form->CB_PESQ->setChecked(false);
    form->EditPESQ->setText(QStringLiteral("AN"));
    form->B_PESQClick();
    Click(form.get(), QStringLiteral("B_IMPRIMIR"));
    QVERIFY(messages.shown().isEmpty());
    QCOMPARE(documents.size(), 1);
    const ReportDocument &doc = documents.first();
    QCOMPARE(doc.title(), QStringLiteral("Relatório de Testes"));
    QVERIFY(!doc.find(QStringLiteral("Listagem de Testes")).isEmpty());
    QVERIFY(!doc.find(QStringLiteral("ANTONIO")).isEmpty());
    QVERIFY(doc.find(QStringLiteral("MARIANA")).isEmpty());
    QVERIFY(!doc.find(QStringLiteral("SINDICATO DOS TESTES")).isEmpty());
    QCOMPARE(telaDuringPreview, QStringLiteral("FTST_I"));
    QCOMPARE(AppState().Tela, QStringLiteral("FTST_P"));
    QCOMPARE(LogRows(), QStringList{QStringLiteral("001|FTST||3|Imprimindo registro|03/02/2010|09:05:07")});
}

void TestMaintenanceKeyboard::gridNavigation_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("row");
    // The count includes the heading row: 5 means four data rows, with 4 as the last.
    QTest::addColumn<int>("rowCount");
    // First digit: 0 for a single row, 1 at the first, 2 at the last, 3 in between. Second digit:
    // the row arrived at. Next (button 3) from row 3 of a count of 5 gives "24"; from row 4 it
    // stays there and gives "24" again.
    QTest::addColumn<QString>("expected");
    QTest::newRow("first from the middle") << 1 << 3 << 5 << "11";
    QTest::newRow("first at the first") << 1 << 1 << 5 << "11";
    QTest::newRow("previous into the middle") << 2 << 3 << 5 << "32";
    QTest::newRow("previous to the first") << 2 << 2 << 5 << "11";
    QTest::newRow("next into the middle") << 3 << 1 << 5 << "32";
    QTest::newRow("next to the last") << 3 << 3 << 5 << "24";
    QTest::newRow("next at the last") << 3 << 4 << 5 << "24";
    QTest::newRow("last") << 4 << 1 << 5 << "24";
    QTest::newRow("single row") << 3 << 1 << 2 << "01";
    QTest::newRow("two rows, next") << 3 << 1 << 3 << "22";
}

void TestMaintenanceKeyboard::gridNavigation()
{
    QFETCH(int, button);
    QFETCH(int, row);
    QFETCH(int, rowCount);
    QFETCH(QString, expected);
    QCOMPARE(GridNavigation(button, row, rowCount), expected);
}

void TestMaintenanceKeyboard::cityStyleNavigationButtons()
{
    AppState().CurrentUserId = QStringLiteral("001");
    RegisterDescription d = TFTST_P::Describe(false);
    d.gridNavigation = true;
    MaintenanceForm form(d);
    form.show();
    SearchAll(form);
    form.B_ULTIMOClick();
    QCOMPARE(form.Row(), 4);
    QCOMPARE(form.NavigationResult(), QStringLiteral("24"));
    QVERIFY(form.B_PRIMEIRO->isEnabled());
    // The leading 2 of "24" stands for the last row, where there is nothing further to go to;
    // stepping back to row 3 enables both directions.
    QVERIFY(!form.B_PROXIMO->isEnabled());
    form.B_ANTERIORClick();
    QCOMPARE(form.Row(), 3);
    QVERIFY(form.B_PROXIMO->isEnabled() && form.B_ANTERIOR->isEnabled());
}

void TestMaintenanceKeyboard::escapeCancelsTheEdit_data()
{
    QTest::addColumn<bool>("inserting");
    QTest::addColumn<bool>("fromCombo"); // Esc pressed with the focus on a combo of the page
    QTest::newRow("insert") << true << false;
    QTest::newRow("alteration") << false << false;
    QTest::newRow("alteration, focus on a combo") << false << true;
}

void TestMaintenanceKeyboard::escapeCancelsTheEdit()
{
    QFETCH(bool, inserting);
    QFETCH(bool, fromCombo);
    ScriptedMessages messages;
    auto form = OpenTestForm(QStringLiteral("001"));
    SearchAll(*form);
    form->SetRow(3);
    Click(form.get(), inserting ? QStringLiteral("B_NOVO") : QStringLiteral("B_ALTERAR"));
    QLineEdit *nom = form->LineField(QStringLiteral("EditNOM"));
    // Selected first so that the typing replaces the name instead of adding to it, leaving an
    // unsaved change for Esc to throw away.
    nom->selectAll();
    QTest::keyClicks(nom, QStringLiteral("OUTRO NOME"));
    QWidget *focus = nom;
    if (fromCombo) {
        focus = form->ComboField(QStringLiteral("EditEST"));
        // The focus moves after the name was typed, so the change is already pending when Esc
        // arrives through the combo.
        focus->setFocus();
    }
    QTest::keyClick(focus, Qt::Key_Escape);
    QVERIFY(!form->InEditMode());
    QVERIFY(form->isVisible());
    QCOMPARE(form->CurrentKey(), QStringLiteral("00003"));
    // The page shows the listed row again, after a cancelled insertion too: row 3 is still current
    // and its stored name replaces the typed one.
    QCOMPARE(nom->text(), QStringLiteral("ANTONIO"));
    QCOMPARE(keys(*form), (QStringList{"00001", "00002", "00003", "00004"}));
    // All the names are compared, so a row inserted by mistake would show up as well as an altered
    // one.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Group_Concat(NOM Order By ID_TST) From TST")),
             QStringLiteral("ANA,MARIANA,ANTONIO,JOANA"));
    QVERIFY(LogRows().isEmpty());
    QVERIFY(messages.shown().isEmpty());
}

void TestMaintenanceKeyboard::controlASelectsTextInTextBoxes_data()
{
    QTest::addColumn<QString>("focus");
    // True where Ctrl+A acts as the alteration shortcut, false where it selects the text of the
    // box.
    QTest::addColumn<bool>("alters");
    QTest::newRow("search box") << "EditPESQ" << false;
    QTest::newRow("list") << "G_LISTA" << true;
    QTest::newRow("search column (not typed into)") << "CB_FIELD" << true;
}

void TestMaintenanceKeyboard::controlASelectsTextInTextBoxes()
{
    QFETCH(QString, focus);
    QFETCH(bool, alters);
    ScriptedMessages messages;
    auto form = OpenTestForm(QStringLiteral("001"));
    form->CB_FIELD->setCurrentIndex(1);
    emit form->CB_FIELD->activated(1);
    form->CB_PESQ->setChecked(false);
    form->EditPESQ->setText(QStringLiteral("MAR"));
    form->B_PESQClick();
    QCOMPARE(keys(*form), QStringList{"00002"});
    auto *target = form->findChild<QWidget *>(focus);
    // The lookup is by object name and gives null when nothing matches; stopping here keeps the
    // next line from using a null pointer.
    QVERIFY(target);
    target->setFocus();
    QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(form->InEditMode(), alters);
    if (alters) {
        QCOMPARE(form->EditKind(), 1);
        QCOMPARE(form->LineField(QStringLiteral("EditNOM"))->text(), QStringLiteral("MARIANA"));
    } else {
        QCOMPARE(form->EditPESQ->selectedText(), QStringLiteral("MAR"));
        // Typing over the selection replaces the search text, not a field of the row.
        QTest::keyClicks(form->EditPESQ, QStringLiteral("jo"));
        QCOMPARE(form->EditPESQ->text(), QStringLiteral("JO"));
        QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select NOM From TST Where ID_TST = '00002'")),
                 QStringLiteral("MARIANA"));
    }
    QVERIFY(messages.shown().isEmpty());
}

QTEST_MAIN(TestMaintenanceKeyboard)
#include "tst_maintenance_keyboard.moc"
