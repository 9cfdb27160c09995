#pragma once
// The printed list of contracts and fixed costs (layout MOD_01): code,
// counterparty, account, due date, due day and amount of every listed row,
// with the count under the list.
#include "common/report/list_report.h"

class TFCONFIX_I {
public:
    static constexpr const char *Name = "FCONFIX_I";
    static QList<ListColumn> Columns();
};
