#pragma once
// The printed withdrawal list: one block per withdrawal with the member, his
// company, the reason and the dates, from the rows of the list's statement.
#include "common/report/report_document.h"

class RowSource;
struct ReportDecoration;

class TFABX_I {
public:
    static inline const QString Name = QStringLiteral("FABX_I");
    static inline const QString Caption = QStringLiteral("Relatório de Acompanhamento de Baixas");
    static inline const QString Title = QStringLiteral("Listagem de Acompanhamento de Baixas");

    static ReportDocument MOD_01(RowSource &rows, const ReportDecoration &decoration);
};
