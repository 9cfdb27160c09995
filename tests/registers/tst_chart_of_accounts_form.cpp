// Chart of accounts: the level labels filled while a number is typed, the
// number padded on leaving its field, one account per number, the references
// that keep an account, what each picker mode hands back, and the printed list.
#include "register_fixture.h"
#include "common/sql.h"
#include "registers/chart_of_accounts_form.h"
#include "support/scripted_messages.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

using namespace RegisterFixture;

// Drives the form against the test database with two accounts, one on level 1 and one on level 2.
// An account has both a five-digit key (ID_PLC) and an eleven-digit number (CNT). The tests follow
// the number from typing through padding to saving, then check deletion, picking and printing.
class TestChartOfAccountsForm : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void levelsFollowTheTypedNumber();
    void leavingTheNumberPadsIt_data();
    void leavingTheNumberPadsIt();
    void savedNumberIsPaddedWithoutLeavingIt_data();
    void savedNumberIsPaddedWithoutLeavingIt();
    void refusedSaves_data();
    void refusedSaves();
    void referencedAccountIsKept_data();
    void referencedAccountIsKept();
    void picked_data();
    void picked();
    void printedList();
};

void TestChartOfAccountsForm::initTestCase()
{
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    UseBuiltInUser();
}

void TestChartOfAccountsForm::init()
{
    // Besides the accounts and the log, this empties the tables that the rows of
    // referencedAccountIsKept() write to, so that one row's reference does not keep account 00002
    // in the next.
    for (const QString &t : {QStringLiteral("PLC"), QStringLiteral("SEG_HIS"), QStringLiteral("ASS_PLC"),
                             QStringLiteral("COB_CB"), QStringLiteral("COB_PRE"), QStringLiteral("CONFIX"),
                             QStringLiteral("LAN"), QStringLiteral("CNV")})
        TestDatabase::Exec(QStringLiteral("Delete From ") + t);
    // Numbers are stored without dots and filled with zeros on the right. 01020000000 is shown as
    // 01.02.00.00.000, which places MENSALIDADES on level 2 under RECEITAS, 01000000000.
    TestDatabase::Exec(QStringLiteral("Insert Into PLC Values ('00001', 'RECEITAS', 'C', '01000000000', ''), "
                                      "('00002', 'MENSALIDADES', 'C', '01020000000', 'MENS')"));
}

void TestChartOfAccountsForm::levelsFollowTheTypedNumber()
{
    auto form = Open<TFPLC_P>();
    form->B_NOVOClick();
    QLineEdit *number = form->LineField(QStringLiteral("EditCNT"));
    // One digit does not complete the two-digit first level, so no account is looked up yet.
    number->setText(QStringLiteral("0"));
    QVERIFY(form->LabelN1->text().isEmpty());
    // Two digits complete level 1. Filled with zeros, "01" is 01000000000, the number of RECEITAS.
    number->setText(QStringLiteral("01"));
    QCOMPARE(form->LabelN1->text(), QStringLiteral("01000000000  -  RECEITAS"));
    // Goes through the three-digit state as typing would, then completes level 2 with the fourth
    // digit.
    number->setText(QStringLiteral("010"));
    number->setText(QStringLiteral("0102"));
    QCOMPARE(form->LabelN2->text(), QStringLiteral("01020000000  -  MENSALIDADES"));
    // Taking a digit back leaves level 2 incomplete, so its label must clear, while level 1 is
    // still complete and keeps its text.
    number->setText(QStringLiteral("010"));
    QVERIFY(form->LabelN2->text().isEmpty());
    QCOMPARE(form->LabelN1->text(), QStringLiteral("01000000000  -  RECEITAS"));
    // A full number shows the account that already has it.
    number->setText(QStringLiteral("01020000000"));
    QCOMPARE(form->LabelN5->text(), QStringLiteral("01020000000  -  MENSALIDADES"));
    // Cancelling must clear the labels of all five levels, or the next account would open with the
    // names of the last number typed.
    form->B_CANCELARClick();
    for (QLabel *label : {form->LabelN1, form->LabelN2, form->LabelN3, form->LabelN4, form->LabelN5})
        QVERIFY(label->text().isEmpty());
}

void TestChartOfAccountsForm::leavingTheNumberPadsIt_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("level 1") << "01" << "01000000000";
    QTest::newRow("level 2") << "0102" << "01020000000";
    // An empty field is padded as well and becomes eleven zeros.
    // savedNumberIsPaddedWithoutLeavingIt() starts from this state when the account is new.
    QTest::newRow("empty") << "" << "00000000000";
}

void TestChartOfAccountsForm::leavingTheNumberPadsIt()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    auto form = Open<TFPLC_P>();
    form->B_NOVOClick();
    QLineEdit *number = form->LineField(QStringLiteral("EditCNT"));
    number->setText(typed);
    // The focus event is sent straight to the field, so the padding can be tested without an
    // active window.
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(number, &leave);
    QCOMPARE(form->FieldValue(QStringLiteral("EditCNT")), stored);
}

void TestChartOfAccountsForm::savedNumberIsPaddedWithoutLeavingIt_data()
{
    QTest::addColumn<QString>("altering");
    QTest::addColumn<QString>("key");
    // The new account takes the key after 00002. The altered one keeps its key, and its stored
    // number is typed over.
    QTest::newRow("new, over the number the blank field left") << "" << "00003";
    QTest::newRow("altered, over the stored number") << "00002" << "00002";
}

void TestChartOfAccountsForm::savedNumberIsPaddedWithoutLeavingIt()
{
    QFETCH(QString, altering);
    QFETCH(QString, key);
    ScriptedMessages msgs;
    auto form = Open<TFPLC_P>();
    // Moving the focus between fields sends focus events only while the window is active, so the
    // test waits for that before it relies on setFocus().
    QApplication::setActiveWindow(form.get());
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    StartEdit(form.get(), altering);
    form->LineField(QStringLiteral("EditNOM"))->setText(QStringLiteral("CONTRIBUICOES"));
    QLineEdit *number = form->LineField(QStringLiteral("EditCNT"));
    // Passed once, the blank field took zeros; the clerk comes back, types
    // the number over it and saves from the field (Ctrl+G).
    number->setFocus(Qt::TabFocusReason);
    // Leaving the field is what pads it: on a new account the empty number turns into eleven zeros
    // here, before the clerk returns to it.
    form->LineField(QStringLiteral("EditREF"))->setFocus(Qt::TabFocusReason);
    number->setFocus(Qt::TabFocusReason);
    // The digits have to replace the padded number. Without the selection they would be typed into
    // a field that is already full.
    number->selectAll();
    QTest::keyClicks(number, QStringLiteral("20101001"));
    // The shortcut saves while the cursor is still in the number, so the field is not left first
    // and saving has to do the padding itself: the eight digits 20101001 get three zeros and
    // become 20101001000.
    QTest::keyClick(number, Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(msgs.texts(), QStringList());
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select CNT From PLC Where ID_PLC = ") + SqlQuote(key)),
             QStringLiteral("20101001000"));
}

void TestChartOfAccountsForm::refusedSaves_data()
{
    QTest::addColumn<QString>("altering");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("message");
    // Object name of the field that holds the focus after the refusal. The two rows with a taken
    // number differ in it: EditCNT for a new account, EditNOM for an altered one.
    QTest::addColumn<QString>("focus");
    QTest::newRow("no name") << "" << "" << "03000000000" << "Nenhuma Conta informada! Favor verificar." << "EditNOM";
    QTest::newRow("new, taken number") << "" << "OUTRA" << "01020000000"
                                       << "Conta já cadastrada com o Código [ '00002' ]! Favor verificar." << "EditCNT";
    QTest::newRow("altered, taken number") << "00001" << "RECEITAS" << "01020000000"
                                           << "Conta já cadastrada com o Código [ '00002' ]! Favor verificar." << "EditNOM";
}

void TestChartOfAccountsForm::refusedSaves()
{
    QFETCH(QString, altering);
    QFETCH(QString, name);
    QFETCH(QString, number);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    ScriptedMessages msgs;
    auto form = Open<TFPLC_P>();
    // QApplication::focusWidget() is null while no window of the application is active, so the
    // focus checks below depend on this call.
    QApplication::setActiveWindow(form.get());
    StartEdit(form.get(), altering);
    form->LineField(QStringLiteral("EditNOM"))->setText(name);
    form->LineField(QStringLiteral("EditCNT"))->setText(number);
    form->B_GRAVARClick();
    QCOMPARE(msgs.texts(), QStringList{message});
    // Stops the test here when nothing has the focus, before the next line reads the name of a
    // null widget.
    QVERIFY(QApplication::focusWidget());
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_PLC, CNT From PLC")),
             (QStringList{QStringLiteral("00001|01000000000"), QStringLiteral("00002|01020000000")}));
}

void TestChartOfAccountsForm::referencedAccountIsKept_data()
{
    QTest::addColumn<QString>("reference");
    QTest::addColumn<bool>("kept");
    QTest::newRow("member charge") << "Insert Into ASS_PLC (ID_ASS, ID_PLC) Values ('00001', '00002')" << true;
    QTest::newRow("billing document") << "Insert Into COB_CB (ID_COB_CB, ID_PLC) Values ('000001', '00002')" << true;
    // A billing document can name the account in three columns, and each of them keeps it: ID_PLC,
    // ID_PLC_1 and ID_PLC_2.
    QTest::newRow("first charge line") << "Insert Into COB_CB (ID_COB_CB, ID_PLC_1) Values ('000001', '00002')" << true;
    QTest::newRow("second charge line") << "Insert Into COB_CB (ID_COB_CB, ID_PLC_2) Values ('000001', '00002')" << true;
    QTest::newRow("pre-billing charge") << "Insert Into COB_PRE (ID_COB_PRE, ID_PLC) Values ('000001', '00002')" << true;
    QTest::newRow("contract") << "Insert Into CONFIX (ID_CONFIX, ID_PLC) Values ('000001', '00002')" << true;
    QTest::newRow("posting") << "Insert Into LAN (ID_LAN, ID_PLC) Values ('000001', '00002')" << true;
    // The agreement's list joins its account: without it the agreement would vanish.
    QTest::newRow("health-plan agreement") << "Insert Into CNV (ID_CNV, ID_PLC) Values ('001', '00002')" << true;
    // In COB_PRE the column ID_PLC keeps an account but ID_PLC_1 does not. This is the one row
    // where the deletion is expected to go through.
    QTest::newRow("pre-billing charge line")
        << "Insert Into COB_PRE (ID_COB_PRE, ID_PLC_1) Values ('000001', '00002')" << false;
}

void TestChartOfAccountsForm::referencedAccountIsKept()
{
    QFETCH(QString, reference);
    QFETCH(bool, kept);
    TestDatabase::Exec(reference);
    ScriptedMessages msgs;
    msgs.answer(true);
    auto form = Open<TFPLC_P>();
    DeleteRow(form.get(), QStringLiteral("00002"));
    // A kept account gives the refusal without a question and leaves both rows. Otherwise the
    // question is asked, the scripted yes confirms it, and the deletion is logged as operation 2.
    if (kept) {
        QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Não é possível excluir registro!")});
        QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From PLC")), QStringLiteral("2"));
    } else {
        QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Deseja realmente excluir a Conta \"[ 00002 ]\"?")});
        QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From PLC")), QStringLiteral("1"));
        QCOMPARE(LogRows(), QStringList{QStringLiteral("FPLC|00002|2|FPLC - Excluir Dados")});
    }
}

void TestChartOfAccountsForm::picked_data()
{
    QTest::addColumn<int>("tag");
    QTest::addColumn<bool>("doubleClick");
    QTest::addColumn<QString>("result");
    // The number-range edits pick by number, the code edits by key.
    QTest::newRow("number, double click") << 2 << true << "01020000000";
    QTest::newRow("number, Enter") << 2 << false << "01020000000";
    QTest::newRow("code, double click") << 3 << true << "00002";
    QTest::newRow("code, Enter") << 3 << false << "00002";
}

void TestChartOfAccountsForm::picked()
{
    QFETCH(int, tag);
    QFETCH(bool, doubleClick);
    QFETCH(QString, result);
    // The tag chooses what is handed back for the same row: 2 gives the number, 3 gives the key.
    auto form = Open<TFPLC_P>(tag);
    QApplication::setActiveWindow(form.get());
    Search(form.get(), 1, QStringLiteral("MENS"));
    // The list shows the number with dots, while the picker with tag 2 returns it as stored,
    // 01020000000.
    QCOMPARE(GridRows(form.get()), QStringList{QStringLiteral("00002|MENSALIDADES|C|01.02.00.00.000|MENS")});
    if (doubleClick) {
        form->G_LISTADblClick();
    } else {
        // Enter is pressed in the search field, so the row is picked from there without moving to
        // the list.
        form->EditPESQ->setFocus();
        QTest::keyClick(form->EditPESQ, Qt::Key_Return);
    }
    QCOMPARE(AppState().PickerResult, result);
    // Picking must also close the form, by either route.
    QVERIFY(!form->isVisible());
}

void TestChartOfAccountsForm::printedList()
{
    auto form = Open<TFPLC_P>();
    Search(form.get(), 0, QString());
    const ReportDocument doc = Print(form.get());
    QCOMPARE(doc.title(), QStringLiteral("Relatório de Plano de Contas"));
    QVERIFY(!doc.find(QStringLiteral("Listagem de Plano de Contas")).isEmpty());
    const QList<QStringList> lines = Lines(doc);
    QVERIFY(lines.contains(QStringList{"Código", "Descrição", "Resultado", "Conta", "Referência"}));
    // The printed line carries the same dotted number as the list, not the eleven stored digits.
    QVERIFY(lines.contains(QStringList{"00002", "MENSALIDADES", "C", "01.02.00.00.000", "MENS"}));
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FPLC||3|FPLC - Imprimindo Dados")});
}

QTEST_MAIN(TestChartOfAccountsForm)
#include "tst_chart_of_accounts_form.moc"
