#pragma once
// The daily closing: every settlement of a period for a range of holders
// (billing documents of members, companies and guides, and credit and debit
// postings), and the three totals under it. Statements are built here and
// the totals summed exactly; the form only shows the result.
#include "common/amount.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

struct DailyClosingRequest {
    QDate start;
    QDate end;
    QString firstHolder; // "00000"
    QString lastHolder;  // "99999"
};

// The list: four branches joined by " Union all " on the first line, then
// "Order By DAT_B". One row per settlement: DAT_B, TIP, PORDES, CCXDES,
// VLR_B, NOM, PLCDES.
QStringList DailyClosingStatement(const DailyClosingRequest &request);
// The sum of every billing settlement of the period and holder range,
// whatever its document (no joins): "Select SUM(VLR_B) as VLR_B From COB_CB_BX Where ...".
QString DailyClosingBillingSumStatement(const DailyClosingRequest &request);
// The posting settlements of the list's fourth branch, as (TIP, VLR_B) rows.
QString DailyClosingPostingStatement(const DailyClosingRequest &request);

struct ClosingTotals {
    Amount debit;
    Amount credit;
    Amount total;
};

// One posting settlement: its type and amount (none when the amount is empty).
struct PostingAmount {
    QString tip;
    std::optional<Amount> amount;
};

// "D" adds to Debit and takes from Total, "C" adds to Credit and Total; any
// other type and an empty amount count nowhere. The billing sum (none for a
// Null sum) adds to Credit and Total.
ClosingTotals DailyClosingTotals(const QList<PostingAmount> &postings, const std::optional<Amount> &billingSum);

// Runs both totals statements on `db` and sums them as above. Throws DbError.
ClosingTotals ReadDailyClosingTotals(const DailyClosingRequest &request, const QSqlDatabase &db);
