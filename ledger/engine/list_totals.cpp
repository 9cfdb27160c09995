/*
 * Adds up the amounts of listed rows, either row by row through the add methods or at once from
 * the sums a server statement returns. Each Aggregates list and its FromAggregates are tied by
 * position alone, so a change in the order of one needs the same change in the other. ListedAmount
 * reads the column values in both ways.
 */
#include "list_totals.h"

Amount ListedAmount(const QVariant &value)
{
    const QString text = value.isNull() ? QString() : value.toString().trimmed();
    return text.isEmpty() ? Amount() : Amount::fromSql(text);
}

void ListTotals::add(const QVariant &value, const QVariant &balance, const QVariant &settledAmount)
{
    values += ListedAmount(value);
    balances += ListedAmount(balance);
    settled += ListedAmount(settledAmount);
}

void PostingTotals::add(const QString &type, Amount balance, Amount settled)
{
    // A "D" row with balance 30.00 and settled 70.00 adds 30.00 to toPay and 70.00 to payments.
    if (type == QLatin1String("D")) {
        toPay += balance;
        payments += settled;
    } else {
        toReceive += balance;
        receipts += settled;
    }
}

QStringList ListTotals::Aggregates(bool settledColumn)
{
    QStringList sums = {QStringLiteral("Sum(VLR)"), QStringLiteral("Sum(SLD)")};
    if (settledColumn)
        sums << QStringLiteral("Sum(VLR_BX)");
    return sums;
}

ListTotals ListTotals::FromAggregates(const QVariantList &sums)
{
    ListTotals t;
    // Without the VLR_BX sum, value(2) gives an invalid QVariant, which ListedAmount takes as
    // zero.
    t.add(sums.value(0), sums.value(1), sums.value(2));
    return t;
}

QStringList PostingTotals::Aggregates()
{
    // The type compared as add() compares it: exactly "D", not by the
    // server's case-blind collation.
    return {
        QStringLiteral("Sum(Case When Binary TIP = 'D' Then SLD Else 0 End)"),
        QStringLiteral("Sum(Case When Binary TIP = 'D' Then 0 Else SLD End)"),
        QStringLiteral("Sum(Case When Binary TIP = 'D' Then VLR_BX Else 0 End)"),
        QStringLiteral("Sum(Case When Binary TIP = 'D' Then 0 Else VLR_BX End)"),
    };
}

PostingTotals PostingTotals::FromAggregates(const QVariantList &sums)
{
    PostingTotals t;
    t.toPay = ListedAmount(sums.value(0));
    t.toReceive = ListedAmount(sums.value(1));
    t.payments = ListedAmount(sums.value(2));
    t.receipts = ListedAmount(sums.value(3));
    return t;
}
