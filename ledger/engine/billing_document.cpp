/*
 * Turns a COB_CB row into a document record and derives balances, totals and a status from
 * amounts. ReadBillingDocument moves its query onto the row before BillingDocumentFromQuery reads
 * the columns by name. The amount functions work on their arguments alone, without the database.
 */
#include "billing_document.h"

#include "common/sql.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Keeps a reference to the query, so it must not outlive it, and reads whatever row the query
// stands on at the time of the call.
class ColumnsByName {
public:
    explicit ColumnsByName(const QSqlQuery &q)
        : m_q(q)
        , m_record(q.record())
    {
    }
    QVariant value(const char *column) const
    {
        const int i = m_record.indexOf(QLatin1String(column));
        // A column absent from the select gives a null value and no error, so it ends up as empty
        // text, a zero amount or an invalid date.
        return i < 0 ? QVariant() : m_q.value(i);
    }
    QString text(const char *column) const
    {
        const QVariant v = value(column);
        return v.isNull() ? QString() : v.toString();
    }
    Amount money(const char *column) const
    {
        const QString t = text(column);
        return t.isEmpty() ? Amount() : Amount::fromSql(t);
    }
    QDate date(const char *column) const { return value(column).toDate(); }

private:
    const QSqlQuery &m_q;
    const QSqlRecord m_record;
};

} // namespace

BillingDocument BillingDocumentFromQuery(const QSqlQuery &q)
{
    // The columns are found through one record: a look-up by name on the
    // query builds the whole record again each time, which made reading a
    // document cost more than the statement that fetched it.
    const ColumnsByName row(q);
    // Each field is assigned, so the defaults of `category` and of the two extra accounts do not
    // survive a NULL column, which reads as empty text.
    BillingDocument d;
    d.key = row.text("ID_COB_CB");
    d.kind = row.text("TIP");
    d.folderId = row.text("ID_PMV");
    d.payerId = row.text("ID_EMPASS");
    d.accountId = row.text("ID_PLC");
    d.documentTypeId = row.text("ID_TIP_DOC");
    d.documentNumber = row.text("DOC");
    d.issueDate = row.date("DAT_E");
    d.dueDate = row.date("DAT_V");
    d.value = row.money("VLR");
    d.fine = row.money("MUL");
    d.interest = row.money("JUR");
    d.discount = row.money("DES");
    d.fee = row.money("TXC");
    d.balance = row.money("SLD");
    d.settled = row.money("VLR_BX");
    d.reference = row.text("REF");
    d.lot = row.text("LOT");
    d.billingTypeId = row.text("ID_TIP_COB");
    d.ourNumber = row.text("NN");
    d.typeableLine = row.text("CB");
    d.barCode = row.text("BAR");
    d.bankInstructions = row.text("MSG_COB");
    d.payerMessage = row.text("MSG_SAC");
    d.fineInstruction = row.text("MSG_MULTA");
    d.interestInstruction = row.text("MSG_JUROS");
    d.category = row.text("CATEGORIA");
    d.extra1 = row.money("VLR_1");
    d.extra1Account = row.text("ID_PLC_1");
    d.extra2 = row.money("VLR_2");
    d.extra2Account = row.text("ID_PLC_2");
    return d;
}

std::optional<BillingDocument> ReadBillingDocument(const QString &key, const QSqlDatabase &db)
{
    QSqlQuery q = RunSql(QStringLiteral("Select * From COB_CB Where ID_COB_CB = ") + SqlQuote(key), db);
    if (!q.next())
        return std::nullopt;
    return BillingDocumentFromQuery(q);
}

Amount MemberSlipBalance(const BillingDocument &doc)
{
    // A slip without a value owes nothing, even with extra items filled in. Otherwise value
    // 100.00, extras 10.00 and 5.00, fine 2.00, interest 1.00, discount 3.00 and settled 40.00
    // leave 75.00.
    if (doc.value.isZero())
        return {};
    return doc.extra1 + doc.extra2 + doc.value + doc.fine + doc.interest - doc.discount - doc.fee - doc.settled;
}

Amount PreBillingBalance(const QList<std::optional<Amount>> &amounts)
{
    Amount total;
    for (const std::optional<Amount> &a : amounts) {
        // One empty amount discards the sum so far: 50.00, nothing, 30.00 gives 0, not 80.00.
        if (!a)
            return {};
        total += *a;
    }
    return total;
}

std::optional<Amount> CompanySlipValue(const QList<Amount> &markedMembers)
{
    Amount total;
    for (const Amount &member : markedMembers)
        total += member;
    if (total.cents() > 0)
        return total;
    return std::nullopt;
}

bool PayerHasDocumentInMonth(const QString &kind, const QString &payerId, const QDate &dueDate,
                             const QSqlDatabase &db)
{
    const QDate first(dueDate.year(), dueDate.month(), 1);
    // The day before the first of the next month, so a due date of 10 February 2024 searches 1 to
    // 29 February.
    const QDate last = first.addMonths(1).addDays(-1);
    QSqlQuery q = RunSql(QStringLiteral("Select ID_COB_CB from COB_CB where (TIP= ") + SqlQuote(kind)
                             + QStringLiteral(")  and (ID_EMPASS =") + SqlQuote(payerId)
                             + QStringLiteral(") and DAT_V between ") + SqlDate(first) + QStringLiteral(" and ")
                             + SqlDate(last),
                         db);
    return q.next();
}

QString BillingDocumentStatus(const Amount &balance, const Amount &settled)
{
    // A zero balance is not enough: a slip of value 0 with nothing settled stays open.
    return balance.isZero() && settled.cents() > 0 ? kStatusSettled : kStatusOpen;
}
