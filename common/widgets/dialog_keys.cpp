/*
 * Gives dialogs one shared reading of Enter and Esc, and a test for whether the focused widget
 * should keep Ctrl+A. DialogEnterEscape acts on the key, while SwallowEnterEscape only accepts it
 * so that it goes no further.
 */
#include "common/widgets/dialog_keys.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QWidget>

namespace {

// The dialog's own step to the next control (what Tab does), reached from
// outside the dialog's class.
struct FocusStep : QWidget {
    static bool Next(QWidget *dialog)
    {
        // focusNextPrevChild is protected, so its address is taken through this derived struct;
        // the call stays virtual, and a dialog's own override runs.
        bool (QWidget::*step)(bool) = &FocusStep::focusNextPrevChild;
        return (dialog->*step)(true);
    }
};

bool isEnter(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

} // namespace

bool DialogEnterEscape(QWidget *dialog, QKeyEvent *event, const std::function<void()> &escape, DialogEnter enter)
{
    if (event->key() == Qt::Key_Escape) {
        escape();
        return true;
    }
    if (!isEnter(event))
        return false;
    if (enter == DialogEnter::MovesOn) {
        const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
        if (mods & (Qt::ControlModifier | Qt::AltModifier))
            return false;
    } else if (auto *button = qobject_cast<QPushButton *>(dialog->focusWidget())) {
        // A disabled button ignores click(), yet Enter still counts as dealt with and the focus
        // stays.
        button->click();
        return true;
    }
    // Also reached in PressesFocusedButton mode when the focus is on something other than a push
    // button, or nowhere.
    FocusStep::Next(dialog);
    return true;
}

bool SwallowEnterEscape(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Escape && !isEnter(event))
        return false;
    event->accept();
    return true;
}

bool TakesSelectAll(const QWidget *focus)
{
    if (!focus || !focus->isEnabled())
        return false;
    if (auto *line = qobject_cast<const QLineEdit *>(focus))
        return !line->isReadOnly();
    if (auto *plain = qobject_cast<const QPlainTextEdit *>(focus))
        return !plain->isReadOnly();
    if (auto *rich = qobject_cast<const QTextEdit *>(focus))
        return !rich->isReadOnly();
    if (auto *combo = qobject_cast<const QComboBox *>(focus))
        return combo->isEditable();
    // Date and time boxes derive from QAbstractSpinBox, so this cast covers them too.
    if (auto *spin = qobject_cast<const QAbstractSpinBox *>(focus))
        return !spin->isReadOnly();
    return false;
}
