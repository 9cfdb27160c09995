/*
 * Builds the four printed company layouts: a summary list, full records, address labels and a
 * compact list with addresses. The first three leave the page work to shared helpers, while REMP
 * places its bands itself. Rows come from the caller and are matched by field name, so a select
 * statement and its layout have to agree on those names.
 */
#include "registers/company_report.h"

QList<ListColumn> TFEMP_I::SummaryColumns()
{
    // The company form's list print uses these columns too, and its plain select reads EMP alone,
    // so a field from a joined table would have no value there.
    return {
        {QStringLiteral("ID_EMP"), QStringLiteral("Código"), 14},
        {QStringLiteral("NOM"), QStringLiteral("Nome"), 0},
        {QStringLiteral("CNPJ"), QStringLiteral("CNPJ / CPF"), 28, FieldFormat::number(), Qt::AlignLeft, false, false, 14},
        {QStringLiteral("CON"), QStringLiteral("Contato"), 30},
        {QStringLiteral("TEL"), QStringLiteral("Telefone"), 24, FieldFormat::phone(), Qt::AlignLeft, false, false, 11},
        {QStringLiteral("E_MAIL"), QStringLiteral("e-mail"), 40},
    };
}

ListReport TFEMP_I::MOD_01(const ReportDecoration &d)
{
    return DecoratedList(d, Caption, SummaryColumns());
}

QList<BlockLine> TFEMP_I::RecordLines()
{
    const FieldFormat phone = FieldFormat::phone();
    // CTBNOM, REGNOM and ATINOM are not columns of EMP but aliases set by the analytic select;
    // renaming one there breaks its entry here.
    QList<BlockLine> lines = {
        {true,
         {{QStringLiteral("Código"), QStringLiteral("ID_EMP"), 13},
          {QStringLiteral("Cadastro:"), QStringLiteral("DAT_C"), 18, FieldFormat::date()},
          {QStringLiteral("Tipo:"), QStringLiteral("TIP"), 16},
          {QStringLiteral("Nome / Razão Social"), QStringLiteral("NOM"), 0},
          {QStringLiteral("Contato"), QStringLiteral("CON"), 28},
          {QStringLiteral("Telefone"), QStringLiteral("TEL"), 19, phone, false, 11},
          {QStringLiteral("Celular"), QStringLiteral("CEL"), 19, phone, false, 11},
          {QStringLiteral("Fax:"), QStringLiteral("FAX"), 19, phone, false, 11}}},
        WebBlockLine(QStringLiteral("E_MAIL")),
        DocumentsBlockLine(),
        {false,
         {{QStringLiteral("Contabilidade:"), QStringLiteral("CTBNOM"), 60},
          {QStringLiteral("Regional:"), QStringLiteral("REGNOM"), 40},
          {QStringLiteral("Atividade:"), QStringLiteral("ATINOM"), 58},
          {QStringLiteral("Estab. :"), QStringLiteral("ESTAB"), 0}}},
    };
    lines << AddressBlockLines(QStringLiteral("LOGR"), FieldFormat::with(&ReportPostalCodeText));
    lines << BlockLine{false,
                       {{QStringLiteral("Status:"), QStringLiteral("STATUS"), 30},
                        {QStringLiteral("Obs:"), QStringLiteral("OBS"), 0, {}, true}}};
    return lines;
}

ReportDocument TFEMP_I::MOD_02(RowSource &rows, const ReportDecoration &d)
{
    return AnalyticRecords(rows, d, Caption, RecordLines());
}

ReportDocument TFEMP_I::MOD_03(RowSource &rows)
{
    return AddressLabels(rows, Caption);
}

ReportDocument TFEMP_I::REMP(RowSource &rows, const ReportDecoration &d)
{
    PageSetup page;
    page.margins = PageMargins{5, 10, 5, 10};
    const double width = page.printableRect().width();
    BandReport report(page, d.caption.isEmpty() ? Caption : d.caption);

    // The logo of this layout always fills its frame.
    report.setPageHeader(DecoratedPageHeader(width, d, true));

    struct Column {
        QString title;
        QString field;
        double width;
    };
    // The address takes what the fixed columns leave: they use 12 + 55 + 30 + 20 = 117, so a
    // printable width of 200 would give it 83. A change to a fixed width has to be repeated in
    // that subtraction.
    const QList<Column> columns = {
        {QStringLiteral("Código"), QStringLiteral("ID_EMP"), 12},
        {QStringLiteral("Empresa"), QStringLiteral("NOM"), 55},
        {QStringLiteral("Contato"), QStringLiteral("CON"), 30},
        {QStringLiteral("Endereço"), QStringLiteral("ENDERECO"), width - 12 - 55 - 30 - 20},
        {QStringLiteral("Telefone"), QStringLiteral("TEL"), 20},
    };
    const TextStyle heading = TextStyle::Make(7, true);
    const TextStyle cell = TextStyle::Make(7);
    Band titles(5);
    double x = 0;
    for (const Column &c : columns) {
        // The text is inset by 0.5 on both sides: the second column starts at 12 and is 55 wide,
        // so its text runs from 12.5 to 66.5. The detail lines use the same inset, which keeps
        // them under their titles.
        titles.text(QRectF(x + 0.5, 0.5, c.width - 1, 4), c.title, heading);
        x += c.width;
    }
    titles.line(QPointF(0, 4.8), QPointF(width, 4.8), 0.2);
    report.setColumnHeader(titles);

    // No `RODAPE` on this layout: the footer holds the print date and time only.
    report.setPageFooter(StampedPageFooter(width, QString()));

    int count = 0;
    // next() comes before the first read, so the source must stand before its first row.
    while (rows.next()) {
        Band line(4);
        x = 0;
        for (const Column &c : columns) {
            line.text(QRectF(x + 0.5, 0.2, c.width - 1, 3.6), rows.value(c.field).toString(), cell);
            x += c.width;
        }
        // A row without a company code is still printed but not counted.
        if (!rows.value(QStringLiteral("ID_EMP")).toString().isEmpty())
            ++count;
        report.detail(line);
    }
    // The total is known once the rows are used up, so the summary comes after the loop and before
    // finish(). With no rows it is 0.
    report.summary(CountSummary(width, count, QStringLiteral("Quantidade de Registros Listados: ")));
    return report.finish();
}
