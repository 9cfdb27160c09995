// The lock browser: its list and search, a deletion without log row, the
// dialog opened for new and altered locks, and the printed list.
#include "register_fixture.h"
#include "registers/posting_lock_browser.h"
#include "registers/posting_lock_dialog.h"
#include "support/scripted_messages.h"

#include <QApplication>
#include <QDateEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

using namespace RegisterFixture;

// Checks the lock list form against a real test database, from what the grid shows to what the
// tables and the log hold afterwards. QtTest calls initTestCase once and init before every data
// row, so a slot starts from the same two locks whatever ran before it. A slot opens a fresh
// TFPOR_PER_P, works it through the fixture helpers and compares text: rows are joined with bars
// and dates read dd/MM/yyyy. The lock dialog opens modally inside the click or key press that asks
// for it, so the callback that works it must be registered with WhenModalShown beforehand.
class TestPostingLockBrowser : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void noEditPage();
    void search_data();
    void search();
    void deleteAsksAndWritesNoLog();
    void newLocksThenTheListIsSearchedAgain_data();
    void newLocksThenTheListIsSearchedAgain();
    void enterInTheSearchBoxAltersTheLock();
    void printedList();
};

// A skip at this point skips the whole class, so a machine without the database server reports
// skipped tests, not failures.
void TestPostingLockBrowser::initTestCase()
{
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    UseBuiltInUser();
}

void TestPostingLockBrowser::init()
{
    // SEG_HIS is emptied too, because one slot expects no log row and another exactly one.
    for (const QString &t : {QStringLiteral("POR"), QStringLiteral("POR_PER"), QStringLiteral("SEG_HIS")})
        TestDatabase::Exec(QStringLiteral("Delete From ") + t);
    // Holder 00003 gets no lock below: it has to stay out of the list, and it is the one left free
    // for a new lock.
    TestDatabase::Exec(QStringLiteral("Insert Into POR Values ('00001', 'CAIXA', 0, 'Sim', 'Não'), "
                                      "('00002', 'BANCO CENTRAL', 0, 'Sim', 'Não'), "
                                      "('00003', 'BANCO DO POVO', 0, 'Sim', 'Não')"));
    TestDatabase::Exec(QStringLiteral("Insert Into POR_PER Values ('00001', '2024-01-31'), ('00002', '2024-02-29')"));
}

void TestPostingLockBrowser::noEditPage()
{
    auto form = Open<TFPOR_PER_P>();
    QVERIFY(!form->PC_CAD->isTabVisible(form->PC_CAD->indexOf(form->TS_CAD)));
    QVERIFY(!form->B_GRAVAR->isVisible());
    QVERIFY(!(form->windowFlags() & Qt::WindowCloseButtonHint));
}

void TestPostingLockBrowser::search_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("all") << 0 << "" << QStringList{"00001|CAIXA|31/01/2024", "00002|BANCO CENTRAL|29/02/2024"};
    // BANCO starts the names of 00002 and 00003, but 00003 has no lock, so one row is expected.
    QTest::newRow("description prefix") << 1 << "BANCO" << QStringList{"00002|BANCO CENTRAL|29/02/2024"};
}

void TestPostingLockBrowser::search()
{
    QFETCH(int, column);
    QFETCH(QString, text);
    auto form = Open<TFPOR_PER_P>();
    Search(form.get(), column, text);
    // QTEST fetches the expected value from the data column "rows" itself, hence no QFETCH for it.
    QTEST(GridRows(form.get()), "rows");
}

void TestPostingLockBrowser::deleteAsksAndWritesNoLog()
{
    ScriptedMessages msgs;
    // The answer is queued before DeleteRow, because the question comes up inside that call.
    msgs.answer(true);
    auto form = Open<TFPOR_PER_P>();
    DeleteRow(form.get(), QStringLiteral("00002"));
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral(
                               "Deseja realmente excluir a Bloqueio de Lançamento / Portador Nº \"[ 00002 ]\"!")});
    QCOMPARE(GridRows(form.get()), QStringList{QStringLiteral("00001|CAIXA|31/01/2024")});
    // Three holders remain: deleting a lock leaves its holder in POR.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select Count(*) From POR")), QStringList{QStringLiteral("3")});
    QVERIFY(LogRows().isEmpty());
}

void TestPostingLockBrowser::newLocksThenTheListIsSearchedAgain_data()
{
    QTest::addColumn<bool>("searchedBefore");
    QTest::newRow("list searched") << true;
    // The list behind the dialog stayed empty after the lock was saved.
    QTest::newRow("list empty") << false;
}

void TestPostingLockBrowser::newLocksThenTheListIsSearchedAgain()
{
    QFETCH(bool, searchedBefore);
    ScriptedMessages msgs;
    auto form = Open<TFPOR_PER_P>();
    if (searchedBefore)
        Search(form.get(), 0, QString());
    // Start values that fail the checks below if the callback does not run: a new lock has Tag 0,
    // and a saved dialog is no longer visible.
    int tag = -1;
    bool openAfterSave = true;
    WhenModalShown([&](QWidget *modal) {
        auto *dialog = qobject_cast<TFPOR_PER *>(modal);
        QVERIFY(dialog);
        tag = dialog->Tag;
        // Typed short; the lock must come out under 00003.
        dialog->EditID_POR->setText(QStringLiteral("3"));
        dialog->EditDAT->setDate(QDate(2024, 3, 31));
        dialog->B_SALVARClick();
        openAfterSave = dialog->isVisible();
        // A refused save leaves the dialog open; cancelling it ends the modal loop, so the click
        // returns and the checks can report the failure.
        if (openAfterSave)
            dialog->B_CANCELARClick();
    });
    Click(form.get(), QStringLiteral("B_NOVO"));
    QCOMPARE(tag, 0);
    QVERIFY2(msgs.shown().isEmpty(), qPrintable(msgs.lastText()));
    // Saved, the dialog closes, and the list shows the new lock on its row.
    QVERIFY(!openAfterSave);
    // Both data rows expect the same three locks: even with no search made before, saving fills
    // the list.
    QCOMPARE(GridRows(form.get()),
             (QStringList{"00001|CAIXA|31/01/2024", "00002|BANCO CENTRAL|29/02/2024", "00003|BANCO DO POVO|31/03/2024"}));
    QCOMPARE(form->CurrentKey(), QStringLiteral("00003"));
}

void TestPostingLockBrowser::enterInTheSearchBoxAltersTheLock()
{
    auto form = Open<TFPOR_PER_P>();
    Search(form.get(), 0, QString());
    SelectKey(form.get(), QStringLiteral("00002"));
    // Filled in the callback but compared after the key press, in the slot itself, where a failing
    // QCOMPARE ends the test; inside the lambda it would leave just the lambda.
    QStringList shown;
    WhenModalShown([&](QWidget *modal) {
        auto *dialog = qobject_cast<TFPOR_PER *>(modal);
        QVERIFY(dialog);
        shown << QString::number(dialog->Tag) << dialog->EditID_POR->text() << dialog->EditPORNOM->text();
        dialog->EditDAT->setDate(QDate(2024, 4, 30));
        dialog->B_SALVARClick();
    });
    // Qt gives keyboard focus to a widget of the active window, so the form is activated and
    // waited for before setFocus.
    QApplication::setActiveWindow(form.get());
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    form->EditPESQ->setFocus();
    QTest::keyClick(form->EditPESQ, Qt::Key_Return);
    // Tag 1 marks an alteration, and the dialog arrives filled with the selected lock's holder.
    QCOMPARE(shown, (QStringList{"1", "00002", "BANCO CENTRAL"}));
    QCOMPARE(GridRows(form.get()),
             (QStringList{"00001|CAIXA|31/01/2024", "00002|BANCO CENTRAL|30/04/2024"}));
}

void TestPostingLockBrowser::printedList()
{
    auto form = Open<TFPOR_PER_P>();
    // An empty list prints too.
    const ReportDocument doc = Print(form.get());
    QCOMPARE(doc.title(), QStringLiteral("Relatório de Bloqueio de Lançamentos / Portador"));
    QVERIFY(!doc.find(QStringLiteral("Listagem de Bloqueio de Lançamentos / Portador")).isEmpty());
    QVERIFY(!doc.find(QStringLiteral("Dados do Portador")).isEmpty());
    // Unlike the deletion, printing is logged, with action 3.
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FPOR_PER|QJX|3|FPOR_PER - Imprimindo Dados")});
}

// The test class has Q_OBJECT in a .cpp file, so the code moc generates for it is included after
// this line; without it the class would not link.
QTEST_MAIN(TestPostingLockBrowser)
#include "tst_posting_lock_browser.moc"
