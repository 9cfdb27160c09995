// The 40-column text receipt byte by byte, and the union's data it prints.
#include "ledger/engine/receipts.h"
#include "common/sql.h"
#include "common/win1252.h"
#include "support/test_database.h"

#include <QtTest>

namespace {

// Fixed values for a receipt whose text can be written out in full. The time 09:05:07 has
// one-digit parts so that missing zero padding would show, and the accents test the Windows-1252
// bytes.
TextReceipt Sample()
{
    TextReceipt r;
    r.union_ = {QStringLiteral("SINDICATO DOS METALÚRGICOS"), QStringLiteral("12345678000195"),
                QStringLiteral("SINDMETAL")};
    r.printedAt = QDateTime(QDate(2010, 3, 15), QTime(9, 5, 7));
    r.settlementKey = QStringLiteral("000042");
    r.payerCode = QStringLiteral("00007");
    r.payerName = QStringLiteral("JOSÉ DA SILVA");
    r.settlementDate = QDate(2010, 3, 14);
    r.received = Amount::fromText(u"1234,50");
    return r;
}

} // namespace

// There is no initTestCase here: the cases on text need no server, so the two that read the
// database check for it themselves and skip alone.
class TestReceipts : public QObject {
    Q_OBJECT
private slots:
    void centring_data();
    void centring();
    void copyLines();
    void nameLine_data();
    void nameLine();
    void wholeFileBytes();
    void unionReadFromTheParameters();
    void folderLetterhead_data();
    void folderLetterhead();
};

void TestReceipts::centring_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("centred");
    QTest::newRow("even") << "ABCD" << QString(18, ' ') + "ABCD" + QString(18, ' ');
    // 40 - 3 = 37 blanks do not divide evenly: 18 go to the left and 19 to the right.
    QTest::newRow("odd blank on the right") << "ABC" << QString(18, ' ') + "ABC" + QString(19, ' ');
    QTest::newRow("empty") << "" << QString(40, ' ');
    QTest::newRow("cut to 40") << QString(45, 'X') << QString(40, 'X');
}

void TestReceipts::centring()
{
    QFETCH(QString, text);
    QFETCH(QString, centred);
    QCOMPARE(CentredIn40(text), centred);
    QCOMPARE(FormatCnpj(QStringLiteral("12345678000195")), QStringLiteral("12.345.678/0001-95"));
    QCOMPARE(FormatCpf(QStringLiteral("12345678901")), QStringLiteral("123.456.789-01"));
}

void TestReceipts::copyLines()
{
    const QStringList lines = TextReceiptCopy(Sample());
    // The centred lines are filled with blanks to the full 40 columns, while those from the date
    // on have only their left margin and no trailing blanks.
    QCOMPARE(lines, (QStringList{
                        "    <<< COMPROVANTE DE PAGAMENTO >>>    ",
                        QString(40, '-'),
                        "       SINDICATO DOS METALÚRGICOS       ",
                        "        CNPJ: 12.345.678/0001-95        ",
                        QString(40, '-'),
                        "        15/03/2010  -  09:05:07",
                        "    Recibo Associado Nº:  000042",
                        "",
                        "JOSÉ DA SILVA",
                        "Data Baixa....: 14/03/2010",
                        "Valor Recebido: 1234,50",
                        "",
                        "",
                        "          ____________________",
                        "              SINDMETAL",
                    }));
    // Counts characters, which equals printed columns here because Windows-1252 stores each of
    // these characters in one byte.
    for (const QString &line : lines)
        QVERIFY(line.size() <= 40);
}

void TestReceipts::nameLine_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("line9");
    // Code 00000 drops the name line altogether, so the settlement date moves up into its place.
    QTest::newRow("no member") << "00000" << "NÃO ASSOCIADO" << "Data Baixa....: 14/03/2010";
    QTest::newRow("name of 55 cut to 40") << "00001" << QString(40, 'N') + QString(15, 'Z') << QString(40, 'N');
}

void TestReceipts::nameLine()
{
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QString, line9);
    TextReceipt r = Sample();
    r.payerCode = code;
    r.payerName = name;
    // Index 8 is the ninth line, right after the blank one that follows the receipt number.
    QCOMPARE(TextReceiptCopy(r).at(8), line9);
}

void TestReceipts::wholeFileBytes()
{
    const TextReceipt r = Sample();
    const QByteArray bytes = TextReceiptBytes(r);
    // Built with the same functions as the file, so this case tests only how the two copies are
    // framed; their wording is tested in copyLines.
    const QByteArray copy = ToWin1252Lines(TextReceiptCopy(r));
    QVERIFY(bytes.startsWith(copy));
    QByteArray expected = copy + "\r\n\r\n-  -  -  -  -  -  -  -  -  -  -  -  -  -\r\n\r\n\r\n" + copy;
    // Nine line ends must close the file after the second copy.
    for (int i = 0; i < 9; ++i)
        expected += "\r\n";
    QCOMPARE(bytes, expected);
    // Windows-1252: "Ú" and "É" as one byte each.
    QVERIFY(bytes.contains("METAL\xDARGICOS"));
    // A hex escape in C++ takes in as many hex digits as follow it. The blank after C9 ends it
    // before the D, which would otherwise be read as part of the number.
    QVERIFY(bytes.contains("JOS\xC9 DA SILVA"));
}

void TestReceipts::unionReadFromTheParameters()
{
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    TestDatabase::Exec(QStringLiteral("Insert Into PMV (ID_PMV, NOM, CNPJ) Values ('001', 'SEDE', '12345678000195')"));
    // An update without an insert: PAR must already have its row in a newly created database, or
    // the values read below would not be these.
    TestDatabase::Exec(QStringLiteral("Update PAR Set SIN1 = 'SINDICATO', SIN_ABREV = 'SIND', ID_PMV = '001'"));
    // The two names come from PAR, but the CNPJ comes from the PMV row that PAR points to, whose
    // own name SEDE must not appear.
    const ReceiptUnion u = ReadReceiptUnion();
    QCOMPARE(u.name, QStringLiteral("SINDICATO"));
    QCOMPARE(u.shortName, QStringLiteral("SIND"));
    QCOMPARE(u.cnpj, QStringLiteral("12345678000195"));
}

void TestReceipts::folderLetterhead_data()
{
    QTest::addColumn<QString>("city");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("cityName");
    QTest::newRow("with its city") << "00001" << "RUA A, 10, CENTRO  -  CEP: 12345-678  -  BELO HORIZONTE / MG"
                                   << "BELO HORIZONTE";
    // Once read only with a city: the receipt printed an empty band and no date.
    QTest::newRow("without a city") << "" << "RUA A, 10, CENTRO  -  CEP: 12345-678" << "";
    // 00009 is not among the cities inserted by the test. The address must still be printed, with
    // just the city part left off, as when no city is given.
    QTest::newRow("city no longer stored") << "00009" << "RUA A, 10, CENTRO  -  CEP: 12345-678" << "";
}

void TestReceipts::folderLetterhead()
{
    QFETCH(QString, city);
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    // A static local is set once, on the first data row that gets here, so the database is created
    // a single time while the QVERIFY below still guards each row.
    static const bool opened = TestDatabase::CreateAndOpen();
    QVERIFY(opened);
    // Folder 002 is inserted again for each data row, and its key would be a duplicate if the
    // table were not emptied first.
    TestDatabase::Exec(QStringLiteral("Delete From PMV"));
    TestDatabase::Exec(QStringLiteral("Delete From CID"));
    TestDatabase::Exec(QStringLiteral("Insert Into CID (ID_CID, NOM, EST) Values ('00001', 'BELO HORIZONTE', 'MG')"));
    TestDatabase::Exec(QStringLiteral("Insert Into PMV (ID_PMV, TIP, NOM, CNPJ, LGR, NUM, BAI, CEP, TEL, EMAIL, ID_CID) "
                                      "Values ('002', 'Jurídica', 'SINDICATO SUBSEDE', '12345678000195', 'RUA A', '10', "
                                      "'CENTRO', '12345678', '3133334444', 'sub@sind.org', %1)")
                           .arg(SqlQuote(city)));
    const FolderLetterhead h = ReadFolderLetterhead(QStringLiteral("002"));
    QCOMPARE(h.name, QStringLiteral("SINDICATO SUBSEDE"));
    QCOMPARE(h.documentLine, QStringLiteral("CNPJ  12.345.678/0001-95"));
    QTEST(h.addressLine, "address");
    // The first two digits of 3133334444 become the area code in brackets and the other eight are
    // split four and four.
    QCOMPARE(h.contactLine, QStringLiteral("TELEFONES: (31)3333-4444  -  E-MAIL: sub@sind.org"));
    QTEST(h.cityName, "cityName");
    // A folder that is not stored gives an empty letterhead name rather than an exception.
    QCOMPARE(ReadFolderLetterhead(QStringLiteral("009")).name, QString());
}

QTEST_GUILESS_MAIN(TestReceipts)
#include "tst_receipts.moc"
