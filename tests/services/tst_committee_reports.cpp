// The committee report configuration: the statement by code and by company
// name, the company range (codes, names "B" to "D", a picked company as both
// bounds), the refused range, the range that finds nothing, one page per
// term with its own elected (a company without a city included), and the
// sheet read back with its total.
#include "common/sql.h"
#include "registers/register_fixture.h"
#include "common/clock.h"
#include "common/report/spreadsheet_export.h"
#include "services/committee_report_config.h"
#include "support/scripted_messages.h"
#include "support/xlsx_reader.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace RegisterFixture;

// Each test fills in the report form, triggers its handlers directly, and then looks at what came
// out: the statement, the previewed document, the exported file or the log. The database rows are
// written once and no test changes them, so the tests do not depend on their order. The log and
// the captured output do change, and init() resets them.
class TestCommitteeReports : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void statements();
    void companyRange_data();
    void companyRange();
    void invertedRangeRefused();
    void emptyRangeSaysSo_data();
    void emptyRangeSaysSo();
    void onePagePerTermWithItsOwnElected();
    void sheetWithItsTotal();

private:
    QTemporaryDir m_sheets;
    // Paths passed to the file opener. An empty list means that no sheet was offered for opening.
    QStringList m_opened;
    // The last document the preview interceptor received. Zero pages means nothing was previewed
    // since init().
    ReportDocument m_previewed;
};

// A QSKIP here makes Qt Test skip every test of the class, so without a server nothing is reported
// as a failure.
void TestCommitteeReports::initTestCase()
{
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    ReportConfigForm::SetSpreadsheetFolder(m_sheets.path());
    // Returning true reports the opening as successful, while the test keeps the path to read the
    // file back itself.
    SetFileOpener([this](const QString &path) {
        m_opened << path;
        return true;
    });
    ReportPreview::SetInterceptor([this](const ReportDocument &doc) { m_previewed = doc; });
    TestDatabase::Exec(QStringLiteral("Insert Into CID (ID_CID, NOM, EST) Values ('00001', 'BELO HORIZONTE', 'MG')"));
    // ECHO has no city: its term is reported all the same.
    TestDatabase::Exec(QStringLiteral(
        "INSERT INTO EMP (ID_EMP, TIP, NOM, FAN, DAT_C, ESTAB, STATUS, USR, CNPJ, ID_CID) VALUES "
        "('00001', 'Jurídica', 'ACME LTDA', 'ACME', CURRENT_DATE, 'Único', 'Ativo', '', '12345678000199', '00001'), "
        "('00002', 'Jurídica', 'BRAVO SA', 'B', CURRENT_DATE, 'Único', 'Ativo', '', '', '00001'), "
        "('00003', 'Jurídica', 'DELTA SA', 'D', CURRENT_DATE, 'Único', 'Ativo', '', '', '00001'), "
        "('00004', 'Jurídica', 'ECHO SA', 'E', CURRENT_DATE, 'Único', 'Ativo', '', '', '')"));
    // Term codes and company codes run in different orders on purpose: term 000001 belongs to
    // company 00003. Sorting by term and sorting by company name therefore give different lists.
    // Only term 000001 has mandate dates; the others hold Null there. No column names are given,
    // so the values must follow the table's column order.
    TestDatabase::Exec(QStringLiteral(
        "Insert Into CIPA Values "
        "('000001', '2024-01-02', '2024-01-20', '2024-02-01', '2024-02-10', '2024-03-01', '2025-02-28', '00003'), "
        "('000002', '2024-03-04', '2024-03-20', '2024-03-22', '2024-03-25', Null, Null, '00001'), "
        "('000003', '2024-04-04', '2024-04-20', '2024-04-22', '2024-04-25', Null, Null, '00002'), "
        "('000004', '2024-05-04', '2024-05-20', '2024-05-22', '2024-05-25', Null, Null, '00004')"));
    // Terms 000003 and 000004 get no elected rows, which gives the pages without any elected
    // member.
    TestDatabase::Exec(QStringLiteral(
        "Insert Into CIPA_ELEITOS Values ('000001', '01', 'PRESIDENTE', 'ANA', 'BIA', 'CAIO', 'DUDA'), "
        "('000001', '02', 'VICE', 'EVA', '', '', ''), ('000002', '01', 'MEMBRO', 'GIL', '', '', '')"));
}

// Qt Test calls this before each test function and again before each data row, so a log row or
// document seen by a test comes from that run alone.
void TestCommitteeReports::init()
{
    UseBuiltInUser();
    TestDatabase::Exec(QStringLiteral("Delete From SEG_HIS"));
    m_opened.clear();
    m_previewed = ReportDocument();
}

void TestCommitteeReports::statements()
{
    TFCIPA_C form;
    form.show();
    QVERIFY(!form.RG_TIP->isVisible());
    // The address expression comes from the same helper the application offers, so a change in how
    // addresses are composed does not break this comparison. The left join keeps a company whose
    // city is missing.
    const QString select = QStringLiteral("Select EMP.NOM as EMPNOM, EMP.CNPJ as EMPCNPJ, EMP.TEL as EMPTEL, CIPA.ID_CIPA, ")
                           + AddressLineSql(QStringLiteral("EMP")) + QStringLiteral(" as ENDERECO, CIPA.DAT_I as DAT_I, CIPA.DAT_P as "
        "DAT_P, CIPA.DAT_IM as DAT_IM, CIPA.DAT_FM as DAT_FM From CIPA, EMP Left Join CID on (EMP.ID_CID = CID.ID_CID) "
        "Where (CIPA.ID_EMP = EMP.ID_EMP)");
    QCOMPARE(form.Statement(), (QStringList{select, "Order By CIPA.ID_CIPA"}));
    form.StartEdit(QStringLiteral("EMP"))->setText(QStringLiteral("00002"));
    // Only the start was typed, yet both bounds appear: the end still holds its default 99999.
    // With both ends at their defaults, as above, the statement has no range condition.
    QCOMPARE(form.Statement(),
             (QStringList{select + " and (EMP.ID_EMP >= '00002') and (EMP.ID_EMP <= '99999')", "Order By CIPA.ID_CIPA"}));
    form.RG_ORD->SetItemIndex(1);
    form.RG_ORDClick();
    // Changing the order drops the typed 00002: a company code means nothing as a bound on names,
    // and the statement is back to having no range.
    QCOMPARE(form.Statement(), (QStringList{select, "Order By EMP.NOM"}));
}

// Order 0 sorts by term code and takes company codes as bounds; order 1 sorts by company name and
// takes names.
void TestCommitteeReports::companyRange_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("terms");
    QTest::newRow("defaults, by code") << 0 << "00000" << "99999" << QStringList{"000001", "000002", "000003", "000004"};
    // By name the companies run ACME, BRAVO, DELTA, ECHO, and their terms are 000002, 000003,
    // 000001 and 000004.
    QTest::newRow("defaults, by name") << 1 << "A" << "Z" << QStringList{"000002", "000003", "000001", "000004"};
    // Companies 00002 and 00003 own terms 000003 and 000001; the result is still sorted by term,
    // so 000001 comes first.
    QTest::newRow("codes") << 0 << "00002" << "00003" << QStringList{"000001", "000003"};
    // As plain text "DELTA SA" sorts after "D", so a bare comparison with the end bound would lose
    // it. The end has to cover the names that begin with it.
    QTest::newRow("B to D takes DELTA") << 1 << "B" << "D" << QStringList{"000003", "000001"};
    // The picked text joins NOM and FAN, "DELTA SA" and "D", while the register holds them in
    // separate columns. Used as both bounds it must still select that one company.
    QTest::newRow("picked as both bounds") << 1 << "DELTA SA - D" << "DELTA SA - D" << QStringList{"000001"};
}

void TestCommitteeReports::companyRange()
{
    QFETCH(int, order);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QStringList, terms);
    TFCIPA_C form;
    form.show();
    // The order has to be set before the bounds are typed, because the click handler discards a
    // range entered earlier, as statements() shows.
    form.RG_ORD->SetItemIndex(order);
    form.RG_ORDClick();
    form.StartEdit(QStringLiteral("EMP"))->setText(from);
    form.EndEdit(QStringLiteral("EMP"))->setText(to);
    // Statement() returns its clauses as a list; joined by line breaks they form one query, which
    // is run against the real tables.
    const QStringList rows = TestDatabase::Rows(form.Statement().join(QLatin1Char('\n')));
    QStringList keys;
    // Section 3, counted from zero, is CIPA.ID_CIPA: the select list begins with name, CNPJ,
    // telephone and then the term code.
    for (const QString &r : rows)
        keys << r.section(QLatin1Char('|'), 3, 3);
    QCOMPARE(keys, terms);
}

// The refusal has to come before any output: one error message, no page and no log row.
void TestCommitteeReports::invertedRangeRefused()
{
    ScriptedMessages msgs;
    TFCIPA_C form;
    form.show();
    form.StartEdit(QStringLiteral("EMP"))->setText(QStringLiteral("00003"));
    form.EndEdit(QStringLiteral("EMP"))->setText(QStringLiteral("00001"));
    form.B_IMPRIMIRClick();
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Empresa inicial maior que a final! Favor verificar.")});
    QCOMPARE(msgs.shown().first().icon, MessageIcon::Error);
    QCOMPARE(m_previewed.pageCount(), 0);
    QVERIFY(LogRows().isEmpty());
}

// The same range goes through both outputs, since each could fail in its own way on an empty
// result.
void TestCommitteeReports::emptyRangeSaysSo_data()
{
    QTest::addColumn<bool>("sheet");
    QTest::newRow("preview") << false;
    QTest::newRow("spreadsheet") << true;
}

// A range without a term: neither a blank page nor a sheet of headings.
void TestCommitteeReports::emptyRangeSaysSo()
{
    QFETCH(bool, sheet);
    ScriptedMessages msgs;
    TFCIPA_C form;
    form.show();
    form.CB_Excel->setChecked(sheet);
    // The last company is 00004, so 00005 to 00009 is a well-ordered range that passes the bounds
    // check and fails only for lack of rows.
    form.StartEdit(QStringLiteral("EMP"))->setText(QStringLiteral("00005"));
    form.EndEdit(QStringLiteral("EMP"))->setText(QStringLiteral("00009"));
    form.B_IMPRIMIRClick();
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Não é Possivel Imprimir!")});
    QCOMPARE(msgs.shown().first().caption, QStringLiteral("ATENÇÃO"));
    QCOMPARE(m_previewed.pageCount(), 0);
    QVERIFY(m_opened.isEmpty());
    QVERIFY(LogRows().isEmpty());
}

void TestCommitteeReports::onePagePerTermWithItsOwnElected()
{
    TFCIPA_C form;
    form.show();
    form.B_IMPRIMIRClick();
    QCOMPARE(m_previewed.title(), QStringLiteral("Relatório de SIPA"));
    QCOMPARE(m_previewed.pageCount(), 4);
    // Owners of terms 000001 to 000004 in that order, because the default sorting is by term code.
    // The list below is parallel to it, with an empty text where nobody was elected.
    const QStringList companies = {"DELTA SA", "ACME LTDA", "BRAVO SA", "ECHO SA"};
    const QStringList elected = {"ANA", "GIL", "", ""};
    // Pages count from 1 and the lists from 0, hence page - 1.
    for (int page = 1; page <= 4; ++page) {
        QStringList texts;
        for (const PageText &t : m_previewed.textsOnPage(page))
            texts << t.text;
        QVERIFY(texts.contains(companies.at(page - 1)));
        // Another company's name on the page would mean that terms share a page or that data was
        // carried over from the previous one.
        for (const QString &other : companies)
            if (other != companies.at(page - 1))
                QVERIFY2(!texts.contains(other), qPrintable(other));
        // The heading and labels are expected on all four pages, also where no elected member
        // follows. They are compared letter by letter with the printed spelling.
        QVERIFY(texts.contains(QStringLiteral(">> Relação de Eleitos")));
        QVERIFY(texts.contains(QStringLiteral("Sidicato Efetivo")));
        QVERIFY(texts.contains(QStringLiteral("Incrição:")));
        // Each name must be present on its own page and absent from the others. On pages 3 and 4
        // the expected name is empty, so neither may appear.
        for (const QString &name : {QStringLiteral("ANA"), QStringLiteral("GIL")})
            QCOMPARE(texts.contains(name), name == elected.at(page - 1));
    }
    // ACME's CNPJ is stored as the bare digits 12345678000199 and printed with its punctuation.
    QVERIFY(!m_previewed.find(QStringLiteral("12.345.678/0001-99")).isEmpty());
    // One print request writes one log row, however many pages it produces.
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FCIPA_P|QJX|3|Imprimindo Relatorio de CIPA")});
}

// Expected layout: the title in row 1, headings in row 2, the four terms in rows 3 to 6 and the
// total in row 7.
void TestCommitteeReports::sheetWithItsTotal()
{
    ScriptedMessages msgs;
    TFCIPA_C form;
    form.show();
    form.CB_Excel->setChecked(true);
    form.B_IMPRIMIRClick();
    // This check must precede the calls to first(), which requires a list that is not empty.
    QCOMPARE(m_opened.size(), 1);
    const QMap<QString, Cell> cells = readCells(m_opened.first());
    const Styles styles = readStyles(m_opened.first());
    QCOMPARE(cells.value(QStringLiteral("A1")).value, QStringLiteral("Listagem SIPA  -  Empresa 00000 até 99999"));
    QCOMPARE(styles.fontOf(cells.value(QStringLiteral("A1")).style).size, 16.0);
    const QStringList headers = {"Código", "Empresa", "Inscrição", "Pleito", "Início Mandato", "Fim Mandato"};
    // The column letter is computed from the index: 0 gives A2 and 5 gives F2.
    for (int c = 0; c < headers.size(); ++c)
        QCOMPARE(cells.value(QChar(u'A' + c) + QStringLiteral("2")).value, headers.at(c));
    QCOMPARE(cells.value(QStringLiteral("A3")).value, QStringLiteral("000001"));
    QCOMPARE(cells.value(QStringLiteral("B3")).value, QStringLiteral("DELTA SA"));
    // The mandate's end is a date cell like the other three dates.
    QCOMPARE(cells.value(QStringLiteral("F3")).value, SheetDateValue(QStringLiteral("28/02/2025")));
    QCOMPARE(styles.formatOf(cells.value(QStringLiteral("F3")).style), QStringLiteral("dd/mm/yyyy"));
    // Row 4 is term 000002, whose mandate start is Null; the cell stays empty instead of showing
    // some default date.
    QVERIFY(cells.value(QStringLiteral("E4")).value.isEmpty());
    QCOMPARE(cells.value(QStringLiteral("B6")).value, QStringLiteral("ECHO SA"));
    QCOMPARE(cells.value(QStringLiteral("E7")).value, QStringLiteral("Total"));
    QVERIFY(styles.fontOf(cells.value(QStringLiteral("E7")).style).bold);
    // The total counts the terms listed, 4 here, and stands right below the last of them.
    QCOMPARE(cells.value(QStringLiteral("F7")).value, QStringLiteral("4"));
    QVERIFY(styles.fontOf(cells.value(QStringLiteral("F7")).style).bold);
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FCIPA_P|QJX|3|Imprimindo Relatorio de CIPA")});
}

QTEST_MAIN(TestCommitteeReports)
#include "tst_committee_reports.moc"
