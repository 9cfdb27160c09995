/*
 * Shows a modal dialog with two like groups, one for the union and one for the club, and inserts
 * one ABX row for each kind the request marks as pending. The constructor builds both groups, and
 * showing the dialog enables the pending ones and dates them today. Saving takes the keys and
 * inserts the rows in one unit of work before the dialog closes. An event filter on the
 * application sees key presses ahead of the focused field, which is how Enter moves on and Ctrl+G
 * and Ctrl+R save and cancel.
 */
#include "members/withdrawal_dialog.h"

#include "app/maintenance_form.h"
#include "app/picker_launchers.h"
#include "common/app_state.h"
#include "common/clock.h"
#include "common/db.h"
#include "common/errors.h"
#include "common/sql.h"
#include "common/unit_of_work.h"
#include "common/widgets/lookup_pair.h"
#include "common/widgets/screen_fit.h"
#include "common/widgets/message_service.h"

#include <QApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {
const QString kWithdrawalDialogFormName = QStringLiteral("FABX");
}

TFABX::TFABX(WithdrawalRequest request, QWidget *parent)
    : QDialog(parent)
    , m_request(std::move(request))
{
    setObjectName(kWithdrawalDialogFormName);
    setWindowTitle(QStringLiteral("Manutenção de Acompanhamento de baixas"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    GB_SIN = buildGroup(QStringLiteral(" Baixas Sindicato "), QStringLiteral("SIN"), MTB_SIN, EditDAT_ABX_SIN,
                        EditOBS_SIN);
    GB_CLU = buildGroup(QStringLiteral(" Baixas Clube "), QStringLiteral("CLU"), MTB_CLU, EditDAT_ABX_CLU, EditOBS_CLU);
    layout->addWidget(GB_SIN);
    layout->addWidget(GB_CLU);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    B_GRAVAR = new QPushButton(QStringLiteral("&Gravar"), this);
    B_GRAVAR->setObjectName(QStringLiteral("B_GRAVAR"));
    B_CANCELAR = new QPushButton(QStringLiteral("&Cancelar"), this);
    B_CANCELAR->setObjectName(QStringLiteral("B_CANCELAR"));
    for (QPushButton *b : {B_GRAVAR, B_CANCELAR}) {
        // Enter moves to the next field here; it never presses a button.
        b->setAutoDefault(false);
        b->setDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    connect(B_GRAVAR, &QPushButton::clicked, this, [this] { B_GRAVARClick(); });
    connect(B_CANCELAR, &QPushButton::clicked, this, [this] { B_CANCELARClick(); });
    // On the application the filter is offered the events of every object, other windows included,
    // so eventFilter() has to narrow them down to this dialog.
    qApp->installEventFilter(this);
}

TFABX::~TFABX()
{
    qApp->removeEventFilter(this);
}

// The three pointer references are the caller's own members, set here, so one method builds both
// groups. The suffix completes the object names: "SIN" gives EditID_MTB_SIN, EditDAT_ABX_SIN and
// EditOBS_SIN. The widgets belong to the group and the group to the dialog, so Qt deletes them
// together.
QGroupBox *TFABX::buildGroup(const QString &title, const QString &suffix, LookupPair *&reason, QDateEdit *&date,
                             QPlainTextEdit *&notes)
{
    auto *group = new QGroupBox(title, this);
    group->setObjectName(QStringLiteral("GB_") + suffix);
    auto *grid = new QGridLayout(group);
    grid->addWidget(new QLabel(QStringLiteral("Dados do Motivo de Baixa"), group), 0, 0);
    LookupPairSettings s;
    s.table = QStringLiteral("MTB");
    s.keyWidth = 3;
    s.codeEditName = QStringLiteral("EditID_MTB_") + suffix;
    s.nameEditName = QStringLiteral("EditMTB_NOM_") + suffix;
    s.buttonName = QStringLiteral("SB_MTB_") + suffix;
    s.launcher = &OpenWithdrawalReasonSearch;
    s.savedColumn = [] { return SavedSearchColumn(QStringLiteral("FMTB")); };
    s.telaName = kWithdrawalDialogFormName;
    reason = new LookupPair(s, group);
    grid->addWidget(reason, 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("Data da Baixa"), group), 0, 1);
    date = new QDateEdit(group);
    date->setObjectName(QStringLiteral("EditDAT_ABX_") + suffix);
    date->setCalendarPopup(true);
    date->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    grid->addWidget(date, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Observações"), group), 2, 0, 1, 2);
    notes = new QPlainTextEdit(group);
    notes->setObjectName(QStringLiteral("EditOBS_") + suffix);
    notes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Enter adds a line in the notes, so Tab has to remain the key that leaves them.
    notes->setTabChangesFocus(true);
    notes->setMinimumSize(420, 70);
    grid->addWidget(notes, 3, 0, 1, 2);
    return group;
}

void TFABX::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for instance when a minimised window is
    // restored. Running FormShow() then would put today's date over the one the user chose.
    if (event->spontaneous())
        return;
    FitToScreen(this, size());
    FormShow();
}

// Sets the dates again but leaves reasons and notes as they are. Focus goes to the union's code
// when both kinds are pending, and stays where it is when neither is.
void TFABX::FormShow()
{
    GB_SIN->setEnabled(m_request.unionPending);
    GB_CLU->setEnabled(m_request.clubPending);
    EditDAT_ABX_SIN->setDate(Clock::Today());
    EditDAT_ABX_CLU->setDate(Clock::Today());
    if (m_request.unionPending)
        MTB_SIN->CodeEdit->setFocus(Qt::OtherFocusReason);
    else if (m_request.clubPending)
        MTB_CLU->CodeEdit->setFocus(Qt::OtherFocusReason);
}

QString TFABX::InsertStatement(const QString &key, const QString &kind) const
{
    // Any kind other than "C" reads the union's group.
    const bool club = kind == QLatin1String("C");
    const LookupPair *reason = club ? MTB_CLU : MTB_SIN;
    const QDateEdit *date = club ? EditDAT_ABX_CLU : EditDAT_ABX_SIN;
    const QPlainTextEdit *notes = club ? EditOBS_CLU : EditOBS_SIN;
    // The insert names no columns, so these ten values go in by position and must follow the
    // column order of ABX. A column added to or moved in the table has to be matched here.
    const QStringList values = {
        SqlQuote(key),
        SqlQuote(m_request.companyKey),
        SqlQuote(m_request.memberKey),
        SqlQuote(reason->Code()),
        SqlQuote(m_request.admissionDate),
        SqlQuote(m_request.dismissalDate),
        SqlQuote(club ? m_request.clubDate : m_request.unionDate),
        SqlDate(date->date()),
        SqlQuote(notes->toPlainText()),
        SqlQuote(kind),
    };
    return QStringLiteral("Insert into ABX values( ") + values.join(QStringLiteral(", ")) + QStringLiteral(")");
}

void TFABX::B_GRAVARClick()
{
    // Both handlers return before accept(), so after a full key range or a database error the
    // entries are still there for another try.
    try {
        RunUnitOfWork([this] {
            // The club row takes its key after the union row is written, so
            // the two get consecutive keys.
            if (m_request.unionPending)
                RunSql(InsertStatement(NextKey(QStringLiteral("ABX"), QStringLiteral("ID_ABX"), 6), QStringLiteral("S")));
            if (m_request.clubPending)
                RunSql(InsertStatement(NextKey(QStringLiteral("ABX"), QStringLiteral("ID_ABX"), 6), QStringLiteral("C")));
        });
    } catch (const KeyRangeFull &) {
        ShowWarning(RegisterFullMessage(QStringLiteral("Baixas")));
        return;
    } catch (const DbError &e) {
        ShowError(e.message());
        return;
    }
    accept();
}

void TFABX::B_CANCELARClick()
{
    reject();
}

// Returns true when the key is used up; eventFilter() passes that on and the field never gets the
// key.
bool TFABX::FormKeyPress(QKeyEvent *event)
{
    // Without the keypad flag, the exact comparisons with Ctrl below hold for Ctrl alone.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    // Only Ctrl and Alt are excluded, so Shift+Enter also moves forward, not back.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !(mods & (Qt::ControlModifier | Qt::AltModifier))) {
        focusNextPrevChild(true);
        return true;
    }
    if (mods == Qt::ControlModifier && key == Qt::Key_G && B_GRAVAR->isEnabled()) {
        B_GRAVARClick();
        return true;
    }
    if (mods == Qt::ControlModifier && key == Qt::Key_R && B_CANCELAR->isEnabled()) {
        B_CANCELARClick();
        return true;
    }
    // Apostrophes never reach a field.
    return event->text() == QLatin1String("'");
}

bool TFABX::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *w = qobject_cast<QWidget *>(watched);
    // Qt offers one key press to several objects: the window first, then the focused widget, then
    // its parents if it is ignored. Acting only at the focus widget handles each press once;
    // otherwise one Enter could skip several fields.
    if (!w || w != QApplication::focusWidget() || (w != this && !isAncestorOf(w)))
        return false;
    // The notes take Enter for a new line: key preview is off while they have the focus.
    auto *key = static_cast<QKeyEvent *>(event);
    if (w == EditOBS_SIN || w == EditOBS_CLU)
        return false;
    return FormKeyPress(key);
}

// Catches an Enter that the filter let through and the field ignored, such as Ctrl+Enter. QDialog
// would answer it by clicking a default button. Other keys go on to QDialog, so Escape still
// cancels.
void TFABX::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
