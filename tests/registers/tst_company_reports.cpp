// The company reports: the statement of each report kind, the companies each
// run lists (also those whose activity or city is empty or unknown), the
// titles of the previews, the spreadsheet read back from its file, and where
// the address labels fall on the sheet.
#include "app/data_module.h"
#include "app/report_config_form.h"
#include "common/app_state.h"
#include "common/clock.h"
#include "common/report/report_preview.h"
#include "common/report/row_source.h"
#include "common/report/spreadsheet_export.h"
#include "common/sql.h"
#include "common/widgets/edit_mask.h"
#include "registers/company_form.h"
#include "registers/company_report.h"
#include "registers/company_report_config.h"
#include "support/gui_helpers.h"
#include "support/scripted_messages.h"
#include "support/test_database.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

// Declared by hand and called once by initTestCase, after the database opens and before the first
// test creates a form.
void RegisterRegistersForms();

namespace {

// The FROM clause that the expected statements of all four report kinds share. The left joins keep
// a company whose code is empty or matches nothing: BETA has no activity and GAMA has activity
// 00009, which ATI lacks, yet both stay listed. The text is compared character by character, so
// the double space after the third ON counts.
const QString kJoins = QStringLiteral(
    "FROM EMP LEFT JOIN CID ON EMP.ID_CID = CID.ID_CID LEFT JOIN CTB ON EMP.ID_CTB = CTB.ID_CTB "
    "LEFT JOIN REG ON  EMP.ID_REG = REG.ID_REG LEFT JOIN ATI ON EMP.ID_ATI = ATI.ID_ATI");

// One set of choices for the form. The tests fill it by position, so the order of the members
// matters; previews and spreadsheet stop after the end bound and get the default status.
struct Choices {
    // Index in RG_TIP: 0 summary, 1 full record, 2 labels, 3 compact.
    int kind = 0;
    // Index in RG_ORD: 0 sorts by code, 1 by company name, 2 by city name, 3 by CNPJ.
    int order = 0;
    QString range;   // "EMP", "ATI", "CID", "REG" or empty
    // Both bounds are ignored while the range is empty.
    QString start;
    QString end;
    QString status = QStringLiteral("Todos");
};

// Puts the choices on the form without running anything; the caller still has to click B_IMPRIMIR
// before a statement, preview or spreadsheet exists.
void Apply(TFEMP_C &form, const Choices &c)
{
    form.RG_TIP->SetItemIndex(c.kind);
    form.RG_ORD->SetItemIndex(c.order);
    // With no range named, the bounds stay as the form itself set them, and the expected statement
    // then carries no range condition.
    if (!c.range.isEmpty()) {
        SetMaskedText(form.StartEdit(c.range), c.start);
        SetMaskedText(form.EndEdit(c.range), c.end);
    }
    form.Filter(QStringLiteral("EditSTATUS"))->setCurrentText(c.status);
}

// Cells of the first sheet of an .xlsx: reference -> text (inline strings).
QMap<QString, QString> SheetCells(const QString &xlsx, QMap<QString, QString> *types = nullptr)
{
    // An .xlsx is a zip archive, and unzip -p writes the one member to standard output, so nothing
    // is unpacked to disk. The unzip program must be on the path; without it the map comes back
    // empty and the comparisons in spreadsheet fail.
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, QStringLiteral("xl/worksheets/sheet1.xml")});
    // Waits up to 30 seconds, so that the whole sheet has arrived before the parser gets it.
    unzip.waitForFinished(30000);
    QXmlStreamReader xml(unzip.readAllStandardOutput());
    QMap<QString, QString> cells;
    // Carries the reference from a cell's opening tag to the text elements nested inside it.
    QString ref;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("c")) {
            ref = xml.attributes().value(QLatin1String("r")).toString();
            // The type is noted at the opening tag, so a cell without any text still gets an entry
            // here, though not in the returned map.
            if (types)
                (*types)[ref] = xml.attributes().value(QLatin1String("t")).toString();
        } else if (xml.isStartElement() && (xml.name() == QLatin1String("t") || xml.name() == QLatin1String("v"))) {
            // Appends instead of assigning, because one cell may split its text over several
            // elements.
            cells[ref] += xml.readElementText();
        }
    }
    return cells;
}

} // namespace

// Drives the report form the way a user does: Apply sets the choices, B_IMPRIMIRClick runs the
// report, and the result is read from LastStatement, the intercepted preview or the exported file.
// The four companies are inserted once and shared by all tests, which only read them; the log, the
// captured preview and the list of opened files start afresh for each data row. labelGrid alone
// works without the form or the company rows.
class TestCompanyReports : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this once before everything else, while init and cleanup surround each data row
    // of each test.
    void initTestCase();
    void init();
    void cleanup();
    // A slot ending in _data supplies the rows for the test of the same name, which runs once per
    // row.
    void statement_data();
    void statement();
    void listedCompanies_data();
    void listedCompanies();
    void companyPickedByName();
    void previews_data();
    void previews();
    void summaryPrintsTheTelephoneFormatted();
    void spreadsheet_data();
    void spreadsheet();
    void labelGrid_data();
    void labelGrid();

private:
    // The interceptor that was in place before init put in its own; cleanup hands it back.
    ReportPreview::Interceptor m_previous;
    // The last document sent to preview. An empty one means that no preview was made in the
    // current run.
    ReportDocument m_previewed;
    // Receives the exported spreadsheets and is deleted with them when the test object goes.
    QTemporaryDir m_sheets;
    // Paths handed to the file opener in the current run, in order.
    QStringList m_opened;
};

// Prepares what the whole class shares. The expected codes, orders and counts in the later tests
// all follow from the rows inserted here, so a changed or added company affects most of them.
void TestCompanyReports::initTestCase()
{
    // A skip in initTestCase skips every test of the class, so a machine without the server
    // reports skips and no failures.
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    AppState().CurrentUserId = QStringLiteral("QJX");
    RegisterRegistersForms();
    // Leaves exactly the four companies below, since the tests compare complete lists of codes.
    TestDatabase::Exec(QStringLiteral("Delete From EMP"));
    TestDatabase::Exec(QStringLiteral("Insert Into ATI (ID_ATI, NOM) Values ('00001', 'COMERCIO'), ('00002', 'INDUSTRIA')"));
    TestDatabase::Exec(QStringLiteral("Insert Into CID (ID_CID, NOM, EST) Values ('00001', 'BELO HORIZONTE', 'MG'), "
                                      "('00002', 'CONTAGEM', 'MG'), ('00003', 'DIVINOPOLIS', 'MG')"));
    TestDatabase::Exec(QStringLiteral("Insert Into REG (ID_REG, NOM) Values ('001', 'NORTE'), ('002', 'SUL')"));
    // Each company covers one case. ACME is complete, for the printed and exported values. BETA is
    // the only inactive one and has no activity. GAMA has an unknown activity and neither city nor
    // regional. DELTA is complete in its codes and shares regional 002 with BETA.
    TestDatabase::Exec(QStringLiteral(
        "Insert Into EMP (ID_EMP, NOM, FAN, CNPJ, CON, TEL, CEL, E_MAIL, ID_ATI, ID_CID, ID_REG, LOGR, NUM, CMP, BAI, "
        "CEP, STATUS) Values "
        "('00001', 'ACME', 'ACME LTDA', '01222333000181', 'JOAO', '3133334444', '3199998888', 'acme@x.com', '00001', "
        "'00001', '001', 'RUA A', '10', 'SALA 1', 'CENTRO', '30110000', 'Ativo'), "
        "('00002', 'BETA', '', '', '', '', '', '', '', '00002', '002', '', '', '', '', '', 'Inativo'), "
        "('00003', 'GAMA', '', '', '', '', '', '', '00009', '', '', '', '', '', '', '', 'Ativo'), "
        "('00004', 'DELTA', '', '', '', '', '', '', '00002', '00003', '002', '', '', '', '', '', 'Ativo')"));
    ReportConfigForm::SetSpreadsheetFolder(m_sheets.path());
    // Records the path and reports success, so no spreadsheet program starts during the tests.
    SetFileOpener([this](const QString &path) {
        m_opened << path;
        return true;
    });
}

// Resets what one data row could leave behind for the next.
void TestCompanyReports::init()
{
    Clock::Fix(QDateTime(QDate(2024, 5, 12), QTime(10, 0)));
    // previews and spreadsheet expect the log to hold just the entry of their own print.
    TestDatabase::Exec(QStringLiteral("Delete From SEG_HIS"));
    // Without this, a print that produced no preview could pass on the document of the row before.
    m_previewed = ReportDocument();
    m_previous = ReportPreview::SetInterceptor([this](const ReportDocument &doc) { m_previewed = doc; });
    m_opened.clear();
}

// Runs after a failed check too, so the lambda that writes to m_previewed does not outlive the
// test.
void TestCompanyReports::cleanup()
{
    ReportPreview::SetInterceptor(m_previous);
}

// One row per report kind plus a second summary. Between them they use the four ranges, the four
// orders and the three status choices. Spaces and line breaks are part of the expectation, as the
// comparison is exact.
void TestCompanyReports::statement_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("order");
    QTest::addColumn<QString>("range");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("statement");

    QTest::newRow("summary, everything")
        << 0 << 0 << "" << "" << "" << "Todos"
        << " SELECT EMP.*, ATI.NOM as ATINOM, CID.NOM as CIDNOM " + kJoins + "\n Where  1=1  Order by EMP.ID_EMP";
    // Order 1 sorts by EMP.NOM, and the status condition follows the range condition.
    QTest::newRow("summary, activities and active")
        << 0 << 1 << "ATI" << "00001" << "00002" << "Ativo"
        << " SELECT EMP.*, ATI.NOM as ATINOM, CID.NOM as CIDNOM " + kJoins
               + "\n Where  1=1  AND ( EMP.ID_ATI >= '00001') and (EMP.ID_ATI  <= '00002') AND EMP.STATUS = 'Ativo'"
                 " Order by EMP.NOM";
    QTest::newRow("full record, companies")
        << 1 << 0 << "EMP" << "00002" << "00004" << "Inativo"
        << " Select EMP.*, CID.NOM as CIDNOM, CID.EST as CIDEST, CTB.NOM as CTBNOM, REG.NOM as REGNOM, "
           "ATI.NOM as ATINOM  "
               + kJoins
               + " WHERE 1=1\n and (EMP.ID_EMP >= '00002') and (EMP.ID_EMP <= '00004') AND EMP.STATUS = 'Inativo'"
                 " Order by EMP.ID_EMP";
    // The city range tests CID.ID_CID, the joined table's key, whereas the activity and regional
    // ranges test the columns of EMP. A company with no matching city therefore drops out as soon
    // as a city range is set.
    QTest::newRow("labels, cities by city name")
        << 2 << 2 << "CID" << "00001" << "00001" << "Todos"
        << "Select EMP.ID_EMP, EMP.NOM, EMP.CNPJ, " + StreetLineSql(QStringLiteral("EMP"))
               + " as ENDER, EMP.BAI, EMP.CEP, CID.NOM, Concat(CID.NOM, ' / ', CID.EST) as CIDEST "
               + kJoins + "\nWhere 1=1 and  1=1  AND ( CID.ID_CID >= '00001') and (CID.ID_CID  <= '00001') Order by CID.NOM";
    QTest::newRow("compact, regionals by document")
        << 3 << 3 << "REG" << "001" << "001" << "Todos"
        << "Select EMP.ID_EMP, EMP.NOM, EMP.CNPJ, " + AddressLineSql(QStringLiteral("EMP"))
               + " as ENDERECO, EMP.TEL, EMP.CEL, EMP.CON "
               + kJoins + "\nWhere 1=1 and 1=1  AND ( EMP.ID_REG >= '001') and (EMP.ID_REG  <= '001') Order by EMP.CNPJ";
}

// The statement is built by the click, so LastStatement is read only after it.
void TestCompanyReports::statement()
{
    QFETCH(int, kind);
    QFETCH(int, order);
    QFETCH(QString, range);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, status);
    QFETCH(QString, statement);
    TFEMP_C form;
    form.show();
    Apply(form, {kind, order, range, start, end, status});
    form.B_IMPRIMIRClick();
    QCOMPARE(form.LastStatement(), statement);
}

void TestCompanyReports::listedCompanies_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("order");
    QTest::addColumn<QString>("range");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QStringList>("codes");

    const QStringList all = {"00001", "00002", "00003", "00004"};
    // Each kind has a statement of its own, so each is checked for a join or condition that would
    // lose BETA or GAMA.
    for (int kind = 0; kind < 4; ++kind)
        QTest::addRow("kind %d lists empty and unknown codes too", kind) << kind << 0 << "" << "" << "" << "Todos" << all;
    // Only ACME has activity 00001. BETA's empty code and GAMA's 00009 lie outside the bounds,
    // although both appear when no range is set.
    QTest::newRow("activity range filters the summary") << 0 << 0 << "ATI" << "00001" << "00001" << "Todos"
                                                        << QStringList{"00001"};
    QTest::newRow("city range") << 1 << 0 << "CID" << "00002" << "00002" << "Todos" << QStringList{"00002"};
    QTest::newRow("regional range") << 3 << 0 << "REG" << "002" << "002" << "Todos"
                                    << QStringList{"00002", "00004"};
    QTest::newRow("inactive") << 0 << 0 << "" << "" << "" << "Inativo" << QStringList{"00002"};
    // GAMA has no city, so its joined name is null and sorts first; BELO HORIZONTE, CONTAGEM and
    // DIVINOPOLIS follow, which gives 00003, 00001, 00002, 00004.
    QTest::newRow("city order") << 0 << 2 << "" << "" << "" << "Todos"
                                << QStringList{"00003", "00001", "00002", "00004"};
    QTest::newRow("name order, default bounds") << 0 << 1 << "" << "" << "" << "Todos"
                                                << QStringList{"00001", "00002", "00004", "00003"};
    // The range still goes by company code while the order goes by city, so GAMA precedes BETA.
    QTest::newRow("company range under the city order")
        << 0 << 2 << "EMP" << "00002" << "00003" << "Todos" << QStringList{"00003", "00002"};
}

// Runs the form's own statement against the database and compares codes and order, which statement
// cannot show by comparing text.
void TestCompanyReports::listedCompanies()
{
    QFETCH(int, kind);
    QFETCH(int, order);
    QFETCH(QString, range);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, status);
    QFETCH(QStringList, codes);
    TFEMP_C form;
    form.show();
    Apply(form, {kind, order, range, start, end, status});
    form.B_IMPRIMIRClick();
    QStringList listed;
    // Rows joins the fields of a record with a bar, and the company code is the first field in all
    // four kinds, so section 0 is enough.
    for (const QString &row : TestDatabase::Rows(form.LastStatement()))
        listed << row.section(QLatin1Char('|'), 0, 0);
    QCOMPARE(listed, codes);
}

// Under the name order the bounds hold names, so both the picker's result and a typed text must
// lead back to a single company.
void TestCompanyReports::companyPickedByName()
{
    TFEMP_C form;
    form.show();
    form.RG_ORD->SetItemIndex(1);
    QLineEdit *start = form.StartEdit(QStringLiteral("EMP"));
    // An empty bound is what makes RangeExit below open the picker.
    start->clear();
    // Must be set up before RangeExit, which does not return until the modal picker closes.
    WhenModalShown([](QWidget *modal) {
        auto *picker = qobject_cast<TFEMP_P *>(modal);
        QVERIFY(picker);
        picker->CB_FIELD->setCurrentIndex(0);
        picker->EditPESQ->setText(QStringLiteral("00001"));
        picker->B_PESQClick();
        picker->G_LISTADblClick();
    });
    form.RangeExit(start);
    // The bound shows the name and the trade name joined by a dash, not the code chosen in the
    // picker.
    QCOMPARE(start->text(), QStringLiteral("ACME - ACME LTDA"));
    form.EndEdit(QStringLiteral("EMP"))->setText(QStringLiteral("ACME - ACME LTDA"));
    form.B_IMPRIMIRClick();
    // value(0) gives an empty text when nothing is listed, so the comparison fails instead of
    // reading past the end.
    QCOMPARE(TestDatabase::Rows(form.LastStatement()).value(0).section(QLatin1Char('|'), 0, 0), QStringLiteral("00001"));
    QCOMPARE(TestDatabase::Rows(form.LastStatement()).size(), 1);
}

void TestCompanyReports::previews_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("subtitle");
    QTest::newRow("summary") << 0 << "Listagem de Empresas - Sintético" << "De \"00001\" até \"00004\"";
    QTest::newRow("full record") << 1 << "Listagem de Empresas - Analítico" << "De \"00001\" até \"00004\"";
    // Empty texts mean that the labels carry no heading.
    QTest::newRow("labels") << 2 << "" << "";
    QTest::newRow("compact") << 3 << "Listagem de Empresas - Resumo" << "De: 00001 até 00004";
}

// Prints to preview and checks the caught document, then the screen name and the log entry that
// the print leaves.
void TestCompanyReports::previews()
{
    QFETCH(int, kind);
    QFETCH(QString, title);
    QFETCH(QString, subtitle);
    TFEMP_C form;
    form.show();
    Apply(form, {kind, 0, QStringLiteral("EMP"), QStringLiteral("00001"), QStringLiteral("00004")});
    form.B_IMPRIMIRClick();
    QCOMPARE(m_previewed.title(), QStringLiteral("Relatório de Empresas"));
    QVERIFY(!m_previewed.find(QStringLiteral("ACME")).isEmpty());
    if (title.isEmpty()) {
        QVERIFY(m_previewed.find(QStringLiteral("Listagem de Empresas - Sintético")).isEmpty());
    } else {
        QCOMPARE(m_previewed.find(title).size(), 1);
        QCOMPARE(m_previewed.find(subtitle).size(), 1);
    }
    QCOMPARE(AppState().Tela, QStringLiteral("FEMP_C"));
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_SEG_FRM, ID_REG, ID_SEG_FAC, HIS From SEG_HIS")),
             QStringList{"FEMP_P|QJX|3|Imprimindo Relatorio de Empresas"});
}

void TestCompanyReports::summaryPrintsTheTelephoneFormatted()
{
    TFEMP_C form;
    form.show();
    form.B_IMPRIMIRClick();
    QVERIFY(!m_previewed.find(QStringLiteral("(31)3333-4444")).isEmpty());
    // find has to match whole texts for this to hold, because 00004 and the telephone number
    // contain a 4 as well.
    QCOMPARE(m_previewed.find(QStringLiteral("4")).size(), 1); // the count of listed companies
}

void TestCompanyReports::spreadsheet_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<QStringList>("firstRow");
    // The document number is exported as bare digits, while the telephone goes through its mask:
    // 3133334444 becomes (31)3333-4444.
    QTest::newRow("summary") << 0 << QStringList{"Código", "Nome", "CNPJ / CPF", "Contato", "Telefone", "e-mail"}
                             << QStringList{"00001", "ACME", "01222333000181", "JOAO", "(31)3333-4444", "acme@x.com"};
    // The last column joins street, number, complement, district, city, state and postal code into
    // one text.
    QTest::newRow("full record")
        << 1
        << QStringList{"Código", "Nome", "CNPJ", "Contato", "Celular", "Telefone", "e-mail", "Regional", "Endereço"}
        << QStringList{"00001", "ACME", "01222333000181", "JOAO", "(31)9999-8888", "(31)3333-4444", "acme@x.com", "NORTE",
                       "RUA A, 10 - SALA 1 - CENTRO - BELO HORIZONTE / MG - CEP 30110000"};
    QTest::newRow("labels: title only") << 2 << QStringList() << QStringList();
}

void TestCompanyReports::spreadsheet()
{
    QFETCH(int, kind);
    QFETCH(QStringList, headers);
    QFETCH(QStringList, firstRow);
    // Has to exist before the click, since the export announces the file in a message.
    ScriptedMessages msgs;
    TFEMP_C form;
    form.show();
    Apply(form, {kind, 0, QStringLiteral("EMP"), QStringLiteral("00001"), QStringLiteral("00004")});
    form.CB_Excel->setChecked(true);
    form.B_IMPRIMIRClick();

    // Checked first, because the lines below take the first path from this list.
    QCOMPARE(m_opened.size(), 1);
    QCOMPARE(msgs.texts(), QStringList{SpreadsheetExportedText(m_opened.first())});
    QMap<QString, QString> types;
    const QMap<QString, QString> cells = SheetCells(m_opened.first(), &types);
    QCOMPARE(cells.value(QStringLiteral("A1")), QStringLiteral("Listagem de Empresas  -  De 00001 até 00004"));
    // Nine letters for the nine columns of the full record; a tenth header would need another
    // letter here.
    const QString columns = QStringLiteral("ABCDEFGHI");
    QStringList shownHeaders, shownRow;
    // Row 1 holds the title, row 2 the headers and row 3 the first company, ACME.
    for (int c = 0; c < headers.size(); ++c) {
        shownHeaders << cells.value(columns.at(c) + QStringLiteral("2"));
        shownRow << cells.value(columns.at(c) + QStringLiteral("3"));
    }
    QCOMPARE(shownHeaders, headers);
    QCOMPARE(shownRow, firstRow);
    if (headers.isEmpty()) {
        QCOMPARE(cells.keys(), QStringList{"A1"});
    } else {
        // Codes keep their leading zeros as text.
        QCOMPARE(types.value(QStringLiteral("A3")), QStringLiteral("inlineStr"));
        // Four companies starting in row 3 end in row 6, so DELTA's code stands in A6.
        QCOMPARE(cells.value(QStringLiteral("A6")), QStringLiteral("00004"));
    }
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select HIS From SEG_HIS")),
             QStringLiteral("Imprimindo Relatorio de Empresas"));
}

// The corners, in millimetres, follow a grid of 3 columns and 10 rows, with steps of 68.6 across
// and 25.7 down. Label 29 is in column 2 and row 9, counted from zero: 4 + 2 x 68.6 = 141.2 and
// 12.5 + 9 x 25.7 = 243.8. Label 30 starts page 2 at the first corner again.
void TestCompanyReports::labelGrid_data()
{
    QTest::addColumn<int>("label");
    QTest::addColumn<int>("page");
    QTest::addColumn<QPointF>("corner");
    QTest::newRow("first") << 0 << 1 << QPointF(4, 12.5);
    QTest::newRow("second column") << 1 << 1 << QPointF(72.6, 12.5);
    QTest::newRow("third column") << 2 << 1 << QPointF(141.2, 12.5);
    QTest::newRow("second row") << 3 << 1 << QPointF(4, 38.2);
    QTest::newRow("last of the page") << 29 << 1 << QPointF(141.2, 243.8);
    QTest::newRow("first of the next page") << 30 << 2 << QPointF(4, 12.5);
}

void TestCompanyReports::labelGrid()
{
    QFETCH(int, label);
    QFETCH(int, page);
    QFETCH(QPointF, corner);
    QList<QVariantList> rows;
    // 31 labels are one more than a page holds, which forces the second page.
    for (int i = 0; i < 31; ++i)
        rows << QVariantList{QStringLiteral("EMPRESA %1").arg(i), QStringLiteral("RUA %1 , 1 - ").arg(i),
                             QStringLiteral("CENTRO"), QStringLiteral("30110000"), QStringLiteral("BH / MG")};
    // The column names stand in the same order as the values of each row above.
    TableRowSource source({QStringLiteral("NOM"), QStringLiteral("ENDER"), QStringLiteral("BAI"), QStringLiteral("CEP"),
                           QStringLiteral("CIDEST")},
                          rows);
    const ReportDocument doc = TFEMP_I::MOD_03(source);
    QCOMPARE(doc.pageCount(), 2);
    const QList<PageText> name = doc.find(QStringLiteral("EMPRESA %1").arg(label));
    // A single hit needs a whole-text match, as EMPRESA 1 is also the start of EMPRESA 10.
    QCOMPARE(name.size(), 1);
    QCOMPARE(name.first().page, page);
    // The name sits 2 mm inside the label's corner.
    QVERIFY2(qAbs(name.first().rect.left() - 2 - corner.x()) < 0.01, qPrintable(QString::number(name.first().rect.left())));
    QVERIFY2(qAbs(name.first().rect.top() - 2 - corner.y()) < 0.01, qPrintable(QString::number(name.first().rect.top())));
    QVERIFY(!doc.find(QStringLiteral("30110-000")).isEmpty());
}

QTEST_MAIN(TestCompanyReports)
#include "tst_company_reports.moc"
