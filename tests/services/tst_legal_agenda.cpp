// The legal agenda: cases saved with their history in one unit of work, the
// history edited in memory, the save checks, the period search, the key
// limit and the printed list.
#include "registers/register_fixture.h"
#include "services/legal_agenda_form.h"
#include "common/clock.h"
#include "support/commit_relay.h"
#include "support/scripted_messages.h"

#include <QDateEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QtTest>

using namespace RegisterFixture;

// Each test starts from empty tables, inserts the rows it needs, opens its own form and drives it
// through the button handlers. The result is then read from the database, the log and the recorded
// messages, not just from the form. No members are shared, so the tests do not depend on their
// order.
class TestLegalAgenda : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void firstCaseIsSavedWithItsHistory();
    void lineOfAnExistingDateReplacesItsText();
    void deletingTheOnlyLineRemovesTheStoredLines();
    void excluirCancelarWithTextDeletesNoLine();
    void failedHistoryLeavesTheCaseUnchanged();
    void saveChecks_data();
    void saveChecks();
    void enterLeavesTheNotes();
    void periodSearch_data();
    void periodSearch();
    void fullKeyRangeRefusesNewCasesOnly();
    void listAndPrintShowStatusNames();
    void deleteRemovesCaseAndLines();
    void excluirWithoutCaseWritesNoRefusal();
    void secondGravarAfterALostAnswerStoresOneCase_data();
    void secondGravarAfterALostAnswerStoresOneCase();

private:
    static void fillCase(TFJUR_P *form, const QString &claimant);
    static void addLine(TFJUR_P *form, const QDate &date, const QString &text);
    static QStringList historyRows(const TFJUR_P *form);
};

void TestLegalAgenda::initTestCase()
{
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
}

// Cleans up before a test rather than after it, so rows or a trigger left behind by a test that
// stopped halfway cannot reach the next one. It also puts the built-in user back after the test
// that signs in as user 001.
void TestLegalAgenda::init()
{
    UseBuiltInUser();
    // Dropped first of all, since failedHistoryLeavesTheCaseUnchanged() creates it and would
    // otherwise make the later history inserts fail.
    TestDatabase::Exec(QStringLiteral("Drop Trigger If Exists AJUR_AGD_REFUSE"));
    for (const QString &t : {QStringLiteral("AJUR"), QStringLiteral("AJUR_AGD"), QStringLiteral("SEG_HIS"),
                             QStringLiteral("SEG_USR")})
        TestDatabase::Exec(QStringLiteral("Delete From ") + t);
}

// Fills the five fields that saveChecks() shows to be required, so a new case can be saved after
// this call. Date and status keep the values the form gives them; a test that needs others sets
// them itself.
void TestLegalAgenda::fillCase(TFJUR_P *form, const QString &claimant)
{
    form->LineField(QStringLiteral("EditRCLTE"))->setText(claimant);
    form->LineField(QStringLiteral("EditRCLDA"))->setText(QStringLiteral("METALURGICA SA"));
    form->LineField(QStringLiteral("EditPASTA"))->setText(QStringLiteral("P-1"));
    form->LineField(QStringLiteral("EditVARA"))->setText(QStringLiteral("2ª Vara"));
    form->SetFieldValue(QStringLiteral("EditOBS"), QStringLiteral("horas extras"));
}

// Enters a line as a user would, through the editor and its button. It changes only the grid; the
// table AJUR_AGD is written when B_GRAVARClick runs. A date already in the grid has its text
// replaced instead of getting a second line.
void TestLegalAgenda::addLine(TFJUR_P *form, const QDate &date, const QString &text)
{
    form->EditDAT_AGD->setDate(date);
    form->EditHIS->setPlainText(text);
    form->BitBtn1Click();
}

QStringList TestLegalAgenda::historyRows(const TFJUR_P *form)
{
    QStringList rows;
    // Row 0 holds the column headings. A history without lines still has one blank row, so it
    // comes back as a single "|" and not as an empty list.
    for (int r = 1; r < form->HistoryRowCount(); ++r)
        rows << form->HistoryCell(0, r) + QLatin1Char('|') + form->HistoryCell(1, r);
    return rows;
}

void TestLegalAgenda::firstCaseIsSavedWithItsHistory()
{
    ScriptedMessages msgs;
    auto form = Open<TFJUR_P>();
    form->B_NOVOClick();
    fillCase(form.get(), QStringLiteral("JOAO D'AVILA"));
    qobject_cast<QDateEdit *>(form->Field(QStringLiteral("EditDAT")))->setDate(QDate(2024, 3, 10));
    form->ComboField(QStringLiteral("EditSTATUS"))->setCurrentIndex(1);
    addLine(form.get(), QDate(2024, 3, 12), QStringLiteral("audiência"));
    // Carries a backslash and an apostrophe, the two characters that would break or change a
    // quoted SQL string if they went in unescaped. This line is also older than the one before it,
    // to show which order the statement follows.
    addLine(form.get(), QDate(2024, 3, 1), QStringLiteral("reunião \\ it's"));
    // The lines go into one statement in the order of entry, 12 March before 1 March. The
    // backslash is doubled and the apostrophe gets a backslash in front.
    QCOMPARE(form->HistoryStatement(QStringLiteral("00001")),
             QStringLiteral("REPLACE INTO AJUR_AGD (ID_AJUR, DAT_AGD, HIS) VALUES \n"
                            "('00001', '2024-03-12', 'audiência'),\n"
                            "('00001', '2024-03-01', 'reunião \\\\ it\\'s');"));
    form->B_GRAVARClick();
    QVERIFY2(msgs.shown().isEmpty(), qPrintable(msgs.lastText()));
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_AJUR, DAT, RCLTE, VARA, STATUS From AJUR")),
             QStringList{QStringLiteral("00001|10/03/2024|JOAO D'AVILA|2ª Vara|1")});
    // Read back from the table, the text has its single backslash and plain apostrophe again, so
    // the escaping did not end up in the stored data.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select DAT_AGD, HIS From AJUR_AGD Order By DAT_AGD")),
             (QStringList{QStringLiteral("01/03/2024|reunião \\ it's"), QStringLiteral("12/03/2024|audiência")}));
    // One entry for the whole save, under operation 0; the two history lines are not logged on
    // their own.
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FJUR|00001|0|Incluido registro")});
    // The form stays in edit state on a new, empty case.
    QVERIFY(form->InEditMode());
    QCOMPARE(historyRows(form.get()), QStringList{QStringLiteral("|")});
}

void TestLegalAgenda::lineOfAnExistingDateReplacesItsText()
{
    auto form = Open<TFJUR_P>();
    form->B_NOVOClick();
    addLine(form.get(), QDate(2024, 5, 2), QStringLiteral("primeira"));
    addLine(form.get(), QDate(2024, 5, 9), QStringLiteral("segunda"));
    addLine(form.get(), QDate(2024, 5, 2), QStringLiteral("corrigida"));
    // The corrected line keeps its place at the top instead of moving to the end, and the other
    // date is untouched.
    QCOMPARE(historyRows(form.get()),
             (QStringList{QStringLiteral("02/05/2024|corrigida"), QStringLiteral("09/05/2024|segunda")}));
    // The line editor is ready for the next line.
    QCOMPARE(form->EditDAT_AGD->date(), Clock::Today());
    QVERIFY(form->EditHIS->toPlainText().isEmpty());
    // A double click brings a line back into the editor.
    form->SetHistoryRow(2);
    // Row 2 is the second line, because the headings take row 0.
    form->G_LISTA_AGDDblClick();
    QCOMPARE(form->EditDAT_AGD->date(), QDate(2024, 5, 9));
    QCOMPARE(form->EditHIS->toPlainText(), QStringLiteral("segunda"));
    // An empty text is no line.
    ScriptedMessages msgs;
    form->EditHIS->clear();
    form->BitBtn1Click();
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Nenhum Historico! Favor verificar.")});
    // The refused empty text has neither added a line nor wiped the one whose date is still in the
    // editor.
    QCOMPARE(historyRows(form.get()).size(), 2);
}

void TestLegalAgenda::deletingTheOnlyLineRemovesTheStoredLines()
{
    TestDatabase::Exec(QStringLiteral("Insert Into AJUR Values ('00001', '2024-01-05', 'ANA', 'ACME', 'P', 'V', '0', 'x')"));
    TestDatabase::Exec(QStringLiteral("Insert Into AJUR_AGD Values ('00001', '2024-01-06', 'audiência')"));
    ScriptedMessages msgs;
    auto form = Open<TFJUR_P>();
    StartEdit(form.get(), QStringLiteral("00001"));
    QCOMPARE(historyRows(form.get()), QStringList{QStringLiteral("06/01/2024|audiência")});
    // The text box is empty, so this button deletes the selected line, here the only one. With
    // text in the box it would just clear the editor, as excluirCancelarWithTextDeletesNoLine()
    // shows.
    form->BitBtn2Click();
    QCOMPARE(historyRows(form.get()), QStringList{QStringLiteral("|")});
    form->B_GRAVARClick();
    QVERIFY2(msgs.shown().isEmpty(), qPrintable(msgs.lastText()));
    // Saving a changed case leaves edit state, unlike saving a new one, which goes on to the next
    // empty case.
    QVERIFY(!form->InEditMode());
    // A REPLACE statement never removes a date that is gone from the grid, so the save has to
    // delete the stored lines as well. The blank row left in the grid must not be stored as a line
    // either.
    QVERIFY(TestDatabase::Rows(QStringLiteral("Select * From AJUR_AGD")).isEmpty());
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FJUR|00001|1|Alterado registro")});
}

void TestLegalAgenda::excluirCancelarWithTextDeletesNoLine()
{
    auto form = Open<TFJUR_P>();
    form->B_NOVOClick();
    addLine(form.get(), QDate(2024, 5, 2), QStringLiteral("primeira"));
    addLine(form.get(), QDate(2024, 5, 9), QStringLiteral("segunda"));
    form->SetHistoryRow(1);
    form->EditHIS->setPlainText(QStringLiteral("a meio"));
    // The half-typed text decides what the button does: it is thrown away and the selected line
    // stays, so a user who gives up an entry does not lose a stored one.
    form->BitBtn2Click();
    QVERIFY(form->EditHIS->toPlainText().isEmpty());
    QCOMPARE(historyRows(form.get()).size(), 2);
    // With the box empty the selected line goes.
    form->SetHistoryRow(1);
    form->BitBtn2Click();
    QCOMPARE(historyRows(form.get()), QStringList{QStringLiteral("09/05/2024|segunda")});
}

void TestLegalAgenda::failedHistoryLeavesTheCaseUnchanged()
{
    TestDatabase::Exec(QStringLiteral("Insert Into AJUR Values ('00001', '2024-01-05', 'ANA', 'ACME', 'P', 'V', '0', 'x')"));
    TestDatabase::Exec(QStringLiteral("Insert Into AJUR_AGD Values ('00001', '2024-01-06', 'audiência')"));
    // Makes the server refuse any new history line, while the case row itself could still be
    // updated. MySQL fires the insert trigger for REPLACE too, and SQLSTATE 45000 is the general
    // state for an error raised by the user's own code.
    TestDatabase::Exec(QStringLiteral("Create Trigger AJUR_AGD_REFUSE Before Insert On AJUR_AGD For Each Row "
                                      "Signal SQLSTATE '45000' Set MESSAGE_TEXT = 'linha recusada'"));
    ScriptedMessages msgs;
    auto form = Open<TFJUR_P>();
    StartEdit(form.get(), QStringLiteral("00001"));
    form->LineField(QStringLiteral("EditRCLTE"))->setText(QStringLiteral("OUTRO"));
    addLine(form.get(), QDate(2024, 2, 1), QStringLiteral("nova"));
    form->B_GRAVARClick();
    QCOMPARE(msgs.shown().size(), 1);
    // The server's own text has to reach the user; the wording around it is left open.
    QVERIFY2(msgs.lastText().contains(QStringLiteral("linha recusada")), qPrintable(msgs.lastText()));
    // Nothing of the save remains, and the edit page keeps what was typed.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select RCLTE From AJUR")), QStringList{QStringLiteral("ANA")});
    // The old line is still there although a save replaces the stored lines, so its removal was
    // undone together with the rest.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select DAT_AGD, HIS From AJUR_AGD")),
             QStringList{QStringLiteral("06/01/2024|audiência")});
    // The log entry belongs to the same unit of work: a save that failed must not be recorded as
    // done.
    QVERIFY(LogRows().isEmpty());
    QVERIFY(form->InEditMode());
    QCOMPARE(form->LineField(QStringLiteral("EditRCLTE"))->text(), QStringLiteral("OUTRO"));
    // The stored line and the one just typed, so the user can correct the cause and save again
    // without entering anything twice.
    QCOMPARE(historyRows(form.get()).size(), 2);
}

// Each row spoils one field of an otherwise complete case. An empty "message" means that the save
// must go through: the checks look for an empty value and do not trim it, so blanks count as
// filled in.
void TestLegalAgenda::saveChecks_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    QTest::newRow("claimant") << "EditRCLTE" << "" << "Nenhum Reclamante informado! Favor verificar.";
    QTest::newRow("defendant") << "EditRCLDA" << "" << "Nenhum Reclamado informado! Favor verificar.";
    QTest::newRow("court") << "EditVARA" << "" << "Nenhuma Vara informada! Favor verificar.";
    QTest::newRow("folder") << "EditPASTA" << "" << "Nenhuma Pasta informada! Favor verificar.";
    QTest::newRow("notes") << "EditOBS" << "" << "Nenhuma Observação informada! Favor verificar.";
    QTest::newRow("blank notes pass") << "EditOBS" << "   " << "";
    QTest::newRow("blank claimant passes") << "EditRCLTE" << " " << "";
}

void TestLegalAgenda::saveChecks()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, message);
    ScriptedMessages msgs;
    auto form = Open<TFJUR_P>();
    form->B_NOVOClick();
    fillCase(form.get(), QStringLiteral("ANA"));
    // Set after fillCase() so that it overrides one good value; a message can then only be about
    // this field.
    form->SetFieldValue(field, value);
    form->B_GRAVARClick();
    if (message.isEmpty()) {
        QVERIFY2(msgs.shown().isEmpty(), qPrintable(msgs.lastText()));
        QCOMPARE(TestDatabase::Rows(QStringLiteral("Select Count(*) From AJUR")), QStringList{QStringLiteral("1")});
        return;
    }
    QCOMPARE(msgs.texts(), QStringList{message});
    QVERIFY(TestDatabase::Rows(QStringLiteral("Select * From AJUR")).isEmpty());
    // After a refusal the user is still on the edit page with the case open, and nothing has been
    // written.
    QVERIFY(form->InEditMode());
}

void TestLegalAgenda::enterLeavesTheNotes()
{
    auto form = Open<TFJUR_P>();
    form->B_NOVOClick();
    QApplication::setActiveWindow(form.get());
    // A widget has the focus only while its window is active. Without this wait the last check
    // would pass even if the Return key did nothing.
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QWidget *notes = form->Field(QStringLiteral("EditOBS"));
    notes->setFocus();
    QTest::keyClicks(notes, QStringLiteral("ab"));
    QTest::keyClick(notes, Qt::Key_Return);
    // Return must not add a line break to the notes; it only moves the focus on.
    QCOMPARE(form->FieldValue(QStringLiteral("EditOBS")), QStringLiteral("ab"));
    QVERIFY(!notes->hasFocus());
}

// Cases 00002 and 00003 lie on the first and last day of the period and 00001 and 00004 one day
// outside it, so both ends are shown to be included. "BE" fits BETO and BENTO, but BENTO is dated
// 1 April, which leaves 00003.
void TestLegalAgenda::periodSearch_data()
{
    QTest::addColumn<bool>("period");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("codes");
    QTest::newRow("period, no text") << true << "" << QStringList{"00002", "00003"};
    QTest::newRow("period and claimant") << true << "BE" << QStringList{"00003"};
    QTest::newRow("no period") << false << "" << QStringList{"00001", "00002", "00003", "00004"};
}

void TestLegalAgenda::periodSearch()
{
    QFETCH(bool, period);
    QFETCH(QString, text);
    QFETCH(QStringList, codes);
    TestDatabase::Exec(QStringLiteral("Insert Into AJUR Values "
                                      "('00001', '2024-02-29', 'ANA', 'X', 'P', 'V', '0', ''), "
                                      "('00002', '2024-03-01', 'CARLA', 'X', 'P', 'V', '0', ''), "
                                      "('00003', '2024-03-31', 'BETO', 'X', 'P', 'V', '0', ''), "
                                      "('00004', '2024-04-01', 'BENTO', 'X', 'P', 'V', '0', '')"));
    auto form = Open<TFJUR_P>();
    form->CB_PER->setChecked(period);
    // The dates are set in the row without a period too, which shows that they are ignored while
    // CB_PER is not ticked.
    form->EditDAT_I->setDate(QDate(2024, 3, 1));
    form->EditDAT_F->setDate(QDate(2024, 3, 31));
    // Without text the search uses column 0, the code; with text it uses column 1, the claimant.
    Search(form.get(), text.isEmpty() ? 0 : 1, text);
    QStringList listed;
    for (int r = 1; r < form->RowCount(); ++r)
        listed << form->Cell(0, r);
    QCOMPARE(listed, codes);
    if (period)
        QVERIFY(form->LastListStatement().contains(QStringLiteral(" AND DAT BETWEEN '2024-03-01' AND '2024-03-31'")));
}

void TestLegalAgenda::fullKeyRangeRefusesNewCasesOnly()
{
    // 99999 is the highest five-digit code, so there is no next number for a new case, although
    // the table holds just one row.
    TestDatabase::Exec(QStringLiteral("Insert Into AJUR Values ('99999', '2024-01-05', 'ANA', 'ACME', 'P', 'V', '0', 'x')"));
    ScriptedMessages msgs;
    auto form = Open<TFJUR_P>();
    form->B_NOVOClick();
    fillCase(form.get(), QStringLiteral("NOVO"));
    form->B_GRAVARClick();
    QCOMPARE(msgs.texts(), QStringList{RegisterFullMessage(form->DES)});
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select Count(*) From AJUR")), QStringList{QStringLiteral("1")});
    QVERIFY(LogRows().isEmpty());
    // The refused case is still open for editing and has to be given up before another one can be
    // loaded.
    form->B_CANCELARClick();

    msgs.clear();
    StartEdit(form.get(), QStringLiteral("99999"));
    form->ComboField(QStringLiteral("EditSTATUS"))->setCurrentIndex(2);
    // A change keeps the key it has, so the limit must not stand in its way.
    form->B_GRAVARClick();
    QVERIFY2(msgs.shown().isEmpty(), qPrintable(msgs.lastText()));
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select STATUS From AJUR")), QStringList{QStringLiteral("2")});
}

void TestLegalAgenda::listAndPrintShowStatusNames()
{
    TestDatabase::Exec(QStringLiteral("Insert Into AJUR Values "
                                      "('00001', '2024-01-05', 'ANA', 'ACME', 'P', 'V', '0', 'x'), "
                                      "('00002', '2024-01-06', 'BIA', 'ACME', 'P', 'V', '1', 'x'), "
                                      "('00003', '2024-01-07', 'CAIO', 'ACME', 'P', 'V', '2', 'x')"));
    ScriptedMessages msgs;
    auto form = Open<TFJUR_P>();
    Search(form.get(), 0, QString());
    // The list writes "Em Andamento" with a capital A, while the printed report and the list box
    // write "Em andamento". The comparisons are case-sensitive, so both spellings are fixed by
    // this test.
    QCOMPARE(GridRows(form.get()), (QStringList{"00001|05/01/2024|ANA|ACME|Em Andamento",
                                                "00002|06/01/2024|BIA|ACME|Arquivado",
                                                "00003|07/01/2024|CAIO|ACME|Desistência"}));
    const ReportDocument doc = Print(form.get());
    QCOMPARE(doc.title(), QStringLiteral("Relatório da Agenda Jurídica"));
    QVERIFY(!doc.find(QStringLiteral("Listagem da Agenda Jurídica")).isEmpty());
    const QList<QStringList> lines = Lines(doc);
    for (const QStringList &expected : {QStringList{"00001", "05/01/2024", "ANA", "ACME", "Em andamento"},
                                        QStringList{"00002", "06/01/2024", "BIA", "ACME", "Arquivado"},
                                        QStringList{"00003", "07/01/2024", "CAIO", "ACME", "Desistência"}})
        QVERIFY2(lines.contains(expected), qPrintable(expected.join(QLatin1Char(' '))));
    // A print concerns the whole list, so its entry has an empty key, under operation 3.
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FJUR||3|Imprimindo registro")});

    // A row just altered shows the list box's spelling.
    StartEdit(form.get(), QStringLiteral("00002"));
    form->ComboField(QStringLiteral("EditSTATUS"))->setCurrentIndex(0);
    form->B_GRAVARClick();
    QCOMPARE(form->Cell(4, form->Row()), QStringLiteral("Em andamento"));
    QVERIFY2(msgs.shown().isEmpty(), qPrintable(msgs.lastText()));

    // Nothing selected, nothing printed.
    Search(form.get(), 1, QStringLiteral("ZZZ"));
    Print(form.get());
    // The search for "ZZZ" has emptied the grid, so the print ends in this message.
    QCOMPARE(msgs.lastText(), QStringLiteral("Não é Possivel Imprimir!"));
}

void TestLegalAgenda::deleteRemovesCaseAndLines()
{
    TestDatabase::Exec(QStringLiteral("Insert Into AJUR Values ('00001', '2024-01-05', 'ANA', 'ACME', 'P', 'V', '0', ''), "
                                      "('00002', '2024-01-06', 'BIA', 'ACME', 'P', 'V', '0', '')"));
    // Case 00001 has a line on the same day as one of case 00002, so a delete that went by date
    // instead of by case would be noticed.
    TestDatabase::Exec(QStringLiteral("Insert Into AJUR_AGD Values ('00002', '2024-01-06', 'a'), ('00002', '2024-01-07', 'b'), "
                                      "('00001', '2024-01-07', 'c')"));
    ScriptedMessages msgs;
    // Answers the confirmation with yes. It is queued before the click, because the question is
    // asked while DeleteRow is running.
    msgs.answer(true);
    auto form = Open<TFJUR_P>();
    DeleteRow(form.get(), QStringLiteral("00002"));
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Deseja realmente excluir o Cadastro \"[ 00002 ]\"?")});
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_AJUR From AJUR")), QStringList{QStringLiteral("00001")});
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select HIS From AJUR_AGD")), QStringList{QStringLiteral("c")});
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FJUR|00002|2|Excluido registro")});
    // The form moves on to the case that remains and does not keep the deleted key.
    QCOMPARE(form->CurrentKey(), QStringLiteral("00001"));
}

void TestLegalAgenda::excluirWithoutCaseWritesNoRefusal()
{
    TestDatabase::Exec(QStringLiteral("Insert Into AJUR Values ('00001', '2024-01-05', 'ANA', 'ACME', 'P', 'V', '0', '')"));
    // A user without any right on the agenda.
    AppState().CurrentUserId = QStringLiteral("001");
    // Both copies of the user id are changed, so no part of the program still sees the built-in
    // user. init() has emptied SEG_USR, which leaves user 001 without rights.
    AppState().CurrentUserIdCopy = QStringLiteral("001");
    ScriptedMessages msgs;
    auto form = Open<TFJUR_P>();
    form->B_EXCLUIRClick();
    // No search has been made yet, so there is no current case, and the button returns without
    // asking for the right. That is why neither a message nor a log entry appears.
    QVERIFY(msgs.shown().isEmpty());
    QVERIFY(LogRows().isEmpty());
    // With a case shown the refusal is logged under operation "1".
    Search(form.get(), 0, QString());
    form->B_EXCLUIRClick();
    QCOMPARE(msgs.texts(), QStringList{kUnauthorisedMessage});
    form->B_IMPRIMIRClick();
    // The refused delete names the case it was aimed at, while the refused print has an empty key.
    // Both are entered under operation 1.
    QCOMPARE(LogRows(), (QStringList{QStringLiteral("FJUR|00001|1|Acesso negado FJUR - Excluir Dados"),
                                     QStringLiteral("FJUR||1|Acesso negado FJUR - Imprimir Dados")}));
}

// In both rows the commit reaches the server and its answer is lost. They differ in whether the
// form can reach the server afterwards: if so it reports the case as stored, if not it says that
// the outcome is unknown.
void TestLegalAgenda::secondGravarAfterALostAnswerStoresOneCase_data()
{
    QTest::addColumn<int>("mode"); // a CommitRelay::Mode
    QTest::addColumn<QString>("message");
    QTest::newRow("the server back when the form looks")
        << int(CommitRelay::Mode::LoseCommitAnswerRefuseOnce)
        << "A conexão com o servidor de banco de dados foi perdida ao concluir a gravação, mas o registro foi "
           "conferido: ele foi incluído.";
    QTest::newRow("the server still away")
        << int(CommitRelay::Mode::LoseCommitAnswerServerAway)
        << "A conexão com o servidor de banco de dados foi perdida ao concluir a gravação, e não foi possível saber "
           "se ela foi concluída. Confira o registro antes de gravar novamente.";
}

// The answer to a new case's commit was lost: the register has no duplicate
// question to catch a second "Gravar", so the form itself must not offer one
// until it knows.
void TestLegalAgenda::secondGravarAfterALostAnswerStoresOneCase()
{
    QFETCH(int, mode);
    QFETCH(QString, message);
    ScriptedMessages msgs;
    // Declared before the form, so it is destroyed after it and the form never outlives the
    // connection it works through.
    MainConnectionThroughRelay relay;
    auto form = Open<TFJUR_P>();
    form->B_NOVOClick();
    fillCase(form.get(), QStringLiteral("JOAO"));
    addLine(form.get(), QDate(2024, 3, 12), QStringLiteral("audiência"));
    // Switched on just before the save, so that opening the form and starting the case still run
    // over a working connection.
    relay.setMode(CommitRelay::Mode(mode));
    form->B_GRAVARClick();
    QCOMPARE(msgs.shown().size(), 1);
    // Only the part before the first blank line is compared; what follows it may vary.
    QCOMPARE(msgs.lastText().section(QStringLiteral("\n\n"), 0, 0), message);
    QVERIFY(!form->InEditMode());
    // With edit state ended and the button disabled, a second press cannot store the case again
    // under the next code. The typed values stay visible so that the user can compare them with
    // the register.
    QVERIFY(!form->B_GRAVAR->isEnabled());
    QCOMPARE(form->LineField(QStringLiteral("EditRCLTE"))->text(), QStringLiteral("JOAO"));
    // Needed before the tables can be read in the row where the server was still away.
    relay.serverBack();
    // One case and one history line in both rows, even where the form could not tell: the commit
    // had been carried out and nothing was sent twice.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_AJUR, RCLTE From AJUR")),
             QStringList{QStringLiteral("00001|JOAO")});
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From AJUR_AGD")), QStringLiteral("1"));
}

QTEST_MAIN(TestLegalAgenda)
#include "tst_legal_agenda.moc"
