// The withdrawal list: whose withdrawals it lists (a member's from the member
// form, a company's members' from the company form), its search table, and
// its printed list with the print right of the register it was opened from.
#include "registers/register_fixture.h"
#include "app/form_registry.h"
#include "common/clock.h"
#include "members/member_form.h"
#include "members/withdrawal_list.h"
#include "registers/company_form.h"
#include "support/scripted_messages.h"

#include <QPushButton>
#include <QtTest>

using namespace RegisterFixture;

// Defined elsewhere and linked in; initTestCase calls it once, before any test opens a form.
void RegisterMembersForms();

namespace {

// The subject must be set before show(), because showing the list fills it:
// membersWithdrawalsAtOnce reads its rows without running a search. The subject is "ASS" with a
// member's code or "EMP" with a company's code. The caller owns the list.
std::unique_ptr<TFABX_L> OpenList(const QString &subject, const QString &key)
{
    auto list = std::make_unique<TFABX_L>();
    list->SetSubject(subject, key);
    list->show();
    return list;
}

// Data rows start at 1, so row 0 is skipped. An empty list still has a blank row; its empty key is
// passed over, and the result is then an empty QStringList.
QStringList Keys(const MaintenanceForm *form)
{
    QStringList keys;
    for (int r = 1; r < form->RowCount(); ++r)
        if (!form->Cell(0, r).isEmpty())
            keys << form->Cell(0, r);
    return keys;
}

} // namespace

// The withdrawals are inserted once, in initTestCase, and the tests only read them, so the tests
// can run in any order. What the tests do change, the current user and the access log, is reset by
// init() before each one.
class TestWithdrawalList : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void membersWithdrawalsAtOnce();
    void search_data();
    void search();
    void dateThatIsNoDate();
    void openedFromTheMemberAndTheCompany();
    void print();
};

void TestWithdrawalList::initTestCase()
{
    // A skip in initTestCase skips the whole suite, so a machine without a database server reports
    // no failures.
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    RegisterMembersForms();
    TestDatabase::Exec(QStringLiteral("Insert Into EMP (ID_EMP, NOM) Values ('00001', 'ACME'), ('00002', 'BETA')"));
    TestDatabase::Exec(QStringLiteral("Insert Into ASS (ID_ASS, MAT, NOM, ID_EMP) Values ('00001', '00001', 'JOSE', "
                                      "'00001'), ('00002', '00002', 'MARIA', '00001'), ('00003', '00003', 'PEDRO', '00002')"));
    TestDatabase::Exec(QStringLiteral("Insert Into MTB (ID_MTB, NOM) Values ('001', 'APOSENTADORIA')"));
    // Company 00001 owns 000001, 000002, 000003 and 000005, company 00002 only 000004. Member
    // 00001 has the first two and 000005, whose reason is empty and matches no MTB row, so no
    // search may list it. TIP 'C' is shown as Clube and 'S' as Sindicato. Adding a row here
    // changes the expected keys of several tests.
    TestDatabase::Exec(QStringLiteral(
        "Insert Into ABX (ID_ABX, ID_EMP, ID_ASS, ID_MTB, DAT_A, DAT_D, DAT_F, DAT_B, OBS, TIP) Values "
        "('000001', '00001', '00001', '001', '2001-02-03', '2023-12-31', '2005-06-07', '2024-01-10', 'SAIU', 'C'), "
        "('000002', '00001', '00001', '001', '2001-02-03', '2023-12-31', '2002-06-07', '2024-01-10', '', 'S'), "
        "('000003', '00001', '00002', '001', NULL, NULL, NULL, '2024-02-20', '', 'S'), "
        "('000004', '00002', '00003', '001', NULL, NULL, NULL, '2024-01-10', '', 'S'), "
        "('000005', '00001', '00001', '', NULL, NULL, NULL, '2024-03-01', 'SEM MOTIVO', 'S')"));
}

void TestWithdrawalList::init()
{
    // print() switches to user 001, so the built-in user is set again before each test.
    UseBuiltInUser();
    TestDatabase::Exec(QStringLiteral("Delete From SEG_HIS"));
    TestDatabase::Exec(QStringLiteral("Delete From PESQ"));
}

void TestWithdrawalList::membersWithdrawalsAtOnce()
{
    ScriptedMessages msgs;
    auto list = OpenList(QStringLiteral("ASS"), QStringLiteral("00001"));
    // Listed at once; the one without a reason is not; union before club.
    QCOMPARE(GridRows(list.get()), (QStringList{"000001|JOSE|ACME|APOSENTADORIA|10/01/2024|Clube",
                                                "000002|JOSE|ACME|APOSENTADORIA|10/01/2024|Sindicato"}));
    // All rows belong to one member here, so the second search column names the company. Opened
    // from a company, it names the member instead, as openedFromTheMemberAndTheCompany checks.
    QCOMPARE(list->CB_FIELD->itemText(1), QStringLiteral("Nome da Empresa"));
    QCOMPARE(AppState().Tela, QStringLiteral("FABX_L"));
    QCOMPARE(msgs.texts(), QStringList());
}

// Column 0 is the code, 1 the name and 2 the date. The keys of column 0 are compared in the order
// given here, those of the other columns as a sorted set.
void TestWithdrawalList::search_data()
{
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("anywhere");
    QTest::addColumn<QStringList>("keys");
    // "CM" stands in the middle of ACME, so the name is matched inside the text even without the
    // "anywhere" option.
    QTest::newRow("member, company name inside") << "ASS" << "00001" << 1 << "CM" << false << QStringList{"000002", "000001"};
    // BETA is a registered company, but member 00001 has no withdrawal there, so the search stays
    // within the subject.
    QTest::newRow("member, no such company") << "ASS" << "00001" << 1 << "BETA" << false << QStringList();
    QTest::newRow("company, member name inside") << "EMP" << "00001" << 1 << "RIA" << false << QStringList{"000003"};
    QTest::newRow("company, code inside") << "EMP" << "00001" << 0 << "3" << false << QStringList{"000003"};
    QTest::newRow("company, code anywhere") << "EMP" << "00001" << 0 << "00" << true
                                            << QStringList{"000001", "000002", "000003"};
    // 10/01/2024 is the DAT_B 2024-01-10. 000004 has the same date but belongs to company 00002,
    // so it must not appear.
    QTest::newRow("company, whole date") << "EMP" << "00001" << 2 << "10/01/2024" << false
                                         << QStringList{"000001", "000002"};
    QTest::newRow("company, whole date anywhere") << "EMP" << "00001" << 2 << "20/02/2024" << true
                                                  << QStringList{"000003"};
    // An unfinished date without "anywhere" sets no limit: 000003, dated 20/02/2024, is listed
    // too.
    QTest::newRow("company, part of a date") << "EMP" << "00001" << 2 << "10/01" << false
                                             << QStringList{"000002", "000001", "000003"};
    QTest::newRow("other company") << "EMP" << "00002" << 0 << "" << false << QStringList{"000004"};
}

void TestWithdrawalList::search()
{
    QFETCH(QString, subject);
    QFETCH(QString, key);
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(bool, anywhere);
    QFETCH(QStringList, keys);
    ScriptedMessages msgs;
    auto list = OpenList(subject, key);
    Search(list.get(), column, text, anywhere);
    QStringList found = Keys(list.get());
    // The name column has no order, and dates may tie.
    QStringList expected = keys;
    if (column != 0) {
        found.sort();
        expected.sort();
    }
    QCOMPARE(found, expected);
    // The date column switches CB_PESQ off; the code and name columns leave it on.
    QCOMPARE(list->CB_PESQ->isEnabled(), column != 2);
    QCOMPARE(msgs.texts(), QStringList());
}

void TestWithdrawalList::dateThatIsNoDate()
{
    ScriptedMessages msgs;
    auto list = OpenList(QStringLiteral("EMP"), QStringLiteral("00001"));
    // The same text as the "part of a date" row of search(), but with "anywhere" chosen: it now
    // brings one message and empties a list that held three rows when it opened.
    Search(list.get(), 2, QStringLiteral("10/01"), true);
    QCOMPARE(msgs.texts().size(), 1);
    QCOMPARE(Keys(list.get()), QStringList());
}

void TestWithdrawalList::openedFromTheMemberAndTheCompany()
{
    ScriptedMessages msgs;
    QString subject, key, nameItem;
    QStringList rows;
    // Runs while the list is open as a modal window. It copies what the checks need and then
    // closes the list, without which B_ABXClick would not return.
    const auto capture = [&](QWidget *w) {
        auto *list = qobject_cast<TFABX_L *>(w);
        QVERIFY(list);
        subject = list->Subject();
        key = list->SubjectKey();
        nameItem = list->CB_FIELD->itemText(1);
        rows = Keys(list);
        list->close();
    };
    {
        auto member = Open<TFASS_P>();
        // The code matches one member, who becomes the current row; B_ABXClick hands that member's
        // code to the list.
        Search(member.get(), 0, QStringLiteral("00002"));
        QVERIFY(member->B_ABX->isEnabled());
        // Must be set up before the click, since the click blocks until the modal list is closed.
        WhenModalShown(capture);
        member->B_ABXClick();
        QCOMPARE(subject, QStringLiteral("ASS"));
        QCOMPARE(key, QStringLiteral("00002"));
        QCOMPARE(rows, QStringList{"000003"});
        // Closing the list gives Tela back to the form that opened it.
        QCOMPARE(AppState().Tela, QStringLiteral("FASS_P"));
    }
    auto company = Open<TFEMP_P>();
    Search(company.get(), 0, QStringLiteral("00002"));
    QVERIFY(company->B_ABX->isEnabled());
    WhenModalShown(capture);
    company->B_ABXClick();
    QCOMPARE(subject, QStringLiteral("EMP"));
    QCOMPARE(key, QStringLiteral("00002"));
    QCOMPARE(nameItem, QStringLiteral("Nome do Associado"));
    QCOMPARE(rows, QStringList{"000004"});
    QCOMPARE(AppState().Tela, QStringLiteral("FEMP_P"));
}

void TestWithdrawalList::print()
{
    ScriptedMessages msgs;
    auto list = OpenList(QStringLiteral("ASS"), QStringLiteral("00001"));
    // User 001 has no rights row. Both ids are changed, as UseBuiltInUser() sets both.
    AppState().CurrentUserId = AppState().CurrentUserIdCopy = QStringLiteral("001");
    // A refused print never reaches the interceptor, so Print() returns its untouched document
    // with no pages.
    QCOMPARE(Print(list.get()).pageCount(), 0);
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Usuário não autorizado!")});
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FABX_L|00001|3|Acesso negado FABX_L - Imprimir Dados")});
    UseBuiltInUser();
    // Removes the refusal's log row, so the later check sees only the row of the successful print.
    TestDatabase::Exec(QStringLiteral("Delete From SEG_HIS"));
    msgs.clear();

    const ReportDocument doc = Print(list.get());
    QCOMPARE(msgs.texts(), QStringList());
    QCOMPARE(doc.title(), QStringLiteral("Relatório de Acompanhamento de Baixas"));
    QCOMPARE(doc.find(QStringLiteral("Listagem de Acompanhamento de Baixas")).size(), 1);
    // SAIU and 07/06/2005 are the OBS and DAT_F of 000001, which the grid does not show. Sindicato
    // is the reverse: in the grid, but not on paper.
    QCOMPARE(doc.find(QStringLiteral("SAIU")).size(), 1);
    QCOMPARE(doc.find(QStringLiteral("07/06/2005")).size(), 1);
    QCOMPARE(doc.find(QStringLiteral("Sindicato")).size(), 0);
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FABX_L|00001|3|Imprimindo Relatorio de Acompanhamento de Baixas")});
    QCOMPARE(AppState().Tela, QStringLiteral("FABX_L"));

    // Nothing to list: the headers, the count 0 and the footer.
    auto empty = OpenList(QStringLiteral("ASS"), QStringLiteral("00099"));
    const ReportDocument none = Print(empty.get());
    QCOMPARE(none.pageCount(), 1);
    // Lines() groups texts by their top edge, so the label and its count must stand on the same
    // printed line. A failure prints every line found.
    QVERIFY2(Lines(none).contains(QStringList{QStringLiteral("Quantidade de Registros Listados:"), QStringLiteral("0")}),
             qPrintable(QDebug::toString(Lines(none))));
}

QTEST_MAIN(TestWithdrawalList)
#include "tst_withdrawal_list.moc"
