/*
 * Writes, alters and deletes COB_CB documents. Inserts and updates both go through RunWrite, which
 * checks the slip codes first, runs the write in a unit of work and turns exceptions into an
 * outcome. For a new document the order is key, lot text, codes, first hook, insert, second hook,
 * because the lot and the codes depend on the key. Long runs can draw their keys from a claimed
 * block and repeat a unit whose end was not confirmed. Deletions with settlements remove the
 * dependent rows before the document.
 */
#include "billing_document_writes.h"

#include "common/sql.h"
#include "common/unit_of_work.h"
#include "row_deletion.h"

namespace {

// Lets the codes of a document that has no key yet be checked. It does not reach the row:
// PrepareNewBillingDocument takes a real key before it builds the codes to be stored.
const QString kStandInKey = QStringLiteral("000001");
constexpr int kBillingDocumentKeyWidth = 6;
// The most numbers a run claims at once: few claims in a long run, and few
// gaps left by one stopped halfway.
constexpr int kKeysClaimedAtOnce = 250;

} // namespace

QString NextBillingDocumentKey(const QSqlDatabase &db)
{
    return NextKey(QStringLiteral("COB_CB"), QStringLiteral("ID_COB_CB"), kBillingDocumentKeyWidth, {}, db);
}

void RunningDocumentKeys::reserve(int remaining)
{
    // Nothing is claimed while a key is in use or the block still has numbers, so a repeated call
    // does not waste a range.
    if (!m_current.isEmpty() || !m_block.isEmpty())
        return;
    // The request is kept between 1 and 250: 0 remaining claims 1, 40 claims 40 and 1000 claims
    // 250.
    m_block = ClaimKeyBlock(QStringLiteral("COB_CB"), QStringLiteral("ID_COB_CB"), kBillingDocumentKeyWidth,
                            qBound(1, remaining, kKeysClaimedAtOnce), {}, m_db);
}

// Gives back the numbers not taken, then empties the block so that they are not given back twice.
// The key in `m_current` stays, and while it does `reserve` claims nothing.
void RunningDocumentKeys::release()
{
    GiveBackKeyBlockRest(QStringLiteral("COB_CB"), QStringLiteral("ID_COB_CB"), m_block, {}, m_db);
    m_block = KeyBlock();
}

QString RunningDocumentKeys::forAttempt()
{
    // An attempt repeated for some other reason gets the same key again; only a duplicate key
    // moves on to the next number. If this yields an empty text, PrepareNewBillingDocument asks
    // for a single key instead.
    if (m_current.isEmpty() || UnitOfWorkRetriedAfterDuplicateKey())
        m_current = m_block.take();
    return m_current;
}

// The due date is compared with `<=>`, which in MySQL also matches NULL with NULL; a plain `=`
// against NULL would not find the row.
void NoteNewBillingDocumentWitness(const BillingDocument &written)
{
    // The row's own content beside its key: a key the unit took is free
    // again when it did not land, and another station may hold it by then.
    NoteUnitOfWorkWitness(QStringLiteral("Select ID_COB_CB From COB_CB Where (ID_COB_CB = ") + SqlQuote(written.key)
                          + QStringLiteral(") and (TIP = ") + SqlQuote(written.kind)
                          + QStringLiteral(") and (ID_EMPASS = ") + SqlQuote(written.payerId)
                          + QStringLiteral(") and (LOT = ") + SqlQuote(written.lot)
                          + QStringLiteral(") and (DAT_V <=> ") + SqlDate(written.dueDate)
                          + QStringLiteral(") and (VLR = ") + SqlAmount(written.value) + QStringLiteral(")"));
}

// Runs the unit at most twice. A repeat is allowed only when the look-up shows that the first run
// did not land, since otherwise the same documents could be written again.
void RunDocumentUnitOfWork(const std::function<void()> &unit, const QSqlDatabase &db,
                           const std::function<void()> &beforeAgain)
{
    for (bool again = false;;) {
        try {
            RunUnitOfWork(unit, db);
            return;
        } catch (const SaveUnconfirmed &unconfirmed) {
            // A server back by now tells what the unit's own look could not:
            // the run goes on from there rather than stop on a message that
            // cannot tell.
            const SaveLookUp look = LookUpUnconfirmedSave(unconfirmed);
            if (look == SaveLookUp::Landed)
                return;
            // `std::exchange` returns the old flag and sets it: the first run that did not land
            // goes on to a repeat, the second throws. An unknown result throws at once.
            if (look == SaveLookUp::Unknown || std::exchange(again, true))
                throw;
            // Called once at most, between the two runs and outside the unit.
            if (beforeAgain)
                beforeAgain();
        }
    }
}

QString SingleLotText(const QString &key)
{
    return key + QStringLiteral(" - 1 / 1");
}

// Batch "000012" with index 3 and count 10 gives "000012 - 3 / 10".
QString BatchLotText(const QString &batchNumber, int index, int count)
{
    return batchNumber + QStringLiteral(" - ") + QString::number(index) + QStringLiteral(" / ")
           + QString::number(count);
}

QString LotText(const LotRule &rule, const QString &key)
{
    // Without a batch number the document's own key takes its place: key "000120", index 1 of 12,
    // gives "000120 - 1 / 12". The single kind uses the key even when a batch number is set.
    const QString number = rule.batchNumber.isEmpty() ? key : rule.batchNumber;
    switch (rule.kind) {
    case LotRule::Kind::Single: return SingleLotText(key);
    case LotRule::Kind::Batch: return BatchLotText(number, rule.index, rule.count);
    case LotRule::Kind::BatchNumberOnly: return number;
    }
    return {};
}

QString BillingDocumentInsertStatement(const BillingDocument &d)
{
    // The insert names no columns, so these entries must stay in the physical order of the table.
    // Two of them swapped would still compile and put values in the wrong columns.
    const QString values[] = {
        SqlQuote(d.key),                 SqlQuote(d.kind),                SqlQuote(d.folderId),
        SqlQuote(d.payerId),             SqlQuote(d.accountId),           SqlQuote(d.documentTypeId),
        SqlQuote(d.documentNumber),      SqlDate(d.issueDate),            SqlDate(d.dueDate),
        SqlAmount(d.value),              SqlAmount(d.fine),               SqlAmount(d.interest),
        SqlAmount(d.discount),           SqlAmount(d.fee),                SqlAmount(d.balance),
        SqlAmount(d.settled),            SqlQuote(d.reference),           SqlQuote(d.lot),
        SqlQuote(d.billingTypeId),       SqlQuote(d.ourNumber),           SqlQuote(d.typeableLine),
        SqlQuote(d.barCode),             SqlQuote(d.bankInstructions),    SqlQuote(d.payerMessage),
        SqlQuote(d.fineInstruction),     SqlQuote(d.interestInstruction), SqlQuote(d.category),
        SqlAmount(d.extra1),             SqlQuote(d.extra1Account),       SqlAmount(d.extra2),
        SqlQuote(d.extra2Account),
    };
    // Stops the build when an entry is added or dropped, but cannot tell one that is out of place.
    static_assert(std::size(values) == 31);
    QString s = QStringLiteral("Insert Into COB_CB Values (");
    for (qsizetype i = 0; i < qsizetype(std::size(values)); ++i) {
        if (i > 0)
            s += QStringLiteral(", ");
        s += values[i];
    }
    return s + QLatin1Char(')');
}

// LOT is not among the columns set, so the lot text given at insertion stands. The extra items and
// the category are set only for the kind that owns them; for the others the stored values remain,
// whatever `d` holds.
QString BillingDocumentUpdateStatement(const BillingDocument &d, AlteredColumns columns)
{
    QString tail;
    switch (columns) {
    case AlteredColumns::MemberSlip:
        tail = QStringLiteral(", VLR_1=") + SqlAmount(d.extra1) + QStringLiteral(", ID_PLC_1=")
               + SqlQuote(d.extra1Account) + QStringLiteral(", VLR_2=") + SqlAmount(d.extra2)
               + QStringLiteral(", ID_PLC_2=") + SqlQuote(d.extra2Account);
        break;
    case AlteredColumns::CompanySlip:
        break;
    case AlteredColumns::Guide:
        tail = QStringLiteral(", CATEGORIA=") + SqlQuote(d.category);
        break;
    }
    return QStringLiteral("Update COB_CB Set TIP=") + SqlQuote(d.kind) + QStringLiteral(", ID_PMV=")
           + SqlQuote(d.folderId) + QStringLiteral(", ID_EMPASS=") + SqlQuote(d.payerId) + QStringLiteral(", ID_PLC=")
           + SqlQuote(d.accountId) + QStringLiteral(", ID_TIP_DOC=") + SqlQuote(d.documentTypeId)
           + QStringLiteral(", DOC=") + SqlQuote(d.documentNumber) + QStringLiteral(", DAT_E=") + SqlDate(d.issueDate)
           + QStringLiteral(", DAT_V=") + SqlDate(d.dueDate) + QStringLiteral(", VLR=") + SqlAmount(d.value)
           + QStringLiteral(", MUL=") + SqlAmount(d.fine) + QStringLiteral(", JUR=") + SqlAmount(d.interest)
           + QStringLiteral(", DES=") + SqlAmount(d.discount) + QStringLiteral(", TXC=") + SqlAmount(d.fee)
           + QStringLiteral(", SLD=") + SqlAmount(d.balance) + QStringLiteral(", VLR_BX=") + SqlAmount(d.settled)
           + QStringLiteral(", REF=") + SqlQuote(d.reference) + QStringLiteral(", ID_TIP_COB=")
           + SqlQuote(d.billingTypeId) + QStringLiteral(", NN=") + SqlQuote(d.ourNumber) + QStringLiteral(", CB=")
           + SqlQuote(d.typeableLine) + QStringLiteral(", BAR=") + SqlQuote(d.barCode) + QStringLiteral(", MSG_COB=")
           + SqlQuote(d.bankInstructions) + QStringLiteral(", MSG_SAC=") + SqlQuote(d.payerMessage)
           + QStringLiteral(", MSG_MULTA=") + SqlQuote(d.fineInstruction) + QStringLiteral(", MSG_JUROS=")
           + SqlQuote(d.interestInstruction) + tail + QStringLiteral(" Where ID_COB_CB=") + SqlQuote(d.key);
}

std::optional<SlipTypeContext> ReadSlipTypeContext(const QString &code, SlipCaller caller, const QSqlDatabase &db)
{
    std::optional<BillingTypeRow> type = ReadBillingType(code, db);
    if (!type)
        return std::nullopt;
    SlipTypeContext context;
    context.caller = caller;
    // Only layout "1" costs this second read; for other layouts the activity code keeps its
    // default.
    if (type->layout == u"1")
        context.activityCode = ReadFolderActivityCode(type->folderId, db);
    // Moved from last, because the folder id above is read from the same row.
    context.type = std::move(*type);
    return context;
}

SlipCodeRequest SlipCodeRequestFor(const BillingDocument &doc, const SlipTypeContext &context)
{
    SlipCodeRequest r;
    r.type = context.type;
    r.activityCode = context.activityCode;
    r.caller = context.caller;
    r.sequence = doc.key;
    r.issueDate = doc.issueDate;
    r.dueDate = doc.dueDate;
    // The codes carry the balance, not the value, so the balance must be up to date before the
    // request is made.
    r.amount = doc.balance;
    return r;
}

SlipCodes CheckBillingDocumentCodes(const BillingDocument &doc, const SlipTypeContext &context)
{
    SlipCodeRequest r = SlipCodeRequestFor(doc, context);
    if (r.sequence.isEmpty())
        r.sequence = kStandInKey;
    // A refusal comes back inside the result, for the caller to judge with `stopsSave`. The writes
    // use RequireSlipCodes instead, so that a refusal there breaks off the unit.
    return BuildSlipCodes(r);
}

void ApplySlipCodes(BillingDocument &doc, const SlipCodes &codes)
{
    // A document whose type builds nothing carries no codes at all, never the
    // digits of a type or amount it had before.
    doc.ourNumber = codes.ourNumber;
    doc.typeableLine = codes.typeableLine;
    doc.barCode = codes.barCode;
}

BillingDocument PrepareNewBillingDocument(const BillingDocument &doc, const SlipTypeContext &context,
                                          const LotRule &lot, const QSqlDatabase &db, RunningDocumentKeys *keys)
{
    // Works on a copy, so a repeated attempt starts from the caller's document and not from the
    // key, lot and codes of the failed one.
    BillingDocument d = doc;
    d.key = keys ? keys->forAttempt() : QString();
    if (d.key.isEmpty())
        d.key = NextBillingDocumentKey(db);
    d.lot = LotText(lot, d.key);
    // Built from the key actually taken: a retry after another station took
    // the key builds them again.
    ApplySlipCodes(d, RequireSlipCodes(SlipCodeRequestFor(d, context)));
    return d;
}

// Opens no unit of work, so the caller must hold one for the insert and its hooks to land
// together. `beforeWrite` sees the final key, lot and codes while the row does not exist yet;
// `afterWrite` can add rows that refer to it.
BillingDocument WriteNewBillingDocument(const BillingDocument &doc, const SlipTypeContext &context, const LotRule &lot,
                                        const BillingDocumentHooks &hooks, const QSqlDatabase &db)
{
    const BillingDocument d = PrepareNewBillingDocument(doc, context, lot, db);
    if (hooks.beforeWrite)
        hooks.beforeWrite(d);
    RunSql(BillingDocumentInsertStatement(d), db);
    if (hooks.afterWrite)
        hooks.afterWrite(d);
    return d;
}

Amount AlteredDocumentBalance(const BillingDocument &doc)
{
    // Only kind "A" counts the extra items and drops to 0 when the value is 0. Another kind with
    // value 0 and a fine of 2.00 has a balance of 2.00.
    if (doc.kind == u"A")
        return MemberSlipBalance(doc);
    return doc.value + doc.fine + doc.interest - doc.discount - doc.fee - doc.settled;
}

// Compares every amount of the record and nothing else: a difference in dates, texts or codes does
// not count as a change.
bool SameDocumentAmounts(const BillingDocument &a, const BillingDocument &b)
{
    return a.value == b.value && a.extra1 == b.extra1 && a.extra2 == b.extra2 && a.fine == b.fine
           && a.interest == b.interest && a.discount == b.discount && a.fee == b.fee && a.balance == b.balance
           && a.settled == b.settled;
}

// Needs a unit of work around it, since the row lock lasts only as long as the transaction. A
// missing row is thrown as RowGone, while changed amounts come back as nothing, before any hook
// has run.
std::optional<BillingDocument> AlterBillingDocument(const BillingDocument &screen, const BillingDocument &loaded,
                                                    const SlipTypeContext &context, AlteredColumns columns,
                                                    const BillingDocumentHooks &hooks, const QSqlDatabase &db)
{
    // The same lock a settlement takes first: a settlement under way ends
    // before this reads, and none starts until the alteration is written.
    QSqlQuery q = RunSql(QStringLiteral("Select * From COB_CB Where ID_COB_CB = ") + SqlQuote(screen.key)
                             + QStringLiteral(" for update"),
                         db);
    if (!q.next())
        throw RowGone{};
    const BillingDocument stored = BillingDocumentFromQuery(q);
    // If the form loaded a settled amount of 0 and the row now holds 50.00, the alteration stops
    // here instead of writing amounts worked out from the old figures.
    if (!SameDocumentAmounts(stored, loaded))
        return std::nullopt;
    BillingDocument d = screen;
    // The settled amount is taken from the locked row, whatever the screen holds, and the balance
    // follows from it. A company slip of 100.00 with 30.00 settled gets 70.00, which the codes
    // built next then carry.
    d.settled = stored.settled;
    d.balance = AlteredDocumentBalance(d);
    ApplySlipCodes(d, RequireSlipCodes(SlipCodeRequestFor(d, context)));
    if (hooks.beforeWrite)
        hooks.beforeWrite(d);
    RunSql(BillingDocumentUpdateStatement(d, columns), db);
    // A kind that logs no row with its alteration is told landed by the row
    // holding what the alteration wrote (its amounts, due date and codes).
    NoteUnitOfWorkWitness(QStringLiteral("Select ID_COB_CB From COB_CB Where (ID_COB_CB = ") + SqlQuote(d.key)
                          + QStringLiteral(") and (ID_EMPASS = ") + SqlQuote(d.payerId)
                          + QStringLiteral(") and (DAT_V <=> ") + SqlDate(d.dueDate)
                          + QStringLiteral(") and (VLR = ") + SqlAmount(d.value)
                          + QStringLiteral(") and (SLD = ") + SqlAmount(d.balance)
                          + QStringLiteral(") and (VLR_BX = ") + SqlAmount(d.settled)
                          + QStringLiteral(") and (CB <=> ") + SqlQuote(d.typeableLine) + QStringLiteral(")"));
    if (hooks.afterWrite)
        hooks.afterWrite(d);
    return d;
}

namespace {

// `write` returns nothing when the stored row changed since it was loaded.
BillingDocumentWrite RunWrite(const BillingDocument &doc, const SlipTypeContext &context,
                              const std::function<std::optional<BillingDocument>()> &write, const QSqlDatabase &db)
{
    BillingDocumentWrite result;
    result.document = doc;
    // Checked before the unit starts, so a refusal takes no key and writes nothing.
    result.codes = CheckBillingDocumentCodes(doc, context);
    if (result.codes.stopsSave(context.caller)) {
        result.outcome = BillingDocumentWrite::Outcome::Refused;
        result.message = result.codes.message;
        return result;
    }
    // Inside a caller's own unit of work its retry must see the duplicate key,
    // so nothing is caught there.
    const bool nested = InUnitOfWork();
    // Call this only from a catch handler: the bare `throw` passes on the exception being handled.
    // Otherwise it puts the given document back, because an attempt that failed later may already
    // have replaced it with one that was not kept.
    const auto fail = [&](BillingDocumentWrite::Outcome outcome, const QString &message) {
        if (nested)
            throw;
        result.outcome = outcome;
        result.message = message;
        result.document = doc;
        return result;
    };
    bool changed = false;
    try {
        RunUnitOfWork(
            [&] {
                const std::optional<BillingDocument> written = write();
                // Set on every attempt, so that a repeat does not keep the answer of the one
                // before.
                changed = !written;
                if (written)
                    result.document = *written;
            },
            db);
    } catch (const KeyRangeFull &) {
        return fail(BillingDocumentWrite::Outcome::RegisterFull, {});
    } catch (const SlipCodesRefused &e) {
        return fail(BillingDocumentWrite::Outcome::Refused, e.message());
    } catch (const RowGone &) {
        return fail(BillingDocumentWrite::Outcome::Gone, {});
    } catch (const SaveUnconfirmed &e) {
        if (nested)
            throw;
        // The document as last sent: its key is where the user looks.
        result.outcome = BillingDocumentWrite::Outcome::Unconfirmed;
        result.message = e.message();
        // Kept whole because LookUpUnconfirmedSave needs the exception itself, not just its
        // message.
        result.unconfirmed = e;
        return result;
    } catch (const DbError &e) {
        return fail(BillingDocumentWrite::Outcome::DatabaseError, e.message());
    }
    // The unit ended normally here but the alteration was not written, so no exception reports it.
    if (changed) {
        result.outcome = BillingDocumentWrite::Outcome::Changed;
        result.message = kChangedByAnotherStation;
        return result;
    }
    result.codes = BuildSlipCodes(SlipCodeRequestFor(result.document, context));
    result.outcome = BillingDocumentWrite::Outcome::Written;
    return result;
}

// Works for each table that holds the document's key in ID_COB_CB. The table name goes in as it
// is; only the key is quoted.
QString DocumentDeletion(const QString &table, const QString &key)
{
    return QStringLiteral("Delete From ") + table + QStringLiteral(" Where ID_COB_CB = ") + SqlQuote(key);
}

} // namespace

BillingDocumentWrite InsertBillingDocument(const BillingDocument &doc, const SlipTypeContext &context,
                                           const LotRule &lot, const BillingDocumentHooks &hooks,
                                           const QSqlDatabase &db)
{
    // Key, codes and insert all run inside the unit, so a repeat after a duplicate key takes
    // another key and builds the codes from it.
    return RunWrite(
        doc, context,
        [&]() -> std::optional<BillingDocument> { return WriteNewBillingDocument(doc, context, lot, hooks, db); },
        db);
}

BillingDocumentWrite UpdateBillingDocument(const BillingDocument &screen, const BillingDocument &loaded,
                                           const SlipTypeContext &context, AlteredColumns columns,
                                           const BillingDocumentHooks &hooks, const QSqlDatabase &db)
{
    return RunWrite(
        screen, context, [&] { return AlterBillingDocument(screen, loaded, context, columns, hooks, db); }, db);
}

void WriteDocumentMembers(const QString &key, const DocumentMembers &members, bool replacing, const QSqlDatabase &db)
{
    // Clearing first also removes members no longer in the list, and an empty list leaves none.
    // The caller needs a unit of work around this, or a failed insert would leave the list
    // incomplete.
    if (replacing)
        RunSql(DocumentDeletion(QStringLiteral("COB_CB_ASS"), key), db);
    for (const auto &[member, value] : members)
        RunSql(QStringLiteral("Insert Into COB_CB_ASS Values (") + SqlQuote(key) + QStringLiteral(", ")
                   + SqlQuote(member) + QStringLiteral(", ") + SqlAmount(value) + QStringLiteral(")"),
               db);
}

bool DeleteBillingDocument(const QString &key, const std::function<void()> &beforeWrite, const QSqlDatabase &db)
{
    return DeleteUnreferencedRow(QStringLiteral("COB_CB"), QStringLiteral("ID_COB_CB"), key, kBillingDocumentReferences,
                                 beforeWrite, db);
}

QStringList AuthorisedBillingDocumentDeletionStatements(const QString &key, bool withMembers)
{
    // The document's row goes last, after the rows that carry its key. With members there are
    // three statements, without them two, and rows in COB_CB_ASS are then left alone.
    QStringList statements;
    if (withMembers)
        statements << DocumentDeletion(QStringLiteral("COB_CB_ASS"), key);
    return statements << DocumentDeletion(QStringLiteral("COB_CB_BX"), key)
                      << DocumentDeletion(QStringLiteral("COB_CB"), key);
}

void DeleteBillingDocumentWithSettlements(const QString &key, bool withMembers,
                                          const std::function<void()> &beforeWrite, const QSqlDatabase &db)
{
    const QStringList statements = AuthorisedBillingDocumentDeletionStatements(key, withMembers);
    RunUnitOfWork(
        [&] {
            // Locked before the hook and the deletions. A settlement begins with the same row, so
            // it has to wait rather than add a row between the statements.
            LockStoredRow(QStringLiteral("COB_CB"), QStringLiteral("ID_COB_CB = ") + SqlQuote(key), db);
            if (beforeWrite)
                beforeWrite();
            // All in one unit: if the last deletion fails, the settlements deleted before it are
            // restored too.
            for (const QString &statement : statements)
                RunSql(statement, db);
        },
        db);
}
