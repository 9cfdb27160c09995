#include "tab_chain.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLayout>
#include <QTabWidget>
#include <QWidget>

#include <algorithm>

namespace {

bool takesTabFocus(const QWidget *w)
{
    return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

void collectWidget(QWidget *w, QList<QWidget *> &out);

void collectLayout(QLayout *layout, QList<QWidget *> &out)
{
    QList<QLayoutItem *> items;
    for (int i = 0; i < layout->count(); ++i)
        items << layout->itemAt(i);
    if (auto *grid = qobject_cast<QGridLayout *>(layout)) {
        auto position = [grid](QLayoutItem *item) {
            int row = 0, column = 0, rows = 0, columns = 0;
            grid->getItemPosition(grid->indexOf(item), &row, &column, &rows, &columns);
            return std::pair(row, column);
        };
        std::stable_sort(items.begin(), items.end(),
                         [&](QLayoutItem *a, QLayoutItem *b) { return position(a) < position(b); });
    } else if (auto *box = qobject_cast<QBoxLayout *>(layout)) {
        if (box->direction() == QBoxLayout::RightToLeft || box->direction() == QBoxLayout::BottomToTop)
            std::reverse(items.begin(), items.end());
    }
    for (QLayoutItem *item : std::as_const(items)) {
        if (QWidget *w = item->widget())
            collectWidget(w, out);
        else if (QLayout *inner = item->layout())
            collectLayout(inner, out);
    }
}

void collectWidget(QWidget *w, QList<QWidget *> &out)
{
    if (w->isWindow())
        return;
    if (auto *tabs = qobject_cast<QTabWidget *>(w)) {
        for (int i = 0; i < tabs->count(); ++i)
            collectWidget(tabs->widget(i), out);
        return;
    }
    // A control that takes the focus itself is one stop (a combo or a date
    // box has inner parts of its own that are not stops); a checkable group
    // box is a stop before its contents.
    if (takesTabFocus(w)) {
        if (!out.contains(w))
            out << w;
        if (!qobject_cast<QGroupBox *>(w))
            return;
    }
    // Children of the layout in its order, then any placed by hand. A child
    // seen twice (a nested layout's) is one stop, at its first place.
    if (QLayout *layout = w->layout())
        collectLayout(layout, out);
    for (QWidget *child : w->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        collectWidget(child, out);
}

} // namespace

QList<QWidget *> PageReadingOrder(QWidget *page)
{
    QList<QWidget *> out;
    if (!page)
        return out;
    if (QLayout *layout = page->layout())
        collectLayout(layout, out);
    for (QWidget *child : page->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        collectWidget(child, out);
    return out;
}

void ChainTabsByPage(QWidget *page)
{
    const QList<QWidget *> order = PageReadingOrder(page);
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order.at(i - 1), order.at(i));
}
