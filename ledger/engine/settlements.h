#pragma once
// Settlements (COB_CB_BX) of billing documents of every kind: recorded,
// altered and undone, each in one unit of work that also moves the
// document's fine, interest, discount, fee, settled amount and balance. The
// slip forms' settlement pages, the company-billing settlements and the bank
// return-file reader all go through here, so a settlement is never half
// written, counted twice or lost.
//
// Each operation locks the document row and the holder row(s) first (in key
// order) and reads the lock date, the stored amounts and the holder balance
// only after those locks, so two stations settling one document, or on one
// limited holder, cannot both pass the tests.
#include "billing_document.h"
#include "common/amount.h"
#include "common/unit_of_work.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

// One COB_CB_BX row, its 13 columns in their physical order.
struct Settlement {
    QString key;               // ID_COB_CB_BX, 6 digits
    QString documentKey;       // ID_COB_CB
    QString holderId;          // ID_POR
    QString cashCompositionId; // ID_CCX
    QString documentNumber;    // DOC_B
    QString reference;         // REF_BX
    QDate date;                // DAT_B
    Amount principal;          // VLR_B
    Amount fine;               // VLR_BM
    Amount interest;           // VLR_BJ
    Amount discount;           // VLR_BD
    Amount fee;                // VLR_BT
    Amount net;                // VLR_S
};

// VLR_B + VLR_BM + VLR_BJ - VLR_BD - VLR_BT: the net of a settlement typed
// on a settlement page.
Amount SettlementNet(const Settlement &s);

Settlement SettlementFromQuery(const QSqlQuery &q);
std::optional<Settlement> ReadSettlement(const QString &key, const QSqlDatabase &db = MainDb());
// The settlements of document `documentKey`, in key order.
QList<Settlement> ReadDocumentSettlements(const QString &documentKey, const QSqlDatabase &db = MainDb());

// "Insert Into COB_CB_BX Values ('...', ...)": the 13 values in column order.
QString SettlementInsertStatement(const Settlement &s);
// "Update COB_CB_BX Set ID_COB_CB='...', ID_POR='...', ... Where ID_COB_CB_BX ='...'".
QString SettlementUpdateStatement(const Settlement &s);
// "Update COB_CB Set MUL='2.00', JUR='0.50', DES='0.00', TXC='0.00', SLD='0.00',
// VLR_BX='52.50' Where ID_COB_CB ='000123'".
QString DocumentSettledAmountsStatement(const BillingDocument &doc);

// The open balance of a document by the rule of its kind, never below 0:
// member slips (0 for a value of 0; otherwise value + extras + fine +
// interest - discount - fee - settled), company slips and guides (value +
// fine + interest - discount - fee - settled).
Amount DocumentBalanceByRule(const BillingDocument &doc);
// The document after settlement `s` was added (`sign` 1) or taken back (-1):
// fine, interest, discount, fee and settled amount moved, the balance by the
// kind's rule.
BillingDocument DocumentAfterSettlement(const BillingDocument &doc, const Settlement &s, int sign);

// The settled record as a clerk saw it: what tells it from another row
// stored later under the same number (its kind, its owner: the member or
// company of a document, the counterparty of a posting; its due date and
// value), and the figures a settlement moves.
struct SeenRecord {
    QString key;     // ID_COB_CB or ID_LAN
    QString kind;    // TIP
    QString ownerId; // ID_EMPASS or ID_CADGER
    QDate dueDate;   // DAT_V
    Amount value;    // VLR
    Amount balance;  // SLD
    Amount settled;  // VLR_BX

    // The same row: key, kind, owner, due date and value.
    bool SameRow(const SeenRecord &other) const;
    // The same row with the same open balance and settled amount.
    bool SameFigures(const SeenRecord &other) const { return SameRow(other) && balance == other.balance && settled == other.settled; }
};

// A record of either book as stored now (a billing document when not
// `posting`); nothing when it is gone.
std::optional<SeenRecord> ReadSeenRecord(bool posting, const QString &key, const QSqlDatabase &db = MainDb());

// Every column of two settlements alike.
bool SameSettlement(const Settlement &a, const Settlement &b);

// What an operation found instead of the row the clerk saw.
inline const QString kSettlementChangedElsewhere = QStringLiteral(
    "Esta baixa foi alterada por outra estação! A lista de baixas foi lida novamente: confira-a antes de continuar.");
inline const QString kSettlementUndoneElsewhere =
    QStringLiteral("Esta baixa não está mais gravada: ela já foi desfeita. A lista de baixas foi lida novamente.");

// Which tests an operation runs. The return-file reader runs none of them:
// a payment the bank received posts even inside a locked period, and an
// overpaid slip posts with its balance floored at 0.
struct SettlementTests {
    bool postingLock = true;
    bool holderLimit = true;
    bool balance = true;
    // The record as the clerk saw it: the row locked under its key must be
    // the same row (SeenRecord::SameRow), and for a new settlement also hold
    // the same open balance and settled amount (SeenRecord::SameFigures), or
    // the operation is refused as Changed. Nothing: any row under the key.
    std::optional<SeenRecord> record;
    // Asked under the record's lock, after `record`: false when the row
    // stored is no longer the one the clerk's screen showed in a column
    // SeenRecord leaves out (a description), refused as Changed. Empty: not
    // asked.
    std::function<bool()> rowAsSeen;
    // An alteration's or an undo's settlement as the clerk saw it: one
    // stored under its key with other values is refused as Changed, one no
    // longer stored as SettlementGone. Nothing: any row under the key.
    std::optional<Settlement> settlement;
    static SettlementTests none() { return {false, false, false, {}, {}, {}}; }
};

// Runs inside the operation's unit of work after the write statements are
// known and before they run: the access-log row, as a rule.
using SettlementHook = std::function<void(const Settlement &s, const BillingDocument &doc)>;

struct SettlementResult {
    enum class Outcome {
        Recorded,
        NotFound,      // the document or the settlement does not exist
        Locked,        // `message`: the holder's posting lock
        LimitRefused,  // `message`: the holder's limit
        BalanceRefused,// `message`: the principal above the open balance
        // `message`: a billing document settled for its whole balance found
        // nothing open and a settlement already there; nothing written
        AlreadySettled,
        RegisterFull,  // no settlement key after "999999"
        // `message`: the record or the settlement under its key is not the
        // one the clerk saw (SettlementTests::record, ::settlement), or a
        // whole list's row not the one the list read
        Changed,
        // the settlement the clerk saw is no longer stored (undone elsewhere)
        SettlementGone,
        DatabaseError, // `message`: the server's text; nothing written
    };
    Outcome outcome = Outcome::Recorded;
    QString message;
    // DatabaseError: the answer to the commit was lost and whether the
    // settlement landed could not be told (rather than nothing written).
    bool unconfirmed = false;
    // With `unconfirmed`: what looks it up again (LookUpUnconfirmedSave);
    // `settlement` and `document` then hold what the operation wrote, had it
    // landed.
    std::optional<SaveUnconfirmed> lostAnswer;
    // With `lostAnswer` on a whole list: each row's result in the unit whose
    // answer was lost, as `done` would have been told them had it landed.
    std::shared_ptr<const QList<SettlementResult>> unitSteps;
    Settlement settlement;    // as written (key and net filled)
    BillingDocument document; // as updated
    bool recorded() const { return outcome == Outcome::Recorded; }
};

// A settlement whose commit answer was lost (`r.lostAnswer`) looked up again
// by its own row (LookUpUnconfirmedSave), outside any unit of work: landed,
// `r` becomes Recorded; not landed, the DatabaseError of a unit undone as a
// whole; unknown (the server still away), `r` is left as it was. Whatever
// follows rests on the server's word then, not on a guess.
SaveLookUp LookUpLostSettlement(SettlementResult &r);

inline const QString kHolderLimitMessage = QStringLiteral("Saldo Portador insuficiente para baixar débito! Favor verificar.");
inline const QString kDocumentAlreadySettledMessage = QStringLiteral("Boleto já baixado!");
inline const QString kSettlementAboveBalanceMessage =
    QStringLiteral("Valor da Baixa maior que saldo em aberto! Favor verificar.");
// The lock messages: "Portador Bloqueado! Não é possível baixar cobrança com
// data anterior ou igual a "31/01/2024" para o portador "'00001'"!".
QString SettlementLockedMessage(const QDate &lockDate, const QString &holderId);
QString UndoLockedMessage(const QDate &lockDate, const QString &holderId);
// The postings' wording: "... baixar lançamentos ..." and "... desfazer baixa em lançamentos ...".
QString PostingSettlementLockedMessage(const QDate &lockDate, const QString &holderId);
QString PostingUndoLockedMessage(const QDate &lockDate, const QString &holderId);

// The cash composition whose settlements a holder without negative balance
// must be able to pay out of.
inline const QString kLimitedCashComposition = QStringLiteral("007");

// A new settlement of `s.documentKey` (its net recomputed unless `keepNet`,
// which the return-file reader sets for the bank's credited amount).
SettlementResult RecordSettlement(const Settlement &s, const SettlementTests &tests = {},
                                  const SettlementHook &beforeWrite = {}, bool keepNet = false,
                                  const QSqlDatabase &db = MainDb());
// A new settlement of the document's whole open balance as read under its
// lock (principal the balance, fine, interest, discount and fee 0; the
// amounts of `s` are not used): each row of a whole-list settlement. A
// document with nothing open and a settlement already stored is refused as
// AlreadySettled; one of value 0 without settlements is settled for 0,00.
SettlementResult RecordBalanceSettlement(const Settlement &s, const SettlementTests &tests = {},
                                         const SettlementHook &beforeWrite = {}, const QSqlDatabase &db = MainDb());
// A whole list settled: each row for its whole open balance as read under its
// lock, as RecordBalanceSettlement would settle it alone (same tests, same
// refusals, same rows written, the hook run for each row written), in list
// order. Each row is the list's as it read it (ListedRow): one whose row,
// read under its lock, no longer gives the listed digest (its figures or
// owner changed, or another record saved under its number) is left as it is
// and told as Changed, after the tests for a row gone or settled already.
// The rows go in units of work of several: each locks its rows and
// then the holder once, reads the holder's lock date with it, sums the
// holder's balance at most once and carries it forward through its rows.
// `done` is told each row's result (its `settlement` holds the row's key and
// the amounts tried, also when refused) once the row's unit landed, and
// stops the list by returning false; a lock, a full register or a server
// error stops it after that row. A server error in a unit of several
// settles its rows again one unit each, so the list stops at the row that
// fails as it would row by row.
using ListStepDone = std::function<bool(const SettlementResult &r)>;

// What a whole-list run did, told once when it ends: each row's result as
// `done` is told it, and the rows the run never reached after a stop.
struct ListRunSummary {
    int listed = 0;         // the rows the run was given
    int settled = 0;
    Amount amount;          // the net of the settlements written
    int alreadySettled = 0; // passed over: nothing open and already settled
    int gone = 0;           // passed over: deleted since the search
    int refused = 0;        // the holder's limit or lock, the balance, a full register, a server error
    // Left as they are: stored otherwise than the list read them (their
    // figures or owner changed, or another record under the number).
    int changed = 0;

    void add(const SettlementResult &r);
    // Rows after the one that stopped the run.
    int notReached() const { return qMax(0, listed - settled - alreadySettled - gone - refused - changed); }
    // The lines of the run's message, `noun` the records' plural
    // ("Boleto(s)"; "Guia(s)" `feminine`, which every participle agrees
    // with): what was settled and for how much, what was passed over as
    // already settled and what was refused, then what was passed over as
    // gone, as changed and what was not reached when there were any.
    QString Text(const QString &noun, bool feminine = false) const;
};

void RecordBalanceSettlements(const Settlement &typed, const QList<ListedRow> &documents,
                              const SettlementHook &beforeWrite, const ListStepDone &done,
                              const QSqlDatabase &db = MainDb());

// Settlement `s.key` rewritten with the values of `s`.
SettlementResult AlterSettlement(const Settlement &s, const SettlementTests &tests = {},
                                 const SettlementHook &beforeWrite = {}, const QSqlDatabase &db = MainDb());
// Settlement `key` deleted and its amounts taken back from its document.
SettlementResult UndoSettlement(const QString &key, const SettlementTests &tests = {},
                                const SettlementHook &beforeWrite = {}, const QSqlDatabase &db = MainDb());

// Settlements of postings (LAN_BX of LAN), by the same operations with the
// posting's rules: `Settlement::documentKey` is the posting's ID_LAN and the
// document handed to the hook carries the posting's type ("C"/"D") as its
// kind. Only a debit is held to its holder's limit, whatever the cash
// composition; an alteration for the same holder is tested with its increase
// only; the balance (VLR + MUL + JUR - DES - TXC - VLR_BX) is never floored,
// so an undo is the exact inverse. With `raiseAmount`, a principal above both
// the amount and the open balance raises VLR to it (SLD by the same
// difference) inside the settlement's unit of work, after the tests passed on
// the raised figures; a refused settlement leaves the posting as it was.
std::optional<Settlement> ReadPostingSettlement(const QString &key, const QSqlDatabase &db = MainDb());
// A posting's amount (VLR) and open balance (SLD) as stored, read without a
// lock: what the settlement page proposes and asks about before the
// operation tests them again under its locks. Nothing when it is gone.
struct PostingFigures {
    Amount amount;
    Amount balance;
};
std::optional<PostingFigures> ReadPostingFigures(const QString &key, const QSqlDatabase &db = MainDb());
SettlementResult RecordPostingSettlement(const Settlement &s, bool raiseAmount = false,
                                         const SettlementTests &tests = {}, const SettlementHook &beforeWrite = {},
                                         const QSqlDatabase &db = MainDb());
SettlementResult AlterPostingSettlement(const Settlement &s, const SettlementTests &tests = {},
                                        const SettlementHook &beforeWrite = {}, const QSqlDatabase &db = MainDb());
// The postings' whole list, by the rules above: a posting without an open
// balance (settled meanwhile) is passed over as AlreadySettled, one gone as
// NotFound, one changed since the list read it as Changed.
void RecordPostingBalanceSettlements(const Settlement &typed, const QList<ListedRow> &postings,
                                     const SettlementHook &beforeWrite, const ListStepDone &done,
                                     const QSqlDatabase &db = MainDb());
SettlementResult UndoPostingSettlement(const QString &key, const SettlementTests &tests = {},
                                       const SettlementHook &beforeWrite = {}, const QSqlDatabase &db = MainDb());
