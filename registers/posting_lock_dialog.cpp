/*
 * Writes one lock date per holder into POR_PER, by an insert for a new lock or an update for an
 * altered one. The caller sets Tag, calls SetLock() for an alteration and then shows the dialog;
 * showing it fills the edits from those values. Saving settles the holder's code first, then takes
 * the branch Tag selects. SavedHolder is filled just before the dialog accepts, so it stays empty
 * after a cancelled or failed save.
 */
#include "registers/posting_lock_dialog.h"

#include "app/data_module.h"
#include "app/maintenance_form.h"
#include "app/picker_launchers.h"
#include "common/app_state.h"
#include "common/clock.h"
#include "common/db.h"
#include "common/errors.h"
#include "common/sql.h"
#include "common/widgets/lookup_pair.h"
#include "common/widgets/message_service.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Ties the code edit, the name edit and the picker button to the POR table. The object names given
// here are those of the edits and button the constructor takes from the pair.
LookupPairSettings holderPair()
{
    LookupPairSettings s;
    s.table = QStringLiteral("POR");
    s.keyColumn = QStringLiteral("ID_POR");
    s.nameColumn = QStringLiteral("DES");
    s.keyWidth = 5;
    s.codeEditName = QStringLiteral("EditID_POR");
    s.nameEditName = QStringLiteral("EditPORNOM");
    s.buttonName = QStringLiteral("SB_POR");
    s.launcher = &OpenHolderSearch;
    s.savedColumn = [] { return SavedSearchColumn(QStringLiteral("FPOR")); };
    s.clearNameWithCode = false;
    s.emptyNameOpensPicker = false;
    return s;
}
} // namespace

TFPOR_PER::TFPOR_PER(QWidget *parent)
    : EditDialog(parent)
{
    setObjectName(QStringLiteral("FPOR_PER"));
    DiscardApostrophe = true;
    setWindowTitle(QStringLiteral("Manutenção de Bloqueio de Lançamentos / Portador"));
    setModal(true);

    auto *outer = new QVBoxLayout(this);
    outer->addWidget(new QLabel(QStringLiteral("Portador (Código / Nome)"), this));
    Holder = new LookupPair(holderPair(), this);
    // These members only point at the pair's own widgets, so that the rest of the dialog can reach
    // them directly; the pair must be built first.
    EditID_POR = Holder->CodeEdit;
    EditPORNOM = Holder->NameEdit;
    SB_POR = Holder->Button;
    outer->addWidget(Holder);

    auto *dateRow = new QHBoxLayout;
    auto *dateLabel = new QLabel(QStringLiteral("Data Bloqueio"), this);
    EditDAT = new QDateEdit(this);
    EditDAT->setObjectName(QStringLiteral("EditDAT"));
    EditDAT->setCalendarPopup(true);
    EditDAT->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    EditDAT->setDate(Clock::Today());
    dateLabel->setBuddy(EditDAT);
    dateRow->addWidget(dateLabel);
    dateRow->addWidget(EditDAT);
    dateRow->addStretch(1);
    outer->addLayout(dateRow);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    AddSaveCancel(buttons);
    outer->addLayout(buttons);
    // The date edit's keys reach its inner line edit.
    MoveOnEnter({EditID_POR, EditPORNOM, EditDAT, EditDAT->findChild<QLineEdit *>()});
}

// Only stores the values. The edits receive them in FormShow(), so a call made while the dialog is
// already visible changes nothing on screen.
void TFPOR_PER::SetLock(const QString &holderId, const QString &holderName, const QDate &date)
{
    m_holderId = holderId;
    m_holderName = holderName;
    m_date = date;
}

void TFPOR_PER::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimized window is
    // restored. Filling the edits again then would throw away what the user has typed.
    if (!event->spontaneous())
        FormShow();
}

void TFPOR_PER::FormShow()
{
    // An alteration changes the date of one holder's lock: an edited code
    // would move the lock of another holder instead.
    const bool altering = Tag == 1;
    EditID_POR->setReadOnly(altering);
    EditPORNOM->setReadOnly(altering);
    SB_POR->setEnabled(!altering);
    if (altering) {
        Holder->SetCodeQuietly(m_holderId);
        Holder->SetName(m_holderName);
        // A lock stored without a valid date opens on today's date, since a QDate that is not
        // valid cannot be put into the edit.
        EditDAT->setDate(m_date.isValid() ? m_date : Clock::Today());
        EditDAT->setFocus(Qt::OtherFocusReason);
    } else {
        Holder->Clear();
        EditDAT->setDate(Clock::Today());
        EditID_POR->setFocus(Qt::OtherFocusReason);
    }
}

// Each early return leaves the dialog open with its entries, so the user can correct them and save
// again. Only a completed write reaches accept().
void TFPOR_PER::B_SALVARClick()
{
    try {
        // The code is padded and must name a holder, as leaving the code edit
        // makes it; a code typed and saved at once would otherwise lock
        // nobody.
        if (Tag == 0 && !Holder->Code().isEmpty())
            Holder->CodeExit();
        // Read after CodeExit(), because leaving the code edit can change the code; the same value
        // then serves the check, the statement and SavedHolder.
        const QString holder = Holder->Code();
        if (holder.isEmpty()) {
            ShowWarning(Worded(kNothingInformedMessage, QStringLiteral("Portador"), QStringLiteral("o")));
            EditID_POR->setFocus(Qt::OtherFocusReason);
            return;
        }
        const QString date = SqlDate(EditDAT->date());
        if (Tag == 1) {
            // The update runs as a callback of WriteOntoStoredRow, with the same key in both
            // conditions. When that call reports false, the dialog stays open and SavedHolder
            // stays empty.
            if (!WriteOntoStoredRow(QStringLiteral("POR_PER"), QStringLiteral("ID_POR = ") + SqlQuote(holder), [&] {
                    FDados->QAUX.ExecSQL(QStringLiteral("Update POR_PER Set DAT=") + date
                                         + QStringLiteral(" Where ID_POR=") + SqlQuote(holder));
                }))
                return;
            SavedHolder = holder;
            accept();
            return;
        }
        const QString taken = QStringLiteral("Portador já cadastrado no Bloqueio de Lançamentos! Favor verificar.");
        DataQuery &q = FDados->QAUX;
        // Looking first gives the usual duplicate its warning without attempting an insert. It
        // cannot rule out a lock added between this query and the insert, which is why the
        // duplicate key is handled below as well.
        q.Open(QStringLiteral("Select * From POR_PER Where (ID_POR = ") + SqlQuote(holder) + QStringLiteral(")"));
        const bool locked = !q.Eof();
        // The same query object runs the insert next, so its result is read into a flag and closed
        // first.
        q.Close();
        if (locked) {
            ShowWarning(taken);
            EditID_POR->setFocus(Qt::OtherFocusReason);
            return;
        }
        try {
            // No columns are named, so the values must follow the order of the table: holder, then
            // date.
            q.ExecSQL(QStringLiteral("Insert Into POR_PER Values (") + SqlQuote(holder) + QStringLiteral(", ") + date
                      + QStringLiteral(")"));
        } catch (const DbError &e) {
            // Another station locked the same holder a moment ago.
            if (!e.isDuplicateKey())
                throw;
            // Other database errors were rethrown above and reach the outer handler, which shows
            // their own message.
            ShowWarning(taken);
            EditID_POR->setFocus(Qt::OtherFocusReason);
            return;
        }
        // Emptied and left open, the dialog looked as if nothing had been
        // saved, and a second save met the lock just written.
        SavedHolder = holder;
        accept();
    } catch (const DbError &e) {
        ShowError(e.message());
    } catch (const ConversionError &e) {
        ShowError(e.message());
    }
}
