// The maintenance-form template's deletion and rights: the question, rows
// still referenced, the row shown after a deletion, and the refusals logged
// for a user without the right.
#include "maintenance_form_fixture.h"

using namespace maintenance_fixture;

// Each form test opens a form for a user code, normally fills the list with SearchAll, clicks a
// button by its object name, and then compares three traces: the messages caught by
// ScriptedMessages, the rows left in TST, and the log rows. User 001 may delete, while 002 is
// refused. The database is created once, and its rows are put back before each test, so the
// expected counts and keys start from the same four rows. Deletion is checked through the form as
// well as through the bare row arithmetic in RowAfterDelete.
class TestMaintenanceDeletion : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void deletion();
    void referenceSavedWhileTheQuestionStood();
    void refusals_data();
    void refusals();
    void deleteWithoutSelectedRowDoesNothing();
    void rowAfterDelete_data();
    void rowAfterDelete();
    void refusalOperationPerRight_data();
    void refusalOperationPerRight();

private:
    // Set in initTestCase and read again when a test opens a second connection to the same
    // database.
    QString m_db;
};

void TestMaintenanceDeletion::initTestCase()
{
    // A skip raised in initTestCase makes Qt Test skip the whole class, so a machine without the
    // server reports no failures.
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    m_db = TestDatabase::SuiteName();
    QVERIFY(TestDatabase::CreateAndOpen(m_db));
    CreateTables();
}

void TestMaintenanceDeletion::init()
{
    // Qt Test calls this before each data row too, so a deletion or log row left by one case can't
    // disturb the next.
    ResetRows();
}

void TestMaintenanceDeletion::cleanup()
{
    // Runs even when a check has ended the test early. The interceptor set in refusals() captures
    // a local variable by reference and must not outlive that function.
    ReportPreview::SetInterceptor({});
}

void TestMaintenanceDeletion::deletion()
{
    // Declared before the form, so it is destroyed after it and still catches a message raised
    // while the form goes down.
    ScriptedMessages messages;
    // SearchAll leaves row 1 current, which is key 00001, so this reference concerns the row about
    // to be deleted.
    TestDatabase::Exec(QStringLiteral("Insert Into TST_REF Values ('00001')"));
    auto form = OpenTestForm(QStringLiteral("001"));
    SearchAll(*form);

    // A referenced row: refused before any question.
    Click(form.get(), QStringLiteral("B_EXCLUIR"));
    QCOMPARE(messages.texts(), QStringList{QStringLiteral("Não é possível excluir registro!")});
    QCOMPARE(messages.unansweredQuestions(), 0);
    messages.clear();

    // The question answered No.
    form->SetRow(3);
    // The answer is queued before the click because the question is raised and answered inside it.
    messages.answer(false);
    Click(form.get(), QStringLiteral("B_EXCLUIR"));
    QCOMPARE(messages.shown().size(), 1);
    QCOMPARE(messages.shown().first().text, QStringLiteral("Deseja realmente excluir o Teste \"[ 00003 ]\"?"));
    QCOMPARE(messages.shown().first().icon, MessageIcon::Question);
    QVERIFY(messages.shown().first().question);
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From TST")), QStringLiteral("4"));
    QVERIFY(LogRows().isEmpty());
    messages.clear();

    // Answered Yes: the row that takes its place is selected.
    messages.answer(true);
    // No SetRow is needed here: answering No left row 3 current.
    Click(form.get(), QStringLiteral("B_EXCLUIR"));
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From TST Where ID_TST = '00003'")),
             QStringLiteral("0"));
    // The fields are user, form, key, operation, text, date and time. The compare is exact, so it
    // depends on the form reading a fixed clock.
    QCOMPARE(LogRows(), QStringList{QStringLiteral("001|FTST|00003|2|Excluido registro|03/02/2010|09:05:07")});
    QCOMPARE(keys(*form), (QStringList{"00001", "00002", "00004"}));
    // Row 0 is the heading. Deleting row 3 moves 00004 up from row 4 to row 3, so the row number
    // stays and the key changes.
    QCOMPARE(form->Row(), 3);
    QCOMPARE(form->EditCOD->text(), QStringLiteral("00004"));

    // The last row: the row above is selected.
    messages.answer(true);
    Click(form.get(), QStringLiteral("B_EXCLUIR"));
    QCOMPARE(form->Row(), 2);
    QCOMPARE(form->CurrentKey(), QStringLiteral("00002"));
}

void TestMaintenanceDeletion::referenceSavedWhileTheQuestionStood()
{
    ScriptedMessages messages;
    auto form = OpenTestForm(QStringLiteral("001"));
    SearchAll(*form);
    form->SetRow(3);
    // Unreferenced when asked; another station references it before the answer.
    messages.answer(true, [&] {
        // This runs after the first reference check has passed and before the deletion. The local
        // handle ends with the lambda, which removeDatabase below relies on, as Qt wants no handle
        // left in use when a connection is removed.
        QSqlDatabase other = OpenConnection(QStringLiteral("STATION_B"), TestDatabase::Settings(m_db));
        RunSql(QStringLiteral("Insert Into TST_REF Values ('00003')"), other);
    });
    Click(form.get(), QStringLiteral("B_EXCLUIR"));
    CloseConnection(QStringLiteral("STATION_B"));
    QSqlDatabase::removeDatabase(QStringLiteral("STATION_B"));
    // The order matters: the question shows the first check let the row through, and the refusal
    // shows the reference was noticed again at the deletion.
    QCOMPARE(messages.texts(), (QStringList{QStringLiteral("Deseja realmente excluir o Teste \"[ 00003 ]\"?"),
                                            QStringLiteral("Não é possível excluir registro!")}));
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From TST Where ID_TST = '00003'")),
             QStringLiteral("1"));
    QVERIFY(LogRows().isEmpty());
    QCOMPARE(form->CurrentKey(), QStringLiteral("00003"));
}

void TestMaintenanceDeletion::refusals_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("row");
    // Novo and Imprimir log an empty key although row 1 is current, while Alterar and Excluir log
    // 00001, the row they would have acted on.
    QTest::newRow("Novo") << "B_NOVO" << "002|FTST||0|Acesso negado FTST - Inserir Dados|03/02/2010|09:05:07";
    QTest::newRow("Alterar") << "B_ALTERAR" << "002|FTST|00001|1|Acesso negado FTST - Alterar Dados|03/02/2010|09:05:07";
    QTest::newRow("Excluir") << "B_EXCLUIR" << "002|FTST|00001|2|Acesso negado FTST - Excluir Dados|03/02/2010|09:05:07";
    QTest::newRow("Imprimir") << "B_IMPRIMIR" << "002|FTST||3|Acesso negado FTST - Imprimir Dados|03/02/2010|09:05:07";
}

void TestMaintenanceDeletion::refusals()
{
    QFETCH(QString, button);
    QFETCH(QString, row);
    ScriptedMessages messages;
    bool previewed = false;
    // Replaces the preview with a flag, so a report that slipped past the refusal would show up in
    // the check below.
    ReportPreview::SetInterceptor([&](const ReportDocument &) { previewed = true; });
    auto form = OpenTestForm(QStringLiteral("002"));
    SearchAll(*form);
    Click(form.get(), button);
    // Exactly one message is expected. For Excluir this also proves that the right is checked
    // before the deletion question is asked.
    QCOMPARE(messages.texts(), QStringList{kUnauthorised});
    QCOMPARE(messages.shown().first().caption, QStringLiteral("ATENÇÃO"));
    QCOMPARE(messages.shown().first().icon, MessageIcon::Warning);
    QCOMPARE(LogRows(), QStringList{row});
    QVERIFY(!form->InEditMode());
    QVERIFY(!previewed);
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From TST")), QStringLiteral("4"));
}

void TestMaintenanceDeletion::deleteWithoutSelectedRowDoesNothing()
{
    ScriptedMessages messages;
    auto form = OpenTestForm(QStringLiteral("001"));
    // Without SearchAll the list has no current row, which is the state under test.
    QCOMPARE(form->CurrentKey(), QString());
    Click(form.get(), QStringLiteral("B_EXCLUIR"));
    QVERIFY(messages.shown().isEmpty());
    QVERIFY(LogRows().isEmpty());
    // Alterar likewise; Imprimir says so.
    Click(form.get(), QStringLiteral("B_ALTERAR"));
    QVERIFY(!form->InEditMode());
    Click(form.get(), QStringLiteral("B_IMPRIMIR"));
    // The texts have been collected since the start of the test, so this also proves that Alterar
    // showed nothing.
    QCOMPARE(messages.texts(), QStringList{QStringLiteral("Não é Possivel Imprimir!")});
    QVERIFY(LogRows().isEmpty());
}

void TestMaintenanceDeletion::rowAfterDelete_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<int>("expected");
    // rowCount is the count before the deletion and includes the heading, so 2 means one data row.
    // The result stays 1 and doesn't fall to the heading's row 0.
    QTest::newRow("only row") << 1 << 2 << 1;
    // Heading plus three rows, with row 3 deleted: nothing moves up into its place, so the
    // selection goes to 2.
    QTest::newRow("last of several") << 3 << 4 << 2;
    QTest::newRow("middle") << 2 << 5 << 2;
    QTest::newRow("first of several") << 1 << 5 << 1;
}

void TestMaintenanceDeletion::rowAfterDelete()
{
    QFETCH(int, row);
    QFETCH(int, rowCount);
    QFETCH(int, expected);
    QCOMPARE(RowAfterDelete(row, rowCount), expected);
}

void TestMaintenanceDeletion::refusalOperationPerRight_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("row");
    // The operations here are 3, 2, 1 and 4, against 0, 1, 2 and 3 in refusals_data. Each differs,
    // so a number fixed in the form instead of read from the description would fail.
    QTest::newRow("Novo") << "B_NOVO" << "002|FTST||3|Acesso negado FTST - Inserir Dados|03/02/2010|09:05:07";
    QTest::newRow("Alterar") << "B_ALTERAR" << "002|FTST|00001|2|Acesso negado FTST - Alterar Dados|03/02/2010|09:05:07";
    QTest::newRow("Excluir") << "B_EXCLUIR" << "002|FTST|00001|1|Acesso negado FTST - Excluir Dados|03/02/2010|09:05:07";
    QTest::newRow("Imprimir") << "B_IMPRIMIR" << "002|FTST||4|Acesso negado FTST - Imprimir Dados|03/02/2010|09:05:07";
}

void TestMaintenanceDeletion::refusalOperationPerRight()
{
    QFETCH(QString, button);
    QFETCH(QString, row);
    // Each right's refusal row carries the operation the description gives it.
    RegisterDescription d = TFTST_P::Describe(false);
    // The description has to be changed before the form is built from it below.
    d.insertRefusedOperation = QStringLiteral("3");
    d.alterRefusedOperation = QStringLiteral("2");
    d.deleteRefusedOperation = QStringLiteral("1");
    d.printRefusedOperation = QStringLiteral("4");
    ScriptedMessages messages;
    auto form = shown(QStringLiteral("002"), std::make_unique<MaintenanceForm>(d));
    SearchAll(*form);
    Click(form.get(), button);
    QCOMPARE(messages.texts(), QStringList{kUnauthorised});
    QCOMPARE(LogRows(), QStringList{row});
    QVERIFY(!form->InEditMode());
}

// The moc file is included after this because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestMaintenanceDeletion)
#include "tst_maintenance_deletion.moc"
