#pragma once
// A box the clerk cannot type into looks it. A read-only line edit kept the
// white of an editable one, so "Baixas" and "Saldo" beside a disabled grey
// "Valor" read as fields waiting for a value. With this installed, every line
// edit made read-only, by whichever form, takes the background of a disabled
// box, and gives it back when it becomes editable again. A box whose form
// paints its own background (a style sheet) keeps it; the line edits inside
// date, number and combo boxes are theirs to draw.
class QCoreApplication;
class QLineEdit;

// Once per application: every line edit, whoever built it and whenever it
// turns read-only.
void GreyReadOnlyBoxes(QCoreApplication *app);

// Whether `edit` shows the read-only background now.
bool LooksReadOnly(const QLineEdit *edit);
