/*
 * Gathers a run's progress into one pending News under a mutex, which take() copies out and then
 * resets. Lines and change flags are handed over once, while place, table and row count persist
 * between takes. The statement view is kept in pieces and joined only in take(), so writers never
 * build the whole text.
 */
#include "import_feed.h"

#include <QMutexLocker>

namespace DbImport {

// A floor of 1 keeps removeFirst() from ever meeting an empty list.
ImportFeed::ImportFeed(int logLines, int statementRows)
    : m_maxLog(qMax(1, logLines))
    , m_maxStatementRows(qMax(1, statementRows))
{
}

ImportFeed::News ImportFeed::take()
{
    QMutexLocker lock(&m_mutex);
    News news = m_news;
    // Without a change the returned statement is empty, so read statementChanged first. A refused
    // statement outranks the gathered lines.
    if (m_news.statementChanged) {
        if (!m_failed.isEmpty()) {
            news.statement = m_failed;
        } else if (!m_header.isEmpty()) {
            QStringList lines{m_header};
            // With a limit of 200, 203 rows give the header, a count of 3, then the last 200.
            if (m_statementRowsDropped > 0)
                lines << QStringLiteral("... (%1 linhas anteriores)").arg(m_statementRowsDropped);
            lines << m_statementRows;
            news.statement = lines.join(QLatin1Char('\n'));
        }
    }
    m_news.logCleared = false;
    m_news.logLines.clear();
    m_news.logLinesDropped = 0;
    m_news.statementChanged = false;
    return news;
}

void ImportFeed::tableStarted(const ImportTable &table)
{
    QMutexLocker lock(&m_mutex);
    m_news.place = table.place;
    m_news.table = table.noRowName;
    m_news.rows = 0;
    m_news.logCleared = true;
    m_news.logLines.clear();
    m_news.logLinesDropped = 0;
    m_news.statementChanged = true;
    m_header.clear();
    m_statementRows.clear();
    m_statementRowsDropped = 0;
    m_failed.clear();
}

void ImportFeed::logLine(const QString &line)
{
    QMutexLocker lock(&m_mutex);
    if (m_news.logLines.size() >= m_maxLog) {
        m_news.logLines.removeFirst();
        ++m_news.logLinesDropped;
    }
    m_news.logLines << line;
}

void ImportFeed::statementCleared()
{
    // m_failed stays: a refused statement remains in view until the next table starts.
    QMutexLocker lock(&m_mutex);
    m_header.clear();
    m_statementRows.clear();
    m_statementRowsDropped = 0;
    m_news.statementChanged = true;
}

void ImportFeed::statementLine(const QString &line)
{
    QMutexLocker lock(&m_mutex);
    if (m_header.isEmpty()) {
        m_header = line;
    } else {
        if (m_statementRows.size() >= m_maxStatementRows) {
            m_statementRows.removeFirst();
            ++m_statementRowsDropped;
        }
        m_statementRows << line;
    }
    m_news.statementChanged = true;
}

void ImportFeed::statementFailed(const QString &statement)
{
    QMutexLocker lock(&m_mutex);
    m_failed = statement;
    m_news.statementChanged = true;
}

void ImportFeed::rowsRead(qint64 rows)
{
    QMutexLocker lock(&m_mutex);
    m_news.rows = rows;
}

}
