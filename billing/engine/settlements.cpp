/*
 * Records, alters and undoes settlements, keeping the rows of COB_CB_BX in step with the totals
 * held on their document in COB_CB. Each operation runs in one unit of work: it locks the document
 * row, then the holder rows, runs the tests asked for, works out the document as it will be and
 * passes both to Write. A failed test throws Refusal, which Run turns into an outcome and a
 * message once the unit has been left. Locks have to come before the reads the tests rely on, and
 * the document before any holder.
 */
#include "settlements.h"

#include "billing_type_row.h"
#include "common/holder_balance.h"
#include "common/sql.h"
#include "common/text_utils.h"
#include "common/unit_of_work.h"
#include "posting_lock.h"

#include <QSqlQuery>

namespace {

QString Money(const Amount &a)
{
    return SqlQuote(a.toSql());
}

Amount MoneyField(const QSqlQuery &q, const char *column)
{
    const QString text = StoredText(q, column);
    // An empty column counts as zero and is not passed to fromSql.
    return text.isEmpty() ? Amount() : Amount::fromSql(text);
}

Amount Floored(const Amount &a)
{
    // Used for balances, so a document settled for more than it owes shows 0 and not a negative
    // amount.
    return a.isNegative() ? Amount() : a;
}

// What a test refused, thrown inside the unit of work so nothing stays written.
struct Refusal {
    SettlementResult::Outcome outcome;
    QString message;
};

struct HolderRow {
    Amount limit;
    bool noNegative = false; // SLD_N "Não"
};

// The document row locked for the rest of the unit, then read.
BillingDocument LockDocument(const QString &key, const QSqlDatabase &db)
{
    // The row lock lasts until the unit of work ends. It makes operations on one document wait for
    // each other, so its totals cannot change between the tests and the writes.
    QSqlQuery q = RunSql(QStringLiteral("Select * From COB_CB Where ID_COB_CB = ") + SqlQuote(key)
                             + QStringLiteral(" for update"),
                         db);
    if (!q.next())
        throw Refusal{SettlementResult::Outcome::NotFound, {}};
    return BillingDocumentFromQuery(q);
}

std::optional<HolderRow> LockHolder(const QString &holderId, const QSqlDatabase &db)
{
    QSqlQuery q = RunSql(QStringLiteral("Select LIM, SLD_N From POR Where ID_POR = ") + SqlQuote(holderId)
                             + QStringLiteral(" for update"),
                         db);
    // A missing holder is no error here. Callers that want only the lock ignore the result;
    // TestLimit treats it as having no limit to enforce.
    if (!q.next())
        return std::nullopt;
    HolderRow h;
    h.limit = MoneyField(q, "LIM");
    // Read by position, so SLD_N has to stay second in the Select. Any text other than exactly
    // "Não" leaves the holder free to go negative.
    h.noNegative = q.value(1).toString() == u"Não";
    return h;
}

void LockHolders(QStringList holders, const QSqlDatabase &db)
{
    // Always in key order, so two stations never wait on each other crosswise.
    holders.removeDuplicates();
    holders.sort();
    for (const QString &h : holders)
        LockHolder(h, db);
}

void TestLock(const Settlement &s, const QSqlDatabase &db, bool undo)
{
    const std::optional<QDate> lock = HolderLockDate(s.holderId, db);
    // The lock date is dereferenced as soon as this test is true, so the test must be false for a
    // holder without one.
    if (DateInLockedPeriod(s.date, lock))
        throw Refusal{SettlementResult::Outcome::Locked,
                      undo ? UndoLockedMessage(*lock, s.holderId) : SettlementLockedMessage(*lock, s.holderId)};
}

void TestLimit(const Settlement &s, const QSqlDatabase &db)
{
    // The limit concerns one cash composition only, and below that only holders marked as not
    // going negative; all other settlements pass untested.
    if (s.cashCompositionId != kLimitedCashComposition)
        return;
    // The callers have locked this row already. Taking the lock again in the same transaction does
    // not wait; the call is here for the values.
    const std::optional<HolderRow> holder = LockHolder(s.holderId, db);
    if (!holder || !holder->noNegative)
        return;
    // With a limit of 500,00 and a balance of 200,00, a net of 700,00 still passes and 700,01 is
    // refused.
    if (s.net > holder->limit + HolderBalanceAt(s.holderId, s.date))
        throw Refusal{SettlementResult::Outcome::LimitRefused, kHolderLimitMessage};
}

// The writes of an operation once its tests passed: the hook's row first,
// then the statements in the order given.
void Write(SettlementResult &result, const Settlement &s, const BillingDocument &after,
           const SettlementHook &beforeWrite, const QStringList &statements, const QSqlDatabase &db)
{
    // The hook runs in the same unit of work as the statements and sees the settlement with its
    // key and the document as it will be, while the stored rows are still as they were.
    if (beforeWrite)
        beforeWrite(s, after);
    for (const QString &statement : statements)
        RunSql(statement, db);
    // Filled in only after the statements ran, so a refused operation returns them untouched.
    result.settlement = s;
    result.document = after;
}

// The catches stand outside RunUnitOfWork on purpose: a refusal has to leave the unit as an
// exception. Caught inside `work`, it would let the unit end normally and keep what had been
// written. Exceptions of other types go on to the caller.
SettlementResult Run(const std::function<void(SettlementResult &)> &work, const QSqlDatabase &db)
{
    SettlementResult result;
    try {
        RunUnitOfWork([&] { work(result); }, db);
    } catch (const Refusal &r) {
        result.outcome = r.outcome;
        result.message = r.message;
    } catch (const KeyRangeFull &) {
        result.outcome = SettlementResult::Outcome::RegisterFull;
    } catch (const DbError &e) {
        result.outcome = SettlementResult::Outcome::DatabaseError;
        result.message = e.message();
    }
    return result;
}

} // namespace

Amount SettlementNet(const Settlement &s)
{
    // Principal 100,00, fine 2,00, interest 1,00, discount 3,00 and fee 1,50 give 98,50.
    return s.principal + s.fine + s.interest - s.discount - s.fee;
}

Settlement SettlementFromQuery(const QSqlQuery &q)
{
    // Columns are found by name because the callers select *. The query must already stand on a
    // row.
    Settlement s;
    s.key = StoredText(q, "ID_COB_CB_BX");
    s.documentKey = StoredText(q, "ID_COB_CB");
    s.holderId = StoredText(q, "ID_POR");
    s.cashCompositionId = StoredText(q, "ID_CCX");
    s.documentNumber = StoredText(q, "DOC_B");
    s.reference = StoredText(q, "REF_BX");
    s.date = q.value(QStringLiteral("DAT_B")).toDate();
    s.principal = MoneyField(q, "VLR_B");
    s.fine = MoneyField(q, "VLR_BM");
    s.interest = MoneyField(q, "VLR_BJ");
    s.discount = MoneyField(q, "VLR_BD");
    s.fee = MoneyField(q, "VLR_BT");
    s.net = MoneyField(q, "VLR_S");
    return s;
}

std::optional<Settlement> ReadSettlement(const QString &key, const QSqlDatabase &db)
{
    QSqlQuery q = RunSql(QStringLiteral("Select * From COB_CB_BX Where (ID_COB_CB_BX = ") + SqlQuote(key)
                             + QStringLiteral(")"),
                         db);
    if (!q.next())
        return std::nullopt;
    return SettlementFromQuery(q);
}

QList<Settlement> ReadDocumentSettlements(const QString &documentKey, const QSqlDatabase &db)
{
    QSqlQuery q = RunSql(QStringLiteral("Select * From COB_CB_BX Where (ID_COB_CB = ") + SqlQuote(documentKey)
                             + QStringLiteral(") Order By ID_COB_CB_BX"),
                         db);
    QList<Settlement> list;
    while (q.next())
        list << SettlementFromQuery(q);
    return list;
}

QString SettlementInsertStatement(const Settlement &s)
{
    // The insert names no columns, so the thirteen values have to match the table's columns in
    // number and order; a column added to the table needs a value here.
    const QStringList values = {
        SqlQuote(s.key),           SqlQuote(s.documentKey), SqlQuote(s.holderId), SqlQuote(s.cashCompositionId),
        SqlQuote(s.documentNumber), SqlQuote(s.reference),  SqlDate(s.date),      Money(s.principal),
        Money(s.fine),             Money(s.interest),       Money(s.discount),    Money(s.fee),
        Money(s.net),
    };
    return QStringLiteral("Insert Into COB_CB_BX Values (") + values.join(QStringLiteral(", ")) + QStringLiteral(")");
}

QString SettlementUpdateStatement(const Settlement &s)
{
    // Rewrites every column except the key, so the settlement passed in has to be complete: a
    // field left at its default would overwrite the stored one.
    return QStringLiteral("Update COB_CB_BX Set ID_COB_CB=") + SqlQuote(s.documentKey) + QStringLiteral(", ID_POR=")
           + SqlQuote(s.holderId) + QStringLiteral(", ID_CCX=") + SqlQuote(s.cashCompositionId)
           + QStringLiteral(", DOC_B=") + SqlQuote(s.documentNumber) + QStringLiteral(", REF_BX=")
           + SqlQuote(s.reference) + QStringLiteral(", DAT_B=") + SqlDate(s.date) + QStringLiteral(", VLR_B=")
           + Money(s.principal) + QStringLiteral(", VLR_BM=") + Money(s.fine) + QStringLiteral(", VLR_BJ=")
           + Money(s.interest) + QStringLiteral(", VLR_BD=") + Money(s.discount) + QStringLiteral(", VLR_BT=")
           + Money(s.fee) + QStringLiteral(", VLR_S=") + Money(s.net) + QStringLiteral(" Where ID_COB_CB_BX =")
           + SqlQuote(s.key);
}

QString DocumentSettledAmountsStatement(const BillingDocument &doc)
{
    // Writes whole totals, not differences. The document must therefore have been read under its
    // row lock, or a settlement recorded meanwhile by another station would be wiped out of the
    // totals.
    return QStringLiteral("Update COB_CB Set MUL=") + Money(doc.fine) + QStringLiteral(", JUR=")
           + Money(doc.interest) + QStringLiteral(", DES=") + Money(doc.discount) + QStringLiteral(", TXC=")
           + Money(doc.fee) + QStringLiteral(", SLD=") + Money(doc.balance) + QStringLiteral(", VLR_BX=")
           + Money(doc.settled) + QStringLiteral(" Where ID_COB_CB =") + SqlQuote(doc.key);
}

Amount DocumentBalanceByRule(const BillingDocument &doc)
{
    // Documents of kind "A" have their own balance rule. For the others, a value of 100,00 with a
    // fee of 1,50 and 98,50 settled leaves 0,00, as the fee is taken off both the balance and the
    // net.
    if (doc.kind == u"A")
        return Floored(MemberSlipBalance(doc));
    return Floored(doc.value + doc.fine + doc.interest - doc.discount - doc.fee - doc.settled);
}

// Adds a settlement to the document's totals with sign 1 and takes it out with -1. The balance is
// worked out again from the totals, never from the old balance, which may have been floored: a
// value of 100,00 with 120,00 settled shows 0,00, and undoing that settlement gives 100,00 again,
// not 120,00.
BillingDocument DocumentAfterSettlement(const BillingDocument &doc, const Settlement &s, int sign)
{
    BillingDocument d = doc;
    d.fine += s.fine * sign;
    d.interest += s.interest * sign;
    d.discount += s.discount * sign;
    d.fee += s.fee * sign;
    d.settled += s.net * sign;
    d.balance = DocumentBalanceByRule(d);
    return d;
}

QString SettlementLockedMessage(const QDate &lockDate, const QString &holderId)
{
    return QStringLiteral("Portador Bloqueado! Não é possível baixar cobrança com data anterior ou igual a \"")
           + DateToText(lockDate) + QStringLiteral("\" para o portador \"'") + holderId + QStringLiteral("'\"!");
}

QString UndoLockedMessage(const QDate &lockDate, const QString &holderId)
{
    return QStringLiteral("Portador Bloqueado! Não é possível desfazer baixa em cobranças com data anterior ou igual "
                          "a \"")
           + DateToText(lockDate) + QStringLiteral("\" para o portador \"'") + holderId + QStringLiteral("'\"!");
}

SettlementResult RecordSettlement(const Settlement &s, const SettlementTests &tests, const SettlementHook &beforeWrite,
                                  bool keepNet, const QSqlDatabase &db)
{
    return Run(
        [&](SettlementResult &result) {
            Settlement w = s;
            // With keepNet the caller's net is stored as given, even where it differs from the sum
            // of the parts.
            if (!keepNet)
                w.net = SettlementNet(w);
            // Locks first, then every read the tests depend on.
            const BillingDocument doc = LockDocument(w.documentKey, db);
            // Document first, then holder, as in the other two operations; the opposite order in
            // one of them could leave two stations waiting on each other.
            LockHolder(w.holderId, db);
            if (tests.postingLock)
                TestLock(w, db, false);
            if (tests.holderLimit)
                TestLimit(w, db);
            // With a computed net the extras cancel out and this compares the principal with the
            // balance: for a balance of 100,00 and a fine of 2,00, a net of 102,00 passes. A
            // document with value zero is not tested.
            if (tests.balance && !doc.value.isZero()
                && w.net > doc.balance + w.fine + w.interest - w.discount - w.fee)
                throw Refusal{SettlementResult::Outcome::BalanceRefused, kSettlementAboveBalanceMessage};
            // Taken after the tests, so a refused settlement asks for no key, and before Write,
            // because the hook and the insert need it.
            w.key = NextKey(QStringLiteral("COB_CB_BX"), QStringLiteral("ID_COB_CB_BX"), 6, {}, db);
            const BillingDocument after = DocumentAfterSettlement(doc, w, 1);
            Write(result, w, after, beforeWrite, {SettlementInsertStatement(w), DocumentSettledAmountsStatement(after)},
                  db);
        },
        db);
}

SettlementResult AlterSettlement(const Settlement &s, const SettlementTests &tests, const SettlementHook &beforeWrite,
                                 const QSqlDatabase &db)
{
    return Run(
        [&](SettlementResult &result) {
            Settlement w = s;
            w.net = SettlementNet(w);
            const BillingDocument doc = LockDocument(w.documentKey, db);
            const std::optional<Settlement> old = ReadSettlement(w.key, db);
            // An alteration cannot move a settlement to another document: only the document named
            // in `s` is locked and has its totals rewritten, so the other one would keep amounts
            // that no longer belong to it.
            if (!old || old->documentKey != w.documentKey)
                throw Refusal{SettlementResult::Outcome::NotFound, {}};
            // The settlement may change holder, so both are locked; when they are the same, the
            // row is locked once.
            LockHolders({old->holderId, w.holderId}, db);
            if (tests.postingLock) {
                // A settlement inside a locked period stays as it is.
                TestLock(*old, db, false);
                // The new date and holder are tested too, so a settlement cannot be moved into a
                // locked period either.
                TestLock(w, db, false);
            }
            // The limit is tested only when the settlement passes to another holder.
            if (tests.holderLimit && w.holderId != old->holderId)
                TestLimit(w, db);
            // The old principal is given back first: with a balance of 30,00 and an old principal
            // of 70,00, up to 100,00 is accepted.
            if (tests.balance && w.principal > doc.balance + old->principal)
                throw Refusal{SettlementResult::Outcome::BalanceRefused, kSettlementAboveBalanceMessage};
            // The old amounts go out before the new ones come in, and only the final totals are
            // stored. For a value of 100,00 settled at 70,00 and altered to 50,00, the balance
            // goes from 30,00 through 100,00 to 50,00.
            const BillingDocument after = DocumentAfterSettlement(DocumentAfterSettlement(doc, *old, -1), w, 1);
            Write(result, w, after, beforeWrite, {DocumentSettledAmountsStatement(after), SettlementUpdateStatement(w)},
                  db);
        },
        db);
}

SettlementResult UndoSettlement(const QString &key, const SettlementTests &tests, const SettlementHook &beforeWrite,
                                const QSqlDatabase &db)
{
    return Run(
        [&](SettlementResult &result) {
            // This first read only tells which document and holder to lock; its amounts are not
            // used.
            const std::optional<Settlement> found = ReadSettlement(key, db);
            if (!found)
                throw Refusal{SettlementResult::Outcome::NotFound, {}};
            const BillingDocument doc = LockDocument(found->documentKey, db);
            LockHolder(found->holderId, db);
            // Read again under the document's lock: another station may have
            // undone it meanwhile.
            const std::optional<Settlement> s = ReadSettlement(key, db);
            if (!s)
                throw Refusal{SettlementResult::Outcome::NotFound, {}};
            if (tests.postingLock)
                TestLock(*s, db, true);
            const BillingDocument after = DocumentAfterSettlement(doc, *s, -1);
            // The hook still finds the settlement's row in the table, since the delete is the last
            // statement. The result carries the settlement that was removed.
            Write(result, *s, after, beforeWrite,
                  {DocumentSettledAmountsStatement(after),
                   QStringLiteral("Delete From COB_CB_BX Where ID_COB_CB_BX = ") + SqlQuote(key)},
                  db);
        },
        db);
}
