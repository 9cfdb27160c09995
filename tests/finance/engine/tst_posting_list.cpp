// The postings' totals by type, exact over many small amounts, and the
// amounts read as the server returns them.
#include "finance/engine/posting_list.h"

#include <QVariant>
#include <QtTest>

class TestPostingList : public QObject {
    Q_OBJECT
private slots:
    void totals_data();
    void totals();
    void manySmallAmountsSumExactly();
    void amountsAsTheServerReturnsThem();
};

void TestPostingList::totals_data()
{
    QTest::addColumn<QStringList>("rows"); // type|SLD|VLR_BX
    QTest::addColumn<QStringList>("expected"); // A Pagar, A Receber, Em Aberto, Pagamentos, Recebimentos, Liquidados
    QTest::newRow("debits") << QStringList{"D|80.00|50.00", "D|20.00|0.00"}
                            << QStringList{"100,00", "0,00", "-100,00", "50,00", "0,00", "-50,00"};
    QTest::newRow("credit and debit") << QStringList{"C|100.00|50.00", "D|30.00|20.00"}
                                      << QStringList{"30,00", "100,00", "70,00", "20,00", "50,00", "30,00"};
    QTest::newRow("other type counts as credit") << QStringList{"X|1.00|2.00"}
                                                 << QStringList{"0,00", "1,00", "1,00", "0,00", "2,00", "2,00"};
    QTest::newRow("none") << QStringList{} << QStringList(6, QStringLiteral("0,00"));
}

void TestPostingList::totals()
{
    QFETCH(QStringList, rows);
    QFETCH(QStringList, expected);
    PostingTotals t;
    for (const QString &row : rows) {
        const QStringList p = row.split(QLatin1Char('|'));
        t.add(p[0], Amount::fromSql(p[1]), Amount::fromSql(p[2]));
    }
    const QStringList shown = {t.toPay.toText(), t.toReceive.toText(), t.open().toText(),
                               t.payments.toText(), t.receipts.toText(), t.settled().toText()};
    QCOMPARE(shown, expected);
}

void TestPostingList::manySmallAmountsSumExactly()
{
    PostingTotals t;
    for (int i = 0; i < 100000; ++i)
        t.add(QStringLiteral("C"), Amount::fromSql(u"0.10"), Amount::fromSql(u"0.01"));
    QCOMPARE(t.toReceive, Amount::fromCents(1000000));
    QCOMPARE(t.receipts, Amount::fromCents(100000));
}

void TestPostingList::amountsAsTheServerReturnsThem()
{
    QCOMPARE(PostingAmount(QVariant(QStringLiteral("1234.56"))), Amount::fromCents(123456));
    QCOMPARE(PostingAmount(QVariant(QStringLiteral("-7"))), Amount::fromCents(-700));
    QCOMPARE(PostingAmount(QVariant()), Amount());
    QCOMPARE(PostingAmount(QVariant(QString())), Amount());
}

QTEST_APPLESS_MAIN(TestPostingList)
#include "tst_posting_list.moc"
