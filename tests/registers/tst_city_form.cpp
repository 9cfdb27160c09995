// The city register: its search statement, the insert it writes, the
// same-name-in-state check, the references that keep a city, the postal code
// in the list and its printed list.
#include "register_fixture.h"
#include "app/picker_launchers.h"
#include "registers/city_form.h"
#include "app/access_control.h"
#include "common/clock.h"
#include "common/sql.h"
#include "common/unit_of_work.h"
#include "support/commit_relay.h"
#include "support/other_station.h"
#include "support/scripted_messages.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QtTest>

using namespace RegisterFixture;

// Called by citySearchLauncherReturnsTheChosenKey() before it uses the launcher, which opens the
// city form itself instead of getting one from Open().
void RegisterRegistersForms();

namespace {
// Exposes the statement the form writes, to compare it with the known text.
class CityProbe : public TFCID_P {
public:
    using TFCID_P::InsertStatement;
};

// The inner join means that a city is listed only if its kind exists in CID_TIP. The tests
// therefore store cities with the kinds 1 to 3, and the expected statements are built on this
// text.
const QString kSelect = QStringLiteral(
    "Select CID.*, CID_TIP.DES From CID INNER JOIN CID_TIP ON CID.ID_CID_TIP = CID_TIP.ID_CID_TIP");
}

// Tests the city form on a real database, from the text of its statements to the rows they leave.
// Each test stores the cities it needs, since init() leaves CID empty. The last test puts a relay
// between the form and the server to lose the answer to a commit while a second station saves a
// city of its own.
class TestCityForm : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void searchStatement_data();
    void searchStatement();
    void firstCityIsWrittenPositionally();
    void sameNameInSameState_data();
    void sameNameInSameState();
    void referencedCityIsKept_data();
    void referencedCityIsKept();
    void unreferencedCityIsDeletedAfterTheQuestion();
    void postalCodeCell_data();
    void postalCodeCell();
    void alteredRowShowsKindAndPostalCode();
    void rowShowsStoredStateAndKind();
    void singleRowDisablesNavigation();
    void printedList();
    void citySearchLauncherReturnsTheChosenKey();
    void anotherStationsCityUnderTheKey_data();
    void anotherStationsCityUnderTheKey();
};

void TestCityForm::initTestCase()
{
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    UseBuiltInUser();
}

void TestCityForm::init()
{
    // CID_TIP is not emptied with the other tables: the list joins it, and without its rows no
    // city would be shown.
    TestDatabase::Exec(QStringLiteral("Delete From CID"));
    TestDatabase::Exec(QStringLiteral("Delete From SEG_HIS"));
    // Five of these tables can keep a city from being deleted, so a reference left by one data row
    // would spoil the next. CADGER is filled by the deletion test.
    for (const QString &t : {QStringLiteral("ASS"), QStringLiteral("CLI"), QStringLiteral("CTB"),
                             QStringLiteral("EMP"), QStringLiteral("PMV"), QStringLiteral("CADGER")})
        TestDatabase::Exec(QStringLiteral("Delete From ") + t);
}

void TestCityForm::searchStatement_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("anywhere");
    QTest::addColumn<QString>("statement");
    // The searched column also sets the order: column 1 searches and sorts by NOM. The text is
    // matched as a prefix unless the search is set to look anywhere.
    QTest::newRow("name") << 1 << "BELO" << false
                          << kSelect + " WHERE 1=1 and (NOM LIKE 'BELO%')\nOrder By NOM";
    QTest::newRow("code") << 0 << "00012" << false
                          << kSelect + " WHERE 1=1 and (ID_CID LIKE '00012%')\nOrder By ID_CID";
    // Looking anywhere puts a wildcard on both sides, so 'G' also finds MG, which the prefix form
    // 'G%' would miss.
    QTest::newRow("state anywhere") << 2 << "G" << true
                                    << kSelect + " WHERE 1=1 and (EST LIKE '%G%')\nOrder By EST";
    QTest::newRow("postal code without hyphen") << 3 << "30140071" << false
                                                << kSelect + " WHERE 1=1 and (CEP LIKE '30140071%')\nOrder By CEP";
    // With no text the whole WHERE clause is left out, including its 1=1, and just the order
    // remains.
    QTest::newRow("empty text lists all") << 1 << "" << false << kSelect + "\nOrder By NOM";
}

void TestCityForm::searchStatement()
{
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(bool, anywhere);
    QFETCH(QString, statement);
    auto form = Open<TFCID_P>();
    Search(form.get(), column, text, anywhere);
    QCOMPARE(form->ListQuery(), statement);
}

void TestCityForm::firstCityIsWrittenPositionally()
{
    ScriptedMessages msgs;
    // The probe class makes InsertStatement() callable from the test and otherwise behaves as the
    // form it derives from.
    auto form = Open<CityProbe>();
    Click(form.get(), QStringLiteral("B_NOVO"));
    QCOMPARE(form->ComboField(QStringLiteral("EditEST"))->currentText(), QStringLiteral("MG"));
    QCOMPARE(form->ComboField(QStringLiteral("EditTIP"))->currentText(), QStringLiteral("Município"));
    form->LineField(QStringLiteral("EditNOM"))->setText(QStringLiteral("BELO HORIZONTE"));
    // The insert names no columns, so its values must stand in the order of the table: key, name,
    // state, postal code, kind. "Município" is written as '1' and the untouched postal code as an
    // empty string. A column added to CID or moved would break it.
    QCOMPARE(form->InsertStatement(QStringLiteral("00001")),
             QStringLiteral("Insert Into CID Values ('00001', 'BELO HORIZONTE', 'MG', '', '1')"));

    // Saves for real after the statement has been compared. The table is empty, so the form
    // arrives by itself at the key 00001 that was passed in above.
    Click(form.get(), QStringLiteral("B_GRAVAR"));
    QVERIFY2(msgs.shown().isEmpty(), qPrintable(msgs.texts().join('\n')));
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select * From CID")),
             QStringList{QStringLiteral("00001|BELO HORIZONTE|MG||1")});
    // Date and time are left out of the columns read, because the clock is running in this test
    // and they would differ on each run.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_USR, ID_SEG_FRM, ID_REG, ID_SEG_FAC, HIS From SEG_HIS")),
             QStringList{QStringLiteral("QJX|FCID|00001|0|Incluido registro")});
    // Ready for the next city, with a new row's defaults.
    QVERIFY(form->InEditMode());
    QVERIFY(form->LineField(QStringLiteral("EditNOM"))->text().isEmpty());
    QCOMPARE(form->ComboField(QStringLiteral("EditEST"))->currentText(), QStringLiteral("MG"));
    QCOMPARE(form->ComboField(QStringLiteral("EditTIP"))->currentText(), QStringLiteral("Município"));
}

void TestCityForm::sameNameInSameState_data()
{
    QTest::addColumn<QString>("altering"); // empty: a new city
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("message"); // empty: saved
    const QString quoting1 = QStringLiteral("Cidade já cadastrada com o Código [ '00001' ]! Favor verificar.");
    QTest::newRow("new, same state") << "" << "BELO HORIZONTE" << "MG" << quoting1;
    // The check takes name and state together: a second BELO HORIZONTE is accepted in SP while the
    // one in MG stays.
    QTest::newRow("new, other state") << "" << "BELO HORIZONTE" << "SP" << "";
    QTest::newRow("altered to a taken name") << "00002" << "BELO HORIZONTE" << "MG" << quoting1;
    // The city being altered is left out of the check, otherwise it would collide with itself on
    // every save that keeps its name.
    QTest::newRow("altered, own name kept") << "00001" << "BELO HORIZONTE" << "MG" << "";
}

void TestCityForm::sameNameInSameState()
{
    QFETCH(QString, altering);
    QFETCH(QString, name);
    QFETCH(QString, state);
    QFETCH(QString, message);
    TestDatabase::Exec(QStringLiteral("Insert Into CID Values ('00001', 'BELO HORIZONTE', 'MG', '', '1'), "
                                      "('00002', 'CONTAGEM', 'MG', '', '1')"));
    ScriptedMessages msgs;
    auto form = Open<TFCID_P>();
    // A new city needs no list. An altered one must be listed first, because SelectKey() chooses
    // among the rows shown.
    if (altering.isEmpty()) {
        Click(form.get(), QStringLiteral("B_NOVO"));
    } else {
        Search(form.get(), 0, QString());
        QVERIFY(SelectKey(form.get(), altering));
        Click(form.get(), QStringLiteral("B_ALTERAR"));
    }
    form->LineField(QStringLiteral("EditNOM"))->setText(name);
    form->ComboField(QStringLiteral("EditEST"))->setCurrentText(state);
    Click(form.get(), QStringLiteral("B_GRAVAR"));

    const QString count = TestDatabase::Scalar(
        QStringLiteral("Select Count(*) From CID Where NOM = 'BELO HORIZONTE'"));
    if (message.isEmpty()) {
        QVERIFY2(msgs.shown().isEmpty(), qPrintable(msgs.texts().join('\n')));
        // A saved new city makes two with this name, in MG and SP. The altered one was already
        // counted, so there is still one.
        QCOMPARE(count, altering.isEmpty() ? QStringLiteral("2") : QStringLiteral("1"));
    } else {
        QCOMPARE(msgs.texts(), QStringList{message});
        QCOMPARE(msgs.shown().first().caption, QStringLiteral("ATENÇÃO"));
        QCOMPARE(count, QStringLiteral("1"));
        // A refused save leaves the form in edit mode, so the clerk can correct the name without
        // typing everything again.
        QVERIFY(form->InEditMode());
    }
}

void TestCityForm::referencedCityIsKept_data()
{
    QTest::addColumn<QString>("reference");
    // Each row stores a single reference to city 00007, in a different table, so a failure shows
    // which table the deletion check passes over.
    QTest::newRow("member") << "Insert Into ASS (ID_ASS, ID_CID) Values ('00001', '00007')";
    QTest::newRow("clinic") << "Insert Into CLI (ID_CLI, ID_CID) Values ('00001', '00007')";
    QTest::newRow("accounting firm") << "Insert Into CTB (ID_CTB, ID_CID) Values ('00001', '00007')";
    QTest::newRow("company") << "Insert Into EMP (ID_EMP, ID_CID) Values ('00001', '00007')";
    QTest::newRow("movement folder") << "Insert Into PMV (ID_PMV, ID_CID) Values ('001', '00007')";
}

void TestCityForm::referencedCityIsKept()
{
    QFETCH(QString, reference);
    TestDatabase::Exec(QStringLiteral("Insert Into CID Values ('00007', 'UBERABA', 'MG', '', '1')"));
    TestDatabase::Exec(reference);
    ScriptedMessages msgs;
    auto form = Open<TFCID_P>();
    Search(form.get(), 0, QString());
    // The search lists one city, which is then the current row, so the deletion acts on it without
    // a selection.
    Click(form.get(), QStringLiteral("B_EXCLUIR"));
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Não é possível excluir registro!")});
    // The refusal has to be a plain notice: the clerk must not be asked to confirm a deletion that
    // cannot happen.
    QVERIFY(!msgs.shown().first().question);
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From CID")), QStringLiteral("1"));
}

void TestCityForm::unreferencedCityIsDeletedAfterTheQuestion()
{
    TestDatabase::Exec(QStringLiteral("Insert Into CID Values ('00007', 'UBERABA', 'MG', '', '1')"));
    // An address of the general register is no reference that keeps a city.
    TestDatabase::Exec(QStringLiteral("Insert Into CADGER (ID_CADGER, E_ID_CID) Values ('000001', '00007')"));
    ScriptedMessages msgs;
    // Prepares the yes for the question. Without a confirmation the city would have to stay.
    msgs.answer(true);
    auto form = Open<TFCID_P>();
    Search(form.get(), 0, QString());
    Click(form.get(), QStringLiteral("B_EXCLUIR"));
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Deseja realmente excluir a Cidade \"[ 00007 ]\"?")});
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From CID")), QStringLiteral("0"));
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_SEG_FRM, ID_REG, ID_SEG_FAC, HIS From SEG_HIS")),
             QStringList{QStringLiteral("FCID|00007|2|Excluido registro")});
}

void TestCityForm::postalCodeCell_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("full code") << "30140071" << "30140-071";
    // A city saved without a postal code shows an empty cell, not a lone "-".
    QTest::newRow("no code") << "" << "";
}

void TestCityForm::postalCodeCell()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    TestDatabase::Exec(QStringLiteral("Insert Into CID Values ('00001', 'BELO HORIZONTE', 'MG', '%1', '1')").arg(stored));
    auto form = Open<TFCID_P>();
    Search(form.get(), 1, QStringLiteral("BELO"));
    // The eight stored digits get a hyphen after the fifth, so 30140071 is shown as 30140-071. The
    // last cell is the name of the kind, read through the join, and not its stored number.
    QCOMPARE(GridRows(form.get()), QStringList{"00001|BELO HORIZONTE|MG|" + shown + "|Município"});
}

void TestCityForm::alteredRowShowsKindAndPostalCode()
{
    TestDatabase::Exec(QStringLiteral("Insert Into CID Values ('00001', 'BELO HORIZONTE', 'MG', '30140071', '1')"));
    ScriptedMessages msgs;
    auto form = Open<TFCID_P>();
    Search(form.get(), 1, QString());
    Click(form.get(), QStringLiteral("B_ALTERAR"));
    // Clears a postal code that was stored, to see that the old 30140071 disappears from both the
    // row shown and the table.
    form->LineField(QStringLiteral("EditCEP"))->clear();
    form->ComboField(QStringLiteral("EditTIP"))->setCurrentText(QStringLiteral("Povoado"));
    Click(form.get(), QStringLiteral("B_GRAVAR"));
    QVERIFY(msgs.shown().isEmpty());
    // No new search is made after saving, so the form must have refreshed the row itself,
    // including the name of the kind, which is not a column of CID.
    QCOMPARE(GridRows(form.get()), QStringList{QStringLiteral("00001|BELO HORIZONTE|MG||Povoado")});
    // The empty text before the bar is the cleared postal code, and 2 is the number stored for
    // "Povoado".
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select CEP, ID_CID_TIP From CID")), QStringList{QStringLiteral("|2")});
}

void TestCityForm::rowShowsStoredStateAndKind()
{
    // State and kind differ from the MG and "Município" of a new city, so fields left at their
    // defaults would be noticed.
    TestDatabase::Exec(QStringLiteral("Insert Into CID Values ('00003', 'PALMAS', 'TO', '77001002', '3')"));
    auto form = Open<TFCID_P>();
    Search(form.get(), 1, QString());
    QCOMPARE(form->EditCOD->text(), QStringLiteral("00003"));
    QCOMPARE(form->ComboField(QStringLiteral("EditEST"))->currentText(), QStringLiteral("TO"));
    // The field value is the bare eight digits, without the hyphen that the list adds.
    QCOMPARE(form->FieldValue(QStringLiteral("EditCEP")), QStringLiteral("77001002"));
    QCOMPARE(form->ComboField(QStringLiteral("EditTIP"))->currentText(), QStringLiteral("Região Administrativa"));
}

void TestCityForm::singleRowDisablesNavigation()
{
    TestDatabase::Exec(QStringLiteral("Insert Into CID Values ('00001', 'BELO HORIZONTE', 'MG', '', '1')"));
    auto form = Open<TFCID_P>();
    Search(form.get(), 1, QString());
    // Asks for the next row when there is none. With a single city there is nowhere to move, so
    // the four navigation buttons must end up disabled.
    Click(form.get(), QStringLiteral("B_PROXIMO"));
    for (const char *name : {"B_PRIMEIRO", "B_ANTERIOR", "B_PROXIMO", "B_ULTIMO"})
        QVERIFY2(!Child<QPushButton>(form.get(), QString::fromLatin1(name))->isEnabled(), name);
}

void TestCityForm::printedList()
{
    TestDatabase::Exec(QStringLiteral("Insert Into CID Values ('00001', 'BELO HORIZONTE', 'MG', '30140071', '1'), "
                                      "('00002', 'BETIM', 'MG', '', '1'), ('00003', 'SALVADOR', 'BA', '', '1')"));
    auto form = Open<TFCID_P>();
    // The search leaves BELO HORIZONTE and BETIM. The report must print this list and not the
    // whole table, which is why SALVADOR is looked for below and must be missing.
    Search(form.get(), 1, QStringLiteral("BE"));
    const ReportDocument doc = Print(form.get());
    QCOMPARE(doc.title(), QStringLiteral("Relatório de Cidades"));
    const QList<QStringList> lines = Lines(doc);
    QVERIFY(!doc.find(QStringLiteral("Listagem de Cidades")).isEmpty());
    QVERIFY(lines.contains(QStringList{"Código", "Nome", "Estado", "CEP Único", "Tipo de Localidade"}));
    QVERIFY(lines.contains(QStringList{"00001", "BELO HORIZONTE", "MG", "30140-071", "Município"}));
    QVERIFY(lines.contains(QStringList{"00002", "BETIM", "MG", "", "Município"}));
    QVERIFY(doc.find(QStringLiteral("SALVADOR")).isEmpty());
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_SEG_FRM, ID_REG, ID_SEG_FAC, HIS From SEG_HIS")),
             QStringList{QStringLiteral("FCID||3|Imprimindo registro")});
}

void TestCityForm::citySearchLauncherReturnsTheChosenKey()
{
    RegisterRegistersForms();
    TestDatabase::Exec(QStringLiteral("Insert Into CID Values ('00001', 'BELO HORIZONTE', 'MG', '', '1'), "
                                      "('00002', 'BETIM', 'MG', '', '1'), ('00003', 'SALVADOR', 'BA', '', '1')"));
    // The user last searched this form by name.
    TestDatabase::Exec(QStringLiteral("Replace Into PESQ Values ('QJX', 'FCID', '1', '1')"));
    QStringList listed;
    int tag = 0;
    // The handler has to be in place before the launcher is called, since that call returns only
    // after the modal form is closed. What the form shows is copied out here, while it is still
    // open.
    WhenModalShown([&](QWidget *modal) {
        auto *form = qobject_cast<MaintenanceForm *>(modal);
        // A failure here returns from the lambda and not from the test function. The tag then
        // stays 0 and the comparison after the call fails as well.
        QVERIFY(form);
        tag = form->Tag;
        listed = GridRows(form);
        SelectKey(form, QStringLiteral("00002"));
        // The double click picks BETIM and closes the form, which lets OpenCitySearch() return
        // with its key.
        form->G_LISTADblClick();
    });
    QCOMPARE(OpenCitySearch(QStringLiteral("BE"), 1), QStringLiteral("00002"));
    // The launcher must open the form with tag 2, the picker mode.
    QCOMPARE(tag, 2);
    QCOMPARE(listed, (QStringList{QStringLiteral("00001|BELO HORIZONTE|MG||Município"),
                                  QStringLiteral("00002|BETIM|MG||Município")}));
}

QTEST_MAIN(TestCityForm)
void TestCityForm::anotherStationsCityUnderTheKey_data()
{
    // Held as an int in the table and cast back to the enum when it is handed to the relay.
    QTest::addColumn<int>("mode"); // a CommitRelay::Mode
    QTest::addColumn<bool>("landed");
    QTest::addColumn<QString>("message");
    const QString nothingSaved = QStringLiteral("e nada foi gravado");
    // The commit did not reach the server, so the city is not stored and the message must say that
    // nothing was saved.
    QTest::newRow("commit lost") << int(CommitRelay::Mode::LoseCommit) << false << nothingSaved;
    QTest::newRow("commit lost, the server away for the look by the log row")
        << int(CommitRelay::Mode::LoseCommitRefuseOnce) << false << nothingSaved;
    // Here the commit was carried out and just its answer was lost. The form must find its city in
    // the table and report it as included.
    QTest::newRow("answer lost, the server away for the look by the log row")
        << int(CommitRelay::Mode::LoseCommitAnswerRefuseOnce) << true
        << "mas o registro foi conferido: ele foi incluído.";
}

// The answer to a new city's commit is lost, and before the form hears of it
// a second station logged in as the same clerk saves another city at the
// next key in the same second: the key the first one took when it did not
// land, and a log row like its own. Only the city as typed here counts.
void TestCityForm::anotherStationsCityUnderTheKey()
{
    QFETCH(int, mode);
    QFETCH(bool, landed);
    QFETCH(QString, message);
    // One stored city makes 00002 the next key, the one that both stations compete for.
    TestDatabase::Exec(QStringLiteral("Insert Into CID Values ('00001', 'BELO HORIZONTE', 'MG', '', '1')"));
    // With the clock fixed, both stations write log rows with the same date and time. Clerk, form,
    // operation and text are equal too, so a log row alone cannot tell whose city was stored.
    Clock::Fix(QDateTime(QDate(2024, 5, 6), QTime(14, 30, 0)));
    // Sets the clock running again however the function ends. A failed QCOMPARE returns early and
    // would otherwise leave the time fixed for later tests.
    const auto runningClock = qScopeGuard([] { Clock::Fix(QDateTime()); });
    MainConnectionThroughRelay relay;
    ScriptedMessages msgs;
    auto form = Open<TFCID_P>();
    Click(form.get(), QStringLiteral("B_NOVO"));
    form->LineField(QStringLiteral("EditNOM"))->setText(QStringLiteral("CONTAGEM"));
    QString otherKey;
    // Runs at the moment of the loss. It captures by reference, so otherKey is filled in for the
    // checks after the save.
    relay.setAtLoss([&] {
        RunAsStation([&](QSqlDatabase db) {
            db.transaction();
            // The key is asked for on the other station's own connection, inside its transaction,
            // at the very moment of the loss. It thus depends on whether the first station's city
            // was stored.
            otherKey = NextKey(QStringLiteral("CID"), QStringLiteral("ID_CID"), 5, {}, db);
            RunSql(QStringLiteral("Insert Into CID Values (%1, 'BETIM', 'MG', '', '1')").arg(SqlQuote(otherKey)), db);
            RunSql(QStringLiteral("Insert Into SEG_HIS Values ('QJX', 'FCID', %1, %2, 'Incluido registro', %3, %4)")
                       .arg(SqlQuote(otherKey), SqlQuote(LogOperation::Insert),
                            SqlQuote(Clock::Today().toString(QStringLiteral("yyyy-MM-dd"))),
                            SqlQuote(Clock::Time().toString(QStringLiteral("HH:mm:ss")))),
                   db);
            db.commit();
        });
    });
    // Set after the form is open and the name typed, so that the save is the first step to meet
    // the fault.
    relay.setMode(CommitRelay::Mode(mode));
    Click(form.get(), QStringLiteral("B_GRAVAR"));
    const QStringList texts = msgs.texts();
    QCOMPARE(texts.size(), 1);
    QVERIFY2(texts.first().contains(message), qPrintable(texts.first()));
    // If the first city landed it holds 00002 and the other station moves on to 00003. If it did
    // not, the other station takes 00002 itself.
    QCOMPARE(otherKey, landed ? QStringLiteral("00003") : QStringLiteral("00002"));
    if (!landed) {
        // Nothing of this station's was stored; what was typed saves at the next key.
        QVERIFY(form->InEditMode());
        QCOMPARE(form->LineField(QStringLiteral("EditNOM"))->text(), QStringLiteral("CONTAGEM"));
        QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From CID Where NOM = 'CONTAGEM'")),
                 QStringLiteral("0"));
        // Saves the same text again, now with no fault expected. Key 00002 belongs to BETIM by
        // this time, so CONTAGEM must go to 00003.
        Click(form.get(), QStringLiteral("B_GRAVAR"));
        // The list of messages has not grown, so the second save went through silently.
        QCOMPARE(msgs.texts(), texts);
    } else {
        QVERIFY(!form->InEditMode());
    }
    // Both cities are stored once in either case, and just their keys change places. A form that
    // took the other station's 00002 for its own would leave CONTAGEM out.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_CID, NOM From CID Order By ID_CID")),
             (QStringList{QStringLiteral("00001|BELO HORIZONTE"), QStringLiteral("00002|") + (landed ? "CONTAGEM" : "BETIM"),
                          QStringLiteral("00003|") + (landed ? "BETIM" : "CONTAGEM")}));
    // One log row for each city saved: the lost commit left none behind, and the repeated save
    // wrote one. City 00001 was inserted directly and has no log row.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_REG From SEG_HIS Order By ID_REG")),
             (QStringList{QStringLiteral("00002"), QStringLiteral("00003")}));
}

#include "tst_city_form.moc"
