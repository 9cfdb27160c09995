#include "database_import.h"

#include "import_values.h"

#include "common/sql.h"

#include <QAtomicInt>
#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace DbImport {

namespace {

// A table of the target with no key of its own is first gathered here, so that
// only the rows the target does not hold yet go in.
const QString kStagingTable = QStringLiteral("ORBEX_IMPORTACAO");

QString errorText(const QSqlError &e)
{
    const QString db = e.databaseText().trimmed();
    return db.isEmpty() ? e.text().trimmed() : db;
}

TargetColumn::Class classOf(const QString &dataType)
{
    static const QStringList temporal{QStringLiteral("date"), QStringLiteral("datetime"), QStringLiteral("timestamp")};
    static const QStringList numbers{QStringLiteral("tinyint"), QStringLiteral("smallint"),
                                     QStringLiteral("mediumint"), QStringLiteral("int"),
                                     QStringLiteral("bigint"), QStringLiteral("decimal"),
                                     QStringLiteral("float"), QStringLiteral("double")};
    const QString type = dataType.toLower();
    if (temporal.contains(type))
        return TargetColumn::Temporal;
    if (numbers.contains(type))
        return TargetColumn::Number;
    return TargetColumn::String;
}

QString columnKey(const QString &table, const QString &column)
{
    return table.toUpper() + QLatin1Char('.') + column.toUpper();
}

QHash<QString, TargetColumn> readTargetColumns(const QSqlDatabase &db)
{
    QHash<QString, TargetColumn> columns;
    QSqlQuery q = RunSql(QStringLiteral("Select TABLE_NAME, COLUMN_NAME, DATA_TYPE, IS_NULLABLE "
                                        "From information_schema.COLUMNS Where (TABLE_SCHEMA = DATABASE())"),
                         db);
    while (q.next()) {
        TargetColumn c;
        c.cls = classOf(q.value(2).toString());
        c.nullable = q.value(3).toString() == QLatin1String("YES");
        columns.insert(columnKey(q.value(0).toString(), q.value(1).toString()), c);
    }
    return columns;
}

// One column as this run copies it: where the source holds it and what the
// target takes.
struct CopiedColumn {
    QString name;
    ValueKind kind;
    int sourceIndex;
    TargetColumn target;
};

class TableCopy {
public:
    TableCopy(const ImportTable &table, const QSqlDatabase &source, const QSqlDatabase &target, ImportSink &sink,
              const ImportOptions &options, qint64 maxBytes, const QHash<QString, TargetColumn> &targetColumns)
        : t(table)
        , src(source)
        , dst(target)
        , sink(sink)
        , options(options)
        , maxBytes(maxBytes)
        , targetColumns(targetColumns)
    {
    }

    // Copies the table in one transaction; throws DbError (rolled back) on failure.
    void run();

    int statements = 0;
    qint64 rows = 0;

private:
    void openSource(QSqlQuery &q);
    void copyRows(QSqlQuery &q, const QString &intoTable);
    void copyImages(QSqlQuery &q);
    void execute(StatementBatch &batch);
    void logRow(const QSqlQuery &q);

    const ImportTable &t;
    QSqlDatabase src;
    QSqlDatabase dst;
    ImportSink &sink;
    const ImportOptions &options;
    qint64 maxBytes;
    const QHash<QString, TargetColumn> &targetColumns;
    QList<CopiedColumn> columns;
    int logIndex = -1;
};

void TableCopy::openSource(QSqlQuery &q)
{
    // Read as every statement of the program is: an answer the server cut
    // short is a lost connection (read once more on a new session), never a
    // table without its columns. Forward only: the rows are read once, in order.
    q = ExecOnConnection(
        src.connectionName(),
        [&](QSqlQuery &query) {
            query.setForwardOnly(true);
            return query.exec(t.select);
        },
        t.select);
    const QSqlRecord record = q.record();
    for (const ImportColumn &c : t.columns) {
        const int index = record.indexOf(c.name);
        if (index < 0) {
            if (c.optional)
                continue;
            throw DbError(QStringLiteral("A coluna %1 não existe na tabela %2 de origem.").arg(c.name, t.table));
        }
        columns << CopiedColumn{c.name, c.kind, index, targetColumns.value(columnKey(t.table, c.name))};
    }
    logIndex = record.indexOf(t.logColumn);
}

void TableCopy::logRow(const QSqlQuery &q)
{
    sink.logLine(t.rowLine(logIndex < 0 ? QString() : DisplayText(q.value(logIndex))));
    if (t.success == SuccessLog::AfterEachRow)
        sink.logLine(t.successLine());
    sink.rowsRead(rows);
}

void TableCopy::execute(StatementBatch &batch)
{
    const int batchRows = batch.rows();
    const qint64 bytes = batch.bytes();
    const QString statement = batch.take();
    QSqlQuery q(dst);
    if (!q.exec(statement)) {
        sink.statementFailed(statement);
        throw DbError(errorText(q.lastError()), q.lastError().nativeErrorCode(), statement);
    }
    ++statements;
    sink.statementExecuted(batchRows, bytes);
    sink.statementCleared();
}

void TableCopy::copyRows(QSqlQuery &q, const QString &intoTable)
{
    QStringList names;
    for (const CopiedColumn &c : std::as_const(columns))
        names << c.name;
    const QString header = QStringLiteral("REPLACE INTO ") + intoTable + QStringLiteral(" (") + names.join(QLatin1Char(','))
                           + QStringLiteral(") VALUES");
    const int maxRows = (t.writer == Writer::RowByRow && !options.batchRowByRowTables) ? 1 : options.maxRows;
    StatementBatch batch(header, qMax(1, maxRows), maxBytes);
    QString line;
    while (q.next()) {
        ++rows;
        line.clear();
        line += QLatin1Char('(');
        for (qsizetype i = 0; i < columns.size(); ++i) {
            if (i)
                line += QLatin1String(", ");
            const CopiedColumn &c = columns.at(i);
            line += ValueSql(q.value(c.sourceIndex), c.kind, c.target);
        }
        line += QLatin1Char(')');
        if (batch.isFull(line))
            execute(batch);
        if (batch.isEmpty()) {
            sink.statementCleared();
            sink.statementLine(header);
        }
        batch.add(line);
        sink.statementLine(line + QLatin1Char(','));
        logRow(q);
    }
    if (q.lastError().isValid())
        throw DbError(errorText(q.lastError()), q.lastError().nativeErrorCode(), t.select);
    if (!batch.isEmpty())
        execute(batch);
}

void TableCopy::copyImages(QSqlQuery &q)
{
    // Image bytes cannot travel inside statement text: each row goes alone,
    // every value bound, so the bytes arrive as the source holds them.
    QStringList names;
    QStringList marks;
    for (const CopiedColumn &c : std::as_const(columns)) {
        names << c.name;
        marks << QStringLiteral("?");
    }
    const QString header = QStringLiteral("REPLACE INTO ") + t.table + QStringLiteral(" (") + names.join(QLatin1Char(','))
                           + QStringLiteral(") VALUES");
    QSqlQuery w(dst);
    if (!w.prepare(header + QStringLiteral(" (") + marks.join(QStringLiteral(", ")) + QStringLiteral(")")))
        throw DbError(errorText(w.lastError()), w.lastError().nativeErrorCode(), header);
    while (q.next()) {
        ++rows;
        QStringList shown;
        for (qsizetype i = 0; i < columns.size(); ++i) {
            const CopiedColumn &c = columns.at(i);
            const QVariant value = q.value(c.sourceIndex);
            if (c.kind == ValueKind::Image) {
                const bool none = value.isNull();
                const QByteArray bytes = value.toByteArray();
                w.bindValue(int(i), none ? QVariant(QMetaType::fromType<QByteArray>()) : QVariant(bytes));
                shown << (none ? QStringLiteral("NULL") : QStringLiteral("<imagem de %1 bytes>").arg(bytes.size()));
            } else {
                const QString text = StoredText(value);
                w.bindValue(int(i), text);
                shown << SqlQuote(text);
            }
        }
        const QString statement = header + QStringLiteral("\n(") + shown.join(QStringLiteral(", ")) + QStringLiteral(");");
        sink.statementCleared();
        sink.statementLine(statement);
        if (!w.exec()) {
            sink.statementFailed(statement);
            throw DbError(errorText(w.lastError()), w.lastError().nativeErrorCode(), statement);
        }
        ++statements;
        sink.statementExecuted(1, Utf8Length(statement));
        logRow(q);
    }
    if (q.lastError().isValid())
        throw DbError(errorText(q.lastError()), q.lastError().nativeErrorCode(), t.select);
    sink.statementCleared();
}

void TableCopy::run()
{
    QSqlQuery q;
    openSource(q);
    bool hasImage = false;
    for (const CopiedColumn &c : std::as_const(columns))
        hasImage = hasImage || c.kind == ValueKind::Image;

    QString intoTable = t.table;
    if (t.skipEqualRows) {
        RunSql(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ") + kStagingTable, dst);
        RunSql(QStringLiteral("CREATE TEMPORARY TABLE ") + kStagingTable + QStringLiteral(" LIKE ") + t.table, dst);
        intoTable = kStagingTable;
    }
    RunSql(QStringLiteral("START TRANSACTION"), dst);
    try {
        if (hasImage)
            copyImages(q);
        else
            copyRows(q, intoTable);
        if (rows == 0)
            sink.logLine(t.noRowLine());
        if (t.skipEqualRows && rows > 0) {
            // Rows equal in every column (Nulls alike) to one the target held
            // before are left out; the source's own repeats all go in, as the
            // comparison reads the target as it was before this insert.
            QStringList names;
            QStringList equal;
            for (const CopiedColumn &c : std::as_const(columns)) {
                names << c.name;
                equal << QStringLiteral("(h.%1 <=> n.%1)").arg(c.name);
            }
            RunSql(QStringLiteral("INSERT INTO ") + t.table + QStringLiteral(" (") + names.join(QLatin1Char(','))
                       + QStringLiteral(") Select n.") + names.join(QStringLiteral(",n.")) + QStringLiteral(" From ")
                       + kStagingTable + QStringLiteral(" n Where Not Exists (Select 1 From ") + t.table
                       + QStringLiteral(" h Where ") + equal.join(QStringLiteral(" And ")) + QStringLiteral(")"),
                   dst);
        }
        RunSql(QStringLiteral("COMMIT"), dst);
    } catch (...) {
        QSqlQuery(dst).exec(QStringLiteral("ROLLBACK"));
        if (t.skipEqualRows)
            QSqlQuery(dst).exec(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ") + kStagingTable);
        throw;
    }
    if (t.skipEqualRows)
        RunSql(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ") + kStagingTable, dst);
    if (t.success == SuccessLog::AfterTableAlways || (t.success == SuccessLog::AfterTable && rows > 0))
        sink.logLine(t.successLine());
}

bool selected(const ImportTable &t, const ImportOptions &options)
{
    if (options.onlyTables.isEmpty())
        return true;
    for (const QString &name : options.onlyTables) {
        if (name.compare(t.table, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The statistics of the tables the run filled, gathered as it ends. The
// server gathers them by itself only some seconds after a bulk fill; a list
// opened meanwhile would be planned on tables it still takes for empty. The
// rows are in either way: a refusal here leaves that to the server.
void gatherStatistics(const QSqlDatabase &dst, const ImportResult &result)
{
    QStringList filled;
    for (const auto &[table, rows] : result.tableRows) {
        if (rows > 0)
            filled << table;
    }
    if (filled.isEmpty())
        return;
    try {
        RunSql(QStringLiteral("ANALYZE TABLE ") + filled.join(QStringLiteral(", ")), dst);
    } catch (const DbError &) {
    }
}

ImportResult copyAll(const QSqlDatabase &src, const QSqlDatabase &dst, ImportSink &sink, const ImportOptions &options)
{
    ImportResult result;
    qint64 maxBytes = options.maxStatementBytes;
    QHash<QString, TargetColumn> targetColumns;
    try {
        if (maxBytes <= 0) {
            QSqlQuery q = RunSql(QStringLiteral("Select @@max_allowed_packet"), dst);
            maxBytes = StatementLimit(q.next() ? q.value(0).toLongLong() : 0);
        }
        targetColumns = readTargetColumns(dst);
    } catch (const DbError &e) {
        result.status = ImportStatus::TargetConnectionFailed;
        result.detail = e.message();
        return result;
    }
    for (const ImportTable &t : ImportTables()) {
        if (!selected(t, options))
            continue;
        sink.tableStarted(t);
        TableCopy copy(t, src, dst, sink, options, maxBytes, targetColumns);
        try {
            copy.run();
        } catch (const DbError &e) {
            result.detail = e.message();
        } catch (const std::exception &e) {
            // A value that is no plain amount, from a source column of a kind
            // the list did not expect.
            result.detail = QString::fromUtf8(e.what());
        }
        if (!result.detail.isEmpty()) {
            result.status = ImportStatus::TableFailed;
            result.failedTable = &t;
            sink.logLine(result.detail);
            gatherStatistics(dst, result);
            return result;
        }
        ++result.tablesCopied;
        result.rowsCopied += copy.rows;
        result.statements.insert(t.table, copy.statements);
        result.tableRows.append({t.table, copy.rows});
    }
    gatherStatistics(dst, result);
    return result;
}

}

ConnectionSettings SourceSettings(const QString &host, const QString &database)
{
    return ConnectionSettings{host, database, QStringLiteral("root"), QString()};
}

qint64 StatementLimit(qint64 packet)
{
    // Room for the protocol's own bytes; past a few megabytes a longer
    // statement copies no faster, and the client library has a limit too.
    constexpr qint64 ceiling = 16 * 1024 * 1024;
    const qint64 limit = packet > 16384 ? packet - 8192 : packet / 2;
    return qBound<qint64>(1024, limit, ceiling);
}

ImportResult RunImport(const ConnectionSettings &source, const ConnectionSettings &target, ImportSink &sink,
                       const ImportOptions &options)
{
    static QAtomicInt runs;
    const int run = runs.fetchAndAddRelaxed(1) + 1;
    const QString sourceName = QStringLiteral("ORBEX_IMPORT_ORIGEM_%1").arg(run);
    const QString targetName = QStringLiteral("ORBEX_IMPORT_DESTINO_%1").arg(run);
    ImportResult result;
    {
        QSqlDatabase src;
        QSqlDatabase dst;
        try {
            src = OpenConnection(sourceName, source);
        } catch (const DbError &e) {
            result.status = ImportStatus::SourceConnectionFailed;
            result.detail = e.message();
        }
        if (result.completed()) {
            try {
                dst = OpenConnection(targetName, target);
            } catch (const DbError &e) {
                result.status = ImportStatus::TargetConnectionFailed;
                result.detail = e.message();
            }
        }
        if (result.completed())
            result = copyAll(src, dst, sink, options);
        if (src.isValid())
            src.close();
        if (dst.isValid())
            dst.close();
    }
    // Only now that no handle of them is left, the connections can go.
    QSqlDatabase::removeDatabase(sourceName);
    QSqlDatabase::removeDatabase(targetName);
    return result;
}

namespace {

// "1 registro", "1.234 registros".
QString RowCountText(qint64 rows)
{
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    return br.toString(rows) + (rows == 1 ? QStringLiteral(" registro") : QStringLiteral(" registros"));
}

} // namespace

QStringList ImportSummary(const ImportResult &result)
{
    QStringList lines;
    QStringList empty;
    lines << QString();
    lines << QStringLiteral("Resumo da importação: %1 %2, %3.")
                 .arg(result.tablesCopied)
                 .arg(result.tablesCopied == 1 ? QStringLiteral("tabela copiada") : QStringLiteral("tabelas copiadas"),
                      RowCountText(result.rowsCopied));
    // Some statements spell their table in lower case; the summary names
    // each table as the database and the rest of the program do.
    for (const auto &[table, rows] : result.tableRows) {
        if (rows == 0)
            empty << table.toUpper();
        else
            lines << QStringLiteral("  %1: %2").arg(table.toUpper(), RowCountText(rows));
    }
    if (!empty.isEmpty())
        lines << QStringLiteral("Tabelas vazias (%1): %2").arg(empty.size()).arg(empty.join(QStringLiteral(", ")));
    lines << kImportCompletedMessage;
    return lines;
}

}
