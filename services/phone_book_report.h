#pragma once
// The printed list of the telephone book: the contacts of the last search,
// phones as the phone fields show them and the availability code.
#include "common/report/list_report.h"

class TFTEL_I {
public:
    static constexpr const char *Name = "FTEL_I";

    static QList<ListColumn> Columns();
    // Letter portrait with the layout's side margins.
    static void Configure(ListReport &report);
};
