// The member billing layouts read back from their laid-out pages: the slip's
// fields at their places, its bar code decoded bar by bar, the carnet's
// pieces, the masks by length, the bank logo loads, the labels, the lists'
// totals and the two-copy receipt; a CNPJ and the widest amount whole on
// the slip and the carnet.
#include "billing/slip_report.h"
#include "billing/engine/slip_print_masks.h"
#include "common/amount.h"
#include "common/report/barcode_i25.h"
#include "common/slip_codes.h"
#include "support/report_items.h"
#include "support/slip_code_validator.h"

#include <QtTest>

namespace {

// The column order for the row sources. Rows looks each name up in a slip's map, so a key set on a
// map but absent here never reaches a layout, and a name listed here without a key yields an
// invalid QVariant.
const QStringList kFields = {
    "ID_COB_CB", "CODDOC", "DAT_E", "DAT_V", "VLR", "VLR_1", "VLR_2", "SLD", "VLR_BX", "NN", "CB", "BAR",
    "MSG_COB", "MSG_SAC", "MSG_MULTA", "MSG_JUROS", "ID_TIP_COB", "TC_DES", "BAN", "ESPECIE", "ACEITE",
    "CARTEIRA", "LOCPAG", "AGECED", "PMVNOM", "CNPJ", "ASSNOM", "CPFCNPJ", "ENDER", "CIDEST", "ASSCEP",
    "PLCNOM", "PLC1NOM", "PLC2NOM", "MOENOM", "DAT_B"};

// Due date and amount repeat DAT_V and SLD of Slip (160.00 is 16000 cents), and the decoding test
// passes the same pair to ValidateSlipCodes. Change one and the others must follow.
QString BarCode()
{
    return BuildBarCode("104", "9", DueDateFactorText(QDate(2026, 4, 10)), BarCodeAmount(Amount::fromCents(16000)),
                        "1234567890123456789012345");
}

// One complete slip that the tests alter a field at a time. The amounts add up: 150.00 + 10.00 +
// 0.00 gives the 160.00 in SLD. VLR_2 is zero, so its name, NENHUM, is expected not to print.
QVariantMap Slip()
{
    // Built once so that the typeable line in CB and the digits in BAR come from the same code.
    const QString bar = BarCode();
    return {{"ID_COB_CB", "000731"}, {"CODDOC", "000731 - DOC 1"}, {"DAT_E", QDate(2026, 3, 15)},
            {"DAT_V", QDate(2026, 4, 10)}, {"VLR", "150.00"}, {"VLR_1", "10.00"}, {"VLR_2", "0.00"},
            {"SLD", "160.00"}, {"VLR_BX", "0.00"}, {"NN", "8000000000000731"},
            {"CB", BarCodeToTypeableLine(bar)}, {"BAR", bar}, {"MSG_COB", "NÃO RECEBER APÓS 30 DIAS"},
            {"MSG_SAC", "Mensalidade de abril"}, {"MSG_MULTA", "MULTA DE R$ 3,20 APÓS 10/04/2026"},
            {"MSG_JUROS", "JUROS DE R$ 0,05 AO DIA"}, {"ID_TIP_COB", "003"}, {"TC_DES", "CAIXA SIGCB"},
            {"BAN", "1040"}, {"ESPECIE", "DM"}, {"ACEITE", "Não"}, {"CARTEIRA", "RG"},
            {"LOCPAG", "PAGÁVEL EM QUALQUER BANCO"}, {"AGECED", "0123000012345678"},
            {"PMVNOM", "SINDICATO SEDE"}, {"CNPJ", "12345678000195"}, {"ASSNOM", "MARIA DA SILVA"},
            {"CPFCNPJ", "12345678909"}, {"ENDER", "RUA A, 10 - CASA - CENTRO"}, {"CIDEST", "CAMPINAS / SP"},
            {"ASSCEP", "13010000"}, {"PLCNOM", "MENSALIDADE"}, {"PLC1NOM", "TAXA"}, {"PLC2NOM", "NENHUM"},
            {"MOENOM", "R$"}, {"DAT_B", QVariant()}};
}

// Turns the maps into positional rows. QVariantMap sorts by key, so the values are picked in
// kFields order instead of being taken in map order.
TableRowSource Rows(const QList<QVariantMap> &maps)
{
    QList<QVariantList> rows;
    for (const QVariantMap &m : maps) {
        QVariantList r;
        // A missing key still appends a value; skipping it would shift all later columns of that
        // row.
        for (const QString &f : kFields)
            r.append(m.value(f));
        rows.append(r);
    }
    return TableRowSource(kFields, rows);
}

// Identical slips apart from the type key, so a text printed once per slip can be counted to learn
// how many slips were laid out.
QList<QVariantMap> Slips(int count, const QString &type = "003")
{
    QList<QVariantMap> list;
    for (int i = 0; i < count; ++i) {
        QVariantMap m = Slip();
        m["ID_TIP_COB"] = type;
        list.append(m);
    }
    return list;
}

// Matches the whole text, not a part of it, and returns the first hit on the page. The page number
// counts from 1 here, while doc.page() and BarCodesOnPage count from 0.
std::optional<PageText> Find(const ReportDocument &doc, const QString &text, int page = 1)
{
    for (const PageText &t : doc.textsOnPage(page))
        if (t.text == text)
            return t;
    return std::nullopt;
}

// Looks at the raw items of the first page because the colour is needed. One matching text in
// another colour makes it false; with no match at all it returns true.
bool White(const ReportDocument &doc, const QString &text)
{
    for (const ReportItem &item : doc.page(0).items)
        if (const auto *t = std::get_if<TextItem>(&item); t && t->text == text && t->style.color != Qt::white)
            return false;
    return true;
}

} // namespace

// Qt Test runs the private slots in the order declared and calls a slot once per row of its _data
// twin. Each slot builds its own form and rows, so no test depends on another having run.
class tst_SlipReport : public QObject {
    Q_OBJECT
private slots:
    void slipFieldsAtTheirPlaces();
    void slipBarCodeDecodesAndKeepsItsWidth();
    void slipBarCodeMissingOrMalformedPrintsNone_data();
    void slipBarCodeMissingOrMalformedPrintsNone();
    void masksByLength_data();
    void masksByLength();
    void zeroAmountsAndExtraLinesPrintNothing();
    void bankLogoLoadedOncePerRunOfOneType();
    void carnetThreePiecesAPage();
    void figuresWholeAtTheWidest_data();
    void figuresWholeAtTheWidest();
    void addressedLabelAndThirtyLabels();
    void listsAndTheirTotals();
    void receiptTwoCopies();
};

void tst_SlipReport::slipFieldsAtTheirPlaces()
{
    TFBOL_ASS_I form;
    // A null image stands in for the logo, so the layout needs no image from outside the test.
    form.BankLogoLoader = [](const QString &) { return QImage(); };
    TableRowSource rows = Rows({Slip()});
    const ReportDocument doc = form.RBOL(rows);
    QCOMPARE(doc.pageCount(), 1);
    QCOMPARE(doc.title(), QString("Boleto Bancário"));
    // Band origin on the paper: 5 mm left, 6 mm top margins.
    struct Expect { QString text; double top; };
    // Tops are in millimetres from the band origin, so the 6 mm top margin is taken off before
    // comparing: "Cedente" at 17.3 lies at 23.3 on the paper.
    const QList<Expect> tops = {
        {"Recibo do Sacado", 0.8},  {"CAIXA SIGCB", 2.9},         {"Cedente", 17.3},
        {"Nosso Número", 25.8},     {"MARIA DA SILVA", 37.1},     {"Endereço do Sacado", 42.8},
        {"MENSALIDADE", 107},       {"TAXA", 110.9},              {"Mensalidade de abril", 120},
        {"10/04/2026", 163.1},      {"Local de Pagamento", 192.8}, {"EVITE AMASSAR, DOBRAR OU PERFURAR AS CONTAS, PARA NÃO DANIFICAR O CÓDIGO DE BARRAS.", 268.2},
        {"Ficha de Compensação", 271.5}};
    for (const Expect &e : tops) {
        const auto t = Find(doc, e.text);
        QVERIFY2(t, qPrintable(e.text));
        // The tolerance of 0.01 mm absorbs floating-point rounding; the failure message gives the
        // top that was found, on the same scale as the table.
        QVERIFY2(qAbs(t->rect.top() - 6 - e.top) < 0.01, qPrintable(e.text + " at " + QString::number(t->rect.top() - 6)));
    }
    // Formats: dates, amounts, bank code, line with two blanks between groups, postal code.
    QVERIFY(Find(doc, "15/03/2026"));
    QVERIFY(Find(doc, "160,00"));
    // The row holds the bank as 1040; the layout has to set off the last digit with a dash.
    QVERIFY(Find(doc, "104-0"));
    QVERIFY(Find(doc, "13010-000"));
    const QString d = BarCodeToTypeableLine(BarCode());
    // Rebuilds the printed form from the bare digits: groups of 5.5, 5.6 and 5.6 digits, then a
    // single digit, then the rest. The slices start at 0, 10, 21, 32 and 33 and leave no digit
    // out.
    const QString line = d.mid(0, 5) + "." + d.mid(5, 5) + "  " + d.mid(10, 5) + "." + d.mid(15, 6) + "  "
                         + d.mid(21, 5) + "." + d.mid(26, 6) + "  " + d.mid(32, 1) + "  " + d.mid(33);
    QVERIFY2(Find(doc, line), qPrintable(line));
    // The charge amounts in their 30 mm column from 165 mm, right-aligned.
    const auto amount = Find(doc, "150,00");
    QVERIFY(amount);
    QCOMPARE(amount->rect.left(), 5 + 165.0);
    QCOMPARE(amount->rect.width(), 30.0);
}

void tst_SlipReport::slipBarCodeDecodesAndKeepsItsWidth()
{
    TFBOL_ASS_I form;
    form.BankLogoLoader = [](const QString &) { return QImage(); };
    TableRowSource rows = Rows({Slip()});
    const ReportDocument doc = form.RBOL(rows);
    // Page 0 is the first page; exactly one bar code is expected on it.
    const auto codes = BarCodesOnPage(doc, 0);
    QCOMPARE(codes.size(), 1);
    const BarcodeItem &code = *codes.front();
    // Reads the digits back from the drawn item's wide and narrow elements, so an encoding error
    // shows even when the row's text was right.
    QCOMPARE(DecodeInterleaved2of5(code), BarCode());
    // The validator receives the decoded digits, not the input, and must report nothing when
    // checked against the typeable line, due date and amount.
    QCOMPARE(ValidateSlipCodes(DecodeInterleaved2of5(code), BarCodeToTypeableLine(BarCode()), QDate(2026, 4, 10),
                               Amount::fromCents(16000)),
             QString());
    // With wide bars three times the narrow ones, a digit takes 2 wide and 3 narrow elements, 9
    // modules. 44 digits make 396; the start pattern adds 4 and the stop pattern 5, giving 405.
    QCOMPARE(Interleaved2of5::Modules(code.wide, code.ratio), 405.0);
    QVERIFY(qAbs(code.rect.width() - 405 * 0.29) < 1e-6); // about 117 mm, not its 196 mm frame
    QCOMPARE(code.rect.topLeft(), QPointF(5 + 2, 6 + 273.8));
    QCOMPARE(code.rect.height(), 13.0);
    QCOMPARE(code.narrow, 0.29);
    QCOMPARE(code.ratio, 3.0);
    QCOMPARE(code.color, QColor(Qt::black));
}

void tst_SlipReport::slipBarCodeMissingOrMalformedPrintsNone_data()
{
    QTest::addColumn<QString>("bar");
    QTest::newRow("layout 0, none") << QString();
    QTest::newRow("43 digits") << BarCode().left(43);
    // The right length but not all digits, so a check on length alone would let this row through.
    QTest::newRow("a letter") << BarCode().left(43) + "X";
}

void tst_SlipReport::slipBarCodeMissingOrMalformedPrintsNone()
{
    QFETCH(QString, bar);
    QVariantMap m = Slip();
    // Only BAR changes; CB keeps its valid line, so the layout must decide from BAR itself.
    m["BAR"] = bar;
    TFBOL_ASS_I form;
    form.BankLogoLoader = [](const QString &) { return QImage(); };
    TableRowSource rows = Rows({m});
    QVERIFY(BarCodesOnPage(form.RBOL(rows), 0).isEmpty());
}

void tst_SlipReport::masksByLength_data()
{
    QTest::addColumn<QString>("ageced");
    QTest::addColumn<QString>("nn");
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("agency");
    QTest::addColumn<QString>("ourNumber");
    QTest::addColumn<QString>("documentText");
    // Sixteen digits of agency and account split 4, 3, 8 and 1: 0123000012345678 becomes
    // 0123.000.01234567-8. The other number only has its last digit set off.
    QTest::newRow("16 / CPF") << "0123000012345678" << "8000000000000731" << "12345678909"
                              << "0123.000.01234567-8" << "800000000000073-1" << "123.456.789-09";
    // Eleven digits split 4, 6 and 1, and the longer number also has its first two digits set off
    // by a slash.
    QTest::newRow("11 / CNPJ") << "01231234567" << "240000000000000731" << "12345678000195"
                               << "0123 / 123456-7" << "24/000000000000073-1" << "12.345.678/0001-95";
    // Lengths without a mask must come out unchanged rather than cut or padded.
    QTest::newRow("other / other") << "0123456" << "123" << "1234" << "0123456" << "123" << "1234";
}

void tst_SlipReport::masksByLength()
{
    QFETCH(QString, ageced);
    QFETCH(QString, nn);
    QFETCH(QString, document);
    QVariantMap m = Slip();
    m["AGECED"] = ageced;
    m["NN"] = nn;
    m["CPFCNPJ"] = document;
    // Payer and creditor get the same document, so the count below covers both masks at once.
    m["CNPJ"] = document;
    // First pass is the slip, second the carnet; both must apply the same masks.
    for (int carnet = 0; carnet < 2; ++carnet) {
        TFBOL_ASS_I form;
        form.BankLogoLoader = [](const QString &) { return QImage(); };
        TableRowSource rows = Rows({m});
        const ReportDocument doc = carnet ? form.RBOL_CARNE(rows) : form.RBOL(rows);
        QFETCH(QString, agency);
        QFETCH(QString, ourNumber);
        QFETCH(QString, documentText);
        QVERIFY2(doc.find(agency).size() >= 2, qPrintable(agency));
        QVERIFY2(doc.find(ourNumber).size() >= 2, qPrintable(ourNumber));
        // The slip must show the document at least four times, the carnet at least twice.
        QVERIFY2(doc.find(documentText).size() >= (carnet ? 2 : 4), qPrintable(documentText)); // creditor and payer
    }
}

void tst_SlipReport::zeroAmountsAndExtraLinesPrintNothing()
{
    QVariantMap m = Slip();
    // VLR stays at 150.00, so a charge line still has something to print while the balance and
    // both extras are zero.
    m["SLD"] = "0.00";
    m["VLR_1"] = "0.00";
    TFBOL_ASS_I form;
    form.BankLogoLoader = [](const QString &) { return QImage(); };
    TableRowSource rows = Rows({m});
    const ReportDocument doc = form.RBOL(rows);
    QVERIFY(Find(doc, "MENSALIDADE"));  // the main line always prints
    QVERIFY(!Find(doc, "TAXA"));        // extra item 1 at zero
    QVERIFY(!Find(doc, "NENHUM"));      // extra item 2 at zero
    QVERIFY(doc.find("0,00").isEmpty()); // no balance "0,00" anywhere
    QVERIFY(doc.find("160,00").isEmpty());
    QVERIFY(White(doc, "0,00"));
}

void tst_SlipReport::bankLogoLoadedOncePerRunOfOneType()
{
    QImage red(10, 10, QImage::Format_RGB32), blue(10, 10, QImage::Format_RGB32);
    red.fill(Qt::red);
    blue.fill(Qt::blue);
    for (int carnet = 0; carnet < 2; ++carnet) {
        TFBOL_ASS_I form;
        QStringList loads;
        // Records each key asked for and answers with a colour per type, which lets the pixels
        // tell later whose logo was drawn.
        form.BankLogoLoader = [&](const QString &key) {
            loads << key;
            return key == "003" ? red : blue;
        };
        // The two slips of type 003 are adjacent, so the second must reuse the first one's image:
        // three slips, two loads.
        TableRowSource rows = Rows(Slips(2, "003") + Slips(1, "004"));
        const ReportDocument doc = carnet ? form.RBOL_CARNE(rows) : form.RBOL(rows);
        QCOMPARE(loads, QStringList({"003", "004"}));
        QCOMPARE(form.BankLogoLoads(), 2);
        // The third slip shows the other type's logo in both frames, stretched.
        QList<const ImageItem *> images;
        const ReportPage &last = doc.page(doc.pageCount() - 1);
        for (const ReportItem &item : last.items)
            if (const auto *im = std::get_if<ImageItem>(&item))
                images.append(im);
        // Each slip draws two logos. The slip layout leaves the third alone on the last page,
        // while the carnet has all three pieces there, so the first four images belong to type 003
        // and are skipped.
        const int fromItem = carnet ? 4 : 0; // the carnet's third piece shares its page
        QCOMPARE(images.size() - fromItem, 2);
        for (int i = fromItem; i < images.size(); ++i) {
            QCOMPARE(images[i]->image.pixelColor(0, 0), QColor(Qt::blue));
            QVERIFY(images[i]->stretch);
        }
    }
}

void tst_SlipReport::carnetThreePiecesAPage()
{
    TFBOL_ASS_I form;
    form.BankLogoLoader = [](const QString &) { return QImage(); };
    TableRowSource rows = Rows(Slips(30));
    const ReportDocument doc = form.RBOL_CARNE(rows);
    QCOMPARE(doc.pageCount(), 10);
    QCOMPARE(doc.title(), QString("Carnê Boleto Bancário"));
    // Thirty slips at three a page fill ten pages; index 9 is the last, so the positions are
    // checked after nine page breaks.
    const auto codes = BarCodesOnPage(doc, 9);
    QCOMPARE(codes.size(), 3);
    for (int i = 0; i < 3; ++i) {
        // Pieces repeat every 92 mm, which puts the three codes at 81.9, 173.9 and 265.9 mm from
        // the top of the paper.
        QCOMPARE(codes[i]->rect.topLeft(), QPointF(5 + 38.1, 6 + i * 92 + 75.9));
        QCOMPARE(DecodeInterleaved2of5(*codes[i]), BarCode());
        // The code must end inside its 161 mm frame.
        QVERIFY(codes[i]->rect.right() < 5 + 38.1 + 161);
    }
    // The dotted cut line at 90 mm of each piece, across the page.
    int cuts = 0;
    for (const ReportItem &item : doc.page(0).items)
        if (const auto *l = std::get_if<LineItem>(&item); l && l->style == Qt::DotLine) {
            // Counting the cuts also gives the expected height: 96, 188 and 280 mm. The lines must
            // therefore come in piece order, top to bottom.
            QCOMPARE(l->from.y(), 6 + cuts * 92 + 90.0);
            ++cuts;
        }
    QCOMPARE(cuts, 3);
}

void tst_SlipReport::figuresWholeAtTheWidest_data()
{
    QTest::addColumn<bool>("carnet");
    QTest::newRow("slip") << false;
    QTest::newRow("carnet") << true;
}

void tst_SlipReport::figuresWholeAtTheWidest()
{
    // A company's CNPJ and the widest amount on both the payer's receipt
    // and the compensation form: never shortened, in the carnet's narrow
    // stub either.
    QFETCH(bool, carnet);
    TFBOL_ASS_I form;
    form.BankLogoLoader = [](const QString &) { return QImage(); };
    QVariantMap slip = Slip();
    slip["CPFCNPJ"] = "11222333000181";
    slip["CNPJ"] = "11222333000181";
    slip["VLR"] = "99999999.99";
    slip["SLD"] = "99999999.99";
    // A long payer name competes for room with the document number, which must still stay whole.
    slip["ASSNOM"] = "COOPERATIVA DE TRANSPORTES E SERVICOS METALURGICOS DO VALE LTDA";
    TableRowSource rows = Rows({slip});
    const ReportDocument doc = carnet ? form.RBOL_CARNE(rows) : form.RBOL(rows);
    // Returns the offending figure, or nothing when all are whole, so the failure message can name
    // it.
    const QString notWhole = FigureNotWhole(doc);
    QVERIFY2(notWhole.isEmpty(), qPrintable(notWhole));
    const QList<PageText> texts = doc.texts();
    for (const QString &figure : {QStringLiteral("11.222.333/0001-81"), QStringLiteral("99.999.999,99")}) {
        // Searches inside the texts, since a figure may share its text with a caption or a name.
        const auto holding = std::count_if(texts.begin(), texts.end(), [&](const PageText &t) { return t.text.contains(figure); });
        QVERIFY2(holding >= 2, qPrintable(figure));
    }
}

void tst_SlipReport::addressedLabelAndThirtyLabels()
{
    TFBOL_ASS_I form;
    // The fourth sender line is blank on purpose: the line after it must still print.
    form.SenderLines = {"SINDICATO DOS TRABALHADORES", "DE CAMPINAS", "RUA B, 20 - FONE 3232-0000", "", "s@x.org"};
    TableRowSource rows = Rows(Slips(2));
    const ReportDocument etq = form.RBOL_ETQ(rows);
    QCOMPARE(etq.pageCount(), 2);
    QCOMPARE(Find(etq, "Destinatário", 2)->rect.top(), 6 + 42.0);
    // Checked on page 2 to show that the sender block is repeated for each slip and not only
    // printed on the first page.
    QCOMPARE(Find(etq, "SINDICATO DOS TRABALHADORES", 2)->rect.top(), 6 + 230.0);
    QVERIFY(Find(etq, "s@x.org", 2));

    // One more than the 30 that fit a sheet, so the last label has to open a second page.
    TableRowSource labels = Rows(Slips(31));
    const ReportDocument sheet = form.MOD_05(labels);
    QCOMPARE(sheet.pageCount(), 2);
    const QList<PageText> names = sheet.find("MARIA DA SILVA");
    QCOMPARE(names.size(), 31);
    // Across first: the second label 64.6 + 4 mm to the right, the fourth 25.7 mm down.
    QVERIFY(qAbs(names[1].rect.left() - names[0].rect.left() - 68.6) < 1e-6);
    QVERIFY(qAbs(names[3].rect.top() - names[0].rect.top() - 25.7) < 1e-6);
    // Index 30 is the 31st label.
    QCOMPARE(names[30].page, 2);
}

void tst_SlipReport::listsAndTheirTotals()
{
    TFBOL_ASS_I form;
    // These totals differ from the sums of the rows, 150.00 + 1150.00 = 1300.00 in VLR and 160.00
    // + 1150.00 = 1310.00 in SLD, so the printed figures reveal which source MOD_02 used.
    form.SetTotals({QVariant("310.00"), QVariant("10.00"), QVariant("300.00")});
    form.SUB_TITULO = "Cobrança Em Aberto de 01/04/2026 até 30/04/2026";
    QVariantMap second = Slip();
    second["VLR"] = "1150.00";
    second["SLD"] = "1150.00";
    TableRowSource rows = Rows({Slip(), second});
    const ReportDocument list = form.MOD_02(rows);
    QCOMPARE(list.setup().orientation, QPageLayout::Landscape);
    for (const char *t : {"Valor Total", "Total Baixa", "Saldo Total", "310,00", "10,00", "300,00",
                          "Cobrança Em Aberto de 01/04/2026 até 30/04/2026"})
        QVERIFY2(!list.find(t).isEmpty(), t);
    QVERIFY(list.find("1.310,00").isEmpty()); // the totals come from the totals statement, not the rows
    const auto caption = Find(list, "Valor Total");
    const auto total = Find(list, "310,00");
    // Each total stands under its caption with the same left edge, which ties 310,00 to "Valor
    // Total".
    QCOMPARE(caption->rect.left(), total->rect.left());
    QVERIFY(total->rect.top() > caption->rect.top());

    TFBOL_ASS_I receiptForm(true);
    QCOMPARE(receiptForm.ReceiptMode(), true);
    // No rows and no SetTotals call on this form: the list must still come out, with its three
    // totals at zero.
    TableRowSource none = Rows({});
    const ReportDocument empty = receiptForm.MOD_02(none);
    QCOMPARE(empty.find("0,00").size(), 3); // zero totals

    TableRowSource again = Rows({Slip(), second});
    // The form still carries the totals set for MOD_02, yet this list must print the sums of its
    // own rows.
    const ReportDocument slipList = form.MOD_01(again);
    QCOMPARE(slipList.setup().orientation, QPageLayout::Portrait);
    QVERIFY(!slipList.find("1.310,00").isEmpty()); // VLR total
    QVERIFY(!slipList.find("1.300,00").isEmpty()); // SLD total
    QCOMPARE(slipList.find("Totais").size(), 1);
    QVERIFY(!slipList.find("Listagem de Boleto de Cobrança - Associados").isEmpty());
}

void tst_SlipReport::receiptTwoCopies()
{
    TFBOL_ASS_I form(true);
    // The receipt's names and title are set on the form rather than taken from the row, so they
    // must be filled in before MOD_03 runs.
    form.Receipt.creditor = "SINDICATO SEDE";
    form.Receipt.payer = "MARIA DA SILVA";
    form.Receipt.title = "R E C E B I M E N T O     Nº     000731";
    TableRowSource rows = Rows({Slip()});
    const ReportDocument doc = form.MOD_03(rows);
    QCOMPARE(doc.pageCount(), 1);
    const QList<PageText> titles = doc.find("R E C E B I M E N T O     Nº     000731");
    QCOMPARE(titles.size(), 2);
    // 148.5 mm is half the height of an A4 page; one copy must lie wholly above it and the other
    // wholly below.
    QVERIFY(titles[0].rect.bottom() < 148.5);
    QVERIFY(titles[1].rect.top() > 148.5);
    QCOMPARE(doc.find("MARIA DA SILVA").size(), 2);
    // The slip key only on the first copy, at the left of its signature line.
    const QList<PageText> keys = doc.find("000731");
    // Both titles end in the same number, so a count of one relies on find matching whole texts.
    QCOMPARE(keys.size(), 1);
    const QList<PageText> signatures = doc.find("____________________________");
    QCOMPARE(signatures.size(), 2);
    // Sharing the first signature's top places the key on the upper copy.
    QCOMPARE(keys[0].rect.top(), signatures[0].rect.top());
    QVERIFY(keys[0].rect.right() <= signatures[0].rect.left());
    bool dashedAtHalf = false;
    // The fold between the copies must be a dashed line starting exactly at half height; 148.5 has
    // an exact binary form, so plain equality works.
    for (const ReportItem &item : doc.page(0).items)
        if (const auto *l = std::get_if<LineItem>(&item); l && l->style == Qt::DashLine && l->from.y() == 148.5)
            dashedAtHalf = true;
    QVERIFY(dashedAtHalf);
}

// Supplies main() with the application object. The moc file is included after it because the
// Q_OBJECT class is declared in this source file, not in a header.
QTEST_MAIN(tst_SlipReport)
#include "tst_slip_report.moc"
