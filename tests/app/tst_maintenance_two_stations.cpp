// The maintenance-form template when another station or the server gets in
// the way of a save: a duplicate saved by another station between the
// duplicate question and the save, the answer to a save's or a deletion's
// commit lost on its way back or the commit itself lost, and the server gone
// right after a save landed. What the clerk reads is checked against the rows
// stored.
#include "maintenance_form_fixture.h"

#include "app/access_control.h"
#include "support/commit_relay.h"
#include "support/other_station.h"

#include <QSemaphore>

using namespace maintenance_fixture;

namespace {

const QString kNothingSaved = QStringLiteral("e nada foi gravado");
const QString kCannotTell = QStringLiteral(
    "A conexão com o servidor de banco de dados foi perdida ao concluir a gravação, e não foi possível saber se ela "
    "foi concluída. Confira o registro antes de gravar novamente.");
// A deletion is told as one: "exclusão", and what to do before excluding again.
const QString kCannotTellDeletion = QStringLiteral(
    "A conexão com o servidor de banco de dados foi perdida ao concluir a exclusão, e não foi possível saber se ela "
    "foi concluída. Confira o registro antes de excluir novamente.");
// The row looked up after the answer was lost showed the save landed.
const QString kFoundSaved = QStringLiteral("mas o registro foi conferido: ele foi ");

// The test register with a moment between the duplicate question and the
// save, and one after a save's or a deletion's unit landed and before what
// follows it, for another station or the server to act in.
class TFTST_TWO_P : public TFTST_P {
public:
    std::function<void()> afterQuestion;
    std::function<void()> afterUnit;
    std::function<void()> insideUnit;

protected:
    void SaveChildRows(const QString &key, bool inserting) override
    {
        TFTST_P::SaveChildRows(key, inserting);
        if (auto inside = std::exchange(insideUnit, {}))
            inside();
    }
    bool DuplicateFound(bool inserting, const QString &key) override
    {
        if (TFTST_P::DuplicateFound(inserting, key))
            return true;
        if (auto meanwhile = std::exchange(afterQuestion, {}))
            meanwhile();
        return false;
    }
    void Saved(const QString &key, bool inserting) override
    {
        TFTST_P::Saved(key, inserting);
        if (auto then = std::exchange(afterUnit, {}))
            then();
    }
    bool WriteDeletion(const QString &key) override
    {
        const bool deleted = TFTST_P::WriteDeletion(key);
        if (auto then = std::exchange(afterUnit, {}))
            then();
        return deleted;
    }
};

// The test register as the registers built on the template differ in what
// tells a lost commit's fate: with or without a duplicate question, and with
// or without a log row the unit of work can look for.
class TFTST_VARIANT_P : public MaintenanceForm {
public:
    TFTST_VARIANT_P(bool duplicateQuestion, bool logged)
        : MaintenanceForm(Describe(duplicateQuestion, logged))
    {
    }
    static RegisterDescription Describe(bool duplicateQuestion, bool logged)
    {
        RegisterDescription d = TFTST_P::Describe(false);
        if (!duplicateQuestion)
            d.duplicates.clear();
        if (!logged) {
            d.insertLogText.clear();
            d.alterLogText.clear();
            d.deleteLogText.clear();
        }
        return d;
    }
};

enum class Edit { Insert, Alter, Delete };

// Another station's insertion at the next key of the test register, with
// `logged` its log row as this station's would read (the same user, the
// clock fixed): what a clerk on another station logged in as the same user
// saves in the same second. Its key.
QString InsertAtNextKey(QSqlDatabase db, bool logged)
{
    db.transaction();
    const QString key = NextKey(QStringLiteral("TST"), QStringLiteral("ID_TST"), 5, {}, db);
    RunSql(QStringLiteral("Insert Into TST Values (%1, 'CARLOS', 'SP', 0, '1', '')").arg(SqlQuote(key)), db);
    if (logged)
        RunSql(QStringLiteral("Insert Into SEG_HIS Values ('001', 'FTST', %1, %2, 'Incluido registro', %3, %4)")
                   .arg(SqlQuote(key), SqlQuote(LogOperation::Insert),
                        SqlQuote(Clock::Today().toString(QStringLiteral("yyyy-MM-dd"))),
                        SqlQuote(Clock::Time().toString(QStringLiteral("HH:mm:ss")))),
               db);
    db.commit();
    return key;
}

} // namespace

class TestMaintenanceTwoStations : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void duplicateSavedMeanwhile_data();
    void duplicateSavedMeanwhile();
    void duplicateInAnotherStationsOpenUnit();
    void lostCommit_data();
    void lostCommit();
    void serverGoneAfterTheSaveLanded_data();
    void serverGoneAfterTheSaveLanded();
    void noSecondSaveAfterALostAnswer_data();
    void noSecondSaveAfterALostAnswer();
    void anotherStationsRowUnderTheKey_data();
    void anotherStationsRowUnderTheKey();
    void anotherStationDeletesTheNewRow_data();
    void anotherStationDeletesTheNewRow();

private:
    // The main connection through `relay`, or straight to the server.
    void openMain(CommitRelay *relay)
    {
        ConnectionSettings s = TestDatabase::Settings(m_db);
        if (relay)
            s.port = relay->port();
        OpenConnection(kMainConnection, s);
    }
    std::unique_ptr<TFTST_TWO_P> openForm() { return shown(QStringLiteral("001"), std::make_unique<TFTST_TWO_P>()); }
    // Puts the form in the edit state of `edit` on row 3 ("ANTONIO"); a deletion is asked and answered Yes.
    void start(MaintenanceForm &form, Edit edit, ScriptedMessages &messages);
    QString m_db;
};

void TestMaintenanceTwoStations::initTestCase()
{
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    m_db = TestDatabase::SuiteName();
    QVERIFY(TestDatabase::CreateAndOpen(m_db));
    CreateTables();
}

void TestMaintenanceTwoStations::init()
{
    openMain(nullptr);
    ResetRows();
}

void TestMaintenanceTwoStations::cleanup()
{
    openMain(nullptr);
}

void TestMaintenanceTwoStations::start(MaintenanceForm &form, Edit edit, ScriptedMessages &messages)
{
    SearchAll(form);
    form.SetRow(3);
    QCOMPARE(form.CurrentKey(), QStringLiteral("00003"));
    if (edit == Edit::Insert) {
        Click(&form, QStringLiteral("B_NOVO"));
        form.LineField(QStringLiteral("EditNOM"))->setText(QStringLiteral("BRUNO"));
    } else if (edit == Edit::Alter) {
        Click(&form, QStringLiteral("B_ALTERAR"));
        form.LineField(QStringLiteral("EditNOM"))->setText(QStringLiteral("BRUNO"));
    } else {
        messages.answer(true);
    }
}

void TestMaintenanceTwoStations::duplicateSavedMeanwhile_data()
{
    QTest::addColumn<bool>("alteration");
    QTest::addColumn<QString>("otherState"); // of the other station's BRUNO
    QTest::addColumn<QString>("message");    // empty: saved
    const QString refused = QStringLiteral("Teste já cadastrado com o Código [ '00009' ]! Favor verificar.");
    QTest::newRow("new row, the same values saved meanwhile") << false << "MG" << refused;
    QTest::newRow("new row, the name saved meanwhile in another state") << false << "SP" << "";
    QTest::newRow("alteration, the same values saved meanwhile") << true << "MG" << refused;
    QTest::newRow("alteration, the name saved meanwhile in another state") << true << "SP" << "";
}

// Another station saves its row after this one's question found none: the
// save is refused as if the row had been there when it asked.
void TestMaintenanceTwoStations::duplicateSavedMeanwhile()
{
    QFETCH(bool, alteration);
    QFETCH(QString, otherState);
    QFETCH(QString, message);
    ScriptedMessages messages;
    auto form = openForm();
    start(*form, alteration ? Edit::Alter : Edit::Insert, messages);
    OtherStation other;
    form->afterQuestion = [&] {
        RunSql(QStringLiteral("Insert Into TST Values ('00009', 'BRUNO', %1, 0, '1', '')").arg(SqlQuote(otherState)),
               other.db());
    };
    Click(form.get(), QStringLiteral("B_GRAVAR"));
    const QString mine = alteration ? QStringLiteral("00003") : QStringLiteral("00010");
    const QString stored = TestDatabase::Scalar(QStringLiteral("Select NOM From TST Where ID_TST = '%1'").arg(mine));
    if (message.isEmpty()) {
        QCOMPARE(messages.texts(), QStringList());
        QCOMPARE(stored, QStringLiteral("BRUNO"));
        QCOMPARE(LogRows().size(), 1);
        return;
    }
    QCOMPARE(messages.texts(), QStringList{message});
    QCOMPARE(messages.shown().first().caption, QStringLiteral("ATENÇÃO"));
    QCOMPARE(stored, alteration ? QStringLiteral("ANTONIO") : QString());
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From TST Where NOM = 'BRUNO'")), QStringLiteral("1"));
    QVERIFY(LogRows().isEmpty());
    // What was typed stays, ready to be changed.
    QVERIFY(form->InEditMode());
    QVERIFY(form->LineField(QStringLiteral("EditNOM"))->hasFocus());
}

// Both stations inside their units at once: this one's save waits for the
// other's, reads its row under the lock and is refused.
void TestMaintenanceTwoStations::duplicateInAnotherStationsOpenUnit()
{
    ScriptedMessages messages;
    auto form = openForm();
    start(*form, Edit::Insert, messages);
    QSemaphore holding;
    bool waitSeen = false;
    StationThread station([&](const QSqlDatabase &connection) {
        QSqlDatabase db = connection;
        db.transaction();
        RunSql(QStringLiteral("Select Max(ID_TST) From TST for update"), db);
        RunSql(QStringLiteral("Insert Into TST Values ('00005', 'BRUNO', 'MG', 0, '1', '')"), db);
        holding.release();
        waitSeen = CommitWhenAnotherWaitsIn(db, QStringLiteral("%From TST%for update%"));
    });
    station.start();
    QVERIFY(holding.tryAcquire(1, 60000));
    Click(form.get(), QStringLiteral("B_GRAVAR"));
    QVERIFY(station.wait(60000));
    QVERIFY(waitSeen);
    QCOMPARE(messages.texts(),
             QStringList{QStringLiteral("Teste já cadastrado com o Código [ '00005' ]! Favor verificar.")});
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_TST From TST Where NOM = 'BRUNO'")),
             QStringList{QStringLiteral("00005")});
    QVERIFY(LogRows().isEmpty());
    QVERIFY(form->InEditMode());
}

void TestMaintenanceTwoStations::lostCommit_data()
{
    QTest::addColumn<int>("edit");
    QTest::addColumn<int>("mode"); // a CommitRelay::Mode; -1: the session killed inside the unit
    QTest::addColumn<bool>("landed");
    QTest::addColumn<QString>("message"); // the opening of the one message; empty: none
    const struct {
        const char *name;
        Edit edit;
    } edits[] = {{"insertion", Edit::Insert}, {"alteration", Edit::Alter}, {"deletion", Edit::Delete}};
    for (const auto &e : edits) {
        const QString name = QString::fromLatin1(e.name);
        if (e.edit != Edit::Delete)
            QTest::newRow(qPrintable(name + QStringLiteral(", session killed inside the unit")))
                << int(e.edit) << -1 << false << kNothingSaved;
        QTest::newRow(qPrintable(name + QStringLiteral(", answer lost after the commit")))
            << int(e.edit) << int(CommitRelay::Mode::LoseCommitAnswer) << true << QString();
        QTest::newRow(qPrintable(name + QStringLiteral(", commit lost before the server")))
            << int(e.edit) << int(CommitRelay::Mode::LoseCommit) << false << kNothingSaved;
        QTest::newRow(qPrintable(name + QStringLiteral(", answer lost, the server back for the form's look")))
            << int(e.edit) << int(CommitRelay::Mode::LoseCommitAnswerRefuseOnce) << true << kFoundSaved;
        QTest::newRow(qPrintable(name + QStringLiteral(", answer lost and the server still away")))
            << int(e.edit) << int(CommitRelay::Mode::LoseCommitAnswerServerAway) << true
            << (e.edit == Edit::Delete ? kCannotTellDeletion : kCannotTell);
    }
}

// Each message after a lost connection says what became of the save: done,
// checked and done or not done, or unknown with what to look at.
void TestMaintenanceTwoStations::lostCommit()
{
    QFETCH(int, edit);
    QFETCH(int, mode);
    QFETCH(bool, landed);
    QFETCH(QString, message);
    CommitRelay relay(qEnvironmentVariableIntValue("ORBEX_TEST_PORT"));
    openMain(&relay);
    ScriptedMessages messages;
    auto form = openForm();
    start(*form, Edit(edit), messages);
    OtherStation killer(QStringLiteral("killer"));
    if (mode >= 0) {
        relay.setMode(CommitRelay::Mode(mode));
    } else {
        // Inside the unit, after its writes: the session ends, and the
        // server undoes what the unit wrote.
        form->insideUnit = [&] {
            RunSql(QStringLiteral("KILL CONNECTION ") + QString::number(ServerSessionId(kMainConnection)), killer.db());
            RunSql(QStringLiteral("Select 1"));
        };
    }
    if (Edit(edit) == Edit::Delete)
        Click(form.get(), QStringLiteral("B_EXCLUIR"));
    else
        Click(form.get(), QStringLiteral("B_GRAVAR"));
    openMain(nullptr);
    if (message.isEmpty()) {
        QCOMPARE(messages.texts().size(), Edit(edit) == Edit::Delete ? 1 : 0); // the deletion's question
    } else {
        const int shown = messages.texts().size();
        QVERIFY2(shown >= 1, "no message");
        QVERIFY2(messages.texts().at(Edit(edit) == Edit::Delete ? 1 : 0).contains(message),
                 qPrintable(messages.texts().join(QLatin1Char('|'))));
        // Never "nothing was saved" for a save that landed.
        for (const QString &text : messages.texts())
            QVERIFY2(!landed || !text.contains(kNothingSaved), qPrintable(text));
    }
    const QString row = TestDatabase::Scalar(QStringLiteral("Select NOM From TST Where ID_TST = '%1'")
                                                 .arg(Edit(edit) == Edit::Insert ? QStringLiteral("00005")
                                                                                 : QStringLiteral("00003")));
    switch (Edit(edit)) {
    case Edit::Insert:
        QCOMPARE(row, landed ? QStringLiteral("BRUNO") : QString());
        break;
    case Edit::Alter:
        QCOMPARE(row, landed ? QStringLiteral("BRUNO") : QStringLiteral("ANTONIO"));
        break;
    case Edit::Delete:
        QCOMPARE(row, landed ? QString() : QStringLiteral("ANTONIO"));
        break;
    }
    QCOMPARE(LogRows().size(), landed ? 1 : 0);
}

void TestMaintenanceTwoStations::serverGoneAfterTheSaveLanded_data()
{
    QTest::addColumn<int>("edit");
    QTest::addColumn<QString>("opening");
    QTest::newRow("insertion") << int(Edit::Insert)
                               << "O registro foi incluído. O que se seguiu à gravação falhou:\n\nA conexão com o "
                                  "servidor de banco de dados foi perdida.";
    QTest::newRow("deletion") << int(Edit::Delete)
                              << "O registro foi excluído. O que se seguiu à exclusão falhou:\n\nA conexão com o "
                                 "servidor de banco de dados foi perdida.";
}

// The save landed and the server went away before the form read again what
// follows it (the rights of a new row, the list): the clerk is told the save
// was done, and the page holds no row to be saved a second time.
void TestMaintenanceTwoStations::serverGoneAfterTheSaveLanded()
{
    QFETCH(int, edit);
    QFETCH(QString, opening);
    auto relay = std::make_unique<CommitRelay>(qEnvironmentVariableIntValue("ORBEX_TEST_PORT"));
    openMain(relay.get());
    ScriptedMessages messages;
    auto form = openForm();
    start(*form, Edit(edit), messages);
    // Gone for good: no connection reaches the server through it any more.
    form->afterUnit = [&] { relay.reset(); };
    Click(form.get(), Edit(edit) == Edit::Delete ? QStringLiteral("B_EXCLUIR") : QStringLiteral("B_GRAVAR"));
    const QStringList texts = messages.texts();
    QCOMPARE(texts.size(), Edit(edit) == Edit::Delete ? 2 : 1);
    QVERIFY2(texts.last().startsWith(opening), qPrintable(texts.last()));
    QVERIFY(!form->InEditMode());
    QVERIFY(!form->B_GRAVAR->isEnabled());
    openMain(nullptr);
    if (Edit(edit) == Edit::Insert)
        QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select NOM From TST Where ID_TST = '00005'")), QStringLiteral("BRUNO"));
    else
        QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From TST Where ID_TST = '00003'")), QStringLiteral("0"));
    QCOMPARE(LogRows().size(), 1);
}

void TestMaintenanceTwoStations::noSecondSaveAfterALostAnswer_data()
{
    QTest::addColumn<bool>("duplicateQuestion");
    QTest::addColumn<int>("edit");
    QTest::addColumn<bool>("logged"); // a log row the unit of work itself can look for
    QTest::addColumn<int>("mode");    // a CommitRelay::Mode
    QTest::addColumn<bool>("landed");
    QTest::addColumn<QString>("message"); // the opening of the one message
    const struct {
        const char *name;
        bool logged;
        CommitRelay::Mode mode;
        bool landed;
        QString message;
    } cases[] = {
        {"answer lost, the server back for the form's look", true, CommitRelay::Mode::LoseCommitAnswerRefuseOnce,
         true, kFoundSaved},
        {"answer lost, the server still away", true, CommitRelay::Mode::LoseCommitAnswerServerAway, true, kCannotTell},
        {"answer lost, no log row", false, CommitRelay::Mode::LoseCommitAnswer, true, kFoundSaved},
        {"commit lost, no log row", false, CommitRelay::Mode::LoseCommit, false, kNothingSaved},
    };
    const struct {
        const char *name;
        Edit edit;
    } edits[] = {{"insertion", Edit::Insert}, {"alteration", Edit::Alter}, {"deletion", Edit::Delete}};
    for (const bool question : {true, false})
        for (const auto &e : edits)
            for (const auto &c : cases)
                QTest::addRow("%s, %s, %s", question ? "duplicate question" : "no duplicate question", e.name, c.name)
                    << question << int(e.edit) << c.logged << int(c.mode) << c.landed
                    << (e.edit == Edit::Delete && c.message == kCannotTell ? kCannotTellDeletion : c.message);
}

// The answer to a save's commit was lost and the unit of work could not tell
// whether it landed: the form looks before it lets the clerk save again, says
// once what it found, and a second "Gravar" (or "Excluir") stores nothing
// twice, with or without a duplicate question to catch it.
void TestMaintenanceTwoStations::noSecondSaveAfterALostAnswer()
{
    QFETCH(bool, duplicateQuestion);
    QFETCH(int, edit);
    QFETCH(bool, logged);
    QFETCH(int, mode);
    QFETCH(bool, landed);
    QFETCH(QString, message);
    CommitRelay relay(qEnvironmentVariableIntValue("ORBEX_TEST_PORT"));
    openMain(&relay);
    ScriptedMessages messages;
    auto form = shown(QStringLiteral("001"), std::make_unique<TFTST_VARIANT_P>(duplicateQuestion, logged));
    start(*form, Edit(edit), messages);
    relay.setMode(CommitRelay::Mode(mode));
    const bool deletion = Edit(edit) == Edit::Delete;
    Click(form.get(), deletion ? QStringLiteral("B_EXCLUIR") : QStringLiteral("B_GRAVAR"));

    // One message after the deletion's question, the true one.
    const QStringList texts = messages.texts();
    QCOMPARE(texts.size(), deletion ? 2 : 1);
    QVERIFY2(texts.last().contains(message), qPrintable(texts.last()));
    // Only a save known not to have landed is left to be saved again.
    QCOMPARE(form->InEditMode(), !deletion && !landed);
    QCOMPARE(form->B_GRAVAR->isEnabled(), !deletion && !landed);
    if (!deletion)
        QCOMPARE(form->LineField(QStringLiteral("EditNOM"))->text(), QStringLiteral("BRUNO"));

    relay.serverBack();
    // What the first press left: the look's own statements were undone.
    const auto stored = [&] {
        switch (Edit(edit)) {
        case Edit::Insert:
            return TestDatabase::Scalar(QStringLiteral("Select Count(*) From TST Where NOM = 'BRUNO'")) == "1";
        case Edit::Alter:
            return TestDatabase::Scalar(QStringLiteral("Select NOM From TST Where ID_TST = '00003'")) == "BRUNO";
        case Edit::Delete:
            return TestDatabase::Scalar(QStringLiteral("Select Count(*) From TST Where ID_TST = '00003'")) == "0";
        }
        return false;
    };
    QCOMPARE(stored(), landed);
    // A deletion whose outcome could not be told leaves its row listed:
    // "Excluir" pressed again reads the record by its key and says it is
    // gone, with no second question and no second log row. Its own log row
    // tells it was this station's deletion that landed, not another's.
    if (deletion && message == kCannotTellDeletion) {
        QCOMPARE(form->CurrentKey(), QStringLiteral("00003"));
        Click(form.get(), QStringLiteral("B_EXCLUIR"));
        QCOMPARE(messages.texts(), texts + QStringList{kDeletedHere});
        QVERIFY(!form->InEditMode());
    }
    if (form->B_GRAVAR->isEnabled()) {
        Click(form.get(), QStringLiteral("B_GRAVAR"));
        QCOMPARE(messages.texts(), texts);
    }
    openMain(nullptr);
    switch (Edit(edit)) {
    case Edit::Insert:
        QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_TST From TST Where NOM = 'BRUNO'")),
                 QStringList{QStringLiteral("00005")});
        break;
    case Edit::Alter:
        QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_TST From TST Where NOM = 'BRUNO'")),
                 QStringList{QStringLiteral("00003")});
        QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From TST")), QStringLiteral("4"));
        break;
    case Edit::Delete:
        QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From TST Where ID_TST = '00003'")),
                 landed ? QStringLiteral("0") : QStringLiteral("1"));
        break;
    }
    QCOMPARE(LogRows().size(), logged ? 1 : 0);
}

void TestMaintenanceTwoStations::anotherStationsRowUnderTheKey_data()
{
    QTest::addColumn<bool>("logged"); // a log row the unit of work itself can look for
    QTest::addColumn<int>("mode");    // a CommitRelay::Mode
    QTest::addColumn<bool>("landed");
    QTest::addColumn<QString>("message"); // the opening of the one message; empty: none
    const struct {
        const char *name;
        CommitRelay::Mode mode;
        bool landed;
        QString logged;   // the message when the unit logs its insertion
        QString unlogged; // and when it does not
    } cases[] = {
        {"commit lost", CommitRelay::Mode::LoseCommit, false, kNothingSaved, kNothingSaved},
        {"commit lost, the server away for the unit's look", CommitRelay::Mode::LoseCommitRefuseOnce, false,
         kNothingSaved, kNothingSaved},
        {"answer lost", CommitRelay::Mode::LoseCommitAnswer, true, QString(), kFoundSaved},
        {"answer lost, the server away for the unit's look", CommitRelay::Mode::LoseCommitAnswerRefuseOnce, true,
         kFoundSaved, kFoundSaved},
    };
    for (const bool logged : {true, false})
        for (const auto &c : cases)
            QTest::addRow("%s, %s", logged ? "log row" : "no log row", c.name)
                << logged << int(c.mode) << c.landed << (logged ? c.logged : c.unlogged);
}

// The answer to an insertion's commit is lost, and before the form hears of
// it another station saves its own row at the next key, with a log row like
// this station's (same user, same second): the key this insertion took when
// it did not land. Only the row as this station wrote it tells it landed.
void TestMaintenanceTwoStations::anotherStationsRowUnderTheKey()
{
    QFETCH(bool, logged);
    QFETCH(int, mode);
    QFETCH(bool, landed);
    QFETCH(QString, message);
    CommitRelay relay(qEnvironmentVariableIntValue("ORBEX_TEST_PORT"));
    openMain(&relay);
    ScriptedMessages messages;
    auto form = shown(QStringLiteral("001"), std::make_unique<TFTST_VARIANT_P>(true, logged));
    start(*form, Edit::Insert, messages);
    QString otherKey;
    relay.setAtLoss([&] { RunAsStation([&](QSqlDatabase db) { otherKey = InsertAtNextKey(db, logged); }); });
    relay.setMode(CommitRelay::Mode(mode));
    Click(form.get(), QStringLiteral("B_GRAVAR"));
    relay.serverBack();
    openMain(nullptr);

    QCOMPARE(otherKey, landed ? QStringLiteral("00006") : QStringLiteral("00005"));
    const QStringList texts = messages.texts();
    if (message.isEmpty()) {
        QCOMPARE(texts, QStringList());
    } else {
        QCOMPARE(texts.size(), 1);
        QVERIFY2(texts.first().contains(message), qPrintable(texts.first()));
    }
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select NOM From TST Where ID_TST = '%1'").arg(otherKey)),
             QStringLiteral("CARLOS"));
    // Landed without a word: a new row's page, as after any insertion;
    // landed after the form's look: the row found, in browse state.
    QCOMPARE(form->InEditMode(), !landed || message.isEmpty());
    if (landed && message.isEmpty())
        QCOMPARE(form->LineField(QStringLiteral("EditNOM"))->text(), QString());
    if (!landed) {
        // What was typed stays, and saves at the key after the other station's.
        QCOMPARE(form->LineField(QStringLiteral("EditNOM"))->text(), QStringLiteral("BRUNO"));
        QVERIFY(form->B_GRAVAR->isEnabled());
        QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From TST Where NOM = 'BRUNO'")),
                 QStringLiteral("0"));
        Click(form.get(), QStringLiteral("B_GRAVAR"));
        QCOMPARE(messages.texts(), texts);
    }
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_TST From TST Where NOM = 'BRUNO'")),
             QStringList{landed ? QStringLiteral("00005") : QStringLiteral("00006")});
    QCOMPARE(LogRows().size(), logged ? 2 : 0);
}

void TestMaintenanceTwoStations::anotherStationDeletesTheNewRow_data()
{
    QTest::addColumn<int>("mode");       // a CommitRelay::Mode
    QTest::addColumn<QString>("message"); // empty: none
    // The unit's own look tells it landed: an insertion as any other.
    QTest::newRow("answer lost") << int(CommitRelay::Mode::LoseCommitAnswer) << QString();
    QTest::newRow("answer lost, the server away for the unit's look")
        << int(CommitRelay::Mode::LoseCommitAnswerRefuseOnce)
        << QStringLiteral("A conexão com o servidor de banco de dados foi perdida ao concluir a gravação, mas o "
                          "registro foi conferido: ele foi incluído. Em seguida, outra estação o excluiu: ele não "
                          "está mais gravado, e não deve ser incluído de novo.");
}

// The insertion lands, its answer is lost, and another station deletes the
// new row before the form hears of it: the log row tells the insertion
// landed, the clerk reads so (and that the row was deleted since), and
// nothing is left on the page to save a second time.
void TestMaintenanceTwoStations::anotherStationDeletesTheNewRow()
{
    QFETCH(int, mode);
    QFETCH(QString, message);
    CommitRelay relay(qEnvironmentVariableIntValue("ORBEX_TEST_PORT"));
    openMain(&relay);
    ScriptedMessages messages;
    auto form = shown(QStringLiteral("001"), std::make_unique<TFTST_VARIANT_P>(true, true));
    start(*form, Edit::Insert, messages);
    relay.setAtLoss([&] {
        RunAsStation([&](QSqlDatabase db) { RunSql(QStringLiteral("Delete From TST Where ID_TST = '00005'"), db); });
    });
    relay.setMode(CommitRelay::Mode(mode));
    Click(form.get(), QStringLiteral("B_GRAVAR"));
    relay.serverBack();
    openMain(nullptr);

    QCOMPARE(messages.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    // Nothing typed is left to be saved again.
    QVERIFY(!form->InEditMode() || form->LineField(QStringLiteral("EditNOM"))->text().isEmpty());
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From TST Where NOM = 'BRUNO'")),
             QStringLiteral("0"));
    QCOMPARE(LogRows().size(), 1);
    QCOMPARE(PeekNextKey(QStringLiteral("TST"), QStringLiteral("ID_TST"), 5), QStringLiteral("00006"));
}

QTEST_MAIN(TestMaintenanceTwoStations)
#include "tst_maintenance_two_stations.moc"
