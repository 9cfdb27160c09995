#pragma once
// The member report form: the layouts the member reports print from the rows
// of FDados->QAUX. `MOD_01` also serves the member form's list print.
#include "common/report/list_report.h"
#include "common/report/report_document.h"
#include "common/report/row_source.h"

#include <QImage>
#include <QList>
#include <QString>

#include <functional>

struct ClosingCount;
struct ReportDecoration;

// What the closing lists print in their header: the period and the two
// ranges as texts ("De 01/05/2024 Até 31/05/2024") and the logo.
struct ClosingHeader {
    QString period;
    QString members;
    QString companies;
    QImage logo;
};

// The seven totals under the union / club / self-employment list.
struct ClosingTotals {
    qlonglong unionYes = 0, unionNo = 0, clubYes = 0, clubNo = 0, selfYes = 0, selfNo = 0, all = 0;
};

// The 33 counts of one company's page (empty code: the whole union).
using ClosingCounts = std::function<QList<ClosingCount>(const QString &company)>;

class TFASS_I {
public:
    static inline const QString Name = QStringLiteral("FASS_I");
    static inline const QString Caption = QStringLiteral("Relatório de Associados");

    // A stored member telephone as the reports print it: members keep eleven
    // digits, so the printed mask has room for the ninth digit of a mobile.
    // A stored postal code as "99999-999".
    static QString PostalCodeText(const QVariant &value);

    // The summary list: one line per member.
    static QList<ListColumn> SummaryColumns();
    // Its page: A4 portrait, 10 mm at top and bottom and 13 mm at the sides.
    static PageSetup ListPage();
    static ListReport MOD_01(const ReportDecoration &decoration);
    // The summary list with the address, and with the birth date and mobile;
    // their title and subtitle are their own, the footer and logo the caller's.
    static ListReport MOD_01A(const ReportDecoration &decoration);
    static ListReport MOD_01B(const ReportDecoration &decoration);
    // The detailed list: a block of ten lines per member.
    static ReportDocument MOD_02(RowSource &rows, const ReportDecoration &decoration);
    // The detailed list with each member's dependants by name under his
    // block; a member without dependants gets their header and one empty line.
    static ReportDocument MOD_02A(RowSource &rows, const ReportDecoration &decoration);
    // Address labels, three across on A4: 64.6 x 25.7 mm, 9 mm from the top,
    // 12.5 mm from the bottom, 4 mm at the sides and between the columns.
    static PageSetup LabelPage();
    static ReportDocument MOD_03(RowSource &rows);

    // --- the closing lists: A4 portrait, 10 mm at top and bottom, 5 mm at the sides

    // Members joined in the period with their union, club and self-employment flags.
    static ReportDocument RCLU_ASS_AUT(RowSource &rows, const ClosingHeader &header, const ClosingTotals &totals);
    // Withdrawals of the period, with their reason and notes.
    static ReportDocument RABX(RowSource &rows, const ClosingHeader &header);
    // Members joined in the period with their phones and referrer.
    static ReportDocument RASSP(RowSource &rows, const ClosingHeader &header);
    // One page of 33 counts per company of `companies` (CODEMP, EMPNOM).
    static ReportDocument R_RES(RowSource &companies, const QDate &start, const QDate &end, const QImage &logo,
                                const ClosingCounts &counts);
    // "Resumo Geral": the 33 counts of the whole union once, when `companies` holds a row.
    static ReportDocument R_RES_G(RowSource &companies, const QDate &start, const QDate &end, const QImage &logo,
                                  const ClosingCounts &counts);
};
