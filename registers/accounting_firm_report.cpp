#include "registers/accounting_firm_report.h"

QList<ListColumn> TFCTB_I::SummaryColumns()
{
    return {
        {QStringLiteral("ID_CTB"), QStringLiteral("Código"), 14},
        {QStringLiteral("NOM"), QStringLiteral("Nome"), 0},
        {QStringLiteral("CON"), QStringLiteral("Contato"), 34},
        {QStringLiteral("TEL"), QStringLiteral("Telefone"), 24, FieldFormat::with(&ReportPhoneText)},
        {QStringLiteral("E_MAIL"), QStringLiteral("e-mail"), 44},
    };
}

ListReport TFCTB_I::MOD_01(const ReportDecoration &d)
{
    ListReport r;
    r.Caption = d.caption.isEmpty() ? Caption : d.caption;
    r.TITULO = d.title;
    r.SUBTITULO = d.subtitle;
    r.RODAPE = d.rodape;
    r.EditLOGO = d.logo;
    r.EditLOGOStretch = d.stretch;
    r.Columns = SummaryColumns();
    r.Page.margins = PageMargins{13, 10, 13, 10};
    return r;
}

QList<BlockLine> TFCTB_I::RecordLines()
{
    const FieldFormat phone = FieldFormat::with(&ReportPhoneText);
    const FieldFormat cep = FieldFormat::with(&ReportPostalCodeText);
    return {
        {true,
         {{QStringLiteral("Código"), QStringLiteral("ID_CTB"), 13},
          {QStringLiteral("Cadastro"), QStringLiteral("DAT_C"), 18, FieldFormat::date()},
          {QStringLiteral("Tipo"), QStringLiteral("TIP"), 16},
          {QStringLiteral("Nome"), QStringLiteral("NOM"), 0},
          {QStringLiteral("Contato"), QStringLiteral("CON"), 28},
          {QStringLiteral("Telefone"), QStringLiteral("TEL"), 19, phone},
          {QStringLiteral("Celular"), QStringLiteral("CEL"), 19, phone},
          {QStringLiteral("Fax"), QStringLiteral("FAX"), 19, phone}}},
        {false,
         {{QStringLiteral("Site:"), QStringLiteral("SITE"), 54},
          {QStringLiteral("e-mail (Geral) :"), QStringLiteral("E_MAIL"), 65},
          {QStringLiteral("e-mail :"), QStringLiteral("MAIL"), 0}}},
        {false,
         {{QStringLiteral("Nome Fant. / Apelido:"), QStringLiteral("FAN"), 72},
          {QStringLiteral("Insc. Est. / C.I :"), QStringLiteral("IE"), 40},
          {QStringLiteral("CNPJ / CPF:"), QStringLiteral("CNPJ"), 36},
          {QStringLiteral("Insc. Mun. / Outro :"), QStringLiteral("IM"), 0}}},
        {false,
         {{QStringLiteral("CEP:"), QStringLiteral("CEP"), 24, cep},
          {QStringLiteral("Logadouro:"), QStringLiteral("LOGR"), 90},
          {QStringLiteral("Nº :"), QStringLiteral("NUM"), 18},
          {QStringLiteral("Comp. :"), QStringLiteral("CMP"), 0}}},
        {false,
         {{QStringLiteral("Bairro:"), QStringLiteral("BAI"), 64},
          {QStringLiteral("Cidade:"), QStringLiteral("CIDNOM"), 80},
          {QStringLiteral("Estado:"), QStringLiteral("CIDEST"), 0}}},
        {false, {{QStringLiteral("Obs:"), QStringLiteral("OBS"), 0, {}, true}}},
    };
}

ReportDocument TFCTB_I::MOD_02(RowSource &rows, const ReportDecoration &d)
{
    PageSetup page;
    page.margins = PageMargins{13, 10, 13, 10};
    ReportDecoration decoration = d;
    if (decoration.caption.isEmpty())
        decoration.caption = Caption;
    return RecordBlocks(page, decoration, RecordLines(), rows);
}

ReportDocument TFCTB_I::MOD_03(RowSource &rows)
{
    return AddressLabels(rows, Caption);
}
