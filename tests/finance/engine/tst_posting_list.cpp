// The amounts of the postings' list read as the server returns them.
#include "finance/engine/posting_list.h"

#include <QVariant>
#include <QtTest>

class TestPostingList : public QObject {
    Q_OBJECT
private slots:
    void amountsAsTheServerReturnsThem();
};

void TestPostingList::amountsAsTheServerReturnsThem()
{
    QCOMPARE(PostingAmount(QVariant(QStringLiteral("1234.56"))), Amount::fromCents(123456));
    QCOMPARE(PostingAmount(QVariant(QStringLiteral("-7"))), Amount::fromCents(-700));
    QCOMPARE(PostingAmount(QVariant()), Amount());
    QCOMPARE(PostingAmount(QVariant(QString())), Amount());
}

QTEST_APPLESS_MAIN(TestPostingList)
#include "tst_posting_list.moc"
