#pragma once
// What the closing layouts (daily closing, collections closing per account
// and per billing type) share: A4 portrait with 10 mm top and bottom and
// 5 mm side margins, a framed header with the logo, the title centred, the
// period and the column captions, and the footer with the print date.
#include "common/amount.h"
#include "common/report/band_report.h"

#include <QDate>
#include <QImage>
#include <QList>
#include <QString>

// A column: caption, left edge and width in mm from the left margin.
struct ClosingColumn {
    QString caption;
    double left;
    double width;
    bool amount = false; // right-aligned, ",0.00"
};

PageSetup ClosingPage();
// `until` is the word between the dates ("ate", "até").
Band ClosingHeader(const QString &title, const QImage &logo, const QDate &start, const QDate &end,
                   const QString &until, const QList<ClosingColumn> &columns);
// One line of values, Arial 7, at the columns' places.
Band ClosingDetail(const QList<ClosingColumn> &columns, const QStringList &values);
Band ClosingFooter();
// An amount as the layouts show it: "1.234,50".
QString ClosingAmountText(const Amount &amount);
// A query value read as an amount (an empty or Null value is zero).
Amount ClosingAmount(const QVariant &value);
