// The CAT reports: the two statements, the company range by code and by
// name, the refused periods, the list and count previews, and both sheets
// read back with their totals.
#include "registers/register_fixture.h"
#include "common/clock.h"
#include "common/report/spreadsheet_export.h"
#include "services/work_accident_report_config.h"
#include "support/scripted_messages.h"
#include "support/xlsx_reader.h"

#include <QDateEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace RegisterFixture;

// The two hooks set up in initTestCase() write into m_opened and m_previewed, and init() empties
// both before each test. The companies and CAT records are inserted once and the tests only read
// them, so the expected counts hold in whatever order the tests run.
class TestWorkAccidentReports : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void statements();
    void companyRange_data();
    void companyRange();
    void invertedInputsRefused();
    void previews();
    void sheets_data();
    void sheets();

private:
    // Receives the exported sheets and is deleted with the test object.
    QTemporaryDir m_sheets;
    QStringList m_opened;
    ReportDocument m_previewed;
};

void TestWorkAccidentReports::initTestCase()
{
    // A skip here skips the whole suite, since Qt runs no test function after initTestCase() has
    // skipped.
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    ReportConfigForm::SetSpreadsheetFolder(m_sheets.path());
    // Records the path instead of starting a spreadsheet program; returning true reports the file
    // as opened.
    SetFileOpener([this](const QString &path) {
        m_opened << path;
        return true;
    });
    // Keeps a copy of the last document previewed, so a test can search it after the button
    // handler returns.
    ReportPreview::SetInterceptor([this](const ReportDocument &doc) { m_previewed = doc; });
    // Only 00001 has a CNPJ, which shows how each report writes it. 00004 has no CAT record, so no
    // expected list may contain ECHO SA.
    TestDatabase::Exec(QStringLiteral(
        "INSERT INTO EMP (ID_EMP, TIP, NOM, FAN, DAT_C, ESTAB, STATUS, USR, CNPJ) VALUES "
        "('00001', 'Jurídica', 'ACME LTDA', 'ACME', CURRENT_DATE, 'Único', 'Ativo', '', '12345678000199'), "
        "('00002', 'Jurídica', 'BRAVO SA', 'B', CURRENT_DATE, 'Único', 'Ativo', '', ''), "
        "('00003', 'Jurídica', 'DELTA SA', 'D', CURRENT_DATE, 'Único', 'Ativo', '', ''), "
        "('00004', 'Jurídica', 'ECHO SA', 'E', CURRENT_DATE, 'Único', 'Ativo', '', '')"));
    TestDatabase::Exec(QStringLiteral(
        "INSERT INTO ASS (ID_ASS, MAT, NOM, DAT_C, DAT_F, ID_EMP, ASS_SIN, ASS_CLU, ASS_AUT, ASS_APO, STRETCH, SEX, "
        "ID_CADGER) VALUES ('00010', '00010', 'MARIA SILVA', CURRENT_DATE, CURRENT_DATE, '00001', 'Sim', 'Não', 'Não', "
        "'Não', 'Sim', 'Feminino', '000000')"));
    // 4 has a member without a row: counted, not listed.
    TestDatabase::Exec(QStringLiteral(
        "Insert Into CAT Values "
        "('000001', 'N1', '2024-03-05', 'Empresa', '00001', '00010', '', '2024-03-01', 'Sim', 'Acidente', '', '', "
        "'', '', ''), "
        "('000002', 'N2', '2024-03-20', 'Sindicato', '00003', '00000', 'JOSE', '2024-02-28', 'Não', 'Doença', '', "
        "'', '', '', ''), "
        "('000003', 'N3', '2024-03-06', 'Empresa', '00002', '00010', '', '2024-03-02', 'Sim', 'Acidente', '', '', "
        "'', '', ''), "
        "('000004', 'N4', '2024-03-07', 'Empresa', '00001', '00077', '', '2024-03-02', 'Sim', 'Acidente', '', '', "
        "'', '', '')"));
}

// Qt calls this before each data row too, so each row starts with no opened files, an empty
// preview and an empty log.
void TestWorkAccidentReports::init()
{
    UseBuiltInUser();
    TestDatabase::Exec(QStringLiteral("Delete From SEG_HIS"));
    // The form takes its default period from this day: 15 March 2024 gives 1 to 31 March, which
    // covers the DAT_E of all four records.
    Clock::Fix(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
    m_opened.clear();
    m_previewed = ReportDocument();
}

// Runs after a failed check as well, so the fixed March time does not stay set past the test that
// needed it.
void TestWorkAccidentReports::cleanup()
{
    Clock::Fix(QDateTime());
}

void TestWorkAccidentReports::statements()
{
    TFCAT_C form;
    form.show();
    QCOMPARE(form.EditDAT_I->date(), QDate(2024, 3, 1));
    QCOMPARE(form.EditDAT_F->date(), QDate(2024, 3, 31));
    // Statement() returns the select and its ordering as two strings. The untouched company bounds
    // add no condition to the text.
    QCOMPARE(form.Statement(),
             (QStringList{"Select CAT.ID_CAT, CAT.DAT_E as CATDAT_E, CAT.DAT_A as CATDAT_A, CAT.AFAST as AFAST, "
                          "CAT.ACID_TIP as ACID_TIP, EMP.NOM as EMPNOM, IF(CAT.ID_ASS = '00000',CAT.NAOASS,ASS.NOM) as "
                          "ASSNOM From CAT, EMP, ASS Where (CAT.ID_EMP = EMP.ID_EMP) and (CAT.ID_ASS = ASS.ID_ASS) and "
                          "(CAT.DAT_E >= '2024-03-01') and (CAT.DAT_E <= '2024-03-31')",
                          "Order By EMP.ID_EMP"}));
    // Index 1 turns the listing into a count per company, and R_DAT2 moves the period from DAT_E
    // to DAT_A. The count does not join ASS.
    form.RG_TIP->SetItemIndex(1);
    form.R_DAT2->setChecked(true);
    QCOMPARE(form.Statement(),
             (QStringList{"Select Count(CAT.ID_EMP) as QNTDE, CAT.ID_CAT, CAT.ID_EMP as CATID_EMP, EMP.NOM as EMPNOM, "
                          "EMP.CNPJ as EMPCNPJ FROM CAT, EMP where (CAT.ID_EMP = EMP.ID_EMP)  and (CAT.DAT_A >= "
                          "'2024-03-01') and (CAT.DAT_A <= '2024-03-31') Group by CAT.ID_EMP",
                          "Order By EMP.ID_EMP"}));
}

void TestWorkAccidentReports::companyRange_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("companies");
    QTest::newRow("defaults, by code") << 0 << "00000" << "99999" << QStringList{"ACME LTDA", "BRAVO SA", "DELTA SA"};
    QTest::newRow("defaults, by name") << 1 << "A" << "Z" << QStringList{"ACME LTDA", "BRAVO SA", "DELTA SA"};
    QTest::newRow("codes") << 0 << "00002" << "00003" << QStringList{"BRAVO SA", "DELTA SA"};
    // Compared as plain text, "DELTA SA" sorts after "D" and would drop out, so the upper bound
    // has to take in the names that begin with it.
    QTest::newRow("B to D takes DELTA") << 1 << "B" << "D" << QStringList{"BRAVO SA", "DELTA SA"};
    // The bound here is NOM and FAN joined by " - ", yet it must still match the company whose NOM
    // is just "DELTA SA".
    QTest::newRow("picked as both bounds") << 1 << "DELTA SA - D" << "DELTA SA - D" << QStringList{"DELTA SA"};
}

void TestWorkAccidentReports::companyRange()
{
    QFETCH(int, order);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QStringList, companies);
    TFCAT_C form;
    form.show();
    form.RG_TIP->SetItemIndex(1);
    form.RG_ORD->SetItemIndex(order);
    // Setting the index is followed by the handler itself, and both come before the bounds are
    // typed, so the handler works on the defaults and not on the row's values.
    form.RG_ORDClick();
    form.StartEdit(QStringLiteral("EMP"))->setText(from);
    form.EndEdit(QStringLiteral("EMP"))->setText(to);
    if (from == QLatin1String("00000") || from == QLatin1String("A"))
        QVERIFY(!form.Statement().first().contains(QStringLiteral("EMP.NOM >")));
    // Runs the generated SQL on the server, so the row checks which companies come back and in
    // what order, not how the condition is worded.
    const QStringList rows = TestDatabase::Rows(form.Statement().join(QLatin1Char('\n')));
    QStringList names;
    // Field 3, counted from zero, is EMPNOM: the count, ID_CAT and CATID_EMP come before it.
    for (const QString &r : rows)
        names << r.section(QLatin1Char('|'), 3, 3);
    QCOMPARE(names, companies);
}

// Both ranges start out inverted, yet the first click gives only the company message, so that
// check comes first and stops the print. With the company end raised to 00009, the second click
// reaches the date check.
void TestWorkAccidentReports::invertedInputsRefused()
{
    ScriptedMessages msgs;
    TFCAT_C form;
    form.show();
    form.StartEdit(QStringLiteral("EMP"))->setText(QStringLiteral("00003"));
    form.EndEdit(QStringLiteral("EMP"))->setText(QStringLiteral("00001"));
    form.EditDAT_F->setDate(QDate(2024, 2, 1));
    form.B_IMPRIMIRClick();
    form.EndEdit(QStringLiteral("EMP"))->setText(QStringLiteral("00009"));
    form.B_IMPRIMIRClick();
    QCOMPARE(msgs.texts(), (QStringList{"Empresa inicial maior que a final! Favor verificar.",
                                        "Data inicial maior que data final!"}));
    // The document is still the empty one from init(), and a refused print leaves no log entry
    // either.
    QCOMPARE(m_previewed.pageCount(), 0);
    QVERIFY(LogRows().isEmpty());
}

void TestWorkAccidentReports::previews()
{
    TFCAT_C form;
    form.show();
    form.B_IMPRIMIRClick();
    QCOMPARE(m_previewed.title(), QStringLiteral("Relatório de CAT (Saude do Trabalho)"));
    QList<QStringList> lines = Lines(m_previewed);
    QVERIFY(lines.contains(QStringList{"ACME LTDA", "MARIA SILVA", "05/03/2024", "01/03/2024", "Sim", "Acidente"}));
    // This record has member 00000, so the name comes from the CAT record's own NAOASS and not
    // from ASS.
    QVERIFY(lines.contains(QStringList{"DELTA SA", "JOSE", "20/03/2024", "28/02/2024", "Não", "Doença"}));
    QVERIFY(!m_previewed.find(QStringLiteral("Data de Emissão")).isEmpty());
    QVERIFY(!m_previewed.find(QStringLiteral("De 01/03/2024 Até 31/03/2024")).isEmpty());
    QVERIFY(!m_previewed.find(QStringLiteral("De 00000 Até 99999")).isEmpty());
    // Checked before the second print, while the log holds just the first one.
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FCAT_P|QJX|3|Imprimindo Relatorio de CAT")});

    form.RG_TIP->SetItemIndex(1);
    form.B_IMPRIMIRClick();
    lines = Lines(m_previewed);
    // The 2 counts records 000001 and 000004. The preview punctuates the CNPJ, while the sheet
    // keeps its bare digits.
    QVERIFY(lines.contains(QStringList{"00001", "ACME LTDA", "12.345.678/0001-99", "2"}));
    QVERIFY(!m_previewed.find(QStringLiteral(">> Dados das Empresas")).isEmpty());
}

void TestWorkAccidentReports::sheets_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<QStringList>("firstRow");
    QTest::addColumn<QString>("totalCell");
    QTest::addColumn<QString>("total");
    // Title and headers fill rows 1 and 2 and three records fill rows 3 to 5, so the total lands
    // in row 6.
    QTest::newRow("Listagem") << 0
                              << QStringList{"Código", "Empressa", "Associado", "Emissão", "Ocorrência", "Afastado", "Tipo"}
                              << QStringList{"000001", "ACME LTDA", "MARIA SILVA"} << "F6" << "3";
    // Three companies again end at row 5; the total adds their counts, 2 + 1 + 1 = 4.
    QTest::newRow("Qtde Empresas") << 1 << QStringList{"Código", "Empresa", "CNPJ", "Quantidade"}
                                   << QStringList{"00001", "ACME LTDA", "12345678000199"} << "C6" << "4";
}

void TestWorkAccidentReports::sheets()
{
    QFETCH(int, kind);
    QFETCH(QStringList, headers);
    QFETCH(QStringList, firstRow);
    QFETCH(QString, totalCell);
    QFETCH(QString, total);
    ScriptedMessages msgs;
    TFCAT_C form;
    form.show();
    form.RG_TIP->SetItemIndex(kind);
    form.CB_Excel->setChecked(true);
    form.B_IMPRIMIRClick();
    QCOMPARE(m_opened.size(), 1);
    const QMap<QString, Cell> cells = readCells(m_opened.first());
    QCOMPARE(cells.value(QStringLiteral("A1")).value, QStringLiteral("Relatório de CAT  -  De 01/03/2024 até 31/03/2024"));
    // Column letters are counted up from A, which works for up to 26 columns.
    for (int c = 0; c < headers.size(); ++c)
        QCOMPARE(cells.value(QChar(u'A' + c) + QStringLiteral("2")).value, headers.at(c));
    for (int c = 0; c < firstRow.size(); ++c)
        QCOMPARE(cells.value(QChar(u'A' + c) + QStringLiteral("3")).value, firstRow.at(c));
    QCOMPARE(cells.value(totalCell).value, QStringLiteral("Total"));
    // The next column in the same row: "F6" gives "G6". This too needs a single-letter column.
    const QString beside = QString(QChar(totalCell.at(0).unicode() + 1)) + totalCell.mid(1);
    QCOMPARE(cells.value(beside).value, total);
}

// The forms are widgets, so the suite needs the QApplication this macro creates when Qt Widgets is
// in use.
QTEST_MAIN(TestWorkAccidentReports)
#include "tst_work_accident_reports.moc"
