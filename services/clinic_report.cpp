/*
 * Lays out the clinics in three ways: a one-line list, a block of lines per clinic, and address
 * labels. Each MOD_ method joins a layout from this class to a shared builder, and the two that
 * take a row source hand it on to that builder. The columns named here must be present in the rows
 * the caller has opened.
 */
#include "services/clinic_report.h"

QList<ListColumn> TFCLI_I::SummaryColumns()
{
    return {
        {QStringLiteral("ID_CLI"), QStringLiteral("Código"), 12},
        {QStringLiteral("NOM"), QStringLiteral("Nome"), 54},
        {QStringLiteral("CON"), QStringLiteral("Contato"), 30.5},
        {QStringLiteral("TEL"), QStringLiteral("Telefone"), 25, FieldFormat::phone()},
        {QStringLiteral("E_MAIL"), QStringLiteral("e-mail"), 0},
    };
}

// The margins set here also reach the clinic form's own list print, which copies this report's
// Page.
ListReport TFCLI_I::MOD_01(const ReportDecoration &d)
{
    ListReport r = DecoratedList(d, Caption, SummaryColumns());
    r.Page.margins = PageMargins{13, 10, 13, 10};
    return r;
}

QList<BlockLine> TFCLI_I::RecordLines()
{
    const FieldFormat phone = FieldFormat::phone();
    // Lines 4 mm apart under a first line of captions over values, so a
    // block takes little more than 27 mm and nine clinics fit on a page.
    QList<BlockLine> lines = {
        {true,
         {{QStringLiteral("Código"), QStringLiteral("ID_CLI"), 10.5},
          {QStringLiteral("Cadastro:"), QStringLiteral("DAT_C"), 16, FieldFormat::date()},
          {QStringLiteral("Tipo:"), QStringLiteral("TIP"), 12},
          {QStringLiteral("Nome / Razão Social"), QStringLiteral("NOM"), 56.5},
          {QStringLiteral("Contato"), QStringLiteral("CON"), 26.5},
          {QStringLiteral("Telefone"), QStringLiteral("TEL"), 21.5, phone},
          {QStringLiteral("Celular"), QStringLiteral("CEL"), 21, phone},
          {QStringLiteral("Fax:"), QStringLiteral("FAX"), 0, phone}},
         6.6},
        WebBlockLine(QStringLiteral("E_MAIL")),
        DocumentsBlockLine({46.5, 45, 42}),
    };
    // The street is read from LOGR, and the postal code goes through ReportPostalCodeText before
    // it is printed.
    lines << AddressBlockLines(QStringLiteral("LOGR"), FieldFormat::with(&ReportPostalCodeText));
    lines << NotesBlockLine();
    // Starts at 1 so that the first line keeps its 6.6 mm, and runs after the last append so that
    // the address and notes lines are set too. Six lines give 6.6 + 5 x 4 = 26.6 mm.
    for (qsizetype i = 1; i < lines.size(); ++i)
        lines[i].height = 4;
    return lines;
}

ReportDocument TFCLI_I::MOD_02(RowSource &rows, const ReportDecoration &d)
{
    return AnalyticRecords(rows, d, Caption, RecordLines());
}

AddressLabelPlaces TFCLI_I::LabelPlaces()
{
    AddressLabelPlaces p;
    p.name = {2.6, 4};
    p.address = {2.6, 9.3};
    p.district = {2.6, 13.2};
    p.cityLeft = 30.4;
    // The caption starts at 2.6 and the code at 10.6, which leaves 8 mm for the caption; a longer
    // caption needs the code moved right.
    p.postalCaption = {2.6, 18.5};
    p.postalCodeLeft = 10.6;
    p.boldPostalCode = true;
    return p;
}

ReportDocument TFCLI_I::MOD_03(RowSource &rows)
{
    return AddressLabels(rows, Caption, LabelPlaces());
}
