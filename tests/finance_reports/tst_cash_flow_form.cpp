// The cash flow form on a real database: its defaults, the exclusive
// "Sintético" boxes and the holder box by mode, the titles of each layout,
// the emphasis of the rows that are not details, the sheet read back, the log
// row and a refused period.
#include "app/form_registry.h"
#include "common/app_state.h"
#include "common/clock.h"
#include "common/report/report_preview.h"
#include "common/report/row_source.h"
#include "common/widgets/float_edit.h"
#include "finance_reports/cash_flow_config.h"
#include "finance_reports/cash_flow_report.h"
#include "support/scripted_messages.h"
#include "support/test_database.h"
#include "support/xlsx_reader.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

// Checks the cash flow form from its option boxes to the finished print and sheet. Most tests open
// the form by name, choose the mode and at most one grouping box, click B_IMPRIMIR, and read the
// document that init's interceptor copied into m_shown or the workbook written to a temporary
// folder. The emphasis test instead hands made-up rows straight to the report class, without the
// form. Two entries seeded once, an open credit of 1500 and a settled debit of 300, supply the
// expected amounts. The mode has to be chosen before the holder box, which is disabled in the open
// mode.
void RegisterFinanceReportsForms();

namespace {

// Returned already shown, because isVisible() is false for the controls of a window that was not
// shown. Null when the name is unknown or the factory builds another class.
std::unique_ptr<TFFIN_C7> openForm()
{
    const FormFactory factory = FindForm(QStringLiteral("TFFIN_C7"));
    auto form = std::unique_ptr<TFFIN_C7>(factory ? qobject_cast<TFFIN_C7 *>(factory(nullptr)) : nullptr);
    if (form)
        form->show();
    return form;
}

// The text item showing `text` on the first page.
std::optional<TextItem> item(const ReportDocument &doc, const QString &text)
{
    // Items are variants, so get_if passes over those that are not text. The match is on the whole
    // text and the first one wins, which is why a text looked up should belong to a single row.
    for (const ReportItem &i : doc.page(0).items)
        if (const auto *t = std::get_if<TextItem>(&i); t && t->text == text)
            return *t;
    return std::nullopt;
}

// No type attribute means numeric in an xlsx cell, the same as "n".
bool isNumber(const Cell &cell)
{
    return cell.type.isEmpty() || cell.type == QLatin1String("n");
}

} // namespace

// A function ending in _data feeds the test of the same name, which then runs once for each row,
// with init and cleanup around every run.
class TestCashFlowForm : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void defaultsAndBoxes();
    void layouts_data();
    void layouts();
    void emphasis();
    void sheetReadBack();
    void sheetDayColumnHeadedAsPrinted_data();
    void sheetDayColumnHeadedAsPrinted();
    void refusedPeriodRunsNothing();

private:
    QStringList logRows();
    ReportPreview::Interceptor m_previous;
    // Stays empty when a click printed nothing or wrote a sheet instead.
    std::optional<ReportDocument> m_shown;
};

void TestCashFlowForm::initTestCase()
{
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    AppState().CurrentUserId = QStringLiteral("001");
    // Gives the form its default period of 1 to 31 May 2025, which holds both the due day and the
    // settlement day seeded below.
    Clock::Fix(QDateTime(QDate(2025, 5, 15), QTime(10, 0)));
    RegisterFinanceReportsForms();
    for (const char *picker : {"TFPMV_P", "TFPOR_P"})
        RegisterForm(QString::fromLatin1(picker), [](QWidget *parent) { return new QDialog(parent); });
    TestDatabase::Exec(QStringLiteral("Insert Into PMV (ID_PMV, NOM) Values ('001', 'SEDE')"));
    TestDatabase::Exec(QStringLiteral("Update PAR Set ID_PMV = '001' Where COD = '000'"));
    TestDatabase::Exec(QStringLiteral("Insert Into POR (ID_POR, DES) Values ('00001', 'BANCO')"));
    // The credit is wholly open (SLD 1500, VLR_BX 0) and the debit wholly settled (SLD 0, VLR_BX
    // 300), so each mode finds exactly one of them and the amount tells which.
    TestDatabase::Exec(QStringLiteral(
        "Insert Into LAN (ID_LAN, TIP, ID_PMV, DOC, DAT_V, HIS, VLR, SLD, VLR_BX) Values "
        "('000001', 'C', '001', 'NF1', '2025-05-05', 'Receita', 1500.00, 1500.00, 0), "
        "('000002', 'D', '001', 'NF2', '2025-05-05', 'Despesa', 300.00, 0, 300.00)"));
    // Settled on 6 May but due on the 5th: the differing days let a test tell the settlement
    // column from the due column.
    TestDatabase::Exec(QStringLiteral("Insert Into LAN_BX (ID_LAN_BX, ID_LAN, ID_POR, DAT_B, VLR_B, VLR_S) Values "
                                      "('000001', '000002', '00001', '2025-05-06', 300.00, 300.00)"));
}

void TestCashFlowForm::init()
{
    // Without this the log rows of earlier tests would be added to the one or two a test expects.
    TestDatabase::Exec(QStringLiteral("Delete From SEG_HIS"));
    m_shown.reset();
    m_previous = ReportPreview::SetInterceptor([this](const ReportDocument &doc) { m_shown = doc; });
}

void TestCashFlowForm::cleanup()
{
    // Otherwise the next init would save this test's own interceptor as the one to go back to.
    ReportPreview::SetInterceptor(m_previous);
}

QStringList TestCashFlowForm::logRows()
{
    // Without an Order By the row order is open, so the tests compare the content of a single row
    // and otherwise the number of rows.
    return TestDatabase::Rows(QStringLiteral("Select ID_SEG_FRM, ID_REG, ID_SEG_FAC, HIS From SEG_HIS"));
}

void TestCashFlowForm::defaultsAndBoxes()
{
    auto form = openForm();
    QVERIFY(form);
    QCOMPARE(form->windowTitle(), QStringLiteral("Configuração de Relatórios de Fluxo de Caixa"));
    QCOMPARE(form->RG_TIP->title(), QStringLiteral(" Utilizar Lançamentos "));
    QCOMPARE(form->RG_TIP->ItemText(), QStringLiteral("Liquidados"));
    QVERIFY(form->RG_TIP->isVisible());
    // RG_ORD exists on the form but stays hidden here.
    QVERIFY(!form->RG_ORD->isVisible());
    QCOMPARE(form->Folders()->Codes(), QStringList{"001"});
    QCOMPARE(form->EditSLD->text(), QStringLiteral("0,00"));
    QCOMPARE(form->StartEdit(QStringLiteral("POR"))->text(), QStringLiteral("00000"));

    // The four boxes exclude each other; a ticked box clicked again clears it.
    form->CB_PMV->click();
    QCOMPARE(form->Options().grouping, CashFlowGrouping::Folder);
    // Ticking the second box must untick the first as well as change the option, so both are
    // looked at.
    form->CB_PLC->click();
    QVERIFY(!form->CB_PMV->isChecked());
    QCOMPARE(form->Options().grouping, CashFlowGrouping::Account);
    form->CB_PLC->click();
    QCOMPARE(form->Options().grouping, CashFlowGrouping::None);

    // The holder box only under "Liquidados", cleared by "Em Aberto".
    form->CB_POR->click();
    QCOMPARE(form->Options().grouping, CashFlowGrouping::Holder);
    // Button 0 is "Em Aberto" and button 1 "Liquidados". The holder tick set just above is there
    // to be cleared by this click.
    form->RG_TIP->Button(0)->click();
    QVERIFY(!form->CB_POR->isChecked());
    QVERIFY(!form->CB_POR->isEnabled());
    QCOMPARE(form->Options().mode, CashFlowMode::Open);
    // Going back enables the box again but does not bring its tick back.
    form->RG_TIP->Button(1)->click();
    QVERIFY(form->CB_POR->isEnabled());
    QVERIFY(!form->CB_POR->isChecked());
}

// Mode is the index of the RG_TIP button and box the object name of the grouping to tick, empty
// for the analytic layout. The open rows expect the credit's 1.500,00 and the settled ones the
// debit's 300,00. The holder row uses mode 1, as the box is disabled in mode 0.
void TestCashFlowForm::layouts_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("amount");
    QTest::newRow("analytic open") << 0 << "" << "Fluxo de Caixa - Analítico - Em Aberto" << "Vencimento" << "1.500,00";
    QTest::newRow("analytic settled") << 1 << "" << "Fluxo de Caixa - Analítico - Liquidados" << "Baixa" << "300,00";
    QTest::newRow("folder") << 0 << "CB_PMV" << "Fluxo de Caixa - Sintético - Em Aberto" << "Pastas de Movimentação"
                            << "1.500,00";
    QTest::newRow("account") << 0 << "CB_PLC" << "Fluxo de Caixa - Sintético - Em Aberto" << "Grupos Contábeis"
                             << "1.500,00";
    QTest::newRow("register") << 1 << "CB_CADGER" << "Fluxo de Caixa - Sintético - Liquidados"
                              << "Clientes / Fornecedores" << "300,00";
    QTest::newRow("holder") << 1 << "CB_POR" << "Fluxo de Caixa - Sintético - Liquidados" << "Portadores"
                            << "300,00";
}

void TestCashFlowForm::layouts()
{
    QFETCH(int, mode);
    QFETCH(QString, box);
    QFETCH(QString, title);
    QFETCH(QString, column);
    QFETCH(QString, amount);
    auto form = openForm();
    // Has to come before the box: a later click on "Em Aberto" would clear the holder tick.
    form->RG_TIP->Button(mode)->click();
    if (!box.isEmpty())
        form->findChild<QCheckBox *>(box)->click();
    form->B_IMPRIMIR->click();
    QVERIFY(m_shown);
    QCOMPARE(m_shown->find(title).size(), 1);
    QCOMPARE(m_shown->title(), title); // the preview named after the report
    QCOMPARE(m_shown->find(column).size(), 1);
    QCOMPARE(m_shown->find(QStringLiteral("De 01/05/2025 até 31/05/2025")).size(), 1);
    QCOMPARE(m_shown->find(QStringLiteral("Créditos")).size(), 1);
    const bool analytic = box.isEmpty();
    // The analytic layout has nine columns and prints across the page; the grouped ones print
    // upright.
    QCOMPARE(m_shown->setup().orientation, analytic ? QPageLayout::Landscape : QPageLayout::Portrait);
    // The heading's credits or debits, then the detail's: account and register
    // details need rows of PLC / CADGER the fixture does not have.
    QVERIFY(m_shown->find(amount).size() >= 1);
    // Printing must leave the period on the form as it was.
    QCOMPARE(form->EditDAT_I->date(), QDate(2025, 5, 1));
    QCOMPARE(form->EditDAT_F->date(), QDate(2025, 5, 31));
    QCOMPARE(logRows(), QStringList{"FFIN_C7|QJX|3|Imprimindo Relatorio de Fluxo de Caixa"});
}

// Feeds the report class rows written by hand, so the emphasis rule is tested apart from the
// queries. In the analytic layout a blank folder column makes a row bold and its text wide; in the
// grouped layout a blank day column does.
void TestCashFlowForm::emphasis()
{
    // The values of each row below match these names by position, so HIS_DET, the second, is the
    // folder in the analytic rows.
    const QStringList fields = {"HIS", "HIS_DET", "TIP", "DAT_V", "DAT_B", "VLR", "VLR_B", "SLD", "HIS_GRC"};
    // The fourth row's folder is a single space, which must count as blank. The row after it is an
    // ordinary detail, showing that bold and width are set back. The amounts differ from row to
    // row so that a lookup by text hits the intended one.
    const QList<QVariantList> rows = {
        {"", "", "", "", "", "", "", "", ""},
        {"05/05/2025 ( Segunda-feira )   -   Saldo Inicial  =  0,00", "", "", "", "", "1.500,00", "0,00", "1.500,00", ""},
        {"Receita", "SEDE", "Não", "05/05/2025", "NF1", "1.501,00", "", "1.501,00", ""},
        {"Sem pasta", " ", "Não", "05/05/2025", "NF2", "1.502,00", "", "3.003,00", ""},
        {"Depois", "SEDE", "Não", "05/05/2025", "NF3", "1.503,00", "", "4.506,00", ""}};
    ReportDecoration d;
    d.title = QStringLiteral("Fluxo de Caixa - Analítico - Em Aberto");
    TFFIN_I7 report(d);
    TableRowSource analytic(fields, rows);
    const ReportDocument doc = report.MOD_01(analytic);
    struct Expect {
        const char *text;
        double width; // screen units; 0: not checked
        bool bold;
    };
    // "Receita" has the folder SEDE and keeps the normal 327 units; "Sem pasta" has none and
    // widens to 550 in bold, amounts included.
    for (const Expect &e : {Expect{"05/05/2025 ( Segunda-feira )   -   Saldo Inicial  =  0,00", 550, true},
                            Expect{"1.500,00", 0, true}, Expect{"Receita", 327, false}, Expect{"1.501,00", 0, false},
                            Expect{"Sem pasta", 550, true}, Expect{"1.502,00", 0, true},
                            Expect{"Depois", 327, false}, Expect{"4.506,00", 0, false}}) {
        const std::optional<TextItem> t = item(doc, QString::fromUtf8(e.text));
        // Names the text that was not found, since the loop shares one line for eight cases.
        QVERIFY2(t, e.text);
        QCOMPARE(t->style.font.bold(), e.bold);
        if (e.width > 0)
            QCOMPARE(t->rect.width(), TFFIN_I7::Mm(e.width));
    }
    // The folder column itself never turns bold.
    QVERIFY(!item(doc, QStringLiteral("SEDE"))->style.font.bold());

    // Synthetic: a blank day column marks the row.
    const QList<QVariantList> synthetic = {
        {"", "05/05/2025 ( Segunda-feira )   -   Saldo Inicial  =  0,00", "", "", "", "1.500,00", "0,00", "1.500,00", ""},
        {"", "SEDE", "", "05/05/2025", "", "1.500,00", "", "1.500,00", ""}};
    // Here the text sits in HIS_DET. The heading has an empty DAT_V and takes 385 units in bold;
    // the group row has 05/05/2025 and stays at 300.
    TableRowSource groups(fields, synthetic);
    const ReportDocument doc2 = report.MOD_02(groups);
    const auto heading = item(doc2, QStringLiteral("05/05/2025 ( Segunda-feira )   -   Saldo Inicial  =  0,00"));
    QVERIFY(heading && heading->style.font.bold());
    QCOMPARE(heading->rect.width(), TFFIN_I7::Mm(385));
    const auto group = item(doc2, QStringLiteral("SEDE"));
    QVERIFY(group && !group->style.font.bold());
    QCOMPARE(group->rect.width(), TFFIN_I7::Mm(300));
    // Printed with no rows: the header and the column titles.
    TableRowSource none(fields, {});
    const ReportDocument empty = report.MOD_01(none);
    QCOMPARE(empty.pageCount(), 1);
    QCOMPARE(empty.find(QStringLiteral("Fluxo de Caixa - Analítico - Em Aberto")).size(), 1);
    QCOMPARE(empty.find(QStringLiteral("Recibo / NF")).size(), 1);
}

// Writes two sheets from one form, the analytic one and then the one by folder, and reads both
// back.
void TestCashFlowForm::sheetReadBack()
{
    QTemporaryDir dir;
    ReportConfigForm::SetSpreadsheetFolder(dir.path());
    const FileOpener previous = SetFileOpener([](const QString &) { return true; });
    auto form = openForm();
    form->RG_TIP->Button(0)->click();
    form->CB_Excel->setChecked(true);
    form->B_IMPRIMIR->click();
    // CB_Excel is still ticked, so the second click writes another sheet, now grouped.
    form->CB_PMV->click();
    form->B_IMPRIMIR->click();
    SetFileOpener(previous);
    ReportConfigForm::SetSpreadsheetFolder(QString());
    // Time sorting puts the newest first and Reversed turns that round, so files[0] is the
    // analytic sheet and files[1] the grouped one.
    QStringList files = QDir(dir.path()).entryList({QStringLiteral("*.xlsx")}, QDir::Files, QDir::Time | QDir::Reversed);
    QCOMPARE(files.size(), 2);
    // A sheet takes the place of the preview.
    QVERIFY(!m_shown);

    // Analytic, open: nine columns, "Autorização".
    QMap<QString, Cell> cells = readCells(dir.filePath(files[0]));
    QCOMPARE(cells.value("A1").value, QStringLiteral("Fluxo de Caixa  -  De 01/05/2025 até 31/05/2025"));
    QCOMPARE(readStyles(dir.filePath(files[0])).fontOf(cells.value("A1").style).size, 16.0);
    const QStringList headers = {"Pasta de Movimentação", "Exceções", "Histórico", "Vencimento", "Recibo / NF",
                                 "Autorização", "Créditos", "Débitos", "Saldo"};
    // Index 0 is A2 and index 8 is I2.
    for (int c = 0; c < headers.size(); ++c)
        QCOMPARE(cells.value(QString(QLatin1Char('A' + c)) + QStringLiteral("2")).value, headers[c]);
    // The blank row: amounts the number 0.
    QVERIFY(isNumber(cells.value("G3")));
    QCOMPARE(cells.value("G3").value, QStringLiteral("0"));
    // The heading, then the detail: amounts without thousands dots as numbers.
    QVERIFY(cells.value("C4").value.startsWith(QStringLiteral("05/05/2025 ( Segunda-feira )")));
    // Printed as 1.500,00; in the sheet the thousands dot would make it text.
    QCOMPARE(cells.value("G4").value, QStringLiteral("1500"));
    QCOMPARE(cells.value("A5").value, QStringLiteral("SEDE"));
    // The day a date cell; the document beside it stays text.
    QCOMPARE(cells.value("D5").value, SheetDateValue(QStringLiteral("05/05/2025")));
    // The cell value is a plain day number, so this format is what makes it read as a date.
    QCOMPARE(readStyles(dir.filePath(files[0])).formatOf(cells.value("D5").style), QStringLiteral("dd/mm/yyyy"));
    QVERIFY(!isNumber(cells.value("E5")));
    QCOMPARE(cells.value("E5").value, QStringLiteral("NF1"));
    QVERIFY(isNumber(cells.value("I5")));
    QCOMPARE(cells.value("I5").value, QStringLiteral("1500"));
    // Row 7 closes the sheet's data after the blank row, the day's heading and the detail. The
    // start of the label is compared, not the rest of it.
    QVERIFY(cells.value("C7").value.startsWith(QStringLiteral("TOTAL  GERAL     >>>     Saldo Inicial  =  0,00")));

    // Synthetic by folder: the group title in column 1, five columns.
    cells = readCells(dir.filePath(files[1]));
    const QStringList synthetic = {"Pastas de Movimentação", "Vencimento", "Créditos", "Débitos", "Saldo"};
    for (int c = 0; c < synthetic.size(); ++c)
        QCOMPARE(cells.value(QString(QLatin1Char('A' + c)) + QStringLiteral("2")).value, synthetic[c]);
    // Row 5 is again the first detail, with the folder name now in the column the group title
    // heads.
    QCOMPARE(cells.value("A5").value, QStringLiteral("SEDE"));
    QCOMPARE(cells.value("B5").value, SheetDateValue(QStringLiteral("05/05/2025")));
    QVERIFY(isNumber(cells.value("C5")));
    QCOMPARE(cells.value("C5").value, QStringLiteral("1500"));
    // No sixth column: the headers end at E.
    QVERIFY(!cells.contains(QStringLiteral("F2")));
    QCOMPARE(logRows().size(), 2);
}

// Each mode is tried with and without a grouping. The expected date is the credit's due day for
// mode 0 and the debit's settlement day for mode 1.
void TestCashFlowForm::sheetDayColumnHeadedAsPrinted_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("box"); // the grouping ticked; none: analytic
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("date");
    QTest::newRow("open: due day") << 0 << "" << "Vencimento" << "05/05/2025";
    QTest::newRow("settled: settlement day") << 1 << "" << "Baixa" << "06/05/2025";
    QTest::newRow("synthetic open: due day") << 0 << "CB_PMV" << "Vencimento" << "05/05/2025";
    QTest::newRow("synthetic settled: settlement day") << 1 << "CB_PMV" << "Baixa" << "06/05/2025";
}

// The sheet heads its day column as the print does, and both head a settled
// flow's "Baixa", analytic or synthetic.
void TestCashFlowForm::sheetDayColumnHeadedAsPrinted()
{
    QFETCH(int, mode);
    QFETCH(QString, box);
    QFETCH(QString, day);
    QFETCH(QString, date);
    auto form = openForm();
    form->RG_TIP->Button(mode)->click();
    if (!box.isEmpty())
        form->findChild<QCheckBox *>(box)->click();
    form->B_IMPRIMIR->click();
    QVERIFY(m_shown);
    // Checked on the print first; the same form then writes the sheet with the same options.
    QCOMPARE(m_shown->find(day).size(), 1);

    QTemporaryDir dir;
    ReportConfigForm::SetSpreadsheetFolder(dir.path());
    const FileOpener previous = SetFileOpener([](const QString &) { return true; });
    form->CB_Excel->setChecked(true);
    form->B_IMPRIMIR->click();
    // Restored before the checks, since a failed one returns and would leave the opener replaced
    // for later tests.
    SetFileOpener(previous);
    ReportConfigForm::SetSpreadsheetFolder(QString());
    const QStringList files = QDir(dir.path()).entryList({QStringLiteral("*.xlsx")}, QDir::Files);
    QCOMPARE(files.size(), 1);
    const QMap<QString, Cell> cells = readCells(dir.filePath(files[0]));
    // The day follows folder, exceptions and history in the analytic sheet, so it is column D; in
    // a grouped sheet it comes right after the group name, in B.
    const QString column = box.isEmpty() ? QStringLiteral("D") : QStringLiteral("B");
    QCOMPARE(cells.value(column + QStringLiteral("2")).value, day);
    // The detail's day under it is that day.
    QCOMPARE(cells.value(column + QStringLiteral("5")).value, SheetDateValue(date));
}

void TestCashFlowForm::refusedPeriodRunsNothing()
{
    // Rows of earlier tests would hide whether the refused click wrote any.
    TestDatabase::Exec(QStringLiteral("Delete From TMP_FIN"));
    ScriptedMessages messages;
    auto form = openForm();
    // One day before the default start of 1 May, the smallest step that makes the period run
    // backwards.
    form->EditDAT_F->setDate(QDate(2025, 4, 30));
    form->B_IMPRIMIR->click();
    QCOMPARE(messages.texts(), QStringList{"Data inicial maior que a final! Favor verificar."});
    QCOMPARE(messages.shown()[0].caption, QStringLiteral("ATENÇÃO"));
    QCOMPARE(messages.shown()[0].icon, MessageIcon::Error);
    QVERIFY(!m_shown);
    QVERIFY(logRows().isEmpty());
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From TMP_FIN")), QStringLiteral("0"));
    // Same day on both ends: a one-day cash flow.
    form->EditDAT_F->setDate(QDate(2025, 5, 1));
    form->B_IMPRIMIR->click();
    QVERIFY(m_shown);
    // No seeded entry is due or settled on 1 May, so these three rows are there without any
    // detail.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From TMP_FIN")), QStringLiteral("3"));
}

// The moc include must follow, as the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestCashFlowForm)
#include "tst_cash_flow_form.moc"
