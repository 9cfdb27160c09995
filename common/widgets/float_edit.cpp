#include "float_edit.h"

#include "common/widgets/message_service.h"

#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>

namespace {

const QChar kDecimal = QLatin1Char(',');

// A plain message box: the application's title, no "ATENÇÃO".
void plainMessage(const QString &text)
{
    ShowMessage({QGuiApplication::applicationDisplayName(), MessageIcon::Information, text, false, false});
}

// The number of a text typed in the edit; nothing when it is not one. A
// trailing decimal comma ("12,") still reads as the number before it.
std::optional<Amount> readNumber(QString text)
{
    text = text.trimmed();
    if (text.endsWith(kDecimal))
        text += QLatin1Char('0');
    if (text.isEmpty() || text == QLatin1String("-"))
        return std::nullopt;
    return Amount::tryFromText(text);
}

// `cents` rounded half away from zero to a multiple of `step`.
qint64 roundTo(qint64 cents, qint64 step)
{
    if (step <= 1)
        return cents;
    const qint64 magnitude = cents < 0 ? -cents : cents;
    const qint64 rounded = (magnitude + step / 2) / step * step;
    return cents < 0 ? -rounded : rounded;
}

} // namespace

TFloatEdit::TFloatEdit(QWidget *parent)
    : QLineEdit(parent)
    , m_min(Amount())
    , m_max(Amount::fromCents(9999999990))
    , m_errorMessage(QString::fromLatin1(NoText))
{
    SetValue(Amount());
}

void TFloatEdit::SetDigits(int digits)
{
    if (digits == m_digits)
        return;
    m_digits = qBound(0, digits, 18);
    SetValue(Value());
}

QString TFloatEdit::format(Amount value) const
{
    if (m_digits >= 2) {
        // Amounts carry centavos; further decimals are zeros.
        return value.toText() + QString(m_digits - 2, QLatin1Char('0'));
    }
    const qint64 step = m_digits == 1 ? 10 : 100;
    const qint64 cents = roundTo(value.cents(), step);
    const qint64 magnitude = cents < 0 ? -cents : cents;
    QString text = QString::number(magnitude / 100);
    if (m_digits == 1)
        text += kDecimal + QString::number((magnitude % 100) / 10);
    if (cents < 0)
        text.prepend(QLatin1Char('-'));
    return text;
}

Amount TFloatEdit::bounded(Amount value) const
{
    if (value < m_min)
        return m_min;
    if (value > m_max)
        return m_max;
    return value;
}

Amount TFloatEdit::Value() const
{
    const QString t = text().trimmed();
    if (t.isEmpty() || t == QLatin1String("-") || t == QString(kDecimal))
        return bounded(Amount());
    const std::optional<Amount> number = readNumber(t);
    if (!number)
        return m_min;
    return bounded(*number);
}

void TFloatEdit::showError() const
{
    if (m_errorMessage != QLatin1String(NoText))
        plainMessage(m_errorMessage);
}

void TFloatEdit::SetValue(Amount value)
{
    if (value > m_max) {
        showError();
        value = m_max;
    }
    if (value < m_min) {
        showError();
        value = m_min;
    }
    setText(format(value));
}

void TFloatEdit::SetMin(Amount min)
{
    if (min == m_min)
        return;
    if (min > m_max) {
        plainMessage(QStringLiteral("Min-Value has to be less than or equal to Max-Value !"));
        min = m_max;
    }
    m_min = min;
    SetValue(Value());
}

void TFloatEdit::SetMax(Amount max)
{
    if (max == m_max)
        return;
    if (max < m_min) {
        plainMessage(QStringLiteral("Max-Value has to be greater than or equal to Min-Value !"));
        max = m_min;
    }
    m_max = max;
    SetValue(Value());
}

void TFloatEdit::focusInEvent(QFocusEvent *event)
{
    m_valueOnEntry = Value();
    QLineEdit::focusInEvent(event);
}

void TFloatEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // Another window coming to the front is not leaving the edit.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    DoExit();
}

void TFloatEdit::DoExit()
{
    if (m_checkingExit)
        return;
    m_checkingExit = true;
    emit Exit();
    const std::optional<Amount> number = readNumber(text());
    if (!number || *number < m_min || *number > m_max) {
        showError();
        SetValue(m_valueOnEntry);
        selectAll();
        setFocus(Qt::OtherFocusReason);
    } else {
        setText(format(*number));
        SetValue(readNumber(text()).value_or(*number));
        emit Exit();
    }
    m_checkingExit = false;
}

void TFloatEdit::keyPressEvent(QKeyEvent *event)
{
    if (KeyPress(event))
        QLineEdit::keyPressEvent(event);
    else
        event->accept();
}

bool TFloatEdit::KeyPress(QKeyEvent *event)
{
    const QString typed = event->text();
    if (typed.size() != 1)
        return true; // not a character: movement, deletion and the like
    QChar key = typed.at(0);
    // The keypad's decimal key types the decimal comma whatever the layout says.
    if (key == QLatin1Char('.') && (event->modifiers() & Qt::KeypadModifier))
        key = kDecimal;

    if (key.unicode() == 27) {
        SetValue(m_valueOnEntry);
        selectAll();
        return true;
    }
    if (key.unicode() < 32)
        return true;

    const QString current = text();
    int selStart = selectionStart();
    int selLength = int(selectedText().size());
    if (selStart < 0) {
        selStart = cursorPosition();
        selLength = 0;
    }
    const QString before = current.left(selStart);
    const QString after = current.mid(selStart + selLength);
    const QString rest = before + after;

    if (!key.isDigit() && key != kDecimal && key != QLatin1Char('-'))
        return false;
    if (key.isDigit() && (key < QLatin1Char('0') || key > QLatin1Char('9')))
        return false;
    if (key == kDecimal && rest.contains(kDecimal))
        return false;
    if (key == QLatin1Char('-') && (rest.contains(QLatin1Char('-')) || m_min >= Amount()))
        return false;
    if (key == kDecimal && m_digits == 0)
        return false;

    const QString next = before + key + after;
    const int comma = int(next.indexOf(kDecimal));
    if (comma >= 0 && next.size() - comma - 1 > m_digits)
        return false;
    if (key == QLatin1Char('-') && !next.startsWith(QLatin1Char('-')))
        return false;
    if (next == QLatin1String("-")) {
        setText(QStringLiteral("-0"));
        setSelection(1, 1);
        return false;
    }
    if (next == QString(kDecimal)) {
        setText(QStringLiteral("0") + kDecimal + QLatin1Char('0'));
        setSelection(2, 1);
        return false;
    }
    if (key != typed.at(0)) {
        insert(QString(key));
        return false;
    }
    return true;
}
