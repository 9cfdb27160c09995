// "Baixar Lote" over a list longer than a page while another station works
// on it: the run settles the set the search counted, each open document once,
// and nothing the other station deleted or inserted meanwhile.
#include "common/db.h"
#include "common/sql.h"
#include "company_billing/company_billing_form.h"
#include "finance/posting_form.h"
#include "ledger/settlement_page.h"
#include "settlement_page_fixture.h"

using namespace SettlementPageFixture;

namespace {

constexpr int kDocuments = 1200; // three pages of 500

QString Key(int i)
{
    return QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'));
}

// Settlement rows of each record, by record.
QHash<QString, int> SettlementsByRecord(Book b)
{
    QHash<QString, int> counts;
    for (const QString &row : TestDatabase::Rows(QStringLiteral("Select Concat(ID_%1, '|', Count(*)) From %2 Group By "
                                                                "ID_%1")
                                                     .arg(RecordTable(b), SettlementTable(b))))
        counts.insert(row.section(QLatin1Char('|'), 0, 0), row.section(QLatin1Char('|'), 1).toInt());
    return counts;
}

} // namespace

class TestSettlementListSet : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (!TestDatabase::Available())
            QSKIP("no test database server");
        QVERIFY(OpenSuite());
    }
    void init() { m_msgs = std::make_unique<ScriptedMessages>(); }
    void cleanup()
    {
        m_msgs.reset();
        EndCase();
    }
    void wholeListSettlesTheCountedSet_data() { BookRows({Book::CompanySlip, Book::Debit}); }
    void wholeListSettlesTheCountedSet();

private:
    std::unique_ptr<ScriptedMessages> m_msgs;
};

void TestSettlementListSet::wholeListSettlesTheCountedSet()
{
    QFETCH(Book, book);
    Seed(book);
    for (int i = 1; i <= kDocuments; ++i)
        Insert(book, Key(i), QStringLiteral("10"), QStringLiteral("10"));
    Opened o = OpenBook(book);
    if (o.filter()->currentIndex() != 0)
        Relist(o, 0);
    QVERIFY(o->ListModel()->Paged());
    QCOMPARE(o->RowCount() - 1, kDocuments);
    const QStringList set = o->ListModel()->SetKeys();
    QCOMPARE(set.size(), kDocuments);
    QVERIFY(SelectKey(o.get(), Key(1)));
    o.page->B_BAIXARClick();
    QVERIFY(o.entry()->CB_LOTE->isEnabled());
    o.entry()->CB_LOTE->click();

    // Meanwhile the other station deletes documents of the second and third
    // pages, changes one and inserts new open ones that sort among them.
    QStringList deleted;
    {
        OtherStation other;
        for (int i = 600; i < 620; ++i)
            deleted << set.at(i);
        for (int i = 1150; i < 1160; ++i)
            deleted << set.at(i);
        QStringList quoted;
        for (const QString &k : deleted)
            quoted << SqlQuote(k);
        const QString table = RecordTable(book);
        RunSql(QStringLiteral("Delete From %1 Where ID_%1 In (").arg(table) + quoted.join(QLatin1Char(','))
                   + QStringLiteral(")"),
               other.db());
    }
    // Changed meanwhile: the run settles what is stored.
    TestDatabase::Exec(QStringLiteral("Update %1 Set VLR = 12, SLD = 12 Where ID_%1 = ").arg(RecordTable(book))
                       + SqlQuote(set.at(900)));
    for (int i = 0; i < 25; ++i)
        Insert(book, QStringLiteral("5%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("10"),
               QStringLiteral("10"));

    TypeHolder(o);
    o.entry()->ComputeNet();
    o.page->B_GRAVAR_BXClick();

    // Every document of the set still there settled exactly once, for its
    // stored balance; none deleted or inserted meanwhile.
    const QHash<QString, int> settlements = SettlementsByRecord(book);
    for (const QString &k : set) {
        if (deleted.contains(k))
            QCOMPARE(settlements.value(k), 0);
        else
            QCOMPARE(settlements.value(k), 1);
    }
    QCOMPARE(settlements.size(), kDocuments - int(deleted.size()));
    QCOMPARE(SettledBySettlements(book, set.at(900)), QStringLiteral("12.00"));
    for (int i = 0; i < 25; ++i) {
        const QString inserted = QStringLiteral("5%1").arg(i, 5, 10, QLatin1Char('0'));
        QCOMPARE(settlements.value(inserted), 0);
        QCOMPARE(Amounts(book, inserted).section(QLatin1Char('|'), -2, -2), QStringLiteral("10.00"));
    }
}

QTEST_MAIN(TestSettlementListSet)
#include "tst_settlement_list_set.moc"
