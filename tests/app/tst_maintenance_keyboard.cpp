// The maintenance-form template driven from the keyboard and as a picker:
// Enter and apostrophe, shortcuts, grid navigation, the picker's answer and
// the printed list.
#include "maintenance_form_fixture.h"

using namespace maintenance_fixture;

class TestMaintenanceKeyboard : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pickerMode();
    void enterAndApostrophe();
    void shortcutsFollowTheButtons();
    void print();
    void gridNavigation_data();
    void gridNavigation();
    void cityStyleNavigationButtons();
};

void TestMaintenanceKeyboard::initTestCase()
{
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen(TestDatabase::SuiteName()));
    CreateTables();
}

void TestMaintenanceKeyboard::init()
{
    ResetRows();
}

void TestMaintenanceKeyboard::cleanup()
{
    ReportPreview::SetInterceptor({});
}

void TestMaintenanceKeyboard::pickerMode()
{
    ScriptedMessages messages;
    AppState().CurrentUserId = QStringLiteral("001");
    // The saved column (Nome) wins over the one the caller asks for.
    TestDatabase::Exec(QStringLiteral("Insert Into PESQ Values ('001', 'FTST', '1', '1')"));

    QStringList listed;
    WhenModalShown([&](QWidget *w) {
        auto *form = qobject_cast<MaintenanceForm *>(w);
        QVERIFY(form);
        QCOMPARE(form->Tag, 2);
        listed = keys(*form);
        form->G_LISTADblClick();
    });
    QCOMPARE(OpenPicker(QStringLiteral("TFTST_P"), QStringLiteral("JO"), 0), QStringLiteral("00004"));
    QCOMPARE(listed, QStringList{"00004"});

    WhenModalShown([&](QWidget *w) {
        auto *form = qobject_cast<MaintenanceForm *>(w);
        form->SetRow(2);
        QTest::keyClick(form->EditPESQ, Qt::Key_Return);
    });
    QCOMPARE(OpenPicker(QStringLiteral("TFTST_P"), QStringLiteral("AN"), 1), QStringLiteral("00003"));

    // Closed without a choice: nothing, whatever was there before.
    AppState().PickerResult = QStringLiteral("99999");
    WhenModalShown([&](QWidget *w) {
        auto *form = qobject_cast<MaintenanceForm *>(w);
        listed = keys(*form);
        QTest::keyClick(form->EditPESQ, Qt::Key_Escape);
    });
    QCOMPARE(OpenPicker(QStringLiteral("TFTST_P"), QString(), 1), QString());
    QCOMPARE(listed, QStringList{""}); // no text: the list starts empty
    QVERIFY(messages.shown().isEmpty());
}

void TestMaintenanceKeyboard::enterAndApostrophe()
{
    auto form = OpenTestForm(QStringLiteral("001"));
    Click(form.get(), QStringLiteral("B_NOVO"));
    QLineEdit *nom = form->LineField(QStringLiteral("EditNOM"));
    QVERIFY(nom->hasFocus());
    QTest::keyClicks(nom, QStringLiteral("d'avila"));
    QCOMPARE(nom->text(), QStringLiteral("DAVILA"));
    QTest::keyClick(nom, Qt::Key_Return);
    QVERIFY(form->ComboField(QStringLiteral("EditEST"))->hasFocus());
    QVERIFY(form->isVisible());
    QVERIFY(form->InEditMode());
}

void TestMaintenanceKeyboard::shortcutsFollowTheButtons()
{
    ScriptedMessages messages;
    auto form = OpenTestForm(QStringLiteral("001"));
    SearchAll(*form);
    QTest::keyClick(form->EditPESQ, Qt::Key_A, Qt::ControlModifier);
    QVERIFY(form->InEditMode());
    QCOMPARE(form->EditKind(), 1);
    // Novo is disabled while editing: Ctrl+N does nothing.
    QTest::keyClick(form->LineField(QStringLiteral("EditNOM")), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(form->EditKind(), 1);
    QTest::keyClick(form->LineField(QStringLiteral("EditNOM")), Qt::Key_R, Qt::ControlModifier);
    QVERIFY(!form->InEditMode());
    QTest::keyClick(form->EditPESQ, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(form->EditKind(), 0);
    QVERIFY(form->InEditMode());
    QVERIFY(messages.shown().isEmpty());
}

void TestMaintenanceKeyboard::print()
{
    ScriptedMessages messages;
    QList<ReportDocument> documents;
    QString telaDuringPreview;
    ReportPreview::SetInterceptor([&](const ReportDocument &doc) {
        documents << doc;
        telaDuringPreview = AppState().Tela;
    });
    TestDatabase::Exec(QStringLiteral("Update PAR Set RODAPE = 'SINDICATO DOS TESTES'"));
    FDados->OpenParameters();
    auto form = OpenTestForm(QStringLiteral("001"));
    form->CB_FIELD->setCurrentIndex(1);
    emit form->CB_FIELD->activated(1);
    form->CB_PESQ->setChecked(false);
    form->EditPESQ->setText(QStringLiteral("AN"));
    form->B_PESQClick();
    Click(form.get(), QStringLiteral("B_IMPRIMIR"));
    QVERIFY(messages.shown().isEmpty());
    QCOMPARE(documents.size(), 1);
    const ReportDocument &doc = documents.first();
    QCOMPARE(doc.title(), QStringLiteral("Relatório de Testes"));
    QVERIFY(!doc.find(QStringLiteral("Listagem de Testes")).isEmpty());
    QVERIFY(!doc.find(QStringLiteral("ANTONIO")).isEmpty());
    QVERIFY(doc.find(QStringLiteral("MARIANA")).isEmpty());
    QVERIFY(!doc.find(QStringLiteral("SINDICATO DOS TESTES")).isEmpty());
    QCOMPARE(telaDuringPreview, QStringLiteral("FTST_I"));
    QCOMPARE(AppState().Tela, QStringLiteral("FTST_P"));
    QCOMPARE(LogRows(), QStringList{QStringLiteral("001|FTST||3|Imprimindo registro|03/02/2010|09:05:07")});
}

void TestMaintenanceKeyboard::gridNavigation_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<QString>("expected");
    QTest::newRow("first from the middle") << 1 << 3 << 5 << "11";
    QTest::newRow("first at the first") << 1 << 1 << 5 << "11";
    QTest::newRow("previous into the middle") << 2 << 3 << 5 << "32";
    QTest::newRow("previous to the first") << 2 << 2 << 5 << "11";
    QTest::newRow("next into the middle") << 3 << 1 << 5 << "32";
    QTest::newRow("next to the last") << 3 << 3 << 5 << "24";
    QTest::newRow("next at the last") << 3 << 4 << 5 << "24";
    QTest::newRow("last") << 4 << 1 << 5 << "24";
    QTest::newRow("single row") << 3 << 1 << 2 << "01";
    QTest::newRow("two rows, next") << 3 << 1 << 3 << "22";
}

void TestMaintenanceKeyboard::gridNavigation()
{
    QFETCH(int, button);
    QFETCH(int, row);
    QFETCH(int, rowCount);
    QFETCH(QString, expected);
    QCOMPARE(GridNavigation(button, row, rowCount), expected);
}

void TestMaintenanceKeyboard::cityStyleNavigationButtons()
{
    AppState().CurrentUserId = QStringLiteral("001");
    RegisterDescription d = TFTST_P::Describe(false);
    d.gridNavigation = true;
    MaintenanceForm form(d);
    form.show();
    SearchAll(form);
    form.B_ULTIMOClick();
    QCOMPARE(form.Row(), 4);
    QCOMPARE(form.NavigationResult(), QStringLiteral("24"));
    QVERIFY(form.B_PRIMEIRO->isEnabled());
    QVERIFY(!form.B_PROXIMO->isEnabled());
    form.B_ANTERIORClick();
    QCOMPARE(form.Row(), 3);
    QVERIFY(form.B_PROXIMO->isEnabled() && form.B_ANTERIOR->isEnabled());
}

QTEST_MAIN(TestMaintenanceKeyboard)
#include "tst_maintenance_keyboard.moc"
