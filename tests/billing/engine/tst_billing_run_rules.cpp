// The billing run's small rules: due dates cut to the month, the
// reference-month text, the re-dated fine text, the ward's price and the year.
#include "billing/engine/billing_run_rules.h"

#include <QtTest>

class TestBillingRunRules : public QObject {
    Q_OBJECT
private slots:
    void dueDate_data();
    void dueDate();
    void referenceMonth_data();
    void referenceMonth();
    void redatedFine_data();
    void redatedFine();
    void wardPrice();
    void runYear_data();
    void runYear();
};

void TestBillingRunRules::dueDate_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<QDate>("due");
    QTest::newRow("31 in April") << 2025 << 4 << 31 << QDate(2025, 4, 30);
    QTest::newRow("30 in a leap February") << 2024 << 2 << 30 << QDate(2024, 2, 29);
    QTest::newRow("30 in a common February") << 2025 << 2 << 30 << QDate(2025, 2, 28);
    QTest::newRow("29 in a century February") << 2100 << 2 << 29 << QDate(2100, 2, 28);
    QTest::newRow("15 kept") << 2025 << 3 << 15 << QDate(2025, 3, 15);
    QTest::newRow("31 in December") << 2025 << 12 << 31 << QDate(2025, 12, 31);
    QTest::newRow("no month 13") << 2025 << 13 << 10 << QDate();
}

void TestBillingRunRules::dueDate()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, day);
    QFETCH(QDate, due);
    QCOMPARE(DueDateOfDay(year, month, day), due);
}

void TestBillingRunRules::referenceMonth_data()
{
    QTest::addColumn<QString>("ref");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("year");
    QTest::addColumn<QString>("text");
    QTest::newRow("previous of January") << "0" << 1 << 2025 << " - 12 / 2024";
    QTest::newRow("previous of March") << "0" << 3 << 2025 << " - 02 / 2025";
    QTest::newRow("current March") << "1" << 3 << 2025 << " - 03 / 2025";
    QTest::newRow("next of December") << "2" << 12 << 2025 << " - 01 / 2026";
    QTest::newRow("next of March") << "2" << 3 << 2025 << " - 04 / 2025";
    QTest::newRow("unknown rule") << "7" << 3 << 2025 << "";
    QTest::newRow("empty rule") << "" << 3 << 2025 << "";
}

void TestBillingRunRules::referenceMonth()
{
    QFETCH(QString, ref);
    QFETCH(int, month);
    QFETCH(int, year);
    QFETCH(QString, text);
    QCOMPARE(ReferenceMonthText(ref, month, year), text);
}

void TestBillingRunRules::redatedFine_data()
{
    QTest::addColumn<QString>("fine");
    QTest::addColumn<QString>("redated");
    QTest::newRow("amount kept, date replaced")
        << "MULTA  DE  R$       3,00  APÓS  10/01/2025" << "MULTA  DE  R$       3,00  APÓS  10/03/2025";
    QTest::newRow("ten characters") << "10/01/2025" << "10/03/2025";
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
    QCOMPARE(PriceForWard(QString(), ward, room), std::nullopt);
}

void TestBillingRunRules::runYear_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("year");
    QTest::newRow("2025") << "2025" << 2025;
    QTest::newRow("2000") << "2000" << 2000;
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
