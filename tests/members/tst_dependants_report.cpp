// The dependants report: its member statement, the members each range
// lists, the preview with each member followed by his dependants and the
// count of dependant lines, the sheet's blocks read back and the log row.
#include "app/report_config_form.h"
#include "common/app_state.h"
#include "common/clock.h"
#include "common/report/report_preview.h"
#include "common/report/spreadsheet_export.h"
#include "common/widgets/edit_mask.h"
#include "members/dependants_report_config.h"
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

// Prints the dependants report through TFASS_DEP_C and checks it on three members: MARCOS with one
// dependant, BRUNO LIMA with none and ANA SOUZA with two. Insert() puts them in once, no test
// changes them, and m_run catches the document previewed or the sheet opened. The expected
// statements are joined in the order the form uses: this opening, the club and union options, the
// dates, the member range and the sort order.
const QString kSelect = QStringLiteral(
    "Select ASS.ID_ASS, ASS.MAT, ASS.NOM, ASS.IE, ASS.DAT_F, ASS.TEL, EMP.NOM as EMPNOM, ASS.ASS_SIN, ASS.ASS_CLU, "
    "ASS.ASS_AUT From ASS, EMP\nWhere (ASS.ID_EMP = EMP.ID_EMP) ");
// No test sets a date, so this is the period the form opens with, the current month, and the clock
// has to stand in May 2024 by then. The blanks at both ends are part of the text compared.
const QString kMay = QStringLiteral(" and (ASS.DAT_C >= '2024-05-01') and (ASS.DAT_C <= '2024-05-31') ");

} // namespace

class TestDependantsReport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void statement_data();
    void statement();
    void memberCheck();
    void preview();
    void previewOfMembersWithoutDependants();
    void sheet();
    void pickedMemberByName();

private:
    MemberReportsFixture::ReportRun m_run;
};

void TestDependantsReport::initTestCase()
{
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    AppState().CurrentUserId = QStringLiteral("QJX");
    Insert();
    m_run.Start();
}

void TestDependantsReport::init()
{
    m_run.Begin();
}

void TestDependantsReport::cleanup()
{
    m_run.End();
}

void TestDependantsReport::statement_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("club");
    QTest::addColumn<QString>("union_");
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QStringList>("listed");

    // By MAT the members come as 00003, 00005 and 00011. The first column of the statement is
    // ID_ASS, where the same members are 00012, 00002 and 00001, so the list only looks unsorted.
    QTest::newRow("defaults: this month, by registration number")
        << 0 << "" << "" << "Todos" << "Todos" << kSelect + kMay + "\nOrder By ASS.MAT"
        << QStringList{"00012", "00002", "00001"};
    // The bounds apply to ID_ASS while the order stays on MAT, so 00012 still comes before 00002.
    // Member 00001 is below the lower bound.
    QTest::newRow("code range on the member code")
        << 0 << "00002" << "00012" << "Todos" << "Todos"
        << kSelect + kMay + " and (ASS.ID_ASS >= '00002') and (ASS.ID_ASS <= '00012')\nOrder By ASS.MAT"
        << QStringList{"00012", "00002"};
    // The options follow kSelect, which already ends with a blank, so the first of them opens
    // without one. They stand before the dates, unlike in the closing reports.
    QTest::newRow("club piece opens the options")
        << 0 << "" << "" << "Sim" << "Sim"
        << kSelect + "and (ASS.ASS_CLU = 'Sim') and (ASS.ASS_SIN = 'Sim')" + kMay + "\nOrder By ASS.MAT"
        << QStringList{"00001"};
    // A to Z is taken as the whole span of names, so the form adds no condition for it.
    QTest::newRow("names A to Z: no member piece")
        << 1 << "A" << "Z" << "Todos" << "Todos" << kSelect + kMay + "\nOrder By ASS.NOM"
        << QStringList{"00001", "00002", "00012"};
    // 'MARCOS' sorts after 'M', and only the LIKE 'M%' branch keeps him in the list.
    QTest::newRow("names A to M take the M names")
        << 1 << "A" << "M" << "Todos" << "Todos"
        << kSelect + kMay + " and (ASS.NOM >= 'A') and ((ASS.NOM <= 'M') or (ASS.NOM LIKE 'M%'))\nOrder By ASS.NOM"
        << QStringList{"00001", "00002", "00012"};
    QTest::newRow("names B to B: the prefix")
        << 1 << "B" << "B" << "Todos" << "Todos"
        << kSelect + kMay + " and (ASS.NOM >= 'B') and ((ASS.NOM <= 'B') or (ASS.NOM LIKE 'B%'))\nOrder By ASS.NOM"
        << QStringList{"00002"};
}

void TestDependantsReport::statement()
{
    QFETCH(int, order);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, club);
    QFETCH(QString, union_);
    QFETCH(QString, statement);
    QFETCH(QStringList, listed);
    TFASS_DEP_C form;
    form.show();
    form.RG_ORD->SetItemIndex(order);
    // Only start is looked at, so a data row has to fill both bounds or neither. With neither, the
    // edits stay as the form opened them.
    if (!start.isEmpty()) {
        SetMaskedText(form.StartEdit(QStringLiteral("ASS")), start);
        SetMaskedText(form.EndEdit(QStringLiteral("ASS")), end);
    }
    form.Filter(QStringLiteral("EditCLU"))->setCurrentText(club);
    form.Filter(QStringLiteral("EditSIN"))->setCurrentText(union_);
    form.B_IMPRIMIRClick();
    QCOMPARE(form.LastStatement(), statement);
    QCOMPARE(FirstColumn(statement), listed);
    QCOMPARE(LogRows(), QStringLiteral("FASS_P|PRAVIA|3|Imprimindo Relatorio de Associados-Dependentes"));
    QCOMPARE(AppState().Tela, QStringLiteral("FASS_DEP_C"));
}

// The bounds are crossed, 00012 to 00002. The form has to refuse before doing anything else: one
// error message, no log row and no page.
void TestDependantsReport::memberCheck()
{
    ScriptedMessages msgs;
    TFASS_DEP_C form;
    form.show();
    SetMaskedText(form.StartEdit(QStringLiteral("ASS")), QStringLiteral("00012"));
    SetMaskedText(form.EndEdit(QStringLiteral("ASS")), QStringLiteral("00002"));
    form.B_IMPRIMIRClick();
    QCOMPARE(msgs.texts(), QStringList{"Associado inicial maior que a final! Favor verificar."});
    QCOMPARE(msgs.shown().first().icon, MessageIcon::Error);
    QVERIFY(LogRows().isEmpty());
    QCOMPARE(m_run.previewed.pageCount(), 0);
}

// Prints with the form's own defaults. The dependants' header is expected twice for three members,
// since BRUNO LIMA has no dependants and gets none.
void TestDependantsReport::preview()
{
    TFASS_DEP_C form;
    form.show();
    form.B_IMPRIMIRClick();
    QCOMPARE(m_run.previewed.title(), QStringLiteral("Relatório de Dependentes de Associados"));
    QCOMPARE(m_run.previewed.find(QStringLiteral("Listagem de Associados e Dependentes")).size(), 1);
    QCOMPARE(m_run.previewed.find(QStringLiteral("De \"00000\" até \"99999\"")).size(), 1);
    // The member line, then his dependants under their own header.
    QCOMPARE(m_run.previewed.find(QStringLiteral("Grau de Parentesco")).size(), 2);
    // Comparing tops makes sense only while the three texts stand on one page. By registration
    // number MARCOS (00003) comes before BRUNO LIMA (00005), and ZECA, who belongs to MARCOS, has
    // to stand between them.
    const QList<PageText> marcos = m_run.previewed.find(QStringLiteral("MARCOS"));
    const QList<PageText> zeca = m_run.previewed.find(QStringLiteral("ZECA"));
    const QList<PageText> bruno = m_run.previewed.find(QStringLiteral("BRUNO LIMA"));
    QVERIFY(marcos.first().rect.top() < zeca.first().rect.top());
    QVERIFY(zeca.first().rect.top() < bruno.first().rect.top());
    // The dependants stand under the member's name column.
    QVERIFY(zeca.first().rect.left() > m_run.previewed.find(QStringLiteral("00003")).first().rect.right());
    QCOMPARE(m_run.previewed.find(QStringLiteral("(31)3333-4444")).size(), 1);
    // Three dependant lines, whatever the number of members.
    const QList<PageText> count = m_run.previewed.find(QStringLiteral("Quantidade de Registros Listados:"));
    QCOMPARE(count.size(), 1);
    QStringList onCountLine;
    // Keeps the texts whose top is within 0.1 of the label's, which gives the printed line without
    // knowing where the figure stands on it. The 3 is ZECA, BIA and PEDRO.
    for (const PageText &t : m_run.previewed.textsOnPage(count.first().page))
        if (qAbs(t.rect.top() - count.first().rect.top()) < 0.1)
            onCountLine << t.text;
    QCOMPARE(onCountLine, (QStringList{"Quantidade de Registros Listados:", "3"}));
    QCOMPARE(AppState().Tela, QStringLiteral("FASS_DEP_C"));
}

void TestDependantsReport::previewOfMembersWithoutDependants()
{
    TFASS_DEP_C form;
    form.show();
    // The range takes the member code: 00002 is BRUNO LIMA, whose registration number is 00005.
    SetMaskedText(form.StartEdit(QStringLiteral("ASS")), QStringLiteral("00002"));
    SetMaskedText(form.EndEdit(QStringLiteral("ASS")), QStringLiteral("00002"));
    form.B_IMPRIMIRClick();
    QCOMPARE(m_run.previewed.find(QStringLiteral("BRUNO LIMA")).size(), 1);
    QVERIFY(m_run.previewed.find(QStringLiteral("Grau de Parentesco")).isEmpty());
    // A count of zero is printed and not left blank. Exactly one hit also relies on find()
    // comparing whole texts, as codes on the page contain zeros too.
    QCOMPARE(m_run.previewed.find(QStringLiteral("0")).size(), 1);
}

void TestDependantsReport::sheet()
{
    ScriptedMessages msgs;
    TFASS_DEP_C form;
    form.show();
    form.CB_Excel->setChecked(true);
    form.B_IMPRIMIRClick();
    QCOMPARE(m_run.opened.size(), 1);
    const QMap<QString, Cell> cells = readCells(m_run.opened.first());
    const Styles styles = readStyles(m_run.opened.first());
    QCOMPARE(cells.value("B1").value, QStringLiteral("Relatório de Dependente por Associado"));
    QCOMPARE(styles.fontOf(cells.value("B1").style).size, 18.0);
    QVERIFY(styles.fontOf(cells.value("B1").style).bold);
    QVERIFY(!cells.contains("A1"));
    // A dependant's birth date is a date cell.
    QCOMPARE(styles.formatOf(cells.value("D9").style), QStringLiteral("dd/mm/yyyy"));

    QStringList rows;
    // Row 19 is one past the last line expected and has to be empty, which shows that nothing
    // follows the last block. More dependants in the data would move this limit.
    for (int row = 1; row <= 19; ++row) {
        QStringList texts;
        for (const QString &col : {"A", "B", "C", "D", "E", "F", "G"})
            texts << ShownText(cells.value(col + QString::number(row)), styles);
        // Empty cells at the end are dropped, so it makes no difference whether they exist in the
        // sheet. Those in between stay, as in 00003|MARCOS|||Não.
        while (!texts.isEmpty() && texts.last().isEmpty())
            texts.removeLast();
        rows << texts.join('|');
    }
    const QString titles = QStringLiteral("Matricula|Nome|Identidade|Telefone|Sindicato|Clube|Autonomo");
    const QString dependantTitles = QStringLiteral("|Nome|Identidade|Data de Nascimento|Grau de Parentesco|Status");
    // The blocks start in row 5. MARCOS's runs to row 9 and the next one follows at once in row
    // 10, whereas BRUNO LIMA's, without dependants, is two rows long and leaves row 12 empty.
    QCOMPARE(rows, (QStringList{"|Relatório de Dependente por Associado", "", "", "",
                                titles, "00003|MARCOS|||Não|Não|Não", "|Dependentes", dependantTitles,
                                "|ZECA||02/01/2010|Filho|Ativo",
                                titles, "00005|BRUNO LIMA||(31)3333-4444|Sim|Não|Não", "",
                                titles, "00011|ANA SOUZA|MG123|(31)98765-4321|Sim|Sim|Não", "|Dependentes", dependantTitles,
                                "|BIA|CI2|02/01/2008|Filha|Ativo", "|PEDRO|CI1|07/06/2005|Filho|Ativo", ""}));
    // Titles bold, values not; codes as text.
    QVERIFY(styles.fontOf(cells.value("A5").style).bold);
    QVERIFY(!styles.fontOf(cells.value("A6").style).bold);
    // As text the registration number keeps its zeros; a numeric cell would turn 00003 into 3.
    QCOMPARE(cells.value("A6").type, QStringLiteral("inlineStr"));
    QVERIFY(!styles.fontOf(cells.value("B7").style).bold);
    QCOMPARE(LogRows(), QStringLiteral("FASS_P|PRAVIA|3|Imprimindo Relatorio de Associados-Dependentes"));
}

// The stub answers for the member picker with code 00002. Leaving the empty start edit through
// RangeExit() brings that member in, and RG_ORD decides what is written: the name when it is 1,
// the code when it is 0.
void TestDependantsReport::pickedMemberByName()
{
    StubPickerFor(QStringLiteral("TFASS_P"), QStringLiteral("00002"));
    TFASS_DEP_C form;
    form.show();
    form.RG_ORD->SetItemIndex(1);
    QLineEdit *start = form.StartEdit(QStringLiteral("ASS"));
    SetMaskedText(start, QString());
    form.RangeExit(start);
    QCOMPARE(MaskedText(start), QStringLiteral("BRUNO LIMA"));
    form.RG_ORD->SetItemIndex(0);
    // Emptied again so that the second exit starts from the same state as the first and not from
    // the name already filled in.
    SetMaskedText(start, QString());
    form.RangeExit(start);
    QCOMPARE(MaskedText(start), QStringLiteral("00002"));
    // The stub is registered under the form's name for the whole program, so it is taken out once
    // the test is done with it.
    UnregisterForm(QStringLiteral("TFASS_P"));
}

QTEST_MAIN(TestDependantsReport)
#include "tst_dependants_report.moc"
