/*
 * Supports a chart of open and settled amounts per day, month or year. The grouping text becomes a
 * ChartGrouping, the interval is checked against that grouping's limit, and ChartStatement yields
 * one summed row per period that has postings. ChartRowFromQuery reads those rows and
 * WalkChartPeriods lays them over the full run of periods, filling gaps with zeros. The walk
 * depends on the statement's date order. The greatest value found then gives the axis maximum, in
 * whole-number arithmetic.
 */
#include "finance_reports/engine/credit_debit_chart.h"

#include "common/db.h"
#include "common/sql.h"
#include "common/text_utils.h"

#include <QSqlRecord>

#include <algorithm>
#include <functional>

namespace {

// The same constants serve both directions of the conversion, so a text from ChartGroupingText is
// accepted by ChartGroupingFromText. The comparison is exact, including case.
const QString kDayText = QStringLiteral("Por Dia");
const QString kMonthText = QStringLiteral("Por Mes");
const QString kYearText = QStringLiteral("Por Ano");

// Gives year, month and day padded with zeros: 5 March 2024 becomes 2024-03-05.
QString sqlDay(const QDate &date)
{
    return PadZeros(4, QString::number(date.year())) + QLatin1Char('-') + PadZeros(2, QString::number(date.month()))
           + QLatin1Char('-') + PadZeros(2, QString::number(date.day()));
}

Amount amountField(const QSqlQuery &query, const QString &field)
{
    // A blank field counts as zero and never reaches fromText.
    const QString text = FieldText(query, field).trimmed();
    return text.isEmpty() ? Amount() : Amount::fromText(text);
}

} // namespace

std::optional<ChartGrouping> ChartGroupingFromText(const QString &text)
{
    if (text == kDayText)
        return ChartGrouping::Day;
    if (text == kMonthText)
        return ChartGrouping::Month;
    if (text == kYearText)
        return ChartGrouping::Year;
    return std::nullopt;
}

QString ChartGroupingText(ChartGrouping grouping)
{
    switch (grouping) {
    case ChartGrouping::Day:
        return kDayText;
    case ChartGrouping::Month:
        return kMonthText;
    case ChartGrouping::Year:
        break;
    }
    return kYearText;
}

int ChartPeriodSpan(ChartGrouping grouping, const QDate &start, const QDate &end)
{
    // The absolute value lets a reversed interval be measured too; CheckChartInterval tests the
    // order of the dates separately.
    const qint64 days = std::abs(start.daysTo(end));
    // 30.4375 and 365.25 days, in whole numbers so no fraction is lost.
    switch (grouping) {
    case ChartGrouping::Day:
        return int(days);
    case ChartGrouping::Month:
        // The division drops the remainder, so only completed months count: 30 days give 300000 /
        // 304375 = 0, and 31 days give 310000 / 304375 = 1.
        return int(days * 10000 / 304375);
    case ChartGrouping::Year:
        break;
    }
    // Likewise 365 days give 36500 / 36525 = 0 years, and 366 days give 36600 / 36525 = 1.
    return int(days * 100 / 36525);
}

QString CheckChartInterval(ChartGrouping grouping, const QDate &start, const QDate &end)
{
    const int span = ChartPeriodSpan(grouping, start, end);
    // The span is a difference, not a count of bars: 1 January to 1 February is 31 days and
    // passes, though it draws 32 days. Since the span is tested before the order, a reversed
    // interval that is also too long gets the message about its length.
    if (grouping == ChartGrouping::Day && span > 31)
        return QStringLiteral("Intervalo de dias longo.Favor Verificar!");
    if (grouping == ChartGrouping::Month && span > 36)
        return QStringLiteral("Intervalo de meses longo.Favor Verificar!");
    if (grouping == ChartGrouping::Year && span > 15)
        return QStringLiteral("Intervalo de anos longo.Favor Verificar!");
    if (start > end)
        return QStringLiteral("Data inicial maior que a final! Favor verificar.");
    return {};
}

QString ChartStatement(ChartGrouping grouping, QChar tip, const QDate &start, const QDate &end,
                       const QString &firstCounterparty, const QString &lastCounterparty)
{
    // The grouping decides which of DIA and MES are selected, and ChartRowFromQuery relies on
    // their presence or absence. The year is part of each Group by, so March of two different
    // years stays two rows.
    QString select = QStringLiteral(" Select ");
    QString group;
    switch (grouping) {
    case ChartGrouping::Day:
        select += QStringLiteral("DAY(DAT_E) AS DIA, MONTH(DAT_E) AS MES, ");
        group = QStringLiteral(" Group by day(DAT_E), month(DAT_E), year(DAT_E) ");
        break;
    case ChartGrouping::Month:
        select += QStringLiteral("MONTH(DAT_E) AS MES, ");
        group = QStringLiteral(" Group by month(DAT_E), year(DAT_E) ");
        break;
    case ChartGrouping::Year:
        group = QStringLiteral(" Group by year(DAT_E) ");
        break;
    }
    // DAT_E and the ID columns are neither summed nor grouped, so they come from some posting of
    // the group, and the database must accept such columns. Within a day group, DAT_E still
    // identifies the period.
    select += QStringLiteral(
        "YEAR(DAT_E) AS ANO,  LAN.ID_PMV,LAN.ID_CADGER,LAN.DAT_E, LAN.ID_PLC, LAN.ID_TIP_DOC, "
        "LAN.ID_TIP_COB,SUM(LAN.SLD) AS SLD,SUM(LAN.VLR_BX) AS VLR_BX  From LAN, PMV, CADGER, PLC, TIP_DOC, TIP_COB ");
    const QString where
        = QStringLiteral(" Where (LAN.ID_PMV = PMV.ID_PMV) and (LAN.ID_CADGER = CADGER.ID_CADGER) and "
                         " (LAN.ID_PLC = PLC.ID_PLC) and (LAN.ID_TIP_DOC = TIP_DOC.ID_TIP_DOC) and "
                         " (LAN.ID_TIP_COB = TIP_COB.ID_TIP_COB) and (LAN.TIP = ")
          + SqlQuote(QString(tip)) + QStringLiteral(") and  (LAN.DAT_E between '") + sqlDay(start)
          + QStringLiteral("' and '") + sqlDay(end) + QStringLiteral("') and  (LAN.ID_CADGER Between '")
          + SqlEscape(firstCounterparty) + QStringLiteral("' and '") + SqlEscape(lastCounterparty)
          + QStringLiteral("')");
    return select + where + group + QStringLiteral("Order by dat_e");
}

QString RetornaMES(int month)
{
    static const char *const names[] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                                        "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
    // Brings larger numbers back into the year: 14 becomes 2, "Fevereiro", while 12 stays
    // "Dezembro".
    while (month > 12)
        month -= 12;
    if (month < 1)
        return {};
    // The names are decoded as UTF-8 because of the "ç" in "Março", so the source must be stored
    // and compiled in that encoding.
    return QString::fromUtf8(names[month - 1]);
}

ChartRow ChartRowFromQuery(const QSqlQuery &query)
{
    ChartRow row;
    const QSqlRecord record = query.record();
    // DIA and MES are looked up first because some groupings don't select them; the field then
    // keeps its 0.
    if (record.indexOf(QStringLiteral("DIA")) >= 0)
        row.day = FieldText(query, QStringLiteral("DIA")).toInt();
    if (record.indexOf(QStringLiteral("MES")) >= 0)
        row.month = FieldText(query, QStringLiteral("MES")).toInt();
    row.year = FieldText(query, QStringLiteral("ANO")).toInt();
    row.issued = query.value(QStringLiteral("DAT_E")).toDate();
    row.open = amountField(query, QStringLiteral("SLD"));
    row.settled = amountField(query, QStringLiteral("VLR_BX"));
    return row;
}

QList<ChartPeriod> WalkChartPeriods(ChartGrouping grouping, const QDate &start, const QDate &end,
                                    const QList<ChartRow> &rows)
{
    // `current` moves forward only, so the rows must be in period order and inside the interval: a
    // row that matches no period would hold back those after it. With rows for January and March,
    // January takes the first, February gets zeros and March takes the second.
    QList<ChartPeriod> periods;
    qsizetype current = 0;
    // The period is taken from the current row when the row is that period's;
    // otherwise the period holds zeros and the row waits for its own.
    auto add = [&](const QString &label, const std::function<bool(const ChartRow &)> &matches) {
        ChartPeriod period{label, Amount(), Amount()};
        if (current < rows.size() && matches(rows.at(current))) {
            period.open = rows.at(current).open;
            period.settled = rows.at(current).settled;
            ++current;
        }
        periods.append(period);
    };
    if (!start.isValid() || !end.isValid() || start > end)
        return periods;
    switch (grouping) {
    case ChartGrouping::Day:
        // Days are matched on the full issue date, so the row's day and month numbers aren't
        // needed here.
        for (QDate d = start; d <= end; d = d.addDays(1))
            add(d.toString(QStringLiteral("dd/MM/yyyy")), [&](const ChartRow &r) { return r.issued == d; });
        break;
    case ChartGrouping::Month: {
        // A month is matched on its year too: over more than a year the same
        // month number comes round again.
        const int first = start.year() * 12 + start.month() - 1;
        // Months are numbered in one continuous count, so a period can cross a year end. November
        // 2023 is 2023 * 12 + 10 = 24286 and February 2024 is 24289, which makes four periods;
        // dividing 24286 by 12 gives back 2023 and remainder 10, month 11.
        const int last = end.year() * 12 + end.month() - 1;
        // Past twelve months a name alone would stand for two bars.
        const bool withYear = last - first + 1 > 12;
        for (int m = first; m <= last; ++m) {
            const int year = m / 12;
            const int month = m % 12 + 1;
            const QString label = withYear ? RetornaMES(month) + u'/' + QString::number(year) : RetornaMES(month);
            add(label, [&](const ChartRow &r) { return r.month == month && r.year == year; });
        }
        break;
    }
    case ChartGrouping::Year:
        for (int y = start.year(); y <= end.year(); ++y)
            add(QString::number(y), [&](const ChartRow &r) { return r.year == y; });
        break;
    }
    return periods;
}

Amount ChartGreatestValue(const QList<ChartPeriod> &periods)
{
    Amount greatest;
    for (const ChartPeriod &p : periods)
        greatest = std::max({greatest, p.open, p.settled});
    return greatest;
}

// An amount of 5,00 is 500 cents: 5500 / 1000 leaves 5 and rest 500, and since 5 is odd the result
// is 6. For 15,00 the quotient is 16 with the same rest, and being even it stays 16.
qint64 ChartAxisMaximum(const Amount &greatest)
{
    // 1.1 x cents / 100 = cents x 11 / 1000, rounded with a half to the even
    // neighbour (the banker's rounding of the original), in whole numbers.
    const qint64 scaled = greatest.cents() * 11;
    // Rounding works on the magnitude because a negative remainder would fail both the `rest` and
    // the odd-number tests; the sign is put back at the end.
    const bool negative = scaled < 0;
    const qint64 magnitude = negative ? -scaled : scaled;
    qint64 whole = magnitude / 1000;
    const qint64 rest = magnitude % 1000;
    if (rest > 500 || (rest == 500 && whole % 2 == 1))
        ++whole;
    return negative ? -whole : whole;
}
