// Document types: fixed wording, log texts that name the form, the four
// kinds of rows that keep a type, and the printed list.
#include "register_fixture.h"
#include "registers/document_type_form.h"
#include "support/scripted_messages.h"

#include <QLineEdit>
#include <QtTest>

using namespace RegisterFixture;

// Each test starts from the same two types, BOLETO and RECIBO, opens the form through the fixture,
// works its fields and buttons, and compares messages, table rows and log rows. Nothing carries
// over between tests, because init empties the type table, the log and the four tables that can
// refer to a type.
class TestDocumentTypeForm : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void searchOffersCodeAndName();
    void refusedSaves_data();
    void refusedSaves();
    void insertIsLoggedUnderTheFormKey();
    void referencedTypeIsKept_data();
    void referencedTypeIsKept();
    void deletion();
    void printedList();
};

// Runs once; a skip here skips the whole class.
void TestDocumentTypeForm::initTestCase()
{
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    UseBuiltInUser();
}

// Emptying the four referring tables matters as much as the types themselves: a reference to 002
// left by referencedTypeIsKept would make deletion fail.
void TestDocumentTypeForm::init()
{
    for (const QString &t : {QStringLiteral("TIP_DOC"), QStringLiteral("SEG_HIS"), QStringLiteral("COB_CB"),
                             QStringLiteral("COB_PRE"), QStringLiteral("CONFIX"), QStringLiteral("LAN")})
        TestDatabase::Exec(QStringLiteral("Delete From ") + t);
    // With 001 and 002 taken, the next type saved gets code 003, which the insert test relies on.
    TestDatabase::Exec(QStringLiteral("Insert Into TIP_DOC Values ('001', 'BOLETO'), ('002', 'RECIBO')"));
}

void TestDocumentTypeForm::searchOffersCodeAndName()
{
    auto form = Open<TFTIP_DOC_P>();
    QCOMPARE(form->CB_FIELD->count(), 2);
    QCOMPARE(form->CB_FIELD->itemText(0), QStringLiteral("Código"));
    QCOMPARE(form->CB_FIELD->itemText(1), QStringLiteral("Nome"));
    // Field 1 is shown as Nome but searches the column DES; the typed text becomes a prefix
    // pattern, so BOL finds BOLETO.
    Search(form.get(), 1, QStringLiteral("BOL"));
    QCOMPARE(form->ListQuery(), QStringLiteral("Select * From TIP_DOC Where (DES LIKE 'BOL%')\nOrder By DES"));
    QCOMPARE(GridRows(form.get()), QStringList{QStringLiteral("001|BOLETO")});
}

// An empty altering value starts a new type; otherwise it is the code of the type being changed.
void TestDocumentTypeForm::refusedSaves_data()
{
    QTest::addColumn<QString>("altering");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << "" << "" << "Nenhum Tipo de Documentos informado! Favor verificar.";
    QTest::newRow("new, taken") << "" << "BOLETO"
                                << "Tipo de Documento já cadastrado com o Código [ '001' ]! Favor verificar.";
    // Type 002 tries to take the name of 001, so the message gives the code of the other row and
    // not its own.
    QTest::newRow("altered, taken") << "002" << "BOLETO"
                                    << "Tipo de Documento já cadastrado com o Código [ '001' ]! Favor verificar.";
}

void TestDocumentTypeForm::refusedSaves()
{
    QFETCH(QString, altering);
    QFETCH(QString, description);
    QFETCH(QString, message);
    ScriptedMessages msgs;
    auto form = Open<TFTIP_DOC_P>();
    StartEdit(form.get(), altering);
    form->LineField(QStringLiteral("EditNOM"))->setText(description);
    form->B_GRAVARClick();
    QCOMPARE(msgs.texts(), QStringList{message});
    // Both rows must be unchanged, so a message shown after the write would not pass.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select * From TIP_DOC")),
             (QStringList{QStringLiteral("001|BOLETO"), QStringLiteral("002|RECIBO")}));
}

void TestDocumentTypeForm::insertIsLoggedUnderTheFormKey()
{
    ScriptedMessages msgs;
    auto form = Open<TFTIP_DOC_P>();
    StartEdit(form.get(), QString());
    form->LineField(QStringLiteral("EditNOM"))->setText(QStringLiteral("NOTA FISCAL"));
    form->B_GRAVARClick();
    QVERIFY(msgs.shown().isEmpty());
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select DES From TIP_DOC Where ID_TIP_DOC = '003'")),
             QStringLiteral("NOTA FISCAL"));
    // The parts are form, key, action and text; action 0 is an insert, and deletion and printing
    // below log 2 and 3.
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FTIP_DOC|003|0|FTIP_DOC - Incluir Dados")});
}

// Each row refers to type 002 from another table, so a check left out for one of them fails under
// its own name.
void TestDocumentTypeForm::referencedTypeIsKept_data()
{
    QTest::addColumn<QString>("reference");
    QTest::newRow("billing document") << "Insert Into COB_CB (ID_COB_CB, ID_TIP_DOC) Values ('000001', '002')";
    QTest::newRow("pre-billing charge") << "Insert Into COB_PRE (ID_COB_PRE, ID_TIP_DOC) Values ('000001', '002')";
    QTest::newRow("contract") << "Insert Into CONFIX (ID_CONFIX, ID_TIP_DOC) Values ('000001', '002')";
    QTest::newRow("posting") << "Insert Into LAN (ID_LAN, ID_TIP_DOC) Values ('000001', '002')";
}

void TestDocumentTypeForm::referencedTypeIsKept()
{
    QFETCH(QString, reference);
    TestDatabase::Exec(reference);
    ScriptedMessages msgs;
    auto form = Open<TFTIP_DOC_P>();
    DeleteRow(form.get(), QStringLiteral("002"));
    // The refusal is the only message: the user is not asked to confirm a deletion that cannot
    // happen.
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Não é possível excluir registro!")});
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From TIP_DOC")), QStringLiteral("2"));
}

void TestDocumentTypeForm::deletion()
{
    ScriptedMessages msgs;
    // The answer is given in advance, because the question comes up inside DeleteRow.
    msgs.answer(true);
    auto form = Open<TFTIP_DOC_P>();
    DeleteRow(form.get(), QStringLiteral("002"));
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Deseja realmente excluir o Tipo de Documento \"[ 002 ]\"?")});
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select * From TIP_DOC")), QStringList{QStringLiteral("001|BOLETO")});
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FTIP_DOC|002|2|FTIP_DOC - Excluir Dados")});
}

void TestDocumentTypeForm::printedList()
{
    auto form = Open<TFTIP_DOC_P>();
    // An empty search text lists all types, and the printout then has to show both.
    Search(form.get(), 0, QString());
    const ReportDocument doc = Print(form.get());
    QCOMPARE(doc.title(), QStringLiteral("Relatório de Tipos de Documentos"));
    QVERIFY(!doc.find(QStringLiteral("Listagem de Tipos de Documentos")).isEmpty());
    const QList<QStringList> lines = Lines(doc);
    QVERIFY(lines.contains(QStringList{"Código", "Descrição"}));
    QVERIFY(lines.contains(QStringList{"001", "BOLETO"}));
    QVERIFY(lines.contains(QStringList{"002", "RECIBO"}));
    // Printing concerns no single type, so the key part of the log row stays empty.
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FTIP_DOC||3|FTIP_DOC - Imprimir Dados")});
}

QTEST_MAIN(TestDocumentTypeForm)
#include "tst_document_type_form.moc"
