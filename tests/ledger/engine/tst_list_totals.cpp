// The sums under the lists of settled records: the billing documents' three
// columns as the server returns them, and the postings' six totals by type,
// exact over many small amounts.
#include "ledger/engine/list_totals.h"

#include <QVariant>
#include <QtTest>

namespace {

// Checks the sums shown under lists by adding rows to accumulators and comparing the results.
// ListTotals takes raw column values, which may be padded, empty or null, while PostingTotals
// takes Amounts and sorts them by posting type. Its open and settled figures are credits less
// debits. A() turns text with a decimal comma into an Amount for the rows built by hand.
Amount A(const char *text)
{
    return Amount::fromText(QString::fromLatin1(text));
}

} // namespace

class TestListTotals : public QObject {
    Q_OBJECT
private slots:
    void listTotalsReadServerColumns();
    void postingTotals_data();
    void postingTotals();
    void manySmallAmountsSumExactly();
};

void TestListTotals::listTotalsReadServerColumns()
{
    ListTotals t;
    t.add(QStringLiteral("100.00"), QStringLiteral("60.50"), QStringLiteral("39.50"));
    // The null and the empty text count as zero, so this row only moves the first sum.
    t.add(QStringLiteral("0.10"), QVariant(), QStringLiteral(""));
    // The pre-billing list has no settled column.
    t.add(QStringLiteral(" 0.20 "), QStringLiteral("0.20"));
    // 100,00 + 0,10 + 0,20: the blanks around the last value are ignored.
    QCOMPARE(t.values.toText(), QStringLiteral("100,30"));
    QCOMPARE(t.balances.toText(), QStringLiteral("60,70"));
    QCOMPARE(t.settled.toText(), QStringLiteral("39,50"));

    PostingTotals p;
    p.add(QStringLiteral("D"), A("10,00"), A("1,00"));
    p.add(QStringLiteral("C"), A("7,00"), A("2,00"));
    // 7,00 to receive less 10,00 to pay.
    QCOMPARE(p.open().toText(), QStringLiteral("-3,00"));
    QCOMPARE(p.settled().toText(), QStringLiteral("1,00"));
}

void TestListTotals::postingTotals_data()
{
    QTest::addColumn<QStringList>("rows"); // type|SLD|VLR_BX
    QTest::addColumn<QStringList>("expected"); // A Pagar, A Receber, Em Aberto, Pagamentos, Recebimentos, Liquidados
    QTest::newRow("debits") << QStringList{"D|80.00|50.00", "D|20.00|0.00"}
                            << QStringList{"100,00", "0,00", "-100,00", "50,00", "0,00", "-50,00"};
    QTest::newRow("credit and debit") << QStringList{"C|100.00|50.00", "D|30.00|20.00"}
                                      << QStringList{"30,00", "100,00", "70,00", "20,00", "50,00", "30,00"};
    // A type that is neither C nor D is not dropped: 1,00 goes to receive and 2,00 to receipts.
    QTest::newRow("other type counts as credit") << QStringList{"X|1.00|2.00"}
                                                 << QStringList{"0,00", "1,00", "1,00", "0,00", "2,00", "2,00"};
    QTest::newRow("none") << QStringList{} << QStringList(6, QStringLiteral("0,00"));
}

void TestListTotals::postingTotals()
{
    QFETCH(QStringList, rows);
    QFETCH(QStringList, expected);
    PostingTotals t;
    for (const QString &row : rows) {
        const QStringList p = row.split(QLatin1Char('|'));
        // The row fields use a decimal point, hence fromSql; the expected texts use a comma.
        t.add(p[0], Amount::fromSql(p[1]), Amount::fromSql(p[2]));
    }
    // The order must match the columns named in postingTotals_data().
    const QStringList shown = {t.toPay.toText(), t.toReceive.toText(), t.open().toText(),
                               t.payments.toText(), t.receipts.toText(), t.settled().toText()};
    QCOMPARE(shown, expected);
}

void TestListTotals::manySmallAmountsSumExactly()
{
    PostingTotals t;
    for (int i = 0; i < 100000; ++i)
        t.add(QStringLiteral("C"), Amount::fromSql(u"0.10"), Amount::fromSql(u"0.01"));
    // 100000 times 10 cents is 1000000 cents. Binary floating point cannot hold 0.10 exactly, and
    // its error would grow over so many additions.
    QCOMPARE(t.toReceive, Amount::fromCents(1000000));
    QCOMPARE(t.receipts, Amount::fromCents(100000));
}

QTEST_APPLESS_MAIN(TestListTotals)
#include "tst_list_totals.moc"
