#pragma once
// Saves that write several statements (the access-log row, the new key, the
// insert, child rows) run as one unit: all of them land or none does.
#include "db.h"
#include "key_series.h"

#include <QHash>

#include <functional>

// Thrown inside a unit of work by a write that finds no row where the
// screen had one: another station deleted it. The unit is undone with all it
// wrote (its log row), since a write that finds no row is never a save; the
// screen says so and lists the row again.
struct RowGone {};

// Runs `work` in one transaction on `db`.
//  - A duplicate key (another station took the same new key) or a lock held
//    by another station (deadlock, lock wait timeout) rolls everything back, waits a short random while (so two stations do
//    not collide again in step) and runs `work` again from the start in a new
//    transaction: under repeatable read a retry inside the same transaction
//    would see the same greatest key. A duplicate key that outlasts the
//    attempts raises DbFailure::SimultaneousSave.
//  - A connection lost before anything ran (a server restarted while the
//    program sat idle) is reopened and the unit begins on the new session. A
//    connection lost while `work` runs is never resumed half-way: the unit is
//    undone as a whole by the server and the connection reopened for what
//    comes next. DbFailure::NotSaved is raised once the old session is seen
//    gone; when the server cannot be asked, SaveUnconfirmed.
//  - When the answer to the commit is lost, the connection is reopened and
//    the unit's witness (see NoteUnitOfWorkWitness) tells whether it landed:
//    found, the unit returns as an ordinary success; not found, NotSaved;
//    without a witness, or when the server cannot be asked, SaveUnconfirmed.
//  - On a connection with implicit transactions (a batch's own, see
//    BatchConnection) no begin is sent: the server begins the transaction
//    with the unit's first statement. Such a unit cannot tell a session lost
//    while the connection sat idle from one lost under its work; either way
//    the server undid the session's transaction, the unit with it, so the
//    unit runs again from the start on a new session.
//  - Any other error rolls back and propagates.
void RunUnitOfWork(const std::function<void()> &work, QSqlDatabase db = MainDb(), int attempts = 10);

// How many times units of work, on every thread since the program started,
// met a lock another station held (a deadlock, a lock wait timeout) or a
// duplicate key, each undone and run again or, past the last attempt, given
// up. A deadlock between two saves is
// a fault of their design, not a cost: tests read these to show none.
struct UnitOfWorkRetries {
    long long lockConflicts = 0;
    long long duplicateKeys = 0;
};
UnitOfWorkRetries UnitOfWorkRetryCount();

// True inside a unit of work whose attempt before was undone by a duplicate
// key: a key the unit proposes itself is taken, and the next one is tried.
bool UnitOfWorkRetriedAfterDuplicateKey();

// Inside a unit of work on `db`, as the last thing the unit does there:
// runs `statements` (as RunSqlInOneTrip) and the unit's commit in one trip,
// sparing a round trip per unit in a run of many. Returns what each of
// `statements` changed. A statement refused stops the trip before the
// commit, and the unit is undone as ever. When the answer is lost, the unit
// is looked up by its witness as after a lost commit, so the witness is
// noted before; found not landed, it is taken for a unit whose connection
// went under its work. Inside a nested unit the outer one commits: the
// statements run without it.
QList<int> RunSqlThenCommit(const QStringList &statements, const QSqlDatabase &db = MainDb());

// While it lives, the units of work this thread runs are doing `action`:
// the SaveUnconfirmed of a lost answer names it ("ao concluir a exclusão",
// "antes de excluir novamente"), so a deletion or an undone settlement is
// not told as a save. Units run outside any such scope are saves.
class UnitOfWorkAction {
public:
    explicit UnitOfWorkAction(UnitAction action);
    ~UnitOfWorkAction();
    UnitOfWorkAction(const UnitOfWorkAction &) = delete;
    UnitOfWorkAction &operator=(const UnitOfWorkAction &) = delete;

private:
    UnitAction m_before;
};

// What a save whose commit went unanswered (SaveUnconfirmed) turned out to be
// when looked up again.
enum class SaveLookUp { Landed, NotLanded, Unknown };

// Looks again whether the unit that raised `unconfirmed` landed: the
// connection is reopened, the unit's old session waited for until the server
// lets it go (a commit still under way is not taken for one that failed),
// then its witness run. Unknown while the server cannot be asked, when the
// old session lingers, or when the unit noted no witness. Throws nothing a
// screen must catch; call it outside any unit of work.
SaveLookUp LookUpUnconfirmedSave(const SaveUnconfirmed &unconfirmed);

// Inside a unit of work: `select` finds a row exactly when the unit's writes
// landed (its log row, as a rule, written with all of them or none). The
// first witness noted in the unit counts; outside a unit nothing happens.
// The row must be the unit's own by its content, not only by a key: a key
// taken by a unit whose commit never arrived is free again, and another
// station's row under it would pass for this one's.
void NoteUnitOfWorkWitness(const QString &select);

// Inside a unit of work whose witness was noted: the unit counts as landed
// only when `select` finds a row as well. For a witness that another
// station's rows can satisfy too (a log row names a new row's key, which
// another station takes once this unit is undone); `select` finds what only
// this unit wrote. Without a witness nothing happens.
void NarrowUnitOfWorkWitness(const QString &select);

// How many units of work on this thread, since the program started, sent
// their commit and lost its answer. A run that keeps a unit's number through
// its attempts reads it to give up that number once an answer was lost: a
// unit looked up after it may have landed however the look came out.
long long UnitOfWorkAnswersLost();

// The witness of the units of a run that writes many rows one unit at a time
// (the billing run, the slip batches): a row of the run's own
// (ORBEX_EXECUCOES) whose serial each unit raises with its writes. No other
// station writes or deletes that row, so a unit whose commit went unanswered
// is told landed by it even when the rows it wrote are gone by the time it
// is looked up (another station deleted the newest slip at once): a look by
// those rows would take the unit for undone, and the run would write it again.
class RunWitness {
public:
    // Outside any unit of work on `db`: makes the run's row there, and
    // removes rows of runs that never ended, once old. Throws DbError.
    explicit RunWitness(const QSqlDatabase &db);
    // Removes the run's row; a server away leaves it for a later run to remove.
    ~RunWitness();
    RunWitness(const RunWitness &) = delete;
    RunWitness &operator=(const RunWitness &) = delete;
    // Inside the unit, before any other witness: notes this attempt's witness
    // and returns the statement to send with the unit's writes.
    QString noteAttempt();
    // The last attempt's witness (a select), for a look after the run.
    QString lastAttempt() const;
    // The run's row stays when the witness goes: a run that stopped on an
    // unanswered unit is gone on with later, and looks the unit up by it.
    void keep() { m_keep = true; }

private:
    QString m_connection;
    QString m_id;
    qint64 m_serial = 0;
    bool m_keep = false;
};

// True inside a unit of work once a witness was noted: a later one would not
// count, so whatever it costs to form one can be spared.
bool UnitOfWorkHasWitness();

// Inside a unit of work: the row of `table` that `condition` finds (its key,
// "ID_LAN = '000001'"), read with a locking read and held until the unit
// ends, so that no other station deletes or changes it meanwhile. Throws
// RowGone when there is none. A write asks so before it writes, rather than
// reading the rows its update counted: an update that changes nothing counts
// none either.
void LockStoredRow(const QString &table, const QString &condition, const QSqlDatabase &db = MainDb());
// Whether `condition` finds a row of `table` now; with `lock`, the locking
// read LockStoredRow makes.
bool RowStored(const QString &table, const QString &condition, const QSqlDatabase &db = MainDb(),
               bool lock = false);

// A digest of every column of the row of `table` that `condition` finds, as
// stored now (with `lock`, the locking read LockStoredRow makes); empty when
// there is none. A screen keeps the digest of the row it shows: a row another
// station changed since, or deleted with a new row saved under its number,
// gives another digest, however alike the two rows' keys are.
QString StoredRowDigest(const QString &table, const QString &condition, bool lock = false,
                        const QSqlDatabase &db = MainDb());
// The expression StoredRowDigest reads, for a select over `table` alone.
QString RowDigestExpression(const QString &table, const QSqlDatabase &db = MainDb());
// One digest of all the rows of `table` that `condition` finds, in `order`
// (empty: rows without a key of their own, in the order of their digests):
// what a screen shows of the rows under its record; a row changed, added or
// removed since gives another. Empty when there is none.
QString StoredRowsDigest(const QString &table, const QString &condition, const QString &order, bool lock = false,
                         const QSqlDatabase &db = MainDb());
// The digests of the rows of `table` that `condition` finds, by their
// `keyColumn` (trimmed): what a list just read keeps of each row it shows.
QHash<QString, QString> StoredRowDigests(const QString &table, const QString &keyColumn, const QString &condition,
                                         const QSqlDatabase &db = MainDb());

// A row of a list as the list read it: its key and the digest of the row
// (RowDigestExpression) read with it. A command over the listed set acts on
// a row only while StoredRowDigest, read under the row's lock, still gives
// that digest: a row changed or replaced since the list read it is left as
// it is and told apart.
struct ListedRow {
    QString key;
    QString digest;
};

// The refusal of an alteration whose row another station changed (settled,
// altered, deleted) since the screen loaded it: the alteration writes nothing.
inline const QString kChangedByAnotherStation =
    QStringLiteral("O documento foi alterado por outra estação. Abra-o novamente antes de gravar.");

// A command on a record whose row another station changed since the page
// showed it, or deleted and replaced by a new row under the same number.
inline const QString kChangedElsewhere =
    QStringLiteral("Este registro foi alterado por outra estação! A tela mostra agora o registro como está gravado; "
                   "confira-o antes de repetir o comando.");

// True while RunUnitOfWork is running `work` on this thread.
bool InUnitOfWork();
// True while RunUnitOfWork is running `work` on connection `connection` on this thread.
bool InUnitOfWork(const QString &connection);
