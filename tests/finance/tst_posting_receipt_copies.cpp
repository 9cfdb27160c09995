// The receipt of a posting from the list's pop-up menu, read back as laid
// out: both copies state one sum (the open balance while one remains, the
// posting's amount once nothing is open), and the receipt is of the row the
// clerk right-clicked, dated by that posting's own due date. A posting
// another station deleted since it was listed has no receipt.
#include "posting_fixture.h"

#include "common/clock.h"
#include "support/other_station.h"
#include "support/scripted_messages.h"

#include <QRegularExpression>
#include <QTableView>
#include <QtTest>

using namespace PostingFixture;

// Asks the posting forms for a receipt on a real database and checks the report that reaches the
// preview. Each test writes its postings first, opens a listing, right-clicks a row and calls the
// menu's handler, while an interceptor catches the report and ScriptedMessages the message boxes.
// The interceptor and the fixed clock are shared by the whole process, so init and cleanup set and
// undo them around each data row.
class TestPostingReceiptCopies : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void bothCopiesStateOneSum_data();
    void bothCopiesStateOneSum();
    void noReceiptOfAPostingDeletedSinceItWasListed_data();
    void noReceiptOfAPostingDeletedSinceItWasListed();
};

void TestPostingReceiptCopies::initTestCase()
{
    // A skip in initTestCase passes over the whole class, so a machine without a server reports
    // skipped tests and not failures.
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
}

void TestPostingReceiptCopies::init()
{
    UseBuiltInUser();
    ClearPostingTables();
    // init runs again before each data row, so the city is removed before it is inserted under the
    // same key.
    TestDatabase::Exec(QStringLiteral("Delete From CID"));
    TestDatabase::Exec(QStringLiteral("Insert Into CID (ID_CID, NOM, EST) Values ('00001', 'BELO HORIZONTE', 'MG')"));
    // There is no Where clause: all folders get the city, so the receipt's place line does not
    // depend on the posting's folder.
    TestDatabase::Exec(QStringLiteral("Update PMV Set ID_CID = '00001'"));
    Clock::Fix(QDateTime(QDate(2024, 3, 15), QTime(10, 0, 0)));
}

void TestPostingReceiptCopies::cleanup()
{
    Clock::Fix(QDateTime());
    // The interceptors hold references to locals of the test just ended, so they must not stay
    // installed. cleanup also runs after a failed check.
    ReportPreview::SetInterceptor({});
}

void TestPostingReceiptCopies::bothCopiesStateOneSum_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("balance");
    QTest::addColumn<QString>("settled");
    QTest::addColumn<QString>("stated");
    QTest::newRow("credit, nothing received") << "C" << "300.00" << "0.00" << "300,00 ( Trezentos Reais )";
    QTest::newRow("credit, 100,00 received") << "C" << "200.00" << "100.00" << "200,00 ( Duzentos Reais )";
    QTest::newRow("credit, settled") << "C" << "0.00" << "300.00" << "300,00 ( Trezentos Reais )";
    // A balance of -10.00 is not zero, yet the amount is stated: only a balance above zero counts
    // as open.
    QTest::newRow("credit, overpaid") << "C" << "-10.00" << "310.00" << "300,00 ( Trezentos Reais )";
    QTest::newRow("debit, 100,00 paid") << "D" << "200.00" << "100.00" << "200,00 ( Duzentos Reais )";
    QTest::newRow("debit, settled") << "D" << "0.00" << "300.00" << "300,00 ( Trezentos Reais )";
}

void TestPostingReceiptCopies::bothCopiesStateOneSum()
{
    QFETCH(QString, type);
    QFETCH(QString, balance);
    QFETCH(QString, settled);
    QFETCH(QString, stated);
    // A decoy with another counterparty and sum. It stays the selected row, so a receipt taken
    // from the selection would show 999,00 and BETA SA.
    Posting other;
    other.key = QStringLiteral("000001");
    other.type = type;
    other.counterparty = QStringLiteral("000002");
    other.amount = other.balance = QStringLiteral("999.00");
    Write(other);
    Posting p;
    p.key = QStringLiteral("000005");
    p.type = type;
    // Due five days after the fixed today of 15 March, so the date line tells the due date from
    // the current date.
    p.due = QDate(2024, 3, 20);
    p.amount = QStringLiteral("300.00");
    p.balance = balance;
    p.settled = settled;
    Write(p);
    ScriptedMessages msgs;
    auto form = OpenListingAll(type == u"D" ? PostingFormTexts::Debit() : PostingFormTexts::Credit());
    QVERIFY(SelectKey(form.get(), QStringLiteral("000001")));
    // The right-click comes after the selection of the decoy; swapped, the two rows could no
    // longer be told apart.
    QVERIFY(RightClickKey(form.get(), QStringLiteral("000005")));

    QStringList previewed;
    ReportPreview::SetInterceptor([&](const ReportDocument &doc) { previewed = ReportTexts(doc); });
    form->ReciboemAberto1Click();
    QVERIFY(msgs.texts().isEmpty());
    // The number in the heading is the type letter followed by the key, as in C000005.
    QVERIFY(previewed.contains(type == u"D" ? QStringLiteral("P A G A M E N T O     Nº     D000005")
                                            : QStringLiteral("R E C E B I M E N T O     Nº     C000005")));
    QVERIFY(previewed.filter(QStringLiteral("BETA SA")).isEmpty());
    // The sum of each copy, upper first.
    QCOMPARE(previewed.filter(QRegularExpression(QStringLiteral("^-?\\d+,\\d\\d \\( "))), QStringList(2, stated));
    // The filter takes any day of March, so a third date line or one dated the 15th fails as well.
    QCOMPARE(previewed.filter(QStringLiteral(" de Março de 2024")),
             QStringList(2, QStringLiteral("BELO HORIZONTE, 20 de Março de 2024")));
}

void TestPostingReceiptCopies::noReceiptOfAPostingDeletedSinceItWasListed_data()
{
    QTest::addColumn<QString>("type");
    // The credit form logs the request, the debit form a receipt made.
    QTest::addColumn<QStringList>("logged");
    QTest::newRow("credit") << "C" << QStringList{QStringLiteral("FLAN_C|000005|3|FLAN_C - Imprimir Dados")};
    QTest::newRow("debit") << "D" << QStringList{};
}

// Once printed as a blank voucher (no name, no sum), and logged as made.
void TestPostingReceiptCopies::noReceiptOfAPostingDeletedSinceItWasListed()
{
    QFETCH(QString, type);
    QFETCH(QStringList, logged);
    // Two postings are written, so the list still has a stored row after 000005 is gone.
    for (const char *key : {"000001", "000005"}) {
        Posting p;
        p.key = QString::fromLatin1(key);
        p.type = type;
        Write(p);
    }
    ScriptedMessages msgs;
    auto form = OpenListingAll(type == u"D" ? PostingFormTexts::Debit() : PostingFormTexts::Credit());
    QVERIFY(RightClickKey(form.get(), QStringLiteral("000005")));
    {
        // The delete runs on the other station's connection while the form still lists the row.
        // The right-click has to come before it, to point the menu at a posting that then
        // vanishes.
        OtherStation other;
        RunSql(QStringLiteral("Delete From LAN Where ID_LAN = '000005'"), other.db());
    }
    // The log is compared whole below, so what was logged up to here is removed first.
    TestDatabase::Exec(QStringLiteral("Delete From SEG_HIS"));
    int previews = 0;
    ReportPreview::SetInterceptor([&](const ReportDocument &) { ++previews; });
    form->ReciboemAberto1Click();
    QCOMPARE(previews, 0);
    QCOMPARE(msgs.texts(), QStringList{kDeletedByAnotherStation});
    QCOMPARE(LogRows(), logged);
}

QTEST_MAIN(TestPostingReceiptCopies)
#include "tst_posting_receipt_copies.moc"
