// A command on a register acts only on the row the clerk saw. Another station
// changes the listed row, or deletes it and saves a new row that takes its
// number, while this station shows it: "Excluir" and "Alterar" are refused
// with the message that the record was altered elsewhere, the deletion's
// question is never asked, nothing is written or logged, and the page shows
// the row as stored. The same when the change comes while the deletion's
// question stands, or while the edit page is open ("Gravar" with nothing
// typed writes nothing back). Both ways of filling the edit page are
// driven: from the list's cells, and from the row read by its key.
#include "maintenance_form_fixture.h"
#include "support/other_station.h"

using namespace maintenance_fixture;

namespace {

// The test register whose edit page is the row read by its key.
class TFTST_ROW_P : public MaintenanceForm {
public:
    TFTST_ROW_P()
        : MaintenanceForm(Describe())
    {
    }
    static RegisterDescription Describe()
    {
        RegisterDescription d = TFTST_P::Describe(false);
        d.rowSelect = QStringLiteral("Select * From TST Where (ID_TST = '{KEY}')");
        return d;
    }
};

// What another station does to row 00002 (MARIANA, SP, 20,50).
void ChangeElsewhere(const QString &change)
{
    OtherStation other;
    if (change == QLatin1String("number taken")) {
        RunSql(QStringLiteral("Delete From TST Where ID_TST = '00002'"), other.db());
        RunSql(QStringLiteral("Insert Into TST Values ('00002', 'CALCADOS', 'RJ', 99.00, '1', '')"), other.db());
    } else {
        RunSql(QStringLiteral("Update TST Set NOM = 'MARIANA SOUZA', VLR = 21.50 Where ID_TST = '00002'"), other.db());
    }
}

} // namespace

class TestMaintenanceSeenRows : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init() { ResetRows(); }
    void commandOnARowChangedElsewhere_data();
    void commandOnARowChangedElsewhere();
    void commandsOnAnUnchangedRowGoOn_data();
    void commandsOnAnUnchangedRowGoOn();
};

void TestMaintenanceSeenRows::initTestCase()
{
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    CreateTables();
}

void TestMaintenanceSeenRows::commandOnARowChangedElsewhere_data()
{
    QTest::addColumn<bool>("readsRow");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("when");
    QTest::addColumn<QString>("command");
    // "shown": the change comes while the page shows the row; "question":
    // while the deletion's question stands; "editing": while the edit page
    // is open, before "Gravar".
    const QList<std::pair<const char *, const char *>> steps = {
        {"shown", "Excluir"}, {"question", "Excluir"}, {"shown", "Alterar+Gravar"}, {"editing", "Alterar+Gravar"}};
    for (const bool readsRow : {false, true})
        for (const char *change : {"number taken", "changed"})
            for (const auto &[when, command] : steps)
                QTest::newRow(qPrintable(QStringLiteral("%1, %2, %3 when %4")
                                             .arg(readsRow ? QStringLiteral("row read") : QStringLiteral("list cells"),
                                                  QString::fromLatin1(change), QString::fromLatin1(command),
                                                  QString::fromLatin1(when))))
                    << readsRow << QString::fromLatin1(change) << QString::fromLatin1(when)
                    << QString::fromLatin1(command);
}

void TestMaintenanceSeenRows::commandOnARowChangedElsewhere()
{
    QFETCH(bool, readsRow);
    QFETCH(QString, change);
    QFETCH(QString, when);
    QFETCH(QString, command);
    std::unique_ptr<MaintenanceForm> form;
    if (readsRow)
        form = shown<MaintenanceForm>(QStringLiteral("001"), std::make_unique<TFTST_ROW_P>());
    else
        form = shown<MaintenanceForm>(QStringLiteral("001"), std::make_unique<TFTST_P>());
    SearchAll(*form);
    form->SetRow(2);
    QCOMPARE(form->FieldValue(QStringLiteral("EditNOM")), QStringLiteral("MARIANA"));
    const QString stored = change == QLatin1String("number taken") ? QStringLiteral("CALCADOS|RJ|99.00")
                                                                   : QStringLiteral("MARIANA SOUZA|SP|21.50");
    ScriptedMessages messages;
    if (when == QLatin1String("shown"))
        ChangeElsewhere(change);
    if (command == QLatin1String("Excluir")) {
        if (when == QLatin1String("question"))
            messages.answer(true, [&] { ChangeElsewhere(change); });
        Click(form.get(), QStringLiteral("B_EXCLUIR"));
        // Asked only while the row was still the one shown.
        QCOMPARE(messages.texts().size(), when == QLatin1String("question") ? 2 : 1);
    } else {
        Click(form.get(), QStringLiteral("B_ALTERAR"));
        if (when == QLatin1String("editing")) {
            QVERIFY(form->InEditMode());
            ChangeElsewhere(change);
        }
        if (form->InEditMode())
            Click(form.get(), QStringLiteral("B_GRAVAR"));
        QCOMPARE(messages.texts().size(), 1);
    }
    QCOMPARE(messages.lastText(), kChangedElsewhere);
    QVERIFY(!form->InEditMode());
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Concat_Ws('|', NOM, EST, VLR) From TST Where ID_TST = '00002'")),
             stored);
    QCOMPARE(LogRows(), QStringList());
    // The page shows the row as stored: the next command acts on it.
    QCOMPARE(form->ShownKey(), QStringLiteral("00002"));
    QCOMPARE(form->FieldValue(QStringLiteral("EditNOM")), stored.section(QLatin1Char('|'), 0, 0));
    messages.clear();
    messages.answer(true);
    Click(form.get(), QStringLiteral("B_EXCLUIR"));
    QCOMPARE(messages.texts().size(), 1); // the question alone
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From TST Where ID_TST = '00002'")),
             QStringLiteral("0"));
}

void TestMaintenanceSeenRows::commandsOnAnUnchangedRowGoOn_data()
{
    QTest::addColumn<bool>("readsRow");
    QTest::newRow("list cells") << false;
    QTest::newRow("row read") << true;
}

void TestMaintenanceSeenRows::commandsOnAnUnchangedRowGoOn()
{
    // Another row changed elsewhere, and this station's own alteration of
    // the row, leave the row shown the one seen.
    QFETCH(bool, readsRow);
    std::unique_ptr<MaintenanceForm> form;
    if (readsRow)
        form = shown<MaintenanceForm>(QStringLiteral("001"), std::make_unique<TFTST_ROW_P>());
    else
        form = shown<MaintenanceForm>(QStringLiteral("001"), std::make_unique<TFTST_P>());
    SearchAll(*form);
    form->SetRow(2);
    ScriptedMessages messages;
    {
        OtherStation other;
        RunSql(QStringLiteral("Update TST Set NOM = 'ANA MARIA' Where ID_TST = '00001'"), other.db());
    }
    Click(form.get(), QStringLiteral("B_ALTERAR"));
    QVERIFY(form->InEditMode());
    form->SetFieldValue(QStringLiteral("EditNOM"), QStringLiteral("MARIANA LIMA"));
    Click(form.get(), QStringLiteral("B_GRAVAR"));
    QVERIFY(!form->InEditMode());
    messages.answer(true);
    Click(form.get(), QStringLiteral("B_EXCLUIR"));
    QCOMPARE(messages.texts().size(), 1);
    QCOMPARE(messages.unansweredQuestions(), 0);
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From TST Where ID_TST = '00002'")),
             QStringLiteral("0"));
    QCOMPARE(LogRows().size(), 2);
}

QTEST_MAIN(TestMaintenanceSeenRows)
#include "tst_maintenance_seen_rows.moc"
