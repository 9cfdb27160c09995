#pragma once
// The printed list of the service-call agenda: each call of the form's
// current search on a line, with its notes on a second line under it.
#include "registers/search_list_report.h"

class TFCADGER_AGD_I : public SearchListReport {
public:
    // Opens QAUX with `listStatement` (the form's search; none when empty: the
    // rows are handed to Preview); closed again with the report.
    explicit TFCADGER_AGD_I(const QString &listStatement);

    // The shown name of the report form, for `Tela` while it previews.
    static constexpr const char *Name = "FCADGER_AGD_I";
    static QList<ListColumn> Columns();
};
