#include "combo_colours.h"

#include <QComboBox>

void ColourClosedCombo(QComboBox *combo, const QString &text, const QString &background)
{
    if (!combo)
        return;
    combo->setStyleSheet(QStringLiteral("QComboBox { color: %1; background: %2; } "
                                        "QComboBox QAbstractItemView { color: palette(text); background: palette(base); "
                                        "selection-color: palette(highlighted-text); "
                                        "selection-background-color: palette(highlight); }")
                             .arg(text, background));
}
