// The period closing reports: the statement of each kind, the seven totals,
// the 33 counts per company and for the whole union on a fixture of members
// joining before, inside and on the end of the period and withdrawals of both
// kinds, the pages of the summaries, the lists' rows, the combos each kind
// leaves free, the sheets and the access-log row.
#include "app/report_config_form.h"
#include "common/app_state.h"
#include "common/clock.h"
#include "common/report/report_preview.h"
#include "common/report/spreadsheet_export.h"
#include "common/widgets/edit_mask.h"
#include "members/closing_report_config.h"
#include "members/closing_summary.h"
#include "member_reports_fixture.h"
#include "members/member_report.h"
#include "support/report_items.h"
#include "support/scripted_messages.h"
#include "support/test_database.h"
#include "support/xlsx_reader.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

using namespace MemberReportsFixture;

namespace {

// Prints the period closing reports through the form TFASS_C2 on a small set of members and
// compares statements, figures, pages and sheets. initTestCase inserts companies, members and
// withdrawals once and no test changes them, so the expected figures can be worked out from those
// rows. A test picks a kind in RG_TIP, narrows ranges or combos and calls B_IMPRIMIRClick; m_run
// then holds the previewed document or the path of the opened sheet. The last test builds its
// documents from rows in memory instead. These two dates are also the period the form opens with,
// which most tests leave as it is.
const QDate kStart(2024, 5, 1);
const QDate kEnd(2024, 5, 31);

// The count printed beside `label` on `page` of `doc`.

} // namespace

// Qt Test runs these slots in the order declared, calls init() before and cleanup() after each
// test and each data row, and feeds a test from the slot of the same name ending in _data. A new
// test has to stand under private slots to be run.
class TestClosingReports : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void statement_data();
    void statement();
    void totals();
    void summaryCounts_data();
    void summaryCounts();
    void summaryRowsInOrder();
    void summaryPages();
    void generalSummaryOnce();
    void lists_data();
    void lists();
    void combosPerKind();
    void sheets_data();
    void sheets();
    void countsWholeAtTheWidest();

private:
    // Shared by the tests: previewed is the document a print showed and opened the paths of the
    // sheets it opened. Start() is called once, after the data is in place, and Begin() and End()
    // stand around each test.
    MemberReportsFixture::ReportRun m_run;
};

// A skip in initTestCase keeps the tests from running, so a machine without the database server
// reports them skipped and not failed. Changing one inserted row means working out again the
// lists, totals and counts expected further down.
void TestClosingReports::initTestCase()
{
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    AppState().CurrentUserId = QStringLiteral("QJX");
    // The companies tell the cases apart: ACME has ANA, BRUNO and EVA, from before, inside and
    // after the period; BETA has only CARLA, on the end date; GAMA has only DIEGO, whose DAT_C is
    // before the period while his DAT_F is inside it.
    TestDatabase::Exec(QStringLiteral("Insert Into EMP (ID_EMP, NOM) Values ('00001', 'ACME'), ('00002', 'BETA'), "
                                      "('00003', 'GAMA')"));
    TestDatabase::Exec(QStringLiteral("Insert Into MTB (ID_MTB, NOM) Values ('001', 'DESEMPREGO')"));
    // CARLA points at referrer 000000, which is not inserted here, yet she is expected in the
    // joined list, so CreateAndOpen() has to leave a CADGER row with that code. DIEGO's 999999
    // must stay without a row.
    TestDatabase::Exec(QStringLiteral("Insert Into CADGER (ID_CADGER, NOM) Values ('000001', 'INDICADOR')"));
    // ANA joined before the period, BRUNO inside it, CARLA on its end date,
    // DIEGO inside it but registered before (and with an unknown referrer),
    // EVA after it.
    TestDatabase::Exec(QStringLiteral(
        "Insert Into ASS (ID_ASS, MAT, NOM, DAT_C, DAT_F, ID_EMP, ASS_SIN, ASS_CLU, ASS_AUT, ID_CADGER, TEL, CEL) "
        "Values "
        "('00001', '00001', 'ANA', '2024-04-10', '2024-04-10', '00001', 'Sim', 'Não', 'Não', '000001', '', ''), "
        "('00002', '00002', 'BRUNO', '2024-05-10', '2024-05-10', '00001', 'Sim', 'Sim', 'Não', '000001', "
        "'3133334444', '3199998888'), "
        "('00003', '00003', 'CARLA', '2024-05-31', '2024-05-31', '00002', 'Sim', 'Não', 'Sim', '000000', '', ''), "
        "('00004', '00004', 'DIEGO', '2024-04-01', '2024-05-15', '00003', 'Não', 'Não', 'Não', '999999', '', ''), "
        "('00005', '00005', 'EVA', '2024-06-02', '2024-06-02', '00001', 'Sim', 'Sim', 'Sim', '000001', '', '')"));
    // ANA has two withdrawals of type S in May, the second without a reason code, BRUNO has one of
    // type C, and CARLA's is dated the day after the period ends.
    TestDatabase::Exec(QStringLiteral(
        "Insert Into ABX (ID_ABX, ID_EMP, ID_ASS, ID_MTB, DAT_B, OBS, TIP) Values "
        "('000001', '00001', '00001', '001', '2024-05-20', 'SAIU', 'S'), "
        "('000002', '00001', '00002', '001', '2024-05-21', '', 'C'), "
        "('000003', '00002', '00003', '001', '2024-06-01', '', 'S'), "
        "('000004', '00001', '00001', '', '2024-05-22', '', 'S')"));
    m_run.Start();
}

void TestClosingReports::init()
{
    m_run.Begin();
}

void TestClosingReports::cleanup()
{
    m_run.End();
}

void TestClosingReports::statement_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("order");
    QTest::addColumn<QString>("members");   // "start-end" or empty
    QTest::addColumn<QString>("companies"); // "start-end" or empty
    QTest::addColumn<QString>("club");
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QStringList>("listed");

    // Whole statements are compared as text, so blanks count: this piece ends with one and a range
    // piece opens with another, and the double blank between them belongs to the expected text.
    const QString period = "(DAT_F >= '2024-05-01') and (DAT_F <= '2024-05-31') ";
    const QString kind0 = "Select ASS.MAT, ASS.NOM, ASS.DAT_F, ASS.ASS_SIN, ASS.ASS_CLU, ASS.ASS_AUT, EMP.NOM as EMPNOM "
                          "From ASS, EMP Where (ASS.ID_EMP = EMP.ID_EMP) and ";
    // DAT_F decides here and both ends are included: BRUNO (10 May), CARLA (31 May) and DIEGO (15
    // May) are listed, although DIEGO's DAT_C is 1 April.
    QTest::newRow("union / club / self, everything")
        << 0 << 0 << "" << "" << "Todos" << kind0 + period + "\nOrder By ASS.ID_ASS"
        << QStringList{"00002", "00003", "00004"};
    // Of the three members in the period, CARLA and DIEGO have Não for the club, and DIEGO's
    // company 00003 is above the range as well, which leaves BRUNO.
    QTest::newRow("club option opens without a blank, company range")
        << 0 << 0 << "" << "00001-00002" << "Sim"
        << kind0 + period + "and (ASS.ASS_CLU = 'Sim') and (ASS.ID_EMP >= '00001') and (ASS.ID_EMP <= '00002')"
                            "\nOrder By ASS.ID_ASS"
        << QStringList{"00002"};
    QTest::newRow("member codes")
        << 0 << 0 << "00003-00009" << "" << "Todos"
        << kind0 + period + " and (ASS.ID_ASS >= '00003') and (ASS.ID_ASS <= '00009')\nOrder By ASS.ID_ASS"
        << QStringList{"00003", "00004"};
    // 'CARLA' sorts after 'C', so NOM <= 'C' alone would lose her. The LIKE 'C%' branch makes the
    // upper bound take in the names that begin with it.
    QTest::newRow("member names")
        << 0 << 1 << "B-C" << "" << "Todos"
        << kind0 + period + " and (ASS.NOM >= 'B') and ((ASS.NOM <= 'C') or (ASS.NOM LIKE 'C%'))\nOrder By ASS.NOM"
        << QStringList{"00002", "00003"};
    // Used twice, inside the count and for the rows, so TOTAL is taken under the same joins and
    // dates as the list. Withdrawal 000004 has an empty ID_MTB and finds no MTB row to join;
    // 000003 is dated 1 June.
    const QString abx = "From ABX, ASS, EMP, MTB Where (ABX.ID_EMP = EMP.ID_EMP) and (ABX.ID_MTB = MTB.ID_MTB) and "
                        "(ABX.ID_ASS = ASS.ID_ASS)  and (ABX.DAT_B >= '2024-05-01') and (ABX.DAT_B <= '2024-05-31')";
    QTest::newRow("withdrawals: a withdrawal without reason is left out")
        << 1 << 0 << "" << "" << "Todos"
        << "Select ID_ABX, EMP.NOM as NOMEMP, MTB.NOM as NOMMTB, ASS.NOM as NOMASS, ABX.DAT_B as ABXDAT, ABX.OBS as "
           "OBSABX, ABX.TIP ABXTIP,(Select Count(*) "
               + abx + ") as TOTAL " + abx + "\nOrder By ASS.ID_ASS"
        << QStringList{"000001", "000002"};
    const QString cadger = "Where (ASS.ID_CADGER = CADGER.ID_CADGER) and  (ASS.DAT_F >= '2024-05-01') and (ASS.DAT_F "
                           "<= '2024-05-31')";
    QTest::newRow("joined: an unknown referrer is left out")
        << 2 << 0 << "" << "" << "Todos"
        << "Select ID_ASS, ASS.NOM, CEL, TEL, CON, DAT_F, CADGER.NOM as CADGERNOM, (Select Count(*) From ASS, CADGER "
               + cadger + ") as TOTAL From ASS, CADGER " + cadger + "\nOrder By ASS.ID_ASS"
        << QStringList{"00002", "00003"};
    // The summary chooses companies by DAT_C, not by DAT_F as the member list does. GAMA is
    // therefore absent: the DAT_C of its only member is 2024-04-01.
    QTest::newRow("summary: companies registering in the period")
        << 3 << 0 << "" << "" << "Todos"
        << "Select ASS.ID_EMP as CODEMP, EMP.NOM as EMPNOM From ASS, EMP Where (ASS.ID_EMP = EMP.ID_EMP)  and "
           "(ASS.DAT_C >= '2024-05-01') and (ASS.DAT_C <= '2024-05-31') Group By ASS.ID_EMP Order By ASS.ID_EMP"
        << QStringList{"00001", "00002"};
    // Both ranges are filled with 00002-00002, yet the statement is the same as for kind 3 without
    // a range, and company 00001 is still listed.
    QTest::newRow("general summary takes no range")
        << 4 << 0 << "00002-00002" << "00002-00002" << "Todos"
        << "Select ASS.ID_EMP as CODEMP, EMP.NOM as EMPNOM From ASS, EMP Where (ASS.ID_EMP = EMP.ID_EMP)  and "
           "(ASS.DAT_C >= '2024-05-01') and (ASS.DAT_C <= '2024-05-31') Group By ASS.ID_EMP Order By ASS.ID_EMP"
        << QStringList{"00001", "00002"};
}

// Sets the form from a data row and prints. The form's statement is compared with the expected
// text before FirstColumn() gets that text, so the rows read back belong to what the form produced
// too. An empty members or companies column leaves those edits as the form opened them.
void TestClosingReports::statement()
{
    QFETCH(int, kind);
    QFETCH(int, order);
    QFETCH(QString, members);
    QFETCH(QString, companies);
    QFETCH(QString, club);
    QFETCH(QString, statement);
    QFETCH(QStringList, listed);
    TFASS_C2 form;
    form.show();
    form.RG_TIP->SetItemIndex(kind);
    form.RG_ORD->SetItemIndex(order);
    form.Filter(QStringLiteral("EditCLU"))->setCurrentText(club);
    if (!members.isEmpty()) {
        // section() splits at the hyphen: "00003-00009" gives 00003 for the start and 00009 for
        // the end. A bound with a hyphen of its own would be cut short.
        SetMaskedText(form.StartEdit(QStringLiteral("ASS")), members.section('-', 0, 0));
        SetMaskedText(form.EndEdit(QStringLiteral("ASS")), members.section('-', 1, 1));
    }
    if (!companies.isEmpty()) {
        SetMaskedText(form.StartEdit(QStringLiteral("EMP")), companies.section('-', 0, 0));
        SetMaskedText(form.EndEdit(QStringLiteral("EMP")), companies.section('-', 1, 1));
    }
    form.B_IMPRIMIRClick();
    QCOMPARE(form.LastStatement(), statement);
    // The first column: registration numbers (equal to the codes here),
    // withdrawal keys, member or company codes.
    QCOMPARE(FirstColumn(statement), listed);
    QVERIFY(m_run.previewed.pageCount() >= 1);
    // One row is expected, so the log must hold nothing from an earlier print. The text is the
    // same for each kind.
    QCOMPARE(LogRows(), QStringLiteral("FASS_P|PRAVIA|3|Imprimindo Relatorio de Associados-Fechamento"));
}

// Checks the totals as numbers and then on the page. In the order union, club, self, BRUNO is
// Sim/Sim/Não, CARLA Sim/Não/Sim and DIEGO Não/Não/Não, which gives 2 and 1, 1 and 2, 1 and 2.
// Each pair has to add up to the last figure, 3.
void TestClosingReports::totals()
{
    TFASS_C2 form;
    form.show();
    // There is one subselect for each figure of ClosingTotals, so adding or dropping a total
    // changes this 7.
    QCOMPARE(form.TotalsStatement().count(QStringLiteral("(Select count(*) From ASS, EMP")), 7);
    const ClosingTotals t = form.Totals();
    QCOMPARE(QList<qlonglong>({t.unionYes, t.unionNo, t.clubYes, t.clubNo, t.selfYes, t.selfNo, t.all}),
             QList<qlonglong>({2, 1, 1, 2, 1, 2, 3}));
    form.B_IMPRIMIRClick();
    QCOMPARE(CountBeside(m_run.previewed, QStringLiteral("Total Associados Sindicato")), QStringLiteral("2"));
    QCOMPARE(CountBeside(m_run.previewed, QStringLiteral("Total Não Associados Clube")), QStringLiteral("2"));
    QCOMPARE(CountBeside(m_run.previewed, QStringLiteral("Total de Associados Listados")), QStringLiteral("3"));
    QCOMPARE(m_run.previewed.find(QStringLiteral("De 01/05/2024 Até 31/05/2024")).size(), 1);
    // No range was typed, so the page shows the full span of codes, and shows it twice.
    QCOMPARE(m_run.previewed.find(QStringLiteral("De 00000 Até 99999")).size(), 2);
}

void TestClosingReports::summaryCounts_data()
{
    QTest::addColumn<QString>("company");
    QTest::addColumn<QList<int>>("rows"); // 1-based row numbers
    QTest::addColumn<QList<int>>("counts");
    // rows and counts run in parallel, so an entry added to one needs its partner in the other;
    // rows not named go unchecked. Row 1 is 3 for BRUNO, CARLA and DIEGO, and row 7 is 1 for
    // BRUNO's withdrawal of type C.
    QTest::newRow("whole union") << QString() << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 26}
                                 << QList<int>{3, 1, 0, 2, 1, 2, 1, 2, 1, 1, 2, 1, 1, 0};
    // Row 1 holds BRUNO alone, as ANA joined in April and EVA in June. Row 27, club and union but
    // not self-employed, is BRUNO again (Sim, Sim, Não).
    QTest::newRow("ACME: joined before and inside, both withdrawals")
        << "00001" << QList<int>{1, 2, 4, 6, 7, 8, 27} << QList<int>{1, 1, 2, 2, 1, 1, 1};
    // Row 6 stays 0 because CARLA's withdrawal is dated 1 June, one day past the end.
    QTest::newRow("BETA: joined on the end date counts in rows 1 and 8, not 4")
        << "00002" << QList<int>{1, 4, 8, 6} << QList<int>{1, 0, 1, 0};
}

// An empty company asks for the whole union. The size is checked before the loop because at()
// needs a valid index, and row n is read at index n - 1. The message names the row, its label and
// the count found.
void TestClosingReports::summaryCounts()
{
    QFETCH(QString, company);
    QFETCH(QList<int>, rows);
    QFETCH(QList<int>, counts);
    const QList<ClosingCount> summary = ClosingSummary(kStart, kEnd, company);
    QCOMPARE(summary.size(), 33);
    for (qsizetype i = 0; i < rows.size(); ++i)
        QVERIFY2(summary.at(rows[i] - 1).count == counts[i],
                 qPrintable(QStringLiteral("row %1 (%2): %3").arg(rows[i]).arg(summary.at(rows[i] - 1).label)
                                .arg(summary.at(rows[i] - 1).count)));
}

// Pins labels at a few places, index 3 being row 4 and index 26 row 27. The data of summaryCounts
// refers to rows by number alone, so a row slipped in between would shift its figures, and the
// labels here show where.
void TestClosingReports::summaryRowsInOrder()
{
    const QList<ClosingCount> summary = ClosingSummary(kStart, kEnd);
    QCOMPARE(summary.first().label, QStringLiteral("Total do Período"));
    QCOMPARE(summary.at(3).label, QStringLiteral("Qtde. de Associados no Final do Periodo"));
    QCOMPARE(summary.at(6).label, QStringLiteral("Qtde. de Baixas do Clube"));
    QCOMPARE(summary.at(26).label, QStringLiteral("Clube e Associado e Não Autonomo"));
    QCOMPARE(summary.last().label, QStringLiteral("Não Clube e Não Associado e Não Autonomo"));
    // A bound typed with an apostrophe cannot reach the statement as SQL.
    QVERIFY(ClosingSummaryStatement(kStart, kEnd, QStringLiteral("0'1")).contains(QStringLiteral("'0\\'1'")));
}

void TestClosingReports::summaryPages()
{
    TFASS_C2 form;
    form.show();
    // Kind 3 gives a page to each company its statement lists, in order of code, so ACME is on
    // page 1 and BETA on page 2.
    form.RG_TIP->SetItemIndex(3);
    form.B_IMPRIMIRClick();
    // GAMA had a joiner but no registration in the period: no page.
    QCOMPARE(m_run.previewed.pageCount(), 2);
    QCOMPARE(m_run.previewed.title(), QStringLiteral("Associados por Empresa"));
    QVERIFY(!m_run.previewed.find(QStringLiteral("ACME")).isEmpty());
    QCOMPARE(m_run.previewed.find(QStringLiteral("BETA")).first().page, 2);
    QVERIFY(m_run.previewed.find(QStringLiteral("GAMA")).isEmpty());
    // Both of ANA's withdrawals of type S count here, also the one without a reason, which the
    // list of withdrawals leaves out.
    QCOMPARE(CountBeside(m_run.previewed, QStringLiteral("Qtde. de Baixas do Sindicato"), 1), QStringLiteral("2"));
    // The last argument keeps the search on BETA's page, since the pages carry the same labels.
    // The 1 is CARLA.
    QCOMPARE(CountBeside(m_run.previewed, QStringLiteral("Associados"), 2), QStringLiteral("1"));
    QCOMPARE(m_run.previewed.find(QStringLiteral("31/05/2024")).size(), 2);
}

// Kind 4 prints the counts a single time for the whole union, although its statement lists two
// companies. The heading and the first label are therefore expected once each.
void TestClosingReports::generalSummaryOnce()
{
    TFASS_C2 form;
    form.show();
    form.RG_TIP->SetItemIndex(4);
    form.B_IMPRIMIRClick();
    QCOMPARE(m_run.previewed.pageCount(), 1);
    QCOMPARE(m_run.previewed.find(QStringLiteral("Resumo Geral")).size(), 1);
    QCOMPARE(m_run.previewed.find(QStringLiteral("Total do Período")).size(), 1);
    QCOMPARE(CountBeside(m_run.previewed, QStringLiteral("Total do Período")), QStringLiteral("3"));

    // No member registered in the period: nothing to print, and it says so.
    ScriptedMessages msgs;
    // Emptied so that the page count checked at the end can come only from the second print.
    m_run.previewed = ReportDocument();
    form.EditDAT_I->setDate(QDate(2025, 6, 1));
    form.EditDAT_F->setDate(QDate(2025, 6, 30));
    form.B_IMPRIMIRClick();
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Não é Possivel Imprimir!")});
    QCOMPARE(m_run.previewed.pageCount(), 0);
}

void TestClosingReports::lists_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("absent");
    QTest::newRow("withdrawals") << 1
                                 << QStringList{"Baixas por Período", "Total:", "2", "DESEMPREGO", "Obs.:", "SAIU",
                                                "20/05/2024"}
                                 << QStringList{"000004", "000003"};
    // BRUNO's numbers are stored as bare digits, 3133334444, and printed with the area code in
    // brackets. ANA's DAT_F is in April and DIEGO's referrer matches no row, so neither name may
    // appear.
    QTest::newRow("joined") << 2
                            << QStringList{"Associados por Período", "INDICADOR", "(31)3333-4444", "(31)9999-8888",
                                           "NÃO INFORMADO"}
                            << QStringList{"DIEGO", "ANA"};
}

// The absent texts matter as much as the present ones: a statement that let in too many rows would
// still pass the first loop.
void TestClosingReports::lists()
{
    QFETCH(int, kind);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, absent);
    TFASS_C2 form;
    form.show();
    form.RG_TIP->SetItemIndex(kind);
    form.B_IMPRIMIRClick();
    QCOMPARE(m_run.previewed.title(), QStringLiteral("Associado"));
    for (const QString &text : texts)
        QVERIFY2(!m_run.previewed.find(text).isEmpty(), qPrintable(text));
    for (const QString &text : absent)
        QVERIFY2(m_run.previewed.find(text).isEmpty(), qPrintable(text));
}

void TestClosingReports::combosPerKind()
{
    TFASS_C2 form;
    form.show();
    for (const char *name : {"EditCLU", "EditSIN", "EditAUT", "EditAPO"})
        form.Filter(QString::fromLatin1(name))->setCurrentIndex(1);
    form.RG_TIP->SetItemIndex(2);
    QCOMPARE(form.findChild<QGroupBox *>(QStringLiteral("GB_DAT"))->title(), QStringLiteral("Associados por Periodo"));
    for (const char *name : {"EditCLU", "EditSIN", "EditAUT"}) {
        QVERIFY(!form.Filter(QString::fromLatin1(name))->isEnabled());
        QCOMPARE(form.FilterText(QString::fromLatin1(name)), QStringLiteral("Todos"));
    }
    QVERIFY(form.Filter(QStringLiteral("EditAPO"))->isEnabled());
    QCOMPARE(form.FilterText(QStringLiteral("EditAPO")), QStringLiteral("Sim"));
    // Code can set a combo that is disabled for the user. The Não chosen here has to survive the
    // return to kind 0, so going back must enable the combo without resetting it.
    form.Filter(QStringLiteral("EditCLU"))->setCurrentIndex(2);
    form.RG_TIP->SetItemIndex(0);
    QCOMPARE(form.findChild<QGroupBox *>(QStringLiteral("GB_DAT"))->title(), QStringLiteral("Selecione o Periodo"));
    QVERIFY(form.Filter(QStringLiteral("EditCLU"))->isEnabled());
    QCOMPARE(form.FilterText(QStringLiteral("EditCLU")), QStringLiteral("Não"));
}

void TestClosingReports::sheets_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("cells"); // "A3=value"
    // The title takes row 1 and the headings row 2, so the three members fill rows 3 to 5 and
    // DIEGO's number stands at A5.
    QTest::newRow("union / club / self")
        << 0 << "Associados - Sindicato / Clube / Autonomo  -  De 01/05/2024 até 31/05/2024"
        << QStringList{"A2=Matrícula", "A3=00002", "B3=BRUNO", "G3=ACME", "A5=00004"};
    // A company's block takes 35 rows: its heading in row 2, the 33 counts in rows 3 to 35 and an
    // empty row 36. BETA's heading is therefore in row 37.
    QTest::newRow("summary per company")
        << 3 << "Associados por Empresa  -  De 01/05/2024 até 31/05/2024"
        << QStringList{"A2=Código:", "B2=00001", "D2=ACME", "A3=Total do Período", "B3=1", "A35=Não Clube e Não "
                                                                                            "Associado e Não Autonomo",
                       "A36=", "B37=00002", "A38=Total do Período", "B38=1"};
    // Without a company heading the 33 counts start one row higher, in rows 2 to 34, and row 35 is
    // empty.
    QTest::newRow("general summary once")
        << 4 << "Resumo Geral  -  De 01/05/2024 até 31/05/2024"
        << QStringList{"A2=Total do Período", "B2=3", "A34=Não Clube e Não Associado e Não Autonomo", "A35="};
}

// With CB_Excel checked the same button makes a sheet in place of the preview: one file opened, no
// previewed page, and the same log row as a print.
void TestClosingReports::sheets()
{
    QFETCH(int, kind);
    QFETCH(QString, title);
    QFETCH(QStringList, cells);
    ScriptedMessages msgs;
    TFASS_C2 form;
    form.show();
    form.RG_TIP->SetItemIndex(kind);
    form.CB_Excel->setChecked(true);
    form.B_IMPRIMIRClick();
    QCOMPARE(m_run.opened.size(), 1);
    QCOMPARE(m_run.previewed.pageCount(), 0);
    const QMap<QString, Cell> read = readCells(m_run.opened.first());
    QCOMPARE(read.value("A1").value, title);
    // The cell name ends at the first '=' and the rest is its value. An entry such as "A36="
    // expects an empty value, which a cell absent from the map gives as well, because value() then
    // returns a default Cell.
    for (const QString &c : cells)
        QCOMPARE(read.value(c.section('=', 0, 0)).value, c.section('=', 1));
    QCOMPARE(LogRows(), QStringLiteral("FASS_P|PRAVIA|3|Imprimindo Relatorio de Associados-Fechamento"));
}

void TestClosingReports::countsWholeAtTheWidest()
{
    // Seven-digit counts under the union / club / self-employment list and
    // on a company's page of counts: never shortened.
    const qlonglong most = 9999999;
    TableRowSource members({QStringLiteral("MAT"), QStringLiteral("NOM"), QStringLiteral("EMPNOM")},
                           {{QStringLiteral("123456"), QStringLiteral("MARIA APARECIDA DOS SANTOS OLIVEIRA"),
                             QStringLiteral("COOPERATIVA DE TRANSPORTES E SERVICOS METALURGICOS DO VALE LTDA")}});
    const ReportDocument list =
        TFASS_I::RCLU_ASS_AUT(members, ClosingHeader{}, {most, most, most, most, most, most, most});
    TableRowSource companies({QStringLiteral("CODEMP"), QStringLiteral("EMPNOM")},
                             {{QStringLiteral("00001"), QStringLiteral("ACME")}});
    // R_RES takes the counts of a company from the function passed last. This one ignores the code
    // and returns a single count of 9999999, so no database is asked.
    const ReportDocument pages = TFASS_I::R_RES(companies, QDate(2026, 1, 1), QDate(2026, 12, 31), QImage(),
                                                [most](const QString &) {
                                                    return QList<ClosingCount>{{QStringLiteral("Total do Período"), most}};
                                                });
    // FigureNotWhole() gives an empty text when it finds nothing shortened, and otherwise the text
    // shown on failure. Looking up 9999999 as well proves that the figure was printed at all.
    for (const ReportDocument *doc : {&list, &pages}) {
        const QString notWhole = FigureNotWhole(*doc);
        QVERIFY2(notWhole.isEmpty(), qPrintable(notWhole));
        QVERIFY(!doc->find(QStringLiteral("9999999")).isEmpty());
    }
    // One hit for each of the seven totals passed in.
    QCOMPARE(list.find(QStringLiteral("9999999")).size(), 7);
}

QTEST_MAIN(TestClosingReports)
#include "tst_closing_reports.moc"
