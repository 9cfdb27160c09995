// The daily closing on the server: one settlement of each kind, a billing
// settlement whose list row drops out but still counts, a posting of another
// type listed but not counted, the holder range, an empty period, the
// preview's texts, the sheet read back and the holder edits.
#include "registers/register_fixture.h"
#include "app/form_registry.h"
#include "common/clock.h"
#include "common/report/spreadsheet_export.h"
#include "finance_reports/daily_closing_config.h"
#include "support/scripted_messages.h"
#include "support/xlsx_reader.h"

#include <QApplication>
#include <QDateEdit>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

using namespace RegisterFixture;

namespace {

// A holder picker closed without a choice.
struct ClosedPicker : QDialog {
    using QDialog::QDialog;
    // Returns at once without an event loop, so leaving an empty holder edit does not block the
    // test.
    int exec() override { return Rejected; }
};

QStringList PageTexts(const ReportDocument &doc)
{
    QStringList texts;
    for (int p = 1; p <= doc.pageCount(); ++p)
        for (const PageText &t : doc.textsOnPage(p))
            texts << t.text;
    return texts;
}

} // namespace

// The settlements are seeded once and then only read. What a run produces ends up in m_previewed,
// m_opened or SEG_HIS, and init empties all three before each test and data row.
class TestDailyClosingForm : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void listAndTotals_data();
    void listAndTotals();
    void emptyPeriod();
    void sheetReadBack();
    void holderEdits();

private:
    void run(TFFECHDIA_C &form, const QDate &from, const QDate &to, const QString &first, const QString &last);
    // The exported sheets go here; the directory is removed together with the test object.
    QTemporaryDir m_sheets;
    // Paths the form asked to open, in order. An empty list means that no sheet was handed over.
    QStringList m_opened;
    // A default document has no pages, which is how emptyPeriod sees that nothing was previewed.
    ReportDocument m_previewed;
};

void TestDailyClosingForm::initTestCase()
{
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    ReportConfigForm::SetSpreadsheetFolder(m_sheets.path());
    // Records the path instead of starting a spreadsheet program, and answers true so that the
    // form takes the file as opened.
    SetFileOpener([this](const QString &path) {
        m_opened << path;
        return true;
    });
    ReportPreview::SetInterceptor([this](const ReportDocument &doc) { m_previewed = doc; });
    RegisterFormClass<ClosedPicker>("TFPOR_P");
    // The name of a billing settlement depends on the TIP of its COB_CB row: A leads to the member
    // in ASS, E and G to the company in EMP. The LAN settlements take theirs from CADGER. The
    // March billing amounts are 10.55 + 0.50 + 100.00 + 5.00 + 7.00 = 123.05, to which the C
    // posting adds 20.00; the D posting gives the debit of 12.00.
    const QStringList fixture = {
        "Insert Into POR (ID_POR, DES) Values ('00001', 'CAIXA'), ('00002', 'BANCO'), ('00003', 'COFRE'), "
        "('00004', 'OUTRO')",
        "Insert Into CCX (ID_CCX, DES) Values ('001', 'DINHEIRO')",
        "Insert Into PLC (ID_PLC, DES) Values ('00001', 'MENSALIDADE')",
        "Insert Into CADGER (ID_CADGER, NOM) Values ('000001', 'FORNECEDOR')",
        "INSERT INTO EMP (ID_EMP, TIP, NOM, FAN, DAT_C, ESTAB, STATUS, USR) VALUES ('00001', 'Jurídica', 'ACME "
        "LTDA', 'ACME', CURRENT_DATE, 'Único', 'Ativo', '')",
        "INSERT INTO ASS (ID_ASS, MAT, NOM, DAT_C, DAT_F, ID_EMP, ASS_SIN, ASS_CLU, ASS_AUT, ASS_APO, STRETCH, SEX, "
        "ID_CADGER) VALUES ('00010', '00010', 'MARIA SILVA', CURRENT_DATE, CURRENT_DATE, '00001', 'Sim', 'Não', "
        "'Não', 'Não', 'Sim', 'Feminino', '000000')",
        "Insert Into COB_CB (ID_COB_CB, TIP, ID_EMPASS, ID_PLC) Values ('000001', 'A', '00010', '00001'), "
        "('000002', 'E', '00001', '00001'), ('000003', 'G', '00001', '00001'), ('000004', 'A', '00010', '00001')",
        // 4 has no cash-composition row; 5 is on holder 00004; 6 is after the period.
        "Insert Into COB_CB_BX (ID_COB_CB_BX, ID_COB_CB, ID_POR, ID_CCX, DAT_B, VLR_B) Values "
        "('000001', '000001', '00001', '001', '2024-03-05', 10.55), ('000002', '000002', '00002', '001', "
        "'2024-03-06', 0.50), ('000003', '000003', '00003', '001', '2024-03-07', 100.00), ('000004', '000004', "
        "'00001', '999', '2024-03-08', 5.00), ('000005', '000001', '00004', '001', '2024-03-09', 7.00), "
        "('000006', '000001', '00001', '001', '2024-04-01', 1.00)",
        "Insert Into LAN (ID_LAN, TIP, ID_CADGER, ID_PLC) Values ('000001', 'C', '000001', '00001'), "
        "('000002', 'D', '000001', '00001'), ('000003', 'X', '000001', '00001')",
        "Insert Into LAN_BX (ID_LAN_BX, ID_LAN, ID_POR, ID_CCX, DAT_B, VLR_B) Values ('000001', '000001', '00001', "
        "'001', '2024-03-10', 20.00), ('000002', '000002', '00002', '001', '2024-03-11', 12.00), ('000003', "
        "'000003', '00003', '001', '2024-03-12', 3.00)",
    };
    // The statements run in the order listed, which puts the register rows in place before the
    // settlements that refer to them.
    for (const QString &sql : fixture)
        TestDatabase::Exec(sql);
}

void TestDailyClosingForm::init()
{
    UseBuiltInUser();
    TestDatabase::Exec(QStringLiteral("Delete From SEG_HIS"));
    // The form proposes its period from this date: 15 March 2024 becomes 1 to 31 March, as
    // emptyPeriod checks.
    Clock::Fix(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
    m_opened.clear();
    m_previewed = ReportDocument();
}

void TestDailyClosingForm::cleanup()
{
    Clock::Fix(QDateTime());
}

// Fills in the period and the holder range and calls the print handler directly. CB_Excel is left
// alone, so a test that wants the sheet ticks it beforehand.
void TestDailyClosingForm::run(TFFECHDIA_C &form, const QDate &from, const QDate &to, const QString &first,
                               const QString &last)
{
    form.EditDAT_I->setDate(from);
    form.EditDAT_F->setDate(to);
    // The codes are passed with all five digits, because RangeExit, which pads a short one, is not
    // called here.
    SetMaskedText(form.StartEdit(QStringLiteral("POR")), first);
    SetMaskedText(form.EndEdit(QStringLiteral("POR")), last);
    form.B_IMPRIMIRClick();
}

void TestDailyClosingForm::listAndTotals_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("totals");
    // The credit is 123.05 + 20.00 = 143.05 and the total 143.05 - 12.00 = 131.05. Only seven
    // names are expected for eight settlements, as the one of 8 March has no matching CCX row. The
    // posting of type X is the last name and adds its 3.00 to neither side.
    QTest::newRow("every holder")
        << QDate(2024, 3, 1) << QDate(2024, 3, 31) << "00000" << "99999"
        << QStringList{"MARIA SILVA", "ACME LTDA", "ACME LTDA", "MARIA SILVA", "FORNECEDOR", "FORNECEDOR", "FORNECEDOR"}
        << QStringList{"R$ 12,00", "R$ 143,05", "R$ 131,05"};
    // Leaves out the 7.00 on holder 00004: 143.05 - 7.00 = 136.05 and 131.05 - 7.00 = 124.05. The
    // second MARIA SILVA goes with it.
    QTest::newRow("holders 00001 to 00003")
        << QDate(2024, 3, 1) << QDate(2024, 3, 31) << "00001" << "00003"
        << QStringList{"MARIA SILVA", "ACME LTDA", "ACME LTDA", "FORNECEDOR", "FORNECEDOR", "FORNECEDOR"}
        << QStringList{"R$ 12,00", "R$ 136,05", "R$ 124,05"};
    // A short period with cents on both amounts and no debit, which must still be printed as R$
    // 0,00. Both end dates hold a settlement, so this row also proves that the period includes its
    // limits.
    QTest::newRow("10,55 and 0,50 give 11,05")
        << QDate(2024, 3, 5) << QDate(2024, 3, 6) << "00001" << "00002" << QStringList{"MARIA SILVA", "ACME LTDA"}
        << QStringList{"R$ 0,00", "R$ 11,05", "R$ 11,05"};
}

void TestDailyClosingForm::listAndTotals()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(QStringList, names);
    QFETCH(QStringList, totals);
    TFFECHDIA_C form;
    form.show();
    run(form, from, to, first, last);
    // Each settlement once, in date order: the one without its cash
    // composition is not listed but counts in Credit.
    const QStringList rows = TestDatabase::Rows(form.LastStatement());
    QStringList listed;
    // Field 5, counted from 0, holds the name.
    for (const QString &r : rows)
        listed << r.section(QLatin1Char('|'), 5, 5);
    QCOMPARE(listed, names);
    const QList<QStringList> lines = Lines(m_previewed);
    // The three totals must stand on one printed line, each behind its label, with the total being
    // credit less debit.
    QVERIFY(lines.contains(QStringList{"Debito", totals.at(0), "Credito", totals.at(1), "Total", totals.at(2)}));
    // Exactly one log entry for the run; an extra one would make the lists differ.
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FFIN_C2|QJX|3|Imprimindo Relatorio de Fechamento Diário")});
}

void TestDailyClosingForm::emptyPeriod()
{
    ScriptedMessages msgs;
    TFFECHDIA_C form;
    form.show();
    // Read before run() overwrites the fields, so these are the dates the form proposed by itself.
    QCOMPARE(form.EditDAT_I->date(), QDate(2024, 3, 1));
    QCOMPARE(form.EditDAT_F->date(), QDate(2024, 3, 31));
    // The whole caption fits the window's width.
    QFont bold = QApplication::font();
    // Measured in bold, which is normally wider than the regular face, so the check is the
    // stricter one.
    bold.setBold(true);
    QVERIFY(QFontMetrics(bold).horizontalAdvance(form.windowTitle()) < form.width());
    // Nothing is checked: an inverted period finds nothing, which is said
    // instead of printing an empty closing, for the preview and the sheet.
    run(form, QDate(2024, 3, 31), QDate(2024, 3, 1), QStringLiteral("00000"), QStringLiteral("99999"));
    QCOMPARE(m_previewed.pageCount(), 0);
    // The fields keep the inverted period, so the second click repeats the same search with the
    // sheet as its target.
    form.CB_Excel->setChecked(true);
    form.B_IMPRIMIRClick();
    QVERIFY(m_opened.isEmpty());
    // One message for each of the two attempts. A single one would mean that either the preview or
    // the sheet stayed silent.
    QCOMPARE(msgs.texts(), (QStringList{"Não é Possivel Imprimir!", "Não é Possivel Imprimir!"}));
    // A run that finds nothing leaves no log entry either.
    QVERIFY(LogRows().isEmpty());
}

void TestDailyClosingForm::sheetReadBack()
{
    ScriptedMessages msgs;
    TFFECHDIA_C form;
    form.show();
    form.CB_Excel->setChecked(true);
    // The same filter as the second row of listAndTotals_data, so both outputs are held to the
    // same totals.
    run(form, QDate(2024, 3, 1), QDate(2024, 3, 31), QStringLiteral("00001"), QStringLiteral("00003"));
    QCOMPARE(m_opened.size(), 1);
    const QMap<QString, Cell> cells = readCells(m_opened.first());
    const Styles styles = readStyles(m_opened.first());
    // The sheet has the title in row 1, the headings in row 2, the six listed settlements in rows
    // 3 to 8 and the totals in row 9. A change in the number of settlements moves the totals row.
    QCOMPARE(cells.value(QStringLiteral("A1")).value, QStringLiteral("Fechamento Diário  -  De 01/03/2024 até 31/03/2024"));
    QCOMPARE(styles.fontOf(cells.value(QStringLiteral("A1")).style).size, 12.0);
    const QStringList headers = {"Data", "Tipo", "Nome", "Plano de Contas", "Portador", "Composição de Caixa", "Valor"};
    // Turns the index into a column letter, from A for 0 to G for 6.
    for (int c = 0; c < headers.size(); ++c)
        QCOMPARE(cells.value(QChar(u'A' + c) + QStringLiteral("2")).value, headers.at(c));
    QCOMPARE(cells.value(QStringLiteral("B3")).value, QStringLiteral("C"));
    QCOMPARE(cells.value(QStringLiteral("C3")).value, QStringLiteral("MARIA SILVA"));
    QCOMPARE(cells.value(QStringLiteral("E3")).value, QStringLiteral("CAIXA"));
    // The cell keeps a plain number with a decimal point, and the two decimals come from its
    // format. The preview prints its amounts as text with R$ instead.
    QCOMPARE(cells.value(QStringLiteral("G3")).value, QStringLiteral("10.55"));
    QCOMPARE(styles.formatOf(cells.value(QStringLiteral("G3")).style), QStringLiteral("0.00"));
    // The last settlement by date is the posting of type X, listed here although it enters no
    // total.
    QCOMPARE(cells.value(QStringLiteral("B8")).value, QStringLiteral("X"));
    // The totals under the six settlements.
    QCOMPARE(cells.value(QStringLiteral("B9")).value, QStringLiteral("Debito"));
    QCOMPARE(cells.value(QStringLiteral("C9")).value, QStringLiteral("12"));
    QCOMPARE(cells.value(QStringLiteral("D9")).value, QStringLiteral("Credito"));
    // 10.55 + 0.50 + 100.00 + 5.00 + 20.00 = 136.05. The 5.00 belongs to the settlement that is
    // not listed, so adding up the C rows above gives only 131.05; the total cannot be replaced by
    // a sum over the column.
    QCOMPARE(cells.value(QStringLiteral("E9")).value, QStringLiteral("136.05"));
    QCOMPARE(cells.value(QStringLiteral("F9")).value, QStringLiteral("Total"));
    QCOMPARE(cells.value(QStringLiteral("G9")).value, QStringLiteral("124.05"));
    QVERIFY(styles.fontOf(cells.value(QStringLiteral("G9")).style).bold);
    QCOMPARE(styles.formatOf(cells.value(QStringLiteral("G9")).style), QStringLiteral("0.00"));
    // The sheet leaves the same log entry as the preview.
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FFIN_C2|QJX|3|Imprimindo Relatorio de Fechamento Diário")});
}

void TestDailyClosingForm::holderEdits()
{
    TFFECHDIA_C form;
    form.show();
    QLineEdit *first = form.StartEdit(QStringLiteral("POR"));
    QLineEdit *last = form.EndEdit(QStringLiteral("POR"));
    // Holder 00007 is not in the seeded table, yet leaving the edit keeps the number and only pads
    // it to five digits.
    SetMaskedText(first, QStringLiteral("7"));
    form.RangeExit(first);
    QCOMPARE(MaskedText(first), QStringLiteral("00007"));
    // An emptied edit goes through ClosedPicker, which chooses nothing, so the start falls back to
    // 00000 and the end further down to 99999. Together they cover every holder code.
    SetMaskedText(first, QString());
    form.RangeExit(first);
    QCOMPARE(MaskedText(first), QStringLiteral("00000"));
    SetMaskedText(last, QString());
    form.RangeExit(last);
    QCOMPARE(MaskedText(last), QStringLiteral("99999"));
    // isVisible() is also false for children of a window that was never shown, so these two checks
    // mean something only because of the show() above.
    QVERIFY(!form.RG_TIP->isVisible());
    QVERIFY(!form.RG_ORD->isVisible());
    auto *period = form.findChild<QGroupBox *>(QStringLiteral("GB_DAT"));
    QCOMPARE(period->title(), QStringLiteral("Selecione o Período"));
    QStringList labels;
    for (const QLabel *label : period->findChildren<QLabel *>())
        labels << label->text();
    // Comparing the complete list also proves that the period box holds no further label.
    QCOMPARE(labels, (QStringList{"Inicio", "Fim"}));
}

QTEST_MAIN(TestDailyClosingForm)
#include "tst_daily_closing.moc"
