// The member's plans: the checks of the save (account, zero, an item the
// member already has), the rows and log rows written, the alteration that
// addresses the plan it loaded, and the closing that keeps the history row
// and removes the plan together.
#include "registers/register_fixture.h"
#include "members/member_tabs_fixture.h"
#include "common/clock.h"
#include "common/widgets/float_edit.h"
#include "common/widgets/lookup_pair.h"
#include "members/member_form.h"
#include "support/scripted_messages.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

using namespace RegisterFixture;

// Declared at global scope on purpose: inside the unnamed namespace below it would name a
// different, undefined function and the link would fail.
void RegisterMembersForms();

namespace {

// Types a whole plan the way a clerk does and presses save. It checks nothing itself: callers read
// the messages, the rows and the log afterwards. A successful save leaves the entry open for the
// next plan, so most callers press cancel before doing anything else. The remark is the same text
// whatever the item, which is why plan 00020 later still reads MENSALIDADE.
void NewPlan(TFASS_P *form, const QString &item, const QString &value, const QDate &start = QDate(2024, 3, 1))
{
    form->B_NOVOPLCClick();
    form->PLC->SetCode(item);
    form->PLC->CodeExit();
    form->EditOBS_PLC->setText(QStringLiteral("MENSALIDADE"));
    form->EditDAT_PLC_I->setDate(start);
    form->EditVLR->setText(value);
    form->B_GRAVARPLCClick();
}

// The table as text, one string per row with the columns joined by "|". The order by member and
// item makes the comparison independent of the order of insertion.
QStringList Plans()
{
    return TestDatabase::Rows(QStringLiteral("Select ID_ASS, ID_PLC, DAT_I, OBS, VLR From ASS_PLC Order By ID_ASS, ID_PLC"));
}

// Selects all the columns, so the expected text in closing_data() follows the column order of
// ASS_MTB and must change when the table gains a column.
QStringList History()
{
    return TestDatabase::Rows(QStringLiteral("Select * From ASS_MTB Order By ID_ASS_MTB"));
}

} // namespace

// The slots share one database and the two members inserted at the start, while init() empties the
// plan, history and log tables before each test and each data row. A test therefore builds the
// plans it needs through the form itself, and may compare whole tables instead of searching for
// its own rows.
class TestMemberPlans : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void insertAndItsChecks();
    void alteration();
    void closing_data();
    void closing();
    void closingDeclinedOrRefused();
    void failingHistoryKeepsThePlan();
    void newPlanWithoutAMemberIsRefused_data();
    void newPlanWithoutAMemberIsRefused();
};

void TestMemberPlans::initTestCase()
{
    // A skip in initTestCase() skips the whole class, so a machine without a server reports no
    // failures.
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    RegisterMembersForms();
    MemberTabsFixture::InsertTwoMembers();
    // Items and closing reasons are inserted once, because init() leaves their tables alone. The
    // codes carry their full width with leading zeros, while the tests also type the short forms
    // "10" and "7".
    TestDatabase::Exec(QStringLiteral("Insert Into PLC (ID_PLC, DES) Values ('00010', 'MENSALIDADE'), ('00020', 'ACADEMIA')"));
    TestDatabase::Exec(QStringLiteral("Insert Into MTB (ID_MTB, NOM) Values ('007', 'DESISTENCIA')"));
}

void TestMemberPlans::init()
{
    // Needed before each test because closingDeclinedOrRefused() ends with a user who lacks the
    // right to delete.
    UseBuiltInUser();
    // The closing panel proposes this date as the end of the plan, so the expected history rows
    // depend on it.
    Clock::Fix(QDateTime(QDate(2024, 4, 15), QTime(9, 0)));
    for (const char *table : {"ASS_PLC", "ASS_MTB", "SEG_HIS"})
        TestDatabase::Exec(QStringLiteral("Delete From ") + QString::fromLatin1(table));
}

void TestMemberPlans::insertAndItsChecks()
{
    ScriptedMessages msgs;
    auto form = MemberTabsFixture::OpenOn(QStringLiteral("00001"), &TFASS_P::TS_FIN);
    // Saving with no item gives the item's message alone and puts the focus in its code box. The
    // checks stop at the first failure.
    form->B_NOVOPLCClick();
    form->B_GRAVARPLCClick();
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Nenhum Plano de Contas! Favor verificar.")});
    QCOMPARE(form->focusWidget(), form->PLC->CodeEdit);
    msgs.clear();
    form->B_CANCELARPLCClick();

    NewPlan(form.get(), QStringLiteral("10"), QStringLiteral("0,00"));
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("O valor não pode ser igual a zero! Favor verificar.")});
    QCOMPARE(form->focusWidget(), form->EditVLR);
    msgs.clear();
    form->B_CANCELARPLCClick();

    // The dot groups thousands and the comma marks decimals, so "1.234,5" is stored as 1234,50.
    // The item typed as "10" is stored as 00010.
    NewPlan(form.get(), QStringLiteral("10"), QStringLiteral("1.234,5"));
    QCOMPARE(msgs.texts(), QStringList());
    QCOMPARE(Plans(), QStringList{QStringLiteral("00001|00010|01/03/2024|MENSALIDADE|1234,50")});
    // The third field is the kind of operation: 0 here for an insertion, 1 in alteration() and 2
    // for a deletion. The two refused saves before this one left no row.
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FASS|00001|0|FASS - Incluido Dados - PLC")});
    // The next plan can be typed at once; the grid shows the one saved.
    QVERIFY(form->B_GRAVARPLC->isEnabled());
    QCOMPARE(form->EditVLR->text(), QStringLiteral("0,00"));
    QCOMPARE(form->G_LISTA_PLC->item(0, 1)->text(), QStringLiteral("MENSALIDADE"));
    QCOMPARE(form->G_LISTA_PLC->item(0, 4)->text(), QStringLiteral("1234,50"));

    // The same item again is refused; on another member it is accepted.
    form->B_CANCELARPLCClick();
    // The full code this time: the duplicate check has to match the plan that was typed as "10".
    NewPlan(form.get(), QStringLiteral("00010"), QStringLiteral("5,00"));
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Este associado já possui este plano de contas cadastrado!")});
    form->B_CANCELARPLCClick();
    auto other = MemberTabsFixture::OpenOn(QStringLiteral("00002"), &TFASS_P::TS_FIN);
    NewPlan(other.get(), QStringLiteral("00010"), QStringLiteral("5,00"));
    QCOMPARE(Plans(), (QStringList{"00001|00010|01/03/2024|MENSALIDADE|1234,50", "00002|00010|01/03/2024|MENSALIDADE|5,00"}));
}

void TestMemberPlans::alteration()
{
    ScriptedMessages msgs;
    auto form = MemberTabsFixture::OpenOn(QStringLiteral("00001"), &TFASS_P::TS_FIN);
    NewPlan(form.get(), QStringLiteral("00010"), QStringLiteral("10,00"));
    // The entry is still open after the first save, so the second plan is typed straight in,
    // without pressing "Novo" again.
    form->PLC->SetCode(QStringLiteral("00020"));
    form->PLC->CodeExit();
    form->EditVLR->setText(QStringLiteral("20,00"));
    form->B_GRAVARPLCClick();
    form->B_CANCELARPLCClick();
    // Drops the two insertion rows, so that the comparison at the end sees only what the
    // alterations log. It also shows that the refused one logs nothing.
    TestDatabase::Exec(QStringLiteral("Delete From SEG_HIS"));

    // Moving plan 00010 onto 00020, which the member has: refused.
    form->G_LISTA_PLC->setCurrentCell(0, 0);
    form->B_ALTERARPLCClick();
    form->PLC->SetCode(QStringLiteral("00020"));
    form->PLC->CodeExit();
    form->B_GRAVARPLCClick();
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Este associado já possui este plano de contas cadastrado!")});
    form->B_CANCELARPLCClick();
    msgs.clear();

    // A new value on the plan loaded; after deleting 00020, a new item for it.
    TestDatabase::Exec(QStringLiteral("Delete From ASS_PLC Where ID_PLC = '00020'"));
    // The row was deleted directly in the database, so the test leaves the tab and comes back
    // before it picks the plan from the grid again.
    form->PC_CAD->setCurrentWidget(form->TS_DEP);
    form->PC_CAD->setCurrentWidget(form->TS_FIN);
    form->G_LISTA_PLC->setCurrentCell(0, 0);
    form->B_ALTERARPLCClick();
    form->PLC->SetCode(QStringLiteral("00020"));
    form->PLC->CodeExit();
    form->EditVLR->setText(QStringLiteral("15,00"));
    form->B_GRAVARPLCClick();
    QCOMPARE(msgs.texts(), QStringList());
    // Unlike an insertion, a saved alteration closes the entry.
    QVERIFY(!form->B_GRAVARPLC->isEnabled());
    // Still a single row: item 00010 became 00020. An update that looked for the newly typed code
    // would have found no plan to change, and an insertion would have left two rows.
    QCOMPARE(Plans(), QStringList{QStringLiteral("00001|00020|01/03/2024|MENSALIDADE|15,00")});
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FASS|00001|1|FASS - Alterado Dados - PLC")});
}

// The fixed today is 15/04/2024. A plan started on 01/03/2024 leaves a history row with both
// dates, while one started on 15/04/2024 ends on the day it began and is removed without history.
void TestMemberPlans::closing_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QStringList>("history");
    QTest::newRow("closed later") << QDate(2024, 3, 1)
                                  << QStringList{"00001|00001|00010|007|01/03/2024|15/04/2024|MENSALIDADE|1234,56"};
    QTest::newRow("closed on its first day") << QDate(2024, 4, 15) << QStringList();
}

void TestMemberPlans::closing()
{
    QFETCH(QDate, start);
    QFETCH(QStringList, history);
    ScriptedMessages msgs;
    auto form = MemberTabsFixture::OpenOn(QStringLiteral("00001"), &TFASS_P::TS_FIN);
    NewPlan(form.get(), QStringLiteral("00010"), QStringLiteral("1234,56"), start);
    form->B_CANCELARPLCClick();
    TestDatabase::Exec(QStringLiteral("Delete From SEG_HIS"));
    // The answer has to be queued before the click, since the question is asked and answered
    // inside it.
    msgs.answer(true);
    form->B_EXCLUIRPLCClick();
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Deseja realmente excluir o plano de contas \"[ 00010 ]\"?")});
    QVERIFY(form->PASS_MTB->isVisibleTo(form.get()));
    QCOMPARE(form->EditASSMTB_DAT_F->date(), QDate(2024, 4, 15));
    msgs.clear();
    // Saving without a reason is refused and the panel stays open, so the same closing goes on
    // once the reason is filled in.
    form->B_GRAVARASSMTBClick();
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Nenhum motivo de baixa! Favor verificar.")});
    // Leaving the code box pads "7" to the three digits of the key and looks up the name.
    form->MTB->SetCode(QStringLiteral("7"));
    form->MTB->CodeExit();
    QCOMPARE(form->MTB->Code(), QStringLiteral("007"));
    QCOMPARE(form->MTB->Name(), QStringLiteral("DESISTENCIA"));
    form->B_GRAVARASSMTBClick();
    QCOMPARE(History(), history);
    QCOMPARE(Plans(), QStringList());
    QCOMPARE(form->G_LISTA_PLC->rowCount(), 0);
    QVERIFY(!form->PASS_MTB->isVisibleTo(form.get()));
    // One row for the whole closing. It comes from the request to delete, as
    // closingDeclinedOrRefused() shows, and saving the panel adds none.
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FASS|00001|2|FASS - Excluindo Dados - PLC")});
}

void TestMemberPlans::closingDeclinedOrRefused()
{
    ScriptedMessages msgs;
    auto form = MemberTabsFixture::OpenOn(QStringLiteral("00001"), &TFASS_P::TS_FIN);
    NewPlan(form.get(), QStringLiteral("00010"), QStringLiteral("5,00"));
    form->B_CANCELARPLCClick();
    TestDatabase::Exec(QStringLiteral("Delete From SEG_HIS"));
    msgs.answer(false);
    form->B_EXCLUIRPLCClick();
    QVERIFY(!form->PASS_MTB->isVisibleTo(form.get()));
    QCOMPARE(Plans().size(), 1);
    // The request is logged even though the question was answered with no.
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FASS|00001|2|FASS - Excluindo Dados - PLC")});

    // The closing panel's Cancel keeps the plan too.
    msgs.answer(true);
    form->B_EXCLUIRPLCClick();
    form->B_CANCELARASSMTBClick();
    QVERIFY(!form->PASS_MTB->isVisibleTo(form.get()));
    QCOMPARE(Plans().size(), 1);

    TestDatabase::Exec(QStringLiteral("Delete From SEG_HIS"));
    msgs.clear();
    // Both copies of the user are changed together. Without the right, the click gives the refusal
    // before any question, and the log row carries the denied text instead of the usual one.
    AppState().CurrentUserId = AppState().CurrentUserIdCopy = QStringLiteral("001");
    form->B_EXCLUIRPLCClick();
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Usuário não autorizado!")});
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FASS|00001|2|Acesso negado FASS - Excluir Dados - PLC")});
}

void TestMemberPlans::failingHistoryKeepsThePlan()
{
    ScriptedMessages msgs;
    auto form = MemberTabsFixture::OpenOn(QStringLiteral("00001"), &TFASS_P::TS_FIN);
    NewPlan(form.get(), QStringLiteral("00010"), QStringLiteral("5,00"));
    form->B_CANCELARPLCClick();
    // A history row that cannot be written: the key the closing takes is taken already.
    TestDatabase::Exec(QStringLiteral("Insert Into ASS_MTB (ID_ASS_MTB) Values ('99999')"));
    msgs.answer(true);
    form->B_EXCLUIRPLCClick();
    form->MTB->SetCode(QStringLiteral("007"));
    form->MTB->CodeExit();
    // Drops the confirmation question, so that the count below is of the failure message alone.
    msgs.clear();
    form->B_GRAVARASSMTBClick();
    QCOMPARE(msgs.texts().size(), 1);
    // The plan and its history row change together or not at all. The one history row is the
    // blocking row inserted above, and the panel stays open after the failure.
    QCOMPARE(Plans().size(), 1);
    QCOMPARE(History().size(), 1);
    QVERIFY(form->PASS_MTB->isVisibleTo(form.get()));
}

void TestMemberPlans::newPlanWithoutAMemberIsRefused_data()
{
    QTest::addColumn<QString>("searched"); // empty: none yet
    QTest::newRow("form just opened") << QString();
    QTest::newRow("search that found no member") << QStringLiteral("99999");
}

// "Novo" of the plans with no member on the page: the clerk is told so, no
// entry opens, and nothing is written or logged (a save there would have
// been told as a member deleted by another station).
void TestMemberPlans::newPlanWithoutAMemberIsRefused()
{
    QFETCH(QString, searched);
    ScriptedMessages msgs;
    auto form = Open<TFASS_P>();
    if (!searched.isEmpty())
        Search(form.get(), 0, searched);
    // Confirms the starting point of both cases: a search that finds nobody leaves the key as
    // empty as a form just opened.
    QCOMPARE(form->CurrentKey(), QString());
    form->PC_CAD->setCurrentWidget(form->TS_FIN);
    form->B_NOVOPLCClick();
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Nenhum Associado selecionado! Favor verificar.")});
    QVERIFY(!form->PlansEditing());
    QVERIFY(!form->B_GRAVARPLC->isEnabled());
    QCOMPARE(Plans(), QStringList());
    QCOMPARE(LogRows(), QStringList());
}

// The test class lives in this source file, so its generated moc code has to be included below;
// without it the class does not link.
QTEST_MAIN(TestMemberPlans)
#include "tst_member_plans.moc"
