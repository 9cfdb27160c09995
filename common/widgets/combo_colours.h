#pragma once
// A drop-down list whose closed box is coloured to be told apart at a glance
// (a fixed cost in red, a contract in green). The colours stay on the box:
// the open list keeps the usual colours, so no item is drawn white on white.
#include <QString>

class QComboBox;

// `text` and `background` are style-sheet colours ("white", "#c00000").
void ColourClosedCombo(QComboBox *combo, const QString &text, const QString &background);
