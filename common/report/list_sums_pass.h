#pragma once
// The count and sums of a long list's set read again away from the clerk's
// path: on a connection and a thread of their own, with the rows of the
// pages the list keeps, all in one consistent snapshot, so the totals and
// the rows shown with them tell one reading. The form stays usable while the
// pass runs; what asks for the totals (a print) waits for it.
#include "common/db.h"
#include "list_pages.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

class ListSumsPass {
public:
    struct Result {
        bool ok = false;
        QString error;                // what the server said, when not ok
        ListAggregates sums;          // the set's count and aggregates as stored
        QHash<int, RowsOfKeys> pages; // the rows of each page asked for, by page number
        std::optional<ListRowsChecksum> checksum; // with `checksumColumns`: the set's rows as they answer the search
    };
    // Starts reading the count and `aggregates` of the rows of `keys`
    // (ReadListAggregatesOfKeys) and the rows of each of `pageKeys`, on a
    // connection of its own to the server and database of `of`.
    // `finished` runs on the thread of `context` once the pass has ended,
    // unless `context` is gone by then; `context` outlives the pass (a pass
    // kept by its context is). The pages are read by
    // `pageStatement` (a list's statement with what it reads beside each
    // row's cells), or by `statement` when it is empty. With
    // `checksumColumns` (the statement's columns) the checksum of the
    // set's rows (ReadListRowsOfKeys) is read too, in the same snapshot.
    ListSumsPass(QString statement, QString tiebreak, QStringList keys, QStringList aggregates,
                 QHash<int, QStringList> pageKeys, const QSqlDatabase &of, QObject *context,
                 std::function<void()> finished, QString pageStatement = {}, QStringList checksumColumns = {});
    // Stops the reading (Stop) and waits for it to end.
    ~ListSumsPass();
    ListSumsPass(const ListSumsPass &) = delete;
    ListSumsPass &operator=(const ListSumsPass &) = delete;

    // Waits for the pass to end, then its result.
    Result &Wait();
    // Ends the reading without waiting for it: the statement under way is
    // cut short on the server and none follows; the result is not ok. For a
    // reading that another one makes needless (a print that sums the rows
    // it reads): the two would only slow each other down.
    void Stop();

private:
    void run();
    QString m_statement;
    QString m_pageStatement;
    QString m_tiebreak;
    QStringList m_keys;
    QStringList m_aggregates;
    QStringList m_checksumColumns;
    QHash<int, QStringList> m_pageKeys;
    QSqlDatabase m_of; // its name alone is read by the pass's thread
    QObject *m_context;
    std::function<void()> m_finished;
    Result m_result;
    std::atomic<bool> m_stop{false};
    // Set by the pass's thread once its result is written: Stop() leaves an
    // ended pass alone.
    std::atomic<bool> m_ended{false};
    std::atomic<qint64> m_session{0}; // the server's id of the pass's session, once open
    // A standard thread, joined: the thread sanitizer sees the join, not how
    // a QThread tells its end (what Qt does for its finished signal there
    // looks unordered with the pass's destruction).
    std::thread m_thread; // last: started once the rest is in place
};
