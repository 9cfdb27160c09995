/*
 * Lets the current user replace their own password in a modal dialog. Showing the dialog loads the
 * user's USR row, fills the read-only identity boxes and keeps the scrambled password in
 * m_storedPassword. Confirming scrambles the typed current password and compares it with that
 * copy, then checks that both new entries agree and writes the new one to the same row. Key
 * presses from the child widgets and from the dialog itself meet in one handler, so Enter and
 * Escape are treated alike wherever the focus is.
 */
#include "password_change_form.h"

#include "app/data_module.h"
#include "app/password.h"
#include "app/password_box.h"
#include "common/app_state.h"
#include "common/db.h"
#include "common/sql.h"
#include "common/widgets/dialog_keys.h"
#include "common/widgets/message_service.h"
#include "common/widgets/screen_fit.h"

#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

// Points to the instance constructed last; the constructor sets it.
TFSEN *FSEN = nullptr;

namespace {
// Plain notices of this form, not the "ATENÇÃO" boxes of the task forms.
void notice(const QString &text)
{
    ShowInformation(text, QStringLiteral("ORBEX - 2.0"));
}

QLineEdit *readOnlyBox(const char *name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    // Keeps Tab and mouse clicks from landing on boxes that only display the row.
    edit->setFocusPolicy(Qt::NoFocus);
    return edit;
}

QLineEdit *passwordBox(const char *name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    SetupPasswordBox(edit);
    return edit;
}
}

TFSEN::TFSEN(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    FSEN = this;
    setObjectName(QStringLiteral("FSEN"));
    setWindowTitle(QStringLiteral("Manutenção de Senhas"));
    setModal(true);

    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setFixedWidth(90);
    picture->setStyleSheet(QStringLiteral("background: #102448;"));

    EditCOD = readOnlyBox("EditCOD", this);
    EditAPE = readOnlyBox("EditAPE", this);
    EditNOM = readOnlyBox("EditNOM", this);
    EditSEN = passwordBox("EditSEN", this);
    EditNOVA1 = passwordBox("EditNOVA1", this);
    EditNOVA2 = passwordBox("EditNOVA2", this);

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Código"), EditCOD);
    fields->addRow(QStringLiteral("Apelido do Usuário"), EditAPE);
    fields->addRow(QStringLiteral("Nome do Usuário"), EditNOM);
    fields->addRow(QStringLiteral("Senha Atual"), EditSEN);
    fields->addRow(QStringLiteral("Digite Nova Senha"), EditNOVA1);
    fields->addRow(QStringLiteral("Confirme Nova Senha"), EditNOVA2);

    B_CONFIRMA = new QPushButton(QStringLiteral("C&onfirma"), this);
    B_CONFIRMA->setObjectName(QStringLiteral("B_CONFIRMA"));
    B_CANCELA = new QPushButton(QStringLiteral("&Cancela"), this);
    B_CANCELA->setObjectName(QStringLiteral("B_CANCELA"));
    // Push buttons in a QDialog are auto-default, so without this Enter could press one of them
    // besides what formKey does with the key.
    for (QPushButton *b : {B_CONFIRMA, B_CANCELA})
        b->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(B_CONFIRMA);
    buttons->addWidget(B_CANCELA);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->addWidget(new QLabel(AppState().StatusBarText, StatusBar1), 1);

    auto *right = new QVBoxLayout;
    right->addLayout(fields);
    right->addLayout(buttons);
    auto *body = new QHBoxLayout;
    body->addWidget(picture);
    body->addLayout(right, 1);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *inner = new QWidget(this);
    inner->setLayout(body);
    outer->addWidget(inner, 1);
    outer->addWidget(StatusBar1);

    setTabOrder(EditSEN, EditNOVA1);
    setTabOrder(EditNOVA1, EditNOVA2);
    setTabOrder(EditNOVA2, B_CONFIRMA);
    setTabOrder(B_CONFIRMA, B_CANCELA);

    connect(B_CONFIRMA, &QPushButton::clicked, this, &TFSEN::B_CONFIRMAClick);
    connect(B_CANCELA, &QPushButton::clicked, this, &TFSEN::B_CANCELAClick);
    // Runs after all the widgets exist, because findChildren returns only those already created; a
    // widget added below this loop would bypass formKey.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);

    adjustSize();
}

// Reads the row of AppState().CurrentUserId and returns false when there is none, leaving the
// boxes unfilled. The caller handles a DbError.
bool TFSEN::FormShow()
{
    const QString user = AppState().CurrentUserId;
    DataQuery &q = FDados->QAUX;
    // QAUX belongs to the data module and AddSql builds the statement piece by piece, so the old
    // text is cleared first.
    q.Close();
    q.ClearSql();
    q.AddSql(QStringLiteral("Select * From USR"));
    q.AddSql(QStringLiteral("Where ID_USR = ") + SqlQuote(user));
    q.Open();
    if (q.Eof())
        return false;
    EditCOD->setText(q.Text(QStringLiteral("ID_USR")));
    EditAPE->setText(q.Text(QStringLiteral("APE")));
    EditNOM->setText(q.Text(QStringLiteral("NOM")));
    // Kept as stored, in scrambled form; it is never shown and serves only for the comparison in
    // B_CONFIRMAClick.
    m_storedPassword = q.Text(QStringLiteral("SEN"));
    AppState().Tela = QStringLiteral("FSEN");
    EditSEN->setFocus();
    return true;
}

void TFSEN::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FitToScreen(this, size());
    // Stays false both when the row is missing and when a DbError is thrown, so either case closes
    // the dialog. The exception is caught here because it must not escape a Qt event handler.
    bool ready = false;
    try {
        ready = FormShow();
    } catch (const DbError &e) {
        ShowError(e.message());
    }
    // Closed once the modal loop runs: a dialog hidden while exec() is still
    // showing it would leave that loop waiting.
    if (!ready)
        QTimer::singleShot(0, this, [this] { done(QDialog::Rejected); });
}

void TFSEN::B_CONFIRMAClick()
{
    // Scrambling cannot be skipped on either side: a typed "AB" becomes "46" (row 0 column 0, row
    // 1 column 1), and that is what the column holds.
    if (EncodePassword(EditSEN->text()) != m_storedPassword) {
        notice(QStringLiteral("Senha atual inválida! Tente Novamente."));
        EditSEN->setFocus();
        return;
    }
    // Compares the raw texts, before EncodePassword trims them, so "AB" and "AB " are reported as
    // different.
    if (EditNOVA1->text() != EditNOVA2->text()) {
        notice(QStringLiteral("O conteudo do campo \"Digite Nova Senha\" está diferente do conteudo do campo "
                              "\"Confirme Nova Senha\"!"));
        EditNOVA1->setFocus();
        return;
    }
    try {
        FDados->QAUX.ExecSQL(QStringLiteral("Update USR Set SEN=") + SqlQuote(EncodePassword(EditNOVA1->text()))
                             + QStringLiteral(" Where ID_USR=") + SqlQuote(EditCOD->text()));
    } catch (const DbError &e) {
        ShowError(e.message());
        // The dialog stays open with its entries after a failed update, so the user can try again
        // or cancel.
        return;
    }
    notice(QStringLiteral("Senha alterada com Sucesso!"));
    done(QDialog::Accepted);
}

void TFSEN::B_CANCELAClick()
{
    done(QDialog::Rejected);
}

bool TFSEN::formKey(QKeyEvent *event)
{
    return DialogEnterEscape(this, event, [this] { B_CANCELAClick(); });
}

void TFSEN::keyPressEvent(QKeyEvent *event)
{
    if (!formKey(event))
        QDialog::keyPressEvent(event);
}

bool TFSEN::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sees the key before the focused child does; returning true keeps a handled key
    // from reaching that child.
    if (event->type() == QEvent::KeyPress && formKey(static_cast<QKeyEvent *>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}
