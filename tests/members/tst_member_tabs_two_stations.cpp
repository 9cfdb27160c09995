// The member form's dependants and plans when another station deletes the
// listed row, or the member, meanwhile: before Alterar or Excluir, while the
// row is being altered, while the deletion's question or the closing panel
// stands, or before a new row is saved. Nothing is written, no log row stays
// of it, the clerk reads what every register says, the list is read again
// without the row, and the next save goes through. The same when another
// station changed the listed row, or deleted it and saved a new one under its
// number: the command and its write are refused as the row was altered
// elsewhere, and the list shows the row as stored.
#include "registers/register_fixture.h"
#include "members/member_tabs_fixture.h"
#include "common/clock.h"
#include "common/widgets/float_edit.h"
#include "common/widgets/lookup_pair.h"
#include "members/member_form.h"
#include "support/other_station.h"
#include "support/scripted_messages.h"

#include <QGroupBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

using namespace RegisterFixture;

void RegisterMembersForms();

namespace {

const QString kMember = QStringLiteral("00001");
const QString kOtherMember = QStringLiteral("00002");

// One of the member's child lists: where it is, its buttons, its rows, and
// what the clerk types into an altered or a new row.
struct ChildList {
    QWidget *TFASS_P::*tab;
    QTableWidget *TFASS_P::*grid;
    QString buttons; // the buttons' suffix: "DEP", "PLC"
    QString table;
    QString keyColumn;
    QString kept;    // the row of each member left alone
    QString deleted; // the row of kMember another station deletes
    std::function<void(TFASS_P *)> typeAlteration;
    QString altered; // reads what typeAlteration typed, from row '%1' (member) '%2' (key)
    QString alteredValue;
    QString alterLog; // the log row of an alteration of member '%1'
    std::function<void(TFASS_P *)> typeNew;
};

ChildList List(const QString &name)
{
    if (name == QLatin1String("dependants"))
        return {&TFASS_P::TS_DEP,
                &TFASS_P::G_LISTA_DEP,
                QStringLiteral("DEP"),
                QStringLiteral("ASS_DEP"),
                QStringLiteral("ID_DEP"),
                QStringLiteral("01"),
                QStringLiteral("02"),
                [](TFASS_P *f) { f->EditNOMDEP->setText(QStringLiteral("NOME NOVO")); },
                QStringLiteral("Select NOM From ASS_DEP Where ID_ASS = '%1' and ID_DEP = '%2'"),
                QStringLiteral("NOME NOVO"),
                QStringLiteral("FASS|%1|1|FASS - Alterado Dados - Dependente"),
                [](TFASS_P *f) { f->EditNOMDEP->setText(QStringLiteral("TERCEIRO")); }};
    return {&TFASS_P::TS_FIN,
            &TFASS_P::G_LISTA_PLC,
            QStringLiteral("PLC"),
            QStringLiteral("ASS_PLC"),
            QStringLiteral("ID_PLC"),
            QStringLiteral("00010"),
            QStringLiteral("00020"),
            [](TFASS_P *f) { f->EditOBS_PLC->setText(QStringLiteral("REAJUSTE")); },
            QStringLiteral("Select OBS From ASS_PLC Where ID_ASS = '%1' and ID_PLC = '%2'"),
            QStringLiteral("REAJUSTE"),
            QStringLiteral("FASS|%1|1|FASS - Alterado Dados - PLC"),
            [](TFASS_P *f) {
                f->PLC->SetCode(QStringLiteral("00030"));
                f->PLC->CodeExit();
                f->EditVLR->setText(QStringLiteral("15,00"));
            }};
}

QStringList GridKeys(const QTableWidget *grid)
{
    QStringList keys;
    for (int r = 0; r < grid->rowCount(); ++r)
        keys << grid->item(r, 0)->text();
    return keys;
}

bool SelectChild(QTableWidget *grid, const QString &key)
{
    const int row = GridKeys(grid).indexOf(key);
    if (row >= 0)
        grid->setCurrentCell(row, 0);
    return row >= 0;
}

// Every child row of both lists and the plans' closing history.
QStringList StoredChildren()
{
    return TestDatabase::Rows(QStringLiteral("Select 'DEP', ID_ASS, ID_DEP, NOM, STATUS From ASS_DEP "
                                             "Union All Select 'PLC', ID_ASS, ID_PLC, OBS, VLR From ASS_PLC "
                                             "Union All Select 'MTB', ID_ASS, ID_PLC, ID_MTB, VLR From ASS_MTB "
                                             "Order By 1, 2, 3"));
}

} // namespace

class TestMemberTabsTwoStations : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void rowDeletedByAnotherStation_data();
    void rowDeletedByAnotherStation();
    void rowChangedByAnotherStation_data();
    void rowChangedByAnotherStation();
};

void TestMemberTabsTwoStations::initTestCase()
{
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    RegisterMembersForms();
    TestDatabase::Exec(QStringLiteral("Insert Into PLC (ID_PLC, DES) Values ('00010', 'MENSALIDADE'), "
                                      "('00020', 'ACADEMIA'), ('00030', 'PISCINA')"));
    TestDatabase::Exec(QStringLiteral("Insert Into MTB (ID_MTB, NOM) Values ('007', 'DESISTENCIA')"));
    QVERIFY(FailuresReachingTheGuard() >= 0);
}

void TestMemberTabsTwoStations::init()
{
    UseBuiltInUser();
    Clock::Fix(QDateTime(QDate(2024, 4, 15), QTime(9, 0)));
    for (const char *table : {"ASS_DEP", "ASS_PLC", "ASS_MTB", "SEG_HIS"})
        TestDatabase::Exec(QStringLiteral("Delete From ") + QString::fromLatin1(table));
    TestDatabase::Exec(QStringLiteral("Delete From ASS Where ID_ASS In ('00001', '00002')"));
    MemberTabsFixture::InsertTwoMembers();
    TestDatabase::Exec(QStringLiteral("Insert Into ASS_DEP (ID_ASS, ID_DEP, NOM, DAT_N, STATUS) Values "
                                      "('00001', '01', 'ANA', '2010-01-02', 'Ativo'), "
                                      "('00001', '02', 'BRUNO', '2012-03-04', 'Ativo'), "
                                      "('00002', '01', 'CARLA', '2014-05-06', 'Ativo')"));
    TestDatabase::Exec(QStringLiteral("Insert Into ASS_PLC Values "
                                      "('00001', '00010', '2024-03-01', 'MENSALIDADE', 50.00), "
                                      "('00001', '00020', '2024-03-01', 'ACADEMIA', 80.00), "
                                      "('00002', '00010', '2024-03-01', 'MENSALIDADE', 50.00)"));
}

void TestMemberTabsTwoStations::rowDeletedByAnotherStation_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("gone"); // what another station deleted, and when
    const QString row = QStringLiteral("the row before the command");
    const QString write = QStringLiteral("the row before the write");
    const QString member = QStringLiteral("the member before the write");
    for (const QString &list : {QStringLiteral("dependants"), QStringLiteral("plans")}) {
        const QList<QPair<QString, QString>> cases = {
            {QStringLiteral("Alterar"), row},    {QStringLiteral("Alterar"), write},
            {QStringLiteral("Excluir"), row},    {QStringLiteral("Excluir"), write},
            {QStringLiteral("Alterar"), member}, {QStringLiteral("Novo"), member},
        };
        for (const auto &[command, gone] : cases)
            QTest::newRow(qPrintable(list + QStringLiteral(", ") + command + QStringLiteral(", ") + gone))
                << list << command << gone;
    }
}

void TestMemberTabsTwoStations::rowDeletedByAnotherStation()
{
    QFETCH(QString, list);
    QFETCH(QString, command);
    QFETCH(QString, gone);
    const ChildList c = List(list);
    const bool memberGone = gone.startsWith(QLatin1String("the member"));
    const bool beforeCommand = gone.endsWith(QLatin1String("the command"));
    const bool plans = list == QLatin1String("plans");
    const auto button = [&](const char *name) { return QString::fromLatin1(name) + c.buttons; };

    ScriptedMessages msgs;
    auto form = MemberTabsFixture::OpenOn(kMember, c.tab);
    QTableWidget *grid = form.get()->*c.grid;
    QCOMPARE(GridKeys(grid), (QStringList{c.kept, c.deleted}));
    QVERIFY(SelectChild(grid, c.deleted));
    const int guardBefore = FailuresReachingTheGuard();

    // What another station leaves stored: nothing this one does changes it.
    QStringList leftStored;
    const auto deleteElsewhere = [&] {
        OtherStation other;
        const QString member = SqlQuote(kMember);
        if (memberGone) {
            // A member is deleted once nothing hangs from him any more.
            for (const char *table : {"ASS_DEP", "ASS_PLC", "ASS"})
                RunSql(QStringLiteral("Delete From ") + QString::fromLatin1(table) + QStringLiteral(" Where ID_ASS = ")
                           + member,
                       other.db());
        } else {
            RunSql(QStringLiteral("Delete From ") + c.table + QStringLiteral(" Where ID_ASS = ") + member
                       + QStringLiteral(" and ") + c.keyColumn + QStringLiteral(" = ") + SqlQuote(c.deleted),
                   other.db());
        }
        leftStored = StoredChildren();
    };

    if (beforeCommand)
        deleteElsewhere();
    QStringList logged;
    int questions = 0;
    if (command == QLatin1String("Excluir")) {
        if (!beforeCommand && !plans)
            msgs.answer(true, deleteElsewhere);
        else if (!beforeCommand)
            msgs.answer(true);
        Click(form.get(), button("B_EXCLUIR"));
        if (!beforeCommand) {
            questions = 1;
            if (plans) {
                // The attempt was logged before the question, while the plan
                // was still stored; the closing panel is where it is written.
                logged << QStringLiteral("FASS|00001|2|FASS - Excluindo Dados - PLC");
                QVERIFY(form->PASS_MTB->isVisible());
                form->MTB->SetCode(QStringLiteral("7"));
                form->MTB->CodeExit();
                deleteElsewhere();
                Click(form.get(), QStringLiteral("B_GRAVARASSMTB"));
            }
        }
    } else {
        Click(form.get(), button(command == QLatin1String("Novo") ? "B_NOVO" : "B_ALTERAR"));
        if (!beforeCommand) {
            QVERIFY(Child<QPushButton>(form.get(), button("B_GRAVAR"))->isEnabled());
            (command == QLatin1String("Novo") ? c.typeNew : c.typeAlteration)(form.get());
            deleteElsewhere();
            Click(form.get(), button("B_GRAVAR"));
        }
    }

    // The question when it was asked, then the one message.
    QCOMPARE(msgs.texts().size(), questions + 1);
    QCOMPARE(msgs.texts().last(), kDeletedByAnotherStation);
    QCOMPARE(msgs.shown().last().icon, MessageIcon::Warning);
    QCOMPARE(StoredChildren(), leftStored);
    QCOMPARE(LogRows(), logged);
    QCOMPARE(FailuresReachingTheGuard(), guardBefore);
    // The area is back in browse with its rows read again, the panel closed.
    QVERIFY(!Child<QPushButton>(form.get(), button("B_GRAVAR"))->isEnabled());
    QVERIFY(!form->PASS_MTB->isVisible());
    QVERIFY(!GridKeys(grid).contains(c.deleted));
    if (memberGone) {
        // The member list read again no longer offers him.
        const int listed = ListedKeys(form.get()).indexOf(kMember) + 1;
        QVERIFY(listed == 0 || form->ListModel()->IsGone(listed));
    } else {
        QCOMPARE(GridKeys(grid), QStringList{c.kept});
        QCOMPARE(form->CurrentKey(), kMember);
    }

    // The form goes on: the row left is altered and saved.
    msgs.clear();
    const QString member = memberGone ? kOtherMember : kMember;
    if (memberGone) {
        Search(form.get(), 0, QString());
        QVERIFY(SelectKey(form.get(), member));
        form->PC_CAD->setCurrentWidget(form.get()->*c.tab);
    }
    QVERIFY(SelectChild(grid, c.kept));
    Click(form.get(), button("B_ALTERAR"));
    c.typeAlteration(form.get());
    Click(form.get(), button("B_GRAVAR"));
    QVERIFY2(msgs.shown().isEmpty(), qPrintable(msgs.lastText()));
    QCOMPARE(TestDatabase::Scalar(c.altered.arg(member, c.kept)), c.alteredValue);
    QCOMPARE(LogRows(), logged + QStringList{c.alterLog.arg(member)});
    QCOMPARE(FailuresReachingTheGuard(), guardBefore);
}

void TestMemberTabsTwoStations::rowChangedByAnotherStation_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("when");
    for (const QString &list : {QStringLiteral("dependants"), QStringLiteral("plans")})
        for (const QString &change : {QStringLiteral("number taken"), QStringLiteral("changed")}) {
            QList<QPair<QString, QString>> cases = {{QStringLiteral("Excluir"), QStringLiteral("before the command")},
                                                    {QStringLiteral("Alterar"), QStringLiteral("before the command")},
                                                    {QStringLiteral("Alterar"), QStringLiteral("before the write")}};
            // The plans' deletion logs its attempt and opens a panel instead.
            if (list == QLatin1String("dependants"))
                cases.append({QStringLiteral("Excluir"), QStringLiteral("before the write")});
            for (const auto &[command, when] : cases)
                QTest::newRow(qPrintable((QStringList{list, change, command, when}).join(QStringLiteral(", "))))
                    << list << command << change << when;
        }
}

void TestMemberTabsTwoStations::rowChangedByAnotherStation()
{
    QFETCH(QString, list);
    QFETCH(QString, command);
    QFETCH(QString, change);
    QFETCH(QString, when);
    const ChildList c = List(list);
    const bool plans = list == QLatin1String("plans");
    const auto button = [&](const char *name) { return QString::fromLatin1(name) + c.buttons; };
    // Dependant 02 (BRUNO) replaced by CARLA PEREIRA, or renamed; plan 00020
    // taken again with other terms, or its note changed.
    const bool taken = change == QLatin1String("number taken");
    const QString shown = plans ? (taken ? QStringLiteral("OUTRO PLANO") : QStringLiteral("ALTERADO"))
                                : (taken ? QStringLiteral("CARLA PEREIRA") : QStringLiteral("BRUNO SOUZA"));
    const int shownColumn = plans ? 3 : 1;

    ScriptedMessages msgs;
    auto form = MemberTabsFixture::OpenOn(kMember, c.tab);
    QTableWidget *grid = form.get()->*c.grid;
    QVERIFY(SelectChild(grid, c.deleted));
    const int guardBefore = FailuresReachingTheGuard();
    QStringList leftStored;
    const auto changeElsewhere = [&] {
        OtherStation other;
        QStringList statements;
        if (plans && taken)
            statements << QStringLiteral("Delete From ASS_PLC Where ID_ASS = '00001' and ID_PLC = '00020'")
                       << QStringLiteral("Insert Into ASS_PLC Values ('00001', '00020', '2024-04-01', 'OUTRO PLANO', 99.00)");
        else if (plans)
            statements << QStringLiteral("Update ASS_PLC Set OBS = 'ALTERADO' Where ID_ASS = '00001' and ID_PLC = '00020'");
        else if (taken)
            statements << QStringLiteral("Delete From ASS_DEP Where ID_ASS = '00001' and ID_DEP = '02'")
                       << QStringLiteral("Insert Into ASS_DEP (ID_ASS, ID_DEP, NOM, DAT_N, STATUS) Values "
                                         "('00001', '02', 'CARLA PEREIRA', '2016-07-08', 'Ativo')");
        else
            statements << QStringLiteral("Update ASS_DEP Set NOM = 'BRUNO SOUZA' Where ID_ASS = '00001' and ID_DEP = '02'");
        for (const QString &statement : statements)
            RunSql(statement, other.db());
        leftStored = StoredChildren();
    };

    int questions = 0;
    if (when == QLatin1String("before the command"))
        changeElsewhere();
    if (command == QLatin1String("Excluir")) {
        if (when == QLatin1String("before the write")) {
            msgs.answer(true, changeElsewhere);
            questions = 1;
        }
        Click(form.get(), button("B_EXCLUIR"));
    } else {
        Click(form.get(), button("B_ALTERAR"));
        if (when == QLatin1String("before the write")) {
            QVERIFY(Child<QPushButton>(form.get(), button("B_GRAVAR"))->isEnabled());
            // "Gravar" with nothing typed: what the page showed is not written back.
            changeElsewhere();
            Click(form.get(), button("B_GRAVAR"));
        }
    }

    QCOMPARE(msgs.texts().size(), questions + 1);
    QCOMPARE(msgs.texts().last(), kChangedElsewhere);
    QCOMPARE(StoredChildren(), leftStored);
    QCOMPARE(LogRows(), QStringList());
    QCOMPARE(FailuresReachingTheGuard(), guardBefore);
    QVERIFY(!Child<QPushButton>(form.get(), button("B_GRAVAR"))->isEnabled());
    QVERIFY(!form->PASS_MTB->isVisible());
    // The list shows the row as stored, and a command on it now goes on.
    QCOMPARE(GridKeys(grid), (QStringList{c.kept, c.deleted}));
    QVERIFY(SelectChild(grid, c.deleted));
    QCOMPARE(grid->item(grid->currentRow(), shownColumn)->text(), shown);
    msgs.clear();
    Click(form.get(), button("B_ALTERAR"));
    c.typeAlteration(form.get());
    Click(form.get(), button("B_GRAVAR"));
    QVERIFY2(msgs.shown().isEmpty(), qPrintable(msgs.lastText()));
    QCOMPARE(TestDatabase::Scalar(c.altered.arg(kMember, c.deleted)), c.alteredValue);
}

QTEST_MAIN(TestMemberTabsTwoStations)
#include "tst_member_tabs_two_stations.moc"
