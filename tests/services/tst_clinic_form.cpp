// The clinic register: the rows its saves write or refuse (required fields,
// duplicates by name or typed document, the full register), the person kind,
// the search statements, the city block and the postal-code fill, the
// deletion guard, the picker's answer and the access-log rows.
#include "../registers/register_fixture.h"
#include "app/form_registry.h"
#include "app/picker_launchers.h"
#include "common/clock.h"
#include "common/db.h"
#include "common/widgets/city_block.h"
#include "common/widgets/postal_code_fill.h"
#include "services/clinic_form.h"
#include "services/clinic_report_config.h"
#include "support/scripted_messages.h"

#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QtTest>

using namespace RegisterFixture;

// Declared at file scope because the definition is linked in from elsewhere; inside the unnamed
// namespace below it would name a different, undefined function. initTestCase calls it once,
// before a test opens a form.
void RegisterServicesForms();

namespace {
// Documents are kept as bare digits, the way the rows store them; the form's mask adds the
// punctuation on screen. Both CNPJs carry correct check digits. For 11222333000181 the weighted
// sum of the first twelve digits is 102, and 102 mod 11 = 3 gives 11 - 3 = 8; with that 8 included
// the sum is 120, and 120 mod 11 = 10 gives 1.
const QString kCnpj = QStringLiteral("11222333000181");
const QString kOtherCnpj = QStringLiteral("11444777000161");
const QString kCpf = QStringLiteral("52998224725");
// Compared character for character with what the form shows, so a change of wording or spacing in
// the form has to be repeated here.
const QString kFull = QStringLiteral("Não é possivel cadastrar mais Clinicas.Favor entrar em contato com o suporte do software!");

// The key is the code of the clinic already holding the name or document, not of the clinic being
// saved. An alteration of 00002 that takes the name of 00001 therefore expects '00001' in the
// text.
QString refusedBy(const QString &key)
{
    return QStringLiteral("Clinica já cadastrada com o Código [ '%1' ]! Favor verificar.").arg(key);
}

// Reads one stored clinic back as a single text, its columns parted by "|", so that a whole save
// can be checked in one comparison. The column order here must match the expected text in
// insertWritesTheRowAndStaysInInsertMode.
QString clinicRow(const QString &key)
{
    const QStringList rows = TestDatabase::Rows(
        QStringLiteral("Select TIP, NOM, FAN, DAT_C, CNPJ, CON, TEL, CEP, ID_CID, BAI, OBS From CLI Where ID_CLI = '%1'")
            .arg(key));
    // value(0) yields an empty string when the clinic was not written, so the comparison fails
    // with a readable difference instead of an index error.
    return rows.value(0);
}
} // namespace

// Drives the clinic form against a real test database. A test puts its rows in with plain SQL,
// opens the form and calls the handlers a user's clicks would reach, with ScriptedMessages giving
// the answers and collecting the texts. It then compares three things: the messages, the stored
// rows and the access log. The cities and users come from initTestCase and last for the whole run,
// while init empties the clinics, consultations and log, so expected codes can start again at
// 00001.
class TestClinicForm : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void insertWritesTheRowAndStaysInInsertMode();
    void personKindSetsLabelsAndMask_data();
    void personKindSetsLabelsAndMask();
    void documentQuestion_data();
    void documentQuestion();
    void saves_data();
    void saves();
    void fullRegisterRefusesEverySave_data();
    void fullRegisterRefusesEverySave();
    void searchStatement_data();
    void searchStatement();
    void cityBlock();
    void unknownCityShownWithoutThePicker();
    void otherStateSwitchesTheCity_data();
    void otherStateSwitchesTheCity();
    void postalCodeFill();
    void notesTakeEnter();
    void deletion_data();
    void deletion();
    void pickerHandsBack_data();
    void pickerHandsBack();
    void printedList();
    void refusals_data();
    void refusals();

private:
    // Takes what SetInterceptor returns when init installs the lambda that fills m_previewed.
    ReportPreview::Interceptor m_previous;
    ReportDocument m_previewed;
    int m_cityPickers = 0;
};

// Runs once, and the order matters: the database must exist before rows are inserted, and the
// forms must be registered before they are opened. A skip here makes Qt Test skip the test
// functions too, so a machine without a database server reports no failures.
void TestClinicForm::initTestCase()
{
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    // Creates the postal-code database that postalCodeFill connects to later.
    QVERIFY(TestDatabase::CreateCepFixture());
    RegisterServicesForms();
    // The city picker, closed without a choice.
    RegisterForm(QStringLiteral("TFCID_P"), [this](QWidget *parent) {
        ++m_cityPickers;
        auto *d = new QDialog(parent);
        // The zero timer fires once an event loop runs, which for a modal dialog is after exec()
        // has started. Calling reject() directly would come before that, and the dialog would then
        // wait for a user. Passing d as the context drops the call if the dialog is destroyed
        // first.
        QTimer::singleShot(0, d, &QDialog::reject);
        return d;
    });
    // SANTA LUZIA stands in both PB (00004) and MG (00005), which gives otherStateSwitchesTheCity
    // a namesake to switch to and makes cityBlock prove that the city is found by code. Code 00077
    // must stay out of this table, since unknownCityShownWithoutThePicker relies on its absence.
    TestDatabase::Exec(QStringLiteral("Insert Into CID (ID_CID, NOM, EST) Values ('00001', 'BELO HORIZONTE', 'MG'), "
                                      "('00002', 'CONTAGEM', 'MG'), ('00004', 'SANTA LUZIA', 'PB'), "
                                      "('00005', 'SANTA LUZIA', 'MG')"));
    // The group goes in before its member. No rights are inserted for group 01, so user 002 is the
    // one whose clicks are refused in refusals.
    TestDatabase::Exec(QStringLiteral("Insert Into USR_GRU Values ('01', 'ATENDIMENTO')"));
    TestDatabase::Exec(QStringLiteral("Insert Into USR Values ('002', 'BETO SEM DIREITOS', 'BETO', '2010-01-01', '', "
                                      "'A', '01')"));
}

// Runs before each data row as well as before each plain test, so no row sees the clinics or log
// lines of the one before.
void TestClinicForm::init()
{
    // Needed again for each test because refusals leaves user 002 signed in.
    UseBuiltInUser();
    // New clinics take their registration date from this clock, hence the 12/05/2024 expected
    // after an insertion.
    Clock::Fix(QDateTime(QDate(2024, 5, 12), QTime(10, 0)));
    // The tables changed by the tests are emptied. CID, USR and USR_GRU are left alone because
    // initTestCase fills them just once.
    for (const char *table : {"CLI", "CONS", "SEG_HIS"})
        TestDatabase::Exec(QStringLiteral("Delete From ") + QString::fromLatin1(table));
    m_previewed = ReportDocument();
    m_previous = ReportPreview::SetInterceptor([this](const ReportDocument &doc) { m_previewed = doc; });
    m_cityPickers = 0;
}

// Fills in a clinic from Novo to Gravar and checks the stored row, the log line and the state of
// the form afterwards. The table is empty, so the new code is 00001.
void TestClinicForm::insertWritesTheRowAndStaysInInsertMode()
{
    ScriptedMessages msgs;
    auto form = Open<TFCLI_P>();
    form->B_NOVOClick();
    QCOMPARE(form->FieldValue(QStringLiteral("EditTIP")), QStringLiteral("Jurídica"));
    // The date field is disabled, so the date in the saved row has to come from the form and not
    // from typing.
    QVERIFY(!form->Field(QStringLiteral("EditDAT_C"))->isEnabled());
    form->LineField(QStringLiteral("EditNOM"))->setText(QStringLiteral("CENTRO MEDICO"));
    form->LineField(QStringLiteral("EditFAN"))->setText(QStringLiteral("CM"));
    // A new clinic starts as "Jurídica", so the field already has the 14-digit mask and the whole
    // CNPJ fits.
    SetMaskedText(form->LineField(QStringLiteral("EditCNPJ")), kCnpj);
    form->LineField(QStringLiteral("EditCON"))->setText(QStringLiteral("ANA"));
    SetMaskedText(form->LineField(QStringLiteral("EditTEL")), QStringLiteral("3133334444"));
    SetMaskedText(form->LineField(QStringLiteral("EditCEP")), QStringLiteral("30130001"));
    form->CID->ShowCode(QStringLiteral("00001"));
    form->LineField(QStringLiteral("EditBAI"))->setText(QStringLiteral("CENTRO"));
    qobject_cast<QPlainTextEdit *>(form->Field(QStringLiteral("EditOBS")))->setPlainText(QStringLiteral("LINHA 1\nLINHA 2"));
    form->B_GRAVARClick();

    // Checked before the row: if the save was refused, the failure then shows the refusal text
    // rather than just an empty row.
    QCOMPARE(msgs.texts(), QStringList());
    QCOMPARE(clinicRow(QStringLiteral("00001")),
             QStringLiteral("Jurídica|CENTRO MEDICO|CM|12/05/2024|%1|ANA|3133334444|30130001|00001|CENTRO|LINHA 1\nLINHA 2")
                 .arg(kCnpj));
    // The log fields are screen, clinic code, kind of action and text. In this file's expectations
    // the kinds are 0 for inserting, 1 for altering, 2 for deleting and 3 for printing.
    QCOMPARE(LogRows(), QStringList{"FCLI|00001|0|Incluido registro"});
    // Ready for the next clinic, with the list as it was.
    QVERIFY(form->InEditMode());
    QCOMPARE(form->EditKind(), 0);
    QVERIFY(form->FieldValue(QStringLiteral("EditNOM")).isEmpty());
    QVERIFY(form->CID->Code().isEmpty());
    QCOMPARE(form->FieldValue(QStringLiteral("EditTIP")), QStringLiteral("Jurídica"));
    QCOMPARE(form->CurrentKey(), QString());
}

// The masks differ in length as well as punctuation: 3+3+3+2 = 11 digits for a CPF, 2+3+3+4+2 = 14
// for a CNPJ.
void TestClinicForm::personKindSetsLabelsAndMask_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QString>("mask");
    QTest::newRow("natural") << "Física" << QStringList{"Apelido", "CPF", "Cart. Identidade", "Outro documento"}
                             << "999.999.999-99;0;_";
    QTest::newRow("legal") << "Jurídica" << QStringList{"Nome Fantasia", "CNPJ", "Insc. Estadual", "Insc. Municipal"}
                           << "99.999.999/9999-99;0;_";
}

// The stored clinic is "Jurídica", so the two rows test different paths. "natural" really changes
// the combo and checks the reaction to it. "legal" sets the text it already has, which changes
// nothing, so labels and mask must already be right from showing the record.
void TestClinicForm::personKindSetsLabelsAndMask()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, labels);
    QFETCH(QString, mask);
    TestDatabase::Exec(QStringLiteral("Insert Into CLI (ID_CLI, TIP, NOM, CNPJ, ID_CID) Values "
                                      "('00001', 'Jurídica', 'VIDA', '%1', '00001')")
                           .arg(kCnpj));
    auto form = Open<TFCLI_P>();
    StartEdit(form.get(), QStringLiteral("00001"));
    form->ComboField(QStringLiteral("EditTIP"))->setCurrentText(kind);
    QStringList shown;
    for (const char *field : {"EditFAN", "EditCNPJ", "EditIE", "EditIM"})
        shown << Child<QLabel>(form.get(), QStringLiteral("Label_") + QString::fromLatin1(field))->text();
    QCOMPARE(shown, labels);
    QCOMPARE(EditMaskOf(form->LineField(QStringLiteral("EditCNPJ"))), mask);
}

// goesOn is what EditCNPJExit returns. The valid documents carry the answer false on purpose: if a
// question were asked after all, the result would be false and the row would fail. The invalid
// CNPJ keeps the twelve base digits of kCnpj but ends in 00 where the check digits come to 81.
void TestClinicForm::documentQuestion_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("document");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("question");
    QTest::addColumn<bool>("goesOn");
    QTest::newRow("valid CNPJ") << "Jurídica" << kCnpj << false << "" << true;
    QTest::newRow("valid CPF") << "Física" << kCpf << false << "" << true;
    QTest::newRow("invalid CNPJ, Não") << "Jurídica" << "11222333000100" << false << "CNPJ inválido! Deseja continuar?"
                                       << false;
    QTest::newRow("invalid CNPJ, Sim") << "Jurídica" << "11222333000100" << true << "CNPJ inválido! Deseja continuar?"
                                       << true;
    // A stored CNPJ shown after the kind became "Física" is a CPF that fails.
    QTest::newRow("CNPJ under the CPF mask") << "Física" << kCnpj << true << "CPF inválido! Deseja continuar?" << true;
}

void TestClinicForm::documentQuestion()
{
    QFETCH(QString, kind);
    QFETCH(QString, document);
    QFETCH(bool, answer);
    QFETCH(QString, question);
    QFETCH(bool, goesOn);
    ScriptedMessages msgs;
    msgs.answer(answer);
    auto form = Open<TFCLI_P>();
    form->B_NOVOClick();
    // The document goes in before the kind is switched. Under the initial CNPJ mask both 11 and 14
    // digits fit, whereas a CPF mask set first would cut the 14 digits of the last data row.
    SetMaskedText(form->LineField(QStringLiteral("EditCNPJ")), document);
    form->ComboField(QStringLiteral("EditTIP"))->setCurrentText(kind);
    QCOMPARE(form->EditCNPJExit(), goesOn);
    QCOMPARE(msgs.texts(), question.isEmpty() ? QStringList() : QStringList{question});
}

// One row per rule of Gravar. The duplicate rows change one thing at a time: "repeated name"
// brings a document nobody has, "repeated document" a name nobody has, so the code in the message
// shows which check fired. The alterations prove that a clinic is left out of its own duplicate
// search: 00002 may keep its name and CNPJ, yet is refused the name of 00001.
void TestClinicForm::saves_data()
{
    // Registered: 00001 and 00003 without a document, 00002 with one.
    QTest::addColumn<QString>("key");        // empty: a new clinic
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("document");
    QTest::addColumn<bool>("withCity");
    QTest::addColumn<QString>("message");    // empty: saved
    QTest::addColumn<QString>("log");

    QTest::newRow("no name") << "" << "" << "" << true << "Nenhuma Clinica! Favor verificar." << "";
    QTest::newRow("no city") << "" << "VIDA" << "" << false << "Nenhuma CIDADE informada! Favor verificar." << "";
    // Two registered clinics already have no document, so an empty one must not count as a
    // duplicate. Code 00004 follows the three that exist.
    QTest::newRow("second clinic without a document") << "" << "VIDA" << "" << true << "" << "FCLI|00004|0|Incluido registro";
    // The apostrophe would end the SQL text early if the form did not escape it, both in the
    // duplicate search and in the insertion.
    QTest::newRow("a name with an apostrophe") << "" << "D'AVILA" << "" << true << "" << "FCLI|00004|0|Incluido registro";
    QTest::newRow("repeated name") << "" << "CENTRO MEDICO" << kOtherCnpj << true << refusedBy("00001") << "";
    QTest::newRow("repeated document") << "" << "VIDA" << kCnpj << true << refusedBy("00002") << "";
    QTest::newRow("alteration to another name") << "00002" << "CENTRO MEDICO" << kCnpj << true << refusedBy("00001")
                                                << "";
    QTest::newRow("alteration to another document") << "00001" << "CENTRO MEDICO" << kCnpj << true
                                                    << refusedBy("00002") << "";
    QTest::newRow("alteration keeping its own") << "00002" << "CLINICA SAUDE" << kCnpj << true << ""
                                                << "FCLI|00002|1|Alterando registro";
    QTest::newRow("alteration keeping no document") << "00001" << "CENTRO NOVO" << "" << true << ""
                                                    << "FCLI|00001|1|Alterando registro";
}

// Shared by refused and accepted saves; the message column decides which half of the checks
// applies.
void TestClinicForm::saves()
{
    QFETCH(QString, key);
    QFETCH(QString, name);
    QFETCH(QString, document);
    QFETCH(bool, withCity);
    QFETCH(QString, message);
    QFETCH(QString, log);
    TestDatabase::Exec(QStringLiteral("Insert Into CLI (ID_CLI, TIP, NOM, FAN, DAT_C, CNPJ, ID_CID) Values "
                                      "('00001', 'Jurídica', 'CENTRO MEDICO', 'CM', '2020-01-02', '', '00001'), "
                                      "('00002', 'Jurídica', 'CLINICA SAUDE', 'CS', '2020-01-02', '%1', '00002'), "
                                      "('00003', 'Física', 'POSTO', '', '2020-01-02', '', '00001')")
                           .arg(kCnpj));
    // A picture of the whole table, all columns included, so a refusal that still touched some
    // field would show up.
    const QString before = TestDatabase::Rows(QStringLiteral("Select * From CLI Order By ID_CLI")).join(QLatin1Char('/'));
    ScriptedMessages msgs;
    auto form = Open<TFCLI_P>();
    // An empty key starts a new clinic, any other key opens that clinic for alteration.
    StartEdit(form.get(), key);
    form->LineField(QStringLiteral("EditNOM"))->setText(name);
    SetMaskedText(form->LineField(QStringLiteral("EditCNPJ")), document);
    // An opened clinic brings its own city along, so the row without a city needs an explicit
    // Clear.
    if (withCity)
        form->CID->ShowCode(QStringLiteral("00001"));
    else
        form->CID->Clear();
    form->B_GRAVARClick();

    QCOMPARE(msgs.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(LogRows(), log.isEmpty() ? QStringList() : QStringList{log});
    if (!message.isEmpty()) {
        QCOMPARE(TestDatabase::Rows(QStringLiteral("Select * From CLI Order By ID_CLI")).join(QLatin1Char('/')), before);
        // After a refusal the form stays in edit mode, which lets the user correct the entry
        // instead of typing it again.
        QVERIFY(form->InEditMode());
        return;
    }
    const QString saved = key.isEmpty() ? QStringLiteral("00004") : key;
    // Looked up by code and not by name, so the apostrophe in D'AVILA never enters the test's own
    // SQL.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select NOM From CLI Where ID_CLI = '%1'").arg(saved)), name);
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select CNPJ From CLI Where ID_CLI = '%1'").arg(saved)), document);
    if (!key.isEmpty()) {
        // The registration date stays; the list row shows the new name without a new search.
        QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select DAT_C From CLI Where ID_CLI = '%1'").arg(key)),
                 QStringLiteral("02/01/2020"));
        // Altering ends the edit, unlike inserting, which stays ready for the next clinic.
        QVERIFY(!form->InEditMode());
        QCOMPARE(form->Cell(0, form->Row()), key);
        QCOMPARE(form->Cell(1, form->Row()), name);
    }
}

void TestClinicForm::fullRegisterRefusesEverySave_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("insertion") << "";
    QTest::newRow("alteration") << "00001";
}

// The highest code, 99999, makes the register full, not the number of clinics: two rows are enough
// here. Altering 00001 is refused as well, although it needs no new code, and neither the rows nor
// the log change.
void TestClinicForm::fullRegisterRefusesEverySave()
{
    QFETCH(QString, key);
    TestDatabase::Exec(QStringLiteral("Insert Into CLI (ID_CLI, NOM, ID_CID) Values ('00001', 'VIDA', '00001'), "
                                      "('99999', 'ULTIMA', '00001')"));
    ScriptedMessages msgs;
    auto form = Open<TFCLI_P>();
    StartEdit(form.get(), key);
    form->LineField(QStringLiteral("EditNOM"))->setText(QStringLiteral("OUTRO NOME"));
    form->CID->ShowCode(QStringLiteral("00001"));
    form->B_GRAVARClick();
    QCOMPARE(msgs.texts(), QStringList{kFull});
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_CLI, NOM From CLI Order By ID_CLI")),
             (QStringList{"00001|VIDA", "99999|ULTIMA"}));
    QVERIFY(LogRows().isEmpty());
}

// The statement is compared as text and its result as a list of codes in the expected order. A
// typed date is turned round for the database, 12/05/2024 becoming 2024-05-12, and "anywhere" adds
// a leading "%". A date that is not complete drops the condition altogether, so both clinics
// appear, the 2023 one first. A city is searched by name through a join, with CLI.* keeping the
// city's columns out of the result.
void TestClinicForm::searchStatement_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("anywhere");
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QStringList>("codes");

    QTest::newRow("name") << 2 << "CE" << false << "Select * From CLI Where (NOM LIKE 'CE%')\nOrder By NOM"
                          << QStringList{"00001"};
    QTest::newRow("whole date from the start")
        << 3 << "12/05/2024" << false << "Select * From CLI Where (DAT_C LIKE '2024-05-12%')\nOrder By DAT_C"
        << QStringList{"00001"};
    QTest::newRow("whole date anywhere")
        << 3 << "12/05/2024" << true << "Select * From CLI Where (DAT_C LIKE '%2024-05-12%')\nOrder By DAT_C"
        << QStringList{"00001"};
    QTest::newRow("incomplete date lists every clinic") << 3 << "12/05" << false << "Select * From CLI\nOrder By DAT_C"
                                                        << QStringList{"00002", "00001"};
    QTest::newRow("city by name")
        << 6 << "CONT" << false
        << "Select CLI.* From CLI left join CID on CLI.ID_CID = CID.ID_CID Where (CID.NOM LIKE 'CONT%')\n"
           "Order By ID_CID"
        << QStringList{"00002"};
    QTest::newRow("city anywhere")
        << 6 << "HORIZ" << true
        << "Select CLI.* From CLI left join CID on CLI.ID_CID = CID.ID_CID Where (CID.NOM LIKE '%HORIZ%')\n"
           "Order By ID_CID"
        << QStringList{"00001"};
    // The text is put in capitals, accent included, and still finds "Física", so this row also
    // depends on the database comparing without regard to case.
    QTest::newRow("person kind") << 1 << "Fís" << false << "Select * From CLI Where (TIP LIKE 'FÍS%')\nOrder By TIP"
                                 << QStringList{"00002"};
}

void TestClinicForm::searchStatement()
{
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(bool, anywhere);
    QFETCH(QString, statement);
    QFETCH(QStringList, codes);
    TestDatabase::Exec(QStringLiteral("Insert Into CLI (ID_CLI, TIP, NOM, DAT_C, ID_CID) Values "
                                      "('00001', 'Jurídica', 'CENTRO MEDICO', '2024-05-12', '00001'), "
                                      "('00002', 'Física', 'DR JOSE', '2023-05-12', '00002')"));
    ScriptedMessages msgs;
    auto form = Open<TFCLI_P>();
    // A first search lists every clinic; the second must replace that list and its statement, not
    // narrow or extend it.
    Search(form.get(), 0, QString());
    Search(form.get(), column, text, anywhere);
    QCOMPARE(form->LastListStatement(), statement);
    QCOMPARE(msgs.texts(), QStringList());
    QStringList shown;
    // Row 0 holds the column headings, so the clinics start at 1.
    for (int r = 1; r < form->RowCount(); ++r)
        shown << form->Cell(0, r);
    QCOMPARE(shown, codes);
}

// Shows a stored clinic whose city has a namesake in another state. Code 00004 must lead to PB,
// which a lookup by name could miss.
void TestClinicForm::cityBlock()
{
    TestDatabase::Exec(QStringLiteral("Insert Into CLI (ID_CLI, TIP, NOM, FAN, CNPJ, CON, TEL, CEL, ID_CID) Values "
                                      "('00001', 'Jurídica', 'CENTRO MEDICO', 'CM', '%1', 'ANA', '3133334444', "
                                      "'3198887777', '00004')")
                           .arg(kCnpj));
    auto form = Open<TFCLI_P>();
    // The city block's controls carry no prefix on this form.
    for (const char *name : {"EditID_CID", "EditCIDNOM", "EditCIDEST"})
        QVERIFY2(form->findChild<QWidget *>(QString::fromLatin1(name)), name);
    QVERIFY(form->findChild<QToolButton *>(QStringLiteral("SB_CID")));
    QVERIFY(!form->findChild<QWidget *>(QStringLiteral("EditE_ID_CID")));

    Search(form.get(), 0, QString());
    // The list builds its cells from the raw columns: name and trade name are joined with " - ",
    // and 3133334444 is shown as (31)3333-4444, while the CNPJ stays as bare digits.
    QCOMPARE(GridRows(form.get()),
             QStringList{QStringLiteral("00001|CENTRO MEDICO - CM|%1|ANA|(31)3333-4444|(31)9888-7777").arg(kCnpj)});
    QCOMPARE(form->CID->Name(), QStringLiteral("SANTA LUZIA"));
    QCOMPARE(form->CID->State(), QStringLiteral("PB"));
    // The state list follows CID_EST's numbering.
    QCOMPARE(form->CID->StateCombo->currentIndex(), StateAbbreviations().indexOf(QStringLiteral("PB")));
    QCOMPARE(m_cityPickers, 0);
}

// A stored clinic whose city is gone from its register: shown with the code
// and no name, and no picker opens by itself, also on Alterar and Novo.
void TestClinicForm::unknownCityShownWithoutThePicker()
{
    // 00077 has no row in CID.
    TestDatabase::Exec(QStringLiteral("Insert Into CLI (ID_CLI, NOM, ID_CID) Values ('00001', 'VIDA', '00077')"));
    auto form = Open<TFCLI_P>();
    Search(form.get(), 0, QString());
    QCOMPARE(form->CID->Code(), QStringLiteral("00077"));
    QCOMPARE(form->CID->Name(), QString());
    form->B_ALTERARClick();
    QCOMPARE(form->CID->Code(), QStringLiteral("00077"));
    // Leaves the alteration before Novo starts, so the empty code checked next comes from Novo
    // itself.
    form->B_CANCELARClick();
    form->B_NOVOClick();
    QCOMPARE(form->CID->Code(), QString());
    form->B_CANCELARClick();
    QCOMPARE(m_cityPickers, 0);
}

void TestClinicForm::otherStateSwitchesTheCity_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("shown");
    QTest::newRow("namesake in the other state") << "MG" << "00005" << "MG";
    QTest::newRow("no namesake: the state goes back") << "SP" << "00004" << "PB";
}

// Starts from SANTA LUZIA in PB and follows the user's order: enter the state list, choose, leave.
// On leaving, MG finds the namesake 00005. SP has no SANTA LUZIA, so the city stays 00004 and the
// state returns to PB.
void TestClinicForm::otherStateSwitchesTheCity()
{
    QFETCH(QString, state);
    QFETCH(QString, code);
    QFETCH(QString, shown);
    auto form = Open<TFCLI_P>();
    form->B_NOVOClick();
    form->CID->ShowCode(QStringLiteral("00004"));
    form->CID->StateEnter();
    form->CID->SelectState(state);
    form->CID->StateExit();
    QCOMPARE(form->CID->Code(), code);
    QCOMPARE(form->CID->State(), shown);
}

// Needs the second database connection, opened here if it is not already there and closed at the
// end so that later tests run without it.
void TestClinicForm::postalCodeFill()
{
    if (!CepAvailable())
        OpenConnection(kCepConnection, TestDatabase::Settings(QStringLiteral("PRAVIA-CEP")));
    QVERIFY(CepAvailable());
    auto form = Open<TFCLI_P>();
    form->B_NOVOClick();
    // Typed before the postal code on purpose: the fill has to leave SAVASSI alone while it
    // completes the empty city and street.
    form->LineField(QStringLiteral("EditBAI"))->setText(QStringLiteral("SAVASSI"));
    SetMaskedText(form->LineField(QStringLiteral("EditCEP")), QStringLiteral("30130001"));
    form->CepFill->EditCEPExit();
    // Only the empty fields are filled.
    QCOMPARE(form->CID->Code(), QStringLiteral("00001"));
    QCOMPARE(form->CID->Name(), QStringLiteral("BELO HORIZONTE"));
    QCOMPARE(form->CID->State(), QStringLiteral("MG"));
    QCOMPARE(form->LineField(QStringLiteral("EditBAI"))->text(), QStringLiteral("SAVASSI"));
    QCOMPARE(form->LineField(QStringLiteral("EditLOGR"))->text(), QStringLiteral("AVENIDA AFONSO PENA"));
    CepDb().close();
}

// Return in the notes must break the line and keep the focus there, not move on to another field.
void TestClinicForm::notesTakeEnter()
{
    auto form = Open<TFCLI_P>();
    // Focus can be given only to a window that is on screen and active, hence the wait here and
    // the activation below.
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    form->B_NOVOClick();
    auto *notes = qobject_cast<QPlainTextEdit *>(form->Field(QStringLiteral("EditOBS")));
    QVERIFY(notes);
    QApplication::setActiveWindow(form.get());
    notes->setFocus();
    // Focus may arrive some events later, so this polls instead of checking once.
    QTRY_VERIFY(notes->hasFocus());
    // With KeyPreview on, the form would see the keys before the notes do. It has to be off while
    // the notes have the focus, or Return might not reach them.
    QVERIFY(!form->KeyPreview);
    QTest::keyClicks(notes, QStringLiteral("A"));
    QTest::keyClick(notes, Qt::Key_Return);
    QTest::keyClicks(notes, QStringLiteral("B"));
    QCOMPARE(notes->toPlainText(), QStringLiteral("A\nB"));
    QVERIFY(notes->hasFocus());
}

void TestClinicForm::deletion_data()
{
    QTest::addColumn<bool>("consulted");
    QTest::newRow("clinic with a consultation") << true;
    QTest::newRow("clinic without") << false;
}

// One consultation pointing to the clinic is enough to block the deletion. The form then shows the
// refusal without asking the question first, and the row stays with nothing logged.
void TestClinicForm::deletion()
{
    QFETCH(bool, consulted);
    TestDatabase::Exec(QStringLiteral("Insert Into CLI (ID_CLI, NOM, ID_CID) Values ('00001', 'VIDA', '00001')"));
    if (consulted)
        TestDatabase::Exec(QStringLiteral("Insert Into CONS (ID_CONS, ID_CLI) Values ('000001', '00001')"));
    ScriptedMessages msgs;
    // The "yes" is queued for both cases; with a consultation it goes unused, as the expected
    // texts show.
    msgs.answer(true);
    auto form = Open<TFCLI_P>();
    DeleteRow(form.get(), QStringLiteral("00001"));
    QCOMPARE(msgs.texts(), consulted ? QStringList{"Não é possível excluir registro!"}
                                     : QStringList{"Deseja realmente excluir a Clinica \"[ 00001 ]\"?"});
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From CLI")),
             consulted ? QStringLiteral("1") : QStringLiteral("0"));
    QCOMPARE(LogRows(), consulted ? QStringList() : QStringList{"FCLI|00001|2|Excluido registro"});
}

// What is handed back depends on the report configuration as well as on the gesture. A double
// click gives the code, except when an open configuration is ordered by name: then it gives "name
// - trade name", here "VIDA - VIDA LTDA". Enter gives the code even then.
void TestClinicForm::pickerHandsBack_data()
{
    QTest::addColumn<int>("configOrder"); // -1: no report configuration open
    QTest::addColumn<bool>("doubleClick");
    QTest::addColumn<QString>("picked");
    QTest::newRow("double click") << -1 << true << "00001";
    QTest::newRow("double click, configuration by code") << 0 << true << "00001";
    QTest::newRow("double click, configuration by name") << 1 << true << "VIDA - VIDA LTDA";
    QTest::newRow("Enter, configuration by name") << 1 << false << "00001";
}

void TestClinicForm::pickerHandsBack()
{
    QFETCH(int, configOrder);
    QFETCH(bool, doubleClick);
    QFETCH(QString, picked);
    TestDatabase::Exec(QStringLiteral("Insert Into CLI (ID_CLI, NOM, FAN, ID_CID) Values "
                                      "('00001', 'VIDA', 'VIDA LTDA', '00001')"));
    TFCLI_C config;
    // The configuration object exists in all four rows, but it counts as open only once shown.
    // With -1 it stays hidden.
    if (configOrder >= 0) {
        config.show();
        config.RG_ORD->SetItemIndex(configOrder);
    }
    // Set up before OpenClinicSearch, because that call does not return until the modal picker
    // closes; the choice has to be made from inside its event loop.
    WhenModalShown([doubleClick](QWidget *modal) {
        auto *form = qobject_cast<TFCLI_P *>(modal);
        QVERIFY(form);
        Search(form, 0, QString());
        if (doubleClick) {
            form->G_LISTADblClick();
        } else {
            form->EditPESQ->setFocus();
            QTest::keyClick(form->EditPESQ, Qt::Key_Return);
        }
    });
    QCOMPARE(OpenClinicSearch(QString(), 0), picked);
}

// Prints the listed clinic and reads the cells back line by line. The log line has no clinic code,
// since a list is not about one record.
void TestClinicForm::printedList()
{
    TestDatabase::Exec(QStringLiteral("Insert Into CLI (ID_CLI, NOM, CON, TEL, E_MAIL) Values "
                                      "('00001', 'VIDA', 'ANA', '3133334444', 'a@x.com')"));
    auto form = Open<TFCLI_P>();
    Search(form.get(), 0, QString());
    const ReportDocument doc = Print(form.get());
    QCOMPARE(doc.title(), QStringLiteral("Relatório de Clinica"));
    QCOMPARE(doc.setup().margins.left, 13.0);
    QCOMPARE(doc.find(QStringLiteral("Listagem de Clinica")).size(), 1);
    QVERIFY(Lines(doc).contains(QStringList{"Código", "Nome", "Contato", "Telefone", "e-mail"}));
    QVERIFY(Lines(doc).contains(QStringList{"00001", "VIDA", "ANA", "(31)3333-4444", "a@x.com"}));
    QCOMPARE(LogRows(), QStringList{"FCLI||3|Imprimido registro"});
}

// The refused attempt is logged under the action's own number. Alterar and Excluir name the
// selected clinic, while Novo and Imprimir leave the code empty.
void TestClinicForm::refusals_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("row");
    QTest::newRow("Novo") << "B_NOVO" << "FCLI||0|Acesso negado FCLI - Inserir Dados";
    QTest::newRow("Alterar") << "B_ALTERAR" << "FCLI|00001|1|Acesso negado FCLI - Alterar Dados";
    QTest::newRow("Excluir") << "B_EXCLUIR" << "FCLI|00001|2|Acesso negado FCLI - Excluir Dados";
    QTest::newRow("Imprimir") << "B_IMPRIMIR" << "FCLI||3|Acesso negado FCLI - Imprimir Dados";
}

void TestClinicForm::refusals()
{
    QFETCH(QString, button);
    QFETCH(QString, row);
    TestDatabase::Exec(QStringLiteral("Insert Into CLI (ID_CLI, NOM, ID_CID) Values ('00001', 'VIDA', '00001')"));
    auto form = Open<TFCLI_P>();
    Search(form.get(), 0, QString());
    // The user changes after the form is open and the list is filled, so it is the click that must
    // be refused, not the opening or the search. Both copies of the user id are changed together
    // to stay in step.
    AppState().CurrentUserId = QStringLiteral("002");
    AppState().CurrentUserIdCopy = QStringLiteral("002");
    ScriptedMessages msgs;
    Click(form.get(), button);
    QCOMPARE(msgs.texts(), QStringList{"Usuário não autorizado!"});
    QCOMPARE(LogRows(), QStringList{row});
    QVERIFY(!form->InEditMode());
    // Tells a real refusal from one that shows the message and deletes the clinic anyway.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From CLI")), QStringLiteral("1"));
}

QTEST_MAIN(TestClinicForm)
#include "tst_clinic_form.moc"
