// The settlement page of the credit and debit postings: the prefill, a new
// settlement with its checks in order (the raise question, the lock, the
// debit limit, the open balance), the alteration by double click, the
// list's batch with its limit and log rows, the undo with its question and
// log rows, the posting receipt, and an alteration or a deletion saved
// after another station settled the posting meanwhile.
#include "posting_fixture.h"

#include "ledger/engine/settlements.h"
#include "ledger/settlement_entry.h"
#include "common/clock.h"
#include "common/unit_of_work.h"
#include "common/report/report_preview.h"
#include "common/widgets/float_edit.h"
#include "common/widgets/lookup_pair.h"
#include "support/other_station.h"
#include "support/scripted_messages.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace PostingFixture;

// Qt Test moves the values of a data row through its meta-type system, so PostingFormTexts must be
// declared here before addColumn and QFETCH can carry it. The macro specializes a template of Qt
// and therefore stands at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(PostingFormTexts)

namespace {

// These texts are compared whole with what the form showed, so accents, spacing and punctuation
// all count. kRaiseQuestion has no space after its full stop, and adding one here alone would make
// the raise rows fail.
const QString kBalanceMessage = QStringLiteral("Valor da Baixa maior que saldo em aberto! Favor verificar.");
const QString kLimitMessage = QStringLiteral("Saldo Portador insuficiente para baixar débito! Favor verificar.");
const QString kRaiseQuestion =
    QStringLiteral("Valor da baixa superior ao valor do débito.Deseja atualizar o valor do débito?");

// VLR|MUL|TXC|SLD|VLR_BX of a posting.
QString Amounts(const QString &posting)
{
    // Concat_WS leaves out null columns, so a null would shorten the text and fail the comparison
    // instead of passing for a zero. In the expected values SLD equals VLR + MUL - TXC - VLR_BX:
    // for "100.00|0.00|2.00|60.00|38.00" that is 100 + 0 - 2 - 38 = 60.
    return TestDatabase::Scalar(
        QStringLiteral("Select Concat_WS('|', VLR, MUL, TXC, SLD, VLR_BX) From LAN Where ID_LAN = '%1'").arg(posting));
}

int Settlements()
{
    // Counts the settlements of every posting, so in tests that call LimitedHolder the row of
    // 000900 is part of the result.
    return TestDatabase::Scalar(QStringLiteral("Select Count(*) From LAN_BX")).toInt();
}

Posting Open(const QString &key, const QString &type, const QString &amount, const QString &balance,
             const QString &settled = QStringLiteral("0.00"), const QString &fine = QStringLiteral("0.00"))
{
    // Only builds the record; Write stores it. Nothing is derived here, so the caller must pass a
    // balance that agrees with the rest: amount 100.00, fine 10.00 and nothing settled need
    // 110.00. A settled amount brings no LAN_BX row with it either; tests that need one insert it
    // themselves.
    Posting p;
    p.key = key;
    p.type = type;
    p.amount = amount;
    p.balance = balance;
    p.settled = settled;
    p.fine = fine;
    return p;
}

// The form listing every posting of its type, on `key`.
std::unique_ptr<TFLAN> OpenOn(const PostingFormTexts &texts, const QString &key)
{
    auto form = OpenListingAll(texts);
    // The first press only arms the first search; the second lists.
    form->B_PESQClick();
    // The settlement page works on the selected posting, so the selection must come after the
    // listing and before any settlement button.
    SelectKey(form.get(), key);
    return form;
}

// Holder, cash composition and date typed into the settlement entry.
void TypeHolder(TFLAN *form, const QString &holder, const QDate &date = QDate(2024, 3, 15))
{
    // The default date is the day init() gives the clock, which no lock covers unless a test adds
    // one to POR_PER. The cash composition is always 001, since the checks under test turn on the
    // holder, the date and the amount.
    form->P_LAN_BX->POR->ShowCode(holder);
    form->P_LAN_BX->CCX->ShowCode(QStringLiteral("001"));
    form->P_LAN_BX->EditDAT_B->setDate(date);
}

void TypeAmount(TFloatEdit *edit, const QString &text)
{
    // Amounts typed on the screen use a decimal comma, while the database texts in this file use a
    // point. The focus is left in the edit, so the save that follows finds the cursor still there,
    // as it would after real typing.
    edit->setText(text);
    edit->setFocus();
}

// A limited holder 00002 (SLD "Sim", SLD_N as given, limit) holding
// `balance` by a settled credit on 01/03/2024.
void LimitedHolder(const QString &noNegative, const QString &limit, const QString &balance)
{
    // Must run after init(), which sets SLD_N to "Sim" for every holder and so switches the limit
    // off. With "Não" the holder can pay the limit plus its balance: limit 100 and balance 50.00
    // let 150.00 through.
    TestDatabase::Exec(QStringLiteral("Update POR Set SLD = 'Sim', SLD_N = '%1', LIM = %2 Where ID_POR = '00002'")
                           .arg(noNegative, limit));
    // The posting is a fully settled credit, so it stays out of the debit form's list and out of
    // the queries for open debits. Its key 000900 lies well above the keys the tests use.
    Write(Open(QStringLiteral("000900"), QStringLiteral("C"), balance, QStringLiteral("0.00"), balance));
    // The insert names no columns and so depends on the column order of LAN_BX. The marker %1
    // appears twice, as the principal and as the settled total, and a single arg() fills both.
    TestDatabase::Exec(QStringLiteral("Insert Into LAN_BX Values ('000900', '000900', '00002', '001', '', '', "
                                      "'2024-03-01', %1, 0, 0, 0, 0, %1)")
                           .arg(balance));
}

// The settlements of `posting` summed: what its VLR_BX must hold.
QString SettledBySettlements(const QString &posting)
{
    // Sums VLR_S, the settled total of each row, and not the principal. Coalesce turns the null
    // sum of a posting without settlements into zero. Comparing this with VLR_BX shows that the
    // total kept on the posting and its settlement rows have not drifted apart.
    return TestDatabase::Scalar(
        QStringLiteral("Select Cast(Coalesce(Sum(VLR_S), 0) As Char) From LAN_BX Where ID_LAN = '%1'").arg(posting));
}

// Another station records a settlement of `principal` on `posting` and commits.
void OtherStationSettles(const QString &posting, const char *principal)
{
    // The settlement goes through the engine on a second connection and never touches the form
    // under test, which therefore goes on holding the values it read earlier. That stale state is
    // what the two tests of another station need.
    OtherStation other;
    Settlement s;
    s.documentKey = posting;
    s.holderId = QStringLiteral("00001");
    s.cashCompositionId = QStringLiteral("001");
    s.date = QDate(2024, 3, 15);
    s.principal = Amount::fromText(QString::fromLatin1(principal));
    // A failed QVERIFY returns from this helper only. The calling test is marked as failed but
    // runs on, so read this failure first when later comparisons fail too.
    QVERIFY(RecordPostingSettlement(s, false, {}, {}, other.db()).recorded());
}

} // namespace

// Drives a real posting form through its click handlers and then checks three things: the messages
// it showed, the rows it left in the database, and the state of its buttons and fields. Qt Test
// runs initTestCase() once and wraps each data row in init() and cleanup(), so every row starts
// from cleared posting tables, the built-in user and a fixed clock. A test writes its postings
// first, then creates ScriptedMessages, then opens the form, so that messages are already captured
// when the form starts working. The helpers above must keep that order possible and hold no state
// of their own.
class TestPostingSettlements : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    // Qt Test does not run a slot whose name ends in _data as a test. Five tests forward their own
    // data slot to this one, so each of them runs once on the credit form and once on the debit
    // form.
    void forms_data();
    void prefillSettlesTheWholeBalance_data() { forms_data(); }
    void prefillSettlesTheWholeBalance();
    void singleSave_data();
    void singleSave();
    void requiredHolderAndCashComposition();
    void lockOnSaveAndUndo();
    void fullRegisterAndDatabaseError();
    void debitLimit_data();
    void debitLimit();
    void alterationByDoubleClick();
    void alterationOfALockedSettlementRefused();
    void batchOfTheDebitForm();
    void batchOfTheCreditForm();
    void batchStopsWhereTheLimitedHolderRunsOut_data();
    void batchStopsWhereTheLimitedHolderRunsOut();
    void undo_data() { forms_data(); }
    void undo();
    void undoRefusedWithoutTheRight();
    void cancelLeavesTheSettlementState();
    void receipt_data() { forms_data(); }
    void receipt();
    void alterationAfterAnotherStationSettled_data() { forms_data(); }
    void alterationAfterAnotherStationSettled();
    void deletionAfterAnotherStationSettled_data() { forms_data(); }
    void deletionAfterAnotherStationSettled();
};

void TestPostingSettlements::initTestCase()
{
    // A skip inside initTestCase() skips the whole class, so a machine without a server reports
    // skipped tests and not failed ones. The check must come before CreateAndOpen(), whose failure
    // counts as a real one.
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
}

void TestPostingSettlements::init()
{
    // Repeats what cleanup() does, so a test never depends on how the one before it ended.
    UseBuiltInUser();
    ClearPostingTables();
    TestDatabase::Exec(QStringLiteral("Delete From SEG_USR"));
    // The fixture's holders may go below zero: the limit is tested on its own.
    TestDatabase::Exec(QStringLiteral("Update POR Set SLD_N = 'Sim'"));
    // Saturday or Monday, the tests see 15/03/2024 at 10:00. Dates taken from the clock and the
    // fixed dates in the tests therefore keep the same distance on any day of execution.
    Clock::Fix(QDateTime(QDate(2024, 3, 15), QTime(10, 0, 0)));
}

void TestPostingSettlements::cleanup()
{
    // Runs after a failed test too. The null date and time replaces the fixed instant, and the
    // built-in user returns after a test that changed AppState, as undoRefusedWithoutTheRight()
    // does.
    Clock::Fix(QDateTime());
    UseBuiltInUser();
}

void TestPostingSettlements::forms_data()
{
    // The column name must match the variable that QFETCH declares in each test using these rows.
    QTest::addColumn<PostingFormTexts>("texts");
    QTest::newRow("credit") << PostingFormTexts::Credit();
    QTest::newRow("debit") << PostingFormTexts::Debit();
}

void TestPostingSettlements::prefillSettlesTheWholeBalance()
{
    QFETCH(PostingFormTexts, texts);
    // The balance of 110.00 is the amount of 100.00 plus the fine of 10.00, so the prefill shows
    // whether the fine is included.
    Write(Open(QStringLiteral("000001"), texts.type, QStringLiteral("100.00"), QStringLiteral("110.00"),
               QStringLiteral("0.00"), QStringLiteral("10.00")));
    ScriptedMessages msgs;
    auto form = OpenOn(texts, QStringLiteral("000001"));
    form->Settlements->B_BAIXARClick();
    SettlementEntry *e = form->P_LAN_BX;
    // While a settlement is being entered, the buttons that would start another one, undo one or
    // close the form must be off. Otherwise the posting could change underneath the open entry.
    QVERIFY(e->isEnabled());
    QVERIFY(!form->B_BAIXAR->isEnabled());
    QVERIFY(!form->B_BAIXA_DES->isEnabled());
    QVERIFY(!form->B_FECHAR->isEnabled());
    // The posting's fine is already inside its balance, so the whole 110,00 goes to the principal
    // and EditVLR_BM starts at zero. Prefilling 10,00 there as well would count the fine twice.
    QCOMPARE(e->EditVLR_B->text(), QStringLiteral("110,00"));
    QCOMPARE(e->EditVLR_BM->text(), QStringLiteral("0,00"));
    QCOMPARE(e->EditVLR_S->text(), QStringLiteral("110,00"));
    QVERIFY(!e->CB_LOTE->isEnabled()); // the list shows "Todos": no batch over it
    TypeHolder(form.get(), QStringLiteral("00001"));
    form->Settlements->B_GRAVAR_BXClick();
    // The settlement of 110,00 is above the VLR of 100.00 but not above VLR plus MUL. The debit
    // row therefore expects no raise question, and both forms save without a word.
    QCOMPARE(msgs.texts(), QStringList());
    QCOMPARE(Amounts(QStringLiteral("000001")), QStringLiteral("100.00|10.00|0.00|0.00|110.00"));
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Concat_WS('|', ID_LAN_BX, ID_LAN, ID_POR, DAT_B, VLR_B, "
                                                 "VLR_BM, VLR_S) From LAN_BX")),
             QStringLiteral("000001|000001|00001|2024-03-15|110.00|0.00|110.00"));
    // Back to browse, the new settlement selected; a single save logs nothing.
    QVERIFY(form->B_BAIXA_DES->isEnabled());
    QVERIFY(!form->B_GRAVAR_BX->isEnabled());
    QVERIFY(!e->isEnabled());
    QCOMPARE(form->CurrentSettlementKey(), QStringLiteral("000001"));
    QCOMPARE(e->EditCOD_BX->text(), QStringLiteral("000001"));
    QCOMPARE(LogRows(), QStringList());
}

void TestPostingSettlements::singleSave_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("balance");
    QTest::addColumn<QString>("settled");
    QTest::addColumn<QString>("fine");
    QTest::addColumn<QString>("principal");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("browsing"); // the save completed

    // A partial settlement: 110.00 less 50.00 leaves 60.00 open, and VLR_BX goes from 0.00 to
    // 50.00.
    QTest::newRow("principal 50,00") << "100.00" << "110.00" << "0.00" << "10.00" << "50,00" << false
                                     << QStringList() << "100.00|10.00|0.00|60.00|50.00" << true;
    // One cent above the balance but still below the debit's value of 100.00. This is refused at
    // once, without the raise question, which belongs to amounts above the value itself.
    QTest::newRow("60,01 above the balance") << "100.00" << "60.00" << "40.00" << "0.00" << "60,01" << false
                                             << QStringList{kBalanceMessage} << "100.00|0.00|0.00|60.00|40.00" << false;
    // The boundary on the accepted side: an amount equal to the balance passes, and 40.00 + 60.00
    // settles the full 100.00.
    QTest::newRow("60,00 the whole balance") << "100.00" << "60.00" << "40.00" << "0.00" << "60,00" << false
                                             << QStringList() << "100.00|0.00|0.00|0.00|100.00" << true;
    // One yes does both steps in a single save: the value rises from 100.00 to 120.00 and the
    // settlement of 120.00 then closes it.
    QTest::newRow("raise accepted") << "100.00" << "100.00" << "0.00" << "0.00" << "120,00" << true
                                    << QStringList{kRaiseQuestion} << "120.00|0.00|0.00|0.00|120.00" << true;
    // Declining ends the save. The value is not raised and no settlement is recorded for the
    // original 100.00 either.
    QTest::newRow("raise declined") << "100.00" << "100.00" << "0.00" << "0.00" << "120,00" << false
                                    << QStringList{kRaiseQuestion} << "100.00|0.00|0.00|100.00|0.00" << false;
    // A yes does not skip the balance check. With 40.00 already settled, raising the value by one
    // cent cannot cover 100,01, so the save is refused. VLR must still read 100.00 afterwards,
    // which shows that the accepted raise was not written on its own.
    QTest::newRow("raise refused after yes") << "100.00" << "60.00" << "40.00" << "0.00" << "100,01" << true
                                             << QStringList{kRaiseQuestion, kBalanceMessage}
                                             << "100.00|0.00|0.00|60.00|40.00" << false;
    // The entry's own range check answers here, before any rule about balance or value, and its
    // message must be the only one.
    QTest::newRow("negative") << "100.00" << "100.00" << "0.00" << "0.00" << "-5,00" << false
                              << QStringList{QStringLiteral("Valor deve estar entre 0,00 e 999999999999,99!")}
                              << "100.00|0.00|0.00|100.00|0.00" << false;
}

void TestPostingSettlements::singleSave()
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
    Write(Open(QStringLiteral("000001"), QStringLiteral("D"), amount, balance, settled, fine));
    ScriptedMessages msgs;
    // The answer is prepared for every row, including those where no question is due. The
    // comparison of the messages below is what tells whether the question was asked.
    msgs.answer(yes);
    auto form = OpenOn(PostingFormTexts::Debit(), QStringLiteral("000001"));
    form->Settlements->B_BAIXARClick();
    TypeHolder(form.get(), QStringLiteral("00001"));
    // Replaces the prefilled balance, so it has to come after B_BAIXARClick().
    TypeAmount(form->P_LAN_BX->EditVLR_B, principal);
    form->Settlements->B_GRAVAR_BXClick();
    QCOMPARE(msgs.texts(), messages);
    QCOMPARE(Amounts(QStringLiteral("000001")), stored);
    // The save button stays enabled only while the entry is open, so it tells a completed save
    // from a refused one.
    QCOMPARE(form->B_GRAVAR_BX->isEnabled(), !browsing);
    // A refused save keeps what was typed for another try (a refused entry
    // goes back to the value it had).
    if (!browsing && !principal.startsWith(QLatin1Char('-')))
        QCOMPARE(form->P_LAN_BX->EditVLR_B->text(), principal);
}

void TestPostingSettlements::requiredHolderAndCashComposition()
{
    Write(Open(QStringLiteral("000001"), QStringLiteral("C"), QStringLiteral("100.00"), QStringLiteral("100.00")));
    ScriptedMessages msgs;
    auto form = OpenOn(PostingFormTexts::Credit(), QStringLiteral("000001"));
    form->Settlements->B_BAIXARClick();
    // Saves with both fields empty, so the message shows which check comes first: the holder, and
    // the cash composition once the holder is filled. TypeHolder() is not used here because it
    // fills both at once.
    form->Settlements->B_GRAVAR_BXClick();
    QCOMPARE(msgs.lastText(), QStringLiteral("Nenhum Portador informado! Favor verificar."));
    form->P_LAN_BX->POR->ShowCode(QStringLiteral("00001"));
    form->Settlements->B_GRAVAR_BXClick();
    QCOMPARE(msgs.lastText(), QStringLiteral("Nenhuma Composição de Caixa informada! Favor verificar."));
    QCOMPARE(Settlements(), 0);
}

void TestPostingSettlements::lockOnSaveAndUndo()
{
    Write(Open(QStringLiteral("000001"), QStringLiteral("C"), QStringLiteral("100.00"), QStringLiteral("100.00")));
    // DAT is the last locked day and is itself locked. The first save uses 10/03 and must be
    // refused; the same entry moved to 11/03 must pass.
    TestDatabase::Exec(QStringLiteral("Insert Into POR_PER (ID_POR, DAT) Values ('00001', '2024-03-10')"));
    ScriptedMessages msgs;
    // With a yes ready, the undo's question could not be what stops the undo further down; only
    // the lock can.
    msgs.answer(true);
    auto form = OpenOn(PostingFormTexts::Credit(), QStringLiteral("000001"));
    form->Settlements->B_BAIXARClick();
    TypeHolder(form.get(), QStringLiteral("00001"), QDate(2024, 3, 10));
    TypeAmount(form->P_LAN_BX->EditVLR_B, QStringLiteral("40,00"));
    form->Settlements->B_GRAVAR_BXClick();
    QCOMPARE(msgs.lastText(), QStringLiteral("Portador Bloqueado! Não é possível baixar lançamentos com data anterior "
                                             "ou igual a \"10/03/2024\" para o portador \"'00001'\"!"));
    QCOMPARE(Settlements(), 0);
    // Only the date changes. The refused entry is still open with its holder and amount, so a
    // second save is enough.
    form->P_LAN_BX->EditDAT_B->setDate(QDate(2024, 3, 11));
    form->Settlements->B_GRAVAR_BXClick();
    QCOMPARE(Settlements(), 1);
    // Moves the lock over the settlement just saved on 11/03, so the undo meets a locked date.
    TestDatabase::Exec(QStringLiteral("Update POR_PER Set DAT = '2024-03-11'"));
    msgs.clear();
    form->Settlements->B_BAIXA_DESClick();
    // The lock message is the only one expected, which means the lock is checked before the user
    // is asked to confirm.
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Portador Bloqueado! Não é possível desfazer baixa em lançamentos "
                                                      "com data anterior ou igual a \"11/03/2024\" para o portador "
                                                      "\"'00001'\"!")});
    QCOMPARE(Settlements(), 1);
}

void TestPostingSettlements::fullRegisterAndDatabaseError()
{
    Write(Open(QStringLiteral("000001"), QStringLiteral("C"), QStringLiteral("100.00"), QStringLiteral("100.00")));
    Write(Open(QStringLiteral("000002"), QStringLiteral("C"), QStringLiteral("10.00"), QStringLiteral("0.00"),
               QStringLiteral("10.00")));
    // 999999 is the highest key of six digits, so there is no next number for a new settlement.
    // The row belongs to 000002, which leaves the balance of 000001 free to show whether the
    // refused save changed it.
    TestDatabase::Exec(QStringLiteral("Insert Into LAN_BX Values ('999999', '000002', '00001', '001', '', '', "
                                      "'2024-03-01', 10, 0, 0, 0, 0, 10)"));
    ScriptedMessages msgs;
    auto form = OpenOn(PostingFormTexts::Credit(), QStringLiteral("000001"));
    form->Settlements->B_BAIXARClick();
    TypeHolder(form.get(), QStringLiteral("00001"));
    TypeAmount(form->P_LAN_BX->EditVLR_B, QStringLiteral("40,00"));
    form->Settlements->B_GRAVAR_BXClick();
    QCOMPARE(msgs.texts(), QStringList{RegisterFullMessage(QStringLiteral("Baixas"))});
    QCOMPARE(Settlements(), 1);
    QCOMPARE(Amounts(QStringLiteral("000001")), QStringLiteral("100.00|0.00|0.00|100.00|0.00"));
    // A server failure: its message, nothing written, the typed values kept.
    TestDatabase::Exec(QStringLiteral("Delete From LAN_BX"));
    // The trigger makes the server itself reject the insert, which gives a real database error
    // with a text the test can recognize.
    TestDatabase::Exec(QStringLiteral("Create Trigger LAN_BX_REFUSED Before Insert On LAN_BX For Each Row "
                                      "Signal SQLSTATE '45000' Set MESSAGE_TEXT = 'gravacao recusada'"));
    msgs.clear();
    form->Settlements->B_GRAVAR_BXClick();
    // Dropped before the first check on purpose. A failed QCOMPARE leaves the function at once,
    // and a trigger left behind would make the later tests fail on their inserts.
    TestDatabase::Exec(QStringLiteral("Drop Trigger LAN_BX_REFUSED"));
    QCOMPARE(msgs.texts().size(), 1);
    QVERIFY(msgs.lastText().contains(QStringLiteral("gravacao recusada")));
    QCOMPARE(Settlements(), 0);
    // The posting must be as it was although the failure came from the settlement's insert:
    // balance and settlement change together or not at all.
    QCOMPARE(Amounts(QStringLiteral("000001")), QStringLiteral("100.00|0.00|0.00|100.00|0.00"));
    QVERIFY(form->B_GRAVAR_BX->isEnabled());
    QCOMPARE(form->P_LAN_BX->EditVLR_B->text(), QStringLiteral("40,00"));
}

void TestPostingSettlements::debitLimit_data()
{
    QTest::addColumn<QString>("noNegative");
    QTest::addColumn<QString>("principal");
    QTest::addColumn<bool>("accepted");
    // The test gives the holder a limit of 100 and a balance of 50.00, so 150,00 is the last
    // amount accepted and 150,01 the first refused. The third row repeats 150,01 with SLD_N "Sim",
    // where the limit no longer applies.
    QTest::newRow("150,00 within") << "Não" << "150,00" << true;
    QTest::newRow("150,01 beyond") << "Não" << "150,01" << false;
    QTest::newRow("150,01 with SLD_N Sim") << "Sim" << "150,01" << true;
}

void TestPostingSettlements::debitLimit()
{
    QFETCH(QString, noNegative);
    QFETCH(QString, principal);
    QFETCH(bool, accepted);
    LimitedHolder(noNegative, QStringLiteral("100"), QStringLiteral("50.00"));
    // At 200.00 the debit is larger than every amount tried, so neither the raise question nor the
    // open balance check can interfere with the limit.
    Write(Open(QStringLiteral("000001"), QStringLiteral("D"), QStringLiteral("200.00"), QStringLiteral("200.00")));
    ScriptedMessages msgs;
    auto form = OpenOn(PostingFormTexts::Debit(), QStringLiteral("000001"));
    form->Settlements->B_BAIXARClick();
    TypeHolder(form.get(), QStringLiteral("00002"));
    TypeAmount(form->P_LAN_BX->EditVLR_B, principal);
    form->Settlements->B_GRAVAR_BXClick();
    QCOMPARE(msgs.texts(), accepted ? QStringList() : QStringList{kLimitMessage});
    // Counts by posting because LimitedHolder() has already put a row of its own into LAN_BX.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From LAN_BX Where ID_LAN = '000001'")).toInt(),
             accepted ? 1 : 0);
    // After a refusal the user is led back to the holder's code, the field to change. Asking the
    // form for its focusWidget() works even when the test window is not the active one.
    if (!accepted)
        QCOMPARE(form->focusWidget(), form->P_LAN_BX->POR->CodeEdit);
}

void TestPostingSettlements::alterationByDoubleClick()
{
    Write(Open(QStringLiteral("000001"), QStringLiteral("C"), QStringLiteral("100.00"), QStringLiteral("100.00")));
    ScriptedMessages msgs;
    auto form = OpenOn(PostingFormTexts::Credit(), QStringLiteral("000001"));
    // Three settlements of 10, 20 and 30 give the keys 000001 to 000003 and leave 40.00 of the
    // 100.00 open.
    for (const char *paid : {"10,00", "20,00", "30,00"}) {
        form->Settlements->B_BAIXARClick();
        TypeHolder(form.get(), QStringLiteral("00001"));
        TypeAmount(form->P_LAN_BX->EditVLR_B, QString::fromLatin1(paid));
        form->Settlements->B_GRAVAR_BXClick();
    }
    QCOMPARE(Amounts(QStringLiteral("000001")), QStringLiteral("100.00|0.00|0.00|40.00|60.00"));
    QCOMPARE(form->G_LISTA_BX->rowCount(), 3);
    // The third settlement, altered unchanged: nothing moves.
    form->G_LISTA_BX->selectRow(2);
    form->Settlements->G_LISTA_BXDblClick();
    QCOMPARE(form->SettlementEditKind(), 1);
    QVERIFY(!form->P_LAN_BX->CB_LOTE->isEnabled());
    QCOMPARE(form->P_LAN_BX->EditCOD_BX->text(), QStringLiteral("000003"));
    QCOMPARE(form->P_LAN_BX->EditVLR_B->text(), QStringLiteral("30,00"));
    form->Settlements->B_GRAVAR_BXClick();
    // The old 30.00 must be taken off before the new 30.00 is added. Without that, the settled
    // total would show 90.00 instead of 60.00.
    QCOMPARE(Amounts(QStringLiteral("000001")), QStringLiteral("100.00|0.00|0.00|40.00|60.00"));
    // Raised by 10,00, with no question and no new key.
    form->Settlements->G_LISTA_BXDblClick();
    QCOMPARE(form->P_LAN_BX->EditCOD_BX->text(), QStringLiteral("000003"));
    // Only the difference reaches the posting: 40,00 in place of 30,00 takes the settled total
    // from 60.00 to 70.00 and the balance from 40.00 to 30.00.
    TypeAmount(form->P_LAN_BX->EditVLR_B, QStringLiteral("40,00"));
    form->Settlements->B_GRAVAR_BXClick();
    QCOMPARE(msgs.texts(), QStringList());
    QCOMPARE(Amounts(QStringLiteral("000001")), QStringLiteral("100.00|0.00|0.00|30.00|70.00"));
    // Still three rows, so the alteration updated its settlement and inserted none.
    QCOMPARE(Settlements(), 3);
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Concat(VLR_B) From LAN_BX Where ID_LAN_BX = '000003'")),
             QStringLiteral("40.00"));
    QCOMPARE(LogRows(), QStringList());
}

void TestPostingSettlements::alterationOfALockedSettlementRefused()
{
    Write(Open(QStringLiteral("000001"), QStringLiteral("C"), QStringLiteral("100.00"), QStringLiteral("100.00")));
    ScriptedMessages msgs;
    auto form = OpenOn(PostingFormTexts::Credit(), QStringLiteral("000001"));
    form->Settlements->B_BAIXARClick();
    TypeHolder(form.get(), QStringLiteral("00001"), QDate(2024, 3, 1));
    TypeAmount(form->P_LAN_BX->EditVLR_B, QStringLiteral("40,00"));
    form->Settlements->B_GRAVAR_BXClick();
    QCOMPARE(Settlements(), 1);
    // The lock is added only after the save. Placed earlier, it would have refused the new
    // settlement of 01/03 and there would be nothing to alter.
    TestDatabase::Exec(QStringLiteral("Insert Into POR_PER (ID_POR, DAT) Values ('00001', '2024-03-01')"));
    // Moved out of the lock to another holder and date: still refused.
    form->Settlements->G_LISTA_BXDblClick();
    // Holder 00002 has no lock, and 20/03 is later than the locked day, so nothing in the new
    // values can cause a refusal. It can come only from the holder and date already stored, and
    // the message accordingly names 01/03/2024.
    TypeHolder(form.get(), QStringLiteral("00002"), QDate(2024, 3, 20));
    TypeAmount(form->P_LAN_BX->EditVLR_B, QStringLiteral("50,00"));
    form->Settlements->B_GRAVAR_BXClick();
    QVERIFY(msgs.lastText().startsWith(QStringLiteral("Portador Bloqueado!")));
    QVERIFY(msgs.lastText().contains(QStringLiteral("\"01/03/2024\"")));
    // The amount typed was 50,00. A settled total still at 40.00 shows that no part of the
    // alteration was stored.
    QCOMPARE(Amounts(QStringLiteral("000001")), QStringLiteral("100.00|0.00|0.00|60.00|40.00"));
    QVERIFY(form->B_GRAVAR_BX->isEnabled());
}

void TestPostingSettlements::batchOfTheDebitForm()
{
    // Limit 0,00 and a balance of 100,00: 50,00 passes, then 150,00 and 80,00
    // are each beyond what is left after the batch's own settlements.
    LimitedHolder(QStringLiteral("Não"), QStringLiteral("0"), QStringLiteral("100.00"));
    // The third debit of 80.00 would fit the starting balance of 100.00 but not the 50.00 left
    // after the first. It therefore passes wrongly if the batch checks against a balance read only
    // once at its start.
    Write(Open(QStringLiteral("000001"), QStringLiteral("D"), QStringLiteral("50.00"), QStringLiteral("50.00")));
    Write(Open(QStringLiteral("000002"), QStringLiteral("D"), QStringLiteral("150.00"), QStringLiteral("150.00")));
    Write(Open(QStringLiteral("000003"), QStringLiteral("D"), QStringLiteral("80.00"), QStringLiteral("80.00")));
    ScriptedMessages msgs;
    auto form = OpenListingAll(PostingFormTexts::Debit());
    form->CB_LAN->setCurrentIndex(0);
    form->B_PESQClick();
    QCOMPARE(ListedKeys(form.get()), (QStringList{"000001", "000002", "000003"}));
    SelectKey(form.get(), QStringLiteral("000001"));
    form->Settlements->B_BAIXARClick();
    QVERIFY(form->P_LAN_BX->CB_LOTE->isEnabled());
    // click() acts as a user would and sends the clicked signal, which setChecked() does not. The
    // explanation of the batch is expected to appear at this moment.
    form->P_LAN_BX->CB_LOTE->click();
    QVERIFY(msgs.lastText().startsWith(QStringLiteral("Quando é selecionada a opção [ Baixar Lote ], serão baixados "
                                                      "todos os lançamentos da Listagem")));
    // In a batch each posting is settled by its own balance, so there is no single amount to type.
    QVERIFY(!form->P_LAN_BX->EditVLR_B->isEnabled());
    TypeHolder(form.get(), QStringLiteral("00002"));
    form->P_LAN_BX->EditDOC_B->setText(QStringLiteral("lote 1"));
    // Drops the batch explanation, so the next comparison sees only the messages of the save.
    msgs.clear();
    form->Settlements->B_GRAVAR_BXClick();
    QCOMPARE(msgs.texts(), (QStringList{kLimitMessage, kLimitMessage}));
    QCOMPARE(Amounts(QStringLiteral("000001")), QStringLiteral("50.00|0.00|0.00|0.00|50.00"));
    QCOMPARE(Amounts(QStringLiteral("000002")), QStringLiteral("150.00|0.00|0.00|150.00|0.00"));
    QCOMPARE(Amounts(QStringLiteral("000003")), QStringLiteral("80.00|0.00|0.00|80.00|0.00"));
    // One row apart from the holder's own 000900. The document typed as "lote 1" is stored in
    // capitals.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Concat_WS('|', ID_LAN, DOC_B, VLR_S) From LAN_BX Where "
                                                 "ID_LAN <> '000900'")),
             QStringLiteral("000001|LOTE 1|50.00"));
    // A batch writes two log rows for each posting it settles, unlike a single save, which writes
    // none. The refused 000002 and 000003 leave no trace.
    QCOMPARE(LogRows(), (QStringList{"FLAN_D|000001|0|FLAN - Inserir Dados - Baixa",
                                     "FLAN_D|000001|1|FLAN - Alterar Dados - Itens"}));
    QVERIFY(form->B_BAIXA_DES->isEnabled());
}

void TestPostingSettlements::batchOfTheCreditForm()
{
    Write(Open(QStringLiteral("000001"), QStringLiteral("C"), QStringLiteral("100.00"), QStringLiteral("110.00"),
               QStringLiteral("0.00"), QStringLiteral("10.00")));
    Write(Open(QStringLiteral("000002"), QStringLiteral("C"), QStringLiteral("70.00"), QStringLiteral("30.00"),
               QStringLiteral("40.00")));
    ScriptedMessages msgs;
    auto form = OpenListingAll(PostingFormTexts::Credit());
    form->CB_LAN->setCurrentIndex(0);
    form->B_PESQClick();
    // The second posting is selected, yet both must be settled: the batch follows the list and not
    // the selection. Each one receives its open balance, 110.00 for the first with its fine and
    // 30.00 for the second, which already had 40.00 settled.
    SelectKey(form.get(), QStringLiteral("000002"));
    form->Settlements->B_BAIXARClick();
    form->P_LAN_BX->CB_LOTE->click();
    TypeHolder(form.get(), QStringLiteral("00001"));
    form->Settlements->B_GRAVAR_BXClick();
    QCOMPARE(Amounts(QStringLiteral("000001")), QStringLiteral("100.00|10.00|0.00|0.00|110.00"));
    QCOMPARE(Amounts(QStringLiteral("000002")), QStringLiteral("70.00|0.00|0.00|0.00|70.00"));
    QCOMPARE(LogRows(), (QStringList{"FLAN_C|000001|0|FLAN_C - Inserir Dados - Baixa",
                                     "FLAN_C|000001|1|FLAN_C - Alterar Dados - Itens",
                                     "FLAN_C|000002|0|FLAN_C - Inserir Dados - Baixa",
                                     "FLAN_C|000002|1|FLAN_C - Alterar Dados - Itens"}));
}

void TestPostingSettlements::batchStopsWhereTheLimitedHolderRunsOut_data()
{
    QTest::addColumn<QString>("limit");
    QTest::addColumn<QString>("balance");
    QTest::addColumn<QStringList>("amounts");  // of the debits 000001, 000002, ...
    QTest::addColumn<QStringList>("refused"); // the debits left open, each with its message
    // 100.00 less 40.00 leaves 60.00. The 70.00 is refused, the 60.00 uses up the rest exactly,
    // and then even 0.01 is too much. A refusal must not end the batch, or 000003 would stay open.
    QTest::newRow("runs out, a smaller debit passes after")
        << "0" << "100.00" << QStringList{"40.00", "70.00", "60.00", "0.01"} << QStringList{"000002", "000004"};
    // Limit 10 and balance 100.00 give 110.00. After 60.00 there are 50.00 left, so 50.01 is
    // refused by one cent, 50.00 passes, and 0.01 finds nothing left.
    QTest::newRow("the limit pays the rest to the cent")
        << "10" << "100.00" << QStringList{"60.00", "50.01", "50.00", "0.01"} << QStringList{"000002", "000004"};
    // More rows than the batch settles under one lock of the holder.
    QStringList many(203, QStringLiteral("1.00"));
    // Each debit is 1.00, so a balance of 201.00 pays the first 201. What has been spent must
    // carry over from one group of rows to the next, or the last two would be paid as well.
    QTest::newRow("runs out after 201 of 203") << "0" << "201.00" << many << QStringList{"000202", "000203"};
}

void TestPostingSettlements::batchStopsWhereTheLimitedHolderRunsOut()
{
    QFETCH(QString, limit);
    QFETCH(QString, balance);
    QFETCH(QStringList, amounts);
    QFETCH(QStringList, refused);
    LimitedHolder(QStringLiteral("Não"), limit, balance);
    // Keys are the row number padded to six digits, so the order by key is also the order of the
    // amounts: index 0 becomes 000001 and index 202 becomes 000203.
    for (int i = 0; i < amounts.size(); ++i)
        Write(Open(QStringLiteral("%1").arg(i + 1, 6, 10, QLatin1Char('0')), QStringLiteral("D"), amounts.at(i),
                   amounts.at(i)));
    ScriptedMessages msgs;
    auto form = OpenListingAll(PostingFormTexts::Debit());
    form->CB_LAN->setCurrentIndex(0);
    form->B_PESQClick();
    // Makes sure the list shows every debit, including the long case, because rows that were not
    // listed would look like refused ones further down.
    QCOMPARE(ListedKeys(form.get()).size(), amounts.size());
    SelectKey(form.get(), QStringLiteral("000001"));
    form->Settlements->B_BAIXARClick();
    form->P_LAN_BX->CB_LOTE->click();
    TypeHolder(form.get(), QStringLiteral("00002"));
    msgs.clear();
    form->Settlements->B_GRAVAR_BXClick();
    // Builds a list with as many copies of the limit message as there are refused debits.
    QCOMPARE(msgs.texts(), QStringList(refused.size(), kLimitMessage));
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_LAN From LAN Where TIP = 'D' and SLD <> 0 Order By ID_LAN")),
             refused);
    // The 1 is the settlement that gave the holder its balance. For the long case this is 1 + 203
    // - 2 = 202.
    QCOMPARE(Settlements(), 1 + amounts.size() - refused.size());
    // Two log rows per debit settled, none for a refused one.
    QCOMPARE(LogRows().size(), 2 * (amounts.size() - refused.size()));
}

void TestPostingSettlements::undo()
{
    QFETCH(PostingFormTexts, texts);
    const bool debit = texts.debit;
    Write(Open(QStringLiteral("000001"), texts.type, QStringLiteral("100.00"), QStringLiteral("100.00")));
    ScriptedMessages msgs;
    auto form = OpenOn(texts, QStringLiteral("000001"));
    form->Settlements->B_BAIXARClick();
    TypeHolder(form.get(), QStringLiteral("00001"));
    TypeAmount(form->P_LAN_BX->EditVLR_B, QStringLiteral("40,00"));
    // The 2,00 is part of the 40,00 and not added to it: the balance falls by 40.00, of which
    // 38.00 goes to VLR_BX and 2.00 to TXC.
    TypeAmount(form->P_LAN_BX->EditVLR_BT, QStringLiteral("2,00"));
    form->Settlements->B_GRAVAR_BXClick();
    QCOMPARE(Amounts(QStringLiteral("000001")), QStringLiteral("100.00|0.00|2.00|60.00|38.00"));
    msgs.clear();
    // First the question is answered with no. The settlement must remain and the log stay empty,
    // so the log rows checked later can come only from the confirmed undo.
    msgs.answer(false);
    form->Settlements->B_BAIXA_DESClick();
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Deseja realmente desfazer a baixa do Lançamento \"[ 000001 ]\"?")});
    QCOMPARE(Settlements(), 1);
    QCOMPARE(LogRows(), QStringList());
    msgs.answer(true);
    form->Settlements->B_BAIXA_DESClick();
    // The undo must reverse TXC as well as VLR_BX. If the 2.00 stayed behind, the balance would no
    // longer agree with the other amounts.
    QCOMPARE(Amounts(QStringLiteral("000001")), QStringLiteral("100.00|0.00|0.00|100.00|0.00"));
    QCOMPARE(Settlements(), 0);
    const QString key = texts.logKey;
    // The two forms word their log rows differently: the credit form's alteration row has no
    // "Itens" ending, while its deletion row has it.
    QCOMPARE(LogRows(), debit ? (QStringList{key + "|000001|1|FLAN - Alterar Dados - Itens",
                                            key + "|000001|2|FLAN - Excluir Dados - Itens"})
                              : (QStringList{key + "|000001|1|FLAN_C - Alterar Dados",
                                             key + "|000001|2|FLAN_C - Excluir Dados - Itens"}));
    // The only settlement gone: the blank row and empty fields.
    QCOMPARE(form->CurrentSettlementKey(), QString());
    QCOMPARE(form->P_LAN_BX->EditCOD_BX->text(), QString());
}

void TestPostingSettlements::undoRefusedWithoutTheRight()
{
    Write(Open(QStringLiteral("000001"), QStringLiteral("D"), QStringLiteral("100.00"), QStringLiteral("60.00"),
               QStringLiteral("40.00")));
    // Gives the settled 40.00 a real row, so there is a settlement to undo and only the missing
    // right can stop it.
    TestDatabase::Exec(QStringLiteral("Insert Into LAN_BX Values ('000001', '000001', '00001', '001', '', '', "
                                      "'2024-03-01', 40, 0, 0, 0, 0, 40)"));
    ScriptedMessages msgs;
    auto form = OpenOn(PostingFormTexts::Debit(), QStringLiteral("000001"));
    // The user changes after the form is open, so that opening it is not refused. User 00009 has
    // no rights because init() empties SEG_USR. AppState holds the id in two fields, and both must
    // change together.
    AppState().CurrentUserId = QStringLiteral("00009");
    AppState().CurrentUserIdCopy = QStringLiteral("00009");
    form->Settlements->B_BAIXA_DESClick();
    form->Settlements->B_BAIXARClick();
    QCOMPARE(msgs.texts(), (QStringList{QStringLiteral("Usuário não autorizado!"), QStringLiteral("Usuário não autorizado!")}));
    // Both refusals are logged on the posting, the undo as kind 2 and the new settlement as kind
    // 0.
    QCOMPARE(LogRows(), (QStringList{"FLAN_D|000001|2|FLAN - Excluir Dados - Itens",
                                     "FLAN_D|000001|0|Acesso negado FLAN - Inserir Dados - Itens"}));
    QCOMPARE(Settlements(), 1);
    // The refused B_BAIXARClick() must not have opened the entry, which would have switched this
    // button off.
    QVERIFY(form->B_BAIXAR->isEnabled());
}

void TestPostingSettlements::cancelLeavesTheSettlementState()
{
    Write(Open(QStringLiteral("000001"), QStringLiteral("C"), QStringLiteral("100.00"), QStringLiteral("100.00")));
    ScriptedMessages msgs;
    auto form = OpenOn(PostingFormTexts::Credit(), QStringLiteral("000001"));
    form->Settlements->B_BAIXARClick();
    TypeHolder(form.get(), QStringLiteral("00001"));
    form->Settlements->B_CANCELAR_BXClick();
    QVERIFY(form->B_BAIXAR->isEnabled());
    QVERIFY(form->B_FECHAR->isEnabled());
    QVERIFY(!form->P_LAN_BX->isEnabled());
    // The posting has no settlement to show, so the holder typed before the cancel must be gone
    // and not wait for the next entry.
    QCOMPARE(form->P_LAN_BX->POR->Code(), QString());
    QCOMPARE(Settlements(), 0);
}

void TestPostingSettlements::receipt()
{
    QFETCH(PostingFormTexts, texts);
    const bool debit = texts.debit;
    Write(Open(QStringLiteral("000001"), texts.type, QStringLiteral("100.00"), QStringLiteral("60.00"),
               QStringLiteral("40.00")));
    // A second posting that has no part in the receipt. It is there for the list printed at the
    // end, which would lack it if the receipt's selection stayed in force.
    Write(Open(QStringLiteral("000002"), texts.type, QStringLiteral("10.00"), QStringLiteral("10.00")));
    ScriptedMessages msgs;
    auto form = OpenOn(texts, QStringLiteral("000001"));
    QList<ReportDocument> previews;
    // The interceptor receives the finished document, so the test can read its text. The lambda
    // refers to the local list previews, and the previous interceptor is therefore put back before
    // the function ends.
    const ReportPreview::Interceptor previous =
        ReportPreview::SetInterceptor([&previews](const ReportDocument &doc) { previews << doc; });
    form->ReciboemAberto1Click();
    QCOMPARE(previews.size(), 1);
    // The lambda is called on the spot to collect the texts of page 1 into a constant list.
    const QStringList shown = [&] {
        QStringList t;
        for (const PageText &p : previews.first().textsOnPage(1))
            t << p.text;
        return t;
    }();
    QVERIFY(shown.contains(debit ? QStringLiteral("P A G A M E N T O     Nº     D000001")
                                 : QStringLiteral("R E C E B I M E N T O     Nº     C000001")));
    // The label is expected twice on the page, so contains() would not be enough here.
    QCOMPARE(shown.count(debit ? QStringLiteral("Pago a:") : QStringLiteral("Recebido de:")), 2);
    // The receipt shows the open balance of 60,00 as well as the value of 100,00, each with the
    // amount written out in words.
    QVERIFY(shown.contains(QStringLiteral("60,00 ( Sessenta Reais )")));
    QVERIFY(shown.contains(QStringLiteral("100,00 ( Cem Reais )")));
    // The debit form logs the receipt without a posting key, while the credit form names 000001.
    QCOMPARE(LogRows(), QStringList{texts.logKey + (debit ? "||3|FLAN - Imprimir Dados" : "|000001|3|FLAN_C - Imprimir Dados")});
    // The list printed afterwards lists every row: the receipt's mark was its own.
    const ReportDocument list = Print(form.get());
    ReportPreview::SetInterceptor(previous);
    QString all;
    for (const PageText &p : list.textsOnPage(1))
        all += p.text + QLatin1Char('|');
    QVERIFY(all.contains(QStringLiteral("000001")));
    QVERIFY(all.contains(QStringLiteral("000002")));
}

void TestPostingSettlements::alterationAfterAnotherStationSettled()
{
    QFETCH(PostingFormTexts, texts);
    Posting p = Open(QStringLiteral("000001"), texts.type, QStringLiteral("100.00"), QStringLiteral("60.00"),
                     QStringLiteral("40.00"));
    p.due = QDate(2024, 3, 11); // a Monday: no weekend question
    Write(p);
    // Gives the 40.00 already settled its own row, so that the sum of the settlements can be
    // compared with VLR_BX later on.
    TestDatabase::Exec(QStringLiteral("Insert Into LAN_BX Values ('000001', '000001', '00001', '001', '', '', "
                                      "'2024-03-12', 40, 0, 0, 0, 0, 40)"));
    ScriptedMessages msgs;
    auto form = OpenOn(texts, QStringLiteral("000001"));
    form->B_ALTERARClick();
    QVERIFY(form->InEditMode());
    // Comes after B_ALTERARClick(), so the form still holds 40.00 settled and 60.00 open while the
    // database now has 60.00 and 40.00. A save that wrote the form's amounts back would wipe out
    // the 20,00.
    OtherStationSettles(QStringLiteral("000001"), "20,00");
    // Taken after the other station's work, so the later comparison shows only what the refused
    // save might have added.
    const QStringList logRows = LogRows();
    form->SetFieldValue(QStringLiteral("EditHIS"), QStringLiteral("NOVO HISTORICO"));
    form->B_GRAVARClick();
    // Refused: the 20,00 received stays on the posting and nothing is written.
    QCOMPARE(msgs.texts(), QStringList{kChangedByAnotherStation});
    QCOMPARE(msgs.shown().last().caption, kAtencao);
    QVERIFY(form->InEditMode());
    QCOMPARE(Amounts(QStringLiteral("000001")), QStringLiteral("100.00|0.00|0.00|40.00|60.00"));
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select HIS From LAN")), QStringLiteral("HISTORICO"));
    QCOMPARE(SettledBySettlements(QStringLiteral("000001")), QStringLiteral("60.00"));
    QCOMPARE(LogRows(), logRows);

    // Opened again, the alteration keeps both settlements.
    form->B_CANCELARClick();
    // Selecting and opening the posting again reads its present amounts, and this time the same
    // change of history must pass without a message.
    SelectKey(form.get(), QStringLiteral("000001"));
    form->B_ALTERARClick();
    form->SetFieldValue(QStringLiteral("EditHIS"), QStringLiteral("NOVO HISTORICO"));
    msgs.clear();
    form->B_GRAVARClick();
    QCOMPARE(msgs.texts(), QStringList());
    QVERIFY(!form->InEditMode());
    QCOMPARE(Amounts(QStringLiteral("000001")), QStringLiteral("100.00|0.00|0.00|40.00|60.00"));
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select HIS From LAN")), QStringLiteral("NOVO HISTORICO"));
    QCOMPARE(SettledBySettlements(QStringLiteral("000001")), QStringLiteral("60.00"));
}

void TestPostingSettlements::deletionAfterAnotherStationSettled()
{
    QFETCH(PostingFormTexts, texts);
    Write(Open(QStringLiteral("000001"), texts.type, QStringLiteral("100.00"), QStringLiteral("100.00")));
    Write(Open(QStringLiteral("000002"), texts.type, QStringLiteral("80.00"), QStringLiteral("80.00")));
    ScriptedMessages msgs;
    auto form = OpenOn(texts, QStringLiteral("000001"));
    QStringList logRows;
    // The question stands on the screen while another station settles the posting in full.
    msgs.answer(true, [&] {
        OtherStationSettles(QStringLiteral("000001"), "100,00");
        logRows = LogRows();
    });
    form->B_EXCLUIRClick();
    QCOMPARE(msgs.lastText(), QStringLiteral("Não é possível excluir registro!"));
    QCOMPARE(Amounts(QStringLiteral("000001")), QStringLiteral("100.00|0.00|0.00|0.00|100.00"));
    QCOMPARE(SettledBySettlements(QStringLiteral("000001")), QStringLiteral("100.00"));
    QCOMPARE(LogRows(), logRows);
    // Unsettled when answered: the posting alone goes.
    SelectKey(form.get(), QStringLiteral("000002"));
    msgs.answer(true);
    form->B_EXCLUIRClick();
    // Posting 000001 and its settlement must survive the deletion of 000002, so exactly one key
    // remains.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_LAN From LAN")), QStringList{"000001"});
    QCOMPARE(SettledBySettlements(QStringLiteral("000001")), QStringLiteral("100.00"));
}

// Provides a main function with a QApplication, which the form's widgets need. The class is
// declared in this source file, so the .moc included below has to follow it.
QTEST_MAIN(TestPostingSettlements)
#include "tst_posting_settlements.moc"
