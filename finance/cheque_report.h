#pragma once
// The printed list of cheques (layout MOD_01, on Letter paper): code,
// holder, type, due date, amount and origin of every listed cheque, and under
// the count the credits, debits and their balance as the form summed them.
#include "common/report/list_report.h"

#include <QString>

class TFCHQ_I {
public:
    static constexpr const char *Name = "FCHQ_I";

    static QList<ListColumn> Columns();
    // Turns the form's list report into MOD_01: Letter paper and the sums as
    // shown ("1234,56") under the count.
    static void MOD_01(ListReport &list, const QString &QR_CRE, const QString &QR_DEB, const QString &QR_SLD);
};
