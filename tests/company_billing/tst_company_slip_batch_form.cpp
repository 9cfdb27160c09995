// The company slip and GRCSU guide batches, offscreen on a real database and
// both from one table: the run of two companies with its keys, batch texts
// and end message, the due dates of "Dia Fixo" and "Intervalo", the company
// selection by status or by union members, the checks in order, a cancelled
// run, refusals that write nothing, a failing insert mid-run, another
// station saving during the run, a run that would fill the register and a
// run the server cuts short.
#include "app/form_registry.h"
#include "billing/billing_type_form.h"
#include "ledger/engine/billing_document_writes.h"
#include "common/app_state.h"
#include "common/clock.h"
#include "common/sql.h"
#include "common/text_utils.h"
#include "common/widgets/edit_mask.h"
#include "common/widgets/float_edit.h"
#include "common/widgets/lookup_pair.h"
#include "company_billing/company_slip_batch_form.h"
#include "registers/register_fixture.h"
#include "support/commit_relay.h"
#include "support/gui_helpers.h"
#include "support/lost_server.h"
#include "support/scripted_messages.h"
#include "support/slip_code_validator.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

using namespace RegisterFixture;

// Runs the batch form for real against a test database whose master rows are inserted once, while
// documents, clock, billing kind and message recorder are set anew before each data row. A test
// opens the form as slips or guides, fills fields, calls the save handler directly and then
// compares the recorded messages with the rows in COB_CB. Because documents are deleted before
// each row, numbering starts at 000001 unless a test plants an earlier key. Tests that step into a
// running batch use a zero-interval timer that polls the status label, so they depend on the run
// letting events through between documents.
void RegisterCompanyBillingForms();

namespace {

// Dates are written as dd/mm/yyyy, the same shape in which the expected database rows spell them,
// so a due date reads alike in the input and in the result.
QDate D(const char *ddmmyyyy)
{
    return DateFromText(QString::fromLatin1(ddmmyyyy));
}

// Setting the code is followed by the exit handler, because the tests want what follows a clerk
// leaving the field, not just the text in it. Callers may pass short codes, such as 6 for the type
// stored as 006.
void SetPair(LookupPair *pair, const QString &code)
{
    pair->SetCode(code);
    pair->CodeExit();
}

// The two batches differ only in the twin handed to the constructor. The form is shown at once
// because the checks on defaults, focus and the visible progress panel need it: a child of a
// hidden window reports itself as not visible.
std::unique_ptr<TFBOL_EMP_L> OpenBatch(bool guide)
{
    auto form = std::make_unique<TFBOL_EMP_L>(guide ? CompanyBatchTwin::GrcsuGuides()
                                                     : CompanyBatchTwin::CompanySlips());
    form->show();
    return form;
}

// Writes both ends without comparing them, so a test can also set a reversed range such as 00003
// to 00002. The form stays owned by the caller.
void SetRange(TFBOL_EMP_L *form, const char *first, const char *last)
{
    SetMaskedText(form->EditID_EMP_I, QString::fromLatin1(first));
    SetMaskedText(form->EditID_EMP_F, QString::fromLatin1(last));
}

// Every document of the run has codes of its own key that the validator accepts.
void VerifyCodes(const QString &where)
{
    // The condition goes into the statement as it stands. Callers pass 1=1 to take in the whole
    // table, or a key bound to leave out a row they planted themselves.
    const QStringList keys = TestDatabase::Rows(QStringLiteral("Select ID_COB_CB From COB_CB Where ") + where);
    // Without this check a condition that matches nothing would pass, since the loop would have no
    // document to look at.
    QVERIFY(!keys.isEmpty());
    for (const QString &key : keys) {
        const std::optional<BillingDocument> d = ReadBillingDocument(key);
        // The record is dereferenced right below, so a key that cannot be read has to end the
        // helper here. A failed check returns from this helper only; the calling test is marked as
        // failed but carries on.
        QVERIFY(d);
        QVERIFY2(!d->barCode.isEmpty(), qPrintable(key));
        // Both codes are held against the due date and balance stored in the same record, so a
        // document that carried the codes of its neighbour in the lot would be caught by its date.
        QCOMPARE(ValidateSlipCodes(d->barCode, d->typeableLine, d->dueDate, d->balance), QString());
    }
}

} // namespace

// Qt Test runs initTestCase once and init and cleanup around each data row, and pairs a slot
// ending in _data with the test of the same name. Rows therefore share the master tables but not
// the documents.
class TestCompanySlipBatchForm : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void defaultsAfterShow_data();
    void defaultsAfterShow();
    void twoCompaniesThreeEach_data();
    void twoCompaniesThreeEach();
    void dueDates_data();
    void dueDates();
    void intervalRestartsPerCompany();
    void selection_data();
    void selection();
    void defaultRangeLeavesThePlaceholderOut_data();
    void defaultRangeLeavesThePlaceholderOut();
    void checks_data();
    void checks();
    void valueZeroGivesPercentageTexts();
    void cancelDuringSecondCompany();
    void refusalsWriteNothing_data();
    void refusalsWriteNothing();
    void failingInsertStopsWithCount_data();
    void failingInsertStopsWithCount();
    void anotherStationSavesDuringRun();
    void runPastLastKeyIsRefused();
    void cutShortByTheServerGoesOnFromItsCompany_data();
    void cutShortByTheServerGoesOnFromItsCompany();
    void goesOnAfterALostAnswerWithoutBillingTwice_data();
    void goesOnAfterALostAnswerWithoutBillingTwice();
    void registered();

private:
    // Records the messages the form shows. It lives from init to cleanup and is new for each data
    // row, so a test may compare the whole list; a test that saves twice clears it between the two
    // runs.
    ScriptedMessages *m_msgs = nullptr;
};

// Builds the master data all tests read. Nothing restores these tables between tests, so a test
// that changes one of them must put it back itself.
void TestCompanySlipBatchForm::initTestCase()
{
    // A skip in initTestCase skips the whole suite, so a machine without a database server reports
    // skipped tests and not failed ones.
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    UseBuiltInUser();
    using TestDatabase::Exec;
    // The folder 001 points to this activity, which carries a CNAE. Folder 002, inserted further
    // down, names no activity; the incomplete guide type depends on that difference.
    Exec(QStringLiteral("Insert Into ATI (ID_ATI, NOM, CNAE) Values ('00001', 'COMERCIO', '4711302')"));
    Exec(QStringLiteral("Insert Into PMV (ID_PMV, NOM, ID_ATI) Values ('001', 'SINDICATO', '00001')"));
    const QString columns = QStringLiteral(
        "Insert Into TIP_COB (ID_TIP_COB, DES, TIPO, SIT, ID_PMV, CODCED, CODCED_DIG, BAN, AGE, ID_COB_MOE, "
        "ID_COB_MOD, EMI_BOL, TAM_NN, CARTEIRA, ID_SICOB, ID_SITCS, ID_TIPENT, MULTA, JUROS, MSG_COB, MSG_SAC) "
        "Values ");
    // The types come in pairs by TIPO: 003 and 004 have 3 and serve the slips, 006, 009 and 010
    // have 1 and serve the guides. SIT 1 marks 004 and 009 as the ones refused for being inactive.
    // Type 010 is active but has a four-digit CODCED and lies in folder 002, so it is refused for
    // missing data.
    Exec(columns + QStringLiteral(
                       "('003', 'SIGCB', '3', '0', '001', '123456', '7', '1049', '', '9', '1', '4', 0, '', '', '', "
                       "'', 2.00, 1.00, 'NAO RECEBER APOS', 'OBRIGADO'), "
                       "('004', 'INATIVO', '3', '1', '001', '123456', '7', '1049', '', '9', '1', '4', 0, '', '', '', "
                       "'', 2.00, 1.00, '', ''), "
                       "('006', 'SITCS', '1', '0', '001', '12345678901', '', '1049', '', '9', '1', '4', 0, '', '12', "
                       "'45', '3', 2.00, 1.00, '', ''), "
                       "('009', 'SITCS INATIVO', '1', '1', '001', '12345678901', '', '1049', '', '9', '1', '4', 0, "
                       "'', '12', '45', '3', 2.00, 1.00, '', ''), "
                       "('010', 'SITCS INCOMPLETO', '1', '0', '002', '1234', '', '1049', '', '9', '1', '4', 0, "
                       "'', '12', '45', '3', 2.00, 1.00, '', '')"));
    // A folder without an activity: its guides have no CNAE.
    Exec(QStringLiteral("Insert Into PMV (ID_PMV, NOM) Values ('002', 'SUBSEDE')"));
    Exec(QStringLiteral("Insert Into TIP_DOC (ID_TIP_DOC, DES) Values ('001', 'BOLETO')"));
    Exec(QStringLiteral("Insert Into PLC (ID_PLC, DES, RES, CNT, REF) Values ('00001', 'CONTRIBUICAO', 'R', "
                        "'01010000001', '')"));
    // GAMA is the one inactive company, so the status "Ativo" over the full range gives 00001,
    // 00002 and 00004. Many expected counts rest on these three.
    Exec(QStringLiteral("Insert Into EMP (ID_EMP, NOM, STATUS, DAT_C) Values ('00001', 'ACME', 'Ativo', "
                        "CURRENT_DATE), ('00002', 'BETA', 'Ativo', CURRENT_DATE), ('00003', 'GAMA', 'Inativo', "
                        "CURRENT_DATE), ('00004', 'DELTA', 'Ativo', CURRENT_DATE)"));
    // ACME has two union members (counted once), GAMA (inactive) one, BETA
    // only a member who is not in the union, DELTA none.
    auto member = [](const char *id, const char *company, const char *union_) {
        // The multi-argument form of arg fills all places in one pass, and %1 stands three times,
        // so one id serves as key, as MAT and in the name. The union flag is read as UTF-8 because
        // "Não" is not ASCII. The parameter ends in an underscore since union is a keyword.
        TestDatabase::Exec(QStringLiteral("Insert Into ASS (ID_ASS, MAT, NOM, CNPJ, DAT_C, DAT_F, ID_EMP, ASS_SIN, "
                                          "ASS_CLU, ASS_AUT, ASS_APO, STRETCH, SEX, ID_CADGER) Values ('%1', '%1', "
                                          "'SOCIO %1', '', CURRENT_DATE, CURRENT_DATE, '%2', '%3', 'Não', 'Não', "
                                          "'Não', 'Sim', 'Masculino', '000000')")
                               .arg(QString::fromLatin1(id), QString::fromLatin1(company),
                                    QString::fromUtf8(union_)));
    };
    member("00001", "00001", "Sim");
    member("00002", "00001", "Sim");
    member("00003", "00003", "Sim");
    member("00004", "00002", "Não");
    // These are the codes the form is expected to fill in by itself: the columns starting with E
    // for slips, those with G for guides. The update has no condition and inserts nothing, so it
    // relies on a PAR row being there already.
    Exec(QStringLiteral("Update PAR Set EID_TIP_COB = '003', EID_TIP_DOC = '001', EID_PLC = '00001', "
                        "GID_TIP_COB = '006', GID_TIP_DOC = '001', GID_PLC = '00001'"));
}

// Resets what one data row could leave to the next: stored documents, the refusing trigger, the
// clock and the shared billing kind.
void TestCompanySlipBatchForm::init()
{
    // An empty table is what makes the first key, and with it the lot number, 000001 in most
    // expected messages.
    TestDatabase::Exec(QStringLiteral("Delete From COB_CB"));
    // The trigger belongs to the failing insert test. Dropping it here as well keeps a run that
    // ended early from refusing the documents of later tests.
    TestDatabase::Exec(QStringLiteral("Drop Trigger If Exists COB_CB_FAIL"));
    // The fixed day gives the default due date 05/03/2010 and the default guide year 2010, so the
    // expected values do not move with the calendar.
    Clock::Fix(QDateTime(D("05/03/2010"), QTime(10, 0)));
    AppState().BillingKind.clear();
    m_msgs = new ScriptedMessages;
}

// Qt Test calls this after failed rows too, so neither the recorder nor the fixed clock outlives
// its test.
void TestCompanySlipBatchForm::cleanup()
{
    delete m_msgs;
    m_msgs = nullptr;
    Clock::Fix({});
}

// Each row holds what the form must show with no input at all. The guide reference 2010 is the
// year of the fixed clock, while the slips expect no reference.
void TestCompanySlipBatchForm::defaultsAfterShow_data()
{
    QTest::addColumn<bool>("guide");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("caption");
    QTest::newRow("slips") << false << "E" << "003" << "" << "Gerando Lote de Boletos de Cobrança - Empresas";
    QTest::newRow("guides") << true << "G" << "006" << "2010" << "Gerando Lote de Guias de Cobrança GRCSU - Empresas";
}

void TestCompanySlipBatchForm::defaultsAfterShow()
{
    QFETCH(bool, guide);
    QFETCH(QString, kind);
    QFETCH(QString, type);
    QFETCH(QString, reference);
    QFETCH(QString, caption);
    // The shared kind starts at a value neither batch uses, so finding E or G afterwards proves
    // that opening the form wrote it.
    AppState().BillingKind = QStringLiteral("A");
    auto form = OpenBatch(guide);
    QCOMPARE(AppState().BillingKind, kind);
    QCOMPARE(form->windowTitle(), caption);
    QCOMPARE(form->TIP_COB->Code(), type);
    QCOMPARE(form->TIP_DOC->Code(), QStringLiteral("001"));
    QCOMPARE(form->PLC->Code(), QStringLiteral("00001"));
    QCOMPARE(form->EditPMVNOM->text(), QStringLiteral("SINDICATO"));
    // The proposed range covers every five-digit code, the placeholder company 00000 included. A
    // later test shows that the run nevertheless leaves that company out.
    QCOMPARE(MaskedText(form->EditID_EMP_I), QStringLiteral("00000"));
    QCOMPARE(MaskedText(form->EditID_EMP_F), QStringLiteral("99999"));
    QCOMPARE(form->EditEMP_SIN->currentText(), QStringLiteral("Ativo"));
    QVERIFY(!form->CB_EMPCOMASS->isChecked());
    // Amounts are built from hundredths, also where the field holds a plain number: 100 is one
    // document per company, and 700 further down is seven days.
    QCOMPARE(form->EditQTDE->Value(), Amount::fromCents(100));
    QCOMPARE(form->EditDAT_V->date(), D("05/03/2010"));
    QCOMPARE(form->EditVLR->Value(), Amount());
    // "Dia Fixo" is preselected and the day count is locked until "Intervalo" is chosen. The test
    // switches over to see both states, and finds the seven days that the interval test later
    // relies on without setting them.
    QVERIFY(form->RG_LOT_FIXO->isChecked());
    QVERIFY(!form->EditDIAS->isEnabled());
    form->RG_LOT_INTERVALO->setChecked(true);
    QVERIFY(form->EditDIAS->isEnabled());
    QCOMPARE(form->EditDIAS->Value(), Amount::fromCents(700));
    QCOMPARE(MaskedText(form->EditREF), reference);
    // Only guides take a reference from the clerk; on slips the same field is there but cannot be
    // edited.
    QCOMPARE(form->EditREF->isReadOnly(), !guide);
    if (guide)
        QCOMPARE(form->EditCATEGORIA->currentText(), QStringLiteral("Empregados"));
    // The text comes from MSG_COB of type 003, which shows that the proposed type was really
    // looked up and not just written into the field.
    if (!guide)
        QCOMPARE(form->EditMSG_COB->toPlainText(), QStringLiteral("NAO RECEBER APOS"));
    // The form is asked for its own focus widget, not the application, because that answer does
    // not need the window to be the active one, which cannot be counted on offscreen.
    QCOMPARE(form->focusWidget(), form->EditID_EMP_I);
    // Another form set its own kind: the type pair sets it back before it looks up.
    AppState().BillingKind = QStringLiteral("A");
    SetPair(form->TIP_COB, type);
    QCOMPARE(AppState().BillingKind, kind);
}

void TestCompanySlipBatchForm::twoCompaniesThreeEach_data()
{
    QTest::addColumn<bool>("guide");
    QTest::newRow("slips") << false;
    QTest::newRow("guides") << true;
}

void TestCompanySlipBatchForm::twoCompaniesThreeEach()
{
    QFETCH(bool, guide);
    // The planted key 000119 makes the run start at 000120. Its kind is A, so this also shows that
    // documents of other kinds use up numbers of the same sequence.
    TestDatabase::Exec(QStringLiteral("Insert Into COB_CB (ID_COB_CB, TIP, LOT) Values ('000119', 'A', '')"));
    auto form = OpenBatch(guide);
    SetRange(form.get(), "00001", "00002");
    // 300 hundredths are three documents for each company, six in the whole run.
    form->EditQTDE->SetValue(Amount::fromCents(300));
    // Starting on the 31st makes the second document fall into a month without that day.
    form->EditDAT_V->setDate(D("31/01/2011"));
    // With the 2.00 percent fine of the billing type, 100,00 gives the R$ 2,00 expected in the
    // fine text below.
    form->EditVLR->SetValue(Amount::fromText(u"100,00"));
    // The apostrophe here and in the next text would end an SQL literal if the value were put into
    // a statement unescaped. The second text adds accents, so the character encoding is checked on
    // the same way through.
    form->EditDOC->setText(QStringLiteral("NF D'AVILA"));
    form->EditMSG_SAC->setPlainText(QStringLiteral("PAGUE ATÉ O DIA D'ÁGUA"));
    form->B_GRAVARClick();
    QCOMPARE(m_msgs->texts(), QStringList{QStringLiteral("6 Boletos Gerados para o Lote Nº 000120")});
    QCOMPARE(m_msgs->shown().first().icon, MessageIcon::Information);
    const QString kind = guide ? QStringLiteral("G") : QStringLiteral("E");
    // Guides store 1 for the preselected "Empregados", while slips store -1, as they have no
    // category to choose.
    const QString category = guide ? QStringLiteral("1") : QStringLiteral("-1");
    const QString ref = guide ? QStringLiteral("2010") : QString();
    QStringList expected;
    // Each date follows from the one before it: 31/01 is cut to 28/02, and the next month then
    // keeps day 28 and does not go back to 31.
    const QStringList dues = {"31/01/2011", "28/02/2011", "28/03/2011"};
    int key = 120;
    // Keys run on across companies while the count within the lot starts again: 00001 gets 000120
    // to 000122, 00002 gets 000123 to 000125, and both show the lot 000120 with 1 / 3 to 3 / 3.
    for (const char *company : {"00001", "00002"})
        for (int k = 1; k <= 3; ++k)
            expected << QStringLiteral("%1|%2|%3|%4|000120 - %5 / 3|100,00|100,00|%6|%7|NF D'AVILA|001|00001")
                            .arg(PadZeros(6, QString::number(key++)), kind, QString::fromLatin1(company),
                                 dues[k - 1])
                            .arg(k)
                            .arg(category, ref);
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_COB_CB, TIP, ID_EMPASS, DAT_V, LOT, VLR, SLD, CATEGORIA, "
                                               "REF, DOC, ID_PMV, ID_PLC From COB_CB Where ID_COB_CB > '000119' "
                                               "Order By ID_COB_CB")),
             expected);
    // The doubled apostrophe is SQL spelling for a single one. All six rows must match, so the
    // text was stored exactly as typed, neither cut nor escaped twice.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From COB_CB Where MSG_SAC = "
                                                 "'PAGUE ATÉ O DIA D''ÁGUA'")),
             QStringLiteral("6"));
    // The fine line names each document's own due date; no member rows.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select MSG_MULTA From COB_CB Where ID_COB_CB = '000122'")),
             QStringLiteral("MULTA  DE  R$       2,00  APÓS  28/03/2011"));
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From COB_CB_ASS")), QStringLiteral("0"));
    VerifyCodes(QStringLiteral("ID_COB_CB > '000119'"));
    QCOMPARE(form->LabelSTATUS->text(), QStringLiteral("Gerando Boleto para a Empresa \"00002\"  -  Boleto  6 de 2"));
    // The lot field keeps the text of the last document written.
    QCOMPARE(form->EditLOT->text(), QStringLiteral("000120 - 3 / 3"));
    // The due dates went up to 28/03/2011, yet the field holds the first one again, so a following
    // run would start from the date the clerk had typed.
    QCOMPARE(form->EditDAT_V->date(), D("31/01/2011"));
    QVERIFY(!form->P_LOTE->isVisible());
    QVERIFY(form->B_GRAVAR->isEnabled());
    QVERIFY(form->EditVLR->isEnabled());
}

void TestCompanySlipBatchForm::dueDates_data()
{
    QTest::addColumn<QDate>("first");
    QTest::addColumn<int>("quantity");
    QTest::addColumn<QStringList>("dues");
    // Fixes the rule for short months: after 28/02 the later dates stay on the 28th. The leap year
    // row below shows the same with the 29th.
    QTest::newRow("31/01 common year") << D("31/01/2011") << 4
                                       << QStringList{"31/01/2011", "28/02/2011", "28/03/2011", "28/04/2011"};
    QTest::newRow("31/01 leap year") << D("31/01/2012") << 4
                                     << QStringList{"31/01/2012", "29/02/2012", "29/03/2012", "29/04/2012"};
    // The month step has to carry into the next year: 15/12/2011 is followed by 15/01/2012, the
    // day unchanged because both months have it.
    QTest::newRow("15/12 into next year") << D("15/12/2011") << 2 << QStringList{"15/12/2011", "15/01/2012"};
}

void TestCompanySlipBatchForm::dueDates()
{
    QFETCH(QDate, first);
    QFETCH(int, quantity);
    QFETCH(QStringList, dues);
    auto form = OpenBatch(false);
    SetRange(form.get(), "00001", "00001");
    // The field counts in hundredths, so four documents are passed as 400.
    form->EditQTDE->SetValue(Amount::fromCents(quantity * 100));
    form->EditDAT_V->setDate(first);
    form->EditVLR->SetValue(Amount::fromText(u"50,00"));
    form->B_GRAVARClick();
    // One company and ordering by key give the dates in the order in which the run made them, so
    // the list also proves the sequence.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select DAT_V From COB_CB Order By ID_COB_CB")), dues);
}

// The day count is left at its default of seven, which gives 10/01, 17/01 and 24/01. The second
// company must begin at 10/01 again; a date carried on from the first would give 31/01.
void TestCompanySlipBatchForm::intervalRestartsPerCompany()
{
    auto form = OpenBatch(true);
    SetRange(form.get(), "00001", "00002");
    form->EditQTDE->SetValue(Amount::fromCents(300));
    form->EditDAT_V->setDate(D("10/01/2011"));
    form->EditVLR->SetValue(Amount::fromText(u"10,00"));
    form->RG_LOT_INTERVALO->setChecked(true);
    form->B_GRAVARClick();
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_EMPASS, DAT_V From COB_CB Order By ID_COB_CB")),
             (QStringList{"00001|10/01/2011", "00001|17/01/2011", "00001|24/01/2011", "00002|10/01/2011",
                          "00002|17/01/2011", "00002|24/01/2011"}));
    VerifyCodes(QStringLiteral("1=1"));
}

// The rows are spread over both twins, since the choice of companies has to work alike for slips
// and guides.
void TestCompanySlipBatchForm::selection_data()
{
    QTest::addColumn<bool>("guide");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("withMembers");
    QTest::addColumn<QStringList>("companies");
    QTest::newRow("active") << false << "Ativo" << false << QStringList{"00001", "00002", "00004"};
    QTest::newRow("inactive") << true << "Inativo" << false << QStringList{"00003"};
    QTest::newRow("all") << false << "Todos" << false << QStringList{"00001", "00002", "00003", "00004"};
    // The status is not applied: the inactive company with a union member is
    // billed, each company once; BETA and DELTA have no union member.
    QTest::newRow("with union members") << false << "Ativo" << true << QStringList{"00001", "00003"};
    // The status is "Inativo" here but the result is the same as with "Ativo" above, which
    // confirms that the choice by members disregards it.
    QTest::newRow("guides with union members") << true << "Inativo" << true << QStringList{"00001", "00003"};
}

void TestCompanySlipBatchForm::selection()
{
    QFETCH(bool, guide);
    QFETCH(QString, status);
    QFETCH(bool, withMembers);
    QFETCH(QStringList, companies);
    auto form = OpenBatch(guide);
    SetRange(form.get(), "00001", "99999"); // past the placeholder company 00000
    form->EditEMP_SIN->setCurrentText(status);
    form->CB_EMPCOMASS->setChecked(withMembers);
    form->EditVLR->SetValue(Amount::fromText(u"10,00"));
    form->EditDAT_V->setDate(D("10/01/2011"));
    form->B_GRAVARClick();
    // The quantity stays at one, so there is one row per company and the column lists exactly the
    // companies chosen. ACME's two union members would show up here as a second 00001.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_EMPASS From COB_CB Order By ID_COB_CB")), companies);
    QCOMPARE(m_msgs->texts(), QStringList{QString::number(companies.size())
                                          + QStringLiteral(" Boletos Gerados para o Lote Nº 000001")});
    // The progress bar is scaled to the companies found, so a company counted twice would also
    // show in its maximum.
    QCOMPARE(form->PB_STATUS->maximum(), int(companies.size()));
}

void TestCompanySlipBatchForm::defaultRangeLeavesThePlaceholderOut_data()
{
    QTest::addColumn<bool>("guide");
    QTest::addColumn<bool>("withMembers");
    QTest::addColumn<QStringList>("companies");
    QTest::newRow("slips") << false << false << QStringList{"00001", "00002", "00004"};
    QTest::newRow("guides") << true << false << QStringList{"00001", "00002", "00004"};
    QTest::newRow("guides with union members") << true << true << QStringList{"00001", "00003"};
}

void TestCompanySlipBatchForm::defaultRangeLeavesThePlaceholderOut()
{
    QFETCH(bool, guide);
    QFETCH(bool, withMembers);
    QFETCH(QStringList, companies);
    // The placeholder member (of the placeholder company) as a union member.
    TestDatabase::Exec(QStringLiteral("Update ASS Set ASS_SIN = 'Sim' Where ID_ASS = '00000'"));
    // The range is left untouched in this test, as the point is what the proposed values do.
    auto form = OpenBatch(guide);
    // Confirms that the range really begins at the placeholder company. Otherwise its absence from
    // the result would prove nothing.
    QCOMPARE(MaskedText(form->EditID_EMP_I), QStringLiteral("00000"));
    form->CB_EMPCOMASS->setChecked(withMembers);
    form->EditVLR->SetValue(Amount::fromText(u"10,00"));
    form->EditDAT_V->setDate(D("10/01/2011"));
    form->B_GRAVARClick();
    // Put back before the first comparison, because a failing comparison leaves the test at once
    // and init does not restore ASS.
    TestDatabase::Exec(QStringLiteral("Update ASS Set ASS_SIN = 'Não' Where ID_ASS = '00000'"));
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_EMPASS From COB_CB Order By ID_COB_CB")), companies);
    QCOMPARE(m_msgs->texts(), QStringList{QString::number(companies.size())
                                          + QStringLiteral(" Boletos Gerados para o Lote Nº 000001")});
    // The placeholder company still exists, so it was left out by the selection and not for want
    // of a row.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From EMP Where ID_EMP = '00000'")),
             QStringLiteral("1"));
}

// The case_ text picks the branch in the test that spoils one field. The focus column holds the
// object name of the widget that must have the focus afterwards; rows that leave it blank do not
// check the focus.
void TestCompanySlipBatchForm::checks_data()
{
    QTest::addColumn<bool>("guide");
    QTest::addColumn<QString>("case_");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::newRow("no folder") << false << "folder" << "Pasta de Movimentação não informada! Favor verificar."
                               << "EditID_TIP_COB";
    QTest::newRow("no document type") << true << "doctype" << "Nenhum Tipo de Documento informado! Favor verificar."
                                      << "EditID_TIP_DOC";
    QTest::newRow("start empty") << false << "start" << "Empresa Inicial da seleção não informado! Favor verificar."
                                 << "EditID_EMP_I";
    QTest::newRow("start after end") << false << "range" << "Empresa Inicial Maior que Empresa Final! Favor verificar."
                                     << "EditID_EMP_I";
    QTest::newRow("start after end, guide") << true << "range"
                                            << "Empresa Inicial Maior que Empresa Final! Favor verificar."
                                            << "EditID_EMP_I";
    QTest::newRow("no account") << false << "account" << "Nenhum Centro de Custos informado! Favor verificar."
                                << "EditID_PLC";
    QTest::newRow("no year") << true << "year" << "Exercício não informado! Favor verificar." << "EditREF";
    QTest::newRow("no category") << true << "category" << "Categoria não informada! Favor verificar."
                                 << "EditCATEGORIA";
    // Type 006 exists and is active, but its TIPO is the one for guides. The next row makes the
    // opposite mistake with type 003, and both end in the same message.
    QTest::newRow("SITCS on slips") << false << "sitcs" << kPickBancaria << "";
    QTest::newRow("bank slip type on guides") << true << "bank" << kPickBancaria << "";
    QTest::newRow("nobody, status") << false << "nobody" << "Nenhuma Empresa Selecionada! Favor verificar."
                                    << "EditID_EMP_I";
    QTest::newRow("nobody, members") << true << "nomembers" << "Nenhuma Empresa Selecionada! Favor verificar."
                                     << "EditID_EMP_I";
}

void TestCompanySlipBatchForm::checks()
{
    QFETCH(bool, guide);
    QFETCH(QString, case_);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    auto form = OpenBatch(guide);
    // Due date and value are set to good values first, so the one field spoiled below is the
    // reason for the message.
    form->EditDAT_V->setDate(D("31/01/2011"));
    form->EditVLR->SetValue(Amount::fromText(u"10,00"));
    // Lives until the test returns and so spans both the spoiling of the field and the save.
    PairExitsHeld hold(form.get());
    // Opening filled the folder from the default type. Emptying the type does not suffice here:
    // VerCobranca is called by hand afterwards, and the folder check then finds nothing.
    if (case_ == QLatin1String("folder")) {
        form->TIP_COB->Clear();
        form->VerCobranca();
    } else if (case_ == QLatin1String("doctype")) {
        form->TIP_DOC->Clear();
    } else if (case_ == QLatin1String("start")) {
        SetMaskedText(form->EditID_EMP_I, QString());
    } else if (case_ == QLatin1String("range")) {
        SetRange(form.get(), "00003", "00002");
    } else if (case_ == QLatin1String("account")) {
        form->PLC->Clear();
    } else if (case_ == QLatin1String("year")) {
        SetMaskedText(form->EditREF, QString());
    } else if (case_ == QLatin1String("category")) {
        // Index -1 is how a Qt combo box expresses that no entry is chosen.
        form->EditCATEGORIA->setCurrentIndex(-1);
    } else if (case_ == QLatin1String("sitcs")) {
        SetPair(form->TIP_COB, QStringLiteral("6"));
    } else if (case_ == QLatin1String("bank")) {
        SetPair(form->TIP_COB, QStringLiteral("3"));
    } else if (case_ == QLatin1String("nobody")) {
        SetRange(form.get(), "00003", "00003"); // inactive, status "Ativo"
    } else if (case_ == QLatin1String("nomembers")) {
        SetRange(form.get(), "00002", "00002"); // no union member
        form->CB_EMPCOMASS->setChecked(true);
    }
    form->B_GRAVARClick();
    // Comparing the whole list requires exactly one message: the first failed check ends the save,
    // with no second complaint behind it.
    QCOMPARE(m_msgs->texts(), QStringList{message});
    QCOMPARE(m_msgs->shown().last().caption, QStringLiteral("ATENÇÃO"));
    if (!focus.isEmpty())
        QCOMPARE(form->focusWidget() ? form->focusWidget()->objectName() : QString(), focus);
    // A failed check must come before any write, so the table is still as init left it.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From COB_CB")), QStringLiteral("0"));
}

// The value is left at its default of zero. With no amount to work out, the fine and interest
// texts name the rates of type 003, 2,00 % and 1,00 %, where a run with a value names an amount in
// R$.
void TestCompanySlipBatchForm::valueZeroGivesPercentageTexts()
{
    auto form = OpenBatch(false);
    SetRange(form.get(), "00001", "00001");
    form->EditDAT_V->setDate(D("31/01/2011"));
    form->B_GRAVARClick();
    QCOMPARE(m_msgs->texts(), QStringList{QStringLiteral("1 Boletos Gerados para o Lote Nº 000001")});
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select VLR, SLD, MSG_MULTA, MSG_JUROS From COB_CB")),
             QStringList{QStringLiteral("0,00|0,00|MULTA  DE  2,00 %  APÓS  31/01/2011|JUROS  DE  1,00 %  AO  MÊS")});
    // A zero balance does not excuse the document from having a bar code and typeable line that
    // agree with its date and value.
    VerifyCodes(QStringLiteral("1=1"));
}

// The save call blocks until the run is over, so the test acts from a timer that fires inside it,
// once the label names the second company.
void TestCompanySlipBatchForm::cancelDuringSecondCompany()
{
    auto form = OpenBatch(true);
    SetRange(form.get(), "00001", "00002");
    form->EditQTDE->SetValue(Amount::fromCents(200));
    form->EditDAT_V->setDate(D("31/01/2011"));
    form->EditVLR->SetValue(Amount::fromText(u"10,00"));
    // Starts as false, so the test also fails if the timer never found the second company and the
    // run went through undisturbed.
    bool onlyCancelLive = false;
    QTimer watcher;
    // The form is the context object, so the connection ends with it. The captured locals are
    // still alive whenever this fires, because the save returns before the test leaves its scope.
    QObject::connect(&watcher, &QTimer::timeout, form.get(), [&] {
        if (!form->LabelSTATUS->text().contains(QStringLiteral("\"00002\"")))
            return;
        // Stopped before anything else, so the steps below happen once even if they let further
        // events through.
        watcher.stop();
        // The state is stored and checked after the run. A failed check inside the lambda would
        // leave only the lambda and let the batch go on.
        onlyCancelLive = !form->B_GRAVAR->isEnabled() && !form->B_CANCELAR->isEnabled()
                         && !form->EditVLR->isEnabled() && form->B_CANCELA->isEnabled() && form->P_LOTE->isVisible();
        // Neither closing nor a second run does anything while it goes on.
        form->close();
        form->B_GRAVARClick();
        Click(form.get(), QStringLiteral("B_CANCELA"));
    });
    // An interval of zero fires each time the event loop has nothing else to do, which makes it
    // quick enough to catch the status of a single document.
    watcher.start(0);
    form->B_GRAVARClick();
    QVERIFY(onlyCancelLive);
    // The close request made during the run had no effect: the form is still open.
    QVERIFY(form->isVisible());
    // The document in hand when "Cancelar" was pressed is finished.
    QCOMPARE(m_msgs->texts(), QStringList{QStringLiteral("3 Boletos Gerados para o Lote Nº 000001")});
    // Two documents of 00001 and the first of 00002 make the three in the message. The last one
    // keeps 1 / 2 although its second was never made, as the lot text is built from the planned
    // quantity.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_EMPASS, LOT From COB_CB Order By ID_COB_CB")),
             (QStringList{"00001|000001 - 1 / 2", "00001|000001 - 2 / 2", "00002|000001 - 1 / 2"}));
}

void TestCompanySlipBatchForm::refusalsWriteNothing_data()
{
    QTest::addColumn<bool>("guide");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QDate>("due");
    QTest::addColumn<QString>("message");
    QTest::newRow("inactive slip type") << false << "4" << D("31/01/2011") << kSlipTypeInactiveMessage;
    QTest::newRow("inactive guide type") << true << "9" << D("31/01/2011") << kSlipTypeInactiveMessage;
    // Type 003 is active and complete, so the due date is the only thing that can be refused in
    // this row.
    QTest::newRow("due before the bar code") << false << "3" << D("02/07/2000") << kSlipDueDateTooEarlyMessage;
    // The clerk is told what to fill in on the billing type and the folder.
    QTest::newRow("incomplete guide type")
        << true << "10" << D("31/01/2011")
        << kSlipTypeIncompleteMessage
               + "\nFalta informar: Código e Dígito do Cedente, CNAE da Atividade da Pasta de Movimentação.";
}

void TestCompanySlipBatchForm::refusalsWriteNothing()
{
    QFETCH(bool, guide);
    QFETCH(QString, type);
    QFETCH(QDate, due);
    QFETCH(QString, message);
    auto form = OpenBatch(guide);
    // Range and quantity stay as proposed, so companies are found and only the type or date can
    // stop the run. Code 10 is type 010: its short CODCED accounts for the first item in the
    // message, its folder without an activity for the CNAE.
    SetPair(form->TIP_COB, type);
    form->EditDAT_V->setDate(due);
    form->EditVLR->SetValue(Amount::fromText(u"10,00"));
    form->B_GRAVARClick();
    QCOMPARE(m_msgs->texts(), QStringList{message});
    // The refusal applies to the run as a whole, so not even the first company may have a
    // document.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From COB_CB")), QStringLiteral("0"));
    // The progress panel must not stay open over the form after a refusal, or the clerk could not
    // correct the type.
    QVERIFY(!form->P_LOTE->isVisible());
}

// The first row stops between companies, with work to report; the second stops before anything is
// stored. The text differs accordingly, but both name the company to go on from.
void TestCompanySlipBatchForm::failingInsertStopsWithCount_data()
{
    QTest::addColumn<QString>("refused"); // the company whose documents the server refuses
    QTest::addColumn<QString>("stopped");
    QTest::addColumn<QStringList>("stored");
    QTest::newRow("second company") << "00002"
                                    << "Geração interrompida: 2 boletos gravados no Lote Nº 000001.\n"
                                       "Última empresa cobrada: 00001.\n"
                                       "Primeira empresa a cobrar: 00002.\n"
                                       "A seleção agora começa na empresa 00002: gere o lote novamente para "
                                       "continuar sem repetir boletos."
                                    << QStringList{"000001|00001|000001 - 1 / 2", "000002|00001|000001 - 2 / 2"};
    // No lot was made: none is named.
    QTest::newRow("first company") << "00001"
                                   << "Geração interrompida: nenhum boleto foi gravado.\n"
                                      "Primeira empresa a cobrar: 00001.\n"
                                      "A seleção agora começa na empresa 00001: gere o lote novamente para "
                                      "continuar sem repetir boletos."
                                   << QStringList{};
}

void TestCompanySlipBatchForm::failingInsertStopsWithCount()
{
    QFETCH(QString, refused);
    QFETCH(QString, stopped);
    QFETCH(QStringList, stored);
    // The trigger refuses one company and lets others pass, so the error comes in the middle of a
    // run that passed all checks of the form. SQLSTATE 45000 is the general state for errors
    // raised by a statement's author, and its text is looked for in the message below.
    TestDatabase::Exec(QStringLiteral("Create Trigger COB_CB_FAIL Before Insert On COB_CB For Each Row "
                                      "If NEW.ID_EMPASS = '%1' Then Signal SQLSTATE '45000' Set "
                                      "MESSAGE_TEXT = 'documento recusado'; End If")
                           .arg(refused));
    auto form = OpenBatch(false);
    SetRange(form.get(), "00001", "00002");
    form->EditQTDE->SetValue(Amount::fromCents(200));
    form->EditDAT_V->setDate(D("31/01/2011"));
    form->EditVLR->SetValue(Amount::fromText(u"10,00"));
    form->B_GRAVARClick();
    // Dropped before any comparison, since a failing one would leave the test with the trigger
    // still in place.
    TestDatabase::Exec(QStringLiteral("Drop Trigger If Exists COB_CB_FAIL"));
    QCOMPARE(m_msgs->shown().size(), 1);
    // What was stored and where to go on, then the server's own words.
    const QString text = m_msgs->lastText();
    // The message has two parts divided by a blank line. The first is the form's own account and
    // is compared word for word; the second comes from the server and is only searched for the
    // trigger's text.
    QCOMPARE(text.section(QStringLiteral("\n\n"), 0, 0), stopped);
    QVERIFY2(text.section(QStringLiteral("\n\n"), 1).contains(QStringLiteral("documento recusado")), qPrintable(text));
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_COB_CB, ID_EMPASS, LOT From COB_CB Order By ID_COB_CB")),
             stored);
    // The start has moved to the refused company while the end stays, so pressing save again
    // covers exactly the companies still to be billed.
    QCOMPARE(MaskedText(form->EditID_EMP_I), refused);
    QCOMPARE(MaskedText(form->EditID_EMP_F), QStringLiteral("00002"));
    QVERIFY(!form->P_LOTE->isVisible());
    QVERIFY(form->B_GRAVAR->isEnabled());
}

void TestCompanySlipBatchForm::anotherStationSavesDuringRun()
{
    // A second named connection to the same suite database plays the other station; its writes do
    // not pass through the connection the form uses.
    QSqlDatabase other = OpenConnection(QStringLiteral("station2"), TestDatabase::Settings(TestDatabase::SuiteName()));
    auto form = OpenBatch(false);
    SetRange(form.get(), "00001", "00002");
    form->EditQTDE->SetValue(Amount::fromCents(200));
    form->EditDAT_V->setDate(D("31/01/2011"));
    form->EditVLR->SetValue(Amount::fromText(u"10,00"));
    QString stationKey;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, form.get(), [&] {
        // The counter in the label runs over the whole run, so 2 means the second document of the
        // first company, with two more still to come.
        if (!form->LabelSTATUS->text().contains(QStringLiteral("Boleto  2 de")))
            return;
        watcher.stop();
        BillingDocument d;
        d.kind = QStringLiteral("E");
        d.folderId = QStringLiteral("001");
        // DELTA lies outside the range of the run, so its row can be told from those of the batch
        // in the result.
        d.payerId = QStringLiteral("00004");
        d.accountId = QStringLiteral("00001");
        d.documentTypeId = QStringLiteral("001");
        d.issueDate = D("05/03/2010");
        d.dueDate = D("31/01/2011");
        d.value = d.balance = Amount::fromText(u"99,00");
        d.billingTypeId = QStringLiteral("003");
        const std::optional<SlipTypeContext> context =
            ReadSlipTypeContext(d.billingTypeId, SlipCaller::CompanySlipForm, other);
        // The station's slip goes through the shared insert function and not through plain SQL, so
        // it draws its key by the same numbering the run uses.
        const BillingDocumentWrite w = InsertBillingDocument(d, *context, LotRule::single(), {}, other);
        stationKey = w.document.key;
    });
    watcher.start(0);
    form->B_GRAVARClick();
    // Closed and overwritten before the name is removed, because Qt requires that no connection
    // object still refers to a database when it is taken off the list.
    other.close();
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("station2"));
    // The run claimed its four numbers before its first slip: the station's
    // slip takes the one after them and the run's stay in one piece.
    const int claimed = 2 * 2;
    QCOMPARE(stationKey, PadZeros(6, QString::number(claimed + 1)));
    QCOMPARE(m_msgs->texts(), QStringList{QStringLiteral("4 Boletos Gerados para o Lote Nº 000001")});
    // The fifth row is the station's slip with a lot text of its own. The batch rows before it
    // keep 000001 to 000004 without a gap, even though that slip was saved in between.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_COB_CB, ID_EMPASS, LOT From COB_CB Order By ID_COB_CB")),
             (QStringList{"000001|00001|000001 - 1 / 2", "000002|00001|000001 - 2 / 2", "000003|00002|000001 - 1 / 2",
                          "000004|00002|000001 - 2 / 2", stationKey + "|00004|" + SingleLotText(stationKey)}));
    VerifyCodes(QStringLiteral("1=1"));
}

void TestCompanySlipBatchForm::runPastLastKeyIsRefused()
{
    // Keys have six digits, so after 999998 only 999999 is left. Two companies need two keys and
    // must be refused as a whole.
    TestDatabase::Exec(QStringLiteral("Insert Into COB_CB (ID_COB_CB, TIP, LOT) Values ('999998', 'A', '')"));
    auto form = OpenBatch(false);
    SetRange(form.get(), "00001", "00002");
    form->EditDAT_V->setDate(D("31/01/2011"));
    form->EditVLR->SetValue(Amount::fromText(u"10,00"));
    form->B_GRAVARClick();
    QCOMPARE(m_msgs->shown().size(), 1);
    // The clerk is told which register is full, and the internal wording about a key range must
    // not reach the message.
    QVERIFY2(m_msgs->lastText().contains(QStringLiteral("Boletos de Cobrança - Empresas")),
             qPrintable(m_msgs->lastText()));
    QVERIFY(!m_msgs->lastText().contains(QStringLiteral("key range")));
    // The single row is the planted one: the company that would still have fitted was not billed
    // either.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From COB_CB")), QStringLiteral("1"));
    // One company fits.
    m_msgs->clear();
    // The same form is used again, which shows that the refusal left it ready, and that the last
    // key 999999 itself can be given out.
    SetRange(form.get(), "00001", "00001");
    form->B_GRAVARClick();
    QCOMPARE(m_msgs->texts(), QStringList{QStringLiteral("1 Boletos Gerados para o Lote Nº 999999")});
}

void TestCompanySlipBatchForm::cutShortByTheServerGoesOnFromItsCompany_data()
{
    QTest::addColumn<bool>("guide");
    QTest::newRow("slips") << false;
    QTest::newRow("guides") << true;
}

void TestCompanySlipBatchForm::cutShortByTheServerGoesOnFromItsCompany()
{
    QFETCH(bool, guide);
    // Declared before the form, so it is destroyed after it.
    LostServer server;
    auto form = OpenBatch(guide);
    // Of the four companies 00003 is inactive, which leaves three documents to make and three keys
    // to claim.
    SetRange(form.get(), "00001", "00004");
    form->EditDAT_V->setDate(D("31/01/2011"));
    form->EditVLR->SetValue(Amount::fromText(u"10,00"));
    // Lost before the second company's document: ACME's stays written.
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, form.get(), [&] {
        // With one document per company, number 2 belongs to 00002, so the server goes away after
        // 00001 is complete.
        if (!form->LabelSTATUS->text().contains(QStringLiteral("Boleto  2 de")))
            return;
        watcher.stop();
        server.Lose();
    });
    watcher.start(0);
    form->B_GRAVARClick();
    QCOMPARE(m_msgs->shown().size(), 1);
    // Only the part before the blank line is compared. It counts a single document and therefore
    // has to use the singular wording.
    QCOMPARE(m_msgs->lastText().section(QStringLiteral("\n\n"), 0, 0),
             QStringLiteral("Geração interrompida: 1 boleto gravado no Lote Nº 000001.\n"
                            "Última empresa cobrada: 00001.\n"
                            "Primeira empresa a cobrar: 00002.\n"
                            "A seleção agora começa na empresa 00002: gere o lote novamente para continuar sem "
                            "repetir boletos."));
    QCOMPARE(MaskedText(form->EditID_EMP_I), QStringLiteral("00002"));
    QCOMPARE(MaskedText(form->EditID_EMP_F), QStringLiteral("00004"));

    // Going on takes keys after the three (one per active company) the
    // stopped run had claimed; the two it left unused stay as a gap.
    server.Back();
    // Cleared so that the list compared below holds the messages of the resumed run alone.
    m_msgs->clear();
    // Nothing is typed in again: the run goes on from the start code that the interrupted one left
    // in the field.
    form->B_GRAVARClick();
    const int claimed = 3;
    const QString lot = PadZeros(6, QString::number(claimed + 1));
    QCOMPARE(m_msgs->texts(), QStringList{QStringLiteral("2 Boletos Gerados para o Lote Nº ") + lot});
    // Each active company billed once.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_COB_CB, ID_EMPASS, LOT From COB_CB Order By ID_EMPASS")),
             (QStringList{"000001|00001|000001 - 1 / 1", lot + "|00002|" + lot + " - 1 / 1",
                          PadZeros(6, QString::number(claimed + 2)) + "|00004|" + lot + " - 1 / 1"}));
    VerifyCodes(QStringLiteral("1=1"));
}

void TestCompanySlipBatchForm::goesOnAfterALostAnswerWithoutBillingTwice_data()
{
    QTest::addColumn<bool>("guide");
    QTest::addColumn<int>("slip"); // of ACME's four
    QTest::addColumn<QString>("written");
    // Gives eight rows, each of the four documents for both twins. The position matters for the
    // wording: none stored before the first, one in the singular before the second, a plural count
    // before the third and fourth.
    for (bool guide : {false, true})
        for (int slip = 1; slip <= 4; ++slip)
            QTest::addRow("%s, slip %d", guide ? "guides" : "slips", slip)
                << guide << slip
                << (slip == 1   ? QStringLiteral("Nenhum boleto anterior a ele foi gravado nesta geração.")
                    : slip == 2 ? QStringLiteral("Antes dele: 1 boleto gravado no Lote Nº 000001.")
                                : QStringLiteral("Antes dele: %1 boletos gravados no Lote Nº 000001.").arg(slip - 1));
}

// One of the first company's documents is stored and the answer to it is
// lost, the server not back when the run looks: going on from that company
// finds it and writes only what is missing.
void TestCompanySlipBatchForm::goesOnAfterALostAnswerWithoutBillingTwice()
{
    QFETCH(bool, guide);
    QFETCH(int, slip);
    QFETCH(QString, written);
    // Comes before the form, so the run's own connection already goes through the relay, and it is
    // destroyed after the form.
    MainConnectionThroughRelay relay;
    auto form = OpenBatch(guide);
    SetRange(form.get(), "00001", "00004");
    form->EditDAT_V->setDate(D("31/01/2011"));
    // 400 hundredths are four documents per company, twelve for the three active ones.
    form->EditQTDE->SetValue(Amount::fromCents(400));
    form->EditVLR->SetValue(Amount::fromText(u"10,00"));
    // The company under test is the first of the run, so the running count in the label equals the
    // number of its own document.
    const QString status = QStringLiteral("Boleto  %1 de").arg(slip);
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, form.get(), [&] {
        if (!form->LabelSTATUS->text().contains(status))
            return;
        watcher.stop();
        // Switched while the label already names the document but its commit is still to come: the
        // server stores it, and the form gets no answer.
        relay.setMode(CommitRelay::Mode::LoseCommitAnswerServerAway);
    });
    watcher.start(0);
    form->B_GRAVARClick();
    QCOMPARE(m_msgs->shown().size(), 1);
    const QString text = m_msgs->lastText();
    // The unanswered document may be stored: it is named, never counted as not written.
    const QStringList dues{"31/01/2011", "28/02/2011", "28/03/2011", "28/04/2011"};
    // For the third document this names due date 28/03/2011 and number 000003, with two written
    // before it. The document in doubt is left out of the count of 4 and named separately.
    QCOMPARE(text.section(QStringLiteral("\n\n"), 0, 0),
             QStringLiteral("Geração interrompida: não foi possível confirmar se o último boleto foi gravado.\nBoleto "
                            "não confirmado: empresa 00001, vencimento %1, Nº %2.\n")
                     .arg(dues.at(slip - 1))
                     .arg(slip, 6, 10, QLatin1Char('0'))
                 + written
                 + QStringLiteral("\nPrimeira empresa a cobrar: 00001 (%1 de 4 boletos já gravados, fora o não "
                                  "confirmado).\nNão exclua nem repita boletos: quando o servidor voltar, gere o lote "
                                  "novamente. A seleção agora começa na empresa 00001, e o boleto não confirmado será "
                                  "conferido antes de continuar, sem repetir boletos.")
                       .arg(slip - 1));
    QVERIFY2(text.section(QStringLiteral("\n\n"), 1).startsWith(
                 QStringLiteral("A conexão com o servidor de banco de dados foi perdida ao concluir a gravação")),
             qPrintable(text));
    // The server back (the suite reads through the same relay) before the clerk goes on.
    relay.serverBack();
    // The count includes the document whose answer was lost: it was stored, although the form
    // could not know.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From COB_CB")), QString::number(slip));
    QCOMPARE(MaskedText(form->EditID_EMP_I), QStringLiteral("00001"));

    // Going on takes keys after the twelve (four for each active company)
    // the stopped run had claimed.
    m_msgs->clear();
    // Before writing, the resumed run has to find the unconfirmed document. If it did not, the
    // company would get the same due date twice.
    form->B_GRAVARClick();
    const int claimed = 3 * 4;
    // Twelve documents are due and those already stored are not made again. If the answer to the
    // second was lost, ten are written under the lot 000013.
    QCOMPARE(m_msgs->texts(), QStringList{QStringLiteral("%1 Boletos Gerados para o Lote Nº %2")
                                              .arg(12 - slip)
                                              .arg(claimed + 1, 6, 10, QLatin1Char('0'))});
    // The stopped run's keys from its block's start, the resumed run's from
    // the next block's: none handed out twice.
    QStringList keys;
    // With the second document lost, the keys are 000001 and 000002, then 000013 to 000022. The
    // ten numbers between them were claimed by the stopped run and stay unused.
    for (int key = 1; key <= slip; ++key)
        keys << PadZeros(6, QString::number(key));
    for (int key = claimed + 1; key <= claimed + 12 - slip; ++key)
        keys << PadZeros(6, QString::number(key));
    // Comparing the complete list of keys finds a missing document as well as one too many.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_COB_CB From COB_CB Order By ID_COB_CB")), keys);
    // Each active company four documents, one per due date.
    QStringList expected;
    for (const char *company : {"00001", "00002", "00004"})
        for (const char *due : {"31/01/2011", "28/02/2011", "28/03/2011", "28/04/2011"})
            expected << QStringLiteral("%1|%2|%3|10,00")
                            .arg(QString::fromLatin1(company), guide ? QStringLiteral("G") : QStringLiteral("E"),
                                 QString::fromLatin1(due));
    // Sorted by company and date, not by key, since the documents of 00001 can come from both
    // runs. A repeated due date would appear as an extra line.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_EMPASS, TIP, DAT_V, VLR From COB_CB Order By ID_EMPASS, "
                                               "DAT_V")),
             expected);
    VerifyCodes(QStringLiteral("1=1"));
}

// Both registered names lead to the same class and are told apart only by the twin, so a mix-up
// would open the wrong batch without any error.
void TestCompanySlipBatchForm::registered()
{
    RegisterCompanyBillingForms();
    for (const char *name : {"TFBOL_EMP_L", "TFBOL_GRCSU_L"}) {
        // The factory gets no parent, which leaves the unique pointer as the only owner of the
        // dialog.
        std::unique_ptr<QDialog> form(FindForm(QString::fromLatin1(name))(nullptr));
        // Gives null if the registered form is of another class, so the next check fails before
        // the pointer is used.
        auto *batch = qobject_cast<TFBOL_EMP_L *>(form.get());
        QVERIFY(batch);
        QCOMPARE(batch->Twin().guide, QByteArray(name) == "TFBOL_GRCSU_L");
    }
}

// Supplies the main function with the application object that widgets need. The moc file is
// included below because the test class with its Q_OBJECT macro is declared in this source file
// and not in a header.
QTEST_MAIN(TestCompanySlipBatchForm)
#include "tst_company_slip_batch_form.moc"
