#include "common/widgets/dialog_keys.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

namespace {

// The dialog's own step to the next control (what Tab does), reached from
// outside the dialog's class.
struct FocusStep : QWidget {
    static bool Next(QWidget *dialog)
    {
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
        button->click();
        return true;
    }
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
