#include "registers/movement_folder_report.h"

QList<ListColumn> TFPMV_I::SummaryColumns()
{
    return {
        {QStringLiteral("ID_PMV"), QStringLiteral("Código"), 14},
        {QStringLiteral("NOM"), QStringLiteral("Nome"), 0},
        {QStringLiteral("DAT_C"), QStringLiteral("Cadastro"), 20, FieldFormat::date()},
        {QStringLiteral("CON"), QStringLiteral("Contato"), 36},
        {QStringLiteral("CEL"), QStringLiteral("Celular"), 20},
        {QStringLiteral("TEL"), QStringLiteral("Telefone"), 20},
    };
}

ListReport TFPMV_I::MOD_01(const ReportDecoration &d)
{
    ListReport r;
    r.Caption = d.caption.isEmpty() ? Caption : d.caption;
    r.TITULO = d.title;
    r.SUBTITULO = d.subtitle;
    r.RODAPE = d.rodape;
    r.EditLOGO = d.logo;
    r.EditLOGOStretch = d.stretch;
    r.Columns = SummaryColumns();
    return r;
}

QList<BlockLine> TFPMV_I::RecordLines()
{
    return {
        {true,
         {{QStringLiteral("Código"), QStringLiteral("ID_PMV"), 12},
          {QStringLiteral("Data:"), QStringLiteral("DAT_C"), 18, FieldFormat::date()},
          {QStringLiteral("Tipo:"), QStringLiteral("TIP"), 16},
          {QStringLiteral("Nome / Razão Social"), QStringLiteral("NOM"), 0},
          {QStringLiteral("Contato"), QStringLiteral("CON"), 30},
          {QStringLiteral("Telefone"), QStringLiteral("TEL"), 18},
          {QStringLiteral("Celular"), QStringLiteral("CEL"), 18},
          {QStringLiteral("Fax:"), QStringLiteral("FAX"), 18}}},
        {false,
         {{QStringLiteral("Site:"), QStringLiteral("SITE"), 54},
          {QStringLiteral("e-mail (Geral) :"), QStringLiteral("EMAIL"), 65},
          {QStringLiteral("e-mail :"), QStringLiteral("MAIL"), 0}}},
        {false,
         {{QStringLiteral("Nome Fant. / Apelido:"), QStringLiteral("FAN"), 64},
          {QStringLiteral("Insc. Est. / C.I :"), QStringLiteral("IE"), 42},
          {QStringLiteral("CNPJ / CPF:"), QStringLiteral("CNPJ"), 44},
          {QStringLiteral("Insc. Mun. / Outro :"), QStringLiteral("IM"), 0}}},
        {false, {{QStringLiteral("Atividade:"), QStringLiteral("ATINOM"), 0}}},
        {false,
         {{QStringLiteral("CEP:"), QStringLiteral("CEP"), 24},
          {QStringLiteral("Logadouro:"), QStringLiteral("LGR"), 90},
          {QStringLiteral("Nº :"), QStringLiteral("NUM"), 18},
          {QStringLiteral("Comp. :"), QStringLiteral("CMP"), 0}}},
        {false,
         {{QStringLiteral("Bairro:"), QStringLiteral("BAI"), 64},
          {QStringLiteral("Cidade:"), QStringLiteral("CIDNOM"), 80},
          {QStringLiteral("Estado:"), QStringLiteral("CIDEST"), 0}}},
        {false, {{QStringLiteral("Obs:"), QStringLiteral("OBS"), 0, {}, true}}},
    };
}

ReportDocument TFPMV_I::MOD_02(RowSource &rows, const ReportDecoration &d)
{
    PageSetup page;
    page.margins = PageMargins{13, 10, 13, 10};
    ReportDecoration decoration = d;
    if (decoration.caption.isEmpty())
        decoration.caption = Caption;
    return RecordBlocks(page, decoration, RecordLines(), rows);
}

ReportDocument TFPMV_I::MOD_03(RowSource &rows)
{
    // The company labels' sheet: the margins once given for this layout
    // (12.5 mm left, 4 mm right, labels 65 mm wide) run past an A4 page.
    return AddressLabels(rows, Caption);
}
