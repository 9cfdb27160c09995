// The pre-billing templates on a real database: a new template's defaults,
// the save's checks and statements, totals, the alteration and its list, the
// status filter and search statements, deletion, closing, the instruction
// texts taken from the billing type, the contact box, the batch message panel
// and the printed list.
#include "registers/register_fixture.h"
#include "app/form_registry.h"
#include "billing/engine/billing_run.h"
#include "billing/pre_billing_form.h"
#include "common/clock.h"
#include "common/text_utils.h"
#include "common/widgets/float_edit.h"
#include "common/widgets/lookup_pair.h"
#include "common/widgets/radio_group.h"
#include "support/scripted_messages.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QtTest>

using namespace RegisterFixture;

namespace {

// A picker that hands back `Choice` at once, as if the user picked it (or closed it when empty).
struct StandInPicker : QDialog {
    // Static because a test gets no handle on the picker that the form opens: it sets the choice
    // beforehand, and init() clears it so that one test's pick cannot leak into the next.
    static inline QString Choice;
    // Counts openings, so a test can prove that a lookup was resolved without any picker coming
    // up.
    static inline int Opened = 0;
    using QDialog::QDialog;
    // Returns at once instead of starting a modal loop, which would hang an unattended test. The
    // result is stored before the return so that it is in place when the caller goes on; an empty
    // choice counts as a closed picker and gives Rejected.
    int exec() override
    {
        ++Opened;
        AppState().PickerResult = Choice;
        return Choice.isEmpty() ? Rejected : Accepted;
    }
};

// An adjustment form run and closed by the clerk at once: it writes what the
// real one would have written (`Statement`). `Which` keeps the value and the
// account adjustments apart.
template <int Which>
struct StandInAdjustment : QDialog {
    // Each instantiation of the template has its own copy of these statics, so the statement and
    // counter of <0> are untouched when <1> runs.
    static inline QString Statement;
    static inline int Opened = 0;
    using QDialog::QDialog;
    // The statement goes straight to the test database, so the form under test learns of the
    // change only by reading its rows again. Accepted is returned in every case.
    int exec() override
    {
        ++Opened;
        TestDatabase::Exec(Statement);
        return Accepted;
    }
};
using ValueAdjustment = StandInAdjustment<0>;
using AccountAdjustment = StandInAdjustment<1>;

// key, member, account of line 0 and the three amounts, status.
void Template(const char *key, const char *member, const char *vlr, const char *vlr1, const char *vlr2,
              const char *status = "Ativo")
{
    // The stored total must agree with the three amounts, so it is worked out here and not passed
    // in: 100, 20 and 0 give an SLD of 120.
    const Amount total = Amount::fromSql(QString::fromLatin1(vlr)) + Amount::fromSql(QString::fromLatin1(vlr1))
                         + Amount::fromSql(QString::fromLatin1(vlr2));
    // %1 is used twice, as the key and inside DOC, so key 000001 gets document D000001. Dates,
    // billing type 001, due day 10 and the accounts 00100, 00200 and 00000 are the same for each
    // template; tests that need others update the row afterwards. MSG_SAC is not set, which the
    // slip text expected in billingRunPanel() relies on.
    TestDatabase::Exec(QStringLiteral("Insert Into COB_PRE (ID_COB_PRE, TIP, ID_PMV, ID_EMPASS, ID_PLC, ID_TIP_DOC, "
                                      "DOC, DAT_I, DAT_V, VLR, SLD, ID_TIP_COB, DIA_V, REF, STATUS, VLR_1, ID_PLC_1, "
                                      "VLR_2, ID_PLC_2) Values ('%1', 'A', '001', '%2', '00100', '004', 'D%1', "
                                      "'2025-03-01', '2025-03-31', %3, %4, '001', '10', '1', '%5', %6, '00200', %7, "
                                      "'00000')")
                           .arg(QString::fromLatin1(key), QString::fromLatin1(member), QString::fromLatin1(vlr),
                                total.toSql(), QString::fromLatin1(status), QString::fromLatin1(vlr1),
                                QString::fromLatin1(vlr2)));
}

// Types an amount and leaves the field. Setting the text from code moves no focus, so Exit is
// emitted by hand; the form's work on leaving an amount, such as the new total, hangs on that
// signal.
void SetAmount(TFBOL_PRE_P *form, const char *name, const QString &text)
{
    TFloatEdit *f = form->AmountField(QString::fromLatin1(name));
    f->setText(text);
    emit f->Exit();
}

// The three amounts and then the total, as shown on screen with decimal commas: 100, 20 and 0 read
// "100,00|20,00|0,00|120,00".
QString Amounts(TFBOL_PRE_P *form)
{
    QStringList parts;
    for (const char *name : {"EditVLR", "EditVLR_1", "EditVLR_2", "EditSLD"})
        parts << form->AmountField(QString::fromLatin1(name))->text();
    return parts.join(QLatin1Char('|'));
}

// Collects the texts of page 1 alone, which is enough for the three short rows that the print test
// lists.
QStringList PageTexts(const ReportDocument &doc)
{
    QStringList texts;
    for (const PageText &t : doc.textsOnPage(1))
        texts << t.text;
    return texts;
}

} // namespace

// Drives the real form against a real database. Qt Test runs initTestCase() once, then the slots
// in the order declared, with init() and cleanup() around each test and each data row; a slot
// ending in _data supplies the rows of the slot it is named after. The reference rows inserted
// once are shared by all tests, while templates, slips, log, search preferences and rights are
// emptied before each, so a test builds its own templates and depends on no other.
class TestPreBillingForm : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void newTemplateDefaults();
    void savesChecksInOrder();
    void twoConsecutiveInsertions();
    void totalFollowsTheAmounts();
    void firstAmountDisabledAtTotalZero();
    void instructionTextsFromTheBillingType();
    void guideLayoutRefused();
    void statusFilterAndTotal();
    void searchStatements_data();
    void searchStatements();
    void alterationListsAgain();
    void deletingABilledTemplate();
    void closesInEditStateWithoutPreference();
    void contactBox();
    void batchMessagePanel();
    void printedList();
    void printRefusals();
    void billingRunPanel();
    void runCancelledAndPressedAgain();
    void invalidYearStopsBeforeAnySlip();
    void failureInterruptsTheRun();
    void panelButtonClosesOnceTheRunIsOver_data();
    void panelButtonClosesOnceTheRunIsOver();
    void runThatWritesNothingSaysSo_data();
    void runThatWritesNothingSaysSo();
    void runsWaitForTheAlteration_data();
    void runsWaitForTheAlteration();
    void runsNeedTheirRight_data();
    void runsNeedTheirRight();
    void adjustmentsListAgainAndAlterationKeepsThem();
    void escapeCancelsTheAlteration();
};

// Prepares what the tests share and leave unchanged: the database, the form registry and the
// reference rows for the union, billing types, accounts, members and parameters. The codes and
// texts inserted here reappear in the expected values further down.
void TestPreBillingForm::initTestCase()
{
    // A skip inside initTestCase() skips the whole test class, so a machine without a server
    // reports skipped tests and not failures.
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    RegisterAllForms();
    for (const char *picker : {"TFASS_P", "TFPLC_P", "TFTIP_COB_P", "TFTIP_DOC_P"})
        RegisterFormClass<StandInPicker>(picker);
    RegisterFormClass<ValueAdjustment>("TFBOL_PRE_A");
    RegisterFormClass<AccountAdjustment>("TFBOL_PRE_C");
    TestDatabase::Exec(QStringLiteral("Insert Into PMV (ID_PMV, NOM) Values ('001', 'SINDICATO DOS TRABALHADORES')"));
    // One billing type for each case. 001 (TIPO 3) brings message texts and is the default; 002
    // (TIPO 1) is the one the save refuses; 003 (TIPO 0) is used for the billing runs. The rates
    // of 2.00 and 1.00 are the percentages behind the fine and interest texts checked later.
    TestDatabase::Exec(QStringLiteral(
        "Insert Into TIP_COB (ID_TIP_COB, DES, TIPO, SIT, ID_PMV, MULTA, JUROS, MSG_COB, MSG_SAC, TAM_NN) Values "
        "('001', 'CAIXA SIGCB', '3', '0', '001', 2.00, 1.00, 'NÃO RECEBER APÓS 30 DIAS', 'Mensalidade', 0), "
        "('002', 'GUIA SITCS', '1', '0', '001', 2.00, 1.00, '', '', 0), "
        "('003', 'RECIBO', '0', '0', '001', 2.00, 1.00, '', '', 0)"));
    TestDatabase::Exec(QStringLiteral("Insert Into PLC (ID_PLC, DES, RES, CNT, REF) Values "
                                      "('00100', 'MENSALIDADE', 'C', '01010100001', ''), "
                                      "('00200', 'PLANO DE SAUDE', 'C', '01010100002', '')"));
    // MARIA has a contact, a mobile and a phone for contactBox(), while JOAO has none. By name
    // JOAO sorts before MARIA, the reverse of their codes, so an order by name can be told from an
    // order by code.
    TestDatabase::Exec(QStringLiteral(
        "INSERT INTO ASS (ID_ASS, MAT, NOM, DAT_C, DAT_F, ID_EMP, ASS_SIN, ASS_CLU, ASS_AUT, ASS_APO, STRETCH, SEX, "
        "ID_CADGER, CON, CEL, TEL) VALUES "
        "('00010', '00010', 'MARIA SILVA', CURRENT_DATE, CURRENT_DATE, '00000', 'Sim', 'Não', 'Não', 'Não', 'Sim', "
        "'Feminino', '000000', 'ANA', '31987654321', '3133334444'), "
        "('00011', '00011', 'JOAO SOUZA', CURRENT_DATE, CURRENT_DATE, '00000', 'Sim', 'Não', 'Não', 'Não', 'Sim', "
        "'Masculino', '000000', '', '', '')"));
    // These parameters are where a new template's billing type, document type and account come
    // from; RODAPE is the footer text looked for on the printed page.
    TestDatabase::Exec(
        QStringLiteral("Update PAR Set AID_TIP_COB = '001', AID_TIP_DOC = '004', AID_PLC = '00100', RODAPE = 'RODAPE'"));
}

void TestPreBillingForm::init()
{
    // printRefusals() and runsNeedTheirRight() switch to user 001, whose rights are limited;
    // without this call the tests after them would run as that user.
    UseBuiltInUser();
    StandInPicker::Choice.clear();
    StandInPicker::Opened = 0;
    // The adjustments of template 000001: its amount to 66,00, then
    // the plan's usage of 125,50 charged on line 1.
    ValueAdjustment::Statement = QStringLiteral(
        "Update COB_PRE Set VLR = 66, SLD = 66 + VLR_1 + VLR_2 Where ID_COB_PRE = '000001'");
    // The total is rebuilt from the VLR found in the row, so the result depends on what ran
    // before: 186,50 with a first amount of 61, but 191,50 once the value adjustment has made it
    // 66.
    AccountAdjustment::Statement = QStringLiteral(
        "Update COB_PRE Set VLR_1 = 125.50, SLD = VLR + 125.50 + VLR_2 Where ID_COB_PRE = '000001'");
    ValueAdjustment::Opened = 0;
    AccountAdjustment::Opened = 0;
    // With COB_PRE and COB_CB empty the next keys and lot start at 000001, which the tests expect
    // literally. Emptying SEG_HIS lets LogRows() be compared whole, and emptying SEG_USR removes
    // rights given to user 001.
    for (const char *t : {"COB_PRE", "COB_CB", "SEG_HIS", "PESQ", "SEG_USR", "IMG"})
        TestDatabase::Exec(QStringLiteral("Delete From ") + QString::fromLatin1(t));
    // Default dates, the month and year of the run, the due day and the times in the run's memo
    // come from this moment. Mid-month on purpose: the 15th differs from both the first and the
    // last day.
    Clock::Fix(QDateTime(QDate(2025, 3, 15), QTime(10, 0)));
}

void TestPreBillingForm::cleanup()
{
    // A null date-time replaces the fixed one, so the moment set in init() does not outlast the
    // test.
    Clock::Fix(QDateTime());
}

// Checks the form twice: as opened, and after Novo has filled in the defaults.
void TestPreBillingForm::newTemplateDefaults()
{
    ScriptedMessages msgs;
    auto form = Open<TFBOL_PRE_P>();
    QVERIFY(form->CurrentKey().isEmpty());
    // In browse state the two dates span the current month, 01/03 to 31/03. Once Novo is pressed
    // they become the day itself, as the row saved in twoConsecutiveInsertions() shows with
    // 15/03/2025 in both.
    QCOMPARE(qobject_cast<QDateEdit *>(form->Field(QStringLiteral("EditDAT_I")))->date(), QDate(2025, 3, 1));
    QCOMPARE(qobject_cast<QDateEdit *>(form->Field(QStringLiteral("EditDAT_V")))->date(), QDate(2025, 3, 31));
    QCOMPARE(form->CB_MES->currentText(), QStringLiteral("Março"));
    QCOMPARE(MaskedText(form->EditANO), QStringLiteral("2025"));
    QVERIFY(!form->EditDAT_REF->isEnabled());
    QVERIFY(form->CB_VDB->isChecked() && !form->CB_CNV_TBL->isChecked());
    QCOMPARE(AppState().BillingKind, QStringLiteral("A"));
    // From here on the form is in edit state and the values come from the parameters, the billing
    // type and the fixed date.
    form->B_NOVOClick();
    QVERIFY(form->InEditMode());
    // The due day is the day of the fixed date, 15, not the last day shown before.
    QCOMPARE(form->ComboField(QStringLiteral("EditDIA_V"))->currentText(), QStringLiteral("15"));
    QCOMPARE(form->EditREF->ItemText(), QStringLiteral("Atual"));
    QCOMPARE(form->ComboField(QStringLiteral("EditSTATUS"))->currentText(), QStringLiteral("Ativo"));
    // Code and name are joined to check both at once: the code comes from the parameters and the
    // name must have been looked up from it.
    QCOMPARE(form->TIP_COB->Code() + form->TIP_COB->Name(), QStringLiteral("001CAIXA SIGCB"));
    QCOMPARE(form->TIP_DOC->Code() + form->TIP_DOC->Name(), QStringLiteral("004RECIBO"));
    QCOMPARE(form->PLC->Code() + form->PLC->Name(), QStringLiteral("00100MENSALIDADE"));
    QCOMPARE(form->PLC_1->Code() + form->PLC_1->Name(), QStringLiteral("00000NENHUMA CONTA"));
    QCOMPARE(form->PLC_2->Code() + form->PLC_2->Name(), QStringLiteral("00000NENHUMA CONTA"));
    QCOMPARE(Amounts(form.get()), QStringLiteral("0,00|0,00|0,00|0,00"));
    QCOMPARE(form->LineField(QStringLiteral("EditPMVNOM"))->text(), QStringLiteral("SINDICATO DOS TRABALHADORES"));
    QCOMPARE(form->FieldValue(QStringLiteral("EditMSG_COB")), QStringLiteral("NÃO RECEBER APÓS 30 DIAS"));
    QCOMPARE(form->FieldValue(QStringLiteral("EditMSG_SAC")), QStringLiteral("Mensalidade"));
    // Index -1 means that no entry is chosen, which is not the same as having the first one
    // chosen.
    QCOMPARE(form->ComboField(QStringLiteral("EditPLANO"))->currentIndex(), -1);
    QCOMPARE(form->ComboField(QStringLiteral("EditINTERN2"))->currentIndex(), -1);
    QVERIFY(form->ASS->Code().isEmpty());
    QCOMPARE(form->focusWidget(), form->ASS->CodeEdit);
    // The names above were found by code alone, without a picker opening.
    QCOMPARE(StandInPicker::Opened, 0);
    QVERIFY(msgs.shown().isEmpty());
}

// Provokes one refusal after another on the same open template. After each it checks the message
// and that the focus stands on the field to correct.
void TestPreBillingForm::savesChecksInOrder()
{
    ScriptedMessages msgs;
    auto form = Open<TFBOL_PRE_P>();
    form->B_NOVOClick();
    form->B_GRAVARClick();
    QCOMPARE(msgs.lastText(), QStringLiteral("Nenhum Associado informado! Favor verificar."));
    QCOMPARE(form->focusWidget(), form->ASS->CodeEdit);
    // The short code is completed when the field is left: 10 becomes 00010, the key of MARIA
    // SILVA. SetCode() alone would not run that step.
    form->ASS->SetCode(QStringLiteral("10"));
    form->ASS->CodeExit();
    // Clearing differs from the default: 00000 (NENHUMA CONTA) is accepted as an account, while an
    // empty code is refused even though the second extra amount is 0,00.
    form->PLC_2->Clear();
    form->B_GRAVARClick();
    QCOMPARE(msgs.lastText(), QStringLiteral("Nenhum Centro de Custos informado para 2º Valor! Favor verificar."));
    QCOMPARE(form->focusWidget(), form->PLC_2->CodeEdit);
    // An empty billing type leaves no folder: the folder is checked first.
    form->TIP_COB->Clear();
    // Clear() is not followed by CodeExit() here, so the billing type's data is read again by a
    // direct call; otherwise the folder of type 001 would still be held.
    form->VerCobranca();
    // The account of the second extra amount is still empty from the step before, so getting the
    // folder message shows which of the two checks comes first.
    form->B_GRAVARClick();
    QCOMPARE(msgs.lastText(), QStringLiteral("Pasta de Movimentação não informada! Favor verificar."));
    QCOMPARE(form->focusWidget(), form->TIP_COB->CodeEdit);
    // A refused save must leave neither a row nor a log entry behind.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From COB_PRE")), QStringLiteral("0"));
    QVERIFY(LogRows().isEmpty());
}

// Saves two templates in a row without leaving edit state, as a clerk entering a batch would.
void TestPreBillingForm::twoConsecutiveInsertions()
{
    ScriptedMessages msgs;
    auto form = Open<TFBOL_PRE_P>();
    form->B_NOVOClick();
    form->ASS->SetCode(QStringLiteral("10"));
    form->ASS->CodeExit();
    // The apostrophe would end the SQL string early if it were not escaped; the stored row below
    // must show it unchanged.
    form->LineField(QStringLiteral("EditDOC"))->setText(QStringLiteral("D'1"));
    form->PLC_1->SetCode(QStringLiteral("200"));
    form->PLC_1->CodeExit();
    SetAmount(form.get(), "EditVLR", QStringLiteral("100,00"));
    SetAmount(form.get(), "EditVLR_1", QStringLiteral("20,00"));
    form->ComboField(QStringLiteral("EditPLANO1"))->setCurrentText(QStringLiteral("Familiar"));
    form->ComboField(QStringLiteral("EditINTERN1"))->setCurrentText(QStringLiteral("Apartamento"));
    form->B_GRAVARClick();
    QVERIFY(msgs.shown().isEmpty());
    // Compares the whole row, so a column that is left out or swapped shows up. The fine and
    // interest texts follow the first amount: 2% of 100,00 is 2,00, and 1% of it over 30 days is
    // 0,033, shown as 0,03. On the total of 120,00 they would read 2,40 and 0,04.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select * From COB_PRE")),
             QStringList{QStringLiteral("000001|A|001|00010|00100|004|D'1|15/03/2025|15/03/2025|100,00|120,00|001|15|"
                                        "1|Ativo|NÃO RECEBER APÓS 30 DIAS|Mensalidade|MULTA  DE  R$       2,00  APÓS  "
                                        "15/03/2025|JUROS  DE  R$       0,03  AO  DIA|-1|20,00|00200|0,00|00000|||"
                                        "Familiar|Apartamento||")});
    // The fields are form, key, kind and text. The kinds seen in these tests are 0 for an
    // insertion, 1 for an alteration, 2 for a deletion and 3 for printing.
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FBOL_PRE|000001|0|TFBOL_PRE - Inserindo Dados")});
    // At once on a new template with the defaults; the list is not refreshed.
    QVERIFY(form->InEditMode());
    QCOMPARE(form->EditKind(), 0);
    QVERIFY(form->ASS->Code().isEmpty());
    QCOMPARE(Amounts(form.get()), QStringLiteral("0,00|0,00|0,00|0,00"));
    QCOMPARE(form->ComboField(QStringLiteral("EditPLANO1"))->currentIndex(), -1);
    // No search has run since the form opened, so the grid has no current key although a row was
    // just saved.
    QVERIFY(form->CurrentKey().isEmpty());
    form->ASS->SetCode(QStringLiteral("11"));
    form->ASS->CodeExit();
    SetAmount(form.get(), "EditVLR", QStringLiteral("50,00"));
    form->B_GRAVARClick();
    // The first row must be untouched and the second must get the next key, which shows that the
    // form started a new insertion and did not write over 000001.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_COB_PRE, ID_EMPASS, SLD From COB_PRE Order By 1")),
             (QStringList{QStringLiteral("000001|00010|120,00"), QStringLiteral("000002|00011|50,00")}));
    // Edit state has to be left before searching, because the search group is disabled in it.
    form->B_CANCELARClick();
    Search(form.get(), 0, QString());
    // RowCount() includes the heading row, so two templates make three rows.
    QCOMPARE(form->RowCount() - 1, 2);
}

// The total is worked out again each time an amount field is left, not at the save.
void TestPreBillingForm::totalFollowsTheAmounts()
{
    auto form = Open<TFBOL_PRE_P>();
    form->B_NOVOClick();
    SetAmount(form.get(), "EditVLR", QStringLiteral("100,00"));
    SetAmount(form.get(), "EditVLR_1", QStringLiteral("20,00"));
    SetAmount(form.get(), "EditVLR_2", QStringLiteral("0,00"));
    QCOMPARE(form->AmountField(QStringLiteral("EditSLD"))->text(), QStringLiteral("120,00"));
    // A blank amount is not taken as zero in the sum: the expected total drops to 0,00, not to the
    // 100,00 that remains in the first field.
    SetAmount(form.get(), "EditVLR_1", QString());
    QCOMPARE(form->AmountField(QStringLiteral("EditSLD"))->text(), QStringLiteral("0,00"));
}

// A template whose total is zero opens for alteration with its first amount locked. The test goes
// through alteration, cancel, alteration again and Novo to show that the lock is set and released
// each time.
void TestPreBillingForm::firstAmountDisabledAtTotalZero()
{
    Template("000001", "00010", "0", "0", "0");
    auto form = Open<TFBOL_PRE_P>();
    StartEdit(form.get(), QStringLiteral("000001"));
    // isEnabledTo(P_CAD) looks at the field apart from the panel's own state. Plain isEnabled()
    // would also be false whenever the panel is disabled, and the check after the cancel could not
    // tell the two apart.
    QVERIFY(!form->AmountField(QStringLiteral("EditVLR"))->isEnabledTo(form->P_CAD));
    form->B_CANCELARClick();
    QVERIFY(form->AmountField(QStringLiteral("EditVLR"))->isEnabledTo(form->P_CAD));
    StartEdit(form.get(), QStringLiteral("000001"));
    QVERIFY(!form->AmountField(QStringLiteral("EditVLR"))->isEnabledTo(form->P_CAD));
    form->B_CANCELARClick();
    form->B_NOVOClick();
    // A new template starts at total 0,00 too, yet its first amount must stay open or nothing
    // could be entered.
    QVERIFY(form->AmountField(QStringLiteral("EditVLR"))->isEnabledTo(form->P_CAD));
}

// Leaving the billing type field builds the fine and interest texts from the type's rates, the
// first amount and the due date.
void TestPreBillingForm::instructionTextsFromTheBillingType()
{
    auto form = Open<TFBOL_PRE_P>();
    form->B_NOVOClick();
    auto *due = qobject_cast<QDateEdit *>(form->Field(QStringLiteral("EditDAT_V")));
    // Date and amount are set before the type is left, since the texts are made from the values
    // present at that moment.
    due->setDate(QDate(2025, 4, 10));
    SetAmount(form.get(), "EditVLR", QStringLiteral("150,00"));
    form->TIP_COB->SetCode(QStringLiteral("1"));
    form->TIP_COB->CodeExit();
    // 2% of 150,00 is 3,00, after the due date just set.
    QCOMPARE(form->MSG_MULTA, QStringLiteral("MULTA  DE  R$       3,00  APÓS  10/04/2025"));
    // 1% of 150,00 is 1,50 a month, and over 30 days that makes 0,05 a day.
    QCOMPARE(form->MSG_JUROS, QStringLiteral("JUROS  DE  R$       0,05  AO  DIA"));
    // Union and layout come along with the type, from the row of 001.
    QCOMPARE(form->ID_PMV, QStringLiteral("001"));
    QCOMPARE(form->TIPO, QStringLiteral("3"));
    // A memo with text keeps it.
    form->Field(QStringLiteral("EditMSG_SAC"))->setProperty("plainText", QStringLiteral("PRÓPRIA"));
    // Leaving the field runs the same fill again with the same type. Type 001 carries the text
    // 'Mensalidade', which may go into an empty memo but must not replace what the clerk typed.
    form->TIP_COB->SetCode(QStringLiteral("001"));
    form->TIP_COB->CodeExit();
    QCOMPARE(form->FieldValue(QStringLiteral("EditMSG_SAC")), QStringLiteral("PRÓPRIA"));
}

// Billing type 002 exists and can be picked; the refusal comes at the save, with all other fields
// in order so that no earlier check stops it.
void TestPreBillingForm::guideLayoutRefused()
{
    ScriptedMessages msgs;
    auto form = Open<TFBOL_PRE_P>();
    form->B_NOVOClick();
    form->ASS->SetCode(QStringLiteral("10"));
    form->ASS->CodeExit();
    form->TIP_COB->SetCode(QStringLiteral("2"));
    form->TIP_COB->CodeExit();
    form->B_GRAVARClick();
    QCOMPARE(msgs.lastText(),
             QStringLiteral("Tipo de Cobrança informada invalida para essa Cobrança Bancária! Favor verificar."));
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From COB_PRE")), QStringLiteral("0"));
}

// Compares the filter's three choices by the rows listed and by the two totals, which add up
// different columns.
void TestPreBillingForm::statusFilterAndTotal()
{
    Template("000001", "00010", "100", "20", "0");
    Template("000002", "00011", "50", "0", "0");
    Template("000003", "00011", "0", "10", "0", "Inativo");
    auto form = Open<TFBOL_PRE_P>();
    QCOMPARE(form->CB_STATUS->currentText(), QStringLiteral("Ativo"));
    Search(form.get(), 0, QString());
    QCOMPARE(GridRows(form.get()),
             (QStringList{QStringLiteral("000001|MARIA SILVA|CAIXA SIGCB|D000001|10|120,00|Ativo"),
                          QStringLiteral("000002|JOAO SOUZA|CAIXA SIGCB|D000002|10|50,00|Ativo")}));
    QCOMPARE(form->LabelREC->text(), QStringLiteral("170,00"));
    form->CB_STATUS->setCurrentText(QStringLiteral("Inativo"));
    Search(form.get(), 0, QString());
    QCOMPARE(GridRows(form.get()).size(), 1);
    QCOMPARE(form->LabelREC->text(), QStringLiteral("10,00"));
    form->CB_STATUS->setCurrentText(QStringLiteral("Todos"));
    Search(form.get(), 0, QString());
    QCOMPARE(GridRows(form.get()).size(), 3);
    QCOMPARE(form->LabelREC->text(), QStringLiteral("180,00"));
    // TotalVLR adds up the first amounts: 100 + 50 + 0 = 150. The inactive template has its 10 in
    // VLR_1, so it raises the other total and not this one.
    QCOMPARE(form->TotalVLR.toText(), QStringLiteral("150,00"));
    // In edit state the status goes with the search group.
    form->B_NOVOClick();
    // Either way of disabling will do, since a child of a disabled group cannot be used.
    QVERIFY(!form->CB_STATUS->isEnabled() || !form->GB_PESQ->isEnabled());
}

// One row per kind of search. `tail` is the statement after "Where 1=1 ", compared character by
// character, line break and spaces included; `keys` is the expected list in its order, so the
// sorting is checked as well.
void TestPreBillingForm::searchStatements_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("anywhere");
    QTest::addColumn<QString>("tail");
    QTest::addColumn<QStringList>("keys");
    // Kind and status conditions close the filter in every row, even where the search itself adds
    // no condition.
    const QString f = QStringLiteral(" and (COB_PRE.TIP = 'A') and (COB_PRE.STATUS = 'Ativo')");
    // With no text there is no LIKE condition but the chosen column still sorts: JOAO (000002)
    // comes before MARIA (000001).
    QTest::newRow("nothing typed") << 2 << "" << false << f + "\nOrder By ASS.NOM, DAT_V"
                                   << QStringList{"000002", "000001"};
    // Without "anywhere" the text is matched from the start, with the wildcard at the end only.
    QTest::newRow("code") << 0 << "000001" << false
                          << "and (COB_PRE.ID_COB_PRE LIKE '000001%')" + f + "\nOrder By COB_PRE.ID_COB_PRE, COB_PRE.DAT_V"
                          << QStringList{"000001"};
    // "Anywhere" puts a wildcard on both sides. The C++ literal \\' is a backslash and an
    // apostrophe in the statement, which keeps the typed apostrophe from closing the string. No
    // member has such a name, so the list stays empty.
    QTest::newRow("member anywhere, apostrophe escaped")
        << 2 << "D'A" << true << "and (ASS.NOM LIKE '%D\\'A%')" + f + "\nOrder By ASS.NOM, COB_PRE.DAT_V" << QStringList{};
    // searchStatements() gives this text to 000002 alone, hence the single key.
    QTest::newRow("history is the payer message")
        << 7 << "MENSAL" << false << "and (COB_PRE.MSG_SAC LIKE 'MENSAL%')" + f + "\nOrder By COB_PRE.MSG_SAC, COB_PRE.DAT_V"
        << QStringList{"000002"};
    // Templates have no such number, so the condition is one that cannot be met and the statement
    // still runs without error.
    QTest::newRow("our number lists nothing")
        << 8 << "123" << false << "and (1=0)" + f + "\nOrder By COB_PRE.ID_COB_PRE" << QStringList{};
    // The impossible condition applies even with nothing typed, unlike the empty search by name
    // above.
    QTest::newRow("bar code lists nothing")
        << 9 << "" << false << "and (1=0)" + f + "\nOrder By COB_PRE.ID_COB_PRE" << QStringList{};
    // A complete date is turned from day/month/year into the database's form and compared for
    // equality, not with LIKE.
    QTest::newRow("whole due date") << 11 << "31/03/2025" << false
                                    << "and (COB_PRE.DAT_V = '2025-03-31')" + f + "\nOrder By COB_PRE.DAT_V"
                                    << QStringList{"000001"};
    // An incomplete date adds no condition, so both templates appear, sorted by due date: 31/03
    // and then 30/04.
    QTest::newRow("partial due date") << 11 << "31/03" << false << f + "\nOrder By COB_PRE.DAT_V"
                                      << QStringList{"000001", "000002"};
}

void TestPreBillingForm::searchStatements()
{
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(bool, anywhere);
    QFETCH(QString, tail);
    QFETCH(QStringList, keys);
    Template("000001", "00010", "100", "0", "0");
    Template("000002", "00011", "50", "0", "0");
    // Sets the second template apart by message and due date, so that a search on either column
    // can tell the two templates from each other.
    TestDatabase::Exec(QStringLiteral("Update COB_PRE Set MSG_SAC = 'MENSALIDADE', DAT_V = '2025-04-30' "
                                      "Where ID_COB_PRE = '000002'"));
    ScriptedMessages msgs;
    auto form = Open<TFBOL_PRE_P>();
    Search(form.get(), column, text, anywhere);
    QVERIFY2(msgs.shown().isEmpty(), qPrintable(msgs.lastText()));
    QString statement = form->LastListStatement();
    QVERIFY(statement.startsWith(QStringLiteral("Select COB_PRE.*, PMV.NOM as PMVNOM")));
    // 10 is the length of "Where 1=1 ", so the comparison starts right behind it and leaves the
    // long column and join part out.
    QCOMPARE(statement.mid(statement.indexOf(QStringLiteral("Where 1=1 ")) + 10), tail);
    QStringList listed;
    // Row 0 is the heading. Rows with an empty first cell are passed over, so a list without
    // results gives an empty `listed`.
    for (int r = 1; r < form->RowCount(); ++r)
        if (!form->Cell(0, r).isEmpty())
            listed << form->Cell(0, r);
    QCOMPARE(listed, keys);
}

// After an alteration the form returns to browse state with fresh figures and the altered template
// still current.
void TestPreBillingForm::alterationListsAgain()
{
    Template("000001", "00010", "100", "20", "0");
    Template("000002", "00011", "50", "0", "0");
    ScriptedMessages msgs;
    auto form = Open<TFBOL_PRE_P>();
    StartEdit(form.get(), QStringLiteral("000002"));
    QCOMPARE(form->ASS->Name(), QStringLiteral("JOAO SOUZA"));
    SetAmount(form.get(), "EditVLR", QStringLiteral("75,50"));
    form->B_GRAVARClick();
    QVERIFY2(msgs.shown().isEmpty(), qPrintable(msgs.lastText()));
    QVERIFY(!form->InEditMode());
    QCOMPARE(form->CurrentKey(), QStringLiteral("000002"));
    // 120 of the first template plus the new 75,50: the sum must come from the list read after the
    // save.
    QCOMPARE(form->LabelREC->text(), QStringLiteral("195,50"));
    // Concat makes the server return the amounts as text, hence the decimal point here and the
    // comma on screen. Account 00200 must survive although its amount is zero.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Concat(VLR, '|', SLD, '|', ID_PLC_1) From COB_PRE Where "
                                                 "ID_COB_PRE = '000002'")),
             QStringLiteral("75.50|75.50|00200"));
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FBOL_PRE|000002|1|TFBOL_PRE - Alterando Dados")});
}

// Tries the deletion twice, first declined and then confirmed, on a template that already has a
// slip.
void TestPreBillingForm::deletingABilledTemplate()
{
    Template("000001", "00010", "100", "0", "0");
    Template("000002", "00011", "50", "0", "0");
    // The slip's REF holds the key of the template it came from, which makes 000001 a billed
    // template.
    TestDatabase::Exec(QStringLiteral("Insert Into COB_CB (ID_COB_CB, TIP, ID_EMPASS, REF) Values ('000010', 'A', "
                                      "'00010', '000001')"));
    ScriptedMessages msgs;
    auto form = Open<TFBOL_PRE_P>();
    // The answer is laid down before the deletion, because the question is put while DeleteRow()
    // is running.
    msgs.answer(false);
    DeleteRow(form.get(), QStringLiteral("000001"));
    QCOMPARE(msgs.lastText(), QStringLiteral("Deseja realmente excluir a Pré de Cobrança - Associado Nº \"[ 000001 ]\"?"));
    QVERIFY(LogRows().isEmpty());
    msgs.answer(true);
    DeleteRow(form.get(), QStringLiteral("000001"));
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Group_Concat(ID_COB_PRE) From COB_PRE")), QStringLiteral("000002"));
    // The slip outlives its template: the deletion must not reach into COB_CB.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From COB_CB")), QStringLiteral("1"));
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FBOL_PRE|000001|2|TFBOL_PRE - Excluindo Dados")});
    QCOMPARE(form->LabelREC->text(), QStringLiteral("50,00"));
}

// Closing during an insertion asks nothing and stores no search preference.
void TestPreBillingForm::closesInEditStateWithoutPreference()
{
    ScriptedMessages msgs;
    auto form = Open<TFBOL_PRE_P>();
    // A snapshot taken after opening, so whatever PESQ holds by then does not count as a change.
    const QString before = TestDatabase::Rows(QStringLiteral("Select * From PESQ")).join(QLatin1Char(';'));
    // Field and check box are moved from where they stood, so that a preference stored on closing
    // would show up as a difference.
    form->CB_FIELD->setCurrentIndex(3);
    form->CB_PESQ->setChecked(false);
    form->B_NOVOClick();
    QVERIFY(form->close());
    QVERIFY(!form->isVisible());
    QVERIFY(msgs.shown().isEmpty());
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select * From PESQ")).join(QLatin1Char(';')), before);
}

// Without a listed template there is nobody to show, and the click stays silent; after a search
// the first row's member, MARIA, is taken.
void TestPreBillingForm::contactBox()
{
    Template("000001", "00010", "100", "0", "0");
    ScriptedMessages msgs;
    auto form = Open<TFBOL_PRE_P>();
    form->LabelVERCONTATOClick();
    QVERIFY(msgs.shown().isEmpty());
    Search(form.get(), 0, QString());
    form->LabelVERCONTATOClick();
    QCOMPARE(msgs.shown().size(), 1);
    QCOMPARE(msgs.shown().first().caption, QStringLiteral("Consulta Cadastro Geral"));
    // The expected text uses FormatPhone() as well, so this checks which numbers appear and in
    // what order, not how a number is formatted.
    QCOMPARE(msgs.lastText(), QStringLiteral("Contato: ANA  -  Celular: ") + FormatPhone(QStringLiteral("31987654321"))
                                  + QStringLiteral("  -  Telefone: ") + FormatPhone(QStringLiteral("3133334444")));
}

// The panel opens over the form, takes the focus and keeps its text when closed and opened again.
void TestPreBillingForm::batchMessagePanel()
{
    auto form = Open<TFBOL_PRE_P>();
    // The focus checks need an active window, so the test waits for it before going on.
    QApplication::setActiveWindow(form.get());
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QVERIFY(!form->GB_MSG_SAC->isVisible());
    form->B_MSG_SACClick();
    QVERIFY(form->GB_MSG_SAC->isVisible());
    QCOMPARE(form->GB_MSG_SAC->pos(), QPoint(5, 5));
    QCOMPARE(form->focusWidget(), form->MSG_SAC);
    // Key preview must be off while the memo has the focus, so that the form does not act on keys
    // meant for the text.
    QVERIFY(!form->KeyPreview);
    // A billing run appends this text to the message of its slips, so losing it on closing would
    // change what gets billed.
    form->MSG_SAC->setPlainText(QStringLiteral("PAGUE EM DIA"));
    form->B_MSG_SAC_FECHARClick();
    QVERIFY(!form->GB_MSG_SAC->isVisible());
    form->B_MSG_SACClick();
    QCOMPARE(form->MSG_SAC->toPlainText(), QStringLiteral("PAGUE EM DIA"));
}

void TestPreBillingForm::printedList()
{
    Template("000001", "00010", "100", "20", "0");
    Template("000002", "00011", "50", "0", "0");
    Template("000003", "00011", "0", "10", "0", "Inativo");
    ScriptedMessages msgs;
    auto form = Open<TFBOL_PRE_P>();
    form->CB_STATUS->setCurrentText(QStringLiteral("Todos"));
    Search(form.get(), 0, QString());
    const ReportDocument doc = Print(form.get());
    QVERIFY2(msgs.shown().isEmpty(), qPrintable(msgs.lastText()));
    const QStringList texts = PageTexts(doc);
    for (const QString &t : {QStringLiteral("Listagem de Pré-Cobrança Associados"), QStringLiteral("Todos os registros"),
                             QStringLiteral("Quantidade de Registros Listados:"), QStringLiteral("Totais"),
                             QStringLiteral("150,00"), QStringLiteral("180,00"), QStringLiteral("RODAPE"),
                             QStringLiteral("MARIA SILVA"), QStringLiteral("MENSALIDADE")})
        QVERIFY2(texts.contains(t), qPrintable(t));
    QVERIFY(texts.contains(QStringLiteral("3")));
    // Printing concerns the whole list, so the key field of the log entry is empty.
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FBOL_PRE||3|TFBOL_PRE - Imprimindo Dados")});
    QCOMPARE(AppState().Tela, QStringLiteral("FBOL_PRE_P"));
}

// Two refusals on the same empty list: first as the built-in user, who is stopped by the missing
// rows, then as a user without the right to print.
void TestPreBillingForm::printRefusals()
{
    ScriptedMessages msgs;
    auto form = Open<TFBOL_PRE_P>();
    Search(form.get(), 0, QString());
    form->B_IMPRIMIRClick();
    QCOMPARE(msgs.lastText(), QStringLiteral("Não é Possivel Imprimir!"));
    // An empty list is no breach of rights and leaves no log entry, unlike the refusal further
    // down.
    QVERIFY(LogRows().isEmpty());
    AppState().CurrentUserId = QStringLiteral("001");
    AppState().CurrentUserIdCopy = QStringLiteral("001");
    // Values without column names go in by the order of the table; the single 'N' has to fall on
    // the right to print.
    TestDatabase::Exec(QStringLiteral("Insert Into SEG_USR Values ('001', 'FBOL_PRE', 'S', 'S', 'S', 'N', 'S')"));
    form->B_IMPRIMIRClick();
    // The list is still empty, so this message shows that the right is checked before the rows.
    QCOMPARE(msgs.lastText(), QStringLiteral("Usuário não autorizado!"));
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FBOL_PRE||3|Acesso negado TFBOL_PRE_I - Imprimir Dados")});
}

namespace {

// Two templates billed without bank codes, listed.
void ListTwoForTheRun(TFBOL_PRE_P *form)
{
    // Both templates are active, so the form's initial status filter lists them.
    Template("000001", "00010", "100", "0", "0");
    Template("000002", "00011", "50", "0", "0");
    // Type 003 replaces the 001 that Template() writes. It must be changed before the search, so
    // that the listed rows already carry it.
    TestDatabase::Exec(QStringLiteral("Update COB_PRE Set ID_TIP_COB = '003'"));
    Search(form, 0, QString());
}

// The run's progress lines, as plain text with line breaks between them.
QString Memo(TFBOL_PRE_P *form)
{
    return form->MemoSTATUS->toPlainText();
}

} // namespace

// Follows a complete run: closing message, panel, progress lines, slips written, and the panel's
// button before and after closing.
void TestPreBillingForm::billingRunPanel()
{
    ScriptedMessages msgs;
    auto form = Open<TFBOL_PRE_P>();
    ListTwoForTheRun(form.get());
    // The leading space matters: the text is joined on as it stands, and the slips below end in
    // "2025 LOTE".
    form->MSG_SAC->setPlainText(QStringLiteral(" LOTE"));
    QVERIFY(!form->P_LOTE->isVisible());
    form->B_CobrancaClick();
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Registros transferidos com sucesso...")});
    QCOMPARE(msgs.shown().last().icon, MessageIcon::Information); // a success, not a warning
    QVERIFY(form->P_LOTE->isVisible());
    QCOMPARE(form->P_LOTE->pos(), QPoint(5, 385));
    QCOMPARE(Memo(form.get()).split(QLatin1Char('\n')),
             (QStringList{"Gerando Lote [ 000001 - 15/03/2025 - 10:00:00 ]",
                          "Gerando Boleto para o Associado \"00010\"  -  Boleto  1 de 2 >>> Controle  000001",
                          "Gerando Boleto para o Associado \"00011\"  -  Boleto  2 de 2 >>> Controle  000002",
                          "Lote [ 000001 ]  Concluído em 15/03/2025 - 10:00:00"}));
    // One step for each template, so two templates end at 2.
    QCOMPARE(form->PB_STATUS->value(), 2);
    // Both slips share one lot, and REF points back to the template. The message is the template's
    // own text, empty here, then the month and year of the run, then the batch text.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select REF, LOT, MSG_SAC From COB_CB Order By ID_COB_CB")),
             (QStringList{"000001|000001| - 03 / 2025 LOTE", "000002|000001| - 03 / 2025 LOTE"}));
    QCOMPARE(form->B_CANCELA->text(), QStringLiteral("Fechar"));
    QVERIFY(form->B_Cobranca->isEnabled());
    // The same button cancels during a run and closes the panel after it, so its caption has to go
    // back to "Cancelar" for the next run.
    form->B_CANCELAClick();
    QVERIFY(!form->P_LOTE->isVisible());
    QCOMPARE(form->B_CANCELA->text(), QStringLiteral("Cancelar"));
}

// Acts from inside the run through BeforeSlip, which the form calls with the template's key before
// writing its slip.
void TestPreBillingForm::runCancelledAndPressedAgain()
{
    ScriptedMessages msgs;
    auto form = Open<TFBOL_PRE_P>();
    ListTwoForTheRun(form.get());
    TFBOL_PRE_P *f = form.get();
    // Starts as false, so the check after the run also fails if the hook was not called at all.
    bool disabledDuringRun = false;
    f->BeforeSlip = [f, &disabledDuringRun](const QString &) {
        disabledDuringRun = !f->B_Cobranca->isEnabled() && !f->CB_MES->isEnabled() && !f->B_REAJUSTAR->isEnabled();
        // A second press during the run does nothing; "Cancelar" stops before the next template.
        f->B_CobrancaClick();
        f->B_CANCELAClick();
    };
    f->B_CobrancaClick();
    QVERIFY(disabledDuringRun);
    // Cancelling does not drop the template in hand: the slip of 000001 is still written, and
    // 000002 is not begun.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Group_Concat(REF) From COB_CB")), QStringLiteral("000001"));
    // A cancelled run that wrote something ends with the same message as a full one, and with
    // "Concluído" in the memo. Exactly one message also shows that the second press started no run
    // of its own.
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Registros transferidos com sucesso...")});
    QVERIFY(Memo(f).endsWith(QStringLiteral("Lote [ 000001 ]  Concluído em 15/03/2025 - 10:00:00")));
    QCOMPARE(f->B_CANCELA->text(), QStringLiteral("Fechar"));
    QVERIFY(f->B_Cobranca->isEnabled());
}

// The year is checked before the panel opens and before anything is written, so a refusal leaves
// no half-made lot.
void TestPreBillingForm::invalidYearStopsBeforeAnySlip()
{
    ScriptedMessages msgs;
    auto form = Open<TFBOL_PRE_P>();
    ListTwoForTheRun(form.get());
    SetMaskedText(form->EditANO, QStringLiteral("1999"));
    form->B_CobrancaClick();
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Ano inválido! Favor verificar.")});
    QVERIFY(!form->P_LOTE->isVisible());
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From COB_CB")), QStringLiteral("0"));
}

// A statement that fails at the second template ends the run but keeps the slip already written,
// and the memo says how many there are.
void TestPreBillingForm::failureInterruptsTheRun()
{
    ScriptedMessages msgs;
    auto form = Open<TFBOL_PRE_P>();
    ListTwoForTheRun(form.get());
    form->BeforeSlip = [](const QString &key) {
        // Failing at 000002 and not at 000001 leaves one slip written, which is the count expected
        // in the memo.
        if (key == QLatin1String("000002"))
            RunSql(QStringLiteral("Insert Into NO_SUCH_TABLE Values (1)"));
    };
    form->B_CobrancaClick();
    QCOMPARE(msgs.shown().size(), 1);
    QVERIFY(msgs.lastText().contains(QStringLiteral("NO_SUCH_TABLE"), Qt::CaseInsensitive)
            || !msgs.lastText().isEmpty());
    QVERIFY(Memo(form.get()).endsWith(
        QStringLiteral("Lote [ 000001 ]  Interrompido em 15/03/2025 - 10:00:00 - 1 boleto(s) gravado(s)")));
    // The run is over: one press closes the panel.
    QCOMPARE(form->B_CANCELA->text(), QStringLiteral("Fechar"));
    QVERIFY(form->P_LOTE->isVisible());
    form->B_CANCELAClick();
    QVERIFY(!form->P_LOTE->isVisible());
}

namespace {

// Notes the run panel's button caption whenever a message box comes up.
class CaptionAtEachMessage : public ScriptedMessages {
public:
    // Filled in by the test once the form is open, because the button belongs to the form; until
    // then an empty caption is noted.
    QPushButton *button = nullptr;
    QStringList captions;
    // The caption is noted before the message is passed on, so it is the one the clerk would see
    // behind the box.
    MessageAnswer show(const ShownMessage &message) override
    {
        captions << (button ? button->text() : QString());
        return ScriptedMessages::show(message);
    }
};

} // namespace

// Three ways for a run to end. In the last two the run stops after the first slip, by the clerk or
// by an error.
void TestPreBillingForm::panelButtonClosesOnceTheRunIsOver_data()
{
    QTest::addColumn<QString>("ending");
    QTest::addColumn<QString>("slips"); // REF of the slips written
    QTest::newRow("finished") << "" << "000001,000002";
    QTest::newRow("cancelled") << "cancel" << "000001";
    QTest::newRow("stopped by a failure") << "fail" << "000001";
}

// Whatever ended the run, the panel's button reads "Fechar" from the moment
// the run is over (the closing message included) and one press closes it.
void TestPreBillingForm::panelButtonClosesOnceTheRunIsOver()
{
    QFETCH(QString, ending);
    QFETCH(QString, slips);
    CaptionAtEachMessage msgs;
    auto form = Open<TFBOL_PRE_P>();
    ListTwoForTheRun(form.get());
    TFBOL_PRE_P *f = form.get();
    msgs.button = f->B_CANCELA;
    QStringList duringRun;
    // `ending` is copied, while `duringRun` is held by reference so that the captions noted inside
    // the run can be read after it.
    f->BeforeSlip = [f, ending, &duringRun](const QString &key) {
        duringRun << f->B_CANCELA->text();
        if (ending == QLatin1String("cancel"))
            f->B_CANCELAClick();
        if (ending == QLatin1String("fail") && key == QLatin1String("000002"))
            RunSql(QStringLiteral("Insert Into NO_SUCH_TABLE Values (1)"));
    };
    f->B_CobrancaClick();
    // Group_Concat promises no order of its own, so it is given one to be compared with the fixed
    // text.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Group_Concat(REF Order By REF) From COB_CB")), slips);
    QCOMPARE(duringRun.first(), QStringLiteral("Cancelar"));
    QCOMPARE(msgs.shown().size(), 1);
    // One message with "Fechar" behind it: the caption must change before the closing message
    // comes up, not after it is dismissed.
    QCOMPARE(msgs.captions, QStringList{QStringLiteral("Fechar")});
    QCOMPARE(f->B_CANCELA->text(), QStringLiteral("Fechar"));
    QVERIFY(f->P_LOTE->isVisible());
    f->B_CANCELAClick();
    QVERIFY(!f->P_LOTE->isVisible());
    QCOMPARE(f->B_CANCELA->text(), QStringLiteral("Cancelar"));
}

// Two reasons for a run to write nothing, each with its own warning. With nothing listed the run
// is refused before the panel opens; with everything billed it does start, and the panel shows
// that.
void TestPreBillingForm::runThatWritesNothingSaysSo_data()
{
    QTest::addColumn<bool>("searched");
    QTest::addColumn<bool>("billedBefore");
    QTest::addColumn<bool>("panel"); // the run panel came up
    QTest::addColumn<QString>("message");
    QTest::newRow("list not searched") << false << false << false << kNoTemplateListedMessage;
    QTest::newRow("every template billed already") << true << true << true << kNothingBilledMessage;
}

void TestPreBillingForm::runThatWritesNothingSaysSo()
{
    QFETCH(bool, searched);
    QFETCH(bool, billedBefore);
    QFETCH(bool, panel);
    QFETCH(QString, message);
    ScriptedMessages msgs;
    auto form = Open<TFBOL_PRE_P>();
    // The templates exist in both cases. Without a search they are not in the grid, and the run
    // goes by what is listed.
    Template("000001", "00010", "100", "0", "0");
    Template("000002", "00011", "50", "0", "0");
    TestDatabase::Exec(QStringLiteral("Update COB_PRE Set ID_TIP_COB = '003'"));
    if (searched)
        Search(form.get(), 0, QString());
    // The first run bills both templates and its panel is closed; clearing the messages leaves
    // just those of the second run to compare.
    if (billedBefore) {
        form->B_CobrancaClick();
        form->B_CANCELAClick();
        msgs.clear();
    }
    // 0 without an earlier run and 2 after one; the second press must not change it.
    const QString before = TestDatabase::Scalar(QStringLiteral("Select Count(*) From COB_CB"));
    form->B_CobrancaClick();
    QCOMPARE(msgs.texts(), QStringList{message});
    QCOMPARE(msgs.shown().first().icon, MessageIcon::Warning);
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From COB_CB")), before);
    QCOMPARE(form->P_LOTE->isVisible(), panel);
    // The panel names no lot the run never made.
    if (panel)
        QCOMPARE(Memo(form.get()).split(QLatin1Char('\n')).last(),
                 QStringLiteral("Nenhum lote gerado  -  Concluído em 15/03/2025 - 10:00:00"));
}

namespace {

QString StoredAmounts(const char *key)
{
    return TestDatabase::Scalar(QStringLiteral("Select Concat(VLR, '|', VLR_1, '|', SLD) From COB_PRE Where "
                                               "ID_COB_PRE = '%1'")
                                    .arg(QString::fromLatin1(key)));
}

// The form shown and active, so that keys reach it as a clerk's would.
std::unique_ptr<TFBOL_PRE_P> OpenActive()
{
    auto form = Open<TFBOL_PRE_P>();
    form->activateWindow();
    // QVERIFY leaves its function with a bare return, which does not compile in one that returns a
    // pointer, so it sits in a lambda. If it fails, the failure is recorded and the form is still
    // returned.
    [&] { QVERIFY(QTest::qWaitForWindowActive(form.get())); }();
    return form;
}

int Runs(const QString &control)
{
    if (control == QLatin1String("B_REAJUSTAR"))
        return ValueAdjustment::Opened;
    if (control == QLatin1String("B_UTILIZ"))
        return AccountAdjustment::Opened;
    return TestDatabase::Scalar(QStringLiteral("Select Count(Distinct LOT) From COB_CB")).toInt();
}

} // namespace

// The alteration saves 61 first. The value adjustment then sets 66; the account adjustment adds
// 125.50 to 61, giving 186.50; billing leaves the template as saved.
void TestPreBillingForm::runsWaitForTheAlteration_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("afterRun"); // template 000001 as stored once the control ran in browse state
    QTest::newRow("Ajustar Valores") << "B_REAJUSTAR" << "66.00|0.00|66.00";
    QTest::newRow("Ajustar Contas") << "B_UTILIZ" << "61.00|125.50|186.50";
    QTest::newRow("Gerar Cobrança") << "B_Cobranca" << "61.00|0.00|61.00";
}

// While a template is being altered, none of the three controls may run, because it would work on
// stored rows that the clerk is about to overwrite.
void TestPreBillingForm::runsWaitForTheAlteration()
{
    QFETCH(QString, control);
    QFETCH(QString, afterRun);
    Template("000001", "00010", "60", "0", "0");
    Template("000002", "00011", "50", "0", "0");
    TestDatabase::Exec(QStringLiteral("Update COB_PRE Set ID_TIP_COB = '003'"));
    ScriptedMessages msgs;
    auto form = OpenActive();
    auto *button = form->findChild<QPushButton *>(control);
    QVERIFY(button);
    StartEdit(form.get(), QStringLiteral("000001"));
    QVERIFY(form->InEditMode());
    // All three are checked whichever control the data row names.
    for (QPushButton *b : {form->B_Cobranca, form->B_UTILIZ, form->B_REAJUSTAR})
        QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
    SetAmount(form.get(), "EditVLR", QStringLiteral("61,00"));
    // click() on a disabled button does nothing, so neither the counter nor the stored amounts may
    // move, even with 61,00 typed in the form.
    button->click();
    QCOMPARE(Runs(control), 0);
    QCOMPARE(StoredAmounts("000001"), QStringLiteral("60.00|0.00|60.00"));
    Click(form.get(), QStringLiteral("B_GRAVAR"));
    QVERIFY(!form->InEditMode());
    // The press made during the alteration must be lost, not kept and carried out after the save.
    QCOMPARE(Runs(control), 0);
    QCOMPARE(StoredAmounts("000001"), QStringLiteral("61.00|0.00|61.00"));
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From COB_CB")), QStringLiteral("0"));

    // Back in browse state the control runs, and the list shows what it wrote.
    QVERIFY(button->isEnabled());
    // The account and value checks concern 000001, so it is made current again before the control
    // runs.
    QVERIFY(SelectKey(form.get(), QStringLiteral("000001")));
    msgs.clear();
    button->click();
    QCOMPARE(Runs(control), 1);
    QCOMPARE(StoredAmounts("000001"), afterRun);
    QCOMPARE(form->CurrentKey(), QStringLiteral("000001"));
    // Takes the total, third part of `afterRun`, and gives it a decimal comma: "186.50" becomes
    // "186,50". Points are removed from the cell first, as there they can only separate thousands.
    QCOMPARE(form->Cell(5, form->Row()).remove(QLatin1Char('.')),
             QString(afterRun.section(QLatin1Char('|'), 2)).replace(QLatin1Char('.'), QLatin1Char(',')));
}

// Billing asks for the right to insert and both adjustments for the right to alter, so for each
// control the other right alone is tried too and must not be enough.
void TestPreBillingForm::runsNeedTheirRight_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("ins");
    QTest::addColumn<QString>("alt");
    QTest::addColumn<QString>("refusal"); // the log row of the refusal; empty: the run goes on
    // The refused insertion is logged without a key; the refused alteration names the template
    // that is current in the grid.
    const QString insert = QStringLiteral("FBOL_PRE||0|Acesso negado FBOL_PRE - Inserir Dados");
    const QString alter = QStringLiteral("FBOL_PRE|000001|1|Acesso negado FBOL_PRE - Alterar Dados");
    QTest::newRow("Gerar Cobrança, only Con") << "B_Cobranca" << "N" << "N" << insert;
    QTest::newRow("Gerar Cobrança, Alt without Ins") << "B_Cobranca" << "N" << "S" << insert;
    QTest::newRow("Gerar Cobrança, Ins") << "B_Cobranca" << "S" << "N" << QString();
    QTest::newRow("Ajustar Valores, only Con") << "B_REAJUSTAR" << "N" << "N" << alter;
    QTest::newRow("Ajustar Valores, Ins without Alt") << "B_REAJUSTAR" << "S" << "N" << alter;
    QTest::newRow("Ajustar Valores, Alt") << "B_REAJUSTAR" << "N" << "S" << QString();
    QTest::newRow("Ajustar Contas and the usage import, only Con") << "B_UTILIZ" << "N" << "N" << alter;
    QTest::newRow("Ajustar Contas and the usage import, Ins without Alt") << "B_UTILIZ" << "S" << "N" << alter;
    QTest::newRow("Ajustar Contas and the usage import, Alt") << "B_UTILIZ" << "N" << "S" << QString();
}

// A run that writes a slip for every template, or changes every template it
// finds, is refused like Novo and Salvar to a clerk without the right.
void TestPreBillingForm::runsNeedTheirRight()
{
    QFETCH(QString, control);
    QFETCH(QString, ins);
    QFETCH(QString, alt);
    QFETCH(QString, refusal);
    Template("000001", "00010", "60", "0", "0");
    Template("000002", "00011", "50", "0", "0");
    TestDatabase::Exec(QStringLiteral("Update COB_PRE Set ID_TIP_COB = '003'"));
    // CON stays 'S' so that the user can consult the form; INS and ALT are what the data rows
    // vary.
    TestDatabase::Exec(QStringLiteral("Insert Into SEG_USR (ID_USR, ID_SEG_FRM, INS, ALT, EXC, IMP, CON) Values "
                                      "('001', 'FBOL_PRE', '%1', '%2', 'N', 'N', 'S')")
                           .arg(ins, alt));
    // Set before the form opens, so it is this user's rights that apply throughout.
    AppState().CurrentUserId = AppState().CurrentUserIdCopy = QStringLiteral("001");
    ScriptedMessages msgs;
    auto form = OpenActive();
    Search(form.get(), 0, QString());
    QVERIFY(SelectKey(form.get(), QStringLiteral("000001")));
    auto *button = form->findChild<QPushButton *>(control);
    // The button is enabled for this user as well: the refusal comes when it is pressed.
    QVERIFY(button && button->isEnabled());
    button->click();
    if (refusal.isEmpty()) {
        QCOMPARE(Runs(control), 1);
        // Billing shows its own closing message here, so the test looks for the absence of the
        // refusal and not for silence.
        QVERIFY2(!msgs.texts().contains(QStringLiteral("Usuário não autorizado!")), qPrintable(msgs.texts().join('|')));
        QCOMPARE(LogRows().filter(QStringLiteral("Acesso negado")), QStringList());
        return;
    }
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Usuário não autorizado!")});
    // The refusal must be the sole entry; a further one would mean that part of the run had gone
    // ahead.
    QCOMPARE(LogRows(), QStringList{refusal});
    QCOMPARE(Runs(control), 0);
    QCOMPARE(StoredAmounts("000001"), QStringLiteral("60.00|0.00|60.00"));
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From COB_CB")), QStringLiteral("0"));
}

// Runs both adjustments one after the other and then an alteration, watching the grid, the two
// totals and the stored row.
void TestPreBillingForm::adjustmentsListAgainAndAlterationKeepsThem()
{
    Template("000001", "00010", "60", "0", "0");
    Template("000002", "00011", "50", "0", "0");
    ScriptedMessages msgs;
    auto form = OpenActive();
    Search(form.get(), 0, QString());
    QVERIFY(SelectKey(form.get(), QStringLiteral("000001")));
    QCOMPARE(form->LabelREC->text(), QStringLiteral("110,00"));
    form->B_REAJUSTAR->click();
    QCOMPARE(GridRows(form.get()),
             (QStringList{QStringLiteral("000001|MARIA SILVA|CAIXA SIGCB|D000001|10|66,00|Ativo"),
                          QStringLiteral("000002|JOAO SOUZA|CAIXA SIGCB|D000002|10|50,00|Ativo")}));
    // 66 + 50: the list was read again after the adjustment without a new search by the clerk.
    QCOMPARE(form->LabelREC->text(), QStringLiteral("116,00"));
    form->B_UTILIZ->click();
    // 66 from the first adjustment plus 125,50 from the second makes 191,50, and with the other
    // template's 50 the list comes to 241,50.
    QCOMPARE(form->Cell(5, 1), QStringLiteral("191,50"));
    QCOMPARE(form->LabelREC->text(), QStringLiteral("241,50"));
    QCOMPARE(form->TotalVLR.toText(), QStringLiteral("116,00"));
    QCOMPARE(form->CurrentKey(), QStringLiteral("000001"));

    // An alteration opened now holds what the adjustments wrote, and Gravar keeps it.
    form->B_ALTERARClick();
    QCOMPARE(Amounts(form.get()), QStringLiteral("66,00|125,50|0,00|191,50"));
    form->B_GRAVARClick();
    QVERIFY2(msgs.shown().isEmpty(), qPrintable(msgs.lastText()));
    // Nothing was typed, so the save writes back what the form loaded. Had it loaded the amounts
    // from before the adjustments, 60.00 would be here again.
    QCOMPARE(StoredAmounts("000001"), QStringLiteral("66.00|125.50|191.50"));
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select ID_PLC_1 From COB_PRE Where ID_COB_PRE = '000001'")),
             QStringLiteral("00200"));
}

// Escape during an alteration drops the changes and returns to browse state; the form itself stays
// open.
void TestPreBillingForm::escapeCancelsTheAlteration()
{
    Template("000001", "00010", "60", "0", "0");
    ScriptedMessages msgs;
    auto form = OpenActive();
    StartEdit(form.get(), QStringLiteral("000001"));
    SetAmount(form.get(), "EditVLR", QStringLiteral("61,00"));
    form->ASS->CodeEdit->setFocus();
    // The key goes to the focused field, as from a clerk, so the test covers the way from there to
    // the form's cancel.
    QTest::keyClick(form->ASS->CodeEdit, Qt::Key_Escape);
    QVERIFY(!form->InEditMode());
    QVERIFY(form->isVisible());
    QVERIFY(form->B_Cobranca->isEnabled());
    // The typed 61,00 must be gone from the fields as well as from the table.
    QCOMPARE(Amounts(form.get()), QStringLiteral("60,00|0,00|0,00|60,00"));
    QCOMPARE(StoredAmounts("000001"), QStringLiteral("60.00|0.00|60.00"));
    QVERIFY(msgs.shown().isEmpty());
}

// Supplies main() with a QApplication, which the widgets need. The moc output is included below
// because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TestPreBillingForm)
#include "tst_pre_billing_form.moc"
