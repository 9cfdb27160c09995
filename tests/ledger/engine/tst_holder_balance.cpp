// Holder balances on a real database: posting credits and debits, billing
// settlements, the day boundary and holders that keep no balance.
#include "ledger/engine/holder_balance.h"
#include "support/test_database.h"

#include <QtTest>

// Checks a holder's balance at a day and the movement still to come after it, from settlement rows
// inserted straight into the test database. initTestCase builds one data set that the tests share,
// and settle() writes its posting settlements. The balance takes in settlements up to and
// including the day, the future movement the later ones. centsAddUpExactly() deletes a row that
// balanceAndFutureMovement() counts on, so it must stay declared after it, as Qt runs the slots in
// that order.
class TestHolderBalance : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void balanceAndFutureMovement_data();
    void balanceAndFutureMovement();
    void movingTheDayKeepsTheTotal();
    void centsAddUpExactly();

private:
    static void settle(const QString &id, const QString &lan, const QString &holder, const QString &day,
                       const QString &amount);
};

// The row carries no credit or debit mark; that comes from the LAN row named by lan. The amount
// goes unquoted into the SQL, so it needs a decimal point, unlike the expected texts with their
// comma.
void TestHolderBalance::settle(const QString &id, const QString &lan, const QString &holder, const QString &day,
                               const QString &amount)
{
    TestDatabase::Exec(QStringLiteral("Insert Into LAN_BX (ID_LAN_BX, ID_LAN, ID_POR, DAT_B, VLR_S) Values "
                                      "('%1', '%2', '%3', '%4', %5)")
                           .arg(id, lan, holder, day, amount));
}

void TestHolderBalance::initTestCase()
{
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    // The 500.00 of holder 00001 does not enter its balance, which is expected to be 0,00 before
    // the first settlement. The 'Sim' or 'Não' after the number decides whether the holder keeps a
    // balance.
    TestDatabase::Exec(QStringLiteral("Insert Into POR Values ('00001', 'CAIXA', 500.00, 'Sim', 'Não'), "
                                      "('00002', 'BANCO SEM SALDO', 500.00, 'Não', 'Não'), "
                                      "('00003', 'BANCO VAZIO', 0, 'Sim', 'Não'), "
                                      "('00004', 'CENTAVOS', 0, 'Sim', 'Sim')"));
    // These postings name no holder. The holder is taken from the settlement, which is why 000001
    // and 000003 can serve several holders below.
    TestDatabase::Exec(QStringLiteral("Insert Into LAN (ID_LAN, TIP) Values ('000001', 'C'), ('000002', 'D'), "
                                      "('000003', 'C'), ('000004', 'D')"));
    // Holder 00001: credit 1000,00 on 10/03, debit 250,40 on 15/03, credit
    // 99,99 in the future (01/04), debit 0,59 on 20/03.
    settle(QStringLiteral("000001"), QStringLiteral("000001"), QStringLiteral("00001"), QStringLiteral("2024-03-10"),
           QStringLiteral("1000.00"));
    settle(QStringLiteral("000002"), QStringLiteral("000002"), QStringLiteral("00001"), QStringLiteral("2024-03-15"),
           QStringLiteral("250.40"));
    settle(QStringLiteral("000003"), QStringLiteral("000003"), QStringLiteral("00001"), QStringLiteral("2024-04-01"),
           QStringLiteral("99.99"));
    settle(QStringLiteral("000004"), QStringLiteral("000004"), QStringLiteral("00001"), QStringLiteral("2024-03-20"),
           QStringLiteral("0.59"));
    // Billing settlements of 00001: 35,50 on 15/03, 14,50 on 25/03.
    TestDatabase::Exec(QStringLiteral("Insert Into COB_CB_BX (ID_COB_CB_BX, ID_POR, DAT_B, VLR_S) Values "
                                      "('000001', '00001', '2024-03-15', 35.50), "
                                      "('000002', '00001', '2024-03-25', 14.50), "
                                      "('000003', '00002', '2024-03-01', 77.00)"));
    // Holder 00002 keeps no balance, whatever it settled.
    settle(QStringLiteral("000005"), QStringLiteral("000001"), QStringLiteral("00002"), QStringLiteral("2024-03-01"),
           QStringLiteral("123.45"));
    // Holder 00004: ten credits of 0,10 and a debit of 1,00 on one day, which
    // floating-point sums leave a hair away from zero.
    for (int i = 0; i < 10; ++i)
        settle(QStringLiteral("1000%1").arg(i), QStringLiteral("000003"), QStringLiteral("00004"),
               QStringLiteral("2024-05-02"), QStringLiteral("0.10"));
    settle(QStringLiteral("100010"), QStringLiteral("000004"), QStringLiteral("00004"), QStringLiteral("2024-05-02"),
           QStringLiteral("1.00"));
    settle(QStringLiteral("100011"), QStringLiteral("000003"), QStringLiteral("00004"), QStringLiteral("2024-05-02"),
           QStringLiteral("0.01"));
}

void TestHolderBalance::balanceAndFutureMovement_data()
{
    QTest::addColumn<QString>("holder");
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("balance");
    QTest::addColumn<QString>("future");
    // Postings give 1000,00 - 250,40 - 0,59 + 99,99 = 849,00 and billing adds 35,50 + 14,50, so
    // 899,00 is still to come.
    QTest::newRow("before every settlement") << "00001" << "2024-03-09" << "0,00" << "899,00";
    // With 1000,00 now in the balance, 899,00 - 1000,00 = -101,00 remains: the future movement can
    // be negative.
    QTest::newRow("credit settled on the day counts") << "00001" << "2024-03-10" << "1000,00" << "-101,00";
    // 1000,00 - 250,40 + 35,50 = 785,10; the rest is -0,59 + 14,50 + 99,99 = 113,90.
    QTest::newRow("debit and billing credit of one day") << "00001" << "2024-03-15" << "785,10" << "113,90";
    // 785,10 - 0,59 + 14,50 = 799,01, and only the credit of 01/04 is left.
    QTest::newRow("after the last past settlement") << "00001" << "2024-03-31" << "799,01" << "99,99";
    QTest::newRow("everything settled") << "00001" << "2024-12-31" << "899,00" << "0,00";
    QTest::newRow("holder without balance") << "00002" << "2024-12-31" << "0,00" << "0,00";
    QTest::newRow("no settlements") << "00003" << "2024-03-15" << "0,00" << "0,00";
    // An unknown holder code reads as zero in both figures, not as an error.
    QTest::newRow("unknown holder") << "99999" << "2024-03-15" << "0,00" << "0,00";
    QTest::newRow("one centavo is kept") << "00004" << "2024-05-02" << "0,01" << "0,00";
}

void TestHolderBalance::balanceAndFutureMovement()
{
    QFETCH(QString, holder);
    QFETCH(QString, day);
    QFETCH(QString, balance);
    QFETCH(QString, future);
    QCOMPARE(HolderBalanceAt(holder, day).toText(), balance);
    QCOMPARE(HolderFutureMovement(holder, day).toText(), future);
}

// Each settlement falls on one side of the day, so balance plus future movement must not change as
// the day moves. The loop crosses all the settlement days of 00001, from 10/03 to 01/04; a row
// missed or counted twice at the boundary would change the sum.
void TestHolderBalance::movingTheDayKeepsTheTotal()
{
    // By 2099 nothing is left in the future, so the balance alone is the total.
    const Amount total = HolderBalanceAt(QStringLiteral("00001"), QDate(2099, 1, 1));
    for (QDate day(2024, 3, 1); day <= QDate(2024, 4, 5); day = day.addDays(1))
        QCOMPARE(HolderBalanceAt(QStringLiteral("00001"), day) + HolderFutureMovement(QStringLiteral("00001"), day),
                 total);
}

void TestHolderBalance::centsAddUpExactly()
{
    // Ten times 0,10 less 1,00 is exactly zero; a sum in floating point would
    // need a rounding window to say so.
    TestDatabase::Exec(QStringLiteral("Delete From LAN_BX Where ID_LAN_BX = '100011'"));
    // Row 100011 held the extra 0,01, so without it the credits and the debit cancel out.
    QVERIFY(HolderBalanceAt(QStringLiteral("00004"), QStringLiteral("2024-05-02")).isZero());
}

QTEST_GUILESS_MAIN(TestHolderBalance)
#include "tst_holder_balance.moc"
