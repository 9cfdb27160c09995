#pragma once
// The chart form of the credit and debit charts (`TFGRA_CRE_I`,
// `TFGRA_DEB_I`): never shown itself, it builds the chart `GRA_01` from the
// statement's rows and lays out its landscape page `MOD_01`.
#include "finance_reports/engine/credit_debit_chart.h"

#include "common/report/report_document.h"

#include <QDate>
#include <QImage>
#include <QList>
#include <QString>

#include <memory>

class QChart;
class DataQuery;

// What tells the credit chart from the debit chart.
struct CreditDebitChartTexts {
    QString configClass;    // "TFGRA_CRE_C"
    QString formName;       // "FGRA_CRE_C": the configuration form's name in `Tela`
    QString caption;        // "Gráfico de Crédito"
    QString chartFormName;  // "FGRA_CRE_I"
    QChar tip;              // LAN.TIP charted
    QString title;          // page and chart title
    QString openTitle;      // series of the open balances
    QString settledTitle;   // series of the settled amounts
    QString chartCaption;   // the preview's caption
    QString logForm;        // form key of a run's access-log row
    QString logText;

    static CreditDebitChartTexts Credit();
    static CreditDebitChartTexts Debit();
};

// "Barra", "Barra com Linhas", "Barra Empilhadas".
enum class ChartKind { Bars, BarsWithLines, StackedBars };

// The choices of a run, as read from the configuration form.
struct CreditDebitChartRequest {
    ChartGrouping grouping = ChartGrouping::Day;
    QString groupingText;   // as shown in "Agrupamento:"
    ChartKind kind = ChartKind::Bars;
    bool showValues = false; // "Exibir Valores"
    bool showLegend = false; // "Exibir Legenda"
    QDate start;
    QDate end;
    QString firstCounterparty;
    QString lastCounterparty;
};

class TFGRA_I {
public:
    TFGRA_I(CreditDebitChartTexts texts, CreditDebitChartRequest request);

    // Builds header texts, logo and chart from the statement's rows, read
    // from the query's current row to its end.
    void FormCreate(DataQuery &rows);
    // Empties the series and sets the chart up for the request's kind.
    void GraficoVisivelInvisivel(bool visible);
    // The periods drawn, one per category of the bottom axis.
    void Fill(const QList<ChartPeriod> &periods);

    // The landscape page: header, the chart in the summary, empty footer.
    ReportDocument MOD_01() const;

    QString TITULO;
    QString SUB;
    QImage EditLOGO;
    bool EditLOGOStretch = false;
    std::shared_ptr<QChart> GRA_01;
    QList<ChartPeriod> Periods;
    qint64 AxisMaximum = 0;

    // Category texts of the bottom axis: the labels, made distinct where a
    // label comes round again (the same month of another year), since an
    // axis holds each category once.
    static QStringList CategoryTexts(const QList<ChartPeriod> &periods);

private:
    CreditDebitChartTexts m_texts;
    CreditDebitChartRequest m_request;
};
