// The company slip and GRCSU guide forms, both from one table of twin
// differences, offscreen on a real database: the search statement and its
// filters, the first-search guard, the status and the filter a document is
// listed under, the sums, the billing-type pair's kind, the fine and interest
// texts, the member grid of a company slip, the contact box and the list report.
#include "app/form_registry.h"
#include "company_billing/company_billing_form.h"
#include "common/app_state.h"
#include "common/clock.h"
#include "common/text_utils.h"
#include "common/widgets/float_edit.h"
#include "common/widgets/lookup_pair.h"
#include "registers/register_fixture.h"
#include "support/scripted_messages.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace RegisterFixture;

// Each test opens one of the two twins on a seeded database, works it through its button handlers
// and compares the resulting grids, labels, messages and log rows with literal text. Master rows
// such as companies, members and billing types are inserted once in initTestCase and stay.
// Documents, stored members and the log are emptied before each test or data row, so a test
// inserts its own documents and then searches. The clock, the current user and
// AppState().BillingKind are process-wide, which is why init resets the first two and the tests
// that look at the kind set it themselves.
void RegisterCompanyBillingForms();

namespace {

// Day comes first: "05/03/2010" is 5 March 2010, which is why the period expected in
// searchStatement_data is March.
QDate D(const char *ddmmyyyy)
{
    return DateFromText(QString::fromLatin1(ddmmyyyy));
}

CompanyBillingTwin TwinOf(bool guide)
{
    return guide ? CompanyBillingTwin::GrcsuGuides() : CompanyBillingTwin::CompanySlips();
}

// The form has no parent, so the returned pointer is its sole owner and the form dies when the
// test function returns, before cleanup deletes the scripted messages. It comes back already
// shown, with its opening steps done.
std::unique_ptr<TFBOL_EMP_P> OpenTwin(bool guide)
{
    auto form = std::make_unique<TFBOL_EMP_P>(TwinOf(guide));
    form->show();
    return form;
}

// A document of kind `kind` for company `company` due 2010-03-`day`.
void InsertDocument(const char *key, const char *kind, const char *company, int day, const char *value,
                    const char *settled, const char *balance, const char *doc = "")
{
    // The arg calls fill the markers from the lowest number upwards: three texts for %1 to %3, the
    // day padded to two digits for %4 (9 gives 09), then four texts for %5 to %8. SLD stands
    // before VLR_BX in the column list, so balance is passed before settled although the
    // parameters come the other way round. Amounts go in unquoted and need a decimal point, not a
    // comma.
    TestDatabase::Exec(QStringLiteral("Insert Into COB_CB (ID_COB_CB, TIP, ID_PMV, ID_EMPASS, ID_PLC, ID_TIP_DOC, "
                                      "DOC, DAT_E, DAT_V, VLR, SLD, VLR_BX, ID_TIP_COB, CATEGORIA) Values ('%1', '%2', "
                                      "'001', '%3', '00001', '001', '%8', '2010-03-01', '2010-03-%4', %5, %6, %7, "
                                      "'003', '1')")
                           .arg(QString::fromLatin1(key), QString::fromLatin1(kind), QString::fromLatin1(company))
                           .arg(day, 2, 10, QLatin1Char('0'))
                           .arg(QString::fromLatin1(value), QString::fromLatin1(balance),
                                QString::fromLatin1(settled), QString::fromLatin1(doc)));
}

// Row 0 holds the headings, so reading starts at row 1. An empty list still has one blank row, so
// the result for "nothing found" is a list with one empty string, not an empty list.
QStringList Codes(const MaintenanceForm *form)
{
    QStringList codes;
    for (int r = 1; r < form->RowCount(); ++r)
        codes << form->Cell(0, r);
    return codes;
}

// A QTableWidget keeps its headings outside the rows, so this one reads from row 0. A cell without
// an item counts as empty text, so a blank row of five columns reads "||||".
QStringList GridMembers(const QTableWidget *grid)
{
    QStringList rows;
    for (int r = 0; r < grid->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid->columnCount(); ++c)
            cells << (grid->item(r, c) ? grid->item(r, c)->text() : QString());
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

} // namespace

// Qt Test runs the slots in the order declared here, feeds each slot from the one with the same
// name plus _data, and calls init and cleanup around every data row, not just around every slot.
class TestCompanyBillingForm : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void twins_data();
    void twins();
    void searchStatement_data();
    void searchStatement();
    void invertedPeriodIsRefused();
    void statusAndFilters_data();
    void statusAndFilters();
    void listCellsAndSums();
    void billingTypeKindAfterMemberForm();
    void verCobrancaTexts_data();
    void verCobrancaTexts();
    void memberGrid();
    void memberGridTotal();
    void memberGridWithoutCompany();
    void contactBox();
    void listReport_data();
    void listReport();
    void registeredUnderBothNames();

private:
    // Made anew in init and deleted in cleanup, so the messages a test compares are its own and
    // none are left over from the row before.
    ScriptedMessages *m_msgs = nullptr;
};

// Seeds the master rows that the later tests count on. Their literals reappear in the expected
// texts, so a changed name, rate or charge here also changes the results expected further down.
void TestCompanyBillingForm::initTestCase()
{
    // A skip inside initTestCase skips the whole class, so a machine without a server reports no
    // failures.
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    UseBuiltInUser();
    TestDatabase::Exec(QStringLiteral("Insert Into PMV (ID_PMV, NOM) Values ('001', 'SINDICATO')"));
    const QString columns = QStringLiteral(
        "Insert Into TIP_COB (ID_TIP_COB, DES, TIPO, SIT, ID_PMV, CODCED, CODCED_DIG, BAN, AGE, ID_COB_MOE, "
        "ID_COB_MOD, EMI_BOL, TAM_NN, CARTEIRA, ID_SICOB, ID_SITCS, ID_TIPENT, MULTA, JUROS, MSG_COB, MSG_SAC) "
        "Values ");
    // Type 003 has a folder that exists and rates of 2.00, from which verCobrancaTexts works out
    // its amounts. Type 005 names folder 009, which is never inserted into PMV, and so gives the
    // case of a type whose folder cannot be found.
    TestDatabase::Exec(columns
                       + QStringLiteral("('003', 'SIGCB', '3', '0', '001', '123456', '7', '1049', '', '9', '1', "
                                        "'4', 0, '', '', '', '', 2.00, 2.00, 'NAO RECEBER APOS', 'OBRIGADO'), "
                                        "('005', 'SEM PASTA', '3', '0', '009', '123456', '7', '1049', '', '9', '1', "
                                        "'4', 0, '', '', '', '', 2.00, 2.00, '', ''), "
                                        "('006', 'SITCS', '1', '0', '001', '12345678901', '', '1049', '', '9', "
                                        "'1', '4', 0, '', '12', '45', '3', 2.00, 1.00, '', ''), "
                                        "('007', 'VAZIO', '3', '0', '001', '123456', '7', '1049', '', '9', '1', "
                                        "'4', 0, '', '', '', '', 0, 0, '', '')"));
    TestDatabase::Exec(QStringLiteral("Insert Into TIP_DOC (ID_TIP_DOC, DES) Values ('001', 'BOLETO')"));
    TestDatabase::Exec(QStringLiteral("Insert Into PLC (ID_PLC, DES, RES, CNT, REF) Values ('00001', "
                                      "'CONTRIBUICAO', 'R', '01010000001', '')"));
    // The companies differ on purpose: the first has contact data, the second a quote in its name
    // and no contact, the third no members at all. Code 00099 must stay unused, because
    // statusAndFilters relies on it having no company.
    TestDatabase::Exec(QStringLiteral("Insert Into EMP (ID_EMP, NOM, CNPJ, CON, TEL, CEL, DAT_C) Values "
                                      "('00001', 'ACME LTDA', '11222333000181', 'JOANA', '1133334444', "
                                      "'1199998888', CURRENT_DATE), ('00002', 'BETA O''BRIEN', '22333444000190', "
                                      "'', '', '', CURRENT_DATE), ('00003', 'SEM SOCIOS', '', '', '', '', CURRENT_DATE)"));
    // The id is used for both ID_ASS and MAT, so the member grid shows the same code twice. The
    // union flag is read as UTF-8 because "Não" is not plain ASCII.
    auto member = [](const char *id, const char *name, const char *company, const char *union_) {
        TestDatabase::Exec(QStringLiteral("Insert Into ASS (ID_ASS, MAT, NOM, CNPJ, DAT_C, DAT_F, ID_EMP, ASS_SIN, "
                                          "ASS_CLU, ASS_AUT, ASS_APO, STRETCH, SEX, ID_CADGER) Values ('%1', '%1', "
                                          "'%2', '', CURRENT_DATE, CURRENT_DATE, '%3', '%4', 'Sim', 'Não', 'Não', "
                                          "'Sim', 'Masculino', '000000')")
                               .arg(QString::fromLatin1(id), QString::fromLatin1(name), QString::fromLatin1(company),
                                    QString::fromUtf8(union_)));
    };
    member("00001", "CARLOS", "00001", "Sim");
    member("00002", "ANA", "00001", "Sim");
    member("00003", "BRUNO", "00001", "Não");  // not a union member
    member("00004", "DORA", "00002", "Sim");   // another company
    // CARLOS gets two charges, 10.10 + 5.05 = 15.15, the amount the grid proposes for him. DORA
    // gets 7, and ANA none, so any amount she shows has to come from a stored document or from
    // typing.
    TestDatabase::Exec(QStringLiteral("Insert Into ASS_PLC (ID_ASS, ID_PLC, VLR) Values ('00001', '00001', 10.10), "
                                      "('00001', '00002', 5.05), ('00004', '00001', 7)"));
    TestDatabase::Exec(QStringLiteral("Update PAR Set EID_TIP_COB = '003', EID_TIP_DOC = '001', EID_PLC = '00001', "
                                      "GID_TIP_COB = '006', GID_TIP_DOC = '001', GID_PLC = '00001'"));
}

void TestCompanyBillingForm::init()
{
    // The member and company tables are not in this list, so a test that adds a row to them has to
    // remove it again, as memberGridTotal does.
    for (const char *table : {"COB_CB", "COB_CB_BX", "COB_CB_ASS", "SEG_HIS"})
        TestDatabase::Exec(QStringLiteral("Delete From ") + QString::fromLatin1(table));
    // With today fixed at 5 March 2010, the form's period runs from 2010-03-01 to 2010-03-31.
    // InsertDocument places its due dates in that month, so they fall inside the period whatever
    // the real date is.
    Clock::Fix(QDateTime(D("05/03/2010"), QTime(10, 0)));
    // Needed for every row, because listReport switches to another user and does not switch back.
    UseBuiltInUser();
    m_msgs = new ScriptedMessages;
}

void TestCompanyBillingForm::cleanup()
{
    delete m_msgs;
    m_msgs = nullptr;
    Clock::Fix({});
}

// The twins are opposites in three traits: the guide has an editable reference and a category but
// no member grid, while the company slip has only the grid.
void TestCompanyBillingForm::twins_data()
{
    QTest::addColumn<bool>("guide");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("referenceEditable");
    QTest::addColumn<bool>("category");
    QTest::addColumn<bool>("memberGrid");
    QTest::newRow("company") << false << "E" << "Manutenção de Boletos de Cobrança - Empresas" << false << false
                             << true;
    QTest::newRow("guide") << true << "G" << "Manutenção de Guias de Cobrança de GRCSU - Empresas" << true << true
                           << false;
}

void TestCompanyBillingForm::twins()
{
    QFETCH(bool, guide);
    QFETCH(QString, kind);
    QFETCH(QString, caption);
    QFETCH(bool, referenceEditable);
    QFETCH(bool, category);
    QFETCH(bool, memberGrid);
    // A different kind is put in first, so that the comparison after opening proves the form
    // itself wrote E or G into the shared state.
    AppState().BillingKind = QStringLiteral("A");
    InsertDocument("000001", qPrintable(kind), "00001", 10, "100", "0", "100");
    auto form = OpenTwin(guide);
    QCOMPARE(AppState().BillingKind, kind);
    QCOMPARE(form->windowTitle(), caption);
    QCOMPARE(!form->LineField(QStringLiteral("EditREF"))->isReadOnly(), referenceEditable);
    // A control that a twin lacks is a null pointer, not a hidden widget. Code that touches
    // EditCATEGORIA or G_LISTA_EMPASS must therefore test the twin first, as the category check
    // below does.
    QCOMPARE(form->EditCATEGORIA != nullptr, category);
    QCOMPARE(form->G_LISTA_EMPASS != nullptr, memberGrid);
    // Entry and settling are live; the return files' screen is not
    // registered here.
    QVERIFY(form->B_NOVO->isEnabled());
    QVERIFY(form->B_BAIXAR->isEnabled());
    QVERIFY(!form->B_RETORNO->isEnabled());
    QVERIFY(form->B_IMPRIMIR->isEnabled());
    // The first search only arms the guard: the form opens with an empty list.
    QCOMPARE(Codes(form.get()), QStringList{QString()});
    // One click after opening is enough to list the document.
    form->B_PESQClick();
    QCOMPARE(Codes(form.get()), QStringList{QStringLiteral("000001")});
    // Loading: the category by index, the folder and texts of the type.
    QCOMPARE(form->PAYER->NameEdit->text(), QStringLiteral("ACME LTDA"));
    QCOMPARE(form->EditPMVNOM->text(), QStringLiteral("SINDICATO"));
    if (category)
        QCOMPARE(form->EditCATEGORIA->currentText(), QStringLiteral("Empregados"));
    // Just the start of the label is compared; what follows the amount is left open.
    QVERIFY(form->LabelSLD_BX->text().startsWith(QStringLiteral("Saldo em Aberto:  R$ 100,00")));
}

// Filter 0 asks for open documents, 1 for settled ones, and 2 adds no condition. The conditions
// have a fixed order: period or search text first, then the kind, then the filter.
void TestCompanyBillingForm::searchStatement_data()
{
    QTest::addColumn<bool>("guide");
    QTest::addColumn<bool>("period");
    QTest::addColumn<int>("filter");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expectedWhere");
    QTest::addColumn<QString>("expectedOrder");
    // The second half keeps documents with nothing settled in the list even when their balance is
    // zero or negative.
    const QString open = QStringLiteral(" and ((COB_CB.SLD > '0') or (COB_CB.VLR_BX = '0'))");
    // Value and balance are compared, not the settled amount, so a partial settlement counts: 100
    // against 60. The second half is for documents of value 0, where both are 0 and only a
    // non-zero settled amount tells that something was booked.
    const QString settled = QStringLiteral(
        " and ((COB_CB.VLR <> COB_CB.SLD) or (COB_CB.VLR = 0 and COB_CB.SLD = 0 and COB_CB.VLR_BX <> 0))");
    const QString period = QStringLiteral(" and (COB_CB.DAT_V >= '2010-03-01') and (COB_CB.DAT_V <= '2010-03-31')");
    QTest::newRow("company empty text") << false << true << 0 << 0 << "" << period + " and (COB_CB.TIP = 'E')" + open
                                        << "Order By COB_CB.ID_COB_CB, DAT_V";
    QTest::newRow("guide settled, no period") << true << false << 1 << 0 << "" << " and (COB_CB.TIP = 'G')" + settled
                                              << "Order By COB_CB.ID_COB_CB, DAT_V";
    // The quote is escaped with a backslash, so O'B reaches the server as O\'B, and the percent
    // sign at the end makes it a search by beginning.
    QTest::newRow("company name with a quote")
        << false << false << 2 << 2 << "O'B" << "and (EMP.NOM LIKE 'O\\'B%') and (COB_CB.TIP = 'E')"
        << "Order By EMP.NOM, COB_CB.DAT_V";
    QTest::newRow("due date complete") << true << false << 2 << 12 << "12/03/2010"
                                       << "and (COB_CB.DAT_V = '2010-03-12') and (COB_CB.TIP = 'G')"
                                       << "Order By COB_CB.DAT_V";
    // "12/03" has no year, so the date condition is dropped and not guessed, while the order by
    // due date stays. The same column with a full date gives an equality in year-month-day form.
    QTest::newRow("due date incomplete") << true << false << 2 << 12 << "12/03" << " and (COB_CB.TIP = 'G')"
                                         << "Order By COB_CB.DAT_V";
    // The typed "ref" is turned into capitals before it goes into the statement.
    QTest::newRow("history searches the payer message")
        << false << false << 2 << 8 << "ref" << "and (COB_CB.MSG_SAC LIKE 'REF%') and (COB_CB.TIP = 'E')"
        << "Order By COB_CB.MSG_SAC, COB_CB.DAT_V";
}

void TestCompanyBillingForm::searchStatement()
{
    QFETCH(bool, guide);
    QFETCH(bool, period);
    QFETCH(int, filter);
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(QString, expectedWhere);
    QFETCH(QString, expectedOrder);
    auto form = OpenTwin(guide);
    form->CB_PER->setChecked(period);
    form->CB_COB->setCurrentIndex(filter);
    // The search runs once with empty text and then with the text under test; the statement is
    // read after the second one.
    Search(form.get(), column, QString());
    Search(form.get(), column, text);
    const QString sql = form->LastListStatement();
    // As an inner join, it drops documents whose company has no row in EMP, which statusAndFilters
    // checks with real data.
    QVERIFY2(sql.contains(QStringLiteral("INNER JOIN EMP ON COB_CB.ID_EMPASS = EMP.ID_EMP")), qPrintable(sql));
    // The cut comes after the blank behind 1=1. A text condition follows directly and starts with
    // "and", whereas the others bring a blank of their own, hence the leading blank in some
    // expected values.
    const QString where = sql.section(QStringLiteral("Where 1=1 "), 1).section(QLatin1Char('\n'), 0, 0);
    QCOMPARE(where, expectedWhere);
    // Everything after the first line break is taken, so the statement has to keep its select,
    // joins and conditions on one line and the order on the next.
    QCOMPARE(sql.section(QLatin1Char('\n'), 1), expectedOrder);
    // No search here may raise a message, the incomplete date included.
    QCOMPARE(m_msgs->texts(), QStringList{});
}

void TestCompanyBillingForm::invertedPeriodIsRefused()
{
    InsertDocument("000001", "E", "00001", 10, "100", "0", "100");
    auto form = OpenTwin(false);
    // The document is searched for with a valid period first, so the blank list at the end shows
    // that a refused search also empties the grid and leaves no old rows standing.
    form->B_PESQClick();
    form->EditDAT_I->setDate(D("31/03/2010"));
    form->EditDAT_F->setDate(D("01/03/2010"));
    form->B_PESQClick();
    QVERIFY(!m_msgs->texts().isEmpty());
    // The message may come more than once, so the test asks for at least one and for no other
    // text.
    for (const QString &text : m_msgs->texts())
        QCOMPARE(text, QStringLiteral("Data Inicial Maior que Final! Favor Verificar."));
    QCOMPARE(Codes(form.get()), QStringList{QString()});
}

// The expected flags follow from the two filter conditions. With a fine, 100 against a balance of
// 102 differs, so the document is listed under settled though nothing was paid. With a balance of
// -5 the open filter still matches, because the settled amount is 0. Value 0 with nothing settled
// fails both halves of the settled condition. The status is independent of this double listing: of
// these rows, just the fully settled one reads "Baixado".
void TestCompanyBillingForm::statusAndFilters_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("settled");
    QTest::addColumn<QString>("balance");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("underOpen");
    QTest::addColumn<bool>("underSettled");
    QTest::newRow("unpaid") << "100" << "0" << "100" << "Em Aberto" << true << false;
    QTest::newRow("partly settled") << "100" << "40" << "60" << "Em Aberto" << true << true;
    QTest::newRow("unpaid with a fine") << "100" << "0" << "102" << "Em Aberto" << true << true;
    QTest::newRow("value 0") << "0" << "0" << "0" << "Em Aberto" << true << false;
    QTest::newRow("negative balance") << "100" << "0" << "-5" << "Em Aberto" << true << true;
    QTest::newRow("fully settled") << "100" << "100" << "0" << "Baixado" << false << true;
}

void TestCompanyBillingForm::statusAndFilters()
{
    QFETCH(QString, value);
    QFETCH(QString, settled);
    QFETCH(QString, balance);
    QFETCH(QString, status);
    QFETCH(bool, underOpen);
    QFETCH(bool, underSettled);
    InsertDocument("000001", "E", "00001", 10, qPrintable(value), qPrintable(settled), qPrintable(balance));
    // Beside it: a guide, and a slip of a company no longer registered.
    InsertDocument("000002", "G", "00001", 10, "100", "0", "100");
    InsertDocument("000003", "E", "00099", 10, "100", "0", "100");
    auto form = OpenTwin(false);
    form->B_PESQClick();
    // Index 2 lists the document in every case; the other two take their expectation from the data
    // row.
    const QList<QPair<int, bool>> filters = {{0, underOpen}, {1, underSettled}, {2, true}};
    for (const auto &[index, listed] : filters) {
        form->CB_COB->setCurrentIndex(index);
        form->B_PESQClick();
        // Comparing the whole list also proves that 000002, of the other kind, and 000003, whose
        // company does not exist, stay out under each filter.
        QCOMPARE(Codes(form.get()), listed ? QStringList{QStringLiteral("000001")} : QStringList{QString()});
        // Cell takes the column first, so this is the status in the first data row. Without a
        // listed document that row is blank and there is nothing to compare.
        if (listed)
            QCOMPARE(form->Cell(7, 1), status);
    }
}

// The million is there to show the two number formats: list cells are written without thousands
// separators, the sum labels with them.
void TestCompanyBillingForm::listCellsAndSums()
{
    InsertDocument("000001", "E", "00001", 10, "100.10", "40.05", "60.05", "NF 12");
    InsertDocument("000002", "E", "00002", 11, "0.20", "0", "0.20");
    InsertDocument("000003", "E", "00001", 12, "1000000.01", "0", "1000000.01");
    auto form = OpenTwin(false);
    form->CB_COB->setCurrentIndex(2);
    form->B_PESQClick();
    form->B_PESQClick();
    // The fourth column shows the document number if there is one, as with "NF 12"; otherwise it
    // falls back to the company's CNPJ.
    QCOMPARE(GridRows(form.get()),
             (QStringList{QStringLiteral("000001|ACME LTDA|CONTRIBUICAO|NF 12|10/03/2010|100,10|60,05|Em Aberto"),
                          QStringLiteral("000002|BETA O'BRIEN|CONTRIBUICAO|22333444000190|11/03/2010|0,20|0,20|Em "
                                         "Aberto"),
                          QStringLiteral("000003|ACME LTDA|CONTRIBUICAO|11222333000181|12/03/2010|1000000,01|"
                                         "1000000,01|Em Aberto")}));
    // Sum of the balances: 60.05 + 0.20 + 1000000.01 = 1000060.26.
    QCOMPARE(form->LabelREC->text(), QStringLiteral("1.000.060,26"));
    QCOMPARE(form->LabelREC_L->text(), QStringLiteral("40,05"));
    // Sum of the values: 100.10 + 0.20 + 1000000.01 = 1000100.31, which is the balances plus the
    // 40.05 settled.
    QCOMPARE(form->ListValues(), Amount::fromText(u"1000100,31"));
}

void TestCompanyBillingForm::billingTypeKindAfterMemberForm()
{
    auto form = OpenTwin(true);
    // Opening the guide form set the kind to G; this overwrites it, as another form open at the
    // same time would.
    AppState().BillingKind = QStringLiteral("A");
    form->B_PESQClick();
    // The pair's look-up sets the form's own kind before the picker checks it.
    form->TIP_COB->SetCode(QStringLiteral("6"));
    form->TIP_COB->CodeExit();
    QCOMPARE(AppState().BillingKind, QStringLiteral("G"));
}

void TestCompanyBillingForm::verCobrancaTexts_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("bankMemo");
    QTest::addColumn<QString>("payerMemo");
    QTest::newRow("1000 at 2 % a month") << "003" << "1000,00" << "SINDICATO" << "NAO RECEBER APOS" << "OBRIGADO";
    QTest::newRow("folder missing") << "005" << "1000,00" << "" << "" << "";
    QTest::newRow("empty type") << "" << "1000,00" << "" << "" << "";
}

// Value, due date and type are put on the screen before VerCobranca, because it builds its texts
// from them. For a type without a folder, or no type, the folder and both memos must come out
// empty.
void TestCompanyBillingForm::verCobrancaTexts()
{
    QFETCH(QString, type);
    QFETCH(QString, value);
    QFETCH(QString, folder);
    QFETCH(QString, bankMemo);
    QFETCH(QString, payerMemo);
    auto form = OpenTwin(false);
    form->AmountField(QStringLiteral("EditVLR"))->SetValue(Amount::fromText(value));
    qobject_cast<QDateEdit *>(form->Field(QStringLiteral("EditDAT_V")))->setDate(D("10/05/2024"));
    form->TIP_COB->ShowCode(type);
    form->VerCobranca();
    QCOMPARE(form->EditPMVNOM->text(), folder);
    // The folder's id has to be empty together with its name, so that a folder not found leaves no
    // code behind.
    QCOMPARE(form->FolderId().isEmpty(), folder.isEmpty());
    QCOMPARE(form->FieldValue(QStringLiteral("EditMSG_COB")), bankMemo);
    QCOMPARE(form->FieldValue(QStringLiteral("EditMSG_SAC")), payerMemo);
    if (type == QLatin1String("003")) {
        const BillingDocument doc = form->ScreenDocument();
        // The fine is 2 % of 1000,00 = 20,00, charged once after the due date.
        QCOMPARE(doc.fineInstruction, QStringLiteral("MULTA  DE  R$      20,00  APÓS  10/05/2024"));
        // The interest is the monthly 2 % spread over 30 days: 20,00 / 30 = 0,666..., rounded to
        // 0,67. The amount is padded on the left, so both texts give it the same width.
        QCOMPARE(doc.interestInstruction, QStringLiteral("JUROS  DE  R$       0,67  AO  DIA"));
    }
}

void TestCompanyBillingForm::memberGrid()
{
    InsertDocument("000001", "E", "00001", 10, "20", "0", "20");
    // Stored members: one marked, one who left the union, one of another company.
    TestDatabase::Exec(QStringLiteral("Insert Into COB_CB_ASS (ID_COB_CB, ID_ASS, VLR) Values ('000001', '00002', "
                                      "12.5), ('000001', '00003', 3), ('000001', '00004', 4.5)"));
    auto form = OpenTwin(false);
    form->B_PESQClick();
    form->B_PESQClick();
    // ANA keeps her stored 12,50 and her mark. CARLOS is not stored, so he is offered unmarked
    // with the sum of his charges. BRUNO and DORA are dropped although rows for them are stored.
    // The order is by name, not by code.
    QCOMPARE(GridMembers(form->G_LISTA_EMPASS),
             (QStringList{QStringLiteral("X|00002|00002|ANA|12,50"), QStringLiteral("|00001|00001|CARLOS|15,15")}));
    // Marking all and clearing first gives a known start of no marks, so the two toggles that
    // follow can be counted.
    form->SB_STudoClick();
    QCOMPARE(form->MarkedMembers().size(), 2);
    form->B_RSelecaoClick();
    QCOMPARE(form->MarkedMembers().size(), 0);
    // Selecting the value cell toggles the mark; opening its editor toggles it again.
    form->G_LISTA_EMPASS->setCurrentCell(1, 4);
    QCOMPARE(form->MarkedMembers().size(), 1);
    form->G_LISTA_EMPASS->editItem(form->G_LISTA_EMPASS->item(1, 4));
    QCOMPARE(form->MarkedMembers().size(), 0);
    // Another company: its members, unmarked.
    form->PAYER->ShowCode(QStringLiteral("00002"));
    // DORA appears with her charge of 7,00, not with the 4,50 stored for her in document 000001.
    QCOMPARE(GridMembers(form->G_LISTA_EMPASS), QStringList{QStringLiteral("|00004|00004|DORA|7,00")});
    // A company without union members: one empty row, marking does nothing.
    form->PAYER->ShowCode(QStringLiteral("00003"));
    QCOMPARE(GridMembers(form->G_LISTA_EMPASS), QStringList{QStringLiteral("||||")});
    form->SB_STudoClick();
    QCOMPARE(GridMembers(form->G_LISTA_EMPASS), QStringList{QStringLiteral("||||")});
    // With no member marked the total is zero, and it replaces the document's earlier value of 20.
    form->SB_TOTAL_EMPASSClick();
    QCOMPARE(form->AmountField(QStringLiteral("EditVLR"))->Value(), Amount());
}

// The total is taken from the marked rows as they stand in the grid, typed amounts included, and
// goes into the value. The balance is then worked out again from the amount already settled.
void TestCompanyBillingForm::memberGridTotal()
{
    TestDatabase::Exec(QStringLiteral("Insert Into ASS (ID_ASS, MAT, NOM, ID_EMP, ASS_SIN, DAT_C, DAT_F) Values "
                                      "('00005', '00005', 'ZECA', '00001', 'Sim', CURRENT_DATE, CURRENT_DATE)"));
    InsertDocument("000001", "E", "00001", 10, "20", "5", "15");
    auto form = OpenTwin(false);
    form->B_PESQClick();
    form->B_PESQClick();
    form->SB_STudoClick();
    // ANA has no charges and nothing stored, so without this amount the total would leave her out
    // like ZECA. It has to be typed before the total is taken.
    form->G_LISTA_EMPASS->item(0, 4)->setText(QStringLiteral("4,95"));
    form->SB_TOTAL_EMPASSClick();
    // ZECA has no charges ("0,00"): unmarked and left out.
    QCOMPARE(GridMembers(form->G_LISTA_EMPASS),
             (QStringList{QStringLiteral("X|00002|00002|ANA|4,95"), QStringLiteral("X|00001|00001|CARLOS|15,15"),
                          QStringLiteral("|00005|00005|ZECA|0,00")}));
    // 4,95 + 15,15 = 20,10.
    QCOMPARE(form->AmountField(QStringLiteral("EditVLR"))->Value(), Amount::fromText(u"20,10"));
    // The new value less the 5 already settled: 20,10 - 5,00 = 15,10.
    QCOMPARE(form->AmountField(QStringLiteral("EditSLD"))->Value(), Amount::fromText(u"15,10"));
    // init does not empty the member table, so the extra member is removed here to keep him out of
    // other grids of company 00001.
    TestDatabase::Exec(QStringLiteral("Delete From ASS Where ID_ASS = '00005'"));
}

// No document exists here, so the search leaves the form without a company and the button must
// answer with a single message.
void TestCompanyBillingForm::memberGridWithoutCompany()
{
    auto form = OpenTwin(false);
    form->B_PESQClick();
    form->SB_EMPASSClick();
    QCOMPARE(m_msgs->texts(), QStringList{QStringLiteral("Atenção!Empresa deve ser informada!")});
}

void TestCompanyBillingForm::contactBox()
{
    InsertDocument("000001", "G", "00001", 10, "20", "0", "20");
    auto form = OpenTwin(true);
    form->B_PESQClick();
    form->B_PESQClick();
    form->LabelVERCONTATOClick();
    QCOMPARE(m_msgs->shown().last().caption, QStringLiteral("Consulta Cadastro Geral"));
    // Ten digits are stored for each phone, 1199998888 for the mobile, and the box sets the first
    // two in brackets as the area code. The layout of the rest is not compared.
    QVERIFY2(m_msgs->lastText().startsWith(QStringLiteral("Contato: JOANA  -  Celular: (11)")),
             qPrintable(m_msgs->lastText()));
    QVERIFY(m_msgs->lastText().contains(QStringLiteral("  -  Telefone: (11)")));
}

void TestCompanyBillingForm::listReport_data()
{
    QTest::addColumn<bool>("guide");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("logText");
    QTest::newRow("company") << false << "Listagem de Boletos Empresas" << "3|FBOL_EMP - Imprimindo Dados";
    QTest::newRow("guide") << true << "Listagem de Guias de Cobrança GRCSU - Empresas"
                           << "3|FBOL_GRCSU - Imprimindo Dados";
}

// Three stages use one form: an empty list refuses to print, a filled one prints and writes a log
// row, and a user without the right gets a refusal that is logged too.
void TestCompanyBillingForm::listReport()
{
    QFETCH(bool, guide);
    QFETCH(QString, title);
    QFETCH(QString, logText);
    const char *kind = guide ? "G" : "E";
    auto form = OpenTwin(guide);
    form->B_PESQClick();
    form->B_IMPRIMIRClick();
    QCOMPARE(m_msgs->texts(), QStringList{QStringLiteral("Não é Possivel Imprimir!")});
    InsertDocument("000001", kind, "00001", 10, "100.10", "0", "100.10");
    InsertDocument("000002", kind, "00002", 11, "50", "0", "49.95");
    // The period is switched off before the search, since the report's heading follows the search
    // that filled the list.
    form->CB_PER->setChecked(false);
    form->B_PESQClick();
    const ReportDocument doc = Print(form.get());
    QStringList texts;
    for (const QStringList &line : Lines(doc))
        texts << line.join(QLatin1Char('|'));
    const QString all = texts.join(QLatin1Char('\n'));
    QVERIFY2(all.contains(title), qPrintable(all));
    // Searched without its period: headed by none, and the payer column by the company.
    QVERIFY2(!all.contains(QStringLiteral("Período")), qPrintable(all));
    QVERIFY2(all.contains(QStringLiteral("\"Código\"")), qPrintable(all));
    QVERIFY2(all.contains(QStringLiteral("Código|Empresa|Plano de Contas")), qPrintable(all));
    QVERIFY2(all.contains(QStringLiteral("ACME LTDA")), qPrintable(all));
    // The second document's balance is 49.95 against a value of 50, so the two totals differ and
    // cannot be mistaken for each other: 100.10 + 50 = 150.10 and 100.10 + 49.95 = 150.05.
    QVERIFY2(all.contains(QStringLiteral("150,10")) && all.contains(QStringLiteral("150,05")), qPrintable(all));
    QVERIFY(TestDatabase::Rows(QStringLiteral("Select ID_SEG_FAC, HIS From SEG_HIS")).contains(logText));
    // Without the right: the refusal row and the message.
    AppState().CurrentUserId = QStringLiteral("00001");
    AppState().CurrentUserIdCopy = QStringLiteral("00001");
    // The earlier refusal is cleared so that the exact comparison below sees only the new message.
    m_msgs->clear();
    form->B_IMPRIMIRClick();
    QCOMPARE(m_msgs->texts(), QStringList{QStringLiteral("Usuário não autorizado!")});
    QVERIFY(TestDatabase::Rows(QStringLiteral("Select ID_SEG_FAC, HIS From SEG_HIS"))
                .contains(QStringLiteral("3|Acesso negado ") + TwinOf(guide).formKey + QStringLiteral(" - Imprimir Dados")));
}

void TestCompanyBillingForm::registeredUnderBothNames()
{
    // Must come before the look-ups, which search the registry by name.
    RegisterCompanyBillingForms();
    for (const char *name : {"TFBOL_EMP_P", "TFBOL_GRCSU_P"}) {
        const FormFactory factory = FindForm(QString::fromLatin1(name));
        QVERIFY2(factory, name);
        // Created without a parent, so the smart pointer is free to delete it at the end of each
        // pass.
        std::unique_ptr<QDialog> form(factory(nullptr));
        QVERIFY(qobject_cast<TFBOL_EMP_P *>(form.get()));
    }
}

// Supplies main with the QApplication that widgets need. The moc file has to be included at the
// end because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestCompanyBillingForm)
#include "tst_company_billing_form.moc"
