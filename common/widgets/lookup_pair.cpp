/*
 * Keeps a code edit and a name edit in step with one row of a register. Focus leaving an edit
 * reaches eventFilter, which discards exits that are not the user's and hands the rest to CodeExit
 * or NameExit; these query through Lookup and fall back on openPicker. A code found or picked ends
 * in settled. m_busy, shared by the exit and button handlers, stops one from starting inside
 * another while a picker or a message box moves the focus. m_quiet lets the program set a code
 * without the code-change rule.
 */
#include "lookup_pair.h"

#include <QApplication>

#include "common/app_state.h"
#include "common/db.h"
#include "common/errors.h"
#include "common/sql.h"
#include "common/text_utils.h"
#include "common/widgets/edit_mask.h"
#include "common/widgets/error_message.h"
#include "common/widgets/message_service.h"
#include "common/widgets/wait_form.h"

#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSqlQuery>
#include <QToolButton>

namespace {
// A focus change that is no exit of the field: another window came to the
// front (a picker, a message box) or a popup opened.
bool leavesTheForm(const QEvent *event)
{
    const auto reason = static_cast<const QFocusEvent *>(event)->reason();
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}
}

namespace {
const char *const kExitsHeldProperty = "orbexPairExitsHeld";
const char *const kPageCloserProperty = "orbexPageCloser";
}

void MarkPageCloser(QWidget *button)
{
    if (button)
        button->setProperty(kPageCloserProperty, true);
}

// The count sits in a dynamic property of the window, so the pairs need no link to the scope. A
// property not yet set reads as 0, and two nested scopes take it through 1, 2, 1, 0. The window
// must outlive the scope, since the destructor writes to it.
PairExitsHeld::PairExitsHeld(QWidget *widget)
    : m_window(widget ? widget->window() : nullptr)
{
    if (m_window)
        m_window->setProperty(kExitsHeldProperty, m_window->property(kExitsHeldProperty).toInt() + 1);
}

PairExitsHeld::~PairExitsHeld()
{
    if (m_window)
        m_window->setProperty(kExitsHeldProperty, qMax(0, m_window->property(kExitsHeldProperty).toInt() - 1));
}

bool PairExitsHeld::Held(const QWidget *widget)
{
    return widget && widget->window()->property(kExitsHeldProperty).toInt() > 0;
}

LookupPair::LookupPair(LookupPairSettings settings, QWidget *parent)
    : QWidget(parent)
    , m_s(std::move(settings))
{
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(2);

    CodeEdit = new QLineEdit(this);
    CodeEdit->setObjectName(m_s.codeEditName.isEmpty() ? QStringLiteral("EditID_") + m_s.table : m_s.codeEditName);
    // With a keyWidth of 5 the mask is "99999;0;_" and the box is 5 * 9 + 16 = 61 pixels wide.
    ApplyEditMask(CodeEdit, QString(m_s.keyWidth, QLatin1Char('9')) + QStringLiteral(";0;_"));
    CodeEdit->setFixedWidth(m_s.keyWidth * 9 + 16);

    NameEdit = new QLineEdit(this);
    NameEdit->setObjectName(m_s.nameEditName.isEmpty() ? QStringLiteral("Edit") + m_s.table + QStringLiteral("_NOM")
                                                        : m_s.nameEditName);
    NameEdit->setMaxLength(m_s.nameMaxLength);
    SetUpperCase(NameEdit);
    // Room for a name at the least; the box grows with the window, and a page
    // of several pairs side by side still fits a 1024-px screen.
    NameEdit->setMinimumWidth(200);

    Button = new QToolButton(this);
    Button->setObjectName(m_s.buttonName.isEmpty() ? QStringLiteral("SB_") + m_s.table : m_s.buttonName);
    Button->setText(QStringLiteral("..."));
    // As the original speed buttons: a click leaves the focus where it was.
    Button->setFocusPolicy(Qt::NoFocus);

    m_layout->addWidget(CodeEdit);
    m_layout->addWidget(NameEdit, 1);
    m_layout->addWidget(Button);
    setFocusProxy(CodeEdit);

    CodeEdit->installEventFilter(this);
    NameEdit->installEventFilter(this);
    // SetCodeQuietly raises m_quiet around its change; the signal arrives during that call, so the
    // flag is still up when it is tested here.
    connect(CodeEdit, &QLineEdit::textChanged, this, [this] {
        if (!m_quiet)
            CodeChange();
    });
    connect(Button, &QToolButton::clicked, this, [this] { ButtonClick(); });
}

QString LookupPair::KeyColumn() const
{
    return m_s.keyColumn.isEmpty() ? QStringLiteral("ID_") + m_s.table : m_s.keyColumn;
}

QString LookupPair::Code() const
{
    return MaskedText(CodeEdit).trimmed();
}

QString LookupPair::Name() const
{
    return NameEdit->text();
}

void LookupPair::SetCode(const QString &code)
{
    SetMaskedText(CodeEdit, code);
}

void LookupPair::SetCodeQuietly(const QString &code)
{
    m_quiet = true;
    SetMaskedText(CodeEdit, code);
    m_quiet = false;
}

void LookupPair::SetName(const QString &name)
{
    // The name edit shows upper case whatever the register holds, from its
    // start: a name wider than the box would otherwise show only its end.
    NameEdit->setText(name.toUpper());
    NameEdit->setCursorPosition(0);
}

// Table and column names enter the statement as given; only the key is quoted here. When several
// rows match, the first one returned counts. The exit handlers take an empty result as "not
// found".
QString LookupPair::Lookup(const QString &keyColumn, const QString &valueColumn, const QString &table,
                           const QString &key, const QString &extraCondition)
{
    QSqlQuery q = RunSql(QStringLiteral("Select ") + table + QLatin1Char('.') + valueColumn + QStringLiteral(" From ")
                         + table + QStringLiteral(" Where (") + table + QLatin1Char('.') + keyColumn
                         + QStringLiteral(" = ") + SqlQuote(key) + QStringLiteral(")") + extraCondition);
    return q.next() ? FieldText(q, 0) : QString();
}

QString LookupPair::lookupName(const QString &code) const
{
    if (code.isEmpty())
        return {};
    return Lookup(KeyColumn(), m_s.nameColumn, m_s.table, code);
}

void LookupPair::Guarded(const std::function<void()> &work)
{
    RunShowingErrors(work);
}

void LookupPair::restoreTela()
{
    AppState().Tela = !m_s.telaName.isEmpty() ? m_s.telaName : window()->objectName();
}

// The code is replaced even when the picker was closed without a choice: `chosen` is then empty,
// and code and name both end up empty. The name is read again because the launcher returns only a
// code. Tela is restored before settled, so the form's own step already finds it put back.
void LookupPair::openPicker(const QString &searchText, int column)
{
    const QString chosen = m_s.launcher ? m_s.launcher(searchText, column) : QString();
    SetCode(chosen);
    restoreTela();
    SetName(lookupName(Code()));
    settled();
}

// With a keyWidth of 5, "42" becomes "00042"; if the register has no name for it, the picker opens
// on column 0 with "00042" as its text. An empty code ends after beforeLookup, without reaching
// settled.
void LookupPair::CodeExit()
{
    if (m_busy)
        return;
    m_busy = true;
    Guarded([this] {
        if (m_s.beforeLookup)
            m_s.beforeLookup();
        const QString typed = Code();
        if (typed.isEmpty())
            return;
        const QString code = PadZeros(m_s.keyWidth, typed);
        SetCode(code);
        const QString name = lookupName(code);
        if (!name.isEmpty()) {
            // Under typedNameCode a name already typed stays; under any other code the register's
            // name replaces what the box holds.
            if (code != m_s.typedNameCode || Name().trimmed().isEmpty())
                SetName(name);
            settled();
            return;
        }
        openPicker(code, 0);
    });
    m_busy = false;
}

// A code already present wins, and the name is then not looked up. The name is used untrimmed, so
// a box holding only blanks counts as a name. When a code is found the name stays as typed.
void LookupPair::NameExit()
{
    if (m_busy)
        return;
    m_busy = true;
    Guarded([this] {
        if (m_s.beforeLookup)
            m_s.beforeLookup();
        if (!Code().isEmpty())
            return;
        const QString name = Name();
        if (name.isEmpty()) {
            if (m_s.emptyNameOpensPicker)
                openPicker(QString(), 1);
            return;
        }
        const QString code = Lookup(m_s.nameColumn, KeyColumn(), m_s.table, name);
        if (!code.isEmpty()) {
            SetCode(code);
            settled();
            return;
        }
        openPicker(name, 1);
    });
    m_busy = false;
}

void LookupPair::ButtonClick()
{
    if (m_busy)
        return;
    m_busy = true;
    Guarded([this] {
        if (m_s.beforeLookup)
            m_s.beforeLookup();
        ShowWaitForm();
        openPicker(QString(), m_s.savedColumn ? m_s.savedColumn() : 0);
    });
    m_busy = false;
}

// Runs on each change that is not quiet, typing included, so deleting the last digit empties the
// name at once, before the field is left.
void LookupPair::CodeChange()
{
    if (m_s.clearNameWithCode && Code().isEmpty())
        CodeEmptied();
}

void LookupPair::NameEnter()
{
    if (m_s.nameReadOnlyWhileCoded)
        NameEdit->setReadOnly(!Code().isEmpty());
}

// The code is set quietly because the name is overwritten right after, with an empty text when the
// register lacks the code.
void LookupPair::ShowCode(const QString &code)
{
    const QString trimmed = code.trimmed();
    if (trimmed.isEmpty()) {
        Clear();
        return;
    }
    Guarded([&] {
        if (m_s.beforeLookup)
            m_s.beforeLookup();
        const QString padded = PadZeros(m_s.keyWidth, trimmed);
        SetCodeQuietly(padded);
        SetName(lookupName(padded));
        settled();
    });
}

// Calls CodeEmptied itself, so the name empties even where clearNameWithCode is off, and the quiet
// change keeps it from running twice.
void LookupPair::Clear()
{
    SetCodeQuietly(QString());
    CodeEmptied();
}

void LookupPair::CodeSettled()
{
}

// The subclass hook runs first, so afterLookup sees whatever CodeSettled has updated.
void LookupPair::settled()
{
    CodeSettled();
    if (m_s.afterLookup)
        m_s.afterLookup();
}

void LookupPair::CodeEmptied()
{
    NameEdit->clear();
}

// Returning false lets the edit go on to process the focus event itself; the handlers here run
// before it does.
bool LookupPair::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::FocusIn && type != QEvent::FocusOut)
        return QWidget::eventFilter(watched, event);
    if (type == QEvent::FocusIn) {
        if (watched == NameEdit)
            NameEnter();
        return false;
    }
    // A hidden pair is skipped too. The cast inside leavesTheForm relies on the type test above,
    // which lets only focus events through.
    if (leavesTheForm(event) || !isVisible() || PairExitsHeld::Held(this))
        return false;
    // The widget taking the focus is already the application's focus widget.
    if (const QWidget *to = QApplication::focusWidget();
        to && to->property(kPageCloserProperty).toBool() && Code().isEmpty() && Name().trimmed().isEmpty())
        return false;
    if (watched == CodeEdit) {
        CodeExit();
    } else if (watched == NameEdit) {
        NameExit();
        // Entered by Tab the box selected its whole name and scrolled to its
        // end; left, it shows the start again.
        if (!NameEdit->hasFocus())
            NameEdit->setCursorPosition(0);
    }
    return false;
}
