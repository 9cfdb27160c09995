// The member register: the keys and registration numbers it hands out (the
// seeded non-member present, two stations at once), the row it writes, the
// required fields, the duplicate test, the withdrawals an alteration records,
// what keeps a member from being deleted, the photo, the search statements,
// the address fill, the printed list, the picker and the consultation form's
// hand-over.
#include "registers/register_fixture.h"
#include "app/form_registry.h"
#include "app/record_image_panel.h"
#include "app/record_lookup.h"
#include "common/clock.h"
#include "common/unit_of_work.h"
#include "common/widgets/city_block.h"
#include "common/widgets/lookup_pair.h"
#include "common/widgets/postal_code_fill.h"
#include "common/widgets/ticked_date_time_edit.h"
#include "members/consultation_handover.h"
#include "members/member_form.h"
#include "members/withdrawal_dialog.h"
#include "support/other_station.h"
#include "support/scripted_messages.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QPlainTextEdit>
#include <QSemaphore>
#include <QSqlError>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <thread>

using namespace RegisterFixture;

// Drives the real member form field by field and click by click against a live test database, then
// reads the tables, the log and the recorded messages to see what it did. The database is made
// once for the suite; before each case init() removes the members, their dependent rows and the
// numbering, and fixes the clock, so that keys and dates can be expected literally. Cases reach
// the form through the helpers below, which fill a new member, switch the membership combos and
// insert one or two members. The form also reads process-wide state (current user, image path,
// picker result, form registry), so a case that changes it has to put it back.
void RegisterMembersForms();

namespace {

// Both numbers carry correct CPF check digits: 529982247 gives 25 and 111444777 gives 35. The
// check on leaving the field asks about any other ending, and the duplicate cases need two that
// differ.
const QString kCpf = QStringLiteral("52998224725");
const QString kOtherCpf = QStringLiteral("11144477735");

// A form whose deletion statements the suite can read.
class MemberForm : public TFASS_P {
public:
    using TFASS_P::DeletionStatements;
};

QComboBox *combo(TFASS_P *form, const char *name)
{
    return form->ComboField(QString::fromLatin1(name));
}

// The user switches a membership combo.
void Switch(TFASS_P *form, const char *combo, const QString &choice)
{
    // The handler is called by hand after the text is set, so the form's reaction runs whatever
    // signal it listens to.
    form->ComboField(QString::fromLatin1(combo))->setCurrentText(choice);
    // Any name other than EditASS_SIN ends in the club handler, so pass only the two membership
    // combos here.
    if (QByteArray(combo) == "EditASS_SIN")
        form->EditASS_SINChange();
    else
        form->EditASS_CLUChange();
}

// Fills what a new member needs to be saved.
void FillNew(TFASS_P *form, const QString &name, const QString &cpf)
{
    // Novo has to come first: it blanks the page and puts in the defaults, so anything filled
    // before it would be lost. The referrer and the sex are left at those defaults.
    form->B_NOVOClick();
    form->LineField(QStringLiteral("EditNOM"))->setText(name);
    SetMaskedText(form->LineField(QStringLiteral("EditCNPJ")), cpf);
    combo(form, "EditECI")->setCurrentText(QStringLiteral("Casado"));
    // The company ACME, inserted by initTestCase().
    form->EMP->ShowCode(QStringLiteral("00001"));
    Switch(form, "EditASS_SIN", QStringLiteral("Sim"));
    Switch(form, "EditASS_CLU", QStringLiteral("Sim"));
    // Set directly and not through Switch(), which would run the club handler for this combo.
    combo(form, "EditASS_AUT")->setCurrentText(QStringLiteral("Não"));
}

// Inserts "JOSE" with kCpf (key 00001) and, when asked, "MARIA" with
// kOtherCpf (00002), then returns to the list.
void InsertMembers(TFASS_P *form, bool maria = false)
{
    // The keys 00001 and 00002 hold only while the seeded 00000 is the sole member and the
    // numbering is empty, as init() leaves them.
    FillNew(form, QStringLiteral("JOSE"), kCpf);
    form->B_GRAVARClick();
    if (maria) {
        FillNew(form, QStringLiteral("MARIA"), kOtherCpf);
        form->B_GRAVARClick();
    }
    // A saved insert leaves the form on the next blank member, still in edit mode; only Cancelar
    // brings it back to the list.
    form->B_CANCELARClick();
}

// One string for the whole register: columns joined by a bar, rows by a semicolon, in key order. A
// stray or missing member shows up in the same comparison as a wrong number.
QString Members()
{
    return TestDatabase::Rows(QStringLiteral("Select ID_ASS, MAT, NOM From ASS Order By ID_ASS")).join(QLatin1Char(';'));
}

// A consultation form as the health services show it, for the hand-over.
class StubConsultation : public QDialog, public ConsultationHandOver {
public:
    QString member;
    // Empty when the consultation already has its member; filled while it is picking one by name,
    // and then the member form must not jump to `member`.
    QString pick;
    QString dependant;
    // Tied to visibility, so a case decides with show() and hide() whether ShowingConsultation()
    // finds this form.
    bool IsShowing() const override { return isVisible(); }
    QString MemberCode() const override { return member; }
    QString Kind() const override { return QStringLiteral("T"); }
    QString ConsultationMemberPick() const override { return pick; }
    void SetChosenDependant(const QString &d) override { dependant = d; }
};

// Stands in for a register's picker: counts its openings and chooses `result`.
struct StubPicker {
    // Static because the registry takes a plain function, which has no object to count in. One
    // counter and one result serve all the names the stub is registered under, so a case must set
    // both before use.
    static inline int opened = 0;
    static inline QString result;
    static QDialog *make(QWidget *parent)
    {
        auto *d = new QDialog(parent);
        // The choice is made from the event loop, once the caller is waiting in the dialog. With
        // the dialog as context, the timer does nothing if the dialog is destroyed first.
        QTimer::singleShot(0, d, [d] {
            ++opened;
            AppState().PickerResult = result;
            d->accept();
        });
        return d;
    }
};

} // namespace

// Qt Test runs the slots in the order declared here, init() before every case and every data row.
// Cases therefore may not rely on members left by an earlier one.
class TestMemberForm : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void firstMemberAfterTheSeededOne();
    void insertWritesTheRow();
    void columnsFollowTheTable();
    void requiredFieldsInOrder_data();
    void requiredFieldsInOrder();
    void duplicates_data();
    void duplicates();
    void withdrawals_data();
    void withdrawals();
    void deletionRefused_data();
    void deletionRefused();
    void deletionRemovesDependantsPhotoAndMember();
    void photoChosenClearedAndUntouched();
    void civilStatusRoundTrip_data();
    void civilStatusRoundTrip();
    void searchStatement_data();
    void searchStatement();
    void dateThatIsNoDateAbandonsTheSearch();
    void postalCodeFillsTheAddress_data();
    void postalCodeFillsTheAddress();
    void codesTheRegistersLackOpenNoPicker();
    void printRefusedEmptyAndDone();
    void pickerReturnsTheKey();
    void consultationOpensTheMember_data();
    void consultationOpensTheMember();
    void twoStationsInsertingAtOnce();
    void cancelAfterInsertShowsTheNewMember();
    void fullRegisterRefusesTheInsert_data();
    void fullRegisterRefusesTheInsert();
    void cpfCheck_data();
    void cpfCheck();
};

void TestMemberForm::initTestCase()
{
    // A skip here skips the whole suite, so a machine without a server reports no failures.
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    UseBuiltInUser();
    RegisterMembersForms();
    QVERIFY(TestDatabase::CreateCepFixture());
    // Opened only when it is not open yet, so that an existing connection of that name is not
    // opened a second time.
    if (!CepAvailable())
        OpenConnection(kCepConnection, TestDatabase::Settings(QStringLiteral("PRAVIA-CEP")));
    TestDatabase::Exec(QStringLiteral("Insert Into EMP (ID_EMP, NOM) Values ('00001', 'ACME')"));
    // The postal code cases expect these codes back: BORÁ as 00002 and RIO BRANCO as 00003.
    // Renumbering the cities here breaks them.
    TestDatabase::Exec(QStringLiteral("Insert Into CID (ID_CID, NOM, EST) Values ('00001', 'BELO HORIZONTE', 'MG'), "
                                      "('00002', 'BORÁ', 'SP'), ('00003', 'RIO BRANCO', 'AC')"));
    TestDatabase::Exec(QStringLiteral("Insert Into REG (ID_REG, NOM) Values ('001', 'NORTE'), ('002', 'SUL')"));
}

void TestMemberForm::init()
{
    // Repeated for every case because the print case works for a while as user 001 and may stop
    // before it changes back.
    UseBuiltInUser();
    // The expected registration dates, change stamps and withdrawal dates are all this moment, for
    // instance 12/05/2024 10:30:15 in DH_U.
    Clock::Fix(QDateTime(QDate(2024, 5, 12), QTime(10, 30, 15)));
    // A path left by a photo case would otherwise give the next saved member a photo.
    AppState().ImportedImagePath.clear();
    // The seeded non-member stays: the numbering starts from it and several cases expect it in the
    // list.
    TestDatabase::Exec(QStringLiteral("Delete From ASS Where ID_ASS <> '00000'"));
    // Every case numbers its members from the seeded one on.
    TestDatabase::Exec(QStringLiteral("Delete From ORBEX_NUMERACAO Where TAB In ('ASS', 'ASS_DEP')"));
    // These are the log, the photos and the tables that can hold a reference to a member. The
    // deletion cases insert into them with fixed keys such as 000001, so a leftover row would
    // clash, or would block a deletion for the wrong reason.
    for (const char *table : {"SEG_HIS", "ABX", "IMG", "ASS_DEP", "ASS_PLC", "AGD", "CAT", "COB_CB_ASS", "COB_CB", "CONS"})
        TestDatabase::Exec(QStringLiteral("Delete From ") + QString::fromLatin1(table));
}

void TestMemberForm::firstMemberAfterTheSeededOne()
{
    // Collects the messages the form shows, so a case can compare them, and an empty list proves
    // that the form raised no objection.
    ScriptedMessages msgs;
    auto form = Open<TFASS_P>();
    // Column 1 is the name; an empty text lists the whole register.
    Search(form.get(), 1, QString());
    QCOMPARE(GridRows(form.get()), QStringList{QStringLiteral("00000|NÃO ASSOCIADO||||")});
    FillNew(form.get(), QStringLiteral("JOSE DA SILVA"), kCpf);
    form->B_GRAVARClick();
    FillNew(form.get(), QStringLiteral("MARIA SOUZA"), kOtherCpf);
    form->B_GRAVARClick();
    QCOMPARE(msgs.texts(), QStringList());
    // Key and registration number both count on from the seeded 00000, so they stay equal: 00001,
    // then 00002.
    QCOMPARE(Members(), QStringLiteral("00000|00000|NÃO ASSOCIADO;00001|00001|JOSE DA SILVA;00002|00002|MARIA SOUZA"));
}

void TestMemberForm::insertWritesTheRow()
{
    ScriptedMessages msgs;
    auto form = Open<TFASS_P>();
    FillNew(form.get(), QStringLiteral("JOSE DA SILVA"), kCpf);
    // A new member's defaults.
    QCOMPARE(form->FieldValue(QStringLiteral("EditSEX")), QStringLiteral("Masculino"));
    QCOMPARE(form->FieldValue(QStringLiteral("EditASS_APO")), QStringLiteral("Não"));
    // The default referrer is a real code with a name, so a new member passes the required-field
    // check without the user choosing one.
    QCOMPARE(form->CADGER->Code(), QStringLiteral("000000"));
    QCOMPARE(form->CADGER->Name(), QStringLiteral("NÃO INFORMADO"));
    QCOMPARE(form->FieldValue(QStringLiteral("EditDH_U")), QStringLiteral("12/05/2024 10:30:15"));
    QCOMPARE(form->FieldValue(QStringLiteral("EditUSR_U")), QStringLiteral("QJX"));
    QVERIFY(form->P_FOTO->EditSTRETCH->isChecked());
    // The club switched on ticks its date; nothing else optional is ticked.
    Switch(form.get(), "EditASS_CLU", QStringLiteral("Não"));
    // The disabled date is not saved, which is why DAT_CLU is expected to be null below although
    // Sim had ticked it.
    QVERIFY(!form->EditDAT_CLU->isEnabled());
    form->LineField(QStringLiteral("EditE_MAIL"))->setText(QStringLiteral("jose@mail.com"));
    SetMaskedText(form->LineField(QStringLiteral("EditTEL")), QStringLiteral("31987654321"));
    // Unticked is stored as "Nao" without the tilde, unlike the "Não" of the membership columns;
    // the row below expects exactly that spelling.
    form->P_FOTO->EditSTRETCH->setChecked(false);
    form->B_GRAVARClick();

    QCOMPARE(msgs.texts(), QStringList());
    // The masks are not stored: CPF and telephone come back as bare digits. Dates are read back as
    // day/month/year.
    QCOMPARE(TestDatabase::Rows(QStringLiteral(
                 "Select ID_ASS, MAT, NOM, DAT_C, CNPJ, DAT_F, ECI, ID_EMP, ASS_SIN, ASS_CLU, ASS_AUT, ASS_APO, TEL, "
                 "E_MAIL, STRETCH, SEX, DH_U, USR_U, ID_CADGER From ASS Where ID_ASS = '00001'")),
             QStringList{QStringLiteral("00001|00001|JOSE DA SILVA|12/05/2024|52998224725|12/05/2024|Casado|00001|Sim|"
                                        "Não|Não|Não|31987654321|jose@mail.com|Nao|Masculino|12/05/2024 10:30:15|QJX|"
                                        "000000")});
    // Counting with the null tests in the condition makes a single comparison do: an unticked date
    // saved as anything but null brings the count to 0.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From ASS Where ID_ASS = '00001' and DAT_A is Null "
                                                 "and DAT_D is Null and DAT_N is Null and DAT_PROF is Null "
                                                 "and DAT_CLU is Null")),
             QStringLiteral("1"));
    // The log row reads form, key, kind, text. The kinds met in this suite are 0 for an insert, 2
    // for a deletion and 3 for printing.
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FASS|00001|0|Incluido registro")});
    // At once the next member, blank.
    QVERIFY(form->InEditMode());
    QCOMPARE(form->EditKind(), 0);
    QVERIFY(form->FieldValue(QStringLiteral("EditNOM")).isEmpty());
    // The key is remembered while the blank page is open, so that Cancelar can go back to the
    // member just saved; cancelAfterInsertShowsTheNewMember() checks that it is then forgotten.
    QCOMPARE(form->LastInsertedKey(), QStringLiteral("00001"));
}

void TestMemberForm::columnsFollowTheTable()
{
    // The insert lists its values by position: they must follow the table.
    auto form = Open<TFASS_P>();
    // ColumnValues() leaves out the key column, so it is put in front here, where the table has
    // it.
    QStringList columns = {QStringLiteral("ID_ASS")};
    for (const auto &[column, value] : form->ColumnValues(QStringLiteral("00001")))
        columns << column;
    // A column added to the table, dropped or moved without the same change in the form fails
    // here, instead of shifting values into neighbouring columns on the next insert.
    QCOMPARE(columns, TestDatabase::Rows(QStringLiteral("Select COLUMN_NAME From information_schema.COLUMNS Where "
                                                        "TABLE_SCHEMA = Database() and TABLE_NAME = 'ASS' "
                                                        "Order By ORDINAL_POSITION")));
}

void TestMemberForm::requiredFieldsInOrder_data()
{
    QTest::addColumn<QString>("emptied");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    // The rows stand in the order in which the form makes its checks, the same as `order` in the
    // case itself. A new required field has to go into both at the same place.
    QTest::newRow("name") << "EditNOM" << "Nenhum Associado! Favor verificar." << "EditNOM";
    QTest::newRow("referrer") << "EditID_CADGER"
                              << "Agenciador / Funcionário que indicou não informado! Favor verificar."
                              << "EditID_CADGER";
    QTest::newRow("civil status") << "EditECI" << "Estado Civil não informado! Favor verificar." << "EditECI";
    QTest::newRow("company") << "EditID_EMP" << "Empresa não informada! Favor verificar." << "EditID_EMP";
    QTest::newRow("union") << "EditASS_SIN" << "Associado Sindicato não informado ! Favor verificar." << "EditASS_SIN";
    QTest::newRow("club") << "EditASS_CLU" << "Associado Clube não informado ! Favor verificar." << "EditASS_CLU";
    QTest::newRow("self-employed") << "EditASS_AUT" << "Associado Autônomo não informado ! Favor verificar."
                                   << "EditASS_AUT";
}

void TestMemberForm::requiredFieldsInOrder()
{
    QFETCH(QString, emptied);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    ScriptedMessages msgs;
    auto form = Open<TFASS_P>();
    // Qt reports a focus widget only for the active window; without this the focus comparison
    // below would see none.
    QApplication::setActiveWindow(form.get());
    FillNew(form.get(), QStringLiteral("JOSE"), kCpf);
    // Every field after the emptied one is empty too: the first check wins.
    const QStringList order = {"EditNOM", "EditID_CADGER", "EditECI", "EditID_EMP", "EditASS_SIN", "EditASS_CLU",
                               "EditASS_AUT"};
    // For the "company" row the loop starts at index 3 and empties company, union, club and
    // self-employed, while name, referrer and civil status stay filled. Only the company message
    // may then appear.
    for (qsizetype i = order.indexOf(emptied); i < order.size(); ++i) {
        const QString name = order.at(i);
        // Referrer and company are code and name pairs and are cleared through the pair. Of the
        // other names, those ComboField() knows lose their selection, and the rest are line edits.
        if (name == QLatin1String("EditID_CADGER"))
            form->CADGER->Clear();
        else if (name == QLatin1String("EditID_EMP"))
            form->EMP->Clear();
        else if (auto *c = form->ComboField(name))
            c->setCurrentIndex(-1);
        else
            form->LineField(name)->clear();
    }
    form->B_GRAVARClick();
    QCOMPARE(msgs.texts(), QStringList{message});
    // With no focus widget at all an empty name is compared, which fails with a readable
    // difference instead of a null access.
    QCOMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), focus);
    QCOMPARE(Members(), QStringLiteral("00000|00000|NÃO ASSOCIADO"));
    QVERIFY(form->InEditMode());
}

void TestMemberForm::duplicates_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("cpf");
    QTest::addColumn<bool>("alter");
    QTest::addColumn<QString>("message");
    // Member 00001 is "JOSE" with kCpf; member 00002 is "MARIA" with kOtherCpf.
    QTest::newRow("insert: same name and CPF")
        << "JOSE" << kCpf << false << "Associado já cadastrado com o Código [ '00001' ]! Favor verificar.";
    // Name and CPF must both match for a duplicate: the same name with another person's CPF is
    // accepted. An empty message means that the save must go through.
    QTest::newRow("insert: homonym with another CPF") << "JOSE" << kOtherCpf << false << "";
    QTest::newRow("alter: another's name and CPF")
        << "JOSE" << kCpf << true << "Associado já cadastrado com o Código [ '00001' ]! Favor verificar.";
    // MARIA is renamed to JOSE but keeps her own CPF, so she matches member 00001 in the name
    // only.
    QTest::newRow("alter: a homonym with its own CPF") << "JOSE" << kOtherCpf << true << "";
}

void TestMemberForm::duplicates()
{
    QFETCH(QString, name);
    QFETCH(QString, cpf);
    QFETCH(bool, alter);
    QFETCH(QString, message);
    ScriptedMessages msgs;
    auto form = Open<TFASS_P>();
    InsertMembers(form.get(), true);
    QCOMPARE(msgs.texts(), QStringList());
    if (alter) {
        StartEdit(form.get(), QStringLiteral("00002"));
    } else {
        // Called for the remaining required fields; name and CPF are left empty because the lines
        // below put in those of the row.
        FillNew(form.get(), QString(), QString());
    }
    form->LineField(QStringLiteral("EditNOM"))->setText(name);
    SetMaskedText(form->LineField(QStringLiteral("EditCNPJ")), cpf);
    form->B_GRAVARClick();
    QCOMPARE(msgs.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    const QString count = TestDatabase::Scalar(QStringLiteral("Select Count(*) From ASS Where NOM = 'JOSE'"));
    // Accepted gives two members called JOSE, the first one and the new or renamed one. Refused
    // leaves the first alone, and the same counts hold for insert and alteration.
    QCOMPARE(count, message.isEmpty() ? QStringLiteral("2") : QStringLiteral("1"));
}

void TestMemberForm::withdrawals_data()
{
    QTest::addColumn<QString>("firstUnion");   // the alteration's choices ("" leaves it)
    QTest::addColumn<QString>("firstClub");
    QTest::addColumn<QString>("secondUnion");  // a later alteration's
    QTest::addColumn<bool>("save");            // Gravar, else Cancelar in the dialog
    QTest::addColumn<QStringList>("dialogs");  // groups enabled in each dialog opened ("SC", "C", "S")
    QTest::addColumn<QStringList>("rows");
    // One dialog, two rows. They share key and company, DAT_A and DAT_D, but DAT_F is the union
    // date 2024-01-10 in the S row and the club date 2024-03-15 in the C row. DAT_B is the fixed
    // clock's day.
    QTest::newRow("both switched off")
        << "Não" << "Não" << "" << true << QStringList{"SC"}
        << QStringList{"000001|00001|00001|001|2024-02-01|2024-04-30|2024-01-10|2024-05-12|SAIU|S",
                       "000002|00001|00001|002|2024-02-01|2024-04-30|2024-03-15|2024-05-12|CLUBE|C"};
    // The second dialog offers the union only: the club was already Não before that alteration, so
    // it is not withdrawn twice, and the numbering goes on to 000002.
    QTest::newRow("club only, union on a later save")
        << "" << "Não" << "Não" << true << QStringList{"C", "S"}
        << QStringList{"000001|00001|00001|002|2024-02-01|2024-04-30|2024-03-15|2024-05-12|CLUBE|C",
                       "000002|00001|00001|001|2024-02-01|2024-04-30|2024-01-10|2024-05-12|SAIU|S"};
    // Closing the dialog drops only the withdrawal. The member is still saved with Não, which the
    // last check of the case confirms.
    QTest::newRow("cancel writes nothing") << "Não" << "" << "" << false << QStringList{"S"} << QStringList();
    QTest::newRow("Não to Sim opens nothing") << "Sim" << "Sim" << "" << true << QStringList() << QStringList();
}

void TestMemberForm::withdrawals()
{
    QFETCH(QString, firstUnion);
    QFETCH(QString, firstClub);
    QFETCH(QString, secondUnion);
    QFETCH(bool, save);
    QFETCH(QStringList, dialogs);
    QFETCH(QStringList, rows);
    // init() does not empty this table, so from the second data row on the two reasons already
    // exist; the update clause leaves them as they are instead of failing.
    TestDatabase::Exec(QStringLiteral("Insert Into MTB (ID_MTB, NOM) Values ('001', 'DESFILIACAO'), ('002', 'MUDOU') "
                                      "On Duplicate Key Update NOM = NOM"));
    ScriptedMessages msgs;
    auto form = Open<TFASS_P>();
    FillNew(form.get(), QStringLiteral("JOSE"), kCpf);
    // This row needs a member who starts as Não in both, so the values FillNew() set are turned
    // round before the first save.
    if (firstUnion == QLatin1String("Sim")) {
        Switch(form.get(), "EditASS_SIN", QStringLiteral("Não"));
        Switch(form.get(), "EditASS_CLU", QStringLiteral("Não"));
    }
    // Four different dates, so that a withdrawal column filled from the wrong field can be told
    // from a right one.
    qobject_cast<QDateEdit *>(form->Field(QStringLiteral("EditDAT_F")))->setDate(QDate(2024, 1, 10));
    form->EditDAT_CLU->SetDate(QDate(2024, 3, 15));
    // The date is optional and is stored only when ticked, so it is ticked before the date is set.
    form->EditDAT_A->SetChecked(true);
    form->EditDAT_A->SetDate(QDate(2024, 2, 1));
    form->EditDAT_D->SetChecked(true);
    form->EditDAT_D->SetDate(QDate(2024, 4, 30));
    form->B_GRAVARClick();
    form->B_CANCELARClick();

    QStringList shown;
    // Arms the answer before the save that opens the dialog, because B_GRAVARClick() does not
    // return while a modal dialog is open. The lambda refers to locals of this case and must have
    // run before the case ends.
    const auto answerDialog = [&] {
        WhenModalShown([&](QWidget *modal) {
            auto *dialog = qobject_cast<TFABX *>(modal);
            QVERIFY(dialog);
            // Builds "S", "C" or "SC" from the enabled groups, one entry per dialog, for
            // comparison with the row's list.
            shown << QString(dialog->GB_SIN->isEnabled() ? "S" : "") + (dialog->GB_CLU->isEnabled() ? "C" : "");
            QCOMPARE(dialog->EditDAT_ABX_SIN->date(), QDate(2024, 5, 12));
            // A short code on purpose: the expected rows hold it filled up to 001.
            dialog->MTB_SIN->ShowCode(QStringLiteral("1"));
            dialog->EditOBS_SIN->setPlainText(QStringLiteral("SAIU"));
            // Both groups are filled in even when one is disabled. The expected rows then show
            // that a disabled group writes nothing.
            dialog->MTB_CLU->ShowCode(QStringLiteral("002"));
            dialog->EditOBS_CLU->setPlainText(QStringLiteral("CLUBE"));
            if (save)
                dialog->B_GRAVARClick();
            else
                dialog->close();
        });
    };
    const auto alter = [&](const QString &sin, const QString &clu) {
        StartEdit(form.get(), QStringLiteral("00001"));
        if (!sin.isEmpty())
            Switch(form.get(), "EditASS_SIN", sin);
        if (!clu.isEmpty())
            Switch(form.get(), "EditASS_CLU", clu);
        // Armed only for rows that expect a dialog; with none expected the answer would stay
        // pending.
        if (!dialogs.isEmpty())
            answerDialog();
        form->B_GRAVARClick();
    };
    alter(firstUnion, firstClub);
    if (!secondUnion.isEmpty())
        alter(secondUnion, QString());
    // A dialog expected but never shown leaves its answer pending: drain it.
    QTest::qWait(50);

    QCOMPARE(shown, dialogs);
    QCOMPARE(msgs.texts(), QStringList());
    // Dates come back as 12/05/2024 and are turned round to 2024-05-12, the form in which the data
    // rows give them.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_ABX, ID_EMP, ID_ASS, ID_MTB, DAT_A, DAT_D, DAT_F, DAT_B, "
                                               "OBS, TIP From ABX Order By ID_ABX"))
                 .replaceInStrings(QRegularExpression(QStringLiteral("(\\d\\d)/(\\d\\d)/(\\d{4})")),
                                   QStringLiteral("\\3-\\2-\\1")),
             rows);
    // The member keeps what was saved, dialog or not.
    if (!firstUnion.isEmpty())
        QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select ASS_SIN From ASS Where ID_ASS = '00001'")), firstUnion);
    // Saving an alteration ends the editing, unlike saving a new member, which goes on to the next
    // blank page.
    QVERIFY(!form->InEditMode());
}

void TestMemberForm::deletionRefused_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("reference");
    // Each of these rows plants a single reference in one table, so the refusal can come from that
    // table alone. A new table that refers to members needs a row here and a place in the list
    // init() empties.
    QTest::newRow("withdrawal") << "00001" << "Insert Into ABX (ID_ABX, ID_ASS) Values ('000001', '00001')";
    QTest::newRow("agenda") << "00001" << "Insert Into AGD (ID_AGD, ID_ASS) Values ('000001', '00001')";
    QTest::newRow("dependant") << "00001" << "Insert Into ASS_DEP (ID_ASS, ID_DEP) Values ('00001', '01')";
    QTest::newRow("plan") << "00001" << "Insert Into ASS_PLC (ID_ASS, ID_PLC, VLR) Values ('00001', '00000', 1)";
    QTest::newRow("work accident") << "00001" << "Insert Into CAT (ID_CAT, ID_ASS) Values ('000001', '00001')";
    QTest::newRow("company slip share") << "00001"
                                        << "Insert Into COB_CB_ASS (ID_COB_CB, ID_ASS) Values ('000001', '00001')";
    // The slip keeps the member's key in ID_EMPASS, not in ID_ASS, with TIP 'A' beside it.
    QTest::newRow("member slip") << "00001" << "Insert Into COB_CB (ID_COB_CB, ID_EMPASS, TIP) Values ('000001', '00001', 'A')";
    QTest::newRow("consultation") << "00001" << "Insert Into CONS (ID_CONS, ID_ASS) Values ('000001', '00001')";
    // No reference is planted: the seeded non-member is refused for its key alone.
    QTest::newRow("the non-member") << "00000" << "";
}

void TestMemberForm::deletionRefused()
{
    QFETCH(QString, key);
    QFETCH(QString, reference);
    ScriptedMessages msgs;
    auto form = Open<TFASS_P>();
    InsertMembers(form.get());
    QSqlQuery q(MainDb());
    // Run directly so that a statement the server rejects stops the case with its error text,
    // rather than looking like a deletion that was wrongly allowed.
    if (!reference.isEmpty())
        QVERIFY2(q.exec(reference), qPrintable(q.lastError().text()));
    // Drops the log row of the insert, so that the empty log expected below speaks for the
    // deletion only.
    TestDatabase::Exec(QStringLiteral("Delete From SEG_HIS"));
    DeleteRow(form.get(), key);
    // The refusal is the only message: the user is not asked to confirm a deletion that cannot be
    // done.
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Não é possível excluir registro!")});
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From ASS Where ID_ASS = '%1'").arg(key)),
             QStringLiteral("1"));
    QCOMPARE(LogRows(), QStringList());
}

void TestMemberForm::deletionRemovesDependantsPhotoAndMember()
{
    ScriptedMessages msgs;
    // Answers the confirmation question with yes.
    msgs.answer(true);
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("foto.jpg"));
    QVERIFY(QImage(8, 8, QImage::Format_RGB32).save(path, "JPEG"));
    // Built by hand instead of through Open(), because the case needs the derived type that makes
    // DeletionStatements() accessible.
    auto form = std::make_unique<MemberForm>();
    form->show();
    FillNew(form.get(), QStringLiteral("JOSE"), kCpf);
    AppState().ImportedImagePath = path;
    form->B_GRAVARClick();
    form->B_CANCELARClick();
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From IMG")), QStringLiteral("1"));
    TestDatabase::Exec(QStringLiteral("Delete From SEG_HIS"));
    // The member's own row goes last. The photo is addressed by table name and key together, so a
    // picture of another register with the number 00001 stays.
    QCOMPARE(form->DeletionStatements(QStringLiteral("00001")),
             (QStringList{"Delete From ASS_DEP Where ID_ASS = '00001'",
                          "Delete From IMG Where (TAB = 'ASS') and (ID_TAB = '00001')",
                          "Delete From ASS Where ID_ASS = '00001'"}));
    DeleteRow(form.get(), QStringLiteral("00001"));
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Deseja realmente excluir o Associado \"[ 00001 ]\"?")});
    QCOMPARE(Members(), QStringLiteral("00000|00000|NÃO ASSOCIADO"));
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From IMG")), QStringLiteral("0"));
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FASS|00001|2|Excluido registro")});
}

void TestMemberForm::photoChosenClearedAndUntouched()
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("foto.jpg"));
    QImage photo(30, 40, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);
    QVERIFY(photo.save(path, "JPEG"));
    // Counts the stored photos of members, so 1 after a second save means neither lost nor stored
    // twice.
    const auto photos = [] { return TestDatabase::Scalar(QStringLiteral("Select Count(*) From IMG Where TAB = 'ASS'")); };
    ScriptedMessages msgs;
    auto form = Open<TFASS_P>();
    FillNew(form.get(), QStringLiteral("JOSE"), kCpf);
    AppState().ImportedImagePath = path; // as the image chooser leaves it
    form->B_GRAVARClick();
    QCOMPARE(photos(), QStringLiteral("1"));
    form->B_CANCELARClick();

    // Altered without touching the photo: it stays and shows.
    StartEdit(form.get(), QStringLiteral("00001"));
    // Nothing was chosen for this edit, so the picture can only have come from the database.
    QVERIFY(form->P_FOTO->HasImage());
    form->B_GRAVARClick();
    QCOMPARE(photos(), QStringLiteral("1"));

    // Cleared and saved: gone.
    StartEdit(form.get(), QStringLiteral("00001"));
    form->P_FOTO->LIMPAR_IMAGEMClick();
    form->B_GRAVARClick();
    QCOMPARE(photos(), QStringLiteral("0"));
    QVERIFY(!form->P_FOTO->HasImage());
    QCOMPARE(msgs.texts(), QStringList());
}

void TestMemberForm::civilStatusRoundTrip_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("index");
    // The text is what is stored; the number is its position in the combo, so reordering the
    // combo's entries breaks this row.
    QTest::newRow("widower") << "Viúvo" << 2;
    QTest::newRow("unknown text") << "Solteira" << -1;
}

void TestMemberForm::civilStatusRoundTrip()
{
    QFETCH(QString, stored);
    QFETCH(int, index);
    ScriptedMessages msgs;
    auto form = Open<TFASS_P>();
    InsertMembers(form.get());
    // Written past the form, since the combo could not put in a text it does not offer.
    TestDatabase::Exec(QStringLiteral("Update ASS Set ECI = '%1' Where ID_ASS = '00001'").arg(stored));
    Search(form.get(), 0, QString());
    QVERIFY(SelectKey(form.get(), QStringLiteral("00001")));
    QCOMPARE(combo(form.get(), "EditECI")->currentIndex(), index);
    // Only a known status is altered and saved. With an unknown one the combo has no selection,
    // and the save would stop at the required civil status.
    if (index >= 0) {
        form->B_ALTERARClick();
        form->B_GRAVARClick();
        QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select ECI From ASS Where ID_ASS = '00001'")), stored);
    }
    QCOMPARE(msgs.texts(), QStringList());
}

void TestMemberForm::searchStatement_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("anywhere");
    QTest::addColumn<QString>("statement");
    // An empty search keeps no condition but is still sorted by the column searched.
    QTest::newRow("empty") << 1 << "" << false << "Select * From ASS\nOrder By NOM";
    QTest::newRow("name") << 1 << "JO" << false << "Select * From ASS Where (NOM LIKE 'JO%')\nOrder By NOM";
    // The typed 12/05/2024 is turned into the stored order, 2024-05-12. A whole date without
    // "anywhere" is the one statement here that has no Order By.
    QTest::newRow("whole date") << 3 << "12/05/2024" << false << "Select * From ASS Where (DAT_C LIKE '2024-05-12%')";
    // A part of a date makes no condition at all: the whole register is listed by date, with no
    // message.
    QTest::newRow("part of a date") << 3 << "12/05" << false << "Select * From ASS\nOrder By DAT_C";
    QTest::newRow("date anywhere")
        << 3 << "12/05/2024" << true << "Select * From ASS Where (DAT_C LIKE '%2024-05-12%')\nOrder By DAT_C";
    // The member row holds only the city's code, so the name is sought through a join, and Select
    // ASS.* keeps the city's columns out of the result. The sorting is by code, not by city name.
    QTest::newRow("city") << 6 << "BELO" << false
                          << "Select ASS.* From ASS left join CID on ASS.ID_CID = CID.ID_CID Where (CID.NOM LIKE "
                             "'BELO%')\nOrder By ID_CID";
    QTest::newRow("regional") << 7 << "NO" << true
                              << "Select ASS.* From ASS left join REG on ASS.ID_REG = REG.ID_REG Where (REG.NOM LIKE "
                                 "'%NO%')\nOrder By ID_REG";
}

void TestMemberForm::searchStatement()
{
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(bool, anywhere);
    QFETCH(QString, statement);
    ScriptedMessages msgs;
    auto form = Open<TFASS_P>();
    Search(form.get(), column, text, anywhere);
    QCOMPARE(msgs.texts(), QStringList());
    QCOMPARE(form->LastListStatement(), statement);
    // A date is searched once typed whole, never figure by figure.
    QCOMPARE(form->CB_PESQ->isEnabled(), column != 3);
}

void TestMemberForm::dateThatIsNoDateAbandonsTheSearch()
{
    ScriptedMessages msgs;
    auto form = Open<TFASS_P>();
    Search(form.get(), 3, QStringLiteral("31/02/2024"));
    QCOMPARE(msgs.shown().size(), 1);
    // An empty statement means that no listing was run, where "12/05" without "anywhere" would
    // have listed everybody.
    QVERIFY(form->LastListStatement().isEmpty());
    QVERIFY(form->CurrentKey().isEmpty());
    // Cleared so that the second count of 1 belongs to the second search alone.
    msgs.clear();
    // Under "Qualquer" even a part of a date is read as one.
    Search(form.get(), 3, QStringLiteral("12/05"), true);
    QCOMPARE(msgs.shown().size(), 1);
    QVERIFY(form->LastListStatement().isEmpty());
}

void TestMemberForm::postalCodeFillsTheAddress_data()
{
    QTest::addColumn<QString>("cep");
    QTest::addColumn<QString>("bairro");
    QTest::addColumn<QStringList>("filled"); // city code, state, bairro, street
    QTest::newRow("street in AC") << "69900062" << "" << QStringList{"00003", "AC", "CENTRO", "RUA RUI BARBOSA"};
    // A code that stands for a whole locality gives city and state only; bairro and street stay
    // empty for the user.
    QTest::newRow("single-code locality") << "19740000" << "" << QStringList{"00002", "SP", "", ""};
    // With a bairro already typed the same code fills nothing, not even the city, and the typed
    // text stays.
    QTest::newRow("locality with a bairro typed") << "19740000" << "VILA" << QStringList{"", "", "VILA", ""};
}

void TestMemberForm::postalCodeFillsTheAddress()
{
    QFETCH(QString, cep);
    QFETCH(QString, bairro);
    QFETCH(QStringList, filled);
    QVERIFY(CepAvailable());
    auto form = Open<TFASS_P>();
    form->B_NOVOClick();
    // Set before the postal code is left, because the filling looks at what the bairro holds at
    // that moment.
    form->LineField(QStringLiteral("EditBAI"))->setText(bairro);
    SetMaskedText(form->LineField(QStringLiteral("EditCEP")), cep);
    form->CepFill->EditCEPExit();
    QCOMPARE((QStringList{form->D_CID->Code(), form->D_CID->State(), form->LineField(QStringLiteral("EditBAI"))->text(),
                          form->LineField(QStringLiteral("EditLOGR"))->text()}),
             filled);
    // The city of birth is another block.
    QVERIFY(form->E_CID->Code().isEmpty());
}

// A member whose referrer and city are gone from their registers (a database
// from an older office, a row removed outside the program): showing him, an
// alteration, Novo and the save of a new member open no picker by themselves;
// the codes are shown without names and saved as they stand.
void TestMemberForm::codesTheRegistersLackOpenNoPicker()
{
    ScriptedMessages msgs;
    const QStringList pickers{"TFCADGER_P", "TFCID_P", "TFEMP_P", "TFPROF_P", "TFREG_P"};
    // What was registered before is kept so that it can be put back; a name that had no form gives
    // an empty entry.
    QList<FormFactory> previous;
    for (const QString &picker : pickers) {
        previous << FindForm(picker);
        RegisterForm(picker, &StubPicker::make);
    }
    StubPicker::opened = 0;
    // A code other than the ones stored below, so a picker that did open would also show in the
    // comparisons and not only in the count.
    StubPicker::result = QStringLiteral("00001");
    auto form = Open<TFASS_P>();
    InsertMembers(form.get());
    // Neither code exists in its register. They are written by SQL, as if the registers had lost
    // the rows after the member was saved.
    TestDatabase::Exec(QStringLiteral("Update ASS Set ID_CADGER = '000777', ID_CID = '00099' Where ID_ASS = '00001'"));

    Search(form.get(), 1, QStringLiteral("JOSE"));
    QCOMPARE(StubPicker::opened, 0);
    QCOMPARE(form->CADGER->Code(), QStringLiteral("000777"));
    QCOMPARE(form->CADGER->Name(), QString());
    QCOMPARE(form->D_CID->Code(), QStringLiteral("00099"));
    QCOMPARE(form->D_CID->Name(), QString());

    // Altered and saved: the codes stand as stored, the clerk decided nothing about them.
    form->B_ALTERARClick();
    QCOMPARE(StubPicker::opened, 0);
    QVERIFY(form->B_GRAVAR->isEnabled());
    // The changed name proves that the row was really written, so the unchanged codes beside it
    // were saved and not merely left alone.
    form->LineField(QStringLiteral("EditNOM"))->setText(QStringLiteral("JOSE ALTERADO"));
    form->B_GRAVARClick();
    QCOMPARE(msgs.texts(), QStringList());
    QCOMPARE(StubPicker::opened, 0);
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select NOM, ID_CADGER, ID_CID From ASS Where ID_ASS = '00001'")),
             QStringList{QStringLiteral("JOSE ALTERADO|000777|00099")});

    // Novo clears the page: the member shown is not read again first.
    form->B_NOVOClick();
    QCOMPARE(StubPicker::opened, 0);
    QCOMPARE(form->EditCOD->text(), QString());
    // The default referrer again, not the 000777 of the member shown a moment ago.
    QCOMPARE(form->CADGER->Code(), QStringLiteral("000000"));
    QCOMPARE(form->D_CID->Code(), QString());
    form->B_CANCELARClick();

    // A new member saved with the same referrer: the next empty page follows
    // without the saved member being shown through a picker.
    FillNew(form.get(), QStringLiteral("MARIA"), kOtherCpf);
    // Puts the unknown code in without the look-up that leaving the field would run, so the count
    // must still be 0 after the save.
    form->CADGER->SetCodeQuietly(QStringLiteral("000777"));
    form->B_GRAVARClick();
    QCOMPARE(msgs.texts(), QStringList());
    QCOMPARE(StubPicker::opened, 0);
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select NOM, ID_CADGER From ASS Where ID_ASS = '00002'")),
             QStringList{QStringLiteral("MARIA|000777")});
    QVERIFY(form->B_GRAVAR->isEnabled());
    QCOMPARE(form->EditCOD->text(), QString());
    form->B_CANCELARClick();

    // Typed by the clerk, an unknown code still opens its picker on leaving.
    form->B_NOVOClick();
    form->CADGER->CodeEdit->setText(QStringLiteral("888"));
    // Leaving the field is what starts the look-up. 888 is in no register row, so the stub opens
    // once, the only opening in the whole case.
    form->CADGER->CodeExit();
    QCOMPARE(StubPicker::opened, 1);
    form->B_CANCELARClick();

    // The registry outlives this case: without this loop later forms would get the stub. Names
    // that had nothing registered are removed rather than given an empty entry.
    for (qsizetype i = 0; i < pickers.size(); ++i) {
        if (previous.at(i))
            RegisterForm(pickers.at(i), previous.at(i));
        else
            UnregisterForm(pickers.at(i));
    }
}

void TestMemberForm::printRefusedEmptyAndDone()
{
    ScriptedMessages msgs;
    auto form = Open<TFASS_P>();
    FillNew(form.get(), QStringLiteral("JOSE"), kCpf);
    SetMaskedText(form->LineField(QStringLiteral("EditTEL")), QStringLiteral("31987654321"));
    form->B_GRAVARClick();
    form->B_CANCELARClick();
    TestDatabase::Exec(QStringLiteral("Update ASS Set CON = 'ANA', E_MAIL = 'jose@mail.com' Where ID_ASS = '00001'"));
    TestDatabase::Exec(QStringLiteral("Delete From SEG_HIS"));

    // Refused: a user without the right.
    AppState().CurrentUserId = AppState().CurrentUserIdCopy = QStringLiteral("001");
    Search(form.get(), 1, QString());
    QVERIFY(Print(form.get()).pageCount() == 0);
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Usuário não autorizado!")});
    // A refusal is logged with the printing kind, 3, and without a key, since it concerns the list
    // and not one member.
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FASS||3|Acesso negado FASS - Imprimir Dados")});
    UseBuiltInUser();
    msgs.clear();
    TestDatabase::Exec(QStringLiteral("Delete From SEG_HIS"));

    // Nothing listed.
    Search(form.get(), 1, QStringLiteral("NINGUEM"));
    QVERIFY(Print(form.get()).pageCount() == 0);
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Não é Possivel Imprimir!")});
    msgs.clear();

    Search(form.get(), 1, QStringLiteral("JO"));
    const ReportDocument doc = Print(form.get());
    QCOMPARE(msgs.texts(), QStringList());
    QCOMPARE(doc.title(), QStringLiteral("Relatório de Associado"));
    QVERIFY(!doc.find(QStringLiteral("Listagem de Associado")).isEmpty());
    const QList<QStringList> lines = Lines(doc);
    QVERIFY(lines.contains(QStringList{"Código", "Nome", "Contato", "Telefone", "e-mail", "Matric."}));
    // The telephone is printed with its mask, 31987654321 as (31)98765-4321, though the table
    // holds digits only.
    QVERIFY2(lines.contains(QStringList{"00001", "JOSE", "ANA", "(31)98765-4321", "jose@mail.com", "00001"}),
             qPrintable(QDebug::toString(lines)));
    // The log was last emptied before the attempt on the empty list, so a single row also shows
    // that this attempt logged nothing.
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FASS||3|Imprimido registro")});
}

void TestMemberForm::pickerReturnsTheKey()
{
    ScriptedMessages msgs;
    {
        auto form = Open<TFASS_P>();
        InsertMembers(form.get());
    }
    // Opened in mode 2, in which a double click on the list hands the row's key back through
    // AppState().
    auto picker = Open<TFASS_P>(2);
    Search(picker.get(), 1, QStringLiteral("JOSE"));
    picker->G_LISTADblClick();
    QCOMPARE(AppState().PickerResult, QStringLiteral("00001"));
}

void TestMemberForm::consultationOpensTheMember_data()
{
    QTest::addColumn<QString>("pick");
    QTest::addColumn<bool>("opensMember");
    QTest::newRow("member typed") << "" << true;
    QTest::newRow("picking by name") << "5" << false;
}

void TestMemberForm::consultationOpensTheMember()
{
    QFETCH(QString, pick);
    QFETCH(bool, opensMember);
    ScriptedMessages msgs;
    {
        auto form = Open<TFASS_P>();
        InsertMembers(form.get(), true);
    }
    StubConsultation consultation;
    consultation.member = QStringLiteral("00002");
    consultation.pick = pick;
    consultation.show();
    // The cast gives the address of the ConsultationHandOver part, which differs from that of the
    // dialog because QDialog is the first base.
    QCOMPARE(ShowingConsultation(), static_cast<ConsultationHandOver *>(&consultation));
    // The consultation has to be showing before this form opens, as the opening is what takes the
    // member over.
    auto form = Open<TFASS_P>(2);
    if (opensMember) {
        QCOMPARE(GridRows(form.get()), QStringList{QStringLiteral("00002|MARIA|111.444.777-35|||")});
        // Besides listing only this member, the form goes straight to the page TS_DEP instead of
        // staying on the list.
        QCOMPARE(form->PC_CAD->currentWidget(), form->TS_DEP);
    } else {
        QVERIFY(form->CurrentKey().isEmpty());
        QCOMPARE(form->PC_CAD->currentWidget(), form->TS_LIS);
    }
    consultation.hide();
    QVERIFY(!ShowingConsultation());
}

void TestMemberForm::twoStationsInsertingAtOnce()
{
    // Another station's insert holds its new row uncommitted while this
    // station saves: the two members get distinct keys and numbers.
    QSemaphore inserted;
    // The thread reports through these flags, and the case checks them itself: a failed QVERIFY
    // inside the thread would leave only the lambda.
    std::atomic<bool> waited = false;
    std::atomic<bool> failed = false;
    std::thread other([&] {
        {
            // Qt allows a connection to be used only in the thread that opened it, so the other
            // station gets its own. The enclosing block ends before removeDatabase(), which needs
            // every handle to the connection gone.
            QSqlDatabase db = QSqlDatabase::cloneDatabase(kMainConnection, QStringLiteral("other_station"));
            if (!db.open()) {
                failed = true;
                // Released on failure as well, so that the main thread goes on at once instead of
                // waiting out its minute.
                inserted.release();
                return;
            }
            try {
                // Numbers, insert and waiting are one transaction: the row and the numbering stay
                // held until the lambda returns.
                RunUnitOfWork(
                    [&] {
                        const QString key = NextKey(QStringLiteral("ASS"), QStringLiteral("ID_ASS"), 5, {}, db);
                        const QString mat = NextKey(QStringLiteral("ASS"), QStringLiteral("MAT"), 5, {}, db);
                        RunSql(QStringLiteral("Insert Into ASS (ID_ASS, MAT, NOM) Values ('%1', '%2', 'OUTRA')")
                                   .arg(key, mat),
                               db);
                        inserted.release();
                        // Held until the form's save is seen waiting for the
                        // number (a minute at most).
                        waited = AnotherSessionWaitsIn(QStringLiteral("%Insert Into ORBEX_NUMERACAO%'ASS'%"), db);
                    },
                    db);
            } catch (...) {
                // An exception leaving the thread function would end the whole program. A second
                // release after a late failure only adds a permit that nobody takes.
                failed = true;
                inserted.release();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("other_station"));
    });
    // The form may start only once the other row is in. Started earlier, it could take 00001
    // itself.
    QVERIFY(inserted.tryAcquire(1, 60000));
    ScriptedMessages msgs;
    auto form = Open<TFASS_P>();
    FillNew(form.get(), QStringLiteral("JOSE"), kCpf);
    form->B_GRAVARClick();
    // Joined before the first check that could leave the function, since destroying a running
    // std::thread ends the program.
    other.join();
    QVERIFY(!failed);
    QVERIFY(waited);
    QCOMPARE(msgs.texts(), QStringList());
    // The other station took its numbers first and has 00001; the form waited for its commit and
    // went on with 00002.
    QCOMPARE(Members(), QStringLiteral("00000|00000|NÃO ASSOCIADO;00001|00001|OUTRA;00002|00002|JOSE"));
}

void TestMemberForm::cancelAfterInsertShowsTheNewMember()
{
    ScriptedMessages msgs;
    auto form = Open<TFASS_P>();
    Search(form.get(), 1, QString());
    FillNew(form.get(), QStringLiteral("ZECA"), kCpf);
    form->B_GRAVARClick();
    FillNew(form.get(), QStringLiteral("ANA"), kOtherCpf);
    form->B_GRAVARClick();
    form->B_CANCELARClick();
    QVERIFY(!form->InEditMode());
    // By name the list runs ANA, NÃO ASSOCIADO, ZECA, so the row chosen is that of the last insert
    // and not the last row of the list, which is ZECA's 00001.
    QCOMPARE(form->CurrentKey(), QStringLiteral("00002"));
    QCOMPARE(form->LastInsertedKey(), QString());
    QCOMPARE(msgs.texts(), QStringList());
}

void TestMemberForm::fullRegisterRefusesTheInsert_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("mat");
    // 99999 is the highest number five digits can hold. Each row fills up one of the two columns
    // and leaves the other at 00007, so either one alone must refuse the insert.
    QTest::newRow("key") << "99999" << "00007";
    QTest::newRow("registration number") << "00007" << "99999";
}

void TestMemberForm::fullRegisterRefusesTheInsert()
{
    QFETCH(QString, key);
    QFETCH(QString, mat);
    TestDatabase::Exec(QStringLiteral("Insert Into ASS (ID_ASS, MAT, NOM) Values ('%1', '%2', 'ULTIMO')").arg(key, mat));
    ScriptedMessages msgs;
    auto form = Open<TFASS_P>();
    FillNew(form.get(), QStringLiteral("JOSE"), kCpf);
    form->B_GRAVARClick();
    QCOMPARE(msgs.texts(), QStringList{RegisterFullMessage(QStringLiteral("Associados"))});
    // The seeded member and ULTIMO: nothing of JOSE was written.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From ASS")), QStringLiteral("2"));
    QCOMPARE(LogRows(), QStringList());
    // What was typed stays, for the user to see.
    QVERIFY(form->InEditMode());
    QCOMPARE(form->FieldValue(QStringLiteral("EditNOM")), QStringLiteral("JOSE"));
}

void TestMemberForm::cpfCheck_data()
{
    QTest::addColumn<QString>("cpf");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("valid") << kCpf << false << false << true;
    // The valid number with its check digits 25 replaced by 00. The answer yes keeps it and lets
    // the user leave the field.
    QTest::newRow("invalid, kept") << "52998224700" << true << true << true;
    QTest::newRow("invalid, corrected") << "52998224700" << false << true << false;
    // An empty CPF counts as invalid and raises the same question.
    QTest::newRow("empty asks too") << "" << true << true << true;
}

void TestMemberForm::cpfCheck()
{
    QFETCH(QString, cpf);
    QFETCH(bool, answer);
    QFETCH(bool, asked);
    QFETCH(bool, accepted);
    ScriptedMessages msgs;
    msgs.answer(answer);
    auto form = Open<TFASS_P>();
    form->B_NOVOClick();
    SetMaskedText(form->LineField(QStringLiteral("EditCNPJ")), cpf);
    // False means that the user wants to correct the number and must stay in the field.
    QCOMPARE(form->EditCNPJExit(), accepted);
    QCOMPARE(msgs.texts(), asked ? QStringList{QStringLiteral("CPF inválido! Deseja continuar?")} : QStringList());
    // Whatever the answer, the text is left as typed and not cleared.
    QCOMPARE(form->FieldValue(QStringLiteral("EditCNPJ")), cpf);
}

QTEST_MAIN(TestMemberForm)
#include "tst_member_form.moc"
