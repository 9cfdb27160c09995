#include "unit_of_work.h"

#include "sql.h"

#include <QElapsedTimer>
#include <atomic>
#include <QRandomGenerator>
#include <QHash>
#include <QSqlError>
#include <QSqlRecord>
#include <QThread>
#include <QUuid>

namespace {
thread_local int g_depth = 0;
thread_local QString g_connection;
thread_local QString g_witness;
// Units run inside another one: the outermost commits.
thread_local int g_nested = 0;
// The unit's work sent the commit (RunSqlThenCommit); then it went through.
thread_local bool g_commitSent = false;
thread_local bool g_committed = false;
// What the units run on this thread are doing (UnitOfWorkAction).
thread_local UnitAction g_action = UnitAction::Save;

thread_local bool g_afterDuplicate = false;
thread_local long long g_answersLost = 0;
std::atomic<long long> g_lockRetries{0};
std::atomic<long long> g_duplicateRetries{0};

enum class Landed { Yes, No, Unknown };

// A random wait before the next attempt, growing with the attempts: two
// stations that collided do not come back at the same instant.
void waitBeforeRetry(int attempt)
{
    const int ceiling = qMin(5 << qMin(attempt, 6), 320); // ms
    QThread::msleep(1 + QRandomGenerator::global()->bounded(ceiling));
}

// Begins the unit's transaction. Nothing of the unit has run yet, so a
// connection that went away meanwhile is reopened and the unit begins on the
// new session.
void begin(const QString &name)
{
    QSqlDatabase db = QSqlDatabase::database(name, false);
    if (db.isOpen() && db.transaction())
        return;
    const DbError failure = db.isOpen() ? DbError::From(db.lastError())
                                        : DbError(DbFailure::CannotConnect,
                                                  QStringLiteral("Conexão com o banco de dados não está aberta."));
    if (!(failure.isConnectionLost() || ConnectionLost(name)))
        throw failure;
    ReopenConnection(name);
    db = QSqlDatabase::database(name, false);
    if (!db.transaction())
        throw DbError::From(db.lastError());
}

void rollbackQuietly(const QString &name)
{
    QSqlDatabase db = QSqlDatabase::database(name, false);
    if (db.isOpen())
        db.rollback();
}

// On the reopened connection `name`: waits (a few seconds at most) until the
// server has let session `oldSession` go, so what it held is undone or done.
// Throws DbError when the server cannot be asked.
bool oldSessionGone(const QString &name, qint64 oldSession)
{
    if (oldSession <= 0)
        return true;
    const QSqlDatabase db = QSqlDatabase::database(name, false);
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        QSqlQuery q = RunSql(QStringLiteral("Select Count(*) From information_schema.PROCESSLIST Where ID = ")
                                 + QString::number(oldSession),
                             db);
        if (q.next() && q.value(0).toInt() == 0)
            return true;
        if (waited.elapsed() > 5000)
            return false;
        QThread::msleep(50);
    }
}

// After a lost answer to a commit: did the unit land? The old session is
// waited for first, so a commit still under way on the server is not taken
// for one that failed. A unit whose commit was never sent landed nothing.
Landed landedAfterLostCommit(const QString &name, qint64 oldSession, const QString &witness,
                             bool commitSent = true)
{
    try {
        ReopenConnection(name);
    } catch (const DbError &) {
        return Landed::Unknown;
    }
    if (commitSent && witness.isEmpty())
        return Landed::Unknown;
    try {
        if (!oldSessionGone(name, oldSession))
            return Landed::Unknown;
        if (!commitSent)
            return Landed::No;
        QSqlQuery q = RunSql(witness, QSqlDatabase::database(name, false));
        return q.next() ? Landed::Yes : Landed::No;
    } catch (const DbError &) {
        return Landed::Unknown;
    }
}

SaveUnconfirmed unconfirmed(const QString &name, qint64 session, const QString &witness, bool commitSent,
                            const DbError &lost)
{
    SaveUnconfirmed e(DbFailure::SaveUnconfirmed, lost.serverText(), lost.nativeCode(), lost.statement());
    e.connection = name;
    e.session = session;
    e.witness = witness;
    e.commitSent = commitSent;
    e.SetAction(g_action);
    return e;
}

// The answer to the unit's commit was lost (`failure`): returns whether its
// witness shows it landed, once the old session is gone; throws
// SaveUnconfirmed when that cannot be told.
bool lostCommit(const QString &name, qint64 session, bool implicit, const DbError &failure)
{
    ++g_answersLost;
    const QString witness = g_witness;
    const Landed landed = landedAfterLostCommit(name, session, witness);
    // Its readings began a transaction there: the next unit begins afresh.
    if (implicit)
        rollbackQuietly(name);
    switch (landed) {
    case Landed::Yes:
        return true;
    case Landed::No:
        return false;
    case Landed::Unknown:
        break;
    }
    throw unconfirmed(name, session, witness, true,
                      DbError(DbFailure::SaveUnconfirmed, failure.serverText(), failure.nativeCode()));
}

// The connection went while `work` ran: no commit was sent, so the server
// undoes the session's transaction when the session goes. "Nothing was
// saved" is said only once the old session is seen gone on a reopened
// connection; a server that does not answer, or a session that lingers,
// leaves it unknown. The connection stays reopened for whatever comes next.
[[noreturn]] void lostWhileWorking(const QString &name, qint64 oldSession, const DbError &lost)
{
    bool gone = false;
    try {
        ReopenConnection(name);
        gone = oldSessionGone(name, oldSession);
    } catch (const DbError &) {
        // Still away: the next statement tries again.
    }
    if (!gone)
        throw unconfirmed(name, oldSession, QString(), false, lost);
    throw DbError(DbFailure::NotSaved, lost.serverText(), lost.nativeCode(), lost.statement());
}
} // namespace

long long UnitOfWorkAnswersLost()
{
    return g_answersLost;
}

namespace {
const QString kRunsTable = QStringLiteral("ORBEX_EXECUCOES");
}

RunWitness::RunWitness(const QSqlDatabase &db)
    : m_connection(db.connectionName()), m_id(QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    // A run that never ended (the program closed under it, the server away
    // when it ended) left its row: long after, nothing looks it up. Those are
    // removed in a unit of their own, and only when a plain reading finds
    // one: a removal by date locks the gap above the last old row, and two
    // runs starting at once, each holding that gap and inserting its own row
    // into it, would deadlock.
    const QString old = QStringLiteral(" From ") + kRunsTable + QStringLiteral(" Where DAT < Now() - Interval 30 Day");
    if (RunSql(QStringLiteral("Select 1") + old + QStringLiteral(" Limit 1"), db).next())
        RunUnitOfWork([&] { RunSql(QStringLiteral("Delete") + old, db); }, db);
    RunUnitOfWork(
        [&] {
            RunSql(QStringLiteral("Insert Into ") + kRunsTable + QStringLiteral(" (ID, SERIE, DAT) Values (")
                       + SqlQuote(m_id) + QStringLiteral(", 0, Now())"),
                   db);
        },
        db);
}

RunWitness::~RunWitness()
{
    if (m_keep)
        return;
    try {
        const QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        RunUnitOfWork(
            [&] {
                RunSql(QStringLiteral("Delete From ") + kRunsTable + QStringLiteral(" Where ID = ") + SqlQuote(m_id),
                       db);
            },
            db, 3);
    } catch (...) {
    }
}

QString RunWitness::lastAttempt() const
{
    return QStringLiteral("Select 1 From ") + kRunsTable + QStringLiteral(" Where ID = ") + SqlQuote(m_id)
           + QStringLiteral(" and SERIE = ") + QString::number(m_serial);
}

QString RunWitness::noteAttempt()
{
    // A serial for each attempt: an attempt undone and run again is not
    // taken for the one before it.
    ++m_serial;
    NoteUnitOfWorkWitness(lastAttempt());
    return QStringLiteral("Update ") + kRunsTable + QStringLiteral(" Set SERIE = ") + QString::number(m_serial)
           + QStringLiteral(" Where ID = ") + SqlQuote(m_id);
}

bool UnitOfWorkRetriedAfterDuplicateKey()
{
    return g_depth > 0 && g_afterDuplicate;
}

UnitOfWorkRetries UnitOfWorkRetryCount()
{
    return UnitOfWorkRetries{g_lockRetries.load(), g_duplicateRetries.load()};
}

bool InUnitOfWork()
{
    return g_depth > 0;
}

bool InUnitOfWork(const QString &connection)
{
    return g_depth > 0 && g_connection == connection;
}

void NoteUnitOfWorkWitness(const QString &select)
{
    if (g_depth > 0 && g_witness.isEmpty())
        g_witness = select;
}

void NarrowUnitOfWorkWitness(const QString &select)
{
    if (g_depth > 0 && !g_witness.isEmpty())
        g_witness = QStringLiteral("Select 1 From Dual Where Exists (") + g_witness
                    + QStringLiteral(") and Exists (") + select + QStringLiteral(")");
}

bool UnitOfWorkHasWitness()
{
    return g_depth > 0 && !g_witness.isEmpty();
}

void RunUnitOfWork(const std::function<void()> &work, QSqlDatabase db, int attempts)
{
    // A nested unit joins the outer transaction: only the outermost commits.
    if (g_depth > 0) {
        ++g_nested;
        try {
            work();
        } catch (...) {
            --g_nested;
            throw;
        }
        --g_nested;
        return;
    }
    const QString name = db.connectionName();
    // Begun by the server with the unit's first statement.
    const bool implicit = ImplicitTransactions(name);
    g_afterDuplicate = false;
    for (int attempt = 1;; ++attempt) {
        if (!implicit)
            begin(name);
        const qint64 session = ServerSessionId(name);
        g_connection = name;
        g_witness.clear();
        g_commitSent = false;
        g_committed = false;
        KeySeriesInUnit::Forget();
        ++g_depth;
        try {
            work();
            // The numbers the unit counted on past its first of a series
            // land with it.
            if (!g_committed)
                for (const QString &mark : KeySeriesInUnit::PendingMarks())
                    RunSql(mark, QSqlDatabase::database(name, false));
        } catch (const DbError &e) {
            --g_depth;
            // The answer to a trip that carried the commit was lost: whether
            // the unit landed is looked up as after a lost commit. One that
            // did not land was undone with its session, as a unit whose
            // connection went under its work: on a connection of implicit
            // transactions it begins anew, as such a unit does.
            if (std::exchange(g_commitSent, false) && e.isConnectionLost()) {
                if (lostCommit(name, session, implicit, e))
                    return;
                if (implicit && attempt < attempts)
                    continue;
                throw DbError(DbFailure::NotSaved, e.serverText(), e.nativeCode(), e.statement());
            }
            // A unit that sent no begin cannot tell a session lost while the
            // connection sat idle from one lost under its work: either way
            // the server undoes the session's transaction, the unit with it,
            // so once the old session is gone the unit begins anew on a new
            // one. A rollback that goes through shows the loss was another
            // connection's.
            if (e.isConnectionLost() && implicit && attempt < attempts
                && !QSqlDatabase::database(name, false).rollback()) {
                bool gone = false;
                try {
                    ReopenConnection(name);
                    gone = oldSessionGone(name, session);
                    rollbackQuietly(name);
                } catch (const DbError &) {
                }
                if (!gone)
                    lostWhileWorking(name, session, e);
                continue;
            }
            if (e.isConnectionLost())
                lostWhileWorking(name, session, e);
            rollbackQuietly(name);
            if (e.isDuplicateKey())
                ++g_duplicateRetries;
            else if (e.isLockConflict())
                ++g_lockRetries;
            if ((e.isDuplicateKey() || e.isLockConflict()) && attempt < attempts) {
                g_afterDuplicate = e.isDuplicateKey();
                waitBeforeRetry(attempt);
                continue;
            }
            if (e.isDuplicateKey()) {
                KeySeriesInUnit::PassOver(QSqlDatabase::database(name, false));
                throw DbError(DbFailure::SimultaneousSave, e.serverText(), e.nativeCode(), e.statement());
            }
            throw;
        } catch (...) {
            --g_depth;
            rollbackQuietly(name);
            throw;
        }
        --g_depth;
        g_commitSent = false;
        if (std::exchange(g_committed, false))
            return;
        QSqlDatabase current = QSqlDatabase::database(name, false);
        if (current.commit())
            return;
        const DbError failure = DbError::From(current.lastError());
        if (!failure.isConnectionLost()) {
            rollbackQuietly(name);
            throw failure;
        }
        if (lostCommit(name, session, implicit, failure))
            return;
        throw DbError(DbFailure::NotSaved, failure.serverText(), failure.nativeCode());
    }
}

QList<int> RunSqlThenCommit(const QStringList &statements, const QSqlDatabase &db)
{
    if (!InUnitOfWork(db.connectionName()) || g_nested > 0)
        return RunSqlInOneTrip(statements, db);
    const QStringList marks = KeySeriesInUnit::PendingMarks();
    g_commitSent = true;
    QList<int> changed = RunSqlInOneTrip(marks + statements + QStringList{QStringLiteral("Commit")}, db);
    g_committed = true;
    changed.removeLast();
    return changed.mid(marks.size());
}

UnitOfWorkAction::UnitOfWorkAction(UnitAction action) : m_before(g_action)
{
    g_action = action;
}

UnitOfWorkAction::~UnitOfWorkAction()
{
    g_action = m_before;
}

SaveLookUp LookUpUnconfirmedSave(const SaveUnconfirmed &e)
{
    if (g_depth > 0 || e.connection.isEmpty())
        return SaveLookUp::Unknown;
    const Landed landed = landedAfterLostCommit(e.connection, e.session, e.witness, e.commitSent);
    // Its readings began a transaction there: the next unit begins afresh.
    if (ImplicitTransactions(e.connection))
        rollbackQuietly(e.connection);
    switch (landed) {
    case Landed::Yes:
        return SaveLookUp::Landed;
    case Landed::No:
        return SaveLookUp::NotLanded;
    case Landed::Unknown:
        break;
    }
    return SaveLookUp::Unknown;
}

bool RowStored(const QString &table, const QString &condition, const QSqlDatabase &db, bool lock)
{
    return RunSql(QStringLiteral("Select 1 From ") + table + QStringLiteral(" Where ") + condition
                      + (lock ? QStringLiteral(" for update") : QString()),
                  db)
        .next();
}

void LockStoredRow(const QString &table, const QString &condition, const QSqlDatabase &db)
{
    if (!RowStored(table, condition, db, true))
        throw RowGone{};
}

QString RowDigestExpression(const QString &table, const QSqlDatabase &db)
{
    // The columns are read once per connection and table: a screen takes a
    // digest whenever it shows a row. Connections belong to one thread, and so
    // does each cache.
    thread_local QHash<QString, QString> expressions;
    const QString cacheKey = db.connectionName() + QLatin1Char('/') + table.toUpper();
    if (const auto found = expressions.constFind(cacheKey); found != expressions.constEnd())
        return *found;
    const QSqlRecord record = RunSql(QStringLiteral("Select * From ") + table + QStringLiteral(" Where 1 = 0"), db).record();
    // Quote tells an empty text from a Null and keeps the separator out of
    // the values.
    QStringList quoted;
    for (int i = 0; i < record.count(); ++i)
        quoted << QStringLiteral("Quote(") + table + QStringLiteral(".`") + record.fieldName(i) + QStringLiteral("`)");
    const QString expression =
        QStringLiteral("Md5(Concat_Ws(',', ") + quoted.join(QStringLiteral(", ")) + QStringLiteral("))");
    expressions.insert(cacheKey, expression);
    return expression;
}

QHash<QString, QString> StoredRowDigests(const QString &table, const QString &keyColumn, const QString &condition,
                                         const QSqlDatabase &db)
{
    QHash<QString, QString> digests;
    QSqlQuery q = RunSql(QStringLiteral("Select ") + keyColumn + QStringLiteral(", ") + RowDigestExpression(table, db)
                             + QStringLiteral(" From ") + table + QStringLiteral(" Where ") + condition,
                         db);
    while (q.next())
        digests.insert(q.value(0).toString().trimmed(), q.value(1).toString());
    return digests;
}

QString StoredRowsDigest(const QString &table, const QString &condition, const QString &order, bool lock,
                         const QSqlDatabase &db)
{
    const QString row = RowDigestExpression(table, db);
    QSqlQuery q = RunSql(QStringLiteral("Select Md5(Group_Concat(") + row + QStringLiteral(" Order By ")
                             + (order.isEmpty() ? row : order) + QStringLiteral(")) From ") + table
                             + QStringLiteral(" Where ") + condition + (lock ? QStringLiteral(" for update") : QString()),
                         db);
    return q.next() ? q.value(0).toString() : QString();
}

QString StoredRowDigest(const QString &table, const QString &condition, bool lock, const QSqlDatabase &db)
{
    QSqlQuery q = RunSql(QStringLiteral("Select ") + RowDigestExpression(table, db) + QStringLiteral(" From ") + table
                             + QStringLiteral(" Where ") + condition + (lock ? QStringLiteral(" for update") : QString()),
                         db);
    return q.next() ? q.value(0).toString() : QString();
}
