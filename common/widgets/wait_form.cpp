/*
 * Shows a small wait panel and the wait cursor around a slow step. WaitWindowScope creates the
 * window, shows it and runs pending events so that it appears before the caller blocks; its
 * destructor deletes the window, which also gives the cursor back.
 */
#include "wait_form.h"

#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

TFAGUARDE::TFAGUARDE(QWidget *parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog)
{
    setObjectName(QStringLiteral("FAGUARDE"));
    setWindowTitle(QStringLiteral("Aguarde . . ."));
    setFixedSize(352, 213);
    setModal(false);

    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setStyleSheet(QStringLiteral("QFrame#Panel1 { background: black; border: 3px solid #404040; }"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(panel);

    STATUS = new QLabel(QStringLiteral("<<< A G U A R D E >>>"), panel);
    STATUS->setObjectName(QStringLiteral("STATUS"));
    STATUS->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(13);
    f.setBold(true);
    STATUS->setFont(f);
    STATUS->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    auto *inner = new QVBoxLayout(panel);
    inner->addStretch(1);
    inner->addWidget(STATUS);
    inner->addSpacing(16);

    // On a 1920x1080 screen at the origin the centres are (959, 539) and (175, 106), so the window
    // goes to (784, 433).
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

TFAGUARDE::~TFAGUARDE()
{
    // Override cursors form a stack, so one is popped only if showEvent pushed one.
    if (m_hourglass)
        QApplication::restoreOverrideCursor();
}

void TFAGUARDE::SetStatus(const QString &text)
{
    STATUS->setText(text);
    STATUS->repaint();
}

void TFAGUARDE::showEvent(QShowEvent *event)
{
    // The flag keeps a window shown twice from pushing a second cursor that the destructor would
    // not pop.
    if (!m_hourglass) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_hourglass = true;
    }
    QDialog::showEvent(event);
}

void ShowWaitForm()
{
    // The scope ends at the closing brace, so the window is gone on return.
    WaitWindowScope scope;
}

WaitWindowScope::WaitWindowScope(const QString &status)
    : m_form(new TFAGUARDE)
{
    if (!status.isEmpty())
        m_form->STATUS->setText(status);
    m_form->show();
    // This runs other pending events too, so slots may execute before the constructor returns.
    QApplication::processEvents();
}

WaitWindowScope::~WaitWindowScope()
{
    delete m_form;
}
