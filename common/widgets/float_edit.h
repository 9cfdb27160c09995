#pragma once
// The one-line edit through which amounts, rates and small counts are typed.
// Only a well-formed number gets into the text; leaving the edit reformats it
// with `Digits` decimals, or puts back the value it had on entry when the text
// is not a number within `Min`..`Max`. The value is an exact Amount (whole
// centavos), never a binary fraction: the program's edits show 2 decimals
// (amounts) or 0 (counts); more decimals are shown as zeros.
#include "common/amount.h"

#include <QLineEdit>

class TFloatEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TFloatEdit(QWidget *parent = nullptr);

    // Decimals shown, 0..18 (a greater number stores 18); default 1.
    int Digits() const { return m_digits; }
    void SetDigits(int digits);

    // The number of the text within the bounds: an empty text, "-" or "," is
    // zero (then bounded), a text that is no number gives Min.
    Amount Value() const;
    // Bounded (with ErrorMessage when it is set), then written as text.
    void SetValue(Amount value);

    // Bounds; default 0 and 99999999,9. A minimum above the maximum (or the
    // reverse) is refused with its message and replaced by the other bound.
    Amount Min() const { return m_min; }
    void SetMin(Amount min);
    Amount Max() const { return m_max; }
    void SetMax(Amount max);

    // Shown when an entry is refused; "[No Text]" (the default) shows nothing.
    QString ErrorMessage() const { return m_errorMessage; }
    void SetErrorMessage(const QString &message) { m_errorMessage = message; }

    // The value as the statements write it ("1234.50").
    QString SqlText() const { return Value().toSql(); }

    static constexpr const char *NoText = "[No Text]";

signals:
    // The control's exit event. For an accepted entry it runs twice: with the
    // text as typed and again after the reformatting.
    void Exit();

protected:
    void focusInEvent(QFocusEvent *event) override;   // DoEnter
    void focusOutEvent(QFocusEvent *event) override;  // DoExit
    void keyPressEvent(QKeyEvent *event) override;    // KeyPress

private:
    // Returns true when the key goes on to the edit unchanged.
    bool KeyPress(QKeyEvent *event);
    void DoExit();
    QString format(Amount value) const;
    Amount bounded(Amount value) const;
    void showError() const;

    int m_digits = 1;
    Amount m_min;
    Amount m_max;
    QString m_errorMessage;
    Amount m_valueOnEntry;
    bool m_checkingExit = false;
};
