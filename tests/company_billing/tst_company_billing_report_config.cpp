// The company slip and GRCSU guide print configurations on a real database,
// both twins from one table where they share behaviour: kinds and the
// spreadsheet box, the order reset, the range checks and paddings, the
// statements the screen composes, the slip preview, the spreadsheet of a list
// read back, and the access-log row written only when something was printed.
#include "app/data_module.h"
#include "app/form_registry.h"
#include "common/app_state.h"
#include "common/report/report_preview.h"
#include "common/widgets/edit_mask.h"
#include "common/widgets/folder_list.h"
#include "common/widgets/radio_group.h"
#include "company_billing/company_billing_report_config.h"
#include "support/gui_helpers.h"
#include "support/scripted_messages.h"
#include "support/test_database.h"
#include "support/xlsx_reader.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

// Drives the two print forms as a clerk would: sets radio groups, dates and bounds, presses the
// print button, then checks what came out. Output is caught at four points: preview documents kept
// by an interceptor, messages, the last SQL statement, and rows of the log table. A single set of
// database rows, inserted once, serves all the tests, so the expected pages, names and amounts
// depend on those rows, and a test adding its own must delete it again. The log table and the kept
// previews start empty for each test, and the forms are opened afresh.
void RegisterCompanyBillingForms();

namespace {

// The guide flag selects the twin, the class being the same for both. The period is fixed at April
// 2026 because the issue, due and settlement dates of the inserted rows all lie in that month; a
// row dated outside it could drop out of the lists.
std::unique_ptr<TFBOL_EMP_C> Open(bool guide)
{
    auto form = std::make_unique<TFBOL_EMP_C>(guide ? CompanyReportTwin::GrcsuGuides()
                                                     : CompanyReportTwin::CompanySlips());
    form->show();
    form->EditDAT_I->setDate(QDate(2026, 4, 1));
    form->EditDAT_F->setDate(QDate(2026, 4, 30));
    return form;
}

// Kind goes before order, so the order's click handler judges the order against the kind just
// chosen. To test a kind changed under an order already set, call the kind's handler alone, as the
// order test does.
void Choose(TFBOL_EMP_C *form, int kind, int order = 0)
{
    form->RG_TIP->SetItemIndex(kind);
    form->RG_TIPClick();
    form->RG_ORD->SetItemIndex(order);
    form->RG_ORDClick();
}

// Columns come back joined by "|", ready to compare with one string. On an empty log table
// value(0) gives an empty string, so a missing row shows up as a failed comparison.
QString LastLogRow()
{
    return TestDatabase::Rows("Select ID_SEG_FRM, ID_REG, HIS, ID_SEG_FAC From SEG_HIS").value(0);
}

} // namespace

// Qt Test pairs each slot with the one of the same name ending in _data and runs it once per row,
// with init and cleanup around each of those runs.
class TestCompanyBillingReportConfig : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void twins_data();
    void twins();
    void orderGoesBackToIssueDate();
    void rangeChecks_data();
    void rangeChecks();
    void boundsPadded();
    void statementsFromTheScreen();
    void slipPreviewAndLogRow();
    void guideAndListsPreview_data();
    void guideAndListsPreview();
    void emptyGuidePageSaysSo();
    void spreadsheetReadBack_data();
    void spreadsheetReadBack();
    void registered();

private:
    // The interceptor found in place by init, put back by cleanup.
    ReportPreview::Interceptor m_previous;
    // Copies of the documents sent to preview since init or since the test last cleared the list.
    QList<ReportDocument> m_previews;
};

// A skip here skips the whole class, so without a server no test runs against a missing database.
// Rows are inserted with the referred-to tables first: city and activity, then folder and company,
// then the billing documents and their settlements.
void TestCompanyBillingReportConfig::initTestCase()
{
    if (!TestDatabase::Available())
        QSKIP("no test server");
    QVERIFY(TestDatabase::CreateAndOpen());
    // This id is the second column expected in each log row compared below.
    AppState().CurrentUserId = QStringLiteral("QJX");
    using TestDatabase::Exec;
    Exec("Insert Into CID (ID_CID, NOM, EST) Values ('00001', 'CAMPINAS', 'SP')");
    Exec("Insert Into ATI (ID_ATI, NOM, CNAE) Values ('00001', 'COMERCIO', '4711302')");
    Exec("Insert Into PMV (ID_PMV, NOM, CNPJ, ID_CID) Values ('101', 'SEDE', '12345678000195', '00001')");
    // An update, so it counts on the new database already having parameters row '000'. The folder
    // list of the forms is expected to hold just this folder, 101.
    Exec("Update PAR Set ID_PMV = '101', SIN1 = 'SINDICATO' Where COD = '000'");
    Exec("Insert Into TIP_COB (ID_TIP_COB, DES, ID_PMV, ID_COB_MOE, BAN, AGE, CODCED, CODCED_DIG) Values "
         "('101', 'CAIXA', '101', '9', '1040', '0123', '00001234567', '8')");
    Exec("Insert Into PLC (ID_PLC, DES, CNT) Values ('00001', 'CONTRIBUICAO', '01010000000')");
    Exec("Insert Into EMP (ID_EMP, NOM, CNPJ, ID_CID, ID_ATI, LOGR, NUM, BAI, CEP, DAT_C) Values "
         "('00001', 'ACME', '11222333000181', '00001', '00001', 'RUA A', '10', 'CENTRO', '13010000', CURRENT_DATE), "
         "('00002', 'BETA', '22333444000190', '00001', '00001', 'RUA B', '20', 'BOSQUE', '13020000', CURRENT_DATE)");
    // Two slips (TIP 'E') and one guide (TIP 'G'): open, fully settled and part-paid. Each keeps
    // SLD = VLR - VLR_BX, as in the guide's 80 - 50 = 30. Tests expect these exact states, so a
    // changed amount must be carried into the expected spreadsheet values too.
    Exec("Insert Into COB_CB (ID_COB_CB, TIP, ID_PMV, ID_EMPASS, ID_PLC, DOC, DAT_E, DAT_V, VLR, SLD, VLR_BX, "
         "ID_TIP_COB) Values "
         "('000001', 'E', '101', '00001', '00001', 'D1', '2026-04-01', '2026-04-10', 150, 150, 0, '101'), "
         "('000002', 'E', '101', '00002', '00001', 'D2', '2026-04-02', '2026-04-12', 200.50, 0, 200.50, '101'), "
         "('000003', 'G', '101', '00001', '00001', 'D3', '2026-04-03', '2026-04-15', 80, 30, 50, '101')");
    // Settlements agree with the VLR_BX of their documents: 200.50 for 000002 and 50 for 000003.
    Exec("Insert Into COB_CB_BX (ID_COB_CB_BX, ID_COB_CB, DAT_B, VLR_B, VLR_S) Values "
         "('000001', '000002', '2026-04-20', 200.50, 200.50), ('000002', '000003', '2026-04-21', 50, 50)");
}

// Emptying the log here lets the tests count its rows from zero.
void TestCompanyBillingReportConfig::init()
{
    TestDatabase::Exec(QStringLiteral("Delete From SEG_HIS"));
    m_previews.clear();
    m_previous = ReportPreview::SetInterceptor([this](const ReportDocument &doc) { m_previews.append(doc); });
}

// Qt Test calls this after a failed test as well, so the lambda holding this object's pointer
// doesn't outlive its run.
void TestCompanyBillingReportConfig::cleanup()
{
    ReportPreview::SetInterceptor(m_previous);
}

void TestCompanyBillingReportConfig::twins_data()
{
    QTest::addColumn<bool>("guide");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("kinds");
    QTest::addColumn<QList<int>>("sheetKinds");
    // The last column lists the radio indexes, counted from 0, at which the spreadsheet box may be
    // used. They differ between the twins: index 1 allows it for guides but not for slips, index 4
    // exists for slips only.
    QTest::newRow("slips") << false << "Configuração de Boletos de Cobrança - Empresas" << 8 << QList<int>{2, 3, 4};
    QTest::newRow("guides") << true << "Configuração de Guias de Cobrança GRCSU - Empresas" << 4
                            << QList<int>{1, 2, 3};
}

void TestCompanyBillingReportConfig::twins()
{
    QFETCH(bool, guide);
    QFETCH(QString, caption);
    QFETCH(int, kinds);
    QFETCH(QList<int>, sheetKinds);
    auto form = Open(guide);
    QCOMPARE(form->windowTitle(), caption);
    QCOMPARE(form->Description().kinds.size(), kinds);
    QCOMPARE(form->Folders->Codes(), QStringList{"101"}); // the parameters row's folder
    // An opened form spans the full range: zeros at the start, nines at the end, as wide as the
    // code (5 digits for companies, 11 for accounts).
    QCOMPARE(MaskedText(form->StartEdit("EMP")), QString("00000"));
    QCOMPARE(MaskedText(form->EndEdit("PLC")), QString("99999999999"));
    QVERIFY(!form->CB_Excel->isEnabled());
    for (int k = 0; k < kinds; ++k) {
        // The box is forced on and ticked before each kind. A kind without a spreadsheet must then
        // both disable and untick it, while one with a spreadsheet must leave the tick alone;
        // without this step a box left off by the previous kind would hide a handler that does
        // nothing.
        form->CB_Excel->setEnabled(true);
        form->CB_Excel->setChecked(true);
        Choose(form.get(), k);
        QCOMPARE(form->CB_Excel->isEnabled(), sheetKinds.contains(k));
        QCOMPARE(form->CB_Excel->isChecked(), sheetKinds.contains(k));
    }
}

// Order 2 is valid for some kinds only, and both click handlers must enforce that: the first check
// picks the order under a kind that refuses it, the later ones change the kind while order 2 is
// set.
void TestCompanyBillingReportConfig::orderGoesBackToIssueDate()
{
    auto form = Open(false);
    Choose(form.get(), 0, 2); // "Data de Baixa" with "Boleto de Cobrança"
    QCOMPARE(form->RG_ORD->ItemIndex(), 0);
    Choose(form.get(), 2, 2); // "Cobrança Recebida" takes it
    QCOMPARE(form->RG_ORD->ItemIndex(), 2);
    form->RG_TIP->SetItemIndex(7); // another kind afterwards sets it back
    form->RG_TIPClick();
    QCOMPARE(form->RG_ORD->ItemIndex(), 0);
    // For guides the kind that takes order 2 is index 1, not 2; index 3 sends it back to 0.
    auto guide = Open(true);
    Choose(guide.get(), 1, 2);
    QCOMPARE(guide->RG_ORD->ItemIndex(), 2);
    guide->RG_TIP->SetItemIndex(3);
    guide->RG_TIPClick();
    QCOMPARE(guide->RG_ORD->ItemIndex(), 0);
}

// Each row breaks a single range, so exactly one message is expected. An empty range name stands
// for the period, which is set through the date edits instead of masked bounds.
void TestCompanyBillingReportConfig::rangeChecks_data()
{
    QTest::addColumn<bool>("guide");
    QTest::addColumn<QString>("range");
    QTest::addColumn<QString>("low");
    QTest::addColumn<QString>("high");
    QTest::addColumn<QString>("message");
    QTest::newRow("companies") << false << "EMP" << "00010" << "00002"
                               << "Cadastro Geral inicial maior que o final! Favor verificar.";
    QTest::newRow("accounts") << true << "PLC" << "02000000000" << "01000000000"
                              << "Plano de Contas inicial maior que o final! Favor verificar.";
    QTest::newRow("period") << false << "" << "" << "" << "Data inicial maior que a final! Favor verificar.";
}

// A refused range must stop the print before anything happens: no statement composed, no preview,
// no log row, and the focus moved to the start field of the bad range.
void TestCompanyBillingReportConfig::rangeChecks()
{
    QFETCH(bool, guide);
    QFETCH(QString, range);
    QFETCH(QString, low);
    QFETCH(QString, high);
    QFETCH(QString, message);
    ScriptedMessages messages;
    auto form = Open(guide);
    QWidget *focus = form->EditDAT_I;
    if (range.isEmpty()) {
        // One day past the 30 April end date set on opening.
        form->EditDAT_I->setDate(QDate(2026, 5, 1));
    } else {
        SetMaskedText(form->StartEdit(range), low);
        SetMaskedText(form->EndEdit(range), high);
        focus = form->StartEdit(range);
    }
    form->B_IMPRIMIRClick();
    QCOMPARE(messages.texts(), QStringList{message});
    QCOMPARE(messages.shown().last().caption, QString("ATENÇÃO"));
    QCOMPARE(messages.shown().last().icon, MessageIcon::Error);
    // Asks the form for its own focus child, which Qt keeps even when the window isn't the active
    // one, so the check doesn't depend on the desktop.
    QCOMPARE(form->focusWidget(), focus);
    QVERIFY(form->LastStatement().isEmpty());
    QVERIFY(m_previews.isEmpty());
    QCOMPARE(TestDatabase::Scalar("Select count(*) From SEG_HIS"), QString("0"));
    // Equal bounds pass.
    if (!range.isEmpty()) {
        // The start takes the end's value, for example 00002 to 00002, so the comparison must be
        // strict. A composed statement is proof enough that the check let it through.
        SetMaskedText(form->StartEdit(range), high);
        form->B_IMPRIMIRClick();
        QVERIFY(!form->LastStatement().isEmpty());
    }
}

// The two codes pad on opposite sides. An account code is filled with zeros on the right, 0101
// becoming 01010000000, and a company code on the left, 12 becoming 00012. RangeExit is called
// directly in place of a real focus change.
void TestCompanyBillingReportConfig::boundsPadded()
{
    auto form = Open(false);
    SetMaskedText(form->StartEdit("PLC"), "0101");
    form->RangeExit(form->StartEdit("PLC"));
    QCOMPARE(MaskedText(form->StartEdit("PLC")), QString("01010000000"));
    SetMaskedText(form->EndEdit("EMP"), "12");
    form->RangeExit(form->EndEdit("EMP"));
    QCOMPARE(MaskedText(form->EndEdit("EMP")), QString("00012"));
}

void TestCompanyBillingReportConfig::statementsFromTheScreen()
{
    ScriptedMessages messages;
    auto form = Open(true);
    // Turns the folder selection into an exclusion, hence the <> '101' expected in the statement.
    form->Folders->CB_ECX->setChecked(true);
    // Narrowing one end brings both company bounds into the statement. The account range stays as
    // opened and must add no condition, which the last check on the statement confirms.
    SetMaskedText(form->EndEdit("EMP"), "99998");
    Choose(form.get(), 3, 4); // "Todas as Cobranças" by company
    // Ticking this makes the statement sort by EMPBAI, EMPLOGR although order 4 is chosen.
    form->CB_BAI->setChecked(true);
    form->B_IMPRIMIRClick();
    const QString sql = form->LastStatement();
    QVERIFY2(sql.contains("(COB_CB.ID_EMPASS >= '00000') and (COB_CB.ID_EMPASS <= '99998')"), qPrintable(sql));
    QVERIFY(sql.contains("(COB_CB.TIP = 'G')"));
    QVERIFY(sql.contains("((COB_CB.ID_PMV = PMV.ID_PMV) and ((COB_CB.ID_PMV <> '101'))) Order By EMPBAI, EMPLOGR"));
    QVERIFY(!sql.contains("PLC.CNT >="));
    // The only folder excluded: nothing to print, said instead of an empty list.
    QVERIFY(m_previews.isEmpty());
    QCOMPARE(messages.texts(), QStringList{"Não é Possivel Imprimir!"});
}

void TestCompanyBillingReportConfig::slipPreviewAndLogRow()
{
    auto form = Open(false);
    // Slip, carnet, labels: the open company slip only (the settled one is not printed).
    const QList<QPair<int, int>> pagesByKind = {{0, 1}, {1, 1}, {5, 1}, {6, 1}};
    for (const auto &[kind, pages] : pagesByKind) {
        Choose(form.get(), kind);
        // Cleared per kind, so the size check proves one document for each print and index 0 is
        // the current one.
        m_previews.clear();
        form->B_IMPRIMIRClick();
        QCOMPARE(m_previews.size(), 1);
        QCOMPARE(m_previews[0].pageCount(), pages);
    }
    Choose(form.get(), 0);
    m_previews.clear();
    form->B_IMPRIMIRClick();
    QVERIFY(!m_previews[0].find("ACME").isEmpty());
    QCOMPARE(LastLogRow(), QString("FBOL_EMP_P|QJX|Imprimindo Relatorio de Cobrança de Empresa|3"));
    // Four prints in the loop plus the one just above, each writing its own row.
    QCOMPARE(TestDatabase::Scalar("Select count(*) From SEG_HIS"), QString("5"));
    QCOMPARE(AppState().Tela, QString("FBOL_EMP_C"));
}

void TestCompanyBillingReportConfig::guideAndListsPreview_data()
{
    QTest::addColumn<bool>("guide");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    // The guide page prints unsettled guides only: BETA's, added for it; the
    // lists show the open guide and slip of ACME, the company list both.
    QTest::newRow("guide page") << true << 0 << "BETA";
    QTest::newRow("open guides list") << true << 2 << "ACME";
    QTest::newRow("open slips list") << false << 3 << "ACME";
    QTest::newRow("companies with billing") << false << 7 << "ACME";
}

void TestCompanyBillingReportConfig::guideAndListsPreview()
{
    QFETCH(bool, guide);
    QFETCH(int, kind);
    QFETCH(QString, text);
    ScriptedMessages messages;
    TestDatabase::Exec("Insert Into COB_CB (ID_COB_CB, TIP, ID_PMV, ID_EMPASS, ID_PLC, DOC, DAT_E, DAT_V, VLR, SLD, "
                       "VLR_BX, ID_TIP_COB) Values "
                       "('000009', 'G', '101', '00002', '00001', 'D9', '2026-04-05', '2026-04-20', 60, 60, 0, '101')");
    // The guard deletes the guide even when a failed check returns early. Left behind, it would
    // give the empty guide page test something to print and add a second document to the open
    // guides spreadsheet.
    auto cleanupGuide = qScopeGuard([] { TestDatabase::Exec("Delete From COB_CB Where ID_COB_CB = '000009'"); });
    auto form = Open(guide);
    Choose(form.get(), kind);
    m_previews.clear();
    form->B_IMPRIMIRClick();
    QCOMPARE(messages.texts(), QStringList{});
    QCOMPARE(m_previews.size(), 1);
    QVERIFY(m_previews[0].pageCount() >= 1);
    bool found = false;
    // Looks for the name inside longer texts, since a list may print it together with other data,
    // such as the CNPJ.
    for (const PageText &t : m_previews[0].texts())
        found = found || t.text.contains(text);
    QVERIFY(found);
    QCOMPARE(TestDatabase::Scalar("Select count(*) From SEG_HIS") == QString("0"), false);
}

// No unsettled guide in the selection: the clerk is told, as by the other
// print commands, instead of a blank preview of no page.
void TestCompanyBillingReportConfig::emptyGuidePageSaysSo()
{
    // Guide 000003 is in the period with 30 still open, yet the page is expected to be empty: a
    // part-paid guide isn't printed here, though the open guides list does show it.
    ScriptedMessages messages;
    auto form = Open(true);
    Choose(form.get(), 0);
    m_previews.clear();
    form->B_IMPRIMIRClick();
    QCOMPARE(messages.texts(), QStringList{kNothingToPrintMessage});
    QCOMPARE(messages.shown().first().caption, kAtencao);
    QCOMPARE(m_previews.size(), 0);
}

// Expected amounts are written as the cell stores them, so 200.50 is "200.5". The open guides row
// expects no settlement date even though 000003 has a settlement on 21 April. The log row also
// tells the twins apart, by form code and text.
void TestCompanyBillingReportConfig::spreadsheetReadBack_data()
{
    QTest::addColumn<bool>("guide");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("subtitle");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("company");
    QTest::addColumn<QString>("settled");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("balance");
    QTest::addColumn<QString>("log");
    QTest::newRow("received slips") << false << 2 << "Cobrança Recebida de 01/04/2026 até 30/04/2026" << "000002"
                                    << "BETA / 22333444000190" << "20/04/2026" << "200.5" << "0"
                                    << "FBOL_EMP_P|QJX|Imprimindo Relatorio de Cobrança de Empresa|3";
    QTest::newRow("open guides") << true << 2 << "Cobrança Em Aberto de 01/04/2026 até 30/04/2026" << "000003"
                                 << "ACME / 11222333000181" << "" << "80" << "30"
                                 << "FBOL_GRCSU_P|QJX|Imprimindo Relatorio de GRCSU - Cobrança de Empresa|3";
}

void TestCompanyBillingReportConfig::spreadsheetReadBack()
{
    QFETCH(bool, guide);
    QFETCH(int, kind);
    QFETCH(QString, subtitle);
    QFETCH(QString, code);
    QFETCH(QString, company);
    QFETCH(QString, settled);
    QFETCH(QString, value);
    QFETCH(QString, balance);
    QFETCH(QString, log);
    QTemporaryDir dir;
    ReportConfigForm::SetSpreadsheetFolder(dir.path());
    const FileOpener previous = SetFileOpener([](const QString &) { return true; });
    ScriptedMessages messages;
    auto form = Open(guide);
    Choose(form.get(), kind, 1);
    form->CB_Excel->setChecked(true);
    form->B_IMPRIMIRClick();
    // Both are put back before the first check, because a failed QCOMPARE returns from the
    // function at once and would skip anything placed after it.
    SetFileOpener(previous);
    ReportConfigForm::SetSpreadsheetFolder(QString());
    QVERIFY(m_previews.isEmpty());
    const QStringList files = QDir(dir.path()).entryList({"*.xlsx"}, QDir::Files);
    QCOMPARE(files.size(), 1);
    const QString path = dir.filePath(files[0]);
    const QMap<QString, Cell> cells = readCells(path);
    const Styles styles = readStyles(path);
    QCOMPARE(cells.value("A1").value, QString("Listagem de Boleto de Cobrança - Empresas"));
    QCOMPARE(styles.fontOf(cells.value("A1").style).size, 20.0);
    QVERIFY(styles.fontOf(cells.value("A1").style).bold);
    QCOMPARE(cells.value("A2").value, subtitle);
    QCOMPARE(styles.fontOf(cells.value("A2").style).size, 16.0);
    const QStringList headers = {"Código", "Tipo de Cobrança", "Empresa / CNPJ", "Plano de Contas", "Vencimento",
                                 "Baixa", "Valor", "Valor Baixa", "Saldo"};
    for (int c = 0; c < headers.size(); ++c) {
        // Column letters are counted up from 'A', so the nine headings are read from A3 to I3.
        const QString ref = QString(QChar('A' + c)) + "3";
        QCOMPARE(cells.value(ref).value, headers[c]);
        QVERIFY(styles.fontOf(cells.value(ref).style).bold);
    }
    // One document: the code a text keeping its zeros, the amounts numbers.
    QCOMPARE(cells.value("A4").value, code);
    // In xlsx a cell with no type, or type "n", is a number. A code stored that way would lose its
    // zeros, 000002 becoming 2.
    QVERIFY(cells.value("A4").type != "n" && !cells.value("A4").type.isEmpty());
    QCOMPARE(cells.value("C4").value, company);
    // The settlement date a date cell (its day number), sortable as a date.
    const QDate settledDay = QDate::fromString(settled, "dd/MM/yyyy");
    // Spreadsheet dates count days from 30 December 1899, so 20/04/2026 must be stored as 46132.
    // An empty expected date doesn't parse, and the cell is then compared with the empty text
    // itself.
    QCOMPARE(cells.value("F4").value,
             settledDay.isValid() ? QString::number(QDate(1899, 12, 30).daysTo(settledDay)) : settled);
    QCOMPARE(cells.value("G4").value, value);
    QVERIFY(cells.value("G4").type.isEmpty() || cells.value("G4").type == "n");
    QCOMPARE(cells.value("I4").value, balance);
    QCOMPARE(cells.value("G5").value, QString("Valor Total"));
    QCOMPARE(cells.value("H5").value, QString("Total Baixa"));
    QCOMPARE(cells.value("I5").value, QString("Saldo Total"));
    QVERIFY(styles.fontOf(cells.value("G5").style).bold);
    // Row 5 holds the total headings and row 6 the sums. With a single document in row 4 the sums
    // equal its own value and balance.
    QCOMPARE(cells.value("G6").value, value);
    QCOMPARE(cells.value("I6").value, balance);
    QCOMPARE(LastLogRow(), log);
}

// Registration has to come before the lookup. Each name gives a factory, called here with no
// parent, so the unique_ptr is the sole owner of the dialog. Both names must build the same class,
// with the guide flag set only for the GRCSU one.
void TestCompanyBillingReportConfig::registered()
{
    RegisterCompanyBillingForms();
    for (const char *name : {"TFBOL_EMP_C", "TFBOL_GRCSU_C"}) {
        std::unique_ptr<QDialog> form(FindForm(QString::fromLatin1(name))(nullptr));
        auto *config = qobject_cast<TFBOL_EMP_C *>(form.get());
        QVERIFY(config);
        QCOMPARE(config->Twin().guide, QByteArray(name) == "TFBOL_GRCSU_C");
    }
}

// Supplies a main with the application object the widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in this source rather than in a header.
QTEST_MAIN(TestCompanyBillingReportConfig)
#include "tst_company_billing_report_config.moc"
