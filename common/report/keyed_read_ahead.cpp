#include "keyed_read_ahead.h"

#include "common/db.h"

#include <QHash>
#include <QSqlQuery>
#include <QThread>

KeyedGroup ReadKeyedGroup(const QString &sql, const QStringList &keys, const QSqlDatabase &db)
{
    QSqlQuery q = RunSql(sql, db);
    KeyedGroup group;
    group.record = q.record();
    group.rows.resize(keys.size());
    QHash<QString, qsizetype> position;
    position.reserve(keys.size());
    for (qsizetype i = 0; i < keys.size(); ++i)
        position.insert(keys.at(i), i);
    const int fields = group.record.count();
    const int keyField = fields - 1;
    while (q.next()) {
        const qsizetype at = position.value(q.value(keyField).toString(), -1);
        if (at < 0)
            continue;
        QVariantList &row = group.rows[at];
        row.reserve(fields);
        for (int i = 0; i < fields; ++i)
            row.append(q.value(i));
    }
    return group;
}

KeyedReadAhead::KeyedReadAhead(const QSqlDatabase &of, int connections, qsizetype first, qsizetype end, int ahead,
                               ReadGroup read)
    : m_of(of), m_read(std::move(read)), m_end(end), m_ahead(qMax(1, ahead)), m_next(first), m_taken(first - 1)
{
    m_live = qMax(1, connections);
    for (int i = 0; i < m_live; ++i) {
        m_threads.emplace_back(QThread::create([this] { run(); }));
        m_threads.back()->start();
    }
}

KeyedReadAhead::~KeyedReadAhead()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    for (auto &t : m_threads)
        t->wait();
}

std::optional<KeyedGroup> KeyedReadAhead::Take(qsizetype group)
{
    std::unique_lock lock(m_mutex);
    m_taken = group;
    m_changed.notify_all();
    m_changed.wait(lock, [&] { return m_ready.count(group) > 0 || m_failure || m_live == 0; });
    const auto found = m_ready.find(group);
    if (found == m_ready.end()) {
        if (m_failure)
            std::rethrow_exception(m_failure);
        return std::nullopt;
    }
    KeyedGroup taken = std::move(found->second);
    m_ready.erase(found);
    return taken;
}

void KeyedReadAhead::run()
{
    // Nothing thrown leaves the thread: a statement's failure reaches the
    // caller when it takes a group no thread could read.
    std::unique_ptr<BatchConnection> own;
    try {
        // The connection belongs to this thread and goes with it. Each
        // statement reads the rows committed when it runs, as the caller's
        // connection reads them, not a snapshot held over the whole report.
        own = std::make_unique<BatchConnection>(m_of);
        RunSql(QStringLiteral("Set Session autocommit = 1"), own->db());
    } catch (...) {
        // No connection of its own (the server's limit reached, say): the
        // other threads, or the caller, read the groups.
        {
            std::lock_guard lock(m_mutex);
            --m_live;
        }
        m_changed.notify_all();
        return;
    }
    const QSqlDatabase db = own->db();
    try {
        for (;;) {
            qsizetype group = 0;
            {
                std::unique_lock lock(m_mutex);
                m_changed.wait(lock, [&] {
                    return m_stop || m_failure || m_next >= m_end || m_next <= m_taken + m_ahead;
                });
                if (m_stop || m_failure || m_next >= m_end)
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
        {
            std::lock_guard lock(m_mutex);
            if (!m_failure)
                m_failure = std::current_exception();
        }
        m_changed.notify_all();
    }
}
