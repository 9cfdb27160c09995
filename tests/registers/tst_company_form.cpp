// The company register: the row it writes for each person kind, the document
// check and its question, the required fields in their order, the duplicate
// test, the billing documents that keep a company, the search statements, the
// list's name column and what its picker hands back.
#include "register_fixture.h"
#include "app/picker_launchers.h"
#include "common/clock.h"
#include "common/widgets/city_block.h"
#include "common/widgets/lookup_pair.h"
#include "registers/company_form.h"
#include "registers/company_report_config.h"
#include "support/scripted_messages.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace RegisterFixture;

// Declared by hand because no included header is relied on for it here. initTestCase calls it
// once, before the first form opens.
void RegisterRegistersForms();

namespace {

// Both numbers carry correct check digits, so saving with them raises no document question. For
// the CPF, the first nine digits weighted 10 down to 2 sum to 295, and 2950 mod 11 gives 2; the
// next round sums to 347, and 3470 mod 11 gives 5, hence the ending 25.
const QString kCpf = QStringLiteral("52998224725");
const QString kCnpj = QStringLiteral("11222333000181");

// Fills a new company: the kind, the name, the document, activity and city.
void FillNew(TFEMP_P *form, const QString &kind, const QString &name, const QString &document)
{
    // The order matters: B_NOVOClick starts the new record, and the kind must be chosen before the
    // document is typed, because the kind decides which mask the document field carries.
    // Establishment and status are left at what the new record offers, which insertWritesTheRow
    // expects to be Único and Ativo.
    form->B_NOVOClick();
    form->ComboField(QStringLiteral("EditTIP"))->setCurrentText(kind);
    form->LineField(QStringLiteral("EditNOM"))->setText(name);
    SetMaskedText(form->LineField(QStringLiteral("EditCNPJ")), document);
    form->ATI->ShowCode(QStringLiteral("00001"));
    form->CID->ShowCode(QStringLiteral("00001"));
}

// Returns the stored row as one string, its columns joined by a bar in the order of the Select.
// When no row has that key, value(0) yields an empty string instead of failing, so a missing
// company shows up as a plain mismatch in the caller's comparison.
QString CompanyRow(const QString &key)
{
    return TestDatabase::Rows(QStringLiteral("Select TIP, NOM, CNPJ, ESTAB, ID_ATI, ID_CID, DAT_C, DAT_U, USR, STATUS "
                                             "From EMP Where ID_EMP = '%1'")
                                  .arg(key))
        .value(0);
}

} // namespace

// Qt Test finds these private slots through the meta-object. A slot ending in _data fills the
// table for the slot of the same name, which then runs once per row. init runs before each of
// those rows too, so no row sees companies left by the one before.
class TestCompanyForm : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void insertWritesTheRow_data();
    void insertWritesTheRow();
    void personKindSetsLabelsAndMask_data();
    void personKindSetsLabelsAndMask();
    void documentCheck_data();
    void documentCheck();
    void requiredFieldsInOrder_data();
    void requiredFieldsInOrder();
    void duplicateNameAndDocument_data();
    void duplicateNameAndDocument();
    void alterationChecksNameAndFullRegister();
    void billingDocumentsKeepACompany_data();
    void billingDocumentsKeepACompany();
    void searchStatement_data();
    void searchStatement();
    void dateColumnTurnsAutomaticSearchOff();
    void showingARow();
    void listShowsNameAndFantasy();
    void pickerHandsBack_data();
    void pickerHandsBack();
    void withdrawalButtonWaitsForTheMembers();
    void printedList();
};

void TestCompanyForm::initTestCase()
{
    // Skipping here, in initTestCase, skips the whole class, so a machine without a database
    // server reports a skip instead of a string of failures.
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    UseBuiltInUser();
    // This nick is what the form writes to USR on saving; the expected rows with MARIA depend on
    // it.
    AppState().CurrentUserNick = QStringLiteral("MARIA");
    RegisterRegistersForms();
    // Lookup rows are inserted once and survive init, which doesn't clear these tables. The tests
    // lean on their exact contents: CONTAGEM is the city that a search for CONT finds, and there
    // is deliberately no activity 00009.
    TestDatabase::Exec(QStringLiteral("Insert Into ATI (ID_ATI, NOM) Values ('00001', 'COMERCIO'), ('00002', 'INDUSTRIA')"));
    TestDatabase::Exec(QStringLiteral("Insert Into CID (ID_CID, NOM, EST) Values ('00001', 'BELO HORIZONTE', 'MG'), "
                                      "('00002', 'CONTAGEM', 'MG')"));
    TestDatabase::Exec(QStringLiteral("Insert Into REG (ID_REG, NOM) Values ('001', 'NORTE')"));
    TestDatabase::Exec(QStringLiteral("Insert Into CTB (ID_CTB, NOM) Values ('00001', 'CONTAS CERTAS')"));
}

void TestCompanyForm::init()
{
    // With the clock held still, the creation and change dates in the expected rows are constants,
    // whatever day the suite runs.
    Clock::Fix(QDateTime(QDate(2024, 5, 12), QTime(10, 0)));
    // Emptying EMP makes the next inserted company take the code 00001, which the insert test
    // expects. The slips in COB_CB and the members in ASS go as well, since either could otherwise
    // block a deletion in a later row.
    for (const char *table : {"EMP", "SEG_HIS", "COB_CB", "ASS"})
        TestDatabase::Exec(QStringLiteral("Delete From ") + QString::fromLatin1(table));
}

void TestCompanyForm::insertWritesTheRow_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("document");
    QTest::newRow("natural person") << "Física" << kCpf;
    QTest::newRow("legal person") << "Jurídica" << kCnpj;
}

// Saves one complete company of each kind, then checks three results in turn: no message was
// raised, the stored row and its log entry are right, and the form has already moved on to a blank
// new record.
void TestCompanyForm::insertWritesTheRow()
{
    QFETCH(QString, kind);
    QFETCH(QString, document);
    ScriptedMessages msgs;
    auto form = Open<TFEMP_P>();
    FillNew(form.get(), kind, QStringLiteral("ACME"), document);
    form->B_GRAVARClick();

    QCOMPARE(msgs.texts(), QStringList());
    QCOMPARE(CompanyRow(QStringLiteral("00001")),
             QStringLiteral("%1|ACME|%2|Único|00001|00001|12/05/2024|12/05/2024|MARIA|Ativo").arg(kind, document));
    QCOMPARE(LogRows(), QStringList{"FEMP|00001|0|Incluido registro"});
    // Ready for the next company.
    QVERIFY(form->InEditMode());
    // Kind 0 is the insert mode, the same digit that the log row above carries. The form stays in
    // it after saving, so the next company needs no further click on B_NOVO.
    QCOMPARE(form->EditKind(), 0);
    QVERIFY(form->FieldValue(QStringLiteral("EditNOM")).isEmpty());
    // The kind returns to Jurídica even after a Física was saved, so the natural person row proves
    // a real reset and not merely a value left standing.
    QCOMPARE(form->FieldValue(QStringLiteral("EditTIP")), QStringLiteral("Jurídica"));
}

// The labels are listed in the order EditFAN, EditCNPJ, EditIE, EditIM, the same order in which
// the test collects them; changing one order without the other breaks the comparison.
void TestCompanyForm::personKindSetsLabelsAndMask_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QString>("mask");
    QTest::newRow("natural") << "Física"
                             << QStringList{"Apelido", "CPF", "Cart. Identidade", "Outro documento"}
                             << "999.999.999-99;0;_";
    QTest::newRow("legal") << "Jurídica" << QStringList{"Nome Fantasia", "CNPJ", "Insc. Estadual", "Insc. Municipal"}
                           << "99.999.999/9999-99;0;_";
}

void TestCompanyForm::personKindSetsLabelsAndMask()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, labels);
    QFETCH(QString, mask);
    auto form = Open<TFEMP_P>();
    form->B_NOVOClick();
    form->ComboField(QStringLiteral("EditTIP"))->setCurrentText(kind);
    QStringList shown;
    // Each label is looked up by object name, "Label_" plus the name of its field, so renaming
    // either one in the form makes the lookup miss.
    for (const char *field : {"EditFAN", "EditCNPJ", "EditIE", "EditIM"})
        shown << Child<QLabel>(form.get(), QStringLiteral("Label_") + QString::fromLatin1(field))->text();
    QCOMPARE(shown, labels);
    QCOMPARE(EditMaskOf(form->LineField(QStringLiteral("EditCNPJ"))), mask);
}

void TestCompanyForm::documentCheck_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("document");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("question");
    QTest::addColumn<bool>("accepted");
    // The two valid rows script the answer no and still expect acceptance. That shows the result
    // comes from the check digits and that the question is never put; had it been asked, the no
    // would have turned the result to false.
    QTest::newRow("valid CPF") << "Física" << kCpf << false << "" << true;
    QTest::newRow("valid CNPJ") << "Jurídica" << kCnpj << false << "" << true;
    // Here the last two digits are 00 where the check digits should be 25. The question appears,
    // and answering yes lets the document through, so an invalid number is a warning and not a
    // bar.
    QTest::newRow("invalid CPF kept") << "Física" << "52998224700" << true << "CPF inválido! Deseja continuar?" << true;
    QTest::newRow("invalid CNPJ corrected") << "Jurídica" << "11222333000100" << false
                                            << "CNPJ inválido! Deseja continuar?" << false;
    // An empty document isn't exempt: it counts as invalid and gets the question for the chosen
    // kind.
    QTest::newRow("empty CNPJ asks too") << "Jurídica" << "" << true << "CNPJ inválido! Deseja continuar?" << true;
}

void TestCompanyForm::documentCheck()
{
    QFETCH(QString, kind);
    QFETCH(QString, document);
    QFETCH(bool, answer);
    QFETCH(QString, question);
    QFETCH(bool, accepted);
    ScriptedMessages msgs;
    // The answer has to be scripted before EditCNPJExit runs, since the question is put and
    // answered inside that call.
    msgs.answer(answer);
    auto form = Open<TFEMP_P>();
    form->B_NOVOClick();
    form->ComboField(QStringLiteral("EditTIP"))->setCurrentText(kind);
    SetMaskedText(form->LineField(QStringLiteral("EditCNPJ")), document);
    // The return value tells whether the user may move on: true for a valid document or a yes,
    // false for a no.
    QCOMPARE(form->EditCNPJExit(), accepted);
    QCOMPARE(msgs.texts(), question.isEmpty() ? QStringList() : QStringList{question});
    // Whatever the answer, the typed document stays as it was.
    QCOMPARE(form->FieldValue(QStringLiteral("EditCNPJ")), document);
}

void TestCompanyForm::requiredFieldsInOrder_data()
{
    QTest::addColumn<QString>("missing");
    QTest::addColumn<QString>("message");
    QTest::newRow("kind") << "kind" << "Campo \"Tipo(Física/Juridica)\" em branco! Favor verificar.";
    QTest::newRow("name") << "name" << "Nenhuma Empresa! Favor verificar.";
    QTest::newRow("establishment") << "establishment" << "\"Tipo de Estabelecimento\" em branco ! Favor verificar.";
    QTest::newRow("activity") << "activity" << "Nenhuma Atividade informada ! Favor verificar.";
    QTest::newRow("city") << "city" << "Nenhuma CIDADE informada! Favor verificar.";
}

// Starts from a company that would save cleanly and takes away one value per row, so exactly one
// message can be expected. The refusal must also leave the table empty and the form still in edit
// mode, with the user's typing open to completion.
void TestCompanyForm::requiredFieldsInOrder()
{
    QFETCH(QString, missing);
    QFETCH(QString, message);
    ScriptedMessages msgs;
    auto form = Open<TFEMP_P>();
    FillNew(form.get(), QStringLiteral("Jurídica"), QStringLiteral("ACME"), kCnpj);
    // An index of -1 means no choice at all, for the combo box and the radio group alike. It's set
    // after FillNew because a new record comes with both already chosen.
    if (missing == QLatin1String("kind"))
        form->ComboField(QStringLiteral("EditTIP"))->setCurrentIndex(-1);
    else if (missing == QLatin1String("name"))
        form->LineField(QStringLiteral("EditNOM"))->clear();
    else if (missing == QLatin1String("establishment"))
        form->RdgESTB->SetItemIndex(-1);
    else if (missing == QLatin1String("activity"))
        form->ATI->SetCode(QString());
    else
        form->CID->SetCode(QString());
    form->B_GRAVARClick();
    QCOMPARE(msgs.texts(), QStringList{message});
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From EMP")), QStringLiteral("0"));
    QVERIFY(form->InEditMode());
}

void TestCompanyForm::duplicateNameAndDocument_data()
{
    QTest::addColumn<QString>("storedDocument");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("document");
    QTest::addColumn<bool>("refused");
    // A new company is refused when name and document both match a stored one. Sharing just the
    // name or just the document is allowed, as the next two rows show.
    QTest::newRow("same name and document") << kCnpj << "ACME" << kCnpj << true;
    QTest::newRow("same name, other document") << kCnpj << "ACME" << "11444777000161" << false;
    QTest::newRow("other name, same document") << kCnpj << "ACME SUL" << kCnpj << false;
    // Two empty documents count as equal, so the name alone then decides and a second ACME without
    // a document is refused.
    QTest::newRow("same name, both without document") << "" << "ACME" << "" << true;
}

void TestCompanyForm::duplicateNameAndDocument()
{
    QFETCH(QString, storedDocument);
    QFETCH(QString, name);
    QFETCH(QString, document);
    QFETCH(bool, refused);
    TestDatabase::Exec(QStringLiteral("Insert Into EMP (ID_EMP, NOM, CNPJ, ID_ATI, ID_CID) Values "
                                      "('00001', 'ACME', '%1', '00001', '00001')")
                           .arg(storedDocument));
    ScriptedMessages msgs;
    // The row without a document can bring up the document question, and a yes keeps the save
    // going. For the same reason the refusal is read with lastText, which ignores any question
    // shown before it.
    msgs.answer(true);
    auto form = Open<TFEMP_P>();
    FillNew(form.get(), QStringLiteral("Jurídica"), name, document);
    form->B_GRAVARClick();
    if (refused) {
        QCOMPARE(msgs.lastText(), QStringLiteral("Empresa já cadastrada com o Código [ '00001' ]! Favor verificar."));
        QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From EMP")), QStringLiteral("1"));
    } else {
        QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From EMP")), QStringLiteral("2"));
    }
}

// Alteration goes through three stages on one form: a name already taken, a free name, and then a
// register whose last code is used up. Each stage builds on the state the previous one leaves.
void TestCompanyForm::alterationChecksNameAndFullRegister()
{
    TestDatabase::Exec(QStringLiteral("Insert Into EMP (ID_EMP, TIP, NOM, ID_ATI, ID_CID, ESTAB, STATUS) Values "
                                      "('00001', 'Jurídica', 'ACME', '00001', '00001', 'Único', 'Ativo'), "
                                      "('00002', 'Jurídica', 'BETA', '00001', '00001', 'Filial', 'Ativo')"));
    ScriptedMessages msgs;
    auto form = Open<TFEMP_P>();
    StartEdit(form.get(), QStringLiteral("00002"));
    form->LineField(QStringLiteral("EditNOM"))->setText(QStringLiteral("ACME"));
    form->B_GRAVARClick();
    QCOMPARE(msgs.lastText(), QStringLiteral("Empresa já cadastrada com o Código [ '00001' ]! Favor verificar."));

    // No new StartEdit is needed: the refused save left the record open, so the name can simply be
    // typed again and saved.
    form->LineField(QStringLiteral("EditNOM"))->setText(QStringLiteral("BETA NOVA"));
    form->B_GRAVARClick();
    // Filial must survive the round trip from row to radio group and back, while DAT_U and USR,
    // absent from the inserted row, are filled in by the save.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select NOM, ESTAB, DAT_U, USR From EMP Where ID_EMP = '00002'")),
             QStringList{"BETA NOVA|Filial|12/05/2024|MARIA"});
    // Unlike an insert, a successful alteration leaves edit mode, and the list shows the new name
    // at once.
    QVERIFY(!form->InEditMode());
    QCOMPARE(form->Cell(1, form->Row()), QStringLiteral("BETA NOVA"));

    // A full register refuses alterations too.
    TestDatabase::Exec(QStringLiteral("Insert Into EMP (ID_EMP, NOM) Values ('99999', 'ULTIMA')"));
    // The table holds just three companies, so it's the code 99999, the highest that five digits
    // allow, that makes the register count as full, not the number of rows. The alteration is
    // refused although it needs no new code.
    form->B_ALTERARClick();
    form->LineField(QStringLiteral("EditNOM"))->setText(QStringLiteral("BETA OUTRA"));
    form->B_GRAVARClick();
    QCOMPARE(msgs.lastText(),
             QStringLiteral("Não é possivel cadastrar mais Empresas.Favor entrar em contato com o suporte do software!"));
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select NOM From EMP Where ID_EMP = '00002'")),
             QStringLiteral("BETA NOVA"));
}

void TestCompanyForm::billingDocumentsKeepACompany_data()
{
    QTest::addColumn<QString>("reference");
    QTest::addColumn<bool>("kept");
    // ID_EMPASS can hold a member's code or a company's, and TIP tells which. With A the 00001 is
    // a member who merely shares the company's number, so the company may go; with E or G the same
    // value points at the company and keeps it.
    QTest::newRow("member slip") << "Insert Into COB_CB (ID_COB_CB, TIP, ID_EMPASS) Values ('000001', 'A', '00001')"
                                 << false;
    QTest::newRow("company slip") << "Insert Into COB_CB (ID_COB_CB, TIP, ID_EMPASS) Values ('000001', 'E', '00001')"
                                  << true;
    QTest::newRow("contribution guide")
        << "Insert Into COB_CB (ID_COB_CB, TIP, ID_EMPASS) Values ('000001', 'G', '00001')" << true;
    QTest::newRow("member") << "Insert Into ASS (ID_ASS, NOM, ID_EMP) Values ('00001', 'JOSE', '00001')" << true;
}

void TestCompanyForm::billingDocumentsKeepACompany()
{
    QFETCH(QString, reference);
    QFETCH(bool, kept);
    TestDatabase::Exec(QStringLiteral("Insert Into EMP (ID_EMP, NOM) Values ('00001', 'ACME')"));
    TestDatabase::Exec(reference);
    ScriptedMessages msgs;
    msgs.answer(true);
    auto form = Open<TFEMP_P>();
    DeleteRow(form.get(), QStringLiteral("00001"));
    if (kept) {
        // The refusal is the sole message, so the references are checked before the user is asked
        // to confirm. The scripted yes stays unused in these rows.
        QCOMPARE(msgs.texts(), QStringList{"Não é possível excluir registro!"});
        QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From EMP")), QStringLiteral("1"));
    } else {
        QCOMPARE(msgs.texts(), QStringList{"Deseja realmente excluir a Empresa \"[ 00001 ]\"?"});
        QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From EMP")), QStringLiteral("0"));
        QCOMPARE(LogRows(), QStringList{"FEMP|00001|2|Excluido registro"});
    }
}

// The statements are compared as exact text, including the line break before Order By, so a change
// of spacing in the form's SQL fails here even if the result is the same.
void TestCompanyForm::searchStatement_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("anywhere");
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QStringList>("codes");

    QTest::newRow("name") << 1 << "AC" << false << "Select * From EMP Where (NOM LIKE 'AC%')\nOrder By NOM"
                          << QStringList{"00001"};
    // A complete date is turned from day/month/year into year-month-day before it goes into the
    // LIKE. Searching from the start leaves out the Order By, whereas the next row, searching
    // anywhere, has one.
    QTest::newRow("whole date from the start")
        << 3 << "12/05/2024" << false << "Select * From EMP Where (DAT_C LIKE '2024-05-12%')"
        << QStringList{"00001"};
    QTest::newRow("whole date anywhere")
        << 3 << "12/05/2024" << true << "Select * From EMP Where (DAT_C LIKE '%2024-05-12%')\nOrder By DAT_C"
        << QStringList{"00001"};
    // Day and month without a year can't be converted, so no filter is applied and both companies
    // are listed by date. 00002 comes first because it was created a year earlier.
    QTest::newRow("day and month only") << 3 << "12/05" << false << "Select * From EMP\nOrder By DAT_C"
                                        << QStringList{"00002", "00001"};
    // City and regional store just a code in EMP, so the typed text is matched against the name in
    // the joined table. Selecting EMP.* keeps the joined columns out of the result, and the order
    // still follows the code, not the name.
    QTest::newRow("city by name")
        << 8 << "CONT" << false
        << "Select EMP.* From EMP left join CID on EMP.ID_CID = CID.ID_CID Where (CID.NOM LIKE 'CONT%')\n"
           "Order By ID_CID"
        << QStringList{"00002"};
    QTest::newRow("regional anywhere")
        << 9 << "ORT" << true
        << "Select EMP.* From EMP left join REG on EMP.ID_REG = REG.ID_REG Where (REG.NOM LIKE '%ORT%')\n"
           "Order By ID_REG"
        << QStringList{"00001"};
    // Without text there's nothing to match by name, so the join is dropped as well.
    QTest::newRow("no text orders by the city code") << 8 << "" << false << "Select * From EMP\nOrder By ID_CID"
                                                     << QStringList{"00001", "00002"};
}

void TestCompanyForm::searchStatement()
{
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(bool, anywhere);
    QFETCH(QString, statement);
    QFETCH(QStringList, codes);
    TestDatabase::Exec(QStringLiteral("Insert Into EMP (ID_EMP, NOM, DAT_C, ID_CID, ID_REG) Values "
                                      "('00001', 'ACME', '2024-05-12', '00001', '001'), "
                                      "('00002', 'BETA', '2023-05-12', '00002', '')"));
    ScriptedMessages msgs;
    auto form = Open<TFEMP_P>();
    Search(form.get(), 0, QString());
    // This second search is the one under test; LastListStatement then returns its statement and
    // not that of the full listing before it.
    Search(form.get(), column, text, anywhere);
    QCOMPARE(form->LastListStatement(), statement);
    QCOMPARE(msgs.texts(), QStringList());
    QStringList shown;
    // Row 0 of the grid is the heading, so the companies start at 1.
    for (int r = 1; r < form->RowCount(); ++r)
        shown << form->Cell(0, r);
    QCOMPARE(shown, codes);
}

// Column 3 is the creation date. The handler must both untick the box and disable it, or the user
// could turn the automatic search back on while the date column is chosen. Returning to the name
// column enables it again.
void TestCompanyForm::dateColumnTurnsAutomaticSearchOff()
{
    auto form = Open<TFEMP_P>();
    form->CB_PESQ->setChecked(true);
    form->CB_FIELD->setCurrentIndex(3);
    form->CB_FIELDChange();
    QVERIFY(!form->CB_PESQ->isChecked());
    QVERIFY(!form->CB_PESQ->isEnabled());
    form->CB_FIELD->setCurrentIndex(1);
    form->CB_FIELDChange();
    QVERIFY(form->CB_PESQ->isEnabled());
}

void TestCompanyForm::showingARow()
{
    // Several values here are outside what the form offers, to show where each one falls: the kind
    // Outro becomes Física, the establishment Matriz becomes Outros, and the status Parado becomes
    // Inativo. The regional code is stored as 1, without its leading zeros.
    TestDatabase::Exec(QStringLiteral(
        "Insert Into EMP (ID_EMP, TIP, NOM, CNPJ, ESTAB, ID_CTB, ID_REG, ID_ATI, ID_CID, STATUS) Values "
        "('00001', 'Outro', 'ACME', '52998224725', 'Matriz', '00001', '1', '00009', '00001', 'Parado')"));
    auto form = Open<TFEMP_P>();
    // Listing is enough to fill the fields; no row has to be clicked first.
    Search(form.get(), 0, QString());
    QCOMPARE(form->FieldValue(QStringLiteral("EditTIP")), QStringLiteral("Física"));
    QCOMPARE(form->FieldValue(QStringLiteral("EditCNPJ")), QStringLiteral("52998224725"));
    // The field's text carries the CPF punctuation, while FieldValue gives the bare digits. The
    // mask follows from the kind having fallen to Física.
    QCOMPARE(form->LineField(QStringLiteral("EditCNPJ"))->text(), QStringLiteral("529.982.247-25"));
    QCOMPARE(form->RdgESTB->ItemText(), QStringLiteral("Outros"));
    QCOMPARE(form->FieldValue(QStringLiteral("EditSTATUS")), QStringLiteral("Inativo"));
    QVERIFY(form->ComboField(QStringLiteral("EditSTATUS"))->styleSheet().contains(QStringLiteral("red")));
    QCOMPARE(form->CTB->Name(), QStringLiteral("CONTAS CERTAS"));
    // The stored 1 is padded to three digits before the lookup, which is why the name NORTE is
    // found under 001.
    QCOMPARE(form->REG->Code(), QStringLiteral("001"));
    QCOMPARE(form->REG->Name(), QStringLiteral("NORTE"));
    // An unknown activity leaves its name empty; no picker opens.
    QCOMPARE(form->ATI->Code(), QStringLiteral("00009"));
    QCOMPARE(form->ATI->Name(), QString());
    QCOMPARE(form->CID->Name(), QStringLiteral("BELO HORIZONTE"));
    QCOMPARE(form->CID->State(), QStringLiteral("MG"));
}

void TestCompanyForm::listShowsNameAndFantasy()
{
    TestDatabase::Exec(QStringLiteral("Insert Into EMP (ID_EMP, NOM, FAN, CNPJ, CON, TEL) Values "
                                      "('00001', 'ACME', 'ACME LTDA', '11222333000181', 'JOAO', '3133334444')"));
    auto form = Open<TFEMP_P>();
    Search(form.get(), 0, QString());
    // The name column joins name and fantasy name with a dash. The phone gets its punctuation in
    // the list, 3133334444 becoming (31)3333-4444, but the document stays as bare digits.
    QCOMPARE(GridRows(form.get()), QStringList{"00001|ACME - ACME LTDA|11222333000181|JOAO|(31)3333-4444|"});
}

void TestCompanyForm::pickerHandsBack_data()
{
    QTest::addColumn<int>("configOrder"); // -1: no report configuration open
    QTest::addColumn<QString>("picked");
    QTest::newRow("no configuration") << -1 << "00001";
    QTest::newRow("configuration by code") << 0 << "00001";
    QTest::newRow("configuration by name") << 1 << "ACME - ACME LTDA";
}

// What the picker returns depends on whether a report configuration is on screen and how it's
// ordered: the code by default or when ordering by code, the text of the name column when ordering
// by name.
void TestCompanyForm::pickerHandsBack()
{
    QFETCH(int, configOrder);
    QFETCH(QString, picked);
    TestDatabase::Exec(QStringLiteral("Insert Into EMP (ID_EMP, NOM, FAN) Values ('00001', 'ACME', 'ACME LTDA')"));
    TFEMP_C config;
    // The configuration object exists in every row, but it's shown only from 0 up, so the -1 row
    // also proves that a hidden one has no effect.
    if (configOrder >= 0) {
        config.show();
        config.RG_ORD->SetItemIndex(configOrder);
    }
    // The callback must be in place before OpenCompanySearch, which returns only once the picker
    // has closed. Inside it, a failed QVERIFY leaves the lambda and not the test function.
    WhenModalShown([](QWidget *modal) {
        auto *form = qobject_cast<TFEMP_P *>(modal);
        QVERIFY(form);
        Search(form, 0, QString());
        // The double click on the list chooses the current row and ends the picker; without it the
        // call below would keep waiting.
        form->G_LISTADblClick();
    });
    QCOMPARE(OpenCompanySearch(QString(), 0), picked);
}

void TestCompanyForm::withdrawalButtonWaitsForTheMembers()
{
    // The button is examined on a freshly opened form, before any search or edit, and must be
    // present but disabled.
    auto form = Open<TFEMP_P>();
    auto *button = Child<QPushButton>(form.get(), QStringLiteral("B_ABX"));
    QVERIFY(button);
    QCOMPARE(button->text(), QStringLiteral("Historico de Baixa"));
    QVERIFY(!button->isEnabled());
}

void TestCompanyForm::printedList()
{
    TestDatabase::Exec(QStringLiteral("Insert Into EMP (ID_EMP, NOM, FAN, CNPJ, TEL) Values "
                                      "('00001', 'ACME', 'X', '11222333000181', '3133334444')"));
    auto form = Open<TFEMP_P>();
    Search(form.get(), 0, QString());
    const ReportDocument doc = Print(form.get());
    QCOMPARE(doc.title(), QStringLiteral("Relatório de Empresa"));
    QCOMPARE(doc.find(QStringLiteral("Listagem de Empresa")).size(), 1);
    // The printed line shows the name alone, without the fantasy name X that the list would add to
    // it. The fourth cell is empty because no contact was stored.
    QVERIFY(Lines(doc).contains(QStringList{"00001", "ACME", "11222333000181", "", "(31)3333-4444", ""}));
    // Printing concerns no single company, so the log entry has an empty key. Its action digit is
    // 3, beside 0 for an insert and 2 for a deletion.
    QCOMPARE(LogRows(), QStringList{"FEMP||3|Imprimido registro"});
    QCOMPARE(AppState().Tela, QStringLiteral("FEMP_P"));
}

// Supplies main with the application object that widgets need. The .moc include after it is
// required because a Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestCompanyForm)
#include "tst_company_form.moc"
