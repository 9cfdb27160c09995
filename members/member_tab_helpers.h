#pragma once
// What the member form's dependants and plan areas build their grids and
// buttons with, and the silent rights check of their New and Alter.
#include "app/access_control.h"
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

} // namespace MemberTabs
