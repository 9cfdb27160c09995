#pragma once
// The groups of a long list read by key, read ahead of the report that lays
// them out: on connections and threads of their own, the server reads the
// next groups while the caller's thread lays out the current one. Each group
// is read as stored when its statement runs, as the caller's own reading
// would read it.
#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <optional>
#include <vector>

// One group of a reading by key: the statement's columns and its rows in the
// order of the group's keys, an empty row for a key whose row is gone.
struct KeyedGroup {
    QSqlRecord record;
    QList<QVariantList> rows;
};

// Runs `sql` (rows with their key as the last column) on `db` and places the
// rows it finds under their keys' positions in `keys`. Throws DbError.
KeyedGroup ReadKeyedGroup(const QString &sql, const QStringList &keys, const QSqlDatabase &db);

class KeyedReadAhead {
public:
    // Reads the group numbered `group` on `db`; called on the reading
    // threads, so it touches nothing but what it holds.
    using ReadGroup = std::function<KeyedGroup(qsizetype group, const QSqlDatabase &db)>;

    // Starts reading groups `first` to `end` - 1 in order on `connections`
    // connections to the server and database of `of`, at most `ahead`
    // groups past the one the caller takes last.
    KeyedReadAhead(const QSqlDatabase &of, int connections, qsizetype first, qsizetype end, int ahead,
                   ReadGroup read);
    // Stops the reading at its next statement and waits for it.
    ~KeyedReadAhead();
    KeyedReadAhead(const KeyedReadAhead &) = delete;
    KeyedReadAhead &operator=(const KeyedReadAhead &) = delete;

    // Group `group`, once read; groups are taken in order. Nothing when it
    // could not be read ahead (no connection of its own could be opened, or
    // a statement failed there, its session ended by the server, say): the
    // reading ahead has stopped, and the caller reads the group itself,
    // where a failure of the statement's own is thrown as it always was.
    std::optional<KeyedGroup> Take(qsizetype group);

private:
    void run();
    void stopAndWait();

    QSqlDatabase m_of; // its name alone is read by the reading threads
    ReadGroup m_read;
    qsizetype m_end;
    int m_ahead;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    qsizetype m_next;      // the next group to read
    qsizetype m_taken;     // the group the caller took last
    std::map<qsizetype, KeyedGroup> m_ready;
    int m_live = 0;        // reading threads not ended yet
    bool m_failed = false; // a reading failed: no thread reads further
    bool m_stop = false;
    // Standard threads, joined: the thread sanitizer sees a join, not how a
    // QThread tells its end (scripts/sanitize.sh).
    std::vector<std::thread> m_threads;
};
