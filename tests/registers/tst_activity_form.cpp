// Activities: wording from the form's subject, a new activity checked on name
// or CNAE and an altered one on the name only, the CNAE shown with its
// punctuation, the refusal texts that name "FATI_P", the full register, and a
// key typed by hand that blocks no new activity.
#include "register_fixture.h"
#include "registers/activity_form.h"
#include "support/scripted_messages.h"

#include <QLineEdit>
#include <QtTest>

using namespace RegisterFixture;

namespace {
// The using-declaration makes InsertStatement public here, so that insertStatement() can check the
// SQL text without saving anything.
class ActivityProbe : public TFATI_P {
public:
    using TFATI_P::InsertStatement;
};
}

// Each test starts from the two activities that init() inserts, 00001 and 00002. Expected row
// counts of 2 and the next key 00003 rest on them.
class TestActivityForm : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void saves_data();
    void saves();
    void insertStatement();
    void listShowsCnaeAndKeepsItUntilTheNextSearch();
    void refusalNamesTheFormClass();
    void fullRegisterRefusesAlterations();
    void keyTypedShortBlocksNoNewActivity_data();
    void keyTypedShortBlocksNoNewActivity();
    void referencedActivityIsKept_data();
    void referencedActivityIsKept();
    void deletionQuestion();
    void printedList();
};

void TestActivityForm::initTestCase()
{
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
}

void TestActivityForm::init()
{
    // refusalNamesTheFormClass leaves another user behind, so the built-in one is set again before
    // each test.
    UseBuiltInUser();
    // EMP and PMV are emptied as well, because a row left there that names activity 00002 would
    // turn deletionQuestion into a refusal.
    for (const QString &t : {QStringLiteral("ATI"), QStringLiteral("SEG_HIS"), QStringLiteral("EMP"),
                             QStringLiteral("PMV")})
        TestDatabase::Exec(QStringLiteral("Delete From ") + t);
    // The values follow the table's column order: key, name, CNAE. The CNAE is stored as plain
    // digits.
    TestDatabase::Exec(QStringLiteral("Insert Into ATI Values ('00001', 'COMERCIO VAREJISTA', '4711301'), "
                                      "('00002', 'CONSTRUCAO', '4120400')"));
}

// An empty "altering" means a new activity; otherwise it is the key of the row to alter. The same
// taken CNAE is refused for a new activity and accepted for an altered one.
void TestActivityForm::saves_data()
{
    QTest::addColumn<QString>("altering");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("cnae");
    QTest::addColumn<QString>("message"); // empty: saved
    QTest::newRow("no name") << "" << "" << "1234567" << "Nenhuma Atividade! Favor verificar.";
    QTest::newRow("no CNAE") << "" << "PADARIA" << "" << "Nenhum CNAE informado! Favor verificar.";
    QTest::newRow("new, taken name") << "" << "COMERCIO VAREJISTA" << "1234567"
                                     << "Atividade já cadastrada com o Código [ '00001' ]! Favor verificar.";
    QTest::newRow("new, taken CNAE") << "" << "PADARIA" << "4711301"
                                     << "Atividade já cadastrada com o Código [ '00001' ]! Favor verificar.";
    QTest::newRow("new, both free") << "" << "PADARIA" << "1091101" << "";
    // The CNAE is the row's own, so only the name taken from 00001 can cause this refusal.
    QTest::newRow("altered, taken name") << "00002" << "COMERCIO VAREJISTA" << "4120400"
                                         << "Atividade já cadastrada com o Código [ '00001' ]! Favor verificar.";
    // An altered activity is checked on its name only, so it may take the CNAE of 00001 and two
    // rows then share it.
    QTest::newRow("altered, taken CNAE") << "00002" << "CONSTRUCAO" << "4711301" << "";
}

void TestActivityForm::saves()
{
    QFETCH(QString, altering);
    QFETCH(QString, name);
    QFETCH(QString, cnae);
    QFETCH(QString, message);
    ScriptedMessages msgs;
    auto form = Open<TFATI_P>();
    StartEdit(form.get(), altering);
    form->LineField(QStringLiteral("EditNOM"))->setText(name);
    form->LineField(QStringLiteral("EditCNAE"))->setText(cnae);
    form->B_GRAVARClick();
    if (message.isEmpty()) {
        QVERIFY2(msgs.shown().isEmpty(), qPrintable(msgs.texts().join('\n')));
        // After 00001 and 00002 a new activity gets 00003; an altered one keeps its key.
        const QString key = altering.isEmpty() ? QStringLiteral("00003") : altering;
        QCOMPARE(TestDatabase::Scalar("Select Concat(NOM, '|', CNAE) From ATI Where ID_ATI = '" + key + "'"),
                 name + "|" + cnae);
    } else {
        QCOMPARE(msgs.texts(), QStringList{message});
        // A refused save leaves the two activities of init() and adds none.
        QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From ATI")), QStringLiteral("2"));
    }
}

void TestActivityForm::insertStatement()
{
    auto form = Open<ActivityProbe>();
    form->B_NOVOClick();
    form->LineField(QStringLiteral("EditNOM"))->setText(QStringLiteral("PADARIA"));
    form->LineField(QStringLiteral("EditCNAE"))->setText(QStringLiteral("1091101"));
    // The text is compared exactly, down to the missing space after the second comma. The key is
    // passed in by the test, so no number is drawn from the register.
    QCOMPARE(form->InsertStatement(QStringLiteral("00003")),
             QStringLiteral("Insert Into ATI Values ('00003', 'PADARIA','1091101')"));
}

void TestActivityForm::listShowsCnaeAndKeepsItUntilTheNextSearch()
{
    ScriptedMessages msgs;
    auto form = Open<TFATI_P>();
    StartEdit(form.get(), QStringLiteral("00001"));
    // The edit field holds the plain digits, while the grid shows the same CNAE as 47.11-3-01.
    QCOMPARE(form->FieldValue(QStringLiteral("EditCNAE")), QStringLiteral("4711301"));
    form->LineField(QStringLiteral("EditNOM"))->setText(QStringLiteral("COMERCIO"));
    form->LineField(QStringLiteral("EditCNAE"))->setText(QStringLiteral("4712100"));
    form->B_GRAVARClick();
    QVERIFY(msgs.shown().isEmpty());
    // After the save the grid row has the new name but still the old CNAE. Only the search below
    // reads the row again and shows 4712100 as 47.12-1-00.
    QCOMPARE(GridRows(form.get()).first(), QStringLiteral("00001|COMERCIO|47.11-3-01"));
    Search(form.get(), 0, QString());
    QCOMPARE(GridRows(form.get()).first(), QStringLiteral("00001|COMERCIO|47.12-1-00"));
}

void TestActivityForm::refusalNamesTheFormClass()
{
    // A user with no rights row on the form.
    AppState().CurrentUserId = QStringLiteral("001");
    ScriptedMessages msgs;
    auto form = Open<TFATI_P>();
    form->B_NOVOClick();
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Usuário não autorizado!")});
    // The log's form column says FATI while its text says FATI_P. The record id is empty, because
    // the refusal comes before any number is given.
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FATI||0|Acesso negado FATI_P - Inserir Dados")});
}

void TestActivityForm::fullRegisterRefusesAlterations()
{
    // 99999 is the last key that five digits can hold, which makes the register count as full.
    TestDatabase::Exec(QStringLiteral("Insert Into ATI Values ('99999', 'ULTIMA', '9999999')"));
    ScriptedMessages msgs;
    auto form = Open<TFATI_P>();
    StartEdit(form.get(), QStringLiteral("00002"));
    form->LineField(QStringLiteral("EditNOM"))->setText(QStringLiteral("OBRAS"));
    form->B_GRAVARClick();
    // An alteration needs no new number, yet it is refused too, and the row keeps its old name.
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral(
                               "Não é possivel cadastrar mais Atividades.Favor entrar em contato com o suporte do software!")});
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select NOM From ATI Where ID_ATI = '00002'")),
             QStringLiteral("CONSTRUCAO"));
}

// The next key follows the greater of the series' mark and the greatest regular key, here 00012.
// Marks 0, 3 and 12 therefore all give 00013, while mark 20 gives 00021.
void TestActivityForm::keyTypedShortBlocksNoNewActivity_data()
{
    QTest::addColumn<int>("mark"); // the series' mark (0: none, as after an import from an older database)
    QTest::addColumn<QString>("key");
    QTest::newRow("no mark") << 0 << "00013";
    QTest::newRow("a mark below") << 3 << "00013";
    QTest::newRow("the mark at the greatest") << 12 << "00013";
    QTest::newRow("a mark above") << 20 << "00021";
}

void TestActivityForm::keyTypedShortBlocksNoNewActivity()
{
    // "5" sorts above "00012": taken as the greatest number, it handed out
    // 00006, refused as a duplicate at every press of "Gravar".
    QFETCH(int, mark);
    QFETCH(QString, key);
    TestDatabase::Exec(QStringLiteral("Delete From ATI"));
    // arg(i, 5, 10, '0') pads to five digits, so the keys run from 00001 to 00012; both %1 take
    // the same number.
    for (int i = 1; i <= 12; ++i)
        TestDatabase::Exec(QStringLiteral("Insert Into ATI Values ('%1', 'ATIVIDADE %1', '')")
                               .arg(i, 5, 10, QLatin1Char('0')));
    // Two keys out of form, one with a letter and one too short. Neither may count as the greatest
    // number, although as texts both sort above 00012.
    TestDatabase::Exec(QStringLiteral("Insert Into ATI Values ('X0001', 'DIGITADA X', ''), ('5', 'DIGITADA 5', '')"));
    // A mark of 0 inserts no row at all, so the series has to start from the keys in the table.
    if (mark > 0)
        TestDatabase::Exec(QStringLiteral("Insert Into ORBEX_NUMERACAO (TAB, COL, ESC, ULT) Values ('ATI', 'ID_ATI', "
                                          "'', %1)")
                               .arg(mark));
    ScriptedMessages msgs;
    auto form = Open<TFATI_P>();
    StartEdit(form.get(), QString());
    form->LineField(QStringLiteral("EditNOM"))->setText(QStringLiteral("PADARIA"));
    form->LineField(QStringLiteral("EditCNAE"))->setText(QStringLiteral("1091101"));
    form->B_GRAVARClick();
    QVERIFY2(msgs.shown().isEmpty(), qPrintable(msgs.texts().join('\n')));
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select ID_ATI From ATI Where NOM = 'PADARIA'")), key);
}

// Two tables can refer to an activity, and a row in either one is enough to keep it.
void TestActivityForm::referencedActivityIsKept_data()
{
    QTest::addColumn<QString>("reference");
    QTest::newRow("company") << "Insert Into EMP (ID_EMP, ID_ATI) Values ('00001', '00002')";
    QTest::newRow("movement folder") << "Insert Into PMV (ID_PMV, ID_ATI) Values ('001', '00002')";
}

void TestActivityForm::referencedActivityIsKept()
{
    QFETCH(QString, reference);
    TestDatabase::Exec(reference);
    ScriptedMessages msgs;
    auto form = Open<TFATI_P>();
    DeleteRow(form.get(), QStringLiteral("00002"));
    // The refusal is the only message: with a reference present, the deletion question is never
    // asked.
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Não é possível excluir registro!")});
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From ATI")), QStringLiteral("2"));
}

void TestActivityForm::deletionQuestion()
{
    ScriptedMessages msgs;
    // Answers the question with no, so both activities must still be there afterwards.
    msgs.answer(false);
    auto form = Open<TFATI_P>();
    DeleteRow(form.get(), QStringLiteral("00002"));
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Deseja realmente excluir a Atividade \"[ 00002 ]\"?")});
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From ATI")), QStringLiteral("2"));
}

void TestActivityForm::printedList()
{
    auto form = Open<TFATI_P>();
    // "COM" matches COMERCIO VAREJISTA but not CONSTRUCAO, so the checks below show that the print
    // holds the searched rows and not the whole register.
    Search(form.get(), 1, QStringLiteral("COM"));
    const ReportDocument doc = Print(form.get());
    QCOMPARE(doc.title(), QStringLiteral("Relatório de Atividades"));
    QVERIFY(!doc.find(QStringLiteral("Listagem de Atividades")).isEmpty());
    const QList<QStringList> lines = Lines(doc);
    QVERIFY(lines.contains(QStringList{"Código", "Atividades", "CNAE"}));
    // Lines() joins the texts that share a top edge, so code, name and CNAE must be printed on one
    // line, the CNAE with its punctuation.
    QVERIFY(lines.contains(QStringList{"00001", "COMERCIO VAREJISTA", "47.11-3-01"}));
    QVERIFY(doc.find(QStringLiteral("CONSTRUCAO")).isEmpty());
}

QTEST_MAIN(TestActivityForm)
#include "tst_activity_form.moc"
