// The member report configuration: the statement of each choice, the members
// each run lists, the check boxes that exclude each other, the range checks,
// the members picked into a range, the three sheets and the label sheet read
// back, the layouts of the member report form and the access-log row.
#include "app/data_module.h"
#include "app/report_config_form.h"
#include "common/app_state.h"
#include "common/clock.h"
#include "common/report/report_preview.h"
#include "common/report/row_source.h"
#include "common/report/spreadsheet_export.h"
#include "common/sql.h"
#include "common/widgets/edit_mask.h"
#include "common/widgets/message_service.h"
#include "members/member_report.h"
#include "members/member_report_config.h"
#include "member_reports_fixture.h"
#include "support/scripted_messages.h"
#include "support/test_database.h"
#include "support/xlsx_reader.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

using namespace MemberReportsFixture;

namespace {

// The expected statements are written out by hand and compared character by character, so the
// spacing and the mixed case of "cid" count. The inner join drops a member whose company does not
// exist, while the left join keeps one without a city. The company is joined even though none of
// its columns is selected, because the activity range tests EMP.ID_ATI.
const QString kSimple = QStringLiteral(
    "Select ASS.*, CID.NOM as CIDNOM From ASS inner join EMP on (ASS.ID_EMP = EMP.ID_EMP) left join cid on "
    "(ASS.ID_cid = cid.ID_cid)");
// Each part comes with the separator that goes before it. For member 00001 this gives "RUA A, 10 -
// AP 1 - CENTRO - BELO HORIZONTE/MG", the text that previews_data() looks for.
const QString kAddress =
    QStringLiteral("Select ASS.*, ")
    + JoinedPartsSql({{{}, QStringLiteral("ASS.LOGR")},
                      {QStringLiteral(", "), QStringLiteral("ASS.NUM")},
                      {QStringLiteral(" - "), QStringLiteral("ASS.CMP")},
                      {QStringLiteral(" - "), QStringLiteral("ASS.BAI")},
                      {QStringLiteral(" - "), QStringLiteral("CID.NOM")},
                      {QStringLiteral("/"), QStringLiteral("CID.EST")}})
    + QStringLiteral(" as ENDER, CID.NOM as CIDNOM, CID.EST as CIDEST From ASS inner join EMP on (ASS.ID_EMP = EMP.ID_EMP) left join cid "
    "on (ASS.ID_cid = cid.ID_cid)");
const QString kDetailed = QStringLiteral(
    "Select ASS.*, CID.NOM as CIDNOM, CID.EST as CIDEST, EMP.NOM as EMPNOM, PROF.NOM as PROFNOM From ASS inner join "
    "EMP on (ASS.ID_EMP = EMP.ID_EMP) left join cid on (ASS.ID_cid = cid.ID_cid) left join prof on (ASS.ID_PROF = "
    "PROF.ID_PROF)");
// The street line is built by another helper than in kAddress and reads differently: "RUA A , 10 -
// AP 1", with a space before the comma. District, postal code and city stay in columns of their
// own.
const QString kLabels =
    QStringLiteral("Select ASS.ID_ASS, ASS.NOM, ") + StreetLineSql(QStringLiteral("ASS"))
    + QStringLiteral(" as ENDER, ASS.BAI, ASS.CEP, Concat(CID.NOM, ' / ', CID.EST) as CIDEST From ASS inner join EMP on (ASS.ID_EMP = EMP.ID_EMP) left join cid on "
    "(ASS.ID_cid = cid.ID_cid)");
// The admission period as the form sets it when nobody changes the dates: the first and last day
// of the month. The blanks at both ends belong to the compared text.
const QString kMay = QStringLiteral(" and (ASS.DAT_C >= '2024-05-01') and (ASS.DAT_C <= '2024-05-31') ");

// What a run chooses; "-" leaves a bound as the form set it.
struct Choices {
    // 0 is the summary, 1 the detailed list and 2 the labels.
    int kind = 0;
    // 0 orders by code, 1 by name and 2 by registration number. It also decides which of the three
    // the member bounds hold.
    int order = 0;
    // An empty string cannot stand for "leave it", because an empty bound is a real choice:
    // cancelledCompanyPick() shows it reaching the statement as ''.
    QString memberStart = QStringLiteral("-");
    QString memberEnd = QStringLiteral("-");
    QString companyStart = QStringLiteral("-");
    QString companyEnd = QStringLiteral("-");
    QString activityStart = QStringLiteral("-");
    QString activityEnd = QStringLiteral("-");
    QStringList checked;          // object names of the check boxes to tick
    QDate from, to;               // invalid: the form's month
    QString club = QStringLiteral("Todos");
    QString retired = QStringLiteral("Todos");
};

} // namespace

// The macro specialises a Qt template and so has to stand at global scope, which is why the
// unnamed namespace closes above and opens again below. The data column of type Choices and its
// QFETCH depend on it.
Q_DECLARE_METATYPE(Choices)

namespace {

// Carries the choices into the form through its own controls, so the reactions of the form to each
// change run as they would for a user.
void Apply(TFASS_C &form, const Choices &c)
{
    form.RG_TIP->SetItemIndex(c.kind);
    // The order is set before the bounds because it decides whether the member bounds hold codes,
    // names or registration numbers.
    form.RG_ORD->SetItemIndex(c.order);
    const auto set = [](QLineEdit *e, const QString &v) {
        if (v != QLatin1String("-"))
            SetMaskedText(e, v);
    };
    set(form.StartEdit(QStringLiteral("ASS")), c.memberStart);
    set(form.EndEdit(QStringLiteral("ASS")), c.memberEnd);
    set(form.StartEdit(QStringLiteral("EMP")), c.companyStart);
    set(form.EndEdit(QStringLiteral("EMP")), c.companyEnd);
    set(form.StartEdit(QStringLiteral("ATI")), c.activityStart);
    set(form.EndEdit(QStringLiteral("ATI")), c.activityEnd);
    // The boxes are ticked in list order, and ticking one may clear another, as exclusiveBoxes()
    // shows. A misspelt name gives a null pointer here and ends the run.
    for (const QString &name : c.checked)
        form.findChild<QCheckBox *>(name)->setChecked(true);
    // Only the first date is tested, so a case that sets it has to set the last one as well.
    if (c.from.isValid()) {
        form.EditDAT_I->setDate(c.from);
        form.EditDAT_F->setDate(c.to);
    }
    form.Filter(QStringLiteral("EditCLU"))->setCurrentText(c.club);
    form.Filter(QStringLiteral("EditAPO"))->setCurrentText(c.retired);
}

// Turns a column index counted from zero into sheet letters. The letters have no zero digit, hence
// the step of one before each division: 0 gives A, 25 gives Z, and 26 becomes 27, which yields A
// with 1 left over, so AA.
QString Column(int index)
{
    QString name;
    for (++index; index > 0; index = (index - 1) / 26)
        name.prepend(QChar('A' + (index - 1) % 26));
    return name;
}

// Reads the first columns of a sheet row, with rows counted from 1. A cell missing from the sheet
// reads as an empty text, so the comparison does not tell it from a cell written empty.
QStringList RowTexts(const QMap<QString, Cell> &cells, int row, int columns)
{
    QStringList texts;
    for (int c = 0; c < columns; ++c)
        texts << cells.value(Column(c) + QString::number(row)).value;
    return texts;
}

} // namespace

// Most tests follow one path: open the form, set its choices, press print, then look at what came
// out. The outcome shows in the form's last statement, in the document or sheet that m_run caught,
// and in the access log. The label positions are the exception and call the layout directly with
// rows made in memory.
class TestMemberReports : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void statement_data();
    void statement();
    void exclusiveBoxes();
    void rangeChecks_data();
    void rangeChecks();
    void pickedMember_data();
    void pickedMember();
    void cancelledCompanyPick();
    void summarySheet();
    void detailedSheet();
    void cardSheet_data();
    void cardSheet();
    void labelSheet();
    void unwritableSheetWritesNoLog();
    void emptyPreview();
    void previews_data();
    void previews();
    void dependantsUnderEachMember();
    void labelPositions_data();
    void labelPositions();

private:
    // Catches what a run produces instead of showing it: the previewed document, which has no
    // pages when nothing was previewed, and the paths of the sheets that would have been opened.
    MemberReportsFixture::ReportRun m_run;
};

void TestMemberReports::initTestCase()
{
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    AppState().CurrentUserId = QStringLiteral("QJX");
    // The members are inserted once for the whole class. The tests only read them, so their codes
    // can be written into the expected lists.
    Insert();
    m_run.Start();
}

void TestMemberReports::init()
{
    // The tests rely on a fresh start here: several of them expect an empty log, no previewed
    // page, or exactly one opened sheet.
    m_run.Begin();
}

void TestMemberReports::cleanup()
{
    m_run.End();
}

void TestMemberReports::statement_data()
{
    QTest::addColumn<Choices>("choices");
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QStringList>("listed");

    Choices c;
    QTest::newRow("defaults: this month's admissions")
        << c << kSimple + "\nWhere 1=1 " + kMay + "\nOrder By ASS.ID_ASS" << QStringList{"00001", "00002", "00012"};

    // The birthday selection takes the month from the first date only and the days from both. From
    // 10/03 to 20/04 therefore means days 10 to 20 of March, and April plays no part. It replaces
    // the admission period, brings its own order by day, and turns the summary into the one with
    // address.
    c = Choices();
    c.checked = {"CB_DNASC"};
    c.from = QDate(2024, 3, 10);
    c.to = QDate(2024, 4, 20);
    QTest::newRow("birthdays 10/03 to 20/04: March, days 10 to 20")
        << c
        << kAddress
               + "\nWhere 1=1  and (Extract(Month From DAT_N) = '03') and (Extract(Day From DAT_N) >= '10') and "
                 "(Extract(Day From DAT_N) <= '20') Order by Extract(Day From DAT_N), ASS.ID_ASS"
        << QStringList{"00020", "00001"}; // 00030's company does not exist

    // The bounds of the name order start at A and Z. Left that way they add no condition, so names
    // outside that span would be listed too.
    c = Choices();
    c.order = 1;
    QTest::newRow("name order A to Z: no member piece")
        << c << kSimple + "\nWhere 1=1 " + kMay + "\nOrder By ASS.NOM" << QStringList{"00001", "00002", "00012"};

    // "MARCOS" sorts after "M", so a plain upper bound would lose it. The LIKE piece brings in the
    // names that begin with the bound.
    c = Choices();
    c.order = 1;
    c.memberStart = QStringLiteral("A");
    c.memberEnd = QStringLiteral("M");
    QTest::newRow("name order A to M takes the names beginning with M")
        << c
        << kSimple + "\nWhere 1=1 " + kMay
               + " and (ASS.NOM >= 'A') and ((ASS.NOM <= 'M') or (ASS.NOM LIKE 'M%'))\nOrder By ASS.NOM"
        << QStringList{"00001", "00002", "00012"};

    // The range now tests MAT instead of the member code. Member 00012 has number 00003 and comes
    // first, while 00001 has number 00011 and falls outside.
    c = Choices();
    c.order = 2;
    c.memberStart = QStringLiteral("00003");
    c.memberEnd = QStringLiteral("00005");
    QTest::newRow("registration numbers compare MAT")
        << c
        << kSimple + "\nWhere 1=1 " + kMay + " and (ASS.MAT >= '00003') and (ASS.MAT <= '00005')\nOrder By ASS.MAT"
        << QStringList{"00012", "00002"};

    c = Choices();
    c.order = 2;
    QTest::newRow("registration numbers at their defaults: no member piece")
        << c << kSimple + "\nWhere 1=1 " + kMay + "\nOrder By ASS.MAT" << QStringList{"00012", "00002", "00001"};

    // With both boxes ticked, the address summary keeps the admission period and the order by
    // code, and the birthday box has no effect.
    c = Choices();
    c.checked = {"CB_END", "CB_DNASC"};
    QTest::newRow("summary with address wins over the birthday selection")
        << c << kAddress + "\nWhere 1=1 " + kMay + "\nOrder By ASS.ID_ASS" << QStringList{"00001", "00002", "00012"};

    // Fixes the order of the pieces: flags, period, company, activity. Equal bounds are still
    // written as two comparisons.
    c = Choices();
    c.kind = 1;
    c.club = QStringLiteral("Sim");
    c.retired = QStringLiteral("Não");
    c.companyStart = c.companyEnd = QStringLiteral("00001");
    c.activityStart = QStringLiteral("00001");
    c.activityEnd = QStringLiteral("00002");
    QTest::newRow("detailed: flags, period, company, activity")
        << c
        << kDetailed + "\nWhere 1=1  and (ASS.ASS_CLU = 'Sim') and (ASS.ASS_APO = 'Não')" + kMay
               + " and (ASS.ID_EMP >= '00001') and (ASS.ID_EMP <= '00001') and (EMP.ID_ATI >= '00001') and "
                 "(EMP.ID_ATI <= '00002')\nOrder By ASS.ID_ASS"
        << QStringList{"00001"};

    // The labels put the activity piece right after "1=1", with one blank where the other kinds
    // have two, and only then the period and the members.
    c = Choices();
    c.kind = 2;
    c.activityStart = c.activityEnd = QStringLiteral("00002");
    c.memberStart = QStringLiteral("00002");
    c.memberEnd = QStringLiteral("00020");
    QTest::newRow("labels: activity before the period")
        << c
        << kLabels + "\nWhere 1=1 and (EMP.ID_ATI >= '00002') and (EMP.ID_ATI <= '00002')" + kMay
               + " and (ASS.ID_ASS >= '00002') and (ASS.ID_ASS <= '00020')\nOrder By ASS.ID_ASS"
        << QStringList{"00002"};

    // Unlike the summary, the detailed list keeps its own columns and joins under the birthday
    // selection.
    c = Choices();
    c.kind = 1;
    c.checked = {"CB_DNASC"};
    c.from = QDate(2024, 4, 1);
    c.to = QDate(2024, 4, 30);
    QTest::newRow("detailed birthdays carry their own order")
        << c
        << kDetailed
               + "\nWhere 1=1  and (Extract(Month From DAT_N) = '04') and (Extract(Day From DAT_N) >= '01') and "
                 "(Extract(Day From DAT_N) <= '30') Order by Extract(Day From DAT_N), ASS.ID_ASS"
        << QStringList{"00012"};
}

// Checks the text first and then runs it, so the members listed are those of the very statement
// the form built. The first column of each kind of statement is the member code.
void TestMemberReports::statement()
{
    QFETCH(Choices, choices);
    QFETCH(QString, statement);
    QFETCH(QStringList, listed);
    TFASS_C form;
    form.show();
    Apply(form, choices);
    form.B_IMPRIMIRClick();
    QCOMPARE(form.LastStatement(), statement);
    QCOMPARE(FirstColumn(statement), listed);
    // The log names the member form FASS_P, although the current screen checked next is this
    // configuration form, FASS_C.
    QCOMPARE(LogRows(), QStringLiteral("FASS_P|PRAVIA|3|Imprimindo Relatorio de Associados"));
    QCOMPARE(AppState().Tela, QStringLiteral("FASS_C"));
}

void TestMemberReports::exclusiveBoxes()
{
    TFASS_C form;
    form.show();
    // Dependants can be chosen only for the detailed list, and the other-document box only
    // together with the card export.
    QVERIFY(!form.CB_DEP->isEnabled());
    QVERIFY(!form.CB_ODOC->isEnabled());
    form.RG_TIP->SetItemIndex(1);
    QVERIFY(form.CB_DEP->isEnabled());
    form.CB_DEP->setChecked(true);
    form.RG_TIP->SetItemIndex(2);
    QVERIFY(!form.CB_DEP->isEnabled());
    // Disabling the box does not clear it, so its tick alone does not mean that dependants apply
    // to the current kind.
    QVERIFY(form.CB_DEP->isChecked());

    // The address and birth date columns exclude each other in both directions: ticking either
    // clears the other.
    form.CB_END->setChecked(true);
    form.CB_NASC->setChecked(true);
    QVERIFY(!form.CB_END->isChecked());
    form.CB_END->setChecked(true);
    QVERIFY(!form.CB_NASC->isChecked());

    form.CB_Excel->setChecked(true);
    form.CB_EXPCART->setChecked(true);
    QVERIFY(!form.CB_Excel->isChecked());
    QVERIFY(form.CB_ODOC->isEnabled());
    // Going back to the plain sheet clears the card export, which in turn disables the box that
    // depends on it.
    form.CB_Excel->setChecked(true);
    QVERIFY(!form.CB_EXPCART->isChecked());
    QVERIFY(!form.CB_ODOC->isEnabled());

    // Ctrl+T in the first member bound copies it into the last.
    QLineEdit *start = form.StartEdit(QStringLiteral("ASS"));
    SetMaskedText(start, QStringLiteral("00012"));
    // A key press and the focus it needs reach the edit reliably only once the window is active.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    start->setFocus();
    QTest::keyClick(start, Qt::Key_T, Qt::ControlModifier);
    QCOMPARE(form.EndBound(QStringLiteral("ASS")), QStringLiteral("00012"));
}

// The first two cases break several ranges at once to fix the order of the checks: member, then
// activity, then company. Only the first failure is reported.
void TestMemberReports::rangeChecks_data()
{
    QTest::addColumn<Choices>("choices");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    Choices c;
    c.memberStart = QStringLiteral("00005");
    c.memberEnd = QStringLiteral("00001");
    c.companyStart = QStringLiteral("00009");
    c.companyEnd = QStringLiteral("00001");
    QTest::newRow("member first") << c << "Associado inicial maior que a final! Favor verificar." << "EditASS_I";
    c = Choices();
    c.activityStart = QStringLiteral("00002");
    c.activityEnd = QStringLiteral("00001");
    c.companyStart = QStringLiteral("00009");
    c.companyEnd = QStringLiteral("00001");
    QTest::newRow("activity before company") << c << "Atividade inicial maior que a final! Favor verificar."
                                             << "EditATI_I";
    c = Choices();
    c.companyStart = QStringLiteral("00009");
    c.companyEnd = QStringLiteral("00001");
    QTest::newRow("company") << c << "Empresa inicial maior que a final! Favor verificar." << "EditEMP_I";
    // Under the name order the bounds compare as text, so "MARIA" to "ANA" is reversed.
    c = Choices();
    c.order = 1;
    c.memberStart = QStringLiteral("MARIA");
    c.memberEnd = QStringLiteral("ANA");
    QTest::newRow("names") << c << "Associado inicial maior que a final! Favor verificar." << "EditASS_I";
}

void TestMemberReports::rangeChecks()
{
    QFETCH(Choices, choices);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    ScriptedMessages msgs;
    TFASS_C form;
    form.show();
    // The application has no focus widget while none of its windows is active, and the focus check
    // below would then dereference null.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    Apply(form, choices);
    form.B_IMPRIMIRClick();
    QCOMPARE(msgs.texts(), QStringList{message});
    QCOMPARE(msgs.shown().first().caption, QStringLiteral("ATENÇÃO"));
    QCOMPARE(msgs.shown().first().icon, MessageIcon::Error);
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    // The ranges are checked before anything is built: no statement, no page and no log row come
    // out of a refused run.
    QVERIFY(form.LastStatement().isEmpty());
    QCOMPARE(m_run.previewed.pageCount(), 0);
    QVERIFY(LogRows().isEmpty());
}

// The same member is picked in all three cases; the order decides whether its code, its name or
// its registration number goes into the bound.
void TestMemberReports::pickedMember_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<QString>("filled");
    QTest::newRow("code") << 0 << "00012";
    QTest::newRow("name") << 1 << "MARCOS";
    QTest::newRow("registration number") << 2 << "00003";
}

void TestMemberReports::pickedMember()
{
    QFETCH(int, order);
    QFETCH(QString, filled);
    // Stands in for the member search form and answers with this code, so no window waits for a
    // user.
    StubPickerFor(QStringLiteral("TFASS_P"), QStringLiteral("00012"));
    TFASS_C form;
    form.show();
    form.RG_ORD->SetItemIndex(order);
    // Leaving an empty bound is what opens the search. Both bounds get the same member, so the run
    // below has to list that member alone.
    for (QLineEdit *edit : {form.StartEdit(QStringLiteral("ASS")), form.EndEdit(QStringLiteral("ASS"))}) {
        SetMaskedText(edit, QString());
        form.RangeExit(edit);
        QCOMPARE(MaskedText(edit), filled);
    }
    form.B_IMPRIMIRClick();
    QCOMPARE(FirstColumn(form.LastStatement()), QStringList{"00012"});
    // The stub is registered under the name of the form, not tied to this test, and would
    // otherwise still answer in the next ones.
    UnregisterForm(QStringLiteral("TFASS_P"));
}

// An empty answer from the stub stands for a cancelled search. The company bound then stays empty,
// while the member bound returns to its default.
void TestMemberReports::cancelledCompanyPick()
{
    StubPickerFor(QStringLiteral("TFEMP_P"), QString());
    StubPickerFor(QStringLiteral("TFASS_P"), QString());
    TFASS_C form;
    form.show();
    QLineEdit *company = form.StartEdit(QStringLiteral("EMP"));
    SetMaskedText(company, QString());
    form.RangeExit(company);
    QCOMPARE(MaskedText(company), QString());
    // A cancelled member pick under the code order puts the default back.
    QLineEdit *member = form.EndEdit(QStringLiteral("ASS"));
    SetMaskedText(member, QString());
    form.RangeExit(member);
    QCOMPARE(MaskedText(member), QStringLiteral("99999"));
    form.B_IMPRIMIRClick();
    // The emptied company bound is no longer at its default, so the company range is written with
    // '' as its start. The member range is back at its defaults and adds nothing.
    QCOMPARE(form.LastStatement(), kSimple + "\nWhere 1=1 " + kMay
                                       + " and (ASS.ID_EMP >= '') and (ASS.ID_EMP <= '99999')\nOrder By ASS.ID_ASS");
    UnregisterForm(QStringLiteral("TFEMP_P"));
    UnregisterForm(QStringLiteral("TFASS_P"));
}

void TestMemberReports::summarySheet()
{
    ScriptedMessages msgs;
    TFASS_C form;
    form.show();
    form.CB_Excel->setChecked(true);
    form.B_IMPRIMIRClick();
    QCOMPARE(m_run.opened.size(), 1);
    const QMap<QString, Cell> cells = readCells(m_run.opened.first());
    // Row 1 holds the title with the period, row 2 the headings, and the members start on row 3.
    QCOMPARE(cells.value("A1").value, QStringLiteral("Listagem de Associados  -  De 01/05/2024 até 31/05/2024"));
    const Styles styles = readStyles(m_run.opened.first());
    QVERIFY(styles.fontOf(cells.value("A1").style).bold);
    QCOMPARE(styles.fontOf(cells.value("A1").style).size, 16.0);
    QCOMPARE(RowTexts(cells, 2, 12),
             (QStringList{"Código", "Associado", "Nascimento", "Contato", "Celular", "Telefone", "e-mail", "Associado",
                          "Clube", "Autonomo", "Aposentados", "Matricula"}));
    // Dates are compared through SheetDateValue() because the sheet stores them as date values and
    // not as the text a reader sees.
    QCOMPARE(RowTexts(cells, 3, 12), (QStringList{"00001", "ANA SOUZA", SheetDateValue("15/03/1980"), "", "(31)91234-5678", "(31)98765-4321",
                                                  "", "Sim", "Sim", "Não", "Não", "00011"}));
    // The code is stored as text; as a number, 00001 would lose its zeros.
    QCOMPARE(cells.value("A3").type, QStringLiteral("inlineStr"));
    QCOMPARE(RowTexts(cells, 5, 2), (QStringList{"00012", "MARCOS"}));
    // Three members fill rows 3 to 5, so nothing may follow, not even a total.
    QVERIFY(!cells.contains("A6"));
    QCOMPARE(LogRows(), QStringLiteral("FASS_P|PRAVIA|3|Imprimindo Relatorio de Associados"));
}

void TestMemberReports::detailedSheet()
{
    ScriptedMessages msgs;
    TFASS_C form;
    form.show();
    form.RG_TIP->SetItemIndex(1);
    // Ticked on purpose: the box changes the printed list, as dependantsUnderEachMember() shows,
    // but not the rows of this sheet.
    form.CB_DEP->setChecked(true);
    form.CB_Excel->setChecked(true);
    form.B_IMPRIMIRClick();
    QCOMPARE(m_run.opened.size(), 1);
    const QMap<QString, Cell> cells = readCells(m_run.opened.first());
    QCOMPARE(cells.value("A1").value,
             QStringLiteral("Listagem de Associados Analítico  -  De 01/05/2024 até 31/05/2024"));
    QCOMPARE(RowTexts(cells, 2, 23),
             (QStringList{"Controle", "Matrícula", "Associado", "Cadastro", "CPF", "RG", "e-mail", "Nascimento",
                          "Celular", "Telefone", "CEP", "ID_CID", "Cidade", "UF", "Bairro", "Logradouro", "Número",
                          "Complemento", "Sindicato", "Clube", "Autônomo", "Aposentado", "Sexo"}));
    // The postal code goes into the sheet as bare digits. The printed list shows the same one as
    // 30110-000.
    QCOMPARE(RowTexts(cells, 3, 23),
             (QStringList{"00001", "00011", "ANA SOUZA", SheetDateValue("03/05/2024"), "", "MG123", "", SheetDateValue("15/03/1980"), "(31)91234-5678",
                          "(31)98765-4321", "30110000", "00001", "BELO HORIZONTE", "MG", "CENTRO", "RUA A", "10", "AP 1",
                          "Sim", "Sim", "Não", "Não", "Masculino"}));
    // The detailed sheet without dependants: one row per member.
    QCOMPARE(RowTexts(cells, 5, 3), (QStringList{"00012", "00003", "MARCOS"}));
    QVERIFY(!cells.contains("A6"));
    // Codes centred, names on the left.
    const QString styles = QString::fromUtf8(unzipMember(m_run.opened.first(), "xl/styles.xml"));
    // This looks only for the two alignments among the styles of the workbook; it does not tie
    // them to particular columns.
    QVERIFY(styles.contains(QStringLiteral("horizontal=\"center\"")));
    QVERIFY(styles.contains(QStringLiteral("horizontal=\"left\"")));
}

// The card number ends with the member code and two digits for the dependant, 00 being the member:
// 00012 with dependant 03 gives 0000001203. The member's own row leaves the last three columns
// empty.
void TestMemberReports::cardSheet_data()
{
    QTest::addColumn<bool>("otherDocument");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("every member and dependant")
        << false
        << QStringList{"0000000100|ANA SOUZA|ACME|||", "0000000101|ANA SOUZA|ACME|PEDRO|07/06/2005|Filho",
                       "0000000102|ANA SOUZA|ACME|BIA|02/01/2008|Filha", "0000000200|BRUNO LIMA|BETA|||",
                       "0000001200|MARCOS|ACME|||", "0000001203|MARCOS|ACME|ZECA|02/01/2010|Filho",
                       // The card sheet joins the company as an option.
                       "0000003000|DIEGO||||"};
    // The condition tests a column of the dependants. For a member without any that column is
    // null, the comparison is not true, and the member drops out.
    QTest::newRow("other document: members without dependants left out")
        << true << QStringList{"0000000100|ANA SOUZA|ACME|||", "0000000101|ANA SOUZA|ACME|PEDRO|07/06/2005|Filho"};
}

void TestMemberReports::cardSheet()
{
    QFETCH(bool, otherDocument);
    QFETCH(QStringList, rows);
    ScriptedMessages msgs;
    TFASS_C form;
    form.show();
    // This box alone leads to the card sheet, with the kind of report left at its default. It
    // comes before the other-document box, which is enabled only with it.
    form.CB_EXPCART->setChecked(true);
    form.CB_ODOC->setChecked(otherDocument);
    form.B_IMPRIMIRClick();
    QVERIFY(form.LastCardStatement().endsWith(QStringLiteral(" ORDER BY ID_ASS, ID_DEP")));
    // Compares presence with the choice, so the same line also proves that the condition is absent
    // when the box is not ticked.
    QCOMPARE(form.LastCardStatement().contains(QStringLiteral("WHERE (ASS.IM <> '') and (ASS_DEP.ODOC <> '')")),
             otherDocument);
    QCOMPARE(m_run.opened.size(), 1);
    const QMap<QString, Cell> cells = readCells(m_run.opened.first());
    // This sheet has no title row: the headings are on row 1 and the data starts on row 2.
    QCOMPARE(RowTexts(cells, 1, 6),
             (QStringList{"Controle", "Titular", "Empresa", "Dependente", "Nascimento", "Parentesco"}));
    // Birth dates are date cells, shown as the day.
    const Styles styles = readStyles(m_run.opened.first());
    QStringList shown;
    // Reads down to the first row without a card number. The birth date, at index 4 in column E,
    // is replaced by the text its format shows, so that the expected rows can be written as plain
    // days.
    for (int row = 2; cells.contains("A" + QString::number(row)); ++row) {
        QStringList texts = RowTexts(cells, row, 6);
        texts[4] = ShownText(cells.value("E" + QString::number(row)), styles);
        // Members' own rows have no birth date, so there is no date format to check on them.
        if (!texts[4].isEmpty())
            QCOMPARE(styles.formatOf(cells.value("E" + QString::number(row)).style), QStringLiteral("dd/mm/yyyy"));
        shown << texts.join('|');
    }
    QCOMPARE(shown, rows);
    QCOMPARE(cells.value("A2").type, QStringLiteral("inlineStr"));
    QCOMPARE(LogRows(), QStringLiteral("FASS_P|PRAVIA|3|Imprimindo Relatorio de Associados"));
}

void TestMemberReports::labelSheet()
{
    ScriptedMessages msgs;
    TFASS_C form;
    form.show();
    form.RG_TIP->SetItemIndex(2);
    form.CB_Excel->setChecked(true);
    form.B_IMPRIMIRClick();
    QCOMPARE(m_run.opened.size(), 1);
    const QMap<QString, Cell> cells = readCells(m_run.opened.first());
    QCOMPARE(cells.value("A1").value, QStringLiteral("Listagem de Associados  -  De 01/05/2024 até 31/05/2024"));
    QCOMPARE(RowTexts(cells, 2, 6), (QStringList{"Código", "Associado", "Endereço", "Bairro", "CEP", "Cidade / UF"}));
    // The address column holds only street, number and complement; district, postal code and city
    // have their own columns.
    QCOMPARE(RowTexts(cells, 3, 6),
             (QStringList{"00001", "ANA SOUZA", "RUA A , 10 - AP 1", "CENTRO", "30110000", "BELO HORIZONTE / MG"}));
    QCOMPARE(cells.value("E3").type, QStringLiteral("inlineStr"));
}

void TestMemberReports::unwritableSheetWritesNoLog()
{
    ScriptedMessages msgs;
    QTemporaryDir dir;
    // A plain file takes the place where a folder is needed, so "file/sub" cannot be created
    // whatever rights the test runs with.
    QFile blocker(dir.filePath(QStringLiteral("file")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ReportConfigForm::SetSpreadsheetFolder(dir.filePath(QStringLiteral("file/sub")));
    TFASS_C form;
    form.show();
    form.CB_EXPCART->setChecked(true);
    form.B_IMPRIMIRClick();
    // One error message, no sheet opened and no log row: the log records only exports that were
    // written.
    QCOMPARE(msgs.shown().size(), 1);
    QCOMPARE(msgs.shown().first().icon, MessageIcon::Error);
    QVERIFY(m_run.opened.isEmpty());
    QVERIFY(LogRows().isEmpty());
}

void TestMemberReports::emptyPreview()
{
    ScriptedMessages msgs;
    TFASS_C form;
    form.show();
    // No member was admitted in this month, so the statement runs and returns no rows.
    form.EditDAT_I->setDate(QDate(2020, 1, 1));
    form.EditDAT_F->setDate(QDate(2020, 1, 31));
    form.B_IMPRIMIRClick();
    // A range that finds nothing says so instead of a page of headings.
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Não é Possivel Imprimir!")});
    QCOMPARE(m_run.previewed.pageCount(), 0);
    QVERIFY(LogRows().isEmpty());
}

// Lists for each layout some texts that must appear on the page. The first case also shows the
// default member bounds printed in the heading.
void TestMemberReports::previews_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("summary") << 0 << ""
                             << QStringList{"Listagem de Associados - Sintético", "De \"00000\" até \"99999\"",
                                            "(31)98765-4321", "Matric."};
    QTest::newRow("with address")
        << 0 << "CB_END"
        << QStringList{"Listagem de Associados", "Relátorio Sintético com Endereço", "Endereço",
                       "RUA A, 10 - AP 1 - CENTRO - BELO HORIZONTE/MG", "(31)98765-4321"};
    QTest::newRow("with birth date")
        << 0 << "CB_NASC"
        << QStringList{"Relátorio Sintético com Nascimento", "15/03/1980", "(31)98765-4321", "(31)91234-5678"};
    QTest::newRow("detailed")
        << 1 << ""
        << QStringList{"Listagem de Associados - Analítico", "Naturalidade:", "30110-000", "(31)91234-5678", "ACME"};
}

void TestMemberReports::previews()
{
    QFETCH(int, kind);
    QFETCH(QString, box);
    QFETCH(QStringList, texts);
    TFASS_C form;
    form.show();
    form.RG_TIP->SetItemIndex(kind);
    if (!box.isEmpty())
        form.findChild<QCheckBox *>(box)->setChecked(true);
    form.B_IMPRIMIRClick();
    QCOMPARE(m_run.previewed.title(), QStringLiteral("Relatório de Associados"));
    // Passing the text as the failure message tells which one of the list is missing.
    for (const QString &text : texts)
        QVERIFY2(!m_run.previewed.find(text).isEmpty(), qPrintable(text));
    // One entry per member, and no dependants' header as long as their box is not ticked.
    QCOMPARE(m_run.previewed.find(QStringLiteral("ANA SOUZA")).size(), 1);
    QVERIFY(m_run.previewed.find(QStringLiteral("Nome do Dependente")).isEmpty());
}

void TestMemberReports::dependantsUnderEachMember()
{
    TFASS_C form;
    form.show();
    form.RG_TIP->SetItemIndex(1);
    form.CB_DEP->setChecked(true);
    form.B_IMPRIMIRClick();
    // Every member has the dependants' header, one without dependants too.
    QCOMPARE(m_run.previewed.find(QStringLiteral("Nome do Dependente")).size(), 3);
    const QList<PageText> bia = m_run.previewed.find(QStringLiteral("BIA"));
    const QList<PageText> pedro = m_run.previewed.find(QStringLiteral("PEDRO"));
    const QList<PageText> bruno = m_run.previewed.find(QStringLiteral("BRUNO LIMA"));
    QCOMPARE(bia.size(), 1);
    QCOMPARE(pedro.size(), 1);
    // By name, and under their member before the next one.
    QVERIFY(bia.first().rect.top() < pedro.first().rect.top());
    QVERIFY(pedro.first().rect.top() < bruno.first().rect.top());
    QCOMPARE(m_run.previewed.find(QStringLiteral("ZECA")).size(), 1);
    // The count stays the count of members.
    const QList<PageText> count = m_run.previewed.find(QStringLiteral("Quantidade de Registros Listados:"));
    QCOMPARE(count.size(), 1);
    bool three = false;
    // The total is a text of its own, so it is recognised by standing at the height of its caption
    // on the same page, within a tenth.
    for (const PageText &t : m_run.previewed.textsOnPage(count.first().page))
        three = three || (t.text == QLatin1String("3") && qAbs(t.rect.top() - count.first().rect.top()) < 0.1);
    QVERIFY(three);
}

// Labels run across three columns and then down, 68.6 apart sideways and 25.7 downwards. Label 1
// starts at 4 + 68.6 = 72.6 and label 3 at 9 + 25.7 = 34.7. Ten rows of three fill a page, so
// label 30, counted from zero, opens the second.
void TestMemberReports::labelPositions_data()
{
    QTest::addColumn<int>("label");
    QTest::addColumn<int>("page");
    QTest::addColumn<QPointF>("corner");
    QTest::newRow("first") << 0 << 1 << QPointF(4, 9);
    QTest::newRow("second column") << 1 << 1 << QPointF(72.6, 9);
    QTest::newRow("third column") << 2 << 1 << QPointF(141.2, 9);
    QTest::newRow("second row") << 3 << 1 << QPointF(4, 34.7);
    QTest::newRow("first of the next page") << 30 << 2 << QPointF(4, 9);
}

void TestMemberReports::labelPositions()
{
    QFETCH(int, label);
    QFETCH(int, page);
    QFETCH(QPointF, corner);
    QList<QVariantList> rows;
    // One label more than a page holds, which is what makes the second page appear.
    for (int i = 0; i < 31; ++i)
        rows << QVariantList{QStringLiteral("SOCIO %1").arg(i), QStringLiteral("RUA %1 , 1 - ").arg(i),
                             QStringLiteral("CENTRO"), QStringLiteral("30110000"), QStringLiteral("BH / MG")};
    TableRowSource source({QStringLiteral("NOM"), QStringLiteral("ENDER"), QStringLiteral("BAI"), QStringLiteral("CEP"),
                           QStringLiteral("CIDEST")},
                          rows);
    // The layout is called without form or database, so the positions depend only on these rows
    // and not on the members inserted.
    const ReportDocument doc = TFASS_I::MOD_03(source);
    QCOMPARE(doc.pageCount(), 2);
    QCOMPARE(doc.setup().margins.top, 9.0);
    QCOMPARE(doc.setup().margins.bottom, 12.5);
    const QList<PageText> name = doc.find(QStringLiteral("SOCIO %1").arg(label));
    // A single hit shows that find() compares whole texts: a partial match for "SOCIO 1" would
    // also return "SOCIO 10".
    QCOMPARE(name.size(), 1);
    QCOMPARE(name.first().page, page);
    // The name is printed 2 to the right of the label's corner and 1.5 below it, so these offsets
    // are taken off before comparing.
    QVERIFY2(qAbs(name.first().rect.left() - 2 - corner.x()) < 0.01, qPrintable(QString::number(name.first().rect.left())));
    QVERIFY2(qAbs(name.first().rect.top() - 1.5 - corner.y()) < 0.01, qPrintable(QString::number(name.first().rect.top())));
    QVERIFY(!doc.find(QStringLiteral("30110-000")).isEmpty());
}

// Supplies the application object that the forms and their widgets need; the moc include below
// completes the class defined in this file.
QTEST_MAIN(TestMemberReports)
#include "tst_member_reports.moc"
