// Cash compositions: the two wordings of the duplicate message, the
// settlements that keep a composition, a composition another station deleted,
// the search by code, the picker and the printed list.
#include "register_fixture.h"
#include "registers/cash_composition_form.h"
#include "support/gui_helpers.h"
#include "support/other_station.h"
#include "support/scripted_messages.h"

#include <QLineEdit>
#include <QtTest>

using namespace RegisterFixture;

// Runs the form against the test database, with the four compositions of init() stored before each
// data row. Most checks compare messages, log rows and table contents together, so that a refused
// action is seen to leave no trace and a saved one to leave exactly its log row.
class TestCashCompositionForm : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void saves_data();
    void saves();
    void deletion_data();
    void deletion();
    void alterationOfACompositionDeletedElsewhere_data();
    void alterationOfACompositionDeletedElsewhere();
    void searchByCode();
    void pickerReturnsTheCode();
    void printedList();
};

void TestCashCompositionForm::initTestCase()
{
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    UseBuiltInUser();
}

void TestCashCompositionForm::init()
{
    // Both settlement tables are emptied as well, so that a reference inserted by one deletion row
    // cannot keep composition 002 in the row after it.
    for (const QString &t : {QStringLiteral("CCX"), QStringLiteral("SEG_HIS"), QStringLiteral("LAN_BX"),
                             QStringLiteral("COB_CB_BX")})
        TestDatabase::Exec(QStringLiteral("Delete From ") + t);
    // The codes serve several tests: three begin with 0 and one does not, for the search by code,
    // and 100 is the highest, for the key of a new composition.
    TestDatabase::Exec(QStringLiteral("Insert Into CCX Values ('001', 'DINHEIRO'), ('002', 'CHEQUE'), "
                                      "('010', 'DEPOSITO'), ('100', 'PIX')"));
}

void TestCashCompositionForm::saves_data()
{
    QTest::addColumn<QString>("altering");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("message"); // empty: saved
    QTest::addColumn<QString>("log");
    QTest::newRow("empty") << "" << "" << "Nenhuma Composição de Caixa informada! Favor verificar." << "";
    QTest::newRow("new, taken") << "" << "CHEQUE"
                                << "Composição de Caixa já cadastrada com o Código [ '002' ]! Favor verificar." << "";
    QTest::newRow("altered, taken") << "001" << "CHEQUE"
                                    << "Composição de Caixa já cadastrada com o Código [ '002' ]! Favor verificar." << "";
    // Saving a row under its own description is no duplicate: the check must leave out the
    // composition being altered. The log then records operation 1 under key 002.
    QTest::newRow("altered, own description") << "002" << "CHEQUE" << "" << "FCCX|002|1|FCCX - Alterar Dados";
    // The new key follows the highest stored one, 100, and gives 101. The gap between 002 and 010
    // is not filled.
    QTest::newRow("new") << "" << "CARTAO" << "" << "FCCX|101|0|FCCX - Inserir Dados";
}

void TestCashCompositionForm::saves()
{
    QFETCH(QString, altering);
    QFETCH(QString, description);
    QFETCH(QString, message);
    QFETCH(QString, log);
    ScriptedMessages msgs;
    auto form = Open<TFCCX_P>();
    StartEdit(form.get(), altering);
    form->LineField(QStringLiteral("EditNOM"))->setText(description);
    form->B_GRAVARClick();
    // An empty message column stands for a silent save, so the expected list is then empty and not
    // a list holding one empty string.
    QCOMPARE(msgs.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(LogRows(), log.isEmpty() ? QStringList() : QStringList{log});
}

void TestCashCompositionForm::deletion_data()
{
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QStringList>("messages");
    const QStringList kept{QStringLiteral("Não é possível excluir registro!")};
    QTest::newRow("posting settlement") << "Insert Into LAN_BX (ID_LAN_BX, ID_CCX) Values ('000001', '002')" << kept;
    QTest::newRow("billing settlement")
        << "Insert Into COB_CB_BX (ID_COB_CB_BX, ID_CCX) Values ('000001', '002')" << kept;
    QTest::newRow("unused") << ""
                            << QStringList{QStringLiteral("Deseja realmente excluir a Composição de Caixa \"[ 002 ]\"?")};
}

void TestCashCompositionForm::deletion()
{
    QFETCH(QString, reference);
    QFETCH(QStringList, messages);
    // The unused row has no statement to run; the other two make a settlement point at 002 before
    // the form is opened.
    if (!reference.isEmpty())
        TestDatabase::Exec(reference);
    ScriptedMessages msgs;
    msgs.answer(true);
    auto form = Open<TFCCX_P>();
    DeleteRow(form.get(), QStringLiteral("002"));
    QCOMPARE(msgs.texts(), messages);
    // Of the four compositions, three remain after a confirmed deletion and four after a refusal.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From CCX")),
             reference.isEmpty() ? QStringLiteral("3") : QStringLiteral("4"));
}

void TestCashCompositionForm::alterationOfACompositionDeletedElsewhere_data()
{
    QTest::addColumn<bool>("beforeCommand"); // else between "Alterar" and "Gravar"
    QTest::newRow("deleted before Alterar") << true;
    QTest::newRow("deleted before Gravar") << false;
}

// The list is read whole and still shows the composition: "Alterar" reads it
// by its key, "Gravar" finds no row to write. Neither stores, logs or shows
// the text typed as if it were saved.
void TestCashCompositionForm::alterationOfACompositionDeletedElsewhere()
{
    QFETCH(bool, beforeCommand);
    ScriptedMessages msgs;
    auto form = Open<TFCCX_P>();
    Search(form.get(), 0, QString());
    QVERIFY(SelectKey(form.get(), QStringLiteral("002")));
    // Deletes through a second connection, so the form under test gets no notice of it and its
    // list goes on showing 002.
    const auto deleteElsewhere = [] {
        OtherStation other;
        RunSql(QStringLiteral("Delete From CCX Where ID_CCX = '002'"), other.db());
    };
    if (beforeCommand)
        deleteElsewhere();
    Click(form.get(), QStringLiteral("B_ALTERAR"));
    // With the row already gone, "Alterar" must not open the fields. With the row still there
    // editing starts, and the deletion then falls between the two commands.
    QCOMPARE(form->InEditMode(), !beforeCommand);
    if (!beforeCommand) {
        deleteElsewhere();
        form->LineField(QStringLiteral("EditNOM"))->setText(QStringLiteral("CARTAO"));
        Click(form.get(), QStringLiteral("B_GRAVAR"));
    }
    // Both paths end in the same single message, raised by "Alterar" in one row and by "Gravar" in
    // the other.
    QCOMPARE(msgs.texts(), QStringList{kDeletedByAnotherStation});
    QVERIFY(!form->InEditMode());
    QCOMPARE(LogRows(), QStringList());
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select Concat(ID_CCX, '|', DES) From CCX Order By ID_CCX")),
             (QStringList{"001|DINHEIRO", "010|DEPOSITO", "100|PIX"}));
    // The deleted composition keeps its line in the list and can still be selected by key, but it
    // is marked as gone and its description is blank.
    QVERIFY(SelectKey(form.get(), QStringLiteral("002")));
    QVERIFY(form->ListModel()->IsGone(form->Row()));
    // Row() counts the list lines from 1 and the list of GridRows() from 0. Composition 002 is on
    // the second line, so index 1 is read.
    QCOMPARE(GridRows(form.get()).at(form->Row() - 1), QStringLiteral("002|"));
}

void TestCashCompositionForm::searchByCode()
{
    auto form = Open<TFCCX_P>();
    Search(form.get(), 0, QStringLiteral("0"));
    // The typed text is matched as a prefix: '0%' finds 001, 002 and 010 but not 100, although
    // that code contains a 0. The line break before "Order By" is part of the compared statement.
    QCOMPARE(form->ListQuery(), QStringLiteral("Select * From CCX Where (ID_CCX LIKE '0%')\nOrder By ID_CCX"));
    QCOMPARE(GridRows(form.get()), (QStringList{QStringLiteral("001|DINHEIRO"), QStringLiteral("002|CHEQUE"),
                                                QStringLiteral("010|DEPOSITO")}));
}

void TestCashCompositionForm::pickerReturnsTheCode()
{
    // The argument 2 opens the form as a picker, where a double click on the list hands back the
    // key of the current row.
    auto form = Open<TFCCX_P>(2);
    // Column 1 searches the description, and "DEP" leaves DEPOSITO alone in the list, so its key
    // 010 is the expected result.
    Search(form.get(), 1, QStringLiteral("DEP"));
    form->G_LISTADblClick();
    QCOMPARE(AppState().PickerResult, QStringLiteral("010"));
}

void TestCashCompositionForm::printedList()
{
    auto form = Open<TFCCX_P>();
    Search(form.get(), 1, QString());
    const ReportDocument doc = Print(form.get());
    QCOMPARE(doc.title(), QStringLiteral("Relatório de Composição de Caixa"));
    QVERIFY(!doc.find(QStringLiteral("Listagem de Composição de Caixa")).isEmpty());
    const QList<QStringList> lines = Lines(doc);
    QVERIFY(lines.contains(QStringList{"Código", "Descrição"}));
    QVERIFY(lines.contains(QStringList{"100", "PIX"}));
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FCCX||3|FCCX - Imprimir Dados")});
}

QTEST_MAIN(TestCashCompositionForm)
#include "tst_cash_composition_form.moc"
