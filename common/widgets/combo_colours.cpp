#include "combo_colours.h"

#include <QApplication>
#include <QComboBox>
#include <QPalette>

void ColourClosedCombo(QComboBox *combo, const QString &text, const QString &background)
{
    if (!combo)
        return;
    // The application's colours, by value: "palette(text)" inside the list
    // would resolve to the box's own white.
    const QPalette p = QApplication::palette();
    // The open list's items are drawn as the box's own items ("::item"), which
    // would take the box's text colour: they get the list's colours by name.
    combo->setStyleSheet(QStringLiteral("QComboBox { color: %1; background: %2; } "
                                        "QComboBox QAbstractItemView { color: %3; background: %4; "
                                        "selection-color: %5; selection-background-color: %6; } "
                                        "QComboBox::item { color: %3; background: %4; } "
                                        "QComboBox::item:selected { color: %5; background: %6; }")
                             .arg(text, background, p.color(QPalette::Text).name(), p.color(QPalette::Base).name(),
                                  p.color(QPalette::HighlightedText).name(), p.color(QPalette::Highlight).name()));
}
