#pragma once
// A second station inside one test: its own connection on the suite's
// database, whose statements commit at once, as another clerk's would while
// the form under test holds what it loaded. A station that works in a thread
// of its own runs beside the test's, so one of the two can wait for a lock
// the other holds.
#include "common/db.h"
#include "common/sql.h"
#include "support/test_database.h"

#include <QDeadlineTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QTest>
#include <QThread>

#include <atomic>
#include <climits>
#include <functional>

// True once another session on the suite's database (not `besides`, a
// station's own, which is still shown running its statement for a moment
// after its answer) waits in a statement `Like` the pattern; false after a
// minute without.
inline bool AnotherSessionWaitsIn(const QString &pattern, qint64 besides = 0)
{
    return QTest::qWaitFor(
        [&] {
            return TestDatabase::Scalar(
                       QStringLiteral("Select Count(*) From information_schema.PROCESSLIST Where DB = Database() and "
                                      "ID <> Connection_Id() and ID <> ")
                       + QString::number(besides) + QStringLiteral(" and COMMAND = 'Query' and INFO Like ")
                       + SqlQuote(pattern))
                   == QLatin1String("1");
        },
        60000);
}

// The same, asked on `db`: a station's own connection, which its thread may
// use while the test's thread is held in the waiting statement (so the
// suite's connection is busy). Events are not processed: the station's thread
// has none to run.
inline bool AnotherSessionWaitsIn(const QString &pattern, const QSqlDatabase &db)
{
    const QString statement =
        QStringLiteral("Select Count(*) From information_schema.PROCESSLIST Where DB = Database() and "
                       "ID <> Connection_Id() and COMMAND = 'Query' and INFO Like ")
        + SqlQuote(pattern);
    QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired()) {
        QSqlQuery q(db);
        if (q.exec(statement) && q.next() && q.value(0).toInt() == 1)
            return true;
        QThread::msleep(10);
    }
    return false;
}

class OtherStation {
public:
    explicit OtherStation(QString name = QStringLiteral("other_station"))
        : m_name(std::move(name))
    {
        OpenConnection(m_name, TestDatabase::Settings(TestDatabase::SuiteName()));
    }
    ~OtherStation() { close(); }
    OtherStation(const OtherStation &) = delete;
    OtherStation &operator=(const OtherStation &) = delete;

    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }

    // Ends the session: what it holds uncommitted is undone, its locks freed.
    void close()
    {
        if (!m_closed)
            CloseConnection(m_name);
        m_closed = true;
    }

    // Once another session waits in a statement `Like` the pattern, commits
    // what this station holds and closes it. True when the wait was seen and
    // the commit went through; the commit is made either way, so nothing is
    // left waiting on this station.
    bool CommitOnceAnotherWaitsIn(const QString &pattern)
    {
        const bool waited = AnotherSessionWaitsIn(pattern, ServerSessionId(m_name));
        if (!waited)
            qWarning("no session was seen waiting in %s", qPrintable(pattern));
        const bool committed = db().commit();
        close();
        return waited && committed;
    }

private:
    QString m_name;
    bool m_closed = false;
};

// From a station's own thread, on its own connection `db`: once another
// session waits in a statement `Like` the pattern, commits what `db` holds.
// True when the wait was seen within a minute; the commit is made either way.
inline bool CommitWhenAnotherWaitsIn(QSqlDatabase db, const QString &pattern)
{
    const bool seen = AnotherSessionWaitsIn(pattern, db);
    db.commit();
    return seen;
}

// Work on a connection of its own, in a thread: a station running beside the
// test's. Declared before the OtherStation it waits on, it is ended after it.
class StationThread : public QThread {
public:
    explicit StationThread(std::function<void(const QSqlDatabase &)> work,
                           QString name = QStringLiteral("running_station"))
        : m_work(std::move(work)), m_name(std::move(name))
    {
    }
    ~StationThread() override { wait(); }

    // QThread::wait, and what the station wrote is then seen written: the
    // thread sanitizer does not follow how a QThread tells its end (Qt's own
    // mutex), only this flag.
    bool wait(unsigned long ms = ULONG_MAX)
    {
        const bool ended = QThread::wait(ms);
        m_ended.load(std::memory_order_acquire);
        return ended;
    }

protected:
    void run() override
    {
        m_work(OpenConnection(m_name, TestDatabase::Settings(TestDatabase::SuiteName())));
        CloseConnection(m_name);
        // A connection belongs to the thread that made it: the next station's
        // thread makes its own under the same name.
        QSqlDatabase::removeDatabase(m_name);
        m_ended.store(true, std::memory_order_release);
    }

private:
    std::function<void(const QSqlDatabase &)> m_work;
    QString m_name;
    std::atomic<bool> m_ended{false};
};

// Runs `work` at once as a station of its own (a connection and a thread of
// its own) and waits for its end: from a thread that holds no connection of
// the suite's, as the commit relay's at a loss.
inline void RunAsStation(const std::function<void(QSqlDatabase)> &work)
{
    StationThread station([&](const QSqlDatabase &db) { work(db); });
    station.start();
    station.wait();
}
