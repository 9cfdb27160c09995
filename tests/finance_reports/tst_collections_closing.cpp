// The collections closing on the server: the sums per account (charge lines
// on A, B and A; lines on an account without its row left out) and per
// billing type, the date column by situation, the account range on the
// first line only, "Exceto Pasta", a document settled twice counted once,
// the ranges following the grouping, the billing kind kept, both sheets and
// every statement run.
#include "registers/register_fixture.h"
#include "app/form_registry.h"
#include "common/clock.h"
#include "common/report/spreadsheet_export.h"
#include "common/widgets/folder_list.h"
#include "finance_reports/collections_closing_config.h"
#include "support/scripted_messages.h"
#include "support/xlsx_reader.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace RegisterFixture;

namespace {

// A billing-type picker that notes the kind it was opened under and picks nothing.
struct KindPicker : QDialog {
    // Static because the registry creates the picker and the test never holds the object. init
    // empties it, so a test sees its own openings.
    static inline QStringList Seen;
    using QDialog::QDialog;
    // Notes the kind at the moment of opening, then returns at once without an event loop, so the
    // test does not wait for a user. Rejected tells the form that nothing was chosen.
    int exec() override
    {
        Seen << AppState().BillingKind;
        return Rejected;
    }
};

} // namespace

// The form is created directly in each test. The file opener and the preview interceptor are
// installed once and write into the members below, which init empties before every test and data
// row.
class TestCollectionsClosingForm : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void sums_data();
    void sums();
    void everySituationAndGroupingRuns();
    void rangesFollowTheGrouping();
    void billingKindKept();
    void sheets_data();
    void sheets();
    void previews();

private:
    // Runs the form's own statement without printing, so the sums can be compared row by row with
    // no log or preview involved.
    static QStringList Run(TFFECHPLC_C &form);
    // A member, so that the folder and the sheets in it last as long as the test object.
    QTemporaryDir m_sheets;
    QStringList m_opened;
    ReportDocument m_previewed;
};

// Seeds three documents whose lines, folders, types and dates each exercise one rule of the
// closing. Their sums by hand: document 1 is 10 + 20 + 30 = 60, open; document 2 is 100 + 5 = 105,
// paid as 50 + 55; document 3 is 7 + 9 = 16, with 7 paid and 9 left.
void TestCollectionsClosingForm::initTestCase()
{
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    ReportConfigForm::SetSpreadsheetFolder(m_sheets.path());
    // Records the path in place of opening the file, which gives the sheet test the name of the
    // workbook to read.
    SetFileOpener([this](const QString &path) {
        m_opened << path;
        return true;
    });
    ReportPreview::SetInterceptor([this](const ReportDocument &doc) { m_previewed = doc; });
    // Takes the name of the billing-type picker, so a form that looks it up gets the recording
    // dialog.
    RegisterFormClass<KindPicker>("TFTIP_COB_P");
    const QStringList fixture = {
        "Insert Into PMV (ID_PMV, NOM) Values ('001', 'SEDE'), ('002', 'FILIAL'), ('003', 'CLUBE')",
        "Insert Into PLC (ID_PLC, DES) Values ('00001', 'CONTA A'), ('00002', 'CONTA B')",
        "Insert Into TIP_COB (ID_TIP_COB, DES) Values ('001', 'CARTEIRA'), ('002', 'BANCO')",
        // 1 open, lines on A, B and A; 2 settled twice in March, its second line on the placeholder "00000";
        // 3 due in April, settled in March, its third line on an account without a row.
        "Insert Into COB_CB (ID_COB_CB, TIP, ID_PMV, ID_TIP_COB, DAT_V, ID_PLC, VLR, ID_PLC_1, VLR_1, ID_PLC_2, VLR_2, "
        "JUR, MUL, DES, TXC, SLD, VLR_BX) Values "
        "('000001', 'A', '001', '001', '2024-03-10', '00001', 10.00, '00002', 20.00, '00001', 30.00, 0, 0, 0, 0, "
        "60.00, 0), "
        "('000002', 'E', '002', '002', '2024-03-15', '00002', 100.00, '00000', 5.00, '00000', 0, 1.00, 2.00, 3.00, "
        "4.00, 0, 105.00), "
        "('000003', 'G', '003', '001', '2024-04-10', '00001', 7.00, '00000', 0, '00077', 9.00, 0, 0, 0, 0, 9.00, "
        "7.00)",
        "Insert Into COB_CB_BX (ID_COB_CB_BX, ID_COB_CB, DAT_B, VLR_B) Values ('000001', '000002', '2024-03-16', "
        "50.00), ('000002', '000002', '2024-03-17', 55.00), ('000003', '000003', '2024-03-20', 7.00)",
    };
    // Run in list order: the folders, accounts and types come before the documents that refer to
    // them, and the settlements last.
    for (const QString &sql : fixture)
        TestDatabase::Exec(sql);
}

void TestCollectionsClosingForm::init()
{
    UseBuiltInUser();
    TestDatabase::Exec(QStringLiteral("Delete From SEG_HIS"));
    // 15 March 2024 makes the form's period 1 to 31 March, which keeps document 3, due on 10
    // April, out of the closings by due date.
    Clock::Fix(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
    m_opened.clear();
    m_previewed = ReportDocument();
    KindPicker::Seen.clear();
}

void TestCollectionsClosingForm::cleanup()
{
    // Replaces the day set by init with a null date-time.
    Clock::Fix(QDateTime());
}

QStringList TestCollectionsClosingForm::Run(TFFECHPLC_C &form)
{
    // The statement comes as a list of lines. The result rows come back as text with the columns
    // joined by bars, the form the expected rows are written in.
    return TestDatabase::Rows(form.Statement().join(QLatin1Char('\n')));
}

// Situation 0 is open, 1 settled and 2 all; grouping 0 is per account and 1 per billing type. The
// second range holds what is not grouped by: types of three digits for the first, accounts of five
// digits for the other.
void TestCollectionsClosingForm::sums_data()
{
    QTest::addColumn<int>("situation");
    QTest::addColumn<int>("grouping");
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<bool>("except");
    QTest::addColumn<QString>("secondFrom");
    QTest::addColumn<QString>("secondTo");
    QTest::addColumn<QStringList>("rows");
    // Document 1 gives 10 + 30 = 40 to account A and 20 to B.
    QTest::newRow("open, lines on A, B and A") << 0 << 0 << QStringList{} << false << "000" << "999"
                                               << QStringList{"00001|CONTA A|40,00", "00002|CONTA B|20,00"};
    // The line on "00000" has no account row and drops out.
    QTest::newRow("all, by due date") << 2 << 0 << QStringList{} << false << "000" << "999"
                                      << QStringList{"00001|CONTA A|40,00", "00002|CONTA B|120,00"};
    // Settled in the period, whatever the due date; the document settled twice counts once.
    QTest::newRow("settled, per account") << 1 << 0 << QStringList{} << false << "000" << "999"
                                          << QStringList{"00001|CONTA A|7,00", "00002|CONTA B|100,00"};
    // Document 2 shows 105,00 and not 210,00 although it has two settlements; its JUR 1,00 and MUL
    // 2,00 make one 3,00. Document 3 counts its full 16,00 here, as the line on an account without
    // a row is lost only when grouping by account.
    QTest::newRow("settled, per type")
        << 1 << 1 << QStringList{} << false << "00000" << "99999"
        << QStringList{"001|CARTEIRA|16,00|7,00|0,00|0,00|0,00|7,00|9,00",
                       "002|BANCO|105,00|105,00|3,00|3,00|4,00|101,00|0,00"};
    // The account range of the per-type closing looks at the first line only.
    QTest::newRow("all, per type, account B") << 2 << 1 << QStringList{} << false << "00002" << "00002"
                                              << QStringList{"002|BANCO|105,00|105,00|3,00|3,00|4,00|101,00|0,00"};
    // Document 1 counts with all its 60,00, the 20,00 on account B included, because its first
    // line is on A. Document 3 starts on A too but is due in April.
    QTest::newRow("all, per type, account A") << 2 << 1 << QStringList{} << false << "00001" << "00001"
                                              << QStringList{"001|CARTEIRA|60,00|0,00|0,00|0,00|0,00|0,00|60,00"};
    // Documents 2 and 3 are settled in March; leaving out folder 002 leaves document 3, whose 7,00
    // on account A is all that has an account row.
    QTest::newRow("except folders 001 and 002") << 1 << 0 << QStringList{"001", "002"} << true << "000" << "999"
                                                << QStringList{"00001|CONTA A|7,00"};
    // The same sums as without folders, since the one document outside these two is due after the
    // period.
    QTest::newRow("folders 001 and 002") << 2 << 0 << QStringList{"001", "002"} << false << "000" << "999"
                                         << QStringList{"00001|CONTA A|40,00", "00002|CONTA B|120,00"};
}

void TestCollectionsClosingForm::sums()
{
    QFETCH(int, situation);
    QFETCH(int, grouping);
    QFETCH(QStringList, folders);
    QFETCH(bool, except);
    QFETCH(QString, secondFrom);
    QFETCH(QString, secondTo);
    QFETCH(QStringList, rows);
    TFFECHPLC_C form;
    form.show();
    // With no codes added after this click the sums span the folders, as the rows with an empty
    // list expect.
    form.Folders->B_TODOS->click();
    for (const QString &f : folders)
        form.Folders->AddCode(f);
    form.Folders->CB_ECX->setChecked(except);
    form.RG_ORD->SetItemIndex(situation);
    // Must come before the ranges: changing the grouping resets both of them and swaps what each
    // selects.
    form.RG_REL->SetItemIndex(grouping);
    SetMaskedText(form.StartEdit(QStringLiteral("SELCOD")), secondFrom);
    SetMaskedText(form.EndEdit(QStringLiteral("SELCOD")), secondTo);
    QCOMPARE(Run(form), rows);
}

// Goes through the six combinations by way of the print button's own handler, so a statement that
// fails for one of them shows up here.
void TestCollectionsClosingForm::everySituationAndGroupingRuns()
{
    TFFECHPLC_C form;
    form.show();
    // Each run either previews the closing and logs it, or (a situation with
    // no slip in the period) says there is nothing to print and logs nothing.
    int printed = 0;
    for (int grouping = 0; grouping < 2; ++grouping)
        for (int situation = 0; situation < 3; ++situation) {
            // New in each pass, so an empty list means that this run raised no message.
            ScriptedMessages msgs;
            m_previewed = ReportDocument();
            form.RG_REL->SetItemIndex(grouping);
            form.RG_ORD->SetItemIndex(situation);
            form.Folders->AddCode(QStringLiteral("001"));
            form.B_IMPRIMIRClick();
            if (msgs.texts().isEmpty()) {
                QCOMPARE(m_previewed.title(), QStringLiteral("Fechamento"));
                ++printed;
            } else {
                QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Não é Possivel Imprimir!")});
            }
            // The log is emptied per test and not per pass, so it grows by one with each print and
            // must stand still after a refusal.
            QCOMPARE(LogRows().size(), printed);
        }
    // Six refusals would satisfy the loop as well; at least one closing has to be printed.
    QVERIFY(printed >= 1);
    QCOMPARE(LogRows().first(), QStringLiteral("FFIN_C2|QJX|3|Imprimindo Relatorio de Fechamento - Cobrança"));
}

void TestCollectionsClosingForm::rangesFollowTheGrouping()
{
    TFFECHPLC_C form;
    form.show();
    // The range edits keep the names COD and SELCOD while their meaning swaps, so the heading of
    // the group box around them is what tells the current one.
    auto title = [&form](const char *range) {
        return qobject_cast<QGroupBox *>(form.StartEdit(QString::fromLatin1(range))->parentWidget())->title();
    };
    QCOMPARE(title("COD"), QStringLiteral("Sel. de Plano de Contas"));
    QCOMPARE(title("SELCOD"), QStringLiteral("Sel. de Tip. de Cobranças"));
    // Values other than the defaults, put in so that the switch has something to reset.
    SetMaskedText(form.StartEdit(QStringLiteral("COD")), QStringLiteral("00012"));
    SetMaskedText(form.EndEdit(QStringLiteral("SELCOD")), QStringLiteral("123"));
    form.RG_REL->SetItemIndex(1);
    QCOMPARE(title("COD"), QStringLiteral("Seleção de Tip. de Cobranças"));
    QCOMPARE(title("SELCOD"), QStringLiteral("Seleção de Plano de Contas"));
    // COD now takes three-digit types and SELCOD five-digit accounts, each from its lowest to its
    // highest code.
    QCOMPARE(MaskedText(form.StartEdit(QStringLiteral("COD"))), QStringLiteral("000"));
    QCOMPARE(MaskedText(form.EndEdit(QStringLiteral("COD"))), QStringLiteral("999"));
    QCOMPARE(MaskedText(form.StartEdit(QStringLiteral("SELCOD"))), QStringLiteral("00000"));
    QCOMPARE(MaskedText(form.EndEdit(QStringLiteral("SELCOD"))), QStringLiteral("99999"));
    // A click on the same grouping resets the ranges too.
    SetMaskedText(form.StartEdit(QStringLiteral("COD")), QStringLiteral("7"));
    // Leaving the box pads 7 to 007. Called directly, so the test needs no real change of focus.
    form.RangeExit(form.StartEdit(QStringLiteral("COD")));
    QCOMPARE(MaskedText(form.StartEdit(QStringLiteral("COD"))), QStringLiteral("007"));
    // The handler runs with the index still at 1, so the reset cannot depend on the grouping
    // having changed.
    form.RG_RELClick();
    QCOMPARE(MaskedText(form.StartEdit(QStringLiteral("COD"))), QStringLiteral("000"));
    // Ctrl+T copies a start into its end.
    SetMaskedText(form.StartEdit(QStringLiteral("SELCOD")), QStringLiteral("00042"));
    QTest::keyClick(form.StartEdit(QStringLiteral("SELCOD")), Qt::Key_T, Qt::ControlModifier);
    QCOMPARE(MaskedText(form.EndEdit(QStringLiteral("SELCOD"))), QStringLiteral("00042"));
    QVERIFY(!form.RG_TIP->isVisible());
    QCOMPARE(form.RG_ORD->title(), QStringLiteral(" Situação "));
}

// The billing kind lives in the shared application state. Opening the type picker from this form
// empties it for as long as the picker runs and then puts the caller's value back.
void TestCollectionsClosingForm::billingKindKept()
{
    AppState().BillingKind = QStringLiteral("A");
    TFFECHPLC_C form;
    form.show();
    // Makes COD the range of billing types; under the other grouping it selects accounts.
    form.RG_REL->SetItemIndex(1);
    SetMaskedText(form.StartEdit(QStringLiteral("COD")), QString());
    // Leaving the start box empty is what opens the picker.
    form.RangeExit(form.StartEdit(QStringLiteral("COD")));
    // One opening, seen with an empty kind and not with the A set above.
    QCOMPARE(KindPicker::Seen, QStringList{QString()});
    QCOMPARE(AppState().BillingKind, QStringLiteral("A"));
    // As the picker chose nothing, the start falls back to its lowest code.
    QCOMPARE(MaskedText(form.StartEdit(QStringLiteral("COD"))), QStringLiteral("000"));
    // The state outlives this test, so the kind is taken out again for those that follow.
    AppState().BillingKind.clear();
}

// Expected totals are written as cell=value. Per account, rows 3 and 4 are the accounts and row 5
// sums 40 + 120 = 160. Per type, row 5 has the labels and row 6 the sums, such as 60 + 105 = 165
// for the titles and 60 + 0 = 60 for the balance.
void TestCollectionsClosingForm::sheets_data()
{
    QTest::addColumn<int>("grouping");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<QStringList>("lastRows");
    QTest::newRow("per account") << 0 << "Fechamento Plano de Contas  -  De 01/03/2024 até 31/03/2024"
                                 << QStringList{"Código", "Plano de Contas", "Total"}
                                 << QStringList{"B5=Total", "C5=160"};
    QTest::newRow("per type") << 1 << "Fechamento Tipos de Documentos  -  De 01/03/2024 até 31/03/2024"
                              << QStringList{"Código", "Cobrança", "Valor do Titulo", "Acréscimos", "Descontos",
                                             "Valor Liquido", "Valor Baixado", "Saldo"}
                              << QStringList{"C5=Total Titulo", "H5=Saldo Total", "C6=165", "D6=3", "E6=3", "F6=101",
                                             "G6=105", "H6=60"};
}

void TestCollectionsClosingForm::sheets()
{
    QFETCH(int, grouping);
    QFETCH(QString, title);
    QFETCH(QStringList, headers);
    QFETCH(QStringList, lastRows);
    TFFECHPLC_C form;
    form.show();
    form.Folders->B_TODOS->click();
    form.RG_ORD->SetItemIndex(2);
    form.RG_REL->SetItemIndex(grouping);
    // Turns the same print handler from the preview to the sheet.
    form.CB_Excel->setChecked(true);
    form.B_IMPRIMIRClick();
    // init empties the list for every data row, so this is the one workbook of this run.
    QCOMPARE(m_opened.size(), 1);
    const QMap<QString, Cell> cells = readCells(m_opened.first());
    const Styles styles = readStyles(m_opened.first());
    QCOMPARE(cells.value(QStringLiteral("A1")).value, title);
    QCOMPARE(styles.fontOf(cells.value(QStringLiteral("A1")).style).size, 12.0);
    for (int c = 0; c < headers.size(); ++c)
        QCOMPARE(cells.value(QChar(u'A' + c) + QStringLiteral("2")).value, headers.at(c));
    for (const QString &cell : lastRows) {
        // Splits "C5=160" into the cell C5 and the value 160; labels and sums alike must be bold.
        const QString ref = cell.section(QLatin1Char('='), 0, 0);
        QCOMPARE(cells.value(ref).value, cell.section(QLatin1Char('='), 1));
        QVERIFY(styles.fontOf(cells.value(ref).style).bold);
    }
    // The values are stored without trailing zeros, as 160 above, so the two decimals come from
    // this format.
    QCOMPARE(styles.formatOf(cells.value(QStringLiteral("C3")).style), QStringLiteral("0.00"));
    // The log text is the same for both groupings.
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FFIN_C2|QJX|3|Imprimindo Relatorio de Fechamento - Cobrança")});
}

// Prints both groupings from one form and compares whole lines, so a value in the wrong column
// fails even if it appears elsewhere on the page.
void TestCollectionsClosingForm::previews()
{
    TFFECHPLC_C form;
    form.show();
    form.Folders->B_TODOS->click();
    form.RG_ORD->SetItemIndex(2);
    form.B_IMPRIMIRClick();
    QList<QStringList> lines = Lines(m_previewed);
    QVERIFY(!m_previewed.find(QStringLiteral("Relatório de Fechamento Plano de Contas")).isEmpty());
    QVERIFY(lines.contains(QStringList{"00002", "CONTA B", "120,00"}));
    // 40,00 for account A and 120,00 for B.
    QVERIFY(lines.contains(QStringList{"Valor Total", "160,00"}));
    form.RG_REL->SetItemIndex(1);
    form.B_IMPRIMIRClick();
    // The second print has replaced m_previewed, so the lines must be taken anew.
    lines = Lines(m_previewed);
    QVERIFY(!m_previewed.find(QStringLiteral("Relatório de Fechamento Cobranças")).isEmpty());
    QVERIFY(lines.contains(QStringList{"002", "BANCO", "105,00", "105,00", "3,00", "3,00", "4,00", "101,00", "0,00"}));
    QVERIFY(!m_previewed.find(QStringLiteral("Total Saldo")).isEmpty());
    // The open 60,00 of document 1; document 2 is fully settled and adds nothing.
    QVERIFY(!m_previewed.find(QStringLiteral("60,00")).isEmpty());
}

// moc output for a class declared in a .cpp has to be included in that file.
QTEST_MAIN(TestCollectionsClosingForm)
#include "tst_collections_closing.moc"
