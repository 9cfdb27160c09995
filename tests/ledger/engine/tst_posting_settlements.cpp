// Settlements of postings through the settlement service on a real
// database: the amount raise, the debit limit (whole total, an alteration's
// increase), a balance that is never floored, the undo as the exact inverse,
// the holder lock, the key range and two stations on one posting.
#include "ledger/engine/settlements.h"
#include "common/text_utils.h"
#include "support/test_database.h"

#include <QThread>
#include <QtTest>

namespace {

// Sends settlements, alterations and undos through the settlement service and checks what they
// leave in the database. Posting() writes a starting row, Pay() builds a request, and Amounts()
// and Settlements() read the outcome back, so a refusal is checked by the data it left alone as
// well as by its result. init() empties the tables between tests, which lets them reuse posting
// 000001, while the holders from initTestCase stay. M() reads amounts typed with a decimal comma
// or with no decimals.
Amount M(const QString &text)
{
    return Amount::fromText(text);
}

// A posting of `type` with amount, fine, balance and settled amount.
void Posting(const QString &key, const QString &type, const QString &value, const QString &fine,
             const QString &balance, const QString &settled = QStringLiteral("0"))
{
    // The amounts go unquoted into the SQL, so they need a decimal point or no decimals. The
    // balance is stored as given and not worked out, so the caller must pass amount plus fine less
    // settled for the row to add up.
    TestDatabase::Exec(QStringLiteral("Insert Into LAN (ID_LAN, TIP, VLR, MUL, SLD, VLR_BX) Values ('%1', '%2', %3, "
                                      "%4, %5, %6)")
                           .arg(key, type, value, fine, balance, settled));
}

// Only builds the request; nothing is stored yet. The key stays unset because recording assigns
// one and returns it in the result's settlement, from where the alteration tests copy it into a
// second request.
Settlement Pay(const QString &posting, const QString &principal, const QString &holder = QStringLiteral("00001"),
               const QString &date = QStringLiteral("15/03/2010"), const QString &fine = QStringLiteral("0"))
{
    Settlement s;
    s.documentKey = posting;
    s.holderId = holder;
    s.cashCompositionId = QStringLiteral("001");
    s.date = DateFromText(date);
    s.principal = M(principal);
    s.fine = M(fine);
    return s;
}

// VLR|MUL|SLD|VLR_BX of a posting.
QString Amounts(const QString &posting)
{
    // Concat_WS leaves out Null columns, so a Null amount would shorten the text and fail the
    // comparison instead of passing as zero.
    return TestDatabase::Scalar(
        QStringLiteral("Select Concat_WS('|', VLR, MUL, SLD, VLR_BX) From LAN Where ID_LAN = '%1'").arg(posting));
}

// Counts the settlements of every posting, so an expected number holds only because init() has
// emptied the table.
int Settlements()
{
    return TestDatabase::Scalar(QStringLiteral("Select Count(*) From LAN_BX")).toInt();
}

// One station of the concurrency test: a thread with its own connection, because Qt allows a
// database connection to be used only in the thread that created it. run() writes result, so it
// may be read only after wait() has returned.
class Payer : public QThread {
public:
    explicit Payer(QString name) : m_name(std::move(name)) {}
    SettlementResult result;

protected:
    void run() override
    {
        {
            QSqlDatabase db = OpenConnection(m_name, TestDatabase::Settings(TestDatabase::SuiteName()));
            // The first {} stands where neverFloored() passes SettlementTests::none(). Here the
            // balance test must stay on, since it is what refuses the second station. Passing db
            // keeps the work on this thread's connection.
            result = RecordPostingSettlement(Pay(QStringLiteral("000001"), QStringLiteral("100,00")), false, {}, {},
                                             db);
            db.close();
        }
        // The block above has already destroyed db. Qt requires that no QSqlDatabase object for
        // the connection is left when its name is removed; otherwise it warns that the connection
        // is still in use.
        QSqlDatabase::removeDatabase(m_name);
    }

private:
    QString m_name;
};

} // namespace

// Each _data slot feeds the test of the same name, and Qt calls init() again before each of its
// rows, so no row sees the postings, settlements or locks of another.
class TestPostingSettlements : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void single_data();
    void single();
    void debitLimit_data();
    void debitLimit();
    void alterationLimit_data();
    void alterationLimit();
    void alterationBalance();
    void undoIsTheExactInverse();
    void neverFloored();
    void lockOnSaveAlterationAndUndo();
    void keyRangeFull();
    void twoStationsSettlingOnePosting();
};

void TestPostingSettlements::initTestCase()
{
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    // With 'Não' in SLD_N a holder may go below zero only as far as LIM: 00002 down to -100,00 and
    // 00003 not at all. 00001 has 'Sim', so its LIM of 0 does not hold it back.
    TestDatabase::Exec(QStringLiteral("Insert Into POR (ID_POR, DES, LIM, SLD, SLD_N) Values ('00001', 'CAIXA', 0, "
                                      "'Sim', 'Sim'), ('00002', 'LIMITADO', 100, 'Sim', 'Não'), ('00003', 'OUTRO', "
                                      "0, 'Sim', 'Não')"));
}

// POR is left out because its holders are written only once. Clearing POR_PER matters too: a lock
// of 2024-02-01 left on 00001 would refuse the default date of Pay(), 15/03/2010, in later tests.
void TestPostingSettlements::init()
{
    for (const char *table : {"LAN", "LAN_BX", "POR_PER"})
        TestDatabase::Exec(QStringLiteral("Delete From ") + QString::fromLatin1(table));
}

void TestPostingSettlements::single_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("fine");
    QTest::addColumn<QString>("settled");
    QTest::addColumn<QString>("principal");
    QTest::addColumn<bool>("raise");
    QTest::addColumn<bool>("recorded");
    QTest::addColumn<QString>("amounts"); // VLR|MUL|SLD|VLR_BX after
    // The fine is part of what is open: 100 + 10 = 110, and 110,00 closes the posting.
    QTest::newRow("fine in the balance, settled whole")
        << "100" << "10" << "0" << "110,00" << false << true << "100.00|10.00|0.00|110.00";
    // 110 open less 50 leaves 60.00; the fine column keeps its 10.00.
    QTest::newRow("principal 50") << "100" << "10" << "0" << "50,00" << false << true << "100.00|10.00|60.00|50.00";
    QTest::newRow("open 60, 60,01 refused") << "100" << "0" << "40" << "60,01" << false << false
                                            << "100.00|0.00|60.00|40.00";
    // The bound is inclusive: 60,00 takes the balance to 0.00 and the settled amount to 40 + 60 =
    // 100.00.
    QTest::newRow("open 60, 60,00 accepted") << "100" << "0" << "40" << "60,00" << false << true
                                             << "100.00|0.00|0.00|100.00";
    // The raise lifts the posting's amount itself from 100.00 to 120.00, and the principal then
    // settles it whole.
    QTest::newRow("raise on an unsettled posting") << "100" << "0" << "0" << "120,00" << true << true
                                                   << "120.00|0.00|0.00|120.00";
    // The raise applies only while nothing is settled. With 40 settled, the open 60,00 stays the
    // bound and 100,01 is refused.
    QTest::newRow("raise refused on a partly settled one") << "100" << "0" << "40" << "100,01" << true << false
                                                           << "100.00|0.00|60.00|40.00";
    QTest::newRow("no raise asked") << "100" << "0" << "0" << "120,00" << false << false << "100.00|0.00|100.00|0.00";
}

void TestPostingSettlements::single()
{
    QFETCH(QString, value);
    QFETCH(QString, fine);
    QFETCH(QString, settled);
    QFETCH(QString, principal);
    QFETCH(bool, raise);
    QFETCH(bool, recorded);
    QFETCH(QString, amounts);
    // 100 with no fine and 40 settled gives an open balance of 60, the figure that the principal
    // is tested against.
    const Amount balance = M(value) + M(fine) - M(settled);
    Posting(QStringLiteral("000001"), QStringLiteral("C"), value, fine, balance.toSql(), settled);
    const SettlementResult r = RecordPostingSettlement(Pay(QStringLiteral("000001"), principal), raise);
    QCOMPARE(r.recorded(), recorded);
    QCOMPARE(Amounts(QStringLiteral("000001")), amounts);
    // A refusal must leave no settlement row behind, besides leaving the posting as it was.
    QCOMPARE(Settlements(), recorded ? 1 : 0);
    // The table was empty, so the first key is 000001. With no fine in the request, VLR_B and
    // VLR_S both hold the principal.
    if (recorded)
        QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Concat_WS('|', ID_LAN_BX, ID_LAN, VLR_B, VLR_S) From "
                                                     "LAN_BX")),
                 QStringLiteral("000001|000001|%1|%1").arg(M(principal).toSql()));
    else
        QCOMPARE(r.message, kSettlementAboveBalanceMessage);
}

void TestPostingSettlements::debitLimit_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("holder");
    QTest::addColumn<QString>("principal");
    QTest::addColumn<bool>("recorded");
    // Holder 00002: limit 100,00 and a balance of 50,00 from a credit.
    QTest::newRow("debit at the limit") << "D" << "00002" << "150,00" << true;
    // The credit of 50,00 plus the limit of 100,00 allows 150,00; this debit would end at -100,01.
    QTest::newRow("debit a cent above") << "D" << "00002" << "150,01" << false;
    // 00001 holds nothing and has a limit of 0, yet the debit passes because a negative balance is
    // allowed.
    QTest::newRow("holder allowing a negative balance") << "D" << "00001" << "150,01" << true;
    QTest::newRow("credit never limited") << "C" << "00002" << "150,01" << true;
}

void TestPostingSettlements::debitLimit()
{
    QFETCH(QString, type);
    QFETCH(QString, holder);
    QFETCH(QString, principal);
    QFETCH(bool, recorded);
    Posting(QStringLiteral("000009"), QStringLiteral("C"), QStringLiteral("50"), QStringLiteral("0"),
            QStringLiteral("50"));
    // This credit gives 00002 its 50,00. It is dated 01/03/2010, before the 15/03/2010 of the
    // settlement under test, and uses posting 000009 so that 000001 stays untouched.
    QVERIFY(RecordPostingSettlement(Pay(QStringLiteral("000009"), QStringLiteral("50,00"), QStringLiteral("00002"),
                                        QStringLiteral("01/03/2010")))
                .recorded());
    // 200 is more than any principal in the table, so the posting's own balance cannot refuse and
    // only the holder limit is tested.
    Posting(QStringLiteral("000001"), type, QStringLiteral("200"), QStringLiteral("0"), QStringLiteral("200"));
    const SettlementResult r = RecordPostingSettlement(Pay(QStringLiteral("000001"), principal, holder));
    QCOMPARE(r.recorded(), recorded);
    if (!recorded) {
        QCOMPARE(r.message, kHolderLimitMessage);
        QCOMPARE(Amounts(QStringLiteral("000001")), QStringLiteral("200.00|0.00|200.00|0.00"));
    }
}

void TestPostingSettlements::alterationLimit_data()
{
    QTest::addColumn<QString>("holder");
    QTest::addColumn<QString>("principal");
    QTest::addColumn<bool>("recorded");
    // A debit of 100,00 settled on 00002 (limit 100,00, balance then -100,00):
    // the same holder is tested with the increase, another with the total.
    QTest::newRow("unchanged") << "00002" << "100,00" << true;
    // The increase is a single cent, but 00002 already stands at its limit of -100,00.
    QTest::newRow("same holder, increase beyond the limit") << "00002" << "100,01" << false;
    // Going from 100,00 to 90,00 gives 10,00 back to the holder, so no room is needed.
    QTest::newRow("smaller") << "00002" << "90,00" << true;
    // 00003 did not carry the first debit, so it would go from zero to -100,00 with a limit of 0.
    QTest::newRow("another holder, whole total refused") << "00003" << "100,00" << false;
    QTest::newRow("another holder allowing negative") << "00001" << "150,00" << true;
}

void TestPostingSettlements::alterationLimit()
{
    QFETCH(QString, holder);
    QFETCH(QString, principal);
    QFETCH(bool, recorded);
    Posting(QStringLiteral("000001"), QStringLiteral("D"), QStringLiteral("200"), QStringLiteral("0"),
            QStringLiteral("200"));
    const SettlementResult first =
        RecordPostingSettlement(Pay(QStringLiteral("000001"), QStringLiteral("100,00"), QStringLiteral("00002")));
    QVERIFY(first.recorded());
    Settlement changed = Pay(QStringLiteral("000001"), principal, holder);
    // The key ties the new values to the stored settlement; the rest of the request is built
    // afresh.
    changed.key = first.settlement.key;
    const SettlementResult r = AlterPostingSettlement(changed);
    QCOMPARE(r.recorded(), recorded);
    // An accepted alteration replaces the old principal and does not add to it: 90,00 leaves 200 -
    // 90 = 110.00 open. After a refusal the first 100,00 still stands.
    const Amount settled = recorded ? M(principal) : M(QStringLiteral("100,00"));
    QCOMPARE(Amounts(QStringLiteral("000001")),
             QStringLiteral("200.00|0.00|%1|%2").arg((M(QStringLiteral("200")) - settled).toSql(), settled.toSql()));
    if (!recorded)
        QCOMPARE(r.message, kHolderLimitMessage);
}

void TestPostingSettlements::alterationBalance()
{
    // 100,00 with 40,00 settled: the settlement may grow by the open 60,00, no more.
    Posting(QStringLiteral("000001"), QStringLiteral("C"), QStringLiteral("100"), QStringLiteral("0"),
            QStringLiteral("100"));
    const SettlementResult first = RecordPostingSettlement(Pay(QStringLiteral("000001"), QStringLiteral("40,00")));
    Settlement changed = Pay(QStringLiteral("000001"), QStringLiteral("100,01"));
    changed.key = first.settlement.key;
    SettlementResult r = AlterPostingSettlement(changed);
    QCOMPARE(r.message, kSettlementAboveBalanceMessage);
    QCOMPARE(Amounts(QStringLiteral("000001")), QStringLiteral("100.00|0.00|60.00|40.00"));
    // The refused attempt left the stored settlement in place, so the same key can be altered
    // again, now with its own 40,00 plus the open 60,00.
    changed.principal = M(QStringLiteral("100,00"));
    QVERIFY(AlterPostingSettlement(changed).recorded());
    QCOMPARE(Amounts(QStringLiteral("000001")), QStringLiteral("100.00|0.00|0.00|100.00"));
}

void TestPostingSettlements::undoIsTheExactInverse()
{
    // 100,00 settled with 40,00 and a fine of 2,00, then undone.
    Posting(QStringLiteral("000001"), QStringLiteral("C"), QStringLiteral("100"), QStringLiteral("0"),
            QStringLiteral("100"));
    const SettlementResult r = RecordPostingSettlement(Pay(QStringLiteral("000001"), QStringLiteral("40,00"),
                                                           QStringLiteral("00001"), QStringLiteral("15/03/2010"),
                                                           QStringLiteral("2,00")));
    QVERIFY(r.recorded());
    // The fine paid raises both MUL and the settled sum, so the balance falls by the principal
    // alone: 100 + 2 - 42 = 60.
    QCOMPARE(Amounts(QStringLiteral("000001")), QStringLiteral("100.00|2.00|60.00|42.00"));
    QVERIFY(UndoPostingSettlement(r.settlement.key).recorded());
    // The undo must also take the 2,00 out of MUL again, as the posting had no fine before.
    QCOMPARE(Amounts(QStringLiteral("000001")), QStringLiteral("100.00|0.00|100.00|0.00"));
    QCOMPARE(Settlements(), 0);

    // A raised amount stays raised after the undo.
    const SettlementResult raised =
        RecordPostingSettlement(Pay(QStringLiteral("000001"), QStringLiteral("120,00")), true);
    QVERIFY(raised.recorded());
    QVERIFY(UndoPostingSettlement(raised.settlement.key).recorded());
    // The undo gives the 120,00 back to the balance but does not return the amount to 100.00.
    QCOMPARE(Amounts(QStringLiteral("000001")), QStringLiteral("120.00|0.00|120.00|0.00"));
}

void TestPostingSettlements::neverFloored()
{
    // Without the balance test the posting may go below zero, and the undo
    // brings it back exactly.
    Posting(QStringLiteral("000001"), QStringLiteral("C"), QStringLiteral("100"), QStringLiteral("0"),
            QStringLiteral("100"));
    const SettlementResult r =
        RecordPostingSettlement(Pay(QStringLiteral("000001"), QStringLiteral("150,00")), false, SettlementTests::none());
    QVERIFY(r.recorded());
    // 100 - 150 is stored as -50.00. If it were cut to 0.00, the undo would add 150,00 and end at
    // 150.00 instead of 100.00.
    QCOMPARE(Amounts(QStringLiteral("000001")), QStringLiteral("100.00|0.00|-50.00|150.00"));
    QVERIFY(UndoPostingSettlement(r.settlement.key).recorded());
    QCOMPARE(Amounts(QStringLiteral("000001")), QStringLiteral("100.00|0.00|100.00|0.00"));
}

void TestPostingSettlements::lockOnSaveAlterationAndUndo()
{
    Posting(QStringLiteral("000001"), QStringLiteral("C"), QStringLiteral("100"), QStringLiteral("0"),
            QStringLiteral("100"));
    TestDatabase::Exec(QStringLiteral("Insert Into POR_PER (ID_POR, DAT) Values ('00001', '2024-01-31')"));
    SettlementResult r = RecordPostingSettlement(
        Pay(QStringLiteral("000001"), QStringLiteral("10,00"), QStringLiteral("00001"), QStringLiteral("31/01/2024")));
    // The lock date itself is locked: 31/01/2024 is refused, while 01/02/2024 goes through below.
    QCOMPARE(r.outcome, SettlementResult::Outcome::Locked);
    // The text is compared exactly, including the single quotes around the holder code inside the
    // double ones.
    QCOMPARE(r.message, QStringLiteral("Portador Bloqueado! Não é possível baixar lançamentos com data anterior ou "
                                       "igual a \"31/01/2024\" para o portador \"'00001'\"!"));
    QCOMPARE(Settlements(), 0);
    r = RecordPostingSettlement(
        Pay(QStringLiteral("000001"), QStringLiteral("10,00"), QStringLiteral("00001"), QStringLiteral("01/02/2024")));
    QVERIFY(r.recorded());
    TestDatabase::Exec(QStringLiteral("Update POR_PER Set DAT = '2024-02-01'"));
    // The stored settlement is now inside the lock: neither altered (even to
    // a later date) nor undone.
    Settlement later = r.settlement;
    later.date = QDate(2024, 3, 1);
    // The new date, 01/03/2024, lies outside the lock, so the refusal has to come from the stored
    // date. Testing the new date alone would let a settlement be moved out of a locked period.
    QCOMPARE(AlterPostingSettlement(later).outcome, SettlementResult::Outcome::Locked);
    const SettlementResult undo = UndoPostingSettlement(r.settlement.key);
    QCOMPARE(undo.outcome, SettlementResult::Outcome::Locked);
    QCOMPARE(undo.message, PostingUndoLockedMessage(QDate(2024, 2, 1), QStringLiteral("00001")));
    // Only the settlement of 01/02/2024 counts, 100 - 10 = 90.00, and both refusals left it
    // standing.
    QCOMPARE(Amounts(QStringLiteral("000001")), QStringLiteral("100.00|0.00|90.00|10.00"));
}

void TestPostingSettlements::keyRangeFull()
{
    Posting(QStringLiteral("000001"), QStringLiteral("C"), QStringLiteral("100"), QStringLiteral("0"),
            QStringLiteral("100"));
    // One row with the highest six-digit key is enough to fill the range, although the lower keys
    // are free. It belongs to another posting, so the amounts of 000001 are not affected.
    TestDatabase::Exec(QStringLiteral("Insert Into LAN_BX (ID_LAN_BX, ID_LAN) Values ('999999', '000002')"));
    const SettlementResult r = RecordPostingSettlement(Pay(QStringLiteral("000001"), QStringLiteral("10,00")));
    QCOMPARE(r.outcome, SettlementResult::Outcome::RegisterFull);
    // The one row is the one inserted above; nothing was added.
    QCOMPARE(Settlements(), 1);
    QCOMPARE(Amounts(QStringLiteral("000001")), QStringLiteral("100.00|0.00|100.00|0.00"));
}

void TestPostingSettlements::twoStationsSettlingOnePosting()
{
    Posting(QStringLiteral("000001"), QStringLiteral("C"), QStringLiteral("100"), QStringLiteral("0"),
            QStringLiteral("100"));
    // The names must differ, because Qt keeps connections by name and both threads have theirs
    // open at the same time.
    Payer a(QStringLiteral("payer_a")), b(QStringLiteral("payer_b"));
    a.start();
    b.start();
    a.wait();
    b.wait();
    // Both ask for the whole 100,00 and either may win, so the test fixes only that exactly one is
    // recorded.
    QCOMPARE(int(a.result.recorded()) + int(b.result.recorded()), 1);
    const SettlementResult &refused = a.result.recorded() ? b.result : a.result;
    // The refused station must have seen the balance of 0.00 left by the other. If both could read
    // 100.00 before either wrote, both would pass the balance test.
    QCOMPARE(refused.message, kSettlementAboveBalanceMessage);
    QCOMPARE(Settlements(), 1);
    QCOMPARE(Amounts(QStringLiteral("000001")), QStringLiteral("100.00|0.00|0.00|100.00"));
}

QTEST_GUILESS_MAIN(TestPostingSettlements)
#include "tst_posting_settlements.moc"
