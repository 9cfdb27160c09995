#pragma once
// The printed list of the appointment agenda (`MOD_01`, Letter portrait):
// three lines per appointment, its own mobile, notice date, function, salary
// and notes beside the company's contact and telephone.
#include "app/report_config_form.h"
#include "common/report/report_document.h"
#include "common/report/row_source.h"

class TFAGD_I {
public:
    static constexpr const char *Name = "FAGD_I";
    static QString Caption() { return QStringLiteral("Relatório - Agenda de Compromissos"); }
    static QString Title() { return QStringLiteral("Listagem - Agenda de Compromissos"); }

    // The rows of the agenda's list statement, from their current position.
    static ReportDocument MOD_01(RowSource &rows, const ReportDecoration &decoration);
    // The decoration of the print: caption, title, "Usuário:  " + `nick`,
    // the parameters row's footer and stretch, the logo file when it exists.
    static ReportDecoration Decoration(const QString &nick);
};
