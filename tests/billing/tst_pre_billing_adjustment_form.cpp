// The value adjustment form: its question, the run with its log row, the
// refusal over the maximum, and the picker's return to the form. The
// arithmetic and the selections are the engine suite's (value_adjustment).
#include "registers/register_fixture.h"
#include "app/form_registry.h"
#include "billing/pre_billing_adjustment_form.h"
#include "common/widgets/float_edit.h"
#include "common/widgets/lookup_pair.h"
#include "support/scripted_messages.h"

#include <QComboBox>
#include <QtTest>

using namespace RegisterFixture;

namespace {

// The account picker's double: hands back Choice as the picked code, where an empty Choice plays a
// cancel. It is static because the form creates the dialog by its registered name.
struct StandInPicker : QDialog {
    static inline QString Choice;
    using QDialog::QDialog;
    int exec() override
    {
        // Puts the picker's own name in the shared state, so that pickerReturnsToTheForm can tell
        // whether the form sets its name back.
        AppState().Tela = QStringLiteral("FPLC_P");
        AppState().PickerResult = Choice;
        return Choice.isEmpty() ? Rejected : Accepted;
    }
};

const QString kQuestion = QStringLiteral(
    "Deseja realmente ajustar os valores da Pré de Cobrança? \"O AJUSTE DE VALORES NÃO PODE SER DESFEITO\"");

// The amounts of the templates as one text, ordered by template number, with | between columns, ;
// between rows and decimal commas. Comparing it before and after a run shows whether an amount or
// a total moved.
QString Amounts()
{
    return TestDatabase::Rows(QStringLiteral("Select ID_COB_PRE, VLR, VLR_1, SLD From COB_PRE Order By 1")).join(QLatin1Char(';'));
}

} // namespace

// init puts the templates back before each test and each data row, so the tests do not depend on
// one another's amounts.
class TestPreBillingAdjustmentForm : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void noWritesNothing();
    void percentageRaise();
    void overTheMaximumRefused();
    void nothingToAdjustSaysSo_data();
    void nothingToAdjustSaysSo();
    void pickerReturnsToTheForm();
};

void TestPreBillingAdjustmentForm::initTestCase()
{
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    RegisterFormClass<StandInPicker>("TFPLC_P");
    TestDatabase::Exec(QStringLiteral("Insert Into PLC (ID_PLC, DES, RES, CNT, REF) Values "
                                      "('00100', 'MENSALIDADE', 'C', '01010100001', '')"));
}

void TestPreBillingAdjustmentForm::init()
{
    UseBuiltInUser();
    TestDatabase::Exec(QStringLiteral("Delete From COB_PRE"));
    TestDatabase::Exec(QStringLiteral("Delete From SEG_HIS"));
    // Account 00100 stands on the first line of one template and on the second line of the other,
    // so a run has to look at both. The totals already match their lines: 33.33 plus 5 is 38.33,
    // and 10 plus 20 is 30.
    TestDatabase::Exec(QStringLiteral("Insert Into COB_PRE (ID_COB_PRE, STATUS, ID_PLC, VLR, ID_PLC_1, VLR_1, SLD) Values "
                                      "('000001', 'Ativo', '00100', 33.33, '00000', 5, 38.33), "
                                      "('000002', 'Ativo', '00000', 10, '00100', 20, 30)"));
}

// The item is filled in completely, so the No alone keeps the amounts as they were, leaves no log
// row and keeps the form open.
void TestPreBillingAdjustmentForm::noWritesNothing()
{
    ScriptedMessages msgs;
    TFBOL_PRE_A form;
    form.show();
    form.PLC[0]->SetCode(QStringLiteral("100"));
    form.PLC[0]->CodeExit();
    form.EditVLR[0]->setText(QStringLiteral("10,00"));
    const QString before = Amounts();
    msgs.answer(false);
    form.B_AJUSTARVLRClick();
    QCOMPARE(msgs.lastText(), kQuestion);
    QCOMPARE(Amounts(), before);
    QVERIFY(LogRows().isEmpty());
    QVERIFY(form.isVisible());
}

// Raises account 00100 by 10 percent from the form's second item row, and reaches it on whichever
// template line it stands.
void TestPreBillingAdjustmentForm::percentageRaise()
{
    ScriptedMessages msgs;
    TFBOL_PRE_A form;
    form.show();
    form.PLC[1]->SetCode(QStringLiteral("100"));
    form.PLC[1]->CodeExit();
    form.CB_AVP[1]->setCurrentText(QStringLiteral("Porcent."));
    form.EditVLR[1]->setText(QStringLiteral("10,00"));
    msgs.answer(true);
    form.B_AJUSTARVLRClick();
    QCOMPARE(msgs.texts(), (QStringList{kQuestion, QStringLiteral("Ajustes concluídos com sucesso!")}));
    QCOMPARE(msgs.shown().last().icon, MessageIcon::Information);
    // 33.33 becomes 36.663, kept as 36,66, and with the untouched 5 the total is 41,66. In the
    // other template 20 becomes 22, and with the untouched 10 the total is 32.
    QCOMPARE(Amounts(), QStringLiteral("000001|36,66|5,00|41,66;000002|10,00|22,00|32,00"));
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FBOL_PRE_A|000|1|Ajustando valores da pre cobrança")});
    // A finished adjustment closes the form. After a No or a run that changed nothing it stays
    // open.
    QVERIFY(!form.isVisible());
}

// One template over the limit refuses the whole run: both keep their amounts, and no log row is
// left although the question was answered Yes.
void TestPreBillingAdjustmentForm::overTheMaximumRefused()
{
    ScriptedMessages msgs;
    TFBOL_PRE_A form;
    form.show();
    form.PLC[0]->SetCode(QStringLiteral("100"));
    form.PLC[0]->CodeExit();
    form.EditVLR[0]->setText(QStringLiteral("100000000,00"));
    const QString before = Amounts();
    msgs.answer(true);
    form.B_AJUSTARVLRClick();
    QCOMPARE(msgs.lastText(),
             QStringLiteral("Valor ajustado acima do limite na Pré-Cobrança 000002! Nenhum valor foi alterado."));
    QCOMPARE(Amounts(), before);
    QVERIFY(LogRows().isEmpty());
    QVERIFY(form.isVisible());
}

// Three ways for a run to find nothing to change, each with the message that names the status
// searched.
void TestPreBillingAdjustmentForm::nothingToAdjustSaysSo_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("account"); // row 1's item; empty: totals only
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("message");
    // The two item cases share this ending and differ only in the status in brackets before it.
    const QString byItem = QStringLiteral(") tinha valores a ajustar pelos Planos de Contas e valores informados.");
    // Both templates are Ativo, so a search for Inativo finds none.
    QTest::newRow("no template of the status")
        << "Inativo" << "100" << "" << QStringLiteral("Nenhuma Pré-Cobrança foi alterada: nenhuma Pré-Cobrança (Inativo") + byItem;
    // Line 1 of 000001 holds 33,33 already; 000002 holds no 33,33.
    QTest::newRow("the amount held already")
        << "Ativo" << "100" << "33,33" << QStringLiteral("Nenhuma Pré-Cobrança foi alterada: nenhuma Pré-Cobrança (Ativo") + byItem;
    // With no account given the run only recalculates totals, and those set in init are right
    // already.
    QTest::newRow("totals right already")
        << "Ativo" << "" << "" << QStringLiteral("Nenhuma Pré-Cobrança foi alterada: nenhuma Pré-Cobrança (Ativo) tinha o "
                                               "total a recalcular.");
}

// A run that changed no template once ended "Ajustes concluídos com
// sucesso!": it says that nothing was adjusted, as the other runs that write
// nothing do, and the form stays for the clerk to correct what was typed.
void TestPreBillingAdjustmentForm::nothingToAdjustSaysSo()
{
    QFETCH(QString, status);
    QFETCH(QString, account);
    QFETCH(QString, current);
    QFETCH(QString, message);
    ScriptedMessages msgs;
    TFBOL_PRE_A form;
    form.show();
    form.EditSTATUS->setCurrentText(status);
    // An empty account leaves the item rows blank, which makes the run one of totals only.
    if (!account.isEmpty()) {
        form.PLC[0]->SetCode(account);
        form.PLC[0]->CodeExit();
        form.EditVLR_A[0]->setText(current);
        form.EditVLR[0]->setText(QStringLiteral("33,33"));
    }
    // Read just before the run, so that the comparison below covers the run alone.
    const QString before = Amounts();
    msgs.answer(true);
    form.B_AJUSTARVLRClick();
    QCOMPARE(msgs.texts(), (QStringList{kQuestion, message}));
    QCOMPARE(msgs.shown().last().icon, MessageIcon::Warning);
    QCOMPARE(Amounts(), before);
    QVERIFY(form.isVisible());
}

// Picks an account through the third row's button. The code and the name both have to arrive, and
// the form has to become the current screen again.
void TestPreBillingAdjustmentForm::pickerReturnsToTheForm()
{
    StandInPicker::Choice = QStringLiteral("00100");
    TFBOL_PRE_A form;
    form.show();
    form.PLC[2]->ButtonClick();
    QCOMPARE(form.PLC[2]->Code() + form.PLC[2]->Name(), QStringLiteral("00100MENSALIDADE"));
    QCOMPARE(AppState().Tela, QStringLiteral("FBOL_PRE_A"));
}

QTEST_MAIN(TestPreBillingAdjustmentForm)
#include "tst_pre_billing_adjustment_form.moc"
