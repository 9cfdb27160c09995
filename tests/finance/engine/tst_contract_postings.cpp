// The monthly postings of contracts and fixed costs: due dates and history
// suffixes of the chosen month, the postings written (keys, amounts, REF),
// a month posted again only when the caller accepted it, and a run written
// whole or not at all (a failure in its middle, the end of the key range).
#include "finance/engine/contract_postings.h"

#include "common/sql.h"
#include "common/unit_of_work.h"
#include "support/test_database.h"

#include <QtTest>

namespace {

// Tests the monthly posting run on two levels. ContractPosting() is checked alone on a row built
// in memory by Row(), while GenerateContractPostings() runs against the test database:
// AddContract() fills CONFIX, the run turns the listed keys into LAN rows, and Count() and
// Scalar() read them back. The tests share those tables, so init() empties them before each one. A
// repeated month depends on the last argument of the run, the number of already posted contracts
// that the caller accepted.
ContractRow Row(const QString &dueDay, const QString &ref)
{
    ContractRow r;
    r.key = QStringLiteral("000012");
    r.type = QStringLiteral("D");
    r.history = QStringLiteral("ALUGUEL");
    // Brazilian notation: the dot groups thousands and the comma starts the cents, so this is
    // 1500.00.
    r.amount = Amount::fromText(u"1.500,00");
    r.dueDay = dueDay;
    r.reference = ref;
    return r;
}

// The values are positional, so they must follow the column order of CONFIX, and a column added to
// the table breaks this insert. The amount goes in unquoted and has to be written as an SQL
// number, such as 1500.00. The texts passed through SqlQuote may hold quotes and backslashes.
void AddContract(const QString &key, const QString &type, const QString &amount, const QString &dueDay,
                 const QString &ref, const QString &history = QStringLiteral("ALUGUEL"))
{
    TestDatabase::Exec(QStringLiteral("Insert Into CONFIX Values (") + SqlQuote(key) + ", " + SqlQuote(type)
                       + ", '001', '000001', '00001', '001', 'NF 7', '2010-01-01', '2010-01-31', "
                       + SqlQuote(history) + ", 'Sim', " + amount + ", '002', " + SqlQuote(dueDay) + ", "
                       + SqlQuote(ref) + ", '1', 'obs')");
}

// The default condition is the constant 1, true for each row, so Count() without an argument gives
// the size of LAN.
int Count(const QString &where = QStringLiteral("1"))
{
    return TestDatabase::Scalar(QStringLiteral("Select Count(*) From LAN Where ") + where).toInt();
}

} // namespace

class TestContractPostings : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void dueDateAndSuffix_data();
    void dueDateAndSuffix();
    void postingOfARow();
    void year_data();
    void year();
    void generationWritesListedRowsInOrder();
    void twoRunsForOneMonthGiveTwoPostings();
    void monthPostedAgainOnlyWhenAccepted();
    void emptyListWritesNothing();
    void failureInTheMiddleLeavesNothing();
    void keyRangeRefusesTheWholeRun();
};

void TestContractPostings::initTestCase()
{
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    // The database is made once for the class; between tests only the rows are cleared.
    QVERIFY(TestDatabase::CreateAndOpen());
}

void TestContractPostings::init()
{
    // failureInTheMiddleLeavesNothing() does not drop its trigger, so it is removed here before
    // the next test inserts into LAN.
    TestDatabase::Exec(QStringLiteral("Drop Trigger If Exists LAN_FAIL"));
    TestDatabase::Exec(QStringLiteral("Delete From LAN"));
    TestDatabase::Exec(QStringLiteral("Delete From CONFIX"));
}

// The reference moves only the month named in the history: "0" is the previous one, "1" the
// current one and "2" the next. The due date stays in the chosen month, with the day cut to the
// month's last one, so day 30 in February 2012 falls on the 29th.
void TestContractPostings::dueDateAndSuffix_data()
{
    QTest::addColumn<QString>("dueDay");
    QTest::addColumn<QString>("ref");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<QDate>("due");
    QTest::addColumn<QString>("history");
    QTest::newRow("leap February") << "30" << "1" << 2012 << 2 << QDate(2012, 2, 29) << "ALUGUEL - 02 / 2012";
    QTest::newRow("common February") << "30" << "1" << 2011 << 2 << QDate(2011, 2, 28) << "ALUGUEL - 02 / 2011";
    QTest::newRow("31 in April") << "31" << "1" << 2010 << 4 << QDate(2010, 4, 30) << "ALUGUEL - 04 / 2010";
    // Stepping back from January changes the year as well: the suffix reads 12 / 2010 while the
    // due date stays in 2011.
    QTest::newRow("previous in January") << "15" << "0" << 2011 << 1 << QDate(2011, 1, 15)
                                         << "ALUGUEL - 12 / 2010";
    QTest::newRow("previous in June") << "05" << "0" << 2011 << 6 << QDate(2011, 6, 5) << "ALUGUEL - 05 / 2011";
    QTest::newRow("next in December") << "10" << "2" << 2010 << 12 << QDate(2010, 12, 10)
                                      << "ALUGUEL - 01 / 2011";
    QTest::newRow("next in July") << "01" << "2" << 2010 << 7 << QDate(2010, 7, 1) << "ALUGUEL - 08 / 2010";
    QTest::newRow("current in March") << "20" << "1" << 2010 << 3 << QDate(2010, 3, 20) << "ALUGUEL - 03 / 2010";
    // A reference outside 0 to 2 adds no suffix, and the due date is still worked out.
    QTest::newRow("unknown reference") << "20" << "9" << 2010 << 3 << QDate(2010, 3, 20) << "ALUGUEL";
}

void TestContractPostings::dueDateAndSuffix()
{
    QFETCH(QString, dueDay);
    QFETCH(QString, ref);
    QFETCH(int, year);
    QFETCH(int, month);
    const PostingRecord p = ContractPosting(Row(dueDay, ref), year, month, QDate(2010, 1, 5));
    QTEST(p.dueDate, "due");
    QTEST(p.history, "history");
}

void TestContractPostings::postingOfARow()
{
    const PostingRecord p = ContractPosting(Row(QStringLiteral("10"), QStringLiteral("1")), 2010, 3, QDate(2010, 3, 2));
    // REF is the contract's type letter followed by its key, "D" and "000012". The later tests use
    // it to find the postings of one contract.
    QCOMPARE(p.reference, QStringLiteral("D000012"));
    QCOMPARE(p.amount, Amount::fromText(u"1.500,00"));
    // A new posting is wholly open: the balance equals the amount and nothing is settled yet.
    QCOMPARE(p.balance, p.amount);
    QCOMPARE(p.settled, Amount());
    QCOMPARE(p.fine, Amount());
    QCOMPARE(p.issueDate, QDate(2010, 3, 2));
    // Billing data is left blank on a posting made from a contract.
    QVERIFY(p.lot.isEmpty() && p.ourNumber.isEmpty() && p.barCode.isEmpty() && p.barText.isEmpty());
}

void TestContractPostings::year_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("year");
    QTest::newRow("four digits") << "2011" << 2011;
    QTest::newRow("three digits") << "201" << -1;
    // Four characters long but only three of them digits, so checking the length alone would let
    // it pass.
    QTest::newRow("masked blanks") << "201_" << -1;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("five digits") << "20111" << -1;
}

void TestContractPostings::year()
{
    QFETCH(QString, text);
    QFETCH(int, year);
    // The function returns an optional; -1 stands for "no year" in the data rows.
    QCOMPARE(ContractRunYear(text).value_or(-1), year);
}

void TestContractPostings::generationWritesListedRowsInOrder()
{
    // The history holds an apostrophe and one backslash (doubled here by C++). Both must survive
    // being read from CONFIX and written to LAN.
    AddContract(QStringLiteral("000012"), QStringLiteral("D"), QStringLiteral("1500.00"), QStringLiteral("30"),
                QStringLiteral("1"), QStringLiteral("ALUGUEL D'ÁGUA \\ SALA"));
    AddContract(QStringLiteral("000003"), QStringLiteral("C"), QStringLiteral("250.10"), QStringLiteral("05"),
                QStringLiteral("0"));
    // This contract exists but is not in the list given to the run, so no posting may carry its
    // REF.
    AddContract(QStringLiteral("000004"), QStringLiteral("C"), QStringLiteral("9.99"), QStringLiteral("05"),
                QStringLiteral("0"));
    // The highest key in LAN is 000041, so the run has to go on from 000042.
    TestDatabase::Exec(QStringLiteral("Insert Into LAN (ID_LAN, TIP) Values ('000041', 'C')"));
    // The keys are listed against their numeric order. Contract 000012 must get 000042 and 000003
    // must get 000043, which shows that the list decides the order.
    const QList<PostingRecord> written = GenerateContractPostings(
        {QStringLiteral("000012"), QStringLiteral("000003")}, 2012, 2, QDate(2012, 1, 20));
    QCOMPARE(written.size(), 2);
    QCOMPARE(written[0].key, QStringLiteral("000042"));
    QCOMPARE(written[1].key, QStringLiteral("000043"));
    // Concat gives NULL as soon as one part is NULL, so this also requires LOT to be stored as an
    // empty text. Day 30 becomes 2012-02-29, and '002' and 'NF 7' are the values AddContract() put
    // in the contract.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral(
                 "Select Concat(TIP, '|', VLR, '|', SLD, '|', VLR_BX, '|', MUL, '|', REF, '|', DAT_V, '|', DAT_E, "
                 "'|', HIS, '|', LOT, '|', ID_TIP_COB, '|', DOC) From LAN Where ID_LAN = '000042'")),
             QStringLiteral("D|1500.00|1500.00|0.00|0.00|D000012|2012-02-29|2012-01-20|ALUGUEL D'ÁGUA \\ SALA - 02 / "
                            "2012||002|NF 7"));
    // With reference 0 the history names January while the posting falls due in February.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral(
                 "Select Concat(TIP, '|', VLR, '|', REF, '|', DAT_V, '|', HIS) From LAN Where ID_LAN = '000043'")),
             QStringLiteral("C|250.10|C000003|2012-02-05|ALUGUEL - 01 / 2012"));
    QCOMPARE(Count(QStringLiteral("REF = 'C000004'")), 0);
}

void TestContractPostings::twoRunsForOneMonthGiveTwoPostings()
{
    AddContract(QStringLiteral("000001"), QStringLiteral("C"), QStringLiteral("10.00"), QStringLiteral("10"),
                QStringLiteral("1"));
    AddContract(QStringLiteral("000002"), QStringLiteral("D"), QStringLiteral("20.00"), QStringLiteral("10"),
                QStringLiteral("1"));
    const QStringList keys{QStringLiteral("000001"), QStringLiteral("000002")};
    GenerateContractPostings(keys, 2011, 5, QDate(2011, 5, 1));
    // Both contracts are already posted for May, so the run is told that 2 are accepted. With 0 or
    // 1 it would throw, as monthPostedAgainOnlyWhenAccepted() shows.
    GenerateContractPostings(keys, 2011, 5, QDate(2011, 5, 1), MainDb(), 2);
    QCOMPARE(Count(QStringLiteral("REF = 'C000001'")), 2);
    QCOMPARE(Count(QStringLiteral("REF = 'D000002'")), 2);
    // Two runs of two contracts on an empty table use the keys 000001 to 000004 without a gap.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Max(ID_LAN) From LAN")), QStringLiteral("000004"));
}

void TestContractPostings::monthPostedAgainOnlyWhenAccepted()
{
    for (const char *key : {"000001", "000002", "000003"})
        AddContract(QString::fromLatin1(key), QStringLiteral("D"), QStringLiteral("10.00"), QStringLiteral("31"),
                    QStringLiteral("1"));
    // Postings of another month, of a contract of the other type with the
    // same number and a posting typed by hand do not count.
    TestDatabase::Exec(QStringLiteral("Insert Into LAN (ID_LAN, TIP, DAT_V, REF) Values "
                                      "('000001', 'D', '2011-04-30', 'D000001'), ('000002', 'D', '2011-06-01', "
                                      "'D000001'), ('000003', 'C', '2011-05-10', 'C000002'), "
                                      "('000004', 'D', '2011-05-10', '')"));
    const QStringList keys{QStringLiteral("000001"), QStringLiteral("000002"), QStringLiteral("000003")};
    QCOMPARE(ContractsPostedInMonth(keys, 2011, 5), 0);
    // Posts only the first two contracts, so the full list counts 2 and the third key alone counts
    // 0.
    GenerateContractPostings(keys.mid(0, 2), 2011, 5, QDate(2011, 5, 1));
    QCOMPARE(ContractsPostedInMonth(keys, 2011, 5), 2);
    QCOMPARE(ContractsPostedInMonth(keys.mid(2), 2011, 5), 0);
    QCOMPARE(ContractMonthRepeatQuestion(2011, 5, 2),
             QStringLiteral("Já existem lançamentos de 05/2011 para 2 contrato(s). Deseja lançar novamente?"));
    // Another station posted the month for one of them meanwhile: the run
    // counts inside its unit and writes nothing of what it was told.
    for (int accepted : {0, 1}) {
        // Stays at -1 if the run does not throw, which fails the comparison with 2 below.
        int counted = -1;
        try {
            GenerateContractPostings(keys, 2011, 5, QDate(2011, 5, 1), MainDb(), accepted);
        } catch (const ContractMonthAlreadyPosted &e) {
            counted = e.contracts;
        }
        QCOMPARE(counted, 2);
        // The four rows inserted by hand and the two postings of the first run; the refused runs
        // added nothing, not even for contract 000003.
        QCOMPARE(Count(), 6);
    }
    // Once 2 are accepted the whole list is posted, the two repeated contracts along with the new
    // one.
    QCOMPARE(GenerateContractPostings(keys, 2011, 5, QDate(2011, 5, 1), MainDb(), 2).size(), 3);
    // Two postings from the first run and three from this one. May has 31 days, so the due day is
    // not cut, and none of the rows inserted by hand falls on that date.
    QCOMPARE(Count(QStringLiteral("DAT_V = '2011-05-31'")), 5);
}

void TestContractPostings::emptyListWritesNothing()
{
    QVERIFY(GenerateContractPostings({}, 2011, 5, QDate(2011, 5, 1)).isEmpty());
    QCOMPARE(Count(), 0);
}

void TestContractPostings::failureInTheMiddleLeavesNothing()
{
    for (const char *key : {"000001", "000002", "000003"})
        AddContract(QString::fromLatin1(key), QStringLiteral("C"), QStringLiteral("10.00"), QStringLiteral("10"),
                    QStringLiteral("1"));
    // The trigger refuses only the second of the three contracts, so the failure falls between two
    // rows that LAN would accept. A run without a transaction around it could leave the first
    // posting behind.
    TestDatabase::Exec(QStringLiteral(
        "Create Trigger LAN_FAIL Before Insert On LAN For Each Row "
        "If NEW.REF = 'C000002' Then Signal SQLSTATE '45000' Set MESSAGE_TEXT = 'recusado pelo teste'; End If"));
    bool thrown = false;
    try {
        GenerateContractPostings({QStringLiteral("000001"), QStringLiteral("000002"), QStringLiteral("000003")},
                                 2011, 5, QDate(2011, 5, 1));
    } catch (const std::exception &e) {
        thrown = true;
        // The trigger's own text must reach the exception, which proves that the run failed here
        // and not for some other reason.
        QVERIFY2(QString::fromUtf8(e.what()).contains(QStringLiteral("recusado pelo teste")), e.what());
    }
    QVERIFY(thrown);
    QCOMPARE(Count(), 0);
}

void TestContractPostings::keyRangeRefusesTheWholeRun()
{
    for (const char *key : {"000001", "000002", "000003"})
        AddContract(QString::fromLatin1(key), QStringLiteral("D"), QStringLiteral("10.00"), QStringLiteral("10"),
                    QStringLiteral("1"));
    // Keys have six digits, so after 999997 only 999998 and 999999 are left: two keys for three
    // contracts.
    TestDatabase::Exec(QStringLiteral("Insert Into LAN (ID_LAN, TIP) Values ('999997', 'C')"));
    const QStringList keys{QStringLiteral("000001"), QStringLiteral("000002"), QStringLiteral("000003")};
    QVERIFY_THROWS_EXCEPTION(KeyRangeFull, GenerateContractPostings(keys, 2011, 5, QDate(2011, 5, 1)));
    // Only the row inserted above is left; the two postings that would have fitted are not written
    // either.
    QCOMPARE(Count(), 1);
    // Two still fit.
    QCOMPARE(GenerateContractPostings(keys.mid(0, 2), 2011, 5, QDate(2011, 5, 1)).last().key,
             QStringLiteral("999999"));
}

QTEST_GUILESS_MAIN(TestContractPostings)
#include "tst_contract_postings.moc"
