#pragma once
// The 33 counts of the closing summaries: members by membership date and
// their current union, club and self-employment flags, and withdrawals by
// date, over a period, for one company or for the whole union.
#include <QDate>
#include <QList>
#include <QString>

struct ClosingCount {
    QString label;   // "Total do Período"
    qlonglong count = 0;
};

// One statement of 33 numbered parts, returned in the order of the labels.
// `company` empty: every member and withdrawal.
QString ClosingSummaryStatement(const QDate &start, const QDate &end, const QString &company = {});
// The 33 rows, counted by the server.
QList<ClosingCount> ClosingSummary(const QDate &start, const QDate &end, const QString &company = {});
