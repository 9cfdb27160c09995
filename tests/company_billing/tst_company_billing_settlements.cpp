// The "&Baixas" page of the company slip and GRCSU guide forms offscreen on
// a real database: what these forms settle and undo (prefill, amounts,
// value 0), the twins' log rows, the holder limit of composition "007", the
// locks, the alteration's refusals, the whole list with its limit and a
// failing row, the list kept after a first settlement, the receipt of a
// second settlement, two connections settling one document, and an
// alteration or a deletion saved after another station settled meanwhile.
#include "company_billing/company_billing_form.h"
#include "ledger/engine/settlements.h"
#include "common/app_state.h"
#include "common/clock.h"
#include "common/db.h"
#include "common/output_folder.h"
#include "common/text_utils.h"
#include "common/unit_of_work.h"
#include "common/widgets/float_edit.h"
#include "common/widgets/lookup_pair.h"
#include "common/win1252.h"
#include "registers/register_fixture.h"
#include "support/billing_form_helpers.h"
#include "support/scripted_messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

using namespace RegisterFixture;
using BillingFormHelpers::OtherStationSettles;
using BillingFormHelpers::SettledBySettlements;
using BillingFormHelpers::Stored;

namespace {

// Dates in these tests are written day first, so D("01/03/2010") is 1 March. The result is used
// both for the fixed clock and for the dates typed into the form.
QDate D(const char *ddmmyyyy)
{
    return DateFromText(QString::fromLatin1(ddmmyyyy));
}

// Gives a form that is shown and already searched, with no key typed, so a document must be
// inserted before this call to be on the list. One inserted later needs another Search().
std::unique_ptr<TFBOL_EMP_P> OpenTwin(bool guide)
{
    auto form = std::make_unique<TFBOL_EMP_P>(guide ? CompanyBillingTwin::GrcsuGuides()
                                                    : CompanyBillingTwin::CompanySlips());
    form->show();
    form->CB_PER->setChecked(false);
    // The first search only arms the guard.
    Search(form.get(), 0, QString());
    Search(form.get(), 0, QString());
    return form;
}

// A document of the twin's kind for company 00001; `settled` and `fine` as stored.
void InsertDocument(bool guide, const char *key, const char *value, const char *balance, const char *settled = "0",
                    const char *fine = "0")
{
    // The amounts are pasted into the SQL as bare numbers, so they take a dot ("303.01"), unlike
    // the typed amounts, which take a comma ("40,01"). The parameters run value, balance, settled,
    // fine, while the statement takes value, fine, balance, settled; keep the two orders apart
    // when adding one. A non-zero `settled` fills VLR_BX alone and creates no row in COB_CB_BX.
    TestDatabase::Exec(QStringLiteral("Insert Into COB_CB (ID_COB_CB, TIP, ID_PMV, ID_EMPASS, ID_PLC, ID_TIP_DOC, "
                                      "DAT_E, DAT_V, VLR, MUL, SLD, VLR_BX, ID_TIP_COB, CATEGORIA) Values ('%1', '%2', "
                                      "'001', '00001', '00001', '001', '2010-03-01', '2010-03-10', %3, %4, %5, %6, "
                                      "'003', '1')")
                           .arg(QString::fromLatin1(key), guide ? QStringLiteral("G") : QStringLiteral("E"),
                                QString::fromLatin1(value), QString::fromLatin1(fine), QString::fromLatin1(balance),
                                QString::fromLatin1(settled)));
}

// Joins the fine, JUR, DES, TXC, the balance and the amount settled into one string, so a single
// comparison covers them. A document of 100 with 40 settled reads
// "0.00|0.00|0.00|0.00|60.00|40.00". Concat_WS leaves NULL columns out, so a NULL would show up as
// a shorter string.
QString Amounts(const char *key)
{
    return TestDatabase::Scalar(
        QStringLiteral("Select Concat_WS('|', MUL, JUR, DES, TXC, SLD, VLR_BX) From COB_CB Where ID_COB_CB = '%1'")
            .arg(QString::fromLatin1(key)));
}

// Counts the whole table, not one document's rows, so a test that inserts a settlement of its own
// must add it to the expected number.
int SettlementRows()
{
    return TestDatabase::Scalar(QStringLiteral("Select Count(*) From COB_CB_BX")).toInt();
}


// "&Baixar" on the selected document (selected by `key` when the list holds it).
void StartSettlement(TFBOL_EMP_P *form, const QString &key)
{
    // The result of SelectKey is not checked here: a test that needs to be sure the document is
    // listed calls SelectKey itself inside a QVERIFY. Whether the settlement really started is
    // seen afterwards by B_GRAVAR_BX being enabled.
    SelectKey(form, key);
    form->Settlements->B_BAIXARClick();
}

// Holder and composition typed, the principal when given, then "Gravar Baixa".
void TypeAndSave(TFBOL_EMP_P *form, const char *holder = "1", const char *composition = "1",
                 const char *principal = nullptr, const QDate &date = {})
{
    // Setting the code from the program does not leave the field, so the exit handler is called by
    // hand, as it would run for a user. The short code "1" ends up stored as holder 00001 and
    // composition 001.
    form->POR->SetCode(QString::fromLatin1(holder));
    form->POR->CodeExit();
    form->CCX->SetCode(QString::fromLatin1(composition));
    form->CCX->CodeExit();
    // Without a date the one on the page stays: the day of the fixed clock, 15/03/2010, for a new
    // settlement, or the stored date for an alteration.
    if (date.isValid())
        form->EditDAT_B->setDate(date);
    // A null principal keeps what the page shows, which is the open balance when a settlement
    // starts. Passing "0,00" would be different, since that types a zero.
    if (principal)
        form->EditVLR_B->SetValue(Amount::fromText(QString::fromLatin1(principal)));
    // Runs even when no principal was typed, so saving follows the same steps a user takes when
    // passing through the field.
    form->EditVLR_BExit();
    form->Settlements->B_GRAVAR_BXClick();
}

// Covers a settlement from "&Baixar" to the save and does not check the outcome, because callers
// also use it for saves that must be refused. The QVERIFY inside returns from this helper alone:
// the test is marked as failed, but the calling function goes on with its next line.
void Settle(TFBOL_EMP_P *form, const QString &key, const char *principal = nullptr, const char *holder = "1",
            const char *composition = "1", const QDate &date = {})
{
    StartSettlement(form, key);
    QVERIFY(form->B_GRAVAR_BX->isEnabled());
    TypeAndSave(form, holder, composition, principal, date);
}

// Selects settlement `key` on the page.
void SelectSettlement(TFBOL_EMP_P *form, const QString &key)
{
    // Column 0 of the list holds the settlement key. Moving the current index does not count as a
    // click, so the click handler is called too, before the caller undoes or alters the
    // settlement.
    for (int r = 0; r < form->SettlementModel()->rowCount(); ++r)
        if (form->SettlementModel()->item(r, 0)->text() == key) {
            form->G_LISTA_BX->setCurrentIndex(form->SettlementModel()->index(r, 0));
            form->Settlements->G_LISTA_BXClick();
            return;
        }
    // Reached when no row carries the key. QFAIL records the failure and leaves this helper, not
    // the test that called it.
    QFAIL(qPrintable(QStringLiteral("settlement not listed: ") + key));
}

// Another station: settles `amount` of document 000001 on its own connection.
class Station : public QThread {
public:
    // The name becomes the name of the database connection, so it must differ from that of every
    // connection open at the same time.
    explicit Station(QString name) : m_name(std::move(name)) {}
    // Written by the thread in run(); read it after wait() has returned, never while the thread is
    // still working.
    SettlementResult result;

protected:
    // Opens, uses and removes the connection inside the thread, because Qt allows a database
    // connection to be used just in the thread that created it.
    void run() override
    {
        {
            // The inner block ends the life of `db` before removeDatabase() is called. With a
            // QSqlDatabase object still alive, Qt would warn that the connection is in use and its
            // queries would stop working.
            QSqlDatabase db = OpenConnection(m_name, TestDatabase::Settings(TestDatabase::SuiteName()));
            Settlement s;
            s.documentKey = QStringLiteral("000001");
            s.holderId = QStringLiteral("00001");
            s.cashCompositionId = QStringLiteral("001");
            s.date = QDate(2010, 3, 15);
            // This is the whole value of the document the test inserts, so this settlement and the
            // form's cannot both fit into the balance.
            s.principal = Amount::fromText(u"100,00");
            result = RecordSettlement(s, {}, {}, false, db);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }

private:
    // Kept as a member because run() needs the name twice, to open the connection and to remove
    // it.
    QString m_name;
};

} // namespace

// QtTest runs the slots in the order declared here, calls initTestCase() once, and puts init() and
// cleanup() around every data row of every test. Slots ending in _data are not run as tests; they
// supply the rows of the test of the same name. The tests share one database, so each relies on
// init() for empty movement tables and on the registers inserted at the start.
class TestCompanyBillingSettlements : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void settleAndUndo_data();
    void settleAndUndo();
    void alreadySettledAndListKept_data();
    void alreadySettledAndListKept();
    void logRowsOfEachTwin_data();
    void logRowsOfEachTwin();
    void holderLimitOnTypedComposition_data();
    void holderLimitOnTypedComposition();
    void alterationRefusals();
    void locks_data();
    void locks();
    void wholeList();
    void wholeListOnlyUnderOpen_data();
    void wholeListOnlyUnderOpen();
    void wholeListLimitHoldsForFirstRows();
    void wholeListStopsWhereTheLimitedHolderRunsOut_data();
    void wholeListStopsWhereTheLimitedHolderRunsOut();
    void failingStatementMidList();
    void failingUndoKeepsEverything();
    void receiptOfTheSecondSettlement_data();
    void receiptOfTheSecondSettlement();
    void registerFull();
    void keyboard();
    void negativeHolderBalanceShownAsZero();
    void twoConnectionsSettleOneDocument();
    // Holds the rows shared by the two tests on another station's settlement. QtTest looks for a
    // function with the test's own name plus _data, hence the two small forwarding slots.
    void twins_data();
    void alterationAfterAnotherStationSettled_data() { twins_data(); }
    void alterationAfterAnotherStationSettled();
    void deletionAfterAnotherStationSettled_data() { twins_data(); }
    void deletionAfterAnotherStationSettled();

private:
    // Created in init() and deleted in cleanup(), so answers queued and messages collected in one
    // test cannot reach the next.
    ScriptedMessages *m_msgs = nullptr;
    // Serves as output folder and holds the file that stands for the receipt printer. It lives as
    // long as the test object, so files written by one data row are still there for the next.
    QTemporaryDir m_dir;
};

void TestCompanyBillingSettlements::initTestCase()
{
    // A skip here, in initTestCase, skips the whole class, so a machine without a server reports
    // skipped tests and not failures.
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    UseBuiltInUser();
    // The registers inserted from here on serve every test, since init() does not empty their
    // tables. A test that changed a holder or a collection type would have to restore it for those
    // that follow.
    TestDatabase::Exec(QStringLiteral("Insert Into CID (ID_CID, NOM, EST) Values ('00001', 'SAO PAULO', 'SP')"));
    TestDatabase::Exec(QStringLiteral("Insert Into PMV (ID_PMV, NOM, CNPJ, ID_CID) Values ('001', 'SINDICATO', "
                                      "'12345678000195', '00001')"));
    // Type 003 is the one InsertDocument puts on its documents. Type 006, further down, is used by
    // the guide row of the alteration test.
    TestDatabase::Exec(QStringLiteral(
        "Insert Into TIP_COB (ID_TIP_COB, DES, TIPO, SIT, ID_PMV, CODCED, CODCED_DIG, BAN, AGE, ID_COB_MOE, "
        "ID_COB_MOD, EMI_BOL, TAM_NN, CARTEIRA, ID_SICOB, ID_SITCS, ID_TIPENT, MULTA, JUROS) Values ('003', 'SIGCB', "
        "'3', '0', '001', '123456', '7', '1049', '', '9', '1', '4', 0, '', '', '', '', 2.00, 1.00)"));
    // The guides' own layout, whose codes carry the folder's activity code.
    TestDatabase::Exec(QStringLiteral("Insert Into ATI (ID_ATI, NOM, CNAE) Values ('00001', 'COMERCIO', '1234567')"));
    TestDatabase::Exec(QStringLiteral("Update PMV Set ID_ATI = '00001' Where ID_PMV = '001'"));
    TestDatabase::Exec(QStringLiteral(
        "Insert Into TIP_COB (ID_TIP_COB, DES, TIPO, SIT, ID_PMV, CODCED, CODCED_DIG, BAN, AGE, ID_COB_MOE, "
        "ID_COB_MOD, EMI_BOL, TAM_NN, CARTEIRA, ID_SICOB, ID_SITCS, ID_TIPENT, MULTA, JUROS) Values ('006', 'SITCS', "
        "'1', '0', '001', '12345678901', '', '1049', '', '9', '1', '4', 0, '', '12', '45', '3', 2.00, 1.00)"));
    TestDatabase::Exec(QStringLiteral("Insert Into TIP_DOC (ID_TIP_DOC, DES) Values ('001', 'BOLETO')"));
    TestDatabase::Exec(QStringLiteral("Insert Into PLC (ID_PLC, DES, RES, CNT, REF) Values ('00001', "
                                      "'CONTRIBUICAO', 'R', '01010000001', '')"));
    // The company of every document from InsertDocument; its name is what the receipt test expects
    // to find in print.
    TestDatabase::Exec(QStringLiteral("Insert Into EMP (ID_EMP, NOM, CNPJ, CON, TEL, CEL, DAT_C) Values ('00001', "
                                      "'ACME LTDA', '11222333000181', 'JOANA', '', '', CURRENT_DATE)"));
    // 00001 keeps a balance and may go negative; 00002 may not go below its limit of 0.
    TestDatabase::Exec(QStringLiteral("Insert Into POR (ID_POR, DES, SLD, SLD_N, LIM) Values ('00001', 'CAIXA', "
                                      "'Sim', 'Sim', 0), ('00002', 'CAIXA LIMITADO', 'Sim', 'Não', 0)"));
    // Composition 007 is the one that triggers the holder's limit; 001 is the ordinary one that
    // leaves the limit out of play.
    TestDatabase::Exec(QStringLiteral("Insert Into CCX (ID_CCX, DES) Values ('001', 'DINHEIRO'), ('007', "
                                      "'DEBITO EM CAIXA')"));
    // This is an update, so it relies on the new database already having its row in PAR.
    TestDatabase::Exec(QStringLiteral("Update PAR Set SIN1 = 'SINDICATO DOS COMERCIARIOS', SIN_ABREV = 'SINDCOM', "
                                      "ID_PMV = '001'"));
    QVERIFY(m_dir.isValid());
    SetOutputFolder(m_dir.path());
}

void TestCompanyBillingSettlements::init()
{
    // Emptying COB_CB_BX also makes the settlement keys predictable: the first one a test records
    // is 000001 and the second 000002, which many checks rely on. The log table SEG_HIS goes too,
    // so LogRows() starts from nothing.
    for (const char *table : {"COB_CB", "COB_CB_BX", "POR_PER", "SEG_HIS", "LAN", "LAN_BX"})
        TestDatabase::Exec(QStringLiteral("Delete From ") + QString::fromLatin1(table));
    // Clears the receipt device as well, because the receipt test points it at a file and finally
    // at a path that cannot be written.
    TestDatabase::Exec(QStringLiteral("Update PAR Set TIP_REC = '1', IMPREC = ''"));
    // The clock stands five days after the due date of 10/03/2010 given by InsertDocument. It also
    // supplies the date of settlements saved without a typed one.
    Clock::Fix(QDateTime(D("15/03/2010"), QTime(9, 5, 7)));
    // The log test switches to another user. Setting the user here again keeps later tests
    // authorised even if that test stops halfway.
    UseBuiltInUser();
    m_msgs = new ScriptedMessages;
}

void TestCompanyBillingSettlements::cleanup()
{
    // QtTest calls this after a failed test as well, so the scripted messages and the fixed clock
    // do not outlive the test that set them up.
    delete m_msgs;
    m_msgs = nullptr;
    Clock::Fix({});
}

void TestCompanyBillingSettlements::settleAndUndo_data()
{
    // Value, fine and balance go into SQL and take a dot; principal and prefill are form texts and
    // take a comma. The last two columns follow the order of Amounts(), where balance and settled
    // amount come last.
    QTest::addColumn<bool>("guide");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("fine");
    QTest::addColumn<QString>("balance");
    QTest::addColumn<QString>("principal"); // empty: as prefilled
    QTest::addColumn<QString>("prefill");
    QTest::addColumn<QString>("settledAmounts");
    QTest::addColumn<QString>("undoneAmounts");
    // The fine is in the balance already: paid once, not twice.
    QTest::newRow("company, fine in the balance") << false << "100" << "2" << "102" << "" << "102,00"
                                                  << "2.00|0.00|0.00|0.00|0.00|102.00"
                                                  << "2.00|0.00|0.00|0.00|102.00|0.00";
    QTest::newRow("guide, fine in the balance") << true << "100" << "2" << "102" << "" << "102,00"
                                                << "2.00|0.00|0.00|0.00|0.00|102.00"
                                                << "2.00|0.00|0.00|0.00|102.00|0.00";
    // Paying 40 of 100 leaves 60 open and 40 settled. Undoing adds the 40 back to the balance and
    // takes it off the settled amount, giving 100 and 0.
    QTest::newRow("company, partial") << false << "100" << "0" << "100" << "40,00" << "100,00"
                                      << "0.00|0.00|0.00|0.00|60.00|40.00" << "0.00|0.00|0.00|0.00|100.00|0.00";
    // A value-0 document takes any amount, its balance stays 0 and comes back 0.
    QTest::newRow("company, value 0 settled 50") << false << "0" << "0" << "0" << "50,00" << "0,00"
                                                 << "0.00|0.00|0.00|0.00|0.00|50.00"
                                                 << "0.00|0.00|0.00|0.00|0.00|0.00";
    // With a value of 0 the 50 shows up in the settled amount alone: the balance does not become
    // -50 when settling, nor +50 when undoing.
    QTest::newRow("guide, value 0 settled 50") << true << "0" << "0" << "0" << "50,00" << "0,00"
                                               << "0.00|0.00|0.00|0.00|0.00|50.00" << "0.00|0.00|0.00|0.00|0.00|0.00";
}

void TestCompanyBillingSettlements::settleAndUndo()
{
    QFETCH(bool, guide);
    QFETCH(QString, value);
    QFETCH(QString, fine);
    QFETCH(QString, balance);
    QFETCH(QString, principal);
    QFETCH(QString, prefill);
    QFETCH(QString, settledAmounts);
    QFETCH(QString, undoneAmounts);
    InsertDocument(guide, "000001", qPrintable(value), qPrintable(balance), "0", qPrintable(fine));
    auto form = OpenTwin(guide);
    StartSettlement(form.get(), QStringLiteral("000001"));
    // While a settlement is being typed, saving is enabled and undoing is not. After the save the
    // two buttons swap, as checked further down.
    QVERIFY(form->B_GRAVAR_BX->isEnabled());
    QVERIFY(!form->B_BAIXA_DES->isEnabled());
    QCOMPARE(form->EditVLR_B->Value().toText(), prefill);
    // The four additional amounts start at zero although the document is overdue. With a fine of 2
    // inside a balance of 102, the principal is 102,00 and so is the total; putting the fine in
    // its own field too would ask for 104,00.
    for (TFloatEdit *e : {form->EditVLR_BM, form->EditVLR_BJ, form->EditVLR_BD, form->EditVLR_BT})
        QCOMPARE(e->Value(), Amount());
    QCOMPARE(form->EditVLR_S->Value().toText(), prefill);
    TypeAndSave(form.get(), "1", "1", principal.isEmpty() ? nullptr : qPrintable(principal));
    // An empty list of messages is how these tests recognise a save that was accepted.
    QCOMPARE(m_msgs->texts(), QStringList{});
    QCOMPARE(Amounts("000001"), settledAmounts);
    // The new settlement is the current one right after the save, so the undo below needs no
    // selection first.
    QCOMPARE(form->CurrentSettlementKey(), QStringLiteral("000001"));
    QVERIFY(form->B_BAIXA_DES->isEnabled());
    QVERIFY(!form->B_GRAVAR_BX->isEnabled());

    // The answer is queued before the click, because the question is asked and answered while the
    // click handler runs.
    m_msgs->answer(true);
    form->Settlements->B_BAIXA_DESClick();
    QCOMPARE(m_msgs->texts(), QStringList{QStringLiteral("Deseja realmente desfazer a baixa do Boleto \"[ 000001 ]\"?")});
    QCOMPARE(Amounts("000001"), undoneAmounts);
    QCOMPARE(SettlementRows(), 0);
    // The only settlement gone: an empty list and a blank panel.
    QCOMPARE(form->SettlementModel()->rowCount(), 0);
    QVERIFY(form->EditCOD_BX->text().isEmpty());
}

void TestCompanyBillingSettlements::alreadySettledAndListKept_data()
{
    QTest::addColumn<bool>("guide");
    QTest::newRow("company") << false;
    QTest::newRow("guide") << true;
}

void TestCompanyBillingSettlements::alreadySettledAndListKept()
{
    QFETCH(bool, guide);
    InsertDocument(guide, "000001", "100", "100");
    InsertDocument(guide, "000002", "80", "80");
    auto form = OpenTwin(guide);
    // A first settlement leaves the list as searched; the document shown is reloaded.
    Settle(form.get(), QStringLiteral("000001"), "30,00");
    // Column 6 of the list is the balance. The list still says 100,00 while the document's own
    // field says 70,00, that is 100 less the 30 just settled.
    QCOMPARE(form->Cell(6, 1), QStringLiteral("100,00"));
    QCOMPARE(form->AmountField(QStringLiteral("EditSLD"))->Value().toText(), QStringLiteral("70,00"));
    QCOMPARE(form->SettlementModel()->rowCount(), 1);
    // A later one searches again: settled in full, the document leaves "Em Aberto".
    Settle(form.get(), QStringLiteral("000001"));
    // No principal is typed the second time, so the prefilled 70,00 is saved; 30 plus 70 closes
    // the document.
    QCOMPARE(Amounts("000001"), QStringLiteral("0.00|0.00|0.00|0.00|0.00|100.00"));
    QCOMPARE(ListedKeys(form.get()), QStringList{QStringLiteral("000002")});
    // "&Baixar" again is judged on the stored balance, not on a list cell.
    form->CB_COB->setCurrentIndex(2);
    // Filter 2 lists settled documents too. Without it 000001 could not be selected and the
    // refusal could not be tested.
    Search(form.get(), 0, QString());
    m_msgs->clear();
    StartSettlement(form.get(), QStringLiteral("000001"));
    QCOMPARE(m_msgs->texts(), QStringList{QStringLiteral("Boleto já baixado!")});
    // The search box is still enabled, which shows that the refused click did not put the page
    // into settling.
    QVERIFY(form->GB_PESQ->isEnabled());
    QCOMPARE(SettlementRows(), 2);
    // A cancelled first settlement leaves the next search live.
    StartSettlement(form.get(), QStringLiteral("000002"));
    form->Settlements->B_CANCELAR_BXClick();
    // The balance is changed directly in the table so that the next search can be told from a kept
    // list: 75,00 means the rows were read again, 80,00 would mean the old ones stayed.
    TestDatabase::Exec(QStringLiteral("Update COB_CB Set SLD = 75 Where ID_COB_CB = '000002'"));
    Search(form.get(), 0, QString());
    QVERIFY(SelectKey(form.get(), QStringLiteral("000002")));
    QCOMPARE(form->Cell(6, form->Row()), QStringLiteral("75,00"));
}

void TestCompanyBillingSettlements::logRowsOfEachTwin_data()
{
    // Each expected row joins the form's name, a key, a code and the text. In these rows 0 goes
    // with recording a settlement and 2 with undoing one. The texts are compared character by
    // character, spacing included.
    QTest::addColumn<bool>("guide");
    QTest::addColumn<QStringList>("refusedRows");
    QTest::addColumn<QStringList>("settledRows");
    QTest::addColumn<QStringList>("undoNoRows");
    QTest::addColumn<QStringList>("undoYesRows");
    QTest::newRow("company") << false
                             << QStringList{"FBOL_EMP|000001|0|Acesso negado FBOL_EMP - Inserir Dados",
                                            "FBOL_EMP|000001|2|Acesso negado  BOL_EMP - Excluido Dados - Baixa"}
                             << QStringList{} << QStringList{}
                             << QStringList{"FBOL_EMP|000001|2|BOL_EMP - Excluido Dados - Baixa"};
    // The guide logs a saved settlement, and it logs an undo whatever the answer to the question.
    // The company slip logs no save, and logs the undo after a yes alone.
    QTest::newRow("guide") << true
                           << QStringList{"FBOL_GRCSU|000001|0|Acesso negado FBOL_GRCSU - Inserir Dados- Baixa",
                                          "FBOL_GRCSU|000001|2|Acesso negado FBOL_GRCSU - Excluir Dados - Baixa"}
                           << QStringList{"FBOL_GRCSU|000001|0|FBOL_GRCSU - Inserino Dados - Baixa"}
                           << QStringList{"FBOL_GRCSU|000001|2|FBOL_GRCSU - Excluido Dados - Baixa"}
                           << QStringList{"FBOL_GRCSU|000001|2|FBOL_GRCSU - Excluido Dados - Baixa"};
}

void TestCompanyBillingSettlements::logRowsOfEachTwin()
{
    QFETCH(bool, guide);
    QFETCH(QStringList, refusedRows);
    QFETCH(QStringList, settledRows);
    QFETCH(QStringList, undoNoRows);
    QFETCH(QStringList, undoYesRows);
    InsertDocument(guide, "000001", "100", "100");
    auto form = OpenTwin(guide);
    QVERIFY(form->B_BAIXAR->isEnabled());
    Settle(form.get(), QStringLiteral("000001"), "40,00");
    QCOMPARE(LogRows(), settledRows);

    // The log is emptied between the phases, so each comparison sees just the rows of the step
    // before it.
    TestDatabase::Exec(QStringLiteral("Delete From SEG_HIS"));
    // Both copies of the user id are changed, so whichever one a permission check reads, it finds
    // a user who has been given no rights here.
    AppState().CurrentUserId = AppState().CurrentUserIdCopy = QStringLiteral("007");
    StartSettlement(form.get(), QStringLiteral("000001"));
    QVERIFY(!form->B_GRAVAR_BX->isEnabled());
    form->Settlements->B_BAIXA_DESClick();
    // One message comes from "&Baixar" and one from the undo. Since the list was not cleared
    // before, this also shows that the first settlement went through without a message.
    QCOMPARE(m_msgs->texts(), (QStringList{QStringLiteral("Usuário não autorizado!"),
                                           QStringLiteral("Usuário não autorizado!")}));
    QCOMPARE(LogRows(), refusedRows);
    QCOMPARE(SettlementRows(), 1);

    // The refused undo left the settlement selected, so the authorised user can go straight on to
    // undo it.
    UseBuiltInUser();
    TestDatabase::Exec(QStringLiteral("Delete From SEG_HIS"));
    m_msgs->answer(false);
    form->Settlements->B_BAIXA_DESClick();
    QCOMPARE(LogRows(), undoNoRows);
    QCOMPARE(SettlementRows(), 1);
    TestDatabase::Exec(QStringLiteral("Delete From SEG_HIS"));
    m_msgs->answer(true);
    form->Settlements->B_BAIXA_DESClick();
    QCOMPARE(LogRows(), undoYesRows);
    QCOMPARE(SettlementRows(), 0);
}

void TestCompanyBillingSettlements::holderLimitOnTypedComposition_data()
{
    QTest::addColumn<QString>("holder");
    QTest::addColumn<QString>("composition");
    QTest::addColumn<bool>("refused");
    // The first settlement of the document is limited too.
    QTest::newRow("limited holder, 007") << "2" << "7" << true;
    // The limit needs both conditions, composition 007 and a holder that may not go negative. This
    // row and the next each lift one of them, and the same settlement of 100 passes.
    QTest::newRow("limited holder, other composition") << "2" << "1" << false;
    QTest::newRow("holder allowing a negative balance, 007") << "1" << "7" << false;
}

void TestCompanyBillingSettlements::holderLimitOnTypedComposition()
{
    QFETCH(QString, holder);
    QFETCH(QString, composition);
    QFETCH(bool, refused);
    InsertDocument(false, "000001", "100", "100");
    auto form = OpenTwin(false);
    // Holder 00002 has no movements, so its balance is 0. In the refused row the 100 to settle is
    // more than that balance.
    Settle(form.get(), QStringLiteral("000001"), nullptr, qPrintable(holder), qPrintable(composition));
    if (refused) {
        QCOMPARE(m_msgs->texts(), QStringList{kHolderLimitMessage});
        // After the refusal the cursor is on the holder's code and saving stays enabled, so the
        // user can choose another holder without starting again.
        QCOMPARE(form->focusWidget(), static_cast<QWidget *>(form->POR->CodeEdit));
        QVERIFY(form->B_GRAVAR_BX->isEnabled());
        QCOMPARE(SettlementRows(), 0);
        QCOMPARE(Amounts("000001"), QStringLiteral("0.00|0.00|0.00|0.00|100.00|0.00"));
    } else {
        QCOMPARE(m_msgs->texts(), QStringList{});
        QCOMPARE(Amounts("000001"), QStringLiteral("0.00|0.00|0.00|0.00|0.00|100.00"));
    }
}

void TestCompanyBillingSettlements::alterationRefusals()
{
    // The amounts build up to the case under test: 60 and 30 settled out of 100 leave a balance of
    // 10.
    InsertDocument(true, "000001", "100", "100");
    auto form = OpenTwin(true);
    // Listed also once settled in full.
    form->CB_COB->setCurrentIndex(2);
    Search(form.get(), 0, QString());
    Settle(form.get(), QStringLiteral("000001"), "60,00");
    Settle(form.get(), QStringLiteral("000001"), "30,00");
    QCOMPARE(Amounts("000001"), QStringLiteral("0.00|0.00|0.00|0.00|10.00|90.00"));
    // 30 raised to 40.01 goes 0.01 below zero.
    SelectSettlement(form.get(), QStringLiteral("000002"));
    // A double click opens the selected settlement for alteration, shown by edit kind 1. The
    // whole-list option is disabled there, as an alteration concerns one settlement.
    form->Settlements->G_LISTA_BXDblClick();
    QCOMPARE(form->SettlementEditKind(), 1);
    QVERIFY(!form->CB_LOTE->isEnabled());
    m_msgs->clear();
    // The settlement's own 30 counts as free again while it is altered, so the ceiling is 10 + 30
    // = 40,00. With 40,01 the settlements would add up to 100,01.
    TypeAndSave(form.get(), "1", "1", "40,01");
    QCOMPARE(m_msgs->texts(), QStringList{kSettlementAboveBalanceMessage});
    QCOMPARE(form->focusWidget(), static_cast<QWidget *>(form->EditVLR_B));
    QCOMPARE(Amounts("000001"), QStringLiteral("0.00|0.00|0.00|0.00|10.00|90.00"));
    // 40.00 is the whole balance.
    m_msgs->clear();
    // The refusal left the alteration open, so the new amount is typed without another double
    // click.
    TypeAndSave(form.get(), "1", "1", "40,00");
    QCOMPARE(m_msgs->texts(), QStringList{});
    QCOMPARE(Amounts("000001"), QStringLiteral("0.00|0.00|0.00|0.00|0.00|100.00"));
    // The altered settlement keeps its key: it is updated in place and not undone and recorded
    // anew.
    QCOMPARE(form->CurrentSettlementKey(), QStringLiteral("000002"));
    // Only the payment document changed: every total stays.
    SelectSettlement(form.get(), QStringLiteral("000001"));
    form->Settlements->G_LISTA_BXDblClick();
    form->EditDOC_B->setText(QStringLiteral("dep 123"));
    TypeAndSave(form.get());
    QCOMPARE(Amounts("000001"), QStringLiteral("0.00|0.00|0.00|0.00|0.00|100.00"));
    // The payment document was typed in small letters and is stored in capitals.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select DOC_B From COB_CB_BX Where ID_COB_CB_BX = '000001'")),
             QStringLiteral("DEP 123"));
    // A stored settlement inside its holder's lock stays as it is, whatever is typed.
    TestDatabase::Exec(QStringLiteral("Insert Into POR_PER (ID_POR, DAT) Values ('00001', '2010-03-15')"));
    SelectSettlement(form.get(), QStringLiteral("000001"));
    form->Settlements->G_LISTA_BXDblClick();
    m_msgs->clear();
    // Holder 2 and 20/03/2010 are both outside the lock. The refusal therefore shows that the
    // stored holder and the stored date, 15/03/2010, are what is judged; otherwise a locked
    // settlement could be moved out of its lock.
    TypeAndSave(form.get(), "2", "1", nullptr, D("20/03/2010"));
    QCOMPARE(m_msgs->texts(),
             QStringList{QStringLiteral("Portador Bloqueado! Não é possível baixar cobrança com data anterior ou "
                                        "igual a \"15/03/2010\" para o portador \"'00001'\"!")});
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Concat_WS('|', ID_POR, DAT_B) From COB_CB_BX Where "
                                                 "ID_COB_CB_BX = '000001'")),
             QStringLiteral("00001|2010-03-15"));
}

void TestCompanyBillingSettlements::locks_data()
{
    QTest::addColumn<bool>("guide");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<bool>("locked");
    // The lock is dated 10/03/2010 and includes that day: 01/03 and 10/03 are refused, 11/03 is
    // the first free date.
    QTest::newRow("company, on the lock date") << false << D("10/03/2010") << true;
    QTest::newRow("company, the day after") << false << D("11/03/2010") << false;
    QTest::newRow("guide, before the lock date") << true << D("01/03/2010") << true;
    QTest::newRow("guide, the day after") << true << D("11/03/2010") << false;
}

void TestCompanyBillingSettlements::locks()
{
    QFETCH(bool, guide);
    QFETCH(QDate, date);
    QFETCH(bool, locked);
    InsertDocument(guide, "000001", "100", "100");
    auto form = OpenTwin(guide);
    // Settled before the lock existed.
    Settle(form.get(), QStringLiteral("000001"), "10,00", "1", "1", date);
    QCOMPARE(SettlementRows(), 1);
    // The lock comes after one settlement of 10 is stored, so that the undo of an existing
    // settlement can be tested against it as well as a new one.
    TestDatabase::Exec(QStringLiteral("Insert Into POR_PER (ID_POR, DAT) Values ('00001', '2010-03-10')"));
    m_msgs->clear();
    Settle(form.get(), QStringLiteral("000001"), "10,00", "1", "1", date);
    // Meant for the undo question in the unlocked rows. In the locked rows the undo is refused
    // before it asks anything, so this answer is not used there.
    m_msgs->answer(true);
    if (locked) {
        QCOMPARE(m_msgs->texts(),
                 QStringList{QStringLiteral("Portador Bloqueado! Não é possível baixar cobrança com data anterior ou "
                                            "igual a \"10/03/2010\" para o portador \"'00001'\"!")});
        QCOMPARE(SettlementRows(), 1);
        // A refused save leaves the page in settling, so it is cancelled before the stored
        // settlement is selected.
        form->Settlements->B_CANCELAR_BXClick();
        SelectSettlement(form.get(), QStringLiteral("000001"));
        m_msgs->clear();
        form->Settlements->B_BAIXA_DESClick();
        QCOMPARE(m_msgs->texts(),
                 QStringList{QStringLiteral("Portador Bloqueado! Não é possível desfazer baixa em cobranças com data "
                                            "anterior ou igual a \"10/03/2010\" para o portador \"'00001'\"!")});
        QCOMPARE(SettlementRows(), 1);
        QCOMPARE(Amounts("000001"), QStringLiteral("0.00|0.00|0.00|0.00|90.00|10.00"));
    } else {
        QCOMPARE(m_msgs->texts(), QStringList{});
        QCOMPARE(SettlementRows(), 2);
        // Undoes the second settlement, which is current after its save; the first one stays,
        // hence 90 open and 10 settled.
        form->Settlements->B_BAIXA_DESClick();
        QCOMPARE(SettlementRows(), 1);
        QCOMPARE(Amounts("000001"), QStringLiteral("0.00|0.00|0.00|0.00|90.00|10.00"));
    }
}

void TestCompanyBillingSettlements::wholeList()
{
    // The three slips cover a fine inside the balance, a document already settled in part and a
    // document of value 0, which is listed as open although its balance is 0.
    InsertDocument(false, "000001", "100", "102", "0", "2");
    InsertDocument(false, "000002", "80", "30", "50");
    InsertDocument(false, "000003", "0", "0");
    InsertDocument(true, "000004", "70", "70"); // a guide: not on the company list
    auto form = OpenTwin(false);
    QCOMPARE(ListedKeys(form.get()), (QStringList{"000001", "000002", "000003"}));
    // The settlement starts on the second slip on purpose: the whole list is settled from its
    // first row, not from the selected one.
    StartSettlement(form.get(), QStringLiteral("000002"));
    QVERIFY(form->CB_LOTE->isEnabled());
    form->CB_LOTE->setChecked(true);
    // setChecked() does not emit clicked(), so the handler that shows the notice and disables the
    // amount is called by hand.
    form->Settlements->CB_LOTEClick();
    QVERIFY(m_msgs->lastText().startsWith(QStringLiteral("Quando é selecionada a opção [ Baixar Lote ]")));
    // No amount can be typed for the whole list, because each slip is settled by its own balance.
    // Holder, composition, payment document and date are shared by the run.
    QVERIFY(!form->EditVLR_B->isEnabled());
    form->EditDOC_B->setText(QStringLiteral("LOTE1"));
    m_msgs->clear();
    TypeAndSave(form.get());
    QCOMPARE(m_msgs->texts(), QStringList{});
    // Each slip gets one row for its open balance: 102, 30 and 0. The slip of value 0 also gets
    // its row, and the fine of 2 stays inside the principal, so VLR_BM is 0.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select Concat_WS('|', ID_COB_CB, ID_POR, ID_CCX, DOC_B, DAT_B, VLR_B, "
                                               "VLR_BM, VLR_S) From COB_CB_BX Order By ID_COB_CB")),
             (QStringList{"000001|00001|001|LOTE1|2010-03-15|102.00|0.00|102.00",
                          "000002|00001|001|LOTE1|2010-03-15|30.00|0.00|30.00",
                          "000003|00001|001|LOTE1|2010-03-15|0.00|0.00|0.00"}));
    QCOMPARE(Amounts("000001"), QStringLiteral("2.00|0.00|0.00|0.00|0.00|102.00"));
    QCOMPARE(Amounts("000002"), QStringLiteral("0.00|0.00|0.00|0.00|0.00|80.00"));
    QCOMPARE(Amounts("000004"), QStringLiteral("0.00|0.00|0.00|0.00|70.00|0.00"));
    // No settlement save of these forms writes a log row.
    QCOMPARE(LogRows(), QStringList{});
    // isEnabledTo() asks for the field's state up to its panel and ignores the panel's own state.
    // It shows that the field was enabled again even if the panel is disabled after the save.
    QVERIFY(form->EditVLR_B->isEnabledTo(form->P_COB_BX));
    // Undoing a settlement of the run restores its document alone.
    form->CB_COB->setCurrentIndex(2);
    Search(form.get(), 0, QString());
    // Selecting the slip also makes its settlement current, so the undo can be called at once. Its
    // 30 goes back to the balance and the earlier 50 stays settled.
    QVERIFY(SelectKey(form.get(), QStringLiteral("000002")));
    m_msgs->answer(true);
    form->Settlements->B_BAIXA_DESClick();
    QCOMPARE(Amounts("000002"), QStringLiteral("0.00|0.00|0.00|0.00|30.00|50.00"));
    QCOMPARE(Amounts("000001"), QStringLiteral("2.00|0.00|0.00|0.00|0.00|102.00"));
    QCOMPARE(SettlementRows(), 2);
}

void TestCompanyBillingSettlements::wholeListOnlyUnderOpen_data()
{
    QTest::addColumn<int>("filter");
    QTest::addColumn<bool>("enabled");
    // The numbers are positions in the filter box. A single settlement may start under all three;
    // the whole-list option is offered under the first alone.
    QTest::newRow("Em Aberto") << 0 << true;
    QTest::newRow("Liquidados") << 1 << false;
    QTest::newRow("Todos") << 2 << false;
}

void TestCompanyBillingSettlements::wholeListOnlyUnderOpen()
{
    QFETCH(int, filter);
    QFETCH(bool, enabled);
    // Partly settled: listed under each filter.
    InsertDocument(false, "000001", "100", "60", "40");
    auto form = OpenTwin(false);
    form->CB_COB->setCurrentIndex(filter);
    Search(form.get(), 0, QString());
    QVERIFY(SelectKey(form.get(), QStringLiteral("000001")));
    form->Settlements->B_BAIXARClick();
    QVERIFY(form->B_GRAVAR_BX->isEnabled());
    QCOMPARE(form->CB_LOTE->isEnabled(), enabled);
}

void TestCompanyBillingSettlements::wholeListLimitHoldsForFirstRows()
{
    // The limited holder has 100 at the date; each row is tested on the
    // balance with the rows settled before it: 50 (of 100), 120 (of 150),
    // then 400 (of 270) is refused with its message.
    TestDatabase::Exec(QStringLiteral("Insert Into COB_CB (ID_COB_CB, TIP, ID_PMV, ID_EMPASS, ID_PLC, ID_TIP_DOC, "
                                      "DAT_E, DAT_V, VLR, SLD, VLR_BX, ID_TIP_COB) Values ('000009', 'A', '001', "
                                      "'00001', '00001', '001', '2010-01-01', '2010-01-10', 100, 0, 100, '003')"));
    // This settlement of 100 is what gives holder 00002 its balance. Its document is of kind A, so
    // it is not on the company list. The values go in by position, so a change to the columns of
    // COB_CB_BX must be made here too.
    TestDatabase::Exec(QStringLiteral("Insert Into COB_CB_BX Values ('000001', '000009', '00002', '001', '', '', "
                                      "'2010-01-10', 100, 0, 0, 0, 0, 100)"));
    InsertDocument(false, "000001", "50", "50");
    InsertDocument(false, "000002", "120", "120");
    InsertDocument(false, "000003", "400", "400");
    auto form = OpenTwin(false);
    StartSettlement(form.get(), QStringLiteral("000001"));
    form->CB_LOTE->setChecked(true);
    form->Settlements->CB_LOTEClick();
    m_msgs->clear();
    TypeAndSave(form.get(), "2", "7");
    QCOMPARE(m_msgs->texts(), QStringList{kHolderLimitMessage});
    // The refusal stops at the third slip and does not take back the first two: 100 + 50 + 120 =
    // 270 is what the holder had when 400 was refused.
    QCOMPARE(Amounts("000001"), QStringLiteral("0.00|0.00|0.00|0.00|0.00|50.00"));
    QCOMPARE(Amounts("000002"), QStringLiteral("0.00|0.00|0.00|0.00|0.00|120.00"));
    QCOMPARE(Amounts("000003"), QStringLiteral("0.00|0.00|0.00|0.00|400.00|0.00"));
    // The settlement inserted at the start plus the two slips that passed.
    QCOMPARE(SettlementRows(), 3);
}

void TestCompanyBillingSettlements::wholeListStopsWhereTheLimitedHolderRunsOut_data()
{
    QTest::addColumn<QStringList>("values"); // of the slips 000001, 000002, ...
    QTest::addColumn<QStringList>("refused"); // the slips left open, each with its message
    // The holder has 100 and each slip settled adds to it: 150, 250, 500.
    QTest::newRow("refused mid-list, the next ones on what was settled before")
        << QStringList{"50", "400", "100", "250.01", "250"} << QStringList{"000002", "000004"};
    // More rows than the list settles under one lock of the holder: 203
    // slips of 1 bring it to 303; 303,01 is refused and 303 passes.
    QStringList many(203, QStringLiteral("1"));
    // These two become slips 000204 and 000205. They lie one cent apart around the balance of 303,
    // so a sum that lost or repeated a slip at the change of lock would alter the outcome of one
    // of them.
    many << QStringLiteral("303.01") << QStringLiteral("303");
    QTest::newRow("past the rows of one lock") << many << QStringList{"000204"};
}

void TestCompanyBillingSettlements::wholeListStopsWhereTheLimitedHolderRunsOut()
{
    QFETCH(QStringList, values);
    QFETCH(QStringList, refused);
    TestDatabase::Exec(QStringLiteral("Insert Into COB_CB (ID_COB_CB, TIP, ID_PMV, ID_EMPASS, ID_PLC, ID_TIP_DOC, "
                                      "DAT_E, DAT_V, VLR, SLD, VLR_BX, ID_TIP_COB) Values ('009999', 'A', '001', "
                                      "'00001', '00001', '001', '2010-01-01', '2010-01-10', 100, 0, 100, '003')"));
    // Key 009999 is well above the slips numbered from 000001, at most 000205, so it cannot
    // collide with them.
    TestDatabase::Exec(QStringLiteral("Insert Into COB_CB_BX Values ('000001', '009999', '00002', '001', '', '', "
                                      "'2010-01-10', 100, 0, 0, 0, 0, 100)"));
    for (int i = 0; i < values.size(); ++i) {
        // Keys are padded to six digits. The byte arrays are named variables so that the pointers
        // passed to InsertDocument stay valid during the call.
        const QByteArray key = QStringLiteral("%1").arg(i + 1, 6, 10, QLatin1Char('0')).toLatin1();
        const QByteArray value = values.at(i).toLatin1();
        InsertDocument(false, key.constData(), value.constData(), value.constData());
    }
    auto form = OpenTwin(false);
    // Makes sure the whole set is on the list, the 205 slips too; a shorter list would make the
    // checks below meaningless.
    QCOMPARE(ListedKeys(form.get()).size(), values.size());
    StartSettlement(form.get(), QStringLiteral("000001"));
    form->CB_LOTE->setChecked(true);
    form->Settlements->CB_LOTEClick();
    m_msgs->clear();
    TypeAndSave(form.get(), "2", "7");
    // One message is shown for every refused slip, and the run goes on with the next one after
    // each.
    QCOMPARE(m_msgs->texts(), QStringList(refused.size(), kHolderLimitMessage));
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_COB_CB From COB_CB Where TIP = 'E' and SLD <> 0 Order By "
                                               "ID_COB_CB")),
             refused);
    // Five slips with two refused give 1 + 5 - 2 = 4 rows, the 1 being the holder's opening
    // settlement.
    QCOMPARE(SettlementRows(), 1 + values.size() - refused.size());
}

void TestCompanyBillingSettlements::failingStatementMidList()
{
    InsertDocument(true, "000001", "10", "10");
    InsertDocument(true, "000002", "20", "20");
    InsertDocument(true, "000003", "30", "30");
    // The database itself refuses the settlement row of document 000002 and lets the others
    // through, which puts the failure in the middle of the list of three.
    TestDatabase::Exec(QStringLiteral(
        "Create Trigger COB_CB_BX_FAILS Before Insert On COB_CB_BX For Each Row Begin If NEW.ID_COB_CB = '000002' "
        "Then Signal Sqlstate '45000' Set MESSAGE_TEXT = 'disco cheio'; End If; End"));
    auto form = OpenTwin(true);
    // A single save that fails keeps the page with what was typed.
    StartSettlement(form.get(), QStringLiteral("000002"));
    TypeAndSave(form.get(), "1", "1", "5,00");
    QCOMPARE(m_msgs->shown().size(), 1);
    QVERIFY2(m_msgs->lastText().contains(QStringLiteral("disco cheio")), qPrintable(m_msgs->lastText()));
    QVERIFY(form->B_GRAVAR_BX->isEnabled());
    QCOMPARE(form->EditVLR_B->Value().toText(), QStringLiteral("5,00"));
    // The whole 20 is still open: nothing of the failed save stays on the document, though the
    // typed 5,00 stays on the page.
    QCOMPARE(Amounts("000002"), QStringLiteral("0.00|0.00|0.00|0.00|20.00|0.00"));
    form->Settlements->B_CANCELAR_BXClick();
    // The whole list stops at that row: the one before stays settled, the
    // row itself and those after it untouched, the count in the message.
    Search(form.get(), 0, QString());
    StartSettlement(form.get(), QStringLiteral("000001"));
    form->CB_LOTE->setChecked(true);
    form->Settlements->CB_LOTEClick();
    m_msgs->clear();
    TypeAndSave(form.get());
    // Dropped before the checks that follow, because a failing QCOMPARE leaves the test at once
    // and the trigger would then stay for later tests.
    TestDatabase::Exec(QStringLiteral("Drop Trigger COB_CB_BX_FAILS"));
    QCOMPARE(m_msgs->shown().size(), 1);
    QVERIFY2(m_msgs->lastText().contains(QStringLiteral("disco cheio")), qPrintable(m_msgs->lastText()));
    // Slip 000001 is the one counted. Rows settled before the failure are kept, so the user needs
    // the number to know where the run stopped.
    QVERIFY2(m_msgs->lastText().contains(QStringLiteral("1 Boleto(s) baixado(s).")), qPrintable(m_msgs->lastText()));
    QCOMPARE(Amounts("000001"), QStringLiteral("0.00|0.00|0.00|0.00|0.00|10.00"));
    QCOMPARE(Amounts("000002"), QStringLiteral("0.00|0.00|0.00|0.00|20.00|0.00"));
    QCOMPARE(Amounts("000003"), QStringLiteral("0.00|0.00|0.00|0.00|30.00|0.00"));
    QCOMPARE(SettlementRows(), 1);
}

void TestCompanyBillingSettlements::failingUndoKeepsEverything()
{
    InsertDocument(false, "000001", "100", "100");
    auto form = OpenTwin(false);
    Settle(form.get(), QStringLiteral("000001"), "40,00");
    // Makes the deletion of any settlement fail, so the undo breaks off after it has been
    // confirmed.
    TestDatabase::Exec(QStringLiteral("Create Trigger COB_CB_BX_KEPT Before Delete On COB_CB_BX For Each Row Signal "
                                      "Sqlstate '45000' Set MESSAGE_TEXT = 'registro preso'"));
    m_msgs->answer(true);
    form->Settlements->B_BAIXA_DESClick();
    TestDatabase::Exec(QStringLiteral("Drop Trigger COB_CB_BX_KEPT"));
    QVERIFY2(m_msgs->lastText().contains(QStringLiteral("registro preso")), qPrintable(m_msgs->lastText()));
    // The update, the deletion and the company slip's undo row: none of them stays.
    QCOMPARE(Amounts("000001"), QStringLiteral("0.00|0.00|0.00|0.00|60.00|40.00"));
    QCOMPARE(SettlementRows(), 1);
    QCOMPARE(LogRows(), QStringList{});
    // The settlement is still the current one on the page, in step with the row that is still in
    // the table.
    QCOMPARE(form->CurrentSettlementKey(), QStringLiteral("000001"));
}

void TestCompanyBillingSettlements::receiptOfTheSecondSettlement_data()
{
    QTest::addColumn<bool>("guide");
    QTest::addColumn<QString>("line7");
    QTest::newRow("company") << false << "    Recibo Empresa Nº:  000002";
    QTest::newRow("guide") << true << "    Recibo GRCSU Nº:  000002";
}

void TestCompanyBillingSettlements::receiptOfTheSecondSettlement()
{
    QFETCH(bool, guide);
    QFETCH(QString, line7);
    const QString path = QDir(m_dir.path()).filePath(QStringLiteral("impressora.txt"));
    // Both data rows use the same folder, so a receipt printed by the first would spoil the check
    // that no file exists yet.
    QFile::remove(path);
    TestDatabase::Exec(QStringLiteral("Update PAR Set IMPREC = '%1'").arg(path));
    InsertDocument(guide, "000001", "150", "150");
    auto form = OpenTwin(guide);
    form->CB_REC->setChecked(true);
    // The question comes after the settlement is saved. A no skips the print alone; the 100,00
    // stays settled, as the receipt of the second settlement shows.
    m_msgs->answer(false);
    Settle(form.get(), QStringLiteral("000001"), "100,00", "1", "1", D("12/03/2010"));
    QCOMPARE(m_msgs->texts(), QStringList{QStringLiteral("Deseja imprimir Recibo Nº \"[ 000001 ]\" Agora?")});
    QVERIFY(!QFile::exists(path));
    m_msgs->answer(true);
    Settle(form.get(), QStringLiteral("000001"), nullptr, "1", "1", D("14/03/2010"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The receipt is written in Windows-1252 and has to be decoded before comparing, as its text
    // holds characters outside ASCII. Indexes start at 0, so at(6) is the seventh line.
    const QStringList lines = FromWin1252Lines(file.readAll());
    QCOMPARE(lines.at(6), line7);
    QCOMPARE(lines.at(8), QStringLiteral("ACME LTDA"));
    QCOMPARE(lines.at(9), QStringLiteral("Data Baixa....: 14/03/2010"));
    // The receipt of the second settlement gives 150,00, the 100 and 50 received so far, while
    // number and date are those of the second settlement.
    QCOMPARE(lines.at(10), QStringLiteral("Valor Recebido: 150,00"));
    // A device that cannot be written: its message, the settlement kept.
    TestDatabase::Exec(QStringLiteral("Update PAR Set IMPREC = '%1'")
                           .arg(QDir(m_dir.path()).filePath(QStringLiteral("sem/pasta/lpt1"))));
    InsertDocument(guide, "000002", "10", "10");
    Search(form.get(), 0, QString());
    m_msgs->clear();
    m_msgs->answer(true);
    Settle(form.get(), QStringLiteral("000002"));
    // The print question and then the error. The settlement was saved before printing was tried,
    // so the failure does not undo it.
    QCOMPARE(m_msgs->shown().size(), 2);
    QCOMPARE(m_msgs->shown().last().icon, MessageIcon::Error);
    QCOMPARE(Amounts("000002"), QStringLiteral("0.00|0.00|0.00|0.00|0.00|10.00"));
}

void TestCompanyBillingSettlements::registerFull()
{
    InsertDocument(false, "000001", "100", "100");
    // A settlement with the highest six-digit key leaves no number for the next one. It belongs to
    // another document, so it does not affect the slip being settled.
    TestDatabase::Exec(QStringLiteral("Insert Into COB_CB_BX (ID_COB_CB_BX, ID_COB_CB, ID_POR, ID_CCX, DAT_B) Values "
                                      "('999999', '000777', '00001', '001', '2010-01-01')"));
    auto form = OpenTwin(false);
    Settle(form.get(), QStringLiteral("000001"));
    QCOMPARE(m_msgs->texts(), QStringList{RegisterFullMessage(QStringLiteral("Baixas"))});
    // The one row is the inserted 999999; the refused settlement added nothing and the slip keeps
    // its balance of 100.
    QCOMPARE(SettlementRows(), 1);
    QCOMPARE(Amounts("000001"), QStringLiteral("0.00|0.00|0.00|0.00|100.00|0.00"));
}

void TestCompanyBillingSettlements::keyboard()
{
    InsertDocument(true, "000001", "100", "100");
    auto form = OpenTwin(true);
    QVERIFY(SelectKey(form.get(), QStringLiteral("000001")));
    // The key goes to the list, where a user would press it after choosing a document. The later
    // shortcuts go to a field of the settlement page.
    QTest::keyClick(form->G_LISTA, Qt::Key_B, Qt::ControlModifier);
    QVERIFY(form->B_GRAVAR_BX->isEnabled());
    // Ctrl+R cancels the settlement, Ctrl+G saves it.
    QTest::keyClick(form->EditDOC_B, Qt::Key_R, Qt::ControlModifier);
    QVERIFY(!form->B_GRAVAR_BX->isEnabled());
    // Cancelling gives the list back, which the next Ctrl+B needs.
    QVERIFY(form->G_LISTA->isEnabled());
    QTest::keyClick(form->G_LISTA, Qt::Key_B, Qt::ControlModifier);
    // The codes are typed here and not through TypeAndSave(), which would press the save button
    // itself and leave Ctrl+G untested.
    form->POR->SetCode(QStringLiteral("1"));
    form->POR->CodeExit();
    form->CCX->SetCode(QStringLiteral("1"));
    form->CCX->CodeExit();
    QTest::keyClick(form->EditDOC_B, Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(m_msgs->texts(), QStringList{});
    QCOMPARE(Amounts("000001"), QStringLiteral("0.00|0.00|0.00|0.00|0.00|100.00"));
}

void TestCompanyBillingSettlements::negativeHolderBalanceShownAsZero()
{
    // Holder 00001 paid a debit of 30 on 01/03/2010: its balance is -30.
    TestDatabase::Exec(QStringLiteral("Insert Into LAN (ID_LAN, TIP, VLR) Values ('000001', 'D', 30)"));
    TestDatabase::Exec(QStringLiteral("Insert Into LAN_BX (ID_LAN_BX, ID_LAN, ID_POR, ID_CCX, DAT_B, VLR_B, VLR_S) "
                                      "Values ('000001', '000001', '00001', '001', '2010-03-01', 30, 30)"));
    InsertDocument(false, "000001", "100", "100");
    auto form = OpenTwin(false);
    StartSettlement(form.get(), QStringLiteral("000001"));
    form->POR->SetCode(QStringLiteral("1"));
    form->POR->CodeExit();
    // Entering the composition field after a holder was typed is what brings up the holder's
    // balance. The field shows 0,00 where the computed balance is -30.
    form->EditID_CCXEnter();
    QCOMPARE(form->EditPORSLD->text(), QStringLiteral("0,00"));
}

void TestCompanyBillingSettlements::twoConnectionsSettleOneDocument()
{
    InsertDocument(false, "000001", "100", "100");
    auto form = OpenTwin(false);
    // The form has read and prefilled 100,00 before the other station starts, so both sides set
    // out to settle the same full balance.
    StartSettlement(form.get(), QStringLiteral("000001"));
    Station other(QStringLiteral("other_station"));
    // The thread runs while the form saves, and either side may win. No check stands between
    // start() and wait(), because leaving the test there would destroy a running thread.
    other.start();
    TypeAndSave(form.get());
    other.wait();
    // Exactly one of the two settled it; the other was refused on what the first left.
    const bool formRecorded = m_msgs->texts().isEmpty();
    // Adds the two outcomes as 0 or 1. A sum of 2 would mean the document was settled twice, and 0
    // that both were refused.
    QCOMPARE(int(formRecorded) + int(other.result.recorded()), 1);
    if (!formRecorded)
        QCOMPARE(m_msgs->texts(), QStringList{kSettlementAboveBalanceMessage});
    else
        QCOMPARE(other.result.message, kSettlementAboveBalanceMessage);
    QCOMPARE(SettlementRows(), 1);
    QCOMPARE(Amounts("000001"), QStringLiteral("0.00|0.00|0.00|0.00|0.00|100.00"));
}

void TestCompanyBillingSettlements::twins_data()
{
    QTest::addColumn<bool>("guide");
    QTest::newRow("company slip") << false;
    QTest::newRow("GRCSU guide") << true;
}

void TestCompanyBillingSettlements::alterationAfterAnotherStationSettled()
{
    QFETCH(bool, guide);
    InsertDocument(guide, "000001", "100", "100");
    if (guide) // a guide's exercise and layout
        TestDatabase::Exec(QStringLiteral("Update COB_CB Set REF = '2010', ID_TIP_COB = '006'"));
    auto form = OpenTwin(guide);
    Settle(form.get(), QStringLiteral("000001"), "40,00");
    // The document is selected again after its settlement, so the alteration opens with 60 open
    // and 40 settled.
    SelectKey(form.get(), QStringLiteral("000001"));
    form->B_ALTERARClick();
    QVERIFY(form->InEditMode());
    // Stored while the form is still in edit mode with the amounts it read before: 40 + 20 = 60
    // settled, which the form does not know yet.
    OtherStationSettles(QStringLiteral("000001"), "20,00", QDate(2010, 3, 15));
    // Taken after the other station's settlement, so whatever that one logs is part of the
    // starting point and just rows of the refused save would make a difference.
    const QStringList logRows = LogRows();
    m_msgs->clear();
    form->LineField(QStringLiteral("EditDOC"))->setText(QStringLiteral("NOVO DOC"));
    form->B_GRAVARClick();
    // Refused: the 20,00 received stays on the document and nothing is written.
    QCOMPARE(m_msgs->texts(), QStringList{kChangedByAnotherStation});
    QCOMPARE(m_msgs->shown().last().caption, kAtencao);
    QVERIFY(form->InEditMode());
    // The field after the last bar is DOC, still empty, which shows that the typed text was not
    // stored.
    QCOMPARE(Stored(QStringLiteral("000001"), QStringLiteral("VLR, SLD, VLR_BX, DOC")),
             QStringLiteral("100.00|40.00|60.00|"));
    // Checks the sum of the settlement rows next to the amount on the document; the two must agree
    // at 60.
    QCOMPARE(SettledBySettlements(QStringLiteral("000001")), QStringLiteral("60.00"));
    QCOMPARE(LogRows(), logRows);

    // Opened again, the alteration keeps both settlements and the codes ask for what is owed.
    form->B_CANCELARClick();
    SelectKey(form.get(), QStringLiteral("000001"));
    form->B_ALTERARClick();
    form->LineField(QStringLiteral("EditDOC"))->setText(QStringLiteral("NOVO DOC"));
    m_msgs->clear();
    form->B_GRAVARClick();
    QCOMPARE(m_msgs->texts(), QStringList{});
    QVERIFY(!form->InEditMode());
    QCOMPARE(Stored(QStringLiteral("000001"), QStringLiteral("VLR, SLD, VLR_BX, DOC")),
             QStringLiteral("100.00|40.00|60.00|NOVO DOC"));
    QCOMPARE(SettledBySettlements(QStringLiteral("000001")), QStringLiteral("60.00"));
    const QString bar = Stored(QStringLiteral("000001"), QStringLiteral("BAR"));
    QCOMPARE(bar.size(), 44);
    // These ten digits of the 44 carry the amount in cents: 0000004000 is 40,00, the open balance,
    // and not the 100,00 the document was issued for.
    QCOMPARE(bar.mid(9, 10), QStringLiteral("0000004000"));
}

void TestCompanyBillingSettlements::deletionAfterAnotherStationSettled()
{
    QFETCH(bool, guide);
    InsertDocument(guide, "000001", "100", "100");
    InsertDocument(guide, "000002", "80", "80");
    auto form = OpenTwin(guide);
    SelectKey(form.get(), QStringLiteral("000001"));
    QStringList logRows;
    // The question stands on the screen while another station settles the document in full.
    m_msgs->answer(true, [&] {
        // Runs at the moment the question is answered, after the form has asked and before it
        // deletes. The log is read here, when the other settlement is complete.
        OtherStationSettles(QStringLiteral("000001"), "100,00", QDate(2010, 3, 15));
        logRows = LogRows();
    });
    form->B_EXCLUIRClick();
    // The yes is not enough: the document is judged again after the answer. Deleting it on the
    // earlier state would have lost a document with 100,00 received.
    QCOMPARE(m_msgs->lastText(), QStringLiteral("Não é possível excluir registro!"));
    QCOMPARE(Stored(QStringLiteral("000001"), QStringLiteral("VLR, SLD, VLR_BX")),
             QStringLiteral("100.00|0.00|100.00"));
    QCOMPARE(SettledBySettlements(QStringLiteral("000001")), QStringLiteral("100.00"));
    // The refused deletion adds no log row to those present when the question was answered.
    QCOMPARE(LogRows(), logRows);
    // Unsettled when answered: the document alone goes.
    SelectKey(form.get(), QStringLiteral("000002"));
    m_msgs->answer(true);
    form->B_EXCLUIRClick();
    // The unsettled slip is gone and the settled one remains, along with its settlement.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_COB_CB From COB_CB")), QStringList{"000001"});
    QCOMPARE(SettledBySettlements(QStringLiteral("000001")), QStringLiteral("100.00"));
}

// Provides the main function with an application object for the widgets. The include after it is
// needed because a class with Q_OBJECT is declared in a source file, so its generated code has to
// be compiled here.
QTEST_MAIN(TestCompanyBillingSettlements)
#include "tst_company_billing_settlements.moc"
