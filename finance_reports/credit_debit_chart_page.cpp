/*
 * Draws open and settled amounts per period as a chart and places it on a landscape page.
 * FormCreate must run first: it sets the heading, builds an empty chart, reads the rows and fills
 * the chart with the periods derived from them. MOD_01 then lays out the page from that stored
 * state without needing the query. Building and filling are separate steps tied together by the
 * order in which series and bar sets are added, since filling finds them by index.
 */
#include "finance_reports/credit_debit_chart_page.h"

#include "app/data_module.h"
#include "common/app_state.h"
#include "common/report/band_report.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QLegend>
#include <QLineSeries>
#include <QLinearGradient>
#include <QLocale>
#include <QPen>
#include <QStackedBarSeries>
#include <QValueAxis>

namespace {

// Shared by the bars and the lines, so a line has the colour of the bars it follows.
const QColor kOpenColour(255, 0, 0);
const QColor kSettledColour(0, 0, 255);

// The bars' gradient: lighter at the left edge of each bar, the series' own
// colour at the right.
QBrush barBrush(const QColor &colour)
{
    QLinearGradient gradient(0, 0, 1, 0);
    // Makes the coordinates fractions of the shape being painted, so 0 to 1 spans each bar
    // whatever its width. Without it the gradient would be one pixel wide.
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    gradient.setColorAt(0, colour.lighter(170));
    gradient.setColorAt(1, colour);
    return QBrush(gradient);
}

QFont axisFont()
{
    QFont font = TextStyle::DefaultFont(8, true);
    return font;
}

} // namespace

// The credit and debit charts differ only through these texts. Most are shown or logged, but `tip`
// goes into the statement and so decides which records are read.
CreditDebitChartTexts CreditDebitChartTexts::Credit()
{
    CreditDebitChartTexts t;
    t.configClass = QStringLiteral("TFGRA_CRE_C");
    t.formName = QStringLiteral("FGRA_CRE_C");
    t.caption = QStringLiteral("Gráfico de Crédito");
    t.chartFormName = QStringLiteral("FGRA_CRE_I");
    t.tip = QLatin1Char('C');
    t.title = QStringLiteral("Contas à Receber");
    t.openTitle = QStringLiteral("À Receber");
    t.settledTitle = QStringLiteral("Recebido");
    t.chartCaption = QStringLiteral("Gráfico de Contas à Receber");
    t.logForm = QStringLiteral("FFIN_C2");
    t.logText = QStringLiteral("Imprimindo Gráfico de Crédito");
    return t;
}

CreditDebitChartTexts CreditDebitChartTexts::Debit()
{
    CreditDebitChartTexts t;
    t.configClass = QStringLiteral("TFGRA_DEB_C");
    t.formName = QStringLiteral("FGRA_DEB_C");
    t.caption = QStringLiteral("Gráficos de Débito");
    t.chartFormName = QStringLiteral("FGRA_DEB_I");
    t.tip = QLatin1Char('D');
    t.title = QStringLiteral("Contas à Pagar");
    t.openTitle = QStringLiteral("À Pagar");
    t.settledTitle = QStringLiteral("Pago");
    t.chartCaption = QStringLiteral("Gráfico de Contas à Pagar");
    // Both keys are kept as the installed logs already hold them.
    t.logForm = QStringLiteral("FGRA_DEB_c");
    t.logText = QStringLiteral("Imprimindo Gráfico de Débito");
    return t;
}

TFGRA_I::TFGRA_I(CreditDebitChartTexts texts, CreditDebitChartRequest request)
    : m_texts(std::move(texts))
    , m_request(std::move(request))
{
}

// Expects an open query standing on its first row. It reads to the end and leaves closing to the
// caller.
void TFGRA_I::FormCreate(DataQuery &rows)
{
    TITULO = m_texts.title;
    SUB = QStringLiteral("De ") + m_request.start.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" até ")
          + m_request.end.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("   Cadastro Geral: ")
          + m_request.firstCounterparty + QStringLiteral(" até ") + m_request.lastCounterparty
          + QStringLiteral("    Agrupamento: ") + m_request.groupingText;
    // The logo setting below is read from this query, which may already have been opened
    // elsewhere; it is opened only when needed.
    if (!FDados->QPAR.Active())
        FDados->OpenParameters();
    // Only the exact text "Sim" turns stretching on; an empty value or another spelling leaves it
    // off.
    EditLOGOStretch = FDados->QPAR.Text(QStringLiteral("STRETCH")) == QLatin1String("Sim");
    // A missing or unreadable logo file leaves the frame empty.
    EditLOGO = ReportImageFromFile(AppState().ReportLogoPath);

    // Has to come before Fill, which looks up the series and axes created here.
    GraficoVisivelInvisivel(true);
    QList<ChartRow> read;
    for (; !rows.Eof(); rows.Next())
        read.append(ChartRowFromQuery(rows.Query()));
    Fill(WalkChartPeriods(m_request.grouping, m_request.start, m_request.end, read));
}

// Replaces the chart with a new one holding empty series and provisional axes. The bars are added
// first and any lines after them, an order Fill depends on.
void TFGRA_I::GraficoVisivelInvisivel(bool visible)
{
    GRA_01 = std::make_shared<QChart>();
    QChart *chart = GRA_01.get();
    chart->setVisible(visible);
    chart->setBackgroundBrush(Qt::white);
    chart->setBackgroundPen(QPen(Qt::black, 1));
    chart->setBackgroundRoundness(0);
    chart->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    chart->setLocalizeNumbers(true);
    chart->setTitle(m_texts.title);
    chart->setTitleBrush(Qt::black);
    chart->setTitleFont(TextStyle::DefaultFont(12, true));
    chart->legend()->setVisible(m_request.showLegend);
    chart->legend()->setAlignment(Qt::AlignRight);

    QAbstractBarSeries *bars = nullptr;
    if (m_request.kind == ChartKind::StackedBars)
        bars = new QStackedBarSeries;
    else
        bars = new QBarSeries;
    auto *open = new QBarSet(m_texts.openTitle);
    auto *settled = new QBarSet(m_texts.settledTitle);
    open->setColor(kOpenColour);
    open->setBrush(barBrush(kOpenColour));
    settled->setColor(kSettledColour);
    settled->setBrush(barBrush(kSettledColour));
    for (QBarSet *set : {open, settled}) {
        set->setPen(QPen(Qt::black, 0.5));
        set->setLabelColor(Qt::black);
    }
    // Open goes in first and settled second; Fill addresses them as sets 0 and 1.
    bars->append(open);
    bars->append(settled);
    bars->setLabelsVisible(m_request.showValues);
    bars->setLabelsFormat(QStringLiteral("@value"));
    // Precision counts significant digits. The default of 6 would show 1234567.89 rounded and in
    // exponent form, while 15 keeps the cents.
    bars->setLabelsPrecision(15);
    // In a stack, the space beyond the end of the lower segment belongs to the next one, so the
    // values are centred inside their own segments.
    bars->setLabelsPosition(m_request.kind == ChartKind::StackedBars ? QAbstractBarSeries::LabelsCenter
                                                                     : QAbstractBarSeries::LabelsOutsideEnd);
    chart->addSeries(bars);

    QList<QLineSeries *> lines;
    // The lines repeat the bars' figures under the same names, so a visible legend lists each
    // title twice, once per kind of series.
    if (m_request.kind == ChartKind::BarsWithLines) {
        auto *openLine = new QLineSeries;
        auto *settledLine = new QLineSeries;
        openLine->setName(m_texts.openTitle);
        settledLine->setName(m_texts.settledTitle);
        openLine->setPen(QPen(kOpenColour, 2));
        settledLine->setPen(QPen(kSettledColour, 2));
        lines = {openLine, settledLine};
        for (QLineSeries *line : lines) {
            line->setPointsVisible(false);
            line->setPointLabelsVisible(false);
            chart->addSeries(line);
        }
    }

    auto *bottom = new QBarCategoryAxis;
    bottom->setLabelsAngle(-90);
    bottom->setLabelsBrush(Qt::black);
    bottom->setLabelsFont(axisFont());
    auto *left = new QValueAxis;
    // A provisional range; Fill sets the real one when the amounts are known.
    left->setRange(0, 1000);
    left->setLabelsAngle(0);
    left->setLabelsBrush(Qt::black);
    left->setLabelsFont(axisFont());
    left->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(bottom, Qt::AlignBottom);
    chart->addAxis(left, Qt::AlignLeft);
    // A series can only be attached to an axis once both belong to the chart, so this loop comes
    // after the series and axes have been added. It covers the lines too, which gives them the
    // same scale as the bars.
    for (QAbstractSeries *series : chart->series()) {
        series->attachAxis(bottom);
        series->attachAxis(left);
    }
}

// The category axis ignores a text it already holds, which would leave fewer categories than bars
// and shift the later labels. For three periods labelled A, the first stays A, the second gets the
// comment 1, and the third finds that taken and gets 2.
QStringList TFGRA_I::CategoryTexts(const QList<ChartPeriod> &periods)
{
    QStringList texts;
    for (const ChartPeriod &p : periods) {
        // A repeated label is told apart by an HTML comment, which the axis
        // renders as the bare label.
        QString text = p.label;
        for (int n = 1; texts.contains(text); ++n)
            text = QStringLiteral("<span>") + p.label + QStringLiteral("</span><!--") + QString::number(n)
                   + QStringLiteral("-->");
        texts.append(text);
    }
    return texts;
}

// Appends one value per period to each set, so it suits a freshly built chart; a second call on
// the same chart would add the new bars after the old ones.
void TFGRA_I::Fill(const QList<ChartPeriod> &periods)
{
    Periods = periods;
    QChart *chart = GRA_01.get();
    const QList<QAbstractSeries *> series = chart->series();
    // The cast relies on the bar series being the first one added to the chart.
    auto *bars = static_cast<QAbstractBarSeries *>(series.at(0));
    QBarSet *open = bars->barSets().at(0);
    QBarSet *settled = bars->barSets().at(1);
    // Amounts stay exact up to here; the chart only draws them.
    auto number = [](const Amount &a) { return double(a.cents()) / 100.0; };
    for (int i = 0; i < periods.size(); ++i) {
        open->append(number(periods.at(i).open));
        settled->append(number(periods.at(i).settled));
        // Three series means the bars plus two lines. Category i is centred on x = i, so each
        // point falls in the middle of its period's group of bars.
        if (series.size() == 3) {
            static_cast<QLineSeries *>(series.at(1))->append(i, number(periods.at(i).open));
            static_cast<QLineSeries *>(series.at(2))->append(i, number(periods.at(i).settled));
        }
    }
    const QList<QAbstractAxis *> bottom = chart->axes(Qt::Horizontal);
    static_cast<QBarCategoryAxis *>(bottom.at(0))->append(CategoryTexts(periods));
    // The scale starts at zero and its top is computed from the greatest value of these periods.
    // It is also kept in a member.
    AxisMaximum = ChartAxisMaximum(ChartGreatestValue(periods));
    static_cast<QValueAxis *>(chart->axes(Qt::Vertical).at(0))->setRange(0, double(AxisMaximum));
}

// Reads only what FormCreate stored, so calling it earlier would find no chart to place.
ReportDocument TFGRA_I::MOD_01() const
{
    PageSetup setup;
    setup.orientation = QPageLayout::Landscape;
    const double width = setup.printableRect().width();
    BandReport report(setup, m_texts.chartCaption);

    Band header(14.6);
    header.image(QRectF(0, 0, 24, 13.5), EditLOGO, EditLOGOStretch);
    // The heading starts after the logo and stops 22 short of the right edge. On a width of 270 it
    // runs from 32 to 248, leaving the page number its box from 250 to 270.
    header.text(QRectF(32, 0, width - 32 - 22, 7.5), TITULO, TextStyle::Make(16, true));
    header.text(QRectF(32, 8.5, width - 32 - 22, 5), SUB, TextStyle::Make(10));
    const TextStyle small = TextStyle::Make(8, false, Qt::AlignRight | Qt::AlignTop);
    header.text(QRectF(width - 20, 1, 20, 4), QStringLiteral("Página"), small);
    header.pageNumber(QRectF(width - 20, 5, 20, 4), QStringLiteral("%1"), small);
    report.setPageHeader(header);
    report.setPageFooter(Band(5));

    // The page has no detail bands; the chart sits in the summary and so is printed once. It ends
    // at 0.5 + 91 = 91.5, just inside the band's height of 92.
    Band summary(92);
    summary.chart(QRectF(1, 0.5, 275, 91), GRA_01);
    report.summary(summary);
    return report.finish();
}
