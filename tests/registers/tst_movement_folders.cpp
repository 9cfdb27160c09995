// Movement folders: the row the form writes, one folder per name, the person
// kind's captions and masks, the search by registration date, the references
// that keep a folder, the printed list, and the report configuration's
// statements, its label page of one folder and its spreadsheet.
#include "register_fixture.h"
#include "app/picker_launchers.h"
#include "common/clock.h"
#include "common/sql.h"
#include "common/report/spreadsheet_export.h"
#include "common/widgets/city_block.h"
#include "common/widgets/lookup_pair.h"
#include "registers/movement_folder_form.h"
#include "registers/movement_folder_report_config.h"
#include "support/scripted_messages.h"
#include "support/xlsx_reader.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

using namespace RegisterFixture;

// Declared by hand here. folderSearchReturnsTheChosenKey calls it before it opens the folder
// search.
void RegisterRegistersForms();

namespace {

// Exposes the statements the form writes, to compare them with the known texts.
class FolderProbe : public TFPMV_P {
public:
    using TFPMV_P::InsertStatement;
    using TFPMV_P::UpdateStatement;
};

// The summary statement without its Where and Order By, which the data rows append. It is compared
// character by character, so the uneven spacing around "=ATI.ID_ATI" has to stay. The left joins
// keep folders whose activity or city has no match.
const QString kSintetico = QStringLiteral(
    "SELECT PMV.*, ATI.NOM AS ATINOM,CID.NOM AS CIDNOM FROM PMV LEFT JOIN ATI ON PMV.ID_ATI =ATI.ID_ATI "
    "LEFT JOIN CID ON PMV.ID_CID = CID.ID_CID");
// The street expression comes from StreetLineSql, the rest is fixed text. A change inside that
// function therefore does not fail the comparison of statements; labelPageOfOneFolder, which
// compares the printed street line, is the test that pins its result.
const QString kEtiquetas =
    QStringLiteral("Select PMV.ID_PMV, PMV.NOM, ") + StreetLineSql(QStringLiteral("PMV"), QStringLiteral("LGR"))
    + QStringLiteral(" AS ENDER, PMV.BAI, PMV.CEP, Concat(CID.NOM, ' / ', CID.EST) as CIDEST From PMV LEFT JOIN CID ON PMV.ID_CID = CID.ID_CID");

// Writes a folder straight into the table, past the form's checks and log. Many tests rely on the
// fixed values below: the phones appear formatted in grids and reports, and the default date shows
// as 10/01/2024, or as 45301 in the spreadsheet.
void insertFolder(const QString &key, const QString &name, const QString &activity, const QString &city,
                  const QString &date = QStringLiteral("2024-01-10"))
{
    // Names its columns, so those left out (FAN, IE, IM, SITE, MAIL, FAX, OBS, CODSIN) take the
    // table's defaults. The values must follow the order of this list, in which the city comes
    // before the street and the activity after the complement.
    TestDatabase::Exec(QStringLiteral("Insert Into PMV (ID_PMV, TIP, NOM, DAT_C, CON, CEL, TEL, CEP, ID_CID, BAI, LGR, "
                                      "NUM, CMP, ID_ATI, CNPJ, EMAIL) Values (")
                       + SqlQuote(key) + QStringLiteral(", 'Jurídica', ") + SqlQuote(name) + QStringLiteral(", ")
                       + SqlQuote(date) + QStringLiteral(", 'ANA', '3199998888', '3132221111', '30140071', ")
                       + SqlQuote(city) + QStringLiteral(", 'CENTRO', 'RUA DA BAHIA', '1148', 'SALA 5', ")
                       + SqlQuote(activity) + QStringLiteral(", '11222333000181', 'pasta@sind.org.br')"));
}

// Presses Imprimir on a report configuration and returns the previewed document.
ReportDocument Run(ReportConfigForm *form)
{
    // Stays a default document if nothing is previewed. spreadsheetReadBack counts on that when it
    // expects zero pages.
    ReportDocument printed;
    // The interceptor holds a reference to the local document above, so it must not outlive this
    // function.
    const ReportPreview::Interceptor previous =
        ReportPreview::SetInterceptor([&printed](const ReportDocument &doc) { printed = doc; });
    // Calls the click handler directly, and the document is expected to be filled by the time it
    // returns.
    form->B_IMPRIMIRClick();
    ReportPreview::SetInterceptor(previous);
    return printed;
}

} // namespace

// Qt Test runs the private slots in the order declared and feeds each test from the slot of the
// same name ending in _data. The class has no fields: what passes between tests is the database,
// the clock and the application state, and init() resets the tables before each test function and
// each data row.
class TestMovementFolders : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void newFolderIsWrittenPositionally();
    void nextKey_data();
    void nextKey();
    void oneFolderPerName_data();
    void oneFolderPerName();
    void alterationRewritesTheRow();
    void invalidDocumentIsAskedAboutAndSaved();
    void personKind_data();
    void personKind();
    void searchStatement_data();
    void searchStatement();
    void impossibleDateEmptiesTheList();
    void referencedFolderIsKept_data();
    void referencedFolderIsKept();
    void unreferencedFolderIsDeleted();
    void printedList();
    void folderSearchReturnsTheChosenKey();
    void reportStatement_data();
    void reportStatement();
    void summaryListsFoldersWithoutActivity();
    void labelPageOfOneFolder();
    void spreadsheetOnlyForListings();
    void spreadsheetReadBack_data();
    void spreadsheetReadBack();
};

void TestMovementFolders::initTestCase()
{
    // A skip inside initTestCase skips all the test functions, so a machine without a server
    // reports no failures.
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    UseBuiltInUser();
    // New folders take their registration date from this clock, which is why
    // newFolderIsWrittenPositionally can expect '2024-03-05' as fixed text.
    Clock::Fix(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
}

void TestMovementFolders::cleanupTestCase()
{
    Clock::Fix(QDateTime());
}

// Leaves two lookup rows and no folders. A test that needs a folder inserts its own.
void TestMovementFolders::init()
{
    // COB_CB, COB_PRE, CONFIX and LAN are the tables where referencedFolderIsKept plants its
    // references, with the fixed key 000001. A row left behind would clash with a later insert or
    // keep folder 007 from being deleted in unreferencedFolderIsDeleted.
    for (const QString &t : {QStringLiteral("PMV"), QStringLiteral("SEG_HIS"), QStringLiteral("COB_CB"),
                             QStringLiteral("COB_PRE"), QStringLiteral("CONFIX"), QStringLiteral("LAN"),
                             QStringLiteral("ATI"), QStringLiteral("CID")})
        TestDatabase::Exec(QStringLiteral("Delete From ") + t);
    // PAR and TIP_COB keep their rows and lose only the reference to a folder, because
    // referencedFolderIsKept sets it with an Update, which needs a row to exist.
    TestDatabase::Exec(QStringLiteral("Update PAR Set ID_PMV = ''"));
    TestDatabase::Exec(QStringLiteral("Update TIP_COB Set ID_PMV = ''"));
    TestDatabase::Exec(QStringLiteral("Insert Into ATI (ID_ATI, NOM) Values ('00001', 'ATIVIDADES SINDICAIS')"));
    // Inserted by position, so the five values depend on the column order of CID. The third one is
    // the state that the form and the labels show as MG.
    TestDatabase::Exec(QStringLiteral("Insert Into CID Values ('00001', 'BELO HORIZONTE', 'MG', '', '1')"));
}

// Checks the statement text first and then saves through the button, so both the wording and the
// row that reaches the table are covered.
void TestMovementFolders::newFolderIsWrittenPositionally()
{
    ScriptedMessages msgs;
    auto form = Open<FolderProbe>();
    Click(form.get(), QStringLiteral("B_NOVO"));
    // A new folder starts as Jurídica without any choice by the user, and the expected insert
    // below carries that value.
    QCOMPARE(form->ComboField(QStringLiteral("EditTIP"))->currentText(), QStringLiteral("Jurídica"));
    const auto set = [&form](const char *field, const QString &value) {
        form->SetFieldValue(QString::fromLatin1(field), value);
    };
    set("EditNOM", QStringLiteral("SINDICATO DOS TRABALHADORES"));
    set("EditFAN", QStringLiteral("SINDTRAB"));
    set("EditCNPJ", QStringLiteral("11222333000181"));
    set("EditIE", QStringLiteral("0620123450099"));
    set("EditSITE", QStringLiteral("www.sindtrab.org.br"));
    set("EditEMAIL", QStringLiteral("geral@sindtrab.org.br"));
    set("EditCON", QStringLiteral("ANA"));
    set("EditCEL", QStringLiteral("3199998888"));
    set("EditTEL", QStringLiteral("3132221111"));
    set("EditCEP", QStringLiteral("30140071"));
    set("EditBAI", QStringLiteral("CENTRO"));
    set("EditLGR", QStringLiteral("RUA DA BAHIA"));
    set("EditNUM", QStringLiteral("1148"));
    set("EditOBS", QStringLiteral("Filial"));
    set("EditCODSIN", QStringLiteral("123456789012"));
    // The short code "1" has to find the city stored as 00001: the lookup pads it to five digits,
    // and the padded code is what the insert writes.
    form->CID->ShowCode(QStringLiteral("1"));
    form->ATI->ShowCode(QStringLiteral("00001"));
    QCOMPARE(form->CID->Name(), QStringLiteral("BELO HORIZONTE"));
    // The insert has no column list, so each of the 24 values must stand in its column's place.
    // Fields left blank, such as the fax between the telephone and the CEP, still need their '' or
    // everything after them would shift by one column.
    QCOMPARE(form->InsertStatement(QStringLiteral("001")),
             QStringLiteral("Insert Into PMV Values ('001', 'Jurídica', 'SINDICATO DOS TRABALHADORES', 'SINDTRAB', "
                            "'2024-03-05', '11222333000181', '0620123450099', '', 'www.sindtrab.org.br', "
                            "'geral@sindtrab.org.br', 'ANA', '', '3199998888', '3132221111', '', '30140071', '00001', "
                            "'CENTRO', 'RUA DA BAHIA', '1148', '', 'Filial', '00001', '123456789012')"));
    Click(form.get(), QStringLiteral("B_GRAVAR"));
    // The CNPJ typed above has valid check digits, so saving must raise no question.
    QVERIFY2(msgs.shown().isEmpty(), qPrintable(msgs.texts().join('\n')));
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Concat(ID_PMV, '|', NOM, '|', ID_CID, '|', ID_ATI) From PMV")),
             QStringLiteral("001|SINDICATO DOS TRABALHADORES|00001|00001"));
    // A log row reads form, key, action number and text. In this file 0 goes with an insert, 1
    // with an alteration, 2 with a deletion and 3 with printing.
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FPMV|001|0|Incluido registro")});
    // Ready for the next folder.
    QVERIFY(form->InEditMode());
    QVERIFY(form->LineField(QStringLiteral("EditNOM"))->text().isEmpty());
    QVERIFY(form->CID->Name().isEmpty());
}

// The next key is the greatest one plus one, padded to three digits: 041 gives 42, written 042.
// After 999 the next number would need a fourth digit, so the folder is refused.
void TestMovementFolders::nextKey_data()
{
    QTest::addColumn<QString>("greatest"); // empty: no folder yet
    QTest::addColumn<QString>("key");      // empty: refused
    QTest::newRow("first folder") << "" << "001";
    QTest::newRow("after 041") << "041" << "042";
    QTest::newRow("after 999") << "999" << "";
}

void TestMovementFolders::nextKey()
{
    QFETCH(QString, greatest);
    QFETCH(QString, key);
    // The first row inserts nothing, which covers numbering on an empty table.
    if (!greatest.isEmpty())
        insertFolder(greatest, QStringLiteral("PASTA ") + greatest, QString(), QString());
    ScriptedMessages msgs;
    auto form = Open<TFPMV_P>();
    form->B_NOVOClick();
    form->SetFieldValue(QStringLiteral("EditNOM"), QStringLiteral("NOVA PASTA"));
    form->ComboField(QStringLiteral("EditTIP"))->setCurrentIndex(-1); // no document check
    form->B_GRAVARClick();
    // Looks the folder up by name, since its key is what is being tested. When the save is refused
    // no such row exists, and the result must equal the empty key of the data row.
    const QString stored = TestDatabase::Scalar(QStringLiteral("Select ID_PMV From PMV Where NOM = 'NOVA PASTA'"));
    QCOMPARE(stored, key);
    if (key.isEmpty())
        QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Não é possivel cadastrar mais Pastas de Movimentação.Favor "
                                                          "entrar em contato com o suporte do software!")});
}

void TestMovementFolders::oneFolderPerName_data()
{
    QTest::addColumn<QString>("altering"); // empty: a new folder
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");  // empty: saved
    // The code in the message is that of the folder already holding the name, so it is 001 even
    // when 002 is the one being altered.
    const QString taken =
        QStringLiteral("Pasta de Movimentação já cadastrada com o Código [ '001' ]! Favor verificar.");
    QTest::newRow("new, taken name") << "" << "SINDICATO" << taken;
    QTest::newRow("altered to a taken name") << "002" << "SINDICATO" << taken;
    // Shows that the search for a duplicate leaves out the row being altered; otherwise no folder
    // could be saved again under its own name.
    QTest::newRow("altered, own name kept") << "001" << "SINDICATO" << "";
    QTest::newRow("no name") << "" << ""
                             << "Nenhuma Pasta de Movimentação informada! Favor verificar.";
}

void TestMovementFolders::oneFolderPerName()
{
    QFETCH(QString, altering);
    QFETCH(QString, name);
    QFETCH(QString, message);
    insertFolder(QStringLiteral("001"), QStringLiteral("SINDICATO"), QString(), QString());
    insertFolder(QStringLiteral("002"), QStringLiteral("FEDERACAO"), QString(), QString());
    ScriptedMessages msgs;
    msgs.answer(true);
    auto form = Open<TFPMV_P>();
    // An empty key starts a new folder, any other opens that row for alteration.
    StartEdit(form.get(), altering);
    form->SetFieldValue(QStringLiteral("EditNOM"), name);
    // A valid document keeps the CNPJ question out of the messages, so that the name check is the
    // only thing that can speak. This matters for the new folder, whose field would otherwise be
    // empty.
    form->SetFieldValue(QStringLiteral("EditCNPJ"), QStringLiteral("11222333000181"));
    form->B_GRAVARClick();
    if (message.isEmpty()) {
        QVERIFY2(msgs.shown().isEmpty(), qPrintable(msgs.texts().join('\n')));
        QVERIFY(!form->InEditMode());
    } else {
        // A refused save leaves the form in edit mode, so the user can correct the name and try
        // again.
        QCOMPARE(msgs.texts(), QStringList{message});
        QVERIFY(form->InEditMode());
    }
    // Holds for all the data rows: the refused saves change nothing, and the accepted one writes
    // the name that was already there.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select NOM From PMV Order By ID_PMV")),
             (QStringList{QStringLiteral("SINDICATO"), QStringLiteral("FEDERACAO")}));
}

void TestMovementFolders::alterationRewritesTheRow()
{
    insertFolder(QStringLiteral("001"), QStringLiteral("SINDICATO"), QStringLiteral("00001"), QStringLiteral("00001"));
    auto form = Open<FolderProbe>();
    StartEdit(form.get(), QStringLiteral("001"));
    // Opening the row must resolve the stored codes into the names beside them, not only copy the
    // codes.
    QCOMPARE(form->ATI->Name(), QStringLiteral("ATIVIDADES SINDICAIS"));
    QCOMPARE(form->CID->State(), QStringLiteral("MG"));
    form->SetFieldValue(QStringLiteral("EditCON"), QStringLiteral("BETO"));
    form->SetFieldValue(QStringLiteral("EditTEL"), QStringLiteral("3133334444"));
    // The update rewrites all the columns but the key, including those the user did not touch. The
    // registration date stays 2024-01-10 rather than moving to the fixed clock's day, and the
    // columns insertFolder left out are written as ''.
    QCOMPARE(form->UpdateStatement(QStringLiteral("001")),
             QStringLiteral("Update PMV Set NOM='SINDICATO', TIP='Jurídica', FAN='', DAT_C='2024-01-10', "
                            "CNPJ='11222333000181', IE='', IM='', SITE='', EMAIL='pasta@sind.org.br', CON='BETO', "
                            "MAIL='', CEL='3199998888', TEL='3133334444', FAX='', CEP='30140071', ID_CID='00001', "
                            "BAI='CENTRO', LGR='RUA DA BAHIA', NUM='1148', CMP='SALA 5', OBS='', ID_ATI='00001', "
                            "CODSIN='' Where ID_PMV='001'"));
    form->B_GRAVARClick();
    QVERIFY(!form->InEditMode());
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FPMV|001|1|Alterado registro")});
    // The grid is read again after the save and shows display forms: the date as day/month/year
    // and 3133334444 as (31)3333-4444.
    QCOMPARE(GridRows(form.get()),
             QStringList{QStringLiteral("001|SINDICATO|10/01/2024|BETO|(31)9999-8888|(31)3333-4444")});
}

void TestMovementFolders::invalidDocumentIsAskedAboutAndSaved()
{
    ScriptedMessages msgs;
    // The question is answered with no, and the row is still expected in the table at the end.
    msgs.answer(false);
    auto form = Open<TFPMV_P>();
    form->B_NOVOClick();
    form->SetFieldValue(QStringLiteral("EditNOM"), QStringLiteral("PASTA SEM CNPJ"));
    // The document was left empty and the kind is still the default Jurídica, so an empty CNPJ
    // counts as invalid here.
    form->B_GRAVARClick();
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("CNPJ inválido! Deseja continuar?")});
    QVERIFY(msgs.shown().first().question);
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From PMV")), QStringLiteral("1"));
}

// Item -1 is a combo with nothing chosen: the captions then name both kinds and the document has
// no mask.
void TestMovementFolders::personKind_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<QStringList>("captions"); // name, trade name, document, IE, IM
    QTest::addColumn<QString>("mask");
    QTest::newRow("Física") << 0
                            << QStringList{"Nome", "Apelido", "C.P.F.", "Cart. Identidade", "Cart. Trabalho"}
                            << "!999.999.999-99;0;_";
    QTest::newRow("Jurídica") << 1
                              << QStringList{"Razão Social", "Nome Fantasia", "C.N.P.J.", "Insc. Estadual",
                                             "Insc. Municipal"}
                              << "!99.999.999/9999-99;0;_";
    QTest::newRow("none") << -1
                          << QStringList{"Nome / Razão Social", "Apelido / Nome Fantasia", "CPF / CNPJ", "CI / IE",
                                         "CT / IM"}
                          << "";
}

void TestMovementFolders::personKind()
{
    QFETCH(int, item);
    QFETCH(QStringList, captions);
    QFETCH(QString, mask);
    auto form = Open<TFPMV_P>();
    form->B_NOVOClick();
    form->ComboField(QStringLiteral("EditTIP"))->setCurrentIndex(item);
    QCOMPARE((QStringList{form->LabelNOM->text(), form->LabelFAN->text(), form->LabelCNPJ->text(),
                          form->LabelIE->text(), form->LabelIM->text()}),
             captions);
    QLineEdit *document = form->LineField(QStringLiteral("EditCNPJ"));
    QCOMPARE(EditMaskOf(document), mask);
    // Without a mask nothing else bounds the text, so the field's own limit of 20 characters is
    // checked. That leaves room for a punctuated CNPJ, which takes 18.
    if (mask.isEmpty())
        QCOMPARE(document->maxLength(), 20);
    // Leaves edit mode before the form is destroyed at the end of the test.
    form->B_CANCELARClick();
}

// Column 0 is the key, 1 the name, 2 the registration date and 3 the contact. Searching anywhere
// adds a % in front of the text as well as behind it.
void TestMovementFolders::searchStatement_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("anywhere");
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QStringList>("keys");
    QTest::newRow("name") << 1 << "SIND" << false
                          << "Select * FROM PMV Where PMV.NOM LIKE 'SIND%'\nOrder By PMV.NOM" << QStringList{"001"};
    QTest::newRow("contact anywhere") << 3 << "N" << true
                                      << "Select * FROM PMV Where PMV.CON LIKE '%N%'\nOrder By PMV.CON"
                                      << QStringList{"001", "002"};
    // The typed day/month/year is turned round to match the stored form, 05/03/2024 becoming
    // 2024-03-05. This is the one statement here without an Order By.
    QTest::newRow("whole date, unordered") << 2 << "05/03/2024" << false
                                           << "Select * From PMV Where (DAT_C LIKE '2024-03-05%')"
                                           << QStringList{"002"};
    // An incomplete date is not used as a filter: both folders are listed, ordered by date, so
    // January's 001 comes before March's 002.
    QTest::newRow("date without year") << 2 << "05/03/" << false << "Select * From PMV\nOrder By DAT_C"
                                       << QStringList{"001", "002"};
    QTest::newRow("empty text") << 0 << "" << false << "Select * From PMV\nOrder By ID_PMV"
                                << QStringList{"001", "002"};
}

void TestMovementFolders::searchStatement()
{
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(bool, anywhere);
    QFETCH(QString, statement);
    QFETCH(QStringList, keys);
    insertFolder(QStringLiteral("001"), QStringLiteral("SINDICATO"), QString(), QString(), QStringLiteral("2024-01-10"));
    // The two dates differ so that the search by date can tell the folders apart.
    insertFolder(QStringLiteral("002"), QStringLiteral("FEDERACAO"), QString(), QString(), QStringLiteral("2024-03-05"));
    auto form = Open<TFPMV_P>();
    Search(form.get(), column, text, anywhere);
    QCOMPARE(form->FolderListQuery(), statement);
    QStringList shown;
    // Row 0 of the grid is the header, so the folders start at row 1. Column 0 holds the key.
    for (int r = 1; r < form->RowCount(); ++r)
        shown << form->Cell(0, r);
    QCOMPARE(shown, keys);
}

void TestMovementFolders::impossibleDateEmptiesTheList()
{
    insertFolder(QStringLiteral("001"), QStringLiteral("SINDICATO"), QString(), QString());
    ScriptedMessages msgs;
    auto form = Open<TFPMV_P>();
    // Fills the list first, so that the empty key at the end proves the impossible date cleared
    // it.
    Search(form.get(), 0, QString());
    QCOMPARE(form->CurrentKey(), QStringLiteral("001"));
    Search(form.get(), 2, QStringLiteral("31/02/2024"));
    QCOMPARE(msgs.shown().size(), 1);
    QVERIFY(form->CurrentKey().isEmpty());
}

// Each row makes exactly one place refer to folder 007, so a check dropped from the form fails
// under the name of the table it forgot.
void TestMovementFolders::referencedFolderIsKept_data()
{
    QTest::addColumn<QString>("reference");
    QTest::newRow("member slip") << "Insert Into COB_CB (ID_COB_CB, ID_PMV) Values ('000001', '007')";
    QTest::newRow("pre-billing charge") << "Insert Into COB_PRE (ID_COB_PRE, ID_PMV) Values ('000001', '007')";
    QTest::newRow("fixed-cost contract") << "Insert Into CONFIX (ID_CONFIX, ID_PMV) Values ('000001', '007')";
    QTest::newRow("posting") << "Insert Into LAN (ID_LAN, ID_PMV) Values ('000001', '007')";
    QTest::newRow("parameters row") << "Update PAR Set ID_PMV = '007'";
    QTest::newRow("billing type") << "Update TIP_COB Set ID_PMV = '007' Where ID_TIP_COB = '000'";
}

void TestMovementFolders::referencedFolderIsKept()
{
    QFETCH(QString, reference);
    insertFolder(QStringLiteral("007"), QStringLiteral("SINDICATO"), QString(), QString());
    TestDatabase::Exec(reference);
    ScriptedMessages msgs;
    auto form = Open<TFPMV_P>();
    DeleteRow(form.get(), QStringLiteral("007"));
    // A single message that is not a question: the refusal comes before the user is asked to
    // confirm, and no log row is written.
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Não é possível excluir registro!")});
    QVERIFY(!msgs.shown().first().question);
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From PMV")), QStringLiteral("1"));
    QVERIFY(LogRows().isEmpty());
}

void TestMovementFolders::unreferencedFolderIsDeleted()
{
    insertFolder(QStringLiteral("007"), QStringLiteral("SINDICATO"), QString(), QString());
    // The second folder shows that only the chosen row goes, and gives the list a row to move to
    // after the deletion.
    insertFolder(QStringLiteral("008"), QStringLiteral("FEDERACAO"), QString(), QString());
    ScriptedMessages msgs;
    msgs.answer(true);
    auto form = Open<TFPMV_P>();
    DeleteRow(form.get(), QStringLiteral("007"));
    QCOMPARE(msgs.texts(),
             QStringList{QStringLiteral("Deseja realmente excluir a Pasta de Movimentação \"[ 007 ]\"?")});
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_PMV From PMV")), QStringList{QStringLiteral("008")});
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FPMV|007|2|Excluido registro")});
    QCOMPARE(form->CurrentKey(), QStringLiteral("008"));
}

void TestMovementFolders::printedList()
{
    insertFolder(QStringLiteral("001"), QStringLiteral("SINDICATO"), QString(), QString());
    auto form = Open<TFPMV_P>();
    Search(form.get(), 1, QStringLiteral("SIND"));
    const ReportDocument doc = Print(form.get());
    QCOMPARE(doc.title(), QStringLiteral("Relatório de Pastas de Movimentação"));
    QVERIFY(!doc.find(QStringLiteral("Listagem de Pastas de Movimentação")).isEmpty());
    const QList<QStringList> lines = Lines(doc);
    QVERIFY(lines.contains(QStringList{"Código", "Nome", "Cadastro", "Contato", "Celular", "Telefone"}));
    // Phones print as the phone fields show them.
    QVERIFY(lines.contains(QStringList{"001", "SINDICATO", "10/01/2024", "ANA", "(31)9999-8888", "(31)3222-1111"}));
    // The key is blank because the printout concerns the whole list and not one folder.
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FPMV||3|Imprimindo registro")});
    QCOMPARE(AppState().Tela, QStringLiteral("FPMV_P"));
}

void TestMovementFolders::folderSearchReturnsTheChosenKey()
{
    RegisterRegistersForms();
    insertFolder(QStringLiteral("001"), QStringLiteral("SINDICATO"), QString(), QString());
    insertFolder(QStringLiteral("002"), QStringLiteral("SINDICATO RURAL"), QString(), QString());
    insertFolder(QStringLiteral("003"), QStringLiteral("FEDERACAO"), QString(), QString());
    // init() does not empty PESQ. Replace overwrites a row with the same key, where a plain Insert
    // would fail on it.
    TestDatabase::Exec(QStringLiteral("Replace Into PESQ Values ('QJX', 'FPMV', '1', '1')"));
    QStringList listed;
    // Has to be set up before OpenFolderSearch, which does not return until its modal form is
    // closed. The steps inside run while that call is waiting.
    WhenModalShown([&](QWidget *modal) {
        auto *form = qobject_cast<MaintenanceForm *>(modal);
        QVERIFY(form);
        for (int r = 1; r < form->RowCount(); ++r)
            listed << form->Cell(0, r);
        // Picks the second row, so the key returned must come from the selection and not from the
        // first row listed. The double click then accepts it.
        SelectKey(form, QStringLiteral("002"));
        form->G_LISTADblClick();
    });
    QCOMPARE(OpenFolderSearch(QStringLiteral("SIND"), 1), QStringLiteral("002"));
    QCOMPARE(listed, (QStringList{QStringLiteral("001"), QStringLiteral("002")}));
}

// Kind 0 is the summary, 1 the record and 2 the labels; order 0 is by key and 1 by name. The full
// ranges, 000 to 999 and A to Z, add no condition, while 002 to 005 adds both bounds, inclusive.
void TestMovementFolders::reportStatement_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("order");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("statement");
    QTest::newRow("summary, all") << 0 << 0 << "000" << "999" << kSintetico + "\nWhere 1=1\nOrder By PMV.ID_PMV";
    QTest::newRow("summary, range")
        << 0 << 0 << "002" << "005"
        << kSintetico + "\nWhere 1=1 and (PMV.ID_PMV >= '002') and (PMV.ID_PMV <= '005')\nOrder By PMV.ID_PMV";
    QTest::newRow("record, by name")
        << 1 << 1 << "A" << "Z"
        << "SELECT PMV.*, ATI.NOM AS ATINOM,CID.NOM AS CIDNOM,CID.EST AS CIDEST FROM PMV LEFT JOIN ATI ON PMV.ID_ATI "
           "=ATI.ID_ATI LEFT JOIN CID ON PMV.ID_CID = CID.ID_CID\nWhere 1=1\nOrder By PMV.NOM";
    QTest::newRow("labels") << 2 << 0 << "000" << "999" << kEtiquetas + "\nWhere 1=1\nOrder By PMV.ID_PMV";
}

void TestMovementFolders::reportStatement()
{
    QFETCH(int, kind);
    QFETCH(int, order);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, statement);
    // One folder inside every range asked, so the report has a row to print.
    insertFolder(QStringLiteral("003"), QStringLiteral("MOVIMENTO"), QString(), QString());
    ScriptedMessages msgs;
    TFPMV_C form;
    form.show();
    form.RG_TIP->SetItemIndex(kind);
    form.RG_ORD->SetItemIndex(order);
    // The bounds go in after the order because their content depends on it: codes such as 000 when
    // ordering by key, letters such as A when ordering by name.
    SetMaskedText(form.EditPMV_I, start);
    SetMaskedText(form.EditPMV_F, end);
    Run(&form);
    QCOMPARE(form.LastStatement(), statement);
    QVERIFY2(msgs.shown().isEmpty(), qPrintable(msgs.texts().join('\n')));
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FPMV_P|QJX|3|Imprimindo Relatorio de Pasta de Movimentação")});
    QCOMPARE(AppState().Tela, QStringLiteral("FPMV_C"));
}

void TestMovementFolders::summaryListsFoldersWithoutActivity()
{
    insertFolder(QStringLiteral("001"), QStringLiteral("COM ATIVIDADE"), QStringLiteral("00001"), QStringLiteral("00001"));
    // Together with the next folder this covers both ways a join can find nothing: a blank
    // activity and a code missing from ATI. An inner join would drop both folders from the report.
    insertFolder(QStringLiteral("002"), QStringLiteral("SEM ATIVIDADE"), QString(), QString());
    insertFolder(QStringLiteral("003"), QStringLiteral("ATIVIDADE DESCONHECIDA"), QStringLiteral("99999"), QString());
    TFPMV_C form;
    form.show();
    const ReportDocument summary = Run(&form);
    // Exactly one hit per name, so the joins neither lose a folder nor repeat it.
    for (const char *name : {"COM ATIVIDADE", "SEM ATIVIDADE", "ATIVIDADE DESCONHECIDA"})
        QCOMPARE(summary.find(QString::fromLatin1(name)).size(), 1);
    QVERIFY(!summary.find(QStringLiteral("Listagem de Pastas de Movimentação")).isEmpty());
    QVERIFY(!summary.find(QStringLiteral("De \"000\" até \"999\"")).isEmpty());

    form.RG_TIP->SetItemIndex(1);
    const ReportDocument record = Run(&form);
    QVERIFY(!record.find(QStringLiteral("Listagem de Pasta de Movimentação")).isEmpty());
    QCOMPARE(record.find(QStringLiteral("SEM ATIVIDADE")).size(), 1);
    // Only the first folder has a known activity and city, so each of those names is expected
    // once.
    QCOMPARE(record.find(QStringLiteral("ATIVIDADES SINDICAIS")).size(), 1);
    QCOMPARE(record.find(QStringLiteral("BELO HORIZONTE")).size(), 1);
}

void TestMovementFolders::labelPageOfOneFolder()
{
    insertFolder(QStringLiteral("007"), QStringLiteral("SINDICATO"), QString(), QStringLiteral("00001"));
    insertFolder(QStringLiteral("008"), QStringLiteral("FEDERACAO"), QString(), QString());
    TFPMV_C form;
    form.show();
    SetMaskedText(form.EditPMV_I, QStringLiteral("007"));
    // Whatever the end bound, even one below the start.
    SetMaskedText(form.EditPMV_F, QStringLiteral("003"));
    // Ticking the box does three things checked in this file: it selects the label kind, disables
    // the end bound and disables the spreadsheet option.
    form.CB_Repli->setChecked(true);
    QCOMPARE(form.RG_TIP->ItemIndex(), 2);
    QVERIFY(!form.EditPMV_F->isEnabled());
    const ReportDocument doc = Run(&form);
    // The page is filled by repeating the folder in the statement itself: the first select plus 29
    // unions gives 30 rows, one for each label in a grid of 3 by 10.
    QCOMPARE(form.LastStatement().count(QStringLiteral("UNION ALL (")), 29);
    QCOMPARE(doc.pageCount(), 1);
    const QList<PageText> names = doc.find(QStringLiteral("SINDICATO"));
    QCOMPARE(names.size(), 30);
    QVERIFY(doc.find(QStringLiteral("FEDERACAO")).isEmpty());
    QCOMPARE(doc.find(QStringLiteral("RUA DA BAHIA , 1148 - SALA 5")).size(), 30);
    QCOMPARE(doc.find(QStringLiteral("BELO HORIZONTE / MG")).size(), 30);
    // Three columns of ten labels, 64.6 x 25.7 mm, 4 mm apart, on A4.
    QSet<qint64> lefts, tops;
    // Positions are rounded to tenths of a millimetre and kept as integers, so tiny floating-point
    // differences within a column or row do not count as separate positions.
    for (const PageText &t : names) {
        lefts.insert(qRound64(t.rect.left() * 10));
        tops.insert(qRound64(t.rect.top() * 10));
    }
    QCOMPARE(lefts.size(), 3);
    QCOMPARE(tops.size(), 10);
    const double first = names.first().rect.left();
    // One column to the next is the label width plus the gap, 64.6 + 4 = 68.6 mm, and the third
    // column lies 137.2 mm from the first. This takes the first name found to be in the leftmost
    // column.
    QVERIFY(lefts.contains(qRound64((first + 68.6) * 10)));
    QVERIFY(lefts.contains(qRound64((first + 2 * 68.6) * 10)));
    double lowest = 0;
    double rightmost = 0;
    for (const PageText &t : names) {
        lowest = std::max(lowest, t.rect.top());
        rightmost = std::max(rightmost, t.rect.left());
    }
    // Ten rows make nine steps with no vertical gap, so the last name lies 9 * 25.7 = 231.3 mm
    // below the first.
    QVERIFY(qAbs(lowest - names.first().rect.top() - 9 * 25.7) < 0.05);
    // The last label ends inside the page's margins.
    QVERIFY(rightmost - 2 + 64.6 <= 210 - 4 + 0.01);
    // The 2 mm subtracted takes the text position back to the label's edge before the label's
    // height is added. The bottom must not pass 297 - 9 = 288 mm, with 0.01 allowed for rounding.
    QVERIFY(lowest - 2 + 25.7 <= 297 - 9 + 0.01);

    // Unticked, the end bound is back and the range counts again.
    form.CB_Repli->setChecked(false);
    QVERIFY(form.EditPMV_F->isEnabled());
}

void TestMovementFolders::spreadsheetOnlyForListings()
{
    TFPMV_C form;
    form.show();
    QVERIFY(form.CB_Excel->isEnabled());
    // Ticked before the switch to labels, so the test can see that the option is cleared as well
    // as disabled.
    form.CB_Excel->setChecked(true);
    form.RG_TIP->SetItemIndex(2);
    QVERIFY(!form.CB_Excel->isEnabled());
    QVERIFY(!form.CB_Excel->isChecked());
    form.RG_TIP->SetItemIndex(1);
    QVERIFY(form.CB_Excel->isEnabled());
    form.CB_Repli->setChecked(true);
    QVERIFY(!form.CB_Excel->isEnabled());
}

void TestMovementFolders::spreadsheetReadBack_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<QStringList>("firstRow");
    // The date reaches the sheet as a serial day number: 1 January 2024 is 45292, so 10 January is
    // 45301.
    QTest::newRow("summary") << 0 << QStringList{"Código", "Nome", "Cadastro", "Contato", "Celular", "Telefone"}
                             << QStringList{"007", "SINDICATO", "45301", "ANA", "(31)9999-8888", "(31)3222-1111"};
    // The document is exported as bare digits while the phones are formatted. The address parts
    // are joined in a single cell, with no space before the comma, unlike the street line on the
    // labels.
    QTest::newRow("record") << 1
                            << QStringList{"Código",   "Nome",  "CNPJ / CPF", "Contato",  "Celular",
                                           "Telefone", "e-mail", "Atividade", "Endereço"}
                            << QStringList{"007",        "SINDICATO",         "11222333000181",
                                           "ANA",        "(31)9999-8888",     "(31)3222-1111",
                                           "pasta@sind.org.br", "ATIVIDADES SINDICAIS",
                                           "RUA DA BAHIA, 1148 - SALA 5 - CENTRO - BELO HORIZONTE / MG - CEP 30140071"};
}

void TestMovementFolders::spreadsheetReadBack()
{
    QFETCH(int, kind);
    QFETCH(QStringList, headers);
    QFETCH(QStringList, firstRow);
    insertFolder(QStringLiteral("007"), QStringLiteral("SINDICATO"), QStringLiteral("00001"), QStringLiteral("00001"));
    // Folder 009 lies outside the range 007 to 008 and must not reach the sheet.
    insertFolder(QStringLiteral("009"), QStringLiteral("FEDERACAO"), QString(), QString());
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    ReportConfigForm::SetSpreadsheetFolder(folder.path());
    QString opened;
    // Stands in for opening the file, so no outside program starts. It notes the path and reports
    // success.
    const FileOpener previous = SetFileOpener([&opened](const QString &path) {
        opened = path;
        return true;
    });
    ScriptedMessages msgs;
    TFPMV_C form;
    form.show();
    form.RG_TIP->SetItemIndex(kind);
    SetMaskedText(form.EditPMV_I, QStringLiteral("007"));
    SetMaskedText(form.EditPMV_F, QStringLiteral("008"));
    form.CB_Excel->setChecked(true);
    const ReportDocument doc = Run(&form);
    // The opener and the folder are put back before the checks, because a failing check returns
    // from the function at once. The opener would then keep a reference to a local string that is
    // gone, and the folder would point to a deleted temporary directory.
    SetFileOpener(previous);
    ReportConfigForm::SetSpreadsheetFolder(QString());

    // With the spreadsheet option ticked nothing is previewed, so Run returns its untouched
    // document.
    QCOMPARE(doc.pageCount(), 0);
    QVERIFY(!opened.isEmpty());
    QCOMPARE(msgs.texts(), QStringList{SpreadsheetExportedText(opened)});
    const QMap<QString, Cell> cells = readCells(opened);
    QCOMPARE(cells.value(QStringLiteral("A1")).value, QStringLiteral("Listagem de Pastas de Movimentação  -  De 007 até 008"));
    for (int c = 0; c < headers.size(); ++c) {
        const QString column(QChar(u'A' + c));
        QCOMPARE(cells.value(column + QStringLiteral("2")).value, headers.at(c));
        QCOMPARE(cells.value(column + QStringLiteral("3")).value, firstRow.at(c));
    }
    // One folder in the range: nothing under it.
    QVERIFY(!cells.contains(QStringLiteral("A4")));
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FPMV_P|QJX|3|Imprimindo Relatorio de Pasta de Movimentação")});
}

// Creates the application object the forms need and runs the class. The moc include after it is
// required because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestMovementFolders)
#include "tst_movement_folders.moc"
