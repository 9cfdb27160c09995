/*
 * Defines the three printed layouts of the folder register: a list with one line per folder, a
 * block of several lines per folder, and address labels. The caller opens the query and chooses
 * the layout; the functions here keep no state between calls.
 */
#include "registers/movement_folder_report.h"

// The folder form's description uses these columns too, so a change here alters its list print as
// well as MOD_01.
QList<ListColumn> TFPMV_I::SummaryColumns()
{
    return {
        {QStringLiteral("ID_PMV"), QStringLiteral("Código"), 14},
        {QStringLiteral("NOM"), QStringLiteral("Nome"), 0},
        {QStringLiteral("DAT_C"), QStringLiteral("Cadastro"), 20, FieldFormat::date()},
        {QStringLiteral("CON"), QStringLiteral("Contato"), 36},
        {QStringLiteral("CEL"), QStringLiteral("Celular"), 20, FieldFormat::phone(), Qt::AlignLeft, false, false, 11},
        {QStringLiteral("TEL"), QStringLiteral("Telefone"), 20, FieldFormat::phone(), Qt::AlignLeft, false, false, 11},
    };
}

// Takes no rows: the returned list receives them later, when the caller runs its preview.
ListReport TFPMV_I::MOD_01(const ReportDecoration &d)
{
    return DecoratedList(d, Caption, SummaryColumns());
}

QList<BlockLine> TFPMV_I::RecordLines()
{
    // A folder's record shows its postal code as stored; its phones as the
    // phone fields show them.
    QList<BlockLine> lines = {
        {true,
         {{QStringLiteral("Código"), QStringLiteral("ID_PMV"), 12},
          {QStringLiteral("Data:"), QStringLiteral("DAT_C"), 18, FieldFormat::date()},
          {QStringLiteral("Tipo:"), QStringLiteral("TIP"), 16},
          {QStringLiteral("Nome / Razão Social"), QStringLiteral("NOM"), 0},
          {QStringLiteral("Contato"), QStringLiteral("CON"), 30},
          {QStringLiteral("Telefone"), QStringLiteral("TEL"), 18, FieldFormat::phone(), false, 11},
          {QStringLiteral("Celular"), QStringLiteral("CEL"), 18, FieldFormat::phone(), false, 11},
          {QStringLiteral("Fax:"), QStringLiteral("FAX"), 18, FieldFormat::phone(), false, 11}}},
        WebBlockLine(QStringLiteral("EMAIL")),
        DocumentsBlockLine({64, 42, 44}),
        {false, {{QStringLiteral("Atividade:"), QStringLiteral("ATINOM"), 0}}},
    };
    // ATINOM above is not a column of PMV but an alias from a join, so the query behind this
    // layout must supply it. The empty FieldFormat leaves the postal code unformatted.
    lines << AddressBlockLines(QStringLiteral("LGR"), FieldFormat());
    lines << NotesBlockLine();
    return lines;
}

ReportDocument TFPMV_I::MOD_02(RowSource &rows, const ReportDecoration &d)
{
    return AnalyticRecords(rows, d, Caption, RecordLines());
}

ReportDocument TFPMV_I::MOD_03(RowSource &rows)
{
    // The company labels' sheet: the margins once given for this layout
    // (12.5 mm left, 4 mm right, labels 65 mm wide) run past an A4 page.
    return AddressLabels(rows, Caption);
}
