// The holder register: balances at the reference date with their totals, the
// "Situação" search, the save checks, the references that keep a holder and
// the lock that goes with a deleted one, and the holder picker.
#include "register_fixture.h"
#include "app/picker_launchers.h"
#include "common/widgets/float_edit.h"
#include "registers/holder_form.h"
#include "support/scripted_messages.h"

#include <QDateEdit>
#include <QLabel>
#include <QtTest>

using namespace RegisterFixture;

// Drives the holder form through its widgets and checks four places after each action: the grid,
// the message boxes, the database tables and the log rows. init() reseeds three holders and their
// settlements before every test and every data row, so the keys, sums and row counts expected
// below all derive from that seed. Most tests open their own form, run a search or a button click,
// then compare complete rows as text with "|" between fields. Where a message is expected, a
// ScriptedMessages object is created before the action and collects it. The picker test instead
// works inside a modal opened by the launcher.
void RegisterRegistersForms();

// Qt Test calls the private slots by name: initTestCase() once, init() before each test or data
// row, and each slot ending in _data to fill the table for the slot it is named after. Renaming
// one half of such a pair breaks the link between them.
class TestHolderForm : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void balancesAtTheReferenceDate_data();
    void balancesAtTheReferenceDate();
    void situationSearchesTheBalanceFlag();
    void emptyListClearsTheEditPage();
    void saving_data();
    void saving();
    void referencedHolderIsKept_data();
    void referencedHolderIsKept();
    void deletedHolderTakesItsLock();
    void holderPickerReturnsTheChosenKey();
    void printedList();
};

void TestHolderForm::initTestCase()
{
    // A skip here skips every test in the class, so a machine without the server reports skipped
    // tests, not failures.
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    UseBuiltInUser();
}

void TestHolderForm::init()
{
    for (const QString &t : {QStringLiteral("POR"), QStringLiteral("POR_PER"), QStringLiteral("LAN"),
                             QStringLiteral("LAN_BX"), QStringLiteral("COB_CB_BX"), QStringLiteral("SEG_HIS")})
        TestDatabase::Exec(QStringLiteral("Delete From ") + t);
    // Row '000' stays in place; the billing type '009' that one reference case adds goes here
    // before the next test.
    TestDatabase::Exec(QStringLiteral("Delete From TIP_COB Where ID_TIP_COB <> '000'"));
    // The fourth value is the flag the "Situação" search reads, 'Não' for 00002 alone. The grid
    // prints the two flags in the reverse of this order, so 00001 appears there as "Não|Sim".
    TestDatabase::Exec(QStringLiteral("Insert Into POR Values ('00001', 'CAIXA', 100.00, 'Sim', 'Não'), "
                                      "('00002', 'BANCO', 500.00, 'Não', 'Sim'), "
                                      "('00003', 'COFRE', 0, 'Sim', 'Não')"));
    TestDatabase::Exec(QStringLiteral("Insert Into LAN (ID_LAN, TIP) Values ('000001', 'C'), ('000002', 'D')"));
    // Settlements take their sign from the posting: those of 000001 ('C') add and that of 000002
    // ('D') subtracts. Three belong to 00001 and lie around the tested days; 00002 has 10.00,
    // which its flag keeps out of the balances.
    TestDatabase::Exec(QStringLiteral(
        "Insert Into LAN_BX (ID_LAN_BX, ID_LAN, ID_POR, DAT_B, VLR_S) Values "
        "('000001', '000001', '00001', '2024-03-10', 1000.00), ('000002', '000002', '00001', '2024-03-15', 250.40), "
        "('000003', '000001', '00001', '2024-04-01', 99.99), ('000004', '000001', '00002', '2024-03-01', 10.00)"));
    TestDatabase::Exec(QStringLiteral("Insert Into COB_CB_BX (ID_COB_CB_BX, ID_POR, DAT_B, VLR_S) Values "
                                      "('000001', '00003', '2024-03-12', 40.00)"));
}

void TestHolderForm::balancesAtTheReferenceDate_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("totals");
    // For 00001, 1000,00 - 250,40 = 749,60 is settled by this day, and the limit of 100,00 makes
    // it 849,60; the April 99,99 is still to come. 00002 shows 0,00 despite its settlement of
    // 10.00. The totals add the columns: 749,60 + 0,00 + 40,00 = 789,60, and 849,60 + 500,00 +
    // 40,00 = 1389,60.
    QTest::newRow("after the debit") << QDate(2024, 3, 20)
                                     << QStringList{"00001|CAIXA|Não|Sim|100,00|749,60|849,60|99,99",
                                                    "00002|BANCO|Sim|Não|500,00|0,00|500,00|0,00",
                                                    "00003|COFRE|Não|Sim|0,00|40,00|40,00|0,00"}
                                     << QStringList{"789,60", "1389,60", "99,99"};
    // The debit of 15 March and the billing settlement of 12 March now lie ahead: -250,40 + 99,99
    // = -150,41 for 00001, and 40,00 for 00003, giving a future total of -110,41.
    QTest::newRow("an earlier day moves settlements to the future")
        << QDate(2024, 3, 11)
        << QStringList{"00001|CAIXA|Não|Sim|100,00|1000,00|1100,00|-150,41",
                       "00002|BANCO|Sim|Não|500,00|0,00|500,00|0,00", "00003|COFRE|Não|Sim|0,00|0,00|0,00|40,00"}
        << QStringList{"1000,00", "1600,00", "-110,41"};
}

void TestHolderForm::balancesAtTheReferenceDate()
{
    QFETCH(QDate, day);
    auto form = Open<TFPOR_P>();
    form->EditDAT->setDate(day);
    Search(form.get(), 0, QString());
    QTEST(GridRows(form.get()), "rows");
    QTEST((QStringList{form->LabelSLD->text(), form->LabelSLD_R->text(), form->LabelSLD_F->text()}), "totals");
    // A search the server fails lists nothing, and no totals beside it.
    ScriptedMessages msgs;
    // The form still holds the totals of the successful search, so zeros afterwards prove that the
    // failure reset them.
    SearchWhileTableAway(form.get(), QStringLiteral("POR"));
    QCOMPARE(msgs.shown().size(), 1);
    QCOMPARE(ListedKeys(form.get()), QStringList{});
    QCOMPARE((QStringList{form->LabelSLD->text(), form->LabelSLD_R->text(), form->LabelSLD_F->text()}),
             (QStringList{"0,00", "0,00", "0,00"}));
}

void TestHolderForm::situationSearchesTheBalanceFlag()
{
    auto form = Open<TFPOR_P>();
    Search(form.get(), 2, QStringLiteral("N"));
    // The typed "N" is matched as a prefix of the stored 'Não', and the same column sorts the
    // list.
    QCOMPARE(form->ListQuery(), QStringLiteral("Select * From POR Where (SLD LIKE 'N%')\nOrder By SLD"));
    QCOMPARE(GridRows(form.get()).size(), 1);
    QVERIFY(GridRows(form.get()).first().startsWith(QStringLiteral("00002|")));
}

void TestHolderForm::emptyListClearsTheEditPage()
{
    // No seeded name matches the search, so the edit page has no row to show and must fall back to
    // a zero amount and "Não" in both combos.
    auto form = Open<TFPOR_P>();
    Search(form.get(), 1, QStringLiteral("NINGUEM"));
    QCOMPARE(form->AmountField(QStringLiteral("EditLIM"))->text(), QStringLiteral("0,00"));
    QCOMPARE(form->ComboField(QStringLiteral("EditSLD"))->currentText(), QStringLiteral("Não"));
    QCOMPARE(form->ComboField(QStringLiteral("EditSLD_N"))->currentText(), QStringLiteral("Não"));
}

void TestHolderForm::saving_data()
{
    QTest::addColumn<QString>("altering"); // empty: a new holder
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");  // empty: saved
    QTest::addColumn<QString>("logRow");
    QTest::newRow("no name") << "" << "" << "Nenhum Portador informado! Favor verificar." << "";
    QTest::newRow("name taken") << "" << "BANCO"
                                << "Portador já cadastrado com o Código [ '00002' ]! Favor verificar." << "";
    // "BANCO DO POVO" begins with the taken name "BANCO" and is still accepted, so the duplicate
    // check compares whole names. The new key follows the highest seeded one, 00003. In the log
    // row the third field is 0 for an insertion and 1 for an alteration.
    QTest::newRow("new holder") << "" << "BANCO DO POVO" << "" << "FPOR|00004|0|FPOR - Incluir Dados";
    QTest::newRow("altered to a taken name")
        << "00001" << "BANCO" << "Portador já cadastrado com o Código [ '00002' ]! Favor verificar." << "";
    QTest::newRow("altered") << "00001" << "CAIXA GERAL" << "" << "FPOR|00001|1|FPOR - Alterar Dados";
}

void TestHolderForm::saving()
{
    QFETCH(QString, altering);
    QFETCH(QString, name);
    QFETCH(QString, message);
    QFETCH(QString, logRow);
    ScriptedMessages msgs;
    auto form = Open<TFPOR_P>();
    StartEdit(form.get(), altering);
    form->LineField(QStringLiteral("EditNOM"))->setText(name);
    form->AmountField(QStringLiteral("EditLIM"))->setText(QStringLiteral("1234,50"));
    Click(form.get(), QStringLiteral("B_GRAVAR"));
    // An empty expected message means that no box may appear, so this line checks the successful
    // rows too.
    QCOMPARE(msgs.lastText(), message);
    QCOMPARE(LogRows(), logRow.isEmpty() ? QStringList() : QStringList{logRow});
    if (message.isEmpty()) {
        const QString key = altering.isEmpty() ? QStringLiteral("00004") : altering;
        // The limit is typed with a decimal comma, and the database gives it back with a point.
        QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Concat(DES, '|', LIM) From POR Where ID_POR = '%1'")
                                          .arg(key)),
                 name + QStringLiteral("|1234.50"));
    }
}

void TestHolderForm::referencedHolderIsKept_data()
{
    // Each row adds a single reference to 00004, so each of the three tables must be enough by
    // itself to block the deletion. The settlement rows carry no date or value.
    QTest::addColumn<QString>("reference");
    QTest::newRow("posting settlement")
        << "Insert Into LAN_BX (ID_LAN_BX, ID_LAN, ID_POR) Values ('000009', '000001', '00004')";
    QTest::newRow("billing settlement only")
        << "Insert Into COB_CB_BX (ID_COB_CB_BX, ID_POR) Values ('000009', '00004')";
    QTest::newRow("billing type") << "Insert Into TIP_COB (ID_TIP_COB, DES, ID_POR) Values ('009', 'BOLETO', '00004')";
}

void TestHolderForm::referencedHolderIsKept()
{
    QFETCH(QString, reference);
    TestDatabase::Exec(QStringLiteral("Insert Into POR Values ('00004', 'RESERVA', 0, 'Não', 'Não')"));
    TestDatabase::Exec(reference);
    ScriptedMessages msgs;
    auto form = Open<TFPOR_P>();
    DeleteRow(form.get(), QStringLiteral("00004"));
    // The refusal is the only message: the references are checked before any confirmation is
    // asked, which is why no answer is scripted.
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Não é possível excluir registro!")});
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From POR Where ID_POR = '00004'")),
             QStringLiteral("1"));
    QVERIFY(LogRows().isEmpty());
}

void TestHolderForm::deletedHolderTakesItsLock()
{
    TestDatabase::Exec(QStringLiteral("Insert Into POR Values ('00004', 'RESERVA', 0, 'Não', 'Não')"));
    // The second lock belongs to 00001 and must survive, which shows that the deletion is limited
    // to the deleted holder.
    TestDatabase::Exec(QStringLiteral("Insert Into POR_PER Values ('00004', '2024-01-31'), ('00001', '2024-01-31')"));
    ScriptedMessages msgs;
    // The answer has to be queued before the deletion, because the confirmation is asked while
    // DeleteRow() is running.
    msgs.answer(true);
    auto form = Open<TFPOR_P>();
    DeleteRow(form.get(), QStringLiteral("00004"));
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Deseja realmente excluir o Portador \"[ 00004 ]\"?")});
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_POR From POR Order By ID_POR")),
             (QStringList{"00001", "00002", "00003"}));
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_POR From POR_PER")), QStringList{"00001"});
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FPOR|00004|2|FPOR - Excluir Dados")});
    // The last row was deleted: the row above is selected.
    QCOMPARE(form->CurrentKey(), QStringLiteral("00003"));
}

void TestHolderForm::holderPickerReturnsTheChosenKey()
{
    RegisterRegistersForms();
    QStringList listed;
    // Set up before the launcher is called, since the lambda acts on the picker while that call is
    // waiting for it. A failing QVERIFY in here leaves only the lambda, not the test.
    WhenModalShown([&](QWidget *modal) {
        auto *form = qobject_cast<TFPOR_P *>(modal);
        QVERIFY(form);
        listed = GridRows(form);
        SelectKey(form, QStringLiteral("00003"));
        form->G_LISTADblClick();
    });
    // init() does not clear this table, so Replace keeps the insertion from colliding with a row
    // already there.
    TestDatabase::Exec(QStringLiteral("Replace Into PESQ Values ('QJX', 'FPOR', '1', '1')"));
    QCOMPARE(OpenHolderSearch(QStringLiteral("CO"), 1), QStringLiteral("00003"));
    // "BANCO" also contains "CO"; a single listed row means the text is matched at the start of
    // the name, leaving COFRE.
    QCOMPARE(listed.size(), 1);
}

void TestHolderForm::printedList()
{
    // The seeded limit of 100.00 would not show a thousands separator; 1234.50 must print as
    // "1.234,50".
    TestDatabase::Exec(QStringLiteral("Update POR Set LIM = 1234.50 Where ID_POR = '00001'"));
    auto form = Open<TFPOR_P>();
    Search(form.get(), 0, QString());
    const ReportDocument doc = Print(form.get());
    QCOMPARE(doc.title(), QStringLiteral("Relatório de Portadores"));
    QVERIFY(!doc.find(QStringLiteral("Listagem de Portadores")).isEmpty());
    const QList<QStringList> lines = Lines(doc);
    QVERIFY(lines.contains(QStringList{"Código", "Descrição", "Limite de Crédito", "Exibir Saldo", "Saldo Negativo"}));
    QVERIFY(lines.contains(QStringList{"00001", "CAIXA", "1.234,50", "Sim", "Não"}));
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FPOR|QJX|3|FPOR - Imprimindo Dados")});
}

// The moc include has to follow the class, because a Q_OBJECT class defined in a .cpp file needs
// its generated code compiled in that same file.
QTEST_MAIN(TestHolderForm)
#include "tst_holder_form.moc"
