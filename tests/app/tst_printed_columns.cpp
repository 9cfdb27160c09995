// Every printed list keeps each text to its own column: laid out with the
// longest values their fields take (20-character document numbers, 14-digit
// CNPJs, amounts up to 99.999.999,99, 11-digit phones, names as long as the
// field), no two texts of a line overlap and every text lies inside its box
// and inside the page, a description shortened to it when the page has no
// room for it whole. Numbers, dates and document numbers print whole.
#include "billing/slip_report.h"
#include "common/report/page_frame.h"
#include "common/report/report_band.h"
#include "company_billing/company_slip_report.h"
#include "company_billing/grcsu_guide_report.h"
#include "finance_reports/cash_flow_report.h"
#include "finance_reports/daily_closing_report.h"
#include "finance_reports/finance_report_layouts.h"
#include "finance/posting_report.h"
#include "registers/company_report.h"
#include "services/phone_book_report.h"
#include "support/report_items.h"

#include <QtTest>

#include <functional>

namespace {

// A field as full as it gets: `size` capitals, the first word given.
QString Full(const QString &start, int size)
{
    // The filler is 36 characters long with its leading space, and left() cuts its last round to
    // what is missing: Full("JOSE", 60) grows from 4 to 40 and then takes 20 more. A start already
    // as long as `size` skips the loop.
    QString text = start;
    while (text.size() < size)
        text += QStringLiteral(" MARIA APARECIDA DOS SANTOS OLIVEIRA").left(size - text.size());
    return text.left(size);
}

const QString kDocument = QStringLiteral("CONTA AGUA E LUZ SED"); // the field's full 20
const QString kBankDocument = QStringLiteral("TED 0012345678901234"); // 20, told apart by its end
const QString kAmount = QStringLiteral("99.999.999,99");
const QString kNegative = QStringLiteral("-99.999.999,99");
const QString kDate = QStringLiteral("31/12/2026");
const QString kCnpj = QStringLiteral("12345678000199");
const QString kMobile = QStringLiteral("31955554444");
const QString kLandline = QStringLiteral("3132323233");
const QString kMobileShown = QStringLiteral("(31)95555-4444");

// QVariantMap gives keys() and values() in the same key order, so the nth value belongs to the nth
// field. The fields therefore stand in key order, not in the order a row is written below.
TableRowSource OneRow(const QVariantMap &row)
{
    return TableRowSource(row.keys(), {row.values()});
}

ReportDecoration Decoration(const QString &title)
{
    ReportDecoration d;
    d.caption = title;
    d.title = title;
    d.subtitle = QStringLiteral("De 01/01/2026 até 31/12/2026");
    d.rodape = QStringLiteral("Sindicato dos Trabalhadores - Rua Um, 100 - Belo Horizonte");
    return d;
}

// One row that serves the payments, receivables and payables lists and, with a few fields replaced
// or added, the two tests of names that begin alike. Amounts are text with a dot for the decimals
// and dates are QDate values, so the layout has to turn both into the forms of kAmount, kNegative
// and kDate.
QVariantMap FinanceRow()
{
    return {{"ID_LAN", "000123"},
            {"NOM", Full("PASTA", 60)},
            {"CADGERNOM", Full("COMPANHIA", 60)},
            {"PLCDES", Full("DESPESAS", 50)},
            {"HIS", Full("PAGAMENTO", 200)},
            {"DOC", kDocument},
            {"DAT_V", QDate(2026, 12, 31)},
            {"VLR", "99999999.99"},
            {"SLD", "-99999999.99"},
            {"CCXDES", Full("CAIXA", 50)},
            {"DOC_B", kDocument},
            {"DAT_B", QDate(2026, 12, 31)},
            {"VLR_S", "-99999999.99"},
            {"PORDES", Full("BANCO", 50)}};
}

// `payerField` names the column the payer goes into, ASSNOM or EMPNOM. The payer comes to 77
// characters, 60 of name, 3 of separator and 14 of CNPJ, so a plain cut at the end of the text
// would lose the number.
QVariantMap BillingRow(const QString &payerField)
{
    // The payer is the name, " / " and the CNPJ.
    return {{"ID_COB_CB", "000123"},
            {"TC_DES", Full("MENSALIDADE", 100)},
            {payerField, Full("JOSE", 60) + " / " + kCnpj},
            {"PLCNOM", Full("MENSALIDADES", 50)},
            {"DAT_V", QDate(2026, 12, 31)},
            {"DAT_B", QDate(2026, 12, 31)},
            {"VLR", "99999999.99"},
            {"VLR_BX", "99999999.99"},
            {"SLD", "-99999999.99"}};
}

// Shared by the analytic and summary company lists and by the companies with active billing.
// Phones, CEP and CNPJ are bare digits, as stored.
QVariantMap CompanyRow()
{
    return {{"ID_EMP", "00123"},     {"DAT_C", QDate(2026, 12, 31)}, {"TIP", "Jurídica"},
            {"NOM", Full("METALURGICA", 60)}, {"CON", Full("JOAO", 30)},    {"TEL", kLandline},
            {"CEL", kMobile},        {"FAX", kLandline},              {"E_MAIL", Full("CONTATO", 100)},
            {"MAIL", Full("RH", 100)}, {"SITE", Full("WWW", 50)},       {"FAN", Full("FANTASIA", 40)},
            {"IE", Full("0", 20)},   {"CNPJ", kCnpj},      {"IM", Full("0", 20)},
            {"CTBNOM", Full("CONTABIL", 60)}, {"REGNOM", Full("REGIONAL", 50)},
            {"ATINOM", Full("ATIVIDADE", 60)}, {"ESTAB", "Filial"}, {"CEP", "30123456"},
            {"LOGR", Full("RUA", 60)}, {"NUM", "999999"}, {"CMP", Full("SALA", 25)}, {"BAI", Full("BAIRRO", 40)},
            {"CIDNOM", Full("CIDADE", 60)}, {"CIDEST", "MG"}, {"STATUS", "Inativo"}, {"OBS", Full("NOTA", 300)}};
}

using Printed = std::function<ReportDocument()>;

// Holds the layout as a callable, so building the table prints nothing and a list is laid out when
// its own test row runs. A text of `whole` has to be found in the document; `endings` is for texts
// whose start may be shortened but whose last characters must survive.
struct PrintedList {
    Printed print;
    QStringList whole; // texts the page has room to print whole
    QStringList endings = {}; // numbers some printed text ends with, whole (after a shortened name)
};

// The bank statement's and cash flow's scratch rows hold their amounts as text.
QVariantMap StatementRow()
{
    return {{"ID_LAN_COB", "000123"},     {"HIS_GRC", Full("BANCO", 50)}, {"HIS", Full("COMPANHIA", 60)},
            {"HIS_DET", Full("PAGAMENTO", 200)}, {"VLR_B", kBankDocument}, {"DAT_V", kDate},
            {"DAT_B", kDate},             {"TIP", "C"},                   {"VLR", kNegative},
            {"SLD", kNegative}};
}

QVariantMap CashFlowRow()
{
    // In this row the document number sits in DAT_B and VLR_B is an amount, unlike the statement's
    // row, where VLR_B holds the number and DAT_B a date. The two rows can't be exchanged.
    return {{"HIS_DET", Full("PASTA", 60)}, {"TIP", "S"},         {"HIS", Full("PAGAMENTO", 200)},
            {"DAT_V", kDate},               {"DAT_B", kDocument}, {"VLR", kAmount},
            {"VLR_B", kNegative},           {"SLD", kNegative}};
}

// The A4 receipt of a slip with its payer's `document` after a long name.
template <typename Form>
ReportDocument ReceiptPage(const QString &document)
{
    Form form(true);
    // A reference, so the labels land in the form that MOD_03 prints; a copy would leave the
    // form's own labels as they were.
    ReceiptLabels &r = form.Receipt;
    r.creditor = Full("SINDICATO", 100);
    // The name alone passes 100 characters, which leaves the document after it to fight for room.
    // The endings looked for start with " - ", which no label holds: the layout has to put it
    // between the name and the document.
    r.payer = QStringLiteral("INDUSTRIA E COMERCIO DE ARTEFATOS METALICOS BELO HORIZONTE LTDA ") + Full("FILIAL", 37);
    r.payerDocument = document;
    r.company = Full("EMPRESA", 100);
    r.amount = QStringLiteral("99.999.999,99 ( noventa e nove milhões )");
    r.account = Full("CONTRIBUICAO", 60);
    TableRowSource rows({QStringLiteral("ID_COB_CB")}, {{QStringLiteral("000123")}});
    return form.MOD_03(rows);
}

const QMap<QString, PrintedList> &lists()
{
    // Built once, on the first call, then shared by the data method, which takes the names, and
    // the test, which takes an entry back by name. The names must differ, since QMap keeps one
    // entry for a key.
    static const QMap<QString, PrintedList> printed{
        {QStringLiteral("Listagem de Pagamentos"),
         {[] {
              TableRowSource rows = OneRow(FinanceRow());
              // 999999999 cents is 9.999.999,99, one digit short of the row's 99.999.999,99, so
              // the kAmount looked for in this list can't be this total: it has to be printed from
              // the row.
              return TFFIN_I2(FinanceReportTexts::For(FinanceReport::Payments), Decoration("Listagem de Pagamentos"),
                              Amount::fromCents(999999999))
                  .MOD_01(rows);
          },
          {kDocument, kAmount, kNegative, kDate}}},
        {QStringLiteral("Contas à Receber"),
         {[] {
              TableRowSource rows = OneRow(FinanceRow());
              // 9999999999 cents is 99.999.999,99, as wide as the row's VLR, so the total is under
              // the same strain as the row.
              return TFFIN_I1(FinanceReportTexts::For(FinanceReport::Receivables), Decoration("Contas à Receber"),
                              Amount::fromCents(9999999999))
                  .MOD_01(rows);
          },
          {kDocument, kAmount, kNegative, kDate, QStringLiteral("000123")}}},
        {QStringLiteral("Contas à Pagar"),
         {[] {
              TableRowSource rows = OneRow(FinanceRow());
              return TFFIN_I1(FinanceReportTexts::For(FinanceReport::Payables), Decoration("Contas à Pagar"),
                              Amount::fromCents(9999999999))
                  .MOD_01(rows);
          },
          {kDocument, kAmount, kNegative, kDate}}},
        {QStringLiteral("Cobrança Recebida"),
         {[] {
              TFBOL_ASS_I form;
              form.SetTotals({QVariant("99999999.99"), QVariant("99999999.99"), QVariant("-99999999.99")});
              form.SUB_TITULO = QStringLiteral("Cobrança Recebida de 01/12/2026 até 31/12/2026");
              // MOD_02 takes its rows by a non-const reference, which a temporary can't bind to,
              // so the row source needs a name.
              TableRowSource rows = OneRow(BillingRow(QStringLiteral("ASSNOM")));
              return form.MOD_02(rows);
          },
          {kAmount, kNegative, kDate},
          {QStringLiteral(" / ") + kCnpj}}},
        {QStringLiteral("Cobrança Recebida, empresas"),
         {[] {
              TFBOL_EMP_I form;
              form.SetTotals({QVariant("99999999.99"), QVariant("99999999.99"), QVariant("-99999999.99")});
              TableRowSource rows = OneRow(BillingRow(QStringLiteral("EMPNOM")));
              return form.MOD_02(rows);
          },
          {kAmount, kNegative, kDate},
          {QStringLiteral(" / ") + kCnpj}}},
        {QStringLiteral("Contas à Pagar, long folder"),
         {[] {
              QVariantMap row = FinanceRow();
              row[QStringLiteral("NOM")] = QStringLiteral("SINDICATO DOS TRABALHADORES METALURGICOS DO VALE");
              TableRowSource rows = OneRow(row);
              // The last argument hands the layout the folder names apart from the rows; taking it
              // from the row keeps the two in agreement. "Pasta de Movimentação" must then print
              // whole although the folder has 48 characters.
              return TFFIN_I1(FinanceReportTexts::For(FinanceReport::Payables), Decoration("Contas à Pagar"),
                              Amount::fromCents(9999999999), {row.value(QStringLiteral("NOM")).toString()})
                  .MOD_01(rows);
          },
          {kDocument, kAmount, kNegative, kDate, QStringLiteral("Pasta de Movimentação")}}},
        {QStringLiteral("Listagem de Guias GRCSU"),
         {[] {
              TFBOL_GRCSU_I form;
              form.SUBTIT1 = QStringLiteral("\"Código\"");
              QVariantMap row = BillingRow(QStringLiteral("EMPNOM"));
              // Overwrites the "name / CNPJ" of BillingRow with a bare 60-character name, so this
              // list has no number at the end of a text to look for.
              row[QStringLiteral("EMPNOM")] = Full("METALURGICA", 60);
              TableRowSource rows = OneRow(row);
              return form.MOD_01(rows);
          },
          {QStringLiteral("Empresa"), kAmount, kNegative, kDate}}},
        {QStringLiteral("Boletim Bancário"),
         {[] {
              TableRowSource rows = OneRow(StatementRow());
              return TFFIN_I5(Decoration("Boletim Bancário")).MOD_01(rows);
          },
          {kBankDocument, kNegative, kDate, QStringLiteral("000123")}}},
        {QStringLiteral("Fluxo de Caixa"),
         {[] {
              TableRowSource rows = OneRow(CashFlowRow());
              return TFFIN_I7(Decoration("Fluxo de Caixa")).MOD_01(rows);
          },
          {kDocument, kAmount, kNegative, kDate}}},
        {QStringLiteral("Fluxo de Caixa, sintético"),
         {[] {
              TableRowSource rows = OneRow(CashFlowRow());
              return TFFIN_I7(Decoration("Fluxo de Caixa")).MOD_02(rows);
          },
          {kAmount, kNegative, kDate}}},
        {QStringLiteral("Fluxo de Caixa, sintético, liquidado"),
         {[] {
              TableRowSource rows = OneRow(CashFlowRow());
              TFFIN_I7 layout(Decoration("Fluxo de Caixa"));
              // Sets a member of the layout, not the row's field of the same name, which keeps its
              // 60 characters. No value of the row holds "Baixa", so finding it in the print shows
              // that the layout used the member.
              layout.HIS_DET = QStringLiteral("Baixa");
              return layout.MOD_02(rows);
          },
          {QStringLiteral("Baixa"), kAmount, kNegative, kDate}}},
        {QStringLiteral("Fechamento Diário"),
         {[] {
              TableRowSource rows = OneRow({{"DAT_B", QDate(2026, 12, 31)}, {"TIP", "C"}, {"NOM", Full("JOSE", 60)},
                                            {"PLCDES", Full("MENSALIDADES", 60)}, {"PORDES", Full("BANCO", 50)},
                                            {"CCXDES", Full("CAIXA", 50)}, {"VLR_B", "99999999.99"}});
              // -9999999999 cents is -99.999.999,99. The totals are expected with the currency
              // sign and without thousands dots, hence the "-R$ 99999999,99" looked for below,
              // while the row's VLR_B has to print as kAmount.
              const Amount widest = Amount::fromCents(-9999999999);
              return TFFECHDIA_I::REMPASS(rows, QDate(2026, 12, 1), QDate(2026, 12, 31), {widest, widest, widest},
                                          QImage());
          },
          {kAmount, kDate, QStringLiteral("-R$ 99999999,99")}}},
        {QStringLiteral("Recibo A4 de empresa"),
         {[] { return ReceiptPage<TFBOL_EMP_I>(QStringLiteral("CNPJ Nº 11.222.333/0001-81")); },
          {},
          {QStringLiteral(" - CNPJ Nº 11.222.333/0001-81")}}},
        {QStringLiteral("Recibo A4 de guia GRCSU"),
         {[] { return ReceiptPage<TFBOL_GRCSU_I>(QStringLiteral("CNPJ Nº 11.222.333/0001-81")); },
          {},
          {QStringLiteral(" - CNPJ Nº 11.222.333/0001-81")}}},
        {QStringLiteral("Recibo A4 de associado"),
         {[] { return ReceiptPage<TFBOL_ASS_I>(QStringLiteral("CPF Nº 123.456.789-01")); },
          {},
          {QStringLiteral(" - CPF Nº 123.456.789-01")}}},
        {QStringLiteral("phone book"),
         {[] {
              ListReport list;
              list.TITULO = QStringLiteral("Lista Telefônica");
              list.Columns = TFTEL_I::Columns();
              TFTEL_I::Configure(list);
              // TEL holds a mobile too, so both phone fields bring the longer form, 14 characters
              // against a landline's 13.
              TableRowSource rows = OneRow({{"NOM", Full("ANA", 50)},
                                            {"CEL", kMobile},
                                            {"TEL", kMobile},
                                            {"MAIL", Full("ANA", 100)},
                                            {"DAT_N", QDate(2000, 12, 31)},
                                            {"TIP", "1"}});
              return list.MOD_01(rows);
          },
          {kMobileShown}}},
        {QStringLiteral("companies, analytic"),
         {[] {
              TableRowSource rows = OneRow(CompanyRow());
              return TFEMP_I::MOD_02(rows, Decoration("Listagem de Empresas - Analítico"));
          },
          {kMobileShown, QStringLiteral("(31)3232-3233"), kCnpj, kDate}}},
        {QStringLiteral("companies, summary"),
         {[] {
              TableRowSource rows = OneRow(CompanyRow());
              // Two methods of one name: TFEMP_I::MOD_01 turns the decoration into a list report,
              // and that report's MOD_01 lays out the rows.
              return TFEMP_I::MOD_01(Decoration("Listagem de Empresas - Sintético")).MOD_01(rows);
          },
          {QStringLiteral("(31)3232-3233"), kCnpj}}},
        {QStringLiteral("companies with active billing"),
         {[] {
              TFBOL_EMP_I form;
              TableRowSource rows = OneRow(CompanyRow());
              return form.MOD_04(rows);
          },
          {kMobileShown, kCnpj}}},
    };
    return printed;
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills the table for the slot of
// the same name, which then runs once for each row; the posting test has no such table and runs
// once.
class TestPrintedColumns : public QObject {
    Q_OBJECT
private slots:
    void textsKeepToTheirColumns_data();
    void textsKeepToTheirColumns();
    void textTooLongIsShortenedToItsBox_data();
    void textTooLongIsShortenedToItsBox();
    void clientsThatBeginAlikeReadApart_data();
    void clientsThatBeginAlikeReadApart();
    void postingPayeesThatBeginAlikeReadApart();
};

void TestPrintedColumns::textsKeepToTheirColumns_data()
{
    QTest::addColumn<QString>("list");
    for (const QString &name : lists().keys())
        QTest::newRow(qPrintable(name)) << name;
}

void TestPrintedColumns::textsKeepToTheirColumns()
{
    QFETCH(QString, list);
    // value() gives an empty entry for an unknown name, and calling its empty function would
    // throw. The names come from the keys of this same map, so an entry is found.
    const PrintedList printed = lists().value(list);
    const ReportDocument doc = printed.print();
    const QString outOfPlace = TextOutOfPlace(doc);
    QVERIFY2(outOfPlace.isEmpty(), qPrintable(outOfPlace));
    // One hit is enough. Where a row holds the same value in several fields, as FinanceRow does
    // with kDocument in DOC and DOC_B, this shows that one of them printed whole.
    for (const QString &whole : printed.whole)
        QVERIFY2(!doc.find(whole).isEmpty(), qPrintable(whole + QStringLiteral(" is not printed whole")));
    const QList<PageText> all = doc.texts();
    for (const QString &end : printed.endings) {
        // Compares the last characters alone: a payer shortened in its name but ending in " /
        // 12345678000199" passes, and one cut at its end fails.
        const bool found = std::any_of(all.begin(), all.end(), [&](const PageText &t) { return t.text.endsWith(end); });
        QVERIFY2(found, qPrintable(end + QStringLiteral(" is not printed whole")));
    }
}

void TestPrintedColumns::clientsThatBeginAlikeReadApart_data()
{
    // The report travels as an int and is turned back into a FinanceReport in the test, so the
    // enum needs no declaring to Qt's meta types.
    QTest::addColumn<int>("report");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QStringList>("clients");
    // Alike for their first 17 characters, in folders of short names: the
    // client column once kept 13 ("COOPERATIVA D…").
    const QStringList short17 = {"COOPERATIVA DOS MEDICOS DO VALE DO ACO", "COOPERATIVA DOS MOTORISTAS DO VALE DO ACO"};
    // Alike for 18, beside a folder of a long name: the folder kept its
    // width ("SINDICATO DOS TRABAL…") and the clients their 13 characters.
    const QStringList long18 = {"COOPERATIVA DE TRABALHO MEDICO DO VALE DO ACO LTDA",
                                "COOPERATIVA DE TRANSPORTES ESCOLARES DO VALE DO ACO LTDA"};
    // Alike for 28 characters: the client column takes its room from the
    // free texts beside it.
    const QStringList alike28 = {"COOPERATIVA DE TRANSPORTES E SERVICOS METALURGICOS DO VALE LTDA",
                                 "COOPERATIVA DE TRANSPORTES ESCOLARES DO VALE DO ACO LTDA"};
    const QString longFolder = QStringLiteral("SINDICATO DOS TRABALHADORES METALURGICOS DO VALE");
    for (const FinanceReport r : {FinanceReport::Receivables, FinanceReport::Payables}) {
        const QString name = r == FinanceReport::Receivables ? QStringLiteral("Contas à Receber")
                                                             : QStringLiteral("Contas à Pagar");
        // "PASTA SEDE" has 10 characters, the length up to which the test expects the folder to
        // print whole.
        QTest::newRow(qPrintable(name + QStringLiteral(", short folders"))) << int(r) << "PASTA SEDE" << short17;
        QTest::newRow(qPrintable(name + QStringLiteral(", long folder"))) << int(r) << longFolder << long18;
        QTest::newRow(qPrintable(name + QStringLiteral(", alike for 28"))) << int(r) << longFolder << alike28;
    }
}

// Prints two rows that differ just in CADGERNOM and checks that what is left of the two clients
// still differs, and that the folder and its title were not squeezed away to make room for them.
void TestPrintedColumns::clientsThatBeginAlikeReadApart()
{
    QFETCH(int, report);
    QFETCH(QString, folder);
    QFETCH(QStringList, clients);
    QList<QVariantList> table;
    QStringList fields;
    for (const QString &client : clients) {
        QVariantMap row = FinanceRow();
        row[QStringLiteral("NOM")] = folder;
        row[QStringLiteral("CADGERNOM")] = client;
        fields = row.keys();
        table << row.values();
    }
    TableRowSource rows(fields, table);
    // The second folder name, SUBSEDE, is in no row: the layout is told of two folders though the
    // rows show one.
    const TFFIN_I1 layout(FinanceReportTexts::For(FinanceReport(report)), Decoration("Contas"),
                          Amount::fromCents(100), {folder, QStringLiteral("SUBSEDE")});
    const ReportDocument doc = layout.MOD_01(rows);
    QStringList printed;
    QStringList folders;
    for (const PageText &t : doc.texts()) {
        if (t.text.startsWith(QStringLiteral("COOPERATIVA")))
            printed << t.text;
        // Takes the folder whole or shortened: "SINDICATO DOS TRABAL…" without its mark is how the
        // long folder begins, so it counts. The mark is a single character, which is why
        // chopped(1) removes it.
        if (t.text == folder || (t.text.endsWith(QChar(0x2026)) && folder.startsWith(t.text.chopped(1))))
            folders << t.text;
    }
    // Must come before the two are read by index: QCOMPARE leaves the test when a client is
    // missing.
    QCOMPARE(printed.size(), 2);
    // Compares what can be read before the mark. Two clients cut after 17 characters would both
    // give "COOPERATIVA DOS M" and fail; a text without a mark is compared as a whole.
    QVERIFY2(printed[0].section(QChar(0x2026), 0, 0) != printed[1].section(QChar(0x2026), 0, 0),
             qPrintable(printed.join(QStringLiteral(" | "))));
    // The folder still prints on each line: a short name whole, a long one's start.
    QCOMPARE(folders.size(), 2);
    // The length counts the mark, so a shortened folder keeps at least 8 of its own characters.
    QVERIFY2(folders[0].size() > 8, qPrintable(folders[0]));
    if (folder.size() <= 10)
        QCOMPARE(folders[0], folder);
    // The folder's title stays whole, over two lines if it must.
    QCOMPARE(doc.find(QStringLiteral("Pasta de Movimentação")).size(), 1);
}

// "Listagem de Lançamentos Financeiros": the general register's name once
// kept 16 characters ("COOPERATIVA DE T…" three times) while the history
// beside it had room; it takes room from the history, as the payables do.
void TestPrintedColumns::postingPayeesThatBeginAlikeReadApart()
{
    // The first two are alike for 28 characters and the third parts from them after 18, so the
    // first two decide how much room the column needs.
    const QStringList payees = {"COOPERATIVA DE TRANSPORTES E SERVICOS METALURGICOS DO VALE LTDA",
                                "COOPERATIVA DE TRANSPORTES ESCOLARES DO VALE DO ACO LTDA",
                                "COOPERATIVA DE TRABALHO MEDICO DO VALE DO ACO LTDA"};
    QList<QVariantList> table;
    QStringList fields;
    for (const QString &payee : payees) {
        QVariantMap row = FinanceRow();
        row[QStringLiteral("TIP")] = QStringLiteral("D");
        row[QStringLiteral("CADGERNOM")] = payee;
        row[QStringLiteral("VLR_BX")] = QStringLiteral("99999999.99");
        fields = row.keys();
        table << row.values();
    }
    TableRowSource rows(fields, table);
    TFLAN_I report;
    report.TITULO = QStringLiteral("Listagem de Lançamentos Financeiros");
    const ReportDocument doc = report.MOD_01(rows);
    const QString outOfPlace = TextOutOfPlace(doc);
    QVERIFY2(outOfPlace.isEmpty(), qPrintable(outOfPlace));
    QStringList printed;
    QStringList histories;
    for (const PageText &t : doc.texts()) {
        // Trimmed, so that a blank left before the mark doesn't count as a difference between two
        // names.
        if (t.text.startsWith(QStringLiteral("COOPERATIVA")))
            printed << t.text.section(QChar(0x2026), 0, 0).trimmed();
        if (t.text.startsWith(QStringLiteral("PAGAMENTO")))
            histories << t.text;
    }
    QCOMPARE(printed.size(), 3);
    QVERIFY2(QSet<QString>(printed.begin(), printed.end()).size() == 3, qPrintable(printed.join(QLatin1Char('|'))));
    // The history still prints its start.
    QCOMPARE(histories.size(), 3);
    // Twelve with the mark: "PAGAMENTO M…" is the shortest that passes.
    QVERIFY2(histories.first().size() >= 12, qPrintable(histories.first()));
}

void TestPrintedColumns::textTooLongIsShortenedToItsBox_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<double>("width");
    QTest::addColumn<bool>("whole");
    const QString name = Full("JOSE", 60);
    // The widths are written as doubles to match the column's type; Qt Test does not accept a
    // value of another type for it.
    QTest::newRow("fits") << kDocument << int(Qt::AlignLeft) << 60.0 << true;
    QTest::newRow("long name") << name << int(Qt::AlignLeft) << 40.0 << false;
    QTest::newRow("centred document") << kDocument << int(Qt::AlignHCenter) << 18.5 << false;
    QTest::newRow("right aligned") << name << int(Qt::AlignRight) << 25.0 << false;
}

void TestPrintedColumns::textTooLongIsShortenedToItsBox()
{
    QFETCH(QString, text);
    QFETCH(int, alignment);
    QFETCH(double, width);
    QFETCH(bool, whole);
    Band band(5);
    const TextStyle style = TextStyle::Make(8, false, Qt::Alignment(alignment) | Qt::AlignTop);
    const TextItem &item = band.text(QRectF(10, 0, width, 4), text, style);
    // `whole` says whether the text must come back unchanged, so the case that fits also proves
    // that nothing is cut without need.
    QCOMPARE(item.text == text, whole);
    QVERIFY(Band::TextWidth(item.text, style) <= width);
    if (!whole) {
        // Shortened where it ends, with a mark that it goes on.
        QVERIFY(item.text.endsWith(QChar(0x2026)));
        // Without the mark, the rest must be the start of the text: the cut is at the end for
        // right aligned and centred texts too.
        QVERIFY(text.startsWith(item.text.chopped(1)));
        // At least three characters have to stay before the mark, so a lone "…" doesn't pass.
        QVERIFY(item.text.size() > 3);
    }

    // A wrapped text keeps all its words: they go on further lines.
    TextStyle wrapped = style;
    // Changes a copy of the style alone. The box is the same, too narrow in three of the four
    // cases, yet the text must come back whole. What is checked is the stored text, not where its
    // lines fall.
    wrapped.wordWrap = true;
    QCOMPARE(band.text(QRectF(10, 0, width, 4), text, wrapped).text, text);
}

// Measuring text needs fonts and so a GUI application, which QTEST_MAIN sets up when the test
// links Qt Gui or Widgets. The .moc include follows because the Q_OBJECT class is declared in a
// .cpp.
QTEST_MAIN(TestPrintedColumns)
#include "tst_printed_columns.moc"
