// The accounting firms: the row a save writes, the duplicate test on the
// name and on a typed document, the companies that keep a firm, the search
// box's limits, an unknown city shown without its picker, and the firm reports
// with the firms whose city is empty or unknown.
#include "common/sql.h"
#include "register_fixture.h"
#include "app/form_registry.h"
#include "app/picker_launchers.h"
#include "common/clock.h"
#include "common/widgets/city_block.h"
#include "registers/accounting_firm_form.h"
#include "registers/accounting_firm_report_config.h"
#include "support/scripted_messages.h"

#include <QDialog>
#include <QtTest>

using namespace RegisterFixture;

// Defined elsewhere and linked in; initTestCase calls it before any form is opened.
void RegisterRegistersForms();

namespace {
// Fourteen digits without punctuation, the way the CNPJ column stores them: insertWritesTheRow
// reads the same text back.
const QString kCnpj = QStringLiteral("11222333000181");

// Leaves the form ready for "Gravar", with the name, the document and the city filled in. An empty
// document is allowed, and duplicates() uses that.
void FillNew(TFCTB_P *form, const QString &name, const QString &document)
{
    form->B_NOVOClick();
    form->LineField(QStringLiteral("EditNOM"))->setText(name);
    // The person kind comes before the document. A new firm starts as Física, whose mask has room
    // for 11 digits, too few for a 14-digit CNPJ.
    form->ComboField(QStringLiteral("EditTIP"))->setCurrentText(QStringLiteral("Jurídica"));
    SetMaskedText(form->LineField(QStringLiteral("EditCNPJ")), document);
    // Without a city the save is refused, as requiredFields shows. 00001 is the city that
    // initTestCase inserts.
    form->CID->ShowCode(QStringLiteral("00001"));
}
} // namespace

// init() empties the firms, companies and log, fixes the clock and catches report previews;
// cleanup() puts the previous interceptor back. The city inserted by initTestCase stays for the
// whole run, since the tests refer to it by its code.
class TestAccountingFirms : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void insertWritesTheRow();
    void newFirmStartsAsNaturalPerson();
    void requiredFields_data();
    void requiredFields();
    void duplicates_data();
    void duplicates();
    void companiesKeepAFirm_data();
    void companiesKeepAFirm();
    void searchBoxKeepsTheLastLimit_data();
    void searchBoxKeepsTheLastLimit();
    void unknownCityShownWithoutThePicker();
    void printedList();
    void reportStatement_data();
    void reportStatement();
    void reportsListFirmsWithoutARegisteredCity_data();
    void reportsListFirmsWithoutARegisteredCity();
    void reportPreview();
    void pickerHandsBackTheNameUnderTheNameOrder();

private:
    // The interceptor that was active before init(), kept only so that cleanup() can restore it.
    ReportPreview::Interceptor m_previous;
    // The last report caught by init()'s interceptor. Tests that use Print() get their document
    // from there instead, because Print() puts its own interceptor in place for the length of the
    // click.
    ReportDocument m_previewed;
    // How often the city picker was opened in the current test; init() sets it back to 0.
    int m_cityPickers = 0;
};

void TestAccountingFirms::initTestCase()
{
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    UseBuiltInUser();
    RegisterRegistersForms();
    // Under the city picker's name goes a dialog that counts its opening and rejects itself as
    // soon as the event loop runs. A picker opened by mistake is thus counted instead of blocking
    // the test run.
    RegisterForm(QStringLiteral("TFCID_P"), [this](QWidget *parent) {
        ++m_cityPickers;
        auto *d = new QDialog(parent);
        QTimer::singleShot(0, d, &QDialog::reject);
        return d;
    });
    TestDatabase::Exec(QStringLiteral("Insert Into CID (ID_CID, NOM, EST) Values ('00001', 'BELO HORIZONTE', 'MG')"));
}

void TestAccountingFirms::init()
{
    // The entry date comes from this clock, so the tests can expect 12/05/2024 on whatever day
    // they run.
    Clock::Fix(QDateTime(QDate(2024, 5, 12), QTime(10, 0)));
    // CID is left out on purpose, since city 00001 is inserted only once. With CTB empty, the
    // first saved firm gets the key 00001.
    for (const char *table : {"CTB", "EMP", "SEG_HIS"})
        TestDatabase::Exec(QStringLiteral("Delete From ") + QString::fromLatin1(table));
    m_previewed = ReportDocument();
    // SetInterceptor returns the interceptor it replaces, which has to be kept for cleanup(). The
    // new one captures this object, so it must not outlive the test.
    m_previous = ReportPreview::SetInterceptor([this](const ReportDocument &doc) { m_previewed = doc; });
    m_cityPickers = 0;
}

void TestAccountingFirms::cleanup()
{
    ReportPreview::SetInterceptor(m_previous);
}

void TestAccountingFirms::insertWritesTheRow()
{
    ScriptedMessages msgs;
    auto form = Open<TFCTB_P>();
    FillNew(form.get(), QStringLiteral("CONTAS CERTAS"), kCnpj);
    form->LineField(QStringLiteral("EditE_MAIL"))->setText(QStringLiteral("contas@x.com"));
    form->B_GRAVARClick();
    QCOMPARE(msgs.texts(), QStringList());
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_CTB, TIP, NOM, DAT_C, CNPJ, E_MAIL, ID_CID From CTB")),
             QStringList{"00001|Jurídica|CONTAS CERTAS|12/05/2024|11222333000181|contas@x.com|00001"});
    QCOMPARE(LogRows(), QStringList{"FCTB|00001|0|Incluindo registro"});
    // Saving a new firm does not end the editing; the form is still in edit mode afterwards.
    QVERIFY(form->InEditMode());
}

void TestAccountingFirms::newFirmStartsAsNaturalPerson()
{
    auto form = Open<TFCTB_P>();
    form->B_NOVOClick();
    QCOMPARE(form->FieldValue(QStringLiteral("EditTIP")), QStringLiteral("Física"));
    // The mask of a natural person's document, with 11 digits. Choosing Jurídica is what makes
    // room for a CNPJ.
    QCOMPARE(EditMaskOf(form->LineField(QStringLiteral("EditCNPJ"))), QStringLiteral("999.999.999-99;0;_"));
    QCOMPARE(form->FieldValue(QStringLiteral("EditDAT_C")), QStringLiteral("2024-05-12"));
}

// Neither case gives a city. The first lacks the name as well and must bring only the name's
// message, which fixes the order of the checks.
void TestAccountingFirms::requiredFields_data()
{
    QTest::addColumn<bool>("withName");
    QTest::addColumn<QString>("message");
    QTest::newRow("name") << false << "Nenhuma Contabilidade! Favor verificar.";
    QTest::newRow("city") << true << "Nenhuma CIDADE informada! Favor verificar.";
}

void TestAccountingFirms::requiredFields()
{
    QFETCH(bool, withName);
    QFETCH(QString, message);
    ScriptedMessages msgs;
    auto form = Open<TFCTB_P>();
    form->B_NOVOClick();
    if (withName)
        form->LineField(QStringLiteral("EditNOM"))->setText(QStringLiteral("CONTAS"));
    form->B_GRAVARClick();
    // One message exactly: the save stops at the first missing field and writes nothing.
    QCOMPARE(msgs.texts(), QStringList{message});
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From CTB")), QStringLiteral("0"));
}

void TestAccountingFirms::duplicates_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("refusedBy"); // key quoted by the refusal, empty when saved
    // Firm 00001 has no document either, so two empty documents do not count as duplicates.
    QTest::newRow("second firm without a document") << "OUTRA" << "" << "";
    // The name alone is enough for a refusal, even with a document that no firm has.
    QTest::newRow("same name, other document") << "CONTAS" << "11444777000161" << "00001";
    QTest::newRow("same name, no document") << "CONTAS" << "" << "00001";
    // The document alone is enough too, and the refusal quotes the firm that holds it, here 00002.
    QTest::newRow("same document, other name") << "NOVA" << kCnpj << "00002";
    QTest::newRow("other name and document") << "NOVA" << "11444777000161" << "";
}

void TestAccountingFirms::duplicates()
{
    QFETCH(QString, name);
    QFETCH(QString, document);
    QFETCH(QString, refusedBy);
    // One firm without a document and one with it, so the quoted key tells whether the name or the
    // document caused the refusal.
    TestDatabase::Exec(QStringLiteral("Insert Into CTB (ID_CTB, NOM, CNPJ, ID_CID) Values "
                                      "('00001', 'CONTAS', '', '00001'), ('00002', 'FISCAL', '%1', '00001')")
                           .arg(kCnpj));
    ScriptedMessages msgs;
    auto form = Open<TFCTB_P>();
    FillNew(form.get(), name, document);
    form->B_GRAVARClick();
    if (refusedBy.isEmpty()) {
        QCOMPARE(msgs.texts(), QStringList());
        // The two firms inserted above and the new one; after a refusal there are still two.
        QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From CTB")), QStringLiteral("3"));
    } else {
        QCOMPARE(msgs.texts(),
                 QStringList{QStringLiteral("Contabilidade já cadastrada com o Código [ '%1' ]! Favor verificar.")
                                 .arg(refusedBy)});
        QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From CTB")), QStringLiteral("2"));
    }
}

void TestAccountingFirms::companiesKeepAFirm_data()
{
    QTest::addColumn<bool>("named");
    QTest::newRow("named by a company") << true;
    QTest::newRow("named by none") << false;
}

void TestAccountingFirms::companiesKeepAFirm()
{
    QFETCH(bool, named);
    TestDatabase::Exec(QStringLiteral("Insert Into CTB (ID_CTB, NOM) Values ('00001', 'CONTAS')"));
    TestDatabase::Exec(QStringLiteral("Insert Into EMP (ID_EMP, NOM, ID_CTB) Values ('00001', 'ACME', '%1')")
                           .arg(named ? QStringLiteral("00001") : QString()));
    ScriptedMessages msgs;
    // Answers the deletion question with yes. For a firm that a company names, the refusal comes
    // instead of the question, and this answer is not used.
    msgs.answer(true);
    auto form = Open<TFCTB_P>();
    DeleteRow(form.get(), QStringLiteral("00001"));
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From CTB")), named ? QStringLiteral("1") : QStringLiteral("0"));
    QCOMPARE(msgs.texts(), named ? QStringList{"Não é possível excluir registro!"}
                                 : QStringList{"Deseja realmente excluir a Contabilidade \"[ 00001 ]\"?"});
}

// A limit depends on the column chosen before as well as on the current one, so each row gives
// both. A "before" of -1 means that no column was chosen earlier.
void TestAccountingFirms::searchBoxKeepsTheLastLimit_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("limit");
    QTest::newRow("name after the person kind") << 1 << 2 << 50;
    QTest::newRow("city after the telephone") << 5 << 6 << 15;
    // 32767 is QLineEdit's own default, so choosing the document column first sets no limit at
    // all.
    QTest::newRow("document as the first choice") << -1 << 4 << 32767;
}

void TestAccountingFirms::searchBoxKeepsTheLastLimit()
{
    QFETCH(int, before);
    QFETCH(int, column);
    QFETCH(int, limit);
    auto form = Open<TFCTB_P>();
    if (before >= 0) {
        form->CB_FIELD->setCurrentIndex(before);
        // Called by hand after the index is set, as the fixture's Search() does too, so that the
        // change is handled for both columns in turn.
        form->CB_FIELDChange();
    }
    form->CB_FIELD->setCurrentIndex(column);
    form->CB_FIELDChange();
    QCOMPARE(form->EditPESQ->maxLength(), limit);
}

// A stored firm whose city is gone from its register: the code shown without
// a name, no picker opened by itself.
void TestAccountingFirms::unknownCityShownWithoutThePicker()
{
    // 00077 is not in CID, which holds only 00001.
    TestDatabase::Exec(QStringLiteral("Insert Into CTB (ID_CTB, NOM, ID_CID) Values ('00001', 'CONTAS', '00077')"));
    auto form = Open<TFCTB_P>();
    // An empty search lists every firm, and the only one becomes the current row, whose city code
    // is then shown.
    Search(form.get(), 0, QString());
    QCOMPARE(form->CID->Code(), QStringLiteral("00077"));
    QCOMPARE(form->CID->Name(), QString());
    // Starting and cancelling an alteration show the stored city again; neither may open the
    // picker.
    form->B_ALTERARClick();
    form->B_CANCELARClick();
    QCOMPARE(m_cityPickers, 0);
}

void TestAccountingFirms::printedList()
{
    TestDatabase::Exec(QStringLiteral("Insert Into CTB (ID_CTB, NOM, CON, TEL, E_MAIL) Values "
                                      "('00001', 'CONTAS', 'ANA', '3133334444', 'a@x.com')"));
    auto form = Open<TFCTB_P>();
    Search(form.get(), 0, QString());
    const ReportDocument doc = Print(form.get());
    QCOMPARE(doc.title(), QStringLiteral("Relatório de Contabilidade"));
    QCOMPARE(doc.setup().margins.left, 13.0);
    // The telephone is stored as plain digits and gets its punctuation in the print: 3133334444
    // becomes (31)3333-4444.
    QVERIFY(Lines(doc).contains(QStringList{"00001", "CONTAS", "ANA", "(31)3333-4444", "a@x.com"}));
    // The log row of a printed list has no record id, since it concerns no single firm.
    QCOMPARE(LogRows(), QStringList{"FCTB||3|Imprimindo registro"});
}

// Kinds 0 and 1 share one field list; kind 2, the labels, builds its own with the address in one
// column. The statements are compared character by character, line breaks included.
void TestAccountingFirms::reportStatement_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("order");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("statement");
    // The LEFT JOIN keeps firms whose city is empty or unknown; an inner join would drop them from
    // the report.
    const QString records = QStringLiteral(
        "Select CTB.*, CID.NOM as CIDNOM, CID.EST as CIDEST From CTB LEFT JOIN CID ON CTB.ID_CID = CID.ID_CID");
    // 00000 to 99999 is the full code range, so the statement has no Where. The labels row does
    // the same with A to Z under the name order.
    QTest::newRow("summary, every firm") << 0 << 0 << "00000" << "99999" << records + "\nOrder By ID_CTB";
    QTest::newRow("full record, a code range")
        << 1 << 0 << "00002" << "00003"
        << records + "\nWhere (CTB.ID_CTB >= '00002') and (CTB.ID_CTB <= '00003')\nOrder By ID_CTB";
    QTest::newRow("labels by name")
        << 2 << 1 << "A" << "Z"
        << "Select CTB.ID_CTB, CTB.NOM, " + StreetLineSql(QStringLiteral("CTB"))
               + " as ENDER, CTB.BAI, CTB.CEP, Concat(CID.NOM, ' / ', CID.EST) as CIDEST From CTB LEFT JOIN CID ON CTB.ID_CID = CID.ID_CID\nOrder By NOM";
}

void TestAccountingFirms::reportStatement()
{
    QFETCH(int, kind);
    QFETCH(int, order);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, statement);
    TFCTB_C form;
    form.show();
    form.RG_TIP->SetItemIndex(kind);
    // The order comes before the range, because the range holds codes under order 0 and names
    // under order 1.
    form.RG_ORD->SetItemIndex(order);
    SetMaskedText(form.StartEdit(QStringLiteral("CTB")), start);
    SetMaskedText(form.EndEdit(QStringLiteral("CTB")), end);
    // The preview goes to the interceptor set in init(), so no window opens, and the statement can
    // be read from the form afterwards.
    form.B_IMPRIMIRClick();
    QCOMPARE(form.LastStatement(), statement);
}

void TestAccountingFirms::reportsListFirmsWithoutARegisteredCity_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("order");
    // Three kinds times two orders give six rows, since each kind has to keep these firms under
    // both orders.
    for (int kind = 0; kind < 3; ++kind)
        for (int order = 0; order < 2; ++order)
            QTest::addRow("kind %d order %d", kind, order) << kind << order;
}

void TestAccountingFirms::reportsListFirmsWithoutARegisteredCity()
{
    QFETCH(int, kind);
    QFETCH(int, order);
    // A registered city, an empty one and an unknown one. The names run against the codes (CONTAS,
    // BALANCO, ATIVO), so the two orders give opposite lists.
    TestDatabase::Exec(QStringLiteral("Insert Into CTB (ID_CTB, NOM, ID_CID) Values ('00001', 'CONTAS', '00001'), "
                                      "('00002', 'BALANCO', ''), ('00003', 'ATIVO', '00077')"));
    TFCTB_C form;
    form.show();
    form.RG_TIP->SetItemIndex(kind);
    form.RG_ORD->SetItemIndex(order);
    form.B_IMPRIMIRClick();
    QStringList codes;
    // The form's statement is run again directly on the database; the first column of each row is
    // the firm's code.
    for (const QString &row : TestDatabase::Rows(form.LastStatement()))
        codes << row.section(QLatin1Char('|'), 0, 0);
    const QStringList byCode = {"00001", "00002", "00003"};
    const QStringList byName = {"00003", "00002", "00001"};
    QCOMPARE(codes, order == 0 ? byCode : byName);
}

void TestAccountingFirms::reportPreview()
{
    TestDatabase::Exec(QStringLiteral("Insert Into CTB (ID_CTB, NOM, ID_CID, TEL) Values "
                                      "('00001', 'CONTAS', '00001', '3133334444')"));
    TFCTB_C form;
    form.show();
    // Nothing is chosen first, so this also fixes the defaults: the summary report, by code, over
    // the full range.
    form.B_IMPRIMIRClick();
    QCOMPARE(m_previewed.title(), QStringLiteral("Relatório de Contabilidades"));
    QCOMPARE(m_previewed.find(QStringLiteral("Listagem de Contabilidade - Sintético")).size(), 1);
    QCOMPARE(m_previewed.find(QStringLiteral("De \"00000\" até \"99999\"")).size(), 1);
    QCOMPARE(m_previewed.find(QStringLiteral("(31)3333-4444")).size(), 1);
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_SEG_FRM, ID_REG, ID_SEG_FAC, HIS From SEG_HIS")),
             QStringList{"FCTB_P|QJX|3|Imprimindo Relatorio de Contabilidade"});
}

// The configuration form stays open under the name order while the picker runs, and the picker
// then returns the name and FAN instead of the code.
void TestAccountingFirms::pickerHandsBackTheNameUnderTheNameOrder()
{
    TestDatabase::Exec(QStringLiteral("Insert Into CTB (ID_CTB, NOM, FAN) Values ('00001', 'CONTAS', 'CONTAS LTDA')"));
    TFCTB_C config;
    config.show();
    config.RG_ORD->SetItemIndex(1);
    // Set up before OpenAccountingFirmSearch, which blocks until the picker closes. The double
    // click chooses the current row and closes it.
    WhenModalShown([](QWidget *modal) {
        auto *form = qobject_cast<TFCTB_P *>(modal);
        QVERIFY(form);
        Search(form, 0, QString());
        form->G_LISTADblClick();
    });
    QCOMPARE(OpenAccountingFirmSearch(QString(), 0), QStringLiteral("CONTAS - CONTAS LTDA"));
}

QTEST_MAIN(TestAccountingFirms)
#include "tst_accounting_firms.moc"
