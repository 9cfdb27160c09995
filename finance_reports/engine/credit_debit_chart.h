#pragma once
// The arithmetic of the credit and debit charts: which intervals a grouping
// accepts, the statement that sums the postings per period, the walk that
// turns its rows into one point per period, and the left axis maximum.
// Amounts stay exact here; the chart gets them as numbers only to draw them.
#include "common/amount.h"

#include <QDate>
#include <QList>
#include <QSqlQuery>
#include <QString>

#include <optional>

enum class ChartGrouping { Day, Month, Year };

// "Por Dia", "Por Mes", "Por Ano"; anything else has no grouping.
std::optional<ChartGrouping> ChartGroupingFromText(const QString &text);
QString ChartGroupingText(ChartGrouping grouping);

// Whole days, months (days / 30.4375) or years (days / 365.25) between the
// two dates, whatever their order.
int ChartPeriodSpan(ChartGrouping grouping, const QDate &start, const QDate &end);

// The refusal of an interval, empty when it is accepted: first the span of
// the grouping (31 days, 36 months, 15 years), then a start after the end.
QString CheckChartInterval(ChartGrouping grouping, const QDate &start, const QDate &end);

// The statement of the chart: the postings of type `tip` ('C' or 'D') issued
// in the period by the counterparties of the range, summed per period and
// ordered by issue date. Only postings whose folder, counterparty, account,
// document type and billing type exist are counted.
QString ChartStatement(ChartGrouping grouping, QChar tip, const QDate &start, const QDate &end,
                       const QString &firstCounterparty, const QString &lastCounterparty);

// The month's name; numbers above 12 are taken modulo the year, anything
// else below 1 gives "".
QString RetornaMES(int month);

// One row of the statement.
struct ChartRow {
    int day = 0;   // DIA (day grouping only)
    int month = 0; // MES (day and month groupings)
    int year = 0;  // ANO
    QDate issued;  // DAT_E of one posting of the period
    Amount open;   // SLD
    Amount settled; // VLR_BX
};

// The current row of a query on the statement.
ChartRow ChartRowFromQuery(const QSqlQuery &query);

// One period of the chart: its label and the points of every series.
struct ChartPeriod {
    QString label;
    Amount open;
    Amount settled;

    friend bool operator==(const ChartPeriod &, const ChartPeriod &) = default;
};

// Every period from the start's to the end's, in order; a period with no row
// holds zeros. Rows are taken in their order, each matched at most once.
QList<ChartPeriod> WalkChartPeriods(ChartGrouping grouping, const QDate &start, const QDate &end,
                                    const QList<ChartRow> &rows);

// The greatest open or settled amount of the periods, and never below 0.
Amount ChartGreatestValue(const QList<ChartPeriod> &periods);

// 1.1 times `greatest`, rounded to a whole number with an exact half going
// to the even neighbour.
qint64 ChartAxisMaximum(const Amount &greatest);
