// Every total, summary and receipt line prints its figures whole: laid out
// with the widest values their fields and sums take (amounts and totals of
// -99.999.999,99, the amount in words of 54.454.454,54, the longest there
// is, 14-digit CNPJs after names as long as their field), each figure is
// found whole in one printed text, an amount in words whole over the lines
// it takes, no text is cut right after a digit, and every text keeps to its
// box and clear of its neighbours (the lines under a value that took two
// come under it). A name may give way; a figure never does.
#include "billing/slip_report.h"
#include "common/report/report_band.h"
#include "common/text_utils.h"
#include "company_billing/company_slip_report.h"
#include "company_billing/grcsu_guide_report.h"
#include "finance/cheque_report.h"
#include "finance/posting_report.h"
#include "finance_reports/cash_flow_report.h"
#include "finance_reports/collections_closing_report.h"
#include "finance_reports/daily_closing_report.h"
#include "finance_reports/finance_report_layouts.h"
#include "support/report_items.h"

#include <QtTest>

#include <functional>

namespace {

// Put next to documents, amounts and totals, so the figure has to share its line with a text that
// wants more room than it can have.
const QString kName = QStringLiteral("COOPERATIVA DE TRANSPORTES E SERVICOS METALURGICOS DO VALE LTDA");
const QString kCnpj = QStringLiteral("11.222.333/0001-81");
const QString kCpf = QStringLiteral("123.456.789-01");
const QString kWidest = QStringLiteral("99.999.999,99");
// The grouped form in which the lists print a total. The receipts print the same amount ungrouped,
// so their cases look for "-99999999,99" instead.
const QString kNegative = QStringLiteral("-99.999.999,99");
// 9999999999 cents are 99.999.999,99, the last two digits being the centavos. The number is beyond
// 32 bits, so it must stay in a wider integer on its way into Amount.
const Amount kWidestAmount = Amount::fromCents(9999999999);
const Amount kNegativeAmount = Amount::fromCents(-9999999999);
const QString kDate = QStringLiteral("31/12/2026");

// The amount in words of the longest words: each group "Quatrocentos e
// Cinquenta e Quatro".
const Amount kLongestWords = Amount::fromCents(5445445454);

// Gives the finance layouts a full heading and footer, so that the figures are checked on a page
// with all of its surrounding texts.
ReportDecoration Decoration(const QString &title)
{
    ReportDecoration d;
    d.caption = title;
    d.title = title;
    d.subtitle = QStringLiteral("De 01/01/2026 até 31/12/2026");
    d.rodape = QStringLiteral("Sindicato dos Trabalhadores - Rua Um, 100 - Belo Horizonte");
    return d;
}

// Takes the column names from the first row and the values of every row in key order, as
// QVariantMap sorts its keys. All rows must therefore hold the same keys: a key absent from one
// row would move its later values one column to the left. An empty list gives no columns and no
// rows.
TableRowSource Rows(const QList<QVariantMap> &rows)
{
    QList<QVariantList> values;
    for (const QVariantMap &r : rows)
        values << r.values();
    return TableRowSource(rows.value(0).keys(), values);
}

// One case of the table below: how to lay out the page and what must be found on it. The entries
// are written as plain brace lists, so the order of the fields counts, and an entry that stops
// after the figures looks for no wrapped text and for one copy.
struct PrintedTotals {
    // A function rather than a finished document, so a page is laid out only when its own test row
    // runs.
    std::function<ReportDocument()> print;
    // Figures each found whole in one printed text, `copies` times at least.
    QStringList figures;
    // Texts whole when the page's texts are read in order: over several lines.
    QStringList wrapped = {};
    // The receipt cases ask for 2: each figure in two separate texts, each amount in words twice
    // in the page's reading order. The lists keep 1.
    int copies = 1;
};

// The document is appended as it comes, so the caller passes its separator too, as in "  -  CNPJ
// 11.222.333/0001-81". An empty one stands for a counterparty without a document.
PostingReceiptTexts PostingReceipt(const QString &document, const Amount &amount)
{
    PostingReceiptTexts r;
    r.found = true;
    r.caption = QStringLiteral("Pagamento");
    r.counterpartyCaption = QStringLiteral("Pago a:");
    r.title = QStringLiteral("P A G A M E N T O     Nº     D000123");
    r.counterparty = kName;
    r.counterpartyDocument = document;
    // The figure and its words travel as one string, too long for one line at the widest amounts.
    // That is why the cases look for the whole of it among the wrapped texts and for the bare
    // figure on its own.
    r.amount = AmountWithWords(amount);
    r.account = QStringLiteral("DESPESAS COM TRANSPORTE DE ASSOCIADOS PARA O ENCONTRO ESTADUAL");
    r.description = QStringLiteral("TRANSPORTE DOS DELEGADOS AO ENCONTRO ESTADUAL DE BELO HORIZONTE, IDA E VOLTA");
    r.letterhead.name = QStringLiteral("SINDICATO DOS TRABALHADORES NAS INDUSTRIAS METALURGICAS");
    r.letterhead.documentLine = QStringLiteral("CNPJ  ") + kCnpj;
    r.letterhead.addressLine = QStringLiteral("RUA DOS METALURGICOS, 1000 - SALA 1001, CENTRO  -  CEP: 30123-456");
    r.placeAndDate = QStringLiteral("BELO HORIZONTE, 31 de Dezembro de 2026");
    return r;
}

// The texts have to be in the form before MOD_03 is called, since it draws the receipt from them.
ReportDocument PostingReceiptPage(const QString &document, const Amount &amount)
{
    TFLAN_I form(true);
    form.Receipt = PostingReceipt(document, amount);
    return form.MOD_03();
}

// The amount line of a slip's receipt, as the slip forms write it.
QString SlipAmountWords(const Amount &amount)
{
    // The words are made from the same formatted text that is shown, so figure and words cannot
    // differ. 5445445454 cents give "54454454,54 ( " followed by the words and ")".
    const QString shown = FormatMoney(0, amount.toText());
    return shown + QStringLiteral(" ( ") + NumberToWordsBRL(shown) + QStringLiteral(")");
}

// The A4 receipt of a slip: the payer's document after a long name, the
// amount with its words as the slip forms write it.
template <typename Form>
ReportDocument SlipReceiptPage(const QString &document, const Amount &amount)
{
    // Works for any form that can be built from a bool, has a Receipt of ReceiptLabels and prints
    // it through MOD_03 with a row source; the table uses it for three slip forms.
    Form form(true);
    // A reference, so the assignments below fill the form's own labels. A copy would leave the
    // receipt empty.
    ReceiptLabels &r = form.Receipt;
    r.creditor = QStringLiteral("SINDICATO DOS TRABALHADORES NAS INDUSTRIAS METALURGICAS");
    r.payer = kName;
    // Passed without a separator, while the cases look for " - CPF Nº " or " - CNPJ Nº " in front
    // of the number: the joined text must stay in one piece after the long name.
    r.payerDocument = document;
    r.company = kName;
    r.amount = SlipAmountWords(amount);
    r.account = QStringLiteral("CONTRIBUICAO ASSISTENCIAL");
    r.reference = QStringLiteral("CONTRIBUICAO ASSISTENCIAL DE DEZEMBRO DE 2026");
    TableRowSource rows({QStringLiteral("ID_COB_CB")}, {{QStringLiteral("000123")}});
    return form.MOD_03(rows);
}

// The expected text comes from the same function that fills the receipt, so these cases check how
// the words are laid out, not how they are spelled.
QString Words(const Amount &amount)
{
    return AmountWithWords(amount);
}

// The bank statement's rows as the statement writes them: the opening
// balance, a movement, a blank and the totals.
TableRowSource StatementRows()
{
    // Holds all ten columns, and each row below starts as a copy of it. This gives them the same
    // keys in the same order, as Rows() needs, and a cell that is not set prints as empty.
    const QVariantMap blank = {{"ID_LAN_COB", ""}, {"HIS_GRC", ""}, {"HIS", ""},   {"HIS_DET", ""}, {"VLR_B", ""},
                               {"DAT_V", ""},      {"DAT_B", ""},   {"TIP", ""},   {"VLR", ""},     {"SLD", ""}};
    QVariantMap opening = blank;
    opening["HIS_DET"] = "Saldo Inicial de Portador(es)";
    opening["DAT_B"] = kDate;
    opening["SLD"] = kNegative;
    QVariantMap movement = blank;
    movement["ID_LAN_COB"] = "000123  A";
    movement["HIS_GRC"] = QStringLiteral("BANCO DO BRASIL - CONTA MOVIMENTO DA SEDE");
    movement["HIS"] = kName;
    movement["HIS_DET"] = QStringLiteral("PAGAMENTO DO TRANSPORTE DOS DELEGADOS AO ENCONTRO ESTADUAL");
    movement["VLR_B"] = QStringLiteral("TED 0012345678901234");
    movement["DAT_V"] = kDate;
    movement["DAT_B"] = kDate;
    movement["TIP"] = "D";
    movement["VLR"] = kNegative;
    movement["SLD"] = kNegative;
    QVariantMap totals = blank;
    // The totals row has no columns of its own: the sums stand as sentences in the two text
    // columns, and the balance is split into a label in VLR and its figure in SLD. The case looks
    // for the labels as well as the figure.
    totals["HIS"] = QStringLiteral("Débitos no Período = ") + kNegative;
    totals["HIS_DET"] = QStringLiteral("Créditos no Período = ") + kNegative;
    totals["VLR"] = QStringLiteral("Saldo = ");
    totals["SLD"] = kNegative;
    return Rows({opening, blank, movement, blank, totals});
}

// The cash flow's rows: a day's heading, a movement, a blank and the total.
TableRowSource CashFlowRows(bool synthetic)
{
    // The common starting row again, so that every row has the same eight columns.
    const QVariantMap blank = {{"HIS_DET", ""}, {"TIP", ""}, {"HIS", ""},   {"DAT_V", ""},
                               {"DAT_B", ""},   {"VLR", ""}, {"VLR_B", ""}, {"SLD", ""}};
    // The heading goes into HIS_DET on the synthetic list and into HIS on the detailed one. The
    // conditional yields a reference into the map, so the assignment below it fills the chosen
    // cell and leaves the other one blank.
    QVariantMap day = blank;
    (synthetic ? day["HIS_DET"] : day["HIS"]) =
        kDate + QStringLiteral(" ( Quinta-Feira )   -   Saldo Inicial  =  ") + kNegative;
    day["VLR"] = kWidest;
    day["VLR_B"] = kWidest;
    day["SLD"] = kNegative;
    QVariantMap movement = blank;
    movement["HIS_DET"] = QStringLiteral("PASTA SEDE");
    movement["TIP"] = "S";
    movement["HIS"] = QStringLiteral("PAGAMENTO DO TRANSPORTE DOS DELEGADOS");
    movement["DAT_V"] = kDate;
    movement["DAT_B"] = QStringLiteral("CONTA AGUA E LUZ SED");
    movement["VLR_B"] = kWidest;
    movement["SLD"] = kNegative;
    // Uses the same choice of column as the day's heading. The sentence carries two negative
    // balances side by side, the longer wording being that of the detailed list. The case looks
    // for the second balance together with its label, so the end of the sentence must be printed
    // too.
    QVariantMap total = blank;
    (synthetic ? total["HIS_DET"] : total["HIS"]) =
        synthetic ? QStringLiteral("Saldo Inicial  =  ") + kNegative + QStringLiteral("   -   Saldo no Período  =  ") + kNegative
                  : QStringLiteral("TOTAL  GERAL     >>>     Saldo Inicial  =  ") + kNegative
                        + QStringLiteral("     >>>     Saldo no Período  =  ") + kNegative;
    total["VLR"] = kWidest;
    total["VLR_B"] = kWidest;
    total["SLD"] = kNegative;
    return Rows({day, movement, blank, total});
}

// Amounts are raw text with a decimal point and dates are QDate, unlike the ready-made strings of
// the statement and cash flow rows. The layouts do the formatting here: "-99999999.99" has to come
// out as "-99.999.999,99".
QVariantMap FinanceRow()
{
    return {{"ID_LAN", "000123"},    {"NOM", "PASTA SEDE"},    {"CADGERNOM", kName},
            {"PLCDES", "DESPESAS"},  {"HIS", "TRANSPORTE"},    {"DOC", "CONTA AGUA E LUZ SED"},
            {"DAT_V", QDate(2026, 12, 31)}, {"VLR", "-99999999.99"}, {"SLD", "-99999999.99"},
            {"CCXDES", "CAIXA"},     {"DOC_B", "CONTA AGUA E LUZ SED"}, {"DAT_B", QDate(2026, 12, 31)},
            {"VLR_S", "-99999999.99"}, {"PORDES", "BANCO"}};
}

// A payables or settlements list of one row, its total the widest.
template <typename Layout>
ReportDocument FinanceTotalPage(FinanceReport report, const QString &title)
{
    TableRowSource rows = Rows({FinanceRow()});
    // The total is handed over apart from the rows, so it has its full width whatever the single
    // row holds.
    return Layout(FinanceReportTexts::For(report), Decoration(title), kNegativeAmount).MOD_01(rows);
}

// The caller names the key column; the other columns serve both slip lists in the table, MOD_01
// and MOD_02. The amounts are raw text, as in FinanceRow().
QVariantMap SlipListRow(const QString &keyField)
{
    return {{keyField, "000123"},          {"ASSNOM", kName},          {"EMPNOM", kName},
            {"PLCNOM", "MENSALIDADES"},    {"TC_DES", "MENSALIDADE"},  {"DAT_V", QDate(2026, 12, 31)},
            {"DAT_B", QDate(2026, 12, 31)}, {"VLR", "-99999999.99"},   {"VLR_BX", "-99999999.99"},
            {"SLD", "-99999999.99"},       {"TEL", "31955554444"}};
}

// Built once, on the first call, and shared by the data function and the test, which looks its
// case up by name. Names must differ, since the map keeps one entry per name, and the cases run in
// the map's sorted order, not as written here. Where a case gives cents, the figure follows from
// them: 1234567890 is looked for as "12345678,90".
const QMap<QString, PrintedTotals> &prints()
{
    static const QMap<QString, PrintedTotals> printed{
        {QStringLiteral("Recibo de lançamento, CNPJ"),
         {[] { return PostingReceiptPage(QStringLiteral("  -  CNPJ  ") + kCnpj, Amount::fromCents(1234567890)); },
          {QStringLiteral("  -  CNPJ  ") + kCnpj, QStringLiteral("12345678,90")},
          {Words(Amount::fromCents(1234567890))},
          2}},
        {QStringLiteral("Recibo de lançamento, CPF e as palavras mais longas"),
         {[] { return PostingReceiptPage(QStringLiteral("  -  CPF  ") + kCpf, kLongestWords); },
          {QStringLiteral("  -  CPF  ") + kCpf, QStringLiteral("54454454,54")},
          {Words(kLongestWords)},
          2}},
        {QStringLiteral("Recibo de lançamento, saldo abaixo de zero"),
         {[] { return PostingReceiptPage(QString(), kNegativeAmount); },
          {QStringLiteral("-99999999,99")},
          {Words(kNegativeAmount)},
          2}},
        {QStringLiteral("Recibo A4 de associado"),
         {[] { return SlipReceiptPage<TFBOL_ASS_I>(QStringLiteral("CPF Nº ") + kCpf, kLongestWords); },
          {QStringLiteral(" - CPF Nº ") + kCpf, QStringLiteral("54454454,54")},
          {SlipAmountWords(kLongestWords)},
          2}},
        {QStringLiteral("Recibo A4 de empresa"),
         {[] { return SlipReceiptPage<TFBOL_EMP_I>(QStringLiteral("CNPJ Nº ") + kCnpj, kLongestWords); },
          {QStringLiteral(" - CNPJ Nº ") + kCnpj, QStringLiteral("54454454,54")},
          {SlipAmountWords(kLongestWords)},
          2}},
        {QStringLiteral("Recibo A4 de guia GRCSU"),
         {[] { return SlipReceiptPage<TFBOL_GRCSU_I>(QStringLiteral("CNPJ Nº ") + kCnpj, kWidestAmount); },
          {QStringLiteral(" - CNPJ Nº ") + kCnpj, QStringLiteral("99999999,99")},
          {SlipAmountWords(kWidestAmount)},
          2}},
        {QStringLiteral("Boletim Bancário, totais"),
         {[] {
              TableRowSource rows = StatementRows();
              return TFFIN_I5(Decoration("Boletim Bancário")).MOD_01(rows);
          },
          {QStringLiteral("Débitos no Período"), QStringLiteral("Créditos no Período"), QStringLiteral("Saldo = "),
           kNegative}}},
        {QStringLiteral("Fluxo de Caixa, totais"),
         {[] {
              // false goes with MOD_01 and true, in the next case, with MOD_02: the flag decides
              // which column holds the heading and total sentences, so it must match the layout
              // that prints them.
              TableRowSource rows = CashFlowRows(false);
              return TFFIN_I7(Decoration("Fluxo de Caixa")).MOD_01(rows);
          },
          {kWidest, kNegative, QStringLiteral("Saldo no Período  =  ") + kNegative}}},
        {QStringLiteral("Fluxo de Caixa sintético, totais"),
         {[] {
              TableRowSource rows = CashFlowRows(true);
              return TFFIN_I7(Decoration("Fluxo de Caixa")).MOD_02(rows);
          },
          {kWidest, kNegative, QStringLiteral("Saldo no Período  =  ") + kNegative}}},
        {QStringLiteral("Contas à Pagar, total"),
         {[] { return FinanceTotalPage<TFFIN_I1>(FinanceReport::Payables, QStringLiteral("Contas à Pagar")); },
          {QStringLiteral("-R$ 99999999,99"), kNegative}}},
        {QStringLiteral("Contas à Receber, total"),
         {[] { return FinanceTotalPage<TFFIN_I1>(FinanceReport::Receivables, QStringLiteral("Contas à Receber")); },
          {QStringLiteral("-R$ 99999999,99"), kNegative}}},
        {QStringLiteral("Contas Pagas, total"),
         {[] { return FinanceTotalPage<TFFIN_I2>(FinanceReport::Payments, QStringLiteral("Contas Pagas")); },
          {QStringLiteral("-R$ 99999999,99"), kNegative}}},
        {QStringLiteral("Notas Recebidas, total"),
         {[] { return FinanceTotalPage<TFFIN_I2>(FinanceReport::Receipts, QStringLiteral("Notas Recebidas")); },
          {QStringLiteral("-R$ 99999999,99"), kNegative}}},
        {QStringLiteral("Fechamento Diário, totais"),
         {[] {
              TableRowSource rows = Rows({{{"DAT_B", QDate(2026, 12, 31)}, {"TIP", "C"}, {"NOM", kName},
                                           {"PLCDES", "MENSALIDADES"}, {"PORDES", "BANCO"}, {"CCXDES", "CAIXA"},
                                           {"VLR_B", "-99999999.99"}}});
              // The three totals are passed in beside the rows. The amount is expected in two
              // forms, grouped and with "-R$" in front, so both have to fit on the page.
              return TFFECHDIA_I::REMPASS(rows, QDate(2026, 12, 1), QDate(2026, 12, 31),
                                          {kNegativeAmount, kNegativeAmount, kNegativeAmount}, QImage());
          },
          {kNegative, QStringLiteral("-R$ 99999999,99")}}},
        {QStringLiteral("Fechamento Plano de Contas, total"),
         {[] {
              // Two rows of the widest amount: the total is wider than either.
              const QVariantMap row = {{"PLC", "00123"}, {"PLCNOM", "MENSALIDADES"}, {"TOT", "-49999999.99"}};
              // No total is passed in, so it has to come from the rows: twice -49.999.999,99 makes
              // -99.999.999,98. The differing last digit tells the total from the row amounts, so
              // finding one cannot stand for the other.
              TableRowSource rows = Rows({row, row});
              return TFFECHPLC_I::RPLC(rows, QDate(2026, 12, 1), QDate(2026, 12, 31), QImage());
          },
          {QStringLiteral("-49.999.999,99"), QStringLiteral("-99.999.999,98")}}},
        {QStringLiteral("Fechamento Cobranças, totais"),
         {[] {
              QVariantMap row = {{"COB", "000123"}, {"DES", "MENSALIDADE"}};
              // All seven money columns take the widest amount at once, so none gains room from a
              // narrow neighbour.
              for (const char *f : {"VLR_R", "VLR_B", "VLR_A", "VLR_D", "VLR_T", "VLR_L", "SLD_T"})
                  row[QString::fromLatin1(f)] = "-99999999.99";
              TableRowSource rows = Rows({row});
              return TFFECHPLC_I::RDOC(rows, QDate(2026, 12, 1), QDate(2026, 12, 31), QImage());
          },
          {kNegative}}},
        {QStringLiteral("Lançamentos, totais"),
         {[] {
              TFLAN_I form;
              // The loop runs over pointers so that it writes to the form's own six fields;
              // looping over the strings themselves would change copies only. They take text that
              // is already formatted, unlike the amounts in the row.
              for (QString *t : {&form.QR_PAG, &form.QR_REC, &form.QR_SLD, &form.QRPAG_L, &form.QRREC_L, &form.QRSLD_L})
                  *t = kNegative;
              TableRowSource rows = Rows({{{"ID_LAN", "000123"}, {"TIP", "D"}, {"CADGERNOM", kName}, {"HIS", "TRANSPORTE"},
                                           {"DAT_V", QDate(2026, 12, 31)}, {"VLR", "-99999999.99"},
                                           {"VLR_BX", "-99999999.99"}, {"SLD", "-99999999.99"}}});
              return form.MOD_01(rows);
          },
          {kNegative}}},
        {QStringLiteral("Cheques, totais"),
         {[] {
              ListReport list;
              list.TITULO = QStringLiteral("Listagem de Cheques");
              list.Columns = TFCHQ_I::Columns();
              // This MOD_01 belongs to TFCHQ_I and only hands the three totals to the list. The
              // page comes from the list's own MOD_01 below, so the title, columns and totals must
              // all be set before it.
              TFCHQ_I::MOD_01(list, kNegative, kNegative, kNegative);
              TableRowSource rows = Rows({{{"ID_CHQ", "00123"}, {"TIT", kName}, {"TIP", "D"},
                                           {"DAT_V", QDate(2026, 12, 31)}, {"VLR", "-99999999.99"},
                                           {"ORIG", "LANCAMENTO"}}});
              return list.MOD_01(rows);
          },
          {kNegative}}},
        {QStringLiteral("Boletos de associados, totais"),
         {[] {
              TFBOL_ASS_I form;
              // Each total is paired with the name of the column it belongs to, VLR or SLD, both
              // of which are in the row.
              form.Totals1 = {{QStringLiteral("VLR"), kNegativeAmount}, {QStringLiteral("SLD"), kNegativeAmount}};
              TableRowSource rows = Rows({SlipListRow(QStringLiteral("ID_COB_CB"))});
              return form.MOD_01(rows);
          },
          {kNegative, QStringLiteral("Totais")}}},
        {QStringLiteral("Cobrança Recebida, totais"),
         {[] {
              TFBOL_ASS_I form;
              // These totals go in as raw text with a decimal point, and the page must show them
              // grouped, as "-99.999.999,99".
              form.SetTotals({QVariant("-99999999.99"), QVariant("-99999999.99"), QVariant("-99999999.99")});
              TableRowSource rows = Rows({SlipListRow(QStringLiteral("ID_COB_CB"))});
              return form.MOD_02(rows);
          },
          {kNegative}}},
    };
    return printed;
}

// The page's texts in reading order, joined by blanks, blanks simplified.
QString ReadingOrder(const ReportDocument &doc)
{
    // Joining by one blank undoes a line break: "Quatrocentos e" and "Cinquenta" on two lines read
    // as "Quatrocentos e Cinquenta". The lines of a wrapped text must follow each other in
    // doc.texts(), as a text between them would break the match. Runs of blanks shrink to one, so
    // a text looked for here has to be simplified as well.
    QStringList all;
    for (const PageText &t : doc.texts())
        all << t.text;
    return all.join(QLatin1Char(' ')).simplified();
}

} // namespace

// Qt Test calls the slot ending in _data first and then runs figuresPrintWhole() once for each row
// it added, so the two names must stay in step.
class TestPrintedTotals : public QObject {
    Q_OBJECT
private slots:
    void figuresPrintWhole_data();
    void figuresPrintWhole();
};

void TestPrintedTotals::figuresPrintWhole_data()
{
    QTest::addColumn<QString>("print");
    // Only the name goes into the row, since a QString column needs no type registration and the
    // case is fetched from prints() later. It serves both as the label in the test output and as
    // the value fetched, so the lookup does not depend on the label's conversion to 8 bits.
    for (const QString &name : prints().keys())
        QTest::newRow(qPrintable(name)) << name;
}

void TestPrintedTotals::figuresPrintWhole()
{
    QFETCH(QString, print);
    const PrintedTotals printed = prints().value(print);
    const ReportDocument doc = printed.print();
    // The returned text says what is wrong and is empty when nothing is, so it doubles as the
    // failure message. QVERIFY2 leaves the function on failure: a page with misplaced texts is
    // reported as such and its figures are not looked at.
    const QString outOfPlace = TextOutOfPlace(doc);
    QVERIFY2(outOfPlace.isEmpty(), qPrintable(outOfPlace));
    // Covers every text of the page, including figures the case does not list.
    const QString notWhole = FigureNotWhole(doc);
    QVERIFY2(notWhole.isEmpty(), qPrintable(notWhole));
    const QList<PageText> texts = doc.texts();
    for (const QString &figure : printed.figures) {
        // Counts the texts that hold the figure, not its occurrences: twice in one text is still
        // one copy. The figure may be part of a longer text, as a balance within its sentence, but
        // one split over two texts is not found.
        const auto holding = std::count_if(texts.begin(), texts.end(),
                                           [&](const PageText &t) { return t.text.contains(figure); });
        QVERIFY2(holding >= printed.copies, qPrintable(figure + QStringLiteral(" is not printed whole")));
    }
    const QString read = ReadingOrder(doc);
    // These may run over several lines, so they are counted in the joined reading text instead of
    // text by text. Both sides are simplified, or the double blanks in an expected text would
    // never match.
    for (const QString &text : printed.wrapped)
        QVERIFY2(read.count(text.simplified()) >= printed.copies,
                 qPrintable(text + QStringLiteral(" is not printed whole in:\n") + read));
}

// Supplies main() for this one test class. The class is declared in a .cpp file, so the moc output
// for its Q_OBJECT has to be included at the end, after the declaration.
QTEST_MAIN(TestPrintedTotals)
#include "tst_printed_totals.moc"
