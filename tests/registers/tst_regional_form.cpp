// Regionals: wording from the form's subject, the companies and members that
// keep a regional (and the access log that does not), notes, and the printed list.
#include "register_fixture.h"
#include "registers/regional_form.h"
#include "support/scripted_messages.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

using namespace RegisterFixture;

// Tests the regional form from entry to deletion, checking messages, the REG table and the log
// after each action. The central rule is in deletion: a company or member row that refers to a
// regional keeps it, while a log row that carries its code does not. Refused saves must leave the
// table as it was, and an accepted one gets the next three-digit code. Since the deletion rows
// plant their own references, init has to clear the referring tables before each of them.
class TestRegionalForm : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void refusedSaves_data();
    void refusedSaves();
    void notesAreSavedWithTheName();
    void deletion_data();
    void deletion();
    void printedList();
};

void TestRegionalForm::initTestCase()
{
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    UseBuiltInUser();
}

void TestRegionalForm::init()
{
    // EMP and ASS must be cleared: a reference to 002 left by one deletion row would keep the
    // regional in the next and fail the access-log case.
    for (const QString &t : {QStringLiteral("REG"), QStringLiteral("SEG_HIS"), QStringLiteral("EMP"),
                             QStringLiteral("ASS")})
        TestDatabase::Exec(QStringLiteral("Delete From ") + t);
    // SUL has no notes, and its code 002 is the one altered and deleted below; NORTE supplies the
    // name that is already taken.
    TestDatabase::Exec(QStringLiteral("Insert Into REG Values ('001', 'NORTE', 'ZONA NORTE'), ('002', 'SUL', '')"));
}

void TestRegionalForm::refusedSaves_data()
{
    QTest::addColumn<QString>("altering");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::newRow("no name") << "" << "" << "Nenhuma Regional! Favor verificar.";
    QTest::newRow("new, taken") << "" << "NORTE" << "Regional já cadastrada com o Código [ '001' ]! Favor verificar.";
    // The message gives 001, the holder of the name, although 002 is being altered.
    QTest::newRow("altered, taken") << "002" << "NORTE"
                                    << "Regional já cadastrada com o Código [ '001' ]! Favor verificar.";
}

void TestRegionalForm::refusedSaves()
{
    QFETCH(QString, altering);
    QFETCH(QString, name);
    QFETCH(QString, message);
    ScriptedMessages msgs;
    auto form = Open<TFREG_P>();
    StartEdit(form.get(), altering);
    form->LineField(QStringLiteral("EditNOM"))->setText(name);
    form->B_GRAVARClick();
    QCOMPARE(msgs.texts(), QStringList{message});
    // One NORTE must remain: a wrongly accepted insert or rename would make it two.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From REG Where NOM = 'NORTE'")), QStringLiteral("1"));
}

void TestRegionalForm::notesAreSavedWithTheName()
{
    ScriptedMessages msgs;
    auto form = Open<TFREG_P>();
    form->B_NOVOClick();
    form->LineField(QStringLiteral("EditNOM"))->setText(QStringLiteral("LESTE"));
    // The notes are a multi-line QPlainTextEdit, so they are found as a child widget by object
    // name, not through LineField.
    Child<QPlainTextEdit>(form.get(), QStringLiteral("EditOBS"))->setPlainText(QStringLiteral("Linha 1\nLinha 2"));
    form->B_GRAVARClick();
    QVERIFY(msgs.shown().isEmpty());
    // The line break has to reach the table and come back unchanged, and the code follows 002.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select * From REG Where ID_REG = '003'")),
             QStringList{QStringLiteral("003|LESTE|Linha 1\nLinha 2")});
    // Action 0 is an insert, logged under the code the save has just assigned.
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FREG|003|0|Incluido registro")});
}

void TestRegionalForm::deletion_data()
{
    QTest::addColumn<QString>("reference"); // empty: none
    QTest::addColumn<bool>("kept");
    // Each reference is a complete SQL statement that deletion() runs before the form opens.
    QTest::newRow("company") << "Insert Into EMP (ID_EMP, ID_REG) Values ('00001', '002')" << true;
    QTest::newRow("member") << "Insert Into ASS (ID_ASS, ID_REG) Values ('00001', '002')" << true;
    // The access log records every register's keys, the regional's own
    // insert among them: no reason to keep it.
    QTest::newRow("own access-log row")
        << "Insert Into SEG_HIS (ID_USR, ID_SEG_FRM, ID_REG, ID_SEG_FAC, HIS) "
           "Values ('QJX', 'FREG', '002', '0', 'Incluido registro')"
        << false;
}

void TestRegionalForm::deletion()
{
    QFETCH(QString, reference);
    QFETCH(bool, kept);
    TestDatabase::Exec(reference);
    ScriptedMessages msgs;
    // Queued for each data row, though the kept ones must not use it: their expected list holds
    // the refusal alone, so a question asked first would fail the comparison.
    msgs.answer(true);
    auto form = Open<TFREG_P>();
    DeleteRow(form.get(), QStringLiteral("002"));
    if (kept) {
        QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Não é possível excluir registro!")});
        QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From REG")), QStringLiteral("2"));
    } else {
        QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Deseja realmente excluir a Regional \"[ 002 ]\"?")});
        // Comparing codes, not a count, shows that 002 went and 001 stayed.
        QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_REG From REG")), QStringList{QStringLiteral("001")});
    }
}

void TestRegionalForm::printedList()
{
    auto form = Open<TFREG_P>();
    // Lists the regionals first, so that the report has rows to show.
    Search(form.get(), 0, QString());
    const ReportDocument doc = Print(form.get());
    QCOMPARE(doc.title(), QStringLiteral("Relatório de Regionais"));
    QVERIFY(!doc.find(QStringLiteral("Listagem de Regionais")).isEmpty());
    const QList<QStringList> lines = Lines(doc);
    QVERIFY(lines.contains(QStringList{"Código", "Regional", "Observações"}));
    // The notes are printed in the third column, beside code and name.
    QVERIFY(lines.contains(QStringList{"001", "NORTE", "ZONA NORTE"}));
}

QTEST_MAIN(TestRegionalForm)
#include "tst_regional_form.moc"
