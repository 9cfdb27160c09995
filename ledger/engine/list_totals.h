#pragma once
// The sums under the lists of settled records: the billing documents' and
// the pre-billing templates' (values, open balances, settled amounts) and the
// postings' six totals. Each list form adds its listed rows here, so a sum
// is made by one rule wherever it is shown or printed.
#include "common/amount.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariant>

// An amount column of a listed row as the server returns it ("80.00"); Null
// or empty adds nothing.
Amount ListedAmount(const QVariant &value);

// The sums of a list of billing documents or pre-billing templates.
struct ListTotals {
    Amount values;   // VLR
    Amount balances; // SLD: what the list shows as open
    Amount settled;  // VLR_BX
    // One listed row's columns.
    void add(const QVariant &value, const QVariant &balance, const QVariant &settledAmount = {});

    // The same sums made by the server over a list statement's rows, in
    // this order (VLR, SLD and, with `settledColumn`, VLR_BX), and read back
    // from its answer: a list too long to hold is summed without its rows.
    static QStringList Aggregates(bool settledColumn = true);
    static ListTotals FromAggregates(const QVariantList &sums);
};

// The six totals of the listed postings: what a debit leaves open goes to
// "A Pagar" and what was paid of it to "Pagamentos"; any other type to
// "A Receber" and "Recebimentos".
struct PostingTotals {
    Amount toPay;     // A Pagar
    Amount toReceive; // A Receber
    Amount payments;  // Pagamentos
    Amount receipts;  // Recebimentos

    // One listed posting: its type, balance SLD and settled total VLR_BX.
    void add(const QString &type, Amount balance, Amount settled);
    // Em Aberto = A Receber - A Pagar.
    Amount open() const { return toReceive - toPay; }
    // Liquidados = Recebimentos - Pagamentos.
    Amount settled() const { return receipts - payments; }

    // The same rule made by the server over a list statement's rows (columns
    // TIP, SLD and VLR_BX), and read back from its answer.
    static QStringList Aggregates();
    static PostingTotals FromAggregates(const QVariantList &sums);
};

