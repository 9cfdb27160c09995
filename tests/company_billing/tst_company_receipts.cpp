// The receipts of company slips and GRCSU guides on a real database: the A4
// receipt's texts (company with and without CNPJ, folders of both kinds,
// missing rows), the 40-column text receipt's bytes, and the pop-up command
// of both forms: rights, log rows, the choice read at every print, the
// receipt printer's output and its failures, and a list printed afterwards.
#include "app/form_registry.h"
#include "common/app_state.h"
#include "common/clock.h"
#include "common/report/report_preview.h"
#include "common/widgets/message_service.h"
#include "company_billing/company_billing_form.h"
#include "company_billing/company_receipts.h"
#include "ledger/settlement_entry.h"
#include "registers/register_fixture.h"
#include "support/scripted_messages.h"

#include <QAction>
#include <QDateEdit>
#include <QFileInfo>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

using namespace RegisterFixture;

namespace {

// The flag picks the same pair throughout: false is company slips, whose rows are inserted with
// TIP 'E', and true is GRCSU guides with 'G'. Tests choose that letter themselves, so twin and
// letter must agree.
CompanyBillingTwin TwinOf(bool guide)
{
    return guide ? CompanyBillingTwin::GrcsuGuides() : CompanyBillingTwin::CompanySlips();
}

// Adds a COB_CB row that is already settled: `value` goes into both VLR and VLR_BX while SLD is 0.
// It is unquoted SQL number text, so decimals take a point ("1250.50"), although the receipts
// print a comma. The SQL lists the folder (%4) before the company (%3), the reverse of the
// argument order.
void InsertDocument(const QString &key, const QString &kind, const QString &company, const QString &folder,
                    const QString &value)
{
    TestDatabase::Exec(QStringLiteral("Insert Into COB_CB (ID_COB_CB, TIP, ID_PMV, ID_EMPASS, ID_PLC, ID_TIP_DOC, DOC, "
                                      "DAT_E, DAT_V, VLR, SLD, VLR_BX, ID_TIP_COB, CATEGORIA, MSG_SAC) Values ('%1', "
                                      "'%2', '%4', '%3', '00001', '001', '', '2010-03-01', '2010-03-05', %5, 0, %5, "
                                      "'003', '2', 'Contribuição de março')")
                           .arg(key, kind, company, folder, value));
}

// A settlement `key` of `document` whose net is `net` (SQL number text).
void InsertSettlement(const QString &key, const QString &document, const QString &net)
{
    // The net fills both VLR_B and VLR_S. The fixed date 2010-03-12 is what the receipts' date
    // texts are compared with, so changing it here breaks those expectations.
    TestDatabase::Exec(QStringLiteral("Insert Into COB_CB_BX (ID_COB_CB_BX, ID_COB_CB, ID_POR, ID_CCX, DAT_B, VLR_B, "
                                      "VLR_S) Values ('%1', '%2', '00001', '001', '2010-03-12', %3, %3)")
                           .arg(key, document, net));
}

// Duplicates are kept, because the A4 test counts how often a text occurs to prove that both
// copies carry it.
QStringList Texts(const ReportDocument &doc)
{
    QStringList texts;
    for (const PageText &t : doc.texts())
        texts << t.text;
    return texts;
}

// Returns the first text beginning with `start`, or an empty string when there is none, so callers
// test for absence with isEmpty().
QString Find(const QStringList &texts, const QString &start)
{
    for (const QString &t : texts)
        if (t.startsWith(start))
            return t;
    return {};
}

} // namespace

// Registers and parameters are set up once and stay for the whole run, while documents,
// settlements and log rows are emptied before each test. A test that changes PAR or the current
// user relies on init() to put them back for the next one.
class TestCompanyReceipts : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void a4ReceiptTexts_data();
    void a4ReceiptTexts();
    void a4ReceiptOfMissingRows();
    void textReceiptBytes_data();
    void textReceiptBytes();
    void receiptOutputFailures_data();
    void receiptOutputFailures();
    void receiptCommand_data();
    void receiptCommand();
    void receiptCommandRefusedOrEmpty();

private:
    // Records the messages shown during one test. Made in init() and deleted in cleanup(), so its
    // lists start empty every time.
    ScriptedMessages *m_msgs = nullptr;
    // Shared by all tests and removed with the test object. Data rows that write a file here use
    // different names, so one row cannot read the other's output.
    QTemporaryDir m_dir;
};

void TestCompanyReceipts::initTestCase()
{
    // A skip in initTestCase keeps Qt Test from running the other test functions, so without a
    // server the program reports a skip and not a series of failures.
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    QVERIFY(m_dir.isValid());
    UseBuiltInUser();
    TestDatabase::Exec(QStringLiteral("Insert Into CID (ID_CID, NOM, EST) Values ('00001', 'CAMPINAS', 'SP')"));
    // The two folders differ in kind and in document length: '001' has a 14-digit CNPJ and '002'
    // an 11-digit CPF. Both are in city '00001', which supplies the "CAMPINAS" of the place and
    // date line.
    TestDatabase::Exec(QStringLiteral(
        "Insert Into PMV (ID_PMV, TIP, NOM, CNPJ, ID_CID, LGR, NUM, CMP, BAI, CEP, TEL, FAX, EMAIL) Values "
        "('001', 'Jurídica', 'SINDICATO SEDE', '12345678000195', '00001', 'RUA A', '10', 'SALA 1', 'CENTRO', "
        "'13010000', '1932345678', '', 'sede@example.com'), "
        "('002', 'Física', 'JOSE TESOUREIRO', '12345678901', '00001', 'RUA B', '20', '', 'VILA', '13020000', '', "
        "'', '')"));
    TestDatabase::Exec(QStringLiteral(
        "Insert Into TIP_COB (ID_TIP_COB, DES, TIPO, SIT, ID_PMV, CODCED, CODCED_DIG, BAN, AGE, ID_COB_MOE, "
        "ID_COB_MOD, EMI_BOL, TAM_NN, CARTEIRA, ID_SICOB, ID_SITCS, ID_TIPENT, MULTA, JUROS) Values ('003', "
        "'SIGCB', '3', '0', '001', '123456', '7', '1049', '', '9', '1', '4', 0, '', '', '', '', 2.00, 1.00)"));
    TestDatabase::Exec(QStringLiteral("Insert Into TIP_DOC (ID_TIP_DOC, DES) Values ('001', 'BOLETO')"));
    TestDatabase::Exec(QStringLiteral("Insert Into PLC (ID_PLC, DES, RES, CNT, REF) Values ('00001', "
                                      "'CONTRIBUICAO ASSISTENCIAL', 'R', '01010000001', '')"));
    // '00003' has an empty CNPJ to exercise the payer line without its " - CNPJ Nº" part. '00099'
    // and '00000', used further down, are deliberately not among these rows.
    TestDatabase::Exec(QStringLiteral("Insert Into EMP (ID_EMP, NOM, CNPJ, DAT_C) Values ('00001', 'ACME LTDA', "
                                      "'11222333000181', CURRENT_DATE), ('00003', 'SEM CNPJ LTDA', '', CURRENT_DATE)"));
    TestDatabase::Exec(QStringLiteral("Insert Into POR (ID_POR, DES, SLD) Values ('00001', 'CAIXA', 'Sim')"));
    TestDatabase::Exec(QStringLiteral("Insert Into CCX (ID_CCX, DES) Values ('001', 'DINHEIRO')"));
    // An Update, so it needs the PAR row to exist once the database is created. The keys '003',
    // '001' and '00001' are the ones InsertDocument writes into its rows.
    TestDatabase::Exec(QStringLiteral("Update PAR Set SIN1 = 'SINDICATO DOS METALURGICOS', SIN_ABREV = 'SINDMETAL', "
                                      "ID_PMV = '001', EID_TIP_COB = '003', EID_TIP_DOC = '001', EID_PLC = '00001', "
                                      "GID_TIP_COB = '003', GID_TIP_DOC = '001', GID_PLC = '00001'"));
}

void TestCompanyReceipts::init()
{
    // The log has to be emptied as well, since the command tests compare the entire content of
    // SEG_HIS.
    for (const char *table : {"COB_CB", "COB_CB_BX", "SEG_HIS"})
        TestDatabase::Exec(QStringLiteral("Delete From ") + QString::fromLatin1(table));
    // Back to the A4 receipt with no printer set. receiptCommand leaves '1' and an unwritable path
    // in PAR, and its second data row would otherwise start with the text receipt.
    TestDatabase::Exec(QStringLiteral("Update PAR Set TIP_REC = '0', IMPREC = ''"));
    // Three days after the settlement date of InsertSettlement, so a receipt dated with today
    // instead of the settlement would show 15 and fail.
    Clock::Fix(QDateTime(QDate(2010, 3, 15), QTime(9, 5, 7)));
    // Undoes the switch to user '007' made in receiptCommandRefusedOrEmpty.
    UseBuiltInUser();
    m_msgs = new ScriptedMessages;
}

void TestCompanyReceipts::cleanup()
{
    delete m_msgs;
    m_msgs = nullptr;
    Clock::Fix({});
    // The interceptors capture locals of the test function by reference. Left installed, a later
    // preview would write to variables that no longer exist.
    ReportPreview::SetInterceptor({});
}

void TestCompanyReceipts::a4ReceiptTexts_data()
{
    // Each row varies form, company and folder together. The expected texts show the formatting:
    // 11222333000181 becomes 11.222.333/0001-81, and 12345678901 becomes 123.456.789-01 with the
    // label CPF in place of CNPJ.
    QTest::addColumn<bool>("guide");
    QTest::addColumn<QString>("company");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("payer");
    QTest::addColumn<QString>("folderDocument");
    QTest::newRow("company slip, CNPJ, Jurídica folder")
        << false << "00001" << "001" << "ACME LTDA - CNPJ Nº 11.222.333/0001-81" << "CNPJ  12.345.678/0001-95";
    QTest::newRow("guide, company without CNPJ, Física folder")
        << true << "00003" << "002" << "SEM CNPJ LTDA" << "CPF  123.456.789-01";
}

void TestCompanyReceipts::a4ReceiptTexts()
{
    QFETCH(bool, guide);
    QFETCH(QString, company);
    QFETCH(QString, folder);
    QFETCH(QString, payer);
    QFETCH(QString, folderDocument);
    InsertDocument(QStringLiteral("000042"), guide ? QStringLiteral("G") : QStringLiteral("E"), company, folder,
                   QStringLiteral("1250.50"));
    InsertSettlement(QStringLiteral("000005"), QStringLiteral("000042"), QStringLiteral("1250.50"));
    const ReceiptLabels labels =
        CompanyReceiptLabels(QStringLiteral("000042"), QStringLiteral("000005"));
    QCOMPARE(labels.PayerLine(), payer);
    QCOMPARE(labels.documentLine, folderDocument);
    // Only the figure and the parentheses are pinned: 1250.50 in the table must come out as
    // "1250,50 ( ", and the text in between is left open.
    QVERIFY2(labels.amount.startsWith(QStringLiteral("1250,50 ( ")) && labels.amount.endsWith(QLatin1Char(')')),
             qPrintable(labels.amount));
    // Dated on the settlement (12/03), not on the due date (05/03).
    QCOMPARE(labels.placeAndDate, QStringLiteral("CAMPINAS, 12 de Março de 2010"));

    // A plain green image can be recognised on the page by a single pixel, which is how the logos
    // are counted below.
    QImage logo(10, 10, QImage::Format_RGB32);
    logo.fill(Qt::green);
    const ReportDocument doc = CompanyReportReceipt(TwinOf(guide), QStringLiteral("000042"), labels, logo, true);
    QCOMPARE(doc.pageCount(), 1);
    QCOMPARE(doc.title(), guide ? QStringLiteral("Relatório de Guias de Cobrança de GRCSU - Empresas")
                                : QStringLiteral("Relatório de Boleto de Cobrança - Empresas"));
    const QStringList texts = Texts(doc);
    // Both copies carry the same texts; no line for a member's company.
    const QString folderName = folder == u"001" ? QStringLiteral("SINDICATO SEDE") : QStringLiteral("JOSE TESOUREIRO");
    // Exactly two occurrences are required: one would mean a copy lacks the text, three that it is
    // printed twice on one of them.
    for (const QString &t : {QStringLiteral("R E C E B I M E N T O     Nº     000042"), payer, folderDocument,
                             folderName, QStringLiteral("Recebemos de:"),
                             QStringLiteral("CONTRIBUICAO ASSISTENCIAL"), QStringLiteral("Contribuição de março"),
                             labels.amount, labels.placeAndDate})
        QVERIFY2(texts.count(t) == 2, qPrintable(t));
    QVERIFY(!texts.contains(QStringLiteral("Associado a Empresa:")));
    // Compares two conditions: the address is absent exactly when the folder is not '001'. For
    // '002' the street is RUA B, so finding RUA A would mean the wrong folder was read.
    QVERIFY(Find(texts, QStringLiteral("RUA A, 10")).isEmpty() == (folder != u"001"));
    int logos = 0;
    // Other items, and images whose corner is not green, are passed over, so the count covers just
    // the logo given above, once per copy.
    for (const ReportItem &item : doc.page(0).items)
        if (const auto *i = std::get_if<ImageItem>(&item); i && i->image.pixelColor(0, 0) == QColor(Qt::green))
            ++logos;
    QCOMPARE(logos, 2);
}

void TestCompanyReceipts::a4ReceiptOfMissingRows()
{
    // A company, account or folder that is gone prints its texts empty.
    InsertDocument(QStringLiteral("000043"), QStringLiteral("E"), QStringLiteral("00099"), QStringLiteral("009"),
                   QStringLiteral("10"));
    // The settlement itself exists, which separates the two effects: payer, creditor and folder
    // texts are empty while the amount is still stated as "10,00 ( ".
    InsertSettlement(QStringLiteral("000005"), QStringLiteral("000043"), QStringLiteral("10"));
    ReceiptLabels labels = CompanyReceiptLabels(QStringLiteral("000043"), QStringLiteral("000005"));
    QCOMPARE(labels.payer, QString());
    QCOMPARE(labels.creditor, QString());
    QCOMPARE(labels.documentLine, QString());
    // Without the folder's city the date stands alone, with no comma before it.
    QCOMPARE(labels.placeAndDate, QStringLiteral("12 de Março de 2010"));
    QVERIFY(labels.amount.startsWith(QStringLiteral("10,00 ( ")));
    // A settlement that is gone or another document's states no amount.
    InsertSettlement(QStringLiteral("000006"), QStringLiteral("000042"), QStringLiteral("7"));
    // Three ways to have no valid settlement: '000006' exists but belongs to document 000042,
    // '000009' was never inserted, and the last key is empty.
    for (const char *other : {"000006", "000009", ""})
        QCOMPARE(CompanyReceiptLabels(QStringLiteral("000043"), QString::fromLatin1(other)).amount, QString());
    // Done last because the amount check above needs the account to exist. Once it is gone the
    // amount is empty too, even though settlement 000005 is still there; the title remains because
    // it needs no more than the document key.
    TestDatabase::Exec(QStringLiteral("Update COB_CB Set ID_PLC = '00077' Where ID_COB_CB = '000043'"));
    labels = CompanyReceiptLabels(QStringLiteral("000043"), QStringLiteral("000005"));
    QCOMPARE(labels.amount, QString());
    QCOMPARE(labels.account, QString());
    QCOMPARE(labels.title, QStringLiteral("R E C E B I M E N T O     Nº     000043"));
    // Even with most labels empty and no logo passed, the report still yields its one page.
    QCOMPARE(CompanyReportReceipt(TwinOf(false), QStringLiteral("000043"), labels).pageCount(), 1);
}

void TestCompanyReceipts::textReceiptBytes_data()
{
    // The expected lines are raw bytes: \xBA is the single Latin-1 byte of "º", where UTF-8 would
    // have two.
    QTest::addColumn<bool>("guide");
    QTest::addColumn<QString>("company");
    QTest::addColumn<QByteArray>("line7");
    QTest::addColumn<bool>("nameLine");
    QTest::newRow("company slip") << false << "00001" << QByteArray("    Recibo Empresa N\xBA:  000007") << true;
    QTest::newRow("guide") << true << "00001" << QByteArray("    Recibo GRCSU N\xBA:  000007") << true;
    // Company code 00000 drops the name line although a name is supplied, so every line after it
    // in the copy moves up by one.
    QTest::newRow("company 00000") << false << "00000" << QByteArray("    Recibo Empresa N\xBA:  000007") << false;
}

void TestCompanyReceipts::textReceiptBytes()
{
    QFETCH(bool, guide);
    QFETCH(QString, company);
    QFETCH(QByteArray, line7);
    QFETCH(bool, nameLine);
    // The trailing underscore is needed because `union` is a C++ keyword.
    const ReceiptUnion union_{QStringLiteral("SINDICATO DOS METALÚRGICOS"), QStringLiteral("12345678000195"),
                              QStringLiteral("SINDMETAL")};
    CompanyTextReceiptValues v;
    v.settlementKey = QStringLiteral("000007");
    v.companyCode = company;
    // Longer than the 40 columns and with accented letters, to show both the cut and the Latin-1
    // encoding.
    v.companyName = QStringLiteral("CONSTRUTORA ÁGUA LIMPA E SERVIÇOS GERAIS DE ENGENHARIA LTDA");
    v.settlementDate = QDate(2010, 3, 12);
    v.settled = Amount::fromCents(125050);
    // All values come in as arguments, print time included, so the bytes can be compared exactly
    // without any database row.
    const QByteArray bytes =
        CompanyTextReceiptBytes(TwinOf(guide), v, union_, QDateTime(QDate(2010, 3, 15), QTime(9, 5, 7)));
    QVERIFY(bytes.endsWith("\r\n"));
    // Equal counts mean no LF stands without a CR before it.
    QCOMPARE(bytes.count("\r\n"), bytes.count('\n')); // every line ends CR LF
    // The final CR LF is taken off first, otherwise split would add an empty element after the
    // last line and the line count would be one too high. That last line therefore has no '\r'
    // left, which the loops below allow for.
    const QList<QByteArray> lines = bytes.chopped(2).split('\n');
    for (const QByteArray &l : lines)
        QVERIFY(l.isEmpty() || l.endsWith('\r'));
    QList<QByteArray> plain;
    for (const QByteArray &l : lines)
        plain << l.chopped(l.endsWith('\r') ? 1 : 0);
    // A copy has 15 lines with the company name and 14 without. The whole is copy, 5 lines
    // between, copy, 9 lines of feed: 15 + 5 + 15 + 9 = 44, or 14 + 5 + 14 + 9 = 42.
    const int copy = nameLine ? 15 : 14;
    QCOMPARE(plain.size(), copy + 5 + copy + 9);
    QCOMPARE(plain.at(6), line7);
    // The second copy starts at index copy + 5, so its seventh line is at 20 + 6 = 26 when the
    // name is printed.
    QCOMPARE(plain.at(copy + 5 + 6), line7);
    // One stamp on both copies.
    QCOMPARE(plain.at(5), QByteArray("        15/03/2010  -  09:05:07"));
    QCOMPARE(plain.at(copy + 5 + 5), plain.at(5));
    // The dashed cut line is the middle one of the five between the copies: index 17 of 15 to 19
    // with the name line.
    QCOMPARE(plain.at(copy + 2), QByteArray("-  -  -  -  -  -  -  -  -  -  -  -  -  -"));
    // Centred in 40 columns: the name has 26 characters, leaving 7 spaces on each side. The hex
    // escape ends at the R because R is no hex digit; with a digit or A to F next, the literal
    // would have to be split.
    QCOMPARE(plain.at(2), QByteArray("       SINDICATO DOS METAL\xDARGICOS       "));
    // Cut to exactly 40 characters, ending after "GERAIS".
    if (nameLine)
        QCOMPARE(plain.at(8), QByteArray("CONSTRUTORA \xC1GUA LIMPA E SERVI\xC7OS GERAIS"));
    QCOMPARE(plain.at(nameLine ? 9 : 8), QByteArray("Data Baixa....: 12/03/2010"));
    QCOMPARE(plain.at(nameLine ? 10 : 9), QByteArray("Valor Recebido: 1250,50"));
    QCOMPARE(plain.at(copy - 1), QByteArray("              SINDMETAL"));
    // The blank lines at the end come once, after the second copy: indexes 35 to 43 of the 44.
    for (int i = plain.size() - 9; i < plain.size(); ++i)
        QVERIFY(plain.at(i).isEmpty());
}

void TestCompanyReceipts::receiptOutputFailures_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("named");
    // With no output set there is no path to name, so the error has to name the setting instead.
    QTest::newRow("empty") << "" << "Impressora de Recibo";
    QTest::newRow("missing folder") << "sem/pasta/recibo.txt" << "recibo.txt";
    // "." resolves to the temporary directory itself, which exists but cannot be written as a
    // file. An empty `named` tells the test to expect the full path in the error.
    QTest::newRow("a folder") << "." << "";
}

void TestCompanyReceipts::receiptOutputFailures()
{
    QFETCH(QString, output);
    QFETCH(QString, named);
    // The empty case must reach the writer empty; joined to the directory it would become a path
    // and test something else.
    const QString path = output.isEmpty() ? output : QDir(m_dir.path()).filePath(output);
    const ReceiptOutputResult r = WriteReceiptOutput(path, "x\r\n");
    QVERIFY(!r.ok);
    QVERIFY2(r.error.contains(named.isEmpty() ? QDir::toNativeSeparators(path) : named), qPrintable(r.error));
}

void TestCompanyReceipts::receiptCommand_data()
{
    QTest::addColumn<bool>("guide");
    QTest::newRow("company slips") << false;
    QTest::newRow("GRCSU guides") << true;
}

void TestCompanyReceipts::receiptCommand()
{
    QFETCH(bool, guide);
    const CompanyBillingTwin twin = TwinOf(guide);
    const QString kind = guide ? QStringLiteral("G") : QStringLiteral("E");
    InsertDocument(QStringLiteral("000001"), kind, QStringLiteral("00001"), QStringLiteral("001"),
                   QStringLiteral("150"));
    // A second document, with no settlement row, so that the list printed at the end can show it
    // was not narrowed to the selected one.
    InsertDocument(QStringLiteral("000002"), kind, QStringLiteral("00003"), QStringLiteral("001"),
                   QStringLiteral("80"));
    TestDatabase::Exec(QStringLiteral("Insert Into COB_CB_BX (ID_COB_CB_BX, ID_COB_CB, ID_POR, ID_CCX, DAT_B, VLR_B, "
                                      "VLR_S) Values ('000007', '000001', '00001', '001', '2010-03-12', 150, 150)"));
    auto form = std::make_unique<TFBOL_EMP_P>(twin);
    form->show();
    form->CB_PER->setChecked(false);
    form->CB_COB->setCurrentIndex(2); // "Todos": settled documents too
    form->B_PESQClick();
    QVERIFY(form->ImprimirRecebimento1->isEnabled());
    QVERIFY(SelectKey(form.get(), QStringLiteral("000001")));
    // The settlement page shows the document's settlement.
    form->G_LISTA_BX->setCurrentIndex(form->G_LISTA_BX->model()->index(0, 0));
    // The click handler is called directly after the row is made current. It loads settlement
    // 000007 into the page, the number that the text receipt further down has to carry.
    form->Settlements->G_LISTA_BXClick();
    QCOMPARE(form->P_COB_BX->EditCOD_BX->text(), QStringLiteral("000007"));

    // "Folha A4": the A4 receipt, previewed with the holder's name in Tela.
    QStringList previewed;
    QString tela;
    // Tela is read inside the callback because the command puts it back afterwards: it holds
    // reportFormName during the preview and formName again once the click returns.
    ReportPreview::SetInterceptor([&](const ReportDocument &doc) {
        previewed = Texts(doc);
        tela = AppState().Tela;
    });
    form->ReciboemAberto1Click();
    QCOMPARE(tela, twin.reportFormName);
    QCOMPARE(AppState().Tela, twin.formName);
    QVERIFY(previewed.contains(QStringLiteral("ACME LTDA - CNPJ Nº 11.222.333/0001-81")));
    QVERIFY(previewed.contains(QStringLiteral("R E C E B I M E N T O     Nº     000001")));

    // "40 Colunas", read at this print: the text receipt goes to PAR.IMPREC.
    const QString path = QDir(m_dir.path()).filePath(guide ? QStringLiteral("lpt_g.txt") : QStringLiteral("lpt_e.txt"));
    // Only the table changes while the form stays open, so the next print succeeds only if the
    // choice and the path are read from PAR again.
    TestDatabase::Exec(QStringLiteral("Update PAR Set TIP_REC = '1', IMPREC = '%1'").arg(path));
    // Without this the texts of the A4 preview would still be there, and the check that no preview
    // was made would fail.
    previewed.clear();
    form->ReciboemAberto1Click();
    QVERIFY(previewed.isEmpty());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Splitting at LF leaves the CR on each line, hence the "\r" at the end of the expected
    // values.
    const QList<QByteArray> lines = file.readAll().split('\n');
    QCOMPARE(lines.at(6), CompanyReceiptLabel(twin).toLatin1() + QByteArray("000007\r"));
    QCOMPARE(lines.at(8), QByteArray("ACME LTDA\r"));
    QCOMPARE(lines.at(9), QByteArray("Data Baixa....: 12/03/2010\r"));
    QCOMPARE(lines.at(10), QByteArray("Valor Recebido: 150,00\r"));
    // Written to a file: the clerk is told which and where.
    QCOMPARE(m_msgs->texts(),
             QStringList{QStringLiteral("Recibo gravado no arquivo \"%1\" da pasta:\n%2")
                             .arg(QFileInfo(path).fileName(), QDir::toNativeSeparators(m_dir.path()))});
    QCOMPARE(m_msgs->shown().last().icon, MessageIcon::Information);
    // Leaves just the message of the failing print to be counted below.
    m_msgs->clear();
    // Two equal rows, one for the A4 print and one for the text print: both kinds are logged
    // alike.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_SEG_FAC, HIS From SEG_HIS")),
             QStringList(2, QStringLiteral("3|") + twin.formKey + QStringLiteral(" - Imprimindo Dados")));

    // A receipt printer that cannot be written: the message names it.
    const QString bad = QDir(m_dir.path()).filePath(QStringLiteral("nao/existe/LPT1"));
    TestDatabase::Exec(QStringLiteral("Update PAR Set IMPREC = '%1'").arg(bad));
    // TIP_REC is still '1' here, so this is again the text receipt, now with a target whose
    // folders do not exist. They must not be created for it.
    form->ReciboemAberto1Click();
    QCOMPARE(m_msgs->shown().size(), 1);
    QVERIFY2(m_msgs->lastText().contains(QDir::toNativeSeparators(bad)), qPrintable(m_msgs->lastText()));
    QCOMPARE(m_msgs->shown().last().icon, MessageIcon::Error);
    QVERIFY(!QFile::exists(bad));

    // A list printed after the receipts still lists the documents.
    const ReportDocument list = Print(form.get());
    QVERIFY(!list.find(QStringLiteral("000001")).isEmpty());
    QVERIFY(!list.find(QStringLiteral("000002")).isEmpty());
}

void TestCompanyReceipts::receiptCommandRefusedOrEmpty()
{
    // init() has emptied the documents, so the first search finds nothing and the command runs
    // without a current row.
    auto form = std::make_unique<TFBOL_EMP_P>(TwinOf(true));
    form->show();
    int previews = 0;
    ReportPreview::SetInterceptor([&](const ReportDocument &) { ++previews; });
    // No document listed: nothing printed, no message, the log row written.
    form->B_PESQClick();
    form->ReciboemAberto1Click();
    QCOMPARE(previews, 0);
    QVERIFY(m_msgs->texts().isEmpty());
    // The row is there although nothing was printed, so the command logs once the right is
    // granted, whether or not a document is listed.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_SEG_FAC, HIS From SEG_HIS")),
             QStringList{QStringLiteral("3|FBOL_GRCSU - Imprimindo Dados")});
    // Without the right "IMP": the refusal row and message, nothing printed.
    InsertDocument(QStringLiteral("000001"), QStringLiteral("G"), QStringLiteral("00001"), QStringLiteral("001"),
                   QStringLiteral("150"));
    form->CB_PER->setChecked(false);
    form->CB_COB->setCurrentIndex(2);
    form->B_PESQClick();
    QVERIFY(SelectKey(form.get(), QStringLiteral("000001")));
    // Removes the row logged by the first part, so that the final comparison sees the refusal
    // alone.
    TestDatabase::Exec(QStringLiteral("Delete From SEG_HIS"));
    // The user changes after the form was opened and the document selected, so the refusal shows
    // that the right is checked when the command runs. Both fields are set to keep the id and its
    // copy equal.
    AppState().CurrentUserId = AppState().CurrentUserIdCopy = QStringLiteral("007");
    form->ReciboemAberto1Click();
    QCOMPARE(previews, 0);
    QCOMPARE(m_msgs->texts(), QStringList{QStringLiteral("Usuário não autorizado!")});
    QCOMPARE(m_msgs->shown().last().caption, QStringLiteral("ATENÇÃO"));
    // ID_USR is selected here as well, to show that the refusal is logged under the user who
    // tried, 007.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_USR, ID_SEG_FAC, HIS From SEG_HIS")),
             QStringList{QStringLiteral("007|3|Acesso negado FBOL_GRCSU - Imprimir Dados")});
}

// Creates the QApplication that the forms' widgets need. The .moc include after it is required
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestCompanyReceipts)
#include "tst_company_receipts.moc"
