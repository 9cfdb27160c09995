// The "&Baixas" page while another station works on the same record, over
// member slips, company slips, GRCSU guides and credit and debit postings:
// a record settled after the list was read, two connections settling one
// document at once, an alteration or a deletion saved after another station
// settled the record meanwhile, and a whole list settled after another
// station settled part of it.
#include "billing/member_slip_form.h"
#include "common/db.h"
#include "common/unit_of_work.h"
#include "company_billing/company_billing_form.h"
#include "finance/posting_form.h"
#include "ledger/settlement_page.h"
#include "settlement_page_fixture.h"

#include <QThread>

using namespace SettlementPageFixture;

namespace {

// Another station: settles 100,00 of record 000001 on its own connection.
class Station : public QThread {
public:
    Station(Book book, QString name)
        : m_book(book)
        , m_name(std::move(name))
    {
    }
    SettlementResult result;

protected:
    void run() override
    {
        {
            QSqlDatabase db = OpenConnection(m_name, TestDatabase::Settings(TestDatabase::SuiteName()));
            Settlement s;
            s.documentKey = QStringLiteral("000001");
            s.holderId = QStringLiteral("00001");
            s.cashCompositionId = QStringLiteral("001");
            s.date = Today(m_book);
            s.principal = Amount::fromText(u"100,00");
            result = IsPosting(m_book) ? RecordPostingSettlement(s, false, {}, {}, db)
                                       : RecordSettlement(s, {}, {}, false, db);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }

private:
    Book m_book;
    QString m_name;
};

// The edit page's memo: the document number of a billing document, the
// history of a posting.
void EditMemo(Opened &o)
{
    if (IsPosting(o.book))
        o->SetFieldValue(QStringLiteral("EditHIS"), QStringLiteral("NOVO HISTORICO"));
    else
        o->LineField(QStringLiteral("EditDOC"))->setText(QStringLiteral("NOVO DOC"));
}

// Amounts and memo of record 000001 as stored.
QString StoredRecord(Book b)
{
    return IsPosting(b) ? TestDatabase::Scalar(QStringLiteral("Select Concat_WS('|', VLR, SLD, VLR_BX, HIS) From LAN"))
                        : TestDatabase::Scalar(QStringLiteral("Select Concat_WS('|', VLR, SLD, VLR_BX, DOC) From "
                                                              "COB_CB Where ID_COB_CB = '000001'"));
}

} // namespace

class TestSettlementPageTwoStations : public QObject {
    Q_OBJECT
private slots:
    void init() { m_msgs = std::make_unique<ScriptedMessages>(); }
    void cleanup()
    {
        m_msgs.reset();
        EndCase();
    }
    void initTestCase();
    void settledMeanwhileIsRefused_data();
    void settledMeanwhileIsRefused();
    void twoConnectionsSettleOneRecord_data() { AllBooks(); }
    void twoConnectionsSettleOneRecord();
    void alterationAfterAnotherStationSettled_data() { AllBooks(); }
    void alterationAfterAnotherStationSettled();
    void deletionAfterAnotherStationSettled_data() { AllBooks(); }
    void deletionAfterAnotherStationSettled();
    void wholeListPassesOverWhatAnotherStationSettled_data();
    void wholeListPassesOverWhatAnotherStationSettled();

private:
    std::unique_ptr<ScriptedMessages> m_msgs;
};

void TestSettlementPageTwoStations::initTestCase()
{
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(OpenSuite());
}

void TestSettlementPageTwoStations::settledMeanwhileIsRefused_data()
{
    BookRows({Book::MemberSlip, Book::CompanySlip, Book::Guide});
}

void TestSettlementPageTwoStations::settledMeanwhileIsRefused()
{
    QFETCH(Book, book);
    Opened o = OpenWithRecords(book, {QStringLiteral("150")});
    // Another station settles it after the list was read.
    TestDatabase::Exec(QStringLiteral("Update COB_CB Set SLD = 0, VLR_BX = 150"));
    QVERIFY(SelectKey(o.get(), QStringLiteral("000001")));
    o.page->B_BAIXARClick();
    QCOMPARE(m_msgs->texts(), QStringList{book == Book::Guide ? QStringLiteral("Guia já baixada!")
                                                              : QStringLiteral("Boleto já baixado!")});
    QVERIFY(o->GB_PESQ->isEnabled());
    QVERIFY(!o.page->B_GRAVAR_BX->isEnabled());
}

void TestSettlementPageTwoStations::twoConnectionsSettleOneRecord()
{
    QFETCH(Book, book);
    Opened o = OpenWithRecords(book);
    QVERIFY(SelectKey(o.get(), QStringLiteral("000001")));
    o.page->B_BAIXARClick();
    Station other(book, QStringLiteral("other_station"));
    other.start();
    TypeAndSave(o);
    other.wait();
    // Exactly one of the two settled it; the other was refused on what the
    // first left: the form, whose entry showed a balance no longer open, as
    // a record changed elsewhere.
    const bool formRecorded = m_msgs->texts().isEmpty();
    QCOMPARE(int(formRecorded) + int(other.result.recorded()), 1);
    if (!formRecorded)
        QCOMPARE(m_msgs->texts(), QStringList{kChangedElsewhere});
    else
        QCOMPARE(other.result.message, kSettlementAboveBalanceMessage);
    QCOMPARE(SettlementRows(book), 1);
    QCOMPARE(Amounts(book, QStringLiteral("000001")),
             IsPosting(book) ? QStringLiteral("100.00|0.00|0.00|0.00|100.00")
                             : QStringLiteral("0.00|0.00|0.00|0.00|0.00|100.00"));
}

void TestSettlementPageTwoStations::alterationAfterAnotherStationSettled()
{
    QFETCH(Book, book);
    Seed(book);
    Insert(book, QStringLiteral("000001"), QStringLiteral("100"), QStringLiteral("100"));
    if (book == Book::Guide) // a guide's exercise and layout
        TestDatabase::Exec(QStringLiteral("Update COB_CB Set REF = '2010', ID_TIP_COB = '006'"));
    if (IsPosting(book)) // a Monday: no weekend question
        TestDatabase::Exec(QStringLiteral("Update LAN Set DAT_V = '2024-03-11'"));
    Opened o = OpenBook(book);
    Settle(o, QStringLiteral("000001"), QStringLiteral("40,00"));
    const QString before = IsPosting(book) ? QStringLiteral("100.00|60.00|40.00|HISTORICO")
                                           : QStringLiteral("100.00|60.00|40.00|");
    QCOMPARE(StoredRecord(book), before);
    QVERIFY(SelectKey(o.get(), QStringLiteral("000001")));
    o->B_ALTERARClick();
    QVERIFY(o->InEditMode());
    OtherStationSettles(book, QStringLiteral("000001"), "20,00");
    const QStringList logRows = LogRows();
    m_msgs->clear();
    EditMemo(o);
    if (book == Book::MemberSlip)
        m_msgs->answer(true); // the second slip of the month
    o->B_GRAVARClick();
    // Refused: the 20,00 received stays on the record and nothing is written.
    QCOMPARE(m_msgs->lastText(), kChangedByAnotherStation);
    QCOMPARE(m_msgs->texts().count(kChangedByAnotherStation), 1);
    QCOMPARE(m_msgs->shown().last().caption, kAtencao);
    QVERIFY(o->InEditMode());
    const QString settledMeanwhile = IsPosting(book) ? QStringLiteral("100.00|40.00|60.00|HISTORICO")
                                                     : QStringLiteral("100.00|40.00|60.00|");
    QCOMPARE(StoredRecord(book), settledMeanwhile);
    QCOMPARE(SettledBySettlements(book, QStringLiteral("000001")), QStringLiteral("60.00"));
    QCOMPARE(LogRows(), logRows);
    if (book != Book::MemberSlip)
        QCOMPARE(m_msgs->texts(), QStringList{kChangedByAnotherStation});

    // Opened again, the alteration keeps both settlements (and the codes ask for what is owed).
    o->B_CANCELARClick();
    QVERIFY(SelectKey(o.get(), QStringLiteral("000001")));
    o->B_ALTERARClick();
    EditMemo(o);
    m_msgs->clear();
    if (book == Book::MemberSlip)
        m_msgs->answer(true);
    o->B_GRAVARClick();
    QVERIFY(!m_msgs->texts().contains(kChangedByAnotherStation));
    if (book != Book::MemberSlip)
        QCOMPARE(m_msgs->texts(), QStringList{});
    QVERIFY(!o->InEditMode());
    QCOMPARE(StoredRecord(book), IsPosting(book) ? QStringLiteral("100.00|40.00|60.00|NOVO HISTORICO")
                                                 : QStringLiteral("100.00|40.00|60.00|NOVO DOC"));
    QCOMPARE(SettledBySettlements(book, QStringLiteral("000001")), QStringLiteral("60.00"));
    if (!IsPosting(book)) {
        const QString bar =
            TestDatabase::Scalar(QStringLiteral("Select BAR From COB_CB Where ID_COB_CB = '000001'"));
        QCOMPARE(bar.size(), 44);
        QCOMPARE(bar.mid(9, 10), QStringLiteral("0000004000"));
    }
}

void TestSettlementPageTwoStations::deletionAfterAnotherStationSettled()
{
    QFETCH(Book, book);
    Opened o = OpenWithRecords(book, {QStringLiteral("100"), QStringLiteral("80")});
    QVERIFY(SelectKey(o.get(), QStringLiteral("000001")));
    QStringList logRows;
    // The question stands on the screen while another station settles the record in full.
    m_msgs->answer(true, [&] {
        OtherStationSettles(book, QStringLiteral("000001"), "100,00");
        logRows = LogRows();
    });
    o->B_EXCLUIRClick();
    QCOMPARE(m_msgs->lastText(), QStringLiteral("Não é possível excluir registro!"));
    QCOMPARE(StoredRecord(book).section(QLatin1Char('|'), 0, 2), QStringLiteral("100.00|0.00|100.00"));
    QCOMPARE(SettledBySettlements(book, QStringLiteral("000001")), QStringLiteral("100.00"));
    QCOMPARE(LogRows(), logRows);
    // Unsettled when answered: the record alone goes.
    QVERIFY(SelectKey(o.get(), QStringLiteral("000002")));
    m_msgs->answer(true);
    o->B_EXCLUIRClick();
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_%1 From %1").arg(RecordTable(book))), QStringList{"000001"});
    QCOMPARE(SettledBySettlements(book, QStringLiteral("000001")), QStringLiteral("100.00"));
}

void TestSettlementPageTwoStations::wholeListPassesOverWhatAnotherStationSettled_data()
{
    QTest::addColumn<Book>("book");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QStringList>("amounts"); // of 000001, 000002 (and 000003)
    QTest::addColumn<QStringList>("logRows");
    const QStringList documentRows{"000001|00001|001|OUTRA|2010-03-15|100.00|0.00|100.00",
                                   "000002|00001|001|LOTE1|2010-03-15|80.00|0.00|80.00",
                                   "000003|00001|001|OUTRA|2010-03-15|0.00|0.00|0.00"};
    const QStringList documentAmounts{"0.00|0.00|0.00|0.00|0.00|100.00", "0.00|0.00|0.00|0.00|0.00|80.00",
                                      "0.00|0.00|0.00|0.00|0.00|0.00"};
    const QStringList postingRows{"000001|00001|001|OUTRA|2024-03-15|100.00|0.00|100.00",
                                  "000002|00001|001|LOTE1|2024-03-15|80.00|0.00|80.00"};
    const QStringList postingAmounts{"100.00|0.00|0.00|0.00|100.00", "80.00|0.00|0.00|0.00|80.00"};
    QTest::newRow("member slip") << Book::MemberSlip << documentRows << documentAmounts
                                 << QStringList{"FBOL_ASS|000002|0|FBOL_ASS -Inserido Dados-Itens"};
    QTest::newRow("company slip") << Book::CompanySlip << documentRows << documentAmounts << QStringList{};
    QTest::newRow("guide") << Book::Guide << documentRows << documentAmounts << QStringList{};
    QTest::newRow("credit") << Book::Credit << postingRows << postingAmounts
                            << QStringList{"FLAN_C|000002|0|FLAN_C - Inserir Dados - Baixa",
                                           "FLAN_C|000002|1|FLAN_C - Alterar Dados - Itens"};
    QTest::newRow("debit") << Book::Debit << postingRows << postingAmounts
                           << QStringList{"FLAN_D|000002|0|FLAN - Inserir Dados - Baixa",
                                          "FLAN_D|000002|1|FLAN - Alterar Dados - Itens"};
}

// Two stations hold the same open list; while this one types its whole-list
// settlement, the other settles part of the list (a document of value 0
// among it) for its whole balance. This one's list then settles only what is
// still open: no second settlement of 0,00, no log row, nothing counted for
// the rest.
void TestSettlementPageTwoStations::wholeListPassesOverWhatAnotherStationSettled()
{
    QFETCH(Book, book);
    QFETCH(QStringList, stored);
    QFETCH(QStringList, amounts);
    QFETCH(QStringList, logRows);
    const bool posting = IsPosting(book);
    Opened o = OpenWithRecords(book, posting ? QStringList{"100", "80"} : QStringList{"100", "80", "0"});
    const QStringList listed = posting ? QStringList{"000001", "000002"} : QStringList{"000001", "000002", "000003"};
    QCOMPARE(ListedKeys(o.get()), listed);
    StartWholeList(o, QStringLiteral("000002"));
    o.entry()->EditDOC_B->setText(QStringLiteral("LOTE1"));
    {
        OtherStation other;
        Settlement typed;
        typed.holderId = QStringLiteral("00001");
        typed.cashCompositionId = QStringLiteral("001");
        typed.documentNumber = QStringLiteral("OUTRA");
        typed.date = Today(book);
        const QStringList theirs = posting ? QStringList{"000001"} : QStringList{"000001", "000003"};
        int settled = 0;
        const ListStepDone done = [&](const SettlementResult &r) {
            settled += r.recorded();
            return true;
        };
        const QList<ListedRow> rows = ListedNow(book, theirs, other.db());
        if (posting)
            RecordPostingBalanceSettlements(typed, rows, {}, done, other.db());
        else
            RecordBalanceSettlements(typed, rows, {}, done, other.db());
        QCOMPARE(settled, int(theirs.size()));
    }
    TestDatabase::Exec(QStringLiteral("Delete From SEG_HIS"));
    m_msgs->clear();
    TypeAndSave(o);
    QCOMPARE(TextsBeforeListSummary(*m_msgs), QStringList{});
    QCOMPARE(StoredSettlements(book), stored);
    for (int i = 0; i < amounts.size(); ++i)
        QCOMPARE(Amounts(book, listed.at(i)), amounts.at(i));
    QCOMPARE(LogRows(), logRows);
}

QTEST_MAIN(TestSettlementPageTwoStations)
#include "tst_settlement_page_two_stations.moc"
