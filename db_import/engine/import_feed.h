#pragma once
// What a run on the worker thread shows in the window: the worker writes here
// as it goes, the window takes the news a few times a second. Only the latest
// lines are kept, so a table of a million rows costs no memory and the window
// never falls behind.
#include "database_import.h"

#include <QMutex>
#include <QString>
#include <QStringList>

namespace DbImport {

class ImportFeed : public ImportSink {
public:
    // `logLines`: run-log lines kept between two takes; `statementRows`: row
    // lines of the statement view kept under its header.
    explicit ImportFeed(int logLines = 2000, int statementRows = 200);

    struct News {
        int place = 0;          // 1..58, 0 before the first table
        QString table;          // as the messages spell it
        qint64 rows = 0;        // rows read from it so far
        bool logCleared = false; // a table began: the run log starts empty
        QStringList logLines;   // lines added since the last take (the latest ones)
        qint64 logLinesDropped = 0;
        bool statementChanged = false;
        QString statement;      // the statement view, whole
    };
    News take();

    void tableStarted(const ImportTable &table) override;
    void logLine(const QString &line) override;
    void statementCleared() override;
    void statementLine(const QString &line) override;
    void statementFailed(const QString &statement) override;
    void rowsRead(qint64 rows) override;

private:
    mutable QMutex m_mutex;
    const int m_maxLog;
    const int m_maxStatementRows;
    News m_news;
    QString m_header;
    QStringList m_statementRows;
    qint64 m_statementRowsDropped = 0;
    QString m_failed;
};

}
