// The credit and debit charts on a real database: what is counted, the
// series of each chart type, the page's texts, the logged run, the refusals
// and the counterparty edits.
#include "app/data_module.h"
#include "app/form_registry.h"
#include "common/app_state.h"
#include "common/clock.h"
#include "common/report/report_preview.h"
#include "common/widgets/edit_mask.h"
#include "finance_reports/credit_debit_chart_config.h"
#include "support/gui_helpers.h"
#include "support/scripted_messages.h"
#include "support/test_database.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLegend>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QStackedBarSeries>
#include <QValueAxis>
#include <QtTest>

#include <optional>

// Opens the credit or debit chart form through the form registry, fills in its fields, clicks its
// print button and judges the outcome from three places: the report captured before it is
// previewed, the rows left in SEG_HIS and the messages collected by ScriptedMessages. The
// registration function declared here must run before openForm can find the forms. The tests share
// one database seeded once, so each expected figure goes back to the six LAN rows of initTestCase.
// Between tests only the log table and the captured report are cleared.
void RegisterFinanceReportsForms();

namespace {

// Searches the pages in order and returns the first chart found, or a null pointer when the report
// holds none. The result shares ownership, so a chart kept by a test outlives a reset of m_shown.
std::shared_ptr<QChart> chartOf(const ReportDocument &doc)
{
    for (int p = 0; p < doc.pageCount(); ++p)
        for (const ReportItem &item : doc.page(p).items)
            if (const auto *c = std::get_if<ChartItem>(&item))
                return c->chart;
    return {};
}

// Copies the whole bar set, zeros included, so that a comparison also proves the number of slots
// and that the other days or months stayed empty.
QList<double> values(QBarSet *set)
{
    QList<double> out;
    for (int i = 0; i < set->count(); ++i)
        out << set->at(i);
    return out;
}

// The colour a bar's gradient ends in.
QColor barColour(QBarSet *set)
{
    // QBrush::gradient() is null for a plain brush, in which case the brush's own colour is used.
    const QGradient *gradient = set->brush().gradient();
    return gradient && !gradient->stops().isEmpty() ? gradient->stops().last().second : set->brush().color();
}

// Yields null when the class is not registered or its form is not a TFGRA_C. The form is made
// without a parent, so the returned pointer is its only owner.
std::unique_ptr<TFGRA_C> openForm(const QString &formClass)
{
    const FormFactory factory = FindForm(formClass);
    return std::unique_ptr<TFGRA_C>(factory ? qobject_cast<TFGRA_C *>(factory(nullptr)) : nullptr);
}

} // namespace

// Qt Test runs initTestCase once, then init and cleanup around each test function and each of its
// data rows. A slot ending in _data feeds the slot of the same name.
class TestCreditDebitChartForm : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void countsOnlyPostingsWithEveryRegisterRow();
    void activeSeriesOfEachChartType_data();
    void activeSeriesOfEachChartType();
    void pageTexts();
    void runWithNoPostingPreviewsAndLogs();
    void refusedIntervalQueriesAndLogsNothing();
    void databaseErrorEndsTheRun();
    void counterpartyEdits_data();
    void counterpartyEdits();

private:
    void run(TFGRA_C &form, const QString &grouping, const QDate &start, const QDate &end);
    // The interceptor that was in place before init, kept so that cleanup can put it back.
    ReportPreview::Interceptor m_previous;
    // Empty until a preview is requested, which lets a test tell a refused or failed run from one
    // that showed a report.
    std::optional<ReportDocument> m_shown;
};

void TestCreditDebitChartForm::initTestCase()
{
    // A skip or a failed check in initTestCase keeps the test functions from running, so they can
    // count on an open, seeded database.
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    // This user number comes back as the first column of the log row checked in
    // countsOnlyPostingsWithEveryRegisterRow.
    AppState().CurrentUserId = QStringLiteral("001");
    AppState().ReportLogoPath = QStringLiteral("/nonexistent/PAR-LOGO.JPG");
    // The forms see 31/03/2025 as today; runWithNoPostingPreviewsAndLogs leaves the date fields
    // untouched and depends on it.
    Clock::Fix(QDateTime(QDate(2025, 3, 31), QTime(10, 0)));
    RegisterFinanceReportsForms();
    // The counterparty picker is a bare dialog here. It chooses nothing by itself;
    // counterpartyEdits sets the picked value and closes it.
    RegisterForm(QStringLiteral("TFCADGER_P"), [](QWidget *parent) { return new QDialog(parent); });
    TestDatabase::Exec(QStringLiteral("Insert Into PMV (ID_PMV, NOM) Values ('001', 'SEDE')"));
    TestDatabase::Exec(QStringLiteral("Insert Into CADGER (ID_CADGER, NOM) Values ('000001', 'A'), ('000002', 'B')"));
    // Placeholders of the seed: account 00000, document type 004, billing type 000.
    const QString cols = QStringLiteral(
        "Insert Into LAN (ID_LAN, TIP, ID_PMV, ID_CADGER, ID_PLC, ID_TIP_DOC, ID_TIP_COB, DAT_E, SLD, VLR_BX) Values ");
    // SLD feeds the first bar set and VLR_BX the second. On 5 March the two countable credits add
    // up to 100.00 + 0.10 = 100.10 open and 20.50 + 0.20 = 20.70 settled. The rows of 1000.00 are
    // large so that counting one by mistake cannot go unnoticed. Posting 000005 is the only debit,
    // and 000006 brings the credits of the year to 107.10. Changing a value here changes the
    // expectations of several tests.
    TestDatabase::Exec(cols
                       + QStringLiteral("('000001', 'C', '001', '000001', '00000', '004', '000', '2025-03-05', 100.00, 20.50),"
                                        "('000002', 'C', '001', '000001', '00000', '004', '000', '2025-03-05', 0.10, 0.20),"
                                        // no such document type, no such billing type: not counted
                                        "('000003', 'C', '001', '000001', '00000', '999', '000', '2025-03-05', 1000.00, 0),"
                                        "('000004', 'C', '001', '000001', '00000', '004', '998', '2025-03-05', 1000.00, 0),"
                                        "('000005', 'D', '001', '000001', '00000', '004', '000', '2025-03-06', 50.00, 5.00),"
                                        "('000006', 'C', '001', '000002', '00000', '004', '000', '2025-03-07', 7.00, 0)"));
}

void TestCreditDebitChartForm::init()
{
    // Tests count log rows, so those of the previous test must be gone.
    TestDatabase::Exec(QStringLiteral("Delete From SEG_HIS"));
    m_shown.reset();
    // The report is copied, since the checks read it after the click has returned.
    m_previous = ReportPreview::SetInterceptor([this](const ReportDocument &doc) { m_shown = doc; });
}

void TestCreditDebitChartForm::cleanup()
{
    // Runs even after a failed check, so the lambda that captured this object does not stay
    // installed.
    ReportPreview::SetInterceptor(m_previous);
}

// Sets only the grouping and the two dates. Whatever a test set before on the form, such as the
// counterparty range or the chart type, stays in effect for the run.
void TestCreditDebitChartForm::run(TFGRA_C &form, const QString &grouping, const QDate &start, const QDate &end)
{
    // setCurrentText on a list that cannot be edited ignores a text it does not hold and keeps the
    // current entry, so the grouping must match an entry exactly.
    form.EditAGR->setCurrentText(grouping);
    form.EditDAT_I->setDate(start);
    form.EditDAT_F->setDate(end);
    form.B_IMPRIMIR->click();
}

void TestCreditDebitChartForm::countsOnlyPostingsWithEveryRegisterRow()
{
    ScriptedMessages messages;
    auto credit = openForm(QStringLiteral("TFGRA_CRE_C"));
    QVERIFY(credit);
    QCOMPARE(credit->windowTitle(), QStringLiteral("Gráfico de Crédito"));
    run(*credit, QStringLiteral("Por Dia"), QDate(2025, 3, 1), QDate(2025, 3, 31));
    // An unexpected message fails the test and its text becomes the failure output.
    QVERIFY2(messages.shown().isEmpty(), qPrintable(messages.lastText()));
    QVERIFY(m_shown);
    std::shared_ptr<QChart> chart = chartOf(*m_shown);
    QVERIFY(chart);
    auto *bars = qobject_cast<QAbstractBarSeries *>(chart->series().at(0));
    // One slot for each day from 1 to 31 March, so the index is the day less one: 5 March is slot
    // 4 and 7 March slot 6.
    QList<double> open(31, 0.0), settled(31, 0.0);
    open[4] = 100.10;
    settled[4] = 20.70;
    open[6] = 7.00;
    QCOMPARE(values(bars->barSets().at(0)), open);
    QCOMPARE(values(bars->barSets().at(1)), settled);
    QCOMPARE(bars->barSets().at(0)->label(), QStringLiteral("À Receber"));
    QCOMPARE(bars->barSets().at(1)->label(), QStringLiteral("Recebido"));
    auto *left = qobject_cast<QValueAxis *>(chart->axes(Qt::Vertical).at(0));
    QCOMPARE(left->max(), 110.0); // 1.1 x 100,10 = 110,11
    // Rows joins the columns of a record with a bar. Comparing the whole list also proves that the
    // run logged exactly once.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_USR, ID_SEG_FRM, ID_REG, ID_SEG_FAC, HIS From SEG_HIS")),
             QStringList{QStringLiteral("001|FFIN_C2|QJX|3|Imprimindo Gráfico de Crédito")});

    // Without the reset the credit report would still be there and the check after the debit run
    // would pass without a new preview.
    m_shown.reset();
    auto debit = openForm(QStringLiteral("TFGRA_DEB_C"));
    QVERIFY(debit);
    QCOMPARE(debit->windowTitle(), QStringLiteral("Gráficos de Débito"));
    // Only the end of the range is narrowed; the start keeps what the form gave it. Posting 000005
    // belongs to counterparty 000001 and stays inside.
    SetMaskedText(debit->EditCADGER_F, QStringLiteral("000001"));
    // A start in the middle of February still gives February its own slot, so the debit of 6 March
    // falls in the second of two.
    run(*debit, QStringLiteral("Por Mes"), QDate(2025, 2, 10), QDate(2025, 3, 31));
    QVERIFY(m_shown);
    chart = chartOf(*m_shown);
    bars = qobject_cast<QAbstractBarSeries *>(chart->series().at(0));
    QCOMPARE(values(bars->barSets().at(0)), (QList<double>{0.0, 50.0}));
    QCOMPARE(values(bars->barSets().at(1)), (QList<double>{0.0, 5.0}));
    QCOMPARE(bars->barSets().at(0)->label(), QStringLiteral("À Pagar"));
    QCOMPARE(qobject_cast<QBarCategoryAxis *>(chart->axes(Qt::Horizontal).at(0))->categories(),
             (QStringList{QStringLiteral("Fevereiro"), QStringLiteral("Março")}));
    QVERIFY(debit->LastStatement().contains(QStringLiteral("(LAN.TIP = 'D')")));
    // The credit run's row is still in the log, as init clears it only between tests. The filter
    // leaves the row of the debit form.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Concat(ID_SEG_FRM, '|', HIS) From SEG_HIS Where ID_SEG_FRM <> 'FFIN_C2'")),
             QStringLiteral("FGRA_DEB_c|Imprimindo Gráfico de Débito"));
}

void TestCreditDebitChartForm::activeSeriesOfEachChartType_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("stacked");
    QTest::addColumn<bool>("lines");
    QTest::addColumn<bool>("ticked");
    // Each row gives the index in the chart type list, then whether the bars are stacked, whether
    // lines are added and whether both check boxes are ticked. The first row leaves the boxes
    // clear, so the hidden state of labels and legend is covered too.
    QTest::newRow("Barra") << 0 << false << false << false;
    QTest::newRow("Barra com Linhas") << 1 << false << true << true;
    QTest::newRow("Barra Empilhadas") << 2 << true << false << true;
}

void TestCreditDebitChartForm::activeSeriesOfEachChartType()
{
    QFETCH(int, kind);
    QFETCH(bool, stacked);
    QFETCH(bool, lines);
    QFETCH(bool, ticked);
    ScriptedMessages messages;
    auto form = openForm(QStringLiteral("TFGRA_CRE_C"));
    form->CB_TIPO_GRAFICO->setCurrentIndex(kind);
    form->CB_VLR->setChecked(ticked);
    form->CB_LEG->setChecked(ticked);
    // Two years give two slots. Nothing is posted in 2024, and the March 2025 credits make 100.10
    // + 7.00 = 107.10 open and 20.70 settled.
    run(*form, QStringLiteral("Por Ano"), QDate(2024, 1, 1), QDate(2025, 12, 31));
    QVERIFY(m_shown);
    std::shared_ptr<QChart> chart = chartOf(*m_shown);
    const QList<QAbstractSeries *> series = chart->series();
    // The lines come on top of the bar series, one for each bar set: 1 + 2 = 3. The bars stay
    // first, which the casts below depend on.
    QCOMPARE(series.size(), lines ? 3 : 1);
    QCOMPARE(series.at(0)->type(), stacked ? QAbstractSeries::SeriesTypeStackedBar : QAbstractSeries::SeriesTypeBar);
    auto *bars = qobject_cast<QAbstractBarSeries *>(series.at(0));
    QCOMPARE(bars->isLabelsVisible(), ticked);
    QCOMPARE(chart->legend()->isVisible(), ticked);
    QCOMPARE(barColour(bars->barSets().at(0)), QColor(Qt::red));
    QCOMPARE(barColour(bars->barSets().at(1)), QColor(Qt::blue));
    QCOMPARE(values(bars->barSets().at(0)), (QList<double>{0.0, 107.10}));
    if (lines) {
        auto *open = qobject_cast<QLineSeries *>(series.at(1));
        auto *settled = qobject_cast<QLineSeries *>(series.at(2));
        QCOMPARE(open->name(), QStringLiteral("À Receber"));
        QCOMPARE(settled->name(), QStringLiteral("Recebido"));
        QCOMPARE(open->pen().color(), QColor(Qt::red));
        QCOMPARE(settled->pen().color(), QColor(Qt::blue));
        // A point's x is the index of its category, not the year, so that the line passes over the
        // matching bars.
        QCOMPARE(open->points(), (QList<QPointF>{{0, 0}, {1, 107.10}}));
        QCOMPARE(settled->points(), (QList<QPointF>{{0, 0}, {1, 20.70}}));
    }
    QCOMPARE(chart->title(), QStringLiteral("Contas à Receber"));
    QVERIFY(chart->titleFont().bold());
    QCOMPARE(chart->titleFont().pointSizeF(), 12.0);
}

void TestCreditDebitChartForm::pageTexts()
{
    ScriptedMessages messages;
    auto form = openForm(QStringLiteral("TFGRA_DEB_C"));
    SetMaskedText(form->EditCADGER_I, QStringLiteral("000001"));
    SetMaskedText(form->EditCADGER_F, QStringLiteral("000002"));
    // The only debit is dated 6 March, outside this interval, so the texts are checked on a chart
    // without amounts.
    run(*form, QStringLiteral("Por Mes"), QDate(2024, 11, 15), QDate(2025, 2, 10));
    QVERIFY(m_shown);
    QCOMPARE(m_shown->pageCount(), 1);
    QCOMPARE(m_shown->setup().orientation, QPageLayout::Landscape);
    QStringList texts;
    for (const PageText &t : m_shown->texts())
        texts << t.text;
    // The list is compared in order: title, page label, page number, then the line that repeats
    // the filters as they were entered.
    QCOMPARE(texts, (QStringList{QStringLiteral("Contas à Pagar"), QStringLiteral("Página"), QStringLiteral("1"),
                                 QStringLiteral("De 15/11/2024 até 10/02/2025   Cadastro Geral: 000001 até 000002"
                                                "    Agrupamento: Por Mes")}));
    const QStringList categories
        = qobject_cast<QBarCategoryAxis *>(chartOf(*m_shown)->axes(Qt::Horizontal).at(0))->categories();
    // The interval crosses the year's end. The months must follow the calendar from the start
    // date, neither sorted by number nor beginning with January.
    QCOMPARE(categories, (QStringList{QStringLiteral("Novembro"), QStringLiteral("Dezembro"),
                                      QStringLiteral("Janeiro"), QStringLiteral("Fevereiro")}));
}

void TestCreditDebitChartForm::runWithNoPostingPreviewsAndLogs()
{
    ScriptedMessages messages;
    auto form = openForm(QStringLiteral("TFGRA_CRE_C"));
    // Both dates on today (31/03/2025), a day with no posting.
    form->B_IMPRIMIR->click();
    QVERIFY2(messages.shown().isEmpty(), qPrintable(messages.lastText()));
    QVERIFY(m_shown);
    std::shared_ptr<QChart> chart = chartOf(*m_shown);
    auto *left = qobject_cast<QValueAxis *>(chart->axes(Qt::Vertical).at(0));
    // With no amounts 1.1 times the highest value is 0, so the axis has no height at all.
    QCOMPARE(left->max(), 0.0);
    QCOMPARE(values(qobject_cast<QAbstractBarSeries *>(chart->series().at(0))->barSets().at(0)), QList<double>{0.0});
    // Drawing the page makes sure that an axis running from 0 to 0 still renders.
    const QImage page = m_shown->renderPage(0, 2);
    QVERIFY(!page.isNull());
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From SEG_HIS Where ID_SEG_FRM = 'FFIN_C2'")),
             QStringLiteral("1"));
}

void TestCreditDebitChartForm::refusedIntervalQueriesAndLogsNothing()
{
    ScriptedMessages messages;
    auto form = openForm(QStringLiteral("TFGRA_CRE_C"));
    // 2 April is 32 days after 1 March, one more than the daily grouping accepts. The second run
    // below ends on 1 April, 31 days after the start, and goes through.
    run(*form, QStringLiteral("Por Dia"), QDate(2025, 3, 1), QDate(2025, 4, 2));
    QCOMPARE(messages.shown().size(), 1);
    QCOMPARE(messages.shown().first().caption, QStringLiteral("ATENÇÃO"));
    QCOMPARE(messages.shown().first().icon, MessageIcon::Warning);
    QCOMPARE(messages.lastText(), QStringLiteral("Intervalo de dias longo.Favor Verificar!"));
    QVERIFY(!m_shown);
    // An empty statement shows that the refusal came before any query was built.
    QVERIFY(form->LastStatement().isEmpty());
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From SEG_HIS")), QStringLiteral("0"));

    // The list still holds the refusal, which would fail the check after the accepted run.
    messages.clear();
    run(*form, QStringLiteral("Por Dia"), QDate(2025, 3, 1), QDate(2025, 4, 1));
    QVERIFY(messages.shown().isEmpty());
    QVERIFY(m_shown);
}

void TestCreditDebitChartForm::databaseErrorEndsTheRun()
{
    ScriptedMessages messages;
    auto form = openForm(QStringLiteral("TFGRA_CRE_C"));
    // Taking away a table that the query reads makes the server itself report the error.
    TestDatabase::Exec(QStringLiteral("Rename Table TIP_COB To TIP_COB_FORA"));
    run(*form, QStringLiteral("Por Dia"), QDate(2025, 3, 1), QDate(2025, 3, 31));
    // The table gets its name back before the first check: a failing check leaves the function at
    // once, and the later tests would then find it missing.
    TestDatabase::Exec(QStringLiteral("Rename Table TIP_COB_FORA To TIP_COB"));
    QCOMPARE(messages.shown().size(), 1);
    // The case is ignored because a server may report table names in lower case.
    QVERIFY2(messages.lastText().contains(QStringLiteral("TIP_COB"), Qt::CaseInsensitive), qPrintable(messages.lastText()));
    QVERIFY(!m_shown);
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From SEG_HIS")), QStringLiteral("0"));
}

void TestCreditDebitChartForm::counterpartyEdits_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("picked");
    QTest::addColumn<QString>("result");
    // A row holds the edit's object name, the text typed, what the picker leaves behind and the
    // text expected afterwards. A typed number is filled with zeros to six digits; an empty edit
    // without a choice falls back to the lowest code at the start and the highest at the end.
    QTest::newRow("typed, padded") << "EditCADGER_I" << "12" << "" << "000012";
    QTest::newRow("empty start, cancelled") << "EditCADGER_I" << "" << "" << "000000";
    QTest::newRow("empty end, cancelled") << "EditCADGER_F" << "" << "" << "999999";
    QTest::newRow("empty end, picked") << "EditCADGER_F" << "" << "000002" << "000002";
}

void TestCreditDebitChartForm::counterpartyEdits()
{
    QFETCH(QString, edit);
    QFETCH(QString, typed);
    QFETCH(QString, picked);
    QFETCH(QString, result);
    ScriptedMessages messages;
    auto form = openForm(QStringLiteral("TFGRA_CRE_C"));
    auto *line = Child<QLineEdit>(form.get(), edit);
    QVERIFY(line);
    SetMaskedText(line, typed);
    bool pickerShown = false;
    if (typed.isEmpty()) {
        // Must be arranged before EditCADGERExit is called, since a modal dialog holds that call
        // until it is closed.
        WhenModalShown([&](QWidget *modal) {
            pickerShown = true;
            // The choice travels through PickerResult, not through the dialog's return code: the
            // last data row rejects the dialog and still expects 000002 in the edit.
            AppState().PickerResult = picked;
            static_cast<QDialog *>(modal)->reject();
        });
    }
    form->EditCADGERExit(line);
    QCOMPARE(MaskedText(line), result);
    // The picker opens only for an empty edit; with 12 typed it must stay away.
    QCOMPARE(pickerShown, typed.isEmpty());
    QCOMPARE(AppState().Tela, QStringLiteral("FGRA_CRE_C"));
}

QTEST_MAIN(TestCreditDebitChartForm)
#include "tst_credit_debit_chart_form.moc"
