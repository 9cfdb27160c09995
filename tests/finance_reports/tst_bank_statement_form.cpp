// The bank statement form on a real database: the preview's texts, the
// spreadsheet read back, the log row, the start date, and the refusals and
// failures that leave the previous scratch rows.
#include "app/data_module.h"
#include "app/form_registry.h"
#include "common/app_state.h"
#include "common/clock.h"
#include "common/report/report_preview.h"
#include "common/report/spreadsheet_export.h"
#include "common/widgets/edit_mask.h"
#include "common/widgets/float_edit.h"
#include "finance_reports/bank_statement_config.h"
#include "support/gui_helpers.h"
#include "support/scripted_messages.h"
#include "support/test_database.h"
#include "support/xlsx_reader.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

// Drives the bank statement form through its print button and checks what each click leaves
// behind. The database, its rows and the form registry are set up once; before each test init
// hooks the preview so that a printed document lands in m_shown, and cleanup unhooks it. A test
// opens the form by name, clicks B_IMPRIMIR, then reads m_shown, the SEG_HIS log, the TMP_FIN rows
// or the written workbook. TMP_FIN is not emptied between tests, so a test that expects it empty
// clears it first.
void RegisterFinanceReportsForms();

namespace {

// Null when the name is not registered or the factory builds another class. The form is made
// without a parent, so the returned pointer is its owner.
std::unique_ptr<TFFIN_C5> openForm()
{
    const FormFactory factory = FindForm(QStringLiteral("TFFIN_C5"));
    return std::unique_ptr<TFFIN_C5>(factory ? qobject_cast<TFFIN_C5 *>(factory(nullptr)) : nullptr);
}

// An xlsx cell without a type attribute is numeric, so an empty type counts as a number just as an
// explicit "n" does.
bool isNumber(const Cell &cell)
{
    return cell.type.isEmpty() || cell.type == QLatin1String("n");
}

// Returns the text that follows the label in the order texts() lists them. Without the label the
// result is empty, which fails the callers' comparison with a count.
QString listedCount(const ReportDocument &doc)
{
    const QList<PageText> texts = doc.texts();
    // Stopping one short keeps texts[i + 1] in range when the label comes last, and an empty list
    // runs no pass.
    for (qsizetype i = 0; i + 1 < texts.size(); ++i)
        if (texts[i].text == QLatin1String("Quantidade de Registros Listados:"))
            return texts[i + 1].text;
    return {};
}

} // namespace

// QtTest runs the tests in the order declared here, not in the order of the bodies below.
class TestBankStatementForm : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void previewTextsAndLogRow();
    void sheetReadBack();
    void countIsOfMovementsOverSeveralHolders();
    void refusedHolderRangeComputesNothing();
    void refusedOpeningBalanceIsAskedFor();
    void databaseErrorKeepsThePreviousRows();

private:
    QStringList logRows();
    ReportPreview::Interceptor m_previous;
    // Empty until a preview is intercepted, so it tells whether anything was printed as well as
    // what.
    std::optional<ReportDocument> m_shown;
};

void TestBankStatementForm::initTestCase()
{
    // A skip in initTestCase skips the whole class.
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    AppState().CurrentUserId = QStringLiteral("001");
    // With today held at 15 May 2025 the form's period comes out as 1 to 31 May, which the
    // expected texts rely on.
    Clock::Fix(QDateTime(QDate(2025, 5, 15), QTime(10, 0)));
    RegisterFinanceReportsForms();
    for (const char *picker : {"TFPMV_P", "TFPOR_P"})
        RegisterForm(QString::fromLatin1(picker), [](QWidget *parent) { return new QDialog(parent); });
    TestDatabase::Exec(QStringLiteral("Insert Into PMV (ID_PMV, NOM) Values ('001', 'SEDE')"));
    TestDatabase::Exec(QStringLiteral("Update PAR Set ID_PMV = '001' Where COD = '000'"));
    TestDatabase::Exec(QStringLiteral("Insert Into POR (ID_POR, DES) Values ('00001', 'BANCO')"));
    TestDatabase::Exec(QStringLiteral("Insert Into CADGER (ID_CADGER, NOM) Values ('000001', 'CLIENTE')"));
    TestDatabase::Exec(QStringLiteral("Insert Into LAN (ID_LAN, TIP, ID_PMV, ID_CADGER, DAT_V, HIS) Values "
                                      "('000001', 'C', '001', '000001', '2025-05-05', 'Receita')"));
    // The one settlement of the shared rows, inside the period. Its 1234.56 also makes a round
    // 1234 with the sheet test's opening balance of -0.56.
    TestDatabase::Exec(QStringLiteral("Insert Into LAN_BX (ID_LAN_BX, ID_LAN, ID_POR, DOC_B, DAT_B, VLR_S) Values "
                                      "('000001', '000001', '00001', 'DEP 1', '2025-05-06', 1234.56)"));
}

void TestBankStatementForm::init()
{
    TestDatabase::Exec(QStringLiteral("Delete From SEG_HIS"));
    m_shown.reset();
    // The document is copied, so it can still be read once the click has returned.
    m_previous = ReportPreview::SetInterceptor([this](const ReportDocument &doc) { m_shown = doc; });
}

// Runs after a failed test too, since a failed check just returns from the test function.
void TestBankStatementForm::cleanup()
{
    ReportPreview::SetInterceptor(m_previous);
}

QStringList TestBankStatementForm::logRows()
{
    return TestDatabase::Rows(QStringLiteral("Select ID_SEG_FRM, ID_REG, ID_SEG_FAC, HIS From SEG_HIS"));
}

void TestBankStatementForm::previewTextsAndLogRow()
{
    auto form = openForm();
    QVERIFY(form);
    form->show();
    QCOMPARE(form->windowTitle(), QStringLiteral("Configuração de Relatórios de Boletim Bancário"));
    QCOMPARE(form->EditSLD->text(), QStringLiteral("0,00"));
    QVERIFY(!form->CB_SLD->isChecked());
    form->B_IMPRIMIR->click();
    QVERIFY(m_shown);
    QCOMPARE(m_shown->find(QStringLiteral("Relatório de Boletim Bancário")).size(), 1);
    QCOMPARE(m_shown->title(), QStringLiteral("Relatório de Boletim Bancário"));
    QCOMPARE(m_shown->find(QStringLiteral("De 01/05/2025 até 31/05/2025")).size(), 1);
    // The amount and the balance after it, with thousands dots.
    QCOMPARE(m_shown->find(QStringLiteral("1.234,56")).size(), 3);
    QCOMPARE(m_shown->find(QStringLiteral("Créditos no Período = 1.234,56")).size(), 1);
    QCOMPARE(m_shown->find(QStringLiteral("000001  ")).size(), 1);
    // The movement counts; the opening, blank and totals lines do not.
    QCOMPARE(listedCount(*m_shown), QStringLiteral("1"));
    // Read after printing: the start stays at 1 May although the opening row is dated the day
    // before.
    QCOMPARE(form->EditDAT_I->date(), QDate(2025, 5, 1));
    QCOMPARE(logRows(), QStringList{"FFIN_C5|QJX|3|Imprimindo Relatorio de Boletim Bancário"});
    // One movement plus the four lines that do not count; the sheet test finds the same five in
    // its rows 3 to 7.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From TMP_FIN Where ID_USR = '001'")),
             QStringLiteral("5"));
}

// Three movements over two holders: one of BANCO from the shared rows, and a debit and a credit of
// CAIXA added here. Each movement shows its holder's name once.
void TestBankStatementForm::countIsOfMovementsOverSeveralHolders()
{
    TestDatabase::Exec(QStringLiteral("Insert Into POR (ID_POR, DES) Values ('00002', 'CAIXA')"));
    TestDatabase::Exec(QStringLiteral("Insert Into LAN (ID_LAN, TIP, ID_PMV, ID_CADGER, DAT_V, HIS) Values "
                                      "('000002', 'D', '001', '000001', '2025-05-07', 'Despesa'), "
                                      "('000003', 'C', '001', '000001', '2025-05-08', 'Receita')"));
    TestDatabase::Exec(QStringLiteral("Insert Into LAN_BX (ID_LAN_BX, ID_LAN, ID_POR, DOC_B, DAT_B, VLR_S) Values "
                                      "('000002', '000002', '00002', 'CX 1', '2025-05-07', 10), "
                                      "('000003', '000003', '00002', 'CX 2', '2025-05-08', 20)"));
    auto form = openForm();
    form->show();
    form->B_IMPRIMIR->click();
    // The added rows go before the first check, because a failed check returns at once and would
    // leave them to the later tests.
    TestDatabase::Exec(QStringLiteral("Delete From LAN_BX Where ID_LAN_BX <> '000001'"));
    TestDatabase::Exec(QStringLiteral("Delete From LAN Where ID_LAN <> '000001'"));
    TestDatabase::Exec(QStringLiteral("Delete From POR Where ID_POR = '00002'"));
    QVERIFY(m_shown);
    QCOMPARE(m_shown->find(QStringLiteral("CAIXA")).size(), 2);
    QCOMPARE(m_shown->find(QStringLiteral("BANCO")).size(), 1);
    QCOMPARE(listedCount(*m_shown), QStringLiteral("3"));
}

void TestBankStatementForm::sheetReadBack()
{
    QTemporaryDir dir;
    ReportConfigForm::SetSpreadsheetFolder(dir.path());
    // The opener just reports success, so the written file is not launched in another program.
    const FileOpener previous = SetFileOpener([](const QString &) { return true; });
    ScriptedMessages messages;
    auto form = openForm();
    form->show();
    form->EditSLD->SetValue(Amount::fromText(u"-0,56"));
    form->CB_Excel->setChecked(true);
    form->B_IMPRIMIR->click();
    // Put back ahead of the checks, so that a failing one cannot leave the opener or the folder
    // changed.
    SetFileOpener(previous);
    ReportConfigForm::SetSpreadsheetFolder(QString());
    const QStringList files = QDir(dir.path()).entryList({QStringLiteral("*.xlsx")}, QDir::Files);
    QCOMPARE(files.size(), 1);
    const QMap<QString, Cell> cells = readCells(dir.filePath(files[0]));
    QCOMPARE(cells.value("A1").value, QStringLiteral("Boletim Bancário  -  De 01/05/2025 até 31/05/2025"));
    const QStringList headers = {"Portador", "Cadastro Geral", "Histórico", "Nº Documento", "Vencimento",
                                 "Baixa", "Tipo", "Valor", "Saldo"};
    // Column letters are counted up from A: index 0 is A2 and index 8 is I2.
    for (int c = 0; c < headers.size(); ++c)
        QCOMPARE(cells.value(QString(QLatin1Char('A' + c)) + QStringLiteral("2")).value, headers[c]);
    // Opening row: an empty amount is the number 0, the balance a number.
    QCOMPARE(cells.value("C3").value, QStringLiteral("Saldo Inicial de Portador(es)"));
    // The day before the period starts. The cell holds a date as a number, and the format checked
    // next is what shows it as a day.
    QCOMPARE(cells.value("F3").value, SheetDateValue(QStringLiteral("30/04/2025")));
    QCOMPARE(readStyles(dir.filePath(files[0])).formatOf(cells.value("F3").style), QStringLiteral("dd/mm/yyyy"));
    QVERIFY(isNumber(cells.value("H3")));
    QCOMPARE(cells.value("H3").value, QStringLiteral("0"));
    QCOMPARE(cells.value("I3").value.toDouble(), -0.56);
    // The movement: 1234,56 as the number 1234.56.
    QCOMPARE(cells.value("A5").value, QStringLiteral("BANCO"));
    QCOMPARE(cells.value("D5").value, QStringLiteral("DEP 1"));
    QVERIFY(isNumber(cells.value("H5")));
    QCOMPARE(cells.value("H5").value, QStringLiteral("1234.56"));
    // -0.56 + 1234.56 = 1234, stored without decimals.
    QCOMPARE(cells.value("I5").value, QStringLiteral("1234"));
    // Totals: the label beside the balance reads as the printed statement's.
    QCOMPARE(cells.value("B7").value, QStringLiteral("Débitos no Período = 0,00"));
    QCOMPARE(cells.value("H7").value, QStringLiteral("Saldo ="));
    // The totals row puts a label in the amount column, which must stay text and not be turned
    // into a number.
    QVERIFY(!isNumber(cells.value("H7")));
    QCOMPARE(cells.value("I7").value, QStringLiteral("1234"));
    QVERIFY(!cells.contains(QStringLiteral("A8")) && !cells.contains(QStringLiteral("H8")));
    QCOMPARE(logRows().size(), 1);
}

void TestBankStatementForm::refusedHolderRangeComputesNothing()
{
    // Earlier tests leave rows here; starting from none, the final count of 0 shows that nothing
    // was computed.
    TestDatabase::Exec(QStringLiteral("Delete From TMP_FIN"));
    ScriptedMessages messages;
    auto form = openForm();
    form->show();
    SetMaskedText(form->StartEdit(QStringLiteral("POR")), QStringLiteral("00005"));
    SetMaskedText(form->EndEdit(QStringLiteral("POR")), QStringLiteral("00003"));
    form->B_IMPRIMIR->click();
    QCOMPARE(messages.texts(), QStringList{"Portador inicial maior que o final! Favor verificar."});
    QVERIFY(!m_shown);
    QVERIFY(logRows().isEmpty());
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From TMP_FIN")), QStringLiteral("0"));
}

// An opening balance that reached its box without the box checking it (put
// there by a program, the focus never in it): the report asks for a valid
// one, with the box's message and the focus on it, and computes nothing.
void TestBankStatementForm::refusedOpeningBalanceIsAskedFor()
{
    TestDatabase::Exec(QStringLiteral("Delete From TMP_FIN"));
    ScriptedMessages messages;
    auto form = openForm();
    form->show();
    form->activateWindow();
    // A widget has the focus only in an active window, so both focus checks below depend on this
    // wait.
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    // setText bypasses the checks made on typing and leaving the box; 123456789 is above the upper
    // limit of 99999999,99.
    form->EditSLD->setText(QStringLiteral("123456789"));
    QVERIFY(!form->EditSLD->hasFocus());
    // click() does not move the focus to the button, so the focus found afterwards was set by the
    // refusal.
    form->B_IMPRIMIR->click();
    QCOMPARE(messages.texts(), QStringList{"Valor deve estar entre -99999999,99 e 99999999,99!"});
    QVERIFY(form->EditSLD->hasFocus());
    QVERIFY(!m_shown);
    QVERIFY(logRows().isEmpty());
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From TMP_FIN")), QStringLiteral("0"));
}

// Prints once to get five good rows, then again with a table renamed away, and expects those rows,
// the start date and the empty log untouched.
void TestBankStatementForm::databaseErrorKeepsThePreviousRows()
{
    auto form = openForm();
    form->show();
    form->B_IMPRIMIR->click();
    // Sorted by COD, so the two readings can be compared as lists.
    const QStringList before = TestDatabase::Rows(QStringLiteral("Select * From TMP_FIN Order By COD"));
    QCOMPARE(before.size(), 5);
    TestDatabase::Exec(QStringLiteral("Delete From SEG_HIS"));
    m_shown.reset();
    // Created after the good run, so it counts the messages of the failing one.
    ScriptedMessages messages;
    TestDatabase::Exec(QStringLiteral("Rename Table COB_CB_BX To COB_CB_BX_AWAY"));
    form->B_IMPRIMIR->click();
    // The table gets its name back before any check can end the test.
    TestDatabase::Exec(QStringLiteral("Rename Table COB_CB_BX_AWAY To COB_CB_BX"));
    QCOMPARE(messages.shown().size(), 1);
    QCOMPARE(messages.shown()[0].icon, MessageIcon::Error);
    QVERIFY(!m_shown);
    QVERIFY(logRows().isEmpty());
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select * From TMP_FIN Order By COD")), before);
    QCOMPARE(form->EditDAT_I->date(), QDate(2025, 5, 1));
}

// The class sits in a .cpp file, so its moc output has to be included here after it.
QTEST_MAIN(TestBankStatementForm)
#include "tst_bank_statement_form.moc"
