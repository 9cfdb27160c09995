#pragma once
// The printed list of the legal agenda: the cases of the last search with
// their status spelt out.
#include "common/report/list_report.h"

#include <QString>

class TFJUR_I {
public:
    static constexpr const char *Name = "FJUR_I";

    // The status of a case as the report and the edit page's list box spell it.
    static QString StatusName(const QString &stored);
    static QList<ListColumn> Columns();
    // A4 portrait with the layout's side margins.
    static void Configure(ListReport &report);
};
