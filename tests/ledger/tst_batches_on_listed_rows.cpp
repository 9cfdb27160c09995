// Batches act on the rows as the clerk was shown them, while another station
// works on the same records. "Baixar Lote" pays only the rows of the list
// still stored as listed: one whose figures were raised, or another payer's
// record saved under its number, is left as it is and counted apart in the
// summary. "Excluir Lote" asks about the documents it will delete and
// deletes only those still stored as counted: one changed or deleted while
// the question stood is left alone, one saved into the batch since is not
// taken, and the clerk is told how many went and how many were left.
#include "billing/billing_document_form.h"
#include "common/sql.h"
#include "company_billing/company_billing_form.h"
#include "finance/posting_form.h"
#include "settlement_page_fixture.h"

using namespace SettlementPageFixture;

namespace {

QString Key(int i)
{
    return QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'));
}

// Another payer: a counterparty, a member or a company.
QString OtherOwner(Book b)
{
    return IsPosting(b) ? QStringLiteral("000002") : QStringLiteral("00002");
}

// Every record: key|owner|VLR|SLD|VLR_BX.
QStringList Records(Book b)
{
    const QString owner = IsPosting(b) ? QStringLiteral("ID_CADGER") : QStringLiteral("ID_EMPASS");
    return TestDatabase::Rows(QStringLiteral("Select Concat_WS('|', ID_%1, %2, VLR, SLD, VLR_BX) From %1 Order By 1")
                                  .arg(RecordTable(b), owner));
}

QString RecordRow(Book b, const QString &key)
{
    for (const QString &row : Records(b))
        if (row.startsWith(key + QLatin1Char('|')))
            return row;
    return {};
}

// On another station: record `key` raised to `value`.
void RaiseElsewhere(Book b, const QString &key, const QString &value)
{
    OtherStation other;
    RunSql(QStringLiteral("Update %1 Set VLR = %2, SLD = %2 Where ID_%1 = ").arg(RecordTable(b), value) + SqlQuote(key),
           other.db());
}

// On another station: record `key` deleted and another payer's record of
// 99,00 saved under its number.
void ReplaceElsewhere(Book b, const QString &key)
{
    OtherStation other;
    RunSql(QStringLiteral("Delete From %1 Where ID_%1 = ").arg(RecordTable(b)) + SqlQuote(key), other.db());
    if (IsPosting(b)) {
        PostingFixture::Posting p;
        p.key = key;
        p.type = b == Book::Debit ? QStringLiteral("D") : QStringLiteral("C");
        p.counterparty = OtherOwner(b);
        p.amount = p.balance = QStringLiteral("99.00");
        p.history = QStringLiteral("ALUGUEL DE JUNHO");
        RunSql(QStringLiteral("Insert Into LAN Values ") + PostingFixture::RowValues(p), other.db());
        return;
    }
    RunSql(QStringLiteral("Insert Into COB_CB (ID_COB_CB, TIP, ID_PMV, ID_EMPASS, ID_PLC, ID_TIP_DOC, DAT_E, DAT_V, "
                          "VLR, SLD, VLR_BX, ID_TIP_COB, CATEGORIA) Select %1, TIP, ID_PMV, %2, ID_PLC, ID_TIP_DOC, "
                          "DAT_E, DAT_V, 99, 99, 0, ID_TIP_COB, CATEGORIA From COB_CB Where ID_COB_CB = '000001'")
               .arg(SqlQuote(key), SqlQuote(OtherOwner(b))),
           other.db());
}

const char *const kBookNames[] = {"member slip", "company slip", "guide", "credit", "debit"};

} // namespace

class TestBatchesOnListedRows : public QObject {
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
    void wholeListPaysRowsAsListed_data();
    void wholeListPaysRowsAsListed();
    void batchDeletionTakesWhatItCounted_data()
    {
        BookRows({Book::MemberSlip, Book::CompanySlip, Book::Guide});
    }
    void batchDeletionTakesWhatItCounted();
    void wholeListRefusedWhenTheListKeptNoDigests();

private:
    std::unique_ptr<ScriptedMessages> m_msgs;
};

void TestBatchesOnListedRows::wholeListPaysRowsAsListed_data()
{
    QTest::addColumn<Book>("book");
    QTest::addColumn<bool>("raised");   // 000002 raised from 19,15 to 69,15 elsewhere
    QTest::addColumn<bool>("replaced"); // 000003 another payer's 99,00 elsewhere
    for (Book b : {Book::Debit, Book::CompanySlip, Book::Credit, Book::Guide}) {
        QTest::addRow("%s, raised", kBookNames[int(b)]) << b << true << false;
        QTest::addRow("%s, replaced", kBookNames[int(b)]) << b << false << true;
        QTest::addRow("%s, raised and replaced", kBookNames[int(b)]) << b << true << true;
    }
}

// Four rows listed (10,00, 19,15, 10,00, 10,00); while the clerk types the
// whole list's settlement another station raises one and replaces another.
void TestBatchesOnListedRows::wholeListPaysRowsAsListed()
{
    QFETCH(Book, book);
    QFETCH(bool, raised);
    QFETCH(bool, replaced);
    Opened o = OpenWithRecords(book, {QStringLiteral("10"), QStringLiteral("19.15"), QStringLiteral("10"),
                                      QStringLiteral("10")});
    QCOMPARE(o->ListModel()->SetKeys(), (QStringList{Key(1), Key(2), Key(3), Key(4)}));
    StartWholeList(o, Key(1));
    if (raised)
        RaiseElsewhere(book, Key(2), QStringLiteral("69.15"));
    if (replaced)
        ReplaceElsewhere(book, Key(3));
    const QString second = RecordRow(book, Key(2));
    const QString third = RecordRow(book, Key(3));
    m_msgs->clear();
    TypeAndSave(o);

    // Paid: the rows still as listed, for what the list showed.
    QStringList paid{Key(1)};
    Amount amount = Amount::fromSql(QStringLiteral("10.00"));
    if (!raised) {
        paid << Key(2);
        amount += Amount::fromSql(QStringLiteral("19.15"));
    }
    if (!replaced) {
        paid << Key(3);
        amount += Amount::fromSql(QStringLiteral("10.00"));
    }
    paid << Key(4);
    amount += Amount::fromSql(QStringLiteral("10.00"));
    QStringList settled;
    for (const QString &row : StoredSettlements(book))
        settled << row.section(QLatin1Char('|'), 0, 0);
    QCOMPARE(settled, paid);
    // The rows left alone stay as the other station left them.
    if (raised) {
        QCOMPARE(RecordRow(book, Key(2)), second);
        QCOMPARE(SettledBySettlements(book, Key(2)), QStringLiteral("0.00"));
    }
    if (replaced) {
        QCOMPARE(RecordRow(book, Key(3)), third);
        QCOMPARE(SettledBySettlements(book, Key(3)), QStringLiteral("0.00"));
    }

    // One message, a warning: what was paid, and what was left and why.
    const int left = int(raised) + int(replaced);
    QCOMPARE(m_msgs->texts(),
             QStringList{kListSummaryOpening
                         + QStringLiteral("%1 %2 %5, no valor de R$ %3.\n0 %2 já %5, não %6.\n0 %2 %7.\n%4 %2 %6 após "
                                          "a pesquisa, não %5.")
                               .arg(QString::number(paid.size()), ListNoun(book), amount.toGroupedText(),
                                    QString::number(left), Agreeing(book, "baixad"), Agreeing(book, "alterad"),
                                    Agreeing(book, "recusad"))});
    QCOMPARE(m_msgs->shown().last().icon, MessageIcon::Warning);
}

// Documents 000001..000004 of batch 000001; while the count's question
// stands, another station raises 000002, deletes 000003 and saves 000005
// into the batch.
void TestBatchesOnListedRows::batchDeletionTakesWhatItCounted()
{
    QFETCH(Book, book);
    Seed(book);
    for (int i = 1; i <= 4; ++i)
        Insert(book, Key(i), QStringLiteral("10"), QStringLiteral("10"));
    TestDatabase::Exec(QStringLiteral("Update COB_CB Set LOT = Concat('000001 - ', Cast(ID_COB_CB As Unsigned), ' / 4')"));
    Opened o = OpenBook(book);
    QVERIFY(SelectKey(o.get(), Key(1)));
    m_msgs->clear();
    m_msgs->answer(true);
    m_msgs->answer(true, [&] {
        RaiseElsewhere(book, Key(2), QStringLiteral("12"));
        OtherStation other;
        RunSql(QStringLiteral("Delete From COB_CB Where ID_COB_CB = ") + SqlQuote(Key(3)), other.db());
        RunSql(QStringLiteral("Insert Into COB_CB (ID_COB_CB, TIP, ID_PMV, ID_EMPASS, ID_PLC, ID_TIP_DOC, DAT_E, "
                              "DAT_V, VLR, SLD, VLR_BX, ID_TIP_COB, CATEGORIA, LOT) Select '000005', TIP, ID_PMV, "
                              "ID_EMPASS, ID_PLC, ID_TIP_DOC, DAT_E, DAT_V, VLR, SLD, VLR_BX, ID_TIP_COB, CATEGORIA, "
                              "'000001 - 5 / 5' From COB_CB Where ID_COB_CB = '000001'"),
               other.db());
    });
    o.doc->B_EXCClick();

    QCOMPARE(m_msgs->texts(),
             (QStringList{QStringLiteral("Deseja excluir Lote 000001 - 1 / 4 ?"),
                          QStringLiteral("Serão excluidos 4 Lote(s).Deseja Continuar? "),
                          QStringLiteral("Exclusão do lote concluída!\n\n2 %1 %2.\n1 %1 %3 após a contagem, não "
                                         "%2.\n1 %1 %2 por outra estação após a contagem.")
                              .arg(ListNoun(book), Agreeing(book, "excluíd"), Agreeing(book, "alterad"))}));
    QCOMPARE(m_msgs->shown().last().icon, MessageIcon::Warning);
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select Concat_WS('|', ID_COB_CB, SLD) From COB_CB Order By 1")),
             (QStringList{"000002|12.00", "000005|10.00"}));
}

// A list read without each row's digest cannot tell a row changed since it
// was shown: ticking "Baixar Lote" tells the clerk so and stays unticked,
// rather than a run that would call every row changed and pay none.
void TestBatchesOnListedRows::wholeListRefusedWhenTheListKeptNoDigests()
{
    const Book book = Book::Debit;
    Opened o = OpenWithRecords(book, {QStringLiteral("10"), QStringLiteral("19.15")});
    if (o.filter()->currentIndex() != 0)
        Relist(o, 0);
    QVERIFY(SelectKey(o.get(), Key(1)));
    o.page->B_BAIXARClick();
    QVERIFY(o.entry()->CB_LOTE->isEnabled());
    QSqlQuery rows = RunSql(o->ListModel()->Statement());
    o->ListModel()->Fill(rows, rows.next(), Key(1));
    QCOMPARE(o->ListModel()->SetKeys(), (QStringList{Key(1), Key(2)}));
    m_msgs->clear();
    o.entry()->CB_LOTE->click();
    QCOMPARE(m_msgs->texts(), QStringList{kListNotVouchedFor});
    QVERIFY(!o.entry()->CB_LOTE->isChecked());
    QCOMPARE(StoredSettlements(book), QStringList());
}

QTEST_MAIN(TestBatchesOnListedRows)
#include "tst_batches_on_listed_rows.moc"
