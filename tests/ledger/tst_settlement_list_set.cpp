// "Baixar Lote" over a list longer than a page while another station works
// on it: the run settles the set the search counted, each open document once,
// and nothing the other station deleted or inserted meanwhile; a document the
// other station settled meanwhile is paid once in all.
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

// A fresh book of kDocuments records open for 10,00 each, its form listing
// the open ones.
Opened OpenListOfOpen(Book book)
{
    Seed(book);
    for (int i = 1; i <= kDocuments; ++i)
        Insert(book, Key(i), QStringLiteral("10"), QStringLiteral("10"));
    Opened o = OpenBook(book);
    if (o.filter()->currentIndex() != 0)
        Relist(o, 0);
    return o;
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
        for (Book b : {Book::CompanySlip, Book::Debit})
            TestDatabase::Exec(QStringLiteral("Drop Trigger If Exists %1_FAILS").arg(SettlementTable(b)));
        EndCase();
    }
    void wholeListSettlesTheCountedSet_data() { BookRows({Book::CompanySlip, Book::Debit}); }
    void wholeListSettlesTheCountedSet();
    void settledElsewhereIsPaidOnce_data();
    void settledElsewhereIsPaidOnce();

private:
    std::unique_ptr<ScriptedMessages> m_msgs;
};

void TestSettlementListSet::wholeListSettlesTheCountedSet()
{
    QFETCH(Book, book);
    Opened o = OpenListOfOpen(book);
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

void TestSettlementListSet::settledElsewhereIsPaidOnce_data()
{
    QTest::addColumn<Book>("book");
    QTest::addColumn<QList<int>>("whole"); // places in the set settled in full elsewhere
    QTest::addColumn<int>("part");         // the place settled in part elsewhere, or -1
    // On the first page (already shown), the second and the third.
    const QList<int> whole{0, 700, 1150};
    QTest::newRow("company slip, settled in full") << Book::CompanySlip << whole << -1;
    QTest::newRow("company slip, settled in part") << Book::CompanySlip << QList<int>{} << 650;
    QTest::newRow("debit, settled in full") << Book::Debit << whole << -1;
    QTest::newRow("debit, settled in part") << Book::Debit << QList<int>{} << 650;
}

// Between the search and "Gravar Baixa" the other station settles documents
// of the set, in full or in part (4,00 with a fine of 1,00 out of 10,00). The
// run pays each of them once in all: nothing more on one settled in full
// (no row, no log row, not counted, no message of its own), the open balance
// on one settled in part, without the other's fine again. The last document
// of the set fails at the server, so the run stops there and tells its count.
void TestSettlementListSet::settledElsewhereIsPaidOnce()
{
    QFETCH(Book, book);
    QFETCH(QList<int>, whole);
    QFETCH(int, part);
    Opened o = OpenListOfOpen(book);
    QVERIFY(o->ListModel()->Paged());
    const QStringList set = o->ListModel()->SetKeys();
    QCOMPARE(set.size(), kDocuments);
    StartWholeList(o, set.first());

    for (int i : whole)
        OtherStationSettles(book, set.at(i), "10,00");
    if (part >= 0)
        OtherStationSettles(book, set.at(part), "4,00", "1,00");
    const QString last = set.last();
    TestDatabase::Exec(QStringLiteral("Create Trigger %1_FAILS Before Insert On %1 For Each Row Begin If NEW.ID_%2 = "
                                      "%3 Then Signal Sqlstate '45000' Set MESSAGE_TEXT = 'disco cheio'; End If; End")
                           .arg(SettlementTable(book), RecordTable(book), SqlQuote(last)));
    TestDatabase::Exec(QStringLiteral("Delete From SEG_HIS"));
    m_msgs->clear();
    TypeAndSave(o);

    // Counted: every document the run paid, the one settled in part among them.
    const int counted = kDocuments - 1 - int(whole.size());
    QCOMPARE(m_msgs->shown().size(), 1);
    const QString countText = QString::number(counted)
                              + (IsPosting(book) ? QStringLiteral(" Lançamento(s) baixado(s).")
                                                 : QStringLiteral(" Boleto(s) baixado(s)."));
    QVERIFY2(m_msgs->lastText().contains(QStringLiteral("disco cheio")), qPrintable(m_msgs->lastText()));
    QVERIFY2(m_msgs->lastText().endsWith(QStringLiteral("\n\n") + countText), qPrintable(m_msgs->lastText()));

    const QHash<QString, int> settlements = SettlementsByRecord(book);
    QStringList expectedLog;
    for (const QString &k : set) {
        const int place = int(set.indexOf(k));
        const bool elsewhere = whole.contains(place);
        const bool inPart = place == part;
        // What the record holds in all: its value, and the fine paid elsewhere.
        const QString paid = k == last ? QStringLiteral("0.00") : inPart ? QStringLiteral("11.00") : QStringLiteral("10.00");
        QCOMPARE(settlements.value(k), k == last ? 0 : inPart ? 2 : 1);
        QCOMPARE(SettledBySettlements(book, k), paid);
        const QStringList amounts = Amounts(book, k).split(QLatin1Char('|'));
        QCOMPARE(amounts.value(amounts.size() - 2), k == last ? QStringLiteral("10.00") : QStringLiteral("0.00"));
        QCOMPARE(amounts.last(), paid);
        if (elsewhere || k == last || book != Book::Debit)
            continue;
        expectedLog << QStringLiteral("FLAN_D|%1|0|FLAN - Inserir Dados - Baixa").arg(k)
                    << QStringLiteral("FLAN_D|%1|1|FLAN - Alterar Dados - Itens").arg(k);
    }
    if (part >= 0) {
        // Only the balance left: no second fine.
        const QString theirs = TestDatabase::Scalar(QStringLiteral("Select Concat_WS('|', VLR_B, VLR_BM, VLR_S) From %1 "
                                                                   "Where ID_%2 = %3 Order By ID_%1 Desc Limit 1")
                                                        .arg(SettlementTable(book), RecordTable(book),
                                                             SqlQuote(set.at(part))));
        QCOMPARE(theirs, QStringLiteral("6.00|0.00|6.00"));
    }
    QStringList log = LogRows();
    log.sort();
    expectedLog.sort();
    QCOMPARE(log.size(), expectedLog.size());
    QCOMPARE(log, expectedLog);

    // The list stays the set searched, its rows as now stored: the first
    // page, read before the run, does not go on showing the old balances.
    QCOMPARE(o->RowCount() - 1, kDocuments);
    for (int row : {1, 2, 3, kDocuments}) {
        const QString balance = o->ListModel()->Value(QStringLiteral("SLD"), row).toString();
        QCOMPARE(Amount::fromSql(balance).toSql(), row == kDocuments ? QStringLiteral("10.00") : QStringLiteral("0.00"));
    }
}

QTEST_MAIN(TestSettlementListSet)
#include "tst_settlement_list_set.moc"
