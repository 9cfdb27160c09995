// Entry and deletion of company slips and GRCSU guides, both twins from one
// table, offscreen on a real database: what "&Novo" proposes, the save's
// checks in each twin's order, the document and its members as stored with
// the codes of its own key (also when another station saves at the same
// moment), the codes of every layout through the forms, the due-date
// questions, the alteration and its lock, the deletions plain, by batch and
// authorised, the rights refused and the two hand-overs.
#include "app/form_registry.h"
#include "company_billing/company_billing_form.h"
#include "common/app_state.h"
#include "common/clock.h"
#include "common/text_utils.h"
#include "common/widgets/float_edit.h"
#include "common/widgets/lookup_pair.h"
#include "registers/register_fixture.h"
#include "support/billing_form_helpers.h"
#include "support/scripted_messages.h"
#include "support/slip_code_validator.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableWidget>
#include <QThread>
#include <atomic>
#include <QtTest>

using namespace RegisterFixture;
using namespace BillingFormHelpers;

namespace {

// Picks the twin by a flag, so that a data table needs just one bool column, guide, to run the
// same test body against both forms.
CompanyBillingTwin TwinOf(bool guide)
{
    return guide ? CompanyBillingTwin::GrcsuGuides() : CompanyBillingTwin::CompanySlips();
}

// The caller owns the form returned, already shown and searched. With the period filter off and
// index 2 in CB_COB the list takes settled and open documents alike: batchDeletion finds 000103
// (balance 0) and 000105 (balance 100) side by side. A fixture added with other dates or balances
// therefore needs no change here.
std::unique_ptr<TFBOL_EMP_P> OpenAll(bool guide)
{
    auto form = std::make_unique<TFBOL_EMP_P>(TwinOf(guide));
    form->show();
    form->CB_PER->setChecked(false);
    form->CB_COB->setCurrentIndex(2);
    Search(form.get(), 0, QString()); // arms the first-search guard
    Search(form.get(), 0, QString());
    return form;
}

// A new document for company 00001 of `value`, issued 01/03/2010, due `due`,
// with the twin's default codes (or billing type `type`).
void FillNew(TFBOL_EMP_P *form, const char *value = "150,00", const QDate &due = D("10/03/2010"),
             const QString &type = {})
{
    // The steps follow the order a user would take, and the billing type comes before the company
    // and the amount. EditVLRExit is called at the end as if the user had left the amount field. A
    // test that changes an amount after FillNew must call it again, or the balance shown is still
    // the one worked out here.
    form->B_NOVOClick();
    if (!type.isEmpty())
        SetPair(form->TIP_COB, type);
    SetPair(form->PAYER, QStringLiteral("1"));
    DateField(form, "EditDAT_E")->setDate(D("01/03/2010"));
    DateField(form, "EditDAT_V")->setDate(due);
    SetAmount(form, "EditVLR", value);
    form->EditVLRExit();
}

QString Count(const QString &table)
{
    // The count comes back as text, so callers compare it with "0" or "1" and not with a number.
    // The table name is pasted into the statement as it is, so pass a plain table name only.
    return TestDatabase::Scalar(QStringLiteral("Select Count(*) From ") + table);
}

void InsertDocument(const char *key, const char *kind, const char *value, const char *settled, const char *balance,
                    const char *lot = "", const char *company = "00001")
{
    // The markers are not in the order of the parameters: VLR takes %3, SLD takes %5 and VLR_BX
    // takes %4. The call with "200", "50", "150" thus stores value 200, settled 50 and balance
    // 150. Nothing checks that the three agree, so the caller must pass amounts that do. Kind G
    // gets type 006, category 1 and exercise 2010; any other kind gets 003, -1 and no exercise.
    // NN, BAR and CB are not set, so codes found later on such a row were written by the form.
    TestDatabase::Exec(QStringLiteral("Insert Into COB_CB (ID_COB_CB, TIP, ID_PMV, ID_EMPASS, ID_PLC, ID_TIP_DOC, "
                                      "DAT_E, DAT_V, VLR, SLD, VLR_BX, ID_TIP_COB, LOT, CATEGORIA, REF) Values ('%1', "
                                      "'%2', '001', '%7', '00001', '001', '2010-03-01', '2010-03-10', %3, %5, %4, "
                                      "'%8', '%6', '%9', '%10')")
                           .arg(QString::fromLatin1(key), QString::fromLatin1(kind), QString::fromLatin1(value),
                                QString::fromLatin1(settled), QString::fromLatin1(balance), QString::fromLatin1(lot),
                                QString::fromLatin1(company),
                                QString::fromLatin1(qstrcmp(kind, "G") == 0 ? "006" : "003"),
                                QString::fromLatin1(qstrcmp(kind, "G") == 0 ? "1" : "-1"),
                                QString::fromLatin1(qstrcmp(kind, "G") == 0 ? "2010" : "")));
}

// The bar code and typeable line stored for `key` read back by the
// independent validator, against the due date and the balance stored.
QString CodesProblem(const QString &key)
{
    // An empty result means the codes are right, which is why callers compare with QString(). The
    // four columns come back joined by a bar, so any other number of pieces is reported as a
    // document that was not stored. The balance SLD goes to the validator and not the value VLR,
    // because the two differ once charges or settlements exist.
    const QStringList v = Stored(key, QStringLiteral("BAR, CB, DAT_V, SLD")).split(QLatin1Char('|'));
    if (v.size() != 4)
        return QStringLiteral("document %1 not stored").arg(key);
    return ValidateSlipCodes(v[0], v[1], QDate::fromString(v[2], QStringLiteral("yyyy-MM-dd")), Amount::fromSql(v[3]));
}

// The access-log rows of the form (the prompt logs its own under its name).
QStringList FormLogRows(const MaintenanceForm *form)
{
    // The form key is the first of the fields joined by a bar in a log row. Filtering on it keeps
    // the rows of the authorisation prompt out, so a test can compare the whole list exactly.
    QStringList rows;
    for (const QString &row : LogRows())
        if (row.section(QLatin1Char('|'), 0, 0) == form->Description().formKey)
            rows << row;
    return rows;
}

void MarkMember(TFBOL_EMP_P *form, const QString &member)
{
    // Column 1 holds the member's code and column 0 the mark. Only an unmarked row is toggled, so
    // a second call for the same member leaves the mark on instead of removing it. A code that is
    // not in the grid changes nothing and raises no failure; the test must notice it from what is
    // stored.
    QTableWidget *grid = form->G_LISTA_EMPASS;
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->item(r, 1) && grid->item(r, 1)->text() == member && grid->item(r, 0)->text().isEmpty())
            form->ToggleMemberMark(r);
}

// Stands in for the batch form and the return files in handOvers. Each showing adds one to a
// counter, and the dialog accepts itself through a zero timer. That timer fires only once an event
// loop runs, so a caller that opens the dialog modally gets control back without any user. The
// counter is static because the form registry creates the instances and the test holds no pointer
// to them; it must be set to 0 before use.
class StubForm : public QDialog {
public:
    explicit StubForm(QWidget *parent) : QDialog(parent) {}
    static int opened;

protected:
    void showEvent(QShowEvent *event) override
    {
        QDialog::showEvent(event);
        ++opened;
        QTimer::singleShot(0, this, &QDialog::accept);
    }
};
int StubForm::opened = 0;

} // namespace

// Qt Test runs initTestCase once and then the private slots in the order declared, feeding each
// test the rows of the function with the same name plus _data. init and cleanup run around every
// row, not just around every test. Each row therefore starts with no documents, an empty message
// script and the built-in user, and no test may count on what another has stored.
class TestCompanyBillingEntry : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void newDocumentProposals_data();
    void newDocumentProposals();
    void saveChecksInOrder_data();
    void saveChecksInOrder();
    void firstDocumentStoredAndContinued_data();
    void firstDocumentStoredAndContinued();
    void markedMembersReplaceTheTypedValue();
    void chargesTypedAtEntryAreEncoded_data();
    void chargesTypedAtEntryAreEncoded();
    void dueDateQuestions_data();
    void dueDateQuestions();
    void alterationKeepsWhatIsNotTyped_data();
    void alterationKeepsWhatIsNotTyped();
    void alterationLock_data();
    void alterationLock();
    void codesByLayout_data();
    void codesByLayout();
    void registerFull();
    void deletion_data();
    void deletion();
    void batchDeletion_data();
    void batchDeletion();
    void authorisedCommands_data();
    void authorisedCommands();
    void refusedRights_data();
    void refusedRights();
    void stationsSavingAtOnce();
    void handOvers();

private:
    // Made in init and deleted in cleanup, so it lives for one data row. It gives the answers
    // queued beforehand and keeps the text of each message, in order. A failed QCOMPARE leaves the
    // test function early, but Qt Test still calls cleanup, so the object goes away then too.
    ScriptedMessages *m_msgs = nullptr;
};

void TestCompanyBillingEntry::initTestCase()
{
    // QSKIP inside initTestCase skips every test of the class, so a machine without the server
    // reports skipped tests and not failures.
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    UseBuiltInUser();
    TestDatabase::Exec(QStringLiteral("Insert Into ATI (ID_ATI, NOM, CNAE) Values ('00001', 'COMERCIO', '1234567')"));
    // Folder 002 has no activity on purpose. Billing type 015 belongs to it, and saveChecksInOrder
    // relies on the empty ID_ATI to get the message about the missing CNAE.
    TestDatabase::Exec(QStringLiteral("Insert Into PMV (ID_PMV, NOM, ID_ATI) Values ('001', 'SINDICATO', '00001'), "
                                      "('002', 'SEM ATIVIDADE', '')"));
    // One billing type for each case. 003 is the slips' default and 006 the guides'. 004 copies
    // 003 but has SIT 1, which makes it inactive. 008, 009 and 012 serve the other layouts, and
    // 014 has none. 010 (size 12) and 011 (agency of three digits) are incomplete so that the save
    // refuses them, and 015 is a copy of 006 in the folder without activity. Changing a code,
    // agency or size here changes the numbers expected in codesByLayout.
    const QString columns = QStringLiteral(
        "Insert Into TIP_COB (ID_TIP_COB, DES, TIPO, SIT, ID_PMV, CODCED, CODCED_DIG, BAN, AGE, ID_COB_MOE, "
        "ID_COB_MOD, EMI_BOL, TAM_NN, CARTEIRA, ID_SICOB, ID_SITCS, ID_TIPENT, MULTA, JUROS) Values ");
    TestDatabase::Exec(
        columns
        + QStringLiteral("('003', 'SIGCB', '3', '0', '001', '123456', '7', '1049', '', '9', '1', '4', 0, '', '', '', "
                         "'', 2.00, 1.00), "
                         "('004', 'INATIVO', '3', '1', '001', '123456', '7', '1049', '', '9', '1', '4', 0, '', '', "
                         "'', '', 2.00, 1.00), "
                         "('006', 'SITCS', '1', '0', '001', '12345678901', '', '1049', '', '9', '1', '4', 0, '', "
                         "'12', '45', '3', 2.00, 1.00), "
                         "('008', 'SICOB 16', '2', '0', '001', '12345678901', '', '1049', '1234', '9', '1', '8', 16, "
                         "'', '', '', '', 2.00, 1.00), "
                         "('009', 'SICOB 82', '2', '0', '001', '12345678901', '', '1049', '1234', '9', '2', '82', 11, "
                         "'', '', '', '', 2.00, 1.00), "
                         "('010', 'SICOB 12', '2', '0', '001', '12345678901', '', '1049', '1234', '9', '1', '8', 12, "
                         "'', '', '', '', 2.00, 1.00), "
                         "('011', 'SICOB AGE', '2', '0', '001', '12345678901', '', '1049', '123', '9', '1', '8', 16, "
                         "'', '', '', '', 2.00, 1.00), "
                         "('012', 'SICOOB', '4', '0', '001', '123456', '7', '7560', '4321', '9', '2', '', 0, '1', "
                         "'', '', '', 2.00, 1.00), "
                         "('014', 'NENHUM', '0', '0', '001', '', '', '', '', '', '', '', 0, '', '', '', '', 2.00, "
                         "1.00), "
                         "('015', 'SITCS SEM CNAE', '1', '0', '002', '12345678901', '', '1049', '', '9', '1', '4', 0, "
                         "'', '12', '45', '3', 2.00, 1.00)"));
    TestDatabase::Exec(QStringLiteral("Insert Into TIP_DOC (ID_TIP_DOC, DES) Values ('001', 'BOLETO')"));
    TestDatabase::Exec(QStringLiteral("Insert Into PLC (ID_PLC, DES, RES, CNT, REF) Values ('00001', "
                                      "'CONTRIBUICAO', 'R', '01010000001', '')"));
    // Company 00001 pays the documents FillNew makes, and both members below belong to it, so its
    // member grid has two rows.
    TestDatabase::Exec(QStringLiteral("Insert Into EMP (ID_EMP, NOM, CNPJ, DAT_C) Values ('00001', 'ACME LTDA', "
                                      "'11222333000181', CURRENT_DATE), ('00002', 'BETA', '', CURRENT_DATE)"));
    for (const char *m : {"00001|CARLOS", "00002|ANA"}) {
        const QStringList p = QString::fromLatin1(m).split(QLatin1Char('|'));
        TestDatabase::Exec(QStringLiteral("Insert Into ASS (ID_ASS, MAT, NOM, CNPJ, DAT_C, DAT_F, ID_EMP, ASS_SIN, "
                                          "ASS_CLU, ASS_AUT, ASS_APO, STRETCH, SEX, ID_CADGER) Values ('%1', '%1', "
                                          "'%2', '', CURRENT_DATE, CURRENT_DATE, '00001', 'Sim', 'Sim', 'Não', 'Não', "
                                          "'Sim', 'Masculino', '000000')")
                               .arg(p[0], p[1]));
    }
    // The two amounts differ and add up to 30.35, so the total of a slip tells which members were
    // marked: 10.10 for the first alone, 20.25 for the second alone.
    TestDatabase::Exec(QStringLiteral("Insert Into ASS_PLC (ID_ASS, ID_PLC, VLR) Values ('00001', '00001', 10.10), "
                                      "('00002', '00001', 20.25)"));
    TestDatabase::Exec(QStringLiteral("Insert Into POR (ID_POR, DES) Values ('00001', 'CAIXA'), ('00002', 'BANCO')"));
    // The EID columns hold the defaults of the company twin and the GID columns those of the guide
    // twin; they differ only in the billing type. Being an Update, it needs the PAR row to exist
    // already. On an empty table it would change nothing, and newDocumentProposals would find no
    // codes.
    TestDatabase::Exec(QStringLiteral("Update PAR Set EID_TIP_COB = '003', EID_TIP_DOC = '001', EID_PLC = '00001', "
                                      "GID_TIP_COB = '006', GID_TIP_DOC = '001', GID_PLC = '00001'"));
}

void TestCompanyBillingEntry::init()
{
    // The documents with their settlements and members, the locks, the log, the rights and the
    // holidays are emptied, while the registers from initTestCase stay. An empty COB_CB is what
    // makes the first document saved get key 000001, a number many tests expect literally.
    for (const char *table : {"COB_CB", "COB_CB_BX", "COB_CB_ASS", "POR_PER", "SEG_HIS", "SEG_USR", "FRD"})
        TestDatabase::Exec(QStringLiteral("Delete From ") + QString::fromLatin1(table));
    // A fixed day keeps the results independent of the day the tests run. The guide proposal
    // expects exercise 2010, and codesByLayout can show that its numbers follow the issue date, as
    // it enters 2024 while the clock stays in 2010.
    Clock::Fix(QDateTime(D("05/03/2010"), QTime(10, 0)));
    UseBuiltInUser();
    m_msgs = new ScriptedMessages;
}

void TestCompanyBillingEntry::cleanup()
{
    delete m_msgs;
    m_msgs = nullptr;
    Clock::Fix({});
}

void TestCompanyBillingEntry::newDocumentProposals_data()
{
    QTest::addColumn<bool>("guide");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("category");
    QTest::newRow("company") << false << "003" << "" << "";
    QTest::newRow("guide") << true << "006" << "2010" << "Empregados";
}

void TestCompanyBillingEntry::newDocumentProposals()
{
    QFETCH(bool, guide);
    QFETCH(QString, type);
    QFETCH(QString, reference);
    QFETCH(QString, category);
    // The selected document carries an exercise and a message that the new one must not have. If
    // "&Novo" kept the fields of the selected row, the guide would show 2008 instead of 2010 and
    // the message would read ANTIGA instead of being blank.
    InsertDocument("000001", guide ? "G" : "E", "100", "0", "100");
    TestDatabase::Exec(QStringLiteral("Update COB_CB Set REF = '2008', MSG_COB = 'ANTIGA'"));
    auto form = OpenAll(guide);
    QVERIFY(SelectKey(form.get(), QStringLiteral("000001")));
    form->B_NOVOClick();
    QVERIFY(form->InEditMode());
    // EditKind is 0 for an insertion and 1 for an alteration; the log rows use the same two
    // digits.
    QCOMPARE(form->EditKind(), 0);
    QCOMPARE(form->TIP_COB->Code(), type);
    QCOMPARE(form->TIP_DOC->Code(), QStringLiteral("001"));
    QCOMPARE(form->PLC->Code(), QStringLiteral("00001"));
    QCOMPARE(form->EditPMVNOM->text(), QStringLiteral("SINDICATO"));
    QCOMPARE(form->PAYER->Code(), QString());
    QCOMPARE(form->EditCOD->text(), QString());
    QCOMPARE(MaskedText(form->LineField(QStringLiteral("EditREF"))), reference);
    QCOMPARE(form->FieldValue(QStringLiteral("EditMSG_COB")), QString());
    // The grid has one row even though no company is chosen yet, so a row count of 1 does not
    // prove that there is a member. With company 00001 the same grid has 2 rows, one for each
    // member.
    if (guide)
        QCOMPARE(form->EditCATEGORIA->currentText(), category);
    else
        QCOMPARE(form->G_LISTA_EMPASS->rowCount(), 1);
    // QWidget::focusWidget gives the child that setFocus was last called on, even when the window
    // is not the active one. That makes the check usable offscreen, where no window need ever
    // become active. The company field is expected, being the first one the proposals leave blank.
    QCOMPARE(form->focusWidget() ? form->focusWidget()->objectName() : QString(), QStringLiteral("EditID_EMP"));
    // A guide whose exercise was blanked takes the issue date's year.
    if (guide) {
        // The field must be blank first, since this is the case where leaving the issue date fills
        // it. The date lies in 2011 while the clock stands in 2010, so the result shows that the
        // year comes from the date typed and not from today.
        SetMaskedText(form->LineField(QStringLiteral("EditREF")), QString());
        DateField(form.get(), "EditDAT_E")->setDate(D("15/01/2011"));
        form->EditDAT_EExit();
        QCOMPARE(MaskedText(form->LineField(QStringLiteral("EditREF"))), QStringLiteral("2011"));
    }
}

void TestCompanyBillingEntry::saveChecksInOrder_data()
{
    QTest::addColumn<bool>("guide");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    // These four checks give the same text and focus in both twins, so one loop writes them; the
    // rows after it differ by twin. The change column names the single field that
    // saveChecksInOrder spoils in a document that is otherwise complete.
    for (bool guide : {false, true}) {
        const char *twin = guide ? "guide: " : "company: ";
        QTest::addRow("%sno billing type", twin) << guide << "type" << "Pasta de Movimentação não informada! Favor verificar."
                                                 << "EditID_TIP_COB";
        QTest::addRow("%sno document type", twin) << guide << "doctype"
                                                  << "Nenhum Tipo de Documento informado! Favor verificar."
                                                  << "EditID_TIP_DOC";
        QTest::addRow("%sno company", twin) << guide << "company" << "Nenhuma Empresa informada! Favor verificar."
                                            << "EditID_EMP";
        QTest::addRow("%sno account", twin) << guide << "account" << "Nenhum Centro de Custos informado! Favor verificar."
                                            << "EditID_PLC";
    }
    // The refusal concerns a balance brought down to zero: 100,00 less 100,00. A slip typed with
    // value 0,00 and no discount is accepted, as a row of firstDocumentStoredAndContinued expects,
    // so the two cases must not be merged into one test of the balance.
    QTest::newRow("company: 100,00 less a discount of 100,00")
        << false << "discount" << "Saldo não pode ser igual a zero! Favor verificar." << "EditVLR";
    QTest::newRow("company: the guides' layout")
        << false << "sitcs" << "Tipo de Cobrança informada invalida para essa Cobrança Bancária! Favor verificar."
        << "EditID_TIP_COB";
    QTest::newRow("guide: no exercise") << true << "reference" << "Exercício não informado! Favor verificar."
                                        << "EditREF";
    QTest::newRow("guide: no category") << true << "category" << "Categoria não informada! Favor verificar."
                                        << "EditCATEGORIA";
    QTest::newRow("guide: a slip layout")
        << true << "sigcb" << "Tipo de Cobrança informada invalida para essa Guia de Cobrança GRCSU! Favor verificar."
        << "EditID_TIP_COB";
    // Type 004 is both inactive and of a slip layout. The guide answers with the message about the
    // layout, so there that check comes before the one on the inactive state. For the company twin
    // the layout fits, and the same type gets the message about being inactive.
    QTest::newRow("guide: inactive type") << true << "inactive-guide"
                                          << "Tipo de Cobrança informada invalida para essa Guia de Cobrança GRCSU! "
                                             "Favor verificar."
                                          << "EditID_TIP_COB";
    QTest::newRow("company: inactive type") << false << "inactive"
                                            << "Tipo de Cobrança selecionada está Inativa! Favor verificar."
                                            << "EditID_TIP_COB";
    QTest::newRow("guide: SITCS folder without activity code")
        << true << "no-activity"
        << "Parametros do Tipo de Cobrança incompletos! Favor verificar.\n"
           "Falta informar: CNAE da Atividade da Pasta de Movimentação." << "EditID_TIP_COB";
    // The due-date factor of the bar code has four digits and reaches 1000 on 03/07/2000; the date
    // used, 30/06/2000, would give 997. It is also a Friday, so no weekend question comes in
    // between. The focus expected is the billing type, not the date.
    QTest::newRow("company: due date before 03/07/2000")
        << false << "early" << "Data de vencimento anterior a 03/07/2000! Favor verificar." << "EditID_TIP_COB";
    // The amount takes ten digits in the bar code, cents included, so 99999999,99 is the largest
    // that fits. 100000000,00 would need eleven. As with the early date, the focus goes to the
    // billing type.
    QTest::newRow("guide: amount past the bar code")
        << true << "huge" << "Valor do boleto fora do limite do código de barras! Favor verificar." << "EditID_TIP_COB";
}

void TestCompanyBillingEntry::saveChecksInOrder()
{
    QFETCH(bool, guide);
    QFETCH(QString, change);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    auto form = OpenAll(guide);
    FillNew(form.get(), "100,00");
    if (change == QLatin1String("type")) {
        form->TIP_COB->Clear();
        form->VerCobranca();
    }
    else if (change == QLatin1String("doctype"))
        form->TIP_DOC->Clear();
    else if (change == QLatin1String("company"))
        form->PAYER->Clear();
    else if (change == QLatin1String("account"))
        form->PLC->Clear();
    else if (change == QLatin1String("discount"))
        SetAmount(form.get(), "EditDES", "100,00");
    else if (change == QLatin1String("sitcs"))
        SetPair(form->TIP_COB, QStringLiteral("006"));
    else if (change == QLatin1String("sigcb"))
        SetPair(form->TIP_COB, QStringLiteral("003"));
    else if (change == QLatin1String("inactive-guide") || change == QLatin1String("inactive"))
        SetPair(form->TIP_COB, QStringLiteral("004"));
    else if (change == QLatin1String("no-activity"))
        SetPair(form->TIP_COB, QStringLiteral("015"));
    else if (change == QLatin1String("reference"))
        SetMaskedText(form->LineField(QStringLiteral("EditREF")), QString());
    else if (change == QLatin1String("category"))
        form->EditCATEGORIA->setCurrentIndex(-1);
    else if (change == QLatin1String("early"))
        DateField(form.get(), "EditDAT_V")->setDate(D("30/06/2000"));
    else if (change == QLatin1String("huge"))
        SetAmount(form.get(), "EditVLR", "100000000,00");
    // FillNew worked out the balance before the change was made. Without this second call the
    // discount row would still carry a balance of 100,00 and would not reach the check on zero.
    form->EditVLRExit();
    form->B_GRAVARClick();
    // The whole list is compared, so exactly one message may appear: the save must stop at the
    // first check that fails. The checks below then show that the page stays open with the focus
    // on the field at fault, and that neither a document nor a log row was written.
    QCOMPARE(m_msgs->texts(), QStringList{message});
    QVERIFY(form->InEditMode());
    QCOMPARE(form->focusWidget() ? form->focusWidget()->objectName() : QString(), focus);
    QCOMPARE(Count(QStringLiteral("COB_CB")), QStringLiteral("0"));
    QCOMPARE(Count(QStringLiteral("SEG_HIS")), QStringLiteral("0"));
}

void TestCompanyBillingEntry::firstDocumentStoredAndContinued_data()
{
    QTest::addColumn<bool>("guide");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("log");
    // Holds the fields both twins store alike, from the key to the due date, in the column order
    // of the Select in the test. After it come value, balance, settled amount, exercise, batch,
    // billing type, category and the first extra line. The batch is built from the document's own
    // key, as in 000001 - 1 / 1. A company slip has no exercise, hence the two bars in a row, and
    // category -1.
    const QString common = QStringLiteral("000001|001|00001|00001|001|D'AVILA \\ Ação|2010-03-01|2010-03-10|");
    QTest::newRow("company slip") << false << "150,00"
                                  << "E|" + common + "150.00|150.00|0.00||000001 - 1 / 1|003|-1|0.00|00000"
                                  << QStringList{"FBOL_EMP|000001|0|Inserind Dados"};
    QTest::newRow("company slip of value 0") << false << "0,00"
                                             << "E|" + common + "0.00|0.00|0.00||000001 - 1 / 1|003|-1|0.00|00000"
                                             << QStringList{"FBOL_EMP|000001|0|Inserind Dados"};
    // The log column differs by twin and not by mistake in the table: an inserted company slip
    // writes a row, an inserted guide writes none.
    QTest::newRow("guide") << true << "150,00"
                           << "G|" + common + "150.00|150.00|0.00|2010|000001 - 1 / 1|006|1|0.00|00000"
                           << QStringList{};
}

void TestCompanyBillingEntry::firstDocumentStoredAndContinued()
{
    QFETCH(bool, guide);
    QFETCH(QString, value);
    QFETCH(QString, stored);
    QFETCH(QStringList, log);
    auto form = OpenAll(guide);
    FillNew(form.get(), qPrintable(value));
    // The apostrophe would end an SQL string and the backslash is an escape character on some
    // servers, while the accented letters depend on the connection's encoding. All of them must
    // come back unchanged, both from the table and from the page after a new search.
    form->SetFieldValue(QStringLiteral("EditDOC"), QStringLiteral("D'AVILA \\ Ação"));
    form->SetFieldValue(QStringLiteral("EditMSG_SAC"), QStringLiteral("Referente à contribuição d'\\ação"));
    form->B_GRAVARClick();
    QCOMPARE(m_msgs->texts(), QStringList{});
    QCOMPARE(Stored(QStringLiteral("000001"),
                    QStringLiteral("TIP, ID_COB_CB, ID_PMV, ID_EMPASS, ID_PLC, ID_TIP_DOC, DOC, DAT_E, DAT_V, VLR, SLD, "
                                   "VLR_BX, REF, LOT, ID_TIP_COB, CATEGORIA, VLR_1, ID_PLC_1")),
             stored);
    QCOMPARE(Stored(QStringLiteral("000001"), QStringLiteral("MSG_SAC")),
             QStringLiteral("Referente à contribuição d'\\ação"));
    QCOMPARE(CodesProblem(QStringLiteral("000001")), QString());
    // The test types no text into this field; it must have been filled from the billing type and
    // the document.
    QVERIFY(!Stored(QStringLiteral("000001"), QStringLiteral("MSG_MULTA")).isEmpty());
    QCOMPARE(LogRows(), log);
    // Continuous insertion: the next new document at once, the list unchanged.
    QVERIFY(form->InEditMode());
    QCOMPARE(form->EditKind(), 0);
    QCOMPARE(form->PAYER->Code(), QString());
    QCOMPARE(ListedKeys(form.get()), QStringList{});
    // "&Novo" on the empty list: Cancelar only arms the first search again.
    form->B_CANCELARClick();
    QVERIFY(!form->InEditMode());
    QCOMPARE(ListedKeys(form.get()), QStringList{});
    Search(form.get(), 0, QString());
    QCOMPARE(form->CurrentKey(), QStringLiteral("000001"));
    QCOMPARE(form->FieldValue(QStringLiteral("EditDOC")), QStringLiteral("D'AVILA \\ Ação"));
}

void TestCompanyBillingEntry::markedMembersReplaceTheTypedValue()
{
    // Three passes on one form: two members marked, none marked, and one unmarked in an
    // alteration. The form stays in a new document after each insertion, so each pass begins by
    // cancelling it. Otherwise the next FillNew or search would start in the edit state.
    auto form = OpenAll(false);
    FillNew(form.get(), "99,00");
    QCOMPARE(form->G_LISTA_EMPASS->rowCount(), 2);
    MarkMember(form.get(), QStringLiteral("00001"));
    MarkMember(form.get(), QStringLiteral("00002"));
    form->B_GRAVARClick();
    QCOMPARE(m_msgs->texts(), QStringList{});
    // 10.10 and 20.25 give 30.35, which takes the place of the 99,00 typed. Each member's own
    // share is kept in COB_CB_ASS, and the codes are checked against the total.
    QCOMPARE(Stored(QStringLiteral("000001"), QStringLiteral("VLR, SLD")), QStringLiteral("30.35|30.35"));
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select Concat_WS('|', ID_COB_CB, ID_ASS, VLR) From COB_CB_ASS Order By "
                                                "ID_ASS")),
             (QStringList{"000001|00001|10.10", "000001|00002|20.25"}));
    QCOMPARE(CodesProblem(QStringLiteral("000001")), QString());
    // No member marked: the value typed is the slip's.
    form->B_CANCELARClick();
    FillNew(form.get(), "99,00");
    form->B_GRAVARClick();
    QCOMPARE(Stored(QStringLiteral("000002"), QStringLiteral("VLR")), QStringLiteral("99.00"));
    QCOMPARE(m_msgs->texts(), QStringList{});
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From COB_CB_ASS Where ID_COB_CB = '000002'")),
             QStringLiteral("0"));
    // An alteration writes the members again: one unmarked is dropped.
    form->B_CANCELARClick();
    // The list does not follow continuous insertion, so 000001 has to be searched for before it
    // can be selected.
    Search(form.get(), 0, QString());
    QVERIFY(SelectKey(form.get(), QStringLiteral("000001")));
    form->B_ALTERARClick();
    QVERIFY(form->InEditMode());
    // The marks are rebuilt from the rows stored in COB_CB_ASS. This matters because toggling a
    // row reverses its state: without the marks loaded, the toggle below would add a member
    // instead of taking one away.
    QCOMPARE(form->MarkedMembers().size(), 2);
    form->ToggleMemberMark(1); // ANA by name comes first: CARLOS is row 1
    form->B_GRAVARClick();
    QCOMPARE(m_msgs->texts(), QStringList{});
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_ASS From COB_CB_ASS Where ID_COB_CB = '000001'")),
             QStringList{"00002"});
    QCOMPARE(Stored(QStringLiteral("000001"), QStringLiteral("VLR")), QStringLiteral("20.25"));
    QCOMPARE(CodesProblem(QStringLiteral("000001")), QString());
}

void TestCompanyBillingEntry::chargesTypedAtEntryAreEncoded_data()
{
    QTest::addColumn<bool>("guide");
    QTest::newRow("company slip") << false;
    QTest::newRow("guide") << true;
}

void TestCompanyBillingEntry::chargesTypedAtEntryAreEncoded()
{
    QFETCH(bool, guide);
    auto form = OpenAll(guide);
    FillNew(form.get(), "100,00");
    // The fine is typed after FillNew, so the exit handler must run again to bring the balance
    // from 100,00 to 102,00 before the save.
    SetAmount(form.get(), "EditMUL", "2,00");
    form->EditVLRExit();
    form->B_GRAVARClick();
    QCOMPARE(m_msgs->texts(), QStringList{});
    // The value stays at 100.00 and only the balance takes the fine of 2.00. In the bar code the
    // amount starts after the first nine digits and is ten digits long, in cents: 102.00 becomes
    // 0000010200. Had the value been encoded, it would read 0000010000.
    QCOMPARE(Stored(QStringLiteral("000001"), QStringLiteral("VLR, MUL, SLD")), QStringLiteral("100.00|2.00|102.00"));
    // The bar code collects what the document prints: its balance.
    QCOMPARE(Stored(QStringLiteral("000001"), QStringLiteral("BAR")).mid(9, 10), QStringLiteral("0000010200"));
    QCOMPARE(CodesProblem(QStringLiteral("000001")), QString());
}

void TestCompanyBillingEntry::dueDateQuestions_data()
{
    QTest::addColumn<bool>("guide");
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<int>("asked");
    QTest::addColumn<bool>("saved");
    // The due date is both a Sunday and a registered holiday, so two questions are possible, and
    // the weekend always comes first. A No ends the save at once: after No to the first question
    // the second is not asked, hence asked is 1 with a single answer.
    for (bool guide : {false, true}) {
        const char *twin = guide ? "guide" : "company";
        QTest::addRow("%s: Sunday holiday, yes to both", twin) << guide << QList<bool>{true, true} << 2 << true;
        QTest::addRow("%s: no to the weekend", twin) << guide << QList<bool>{false} << 1 << false;
        QTest::addRow("%s: no to the holiday", twin) << guide << QList<bool>{true, false} << 2 << false;
    }
}

void TestCompanyBillingEntry::dueDateQuestions()
{
    QFETCH(bool, guide);
    QFETCH(QList<bool>, answers);
    QFETCH(int, asked);
    QFETCH(bool, saved);
    TestDatabase::Exec(QStringLiteral("Insert Into FRD (DAT, DES) Values ('2010-03-21', 'FERIADO')"));
    auto form = OpenAll(guide);
    FillNew(form.get(), "100,00", D("21/03/2010"));
    // The answers are queued before the click because the save asks its questions while it runs
    // and takes them in this order.
    for (bool a : answers)
        m_msgs->answer(a);
    form->B_GRAVARClick();
    const QStringList expected = {QStringLiteral("Data de vencimento ocorrerá em final de semana!Deseja continuar?"),
                                  QStringLiteral("Data de vencimento ocorrerá em um feriado!Deseja continuar?")};
    // The two questions are listed in the order asked, and mid(0, asked) takes the first ones.
    // With asked 1 just the weekend question is expected, so the comparison checks the order as
    // well as the number.
    QCOMPARE(m_msgs->texts(), expected.mid(0, asked));
    QCOMPARE(Count(QStringLiteral("COB_CB")), QString::number(saved ? 1 : 0));
    // The date never moves.
    if (saved)
        QCOMPARE(Stored(QStringLiteral("000001"), QStringLiteral("DAT_V")), QStringLiteral("2010-03-21"));
    else
        QCOMPARE(DateField(form.get(), "EditDAT_V")->date(), D("21/03/2010"));
    // True for every row, for two different reasons: after a save the form has already opened the
    // next new document, and after a No it has stayed on the one refused.
    QCOMPARE(form->InEditMode(), true);
}

void TestCompanyBillingEntry::alterationKeepsWhatIsNotTyped_data()
{
    QTest::addColumn<bool>("guide");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("log");
    // The balance is 200 plus the fine of 10 less the 50 already settled, so 160. The category is
    // the index of the combo box: the guide row picks 3 and stores 3, while the company slip keeps
    // -1. The batch and the first extra line must come back as they were inserted.
    QTest::newRow("company slip") << false << "200.00|10.00|160.00|50.00|000007 - 2 / 3|-1|7.00|00009"
                                  << QStringList{"FBOL_EMP|000007|1|Alterando Dados"};
    QTest::newRow("guide") << true << "200.00|10.00|160.00|50.00|000007 - 2 / 3|3|7.00|00009"
                           << QStringList{"FBOL_GRCSU|000007|1|FBOL_GRCSU - Alterando Dados"};
}

void TestCompanyBillingEntry::alterationKeepsWhatIsNotTyped()
{
    QFETCH(bool, guide);
    QFETCH(QString, stored);
    QFETCH(QStringList, log);
    InsertDocument("000007", guide ? "G" : "E", "200", "50", "150", "000007 - 2 / 3");
    // Extra lines a company document never shows stay as stored.
    TestDatabase::Exec(QStringLiteral("Update COB_CB Set VLR_1 = 7, ID_PLC_1 = '00009'"));
    auto form = OpenAll(guide);
    QVERIFY(SelectKey(form.get(), QStringLiteral("000007")));
    form->B_ALTERARClick();
    QVERIFY(form->InEditMode());
    QCOMPARE(form->EditKind(), 1);
    // The batch ties the document to the others issued with it, so the field cannot be typed in
    // here, and 000007 - 2 / 3 must survive the save.
    QVERIFY(!form->Field(QStringLiteral("EditLOT"))->isEnabled());
    SetAmount(form.get(), "EditMUL", "10,00");
    form->EditVLRExit();
    if (guide)
        form->EditCATEGORIA->setCurrentIndex(3);
    form->B_GRAVARClick();
    QCOMPARE(m_msgs->texts(), QStringList{});
    // An alteration closes the edit state when it is saved, unlike an insertion, which goes
    // straight on to another new document. The document altered stays the current one.
    QVERIFY(!form->InEditMode());
    QCOMPARE(Stored(QStringLiteral("000007"),
                    QStringLiteral("VLR, MUL, SLD, VLR_BX, LOT, CATEGORIA, VLR_1, ID_PLC_1")),
             stored);
    // The codes are built again from the fields, for the balance.
    QCOMPARE(CodesProblem(QStringLiteral("000007")), QString());
    QCOMPARE(LogRows(), log);
    QCOMPARE(form->CurrentKey(), QStringLiteral("000007"));
}

void TestCompanyBillingEntry::alterationLock_data()
{
    QTest::addColumn<bool>("guide");
    QTest::addColumn<QStringList>("settlements");
    QTest::addColumn<QStringList>("locks");
    QTest::addColumn<bool>("refused");
    // Both lists hold pairs of holder and date. A document is locked when any of its settlements
    // falls on or before the lock date of that same holder: 31/03 and 01/04 against a lock on
    // 01/04 are refused, 02/04 is not. A holder without a lock row locks nothing. With several
    // holders one is enough, as 20/03 against 31/03 for the second one shows.
    QTest::newRow("company: settled the day before the lock")
        << false << QStringList{"00001|2010-03-31"} << QStringList{"00001|2010-04-01"} << true;
    QTest::newRow("guide: settled on the lock date")
        << true << QStringList{"00001|2010-04-01"} << QStringList{"00001|2010-04-01"} << true;
    QTest::newRow("company: settled the day after")
        << false << QStringList{"00001|2010-04-02"} << QStringList{"00001|2010-04-01"} << false;
    QTest::newRow("guide: holder without a lock row")
        << true << QStringList{"00002|2010-03-15"} << QStringList{"00001|2010-04-01"} << false;
    QTest::newRow("company: several holders, the second one locked")
        << false << QStringList{"00001|2010-04-05", "00002|2010-03-20"}
        << QStringList{"00001|2010-04-01", "00002|2010-03-31"} << true;
    QTest::newRow("guide: several holders, none locked")
        << true << QStringList{"00001|2010-04-05", "00002|2010-04-05"}
        << QStringList{"00001|2010-04-01", "00002|2010-03-31"} << false;
}

void TestCompanyBillingEntry::alterationLock()
{
    QFETCH(bool, guide);
    QFETCH(QStringList, settlements);
    QFETCH(QStringList, locks);
    QFETCH(bool, refused);
    InsertDocument("000001", guide ? "G" : "E", "200", "20", "180");
    int n = 0;
    for (const QString &s : settlements) {
        const QStringList p = s.split(QLatin1Char('|'));
        // Settlement keys are six digits padded with zeros, so the first is 000001. The pointers
        // from qPrintable last only until the end of this statement, which covers the call; do not
        // keep them in variables.
        Settle(qPrintable(QString::number(++n).rightJustified(6, QLatin1Char('0'))), "000001", qPrintable(p[0]),
               qPrintable(p[1]));
    }
    for (const QString &l : locks) {
        const QStringList p = l.split(QLatin1Char('|'));
        TestDatabase::Exec(QStringLiteral("Insert Into POR_PER (ID_POR, DAT) Values ('%1', '%2')").arg(p[0], p[1]));
    }
    auto form = OpenAll(guide);
    QVERIFY(SelectKey(form.get(), QStringLiteral("000001")));
    form->B_ALTERARClick();
    QCOMPARE(form->InEditMode(), !refused);
    QCOMPARE(m_msgs->texts(), refused ? QStringList{QStringLiteral("Registro Bloqueado!Não é possível altera-lo!")}
                                      : QStringList{});
    if (refused) {
        // The authorised alteration opens it all the same.
        AnswerPrompt(QStringLiteral("QJX"));
        form->AutorizarAlterao1Click();
        QVERIFY(form->InEditMode());
        QCOMPARE(form->EditKind(), 1);
        // Logged with its save, in its unit of work, not as the page opens.
        QCOMPARE(FormLogRows(form.get()), QStringList{});
        Click(form.get(), QStringLiteral("B_GRAVAR"));
        QVERIFY(!form->InEditMode());
        // The guide's text here says Alterado, while its ordinary alteration in
        // alterationKeepsWhatIsNotTyped says Alterando; the company's text is the same in both.
        // The two guide texts must stay apart, as they tell an authorised alteration from an
        // ordinary one.
        QCOMPARE(FormLogRows(form.get()), guide ? QStringList{"FBOL_GRCSU|000001|1|FBOL_GRCSU - Alterado Dados"}
                                                : QStringList{"FBOL_EMP|000001|1|Alterando Dados"});
    }
}

void TestCompanyBillingEntry::codesByLayout_data()
{
    QTest::addColumn<bool>("guide");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QDate>("due");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("ourNumber");
    QTest::addColumn<QString>("freeField");
    const QDate may = D("10/05/2024");
    // Our number carries the year and month of issue and the key: 202403 and 000123. Under 008 it
    // is 800202403000123 plus a check digit. Weighting the digits 2 to 9 from the right gives 128;
    // 128 modulo 11 is 7, and 11 less 7 is the final 4. A row with a message expects the save to
    // be refused and leaves the numbers blank.
    QTest::newRow("SICOB 16") << false << "008" << may << "" << "8002024030001234"
                              << "78901123487" + QStringLiteral("00202403000123");
    QTest::newRow("SIGCB") << false << "003" << may << "" << "140002024030001238" << "1234567000120244030001234";
    QTest::newRow("SICOOB modality 2") << false << "012" << may << "" << "" << "14321021234567";
    QTest::newRow("SICOB 11 unregistered with 82") << false << "009" << may << "" << "82000001230"
                                                   << "8200000123" + QStringLiteral("123412345678901");
    QTest::newRow("SICOB size 12") << false << "010" << may
                                   << "Parametros do Tipo de Cobrança incompletos! Favor verificar.\n"
                                      "Falta informar: Tamanho NN." << "" << "";
    // Type 011 is 008 with an agency of three digits, and 010 is 008 with size 12. Each has a
    // single fault, so the message must name just that one parameter.
    QTest::newRow("SICOB agency of three digits")
        << false << "011" << may
        << "Parametros do Tipo de Cobrança incompletos! Favor verificar.\nFalta informar: Agência." << "" << "";
    QTest::newRow("SITCS") << true << "006" << may << "" << "202403000123" << "12789011345202403000123" + QStringLiteral("23");
    // The factor starts again at 1000 on 22/02/2025, so 24/02/2025 gives 1002. Our number and the
    // free field equal those of the SIGCB row, because the due date is part of neither.
    QTest::newRow("due 24/02/2025, factor 1002") << false << "003" << D("24/02/2025") << "" << "140002024030001238"
                                                 << "1234567000120244030001234";
    QTest::newRow("no layout") << false << "014" << may << "" << "" << "";
}

void TestCompanyBillingEntry::codesByLayout()
{
    QFETCH(bool, guide);
    QFETCH(QString, type);
    QFETCH(QDate, due);
    QFETCH(QString, message);
    QFETCH(QString, ourNumber);
    QFETCH(QString, freeField);
    // The next key is 000123.
    InsertDocument("000122", "A", "1", "0", "1");
    // The document 000122 is of kind A, yet the next slip or guide gets 000123: the kinds share
    // one run of keys, so each new document takes the greatest key of the whole table plus one.
    auto form = OpenAll(guide);
    FillNew(form.get(), "100,00", due, type);
    // Replaces the issue date from FillNew, which would have put 201003 into our number. The
    // 202403 expected can only come from this field, as the clock stands in 2010.
    DateField(form.get(), "EditDAT_E")->setDate(D("15/03/2024"));
    form->B_GRAVARClick();
    QCOMPARE(m_msgs->texts(), message.isEmpty() ? QStringList{} : QStringList{message});
    if (!message.isEmpty()) {
        // The one row left is the document inserted at the start, so the refused save wrote
        // nothing. The type stays selected for the user to see which one is incomplete.
        QCOMPARE(Count(QStringLiteral("COB_CB")), QStringLiteral("1"));
        QVERIFY(form->InEditMode());
        QCOMPARE(form->TIP_COB->Code(), type);
        return;
    }
    const QStringList v = Stored(QStringLiteral("000123"), QStringLiteral("NN, BAR, CB")).split(QLatin1Char('|'));
    QCOMPARE(v.size(), 3);
    if (type == QLatin1String("014")) {
        // Without a layout the document is saved all the same, with all three codes empty. The
        // validator is not called, as there would be nothing for it to read.
        QCOMPARE(v, (QStringList{QString(), QString(), QString()}));
        return;
    }
    if (!ourNumber.isEmpty())
        QCOMPARE(v[0], ourNumber);
    // The free field begins after the first 19 digits: bank, currency, check digit, factor and
    // amount. Only as many digits as the row gives are compared. The SICOOB row gives 14 of the
    // 25, and the end of its code is checked below.
    QCOMPARE(v[1].mid(19).left(freeField.size()), freeField);
    if (type == QLatin1String("012"))
        QCOMPARE(v[1].right(3), QStringLiteral("001"));
    if (due == D("24/02/2025"))
        QCOMPARE(v[1].mid(5, 4), QStringLiteral("1002"));
    QCOMPARE(CodesProblem(QStringLiteral("000123")), QString());
}

void TestCompanyBillingEntry::registerFull()
{
    // 999999 is the last key that fits in six digits. It belongs to kind A, which shows again that
    // the kinds share their keys: a full register stops company slips too. The save must then
    // write neither a document nor a log row.
    InsertDocument("999999", "A", "1", "0", "1");
    auto form = OpenAll(false);
    FillNew(form.get());
    form->B_GRAVARClick();
    QCOMPARE(m_msgs->texts().size(), 1);
    QVERIFY(m_msgs->lastText().startsWith(QStringLiteral("Não é possivel cadastrar mais ")));
    QCOMPARE(Count(QStringLiteral("COB_CB")), QStringLiteral("1"));
    QCOMPARE(Count(QStringLiteral("SEG_HIS")), QStringLiteral("0"));
    QVERIFY(form->InEditMode());
}

void TestCompanyBillingEntry::deletion_data()
{
    QTest::addColumn<bool>("guide");
    QTest::addColumn<QString>("blocker");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QStringList>("log");
    // A refusal is shown in place of the question, so the answer queued for those rows goes
    // unused. The two questions differ in the name of the document but both carry the key, 000002.
    const QString refused = QStringLiteral("Não é possível excluir registro!");
    const QString slipQuestion = QStringLiteral("Deseja realmente excluir o Boleto de Cobrança - Empresa Nº \"[ 000002 ]\"?");
    const QString guideQuestion = QStringLiteral("Deseja realmente excluir a Guia de Cobrança de GRCSU Nº \"[ 000002 ]\"?");
    const QString guideRow = QStringLiteral("FBOL_GRCSU|000002|2|FBOL_GRCSU - Excluido Dados");
    QTest::newRow("company: slip with members") << false << "members" << true << QStringList{refused}
                                                << QStringList{"000001", "000002"} << QStringList{};
    QTest::newRow("company: partly settled") << false << "settlement" << true << QStringList{refused}
                                             << QStringList{"000001", "000002"} << QStringList{};
    QTest::newRow("company: deleted") << false << "" << true << QStringList{slipQuestion} << QStringList{"000001"}
                                      << QStringList{};
    // The guide twin writes its log row before it knows the outcome, so the same row is expected
    // for a refusal, for a No and for a deletion. The company twin logs none of its plain
    // deletions, not even one carried out. Do not read the guide's row as proof that the document
    // is gone.
    QTest::newRow("guide: settled, refused but logged") << true << "settlement" << true << QStringList{refused}
                                                        << QStringList{"000001", "000002"} << QStringList{guideRow};
    QTest::newRow("guide: No, logged") << true << "" << false << QStringList{guideQuestion}
                                       << QStringList{"000001", "000002"} << QStringList{guideRow};
    QTest::newRow("guide: deleted") << true << "" << true << QStringList{guideQuestion} << QStringList{"000001"}
                                    << QStringList{guideRow};
}

void TestCompanyBillingEntry::deletion()
{
    QFETCH(bool, guide);
    QFETCH(QString, blocker);
    QFETCH(bool, answer);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, left);
    QFETCH(QStringList, log);
    const char *kind = guide ? "G" : "E";
    InsertDocument("000001", kind, "100", "0", "100");
    InsertDocument("000002", kind, "100", "0", "100");
    if (blocker == QLatin1String("members"))
        TestDatabase::Exec(QStringLiteral("Insert Into COB_CB_ASS Values ('000002', '00001', 10)"));
    if (blocker == QLatin1String("settlement"))
        Settle("000001", "000002", "00001", "2010-03-05");
    auto form = OpenAll(guide);
    QVERIFY(SelectKey(form.get(), QStringLiteral("000002")));
    m_msgs->answer(answer);
    form->B_EXCLUIRClick();
    QCOMPARE(m_msgs->texts(), messages);
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_COB_CB From COB_CB Order By 1")), left);
    QCOMPARE(LogRows(), log);
    // Only the rows where the deletion went through go on to insert a document again. The new one
    // must get key 000002, the greatest left being 000001.
    if (left.size() == 1) {
        QCOMPARE(ListedKeys(form.get()), QStringList{"000001"});
        // The greatest key is free again, and the new document inherits nothing.
        m_msgs->clear();
        FillNew(form.get());
        form->B_GRAVARClick();
        QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_COB_CB From COB_CB Order By 1")),
                 (QStringList{"000001", "000002"}));
        QCOMPARE(Count(QStringLiteral("COB_CB_ASS")), QStringLiteral("0"));
        // Cancelar after continuous insertion shows the document written.
        form->B_CANCELARClick();
        QCOMPARE(form->CurrentKey(), QStringLiteral("000002"));
    }
}

void TestCompanyBillingEntry::batchDeletion_data()
{
    QTest::addColumn<bool>("guide");
    QTest::newRow("company slips") << false;
    QTest::newRow("guides") << true;
}

void TestCompanyBillingEntry::batchDeletion()
{
    QFETCH(bool, guide);
    const char *kind = guide ? "G" : "E";
    // Twelve documents of batch 000100, three of them settled.
    for (int i = 0; i < 12; ++i) {
        // Keys run from 000100 to 000111 and batch positions from 1 / 12 to 12 / 12, so key 000107
        // is number 8. Documents 000103 and 000104 are settled in full. The two byte arrays are
        // named variables because InsertDocument takes plain pointers, which must stay valid
        // during the call.
        const QByteArray key = QString::number(100 + i).rightJustified(6, QLatin1Char('0')).toLatin1();
        const QByteArray lot = QStringLiteral("000100 - %1 / 12").arg(i + 1).toLatin1();
        const bool settledAmount = i == 3 || i == 4;
        InsertDocument(key.constData(), kind, "100", settledAmount ? "100" : "0", settledAmount ? "0" : "100",
                       lot.constData());
    }
    Settle("000001", "000105", "00001", "2010-03-05"); // a settlement row on an unsettled amount
    // Puts the amounts back to unsettled after the settlement, so the row in COB_CB_BX is the only
    // thing left to keep 000105 out of the deletion. Together with 000103 and 000104 this covers
    // both signs of a settled document.
    TestDatabase::Exec(QStringLiteral("Update COB_CB Set VLR_BX = 0, SLD = 100 Where ID_COB_CB = '000105'"));
    // A slip with members cannot be deleted by itself, as deletion shows, but the batch takes it
    // along with its member rows. The count of 0 in COB_CB_ASS at the end depends on this row
    // being removed.
    if (!guide)
        TestDatabase::Exec(QStringLiteral("Insert Into COB_CB_ASS Values ('000101', '00001', 10)"));
    // Look-alikes: a member slip batch and the other twin's documents with the
    // same six leading characters, and a document without a batch.
    InsertDocument("000200", "A", "100", "0", "100", "000100 - 1 / 1");
    InsertDocument("000201", guide ? "E" : "G", "100", "0", "100", "000100 - 1 / 1");
    InsertDocument("000202", kind, "100", "0", "100", "000100");
    InsertDocument("000203", kind, "100", "0", "100", "");
    auto form = OpenAll(guide);

    // No selection: nothing but the search. The command acts on the
    // document the page shows, which an empty list leaves empty too.
    form->ListModel()->Clear();
    form->G_LISTAClick();
    form->B_EXCClick();
    QCOMPARE(m_msgs->texts(), QStringList{});
    QCOMPARE(Count(QStringLiteral("COB_CB")), QStringLiteral("16"));

    // Neither an empty batch nor one of six characters without its position counts as a batch.
    // 000202 matters more: its text equals the start of the real batch, and it must neither start
    // a batch deletion nor be taken by one.
    QVERIFY(SelectKey(form.get(), QStringLiteral("000203")));
    form->B_EXCClick();
    QCOMPARE(m_msgs->texts(), QStringList{QStringLiteral("Boleto selecionado não pertence a um lote! Favor verificar.")});
    m_msgs->clear();
    QVERIFY(SelectKey(form.get(), QStringLiteral("000202")));
    form->B_EXCClick();
    QCOMPARE(m_msgs->texts(), QStringList{QStringLiteral("Boleto selecionado não pertence a um lote! Favor verificar.")});
    m_msgs->clear();

    QVERIFY(SelectKey(form.get(), QStringLiteral("000107")));
    // Two questions follow each other, the batch and then the number of documents. That number is
    // 9: the twelve of the batch less 000103, 000104 and 000105. The look-alikes are not counted.
    m_msgs->answers({true, true});
    form->B_EXCClick();
    QCOMPARE(m_msgs->texts(), (QStringList{QStringLiteral("Deseja excluir Lote 000100 - 8 / 12 ?"),
                                           QStringLiteral("Serão excluidos 9 Lote(s).Deseja Continuar? ")}));
    // The three settled documents stay, and so do all four look-alikes. The list below lacks
    // 000200 and 000201 only because they belong to other kinds than the form shows. No log row is
    // written in either twin.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_COB_CB From COB_CB Order By 1")),
             (QStringList{"000103", "000104", "000105", "000200", "000201", "000202", "000203"}));
    QCOMPARE(Count(QStringLiteral("COB_CB_ASS")), QStringLiteral("0"));
    QCOMPARE(Count(QStringLiteral("SEG_HIS")), QStringLiteral("0"));
    QCOMPARE(ListedKeys(form.get()), (QStringList{"000103", "000104", "000105", "000202", "000203"}));
}

void TestCompanyBillingEntry::authorisedCommands_data()
{
    QTest::addColumn<bool>("guide");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QStringList>("log");
    // An empty password stands for the prompt being cancelled: the document stays and the refusal
    // itself is logged. When authorised, both twins log the deletion, the company twin included,
    // though it logs nothing for a plain one.
    const QString slipQuestion = QStringLiteral("Deseja realmente excluir o Boleto de Cobrança - Empresa Nº \"[ 000002 ]\"?");
    const QString guideQuestion = QStringLiteral("Deseja realmente excluir a Guia de Cobrança de GRCSU Nº \"[ 000002 ]\"?");
    QTest::newRow("company: prompt cancelled")
        << false << "" << QStringList{"Usuário não autorizado!"} << QStringList{"000001", "000002"}
        << QStringList{"FBOL_EMP|000002|2|Acesso negado FBOL_EMP - Excluir Dados"};
    QTest::newRow("guide: prompt cancelled")
        << true << "" << QStringList{"Usuário não autorizado!"} << QStringList{"000001", "000002"}
        << QStringList{"FBOL_GRCSU|000002|2|Acesso negado FBOL_GRCSU - Excluir Dados"};
    QTest::newRow("company: built-in user") << false << "QJX" << QStringList{slipQuestion} << QStringList{"000001"}
                                            << QStringList{"FBOL_EMP|000002|2|FBOL_EMP - Excluir Dados"};
    QTest::newRow("guide: built-in user") << true << "QJX" << QStringList{guideQuestion} << QStringList{"000001"}
                                          << QStringList{"FBOL_GRCSU|000002|2|FBOL_GRCSU - Excluido Dados"};
}

void TestCompanyBillingEntry::authorisedCommands()
{
    QFETCH(bool, guide);
    QFETCH(QString, password);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, left);
    QFETCH(QStringList, log);
    const char *kind = guide ? "G" : "E";
    InsertDocument("000001", kind, "100", "0", "100");
    InsertDocument("000002", kind, "100", "100", "0");
    Settle("000001", "000002", "00001", "2010-03-05");
    // Settled inside a locked period: the authorised deletion takes it all the same.
    TestDatabase::Exec(QStringLiteral("Insert Into POR_PER (ID_POR, DAT) Values ('00001', '2010-03-31')"));
    // Document 000002 now has a settlement and a member, and either would stop the plain deletion.
    // The member row of 000001 is there to show that the command removes the rows of its own
    // document only.
    TestDatabase::Exec(QStringLiteral("Insert Into COB_CB_ASS Values ('000002', '00001', 10), ('000001', '00002', 5)"));
    auto form = OpenAll(guide);
    QVERIFY(SelectKey(form.get(), QStringLiteral("000002")));
    m_msgs->answer(true);
    // Arranged before the command, because the prompt opens and is answered while the click is
    // still running; set afterwards it would come too late.
    AnswerPrompt(password);
    form->AutorizarExcluso1Click();
    QCOMPARE(m_msgs->texts(), messages);
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_COB_CB From COB_CB Order By 1")), left);
    QCOMPARE(FormLogRows(form.get()), log);
    if (left.size() == 1) {
        QCOMPARE(Count(QStringLiteral("COB_CB_BX")), QStringLiteral("0"));
        QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_COB_CB From COB_CB_ASS")), QStringList{"000001"});
        QCOMPARE(ListedKeys(form.get()), QStringList{"000001"});
    }
}

// The rows follow the order of the clicks in the test: new, alter, delete, return files, batch
// deletion, batch generation. The digit is the kind of action, so the two batch commands count as
// a deletion (2) and an insertion (0). The second field is not the same in the twins: for a new
// document the guide leaves it empty, and for an alteration it gives the key.
void TestCompanyBillingEntry::refusedRights_data()
{
    QTest::addColumn<bool>("guide");
    QTest::addColumn<QStringList>("log");
    QTest::newRow("company") << false
                             << QStringList{"FBOL_EMP|QJX|0|Acesso negado FBOL_EMP - Inserir Dados",
                                            "FBOL_EMP|QJX|1|Acesso negado FBOL_EMP - Alterar Dados",
                                            "FBOL_EMP|000001|2|Acesso negado FBOL_EMP - Excluir Dados",
                                            "FBOL_EMP|000001|4|Acesso negado FBOL_EMP - Arquivos de Retorno",
                                            "FBOL_EMP|000001|2|Acesso negado FBOL_EMP - Excluir Dados",
                                            "FBOL_EMP|QJX|0|Acesso negado FBOL_EMP - Inserir Dados"};
    QTest::newRow("guide") << true
                           << QStringList{"FBOL_GRCSU||0|Acesso negado FBOL_GRCSU - Inserir Dados",
                                          "FBOL_GRCSU|000001|1|Acesso negado FBOL_GRCSU - Alterar Dados",
                                          "FBOL_GRCSU|000001|2|Acesso negado FBOL_GRCSU - Excluir Dados",
                                          "FBOL_GRCSU|000001|4|Acesso negado FBOL_GRCSU - Arquivos de Retorno",
                                          "FBOL_GRCSU|000001|2|Acesso negado FBOL_GRCSU - Excluir Dados",
                                          "FBOL_GRCSU||0|Acesso negado FBOL_GRCSU - Inserir Dados"};
}

void TestCompanyBillingEntry::refusedRights()
{
    QFETCH(bool, guide);
    QFETCH(QStringList, log);
    // The document has a proper batch, so the refusal of "Excluir Lote" can come only from the
    // missing right and not from the check on the batch.
    InsertDocument("000001", guide ? "G" : "E", "100", "0", "100", "000001 - 1 / 1");
    auto form = OpenAll(guide);
    QVERIFY(SelectKey(form.get(), QStringLiteral("000001")));
    // The user changes only after the form is open and the document selected, so just the commands
    // below run with the reduced rights. init sets the built-in user again for the next row.
    AppState().CurrentUserId = QStringLiteral("007");
    TestDatabase::Exec(QStringLiteral("Insert Into SEG_USR Values ('007', '%1', 'N', 'N', 'N', 'S', 'S')")
                           .arg(form->Description().formKey));
    form->B_NOVOClick();
    form->B_ALTERARClick();
    form->B_EXCLUIRClick();
    // The handler is called directly and not through the button, which is disabled while no
    // return-file form is registered. The refusal thus proves that the handler checks the right
    // itself and does not lean on the state of the button.
    form->B_RETORNOClick();
    // "Excluir Lote" and "Gerar Lote" are refused the same way.
    form->B_EXCClick();
    form->B_GLOTEClick();
    QCOMPARE(m_msgs->texts(), QStringList(6, QStringLiteral("Usuário não autorizado!")));
    QCOMPARE(LogRows(), log);
    QCOMPARE(Count(QStringLiteral("COB_CB")), QStringLiteral("1"));
    QVERIFY(!form->InEditMode());
}

void TestCompanyBillingEntry::stationsSavingAtOnce()
{
    auto form = OpenAll(true);
    // The page is filled in before the other station starts, so the save is the only step that
    // meets the key being held.
    FillNew(form.get());
    KeyHoldingStation station("E");
    station.start();
    // The station signals once its own document is inserted and its key still held. Saving before
    // that signal would meet no rival and prove nothing. The limit of one minute keeps a broken
    // station from hanging the run.
    QVERIFY(station.inserted.tryAcquire(1, 60000));
    form->B_GRAVARClick();
    // The thread must have ended before its error and waited members are read, since it writes
    // them while running. waited then tells that the form's save was really held up, not merely
    // that it came second.
    station.wait();
    QCOMPARE(station.error, QString());
    QVERIFY(station.waited);
    QCOMPARE(m_msgs->texts(), QStringList{});
    // The form waited for the other station's key and built its codes from its own.
    QCOMPARE(Stored(QStringLiteral("000002"), QStringLiteral("TIP, LOT, NN")),
             QStringLiteral("G|000002 - 1 / 1|201003000002"));
    QCOMPARE(CodesProblem(QStringLiteral("000002")), QString());
}

void TestCompanyBillingEntry::handOvers()
{
    InsertDocument("000001", "E", "100", "0", "100");
    {
        auto form = OpenAll(false);
        QVERIFY(!form->B_GLOTE->isEnabled());
        QVERIFY(!form->B_RETORNO->isEnabled());
        QVERIFY(form->B_EXC->isEnabled());
        QVERIFY(form->B_NOVO->isEnabled());
    }
    // Both stubs are registered before the second form is opened. The first form, opened without
    // them, has shown the two buttons disabled and the others enabled.
    auto stub = [](QWidget *parent) -> QDialog * { return new StubForm(parent); };
    RegisterForm(QStringLiteral("TFBOL_EMP_L"), stub);
    RegisterForm(QStringLiteral("TFRET"), stub);
    auto form = OpenAll(false);
    QVERIFY(SelectKey(form.get(), QStringLiteral("000001")));
    QVERIFY(form->B_GLOTE->isEnabled());
    QVERIFY(form->B_RETORNO->isEnabled());
    StubForm::opened = 0;
    form->B_GLOTEClick();
    form->B_RETORNOClick();
    // The stubs are removed before the results are compared. A failed QCOMPARE leaves the function
    // at once, and the registry would otherwise keep them for whatever runs later.
    UnregisterForm(QStringLiteral("TFBOL_EMP_L"));
    UnregisterForm(QStringLiteral("TFRET"));
    QCOMPARE(StubForm::opened, 2);
    // Each hand-over logs its own row under the selected document: 0 for the batch, 4 for the
    // return files. The rows say the form was opened, since the stub itself inserts nothing.
    QCOMPARE(LogRows(), (QStringList{"FBOL_EMP|000001|0|FBOL_EMP - Inserido Dados",
                                     "FBOL_EMP|000001|4|FBOL_EMP - Arquivos de Retorno"}));
    QCOMPARE(AppState().Tela, QStringLiteral("FBOL_EMP_P"));
    // In the edit state the batch commands and the return files wait for the row.
    form->B_NOVOClick();
    QVERIFY(!form->B_GLOTE->isEnabled());
    QVERIFY(!form->B_EXC->isEnabled());
    QVERIFY(!form->B_RETORNO->isEnabled());
    form->B_CANCELARClick();
    QVERIFY(form->B_EXC->isEnabled());
    // The batch form and the return files are no longer part of the build.
    QVERIFY(!form->B_GLOTE->isEnabled());
    QVERIFY(!form->B_RETORNO->isEnabled());
}

// Supplies main with the application object that the widgets need. The class is declared in a
// source file and not in a header, so the generated meta-object code has to be included after it;
// without it the Q_OBJECT class does not link.
QTEST_MAIN(TestCompanyBillingEntry)
#include "tst_company_billing_entry.moc"
