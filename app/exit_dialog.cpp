/*
 * Asks the exit question in a frameless window and leaves the answer in AppState().ExitConfirmed
 * as well as in the dialog result. The flag starts as false at construction; BSimClick turns it
 * true and accepts, while BNaoClick, which also serves Esc, turns it false and rejects. Key
 * presses pass the event filter on the buttons before the window's own handler.
 */
#include "exit_dialog.h"

#include "app/artwork.h"
#include "common/app_state.h"
#include "common/widgets/screen_fit.h"

#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

TFSN *FSN = nullptr;

namespace {
// The transparent background matters because two copies overlap: an opaque label on top would hide
// the one beneath.
QLabel *questionCopy(QWidget *parent, const QColor &colour, const QPoint &at)
{
    auto *label = new QLabel(QStringLiteral("Confirma Saída ?"), parent);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(24);
    f.setBold(true);
    f.setItalic(true);
    label->setFont(f);
    label->setStyleSheet(QStringLiteral("background: transparent; color: %1;").arg(colour.name()));
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(at.x(), at.y(), 300, 40);
    return label;
}
}

TFSN::TFSN(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    FSN = this;
    setObjectName(QStringLiteral("FSN"));
    setWindowTitle(QStringLiteral("Confirma Saída?"));
    setFixedSize(352, 213);
    // Starts as no, so closing the window without using either button does not confirm the exit.
    AppState().ExitConfirmed = false;

    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setGeometry(rect());
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setStyleSheet(QStringLiteral("QFrame#Panel1 { background: black; }"));
    auto *picture = new QLabel(panel);
    picture->setObjectName(QStringLiteral("Image1"));
    // Inset by 2 pixels on each side, 348 by 209 in the 352 by 213 window, so the panel's sunken
    // frame stays visible.
    picture->setGeometry(2, 2, width() - 4, height() - 4);
    picture->setScaledContents(true);
    picture->setPixmap(PanelPicture(picture->size(), QString()));

    // The white copy below and the black one two pixels right and one lower
    // give the black text its white edge.
    questionCopy(panel, Qt::white, QPoint(24, 60));
    // Created last, so it is stacked over the white copy; swapping the two calls would put white
    // on top.
    questionCopy(panel, Qt::black, QPoint(26, 61));

    BSim = new QPushButton(QStringLiteral("&Sim"), panel);
    BSim->setObjectName(QStringLiteral("BSim"));
    BSim->setToolTip(QStringLiteral("Confirma Saída"));
    BSim->setStatusTip(QStringLiteral("Confirma Saída"));
    BSim->setGeometry(88, 150, 80, 28);
    BNao = new QPushButton(QStringLiteral("&Não"), panel);
    BNao->setObjectName(QStringLiteral("BNao"));
    BNao->setToolTip(QStringLiteral("Cancela Saída"));
    BNao->setStatusTip(QStringLiteral("Cancela Saída"));
    BNao->setGeometry(184, 150, 80, 28);
    // Enter presses the button that has the focus, as Space does.
    for (QPushButton *b : {BSim, BNao}) {
        b->setAutoDefault(true);
        b->installEventFilter(this);
    }
    setTabOrder(BSim, BNao);
    connect(BSim, &QPushButton::clicked, this, &TFSN::BSimClick);
    connect(BNao, &QPushButton::clicked, this, &TFSN::BNaoClick);
}

void TFSN::BSimClick()
{
    // Set before accept(), because slots connected to the dialog's closing signals run inside that
    // call.
    AppState().ExitConfirmed = true;
    accept();
}

void TFSN::BNaoClick()
{
    AppState().ExitConfirmed = false;
    reject();
}

void TFSN::showEvent(QShowEvent *event)
{
    AppState().Tela = QStringLiteral("FSN");
    QDialog::showEvent(event);
    FitToScreen(this, size());
    // The question is answered from the keyboard: the button in focus shows
    // its mark from the start, not only after the first Tab.
    setAttribute(Qt::WA_KeyboardFocusChange);
    BSim->setFocus(Qt::TabFocusReason);
}

void TFSN::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        BNaoClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TFSN::eventFilter(QObject *watched, QEvent *event)
{
    // The window sees Esc before its buttons.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        BNaoClick();
        // Swallows the key, so it does not travel on to keyPressEvent and answer a second time.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
