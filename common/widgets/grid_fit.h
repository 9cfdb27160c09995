#pragma once
// Grid columns as wide as what they show. Fixed pixel widths made for one
// screen font cut hours, dates and codes in another; every grid of the
// program is sized here instead, from its headings and its cells in the
// grid's own font, again whenever its rows change or it is resized:
//  - a column whose cells hold no letter (codes, dates, times, amounts,
//    CPF/CNPJ, phones) is always as wide as its widest text;
//  - a column with letters (names, descriptions) is as wide as its widest
//    text while the grid has room, and gives up width, down to its least
//    width, only when the columns together are wider than the grid;
//  - a column given a least width wider than its text gives up the blank
//    beyond its text as well, so a grid scrolls sideways only to show text:
//    a vertical scroll bar, or wider cells, arriving after the window took
//    its width once pushed the blank end of such a column out of view.
// Headings keep one weight whatever row is selected, so a search never
// widens them, and names stay on one line, cut with "...".
#include <QList>
#include <QSize>

class QTableView;

// Sizes the columns of `grid` from now on (after its model is set).
// `leastWidths` holds, per column, the width a column with letters may be cut
// down to; a column without an entry keeps at least its heading's width.
void FitColumnsToContent(QTableView *grid, const QList<int> &leastWidths = {});

// Sizes the columns of a fitted `grid` at once (rows just filled, before the
// event loop runs).
void FitColumnsNow(QTableView *grid);

// The width the whole of a fitted `grid` asks for (every column whole, the
// frame and a vertical scroll bar), for windows that open showing it.
int FittedGridWidth(QTableView *grid);
