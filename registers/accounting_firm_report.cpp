/*
 * Builds the firms' three printouts: a summary list, full records in blocks, and address labels.
 * SummaryColumns() also feeds the register form's own list, so a column changed there changes in
 * both.
 */
#include "registers/accounting_firm_report.h"

QList<ListColumn> TFCTB_I::SummaryColumns()
{
    return {
        {QStringLiteral("ID_CTB"), QStringLiteral("Código"), 14},
        {QStringLiteral("NOM"), QStringLiteral("Nome"), 0},
        {QStringLiteral("CON"), QStringLiteral("Contato"), 34},
        {QStringLiteral("TEL"), QStringLiteral("Telefone"), 24, FieldFormat::phone()},
        {QStringLiteral("E_MAIL"), QStringLiteral("e-mail"), 44},
    };
}

ListReport TFCTB_I::MOD_01(const ReportDecoration &d)
{
    ListReport r = DecoratedList(d, Caption, SummaryColumns());
    // The register form copies this page for its list, so new margins here apply there as well.
    r.Page.margins = PageMargins{13, 10, 13, 10};
    return r;
}

// The lines print in list order, with address and notes appended last. On the first line the name
// has width 0, no fixed share, while the others add up to 132 (13 + 18 + 16 + 28 and three times
// 19).
QList<BlockLine> TFCTB_I::RecordLines()
{
    const FieldFormat phone = FieldFormat::phone();
    QList<BlockLine> lines = {
        {true,
         {{QStringLiteral("Código"), QStringLiteral("ID_CTB"), 13},
          {QStringLiteral("Cadastro"), QStringLiteral("DAT_C"), 18, FieldFormat::date()},
          {QStringLiteral("Tipo"), QStringLiteral("TIP"), 16},
          {QStringLiteral("Nome"), QStringLiteral("NOM"), 0},
          {QStringLiteral("Contato"), QStringLiteral("CON"), 28},
          {QStringLiteral("Telefone"), QStringLiteral("TEL"), 19, phone},
          {QStringLiteral("Celular"), QStringLiteral("CEL"), 19, phone},
          {QStringLiteral("Fax"), QStringLiteral("FAX"), 19, phone}}},
        WebBlockLine(QStringLiteral("E_MAIL")),
        DocumentsBlockLine(),
    };
    lines << AddressBlockLines(QStringLiteral("LOGR"), FieldFormat::with(&ReportPostalCodeText));
    lines << NotesBlockLine();
    return lines;
}

ReportDocument TFCTB_I::MOD_02(RowSource &rows, const ReportDecoration &d)
{
    return AnalyticRecords(rows, d, Caption, RecordLines());
}

ReportDocument TFCTB_I::MOD_03(RowSource &rows)
{
    return AddressLabels(rows, Caption);
}
