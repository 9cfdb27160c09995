#include "edit_mask.h"

#include "phone_mask.h"

#include "common/text_utils.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>
#include <QValidator>

namespace {

const char *const kMaskProperty = "orbexEditMask";
const char *const kCaretKeptProperty = "orbexMaskCaretKept";

// Characters that Qt reads as mask commands; a literal among them needs "\".
bool isQtMaskCharacter(QChar c)
{
    static const QString special = QStringLiteral("AaNnXx90Dd#HhBb><!\\[]{};");
    return special.contains(c);
}

class UpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

const char *const kMaskWidthProperty = "orbexMaskMinimumWidth";

// The text a filled mask shows: every input position a digit, the literals
// where they stand ("99.999.999/9999-99").
QString filledMask(const QString &originalMask)
{
    if (IsPhoneMask(originalMask))
        return FormatPhone(QStringLiteral("99999999999")); // a mobile's eleven digits
    const EditMask m = ParseEditMask(originalMask);
    QString text = m.literals;
    for (int i = 0; i < m.positions.size() && i < text.size(); ++i)
        if (m.positions.at(i) == QLatin1Char('x'))
            text[i] = QLatin1Char('9');
    return text;
}

// A masked box at least as wide as its whole mask filled in, in its own font
// and style: a layout squeezing it left only the tail of a telephone in sight
// while it was typed. The least width a caller set stays when it is larger.
void keepMaskInSight(QLineEdit *edit, const QString &originalMask)
{
    const int given = edit->property(kMaskWidthProperty).toInt();
    if (given > 0 && edit->minimumWidth() == given)
        edit->setMinimumWidth(0);
    edit->setProperty(kMaskWidthProperty, QVariant());
    if (originalMask.isEmpty())
        return;
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->contentsRect();
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    option.features = QStyleOptionFrame::None;
    const QMargins margins = edit->textMargins();
    // Qt keeps 2 px each side of the text inside the frame, and the caret.
    const int text = edit->fontMetrics().horizontalAdvance(filledMask(originalMask)) + 2 * 2 + 1 + margins.left()
                     + margins.right();
    const int width =
        edit->style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(text, edit->fontMetrics().height()), edit)
            .width();
    if (width <= edit->minimumWidth())
        return;
    edit->setMinimumWidth(width);
    edit->setProperty(kMaskWidthProperty, width);
}

// The first position of a masked edit that waits for a character: the
// first empty input position, or the end when every one is filled.
int firstFreePosition(const QLineEdit *edit, const QString &originalMask)
{
    const EditMask m = ParseEditMask(originalMask);
    const QString shown = edit->displayText();
    for (int i = 0; i < m.positions.size() && i < shown.size(); ++i)
        if (m.positions.at(i) == QLatin1Char('x') && shown.at(i) == m.blank)
            return i;
    return int(shown.size());
}

// A caret left after the mask's last filled position (a click in the empty
// right half of the box, the focus put back by a save check) makes the next
// digits fall past the free positions and be dropped. Whenever a masked edit
// gets the focus the caret goes to its first free position; a selection the
// user made with the mouse is left alone.
class MaskCaretKeeper : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::FocusIn)
            return false;
        auto *edit = qobject_cast<QLineEdit *>(watched);
        if (!edit || edit->inputMask().isEmpty())
            return false;
        // A click places the caret after the focus arrives: move it once the
        // click is done.
        QPointer<QLineEdit> guarded(edit);
        QTimer::singleShot(0, edit, [guarded] {
            if (!guarded || !guarded->hasFocus() || guarded->inputMask().isEmpty() || guarded->hasSelectedText())
                return;
            const QString mask = EditMaskOf(guarded);
            if (!mask.isEmpty())
                guarded->setCursorPosition(firstFreePosition(guarded, mask));
        });
        return false;
    }
};

class LowerCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        input = input.toLower();
        return Acceptable;
    }
};

} // namespace

EditMask ParseEditMask(const QString &originalMask)
{
    EditMask m;
    if (originalMask.isEmpty())
        return m;

    // The pattern ends at the first ";" that is not escaped.
    int end = 0;
    while (end < originalMask.size() && originalMask.at(end) != QLatin1Char(';')) {
        if (originalMask.at(end) == QLatin1Char('\\'))
            ++end;
        ++end;
    }
    const QString pattern = originalMask.left(end);
    const QStringList rest = originalMask.mid(end + 1).split(QLatin1Char(';'));
    if (end < originalMask.size()) {
        if (!rest.value(0).isEmpty())
            m.saveLiterals = rest.value(0) != QLatin1String("0");
        if (rest.size() > 1 && !rest.at(1).isEmpty())
            m.blank = rest.at(1).at(0);
    }

    auto literal = [&m](QChar c) {
        if (isQtMaskCharacter(c))
            m.inputMask += QLatin1Char('\\');
        m.inputMask += c;
        m.positions += QLatin1Char('l');
        m.literals += c;
    };
    auto input = [&m](QChar qt) {
        m.inputMask += qt;
        m.positions += QLatin1Char('x');
        m.literals += QLatin1Char(' ');
    };

    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        switch (c.unicode()) {
        case '!':
            break; // only where the blanks of optional positions go
        case '>':
            m.inputMask += QLatin1Char('>');
            break;
        case '<':
            if (i + 1 < pattern.size() && pattern.at(i + 1) == QLatin1Char('>')) {
                m.inputMask += QLatin1Char('!');
                ++i;
            } else {
                m.inputMask += QLatin1Char('<');
            }
            break;
        case '\\':
            if (i + 1 < pattern.size())
                literal(pattern.at(++i));
            break;
        case '0': input(QLatin1Char('9')); break; // required digit
        case '9': input(QLatin1Char('0')); break; // optional digit
        case '#': input(QLatin1Char('#')); break;
        case 'L': input(QLatin1Char('A')); break;
        case 'l': input(QLatin1Char('a')); break;
        case 'A': input(QLatin1Char('N')); break;
        case 'a': input(QLatin1Char('n')); break;
        case 'C': input(QLatin1Char('X')); break;
        case 'c': input(QLatin1Char('x')); break;
        case '_': literal(QLatin1Char(' ')); break;
        default: literal(c); break;
        }
    }
    m.inputMask += QLatin1Char(';');
    m.inputMask += m.blank;
    return m;
}

QString QtInputMask(const QString &originalMask)
{
    return ParseEditMask(originalMask).inputMask;
}

QString StoredValue(const QString &originalMask, const QString &displayText)
{
    if (IsPhoneMask(originalMask))
        return PhoneDigits(displayText);
    const EditMask m = ParseEditMask(originalMask);
    if (m.positions.isEmpty())
        return displayText;

    QString value;
    bool typed = false;
    if (displayText.size() == m.positions.size()) {
        for (int i = 0; i < m.positions.size(); ++i) {
            const QChar c = displayText.at(i);
            if (m.positions.at(i) == QLatin1Char('x')) {
                if (c != m.blank && c != QLatin1Char(' ')) {
                    value += c;
                    typed = true;
                }
            } else if (m.saveLiterals) {
                value += m.literals.at(i);
            }
        }
        return typed ? value : QString();
    }
    // Text that does not line up with the mask (set from outside): keep what
    // is neither a blank nor, when literals are not saved, a literal.
    for (const QChar c : displayText) {
        if (c == m.blank)
            continue;
        if (!m.saveLiterals && m.literals.contains(c) && c != QLatin1Char(' '))
            continue;
        value += c;
    }
    return value.trimmed();
}

QString FormatWithMask(const QString &originalMask, const QString &value)
{
    if (IsPhoneMask(originalMask))
        return FormatPhone(PhoneDigits(value));
    const EditMask m = ParseEditMask(originalMask);
    if (m.positions.isEmpty() || value.isEmpty())
        return value;
    if (m.saveLiterals && value.size() == m.positions.size())
        return value;

    QString text;
    int next = 0;
    int shown = 0;
    for (int i = 0; i < m.positions.size(); ++i) {
        if (m.positions.at(i) == QLatin1Char('l')) {
            text += m.literals.at(i);
            // A saved literal in the value stands in its own position.
            if (m.saveLiterals && next < value.size() && value.at(next) == m.literals.at(i))
                ++next;
            continue;
        }
        if (next >= value.size())
            break;
        text += value.at(next++);
        shown = int(text.size());
    }
    return text.left(shown);
}

void ApplyEditMask(QLineEdit *edit, const QString &originalMask)
{
    keepMaskInSight(edit, originalMask);
    if (IsPhoneMask(originalMask)) {
        edit->setProperty(kMaskProperty, originalMask);
        MakePhoneEdit(edit);
        return;
    }
    ClearPhoneEdit(edit);
    if (originalMask.isEmpty()) {
        edit->setInputMask(QString());
        edit->setProperty(kMaskProperty, QVariant());
        return;
    }
    edit->setInputMask(QtInputMask(originalMask));
    edit->setProperty(kMaskProperty, originalMask);
    if (!edit->property(kCaretKeptProperty).toBool()) {
        edit->setProperty(kCaretKeptProperty, true);
        edit->installEventFilter(new MaskCaretKeeper(edit));
    }
}

int FirstFreeMaskPosition(const QLineEdit *edit)
{
    const QString mask = EditMaskOf(edit);
    return mask.isEmpty() || edit->inputMask().isEmpty() ? int(edit->text().size()) : firstFreePosition(edit, mask);
}

QString EditMaskOf(const QLineEdit *edit)
{
    return edit->property(kMaskProperty).toString();
}

QString MaskedText(const QLineEdit *edit)
{
    const QString mask = EditMaskOf(edit);
    if (IsPhoneMask(mask))
        return PhoneDigits(edit->text());
    if (mask.isEmpty() || edit->inputMask().isEmpty())
        return edit->text();
    return StoredValue(mask, edit->displayText());
}

void SetMaskedText(QLineEdit *edit, const QString &value)
{
    // A masked edit puts typed characters into the input positions and steps
    // over its literals, so a value stored without them goes in as it is.
    edit->setText(IsPhoneMask(EditMaskOf(edit)) ? FormatPhone(PhoneDigits(value)) : value);
    // A value put in by the program is read from its start, as a clerk reads
    // it, even where the box is narrower than the value.
    edit->setCursorPosition(0);
}

void SetUpperCase(QLineEdit *edit)
{
    edit->setValidator(new UpperCaseValidator(edit));
}

void SetLowerCase(QLineEdit *edit)
{
    edit->setValidator(new LowerCaseValidator(edit));
}
