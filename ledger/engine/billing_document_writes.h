#pragma once
// Billing documents (COB_CB): member slips "A", company slips "E" and
// union-contribution guides "G" share one table and one key sequence. This is
// how a document is keyed, balanced, told open or settled, written and
// altered, with its bank codes built from the key it is actually written
// under.
#include "billing_type_row.h"
#include "common/key_series.h"
#include "billing_document.h"
#include "slip_codes_by_layout.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <QList>
#include <QPair>
#include <QStringList>
#include <functional>
#include <optional>

// The next document key, one sequence for every kind: greatest + 1 in 6
// digits ("000001" on an empty table). Run it inside the caller's
// RunUnitOfWork, so a key another station takes first is taken again. After
// "999999" throws KeyRangeFull (the caller shows the full-register message).
QString NextBillingDocumentKey(const QSqlDatabase &db = MainDb());

// Conditions the member slip list appends for its filters "Em Aberto" and
// "Liquidados" (a partly settled slip is in both).
inline const QString kOpenDocumentsFilter =
    QStringLiteral(" and ((COB_CB.SLD > '0') or (COB_CB.VLR_BX = '0'))");
inline const QString kSettledDocumentsFilter =
    QStringLiteral(" and (((COB_CB.VLR + COB_CB.VLR_1 + COB_CB.VLR_2)  <> COB_CB.SLD) or "
                   "(COB_CB.VLR = 0 and COB_CB.SLD = 0 and COB_CB.VLR_BX <> 0))");
// Company slips and guides carry no extra charge lines: their "Liquidados"
// compares the value alone.
inline const QString kCompanySettledDocumentsFilter =
    QStringLiteral(" and ((COB_CB.VLR <> COB_CB.SLD) or (COB_CB.VLR = 0 and COB_CB.SLD = 0 and COB_CB.VLR_BX <> 0))");

// LOT texts: a document saved singly ("000731 - 1 / 1"), the k-th of a
// payer's `count` documents in a batch ("000731 - 2 / 3").
QString SingleLotText(const QString &key);
QString BatchLotText(const QString &batchNumber, int index, int count);

// How a new document's LOT is made from the key it gets. An empty batch
// number means "this document opens the batch": its own key is the number.
struct LotRule {
    enum class Kind { Single, Batch, BatchNumberOnly };
    Kind kind = Kind::Single;
    QString batchNumber;
    int index = 1;
    int count = 1;
    static LotRule single() { return {}; }
    static LotRule batch(const QString &number, int index, int count) { return {Kind::Batch, number, index, count}; }
    // The billing run: the batch number alone.
    static LotRule batchNumberOnly(const QString &number) { return {Kind::BatchNumberOnly, number, 1, 1}; }
};
QString LotText(const LotRule &rule, const QString &key);

// "Insert Into COB_CB Values ('...', ...)": the 31 values in column order,
// every one quoted through SqlQuote, amounts through Amount::toSql.
QString BillingDocumentInsertStatement(const BillingDocument &doc);
// Which columns an alteration writes. Member slips: every column but the key,
// LOT and CATEGORIA. Company slips: up to MSG_JUROS (their extra lines,
// LOT and CATEGORIA stay as stored). Guides: the same and CATEGORIA.
enum class AlteredColumns { MemberSlip, CompanySlip, Guide };
// "Update COB_CB Set TIP='A', ID_PMV=... Where ID_COB_CB='000123'".
QString BillingDocumentUpdateStatement(const BillingDocument &doc,
                                       AlteredColumns columns = AlteredColumns::MemberSlip);

// What the codes of a document are built from: its billing type, the folder's
// activity code (SITCS) and who writes it.
struct SlipTypeContext {
    BillingTypeRow type;
    QString activityCode;
    SlipCaller caller = SlipCaller::MemberSlipForm;
};
// Reads billing type `code` and, for SITCS, its folder's activity code.
// Nothing when the type does not exist. Throws DbError.
std::optional<SlipTypeContext> ReadSlipTypeContext(const QString &code, SlipCaller caller,
                                                   const QSqlDatabase &db = MainDb());

// The codes request for `doc`: its key as sequence, its dates, and its
// balance as the amount (what it prints as "Valor do Documento").
SlipCodeRequest SlipCodeRequestFor(const BillingDocument &doc, const SlipTypeContext &context);
// BuildSlipCodes for `doc`. A document without a key yet is checked with a
// stand-in key: no refusal depends on the key's digits.
SlipCodes CheckBillingDocumentCodes(const BillingDocument &doc, const SlipTypeContext &context);
// NN, CB and BAR of `doc` from built codes; emptied when nothing was built.
void ApplySlipCodes(BillingDocument &doc, const SlipCodes &codes);

// Steps a writer runs in the same unit of work: `beforeWrite` (the access-log
// row, which precedes the statement it records) and `afterWrite` (child rows
// such as a company slip's members). Both see the document as written.
struct BillingDocumentHooks {
    std::function<void(const BillingDocument &)> beforeWrite;
    std::function<void(const BillingDocument &)> afterWrite;
};

// The keys of a run that writes one document per unit of work (the billing
// run, the batches): taken from blocks of numbers the run claims for itself
// (ClaimKeyBlock), so its units neither wait on the series' mark nor hold it
// while they write, and two runs at once, or a run beside clerks saving
// single slips, do not collide slip after slip. A unit keeps its key until
// it lands, through attempts run again (a lock, a lost session) and units
// given up (a template billed meanwhile); one whose key met a duplicate (a
// slip typed in by hand) takes the block's next number. The numbers of the
// block a run leaves unused (it stopped, templates were billed meanwhile) go
// back to the series when it ends, unless another block or number was handed
// out after them. No key is handed out twice.
class RunningDocumentKeys {
public:
    explicit RunningDocumentKeys(const QSqlDatabase &db = MainDb()) : m_db(db) {}
    // The run is over, however it ended: the block's unused rest goes back.
    ~RunningDocumentKeys()
    {
        try {
            release();
        } catch (...) {
        }
    }
    RunningDocumentKeys(const RunningDocumentKeys &) = delete;
    RunningDocumentKeys &operator=(const RunningDocumentKeys &) = delete;
    // Outside the unit of work: makes sure the block holds a number for the
    // next document, claiming the next block when it is used up (`remaining`:
    // how many documents the run still means to write; a block holds no more
    // than that, and no more than a few hundred). Throws KeyRangeFull and
    // DbError.
    void reserve(int remaining);
    // The key this attempt inserts at; empty when the block is used up
    // (NextKey takes it then, inside the unit).
    QString forAttempt();
    // The unit of work that took the key landed: the next takes a new one.
    void landed() { m_current.clear(); }
    // The run takes no more keys: the numbers of its block not taken yet go
    // back to the series (GiveBackKeyBlockRest). Outside any unit of work.
    void release();

private:
    QSqlDatabase m_db;
    KeyBlock m_block;
    QString m_current; // handed to a unit that has not landed yet
};

// Notes, inside the unit of work that wrote `written`, the reading that finds
// it when the answer to the commit is lost.
void NoteNewBillingDocumentWitness(const BillingDocument &written);

// A run's unit of work (a batch's or the billing run's document) on `db`:
// when the answer to its commit is lost and the unit could not tell whether
// it landed, it is looked up again at once (LookUpUnconfirmedSave). Found, it
// returns as landed; not there, `beforeAgain` runs and so does the unit, once
// more; still unknown, the SaveUnconfirmed propagates and the run stops on it.
void RunDocumentUnitOfWork(const std::function<void()> &unit, const QSqlDatabase &db,
                           const std::function<void()> &beforeAgain = {});

// Inside the caller's RunUnitOfWork: the document as it is to be inserted,
// its next key taken (from `keys` when given), LOT made and the codes built
// from that key. The caller inserts it (BillingDocumentInsertStatement) in
// the same unit. Throws KeyRangeFull, DbError, or SlipCodesRefused.
BillingDocument PrepareNewBillingDocument(const BillingDocument &doc, const SlipTypeContext &context,
                                          const LotRule &lot, const QSqlDatabase &db = MainDb(),
                                          RunningDocumentKeys *keys = nullptr);
// Inside the caller's RunUnitOfWork: PrepareNewBillingDocument, then the
// insert between `hooks`. Returns the document as written. Throws
// KeyRangeFull, DbError, or SlipCodesRefused (after which nothing may stay
// written: the unit of work rolls back).
BillingDocument WriteNewBillingDocument(const BillingDocument &doc, const SlipTypeContext &context, const LotRule &lot,
                                        const BillingDocumentHooks &hooks = {}, const QSqlDatabase &db = MainDb());
// The balance an alteration writes: member slips by MemberSlipBalance,
// company slips and guides value + fine + interest - discount - fee -
// settled (their extra lines are no charge of theirs).
Amount AlteredDocumentBalance(const BillingDocument &doc);
// True when the amounts a screen shows (value, extras, fine, interest,
// discount, fee, balance, settled) are the same in `a` and `b`.
bool SameDocumentAmounts(const BillingDocument &a, const BillingDocument &b);

// The alteration of document `screen.key` from its screen, inside the
// caller's unit of work on `db`. The stored row is read with a locking read
// first: when it is gone, RowGone is thrown; when its amounts differ from
// `loaded` (the row as the screen loaded it when the alteration began:
// another station settled or altered it meanwhile) nothing is written, not
// even by `hooks`, and nothing is returned. Otherwise the settled total is the stored one, never the
// screen's; the balance follows from it (AlteredDocumentBalance) and the
// codes from that balance; then `hooks.beforeWrite` (the log row), the update
// of `columns` and `hooks.afterWrite`. Returns the document as written.
// Throws SlipCodesRefused and DbError.
std::optional<BillingDocument> AlterBillingDocument(const BillingDocument &screen, const BillingDocument &loaded,
                                                    const SlipTypeContext &context, AlteredColumns columns,
                                                    const BillingDocumentHooks &hooks = {},
                                                    const QSqlDatabase &db = MainDb());

struct BillingDocumentWrite {
    enum class Outcome {
        Written,
        Refused,       // `message`: an engine refusal; nothing written
        Changed,       // another station changed the row since it was loaded
                       // (`message`: kChangedByAnotherStation); nothing written
        Gone,          // another station deleted the row; nothing written
        RegisterFull,  // no key after "999999"; nothing written
        DatabaseError, // `message`: the server's text; nothing written
        Unconfirmed,   // `message`: the answer to the commit was lost and the
                       // save may or may not have landed (`document.key`)
    };
    Outcome outcome = Outcome::Refused;
    QString message;
    BillingDocument document; // as written (key, LOT and codes filled)
    SlipCodes codes;
    // Unconfirmed: what the unit of work knew (its witness), for a later look.
    std::optional<SaveUnconfirmed> unconfirmed;
    bool written() const { return outcome == Outcome::Written; }
};

// A whole save in its own unit of work (retried with a new key and new codes
// when another station took the key): the codes are checked first, so a
// refusal writes nothing, not even the log row of `hooks`.
BillingDocumentWrite InsertBillingDocument(const BillingDocument &doc, const SlipTypeContext &context,
                                           const LotRule &lot, const BillingDocumentHooks &hooks = {},
                                           const QSqlDatabase &db = MainDb());
// A whole alteration (AlterBillingDocument) in its own unit of work, its
// codes checked first like an insertion's. A row another station changed
// since `loaded` comes back as Changed, one it deleted as Gone.
BillingDocumentWrite UpdateBillingDocument(const BillingDocument &screen, const BillingDocument &loaded,
                                           const SlipTypeContext &context, AlteredColumns columns,
                                           const BillingDocumentHooks &hooks = {},
                                           const QSqlDatabase &db = MainDb());

// The members a company slip bills (COB_CB_ASS): member code and the value
// billed for them.
using DocumentMembers = QList<QPair<QString, Amount>>;
// Inside the caller's unit of work: the member rows of document `key`, every
// one written again (`replacing`: the stored ones are deleted first, so one
// who left the company or was unmarked is dropped).
void WriteDocumentMembers(const QString &key, const DocumentMembers &members, bool replacing,
                          const QSqlDatabase &db = MainDb());

// The tables whose rows reference a billing document (a company slip's
// members, the settlements): an ordinary deletion is refused while any
// exists. Each is keyed by ID_COB_CB.
inline const QStringList kBillingDocumentReferences = {QStringLiteral("COB_CB_ASS"), QStringLiteral("COB_CB_BX")};

// The ordinary deletion of document `key` in its own unit of work on `db`:
// the row is read with a locking read and its references (above) under
// shared locks. When a reference exists by then (the question stood on the
// screen while another station settled the document) nothing is written and
// false is returned. Otherwise `beforeWrite` (the log row) and the deletion
// of the document alone. A document already gone throws RowGone: nothing is
// written.
bool DeleteBillingDocument(const QString &key, const std::function<void()> &beforeWrite = {},
                           const QSqlDatabase &db = MainDb());
// The authorised deletion's statements in order: the members when
// `withMembers` (company slips and guides), the settlements, the document.
QStringList AuthorisedBillingDocumentDeletionStatements(const QString &key, bool withMembers);
// The authorised deletion in its own unit of work: the document locked
// (RowGone when it is gone: nothing written), `beforeWrite` (the log row),
// then those statements.
void DeleteBillingDocumentWithSettlements(const QString &key, bool withMembers,
                                          const std::function<void()> &beforeWrite = {},
                                          const QSqlDatabase &db = MainDb());
