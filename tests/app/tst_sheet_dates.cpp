// Every spreadsheet a report form writes holds its dates as date cells: the
// bank statement and the cash flow, whose rows carry dates as the text their
// computation wrote, and the sheets read straight from the tables, whose
// dates arrive as dates. One table over the sheets: each form's sheet of the
// chosen kind is written from one row, and every date column read back.
#include "app/form_registry.h"
#include "app/report_config_form.h"
#include "billing/slip_print_config.h"
#include "common/app_state.h"
#include "common/clock.h"
#include "common/report/row_source.h"
#include "common/report/spreadsheet_export.h"
#include "finance_reports/bank_statement_config.h"
#include "finance_reports/cash_flow_config.h"
#include "finance_reports/payables_report_config.h"
#include "finance_reports/settlements_report_config.h"
#include "members/closing_report_config.h"
#include "registers/movement_folder_report_config.h"
#include "services/clinic_report_config.h"
#include "services/committee_report_config.h"
#include "services/consultation_report_config.h"
#include "services/work_accident_report_config.h"
#include "support/scripted_messages.h"
#include "support/test_database.h"
#include "support/xlsx_reader.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

void RegisterFinanceReportsForms();

namespace {

using MakeForm = std::function<ReportConfigForm *()>;

template <typename Form>
MakeForm make()
{
    return [] { return new Form; };
}

// A form known only by its registered name (its header clashes with another's).
MakeForm registered(const char *formClass)
{
    return [name = QString::fromLatin1(formClass)] {
        const FormFactory factory = FindForm(name);
        return factory ? qobject_cast<ReportConfigForm *>(factory(nullptr)) : nullptr;
    };
}

const QDate kDay(2027, 1, 13);

// The fields the sheet's columns read, each holding `day` where its column
// is one of `dates`, a word elsewhere.
TableRowSource oneRow(const SheetShape &shape, const QStringList &dates, const QVariant &day)
{
    QStringList fields;
    QVariantList values;
    for (const SheetTable &table : shape.tables)
        for (const SheetColumn &c : table.columns)
            if (!c.field.isEmpty() && !fields.contains(c.field)) {
                fields << c.field;
                values << (dates.contains(c.title) ? day : QVariant(QStringLiteral("ANA")));
            }
    return TableRowSource(fields, {values});
}

} // namespace

class TestSheetDates : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void dateColumnsAreDateCells_data();
    void dateColumnsAreDateCells();
};

void TestSheetDates::initTestCase()
{
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    AppState().CurrentUserId = QStringLiteral("001");
    Clock::Fix(QDateTime(QDate(2027, 1, 20), QTime(10, 0)));
    RegisterFinanceReportsForms();
}

void TestSheetDates::dateColumnsAreDateCells_data()
{
    QTest::addColumn<MakeForm>("form");
    QTest::addColumn<int>("kind");            // RG_TIP's button; -1: as the form opens
    QTest::addColumn<bool>("computed");       // the rows carry dates as dd/mm/yyyy text
    QTest::addColumn<QStringList>("dates");   // the titles of the sheet's date columns
    const bool text = true;
    const bool read = false;
    QTest::newRow("bank statement") << make<TFFIN_C5>() << -1 << text << QStringList{"Vencimento", "Baixa"};
    QTest::newRow("cash flow, open") << make<TFFIN_C7>() << 0 << text << QStringList{"Vencimento"};
    // A settled flow lists its rows on their settlement day, headed as printed.
    QTest::newRow("cash flow, settled") << make<TFFIN_C7>() << 1 << text << QStringList{"Baixa"};
    QTest::newRow("payables") << make<TFFIN_C1>() << -1 << read << QStringList{"Vencimento"};
    QTest::newRow("payments") << make<TFFIN_C2>() << -1 << read << QStringList{"Vencimento", "Data Baixa"};
    QTest::newRow("daily closing") << registered("TFFECHDIA_C") << -1 << read << QStringList{"Data"};
    QTest::newRow("member slips") << make<TFBOL_ASS_C>() << -1 << read << QStringList{"Vencimento"};
    QTest::newRow("members by association") << make<TFASS_C2>() << 0 << read << QStringList{"Filiação"};
    QTest::newRow("member withdrawals") << make<TFASS_C2>() << 1 << read << QStringList{"Data da Baixa"};
    QTest::newRow("members joined") << make<TFASS_C2>() << 2 << read << QStringList{"Data de Filiação"};
    QTest::newRow("committees") << make<TFCIPA_C>() << -1 << read
                                << QStringList{"Inscrição", "Pleito", "Início Mandato", "Fim Mandato"};
    QTest::newRow("clinics") << make<TFCLI_C>() << 1 << read << QStringList{"Cadastro"};
    QTest::newRow("consultations, records") << make<TFCONS_C>() << 0 << read << QStringList{"Data"};
    QTest::newRow("consultations, list") << make<TFCONS_C>() << 1 << read << QStringList{"Data"};
    QTest::newRow("work accidents") << make<TFCAT_C>() << 0 << read << QStringList{"Emissão", "Ocorrência"};
    QTest::newRow("movement folders") << make<TFPMV_C>() << 0 << read << QStringList{"Cadastro"};
}

void TestSheetDates::dateColumnsAreDateCells()
{
    QFETCH(MakeForm, form);
    QFETCH(int, kind);
    QFETCH(bool, computed);
    QFETCH(QStringList, dates);
    ScriptedMessages messages;
    std::unique_ptr<ReportConfigForm> f(form());
    QVERIFY(f);
    f->show();
    if (kind >= 0) {
        QAbstractButton *button = f->RG_TIP ? f->RG_TIP->Button(kind) : nullptr;
        QVERIFY(button);
        button->click();
    }
    TableRowSource rows = oneRow(f->Spreadsheet(nullptr), dates,
                                 computed ? QVariant(kDay.toString(QStringLiteral("dd/MM/yyyy"))) : QVariant(kDay));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("planilha.xlsx"));
    QVERIFY(WriteSpreadsheet(path, f->Spreadsheet(&rows)).ok);
    const QMap<QString, Cell> cells = readCells(path);
    const Styles styles = readStyles(path);
    for (const QString &title : dates) {
        // The column's title, and the one data row under it.
        QString header;
        for (auto it = cells.cbegin(); it != cells.cend() && header.isEmpty(); ++it)
            if (it.value().value == title)
                header = it.key();
        QVERIFY2(!header.isEmpty(), qPrintable(title));
        const QString column = header.section(QRegularExpression(QStringLiteral("\\d")), 0, 0);
        const int row = header.mid(column.size()).toInt() + 1;
        const Cell cell = cells.value(column + QString::number(row));
        QVERIFY2(cell.type.isEmpty() || cell.type == QLatin1String("n"),
                 qPrintable(title + QStringLiteral(": ") + cell.type + QStringLiteral(" ") + cell.value));
        QCOMPARE(cell.value, SheetDateValue(QStringLiteral("13/01/2027")));
        QCOMPARE(styles.formatOf(cell.style), QStringLiteral("dd/mm/yyyy"));
    }
}

QTEST_MAIN(TestSheetDates)
#include "tst_sheet_dates.moc"
