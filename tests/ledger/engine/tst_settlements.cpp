// Settlements on a real database: what a new settlement, an alteration and
// an undo do to their document, the tests that refuse them (lock, holder
// limit, balance), the service called without tests as the return-file
// reader calls it, two stations settling one slip at once, and a whole list
// settled again after another station or a lost answer settled it.
#include "ledger/engine/settlements.h"
#include "common/text_utils.h"
#include "common/unit_of_work.h"
#include "support/commit_relay.h"
#include "support/test_database.h"

#include <QThread>
#include <QtTest>

// Lets SaveLookUp travel inside a QVariant, which addColumn<SaveLookUp> and QFETCH need for the
// expected look in the data tables below. It has to stand at global scope, ahead of those uses.
Q_DECLARE_METATYPE(SaveLookUp)

namespace {

// Takes the comma form a clerk types: "150,01" is one hundred and fifty and one cent. Slip, in
// contrast, writes its numbers into SQL as they are.
Amount M(const char *text)
{
    return Amount::fromText(QString::fromLatin1(text));
}

// Puts a document straight into the table, past the settlement code. The three numbers go in
// unquoted, so they need SQL's decimal point, not the comma M reads. Nothing ties them together: a
// slip partly settled by hand is value 50, balance 20, settled 30, and the caller must keep the
// sum right.
void Slip(const char *key, const char *kind, const char *value, const char *balance, const char *settled = "0")
{
    TestDatabase::Exec(QStringLiteral("Insert Into COB_CB (ID_COB_CB, TIP, VLR, SLD, VLR_BX) Values ('%1', '%2', %3, "
                                      "%4, %5)")
                           .arg(QString::fromLatin1(key), QString::fromLatin1(kind), QString::fromLatin1(value),
                                QString::fromLatin1(balance), QString::fromLatin1(settled)));
}

// Builds a settlement without storing it. Discount, fee, net and key stay as Settlement's
// defaults; a test that needs them sets them on the returned copy. The default date is day first,
// 15 March 2010, which the lock rows below rely on.
Settlement Pay(const char *slip, const char *principal, const char *fine = "0", const char *interest = "0",
               const char *date = "15/03/2010", const char *holder = "00001", const char *composition = "001")
{
    Settlement s;
    s.documentKey = QString::fromLatin1(slip);
    s.holderId = QString::fromLatin1(holder);
    s.cashCompositionId = QString::fromLatin1(composition);
    s.date = DateFromText(QString::fromLatin1(date));
    s.principal = M(principal);
    s.fine = M(fine);
    s.interest = M(interest);
    return s;
}

// Reads the six amounts a settlement changes as one string, in the order fine, interest, discount,
// fee, balance, settled, so one comparison covers them all. Concat_WS leaves out nulls, so a
// column left null shortens the string and fails the test.
QString Amounts(const char *slip)
{
    return TestDatabase::Scalar(
        QStringLiteral("Select Concat_WS('|', MUL, JUR, DES, TXC, SLD, VLR_BX) From COB_CB Where ID_COB_CB = '%1'")
            .arg(QString::fromLatin1(slip)));
}

// The documents of `keys` as a list reads them now: each key with its row's digest.
QList<ListedRow> Listed(const QStringList &keys)
{
    // The condition is true for each row, so one query fetches the digests of the whole table and
    // the loop only picks from them. The digests are those of this moment: a list kept while its
    // documents change holds old ones.
    const QHash<QString, QString> digests =
        StoredRowDigests(QStringLiteral("COB_CB"), QStringLiteral("ID_COB_CB"), QStringLiteral("1 = 1"));
    QList<ListedRow> rows;
    // A key with no row gets an empty digest instead of being dropped, so the list keeps the
    // length and order of `keys`.
    for (const QString &k : keys)
        rows << ListedRow{k, digests.value(k)};
    return rows;
}

// Counts the whole table without a filter. That works as a per-test count because init() empties
// it first.
int Settlements()
{
    return TestDatabase::Scalar(QStringLiteral("Select Count(*) From COB_CB_BX")).toInt();
}

// One station as a thread. It opens a connection of its own because a QSqlDatabase may only be
// used in the thread that created it. Read `result` only after wait() has returned.
class Payer : public QThread {
public:
    explicit Payer(QString name) : m_name(std::move(name)) {}
    SettlementResult result;

protected:
    void run() override
    {
        {
            // The handle lives in an inner block so that it is gone before removeDatabase() below;
            // Qt warns that a connection is still in use while a copy of it exists.
            QSqlDatabase db = OpenConnection(m_name, TestDatabase::Settings(TestDatabase::SuiteName()));
            // Pays the whole balance of 150, so a second payer cannot fit after the first:
            // whichever comes later must be refused.
            result = RecordSettlement(Pay("000001", "150,00"), {}, {}, false, db);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }

private:
    QString m_name;
};

// A second station whose connection runs through a relay of its own, which
// can lose the answer to its next commit.
class RelayedStation {
public:
    // The relay member is built before this body runs, so its port is known when the connection is
    // opened. An unset ORBEX_TEST_PORT reads as 0.
    RelayedStation() : relay(qEnvironmentVariableIntValue("ORBEX_TEST_PORT"))
    {
        ConnectionSettings settings = TestDatabase::Settings(TestDatabase::SuiteName());
        // Only the port differs from the suite's own settings: same database, but its traffic
        // passes through the relay.
        settings.port = relay.port();
        OpenConnection(kName, settings);
    }
    // The body runs before the members are destroyed, so the connection is closed while its relay
    // still exists.
    ~RelayedStation()
    {
        // db() gives a temporary that dies with the statement, so it leaves no handle open for the
        // removal below. Tests should likewise pass first.db() directly rather than keep a copy.
        db().close();
        QSqlDatabase::removeDatabase(kName);
    }
    // A copy would close and remove the same named connection a second time.
    RelayedStation(const RelayedStation &) = delete;
    RelayedStation &operator=(const RelayedStation &) = delete;

    // The false keeps Qt from reopening a closed connection as a side effect of asking for it,
    // which would blur the tests about a lost one.
    QSqlDatabase db() const { return QSqlDatabase::database(kName, false); }

    CommitRelay relay;

private:
    // One fixed name, so only one RelayedStation may exist at a time.
    static inline const QString kName = QStringLiteral("relayed_station");
};

} // namespace

// Qt Test runs initTestCase() once, then init() before each test and each row of its data table.
// The tests share one database: the two holders in POR stay for the whole run, while documents,
// settlements and locks start empty each time. Most tests work on the main connection; those about
// lost answers put a second station behind a relay and use the main connection as the other
// station or as the witness of what was stored.
class TestSettlements : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void singleSettlement_data();
    void singleSettlement();
    void updateStatementAsTheFormsWriteIt();
    void postingLock_data();
    void postingLock();
    void holderLimit_data();
    void holderLimit();
    void undoRestoresEveryAmount();
    void alteration_data();
    void alteration();
    void withoutTestsAsTheReturnFileReader();
    void twoStationsSettlingOneSlip();
    void wholeListNeverSettlesTwice_data();
    void wholeListNeverSettlesTwice();
    void lostAnswerLookedUpByItsOwnRow_data();
    void lostAnswerLookedUpByItsOwnRow();
    void wholeListLostAnswerCarriesItsRows();
    void lookCutWhileItsRowTravelsIsNoNotLanded_data();
    void lookCutWhileItsRowTravelsIsNoNotLanded();
};

// Skipping here skips the whole suite, so a machine without a database server reports no failures.
// The two holders are opposites for holderLimit(): '00001' may go negative, so its limit of 0 does
// not bind, while '00002' may not and has a limit of 100.
void TestSettlements::initTestCase()
{
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    TestDatabase::Exec(QStringLiteral("Insert Into POR (ID_POR, DES, LIM, SLD, SLD_N) Values ('00001', 'CAIXA', 0, "
                                      "'Sim', 'Sim'), ('00002', 'LIMITADO', 100, 'Sim', 'Não')"));
}

// POR is left out on purpose of the list: its holders are inserted only once. The tests also count
// on the first settlement after this getting key 000001.
void TestSettlements::init()
{
    for (const char *table : {"COB_CB", "COB_CB_BX", "POR_PER"})
        TestDatabase::Exec(QStringLiteral("Delete From ") + QString::fromLatin1(table));
}

// Each row starts from an unpaid slip. The principal alone is taken off the balance, while the
// settled amount also includes the fine.
void TestSettlements::singleSettlement_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("principal");
    QTest::addColumn<QString>("fine");
    QTest::addColumn<bool>("recorded");
    QTest::addColumn<QString>("amounts"); // MUL|JUR|DES|TXC|SLD|VLR_BX after
    QTest::newRow("full") << "A" << "150" << "150,00" << "0" << true << "0.00|0.00|0.00|0.00|0.00|150.00";
    QTest::newRow("partial") << "A" << "150" << "50,00" << "0" << true << "0.00|0.00|0.00|0.00|100.00|50.00";
    // One cent over is enough to refuse, and the document must be left exactly as it was.
    QTest::newRow("principal above the balance") << "A" << "150" << "150,01" << "0" << false
                                                 << "0.00|0.00|0.00|0.00|150.00|0.00";
    // Only the principal is held against the balance: 150,00 fits, and the fine of 200,00 on top
    // gives 350.00 settled with balance 0.
    QTest::newRow("fine above it") << "A" << "150" << "150,00" << "200,00" << true
                                   << "200.00|0.00|0.00|0.00|0.00|350.00";
    // A slip of value 0 takes any principal: 30,00 is recorded and the balance stays 0.00 instead
    // of falling to -30.00.
    QTest::newRow("value 0") << "A" << "0" << "30,00" << "0" << true << "0.00|0.00|0.00|0.00|0.00|30.00";
    // The balance falls by the principal, 150 - 40 = 110, and the settled amount is 40 + 5 = 45.
    QTest::newRow("company slip partial") << "E" << "150" << "40,00" << "5,00" << true
                                          << "5.00|0.00|0.00|0.00|110.00|45.00";
}

void TestSettlements::singleSettlement()
{
    QFETCH(QString, kind);
    QFETCH(QString, value);
    QFETCH(QString, principal);
    QFETCH(QString, fine);
    QFETCH(bool, recorded);
    QFETCH(QString, amounts);
    // The balance starts equal to the value, 0 or 150, so nothing is paid yet. The amounts come
    // from the table as text and pass through Pay in comma form.
    Slip("000001", qPrintable(kind), qPrintable(value), value == u"0" ? "0" : "150");
    const SettlementResult r = RecordSettlement(Pay("000001", qPrintable(principal), qPrintable(fine)));
    QCOMPARE(r.recorded(), recorded);
    QCOMPARE(Amounts("000001"), amounts);
    QCOMPARE(Settlements(), recorded ? 1 : 0);
    if (recorded) {
        QCOMPARE(r.settlement.key, QStringLiteral("000001"));
        // No Where is needed, as the count above has shown a single row. The last amount is the
        // net, which nobody typed: principal plus fine, for example 150.00 + 200.00 = 350.00.
        QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Concat_WS('|', ID_COB_CB, ID_POR, ID_CCX, DAT_B, VLR_B, "
                                                     "VLR_BM, VLR_S) From COB_CB_BX")),
                 QStringLiteral("000001|00001|001|2010-03-15|%1|%2|%3")
                     .arg(M(qPrintable(principal)).toSql(), M(qPrintable(fine)).toSql(),
                          (M(qPrintable(principal)) + M(qPrintable(fine))).toSql()));
    } else {
        QCOMPARE(r.message, kSettlementAboveBalanceMessage);
    }
}

// Compares the text of the statement only; no document is stored. All six amounts are written,
// quoted and with two decimals, even those never set on the document, which come out as '0.00'.
// Spacing counts too, as in "ID_COB_CB ='".
void TestSettlements::updateStatementAsTheFormsWriteIt()
{
    BillingDocument d;
    d.key = QStringLiteral("000123");
    d.fine = M("2,00");
    d.interest = M("0,50");
    d.settled = M("52,50");
    QCOMPARE(DocumentSettledAmountsStatement(d),
             QStringLiteral("Update COB_CB Set MUL='2.00', JUR='0.50', DES='0.00', TXC='0.00', SLD='0.00', "
                            "VLR_BX='52.50' Where ID_COB_CB ='000123'"));
}

void TestSettlements::postingLock_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<bool>("recorded");
    // The lock date itself belongs to the locked period, so the first free day is the one after
    // it.
    QTest::newRow("on the lock date") << "31/01/2024" << false;
    // Also guards the day-first reading: taken month first, 02/01/2024 would be 1 February, after
    // the lock, and would be recorded.
    QTest::newRow("before it") << "02/01/2024" << false;
    QTest::newRow("the day after") << "01/02/2024" << true;
}

void TestSettlements::postingLock()
{
    QFETCH(QString, date);
    QFETCH(bool, recorded);
    Slip("000001", "A", "150", "150");
    TestDatabase::Exec(QStringLiteral("Insert Into POR_PER (ID_POR, DAT) Values ('00001', '2024-01-31')"));
    // 10,00 is well within the balance of 150, so only the lock can refuse it.
    const SettlementResult r = RecordSettlement(Pay("000001", "10,00", "0", "0", qPrintable(date)));
    QCOMPARE(r.recorded(), recorded);
    if (!recorded) {
        QCOMPARE(r.message, QStringLiteral("Portador Bloqueado! Não é possível baixar cobrança com data anterior ou "
                                           "igual a \"31/01/2024\" para o portador \"'00001'\"!"));
        QCOMPARE(Settlements(), 0);
        return;
    }
    // Undoing it inside the lock is refused in its turn.
    TestDatabase::Exec(QStringLiteral("Update POR_PER Set DAT = '2024-02-01'"));
    // The lock has just been moved to the settlement's own date, so this tests the inclusive
    // boundary again, now against the date stored with the settlement.
    const SettlementResult undo = UndoSettlement(r.settlement.key);
    QVERIFY(!undo.recorded());
    QCOMPARE(undo.message, QStringLiteral("Portador Bloqueado! Não é possível desfazer baixa em cobranças com data "
                                          "anterior ou igual a \"01/02/2024\" para o portador \"'00001'\"!"));
    QCOMPARE(Settlements(), 1);
}

// The limit of 100 may be reached but not passed: 100,00 is recorded and 100,01 refused. The two
// rows of 120,00 are over that figure as well, and pass because of their composition or their
// holder.
void TestSettlements::holderLimit_data()
{
    QTest::addColumn<QString>("holder");
    QTest::addColumn<QString>("composition");
    QTest::addColumn<QString>("principal");
    QTest::addColumn<bool>("recorded");
    QTest::newRow("007 on a limited holder, within") << "00002" << "007" << "100,00" << true;
    QTest::newRow("007 on a limited holder, above") << "00002" << "007" << "100,01" << false;
    QTest::newRow("another composition is not tested") << "00002" << "001" << "120,00" << true;
    QTest::newRow("holder allowing a negative balance") << "00001" << "007" << "120,00" << true;
}

void TestSettlements::holderLimit()
{
    QFETCH(QString, holder);
    QFETCH(QString, composition);
    QFETCH(QString, principal);
    QFETCH(bool, recorded);
    // A first settlement of the slip: no earlier settlement decides the test.
    Slip("000001", "A", "150", "150");
    // The slip's balance of 150 covers each principal in the table, so a refusal here can only
    // come from the holder's limit, as the message check confirms.
    const SettlementResult r = RecordSettlement(
        Pay("000001", qPrintable(principal), "0", "0", "15/03/2010", qPrintable(holder), qPrintable(composition)));
    QCOMPARE(r.recorded(), recorded);
    if (!recorded)
        QCOMPARE(r.message, kHolderLimitMessage);
}

// Uses all five amounts at once, so that an undo forgetting one of them shows. Net is 50 + 3 +
// 1.50 - 2 - 1 = 51.50, while the balance falls by the principal alone, 150 - 50 = 100.
void TestSettlements::undoRestoresEveryAmount()
{
    Slip("000001", "A", "150", "150");
    Settlement s = Pay("000001", "50,00", "3,00", "1,50");
    s.discount = M("2,00");
    s.fee = M("1,00");
    const QString before = Amounts("000001");
    const SettlementResult r = RecordSettlement(s);
    QVERIFY(r.recorded());
    QCOMPARE(Amounts("000001"), QStringLiteral("3.00|1.50|2.00|1.00|100.00|51.50"));
    QVERIFY(UndoSettlement(r.settlement.key).recorded());
    QCOMPARE(Amounts("000001"), before);
    QCOMPARE(Settlements(), 0);
    // A value-0 slip settled and undone stays at balance 0.
    Slip("000002", "A", "0", "0");
    const SettlementResult zero = RecordSettlement(Pay("000002", "30,00"));
    QVERIFY(zero.recorded());
    QVERIFY(UndoSettlement(zero.settlement.key).recorded());
    // Simply adding the principal back would leave a balance of 30.00 on a slip that never had
    // one.
    QCOMPARE(Amounts("000002"), QStringLiteral("0.00|0.00|0.00|0.00|0.00|0.00"));
}

// Each row alters a stored settlement of 50,00 on a slip of 150, whose balance is then 100. An
// empty message stands for an alteration that goes through.
void TestSettlements::alteration_data()
{
    QTest::addColumn<QString>("principal");
    QTest::addColumn<QString>("holder");
    QTest::addColumn<QString>("lock");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("amounts");
    QTest::newRow("same amounts") << "50,00" << "00001" << "" << "" << "0.00|0.00|0.00|0.00|100.00|50.00";
    // The settlement's own 50,00 counts as given back before the test: 100 + 50 = 150, so 150,00
    // just fits although the stored balance is only 100.
    QTest::newRow("more, within the balance") << "150,00" << "00001" << "" << ""
                                              << "0.00|0.00|0.00|0.00|0.00|150.00";
    QTest::newRow("would leave a negative balance") << "150,01" << "00001" << "" << kSettlementAboveBalanceMessage
                                                    << "0.00|0.00|0.00|0.00|100.00|50.00";
    // The altered date, 20 March, lies after this lock; the refusal comes from the stored date of
    // 15 March. Moving a settlement out of a locked period is therefore refused too.
    QTest::newRow("stored settlement locked") << "60,00" << "00001" << "2010-03-15"
                                              << SettlementLockedMessage(QDate(2010, 3, 15), QStringLiteral("00001"))
                                              << "0.00|0.00|0.00|0.00|100.00|50.00";
    // The document follows the new principal, 150 - 60 = 90, and the settlement row must show the
    // new holder.
    QTest::newRow("holder changed") << "60,00" << "00002" << "" << "" << "0.00|0.00|0.00|0.00|90.00|60.00";
}

void TestSettlements::alteration()
{
    QFETCH(QString, principal);
    QFETCH(QString, holder);
    QFETCH(QString, lock);
    QFETCH(QString, message);
    QFETCH(QString, amounts);
    Slip("000001", "A", "150", "150");
    const SettlementResult first = RecordSettlement(Pay("000001", "50,00"));
    QVERIFY(first.recorded());
    if (!lock.isEmpty())
        TestDatabase::Exec(QStringLiteral("Insert Into POR_PER (ID_POR, DAT) Values ('00001', '%1')").arg(lock));
    // Starts from the settlement as recorded, so it carries the key that tells AlterSettlement
    // which row to change.
    Settlement s = first.settlement;
    s.principal = M(qPrintable(principal));
    s.holderId = holder;
    s.date = QDate(2010, 3, 20);
    const SettlementResult r = AlterSettlement(s);
    QCOMPARE(r.message, message);
    QCOMPARE(r.recorded(), message.isEmpty());
    QCOMPARE(Amounts("000001"), amounts);
    // The net in `s` is not touched by the test, yet VLR_S must equal the new principal: the
    // alteration works it out afresh.
    if (r.recorded())
        QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Concat_WS('|', ID_POR, VLR_B, VLR_S) From COB_CB_BX")),
                 holder + QLatin1Char('|') + s.principal.toSql() + QLatin1Char('|') + s.principal.toSql());
}

void TestSettlements::withoutTestsAsTheReturnFileReader()
{
    // The bank took the money: posted inside a locked period, overpaid
    // with its balance floored at 0, the bank's net kept.
    Slip("000001", "G", "150", "150");
    TestDatabase::Exec(QStringLiteral("Insert Into POR_PER (ID_POR, DAT) Values ('00001', '2024-12-31')"));
    Settlement s = Pay("000001", "160,00", "0", "0", "15/03/2010");
    // Differs from the principal so that the two can be told apart: the balance is 150 - 160,
    // floored at 0, and the document's settled amount is the bank's 158,50, not 160,00.
    s.net = M("158,50");
    const SettlementResult r = RecordSettlement(s, SettlementTests::none(), {}, true);
    QVERIFY(r.recorded());
    QCOMPARE(Amounts("000001"), QStringLiteral("0.00|0.00|0.00|0.00|0.00|158.50"));
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select VLR_S From COB_CB_BX")), QStringLiteral("158,50"));
}

// Either thread may win, so the test asks for exactly one success and then looks at whichever
// lost. Had both acted on the balance of 150 they read, there would be two settlements for one
// slip.
void TestSettlements::twoStationsSettlingOneSlip()
{
    Slip("000001", "A", "150", "150");
    Payer a(QStringLiteral("payer_a")), b(QStringLiteral("payer_b"));
    a.start();
    b.start();
    // Both waits come before the results are read, and before the Payers go out of scope, as a
    // QThread must not be destroyed while running.
    a.wait();
    b.wait();
    QCOMPARE(int(a.result.recorded()) + int(b.result.recorded()), 1);
    const SettlementResult &refused = a.result.recorded() ? b.result : a.result;
    QCOMPARE(refused.message, kSettlementAboveBalanceMessage);
    QCOMPARE(Settlements(), 1);
    QCOMPARE(Amounts("000001"), QStringLiteral("0.00|0.00|0.00|0.00|0.00|150.00"));
}

void TestSettlements::wholeListNeverSettlesTwice_data()
{
    QTest::addColumn<bool>("answerLost");
    // Two stations hold the same list; the first one settles it.
    QTest::newRow("another station settled it") << false;
    // The answer to the list's unit was lost and the server was not back to
    // say whether it landed: the clerk presses again on the same list.
    QTest::newRow("same list again after a lost answer") << true;
}

void TestSettlements::wholeListNeverSettlesTwice()
{
    QFETCH(bool, answerLost);
    Slip("000001", "A", "150", "150");
    Slip("000002", "E", "80", "80");
    Slip("000003", "G", "50", "20", "30"); // partly settled by hand
    // Takes settlement key 000001 for the 30 already paid on 000003, so the list's own settlements
    // sort after it in storedRows().
    TestDatabase::Exec(QStringLiteral("Insert Into COB_CB_BX Values ('000001', '000003', '00001', '001', '', '', "
                                      "'2010-03-01', 30, 0, 0, 0, 0, 30)"));
    Slip("000004", "A", "0", "0"); // value 0, never settled
    const QStringList keys{"000001", "000002", "000003", "000004"};
    // Taken before the first press and used for both, so at the second press its digests describe
    // rows that have since changed.
    const QList<ListedRow> list = Listed(keys);
    // The hand-made settlement, then one for each listed document in list order. 000003 is settled
    // for its balance of 20.00, not its value of 50, and 000004 gets a row even though its amount
    // is 0.00.
    const QStringList stored{"000003|30.00|30.00", "000001|150.00|150.00", "000002|80.00|80.00",
                             "000003|20.00|20.00", "000004|0.00|0.00"};
    const QStringList amounts{"0.00|150.00", "0.00|80.00", "0.00|50.00", "0.00|0.00"};
    const auto storedRows = [] {
        return TestDatabase::Rows(
            QStringLiteral("Select Concat_WS('|', ID_COB_CB, VLR_B, VLR_S) From COB_CB_BX Order By ID_COB_CB_BX"));
    };
    const auto storedAmounts = [] {
        return TestDatabase::Rows(
            QStringLiteral("Select Concat_WS('|', SLD, VLR_BX) From COB_CB Order By ID_COB_CB"));
    };
    // The principal is 0 and the key is that of the first slip only; the document and amount of
    // each step come from the list and the stored balances.
    Settlement typed = Pay("000001", "0");
    int hooked = 0;
    const SettlementHook hook = [&](const Settlement &, const BillingDocument &) { ++hooked; };
    QList<SettlementResult> results;
    const ListStepDone done = [&](const SettlementResult &r) {
        results << r;
        return true;
    };
    // Declared outside the block below so that it outlives the connection running through it. When
    // no answer is lost it is built but carries nothing.
    CommitRelay relay(qEnvironmentVariableIntValue("ORBEX_TEST_PORT"));
    const QString name = QStringLiteral("first_station");
    {
        ConnectionSettings settings = TestDatabase::Settings(TestDatabase::SuiteName());
        if (answerLost)
            settings.port = relay.port();
        QSqlDatabase first = OpenConnection(name, settings);
        if (answerLost)
            relay.setMode(CommitRelay::Mode::LoseCommitAnswerRefuseOnce);
        RecordBalanceSettlements(typed, list, hook, done, first);
        if (answerLost) {
            // Told as not known; the unit landed all the same.
            QCOMPARE(results.size(), 1);
            QCOMPARE(int(results.first().outcome), int(SettlementResult::Outcome::DatabaseError));
            QVERIFY2(results.first().message.startsWith(QStringLiteral(
                         "A conexão com o servidor de banco de dados foi perdida ao concluir a gravação")),
                     qPrintable(results.first().message));
        } else {
            QCOMPARE(results.size(), 4);
            for (const SettlementResult &r : results)
                QVERIFY(r.recorded());
        }
        // Four in both cases: the hook runs for each settlement inside the unit, so it has already
        // run when the commit's answer goes missing.
        QCOMPARE(hooked, 4);
        QCOMPARE(storedRows(), stored);
        QCOMPARE(storedAmounts(), amounts);

        // The second press: on the same station after the lost answer, on
        // the main connection as the other station otherwise.
        const QSqlDatabase second = answerLost ? first : MainDb();
        results.clear();
        hooked = 0;
        RecordBalanceSettlements(typed, list, hook, done, second);
        // The second press tells each document separately, even where the first told a single lost
        // answer for the whole list.
        QCOMPARE(results.size(), 4);
        for (int i = 0; i < results.size(); ++i) {
            QCOMPARE(int(results.at(i).outcome), int(SettlementResult::Outcome::AlreadySettled));
            QCOMPARE(results.at(i).message, QStringLiteral("Boleto já baixado!"));
            QCOMPARE(results.at(i).settlement.documentKey, keys.at(i));
        }
        // Settled alone, the same.
        const SettlementResult alone = RecordBalanceSettlement(Pay("000004", "0"), {}, hook, second);
        QCOMPARE(int(alone.outcome), int(SettlementResult::Outcome::AlreadySettled));
        QCOMPARE(alone.message, QStringLiteral("Boleto já baixado!"));
        first.close();
    }
    QSqlDatabase::removeDatabase(name);
    // Reset before the second press, so this covers the list and the single call: a document
    // already settled does not reach the hook.
    QCOMPARE(hooked, 0);
    QCOMPARE(storedRows(), stored);
    QCOMPARE(storedAmounts(), amounts);
}

// The look goes by what the operation should have left behind. A settlement landed if its own row
// is there; an undo landed if that row is gone, so a later payment does not change the answer for
// an undo.
void TestSettlements::lostAnswerLookedUpByItsOwnRow_data()
{
    QTest::addColumn<bool>("undo");
    // Before the look, another station undoes the unit's settlement (or finds
    // it undone) and pays the document again, under a key of its own.
    QTest::addColumn<bool>("keyTakenMeanwhile");
    QTest::addColumn<SaveLookUp>("looked");
    QTest::newRow("settlement") << false << false << SaveLookUp::Landed;
    // The settlement's own row is gone: the other payment is not taken for it.
    QTest::newRow("settlement, undone and paid again meanwhile") << false << true << SaveLookUp::NotLanded;
    QTest::newRow("undo") << true << false << SaveLookUp::Landed;
    QTest::newRow("undo, paid again meanwhile") << true << true << SaveLookUp::Landed;
}

// A settlement or an undo whose commit answer was lost, the server away: the
// result carries what looks it up later, and the look asks for the
// settlement's own row, not for whatever row holds its key.
void TestSettlements::lostAnswerLookedUpByItsOwnRow()
{
    QFETCH(bool, undo);
    QFETCH(bool, keyTakenMeanwhile);
    QFETCH(SaveLookUp, looked);
    Slip("000001", "A", "150", "150");
    // Made on the main connection, before the relay is set, so the commit whose answer is lost is
    // that of the undo itself.
    if (undo)
        QVERIFY(RecordSettlement(Pay("000001", "30,00")).recorded());
    RelayedStation first;
    first.relay.setMode(CommitRelay::Mode::LoseCommitAnswerServerAway);
    const SettlementResult r = undo ? UndoSettlement(QStringLiteral("000001"), {}, {}, first.db())
                                    : RecordSettlement(Pay("000001", "20,00"), {}, {}, false, first.db());
    QCOMPARE(int(r.outcome), int(SettlementResult::Outcome::DatabaseError));
    QVERIFY(r.unconfirmed);
    QVERIFY(r.lostAnswer);
    QCOMPARE(r.settlement.key, QStringLiteral("000001"));
    // With the server away for this station, the look must admit it does not know, rather than
    // report either result.
    QCOMPARE(LookUpUnconfirmedSave(*r.lostAnswer), SaveLookUp::Unknown);
    if (keyTakenMeanwhile) {
        // Succeeds only because the settlement did land, despite its lost answer. In the undo case
        // the lost undo has already removed the row, so there is nothing left to undo.
        if (!undo)
            QVERIFY(UndoSettlement(QStringLiteral("000001")).recorded());
        const SettlementResult other = RecordSettlement(Pay("000001", "25,00"));
        // A key handed out is never handed out again, landed or not: the
        // other station's settlement has a key of its own.
        QCOMPARE(other.settlement.key, QStringLiteral("000002"));
    }
    first.relay.serverBack();
    QCOMPARE(LookUpUnconfirmedSave(*r.lostAnswer), looked);
}

// A whole list whose unit's answer was lost tells one result: the lost
// answer, with what the unit did row by row had it landed.
void TestSettlements::wholeListLostAnswerCarriesItsRows()
{
    Slip("000001", "A", "150", "150");
    Slip("000002", "E", "80", "80");
    QList<SettlementResult> results;
    const ListStepDone done = [&](const SettlementResult &r) {
        results << r;
        return true;
    };
    RelayedStation first;
    first.relay.setMode(CommitRelay::Mode::LoseCommitAnswerServerAway);
    RecordBalanceSettlements(Pay("000001", "0"), Listed({"000001", "000002"}), {}, done, first.db());
    QCOMPARE(results.size(), 1);
    // QVERIFY leaves the test on failure, so these two checks also protect the dereferences below.
    QVERIFY(results.first().lostAnswer);
    QVERIFY(results.first().unitSteps);
    QStringList steps;
    for (const SettlementResult &r : *results.first().unitSteps)
        steps << QStringLiteral("%1|%2|%3").arg(int(r.outcome)).arg(r.settlement.documentKey, r.settlement.net.toText());
    // The typed principal was 0, so each net comes from the slip's own balance: 150,00 and 80,00.
    QCOMPARE(steps, (QStringList{"0|000001|150,00", "0|000002|80,00"}));
    first.relay.serverBack();
    QCOMPARE(LookUpUnconfirmedSave(*results.first().lostAnswer), SaveLookUp::Landed);
    QCOMPARE(Settlements(), 2);
}

void TestSettlements::lookCutWhileItsRowTravelsIsNoNotLanded_data()
{
    QTest::addColumn<int>("cuts");
    QTest::addColumn<SaveLookUp>("looked");
    QTest::newRow("cut once, read again") << 1 << SaveLookUp::Landed;
    QTest::newRow("cut twice") << 2 << SaveLookUp::Unknown;
}

// The look after a settlement's lost answer whose own answer the server cuts
// off while the settlement's row travels: read again, or unknown; never
// "nothing was saved" for a settlement that landed.
void TestSettlements::lookCutWhileItsRowTravelsIsNoNotLanded()
{
    QFETCH(int, cuts);
    QFETCH(SaveLookUp, looked);
    Slip("000001", "A", "150", "150");
    RelayedStation first;
    first.relay.setMode(CommitRelay::Mode::LoseCommitAnswerServerAway);
    // Not const: LookUpLostSettlement below takes this result and brings it up to date with what
    // it finds.
    SettlementResult r = RecordSettlement(Pay("000001", "20,00"), {}, {}, false, first.db());
    QVERIFY(r.unconfirmed);
    QVERIFY(r.lostAnswer);
    first.relay.serverBack();
    // The text picks out the query to cut, the one comparing VLR_S with MySQL's null-safe
    // equality, so other queries of the look pass untouched.
    first.relay.cutNextSelect(1 << 30, "VLR_S <=>", cuts);
    QCOMPARE(LookUpLostSettlement(r), looked);
    // Proves that the cuts really took place; without it, a look whose query no longer matched the
    // text would pass the first row untested.
    QCOMPARE(first.relay.cuts(), cuts);
    // An unknown answer must leave the result still open to a later look. The cuts are used up by
    // now, so the next look gets through and finds the settlement.
    if (looked == SaveLookUp::Unknown) {
        QVERIFY(r.unconfirmed);
        QVERIFY(r.lostAnswer);
        QCOMPARE(LookUpLostSettlement(r), SaveLookUp::Landed);
    }
    // Both rows end here: once the look has found the settlement, the result itself counts as
    // recorded.
    QVERIFY(r.recorded());
    QCOMPARE(Settlements(), 1);
}

// Runs the suite with a QCoreApplication, so no display is needed. The .moc include after it is
// required because a class with Q_OBJECT is defined in this source file rather than in a header.
QTEST_GUILESS_MAIN(TestSettlements)
#include "tst_settlements.moc"
