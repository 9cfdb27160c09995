/*
 * Fills, checks and saves the fields of one appointment in table AGD. Showing the window runs
 * FormShow, which branches on Tag, so Tag and, for an alteration, AppointmentCode must be set
 * before the dialog is shown. A change of the company or member code refills the fields that
 * depend on it from the registers, which is why loading puts the stored values in after the codes.
 * Saving collects the widgets through Typed, then either updates the stored row and closes, or
 * books a new one and clears the fields for the next.
 */
#include "services/appointment_dialog.h"

#include "app/data_module.h"
#include "app/maintenance_form.h"
#include "app/picker_launchers.h"
#include "app/register_pairs.h"
#include "common/app_state.h"
#include "common/clock.h"
#include "common/errors.h"
#include "common/sql.h"
#include "common/text_utils.h"
#include "common/unit_of_work.h"
#include "common/widgets/edit_mask.h"
#include "common/widgets/float_edit.h"
#include "common/widgets/lookup_pair.h"
#include "common/widgets/message_service.h"
#include "common/widgets/screen_fit.h"
#include "common/widgets/ticked_date_time_edit.h"
#include "common/widgets/wait_form.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

const QString kAppointmentDialogFormName = QStringLiteral("FAGD");

// In this list and the ones below, the position is the value that is stored: Typed hands over
// currentIndex and SetPosition reads it back, so a stored "1" shows "Grupo". New entries belong at
// the end, because reordering would change the meaning of rows already stored. This list must also
// agree with AppointmentAgenda::Personal and AppointmentAgenda::Group, which are used as positions
// on it.
const QStringList kVisibility = {QStringLiteral("Pessoal"), QStringLiteral("Grupo"), QStringLiteral("Todos")};
const QStringList kPermission = {QStringLiteral("Total"), QStringLiteral("Consulta")};
const QStringList kYesNo = {QStringLiteral("Sim"), QStringLiteral("Não")};
const QStringList kDismissal = {QStringLiteral("Demitido"), QStringLiteral("Pediu Demissão"),
                                QStringLiteral("Justa Causa")};
// Position 0, "Aberto", is what newAppointmentDefaults gives a new appointment.
const QStringList kStatus = {QStringLiteral("Aberto"),   QStringLiteral("Cancelado"),  QStringLiteral("Incapacitado"),
                             QStringLiteral("Pendente"), QStringLiteral("Homologado"), QStringLiteral("OK")};

QComboBox *List(QWidget *parent, const char *name, const QStringList &items)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->addItems(items);
    return c;
}

// A stored one-digit position back on its list; another value leaves the list as it is.
void SetPosition(QComboBox *list, const QString &stored)
{
    // Empty or non-numeric text fails the conversion and a position past the end fails the range
    // test. With the six entries of kStatus, "5" selects "OK" while "6" changes nothing.
    bool ok = false;
    const int position = stored.toInt(&ok);
    if (ok && position >= 0 && position < list->count())
        list->setCurrentIndex(position);
}

// The time of the moment to the second: the record's own time stamp.
QTime WholeSeconds(const QTime &t)
{
    // Building the time from three parts drops the milliseconds: 14:05:09.730 becomes 14:05:09.
    return QTime(t.hour(), t.minute(), t.second());
}

} // namespace

TFAGD::TFAGD(QWidget *parent)
    : EditDialog(parent)
{
    setObjectName(kAppointmentDialogFormName);
    setWindowTitle(QStringLiteral("Manutenção de Agenda de Compromissos"));
    // CustomizeWindowHint switches off the default title bar buttons, so the window gets a title
    // but no close button, and the clerk leaves through the dialog's own buttons.
    setWindowFlags(Qt::Dialog | Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    buildWindow();
}

// Creates the widgets in two grids side by side, with the status list, the buttons and the status
// bar below. The code signals are connected last, because their handlers write into fields that
// must exist by then.
void TFAGD::buildWindow()
{
    resize(592, 281);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 0);
    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("P_CAD"));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setStyleSheet(QStringLiteral("QFrame#P_CAD { background: silver; }"));
    auto *halves = new QHBoxLayout(panel);
    auto *left = new QGridLayout;
    auto *right = new QGridLayout;
    left->setVerticalSpacing(1);
    right->setVerticalSpacing(1);
    halves->addLayout(left, 1);
    auto *bevel = new QFrame(panel);
    bevel->setFrameShape(QFrame::VLine);
    bevel->setFrameShadow(QFrame::Sunken);
    halves->addWidget(bevel);
    halves->addLayout(right, 1);

    // Each logical row takes two grid rows, the caption above its widget: row 3 puts the caption
    // in grid row 6 and the widget in grid row 7. The span applies to both, so a caption stays
    // over the full width of its field.
    const auto place = [panel](QGridLayout *grid, int row, int column, const QString &caption, QWidget *w,
                               int span = 1) {
        auto *l = new QLabel(caption, panel);
        l->setBuddy(w);
        grid->addWidget(l, row * 2, column, 1, span);
        grid->addWidget(w, row * 2 + 1, column, 1, span);
    };
    auto line = [panel](const char *name) {
        auto *e = new QLineEdit(panel);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };

    // Left half: when, and the company with its contact.
    EditCOD = line("EditCOD");
    // The clerk never types the code: it comes from the loaded row or from a booking. Without
    // focus, the field is also left out of the Tab order.
    EditCOD->setReadOnly(true);
    EditCOD->setFocusPolicy(Qt::NoFocus);
    EditCOD->setMaximumWidth(60);
    place(left, 0, 0, QStringLiteral("Código"), EditCOD);
    EditDAT = new QDateEdit(panel);
    EditDAT->setObjectName(QStringLiteral("EditDAT"));
    EditDAT->setCalendarPopup(true);
    EditDAT->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    place(left, 0, 1, QStringLiteral("Data"), EditDAT);
    EditHOR = new QTimeEdit(panel);
    EditHOR->setObjectName(QStringLiteral("EditHOR"));
    EditHOR->setDisplayFormat(QStringLiteral("HH:mm"));
    place(left, 0, 2, QStringLiteral("Hora"), EditHOR);

    LookupPairSettings emp = RegisterPairs::Company().Named(kAppointmentDialogFormName, QStringLiteral("EditID_EMP"),
                                                            QStringLiteral("EditEMP_NOM"), QStringLiteral("SB_CTB"));
    emp.savedColumn = [] {
        ShowWaitForm();
        return SavedSearchColumn(QStringLiteral("FEMP"));
    };
    EMP = new LookupPair(emp, panel);
    place(left, 1, 0, QStringLiteral("Código da Empresa"), EMP, 3);

    EditCON = line("EditCON");
    EditCON->setMaxLength(30);
    SetUpperCase(EditCON);
    place(left, 2, 0, QStringLiteral("Pessoa de Contato"), EditCON, 3);
    EditTEL = line("EditTEL");
    ApplyEditMask(EditTEL, PhoneEditMask);
    place(left, 3, 0, QStringLiteral("Telefone"), EditTEL);
    EditCEL = line("EditCEL");
    ApplyEditMask(EditCEL, PhoneEditMask);
    place(left, 3, 1, QStringLiteral("Celular"), EditCEL, 2);
    EditMAIL = line("EditMAIL");
    EditMAIL->setMaxLength(100);
    SetLowerCase(EditMAIL);
    place(left, 4, 0, QStringLiteral("e-mail"), EditMAIL, 3);

    // Right half: who sees it, the employee and the dismissal.
    EditTIP = List(panel, "EditTIP", kVisibility);
    EditPER = List(panel, "EditPER", kPermission);
    // Tab walks past who sees and who changes: they are set by choice, not in passing.
    EditTIP->setFocusPolicy(Qt::ClickFocus);
    EditPER->setFocusPolicy(Qt::ClickFocus);
    place(right, 0, 0, QStringLiteral("Disponível"), EditTIP);
    place(right, 0, 1, QStringLiteral("Permissão"), EditPER);
    EditDAT_A = new TickedDateTimeEdit(TickedDateTimeEdit::Kind::Date, QStringLiteral("EditDAT_A"),
                                       QStringLiteral("Data Aviso"), panel);
    // This widget is given its caption directly, so it bypasses place and covers both the caption
    // row and the field row, aligned to the bottom to sit level with its neighbours.
    right->addWidget(EditDAT_A, 0, 2, 2, 1, Qt::AlignBottom);

    LookupPairSettings ass = RegisterPairs::Member().Named(kAppointmentDialogFormName, QStringLiteral("EditID_ASS"),
                                                           QStringLiteral("EditASS_NOM"), QStringLiteral("SB_ASS"));
    ass.savedColumn = [] {
        ShowWaitForm();
        return SavedSearchColumn(QStringLiteral("FASS"));
    };
    ASS = new LookupPair(ass, panel);
    place(right, 1, 0, QStringLiteral("Associado"), ASS, 2);
    EditASS = List(panel, "EditASS", kYesNo);
    // The same caption serves two fields: the pair before it holds the member's code and name,
    // this list the Sim or Não answer, which EditID_ASSChange presets and the clerk may still
    // change.
    place(right, 1, 2, QStringLiteral("Associado"), EditASS);
    EditDEM = List(panel, "EditDEM", kDismissal);
    place(right, 2, 0, QStringLiteral("Status Demissão"), EditDEM);
    EditFUNCAO = line("EditFUNCAO");
    EditFUNCAO->setMaxLength(50);
    SetUpperCase(EditFUNCAO);
    place(right, 2, 1, QStringLiteral("Função"), EditFUNCAO);
    EditSALARIO = new TFloatEdit(panel);
    EditSALARIO->setObjectName(QStringLiteral("EditSALARIO"));
    EditSALARIO->SetDigits(2);
    EditSALARIO->SetMax(Amount::fromText(u"99999999,99"));
    place(right, 2, 2, QStringLiteral("Salário"), EditSALARIO);
    EditOBS = new QPlainTextEdit(panel);
    EditOBS->setObjectName(QStringLiteral("EditOBS"));
    // Without this, Tab would be typed into the notes instead of moving to the next field.
    EditOBS->setTabChangesFocus(true);
    // Room for three lines of text plus 12 pixels for the frame and margins; a font 15 pixels high
    // gives 57.
    EditOBS->setFixedHeight(EditOBS->fontMetrics().height() * 3 + 12);
    place(right, 3, 0, QStringLiteral("Observações"), EditOBS, 3);
    outer->addWidget(panel);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Status Agenda"), this));
    EditSTATUS = List(this, "EditSTATUS", kStatus);
    bottom->addWidget(EditSTATUS);
    bottom->addStretch(1);
    AddSaveCancel(bottom);
    outer->addLayout(bottom);
    Status = new QStatusBar(this);
    Status->setObjectName(QStringLiteral("Status"));
    Status->setSizeGripEnabled(false);
    outer->addWidget(Status);

    // textChanged also fires when the program sets the text, unlike textEdited, so a code put in
    // by loading fills the dependent fields just as a typed one does.
    connect(EMP->CodeEdit, &QLineEdit::textChanged, this, [this] { EditID_EMPChange(); });
    connect(ASS->CodeEdit, &QLineEdit::textChanged, this, [this] { EditID_ASSChange(); });
    // Enter moves on from every field but the notes, where it makes a new line.
    MoveOnEnterEverywhere({EditOBS});
}

void TFAGD::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, for instance when a minimised window is
    // restored. Running FormShow for them would throw away what the clerk has typed.
    if (event->spontaneous())
        return;
    FitToScreen(this, QSize(592, 281));
    FormShow();
}

// Leaves the date, the time and the visibility to the callers, since FormShow and clearForNext
// want different values there. The contact fields are emptied one by one because clearing the
// company code does not do it: EditID_EMPChange returns at once on an empty code.
void TFAGD::newAppointmentDefaults()
{
    EditCOD->clear();
    EMP->Clear();
    EditCON->clear();
    SetMaskedText(EditTEL, QString());
    SetMaskedText(EditCEL, QString());
    EditMAIL->clear();
    EditPER->setCurrentIndex(0);
    EditDAT_A->SetChecked(false);
    ASS->Clear();
    EditASS->setCurrentIndex(0);
    EditDEM->setCurrentIndex(0);
    EditFUNCAO->clear();
    EditSALARIO->SetValue(Amount());
    EditOBS->clear();
    EditSTATUS->setCurrentIndex(0);
}

void TFAGD::FormShow()
{
    // The guard must be a named local: it lasts until the method returns and so covers the filling
    // of the pairs and the focus change at the end, where a temporary would be gone at once.
    PairExitsHeld held(this);
    Status->showMessage(AppState().StatusBarText);
    // Set before the branch, so an appointment without a notice date has today ready in the field;
    // loadAppointment replaces it only when the row holds a date.
    EditDAT_A->SetDate(Clock::Today());
    if (Tag == 0) {
        newAppointmentDefaults();
        EditDAT->setDate(Clock::Today());
        // The field shows hours and minutes only, so the time goes through WholeMinute here and
        // again in Typed, to keep unseen seconds out of the appointment.
        EditHOR->setTime(WholeMinute(Clock::Time()));
        EditTIP->setCurrentIndex(AppointmentAgenda::Group);
    } else {
        loadAppointment();
    }
    EditDAT->setFocus(Qt::OtherFocusReason);
    AppState().Tela = kAppointmentDialogFormName;
}

// Copies the row into locals, closes the query and only then fills the widgets, because showing a
// code triggers handlers that run queries of their own.
void TFAGD::loadAppointment()
{
    try {
        DataQuery &q = FDados->QAUX;
        q.Open(QStringLiteral("Select * FROM AGD\nWhere (ID_AGD = ") + SqlQuote(AppointmentCode) + QStringLiteral(")"));
        if (q.Eof()) {
            // Deleted by another station since the browser listed it.
            q.Close();
            CloseAsRowGone();
            return;
        }
        EditCOD->setText(q.Text(QStringLiteral("ID_AGD")));
        EditDAT->setDate(q.Value(QStringLiteral("DAT")).toDate());
        EditHOR->setTime(q.Value(QStringLiteral("HOR")).toTime());
        // Showing the codes fills the contact data and the member answer
        // from the registers; the stored values then take their place.
        const QString company = q.Text(QStringLiteral("ID_EMP"));
        // These locals keep the stored values apart from the widgets, which the change handlers
        // overwrite while the codes are being shown.
        const QString member = q.Text(QStringLiteral("ID_ASS"));
        const QString contact = q.Text(QStringLiteral("CON"));
        const QString phone = q.Text(QStringLiteral("TEL"));
        const QString mobile = q.Text(QStringLiteral("CEL"));
        const QString mail = q.Text(QStringLiteral("MAIL"));
        const QString visibility = q.Text(QStringLiteral("TIP"));
        const QString permission = q.Text(QStringLiteral("PER"));
        const QVariant notice = q.Value(QStringLiteral("DAT_A"));
        const QString answer = q.Text(QStringLiteral("ASS"));
        const QString dismissal = q.Text(QStringLiteral("DEM"));
        const QString function = q.Text(QStringLiteral("FUNCAO"));
        const QString salary = q.Value(QStringLiteral("SALARIO")).toString();
        const QString notes = q.Text(QStringLiteral("OBS"));
        const QString status = q.Text(QStringLiteral("STATUS"));
        q.Close();

        // Must come before the contact fields: the change of code runs EditID_EMPChange, which
        // writes the company's present contact, telephones and mail over them.
        EMP->ShowCode(company);
        EditCON->setText(contact);
        SetMaskedText(EditTEL, phone);
        SetMaskedText(EditCEL, mobile);
        EditMAIL->setText(mail);
        SetPosition(EditTIP, visibility);
        SetPosition(EditPER, permission);
        // A null or invalid notice date leaves the box unticked, and Typed then passes no notice
        // date on when the appointment is saved again.
        const bool noticed = !notice.isNull() && notice.toDate().isValid();
        EditDAT_A->SetChecked(noticed);
        if (noticed)
            EditDAT_A->SetDate(notice.toDate());
        // Must come before the answer: for a member whose register says "Sim" the handler picks
        // position 0, and a stored "1" then puts "Não" back.
        ASS->ShowCode(member);
        SetPosition(EditASS, answer);
        SetPosition(EditDEM, dismissal);
        EditFUNCAO->setText(function);
        // A salary that is null or cannot be read as an amount is shown as a default Amount, the
        // same value a new appointment starts with.
        EditSALARIO->SetValue(Amount::tryFromSql(salary).value_or(Amount()));
        EditOBS->setPlainText(notes);
        SetPosition(EditSTATUS, status);
    } catch (const DbError &e) {
        ShowError(e.message());
    }
}

// Runs on each change of the code, so picking another company replaces contact data typed by hand.
// An emptied code leaves that data as it is.
void TFAGD::EditID_EMPChange()
{
    const QString code = EMP->CodeEdit->text().trimmed();
    if (code.isEmpty())
        return;
    try {
        // Uses QAUX2, leaving QAUX to loadAppointment and to the update in save.
        DataQuery &q = FDados->QAUX2;
        q.Open(QStringLiteral("Select * from EMP where ID_EMP = ") + SqlQuote(code));
        EditCON->setText(q.Text(QStringLiteral("CON")));
        SetMaskedText(EditTEL, q.Text(QStringLiteral("TEL")));
        SetMaskedText(EditCEL, q.Text(QStringLiteral("CEL")));
        // The mail column is E_MAIL in EMP but MAIL in AGD.
        EditMAIL->setText(q.Text(QStringLiteral("E_MAIL")));
        q.Close();
    } catch (const DbError &e) {
        ShowError(e.message());
    }
}

void TFAGD::EditID_ASSChange()
{
    const QString code = ASS->CodeEdit->text().trimmed();
    if (code.isEmpty())
        return;
    try {
        // The member's union flag answers "Associado"; an unknown member is not one.
        DataQuery &q = FDados->QAUX2;
        q.Open(QStringLiteral("Select * from ASS where ID_ASS = ") + SqlQuote(code));
        // Only the exact text "Sim" selects position 0; an empty flag or any other text gives
        // "Não".
        EditASS->setCurrentIndex(q.Text(QStringLiteral("ASS_SIN")) == QLatin1String("Sim") ? 0 : 1);
        q.Close();
    } catch (const DbError &e) {
        ShowError(e.message());
    }
}

// Reads the widgets without checking or changing them. The lists are passed as positions, and the
// telephones through MaskedText, the counterpart of the SetMaskedText that filled them.
AppointmentAgenda::Appointment TFAGD::Typed() const
{
    AppointmentAgenda::Appointment a;
    a.visibility = EditTIP->currentIndex();
    a.permission = EditPER->currentIndex();
    a.date = EditDAT->date();
    a.time = WholeMinute(EditHOR->time());
    a.companyCode = EMP->CodeEdit->text();
    a.contact = EditCON->text();
    a.phone = MaskedText(EditTEL);
    a.mobile = MaskedText(EditCEL);
    a.mail = EditMAIL->text();
    // Unticked, noticeDate keeps its default, although the widget still holds a date from
    // FormShow.
    if (EditDAT_A->Checked())
        a.noticeDate = EditDAT_A->Date();
    a.memberCode = ASS->CodeEdit->text();
    a.dismissal = EditDEM->currentIndex();
    a.function = EditFUNCAO->text();
    a.salary = EditSALARIO->Value();
    a.notes = EditOBS->toPlainText();
    a.status = EditSTATUS->currentIndex();
    a.memberAnswer = EditASS->currentIndex();
    return a;
}

// Turns the failures of save into messages. Closing and clearing happen only after a successful
// write, so after a message the typed values are still on the screen for another try.
void TFAGD::B_SALVARClick()
{
    // A false result ends the attempt before any field is read or anything is written.
    if (!AcceptAmountEntries(this))
        return;
    try {
        save();
    } catch (const KeyRangeFull &) {
        ShowWarning(RegisterFullMessage(QStringLiteral("Compromissos")));
    } catch (const DbError &e) {
        ShowError(e.message());
    } catch (const ConversionError &e) {
        ShowError(e.message());
    }
}

void TFAGD::save()
{
    const QString user = AppState().CurrentUserId;
    const QDateTime now = Clock::Now();
    // One reading of the clock, cut to whole seconds, serves as the stamp for either kind of
    // write.
    const QDateTime moment(now.date(), WholeSeconds(now.time()));
    const AppointmentAgenda::Appointment typed = Typed();
    if (Tag == 1) {
        const QString key = EditCOD->text();
        // A false result means the update did not go through, so the method returns before accept
        // and does not report the alteration as done.
        if (!WriteOntoStoredRow(QStringLiteral("AGD"), QStringLiteral("ID_AGD = ") + SqlQuote(key), [&] {
                FDados->QAUX.ExecSQL(AppointmentAgenda::UpdateStatement(key, user, moment, typed));
            }))
            return;
        accept();
        return;
    }
    // The result carries either the new key or what blocks the moment. When blocked, the fields
    // are left alone, so the clerk can pick another time and save again.
    const AppointmentAgenda::Booking booking = AppointmentAgenda::Book(typed, user, moment);
    if (!booking.booked()) {
        ShowWarning(AppointmentAgenda::DoubleBookingMessage(booking.blockedBy));
        return;
    }
    EditCOD->setText(booking.key);
    clearForNext();
}

// The date and the time stay, so after a booking for 14:00 the next one starts from the same day
// and 14:00. The visibility becomes Personal here, whereas a freshly opened dialog starts with
// Group.
void TFAGD::clearForNext()
{
    PairExitsHeld held(this);
    newAppointmentDefaults();
    EditTIP->setCurrentIndex(AppointmentAgenda::Personal);
    EditDAT->setFocus(Qt::OtherFocusReason);
}
