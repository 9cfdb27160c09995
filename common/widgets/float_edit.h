#pragma once
// The one-line edit through which amounts, rates and small counts are typed.
// Only a well-formed number gets into the text, typed or pasted; leaving the
// edit reformats it with `Digits` decimals, or refuses it when the text is not
// a number within `Min`..`Max`: a message naming the bounds, the value it had
// on entry back, the text selected and the focus kept. The value is an exact
// Amount (whole centavos), never a binary fraction: the program's edits show
// 2 decimals (amounts) or 0 (counts); more decimals are shown as zeros.
//
// A save reads an amount only once the edit has accepted it: every save
// starts with AcceptAmountEntries, which runs the same check on an entry
// still being typed (a save by shortcut with the focus in the edit) and
// abandons the save when it is refused. A click that leaves a refused entry
// (on "Gravar", say) does not reach the button, so the save it would have
// started never runs.
#include "common/amount.h"

#include <QLineEdit>
#include <optional>

class TFloatEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TFloatEdit(QWidget *parent = nullptr);

    // Decimals shown, 0..18 (a greater number stores 18); default 1.
    int Digits() const { return m_digits; }
    void SetDigits(int digits);

    // The number of the text: an empty text, "-" or "," is zero. A text that
    // is not a number within Min..Max throws ConversionError with the
    // refusal message; nothing is ever clamped or put in its place.
    Amount Value() const;
    // The same reading without the exception: nothing when the text is not
    // a number within the bounds.
    std::optional<Amount> TryValue() const;
    // Bounded (with ErrorMessage when it is set), then written as text.
    void SetValue(Amount value);

    // Bounds; default 0 and 99999999,9. A minimum above the maximum (or the
    // reverse) is refused with its message and replaced by the other bound.
    Amount Min() const { return m_min; }
    void SetMin(Amount min);
    Amount Max() const { return m_max; }
    void SetMax(Amount max);

    // Shown when an entry is refused; "[No Text]" (the default) shows the
    // bounds: "Valor deve estar entre 0,00 e 100,00!".
    QString ErrorMessage() const { return m_errorMessage; }
    void SetErrorMessage(const QString &message) { m_errorMessage = message; }
    // The message an entry out of the bounds, or no number at all, gets.
    QString RefusalMessage() const;

    // The value as the statements write it ("1234.50"); throws as Value().
    QString SqlText() const { return Value().toSql(); }

    // Accepts the text before a save reads it: an entry still being typed
    // (the edit has the focus) goes through the check made on leaving; any
    // other text must already be a number within the bounds. A refused entry
    // shows its message, keeps the focus on the edit and returns false;
    // leaving the edit then puts back the last value it took (written, or
    // accepted), never the refused number brought within the bounds.
    bool AcceptEntry();

    // Pastes `text` as if it had been typed: text that cannot be read as a
    // number the edit takes is refused with a message and the edit keeps its
    // text. Returns true when it went in.
    bool PasteText(const QString &text);

    static constexpr const char *NoText = "[No Text]";

signals:
    // The control's exit event. For an accepted entry it runs twice: with the
    // text as typed and again after the reformatting.
    void Exit();

protected:
    void focusInEvent(QFocusEvent *event) override;   // DoEnter
    void focusOutEvent(QFocusEvent *event) override;  // DoExit
    void keyPressEvent(QKeyEvent *event) override;    // KeyPress
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    // Returns true when the key goes on to the edit unchanged.
    bool KeyPress(QKeyEvent *event);
    // The check on leaving; false when the entry was refused.
    bool DoExit();
    QString format(Amount value) const;
    Amount bounded(Amount value) const;
    // The number of the text within the bounds (an empty text is zero).
    std::optional<Amount> accepted(const QString &text) const;
    // The current text read for a reformatting after Digits or a bound changed.
    Amount boundedValue() const;
    void showRefusal() const;
    void showDecimalsRefusal() const;
    // Whether `text` is one the key filter could have let through.
    bool wellFormed(const QString &text) const;

    int m_digits = 1;
    Amount m_min;
    Amount m_max;
    QString m_errorMessage;
    Amount m_valueOnEntry;
    // The last value the edit showed as its own: written by the program or
    // accepted on leaving, or found in the text on entry.
    Amount m_lastAccepted;
    bool m_userEdit = false; // the text changes by a key, a paste or an input method
    QString m_textOnEntry;
    bool m_checkingExit = false;
};

// Runs AcceptEntry on every enabled amount edit under `root`, the one with
// the focus first; false at the first refusal (its message shown, the focus
// on it). Every save of an amount starts with this.
bool AcceptAmountEntries(QWidget *root);
