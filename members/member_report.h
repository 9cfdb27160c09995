#pragma once
// The member report form: the layouts the member reports print from the rows
// of FDados->QAUX. `MOD_01` also serves the member form's list print.
#include "common/report/list_report.h"

#include <QList>
#include <QString>

struct ReportDecoration;

class TFASS_I {
public:
    static inline const QString Name = QStringLiteral("FASS_I");
    static inline const QString Caption = QStringLiteral("Relatório de Associados");

    // A stored member telephone as the reports print it: members keep eleven
    // digits, so the printed mask has room for the ninth digit of a mobile.
    static QString PhoneText(const QVariant &value);

    // The summary list: one line per member.
    static QList<ListColumn> SummaryColumns();
    // Its page: A4 portrait, 10 mm at top and bottom and 13 mm at the sides.
    static PageSetup ListPage();
    static ListReport MOD_01(const ReportDecoration &decoration);
};
