// The receipt that follows a settlement names that settlement, on the member
// slip, company slip and guide forms alike, whichever document the list
// selects once the paid-off one has left "Em Aberto": the A4 receipt and the
// 40-column text read back as printed. The whole list offers no receipt, and
// the reprint from the list's pop-up menu names the row the clerk
// right-clicked, with its own settlement. The A4 receipt is dated on the day
// its settlement was paid, as the text receipt's "Data Baixa", never on the
// document's due date nor on the day it is reprinted.
#include "billing/member_slip_form.h"
#include "common/clock.h"
#include "common/output_folder.h"
#include "common/widgets/float_edit.h"
#include "common/widgets/lookup_pair.h"
#include "common/win1252.h"
#include "company_billing/company_billing_form.h"
#include "ledger/settlement_entry.h"
#include "registers/register_fixture.h"
#include "support/scripted_messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

using namespace RegisterFixture;

// Drives the real billing forms against a test database and checks the receipts they print. The
// suite seeds registers and parameters once; before each data row the documents, settlements and
// printed files are wiped and the clock fixed, so settlement numbers can be foretold. A case
// inserts its documents, opens the form, settles through the entry panel's own handlers and
// answers the scripted questions beforehand. A4 receipts are caught by an interceptor on the
// preview, text receipts are read back from the printer file, and both are compared with what the
// kind of document should say.
void RegisterBillingForms();

namespace {

// What a receipt for payer 00001 should say for one kind of document. The two receipts name the
// payer differently: A4 adds the CPF or CNPJ with its punctuation, the text one gives the bare
// name.
struct KindCase {
    QString kind;       // COB_CB.TIP
    QString label;      // line 7 of the text receipt, before the settlement key
    QString payer;      // the paid document's payer as the A4 receipt names it
    QString payerName;  // the text receipt's name line
};

// The payer texts must agree with the rows of code 00001 seeded in initTestCase: the digits
// 12345678901 stored there are expected here as 123.456.789-01.
KindCase CaseOf(const QString &kind)
{
    if (kind == u"A")
        return {kind, QStringLiteral("    Recibo Associado Nº:  "),
                QStringLiteral("JOSÉ DA SILVA - CPF Nº 123.456.789-01"), QStringLiteral("JOSÉ DA SILVA")};
    // Kinds E and G share the company payer and differ only in the receipt's label.
    return {kind, kind == u"G" ? QStringLiteral("    Recibo GRCSU Nº:  ") : QStringLiteral("    Recibo Empresa Nº:  "),
            QStringLiteral("ACME LTDA - CNPJ Nº 11.222.333/0001-81"), QStringLiteral("ACME LTDA")};
}

// Callers insert their documents before calling this, and count on the list being filled when it
// returns. The company and guide kinds share one form class, told apart by the twin passed to it.
std::unique_ptr<BillingDocumentForm> OpenForm(const QString &kind)
{
    std::unique_ptr<BillingDocumentForm> form;
    if (kind == u"A")
        form = std::make_unique<TFBOL_ASS_P>();
    else
        form = std::make_unique<TFBOL_EMP_P>(kind == u"G" ? CompanyBillingTwin::GrcsuGuides()
                                                          : CompanyBillingTwin::CompanySlips());
    form->show();
    form->CB_PER->setChecked(false);
    Search(form.get(), 0, QString());
    Search(form.get(), 0, QString());
    return form;
}

// `payer` is a code of ASS for kind A and of EMP for the others; both tables hold the same three
// codes, so a case can pass one code for any kind. Dates are ISO text, and amounts go into the SQL
// unquoted, with a point for decimals. `balance` and `settled` should add up to `value`, as 70 and
// 10 do for 80.
void InsertDocument(const QString &kind, const char *key, const char *payer, const char *due, const char *value,
                    const char *balance, const char *settled)
{
    TestDatabase::Exec(QStringLiteral("Insert Into COB_CB (ID_COB_CB, TIP, ID_PMV, ID_EMPASS, ID_PLC, ID_TIP_DOC, "
                                      "DOC, DAT_E, DAT_V, VLR, SLD, VLR_BX, ID_TIP_COB, CATEGORIA, MSG_SAC) Values "
                                      "('%1', '%2', '001', '%3', '00001', '001', '', '2010-03-01', '%4', %5, %6, %7, "
                                      "'003', '%8', 'REFERENTE A MARÇO')")
                           .arg(QString::fromLatin1(key), kind, QString::fromLatin1(payer), QString::fromLatin1(due),
                                QString::fromLatin1(value), QString::fromLatin1(balance), QString::fromLatin1(settled),
                                kind == u"G" ? QStringLiteral("2") : QStringLiteral("-1")));
}

// Three open documents of `kind`, listed in key order: another payer's
// 000001 (150,00), the paid one 000007 (50,00, due 20/03/2010, payer 00001)
// and a third payer's 000009, partly settled by settlement 000001.
void ThreeOpenDocuments(const QString &kind)
{
    // The paid document lies between two others with other payers, so whichever row the list moves
    // to once 000007 is gone, a receipt taken from that row would show a wrong name.
    InsertDocument(kind, "000001", "00002", "2010-03-05", "150", "150", "0");
    InsertDocument(kind, "000007", "00001", "2010-03-20", "50", "50", "0");
    InsertDocument(kind, "000009", "00003", "2010-03-25", "80", "70", "10");
    // This row accounts for the 10 already settled on 000009. It also takes number 000001, so the
    // first settlement a case records is 000002.
    TestDatabase::Exec(QStringLiteral("Insert Into COB_CB_BX (ID_COB_CB_BX, ID_COB_CB, ID_POR, ID_CCX, DAT_B, VLR_B, "
                                      "VLR_S) Values ('000001', '000009', '00001', '001', '2010-03-12', 10, 10)"));
}

// Needs the entry already opened by B_BAIXARClick. The exit handlers are called by hand because
// setting a code from the program does not move the focus; the code 1 stands for the seeded rows
// 00001 of POR and 001 of CCX.
void TypeHolderAndComposition(BillingDocumentForm *form)
{
    form->P_COB_BX->POR->SetCode(QStringLiteral("1"));
    form->P_COB_BX->POR->CodeExit();
    form->P_COB_BX->CCX->SetCode(QStringLiteral("1"));
    form->P_COB_BX->CCX->CodeExit();
}


// Gives an empty list when the file cannot be opened, so callers check the size before they index
// a line. The bytes are decoded from Windows-1252, without which accented labels would not
// compare.
QStringList ReadLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return FromWin1252Lines(file.readAll());
}

} // namespace

class TestSettlementReceipts : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void offeredReceiptNamesTheSettlementJustWritten_data();
    void offeredReceiptNamesTheSettlementJustWritten();
    void wholeListOffersNoneAndReprintNamesTheRightClickedRow_data();
    void wholeListOffersNoneAndReprintNamesTheRightClickedRow();

    void partialSettlementReceiptStatesThePayment_data();
    void partialSettlementReceiptStatesThePayment();
    void a4ReceiptIsDatedOnTheSettlementDay_data();
    void a4ReceiptIsDatedOnTheSettlementDay();

private:
    // The path is put in native separators because the message shows it that way. It holds only
    // while the receipt printer lies directly in m_dir.
    QString PrinterFileMessage() const
    {
        return QStringLiteral("Recibo gravado no arquivo \"impressora.txt\" da pasta:\n")
               + QDir::toNativeSeparators(m_dir.path());
    }
    // Owned by the test: created in init, deleted in cleanup, so no scripted answer or shown text
    // passes from one data row to the next.
    ScriptedMessages *m_msgs = nullptr;
    QTemporaryDir m_dir;
    // Full path of the file standing in for the receipt printer. Set once in initTestCase, it is
    // written to PAR by init.
    QString m_printer;
};

void TestSettlementReceipts::initTestCase()
{
    // A skip in initTestCase makes Qt Test skip every test function of the class.
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    QVERIFY(m_dir.isValid());
    UseBuiltInUser();
    RegisterBillingForms();
    // The A4 receipts are expected to open their date line with this city, which PMV 001 refers to
    // and PAR in turn names as its ID_PMV.
    TestDatabase::Exec(QStringLiteral("Insert Into CID (ID_CID, NOM, EST) Values ('00001', 'BELO HORIZONTE', 'MG')"));
    TestDatabase::Exec(QStringLiteral("Insert Into PMV (ID_PMV, TIP, NOM, CNPJ, ID_CID) Values ('001', 'Jurídica', "
                                      "'SINDICATO SEDE', '12345678000195', '00001')"));
    // InsertDocument writes 003 as the ID_TIP_COB of its documents, and likewise TIP_DOC 001 and
    // PLC 00001 seeded below; changing a code here means changing it there.
    TestDatabase::Exec(QStringLiteral(
        "Insert Into TIP_COB (ID_TIP_COB, DES, TIPO, SIT, ID_PMV, CODCED, CODCED_DIG, BAN, AGE, ID_COB_MOE, "
        "ID_COB_MOD, EMI_BOL, TAM_NN, CARTEIRA, ID_SICOB, ID_SITCS, ID_TIPENT, MULTA, JUROS) Values ('003', 'SIGCB', "
        "'3', '0', '001', '123456', '7', '1049', '', '9', '1', '4', 0, '', '', '', '', 2.00, 1.00)"));
    TestDatabase::Exec(QStringLiteral("Insert Into TIP_DOC (ID_TIP_DOC, DES) Values ('001', 'BOLETO')"));
    TestDatabase::Exec(QStringLiteral("Insert Into PLC (ID_PLC, DES, RES, CNT, REF) Values ('00001', 'MENSALIDADE', "
                                      "'R', '01010000001', '')"));
    TestDatabase::Exec(QStringLiteral("Insert Into EMP (ID_EMP, NOM, CNPJ, DAT_C) Values ('00001', 'ACME LTDA', "
                                      "'11222333000181', CURRENT_DATE), ('00002', 'BETA SA', '', CURRENT_DATE), "
                                      "('00003', 'GAMA ME', '', CURRENT_DATE)"));
    // Each entry is code, name and CPF digits. Splitting keeps empty parts, so "00002|MARIA
    // SOUZA|" still gives three fields, the last one empty, and m.at(2) is valid.
    for (const char *member : {"00001|JOSÉ DA SILVA|12345678901", "00002|MARIA SOUZA|", "00003|PEDRO LIMA|"}) {
        const QStringList m = QString::fromUtf8(member).split(QLatin1Char('|'));
        TestDatabase::Exec(QStringLiteral("Insert Into ASS (ID_ASS, MAT, NOM, CNPJ, CON, CEL, TEL, DAT_C, DAT_F, "
                                          "ID_EMP, ASS_SIN, ASS_CLU, ASS_AUT, ASS_APO, STRETCH, SEX, ID_CADGER) "
                                          "Values ('%1', '%1', '%2', '%3', '', '', '', CURRENT_DATE, CURRENT_DATE, "
                                          "'00000', 'Sim', 'Sim', 'Não', 'Não', 'Sim', 'Masculino', '000000')")
                               .arg(m.at(0), m.at(1), m.at(2)));
    }
    TestDatabase::Exec(QStringLiteral("Insert Into POR (ID_POR, DES, SLD) Values ('00001', 'CAIXA', 'Sim')"));
    TestDatabase::Exec(QStringLiteral("Insert Into CCX (ID_CCX, DES) Values ('001', 'DINHEIRO')"));
    TestDatabase::Exec(QStringLiteral("Update PAR Set SIN1 = 'SINDICATO DOS METALURGICOS', SIN_ABREV = 'SINDMETAL', "
                                      "ID_PMV = '001'"));
    SetOutputFolder(m_dir.path());
    m_printer = QDir(m_dir.path()).filePath(QStringLiteral("impressora.txt"));
}

// Emptying COB_CB_BX restarts the numbering that the expected keys rest on: 000001 comes from
// ThreeOpenDocuments, and the cases record from 000002 on.
void TestSettlementReceipts::init()
{
    for (const char *table : {"COB_CB", "COB_CB_BX", "POR_PER", "SEG_HIS"})
        TestDatabase::Exec(QStringLiteral("Delete From ") + QString::fromLatin1(table));
    // Both files go, so that a receipt found later was printed by the current data row, and a
    // RECIBO.TXT that appears is one it wrote.
    QFile::remove(m_printer);
    QFile::remove(QDir(m_dir.path()).filePath(QStringLiteral("RECIBO.TXT")));
    // A text case leaves TIP_REC at 1 in the shared PAR row, so it is put back to 0, the A4
    // receipt, before each row.
    TestDatabase::Exec(QStringLiteral("Update PAR Set TIP_REC = '0', IMPREC = '%1'").arg(m_printer));
    // Settlements saved without typing a date are expected to carry this day. It falls before the
    // 20/03 due date of 000007, so the two dates cannot be mistaken for each other.
    Clock::Fix(QDateTime(QDate(2010, 3, 15), QTime(9, 5, 7)));
    UseBuiltInUser();
    m_msgs = new ScriptedMessages;
}

void TestSettlementReceipts::cleanup()
{
    delete m_msgs;
    m_msgs = nullptr;
    Clock::Fix({});
    // The interceptors capture local variables of the test function by reference, so none may stay
    // installed once that function has returned. Qt Test runs cleanup after a failed case too.
    ReportPreview::SetInterceptor({});
}

// Three kinds by two receipt modes make six rows, named like "A, A4" and "G, 40 columns". The
// partial settlement test uses the same rows.
void TestSettlementReceipts::offeredReceiptNamesTheSettlementJustWritten_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("text");
    for (const char *kind : {"A", "E", "G"})
        for (bool text : {false, true})
            QTest::addRow("%s, %s", kind, text ? "40 columns" : "A4") << QString::fromLatin1(kind) << text;
}

// Two settlements are recorded so that the receipt's number differs from the document's key and
// from the settlement seeded beforehand.
void TestSettlementReceipts::offeredReceiptNamesTheSettlementJustWritten()
{
    QFETCH(QString, kind);
    QFETCH(bool, text);
    const KindCase c = CaseOf(kind);
    if (text)
        TestDatabase::Exec(QStringLiteral("Update PAR Set TIP_REC = '1'"));
    ThreeOpenDocuments(kind);
    auto form = OpenForm(kind);
    // The filter has to be "Em Aberto", or 000007 would stay listed after its payment and the
    // selection would not be forced to another row.
    QCOMPARE(form->CB_COB->currentIndex(), 0); // "Em Aberto"
    QCOMPARE(ListedKeys(form.get()), (QStringList{"000001", "000007", "000009"}));
    form->CB_REC->setChecked(true);
    QStringList previewed;
    int previews = 0;
    // The count tells a receipt printed once from one printed twice or sent to the preview in text
    // mode, which the captured texts alone would not show.
    ReportPreview::SetInterceptor([&](const ReportDocument &doc) {
        previewed = ReportTexts(doc);
        ++previews;
    });

    // The clerk at work: 10,00 more on 000009 (no receipt), which also
    // spends the company forms' first search that keeps the list as it was.
    form->CB_REC->setChecked(false);
    QVERIFY(SelectKey(form.get(), QStringLiteral("000009")));
    form->Settlements->B_BAIXARClick();
    TypeHolderAndComposition(form.get());
    // 10,00 out of the 70,00 still open leaves 60,00, so 000009 stays in the list as a neighbour
    // the selection may fall on.
    form->P_COB_BX->EditVLR_B->SetValue(Amount::fromText(u"10,00"));
    form->EditVLR_BExit();
    form->Settlements->B_GRAVAR_BXClick();
    // With CB_REC off the save asks nothing, so the only question in this case is the one for
    // 000007.
    QCOMPARE(m_msgs->texts(), QStringList());
    form->CB_REC->setChecked(true);

    // 000007 settled in full, as prefilled.
    QVERIFY(SelectKey(form.get(), QStringLiteral("000007")));
    form->Settlements->B_BAIXARClick();
    TypeHolderAndComposition(form.get());
    // The entry opens with the document's open balance, so saving it untouched settles 000007 in
    // full.
    QCOMPARE(form->P_COB_BX->EditVLR_B->Value(), Amount::fromText(u"50,00"));
    // The answer is queued first because the question comes up inside the save itself.
    m_msgs->answer(true);
    form->Settlements->B_GRAVAR_BXClick();
    // The question names the document, not the settlement. value(0) gives an empty string when
    // nothing was shown, so the comparison fails instead of indexing out of range.
    QCOMPARE(m_msgs->texts().value(0), QStringLiteral("Deseja imprimir Recibo Nº \"[ 000007 ]\" Agora?"));
    // The text receipt went to a file: the clerk is told which and where.
    QCOMPARE(m_msgs->texts().mid(1), text ? QStringList{PrinterFileMessage()} : QStringList());
    // 000001 was seeded and 000002 went to 000009, which leaves 000003 for this one.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select ID_COB_CB_BX From COB_CB_BX Where ID_COB_CB = '000007'")),
             QStringLiteral("000003"));

    if (text) {
        QCOMPARE(previews, 0);
        const QStringList lines = ReadLines(m_printer);
        QVERIFY2(lines.size() > 10, qPrintable(m_printer));
        // The text receipt carries the settlement's number, 000003, where the A4 one checked below
        // carries the document's, 000007.
        QCOMPARE(lines.at(6), c.label + QStringLiteral("000003"));
        QCOMPARE(lines.at(8), c.payerName);
        QCOMPARE(lines.at(9), QStringLiteral("Data Baixa....: 15/03/2010"));
        QCOMPARE(lines.at(10), QStringLiteral("Valor Recebido: 50,00"));
        return;
    }
    QCOMPARE(previews, 1);
    QVERIFY2(previewed.contains(QStringLiteral("R E C E B I M E N T O     Nº     000007")), qPrintable(previewed.join('\n')));
    QVERIFY(!previewed.contains(QStringLiteral("R E C E B I M E N T O     Nº     000001")));
    QVERIFY2(previewed.contains(c.payer), qPrintable(previewed.join('\n')));
    for (const char *other : {"MARIA SOUZA", "BETA SA", "PEDRO LIMA", "GAMA ME"})
        QVERIFY2(previewed.filter(QString::fromUtf8(other)).isEmpty(), other);
    // Picks the lines that begin with an amount in figures followed by its words in brackets. Two
    // are expected, one for each copy on the page.
    QCOMPARE(previewed.filter(QRegularExpression(QStringLiteral("^\\d+,\\d\\d \\( "))),
             QStringList(2, QStringLiteral("50,00 ( Cinqüenta Reais )")));
    QCOMPARE(previewed.filter(QStringLiteral(" de Março de 2010")),
             QStringList(2, QStringLiteral("BELO HORIZONTE, 15 de Março de 2010")));
}

void TestSettlementReceipts::wholeListOffersNoneAndReprintNamesTheRightClickedRow_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("member slips") << "A";
    QTest::newRow("company slips") << "E";
    QTest::newRow("GRCSU guides") << "G";
}

// Settles the whole list in one run, then reprints one of its settlements, first as A4 and then as
// text, from the same open form.
void TestSettlementReceipts::wholeListOffersNoneAndReprintNamesTheRightClickedRow()
{
    QFETCH(QString, kind);
    const KindCase c = CaseOf(kind);
    ThreeOpenDocuments(kind);
    auto form = OpenForm(kind);
    form->CB_REC->setChecked(true);
    QVERIFY(SelectKey(form.get(), QStringLiteral("000001")));
    form->Settlements->B_BAIXARClick();
    // Ticked after the entry is opened on 000001, this makes the save settle every listed document
    // instead of that one alone.
    form->P_COB_BX->CB_LOTE->setChecked(true);
    TypeHolderAndComposition(form.get());
    form->Settlements->B_GRAVAR_BXClick();
    // The run's summary alone: no receipt offered.
    QCOMPARE(m_msgs->texts().size(), 1);
    QVERIFY2(m_msgs->lastText().startsWith(QStringLiteral("Baixa em lote concluída!")), qPrintable(m_msgs->lastText()));
    m_msgs->clear();
    // In list order: 000001, 000007, 000009.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_COB_CB_BX, ID_COB_CB, Cast(VLR_B As Char) From COB_CB_BX Where "
                                               "ID_COB_CB_BX > '000001' Order By ID_COB_CB_BX")),
             (QStringList{"000002|000001|150.00", "000003|000007|50.00", "000004|000009|70.00"}));

    // Every document, another row current; the clerk right-clicks 000007.
    form->CB_COB->setCurrentIndex(2);
    Search(form.get(), 0, QString());
    QVERIFY(SelectKey(form.get(), QStringLiteral("000009")));
    // 000009 is made current first, so the right click has to move the current row itself for the
    // reprint to name 000007.
    QVERIFY(RightClickKey(form.get(), QStringLiteral("000007")));
    QCOMPARE(form->CurrentKey(), QStringLiteral("000007"));

    QStringList previewed;
    ReportPreview::SetInterceptor([&](const ReportDocument &doc) { previewed = ReportTexts(doc); });
    form->ReciboemAberto1Click();
    QVERIFY(previewed.contains(QStringLiteral("R E C E B I M E N T O     Nº     000007")));
    QVERIFY(previewed.contains(c.payer));
    QCOMPARE(previewed.filter(QStringLiteral(" de Março de 2010")),
             QStringList(2, QStringLiteral("BELO HORIZONTE, 15 de Março de 2010")));

    // The text reprint goes where the offer sends it, the receipt printer of
    // the parameters, never silently into another folder.
    TestDatabase::Exec(QStringLiteral("Update PAR Set TIP_REC = '1'"));
    // The form stays open across the change of TIP_REC, so this also holds the form to reading the
    // parameter at each print.
    form->ReciboemAberto1Click();
    QVERIFY(!QFile::exists(QDir(m_dir.path()).filePath(QStringLiteral("RECIBO.TXT"))));
    const QStringList lines = ReadLines(m_printer);
    QVERIFY(lines.size() > 10);
    // 000007 was second in the run, after 000001 took number 000002.
    QCOMPARE(lines.at(6), c.label + QStringLiteral("000003"));
    QCOMPARE(lines.at(8), c.payerName);
    QCOMPARE(lines.at(9), QStringLiteral("Data Baixa....: 15/03/2010"));
    QCOMPARE(lines.at(10), QStringLiteral("Valor Recebido: 50,00"));
    QCOMPARE(m_msgs->texts(), QStringList{PrinterFileMessage()});
}

void TestSettlementReceipts::partialSettlementReceiptStatesThePayment_data()
{
    // Every kind of document in both receipt modes, as the offered receipt.
    offeredReceiptNamesTheSettlementJustWritten_data();
}

// 100,00 and then 50,00 paid on a document of 150,00: each receipt, the one
// offered after the settlement and the reprint from the pop-up, states the
// money of its settlement on both copies, never the document's value or its
// total settled.
void TestSettlementReceipts::partialSettlementReceiptStatesThePayment()
{
    QFETCH(QString, kind);
    QFETCH(bool, text);
    if (text)
        TestDatabase::Exec(QStringLiteral("Update PAR Set TIP_REC = '1'"));
    ThreeOpenDocuments(kind);
    // Worth more than either payment, so the document's value of 150,00, the total settled and the
    // amount of each payment can be told apart on the receipts.
    InsertDocument(kind, "000011", "00001", "2010-03-30", "150", "150", "0");
    auto form = OpenForm(kind);
    form->CB_REC->setChecked(true);
    QStringList previewed;
    int previews = 0;
    ReportPreview::SetInterceptor([&](const ReportDocument &doc) {
        previewed = ReportTexts(doc);
        ++previews;
    });
    // The amount each copy of the receipt just printed states.
    const auto stated = [&]() -> QStringList {
        if (!text)
            return previewed.filter(QRegularExpression(QStringLiteral("^\\d+,\\d\\d \\( ")));
        // The file is expected to hold the latest receipt alone: a second one added after the
        // first would give four matching lines instead of two.
        const QStringList lines = ReadLines(m_printer);
        return lines.filter(QStringLiteral("Valor Recebido: "));
    };
    // The words are passed with their trailing space, as the A4 receipt prints them: "100,00" and
    // "Cem Reais " give "100,00 ( Cem Reais )".
    const auto expected = [&](const char *figures, const char *words) {
        return QStringList(2, text ? QStringLiteral("Valor Recebido: ") + QString::fromUtf8(figures)
                                   : QString::fromUtf8(figures) + QStringLiteral(" ( ") + QString::fromUtf8(words)
                                         + QStringLiteral(")"));
    };
    const auto settle = [&](const char *principal) {
        QVERIFY(SelectKey(form.get(), QStringLiteral("000011")));
        form->Settlements->B_BAIXARClick();
        TypeHolderAndComposition(form.get());
        form->P_COB_BX->EditVLR_B->SetValue(Amount::fromText(QString::fromLatin1(principal)));
        form->EditVLR_BExit();
        // Clears the texts of the previous round, so that value(0) below is this settlement's
        // question.
        m_msgs->clear();
        m_msgs->answer(true);
        form->Settlements->B_GRAVAR_BXClick();
        QCOMPARE(m_msgs->texts().value(0), QStringLiteral("Deseja imprimir Recibo Nº \"[ 000011 ]\" Agora?"));
    };

    settle("100,00");
    // 150 less 100 leaves 50 open, which keeps 000011 in the "Em Aberto" list for the second
    // payment.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Cast(SLD As Char) From COB_CB Where ID_COB_CB = '000011'")),
             QStringLiteral("50.00"));
    QCOMPARE(stated(), expected("100,00", "Cem Reais "));
    settle("50,00");
    QCOMPARE(stated(), expected("50,00", "Cinqüenta Reais "));
    QCOMPARE(previews, text ? 0 : 2);

    // The reprint of the first settlement, picked on the "&Baixas" page.
    QFile::remove(m_printer);
    // Both sources of the stated amount are emptied, so a reprint that produced nothing could not
    // pass on the text of an earlier receipt.
    previewed.clear();
    form->CB_COB->setCurrentIndex(2);
    Search(form.get(), 0, QString());
    QVERIFY(RightClickKey(form.get(), QStringLiteral("000011")));
    QAbstractItemView *settlements = form->G_LISTA_BX;
    int row = -1;
    // The settlement is looked up by its key in column 0, so the test does not depend on the order
    // of the grid; row stays at -1 when it is not listed.
    for (int r = 0; r < settlements->model()->rowCount(); ++r)
        if (settlements->model()->index(r, 0).data().toString() == u"000002")
            row = r;
    QVERIFY(row >= 0);
    settlements->setCurrentIndex(settlements->model()->index(row, 0));
    // Called by hand, as a click would, so that the entry shows the picked settlement; the next
    // check confirms it before the reprint relies on it.
    form->Settlements->G_LISTA_BXClick();
    QCOMPARE(form->P_COB_BX->EditCOD_BX->text(), QStringLiteral("000002"));
    m_msgs->clear();
    form->ReciboemAberto1Click();
    // The picked settlement 000002 decides the amount, although 000003, of 50,00, is the later
    // one.
    QCOMPARE(stated(), expected("100,00", "Cem Reais "));
    QCOMPARE(m_msgs->texts(), text ? QStringList{PrinterFileMessage()} : QStringList());
    if (text)
        QCOMPARE(m_msgs->shown().last().icon, MessageIcon::Information);
}

void TestSettlementReceipts::a4ReceiptIsDatedOnTheSettlementDay_data()
{
    // One row for each kind and no receipt mode: this test stays with the A4 receipt that init
    // sets.
    wholeListOffersNoneAndReprintNamesTheRightClickedRow_data();
}

// 000007, due 20/03/2010, paid on 12/03 and entered on 15/03: both copies of
// the offered receipt and of a reprint three weeks later say 12 de Março.
void TestSettlementReceipts::a4ReceiptIsDatedOnTheSettlementDay()
{
    QFETCH(QString, kind);
    ThreeOpenDocuments(kind);
    auto form = OpenForm(kind);
    form->CB_REC->setChecked(true);
    QStringList previewed;
    ReportPreview::SetInterceptor([&](const ReportDocument &doc) { previewed = ReportTexts(doc); });
    const QStringList paidOn(2, QStringLiteral("BELO HORIZONTE, 12 de Março de 2010"));

    QVERIFY(SelectKey(form.get(), QStringLiteral("000007")));
    form->Settlements->B_BAIXARClick();
    // Replaces the entry's own date. The amount is left as prefilled, so 000007 is settled in full
    // and leaves the open list.
    form->P_COB_BX->EditDAT_B->setDate(QDate(2010, 3, 12));
    TypeHolderAndComposition(form.get());
    m_msgs->answer(true);
    form->Settlements->B_GRAVAR_BXClick();
    QCOMPARE(m_msgs->texts(), QStringList{QStringLiteral("Deseja imprimir Recibo Nº \"[ 000007 ]\" Agora?")});
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select DAT_B From COB_CB_BX Where ID_COB_CB = '000007'")),
             QStringLiteral("12/03/2010"));
    QVERIFY2(previewed.contains(QStringLiteral("R E C E B I M E N T O     Nº     000007")),
             qPrintable(previewed.join('\n')));
    // Filtering on the city and not on the month brings up a date line of any month, so a reprint
    // dated in April would fail here instead of being passed over.
    QCOMPARE(previewed.filter(QStringLiteral("BELO HORIZONTE, ")), paidOn);

    // Moves today away from both the payment and the entry day, so that a reprint dated by the
    // clock would read 5 de Abril.
    Clock::Fix(QDateTime(QDate(2010, 4, 5), QTime(10, 0)));
    previewed.clear();
    form->CB_COB->setCurrentIndex(2);
    Search(form.get(), 0, QString());
    QVERIFY(RightClickKey(form.get(), QStringLiteral("000007")));
    form->ReciboemAberto1Click();
    QVERIFY(previewed.contains(QStringLiteral("R E C E B I M E N T O     Nº     000007")));
    QCOMPARE(previewed.filter(QStringLiteral("BELO HORIZONTE, ")), paidOn);
}

// Supplies main with a QApplication, which the forms need. The .moc include below it is required
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestSettlementReceipts)
#include "tst_settlement_receipts.moc"
