/*
 * Lays out radio buttons whose id in the button group equals their position in the item list. That
 * shared number lets checkedId serve directly as the index, with -1 for no choice.
 */
#include "radio_group.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

TRadioGroup::TRadioGroup(const QString &caption, const QStringList &items, int columns, QWidget *parent)
    : QGroupBox(caption, parent)
{
    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(8, 4, 8, 4);
    columns = qMax(1, columns);
    // Rounds up: 5 items in 2 columns give (5 + 1) / 2 = 3 rows, and item 3 lands in row 0, column
    // 1.
    const int rows = (int(items.size()) + columns - 1) / columns;
    for (int i = 0; i < items.size(); ++i) {
        auto *b = new QRadioButton(items.at(i), this);
        b->setObjectName(QStringLiteral("Item%1").arg(i));
        m_group->addButton(b, i);
        m_buttons.append(b);
        // Items run down the first column, then down the next.
        grid->addWidget(b, i % qMax(1, rows), i / qMax(1, rows));
    }
    // A change toggles two buttons, the old one off and the new one on; passing only the second
    // gives one Click.
    connect(m_group, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            emit Click();
    });
}

int TRadioGroup::ItemIndex() const
{
    return m_group->checkedId();
}

void TRadioGroup::SetItemIndex(int index)
{
    if (index == ItemIndex())
        return;
    if (index < 0 || index >= m_buttons.size()) {
        // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted while
        // clearing.
        m_group->setExclusive(false);
        for (QRadioButton *b : std::as_const(m_buttons))
            b->setChecked(false);
        m_group->setExclusive(true);
        return;
    }
    m_buttons.at(index)->setChecked(true);
}

QString TRadioGroup::ItemText() const
{
    const int i = ItemIndex();
    return i >= 0 ? m_buttons.at(i)->text() : QString();
}
