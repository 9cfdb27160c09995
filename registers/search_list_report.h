#pragma once
// The printed list of a maintenance form's current search, for the forms
// whose report is a class of its own: the rows of the search, in its order,
// decorated with the parameters row's footer and logo.
#include "common/report/list_report.h"

#include <QString>

class QWidget;

class SearchListReport {
public:
    // Opens QAUX with `listStatement` (the form's search; none when empty:
    // the caller hands the rows in) and sets the layout up with `caption`,
    // `title`, `columns` and the parameters row's footer and logo.
    SearchListReport(const QString &listStatement, const QString &caption, const QString &title,
                     const QList<ListColumn> &columns);
    // Closes QAUX.
    ~SearchListReport();
    SearchListReport(const SearchListReport &) = delete;
    SearchListReport &operator=(const SearchListReport &) = delete;

    ListReport Report;

    // Lays out the list of the rows of QAUX.
    ReportDocument MOD_01();
    // Lays out and previews modally.
    void Preview(QWidget *parent);
    // Lays out `rows` (a form's listed set) and previews modally.
    void Preview(RowSource &rows, QWidget *parent);
};
