#include "settlements.h"

#include "ledger/engine/holder_balance.h"
#include "common/sql.h"
#include "common/stored_text.h"
#include "common/text_utils.h"
#include "common/unit_of_work.h"
#include "posting_lock.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

namespace {

Amount MoneyField(const QSqlQuery &q, const char *column)
{
    const QString text = StoredText(q, column);
    return text.isEmpty() ? Amount() : Amount::fromSql(text);
}

Amount Floored(const Amount &a)
{
    return a.isNegative() ? Amount() : a;
}

// Where a kind of settled record keeps its rows: the document table and its
// key, the settlement table and its two key columns.
struct Book {
    QString documents;
    QString documentKey;
    QString settlements;
    QString settlementKey;
    bool posting = false;
};

const Book &DocumentBook()
{
    static const Book book{QStringLiteral("COB_CB"), QStringLiteral("ID_COB_CB"), QStringLiteral("COB_CB_BX"),
                           QStringLiteral("ID_COB_CB_BX"), false};
    return book;
}

const Book &PostingBook()
{
    static const Book book{QStringLiteral("LAN"), QStringLiteral("ID_LAN"), QStringLiteral("LAN_BX"),
                           QStringLiteral("ID_LAN_BX"), true};
    return book;
}

// What a test refused, thrown inside the unit of work so nothing stays written.
struct Refusal {
    SettlementResult::Outcome outcome;
    QString message;
};

struct HolderRow {
    bool found = false;
    Amount limit;
    bool noNegative = false;   // SLD_N "Não"
    bool keepsBalance = false; // SLD "Sim"
    std::optional<QDate> lockDate;
};

// Lock order, the same for every operation of both books (record, whole
// balance, alteration, undo, a unit of a whole list): the document or
// posting row(s) first, several in key order, then the holder row(s),
// several in key order. A return-file run, a list settlement and a clerk's
// alteration on one document or one holder therefore queue behind each
// other instead of deadlocking crosswise; an operation that took another
// order here would bring that back.
BillingDocument DocumentFromRow(const Book &book, const QSqlQuery &q)
{
    if (!book.posting)
        return BillingDocumentFromQuery(q);
    // A posting carries the same settled amounts under the same names; its
    // type ("C" or "D") stands in the kind.
    BillingDocument d;
    d.key = StoredText(q, "ID_LAN");
    d.kind = StoredText(q, "TIP");
    d.folderId = StoredText(q, "ID_PMV");
    d.payerId = StoredText(q, "ID_CADGER");
    d.dueDate = q.value(QStringLiteral("DAT_V")).toDate();
    d.value = MoneyField(q, "VLR");
    d.fine = MoneyField(q, "MUL");
    d.interest = MoneyField(q, "JUR");
    d.discount = MoneyField(q, "DES");
    d.fee = MoneyField(q, "TXC");
    d.balance = MoneyField(q, "SLD");
    d.settled = MoneyField(q, "VLR_BX");
    return d;
}

SeenRecord SeenOf(const BillingDocument &d)
{
    return SeenRecord{d.key, d.kind, d.payerId, d.dueDate, d.value, d.balance, d.settled};
}

// The record the clerk saw (when the operation was told it) is the row
// locked under its key: not another one that took its number, nor one
// altered since. With `figures`, also its open balance and settled amount
// as the entry showed them: a new settlement offered on a balance that
// another station's settlement or undo has moved since would pay what the
// clerk never saw.
void TestSeenRecord(const SettlementTests &tests, const BillingDocument &locked, bool figures = false)
{
    if (tests.record) {
        const SeenRecord stored = SeenOf(locked);
        if (figures ? !tests.record->SameFigures(stored) : !tests.record->SameRow(stored))
            throw Refusal{SettlementResult::Outcome::Changed, kChangedElsewhere};
    }
    if (tests.rowAsSeen && !tests.rowAsSeen())
        throw Refusal{SettlementResult::Outcome::Changed, kChangedElsewhere};
}

// The document row locked for the rest of the unit, then read.
BillingDocument LockDocument(const Book &book, const QString &key, const QSqlDatabase &db)
{
    QSqlQuery q = RunSql(QStringLiteral("Select * From ") + book.documents + QStringLiteral(" Where ")
                             + book.documentKey + QStringLiteral(" = ") + SqlQuote(key) + QStringLiteral(" for update"),
                         db);
    if (!q.next())
        throw Refusal{SettlementResult::Outcome::NotFound, {}};
    return DocumentFromRow(book, q);
}

// A document row as a unit of a whole list locked it, with the digest of
// the row as stored (RowDigestExpression) read by the same locking read.
struct LockedRow {
    BillingDocument doc;
    QString digest;
};

// Several document rows locked by one statement, in key order, each read
// with its digest by `digestExpression` (so telling a row changed since the
// list read it costs no trip of its own); a key without a row is missing
// from the answer.
QHash<QString, LockedRow> LockDocuments(const Book &book, const QList<ListedRow> &rows,
                                        const QString &digestExpression, const QSqlDatabase &db)
{
    QStringList quoted;
    for (const ListedRow &row : rows)
        quoted << SqlQuote(row.key);
    QSqlQuery q = RunSql(QStringLiteral("Select *, ") + digestExpression + QStringLiteral(" As ROW_DIGEST_ From ")
                             + book.documents + QStringLiteral(" Where ") + book.documentKey + QStringLiteral(" In (")
                             + quoted.join(QStringLiteral(", ")) + QStringLiteral(") Order By ") + book.documentKey
                             + QStringLiteral(" for update"),
                         db);
    QHash<QString, LockedRow> documents;
    while (q.next()) {
        LockedRow locked{DocumentFromRow(book, q), q.value(QStringLiteral("ROW_DIGEST_")).toString()};
        documents.insert(locked.doc.key, locked);
    }
    return documents;
}

// Of `documents` (document rows this unit holds locked), those with nothing
// open and at least one settlement: settled already, by another station or
// by an earlier run of the same list whose answer was lost. Every write of a
// settlement locks its document first, so this plain read, made after the
// locks, sees each of them as it stands. Postings keep no such rule: one
// without an open balance is passed over whatever its settlements.
QSet<QString> SettledDocuments(const Book &book, const QList<BillingDocument> &documents, const QSqlDatabase &db)
{
    QSet<QString> settled;
    if (book.posting)
        return settled;
    QStringList quoted;
    for (const BillingDocument &d : documents)
        if (d.balance.cents() <= 0)
            quoted << SqlQuote(d.key);
    if (quoted.isEmpty())
        return settled;
    QSqlQuery q = RunSql(QStringLiteral("Select Distinct ") + book.documentKey + QStringLiteral(" From ")
                             + book.settlements + QStringLiteral(" Where ") + book.documentKey
                             + QStringLiteral(" In (") + quoted.join(QStringLiteral(", ")) + QStringLiteral(")"),
                         db);
    while (q.next())
        settled.insert(q.value(0).toString().trimmed());
    return settled;
}

Amount BalanceByRule(const Book &book, const BillingDocument &doc)
{
    // A posting's balance is never floored: an undo must be the exact inverse.
    if (book.posting)
        return doc.value + doc.fine + doc.interest - doc.discount - doc.fee - doc.settled;
    return DocumentBalanceByRule(doc);
}

BillingDocument AfterSettlement(const Book &book, const BillingDocument &doc, const Settlement &s, int sign)
{
    BillingDocument d = DocumentAfterSettlement(doc, s, sign);
    d.balance = BalanceByRule(book, d);
    return d;
}

QString SettledAmountsStatement(const Book &book, const BillingDocument &doc, bool withValue = false)
{
    return QStringLiteral("Update ") + book.documents + QStringLiteral(" Set ")
           + (withValue ? QStringLiteral("VLR=") + SqlAmount(doc.value) + QStringLiteral(", ") : QString())
           + QStringLiteral("MUL=") + SqlAmount(doc.fine) + QStringLiteral(", JUR=") + SqlAmount(doc.interest)
           + QStringLiteral(", DES=") + SqlAmount(doc.discount) + QStringLiteral(", TXC=") + SqlAmount(doc.fee)
           + QStringLiteral(", SLD=") + SqlAmount(doc.balance) + QStringLiteral(", VLR_BX=") + SqlAmount(doc.settled)
           + QStringLiteral(" Where ") + book.documentKey + QStringLiteral(" =") + SqlQuote(doc.key);
}

// The key columns are the book's: a posting's row has no COB_CB names.
Settlement SettlementFromRow(const Book &book, const QSqlQuery &q)
{
    Settlement s;
    s.key = StoredText(q, book.settlementKey.toLatin1().constData());
    s.documentKey = StoredText(q, book.documentKey.toLatin1().constData());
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

std::optional<Settlement> ReadOne(const Book &book, const QString &key, const QSqlDatabase &db)
{
    QSqlQuery q = RunSql(QStringLiteral("Select * From ") + book.settlements + QStringLiteral(" Where (")
                             + book.settlementKey + QStringLiteral(" = ") + SqlQuote(key) + QStringLiteral(")"),
                         db);
    if (!q.next())
        return std::nullopt;
    return SettlementFromRow(book, q);
}

QString InsertStatement(const Book &book, const Settlement &s)
{
    const QStringList values = {
        SqlQuote(s.key),
        SqlQuote(s.documentKey),
        SqlQuote(s.holderId),
        SqlQuote(s.cashCompositionId),
        SqlQuote(s.documentNumber),
        SqlQuote(s.reference),
        SqlDate(s.date),
        SqlAmount(s.principal),
        SqlAmount(s.fine),
        SqlAmount(s.interest),
        SqlAmount(s.discount),
        SqlAmount(s.fee),
        SqlAmount(s.net),
    };
    return QStringLiteral("Insert Into ") + book.settlements + QStringLiteral(" Values (")
           + values.join(QStringLiteral(", ")) + QStringLiteral(")");
}

QString UpdateStatement(const Book &book, const Settlement &s)
{
    return QStringLiteral("Update ") + book.settlements + QStringLiteral(" Set ") + book.documentKey
           + QStringLiteral("=") + SqlQuote(s.documentKey) + QStringLiteral(", ID_POR=") + SqlQuote(s.holderId)
           + QStringLiteral(", ID_CCX=") + SqlQuote(s.cashCompositionId) + QStringLiteral(", DOC_B=")
           + SqlQuote(s.documentNumber) + QStringLiteral(", REF_BX=") + SqlQuote(s.reference)
           + QStringLiteral(", DAT_B=") + SqlDate(s.date) + QStringLiteral(", VLR_B=") + SqlAmount(s.principal)
           + QStringLiteral(", VLR_BM=") + SqlAmount(s.fine) + QStringLiteral(", VLR_BJ=") + SqlAmount(s.interest)
           + QStringLiteral(", VLR_BD=") + SqlAmount(s.discount) + QStringLiteral(", VLR_BT=") + SqlAmount(s.fee)
           + QStringLiteral(", VLR_S=") + SqlAmount(s.net) + QStringLiteral(" Where ") + book.settlementKey
           + QStringLiteral(" =") + SqlQuote(s.key);
}

// The holder row locked for the rest of the unit, read with its lock date by
// the same locking read: both are the latest committed, and the limit
// test's sum, a plain read after it, sees every settlement committed before
// the lock was granted.
HolderRow LockHolder(const QString &holderId, const QSqlDatabase &db)
{
    QSqlQuery q = RunSql(QStringLiteral("Select POR.LIM, POR.SLD_N, POR.SLD, POR_PER.DAT From POR Left Join POR_PER "
                                        "On POR_PER.ID_POR = POR.ID_POR Where POR.ID_POR = ")
                             + SqlQuote(holderId) + QStringLiteral(" for update"),
                         db);
    HolderRow h;
    if (!q.next()) {
        // A lock date may outlive its holder's row.
        h.lockDate = HolderLockDate(holderId, db);
        return h;
    }
    h.found = true;
    h.limit = MoneyField(q, "LIM");
    h.noNegative = q.value(1).toString() == u"Não";
    h.keepsBalance = q.value(2).toString() == QStringLiteral("Sim");
    const QDate lock = q.value(3).isNull() ? QDate() : q.value(3).toDate();
    if (lock.isValid())
        h.lockDate = lock;
    return h;
}

QHash<QString, HolderRow> LockHolders(QStringList holders, const QSqlDatabase &db)
{
    // Always in key order, so two stations never wait on each other crosswise.
    holders.removeDuplicates();
    holders.sort();
    QHash<QString, HolderRow> rows;
    for (const QString &h : holders)
        rows.insert(h, LockHolder(h, db));
    return rows;
}

// `holder` is the row of `s.holderId` as locked by the unit.
void TestLock(const Book &book, const Settlement &s, const HolderRow &holder, bool undo)
{
    const std::optional<QDate> &lock = holder.lockDate;
    if (!DateInLockedPeriod(s.date, lock))
        return;
    QString message;
    if (book.posting)
        message = undo ? PostingUndoLockedMessage(*lock, s.holderId) : PostingSettlementLockedMessage(*lock, s.holderId);
    else
        message = undo ? UndoLockedMessage(*lock, s.holderId) : SettlementLockedMessage(*lock, s.holderId);
    throw Refusal{SettlementResult::Outcome::Locked, message};
}

bool LimitApplies(const Book &book, const BillingDocument &doc, const Settlement &s, const HolderRow &holder)
{
    if (book.posting) {
        // Only a debit pays out of the holder, whatever the cash composition.
        if (doc.kind != u"D")
            return false;
    } else if (s.cashCompositionId != kLimitedCashComposition) {
        return false;
    }
    return holder.found && holder.noNegative;
}

// The holder's balance on the settlement's day, summed on the unit's own
// connection after the holder's lock.
Amount LockedHolderBalance(const Settlement &s, const HolderRow &holder, const QSqlDatabase &db)
{
    return holder.keepsBalance ? HolderNetSettledAt(s.holderId, s.date, db) : Amount();
}

// `amount` is what the settlement takes out of the holder: its net, or on a
// posting's alteration for the same holder only the increase. `holder` is
// the row of `s.holderId` as locked by the unit.
void TestLimit(const Book &book, const BillingDocument &doc, const Settlement &s, const Amount &amount,
               const HolderRow &holder, const QSqlDatabase &db)
{
    if (!LimitApplies(book, doc, s, holder))
        return;
    if (amount > holder.limit + LockedHolderBalance(s, holder, db))
        throw Refusal{SettlementResult::Outcome::LimitRefused, kHolderLimitMessage};
}

// The settlement row of `s` with every value it was written with. Its key
// alone would not do: a key taken by a unit whose commit never arrived is
// free again, and another station's settlement under it is not this one.
QString OwnRowCondition(const Book &book, const Settlement &s)
{
    const QList<std::pair<QString, QString>> columns = {
        {book.settlementKey, SqlQuote(s.key)},
        {book.documentKey, SqlQuote(s.documentKey)},
        {QStringLiteral("ID_POR"), SqlQuote(s.holderId)},
        {QStringLiteral("ID_CCX"), SqlQuote(s.cashCompositionId)},
        {QStringLiteral("DOC_B"), SqlQuote(s.documentNumber)},
        {QStringLiteral("REF_BX"), SqlQuote(s.reference)},
        {QStringLiteral("DAT_B"), SqlDate(s.date)},
        {QStringLiteral("VLR_B"), SqlAmount(s.principal)},
        {QStringLiteral("VLR_BM"), SqlAmount(s.fine)},
        {QStringLiteral("VLR_BJ"), SqlAmount(s.interest)},
        {QStringLiteral("VLR_BD"), SqlAmount(s.discount)},
        {QStringLiteral("VLR_BT"), SqlAmount(s.fee)},
        {QStringLiteral("VLR_S"), SqlAmount(s.net)},
    };
    QStringList terms;
    for (const auto &[column, value] : columns)
        terms << column + QStringLiteral(" <=> ") + value;
    return QStringLiteral("Select 1 From ") + book.settlements + QStringLiteral(" Where ")
           + terms.join(QStringLiteral(" And "));
}

// What tells, after a lost answer, that the unit landed: the row as written,
// or for an undo the row no longer there. Noted before the hook, whose log
// row another station could write alike.
void NoteWitness(const Book &book, const Settlement &s, bool undo)
{
    // A whole list's unit writes many rows: its first one is witness enough.
    if (UnitOfWorkHasWitness())
        return;
    const QString row = OwnRowCondition(book, s);
    NoteUnitOfWorkWitness(undo ? QStringLiteral("Select 1 From DUAL Where Not Exists (") + row + QLatin1Char(')')
                               : row);
}

// The writes of an operation once its tests passed: the hook's row first,
// then the statements in the order given.
void Write(SettlementResult &result, const Settlement &s, const BillingDocument &after,
           const SettlementHook &beforeWrite, const QStringList &statements, const QSqlDatabase &db,
           const Book &book, bool undo = false)
{
    NoteWitness(book, s, undo);
    if (beforeWrite)
        beforeWrite(s, after);
    for (const QString &statement : statements)
        RunSql(statement, db);
    result.settlement = s;
    result.document = after;
}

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
    } catch (const SaveUnconfirmed &e) {
        result.outcome = SettlementResult::Outcome::DatabaseError;
        result.message = e.message();
        result.unconfirmed = true;
        result.lostAnswer = e;
    } catch (const DbError &e) {
        result.outcome = SettlementResult::Outcome::DatabaseError;
        result.message = e.message();
        result.unconfirmed = e.failure() == DbFailure::SaveUnconfirmed;
    }
    return result;
}

} // namespace

SaveLookUp LookUpLostSettlement(SettlementResult &r)
{
    if (!r.lostAnswer)
        return SaveLookUp::Unknown;
    const SaveLookUp look = LookUpUnconfirmedSave(*r.lostAnswer);
    if (look == SaveLookUp::Landed) {
        r.outcome = SettlementResult::Outcome::Recorded;
        r.message.clear();
    } else if (look == SaveLookUp::NotLanded) {
        r.message = DbError(DbFailure::NotSaved, r.lostAnswer->serverText(), r.lostAnswer->nativeCode()).message();
    }
    if (look != SaveLookUp::Unknown) {
        r.unconfirmed = false;
        r.lostAnswer.reset();
    }
    return look;
}

Amount SettlementNet(const Settlement &s)
{
    return s.principal + s.fine + s.interest - s.discount - s.fee;
}

Settlement SettlementFromQuery(const QSqlQuery &q)
{
    return SettlementFromRow(DocumentBook(), q);
}

std::optional<Settlement> ReadSettlement(const QString &key, const QSqlDatabase &db)
{
    return ReadOne(DocumentBook(), key, db);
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
    return InsertStatement(DocumentBook(), s);
}

QString SettlementUpdateStatement(const Settlement &s)
{
    return UpdateStatement(DocumentBook(), s);
}

QString DocumentSettledAmountsStatement(const BillingDocument &doc)
{
    return SettledAmountsStatement(DocumentBook(), doc);
}

Amount DocumentBalanceByRule(const BillingDocument &doc)
{
    if (doc.kind == u"A")
        return Floored(MemberSlipBalance(doc));
    return Floored(doc.value + doc.fine + doc.interest - doc.discount - doc.fee - doc.settled);
}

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

namespace {

// "Portador Bloqueado! Não é possível <what> com data anterior ou igual a
// "31/01/2024" para o portador "'00001'"!".
QString LockedMessage(const QString &what, const QDate &lockDate, const QString &holderId)
{
    return QStringLiteral("Portador Bloqueado! Não é possível ") + what
           + QStringLiteral(" com data anterior ou igual a \"") + DateToText(lockDate)
           + QStringLiteral("\" para o portador \"'") + holderId + QStringLiteral("'\"!");
}

} // namespace

QString SettlementLockedMessage(const QDate &lockDate, const QString &holderId)
{
    return LockedMessage(QStringLiteral("baixar cobrança"), lockDate, holderId);
}

QString UndoLockedMessage(const QDate &lockDate, const QString &holderId)
{
    return LockedMessage(QStringLiteral("desfazer baixa em cobranças"), lockDate, holderId);
}

QString PostingSettlementLockedMessage(const QDate &lockDate, const QString &holderId)
{
    return LockedMessage(QStringLiteral("baixar lançamentos"), lockDate, holderId);
}

QString PostingUndoLockedMessage(const QDate &lockDate, const QString &holderId)
{
    return LockedMessage(QStringLiteral("desfazer baixa em lançamentos"), lockDate, holderId);
}

namespace {

SettlementResult Record(const Book &book, const Settlement &s, const SettlementTests &tests,
                        const SettlementHook &beforeWrite, bool keepNet, bool raiseAmount, const QSqlDatabase &db,
                        bool wholeBalance = false)
{
    return Run(
        [&](SettlementResult &result) {
            Settlement w = s;
            if (!keepNet)
                w.net = SettlementNet(w);
            // Locks first, then every read the tests depend on.
            BillingDocument doc = LockDocument(book, w.documentKey, db);
            TestSeenRecord(tests, doc, true);
            if (wholeBalance) {
                w.principal = doc.balance;
                w.fine = w.interest = w.discount = w.fee = Amount();
                w.net = SettlementNet(w);
            }
            const HolderRow holder = LockHolder(w.holderId, db);
            if (wholeBalance && SettledDocuments(book, {doc}, db).contains(doc.key))
                throw Refusal{SettlementResult::Outcome::AlreadySettled, kDocumentAlreadySettledMessage};
            bool raised = false;
            if (book.posting && raiseAmount && w.principal > doc.value && w.principal > doc.balance) {
                // The raise is judged with the other tests on the raised
                // figures and written only with the settlement.
                doc.balance += w.principal - doc.value;
                doc.value = w.principal;
                raised = true;
            }
            if (tests.postingLock)
                TestLock(book, w, holder, false);
            if (tests.holderLimit)
                TestLimit(book, doc, w, w.net, holder, db);
            if (tests.balance && (book.posting || !doc.value.isZero())
                && w.net > doc.balance + w.fine + w.interest - w.discount - w.fee)
                throw Refusal{SettlementResult::Outcome::BalanceRefused, kSettlementAboveBalanceMessage};
            w.key = NextKey(book.settlements, book.settlementKey, 6, {}, db);
            const BillingDocument after = AfterSettlement(book, doc, w, 1);
            Write(result, w, after, beforeWrite,
                  {InsertStatement(book, w), SettledAmountsStatement(book, after, raised)}, db, book);
        },
        db);
}

SettlementResult Alter(const Book &book, const Settlement &s, const SettlementTests &tests,
                       const SettlementHook &beforeWrite, const QSqlDatabase &db)
{
    return Run(
        [&](SettlementResult &result) {
            Settlement w = s;
            w.net = SettlementNet(w);
            const BillingDocument doc = LockDocument(book, w.documentKey, db);
            TestSeenRecord(tests, doc);
            const std::optional<Settlement> old = ReadOne(book, w.key, db);
            if ((!old || old->documentKey != w.documentKey) && tests.settlement)
                throw Refusal{SettlementResult::Outcome::SettlementGone, kSettlementUndoneElsewhere};
            if (old && tests.settlement && !SameSettlement(*old, *tests.settlement))
                throw Refusal{SettlementResult::Outcome::Changed, kSettlementChangedElsewhere};
            if (!old || old->documentKey != w.documentKey)
                throw Refusal{SettlementResult::Outcome::NotFound, {}};
            const QHash<QString, HolderRow> holders = LockHolders({old->holderId, w.holderId}, db);
            const HolderRow &oldHolder = holders[old->holderId];
            const HolderRow &holder = holders[w.holderId];
            if (tests.postingLock) {
                // A settlement inside a locked period stays as it is.
                TestLock(book, *old, oldHolder, false);
                TestLock(book, w, holder, false);
            }
            if (tests.holderLimit) {
                if (w.holderId != old->holderId)
                    TestLimit(book, doc, w, w.net, holder, db);
                else if (book.posting && w.net > old->net)
                    // The old settlement is already in the holder's balance.
                    TestLimit(book, doc, w, w.net - old->net, holder, db);
            }
            if (tests.balance && w.principal > doc.balance + old->principal)
                throw Refusal{SettlementResult::Outcome::BalanceRefused, kSettlementAboveBalanceMessage};
            const BillingDocument after = AfterSettlement(book, AfterSettlement(book, doc, *old, -1), w, 1);
            Write(result, w, after, beforeWrite, {SettledAmountsStatement(book, after), UpdateStatement(book, w)},
                  db, book);
        },
        db);
}

SettlementResult Undo(const Book &book, const QString &key, const SettlementTests &tests,
                      const SettlementHook &beforeWrite, const QSqlDatabase &db)
{
    const UnitOfWorkAction undoing(UnitAction::SettlementUndo);
    return Run(
        [&](SettlementResult &result) {
            const std::optional<Settlement> found = ReadOne(book, key, db);
            // The record the clerk saw is the one locked, whatever record
            // the key names now.
            const QString record = tests.record ? tests.record->key : found ? found->documentKey : QString();
            if (record.isEmpty())
                throw Refusal{SettlementResult::Outcome::NotFound, {}};
            const BillingDocument doc = LockDocument(book, record, db);
            TestSeenRecord(tests, doc);
            // Read again under the document's lock: another station may have
            // undone or altered it meanwhile, or its key may now be another
            // record's settlement.
            const std::optional<Settlement> s = ReadOne(book, key, db);
            // Its key now another record's settlement: this record's is gone.
            if ((!s || s->documentKey != doc.key) && tests.settlement)
                throw Refusal{SettlementResult::Outcome::SettlementGone, kSettlementUndoneElsewhere};
            if (!s)
                throw Refusal{SettlementResult::Outcome::NotFound, {}};
            if (s->documentKey != doc.key || (tests.settlement && !SameSettlement(*s, *tests.settlement)))
                throw Refusal{SettlementResult::Outcome::Changed, kSettlementChangedElsewhere};
            // Taken after the document's, as every operation orders its locks;
            // no settlement of the document changes while it is held.
            const HolderRow holder = LockHolder(s->holderId, db);
            if (tests.postingLock)
                TestLock(book, *s, holder, true);
            const BillingDocument after = AfterSettlement(book, doc, *s, -1);
            Write(result, *s, after, beforeWrite,
                  {SettledAmountsStatement(book, after),
                   QStringLiteral("Delete From ") + book.settlements + QStringLiteral(" Where ") + book.settlementKey
                       + QStringLiteral(" = ") + SqlQuote(key)},
                  db, book, true);
        },
        db);
}

// How many rows of a whole list one unit of work settles. The unit holds the
// holder's row for all of them, so the holder's balance is summed once per
// unit and carried forward; a larger unit would keep another station waiting
// on that holder longer.
constexpr qsizetype kListUnit = 200;

// What a settlement adds to its holder's balance: a document's or a credit
// posting's net, a debit posting's net taken out.
Amount HolderShare(const Book &book, const BillingDocument &doc, const Amount &net)
{
    if (!book.posting || doc.kind == u"C")
        return net;
    if (doc.kind == u"D")
        return Amount() - net;
    return {};
}

// One unit of a whole list: `records` settled each for its whole open
// balance, read under its lock, with the holder, composition, number,
// reference and date of `typed`, and tested as a settlement of its own. Each
// row's result goes into `steps`, in list order; true when the list stops
// at the last of them (a lock or a full register holds for every row after
// it). A refused row writes nothing; the rows settled before it stay. A row
// whose digest under its lock is not the one the list read (its figures or
// its owner changed, or another record took its number) is left as it is:
// the clerk agreed to pay the list as it showed it, not what is stored now.
bool SettleListUnit(const Book &book, const Settlement &typed, const QList<ListedRow> &records,
                    const QString &digestExpression, const SettlementHook &beforeWrite,
                    QList<SettlementResult> &steps, const QSqlDatabase &db)
{
    QHash<QString, LockedRow> documents = LockDocuments(book, records, digestExpression, db);
    const HolderRow holder = LockHolder(typed.holderId, db);
    // Read after both locks: the holder's sum below relies on the unit's
    // first plain read coming after them.
    QList<BillingDocument> locked;
    locked.reserve(documents.size());
    for (const LockedRow &row : std::as_const(documents))
        locked << row.doc;
    QSet<QString> settled = SettledDocuments(book, locked, db);
    std::optional<Amount> balance; // summed when a row first needs it
    for (const ListedRow &listed : records) {
        const QString &record = listed.key;
        SettlementResult r;
        Settlement w = typed;
        w.key.clear();
        w.documentKey = record;
        r.settlement = w;
        const auto found = documents.find(record);
        // Gone: nothing left to pay.
        if (found == documents.end()) {
            r.outcome = SettlementResult::Outcome::NotFound;
            steps << r;
            continue;
        }
        // A posting settled meanwhile: nothing open.
        if (book.posting && found->doc.balance.cents() <= 0) {
            r.outcome = SettlementResult::Outcome::AlreadySettled;
            steps << r;
            continue;
        }
        // Settled meanwhile: a second settlement of 0,00 would be counted and
        // logged as if this list had paid it.
        if (settled.contains(record)) {
            r.outcome = SettlementResult::Outcome::AlreadySettled;
            r.message = kDocumentAlreadySettledMessage;
            steps << r;
            continue;
        }
        // Told after the two above: a row settled in full since is counted
        // as settled, which says more than changed.
        if (found->digest != listed.digest) {
            r.outcome = SettlementResult::Outcome::Changed;
            r.message = kChangedElsewhere;
            steps << r;
            continue;
        }
        BillingDocument &doc = found->doc;
        w.principal = doc.balance;
        w.fine = w.interest = w.discount = w.fee = Amount();
        w.net = SettlementNet(w);
        r.settlement = w;
        try {
            TestLock(book, w, holder, false);
            if (LimitApplies(book, doc, w, holder)) {
                if (!balance)
                    balance = LockedHolderBalance(w, holder, db);
                if (w.net > holder.limit + *balance)
                    throw Refusal{SettlementResult::Outcome::LimitRefused, kHolderLimitMessage};
            }
            if ((book.posting || !doc.value.isZero()) && w.net > doc.balance)
                throw Refusal{SettlementResult::Outcome::BalanceRefused, kSettlementAboveBalanceMessage};
            w.key = NextKey(book.settlements, book.settlementKey, 6, {}, db);
        } catch (const Refusal &refusal) {
            r.outcome = refusal.outcome;
            r.message = refusal.message;
            steps << r;
            if (r.outcome == SettlementResult::Outcome::Locked)
                return true;
            continue;
        } catch (const KeyRangeFull &) {
            r.outcome = SettlementResult::Outcome::RegisterFull;
            steps << r;
            return true;
        }
        const BillingDocument after = AfterSettlement(book, doc, w, 1);
        Write(r, w, after, beforeWrite, {InsertStatement(book, w), SettledAmountsStatement(book, after)}, db, book);
        // The sum would count this settlement from now on (same day, same unit).
        if (balance && holder.keepsBalance && w.date.isValid())
            *balance += HolderShare(book, doc, w.net);
        doc = after;
        // The same document twice on one list is paid once.
        if (!book.posting && doc.balance.cents() <= 0)
            settled.insert(record);
        steps << r;
    }
    return false;
}

void SettleList(const Book &book, const Settlement &typed, const QList<ListedRow> &records,
                const SettlementHook &beforeWrite, const ListStepDone &done, const QSqlDatabase &db)
{
    // Formed before any unit: its first reading of the table's columns is a
    // plain read, and a unit's first plain read must come after its locks.
    const QString digestExpression = RowDigestExpression(book.documents, db);
    qsizetype next = 0;
    // Up to here the rows go one per unit again: a unit of several failed.
    qsizetype singlyUntil = 0;
    while (next < records.size()) {
        const QList<ListedRow> unit = records.mid(next, next < singlyUntil ? 1 : kListUnit);
        QList<SettlementResult> steps;
        bool stops = false;
        try {
            RunUnitOfWork(
                [&] {
                    steps.clear();
                    stops = SettleListUnit(book, typed, unit, digestExpression, beforeWrite, steps, db);
                    // Its first settlement's row is the witness; a unit that
                    // wrote none has nothing a lost answer could double.
                    NoteUnitOfWorkWitness(QStringLiteral("Select 1"));
                },
                db);
        } catch (const DbError &e) {
            // Nothing of the unit stays. Its rows are settled again one by
            // one, so those before the failing one land as they would alone;
            // a unit whose commit went unanswered may have landed, and stops.
            if (unit.size() > 1 && !dynamic_cast<const SaveUnconfirmed *>(&e)) {
                singlyUntil = next + unit.size();
                continue;
            }
            SettlementResult r;
            r.outcome = SettlementResult::Outcome::DatabaseError;
            r.message = e.message();
            r.settlement = typed;
            r.settlement.key.clear();
            r.settlement.documentKey = unit.first().key;
            if (const auto *lost = dynamic_cast<const SaveUnconfirmed *>(&e)) {
                r.unconfirmed = true;
                r.lostAnswer = *lost;
                r.unitSteps = std::make_shared<const QList<SettlementResult>>(steps);
            }
            done(r);
            return;
        }
        // Told only once the unit landed: a retried unit tells nothing twice.
        for (const SettlementResult &r : steps)
            if (!done(r))
                return;
        if (stops)
            return;
        next += unit.size();
    }
}

} // namespace

SettlementResult RecordSettlement(const Settlement &s, const SettlementTests &tests, const SettlementHook &beforeWrite,
                                  bool keepNet, const QSqlDatabase &db)
{
    return Record(DocumentBook(), s, tests, beforeWrite, keepNet, false, db);
}

SettlementResult RecordBalanceSettlement(const Settlement &s, const SettlementTests &tests,
                                         const SettlementHook &beforeWrite, const QSqlDatabase &db)
{
    return Record(DocumentBook(), s, tests, beforeWrite, false, false, db, true);
}

SettlementResult AlterSettlement(const Settlement &s, const SettlementTests &tests, const SettlementHook &beforeWrite,
                                 const QSqlDatabase &db)
{
    return Alter(DocumentBook(), s, tests, beforeWrite, db);
}

SettlementResult UndoSettlement(const QString &key, const SettlementTests &tests, const SettlementHook &beforeWrite,
                                const QSqlDatabase &db)
{
    return Undo(DocumentBook(), key, tests, beforeWrite, db);
}

bool SeenRecord::SameRow(const SeenRecord &other) const
{
    return key == other.key && kind == other.kind && ownerId == other.ownerId && dueDate == other.dueDate
           && value == other.value;
}

std::optional<SeenRecord> ReadSeenRecord(bool posting, const QString &key, const QSqlDatabase &db)
{
    const Book &book = posting ? PostingBook() : DocumentBook();
    QSqlQuery q = RunSql(QStringLiteral("Select * From ") + book.documents + QStringLiteral(" Where ")
                             + book.documentKey + QStringLiteral(" = ") + SqlQuote(key),
                         db);
    if (!q.next())
        return std::nullopt;
    return SeenOf(DocumentFromRow(book, q));
}

bool SameSettlement(const Settlement &a, const Settlement &b)
{
    return a.key == b.key && a.documentKey == b.documentKey && a.holderId == b.holderId
           && a.cashCompositionId == b.cashCompositionId && a.documentNumber == b.documentNumber
           && a.reference == b.reference && a.date == b.date && a.principal == b.principal && a.fine == b.fine
           && a.interest == b.interest && a.discount == b.discount && a.fee == b.fee && a.net == b.net;
}

std::optional<PostingFigures> ReadPostingFigures(const QString &key, const QSqlDatabase &db)
{
    QSqlQuery q = RunSql(QStringLiteral("Select VLR, SLD From LAN Where (ID_LAN = ") + SqlQuote(key)
                             + QStringLiteral(")"),
                         db);
    if (!q.next())
        return std::nullopt;
    return PostingFigures{MoneyField(q, "VLR"), MoneyField(q, "SLD")};
}

std::optional<Settlement> ReadPostingSettlement(const QString &key, const QSqlDatabase &db)
{
    return ReadOne(PostingBook(), key, db);
}

SettlementResult RecordPostingSettlement(const Settlement &s, bool raiseAmount, const SettlementTests &tests,
                                         const SettlementHook &beforeWrite, const QSqlDatabase &db)
{
    return Record(PostingBook(), s, tests, beforeWrite, false, raiseAmount, db);
}

SettlementResult AlterPostingSettlement(const Settlement &s, const SettlementTests &tests,
                                        const SettlementHook &beforeWrite, const QSqlDatabase &db)
{
    return Alter(PostingBook(), s, tests, beforeWrite, db);
}

SettlementResult UndoPostingSettlement(const QString &key, const SettlementTests &tests,
                                       const SettlementHook &beforeWrite, const QSqlDatabase &db)
{
    return Undo(PostingBook(), key, tests, beforeWrite, db);
}

void ListRunSummary::add(const SettlementResult &r)
{
    switch (r.outcome) {
    case SettlementResult::Outcome::Recorded:
        ++settled;
        amount += r.settlement.net;
        break;
    case SettlementResult::Outcome::AlreadySettled:
        ++alreadySettled;
        break;
    case SettlementResult::Outcome::NotFound:
        ++gone;
        break;
    case SettlementResult::Outcome::Changed:
        ++changed;
        break;
    default:
        ++refused;
        break;
    }
}

QString ListRunSummary::Text(const QString &noun, bool feminine) const
{
    const auto line = [&noun](int count, const QString &what) {
        return QString::number(count) + QLatin1Char(' ') + noun + QLatin1Char(' ') + what;
    };
    // "baixad" -> "baixado(s)" or "baixada(s)", as the noun asks.
    const auto agreeing = [feminine](const QString &stem) {
        return stem + (feminine ? QStringLiteral("a(s)") : QStringLiteral("o(s)"));
    };
    const QString settledWord = agreeing(QStringLiteral("baixad"));
    QStringList lines = {
        line(settled, settledWord + QStringLiteral(", no valor de R$ ") + amount.toGroupedText() + QLatin1Char('.')),
        line(alreadySettled, QStringLiteral("já ") + settledWord + QStringLiteral(", não ")
                                 + agreeing(QStringLiteral("alterad")) + QLatin1Char('.')),
        line(refused, agreeing(QStringLiteral("recusad")) + QLatin1Char('.')),
    };
    if (gone > 0)
        lines << line(gone, agreeing(QStringLiteral("excluíd")) + QStringLiteral(" após a pesquisa, não ")
                                + settledWord + QLatin1Char('.'));
    if (changed > 0)
        lines << line(changed, agreeing(QStringLiteral("alterad")) + QStringLiteral(" após a pesquisa, não ")
                                   + settledWord + QLatin1Char('.'));
    if (notReached() > 0)
        lines << line(notReached(), QStringLiteral("não ") + agreeing(QStringLiteral("processad"))
                                        + QStringLiteral(": a baixa em lote foi interrompida."));
    // A run stopped short says so first: "concluída" would read as every row done.
    const QString opening = notReached() > 0 ? QStringLiteral("Baixa em lote interrompida!\n\n")
                                             : QStringLiteral("Baixa em lote concluída!\n\n");
    return opening + lines.join(QLatin1Char('\n'));
}

void RecordBalanceSettlements(const Settlement &typed, const QList<ListedRow> &documents,
                              const SettlementHook &beforeWrite, const ListStepDone &done, const QSqlDatabase &db)
{
    SettleList(DocumentBook(), typed, documents, beforeWrite, done, db);
}

void RecordPostingBalanceSettlements(const Settlement &typed, const QList<ListedRow> &postings,
                                     const SettlementHook &beforeWrite, const ListStepDone &done,
                                     const QSqlDatabase &db)
{
    SettleList(PostingBook(), typed, postings, beforeWrite, done, db);
}
