#pragma once
// The edit masks of the original screens ("99999;0;_", "!99.99.99.99.999;0;_",
// "!(99)99999-9999;0;_") in one place: what they mean as Qt input masks, the
// value a masked edit stores, and a stored value shown through a mask.
//
// An original mask has up to three fields separated by ";": the pattern, "0"
// when the literals are not part of the stored value ("1", the default, when
// they are), and the character shown in empty positions. In the pattern "0" is
// a required digit, "9" an optional digit, "#" a digit or sign, "L"/"l" a
// letter, "A"/"a" a letter or digit, "C"/"c" any character (capitals
// required), ">" and "<" switch to upper and lower case, "<>" ends the
// switch, "\" makes the next character a literal and "!" only moves the
// blanks of optional positions; every other character is a literal.
#include <QString>

class QLineEdit;

struct EditMask {
    QString inputMask;          // Qt notation, blank character included ("00000;_")
    bool saveLiterals = true;   // the second field was not "0"
    QChar blank = QLatin1Char('_');
    QString positions;          // one character per position: 'x' input, 'l' literal
    QString literals;           // the literal of each position (blank at inputs)
};

// The original mask in Qt notation. An empty mask gives an empty input mask.
EditMask ParseEditMask(const QString &originalMask);
QString QtInputMask(const QString &originalMask);

// The stored value of `displayText` (what a masked edit shows) under the
// mask: the typed characters, with the literals only when the mask saves them.
QString StoredValue(const QString &originalMask, const QString &displayText);

// `value` (a stored value, without literals when the mask does not save them)
// as the mask shows it: "12345678" through "99999-999" gives "12345-678".
// Positions left empty show nothing and end the text.
QString FormatWithMask(const QString &originalMask, const QString &value);

// Gives `edit` the mask (an empty mask removes it), remembering the original
// so MaskedText and SetMaskedText can read and write stored values.
void ApplyEditMask(QLineEdit *edit, const QString &originalMask);
// Whenever an edit given a mask gets the focus, its caret goes to
// FirstFreeMaskPosition, so typed digits never fall past the mask.
// The first empty input position of a masked edit (its end when all are filled).
int FirstFreeMaskPosition(const QLineEdit *edit);
// The original mask given to `edit`, or empty.
QString EditMaskOf(const QLineEdit *edit);
// The stored value of a masked edit (its plain text when it has no mask).
QString MaskedText(const QLineEdit *edit);
// Puts a stored value into a masked edit.
void SetMaskedText(QLineEdit *edit, const QString &value);

// Upper-cases whatever is typed into `edit` (the original edits' upper case).
void SetUpperCase(QLineEdit *edit);
// Lower-cases whatever is typed into `edit` (e-mail addresses and sites).
void SetLowerCase(QLineEdit *edit);
