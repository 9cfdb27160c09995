// The contracts and fixed costs form: its search statements and filters, the
// sums and colours of a list, the duplicate test and the continuous insert,
// the deletion logged before its question, and the monthly postings of the
// listed rows (keys, amounts and REF written, two runs, the empty list, a
// failure in the middle, a year that is not four digits, the key range).
#include "finance/contract_form.h"

#include "common/clock.h"
#include "common/sql.h"
#include "common/widgets/edit_mask.h"
#include "common/widgets/float_edit.h"
#include "common/widgets/lookup_pair.h"
#include "posting_fixture.h"
#include "support/scripted_messages.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QtTest>

using namespace PostingFixture;

namespace {

// The members are filled by position, as in {"000002", "C"}, so their order is part of what
// callers rely on. With the key alone the row is an active fixed cost (type D, status 0) of
// 100.00, due on day 10.
struct Contract {
    QString key;
    QString type = QStringLiteral("D");
    QString counterparty = QStringLiteral("000001");
    // Goes into the Insert without quotes, so it must be a plain SQL number with a decimal point:
    // 1500.10, not 1500,10.
    QString amount = QStringLiteral("100.00");
    QString dueDay = QStringLiteral("10");
    // Moves the month named in a generated history: 0 is the month before the one chosen, 1 the
    // same month, 2 the month after. For February 2012 that gives 01, 02 and 03 / 2012.
    QString ref = QStringLiteral("1");
    // 0 is active and 1 inactive; the form opens with the filter on active rows.
    QString status = QStringLiteral("0");
    QString due = QStringLiteral("2010-03-05");
    QString doc = QStringLiteral("NF 1");
    QString history = QStringLiteral("ALUGUEL");
};

// Writes the row straight to the table, past the form's own checks. The Insert names no columns,
// so its 17 values must stay in the order of the CONFIX columns. Texts pass through SqlQuote so
// that a history such as MENSALIDADE D'ÁGUA stays one literal.
void WriteContract(const Contract &c)
{
    TestDatabase::Exec(QStringLiteral("Insert Into CONFIX Values (") + SqlQuote(c.key) + ", " + SqlQuote(c.type)
                       + ", '001', " + SqlQuote(c.counterparty) + ", '00001', '001', " + SqlQuote(c.doc)
                       + ", '2010-01-01', " + SqlQuote(c.due) + ", " + SqlQuote(c.history) + ", 'Sim', " + c.amount
                       + ", '001', " + SqlQuote(c.dueDay) + ", " + SqlQuote(c.ref) + ", " + SqlQuote(c.status)
                       + ", 'obs')");
}

// The caller owns the form. It is shown with an empty list: a test must click B_PESQ or call
// Search before it looks at rows or generates postings.
std::unique_ptr<TFCONFIX_P> OpenContracts()
{
    auto form = std::make_unique<TFCONFIX_P>();
    form->show();
    return form;
}

// Every row of every type and status, by code.
void ListAll(TFCONFIX_P *form)
{
    // Index 2 in both boxes is "no filter": neither TIP nor STATUS then appears in the statement.
    form->CB_TIP->setCurrentIndex(2);
    form->CB_CONFIX->setCurrentIndex(2);
    Search(form, 0, QString());
}

// Works on the rows listed at that moment, so the search comes first. The month counts from 1
// while the box counts from 0, hence the minus one. The year is taken as text so that a test can
// hand in one that must be refused.
void Generate(TFCONFIX_P *form, int month, const QString &year)
{
    form->CB_MES->setCurrentIndex(month - 1);
    SetMaskedText(form->EditANO, year);
    // The click may ask a question before it returns, so the answer has to be queued in
    // ScriptedMessages beforehand.
    form->B_FinanceiroClick();
}

// Ordered by key, so that a posting written before the run comes first and can be skipped with
// mid(1). LOT is the last column and stays empty in generated rows, which is why the expected
// lines end in a bar.
QStringList Postings()
{
    return TestDatabase::Rows(QStringLiteral(
        "Select ID_LAN, TIP, DAT_E, DAT_V, HIS, VLR, SLD, MUL, VLR_BX, REF, LOT From LAN Order By ID_LAN"));
}

// Novo with the page filled as a user would.
void FillNew(TFCONFIX_P *form, const QString &doc, const QString &counterparty = QStringLiteral("000001"))
{
    form->B_NOVOClick();
    // A failed QVERIFY returns from this helper, not from the test that called it; the failure is
    // recorded and the caller goes on.
    QVERIFY(form->InEditMode());
    form->Pairs.PMV->ShowCode(QStringLiteral("001"));
    form->Pairs.TIP_DOC->ShowCode(QStringLiteral("001"));
    form->Pairs.CADGER->ShowCode(counterparty);
    // A different account from the 00001 that WriteContract stores, so the value read back can
    // only have come from the page.
    form->Pairs.PLC->ShowCode(QStringLiteral("00002"));
    form->Pairs.TIP_COB->ShowCode(QStringLiteral("001"));
    form->LineField(QStringLiteral("EditDOC"))->setText(doc);
    // A quote and a backslash in one text: both have to be escaped in the Insert and come back
    // unchanged.
    form->LineField(QStringLiteral("EditHIS"))->setText(QStringLiteral("LUZ D'ÁGUA \\ SEDE"));
    // Typed with the point for thousands and the comma for decimals; the table reads it back as
    // 1234,56.
    form->AmountField(QStringLiteral("EditVLR"))->setText(QStringLiteral("1.234,56"));
}

} // namespace

// Qt Test runs the private slots in the order they are declared here, with init before and cleanup
// after each test. A slot ending in _data supplies the rows for the test of the same name.
class TestContractForm : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void openingListsNothingAndSetsTheMonth();
    void statements_data();
    void statements();
    void searchByCounterpartyAndByDueDate();
    void sumsAndColours();
    void newRowDefaults();
    void insertWritesTheRowAndStartsTheNext();
    void requiredFieldsInOrder();
    void duplicateDocumentRefusedOnInsert();
    void newKeyPastTheLastRefused();
    void billingTypePairTakesAnyKind();
    void alterationRelistsAndLogs();
    void deletionLoggedBeforeTheQuestion();
    void generationWritesTheListedRows();
    void generationTwiceAndEmptyList();
    void generationFollowsTheFilters();
    void generationFailureLeavesNothing();
    void generationRefusesABadYear_data();
    void generationRefusesABadYear();
    void generationPastTheLastKeyRefused();
    void printedList();
};

// A QSKIP here skips the whole class, so a machine without the database server reports skipped
// tests instead of failed ones.
void TestContractForm::initTestCase()
{
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
}

// Empties the tables before each test, so that keys and counts can be stated exactly. The fixed
// date, 20/01/2011, is behind the expected default month and year, the date of a new row and the
// issue date of generated postings.
void TestContractForm::init()
{
    UseBuiltInUser();
    ClearPostingTables();
    // A run broken off between creating this trigger and dropping it would leave it standing, and
    // it would then refuse the posting D000002 that other tests generate.
    TestDatabase::Exec(QStringLiteral("Drop Trigger If Exists LAN_FAIL"));
    TestDatabase::Exec(QStringLiteral("Delete From CONFIX"));
    Clock::Fix(QDateTime(QDate(2011, 1, 20), QTime(9, 0, 0)));
}

// Qt Test calls this after a failed test as well, so the date set in init is replaced by a null
// QDateTime whatever the outcome.
void TestContractForm::cleanup()
{
    Clock::Fix(QDateTime());
}

void TestContractForm::openingListsNothingAndSetsTheMonth()
{
    // With a row in the table, an empty list shows that opening the form ran no search, not that
    // there was nothing to find.
    WriteContract({QStringLiteral("000001")});
    auto form = OpenContracts();
    QCOMPARE(form->windowTitle(), QStringLiteral("Manutenção de Contratos e Custos Fixos"));
    QCOMPARE(ListedKeys(form.get()), QStringList());
    // The opening filters: both types, active rows only. The month and the year follow from the
    // fixed clock.
    QCOMPARE(form->CB_TIP->currentText(), QStringLiteral("Todos"));
    QCOMPARE(form->CB_CONFIX->currentText(), QStringLiteral("Ativos"));
    QCOMPARE(form->CB_MES->currentText(), QStringLiteral("Janeiro"));
    QCOMPARE(MaskedText(form->EditANO), QStringLiteral("2011"));
    QCOMPARE(form->LabelSLD->text(), QStringLiteral("0,00"));
    // The search button alone is enough to list the row, because the opening filters let an active
    // contract of either type through.
    form->B_PESQClick();
    QCOMPARE(ListedKeys(form.get()), QStringList{"000001"});
}

// Type 0 is fixed costs (D), 1 contracts (C), 2 both; status 0 is active, 1 inactive, 2 both. The
// tail is what must follow "Where 1=1" to the last character, the line break before Order By
// included.
void TestContractForm::statements_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("anywhere");
    QTest::addColumn<QString>("tail");
    // With no text and no filters nothing is added to the condition; rows are ordered by code,
    // then by due date.
    QTest::newRow("all, by code") << 2 << 2 << 0 << QString() << false << QStringLiteral("\nOrder By ID_CONFIX, DAT_V");
    QTest::newRow("fixed costs, active")
        << 0 << 0 << 0 << QString() << false
        << QStringLiteral(" and (CONFIX.TIP = 'D') and (CONFIX.STATUS = '0')\nOrder By ID_CONFIX, DAT_V");
    QTest::newRow("contracts, inactive")
        << 1 << 1 << 0 << QString() << false
        << QStringLiteral(" and (CONFIX.TIP = 'C') and (CONFIX.STATUS = '1')\nOrder By ID_CONFIX, DAT_V");
    // Column 2 searches the joined counterparty name, not its code. The text condition stands
    // before the status one, and without "anywhere" the percent sign follows the text only.
    QTest::newRow("counterparty name")
        << 2 << 0 << 2 << QStringLiteral("MA") << false
        << QStringLiteral(" and (CADGER.NOM LIKE 'MA%') and (CONFIX.STATUS = '0')\nOrder By CADGERNOM, DAT_V");
    // "Anywhere" puts a percent sign on both sides, and the quote in D'A reaches the statement as
    // \' so that it does not end the literal.
    QTest::newRow("history anywhere, quote")
        << 2 << 2 << 7 << QStringLiteral("D'A") << true
        << QStringLiteral(" and (HIS LIKE '%D\\'A%')\nOrder By HIS, DAT_V");
    // A complete date becomes an equality on the ISO form, 05/03/2010 to '2010-03-05'. DAT_V is
    // already the ordering column, so it is not repeated as the second key.
    QTest::newRow("due date in full")
        << 0 << 2 << 10 << QStringLiteral("05/03/2010") << false
        << QStringLiteral(" and (DAT_V = '2010-03-05') and (CONFIX.TIP = 'D')\nOrder By DAT_V");
    // An incomplete date adds no condition: the search lists the rows in order of due date instead
    // of finding none.
    QTest::newRow("due date incomplete") << 2 << 2 << 10 << QStringLiteral("05/03") << false
                                         << QStringLiteral("\nOrder By DAT_V");
}

void TestContractForm::statements()
{
    QFETCH(int, type);
    QFETCH(int, status);
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(bool, anywhere);
    QFETCH(QString, tail);
    auto form = OpenContracts();
    // The boxes are set before Search, since the statement takes up the filters as they stand when
    // the search runs.
    form->CB_TIP->setCurrentIndex(type);
    form->CB_CONFIX->setCurrentIndex(status);
    Search(form.get(), column, text, anywhere);
    // The table is empty in this test; it is the text of the statement that is checked, not its
    // rows.
    const QString sql = form->LastListStatement();
    QVERIFY2(sql.startsWith(QStringLiteral("Select CONFIX.*, PMV.NOM as PMVNOM, CADGER.NOM as CADGERNOM")), qPrintable(sql));
    QVERIFY2(sql.contains(QStringLiteral("INNER JOIN TIP_COB ON CONFIX.ID_TIP_COB = TIP_COB.ID_TIP_COB Where 1=1")),
             qPrintable(sql));
    // 9 is the length of "Where 1=1". Since that condition is true for each row, every filter can
    // be appended as " and ..." without knowing whether it is the first.
    QCOMPARE(sql.mid(sql.indexOf(QStringLiteral("Where 1=1")) + 9), tail);
}

void TestContractForm::searchByCounterpartyAndByDueDate()
{
    Contract a{QStringLiteral("000001")};
    a.counterparty = QStringLiteral("000002"); // BETA SA
    WriteContract(a);
    Contract b{QStringLiteral("000002")};
    // One day after the first contract, so a search for 05/03/2010 must leave this one out.
    b.due = QStringLiteral("2010-03-06");
    WriteContract(b);
    Contract c{QStringLiteral("000003")};
    c.counterparty = QStringLiteral("000003"); // O'BRIEN & FILHOS
    c.due = QStringLiteral("2010-01-02");
    WriteContract(c);
    auto form = OpenContracts();
    form->B_PESQClick();
    Search(form.get(), 2, QStringLiteral("BE"));
    QCOMPARE(ListedKeys(form.get()), QStringList{"000001"});
    // The quote in the search text has to arrive as part of the name, not as the end of the
    // literal.
    Search(form.get(), 2, QStringLiteral("O'B"));
    QCOMPARE(ListedKeys(form.get()), QStringList{"000003"});
    Search(form.get(), 10, QStringLiteral("05/03/2010"));
    QCOMPARE(ListedKeys(form.get()), QStringList{"000001"});
    Search(form.get(), 10, QStringLiteral("05/03/20"));
    // The year is not complete, so the three rows are listed by due date: 02/01, 05/03 and 06/03.
    // That differs from the order of the codes, which shows the sorting.
    QCOMPARE(ListedKeys(form.get()), (QStringList{"000003", "000001", "000002"}));
}

void TestContractForm::sumsAndColours()
{
    Contract fixed{QStringLiteral("000001")};
    fixed.amount = QStringLiteral("1500.10");
    WriteContract(fixed);
    Contract contract{QStringLiteral("000002"), QStringLiteral("C")};
    contract.amount = QStringLiteral("2000.30");
    WriteContract(contract);
    // Its 100.00 would raise the sum of the contracts to 2100,30 if the active filter let it in.
    Contract inactive{QStringLiteral("000003"), QStringLiteral("C")};
    inactive.status = QStringLiteral("1");
    WriteContract(inactive);
    auto form = OpenContracts();
    form->B_PESQClick();
    Search(form.get(), 0, QString());
    QCOMPARE(ListedKeys(form.get()), (QStringList{"000001", "000002"}));
    // LabelPAG adds up the fixed costs (D), LabelREC the contracts (C), and LabelSLD is the second
    // less the first: 2000,30 - 1500,10 = 500,20.
    QCOMPARE(form->LabelPAG->text(), QStringLiteral("1500,10"));
    QCOMPARE(form->LabelREC->text(), QStringLiteral("2000,30"));
    QCOMPARE(form->LabelSLD->text(), QStringLiteral("500,20"));
    // The bar-separated cells give the column numbers used below: 3 is the history and 6 the
    // amount.
    QCOMPARE(GridRows(form.get()).first(),
             QStringLiteral("000001|D|ACME LTDA|ALUGUEL|NF 1|10|1500,10|05/03/2010"));
    auto *model = form->G_LISTA->model();
    // Red for a fixed cost and blue for a contract. The two checks use different columns, so the
    // colour is not bound to one cell.
    QCOMPARE(model->data(model->index(0, 3), Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    QCOMPARE(model->data(model->index(1, 6), Qt::ForegroundRole).value<QColor>(), QColor(Qt::blue));
    // Only fixed costs: the balance goes negative.
    form->CB_TIP->setCurrentIndex(0);
    // Changing the box does not stand in for a search here; the list and its sums are read again
    // by this call. With no contracts listed the balance is 0,00 - 1500,10.
    Search(form.get(), 0, QString());
    QCOMPARE(form->LabelREC->text(), QStringLiteral("0,00"));
    QCOMPARE(form->LabelSLD->text(), QStringLiteral("-1500,10"));
    // A search the server fails lists nothing, and no totals beside it.
    ScriptedMessages messages;
    SearchWhileTableAway(form.get(), QStringLiteral("CONFIX"));
    QCOMPARE(messages.shown().size(), 1);
    QCOMPARE(ListedKeys(form.get()), QStringList{});
    // Before the failed search two of these labels read 1500,10 and -1500,10, so the zeros show
    // that a failure resets them.
    QCOMPARE((QStringList{form->LabelPAG->text(), form->LabelREC->text(), form->LabelSLD->text()}),
             (QStringList{"0,00", "0,00", "0,00"}));
}

void TestContractForm::newRowDefaults()
{
    auto form = OpenContracts();
    form->B_NOVOClick();
    QVERIFY(form->InEditMode());
    // The code stays empty while the entry is open; it is given when the row is saved.
    QCOMPARE(form->EditCOD->text(), QString());
    QCOMPARE(form->FieldValue(QStringLiteral("EditTIP")), QStringLiteral("C"));
    QCOMPARE(form->FieldValue(QStringLiteral("EditCTB")), QStringLiteral("Não"));
    QCOMPARE(form->FieldValue(QStringLiteral("EditDIA_V")), QStringLiteral("15"));
    QCOMPARE(form->FieldValue(QStringLiteral("EditREF")), QStringLiteral("1"));
    QCOMPARE(form->FieldValue(QStringLiteral("EditSTATUS")), QStringLiteral("0"));
    // FieldValue gives the value in its database form, an ISO date and a decimal point, not as the
    // widget displays it.
    QCOMPARE(form->FieldValue(QStringLiteral("EditDAT_I")), QStringLiteral("2011-01-20"));
    QCOMPARE(form->FieldValue(QStringLiteral("EditVLR")), QStringLiteral("0.00"));
    QCOMPARE(form->Pairs.PMV->Code(), QString());
    // On the page a contract is green, whereas the list paints it blue; a fixed cost is red in
    // both.
    QVERIFY(form->ComboField(QStringLiteral("EditTIP"))->styleSheet().contains(QStringLiteral("green")));
    // The colour must follow a change of the type at once, without a save or a new search.
    form->ComboField(QStringLiteral("EditTIP"))->setCurrentText(QStringLiteral("D"));
    QVERIFY(form->ComboField(QStringLiteral("EditTIP"))->styleSheet().contains(QStringLiteral("red")));
}

void TestContractForm::insertWritesTheRowAndStartsTheNext()
{
    // The highest key in the table; the new row has to take the next one, 000008.
    WriteContract({QStringLiteral("000007")});
    ScriptedMessages messages;
    auto form = OpenContracts();
    // The row is saved as inactive below. Under the opening filter, active only, it would not
    // appear in the list checked at the end.
    form->CB_CONFIX->setCurrentIndex(2);
    FillNew(form.get(), QStringLiteral("NF 9"));
    form->ComboField(QStringLiteral("EditDIA_V"))->setCurrentText(QStringLiteral("31"));
    // The position of the button in RB_REF is the value stored in REF, here 2.
    form->RB_REF[2]->setChecked(true);
    form->ComboField(QStringLiteral("EditSTATUS"))->setCurrentIndex(1);
    // A line break, quotes and a letter outside ASCII in the notes, to be read back exactly as
    // typed.
    form->SetFieldValue(QStringLiteral("EditOBS"), QStringLiteral("linha 1\nlinha 'dois' ç"));
    form->B_GRAVARClick();
    QCOMPARE(messages.texts(), QStringList());
    // Reads the columns in table order, so it also shows that each field landed in its own column.
    // No date was filled in: both come from the fixed clock.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select * From CONFIX Where ID_CONFIX = '000008'")),
             QStringList{"000008|C|001|000001|00002|001|NF 9|20/01/2011|20/01/2011|LUZ D'ÁGUA \\ SEDE|Não|1234,56|"
                         "001|31|2|1|linha 1\nlinha 'dois' ç"});
    // The parts are the form, the key, the action and the text; action 0 is an insert.
    QCOMPARE(LogRows(), QStringList{"FCONFIX|000008|0|FCONFIX - Inserindo Dados"});
    // The next one at once, with the new row already listed.
    QVERIFY(form->InEditMode());
    QCOMPARE(form->EditCOD->text(), QString());
    // Back to the default 15 from the 31 just saved: the next entry starts afresh and does not
    // carry the last one over.
    QCOMPARE(form->FieldValue(QStringLiteral("EditDIA_V")), QStringLiteral("15"));
    QCOMPARE(ListedKeys(form.get()), (QStringList{"000007", "000008"}));
}

void TestContractForm::requiredFieldsInOrder()
{
    ScriptedMessages messages;
    auto form = OpenContracts();
    // The document number is left empty on purpose: it is not a required field, so it must not
    // produce a message of its own.
    FillNew(form.get(), QString());
    const QList<QPair<LookupPair *, QString>> pairs = {
        {form->Pairs.PMV, QStringLiteral("Nenhuma Pasta de Movimentação informada! Favor verificar.")},
        {form->Pairs.TIP_DOC, QStringLiteral("Nenhum Tipo de Documento informado! Favor verificar.")},
        {form->Pairs.CADGER, QStringLiteral("Nenhum Cadastro informado! Favor verificar.")},
        {form->Pairs.PLC, QStringLiteral("Nenhum Centro de Custos informado! Favor verificar.")},
        {form->Pairs.TIP_COB, QStringLiteral("Nenhum Tipo de Cobrança informado! Favor verificar.")},
    };
    // One pair is emptied at a time while the others stay filled, so the message can only come
    // from that pair. It is filled again before the next turn.
    for (const auto &[pair, message] : pairs) {
        pair->Clear();
        messages.clear();
        form->B_GRAVARClick();
        QCOMPARE(messages.lastText(), message);
        // The codes differ in width: five digits for PLC, six for CADGER and three for the others.
        pair->ShowCode(pair == form->Pairs.PLC ? QStringLiteral("00001")
                       : pair == form->Pairs.CADGER ? QStringLiteral("000001")
                                                    : QStringLiteral("001"));
    }
    form->LineField(QStringLiteral("EditHIS"))->clear();
    form->B_GRAVARClick();
    QCOMPARE(messages.lastText(), QStringLiteral("Nenhum Histórico informado! Favor verificar."));
    // None of the six refused saves may have left a row behind.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From CONFIX")).toInt(), 0);
}

void TestContractForm::duplicateDocumentRefusedOnInsert()
{
    // This row is a fixed cost while a new entry starts as a contract, so the same document and
    // counterparty count as a duplicate across the two types.
    Contract existing{QStringLiteral("000004")};
    existing.doc = QStringLiteral("NF 9");
    WriteContract(existing);
    ScriptedMessages messages;
    auto form = OpenContracts();
    FillNew(form.get(), QStringLiteral("NF 9"));
    form->B_GRAVARClick();
    QCOMPARE(messages.lastText(),
             QStringLiteral("Contrato / Custo Fixo já cadastrado com o Código [ '000004' ]! Favor verificar."));
    // The focus goes to the document number, the field the clerk has to correct.
    QCOMPARE(form->focusWidget(), form->Field(QStringLiteral("EditDOC")));
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From CONFIX")).toInt(), 1);
    // Another counterparty is another contract.
    form->Pairs.CADGER->ShowCode(QStringLiteral("000002"));
    // The refusal left the page filled in, so changing the counterparty is enough to save it.
    messages.clear();
    form->B_GRAVARClick();
    QCOMPARE(messages.texts(), QStringList());
    // An empty document number is never taken for a duplicate.
    for (int i = 0; i < 2; ++i) {
        // The second turn is the real check: by then a row with the same counterparty and an empty
        // number exists.
        FillNew(form.get(), QString());
        form->B_GRAVARClick();
    }
    QCOMPARE(messages.texts(), QStringList());
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From CONFIX Where DOC = ''")).toInt(), 2);
}

void TestContractForm::newKeyPastTheLastRefused()
{
    // Keys have six digits, so there is none left after this one.
    WriteContract({QStringLiteral("999999")});
    ScriptedMessages messages;
    auto form = OpenContracts();
    FillNew(form.get(), QStringLiteral("NF 9"));
    form->B_GRAVARClick();
    QCOMPARE(messages.texts(), QStringList{RegisterFullMessage(form->DES)});
    // With an empty DES the comparison above would still hold, although the message would name no
    // register.
    QVERIFY(!form->DES.isEmpty());
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_CONFIX From CONFIX")), QStringList{"999999"});
    // The refused entry stays open, so what was typed is not lost.
    QVERIFY(form->InEditMode());
}

void TestContractForm::billingTypePairTakesAnyKind()
{
    // A slip or guide form opened before left its kind behind.
    AppState().BillingKind = QStringLiteral("E");
    auto form = OpenContracts();
    form->B_NOVOClick();
    // Setting the text does not move the focus, so the handler for leaving the field is called
    // directly. It completes 1 to 001 and fetches the name.
    form->Pairs.TIP_COB->CodeEdit->setText(QStringLiteral("1"));
    form->Pairs.TIP_COB->CodeExit();
    QCOMPARE(AppState().BillingKind, QString());
    QCOMPARE(form->Pairs.TIP_COB->Code(), QStringLiteral("001"));
    QCOMPARE(form->Pairs.TIP_COB->Name(), QStringLiteral("CARTEIRA"));
}

void TestContractForm::alterationRelistsAndLogs()
{
    WriteContract({QStringLiteral("000001")});
    ScriptedMessages messages;
    auto form = OpenContracts();
    form->B_PESQClick();
    StartEdit(form.get(), QStringLiteral("000001"));
    QVERIFY(form->InEditMode());
    // The row stores only the counterparty's code; the name has to be looked up when the page
    // opens.
    QCOMPARE(form->Pairs.CADGER->Name(), QStringLiteral("ACME LTDA"));
    // The stored day, not the 15 that a new entry starts with.
    QCOMPARE(form->FieldValue(QStringLiteral("EditDIA_V")), QStringLiteral("10"));
    QCOMPARE(form->focusWidget(), form->Field(QStringLiteral("EditDOC")));
    form->ComboField(QStringLiteral("EditSTATUS"))->setCurrentIndex(1);
    form->B_GRAVARClick();
    QCOMPARE(messages.texts(), QStringList());
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select STATUS From CONFIX")), QStringLiteral("1"));
    // Action 1 is an alteration. Exactly one row is expected, so opening the page for editing logs
    // nothing.
    QCOMPARE(LogRows(), QStringList{"FCONFIX|000001|1|FCONFIX - Alterando Dados"});
    // Listed again: an inactive row leaves the active list.
    QVERIFY(!form->InEditMode());
    QCOMPARE(ListedKeys(form.get()), QStringList());
}

void TestContractForm::deletionLoggedBeforeTheQuestion()
{
    WriteContract({QStringLiteral("000001")});
    WriteContract({QStringLiteral("000002")});
    ScriptedMessages messages;
    auto form = OpenContracts();
    form->B_PESQClick();
    // The question is asked inside DeleteRow, so its answer has to be queued first.
    messages.answer(false);
    DeleteRow(form.get(), QStringLiteral("000001"));
    QCOMPARE(messages.lastText(), QStringLiteral("Deseja realmente excluir o Contrato / Custo Fixo \"[ 000001 ]\"?"));
    // Action 2 is a deletion. The row is in the log although the answer was No and the contract is
    // still there.
    QCOMPARE(LogRows(), QStringList{"FCONFIX|000001|2|FCONFIX - Excluindo Dados"});
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From CONFIX")).toInt(), 2);
    messages.answer(true);
    DeleteRow(form.get(), QStringLiteral("000001"));
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From CONFIX")).toInt(), 1);
    QCOMPARE(ListedKeys(form.get()), QStringList{"000002"});
    // The refused and the confirmed attempt logged one row each, so two log rows stand for a
    // single deleted contract.
    QCOMPARE(LogRows().size(), 2);
}

void TestContractForm::generationWritesTheListedRows()
{
    WriteContract(Contract{QStringLiteral("000001")});
    // The highest posting key; the three new postings must follow it as 000041 to 000043.
    Posting existing{QStringLiteral("000040")};
    PostingFixture::Write(existing);
    Contract fixed{QStringLiteral("000012")};
    fixed.amount = QStringLiteral("1500.00");
    // February 2012 has 29 days, so day 30 is brought back to 29/02/2012 and does not run over
    // into March.
    fixed.dueDay = QStringLiteral("30");
    // Month before: with February 2012 chosen, the history names 01 / 2012 while the due date
    // stays in February.
    fixed.ref = QStringLiteral("0");
    WriteContract(fixed);
    Contract contract{QStringLiteral("000013"), QStringLiteral("C")};
    contract.dueDay = QStringLiteral("05");
    // Month after: the history names 03 / 2012, again with a due date in February.
    contract.ref = QStringLiteral("2");
    contract.history = QStringLiteral("MENSALIDADE D'ÁGUA");
    WriteContract(contract);
    ScriptedMessages messages;
    auto form = OpenContracts();
    form->B_PESQClick();
    Search(form.get(), 0, QString());
    QCOMPARE(ListedKeys(form.get()), (QStringList{"000001", "000012", "000013"}));
    Generate(form.get(), 2, QStringLiteral("2012"));
    QCOMPARE(messages.texts(), QStringList{TFCONFIX_P::kGenerated});
    QCOMPARE(messages.shown().last().caption, QStringLiteral("ATENÇÃO"));
    // A finished transfer is news, not a warning.
    QCOMPARE(messages.shown().last().icon, MessageIcon::Information);
    // mid(1) skips posting 000040. The issue date is the fixed today, the balance equals the
    // amount, and REF joins type and code, as in D000012, which leads back to the contract.
    QCOMPARE(Postings().mid(1),
             (QStringList{"000041|D|20/01/2011|10/02/2012|ALUGUEL - 02 / 2012|100,00|100,00|0,00|0,00|D000001|",
                          "000042|D|20/01/2011|29/02/2012|ALUGUEL - 01 / 2012|1500,00|1500,00|0,00|0,00|D000012|",
                          "000043|C|20/01/2011|05/02/2012|MENSALIDADE D'ÁGUA - 03 / 2012|100,00|100,00|0,00|0,00|"
                          "C000013|"}));
    // Nothing is logged and the list stays as it was.
    QCOMPARE(LogRows(), QStringList());
    QCOMPARE(ListedKeys(form.get()), (QStringList{"000001", "000012", "000013"}));
}

void TestContractForm::generationTwiceAndEmptyList()
{
    WriteContract({QStringLiteral("000001")});
    // One contract of each type, so the question below must count two and REF takes both forms,
    // D000001 and C000002.
    WriteContract({QStringLiteral("000002"), QStringLiteral("C")});
    ScriptedMessages messages;
    auto form = OpenContracts();
    form->B_PESQClick();
    ListAll(form.get());
    Generate(form.get(), 1, QStringLiteral("2011"));
    QCOMPARE(messages.texts(), QStringList{TFCONFIX_P::kGenerated});
    // The same month again asks first, No by default; No writes nothing.
    const QString question =
        QStringLiteral("Já existem lançamentos de 01/2011 para 2 contrato(s). Deseja lançar novamente?");
    messages.clear();
    // No answer is queued this time, so the question falls back on its default, No.
    Generate(form.get(), 1, QStringLiteral("2011"));
    QCOMPARE(messages.texts(), QStringList{question});
    QVERIFY(messages.shown().first().question);
    QVERIFY(messages.shown().first().defaultNo);
    QCOMPARE(messages.unansweredQuestions(), 1);
    // Still the two postings of the first run.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From LAN")).toInt(), 2);
    // Another month is not asked about; Yes writes the month again.
    messages.clear();
    // Due dates in February are not covered by the January postings, so two more are written
    // without a question.
    Generate(form.get(), 2, QStringLiteral("2011"));
    QCOMPARE(messages.texts(), QStringList{TFCONFIX_P::kGenerated});
    messages.clear();
    messages.answer(true);
    Generate(form.get(), 1, QStringLiteral("2011"));
    QCOMPARE(messages.texts(), (QStringList{question, TFCONFIX_P::kGenerated}));
    // Grouped by contract within January: two postings for each, one from the first run and one
    // from the confirmed repeat.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select REF, Count(*) From LAN Where Month(DAT_V) = 1 "
                                               "Group By REF Order By REF")),
             (QStringList{"C000002|2", "D000001|2"}));
    // A search that lists nothing: nothing written, the message all the same.
    Search(form.get(), 0, QStringLiteral("999"));
    QCOMPARE(ListedKeys(form.get()), QStringList());
    messages.clear();
    // January is already posted, but with no listed contracts there is nothing to ask about.
    Generate(form.get(), 1, QStringLiteral("2011"));
    QCOMPARE(messages.texts(), QStringList{TFCONFIX_P::kGenerated});
    // Two postings each from the first January run, the February run and the confirmed repeat: 6,
    // with none added by the empty list.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From LAN")).toInt(), 6);
}

void TestContractForm::generationFollowsTheFilters()
{
    WriteContract({QStringLiteral("000001")});
    Contract inactive{QStringLiteral("000002")};
    inactive.status = QStringLiteral("1");
    WriteContract(inactive);
    ScriptedMessages messages;
    auto form = OpenContracts();
    form->B_PESQClick();
    Search(form.get(), 0, QString());
    // The form opened on active rows, so contract 000002 is not listed and gets no posting.
    Generate(form.get(), 3, QStringLiteral("2010"));
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select REF, HIS From LAN")), QStringList{"D000001|ALUGUEL - 03 / 2010"});
    // "Todos" lists the inactive row, and what is listed is generated (the
    // month again for the row already posted, as the clerk confirms).
    form->CB_CONFIX->setCurrentIndex(2);
    Search(form.get(), 0, QString());
    // Contract 000001 already has a posting in March 2010, which brings up the question.
    messages.answer(true);
    Generate(form.get(), 3, QStringLiteral("2010"));
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From LAN Where REF = 'D000002'")).toInt(), 1);
}

void TestContractForm::generationFailureLeavesNothing()
{
    for (const char *key : {"000001", "000002", "000003"})
        WriteContract({QString::fromLatin1(key)});
    // The trigger refuses the second of three contracts. By then the first posting has been
    // inserted, so an empty table afterwards proves that it was rolled back.
    TestDatabase::Exec(QStringLiteral(
        "Create Trigger LAN_FAIL Before Insert On LAN For Each Row "
        "If NEW.REF = 'D000002' Then Signal SQLSTATE '45000' Set MESSAGE_TEXT = 'recusado pelo teste'; End If"));
    ScriptedMessages messages;
    auto form = OpenContracts();
    form->B_PESQClick();
    Search(form.get(), 0, QString());
    Generate(form.get(), 5, QStringLiteral("2011"));
    // Dropped before the checks, since a failed check leaves the test at once.
    TestDatabase::Exec(QStringLiteral("Drop Trigger LAN_FAIL"));
    QCOMPARE(messages.shown().size(), 1);
    QVERIFY2(messages.lastText().contains(QStringLiteral("recusado pelo teste")), qPrintable(messages.lastText()));
    QVERIFY(!messages.texts().contains(TFCONFIX_P::kGenerated));
    // The run is one transaction: the first posting must not survive the refusal of the second.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From LAN")).toInt(), 0);
}

void TestContractForm::generationRefusesABadYear_data()
{
    QTest::addColumn<QString>("year");
    QTest::newRow("three digits") << QStringLiteral("201");
    QTest::newRow("empty") << QString();
}

void TestContractForm::generationRefusesABadYear()
{
    QFETCH(QString, year);
    WriteContract({QStringLiteral("000001")});
    ScriptedMessages messages;
    auto form = OpenContracts();
    form->B_PESQClick();
    Search(form.get(), 0, QString());
    Generate(form.get(), 5, year);
    // This is the single message, so the year is checked before a question is asked or success
    // reported.
    QCOMPARE(messages.texts(), QStringList{TFCONFIX_P::kBadYear});
    // The clerk is put back in the field that was refused.
    QCOMPARE(form->focusWidget(), form->EditANO);
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From LAN")).toInt(), 0);
}

void TestContractForm::generationPastTheLastKeyRefused()
{
    WriteContract({QStringLiteral("000001")});
    WriteContract({QStringLiteral("000002")});
    // One key, 999999, is left and two contracts are listed. The run has to be refused as a whole,
    // not stopped after its first posting.
    TestDatabase::Exec(QStringLiteral("Insert Into LAN (ID_LAN, TIP) Values ('999998', 'C')"));
    ScriptedMessages messages;
    auto form = OpenContracts();
    form->B_PESQClick();
    Search(form.get(), 0, QString());
    Generate(form.get(), 5, QStringLiteral("2011"));
    // The message names the register of postings, because it is their key range that has run out,
    // not that of the contracts.
    QCOMPARE(messages.texts(), QStringList{RegisterFullMessage(QStringLiteral("Lançamentos Financeiros"))});
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From LAN")).toInt(), 1);
}

void TestContractForm::printedList()
{
    Contract a{QStringLiteral("000001")};
    a.amount = QStringLiteral("1500.00");
    WriteContract(a);
    ScriptedMessages messages;
    auto form = OpenContracts();
    form->B_PESQClick();
    Search(form.get(), 0, QString());
    const ReportDocument doc = Print(form.get());
    QVERIFY(!doc.find(QStringLiteral("Listagem de Contratos e Custos Fixos")).isEmpty());
    const QList<QStringList> lines = Lines(doc);
    QVERIFY(lines.contains(QStringList{"Código", "Nome", "Plano de Contas", "Vencimento", "Dia Vcto", "Valor"}));
    // Amounts are printed with a point for thousands, 1.500,00, whereas the grid shows none.
    QVERIFY(lines.contains(QStringList{"000001", "ACME LTDA", "ALUGUEL", "05/03/2010", "10", "1.500,00"}));
    // Printing is logged as action 3 with an empty key, since it concerns the list and not one
    // row.
    QCOMPARE(LogRows(), QStringList{"FCONFIX||3|FCONFIX - Imprimindo Dados"});
}

// The macro supplies main with its application object and runs the class. The moc output is
// included below because a class with Q_OBJECT is declared in this source file.
QTEST_MAIN(TestContractForm)
#include "tst_contract_form.moc"
