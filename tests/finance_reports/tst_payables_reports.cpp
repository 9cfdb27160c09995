// The payables and receivables reports, open and settled, on a real database:
// the statement the form builds, the range checks, the range edits, what is
// listed and totalled, the empty run, the spreadsheet read back, the log row
// and the failures that end a run.
#include "app/data_module.h"
#include "app/form_registry.h"
#include "common/app_state.h"
#include "common/clock.h"
#include "common/report/report_preview.h"
#include "common/report/spreadsheet_export.h"
#include "common/widgets/edit_mask.h"
#include "finance_reports/payables_report_config.h"
#include "finance_reports/settlements_report_config.h"
#include "support/gui_helpers.h"
#include "support/scripted_messages.h"
#include "support/test_database.h"
#include "support/xlsx_reader.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

// Drives the four forms TFFIN_C1 to TFFIN_C4 through their own edits and buttons, then checks what
// comes out: statement, captured page, spreadsheet, messages and SEG_HIS rows. One set of postings
// and settlements is inserted before the first test, under a clock fixed in May 2025, so expected
// lists and totals can be worked out by hand from those inserts. A preview interceptor hands the
// finished document to the test object, and the text helpers search it there. The tests share the
// database and some static settings, so whatever a test renames or redirects has to be put back
// for the next one.
void RegisterFinanceReportsForms();

namespace {

// The form is made without a parent, so the returned pointer is its sole owner. A class name
// without a factory, or one whose form is not a FinanceReportForm, gives null.
std::unique_ptr<FinanceReportForm> openForm(const QString &formClass)
{
    const FormFactory factory = FindForm(formClass);
    return std::unique_ptr<FinanceReportForm>(factory ? qobject_cast<FinanceReportForm *>(factory(nullptr)) : nullptr);
}

// Call this before the action that opens the picker: the lambda runs while the modal is up, when
// the caller is still blocked inside it. `tagSeen` must stay alive until then.
void AnswerPicker(const QString &answer, QString *tagSeen = nullptr)
{
    WhenModalShown([answer, tagSeen](QWidget *modal) {
        if (tagSeen)
            *tagSeen = modal->property("Tag").toString();
        // The choice travels through the application state, not through the dialog's result code.
        // It is set before the dialog closes so that the waiting code finds it, and an empty
        // answer plays the cancelled picker.
        AppState().PickerResult = answer;
        // The unchecked cast holds because initTestCase registers plain QDialogs under the picker
        // names. Even a successful pick ends in reject().
        static_cast<QDialog *>(modal)->reject();
    });
}

// Texts of the page that match `pattern` whole, in page order.
QStringList textsMatching(const ReportDocument &doc, const QString &pattern)
{
    // The group makes both anchors apply to a whole alternation. Without it, "62,00|40,00" would
    // tie ^ to the first choice and $ to the last, and longer texts would slip in.
    const QRegularExpression re(QStringLiteral("^(") + pattern + QStringLiteral(")$"));
    QStringList out;
    for (const PageText &t : doc.texts())
        if (re.match(t.text).hasMatch())
            out << t.text;
    return out;
}

// The number printed after "Quantidade de Registros Listados:".
QString listedCount(const ReportDocument &doc)
{
    // Relies on the number being the text right after its label in page order. A label that is the
    // last text, or no label at all, gives an empty string, which fails the comparison with a
    // count.
    const QList<PageText> texts = doc.texts();
    for (qsizetype i = 0; i + 1 < texts.size(); ++i)
        if (texts[i].text == QLatin1String("Quantidade de Registros Listados:"))
            return texts[i + 1].text;
    return {};
}

// In a sheet's XML the cell type may be left out and then means "n", so both forms count as
// numeric. Dates are stored as serial numbers and pass as well.
bool isNumber(const Cell &cell)
{
    return cell.type.isEmpty() || cell.type == QLatin1String("n");
}

// How openPostingsListedAndTotalled sets up the folder list: Default leaves the form's initial
// 001, All removes it so the list is empty, FirstTwo adds 002, and ExceptFirstTwo uses the same
// two codes with the exception box checked.
enum class Folders { Default, All, FirstTwo, ExceptFirstTwo };

} // namespace

// Lets the enum travel in a QVariant, which addColumn and QFETCH need. The macro specialises a Qt
// template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Folders)

class TestPayablesReports : public QObject {
    Q_OBJECT
private slots:
    // Qt Test finds the private slots by name: a slot ending in _data supplies the rows of its
    // namesake, and init and cleanup run around each row, not just around each function.
    void initTestCase();
    void init();
    void cleanup();
    void formsAndWorkedExample();
    void rangeChecks_data();
    void rangeChecks();
    void rangeEdits_data();
    void rangeEdits();
    void openPostingsListedAndTotalled_data();
    void openPostingsListedAndTotalled();
    void emptyRunSaysSo();
    void settlementsOfThePeriod_data();
    void settlementsOfThePeriod();
    void sheetsReadBack();
    void keyboard();
    void failuresEndTheRunWithoutLogRow();

private:
    void print(FinanceReportForm &form);
    QStringList logRows();
    // The interceptor that was installed before init, kept so that cleanup can put it back.
    ReportPreview::Interceptor m_previous;
    // The last document previewed. It is empty until a run reaches the preview, and a second run
    // in the same test overwrites it.
    std::optional<ReportDocument> m_shown;
    // Counts previews, so a test can tell none from one and one from a repeated run.
    int m_previews = 0;
};

void TestPayablesReports::initTestCase()
{
    // A skip raised here skips the whole class, so a machine without the server reports skipped
    // tests rather than failures.
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    AppState().CurrentUserId = QStringLiteral("001");
    AppState().ReportLogoPath = QStringLiteral("/nonexistent/PAR-LOGO.JPG");
    // The forms take their default period from this date: 15/05/2025 gives 01/05/2025 to
    // 31/05/2025. The tests that leave the period alone depend on it, so moving the date changes
    // their expected lists.
    Clock::Fix(QDateTime(QDate(2025, 5, 15), QTime(10, 0)));
    RegisterFinanceReportsForms();
    // Gives the range edits a modal to open under each picker name; AnswerPicker closes it.
    for (const char *picker : {"TFPMV_P", "TFCADGER_P", "TFPLC_P", "TFPOR_P", "TFCCX_P"})
        RegisterForm(QString::fromLatin1(picker), [](QWidget *parent) { return new QDialog(parent); });
    TestDatabase::Exec(QStringLiteral("Insert Into PMV (ID_PMV, NOM) Values ('001', 'SEDE'), ('002', 'CLUBE'), ('003', 'COLONIA')"));
    // An update changes nothing if the row is absent, so the new database must already hold COD
    // '000'. The RODAPE text is searched for on the printed page.
    TestDatabase::Exec(QStringLiteral("Update PAR Set ID_PMV = '001', RODAPE = 'Sindicato - rodapé' Where COD = '000'"));
    TestDatabase::Exec(QStringLiteral("Insert Into CADGER (ID_CADGER, NOM) Values ('000001', 'FORNECEDOR A'), ('000002', 'CLIENTE B')"));
    // Ranges on accounts work on CNT, while postings refer to ID_PLC. The two numbers part at the
    // fourth digit, 0102 against 0103, which lets a range start separate them.
    TestDatabase::Exec(QStringLiteral("Insert Into PLC (ID_PLC, DES, CNT) Values ('00001', 'ALUGUEL', '01020300001'), "
                                      "('00002', 'ENERGIA', '01030000000')"));
    TestDatabase::Exec(QStringLiteral("Insert Into POR (ID_POR, DES) Values ('00001', 'CAIXA'), ('00005', 'BANCO')"));
    TestDatabase::Exec(QStringLiteral("Insert Into CCX (ID_CCX, DES) Values ('001', 'DINHEIRO'), ('004', 'CHEQUE')"));
    const QString lan = QStringLiteral(
        "Insert Into LAN (ID_LAN, TIP, ID_PMV, ID_CADGER, ID_PLC, DOC, DAT_V, HIS, CTB, VLR, SLD) Values ");
    // Postings 1, 2, 3 and 5 are the open debits due in May. Number 6 is the open credit, 7 falls
    // due in June, and 10 to 12 have a zero balance and exist for the settlement reports. The
    // amounts 0.10, 0.20 and 0.30 have no exact binary form, so a total summed in floating point
    // could drift.
    TestDatabase::Exec(lan + QStringLiteral(
        "('000001', 'D', '001', '000001', '00001', 'NF 1', '2025-05-05', 'Aluguel maio', 'Sim', 0.10, 0.10),"
        "('000002', 'D', '001', '000001', '00002', 'NF 2', '2025-05-10', 'Energia', 'Não', 0.20, 0.20),"
        "('000003', 'D', '002', '000002', '00001', 'NF 3', '2025-05-20', 'Clube', 'Não', 0.30, 0.30),"
        // settled: never listed as open, whatever its due date
        "('000004', 'D', '001', '000001', '00001', 'NF 4', '2025-05-21', 'Quitado', 'Não', 50.00, 0),"
        "('000005', 'D', '003', '000001', '00001', 'NF 5', '2025-05-22', 'Colonia', 'Não', 7.00, 7.00),"
        "('000006', 'C', '001', '000002', '00001', 'FAT 6', '2025-05-12', 'Mensalidade', 'Não', 100.00, 100.00),"
        "('000007', 'D', '001', '000001', '00001', 'NF 7', '2025-06-01', 'Junho', 'Não', 9.00, 9.00),"
        "('000010', 'D', '001', '000001', '00001', 'NF 10', '2025-05-03', 'Pago em duas', 'Não', 100.00, 0),"
        "('000011', 'D', '001', '000001', '00001', 'NF 11', '2025-05-25', 'Pago em junho', 'Não', 30.00, 0),"
        "('000012', 'C', '001', '000002', '00001', 'FAT 12', '2025-05-02', 'Recebido', 'Não', 25.00, 0)"));
    // VLR_S is the sum of the three amounts before it: 60.00 + 2.00 + 0 = 62.00 in the first row
    // and 25.00 + 0 + 1.50 = 26.50 in the last. The reports are expected to total this column, not
    // VLR_B.
    TestDatabase::Exec(QStringLiteral(
        "Insert Into LAN_BX (ID_LAN_BX, ID_LAN, ID_POR, ID_CCX, DOC_B, DAT_B, VLR_B, VLR_BM, VLR_BJ, VLR_S) Values "
        // settled twice in the period, once with a fine
        "('000001', '000010', '00001', '001', 'CHQ 1', '2025-05-10', 60.00, 2.00, 0, 62.00),"
        "('000002', '000010', '00005', '004', 'CHQ 2', '2025-05-20', 40.00, 0, 0, 40.00),"
        // the day after the period
        "('000003', '000011', '00001', '001', 'CHQ 3', '2025-06-01', 30.00, 0, 0, 30.00),"
        "('000004', '000012', '00001', '001', 'REC 4', '2025-05-15', 25.00, 0, 1.50, 26.50)"));
}

void TestPayablesReports::init()
{
    // Leaves the log empty for every data row, so logRows() shows what this row alone wrote.
    TestDatabase::Exec(QStringLiteral("Delete From SEG_HIS"));
    m_shown.reset();
    m_previews = 0;
    // Setting an interceptor returns the one it replaces. The lambda holds `this`, so it must not
    // stay installed after the test object is gone.
    m_previous = ReportPreview::SetInterceptor([this](const ReportDocument &doc) {
        m_shown = doc;
        ++m_previews;
    });
}

void TestPayablesReports::cleanup()
{
    // Runs even when a check has failed and returned early, so the interceptor is put back in that
    // case too.
    ReportPreview::SetInterceptor(m_previous);
}

void TestPayablesReports::print(FinanceReportForm &form)
{
    // click() calls directly connected slots before it returns, so the page, messages and log can
    // be checked on the next line.
    form.B_IMPRIMIR->click();
}

QStringList TestPayablesReports::logRows()
{
    // Each row comes back as its columns joined by "|". The query has no order, so compare it with
    // a single row or just a count; sheetsReadBack uses its own ordered query for several.
    return TestDatabase::Rows(QStringLiteral("Select ID_SEG_FRM, ID_REG, ID_SEG_FAC, HIS From SEG_HIS"));
}

void TestPayablesReports::formsAndWorkedExample()
{
    auto form = openForm(QStringLiteral("TFFIN_C1"));
    QVERIFY(form);
    form->show();
    QCOMPARE(form->windowTitle(), QStringLiteral("Configuração de Relatórios de Contas a Pagar"));
    // A child of a hidden window is never visible, so this check means something only because the
    // form was shown first.
    QVERIFY(!form->RG_TIP->isVisible());
    QCOMPARE(form->RG_ORD->title(), QStringLiteral(" Ordem de Lançamentos "));
    QCOMPARE(form->EditEXP->currentText(), QStringLiteral("Todos"));
    QCOMPARE(form->EditDAT_I->date(), QDate(2025, 5, 1));
    QCOMPARE(form->EditDAT_F->date(), QDate(2025, 5, 31));
    QCOMPARE(form->Folders()->Codes(), QStringList{QStringLiteral("001")});
    // An edit left untouched stands for the lowest bound: zeros over the full eleven digits of an
    // account number.
    QCOMPARE(form->StartBound(QStringLiteral("PLC")), QStringLiteral("00000000000"));

    // No posting was inserted for 2024. This part looks only at the statement, which is kept
    // whatever the run finds.
    form->EditDAT_I->setDate(QDate(2024, 5, 1));
    form->EditDAT_F->setDate(QDate(2024, 5, 31));
    print(*form);
    // The second line of the statement is its whole Where clause. Untouched ranges add no
    // condition, so just the joins, period, open balance, type and folder remain. value(1) gives
    // an empty string if there is no second line, so the comparison fails instead of reading past
    // the end.
    QCOMPARE(form->LastStatement().split(QLatin1Char('\n')).value(1),
             QStringLiteral("Where (LAN.ID_CADGER = CADGER.ID_CADGER) and (LAN.DAT_V between '2024-05-01' and "
                            "'2024-05-31') and (LAN.ID_PLC = PLC.ID_PLC) and (LAN.SLD > 0) and (LAN.TIP = 'D') and "
                            "((LAN.ID_PMV = PMV.ID_PMV) and ((LAN.ID_PMV = '001'))) Order By LAN.DAT_V"));

    // QVERIFY2 puts the class name in the failure, since the loop itself would not tell which form
    // did not open.
    for (const char *name : {"TFFIN_C2", "TFFIN_C3", "TFFIN_C4"})
        QVERIFY2(openForm(QString::fromLatin1(name)), name);
    auto settled = openForm(QStringLiteral("TFFIN_C4"));
    QCOMPARE(settled->windowTitle(), QStringLiteral("Configuração de Relatórios de Faturas Recebidas"));
    QCOMPARE(settled->RG_ORD->title(), QStringLiteral(" Ordenado Por "));
}

void TestPayablesReports::rangeChecks_data()
{
    QTest::addColumn<QString>("formClass");
    QTest::addColumn<QString>("range");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("message");
    // Holds the object name of the edit expected to have focus after the message. An empty `range`
    // column selects the period check instead of a code range.
    QTest::addColumn<QString>("focus");
    QTest::newRow("payables: general register")
        << "TFFIN_C1" << "CADGER" << "000010" << "000002"
        << "Cadastro Geral inicial maior que o final! Favor verificar." << "EditCADGER_I";
    QTest::newRow("receivables: accounts")
        << "TFFIN_C3" << "PLC" << "02000000000" << "01000000000"
        << "Plano de Contas inicial maior que o final! Favor verificar." << "EditPLC_I";
    QTest::newRow("payments: holders") << "TFFIN_C2" << "POR" << "00005" << "00003"
                                       << "Portador inicial maior que o final! Favor verificar." << "EditPOR_I";
    // The same PLC range is named "Grupo Contábil" on the payments form and "Plano de Contas" on
    // the receivables form, so the label depends on the form as well as on the range.
    QTest::newRow("payments: accounts")
        << "TFFIN_C2" << "PLC" << "02000000000" << "01000000000"
        << "Grupo Contábil inicial maior que o final! Favor verificar." << "EditPLC_I";
    QTest::newRow("receipts: cash composition")
        << "TFFIN_C4" << "CCX" << "009" << "001"
        << "Composição de Caixa inicial maior que o final! Favor verificar." << "EditCCX_I";
    QTest::newRow("receipts: period") << "TFFIN_C4" << "" << "" << ""
                                      << "Data inicial maior que a final! Favor verificar." << "EditDAT_I";
}

void TestPayablesReports::rangeChecks()
{
    QFETCH(QString, formClass);
    QFETCH(QString, range);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    // Has to exist before the run that raises the message, because it records what is shown from
    // then on.
    ScriptedMessages messages;
    auto form = openForm(formClass);
    form->show();
    form->activateWindow();
    // QApplication::focusWidget() is null while no window of the program is active, so the focus
    // check below needs this wait.
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    if (range.isEmpty()) {
        // One day is enough: 02/05 as start against 01/05 as end is already an inverted period.
        form->EditDAT_I->setDate(QDate(2025, 5, 2));
        form->EditDAT_F->setDate(QDate(2025, 5, 1));
    } else {
        SetMaskedText(form->StartEdit(range), start);
        SetMaskedText(form->EndEdit(range), end);
    }
    // A later range also wrong: the first one in the check order is named.
    if (formClass == QLatin1String("TFFIN_C2") && range == QLatin1String("POR")) {
        // Both ranges are now inverted, 00005 to 00003 for the holder and 09000000000 to
        // 01000000000 for the account. The holder message must be the single one shown.
        SetMaskedText(form->StartEdit(QStringLiteral("PLC")), QStringLiteral("09000000000"));
        SetMaskedText(form->EndEdit(QStringLiteral("PLC")), QStringLiteral("01000000000"));
    }
    form->B_IMPRIMIRClick();
    // Exactly one message: the checks stop at the first range that fails.
    QCOMPARE(messages.shown().size(), 1);
    QCOMPARE(messages.shown()[0].caption, QStringLiteral("ATENÇÃO"));
    QCOMPARE(messages.shown()[0].icon, MessageIcon::Error);
    QCOMPARE(messages.lastText(), message);
    // With no focused widget the name becomes an empty string, so the row fails with a readable
    // comparison instead of a null dereference.
    QCOMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), focus);
    // An empty statement shows that the range was refused before any query was built, so there can
    // be no preview and no log row either.
    QVERIFY(form->LastStatement().isEmpty());
    QCOMPARE(m_previews, 0);
    QVERIFY(logRows().isEmpty());
}

void TestPayablesReports::rangeEdits_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("typed");
    // Says whether leaving the edit is expected to open a picker. In these rows that goes with an
    // empty `typed`, and `answer` is then what the picker hands back.
    QTest::addColumn<bool>("picks");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("result");
    // Account numbers are hierarchical and fill with zeros on the right, 0102 becoming
    // 01020000000. The other codes fill on the left, 12 becoming 000012.
    QTest::newRow("account padded on the right") << "EditPLC_F" << "0102" << false << "" << "01020000000";
    // A cancelled picker leaves the widest bound for that side: nines for an end edit, zeros for a
    // start edit, each as long as the code.
    QTest::newRow("account end cancelled") << "EditPLC_F" << "" << true << "" << "99999999999";
    QTest::newRow("account number picked") << "EditPLC_I" << "" << true << "01030000000" << "01030000000";
    QTest::newRow("general register padded") << "EditCADGER_I" << "12" << false << "" << "000012";
    QTest::newRow("general register cancelled") << "EditCADGER_I" << "" << true << "" << "000000";
    QTest::newRow("holder padded") << "EditPOR_F" << "7" << false << "" << "00007";
    QTest::newRow("holder cancelled") << "EditPOR_F" << "" << true << "" << "99999";
    QTest::newRow("cash composition padded") << "EditCCX_I" << "4" << false << "" << "004";
    QTest::newRow("cash composition cancelled") << "EditCCX_F" << "" << true << "" << "999";
}

void TestPayablesReports::rangeEdits()
{
    QFETCH(QString, edit);
    QFETCH(QString, typed);
    QFETCH(bool, picks);
    QFETCH(QString, answer);
    QFETCH(QString, result);
    auto form = openForm(QStringLiteral("TFFIN_C2"));
    form->show();
    auto *e = Child<QLineEdit>(form.get(), edit);
    QVERIFY(e);
    SetMaskedText(e, typed);
    QString tag;
    // The answer must be arranged before RangeExit, which opens the modal and does not return
    // until it closes.
    if (picks)
        AnswerPicker(answer, &tag);
    form->RangeExit(e);
    QCOMPARE(MaskedText(e), result);
    // The form must have set Tag to "2" by the time the picker is shown. Rows without a picker
    // leave the text empty.
    QCOMPARE(tag, picks ? QStringLiteral("2") : QString());
}

void TestPayablesReports::openPostingsListedAndTotalled_data()
{
    QTest::addColumn<QString>("formClass");
    QTest::addColumn<Folders>("folders");
    QTest::addColumn<QString>("exceptions");
    QTest::addColumn<QString>("plcStart");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QString>("total");
    // Postings 1 and 2 give 0.10 + 0.20. Number 4 is due in May in the same folder but has no
    // balance left, and number 7 is due on 01/06.
    QTest::newRow("default folder, settled posting left out")
        << "TFFIN_C1" << Folders::Default << "Todos" << "" << QStringList{"000001", "000002"}
        << "Total à Pagar   R$ 0,30";
    QTest::newRow("only Contábil Sim") << "TFFIN_C1" << Folders::Default << "Sim" << "" << QStringList{"000001"}
                                       << "Total à Pagar   R$ 0,10";
    QTest::newRow("only Contábil Não") << "TFFIN_C1" << Folders::Default << "Não" << "" << QStringList{"000002"}
                                       << "Total à Pagar   R$ 0,20";
    QTest::newRow("two folders: 0,10 + 0,20 + 0,30 exactly")
        << "TFFIN_C1" << Folders::FirstTwo << "Todos" << "" << QStringList{"000001", "000002", "000003"}
        << "Total à Pagar   R$ 0,60";
    QTest::newRow("except two folders") << "TFFIN_C1" << Folders::ExceptFirstTwo << "Todos" << ""
                                        << QStringList{"000005"} << "Total à Pagar   R$ 7,00";
    // An empty folder list means no folder filter, not an empty report: 0.10 + 0.20 + 0.30 + 7.00
    // = 7.60.
    QTest::newRow("the only folder removed: every folder")
        << "TFFIN_C1" << Folders::All << "Todos" << "" << QStringList{"000001", "000002", "000003", "000005"}
        << "Total à Pagar   R$ 7,60";
    // 0103 becomes 01030000000, which is exactly ENERGIA's number, so this row also shows that the
    // start bound is inclusive.
    QTest::newRow("account typed 0103 padded on the right")
        << "TFFIN_C1" << Folders::All << "Todos" << "0103" << QStringList{"000002"} << "Total à Pagar   R$ 0,20";
    QTest::newRow("receivables") << "TFFIN_C3" << Folders::Default << "Todos" << "" << QStringList{"000006"}
                                 << "Total à Receber   R$ 100,00";
}

void TestPayablesReports::openPostingsListedAndTotalled()
{
    QFETCH(QString, formClass);
    QFETCH(Folders, folders);
    QFETCH(QString, exceptions);
    QFETCH(QString, plcStart);
    QFETCH(QStringList, listed);
    QFETCH(QString, total);
    auto form = openForm(formClass);
    form->show();
    FolderList *list = form->Folders();
    if (folders == Folders::All)
        Click(form.get(), QStringLiteral("B_REMOVER"));
    if (folders == Folders::FirstTwo || folders == Folders::ExceptFirstTwo)
        QVERIFY(list->AddCode(QStringLiteral("002")));
    list->CB_ECX->setChecked(folders == Folders::ExceptFirstTwo);
    form->EditEXP->setCurrentText(exceptions);
    if (!plcStart.isEmpty()) {
        // Padded on the right, "0103" lies above every account number beginning 0102.
        SetMaskedText(form->StartEdit(QStringLiteral("PLC")), plcStart);
        // Plays the user leaving the edit, which is the step that pads the typed digits.
        form->RangeExit(form->StartEdit(QStringLiteral("PLC")));
    }
    print(*form);
    // Returns from the test if nothing was previewed, so the dereferences below never touch an
    // empty optional.
    QVERIFY(m_shown);
    // Posting codes are texts of exactly six digits; dates and amounts carry separators and do not
    // match. The comparison also fixes the order, here by due date.
    QCOMPARE(textsMatching(*m_shown, QStringLiteral("\\d{6}")), listed);
    QCOMPARE(listedCount(*m_shown), QString::number(listed.size()));
    QCOMPARE(m_shown->find(total).size(), 1);
    // The cast is unchecked and valid only for forms that are a TFFIN_C1 or derive from it. Any
    // class added to the data rows must meet that.
    const auto *texts = static_cast<TFFIN_C1 *>(form.get());
    QCOMPARE(m_shown->find(texts->Texts().reportTitle).size(), 1);
    // The preview window is named after the report, not its configuration.
    QCOMPARE(m_shown->title(), texts->Texts().reportTitle);
    QCOMPARE(m_shown->find(texts->Texts().counterpartyHeader).size(), 1);
    QCOMPARE(m_shown->find(QStringLiteral("De 01/05/2025 até 31/05/2025")).size(), 1);
    QCOMPARE(m_shown->find(QStringLiteral("Sindicato - rodapé")).size(), 1);
    // One run writes exactly one log row, built from the form's own name and text.
    QCOMPARE(logRows(), QStringList{texts->Texts().formName + QStringLiteral("|QJX|3|") + texts->Texts().logText});
}

// A period without a posting: said, as every report says it, instead of a
// page of headings and a zero total.
void TestPayablesReports::emptyRunSaysSo()
{
    ScriptedMessages messages;
    auto form = openForm(QStringLiteral("TFFIN_C1"));
    form->show();
    form->EditDAT_I->setDate(QDate(2023, 1, 1));
    form->EditDAT_F->setDate(QDate(2023, 1, 31));
    print(*form);
    // The interceptor was not called, so the run ended before a page was handed over.
    QVERIFY(!m_shown);
    QCOMPARE(messages.texts(), QStringList{QStringLiteral("Não é Possivel Imprimir!")});
    QVERIFY(logRows().isEmpty());
}

void TestPayablesReports::settlementsOfThePeriod_data()
{
    QTest::addColumn<QString>("formClass");
    QTest::addColumn<QStringList>("documents");
    QTest::addColumn<QStringList>("settled");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("total");
    // Twice settled, once with a fine: two lines, and the total is their column's sum.
    QTest::newRow("payments") << "TFFIN_C2" << QStringList{"CHQ 1", "CHQ 2"} << QStringList{"62,00", "40,00"}
                              << "Débito" << "Listagem de Pagamentos" << "Total Pago   R$ 102,00";
    // Posting 12 was settled once: 25.00 plus 1.50 in VLR_BJ gives the 26,50 expected both on the
    // line and as the total.
    QTest::newRow("receipts") << "TFFIN_C4" << QStringList{"REC 4"} << QStringList{"26,50"} << "Crédito"
                              << "Recebimentos" << "Total de Recebimentos  R$ 26,50";
}

void TestPayablesReports::settlementsOfThePeriod()
{
    QFETCH(QString, formClass);
    QFETCH(QStringList, documents);
    QFETCH(QStringList, settled);
    QFETCH(QString, header);
    QFETCH(QString, title);
    QFETCH(QString, total);
    auto form = openForm(formClass);
    form->show();
    print(*form);
    QVERIFY(m_shown);
    // The settlement of 01/06 is left out although its posting is due in May.
    QCOMPARE(textsMatching(*m_shown, QStringLiteral("(CHQ|REC) \\d")), documents);
    // 30,00 is in the pattern on purpose: it is the amount of the June settlement, so if that were
    // listed the comparison would fail.
    QCOMPARE(textsMatching(*m_shown, QStringLiteral("62,00|40,00|30,00|26,50")), settled);
    QCOMPARE(m_shown->find(header).size(), 1);
    QCOMPARE(m_shown->find(title).size(), 1);
    QCOMPARE(m_shown->find(total).size(), 1);
    QCOMPARE(listedCount(*m_shown), QString::number(documents.size()));

    // Ordered by holder: BANCO (CHQ 2) before CAIXA (CHQ 1).
    if (formClass == QLatin1String("TFFIN_C2")) {
        // Index 2 is the order by holder. The choice stays set for the next run as well.
        form->RG_ORD->SetItemIndex(2);
        print(*form);
        QCOMPARE(textsMatching(*m_shown, QStringLiteral("CHQ \\d")), (QStringList{"CHQ 2", "CHQ 1"}));
        // A holder range leaves out the other holder's settlement.
        SetMaskedText(form->StartEdit(QStringLiteral("POR")), QStringLiteral("00005"));
        // Only the start is set to 00005; the untouched end leaves the range open upwards. CAIXA,
        // 00001, falls below it, and the total has to shrink with the list.
        print(*form);
        QCOMPARE(textsMatching(*m_shown, QStringLiteral("CHQ \\d")), QStringList{"CHQ 2"});
        QCOMPARE(m_shown->find(QStringLiteral("Total Pago   R$ 40,00")).size(), 1);
    }
}

void TestPayablesReports::sheetsReadBack()
{
    QTemporaryDir dir;
    ReportConfigForm::SetSpreadsheetFolder(dir.path());
    // Replaces the call that would open the finished file in another program and reports success.
    // The former opener is kept for the end of the test.
    const FileOpener previous = SetFileOpener([](const QString &) { return true; });
    ScriptedMessages messages;
    // Empties the folder before each run, so a single file afterwards can only come from that run.
    // No file, or more than one, gives an empty path.
    auto sheet = [&](FinanceReportForm &form) {
        for (const QString &f : QDir(dir.path()).entryList({QStringLiteral("*.xlsx")}, QDir::Files))
            QFile::remove(dir.filePath(f));
        form.CB_Excel->setChecked(true);
        print(form);
        const QStringList files = QDir(dir.path()).entryList({QStringLiteral("*.xlsx")}, QDir::Files);
        return files.size() == 1 ? dir.filePath(files[0]) : QString();
    };

    auto payables = openForm(QStringLiteral("TFFIN_C1"));
    payables->show();
    QVERIFY(payables->Folders()->AddCode(QStringLiteral("002")));
    QString path = sheet(*payables);
    QVERIFY(!path.isEmpty());
    QMap<QString, Cell> cells = readCells(path);
    Styles styles = readStyles(path);
    QCOMPARE(cells.value("A1").value, QStringLiteral("Contas a Pagar  -  De 01/05/2025 até 31/05/2025"));
    QCOMPARE(styles.fontOf(cells.value("A1").style).size, 16.0);
    QVERIFY(styles.fontOf(cells.value("A1").style).bold);
    const QStringList headers = {"Código", "Pasta de Movimentação", "Cadastro Geral", "Plano de Contas", "Histórico",
                                 "Documento", "Vencimento", "Valor", "Saldo"};
    for (int c = 0; c < headers.size(); ++c) {
        // Turns the column index into a letter, so 0 gives A2 and 8 gives I2. Row 1 holds the
        // title, row 2 the headings, and postings start in row 3.
        const Cell cell = cells.value(QString(QLatin1Char('A' + c)) + QStringLiteral("2"));
        QCOMPARE(cell.value, headers[c]);
        QVERIFY(styles.fontOf(cell.style).bold);
    }
    QCOMPARE(cells.value("A3").value, QStringLiteral("000001"));
    // The code must be a text cell, since a number would lose its leading zeros and show 1 instead
    // of 000001.
    QVERIFY(!isNumber(cells.value("A3")));
    QCOMPARE(cells.value("G3").value, SheetDateValue(QStringLiteral("05/05/2025")));
    QVERIFY(isNumber(cells.value("G3"))); // a date cell
    QCOMPARE(cells.value("I3").value, QStringLiteral("0.1"));
    QVERIFY(isNumber(cells.value("I3")));
    QCOMPARE(cells.value("A5").value, QStringLiteral("000003"));
    // Three postings fill rows 3 to 5, so the total stands in row 6.
    QCOMPARE(cells.value("H6").value, QStringLiteral("Total"));
    QVERIFY(styles.fontOf(cells.value("H6").style).bold);
    // Compared as text, so a sum made in binary floating point, which can come out as
    // 0.6000000000000001, would not pass.
    QCOMPARE(cells.value("I6").value, QStringLiteral("0.6"));
    QCOMPARE(logRows().size(), 1);

    // Nothing matches: said, no sheet of headings and a zero total.
    payables->EditDAT_I->setDate(QDate(2023, 1, 1));
    payables->EditDAT_F->setDate(QDate(2023, 1, 31));
    QVERIFY(sheet(*payables).isEmpty());
    QCOMPARE(messages.lastText(), QStringLiteral("Não é Possivel Imprimir!"));
    // Still the one row of the first run: the log is not emptied within a test, and the empty run
    // added nothing.
    QCOMPARE(logRows().size(), 1);

    auto payments = openForm(QStringLiteral("TFFIN_C2"));
    payments->show();
    cells = readCells(sheet(*payments));
    QCOMPARE(cells.value("A1").value, QStringLiteral("Pagamentos  -  De 01/05/2025 até 31/05/2025"));
    QCOMPARE(cells.value("G2").value, QStringLiteral("Composição de Caixa"));
    QCOMPARE(cells.value("J2").value, QStringLiteral("Débito"));
    // This is the settlement's own code, not that of its posting, which is 000010 for both lines.
    QCOMPARE(cells.value("A3").value, QStringLiteral("000001"));
    QCOMPARE(cells.value("I3").value, SheetDateValue(QStringLiteral("10/05/2025")));
    // The first settlement shows 62, fine included, not the 60 of VLR_B.
    QCOMPARE(cells.value("J3").value, QStringLiteral("62"));
    QCOMPARE(cells.value("K4").value, QStringLiteral("BANCO"));
    // Two settlements take rows 3 and 4, so the total moves up to row 5: 62 + 40 = 102.
    QCOMPARE(cells.value("I5").value, QStringLiteral("Total"));
    QCOMPARE(cells.value("J5").value, QStringLiteral("102"));

    auto receipts = openForm(QStringLiteral("TFFIN_C4"));
    receipts->show();
    cells = readCells(sheet(*receipts));
    QCOMPARE(cells.value("A1").value, QStringLiteral("Recebimentos  -  De 01/05/2025 até 31/05/2025"));
    QCOMPARE(cells.value("J2").value, QStringLiteral("Crédito"));

    // The opener and the folder are settings outside this object and outlast the test, so they are
    // put back here.
    SetFileOpener(previous);
    ReportConfigForm::SetSpreadsheetFolder(QString());
    // Four runs but three rows, because the empty payables run wrote none. The order by form makes
    // the comparison independent of how the server returns rows.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_SEG_FRM, HIS From SEG_HIS Order By ID_SEG_FRM")),
             (QStringList{"FFIN_C1|Imprimindo Relatorio de Contas a Pagar",
                          "FFIN_C2|Imprimindo Relatorio de Pagamentos",
                          "FFIN_C4|Imprimindo Relatorio de Recebimentos"}));
}

void TestPayablesReports::keyboard()
{
    auto form = openForm(QStringLiteral("TFFIN_C3"));
    form->show();
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QLineEdit *start = form->StartEdit(QStringLiteral("CADGER"));
    start->setFocus();
    // Focus arrives through the event loop, so this polls instead of checking once.
    QTRY_VERIFY(start->hasFocus());
    QTest::keyClick(start, Qt::Key_Return);
    QVERIFY(!start->hasFocus());
    // Sent to whichever widget Return moved to, so the print shortcut has to work from inside a
    // field.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_I, Qt::ControlModifier);
    // One preview in all, which also shows that Return only moved the focus and did not print.
    QCOMPARE(m_previews, 1);
    QCOMPARE(logRows(), QStringList{"FFIN_C3|QJX|3|Imprimindo Relatorio de Contas a Receber"});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!form->isVisible());
}

void TestPayablesReports::failuresEndTheRunWithoutLogRow()
{
    ScriptedMessages messages;
    auto payments = openForm(QStringLiteral("TFFIN_C2"));
    payments->show();
    TestDatabase::Exec(QStringLiteral("Rename Table LAN_BX To LAN_BX_AWAY"));
    print(*payments);
    // Put back before the first check, since a failing QCOMPARE returns at once and would leave
    // later tests without the table.
    TestDatabase::Exec(QStringLiteral("Rename Table LAN_BX_AWAY To LAN_BX"));
    QCOMPARE(messages.shown().size(), 1);
    QCOMPARE(messages.shown()[0].icon, MessageIcon::Error);
    QCOMPARE(m_previews, 0);
    QVERIFY(logRows().isEmpty());

    // A spreadsheet that cannot be written.
    QTemporaryDir dir;
    // An ordinary file stands where the folder should be, so nothing can be created beneath it.
    // Unlike a read-only folder, this fails for a privileged user too.
    const QString notAFolder = dir.filePath(QStringLiteral("arquivo"));
    QFile file(notAFolder);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    ReportConfigForm::SetSpreadsheetFolder(notAFolder);
    // Drops the message of the first failure, so the count below belongs to the spreadsheet run
    // alone.
    messages.clear();
    auto payables = openForm(QStringLiteral("TFFIN_C1"));
    payables->show();
    payables->CB_Excel->setChecked(true);
    print(*payables);
    ReportConfigForm::SetSpreadsheetFolder(QString());
    QCOMPARE(messages.shown().size(), 1);
    QVERIFY(logRows().isEmpty());
}

// Builds the main function with the application object that widgets need. The .moc include after
// it is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestPayablesReports)
#include "tst_payables_reports.moc"
