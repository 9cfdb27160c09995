// The general register: the groups and birth date it stores, the checks
// that refuse a save, the groups the parameters row locks, the copy
// shortcuts of the address blocks, the search by registration date, the
// refusal rows, the picker and the printed list.
#include "register_fixture.h"
#include "app/data_module.h"
#include "app/picker_launchers.h"
#include "common/clock.h"
#include "common/widgets/city_block.h"
#include "common/widgets/float_edit.h"
#include "common/widgets/postal_code_fill.h"
#include "registers/general_register_form.h"
#include "support/scripted_messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

using namespace RegisterFixture;

// Called by initTestCase before the first form is opened.
void RegisterRegistersForms();

namespace {

const QString kRowColumns = QStringLiteral(
    "Select ID_CADGER, REF, TIP, NOM, DAT, ISS, ISS_R, DAT_N, MESDIA From CADGER Where ID_CADGER <> '000000'");

// A counterparty row with one more column set; the rest take their defaults.
void InsertCounterparty(const QString &key, const QString &name, const QString &date,
                        const QString &column = QStringLiteral("FAN"), const QString &value = {})
{
    // The value goes into the statement as it is, so callers add their own quotes, as in
    // '1975-07-20' with the quotes included. An empty value becomes an empty SQL text. The row is
    // always a customer, since REF is set to 1.
    TestDatabase::Exec(QStringLiteral("Insert Into CADGER (ID_CADGER, NOM, DAT, REF, %1) Values ('%2', '%3', '%4', '1', %5)")
                           .arg(column, key, name, date, value.isEmpty() ? QStringLiteral("''") : value));
}

// Maps a group digit, as stored in REF, to its tick box: 1 is CB_CLI and 5 is CB_OUT. The array
// order must follow the digits, and group must lie between 1 and 5, as nothing checks the index.
QCheckBox *GroupBox(TFCADGER_P *form, int group)
{
    QCheckBox *boxes[] = {form->CB_CLI, form->CB_FRN, form->CB_PAR, form->CB_FUN, form->CB_OUT};
    return boxes[group - 1];
}

// Keys go to a widget only once it has the focus, and that needs an active window, so callers
// activate the form and wait for it first.
void FocusAndPress(QWidget *w, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    w->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(w->hasFocus());
    QTest::keyClick(w, key, modifiers);
}

} // namespace

// Each test seeds the rows it needs, opens the form through the fixture, works its fields and
// buttons, and then compares the stored row, the messages and the log. init returns the tables,
// the parameters, the user and the clock to a known state, so the tests may change any of them. E
// and C are the delivery and billing address blocks, and several tests check that work on one
// leaves the other alone.
class TestGeneralRegister : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void groupsAndBirthDateAreStored_data();
    void groupsAndBirthDateAreStored();
    void addressesLandInTheirColumns();
    void saveIsRefused_data();
    void saveIsRefused();
    void lockedCustomerGroupStaysTicked();
    void postalCodeFillsItsOwnBlock_data();
    void postalCodeFillsItsOwnBlock();
    void copyShortcuts_data();
    void copyShortcuts();
    void ctrlRDoesNotCancel();
    void registrationDateSearch_data();
    void registrationDateSearch();
    void impossibleSearchDateListsNothing();
    void refusalsAreLoggedAsAlterations_data();
    void refusalsAreLoggedAsAlterations();
    void referencedCounterpartyIsKept();
    void pickerReturnsTheChosenKey();
    void printedListShowsPhonesThroughTheMask();
};

// Besides the main database this needs a second connection for postal codes; its fixture is
// created first and the connection opened after it.
void TestGeneralRegister::initTestCase()
{
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    UseBuiltInUser();
    RegisterRegistersForms();
    QVERIFY(TestDatabase::CreateCepFixture());
    // Opens the connection only when it is not there yet; the check below then stops the class if
    // it still fails.
    if (!CepAvailable())
        OpenConnection(kCepConnection, TestDatabase::Settings(QStringLiteral("PRAVIA-CEP")));
    QVERIFY(CepAvailable());
    // Codes 00001 and 00002 are the cities that the address, postal code and copy tests expect to
    // find.
    TestDatabase::Exec(QStringLiteral("Insert Into CID (ID_CID, NOM, EST) Values ('00001', 'BELO HORIZONTE', 'MG'), "
                                      "('00002', 'SALVADOR', 'BA')"));
}

void TestGeneralRegister::init()
{
    // Repeated before every test, because the refusals test switches to a user without rights.
    UseBuiltInUser();
    // CADGER_AGD has to go as well, or the row that referencedCounterpartyIsKept inserts would
    // stay behind.
    for (const QString &t : {QStringLiteral("CADGER"), QStringLiteral("SEG_HIS"), QStringLiteral("ASS"),
                             QStringLiteral("CADGER_AGD"), QStringLiteral("LAN"), QStringLiteral("CONFIX")})
        TestDatabase::Exec(QStringLiteral("Delete From ") + t);
    // Unlocks all five groups again after the test that locks two of them.
    TestDatabase::Exec(QStringLiteral("Update PAR Set CG1='1', CG2='1', CG3='1', CG4='1', CG5='1'"));
    // The change in PAR reaches the forms only through this reload.
    FDados->OpenParameters();
    // Fixes today as 5 March 2024, the registration date that a new row is expected to get.
    Clock::Fix(QDateTime(QDate(2024, 3, 5), QTime(9, 30, 15)));
}

void TestGeneralRegister::cleanup()
{
    Clock::Fix(QDateTime());
}

// The expected text joins REF, DAT_N and MESDIA. REF lists the ticked groups in ascending order,
// and MESDIA is the month followed by the day.
void TestGeneralRegister::groupsAndBirthDateAreStored_data()
{
    QTest::addColumn<bool>("altering");  // an existing row born 20/07/1975, groups "14"
    QTest::addColumn<QList<int>>("groups");
    QTest::addColumn<QDate>("born");     // invalid: the birth-date box unticked
    QTest::addColumn<QString>("row");    // REF|DAT_N|MESDIA as stored
    QTest::newRow("customer, no birth date") << false << QList<int>{1} << QDate() << "1||";
    // Groups given as 5 and 2 are stored as 25, so the order of ticking does not matter; 5 March
    // gives 0305, month first.
    QTest::newRow("supplier and others, 5 March") << false << QList<int>{5, 2} << QDate(1980, 3, 5)
                                                  << "25|05/03/1980|0305";
    QTest::newRow("every group, 31 December") << false << QList<int>{1, 2, 3, 4, 5} << QDate(1961, 12, 31)
                                              << "12345|31/12/1961|1231";
    // Unticking the date has to empty both DAT_N and MESDIA; an old 0720 left behind would show in
    // the third part.
    QTest::newRow("alteration clears the birth date") << true << QList<int>{3} << QDate() << "3||";
    // 2 November gives 1102, replacing the 0720 of the existing row.
    QTest::newRow("alteration moves the birth date") << true << QList<int>{1, 4} << QDate(1975, 11, 2)
                                                     << "14|02/11/1975|1102";
}

// Covers insert and alteration with the same steps. Row 000007 exists in both cases, so a new row
// has to become 000008.
void TestGeneralRegister::groupsAndBirthDateAreStored()
{
    QFETCH(bool, altering);
    QFETCH(QList<int>, groups);
    QFETCH(QDate, born);
    QFETCH(QString, row);
    InsertCounterparty(QStringLiteral("000007"), QStringLiteral("ACME LTDA"), QStringLiteral("2020-01-02"),
                       QStringLiteral("DAT_N"), QStringLiteral("'1975-07-20'"));
    // Completes the existing row with two groups and the month and day that belong to its birth
    // date.
    TestDatabase::Exec(QStringLiteral("Update CADGER Set REF='14', MESDIA='0720' Where ID_CADGER='000007'"));
    ScriptedMessages msgs;
    auto form = Open<TFCADGER_P>();
    StartEdit(form.get(), altering ? QStringLiteral("000007") : QString());
    if (altering) {
        // Checks what the form loaded before anything is changed, so a loading error is not taken
        // for a saving error.
        QCOMPARE(form->REF(), QStringLiteral("14"));
        QCOMPARE(form->MESDIA(), QStringLiteral("0720"));
    } else {
        form->LineField(QStringLiteral("EditNOM"))->setText(QStringLiteral("PADARIA SOL"));
    }
    // Sets every box and not just the wanted ones, since a new row starts with group 1 ticked and
    // the altered one with 1 and 4.
    for (int g = 1; g <= 5; ++g)
        GroupBox(form.get(), g)->setChecked(groups.contains(g));
    // An invalid date stands for no birth date: the box is unticked and no date is set.
    form->EditDAT_N->SetChecked(born.isValid());
    if (born.isValid())
        form->EditDAT_N->SetDate(born);
    // Typed with a decimal comma and expected back as 12,50.
    form->AmountField(QStringLiteral("EditISS"))->setText(QStringLiteral("12,50"));
    Click(form.get(), QStringLiteral("B_GRAVAR"));
    QVERIFY2(msgs.shown().isEmpty(), qPrintable(msgs.texts().join('\n')));

    const QString key = altering ? QStringLiteral("000007") : QStringLiteral("000008");
    const QString name = altering ? QStringLiteral("ACME LTDA") : QStringLiteral("PADARIA SOL");
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select REF, DAT_N, MESDIA From CADGER Where ID_CADGER = '%1'").arg(key)),
             QStringList{row});
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select NOM, ISS From CADGER Where ID_CADGER = '%1'").arg(key)),
             QStringList{name + QStringLiteral("|12,50")});
    // Action 0 goes with an insert and 1 with an alteration, each with its own wording.
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FCADGER|%1|%2|%3")
                                        .arg(key, altering ? QStringLiteral("1") : QStringLiteral("0"),
                                             altering ? QStringLiteral("Alterado registro")
                                                      : QStringLiteral("Incluido registro"))});
}

// Fills both address blocks with values that differ only in the last digit, saves, and reads the
// columns back, so a value written to the other block's column is noticed.
void TestGeneralRegister::addressesLandInTheirColumns()
{
    ScriptedMessages msgs;
    auto form = Open<TFCADGER_P>();
    Click(form.get(), QStringLiteral("B_NOVO"));
    // A new row: a legal entity and a customer, registered today, no ISS withheld.
    QCOMPARE(form->ComboField(QStringLiteral("EditTIP"))->currentText(), QStringLiteral("Jurídica"));
    // The document label follows the type of person: C.N.P.J. for a legal entity, and C.P.F. after
    // the switch below.
    QCOMPARE(form->LabelCNPJ->text(), QStringLiteral("C.N.P.J."));
    QCOMPARE(form->REF(), QStringLiteral("1"));
    QCOMPARE(form->ComboField(QStringLiteral("EditISS_R"))->currentText(), QStringLiteral("Não"));
    form->ComboField(QStringLiteral("EditTIP"))->setCurrentText(QStringLiteral("Física"));
    QCOMPARE(form->LabelCNPJ->text(), QStringLiteral("C.P.F."));
    form->LineField(QStringLiteral("EditNOM"))->setText(QStringLiteral("JOSE DA SILVA"));
    SetMaskedText(form->LineField(QStringLiteral("EditCNPJ")), QStringLiteral("12345678909"));
    // Becomes 1 for the delivery block and 2 for the billing block.
    int n = 0;
    for (AddressBlock *b : {&form->E, &form->C}) {
        const QString d = QString::number(++n);
        b->CON->setText(QStringLiteral("CONTATO ") + d);
        // The digit completes the number, for example 319888800 and 1 give 3198888001.
        SetMaskedText(b->CEL, QStringLiteral("319888800") + d);
        SetMaskedText(b->TEL, QStringLiteral("313222000") + d);
        SetMaskedText(b->TEL_R, QStringLiteral("100") + d);
        SetMaskedText(b->CEP, QStringLiteral("3014007") + d);
        b->LGR->setText(QStringLiteral("RUA ") + d);
        b->BAI->setText(QStringLiteral("BAIRRO ") + d);
        // Sets only the code, 00001 or 00002; name and state are checked later, once the row has
        // been read back.
        b->CID->SetCodeQuietly(QStringLiteral("0000") + d);
    }
    Click(form.get(), QStringLiteral("B_GRAVAR"));
    QVERIFY2(msgs.shown().isEmpty(), qPrintable(msgs.texts().join('\n')));
    // Masked fields are stored as bare digits, and the date is the one fixed in init.
    QCOMPARE(TestDatabase::Rows(QStringLiteral(
                 "Select TIP, CNPJ, DAT, ISS_R, E_CON, E_CEL, E_TEL, E_TEL_R, E_CEP, E_LGR, E_BAI, E_ID_CID, "
                 "C_CON, C_CEL, C_TEL, C_TEL_R, C_CEP, C_LGR, C_BAI, C_ID_CID From CADGER Where NOM = 'JOSE DA SILVA'")),
             QStringList{QStringLiteral("Física|12345678909|05/03/2024|Não|"
                                        "CONTATO 1|3198888001|3132220001|1001|30140071|RUA 1|BAIRRO 1|00001|"
                                        "CONTATO 2|3198888002|3132220002|1002|30140072|RUA 2|BAIRRO 2|00002")});

    // The saved row reads back with both cities and their states.
    Click(form.get(), QStringLiteral("B_CANCELAR"));
    // Finds the saved row by name, so that the switch to the edit page below shows it as loaded
    // from the table.
    Search(form.get(), 1, QStringLiteral("JOSE"));
    form->PC_CAD->setCurrentWidget(form->TS_CAD);
    QCOMPARE(form->E.CID->Name(), QStringLiteral("BELO HORIZONTE"));
    QCOMPARE(form->E.CID->State(), QStringLiteral("MG"));
    QCOMPARE(form->C.CID->Name(), QStringLiteral("SALVADOR"));
    QCOMPARE(form->C.CID->State(), QStringLiteral("BA"));
    QCOMPARE(form->LabelNOM->text(), QStringLiteral("Nome"));
}

// One row per check, with the message and the object name of the field that must receive the
// focus.
void TestGeneralRegister::saveIsRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("customer");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focused");
    QTest::newRow("no name") << "" << true << "Nenhum Cadastro informado! Favor verificar." << "EditNOM";
    // With no group ticked, the focus goes to the first of the five boxes.
    QTest::newRow("no group") << "PADARIA SOL" << false
                              << "Nenhum Cadastro de referência informado! Favor verificar." << "CB_CLI";
    // The name is taken by row 000007, and the message quotes that code.
    QTest::newRow("name of another row") << "ACME LTDA" << true
                                         << "Cadastro já informado com o Código [ '000007' ]! Favor verificar."
                                         << "EditNOM";
}

// A refused save has to leave everything as it was: the form still in edit mode, the table with
// its one row and the log empty.
void TestGeneralRegister::saveIsRefused()
{
    QFETCH(QString, name);
    QFETCH(bool, customer);
    QFETCH(QString, message);
    QFETCH(QString, focused);
    InsertCounterparty(QStringLiteral("000007"), QStringLiteral("ACME LTDA"), QStringLiteral("2020-01-02"));
    ScriptedMessages msgs;
    auto form = Open<TFCADGER_P>();
    // The focus can be checked only in an active window.
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    Click(form.get(), QStringLiteral("B_NOVO"));
    form->LineField(QStringLiteral("EditNOM"))->setText(name);
    form->CB_CLI->setChecked(customer);
    Click(form.get(), QStringLiteral("B_GRAVAR"));
    QCOMPARE(msgs.texts(), QStringList{message});
    QCOMPARE(msgs.shown().first().caption, QStringLiteral("ATENÇÃO"));
    QVERIFY(form->InEditMode());
    // Retries, because the focus may move only after pending events are handled. While no widget
    // has the focus, an empty name is compared instead of following a null pointer.
    QTRY_COMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), focused);
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From CADGER")), QStringLiteral("1"));
    QVERIFY(LogRows().isEmpty());
}

// A parameter set to 0 disables the box of that group but must not take away the customer tick
// that a new row starts with.
void TestGeneralRegister::lockedCustomerGroupStaysTicked()
{
    TestDatabase::Exec(QStringLiteral("Update PAR Set CG1='0', CG4='0'"));
    // Has to come before the form is opened, so that it works from the changed parameters.
    FDados->OpenParameters();
    ScriptedMessages msgs;
    auto form = Open<TFCADGER_P>();
    Click(form.get(), QStringLiteral("B_NOVO"));
    QVERIFY(form->CB_CLI->isChecked());
    QVERIFY(!form->CB_CLI->isEnabled());
    QVERIFY(!form->CB_FUN->isEnabled());
    QVERIFY(form->CB_FRN->isEnabled());
    form->LineField(QStringLiteral("EditNOM"))->setText(QStringLiteral("PADARIA SOL"));
    form->CB_FRN->setChecked(true);
    Click(form.get(), QStringLiteral("B_GRAVAR"));
    QVERIFY2(msgs.shown().isEmpty(), qPrintable(msgs.texts().join('\n')));
    // The locked group 1 is stored together with the ticked group 2.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select REF From CADGER")), QStringLiteral("12"));
}

void TestGeneralRegister::postalCodeFillsItsOwnBlock_data()
{
    QTest::addColumn<bool>("billing");
    QTest::newRow("delivery") << false;
    QTest::newRow("billing") << true;
}

// Looks up a postal code in one block and checks both: the filled one takes city, state, district
// and street, and the other keeps its own content.
void TestGeneralRegister::postalCodeFillsItsOwnBlock()
{
    QFETCH(bool, billing);
    auto form = Open<TFCADGER_P>();
    Click(form.get(), QStringLiteral("B_NOVO"));
    // References and not copies, so the steps below work on the form's own blocks.
    AddressBlock &filled = billing ? form->C : form->E;
    AddressBlock &other = billing ? form->E : form->C;
    // A district entered beforehand shows whether the lookup writes into the wrong block.
    other.BAI->setText(QStringLiteral("SAVASSI"));
    SetMaskedText(filled.CEP, QStringLiteral("30130001"));
    // Calls the exit handler directly, so the lookup does not depend on the focus really moving.
    filled.Fill->EditCEPExit();
    QCOMPARE(filled.CID->Code(), QStringLiteral("00001"));
    QCOMPARE(filled.CID->Name(), QStringLiteral("BELO HORIZONTE"));
    QCOMPARE(filled.CID->State(), QStringLiteral("MG"));
    QCOMPARE(filled.BAI->text(), QStringLiteral("CENTRO"));
    QCOMPARE(filled.LGR->text(), QStringLiteral("AVENIDA AFONSO PENA"));
    QVERIFY(other.CID->Code().isEmpty());
    QVERIFY(other.CID->Name().isEmpty());
    QVERIFY(other.LGR->text().isEmpty());
    QCOMPARE(other.BAI->text(), QStringLiteral("SAVASSI"));
}

// The copied column joins contact, mobile, telephone, its extension, fax, its extension, mail and
// district of the billing block. A lone bar for the delivery fax means that both its number and
// its extension are empty.
void TestGeneralRegister::copyShortcuts_data()
{
    QTest::addColumn<QString>("pressedIn");
    QTest::addColumn<QString>("copied"); // the billing block's fields afterwards
    QTest::addColumn<QString>("deliveryFax");
    // Both blocks hold their own data first; the billing block's fax and
    // district are there to be overwritten, or kept.
    QTest::newRow("delivery fax") << "EditE_FAX" << "OLD|3140004444|3140005555|77|3140009999|88|old|MAR"
                                  << "3132221111|12";
    // Inside a fax field the shortcut takes the telephone of the same block: 3140009999 and 88
    // give way to 3140005555 and 77.
    QTest::newRow("billing fax") << "EditC_FAX" << "OLD|3140004444|3140005555|77|3140005555|77|old|MAR" << "|";
    // In the billing contact it takes over the whole delivery block. Its empty fax and mail are
    // copied too and wipe the old values.
    QTest::newRow("billing contact") << "EditC_CON"
                                     << "ANA|3199990000|3132221111|12||||CENTRO" << "|";
}

// Fills both blocks with different data, presses Ctrl+T in one field and compares both blocks
// afterwards.
void TestGeneralRegister::copyShortcuts()
{
    QFETCH(QString, pressedIn);
    QFETCH(QString, copied);
    QFETCH(QString, deliveryFax);
    auto form = Open<TFCADGER_P>();
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    Click(form.get(), QStringLiteral("B_NOVO"));
    // The delivery block gets neither fax nor mail, so the test shows whether empty fields are
    // copied as well.
    AddressBlock &e = form->E;
    AddressBlock &c = form->C;
    e.CON->setText(QStringLiteral("ANA"));
    SetMaskedText(e.CEL, QStringLiteral("3199990000"));
    SetMaskedText(e.TEL, QStringLiteral("3132221111"));
    SetMaskedText(e.TEL_R, QStringLiteral("12"));
    e.BAI->setText(QStringLiteral("CENTRO"));
    e.CID->SetCodeQuietly(QStringLiteral("00001"));
    e.CID->SetName(QStringLiteral("BELO HORIZONTE"));
    e.CID->SelectState(QStringLiteral("MG"));
    c.CON->setText(QStringLiteral("OLD"));
    SetMaskedText(c.CEL, QStringLiteral("3140004444"));
    SetMaskedText(c.TEL, QStringLiteral("3140005555"));
    SetMaskedText(c.TEL_R, QStringLiteral("77"));
    SetMaskedText(c.FAX, QStringLiteral("3140009999"));
    SetMaskedText(c.FAX_R, QStringLiteral("88"));
    c.MAIL->setText(QStringLiteral("old"));
    c.BAI->setText(QStringLiteral("MAR"));
    c.CID->SetCodeQuietly(QStringLiteral("00002"));
    c.CID->SetName(QStringLiteral("SALVADOR"));
    c.CID->SelectState(QStringLiteral("BA"));

    // The field is looked up by the object name from the data row; a misspelt name stops the test
    // here.
    auto *target = Child<QLineEdit>(form.get(), pressedIn);
    QVERIFY(target);
    FocusAndPress(target, Qt::Key_T, Qt::ControlModifier);

    QStringList billing;
    for (const char *column : {"CON", "CEL", "TEL", "TEL_R", "FAX", "FAX_R", "MAIL", "BAI"})
        billing << c.Value(QString::fromLatin1(column));
    QCOMPARE(billing.join(QLatin1Char('|')), copied);
    QCOMPARE(e.Value(QStringLiteral("FAX")) + QLatin1Char('|') + e.Value(QStringLiteral("FAX_R")), deliveryFax);
    // Only the copy from the billing contact may change the billing city; the two fax shortcuts
    // must leave SALVADOR in place.
    const bool wholeBlock = pressedIn == QLatin1String("EditC_CON");
    QCOMPARE(c.CID->Code(), wholeBlock ? QStringLiteral("00001") : QStringLiteral("00002"));
    QCOMPARE(c.CID->Name(), wholeBlock ? QStringLiteral("BELO HORIZONTE") : QStringLiteral("SALVADOR"));
    QCOMPARE(c.CID->State(), wholeBlock ? QStringLiteral("MG") : QStringLiteral("BA"));
    // The shortcut's character never reaches the field.
    QVERIFY(!target->text().contains(QChar(20)));
}

void TestGeneralRegister::ctrlRDoesNotCancel()
{
    auto form = Open<TFCADGER_P>();
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    Click(form.get(), QStringLiteral("B_NOVO"));
    // Pressed while the name field has the focus, as it would be in the middle of typing.
    FocusAndPress(form->LineField(QStringLiteral("EditNOM")), Qt::Key_R, Qt::ControlModifier);
    QVERIFY(form->InEditMode());
    // Cancelar is still there for its button and Alt+R.
    Click(form.get(), QStringLiteral("B_CANCELAR"));
    QVERIFY(!form->InEditMode());
}

// The date is typed as day, month and year but searched in the stored form, so 05/03/2024 becomes
// 2024-03-05 in the statement.
void TestGeneralRegister::registrationDateSearch_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("anywhere");
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QStringList>("keys");
    QTest::newRow("day typed in full") << "05/03/2024" << false
                                       << "Select * FROM CADGER Where CADGER.DAT LIKE '2024-03-05%'\n"
                                          "Order By CADGER.DAT"
                                       << QStringList{"000001", "000003"};
    // Searching anywhere puts a percent sign before the date as well.
    QTest::newRow("anywhere") << "06/03/2024" << true
                              << "Select * FROM CADGER Where CADGER.DAT LIKE '%2024-03-06%'\nOrder By CADGER.DAT"
                              << QStringList{"000002"};
    QTest::newRow("no row that day") << "07/03/2024" << false
                                     << "Select * FROM CADGER Where CADGER.DAT LIKE '2024-03-07%'\n"
                                        "Order By CADGER.DAT"
                                     << QStringList{};
    // An unfinished date gives no condition at all, so all four rows are listed, ordered by DAT.
    QTest::newRow("day not typed in full lists all by date")
        << "05/03/" << false << "Select * From CADGER\nOrder By DAT" << QStringList{"000001", "000002", "000003", "000004"};
}

// Compares the statement and also the keys listed from four rows, two of which share a day.
void TestGeneralRegister::registrationDateSearch()
{
    QFETCH(QString, typed);
    QFETCH(bool, anywhere);
    QFETCH(QString, statement);
    QFETCH(QStringList, keys);
    InsertCounterparty(QStringLiteral("000001"), QStringLiteral("ACME LTDA"), QStringLiteral("2024-03-05"));
    InsertCounterparty(QStringLiteral("000002"), QStringLiteral("BETA SA"), QStringLiteral("2024-03-06"));
    InsertCounterparty(QStringLiteral("000003"), QStringLiteral("GAMA ME"), QStringLiteral("2024-03-05"));
    InsertCounterparty(QStringLiteral("000004"), QStringLiteral("DELTA"), QStringLiteral("2023-12-31"));
    ScriptedMessages msgs;
    auto form = Open<TFCADGER_P>();
    // Field 3 is the registration date.
    Search(form.get(), 3, typed, anywhere);
    QVERIFY2(msgs.shown().isEmpty(), qPrintable(msgs.texts().join('\n')));
    QCOMPARE(form->SearchStatement(), statement);
    // Rows of one day come in no particular order.
    QStringList listed;
    // Row 0 is skipped as the heading, and so are rows with an empty first cell, which leaves an
    // empty list for the day without rows.
    for (int r = 1; r < form->RowCount(); ++r)
        if (!form->Cell(0, r).isEmpty())
            listed << form->Cell(0, r);
    // Sorting the keys makes the comparison independent of the order within a day.
    std::sort(listed.begin(), listed.end());
    QCOMPARE(listed, keys);
}

// 31 February is complete but does not exist. Unlike an unfinished date, it brings up one error
// message and lists nothing.
void TestGeneralRegister::impossibleSearchDateListsNothing()
{
    InsertCounterparty(QStringLiteral("000001"), QStringLiteral("ACME LTDA"), QStringLiteral("2024-03-05"));
    ScriptedMessages msgs;
    auto form = Open<TFCADGER_P>();
    Search(form.get(), 3, QStringLiteral("31/02/2024"));
    QCOMPARE(msgs.shown().size(), 1);
    QCOMPARE(msgs.shown().first().icon, MessageIcon::Error);
    QVERIFY(form->CurrentKey().isEmpty());
}

void TestGeneralRegister::refusalsAreLoggedAsAlterations_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("text");
    QTest::newRow("Novo") << "B_NOVO" << "Acesso negado FCADGER - Inserir Dados";
    QTest::newRow("Alterar") << "B_ALTERAR" << "Acesso negado FCADGER - Alterar Dados";
    QTest::newRow("Excluir") << "B_EXCLUIR" << "Acesso negado FCADGER - Excluir Dados";
    QTest::newRow("Imprimir") << "B_IMPRIMIR" << "Acesso negado FCADGER - Imprimir Dados";
}

// Each of the four buttons has to show the refusal, log it and change nothing.
void TestGeneralRegister::refusalsAreLoggedAsAlterations()
{
    QFETCH(QString, button);
    QFETCH(QString, text);
    InsertCounterparty(QStringLiteral("000001"), QStringLiteral("ACME LTDA"), QStringLiteral("2024-03-05"));
    ScriptedMessages msgs;
    auto form = Open<TFCADGER_P>();
    // Searches while the user still has rights, so that a row is listed before the user changes
    // below.
    Search(form.get(), 1, QString());
    // A user without any right on the form.
    AppState().CurrentUserId = QStringLiteral("901");
    Click(form.get(), button);
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Usuário não autorizado!")});
    // The action is 1 whichever button was refused, the key is empty, and only the text tells the
    // buttons apart.
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FCADGER||1|") + text});
    QVERIFY(!form->InEditMode());
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From CADGER")), QStringLiteral("1"));
}

// Tries to delete two rows in one form: the first is held by a CADGER_AGD row, the second is free.
void TestGeneralRegister::referencedCounterpartyIsKept()
{
    InsertCounterparty(QStringLiteral("000001"), QStringLiteral("ACME LTDA"), QStringLiteral("2024-03-05"));
    InsertCounterparty(QStringLiteral("000002"), QStringLiteral("BETA SA"), QStringLiteral("2024-03-06"));
    TestDatabase::Exec(QStringLiteral("Insert Into CADGER_AGD (ID_CADGER_AGD, ID_CADGER) Values ('000001', '000001')"));
    ScriptedMessages msgs;
    // An answer is ready although none should be needed: the message list below has to show the
    // refusal alone, without a question.
    msgs.answer(true);
    auto form = Open<TFCADGER_P>();
    DeleteRow(form.get(), QStringLiteral("000001"));
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Não é possível excluir registro!")});
    // Clears the refusal, so that the second check sees only the messages of the second deletion.
    msgs.clear();
    msgs.answer(true);
    DeleteRow(form.get(), QStringLiteral("000002"));
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Deseja realmente excluir o Cadastro \"[ 000002 ]\"?")});
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_CADGER From CADGER")), QStringList{QStringLiteral("000001")});
    // Deleted from the list page: the log row names the row deleted, though
    // the edit page held none.
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FCADGER|000002|2|Excluido registro")});
    // The grid has to drop the deleted row too, not just the table.
    QCOMPARE(GridRows(form.get()).size(), 1);
}

// Opens the register as a picker, chooses a row by double click and expects its key as the result
// of the call.
void TestGeneralRegister::pickerReturnsTheChosenKey()
{
    InsertCounterparty(QStringLiteral("000001"), QStringLiteral("ACME LTDA"), QStringLiteral("2024-03-05"));
    InsertCounterparty(QStringLiteral("000002"), QStringLiteral("ACRE TINTAS"), QStringLiteral("2024-03-06"));
    InsertCounterparty(QStringLiteral("000003"), QStringLiteral("BETA SA"), QStringLiteral("2024-03-06"));
    TestDatabase::Exec(QStringLiteral("Replace Into PESQ Values ('QJX', 'FCADGER', '1', '1')"));
    QStringList listed;
    // Set up before the picker opens, because OpenGeneralRegisterSearch returns only after the
    // dialog has closed.
    WhenModalShown([&](QWidget *modal) {
        auto *form = qobject_cast<TFCADGER_P *>(modal);
        QVERIFY(form);
        // Kept in an outer variable, since the form can no longer be asked once the call has
        // returned.
        listed = GridRows(form);
        SelectKey(form, QStringLiteral("000002"));
        form->G_LISTADblClick();
    });
    QCOMPARE(OpenGeneralRegisterSearch(QStringLiteral("AC"), 1), QStringLiteral("000002"));
    // The text AC fits ACME LTDA and ACRE TINTAS but not BETA SA.
    QCOMPARE(listed.size(), 2);
}

// Follows one telephone number from the table through the grid to the printout; both show
// 3132221111 as (31)3222-1111.
void TestGeneralRegister::printedListShowsPhonesThroughTheMask()
{
    InsertCounterparty(QStringLiteral("000001"), QStringLiteral("ACME LTDA"), QStringLiteral("2024-03-05"),
                       QStringLiteral("E_TEL"), QStringLiteral("'3132221111'"));
    InsertCounterparty(QStringLiteral("000002"), QStringLiteral("BETA SA"), QStringLiteral("2024-03-06"));
    auto form = Open<TFCADGER_P>();
    Search(form.get(), 1, QStringLiteral("ACME"));
    // Contact and mobile are empty but keep their places, so the telephone stays the sixth column.
    QCOMPARE(GridRows(form.get()), QStringList{QStringLiteral("000001|ACME LTDA|05/03/2024|||(31)3222-1111")});
    const ReportDocument doc = Print(form.get());
    QCOMPARE(doc.title(), QStringLiteral("Relatório de Cadastros"));
    QVERIFY(!doc.find(QStringLiteral("Listagem de Cadastros")).isEmpty());
    const QList<QStringList> lines = Lines(doc);
    QVERIFY(lines.contains(QStringList{"Código", "Nome", "Cadastro", "Contato", "Celular", "Telefone"}));
    QVERIFY(lines.contains(QStringList{"000001", "ACME LTDA", "05/03/2024", "", "", "(31)3222-1111"}));
    // The printout follows the search, so the row that was not listed must not appear.
    QVERIFY(doc.find(QStringLiteral("BETA SA")).isEmpty());
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FCADGER||3|Imprimido registro")});
}

QTEST_MAIN(TestGeneralRegister)
#include "tst_general_register.moc"
