// The consultation register: who the patient is (member, dependant chosen in
// the member form, member without dependants), the member's data copied, the
// save checks, the guide offered after each save and printed for the
// consultation just saved, the searches and the period, the full register.
#include "registers/register_fixture.h"
#include "app/form_registry.h"
#include "common/clock.h"
#include "common/sql.h"
#include "common/widgets/lookup_pair.h"
#include "members/consultation_handover.h"
#include "members/member_form.h"
#include "services/consultation_fixture.h"
#include "services/consultation_form.h"
#include "support/scripted_messages.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QQueue>
#include <QTableWidget>
#include <QTimeEdit>
#include <QtTest>

using namespace RegisterFixture;

namespace {

// The member picker as the consultation form sees it: it reads the form
// through the hand-over interface and answers from a script, each answer
// "code|dependant" (the dependant handed back only for type "D", as the member
// form does).
struct MemberPickerStandIn : QDialog {
    // Static because the form under test creates the picker itself, so a test has no instance to
    // talk to. Each opening takes one answer from the front; with none left the picker behaves as
    // if it had been closed without a choice.
    static inline QQueue<QString> Answers;
    static inline QStringList Seen; // "member code|ConsultationMemberPick" at each opening
    using QDialog::QDialog;
    // Replaces the modal loop: the call records, answers and returns at once, so no window has to
    // be operated.
    int exec() override
    {
        // The pointer can be null when no consultation form is showing. That case is recorded as
        // "none" and the dependant step is passed over.
        ConsultationHandOver *c = ShowingConsultation();
        Seen << (c ? c->MemberCode() + QLatin1Char('|') + c->ConsultationMemberPick() : QStringLiteral("none"));
        // Splitting an empty text still yields one empty element, so answer.at(0) exists even when
        // the queue has run out.
        const QStringList answer = (Answers.isEmpty() ? QString() : Answers.dequeue()).split(QLatin1Char('|'));
        // The dependant is handed over before the dialog returns, so the form already holds it
        // when it goes on with the picked member. For "00010|ANA SILVA - 222" the second part is
        // delivered only while the kind is "D".
        if (c && answer.size() > 1 && !answer.at(1).isEmpty() && c->Kind() == QLatin1String("D"))
            c->SetChosenDependant(answer.at(1));
        // Written on a closed picker too, so an empty answer replaces whatever an earlier pick
        // left there.
        AppState().PickerResult = answer.at(0);
        return answer.at(0).isEmpty() ? Rejected : Accepted;
    }
};

// Codes in the first column of the result grid, in listed order. Reading starts at row 1, and
// blank cells are left out, so a grid without results gives an empty list.
QStringList Keys(const MaintenanceForm *form)
{
    QStringList keys;
    for (int r = 1; r < form->RowCount(); ++r)
        if (!form->Cell(0, r).isEmpty())
            keys << form->Cell(0, r);
    return keys;
}

QString Patient(TFCONS_P *form)
{
    return form->LineField(QStringLiteral("EditNOM"))->text();
}

// Index 1 is the dependant, 0 the member. Without byUser only the index is changed and the change
// handler is not called from here, which lets the tests tell a kind picked by the clerk from one
// that is merely set.
void ChooseKind(TFCONS_P *form, const QString &kind, bool byUser)
{
    form->ComboField(QStringLiteral("EditTIP"))->setCurrentIndex(kind == QLatin1String("D") ? 1 : 0);
    if (byUser)
        form->EditTIPChange();
}

// Calls the two exit handlers in the order the clerk would leave the edits, code first and then
// name. The second one matters: it looks the member up by name again, which can change the code
// just typed.
void TypeMember(TFCONS_P *form, const QString &code)
{
    SetMaskedText(form->EditID_ASS, code);
    form->EditID_ASSExit();
    form->EditASS_NOMExit();
}

// A new consultation of MARIA SILVA (type "T") at clinic 00002, ready to save.
void FillNew(TFCONS_P *form)
{
    // The new record has to be opened first; the member, clinic and remaining fields are then
    // entered into it. The date and time differ from the pinned clock, so a saved row shows that
    // the entered values were used and not the defaults. The apostrophe in the doctor's name
    // checks that text is quoted in the insert.
    form->B_NOVOClick();
    TypeMember(form, QStringLiteral("10"));
    form->CLI->CodeEdit->setText(QStringLiteral("2"));
    form->CLI->CodeExit();
    form->LineField(QStringLiteral("EditESP"))->setText(QStringLiteral("DERMATO"));
    form->LineField(QStringLiteral("EditMED"))->setText(QStringLiteral("DR D'AVILA"));
    qobject_cast<QDateEdit *>(form->Field(QStringLiteral("EditDAT_C")))->setDate(QDate(2024, 3, 18));
    form->EditHOR->setTime(QTime(15, 45));
}

// Adds one rights row for a form and makes 001 the current user. It can be called again for
// another form, as the rows add up. The rights text needs all four letters: "NSNN" allows altering
// only.
void GrantUser(const QString &form, const QString &rights)
{
    // rights: INS ALT EXC IMP as four S/N letters; CON always S.
    TestDatabase::Exec(QStringLiteral("Insert Into SEG_USR (ID_USR, ID_SEG_FRM, INS, ALT, EXC, IMP, CON) Values "
                                      "('001', '%1', '%2', '%3', '%4', '%5', 'S')")
                           .arg(form, rights.mid(0, 1), rights.mid(1, 1), rights.mid(2, 1), rights.mid(3, 1)));
    AppState().CurrentUserId = QStringLiteral("001");
    AppState().CurrentUserIdCopy = QStringLiteral("001");
}

// Answers the guide question after a second station saved a consultation
// with a higher code.
class StationBetween : public ScriptedMessages {
public:
    // The row is inserted while the question is on screen, that is after the form has saved its
    // own record and before it prints the guide. The text is compared so that other messages do
    // not trigger the insertion.
    MessageAnswer show(const ShownMessage &m) override
    {
        if (m.text == QLatin1String("Imprimir Guia de Consulta?"))
            TestDatabase::Exec(QStringLiteral(
                "Insert Into CONS Values ('000900', '00011', '00002', '00001', 'T', 'OUTRA ESTACAO', '', '', '', "
                "'2024-03-18', '10:00:00', '', '', '', '')"));
        return ScriptedMessages::show(m);
    }
};

} // namespace

// The tests drive the form through its own handlers and compare fields, stored rows, messages and
// log rows. The member form it opens is normally replaced by MemberPickerStandIn, registered under
// the same class name; one test puts the real form back. init() sets the user, the picker, the
// data and the clock anew, because the tests change all of them.
class TestConsultationForm : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void patientRules_data();
    void patientRules();
    void earlierDependantNotTaken();
    void dependantThroughMemberForm_data();
    void dependantThroughMemberForm();
    void savedRowAndChecks();
    void codeThenStraightToTheClinic_data();
    void codeThenStraightToTheClinic();
    void guideQuestion_data();
    void guideQuestion();
    void guideOfTheNewCode();
    void searches_data();
    void searches();
    void periodAndListCells();
    void fullRegister();
    void deletionAndPrintedList();
};

void TestConsultationForm::initTestCase()
{
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
}

void TestConsultationForm::init()
{
    // Undoes GrantUser(), which leaves user 001 as the current one.
    UseBuiltInUser();
    // Registered again before each test, since dependantThroughMemberForm() puts the real member
    // form under this name.
    RegisterFormClass<MemberPickerStandIn>("TFASS_P");
    // The script is static and outlives a test that fails before using all its answers; leftovers
    // would answer the next test's picker.
    MemberPickerStandIn::Answers.clear();
    MemberPickerStandIn::Seen.clear();
    ConsultationFixture::Load();
    // With the clock at 15 March 2024, 10:00, the default date and time of a new consultation and
    // the default search period are known values.
    Clock::Fix(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
}

// Runs after a failed test as well, so the pinned moment never carries over into whatever runs
// next.
void TestConsultationForm::cleanup()
{
    Clock::Fix(QDateTime());
}

// Each row enters the member either by code or by name and scripts the picker's answers. The last
// column lists the openings expected, as "code|pick": "00010|" is an opening for a known member,
// "|5" one that starts from a typed name with no code yet. An empty list means the picker must not
// open at all.
void TestConsultationForm::patientRules_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("byUser");     // chosen in the list (sets TypeChangeMark)
    QTest::addColumn<QString>("code");    // typed member code, or
    QTest::addColumn<QString>("name");    // a typed member name
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QString>("member");
    QTest::addColumn<QString>("patient");
    QTest::addColumn<QString>("finalKind");
    QTest::addColumn<QStringList>("seen");

    QTest::newRow("T takes the member's name") << "T" << true << "10" << "" << QStringList() << "00010"
                                               << "MARIA SILVA" << "T" << QStringList();
    // The code alone identifies the member, so the picker opens once, only to choose among his
    // dependants.
    QTest::newRow("D chosen: the dependant from the member form")
        << "D" << true << "10" << "" << QStringList{"00010|ANA SILVA - 222"} << "00010" << "ANA SILVA - 222" << "D"
        << QStringList{"00010|"};
    // Without the change handler there is no mark asking for a choice, so the picker stays closed
    // and the patient is the first dependant.
    QTest::newRow("D kept without a choice: the first dependant stays")
        << "D" << false << "10" << "" << QStringList() << "00010" << "PEDRO SILVA" << "D" << QStringList();
    // There is no dependant to choose, so the member himself becomes the patient and the kind goes
    // back to "T" without a message.
    QTest::newRow("D for a member without dependants: his name, back to T")
        << "D" << true << "11" << "" << QStringList() << "00011" << "JOAO SOUZA" << "T" << QStringList();
    // Code 12 is also a JOAO SOUZA. Leaving the name edit searches by that name and finds 00011
    // first, so the typed 00012 is replaced.
    QTest::newRow("same name: the first member of that name")
        << "T" << true << "12" << "" << QStringList() << "00011" << "JOAO SOUZA" << "T" << QStringList();
    QTest::newRow("T picked by name") << "T" << true << "" << "MARIA" << QStringList{"00010|"} << "00010"
                                      << "MARIA SILVA" << "T" << QStringList{"|5"};
    // The dependant handed over in the first opening is not used: that pick only settles the
    // member. A second opening, now with his code, asks for the dependant, and its answer counts.
    QTest::newRow("D picked by name, then the dependant")
        << "D" << true << "" << "MARIA" << QStringList{"00010|PEDRO SILVA - 111", "00010|ANA SILVA - 222"} << "00010"
        << "ANA SILVA - 222" << "D" << QStringList{"|5", "00010|"};
    // Here the first answer carries no dependant, and the kind was not chosen by the user, yet the
    // second opening still follows.
    QTest::newRow("D picked by name, member row: the dependant asked again")
        << "D" << false << "" << "MARIA" << QStringList{"00010|", "00010|PEDRO SILVA - 111"} << "00010"
        << "PEDRO SILVA - 111" << "D" << QStringList{"|5", "00010|"};
    // With no answers queued the picker is rejected; member and patient stay empty and the kind is
    // unchanged.
    QTest::newRow("picker by name closed") << "T" << true << "" << "NINGUEM" << QStringList() << "" << "" << "T"
                                           << QStringList{"|5"};
}

void TestConsultationForm::patientRules()
{
    QFETCH(QString, kind);
    QFETCH(bool, byUser);
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QStringList, answers);
    QFETCH(QString, member);
    QFETCH(QString, patient);
    QFETCH(QString, finalKind);
    QFETCH(QStringList, seen);
    ScriptedMessages msgs;
    // The whole script is queued before the form opens, because the handlers below open the picker
    // and return only when it has answered.
    for (const QString &a : answers)
        MemberPickerStandIn::Answers.enqueue(a);
    auto form = Open<TFCONS_P>();
    form->B_NOVOClick();
    // The kind must be in place before the member is entered, since the exit handlers decide from
    // it who the patient is.
    ChooseKind(form.get(), kind, byUser);
    if (!code.isEmpty()) {
        TypeMember(form.get(), code);
    } else {
        form->EditASS_NOM->setText(name);
        form->EditASS_NOMExit();
    }
    QCOMPARE(form->MemberCode(), member);
    QCOMPARE(Patient(form.get()), patient);
    QCOMPARE(form->Kind(), finalKind);
    QCOMPARE(MemberPickerStandIn::Seen, seen);
    // Both marks belong to a single pick. If one remained, the next member entered would be
    // treated as part of the pick already finished.
    QVERIFY(form->TypeChangeMark.isEmpty());
    QVERIFY(form->ConsultationMemberPick().isEmpty());
    // The member's data come with him.
    if (member == QLatin1String("00010")) {
        // Company, telephones, work card and identity are the member's own, also when the patient
        // is a dependant.
        QCOMPARE(form->EditID_EMP->text(), QStringLiteral("00001"));
        QCOMPARE(form->EditEMP_NOM->text(), QStringLiteral("ACME LTDA"));
        QCOMPARE(form->FieldValue(QStringLiteral("EditTEL")), QStringLiteral("1122223333"));
        QCOMPARE(form->FieldValue(QStringLiteral("EditCEL")), QStringLiteral("11988887777"));
        QCOMPARE(form->FieldValue(QStringLiteral("EditCT")), QStringLiteral("CT-10"));
        QCOMPARE(form->FieldValue(QStringLiteral("EditIE")), QStringLiteral("RG-10"));
    }
    // None of these routes, not even the closed picker or the switch back to "T", may show a
    // message.
    QCOMPARE(msgs.texts(), QStringList());
}

// Two picks in the same record: the first hands over a dependant, the second only the member. The
// second must clear the patient and not keep the earlier name.
void TestConsultationForm::earlierDependantNotTaken()
{
    ScriptedMessages msgs;
    auto form = Open<TFCONS_P>();
    form->B_NOVOClick();
    ChooseKind(form.get(), QStringLiteral("D"), true);
    // A dependant chosen in one pick...
    MemberPickerStandIn::Answers.enqueue(QStringLiteral("00010|PEDRO SILVA - 111"));
    form->SB_ASSClick();
    QCOMPARE(Patient(form.get()), QStringLiteral("PEDRO SILVA - 111"));
    // ...is not the patient of the next pick, closed on the member row.
    MemberPickerStandIn::Answers.enqueue(QStringLiteral("00010|"));
    form->SB_ASSClick();
    QCOMPARE(Patient(form.get()), QString());
    // The member of the second pick was still accepted and his company copied; only the patient is
    // missing.
    QCOMPARE(form->EditID_EMP->text(), QStringLiteral("00001"));
    // The clinic is filled in so that the missing patient is the one reason left for refusing the
    // save.
    form->CLI->CodeEdit->setText(QStringLiteral("1"));
    form->CLI->CodeExit();
    form->B_GRAVARClick();
    QCOMPARE(msgs.lastText(), QStringLiteral("Nenhuma Consulta! Favor verificar."));
    // The four consultations of the fixture are all there is: the refused save added no row.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From CONS")), QStringLiteral("4"));
    QVERIFY(LogRows().isEmpty());
}

// The user's right to alter on the member form decides whether the double click on a dependant
// hands him over.
void TestConsultationForm::dependantThroughMemberForm_data()
{
    QTest::addColumn<QString>("alter");
    QTest::addColumn<QString>("patient");
    QTest::newRow("with ALT on FASS") << "S" << "ANA SILVA - 222";
    QTest::newRow("without ALT on FASS") << "N" << "";
}

// Goes through the real member form. TypeMember() does not return while that form is open modally,
// so a timer operates it from inside the modal event loop and notes what it saw for the checks
// afterwards.
void TestConsultationForm::dependantThroughMemberForm()
{
    QFETCH(QString, alter);
    QFETCH(QString, patient);
    RegisterFormClass<TFASS_P>("TFASS_P");
    GrantUser(QStringLiteral("FCONS"), QStringLiteral("SSSS"));
    // The letters are INS, ALT, EXC and IMP, so only the second varies: "NSNN" or "NNNN".
    GrantUser(QStringLiteral("FASS"), QStringLiteral("N") + alter + QStringLiteral("NN"));
    ScriptedMessages msgs;
    auto form = Open<TFCONS_P>();
    form->B_NOVOClick();
    ChooseKind(form.get(), QStringLiteral("D"), true);
    // Recorded in the timer callback and verified later: a failing QVERIFY returns only from the
    // function it stands in, which there would be the lambda, leaving the member form open.
    bool onDependants = false;
    QString searched;
    // The member form opens modally over this one; act on it once it shows.
    QTimer poll;
    poll.setInterval(20);
    connect(&poll, &QTimer::timeout, this, [&] {
        TFASS_P *members = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *m = qobject_cast<TFASS_P *>(w); m && m->isVisible())
                members = m;
        // The form is not on screen yet; the next tick, 20 ms later, looks again.
        if (!members)
            return;
        // Stopped before acting, so that a later tick cannot operate the form a second time.
        poll.stop();
        onDependants = members->PC_CAD->currentWidget() == members->TS_DEP;
        searched = members->CurrentKey();
        // Dependant 02 is ANA. Choosing her and not the first one shows that the selected row is
        // what gets handed back.
        for (int r = 0; r < members->G_LISTA_DEP->rowCount(); ++r)
            if (members->G_LISTA_DEP->item(r, 0)->text() == QLatin1String("02"))
                members->G_LISTA_DEP->setCurrentCell(r, 0);
        members->G_LISTA_DEPDblClick();
        // The double click may leave the form open. It has to be closed here, otherwise
        // TypeMember() would wait for ever.
        if (members->isVisible())
            members->close();
    });
    // The timer must be running before the member is typed, because the next call blocks until the
    // member form closes.
    poll.start();
    TypeMember(form.get(), QStringLiteral("10"));
    // The member form must open on the page of dependants and already be at the member typed, 10
    // completed to 00010.
    QVERIFY(onDependants);
    QCOMPARE(searched, QStringLiteral("00010"));
    QCOMPARE(Patient(form.get()), patient);
    QCOMPARE(form->MemberCode(), QStringLiteral("00010"));
}

// Follows one form through the refusals, an insertion and an alteration. The refusals come in a
// fixed order, the patient before the clinic.
void TestConsultationForm::savedRowAndChecks()
{
    ScriptedMessages msgs;
    auto form = Open<TFCONS_P>();
    form->B_NOVOClick();
    QCOMPARE(form->Kind(), QStringLiteral("T"));
    // Date and time of a new record come from the pinned clock.
    QCOMPARE(form->FieldValue(QStringLiteral("EditDAT_C")), QStringLiteral("2024-03-15"));
    QCOMPARE(form->EditHOR->time(), QTime(10, 0));
    form->B_GRAVARClick();
    QCOMPARE(msgs.lastText(), QStringLiteral("Nenhuma Consulta! Favor verificar."));
    // The refusal also puts the focus on the field that has to be filled in.
    QCOMPARE(form->focusWidget(), form->Field(QStringLiteral("EditNOM")));
    // Entering the member supplies the patient, so the next save gets past the first check and
    // stops at the clinic.
    TypeMember(form.get(), QStringLiteral("10"));
    form->B_GRAVARClick();
    QCOMPARE(msgs.lastText(), QStringLiteral("Clinica em branco! Favor verificar."));
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From CONS")), QStringLiteral("4"));
    QVERIFY(LogRows().isEmpty());

    msgs.clear();
    FillNew(form.get());
    form->LineField(QStringLiteral("EditESP"))->setText(QStringLiteral("DERMATO"));
    // The line break in the remarks must reach the database unchanged.
    qobject_cast<QPlainTextEdit *>(form->Field(QStringLiteral("EditOBS")))->setPlainText(QStringLiteral("jejum\n12h"));
    form->B_GRAVARClick();
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Imprimir Guia de Consulta?")});
    // The code is the highest one plus one: 000004 gives 000005. Company, telephones, work card
    // and identity were never typed here; they were copied from member 00010 when his code was
    // entered.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select * From CONS Where ID_CONS = '000005'")),
             QStringList{QStringLiteral("000005|00010|00001|00002|T|MARIA SILVA|1122223333|11988887777|DERMATO|"
                                        "18/03/2024|15:45:00|DR D'AVILA|CT-10|RG-10|jejum\n12h")});
    // Only the insertion is logged, so the guide was offered but not printed.
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FCONS|000005|0|FCONS - Incluido Dados")});

    // An alteration keeps the copied work card and writes the new date.
    form->B_CANCELARClick();
    StartEdit(form.get(), QStringLiteral("000001"));
    qobject_cast<QDateEdit *>(form->Field(QStringLiteral("EditDAT_C")))->setDate(QDate(2024, 3, 7));
    form->B_GRAVARClick();
    // The time, patient and work card were not touched and must come back as they were; only the
    // date differs.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Concat(DAT, '|', CTPS, '|', PAC, '|', HOR) From CONS Where "
                                                 "ID_CONS = '000001'")),
             QStringLiteral("2024-03-07|CT-10|MARIA SILVA|09:30:00"));
}

// The expected text lists what the save copies from the member, which must belong to the code
// finally stored and not to the member shown before.
void TestConsultationForm::codeThenStraightToTheClinic_data()
{
    QTest::addColumn<QString>("stored");  // consultation altered; empty for a new one
    QTest::addColumn<QString>("typed");   // member code typed; empty: the edit is only passed through
    QTest::addColumn<QString>("expected"); // ID_ASS|ID_EMP|TEL_1|CTPS|RG|PAC of the saved row
    // The name edit is never entered here, so 00012 stays, unlike in patientRules() where its exit
    // handler swaps it for the first member of that name.
    QTest::newRow("new, member of ACME") << QString() << QStringLiteral("12")
                                         << QStringLiteral("00012|00001||CT-12|RG-12|JOAO SOUZA");
    // Code 99 belongs to no member, so the picker opens and its scripted answer, 00011, supplies
    // the data.
    QTest::newRow("new, member of DELTA with a picked code")
        << QString() << QStringLiteral("99") << QStringLiteral("00011|00002||CT-11|RG-11|JOAO SOUZA");
    // Company, card, identity and patient must all change to the new member's; nothing of MARIA
    // SILVA may remain, her telephone included.
    QTest::newRow("altered to another member") << QStringLiteral("000001") << QStringLiteral("11")
                                               << QStringLiteral("00011|00002||CT-11|RG-11|JOAO SOUZA");
    // Passing through the member's code keeps the copy made when the
    // consultation was booked, company included, though the member moved.
    QTest::newRow("altered, code passed through") << QStringLiteral("000001") << QString()
                                                  << QStringLiteral("00010|00001|1122223333|CT-10|RG-10|MARIA SILVA");
}

// Uses real focus changes and key strokes instead of calling the exit handlers, so it also covers
// which handlers run, and when, as the clerk moves between the edits.
void TestConsultationForm::codeThenStraightToTheClinic()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    ScriptedMessages msgs;
    // Queued for all rows, but consumed only where the typed code makes the picker open.
    MemberPickerStandIn::Answers << QStringLiteral("00011");
    // Member 00010 now differs from the copy in consultation 000001, so a copy taken anew on
    // passing through would show up as 00002 and CT-NOVA.
    TestDatabase::Exec(QStringLiteral("Update ASS Set ID_EMP = '00002', CT = 'CT-NOVA' Where ID_ASS = '00010'"));
    auto form = Open<TFCONS_P>();
    QApplication::setActiveWindow(form.get());
    // Qt delivers focus events only in an active window; without the wait the focus changes below
    // might have no effect.
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    StartEdit(form.get(), stored);
    // The clerk types the member's code and goes straight to the clinic,
    // never entering the member's name.
    form->EditID_ASS->setFocus(Qt::TabFocusReason);
    if (!typed.isEmpty()) {
        // Selecting the old text first makes the typed code replace it.
        form->EditID_ASS->selectAll();
        QTest::keyClicks(form->EditID_ASS, typed);
    }
    // This focus change makes the form leave the member's code, and that is when the member is
    // looked up.
    form->CLI->CodeEdit->setFocus(Qt::TabFocusReason);
    form->CLI->CodeEdit->selectAll();
    QTest::keyClicks(form->CLI->CodeEdit, QStringLiteral("1"));
    // Back from the member picker, when one opened.
    QApplication::setActiveWindow(form.get());
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    // Leaving the clinic's code completes "1" to 00001, which is checked before the save.
    form->LineField(QStringLiteral("EditESP"))->setFocus(Qt::TabFocusReason);
    QCOMPARE(form->CLI->Code(), QStringLiteral("00001"));
    form->B_GRAVARClick();
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Imprimir Guia de Consulta?")});
    const QString key = stored.isEmpty() ? QStringLiteral("000005") : stored;
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Concat_WS('|', ID_ASS, ID_EMP, TEL_1, CTPS, RG, PAC) From CONS "
                                                 "Where ID_CONS = ")
                                  + SqlQuote(key)),
             expected);
}

// The log tells the cases apart. After an insertion the guide is logged with its key, 000005;
// after an alteration the key is empty. A refused right logs the denied access in place of the
// print, while the save itself stands.
void TestConsultationForm::guideQuestion_data()
{
    QTest::addColumn<bool>("alteration");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<bool>("printRight");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<bool>("printed");
    QTest::newRow("insert, No") << false << false << true
                                << QStringList{"FCONS|000005|0|FCONS - Incluido Dados"} << false;
    QTest::newRow("insert, Yes") << false << true << true
                                 << QStringList{"FCONS|000005|0|FCONS - Incluido Dados",
                                                "FCONS|000005|4|FCONS - Imprimido Dados"}
                                 << true;
    QTest::newRow("insert, Yes, right refused")
        << false << true << false
        << QStringList{"FCONS|000005|0|FCONS - Incluido Dados", "FCONS||4|Acesso negado FCONS - Imprimir Dados"}
        << false;
    QTest::newRow("alteration, Yes") << true << true << true
                                     << QStringList{"FCONS|000001|1|FCONS - Alterado Dados",
                                                    "FCONS||4|FCONS - Imprimir Dados"}
                                     << true;
    QTest::newRow("alteration, Yes, right refused")
        << true << true << false
        << QStringList{"FCONS|000001|1|FCONS - Alterado Dados", "FCONS||4|Acesso negado FCONS - Imprimir Dados"}
        << false;
}

// Saves once, answers the guide question as scripted, and checks what was printed, what was logged
// and which state the form is left in.
void TestConsultationForm::guideQuestion()
{
    QFETCH(bool, alteration);
    QFETCH(bool, yes);
    QFETCH(bool, printRight);
    QFETCH(QStringList, log);
    QFETCH(bool, printed);
    // Only the fourth letter, IMP, varies; saving is permitted in all cases.
    GrantUser(QStringLiteral("FCONS"), printRight ? QStringLiteral("SSSS") : QStringLiteral("SSSN"));
    ScriptedMessages msgs;
    msgs.answer(yes);
    auto form = Open<TFCONS_P>();
    if (alteration) {
        StartEdit(form.get(), QStringLiteral("000001"));
        form->LineField(QStringLiteral("EditMED"))->setText(QStringLiteral("DR NOVO"));
    } else {
        FillNew(form.get());
    }
    ReportDocument guide;
    bool shown = false;
    // The lambda refers to local variables, so the previous interceptor must be put back before
    // they go out of scope.
    const ReportPreview::Interceptor previous = ReportPreview::SetInterceptor([&](const ReportDocument &doc) {
        guide = doc;
        shown = true;
    });
    form->B_GRAVARClick();
    ReportPreview::SetInterceptor(previous);
    QCOMPARE(msgs.shown().first().text, QStringLiteral("Imprimir Guia de Consulta?"));
    QCOMPARE(msgs.shown().first().icon, MessageIcon::Information);
    QVERIFY(msgs.shown().first().question);
    QCOMPARE(LogRows(), log);
    // A flag is kept besides the document, because an empty document alone would not tell a print
    // with no pages from no print at all.
    QCOMPARE(shown, printed);
    if (!printRight)
        QCOMPARE(msgs.lastText(), QStringLiteral("Usuário não autorizado!"));
    if (printed) {
        QCOMPARE(guide.title(), QStringLiteral("Relatório de Consultas"));
        // The speciality identifies the consultation printed: DERMATO was entered by FillNew(),
        // CARDIOLOGIA is already stored in 000001.
        QVERIFY(!guide.find(alteration ? QStringLiteral("CARDIOLOGIA") : QStringLiteral("DERMATO")).isEmpty());
        QVERIFY(!guide.find(QStringLiteral("MARIA SILVA")).isEmpty());
    }
    // Whatever the answer: a new empty record after an insertion, browse
    // state after an alteration, never the row just written left in edit state.
    if (alteration) {
        QVERIFY(!form->InEditMode());
        QCOMPARE(GridRows(form.get()).first().section(QLatin1Char('|'), 0, 2), QStringLiteral("000001|T|MARIA SILVA"));
    } else {
        QVERIFY(form->InEditMode());
        QCOMPARE(form->EditKind(), 0);
        QVERIFY(form->EditCOD->text().isEmpty());
        QVERIFY(Patient(form.get()).isEmpty());
        // Saving again at once must not store the consultation twice. The record is empty, so the
        // save is refused and the count stays at 5, the four of the fixture plus one.
        form->B_GRAVARClick();
        QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From CONS")), QStringLiteral("5"));
    }
}

// The guide must be found by the code just saved. Taking the highest code in the table instead
// would print the other station's 000900.
void TestConsultationForm::guideOfTheNewCode()
{
    StationBetween msgs;
    msgs.answer(true);
    auto form = Open<TFCONS_P>();
    FillNew(form.get());
    ReportDocument guide;
    const ReportPreview::Interceptor previous =
        ReportPreview::SetInterceptor([&](const ReportDocument &doc) { guide = doc; });
    form->B_GRAVARClick();
    ReportPreview::SetInterceptor(previous);
    // Confirms that the other station's row was really there with the higher code; otherwise the
    // checks below would prove nothing.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Max(ID_CONS) From CONS")), QStringLiteral("000900"));
    QVERIFY(!guide.find(QStringLiteral("DERMATO")).isEmpty());
    QVERIFY(guide.find(QStringLiteral("OUTRA ESTACAO")).isEmpty());
    QCOMPARE(guide.pageCount(), 1);
}

// The period is on by default and covers March, so each search is also limited by it. With
// anywhere set the text may stand inside the value; otherwise the value has to begin with it.
void TestConsultationForm::searches_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("anywhere");
    QTest::addColumn<QStringList>("keys");
    // 000003's company has no row; 000004 is in April.
    QTest::newRow("Associado, by name") << 3 << "MARIA" << false << QStringList{"000001", "000002"};
    QTest::newRow("Empresa, by name") << 4 << "ACME" << false << QStringList{"000001", "000002"};
    // SAUDE is found only because the search looks anywhere in the clinic's name.
    QTest::newRow("Clinica, by name, ordered by it") << 5 << "SAUDE" << true << QStringList{"000002"};
    QTest::newRow("Clinica, all, ordered by name") << 5 << "CLINICA" << false << QStringList{"000001", "000002"};
    QTest::newRow("Paciente") << 2 << "PEDRO" << false << QStringList{"000002"};
    // Companies and clinics have a TIP column of their own.
    QTest::newRow("Tipo") << 1 << "d" << false << QStringList{"000002"};
    // No doctor matches, so the list is empty; what counts is that the apostrophe does not end the
    // quoted text and make the statement fail.
    QTest::newRow("Especialista, quote") << 7 << "DR D'" << false << QStringList();
}

void TestConsultationForm::searches()
{
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(bool, anywhere);
    QFETCH(QStringList, keys);
    ScriptedMessages msgs;
    auto form = Open<TFCONS_P>();
    // Nothing is listed before the first search.
    QVERIFY(Keys(form.get()).isEmpty());
    // Checked here because the expected keys depend on it: without the period 000004 would be
    // listed too.
    QVERIFY(form->CB_PER->isChecked());
    Search(form.get(), column, text, anywhere);
    // Rows with the same ordering value (one member's two consultations)
    // come in the server's order; the statement's order is checked below.
    QStringList listed = Keys(form.get());
    listed.sort();
    keys.sort();
    QCOMPARE(listed, keys);
    QCOMPARE(msgs.texts(), QStringList());
}

// Compares the whole statement, then narrows, inverts and switches off the period to see its
// effect on the rows.
void TestConsultationForm::periodAndListCells()
{
    auto form = Open<TFCONS_P>();
    // The period starts out as the whole month of the pinned date: 15 March gives 1 to 31 March.
    QCOMPARE(form->EditDAT_I->date(), QDate(2024, 3, 1));
    QCOMPARE(form->EditDAT_F->date(), QDate(2024, 3, 31));
    Search(form.get(), 3, QStringLiteral("SILVA"), true);
    const QString select = QStringLiteral(
        "SELECT CONS.ID_CONS, CONS.TIP, CONS.TEL_1, CONS.TEL_2, ASS.NOM as ASSNOM, CONS.PAC as PAC, EMP.NOM as EMPNOM, "
        "CLI.NOM as CLINOM, CONS.MED, CONS.ESP, CONS.DAT, CONS.HOR \n"
        "FROM CONS INNER JOIN ASS ON CONS.ID_ASS = ASS.ID_ASS INNER JOIN EMP ON CONS.ID_EMP = EMP.ID_EMP INNER JOIN "
        "CLI ON CONS.ID_CLI = CLI.ID_CLI \n");
    QCOMPARE(form->SearchStatement(),
             select + QStringLiteral("WHERE 1=1 and (ASS.NOM LIKE '%SILVA%')  and (DAT >= '2024-03-01') and (DAT <= "
                                     "'2024-03-31')\nOrder By ASSNOM"));
    // Both consultations are of one member: the statement leaves their order to the server.
    QStringList rows = GridRows(form.get());
    rows.sort();
    // Dates and telephones are formatted for the grid. An empty telephone shows what is left of
    // its mask, "()-".
    QCOMPARE(rows,
             (QStringList{QStringLiteral("000001|T|MARIA SILVA|05/03/2024|09:30:00|(11)2222-3333|(11)98888-7777"),
                          QStringLiteral("000002|D|PEDRO SILVA - 111|20/03/2024|14:00:00|(11)2222-3333|()-")}));

    form->EditDAT_I->setDate(QDate(2024, 3, 10));
    Search(form.get(), 0, QString());
    // An empty search text adds no LIKE condition, so only the period remains. The start of 10
    // March leaves out 000001, dated 5 March.
    QCOMPARE(form->SearchStatement(), select + QStringLiteral("WHERE 1=1 and (DAT >= '2024-03-10') and (DAT <= "
                                                              "'2024-03-31')\nOrder By ID_CONS"));
    QCOMPARE(Keys(form.get()), QStringList{"000002"});
    // An end before the start is not refused and finds nothing.
    form->EditDAT_F->setDate(QDate(2024, 3, 9));
    Search(form.get(), 0, QString());
    QVERIFY(Keys(form.get()).isEmpty());
    form->CB_PER->setChecked(false);
    Search(form.get(), 0, QString());
    // Without the period the April consultation 000004 appears. 000003 is still missing, because
    // the inner join drops a consultation whose company has no row.
    QCOMPARE(Keys(form.get()), (QStringList{"000001", "000002", "000004"}));
}

// Once the highest code is in use, the form refuses every save, alterations included, although an
// alteration needs no new code.
void TestConsultationForm::fullRegister()
{
    ScriptedMessages msgs;
    // 999999 is the largest code of six digits, so highest plus one no longer fits.
    TestDatabase::Exec(QStringLiteral("Update CONS Set ID_CONS = '999999' Where ID_CONS = '000002'"));
    auto form = Open<TFCONS_P>();
    FillNew(form.get());
    form->B_GRAVARClick();
    const QString full =
        QStringLiteral("Não é possivel cadastrar mais Consultas.Favor entrar em contato com o suporte do software!");
    QCOMPARE(msgs.lastText(), full);
    form->B_CANCELARClick();
    StartEdit(form.get(), QStringLiteral("000001"));
    form->LineField(QStringLiteral("EditMED"))->setText(QStringLiteral("DR NOVO"));
    form->B_GRAVARClick();
    QCOMPARE(msgs.lastText(), full);
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From CONS")), QStringLiteral("4"));
    // The stored doctor is unchanged, which shows the refusal comes before the update and not
    // after it.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select MED From CONS Where ID_CONS = '000001'")),
             QStringLiteral("DR HOUSE"));
    QVERIFY(LogRows().isEmpty());
}

void TestConsultationForm::deletionAndPrintedList()
{
    ScriptedMessages msgs;
    // Answers are used in order: the first deletion is declined, the second confirmed.
    msgs.answers({false, true});
    auto form = Open<TFCONS_P>(2);
    DeleteRow(form.get(), QStringLiteral("000002"));
    QCOMPARE(msgs.lastText(), QStringLiteral("Deseja realmente excluir a Consulta \"[ 000002 ]\"?"));
    // After the declined question nothing is logged; the same row can then be deleted in a second
    // attempt.
    QVERIFY(LogRows().isEmpty());
    DeleteRow(form.get(), QStringLiteral("000002"));
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FCONS|000002|2|FCONS - Excluindo Dados")});
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From CONS")), QStringLiteral("3"));

    // Removes the deletion's log row, so the check after printing sees the print alone.
    TestDatabase::Exec(QStringLiteral("Delete From SEG_HIS"));
    // The list stays empty until a search is made, and the printed list needs rows to show.
    Search(form.get(), 0, QString());
    const ReportDocument doc = Print(form.get());
    QCOMPARE(doc.title(), QStringLiteral("Relatório de Consulta"));
    QVERIFY(!doc.find(QStringLiteral("Listagem de Consulta")).isEmpty());
    QVERIFY(!doc.find(QStringLiteral("CLINICA BOA")).isEmpty());
    QVERIFY(!doc.find(QStringLiteral("Quantidade de Registros Listados:")).isEmpty());
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FCONS||3|FCONS - Imprimido Dados")});

    // In picker mode a double click hands back the code.
    QVERIFY(SelectKey(form.get(), QStringLiteral("000001")));
    // Acts on the row selected just before, so that selection has to succeed first.
    form->G_LISTADblClick();
    QCOMPARE(AppState().PickerResult, QStringLiteral("000001"));
}

QTEST_MAIN(TestConsultationForm)
#include "tst_consultation_form.moc"
