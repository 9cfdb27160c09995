#pragma once
// Tab and Enter walk a page as a clerk reads it. The order follows the
// page's layouts rather than the order its widgets were made in (a table's
// column order, a block added after the grid): a grid row by row and left to
// right, a box layout in its direction, and every widget that holds fields
// of its own (a group box, an address or date block) as one block.
#include <QList>

class QWidget;

// The widgets of `page` that take the focus by Tab, in reading order.
QList<QWidget *> PageReadingOrder(QWidget *page);

// Chains PageReadingOrder(page) for Tab (and so for Enter where a form's
// Enter moves to the next control); what lies outside the page keeps its place.
void ChainTabsByPage(QWidget *page);
