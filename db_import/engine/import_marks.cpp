#include "import_marks.h"

#include "common/key_series.h"
#include "common/sql.h"
#include "common/unit_of_work.h"

#include <QSqlQuery>

#include <algorithm>
#include <utility>

namespace DbImport {

namespace {

// Rows of marks in one statement: a member's dependants make one series per
// member, thousands of them on a large source.
constexpr int kMarksPerStatement = 500;

QString seriesKey(const QString &table, const QString &column)
{
    return table.toUpper() + QLatin1Char('\n') + column.toUpper();
}

// The guard rows a per-unit claim leaves carry an owner ending in '*': an
// owner typed so in a numbered table is no series' owner, and its raise would
// move the guard.
bool isGuardOwner(const QString &owner)
{
    return owner.endsWith(QLatin1Char('*'));
}

bool hasPlainColumn(const ImportTable &table, const QString &column)
{
    for (const ImportColumn &c : table.columns) {
        if (!c.optional && c.name.compare(column, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Inside the table's transaction a statement whose session was lost is
// never run again on a new one: the transaction's rows went with the old.
QSqlQuery runInTransaction(const QString &statement, const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(statement))
        throw DbError::From(q.lastError(), statement);
    return q;
}

QHash<QString, qlonglong> greatestStored(const NumberedSeries &series, const QSqlDatabase &db, bool inTransaction)
{
    const auto run = [&](const QString &statement) {
        return inTransaction ? runInTransaction(statement, db) : RunSql(statement, db);
    };
    QHash<QString, qlonglong> greatest;
    if (!series.perOwner()) {
        QSqlQuery q = run(GreatestStoredKeySelect(series.table, series.column, series.width));
        if (q.next())
            greatest.insert(QString(), q.value(0).toLongLong());
        return greatest;
    }
    QSqlQuery q = run(GreatestStoredKeyPerOwnerSelect(series.table, series.column, series.width, series.scopeColumn));
    while (q.next()) {
        const QString owner = q.value(0).toString();
        if (!isGuardOwner(owner))
            greatest.insert(owner, q.value(1).toLongLong());
    }
    return greatest;
}

} // namespace

QHash<QString, QList<NumberedSeries>> ReadNumberedSeries(const QSqlDatabase &db)
{
    QHash<QString, QList<NumberedSeries>> series;
    // Tables whose whole primary key is one text column.
    QSqlQuery q = RunSql(
        QStringLiteral("Select k.TABLE_NAME, Min(k.COLUMN_NAME), Min(c.CHARACTER_MAXIMUM_LENGTH) "
                       "From information_schema.KEY_COLUMN_USAGE k "
                       "Join information_schema.COLUMNS c On c.TABLE_SCHEMA = k.TABLE_SCHEMA "
                       "And c.TABLE_NAME = k.TABLE_NAME And c.COLUMN_NAME = k.COLUMN_NAME "
                       "Where k.TABLE_SCHEMA = DATABASE() And k.CONSTRAINT_NAME = 'PRIMARY' "
                       "And Upper(k.TABLE_NAME) <> ")
            + SqlQuote(kKeyMarksTable)
            + QStringLiteral(" Group By k.TABLE_NAME "
                             "Having Count(*) = 1 And Sum(c.DATA_TYPE In ('char', 'varchar')) = 1"),
        db);
    while (q.next()) {
        const QString table = q.value(0).toString().toUpper();
        series[table] << NumberedSeries{table, q.value(1).toString().toUpper(), QString(),
                                        int(qBound(1LL, q.value(2).toLongLong(), 18LL))};
    }
    // The registration number beside the member's key, and the series each
    // owner numbers apart.
    series[QStringLiteral("ASS")] << NumberedSeries{QStringLiteral("ASS"), QStringLiteral("MAT"), QString(), 5};
    series[QStringLiteral("ASS_DEP")] << NumberedSeries{QStringLiteral("ASS_DEP"), QStringLiteral("ID_DEP"),
                                                        QStringLiteral("ID_ASS"), 2};
    series[QStringLiteral("CNV_TBL")] << NumberedSeries{QStringLiteral("CNV_TBL"), QStringLiteral("ID_CNV_TBL"),
                                                        QStringLiteral("ID_CNV"), 3};
    return series;
}

SeriesMarks ReadSourceMarks(const QSqlDatabase &source)
{
    SeriesMarks marks;
    QSqlQuery has = RunSql(QStringLiteral("Select 1 From information_schema.TABLES Where TABLE_SCHEMA = DATABASE() "
                                          "And Upper(TABLE_NAME) = ")
                               + SqlQuote(kKeyMarksTable),
                           source);
    if (!has.next())
        return marks;
    QSqlQuery q = RunSql(QStringLiteral("Select TAB, COL, ESC, ULT From ") + kKeyMarksTable
                             + QStringLiteral(" Where ESC Not Like '%*'"),
                         source);
    while (q.next()) {
        const QString owner = q.value(2).toString();
        qlonglong &mark = marks[seriesKey(q.value(0).toString(), q.value(1).toString())][owner];
        mark = qMax(mark, q.value(3).toLongLong());
    }
    return marks;
}

QStringList RaiseMarkStatements(const NumberedSeries &series, const QHash<QString, qlonglong> &marks)
{
    QStringList statements;
    QStringList rows;
    const QString prefix = QLatin1Char('(') + SqlQuote(series.table) + QStringLiteral(", ") + SqlQuote(series.column)
                           + QStringLiteral(", ");
    // Owners in a fixed order, so two runs take the marks' rows alike.
    QStringList owners = marks.keys();
    owners.sort();
    for (const QString &owner : std::as_const(owners)) {
        const qlonglong mark = marks.value(owner);
        if (mark <= 0)
            continue;
        rows << prefix + SqlQuote(owner) + QStringLiteral(", ") + QString::number(mark) + QLatin1Char(')');
        if (rows.size() == kMarksPerStatement) {
            statements << rows.join(QStringLiteral(", "));
            rows.clear();
        }
    }
    if (!rows.isEmpty())
        statements << rows.join(QStringLiteral(", "));
    for (QString &s : statements)
        s = QStringLiteral("Insert Into ") + kKeyMarksTable + QStringLiteral(" (TAB, COL, ESC, ULT) Values ") + s
            + QStringLiteral(" On Duplicate Key Update ULT = Greatest(ULT, Values(ULT))");
    return statements;
}

void RaiseMarks(QList<SeriesRaise> raises, const QSqlDatabase &target)
{
    std::sort(raises.begin(), raises.end(), [](const SeriesRaise &a, const SeriesRaise &b) {
        return std::pair(a.series.table, a.series.column) < std::pair(b.series.table, b.series.column);
    });
    QStringList statements;
    for (const SeriesRaise &r : std::as_const(raises))
        statements << RaiseMarkStatements(r.series, r.marks);
    if (statements.isEmpty())
        return;
    const auto raise = [&] {
        RunUnitOfWork(
            [&] {
                for (const QString &statement : std::as_const(statements))
                    RunSql(statement, target);
            },
            target);
    };
    for (int attempt = 1;; ++attempt) {
        try {
            raise();
            return;
        } catch (const SaveUnconfirmed &e) {
            // A raise only takes a mark up to a figure: one that landed
            // unseen is sent again to no effect.
            if (attempt == 3)
                throw DbError(DbError::FailureOf(e.nativeCode()), e.serverText(), e.nativeCode(), e.statement());
        }
    }
}

TableMarks::TableMarks(const ImportTable &table, const QHash<QString, QList<NumberedSeries>> &series)
{
    for (NumberedSeries s : series.value(table.table.toUpper())) {
        if (!hasPlainColumn(table, s.column) || (s.perOwner() && !hasPlainColumn(table, s.scopeColumn)))
            continue;
        // The source and the target are read as the copy's statements spell the table.
        s.table = table.table;
        m_series << s;
    }
    // The raise after the copy takes the marks' rows in this order.
    std::sort(m_series.begin(), m_series.end(),
              [](const NumberedSeries &a, const NumberedSeries &b) { return a.column < b.column; });
}

void TableMarks::readSource(const QSqlDatabase &source, const SeriesMarks &sourceMarks)
{
    m_raise.clear();
    for (const NumberedSeries &s : std::as_const(m_series)) {
        QHash<QString, qlonglong> raise = greatestStored(s, source, false);
        const QHash<QString, qlonglong> marks = sourceMarks.value(seriesKey(s.table, s.column));
        for (auto m = marks.cbegin(); m != marks.cend(); ++m) {
            // A mark of a whole table's series is never an owner's, nor the reverse.
            if (m.key().isEmpty() == s.perOwner())
                continue;
            qlonglong &to = raise[m.key()];
            to = qMax(to, m.value());
        }
        m_raise << raise;
    }
}

QList<SeriesRaise> TableMarks::raises() const
{
    QList<SeriesRaise> raises;
    for (qsizetype i = 0; i < m_raise.size(); ++i) {
        NumberedSeries marked = m_series.at(i);
        marked.table = marked.table.toUpper();
        raises << SeriesRaise{marked, m_raise.at(i)};
    }
    return raises;
}

void TableMarks::raiseAfterCopy(const QSqlDatabase &target) const
{
    for (qsizetype i = 0; i < m_raise.size(); ++i) {
        const QHash<QString, qlonglong> &before = m_raise.at(i);
        if (before.isEmpty())
            continue;
        // Only the marks raised before the copy. A station may hold one of
        // them: its row goes past the numbers the copy wrote, so it ends
        // without waiting for this transaction, and this one waits for it.
        const QHash<QString, qlonglong> stored = greatestStored(m_series.at(i), target, true);
        QHash<QString, qlonglong> further;
        for (auto b = before.cbegin(); b != before.cend(); ++b) {
            const qlonglong now = stored.value(b.key());
            if (now > b.value())
                further.insert(b.key(), now);
        }
        NumberedSeries marked = m_series.at(i);
        marked.table = marked.table.toUpper();
        for (const QString &statement : RaiseMarkStatements(marked, further))
            runInTransaction(statement, target);
    }
}

}
