// The billing run's small rules: the re-dated fine text, the ward's price and the year.
#include "billing/engine/billing_run_rules.h"

#include <QtTest>

// Runs three small billing functions against fixed inputs and compares exact results, with no
// database or stored state. The fine text and year cases come from QtTest data tables, while the
// ward prices are checked directly.
class TestBillingRunRules : public QObject {
    Q_OBJECT
private slots:
    void redatedFine_data();
    void redatedFine();
    void wardPrice();
    void runYear_data();
    void runYear();
};

void TestBillingRunRules::redatedFine_data()
{
    QTest::addColumn<QString>("fine");
    QTest::addColumn<QString>("redated");
    QTest::newRow("amount kept, date replaced")
        << "MULTA  DE  R$       3,00  APÓS  10/01/2025" << "MULTA  DE  R$       3,00  APÓS  10/03/2025";
    QTest::newRow("ten characters") << "10/01/2025" << "10/03/2025";
    // The date takes the place of the last ten characters, so a text with none becomes the date
    // alone.
    QTest::newRow("empty") << "" << "10/03/2025";
}

void TestBillingRunRules::redatedFine()
{
    QFETCH(QString, fine);
    QFETCH(QString, redated);
    QCOMPARE(RedatedFineText(fine, QDate(2025, 3, 10)), redated);
}

void TestBillingRunRules::wardPrice()
{
    const Amount ward = Amount::fromCents(18000);
    const Amount room = Amount::fromCents(25000);
    QCOMPARE(PriceForWard(QStringLiteral("Enfermaria"), ward, room), std::optional<Amount>(ward));
    QCOMPARE(PriceForWard(QStringLiteral("Apartamento"), ward, room), std::optional<Amount>(room));
    // A null ward name yields no price at all, neither the ward's nor the room's.
    QCOMPARE(PriceForWard(QString(), ward, room), std::nullopt);
}

void TestBillingRunRules::runYear_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("year");
    QTest::newRow("2025") << "2025" << 2025;
    QTest::newRow("2000") << "2000" << 2000;
    // Years before 2000 are refused here, and 0 stands for a refusal because the check unwraps the
    // optional with value_or(0).
    QTest::newRow("1999") << "1999" << 0;
    QTest::newRow("three digits") << "202 " << 0;
    QTest::newRow("blank mask") << "    " << 0;
    QTest::newRow("letters") << "20a5" << 0;
}

void TestBillingRunRules::runYear()
{
    QFETCH(QString, text);
    QFETCH(int, year);
    QCOMPARE(RunYear(text).value_or(0), year);
}

QTEST_GUILESS_MAIN(TestBillingRunRules)
#include "tst_billing_run_rules.moc"
