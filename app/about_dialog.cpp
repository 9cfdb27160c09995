/*
 * Shows a frameless, fixed-size box with a painted picture and an OK button. The button's click
 * and Escape, whether it arrives at the dialog or at the button, all go through B_OKClick, so the
 * dialog ends as accepted whichever way is used.
 */
#include "about_dialog.h"

#include "app/artwork.h"
#include "common/widgets/screen_fit.h"

#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QShowEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

TFSobre *FSobre = nullptr;

TFSobre::TFSobre(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    FSobre = this;
    setObjectName(QStringLiteral("FSobre"));
    setWindowTitle(QStringLiteral("Sobre o Sistema"));
    // The extra 4 pixels leave a black border 2 wide around the 348 x 329 panel placed at (2, 2).
    setFixedSize(348 + 4, 329 + 4);
    setStyleSheet(QStringLiteral("TFSobre { background: black; }"));

    P_FUNDO = new QFrame(this);
    P_FUNDO->setObjectName(QStringLiteral("P_FUNDO"));
    P_FUNDO->setGeometry(2, 2, 348, 329);
    auto *picture = new QLabel(P_FUNDO);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setGeometry(P_FUNDO->rect());
    picture->setScaledContents(true);
    picture->setPixmap(PanelPicture(picture->size(), QStringLiteral("ORBEX - 2.0"),
                                    QStringLiteral("Sistema de Administração Sindical\n.: PRAVIA Sistemas")));

    B_OK = new QPushButton(QStringLiteral("&OK"), P_FUNDO);
    B_OK->setObjectName(QStringLiteral("B_OK"));
    B_OK->setGeometry(8, 329 - 8 - 28, 80, 28);
    B_OK->setAutoDefault(false);
    B_OK->installEventFilter(this);
    connect(B_OK, &QPushButton::clicked, this, &TFSobre::B_OKClick);
}

void TFSobre::B_OKClick()
{
    accept();
}

void TFSobre::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, such as a restore after minimising;
    // they must not refit the box.
    if (!event->spontaneous())
        FitToScreen(this, size());
}

void TFSobre::keyPressEvent(QKeyEvent *event)
{
    // QDialog itself would answer Escape with reject().
    if (event->key() == Qt::Key_Escape) {
        B_OKClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TFSobre::eventFilter(QObject *watched, QEvent *event)
{
    // The type test comes first because the cast holds only for key events.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        B_OKClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
