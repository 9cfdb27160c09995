// The texts of a posting's receipt: the counterparty's document by its type,
// the amount with its words, the title and captions by the posting's type,
// the folder's letterhead and the place and date (by the stored due date); a
// missing counterparty or folder prints empty texts.
#include "finance/engine/posting_receipt.h"
#include "support/test_database.h"

#include <QtTest>

// Checks the receipt texts in two ways. The document and amount texts are built from plain values,
// while ReadPostingReceipt() is run on posting 000123, which Posting() inserts beside the account,
// city, folder and counterparties that init() loads again before each test. The same posting is
// read as a credit and as a debit, then with a counterparty and a folder that do not exist.
class TestPostingReceipt : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void counterpartyDocument_data();
    void counterpartyDocument();
    void amountWithWords();
    void creditAndDebit_data();
    void creditAndDebit();
    void missingCounterpartyAndFolder();
};

namespace {

// The placeholders are not in the order of the arguments: %1 is the type, %2 the counterparty and
// %3 the folder, which stands before %2 in the statement. The amount is 100 with 40 settled and a
// balance of 60, three different figures, so a receipt that printed the wrong one would be
// noticed.
void Posting(const QString &type, const QString &counterparty, const QString &folder)
{
    TestDatabase::Exec(QStringLiteral("Insert Into LAN (ID_LAN, TIP, ID_PMV, ID_CADGER, ID_PLC, DAT_V, HIS, VLR, SLD, "
                                      "VLR_BX) Values ('000123', '%1', '%3', '%2', '00001', '2010-03-05', 'ALUGUEL DE "
                                      "MARÇO', 100, 60, 40)")
                           .arg(type, counterparty, folder));
}

} // namespace

void TestPostingReceipt::initTestCase()
{
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
}

void TestPostingReceipt::init()
{
    // Each data row of creditAndDebit() inserts key 000123 again, so LAN must be empty before it.
    for (const char *t : {"LAN", "CADGER", "PMV", "PLC", "CID"})
        TestDatabase::Exec(QStringLiteral("Delete From ") + QString::fromLatin1(t));
    TestDatabase::Exec(QStringLiteral("Insert Into PLC (ID_PLC, DES) Values ('00001', 'ALUGUEIS')"));
    TestDatabase::Exec(QStringLiteral("Insert Into CID (ID_CID, NOM, EST) Values ('00001', 'BELO HORIZONTE', 'MG')"));
    // The telephone and fax are empty, which leaves only the e-mail for the contact line.
    TestDatabase::Exec(QStringLiteral(
        "Insert Into PMV (ID_PMV, TIP, NOM, CNPJ, LGR, NUM, CMP, BAI, CEP, TEL, FAX, EMAIL, ID_CID) Values "
        "('001', 'Jurídica', 'SINDICATO SEDE', '12345678000195', 'RUA A', '10', 'SALA 2', 'CENTRO', '12345678', '', "
        "'', 'sede@sind.org', '00001')"));
    // The second counterparty has no document number. Keys other than these two, such as 000777,
    // are missing from the table.
    TestDatabase::Exec(QStringLiteral("Insert Into CADGER (ID_CADGER, TIP, NOM, CNPJ) Values "
                                      "('000001', 'Física', 'JOSE DA SILVA', '12345678901'), "
                                      "('000002', 'Jurídica', 'ACME LTDA', '')"));
}

// The separator belongs to the document text. Without digits the whole text is empty, so the name
// is not followed by a dangling dash or a caption without a number.
void TestPostingReceipt::counterpartyDocument_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("digits");
    QTest::addColumn<QString>("expected");
    QTest::newRow("company") << "Jurídica" << "12345678000195" << "  -  CNPJ  12.345.678/0001-95";
    QTest::newRow("person") << "Física" << "12345678901" << "  -  CPF  123.456.789-01";
    QTest::newRow("company without CNPJ") << "Jurídica" << "" << "";
    QTest::newRow("person without CPF") << "Física" << "" << "";
}

void TestPostingReceipt::counterpartyDocument()
{
    QFETCH(QString, type);
    QFETCH(QString, digits);
    QTEST(CounterpartyDocumentText(type, digits), "expected");
}

void TestPostingReceipt::amountWithWords()
{
    // Digits and words are compared to the letter, blanks included: the text with cents has two
    // blanks before "Centavos" and none before the closing bracket, unlike the one with whole
    // reais.
    QCOMPARE(AmountWithWords(Amount::fromText(u"60,00")), QStringLiteral("60,00 ( Sessenta Reais )"));
    QCOMPARE(AmountWithWords(Amount::fromText(u"1234,56")),
             QStringLiteral("1234,56 ( Um Mil e Duzentos e Trinta e Quatro Reais e Cinqüenta e Seis  Centavos)"));
    // An overpaid balance still prints.
    QCOMPARE(AmountWithWords(Amount::fromText(u"-5,00")), QStringLiteral("-5,00 ( Cinco Reais )"));
}

void TestPostingReceipt::creditAndDebit_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("counterparty");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("counterpartyCaption");
    QTest::addColumn<QString>("counterpartyLine");
    // The number in the title is the posting's type letter followed by its key, so the same 000123
    // prints as C000123 here and as D000123 for the debit.
    QTest::newRow("credit of a person") << "C" << "000001" << "R E C E B I M E N T O     Nº     C000123"
                                        << "Recebimento" << "Recebido de:" << "JOSE DA SILVA  -  CPF  123.456.789-01";
    QTest::newRow("debit of a company without CNPJ") << "D" << "000002" << "P A G A M E N T O     Nº     D000123"
                                                     << "Pagamento" << "Pago a:" << "ACME LTDA";
}

void TestPostingReceipt::creditAndDebit()
{
    QFETCH(QString, type);
    QFETCH(QString, counterparty);
    Posting(type, counterparty, QStringLiteral("001"));
    const PostingReceiptTexts t = ReadPostingReceipt(QStringLiteral("000123"));
    QVERIFY(t.found);
    QTEST(t.title, "title");
    QTEST(t.caption, "caption");
    QTEST(t.counterpartyCaption, "counterpartyCaption");
    QTEST(t.CounterpartyLine(), "counterpartyLine");
    // The receipt is for the balance (SLD 60), not for the posting's full amount of 100.
    QCOMPARE(t.amount, QStringLiteral("60,00 ( Sessenta Reais )"));
    QCOMPARE(t.account, QStringLiteral("ALUGUEIS"));
    QCOMPARE(t.description, QStringLiteral("ALUGUEL DE MARÇO"));
    QCOMPARE(t.letterhead.name, QStringLiteral("SINDICATO SEDE"));
    // The letterhead uses the same mask as the counterparty's document, but without the leading
    // dash.
    QCOMPARE(t.letterhead.documentLine, QStringLiteral("CNPJ  12.345.678/0001-95"));
    // Street, number, complement, district and postal code come from the folder's row in PMV; the
    // city and state come from CID through its ID_CID.
    QCOMPARE(t.letterhead.addressLine,
             QStringLiteral("RUA A, 10 - SALA 2, CENTRO  -  CEP: 12345-678  -  BELO HORIZONTE / MG"));
    // No telephone: no "TELEFONES:" heading and no empty separators.
    QCOMPARE(t.letterhead.contactLine, QStringLiteral("E-MAIL: sede@sind.org"));
    // The place is the folder's city and the date is DAT_V, 2010-03-05, with the day in two digits
    // and the month in words.
    QCOMPARE(t.placeAndDate, QStringLiteral("BELO HORIZONTE, 05 de Março de 2010"));
}

void TestPostingReceipt::missingCounterpartyAndFolder()
{
    // Neither key exists in its table. The posting must still be found, so a missing partner row
    // may not drop it from the result.
    Posting(QStringLiteral("C"), QStringLiteral("000777"), QStringLiteral("999"));
    const PostingReceiptTexts t = ReadPostingReceipt(QStringLiteral("000123"));
    QVERIFY(t.found);
    QCOMPARE(t.CounterpartyLine(), QString());
    QCOMPARE(t.letterhead.name, QString());
    QCOMPARE(t.letterhead.addressLine, QString());
    // Without a folder there is no city, and the whole text stays empty although the due date is
    // known.
    QCOMPARE(t.placeAndDate, QString());
    QCOMPARE(t.amount, QStringLiteral("60,00 ( Sessenta Reais )"));
    // Only a posting that does not exist itself clears found.
    QVERIFY(!ReadPostingReceipt(QStringLiteral("000999")).found);
}

QTEST_MAIN(TestPostingReceipt)
#include "tst_posting_receipt.moc"
