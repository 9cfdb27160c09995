// What the "&Baixas" page does for one kind of record only, offscreen on a
// real database: the member slip's receipt reprint and contact box; the
// company slips' list kept after a first settlement, the holder limit of
// composition "007", the keyboard and the holder balance shown; the debit's
// raise question and limit, and the posting receipt; a whole list of company
// slips or debits stopping where a limited holder runs out.
#include "billing/member_slip_form.h"
#include "company_billing/company_billing_form.h"
#include "finance/posting_form.h"
#include "ledger/settlement_page.h"
#include "ledger/engine/receipts.h"
#include "settlement_page_fixture.h"

#include <QFile>
#include <QTemporaryDir>

using namespace SettlementPageFixture;

// Drives the settlement page by clicks, typed fields and key presses, then compares the messages
// shown, the rows stored and the state of the form. The suite is opened once on a real database;
// before each test or data row init makes a new message recorder, and cleanup drops it and ends
// the case. A test puts its records in the tables before it opens the form, acts through the
// handlers of the form, and reads results back by SQL rather than trusting the screen alone. Tests
// with a _data twin run once for each row that twin adds.
void RegisterBillingForms();

namespace {

// Compared as a whole string, with no space after the full stop, so a change of wording or spacing
// on the page makes the raise rows of singleSave fail.
const QString kRaiseQuestion =
    QStringLiteral("Valor da baixa superior ao valor do débito.Deseja atualizar o valor do débito?");

} // namespace

// Qt Test finds the private slots by name: initTestCase, init and cleanup are its hooks, a slot
// ending in _data feeds the slot of the same name, and the others run as tests in the order
// declared.
class TestSettlementPageKinds : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    // Runs after each test and data row, also when a check failed and the test returned early. The
    // recorder goes first, so nothing of it is left when EndCase runs.
    void cleanup()
    {
        m_msgs.reset();
        EndCase();
    }
    // A new recorder for each data row lets a test compare the full list of messages without
    // clearing it first.
    void init() { m_msgs = std::make_unique<ScriptedMessages>(); }
    // Member slips.
    void receiptRightRefusedAndReportReceipt();
    void contactBox();
    // Company slips and guides.
    void alreadySettledAndListKept_data();
    void alreadySettledAndListKept();
    void holderLimitOnTypedComposition_data();
    void holderLimitOnTypedComposition();
    void keyboard();
    void negativeHolderBalanceShownWithItsSign();
    // Company slips and debits.
    void wholeListStopsWhereTheLimitedHolderRunsOut_data();
    void wholeListStopsWhereTheLimitedHolderRunsOut();
    // Postings.
    void singleSave_data();
    void singleSave();
    void debitLimit_data();
    void debitLimit();
    void postingReceipt_data();
    void postingReceipt();

private:
    // Holds the files of the suite and the fake receipt printer. QTemporaryDir deletes the
    // directory when the test object is destroyed.
    QTemporaryDir m_dir;
    std::unique_ptr<ScriptedMessages> m_msgs;
};

// A skip here skips every test of the class, so a machine without the database server reports a
// skip and not a row of failures.
void TestSettlementPageKinds::initTestCase()
{
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    // The billing forms are registered before any test opens one.
    RegisterBillingForms();
    QVERIFY(m_dir.isValid());
    QVERIFY(OpenSuite(m_dir.path()));
}

// --- member slips -------------------------------------------------------------------

void TestSettlementPageKinds::receiptRightRefusedAndReportReceipt()
{
    Opened o = OpenWithRecords(Book::MemberSlip, {QStringLiteral("150")});
    QVERIFY(SelectKey(o.get(), QStringLiteral("000001")));
    // Both copies of the current user change together. This "007" is a user code, as the log row
    // below shows, and has nothing to do with composition "007" of the company slips.
    AppState().CurrentUserId = AppState().CurrentUserIdCopy = QStringLiteral("007");
    o.doc->ReciboemAberto1Click();
    QCOMPARE(m_msgs->texts(), QStringList{QStringLiteral("Usuário não autorizado!")});
    // The refused reprint must leave exactly one log row, under the user who tried it.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_USR, ID_SEG_FAC, HIS From SEG_HIS")),
             QStringList{QStringLiteral("007|3|Acesso negado FBOL_ASS - Imprimido Dados")});
    // Back to the user with the right, so that what follows is decided by the settlements and by
    // TIP_REC.
    UseBuiltInUser();
    // The printer name is a path to a plain file, so text sent to the receipt printer shows up as
    // a file that can be checked for.
    const QString printer = QDir(m_dir.path()).filePath(QStringLiteral("impressora.txt"));
    TestDatabase::Exec(QStringLiteral("Update PAR Set IMPREC = '%1'").arg(printer));
    // Counts the reports previewed over the rest of the test and is never set back to 0, so its
    // final value covers the refused tries and the text reprint too.
    int previews = 0;
    ReportPreview::SetInterceptor([&](const ReportDocument &) { ++previews; });
    // Nothing settled yet: no receipt of money never received, in either mode.
    for (const char *mode : {"1", "0"}) {
        TestDatabase::Exec(QStringLiteral("Update PAR Set TIP_REC = '%1'").arg(QString::fromLatin1(mode)));
        m_msgs->clear();
        o.doc->ReciboemAberto1Click();
        QCOMPARE(m_msgs->texts(), QStringList{kNoReceiptSettlementMessage});
    }
    // Together with the two file checks below, this shows that the refusal came before any output,
    // whether as a report, on the printer or in RECIBO.TXT.
    QCOMPARE(previews, 0);
    QVERIFY(!QFile::exists(printer));
    QVERIFY(!QFile::exists(QDir(m_dir.path()).filePath(QStringLiteral("RECIBO.TXT"))));
    Settle(o, QStringLiteral("000001"));
    Relist(o, 2); // every record: the settled one too
    QVERIFY(SelectKey(o.get(), QStringLiteral("000001")));
    QCOMPARE(SettlementKeys(o).size(), 1);
    // The reprint is of a settlement, not of the slip as such, so the one just made has to be
    // selected first.
    SelectSettlement(o, SettlementKeys(o).value(0));
    // The text reprint goes to the receipt printer of the parameters.
    TestDatabase::Exec(QStringLiteral("Update PAR Set TIP_REC = '1'"));
    // Drops the messages left by the refused tries and the settling, so that the count of one
    // below belongs to the reprint.
    m_msgs->clear();
    o.doc->ReciboemAberto1Click();
    QVERIFY(QFile::exists(printer));
    QVERIFY(!QFile::exists(QDir(m_dir.path()).filePath(QStringLiteral("RECIBO.TXT"))));
    QCOMPARE(m_msgs->texts().size(), 1);
    // The report receipt with TIP_REC 0.
    TestDatabase::Exec(QStringLiteral("Update PAR Set TIP_REC = '0'"));
    o.doc->ReciboemAberto1Click();
    // The interceptor holds a reference to the local counter, so it is taken off before the test
    // returns.
    ReportPreview::SetInterceptor({});
    // Exactly one: the text reprint with TIP_REC 1 must not have opened a preview as well.
    QCOMPARE(previews, 1);
}

void TestSettlementPageKinds::contactBox()
{
    Opened o = OpenWithRecords(Book::MemberSlip, {QStringLiteral("150")});
    QVERIFY(SelectKey(o.get(), QStringLiteral("000001")));
    o.doc->LabelVERCONTATOClick();
    // The caption is checked apart from the text, of which only the start is compared: what
    // follows "Celular: " is left open.
    QCOMPARE(m_msgs->shown().last().caption, QStringLiteral("Consulta Cadastro Geral"));
    QVERIFY2(m_msgs->lastText().startsWith(QStringLiteral("Contato: MARIA  -  Celular: ")),
             qPrintable(m_msgs->lastText()));
}

// --- company slips and guides -----------------------------------------------------

void TestSettlementPageKinds::alreadySettledAndListKept_data()
{
    // Both kinds go through the same steps; they differ in the message for a document already
    // settled.
    BookRows({Book::CompanySlip, Book::Guide});
}

void TestSettlementPageKinds::alreadySettledAndListKept()
{
    QFETCH(Book, book);
    Opened o = OpenWithRecords(book, {QStringLiteral("100"), QStringLiteral("80")});
    // A first settlement leaves the list as searched, its row showing the
    // balance now stored; the document shown is reloaded.
    Settle(o, QStringLiteral("000001"), QStringLiteral("30,00"));
    // 30,00 of 100 is settled, so 000001 is still open with 70,00. Column 6 of the list holds the
    // balance, and row 1 is this first record.
    QCOMPARE(ListedKeys(o.get()), (QStringList{QStringLiteral("000001"), QStringLiteral("000002")}));
    QCOMPARE(o->Cell(6, 1), QStringLiteral("70,00"));
    QCOMPARE(o->AmountField(QStringLiteral("EditSLD"))->Value().toText(), QStringLiteral("70,00"));
    QCOMPARE(SettlementKeys(o).size(), 1);
    // A later one searches again: settled in full, the document leaves "Em Aberto".
    Settle(o, QStringLiteral("000001"));
    // The last two figures are the balance and the total settled: 30,00 and then the remaining
    // 70,00 make 100.00.
    QCOMPARE(Amounts(book, QStringLiteral("000001")), QStringLiteral("0.00|0.00|0.00|0.00|0.00|100.00"));
    QCOMPARE(ListedKeys(o.get()), QStringList{QStringLiteral("000002")});
    // "&Baixar" again is judged on the stored balance, not on a list cell.
    Relist(o, 2);
    m_msgs->clear();
    QVERIFY(SelectKey(o.get(), QStringLiteral("000001")));
    o.page->B_BAIXARClick();
    QCOMPARE(m_msgs->texts(), QStringList{book == Book::Guide ? QStringLiteral("Guia já baixada!")
                                                              : QStringLiteral("Boleto já baixado!")});
    // The search box still being enabled shows that the refused click did not start a settlement.
    // The two rows counted next are those of 30,00 and 70,00, with none added.
    QVERIFY(o->GB_PESQ->isEnabled());
    QCOMPARE(SettlementRows(book), 2);
    // A cancelled first settlement leaves the next search live.
    QVERIFY(SelectKey(o.get(), QStringLiteral("000002")));
    // Starts a settlement and gives it up with nothing typed, to see whether the cancelled start
    // holds back the search that follows.
    o.page->B_BAIXARClick();
    o.page->B_CANCELAR_BXClick();
    // The balance is changed behind the form's back, so 75,00 can reach the list only through a
    // real new search.
    TestDatabase::Exec(QStringLiteral("Update COB_CB Set SLD = 75 Where ID_COB_CB = '000002'"));
    Relist(o);
    QVERIFY(SelectKey(o.get(), QStringLiteral("000002")));
    // Read at the current row, which SelectKey has just set, so the check doesn't depend on where
    // the search places the record.
    QCOMPARE(o->Cell(6, o->Row()), QStringLiteral("75,00"));
}

void TestSettlementPageKinds::holderLimitOnTypedComposition_data()
{
    QTest::addColumn<QString>("holder");
    QTest::addColumn<QString>("composition");
    QTest::addColumn<bool>("refused");
    // The first settlement of the document is limited too.
    QTest::newRow("limited holder, 007") << "00002" << "007" << true;
    // This row and the next each change one condition of the refused case, which shows that the
    // refusal needs both the limited holder and composition "007".
    QTest::newRow("limited holder, other composition") << "00002" << "001" << false;
    QTest::newRow("holder allowing a negative balance, 007") << "00001" << "007" << false;
}

void TestSettlementPageKinds::holderLimitOnTypedComposition()
{
    QFETCH(QString, holder);
    QFETCH(QString, composition);
    QFETCH(bool, refused);
    Opened o = OpenWithRecords(Book::CompanySlip);
    QVERIFY(SelectKey(o.get(), QStringLiteral("000001")));
    o.page->B_BAIXARClick();
    // No amounts are typed, so the slip is settled for its whole balance of 100.
    TypeAndSave(o, {}, holder, composition);
    if (refused) {
        QCOMPARE(m_msgs->texts(), QStringList{kHolderLimitMessage});
        // After the refusal the focus is on the holder's code, the field to correct, and the save
        // button stays enabled because the entry is still open.
        QCOMPARE(o->focusWidget(), static_cast<QWidget *>(o.entry()->POR->CodeEdit));
        QVERIFY(o.page->B_GRAVAR_BX->isEnabled());
        // The refusal must come before anything is written: no settlement row, and the slip keeps
        // its balance of 100.00.
        QCOMPARE(SettlementRows(Book::CompanySlip), 0);
        QCOMPARE(Amounts(Book::CompanySlip, QStringLiteral("000001")),
                 QStringLiteral("0.00|0.00|0.00|0.00|100.00|0.00"));
    } else {
        QCOMPARE(m_msgs->texts(), QStringList{});
        QCOMPARE(Amounts(Book::CompanySlip, QStringLiteral("000001")),
                 QStringLiteral("0.00|0.00|0.00|0.00|0.00|100.00"));
    }
}

void TestSettlementPageKinds::keyboard()
{
    Opened o = OpenWithRecords(Book::Guide);
    SettlementEntry *e = o.entry();
    QVERIFY(SelectKey(o.get(), QStringLiteral("000001")));
    // The shortcut is sent to the list here and to an entry field further down, the places where
    // the focus is before and during a settlement.
    QTest::keyClick(o->G_LISTA, Qt::Key_B, Qt::ControlModifier);
    QVERIFY(o.page->B_GRAVAR_BX->isEnabled());
    // Ctrl+R cancels the settlement, Ctrl+G saves it.
    QTest::keyClick(e->EditDOC_B, Qt::Key_R, Qt::ControlModifier);
    // Save disabled and the list enabled again mean that the page is back to browsing, which the
    // second Ctrl+B needs.
    QVERIFY(!o.page->B_GRAVAR_BX->isEnabled());
    QVERIFY(o->G_LISTA->isEnabled());
    QTest::keyClick(o->G_LISTA, Qt::Key_B, Qt::ControlModifier);
    TypeHolder(o);
    QTest::keyClick(e->EditDOC_B, Qt::Key_G, Qt::ControlModifier);
    // The save by keyboard must pass without a message and settle the whole 100, as the button
    // does.
    QCOMPARE(m_msgs->texts(), QStringList{});
    QCOMPARE(Amounts(Book::Guide, QStringLiteral("000001")), QStringLiteral("0.00|0.00|0.00|0.00|0.00|100.00"));
}

void TestSettlementPageKinds::negativeHolderBalanceShownWithItsSign()
{
    Seed(Book::CompanySlip);
    // Holder 00001 paid a debit of 30 on 01/03/2010: its balance is -30.
    TestDatabase::Exec(QStringLiteral("Insert Into LAN (ID_LAN, TIP, VLR) Values ('000001', 'D', 30)"));
    TestDatabase::Exec(QStringLiteral("Insert Into LAN_BX (ID_LAN_BX, ID_LAN, ID_POR, ID_CCX, DAT_B, VLR_B, VLR_S) "
                                      "Values ('000001', '000001', '00001', '001', '2010-03-01', 30, 30)"));
    // Inserted before the form is opened, so that its list holds the slip when SelectKey looks for
    // it.
    Insert(Book::CompanySlip, QStringLiteral("000001"), QStringLiteral("100"), QStringLiteral("100"));
    Opened o = OpenBook(Book::CompanySlip);
    QVERIFY(SelectKey(o.get(), QStringLiteral("000001")));
    o.page->B_BAIXARClick();
    // The holder is entered as a user would: the short code "1", leaving the field, then entering
    // the composition field. The balance checked is that of 00001, so the short code must have
    // been resolved to it.
    o.entry()->POR->SetCode(QStringLiteral("1"));
    o.entry()->POR->CodeExit();
    o.doc->EditID_CCXEnter();
    // Overdrawn, and the page says so.
    QCOMPARE(o.entry()->EditPORSLD->text(), QStringLiteral("-30,00"));
}

// --- company slips and debits --------------------------------------------------------

void TestSettlementPageKinds::wholeListStopsWhereTheLimitedHolderRunsOut_data()
{
    // The rows give the values in the order of the records, so the first value belongs to 000001.
    // The refused keys must be in ascending order, since they are compared with a sorted query.
    QTest::addColumn<Book>("book");
    QTest::addColumn<QString>("composition");
    QTest::addColumn<QString>("limit");
    QTest::addColumn<QString>("balance"); // of holder 00002 before the run
    QTest::addColumn<QStringList>("values"); // of the records 000001, 000002, ...
    QTest::addColumn<QStringList>("refused"); // the records left open, each with its message
    QTest::addColumn<int>("logRowsEach"); // per record settled
    // The company slips limit composition "007" only, and write no log row.
    // The holder has 100 and each slip settled adds to it: 150, 250, 500.
    QTest::newRow("company slip, refused mid-list, the next ones on what was settled before")
        << Book::CompanySlip << "007" << "0" << "100" << QStringList{"50", "400", "100", "250.01", "250"}
        << QStringList{"000002", "000004"} << 0;
    // More rows than the list settles under one lock of the holder: 203
    // slips of 1 bring it to 303; 303,01 is refused and 303 passes.
    QStringList slips(203, QStringLiteral("1"));
    // These are records 000204 and 000205. The refusal of the first must not end the run, or the
    // 303 after it would stay open too.
    slips << QStringLiteral("303.01") << QStringLiteral("303");
    QTest::newRow("company slip, past the rows of one lock")
        << Book::CompanySlip << "007" << "0" << "100" << slips << QStringList{"000204"} << 0;
    // A debit settled writes two log rows, a refused one none.
    QTest::newRow("debit, runs out, a smaller debit passes after")
        << Book::Debit << "001" << "0" << "100.00" << QStringList{"40.00", "70.00", "60.00", "0.01"}
        << QStringList{"000002", "000004"} << 2;
    // A debit takes from the holder instead of adding. With a balance of 100 and a limit of 10
    // there is 110 to spend: 60.00 leaves 50.00, 50.01 is refused, 50.00 leaves nothing, and then
    // even 0.01 is refused.
    QTest::newRow("debit, the limit pays the rest to the cent")
        << Book::Debit << "001" << "10" << "100.00" << QStringList{"60.00", "50.01", "50.00", "0.01"}
        << QStringList{"000002", "000004"} << 2;
    // More rows than the list settles under one lock of the holder.
    QTest::newRow("debit, runs out after 201 of 203") << Book::Debit << "001" << "0" << "201.00"
                                                      << QStringList(203, QStringLiteral("1.00"))
                                                      << QStringList{"000202", "000203"} << 2;
}

void TestSettlementPageKinds::wholeListStopsWhereTheLimitedHolderRunsOut()
{
    QFETCH(Book, book);
    QFETCH(QString, composition);
    QFETCH(QString, limit);
    QFETCH(QString, balance);
    QFETCH(QStringList, values);
    QFETCH(QStringList, refused);
    QFETCH(int, logRowsEach);
    Seed(book);
    // The holder gets its limit and starting balance before the form is opened, since the whole
    // run is judged against them.
    FundLimitedHolder(book, limit, balance);
    // Keys are numbered from 1 and padded to six digits, 000001 up to 000205 in the longest row.
    // Amount and balance are equal, so no record is partly settled at the start.
    for (int i = 0; i < values.size(); ++i)
        Insert(book, QStringLiteral("%1").arg(i + 1, 6, 10, QLatin1Char('0')), values.at(i), values.at(i));
    Opened o = OpenBook(book);
    StartWholeList(o, QStringLiteral("000001"));
    // All the records must be listed first; one left out of the list would stay open and look like
    // a refusal.
    QCOMPARE(ListedKeys(o.get()).size(), values.size());
    m_msgs->clear();
    TypeAndSave(o, {}, QStringLiteral("00002"), composition);
    // One limit message for each refused record, and no other before the closing summary, which
    // the helper leaves out.
    QCOMPARE(TextsBeforeListSummary(*m_msgs), QStringList(refused.size(), kHolderLimitMessage));
    // The records still open in the table must be exactly the refused ones, so a wrong refusal and
    // a wrong settlement both show up here.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_%1 From %1 Where TIP = '%2' and SLD <> 0 Order By ID_%1")
                                    .arg(RecordTable(book), IsPosting(book) ? QStringLiteral("D")
                                                                            : QStringLiteral("E"))),
             refused);
    // The 1 stands for a settlement row beside those of the list. With five slips and two refused,
    // 1 + 5 - 2 gives 4 rows.
    QCOMPARE(SettlementRows(book), 1 + values.size() - refused.size());
    // For four debits with two refused this is 2 * (4 - 2) = 4 log rows; for company slips it is
    // 0.
    QCOMPARE(LogRows().size(), logRowsEach * (values.size() - refused.size()));
}

// --- postings -----------------------------------------------------------------------

void TestSettlementPageKinds::singleSave_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("balance");
    QTest::addColumn<QString>("settled");
    QTest::addColumn<QString>("fine");
    QTest::addColumn<QString>("principal");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QStringList>("messages");
    // The five figures read amount, fine, a third one that stays 0.00 in these rows, balance and
    // total settled.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("browsing"); // the save completed

    // The balance of 110.00 includes the fine of 10.00. Paying 50,00 of principal brings it to
    // 60.00 and the total settled to 50.00; the fine stays on the record.
    QTest::newRow("principal 50,00") << "100.00" << "110.00" << "0.00" << "10.00" << "50,00" << false
                                     << QStringList() << "100.00|10.00|0.00|60.00|50.00" << true;
    // 60,01 is above the balance of 60.00 but not above the debit's amount of 100.00, so the page
    // refuses it without asking to raise the debit.
    QTest::newRow("60,01 above the balance") << "100.00" << "60.00" << "40.00" << "0.00" << "60,01" << false
                                             << QStringList{kSettlementAboveBalanceMessage}
                                             << "100.00|0.00|0.00|60.00|40.00" << false;
    QTest::newRow("60,00 the whole balance") << "100.00" << "60.00" << "40.00" << "0.00" << "60,00" << false
                                             << QStringList() << "100.00|0.00|0.00|0.00|100.00" << true;
    // 120,00 is above the amount itself, so the question comes. On yes the stored amount becomes
    // 120.00 and is settled in full.
    QTest::newRow("raise accepted") << "100.00" << "100.00" << "0.00" << "0.00" << "120,00" << true
                                    << QStringList{kRaiseQuestion} << "120.00|0.00|0.00|0.00|120.00" << true;
    // On no, nothing is stored and the entry stays open.
    QTest::newRow("raise declined") << "100.00" << "100.00" << "0.00" << "0.00" << "120,00" << false
                                    << QStringList{kRaiseQuestion} << "100.00|0.00|0.00|100.00|0.00" << false;
    // 100,01 is above the amount of 100.00, so the question comes first. With 40.00 already
    // settled the payment is still refused after yes, and the amount must stay at 100.00, not be
    // left raised.
    QTest::newRow("raise refused after yes") << "100.00" << "60.00" << "40.00" << "0.00" << "100,01" << true
                                             << QStringList{kRaiseQuestion, kSettlementAboveBalanceMessage}
                                             << "100.00|0.00|0.00|60.00|40.00" << false;
    QTest::newRow("negative") << "100.00" << "100.00" << "0.00" << "0.00" << "-5,00" << false
                              << QStringList{QStringLiteral("Valor deve estar entre 0,00 e 999999999999,99!")}
                              << "100.00|0.00|0.00|100.00|0.00" << false;
}

void TestSettlementPageKinds::singleSave()
{
    QFETCH(QString, amount);
    QFETCH(QString, balance);
    QFETCH(QString, settled);
    QFETCH(QString, fine);
    QFETCH(QString, principal);
    QFETCH(bool, yes);
    QFETCH(QStringList, messages);
    QFETCH(QString, stored);
    QFETCH(bool, browsing);
    Seed(Book::Debit);
    Insert(Book::Debit, QStringLiteral("000001"), amount, balance, settled, fine);
    // The answer is set before the click because the question is asked inside the save handler.
    m_msgs->answer(yes);
    Opened o = OpenBook(Book::Debit);
    QVERIFY(SelectKey(o.get(), QStringLiteral("000001")));
    o.page->B_BAIXARClick();
    TypeHolder(o);
    TypeAmount(o.entry()->EditVLR_B, principal);
    o.page->B_GRAVAR_BXClick();
    QCOMPARE(m_msgs->texts(), messages);
    QCOMPARE(Amounts(Book::Debit, QStringLiteral("000001")), stored);
    // The save button is enabled only while an entry is open, so a disabled one means that the
    // save went through.
    QCOMPARE(o.page->B_GRAVAR_BX->isEnabled(), !browsing);
    // A refused save keeps what was typed for another try (a refused entry
    // goes back to the value it had).
    if (!browsing && !principal.startsWith(QLatin1Char('-')))
        QCOMPARE(o.entry()->EditVLR_B->text(), principal);
}

void TestSettlementPageKinds::debitLimit_data()
{
    QTest::addColumn<QString>("noNegative");
    QTest::addColumn<QString>("principal");
    QTest::addColumn<bool>("accepted");
    // The holder has 50,00 and a limit of 100, so 150,00 is the most it can pay. The debit is of
    // 200.00, so at 150,01 it is the holder's limit that refuses and not the debit's balance.
    QTest::newRow("150,00 within") << "Não" << "150,00" << true;
    QTest::newRow("150,01 beyond") << "Não" << "150,01" << false;
    QTest::newRow("150,01 with SLD_N Sim") << "Sim" << "150,01" << true;
}

void TestSettlementPageKinds::debitLimit()
{
    // Goes into SLD_N as it is. With "Não" the limit holds, and with "Sim" the same 150,01 passes.
    QFETCH(QString, noNegative);
    QFETCH(QString, principal);
    QFETCH(bool, accepted);
    Seed(Book::Debit);
    // Holder 00002 at a limit of 100 holds 50,00 by a settled credit.
    TestDatabase::Exec(QStringLiteral("Update POR Set SLD = 'Sim', SLD_N = '%1', LIM = 100 Where ID_POR = '00002'")
                           .arg(noNegative));
    // The credit has no balance left, and its settlement row below is what gives the holder the
    // 50,00. Its key 000900 keeps it apart from the debit 000001.
    Insert(Book::Credit, QStringLiteral("000900"), QStringLiteral("50.00"), QStringLiteral("0.00"),
           QStringLiteral("50.00"));
    // The insert names no columns, so its 13 values must match the columns of LAN_BX in number and
    // order; a change to the table has to be followed here.
    TestDatabase::Exec(QStringLiteral("Insert Into LAN_BX Values ('000900', '000900', '00002', '001', '', '', "
                                      "'2024-03-01', 50, 0, 0, 0, 0, 50)"));
    Insert(Book::Debit, QStringLiteral("000001"), QStringLiteral("200.00"), QStringLiteral("200.00"));
    Opened o = OpenBook(Book::Debit);
    QVERIFY(SelectKey(o.get(), QStringLiteral("000001")));
    o.page->B_BAIXARClick();
    TypeHolder(o, QStringLiteral("00002"));
    TypeAmount(o.entry()->EditVLR_B, principal);
    o.page->B_GRAVAR_BXClick();
    QCOMPARE(m_msgs->texts(), accepted ? QStringList() : QStringList{kHolderLimitMessage});
    // Counted by the debit's key, so that the row of the credit seeded above is not taken for a
    // settlement.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From LAN_BX Where ID_LAN = '000001'")).toInt(),
             accepted ? 1 : 0);
    if (!accepted)
        QCOMPARE(o->focusWidget(), static_cast<QWidget *>(o.entry()->POR->CodeEdit));
}

void TestSettlementPageKinds::postingReceipt_data()
{
    QTest::addColumn<Book>("book");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("payee");
    QTest::addColumn<QString>("logRow");
    // The log rows differ in more than the form name: the credit's carries the record key, while
    // the debit's leaves that field empty. Both are compared exactly.
    QTest::newRow("credit") << Book::Credit << "R E C E B I M E N T O     Nº     C000001" << "Recebido de:"
                            << "FLAN_C|000001|3|FLAN_C - Imprimir Dados";
    QTest::newRow("debit") << Book::Debit << "P A G A M E N T O     Nº     D000001" << "Pago a:"
                           << "FLAN_D||3|FLAN - Imprimir Dados";
}

void TestSettlementPageKinds::postingReceipt()
{
    QFETCH(Book, book);
    QFETCH(QString, title);
    QFETCH(QString, payee);
    QFETCH(QString, logRow);
    Seed(book);
    // Partly settled: of 100.00, 40.00 is paid and 60.00 open, so the balance on the receipt can't
    // be confused with the amount or the part paid.
    Insert(book, QStringLiteral("000001"), QStringLiteral("100.00"), QStringLiteral("60.00"),
           QStringLiteral("40.00"));
    // A second record that gets no receipt, there for the printed list at the end.
    Insert(book, QStringLiteral("000002"), QStringLiteral("10.00"), QStringLiteral("10.00"));
    Opened o = OpenBook(book);
    QVERIFY(SelectKey(o.get(), QStringLiteral("000001")));
    QList<ReportDocument> previews;
    // The earlier interceptor is kept and put back after the last print, because this one refers
    // to the local list of previews.
    const ReportPreview::Interceptor previous =
        ReportPreview::SetInterceptor([&previews](const ReportDocument &doc) { previews << doc; });
    o.lan->ReciboemAberto1Click();
    QCOMPARE(previews.size(), 1);
    QStringList shown;
    for (const PageText &p : previews.first().textsOnPage(1))
        shown << p.text;
    QVERIFY(shown.contains(title));
    // The receipt prints two copies on one page, so the payee label must be there twice.
    QCOMPARE(shown.count(payee), 2);
    // Both copies state the open balance.
    QCOMPARE(shown.count(QStringLiteral("60,00 ( Sessenta Reais )")), 2);
    // Printing the receipt writes exactly one log row; the list hasn't been printed yet at this
    // point.
    QCOMPARE(LogRows(), QStringList{logRow});
    // The list printed afterwards lists every row: the receipt's mark was its own.
    const ReportDocument list = Print(o.get());
    ReportPreview::SetInterceptor(previous);
    // The texts are joined with a separator so that the end of one and the start of the next can't
    // form a key by chance.
    QString all;
    for (const PageText &p : list.textsOnPage(1))
        all += p.text + QLatin1Char('|');
    QVERIFY(all.contains(QStringLiteral("000001")));
    QVERIFY(all.contains(QStringLiteral("000002")));
}

// Supplies main with the application object that the widgets need. The moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestSettlementPageKinds)
#include "tst_settlement_page_kinds.moc"
