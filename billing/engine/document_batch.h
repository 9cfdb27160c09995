#pragma once
// Batches of billing documents: a chosen number of documents per payer, one
// per due date, all alike but for payer, due date, key and codes. The member
// batch runs it for a range of members; the company batches can run it for
// their payers. Each document is written in its own unit of work, so a run
// that stops keeps what it wrote, and the batch number is the key of the
// first document actually written.
#include "common/unit_of_work.h"
#include "ledger/engine/billing_document_writes.h"
#include "ledger/engine/due_date_stepping.h"

#include <QStringList>
#include <functional>
#include <optional>

// Where a run cut short by a lost server stopped: the first payer still to
// bill and how many of his documents were already written. Handed to the
// next run of the same series, it makes that run write only the rest of his
// documents, so pressing the button again bills every payer once.
struct DocumentBatchResume {
    QString payer;
    int written = 0;
    // The statement that finds his next document when the answer to its save
    // was lost with the server: asked again when the run goes on.
    QString unconfirmed;
    // That document as the clerk is told of it: its due date, and its key
    // when one was taken (the key it has if it was stored).
    QDate unconfirmedDue;
    QString unconfirmedKey;
    // The series it belongs to; another series starts the payer afresh.
    int quantity = 1;
    QDate dueDate;
    DueDateStep step = DueDateStep::FixedDay;
    int intervalDays = 7;
};

struct DocumentBatchRequest {
    // Every column the documents share: kind, folder, account, document type,
    // number, issue date, value, extras, memos, billing type; `dueDate` is the
    // first due date of every payer; `balance` the total printed and coded.
    BillingDocument document;
    QStringList payers;       // in the order they are written
    int quantity = 1;         // documents per payer
    DueDateStep step = DueDateStep::FixedDay;
    int intervalDays = 7;
    // What an interrupted run left for its first payer.
    std::optional<DocumentBatchResume> resume;
};

// Documents of the request's first payer already written by the interrupted
// run it goes on from (0 when the resume is for another payer or series).
int ResumedDocuments(const DocumentBatchRequest &request);

// Where the run is, shown before each document is written.
struct DocumentBatchStep {
    QString payer;
    int payerIndex = 0;      // 0-based
    int slipNumber = 1;      // 1-based count over the whole run
    int index = 1;           // k of the payer's documents
    BillingDocument document; // as it will be written, before its key and codes
};

struct DocumentBatchResult {
    enum class Outcome {
        Done,          // every document written
        Stopped,       // the caller asked to stop; what was written stays
        Refused,       // `message`: the engine's refusal, before anything was written
        RegisterFull,  // no key after "999999" (the run would pass it: refused before writing); `written` documents stay
        DatabaseError, // `message`: the server's text, before any document was written
        Interrupted,   // stopped midway by the database (the server gone, a
                       // refusal): `message` says so, `resume` where to go on
    };
    Outcome outcome = Outcome::Done;
    QString message;
    int written = 0;
    QString batchNumber; // key of the first document written; empty when none was
    QStringList keys;    // every key written, in order
    // Of those, the documents whose commit went unanswered and that another
    // station deleted before the run looked them up.
    QStringList deletedSince;
    QString lastPayer;   // the last payer whose documents were all written
    std::optional<DocumentBatchResume> resume; // Interrupted only
};

// How a batch window names its payers in the interruption message.
struct BatchPayerWords {
    QString last;     // "Último associado cobrado"
    QString next;     // "Primeiro associado a cobrar"
    QString startsAt; // "no associado"
    QString payer;    // "associado"
};

// What a run wrote: "6 Boletos Gerados para o Lote Nº 000731", or, when it
// wrote nothing, that no lot was made; documents another station deleted
// at once are named below.
QString DocumentBatchWrittenText(const DocumentBatchResult &result);
inline const QString kNoDocumentWrittenText = QStringLiteral("Nenhum boleto foi gerado: nenhum lote foi criado.");

// The message of an interrupted run: the lot, how many documents were
// written, the last payer billed and the first one still to bill, then the
// server's failure. A run whose last document could not be confirmed says so
// first, names that document and what the clerk should do: it may be stored.
QString DocumentBatchInterruptedMessage(const DocumentBatchResult &result, const BatchPayerWords &words);

struct DocumentBatchCallbacks {
    // Before a document is built: the caller shows where the run is.
    std::function<void(const DocumentBatchStep &)> beforeDocument;
    // A document was written, as written (key, LOT and codes).
    std::function<void(const BillingDocument &)> afterDocument;
    // After a document was written: true ends the run there (the document in
    // hand is always finished).
    std::function<bool()> stopRequested;
    // The fine and interest lines of the document about to be written (they
    // follow its due date); unset keeps the request's lines.
    std::function<void(BillingDocument &)> instructions;
};

// The fine and interest lines of each document of a batch on billing type
// `type`: the fine line names the due date of the slip it is printed on.
std::function<void(BillingDocument &)> BatchInstructionLines(const BillingTypeRow &type);

// Checks the codes of the first document before anything is written (an
// inactive type, a due date or amount outside the bar code's limits), then
// writes payer by payer, each payer's first document due on the request's due
// date. Throws nothing: failures come back in the result.
DocumentBatchResult RunDocumentBatch(const DocumentBatchRequest &request, const SlipTypeContext &context,
                                     const DocumentBatchCallbacks &callbacks = {},
                                     const QSqlDatabase &db = MainDb());

// --- member selection ------------------------------------------------------

// The condition of one of the batch's member combos ("Não", "Sim", "Todos")
// on `column` ("ASS_SIN"): " and (ASS_SIN = 'NÃO')", " and (ASS_SIN = 'SIM')"
// or nothing. The stored "Sim"/"Não" match without regard to case.
QString MemberFlagCondition(const QString &column, const QString &choice);

struct MemberSelection {
    QString first = QStringLiteral("00000");
    QString last = QStringLiteral("99999");
    QString unionMember = QStringLiteral("Sim");   // "Não", "Sim", "Todos"
    QString clubMember = QStringLiteral("Sim");
    QString selfEmployed = QStringLiteral("Não");
    // The three conditions together.
    QString Conditions() const;
};

// How many members the selection holds, and their keys in key order.
// Throw DbError.
int CountSelectedMembers(const MemberSelection &selection, const QSqlDatabase &db = MainDb());
QStringList SelectedMembers(const MemberSelection &selection, const QSqlDatabase &db = MainDb());

// --- batch delete ----------------------------------------------------------

// Which documents a batch delete takes.
//  - Member slips (the default): kind "A", LOT equal to the number (the
//    billing run writes it alone) or beginning with the number and " - ",
//    never a slip with company-share rows.
//  - Company slips and guides (`companyKind` "E" or "G"): that kind only,
//    LOT beginning with six digits and " - ", and the member rows of a
//    company slip go with it.
// In both nothing settled and no settlement row.
struct BatchDeletionScope {
    QString kind = QStringLiteral("A");
    bool numberAlone = true;
    bool withMemberRows = false;
    static BatchDeletionScope companyKind(const QString &kind) { return {kind, false, true}; }
};
// The batch number of a LOT text: its first six characters (company kinds:
// six digits followed by " - "); empty when the text holds no batch.
QString BatchNumberOfLot(const QString &lot, const BatchDeletionScope &scope = {});
QString BatchDeletionCondition(const QString &batchNumber, const BatchDeletionScope &scope = {});

// The documents a batch delete takes now, in key order, each with the digest
// of its row as read (RowDigestExpression of COB_CB). Throws DbError.
QList<ListedRow> ReadBatchDeletion(const QString &batchNumber, const BatchDeletionScope &scope = {},
                                   const QSqlDatabase &db = MainDb());

// A row of the list a batch delete is given from: its key and digest as
// listed, and whether the list showed it in the batch (unknown for a row the
// list holds no values of: it is then taken as it stands now, its digest
// vouched for by the list).
struct ListedBatchRow {
    ListedRow row;
    std::optional<bool> inBatch;
};

// The documents of a batch as a list showed them, against the batch now.
struct ListedBatchDeletion {
    // Listed in the batch and in it now, stored as listed: what the clerk is
    // asked about, and the only rows DeleteBatchRows is given.
    QList<ListedRow> asListed;
    int changed = 0;     // listed in the batch, stored otherwise now (or no longer taken by it)
    int gone = 0;        // listed in the batch, deleted by another station since
    int added = 0;       // in the batch now, not as the list showed it: saved or moved into it since
    int notListed = 0;   // in the batch, beyond what the list searched for
};

// The documents of batch `batchNumber` (ReadBatchDeletion) set against the
// rows of a list (`listed`, in the list's order): those the list showed in
// the batch and still stored so, the others counted apart. `answersSearch`
// gives, of the keys it is handed, those the list's search finds now: a
// document of the batch the list did not show was added since when the
// search finds it now, and lies beyond the list otherwise. Throws DbError.
ListedBatchDeletion ReadListedBatchDeletion(const QString &batchNumber, const QList<ListedBatchRow> &listed,
                                            const std::function<QStringList(const QStringList &keys)> &answersSearch,
                                            const BatchDeletionScope &scope = {}, const QSqlDatabase &db = MainDb());

// What a batch delete did with the rows it was given.
struct BatchDeletionOutcome {
    int deleted = 0;
    // Left as they are: stored otherwise than when they were listed (or
    // no longer taken by the batch: settled, given member rows).
    int changed = 0;
    int gone = 0; // deleted by another station after the search
    int added = 0; // in the batch since the search, not on the list as in it
    int notListed = 0; // in the batch, beyond what the list searched for
    int leftAlone() const { return changed + gone + added + notListed; }
    // The counts of a listing's rows left alone before the deletion began.
    void TakeListed(const ListedBatchDeletion &listed);
    // What the clerk is told when some rows were left alone, `noun` the
    // documents' plural ("Boleto(s)"; "Guia(s)" `feminine`, which every
    // participle agrees with); empty when every row was deleted.
    QString Text(const QString &noun, bool feminine = false) const;
};

// Deletes, in one unit of work, the documents of `rows` (as a list showed
// them: ReadListedBatchDeletion of the same batch) still stored as they were read and
// still taken by the batch of `scope`, with their member rows when the
// scope says so; the others are left as they are and counted apart. A
// document of the batch saved after the count is not taken. Throws DbError.
BatchDeletionOutcome DeleteBatchRows(const QString &batchNumber, const QList<ListedRow> &rows,
                                     const BatchDeletionScope &scope = {}, const QSqlDatabase &db = MainDb());
