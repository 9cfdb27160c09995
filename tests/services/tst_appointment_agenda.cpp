// The appointment agenda's windows: the edit dialog's opening, saves and
// look-ups, the browser's fillers, rights, permission rule, deletion (an
// appointment another station deleted, or replaced under its number,
// included), print, slots and summary.
#include "app/form_registry.h"
#include "common/clock.h"
#include "common/output_folder.h"
#include "common/report/report_preview.h"
#include "common/report/spreadsheet_export.h"
#include "common/widgets/float_edit.h"
#include "common/widgets/lookup_pair.h"
#include "common/widgets/ticked_date_time_edit.h"
#include "registers/register_fixture.h"
#include "services/appointment_browser.h"
#include "services/appointment_dialog.h"
#include "support/other_station.h"
#include "support/scripted_messages.h"
#include "support/xlsx_reader.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QtTest>

using namespace RegisterFixture;

namespace {

// The fixed present. Its 47 seconds tell DH, which keeps them, from the hour box, which must not.
// The day is the one Stored writes, so rows stored without a date of their own lie on today.
const QDateTime kNow(QDate(2026, 3, 10), QTime(14, 23, 47));

// A picker that hands back `Choice` at once and remembers what it was opened with.
struct StandInPicker : QDialog {
    // Static because the form registry makes the picker itself and a test does not hold the
    // instance. A test sets it before the look-up runs; init clears it.
    static inline QString Choice;
    static inline int Opened = 0;
    using QDialog::QDialog;
    // Runs no event loop, so the look-up goes on at once. The code travels through AppState, which
    // must be set before returning; an empty Choice stands for a clerk who closed the picker.
    int exec() override
    {
        ++Opened;
        AppState().PickerResult = Choice;
        return Choice.isEmpty() ? Rejected : Accepted;
    }
};

void UseUser(const QString &id, const QString &nick = {})
{
    AppState().CurrentUserId = id;
    AppState().CurrentUserIdCopy = id;
    AppState().CurrentUserNick = nick;
}

// An appointment row; `extra` sets columns after the insert ("PER = '1'").
void Stored(const QString &key, const QString &user, const QString &time, const QString &tip,
            const QString &extra = {}, const QString &company = QStringLiteral("00000"),
            const QString &member = QStringLiteral("00000"))
{
    // Writes the row directly, past the agenda's clash check and day lock. The values follow the
    // table's column order, and the placeholders are not in the parameters' order: %3 takes tip
    // and %4 the time.
    TestDatabase::Exec(QStringLiteral("Insert Into AGD Values ('%1', '%2', '2026-03-01 08:00:00', '%3', '0', "
                                      "'2026-03-10', '%4', '%5', '', '', '', '', Null, '%6', '0', '', 0, '', '0', '0', "
                                      "'', '')")
                           .arg(key, user, tip, time, company, member));
    // `extra` goes into the statement as it stands, so its texts need their own quotes.
    if (!extra.isEmpty())
        TestDatabase::Exec(QStringLiteral("Update AGD Set ") + extra + QStringLiteral(" Where ID_AGD = '") + key
                           + QStringLiteral("'"));
}

// Codes in the order listed. Row 0 is the heading and an empty list still holds one blank row, so
// blank codes are left out.
QStringList Codes(const TFAGD_P *form)
{
    QStringList codes;
    for (int r = 1; r < form->RowCount(); ++r)
        if (!form->Cell(0, r).isEmpty())
            codes << form->Cell(0, r);
    return codes;
}

// The first eight columns as shown, one text per row with bars between. Unlike Codes it keeps
// blank rows.
QStringList Rows(const TFAGD_P *form)
{
    QStringList rows;
    for (int r = 1; r < form->RowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < 8; ++c)
            cells << form->Cell(c, r);
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// False means the code is not listed and the current row is unchanged; callers wrap it in QVERIFY
// so a command does not run on the wrong row.
bool Select(TFAGD_P *form, const QString &code)
{
    for (int r = 1; r < form->RowCount(); ++r)
        if (form->Cell(0, r) == code) {
            form->SetRow(r);
            return true;
        }
    return false;
}

// Set the user and the stored search settings first: the browser takes both up as it opens.
std::unique_ptr<TFAGD_P> OpenBrowser()
{
    auto form = std::make_unique<TFAGD_P>();
    form->show();
    return form;
}

// Uses a connection of its own, as another workstation would, so the open window gets no sign that
// its row has gone.
void DeleteElsewhere(const QString &code)
{
    OtherStation other;
    RunSql(QStringLiteral("Delete From AGD Where ID_AGD = ") + SqlQuote(code), other.db());
}

// Tag 0 opens for a new appointment and 1 for altering `code`. Both are set before show(), since
// the dialog loads its row while opening.
std::unique_ptr<TFAGD> OpenDialog(int tag, const QString &code = {})
{
    auto dialog = std::make_unique<TFAGD>();
    dialog->Tag = tag;
    dialog->AppointmentCode = code;
    dialog->show();
    return dialog;
}

} // namespace

// Drives the real windows against a test database under a fixed clock. Users, companies, members
// and rights are stored once; init empties appointments, log and search settings and returns to
// user 001 before each test. Buttons are mostly pressed by calling their handlers, and modal
// dialogs are handled by a callback armed beforehand.
class TestAppointmentAgendaForms : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void newAppointmentOpensAndStaysForTheNext();
    void savedValuesAsTyped();
    void doubleBookingKeepsTheDialog();
    void companyCodePaddedWithItsContact();
    void unknownCompanyOpensThePicker();
    void memberAnswer_data();
    void memberAnswer();
    void alterationKeepsStoredContactAndTakesOwnership();
    void consultaOfAnotherUserIsRefused_data();
    void consultaOfAnotherUserIsRefused();
    void openingAndFillers();
    void calendarDayAndUserWithoutGroup();
    void groupBoxOfADatabaseWithoutGroups();
    void refusedRights_data();
    void refusedRights();
    void deletion();
    void deletedByAnotherStation_data();
    void deletedByAnotherStation();
    void replacedByAnotherStation_data();
    void replacedByAnotherStation();
    void dialogOnADeletedAppointmentCloses();
    void printedList();
    void slotsFromTheBrowser_data();
    void slotsFromTheBrowser();
    void summarySheet();
    void dialogKeys();
    void browserKeys();
    void heldDayKeepsTheDialog();
    void typedAtAGeneratedSlotIsRefused();

private:
    QTemporaryDir m_sheets;
    QStringList m_opened;
};

void TestAppointmentAgendaForms::initTestCase()
{
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    // Must come before a window opens, as dialogs and browser take today's date from the clock.
    Clock::Fix(kNow);
    SetOutputFolder(m_sheets.path());
    // Takes the place of the program that would open a sheet: it notes the path and reports
    // success.
    SetFileOpener([this](const QString &path) {
        m_opened << path;
        return true;
    });
    // From here on the company look-up gets StandInPicker under the name TFEMP_P.
    RegisterFormClass<StandInPicker>("TFEMP_P");
    TestDatabase::Exec(QStringLiteral("Insert Into USR_GRU (ID_USR_GRU, DES) Values ('01', 'ATENDIMENTO'), "
                                      "('02', 'JURIDICO')"));
    TestDatabase::Exec(QStringLiteral("Insert Into USR (ID_USR, NOM, APE, ID_USR_GRU) Values "
                                      "('001', 'ANA', 'ANA', '01'), ('002', 'BIA', 'BIA', '01'), "
                                      "('003', 'CAIO', 'CAIO', '02'), ('004', 'DUDA', 'DUDA', '')"));
    TestDatabase::Exec(QStringLiteral(
        "INSERT INTO EMP (ID_EMP, TIP, NOM, FAN, DAT_C, ESTAB, STATUS, USR, CON, TEL, CEL, E_MAIL) VALUES "
        "('00001', 'Jurídica', 'ACME LTDA', 'ACME', CURRENT_DATE, 'Único', 'Ativo', '', 'JOAO', '1132345678', "
        "'1198765432', 'rh@acme.br')"));
    // The contact column of 00011 reads "Sim": it must not answer "Associado".
    TestDatabase::Exec(QStringLiteral(
        "INSERT INTO ASS (ID_ASS, MAT, NOM, DAT_C, DAT_F, ID_EMP, ASS_SIN, ASS_CLU, ASS_AUT, ASS_APO, STRETCH, SEX, "
        "ID_CADGER, CON) VALUES "
        "('00010', '00010', 'MARIA SILVA', CURRENT_DATE, CURRENT_DATE, '00001', 'Sim', 'Não', 'Não', 'Não', 'Sim', "
        "'Feminino', '000000', ''), "
        "('00011', '00011', 'PEDRO SOUZA', CURRENT_DATE, CURRENT_DATE, '00001', 'Não', 'Não', 'Não', 'Não', 'Sim', "
        "'Masculino', '000000', 'Sim')"));
    // 003 has no row here, which refusedRights builds on.
    TestDatabase::Exec(QStringLiteral("Insert Into SEG_USR (ID_USR, ID_SEG_FRM, INS, ALT, EXC, IMP, CON) Values "
                                      "('001', 'FAGD', 'S', 'S', 'S', 'S', 'S'), ('002', 'FAGD', 'S', 'S', 'S', 'S', 'S'), "
                                      "('004', 'FAGD', 'S', 'S', 'S', 'S', 'S')"));
}

void TestAppointmentAgendaForms::cleanupTestCase()
{
    // Hands the clock an empty moment so that kNow does not outlive this suite.
    Clock::Fix({});
}

void TestAppointmentAgendaForms::init()
{
    // Log and search settings go too: tests compare LogRows with a full list, and a PESQ row left
    // by a closed browser would change how the next one opens.
    for (const QString &t : {QStringLiteral("AGD"), QStringLiteral("SEG_HIS"), QStringLiteral("PESQ")})
        TestDatabase::Exec(QStringLiteral("Delete From ") + t);
    StandInPicker::Choice.clear();
    StandInPicker::Opened = 0;
    m_opened.clear();
    // The usual user: group 01 with all rights on FAGD. Tests that need another call UseUser
    // before opening a window.
    UseUser(QStringLiteral("001"), QStringLiteral("ANA"));
}

void TestAppointmentAgendaForms::newAppointmentOpensAndStaysForTheNext()
{
    ScriptedMessages msgs;
    auto d = OpenDialog(0);
    QCOMPARE(d->EditTIP->currentText(), QStringLiteral("Grupo"));
    QCOMPARE(d->EditPER->currentText(), QStringLiteral("Total"));
    QCOMPARE(d->EditASS->currentText(), QStringLiteral("Sim"));
    QCOMPARE(d->EditDEM->currentText(), QStringLiteral("Demitido"));
    QCOMPARE(d->EditSTATUS->currentText(), QStringLiteral("Aberto"));
    QCOMPARE(d->EditDAT->date(), kNow.date());
    // The minute of the moment, as the box shows it: no hidden seconds.
    QCOMPARE(d->EditHOR->time(), QTime(14, 23));
    QVERIFY(!d->EditDAT_A->Checked());
    // Moving the day off today shows later that the dialog keeps the day chosen rather than going
    // back to the clock's.
    d->EditDAT->setDate(QDate(2026, 3, 12));
    d->EditFUNCAO->setText(QStringLiteral("AUXILIAR"));
    d->B_SALVARClick();
    QVERIFY2(msgs.shown().isEmpty(), qPrintable(msgs.lastText()));
    // Ready for the next one: "Pessoal", the day and time kept, the rest emptied.
    QCOMPARE(d->EditTIP->currentText(), QStringLiteral("Pessoal"));
    QCOMPARE(d->EditDAT->date(), QDate(2026, 3, 12));
    QCOMPARE(d->EditHOR->time(), QTime(14, 23));
    QCOMPARE(d->EditFUNCAO->text(), QString());
    QCOMPARE(d->EditCOD->text(), QString());
    QVERIFY(d->isVisible());
    // The second one at the same moment, "Pessoal", is the user's own clash.
    d->B_SALVARClick();
    // The first was stored as Grupo, yet it stops this Pessoal one, for a user's own rows count
    // whatever their kind.
    QCOMPARE(msgs.texts(),
             QStringList{QStringLiteral("Agenda já possui compromisso nesta Data e Hora com o Código [ '000001' ]! "
                                        "Favor verificar.")});
    // One row, so the refused save left nothing. DH has the full 14:23:47 while HOR stops at
    // 14:23:00.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_AGD, ID_USR, DH, TIP, DAT, HOR, FUNCAO From AGD")),
             QStringList{QStringLiteral("000001|001|10/03/2026 14:23:47|1|12/03/2026|14:23:00|AUXILIAR")});
    // The dialog writes no access-log row.
    QVERIFY(LogRows().isEmpty());
}

void TestAppointmentAgendaForms::savedValuesAsTyped()
{
    ScriptedMessages msgs;
    auto d = OpenDialog(0);
    d->EditCON->setText(QStringLiteral("D'ÁVILA"));
    d->EditOBS->setPlainText(QStringLiteral("traz a carteira d'ele\nsegunda linha"));
    // Typed with one decimal and stored with two: 12,5 is read back as 12,50.
    d->EditSALARIO->setText(QStringLiteral("12,5"));
    d->EditDAT_A->SetChecked(false);
    // The box's index is the stored code: 3 for the status here and 2 for EditDEM below.
    d->EditSTATUS->setCurrentIndex(3);
    d->EditDEM->setCurrentIndex(2);
    d->B_SALVARClick();
    QVERIFY2(msgs.shown().isEmpty(), qPrintable(msgs.lastText()));
    d->EditDAT_A->SetChecked(true);
    d->EditDAT_A->SetDate(QDate(2026, 2, 27));
    // Without another hour this save would meet the first one, by the same user at 14:23, and be
    // refused.
    d->EditHOR->setTime(QTime(9, 0));
    d->B_SALVARClick();
    // The second row's blanks and zeros show that the first save emptied the fields. IFNULL turns
    // the date into text, hence 2026-02-27 and not 27/02/2026 as Rows shows a plain date.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_AGD, CON, OBS, SALARIO, IFNULL(DAT_A, 'Null'), STATUS, DEM, "
                                               "EMPRESA, ASSOCIADO From AGD Order By ID_AGD")),
             (QStringList{QStringLiteral("000001|D'ÁVILA|traz a carteira d'ele\nsegunda linha|12,50|Null|3|2||"),
                          QStringLiteral("000002|||0,00|2026-02-27|0|0||")}));
}

void TestAppointmentAgendaForms::doubleBookingKeepsTheDialog()
{
    Stored(QStringLiteral("000007"), QStringLiteral("003"), QStringLiteral("14:23:00"), QStringLiteral("0"));
    ScriptedMessages msgs;
    auto d = OpenDialog(0);
    d->EditTIP->setCurrentIndex(2);
    d->EditFUNCAO->setText(QStringLiteral("MOTORISTA"));
    d->B_SALVARClick();
    QCOMPARE(msgs.shown().size(), 1);
    QCOMPARE(msgs.shown().first().caption, QStringLiteral("ATENÇÃO"));
    QCOMPARE(msgs.lastText(), QStringLiteral("Agenda já possui compromisso nesta Data e Hora com o Código [ '000007' ]! "
                                             "Favor verificar."));
    QCOMPARE(d->EditFUNCAO->text(), QStringLiteral("MOTORISTA"));
    QCOMPARE(d->EditTIP->currentText(), QStringLiteral("Todos"));
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From AGD")), QStringLiteral("1"));
}

void TestAppointmentAgendaForms::companyCodePaddedWithItsContact()
{
    auto d = OpenDialog(0);
    d->EMP->CodeEdit->setText(QStringLiteral("1"));
    // Called directly in place of moving the focus; it pads the code, finds the company and fills
    // name and contact.
    d->EMP->CodeExit();
    QCOMPARE(d->EMP->CodeEdit->text(), QStringLiteral("00001"));
    QCOMPARE(d->EMP->NameEdit->text(), QStringLiteral("ACME LTDA"));
    QCOMPARE(d->EditCON->text(), QStringLiteral("JOAO"));
    QCOMPARE(MaskedText(d->EditTEL), QStringLiteral("1132345678"));
    QCOMPARE(MaskedText(d->EditCEL), QStringLiteral("1198765432"));
    QCOMPARE(d->EditMAIL->text(), QStringLiteral("rh@acme.br"));
    QCOMPARE(StandInPicker::Opened, 0);
    ScriptedMessages msgs;
    d->B_SALVARClick();
    // The fields show phones with a mask, but the columns must get the digits alone.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_EMP, CON, TEL, CEL, MAIL From AGD")),
             QStringList{QStringLiteral("00001|JOAO|1132345678|1198765432|rh@acme.br")});
}

void TestAppointmentAgendaForms::unknownCompanyOpensThePicker()
{
    auto d = OpenDialog(0);
    // Set first, because CodeExit runs the picker to its end before it returns.
    StandInPicker::Choice = QStringLiteral("00001");
    // 77 becomes a code no company has, so the look-up falls back on the picker.
    d->EMP->CodeEdit->setText(QStringLiteral("77"));
    d->EMP->CodeExit();
    QCOMPARE(StandInPicker::Opened, 1);
    QCOMPARE(d->EMP->CodeEdit->text(), QStringLiteral("00001"));
    QCOMPARE(d->EMP->NameEdit->text(), QStringLiteral("ACME LTDA"));
    QCOMPARE(d->EditCON->text(), QStringLiteral("JOAO"));
    QCOMPARE(AppState().Tela, QStringLiteral("FAGD"));
}

void TestAppointmentAgendaForms::memberAnswer_data()
{
    QTest::addColumn<QString>("member");
    QTest::addColumn<QString>("answer");
    QTest::newRow("union member") << "00010" << "Sim";
    QTest::newRow("contact reads Sim, not a union member") << "00011" << "Não";
    QTest::newRow("no such member") << "00099" << "Não";
}

void TestAppointmentAgendaForms::memberAnswer()
{
    QFETCH(QString, member);
    QFETCH(QString, answer);
    auto d = OpenDialog(0);
    // Index 0 is Sim and 1 is Não, so the box starts on the opposite answer and must change for
    // the check to pass.
    d->EditASS->setCurrentIndex(member == QLatin1String("00010") ? 1 : 0);
    // Setting the text is enough: the answer follows the code without CodeExit.
    d->ASS->CodeEdit->setText(member);
    QCOMPARE(d->EditASS->currentText(), answer);
    // The answer on the list at the save is the one stored.
    d->EditASS->setCurrentIndex(answer == QLatin1String("Sim") ? 1 : 0);
    ScriptedMessages msgs;
    d->B_SALVARClick();
    // For 00010 the box worked out Sim and was then set to Não, so 1 is stored: the save takes the
    // clerk's choice, not the member's row.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select ASS From AGD")), answer == QLatin1String("Sim") ? "1" : "0");
}

void TestAppointmentAgendaForms::alterationKeepsStoredContactAndTakesOwnership()
{
    // The row's contact and answer differ from what the look-ups would fill in: company 00001
    // gives JOAO, and member 00010 gives Sim while ASS = '1' means Não. Opening the row must not
    // replace them.
    Stored(QStringLiteral("000003"), QStringLiteral("002"), QStringLiteral("10:00:00"), QStringLiteral("1"),
           QStringLiteral("CON = 'MARIA', TEL = '1130001111', ASS = '1', SALARIO = 1500.25"), QStringLiteral("00001"),
           QStringLiteral("00010"));
    // Another appointment at 11:00: an alteration to that moment is not checked.
    Stored(QStringLiteral("000004"), QStringLiteral("001"), QStringLiteral("11:00:00"), QStringLiteral("2"));
    ScriptedMessages msgs;
    auto form = OpenBrowser();
    form->MC_DATClick();
    QCOMPARE(Codes(form.get()), (QStringList{"000003", "000004"}));
    QVERIFY(Select(form.get(), QStringLiteral("000003")));
    QStringList seen;
    bool browserShown = true;
    // Armed before the command, since B_ALTERARClick does not return until the dialog closes. The
    // checks on `seen` wait until then as well: a failed QCOMPARE in the callback would merely
    // leave the callback.
    WhenModalShown([&](QWidget *modal) {
        auto *d = qobject_cast<TFAGD *>(modal);
        QVERIFY(d);
        // The browser hides itself while the dialog is open and comes back afterwards.
        browserShown = form->isVisible();
        seen << QString::number(d->Tag) << d->EditCOD->text() << d->EMP->NameEdit->text() << d->EditCON->text()
             << MaskedText(d->EditTEL) << d->ASS->NameEdit->text() << d->EditASS->currentText()
             << d->EditSALARIO->text() << d->EditHOR->time().toString();
        d->EditHOR->setTime(QTime(11, 0));
        d->B_SALVARClick();
    });
    form->B_ALTERARClick();
    QVERIFY(!browserShown);
    QVERIFY(form->isVisible());
    QCOMPARE(seen, (QStringList{"1", "000003", "ACME LTDA", "MARIA", "1130001111", "MARIA SILVA", "Não", "1500,25",
                                "10:00:00"}));
    QVERIFY2(msgs.shown().isEmpty(), qPrintable(msgs.lastText()));
    // The owner goes from 002 to 001, who saved it, and DH moves to now, while CON and ASS stay as
    // stored.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_USR, DH, HOR, CON, ASS, SALARIO From AGD Where ID_AGD = '000003'")),
             QStringList{QStringLiteral("001|10/03/2026 14:23:47|11:00:00|MARIA|1|1500,25")});
    QVERIFY(LogRows().isEmpty());
    // Showing again: period today, search box empty, the rows kept.
    QCOMPARE(form->EditDAT_I->date(), kNow.date());
    QCOMPARE(form->EditPESQ->text(), QString());
    QCOMPARE(Codes(form.get()), (QStringList{"000003", "000004"}));
}

void TestAppointmentAgendaForms::consultaOfAnotherUserIsRefused_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("permission");
    QTest::addColumn<bool>("refused");
    QTest::newRow("Consulta, group-mate") << "001" << "1" << true;
    QTest::newRow("Consulta, built-in user") << "QJX" << "1" << true;
    QTest::newRow("Consulta, owner") << "002" << "1" << false;
    QTest::newRow("Total, group-mate") << "001" << "0" << false;
}

void TestAppointmentAgendaForms::consultaOfAnotherUserIsRefused()
{
    QFETCH(QString, user);
    QFETCH(QString, permission);
    QFETCH(bool, refused);
    Stored(QStringLiteral("000001"), QStringLiteral("002"), QStringLiteral("10:00:00"), QStringLiteral("2"),
           QStringLiteral("PER = '") + permission + QStringLiteral("'"));
    UseUser(user);
    ScriptedMessages msgs;
    auto form = OpenBrowser();
    form->MC_DATClick();
    QCOMPARE(form->EditPER->text(), permission == QLatin1String("1") ? QStringLiteral("Consulta") : QStringLiteral("Total"));
    int dialogs = 0;
    // Armed just when a dialog is due; in the refused cases no modal comes to use it up.
    if (!refused)
        WhenModalShown([&](QWidget *modal) {
            ++dialogs;
            static_cast<TFAGD *>(modal)->B_CANCELARClick();
        });
    form->B_ALTERARClick();
    if (refused) {
        // A yes stands ready: were the question asked after all, the row would be deleted and the
        // checks below would fail.
        msgs.answer(true);
        form->B_EXCLUIRClick();
        QCOMPARE(msgs.texts(), (QStringList{"Usuário não tem permissão para alterar agenda!",
                                            "Usuário não tem permissão para excluir agenda!"}));
        QCOMPARE(msgs.shown().first().caption, QStringLiteral("ATENÇÃO"));
        QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From AGD")), QStringLiteral("1"));
    } else {
        QCOMPARE(dialogs, 1);
        QVERIFY2(msgs.shown().isEmpty(), qPrintable(msgs.lastText()));
    }
    // Refusals by this rule leave no log row, whereas refused rights do.
    QVERIFY(LogRows().isEmpty());
}

void TestAppointmentAgendaForms::openingAndFillers()
{
    Stored(QStringLiteral("000001"), QStringLiteral("001"), QStringLiteral("08:00:00"), QStringLiteral("0"),
           QStringLiteral("STATUS = '4', DAT = '2026-03-09'"), QStringLiteral("00001"), QStringLiteral("00010"));
    Stored(QStringLiteral("000002"), QStringLiteral("002"), QStringLiteral("09:00:00"), QStringLiteral("1"),
           QStringLiteral("TEL = '3133334444', CEL = '31988887777'"), QStringLiteral("00001"), QStringLiteral("00011"));
    Stored(QStringLiteral("000003"), QStringLiteral("003"), QStringLiteral("10:00:00"), QStringLiteral("1"));
    Stored(QStringLiteral("000004"), QStringLiteral("003"), QStringLiteral("11:00:00"), QStringLiteral("2"),
           QStringLiteral("DAT = '2026-04-01'"));
    // ORD is the index in the field box, here 5 for Funcionário, and AUT 0 leaves the tick box
    // off.
    TestDatabase::Exec(QStringLiteral("Insert Into PESQ (ID_USR, ID_FRM, ORD, AUT) Values ('001', 'FAGD', '5', '0')"));
    auto form = OpenBrowser();
    // Opening: empty list, the group, the lists, the stored search column.
    QCOMPARE(Codes(form.get()), QStringList());
    QCOMPARE(form->RowCount(), 2);
    QCOMPARE(form->UserGroup(), QStringLiteral("01"));
    QCOMPARE(form->CB_GRUPO->itemText(0), QStringLiteral("01 - ATENDIMENTO"));
    QCOMPARE(form->CB_STATUS->itemText(4), QStringLiteral("4 - Homologado"));
    QCOMPARE(form->CB_ASS->currentText(), QStringLiteral("Todos"));
    QCOMPARE(form->CB_FIELD->currentText(), QStringLiteral("Funcionário"));
    QVERIFY(!form->CB_PESQ->isChecked());
    QCOMPARE(form->MC_DAT->selectedDate(), kNow.date());

    // "Status" with "Homologado".
    form->CB_STATUS->setCurrentIndex(4);
    form->B_STATUSClick();
    // section drops the part up to the first ' Where ' and keeps the conditions: visibility first,
    // then the filter, joined by 'and' so a filter can narrow the list but not widen it.
    QCOMPARE(form->LastListStatement().section(QStringLiteral(" Where "), 1),
             QStringLiteral("((AGD.ID_USR = '001') or ((AGD.TIP = '1') and (USR.ID_USR_GRU = '01')) or (AGD.TIP = '2'))  "
                            "and (AGD.STATUS = '4')\nOrder By DAT, HOR"));
    // Contact and phone come from the company, since the appointment's own columns are empty; the
    // Sim at the end is ASS 0.
    QCOMPARE(Rows(form.get()), QStringList{QStringLiteral("000001|09/03/2026|08:00|ACME LTDA|JOAO|(11)3234-5678|MARIA "
                                                          "SILVA|Sim")});
    // "Qualquer" SOUZA on "Funcionário", with the period of today.
    form->CB_PER->setChecked(true);
    form->RG_QLQ->setChecked(true);
    form->EditPESQ->setText(QStringLiteral("SOUZA"));
    form->B_PESQClick();
    // Both bounds are inclusive, so the period of one day names the same date twice. Searching by
    // member also adds the name to the order.
    QCOMPARE(form->LastListStatement().section(QStringLiteral(" Where "), 1),
             QStringLiteral("((AGD.ID_USR = '001') or ((AGD.TIP = '1') and (USR.ID_USR_GRU = '01')) or (AGD.TIP = '2')) "
                            "and (ASS.NOM LIKE '%SOUZA%') and (AGD.DAT >= '2026-03-10') and (AGD.DAT <= '2026-03-10')\n"
                            "Order By DAT, HOR, ASS.NOM"));
    QCOMPARE(Codes(form.get()), QStringList{QStringLiteral("000002")});
    // Details of the selected row; the member answer under "Status".
    QCOMPARE(form->EditUSR->text(), QStringLiteral("002"));
    QCOMPARE(form->EditAPE->text(), QStringLiteral("BIA"));
    QCOMPARE(form->EditTIP->text(), QStringLiteral("Grupo"));
    // Its phones as the phone fields show them.
    QCOMPARE(form->Label_TEL->text(), QStringLiteral("(31)3333-4444"));
    QCOMPARE(form->Label_CEL->text(), QStringLiteral("(31)98888-7777"));
    QCOMPARE(form->Memo_OBS->toPlainText(), QStringLiteral("Associado: Sim\n"));
    // "Aplicar" over a month: another group's "Todos" is seen, its "Grupo" is not.
    form->EditDAT_I->setDate(QDate(2026, 3, 1));
    form->EditDAT_F->setDate(QDate(2026, 4, 30));
    form->B_APLICARClick();
    QCOMPARE(Codes(form.get()), (QStringList{"000001", "000002", "000004"}));
    // "Associados" "Não" under the period.
    TestDatabase::Exec(QStringLiteral("Update AGD Set ASS = '1' Where ID_AGD = '000004'"));
    form->CB_ASS->setCurrentText(QStringLiteral("Não"));
    form->B_ASSClick();
    // The other two seen in this period still have 0, which is Sim.
    QCOMPARE(Codes(form.get()), QStringList{QStringLiteral("000004")});
    // "Grupo" 02: only what this user may see of that group.
    form->CB_GRUPO->setCurrentIndex(1);
    form->CB_PER->setChecked(false);
    form->B_GRUPOClick();
    // Group 02 owns 000003 and 000004, and the visibility rule still hides the first.
    QCOMPARE(Codes(form.get()), QStringList{QStringLiteral("000004")});
    // Closing keeps the search settings.
    form->CB_FIELD->setCurrentIndex(1);
    form->CB_PESQ->setChecked(true);
    form->close();
    // One row with the new values: closing replaces the stored settings and does not add a second
    // set.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ORD, AUT From PESQ Where ID_USR = '001' and ID_FRM = 'FAGD'")),
             QStringList{QStringLiteral("1|1")});
}

void TestAppointmentAgendaForms::calendarDayAndUserWithoutGroup()
{
    // 004 has no group. He must see his own rows of either kind, but not the Grupo row of 001.
    Stored(QStringLiteral("000001"), QStringLiteral("004"), QStringLiteral("08:00:00"), QStringLiteral("1"));
    Stored(QStringLiteral("000002"), QStringLiteral("004"), QStringLiteral("07:00:00"), QStringLiteral("0"));
    Stored(QStringLiteral("000003"), QStringLiteral("001"), QStringLiteral("09:00:00"), QStringLiteral("1"));
    UseUser(QStringLiteral("004"));
    auto form = OpenBrowser();
    QCOMPARE(form->UserGroup(), QString());
    form->MC_DATClick();
    // His group goes in as '', so Grupo rows of other users without a group would match as well.
    QCOMPARE(form->LastListStatement().section(QStringLiteral(" Where "), 1),
             QStringLiteral("(AGD.DAT = '2026-03-10') and ((AGD.ID_USR = '004') or ((AGD.TIP = '1') and "
                            "(USR.ID_USR_GRU = ''))or AGD.TIP = '2')\nOrder By DAT, HOR"));
    // 000002 comes first because the order is by hour, 07:00 before 08:00, not by code.
    QCOMPARE(Codes(form.get()), (QStringList{"000002", "000001"}));
}

void TestAppointmentAgendaForms::groupBoxOfADatabaseWithoutGroups()
{
    TestDatabase::Exec(QStringLiteral("Delete From USR_GRU"));
    UseUser(QStringLiteral("QJX"));
    // Opening fills the group box, so it stands between the delete and the insert. The groups are
    // put back at once, ahead of the checks, because a failed check leaves the function and later
    // tests need them.
    auto form = OpenBrowser();
    TestDatabase::Exec(QStringLiteral("Insert Into USR_GRU (ID_USR_GRU, DES) Values ('01', 'ATENDIMENTO'), "
                                      "('02', 'JURIDICO')"));
    // Nothing to choose: the box says so rather than standing blank.
    QCOMPARE(form->CB_GRUPO->count(), 0);
    QCOMPARE(form->CB_GRUPO->currentIndex(), -1);
    QCOMPARE(form->CB_GRUPO->placeholderText(), QStringLiteral("Nenhum grupo cadastrado"));
}

void TestAppointmentAgendaForms::refusedRights_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("row");
    // The button number is also the third part of the log row: 0 to insert, 1 to alter, 2 to
    // delete, 3 to print.
    QTest::newRow("Novo") << 0 << "FAGD|QJX|0|Acesso negado FAGD - Inserir Dados";
    QTest::newRow("Alterar") << 1 << "FAGD|QJX|1|Acesso negado FAGD - Alterar Dados";
    QTest::newRow("Excluir") << 2 << "FAGD|QJX|2|Acesso negado FAGD - Excluir Dados";
    QTest::newRow("Imprimir") << 3 << "FAGD|QJX|3|Acesso negado FAGD - Imprimir Dados";
}

void TestAppointmentAgendaForms::refusedRights()
{
    QFETCH(int, button);
    QFETCH(QString, row);
    // The row is 003's own and Total, so the permission rule has nothing against him and the
    // missing rights must refuse.
    Stored(QStringLiteral("000001"), QStringLiteral("003"), QStringLiteral("10:00:00"), QStringLiteral("0"));
    UseUser(QStringLiteral("003"));
    ScriptedMessages msgs;
    auto form = OpenBrowser();
    form->MC_DATClick();
    switch (button) {
    case 0: form->B_NOVOClick(); break;
    case 1: form->B_ALTERARClick(); break;
    case 2: form->B_EXCLUIRClick(); break;
    default: form->B_IMPRIMIRClick(); break;
    }
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Usuário não autorizado!")});
    QCOMPARE(LogRows(), QStringList{row});
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From AGD")), QStringLiteral("1"));
}

void TestAppointmentAgendaForms::deletion()
{
    Stored(QStringLiteral("000001"), QStringLiteral("001"), QStringLiteral("08:00:00"), QStringLiteral("0"));
    Stored(QStringLiteral("000002"), QStringLiteral("001"), QStringLiteral("09:00:00"), QStringLiteral("0"));
    ScriptedMessages msgs;
    auto form = OpenBrowser();
    // Nothing listed: no question, no row, nothing deleted.
    form->B_EXCLUIRClick();
    QVERIFY(msgs.shown().isEmpty());
    QVERIFY(LogRows().isEmpty());
    form->MC_DATClick();
    QVERIFY(Select(form.get(), QStringLiteral("000002")));
    // First a no: the question is asked, and neither the row nor the log may change.
    msgs.answer(false);
    form->B_EXCLUIRClick();
    QCOMPARE(msgs.lastText(), QStringLiteral("Deseja realmente excluir o Compromisso \"[ 000002 ]\"?"));
    QCOMPARE(msgs.shown().last().icon, MessageIcon::Question);
    QVERIFY(LogRows().isEmpty());
    msgs.answer(true);
    form->B_EXCLUIRClick();
    // The log row names the deleted key, and the code 2 matches the delete in refusedRights.
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FAGD|000002|2|FAGD - Excluir Dados")});
    QCOMPARE(Codes(form.get()), QStringList{QStringLiteral("000001")});
    QCOMPARE(form->CurrentKey(), QStringLiteral("000001"));
}

void TestAppointmentAgendaForms::replacedByAnotherStation_data()
{
    QTest::addColumn<bool>("beforeCommand"); // else while the deletion's question stands
    QTest::newRow("booked before the command") << true;
    QTest::newRow("booked before the write") << false;
}

// The listed 000002 deleted by another station, which then books another
// appointment that takes 000002: Excluir on the listed row leaves the new
// appointment alone, logs nothing, and the list shows it.
void TestAppointmentAgendaForms::replacedByAnotherStation()
{
    QFETCH(bool, beforeCommand);
    Stored(QStringLiteral("000001"), QStringLiteral("001"), QStringLiteral("08:00:00"), QStringLiteral("0"));
    // The replacement differs in owner, hour, kind and FUNCAO, so comparing more than the key can
    // tell them apart.
    Stored(QStringLiteral("000002"), QStringLiteral("002"), QStringLiteral("09:00:00"), QStringLiteral("1"),
           QStringLiteral("FUNCAO = 'SOLDADOR'"));
    ScriptedMessages msgs;
    auto form = OpenBrowser();
    form->MC_DATClick();
    QVERIFY(Select(form.get(), QStringLiteral("000002")));
    // A running count, so the test compares it with its value here: the loss must be handled by
    // the window and not end in the guard.
    const int guardBefore = FailuresReachingTheGuard();
    // Delete and insert under the same number, so a check that the key still exists would pass
    // although the appointment is another.
    const auto bookElsewhere = [] {
        DeleteElsewhere(QStringLiteral("000002"));
        Stored(QStringLiteral("000002"), QStringLiteral("001"), QStringLiteral("10:00:00"), QStringLiteral("0"),
               QStringLiteral("FUNCAO = 'PINTOR'"));
    };
    QStringList told;
    if (beforeCommand) {
        bookElsewhere();
    } else {
        // The second argument runs while the question stands, before the yes is given back.
        msgs.answer(true, bookElsewhere);
        told << QStringLiteral("Deseja realmente excluir o Compromisso \"[ 000002 ]\"?");
    }
    form->B_EXCLUIRClick();
    told << kChangedElsewhere;
    QCOMPARE(msgs.texts(), told);
    // PINTOR at 10:00 must survive: a delete by key alone would have removed it.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_AGD, ID_USR, HOR, FUNCAO From AGD Order By ID_AGD")),
             (QStringList{QStringLiteral("000001|001|08:00:00|"), QStringLiteral("000002|001|10:00:00|PINTOR")}));
    QVERIFY(LogRows().isEmpty());
    QCOMPARE(FailuresReachingTheGuard(), guardBefore);
    // The list shows the appointment as stored; Excluir on it now goes on.
    QVERIFY(Select(form.get(), QStringLiteral("000002")));
    // 10:00 rather than 09:00 shows that the list was read again after the warning.
    QCOMPARE(form->Cell(2, form->Row()), QStringLiteral("10:00"));
    msgs.clear();
    msgs.answer(true);
    form->B_EXCLUIRClick();
    // The question alone, without a warning, as the listed row now matches the stored one.
    QCOMPARE(msgs.texts().size(), 1);
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From AGD Where ID_AGD = '000002'")),
             QStringLiteral("0"));
}

void TestAppointmentAgendaForms::deletedByAnotherStation_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("beforeCommand"); // else between the command and the write
    for (const char *command : {"Alterar", "Excluir"})
        for (const bool before : {true, false})
            QTest::newRow(qPrintable(QStringLiteral("%1, deleted %2").arg(QString::fromLatin1(command),
                                                                       before ? QStringLiteral("before the command")
                                                                              : QStringLiteral("before the write"))))
                << QString::fromLatin1(command) << before;
}

// Alterar or Excluir on an appointment another station deleted, before the
// command or while the dialog or the question stood: nothing is written, no
// log row stays, the clerk reads what every register says, and the list is
// read again without it.
void TestAppointmentAgendaForms::deletedByAnotherStation()
{
    QFETCH(QString, command);
    QFETCH(bool, beforeCommand);
    Stored(QStringLiteral("000001"), QStringLiteral("001"), QStringLiteral("08:00:00"), QStringLiteral("0"));
    Stored(QStringLiteral("000002"), QStringLiteral("002"), QStringLiteral("09:00:00"), QStringLiteral("1"),
           QStringLiteral("FUNCAO = 'SOLDADOR'"));
    // Nothing after the last bar: FUNCAO is empty. The end of the test adds PEDREIRO to it.
    const QString kept = QStringLiteral("000001|001|08:00:00|");
    ScriptedMessages msgs;
    auto form = OpenBrowser();
    form->MC_DATClick();
    QVERIFY(Select(form.get(), QStringLiteral("000002")));
    const int guardBefore = FailuresReachingTheGuard();

    QStringList told;
    int dialogs = 0;
    if (beforeCommand)
        DeleteElsewhere(QStringLiteral("000002"));
    if (command == QLatin1String("Alterar")) {
        if (!beforeCommand)
            WhenModalShown([&](QWidget *modal) {
                auto *d = qobject_cast<TFAGD *>(modal);
                QVERIFY(d);
                ++dialogs;
                // The dialog has loaded the row by now, so deleting it next falls between reading
                // and saving.
                QCOMPARE(d->EditFUNCAO->text(), QStringLiteral("SOLDADOR"));
                DeleteElsewhere(QStringLiteral("000002"));
                d->EditFUNCAO->setText(QStringLiteral("PEDREIRO"));
                // This save finds no row; it must neither insert one nor report success.
                d->B_SALVARClick();
            });
        form->B_ALTERARClick();
    } else {
        if (!beforeCommand) {
            msgs.answer(true, [] { DeleteElsewhere(QStringLiteral("000002")); });
            told << QStringLiteral("Deseja realmente excluir o Compromisso \"[ 000002 ]\"?");
        }
        form->B_EXCLUIRClick();
    }
    // All four cases end with this same text; after a question it comes second.
    told << kDeletedByAnotherStation;
    QCOMPARE(msgs.texts(), told);
    QCOMPARE(msgs.shown().last().icon, MessageIcon::Warning);
    // Deleted before the command, no dialog opens.
    QCOMPARE(dialogs, command == QLatin1String("Alterar") && !beforeCommand ? 1 : 0);
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_AGD, ID_USR, HOR, FUNCAO From AGD")), QStringList{kept});
    QVERIFY(LogRows().isEmpty());
    QVERIFY(form->isVisible());
    QCOMPARE(Codes(form.get()), QStringList{QStringLiteral("000001")});
    QCOMPARE(form->CurrentKey(), QStringLiteral("000001"));
    QCOMPARE(FailuresReachingTheGuard(), guardBefore);

    // The window goes on: the listed appointment is altered as ever.
    msgs.clear();
    WhenModalShown([&](QWidget *modal) {
        auto *d = qobject_cast<TFAGD *>(modal);
        QVERIFY(d);
        d->EditFUNCAO->setText(QStringLiteral("PEDREIRO"));
        d->B_SALVARClick();
    });
    form->B_ALTERARClick();
    QVERIFY2(msgs.shown().isEmpty(), qPrintable(msgs.lastText()));
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_AGD, ID_USR, HOR, FUNCAO From AGD")),
             QStringList{kept + QStringLiteral("PEDREIRO")});
}

// The dialog reads the appointment it alters when it opens: one deleted
// after the browser asked for it closes the dialog as gone, for the browser
// to tell, and nothing is written.
void TestAppointmentAgendaForms::dialogOnADeletedAppointmentCloses()
{
    ScriptedMessages msgs;
    // 000009 was not stored at all, which to the dialog is the same as a row deleted.
    auto d = OpenDialog(1, QStringLiteral("000009"));
    // Retried with a time limit, as the dialog may close from the event loop after show() has
    // returned.
    QTRY_VERIFY(!d->isVisible());
    QVERIFY(d->RowGoneFound());
    // The dialog stays silent and sets RowGoneFound; a message here would make the clerk read it
    // twice.
    QVERIFY(msgs.shown().isEmpty());
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From AGD")), QStringLiteral("0"));
}

void TestAppointmentAgendaForms::printedList()
{
    Stored(QStringLiteral("000001"), QStringLiteral("001"), QStringLiteral("08:00:00"), QStringLiteral("0"),
           QStringLiteral("CEL = '11999998888', DAT_A = '2026-02-27', FUNCAO = 'SOLDADOR', SALARIO = 1234.5, "
                          "OBS = 'TRAZER CTPS', STATUS = '3'"),
           QStringLiteral("00001"), QStringLiteral("00010"));
    ScriptedMessages msgs;
    ReportDocument printed;
    // Receives the finished document in place of the preview window. The callback writes to the
    // local `printed`, so the previous interceptor must be back before this function ends.
    const ReportPreview::Interceptor previous =
        ReportPreview::SetInterceptor([&printed](const ReportDocument &doc) { printed = doc; });
    auto form = OpenBrowser();
    form->B_IMPRIMIRClick();
    // An empty list is refused with a message, and no document is made.
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Não é Possivel Imprimir!")});
    QCOMPARE(printed.pageCount(), 0);
    form->MC_DATClick();
    form->B_IMPRIMIRClick();
    ReportPreview::SetInterceptor(previous);
    // One log row for two clicks: the attempt on the empty list was not logged.
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FAGD|QJX|3|FAGD - Imprimindo Dados")});
    QCOMPARE(printed.pageCount(), 1);
    QStringList texts;
    for (const PageText &t : printed.texts())
        texts << t.text;
    // Each text must match a whole piece of the page. TEL is empty in the row, so the phone comes
    // from the company, while the mobile is the appointment's own.
    for (const char *expected : {"Listagem - Agenda de Compromissos", "Usuário:  ANA", "10/03/2026", "08:00", "ACME LTDA",
                                 "JOAO", "(11)3234-5678", "(11)99999-8888", "Sim", "MARIA SILVA", "27/02/2026", "SOLDADOR",
                                 "1234,50", "TRAZER CTPS", "Pendente", "Observações", "Data Aviso"})
        QVERIFY2(texts.contains(QString::fromUtf8(expected)), expected);
    QVERIFY(!printed.find(QStringLiteral("1234,50")).isEmpty());
    // The salary under its caption, on the second line.
    QCOMPARE(printed.find(QStringLiteral("1234,50")).first().rect.left(),
             printed.find(QStringLiteral("Salário")).first().rect.left());
}

void TestAppointmentAgendaForms::slotsFromTheBrowser_data()
{
    QTest::addColumn<QString>("user");
    QTest::newRow("user of a group") << "001";
    // No USR row and no group: his slots are listed all the same.
    QTest::newRow("master user") << "QJX";
}

void TestAppointmentAgendaForms::slotsFromTheBrowser()
{
    QFETCH(QString, user);
    UseUser(user, user);
    ScriptedMessages msgs;
    auto form = OpenBrowser();
    // Another day than today, so the message and the slots must follow the calendar and not the
    // clock.
    form->MC_DAT->setSelectedDate(QDate(2026, 3, 11));
    form->B_AGDClick();
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("24 horário(s) gerado(s) na agenda de 11/03/2026.")});
    QCOMPARE(msgs.shown().first().icon, MessageIcon::Information);
    QCOMPARE(Codes(form.get()).size(), 24);
    QCOMPARE(form->Cell(2, 1), QStringLiteral("08:00"));
    QCOMPARE(form->Cell(3, 1), QStringLiteral("NÃO INFORMADA"));
    msgs.clear();
    // The same day again: all 24 moments are taken, so another message comes and the count stays.
    form->B_AGDClick();
    QCOMPARE(msgs.texts(),
             QStringList{QStringLiteral("Nenhum horário gerado: a agenda de 11/03/2026 já tem todos os horários.")});
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From AGD")), QStringLiteral("24"));
    QCOMPARE(Codes(form.get()).size(), 24);
    QVERIFY(LogRows().isEmpty());
}

void TestAppointmentAgendaForms::summarySheet()
{
    Stored(QStringLiteral("000001"), QStringLiteral("001"), QStringLiteral("08:00:00"), QStringLiteral("0"));
    // Another user's Pessoal row: missing from 001's list below, yet counted in the summary.
    Stored(QStringLiteral("000002"), QStringLiteral("003"), QStringLiteral("08:00:00"), QStringLiteral("0"),
           QStringLiteral("STATUS = '4', ASS = '1'"));
    // Moved to May, to fall outside the period of the first sheet.
    Stored(QStringLiteral("000003"), QStringLiteral("003"), QStringLiteral("09:00:00"), QStringLiteral("0"),
           QStringLiteral("DAT = '2026-05-01'"));
    auto form = OpenBrowser();
    form->MC_DATClick();
    QCOMPARE(Codes(form.get()).size(), 1);
    // The period fields still hold today, so the sheet covers 10 March alone.
    form->CB_PER->setChecked(true);
    form->B_RESUMOClick();
    QCOMPARE(Codes(form.get()), QStringList());
    QCOMPARE(m_opened.size(), 1);
    const QMap<QString, Cell> cells = readCells(m_opened.first());
    const Styles styles = readStyles(m_opened.first());
    QCOMPARE(cells.value(QStringLiteral("A1")).value, QStringLiteral("Resumo Agenda -  De 10/03/2026 até 10/03/2026"));
    QCOMPARE(styles.fontOf(cells.value(QStringLiteral("A1")).style).size, 10.0);
    QVERIFY(styles.fontOf(cells.value(QStringLiteral("A1")).style).bold);
    QStringList sheet;
    // The map sorts its keys as text, so A11 comes before A3 in the expected list.
    for (auto it = cells.cbegin(); it != cells.cend(); ++it)
        if (it.key() != QLatin1String("A1"))
            sheet << it.key() + QLatin1Char('=') + it.value().value;
    // Three blocks with a blank line between: status in rows 3 to 5, member answer in 7 to 9,
    // group in 11 to 13. Of the three appointments two lie in the period, so the figures in a
    // block add up to 2.
    QCOMPARE(sheet, (QStringList{"A11=Grupo", "A12=ATENDIMENTO", "A13=JURIDICO", "A3=Status", "A4=Aberto",
                                 "A5=Homologado", "A7=Associado", "A8=Sim", "A9=Não", "B11=Qtde", "B12=1", "B13=1",
                                 "B3=Qtde", "B4=1", "B5=1", "B7=Qtde", "B8=1", "B9=1"}));
    QVERIFY(styles.fontOf(cells.value(QStringLiteral("A11")).style).bold);
    // Without the period every appointment counts.
    form->CB_PER->setChecked(false);
    form->B_RESUMOClick();
    QCOMPARE(readCells(m_opened.last()).value(QStringLiteral("A1")).value, QStringLiteral("Resumo Agenda"));
    // 000001 and 000003 are both Aberto; the one in May now counts as well.
    QCOMPARE(readCells(m_opened.last()).value(QStringLiteral("B4")).value, QStringLiteral("2"));
}

void TestAppointmentAgendaForms::dialogKeys()
{
    ScriptedMessages msgs;
    auto d = OpenDialog(0);
    // Key events and hasFocus need an active window, so the test activates it and waits.
    QApplication::setActiveWindow(d.get());
    QVERIFY(QTest::qWaitForWindowActive(d.get()));
    d->EditFUNCAO->setFocus();
    QTest::keyClick(d->EditFUNCAO, Qt::Key_Return);
    QVERIFY(!d->EditFUNCAO->hasFocus());
    // Enter makes a new line inside the notes.
    d->EditOBS->setFocus();
    QTest::keyClicks(d->EditOBS, QStringLiteral("A"));
    QTest::keyClick(d->EditOBS, Qt::Key_Return);
    // The apostrophe is kept in the notes; the browser's search box drops it.
    QTest::keyClicks(d->EditOBS, QStringLiteral("B'C"));
    QCOMPARE(d->EditOBS->toPlainText(), QStringLiteral("A\nB'C"));
    QVERIFY(d->EditOBS->hasFocus());
    QTest::keyClick(d->EditOBS, Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select OBS From AGD")), QStringList{QStringLiteral("A\nB'C")});
    // Escape closes the dialog without a question, here with the emptied fields of the next
    // appointment.
    QTest::keyClick(d->EditDAT, Qt::Key_Escape);
    QVERIFY(!d->isVisible());
    QVERIFY2(msgs.shown().isEmpty(), qPrintable(msgs.lastText()));
}

void TestAppointmentAgendaForms::browserKeys()
{
    Stored(QStringLiteral("000001"), QStringLiteral("001"), QStringLiteral("08:00:00"), QStringLiteral("0"));
    Stored(QStringLiteral("000002"), QStringLiteral("001"), QStringLiteral("09:00:00"), QStringLiteral("0"));
    ScriptedMessages msgs;
    auto form = OpenBrowser();
    QApplication::setActiveWindow(form.get());
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    // With the tick off, typing leaves the list as it is: both rows are still there for the arrow
    // keys below.
    form->CB_PESQ->setChecked(false);
    form->CB_FIELD->setCurrentIndex(5);
    form->CB_FIELDChange();
    form->MC_DATClick();
    // Typing on the list looks the text up in the search box.
    form->G_LISTA->setFocus();
    // The first letter must not be lost as the focus moves to the box, and it arrives in capitals.
    QTest::keyClicks(form->G_LISTA, QStringLiteral("m"));
    QVERIFY(form->EditPESQ->hasFocus());
    QCOMPARE(form->EditPESQ->text(), QStringLiteral("M"));
    // The apostrophe is discarded outside the list.
    QTest::keyClicks(form->EditPESQ, QStringLiteral("'A"));
    QCOMPARE(form->EditPESQ->text(), QStringLiteral("MA"));
    QCOMPARE(form->Row(), 1);
    QTest::keyClick(form->EditPESQ, Qt::Key_Down);
    QCOMPARE(form->Row(), 2);
    QTest::keyClick(form->EditPESQ, Qt::Key_Down);
    // Down stops at the last row and does not wrap around.
    QCOMPARE(form->Row(), 2);
    QTest::keyClick(form->EditPESQ, Qt::Key_Up);
    QCOMPARE(form->Row(), 1);
    int dialogs = 0;
    WhenModalShown([&](QWidget *modal) {
        ++dialogs;
        QCOMPARE(static_cast<TFAGD *>(modal)->EditCOD->text(), QStringLiteral("000001"));
        static_cast<TFAGD *>(modal)->B_CANCELARClick();
    });
    QTest::keyClick(form->EditPESQ, Qt::Key_Return);
    QCOMPARE(dialogs, 1);
    // Ctrl+A in the search box selects its text; on the list it still alters.
    WhenModalShown([&](QWidget *modal) {
        ++dialogs;
        static_cast<TFAGD *>(modal)->B_CANCELARClick();
    });
    form->EditPESQ->setFocus();
    QTest::keyClick(form->EditPESQ, Qt::Key_A, Qt::ControlModifier);
    QVERIFY(form->EditPESQ->hasSelectedText());
    // Still 1: the shortcut stayed inside the box, and the callback just armed waits for the list.
    QCOMPARE(dialogs, 1);
    form->G_LISTA->setFocus();
    QTest::keyClick(form->G_LISTA, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(dialogs, 2);
    msgs.answer(false);
    QTest::keyClick(form->G_LISTA, Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(msgs.lastText(), QStringLiteral("Deseja realmente excluir o Compromisso \"[ 000001 ]\"?"));
    QTest::keyClick(form->G_LISTA, Qt::Key_Escape);
    QVERIFY(!form->isVisible());
}

void TestAppointmentAgendaForms::heldDayKeepsTheDialog()
{
    // Another station holds the day: the save shows why and writes nothing.
    QSqlDatabase other = OpenConnection(QStringLiteral("other"), TestDatabase::Settings(TestDatabase::SuiteName()));
    // The name is made up as in the agenda: prefix, at most 48 characters of the database name,
    // and the day. 10 March is today, the day a new dialog opens on.
    QSqlQuery held = RunSql(QStringLiteral("Select GET_LOCK(CONCAT('AGD ', LEFT(DATABASE(), 48), ' ', '2026-03-10'), 0)"),
                            other);
    QVERIFY(held.next() && held.value(0).toInt() == 1);
    ScriptedMessages msgs;
    auto d = OpenDialog(0);
    d->EditFUNCAO->setText(QStringLiteral("PEDREIRO"));
    d->B_SALVARClick();
    // Ending the session frees the lock. It comes before the checks so that a failed one does not
    // leave the day held.
    CloseConnection(QStringLiteral("other"));
    QCOMPARE(msgs.shown().size(), 1);
    // Shown as an error whose text names the held day.
    QCOMPARE(msgs.shown().first().icon, MessageIcon::Error);
    QVERIFY2(msgs.lastText().contains(QStringLiteral("10/03/2026")), qPrintable(msgs.lastText()));
    QCOMPARE(d->EditFUNCAO->text(), QStringLiteral("PEDREIRO"));
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From AGD")), QStringLiteral("0"));
    // Released, the same save goes through.
    d->B_SALVARClick();
    // The dialog stayed open with its text, so the second save needs no typing.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select FUNCAO From AGD")), QStringLiteral("PEDREIRO"));
}

void TestAppointmentAgendaForms::typedAtAGeneratedSlotIsRefused()
{
    // The 08:00 slot generated for the day, then an appointment typed at
    // 08:00 into the hour box of a dialog opened at 14:23:47.
    ScriptedMessages msgs;
    auto form = OpenBrowser();
    form->MC_DAT->setSelectedDate(QDate(2026, 3, 11));
    form->B_AGDClick();
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From AGD Where HOR = '08:00:00'")), QStringLiteral("1"));
    msgs.clear();
    auto d = OpenDialog(0);
    d->EditTIP->setCurrentIndex(2);
    d->EditDAT->setDate(QDate(2026, 3, 11));
    d->EditHOR->setFocus(Qt::OtherFocusReason);
    // Selecting the hours first makes the digits fill hours, then minutes: 0800 gives 08 and 00.
    d->EditHOR->setSelectedSection(QDateTimeEdit::HourSection);
    QTest::keyClicks(d->EditHOR, QStringLiteral("0800"));
    // Compared with seconds: the 47 of the opening must not hide behind the hours and minutes
    // shown.
    QCOMPARE(d->EditHOR->time(), QTime(8, 0));
    d->B_SALVARClick();
    // The key is read from the table instead of written out, as it depends on the numbering.
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Agenda já possui compromisso nesta Data e Hora com o Código [ '")
                                       + TestDatabase::Scalar(QStringLiteral("Select ID_AGD From AGD Where HOR = '08:00:00'"))
                                       + QStringLiteral("' ]! Favor verificar.")});
    // Cut to the minute, so a row at 08:00:47 would be counted beside the slot.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From AGD Where DAT = '2026-03-11' And "
                                                 "TIME_FORMAT(HOR, '%H:%i') = '08:00'")),
             QStringLiteral("1"));
    // At a free minute it is stored to that minute.
    msgs.clear();
    d->EditHOR->setSelectedSection(QDateTimeEdit::HourSection);
    QTest::keyClicks(d->EditHOR, QStringLiteral("0815"));
    d->B_SALVARClick();
    QVERIFY2(msgs.shown().isEmpty(), qPrintable(msgs.lastText()));
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select HOR From AGD Where DAT = '2026-03-11' And HOR > '08:00:00' "
                                                 "And HOR < '09:00:00'")),
             QStringLiteral("08:15:00"));
}

QTEST_MAIN(TestAppointmentAgendaForms)
#include "tst_appointment_agenda.moc"
