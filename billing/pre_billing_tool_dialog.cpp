/*
 * Filters key presses for the whole application while the dialog exists, and resets shared screen
 * state when it is shown. The constructor installs the filter on qApp, so eventFilter meets a key
 * before the focused control does and hands FormKeyPress just those meant for a control of this
 * dialog; a true result stops the key there. Keys that still arrive at the dialog itself go
 * through keyPressEvent.
 */
#include "billing/pre_billing_tool_dialog.h"

#include "common/app_state.h"
#include "common/widgets/dialog_keys.h"
#include "common/widgets/screen_fit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QShowEvent>
#include <QStatusBar>

PreBillingToolDialog::PreBillingToolDialog(const QString &formName, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(formName);
    Status = new QStatusBar(this);
    Status->setObjectName(QStringLiteral("Status"));
    qApp->installEventFilter(this);
}

PreBillingToolDialog::~PreBillingToolDialog()
{
    qApp->removeEventFilter(this);
}

void PreBillingToolDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, such as restoring a minimised window;
    // running FormShow then would wipe PickerResult in mid-use.
    if (event->spontaneous())
        return;
    // Centred on its screen, never larger than it.
    FitToScreen(this, size());
    FormShow();
}

void PreBillingToolDialog::FormShow()
{
    AppState().PickerResult.clear();
    Status->showMessage(AppState().StatusBarText);
    // Override cursors form a stack, so a single restore could leave an older wait cursor in
    // force.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

void PreBillingToolDialog::B_FECHARClick()
{
    close();
}

bool PreBillingToolDialog::FormKeyPress(QKeyEvent *event)
{
    if (DialogEnterEscape(
            this, event, [this] { B_FECHARClick(); }, DialogEnter::MovesOn))
        return true;
    // Apostrophes never reach a field.
    return event->text() == QLatin1String("'");
}

bool PreBillingToolDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *w = qobject_cast<QWidget *>(watched);
    if (!w || w != QApplication::focusWidget() || (w != this && !isAncestorOf(w)) || EnterTakers.contains(w))
        return false;
    return FormKeyPress(static_cast<QKeyEvent *>(event));
}

void PreBillingToolDialog::keyPressEvent(QKeyEvent *event)
{
    // Esc and Enter were dealt with by the key preview.
    if (!SwallowEnterEscape(event))
        QDialog::keyPressEvent(event);
}
