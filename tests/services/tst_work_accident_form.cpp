// The CAT register: workers who are not members kept under the placeholder
// member with their typed name, the worker search over both kinds of worker,
// the period filter, the unique number, the full register, the deletion's
// log row and the printed list.
#include "registers/register_fixture.h"
#include "app/form_registry.h"
#include "common/clock.h"
#include "common/text_utils.h"
#include "common/widgets/lookup_pair.h"
#include "services/work_accident_form.h"
#include "support/scripted_messages.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QtTest>

using namespace RegisterFixture;

namespace {

// A picker that hands back `Choice` at once, as if the user picked it (or closed it when empty).
struct StandInPicker : QDialog {
    // Static because the form creates the picker itself and the test has no instance to set. It
    // keeps its value between tests, so init() clears it.
    static inline QString Choice;
    using QDialog::QDialog;
    // Replaces the event loop of QDialog, so no window appears and the call returns at once. The
    // choice travels through AppState().PickerResult; the return value says whether there was one.
    int exec() override
    {
        AppState().PickerResult = Choice;
        return Choice.isEmpty() ? Rejected : Accepted;
    }
};

// The codes listed, in grid order. Row 0 is the header, and the blank row that an empty list keeps
// is left out, so no results gives an empty list.
QStringList Keys(const MaintenanceForm *form)
{
    QStringList keys;
    for (int r = 1; r < form->RowCount(); ++r)
        if (!form->Cell(0, r).isEmpty())
            keys << form->Cell(0, r);
    return keys;
}

// Enters the number, the company and the worker as a user would. Setting text does not trigger the
// lookup, so CodeExit() is called by hand for each pair. The worker's name must be set before that
// call, because it decides whether the typed name stays or the member's own replaces it.
void Fill(TFCAT_P *form, const QString &number, const QString &company, const QString &member, const QString &name)
{
    form->LineField(QStringLiteral("EditNUM"))->setText(number);
    form->EMP->CodeEdit->setText(company);
    form->EMP->CodeExit();
    form->ASS->CodeEdit->setText(member);
    form->ASS->NameEdit->setText(name);
    form->ASS->CodeExit();
}

} // namespace

// Each test starts from the same four CATs, two companies and one member, with the clock fixed and
// the member picker replaced by StandInPicker. The tests press the buttons of TFCAT_P through
// their handlers and then compare grid, table, log and messages.
class TestWorkAccidentForm : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void workerSavedAndShown_data();
    void workerSavedAndShown();
    void pickerClosedEmptiesThePair();
    void workerSearchFindsMembersAndOthers();
    void period();
    void numberUniqueOnInsertOnly();
    void fullRegisterStillAlters();
    void deletionLogsOnlyAfterYes();
    void printedList();
};

void TestWorkAccidentForm::initTestCase()
{
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    RegisterFormClass<StandInPicker>("TFASS_P");
}

void TestWorkAccidentForm::init()
{
    UseBuiltInUser();
    // The default is a picker closed without a choice.
    StandInPicker::Choice.clear();
    for (const QString &t : {QStringLiteral("CAT"), QStringLiteral("SEG_HIS")})
        TestDatabase::Exec(QStringLiteral("Delete From ") + t);
    // The rows with code 00000 stay: a non-member's CAT points to the placeholder member, and
    // without it the inner join would drop that CAT from the list.
    TestDatabase::Exec(QStringLiteral("Delete From ASS Where ID_ASS <> '00000'"));
    TestDatabase::Exec(QStringLiteral("Delete From EMP Where ID_EMP <> '00000'"));
    TestDatabase::Exec(QStringLiteral(
        "INSERT INTO EMP (ID_EMP, TIP, NOM, FAN, DAT_C, ESTAB, STATUS, USR, CNPJ) VALUES "
        "('00001', 'Jurídica', 'ACME LTDA', 'ACME', CURRENT_DATE, 'Único', 'Ativo', '', '12345678000199'), "
        "('00002', 'Jurídica', 'DELTA SA', 'DELTA', CURRENT_DATE, 'Único', 'Ativo', '', '')"));
    // The one real member, 00010. The tests type the code as "10" and expect it padded to five
    // digits.
    TestDatabase::Exec(QStringLiteral(
        "INSERT INTO ASS (ID_ASS, MAT, NOM, DAT_C, DAT_F, ID_EMP, ASS_SIN, ASS_CLU, ASS_AUT, ASS_APO, STRETCH, SEX, "
        "ID_CADGER) VALUES ('00010', '00010', 'MARIA SILVA', CURRENT_DATE, CURRENT_DATE, '00001', 'Sim', 'Não', 'Não', "
        "'Não', 'Sim', 'Feminino', '000000')"));
    // 1: a member; 2: a non-member; 3: a company without its row; 4: a member without his row.
    TestDatabase::Exec(QStringLiteral(
        "Insert Into CAT Values "
        "('000001', 'N1', '2024-03-05', 'Empresa', '00001', '00010', '', '2024-03-01', 'Sim', 'Acidente', '', '', "
        "'', '', ''), "
        "('000002', 'N2', '2024-03-20', 'Sindicato', '00002', '00000', 'JOSE DA SILVA', '2024-02-28', 'Não', "
        "'Doença', '', '', '', '', ''), "
        "('000003', 'N3', '2024-03-06', 'Empresa', '00099', '00010', '', '2024-03-02', 'Sim', 'Acidente', '', '', "
        "'', '', ''), "
        "('000004', 'N4', '2024-04-06', 'Empresa', '00001', '00077', '', '2024-04-02', 'Sim', 'Acidente', '', '', "
        "'', '', '')"));
    // Fixes today as 15/03/2024, which gives the expected default issue date and the default
    // period from 1 to 31 March.
    Clock::Fix(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
}

void TestWorkAccidentForm::cleanup()
{
    // Runs after each test, failed ones included, so the fixed moment does not carry over.
    Clock::Fix(QDateTime());
}

void TestWorkAccidentForm::workerSavedAndShown_data()
{
    QTest::addColumn<QString>("member");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    // The code "0" is padded to 00000, the placeholder, so the typed name is kept, in capitals.
    // The quote and the backslash have to survive the save.
    QTest::newRow("typed name") << "0" << "Pedro d'Avila \\ Filho" << "PEDRO D'AVILA \\ FILHO"
                                << "PEDRO D'AVILA \\ FILHO";
    QTest::newRow("empty name takes the placeholder's") << "00000" << "" << "NÃO ASSOCIADO" << "NÃO ASSOCIADO";
    // With a real member the typed JUNK is dropped: NAOASS is stored empty and the name shown
    // comes from the member's own row.
    QTest::newRow("a member keeps none") << "10" << "JUNK" << "" << "MARIA SILVA";
}

void TestWorkAccidentForm::workerSavedAndShown()
{
    QFETCH(QString, member);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    ScriptedMessages msgs;
    auto form = Open<TFCAT_P>();
    form->B_NOVOClick();
    // These are the values a new record starts with, before anything is typed; the date comes from
    // the fixed clock.
    QCOMPARE(form->FieldValue(QStringLiteral("EditEMIT")), QStringLiteral("Empresa"));
    QCOMPARE(form->FieldValue(QStringLiteral("EditAFAST")), QStringLiteral("Sim"));
    QCOMPARE(form->FieldValue(QStringLiteral("EditTIP")), QStringLiteral("Acidente"));
    QCOMPARE(form->FieldValue(QStringLiteral("EditDAT_E")), QStringLiteral("2024-03-15"));
    Fill(form.get(), QStringLiteral("n9"), QStringLiteral("1"), member, typed);
    form->B_GRAVARClick();
    QCOMPARE(msgs.texts(), QStringList());
    // The new code follows the highest one, 000004. The number typed as "n9" is stored as N9.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_ASS, NAOASS, NUM_CAT From CAT Where ID_CAT = '000005'")),
             QStringList{PadZeros(5, member) + QLatin1Char('|') + stored + QStringLiteral("|N9")});
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FCAT|000005|0|FCAT - Incluido Dados")});
    // The next empty record is open.
    QVERIFY(form->InEditMode());
    QVERIFY(form->LineField(QStringLiteral("EditNUM"))->text().isEmpty());

    // A second form has to read the record from the database, so nothing left over in the first
    // one can make the check pass.
    auto again = Open<TFCAT_P>();
    Search(again.get(), 0, QStringLiteral("000005"));
    QCOMPARE(again->ASS->Name(), shown);

    // Altered to a member, the typed name goes.
    again->B_ALTERARClick();
    again->ASS->CodeEdit->setText(QStringLiteral("10"));
    again->ASS->CodeExit();
    again->B_GRAVARClick();
    // Concat gives Null if one part is Null, so this also shows that NAOASS is stored as an empty
    // string.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Concat(ID_ASS, '|', NAOASS) From CAT Where ID_CAT = '000005'")),
             QStringLiteral("00010|"));
    QCOMPARE(GridRows(again.get()), QStringList{QStringLiteral("000005|N9|ACME LTDA|MARIA SILVA|15/03/2024")});
}

void TestWorkAccidentForm::pickerClosedEmptiesThePair()
{
    auto form = Open<TFCAT_P>();
    form->B_NOVOClick();
    // No member has the code 00055, so leaving the box opens the picker. It is closed without a
    // choice, and both the code and the name are emptied.
    form->ASS->CodeEdit->setText(QStringLiteral("55"));
    form->ASS->CodeExit();
    QVERIFY(form->ASS->Code().isEmpty());
    QVERIFY(form->ASS->Name().isEmpty());
    StandInPicker::Choice = QStringLiteral("00010");
    // This time the picker hands back 00010, and the pair fetches the name by that code.
    form->ASS->ButtonClick();
    QCOMPARE(form->ASS->Name(), QStringLiteral("MARIA SILVA"));
}

void TestWorkAccidentForm::workerSearchFindsMembersAndOthers()
{
    auto form = Open<TFCAT_P>();
    // Opening the form lists nothing until a search is made.
    QVERIFY(Keys(form.get()).isEmpty());
    QCOMPARE(form->EditDAT_I->date(), QDate(2024, 3, 1));
    QCOMPARE(form->EditDAT_F->date(), QDate(2024, 3, 31));
    // The company-less CAT and the member-less one are not listed.
    Search(form.get(), 0, QString());
    // CAT 3 names company 00099 and CAT 4 member 00077, neither of which has a row, so the inner
    // joins leave both out.
    QCOMPARE(Keys(form.get()), (QStringList{"000001", "000002"}));

    // Field 2 is the worker. JOSE DA SILVA is found by his typed name and MARIA SILVA by her
    // member row; the common order by name puts 000002 before 000001.
    Search(form.get(), 2, QStringLiteral("SILVA"), true);
    QCOMPARE(GridRows(form.get()), (QStringList{QStringLiteral("000002|N2|DELTA SA|JOSE DA SILVA|20/03/2024"),
                                                QStringLiteral("000001|N1|ACME LTDA|MARIA SILVA|05/03/2024")}));
    // The part both halves of the statement share. Its IF takes the typed name for the placeholder
    // and the member's name otherwise, so both kinds of worker appear in one column, ASSNOM.
    const QString s = QStringLiteral(
        "Select CAT.*, CAT.DAT_E as CATDAT_E, EMP.NOM as EMPNOM, IF(CAT.ID_ASS = '00000', CAT.NAOASS, ASS.NOM) as "
        "ASSNOM From CAT INNER JOIN EMP ON CAT.ID_EMP = EMP.ID_EMP INNER JOIN ASS ON CAT.ID_ASS = ASS.ID_ASS Where ");
    // The statement is compared character by character, spacing included. The first half looks in
    // the typed names, the second in the members' names, and the order applies to the joined
    // result.
    QCOMPARE(form->SearchStatement(), s + QStringLiteral("(CAT.NAOASS LIKE '%SILVA%')Union All\n") + s
                                          + QStringLiteral("(ASS.NOM LIKE '%SILVA%')\nOrder By ASSNOM"));
    // Without the search anywhere the pattern has a wildcard just at its end. The text "jo'" is
    // put in capitals and its quote escaped, giving JO\'%.
    Search(form.get(), 2, QStringLiteral("jo'"));
    QCOMPARE(form->SearchStatement(), s + QStringLiteral("(CAT.NAOASS LIKE 'JO\\'%') Union All\n") + s
                                          + QStringLiteral("(ASS.NOM LIKE 'JO\\'%')\nOrder By ASSNOM"));
    Search(form.get(), 2, QStringLiteral("MAR"));
    QCOMPARE(Keys(form.get()), QStringList{"000001"});
}

void TestWorkAccidentForm::period()
{
    ScriptedMessages msgs;
    auto form = Open<TFCAT_P>();
    // The period counts once this box is ticked.
    form->CB_PER->setChecked(true);
    form->EditDAT_I->setDate(QDate(2024, 3, 10));
    Search(form.get(), 0, QString());
    // CAT 1 was issued on 05/03, before the new start of 10/03. CAT 2, of 20/03, lies within the
    // period, whose end is still the default 31/03.
    QCOMPARE(Keys(form.get()), QStringList{"000002"});
    // The constant 1=1 lets each condition be added with a plain "and". Both ends of the period
    // are included.
    QVERIFY(form->SearchStatement().contains(
        QStringLiteral("Where 1=1 and (CAT.DAT_E >= '2024-03-10') and (CAT.DAT_E <= '2024-03-31')\nOrder By ID_CAT")));
    // The end, 09/03, is now one day before the start, so the search is refused with a message and
    // the list is left empty.
    form->EditDAT_F->setDate(QDate(2024, 3, 9));
    Search(form.get(), 0, QString());
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Data Inicial Maior que Final! Favor Verificar.")});
    QVERIFY(Keys(form.get()).isEmpty());
}

void TestWorkAccidentForm::numberUniqueOnInsertOnly()
{
    ScriptedMessages msgs;
    auto form = Open<TFCAT_P>();
    form->B_NOVOClick();
    // Required fields are checked in a fixed order: number, company, worker. The duplicate number
    // comes last, so the steps below fill one more field each time to reach the next message.
    form->B_GRAVARClick();
    Fill(form.get(), QString(), QString(), QString(), QString());
    // Still the last message after Fill() has left both code boxes empty, so leaving them empty
    // adds none.
    QCOMPARE(msgs.lastText(), QStringLiteral("Numero não informado! Favor verificar."));
    form->LineField(QStringLiteral("EditNUM"))->setText(QStringLiteral("N2"));
    form->B_GRAVARClick();
    QCOMPARE(msgs.lastText(), QStringLiteral("Empresa não informada! Favor verificar."));
    Fill(form.get(), QStringLiteral("N2"), QStringLiteral("1"), QString(), QString());
    form->B_GRAVARClick();
    QCOMPARE(msgs.lastText(), QStringLiteral("Associado não informado! Favor verificar."));
    // All fields are now filled, and N2 already belongs to CAT 000002.
    Fill(form.get(), QStringLiteral("N2"), QStringLiteral("1"), QStringLiteral("10"), QString());
    form->B_GRAVARClick();
    QCOMPARE(msgs.lastText(), QStringLiteral("CAT já cadastrada com o Código [ '000002' ]! Favor verificar."));
    // The cursor goes back to the number, the field to be changed.
    QCOMPARE(form->focusWidget(), form->Field(QStringLiteral("EditNUM")));
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From CAT")), QStringLiteral("4"));
    QVERIFY(LogRows().isEmpty());

    // Leaves the unfinished insert before another record is opened for alteration.
    form->B_CANCELARClick();
    StartEdit(form.get(), QStringLiteral("000001"));
    form->LineField(QStringLiteral("EditNUM"))->setText(QStringLiteral("N2"));
    // Drops the messages of the refused inserts, so the check below sees just those of the
    // alteration.
    msgs.clear();
    form->B_GRAVARClick();
    QCOMPARE(msgs.texts(), QStringList());
    // The alteration was saved, so CATs 000001 and 000002 now share the number N2.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From CAT Where NUM_CAT = 'N2'")), QStringLiteral("2"));
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FCAT|000001|1|FCAT - Alterado Dados")});
}

void TestWorkAccidentForm::fullRegisterStillAlters()
{
    ScriptedMessages msgs;
    // 999999 is the highest code six digits can hold, so there is no next one for an insert.
    TestDatabase::Exec(QStringLiteral("Update CAT Set ID_CAT = '999999' Where ID_CAT = '000002'"));
    auto form = Open<TFCAT_P>();
    form->B_NOVOClick();
    Fill(form.get(), QStringLiteral("N9"), QStringLiteral("1"), QStringLiteral("10"), QString());
    form->B_GRAVARClick();
    QVERIFY(msgs.lastText().startsWith(QStringLiteral("Não é possivel cadastrar mais ")));
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From CAT")), QStringLiteral("4"));
    form->B_CANCELARClick();
    // An alteration needs no new code, so the record holding the last one can still be changed.
    StartEdit(form.get(), QStringLiteral("999999"));
    form->LineField(QStringLiteral("EditNUM"))->setText(QStringLiteral("N99"));
    form->B_GRAVARClick();
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select NUM_CAT From CAT Where ID_CAT = '999999'")),
             QStringLiteral("N99"));
}

void TestWorkAccidentForm::deletionLogsOnlyAfterYes()
{
    ScriptedMessages msgs;
    // The first deletion is refused, the second accepted.
    msgs.answers({false, true});
    auto form = Open<TFCAT_P>();
    DeleteRow(form.get(), QStringLiteral("000002"));
    QCOMPARE(msgs.lastText(), QStringLiteral("Deseja realmente excluir a CAT \"[ 000002 ]\"?"));
    // The log row must wait for the answer: a refused deletion leaves no trace.
    QVERIFY(LogRows().isEmpty());
    DeleteRow(form.get(), QStringLiteral("000002"));
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FCAT|000002|2|FCAT - Excluindo Dados")});
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From CAT")), QStringLiteral("3"));
}

void TestWorkAccidentForm::printedList()
{
    ScriptedMessages msgs;
    auto form = Open<TFCAT_P>();
    // No worker begins with ZZZ, so the list is empty and printing stops with a message.
    Search(form.get(), 2, QStringLiteral("ZZZ"));
    Print(form.get());
    QCOMPARE(msgs.lastText(), QStringLiteral("Não é Possivel Imprimir!"));
    Search(form.get(), 0, QString());
    const ReportDocument doc = Print(form.get());
    QCOMPARE(doc.title(), QStringLiteral("Relatório de CAT (Saude do Trabalho)"));
    const QList<QStringList> lines = Lines(doc);
    QVERIFY(lines.contains(QStringList{"Empresa", "Associado", "Emissão", "Ocorrência", "Afastado", "Tipo"}));
    // The list prints the issue date first and the date of the accident after it: 05/03/2024 and
    // 01/03/2024 for this CAT.
    QVERIFY(lines.contains(QStringList{"ACME LTDA", "MARIA SILVA", "05/03/2024", "01/03/2024", "Sim", "Acidente"}));
    QVERIFY(lines.contains(QStringList{"DELTA SA", "JOSE DA SILVA", "20/03/2024", "28/02/2024", "Não", "Doença"}));
    // No period was ticked and no range of codes given, so the heading prints the widest limits.
    QVERIFY(!doc.find(QStringLiteral("de 01/01/0000 até 31/12/9999")).isEmpty());
    QVERIFY(!doc.find(QStringLiteral("de 00000 até 99999")).isEmpty());
    // One row for two attempts: the print refused for the empty list is not logged. The code field
    // is empty because printing concerns no single CAT.
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FCAT||3|FCAT - Imprimindo Dados")});
}

QTEST_MAIN(TestWorkAccidentForm)
#include "tst_work_accident_form.moc"
