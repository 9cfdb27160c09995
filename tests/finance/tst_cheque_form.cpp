// The cheque register: the search by text, type and due-date period, the new
// cheque's defaults or the data of the one before, the duplicate cheque on
// insert and alteration, the amount written as a number, the origin taken
// from the holder, the type kept by an alteration, saves that log nothing,
// the deletion and the printed list with its sums on Letter paper.
#include "finance/cheque_form.h"

#include "common/clock.h"
#include "common/sql.h"
#include "common/unit_of_work.h"
#include "common/widgets/float_edit.h"
#include "registers/register_fixture.h"
#include "support/commit_relay.h"
#include "support/other_station.h"
#include "support/scripted_messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QtTest>

using namespace RegisterFixture;

namespace {

// The statements the form writes, for the suite to read.
class ChequeProbe : public TFCHQ_P {
public:
    using TFCHQ_P::InsertStatement;
    using TFCHQ_P::UpdateStatement;
};

// Only the key has no default and must be given. The amount enters the SQL without quotes, so it
// must be a plain number with a decimal point, such as 100.00.
struct Cheque {
    QString key;
    QString type = QStringLiteral("C");
    QString due = QStringLiteral("2024-03-10");
    QString amount = QStringLiteral("100.00");
    QString holder = QStringLiteral("ANA SILVA");
    QString number = QStringLiteral("1001");
};

void WriteCheque(const Cheque &c)
{
    // Bank 001, agency 1234 and account 55667 are the same for every cheque written here, so the
    // number alone tells two of them apart in the duplicate check. The date is fixed too, at 1
    // March 2024.
    TestDatabase::Exec(QStringLiteral("Insert Into CHQ Values (") + SqlQuote(c.key) + ", '2024-03-01', "
                       + SqlQuote(c.type) + ", " + SqlQuote(c.due) + ", " + c.amount + ", " + SqlQuote(c.holder)
                       + ", '12345678901', '001', '1234', '55667', " + SqlQuote(c.number)
                       + ", 'ORIGEM', 'DESTINO', 'OBS')");
}

// Shows the form without searching, so its list is still empty; a test that needs rows has to
// search first.
std::unique_ptr<ChequeProbe> OpenCheques()
{
    auto form = std::make_unique<ChequeProbe>();
    form->show();
    return form;
}

// The form opened on every cheque, whatever its type and due date.
std::unique_ptr<ChequeProbe> OpenListingAll()
{
    auto form = OpenCheques();
    // The filters are changed after the first search and take effect with the second. Index 2 of
    // the type box is "T", which adds no condition on the type.
    form->B_PESQClick();
    form->CB_PER->setChecked(false);
    form->CB_TIP->setCurrentIndex(2);
    Search(form.get(), 0, QString());
    return form;
}

// The page of a new cheque filled as a user would.
void Fill(TFCHQ_P *form, const QString &number, const QString &amount = QStringLiteral("1.234,56"))
{
    // Fills the six required texts and the amount, and leaves the dates, type, origin, destination
    // and notes as the form set them. The holder's apostrophe and backslash test the escaping.
    // Bank, agency and account equal those of WriteCheque, so a number already used there makes a
    // duplicate.
    form->LineField(QStringLiteral("EditTIT"))->setText(QStringLiteral("JOÃO D'ÁVILA \\ FILHO"));
    form->LineField(QStringLiteral("EditCPF"))->setText(QStringLiteral("123.456.789-01"));
    form->LineField(QStringLiteral("EditBAN"))->setText(QStringLiteral("001"));
    form->LineField(QStringLiteral("EditAGE"))->setText(QStringLiteral("1234"));
    form->LineField(QStringLiteral("EditCON"))->setText(QStringLiteral("55667"));
    form->LineField(QStringLiteral("EditNUM"))->setText(number);
    form->AmountField(QStringLiteral("EditVLR"))->setText(amount);
}

// Counts the rows in the table itself, so a test can tell that a refused save wrote nothing,
// whatever the form shows.
int Cheques()
{
    return TestDatabase::Scalar(QStringLiteral("Select Count(*) From CHQ")).toInt();
}

} // namespace

// QtTest runs initTestCase once, and init and cleanup around each test and each data row. All
// tests share one database, so each must write the cheques it needs after init has emptied the
// tables. A slot ending in _data feeds the slot of the same name.
class TestChequeForm : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void openingThenTheCurrentMonth();
    void statements_data();
    void statements();
    void invertedPeriodRefused();
    void newChequeDefaultsAndInsert();
    void requiredFieldsInOrder();
    void amountBoundAndKeyRange();
    void duplicateOnInsertAndAlteration();
    void keepDataOfTheChequeBefore();
    void alterationKeepsTheType();
    void newRefusedIsLogged();
    void deletion();
    void printedSumsOnLetterPaper();
    void anotherStationsChequeUnderTheKey_data();
    void anotherStationsChequeUnderTheKey();
};

void TestChequeForm::initTestCase()
{
    // A skip here skips the whole suite, so a machine without a database server reports no
    // failures.
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
}

void TestChequeForm::init()
{
    // Puts back the user that newRefusedIsLogged replaces, so that the order of the tests does not
    // matter.
    UseBuiltInUser();
    for (const char *t : {"CHQ", "SEG_HIS", "PESQ"})
        TestDatabase::Exec(QStringLiteral("Delete From ") + QString::fromLatin1(t));
    // With the day fixed at 15 March 2024, the defaults for the period and for a new cheque's
    // dates can be compared with literal values.
    Clock::Fix(QDateTime(QDate(2024, 3, 15), QTime(10, 0, 0)));
}

void TestChequeForm::cleanup()
{
    // QtTest calls cleanup after a failed test as well, so the reset does not depend on the test
    // reaching its end.
    Clock::Fix(QDateTime());
}

void TestChequeForm::openingThenTheCurrentMonth()
{
    // Three due dates try the edges of the month: 10 March lies inside, 31 March is the last day
    // and must be listed, 1 April is one day too late.
    WriteCheque({QStringLiteral("000001"), QStringLiteral("C")});
    WriteCheque({QStringLiteral("000002"), QStringLiteral("D"), QStringLiteral("2024-03-31")});
    WriteCheque({QStringLiteral("000003"), QStringLiteral("C"), QStringLiteral("2024-04-01")});
    auto form = OpenCheques();
    QCOMPARE(form->windowTitle(), QStringLiteral("Manutenção de Cheques"));
    // Opening reads no cheques; the list stays empty until the first search.
    QCOMPARE(ListedKeys(form.get()), QStringList());
    QCOMPARE(form->CB_TIP->currentText(), QStringLiteral("T"));
    QVERIFY(form->CB_PER->isChecked());
    QCOMPARE(form->EditDAT_I->date(), QDate(2024, 3, 1));
    QCOMPARE(form->EditDAT_F->date(), QDate(2024, 3, 31));
    form->B_PESQClick();
    QCOMPARE(ListedKeys(form.get()), (QStringList{"000001", "000002"}));
    // The cells are key, date, type, due date, amount, holder and document number, with dates and
    // amounts in Brazilian format: 100.00 in the table shows as 100,00.
    QCOMPARE(GridRows(form.get()).first(), QStringLiteral("000001|01/03/2024|C|10/03/2024|100,00|ANA SILVA|12345678901"));
}

void TestChequeForm::statements_data()
{
    // Type is the index in the type box: 0 gives 'C', 1 gives 'D' and 2 no condition. Column picks
    // the field that is both searched and sorted by: 0 is ID_CHQ, 2 is TIT and 7 is NUM.
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("period");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("anywhere");
    QTest::addColumn<QString>("sql");
    // Both ends are inclusive. The dates are never set by the test; they are the form's defaults
    // for the fixed month.
    const QString period = QStringLiteral("(CHQ.DAT_V >= '2024-03-01') and (CHQ.DAT_V <= '2024-03-31')");
    QTest::newRow("nothing") << 2 << false << 0 << QString() << false
                             << QStringLiteral("Select * From CHQ\nOrder By ID_CHQ");
    // An empty text adds no LIKE condition, yet the chosen column still decides the order.
    QTest::newRow("type") << 0 << false << 2 << QString() << false
                          << QStringLiteral("Select * From CHQ Where (CHQ.TIP = 'C')\nOrder By TIT");
    QTest::newRow("type and period") << 1 << true << 0 << QString() << false
                                     << QStringLiteral("Select * From CHQ Where (CHQ.TIP = 'D') and ") + period
                                            + QStringLiteral("\nOrder By ID_CHQ");
    QTest::newRow("period alone") << 2 << true << 0 << QString() << false
                                  << QStringLiteral("Select * From CHQ Where ") + period
                                         + QStringLiteral("\nOrder By ID_CHQ");
    QTest::newRow("text") << 2 << false << 2 << QStringLiteral("JO") << false
                          << QStringLiteral("Select * From CHQ Where (TIT LIKE 'JO%')\nOrder By TIT");
    // All conditions at once, joined in the order text, type, period. The apostrophe is escaped
    // with a backslash, and searching anywhere puts a % before the text as well as after it.
    QTest::newRow("text anywhere, filters")
        << 0 << true << 7 << QStringLiteral("1'0") << true
        << QStringLiteral("Select * From CHQ Where (NUM LIKE '%1\\'0%') and (CHQ.TIP = 'C') and ") + period
               + QStringLiteral("\nOrder By NUM");
}

void TestChequeForm::statements()
{
    QFETCH(int, type);
    QFETCH(bool, period);
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(bool, anywhere);
    QFETCH(QString, sql);
    auto form = OpenCheques();
    form->B_PESQClick();
    form->CB_TIP->setCurrentIndex(type);
    form->CB_PER->setChecked(period);
    Search(form.get(), column, text, anywhere);
    // Compares the SQL itself, so no cheques are needed and a change in spacing, or in the order
    // of the conditions, fails the test.
    QCOMPARE(form->LastListStatement(), sql);
}

void TestChequeForm::invertedPeriodRefused()
{
    WriteCheque({QStringLiteral("000001")});
    ScriptedMessages messages;
    auto form = OpenCheques();
    form->B_PESQClick();
    // The start is later than the end by a single day, the smallest inverted period.
    form->EditDAT_I->setDate(QDate(2024, 3, 2));
    form->EditDAT_F->setDate(QDate(2024, 3, 1));
    Search(form.get(), 0, QString());
    QCOMPARE(messages.texts(), QStringList{"Data Inicial Maior que Final! Favor Verificar."});
    // The first search had listed the cheque due on 10 March. The refused one must leave the list
    // empty, so that old rows are not taken for its result.
    QCOMPARE(ListedKeys(form.get()), QStringList());
}

void TestChequeForm::newChequeDefaultsAndInsert()
{
    // The new key is the highest one plus one: with 000004 present the cheque gets 000005,
    // although 000001 to 000003 are free.
    WriteCheque({QStringLiteral("000004")});
    ScriptedMessages messages;
    auto form = OpenListingAll();
    form->B_NOVOClick();
    QVERIFY(form->InEditMode());
    // The key is not shown while the cheque is being typed; it is taken when saving.
    QCOMPARE(form->EditCOD->text(), QString());
    QCOMPARE(form->FieldValue(QStringLiteral("EditDAT")), QStringLiteral("2024-03-15"));
    QCOMPARE(form->FieldValue(QStringLiteral("EditDAT_V")), QStringLiteral("2024-03-15"));
    QCOMPARE(form->FieldValue(QStringLiteral("EditTIP")), QStringLiteral("D"));
    QCOMPARE(form->FieldValue(QStringLiteral("EditVLR")), QStringLiteral("0.00"));
    QCOMPARE(form->FieldValue(QStringLiteral("EditTIT")), QString());
    QCOMPARE(form->focusWidget(), form->Field(QStringLiteral("EditDAT")));
    Fill(form.get(), QStringLiteral("2002"));
    // Asked for before the save, the statement still has an empty origin, which is filled in only
    // during the save. The typed 1.234,56 becomes 1234.56, and the apostrophe and the backslash
    // are each escaped.
    QCOMPARE(form->InsertStatement(QStringLiteral("000005")),
             QStringLiteral("Insert Into CHQ Values ('000005', '2024-03-15', 'D', '2024-03-15', 1234.56, "
                            "'JOÃO D\\'ÁVILA \\\\ FILHO', '123.456.789-01', '001', '1234', '55667', '2002', '', '', "
                            "'')"));
    form->B_GRAVARClick();
    QCOMPARE(messages.texts(), QStringList());
    // The origin takes the holder's name; nothing is logged.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select * From CHQ Where ID_CHQ = '000005'")),
             QStringList{"000005|15/03/2024|D|15/03/2024|1234,56|JOÃO D'ÁVILA \\ FILHO|123.456.789-01|001|1234|"
                         "55667|2002|JOÃO D'ÁVILA \\ FILHO||"});
    QCOMPARE(LogRows(), QStringList());
    // The next cheque at once; the list shows the new one only after a search.
    QVERIFY(form->InEditMode());
    // The keep-data box is not checked, so the next page starts empty.
    QCOMPARE(form->FieldValue(QStringLiteral("EditTIT")), QString());
    QCOMPARE(ListedKeys(form.get()), QStringList{"000004"});
    // Cancelling leaves the edit page and reads the list again, which is when 000005 appears.
    form->B_CANCELARClick();
    QVERIFY(!form->InEditMode());
    QCOMPARE(ListedKeys(form.get()), (QStringList{"000004", "000005"}));
}

void TestChequeForm::requiredFieldsInOrder()
{
    ScriptedMessages messages;
    auto form = OpenCheques();
    form->B_NOVOClick();
    Fill(form.get(), QStringLiteral("3003"));
    const QList<QPair<const char *, const char *>> required = {
        {"EditTIT", "Titular não informado! Favor verificar."},
        {"EditCPF", "CPF / CNPJ não informado! Favor verificar."},
        {"EditBAN", "Banco não informado! Favor verificar."},
        {"EditAGE", "Agência não informada! Favor verificar."},
        {"EditCON", "Conta não informada! Favor verificar."},
        {"EditNUM", "Nº do Cheque não informado! Favor verificar."},
    };
    // All six are cleared first, so that each save finds several missing and must report the first
    // in order.
    for (const auto &[field, message] : required)
        form->LineField(QString::fromLatin1(field))->clear();
    for (const auto &[field, message] : required) {
        messages.clear();
        form->B_GRAVARClick();
        QCOMPARE(messages.lastText(), QString::fromUtf8(message));
        QCOMPARE(form->focusWidget(), form->Field(QString::fromLatin1(field)));
        // Filling the field just reported makes the next one the first missing. The last field is
        // filled after the last click, so no round of the loop can save.
        form->LineField(QString::fromLatin1(field))->setText(QStringLiteral("9"));
    }
    // An amount that is no number saves nothing.
    form->AmountField(QStringLiteral("EditVLR"))->setText(QStringLiteral("abc"));
    messages.clear();
    form->B_GRAVARClick();
    QCOMPARE(messages.shown().size(), 1);
    // The count covers the whole test: neither the six refusals above nor the bad amount wrote a
    // row.
    QCOMPARE(Cheques(), 0);
}

void TestChequeForm::amountBoundAndKeyRange()
{
    ScriptedMessages messages;
    auto form = OpenCheques();
    form->B_NOVOClick();
    // One cent above the largest amount accepted, 99.999.999,99, which is then saved below.
    Fill(form.get(), QStringLiteral("4004"), QStringLiteral("100.000.000,00"));
    form->B_GRAVARClick();
    QCOMPARE(messages.shown().size(), 1);
    QVERIFY2(messages.lastText().contains(QStringLiteral("99999999,99")), qPrintable(messages.lastText()));
    QCOMPARE(Cheques(), 0);
    // Only the amount is typed again: the refusal kept the page open with the other fields as they
    // were.
    form->AmountField(QStringLiteral("EditVLR"))->setText(QStringLiteral("99.999.999,99"));
    form->B_GRAVARClick();
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select VLR From CHQ")), QStringList{"99999999,99"});
    // No key after the last one.
    TestDatabase::Exec(QStringLiteral("Update CHQ Set ID_CHQ = '999999'"));
    messages.clear();
    // The number differs from the 4004 already saved, so the full key range is the reason for the
    // refusal and not the duplicate check.
    Fill(form.get(), QStringLiteral("4005"));
    form->B_GRAVARClick();
    QCOMPARE(messages.texts(), QStringList{RegisterFullMessage(form->DES)});
    QCOMPARE(Cheques(), 1);
}

void TestChequeForm::duplicateOnInsertAndAlteration()
{
    WriteCheque({QStringLiteral("000001")});
    // Differs from 000001 in amount, holder and number. Bank, agency and account are equal, so
    // changing the number to 1001 is enough to make the two collide.
    WriteCheque({QStringLiteral("000002"), QStringLiteral("C"), QStringLiteral("2024-03-10"), QStringLiteral("5.00"),
                 QStringLiteral("BIA"), QStringLiteral("2002")});
    ScriptedMessages messages;
    auto form = OpenListingAll();
    form->B_NOVOClick();
    // Holder, document and amount differ from those of 000001, but bank 001, agency 1234, account
    // 55667 and number 1001 match, and that alone makes it a duplicate.
    Fill(form.get(), QStringLiteral("1001"));
    form->B_GRAVARClick();
    const QString duplicate = QStringLiteral("Cheque já cadastrado com o Código [ '000001' ]! Favor verificar.");
    QCOMPARE(messages.texts(), QStringList{duplicate});
    QCOMPARE(form->focusWidget(), form->Field(QStringLiteral("EditDAT")));
    QCOMPARE(Cheques(), 2);
    form->B_CANCELARClick();

    // Saved unchanged: accepted.
    messages.clear();
    // The row being altered holds the very bank data that is checked, so the check must leave out
    // its own key, or no cheque could be saved unchanged.
    QVERIFY(SelectKey(form.get(), QStringLiteral("000002")));
    form->B_ALTERARClick();
    QVERIFY(form->InEditMode());
    // The statement has no TIP: an alteration does not write the type.
    QCOMPARE(form->UpdateStatement(QStringLiteral("000002")),
             QStringLiteral("Update CHQ Set DAT='2024-03-01', DAT_V='2024-03-10', VLR=5.00, TIT='BIA', "
                            "CPF='12345678901', BAN='001', AGE='1234', CON='55667', NUM='2002', ORIG='ORIGEM', "
                            "DEST='DESTINO', OBS='OBS' Where ID_CHQ='000002'"));
    form->B_GRAVARClick();
    QCOMPARE(messages.texts(), QStringList());
    QVERIFY(!form->InEditMode());
    // Altered to the bank data of the other: refused.
    form->B_ALTERARClick();
    // The messages were cleared before the accepted save, so the single one expected below comes
    // from this refusal.
    form->LineField(QStringLiteral("EditNUM"))->setText(QStringLiteral("1001"));
    form->B_GRAVARClick();
    QCOMPARE(messages.texts(), QStringList{duplicate});
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select NUM From CHQ Where ID_CHQ = '000002'")),
             QStringLiteral("2002"));
    QCOMPARE(LogRows(), QStringList());
}

void TestChequeForm::keepDataOfTheChequeBefore()
{
    WriteCheque({QStringLiteral("000001")});
    ScriptedMessages messages;
    auto form = OpenListingAll();
    // With this box checked, a new cheque starts from the data of the current one instead of the
    // defaults, here from 000001.
    form->CB_DADOS->setChecked(true);
    form->B_NOVOClick();
    QCOMPARE(form->EditCOD->text(), QString());
    QCOMPARE(form->FieldValue(QStringLiteral("EditTIT")), QStringLiteral("ANA SILVA"));
    QCOMPARE(form->FieldValue(QStringLiteral("EditTIP")), QStringLiteral("C"));
    QCOMPARE(form->FieldValue(QStringLiteral("EditDAT_V")), QStringLiteral("2024-03-10"));
    // The copied date is skipped and typing starts at the due date, whereas an empty new cheque
    // starts at the date.
    QCOMPARE(form->focusWidget(), form->Field(QStringLiteral("EditDAT_V")));
    // The number has to change, because the copied bank data with 1001 would be refused as a
    // duplicate of 000001.
    form->LineField(QStringLiteral("EditNUM"))->setText(QStringLiteral("1002"));
    form->LineField(QStringLiteral("EditDEST"))->setText(QStringLiteral("FORNECEDOR"));
    form->B_GRAVARClick();
    QCOMPARE(messages.texts(), QStringList());
    // The next one starts from the cheque just saved.
    QCOMPARE(form->FieldValue(QStringLiteral("EditNUM")), QStringLiteral("1002"));
    QCOMPARE(form->FieldValue(QStringLiteral("EditDEST")), QStringLiteral("FORNECEDOR"));
    // Only the number is typed this time, so the destination FORNECEDOR in the third row must come
    // from the second cheque and not from the first.
    form->LineField(QStringLiteral("EditNUM"))->setText(QStringLiteral("1003"));
    form->B_GRAVARClick();
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_CHQ, TIP, TIT, NUM, DEST From CHQ Order By ID_CHQ")),
             (QStringList{"000001|C|ANA SILVA|1001|DESTINO", "000002|C|ANA SILVA|1002|FORNECEDOR",
                          "000003|C|ANA SILVA|1003|FORNECEDOR"}));
}

void TestChequeForm::alterationKeepsTheType()
{
    WriteCheque({QStringLiteral("000001"), QStringLiteral("C")});
    ScriptedMessages messages;
    auto form = OpenListingAll();
    form->B_ALTERARClick();
    QVERIFY(form->InEditMode());
    QComboBox *type = form->ComboField(QStringLiteral("EditTIP"));
    QVERIFY(!type->isEnabled());
    QCOMPARE(form->focusWidget(), form->Field(QStringLiteral("EditDAT_V")));
    // A disabled box can still be changed from code. Doing so shows that the stored type stays C
    // even when the field on the page says D.
    type->setCurrentText(QStringLiteral("D"));
    form->AmountField(QStringLiteral("EditVLR"))->setText(QStringLiteral("7,50"));
    form->B_GRAVARClick();
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select TIP, VLR From CHQ")), QStringList{"C|7,50"});
    // A new cheque may be of either type again.
    form->B_NOVOClick();
    // The same box serves both kinds of edit, so the lock set by the alteration has to be lifted
    // for a new cheque.
    QVERIFY(type->isEnabled());
}

void TestChequeForm::newRefusedIsLogged()
{
    ScriptedMessages messages;
    auto form = OpenCheques();
    // Switches to a user without the right to insert; init restores the built-in one before the
    // next test.
    AppState().CurrentUserId = AppState().CurrentUserIdCopy = QStringLiteral("901");
    form->B_NOVOClick();
    QVERIFY(!form->InEditMode());
    QCOMPARE(messages.texts(), QStringList{QStringLiteral("Usuário não autorizado!")});
    // The second cell, the key, is empty because the refusal comes before any cheque exists.
    QCOMPARE(LogRows(), QStringList{"FCHQ||0|Acesso negado FCHQ - Inserir Dados"});
}

void TestChequeForm::deletion()
{
    WriteCheque({QStringLiteral("000001")});
    WriteCheque({QStringLiteral("000002"), QStringLiteral("C"), QStringLiteral("2024-03-10"), QStringLiteral("5.00"),
                 QStringLiteral("BIA"), QStringLiteral("2002")});
    ScriptedMessages messages;
    auto form = OpenCheques();
    form->B_PESQClick();
    // The scripted answer has to be set before the deletion asks its question. A refused question
    // must leave no log row.
    messages.answer(false);
    DeleteRow(form.get(), QStringLiteral("000001"));
    QCOMPARE(messages.lastText(), QStringLiteral("Deseja realmente excluir o Cheque \"[ 000001 ]\"?"));
    QCOMPARE(LogRows(), QStringList());
    messages.answer(true);
    DeleteRow(form.get(), QStringLiteral("000001"));
    // Unlike saving, deleting is logged, with the key of the cheque removed.
    QCOMPARE(LogRows(), QStringList{"FCHQ|000001|2|FCHQ - Excluir Dados"});
    QCOMPARE(ListedKeys(form.get()), QStringList{"000002"});
}

void TestChequeForm::printedSumsOnLetterPaper()
{
    // Two credits of 200 and 100 and one debit of 100 give 300,00, 100,00 and a balance of 200,00.
    // The three totals differ, so swapped columns would be noticed.
    WriteCheque({QStringLiteral("000001"), QStringLiteral("C"), QStringLiteral("2024-03-10"), QStringLiteral("200.00")});
    WriteCheque({QStringLiteral("000002"), QStringLiteral("C"), QStringLiteral("2024-03-11"), QStringLiteral("100.00"),
                 QStringLiteral("BIA"), QStringLiteral("2")});
    WriteCheque({QStringLiteral("000003"), QStringLiteral("D"), QStringLiteral("2024-03-12"), QStringLiteral("100.00"),
                 QStringLiteral("CIA"), QStringLiteral("3")});
    ScriptedMessages messages;
    auto form = OpenListingAll();
    // The sums are already there after the search, before anything is printed.
    QCOMPARE(form->Credits().toText(), QStringLiteral("300,00"));
    QCOMPARE(form->Debits().toText(), QStringLiteral("100,00"));
    const ReportDocument doc = Print(form.get());
    QCOMPARE(doc.setup().paper, Paper::Letter);
    QVERIFY(!doc.find(QStringLiteral("Listagem de Cheques")).isEmpty());
    const QList<QStringList> lines = Lines(doc);
    QVERIFY(lines.contains(QStringList{"Código", "Titular", "Tipo", "Vencimento", "Valor", "Origem"}));
    QVERIFY(lines.contains(QStringList{"000003", "CIA", "D", "12/03/2024", "100,00", "ORIGEM"}));
    QVERIFY(lines.contains(QStringList{"Créditos", "Débitos", "Saldo"}));
    // The balance is credits less debits: 300,00 - 100,00 = 200,00.
    QVERIFY(lines.contains(QStringList{"300,00", "100,00", "200,00"}));
    QCOMPARE(LogRows(), QStringList{"FCHQ||3|FCHQ - Imprimir Dados"});
}

// Needs only the class declaration, so test bodies may follow it. It also creates the application
// object that widgets require.
QTEST_MAIN(TestChequeForm)
void TestChequeForm::anotherStationsChequeUnderTheKey_data()
{
    // The mode travels as an int, which QtTest can store without registering the enum, and is cast
    // back in the test.
    QTest::addColumn<int>("mode"); // a CommitRelay::Mode
    QTest::addColumn<bool>("landed");
    QTest::addColumn<QString>("message");
    // The commit never reaches the server, so the cheque is not saved and its key is free for the
    // other station.
    QTest::newRow("commit lost") << int(CommitRelay::Mode::LoseCommit) << false
                                 << QStringLiteral("e nada foi gravado");
    // The commit is carried out and only its answer is lost, so the form must find its own cheque
    // and report it as included.
    QTest::newRow("answer lost") << int(CommitRelay::Mode::LoseCommitAnswer) << true
                                 << QStringLiteral("mas o registro foi conferido: ele foi incluído.");
}

// A new cheque logs no row its unit of work could look for: after the answer
// to its commit was lost the form looks at the row under its key, which a
// second station's cheque took when this one did not land.
void TestChequeForm::anotherStationsChequeUnderTheKey()
{
    QFETCH(int, mode);
    QFETCH(bool, landed);
    QFETCH(QString, message);
    WriteCheque({QStringLiteral("000004")});
    // Made before the form, so that the form works over the relayed connection from the start.
    MainConnectionThroughRelay relay;
    ScriptedMessages messages;
    auto form = OpenListingAll();
    form->B_NOVOClick();
    Fill(form.get(), QStringLiteral("2002"));
    QString otherKey;
    // Runs at the moment of the loss, before the form looks at the key, which gives the other
    // station time to take it. The lambda writes to otherKey by reference, so that string must
    // outlive the save.
    relay.setAtLoss([&] {
        RunAsStation([&](QSqlDatabase db) {
            db.transaction();
            // The key is chosen and used within one transaction on the second station's own
            // connection, apart from the one that was cut.
            otherKey = NextKey(QStringLiteral("CHQ"), QStringLiteral("ID_CHQ"), 6, {}, db);
            // Same bank, agency and account as the form's cheque but number 3003, so the later
            // retry with 2002 is not refused as a duplicate.
            RunSql(QStringLiteral("Insert Into CHQ Values (%1, '2024-03-15', 'D', '2024-03-15', 50.00, 'MARIA', '', "
                                  "'001', '1234', '55667', '3003', 'MARIA', '', '')")
                       .arg(SqlQuote(otherKey)),
                   db);
            db.commit();
        });
    });
    // Set just before the save, once the first cheque is written and the page is filled, so that
    // the loss falls on the commit under test.
    relay.setMode(CommitRelay::Mode(mode));
    form->B_GRAVARClick();
    const QStringList texts = messages.texts();
    QCOMPARE(texts.size(), 1);
    QVERIFY2(texts.first().contains(message), qPrintable(texts.first()));
    // Shows which cheque got 000005. If the form's commit landed, the other station finds that key
    // used and takes 000006; if not, it takes 000005, and a row under the expected key is no proof
    // that the form's cheque was saved.
    QCOMPARE(otherKey, landed ? QStringLiteral("000006") : QStringLiteral("000005"));
    // The page closes when the cheque turns out to be saved, and stays open for another try when
    // it does not.
    QCOMPARE(form->InEditMode(), !landed);
    if (!landed) {
        // What was typed stays, and saves at the key after the other station's.
        QCOMPARE(form->FieldValue(QStringLiteral("EditNUM")), QStringLiteral("2002"));
        // Two rows: 000004 and the other station's cheque, with none from the form.
        QCOMPARE(Cheques(), 2);
        form->B_GRAVARClick();
        // No new message means that the second save succeeded; it takes a fresh key, 000006.
        QCOMPARE(messages.texts(), texts);
    }
    // In both cases each cheque ends up stored once under its own key; only the order of 2002 and
    // 3003 changes.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_CHQ, NUM, VLR From CHQ Order By ID_CHQ")),
             (QStringList{QStringLiteral("000004|1001|100,00"),
                          landed ? QStringLiteral("000005|2002|1234,56") : QStringLiteral("000005|3003|50,00"),
                          landed ? QStringLiteral("000006|3003|50,00") : QStringLiteral("000006|2002|1234,56")}));
}

#include "tst_cheque_form.moc"
