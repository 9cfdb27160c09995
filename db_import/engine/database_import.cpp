#include "database_import.h"

#include "import_marks.h"
#include "import_values.h"

#include "common/sql.h"

#include <QAtomicInt>
#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace DbImport {

namespace {

// The target's connection, on a thread of its own: the server takes one
// statement there while the run reads the next rows and writes the next
// statement, as a dump piped into the client keeps both sides busy. One piece
// of work at a time; what it throws comes back to the run's thread.
class TargetSession {
public:
    using Work = std::function<void(const QSqlDatabase &)>;

    // Opens the connection on the session's thread; throws DbError (the
    // thread gone again) when it cannot.
    TargetSession(const QString &name, const ConnectionSettings &settings)
        : m_name(name)
        , m_thread([this, name, settings] { serve(name, settings); })
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_opened; });
        if (m_failure) {
            lock.unlock();
            m_thread.join();
            std::rethrow_exception(m_failure);
        }
    }

    ~TargetSession()
    {
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return !m_busy; });
            m_stop = true;
        }
        m_changed.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

    TargetSession(const TargetSession &) = delete;
    TargetSession &operator=(const TargetSession &) = delete;

    // Hands `work` over once the work before it ended, and returns at once;
    // that one's failure is thrown instead.
    void start(Work work)
    {
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return !m_busy; });
            if (m_failure)
                std::rethrow_exception(std::exchange(m_failure, nullptr));
            m_work = std::move(work);
            m_busy = true;
        }
        m_changed.notify_all();
    }

    // Waits for the work handed over; throws what it threw.
    void finish()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return !m_busy; });
        if (m_failure)
            std::rethrow_exception(std::exchange(m_failure, nullptr));
    }

    // Waits for the work handed over and forgets how it ended (a table that
    // failed is rolled back next).
    void settle() noexcept
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return !m_busy; });
        m_failure = nullptr;
    }

    void call(Work work)
    {
        start(std::move(work));
        finish();
    }

    QString name() const { return m_name; }

    // Whether a piece of work lost the session since the last asking; the
    // work handed over has ended first.
    bool takeLost() noexcept
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return !m_busy; });
        return std::exchange(m_lost, false);
    }

private:
    void serve(const QString &name, const ConnectionSettings &settings)
    {
        {
            QSqlDatabase db;
            std::exception_ptr failure;
            try {
                db = OpenConnection(name, settings);
            } catch (...) {
                failure = std::current_exception();
            }
            {
                std::lock_guard lock(m_mutex);
                m_opened = true;
                m_failure = failure;
            }
            m_changed.notify_all();
            if (!failure) {
                for (;;) {
                    Work work;
                    {
                        std::unique_lock lock(m_mutex);
                        m_changed.wait(lock, [this] { return m_busy || m_stop; });
                        if (!m_busy)
                            break;
                        work = std::move(m_work);
                    }
                    std::exception_ptr thrown;
                    bool lost = false;
                    try {
                        work(db);
                    } catch (const DbError &e) {
                        lost = e.isConnectionLost();
                        thrown = std::current_exception();
                    } catch (...) {
                        thrown = std::current_exception();
                    }
                    {
                        std::lock_guard lock(m_mutex);
                        m_failure = thrown;
                        m_lost = m_lost || lost;
                        m_busy = false;
                    }
                    m_changed.notify_all();
                }
            }
            if (db.isValid())
                db.close();
        }
        // No handle of it is left on this thread, where it was made.
        QSqlDatabase::removeDatabase(name);
    }

    const QString m_name;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    Work m_work;
    bool m_lost = false;
    bool m_opened = false;
    bool m_busy = false;
    bool m_stop = false;
    std::exception_ptr m_failure;
    std::thread m_thread; // last: started once the rest is in place
};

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
    TableCopy(const ImportTable &table, const QSqlDatabase &source, TargetSession &target, ImportSink &sink,
              const ImportOptions &options, qint64 maxBytes, const QHash<QString, TargetColumn> &targetColumns,
              const TableMarks &marks)
        : t(table)
        , src(source)
        , dst(target)
        , sink(sink)
        , options(options)
        , maxBytes(maxBytes)
        , targetColumns(targetColumns)
        , marks(marks)
    {
    }

    // Copies the table in one transaction; throws DbError on failure: rolled
    // back, or with `outcome` saying the target's session went under it.
    void run();

    int statements = 0;
    qint64 rows = 0;
    // How a table that failed ended on the target.
    enum class Outcome {
        Refused,        // a statement refused (or the source failed): rolled back
        SessionLost,    // the session went with the transaction: the server undid it
        CommitUnknown,  // the COMMIT's answer was lost: stored or not, nobody can tell
    };
    Outcome outcome = Outcome::Refused;

private:
    void openSource(QSqlQuery &q);
    void copyRows(QSqlQuery &q, const QString &intoTable);
    void copyImages(QSqlQuery &q);
    void execute(StatementBatch &batch);
    void finishStatement();
    void runOnTarget(const QString &statement);
    void logRow(const QSqlQuery &q);

    // The statement the target is taking while the next one is written.
    struct Sent {
        int rows;
        qint64 bytes;
        QString statement;
    };

    const ImportTable &t;
    QSqlDatabase src;
    TargetSession &dst;
    std::optional<Sent> sent;
    ImportSink &sink;
    const ImportOptions &options;
    qint64 maxBytes;
    const QHash<QString, TargetColumn> &targetColumns;
    // The table's marks, raised before the run's first table.
    const TableMarks &marks;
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
    finishStatement();
    Sent next{batch.rows(), batch.bytes(), batch.take()};
    dst.start([statement = next.statement](const QSqlDatabase &db) {
        QSqlQuery q(db);
        if (!q.exec(statement))
            throw DbError(errorText(q.lastError()), q.lastError().nativeErrorCode(), statement);
    });
    sent = std::move(next);
}

void TableCopy::finishStatement()
{
    if (!sent)
        return;
    const Sent done = std::move(*sent);
    sent.reset();
    try {
        dst.finish();
    } catch (const DbError &) {
        sink.statementFailed(done.statement);
        throw;
    }
    ++statements;
    sink.statementExecuted(done.rows, done.bytes);
    sink.statementCleared();
}

void TableCopy::runOnTarget(const QString &statement)
{
    dst.call([&statement](const QSqlDatabase &db) { RunSql(statement, db); });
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
    finishStatement();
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
    // The prepared statement lives and goes on the target's thread, with its connection.
    auto writer = std::make_shared<std::optional<QSqlQuery>>();
    struct Dropped {
        TargetSession &dst;
        std::shared_ptr<std::optional<QSqlQuery>> writer;
        ~Dropped()
        {
            dst.settle();
            try {
                dst.call([w = writer](const QSqlDatabase &) { w->reset(); });
            } catch (...) {
            }
        }
    } dropped{dst, writer};
    const QString prepared = header + QStringLiteral(" (") + marks.join(QStringLiteral(", ")) + QStringLiteral(")");
    dst.call([&](const QSqlDatabase &db) {
        QSqlQuery &w = writer->emplace(db);
        if (!w.prepare(prepared))
            throw DbError(errorText(w.lastError()), w.lastError().nativeErrorCode(), header);
    });
    while (q.next()) {
        ++rows;
        QStringList shown;
        QVariantList binds;
        for (qsizetype i = 0; i < columns.size(); ++i) {
            const CopiedColumn &c = columns.at(i);
            const QVariant value = q.value(c.sourceIndex);
            if (c.kind == ValueKind::Image) {
                const bool none = value.isNull();
                const QByteArray bytes = value.toByteArray();
                binds << (none ? QVariant(QMetaType::fromType<QByteArray>()) : QVariant(bytes));
                shown << (none ? QStringLiteral("NULL") : QStringLiteral("<imagem de %1 bytes>").arg(bytes.size()));
            } else {
                const QString text = StoredText(value);
                binds << text;
                shown << SqlQuote(text);
            }
        }
        const QString statement = header + QStringLiteral("\n(") + shown.join(QStringLiteral(", ")) + QStringLiteral(");");
        sink.statementCleared();
        sink.statementLine(statement);
        try {
            dst.call([&](const QSqlDatabase &) {
                QSqlQuery &w = **writer;
                for (qsizetype i = 0; i < binds.size(); ++i)
                    w.bindValue(int(i), binds.at(i));
                if (!w.exec())
                    throw DbError(errorText(w.lastError()), w.lastError().nativeErrorCode(), statement);
            });
        } catch (const DbError &) {
            sink.statementFailed(statement);
            throw;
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

    // The table's first statement may go again on a new session (nothing of
    // the table went before it); from then on the table's statements belong
    // to this session alone, the staging table and the transaction with it.
    dst.takeLost();
    std::optional<HeldToSession> held;
    bool committing = false;
    QString intoTable = t.table;
    if (t.skipEqualRows) {
        runOnTarget(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ") + kStagingTable);
        held.emplace(dst.name());
        intoTable = kStagingTable;
    }
    try {
        if (t.skipEqualRows)
            runOnTarget(QStringLiteral("CREATE TEMPORARY TABLE ") + kStagingTable + QStringLiteral(" LIKE ") + t.table);
        runOnTarget(QStringLiteral("START TRANSACTION"));
        if (!held)
            held.emplace(dst.name());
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
            runOnTarget(QStringLiteral("INSERT INTO ") + t.table + QStringLiteral(" (") + names.join(QLatin1Char(','))
                        + QStringLiteral(") Select n.") + names.join(QStringLiteral(",n.")) + QStringLiteral(" From ")
                        + kStagingTable + QStringLiteral(" n Where Not Exists (Select 1 From ") + t.table
                        + QStringLiteral(" h Where ") + equal.join(QStringLiteral(" And ")) + QStringLiteral(")"));
        }
        if (!marks.isEmpty())
            dst.call([&marks = marks](const QSqlDatabase &db) { marks.raiseAfterCopy(db); });
        committing = true;
        runOnTarget(QStringLiteral("COMMIT"));
    } catch (...) {
        // The statement the target was still taking ends first; the run
        // reports the failure it caught, not that one's.
        sent.reset();
        dst.settle();
        const bool staged = t.skipEqualRows;
        try {
            dst.call([staged](const QSqlDatabase &db) {
                QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
                if (staged)
                    QSqlQuery(db).exec(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ") + kStagingTable);
            });
        } catch (...) {
        }
        // A lost session took the transaction with it, unless the COMMIT had
        // gone: then only its answer is known lost.
        if (dst.takeLost())
            outcome = committing ? Outcome::CommitUnknown : Outcome::SessionLost;
        throw;
    }
    held.reset();
    // The rows are in: a staging table that cannot be dropped goes with its session.
    if (t.skipEqualRows) {
        try {
            runOnTarget(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ") + kStagingTable);
        } catch (const DbError &) {
        }
    }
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
void gatherStatistics(TargetSession &dst, const ImportResult &result)
{
    QStringList filled;
    for (const auto &[table, rows] : result.tableRows) {
        if (rows > 0)
            filled << table;
    }
    if (filled.isEmpty())
        return;
    try {
        const QString statement = QStringLiteral("ANALYZE TABLE ") + filled.join(QStringLiteral(", "));
        dst.call([&statement](const QSqlDatabase &db) { RunSql(statement, db); });
    } catch (const DbError &) {
    }
}

// Before the first table is copied, the marks of every series of every table
// the run copies go up to the source's, in one short unit: the tables before
// a table take a while to copy, and a station numbering that table's series
// meanwhile from the target's own marks would take numbers the source holds,
// to find its rows replaced by the source's when the copy reaches them. Rows
// the source gains later are followed by each table's raise after its copy.
// Returns the marks of `tables`, in their order. On a failure, `failed` is
// the table whose source could not be read, or the run's first, whose copy
// was about to begin. Throws DbError.
QList<TableMarks> raiseEveryMark(const QSqlDatabase &src, TargetSession &dst,
                                 const QHash<QString, QList<NumberedSeries>> &series,
                                 const QList<const ImportTable *> &tables, const ImportTable *&failed)
{
    QList<TableMarks> marks;
    QList<SeriesRaise> raises;
    std::optional<SeriesMarks> sourceMarks;
    for (const ImportTable *t : tables) {
        TableMarks &table = marks.emplaceBack(*t, series);
        if (table.isEmpty())
            continue;
        failed = t;
        if (!sourceMarks)
            sourceMarks = ReadSourceMarks(src);
        table.readSource(src, *sourceMarks);
        raises << table.raises();
    }
    failed = tables.isEmpty() ? nullptr : tables.first();
    dst.call([&raises](const QSqlDatabase &db) { RaiseMarks(raises, db); });
    return marks;
}

ImportResult copyAll(const QSqlDatabase &src, TargetSession &dst, ImportSink &sink, const ImportOptions &options)
{
    ImportResult result;
    qint64 maxBytes = options.maxStatementBytes;
    QHash<QString, TargetColumn> targetColumns;
    QHash<QString, QList<NumberedSeries>> series;
    try {
        dst.call([&](const QSqlDatabase &db) {
            if (maxBytes <= 0) {
                QSqlQuery q = RunSql(QStringLiteral("Select @@max_allowed_packet"), db);
                maxBytes = StatementLimit(q.next() ? q.value(0).toLongLong() : 0);
            }
            targetColumns = readTargetColumns(db);
            series = ReadNumberedSeries(db);
        });
    } catch (const DbError &e) {
        result.status = ImportStatus::TargetConnectionFailed;
        result.detail = e.message();
        return result;
    }
    QList<const ImportTable *> tables;
    for (const ImportTable &t : ImportTables()) {
        if (selected(t, options))
            tables << &t;
    }
    const ImportTable *marksFailed = nullptr;
    QList<TableMarks> marks;
    try {
        marks = raiseEveryMark(src, dst, series, tables, marksFailed);
    } catch (const DbError &e) {
        // Nothing is copied yet: the run stops as at a table that failed.
        result.status = ImportStatus::TableFailed;
        result.failedTable = marksFailed;
        result.detail = e.message();
        sink.logLine(result.detail);
        return result;
    }
    for (qsizetype i = 0; i < tables.size(); ++i) {
        const ImportTable &t = *tables.at(i);
        sink.tableStarted(t);
        TableCopy copy(t, src, dst, sink, options, maxBytes, targetColumns, marks.at(i));
        try {
            copy.run();
        } catch (const DbError &e) {
            result.detail = e.message();
            if (copy.outcome == TableCopy::Outcome::SessionLost)
                result.detail = TableLostText(t) + QLatin1Char('\n') + result.detail;
            else if (copy.outcome == TableCopy::Outcome::CommitUnknown)
                result.detail = TableUnconfirmedText(t) + QLatin1Char('\n') + result.detail;
        } catch (const std::exception &e) {
            // A value that is no plain amount, from a source column of a kind
            // the list did not expect.
            result.detail = QString::fromUtf8(e.what());
        }
        if (!result.detail.isEmpty()) {
            result.status = copy.outcome == TableCopy::Outcome::CommitUnknown ? ImportStatus::TableUnconfirmed
                                                                               : ImportStatus::TableFailed;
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

QString TableLostText(const ImportTable &table)
{
    return QStringLiteral("A conexão com o banco de dados de destino foi perdida durante a cópia da tabela %1, "
                          "e nenhum registro dela foi gravado.")
        .arg(table.errorName);
}

QString TableUnconfirmedText(const ImportTable &table)
{
    return QStringLiteral("A conexão com o banco de dados de destino foi perdida ao concluir a cópia da tabela %1, "
                          "e não foi possível saber se ela foi gravada. Importe o banco de dados novamente: "
                          "a cópia grava cada registro pela sua chave, e repeti-la não duplica registros.")
        .arg(table.errorName);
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
        std::optional<TargetSession> dst;
        try {
            src = OpenConnection(sourceName, source);
        } catch (const DbError &e) {
            result.status = ImportStatus::SourceConnectionFailed;
            result.detail = e.message();
        }
        if (result.completed()) {
            try {
                dst.emplace(targetName, target);
            } catch (const DbError &e) {
                result.status = ImportStatus::TargetConnectionFailed;
                result.detail = e.message();
            }
        }
        if (result.completed())
            result = copyAll(src, *dst, sink, options);
        if (src.isValid())
            src.close();
        // The target's session closes and removes its connection on its thread.
        dst.reset();
    }
    // Only now that no handle of it is left, the source's connection can go.
    QSqlDatabase::removeDatabase(sourceName);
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
