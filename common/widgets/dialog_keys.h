#pragma once
// Enter and Esc as the program's dialogs read them in their key preview: Esc
// runs the dialog's Cancel or Close, Enter moves to the next control the way
// Tab does. Dialogs differ in one thing: whether Enter on a focused push
// button presses it (and moves on with Ctrl or Alt held), or moves on from a
// button too (and leaves Ctrl+Enter and Alt+Enter to the dialog's shortcuts).
#include <functional>

class QKeyEvent;
class QWidget;

enum class DialogEnter {
    PressesFocusedButton,
    MovesOn,
};

// True when `event` was Enter or Esc and was dealt with.
bool DialogEnterEscape(QWidget *dialog, QKeyEvent *event, const std::function<void()> &escape,
                       DialogEnter enter = DialogEnter::PressesFocusedButton);

// For a dialog's keyPressEvent: Enter and Esc were read by the key preview,
// so the dialog's own reading of them (the default button, reject) does not
// apply. True when `event` was one of them and is accepted.
bool SwallowEnterEscape(QKeyEvent *event);

// True when `focus` is a box the user types text into and may edit (a line
// edit, a text area, an editable combo, a spin or date box). Ctrl+A there
// selects the text, as everywhere on the desktop, before any shortcut of
// the window that the same key would start.
bool TakesSelectAll(const QWidget *focus);
