#pragma once
// What the member form's dependants and plan areas build their grids and
// buttons with, the silent rights check of their New and Alter, and their
// grids read again without a row that left the table.
#include "app/access_control.h"
#include "app/maintenance_form.h"
#include "common/app_state.h"
#include "common/widgets/grid_fit.h"
#include "common/widgets/named_widgets.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

namespace MemberTabs {

inline QTableWidget *Grid(const char *name, const QStringList &titles, QWidget *parent)
{
    auto *g = new QTableWidget(0, int(titles.size()), parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setHorizontalHeaderLabels(titles);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    FitColumnsToContent(g);
    return g;
}

inline QString GridCell(const QTableWidget *grid, int row, int column)
{
    const QTableWidgetItem *item = grid->item(row, column);
    return item ? item->text() : QString();
}

// The member register's right, checked without a log row or a message.
inline bool UserMay(const QString &right)
{
    return HasFormPermission(AppState().CurrentUserId, QStringLiteral("FASS"), right);
}

// Reads `grid` again (`refill`) after its row `row` left the table (deleted
// here or by another station), and selects the row that took its place.
inline void RefillWithout(QTableWidget *grid, int row, const std::function<void()> &refill)
{
    const int next = RowAfterDelete(row + 1, grid->rowCount() + 1) - 1;
    refill();
    if (grid->rowCount() > 0)
        grid->setCurrentCell(qBound(0, next, grid->rowCount() - 1), 0);
}

} // namespace MemberTabs
