#include "phone_mask.h"

#include "common/text_utils.h"

#include <QLineEdit>
#include <QString>

namespace {
const char *const kFormatterName = "orbexPhoneFormatter";

// Rewrites the text after each change the user makes, keeping the caret after
// the same number of digits it followed.
void reformat(QLineEdit *edit)
{
    const QString shown = edit->text();
    const int caret = edit->cursorPosition();
    int digitsBeforeCaret = 0;
    for (int i = 0; i < caret && i < shown.size(); ++i)
        if (shown.at(i).isDigit())
            ++digitsBeforeCaret;
    const QString digits = PhoneDigits(shown);
    const QString text = FormatPhone(digits);
    if (text == shown)
        return;
    edit->setText(text);
    int position = 0;
    for (int seen = 0; position < text.size() && seen < digitsBeforeCaret; ++position)
        if (text.at(position).isDigit())
            ++seen;
    edit->setCursorPosition(position);
}
} // namespace

bool IsPhoneMask(const QString &originalMask)
{
    return !originalMask.isEmpty() && originalMask == PhoneEditMask;
}

void MakePhoneEdit(QLineEdit *edit)
{
    if (edit->findChild<QObject *>(QLatin1String(kFormatterName), Qt::FindDirectChildrenOnly))
        return;
    // The connection lives as long as this child: a search box given another
    // mask drops it with the child.
    auto *formatter = new QObject(edit);
    formatter->setObjectName(QLatin1String(kFormatterName));
    edit->setInputMask(QString());
    // Room for a number pasted with blanks; the digits past the eleventh go
    // when it is rewritten. Letters typed go too.
    edit->setMaxLength(20);
    QObject::connect(edit, &QLineEdit::textEdited, formatter, [edit] { reformat(edit); });
    edit->setText(FormatPhone(PhoneDigits(edit->text())));
}

void ClearPhoneEdit(QLineEdit *edit)
{
    if (QObject *formatter = edit->findChild<QObject *>(QLatin1String(kFormatterName), Qt::FindDirectChildrenOnly)) {
        delete formatter;
        edit->setMaxLength(32767);
    }
}
