#include "float_edit.h"

#include "common/widgets/message_service.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QTimer>
#include <QValidator>
#include <functional>

namespace {

const QChar kDecimal = QLatin1Char(',');

// A plain message box: the application's title, no "ATENÇÃO".
void plainMessage(const QString &text)
{
    ShowMessage({QGuiApplication::applicationDisplayName(), MessageIcon::Information, text, false, false});
}

bool emptyNumber(const QString &text)
{
    const QString t = text.trimmed();
    return t.isEmpty() || t == QLatin1String("-") || t == QString(kDecimal);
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

// Decimals typed after the comma (0 without one).
int decimalsOf(const QString &text)
{
    const qsizetype comma = text.indexOf(kDecimal);
    return comma < 0 ? 0 : int(text.size() - comma - 1);
}

// An amount holds centavos: decimals beyond the second must be zeros, or the
// number would be rounded on its way in.
bool exactInCents(const QString &text)
{
    const qsizetype comma = text.indexOf(kDecimal);
    if (comma < 0)
        return true;
    const QString beyond = text.mid(comma + 3).trimmed();
    for (const QChar c : beyond)
        if (c != QLatin1Char('0'))
            return false;
    return true;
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

// Whatever reaches the text by a way the key filter does not see (an undo,
// text dragged inside the edit) is held to the same form.
class FilterValidator : public QValidator {
public:
    explicit FilterValidator(std::function<bool(const QString &)> wellFormed, QObject *parent)
        : QValidator(parent), m_wellFormed(std::move(wellFormed)) {}
    State validate(QString &input, int &) const override
    {
        return m_wellFormed(input) ? Acceptable : Invalid;
    }

private:
    std::function<bool(const QString &)> m_wellFormed;
};

// Eats the mouse press on its way to `target` (the button whose click left a
// refused entry), and whatever else of that click arrives before the event
// loop turns again.
class ClickSwallower : public QObject {
public:
    explicit ClickSwallower(QWidget *target) : QObject(target)
    {
        target->installEventFilter(this);
        QTimer::singleShot(0, this, [this] { deleteLater(); });
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
            return true;
        default:
            return false;
        }
    }
};

} // namespace

TFloatEdit::TFloatEdit(QWidget *parent)
    : QLineEdit(parent)
    , m_min(Amount())
    , m_max(Amount::fromCents(9999999990))
    , m_errorMessage(QString::fromLatin1(NoText))
{
    SetValue(Amount());
    // A text the program writes in range (a default, a grid's cell) is the
    // edit's own value as much as one written through SetValue.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (m_userEdit || hasFocus())
            return;
        if (const std::optional<Amount> value = TryValue())
            m_lastAccepted = *value;
    });
    setValidator(new FilterValidator([this](const QString &text) { return wellFormed(text); }, this));
    // Dropped text would skip the filter; pasting goes through it instead.
    setAcceptDrops(false);
}

void TFloatEdit::SetDigits(int digits)
{
    if (digits == m_digits)
        return;
    m_digits = qBound(0, digits, 18);
    SetValue(boundedValue());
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

bool TFloatEdit::wellFormed(const QString &text) const
{
    static const QRegularExpression signedNumber(QStringLiteral("^-?[0-9]*(,[0-9]*)?$"));
    if (!signedNumber.match(text).hasMatch())
        return false;
    if (text.startsWith(QLatin1Char('-')) && m_min >= Amount())
        return false;
    if (text.contains(kDecimal) && m_digits == 0)
        return false;
    return decimalsOf(text) <= m_digits;
}

std::optional<Amount> TFloatEdit::accepted(const QString &text) const
{
    std::optional<Amount> number;
    if (emptyNumber(text)) {
        number = Amount();
    } else {
        const QString t = text.trimmed();
        if (decimalsOf(t) > qMax(m_digits, 0) || !exactInCents(t))
            return std::nullopt;
        number = readNumber(t);
    }
    if (!number || *number < m_min || *number > m_max)
        return std::nullopt;
    return number;
}

std::optional<Amount> TFloatEdit::TryValue() const
{
    return accepted(text());
}

Amount TFloatEdit::Value() const
{
    const std::optional<Amount> number = TryValue();
    if (!number)
        throw ConversionError(RefusalMessage());
    return *number;
}

Amount TFloatEdit::boundedValue() const
{
    if (emptyNumber(text()))
        return bounded(Amount());
    const std::optional<Amount> number = readNumber(text());
    return number ? bounded(*number) : m_min;
}

QString TFloatEdit::RefusalMessage() const
{
    if (m_errorMessage != QLatin1String(NoText))
        return m_errorMessage;
    return QStringLiteral("Valor deve estar entre ") + format(m_min) + QStringLiteral(" e ") + format(m_max)
           + QStringLiteral("!");
}

void TFloatEdit::showRefusal() const
{
    plainMessage(RefusalMessage());
}

void TFloatEdit::showDecimalsRefusal() const
{
    if (m_digits == 0)
        plainMessage(QStringLiteral("Valor deve ser um número inteiro, sem casas decimais!"));
    else if (m_digits == 1)
        plainMessage(QStringLiteral("Valor deve ter no máximo 1 casa decimal!"));
    else
        plainMessage(QStringLiteral("Valor deve ter no máximo ") + QString::number(m_digits)
                     + QStringLiteral(" casas decimais!"));
}

void TFloatEdit::SetValue(Amount value)
{
    // A value the program writes (a computed amount, a stored row) is kept
    // within the bounds, with the form's own message when it set one.
    const bool message = m_errorMessage != QLatin1String(NoText);
    if (value > m_max) {
        if (message)
            plainMessage(m_errorMessage);
        value = m_max;
    }
    if (value < m_min) {
        if (message)
            plainMessage(m_errorMessage);
        value = m_min;
    }
    setText(format(value));
    m_lastAccepted = value;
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
    SetValue(boundedValue());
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
    SetValue(boundedValue());
}

void TFloatEdit::focusInEvent(QFocusEvent *event)
{
    // A text the edit would refuse (put there without passing its check) is
    // no value to go back to: its number bounded would be one nobody typed.
    if (const std::optional<Amount> value = TryValue())
        m_lastAccepted = *value;
    m_valueOnEntry = m_lastAccepted;
    m_textOnEntry = text();
    QLineEdit::focusInEvent(event);
}

void TFloatEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // Another window coming to the front is not leaving the edit.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    // The widget the focus went to; for a click, the one about to be clicked.
    QPointer<QWidget> taker = QApplication::focusWidget();
    if (!DoExit() && event->reason() == Qt::MouseFocusReason && taker && taker != this)
        new ClickSwallower(taker); // the click that left a refused entry starts nothing
}

bool TFloatEdit::DoExit()
{
    if (m_checkingExit)
        return true;
    m_checkingExit = true;
    emit Exit();
    std::optional<Amount> number = readNumber(text());
    // An edit left empty, as it was when entered, holds zero: nothing was typed.
    if (!number && emptyNumber(text()) && emptyNumber(m_textOnEntry))
        number = Amount();
    const QString typed = text().trimmed();
    const bool refused = !number || *number < m_min || *number > m_max || decimalsOf(typed) > m_digits
                         || !exactInCents(typed);
    if (refused) {
        showRefusal();
        SetValue(m_valueOnEntry);
        selectAll();
        setFocus(Qt::OtherFocusReason);
    } else {
        setText(format(*number));
        SetValue(readNumber(text()).value_or(*number));
        emit Exit();
    }
    m_checkingExit = false;
    return !refused;
}

bool TFloatEdit::AcceptEntry()
{
    if (window()->focusWidget() == this && isEnabled())
        return DoExit();
    if (TryValue())
        return true;
    showRefusal();
    // The focus comes back to a text the edit never took: leaving it again
    // puts back the last value it did take.
    m_valueOnEntry = m_lastAccepted;
    setFocus(Qt::OtherFocusReason);
    selectAll();
    return false;
}

bool AcceptAmountEntries(QWidget *root)
{
    if (!root)
        return true;
    QList<TFloatEdit *> edits = root->findChildren<TFloatEdit *>();
    // The entry being typed first: it is the one a save by shortcut left unchecked.
    if (auto *focused = qobject_cast<TFloatEdit *>(root->window()->focusWidget());
        focused && edits.removeOne(focused))
        edits.prepend(focused);
    for (TFloatEdit *edit : std::as_const(edits)) {
        if (edit->isEnabled() && !edit->AcceptEntry())
            return false;
    }
    return true;
}

bool TFloatEdit::PasteText(const QString &pasted)
{
    if (isReadOnly())
        return false;
    QString piece = pasted.trimmed();
    if (piece.isEmpty())
        return false;
    // Thousands grouped with dots, as amounts are written here ("1.234,56"):
    // the dots go, as they would when typed. Any other dot is no number.
    static const QRegularExpression grouped(QStringLiteral("^-?[0-9]{1,3}(\\.[0-9]{3})+(,[0-9]*)?$"));
    if (grouped.match(piece).hasMatch())
        piece.remove(QLatin1Char('.'));
    const QString current = text();
    int selStart = selectionStart();
    int selLength = int(selectedText().size());
    if (selStart < 0) {
        selStart = cursorPosition();
        selLength = 0;
    }
    const QString next = current.left(selStart) + piece + current.mid(selStart + selLength);
    static const QRegularExpression number(QStringLiteral("^-?[0-9]*(,[0-9]*)?$"));
    const bool digitsMissing = !next.contains(QRegularExpression(QStringLiteral("[0-9]")));
    if (!number.match(next).hasMatch() || digitsMissing
        || (next.startsWith(QLatin1Char('-')) && m_min >= Amount())) {
        showRefusal();
        return false;
    }
    if (!wellFormed(next)) {
        showDecimalsRefusal();
        return false;
    }
    const QScopedValueRollback typing(m_userEdit, true);
    insert(piece);
    return true;
}

void TFloatEdit::keyPressEvent(QKeyEvent *event)
{
    const QScopedValueRollback typing(m_userEdit, true);
    if (event->matches(QKeySequence::Paste)) {
        PasteText(QGuiApplication::clipboard()->text());
        event->accept();
        return;
    }
    if (KeyPress(event))
        QLineEdit::keyPressEvent(event);
    else
        event->accept();
}

void TFloatEdit::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    // The standard menu's paste, known by its (translated) caption before the shortcut.
    const QString pasteCaption = QLineEdit::tr("&Paste");
    for (QAction *action : menu->actions()) {
        if (action->objectName() == QLatin1String("edit-paste")
            || action->text().section(QLatin1Char('\t'), 0, 0) == pasteCaption) {
            action->setObjectName(QStringLiteral("edit-paste"));
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this,
                    [this] { PasteText(QGuiApplication::clipboard()->text()); });
        }
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void TFloatEdit::mouseReleaseEvent(QMouseEvent *event)
{
    // The middle button pastes the selection of the windowing system.
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        deselect();
        PasteText(QGuiApplication::clipboard()->text(QClipboard::Selection));
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void TFloatEdit::inputMethodEvent(QInputMethodEvent *event)
{
    const QScopedValueRollback typing(m_userEdit, true);
    // Text committed by an input method arrives as a whole, like a paste.
    if (!event->commitString().isEmpty() && event->preeditString().isEmpty() && event->replacementLength() == 0) {
        PasteText(event->commitString());
        event->accept();
        return;
    }
    QLineEdit::inputMethodEvent(event);
}

bool TFloatEdit::KeyPress(QKeyEvent *event)
{
    // A read-only amount ("Baixas", "Saldo") takes nothing typed: the comma
    // and the minus sign below write the text themselves, past the line
    // edit's own read-only test.
    if (isReadOnly())
        return true;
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
    if (key == kDecimal && m_digits == 0) {
        // Said, not swallowed: "1,5" must not quietly become 15.
        showDecimalsRefusal();
        return false;
    }

    const QString next = before + key + after;
    const int comma = int(next.indexOf(kDecimal));
    if (comma >= 0 && next.size() - comma - 1 > m_digits) {
        // Said, not swallowed: "1,234.56" must not quietly become 1,23.
        showDecimalsRefusal();
        return false;
    }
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
