/*
 * Lets the user enter a new contact or alter an existing one in the TEL table. The caller sets
 * Tag, ContactCode and FullMessage before showing the dialog; FormShow then either clears the
 * fields (Tag 0) or loads the contact. Saving goes through B_SALVARClick, which turns exceptions
 * into messages, to save, which writes the row and its access-log entry. After an insert the
 * dialog stays open, cleared for another contact, while an alteration closes it. SavedCode holds
 * the code saved last for the caller to read.
 */
#include "services/phone_book_dialog.h"

#include "app/access_control.h"
#include "app/data_module.h"
#include "common/text_utils.h"
#include "common/app_state.h"
#include "common/clock.h"
#include "common/errors.h"
#include "common/sql.h"
#include "common/unit_of_work.h"
#include "common/widgets/edit_mask.h"
#include "common/widgets/message_service.h"
#include "common/widgets/ticked_date_time_edit.h"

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
#include <QVBoxLayout>

namespace {
const QString kPhoneBookDialogFormKey = QStringLiteral("FTEL");
} // namespace

TFTEL::TFTEL(QWidget *parent)
    : EditDialog(parent)
{
    setObjectName(QStringLiteral("FTEL"));
    setWindowTitle(QStringLiteral("Manutenção de Agenda de Telefones"));
    // Customised hints with only the title bar leave out the system menu and the close button.
    setWindowFlags(Qt::Dialog | Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    resize(592, 196);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 0);
    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setStyleSheet(QStringLiteral("QFrame#Panel1 { background: silver; }"));
    auto *grid = new QGridLayout(panel);
    grid->setVerticalSpacing(1);
    // Each logical row takes two grid rows, the caption above its control: row 1 puts the caption
    // in grid row 2 and the control in grid row 3.
    const auto place = [&](int row, int column, const QString &caption, QWidget *w, int span = 1) {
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

    EditCOD = line("EditCOD");
    EditCOD->setReadOnly(true);
    // The code is assigned by the program, so the field is display only and the keyboard order
    // passes over it.
    EditCOD->setFocusPolicy(Qt::NoFocus);
    EditCOD->setMaximumWidth(70);
    place(0, 0, QStringLiteral("Código"), EditCOD);
    EditDAT = new QDateEdit(panel);
    EditDAT->setObjectName(QStringLiteral("EditDAT"));
    EditDAT->setCalendarPopup(true);
    EditDAT->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    place(0, 1, QStringLiteral("Data Cadastro"), EditDAT);
    EditNOM = line("EditNOM");
    EditNOM->setMaxLength(50);
    SetUpperCase(EditNOM);
    // Wide enough for a full name as clerks type it, not only its tail.
    EditNOM->setMinimumWidth(EditNOM->fontMetrics().horizontalAdvance(QString(32, QLatin1Char('N'))) + 16);
    place(0, 2, QStringLiteral("Nome"), EditNOM);
    EditDAT_N = new TickedDateTimeEdit(TickedDateTimeEdit::Kind::Date, QStringLiteral("EditDAT_N"),
                                       QStringLiteral("Nascimento"), panel);
    // This control is given its own caption, so it bypasses place and spans both grid rows of the
    // first logical row, aligned to the bottom with its neighbours.
    grid->addWidget(EditDAT_N, 0, 3, 2, 1, Qt::AlignBottom);

    EditCEL = line("EditCEL");
    ApplyEditMask(EditCEL, PhoneEditMask);
    place(1, 0, QStringLiteral("Celular"), EditCEL);
    EditTEL = line("EditTEL");
    ApplyEditMask(EditTEL, PhoneEditMask);
    place(1, 1, QStringLiteral("Telefone"), EditTEL);
    EditTIP = new QComboBox(panel);
    EditTIP->setObjectName(QStringLiteral("EditTIP"));
    // The position is what TIP stores, and the browser's list decodes it with the same three names
    // in the same order, so the two lists must change together.
    EditTIP->addItems({QStringLiteral("Pessoal"), QStringLiteral("Grupo"), QStringLiteral("Todos")});
    place(1, 2, QStringLiteral("Disponível"), EditTIP);
    EditOBS = new QPlainTextEdit(panel);
    EditOBS->setObjectName(QStringLiteral("EditOBS"));
    EditOBS->setTabChangesFocus(true);
    EditOBS->setFixedHeight(EditOBS->fontMetrics().height() * 3 + 12);
    auto *obsLabel = new QLabel(QStringLiteral("Observações"), panel);
    obsLabel->setBuddy(EditOBS);
    grid->addWidget(obsLabel, 2, 3);
    // Spans grid rows 3 to 5, beside the phones and the e-mail; place would have given it a single
    // row.
    grid->addWidget(EditOBS, 3, 3, 3, 1);
    EditMAIL = line("EditMAIL");
    EditMAIL->setMaxLength(100);
    SetLowerCase(EditMAIL);
    place(2, 0, QStringLiteral("e-mail"), EditMAIL, 3);
    grid->setColumnStretch(2, 1);
    outer->addWidget(panel);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    AddSaveCancel(buttons);
    outer->addLayout(buttons);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    outer->addWidget(StatusBar1);

    // Enter moves on from every field, the notes included.
    MoveOnEnterEverywhere();
}

void TFTEL::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. Loading again then would throw away what has been typed.
    if (!event->spontaneous())
        FormShow();
}

// Used both when the dialog opens for a new contact and after each insert. SavedCode is left
// alone, so the caller still learns which contact was saved last.
void TFTEL::clearForNext()
{
    EditCOD->clear();
    EditDAT->setDate(Clock::Today());
    EditNOM->clear();
    // Today's date is set even though the box ends up unticked, so that ticking it starts from
    // today and not from the previous contact's birth date.
    EditDAT_N->SetDate(Clock::Today());
    EditDAT_N->SetChecked(false);
    SetMaskedText(EditCEL, QString());
    SetMaskedText(EditTEL, QString());
    EditTIP->setCurrentIndex(0);
    EditMAIL->clear();
    EditOBS->clear();
}

void TFTEL::FormShow()
{
    StatusBar1->showMessage(AppState().StatusBarText);
    EditDAT_N->SetChecked(true);
    EditDAT_N->SetDate(Clock::Today());
    // Tag 0 means a new contact; any other value loads the one named by ContactCode.
    if (Tag == 0) {
        clearForNext();
    } else {
        try {
            DataQuery &q = FDados->QAUX;
            q.Open(QStringLiteral("Select * FROM TEL\nWhere (ID_TEL = ") + SqlQuote(ContactCode) + QStringLiteral(")"));
            if (q.Eof()) {
                // Deleted by another station since the list showed it.
                q.Close();
                CloseAsRowGone();
                // Leaves before the focus and Tela are set, as the dialog is closing.
                return;
            }
            EditCOD->setText(q.Text(QStringLiteral("ID_TEL")));
            const QDate registered = q.Value(QStringLiteral("DAT")).toDate();
            // A missing or unreadable registration date is shown as today, and saving then stores
            // that date.
            EditDAT->setDate(registered.isValid() ? registered : Clock::Today());
            EditNOM->setText(q.Text(QStringLiteral("NOM")));
            const QVariant born = q.Value(QStringLiteral("DAT_N"));
            // A null or invalid birth date leaves the box unticked, which birthDateSql writes back
            // as Null. The date itself stays at today, as set above.
            EditDAT_N->SetChecked(!born.isNull() && born.toDate().isValid());
            if (EditDAT_N->Checked())
                EditDAT_N->SetDate(born.toDate());
            SetMaskedText(EditCEL, q.Text(QStringLiteral("CEL")));
            SetMaskedText(EditTEL, q.Text(QStringLiteral("TEL")));
            const int kind = q.Text(QStringLiteral("TIP")).toInt();
            EditTIP->setCurrentIndex(kind >= 0 && kind < EditTIP->count() ? kind : 0);
            EditMAIL->setText(q.Text(QStringLiteral("MAIL")));
            EditOBS->setPlainText(q.Text(QStringLiteral("OBS")));
            q.Close();
        } catch (const DbError &e) {
            ShowError(e.message());
        }
    }
    EditNOM->setFocus(Qt::OtherFocusReason);
    AppState().Tela = objectName();
}

QString TFTEL::birthDateSql() const
{
    // Null goes into the statement as a bare SQL keyword; quoted, it would be a piece of text.
    return EditDAT_N->Checked() ? SqlDate(EditDAT_N->Date()) : QStringLiteral("Null");
}

// An exception leaves save before it reaches clearForNext or accept, so the dialog stays open with
// everything typed still in place. KeyRangeFull gets the text the caller supplied in FullMessage,
// the others their own.
void TFTEL::B_SALVARClick()
{
    try {
        save();
    } catch (const KeyRangeFull &) {
        ShowWarning(FullMessage);
    } catch (const DbError &e) {
        ShowError(e.message());
    } catch (const ConversionError &e) {
        ShowError(e.message());
    }
}

void TFTEL::save()
{
    const QString name = EditNOM->text();
    if (name.isEmpty()) {
        ShowWarning(QStringLiteral("Nenhum Nome informado! Favor verificar."));
        EditNOM->setFocus(Qt::OtherFocusReason);
        return;
    }
    const QString user = AppState().CurrentUserId;
    DataQuery &q = FDados->QAUX;
    // Only new contacts are checked for a name already taken, and only among the current user's
    // own; two users may each have a contact of the same name.
    if (Tag == 0) {
        q.Open(QStringLiteral("Select * From TEL Where (ID_USR = ") + SqlQuote(user) + QStringLiteral(") and (NOM = ")
               + SqlQuote(name) + QStringLiteral(")"));
        const bool taken = !q.Eof();
        // The code is read before Close, while the query still stands on the row found.
        const QString found = taken ? q.Text(QStringLiteral("ID_TEL")) : QString();
        q.Close();
        if (taken) {
            ShowWarning(QStringLiteral("Agenda de Telefones já possui Nome com o Código [ '") + found
                        + QStringLiteral("' ]! Favor verificar."));
            EditNOM->setFocus(Qt::OtherFocusReason);
            return;
        }
        QString key;
        // The key, the log entry and the row belong to one unit of work, so a failed insert does
        // not leave a log entry for a contact that was not stored. The lambda fills key by
        // reference for use afterwards.
        RunUnitOfWork([&] {
            key = NextKey(QStringLiteral("TEL"), QStringLiteral("ID_TEL"), 6);
            WriteAccessLog(user, kPhoneBookDialogFormKey, key, LogOperation::Insert,
                           QStringLiteral("FTEL - Inserindo Dados"));
            // The insert names no columns, so these values must follow the column order of the TEL
            // table exactly; a column added to the table needs its value here too.
            const QStringList values = {
                SqlQuote(key),
                SqlQuote(name),
                SqlDate(EditDAT->date()),
                birthDateSql(),
                SqlQuote(MaskedText(EditCEL)),
                SqlQuote(MaskedText(EditTEL)),
                SqlQuote(EditMAIL->text()),
                SqlQuote(QString::number(EditTIP->currentIndex())),
                SqlQuote(user),
                SqlQuote(EditOBS->toPlainText()),
            };
            q.ExecSQL(QStringLiteral("Insert Into TEL Values (") + values.join(QStringLiteral(", "))
                      + QStringLiteral(")"));
        });
        EditCOD->setText(key);
        // Set only once the unit of work has returned without an exception, so the caller is not
        // given a code that was not stored.
        SavedCode = key;
        clearForNext();
        EditNOM->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The code comes from the field FormShow filled from the stored row.
    const QString key = EditCOD->text();
    const bool written = WriteOntoStoredRow(QStringLiteral("TEL"), QStringLiteral("ID_TEL = ") + SqlQuote(key), [&] {
        WriteAccessLog(user, kPhoneBookDialogFormKey, key, LogOperation::Alter,
                       QStringLiteral("FTEL - Alterando Dados"));
        // ID_USR is not among the columns set, so an altered contact keeps its owner.
        q.ExecSQL(QStringLiteral("Update TEL Set DAT=") + SqlDate(EditDAT->date()) + QStringLiteral(", NOM=")
                  + SqlQuote(name) + QStringLiteral(", DAT_N=") + birthDateSql() + QStringLiteral(", CEL=")
                  + SqlQuote(MaskedText(EditCEL)) + QStringLiteral(", TEL=") + SqlQuote(MaskedText(EditTEL))
                  + QStringLiteral(", TIP=") + SqlQuote(QString::number(EditTIP->currentIndex()))
                  + QStringLiteral(", MAIL=") + SqlQuote(EditMAIL->text()) + QStringLiteral(", OBS=")
                  + SqlQuote(EditOBS->toPlainText()) + QStringLiteral(" Where ID_TEL=") + SqlQuote(key));
    });
    // Nothing was written: SavedCode keeps its earlier value and accept is not called from here.
    if (!written)
        return;
    SavedCode = key;
    accept();
}
