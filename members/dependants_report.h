#pragma once
// The dependants report form: each member's line followed by his dependants.
#include "common/report/report_document.h"
#include "common/report/row_source.h"

#include <QString>

class TFASS_DEP_I {
public:
    static inline const QString Name = QStringLiteral("FASS_DEP_I");
    static inline const QString Caption = QStringLiteral("Relatório de Dependentes de Associados");

    // `members` from their current row on; each member's dependants are read
    // from ASS_DEP as he is printed. The count under the list is the count of
    // dependant lines.
    static ReportDocument MOD_01(RowSource &members, const QString &subtitle, const QString &rodape);
};
