// The maintenance-form template's run controls: a run beside the edit page
// waits for the insert or alteration to end, and the list is read again
// after every run.
#include "maintenance_form_fixture.h"

using namespace maintenance_fixture;

class TestMaintenanceRuns : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void runsWaitForTheEditToEnd_data();
    void runsWaitForTheEditToEnd();
    void runListsAgain();
};

void TestMaintenanceRuns::initTestCase()
{
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen(TestDatabase::SuiteName()));
    CreateTables();
}

void TestMaintenanceRuns::init()
{
    ResetRows();
}

void TestMaintenanceRuns::runsWaitForTheEditToEnd_data()
{
    QTest::addColumn<bool>("inserting");
    QTest::addColumn<QString>("ending"); // the button or key that ends the edit
    QTest::addColumn<QString>("storedVLR"); // row 00002 afterwards
    QTest::newRow("alteration saved") << false << "B_GRAVAR" << "33,00";
    QTest::newRow("alteration cancelled") << false << "B_CANCELAR" << "20,50";
    QTest::newRow("alteration left with Esc") << false << "Esc" << "20,50";
    QTest::newRow("insert cancelled") << true << "B_CANCELAR" << "20,50";
}

void TestMaintenanceRuns::runsWaitForTheEditToEnd()
{
    QFETCH(bool, inserting);
    QFETCH(QString, ending);
    QFETCH(QString, storedVLR);
    ScriptedMessages messages;
    auto form = shown(QStringLiteral("001"), std::make_unique<TFTST_RUN_P>());
    SearchAll(*form);
    form->SetRow(2);
    QVERIFY(form->B_SOMAR->isEnabled());
    Click(form.get(), inserting ? QStringLiteral("B_NOVO") : QStringLiteral("B_ALTERAR"));
    QVERIFY(form->InEditMode());
    QVERIFY(!form->B_SOMAR->isEnabled());
    QLineEdit *vlr = form->AmountField(QStringLiteral("EditVLR"));
    vlr->setFocus();
    vlr->selectAll();
    QTest::keyClicks(vlr, QStringLiteral("33,00"));
    // The button does not run under the open edit.
    form->B_SOMAR->click();
    QCOMPARE(form->runs, 0);
    if (ending == QLatin1String("Esc"))
        QTest::keyClick(vlr, Qt::Key_Escape);
    else
        Click(form.get(), ending);
    QVERIFY(!form->InEditMode());
    QVERIFY(form->isVisible());
    QVERIFY2(messages.shown().isEmpty(), qPrintable(messages.lastText()));
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select VLR From TST Where ID_TST = '00002'")), storedVLR);
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From TST")), QStringLiteral("4"));
    QVERIFY(form->B_SOMAR->isEnabled());
    form->B_SOMAR->click();
    QCOMPARE(form->runs, 1);

    // A run its form does not offer stays off in browse state too.
    form->available = false;
    Click(form.get(), QStringLiteral("B_ALTERAR"));
    Click(form.get(), QStringLiteral("B_CANCELAR"));
    QVERIFY(!form->B_SOMAR->isEnabled());
}

void TestMaintenanceRuns::runListsAgain()
{
    ScriptedMessages messages;
    auto form = shown(QStringLiteral("001"), std::make_unique<TFTST_RUN_P>());
    // Before any search there is no list to read again.
    Click(form.get(), QStringLiteral("B_SOMAR"));
    QCOMPARE(keys(*form), QStringList{""});
    form->CB_FIELD->setCurrentIndex(1);
    emit form->CB_FIELD->activated(1);
    form->CB_PESQ->setChecked(false);
    form->EditPESQ->setText(QStringLiteral("A"));
    form->B_PESQClick();
    QCOMPARE(keys(*form), (QStringList{"00001", "00003"}));
    form->SetRow(2);
    // A search typed and not yet run is not what the list shows.
    form->EditPESQ->setText(QStringLiteral("J"));
    Click(form.get(), QStringLiteral("B_SOMAR"));
    QCOMPARE(keys(*form), (QStringList{"00001", "00003"}));
    QCOMPARE(form->Cell(3, 1), QStringLiteral("12,00"));
    QCOMPARE(form->Cell(3, 2), QStringLiteral("2,00"));
    QCOMPARE(form->Row(), 2);
    // The page shows the row as stored now: an alteration saves what the run wrote.
    QCOMPARE(form->AmountField(QStringLiteral("EditVLR"))->text(), QStringLiteral("2,00"));
    Click(form.get(), QStringLiteral("B_ALTERAR"));
    Click(form.get(), QStringLiteral("B_GRAVAR"));
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select VLR From TST Where ID_TST = '00003'")), QStringLiteral("2,00"));
    QVERIFY(messages.shown().isEmpty());
}

QTEST_MAIN(TestMaintenanceRuns)
#include "tst_maintenance_runs.moc"
