#pragma once
// The credit and debit postings' list: the statement that selects them and
// the six totals under it. The forms read the screen into a PostingListQuery,
// run the statement, and feed each listed row to PostingTotals (the ledger's
// list totals).
#include "common/amount.h"
#include "ledger/engine/list_totals.h"

#include <QDate>
#include <QString>

// The "Exibir Lançamentos" filter, in the order of its items.
enum class PostingFilter {
    Open = 0,    // "Em Aberto": a balance left
    Settled = 1, // "Liquidados": balance differs from the amount (something settled,
                 // or fines, interest, discounts and fees that do not cancel out)
    All = 2,     // "Todos"
};

struct PostingListQuery {
    QString type;               // "C" credits, "D" debits
    bool usePeriod = true;      // the due-date period applies
    QDate from, to;             // the period on LAN.DAT_V, both days included
    PostingFilter filter = PostingFilter::Open;
    QString column;             // SQL column of the search item ("CADGER.NOM")
    bool dueDateColumn = false; // the item is "Vencimento"
    // The typed search text; for "Vencimento" the date as stored
    // ("2024-01-31"), empty for a date not typed in full.
    QString text;
    bool anywhere = false;      // "Qualquer" instead of "Inicio"
};

// The select with its five inner joins, up to "Where 1=1 ": a posting whose
// folder, counterparty, account, document type or billing type row is missing
// is never listed. Its two halves: the columns, and "From" with the joins.
extern const QString kPostingListColumns;
extern const QString kPostingListFrom;
extern const QString kPostingListSelect;

// The period and filter conditions that follow the search condition.
QString PostingListConditions(const PostingListQuery &query);
// The list statement, two lines: the select with its conditions, and the order.
QString PostingListStatement(const PostingListQuery &query);

// A refused period: the last day before the first.
bool PostingPeriodInverted(const PostingListQuery &query);
inline const QString kInvertedPeriodMessage = QStringLiteral("Data Inicial Maior que Final! Favor Verificar.");

// An amount column as the server returns it ("80.00"); Null or empty is zero.
Amount PostingAmount(const QVariant &value);
