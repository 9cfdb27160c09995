// Reasons for cancellation: wording from the form's subject (with its missing
// blanks), the withdrawals that keep a reason, and the printed list.
#include "register_fixture.h"
#include "registers/cancellation_reason_form.h"
#include "support/scripted_messages.h"

#include <QLineEdit>
#include <QtTest>

using namespace RegisterFixture;

// Drives the form against a real test database. Each data row starts from the two reasons stored
// by init(), and the tests compare the messages shown, the rows left in MTB and the log written by
// printing.
class TestCancellationReasonForm : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void refusedSaves_data();
    void refusedSaves();
    void deletion_data();
    void deletion();
    void printedList();
};

void TestCancellationReasonForm::initTestCase()
{
    // QSKIP in initTestCase() skips the whole class, so a machine without a server reports skipped
    // tests instead of failures.
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    UseBuiltInUser();
}

void TestCancellationReasonForm::init()
{
    // ABX is emptied too, because a withdrawal left by one deletion row would still keep reason
    // 002 in the next.
    for (const QString &t : {QStringLiteral("MTB"), QStringLiteral("SEG_HIS"), QStringLiteral("ABX")})
        TestDatabase::Exec(QStringLiteral("Delete From ") + t);
    TestDatabase::Exec(QStringLiteral("Insert Into MTB Values ('001', 'APOSENTADORIA'), ('002', 'DEMISSAO')"));
}

void TestCancellationReasonForm::refusedSaves_data()
{
    QTest::addColumn<QString>("altering");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << "" << "" << "Nenhum Motivo de Baixa informado! Favor verificar.";
    // The quoted code belongs to the reason that already has the description, not to the one being
    // typed or altered.
    QTest::newRow("new, taken") << "" << "DEMISSAO"
                                << "Motivo de Baixa já cadastrado com o Código [ '002' ]! Favor verificar.";
    QTest::newRow("altered, taken") << "001" << "DEMISSAO"
                                    << "Motivo de Baixa já cadastrado com o Código [ '002' ]! Favor verificar.";
}

void TestCancellationReasonForm::refusedSaves()
{
    QFETCH(QString, altering);
    QFETCH(QString, description);
    QFETCH(QString, message);
    ScriptedMessages msgs;
    auto form = Open<TFMTB_P>();
    StartEdit(form.get(), altering);
    form->LineField(QStringLiteral("EditNOM"))->setText(description);
    form->B_GRAVARClick();
    // The whole list is compared, so a second message after the expected one would also fail the
    // test.
    QCOMPARE(msgs.texts(), QStringList{message});
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select * From MTB")),
             (QStringList{QStringLiteral("001|APOSENTADORIA"), QStringLiteral("002|DEMISSAO")}));
}

void TestCancellationReasonForm::deletion_data()
{
    QTest::addColumn<bool>("withdrawn");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("used by a withdrawal") << true << QStringList{QStringLiteral("Não é possível excluir registro!")};
    QTest::newRow("unused") << false
                            << QStringList{QStringLiteral("Deseja realmente excluir o Motivo de Baixa\"[ 002 ]\"?")};
}

void TestCancellationReasonForm::deletion()
{
    QFETCH(bool, withdrawn);
    QFETCH(QStringList, messages);
    // The withdrawal points at 002, the same reason that is deleted below. Without it the deletion
    // goes through and one of the two reasons remains.
    if (withdrawn)
        TestDatabase::Exec(QStringLiteral("Insert Into ABX (ID_ABX, ID_MTB) Values ('000001', '002')"));
    ScriptedMessages msgs;
    // Says yes to the deletion question of the unused row. For the used reason the expected list
    // holds the refusal and no question.
    msgs.answer(true);
    auto form = Open<TFMTB_P>();
    DeleteRow(form.get(), QStringLiteral("002"));
    QCOMPARE(msgs.texts(), messages);
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From MTB")),
             withdrawn ? QStringLiteral("2") : QStringLiteral("1"));
}

void TestCancellationReasonForm::printedList()
{
    auto form = Open<TFMTB_P>();
    // An empty search text lists every reason, which gives the printed report its lines.
    Search(form.get(), 0, QString());
    const ReportDocument doc = Print(form.get());
    QCOMPARE(doc.title(), QStringLiteral("Relatório deMotivo de Baixa"));
    QVERIFY(!doc.find(QStringLiteral("Listagem deMotivo de Baixa")).isEmpty());
    const QList<QStringList> lines = Lines(doc);
    QVERIFY(lines.contains(QStringList{"Código", "Descrição"}));
    QVERIFY(lines.contains(QStringList{"002", "DEMISSAO"}));
    // Printing logs operation 3 with an empty key, since it concerns the list and not one reason.
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FMTB||3|Imprimido registro")});
}

QTEST_MAIN(TestCancellationReasonForm)
#include "tst_cancellation_reason_form.moc"
