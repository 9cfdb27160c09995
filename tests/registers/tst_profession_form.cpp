// Professions: wording from the form's subject, the salary that must be typed
// and how it is written and shown, the members that keep a profession, and
// the printed list.
#include "register_fixture.h"
#include "common/widgets/float_edit.h"
#include "registers/profession_form.h"
#include "support/scripted_messages.h"

#include <QLineEdit>
#include <QtTest>

using namespace RegisterFixture;

namespace {
// Tests the profession form by following a salary through its notations: typed with a comma
// (1800,5), written to the SQL with a point and two decimals ('1800.50'), listed without grouping
// (1234567,89) and printed with it (1.234.567,89). The save and delete slots go through the form
// and check the messages and the PROF table. This probe makes InsertStatement callable from a
// test, so the statement can be compared as text without saving anything. The tables are reset
// before every data row, so the next free code is 00003 for each new profession.
class ProfessionProbe : public TFPROF_P {
public:
    using TFPROF_P::InsertStatement;
};
}

class TestProfessionForm : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void saves_data();
    void saves();
    void insertStatement();
    void listShowsSalaryWithoutGrouping();
    void memberKeepsProfession();
    void printedList();
};

void TestProfessionForm::initTestCase()
{
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    UseBuiltInUser();
}

void TestProfessionForm::init()
{
    // ASS is emptied as well: memberKeepsProfession leaves a member there that refers to 00002.
    for (const QString &t : {QStringLiteral("PROF"), QStringLiteral("SEG_HIS"), QStringLiteral("ASS")})
        TestDatabase::Exec(QStringLiteral("Delete From ") + t);
    // The second salary has seven digits before the decimals, enough for grouping to show in one
    // place and be missed in another.
    TestDatabase::Exec(QStringLiteral("Insert Into PROF Values ('00001', 'PEDREIRO', '1500.00'), "
                                      "('00002', 'ENGENHEIRO', '1234567.89')"));
}

void TestProfessionForm::saves_data()
{
    QTest::addColumn<QString>("altering");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("salary");
    QTest::addColumn<QString>("message"); // empty: saved
    QTest::newRow("no name") << "" << "" << "10,00" << "Nenhuma Profissão! Favor verificar.";
    // A new profession starts with an empty salary.
    QTest::newRow("no salary") << "" << "PINTOR" << "" << "Nenhum salário informado! Favor verificar.";
    // Zero is a valid salary: what is refused is an empty box, not the value 0.
    QTest::newRow("zero salary") << "" << "PINTOR" << "0,00" << "";
    QTest::newRow("new, taken") << "" << "PEDREIRO" << "10,00"
                                << "Profissão já cadastrada com o Código [ '00001' ]! Favor verificar.";
    // Renaming 00002 to PEDREIRO is refused, and the message names the code that already has the
    // name, not the one being altered.
    QTest::newRow("altered, taken") << "00002" << "PEDREIRO" << "10,00"
                                    << "Profissão já cadastrada com o Código [ '00001' ]! Favor verificar.";
}

void TestProfessionForm::saves()
{
    QFETCH(QString, altering);
    QFETCH(QString, name);
    QFETCH(QString, salary);
    QFETCH(QString, message);
    ScriptedMessages msgs;
    auto form = Open<TFPROF_P>();
    // An empty code starts a new profession, otherwise the one with that code is altered.
    StartEdit(form.get(), altering);
    if (altering.isEmpty())
        QVERIFY(form->AmountField(QStringLiteral("EditSAL_B"))->text().isEmpty());
    form->LineField(QStringLiteral("EditNOM"))->setText(name);
    form->AmountField(QStringLiteral("EditSAL_B"))->setText(salary);
    form->B_GRAVARClick();
    if (message.isEmpty()) {
        // The message texts are joined into the failure output, so an unexpected refusal shows its
        // wording.
        QVERIFY2(msgs.shown().isEmpty(), qPrintable(msgs.texts().join('\n')));
        // Code and content are literals because "zero salary" is the one row that saves: the code
        // after 00002 is 00003, and 0,00 comes back as 0,00.
        QCOMPARE(TestDatabase::Rows(QStringLiteral("Select * From PROF Where ID_PROF = '00003'")),
                 QStringList{QStringLiteral("00003|PINTOR|0,00")});
    } else {
        QCOMPARE(msgs.texts(), QStringList{message});
        // Still the two rows from init, so the refused save inserted nothing.
        QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From PROF")), QStringLiteral("2"));
    }
}

void TestProfessionForm::insertStatement()
{
    auto form = Open<ProfessionProbe>();
    // The statement takes its name and salary from the edit fields, so the form is put into a new
    // record first; the code comes in as the argument.
    form->B_NOVOClick();
    form->LineField(QStringLiteral("EditNOM"))->setText(QStringLiteral("PINTOR"));
    // One decimal is typed; the statement must fill it up to two.
    form->AmountField(QStringLiteral("EditSAL_B"))->setText(QStringLiteral("1800,5"));
    QCOMPARE(form->InsertStatement(QStringLiteral("00003")),
             QStringLiteral("Insert Into PROF Values ('00003', 'PINTOR','1800.50')"));
}

void TestProfessionForm::listShowsSalaryWithoutGrouping()
{
    auto form = Open<TFPROF_P>();
    Search(form.get(), 0, QString());
    // The stored 1234567.89 shows with a decimal comma but no thousands points; the printed list
    // groups the same value.
    QCOMPARE(GridRows(form.get()),
             (QStringList{QStringLiteral("00001|PEDREIRO|1500,00"), QStringLiteral("00002|ENGENHEIRO|1234567,89")}));
}

void TestProfessionForm::memberKeepsProfession()
{
    TestDatabase::Exec(QStringLiteral("Insert Into ASS (ID_ASS, ID_PROF) Values ('00001', '00002')"));
    ScriptedMessages msgs;
    auto form = Open<TFPROF_P>();
    DeleteRow(form.get(), QStringLiteral("00002"));
    // The refusal is the single message: with a member attached, the user is not even asked to
    // confirm, so no answer is scripted.
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Não é possível excluir registro!")});
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From PROF")), QStringLiteral("2"));
}

void TestProfessionForm::printedList()
{
    auto form = Open<TFPROF_P>();
    // The search fills the list that is printed next.
    Search(form.get(), 0, QString());
    const ReportDocument doc = Print(form.get());
    QCOMPARE(doc.title(), QStringLiteral("Relatório de Profissões"));
    QVERIFY(!doc.find(QStringLiteral("Listagem de Profissões")).isEmpty());
    const QList<QStringList> lines = Lines(doc);
    QVERIFY(lines.contains(QStringList{"Código", "Profissões", "Salario Base"}));
    QVERIFY(lines.contains(QStringList{"00002", "ENGENHEIRO", "1.234.567,89"}));
    // The key field is empty, since the log row stands for the whole list and not for one
    // profession.
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FPROF||3|Imprimido registro")});
}

QTEST_MAIN(TestProfessionForm)
#include "tst_profession_form.moc"
