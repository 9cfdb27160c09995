#pragma once
// Writing postings: the 24 columns of a posting, its balance, the insert and
// update statements, a series of installments written as one unit, the
// alteration checked against the row as stored, and the deletions.
#include "due_date_stepping.h"
#include "common/amount.h"
#include "common/db.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

// One row of LAN, in the table's column order.
struct PostingRecord {
    QString key;            // ID_LAN
    QString type;           // TIP: "C" or "D"
    QString folderId;       // ID_PMV
    QString counterpartyId; // ID_CADGER
    QString accountId;      // ID_PLC
    QString documentTypeId; // ID_TIP_DOC
    QString document;       // DOC
    QDate issueDate;        // DAT_E
    QDate dueDate;          // DAT_V
    QString history;        // HIS
    QString accounting;     // CTB: "Sim" or "Não"
    Amount amount;          // VLR
    Amount fine;            // MUL
    Amount interest;        // JUR
    Amount discount;        // DES
    Amount fee;             // TXC
    Amount balance;         // SLD
    Amount settled;         // VLR_BX
    QString reference;      // REF
    QString lot;            // LOT
    QString billingTypeId;  // ID_TIP_COB
    QString ourNumber;      // NN
    QString barCode;        // CB
    QString barText;        // BAR
};

// SLD = VLR + MUL + JUR - DES - TXC - VLR_BX.
Amount PostingBalance(const PostingRecord &p);

// "Insert Into LAN Values ('k', 'C', ...)": the 24 values in column order.
QString PostingInsertStatement(const PostingRecord &p);
// "Update LAN Set TIP='C', ID_PMV='001', ... Where ID_LAN='k'".
QString PostingUpdateStatement(const PostingRecord &p);

// The installments from number `first` to number `last` (none when first is
// greater), due dates stepped from the first one.
struct InstallmentPlan {
    int first = 1;
    int last = 1;
    DueDateStep stepping = DueDateStep::FixedDay;
    int intervalDays = 7;
    int count() const { return last >= first ? last - first + 1 : 0; }
};

// "000210 - 2 / 3": the series' first code, the installment's number and the last number.
QString InstallmentLot(const QString &firstKey, int number, int last);
// " - 2 / 3", appended to the history of every installment when the last
// number is greater than the first; empty otherwise.
QString InstallmentSuffix(const InstallmentPlan &plan, int number);

// Writes the series inside the caller's unit of work on `db`: per
// installment a new key (NextKey), its batch text, the history suffix and
// due date, `beforeInsert` (the access-log row) and the insert. Every
// installment carries the amounts of `base`, and VLR_BX 0. Throws
// KeyRangeFull, before writing anything, when the last key would pass
// "999999"; DbError, and whatever `beforeInsert` throws, as they come.
QList<PostingRecord> WriteInstallments(const PostingRecord &base, const InstallmentPlan &plan,
                                       const std::function<void(const PostingRecord &)> &beforeInsert = {},
                                       const QSqlDatabase &db = MainDb());
// The same as one unit of work of its own: all installments with their log
// rows or none; a key another station took meanwhile writes the whole series
// again with new keys.
QList<PostingRecord> InsertInstallments(const PostingRecord &base, const InstallmentPlan &plan,
                                        const std::function<void(const PostingRecord &)> &beforeInsert = {},
                                        const QSqlDatabase &db = MainDb());

// True when the amounts a screen shows (value, fine, interest, discount,
// fee, balance, settled) are the same in `a` and `b`.
bool SamePostingAmounts(const PostingRecord &a, const PostingRecord &b);

// The alteration of posting `screen.key` from its screen, inside the
// caller's unit of work on `db`. The stored row is read with a locking read
// first: when it is gone, RowGone is thrown; when its amounts differ from
// `loaded` (the posting as the screen loaded it when the alteration began:
// another station settled or altered it meanwhile) nothing is written, not
// even by `beforeWrite`, and nothing is returned. Otherwise the settled total is the stored one, never
// the screen's, the balance follows from it (PostingBalance), then
// `beforeWrite` (the log row) and the update. Returns the posting as written.
std::optional<PostingRecord> AlterPosting(const PostingRecord &screen, const PostingRecord &loaded,
                                          const std::function<void(const PostingRecord &)> &beforeWrite = {},
                                          const QSqlDatabase &db = MainDb());

// The same in its own unit of work on `db`.
std::optional<PostingRecord> UpdatePosting(const PostingRecord &screen, const PostingRecord &loaded,
                                           const std::function<void(const PostingRecord &)> &beforeWrite = {},
                                           const QSqlDatabase &db = MainDb());

// The table whose rows reference a posting (its settlements, keyed by
// ID_LAN): an ordinary deletion is refused while any exists.
inline const QString kPostingReferences = QStringLiteral("LAN_BX");

// The ordinary deletion of posting `key` in its own unit of work on `db`: the
// row is read with a locking read and its settlements under shared locks.
// When one exists by then (the question stood on the screen while another
// station settled the posting) nothing is written and false is returned.
// Otherwise `beforeWrite` (the log row) and the deletion of the posting
// alone. A posting already gone throws RowGone: nothing is written.
bool DeletePosting(const QString &key, const std::function<void()> &beforeWrite = {},
                   const QSqlDatabase &db = MainDb());
// The authorised deletion in its own unit of work: the posting locked
// (RowGone when it is gone: nothing written), `beforeSettlements` (a log
// row), its settlements, `beforePosting` (a log row), the posting. Also
// inside a holder's locked period: the authorising user vouches for it.
void DeletePostingWithSettlements(const QString &key, const std::function<void()> &beforeSettlements = {},
                                  const std::function<void()> &beforePosting = {},
                                  const QSqlDatabase &db = MainDb());

// True when any settlement of posting `key` is dated on or before the lock
// date of its holder (POR_PER): the posting may then not be altered.
bool PostingSettlementLocked(const QString &key, const QSqlDatabase &db = MainDb());
