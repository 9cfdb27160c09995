// The service-call agenda: its period, state and urgency filters, the
// refused inverted period, the one call per counterparty, date and time, the
// call written and read back, the contact link, the refusal and log rows and
// the printed list with the notes under each call.
#include "register_fixture.h"
#include "common/clock.h"
#include "common/widgets/lookup_pair.h"
#include "registers/general_register_form.h"
#include "registers/service_call_agenda_form.h"
#include "support/scripted_messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimeEdit>
#include <QtTest>

using namespace RegisterFixture;

namespace {

// Tests the agenda form against three stored calls, with the clock fixed at 05/03/2024 11:20:33 so
// that "today" and "now" are known. A slot opens the form, sets filters or starts an entry,
// clicks, and then compares the grid, the CADGER_AGD table, the messages and the log. Two pieces
// of state outlive a form, the clock and the current user; init sets both again before each data
// row and cleanup resets the clock. This constant is the fixed head of the search statement, which
// is compared character by character.
const QString kSelect = QStringLiteral(
    "Select CADGER_AGD.*, CADGER.NOM as CADGERNOM From CADGER_AGD INNER JOIN CADGER ON "
    "cadger_agd.id_cadger = cadger.id_cadger ");

// Collects the call codes in grid order, which lets the filter tests check selection and sorting
// in one comparison. Row 0 is the heading, and rows with an empty code cell are left out, so a
// grid without calls gives an empty list.
QStringList Keys(const MaintenanceForm *form)
{
    QStringList keys;
    for (int r = 1; r < form->RowCount(); ++r)
        if (!form->Cell(0, r).isEmpty())
            keys << form->Cell(0, r);
    return keys;
}

// Filters as the user sets them: the period ticked or not, the date kind, the
// bounds, the state and the urgency.
void SetFilters(TFCADGER_AGD_P *form, bool period, bool agenda, const QDate &from, const QDate &to,
                const QString &status = QStringLiteral("Todos"), const QString &urgency = QStringLiteral("Todos"))
{
    form->CB_PER->setChecked(period);
    // setChecked from code does not emit clicked, so the handler is called by hand; it is what
    // switches the period fields on or off.
    form->CB_PERClick();
    (agenda ? form->RB_AGENDA : form->RB_CHAMADO)->setChecked(true);
    // The bounds are set even when the period is off, so tests can show that they are then
    // ignored.
    form->EditDAT_I->setDate(from);
    form->EditDAT_F->setDate(to);
    // In a combo box that is not editable, a text outside its items changes nothing, so the
    // spelling must match an item exactly.
    form->CB_STATUS->setCurrentText(status);
    form->CB_URG->setCurrentText(urgency);
}

} // namespace

// A slot ending in _data fills the table for the slot of the same name, and init and cleanup run
// around each of its rows.
class TestServiceCallAgenda : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void openingSearchListsTodaysCalls();
    void filters_data();
    void filters();
    void invertedPeriod_data();
    void invertedPeriod();
    void newCallIsWritten();
    void callWithoutCounterpartyIsRefused();
    void oneCallPerCounterpartyDateAndTime_data();
    void oneCallPerCounterpartyDateAndTime();
    void alterationSearchesAgain();
    void ctrlRCancels();
    void storedCallIsShown();
    void contactLink();
    void refusals_data();
    void refusals();
    void deletionAsksAndLogs();
    void printedListShowsNotesUnderEachCall();
};

void TestServiceCallAgenda::initTestCase()
{
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    UseBuiltInUser();
}

void TestServiceCallAgenda::init()
{
    // Repeated here because refusals() switches the current user to 901.
    UseBuiltInUser();
    for (const QString &t : {QStringLiteral("CADGER"), QStringLiteral("CADGER_AGD"), QStringLiteral("SEG_HIS")})
        TestDatabase::Exec(QStringLiteral("Delete From ") + t);
    TestDatabase::Exec(QStringLiteral(
        "Insert Into CADGER (ID_CADGER, NOM, REF, E_CON, E_CEL, E_TEL) Values "
        "('000001', 'ACME LTDA', '1', 'ANA', '3199990000', '3132221111'), ('000002', 'BETA SA', '2', '', '', '')"));
    // The values follow the table's column order: code, counterparty, date and time of the call,
    // scheduled date and time, urgency, and so on. 000001 is today's, urgent and unscheduled;
    // 000002 is today's, solved and scheduled for 08/03 at 14:00; 000003 is yesterday's and
    // scheduled for today without a time. Their differences are what the filter rows rely on, so
    // changing one call can break several expectations.
    TestDatabase::Exec(QStringLiteral(
        "Insert Into CADGER_AGD Values "
        "('000001', '000001', '2024-03-05', '10:00:00', Null, Null, 'Sim', 'PEDRO', 'FONE', 'JOAO', 'ligar cedo', "
        "'Aguardando', ''), "
        "('000002', '000002', '2024-03-05', '09:00:00', '2024-03-08', '14:00:00', 'Não', 'PEDRO', '', 'MARIA', '', "
        "'Solucionado', 'Telefone'), "
        "('000003', '000001', '2024-03-04', '16:00:00', '2024-03-05', Null, 'Não', 'LUIS', '', 'JOAO', '', "
        "'Em Andamento', '')"));
    // The 33 seconds matter: a saved call must show that they were dropped.
    Clock::Fix(QDateTime(QDate(2024, 3, 5), QTime(11, 20, 33)));
}

// QtTest runs this after a failed test too, so the fixed time does not leak into the next one.
void TestServiceCallAgenda::cleanup()
{
    Clock::Fix(QDateTime());
}

void TestServiceCallAgenda::openingSearchListsTodaysCalls()
{
    auto form = Open<TFCADGER_AGD_P>();
    // Opening the form runs no search; the grid stays empty until one is asked for.
    QVERIFY(Keys(form.get()).isEmpty());
    QCOMPARE(form->EditDAT_I->date(), QDate(2024, 3, 5));
    QCOMPARE(form->EditDAT_F->date(), QDate(2024, 3, 5));
    Search(form.get(), 1, QString());
    // With the filters untouched, the period is on, applies to the date of the call and covers
    // today. "1=1" gives the following conditions something to attach to with "and", so the first
    // needs no special case.
    QCOMPARE(form->SearchStatement(),
             kSelect + QStringLiteral("WHERE 1=1 and (CADGER_AGD.DAT_C between '2024-03-05' and '2024-03-05')\n"
                                      "Order By CADGER.NOM,CADGER_AGD.HOR_C"));
    // Sorted by name, ACME at 10:00 comes before BETA at 09:00. Times are cut to the minute, and
    // the missing schedule of 000001 shows as empty cells.
    QCOMPARE(GridRows(form.get()),
             (QStringList{QStringLiteral("000001|05/03/2024|10:00|ACME LTDA|||Sim|Aguardando|"),
                          QStringLiteral("000002|05/03/2024|09:00|BETA SA|08/03/2024|14:00|Não|Solucionado|Telefone")}));
}

void TestServiceCallAgenda::filters_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("period");
    QTest::addColumn<bool>("agenda");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("urgency");
    QTest::addColumn<QStringList>("keys");
    // d4 is yesterday, d5 today and d8 the day 000002 is scheduled for.
    const QDate d4(2024, 3, 4), d5(2024, 3, 5), d8(2024, 3, 8);
    // Within a name the calls follow their time of day, whatever the day.
    QTest::newRow("two days by name, then time") << 1 << "" << true << false << d4 << d5 << "Todos" << "Todos"
                                                 << QStringList{"000001", "000003", "000002"};
    // The bounds both say 05/03, yet 000003 from 04/03 is listed: an unticked period must not
    // filter.
    QTest::newRow("no period") << 0 << "" << false << false << d5 << d5 << "Todos" << "Todos"
                               << QStringList{"000001", "000002", "000003"};
    // Both bounds count: 000003 is scheduled on the first day and 000002 on the last. 000001 has
    // no scheduled date, so it cannot fall in the range.
    QTest::newRow("agenda dates") << 0 << "" << true << true << d5 << d8 << "Todos" << "Todos"
                                  << QStringList{"000002", "000003"};
    QTest::newRow("solved only") << 0 << "" << false << false << d5 << d5 << "Solucionado" << "Todos"
                                 << QStringList{"000002"};
    QTest::newRow("urgent only") << 0 << "" << false << false << d5 << d5 << "Todos" << "Sim"
                                 << QStringList{"000001"};
    // The two filters combine: 000002 is not urgent either, but it is solved and drops out.
    QTest::newRow("not urgent, in progress") << 0 << "" << false << false << d5 << d5 << "Em Andamento" << "Não"
                                             << QStringList{"000003"};
    // Names are matched from their start, so BET finds BETA SA.
    QTest::newRow("counterparty name") << 1 << "BET" << false << false << d5 << d5 << "Todos" << "Todos"
                                       << QStringList{"000002"};
    // OA occurs inside JOAO, who requested 000001 and 000003, but not in MARIA.
    QTest::newRow("requested by, anywhere") << 2 << "OA" << false << false << d5 << d5 << "Todos" << "Todos"
                                            << QStringList{"000001", "000003"};
}

void TestServiceCallAgenda::filters()
{
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(bool, period);
    QFETCH(bool, agenda);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QString, status);
    QFETCH(QString, urgency);
    QFETCH(QStringList, keys);
    ScriptedMessages msgs;
    auto form = Open<TFCADGER_AGD_P>();
    // The filters go in before the search, which reads them.
    SetFilters(form.get(), period, agenda, from, to, status, urgency);
    // The last argument asks for a match anywhere in the text; just the requester rows, column 2,
    // use it.
    Search(form.get(), column, text, column == 2);
    QVERIFY2(msgs.shown().isEmpty(), qPrintable(msgs.texts().join('\n')));
    QCOMPARE(Keys(form.get()), keys);
    // The date and kind fields can be used exactly when the period is ticked.
    QCOMPARE(form->EditDAT_I->isEnabled(), period);
    QCOMPARE(form->RB_AGENDA->isEnabled(), period);
}

void TestServiceCallAgenda::invertedPeriod_data()
{
    QTest::addColumn<bool>("period");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("keys");
    QTest::newRow("period used") << true << QStringList{"Data Inicial Maior que Final! Favor Verificar."}
                                 << QStringList{};
    // With the period off, the order of the bounds is not checked, and the three calls are listed.
    QTest::newRow("period not used") << false << QStringList{} << QStringList{"000001", "000002", "000003"};
}

void TestServiceCallAgenda::invertedPeriod()
{
    QFETCH(bool, period);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, keys);
    ScriptedMessages msgs;
    auto form = Open<TFCADGER_AGD_P>();
    // Without this the grid would be empty from the start, and its being empty at the end would
    // prove nothing.
    Search(form.get(), 0, QString()); // a first list, which the refused search empties
    SetFilters(form.get(), period, false, QDate(2024, 3, 6), QDate(2024, 3, 5));
    form->B_PESQClick();
    QCOMPARE(msgs.texts(), messages);
    // The message list can be empty in the other data row, so first() is reached only when there
    // is a message.
    if (!messages.isEmpty())
        QCOMPARE(msgs.shown().first().caption, QStringLiteral("ATENÇÃO"));
    QCOMPARE(Keys(form.get()), keys);
    // Nothing listed, nothing to print.
    if (keys.isEmpty()) {
        // Drops the message about the period, so the next comparison sees the print refusal alone.
        msgs.clear();
        form->B_IMPRIMIRClick();
        QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Não é Possivel Imprimir!")});
    }
}

void TestServiceCallAgenda::newCallIsWritten()
{
    ScriptedMessages msgs;
    auto form = Open<TFCADGER_AGD_P>();
    Click(form.get(), QStringLiteral("B_NOVO"));
    // A new call: now, not urgent, waiting, not scheduled.
    QCOMPARE(form->ComboField(QStringLiteral("EditURG"))->currentText(), QStringLiteral("Não"));
    QCOMPARE(form->ComboField(QStringLiteral("EditSTATUS"))->currentText(), QStringLiteral("Aguardando"));
    // Index -1 means that no kind of solution is selected yet.
    QCOMPARE(form->ComboField(QStringLiteral("EditSTATUS_RES"))->currentIndex(), -1);
    QVERIFY(!form->EditDAT_A->Checked());
    QVERIFY(!form->EditHOR_A->Checked());
    form->CADGER->SetCode(QStringLiteral("000002"));
    form->LineField(QStringLiteral("EditSOL"))->setText(QStringLiteral("Maria"));
    form->LineField(QStringLiteral("EditCON"))->setText(QStringLiteral("RAMAL 12"));
    // The scheduled date counts only when its box is ticked, so the tick is set together with the
    // date.
    form->EditDAT_A->SetChecked(true);
    form->EditDAT_A->SetDate(QDate(2024, 3, 7));
    // A time without its day is not kept; here the day is ticked, the time not.
    form->EditHOR_A->SetTime(QTime(15, 0));
    Click(form.get(), QStringLiteral("B_GRAVAR"));
    QVERIFY2(msgs.shown().isEmpty(), qPrintable(msgs.texts().join('\n')));
    // The call's time at the minute the box showed (the clock stood at 11:20:33).
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select * From CADGER_AGD Where ID_CADGER_AGD = '000004'")),
             QStringList{QStringLiteral("000004|000002|05/03/2024|11:20:00|07/03/2024||Não||RAMAL 12|Maria||"
                                        "Aguardando|")});
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FCADGER_AGD|000004|0|FCADGER_AGD -Inserido Dados")});
    // After a new call is saved the form stays in entry, with the counterparty cleared for the
    // next call.
    QVERIFY(form->InEditMode());
    QVERIFY(form->CADGER->Code().isEmpty());
}

void TestServiceCallAgenda::callWithoutCounterpartyIsRefused()
{
    ScriptedMessages msgs;
    auto form = Open<TFCADGER_AGD_P>();
    Click(form.get(), QStringLiteral("B_NOVO"));
    form->LineField(QStringLiteral("EditSOL"))->setText(QStringLiteral("Maria"));
    Click(form.get(), QStringLiteral("B_GRAVAR"));
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Nenhum Cadastro Geral informado! Favor verificar.")});
    // The refusal keeps the entry open, so what was typed can be completed.
    QVERIFY(form->InEditMode());
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From CADGER_AGD")), QStringLiteral("3"));
}

void TestServiceCallAgenda::oneCallPerCounterpartyDateAndTime_data()
{
    QTest::addColumn<QString>("altering"); // empty: a new call
    QTest::addColumn<QString>("counterparty");
    QTest::addColumn<QTime>("time");       // on 05/03/2024
    QTest::addColumn<QString>("message");  // empty: saved
    QTest::addColumn<QString>("focused");
    QTest::addColumn<QString>("storedAt"); // call 000001's time
    // The clash rows share this text, since the call they run into is always 000001.
    const QString clash = QStringLiteral("Agenda de Cadastro Geral já cadastrada com o Código [ '000001' ]! Favor verificar.");
    const QString ten = QStringLiteral("10:00:00");
    QTest::newRow("new, same minute") << "" << "000001" << QTime(10, 0, 0) << clash << "EditHOR_C" << ten;
    // The box shows 10:00: seconds left in it from the clock are not the clerk's.
    QTest::newRow("new, seconds the box hides") << "" << "000001" << QTime(10, 0, 1) << clash << "EditHOR_C" << ten;
    // A call stored with the clock's seconds before they were dropped.
    QTest::newRow("new, stored with seconds") << "" << "000001" << QTime(10, 0, 0) << clash << "EditHOR_C"
                                              << QStringLiteral("10:00:07");
    // One minute later is already a different call, so it is saved.
    QTest::newRow("new, next minute") << "" << "000001" << QTime(10, 1, 0) << "" << "" << ten;
    QTest::newRow("new, other counterparty") << "" << "000002" << QTime(10, 0, 0) << "" << "" << ten;
    // 000003 is moved to 05/03 at 10:00, onto 000001. An alteration puts the focus on the
    // counterparty, where a new call puts it on the time.
    QTest::newRow("altered onto another call") << "000003" << "000001" << QTime(10, 0, 0) << clash << "EditID_CADGER"
                                               << QStringLiteral("10:00:07");
    // Saving a call unchanged must not clash with itself, so the check has to leave out the call
    // being altered.
    QTest::newRow("altered, own time kept") << "000001" << "000001" << QTime(10, 0, 0) << "" << "" << ten;
}

void TestServiceCallAgenda::oneCallPerCounterpartyDateAndTime()
{
    QFETCH(QString, altering);
    QFETCH(QString, counterparty);
    QFETCH(QTime, time);
    QFETCH(QString, message);
    QFETCH(QString, focused);
    QFETCH(QString, storedAt);
    // Moves 000001 to the time this data row needs, with or without seconds, before the form reads
    // the table.
    TestDatabase::Exec(QStringLiteral("Update CADGER_AGD Set HOR_C = '%1' Where ID_CADGER_AGD = '000001'").arg(storedAt));
    ScriptedMessages msgs;
    auto form = Open<TFCADGER_AGD_P>();
    // The focus is checked further down, and a widget gets it only in an active window.
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    // The period is switched off because 000003 is dated 04/03; the default search for today would
    // not list it for altering.
    SetFilters(form.get(), false, false, QDate(2024, 3, 5), QDate(2024, 3, 5));
    StartEdit(form.get(), altering);
    form->CADGER->SetCode(counterparty);
    // Set for each row, since altering 000003 starts from its own date, 04/03.
    qobject_cast<QDateEdit *>(form->Field(QStringLiteral("EditDAT_C")))->setDate(QDate(2024, 3, 5));
    form->EditHOR_C->setTime(time);
    Click(form.get(), QStringLiteral("B_GRAVAR"));
    // Counts the counterparty's calls at 10:00 on that day, cut to the minute, so that 10:00:07
    // counts as well.
    const QString calls = TestDatabase::Scalar(QStringLiteral(
        "Select Count(*) From CADGER_AGD Where ID_CADGER = '000001' and DAT_C = '2024-03-05' and "
        "TIME_FORMAT(HOR_C, '%H:%i') = '10:00'"));
    if (message.isEmpty()) {
        QVERIFY2(msgs.shown().isEmpty(), qPrintable(msgs.texts().join('\n')));
        // Stored at the minute typed.
        QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From CADGER_AGD Where ID_CADGER = '%1' and "
                                                     "DAT_C = '2024-03-05' and HOR_C = '%2'")
                                          .arg(counterparty, time.toString(QStringLiteral("HH:mm:00")))),
                 QStringLiteral("1"));
        // A new call makes four, while an alteration leaves three.
        QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From CADGER_AGD")),
                 altering.isEmpty() ? QStringLiteral("4") : QStringLiteral("3"));
    } else {
        QCOMPARE(msgs.texts(), QStringList{message});
        QVERIFY(form->InEditMode());
        // Focus may arrive a little later, through the event loop, so the comparison is retried.
        // When no widget has the focus, the name is empty instead of being read through a null
        // pointer.
        QTRY_COMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), focused);
        QVERIFY(LogRows().isEmpty());
    }
    // One in every data row: a refused clash adds none, and the saved new calls differ in minute
    // or counterparty.
    QCOMPARE(calls, QStringLiteral("1"));
}

void TestServiceCallAgenda::alterationSearchesAgain()
{
    ScriptedMessages msgs;
    auto form = Open<TFCADGER_AGD_P>();
    Search(form.get(), 0, QString());
    QVERIFY(SelectKey(form.get(), QStringLiteral("000002")));
    Click(form.get(), QStringLiteral("B_ALTERAR"));
    // Shows that the stored solution was loaded, so its survival in the saved row below means
    // something.
    QCOMPARE(form->ComboField(QStringLiteral("EditSTATUS_RES"))->currentText(), QStringLiteral("Telefone"));
    form->ComboField(QStringLiteral("EditSTATUS"))->setCurrentText(QStringLiteral("Em Andamento"));
    Click(form.get(), QStringLiteral("B_GRAVAR"));
    QVERIFY2(msgs.shown().isEmpty(), qPrintable(msgs.texts().join('\n')));
    // An alteration ends the entry when saved, whereas a new call leaves the form in it.
    QVERIFY(!form->InEditMode());
    QCOMPARE(form->CurrentKey(), QStringLiteral("000002"));
    // Index 1 is the second row: the list is in code order again after the search that follows the
    // save.
    QCOMPARE(GridRows(form.get()).at(1),
             QStringLiteral("000002|05/03/2024|09:00|BETA SA|08/03/2024|14:00|Não|Em Andamento|Telefone"));
    // Apart from the state, each column has to keep its value, including the scheduled time and
    // the empty contact.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select * From CADGER_AGD Where ID_CADGER_AGD = '000002'")),
             QStringList{QStringLiteral("000002|000002|05/03/2024|09:00:00|08/03/2024|14:00:00|Não|PEDRO||MARIA||"
                                        "Em Andamento|Telefone")});
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FCADGER_AGD|000002|1|FCADGER_AGD - Alterando Dados")});
}

void TestServiceCallAgenda::ctrlRCancels()
{
    auto form = Open<TFCADGER_AGD_P>();
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    // The key press needs a call in edit, so one is listed, selected and opened for alteration
    // first.
    Search(form.get(), 0, QString());
    QVERIFY(SelectKey(form.get(), QStringLiteral("000002")));
    Click(form.get(), QStringLiteral("B_ALTERAR"));
    // Alterar puts the focus on the state of the call.
    QTRY_COMPARE(QApplication::focusWidget(), form->Field(QStringLiteral("EditSTATUS")));
    // The key goes to the focused field, not to the form, so the shortcut has to work from inside
    // the entry.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::ControlModifier);
    QVERIFY(!form->InEditMode());
    // Cancelling returns to the list with the same call current.
    QCOMPARE(form->CurrentKey(), QStringLiteral("000002"));
}

void TestServiceCallAgenda::storedCallIsShown()
{
    auto form = Open<TFCADGER_AGD_P>();
    // 000003 was made yesterday, so the default period would hide it.
    SetFilters(form.get(), false, false, QDate(2024, 3, 5), QDate(2024, 3, 5));
    Search(form.get(), 0, QString());
    // A call scheduled for a day without a time.
    QVERIFY(SelectKey(form.get(), QStringLiteral("000003")));
    QCOMPARE(GridRows(form.get()).at(2), QStringLiteral("000003|04/03/2024|16:00|ACME LTDA|05/03/2024||Não|Em Andamento|"));
    QCOMPARE(form->EditCOD->text(), QStringLiteral("000003"));
    QCOMPARE(form->CADGER->Name(), QStringLiteral("ACME LTDA"));
    QVERIFY(form->EditDAT_A->Checked());
    QCOMPARE(form->EditDAT_A->Date(), QDate(2024, 3, 5));
    // A missing scheduled time is shown by the empty tick, not as midnight.
    QVERIFY(!form->EditHOR_A->Checked());
    QCOMPARE(form->ComboField(QStringLiteral("EditSTATUS"))->currentText(), QStringLiteral("Em Andamento"));
    // An empty stored solution selects nothing in the box.
    QCOMPARE(form->ComboField(QStringLiteral("EditSTATUS_RES"))->currentIndex(), -1);
    // An urgent call keeps its urgency.
    QVERIFY(SelectKey(form.get(), QStringLiteral("000001")));
    QCOMPARE(form->ComboField(QStringLiteral("EditURG"))->currentText(), QStringLiteral("Sim"));
    QCOMPARE(form->EditHOR_C->time(), QTime(10, 0, 0));
    // 000003 was shown just before with its date ticked; moving to an unscheduled call has to
    // clear that tick.
    QVERIFY(!form->EditDAT_A->Checked());
}

void TestServiceCallAgenda::contactLink()
{
    ScriptedMessages msgs;
    auto form = Open<TFCADGER_AGD_P>();
    form->LabelVERCONTATOClick(); // no call shown
    // With no call current there is no contact to show, so the link does nothing.
    QVERIFY(msgs.shown().isEmpty());
    Search(form.get(), 0, QString());
    QVERIFY(SelectKey(form.get(), QStringLiteral("000001")));
    form->LabelVERCONTATOClick();
    QCOMPARE(msgs.shown().size(), 1);
    QCOMPARE(msgs.shown().first().caption, QStringLiteral("Consulta Cadastro Geral"));
    // The stored digits are formatted for display: 3199990000 becomes (31)9999-0000, two digits
    // for the area and then two groups of four.
    QCOMPARE(msgs.lastText(),
             QStringLiteral("Contato: ANA  -  Celular: (31)9999-0000  -  Telefone: (31)3222-1111"));
}

void TestServiceCallAgenda::refusals_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("row");
    // A new call has no code yet, so the key field is empty; altering and deleting log the current
    // call, 000001, the first one listed.
    QTest::newRow("Novo") << "B_NOVO" << "FCADGER_AGD||0|Acesso negado FCADGER_AGD_P - Inserir Dados";
    QTest::newRow("Alterar") << "B_ALTERAR" << "FCADGER_AGD|000001|1|Acesso negado FCADGER_AGD - Alterar Dados";
    QTest::newRow("Excluir") << "B_EXCLUIR" << "FCADGER_AGD|000001|2|Acesso negado FCADGER_AGD - Excluir Dados";
    // A refused print is logged as action 4, while a print that goes through is logged as 3.
    QTest::newRow("Imprimir") << "B_IMPRIMIR" << "FCADGER_AGD||4|Acesso negado FCADGER_AGD - Imprimir Dados";
}

void TestServiceCallAgenda::refusals()
{
    QFETCH(QString, button);
    QFETCH(QString, row);
    ScriptedMessages msgs;
    auto form = Open<TFCADGER_AGD_P>();
    Search(form.get(), 0, QString());
    // The user changes after the search, so the right must be checked when the button is clicked,
    // not when the form opens.
    AppState().CurrentUserId = QStringLiteral("901");
    Click(form.get(), button);
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Usuário não autorizado!")});
    // One row is expected, the refusal, and no second one for an action carried out.
    QCOMPARE(LogRows(), QStringList{row});
}

void TestServiceCallAgenda::deletionAsksAndLogs()
{
    ScriptedMessages msgs;
    // The question appears while the click is being handled, so its answer has to be ready before.
    msgs.answer(true);
    auto form = Open<TFCADGER_AGD_P>();
    Search(form.get(), 0, QString());
    QVERIFY(SelectKey(form.get(), QStringLiteral("000002")));
    Click(form.get(), QStringLiteral("B_EXCLUIR"));
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Deseja realmente excluir o registro da Agenda \"[ 000002 ]\"?")});
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FCADGER_AGD|000002|2|FCADGER_AGD_P - Excluindo Dados")});
    // The list keeps its filters: only today's remaining call.
    QCOMPARE(Keys(form.get()), QStringList{QStringLiteral("000001")});
    // With the deleted call gone, the remaining one becomes current.
    QCOMPARE(form->CurrentKey(), QStringLiteral("000001"));
}

void TestServiceCallAgenda::printedListShowsNotesUnderEachCall()
{
    auto form = Open<TFCADGER_AGD_P>();
    // The report follows this search, so the default period decides which calls are printed.
    Search(form.get(), 0, QString());
    const ReportDocument doc = Print(form.get());
    QCOMPARE(doc.title(), QStringLiteral("Relatório de Cadastro Geral - Agenda"));
    QVERIFY(!doc.find(QStringLiteral("Listagem de Cadastro Geral - Agenda")).isEmpty());
    const QList<QStringList> lines = Lines(doc);
    QVERIFY(lines.contains(
        QStringList{"Cadastro Geral", "Solicitante", "Dados para Contato", "Chamado", "Hora", "Urgente"}));
    QVERIFY(lines.contains(QStringList{"ACME LTDA", "JOAO", "FONE", "05/03/2024", "10:00", "Sim"}));
    // The notes come on a line of their own with a label, not as another column.
    QVERIFY(lines.contains(QStringList{"Observações:", "ligar cedo"}));
    // A call without contact details keeps an empty cell, so the later columns stay in place.
    QVERIFY(lines.contains(QStringList{"BETA SA", "MARIA", "", "05/03/2024", "09:00", "Não"}));
    // Yesterday's call is outside the search.
    QVERIFY(doc.find(QStringLiteral("16:00")).isEmpty());
    // Action 3 with no code: the print is logged once for the list, not for each call.
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FCADGER_AGD||3|FCADGER_AGD - Imprimindo Dados")});
}

QTEST_MAIN(TestServiceCallAgenda)
#include "tst_service_call_agenda.moc"
