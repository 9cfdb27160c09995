#include "list_sums_pass.h"

#include <QMetaObject>

ListSumsPass::ListSumsPass(QString statement, QString tiebreak, QStringList keys, QStringList aggregates,
                           QHash<int, QStringList> pageKeys, const QSqlDatabase &of, QObject *context,
                           std::function<void()> finished, QString pageStatement, QStringList checksumColumns)
    : m_statement(std::move(statement))
    , m_pageStatement(pageStatement.isEmpty() ? m_statement : std::move(pageStatement))
    , m_tiebreak(std::move(tiebreak))
    , m_keys(std::move(keys))
    , m_aggregates(std::move(aggregates))
    , m_checksumColumns(std::move(checksumColumns))
    , m_pageKeys(std::move(pageKeys))
    , m_of(of)
    , m_context(context)
    , m_finished(std::move(finished))
    , m_thread([this] { run(); })
{
}

ListSumsPass::~ListSumsPass()
{
    Stop();
    if (m_thread.joinable())
        m_thread.join();
}

void ListSumsPass::Stop()
{
    if (m_stop.exchange(true) || m_ended.load())
        return;
    // Its own session only: the pass's statements read, so cutting one
    // short undoes nothing but the reading. A pass between two statements,
    // or already closing, ends on the flag; the session gone by then is
    // no error worth telling.
    if (const qint64 session = m_session.load()) {
        try {
            RunSql(QStringLiteral("Kill Query ") + QString::number(session), m_of);
        } catch (const DbError &) {
        }
    }
}

ListSumsPass::Result &ListSumsPass::Wait()
{
    if (m_thread.joinable())
        m_thread.join();
    return m_result;
}

void ListSumsPass::run()
{
    // Nothing thrown leaves the thread: a failure is the result.
    try {
        // The connection belongs to this thread and goes with it; its
        // transaction begins with the first reading, so every statement
        // below sees the same committed rows.
        BatchConnection own(m_of);
        const QSqlDatabase db = own.db();
        m_session = ServerSessionId(own.name());
        InConsistentSnapshot(
            [&] {
                m_result.sums = ReadListAggregatesOfKeys(m_statement, m_tiebreak, m_keys, m_aggregates, db,
                                                         [this] { return m_stop.load(); });
                if (!m_checksumColumns.isEmpty() && !m_stop)
                    m_result.checksum = ReadListRowsOfKeys(m_statement, m_tiebreak, m_keys, m_checksumColumns,
                                                           {}, nullptr, db, [this] { return m_stop.load(); });
                for (auto it = m_pageKeys.cbegin(); it != m_pageKeys.cend() && !m_stop; ++it)
                    m_result.pages.insert(it.key(), ReadRowsOfKeys(m_pageStatement, m_tiebreak, it.value(), db));
            },
            db);
        m_result.ok = !m_stop;
    } catch (const DbError &e) {
        m_result.error = e.sentence();
    } catch (const std::exception &e) {
        m_result.error = QString::fromLocal8Bit(e.what());
    }
    m_ended.store(true);
    // Queued to the context's thread, whose event loop may run it before the
    // pass is waited for: the result is read there after Wait() all the same.
    QMetaObject::invokeMethod(m_context, m_finished, Qt::QueuedConnection);
}
