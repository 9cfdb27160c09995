// The maintenance-form template saving what the page holds: insert and
// alteration with their log rows, amounts, duplicates, required fields, keys
// from two stations at once and from the row, and leaving an edit unsaved.
#include "maintenance_form_fixture.h"

using namespace maintenance_fixture;

// Each test drives a form as a user would: Novo or Alterar enters the edit state, the fields are
// filled, and Gravar saves or refuses. A save is checked in the table, in the log and, where it
// matters, in the list, while a refusal must leave the table and log untouched and the form still
// editing. After an insert the form stays in the edit state with empty fields, and after an
// alteration it leaves it. The concurrency test leans on that by saving many rows after a single
// Novo. The database is made once and its rows are reset before each test.
class TestMaintenanceForm : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void insertWritesLogRowAndRow();
    void alterationUpdatesRowAndList();
    void amountStoredIsTheOneShown_data();
    void amountStoredIsTheOneShown();
    void duplicates_data();
    void duplicates();
    void requiredField();
    void closingInEditState();
    void concurrentInsertsGetDistinctKeys();
    void fullRegister_data();
    void fullRegister();
    void keyFromTheRow();

private:
    // Kept for the concurrency test, whose second station opens its own connection to this
    // database.
    QString m_db;
};

void TestMaintenanceForm::initTestCase()
{
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    m_db = TestDatabase::SuiteName();
    QVERIFY(TestDatabase::CreateAndOpen(m_db));
    CreateTables();
}

void TestMaintenanceForm::init()
{
    // The expected keys and counts assume four rows, 00001 to 00004, and an empty log at the start
    // of each case.
    ResetRows();
}

void TestMaintenanceForm::cleanup()
{
    ReportPreview::SetInterceptor({});
}

void TestMaintenanceForm::insertWritesLogRowAndRow()
{
    ScriptedMessages messages;
    auto form = OpenTestForm(QStringLiteral("001"));
    SearchAll(*form);
    Click(form.get(), QStringLiteral("B_NOVO"));
    QVERIFY(form->InEditMode());
    // EditKind is 0 for a new row and 1 for an alteration, the same numbers the log rows carry as
    // their operation.
    QCOMPARE(form->EditKind(), 0);
    QCOMPARE(form->ComboField(QStringLiteral("EditEST"))->currentText(), QStringLiteral("MG"));
    // The new row starts with preset choices. This one is left alone, and its "Um" is saved as '1'
    // in the statement below.
    QCOMPARE(form->ComboField(QStringLiteral("EditTIP"))->currentText(), QStringLiteral("Um"));
    QVERIFY(form->LineField(QStringLiteral("EditNOM"))->hasFocus());

    // Typed in lower case on purpose: the statement and the stored row must both hold PAULO.
    QTest::keyClicks(form->LineField(QStringLiteral("EditNOM")), QStringLiteral("paulo"));
    form->ComboField(QStringLiteral("EditEST"))->setCurrentIndex(1);
    form->AmountField(QStringLiteral("EditVLR"))->setText(QStringLiteral("12,5"));
    form->LineField(QStringLiteral("EditCEP"))->setText(QStringLiteral("01310100"));
    // Checked before Gravar because a save empties the fields. The entry 12,5 becomes 12.50, with
    // two decimals and the point SQL needs, while the row read back below shows 12,50.
    QCOMPARE(form->InsertStatement(QStringLiteral("00005")),
             QStringLiteral("Insert Into TST Values ('00005', 'PAULO', 'SP', '12.50', '1', '01310100')"));
    Click(form.get(), QStringLiteral("B_GRAVAR"));

    QVERIFY(messages.shown().isEmpty());
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select * From TST Where ID_TST = '00005'")),
             QStringList{QStringLiteral("00005|PAULO|SP|12,50|1|01310100")});
    QCOMPARE(LogRows(), QStringList{QStringLiteral("001|FTST|00005|0|Incluido registro|03/02/2010|09:05:07")});
    // Ready for the next row; the list is searched again only by Cancelar.
    QVERIFY(form->InEditMode());
    QCOMPARE(form->EditKind(), 0);
    QCOMPARE(form->LineField(QStringLiteral("EditNOM"))->text(), QString());
    QCOMPARE(form->EditCOD->text(), QString());
    // Heading plus the four rows found earlier. The table already holds five, so the list is
    // behind until Cancelar searches again and the count becomes 6.
    QCOMPARE(form->RowCount(), 5);
    Click(form.get(), QStringLiteral("B_CANCELAR"));
    QVERIFY(!form->InEditMode());
    QCOMPARE(form->RowCount(), 6);
}

void TestMaintenanceForm::alterationUpdatesRowAndList()
{
    ScriptedMessages messages;
    auto form = OpenTestForm(QStringLiteral("001"));
    SearchAll(*form);
    form->SetRow(2);
    Click(form.get(), QStringLiteral("B_ALTERAR"));
    QCOMPARE(form->EditKind(), 1);
    QCOMPARE(form->EditCOD->text(), QStringLiteral("00002"));
    // The stored amount appears with a comma in the edit and goes back with a point in the
    // statement below.
    QCOMPARE(form->AmountField(QStringLiteral("EditVLR"))->text(), QStringLiteral("20,50"));
    QCOMPARE(form->ComboField(QStringLiteral("EditTIP"))->currentIndex(), 0);
    form->LineField(QStringLiteral("EditNOM"))->setText(QStringLiteral("MARIA"));
    // The statement sets every field on the page, not just the changed name, and an empty CEP is
    // written as an empty string instead of Null.
    QCOMPARE(form->UpdateStatement(QStringLiteral("00002")),
             QStringLiteral("Update TST Set NOM='MARIA', EST='SP', VLR='20.50', TIP='0', CEP='' Where ID_TST='00002'"));
    Click(form.get(), QStringLiteral("B_GRAVAR"));
    QVERIFY(messages.shown().isEmpty());
    QVERIFY(!form->InEditMode());
    // Cell takes the column first and then the row, so this is the name in row 2. Unlike after an
    // insert, the list shows the change without a new search.
    QCOMPARE(form->Cell(1, 2), QStringLiteral("MARIA"));
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select NOM From TST Where ID_TST = '00002'")),
             QStringLiteral("MARIA"));
    QCOMPARE(LogRows(), QStringList{QStringLiteral("001|FTST|00002|1|Alterado registro|03/02/2010|09:05:07")});
}

void TestMaintenanceForm::amountStoredIsTheOneShown_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<bool>("byShortcut");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("stored"); // empty: nothing saved, the form still editing
    const QString bounds = QStringLiteral("Valor deve estar entre 0,00 e 100,00!");
    const QString decimals = QStringLiteral("Valor deve ter no máximo 2 casas decimais!");
    // Each entry is saved twice, once by the button and once by the shortcut. The shortcut is sent
    // to the amount edit itself, so the amount must be checked even when no click has moved the
    // focus away.
    for (const bool shortcut : {false, true}) {
        const char *how = shortcut ? "Ctrl+G" : "Gravar";
        auto row = [&](const char *name, const char *entry, bool pasted, const QString &message, const char *stored) {
            QTest::addRow("%s, %s", name, how) << entry << pasted << shortcut << message << stored;
        };
        row("typed within the bounds", "55,5", false, QString(), "55,50");
        // Typing past the maximum refuses the save as a whole: one message, and an empty stored
        // value that sends the test to its refusal branch.
        row("typed above the maximum", "1234,56", false, bounds, "");
        row("typed far above", "99999999999999,99", false, bounds, "");
        // The third decimal is turned away with a message, but the 12,34 typed before it stays and
        // is saved. A message therefore doesn't always mean that nothing was stored.
        row("typed a third decimal", "12,345", false, decimals, "12,34");
        row("pasted within the bounds", "42,10", true, QString(), "42,10");
        // A well-formed amount that is too high is refused at the save, as when typed. The pastes
        // below behave differently: they leave the old 10,00 in place, and the save goes through
        // with it.
        row("pasted above the maximum", "1234,56", true, bounds, "");
        row("pasted letters", "abc", true, bounds, "10,00");
        row("pasted with a decimal point", "1,234.56", true, bounds, "10,00");
        // This entry is negative and also has three decimals. The message about the bounds is the
        // one expected, not the one about decimals.
        row("pasted negative", "-0,005", true, bounds, "10,00");
        // Compare with the typed case: a paste arrives whole, so it is rejected whole and 10,00
        // remains, where typing leaves 12,34.
        row("pasted a third decimal", "12,345", true, decimals, "10,00");
    }
}

void TestMaintenanceForm::amountStoredIsTheOneShown()
{
    QFETCH(QString, entry);
    QFETCH(bool, pasted);
    QFETCH(bool, byShortcut);
    QFETCH(QString, message);
    QFETCH(QString, stored);
    ScriptedMessages messages;
    auto form = OpenTestForm(QStringLiteral("001"));
    SearchAll(*form);
    form->SetRow(1);
    Click(form.get(), QStringLiteral("B_ALTERAR"));
    TFloatEdit *vlr = form->AmountField(QStringLiteral("EditVLR"));
    // 10000 cents are 100,00, the upper bound named in the expected message. The row's own 10,00
    // lies inside it, so a save with the old value can succeed.
    vlr->SetMax(Amount::fromCents(10000)); // a rate of 0 to 100, as "% de ISS"
    vlr->setFocus();
    QVERIFY(vlr->hasFocus());
    // Without the selection, the entry would be added to the 10,00 already there instead of
    // replacing it.
    vlr->selectAll();
    if (pasted) {
        // Goes through the clipboard and the Paste key instead of setText, so that the edit's own
        // handling of pasted text is what gets tested.
        QGuiApplication::clipboard()->setText(entry);
        QTest::keySequence(vlr, QKeySequence::Paste);
    } else {
        QTest::keyClicks(vlr, entry);
    }
    if (byShortcut)
        QTest::keyClick(vlr, Qt::Key_G, Qt::ControlModifier);
    else
        QTest::mouseClick(form->B_GRAVAR, Qt::LeftButton);

    QCOMPARE(messages.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    // Read from the table before branching, since both outcomes are judged by what was really
    // stored.
    const QString inTable = TestDatabase::Scalar(QStringLiteral("Select VLR From TST Where ID_TST = '00001'"));
    if (stored.isEmpty()) {
        // Refused: the value on entry back, the focus on the edit, nothing written.
        QVERIFY(form->InEditMode());
        QCOMPARE(vlr->text(), QStringLiteral("10,00"));
        QVERIFY(vlr->hasFocus());
        QCOMPARE(inTable, QStringLiteral("10,00"));
        QVERIFY(LogRows().isEmpty());
    } else {
        QVERIFY(!form->InEditMode());
        QCOMPARE(inTable, stored);
        // Column 3 of row 1. The list must show the amount that was stored, not the text that was
        // entered.
        QCOMPARE(form->Cell(3, 1), stored);
    }
}

void TestMaintenanceForm::duplicates_data()
{
    // A duplicate is the same name together with the same state. Row 00001 holds ANA in state
    // index 0, so ANA with index 1 is accepted as a new row.
    QTest::addColumn<int>("alterRow"); // 0: a new row
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("message");
    QTest::newRow("new row, same name and state")
        << 0 << "ANA" << 0 << "Teste já cadastrado com o Código [ '00001' ]! Favor verificar.";
    QTest::newRow("new row, same name in another state") << 0 << "ANA" << 1 << "";
    QTest::newRow("alteration to another row's name")
        << 3 << "ANA" << 0 << "Teste já cadastrado com o Código [ '00001' ]! Favor verificar.";
    // The row being altered must not count as its own duplicate, or no alteration that keeps the
    // name could be saved.
    QTest::newRow("alteration keeping its own name") << 1 << "ANA" << 0 << "";
}

void TestMaintenanceForm::duplicates()
{
    QFETCH(int, alterRow);
    QFETCH(QString, name);
    QFETCH(int, state);
    QFETCH(QString, message);
    ScriptedMessages messages;
    auto form = OpenTestForm(QStringLiteral("001"));
    SearchAll(*form);
    if (alterRow > 0) {
        form->SetRow(alterRow);
        Click(form.get(), QStringLiteral("B_ALTERAR"));
    } else {
        Click(form.get(), QStringLiteral("B_NOVO"));
    }
    form->LineField(QStringLiteral("EditNOM"))->setText(name);
    form->ComboField(QStringLiteral("EditEST"))->setCurrentIndex(state);
    // A full copy of the table, so that a refused save is caught even if it changed a row without
    // changing the count.
    const QStringList before = TestDatabase::Rows(QStringLiteral("Select * From TST Order By ID_TST"));
    Click(form.get(), QStringLiteral("B_GRAVAR"));
    if (message.isEmpty()) {
        QVERIFY(messages.shown().isEmpty());
        // One log row stands for one completed save, whether it was an insert or an alteration.
        QCOMPARE(LogRows().size(), 1);
        return;
    }
    QCOMPARE(messages.texts(), QStringList{message});
    QCOMPARE(messages.shown().first().caption, QStringLiteral("ATENÇÃO"));
    QVERIFY(form->InEditMode());
    // The focus goes back to the name, so the user can correct it without leaving the edit state.
    QVERIFY(form->LineField(QStringLiteral("EditNOM"))->hasFocus());
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select * From TST Order By ID_TST")), before);
    QVERIFY(LogRows().isEmpty());
}

void TestMaintenanceForm::requiredField()
{
    ScriptedMessages messages;
    auto form = OpenTestForm(QStringLiteral("001"));
    Click(form.get(), QStringLiteral("B_NOVO"));
    // Novo puts the focus on the name by itself. Moving it away first makes the focus check below
    // prove that the refusal brought it back.
    form->ComboField(QStringLiteral("EditEST"))->setFocus();
    Click(form.get(), QStringLiteral("B_GRAVAR"));
    QCOMPARE(messages.texts(), QStringList{QStringLiteral("Nenhum Teste informado! Favor verificar.")});
    QVERIFY(form->LineField(QStringLiteral("EditNOM"))->hasFocus());
    QVERIFY(LogRows().isEmpty());
}

void TestMaintenanceForm::closingInEditState()
{
    ScriptedMessages messages;
    auto form = OpenTestForm(QStringLiteral("001"));
    Click(form.get(), QStringLiteral("B_NOVO"));
    // Esc gives the new row up, as Cancelar does; it never closes the form from the edit.
    QTest::keyClick(form->LineField(QStringLiteral("EditNOM")), Qt::Key_Escape);
    QVERIFY(form->isVisible());
    QVERIFY(!form->InEditMode());
    QVERIFY(messages.shown().isEmpty());

    Click(form.get(), QStringLiteral("B_NOVO"));
    // Unlike Esc, closing the window during an edit is refused with a message. The form stays open
    // in the edit state, so Cancelar is needed before the next step.
    form->close();
    QVERIFY(form->isVisible());
    QCOMPARE(messages.texts(), QStringList{QStringLiteral("Registro em edição! Não é possível fechar janela.")});

    Click(form.get(), QStringLiteral("B_CANCELAR"));
    form->CB_FIELD->setCurrentIndex(1);
    // setCurrentIndex doesn't emit activated, which Qt sends only for a choice made by the user,
    // so the test emits it by hand.
    emit form->CB_FIELD->activated(1);
    // Outside the edit state the same key closes the form, and the chosen search field, index 1,
    // must be found stored for user 001.
    QTest::keyClick(form->EditPESQ, Qt::Key_Escape);
    QVERIFY(!form->isVisible());
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select ORD From PESQ Where ID_USR = '001'")), QStringLiteral("1"));
}

void TestMaintenanceForm::concurrentInsertsGetDistinctKeys()
{
    constexpr int rows = 25;
    // With an empty table, the two stations' 25 rows each should take the keys 00001 to 00050.
    TestDatabase::Exec(QStringLiteral("Delete From TST"));
    // A second station saving rows of the same register at the same time.
    QString failure;
    // The connection is opened inside the thread because Qt allows a database connection to be
    // used only from the thread that created it.
    QThread *station = QThread::create([&] {
        try {
            QSqlDatabase db = OpenConnection(QStringLiteral("STATION_B"), TestDatabase::Settings(m_db));
            for (int i = 0; i < rows; ++i) {
                // Picking the key and inserting the row belong to one unit of work. Apart, the
                // other station could take the same key between the two steps.
                RunUnitOfWork(
                    [&] {
                        const QString key = NextKey(QStringLiteral("TST"), QStringLiteral("ID_TST"), 5, {}, db);
                        RunSql(QStringLiteral("Insert Into TST Values ('%1', 'B%2', 'MG', 0, '1', '')").arg(key).arg(i), db);
                    },
                    db, 50);
            }
        } catch (const DbError &e) {
            // An exception must not leave the thread function, so its text is kept here. The main
            // thread reads it only after wait(), which is why it needs no lock.
            failure = e.message();
        }
    });
    ScriptedMessages messages;
    auto form = OpenTestForm(QStringLiteral("001"));
    // Novo is pressed once, before the station starts. Each save leaves the form ready for another
    // new row, so the loop only fills in the name and saves.
    Click(form.get(), QStringLiteral("B_NOVO"));
    station->start();
    for (int i = 0; i < rows; ++i) {
        form->LineField(QStringLiteral("EditNOM"))->setText(QStringLiteral("A%1").arg(i));
        form->B_GRAVARClick();
    }
    // The wait has to come before the thread is deleted, before its connection is removed and
    // before the rows are counted.
    station->wait();
    delete station;
    QSqlDatabase::removeDatabase(QStringLiteral("STATION_B"));
    // Checked first, so that an error on the second station is reported as itself and not as a
    // wrong count further down.
    QCOMPARE(failure, QString());
    QCOMPARE(messages.texts(), QStringList());
    // Fifty rows with the highest key 00050: a lost row would lower the count, and a skipped
    // number would raise the maximum.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From TST")), QString::number(2 * rows));
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Max(ID_TST) From TST")),
             QString::number(2 * rows).rightJustified(5, QLatin1Char('0')));
    // Every saved row has its log row, under its own key.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral(
                 "Select Count(*) From SEG_HIS H Join TST T On T.ID_TST = H.ID_REG And T.NOM Like 'A%'")),
             QString::number(rows));
}

void TestMaintenanceForm::fullRegister_data()
{
    QTest::addColumn<bool>("fullRangeTest");
    QTest::addColumn<bool>("alteration");
    QTest::addColumn<bool>("refused");
    // A new row is refused with or without the test, as no key is left. The flag matters for
    // alterations, which are refused only when it is on.
    QTest::newRow("new row without the test") << false << false << true;
    QTest::newRow("alteration without the test") << false << true << false;
    QTest::newRow("new row with the test") << true << false << true;
    QTest::newRow("alteration with the test") << true << true << true;
}

void TestMaintenanceForm::fullRegister()
{
    QFETCH(bool, fullRangeTest);
    QFETCH(bool, alteration);
    QFETCH(bool, refused);
    // This is the highest five-digit key. Keys between 00004 and 99999 are still free, yet the new
    // row must be refused, so gaps are not filled.
    TestDatabase::Exec(QStringLiteral("Insert Into TST Values ('99999', 'ZULU', 'MG', 0, '1', '')"));
    ScriptedMessages messages;
    auto form = OpenTestForm(QStringLiteral("001"), fullRangeTest);
    SearchAll(*form);
    if (alteration) {
        // SearchAll left row 1 current, so the alteration is aimed at 00001. The last check makes
        // sure that its name is still ANA.
        Click(form.get(), QStringLiteral("B_ALTERAR"));
        form->LineField(QStringLiteral("EditNOM"))->setText(QStringLiteral("ANABELA"));
    } else {
        Click(form.get(), QStringLiteral("B_NOVO"));
        form->LineField(QStringLiteral("EditNOM"))->setText(QStringLiteral("NOVA"));
    }
    Click(form.get(), QStringLiteral("B_GRAVAR"));
    if (!refused) {
        QVERIFY(messages.shown().isEmpty());
        QCOMPARE(LogRows().size(), 1);
        return;
    }
    QCOMPARE(messages.texts(),
             QStringList{QStringLiteral("Não é possivel cadastrar mais Testes.Favor entrar em contato com o suporte do software!")});
    QVERIFY(form->InEditMode());
    QVERIFY(LogRows().isEmpty());
    // The four starting rows plus the one inserted above, so the refused row was not added.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From TST")), QStringLiteral("5"));
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select NOM From TST Where ID_TST = '00001'")), QStringLiteral("ANA"));
}

void TestMaintenanceForm::keyFromTheRow()
{
    ScriptedMessages messages;
    // In this register the key is typed by the user in EditSIG instead of being taken as the next
    // number.
    auto form = shown(QStringLiteral("001"), std::make_unique<TFTST_SIG_P>());
    Click(form.get(), QStringLiteral("B_NOVO"));
    form->LineField(QStringLiteral("EditSIG"))->setText(QStringLiteral("GH"));
    form->LineField(QStringLiteral("EditNOM"))->setText(QStringLiteral("GOLF"));
    // Field returns a general widget, so the cast is needed to set a date. It gives null if the
    // field is ever another kind of widget.
    qobject_cast<QDateEdit *>(form->Field(QStringLiteral("EditDAT")))->setDate(QDate(2024, 3, 7));
    Click(form.get(), QStringLiteral("B_GRAVAR"));
    QVERIFY2(messages.shown().isEmpty(), qPrintable(messages.texts().join('\n')));
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select * From TST_SIG Where SIG = 'GH'")),
             QStringList{QStringLiteral("GH|GOLF|07/03/2024")});
    // The log carries the typed key GH where the other register has its five digits.
    QCOMPARE(LogRows(), QStringList{QStringLiteral("001|FTST|GH|0|Incluido registro|03/02/2010|09:05:07")});
    // Ready for the next row, as after any insert.
    QVERIFY(form->InEditMode());
    QCOMPARE(form->EditKind(), 0);
    // The key field has to be emptied as well, or the next save would start out with GH, which is
    // already taken.
    QVERIFY(form->LineField(QStringLiteral("EditSIG"))->text().isEmpty());
}

QTEST_MAIN(TestMaintenanceForm)
#include "tst_maintenance_form.moc"
