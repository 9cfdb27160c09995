// What a report-configuration form can change of the template: right-padded
// ranges, the picker's Tag, bounds left empty, Ctrl+I switched off, the
// access-log record, the sheet's shape, and the folder list under the ranges.
#include "app/data_module.h"
#include "app/form_registry.h"
#include "app/report_config_form.h"
#include "common/app_state.h"
#include "common/report/report_preview.h"
#include "common/widgets/edit_mask.h"
#include "support/gui_helpers.h"
#include "support/scripted_messages.h"
#include "support/test_database.h"
#include "support/xlsx_reader.h"

#include <QCheckBox>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Exercises the options by which a configuration form departs from the usual behaviour of
// ReportConfigForm. HookConfig switches each option on, partly in the description it hands to the
// base class and partly by overriding virtual methods, and the tests then leave its ranges, print,
// export a sheet or edit the folder list. The folder list feeds the statement, so what it holds
// decides which PMV rows reach the sheet. The log table is emptied before each test, and
// AnswerPicker must be armed before the step that opens a picker.
class HookConfig : public ReportConfigForm {
public:
    // The list is added in the constructor body, once the base class has built the form, and
    // StatementLines relies on the pointer from then on.
    HookConfig() : ReportConfigForm(describe()) { folders = AddFolderList(); }

    static ReportConfigDescription describe()
    {
        ReportConfigDescription d;
        d.formName = QStringLiteral("FHOOK_C");
        d.reportFormName = QStringLiteral("FHOOK_I");
        d.caption = QStringLiteral("Configuração de Relatórios de Ganchos");
        d.logForm = QStringLiteral("FHOOK");
        d.logText = QStringLiteral("Imprimindo Relatorio de Ganchos");
        d.listTitle = QStringLiteral("Ganchos");
        // The empty record overrides the default, so the log row of a run has nothing in ID_REG.
        d.logRecord = QString();
        d.printShortcut = false;
        d.kinds = {QStringLiteral("Analítico")};
        d.orders = {QStringLiteral("Código")};
        ReportRange accounts{QStringLiteral("CNT"), QStringLiteral("Seleção de Plano de Contas"),
                             QStringLiteral("Plano de Contas"), 11, QStringLiteral("TFHOOK_P"), QStringLiteral("PLC.CNT")};
        // Account codes are filled up with zeros behind the typed digits: 0102 becomes
        // 01020000000, eleven digits, where the usual padding would put the zeros in front.
        accounts.padRight = true;
        ReportRange ids{QStringLiteral("PLC"), QStringLiteral("Seleção de Contas"), QString(), 5,
                        QStringLiteral("TFHOOK_P"), QStringLiteral("PLC.ID_PLC")};
        // The picker sees this number in its Tag property; the other two ranges leave it at the
        // default and pass 2.
        ids.pickerTag = 3;
        ReportRange holders{QStringLiteral("POR"), QStringLiteral("Seleção de Portadores"), QString(), 5,
                            QStringLiteral("TFHOOK_P"), QStringLiteral("LAN.ID_POR")};
        // A cancelled picker leaves this bound empty instead of filling it with zeros or nines;
        // typed codes are still padded.
        holders.keepEmptyAfterCancel = true;
        d.ranges = {accounts, ids, holders};
        return d;
    }

    FolderList *folders = nullptr;

protected:
    QStringList StatementLines() const override
    {
        // The constant 1.10 gives each listed folder a known amount for the sheet's total. The
        // condition text comes from the folder list, which compares PMV.ID_PMV with itself here
        // and so restricts by the listed codes alone.
        return {QStringLiteral("Select ID_PMV, NOM, 1.10 as VLR From PMV Where ") + folders->Folders(QStringLiteral("PMV"))
                + QStringLiteral(" Order By ID_PMV")};
    }
    QList<SheetColumn> SheetColumns() const override
    {
        // The position in this list is the column number that the totals in SpreadsheetShape refer
        // to: 0 is the code, 1 the amount.
        return {{QStringLiteral("Código"), QStringLiteral("ID_PMV")},
                {QStringLiteral("Valor"), QStringLiteral("VLR"), SheetColumn::Kind::Amount}};
    }
    SheetShape SpreadsheetShape(RowSource *rows) const override
    {
        // Starts from the base shape, which has to supply tables[0] before its totals can be set.
        SheetShape shape = ReportConfigForm::SpreadsheetShape(rows);
        shape.titleSize = 12;
        // The subtitle takes the second row of the sheet and pushes the column headings down to
        // row 3.
        shape.subtitle = QStringLiteral("Subtítulo");
        shape.tables[0].totals = {{{{0, SheetTotalCell::Kind::Text, QStringLiteral("Total")}, {1, SheetTotalCell::Kind::Sum}}}};
        return shape;
    }
    void PreviewReport() override {}
};

void AnswerPicker(const QString &answer, QString *tagSeen = nullptr)
{
    WhenModalShown([answer, tagSeen](QWidget *modal) {
        if (tagSeen)
            *tagSeen = modal->property("Tag").toString();
        // Stored before the dialog closes, because closing it lets the waiting form go on and read
        // the result.
        AppState().PickerResult = answer;
        static_cast<QDialog *>(modal)->reject();
    });
}

} // namespace

class TestReportConfigHooks : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void rangeHooks_data();
    void rangeHooks();
    void ctrlISwitchedOffAndLogRecord();
    void sheetShapeOfTheForm();
    void folderList();

private:
    ReportPreview::Interceptor m_previous;
};

void TestReportConfigHooks::initTestCase()
{
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    AppState().CurrentUserId = QStringLiteral("001");
    RegisterForm(QStringLiteral("TFHOOK_P"), [](QWidget *parent) { return new QDialog(parent); });
    // The folder list's own picker, answered by the test.
    RegisterForm(QStringLiteral("TFPMV_P"), [](QWidget *parent) { return new QDialog(parent); });
    TestDatabase::Exec(QStringLiteral("Insert Into PMV (ID_PMV, NOM) Values ('001', 'SEDE'), ('002', 'CLUBE'), ('003', 'COLONIA')"));
    // Makes CLUBE the default folder, which the folder list is preloaded with.
    TestDatabase::Exec(QStringLiteral("Update PAR Set ID_PMV = '002' Where COD = '000'"));
}

void TestReportConfigHooks::init()
{
    TestDatabase::Exec(QStringLiteral("Delete From SEG_HIS"));
    m_previous = ReportPreview::SetInterceptor([](const ReportDocument &) {});
}

void TestReportConfigHooks::cleanup()
{
    ReportPreview::SetInterceptor(m_previous);
}

void TestReportConfigHooks::rangeHooks_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("picks");
    QTest::addColumn<QString>("pickerAnswer");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("result");
    QTest::newRow("account padded on the right") << "EditCNT_I" << "0102" << false << "" << "" << "01020000000";
    // A cancelled account end is filled with eleven nines, so padding on the right does not alter
    // what a cancel gives.
    QTest::newRow("account end cancelled") << "EditCNT_F" << "" << true << "" << "2" << "99999999999";
    QTest::newRow("account picked") << "EditCNT_I" << "" << true << "01020300001" << "2" << "01020300001";
    QTest::newRow("picker with tag 3") << "EditPLC_I" << "" << true << "00042" << "3" << "00042";
    QTest::newRow("tag 3 range cancelled") << "EditPLC_F" << "" << true << "" << "3" << "99999";
    QTest::newRow("empty bound kept empty") << "EditPOR_I" << "" << true << "" << "2" << "";
    QTest::newRow("kept-empty range still pads") << "EditPOR_F" << "12" << false << "" << "" << "00012";
}

void TestReportConfigHooks::rangeHooks()
{
    QFETCH(QString, edit);
    QFETCH(QString, typed);
    QFETCH(bool, picks);
    QFETCH(QString, pickerAnswer);
    QFETCH(QString, tag);
    QFETCH(QString, result);
    HookConfig form;
    form.show();
    auto *e = Child<QLineEdit>(&form, edit);
    QVERIFY(e);
    SetMaskedText(e, typed);
    // Stays empty when no picker opens, which is what the rows without a pick expect as their tag.
    QString seen;
    if (picks)
        AnswerPicker(pickerAnswer, &seen);
    form.RangeExit(e);
    QCOMPARE(MaskedText(e), result);
    QCOMPARE(seen, tag);
}

void TestReportConfigHooks::ctrlISwitchedOffAndLogRecord()
{
    HookConfig form;
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QLineEdit *start = form.StartEdit(QStringLiteral("CNT"));
    start->setFocus();
    QTRY_VERIFY(start->hasFocus());
    QTest::keyClick(start, Qt::Key_I, Qt::ControlModifier);
    // Nothing may run: neither a statement nor a log row comes from the key.
    QVERIFY(form.LastStatement().isEmpty());
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select count(*) From SEG_HIS")), QStringLiteral("0"));
    // Imprimir itself still runs, and its log row carries the form's record.
    form.B_IMPRIMIRClick();
    QVERIFY(!form.LastStatement().isEmpty());
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_SEG_FRM, ID_REG, ID_SEG_FAC From SEG_HIS")),
             QStringList{QStringLiteral("FHOOK||3")});
}

void TestReportConfigHooks::sheetShapeOfTheForm()
{
    QTemporaryDir dir;
    ReportConfigForm::SetSpreadsheetFolder(dir.path());
    // This opener reports success without starting a program for the file.
    const FileOpener previous = SetFileOpener([](const QString &) { return true; });
    ScriptedMessages messages;
    HookConfig form;
    form.show();
    form.CB_Excel->setChecked(true);
    form.B_IMPRIMIRClick();
    // Both settings outlive the form, so they are put back before the first check; a failing
    // QVERIFY or QCOMPARE returns from the function at once.
    SetFileOpener(previous);
    ReportConfigForm::SetSpreadsheetFolder(QString());

    const QStringList files = QDir(dir.path()).entryList({QStringLiteral("*.xlsx")}, QDir::Files);
    QCOMPARE(files.size(), 1);
    const QString path = dir.filePath(files[0]);
    // Success is news, not a warning, and says where the file went.
    QCOMPARE(messages.shown().size(), 1);
    QCOMPARE(messages.shown().last().icon, MessageIcon::Information);
    QCOMPARE(messages.lastText(), QStringLiteral("Registros exportados com sucesso.\nArquivo: ") + files[0]
                                      + QStringLiteral("\nPasta: ") + QDir::toNativeSeparators(QDir(dir.path()).absolutePath()));
    const QMap<QString, Cell> cells = readCells(path);
    const Styles styles = readStyles(path);
    QCOMPARE(cells.value(QStringLiteral("A1")).value, form.SheetTitle());
    QCOMPARE(styles.fontOf(cells.value(QStringLiteral("A1")).style).size, 12.0);
    QCOMPARE(cells.value(QStringLiteral("A2")).value, QStringLiteral("Subtítulo"));
    QCOMPARE(cells.value(QStringLiteral("A3")).value, QStringLiteral("Código"));
    // The default folder of the parameters row is the one listed.
    QCOMPARE(cells.value(QStringLiteral("A4")).value, QStringLiteral("002"));
    QCOMPARE(cells.value(QStringLiteral("A5")).value, QStringLiteral("Total"));
    // One folder is listed, so the total is its single 1.10, which the cell holds as a number
    // without the trailing zero.
    QCOMPARE(cells.value(QStringLiteral("B5")).value, QStringLiteral("1.1"));
}

void TestReportConfigHooks::folderList()
{
    HookConfig form;
    form.show();
    FolderList *list = form.folders;
    QTableWidget *grid = Child<QTableWidget>(&form, QStringLiteral("G_SEL"));
    QVERIFY(grid);
    QCOMPARE(grid->horizontalHeaderItem(0)->text(), QStringLiteral("Código"));
    QCOMPARE(grid->horizontalHeaderItem(1)->text(), QStringLiteral("Pasta de Movimentação"));
    // The layout's widths at least, the heading whole.
    QVERIFY(grid->columnWidth(0) >= qMax(47, grid->horizontalHeader()->sectionSizeHint(0)));
    QVERIFY(grid->columnWidth(1) >= 289);
    // Preloaded with the parameters row's default folder.
    QCOMPARE(list->Codes(), QStringList{QStringLiteral("002")});
    QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("CLUBE"));

    // "&Buscar" adds what the picker (through the form registry) returns.
    QString tag;
    AnswerPicker(QStringLiteral("003"), &tag);
    Click(&form, QStringLiteral("B_BUSCAR"));
    QCOMPARE(tag, QStringLiteral("2"));
    QCOMPARE(list->Codes(), (QStringList{QStringLiteral("002"), QStringLiteral("003")}));
    // Codes are joined with "or" inside their own brackets, so the link to PMV applies to each of
    // them.
    QCOMPARE(list->Folders(QStringLiteral("LAN")),
             QStringLiteral("(LAN.ID_PMV = PMV.ID_PMV) and ((LAN.ID_PMV = '002') or (LAN.ID_PMV = '003'))"));
    // The box turns the list into an exclusion. The comparisons are now joined with "and", since
    // with "or" any code would differ from at least one of the two and pass.
    Child<QCheckBox>(&form, QStringLiteral("CB_ECX"))->setChecked(true);
    QCOMPARE(list->Condition(QStringLiteral("COB_CB.ID_PMV")),
             QStringLiteral("((COB_CB.ID_PMV <> '002') and (COB_CB.ID_PMV <> '003'))"));

    // A cancelled pick and an unknown code add nothing.
    AnswerPicker(QString());
    Click(&form, QStringLiteral("B_BUSCAR"));
    // The text is no existing folder code, so it is refused and does not reach the SQL condition.
    QVERIFY(!list->AddCode(QStringLiteral("0' or '1'='1")));
    QCOMPARE(grid->rowCount(), 2);

    // "&Remover" takes the current row; the last one is emptied, not removed.
    grid->setCurrentCell(0, 0);
    Click(&form, QStringLiteral("B_REMOVER"));
    QCOMPARE(list->Codes(), QStringList{QStringLiteral("003")});
    Click(&form, QStringLiteral("B_REMOVER"));
    QCOMPARE(grid->rowCount(), 1);
    QVERIFY(list->Codes().isEmpty());
    // The empty row is filled first; the same folder may come twice.
    QVERIFY(list->AddCode(QStringLiteral("001")));
    QVERIFY(list->AddCode(QStringLiteral("001")));
    // Two rows, since the first code filled the empty one and only the second added a row.
    QCOMPARE(grid->rowCount(), 2);
    // "&Todos": every folder again.
    Click(&form, QStringLiteral("B_TODOS"));
    QCOMPARE(grid->rowCount(), 1);
    QVERIFY(list->Codes().isEmpty());
    // An empty list sets no restriction: just the link between the tables remains.
    QCOMPARE(list->Folders(QStringLiteral("LAN")), QStringLiteral("(LAN.ID_PMV = PMV.ID_PMV)"));

    // The account list: its own names and headers.
    FolderList accounts(FolderListSpec::Accounts());
    QVERIFY(accounts.findChild<QTableWidget *>(QStringLiteral("G_PLC")));
    QVERIFY(accounts.findChild<QPushButton *>(QStringLiteral("B_CNT_BUSCAR")));
    QVERIFY(accounts.findChild<QCheckBox *>(QStringLiteral("CB_CNT_EXC")));
    // The member is still called G_SEL, though this list names its grid G_PLC for look-ups by
    // object name.
    QCOMPARE(accounts.G_SEL->horizontalHeaderItem(1)->text(), QStringLiteral("Plano de Contas"));
}

QTEST_MAIN(TestReportConfigHooks)
#include "tst_report_config_hooks.moc"
