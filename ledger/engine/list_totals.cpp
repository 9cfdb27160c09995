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
    if (type == QLatin1String("D")) {
        toPay += balance;
        payments += settled;
    } else {
        toReceive += balance;
        receipts += settled;
    }
}
