#pragma once
// The copy of another database of the system into ours: table by table in the
// list's order, each table in one transaction on a connection of the copy's
// own, rows with a present key overwritten and nothing deleted. Before the
// first table, the numbering marks of every series the run copies go up to
// the source's, and with its rows each table raises them again where its rows
// go further (import_marks.h): no number the source handed out is handed out
// again here, nor a number a station takes meanwhile written over. As the run
// ends, completed or stopped, the server gathers the statistics of the tables
// it filled.
//
// A run is synchronous and opens and removes its own connections, so it may
// run on any thread; it tells how it goes through an ImportSink, called on that
// same thread. The target's connection works on a thread of the run's own, so
// the server takes one statement while the next one is written.
#include "common/db.h"
#include "import_tables.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace DbImport {

class ImportSink {
public:
    virtual ~ImportSink() = default;
    // A table begins: the run log and the statement view start empty.
    virtual void tableStarted(const ImportTable &table) { Q_UNUSED(table); }
    // A line of the run log.
    virtual void logLine(const QString &line) { Q_UNUSED(line); }
    // The statement view: emptied, or given one more line.
    virtual void statementCleared() {}
    virtual void statementLine(const QString &line) { Q_UNUSED(line); }
    // A statement the target took, with its rows and its size as sent.
    virtual void statementExecuted(int rows, qint64 bytes) { Q_UNUSED(rows); Q_UNUSED(bytes); }
    // A statement the target refused, whole.
    virtual void statementFailed(const QString &statement) { Q_UNUSED(statement); }
    // Rows read so far from the current table.
    virtual void rowsRead(qint64 rows) { Q_UNUSED(rows); }
};

struct ImportOptions {
    int maxRows = 999;
    // Upper bound of a statement's text in bytes; 0 takes the target's
    // max_allowed_packet less a margin for the protocol.
    qint64 maxStatementBytes = 0;
    // The row-by-row tables go batched too (their log lines are unchanged):
    // one statement per row would make the copy several times slower.
    bool batchRowByRowTables = true;
    // Only these tables (as the statements spell them, any case); empty: all.
    QStringList onlyTables;
};

// TableFailed: nothing of the failed table is stored. TableUnconfirmed: the
// answer to the table's COMMIT was lost, and whether it is stored cannot be
// told.
enum class ImportStatus { Completed, SourceConnectionFailed, TargetConnectionFailed, TableFailed, TableUnconfirmed };

struct ImportResult {
    ImportStatus status = ImportStatus::Completed;
    const ImportTable *failedTable = nullptr; // the table failed or unconfirmed
    QString detail;        // the server's or driver's message
    int tablesCopied = 0;  // tables committed
    qint64 rowsCopied = 0; // rows of those tables
    // Statements executed per table (as the statement spells it), for the
    // tables copied.
    QHash<QString, int> statements;
    // Rows copied per table (as the statement spells it), in copy order.
    QList<QPair<QString, qint64>> tableRows;

    bool completed() const { return status == ImportStatus::Completed; }
};

inline const QString kImportCompletedMessage = QStringLiteral("Importação do banco de dados concluída com sucesso!");

// What a completed run did, for the run log: tables copied and rows in all,
// the rows of each table that had any, the tables that were empty, and the
// completion line last, so the log never ends on an empty table's line.
QStringList ImportSummary(const ImportResult &result);

// The run log's lines for a table whose target session was lost: inside its
// transaction (the server undid it), or awaiting its COMMIT's answer.
QString TableLostText(const ImportTable &table);
QString TableUnconfirmedText(const ImportTable &table);

inline const QString kSourceConnectionMessage = QStringLiteral("Error ao efetuar conexação com banco de dados!");

// The source as the form names it: host and database typed, user "root", no password.
ConnectionSettings SourceSettings(const QString &host, const QString &database);

// Copies `source` into `target`.
ImportResult RunImport(const ConnectionSettings &source, const ConnectionSettings &target, ImportSink &sink,
                       const ImportOptions &options = {});

// Bytes a statement may take for a server whose max_allowed_packet is `packet`.
qint64 StatementLimit(qint64 packet);

}
