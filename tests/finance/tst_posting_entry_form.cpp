// Entering, altering and deleting postings on the credit and debit forms:
// the first code, a series of installments, the weekend question, the
// duplicate document, the balance, the holder lock, the billing-type kind,
// a fully settled posting, deletions plain and authorised with their log
// rows, the series refused whole at a failure or the end of the key range,
// and every command on a posting another station changed, or replaced by a
// new posting under its number, refused.
#include "posting_fixture.h"

#include "app/authorization_prompt.h"
#include "app/password.h"
#include "common/clock.h"
#include "common/sql.h"
#include "common/widgets/float_edit.h"
#include "common/widgets/lookup_pair.h"
#include "support/other_station.h"
#include "support/scripted_messages.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSemaphore>
#include <QtTest>

using namespace PostingFixture;

// Lets the texts of a form be a column of test data, so that one test runs for both credit and
// debit. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(PostingFormTexts)

namespace {

// Novo, and the page filled as a user would.
void StartNew(TFLAN *form, const QDate &due, const QString &amount = QStringLiteral("100,00"),
              const QString &document = QString())
{
    // Starts the entry itself, so the caller must not have filled in anything before. Folder and
    // billing type are left as the form proposes them.
    form->B_NOVOClick();
    QVERIFY(form->InEditMode());
    form->TIP_DOC->ShowCode(QStringLiteral("001"));
    form->CADGER->ShowCode(QStringLiteral("000001"));
    form->PLC->ShowCode(QStringLiteral("00001"));
    form->LineField(QStringLiteral("EditDOC"))->setText(document);
    form->SetFieldValue(QStringLiteral("EditHIS"), QStringLiteral("ALUGUEL"));
    qobject_cast<QDateEdit *>(form->Field(QStringLiteral("EditDAT_V")))->setDate(due);
    form->AmountField(QStringLiteral("EditVLR"))->setText(amount);
}

// Sets the first and last installment number and how the due dates advance: by month on a fixed
// day, or by the number of days in EditDIAS, 7 by default. Call it after StartNew, since a new
// entry puts both numbers back to 1.
void Installments(TFLAN *form, int first, int last, bool interval = false)
{
    form->AmountField(QStringLiteral("EditPAR_I"))->setText(QString::number(first));
    form->AmountField(QStringLiteral("EditPAR_F"))->setText(QString::number(last));
    (interval ? form->RB_INTERVALO : form->RB_DIA_FIXO)->setChecked(true);
}

// LOT is included because it ties the installments of a series together; ordering by key puts them
// in the order they were written.
QStringList Postings()
{
    return TestDatabase::Rows(
        QStringLiteral("Select ID_LAN, TIP, LOT, DAT_V, HIS, VLR, SLD, VLR_BX From LAN Order By ID_LAN"));
}

// Inserts a settlement of 10.00 by column position. Only LAN_BX is written: where a test needs the
// posting's own balance and settled amount to match, it has to set them itself.
void Settle(const QString &key, const QString &posting, const QString &holder, const QString &date)
{
    TestDatabase::Exec(QStringLiteral("Insert Into LAN_BX Values ('%1', '%2', '%3', '001', '', '', '%4', '10.00', "
                                      "'0', '0', '0', '0', '10.00')")
                           .arg(key, posting, holder, date));
}

// The authorisation prompt answered with the master password, or cancelled.
void AuthoriseWhenAsked(bool authorise)
{
    // Set up before the command that opens the prompt: a modal dialog holds that call until it is
    // closed, so the answer has to be waiting already.
    WhenModalShown([authorise](QWidget *modal) {
        auto *prompt = qobject_cast<TFUSR_AUT *>(modal);
        QVERIFY(prompt);
        if (!authorise) {
            Click(modal, QStringLiteral("B_Cancelar"));
            return;
        }
        QTest::keyClicks(prompt->EditSEN, QStringLiteral("qjx"));
        Click(modal, QStringLiteral("B_Entrar"));
    });
}

} // namespace

// Each test starts from the tables and the date set in init; the slots run in the order declared
// here, and a _data slot feeds the test of the same name.
class TestPostingEntryForm : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void firstPostingOfAnEmptyTable_data();
    void firstPostingOfAnEmptyTable();
    void seriesOfInstallments();
    void defaultsAsTheParametersHoldThemNow();
    void firstAboveLastWritesNothing();
    void weekendAskedOnceForTheFirstDueDate();
    void duplicateDocumentAcrossTypes();
    void documentSavedByAnotherStationAtOnce_data();
    void documentSavedByAnotherStationAtOnce();
    void requiredFieldsInOrder();
    void notANumberSavesNothing();
    void balanceOnLeavingAnAmount();
    void historyTakesTheAccountWithCtrlT();
    void alterationLock_data();
    void alterationLock();
    void fullySettledPostingAltered();
    void billingTypePickerTakesEveryLayout();
    void deletion_data();
    void deletion();
    void authorisedDeletion_data();
    void authorisedDeletion();
    void postingChangedElsewhere_data();
    void postingChangedElsewhere();
    void authorisedAlterationSkipsTheLock();
    void cancelledPromptIsRefused();
    void authoriserNamedInTheLog();
    void failureInASeriesLeavesNothing();
    void seriesPastTheLastKeyIsRefused();
};

// Skipping here skips the whole class, so a missing server does not show up as failures.
void TestPostingEntryForm::initTestCase()
{
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
}

void TestPostingEntryForm::init()
{
    UseBuiltInUser();
    ClearPostingTables();
    TestDatabase::Exec(QStringLiteral("Delete From FRD"));
    // These values are global and a test may change them: defaultsAsTheParametersHoldThemNow
    // leaves folder 007 behind.
    AppState().DefaultFolderId = QStringLiteral("001");
    AppState().DefaultBillingTypeId = QStringLiteral("001");
    // A Monday. Tests that want no weekend question pick a due date on a weekday themselves.
    Clock::Fix(QDateTime(QDate(2024, 1, 15), QTime(10, 0, 0)));
}

void TestPostingEntryForm::cleanup()
{
    Clock::Fix(QDateTime());
    // The test that creates this trigger does not drop it, as a failed check would leave it early;
    // cleanup runs either way.
    TestDatabase::Exec(QStringLiteral("Drop Trigger If Exists LAN_FALHA"));
}

void TestPostingEntryForm::firstPostingOfAnEmptyTable_data()
{
    QTest::addColumn<PostingFormTexts>("texts");
    QTest::newRow("credit") << PostingFormTexts::Credit();
    QTest::newRow("debit") << PostingFormTexts::Debit();
}

void TestPostingEntryForm::firstPostingOfAnEmptyTable()
{
    QFETCH(PostingFormTexts, texts);
    ScriptedMessages msgs;
    auto form = OpenPostings(texts);
    form->B_NOVOClick();
    // The defaults.
    QCOMPARE(form->PMV->Code(), QStringLiteral("001"));
    // The names show that the default codes were looked up, not merely copied into their fields.
    QCOMPARE(form->PMV->Name(), QStringLiteral("SEDE"));
    QCOMPARE(form->TIP_COB->Name(), QStringLiteral("CARTEIRA"));
    QCOMPARE(form->ComboField(QStringLiteral("EditTIP"))->currentText(), texts.type);
    QCOMPARE(form->ComboField(QStringLiteral("EditCTB"))->currentText(), QStringLiteral("Sim"));
    QCOMPARE(form->FieldValue(QStringLiteral("EditDIAS")), QStringLiteral("7.00"));
    QVERIFY(form->RB_DIA_FIXO->isChecked());
    // The number of days applies to the interval mode only, so it is locked while the fixed day is
    // chosen.
    QVERIFY(!form->Field(QStringLiteral("EditDIAS"))->isEnabled());
    form->AtivarButoes();
    StartNew(form.get(), QDate(2024, 1, 31));
    form->B_GRAVARClick();
    QCOMPARE(msgs.texts(), QStringList());
    // A single posting is its own series: LOT is its key and 1 / 1, and the history gets no number
    // added, unlike a series of several.
    QCOMPARE(Postings(), QStringList{QStringLiteral("000001|") + texts.type
                                     + QStringLiteral("|000001 - 1 / 1|31/01/2024|ALUGUEL|100,00|100,00|0,00")});
    QCOMPARE(LogRows(), QStringList{texts.logKey + QStringLiteral("|000001|0|") + texts.insertLog});
    // The next posting at once, the list not read again until Cancelar.
    QVERIFY(form->InEditMode());
    // 0 is a new posting; the alteration tests expect 1.
    QCOMPARE(form->EditKind(), 0);
    // Remembered through the following entry, so that Cancelar can later select the posting just
    // written.
    QCOMPARE(form->LastInsertedKey(), QStringLiteral("000001"));
    QVERIFY(form->LineField(QStringLiteral("EditDOC"))->text().isEmpty());
    form->CB_LAN->setCurrentIndex(2);
    form->B_CANCELARClick();
    QVERIFY(!form->InEditMode());
    // The list was empty at Novo: Cancelar only re-arms the search.
    QVERIFY(form->CurrentKey().isEmpty());
    // Since Cancelar did not list anything here, the posting appears only after this search.
    form->B_PESQClick();
    QCOMPARE(form->CurrentKey(), QStringLiteral("000001"));
}

void TestPostingEntryForm::seriesOfInstallments()
{
    // The highest key; the series has to start at 000210.
    Write({QStringLiteral("000209"), QStringLiteral("D")});
    ScriptedMessages msgs;
    auto form = OpenListingAll(PostingFormTexts::Debit());
    StartNew(form.get(), QDate(2024, 1, 31));
    Installments(form.get(), 1, 3);
    form->B_GRAVARClick();
    QCOMPARE(msgs.texts(), QStringList());
    // The three share the first key in LOT and count up in LOT and history. The amount is repeated
    // in full, not divided. The due date goes from 31/01 to 29/02 in the leap year 2024 and then
    // to 29/03: the shortened day is kept and does not return to 31.
    QCOMPARE(Postings().mid(1),
             (QStringList{"000210|D|000210 - 1 / 3|31/01/2024|ALUGUEL - 1 / 3|100,00|100,00|0,00",
                          "000211|D|000210 - 2 / 3|29/02/2024|ALUGUEL - 2 / 3|100,00|100,00|0,00",
                          "000212|D|000210 - 3 / 3|29/03/2024|ALUGUEL - 3 / 3|100,00|100,00|0,00"}));
    // One log row per installment, not one for the series.
    QCOMPARE(LogRows(), (QStringList{"FLAN_D|000210|0|FLAN - Inserir Dados", "FLAN_D|000211|0|FLAN - Inserir Dados",
                                     "FLAN_D|000212|0|FLAN - Inserir Dados"}));
    // The next entry is again a single posting, 1 / 1, not another series of three.
    QCOMPARE(form->FieldValue(QStringLiteral("EditPAR_I")), QStringLiteral("1.00"));
    QCOMPARE(form->FieldValue(QStringLiteral("EditPAR_F")), QStringLiteral("1.00"));
    // Cancelar lists again and selects the last posting written.
    form->B_CANCELARClick();
    QCOMPARE(form->CurrentKey(), QStringLiteral("000212"));
    // Cancelar uses the remembered key up, so a later listing is not drawn back to this posting.
    QVERIFY(form->LastInsertedKey().isEmpty());
}

void TestPostingEntryForm::defaultsAsTheParametersHoldThemNow()
{
    ScriptedMessages msgs;
    auto form = OpenPostings(PostingFormTexts::Debit());
    // The first entry uses the old parameters, so the second one proves that they are read again
    // each time and not once per form.
    form->B_NOVOClick();
    QCOMPARE(form->PMV->Code(), QStringLiteral("001"));
    form->B_CANCELARClick();
    // The parameters saved since the login, here or at another station.
    TestDatabase::Exec(QStringLiteral("Insert Into PMV (ID_PMV, NOM) Values ('007', 'SUBSEDE')"));
    TestDatabase::Exec(QStringLiteral("Insert Into TIP_COB (ID_TIP_COB, DES) Values ('004', 'BANCO')"));
    // Changed in the database only: AppState still holds the old codes until the next Novo.
    TestDatabase::Exec(QStringLiteral("Update PAR Set ID_PMV = '007', ID_TIP_COB = '004'"));
    form->B_NOVOClick();
    QCOMPARE(form->PMV->Code() + QLatin1Char('|') + form->PMV->Name(), QStringLiteral("007|SUBSEDE"));
    QCOMPARE(form->TIP_COB->Code() + QLatin1Char('|') + form->TIP_COB->Name(), QStringLiteral("004|BANCO"));
    // Novo also brings the global value up to date, beyond filling in the page.
    QCOMPARE(AppState().DefaultFolderId, QStringLiteral("007"));
    QCOMPARE(msgs.texts(), QStringList());
}

void TestPostingEntryForm::firstAboveLastWritesNothing()
{
    ScriptedMessages msgs;
    auto form = OpenPostings(PostingFormTexts::Credit());
    StartNew(form.get(), QDate(2024, 1, 31));
    // From 5 to 3 there is no installment to write. The save writes and logs nothing, yet ends as
    // a completed one does, with a new entry.
    Installments(form.get(), 5, 3);
    form->B_GRAVARClick();
    QVERIFY(Postings().isEmpty());
    QVERIFY(LogRows().isEmpty());
    // A new entry with fresh defaults.
    QVERIFY(form->InEditMode());
    // The empty counterparty tells this apart from a refused save, which keeps what was typed.
    QVERIFY(form->CADGER->Code().isEmpty());
    QCOMPARE(form->FieldValue(QStringLiteral("EditPAR_I")), QStringLiteral("1.00"));
}

void TestPostingEntryForm::weekendAskedOnceForTheFirstDueDate()
{
    ScriptedMessages msgs;
    // The answer to the first save: the clerk does not accept the weekend.
    msgs.answer(false);
    auto form = OpenPostings(PostingFormTexts::Credit());
    StartNew(form.get(), QDate(2024, 3, 10)); // a Sunday
    // In interval mode with the default of 7 days, a series that starts on a Sunday falls on
    // Sundays throughout.
    Installments(form.get(), 1, 3, true);
    form->B_GRAVARClick();
    QVERIFY(Postings().isEmpty());
    QVERIFY(form->InEditMode());
    // Saying No keeps the page as filled in, so the next save needs no retyping.
    QCOMPARE(form->CADGER->Code(), QStringLiteral("000001"));
    msgs.clear();
    msgs.answer(true);
    form->B_GRAVARClick();
    // Three Sundays, 10, 17 and 24 March, but one question: it is asked about the first due date
    // of the series, and a Yes covers the others.
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Data de vencimento ocorrerá em final de semana!Deseja continuar?")});
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select DAT_V From LAN Order By ID_LAN")),
             (QStringList{"10/03/2024", "17/03/2024", "24/03/2024"}));
}

void TestPostingEntryForm::duplicateDocumentAcrossTypes()
{
    // A debit, while the new posting is entered on the credit form: the search for the document
    // number must not stop at the type.
    Posting debit{QStringLiteral("000001"), QStringLiteral("D")};
    debit.doc = QStringLiteral("NF 7");
    Write(debit);
    ScriptedMessages msgs;
    msgs.answer(false);
    auto form = OpenPostings(PostingFormTexts::Credit());
    StartNew(form.get(), QDate(2024, 1, 31), QStringLiteral("10,00"), QStringLiteral("NF 7"));
    form->B_GRAVARClick();
    QCOMPARE(msgs.texts(),
             QStringList{QStringLiteral("Nº Documento já cadastrado com o Código [ 000001 ]! Deseja continuar?")});
    QCOMPARE(Postings().size(), 1);
    // A widget has the focus only in an active window, so the check is waived where the platform
    // did not activate the form.
    QVERIFY(form->Field(QStringLiteral("EditDOC"))->hasFocus() || !form->isActiveWindow());
    msgs.clear();
    msgs.answer(true);
    form->B_GRAVARClick();
    // Yes saves the same number a second time; the question warns but does not forbid.
    QCOMPARE(Postings().size(), 2);
    // An empty number never asks.
    msgs.clear();
    // Stored before an entry whose number is empty as well, so that two empty numbers meet.
    Posting blank{QStringLiteral("000009")};
    Write(blank);
    StartNew(form.get(), QDate(2024, 1, 31));
    form->B_GRAVARClick();
    QCOMPARE(msgs.texts(), QStringList());
    // The debit, the confirmed duplicate, the blank one and the posting just saved.
    QCOMPARE(Postings().size(), 4);
}

void TestPostingEntryForm::documentSavedByAnotherStationAtOnce_data()
{
    QTest::addColumn<bool>("goOn");
    QTest::newRow("the clerk stops") << false;
    QTest::newRow("the clerk goes on") << true;
}

// Another station's posting of the same document is still being saved when
// this one's question reads: this save waits for it, finds it under the lock
// and asks, as it would have had the posting been there.
void TestPostingEntryForm::documentSavedByAnotherStationAtOnce()
{
    QFETCH(bool, goOn);
    ScriptedMessages msgs;
    // Queued before the save, since the question comes while B_GRAVARClick is running.
    msgs.answer(goOn);
    auto form = OpenPostings(PostingFormTexts::Credit());
    StartNew(form.get(), QDate(2024, 1, 31), QStringLiteral("10,00"), QStringLiteral("NF 7"));
    // Tells this thread that the other station has its lock and its uncommitted posting. Without
    // it the save could run first, and nothing would be waited for.
    QSemaphore holding;
    bool waitSeen = false;
    StationThread station([&](const QSqlDatabase &connection) {
        // The parameter is const and the transaction calls are not. Copies of a QSqlDatabase share
        // the one connection, so this is still the station's own.
        QSqlDatabase db = connection;
        db.transaction();
        // The same kind of locking read that the form's save waits on, taken before the insert.
        RunSql(QStringLiteral("Select Max(ID_LAN) From LAN for update"), db);
        RunSql(QStringLiteral("Insert Into LAN Values ('000001', 'D', '001', '000001', '00001', '001', 'NF 7', "
                              "'2024-03-01', '2024-01-31', 'OUTRA', 'Sim', '10.00', '0', '0', '0', '0', '10.00', '0', "
                              "'', '', '001', '', '', '')"),
               db);
        holding.release();
        // Commits once another connection is seen waiting on a locking read of LAN. Committing
        // sooner would test a posting already there, not one still being saved.
        waitSeen = CommitWhenAnotherWaitsIn(db, QStringLiteral("%From LAN%for update%"));
    });
    station.start();
    // Bounded, so a station that does not get its lock fails the test instead of hanging it.
    QVERIFY(holding.tryAcquire(1, 60000));
    form->B_GRAVARClick();
    QVERIFY(station.wait(60000));
    // Read after the thread has ended, so there is no race on the flag. It proves that the save
    // really did wait.
    QVERIFY(waitSeen);
    // Posting 000001 could not be seen until the other station committed, so naming it shows that
    // the search was made after the wait.
    QCOMPARE(msgs.texts(),
             QStringList{QStringLiteral("Nº Documento já cadastrado com o Código [ 000001 ]! Deseja continuar?")});
    // Going on takes 000002, the key after the other station's; stopping leaves that station's
    // posting alone.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_LAN, HIS From LAN Order By ID_LAN")),
             (goOn ? QStringList{"000001|OUTRA", "000002|ALUGUEL"} : QStringList{"000001|OUTRA"}));
    // The other station writes no log here, so the count covers this form's own save.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From SEG_HIS")), goOn ? QStringLiteral("1") : QStringLiteral("0"));
}

void TestPostingEntryForm::requiredFieldsInOrder()
{
    ScriptedMessages msgs;
    auto form = OpenPostings(PostingFormTexts::Credit());
    form->B_NOVOClick();
    // Novo fills these two with defaults, so they have to be emptied before their messages can
    // come up.
    form->PMV->Clear();
    form->TIP_COB->Clear();
    // Step i supplies the field that message i asks for, so the two lists must stay in the same
    // order. The steps capture the form by reference and are run within this test.
    const QList<std::function<void()>> fill = {
        [&] { form->PMV->ShowCode(QStringLiteral("001")); },
        [&] { form->TIP_DOC->ShowCode(QStringLiteral("001")); },
        [&] { form->CADGER->ShowCode(QStringLiteral("000001")); },
        [&] { form->PLC->ShowCode(QStringLiteral("00001")); },
        [&] { form->TIP_COB->ShowCode(QStringLiteral("001")); },
        [&] { form->SetFieldValue(QStringLiteral("EditHIS"), QStringLiteral("X")); },
    };
    const QStringList messages = {
        "Nenhuma Pasta de Movimentação informada! Favor verificar.", "Nenhum Tipo de Documento informado! Favor verificar.",
        "Nenhum Cadastro informado! Favor verificar.", "Nenhum Centro de Custos informado! Favor verificar.",
        "Nenhum Tipo de Cobrança informado! Favor verificar.", "Nenhum Histórico informado! Favor verificar."};
    for (int i = 0; i < fill.size(); ++i) {
        msgs.clear();
        form->B_GRAVARClick();
        // One message although later fields are empty too: the check stops at the first missing
        // field, and that fixes the order.
        QCOMPARE(msgs.texts(), QStringList{messages[i]});
        fill[i]();
    }
    msgs.clear();
    // No document number or amount was entered at any point, and the posting is saved: neither is
    // required.
    form->B_GRAVARClick();
    QCOMPARE(msgs.texts(), QStringList());
    QCOMPARE(Postings().size(), 1);
}

void TestPostingEntryForm::notANumberSavesNothing()
{
    ScriptedMessages msgs;
    auto form = OpenPostings(PostingFormTexts::Credit());
    StartNew(form.get(), QDate(2024, 1, 31));
    // An installment number with decimals. It has to be refused, not rounded to 2 or 3
    // installments.
    form->AmountField(QStringLiteral("EditPAR_F"))->setText(QStringLiteral("2,5"));
    form->B_GRAVARClick();
    QCOMPARE(msgs.shown().size(), 1);
    QVERIFY(Postings().isEmpty());
    QVERIFY(form->InEditMode());
}

void TestPostingEntryForm::balanceOnLeavingAnAmount()
{
    auto form = OpenPostings(PostingFormTexts::Credit());
    form->B_NOVOClick();
    // Amounts that all differ, so that a wrong sign or a field left out changes the result.
    const QList<QPair<const char *, const char *>> amounts = {
        {"EditVLR", "100,00"}, {"EditMUL", "2,00"}, {"EditJUR", "1,00"}, {"EditDES", "5,00"}, {"EditTXC", "3,00"}};
    for (const auto &[name, text] : amounts)
        form->AmountField(QString::fromLatin1(name))->setText(QString::fromLatin1(text));
    form->EditVLRExit();
    // EditMUL and EditJUR are added, EditDES and EditTXC taken off: 100 + 2 + 1 - 5 - 3 = 95.
    QCOMPARE(form->FieldValue(QStringLiteral("EditSLD")), QStringLiteral("95.00"));
    // An empty amount does not count as zero: that would give 94.00, but the whole balance becomes
    // 0.00.
    form->AmountField(QStringLiteral("EditJUR"))->setText(QString());
    form->EditVLRExit();
    QCOMPARE(form->FieldValue(QStringLiteral("EditSLD")), QStringLiteral("0.00"));
}

void TestPostingEntryForm::historyTakesTheAccountWithCtrlT()
{
    auto form = OpenPostings(PostingFormTexts::Credit());
    form->B_NOVOClick();
    // The account whose name, LUZ, the shortcut has to bring into the history.
    form->PLC->ShowCode(QStringLiteral("00002"));
    auto *memo = qobject_cast<QPlainTextEdit *>(form->Field(QStringLiteral("EditHIS")));
    // Key events need the focus, and the memo can hold it only in the active window.
    QApplication::setActiveWindow(form.get());
    memo->setFocus();
    QTest::keyClicks(memo, QStringLiteral("D'X"));
    QTest::keyClick(memo, Qt::Key_Return);
    // The quote and Return are ordinary input here; Return makes a new line and does not leave the
    // field.
    QCOMPARE(memo->toPlainText(), QStringLiteral("D'X\n"));
    QTest::keyClick(memo, Qt::Key_T, Qt::ControlModifier);
    // Ctrl+T replaces what was typed with the name of the account; it does not insert at the
    // cursor.
    QCOMPARE(memo->toPlainText(), QStringLiteral("LUZ"));
}

// The lock date is 2024-01-31 and belongs to holder 00001 alone. The first three rows show that
// the date itself is still locked and the day after is free.
void TestPostingEntryForm::alterationLock_data()
{
    QTest::addColumn<QStringList>("settlements"); // holder|date
    QTest::addColumn<bool>("locked");
    QTest::newRow("the day before the lock date") << QStringList{"00001|2024-01-30"} << true;
    QTest::newRow("on the lock date") << QStringList{"00001|2024-01-31"} << true;
    QTest::newRow("the day after") << QStringList{"00001|2024-02-01"} << false;
    QTest::newRow("no settlement") << QStringList{} << false;
    // The first settlement has a holder without a lock and the second is locked, so each has to be
    // judged by its own holder; one locked settlement is enough.
    QTest::newRow("second holder's settlement locked")
        << QStringList{"00002|2024-03-01", "00001|2024-01-10"} << true;
    // Well before the lock date, but that date is another holder's.
    QTest::newRow("other holder has no lock") << QStringList{"00002|2024-01-10"} << false;
}

void TestPostingEntryForm::alterationLock()
{
    QFETCH(QStringList, settlements);
    QFETCH(bool, locked);
    Posting p{QStringLiteral("000001"), QStringLiteral("D")};
    Write(p);
    TestDatabase::Exec(QStringLiteral("Insert Into POR_PER (ID_POR, DAT) Values ('00001', '2024-01-31')"));
    for (int i = 0; i < settlements.size(); ++i) {
        const QStringList s = settlements[i].split(QLatin1Char('|'));
        // Settlements are numbered 000001, 000002 and so on, each belonging to posting 000001.
        Settle(QStringLiteral("00000") + QString::number(i + 1), QStringLiteral("000001"), s[0], s[1]);
    }
    ScriptedMessages msgs;
    auto form = OpenListingAll(PostingFormTexts::Debit());
    form->B_ALTERARClick();
    // A locked posting gives this one message and the page does not open; otherwise it opens
    // without a word.
    QCOMPARE(msgs.texts(), locked ? QStringList{TFLAN::kRegistroBloqueado} : QStringList());
    QCOMPARE(form->InEditMode(), !locked);
}

void TestPostingEntryForm::fullySettledPostingAltered()
{
    Posting p{QStringLiteral("000001"), QStringLiteral("D")};
    // Balance and settled amount are set here by hand, since Settle does not change the posting.
    p.balance = QStringLiteral("0.00");
    p.settled = QStringLiteral("100.00");
    p.history = QStringLiteral("ANTIGO - 1 / 2");
    p.due = QDate(2024, 3, 11); // a Monday: no weekend question
    Write(p);
    // Makes the posting the first of two installments, so that the save can be seen to keep its
    // LOT.
    TestDatabase::Exec(QStringLiteral("Update LAN Set LOT = '000001 - 1 / 2' Where ID_LAN = '000001'"));
    Settle(QStringLiteral("000001"), QStringLiteral("000001"), QStringLiteral("00001"), QStringLiteral("2024-01-12"));
    ScriptedMessages msgs;
    auto form = OpenListingAll(PostingFormTexts::Debit());
    // A double click in the list is another way into an alteration; the other tests use the
    // button.
    form->G_LISTADblClick();
    QVERIFY(form->InEditMode());
    QCOMPARE(form->EditKind(), 1);
    // With the posting settled in full, the amounts and the installment numbers can no longer be
    // changed. The document and the history still can.
    for (const char *name : {"EditVLR", "EditMUL", "EditJUR", "EditDES", "EditTXC", "EditPAR_I", "EditPAR_F"})
        QVERIFY2(!form->Field(QString::fromLatin1(name))->isEnabled(), name);
    QVERIFY(!form->RG_LOT->isEnabled());
    form->LineField(QStringLiteral("EditDOC"))->setText(QStringLiteral("D'OUTRO"));
    form->SetFieldValue(QStringLiteral("EditHIS"), QStringLiteral("NOVO'"));
    form->B_GRAVARClick();
    QCOMPARE(msgs.texts(), QStringList());
    // The new history is stored as typed, without " - 1 / 2" added again, while LOT and the
    // amounts are as before.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select DOC, HIS, LOT, VLR, SLD, VLR_BX From LAN")),
             QStringList{QStringLiteral("D'OUTRO|NOVO'|000001 - 1 / 2|100,00|0,00|100,00")});
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FLAN_D|000001|1|FLAN - Alterar Dados")});
    QVERIFY(!form->InEditMode());
    // The panel P_CAD may itself be disabled once editing is over. isEnabledTo leaves the panel
    // out and asks whether the field's own lock was lifted for the next posting.
    QVERIFY(form->Field(QStringLiteral("EditVLR"))->isEnabledTo(form->P_CAD));
    QCOMPARE(form->CurrentKey(), QStringLiteral("000001"));
}

void TestPostingEntryForm::billingTypePickerTakesEveryLayout()
{
    auto form = OpenPostings(PostingFormTexts::Credit());
    form->B_NOVOClick();
    AppState().BillingKind = QStringLiteral("G"); // a guide form was opened before
    // setText does not trigger the handler for leaving the field, so CodeExit is called by hand;
    // it completes 1 to 001.
    form->TIP_COB->CodeEdit->setText(QStringLiteral("1"));
    form->TIP_COB->CodeExit();
    // The kind left by the other form would narrow the search for billing types; a posting accepts
    // them all.
    QVERIFY(AppState().BillingKind.isEmpty());
    QCOMPARE(form->TIP_COB->Code(), QStringLiteral("001"));
}

void TestPostingEntryForm::deletion_data()
{
    QTest::addColumn<PostingFormTexts>("texts");
    QTest::newRow("credit") << PostingFormTexts::Credit();
    QTest::newRow("debit") << PostingFormTexts::Debit();
}

void TestPostingEntryForm::deletion()
{
    QFETCH(PostingFormTexts, texts);
    Write({QStringLiteral("000001"), texts.type});
    Write({QStringLiteral("000002"), texts.type});
    // The settlement is what stands in the way of deleting 000002; 000001 has none.
    Settle(QStringLiteral("000001"), QStringLiteral("000002"), QStringLiteral("00001"), QStringLiteral("2024-01-12"));
    ScriptedMessages msgs;
    auto form = OpenListingAll(texts);
    QVERIFY(SelectKey(form.get(), QStringLiteral("000002")));
    form->B_EXCLUIRClick();
    // Refused before the question is asked, and nothing is logged.
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Não é possível excluir registro!")});
    QVERIFY(LogRows().isEmpty());
    msgs.clear();
    msgs.answer(true);
    QVERIFY(SelectKey(form.get(), QStringLiteral("000001")));
    form->B_EXCLUIRClick();
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Deseja realmente excluir o Lançamento \"[ 000001 ]\"?")});
    // Action 2 is a deletion; the form's key and text differ between credit and debit, so they
    // come from the test data.
    QCOMPARE(LogRows(), QStringList{texts.logKey + QStringLiteral("|000001|2|") + texts.deleteLog});
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_LAN From LAN")), QStringList{QStringLiteral("000002")});
    // Refused for the logged-in user.
    TestDatabase::Exec(QStringLiteral("Delete From SEG_HIS"));
    // The user number is held in two places, and both are set to the same value, here a user
    // without the right to delete.
    AppState().CurrentUserId = AppState().CurrentUserIdCopy = QStringLiteral("901");
    msgs.clear();
    form->B_EXCLUIRClick();
    // The posting left in the list has a settlement, yet the message is about the user: the right
    // is checked before the settlements.
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Usuário não autorizado!")});
    // A refused right is logged with the key, unlike a refusal because of a settlement.
    QCOMPARE(LogRows(), QStringList{texts.logKey + QStringLiteral("|000002|2|Acesso negado FLAN - Excluir Dados")});
}

// The credit form logs the deleted settlement in a row of its own before the posting's; the debit
// form logs one row for both.
void TestPostingEntryForm::authorisedDeletion_data()
{
    QTest::addColumn<PostingFormTexts>("texts");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("credit") << PostingFormTexts::Credit()
                            << QStringList{"FLAN_C|000001|2|FLAN_C - Excluir Dados - Baixa",
                                           "FLAN_C|000001|2|FLAN_C - Excluir Dados"};
    QTest::newRow("debit") << PostingFormTexts::Debit() << QStringList{"FLAN_D|000001|2|FLAN - Excluir Dados"};
}

void TestPostingEntryForm::authorisedDeletion()
{
    QFETCH(PostingFormTexts, texts);
    QFETCH(QStringList, rows);
    Write({QStringLiteral("000001"), texts.type});
    Settle(QStringLiteral("000001"), QStringLiteral("000001"), QStringLiteral("00001"), QStringLiteral("2024-01-12"));
    // Even inside the holder's locked period.
    TestDatabase::Exec(QStringLiteral("Insert Into POR_PER (ID_POR, DAT) Values ('00001', '2024-01-31')"));
    ScriptedMessages msgs;
    msgs.answer(true);
    auto form = OpenListingAll(texts);
    // Changed after the form was opened, so that listing ran under the built-in user and only the
    // command meets the one without rights.
    AppState().CurrentUserId = AppState().CurrentUserIdCopy = QStringLiteral("901");
    AuthoriseWhenAsked(true);
    form->AutorizarExcluso1->trigger();
    // Neither the settlement nor the lock date is objected to; the question is the single message.
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Deseja realmente excluir o Lançamento \"[ 000001 ]\"?")});
    // The prompt adds a row of its own about who authorised, so the end of the log is compared.
    QCOMPARE(LogRows().mid(LogRows().size() - rows.size()), rows);
    QVERIFY(Postings().isEmpty());
    // The settlements go with the posting and are not left pointing at a key that no longer
    // exists.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From LAN_BX")), QStringLiteral("0"));
    QVERIFY(form->CurrentKey().isEmpty());
}

void TestPostingEntryForm::postingChangedElsewhere_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("taken"); // else changed
    // Four commands, each against a changed posting and one replaced under its number: eight
    // cases.
    for (const char *command : {"Excluir", "Autorizar Exclusão", "Alterar+Gravar", "Gravar after the change"})
        for (const bool taken : {true, false})
            QTest::newRow(qPrintable(QString::fromUtf8(command)
                                     + (taken ? QStringLiteral(", number taken") : QStringLiteral(", changed"))))
                << QString::fromUtf8(command) << taken;
}

// The debit form lists posting 000002 (HISTORICO, 100,00). Another station
// deletes it and saves "ALUGUEL DE JUNHO" 99,00, which takes 000002, or
// changes its history: every command on the listed row is refused, nothing
// is written or logged, and the page shows the posting as stored.
void TestPostingEntryForm::postingChangedElsewhere()
{
    QFETCH(QString, command);
    QFETCH(bool, taken);
    const PostingFormTexts texts = PostingFormTexts::Debit();
    // Due on a Monday: an alteration saves without a question.
    Posting listed{QStringLiteral("000002"), texts.type};
    listed.due = QDate(2024, 3, 11);
    Write({QStringLiteral("000001"), texts.type});
    Write(listed);
    ScriptedMessages msgs;
    auto form = OpenListingAll(texts);
    QVERIFY(SelectKey(form.get(), QStringLiteral("000002")));
    // The change is made over a connection of its own, as from another station; the form's list
    // still shows the old posting.
    const auto changeElsewhere = [&] {
        OtherStation other;
        if (taken) {
            // A copy of the listed posting with another history and amount under the same key, so
            // that comparing keys alone would not tell the two apart.
            Posting rent = listed;
            rent.history = QStringLiteral("ALUGUEL DE JUNHO");
            rent.amount = rent.balance = QStringLiteral("99.00");
            RunSql(QStringLiteral("Delete From LAN Where ID_LAN = '000002'"), other.db());
            RunSql(QStringLiteral("Insert Into LAN Values ") + RowValues(rent), other.db());
        } else {
            RunSql(QStringLiteral("Update LAN Set HIS = 'ALUGUEL DE JUNHO' Where ID_LAN = '000002'"), other.db());
        }
    };
    if (command == QLatin1String("Gravar after the change")) {
        form->B_ALTERARClick();
        QVERIFY(form->InEditMode());
        // Here the page opened on the old posting; the difference has to be noticed when saving.
        changeElsewhere();
        form->B_GRAVARClick();
    } else if (command != QStringLiteral("Autorizar Exclusão")) {
        changeElsewhere();
        if (command == QLatin1String("Excluir")) {
            form->B_EXCLUIRClick();
        } else if (command == QLatin1String("Alterar+Gravar")) {
            form->B_ALTERARClick();
            // Saves only if the page did open, so the case holds whether the refusal comes on
            // opening or on saving.
            if (form->InEditMode())
                form->B_GRAVARClick();
        }
    }
    if (command == QStringLiteral("Autorizar Exclusão")) {
        // The change comes while the authorisation prompt stands.
        AppState().CurrentUserId = AppState().CurrentUserIdCopy = QStringLiteral("901");
        // The posting was still as listed when the command began, so it has to be compared again
        // after the prompt closes.
        WhenModalShown([&](QWidget *modal) {
            auto *prompt = qobject_cast<TFUSR_AUT *>(modal);
            QVERIFY(prompt);
            changeElsewhere();
            QTest::keyClicks(prompt->EditSEN, QStringLiteral("qjx"));
            Click(modal, QStringLiteral("B_Entrar"));
        });
        form->AutorizarExcluso1->trigger();
    }
    // A new posting of other figures under the number is refused, while the
    // page is open, as every change of a posting's figures is.
    const bool figures = taken && command == QLatin1String("Gravar after the change");
    // A page already open when the figures were replaced gets a message of its own; the other
    // seven cases share one.
    QCOMPARE(msgs.texts(), QStringList{figures ? kChangedByAnotherStation : kChangedElsewhere});
    // The other station's version must stand: 99.00 where the posting was replaced, and the old
    // 100.00 where only the history was changed.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Concat_Ws('|', HIS, VLR) From LAN Where ID_LAN = '000002'")),
             taken ? QStringLiteral("ALUGUEL DE JUNHO|99.00") : QStringLiteral("ALUGUEL DE JUNHO|100.00"));
    // The prompt's row of who authorised stands; nothing of the command.
    QStringList logged = LogRows();
    if (command == QStringLiteral("Autorizar Exclusão"))
        QCOMPARE(logged.removeIf([](const QString &row) { return row.startsWith(QLatin1String("FUSR_AUT|")); }), qsizetype(1));
    QCOMPARE(logged, QStringList());
    // The checks below are about the seven cases that end outside edit mode with the stored
    // posting shown.
    if (figures)
        return;
    QVERIFY(!form->InEditMode());
    QCOMPARE(form->ShownKey(), QStringLiteral("000002"));
    QCOMPARE(form->FieldValue(QStringLiteral("EditHIS")), QStringLiteral("ALUGUEL DE JUNHO"));
}

void TestPostingEntryForm::authorisedAlterationSkipsTheLock()
{
    Posting p{QStringLiteral("000001"), QStringLiteral("D")};
    p.due = QDate(2024, 3, 11);
    Write(p);
    // Settled on the 12th, before the lock date of the 31st, so an ordinary alteration is refused.
    Settle(QStringLiteral("000001"), QStringLiteral("000001"), QStringLiteral("00001"), QStringLiteral("2024-01-12"));
    TestDatabase::Exec(QStringLiteral("Insert Into POR_PER (ID_POR, DAT) Values ('00001', '2024-01-31')"));
    ScriptedMessages msgs;
    auto form = OpenListingAll(PostingFormTexts::Debit());
    // An entry of three installments given up in the same window first.
    form->B_NOVOClick();
    // 300 cents is the value 3,00, that is, installments up to 3.
    form->AmountField(QStringLiteral("EditPAR_F"))->SetValue(Amount::fromCents(300));
    form->B_CANCELARClick();
    form->B_ALTERARClick();
    // The ordinary button first: without this refusal the authorised path would prove nothing.
    QCOMPARE(msgs.texts(), QStringList{TFLAN::kRegistroBloqueado});
    AuthoriseWhenAsked(true);
    form->AutorizarAlterao1->trigger();
    QVERIFY(form->InEditMode());
    QCOMPARE(form->EditKind(), 1);
    // The stored posting is one installment, not the given-up entry's three.
    QCOMPARE(form->AmountField(QStringLiteral("EditPAR_F"))->text(), QStringLiteral("1"));
    // Taking over the 3 given up above would make the save of one posting look like a series.
    QCOMPARE(form->AmountField(QStringLiteral("EditPAR_I"))->text(), QStringLiteral("1"));
    QVERIFY(form->ComboField(QStringLiteral("EditTIP"))->styleSheet().contains(QStringLiteral("red")));
    form->SetFieldValue(QStringLiteral("EditHIS"), QStringLiteral("AUTORIZADO"));
    form->B_GRAVARClick();
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select HIS From LAN")), QStringLiteral("AUTORIZADO"));
    // The prompt logs too, so the row is looked for among the others and not compared alone.
    QVERIFY(LogRows().contains(QStringLiteral("FLAN_D|000001|1|FLAN - Alterar Dados")));
}

void TestPostingEntryForm::cancelledPromptIsRefused()
{
    Write({QStringLiteral("000001")});
    ScriptedMessages msgs;
    auto form = OpenListingAll(PostingFormTexts::Credit());
    AppState().CurrentUserId = AppState().CurrentUserIdCopy = QStringLiteral("901");
    // Cancelling must be treated as a refusal, not as leave to go on.
    AuthoriseWhenAsked(false);
    form->AutorizarAlterao1->trigger();
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Usuário não autorizado!")});
    // The attempt is logged under action 1, an alteration, with the posting's key.
    QCOMPARE(LogRows().last(), QStringLiteral("FLAN_C|000001|1|Acesso negado FLAN_C - Alterar Dados"));
    QVERIFY(!form->InEditMode());
}

void TestPostingEntryForm::authoriserNamedInTheLog()
{
    Posting p{QStringLiteral("000001"), QStringLiteral("D")};
    p.due = QDate(2024, 3, 11);
    Write(p);
    Settle(QStringLiteral("000001"), QStringLiteral("000001"), QStringLiteral("00001"), QStringLiteral("2024-01-12"));
    // Both user tables are emptied so that the one account left is the chief's, whose number must
    // then appear in the log.
    TestDatabase::Exec(QStringLiteral("Delete From USR"));
    TestDatabase::Exec(QStringLiteral("Delete From SEG_USR"));
    // The table holds the encoded form of a password, so the typed text has to be encoded before
    // it is stored.
    TestDatabase::Exec(QStringLiteral("Insert Into USR (ID_USR, NOM, APE, SEN, SIT) Values ('002', 'CHEFE', 'CHEFE', ")
                       + SqlQuote(EncodePassword(QStringLiteral("CHAVE"))) + QStringLiteral(", 'A')"));
    // The chief may alter and delete but not insert. The right is given on FLAN, whereas the debit
    // form logs as FLAN_D.
    TestDatabase::Exec(QStringLiteral("Insert Into SEG_USR (ID_USR, ID_SEG_FRM, INS, ALT, EXC, IMP, CON) Values "
                                      "('002', 'FLAN', 'N', 'S', 'S', 'N', 'S')"));
    const auto authoriseAsChief = [] {
        WhenModalShown([](QWidget *modal) {
            auto *prompt = qobject_cast<TFUSR_AUT *>(modal);
            QVERIFY(prompt);
            QTest::keyClicks(prompt->EditSEN, QStringLiteral("CHAVE"));
            Click(modal, QStringLiteral("B_Entrar"));
        });
    };
    // Limited to the rows of the debit form, which leaves out the prompt's own; the user number is
    // read as well, since it is the point here.
    const auto rows = [] {
        return TestDatabase::Rows(QStringLiteral("Select ID_USR, ID_SEG_FRM, ID_REG, ID_SEG_FAC, HIS From SEG_HIS "
                                                 "Where ID_SEG_FRM = 'FLAN_D'"));
    };
    ScriptedMessages msgs;
    auto form = OpenListingAll(PostingFormTexts::Debit());
    AppState().CurrentUserId = AppState().CurrentUserIdCopy = QStringLiteral("901");
    authoriseAsChief();
    form->AutorizarAlterao1->trigger();
    QVERIFY(form->InEditMode());
    form->SetFieldValue(QStringLiteral("EditHIS"), QStringLiteral("AUTORIZADO"));
    form->B_GRAVARClick();
    QCOMPARE(msgs.texts(), QStringList());
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select HIS From LAN")), QStringLiteral("AUTORIZADO"));
    // Two rows for one alteration: 901 made the change, 002 allowed it, and the second names the
    // first.
    QCOMPARE(rows(), (QStringList{"901|FLAN_D|000001|1|FLAN - Alterar Dados",
                                  "002|FLAN_D|000001|1|FLAN - Autorizou Alterar Dados de 901"}));

    // The deletion: its row and the authoriser's, in its unit of work.
    TestDatabase::Exec(QStringLiteral("Delete From SEG_HIS"));
    // The deletion asks a question after the prompt, which the alteration did not.
    msgs.answer(true);
    authoriseAsChief();
    form->AutorizarExcluso1->trigger();
    QVERIFY(Postings().isEmpty());
    QCOMPARE(rows(), (QStringList{"901|FLAN_D|000001|2|FLAN - Excluir Dados",
                                  "002|FLAN_D|000001|2|FLAN - Autorizou Excluir Dados de 901"}));
}

void TestPostingEntryForm::failureInASeriesLeavesNothing()
{
    // Refuses the second of three installments by its LOT, so the first has been inserted by then
    // and must be rolled back. cleanup drops the trigger.
    TestDatabase::Exec(QStringLiteral(
        "Create Trigger LAN_FALHA Before Insert On LAN For Each Row Begin If NEW.LOT Like '% - 2 / 3' Then "
        "Signal SqlState '45000' Set Message_Text = 'falha injetada'; End If; End"));
    ScriptedMessages msgs;
    auto form = OpenPostings(PostingFormTexts::Credit());
    StartNew(form.get(), QDate(2024, 1, 31), QStringLiteral("10,00"), QStringLiteral("NF 9"));
    Installments(form.get(), 1, 3);
    form->B_GRAVARClick();
    QCOMPARE(msgs.shown().size(), 1);
    QVERIFY2(msgs.lastText().contains(QStringLiteral("falha injetada")), qPrintable(msgs.lastText()));
    QVERIFY(Postings().isEmpty());
    // The log row of the first installment goes with it: postings and log are written in one
    // transaction.
    QVERIFY(LogRows().isEmpty());
    // Still editing, with what was typed.
    QVERIFY(form->InEditMode());
    QCOMPARE(form->LineField(QStringLiteral("EditDOC"))->text(), QStringLiteral("NF 9"));
    QCOMPARE(form->FieldValue(QStringLiteral("EditPAR_F")), QStringLiteral("3.00"));
}

void TestPostingEntryForm::seriesPastTheLastKeyIsRefused()
{
    // Leaves a single key, 999999, for three installments.
    Write({QStringLiteral("999998")});
    ScriptedMessages msgs;
    auto form = OpenPostings(PostingFormTexts::Credit());
    StartNew(form.get(), QDate(2024, 1, 31));
    Installments(form.get(), 1, 3);
    form->B_GRAVARClick();
    QCOMPARE(msgs.shown().size(), 1);
    QVERIFY2(msgs.lastText().startsWith(QStringLiteral("Não é possivel cadastrar mais ")), qPrintable(msgs.lastText()));
    // The first installment would still have had a key, but the series is refused whole, so just
    // the posting written above remains.
    QCOMPARE(Postings().size(), 1);
    QVERIFY(LogRows().isEmpty());
}

// Supplies main with the application object the widgets need. The moc output is included below
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestPostingEntryForm)
#include "tst_posting_entry_form.moc"
