// The member form's dependants: the numbers they get (reused only when they
// were the highest, none past "99"), the rows and log rows written, the rights
// that silence New and refuse Delete, the two pickers served by a double click
// and the exclusion of the plan area.
#include "registers/register_fixture.h"
#include "members/member_tabs_fixture.h"
#include "common/clock.h"
#include "members/consultation_handover.h"
#include "members/member_form.h"
#include "support/scripted_messages.h"

#include <QDateEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

using namespace RegisterFixture;

// Declared by hand; the signature must match the definition, or the program fails to link.
// initTestCase calls it before any test opens a member form.
void RegisterMembersForms();

namespace {

// Writes straight to the table, so it leaves no log row that the tests would have to discount.
// Name and CI are derived from the number: 02 becomes "DEP 02" and "CI02", which the alteration
// and picker tests expect. The tests call it before they open the form, whose grid they then
// select from.
void AddDependants(const QString &member, const QStringList &numbers)
{
    for (const QString &n : numbers)
        TestDatabase::Exec(QStringLiteral("Insert Into ASS_DEP (ID_ASS, ID_DEP, NOM, CI, DAT_N, STATUS) Values "
                                          "('%1', '%2', 'DEP %2', 'CI%2', '2010-01-02', 'Ativo')")
                               .arg(member, n));
}

// Gives a member's numbers in ascending order as one string, such as "01,03", so that a single
// comparison shows gaps, additions and losses; without dependants the string is empty.
QString Numbers(const QString &member)
{
    return TestDatabase::Rows(QStringLiteral("Select ID_DEP From ASS_DEP Where ID_ASS = '%1' Order By ID_DEP").arg(member))
        .join(QLatin1Char(','));
}

// Makes the row with this number the current one, as a user's click would, because the alter,
// delete and double-click handlers take no argument. Returns false when the number is not in
// column 0; callers wrap it in QVERIFY so that a test does not go on with another row.
bool SelectDependant(TFASS_P *form, const QString &number)
{
    for (int r = 0; r < form->G_LISTA_DEP->rowCount(); ++r)
        if (form->G_LISTA_DEP->item(r, 0)->text() == number) {
            form->G_LISTA_DEP->setCurrentCell(r, 0);
            return true;
        }
    return false;
}

// Stands in for the consultation window that receives the chosen dependant. IsShowing follows the
// dialog's real visibility, so a test decides with show() whether the hand-over finds it open, and
// the dependant field keeps what was handed over.
class StubConsultation : public QDialog, public ConsultationHandOver {
public:
    QString kind;
    QString dependant;
    bool IsShowing() const override { return isVisible(); }
    QString MemberCode() const override { return {}; }
    QString Kind() const override { return kind; }
    QString ConsultationMemberPick() const override { return QStringLiteral("5"); }
    void SetChosenDependant(const QString &d) override { dependant = d; }
};

} // namespace

// The two members inserted in initTestCase stay for the whole run, while init empties the
// dependants and the log before each test, so tests can compare complete lists of rows. Each test
// opens the member form on a tab through MemberTabsFixture::OpenOn, calls the click handlers
// directly and then checks the tables, the messages and which controls are enabled. Answers to
// questions must be queued in ScriptedMessages before the click that asks.
class TestMemberDependants : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void insertWritesTheRowAndStaysOpen();
    void numbers_data();
    void numbers();
    void fullAtNinetyNineStillAlters();
    void alterationAndDeletion();
    void rightsRefused();
    void pickers_data();
    void pickers();
    void areasExcludeEachOther();
};

void TestMemberDependants::initTestCase()
{
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    RegisterMembersForms();
    MemberTabsFixture::InsertTwoMembers();
}

// Runs before each data row as well. Setting the user again undoes rightsRefused, which leaves a
// restricted one behind, and the fixed clock gives the birth date of a new dependant a known
// starting value, 12 May 2024.
void TestMemberDependants::init()
{
    UseBuiltInUser();
    Clock::Fix(QDateTime(QDate(2024, 5, 12), QTime(10, 30, 15)));
    TestDatabase::Exec(QStringLiteral("Delete From ASS_DEP"));
    TestDatabase::Exec(QStringLiteral("Delete From SEG_HIS"));
}

void TestMemberDependants::insertWritesTheRowAndStaysOpen()
{
    ScriptedMessages msgs;
    auto form = MemberTabsFixture::OpenOn(QStringLiteral("00001"), &TFASS_P::TS_DEP);
    QCOMPARE(form->EditNOM_ID_ASS->text(), QStringLiteral("JOSE"));
    QVERIFY(form->P_DEP->isEnabled());
    form->B_NOVODEPClick();
    QCOMPARE(form->EditSTATUSDEP->currentText(), QStringLiteral("Ativo"));
    QCOMPARE(form->EditDAT_NDEP->date(), QDate(2024, 5, 12));
    // While a dependant is being entered, the member form's own New is locked; cancelling below
    // releases it.
    QVERIFY(!form->B_NOVO->isEnabled());
    // The apostrophe has to reach the table unchanged: put into the SQL without quoting, it would
    // end the string early.
    form->EditNOMDEP->setText(QStringLiteral("JOANA D'ARC"));
    form->EditCPFDEP->setText(QStringLiteral("123"));
    form->EditCIDEP->setText(QStringLiteral("MG-1"));
    form->EditDAT_NDEP->setDate(QDate(2015, 3, 4));
    form->EditGPARDEP->setText(QStringLiteral("FILHA"));
    form->EditODOC->setText(QStringLiteral("X"));
    form->B_GRAVARDEPClick();
    QCOMPARE(msgs.texts(), QStringList());
    // The form assigned 01 itself, as no number was typed. The date set as 2015-03-04 reads back
    // as day, month, year.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select * From ASS_DEP")),
             QStringList{QStringLiteral("00001|01|JOANA D'ARC|123|MG-1|04/03/2015|FILHA|X|Ativo")});
    // The third field tells the action: 0 for an insertion here, 1 for an alteration and 2 for a
    // deletion in the tests below.
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FASS|00001|0|FASS - Incluido Dados - Dependente")});
    // The next dependant can be typed at once.
    QVERIFY(form->B_GRAVARDEP->isEnabled());
    QVERIFY(form->EditNOMDEP->text().isEmpty());
    QCOMPARE(form->G_LISTA_DEP->rowCount(), 1);
    form->B_CANCELARDEPClick();
    QVERIFY(form->B_NOVO->isEnabled());
    // Cancelling ends the entry that stayed open after saving and writes no second row.
    QCOMPARE(Numbers(QStringLiteral("00001")), QStringLiteral("01"));
}

void TestMemberDependants::numbers_data()
{
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("deleted");
    QTest::addColumn<QString>("expected");
    // The new number is the highest one left plus one. With 01, 02 and 03, deleting 02 leaves 03
    // as the highest and gives 04; deleting 03 leaves 02 and gives 03 again. The first case starts
    // empty and saves twice.
    QTest::newRow("first") << QStringList() << "" << "01,02";
    QTest::newRow("a gap is not reused") << QStringList{"01", "02", "03"} << "02" << "01,03,04";
    QTest::newRow("the highest is reused") << QStringList{"01", "02", "03"} << "03" << "01,02,03";
}

void TestMemberDependants::numbers()
{
    QFETCH(QStringList, existing);
    QFETCH(QString, deleted);
    QFETCH(QString, expected);
    ScriptedMessages msgs;
    AddDependants(QStringLiteral("00001"), existing);
    // A second member with 07 shows that numbering is kept per member: if it ran over the whole
    // table, the next number would be 08.
    AddDependants(QStringLiteral("00002"), {QStringLiteral("07")});
    auto form = MemberTabsFixture::OpenOn(QStringLiteral("00001"), &TFASS_P::TS_DEP);
    if (!deleted.isEmpty()) {
        QVERIFY(SelectDependant(form.get(), deleted));
        msgs.answer(true);
        form->B_EXCLUIRDEPClick();
        QCOMPARE(msgs.lastText(), QStringLiteral("Deseja realmente excluir o dependente \"[ %1 ]\"?").arg(deleted));
        QCOMPARE(LogRows(), QStringList{QStringLiteral("FASS|00001|2|FASS - Excluido Dados - Dependente")});
    }
    form->B_NOVODEPClick();
    form->EditNOMDEP->setText(QStringLiteral("NOVO"));
    form->B_GRAVARDEPClick();
    // Saves a second time without pressing New, since the form stays in insertion after the first
    // save; this one must get 02.
    if (existing.isEmpty()) {
        form->EditNOMDEP->setText(QStringLiteral("OUTRO"));
        form->B_GRAVARDEPClick();
    }
    QCOMPARE(Numbers(QStringLiteral("00001")), expected);
    QCOMPARE(Numbers(QStringLiteral("00002")), QStringLiteral("07"));
}

void TestMemberDependants::fullAtNinetyNineStillAlters()
{
    ScriptedMessages msgs;
    // Numbers 02 to 98 are free, but the highest plus one would be 100, which does not fit in two
    // digits, so the insertion is turned down with a message and leaves neither row nor log entry.
    AddDependants(QStringLiteral("00001"), {QStringLiteral("01"), QStringLiteral("99")});
    auto form = MemberTabsFixture::OpenOn(QStringLiteral("00001"), &TFASS_P::TS_DEP);
    form->B_NOVODEPClick();
    form->EditNOMDEP->setText(QStringLiteral("CEM"));
    form->B_GRAVARDEPClick();
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral(
                               "Não é possivel cadastrar mais dependentes.Favor entrar em contato com o suporte do software!")});
    QCOMPARE(Numbers(QStringLiteral("00001")), QStringLiteral("01,99"));
    QCOMPARE(LogRows(), QStringList());
    // The refused entry is still open, so it is cancelled before another dependant is selected. An
    // alteration keeps its number and is therefore not held back by the limit.
    form->B_CANCELARDEPClick();
    QVERIFY(SelectDependant(form.get(), QStringLiteral("99")));
    form->B_ALTERARDEPClick();
    form->EditNOMDEP->setText(QStringLiteral("NOVENTA E NOVE"));
    form->B_GRAVARDEPClick();
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select NOM From ASS_DEP Where ID_DEP = '99'")),
             QStringLiteral("NOVENTA E NOVE"));
}

void TestMemberDependants::alterationAndDeletion()
{
    ScriptedMessages msgs;
    AddDependants(QStringLiteral("00001"), {QStringLiteral("01"), QStringLiteral("02")});
    // The other member has an 02 too, so an Update or Delete that used the dependant's number
    // alone would show in the rows compared below.
    AddDependants(QStringLiteral("00002"), {QStringLiteral("02")});
    auto form = MemberTabsFixture::OpenOn(QStringLiteral("00001"), &TFASS_P::TS_DEP);
    QVERIFY(SelectDependant(form.get(), QStringLiteral("02")));
    form->G_LISTA_DEPDblClick(); // no picker: alters
    QVERIFY(form->B_GRAVARDEP->isEnabled());
    QCOMPARE(form->EditNOMDEP->text(), QStringLiteral("DEP 02"));
    form->EditSTATUSDEP->setCurrentIndex(1);
    form->B_GRAVARDEPClick();
    // Saving an alteration closes the edit state, unlike an insertion, which leaves it open for
    // the next dependant.
    QVERIFY(!form->B_GRAVARDEP->isEnabled());
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_ASS, ID_DEP, STATUS From ASS_DEP Order By ID_ASS, ID_DEP")),
             (QStringList{"00001|01|Ativo", "00001|02|Desativo", "00002|02|Ativo"}));
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FASS|00001|1|FASS - Alterado Dados - Dependente")});

    // New after an alteration inserts and leaves the altered one as it was.
    form->B_NOVODEPClick();
    form->EditNOMDEP->setText(QStringLiteral("TERCEIRO"));
    form->B_GRAVARDEPClick();
    form->B_CANCELARDEPClick();
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select NOM From ASS_DEP Where ID_ASS = '00001' And ID_DEP = '02'")),
             QStringLiteral("DEP 02"));

    // No keeps the dependant.
    QVERIFY(SelectDependant(form.get(), QStringLiteral("01")));
    msgs.answer(false);
    form->B_EXCLUIRDEPClick();
    QCOMPARE(Numbers(QStringLiteral("00001")), QStringLiteral("01,02,03"));
}

void TestMemberDependants::rightsRefused()
{
    ScriptedMessages msgs;
    AddDependants(QStringLiteral("00001"), {QStringLiteral("01")});
    auto form = MemberTabsFixture::OpenOn(QStringLiteral("00001"), &TFASS_P::TS_DEP);
    // The user changes only after the form is open, so the handlers have to check the rights at
    // the click and not when the form is built.
    AppState().CurrentUserId = AppState().CurrentUserIdCopy = QStringLiteral("001");
    form->B_NOVODEPClick();
    form->B_ALTERARDEPClick();
    form->G_LISTA_DEPDblClick();
    // New, alter and double click do nothing for this user: no edit state, no message, no log row.
    QVERIFY(!form->B_GRAVARDEP->isEnabled());
    QCOMPARE(msgs.texts(), QStringList());
    QCOMPARE(LogRows(), QStringList());
    // Deleting does answer, with a message and a log row for the denied access. No reply is queued
    // and a single message is expected, so the refusal comes before the confirmation question.
    form->B_EXCLUIRDEPClick();
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Usuário não autorizado!")});
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FASS|00001|2|Acesso negado FASS - Excluido Dados - Dependente")});
    QCOMPARE(Numbers(QStringLiteral("00001")), QStringLiteral("01"));
}

void TestMemberDependants::pickers_data()
{
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("chosen");
    // The tag says who opened the form as a picker. Tag 3 gets the dependant's number, 02. Tag 2
    // gets the member's code, 00001, and passes the dependant on as name and CI only when the
    // consultation's kind is "D"; with "T" nothing is passed on.
    QTest::newRow("card configuration") << 3 << "" << "02" << "";
    QTest::newRow("consultation, dependant") << 2 << "D" << "00001" << "DEP 02 - CI02";
    QTest::newRow("consultation, holder") << 2 << "T" << "00001" << "";
}

void TestMemberDependants::pickers()
{
    QFETCH(int, tag);
    QFETCH(QString, kind);
    QFETCH(QString, result);
    QFETCH(QString, chosen);
    ScriptedMessages msgs;
    AddDependants(QStringLiteral("00001"), {QStringLiteral("01"), QStringLiteral("02")});
    StubConsultation consultation;
    consultation.kind = kind;
    // The consultation is shown only in the rows that give it a kind; for the card configuration
    // it stays hidden and must receive nothing.
    if (!kind.isEmpty())
        consultation.show();
    auto form = MemberTabsFixture::OpenOn(QStringLiteral("00001"), &TFASS_P::TS_DEP, tag);
    // Cleared so that a value left by an earlier data row cannot pass for this one's result.
    AppState().PickerResult.clear();
    QVERIFY(SelectDependant(form.get(), QStringLiteral("02")));
    form->G_LISTA_DEPDblClick();
    QCOMPARE(AppState().PickerResult, result);
    QCOMPARE(consultation.dependant, chosen);
    QVERIFY(!form->isVisible());
}

void TestMemberDependants::areasExcludeEachOther()
{
    ScriptedMessages msgs;
    auto form = MemberTabsFixture::OpenOn(QStringLiteral("00001"), &TFASS_P::TS_DEP);
    QVERIFY(!form->P_FIN->isEnabled());
    // Switching tabs moves the right to edit from one area to the other; only the area of the
    // current tab is enabled.
    form->PC_CAD->setCurrentWidget(form->TS_FIN);
    QVERIFY(form->P_FIN->isEnabled());
    QVERIFY(!form->P_DEP->isEnabled());
    // Back on the dependants, they are usable again.
    form->PC_CAD->setCurrentWidget(form->TS_DEP);
    QVERIFY(form->P_DEP->isEnabled());
    form->B_NOVODEPClick();
    QVERIFY(!form->B_NOVOPLC->isEnabled());
    // An area in edit state keeps the other locked.
    form->PC_CAD->setCurrentWidget(form->TS_FIN);
    QVERIFY(!form->B_NOVOPLC->isEnabled());
    QVERIFY(!form->P_FIN->isEnabled());
    // Ends the dependant's edit state first, so that the locks checked next come from the member
    // form's own alteration and not from the open entry.
    form->B_CANCELARDEPClick();
    // The member form's edit state locks both.
    form->B_ALTERARClick();
    QVERIFY(!form->P_DEP->isEnabled());
    QVERIFY(!form->P_FIN->isEnabled());
}

QTEST_MAIN(TestMemberDependants)
#include "tst_member_dependants.moc"
