#include "keyed_read_ahead.h"

#include "common/db.h"

#include <QHash>
#include <QSqlQuery>

KeyedGroup ReadKeyedGroup(const QString &sql, const QStringList &keys, const QSqlDatabase &db)
{
    QSqlQuery q = RunSql(sql, db);
    KeyedGroup group;
    group.record = q.record();
    group.rows.resize(keys.size());
    // A key may stand at several places of a list that joins a table of
    // several rows to each of its own; each place gets the row.
    QMultiHash<QString, qsizetype> positions;
    positions.reserve(keys.size());
    for (qsizetype i = 0; i < keys.size(); ++i)
        positions.insert(keys.at(i), i);
    const int fields = group.record.count();
    const int keyField = fields - 1;
    while (q.next()) {
        auto at = positions.constFind(q.value(keyField).toString());
        if (at == positions.constEnd())
            continue;
        QVariantList row;
        row.reserve(fields);
        for (int i = 0; i < fields; ++i)
            row.append(q.value(i));
        // Two rows of one key: the last one read stands, as by key alone.
        for (const QString key = at.key(); at != positions.constEnd() && at.key() == key; ++at)
            group.rows[*at] = row;
    }
    return group;
}

KeyedReadAhead::KeyedReadAhead(const QSqlDatabase &of, int connections, qsizetype first, qsizetype end, int ahead,
                               ReadGroup read)
    : m_of(of), m_read(std::move(read)), m_end(end), m_ahead(qMax(1, ahead)), m_next(first), m_taken(first - 1)
{
    const int threads = qMax(1, connections);
    try {
        for (int i = 0; i < threads; ++i) {
            {
                std::lock_guard lock(m_mutex);
                ++m_live;
            }
            try {
                m_threads.emplace_back([this] { run(); });
            } catch (...) {
                std::lock_guard lock(m_mutex);
                --m_live;
                throw;
            }
        }
    } catch (...) {
        stopAndWait();
        throw;
    }
}

KeyedReadAhead::~KeyedReadAhead()
{
    stopAndWait();
}

void KeyedReadAhead::stopAndWait()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    for (std::thread &t : m_threads)
        if (t.joinable())
            t.join();
}

std::optional<KeyedGroup> KeyedReadAhead::Take(qsizetype group)
{
    std::unique_lock lock(m_mutex);
    m_taken = group;
    m_changed.notify_all();
    m_changed.wait(lock, [&] { return m_ready.count(group) > 0 || m_live == 0; });
    const auto found = m_ready.find(group);
    if (found == m_ready.end())
        return std::nullopt;
    KeyedGroup taken = std::move(found->second);
    m_ready.erase(found);
    return taken;
}

void KeyedReadAhead::run()
{
    // Nothing thrown leaves the thread: a group it could not read is read by
    // the caller, on its own connection.
    try {
        // The connection belongs to this thread and goes with it. Each
        // statement reads the rows committed when it runs, as the caller's
        // connection reads them, not a snapshot held over the whole report
        // (a reopening after a lost session included).
        BatchConnection own(m_of, false);
        const QSqlDatabase db = own.db();
        for (;;) {
            qsizetype group = 0;
            {
                std::unique_lock lock(m_mutex);
                m_changed.wait(lock, [&] {
                    return m_stop || m_failed || m_next >= m_end || m_next <= m_taken + m_ahead;
                });
                if (m_stop || m_failed || m_next >= m_end)
                    break;
                group = m_next++;
            }
            KeyedGroup read = m_read(group, db);
            {
                std::lock_guard lock(m_mutex);
                m_ready.emplace(group, std::move(read));
            }
            m_changed.notify_all();
        }
    } catch (...) {
        std::lock_guard lock(m_mutex);
        m_failed = true;
    }
    // Told under the lock: once the caller sees no thread live it may stop
    // the reading and free the condition, which this thread then no longer
    // touches.
    std::lock_guard lock(m_mutex);
    --m_live;
    m_changed.notify_all();
}
