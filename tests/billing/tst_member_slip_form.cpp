// The member slip form and its batch, offscreen on a real database: what a
// new slip proposes, the save's checks and questions in order, the slip as
// stored with the codes of its own key (also when another station takes the
// key at the same moment), the lock that stops an alteration, a settled
// slip's charges, deletions plain and authorised, the batch delete, the
// search and the print; the batch's run, its refusals, its stop and a run
// the server cuts short; a slip key typed short that blocks neither.
#include "billing/engine/document_batch.h"
#include "billing/engine/slip_instructions.h"
#include "billing/member_slip_batch_form.h"
#include "billing/member_slip_form.h"
#include "billing/return_file_form.h"
#include "app/file_chooser.h"
#include "common/output_folder.h"
#include "common/clock.h"
#include "common/text_utils.h"
#include "common/widgets/float_edit.h"
#include "common/widgets/lookup_pair.h"
#include "registers/register_fixture.h"
#include "support/billing_form_helpers.h"
#include "support/commit_relay.h"
#include "support/lost_server.h"
#include "support/scripted_messages.h"
#include "support/slip_code_validator.h"

#include <QDateEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest>

using namespace RegisterFixture;
using namespace BillingFormHelpers;

// Drives the slip form and the batch form through their own button handlers, with message boxes
// answered from a script, and judges the result by what the tables and the script then hold.
// Reference rows are written once for the whole run, while slips, settlements, locks and log rows
// are emptied before each test. A test writes its slips first, then opens and searches the form,
// queues its answers, presses the button and reads the database back. The order matters because
// the button handlers block until their questions are answered, so answers, prompts and timers
// must be in place before the press. Tests that take the server away start that from inside the
// running save or batch, and bring it back before reading the tables.
void RegisterBillingForms();

namespace {

// A new slip for member 00001 of 150,00 due on `due`, with the parameters
// row's type, document type and account.
void FillNew(TFBOL_ASS_P *form, const QDate &due = D("10/03/2010"), const char *value = "150,00")
{
    // The receipt box is read when the new slip starts, so it has to be unticked before the next
    // line; ticked, the form proposes type 000 and no account.
    form->CB_REC->setChecked(false);
    form->B_NOVOClick();
    // The short code is enough: "1" is completed to 00001, which is what the slip is later stored
    // with.
    SetPair(form->PAYER, QStringLiteral("1"));
    DateField(form, "EditDAT_E")->setDate(D("01/03/2010"));
    DateField(form, "EditDAT_V")->setDate(due);
    SetAmount(form, "EditVLR", value);
    // Setting the amount from code moves no focus, so the exit handler is called by hand. It works
    // out the balance: 150,00 with an extra item of 10,00 gives 160,00.
    form->EditVLRExit();
}

// Writes a slip straight into the table, past all the form's checks, as another station or an
// older run would have left it. The balance is taken as given and not worked out, so the caller
// must keep it in step with value and settled: 160 with 20 settled goes with 140. Amounts enter
// the statement unquoted and need a decimal point, as in "50.5"; the date is in ISO order.
void InsertSlip(const char *key, const char *member, const char *due, const char *value, const char *settled,
                const char *balance, const char *lot = "")
{
    // The statement names the balance before the settled amount, the reverse of the parameters,
    // hence the swapped order in the arguments. All texts are put in by one call, so a percent
    // sign inside one of them is not taken for a later place marker.
    TestDatabase::Exec(QStringLiteral("Insert Into COB_CB (ID_COB_CB, TIP, ID_PMV, ID_EMPASS, ID_PLC, ID_TIP_DOC, "
                                      "DAT_E, DAT_V, VLR, SLD, VLR_BX, ID_TIP_COB, LOT) Values ('%1', 'A', '001', "
                                      "'%2', '00001', '001', '2010-03-01', '%3', %4, %5, %6, '003', '%7')")
                           .arg(QString::fromLatin1(key), QString::fromLatin1(member), QString::fromLatin1(due),
                                QString::fromLatin1(value), QString::fromLatin1(balance),
                                QString::fromLatin1(settled), QString::fromLatin1(lot)));
}

// Opens the slip form listing slips of all due dates and both states, open and settled. The list
// is read here, so slips written afterwards stay unseen until another search, which print() does
// for its two slips.
std::unique_ptr<TFBOL_ASS_P> OpenAll()
{
    auto form = Open<TFBOL_ASS_P>();
    // With the period ticked the list would be held to the dates in the boxes, and the batch
    // tests' slips due in 2011 would be missing from a list for March 2010.
    form->CB_PER->setChecked(false);
    form->CB_COB->setCurrentIndex(2);
    Search(form.get(), 0, QString());
    Search(form.get(), 0, QString());
    return form;
}

// The member slip form with a hook run once a save's unit committed, before
// what follows the save reads anything again.
class HookedSlipForm : public TFBOL_ASS_P {
public:
    // May stay empty, in which case the form behaves as its base class does.
    std::function<void()> afterSave;

protected:
    void Saved(const QString &key, bool inserting) override
    {
        // The base class goes first, so its own handling of the save still finds the server; the
        // hook then takes the server away for what comes next.
        TFBOL_ASS_P::Saved(key, inserting);
        // Calling an empty std::function throws, so it is tested first.
        if (afterSave)
            afterSave();
    }
};

} // namespace

// Qt Test runs the private slots in the order they are declared and gives a slot the rows of its
// "_data" namesake. init() and cleanup() surround each row, not each slot, so no row sees the
// slips of the row before.
class TestMemberSlipForm : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void newSlipProposals_data();
    void newSlipProposals();
    void receiptWithoutFolderIsRefused();
    void saveChecksInOrder_data();
    void saveChecksInOrder();
    void insertStoresTheSlipWithItsCodes();
    void engineRefusalStopsTheSave();
    void dueDateQuestions_data();
    void dueDateQuestions();
    void alterationAsksTheMonthQuestionAndKeepsWhatWasSettled();
    void alterationLock_data();
    void alterationLock();
    void authorisedAlterationSkipsTheLock();
    void settledAndBalanceTakeNoTyping_data();
    void settledAndBalanceTakeNoTyping();
    void deleteRefusedAndAuthorisedDeleteDone();
    void batchDeleteFromTheForm();
    void batchButtonsNeedTheirRight();
    void searchByDueDate_data();
    void searchByDueDate();
    void listChoiceUnderAutomaticSearch_data();
    void listChoiceUnderAutomaticSearch();
    void print();
    void printLeavesOutSlipsDeletedSinceTheSearch();
    void keyTakenByAnotherStationAtTheSameMoment();
    void serverGoneAfterTheSaveToldOnce_data();
    void serverGoneAfterTheSaveToldOnce();
    void returnFilesButton_data();
    void returnFilesButton();
    void batchRun();
    void batchRefusals_data();
    void batchRefusals();
    void batchCountOutOfRangeIsNeverBilled();
    void batchCancelledMidRun();
    void batchCutShortByTheServerGoesOnFromItsMember();
    void batchGoesOnAfterALostAnswerWithoutBillingTwice_data();
    void batchGoesOnAfterALostAnswerWithoutBillingTwice();
    void slipTypedShortBlocksNoSave_data();
    void slipTypedShortBlocksNoSave();

private:
    // Owned here and alive from init() to cleanup(). A fresh one for each row means leftover
    // answers or texts cannot leak into the next.
    ScriptedMessages *m_msgs = nullptr;
};

// Builds the database and the reference rows that the tests share and do not empty. Expected texts
// and codes further down come from these rows, so a change here shows up in many tests at once.
void TestMemberSlipForm::initTestCase()
{
    // A skip in this slot skips the whole class, so a machine without a database server reports
    // skipped tests and not failures.
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    UseBuiltInUser();
    RegisterBillingForms();
    TestDatabase::Exec(QStringLiteral("Insert Into PMV (ID_PMV, NOM) Values ('001', 'SINDICATO')"));
    // The column list is kept apart so that the three billing types below read as rows of one
    // table.
    const QString columns = QStringLiteral(
        "Insert Into TIP_COB (ID_TIP_COB, DES, TIPO, SIT, ID_PMV, CODCED, CODCED_DIG, BAN, AGE, ID_COB_MOE, "
        "ID_COB_MOD, EMI_BOL, TAM_NN, CARTEIRA, ID_SICOB, ID_SITCS, ID_TIPENT, MULTA, JUROS) Values ");
    // Three types that differ in what they allow. 003 is active and serves the normal cases, 004
    // has SIT '1' and is refused as inactive, and 006 has the SITCS fields filled and is refused
    // by both forms. The 2.00 is the fine rate that the insert test expects in the stored fine
    // instruction.
    TestDatabase::Exec(columns
                       + QStringLiteral("('003', 'SIGCB', '3', '0', '001', '123456', '7', '1049', '', '9', '1', "
                                        "'4', 0, '', '', '', '', 2.00, 1.00), "
                                        "('004', 'INATIVO', '3', '1', '001', '123456', '7', '1049', '', '9', '1', "
                                        "'4', 0, '', '', '', '', 2.00, 1.00), "
                                        "('006', 'SITCS', '1', '0', '001', '12345678901', '', '1049', '', '9', "
                                        "'1', '4', 0, '', '12', '45', '3', 2.00, 1.00)"));
    TestDatabase::Exec(QStringLiteral("Insert Into TIP_DOC (ID_TIP_DOC, DES) Values ('001', 'BOLETO')"));
    TestDatabase::Exec(QStringLiteral("Insert Into PLC (ID_PLC, DES, RES, CNT, REF) Values ('00001', "
                                      "'MENSALIDADE', 'R', '01010000001', ''), ('00002', 'TAXA', 'R', '01010000002', '')"));
    // Two members, so a batch of three slips each yields six. The last digit of the member goes
    // into the CNPJ column: 00001 gets 12345678901, the number the due date search expects in its
    // grid row. Both have ASS_AUT 'Não', which is why a batch asking for 'Sim' finds nobody.
    for (const char *m : {"00001", "00002"})
        TestDatabase::Exec(QStringLiteral("Insert Into ASS (ID_ASS, MAT, NOM, CNPJ, DAT_C, DAT_F, ID_EMP, ASS_SIN, "
                                          "ASS_CLU, ASS_AUT, ASS_APO, STRETCH, SEX, ID_CADGER) Values ('%1', '%1', "
                                          "'SOCIO %1', '1234567890%2', CURRENT_DATE, CURRENT_DATE, '00000', 'Sim', "
                                          "'Sim', 'Não', 'Não', 'Sim', 'Masculino', '000000')")
                               .arg(QString::fromLatin1(m), QString::fromLatin1(m).right(1)));
    // Two tills, so that alterationLock() can settle one slip at a locked and at an unlocked one.
    TestDatabase::Exec(QStringLiteral("Insert Into POR (ID_POR, DES) Values ('00001', 'CAIXA'), ('00002', 'BANCO')"));
    // A Wednesday in 2010, so a slip due that day raises the holiday question without the weekend
    // one.
    TestDatabase::Exec(QStringLiteral("Insert Into FRD (DAT, DES) Values ('2010-04-21', 'TIRADENTES')"));
    // The three values a new slip proposes. This is an Update and relies on the parameters row
    // being there already; without it the proposals would stay empty.
    TestDatabase::Exec(
        QStringLiteral("Update PAR Set AID_TIP_COB = '003', AID_TIP_DOC = '001', AID_PLC = '00001'"));
}

// Brings slips, settlements, locks and log back to empty and the clock to a known day, so that a
// first slip takes key 000001 and a count of rows means the rows of this test.
void TestMemberSlipForm::init()
{
    // Settlements and till locks go together with the slips: a settlement left over for slip
    // 000001 would lock the next test's slip of the same key.
    for (const char *table : {"COB_CB", "COB_CB_BX", "COB_CB_ASS", "POR_PER", "SEG_HIS"})
        TestDatabase::Exec(QStringLiteral("Delete From ") + QString::fromLatin1(table));
    // No test sets the period boxes, yet print() expects 01/03/2010 to 31/03/2010, so the current
    // day has to lie in that month.
    Clock::Fix(QDateTime(D("05/03/2010"), QTime(10, 0)));
    // Emptied so that newSlipProposals() sees the "A" set by the form and not one left by an
    // earlier test.
    AppState().BillingKind.clear();
    m_msgs = new ScriptedMessages;
}

// Qt Test calls this after a failed row too, so the clock and the user are put back even when a
// test returned halfway.
void TestMemberSlipForm::cleanup()
{
    delete m_msgs;
    m_msgs = nullptr;
    Clock::Fix({});
    // Some tests sign in as user 001 with few rights; the next test's form must not open under
    // that user.
    UseBuiltInUser();
}

void TestMemberSlipForm::newSlipProposals_data()
{
    QTest::addColumn<bool>("receipt");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("documentType");
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("focused");
    // The first row expects the three values from the parameters row, the second those of a
    // receipt. The receipt has its type and document type settled already, so the focus goes to
    // the account and not to the member.
    QTest::newRow("defaults") << false << "003" << "001" << "00001" << "EditID_ASS";
    QTest::newRow("receipt") << true << "000" << "004" << "" << "EditID_PLC";
}

void TestMemberSlipForm::newSlipProposals()
{
    QFETCH(bool, receipt);
    QFETCH(QString, type);
    QFETCH(QString, documentType);
    QFETCH(QString, account);
    QFETCH(QString, focused);
    // A slip with a second extra item is on the list: a new one must not inherit it.
    InsertSlip("000001", "00002", "2010-03-20", "100", "0", "130");
    // The statement needs no condition, as the slip just written is the only one in the table. Its
    // balance of 130 is the 100 plus this 30.
    TestDatabase::Exec(QStringLiteral("Update COB_CB Set VLR_2 = 30, ID_PLC_2 = '00002'"));
    auto form = OpenAll();
    // Makes sure the listed slip really fills the second extra item; otherwise the later
    // comparison with 00000 would prove nothing.
    QCOMPARE(form->PLC_2->Code(), QStringLiteral("00002"));
    form->CB_REC->setChecked(receipt);
    form->B_NOVOClick();
    QVERIFY(form->InEditMode());
    QCOMPARE(AppState().BillingKind, QStringLiteral("A"));
    QCOMPARE(form->TIP_COB->Code(), type);
    QCOMPARE(form->TIP_DOC->Code(), documentType);
    QCOMPARE(form->PLC->Code(), account);
    // An unused extra item holds the code 00000, while the member is left with no code at all,
    // since a slip has to name one.
    QCOMPARE(form->PLC_1->Code(), QStringLiteral("00000"));
    QCOMPARE(form->PLC_2->Code(), QStringLiteral("00000"));
    QCOMPARE(form->AmountField(QStringLiteral("EditVLR_2"))->Value(), Amount());
    QCOMPARE(form->PAYER->Code(), QString());
    // The form's focus widget is asked, not the field's own focus, because that answer does not
    // depend on the window being the active one.
    QCOMPARE(form->focusWidget() ? form->focusWidget()->objectName() : QString(), focused);
    if (!receipt)
        QCOMPARE(form->EditPMVNOM->text(), QStringLiteral("SINDICATO"));
}

// A receipt is proposed with type 000, which the save treats as no type given: it gives the same
// message as an emptied type. Member, account and value are filled so that nothing else can be the
// cause.
void TestMemberSlipForm::receiptWithoutFolderIsRefused()
{
    auto form = OpenAll();
    form->CB_REC->setChecked(true);
    form->B_NOVOClick();
    SetPair(form->PAYER, QStringLiteral("1"));
    SetPair(form->PLC, QStringLiteral("1"));
    SetAmount(form.get(), "EditVLR", "10,00");
    form->B_GRAVARClick();
    QCOMPARE(m_msgs->lastText(), QStringLiteral("Pasta de Movimentação não informada! Favor verificar."));
    QVERIFY(form->InEditMode());
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From COB_CB")), QStringLiteral("0"));
}

// Each row spoils one field of an otherwise good slip and names the message and the field that
// gets the focus. An empty field name means that the focus is not looked at.
void TestMemberSlipForm::saveChecksInOrder_data()
{
    QTest::addColumn<QString>("emptied");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focused");
    QTest::newRow("billing type") << "TIP_COB" << "Pasta de Movimentação não informada! Favor verificar."
                                  << "EditID_TIP_COB";
    QTest::newRow("document type") << "TIP_DOC" << "Nenhum Tipo de Documento informado! Favor verificar."
                                   << "EditID_TIP_DOC";
    QTest::newRow("member") << "PAYER" << "Nenhum Associado informado! Favor verificar." << "EditID_ASS";
    QTest::newRow("account") << "PLC" << "Nenhum Plano de Contas informado! Favor verificar." << "EditID_PLC";
    QTest::newRow("SITCS type") << "SITCS"
                                << "Tipo de Cobrança informada invalida para essa Cobrança Bancária! Favor verificar."
                                << "";
}

void TestMemberSlipForm::saveChecksInOrder()
{
    QFETCH(QString, emptied);
    QFETCH(QString, message);
    QFETCH(QString, focused);
    auto form = OpenAll();
    FillNew(form.get());
    // "6" becomes type 006, which exists and is active but has the SITCS fields filled, so the
    // refusal is about the kind of type and not about a missing one.
    if (emptied == QLatin1String("SITCS"))
        SetPair(form->TIP_COB, QStringLiteral("6"));
    // Emptying the type takes two more calls than the other fields: no user leaves the box here,
    // so the handlers that follow a change of type are run by hand.
    if (emptied == QLatin1String("TIP_COB")) {
        form->TIP_COB->Clear();
        form->TIP_COB->CodeExit();
        form->VerCobranca();
    } else if (emptied == QLatin1String("TIP_DOC")) {
        form->TIP_DOC->Clear();
    } else if (emptied == QLatin1String("PAYER")) {
        form->PAYER->Clear();
    } else if (emptied == QLatin1String("PLC")) {
        form->PLC->Clear();
    }
    form->B_GRAVARClick();
    // The whole list of texts is compared, so a second message or a question after the refusal
    // would fail the test as well.
    QCOMPARE(m_msgs->texts(), QStringList{message});
    if (!focused.isEmpty())
        QCOMPARE(form->focusWidget() ? form->focusWidget()->objectName() : QString(), focused);
    // A refused save leaves the slip open for correction and writes nothing.
    QVERIFY(form->InEditMode());
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From COB_CB")), QStringLiteral("0"));
}

void TestMemberSlipForm::insertStoresTheSlipWithItsCodes()
{
    auto form = OpenAll();
    FillNew(form.get());
    // The extra item counts towards the balance but not the value: 150,00 and 10,00 are stored
    // apart, with a balance of 160,00.
    SetAmount(form.get(), "EditVLR_1", "10,00");
    SetPair(form->PLC_1, QStringLiteral("2"));
    // Needed a second time, since the extra item was set after FillNew() had already worked out
    // the balance.
    form->EditVLRExit();
    QCOMPARE(form->AmountField(QStringLiteral("EditSLD"))->Value(), Amount::fromText(u"160,00"));
    form->B_GRAVARClick();
    QCOMPARE(m_msgs->texts(), QStringList{});
    // The fields come back as the server writes them, with a decimal point and ISO dates, unlike
    // the grid and Rows(), which show 150,00 and 10/03/2010. The lot of a single slip is its own
    // key with "1 / 1".
    QCOMPARE(Stored(QStringLiteral("000001"),
                    QStringLiteral("TIP, ID_PMV, ID_EMPASS, ID_PLC, ID_TIP_DOC, DAT_V, VLR, MUL, SLD, VLR_BX, LOT, "
                                   "CATEGORIA, VLR_1, ID_PLC_1, VLR_2, ID_PLC_2")),
             QStringLiteral("A|001|00001|00001|001|2010-03-10|150.00|0.00|160.00|0.00|000001 - 1 / 1|-1|10.00|00002|"
                            "0.00|00000"));
    const std::optional<BillingDocument> d = ReadBillingDocument(QStringLiteral("000001"));
    QVERIFY(d);
    // An empty answer means that the codes are right. They are checked against the balance of
    // 160,00, since the slip asks for the extra item too.
    QCOMPARE(ValidateSlipCodes(d->barCode, d->typeableLine, d->dueDate, d->balance), QString());
    // The fine is worked out on the value of 150,00 alone, not on the balance, at the 2.00 of type
    // 003.
    QCOMPARE(d->fineInstruction, FineInstruction(Amount::fromText(u"150,00"), QStringLiteral("2.00"), D("10/03/2010")));
    // The third column tells the action in the log: 0 for an insertion here, 1 for an alteration,
    // 2 for a deletion, 3 for a print and 4 for the return files in the tests below.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_SEG_FRM, ID_REG, ID_SEG_FAC, HIS From SEG_HIS")),
             QStringList{QStringLiteral("FBOL_ASS|000001|0|Incluido Dados")});
    // The next slip starts at once.
    QVERIFY(form->InEditMode());
    // Kind 0 is a new slip; an alteration has kind 1.
    QCOMPARE(form->EditKind(), 0);
    QCOMPARE(form->PAYER->Code(), QString());
}

// Two refusals that come from the slip engine and not from the form's own field checks. Both must
// stop the save before a slip or a log row is written.
void TestMemberSlipForm::engineRefusalStopsTheSave()
{
    auto form = OpenAll();
    FillNew(form.get(), D("02/07/2000"));
    // 2 July 2000 is a Sunday, so the weekend question comes before the engine sees the date. Yes
    // is queued to get past the questions, and for that reason only the last text is compared
    // below.
    m_msgs->answers({true, true});
    form->B_GRAVARClick();
    QCOMPARE(m_msgs->lastText(), kSlipDueDateTooEarlyMessage);
    // Starts over with a good due date, so that the inactive type 004 is the one thing left to
    // refuse.
    FillNew(form.get());
    SetPair(form->TIP_COB, QStringLiteral("4"));
    form->B_GRAVARClick();
    QCOMPARE(m_msgs->lastText(), kSlipTypeInactiveMessage);
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From COB_CB")), QStringLiteral("0"));
    // The log is counted too: a refused save must not leave an entry for a slip that does not
    // exist.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From SEG_HIS")), QStringLiteral("0"));
}

// The rows pair a due date with the answers given and the questions expected. 13/03/2010 is a
// Saturday, 21/04/2010 a Wednesday in the holiday table, and 10/03/2010 a plain Wednesday that
// asks nothing.
void TestMemberSlipForm::dueDateQuestions_data()
{
    QTest::addColumn<QDate>("due");
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<bool>("saved");
    const QString weekend = QStringLiteral("Data de vencimento ocorrerá em final de semana!Deseja continuar?");
    const QString holiday = QStringLiteral("Data de vencimento ocorrerá em um feriado!Deseja continuar?");
    QTest::newRow("Saturday, No") << D("13/03/2010") << QList<bool>{false} << QStringList{weekend} << false;
    QTest::newRow("Saturday, Yes") << D("13/03/2010") << QList<bool>{true} << QStringList{weekend} << true;
    QTest::newRow("holiday, No") << D("21/04/2010") << QList<bool>{false} << QStringList{holiday} << false;
    QTest::newRow("weekday") << D("10/03/2010") << QList<bool>{} << QStringList{} << true;
}

void TestMemberSlipForm::dueDateQuestions()
{
    QFETCH(QDate, due);
    QFETCH(QList<bool>, answers);
    QFETCH(QStringList, asked);
    QFETCH(bool, saved);
    auto form = OpenAll();
    FillNew(form.get(), due);
    // One answer for each question the row expects; the weekday row queues none.
    for (bool a : answers)
        m_msgs->answer(a);
    form->B_GRAVARClick();
    QCOMPARE(m_msgs->texts(), asked);
    // Yes saves the slip with the date as typed and does not move it to the next working day.
    // After a save the form already shows the next new slip, so the date is then read from the
    // table; after No it is still in the box.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From COB_CB")), saved ? QStringLiteral("1")
                                                                                         : QStringLiteral("0"));
    // Never moved.
    if (saved)
        QCOMPARE(Stored(QStringLiteral("000001"), QStringLiteral("DAT_V")), due.toString(Qt::ISODate));
    else
        QCOMPARE(DateField(form.get(), "EditDAT_V")->date(), due);
}

void TestMemberSlipForm::alterationAsksTheMonthQuestionAndKeepsWhatWasSettled()
{
    // A fully settled slip: its charges stay disabled and a save keeps what was settled.
    InsertSlip("000001", "00001", "2010-03-10", "160", "160", "0");
    auto form = OpenAll();
    QVERIFY(SelectKey(form.get(), QStringLiteral("000001")));
    // Column 7 holds the state of the slip in the list.
    QCOMPARE(form->Cell(7, form->Row()), QStringLiteral("Baixado"));
    form->B_ALTERARClick();
    QVERIFY(form->InEditMode());
    for (const char *name : {"EditVLR", "EditMUL", "EditJUR", "EditDES", "EditTXC"})
        QVERIFY2(!form->Field(QString::fromLatin1(name))->isEnabled(), name);
    form->LineField(QStringLiteral("EditDOC"))->setText(QStringLiteral("NOVO DOC"));
    // The slip being altered is the member's only one this month, so the month question is raised
    // by the slip itself. No keeps the page open and the table as it was.
    m_msgs->answer(false);
    form->B_GRAVARClick();
    QCOMPARE(m_msgs->texts(),
             QStringList{QStringLiteral("Cobrança já gerada este mês para este associado. Deseja continuar?")});
    QVERIFY(form->InEditMode());
    QCOMPARE(Stored(QStringLiteral("000001"), QStringLiteral("DOC")), QString());
    m_msgs->answer(true);
    form->B_GRAVARClick();
    QVERIFY(!form->InEditMode());
    // The charges were disabled during the alteration, and the settled 160 and the balance of 0
    // must be written back as they were, not worked out again from disabled boxes.
    QCOMPARE(Stored(QStringLiteral("000001"), QStringLiteral("DOC, VLR_BX, SLD")), QStringLiteral("NOVO DOC|160.00|0.00"));
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_REG, ID_SEG_FAC, HIS From SEG_HIS")),
             QStringList{QStringLiteral("000001|1|Alterado Dados")});
    // Asks whether the field is enabled in its own right, up to its page. A plain isEnabled()
    // would also be false whenever the page itself is disabled outside an edit.
    QVERIFY(form->Field(QStringLiteral("EditVLR"))->isEnabledTo(form->P_CAD));
    QCOMPARE(form->Cell(7, form->Row()), QStringLiteral("Baixado"));
}

// A till's lock date closes everything settled there up to and including that day. Settlements are
// written as "till|date", in the order in which they are stored.
void TestMemberSlipForm::alterationLock_data()
{
    QTest::addColumn<QStringList>("settlements");
    QTest::addColumn<QString>("lock");
    QTest::addColumn<bool>("refused");
    QTest::newRow("settled 15/03, locked 01/04") << QStringList{"00001|2010-03-15"} << "2010-04-01" << true;
    QTest::newRow("settled 15/03, locked 01/03") << QStringList{"00001|2010-03-15"} << "2010-03-01" << false;
    // The border case: settled on 01/04 with the lock on 01/04 is refused, while one day later is
    // allowed.
    QTest::newRow("settled on the lock date") << QStringList{"00001|2010-04-01"} << "2010-04-01" << true;
    QTest::newRow("settled the day after") << QStringList{"00001|2010-04-02"} << "2010-04-01" << false;
    // The first settlement lies at till 00002, which has no lock; the second, of 15/03 at till
    // 00001, falls under 01/04. One locked settlement is enough, so the form must look past the
    // first.
    QTest::newRow("locked second settlement") << QStringList{"00002|2010-05-02", "00001|2010-03-15"} << "2010-04-01"
                                              << true;
}

void TestMemberSlipForm::alterationLock()
{
    QFETCH(QStringList, settlements);
    QFETCH(QString, lock);
    QFETCH(bool, refused);
    InsertSlip("000001", "00001", "2010-03-10", "160", "20", "140");
    int n = 0;
    for (const QString &s : settlements) {
        const QStringList p = s.split(QLatin1Char('|'));
        // Settlement keys are counted up from 000001, as two settlements of one slip need keys of
        // their own.
        Settle(qPrintable(QString::number(++n).rightJustified(6, QLatin1Char('0'))), "000001", qPrintable(p[0]),
               qPrintable(p[1]));
    }
    // Only till 00001 gets a lock, so settlements at till 00002 stay free whatever their date.
    TestDatabase::Exec(QStringLiteral("Insert Into POR_PER (ID_POR, DAT) Values ('00001', '%1')").arg(lock));
    auto form = OpenAll();
    QVERIFY(SelectKey(form.get(), QStringLiteral("000001")));
    form->B_ALTERARClick();
    QCOMPARE(form->InEditMode(), !refused);
    // A refusal is one message with no question, and the page does not open; where the alteration
    // is allowed, nothing at all is said.
    QCOMPARE(m_msgs->texts(), refused ? QStringList{QStringLiteral("Registro Bloqueado!Não é possível altera-lo!")}
                                      : QStringList{});
}

// The same settled and locked slip that alterationLock() sees refused, now opened through the
// authorised way. The log has to show who went past the lock, but only once something was really
// altered.
void TestMemberSlipForm::authorisedAlterationSkipsTheLock()
{
    InsertSlip("000001", "00001", "2010-03-10", "160", "20", "140");
    Settle("000001", "000001", "00001", "2010-03-15");
    TestDatabase::Exec(QStringLiteral("Insert Into POR_PER (ID_POR, DAT) Values ('00001', '2010-04-01')"));
    auto form = OpenAll();
    QVERIFY(SelectKey(form.get(), QStringLiteral("000001")));
    // Must come before the click: the click opens a modal prompt and does not return until it has
    // been answered.
    AnswerPrompt(QStringLiteral("QJX"));
    form->AutorizarAlterao1Click();
    QVERIFY(form->InEditMode());
    QCOMPARE(form->EditKind(), 1);
    // Logged with its save, in its unit of work, not as the page opens.
    const QString authorisedRow = QStringLiteral("FBOL_ASS|000001|1|FBOL_ASS - Alterando Dados");
    // A function and not a stored list, because the log is read once before the save and again
    // after it.
    const auto rows = [] { return TestDatabase::Rows(QStringLiteral("Select ID_SEG_FRM, ID_REG, ID_SEG_FAC, HIS From SEG_HIS")); };
    QVERIFY(!rows().contains(authorisedRow));
    m_msgs->answer(true); // the slip of this month is this one
    form->B_GRAVARClick();
    // On failure the texts shown are printed, since the likely cause is a message or a question
    // that stopped the save.
    QVERIFY2(!form->InEditMode(), qPrintable(m_msgs->texts().join('|')));
    QVERIFY(rows().contains(authorisedRow));
    // The ordinary entry is written as well, so an authorised alteration leaves two rows and not
    // one in place of the other.
    QVERIFY(rows().contains(QStringLiteral("FBOL_ASS|000001|1|Alterado Dados")));
}

void TestMemberSlipForm::settledAndBalanceTakeNoTyping_data()
{
    QTest::addColumn<bool>("authorised");
    QTest::newRow("Alterar") << false;
    // The authorised alteration let "0,00" be typed over the settled 50,00.
    QTest::newRow("Autorizar Alteração") << true;
}

void TestMemberSlipForm::settledAndBalanceTakeNoTyping()
{
    QFETCH(bool, authorised);
    InsertSlip("000001", "00001", "2010-03-10", "50", "50", "0");
    auto form = OpenAll();
    QVERIFY(SelectKey(form.get(), QStringLiteral("000001")));
    if (authorised) {
        AnswerPrompt(QStringLiteral("QJX"));
        form->AutorizarAlterao1Click();
    } else {
        form->B_ALTERARClick();
    }
    QVERIFY(form->InEditMode());
    // Typed keys and focus depend on an active window, which an offscreen form does not become by
    // itself.
    QApplication::setActiveWindow(form.get());
    // Settled 50,00 of 50,00, so the balance is 0,00. These are the texts the boxes must still
    // show after all the typing.
    for (const auto &[name, shown] : {std::pair{"EditVLR_BX", "50,00"}, std::pair{"EditSLD", "0,00"}}) {
        auto *edit = form->findChild<TFloatEdit *>(QString::fromLatin1(name));
        QVERIFY(edit);
        // The read-only flag alone does not prove enough; the typing below checks that the
        // widget's own key handling respects it too.
        QVERIFY(edit->isReadOnly());
        edit->setFocus(Qt::MouseFocusReason);
        // With everything selected a single accepted key would replace the whole amount, so even
        // one slip through the guard shows.
        edit->selectAll();
        // The comma and the minus sign once wrote the text past the read-only test.
        for (const QString &keys : {QStringLiteral("0,00"), QStringLiteral(","), QStringLiteral("-5"), QStringLiteral("9")})
            QTest::keyClicks(edit, keys);
        // Removing text is a path of its own: on the selected amount Backspace would leave the box
        // empty.
        QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(edit->text(), QString::fromLatin1(shown));
    }
    // The balance is worked out once more from the boxes before saving: 50,00 less the settled
    // 50,00 must stay 0,00.
    form->EditVLRExit();
    form->B_GRAVARClick();
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select VLR, VLR_BX, SLD From COB_CB")),
             QStringList{QStringLiteral("50,00|50,00|0,00")});
}

// Slip 000001 has a settlement and slip 000002 none. The plain delete refuses the first without
// asking anything; the authorised one asks first and then removes the slip with its settlements.
void TestMemberSlipForm::deleteRefusedAndAuthorisedDeleteDone()
{
    InsertSlip("000001", "00001", "2010-03-10", "160", "20", "140");
    InsertSlip("000002", "00002", "2010-03-12", "50", "0", "50");
    Settle("000001", "000001", "00001", "2010-03-15");
    auto form = OpenAll();
    QVERIFY(SelectKey(form.get(), QStringLiteral("000001")));
    form->B_EXCLUIRClick();
    QCOMPARE(m_msgs->texts(), QStringList{QStringLiteral("Não é possível excluir registro!")});
    m_msgs->clear();
    // Two things are waiting for the next click: the answer to the authorisation prompt and the
    // Yes to the question that names the slip.
    m_msgs->answer(true);
    AnswerPrompt(QStringLiteral("QJX"));
    form->AutorizarExcluso1Click();
    QCOMPARE(m_msgs->texts(),
             QStringList{QStringLiteral("Deseja realmente excluir o Boleto de Cobrança - Associado Nº \"[ 000001 ]\"?")});
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_COB_CB From COB_CB")), QStringList{"000002"});
    // Settlements left without their slip would still count at the till, so they must be gone as
    // well.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From COB_CB_BX")), QStringLiteral("0"));
    // Looks for the row among others instead of comparing the whole log, so further entries of the
    // authorisation do not matter.
    QVERIFY(TestDatabase::Rows(QStringLiteral("Select ID_REG, ID_SEG_FAC, HIS From SEG_HIS"))
                .contains(QStringLiteral("000001|2|FBOL_ASS - Excluir Dados")));
    // The list is read again after the deletion and shows the one slip left.
    QCOMPARE(GridRows(form.get()).size(), 1);
}

void TestMemberSlipForm::batchDeleteFromTheForm()
{
    // Four slips around one lot, of which one is to go. The second is settled and numbered 2 / 2,
    // the third has the same lot text as the first but TIP 'E', and the last belongs to no lot.
    InsertSlip("000731", "00001", "2011-01-31", "100", "0", "100", "000731 - 1 / 2");
    InsertSlip("000732", "00001", "2011-02-28", "100", "100", "0", "000731 - 2 / 2");
    InsertSlip("000733", "00002", "2011-01-31", "100", "0", "100", "000731 - 1 / 2");
    InsertSlip("000734", "00002", "2011-01-31", "100", "0", "100", "");
    // The helper writes TIP 'A' for all slips, so the foreign one is made by an update.
    TestDatabase::Exec(QStringLiteral("Update COB_CB Set TIP = 'E' Where ID_COB_CB = '000733'"));
    auto form = OpenAll();
    QVERIFY(SelectKey(form.get(), QStringLiteral("000734")));
    form->B_EXCClick();
    QCOMPARE(m_msgs->texts(),
             QStringList{QStringLiteral("Boleto selecionado não pertence a um lote! Favor verificar.")});
    m_msgs->clear();
    QVERIFY(SelectKey(form.get(), QStringLiteral("000731")));
    m_msgs->answers({true, true});
    form->B_EXCClick();
    // The count in the second question is taken before anything is deleted and already leaves out
    // the slips that will stay: 1, although three rows carry the lot 000731.
    QCOMPARE(m_msgs->texts(), (QStringList{QStringLiteral("Deseja excluir Lote 000731 - 1 / 2 ?"),
                                           QStringLiteral("Serão excluidos 1 Lote(s).Deseja Continuar? ")}));
    QCOMPARE(m_msgs->shown().first().icon, MessageIcon::Information);
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_COB_CB From COB_CB Order By 1")),
             (QStringList{"000732", "000733", "000734"}));
    // The batch delete writes no log row.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From SEG_HIS")), QStringLiteral("0"));
}

// "Gerar Lote" and "Excluir Lote" refused to a clerk with only "Con" as
// every other refusal is: the message and the "Acesso negado" row.
void TestMemberSlipForm::batchButtonsNeedTheirRight()
{
    InsertSlip("000731", "00001", "2011-01-31", "100", "0", "100", "000731 - 1 / 1");
    // The rights are written anew, so that user 001 has this one row, in which CON alone is 'S'.
    TestDatabase::Exec(QStringLiteral("Delete From SEG_USR"));
    TestDatabase::Exec(QStringLiteral("Insert Into SEG_USR (ID_USR, ID_SEG_FRM, INS, ALT, EXC, IMP, CON) Values "
                                      "('001', 'FBOL_ASS', 'N', 'N', 'N', 'N', 'S')"));
    auto form = OpenAll();
    QVERIFY(SelectKey(form.get(), QStringLiteral("000731")));
    // Changed after the form is open and searched, which happened under the built-in user. The two
    // copies of the user go together here, as in returnFilesButton().
    AppState().CurrentUserId = AppState().CurrentUserIdCopy = QStringLiteral("001");
    // Emptied after opening the form, so the comparison below can ask for exactly the two
    // refusals.
    TestDatabase::Exec(QStringLiteral("Delete From SEG_HIS"));
    form->B_GLOTEClick();
    form->B_EXCClick();
    QCOMPARE(m_msgs->texts(), QStringList(2, QStringLiteral("Usuário não autorizado!")));
    // The refused batch run is logged without a slip key, as it concerns none; the refused
    // deletion names the selected slip.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_USR, ID_SEG_FRM, ID_REG, ID_SEG_FAC, HIS From SEG_HIS")),
             (QStringList{"001|FBOL_ASS||0|Acesso negado FBOL_ASS - Inserir Dados",
                          "001|FBOL_ASS|000731|2|Acesso negado FBOL_ASS - Excluir Dados"}));
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From COB_CB")), QStringLiteral("1"));
    // With the right the batch delete asks its questions and deletes.
    TestDatabase::Exec(QStringLiteral("Update SEG_USR Set EXC = 'S'"));
    m_msgs->clear();
    m_msgs->answers({true, true});
    form->B_EXCClick();
    QCOMPARE(m_msgs->texts(), (QStringList{QStringLiteral("Deseja excluir Lote 000731 - 1 / 1 ?"),
                                           QStringLiteral("Serão excluidos 1 Lote(s).Deseja Continuar? ")}));
    // The form stayed open while the right was given, so rights are looked up at the press and not
    // kept from the opening.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From COB_CB")), QStringLiteral("0"));
}

// Typed in full, the date picks the one slip due that day. In part it lists all three in order of
// due date, from 01/03 to 20/03.
void TestMemberSlipForm::searchByDueDate_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("keys");
    QTest::newRow("full date") << "10/03/2010" << QStringList{"000002"};
    QTest::newRow("partial date") << "10/03" << QStringList{"000003", "000002", "000001"};
}

void TestMemberSlipForm::searchByDueDate()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, keys);
    InsertSlip("000001", "00001", "2010-03-20", "100", "0", "100");
    InsertSlip("000002", "00002", "2010-03-10", "50.5", "0", "50.5");
    InsertSlip("000003", "00001", "2010-03-01", "30", "10", "20");
    InsertSlip("000004", "00001", "2010-03-10", "30", "0", "30");
    // Due on the searched day and still missing from both expected lists: the form shows slips of
    // TIP 'A' alone.
    TestDatabase::Exec(QStringLiteral("Update COB_CB Set TIP = 'E' Where ID_COB_CB = '000004'"));
    auto form = OpenAll();
    // Entry 12 of the search fields is the due date.
    Search(form.get(), 12, typed);
    QStringList got;
    for (const QString &row : GridRows(form.get()))
        got << row.section(QLatin1Char('|'), 0, 0);
    QCOMPARE(got, keys);
    // The totals are checked for the full list. Receivable is the sum of the balances, 100 + 50,50
    // + 20 = 170,50, and received the sum of what was settled, 10,00. The grid row shows both the
    // value of 30,00 and the balance of 20,00.
    if (keys.size() == 3) {
        QCOMPARE(form->LabelREC->text(), QStringLiteral("170,50"));
        QCOMPARE(form->LabelREC_L->text(), QStringLiteral("10,00"));
        QCOMPARE(GridRows(form.get()).first(),
                 QStringLiteral("000003|SOCIO 00001|MENSALIDADE|12345678901|01/03/2010|30,00|20,00|Em Aberto"));
    }
}

void TestMemberSlipForm::listChoiceUnderAutomaticSearch_data()
{
    QTest::addColumn<bool>("automatic");
    QTest::addColumn<int>("key"); // pressed on "Exibir Lançamentos", standing on "Todos"
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("receivable");
    // A partly settled slip is both open and settled.
    QTest::newRow("automatic, open") << true << int(Qt::Key_Home) << QStringList{"000001", "000003"} << "120,00";
    // Settled slips here are 000002, with nothing left to pay, and 000003, with 20 of its 30 open,
    // so 20,00 is receivable.
    QTest::newRow("automatic, settled") << true << int(Qt::Key_Up) << QStringList{"000002", "000003"} << "20,00";
    // Without it the new choice waits for "Pesquisar".
    QTest::newRow("by hand") << false << int(Qt::Key_Home) << QStringList{"000001", "000002", "000003"} << "120,00";
}

void TestMemberSlipForm::listChoiceUnderAutomaticSearch()
{
    QFETCH(bool, automatic);
    QFETCH(int, key);
    QFETCH(QStringList, keys);
    QFETCH(QString, receivable);
    InsertSlip("000001", "00001", "2010-03-20", "100", "0", "100");
    InsertSlip("000002", "00002", "2010-03-10", "50", "50", "0");
    InsertSlip("000003", "00001", "2010-03-01", "30", "10", "20");
    auto form = OpenAll();
    QCOMPARE(GridRows(form.get()).size(), 3);
    // Set after OpenAll(), so the searches made there are the same for all rows and the key press
    // is the one thing that differs.
    form->CB_PESQ->setChecked(automatic);
    form->CB_COB->setFocus();
    // A real key press on the list, because the search has to follow from the user's change and
    // not from a call made by the test.
    QTest::keyClick(form->CB_COB, Qt::Key(key));
    QStringList got;
    for (const QString &row : GridRows(form.get()))
        got << row.section(QLatin1Char('|'), 0, 0);
    QCOMPARE(got, keys);
    // Read without a new search, the total still belongs to all three slips: 100 + 0 + 20 =
    // 120,00. That equals the total of the open ones, so the keys above tell the rows apart, not
    // this figure.
    QCOMPARE(form->LabelREC->text(), receivable);
    QVERIFY(m_msgs->texts().isEmpty());
}

void TestMemberSlipForm::print()
{
    auto form = OpenAll();
    // With an empty list there is nothing to print, and the form says so instead of showing an
    // empty report.
    form->B_IMPRIMIRClick();
    QCOMPARE(m_msgs->texts(), QStringList{QStringLiteral("Não é Possivel Imprimir!")});
    InsertSlip("000001", "00001", "2010-03-20", "100", "0", "100");
    InsertSlip("000002", "00002", "2010-03-10", "50", "0", "50");
    // The two slips were written after the form had listed the table, so the list is read again
    // first.
    Search(form.get(), 0, QString());
    QList<ReportDocument> shown;
    // Catches the report in place of the preview window. The function refers to a local list and
    // is therefore removed again right after the press, before that list goes out of scope.
    ReportPreview::SetInterceptor([&](const ReportDocument &doc) { shown << doc; });
    form->B_IMPRIMIRClick();
    ReportPreview::SetInterceptor({});
    QCOMPARE(shown.size(), 1);
    QVERIFY(TestDatabase::Rows(QStringLiteral("Select ID_SEG_FAC, HIS From SEG_HIS"))
                .contains(QStringLiteral("3|FBOL_ASS - Imprimido Dados")));

    // Searched without "Utilizar Período": the slips of every due date, and
    // a print headed by no period (it was filed as the month in the boxes).
    QCOMPARE(shown[0].find(QStringLiteral("\"Código\"")).size(), 1);
    for (const PageText &t : shown[0].texts())
        QVERIFY2(!t.text.contains(QStringLiteral("Período")), qPrintable(t.text));
    // The period ticked after the search is not the list's.
    form->CB_PER->setChecked(true);
    // The heading describes the search behind the list, not the state of the boxes now: ticking
    // the period changes nothing until the next search.
    QCOMPARE(form->PrintSubtitle(), QStringLiteral("\"Código\""));
    Search(form.get(), 0, QString());
    QCOMPARE(form->PrintSubtitle(), QStringLiteral("Período de 01/03/2010 até 31/03/2010  -  \"Código\""));
    QCOMPARE(Print(form.get()).find(form->PrintSubtitle()).size(), 1);
}

void TestMemberSlipForm::printLeavesOutSlipsDeletedSinceTheSearch()
{
    InsertSlip("000001", "00001", "2010-03-20", "100", "0", "100");
    InsertSlip("000002", "00002", "2010-03-10", "50", "0", "50");
    InsertSlip("000003", "00001", "2010-03-01", "30", "10", "20");
    auto form = OpenAll();
    QCOMPARE(GridRows(form.get()).size(), 3);
    // Another station deletes a listed slip before the print reads it.
    TestDatabase::Exec(QStringLiteral("Delete From COB_CB Where ID_COB_CB = '000002'"));
    // The print reads the slips again instead of taking the rows of the grid, which still holds
    // three.
    const ReportDocument doc = Print(form.get());
    QVERIFY(doc.find(QStringLiteral("000002")).isEmpty());
    QCOMPARE(doc.find(QStringLiteral("000001")).size(), 1);
    QCOMPARE(doc.find(QStringLiteral("000003")).size(), 1);
    // Counted as printed; the totals the sums of the printed lines.
    QStringList summary;
    const QList<PageText> count = doc.find(QStringLiteral("Quantidade de Registros Listados:"));
    QCOMPARE(count.size(), 1);
    // Gathers what stands on the same line as the count. Positions are floating-point numbers, so
    // they are compared with a small tolerance and not for equality.
    for (const PageText &t : doc.textsOnPage(count[0].page))
        if (qAbs(t.rect.top() - count[0].rect.top()) < 0.01)
            summary << t.text;
    // Two slips, with values 100 + 30 = 130,00 and balances 100 + 20 = 120,00. With the deleted
    // slip they would be 180,00 and 170,00.
    QCOMPARE(summary, (QStringList{"Quantidade de Registros Listados:", "2", "Totais", "130,00", "120,00"}));
    // The list beside it says the same.
    QCOMPARE(form->LabelREC->text(), QStringLiteral("120,00"));
}

// Two stations want the same next key. The one that comes second must take the following key and
// also rebuild whatever was derived from the first one: the lot text and the bank codes.
void TestMemberSlipForm::keyTakenByAnotherStationAtTheSameMoment()
{
    auto form = OpenAll();
    FillNew(form.get());
    KeyHoldingStation station("A");
    station.start();
    // The save may begin only once the other station has its row in; earlier, this form would
    // simply win the key and nothing would be tested. The time limit keeps a stuck station from
    // hanging the suite.
    QVERIFY(station.inserted.tryAcquire(1, 60000));
    form->B_GRAVARClick();
    station.wait();
    QCOMPARE(station.error, QString());
    // Without this the test would also pass if the two saves had missed each other.
    QVERIFY(station.waited);
    // The clerk sees nothing of the collision: no message and no question.
    QCOMPARE(m_msgs->texts(), QStringList{});
    const std::optional<BillingDocument> d = ReadBillingDocument(QStringLiteral("000002"));
    QVERIFY(d);
    // The lot starts with the slip's own key, so it shows whether the text was made again for
    // 000002.
    QCOMPARE(d->lot, QStringLiteral("000002 - 1 / 1"));
    QCOMPARE(ValidateSlipCodes(d->barCode, d->typeableLine, d->dueDate, d->balance), QString());
    const std::optional<SlipTypeContext> context = ReadSlipTypeContext(QStringLiteral("003"), SlipCaller::MemberSlipForm);
    // Valid codes could still belong to key 000001. Building them once more from the stored slip
    // and comparing shows that they belong to this key.
    QCOMPARE(d->barCode, BuildSlipCodes(SlipCodeRequestFor(*d, *context)).barCode);
}

// Three monthly slips for each of two members in one lot. The lot is named after the first key of
// the run and is shared by both members, while "1 / 3" counts within a member.
void TestMemberSlipForm::batchRun()
{
    // Sets the last key in use, so the run starts at 000731 and the lot number can be told from a
    // default.
    InsertSlip("000730", "00002", "2010-01-01", "1", "0", "1");
    TFBOL_ASS_L batch;
    batch.show();
    QCOMPARE(batch.TIP_COB->Code(), QStringLiteral("003"));
    QCOMPARE(batch.EditPMVNOM->text(), QStringLiteral("SINDICATO"));
    batch.EditDAT_V->setDate(D("31/01/2011"));
    // The box holds an amount with two decimals, so 300 cents is a count of 3.
    batch.EditQTDE->SetValue(Amount::fromCents(300));
    batch.EditVLR->SetValue(Amount::fromText(u"100,00"));
    batch.EditVLR_1->SetValue(Amount::fromText(u"20,00"));
    batch.EditVLRExit();
    QCOMPARE(batch.EditSALDO->Value(), Amount::fromText(u"120,00"));
    batch.B_GRAVARClick();
    QCOMPARE(m_msgs->texts(), QStringList{QStringLiteral("6 Boletos Gerados para o Lote Nº 000731")});
    // The dates step from the slip before, not from the first: 31/01 becomes 28/02 in the short
    // month and then stays on the 28th in March.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_EMPASS, DAT_V, LOT, SLD From COB_CB Where ID_COB_CB > "
                                               "'000730' Order By ID_COB_CB")),
             (QStringList{"00001|31/01/2011|000731 - 1 / 3|120,00", "00001|28/02/2011|000731 - 2 / 3|120,00",
                          "00001|28/03/2011|000731 - 3 / 3|120,00", "00002|31/01/2011|000731 - 1 / 3|120,00",
                          "00002|28/02/2011|000731 - 2 / 3|120,00", "00002|28/03/2011|000731 - 3 / 3|120,00"}));
    // The running number goes on across members, six for two members with three slips. The tests
    // that cut a run short use it to find a given slip.
    QCOMPARE(batch.LabelSTATUS->text(), QStringLiteral("Gerando Boleto para o Associado \"00002\"  -  Boleto  6 de 2"));
    QVERIFY(!batch.P_LOTE->isVisible());
    QVERIFY(batch.B_GRAVAR->isEnabled());
}

void TestMemberSlipForm::batchRefusals_data()
{
    QTest::addColumn<QString>("case_");
    QTest::addColumn<QString>("message");
    QTest::newRow("start after end") << "range" << "Associado Inicial Maior que Associado Final! Favor verificar.";
    QTest::newRow("nobody selected") << "nobody" << "Nenhum Associado Selecionado! Favor verificar.";
    QTest::newRow("inactive type") << "inactive" << kSlipTypeInactiveMessage;
    QTest::newRow("SITCS type") << "sitcs"
                                << "Tipo de Cobrança informada invalida para essa Cobrança Bancária! Favor verificar.";
    QTest::newRow("no account") << "account" << "Nenhum Centro de Custos informado! Favor verificar.";
}

// Starts from a batch that could run and spoils one thing. One message and no slip is expected, so
// these checks have to come before the first write.
void TestMemberSlipForm::batchRefusals()
{
    QFETCH(QString, case_);
    QFETCH(QString, message);
    TFBOL_ASS_L batch;
    batch.show();
    batch.EditDAT_V->setDate(D("31/01/2011"));
    batch.EditVLR->SetValue(Amount::fromText(u"10,00"));
    if (case_ == QLatin1String("range")) {
        // Both members exist; only their order is wrong.
        SetMaskedText(batch.EditID_ASS_I, QStringLiteral("00002"));
        SetMaskedText(batch.EditID_ASS_F, QStringLiteral("00001"));
    } else if (case_ == QLatin1String("nobody")) {
        // Both members have 'Não' in this column, so the selection is valid but empty.
        batch.EditASS_AUT->setCurrentText(QStringLiteral("Sim"));
    } else if (case_ == QLatin1String("inactive")) {
        SetPair(batch.TIP_COB, QStringLiteral("4"));
    } else if (case_ == QLatin1String("sitcs")) {
        SetPair(batch.TIP_COB, QStringLiteral("6"));
    } else if (case_ == QLatin1String("account")) {
        batch.PLC->Clear();
    }
    batch.B_GRAVARClick();
    QCOMPARE(m_msgs->texts(), QStringList{message});
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From COB_CB")), QStringLiteral("0"));
}

// The count of slips reaches its box without the box taking the focus (typed
// by a program, then the button pressed): the run refuses it with the box's
// message and writes nothing, and so does the next press; the box then
// shows the count it held before, which a press after that bills.
void TestMemberSlipForm::batchCountOutOfRangeIsNeverBilled()
{
    TFBOL_ASS_L batch;
    batch.show();
    batch.activateWindow();
    // This test is about where the focus goes, which needs a window that is really active.
    QVERIFY(QTest::qWaitForWindowActive(&batch));
    batch.EditDAT_V->setDate(D("31/01/2011"));
    batch.EditVLR->SetValue(Amount::fromText(u"10,00"));
    QVERIFY(!batch.EditQTDE->hasFocus());
    // The digits must replace the count already in the box and not be added to it.
    batch.EditQTDE->selectAll();
    QTest::keyClicks(batch.EditQTDE, QStringLiteral("11444777000161"));
    // The box takes the text as typed and does not cut it to the range, so the check has to be
    // made at the press.
    QCOMPARE(batch.EditQTDE->text(), QStringLiteral("11444777000161"));
    const QString refusal = QStringLiteral("Valor deve estar entre 1 e 99!");
    const QString slips = QStringLiteral("Select Count(*) From COB_CB");

    // A mouse click and not a call of the handler, so that focus and events run as they do for a
    // user.
    QTest::mouseClick(batch.B_GRAVAR, Qt::LeftButton);
    QCOMPARE(m_msgs->texts(), QStringList{refusal});
    QVERIFY(batch.EditQTDE->hasFocus());
    QCOMPARE(TestDatabase::Scalar(slips), QStringLiteral("0"));

    // Lets events that the last press left waiting run before the next press, as they would
    // between two clicks by hand.
    QTest::qWait(0);
    QTest::mouseClick(batch.B_GRAVAR, Qt::LeftButton);
    QCOMPARE(m_msgs->texts(), (QStringList{refusal, refusal}));
    // The second refusal brings back the count from before the typing. Shown with a message and
    // not billed at once, it gives the clerk the chance to see it first.
    QCOMPARE(batch.EditQTDE->text(), QStringLiteral("1"));
    QVERIFY(batch.EditQTDE->hasFocus());
    QCOMPARE(TestDatabase::Scalar(slips), QStringLiteral("0"));

    m_msgs->clear();
    QTest::qWait(0);
    QTest::mouseClick(batch.B_GRAVAR, Qt::LeftButton);
    // One slip for each of the two members, at the restored count of 1.
    QCOMPARE(m_msgs->texts(), QStringList{QStringLiteral("2 Boletos Gerados para o Lote Nº 000001")});
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_EMPASS, LOT From COB_CB Order By ID_COB_CB")),
             (QStringList{"00001|000001 - 1 / 1", "00002|000001 - 1 / 1"}));
}

void TestMemberSlipForm::batchCancelledMidRun()
{
    TFBOL_ASS_L batch;
    batch.show();
    batch.EditDAT_V->setDate(D("10/03/2011"));
    // The slips follow each other by an interval instead of month by month; the run is stopped
    // before a second date would show it.
    batch.RG_LOT_INTERVALO->setChecked(true);
    batch.EditQTDE->SetValue(Amount::fromCents(300));
    batch.EditVLR->SetValue(Amount::fromText(u"10,00"));
    // No empty band under the buttons while no run goes on.
    const int height = batch.height();
    // Kept from before the run to compare with the position during it.
    const int buttonsBottom = batch.B_GRAVAR->geometry().bottom();
    QVERIFY2(height - buttonsBottom < 30, qPrintable(QString::number(height - buttonsBottom)));
    bool buttonsOff = false;
    bool panelUnderButtons = false;
    // Queued before the press because the press does not return until the run is over. It fires
    // when the run first lets events through, with one slip in hand.
    QTimer::singleShot(0, &batch, [&] {
        // The findings are kept and checked after the run: a failed check inside this function
        // would leave just the function, and the run would go on unstopped.
        buttonsOff = !batch.B_GRAVAR->isEnabled() && !batch.B_CANCELAR->isEnabled() && batch.P_LOTE->isVisible();
        // The window grew by the panel: the buttons stayed where they were.
        panelUnderButtons = batch.B_GRAVAR->geometry().bottom() == buttonsBottom
                            && batch.P_LOTE->geometry().top() > buttonsBottom
                            && batch.P_LOTE->geometry().bottom() < batch.height();
        // This is the button that stops the run, on the progress panel; B_CANCELAR, checked above
        // as disabled, belongs to the form.
        Click(&batch, QStringLiteral("B_CANCELA"));
    });
    batch.B_GRAVARClick();
    QVERIFY(buttonsOff);
    QVERIFY(panelUnderButtons);
    QCOMPARE(batch.height(), height);
    // What was written before the stop stays: one slip, still numbered "1 / 3" for the three that
    // were planned.
    QCOMPARE(m_msgs->texts(), QStringList{QStringLiteral("1 Boletos Gerados para o Lote Nº 000001")});
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select DAT_V, LOT From COB_CB")),
             QStringList{QStringLiteral("10/03/2011|000001 - 1 / 3")});
}

void TestMemberSlipForm::batchCutShortByTheServerGoesOnFromItsMember()
{
    // Declared before the form, so the form is destroyed first and the connection is put back
    // after it.
    LostServer server;
    TFBOL_ASS_L batch;
    batch.show();
    batch.EditDAT_V->setDate(D("31/01/2011"));
    batch.EditQTDE->SetValue(Amount::fromCents(200));
    batch.EditVLR->SetValue(Amount::fromText(u"10,00"));
    // Lost while the second member's second slip is in hand.
    QTimer watcher;
    // A timer without delay looks at the status whenever the run lets events through. With two
    // slips for each member, number 4 is the second slip of 00002, so three are stored by then.
    QObject::connect(&watcher, &QTimer::timeout, &batch, [&] {
        if (!batch.LabelSTATUS->text().contains(QStringLiteral("Boleto  4 de")))
            return;
        // Stopped first, so the server is taken away just once.
        watcher.stop();
        server.Lose();
    });
    watcher.start(0);
    batch.B_GRAVARClick();
    QCOMPARE(m_msgs->shown().size(), 1);
    const QString text = m_msgs->lastText();
    // The part before the blank line is what the run says about itself: how far it came and where
    // to go on. The reason from the connection comes after it and is checked by its beginning
    // alone.
    QCOMPARE(text.section(QStringLiteral("\n\n"), 0, 0),
             QStringLiteral("Geração interrompida: 3 boletos gravados no Lote Nº 000001.\n"
                            "Último associado cobrado: 00001.\n"
                            "Primeiro associado a cobrar: 00002 (1 de 2 boletos já gravados).\n"
                            "A seleção agora começa no associado 00002: gere o lote novamente para continuar sem "
                            "repetir boletos."));
    QVERIFY2(text.section(QStringLiteral("\n\n"), 1).startsWith(
                 QStringLiteral("A conexão com o servidor de banco de dados foi perdida")),
             qPrintable(text));
    // The selection is moved for the clerk: it starts at the unfinished member, and the end stays
    // as it was.
    QCOMPARE(MaskedText(batch.EditID_ASS_I), QStringLiteral("00002"));
    QCOMPARE(MaskedText(batch.EditID_ASS_F), QStringLiteral("99999"));
    QVERIFY(!batch.P_LOTE->isVisible());
    QVERIFY(batch.B_GRAVAR->isEnabled());

    // The server is back: the same button writes only the member's missing
    // slip, at a key after the ones the stopped run had claimed.
    server.Back();
    m_msgs->clear();
    batch.B_GRAVARClick();
    // The stopped run had claimed keys 1 to 4 for its four slips. Key 4 is not used again, so the
    // new lot is 000005.
    QCOMPARE(m_msgs->texts(), QStringList{QStringLiteral("1 Boletos Gerados para o Lote Nº 000005")});
    // The missing slip keeps its due date and its place "2 / 2" but bears the new lot, while the
    // three stored before are left as they were.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_EMPASS, DAT_V, LOT From COB_CB Order By ID_EMPASS, DAT_V")),
             (QStringList{"00001|31/01/2011|000001 - 1 / 2", "00001|28/02/2011|000001 - 2 / 2",
                          "00002|31/01/2011|000001 - 1 / 2", "00002|28/02/2011|000005 - 2 / 2"}));
    // The slip written after the break went another way through the code than the first three, so
    // the codes of all four are checked.
    for (const QString &key : TestDatabase::Rows(QStringLiteral("Select ID_COB_CB From COB_CB"))) {
        const std::optional<BillingDocument> d = ReadBillingDocument(key);
        QVERIFY(d);
        QCOMPARE(ValidateSlipCodes(d->barCode, d->typeableLine, d->dueDate, d->balance), QString());
    }
}

void TestMemberSlipForm::batchGoesOnAfterALostAnswerWithoutBillingTwice_data()
{
    QTest::addColumn<int>("slip"); // of member 00001's four
    QTest::addColumn<QString>("written");
    // The loss is tried at each place in the member's series, because the text about the slips
    // before it has forms of its own for none, one and several.
    for (int slip = 1; slip <= 4; ++slip)
        QTest::addRow("slip %d", slip) << slip
                                       << (slip == 1   ? QStringLiteral("Nenhum boleto anterior a ele foi gravado nesta geração.")
                                           : slip == 2 ? QStringLiteral("Antes dele: 1 boleto gravado no Lote Nº 000001.")
                                                       : QStringLiteral("Antes dele: %1 boletos gravados no Lote Nº 000001.")
                                                             .arg(slip - 1));
}

// The server stores one of the first member's slips and its answer is lost,
// the server not back when the run looks: the run stops without knowing.
// The same button goes on from that member, finds the slip and writes only
// what is missing.
void TestMemberSlipForm::batchGoesOnAfterALostAnswerWithoutBillingTwice()
{
    QFETCH(int, slip);
    QFETCH(QString, written);
    // Sends the main connection through a relay that can let a commit reach the server and hold
    // back the answer. It stands before the form so that it outlives it.
    MainConnectionThroughRelay relay;
    TFBOL_ASS_L batch;
    batch.show();
    batch.EditDAT_V->setDate(D("31/01/2011"));
    batch.EditQTDE->SetValue(Amount::fromCents(400));
    batch.EditVLR->SetValue(Amount::fromText(u"10,00"));
    // Member 00001 comes first, so the running number of its slips is the same as their place, 1
    // to 4.
    const QString status = QStringLiteral("Boleto  %1 de").arg(slip);
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, &batch, [&] {
        if (!batch.LabelSTATUS->text().contains(status))
            return;
        watcher.stop();
        // Switched while the slip is in hand, so its own commit is the one without an answer. The
        // server also stays away when the run tries to find out what became of it.
        relay.setMode(CommitRelay::Mode::LoseCommitAnswerServerAway);
    });
    watcher.start(0);
    batch.B_GRAVARClick();
    QCOMPARE(m_msgs->shown().size(), 1);
    const QString text = m_msgs->lastText();
    // The unanswered slip may be stored: it is named, never counted as not written.
    const QStringList dues{"31/01/2011", "28/02/2011", "28/03/2011", "28/04/2011"};
    // The slip in doubt is named with member, due date and key: for the third slip 28/03/2011 and
    // 000003. The count of stored slips leaves it out, so there it says 2 of 4.
    QCOMPARE(text.section(QStringLiteral("\n\n"), 0, 0),
             QStringLiteral("Geração interrompida: não foi possível confirmar se o último boleto foi gravado.\nBoleto "
                            "não confirmado: associado 00001, vencimento %1, Nº %2.\n")
                     .arg(dues.at(slip - 1))
                     .arg(slip, 6, 10, QLatin1Char('0'))
                 + written
                 + QStringLiteral("\nPrimeiro associado a cobrar: 00001 (%1 de 4 boletos já gravados, fora o não "
                                  "confirmado).\nNão exclua nem repita boletos: quando o servidor voltar, gere o lote "
                                  "novamente. A seleção agora começa no associado 00001, e o boleto não confirmado "
                                  "será conferido antes de continuar, sem repetir boletos.")
                       .arg(slip - 1));
    QVERIFY2(text.section(QStringLiteral("\n\n"), 1).startsWith(
                 QStringLiteral("A conexão com o servidor de banco de dados foi perdida ao concluir a gravação")),
             qPrintable(text));
    // The server back (the suite reads through the same relay) before the clerk goes on.
    relay.serverBack();
    // The unanswered slip is stored.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From COB_CB")), QString::number(slip));

    // Going on takes keys after the eight the stopped run had claimed.
    m_msgs->clear();
    batch.B_GRAVARClick();
    // Two members with four slips make eight in all. For the third slip three are stored already,
    // which leaves five, and keys 1 to 8 are spent, so the lot is 000009.
    QCOMPARE(m_msgs->texts(),
             QStringList{QStringLiteral("%1 Boletos Gerados para o Lote Nº 000009").arg(8 - slip)});
    // Each member four slips, one per due date.
    QStringList expected;
    for (const char *member : {"00001", "00002"})
        for (const char *due : {"31/01/2011", "28/02/2011", "28/03/2011", "28/04/2011"})
            expected << QStringLiteral("%1|%2|10,00").arg(QString::fromLatin1(member), QString::fromLatin1(due));
    // Compared by member and due date rather than by key, since a slip billed twice or left out
    // shows here whatever key it has.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_EMPASS, DAT_V, VLR From COB_CB Order By ID_EMPASS, DAT_V")),
             expected);
}

void TestMemberSlipForm::serverGoneAfterTheSaveToldOnce_data()
{
    // A new slip and an altered one go on differently after the save, one to the next proposals
    // and the other to the list, so each gets a row.
    QTest::addColumn<bool>("alteration");
    QTest::addColumn<QStringList>("texts"); // how each box opens
    const QString lost = QStringLiteral("\n\nA conexão com o servidor de banco de dados foi perdida.");
    QTest::newRow("new slip, then the next one")
        << false << QStringList{QStringLiteral("O registro foi incluído. O que se seguiu à gravação falhou:") + lost};
    QTest::newRow("altered slip, then the list read again")
        << true
        << QStringList{QStringLiteral("Cobrança já gerada este mês para este associado. Deseja continuar?"),
                       QStringLiteral("O registro foi alterado. O que se seguiu à gravação falhou:") + lost};
}

// The save landed and the server went away before the form read again what
// follows it (a new slip's proposals, the list and the slip shown): that
// could not be done is said once, after the save was told done, whichever
// of the page's readings meets the absent server first.
void TestMemberSlipForm::serverGoneAfterTheSaveToldOnce()
{
    QFETCH(bool, alteration);
    QFETCH(QStringList, texts);
    LostServer server;
    if (alteration)
        InsertSlip("000001", "00001", "2010-03-10", "160", "0", "160");
    // The form is opened by hand with the same settings as OpenAll(), which creates the plain form
    // without the hook.
    auto form = Open<HookedSlipForm>();
    form->CB_PER->setChecked(false);
    form->CB_COB->setCurrentIndex(2);
    Search(form.get(), 0, QString());
    Search(form.get(), 0, QString());
    if (alteration) {
        QVERIFY(SelectKey(form.get(), QStringLiteral("000001")));
        form->B_ALTERARClick();
        form->LineField(QStringLiteral("EditDOC"))->setText(QStringLiteral("NOVO DOC"));
        // The altered slip is itself one of this month's, so the month question comes up and has
        // to be passed to reach the save.
        m_msgs->answer(true);
    } else {
        FillNew(form.get());
    }
    QVERIFY(form->InEditMode());
    // Set just before the press, so the earlier readings of the form are not touched. It refers to
    // the local server object, which outlives the form.
    form->afterSave = [&] { server.Lose(); };
    form->B_GRAVARClick();
    const QStringList shown = m_msgs->texts();
    // The count comes first: it shows that the loss is told once, and it keeps the loop below from
    // reaching past the end of the list.
    QCOMPARE(shown.size(), texts.size());
    for (int i = 0; i < texts.size(); ++i)
        QVERIFY2(shown.at(i).startsWith(texts.at(i)), qPrintable(shown.at(i)));
    // Nothing on the page to be saved a second time.
    QVERIFY(!form->InEditMode());
    QVERIFY(!form->B_GRAVAR->isEnabled());
    // The check of the table needs the connection again.
    server.Back();
    // The server joins the fields, so amounts keep their decimal point. Concat_WS leaves out NULL
    // fields, so the bar at the end of the new slip's row means that DOC is stored as an empty
    // text.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select Concat_WS('|', ID_COB_CB, VLR, DOC) From COB_CB")),
             QStringList{alteration ? QStringLiteral("000001|160.00|NOVO DOC") : QStringLiteral("000001|150.00|")});
}

// The right asked for is the one to alter. The built-in user has no row in the rights table and
// gets in all the same, which the empty value stands for.
void TestMemberSlipForm::returnFilesButton_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("alter");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("logRow");
    QTest::newRow("built-in user") << "QJX" << "" << true << "000002|4|FBOL_ASS - Arquivos de Retorno";
    QTest::newRow("right granted") << "001" << "S" << true << "000002|4|FBOL_ASS - Arquivos de Retorno";
    QTest::newRow("right refused") << "001" << "N" << false
                                   << "000002|4|Acesso negado FBOL_ASS - Arquivos de Retorno";
}

void TestMemberSlipForm::returnFilesButton()
{
    QFETCH(QString, user);
    QFETCH(QString, alter);
    QFETCH(bool, opens);
    QFETCH(QString, logRow);
    QTemporaryDir out;
    // A folder that goes away with the test, so the return screen cannot write into a real one.
    SetOutputFolder(out.path());
    TestDatabase::Exec(QStringLiteral("Delete From SEG_USR"));
    if (!alter.isEmpty())
        TestDatabase::Exec(QStringLiteral("Insert Into SEG_USR (ID_USR, ID_SEG_FRM, INS, ALT, EXC, IMP, CON) Values "
                                          "('%1', 'FBOL_ASS', 'S', '%2', 'S', 'S', 'S')")
                               .arg(user, alter));
    InsertSlip("000001", "00001", "2010-03-10", "100", "0", "100");
    InsertSlip("000002", "00002", "2010-03-12", "50", "0", "50");
    auto form = OpenAll();
    // The button is enabled for all three users; the right is checked when it is pressed.
    QVERIFY(form->B_RETORNO->isEnabled());
    QVERIFY(SelectKey(form.get(), QStringLiteral("000002")));
    AppState().CurrentUserId = user;
    AppState().CurrentUserIdCopy = user;
    TestDatabase::Exec(QStringLiteral("Delete From SEG_HIS"));
    // A slip saved meanwhile by another station: the list is searched again
    // once the return screen's run is over, as after every run.
    InsertSlip("000003", "00001", "2010-03-14", "70", "0", "70");

    // The return screen answered as a user would: its chooser cancelled, then
    // the screen closed once its run is over.
    QString shownClass;
    bool shownModal = false;
    int chooserTag = -1;
    // The press opens windows that hold it until they are closed, so they are answered from a
    // timer, which goes on firing inside their own event loops.
    QTimer closer;
    closer.setInterval(5);
    connect(&closer, &QTimer::timeout, form.get(), [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *chooser = qobject_cast<TFPATH *>(modal)) {
            // Kept to check below that the chooser was opened for the purpose with number 1.
            chooserTag = chooser->Tag();
            chooser->reject();
        } else if (auto *ret = qobject_cast<TFRET *>(modal); ret && AppState().Tela == QStringLiteral("FRET")) {
            shownClass = QString::fromLatin1(ret->metaObject()->className());
            shownModal = ret->isModal();
            ret->reject();
        }
    });
    closer.start();
    // Emptied so that a value left by an earlier screen cannot make the timer close the return
    // screen before its run is over.
    AppState().Tela.clear();
    form->B_RETORNO->click();
    closer.stop();

    QCOMPARE(LogRows().size(), 1);
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_REG, ID_SEG_FAC, HIS From SEG_HIS")), QStringList{logRow});
    if (opens) {
        QCOMPARE(shownClass, QStringLiteral("TFRET"));
        QVERIFY(shownModal);
        QCOMPARE(chooserTag, 1);
        QCOMPARE(m_msgs->texts(), QStringList{QStringLiteral("Nenhum arquivo selecionado!")});
        // The return screen had put its own name here; after it closes the name must be that of
        // the slip form again.
        QCOMPARE(AppState().Tela, QStringLiteral("FBOL_ASS_P"));
    } else {
        QVERIFY(shownClass.isEmpty());
        QCOMPARE(m_msgs->texts(), QStringList{QStringLiteral("Usuário não autorizado!")});
    }
    // The slip of the other station appears in the refused case as well, so the list is searched
    // again whether or not the screen opened.
    QCOMPARE(ListedKeys(form.get()), (QStringList{"000001", "000002", "000003"}));
    UseBuiltInUser();
    // init() does not empty the rights table, so this test clears what it wrote itself.
    TestDatabase::Exec(QStringLiteral("Delete From SEG_USR"));
    SetOutputFolder(QString());
}

void TestMemberSlipForm::slipTypedShortBlocksNoSave_data()
{
    QTest::addColumn<int>("mark"); // the series' mark (0: none, as in a database older than the marks)
    QTest::newRow("no mark") << 0;
    // The mark stands at 77, below the padded keys already in use, so trusting it alone would hand
    // out 000078, which is taken.
    QTest::newRow("the mark at the short key, as an import left it") << 77;
}

void TestMemberSlipForm::slipTypedShortBlocksNoSave()
{
    QFETCH(int, mark);
    // An older database with one slip typed as "77" among padded slips above
    // it: "77" sorts above "000090", taken as the greatest it handed out
    // 000078, refused as a duplicate at every press, and the batch wrote
    // nothing at every press.
    InsertSlip("77", "00002", "2010-01-01", "1", "0", "1");
    // Fills 000078 to 000090 without a gap, so any key worked out from "77" collides and the first
    // free one is 000091.
    for (int i = 78; i <= 90; ++i)
        InsertSlip(QString::number(i).rightJustified(6, QLatin1Char('0')).toLatin1().constData(), "00002",
                   "2010-01-01", "1", "0", "1");
    if (mark > 0)
        TestDatabase::Exec(QStringLiteral("Insert Into ORBEX_NUMERACAO (TAB, COL, ESC, ULT) Values ('COB_CB', "
                                          "'ID_COB_CB', '', %1)")
                               .arg(mark));
    {
        auto form = OpenAll();
        FillNew(form.get());
        form->B_GRAVARClick();
        QCOMPARE(m_msgs->texts(), QStringList{});
        // The form has to get past both the short key and the mark and arrive at 90 + 1, without a
        // message to the clerk.
        QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select ID_EMPASS From COB_CB Where ID_COB_CB = '000091'")),
                 QStringLiteral("00001"));
    }
    // The batch claims its keys as a block and not one by one, so it is tried separately, right
    // after the form took 000091.
    TFBOL_ASS_L batch;
    batch.show();
    batch.EditDAT_V->setDate(D("31/01/2011"));
    batch.EditQTDE->SetValue(Amount::fromCents(100));
    batch.EditVLR->SetValue(Amount::fromText(u"100,00"));
    batch.EditVLRExit();
    batch.B_GRAVARClick();
    // One slip for each of the two members, from 000092 on.
    QCOMPARE(m_msgs->texts(), QStringList{QStringLiteral("2 Boletos Gerados para o Lote Nº 000092")});
}

// Creates the QApplication that widgets need and runs the class. The test class is declared in a
// source file, so the output of moc has to be included after it.
QTEST_MAIN(TestMemberSlipForm)
#include "tst_member_slip_form.moc"
