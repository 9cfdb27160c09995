// The clinic reports: the statement of each kind and order, the ranges of
// codes and of names, the clinics without a city, the three layouts (titles,
// display masks, record blocks, label positions), the spreadsheet read back
// and the access-log row of a run.
#include "../registers/register_fixture.h"
#include "app/form_registry.h"
#include "common/clock.h"
#include "common/report/spreadsheet_export.h"
#include "common/sql.h"
#include "services/clinic_report.h"
#include "services/clinic_report_config.h"
#include "support/scripted_messages.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

using namespace RegisterFixture;

// Called in initTestCase, before the first configuration form is built.
void RegisterServicesForms();

namespace {

// The expected statements are put together from these pieces. StreetLineSql comes from the program
// itself, so the tests check where the street expression stands, not how it is written.
const QString kAnalitico = QStringLiteral("Select CLI.*, CID.NOM as CIDNOM, CID.EST as CIDEST From CLI, CID");
const QString kEtiquetas = QStringLiteral("Select CLI.ID_CLI, CLI.NOM, ") + StreetLineSql(QStringLiteral("CLI"))
                           + QStringLiteral(" as ENDER, CLI.BAI, CLI.CEP, Concat(CID.NOM, ' / ', CID.EST) as CIDEST "
                                            "From CLI, CID");
// The half for clinics without a city. Nothing ties CLI to CID here, so such a clinic comes back
// once per city, twice with this test's two. The rows are identical because the city column is a
// constant '', and Union, unlike Union All, merges them into one.
const QString kEtiquetasUnion = QStringLiteral("Union Select CLI.ID_CLI, CLI.NOM, ")
                                + StreetLineSql(QStringLiteral("CLI"))
                                + QStringLiteral(" as ENDER, CLI.BAI, CLI.CEP, '' From CLI, CID Where (CLI.ID_CID = '')");
// Comparing codes as text gives number order because they are five digits with leading zeros.
const QString kCodes = QStringLiteral("(CLI.ID_CLI >= '00002') and (CLI.ID_CLI <= '00004')");

// The cells of the first sheet, by reference ("A3"), with their text.
QMap<QString, QString> sheetCells(const QString &xlsx)
{
    // An xlsx file is a zip archive; "-p" writes the one sheet to standard output, so nothing is
    // unpacked to disk. The machine running the tests needs the unzip command.
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, QStringLiteral("xl/worksheets/sheet1.xml")});
    unzip.waitForFinished(30000);
    QMap<QString, QString> cells;
    QXmlStreamReader xml(unzip.readAllStandardOutput());
    QString ref;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        // The reference stands on the cell element and the text in a child element, so ref is kept
        // until the child comes by. Cells without text that are not numbers get no entry, and a
        // lookup then gives an empty string.
        if (xml.name() == QLatin1String("c")) {
            ref = xml.attributes().value(QLatin1String("r")).toString();
            // Numbers are marked: a text cell keeps its leading zeros.
            if (xml.attributes().value(QLatin1String("t")) != QLatin1String("inlineStr"))
                cells[ref] = QStringLiteral("#");
        } else if (xml.name() == QLatin1String("v") || xml.name() == QLatin1String("t")) {
            // Appends, which keeps the mark: a number cell holding 45293 ends up as "#45293".
            cells[ref] += xml.readElementText();
        }
    }
    return cells;
}

} // namespace

// Runs the report configuration form from choice to result. A test inserts the five clinics, sets
// the kind (0 summary, 1 full record, 2 labels), then the order, then the bounds, and calls
// B_IMPRIMIRClick. The outcome is read from three places: LastStatement for the SQL, m_previewed
// for the printed pages and m_opened for the spreadsheet that would have been opened.
class TestClinicReports : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void orderSetsTheBounds();
    void statement_data();
    void statement();
    void nameRange_data();
    void nameRange();
    void startGreaterThanEndIsRefused_data();
    void startGreaterThanEndIsRefused();
    void clinicWithoutACity_data();
    void clinicWithoutACity();
    void summaryLayout();
    void recordBlocks();
    void labelPositions();
    void spreadsheet_data();
    void spreadsheet();
    void labelsHaveNoSpreadsheet();

private:
    void insertClinics();
    // Kept so that cleanup can put back the interceptor that was there before init.
    ReportPreview::Interceptor m_previous;
    ReportDocument m_previewed;
    // The spreadsheets are written here; the folder and its files go when the test object is
    // destroyed.
    QTemporaryDir m_sheets;
    QStringList m_opened;
};

void TestClinicReports::initTestCase()
{
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    UseBuiltInUser();
    RegisterServicesForms();
    // CID must not be empty even for clinics without a city: the second half of the union crosses
    // CLI with CID, and with no cities that product has no rows.
    TestDatabase::Exec(QStringLiteral("Insert Into CID (ID_CID, NOM, EST) Values ('00001', 'BELO HORIZONTE', 'MG'), "
                                      "('00002', 'CONTAGEM', 'MG')"));
    ReportConfigForm::SetSpreadsheetFolder(m_sheets.path());
    // Takes the place of opening the finished file in a program. The path is noted and true
    // reports success.
    SetFileOpener([this](const QString &path) {
        m_opened << path;
        return true;
    });
}

// The clock, the tables and both result holders start fresh for each data row, so a document or
// path found later comes from that row's own run.
void TestClinicReports::init()
{
    Clock::Fix(QDateTime(QDate(2024, 5, 12), QTime(10, 0)));
    for (const char *table : {"CLI", "SEG_HIS"})
        TestDatabase::Exec(QStringLiteral("Delete From ") + QString::fromLatin1(table));
    m_previewed = ReportDocument();
    m_previous = ReportPreview::SetInterceptor([this](const ReportDocument &doc) { m_previewed = doc; });
    m_opened.clear();
}

void TestClinicReports::cleanup()
{
    // The interceptor lambda captures this object, so it is taken out again after each test.
    ReportPreview::SetInterceptor(m_previous);
}

// Five clinics chosen to set the reports apart. By name they run ALFA, CARLOS, FABIO%, FABIOLA,
// GAMA, which is 00004, 00002, 00003, 00005, 00001 by code, so the two orders cannot be confused.
// 00001 has nearly every field filled, 00002 has no city, and FABIO% next to FABIOLA shows whether
// a typed "%" acts as a wildcard.
void TestClinicReports::insertClinics()
{
    TestDatabase::Exec(QStringLiteral(
        "Insert Into CLI (ID_CLI, TIP, NOM, FAN, DAT_C, CNPJ, CON, TEL, CEL, FAX, E_MAIL, CEP, ID_CID, BAI, LOGR, NUM, "
        "CMP) Values "
        "('00001', 'Jurídica', 'GAMA', 'G', '2024-01-02', '11222333000181', 'ANA', '3133334444', '3198887777', '', "
        "'g@x.com', '30130001', '00001', 'CENTRO', 'RUA A', '10', 'SALA 1'), "
        "('00002', 'Física', 'CARLOS', 'CA', '2024-01-03', '52998224725', 'CARLOS', '', '', '', '', '', '', '', '', '', "
        "''), "
        "('00003', 'Jurídica', 'FABIO%', 'FA', '2024-01-04', '', '', '', '', '', '', '', '00002', '', '', '', ''), "
        "('00004', 'Jurídica', 'ALFA', 'AL', '2024-01-05', '', '', '', '', '', '', '', '00002', '', '', '', ''), "
        "('00005', 'Jurídica', 'FABIOLA', 'FB', '2024-01-06', '', '', '', '', '', '', '', '00001', '', '', '', '')"));
}

// Choosing the order rewrites both bounds and the kind of entry they take: five digits from 00000
// to 99999 by code, free text of up to 60 characters from A to Z by name. Going back to codes must
// restore the mask and the full range, not keep the letters.
void TestClinicReports::orderSetsTheBounds()
{
    TFCLI_C form;
    form.show();
    QCOMPARE(form.StartBound(QStringLiteral("CLI")), QStringLiteral("00000"));
    QCOMPARE(form.EndBound(QStringLiteral("CLI")), QStringLiteral("99999"));
    form.RG_ORD->SetItemIndex(1);
    QCOMPARE(form.StartEdit(QStringLiteral("CLI"))->text(), QStringLiteral("A"));
    QCOMPARE(form.EndEdit(QStringLiteral("CLI"))->text(), QStringLiteral("Z"));
    QCOMPARE(form.StartEdit(QStringLiteral("CLI"))->inputMask(), QString());
    QCOMPARE(form.StartEdit(QStringLiteral("CLI"))->maxLength(), 60);
    form.RG_ORD->SetItemIndex(0);
    QCOMPARE(EditMaskOf(form.EndEdit(QStringLiteral("CLI"))), QStringLiteral("99999;0;_"));
    QCOMPARE(form.EndBound(QStringLiteral("CLI")), QStringLiteral("99999"));
}

// The initial bounds, 00000 to 99999 or A to Z, mean every clinic and add no range condition. Full
// record and labels have two selects joined by Union, and a Where applies to its own select alone,
// so a code range has to appear in both halves. Without it in the second, 00002 to 00004 could let
// in clinics without a city from outside the range.
void TestClinicReports::statement_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("order");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QStringList>("codes");

    QTest::newRow("summary, every clinic")
        << 0 << 0 << "00000" << "99999" << "Select * From CLI\nOrder By ID_CLI"
        << QStringList{"00001", "00002", "00003", "00004", "00005"};
    QTest::newRow("summary by name, every clinic")
        << 0 << 1 << "A" << "Z" << "Select * From CLI\nOrder By NOM"
        << QStringList{"00004", "00002", "00003", "00005", "00001"};
    QTest::newRow("summary, a code range") << 0 << 0 << "00002" << "00004"
                                           << "Select * From CLI\nWhere " + kCodes + "\nOrder By ID_CLI"
                                           << QStringList{"00002", "00003", "00004"};
    // The two '' after CLI.* stand in for the city's name and state, since both halves of a union
    // need the same number of columns.
    QTest::newRow("full record, every clinic")
        << 1 << 0 << "00000" << "99999"
        << kAnalitico + "\nWhere (CLI.ID_CID = CID.ID_CID)\nUnion Select CLI.*, '', '' From CLI, CID Where "
                        "(CLI.ID_CID = '')\nOrder By ID_CLI"
        << QStringList{"00001", "00002", "00003", "00004", "00005"};
    QTest::newRow("full record, a code range")
        << 1 << 0 << "00002" << "00004"
        << kAnalitico + "\nWhere (CLI.ID_CID = CID.ID_CID) and " + kCodes
               + "\nUnion Select CLI.*, '', '' From CLI, CID Where (CLI.ID_CID = '') and " + kCodes + "\nOrder By ID_CLI"
        << QStringList{"00002", "00003", "00004"};
    QTest::newRow("labels by name, every clinic")
        << 2 << 1 << "A" << "Z" << kEtiquetas + "\nWhere (CLI.ID_CID = CID.ID_CID)\n" + kEtiquetasUnion + "\nOrder By NOM"
        << QStringList{"00004", "00002", "00003", "00005", "00001"};
    QTest::newRow("labels, a code range")
        << 2 << 0 << "00002" << "00004"
        << kEtiquetas + "\nWhere (CLI.ID_CID = CID.ID_CID) and " + kCodes + "\n" + kEtiquetasUnion + " and " + kCodes
               + "\nOrder By ID_CLI"
        << QStringList{"00002", "00003", "00004"};
}

// First checks the text of the statement, then runs it to see that it is valid SQL and lists the
// right clinics in the right order. The code is the first column in all three kinds, so cutting
// each row at the first "|" works throughout.
void TestClinicReports::statement()
{
    QFETCH(int, kind);
    QFETCH(int, order);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, statement);
    QFETCH(QStringList, codes);
    insertClinics();
    ScriptedMessages msgs;
    TFCLI_C form;
    form.show();
    form.RG_TIP->SetItemIndex(kind);
    // The order comes before the bounds because changing it resets them; the other way round, the
    // typed range would be lost.
    form.RG_ORD->SetItemIndex(order);
    SetMaskedText(form.StartEdit(QStringLiteral("CLI")), start);
    SetMaskedText(form.EndEdit(QStringLiteral("CLI")), end);
    form.B_IMPRIMIRClick();
    QCOMPARE(msgs.texts(), QStringList());
    QCOMPARE(form.LastStatement(), statement);
    QStringList listed;
    for (const QString &row : TestDatabase::Rows(statement))
        listed << row.section(QLatin1Char('|'), 0, 0);
    QCOMPARE(listed, codes);
    QCOMPARE(LogRows(), QStringList{"FCLI_P|QJX|3|Imprimindo Relatorio de Clinicas"});
}

// Bounds for the order by name. A picked clinic arrives as "name - trade name", and the stored
// name CARLOS sorts before the text "CARLOS - CA", so comparing the two directly would drop the
// very clinic that was picked. With "%" as a wildcard, FABIO% would also bring in FABIOLA, 00005.
void TestClinicReports::nameRange_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QStringList>("codes");
    // The end bound is also a prefix: "F" takes in the names beginning with F.
    QTest::newRow("C to F") << "C" << "F" << QStringList{"00002", "00003", "00005"};
    // A clinic picked as the start bound is itself listed.
    QTest::newRow("picked start") << "CARLOS - CA" << "F" << QStringList{"00002", "00003", "00005"};
    QTest::newRow("picked on both ends") << "GAMA - G" << "GAMA - G" << QStringList{"00001"};
    // A typed "%" matches itself only.
    QTest::newRow("percent sign") << "FABIO%" << "FABIO%" << QStringList{"00003"};
}

void TestClinicReports::nameRange()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QStringList, codes);
    insertClinics();
    // The same range goes through the three kinds, since their statements are built differently.
    // The form is made anew each time, so no bound or statement carries over.
    for (int kind = 0; kind < 3; ++kind) {
        ScriptedMessages msgs;
        TFCLI_C form;
        form.show();
        form.RG_TIP->SetItemIndex(kind);
        form.RG_ORD->SetItemIndex(1);
        form.StartEdit(QStringLiteral("CLI"))->setText(start);
        form.EndEdit(QStringLiteral("CLI"))->setText(end);
        form.B_IMPRIMIRClick();
        QCOMPARE(msgs.texts(), QStringList());
        QStringList listed;
        for (const QString &row : TestDatabase::Rows(form.LastStatement()))
            listed << row.section(QLatin1Char('|'), 0, 0);
        QCOMPARE(listed, codes);
    }
}

// The order decides how the bounds compare: 00005 against 00002 as codes, M against C as names. An
// empty end sorts before "A" and is refused like any other reversed range.
void TestClinicReports::startGreaterThanEndIsRefused_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::newRow("codes") << 0 << "00005" << "00002";
    QTest::newRow("names") << 1 << "M" << "C";
    // An end bound emptied by a cancelled pick.
    QTest::newRow("empty end name") << 1 << "A" << "";
}

// The refusal must come before any work: no statement is built, nothing reaches the preview and
// nothing is logged.
void TestClinicReports::startGreaterThanEndIsRefused()
{
    QFETCH(int, order);
    QFETCH(QString, start);
    QFETCH(QString, end);
    ScriptedMessages msgs;
    TFCLI_C form;
    form.show();
    form.RG_ORD->SetItemIndex(order);
    // Used for the names too, although that field has no mask when the order is by name.
    SetMaskedText(form.StartEdit(QStringLiteral("CLI")), start);
    SetMaskedText(form.EndEdit(QStringLiteral("CLI")), end);
    form.B_IMPRIMIRClick();
    QCOMPARE(msgs.texts(), QStringList{"Clinica inicial maior que a final! Favor verificar."});
    QCOMPARE(msgs.shown().first().icon, MessageIcon::Error);
    QVERIFY(form.LastStatement().isEmpty());
    QVERIFY(m_previewed.pageCount() == 0 || m_previewed.title().isEmpty());
    QVERIFY(LogRows().isEmpty());
}

void TestClinicReports::clinicWithoutACity_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::newRow("full record") << 1 << "Cidade:";
    QTest::newRow("labels") << 2 << "CEP";
}

// 00002 has no city, so joining on ID_CID alone would lose it, and crossing it with the two cities
// could list it twice.
void TestClinicReports::clinicWithoutACity()
{
    QFETCH(int, kind);
    QFETCH(QString, text);
    insertClinics();
    TFCLI_C form;
    form.show();
    form.RG_TIP->SetItemIndex(kind);
    form.B_IMPRIMIRClick();
    // Listed once, with empty city and state.
    QCOMPARE(m_previewed.find(QStringLiteral("CARLOS")).size(), kind == 1 ? 2 : 1);
    // The caption is printed once per clinic, so five captions mean all five clinics are there.
    QCOMPARE(m_previewed.find(text).size(), 5);
    // Two clinics, 00001 and 00005, are in this city. The full record prints the name alone and
    // the labels print it with the state, so one of the two counts is 0 and the sum suits both
    // kinds.
    QCOMPARE(m_previewed.find(QStringLiteral("BELO HORIZONTE")).size() + m_previewed.find(QStringLiteral("BELO HORIZONTE / MG")).size(), 2);
    const QStringList rows = TestDatabase::Rows(form.LastStatement());
    // The filter also matches clinics whose city code is 00002. Taking the first match works
    // because the statement orders by clinic code, which puts 00002 ahead of 00003 and 00004.
    const QString carlos = rows.filter(QStringLiteral("00002|")).value(0);
    // The city columns come last: two empty ones in the full record leave "||" at the end, the
    // single one of the labels leaves "|".
    QVERIFY2(carlos.endsWith(kind == 1 ? QStringLiteral("||") : QStringLiteral("|")), qPrintable(carlos));
}

// A range narrower than the full one is set so that the "De ... até ..." line can be checked along
// with the title, margins, headings and one clinic's line.
void TestClinicReports::summaryLayout()
{
    insertClinics();
    TFCLI_C form;
    form.show();
    SetMaskedText(form.StartEdit(QStringLiteral("CLI")), QStringLiteral("00001"));
    SetMaskedText(form.EndEdit(QStringLiteral("CLI")), QStringLiteral("00002"));
    form.B_IMPRIMIRClick();
    QCOMPARE(m_previewed.title(), QStringLiteral("Relatório de Clinicas"));
    QCOMPARE(m_previewed.setup().margins.top, 10.0);
    QCOMPARE(m_previewed.setup().margins.left, 13.0);
    QCOMPARE(m_previewed.find(QStringLiteral("Listagem de Clinicas - Sintético")).size(), 1);
    QCOMPARE(m_previewed.find(QStringLiteral("De \"00001\" até \"00002\"")).size(), 1);
    const QList<QStringList> lines = Lines(m_previewed);
    QVERIFY(lines.contains(QStringList{"Código", "Nome", "Contato", "Telefone", "e-mail"}));
    QVERIFY(lines.contains(QStringList{"00001", "GAMA", "ANA", "(31)3333-4444", "g@x.com"}));
    // Positions are measured from the page's edge, so the left margin of 13 is taken off to get
    // the place inside the printed area.
    QVERIFY(m_previewed.find(QStringLiteral("(31)3333-4444")).first().rect.left() - 13 > 96);
    QCOMPARE(AppState().Tela, QStringLiteral("FCLI_C"));
}

// Checks the full record by what is unique to 00001: phone, mobile, postal code and date each
// occur once on the pages, in their display form, such as 30130-001 for the stored 30130001.
void TestClinicReports::recordBlocks()
{
    insertClinics();
    TFCLI_C form;
    form.show();
    form.RG_TIP->SetItemIndex(1);
    form.B_IMPRIMIRClick();
    QCOMPARE(m_previewed.find(QStringLiteral("Listagem de Clinicas - Analítico")).size(), 1);
    QCOMPARE(m_previewed.find(QStringLiteral("(31)3333-4444")).size(), 1);
    QCOMPARE(m_previewed.find(QStringLiteral("(31)9888-7777")).size(), 1);
    QCOMPARE(m_previewed.find(QStringLiteral("30130-001")).size(), 1);
    QCOMPARE(m_previewed.find(QStringLiteral("02/01/2024")).size(), 1);
    // The value stands 2.6 mm under its caption, and the blocks follow each
    // other every 27 mm or little more.
    const PageText code = m_previewed.find(QStringLiteral("Código")).first();
    const PageText first = m_previewed.find(QStringLiteral("00001")).first();
    const PageText second = m_previewed.find(QStringLiteral("00002")).first();
    QVERIFY(qAbs(first.rect.top() - code.rect.top() - 2.6) < 0.01);
    // Measured from the code of one clinic to the code of the next, which is the height of a whole
    // block.
    const double step = second.rect.top() - first.rect.top();
    QVERIFY2(step >= 27 && step <= 29.5, qPrintable(QString::number(step)));
    QCOMPARE(m_previewed.find(QStringLiteral("Quantidade de Registros Listados:")).size(), 1);
}

// Label sheets leave no room for drift, so positions are compared to a hundredth of a millimetre,
// measured from the corner set by the left and top margins.
void TestClinicReports::labelPositions()
{
    insertClinics();
    TFCLI_C form;
    form.show();
    form.RG_TIP->SetItemIndex(2);
    form.B_IMPRIMIRClick();
    QCOMPARE(m_previewed.setup().margins.top, 12.5);
    QCOMPARE(m_previewed.setup().margins.bottom, 9.0);
    QCOMPARE(m_previewed.setup().margins.left, 4.0);
    // The first label (ALFA, by code order 00001 GAMA) at the page's corner.
    const QPointF corner(4, 12.5);
    // A text that is not on the page gives (-1, -1), which none of the expected positions equals,
    // so the check fails instead of reading from an empty list.
    const auto at = [&](const QString &text) {
        const QList<PageText> found = m_previewed.find(text);
        return found.isEmpty() ? QPointF(-1, -1) : found.first().rect.topLeft() - corner;
    };
    const auto near = [](QPointF a, QPointF b) { return qAbs(a.x() - b.x()) < 0.01 && qAbs(a.y() - b.y()) < 0.01; };
    QVERIFY(near(at(QStringLiteral("GAMA")), QPointF(2.6, 4)));
    // Street, number and complement joined into one line by the statement's street expression.
    QVERIFY(near(at(QStringLiteral("RUA A , 10 - SALA 1")), QPointF(2.6, 9.3)));
    QVERIFY(near(at(QStringLiteral("CENTRO")), QPointF(2.6, 13.2)));
    QVERIFY(near(at(QStringLiteral("BELO HORIZONTE / MG")), QPointF(30.4, 13.2)));
    QVERIFY(near(at(QStringLiteral("30130-001")), QPointF(10.6, 18.5)));
    // The second label, 64.6 + 4 mm to the right.
    QVERIFY(near(at(QStringLiteral("CARLOS")), QPointF(68.6 + 2.6, 4)));
    QCOMPARE(LogRows(), QStringList{"FCLI_P|QJX|3|Imprimindo Relatorio de Clinicas"});
}

// The first data row as the sheet holds it. Phones are written in display form, while CNPJ and
// postal code stay bare digits. The date is a real date cell: spreadsheets count days, 1 January
// 2024 is 45292, so 2 January reads "#45293". The code has no "#" because it is text and keeps its
// zeros.
void TestClinicReports::spreadsheet_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<QStringList>("first");
    QTest::newRow("summary") << 0 << QStringList{"Código", "Nome", "Contato", "Telefone", "e-mail"}
                             << QStringList{"00001", "GAMA", "ANA", "(31)3333-4444", "g@x.com"};
    QTest::newRow("full record")
        << 1
        << QStringList{"Código", "Cadastro", "Tipo", "Nome / Razão Social", "Contato", "Telefone", "Celular", "Fax",
                       "Site", "e-mail (Geral)", "e-mail", "Nome Fant. / Apelido", "Insc. Est. / C.I", "CNPJ / CPF",
                       "Insc. Mun. / Outro", "CEP", "Logadouro", "Nº", "Comp.", "Bairro", "Cidade", "Estado", "Obs"}
        << QStringList{"00001", "#45293", "Jurídica", "GAMA", "ANA", "(31)3333-4444", "(31)9888-7777", "", "",
                       "g@x.com", "", "G", "", "11222333000181", "", "30130001", "RUA A", "10", "SALA 1", "CENTRO",
                       "BELO HORIZONTE", "MG", ""};
}

// With the spreadsheet box ticked the run writes and opens a file and sends nothing to the
// preview, but is logged like a printed report.
void TestClinicReports::spreadsheet()
{
    QFETCH(int, kind);
    QFETCH(QStringList, headers);
    QFETCH(QStringList, first);
    insertClinics();
    ScriptedMessages msgs;
    TFCLI_C form;
    form.show();
    form.RG_TIP->SetItemIndex(kind);
    form.CB_Excel->setChecked(true);
    form.B_IMPRIMIRClick();
    QCOMPARE(m_previewed.pageCount(), 0);
    QCOMPARE(m_opened.size(), 1);
    QCOMPARE(msgs.texts(), QStringList{SpreadsheetExportedText(m_opened.first())});
    const QMap<QString, QString> cells = sheetCells(m_opened.first());
    // Row 1 holds the title and the range, row 2 the headings, and the clinics start in row 3.
    QCOMPARE(cells.value(QStringLiteral("A1")), (kind == 0 ? QStringLiteral("Listagem de Clinicas - Sintético")
                                                           : QStringLiteral("Listagem de Clinicas - Analítico"))
                                                    + QStringLiteral("  -  De 00000 até 99999"));
    QStringList shownHeaders, shownFirst;
    for (int c = 0; c < headers.size(); ++c) {
        // Single letters are enough: the widest sheet has 23 columns, A to W.
        const QString column = c < 26 ? QString(QChar(u'A' + c)) : QString();
        shownHeaders << cells.value(column + QStringLiteral("2"));
        shownFirst << cells.value(column + QStringLiteral("3"));
    }
    QCOMPARE(shownHeaders, headers);
    QCOMPARE(shownFirst, first);
    // Five clinics from row 3 on end in row 7, and row 8 must have no code, so no clinic is
    // missing or doubled.
    QCOMPARE(cells.value(QStringLiteral("A7")), QStringLiteral("00005"));
    QVERIFY(!cells.contains(QStringLiteral("A8")));
    QCOMPARE(LogRows(), QStringList{"FCLI_P|QJX|3|Imprimindo Relatorio de Clinicas"});
}

// The box is ticked before labels are chosen, so the test sees it cleared as well as disabled; a
// tick left on a disabled box could still send the labels to a spreadsheet. Going back to the
// summary makes it available again.
void TestClinicReports::labelsHaveNoSpreadsheet()
{
    TFCLI_C form;
    form.show();
    form.CB_Excel->setChecked(true);
    form.RG_TIP->SetItemIndex(2);
    QVERIFY(!form.CB_Excel->isEnabled());
    QVERIFY(!form.CB_Excel->isChecked());
    form.RG_TIP->SetItemIndex(0);
    QVERIFY(form.CB_Excel->isEnabled());
}

QTEST_MAIN(TestClinicReports)
#include "tst_clinic_reports.moc"
