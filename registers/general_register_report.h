#pragma once
// The printed list of the general register: the rows of the form's current
// search, in its order, with the phones shown through the phone mask.
#include "registers/search_list_report.h"

class TFCADGER_I : public SearchListReport {
public:
    // Opens QAUX with `listStatement` (the form's search; none when empty: the
    // rows are handed to Preview); closed again with the report.
    explicit TFCADGER_I(const QString &listStatement);

    // The shown name of the report form, for `Tela` while it previews.
    static constexpr const char *Name = "FCADGER_I";
    static QList<ListColumn> Columns();
};
