// The consultation reports: the two statements with every condition, the
// bounds (padding, Ctrl+T, cancelled picks), the clinic range check, the
// guides two a page each with its own address lines, the list, and both
// sheets read back with their "Total" count.
#include "registers/register_fixture.h"
#include "app/form_registry.h"
#include "common/clock.h"
#include "common/report/spreadsheet_export.h"
#include "services/consultation_fixture.h"
#include "services/consultation_report.h"
#include "services/consultation_report_config.h"
#include "support/scripted_messages.h"
#include "support/xlsx_reader.h"

#include <QDateEdit>
#include <QTemporaryDir>
#include <QtTest>

using namespace RegisterFixture;

namespace {

// A picker closed without a choice.
struct ClosedPicker : QDialog {
    using QDialog::QDialog;
    // Returns at once instead of running a dialog loop, so a test that opens a picker cannot
    // block. PickerResult is emptied too, because it is shared application state and a value left
    // in it could pass for a choice.
    int exec() override
    {
        AppState().PickerResult.clear();
        return Rejected;
    }
};

// Keeps the order of textsOnPage and keeps repeated texts. Both matter: list() reads the text that
// follows a label, and guidesTwoAPage() counts how often a caption occurs on a page.
QStringList PageTexts(const ReportDocument &doc, int page)
{
    QStringList texts;
    for (const PageText &t : doc.textsOnPage(page))
        texts << t.text;
    return texts;
}

// The conditions of a form whose bounds were left alone while the clock stands in March 2024:
// zeros to nines for each code, six digits for the consultation and five for the others, then the
// first and last day of the month. The comparison is exact, so the missing blank between a closing
// bracket and the next "and" is part of the expected text.
const QString kMarch = QStringLiteral("and (CONS.ID_ASS >= '00000') and (CONS.ID_ASS <= '99999')"
                                      "and (CONS.ID_CLI >= '00000') and (CONS.ID_CLI <= '99999')"
                                      "and (CONS.ID_CONS >= '000000') and (CONS.ID_CONS <= '999999')"
                                      "and (CONS.ID_EMP >= '00000') and (CONS.ID_EMP <= '99999')"
                                      "and (CONS.DAT >= '2024-03-01') and (CONS.DAT <= '2024-03-31')");

} // namespace

// The file opener and the preview interceptor are installed once and write into the members below,
// which init() empties before each test function and each data row. The consultation rows are
// loaded once for the whole class, so a test that changed them would alter what the later ones
// find. A test therefore works on its own form and reads the result from the members, the message
// script or the log table.
class TestConsultationReports : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void statements_data();
    void statements();
    void bounds();
    void clinicRangeOnly();
    void guidesTwoAPage();
    void addressLine_data();
    void addressLine();
    void list();
    void sheets_data();
    void sheets();

private:
    // A member rather than a local, since the folder is deleted with the object and has to outlive
    // the exports of all the rows of sheets().
    QTemporaryDir m_sheets;
    // Paths handed to the file opener since the last init(), in order of opening.
    QStringList m_opened;
    ReportDocument m_previewed;
    // Counted apart from the document, so that a refused print shows as 0 and two previews in a
    // row do not look like one.
    int m_previews = 0;
};

// A skip at this point skips the whole class, so without a server nothing below runs against
// missing tables.
void TestConsultationReports::initTestCase()
{
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    ReportConfigForm::SetSpreadsheetFolder(m_sheets.path());
    // Stands in for opening the exported file: the path is recorded for sheets() and true is
    // returned, so no outside program starts during the run.
    SetFileOpener([this](const QString &path) {
        m_opened << path;
        return true;
    });
    // The document is copied, because the tests read it after B_IMPRIMIRClick has returned.
    ReportPreview::SetInterceptor([this](const ReportDocument &doc) {
        m_previewed = doc;
        ++m_previews;
    });
    // The four pickers behind the range bounds are replaced by the one that is always cancelled.
    // Without this, leaving an emptied bound in bounds() would not meet a cancelled pick.
    for (const char *form : {"TFCONS_P", "TFASS_P", "TFEMP_P", "TFCLI_P"})
        RegisterFormClass<ClosedPicker>(form);
    ConsultationFixture::Load();
    // Gives the footer a known text, which guidesTwoAPage() and list() look for on the pages.
    TestDatabase::Exec(QStringLiteral("Update PAR Set RODAPE = 'RODAPE DO SINDICATO'"));
}

void TestConsultationReports::init()
{
    UseBuiltInUser();
    TestDatabase::Exec(QStringLiteral("Delete From SEG_HIS"));
    // Has to come before a form is created: the default period is taken from this day, and 15
    // March gives the 1 to 31 March that kMarch and statements() expect.
    Clock::Fix(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
    m_opened.clear();
    m_previewed = ReportDocument();
    m_previews = 0;
}

void TestConsultationReports::cleanup()
{
    // Runs after a failed comparison as well, so the fixed March day does not outlast the test
    // that needed it.
    Clock::Fix(QDateTime());
}

// "kind" is the index in RG_TIP, 0 for the guides and 1 for the list; "order" is the index in
// RG_ORD and also in the column list of statements(). An empty "lines" means that the full text is
// not compared, only the sort line.
void TestConsultationReports::statements_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("order");
    QTest::addColumn<QStringList>("lines");
    // Taken from the guide class itself, so the first row checks the joins, the conditions and the
    // sort line that the form adds, not the column list.
    const QStringList guide = TFCONS_I::GuideSelect();
    QTest::newRow("Ficha by date")
        << 0 << 4
        << (QStringList(guide)
            << QStringLiteral("where (ASS.ID_ASS = CONS.ID_ASS) and (EMP.ID_EMP = CONS.ID_EMP) and (CLI.ID_CLI = "
                              "CONS.ID_CLI) ")
                   + kMarch
            << QStringLiteral("Order By CONS.DAT"));
    QTest::newRow("Listagem by company")
        << 1 << 2
        << QStringList{QStringLiteral("SELECT \tCONS.ID_CONS, ASS.NOM as ASSNOM, CONS.PAC as PAC, EMP.NOM as EMPNOM, "
                                      "CLI.NOM as CLINOM, CONS.MED, CONS.ESP, CONS.DAT, CONS.HOR "),
                       QStringLiteral("FROM \t\tCONS, ASS, EMP, CLI "),
                       QStringLiteral("WHERE\t\t(CONS.ID_ASS = ASS.ID_ASS) and (CONS.ID_EMP = EMP.ID_EMP) and "
                                      "(CONS.ID_CLI = CLI.ID_CLI) ")
                           + kMarch,
                       QStringLiteral("Order By EMP.NOM")};
    QTest::newRow("Listagem by patient") << 1 << 1 << QStringList();
    QTest::newRow("Listagem by clinic") << 1 << 3 << QStringList();
    QTest::newRow("Listagem by code") << 1 << 0 << QStringList();
}

void TestConsultationReports::statements()
{
    QFETCH(int, kind);
    QFETCH(int, order);
    QFETCH(QStringList, lines);
    TFCONS_C form;
    form.show();
    // The defaults are read before the row's own choice is set: guides, sorted by date, for the
    // month of the fixed clock.
    QCOMPARE(form.RG_TIP->ItemIndex(), 0);
    QCOMPARE(form.RG_ORD->ItemIndex(), 4);
    QCOMPARE(form.EditDAT_I->date(), QDate(2024, 3, 1));
    QCOMPARE(form.EditDAT_F->date(), QDate(2024, 3, 31));
    form.RG_TIP->SetItemIndex(kind);
    form.RG_ORD->SetItemIndex(order);
    if (!lines.isEmpty())
        QCOMPARE(form.Statement(), lines);
    // Same order as the entries of RG_ORD, so index 2 must end the statement with "Order By
    // EMP.NOM". This check also covers the rows that carry no full statement.
    const QStringList orders = {"CONS.ID_CONS", "CONS.PAC", "EMP.NOM", "CLI.NOM", "CONS.DAT"};
    QCOMPARE(form.Statement().last(), QStringLiteral("Order By ") + orders.at(order));
    form.B_IMPRIMIRClick();
    QCOMPARE(m_previews, 1);
    // init() emptied the log, so comparing the whole table proves that one print writes exactly
    // one entry, whichever kind was chosen.
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FCONS_P|QJX|3|Imprimindo Relatorio de Consulta")});
}

void TestConsultationReports::bounds()
{
    ScriptedMessages msgs;
    TFCONS_C form;
    form.show();
    // Padded on leaving, to 6 digits for consultations and 5 for the others.
    form.StartEdit(QStringLiteral("ASS"))->setText(QStringLiteral("123"));
    // The leave handler is called directly, so the padding does not depend on whether the test
    // window really gets the focus.
    form.RangeExit(form.StartEdit(QStringLiteral("ASS")));
    QCOMPARE(form.StartBound(QStringLiteral("ASS")), QStringLiteral("00123"));
    form.StartEdit(QStringLiteral("CONS"))->setText(QStringLiteral("7"));
    form.RangeExit(form.StartEdit(QStringLiteral("CONS")));
    QCOMPARE(form.StartBound(QStringLiteral("CONS")), QStringLiteral("000007"));

    // Ctrl+T copies a lower bound into the upper one.
    for (const QString &range : {QStringLiteral("CONS"), QStringLiteral("ASS"), QStringLiteral("CLI")}) {
        QLineEdit *start = form.StartEdit(range);
        start->setFocus();
        // The lower bounds now hold 000007, 00123 and 00000, while the upper ones still have their
        // nines, so equality can only come from the key.
        QTest::keyClick(start, Qt::Key_T, Qt::ControlModifier);
        QCOMPARE(form.EndBound(range), form.StartBound(range));
    }

    // A cancelled pick puts the default back, except on a company bound.
    form.EndEdit(QStringLiteral("CONS"))->clear();
    // The emptied bound leads to the picker, which ClosedPicker cancels. An upper bound then goes
    // back to nines and a lower one to zeros, each in its own width.
    form.RangeExit(form.EndEdit(QStringLiteral("CONS")));
    QCOMPARE(form.EndBound(QStringLiteral("CONS")), QStringLiteral("999999"));
    form.StartEdit(QStringLiteral("CLI"))->clear();
    form.RangeExit(form.StartEdit(QStringLiteral("CLI")));
    QCOMPARE(form.StartBound(QStringLiteral("CLI")), QStringLiteral("00000"));
    form.EndEdit(QStringLiteral("EMP"))->clear();
    form.RangeExit(form.EndEdit(QStringLiteral("EMP")));
    QCOMPARE(form.EndBound(QStringLiteral("EMP")), QString());
    // The company bound stays empty and goes into the statement as it is. No five-digit code is
    // less than or equal to an empty string, so this condition alone excludes all rows.
    QVERIFY(form.Conditions().contains(QStringLiteral("and (CONS.ID_EMP >= '00000') and (CONS.ID_EMP <= '')")));
    // An empty upper company bound selects nothing.
    form.RG_TIP->SetItemIndex(1);
    form.StartEdit(QStringLiteral("ASS"))->setText(QStringLiteral("00000"));
    form.B_IMPRIMIRClick();
    QCOMPARE(m_previews, 0);
    // The script has been listening since the start of the test, so this also shows that the
    // cancelled picks raised no message of their own.
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Não é Possivel Imprimir!")});
}

void TestConsultationReports::clinicRangeOnly()
{
    ScriptedMessages msgs;
    TFCONS_C form;
    form.show();
    // Inverted member range and period: taken as typed, they find nothing.
    form.StartEdit(QStringLiteral("ASS"))->setText(QStringLiteral("00050"));
    form.EndEdit(QStringLiteral("ASS"))->setText(QStringLiteral("00001"));
    form.EditDAT_I->setDate(QDate(2024, 3, 31));
    form.EditDAT_F->setDate(QDate(2024, 3, 1));
    form.B_IMPRIMIRClick();
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Não é Possivel Imprimir!")});
    QCOMPARE(m_previews, 0);
    // A print that finds nothing leaves no trace in the log; the entry belongs to a report that
    // was really produced.
    QCOMPARE(LogRows().size(), 0);

    // The member range and the period are still inverted here. That the clinic message appears
    // instead of a second "Não é Possivel Imprimir!" shows that the clinic check comes before the
    // search result counts.
    form.StartEdit(QStringLiteral("CLI"))->setText(QStringLiteral("00002"));
    form.EndEdit(QStringLiteral("CLI"))->setText(QStringLiteral("00001"));
    form.B_IMPRIMIRClick();
    QCOMPARE(msgs.texts(), (QStringList{QStringLiteral("Não é Possivel Imprimir!"),
                                        QStringLiteral("Clinica inicial maior que a final! Favor verificar.")}));
    QCOMPARE(msgs.shown().last().icon, MessageIcon::Error);
    QCOMPARE(m_previews, 0);
    QCOMPARE(LogRows().size(), 0);
}

void TestConsultationReports::guidesTwoAPage()
{
    TFCONS_C form;
    form.show();
    // March alone holds two consultations, as list() shows; running on to the end of April brings
    // in enough guides to need a second page.
    form.EditDAT_F->setDate(QDate(2024, 4, 30));
    form.RG_ORD->SetItemIndex(0);
    form.B_IMPRIMIRClick();
    const ReportDocument &doc = m_previewed;
    QCOMPARE(doc.title(), QStringLiteral("Relatório de Consultas"));
    // 000003's company has no row: three guides, two on the first page.
    QCOMPARE(doc.pageCount(), 2);
    const QStringList first = PageTexts(doc, 1);
    const QStringList second = PageTexts(doc, 2);
    // The heading is printed once per page and not once per guide, whereas the company caption
    // comes once in each guide and so serves to count them.
    QCOMPARE(first.count(QStringLiteral("GUIA DE CONSULTA ")), 1);
    QCOMPARE(first.count(QStringLiteral("EMPRESA ONDE TRABALHA")), 2);
    QCOMPARE(second.count(QStringLiteral("EMPRESA ONDE TRABALHA")), 1);
    QCOMPARE(first.count(QStringLiteral("RUA A, 10º - SALA 2 - CEP : 01234-567")), 2);
    QVERIFY(first.contains(QStringLiteral("RUA C, 5º - FUNDOS - CEP : 11122-333")));
    QVERIFY(first.contains(QStringLiteral("RUA D, 77º -  - CEP : 44455-666")));
    QVERIFY(first.contains(QStringLiteral("PEDRO SILVA - 111")));
    QVERIFY(first.contains(QStringLiteral("(11)2222-3333")));
    QVERIFY(first.contains(QStringLiteral("(11)98888-7777")));
    QVERIFY(second.contains(QStringLiteral("AV B, 200º -  - CEP : 76543-210")));
    QVERIFY(second.contains(QStringLiteral("RUA C, 5º - FUNDOS - CEP : 11122-333")));
    QVERIFY(second.contains(QStringLiteral("CLINICO")));
    // The footer once, after the last guide.
    QVERIFY(!first.contains(QStringLiteral("RODAPE DO SINDICATO")));
    QVERIFY(second.contains(QStringLiteral("RODAPE DO SINDICATO")));

    // Each guide stands 116 mm below the previous one.
    QList<double> tops;
    for (const PageText &t : doc.textsOnPage(1))
        if (t.text == QLatin1String("EMPRESA ONDE TRABALHA"))
            tops << t.rect.top();
    QCOMPARE(tops.size(), 2);
    // Compared in tenths of a millimetre: 116.0 mm becomes 1160, and rounding absorbs floating
    // point noise below 0.05 mm.
    QCOMPARE(qRound((tops.at(1) - tops.at(0)) * 10), 1160);
}

// The postal code is cut after its fifth digit, so 01234567 becomes 01234-567. The fixed
// punctuation does not depend on the parts: an empty complement leaves two blanks between the
// dashes, and four empty parts still give commas, dashes and the "CEP" label.
void TestConsultationReports::addressLine_data()
{
    QTest::addColumn<QStringList>("parts");
    QTest::addColumn<QString>("line");
    QTest::newRow("complete") << QStringList{"RUA A", "10", "SALA 2", "01234567"}
                              << "RUA A, 10º - SALA 2 - CEP : 01234-567";
    QTest::newRow("no complement") << QStringList{"RUA D", "77", "", "44455666"} << "RUA D, 77º -  - CEP : 44455-666";
    QTest::newRow("nothing") << QStringList{"", "", "", ""} << ", º -  - CEP : -";
}

void TestConsultationReports::addressLine()
{
    QFETCH(QStringList, parts);
    QFETCH(QString, line);
    QCOMPARE(TFCONS_I::AddressLine(parts.at(0), parts.at(1), parts.at(2), parts.at(3)), line);
}

void TestConsultationReports::list()
{
    TFCONS_C form;
    form.show();
    form.RG_TIP->SetItemIndex(1);
    form.B_IMPRIMIRClick();
    const ReportDocument &doc = m_previewed;
    QCOMPARE(doc.pageCount(), 1);
    QCOMPARE(doc.setup().orientation, QPageLayout::Landscape);
    const QStringList texts = PageTexts(doc, 1);
    QVERIFY(texts.contains(QStringLiteral("Listagem de Consultas")));
    QVERIFY(texts.contains(QStringLiteral("PEDRO SILVA - 111")));
    QVERIFY(texts.contains(QStringLiteral("CLINICA SAUDE")));
    QVERIFY(texts.contains(QStringLiteral("20/03/2024")));
    QVERIFY(texts.contains(QStringLiteral("RODAPE DO SINDICATO")));
    // The count is found by its position, as the text drawn right after its label. indexOf gives
    // -1 for a missing label, which the next check catches before the index is used.
    const int count = int(texts.indexOf(QStringLiteral("Quantidade de Registros Listados:")));
    QVERIFY(count >= 0);
    QCOMPARE(texts.at(count + 1), QStringLiteral("2"));
}

void TestConsultationReports::sheets_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<QStringList>("firstRow");
    QTest::addColumn<QString>("totalCell");
    QTest::newRow("Listagem") << 1
                              << QStringList{"Codigo", "Associado", "Paciente", "Empresa", "Clinica", "Médico",
                                             "Especialidade", "Data", "Hora"}
                              << QStringList{"000001", "MARIA SILVA", "MARIA SILVA", "ACME LTDA", "CLINICA BOA",
                                             "DR HOUSE", "CARDIOLOGIA"}
                              << "H5";
    QTest::newRow("Ficha") << 0
                           << QStringList{"Matrícula", "Titular", "Controle", "Paciente", "Telefone",
                                          "Especialidade", "Data", "Hora", "CTPS", "RG", "Obs.", "Nom. Empresa",
                                          "Telefone", "Local"}
                           << QStringList{"00110", "MARIA SILVA", "00010", "MARIA SILVA", "(11)2222-3333", "CARDIOLOGIA",
                                          SheetDateValue("05/03/2024"), "09:30:00", "CT-10", "RG-10", "PRIMEIRA",
                                          "ACME LTDA",
                                          "(11)3333-4444", "RUA A"}
                           << "M5";
}

void TestConsultationReports::sheets()
{
    QFETCH(int, kind);
    QFETCH(QStringList, headers);
    QFETCH(QStringList, firstRow);
    QFETCH(QString, totalCell);
    ScriptedMessages msgs;
    TFCONS_C form;
    form.show();
    form.RG_TIP->SetItemIndex(kind);
    form.RG_ORD->SetItemIndex(0);
    form.CB_Excel->setChecked(true);
    form.B_IMPRIMIRClick();
    // With CB_Excel ticked the same button writes a file instead of previewing, so the preview
    // count stays 0 and the opener receives one path.
    QCOMPARE(m_previews, 0);
    QCOMPARE(m_opened.size(), 1);
    const QMap<QString, Cell> cells = readCells(m_opened.first());
    const Styles styles = readStyles(m_opened.first());
    QCOMPARE(cells.value(QStringLiteral("A1")).value, QStringLiteral("Listagem de Consultas"));
    QCOMPARE(styles.fontOf(cells.value(QStringLiteral("A1")).style).size, 16.0);
    QVERIFY(styles.fontOf(cells.value(QStringLiteral("A1")).style).bold);
    // The column letter is computed from A, which works up to Z; the wider sheet ends at N.
    for (int c = 0; c < headers.size(); ++c)
        QCOMPARE(cells.value(QChar(u'A' + c) + QStringLiteral("2")).value, headers.at(c));
    for (int c = 0; c < firstRow.size(); ++c)
        QCOMPARE(cells.value(QChar(u'A' + c) + QStringLiteral("3")).value, firstRow.at(c));
    // Codes stay text, with their zeros.
    QCOMPARE(cells.value(QStringLiteral("A3")).type == QLatin1String("n"), false);
    QCOMPARE(cells.value(totalCell).value, QStringLiteral("Total"));
    QVERIFY(styles.fontOf(cells.value(totalCell).style).bold);
    // Moves one column to the right in the same row, H5 to I5 or M5 to N5, where the number of
    // consultations stands.
    const QString beside = QString(QChar(totalCell.at(0).unicode() + 1)) + totalCell.mid(1);
    QCOMPARE(cells.value(beside).value, QStringLiteral("2"));
    QVERIFY(styles.fontOf(cells.value(beside).style).bold);
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FCONS_P|QJX|3|Imprimindo Relatorio de Consulta")});
}

QTEST_MAIN(TestConsultationReports)
#include "tst_consultation_reports.moc"
