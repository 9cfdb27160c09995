// Bank return files on a real database: the reader's positions and line
// ends, the header queries, what each pair posts (or the row that says why
// not), whole files refused before anything posts, a file read twice, the
// saved log, a file the server cuts short, and a few hundred damaged files.
#include "billing/engine/return_files.h"
#include "common/text_utils.h"
#include "common/win1252.h"
#include "support/commit_relay.h"
#include "support/lost_server.h"
#include "support/return_file_builder.h"
#include "support/test_database.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

using namespace ReturnFileBuilder;

// Stores an open slip whose balance SLD starts equal to its value VLR, with nothing settled yet.
// The default type 001 belongs to holder 00001, the one the tests' default header leads to; nn
// matters only for types whose slips are found by our number. The texts go into the SQL unescaped,
// so pass plain digits only.
void Slip(const QString &key, const QString &type = QStringLiteral("001"), const char *value = "150",
          const QString &nn = {})
{
    // One arg() call with four texts replaces all the markers in a single pass, so %2 can stand
    // twice and fills both VLR and SLD.
    TestDatabase::Exec(QStringLiteral("Insert Into COB_CB (ID_COB_CB, TIP, VLR, SLD, VLR_BX, JUR, ID_TIP_COB, NN) "
                                      "Values ('%1', 'A', %2, %2, 0, 0, '%3', '%4')")
                           .arg(key, QString::fromLatin1(value), type, nn));
}

// Reads back a slip's amounts as one text in the order MUL, JUR, DES, TXC, SLD, VLR_BX.
// "0.00|0.00|0.00|1.50|0.00|148.50" is thus a slip with a fee of 1,50, no balance left and 148,50
// settled. Concat_WS leaves out a NULL together with its separator, so a column that became NULL
// shows as a shorter text and fails the comparison.
QString Amounts(const QString &slip)
{
    return TestDatabase::Scalar(
        QStringLiteral("Select Concat_WS('|', MUL, JUR, DES, TXC, SLD, VLR_BX) From COB_CB Where ID_COB_CB = '%1'")
            .arg(slip));
}

// A slip of 150,00 for each key, and the T and U lines paying each in full.
QStringList PaidSlips(std::initializer_list<const char *> keys)
{
    // The slips are inserted while the lines are built, so this has to run inside the test
    // function, after init() has emptied the tables, and once per key.
    QStringList body;
    for (const char *key : keys) {
        Slip(QString::fromLatin1(key));
        Pay p;
        p.key = QString::fromLatin1(key);
        body << T(p) << U(p);
    }
    return body;
}

// Takes blanks off the right end only. Blanks at the start or in the middle have to stay, because
// every field is read by its position in the line.
QString TrimmedRight(QString line)
{
    while (line.endsWith(QLatin1Char(' ')))
        line.chop(1);
    return line;
}

// Counts the settlement rows of all slips, which holds as a check because init() empties COB_CB_BX
// before every run of a test.
int Settled() { return TestDatabase::Scalar(QStringLiteral("Select Count(*) From COB_CB_BX")).toInt(); }

// Posts the bytes as user 00007 into cash composition 001. The content comes from bytes, while
// path supplies the name shown in the rows and stored in the log table. again is the answer given
// if the file turns out to have been processed before; the default, no, makes an unexpected
// question show up as the outcome AlreadyProcessed.
ReturnFileResult Post(const QByteArray &bytes, bool again = false, const QString &path = QStringLiteral("/r/A.RET"))
{
    ReturnRunSettings s;
    s.userId = QStringLiteral("00007");
    s.cashComposition = QStringLiteral("001");
    s.processAgain = [again](const ProcessedReturnFile &) { return again; };
    return PostReturnFile(path, bytes, s);
}

// Collects column 10, the status, of each row. In a file that was read, index 0 is the file's
// path, index 1 the header's row, the records start at 2, and an empty row and the totals close
// the list; hence the mid(2) in the tests. value() gives an empty text for a row that is too short
// instead of asserting.
QStringList Statuses(const ReturnFileResult &r)
{
    QStringList out;
    for (const QStringList &row : r.rows)
        out << row.value(10);
    return out;
}

} // namespace

// Qt Test runs the private slots in the order declared here: initTestCase() once, then init()
// before each test function and again before each row of its _data() function. Each data row
// therefore starts from empty slip, settlement and log tables. As the class lives in a .cpp file,
// its moc output has to be included at the end of it.
class TestReturnFiles : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void linesAndFields_data();
    void linesAndFields();
    void headerQueries();
    void settlementColumns();
    void pairs_data();
    void pairs();
    void refusedLineNamesItsTitle_data();
    void refusedLineNamesItsTitle();
    void unreadableValueIsARefusedLine_data();
    void unreadableValueIsARefusedLine();
    void wholeFileRefusals_data();
    void wholeFileRefusals();
    void twoTypesOnOneAgreement();
    void layoutOneByOurNumber();
    void bank756Header();
    void sameFileTwice();
    void logFile();
    void serverLostMidFile_data();
    void serverLostMidFile();
    void fileWithoutTrailingBlanks();
    void titleInFlight_data();
    void titleInFlight();
    void fileEnding_data();
    void fileEnding();
    void damagedFiles();
};

void TestReturnFiles::initTestCase()
{
    // QSKIP in initTestCase() skips every test of the class, so a machine without a database
    // server reports a skip and not a row of failures.
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    // Two holders, so that a slip can belong to a holder other than the one the file's header
    // names.
    TestDatabase::Exec(QStringLiteral("Insert Into POR (ID_POR, DES, LIM, SLD, SLD_N) Values ('00001', 'CAIXA', 0, "
                                      "'Sim', 'Sim'), ('00002', 'SICOOB', 0, 'Sim', 'Sim')"));
    // Types 001 and 002 share holder 00001, and 003 belongs to holder 00002, which makes its slips
    // foreign to the default header. Type 004 has TIPO 1, whose slips are found by our number, and
    // 005 has TIPO 4 and is found by its agency 4321, with no agreement code. These rows are never
    // changed by the tests, so init() leaves them alone.
    TestDatabase::Exec(QStringLiteral(
        "Insert Into TIP_COB (ID_TIP_COB, TIPO, ID_POR, CODCED, AGE) Values ('001', '3', '00001', '12345678901', ''), "
        "('002', '3', '00001', '0077712', ''), ('003', '3', '00002', '55555555555', ''), "
        "('004', '1', '00001', '44444444444', ''), ('005', '4', '00002', '', '4321')"));
}

// COB_RET_ARQ has to be emptied too: the tests build identical files again and again, and one
// remembered from an earlier test would be answered with no and not read. POR and TIP_COB keep
// what initTestCase() stored.
void TestReturnFiles::init()
{
    for (const char *table : {"COB_CB", "COB_CB_BX", "COB_RET_ARQ"})
        TestDatabase::Exec(QStringLiteral("Delete From ") + QString::fromLatin1(table));
}

void TestReturnFiles::linesAndFields_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("CRLF") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
    QTest::newRow("LF, no end") << QByteArray("a\nb") << QStringList{"a", "b"};
    QTest::newRow("CR") << QByteArray("a\rb\r") << QStringList{"a", "b"};
    // A CR directly followed by LF is one line end, any other CR or LF is one by itself. So "\r\r"
    // after a gives one empty line, the "\n" ends b, and the "\r\n" after it ends another empty
    // line. Empty lines must be kept, since the rows quote line numbers.
    QTest::newRow("mixed, empty line") << QByteArray("a\r\rb\n\r\nc") << QStringList{"a", "", "b", "", "c"};
    QTest::newRow("empty") << QByteArray() << QStringList{};
    // Byte 0x81 has no character of its own in Windows-1252. It is kept as U+0081 and not dropped,
    // because losing a character would move every later field of the line one position to the
    // left.
    QTest::newRow("Windows-1252") << QByteArray("\xc7\x81") << QStringList{QString::fromUtf8("Ç\u0081")};
}

void TestReturnFiles::linesAndFields()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    QCOMPARE(ReturnFileLines(bytes), lines);
    // ReturnField takes a 1-based start and a length. A field running past the end gives what is
    // there, "45" for [4,5] of a five-character line, and one starting past the end gives an empty
    // text.
    QCOMPARE(ReturnField(QStringLiteral("12345"), 4, 5), QStringLiteral("45"));
    QCOMPARE(ReturnField(QStringLiteral("12345"), 6, 2), QString());
}

void TestReturnFiles::headerQueries()
{
    // The agreement and its part carry a quote, "%" and "_" on purpose, so that the comparison
    // shows both kinds of escaping the queries need.
    ReturnHeader h;
    h.bank = QStringLiteral("104");
    h.agreement = QStringLiteral("O'Neil");
    h.agreementPart = QStringLiteral("5%_'");
    h.agreement6 = QStringLiteral("123456");
    // In the LIKE pattern "%" and "_" are escaped twice. The SQL text holds '%5\\%\\_\'%', the
    // server reads that literal as %5\%\_'%, and LIKE then takes "%" and "_" as plain characters.
    // With a single backslash level missing they could act as wildcards and match the agreement of
    // another holder.
    QCOMPARE(ReturnHeaderQueries(h),
             (QStringList{QStringLiteral("Select * From TIP_COB Where (CODCED = 'O\\'Neil') or (CODCED LIKE "
                                         "'%5\\\\%\\\\_\\'%')"),
                          QStringLiteral("Select * From TIP_COB Where (CODCED = '123456')")}));
    h.agreement6 = QStringLiteral("      ");
    QCOMPARE(ReturnHeaderQueries(h).size(), 1); // a blank code names no billing type
    // Bank 756 is looked up by agency alone. h still holds the agreement fields set above, and the
    // single query expected here shows that they are ignored. A blank agency must give no query,
    // otherwise it could match types stored without one.
    h.bank = QStringLiteral("756");
    h.agency = QStringLiteral("4'21");
    QCOMPARE(ReturnHeaderQueries(h), QStringList{QStringLiteral("Select * From TIP_COB Where (AGE = '4\\'21')")});
    h.agency = QStringLiteral("    ");
    QCOMPARE(ReturnHeaderQueries(h), QStringList());
    // The quote and the "%" match nothing and break nothing when the file is read.
    Slip(QStringLiteral("000001"));
    // Here the escaping runs against the real server. Positions 34 to 38 read %'%1', which
    // unescaped would either break the statement or match almost anything. The outcome has to be
    // an unknown holder with nothing settled.
    const ReturnFileResult r = Post(File({T(Pay()), U(Pay())}, Header104(QStringLiteral("1'%4567890"), QStringLiteral("%'%"))));
    QCOMPARE(r.outcome, ReturnFileResult::Outcome::HolderNotFound);
    QCOMPARE(Settled(), 0);
}

// Follows one payment with every amount set into the settlement row, the slip, the record's row
// and the totals.
void TestReturnFiles::settlementColumns()
{
    Slip(QStringLiteral("000001"));
    // Interest already owed on the slip before the file arrives. The file's own interest must not
    // be written over it.
    TestDatabase::Exec(QStringLiteral("Update COB_CB Set JUR = 0.25"));
    Pay p;
    // Amounts are in cents, and they add up: 150,00 + 1,50 interest + 0,50 other credits - 1,00
    // discount - 0,10 IOF = 150,90 paid, and less the fee of 1,50 this leaves 149,40 net.
    p.interest = 150;
    p.otherCredits = 50;
    p.discount = 100;
    p.iof = 10;
    p.paid = 15090;
    p.net = 14940;
    const ReturnFileResult r = Post(File({T(p), U(p)}));
    QCOMPARE(r.posted, 1);
    // Interest and other credits are stored together (1,50 + 0,50 = 2,00), as are discount and IOF
    // (1,00 + 0,10 = 1,10), while VLR_BJ stays 0. DOC_B and REF_BX must be empty texts and not
    // NULL: Concat_WS would skip a NULL, and the three separators in a row would become fewer.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral(
                 "Select Concat_WS('|', ID_COB_CB_BX, ID_COB_CB, ID_POR, ID_CCX, DOC_B, REF_BX, DAT_B, VLR_B, VLR_BM, "
                 "VLR_BJ, VLR_BD, VLR_BT, VLR_S) From COB_CB_BX")),
             QStringLiteral("000001|000001|00001|001|||2010-03-15|150.90|2.00|0.00|1.10|1.50|149.40"));
    // JUR untouched and still owed: the balance by the member rule.
    QCOMPARE(Amounts(QStringLiteral("000001")), QStringLiteral("2.00|0.25|1.10|1.50|0.25|149.40"));
    // Index 2 is the first record, after the rows for the file and the header. The row shows dates
    // and amounts in Brazilian form, the payment date before the credit date, and the discount
    // before the additions.
    QCOMPARE(r.rows.at(2),
             (QStringList{"000001", "10/03/2010", "150,00", "15/03/2010", "16/03/2010", "150,90", "1,10", "2,00",
                          "1,50", "149,40", "Baixado"}));
    QCOMPARE(r.rows.last(), (QStringList{"Totais", "", "150,00", "", "", "150,90", "1,10", "2,00", "1,50", "149,40",
                                         "1  Registros Processados"}));
}

void TestReturnFiles::pairs_data()
{
    QTest::addColumn<QStringList>("body");
    QTest::addColumn<QStringList>("statuses"); // after the header row, before the empty row
    QTest::addColumn<QString>("amounts");      // of slip 000001 afterwards
    // Compared with tSegments, which counts complete pairs and not T lines: a T that is refused or
    // has no U adds nothing, while a pair that is read but cannot be settled does count.
    QTest::addColumn<int>("count");
    Pay full;
    Pay none = full;
    none.paid = 0;
    // Fee 0 keeps the sums plain: 150,00 - 100,00 leaves 50,00 open. The overpaid case would give
    // 150,00 - 200,00 = -50,00, and the balance has to stop at 0 while VLR_BX still records the
    // full 200,00.
    Pay under = full;
    under.paid = 10000;
    under.net = 10000;
    under.fee = 0;
    Pay over = full;
    over.paid = 20000;
    over.net = 20000;
    over.fee = 0;
    Pay other = full;
    other.key = QStringLiteral("000003");
    Pay missing = full;
    missing.key = QStringLiteral("000099");
    // 31022010 is day, month, year: 31 February. It and the all-zero date must keep the title
    // open, since a settlement needs a real payment date.
    Pay badDate = full;
    badDate.paidOn = QStringLiteral("31022010");
    Pay noDate = full;
    noDate.paidOn = QStringLiteral("00000000");
    QString garbled = U(full);
    // Index 92 counts from 0, so this is position 93 of the line. The text has exactly 15
    // characters, which leaves the length of the line and all later fields as they were; only the
    // one value is unreadable.
    garbled.replace(92, 15, QStringLiteral("00000000001x000"));
    const QString ok = QStringLiteral("0.00|0.00|0.00|1.50|0.00|148.50");
    const QString open = QStringLiteral("0.00|0.00|0.00|0.00|150.00|0.00");
    QTest::newRow("paid") << QStringList{T(full), U(full)} << QStringList{"Baixado"} << ok << 1;
    QTest::newRow("P = 0") << QStringList{T(none), U(none)} << QStringList{"Não Baixado - Sem valor pago"} << open << 1;
    QTest::newRow("underpaid keeps the rest")
        << QStringList{T(under), U(under)} << QStringList{"Baixado"} << "0.00|0.00|0.00|0.00|50.00|100.00" << 1;
    QTest::newRow("overpaid ends at 0")
        << QStringList{T(over), U(over)} << QStringList{"Baixado"} << "0.00|0.00|0.00|0.00|0.00|200.00" << 1;
    // The second pair finds the slip settled. It counts as a pair and gets its own row, but the
    // amounts stay those of one payment, without a second fee of 1,50.
    QTest::newRow("same slip twice")
        << QStringList{T(full), U(full), T(full), U(full)} << QStringList{"Baixado", "Já Baixado"} << ok << 2;
    // A new T closes the wait for the previous one's U. The first T is refused under its own line
    // number, and the U then belongs to the second T, so the title is still settled once.
    QTest::newRow("T followed by T")
        << QStringList{T(full), T(full), U(full)} << QStringList{"Linha 2: segmento T sem segmento U", "Baixado"} << ok
        << 1;
    QTest::newRow("U without T") << QStringList{U(full), T(full), U(full)}
                                 << QStringList{"Linha 2: segmento U sem segmento T", "Baixado"} << ok << 1;
    QTest::newRow("T at the end") << QStringList{T(full)} << QStringList{"Linha 2: segmento T sem segmento U"} << open
                                  << 0;
    QTest::newRow("another billing type")
        << QStringList{T(other), U(other)} << QStringList{"Não Baixado - Outro cedente"} << open << 1;
    QTest::newRow("not found") << QStringList{T(missing), U(missing)} << QStringList{"Não Baixado"} << open << 1;
    QTest::newRow("impossible payment date")
        << QStringList{T(badDate), U(badDate)} << QStringList{"Não Baixado - Data de pagamento inválida"} << open << 1;
    QTest::newRow("no payment date")
        << QStringList{T(noDate), U(noDate)} << QStringList{"Não Baixado - Data de pagamento inválida"} << open << 1;
    QTest::newRow("T cut to 120, then the title whole")
        << QStringList{T(full).left(120), U(full), T(full), U(full)}
        << QStringList{"Linha 2: tamanho inválido (120 caracteres)", "Baixado"} << ok << 1;
    QTest::newRow("U cut inside the credit date") << QStringList{T(full), U(full).left(150)}
                                                  << QStringList{"Linha 3: tamanho inválido (150 caracteres)"} << open
                                                  << 0;
    QTest::newRow("T cut inside the fee") << QStringList{T(full).left(212), U(full)}
                                          << QStringList{"Linha 2: tamanho inválido (212 caracteres)"} << open << 0;
    // Lines that lost their trailing blanks on the way read as the whole ones.
    QTest::newRow("T and U without their trailing blanks")
        << QStringList{TrimmedRight(T(full)), TrimmedRight(U(full))} << QStringList{"Baixado"} << ok << 1;
    // Here the shortest length accepted for a U shows: without its trailing blanks it has 153
    // characters and settles, and with one character less it is refused, as a field would be
    // incomplete.
    QTest::newRow("U without its trailing blanks, then cut")
        << QStringList{T(full), TrimmedRight(U(full)).chopped(1), T(full), TrimmedRight(U(full))}
        << QStringList{"Linha 3: tamanho inválido (152 caracteres)", "Baixado"} << ok << 1;
    // A line may be shorter than 240 if only blanks are gone, but never longer, even when the
    // extra character is itself a blank.
    QTest::newRow("T of 241") << QStringList{T(full) + QLatin1Char(' '), U(full)}
                              << QStringList{"Linha 2: tamanho inválido (241 caracteres)"} << open << 0;
    QTest::newRow("garbled amount") << QStringList{T(full), garbled}
                                    << QStringList{"Não Baixado - valor inválido em [93,15]"} << open << 1;
}

void TestReturnFiles::pairs()
{
    QFETCH(QStringList, body);
    QFETCH(QStringList, statuses);
    QFETCH(QString, amounts);
    QFETCH(int, count);
    Slip(QStringLiteral("000001"));
    // Belongs to holder 00002. It serves the "another billing type" row, and in all rows the check
    // at the end proves that a file for holder 00001 leaves it untouched.
    Slip(QStringLiteral("000003"), QStringLiteral("003"));
    const ReturnFileResult r = Post(File(body));
    QCOMPARE(r.outcome, ReturnFileResult::Outcome::Posted);
    // The rows for the file and the header go first, then the totals and the empty row from the
    // end. What is left is exactly the list the data row expects, so a surplus row fails as well
    // as a missing one.
    QStringList got = Statuses(r).mid(2);
    got.removeLast(); // totals
    got.removeLast(); // empty row
    QCOMPARE(got, statuses);
    QCOMPARE(Amounts(QStringLiteral("000001")), amounts);
    QCOMPARE(r.tSegments, count);
    QCOMPARE(Amounts(QStringLiteral("000003")), QStringLiteral("0.00|0.00|0.00|0.00|150.00|0.00"));
}

void TestReturnFiles::refusedLineNamesItsTitle_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("type"); // the slips' billing type, of the header's holder
    // Where the slip's six digits start in the T line: position 51, 41 or 185, depending on the
    // layout of the billing type that the header leads to.
    QTest::addColumn<int>("keyAt");
    QTest::addColumn<QString>("line"); // "T" or "U": the segment cut; "T alone": a T without its U
    QTest::addColumn<int>("cutAt");
    QTest::addColumn<QString>("named"); // column 0 of the refused line's row
    const QString layout3 = Header104(QStringLiteral("12345678901"));
    const QString layout4 = Header756(QStringLiteral("4321"));
    const QString layout1 = Header104(QStringLiteral("44444444444"));
    QTest::newRow("T cut in the fee") << layout3 << "001" << 51 << "T" << 205 << "000001";
    // The key takes positions 51 to 56, so a cut after 54 characters leaves only four of its
    // digits. The row then has to name nothing, as a partial key could point to another title.
    QTest::newRow("T cut before its key") << layout3 << "001" << 51 << "T" << 54 << "";
    QTest::newRow("U cut, T whole") << layout3 << "001" << 51 << "U" << 150 << "000001";
    // No line is cut in this case, so cutAt plays no part; the 240 only fills the column.
    QTest::newRow("T without its U") << layout3 << "001" << 51 << "T alone" << 240 << "000001";
    QTest::newRow("layout 4, T cut") << layout4 << "005" << 41 << "T" << 100 << "000001";
    QTest::newRow("layout 1, T cut in the fee") << layout1 << "004" << 185 << "T" << 205 << "000001";
    // The key at 185 to 190 is cut after four digits here, whereas the cut at 205 in the row
    // before leaves it whole and spoils only the fee.
    QTest::newRow("layout 1, T cut in its key") << layout1 << "004" << 185 << "T" << 188 << "";
}

// A refused line stays open; its row names the title whenever the key is
// still in the line, the count of refused lines reaches the status line,
// and the whole title after it is settled as ever.
void TestReturnFiles::refusedLineNamesItsTitle()
{
    QFETCH(QString, header);
    QFETCH(QString, type);
    QFETCH(int, keyAt);
    QFETCH(QString, line);
    QFETCH(int, cutAt);
    QFETCH(QString, named);
    // Layout 1 finds its slips by our number, whose last six digits are the key.
    const bool byOurNumber = keyAt == 185;
    Slip(QStringLiteral("000001"), type, "150", byOurNumber ? QStringLiteral("000000000001") : QString());
    Slip(QStringLiteral("000002"), type, "150", byOurNumber ? QStringLiteral("000000000002") : QString());
    Pay refused;
    // Both titles have to place their key where the header's layout expects it; whole copies
    // refused and inherits the position.
    refused.keyAt = keyAt;
    refused.ourNumber = byOurNumber ? QStringLiteral("000000000001") : QString();
    Pay whole = refused;
    whole.key = QStringLiteral("000002");
    whole.ourNumber = byOurNumber ? QStringLiteral("000000000002") : QString();
    QStringList body;
    // A T without its U is noticed only when the T of the whole title follows. Its row still comes
    // before that title's, so the refused row is at index 2 in all cases.
    if (line == QLatin1String("T alone"))
        body << T(refused);
    else
        body << (line == QLatin1String("T") ? T(refused).left(cutAt) : T(refused))
             << (line == QLatin1String("U") ? U(refused).left(cutAt) : U(refused));
    body << T(whole) << U(whole);
    const ReturnFileResult r = Post(File(body, header));
    QCOMPARE(r.outcome, ReturnFileResult::Outcome::Posted);
    QCOMPARE(r.refused, 1);
    QCOMPARE(r.posted, 1);
    const QStringList &row = r.rows.at(2);
    QVERIFY2(row.value(10).startsWith(QStringLiteral("Linha ")), qPrintable(row.join('|')));
    QCOMPARE(row.value(0), named);
    // The refused title appears only as a refused line. It is not counted as a title left open
    // too, and its 148,50 is missing from the text, since the amounts of a refused line are not to
    // be relied on.
    QCOMPARE(ReturnFileEndStatus(r),
             QStringLiteral("Arquivo processado com 1 linha recusada! 1 título baixado, com crédito de R$ 148,50. "
                            "Verifique as linhas recusadas no log."));
    QCOMPARE(Settled(), 1);
}

void TestReturnFiles::unreadableValueIsARefusedLine_data()
{
    QTest::addColumn<int>("at"); // 1-based start of the U segment's field spoilt
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("status"); // of the spoilt title's row
    QTest::newRow("letters in the net value") << 93 << "00000000001x000" << "Não Baixado - valor inválido em [93,15]";
    // The 14th character is the letter O and not a zero. Such a value has to be refused as a
    // whole, not read up to the letter, which would give a much smaller amount.
    QTest::newRow("letters in the paid value") << 78 << "0000000000015O0" << "Não Baixado - valor inválido em [78,15]";
    QTest::newRow("impossible payment date") << 138 << "31022010" << "Não Baixado - Data de pagamento inválida";
}

// A title whose value (or payment date) cannot be read stays open, as a cut
// line's does, and is counted with the refused lines the status line tells.
void TestReturnFiles::unreadableValueIsARefusedLine()
{
    QFETCH(int, at);
    QFETCH(QString, text);
    QFETCH(QString, status);
    Slip(QStringLiteral("000001"));
    Slip(QStringLiteral("000002"));
    Pay spoilt;
    Pay whole;
    whole.key = QStringLiteral("000002");
    QString u = U(spoilt);
    // at counts from 1 and replace() from 0. Text of the same length as the field keeps the other
    // fields in place.
    u.replace(at - 1, text.size(), text);
    const ReturnFileResult r = Post(File({T(spoilt), u, T(whole), U(whole)}));
    QCOMPARE(r.outcome, ReturnFileResult::Outcome::Posted);
    // Two rows from index 2 on: the spoilt title first, with its reason, then the whole one
    // settled despite it.
    QCOMPARE(Statuses(r).mid(2, 2), (QStringList{status, QStringLiteral("Baixado")}));
    QCOMPARE(r.refused, 1);
    QCOMPARE(r.posted, 1);
    QCOMPARE(ReturnFileEndStatus(r),
             QStringLiteral("Arquivo processado com 1 linha recusada! 1 título baixado, com crédito de R$ 148,50. "
                            "Verifique as linhas recusadas no log."));
    QCOMPARE(Amounts(QStringLiteral("000001")), QStringLiteral("0.00|0.00|0.00|0.00|150.00|0.00"));
    QCOMPARE(Settled(), 1);
}

void TestReturnFiles::wholeFileRefusals_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("outcome");
    // Only the first and last columns of each row are compared, joined with "|"; an empty row
    // therefore reads "|".
    QTest::addColumn<QStringList>("rows"); // column 0 | column 10 of the rows
    const Pay p;
    QByteArray noTrailer = File({T(p), U(p)});
    // Cuts from the start of the file trailer to the end, so everything before it stays complete.
    // This is how a download that stopped early looks.
    noTrailer.chop(noTrailer.size() - noTrailer.lastIndexOf("10499999"));
    QByteArray wrongCount = File({T(p), U(p)});
    // Header, T, U and trailer make four lines, and the trailer's count now claims five. Both
    // titles' lines are intact, yet nothing may be posted, as a line must have been lost
    // somewhere.
    wrongCount.replace("000004", "000005");
    const int incomplete = int(ReturnFileResult::Outcome::Incomplete);
    QTest::newRow("no trailer") << noTrailer << incomplete << QStringList{"Arquivo|/r/A.RET", "ERRO|ARQUIVO INCOMPLETO"};
    QTest::newRow("wrong count") << wrongCount << incomplete
                                 << QStringList{"Arquivo|/r/A.RET", "ERRO|ARQUIVO INCOMPLETO"};
    QTest::newRow("empty file") << QByteArray() << incomplete
                                << QStringList{"Arquivo|/r/A.RET", "ERRO|ARQUIVO INCOMPLETO"};
    QTest::newRow("unknown holder") << File({T(p), U(p)}, Header104(QStringLiteral("77777777777")))
                                    << int(ReturnFileResult::Outcome::HolderNotFound)
                                    << QStringList{"Arquivo|/r/A.RET", "ERRO|CEDENTE NÃO ENCONTRADO"};
    const QString bank999 = Line(QStringLiteral("99900000"), {{34, QStringLiteral("000")}, {37, QStringLiteral("12345678901")}});
    QTest::newRow("bank 999") << File({T(p), U(p)}, bank999) << int(ReturnFileResult::Outcome::UnknownBank)
                              << QStringList{"Arquivo|/r/A.RET", "ERRO|BANCO 999 NÃO TRATADO"};
    // The first pair stands under a good header, and still no record row appears and nothing is
    // settled. So the banks have to be checked through the whole file before the first title is
    // posted.
    QTest::newRow("bank 999 after a bank read") << File({T(p), U(p), bank999, T(p), U(p)})
                                                << int(ReturnFileResult::Outcome::UnknownBank)
                                                << QStringList{"Arquivo|/r/A.RET", "ERRO|BANCO 999 NÃO TRATADO"};
    // Pairs with no header before them have no holder. They are passed over without a row or a
    // count, and the file still ends as read, with zero records.
    QTest::newRow("no header") << File({T(p), U(p)}, QString()) << int(ReturnFileResult::Outcome::Posted)
                               << QStringList{"Arquivo|/r/A.RET", "|", "Totais|0  Registros Processados"};
    // Empty lines and lines of blanks after the trailer must neither disturb the line count nor be
    // refused as lines of a wrong length.
    QTest::newRow("blank lines after the trailer") << File({T(p), U(p)}) + "\r\n  \r\n"
                                                   << int(ReturnFileResult::Outcome::Posted)
                                                   << QStringList{"Arquivo|/r/A.RET", "3|CEDENTE ENCONTRATO",
                                                                  "000001|Baixado", "|",
                                                                  "Totais|1  Registros Processados"};
}

void TestReturnFiles::wholeFileRefusals()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, outcome);
    QFETCH(QStringList, rows);
    Slip(QStringLiteral("000001"));
    const ReturnFileResult r = Post(bytes);
    QCOMPARE(int(r.outcome), outcome);
    QStringList got;
    for (const QStringList &row : r.rows)
        got << row.value(0) + QLatin1Char('|') + row.value(10);
    QCOMPARE(got, rows);
    // The expected number of settlements follows from the expected rows, so a refusal that had
    // already posted the slip would fail here even if its rows were right.
    QCOMPARE(Settled(), rows.contains(QStringLiteral("000001|Baixado")) ? 1 : 0);
    if (r.outcome == ReturnFileResult::Outcome::UnknownBank)
        QCOMPARE(r.message, QStringLiteral("Banco 999 não é tratado por este programa. Nenhum registro foi baixado."));
}

void TestReturnFiles::twoTypesOnOneAgreement()
{
    // [34,5] reads "777" and the first two digits of the agreement: type 002
    // matches through LIKE, type 001 exactly; the first row gives the holder.
    Slip(QStringLiteral("000001"), QStringLiteral("001"));
    // Positions 34 to 38 read 77712, which is contained in type 002's code 0077712, while
    // 12345678901 equals type 001's code. Slips of both types are then accepted under the one
    // header, and both settlements go to holder 00001.
    Slip(QStringLiteral("000002"), QStringLiteral("002"));
    Pay a, b;
    b.key = QStringLiteral("000002");
    const ReturnFileResult r = Post(File({T(a), U(a), T(b), U(b)}, Header104(QStringLiteral("12345678901"), QStringLiteral("777"))));
    QCOMPARE(r.posted, 2);
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select Concat(ID_COB_CB, ID_POR) From COB_CB_BX Order By 1")),
             (QStringList{"00000100001", "00000200001"}));
}

void TestReturnFiles::layoutOneByOurNumber()
{
    // The line's six digits name another slip: the one found by our number is settled.
    Slip(QStringLiteral("000005"), QStringLiteral("004"), "150", QStringLiteral("000000999999"));
    // A decoy of the same type, whose key equals the six digits in the line but which has no our
    // number. Finding the slip by those digits would settle this one instead.
    Slip(QStringLiteral("999999"), QStringLiteral("004"));
    Pay p;
    p.ourNumber = QStringLiteral("000000999999");
    p.keyAt = 185;
    p.key = QStringLiteral("999999");
    const ReturnFileResult r = Post(File({T(p), U(p)}, Header104(QStringLiteral("44444444444"))));
    QCOMPARE(r.posted, 1);
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select ID_COB_CB From COB_CB_BX")), QStringLiteral("000005"));
    QCOMPARE(Amounts(QStringLiteral("999999")), QStringLiteral("0.00|0.00|0.00|0.00|150.00|0.00"));
    // The row names the slip that was settled, 000005, and not the digits read from the line.
    QCOMPARE(r.rows.at(2).at(0), QStringLiteral("000005"));
}

// Type 005 can be reached only by agency 4321, and its slips' key stands at position 41. The
// settlement goes to holder 00002, which comes from the billing type and not from a default.
void TestReturnFiles::bank756Header()
{
    Slip(QStringLiteral("000007"), QStringLiteral("005"));
    Pay p;
    p.key = QStringLiteral("000007");
    p.keyAt = 41;
    const ReturnFileResult r = Post(File({T(p), U(p)}, Header756(QStringLiteral("4321"))));
    QCOMPARE(r.posted, 1);
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select ID_POR From COB_CB_BX")), QStringLiteral("00002"));
}

void TestReturnFiles::sameFileTwice()
{
    Slip(QStringLiteral("000001"));
    Slip(QStringLiteral("000002"));
    Pay a, b;
    b.key = QStringLiteral("000002");
    const QByteArray bytes = File({T(a), U(a), T(b), U(b)});
    QCOMPARE(Post(bytes).posted, 2);
    // The log row is written for a file read to its end: 6 lines (header, two pairs, trailer), 2
    // records and 2 x 148,50 = 297.00 net.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Concat_WS('|', HASH, ARQ, ID_USR, LIN, REG, VLR) From COB_RET_ARQ")),
             ReturnFileHash(bytes) + QStringLiteral("|A.RET|00007|6|2|297.00"));
    QCOMPARE(ReturnFileHash(QByteArray()), QStringLiteral("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"));
    // No (the default): nothing read.
    ReturnFileResult r = Post(bytes);
    QCOMPARE(r.outcome, ReturnFileResult::Outcome::AlreadyProcessed);
    QCOMPARE(Statuses(r).last(), QStringLiteral("Arquivo já processado - não lido"));
    // Yes, after slip 000002's settlement was undone by hand: only it posts again.
    TestDatabase::Exec(QStringLiteral("Delete From COB_CB_BX Where ID_COB_CB = '000002'"));
    // Puts the slip back to its open state. Deleting the settlement alone would leave it with no
    // balance and 148,50 recorded as settled.
    TestDatabase::Exec(QStringLiteral("Update COB_CB Set TXC = 0, SLD = 150, VLR_BX = 0 Where ID_COB_CB = '000002'"));
    r = Post(bytes, true);
    QCOMPARE(r.posted, 1);
    QCOMPARE(Statuses(r).mid(2, 2), (QStringList{"Já Baixado", "Baixado"}));
    // Reading the file again must not add a second log row for the same content.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From COB_RET_ARQ")), QStringLiteral("1"));
    ProcessedReturnFile p{QStringLiteral("A.RET"), QStringLiteral("00007"), QDateTime(QDate(2010, 3, 5), QTime(8, 9, 10))};
    QCOMPARE(AlreadyProcessedQuestion(p), QString::fromUtf8("Arquivo \"A.RET\" já processado em 05/03/2010 08:09:10 por "
                                                            "00007. Deseja processar novamente?"));
}

void TestReturnFiles::logFile()
{
    Slip(QStringLiteral("000001"));
    QList<QStringList> log;
    AppendReturnFileRows(log, Post(File({T(Pay()), U(Pay())}), false, QStringLiteral("/r/A.RET")));
    AppendReturnFileRows(log, Post(File({}), false, QStringLiteral("/r/B.RET")));
    // file, header, record, empty, totals; two empty; file, header, empty, totals
    QCOMPARE(log.size(), 11);
    QCOMPARE(log.at(7).at(10), QStringLiteral("/r/B.RET"));
    const QByteArray bytes = ReturnLogBytes(kReturnLogHeadings, log);
    // One line end for the headings and one after each of the 11 rows, the last included.
    QCOMPARE(bytes.count("\r\n"), 12);
    // The log is written in Windows-1252, where é is the byte E9. The literal is split after \xe9
    // because a hex escape takes in all the hex digits that follow, and the d of "dito" is one.
    QVERIFY(bytes.startsWith("Controle;Data Vcto;Valor;Data Rcto;Data Cr\xe9" "dito;"));
    QVERIFY(bytes.contains("\r\n;;;;;;;;;;;\r\n"));
    QCOMPARE(ReturnLogFileName(QDateTime(QDate(2010, 3, 5), QTime(8, 9, 10))), QStringLiteral("20100305 - 080910.log"));
}

void TestReturnFiles::serverLostMidFile_data()
{
    QTest::addColumn<bool>("away");
    QTest::newRow("killed, server back at once") << false;
    QTest::newRow("server away") << true;
}

void TestReturnFiles::serverLostMidFile()
{
    QFETCH(bool, away);
    const QByteArray bytes = File(PaidSlips({"000001", "000002", "000003", "000004"}));
    LostServer server;
    // Lost once the second title's row is out.
    QList<QStringList> shown;
    ReturnRunSettings s;
    s.userId = QStringLiteral("00007");
    s.cashComposition = QStringLiteral("001");
    // row is called as soon as each row is made, so the connection goes after title 000002 is
    // committed and shown, and before 000003 is begun.
    s.row = [&](const QStringList &row) {
        shown << row;
        if (row.value(0) == QLatin1String("000002"))
            server.Lose(away);
    };
    ReturnFileResult r = PostReturnFile(QStringLiteral("/r/A.RET"), bytes, s);
    // Has to come before the first check: the queries below need the server, and a failing
    // QCOMPARE leaves the function at once.
    server.Back();
    // What the caller was shown while the file was read must be the same rows in the same order as
    // the result, also when the reading broke off.
    QCOMPARE(shown, r.rows);
    QStringList got = Statuses(r).mid(2);
    // With the server back at once, the reading must reconnect and carry on by itself, without
    // losing or repeating a title.
    if (!away) {
        QCOMPARE(r.outcome, ReturnFileResult::Outcome::Posted);
        QCOMPARE(got.mid(0, 4), (QStringList{"Baixado", "Baixado", "Baixado", "Baixado"}));
        QCOMPARE(Settled(), 4);
        return;
    }
    // The titles settled before are named; the last row says where it stopped.
    QCOMPARE(r.outcome, ReturnFileResult::Outcome::Interrupted);
    QCOMPARE(got, (QStringList{"Baixado", "Baixado",
                               "Leitura interrompida na linha 6: conexão com o servidor de banco de dados perdida"}));
    QVERIFY2(r.message.startsWith(QStringLiteral("A conexão com o servidor de banco de dados foi perdida")),
             qPrintable(r.message));
    QCOMPARE(Settled(), 2);
    // The log row must be missing, because with it the second reading would ask first and, with
    // the default answer of no, never settle the other two titles.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From COB_RET_ARQ")), QStringLiteral("0"));
    // Read again: no question (it was never finished), every title settled once.
    r = Post(bytes);
    QCOMPARE(r.outcome, ReturnFileResult::Outcome::Posted);
    QCOMPARE(Statuses(r).mid(2, 4), (QStringList{"Já Baixado", "Já Baixado", "Baixado", "Baixado"}));
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_COB_CB, Count(*) From COB_CB_BX Group By ID_COB_CB")),
             (QStringList{"000001|1", "000002|1", "000003|1", "000004|1"}));
}

// A file that passed through mail or another system, every line of it
// without its trailing blanks, settles as the file as the bank wrote it.
void TestReturnFiles::fileWithoutTrailingBlanks()
{
    const QByteArray whole = File(PaidSlips({"000001", "000002"}));
    QStringList trimmed;
    for (const QString &line : QString::fromLatin1(whole).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        trimmed << TrimmedRight(line);
    // Makes sure that every line, header and trailer included, really lost something; if the
    // builder stopped padding its lines to 240, the test would prove nothing.
    for (const QString &line : trimmed)
        QVERIFY(line.size() < 240);
    const ReturnFileResult r = Post(trimmed.join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
    QCOMPARE(r.outcome, ReturnFileResult::Outcome::Posted);
    QCOMPARE(Statuses(r).mid(2, 2), (QStringList{"Baixado", "Baixado"}));
    QCOMPARE(r.posted, 2);
    QCOMPARE(r.net.toSql(), QStringLiteral("297.00"));
    QCOMPARE(Amounts(QStringLiteral("000001")), QStringLiteral("0.00|0.00|0.00|1.50|0.00|148.50"));
    QCOMPARE(Amounts(QStringLiteral("000002")), QStringLiteral("0.00|0.00|0.00|1.50|0.00|148.50"));
    // Selected as separate columns, the amounts come back from Rows() with a decimal comma. In
    // Amounts() the server joins them itself, which gives a point.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_COB_CB, VLR_B, VLR_BT, VLR_S From COB_CB_BX Order By ID_COB_CB")),
             (QStringList{"000001|150,00|1,50|148,50", "000002|150,00|1,50|148,50"}));
}

// Each row chooses what happens to the second title's commit, what may then be learned about it,
// and how many settlements are stored at the end. "NOT" stands for the longer text of a title
// checked and found not saved.
void TestReturnFiles::titleInFlight_data()
{
    QTest::addColumn<int>("mode");        // of the commit of the second title's settlement
    QTest::addColumn<QStringList>("statuses");
    QTest::addColumn<int>("settled");
    // The look at the settlement's own row after the lost answer: its
    // answer cut this many times (then the server away, with cutAway).
    QTest::addColumn<int>("lookCut");
    QTest::addColumn<bool>("cutAway");
    const QString unknown = QStringLiteral(
        "Leitura interrompida na linha 4: conexão com o servidor de banco de dados perdida ao baixar o título, que "
        "pode ter sido baixado. Leia o arquivo novamente para saber.");
    QTest::newRow("answer lost after the commit, found")
        << int(CommitRelay::Mode::LoseCommitAnswer) << QStringList{"Baixado", "Baixado", "Baixado"} << 3 << 0 << false;
    // The second title stays open and the third is still settled, so 2 settlements are stored.
    // Taking the lost connection for a saved commit would show 000002 as settled without any
    // settlement.
    QTest::newRow("commit lost before the server, not landed")
        << int(CommitRelay::Mode::LoseCommit) << QStringList{"Baixado", "NOT", "Baixado"} << 2 << 0 << false;
    // The server turns the unit's own look away and answers the one after it.
    QTest::newRow("answer lost, the server back after the unit's look, landed")
        << int(CommitRelay::Mode::LoseCommitAnswerRefuseOnce) << QStringList{"Baixado", "Baixado", "Baixado"} << 3 << 0 << false;
    QTest::newRow("commit lost, the server back after the unit's look, not landed")
        << int(CommitRelay::Mode::LoseCommitRefuseOnce) << QStringList{"Baixado", "NOT", "Baixado"} << 2 << 0 << false;
    // The commit did land and only its answer was lost, so 2 settlements are stored although the
    // reading cannot tell. The row must therefore say neither settled nor not settled.
    QTest::newRow("answer lost, the server still away")
        << int(CommitRelay::Mode::LoseCommitAnswerServerAway) << QStringList{"Baixado", unknown} << 2 << 0 << false;
    // The look's answer cut while its row travels is no "nothing was saved":
    // read again, or unknown while the server stays away.
    QTest::newRow("answer lost, the look's answer cut, read again, landed")
        << int(CommitRelay::Mode::LoseCommitAnswer) << QStringList{"Baixado", "Baixado", "Baixado"} << 3 << 1 << false;
    QTest::newRow("answer lost, the look's answer cut twice, looked again, landed")
        << int(CommitRelay::Mode::LoseCommitAnswer) << QStringList{"Baixado", "Baixado", "Baixado"} << 3 << 2 << false;
    QTest::newRow("answer lost, the look's answer cut, the server then away")
        << int(CommitRelay::Mode::LoseCommitAnswer) << QStringList{"Baixado", unknown} << 2 << 1 << true;
}

// The title whose settlement was in flight when the connection went: its row
// says what became of it, as soon as the server answers whether its
// settlement is stored; only while it does not, that it may have been
// settled and reading the file again shows whether it was.
void TestReturnFiles::titleInFlight()
{
    QFETCH(int, mode);
    QFETCH(QStringList, statuses);
    QFETCH(int, settled);
    QFETCH(int, lookCut);
    QFETCH(bool, cutAway);
    const QByteArray bytes = File(PaidSlips({"000001", "000002", "000003"}));
    ReturnFileResult r;
    {
        // The relay sits between the program and the server, so it can drop a commit, or just the
        // answer to it, at an exact moment. The main connection has to be opened again through its
        // port for this.
        CommitRelay relay(qEnvironmentVariableIntValue("ORBEX_TEST_PORT"));
        ConnectionSettings through = TestDatabase::Settings(TestDatabase::SuiteName());
        through.port = relay.port();
        OpenConnection(kMainConnection, through);
        ReturnRunSettings s;
        s.userId = QStringLiteral("00007");
        s.cashComposition = QStringLiteral("001");
        // The next commit is the second title's.
        s.row = [&](const QStringList &row) {
            // The relay is armed only after the first title's row, when that title's commit is
            // through. Armed earlier, it would hit the wrong commit.
            if (row.value(0) != QLatin1String("000001"))
                return;
            relay.setMode(CommitRelay::Mode(mode));
            // Set up to run at the moment of the loss, so that the cut falls on the later query
            // that looks for the settlement (recognised by "VLR_S <=>") and not on a query made
            // before the commit.
            if (lookCut > 0)
                relay.setAtLoss([&] { relay.cutNextSelect(1 << 30, "VLR_S <=>", lookCut, cutAway); });
        };
        r = PostReturnFile(QStringLiteral("/r/A.RET"), bytes, s);
    }
    // The relay ended with the block above, and the connection through it with it. The checks
    // below and the second reading need a direct one.
    OpenConnection(kMainConnection, TestDatabase::Settings(TestDatabase::SuiteName()));
    QStringList got = Statuses(r).mid(2, statuses.size());
    // Settled or not, what the file settled is counted as ever.
    if (r.outcome == ReturnFileResult::Outcome::Posted) {
        QCOMPARE(r.posted, settled);
        // The net total must include a title whose settlement was confirmed only by looking
        // afterwards, and leave out one that did not land: 3 titles give 445,50 and 2 give 297,00.
        QCOMPARE(r.net.cents(), qint64(14850) * settled);
    }
    if (statuses.value(1) == QLatin1String("NOT")) {
        // Checked and not landed: the title stays open, the file goes on.
        QVERIFY2(got.value(1).startsWith(QStringLiteral("Não Baixado - A conexão com o servidor de banco de dados foi "
                                                         "perdida durante a gravação, e nada foi gravado.")),
                 qPrintable(got.value(1)));
        got[1] = QStringLiteral("NOT");
    }
    QCOMPARE(got, statuses);
    QCOMPARE(Settled(), settled);
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_COB_CB, VLR_B From COB_CB_BX Order By ID_COB_CB")).size(),
             settled);
    // From here on only the cases remain in which the server stayed away and the title's fate
    // could not be learned.
    if (r.outcome != ReturnFileResult::Outcome::Interrupted)
        return;
    // The row names the title in flight; the message box, what could not be told.
    QCOMPARE(r.rows.last().value(0), QStringLiteral("000002"));
    QCOMPARE(r.rows.last().value(2), QStringLiteral("150,00"));
    QVERIFY2(r.message.startsWith(QStringLiteral("A conexão com o servidor de banco de dados foi perdida ao concluir a "
                                                 "gravação, e não foi possível saber se ela foi concluída.")),
             qPrintable(r.message));
    // Read again, no question asked: the title in flight shows it was settled, once.
    r = Post(bytes);
    QCOMPARE(r.outcome, ReturnFileResult::Outcome::Posted);
    QCOMPARE(Statuses(r).mid(2, 3), (QStringList{"Já Baixado", "Já Baixado", "Baixado"}));
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_COB_CB, Count(*) From COB_CB_BX Group By ID_COB_CB")),
             (QStringList{"000001|1", "000002|1", "000003|1"}));
}

void TestReturnFiles::fileEnding_data()
{
    // Each title: key | the slip's billing type ("": no slip) | net credited in cents [| "cut": its T cut in the fee]
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QString>("ending");
    QTest::newRow("every title settled") << QStringList{"000001|001|14850", "000002|001|14850"}
                                         << "Arquivo processado com SUCESSO!";
    QTest::newRow("two settled, one without a slip")
        << QStringList{"000001|001|14850", "999990||1000", "000002|001|14850"}
        << "Arquivo processado! 2 títulos baixados, com crédito de R$ 297,00. 1 título não baixado, com crédito de "
           "R$ 10,00. Verifique os títulos não baixados no log.";
    // 1.234,56 + 10,00 = 1.244,56, which also shows the thousands separator. These keys have no
    // slip at all, so the amount comes from the file alone.
    QTest::newRow("none settled") << QStringList{"999990||123456", "999991||1000"}
                                  << "Arquivo processado! Nenhum título baixado. 2 títulos não baixados, com crédito "
                                     "de R$ 1.244,56. Verifique os títulos não baixados no log.";
    QTest::newRow("another holder's slip") << QStringList{"000001|001|14850", "000003|003|14850"}
                                           << "Arquivo processado! 1 título baixado, com crédito de R$ 148,50. 1 título "
                                              "não baixado, com crédito de R$ 148,50. Verifique os títulos não baixados "
                                              "no log.";
    // The cut title's 148,50 is in neither sum: its line counts as refused, not as a title left
    // open.
    QTest::newRow("a refused line and a title without a slip")
        << QStringList{"000001|001|14850", "000009|001|14850|cut", "999990||1000"}
        << "Arquivo processado com 1 linha recusada! 1 título baixado, com crédito de R$ 148,50. 1 título não baixado, "
           "com crédito de R$ 10,00. Verifique as linhas recusadas e os títulos não baixados no log.";
}

// A file read to its end says how many titles it settled and how many it
// left open, each with what the bank credited for them; only a file that
// left nothing open (nor refused a line) ends in success.
void TestReturnFiles::fileEnding()
{
    QFETCH(QStringList, titles);
    QFETCH(QString, ending);
    QStringList body;
    for (const QString &title : titles) {
        // split() keeps empty parts, so "999990||1000" still has its net value at index 2. The
        // fourth part is there only for a cut title, hence value(3) and not at(3).
        const QStringList f = title.split(QLatin1Char('|'));
        Pay p;
        p.key = f.at(0);
        p.net = f.at(2).toLongLong();
        if (!f.at(1).isEmpty())
            Slip(p.key, f.at(1));
        body << (f.value(3) == QLatin1String("cut") ? T(p).left(205) : T(p)) << U(p);
    }
    QStringList told;
    ReturnRunSettings s;
    s.userId = QStringLiteral("00007");
    s.cashComposition = QStringLiteral("001");
    s.status = [&](const QString &text) { told << text; };
    const ReturnFileResult r = PostReturnFile(QStringLiteral("/r/A.RET"), File(body), s);
    QCOMPARE(r.outcome, ReturnFileResult::Outcome::Posted);
    // The last status told to the caller is the ending. value() gives an empty text if none was
    // told, so that case fails the comparison and does not crash.
    QCOMPARE(told.value(told.size() - 1), ending);
}

// Builds 300 small files, spoils each with up to three damages, and checks rules that have to hold
// whatever the damage was: each pair has its row, a second reading posts nothing, and the slips
// agree with their settlements.
void TestReturnFiles::damagedFiles()
{
    QStringList keys;
    for (int i = 1; i <= 6; ++i) {
        keys << QString::number(i).rightJustified(6, QLatin1Char('0'));
        // The sixth slip belongs to holder 00002, so some pairs are refused as another holder's.
        Slip(keys.last(), i == 6 ? QStringLiteral("003") : QStringLiteral("001"));
    }
    // The constant seed gives the same files in every run, so a failure can be repeated and
    // followed by its round number.
    QRandomGenerator rng(2610);
    for (int round = 0; round < 300; ++round) {
        // Only settlements and amounts are reset. The log table keeps the files of earlier rounds,
        // and damage can produce equal files (two empty ones, for instance), which is why Post()
        // is told to read again.
        TestDatabase::Exec(QStringLiteral("Delete From COB_CB_BX"));
        TestDatabase::Exec(QStringLiteral("Update COB_CB Set MUL = 0, DES = 0, TXC = 0, SLD = VLR, VLR_BX = 0"));
        QStringList body;
        // The upper bound is exclusive, so there are 1 to 4 titles. Keys may repeat within a file,
        // and the paid value may be 0 or above the slip's 150,00.
        for (int i = 0, n = rng.bounded(1, 5); i < n; ++i) {
            Pay p;
            p.key = keys.at(rng.bounded(keys.size()));
            p.paid = rng.bounded(0, 30000);
            p.net = p.paid;
            p.fee = 0;
            body << T(p) << U(p);
        }
        QStringList lines = QString::fromLatin1(File(body)).split(QStringLiteral("\r\n"));
        // The file ends with a line end, so split() leaves one empty text too many, which the
        // damages should not be spent on.
        lines.removeLast();
        // Removing lines can empty the list, and then there is no line left to pick; the loop has
        // to stop there.
        for (int d = 0, n = rng.bounded(0, 4); d < n && !lines.isEmpty(); ++d) {
            const int at = rng.bounded(lines.size());
            switch (rng.bounded(6)) {
            case 0: lines[at].truncate(rng.bounded(240)); break;
            case 1: {
                // Only a character the line has: an index past its end would write outside the string.
                const int column = rng.bounded(240);
                if (column < lines.at(at).size())
                    lines[at][column] = QChar(rng.bounded(32, 256));
                break;
            }
            case 2: lines.removeAt(at); break;
            case 3: lines.insert(at, lines.at(at)); break;
            case 4: lines.swapItemsAt(at, rng.bounded(lines.size())); break;
            // A whole line of one random byte. When that byte is CR or LF, the single line turns
            // into many empty ones.
            default: lines[at] = QString::fromLatin1(QByteArray(rng.bounded(1, 300), char(rng.bounded(256)))); break;
            }
        }
        const char *eols[] = {"\r\n", "\n", "\r"};
        // About one file in twenty is empty. The others use one of the three line ends, without
        // one after the last line.
        QByteArray bytes = rng.bounded(20) == 0 ? QByteArray()
                                                : ToWin1252(lines.join(QString::fromLatin1(eols[rng.bounded(3)])));
        const ReturnFileResult r = Post(bytes, true, QStringLiteral("/r/%1.RET").arg(round));
        // Every pair read under a header ends with its own row.
        int records = 0;
        // "Baixado" is part of every record's status, be it settled, already settled or not
        // settled, and of no refused line's. Counting it therefore gives the number of pairs that
        // got an answer.
        for (const QStringList &row : r.rows)
            if (row.value(10).contains(QLatin1String("Baixado")))
                ++records;
        QCOMPARE(records, r.tSegments);
        // Reading the same bytes again must post nothing: what could be settled already is, and
        // what could not still fails for the same reason.
        QCOMPARE(Post(bytes, true).posted, 0);
        // Counts slips whose settled amount differs from the sum of their settlements or whose
        // balance is below 0. Sum over no rows is NULL, and a comparison with NULL would let a
        // slip with an amount but no settlement slip through; Coalesce turns it into 0.
        QCOMPARE(TestDatabase::Scalar(QStringLiteral(
                     "Select Count(*) From COB_CB d Where d.VLR_BX <> (Select Coalesce(Sum(VLR_S), 0) From COB_CB_BX b "
                     "Where b.ID_COB_CB = d.ID_COB_CB) Or d.SLD < 0")),
                 QStringLiteral("0"));
    }
}

// Runs the tests on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestReturnFiles)
#include "tst_return_files.moc"
