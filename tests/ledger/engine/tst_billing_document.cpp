// The money rules the billing forms ask of the ledger: a pre-billing
// template's balance, a company slip's value from its marked members, and
// the member slip's "second slip this month" question.
#include "ledger/engine/billing_document.h"
#include "support/test_database.h"

#include <QtTest>

// Checks three ledger functions with tables of small cases. Two are given nothing but amounts,
// converted from the text a user would type and compared as text again; the third is asked about
// documents in COB_CB and depends on the two rows inserted before the first test. Those rows sit
// on neighbouring days either side of a month's end, so that the month boundary, the kind and the
// payer can each be varied alone.
class TestBillingDocument : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void preBillingBalance_data();
    void preBillingBalance();
    void companySlipValue_data();
    void companySlipValue();
    void payerHasDocumentInMonth_data();
    void payerHasDocumentInMonth();
};

void TestBillingDocument::initTestCase()
{
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    // Member 00007 has a slip due on the last day of February 2024; company
    // slip 000002 of the same payer code falls in March.
    TestDatabase::Exec(QStringLiteral("Insert Into COB_CB (ID_COB_CB, TIP, ID_EMPASS, DAT_V, VLR, SLD, VLR_BX) Values "
                                      "('000001', 'A', '00007', '2024-02-29', 10, 10, 0), "
                                      "('000002', 'E', '00007', '2024-03-01', 10, 10, 0)"));
}

void TestBillingDocument::preBillingBalance_data()
{
    // Each amount as typed; an empty text is an amount left empty.
    QTest::addColumn<QStringList>("amounts");
    QTest::addColumn<QString>("balance");
    QTest::newRow("all typed") << QStringList{"10,00", "2,50", "0,00"} << "12,50";
    QTest::newRow("a deduction") << QStringList{"10,00", "-3,00"} << "7,00";
    // A single empty amount makes the whole balance zero; the 15,00 of the other two is not shown
    // as a partial sum.
    QTest::newRow("one left empty") << QStringList{"10,00", "", "5,00"} << "0,00";
    QTest::newRow("the last left empty") << QStringList{"10,00", ""} << "0,00";
    QTest::newRow("none") << QStringList{} << "0,00";
}

void TestBillingDocument::preBillingBalance()
{
    QFETCH(QStringList, amounts);
    QFETCH(QString, balance);
    QList<std::optional<Amount>> typed;
    // Keeps an amount left empty apart from a typed "0,00": the first becomes nullopt, the second
    // a real zero that still lets the sum stand.
    for (const QString &a : amounts)
        typed << (a.isEmpty() ? std::nullopt : std::optional<Amount>(Amount::fromText(a)));
    QCOMPARE(PreBillingBalance(typed).toText(), balance);
}

void TestBillingDocument::companySlipValue_data()
{
    QTest::addColumn<QStringList>("members");
    QTest::addColumn<QString>("value"); // empty: the typed value stays
    QTest::newRow("two members") << QStringList{"12,34", "0,66"} << "13,00";
    QTest::newRow("one cent") << QStringList{"0,01"} << "0,01";
    // Members that add up to zero give no value at all, the same result as marking nobody.
    QTest::newRow("members of no value") << QStringList{"0,00", "0,00"} << "";
    QTest::newRow("none marked") << QStringList{} << "";
}

void TestBillingDocument::companySlipValue()
{
    QFETCH(QStringList, members);
    QFETCH(QString, value);
    QList<Amount> marked;
    for (const QString &m : members)
        marked << Amount::fromText(m);
    const std::optional<Amount> v = CompanySlipValue(marked);
    // No value is shown as an empty text, so a returned zero would read "0,00" and fail the rows
    // that expect none.
    QCOMPARE(v ? v->toText() : QString(), value);
}

void TestBillingDocument::payerHasDocumentInMonth_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("payer");
    QTest::addColumn<QDate>("due");
    QTest::addColumn<bool>("found");
    QTest::newRow("same day") << "A" << "00007" << QDate(2024, 2, 29) << true;
    // The day does not matter, only the month: 1 February finds the slip due on the 29th.
    QTest::newRow("first of the month") << "A" << "00007" << QDate(2024, 2, 1) << true;
    // 1 March is one day after the slip and is the due date of the payer's other document, but
    // that one is of kind E, so nothing is found for A.
    QTest::newRow("next month") << "A" << "00007" << QDate(2024, 3, 1) << false;
    QTest::newRow("previous month") << "A" << "00007" << QDate(2024, 1, 31) << false;
    QTest::newRow("another payer") << "A" << "00008" << QDate(2024, 2, 10) << false;
    QTest::newRow("another kind") << "E" << "00007" << QDate(2024, 2, 10) << false;
    // The last day of March finds the slip due on the first, so the month is covered from end to
    // end.
    QTest::newRow("the company slip's month") << "E" << "00007" << QDate(2024, 3, 31) << true;
}

void TestBillingDocument::payerHasDocumentInMonth()
{
    QFETCH(QString, kind);
    QFETCH(QString, payer);
    QFETCH(QDate, due);
    QFETCH(bool, found);
    QCOMPARE(PayerHasDocumentInMonth(kind, payer, due), found);
}

QTEST_MAIN(TestBillingDocument)
#include "tst_billing_document.moc"
