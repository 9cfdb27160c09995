/*
 * Describes the printed telephone list as data: Columns gives the field, title, width and format
 * of each column, and Configure sets the sheet for the ListReport that prints them.
 */
#include "services/phone_book_report.h"

QList<ListColumn> TFTEL_I::Columns()
{
    ListColumn kind{QStringLiteral("TIP"), QStringLiteral("Tipo"), 8.5, {}, Qt::AlignHCenter};
    kind.bold = true;
    return {
        {QStringLiteral("NOM"), QStringLiteral("Nome"), 54.2},
        {QStringLiteral("CEL"), QStringLiteral("Celular"), 27.8, FieldFormat::phone()},
        {QStringLiteral("TEL"), QStringLiteral("Telefone"), 27.8, FieldFormat::phone()},
        {QStringLiteral("MAIL"), QStringLiteral("e-mail"), 51.6},
        {QStringLiteral("DAT_N"), QStringLiteral("Nascimento"), 19.8, FieldFormat::date()},
        kind,
    };
}

void TFTEL_I::Configure(ListReport &report)
{
    report.Page.paper = Paper::Letter;
    report.Page.orientation = QPageLayout::Portrait;
    // The column widths add up to 189.7; Letter is 215.9 mm wide, so these margins leave 189.9.
    report.Page.margins.left = 13;
    report.Page.margins.right = 13;
}
