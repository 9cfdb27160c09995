/*
 * Runs one login attempt at a time against the USR table and leaves the outcome to a subclass.
 * Showing the form fills the list; buttons, double click and Enter in the password box all end in
 * B_EntrarClick, which checks the master password first, then the selected user, and counts
 * failures. The base grants nothing itself: it calls UserAccepted, MasterPasswordAccepted,
 * TriesExhausted or Cancelled, and TFEntrada turns these into the shared application state and the
 * dialog's result. The list and the lookup share the query FDados->QAUX.
 */
#include "login_form.h"

#include "app/access_control.h"
#include "app/artwork.h"
#include "app/data_module.h"
#include "app/password.h"
#include "app/password_box.h"
#include "common/app_state.h"
#include "common/db.h"
#include "common/sql.h"
#include "common/widgets/dialog_keys.h"
#include "common/widgets/message_service.h"
#include "common/widgets/screen_fit.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QVBoxLayout>

TFEntrada *FEntrada = nullptr;

namespace {
// Has to be in upper case, since the password box upper-cases what is typed and a lower-case
// letter here could never match.
const QString kMasterPassword = QStringLiteral("QJX");
// A try without a known user is logged under this user and record.
const QString kUnknownUser = QStringLiteral("00000");
}

// Widgets must be created before the closing loop: findChildren sees only those that already
// exist, and a control added later would bypass eventFilter.
TLoginFormBase::TLoginFormBase(const QString &title, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setWindowTitle(QStringLiteral("Controle de Acesso"));
    setModal(true);

    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Panel1"));
    frame->setFrameShape(QFrame::Box);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);

    auto *picture = new QLabel(frame);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setFixedSize(140, 220);
    picture->setScaledContents(true);
    picture->setPixmap(PanelPicture(picture->size(), QStringLiteral("ORBEX")));

    Label_T1 = new QLabel(title, frame);
    Label_T1->setObjectName(QStringLiteral("Label_T1"));
    QFont titleFont = Label_T1->font();
    titleFont.setPixelSize(16);
    titleFont.setBold(true);
    Label_T1->setFont(titleFont);

    auto *listCaption = new QLabel(QStringLiteral("Lista de Usuários"), frame);
    CB_USR = new QListWidget(frame);
    CB_USR->setObjectName(QStringLiteral("CB_USR"));
    CB_USR->setSelectionMode(QAbstractItemView::SingleSelection);
    listCaption->setBuddy(CB_USR);

    auto *passwordCaption = new QLabel(QStringLiteral("Senha"), frame);
    EditSEN = new QLineEdit(frame);
    EditSEN->setObjectName(QStringLiteral("EditSEN"));
    SetupPasswordBox(EditSEN);
    passwordCaption->setBuddy(EditSEN);

    B_Entrar = new QPushButton(QStringLiteral("&Entrar"), frame);
    B_Entrar->setObjectName(QStringLiteral("B_Entrar"));
    B_Cancelar = new QPushButton(QStringLiteral("&Cancelar"), frame);
    B_Cancelar->setObjectName(QStringLiteral("B_Cancelar"));
    // With autoDefault on, QDialog would click a button on Enter by itself; Enter is left to
    // EditSENKeyDown and formKey.
    for (QPushButton *b : {B_Entrar, B_Cancelar}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    Label_T3 = new QLabel(AppState().SystemName + QStringLiteral(" - ") + AppState().SystemVersion, frame);
    Label_T3->setObjectName(QStringLiteral("Label_T3"));

    Status = new QStatusBar(frame);
    Status->setObjectName(QStringLiteral("Status"));
    Status->setSizeGripEnabled(false);
    // Read once, so the shared state must hold the text before the form is built; the main
    // window's constructor sets it.
    auto *statusText = new QLabel(AppState().StatusBarText, Status);
    statusText->setObjectName(QStringLiteral("StatusText"));
    Status->addWidget(statusText, 1);

    auto *fields = new QVBoxLayout;
    fields->addWidget(Label_T1);
    fields->addWidget(listCaption);
    fields->addWidget(CB_USR, 1);
    fields->addWidget(passwordCaption);
    fields->addWidget(EditSEN);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(B_Entrar);
    buttons->addWidget(B_Cancelar);
    fields->addLayout(buttons);
    fields->addWidget(Label_T3);
    auto *body = new QHBoxLayout;
    body->addWidget(picture);
    body->addLayout(fields, 1);
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(6, 6, 6, 0);
    column->addLayout(body, 1);
    column->addWidget(Status);
    setFixedSize(440, 300);

    connect(B_Entrar, &QPushButton::clicked, this, &TLoginFormBase::B_EntrarClick);
    connect(B_Cancelar, &QPushButton::clicked, this, &TLoginFormBase::B_CancelarClick);
    connect(CB_USR, &QListWidget::itemClicked, this, &TLoginFormBase::CB_USRClick);
    // The first click of a double click has already moved the focus to the password box; the try
    // then uses whatever that box holds, and an empty box counts as a try too.
    connect(CB_USR, &QListWidget::itemDoubleClicked, this, &TLoginFormBase::B_EntrarClick);

    // The form sees every key before its controls.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

// Copies each key out of QAUX into its item, because B_EntrarClick reopens the same query for its
// lookup.
void TLoginFormBase::FormShow()
{
    CB_USR->clear();
    try {
        DataQuery &q = FDados->QAUX;
        q.Open(QStringLiteral("Select * From USR Where (SIT = 'A') Order By APE"));
        for (; !q.Eof(); q.Next()) {
            // Passing the list as parent both appends the item and gives the list its ownership,
            // so clear() deletes it.
            auto *item = new QListWidgetItem(q.Text(QStringLiteral("APE")), CB_USR);
            item->setData(Qt::UserRole, q.Text(QStringLiteral("ID_USR")));
        }
    } catch (const DbError &e) {
        // The list stays empty; the master password and Cancelar still work.
        ShowError(e.message());
    }
    // On an empty list the current row stays -1, and a try then takes the branch for no user
    // found.
    if (CB_USR->count() > 0)
        CB_USR->setCurrentRow(0);
}

void TLoginFormBase::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, such as a restore after minimising, and
    // needs no new fitting.
    if (!event->spontaneous())
        FitToScreen(this, size());
    FormShow();
    EditSEN->setFocus();
}

void TLoginFormBase::CB_USRClick()
{
    EditSEN->setFocus();
}

// The master password and an accepted user return early; the failures fall through to the try
// limit at the end.
void TLoginFormBase::B_EntrarClick()
{
    try {
        // Compared as typed: the box upper-cases, so "qjx" never reaches here.
        if (EditSEN->text() == kMasterPassword) {
            MasterPasswordAccepted();
            return;
        }
        // Counted before the lookup, so a try that ends in a database error counts as well.
        // Nothing resets the counter: it lasts as long as the form object, and the main window
        // builds a new form for each login.
        ++m_tries;
        QString userId;
        QString nickname;
        QString stored;
        bool found = false;
        // The current item can be unselected, for instance after a Ctrl+click on it, so both
        // conditions are needed to say that a user was picked.
        if (QListWidgetItem *item = CB_USR->currentItem(); item && item->isSelected()) {
            // By the key the list kept, not by nickname: two users may share one.
            DataQuery &q = FDados->QAUX;
            q.Close();
            q.ClearSql();
            q.AddSql(QStringLiteral("Select * From USR"));
            q.AddSql(QStringLiteral("Where ID_USR = ") + SqlQuote(item->data(Qt::UserRole).toString()));
            q.Open();
            if (!q.Eof()) {
                found = true;
                userId = q.Text(QStringLiteral("ID_USR"));
                nickname = q.Text(QStringLiteral("APE"));
                stored = q.Text(QStringLiteral("SEN"));
            }
        }
        // Covers both no selection and a user whose row has gone since the list was filled.
        if (!found) {
            WriteAccessLog(kUnknownUser, LogForm(), QStringLiteral("0"), LogOperation::Insert,
                           QStringLiteral("Nenhum usuário informado"));
            ShowWarning(QStringLiteral("Nenhum usuário informado ou não encontrado! Favor Verificar"));
            if (CB_USR->count() > 0) {
                CB_USR->setFocus();
            } else {
                // With nobody to pick only the password can be tried again
                // (the master password on a fresh database).
                EditSEN->clear();
                EditSEN->setFocus();
            }
        } else if (EncodePassword(EditSEN->text()) != stored) {
            // The stored value is never decoded: the typed text is encoded and the two results are
            // compared.
            WriteAccessLog(userId, LogForm(), userId, LogOperation::Insert, QStringLiteral("Senha inválida"));
            ShowWarning(QStringLiteral("Senha Inválida!"));
            // Retyped from scratch: an appended attempt would cost another try.
            EditSEN->clear();
            EditSEN->setFocus();
        } else {
            // Returning here skips the limit below, so a correct fourth try is still accepted
            // although m_tries is already 4.
            UserAccepted(userId, nickname);
            return;
        }
        // Three failures leave m_tries at 3 and the form open; the fourth makes it 4 and ends the
        // login, adding a second log row after the one for its own cause.
        if (m_tries > 3) {
            WriteAccessLog(userId, LogForm(), userId, LogOperation::Insert,
                           QStringLiteral("Nº de tentativas de acesso esgotadas"));
            TriesExhausted();
        }
    } catch (const DbError &e) {
        // Nothing was granted: the form stays open for another try or Cancelar.
        ShowError(e.message());
    }
}

void TLoginFormBase::B_CancelarClick()
{
    Cancelled();
}

// Cancelled must close through done(), as TFEntrada does; calling reject() from it would come back
// here without end.
void TLoginFormBase::reject()
{
    // Esc and the window manager's close both mean Cancelar.
    B_CancelarClick();
}

// In single selection mode setCurrentRow also selects the row, which B_EntrarClick requires. The
// focus stays in the password box.
void TLoginFormBase::selectRow(int row)
{
    CB_USR->setCurrentRow(row);
}

// A false result lets the password box handle the key itself. Home on the first row and End on the
// last therefore move the text cursor instead.
bool TLoginFormBase::EditSENKeyDown(QKeyEvent *event)
{
    const int count = CB_USR->count();
    const int row = CB_USR->currentRow();
    switch (event->key()) {
    case Qt::Key_Home:
        if (count > 0 && row != 0) {
            selectRow(0);
            return true;
        }
        return false;
    case Qt::Key_End:
        if (count > 0 && row != count - 1) {
            selectRow(count - 1);
            return true;
        }
        return false;
    case Qt::Key_Up:
        // Wraps round: with 3 users, Up on row 0 goes to row 2, and so does Up with no current row
        // (-1). On an empty list the key is still consumed.
        if (count > 0)
            selectRow(row <= 0 ? count - 1 : row - 1);
        return true;
    case Qt::Key_Down:
        // With 3 users, Down on row 2 returns to row 0, and from -1 it also starts at row 0.
        if (count > 0)
            selectRow(row < 0 || row >= count - 1 ? 0 : row + 1);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        B_EntrarClick();
        return true;
    default:
        return false;
    }
}

// Shared by eventFilter, for keys aimed at a control, and keyPressEvent, for keys that reach the
// dialog itself.
bool TLoginFormBase::formKey(QKeyEvent *event)
{
    return DialogEnterEscape(this, event, [this] { B_CancelarClick(); });
}

void TLoginFormBase::keyPressEvent(QKeyEvent *event)
{
    if (!formKey(event))
        QDialog::keyPressEvent(event);
}

bool TLoginFormBase::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape)
            return formKey(key);
        // Returns either way, so Enter here makes a try and is not offered to formKey by this
        // call.
        if (watched == EditSEN)
            return EditSENKeyDown(key);
        if (formKey(key))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

TFEntrada::TFEntrada(QWidget *parent)
    : TLoginFormBase(QStringLiteral("Controle de Segurança"), parent)
{
    FEntrada = this;
    setObjectName(QStringLiteral("FEntrada"));
    // Withdrawn before anything is asked, which also covers a change of user: only an accepted
    // login sets it again, and the main window reads it once exec() returns.
    AppState().AccessGranted = false;
}

QString TFEntrada::LogForm() const
{
    return QStringLiteral("FEntrada");
}

void TFEntrada::MasterPasswordAccepted()
{
    // The row first: a log that cannot be written grants nothing.
    WriteAccessLog(kBuiltInUser, LogForm(), kBuiltInUser, LogOperation::Insert,
                   QStringLiteral("Entrada de usuário sem restrições"));
    ApplicationState &state = AppState();
    state.CurrentUserId = kBuiltInUser;
    // Both copies of the id are set together, just as the main window clears both on a change of
    // user.
    state.CurrentUserIdCopy = kBuiltInUser;
    // The panel names who is working: records stamped from it must not carry
    // the previous user's nickname.
    state.CurrentUserNick = kBuiltInUser;
    state.AccessGranted = true;
    done(QDialog::Accepted);
}

// Logs before touching the state, as for the master password. A DbError from the log is caught in
// B_EntrarClick, leaving access ungranted and the form open.
void TFEntrada::UserAccepted(const QString &userId, const QString &nickname)
{
    WriteAccessLog(userId, LogForm(), userId, LogOperation::Insert,
                   QStringLiteral("Autorização de acesso consedida"));
    ApplicationState &state = AppState();
    state.CurrentUserId = userId;
    state.CurrentUserIdCopy = userId;
    state.CurrentUserNick = nickname;
    state.AccessGranted = true;
    done(QDialog::Accepted);
}

void TFEntrada::TriesExhausted()
{
    // The main window decides by this flag, not by the dialog's result code, and ends the program
    // when it is false.
    AppState().AccessGranted = false;
    done(QDialog::Rejected);
}

void TFEntrada::Cancelled()
{
    AppState().AccessGranted = false;
    done(QDialog::Rejected);
}
