/*
 * Turns posting records into statements on LAN and runs them in the order that keeps keys,
 * balances and log rows consistent. Columns supplies the values for both the insert and the
 * update. WriteInstallments and AlterPosting work inside a unit of work the caller has opened,
 * while InsertInstallments and UpdatePosting wrap them in one of their own. The callbacks run just
 * before the write they belong to, within the same unit, so an exception from one stops that
 * write.
 */
#include "posting_writes.h"

#include "common/sql.h"
#include "common/unit_of_work.h"
#include "list_totals.h"
#include "posting_lock.h"
#include "row_deletion.h"

#include <QSqlQuery>

namespace {

// The values after the key, in column order.
QList<QPair<const char *, QString>> Columns(const PostingRecord &p)
{
    // The order must match the table's columns after ID_LAN, because the insert names no columns
    // and the server assigns the values by position.
    return {
        {"TIP", SqlQuote(p.type)},
        {"ID_PMV", SqlQuote(p.folderId)},
        {"ID_CADGER", SqlQuote(p.counterpartyId)},
        {"ID_PLC", SqlQuote(p.accountId)},
        {"ID_TIP_DOC", SqlQuote(p.documentTypeId)},
        {"DOC", SqlQuote(p.document)},
        {"DAT_E", SqlDate(p.issueDate)},
        {"DAT_V", SqlDate(p.dueDate)},
        {"HIS", SqlQuote(p.history)},
        {"CTB", SqlQuote(p.accounting)},
        {"VLR", SqlAmount(p.amount)},
        {"MUL", SqlAmount(p.fine)},
        {"JUR", SqlAmount(p.interest)},
        {"DES", SqlAmount(p.discount)},
        {"TXC", SqlAmount(p.fee)},
        {"SLD", SqlAmount(p.balance)},
        {"VLR_BX", SqlAmount(p.settled)},
        {"REF", SqlQuote(p.reference)},
        {"LOT", SqlQuote(p.lot)},
        {"ID_TIP_COB", SqlQuote(p.billingTypeId)},
        {"NN", SqlQuote(p.ourNumber)},
        {"CB", SqlQuote(p.barCode)},
        {"BAR", SqlQuote(p.barText)},
    };
}

} // namespace

Amount PostingBalance(const PostingRecord &p)
{
    // Example: 100.00 plus fine 2.00 plus interest 1.00, less discount 5.00, fee 0 and settled
    // 40.00, leaves 58.00.
    return p.amount + p.fine + p.interest - p.discount - p.fee - p.settled;
}

QString PostingInsertStatement(const PostingRecord &p)
{
    QStringList values = {SqlQuote(p.key)};
    for (const auto &[column, value] : Columns(p))
        values << value;
    return QStringLiteral("Insert Into LAN Values (") + values.join(QStringLiteral(", ")) + QStringLiteral(")");
}

QString PostingUpdateStatement(const PostingRecord &p)
{
    QStringList pairs;
    for (const auto &[column, value] : Columns(p))
        pairs << QString::fromLatin1(column) + QLatin1Char('=') + value;
    // The update sets each column but the key, so a record with fields left unfilled would
    // overwrite what is stored in them.
    return QStringLiteral("Update LAN Set ") + pairs.join(QStringLiteral(", ")) + QStringLiteral(" Where ID_LAN=")
           + SqlQuote(p.key);
}

QString InstallmentLot(const QString &firstKey, int number, int last)
{
    return firstKey + QStringLiteral(" - ") + QString::number(number) + QStringLiteral(" / ") + QString::number(last);
}

QString InstallmentSuffix(const InstallmentPlan &plan, int number)
{
    // A plan from 2 to 5 gives " - 2 / 5" first. A plan from 3 to 3 gives no suffix, though its
    // lot text still ends in " - 3 / 3".
    if (plan.last <= plan.first)
        return {};
    return QStringLiteral(" - ") + QString::number(number) + QStringLiteral(" / ") + QString::number(plan.last);
}

QList<PostingRecord> WriteInstallments(const PostingRecord &base, const InstallmentPlan &plan,
                                       const std::function<void(const PostingRecord &)> &beforeInsert,
                                       const QSqlDatabase &db)
{
    QList<PostingRecord> written;
    QString firstKey;
    QDate due = base.dueDate;
    for (int number = plan.first; number <= plan.last; ++number) {
        PostingRecord p = base;
        p.key = NextKey(QStringLiteral("LAN"), QStringLiteral("ID_LAN"), 6, {}, db);
        if (firstKey.isEmpty()) {
            // The first key goes into the lot text of the whole series. The range is tested only
            // in this pass, before the first insert: from key 999998 two installments end at
            // 999999 and pass, three would need 1000000 and are refused.
            firstKey = p.key;
            // A series that would pass the last key is refused whole.
            if (p.key.toLongLong() + plan.count() - 1 > 999999)
                throw KeyRangeFull();
        }
        p.lot = InstallmentLot(firstKey, number, plan.last);
        p.history = base.history + InstallmentSuffix(plan, number);
        p.dueDate = due;
        p.settled = Amount();
        // The callback gets the record complete with key, lot, history and due date. If it throws,
        // the installments already inserted are left for the surrounding unit of work to undo.
        if (beforeInsert)
            beforeInsert(p);
        RunSql(PostingInsertStatement(p), db);
        written << p;
        // Each date is stepped from the previous installment's, so the first keeps the due date of
        // the base record.
        due = NextDueDate(due, plan.stepping, plan.intervalDays);
    }
    return written;
}

QList<PostingRecord> InsertInstallments(const PostingRecord &base, const InstallmentPlan &plan,
                                        const std::function<void(const PostingRecord &)> &beforeInsert,
                                        const QSqlDatabase &db)
{
    QList<PostingRecord> written;
    // The list is assigned, not appended to, so when the unit is run again the keys of the
    // abandoned run do not stay in the result.
    RunUnitOfWork([&] { written = WriteInstallments(base, plan, beforeInsert, db); }, db);
    return written;
}

bool SamePostingAmounts(const PostingRecord &a, const PostingRecord &b)
{
    return a.amount == b.amount && a.fine == b.fine && a.interest == b.interest && a.discount == b.discount
           && a.fee == b.fee && a.balance == b.balance && a.settled == b.settled;
}

std::optional<PostingRecord> AlterPosting(const PostingRecord &screen, const PostingRecord &loaded,
                                          const std::function<void(const PostingRecord &)> &beforeWrite,
                                          const QSqlDatabase &db)
{
    // The same lock a settlement of the posting takes first.
    QSqlQuery q = RunSql(QStringLiteral("Select VLR, MUL, JUR, DES, TXC, SLD, VLR_BX From LAN Where ID_LAN = ")
                             + SqlQuote(screen.key) + QStringLiteral(" for update"),
                         db);
    if (!q.next())
        throw RowGone{};
    PostingRecord stored;
    stored.amount = ListedAmount(q.value(0));
    stored.fine = ListedAmount(q.value(1));
    stored.interest = ListedAmount(q.value(2));
    stored.discount = ListedAmount(q.value(3));
    stored.fee = ListedAmount(q.value(4));
    stored.balance = ListedAmount(q.value(5));
    stored.settled = ListedAmount(q.value(6));
    // This has to come before the callback and the update, since the locked row can no longer
    // change under them.
    if (!SamePostingAmounts(stored, loaded))
        return std::nullopt;
    PostingRecord p = screen;
    // The settled total must be replaced before the balance is worked out, because PostingBalance
    // subtracts it. With 40.00 stored as settled and the value altered to 120.00, no other
    // amounts, the balance becomes 80.00.
    p.settled = stored.settled;
    p.balance = PostingBalance(p);
    if (beforeWrite)
        beforeWrite(p);
    RunSql(PostingUpdateStatement(p), db);
    return p;
}

std::optional<PostingRecord> UpdatePosting(const PostingRecord &screen, const PostingRecord &loaded,
                                           const std::function<void(const PostingRecord &)> &beforeWrite,
                                           const QSqlDatabase &db)
{
    std::optional<PostingRecord> written;
    // A refused alteration is not an exception: the unit ends normally with nothing written, and
    // the caller learns of it from the empty result.
    RunUnitOfWork([&] { written = AlterPosting(screen, loaded, beforeWrite, db); }, db);
    return written;
}

bool DeletePosting(const QString &key, const std::function<void()> &beforeWrite, const QSqlDatabase &db)
{
    return DeleteUnreferencedRow(QStringLiteral("LAN"), QStringLiteral("ID_LAN"), key, {kPostingReferences},
                                 beforeWrite, db);
}

void DeletePostingWithSettlements(const QString &key, const std::function<void()> &beforeSettlements,
                                  const std::function<void()> &beforePosting, const QSqlDatabase &db)
{
    RunUnitOfWork(
        [&] {
            // A settlement locks this same row first, so none can be added between the two
            // deletions below.
            LockStoredRow(QStringLiteral("LAN"), QStringLiteral("ID_LAN = ") + SqlQuote(key), db);
            // Runs while the settlements are still stored, so the callback can still read them on
            // this connection.
            if (beforeSettlements)
                beforeSettlements();
            // The rows that refer to the posting go before the posting itself, so none is left
            // pointing at a missing key.
            RunSql(QStringLiteral("Delete From ") + kPostingReferences + QStringLiteral(" Where ID_LAN = ")
                       + SqlQuote(key),
                   db);
            if (beforePosting)
                beforePosting();
            RunSql(QStringLiteral("Delete From LAN Where ID_LAN = ") + SqlQuote(key), db);
        },
        db);
}

bool PostingSettlementLocked(const QString &key, const QSqlDatabase &db)
{
    QSqlQuery q = RunSql(QStringLiteral("Select ID_POR, DAT_B From LAN_BX Where ID_LAN = ") + SqlQuote(key), db);
    // The settlements are read to the end first, because the loop below runs a further query on
    // the same connection for each dated one until it meets a locked one. A posting without
    // settlements is not locked.
    QList<QPair<QString, QDate>> settlements;
    while (q.next())
        settlements.append({q.value(0).toString(), q.value(1).toDate()});
    for (const auto &[holder, date] : settlements)
        if (date.isValid() && IsPostingLocked(holder, date, db))
            return true;
    return false;
}
