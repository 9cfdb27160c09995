// The "&Baixas" page offscreen on a real database, one case table over the
// descriptions it is told by (member slips, company slips, GRCSU guides,
// credit and debit postings): a new settlement with its prefill and the undo
// of it, a later settlement selected, the holder and composition a save
// needs, the undo's question and log rows, the refused rights, "Baixar" on
// an empty list, the holder
// locks, the alteration and its refusals, the whole list with its log rows,
// its filter, its holder limit and a failing row, a save or an undo the
// server refuses, the full register, and the text receipt of a second
// settlement.
#include "billing/member_slip_form.h"
#include "common/win1252.h"
#include "company_billing/company_billing_form.h"
#include "finance/posting_form.h"
#include "ledger/settlement_page.h"
#include "settlement_page_fixture.h"

#include <QFile>
#include <QTemporaryDir>

using namespace SettlementPageFixture;

namespace {

// Expected for a refused "&Baixar" and for a refused undo alike, in each of the five books; what
// tells the two refusals apart is the log row.
const QString kUnauthorised = QStringLiteral("Usuário não autorizado!");

// Builds the question expected before an undo. The key is fixed at 000001, so it fits tests in
// which the record and its first settlement both carry that key.
QString Undo(Book b)
{
    // Credit and debit postings share one wording, so they are sorted out before the documents.
    if (IsPosting(b))
        return QStringLiteral("Deseja realmente desfazer a baixa do Lançamento \"[ 000001 ]\"?");
    // The guide takes its own noun and article; member and company slips are both a "Boleto".
    return b == Book::Guide ? QStringLiteral("Deseja realmente desfazer a baixa da Guia \"[ 000001 ]\"?")
                            : QStringLiteral("Deseja realmente desfazer a baixa do Boleto \"[ 000001 ]\"?");
}

} // namespace

// Qt Test pairs each test slot with the slot of the same name ending in _data and runs the test
// once per row of that table. init() and cleanup() run around every single row, so a row starts
// with no recorded message and seeds its own records. QFETCH names and types must match the
// addColumn calls of the paired slot, or the run aborts.
class TestSettlementPage : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the first test; a skip or a failure in here keeps every other test from
    // running.
    void initTestCase();
    // A new script for each row, so texts() starts empty and an answer queued by one row cannot be
    // taken by the next.
    void init() { m_msgs = std::make_unique<ScriptedMessages>(); }
    // Runs after a failed row too: QVERIFY and QCOMPARE return from the test function at once, so
    // anything that must be undone for the next row belongs here and not at the end of a test. The
    // form opened by the test is a local and is already destroyed by now.
    void cleanup()
    {
        m_msgs.reset();
        EndCase();
    }
    void settleAndUndo_data();
    void settleAndUndo();
    void laterSettlementSelected_data();
    void laterSettlementSelected();
    void requiredHolderAndCashComposition_data();
    void requiredHolderAndCashComposition();
    void undo_data();
    void undo();
    void refusedWithoutTheRights_data();
    void refusedWithoutTheRights();
    void baixarOnAnEmptyList_data();
    void baixarOnAnEmptyList();
    void locks_data();
    void locks();
    void alteration_data();
    void alteration();
    void alterationOfALockedSettlementRefused_data();
    void alterationOfALockedSettlementRefused();
    void wholeList_data();
    void wholeList();
    void wholeListOnlyUnderOpen_data();
    void wholeListOnlyUnderOpen();
    void wholeListLimitHoldsForFirstRows_data();
    void wholeListLimitHoldsForFirstRows();
    void failingStatementMidList_data();
    void failingStatementMidList();
    void serverRefusesTheSave_data();
    void serverRefusesTheSave();
    void registerFull_data();
    void registerFull();
    void failingUndoKeepsEverything_data();
    void failingUndoKeepsEverything();
    void textReceiptOfTheSecondSettlement_data();
    void textReceiptOfTheSecondSettlement();

private:
    // Queues the answers to questions with answer() and records what was shown. Held by pointer so
    // that init() can replace it for each row.
    std::unique_ptr<ScriptedMessages> m_msgs;
    // One directory for the whole run, removed with the test object. It is not emptied between
    // rows, so a test that writes a file in it has to remove an earlier row's copy itself.
    QTemporaryDir m_dir;
};

void TestSettlementPage::initTestCase()
{
    // Without a server the whole class is reported as skipped rather than failed.
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    // Creating the directory can fail; its path is used by the suite and by the receipt test, so
    // stop here if it did.
    QVERIFY(m_dir.isValid());
    QVERIFY(OpenSuite(m_dir.path()));
}

// Each row gives a record as inserted and the totals expected at three points: offered on the
// page, after the save, and after the undo. The undone totals equal the inserted ones, which is
// what shows that the undo is an exact reverse.
void TestSettlementPage::settleAndUndo_data()
{
    // The amounts inserted are SQL text with a point, while what is typed in or read from the page
    // has a decimal comma, as in 102 against 102,00.
    QTest::addColumn<Book>("book");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("fine");
    QTest::addColumn<QString>("balance");
    QTest::addColumn<QString>("extra"); // run after the insert
    QTest::addColumn<QString>("principal"); // empty: as prefilled
    QTest::addColumn<QString>("prefill");
    // Totals are one string per record. Documents read fine, interest, two further amounts, open
    // balance, settled; postings read value, fine, fee, open balance, settled. The last two fields
    // are the ones a settlement moves money between.
    QTest::addColumn<QString>("settledAmounts");
    // Reads settlement key, holder, composition, payment document, date, principal, an amount that
    // is zero in these rows, and the net money. The typed date is in 2010 for documents and in
    // 2024 for postings.
    QTest::addColumn<QString>("stored"); // the settlement row
    // A log row reads log key, record key, a digit and the text. In these tables 0 goes with
    // insertions, 1 with alterations and 2 with deletions. The strings are compared whole, so
    // spacing and spelling count.
    QTest::addColumn<QStringList>("logRows"); // after the save
    QTest::addColumn<QString>("undoneAmounts");
    const QStringList none;
    // The guides log each "&Baixar", the cancelled one too.
    const QString guideStart = QStringLiteral("FBOL_GRCSU|000001|0|FBOL_GRCSU - Inserino Dados - Baixa");
    const QStringList guideRow{guideStart, guideStart};
    // The fine (and interest) is in the balance already: paid once, not twice.
    QTest::newRow("member slip, fine and interest in the balance")
        << Book::MemberSlip << "150" << "2" << "152.50" << "Update COB_CB Set JUR = 0.5" << "" << "152,50"
        << "2.00|0.50|0.00|0.00|0.00|152.50" << "000001|00001|001||2010-03-15|152.50|0.00|152.50" << none
        << "2.00|0.50|0.00|0.00|152.50|0.00";
    // Value 100 and fine 2 are inserted with a balance of 102. The page offers 102,00, not 104,00;
    // the save moves 102 from balance to settled, and the undo moves it back while the fine of
    // 2.00 stays on the record.
    QTest::newRow("company, fine in the balance")
        << Book::CompanySlip << "100" << "2" << "102" << "" << "" << "102,00" << "2.00|0.00|0.00|0.00|0.00|102.00"
        << "000001|00001|001||2010-03-15|102.00|0.00|102.00" << none << "2.00|0.00|0.00|0.00|102.00|0.00";
    QTest::newRow("guide, fine in the balance")
        << Book::Guide << "100" << "2" << "102" << "" << "" << "102,00" << "2.00|0.00|0.00|0.00|0.00|102.00"
        << "000001|00001|001||2010-03-15|102.00|0.00|102.00" << guideRow << "2.00|0.00|0.00|0.00|102.00|0.00";
    // Typing 40,00 over the prefilled 100,00 leaves 60 open and 40 settled; the undo adds the 40
    // back to reach 100 again.
    QTest::newRow("company, partial")
        << Book::CompanySlip << "100" << "0" << "100" << "" << "40,00" << "100,00" << "0.00|0.00|0.00|0.00|60.00|40.00"
        << "000001|00001|001||2010-03-15|40.00|0.00|40.00" << none << "0.00|0.00|0.00|0.00|100.00|0.00";
    // A value-0 document takes any amount, its balance stays 0 and comes back 0.
    QTest::newRow("company, value 0 settled 50")
        << Book::CompanySlip << "0" << "0" << "0" << "" << "50,00" << "0,00" << "0.00|0.00|0.00|0.00|0.00|50.00"
        << "000001|00001|001||2010-03-15|50.00|0.00|50.00" << none << "0.00|0.00|0.00|0.00|0.00|0.00";
    // The settled total goes 0, 50, 0 while the balance stays 0. Plain subtraction would leave the
    // balance at -50, and a plain undo of a balance held at 0 would raise it to 50.
    QTest::newRow("guide, value 0 settled 50")
        << Book::Guide << "0" << "0" << "0" << "" << "50,00" << "0,00" << "0.00|0.00|0.00|0.00|0.00|50.00"
        << "000001|00001|001||2010-03-15|50.00|0.00|50.00" << guideRow << "0.00|0.00|0.00|0.00|0.00|0.00";
    // For postings the first field is the value, 100, and the second the fine, 10; the open 110
    // moves to the settled field and back.
    QTest::newRow("credit, fine in the balance")
        << Book::Credit << "100.00" << "10.00" << "110.00" << "" << "" << "110,00" << "100.00|10.00|0.00|0.00|110.00"
        << "000001|00001|001||2024-03-15|110.00|0.00|110.00" << none << "100.00|10.00|0.00|110.00|0.00";
    // Same numbers as the credit: the direction of the posting does not change how its own balance
    // is settled.
    QTest::newRow("debit, fine in the balance")
        << Book::Debit << "100.00" << "10.00" << "110.00" << "" << "" << "110,00" << "100.00|10.00|0.00|0.00|110.00"
        << "000001|00001|001||2024-03-15|110.00|0.00|110.00" << none << "100.00|10.00|0.00|110.00|0.00";
}

// Goes through three rounds on one record: a settlement begun and cancelled, one saved, and the
// undo of the saved one. The order matters, as the cancelled round must leave no row and use up no
// key for the saved one to be stored as 000001.
void TestSettlementPage::settleAndUndo()
{
    QFETCH(Book, book);
    QFETCH(QString, value);
    QFETCH(QString, fine);
    QFETCH(QString, balance);
    QFETCH(QString, extra);
    QFETCH(QString, principal);
    QFETCH(QString, prefill);
    QFETCH(QString, settledAmounts);
    QFETCH(QString, stored);
    QFETCH(QStringList, logRows);
    QFETCH(QString, undoneAmounts);
    Seed(book);
    // The fourth and fifth arguments are the open balance and what is already settled, given apart
    // from the value, so a row can start with a fine already counted in its balance.
    Insert(book, QStringLiteral("000001"), value, balance, QStringLiteral("0"), fine);
    if (!extra.isEmpty())
        TestDatabase::Exec(extra);
    Opened o = OpenBook(book);
    SettlementEntry *e = o.entry();
    // Listed also once settled: the list shows "Todos", and no whole list over it.
    Relist(o, 2);
    QVERIFY(SelectKey(o.get(), QStringLiteral("000001")));
    o.page->B_BAIXARClick();
    // The page alone is live.
    QVERIFY(e->isEnabled());
    QVERIFY(o.page->B_GRAVAR_BX->isEnabled());
    QVERIFY(!o.page->B_BAIXA_DES->isEnabled());
    QVERIFY(!o.B_BAIXAR()->isEnabled());
    QVERIFY(!o->GB_PESQ->isEnabled());
    QVERIFY(!o->B_FECHAR->isEnabled());
    QVERIFY(!e->CB_LOTE->isEnabled());
    // The open balance already holds what was added or deducted.
    QCOMPARE(e->EditVLR_B->text(), prefill);
    // Fine, interest and the other side amounts start at zero because the prefilled principal
    // includes them; a value here would count them a second time.
    for (TFloatEdit *amount : {e->EditVLR_BM, e->EditVLR_BJ, e->EditVLR_BD, e->EditVLR_BT})
        QCOMPARE(amount->Value(), Amount());
    // With the side amounts at zero, the total comes to the principal alone.
    QCOMPARE(e->EditVLR_S->text(), prefill);
    // Cancelled: back to browse, nothing written, the entry cleared.
    TypeHolder(o);
    o.page->B_CANCELAR_BXClick();
    QVERIFY(o.B_BAIXAR()->isEnabled());
    QVERIFY(o->GB_PESQ->isEnabled());
    QVERIFY(o->B_FECHAR->isEnabled());
    QVERIFY(!e->isEnabled());
    QCOMPARE(e->POR->Code(), QString());
    // Counts the rows in the database and not on the page, so a settlement written by the
    // cancelled round would show up here.
    QCOMPARE(SettlementRows(book), 0);

    // An empty principal leaves the prefilled amount in place, so those rows settle the whole
    // balance.
    Settle(o, QStringLiteral("000001"), principal);
    // A settlement that breaks no rule is saved without a question or a notice.
    QCOMPARE(m_msgs->texts(), QStringList{});
    QCOMPARE(Amounts(book, QStringLiteral("000001")), settledAmounts);
    QCOMPARE(StoredSettlements(book), QStringList{stored});
    QCOMPARE(LogRows(), logRows);
    // Back to browse, the new settlement selected and shown.
    QCOMPARE(o.page->CurrentSettlementKey(), QStringLiteral("000001"));
    QCOMPARE(e->EditCOD_BX->text(), QStringLiteral("000001"));
    QVERIFY(o.page->B_BAIXA_DES->isEnabled());
    QVERIFY(!o.page->B_GRAVAR_BX->isEnabled());
    QVERIFY(!e->isEnabled());

    // The question is asked inside the click below, so its answer has to be queued first.
    m_msgs->answer(true);
    o.page->B_BAIXA_DESClick();
    // The script has not been cleared since the start; the exact match therefore also shows that
    // the cancelled round and the save said nothing.
    QCOMPARE(m_msgs->texts(), QStringList{Undo(book)});
    QCOMPARE(Amounts(book, QStringLiteral("000001")), undoneAmounts);
    QCOMPARE(SettlementRows(book), 0);
    // The only settlement gone: an empty list and a blank entry.
    QCOMPARE(SettlementKeys(o), QStringList{});
    QCOMPARE(o.page->CurrentSettlementKey(), QString());
    QCOMPARE(e->EditCOD_BX->text(), QString());
}

// Every record starts at 150. The first column of totals is after 100,00 was settled, leaving 50
// open; the second is after the rest.
void TestSettlementPage::laterSettlementSelected_data()
{
    QTest::addColumn<Book>("book");
    QTest::addColumn<QString>("partlySettled");
    QTest::addColumn<QString>("settled");
    QTest::addColumn<QString>("refusal"); // "&Baixar" on the settled record
    const QString settled = QStringLiteral("Boleto já baixado!");
    QTest::newRow("member slip") << Book::MemberSlip << "0.00|0.00|0.00|0.00|50.00|100.00"
                                 << "0.00|0.00|0.00|0.00|0.00|150.00" << settled;
    QTest::newRow("company slip") << Book::CompanySlip << "0.00|0.00|0.00|0.00|50.00|100.00"
                                  << "0.00|0.00|0.00|0.00|0.00|150.00" << settled;
    // Each in its own words.
    QTest::newRow("guide") << Book::Guide << "0.00|0.00|0.00|0.00|50.00|100.00" << "0.00|0.00|0.00|0.00|0.00|150.00"
                           << QStringLiteral("Guia já baixada!");
    // A settled posting is refused as a settled slip is, not opened on 0,00.
    const QString posting = QStringLiteral("Lançamento já baixado!");
    QTest::newRow("credit") << Book::Credit << "150.00|0.00|0.00|50.00|100.00" << "150.00|0.00|0.00|0.00|150.00"
                            << posting;
    QTest::newRow("debit") << Book::Debit << "150.00|0.00|0.00|50.00|100.00" << "150.00|0.00|0.00|0.00|150.00"
                           << posting;
}

// Settles one record twice and then presses "&Baixar" a third time. It covers both the selection
// after a save, which must move to the newest settlement, and the refusal of a record with nothing
// left open.
void TestSettlementPage::laterSettlementSelected()
{
    QFETCH(Book, book);
    QFETCH(QString, partlySettled);
    QFETCH(QString, settled);
    QFETCH(QString, refusal);
    // One record of value 150, entered as wholly open.
    Opened o = OpenWithRecords(book, {QStringLiteral("150")});
    Relist(o, 2);
    Settle(o, QStringLiteral("000001"), QStringLiteral("100,00"));
    QCOMPARE(Amounts(book, QStringLiteral("000001")), partlySettled);
    // The rest as prefilled.
    Settle(o, QStringLiteral("000001"));
    QCOMPARE(m_msgs->texts(), QStringList{});
    QCOMPARE(Amounts(book, QStringLiteral("000001")), settled);
    // The list shows the settlement just written.
    QCOMPARE(o.page->CurrentSettlementKey(), QStringLiteral("000002"));
    QCOMPARE(o.entry()->EditCOD_BX->text(), QStringLiteral("000002"));
    // Both settlements stay listed in key order, so the selection checked above is the last row
    // and not just the first one found.
    QCOMPARE(SettlementKeys(o), (QStringList{"000001", "000002"}));
    // Settled: a third press is judged on the stored balance.
    QVERIFY(SelectKey(o.get(), QStringLiteral("000001")));
    o.page->B_BAIXARClick();
    if (refusal.isEmpty()) {
        QCOMPARE(m_msgs->texts(), QStringList{});
        QVERIFY(o.page->B_GRAVAR_BX->isEnabled());
        QCOMPARE(o.entry()->EditVLR_B->text(), QStringLiteral("0,00"));
    } else {
        QCOMPARE(m_msgs->texts(), QStringList{refusal});
        // A refused press leaves the form browsing: the search box is live and there is nothing to
        // save.
        QVERIFY(o->GB_PESQ->isEnabled());
        QVERIFY(!o.page->B_GRAVAR_BX->isEnabled());
    }
    QCOMPARE(SettlementRows(book), 2);
}

// AllBooks supplies the "book" column fetched by the test, with a row for each book.
void TestSettlementPage::requiredHolderAndCashComposition_data()
{
    AllBooks();
}

// Shows the order of the two checks made on saving: holder first, then composition. The test
// supplies the holder after the first refusal, and the next press stops at the second check.
void TestSettlementPage::requiredHolderAndCashComposition()
{
    QFETCH(Book, book);
    Opened o = OpenWithRecords(book);
    QVERIFY(SelectKey(o.get(), QStringLiteral("000001")));
    o.page->B_BAIXARClick();
    // Saved with nothing typed. The amount is prefilled, so the missing holder is the first thing
    // to refuse.
    o.page->B_GRAVAR_BXClick();
    QCOMPARE(m_msgs->lastText(), QStringLiteral("Nenhum Portador informado! Favor verificar."));
    // The focus goes to the code field inside the holder control, where the user has to type, not
    // to the control around it.
    QCOMPARE(o->focusWidget(), static_cast<QWidget *>(o.entry()->POR->CodeEdit));
    o.entry()->POR->SetCode(QStringLiteral("00001"));
    o.entry()->POR->CodeExit();
    o.page->B_GRAVAR_BXClick();
    // lastText() is read because the earlier refusal is still recorded in the script.
    QCOMPARE(m_msgs->lastText(), QStringLiteral("Nenhuma Composição de Caixa informada! Favor verificar."));
    QCOMPARE(SettlementRows(book), 0);
    // After two refusals the entry is still open for saving, so the user can go on filling it in.
    QVERIFY(o.page->B_GRAVAR_BX->isEnabled());
}

// Partial settlements, so both the balance and the settled total are non-zero before the undo and
// a mistake in either direction would show.
void TestSettlementPage::undo_data()
{
    QTest::addColumn<Book>("book");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("principal");
    QTest::addColumn<QString>("fee"); // empty: none
    QTest::addColumn<QString>("settledAmounts");
    QTest::addColumn<QString>("undoneAmounts");
    QTest::addColumn<QStringList>("rowsOnNo");
    // The log is cleared before the first press and not between the two, so this list holds the
    // rows of both. The member slip and the guide therefore appear twice, once for No and once for
    // Yes.
    QTest::addColumn<QStringList>("rowsOnYes"); // both presses
    // The member slip's and the guide's log row comes before the question.
    const QString member = QStringLiteral("FBOL_ASS|000001|2|FBOL_ASS - Excluido Dados - Itens");
    QTest::newRow("member slip") << Book::MemberSlip << "150" << "60,00" << "" << "0.00|0.00|0.00|0.00|90.00|60.00"
                                 << "0.00|0.00|0.00|0.00|150.00|0.00" << QStringList{member}
                                 << QStringList{member, member};
    // The company slip logs nothing on No; its single row is written once the answer is Yes.
    QTest::newRow("company slip") << Book::CompanySlip << "100" << "40,00" << ""
                                  << "0.00|0.00|0.00|0.00|60.00|40.00" << "0.00|0.00|0.00|0.00|100.00|0.00"
                                  << QStringList{}
                                  << QStringList{"FBOL_EMP|000001|2|BOL_EMP - Excluido Dados - Baixa"};
    const QString guide = QStringLiteral("FBOL_GRCSU|000001|2|FBOL_GRCSU - Excluido Dados - Baixa");
    QTest::newRow("guide") << Book::Guide << "100" << "40,00" << "" << "0.00|0.00|0.00|0.00|60.00|40.00"
                           << "0.00|0.00|0.00|0.00|100.00|0.00" << QStringList{guide} << QStringList{guide, guide};
    // The postings' rows are written with the undo, in its unit of work.
    QTest::newRow("credit") << Book::Credit << "100.00" << "40,00" << "2,00" << "100.00|0.00|2.00|60.00|38.00"
                            << "100.00|0.00|0.00|100.00|0.00" << QStringList{}
                            << QStringList{"FLAN_C|000001|1|FLAN_C - Alterar Dados",
                                           "FLAN_C|000001|2|FLAN_C - Excluir Dados - Itens"};
    // A fee of 2,00 on a principal of 40,00 takes the full 40 off the balance, 100 to 60, but adds
    // only 38 to the settled total. The undo has to return 38 and 2 together to reach 100 and set
    // the fee to zero.
    QTest::newRow("debit") << Book::Debit << "100.00" << "40,00" << "2,00" << "100.00|0.00|2.00|60.00|38.00"
                           << "100.00|0.00|0.00|100.00|0.00" << QStringList{}
                           << QStringList{"FLAN_D|000001|1|FLAN - Alterar Dados - Itens",
                                          "FLAN_D|000001|2|FLAN - Excluir Dados - Itens"};
}

// Settles a record, then presses the undo twice, answering No and then Yes. After No the totals
// and the settlement row must be just as the save left them; after Yes the record must be as first
// inserted.
void TestSettlementPage::undo()
{
    QFETCH(Book, book);
    QFETCH(QString, value);
    QFETCH(QString, principal);
    QFETCH(QString, fee);
    QFETCH(QString, settledAmounts);
    QFETCH(QString, undoneAmounts);
    QFETCH(QStringList, rowsOnNo);
    QFETCH(QStringList, rowsOnYes);
    Seed(book);
    Insert(book, QStringLiteral("000001"), value, value);
    Opened o = OpenBook(book);
    QVERIFY(SelectKey(o.get(), QStringLiteral("000001")));
    o.page->B_BAIXARClick();
    TypeHolder(o);
    TypeAmount(o.entry()->EditVLR_B, principal);
    // The fee is typed after the principal; the postings are the rows that give one.
    if (!fee.isEmpty())
        TypeAmount(o.entry()->EditVLR_BT, fee);
    o.page->B_GRAVAR_BXClick();
    QCOMPARE(Amounts(book, QStringLiteral("000001")), settledAmounts);
    // Starting a guide's settlement logs a row of its own; without this the expected lists would
    // have to include it.
    TestDatabase::Exec(QStringLiteral("Delete From SEG_HIS"));
    m_msgs->clear();
    // One answer serves one question, so the second press below gets its own.
    m_msgs->answer(false);
    o.page->B_BAIXA_DESClick();
    QCOMPARE(m_msgs->texts(), QStringList{Undo(book)});
    QCOMPARE(LogRows(), rowsOnNo);
    // Log rows may already exist at this point, but the settlement itself must not be touched
    // before a Yes.
    QCOMPARE(SettlementRows(book), 1);
    QCOMPARE(Amounts(book, QStringLiteral("000001")), settledAmounts);
    m_msgs->answer(true);
    o.page->B_BAIXA_DESClick();
    QCOMPARE(Amounts(book, QStringLiteral("000001")), undoneAmounts);
    QCOMPARE(SettlementRows(book), 0);
    QCOMPARE(LogRows(), rowsOnYes);
    // The only settlement gone: the blank row and empty fields.
    QCOMPARE(o.page->CurrentSettlementKey(), QString());
    QCOMPARE(o.entry()->EditCOD_BX->text(), QString());
}

// The denials are compared as exact text, since each form words its own. The two rows stand in the
// order in which the test presses the buttons.
void TestSettlementPage::refusedWithoutTheRights_data()
{
    QTest::addColumn<Book>("book");
    QTest::addColumn<QStringList>("refusedRows"); // "&Baixar", then "Desfazer Baixa"
    QTest::newRow("member slip") << Book::MemberSlip
                                 << QStringList{"FBOL_ASS|000001|0|Acesso negado FBOL_ASS - Inserir Dados - baixa",
                                                "FBOL_ASS|000001|2|Acesso negado FBOL_ASS - Excluir Dados"};
    QTest::newRow("company slip") << Book::CompanySlip
                                  << QStringList{"FBOL_EMP|000001|0|Acesso negado FBOL_EMP - Inserir Dados",
                                                 "FBOL_EMP|000001|2|Acesso negado  BOL_EMP - Excluido Dados - Baixa"};
    QTest::newRow("guide") << Book::Guide
                           << QStringList{"FBOL_GRCSU|000001|0|Acesso negado FBOL_GRCSU - Inserir Dados- Baixa",
                                          "FBOL_GRCSU|000001|2|Acesso negado FBOL_GRCSU - Excluir Dados - Baixa"};
    QTest::newRow("credit") << Book::Credit
                            << QStringList{"FLAN_C|000001|0|Acesso negado FLAN_C - Inserir Dados",
                                           "FLAN_C|000001|2|Acesso negado FLAN_C - Excluir Dados"};
    QTest::newRow("debit") << Book::Debit
                           << QStringList{"FLAN_D|000001|0|Acesso negado FLAN - Inserir Dados - Itens",
                                          "FLAN_D|000001|2|Acesso negado FLAN - Excluir Dados - Itens"};
}

// The settlement is made while the user still has the rights, because the refusal of an undo can
// be tested only on an existing settlement. The user is changed afterwards, with the form still
// open, so the rights have to be looked at on each press.
void TestSettlementPage::refusedWithoutTheRights()
{
    QFETCH(Book, book);
    QFETCH(QStringList, refusedRows);
    Opened o = OpenWithRecords(book);
    Settle(o, QStringLiteral("000001"), QStringLiteral("40,00"));
    QCOMPARE(SettlementRows(book), 1);
    TestDatabase::Exec(QStringLiteral("Delete From SEG_HIS"));
    // The id and its copy are set together; the user 007 is refused both actions below.
    AppState().CurrentUserId = AppState().CurrentUserIdCopy = QStringLiteral("007");
    QVERIFY(SelectKey(o.get(), QStringLiteral("000001")));
    o.page->B_BAIXARClick();
    QVERIFY(!o.page->B_GRAVAR_BX->isEnabled());
    // The refused "&Baixar" has left the page browsing, so the undo can be pressed straight after
    // it.
    o.page->B_BAIXA_DESClick();
    // Two refusals and no question: the right to undo is checked before the user is asked to
    // confirm.
    QCOMPARE(m_msgs->texts(), (QStringList{kUnauthorised, kUnauthorised}));
    // For the member slip and the guide this also shows that the row normally written before the
    // question is replaced by the denial.
    QCOMPARE(LogRows(), refusedRows);
    QCOMPARE(SettlementRows(book), 1);
    QVERIFY(o.B_BAIXAR()->isEnabled());
}

// Crosses the five books with two users, ten rows in all. The message for the master user is
// handed to the clerk's rows too, where the test expects the refusal instead.
void TestSettlementPage::baixarOnAnEmptyList_data()
{
    QTest::addColumn<Book>("book");
    QTest::addColumn<bool>("master"); // the built-in user, or a clerk without the right
    QTest::addColumn<QString>("told"); // to the master user
    // This array and the messages below are indexed by int(b), so their order must follow the
    // numbering of the Book values; a new book needs an entry in both.
    static const char *books[] = {"member slip", "company slip", "guide", "credit", "debit"};
    const QString slip = QStringLiteral("Nenhum Boleto selecionado para baixar! Favor verificar.");
    const QString told[] = {slip, slip, QStringLiteral("Nenhuma Guia selecionada para baixar! Favor verificar."),
                            QStringLiteral("Nenhum Lançamento selecionado para baixar! Favor verificar."),
                            QStringLiteral("Nenhum Lançamento selecionado para baixar! Favor verificar.")};
    for (Book b : {Book::MemberSlip, Book::CompanySlip, Book::Guide, Book::Credit, Book::Debit}) {
        QTest::addRow("%s, the master user", books[int(b)]) << b << true << told[int(b)];
        QTest::addRow("%s, a clerk without the right", books[int(b)]) << b << false << told[int(b)];
    }
}

// A search that listed nothing: "&Baixar" tells the master user there is
// nothing to settle, and logs no denial that was none; a clerk without the
// right is refused, with the refusal's row (of no record).
void TestSettlementPage::baixarOnAnEmptyList()
{
    QFETCH(Book, book);
    QFETCH(bool, master);
    QFETCH(QString, told);
    // An empty set of records gives an empty list, and with it no current record key.
    Opened o = OpenWithRecords(book, {});
    QCOMPARE(ListedKeys(o.get()), QStringList{});
    QCOMPARE(o->ShownKey(), QString());
    TestDatabase::Exec(QStringLiteral("Delete From SEG_HIS"));
    // The change of user alone decides the outcome: the right is checked before the empty list is
    // noticed.
    if (!master)
        AppState().CurrentUserId = AppState().CurrentUserIdCopy = QStringLiteral("007");
    // click() on a disabled button does nothing, so without this check a greyed button would look
    // like a press that showed no message.
    QVERIFY(o.B_BAIXAR()->isEnabled());
    o.B_BAIXAR()->click();
    QCOMPARE(m_msgs->texts(), QStringList{master ? told : kUnauthorised});
    // The denial is built from the description the page itself uses, so this test checks which
    // refusal is logged and leaves the wording to the rights test. The field between the two bars
    // is empty, as there is no record key.
    const SettlementPageDescription &d = o.page->Description();
    QCOMPARE(LogRows(), master ? QStringList{}
                               : QStringList{d.logKey + QStringLiteral("||0|") + d.refusedText});
    QVERIFY(!o.page->B_GRAVAR_BX->isEnabled());
    // Neither outcome may leave the form in edit mode, where the search would be locked over an
    // empty list.
    QVERIFY(!o->InEditMode());
    QCOMPARE(SettlementRows(book), 0);
}

// The holder is locked up to 10 March, in 2010 for the documents and in 2024 for the postings. The
// lock date itself is still refused and the day after is free: 10/03 gives the message, 11/03
// passes.
void TestSettlementPage::locks_data()
{
    QTest::addColumn<Book>("book");
    QTest::addColumn<QDate>("date"); // of both settlements
    QTest::addColumn<QString>("saveRefused"); // empty: not locked
    QTest::addColumn<QString>("undoRefused");
    const QString save = QStringLiteral("Portador Bloqueado! Não é possível baixar cobrança com data anterior ou "
                                        "igual a \"10/03/2010\" para o portador \"'00001'\"!");
    const QString undo = QStringLiteral("Portador Bloqueado! Não é possível desfazer baixa em cobranças com data "
                                        "anterior ou igual a \"10/03/2010\" para o portador \"'00001'\"!");
    const QString savePosting = QStringLiteral("Portador Bloqueado! Não é possível baixar lançamentos com data "
                                               "anterior ou igual a \"10/03/2024\" para o portador \"'00001'\"!");
    const QString undoPosting = QStringLiteral("Portador Bloqueado! Não é possível desfazer baixa em lançamentos com "
                                               "data anterior ou igual a \"10/03/2024\" para o portador \"'00001'\"!");
    QTest::newRow("member slip, on the lock date") << Book::MemberSlip << D("10/03/2010") << save << undo;
    QTest::newRow("company, on the lock date") << Book::CompanySlip << D("10/03/2010") << save << undo;
    QTest::newRow("company, the day after") << Book::CompanySlip << D("11/03/2010") << QString() << QString();
    QTest::newRow("guide, before the lock date") << Book::Guide << D("01/03/2010") << save << undo;
    QTest::newRow("guide, the day after") << Book::Guide << D("11/03/2010") << QString() << QString();
    QTest::newRow("credit, on the lock date") << Book::Credit << D("10/03/2024") << savePosting << undoPosting;
    QTest::newRow("credit, the day after") << Book::Credit << D("11/03/2024") << QString() << QString();
    QTest::newRow("debit, before the lock date") << Book::Debit << D("01/03/2024") << savePosting << undoPosting;
}

// Settles once before the lock, then tries a second settlement and an undo with the lock in place.
// A locked row must end with the first settlement intact; a free row must reach two settlements
// and come back to one.
void TestSettlementPage::locks()
{
    QFETCH(Book, book);
    QFETCH(QDate, date);
    QFETCH(QString, saveRefused);
    QFETCH(QString, undoRefused);
    Opened o = OpenWithRecords(book);
    // Settled before the lock existed.
    Settle(o, QStringLiteral("000001"), QStringLiteral("10,00"), QStringLiteral("00001"), date);
    QCOMPARE(SettlementRows(book), 1);
    // The date is given in SQL form and matches the year of the book, or the lock would miss the
    // typed dates.
    LockHolder(IsPosting(book) ? "2024-03-10" : "2010-03-10");
    m_msgs->clear();
    Settle(o, QStringLiteral("000001"), QStringLiteral("10,00"), QStringLiteral("00001"), date);
    // Meant for the undo in the rows that are not locked. A locked undo is refused before its
    // question, so there the answer is not asked for.
    m_msgs->answer(true);
    // Totals after the first settlement alone: 100 less 10 leaves 90 open. Both branches have to
    // end here.
    const QString settledOnce = IsPosting(book) ? QStringLiteral("100.00|0.00|0.00|90.00|10.00")
                                                : QStringLiteral("0.00|0.00|0.00|0.00|90.00|10.00");
    if (!saveRefused.isEmpty()) {
        QCOMPARE(m_msgs->texts(), QStringList{saveRefused});
        QCOMPARE(SettlementRows(book), 1);
        // What was typed stays for another date.
        QVERIFY(o.page->B_GRAVAR_BX->isEnabled());
        QCOMPARE(o.entry()->EditVLR_B->text(), QStringLiteral("10,00"));
        // The refused save left the page in edit mode; the undo needs it browsing with the
        // settlement selected.
        o.page->B_CANCELAR_BXClick();
        SelectSettlement(o, QStringLiteral("000001"));
        m_msgs->clear();
        o.page->B_BAIXA_DESClick();
        QCOMPARE(m_msgs->texts(), QStringList{undoRefused});
        QCOMPARE(SettlementRows(book), 1);
        QCOMPARE(Amounts(book, QStringLiteral("000001")), settledOnce);
    } else {
        QCOMPARE(m_msgs->texts(), QStringList{});
        QCOMPARE(SettlementRows(book), 2);
        // The save has just selected the second settlement, so this removes that one. The totals
        // go from 80 open and 20 settled back to 90 and 10.
        o.page->B_BAIXA_DESClick();
        QCOMPARE(SettlementRows(book), 1);
        QCOMPARE(Amounts(book, QStringLiteral("000001")), settledOnce);
    }
}

// Expected log of the whole test. The two guide rows come from the two presses of "&Baixar"; the
// alterations add none in any book.
void TestSettlementPage::alteration_data()
{
    QTest::addColumn<Book>("book");
    QTest::addColumn<QStringList>("logRows"); // of the two settlements and the three alterations
    const QString guide = QStringLiteral("FBOL_GRCSU|000001|0|FBOL_GRCSU - Inserino Dados - Baixa");
    QTest::newRow("member slip") << Book::MemberSlip << QStringList{};
    QTest::newRow("company slip") << Book::CompanySlip << QStringList{};
    QTest::newRow("guide") << Book::Guide << QStringList{guide, guide};
    QTest::newRow("credit") << Book::Credit << QStringList{};
    QTest::newRow("debit") << Book::Debit << QStringList{};
}

// Makes settlements of 60 and 30 on a record of 100 and alters them three times: one refused above
// the balance, one up to the exact balance, and one that leaves the amount alone. Later steps rely
// on the totals left by the earlier ones.
void TestSettlementPage::alteration()
{
    QFETCH(Book, book);
    QFETCH(QStringList, logRows);
    Opened o = OpenWithRecords(book);
    SettlementEntry *e = o.entry();
    // Listed also once settled in full.
    Relist(o, 2);
    Settle(o, QStringLiteral("000001"), QStringLiteral("60,00"));
    Settle(o, QStringLiteral("000001"), QStringLiteral("30,00"));
    const QString partly = IsPosting(book) ? QStringLiteral("100.00|0.00|0.00|10.00|90.00")
                                           : QStringLiteral("0.00|0.00|0.00|0.00|10.00|90.00");
    const QString settled = IsPosting(book) ? QStringLiteral("100.00|0.00|0.00|0.00|100.00")
                                            : QStringLiteral("0.00|0.00|0.00|0.00|0.00|100.00");
    QCOMPARE(Amounts(book, QStringLiteral("000001")), partly);
    // 30 raised to 40,01 goes 0,01 below zero.
    SelectSettlement(o, QStringLiteral("000002"));
    // A double click on a settlement opens it for alteration instead of starting a new one.
    o.page->G_LISTA_BXDblClick();
    // Kind 1 marks an alteration; the save relies on the difference to update the selected
    // settlement rather than take a new key.
    QCOMPARE(o.page->SettlementEditKind(), 1);
    QVERIFY(!e->CB_LOTE->isEnabled());
    QCOMPARE(e->EditCOD_BX->text(), QStringLiteral("000002"));
    QCOMPARE(e->EditVLR_B->text(), QStringLiteral("30,00"));
    m_msgs->clear();
    // The settlement's own 30 counts as available again while it is altered: 10 still open plus 30
    // makes 40,00 the highest amount accepted, and 40,01 is one cent over.
    TypeAndSave(o, QStringLiteral("40,01"));
    QCOMPARE(m_msgs->texts(), QStringList{kSettlementAboveBalanceMessage});
    // The focus returns to the principal, the field to be corrected, and the entry stays open for
    // the next attempt.
    QCOMPARE(o->focusWidget(), static_cast<QWidget *>(e->EditVLR_B));
    QCOMPARE(Amounts(book, QStringLiteral("000001")), partly);
    // 40,00 is the whole balance: raised with no question and no new key.
    m_msgs->clear();
    // No new double click is needed, as the refused save kept the alteration open.
    TypeAndSave(o, QStringLiteral("40,00"));
    QCOMPARE(m_msgs->texts(), QStringList{});
    QCOMPARE(Amounts(book, QStringLiteral("000001")), settled);
    QCOMPARE(o.page->CurrentSettlementKey(), QStringLiteral("000002"));
    // A count of 2 shows that the alteration replaced the second settlement and did not add a
    // third.
    QCOMPARE(SettlementRows(book), 2);
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Concat(VLR_B) From %1 Where ID_%1 = '000002'")
                                      .arg(SettlementTable(book))),
             QStringLiteral("40.00"));
    // Only the payment document changed: every total stays.
    SelectSettlement(o, QStringLiteral("000001"));
    // The record has no open balance left by now. That stops a new settlement but not the
    // alteration of an existing one.
    o.page->G_LISTA_BXDblClick();
    e->EditDOC_B->setText(QStringLiteral("dep 123"));
    TypeAndSave(o);
    QCOMPARE(m_msgs->texts(), QStringList{});
    QCOMPARE(Amounts(book, QStringLiteral("000001")), settled);
    // The document typed in small letters is stored in capitals, and the amount of 60.00 is
    // unchanged.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Concat_WS('|', DOC_B, VLR_B) From %1 Where ID_%1 = '000001'")
                                      .arg(SettlementTable(book))),
             QStringLiteral("DEP 123|60.00"));
    QCOMPARE(LogRows(), logRows);
}

// The lock falls on the date of the settlement itself, which the lock still covers.
void TestSettlementPage::alterationOfALockedSettlementRefused_data()
{
    QTest::addColumn<Book>("book");
    QTest::addColumn<QDate>("date"); // of the settlement and of the lock
    QTest::addColumn<QString>("refused");
    const QString document = QStringLiteral("Portador Bloqueado! Não é possível baixar cobrança com data anterior ou "
                                            "igual a \"15/03/2010\" para o portador \"'00001'\"!");
    const QString posting = QStringLiteral("Portador Bloqueado! Não é possível baixar lançamentos com data anterior "
                                           "ou igual a \"01/03/2024\" para o portador \"'00001'\"!");
    QTest::newRow("member slip") << Book::MemberSlip << D("15/03/2010") << document;
    QTest::newRow("company slip") << Book::CompanySlip << D("15/03/2010") << document;
    QTest::newRow("guide") << Book::Guide << D("15/03/2010") << document;
    QTest::newRow("credit") << Book::Credit << D("01/03/2024") << posting;
    QTest::newRow("debit") << Book::Debit << D("01/03/2024") << posting;
}

// Checks that an alteration is judged on the holder and date already stored, not just on the new
// ones. Otherwise a settlement could be moved out of a closed period simply by typing another
// date.
void TestSettlementPage::alterationOfALockedSettlementRefused()
{
    QFETCH(Book, book);
    QFETCH(QDate, date);
    QFETCH(QString, refused);
    Opened o = OpenWithRecords(book);
    Settle(o, QStringLiteral("000001"), QStringLiteral("40,00"), QStringLiteral("00001"), date);
    QCOMPARE(SettlementRows(book), 1);
    // The lock is set after the settlement, which could not have been saved under it. The text
    // made by qPrintable lives until the end of this call.
    LockHolder(qPrintable(date.toString(Qt::ISODate)));
    // Moved out of the lock to another holder and date: still refused, the
    // stored settlement stays as it is.
    SelectSettlement(o, QStringLiteral("000001"));
    o.page->G_LISTA_BXDblClick();
    m_msgs->clear();
    // Nothing but the lock can refuse this: 50,00 fits the record, the new holder is another one
    // and 19 days later is past the lock, 15/03/2010 becoming 03/04/2010. The message still names
    // the old holder and the old date.
    TypeAndSave(o, QStringLiteral("50,00"), QStringLiteral("00002"), QStringLiteral("001"), date.addDays(19));
    QCOMPARE(m_msgs->texts(), QStringList{refused});
    QCOMPARE(Amounts(book, QStringLiteral("000001")),
             IsPosting(book) ? QStringLiteral("100.00|0.00|0.00|60.00|40.00")
                             : QStringLiteral("0.00|0.00|0.00|0.00|60.00|40.00"));
    // No key in the query, since the record's one settlement is the only row in the table.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Concat_WS('|', ID_POR, DAT_B, VLR_B) From %1")
                                      .arg(SettlementTable(book))),
             QStringLiteral("00001|") + date.toString(Qt::ISODate) + QStringLiteral("|40.00"));
    QVERIFY(o.page->B_GRAVAR_BX->isEnabled());
}

// Three records are inserted: 000001 with 102 open, fine included, 000002 with 30 open of 80, and
// 000003 of value 0. The documents settle all three, the postings the first two.
void TestSettlementPage::wholeList_data()
{
    QTest::addColumn<Book>("book");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QStringList>("amounts"); // of 000001 and 000002
    QTest::addColumn<QStringList>("logRows");
    QTest::addColumn<QString>("undoneAmounts"); // of 000002
    const QString boletos = QStringLiteral("Quando é selecionada a opção [ Baixar Lote ], serão baixados todos os "
                                           "boletos da Listagem");
    const QString postings = QStringLiteral("Quando é selecionada a opção [ Baixar Lote ], serão baixados todos os "
                                            "lançamentos da Listagem");
    // Each record gets a settlement of its own for its own open balance, with the holder, document
    // and date typed once. The value-0 document gets a row of 0.00.
    const QStringList documentRows{"000001|00001|001|LOTE1|2010-03-15|102.00|0.00|102.00",
                                   "000002|00001|001|LOTE1|2010-03-15|30.00|0.00|30.00",
                                   "000003|00001|001|LOTE1|2010-03-15|0.00|0.00|0.00"};
    // The second record had 50 settled before, so the 30 of the run brings it to 80.
    const QStringList documentAmounts{"2.00|0.00|0.00|0.00|0.00|102.00", "0.00|0.00|0.00|0.00|0.00|80.00"};
    // Two rows, as the value-0 posting is not on the list under "Em Aberto".
    const QStringList postingRows{"000001|00001|001|LOTE1|2024-03-15|102.00|0.00|102.00",
                                  "000002|00001|001|LOTE1|2024-03-15|30.00|0.00|30.00"};
    const QStringList postingAmounts{"100.00|2.00|0.00|0.00|102.00", "80.00|0.00|0.00|0.00|80.00"};
    QTest::newRow("member slip") << Book::MemberSlip << boletos << documentRows << documentAmounts
                                 << QStringList{"FBOL_ASS|000001|0|FBOL_ASS -Inserido Dados-Itens",
                                                "FBOL_ASS|000002|0|FBOL_ASS -Inserido Dados-Itens",
                                                "FBOL_ASS|000003|0|FBOL_ASS -Inserido Dados-Itens"}
                                 << "0.00|0.00|0.00|0.00|30.00|50.00";
    // No settlement save of these forms writes a log row.
    QTest::newRow("company slip") << Book::CompanySlip << boletos << documentRows << documentAmounts << QStringList{}
                                  << "0.00|0.00|0.00|0.00|30.00|50.00";
    // The guide's row comes from the press of "&Baixar" on the selected record 000002, not from
    // the settlements, so there is one for the whole run.
    QTest::newRow("guide") << Book::Guide << boletos << documentRows << documentAmounts
                           << QStringList{"FBOL_GRCSU|000002|0|FBOL_GRCSU - Inserino Dados - Baixa"}
                           << "0.00|0.00|0.00|0.00|30.00|50.00";
    // A posting settled in a run logs two rows, the insertion and then the alteration, record by
    // record. A single settlement of a posting logs none.
    QTest::newRow("credit") << Book::Credit << postings << postingRows << postingAmounts
                            << QStringList{"FLAN_C|000001|0|FLAN_C - Inserir Dados - Baixa",
                                           "FLAN_C|000001|1|FLAN_C - Alterar Dados - Itens",
                                           "FLAN_C|000002|0|FLAN_C - Inserir Dados - Baixa",
                                           "FLAN_C|000002|1|FLAN_C - Alterar Dados - Itens"}
                            << "80.00|0.00|0.00|30.00|50.00";
    QTest::newRow("debit") << Book::Debit << postings << postingRows << postingAmounts
                           << QStringList{"FLAN_D|000001|0|FLAN - Inserir Dados - Baixa",
                                          "FLAN_D|000001|1|FLAN - Alterar Dados - Itens",
                                          "FLAN_D|000002|0|FLAN - Inserir Dados - Baixa",
                                          "FLAN_D|000002|1|FLAN - Alterar Dados - Itens"}
                           << "80.00|0.00|0.00|30.00|50.00";
}

// Settles everything listed in one save and then undoes one of the settlements. It shows that the
// run covers the list and nothing outside it, and that its settlements are independent afterwards.
void TestSettlementPage::wholeList()
{
    QFETCH(Book, book);
    QFETCH(QString, notice);
    QFETCH(QStringList, stored);
    QFETCH(QStringList, amounts);
    QFETCH(QStringList, logRows);
    QFETCH(QString, undoneAmounts);
    Seed(book);
    Insert(book, QStringLiteral("000001"), QStringLiteral("100"), QStringLiteral("102"), QStringLiteral("0"),
           QStringLiteral("2"));
    // Value 80 with 30 open and 50 settled, though no settlement row stands behind the 50; the
    // undo below must leave that part alone.
    Insert(book, QStringLiteral("000002"), QStringLiteral("80"), QStringLiteral("30"), QStringLiteral("50"));
    Insert(book, QStringLiteral("000003"), QStringLiteral("0"), QStringLiteral("0"));
    // The other twin's document is not on the list.
    if (book == Book::CompanySlip)
        Insert(Book::Guide, QStringLiteral("000004"), QStringLiteral("70"), QStringLiteral("70"));
    Opened o = OpenBook(book);
    SettlementEntry *e = o.entry();
    // Begun from the second record on purpose: the run must still take the first one, so the
    // selection does not limit it.
    StartWholeList(o, QStringLiteral("000002"));
    // A value-0 posting has nothing open: "Em Aberto" leaves it out.
    QCOMPARE(ListedKeys(o.get()), (IsPosting(book) ? QStringList{"000001", "000002"}
                                                   : QStringList{"000001", "000002", "000003"}));
    QVERIFY2(m_msgs->lastText().startsWith(notice), qPrintable(m_msgs->lastText()));
    // The principal cannot be typed in a whole-list run, because each record is settled by its own
    // balance.
    QVERIFY(!e->EditVLR_B->isEnabled());
    e->EditDOC_B->setText(QStringLiteral("LOTE1"));
    m_msgs->clear();
    TypeAndSave(o);
    // The run ends with a summary message; this looks at what came before it, where a refused
    // record would have shown its reason.
    QCOMPARE(TextsBeforeListSummary(*m_msgs), QStringList{});
    // The icon tells a complete run from one with refusals, which ends with a warning.
    QCOMPARE(m_msgs->shown().last().icon, MessageIcon::Information);
    QCOMPARE(StoredSettlements(book), stored);
    QCOMPARE(Amounts(book, QStringLiteral("000001")), amounts.at(0));
    QCOMPARE(Amounts(book, QStringLiteral("000002")), amounts.at(1));
    // Guide 000004 must keep its 70 open although the company slips are settled as a whole list.
    if (book == Book::CompanySlip)
        QCOMPARE(Amounts(book, QStringLiteral("000004")), QStringLiteral("0.00|0.00|0.00|0.00|70.00|0.00"));
    QCOMPARE(LogRows(), logRows);
    // The entry is disabled again after the save, so isEnabled() would be false for its fields in
    // any case. isEnabledTo(e) leaves the entry's own state out and shows that the principal was
    // released from the run.
    QVERIFY(e->EditVLR_B->isEnabledTo(e));
    QVERIFY(o.page->B_BAIXA_DES->isEnabled());
    // Undoing a settlement of the run restores its record alone.
    TestDatabase::Exec(QStringLiteral("Delete From SEG_HIS"));
    Relist(o, 2);
    QVERIFY(SelectKey(o.get(), QStringLiteral("000002")));
    m_msgs->answer(true);
    o.page->B_BAIXA_DESClick();
    // Only the run's 30 returns to the balance: 80 settled becomes 50, not 0.
    QCOMPARE(Amounts(book, QStringLiteral("000002")), undoneAmounts);
    QCOMPARE(Amounts(book, QStringLiteral("000001")), amounts.at(0));
    QCOMPARE(SettlementRows(book), int(stored.size()) - 1);
}

void TestSettlementPage::wholeListOnlyUnderOpen_data()
{
    QTest::addColumn<Book>("book");
    QTest::addColumn<int>("filter");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("member slip, Em Aberto") << Book::MemberSlip << 0 << true;
    QTest::newRow("member slip, Todos") << Book::MemberSlip << 2 << false;
    QTest::newRow("company, Em Aberto") << Book::CompanySlip << 0 << true;
    QTest::newRow("company, Liquidados") << Book::CompanySlip << 1 << false;
    QTest::newRow("company, Todos") << Book::CompanySlip << 2 << false;
    QTest::newRow("guide, Em Aberto") << Book::Guide << 0 << true;
    QTest::newRow("credit, Em Aberto") << Book::Credit << 0 << true;
    QTest::newRow("credit, Todos") << Book::Credit << 2 << false;
    QTest::newRow("debit, Liquidados") << Book::Debit << 1 << false;
}

// Tests the whole-list option against the filter of the list. The record itself can be settled in
// every row, so the filter is the one thing that can disable the option.
void TestSettlementPage::wholeListOnlyUnderOpen()
{
    QFETCH(Book, book);
    QFETCH(int, filter);
    QFETCH(bool, enabled);
    Seed(book);
    // Partly settled: listed under each filter.
    Insert(book, QStringLiteral("000001"), QStringLiteral("100"), QStringLiteral("60"), QStringLiteral("40"));
    Opened o = OpenBook(book);
    Relist(o, filter);
    QVERIFY(SelectKey(o.get(), QStringLiteral("000001")));
    o.page->B_BAIXARClick();
    // Checked first so that a disabled option below cannot be the mere result of a settlement that
    // did not start.
    QVERIFY(o.page->B_GRAVAR_BX->isEnabled());
    QCOMPARE(o.entry()->CB_LOTE->isEnabled(), enabled);
}

// The number of messages is also the number of refused records, and the test relies on these being
// the last ones in the list.
void TestSettlementPage::wholeListLimitHoldsForFirstRows_data()
{
    QTest::addColumn<Book>("book");
    QTest::addColumn<QString>("composition");
    QTest::addColumn<QStringList>("values"); // of 000001..000003
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QStringList>("logRows");
    // The limited holder 00002 has 100 at the date; each row is tested on the
    // balance with the rows settled before it. The company slips limit
    // composition "007" only: 50 (of 100), 120 (of 150), then 400 (of 270)
    // is refused with its message.
    QTest::newRow("company slip, composition 007")
        << Book::CompanySlip << "007" << QStringList{"50", "120", "400"} << QStringList{kHolderLimitMessage}
        << QStringList{"000001|00002|007|LOTE 1|2010-03-15|50.00|0.00|50.00",
                       "000002|00002|007|LOTE 1|2010-03-15|120.00|0.00|120.00",
                       "000009|00002|001||2010-01-10|100.00|0.00|100.00"}
        << QStringList{};
    // A debit at a limit of 0,00: 50 passes, then 150 and 80 are each beyond
    // what is left after the run's own settlements.
    QTest::newRow("debit") << Book::Debit << "001" << QStringList{"50.00", "150.00", "80.00"}
                           << QStringList{kHolderLimitMessage, kHolderLimitMessage}
                           << QStringList{"000001|00002|001|LOTE 1|2024-03-15|50.00|0.00|50.00",
                                          "000900|00002|001||2024-03-01|100.00|0.00|100.00"}
                           << QStringList{"FLAN_D|000001|0|FLAN - Inserir Dados - Baixa",
                                          "FLAN_D|000001|1|FLAN - Alterar Dados - Itens"};
}

// Runs a whole list against a holder with a limit. A refused record is passed over with its
// message and the run goes on, while those settled before it stay settled and count in the next
// check.
void TestSettlementPage::wholeListLimitHoldsForFirstRows()
{
    QFETCH(Book, book);
    QFETCH(QString, composition);
    QFETCH(QStringList, values);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, stored);
    QFETCH(QStringList, logRows);
    Seed(book);
    // Gives the holder its 100 through an earlier settlement, which shows up as the last stored
    // row. The company slips name its key, 000009; the postings take the default.
    if (IsPosting(book))
        FundLimitedHolder(book, QStringLiteral("0"), QStringLiteral("100.00"));
    else
        FundLimitedHolder(book, QStringLiteral("0"), QStringLiteral("100"), QStringLiteral("000009"));
    // One digit is added to five zeros, so this holds for up to nine values.
    for (int i = 0; i < values.size(); ++i)
        Insert(book, QStringLiteral("00000") + QString::number(i + 1), values.at(i), values.at(i));
    Opened o = OpenBook(book);
    StartWholeList(o, QStringLiteral("000001"));
    // Replaces the holder by the limited one, with the composition of the row, as the limit may
    // depend on it.
    TypeHolder(o, QStringLiteral("00002"), composition);
    o.entry()->EditDOC_B->setText(QStringLiteral("lote 1"));
    m_msgs->clear();
    o.page->B_GRAVAR_BXClick();
    QCOMPARE(TextsBeforeListSummary(*m_msgs), messages);
    // A run with refused records ends with a warning, even though part of it was saved.
    QCOMPARE(m_msgs->shown().last().icon, MessageIcon::Warning);
    QCOMPARE(StoredSettlements(book), stored);
    for (int i = 0; i < values.size(); ++i) {
        const QString key = QStringLiteral("00000") + QString::number(i + 1);
        // The settled records come first: with three values, one message leaves two settled for
        // the company slips, and two messages leave one for the debits.
        const bool settled = i < values.size() - messages.size();
        // Passing the value through Amount gives it two decimals, so an inserted 50 compares equal
        // to the stored 50.00.
        const QString v = Amount::fromSql(values.at(i)).toSql();
        // The same amount stands in the settled field or in the balance field, depending on the
        // outcome; postings have their value in front as well.
        const QString expected = IsPosting(book)
            ? (settled ? v + QStringLiteral("|0.00|0.00|0.00|") + v : v + QStringLiteral("|0.00|0.00|") + v
                                                                         + QStringLiteral("|0.00"))
            : (settled ? QStringLiteral("0.00|0.00|0.00|0.00|0.00|") + v
                       : QStringLiteral("0.00|0.00|0.00|0.00|") + v + QStringLiteral("|0.00"));
        QCOMPARE(Amounts(book, key), expected);
    }
    QCOMPARE(LogRows(), logRows);
    QVERIFY(o.page->B_BAIXA_DES->isEnabled());
}

// The count of settled records is expected in the book's own words.
void TestSettlementPage::failingStatementMidList_data()
{
    QTest::addColumn<Book>("book");
    QTest::addColumn<QString>("settledText");
    QTest::newRow("guide") << Book::Guide << "1 Guia(s) baixada(s).";
    QTest::newRow("credit") << Book::Credit << "1 Lançamento(s) baixado(s).";
}

// Here the server fails in the middle of a run, unlike a record refused by a rule: the run stops
// instead of passing on to the next record. What it had finished is kept.
void TestSettlementPage::failingStatementMidList()
{
    QFETCH(Book, book);
    QFETCH(QString, settledText);
    Seed(book);
    Insert(book, QStringLiteral("000001"), QStringLiteral("10"), QStringLiteral("10"));
    Insert(book, QStringLiteral("000002"), QStringLiteral("20"), QStringLiteral("20"));
    Insert(book, QStringLiteral("000003"), QStringLiteral("30"), QStringLiteral("30"));
    // Rejects the insertion for record 000002 alone. The record's key column is named after its
    // table, which is why both table names are filled in.
    TestDatabase::Exec(QStringLiteral("Create Trigger SETTLEMENT_FAILS Before Insert On %1 For Each Row Begin If "
                                      "NEW.ID_%2 = '000002' Then Signal Sqlstate '45000' Set MESSAGE_TEXT = 'disco "
                                      "cheio'; End If; End")
                           .arg(SettlementTable(book), RecordTable(book)));
    Opened o = OpenBook(book);
    // The whole list stops at that row: the one before stays settled, the
    // row itself and those after it untouched, the count in the message.
    StartWholeList(o, QStringLiteral("000001"));
    m_msgs->clear();
    TypeAndSave(o);
    // Dropped before the first check after the run: a failed check leaves the function at once and
    // the trigger would stay for the rows that follow.
    TestDatabase::Exec(QStringLiteral("Drop Trigger SETTLEMENT_FAILS"));
    const QStringList before = TextsBeforeListSummary(*m_msgs);
    // One message carries both the server's text and the count of what was settled.
    QCOMPARE(before.size(), 1);
    QVERIFY2(before.first().contains(QStringLiteral("disco cheio")), qPrintable(before.first()));
    QVERIFY2(before.first().contains(settledText), qPrintable(before.first()));
    const bool posting = IsPosting(book);
    QCOMPARE(Amounts(book, QStringLiteral("000001")),
             posting ? QStringLiteral("10.00|0.00|0.00|0.00|10.00") : QStringLiteral("0.00|0.00|0.00|0.00|0.00|10.00"));
    // The balance of 20 is untouched, so the failed insertion left no half-done update on its
    // record.
    QCOMPARE(Amounts(book, QStringLiteral("000002")),
             posting ? QStringLiteral("20.00|0.00|0.00|20.00|0.00") : QStringLiteral("0.00|0.00|0.00|0.00|20.00|0.00"));
    // The trigger would have accepted this record; that it is still open shows that the run
    // stopped.
    QCOMPARE(Amounts(book, QStringLiteral("000003")),
             posting ? QStringLiteral("30.00|0.00|0.00|30.00|0.00") : QStringLiteral("0.00|0.00|0.00|0.00|30.00|0.00"));
    QCOMPARE(SettlementRows(book), 1);
}

void TestSettlementPage::serverRefusesTheSave_data()
{
    AllBooks();
}

// The server rejects the insertion of the settlement. The record must be unchanged, and the entry
// must keep what was typed so that the same save can be pressed again.
void TestSettlementPage::serverRefusesTheSave()
{
    QFETCH(Book, book);
    Seed(book);
    Insert(book, QStringLiteral("000001"), QStringLiteral("100"), QStringLiteral("100"));
    // Signals an error for every insertion in the settlement table, so it must be dropped before
    // the second save.
    TestDatabase::Exec(QStringLiteral("Create Trigger SETTLEMENT_REFUSED Before Insert On %1 For Each Row Signal "
                                      "SQLSTATE '45000' Set MESSAGE_TEXT = 'gravacao recusada'")
                           .arg(SettlementTable(book)));
    Opened o = OpenBook(book);
    Settle(o, QStringLiteral("000001"), QStringLiteral("40,00"));
    TestDatabase::Exec(QStringLiteral("Drop Trigger SETTLEMENT_REFUSED"));
    // Its message, nothing written, the page kept with what was typed.
    QCOMPARE(m_msgs->shown().size(), 1);
    QVERIFY2(m_msgs->lastText().contains(QStringLiteral("gravacao recusada")), qPrintable(m_msgs->lastText()));
    QCOMPARE(SettlementRows(book), 0);
    QCOMPARE(Amounts(book, QStringLiteral("000001")),
             IsPosting(book) ? QStringLiteral("100.00|0.00|0.00|100.00|0.00")
                             : QStringLiteral("0.00|0.00|0.00|0.00|100.00|0.00"));
    QVERIFY(o.page->B_GRAVAR_BX->isEnabled());
    QCOMPARE(o.entry()->EditVLR_B->text(), QStringLiteral("40,00"));
    // Saved again once the server takes it.
    m_msgs->clear();
    // Pressed without typing anything again: holder, composition and 40,00 are still on the page,
    // and the settlement is stored this time.
    o.page->B_GRAVAR_BXClick();
    QCOMPARE(m_msgs->texts(), QStringList{});
    QCOMPARE(SettlementRows(book), 1);
}

void TestSettlementPage::registerFull_data()
{
    AllBooks();
}

// Uses up the last six-digit key so that no new settlement can be numbered. The save is refused
// with the register's message and leaves the record's balance alone.
void TestSettlementPage::registerFull()
{
    QFETCH(Book, book);
    Seed(book);
    Insert(book, QStringLiteral("000001"), QStringLiteral("100"), QStringLiteral("100"));
    // The row belongs to another record, 000777, so it takes the key without adding anything to
    // 000001.
    TestDatabase::Exec(QStringLiteral("Insert Into %1 (ID_%1, ID_%2, ID_POR, ID_CCX, DAT_B) Values ('999999', "
                                      "'000777', '00001', '001', '2010-01-01')")
                           .arg(SettlementTable(book), RecordTable(book)));
    Opened o = OpenBook(book);
    Settle(o, QStringLiteral("000001"));
    QCOMPARE(m_msgs->texts(), QStringList{RegisterFullMessage(QStringLiteral("Baixas"))});
    // The single row is the one inserted above.
    QCOMPARE(SettlementRows(book), 1);
    QCOMPARE(Amounts(book, QStringLiteral("000001")),
             IsPosting(book) ? QStringLiteral("100.00|0.00|0.00|100.00|0.00")
                             : QStringLiteral("0.00|0.00|0.00|0.00|100.00|0.00"));
}

void TestSettlementPage::failingUndoKeepsEverything_data()
{
    QTest::addColumn<Book>("book");
    QTest::addColumn<QStringList>("logRows");
    // Only a row written before the question stays.
    QTest::newRow("member slip") << Book::MemberSlip
                                 << QStringList{"FBOL_ASS|000001|2|FBOL_ASS - Excluido Dados - Itens"};
    QTest::newRow("company slip") << Book::CompanySlip << QStringList{};
    QTest::newRow("guide") << Book::Guide
                           << QStringList{"FBOL_GRCSU|000001|2|FBOL_GRCSU - Excluido Dados - Baixa"};
    QTest::newRow("credit") << Book::Credit << QStringList{};
    QTest::newRow("debit") << Book::Debit << QStringList{};
}

// The undo changes the record, deletes the settlement and, for the postings, writes log rows. A
// failure in the deletion has to take back the rest, or the record would show an open balance with
// its settlement still there.
void TestSettlementPage::failingUndoKeepsEverything()
{
    QFETCH(Book, book);
    QFETCH(QStringList, logRows);
    Opened o = OpenWithRecords(book);
    Settle(o, QStringLiteral("000001"), QStringLiteral("40,00"));
    // Leaves the log to the undo alone; the guide has logged its settlement by now.
    TestDatabase::Exec(QStringLiteral("Delete From SEG_HIS"));
    // The error comes at the deletion, after the question has been answered with Yes.
    TestDatabase::Exec(QStringLiteral("Create Trigger SETTLEMENT_KEPT Before Delete On %1 For Each Row Signal "
                                      "Sqlstate '45000' Set MESSAGE_TEXT = 'registro preso'")
                           .arg(SettlementTable(book)));
    m_msgs->answer(true);
    o.page->B_BAIXA_DESClick();
    TestDatabase::Exec(QStringLiteral("Drop Trigger SETTLEMENT_KEPT"));
    // The question was shown first, so the server's text is in the last message.
    QVERIFY2(m_msgs->lastText().contains(QStringLiteral("registro preso")), qPrintable(m_msgs->lastText()));
    // The update, the deletion and the undo's rows in its unit: none of them stays.
    QCOMPARE(Amounts(book, QStringLiteral("000001")),
             IsPosting(book) ? QStringLiteral("100.00|0.00|0.00|60.00|40.00")
                             : QStringLiteral("0.00|0.00|0.00|0.00|60.00|40.00"));
    QCOMPARE(SettlementRows(book), 1);
    QCOMPARE(LogRows(), logRows);
    // The settlement is still selected, ready for another attempt.
    QCOMPARE(o.page->CurrentSettlementKey(), QStringLiteral("000001"));
}

// Covers the three document books. The number expected is that of the settlement, 000002, while
// the record is 000001, so a receipt numbered by the record would fail.
void TestSettlementPage::textReceiptOfTheSecondSettlement_data()
{
    QTest::addColumn<Book>("book");
    QTest::addColumn<QString>("line7");
    QTest::addColumn<QString>("payer");
    QTest::newRow("member slip") << Book::MemberSlip << "    Recibo Associado Nº:  000002" << "JOSÉ DA SILVA";
    QTest::newRow("company slip") << Book::CompanySlip << "    Recibo Empresa Nº:  000002" << "ACME LTDA";
    QTest::newRow("guide") << Book::Guide << "    Recibo GRCSU Nº:  000002" << "ACME LTDA";
}

// Saves two settlements with the receipt option on, declining the first receipt and accepting the
// second, and reads the printed text from a file. Then it points the printer to a folder that does
// not exist, to show that a failed receipt does not undo the settlement.
void TestSettlementPage::textReceiptOfTheSecondSettlement()
{
    QFETCH(Book, book);
    QFETCH(QString, line7);
    QFETCH(QString, payer);
    Seed(book);
    const QString path = QDir(m_dir.path()).filePath(QStringLiteral("impressora.txt"));
    // The rows share the directory, and a file left by the row before would break the check that a
    // declined receipt writes nothing.
    QFile::remove(path);
    // The receipt goes to the path kept in this parameter, so a plain file can stand in for the
    // printer.
    TestDatabase::Exec(QStringLiteral("Update PAR Set IMPREC = '%1'").arg(path));
    Insert(book, QStringLiteral("000001"), QStringLiteral("150"), QStringLiteral("150"));
    Opened o = OpenBook(book);
    o.doc->CB_REC->setChecked(true);
    // With the option on, the save asks whether to print; without a queued answer the question
    // would have none.
    m_msgs->answer(false);
    Settle(o, QStringLiteral("000001"), QStringLiteral("100,00"), QStringLiteral("00001"), D("12/03/2010"));
    QCOMPARE(m_msgs->texts(), QStringList{QStringLiteral("Deseja imprimir Recibo Nº \"[ 000001 ]\" Agora?")});
    QVERIFY(!QFile::exists(path));
    m_msgs->answer(true);
    // No principal is given, so the remaining 50,00 of the 150,00 is settled as prefilled.
    Settle(o, QStringLiteral("000001"), QString(), QStringLiteral("00001"), D("14/03/2010"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The receipt is written in Windows-1252, not UTF-8; it has to be decoded so that the accents
    // compare correctly.
    const QStringList lines = FromWin1252Lines(file.readAll());
    QCOMPARE(lines.at(3), QStringLiteral("        CNPJ: 12.345.678/0001-95        "));
    // Indexes count from zero: this is the seventh line of the receipt.
    QCOMPARE(lines.at(6), line7);
    QCOMPARE(lines.at(8), payer);
    QCOMPARE(lines.at(9), QStringLiteral("Data Baixa....: 14/03/2010"));
    // The money of this settlement, not the document's total settled.
    QCOMPARE(lines.at(10), QStringLiteral("Valor Recebido: 50,00"));
    // A path that cannot be written: its message, the settlement kept.
    TestDatabase::Exec(QStringLiteral("Update PAR Set IMPREC = '%1'")
                           .arg(QDir(m_dir.path()).filePath(QStringLiteral("sem/pasta/recibo.txt"))));
    Insert(book, QStringLiteral("000002"), QStringLiteral("10"), QStringLiteral("10"));
    // Record 000002 was inserted directly in the database while the form was open; it can be
    // selected only after the list is read again.
    Relist(o);
    m_msgs->clear();
    m_msgs->answer(true);
    Settle(o, QStringLiteral("000002"));
    // The question about the receipt and then the error from writing it.
    QCOMPARE(m_msgs->shown().size(), 2);
    QVERIFY2(m_msgs->lastText().contains(QStringLiteral("recibo.txt")), qPrintable(m_msgs->lastText()));
    QCOMPARE(m_msgs->shown().last().icon, MessageIcon::Error);
    // The balance of 10 is settled in full: the settlement was stored before the receipt was
    // tried.
    QCOMPARE(Amounts(book, QStringLiteral("000002")), QStringLiteral("0.00|0.00|0.00|0.00|0.00|10.00"));
}

// Supplies main() with an application object, which the widgets need. The class is declared in
// this source file, so the moc output has to be included after it, or the signals and slots table
// would be missing when linking.
QTEST_MAIN(TestSettlementPage)
#include "tst_settlement_page.moc"
