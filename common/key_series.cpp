#include "key_series.h"

#include "sql.h"
#include "unit_of_work.h"

#include <QHash>
#include <QSqlError>

#include <utility>

namespace {

// A number counted on inside the unit of work under way, its mark's row
// locked by the unit since the first one.
struct Counted {
    QString markCondition;
    qlonglong last = 0;
    bool pending = false; // counted past what the mark holds
};

thread_local QHash<QString, Counted> g_counted;
// The last number of each series the unit's attempt under way handed out,
// and the attempt before's: an attempt undone by a duplicate key passes the
// numbers of the one before, which a row the series does not count may hold
// (a child table's, a key the server took as equal): taken again, the same
// number would meet the same row at every attempt and every press.
struct HandedOut {
    QString markRow; // the mark's TAB, COL and ESC as values
    qlonglong last = 0;
};
thread_local QHash<QString, HandedOut> g_handedOut;
thread_local QHash<QString, HandedOut> g_handedOutBefore;

// Keys are text of at most 18 digits: wider would not fit the marks' column.
int seriesWidth(int width)
{
    return qBound(1, width, 18);
}

qlonglong allNines(int width)
{
    return QString(width, QLatin1Char('9')).toLongLong();
}

QString padded(qlonglong number, int width)
{
    return QString::number(number).rightJustified(width, QLatin1Char('0'));
}

// The series' row of the marks.
QString markCondition(const QString &table, const QString &column, const KeyScope &scope)
{
    return QStringLiteral("TAB = ") + SqlQuote(table.toUpper()) + QStringLiteral(" and COL = ")
           + SqlQuote(column.toUpper()) + QStringLiteral(" and ESC = ") + SqlQuote(scope.value);
}

QString markRow(const QString &table, const QString &column, const KeyScope &scope)
{
    return SqlQuote(table.toUpper()) + QStringLiteral(", ") + SqlQuote(column.toUpper()) + QStringLiteral(", ")
           + SqlQuote(scope.value);
}

QString scopeWhere(const KeyScope &scope)
{
    if (scope.isEmpty())
        return {};
    return QStringLiteral(" Where ") + scope.column + QStringLiteral(" = ") + SqlQuote(scope.value);
}

// The greatest number stored, 0 on none, as a value of a larger statement.
QString storedGreatest(const QString &table, const QString &column, int width, const KeyScope &scope)
{
    return QStringLiteral("Coalesce((") + GreatestStoredKeySelect(table, column, width, scope)
           + QStringLiteral("), 0)");
}

// The series' mark raised past the greatest number stored by `count`
// numbers (no further than the series' last one), sent in one trip:
//  1. the greatest stored, read into a session variable by a plain select:
//     a consistent read that locks nothing (as "Set @x = (Select ...)" or a
//     read inside the statement that raises the mark would not: they lock
//     the table's last row and the gap after it, then wait for the mark's
//     row, while the station holding the mark inserts into that gap: a
//     deadlock). A snapshot a little old only misses rows stored without
//     raising the mark (typed in by hand): the row's own key then refuses
//     the insert and the unit runs again on a new snapshot. `passed` is
//     counted as stored too: a number the unit's attempt before met as a
//     duplicate.
//  2. the mark's row raised under its lock, that figure as a value; the
//     first number after what the series stood at is kept as the last
//     insert id, which comes back with the statement's answer.
// Returns the number the series stood at before (the block is the numbers
// after it, up to Least(before + count, last)).
qlonglong raiseMark(const QString &table, const QString &column, int width, const KeyScope &scope, qlonglong count,
                    const QSqlDatabase &db, qlonglong passed = 0)
{
    const QString last = QString::number(allNines(width));
    const QString past = QStringLiteral(" - 1 + ") + QString::number(count);
    const QString stored = storedGreatest(table, column, width, scope);
    const QString select = QStringLiteral("Select ")
                           + (passed > 0 ? QStringLiteral("Greatest(") + stored + QStringLiteral(", ")
                                               + QString::number(passed) + QLatin1Char(')')
                                         : stored)
                           + QStringLiteral(" Into @orbex_maior");
    const QString raise = QStringLiteral("Insert Into ") + kKeyMarksTable
                          + QStringLiteral(" (TAB, COL, ESC, ULT) Values (")
                          + SqlQuote(table.toUpper()) + QStringLiteral(", ") + SqlQuote(column.toUpper())
                          + QStringLiteral(", ") + SqlQuote(scope.value)
                          + QStringLiteral(", Least(Last_Insert_Id(@orbex_maior + 1)") + past
                          + QStringLiteral(", Greatest(@orbex_maior, ") + last
                          + QStringLiteral("))) On Duplicate Key Update ULT = Greatest(ULT, Least(Last_Insert_Id("
                                           "Greatest(ULT, @orbex_maior) + 1)")
                          + past + QStringLiteral(", ") + last + QStringLiteral("))");
    const QString trip = select + QStringLiteral(";\n") + raise;
    QSqlQuery q = [&] {
        try {
            return ExecOnConnection(db.connectionName(), [&](QSqlQuery &q) { return q.exec(trip); }, trip);
        } catch (const DbError &e) {
            throw DbError(e.failure(), e.serverText(), e.nativeCode(), select);
        }
    }();
    if (!q.nextResult()) {
        const QSqlError error = q.lastError();
        if (!error.nativeErrorCode().trimmed().isEmpty())
            throw DbError::From(error, raise);
        throw DbError(DbFailure::ConnectionLost, error.text(), QStringLiteral("2013"), raise);
    }
    qlonglong first = q.lastInsertId().toLongLong();
    if (first <= 0) {
        QSqlQuery again = RunSql(QStringLiteral("Select Last_Insert_Id()"), db);
        first = again.next() ? again.value(0).toLongLong() : 0;
    }
    return first - 1;
}

} // namespace

QString NumericKeyCondition(const QString &column, int width)
{
    return QStringLiteral("Trim(") + column + QStringLiteral(") Rlike '^[0-9]{1,") + QString::number(seriesWidth(width))
           + QStringLiteral("}$'");
}

QString GreatestStoredKeySelect(const QString &table, const QString &column, int width, const KeyScope &scope)
{
    // A key typed short ("5") sorts above the padded ones ("00012"), so the
    // greatest by text is not the greatest by number. The padded key at the
    // top of the index (`p`) is found by a walk from the top; a number above
    // it written with fewer digits has fewer zeros in front than `p`, so it
    // sorts above `p` as well: the greatest number is among the keys from
    // `p` up (a short range at the top of the index), and those below '0'
    // (the digits with a blank in front). With no padded key at all the range
    // is the whole index, a table of few rows typed by hand.
    const QString w = QString::number(seriesWidth(width));
    const QString inScope = scope.isEmpty() ? QString()
                                            : QStringLiteral("orbex_k.") + scope.column + QStringLiteral(" = ")
                                                  + SqlQuote(scope.value) + QStringLiteral(" and ");
    const QString top = QStringLiteral("Select ") + column + QStringLiteral(" From ") + table
                        + (scope.isEmpty() ? QStringLiteral(" Where ") : scopeWhere(scope) + QStringLiteral(" and "))
                        + QStringLiteral("Trim(") + column + QStringLiteral(") Rlike '^[0-9]{") + w
                        + QStringLiteral("}$' Order By ") + column + QStringLiteral(" Desc Limit 1");
    // The padded key is read into a table of one row: the server reads it
    // before it plans the range, as it would not for a subquery in the
    // condition (that plan walks the whole index).
    return QStringLiteral("Select Max(Cast(Trim(orbex_k.") + column
           + QStringLiteral(") As Unsigned)) From (Select Coalesce((") + top
           + QStringLiteral("), '') As p) orbex_p Join ") + table + QStringLiteral(" orbex_k On ") + inScope
           + QStringLiteral("(orbex_k.") + column + QStringLiteral(" >= orbex_p.p Or orbex_k.") + column
           + QStringLiteral(" < '0') Where ") + NumericKeyCondition(QStringLiteral("orbex_k.") + column, width);
}

QString GreatestStoredKeyPerOwnerSelect(const QString &table, const QString &column, int width,
                                        const QString &ownerColumn)
{
    return QStringLiteral("Select ") + ownerColumn + QStringLiteral(", Max(Cast(Trim(") + column
           + QStringLiteral(") As Unsigned)) From ") + table + QStringLiteral(" Where ")
           + NumericKeyCondition(column, width) + QStringLiteral(" Group By ") + ownerColumn;
}

QString GreatestKeyTakenExpression(const QString &table, const QString &column, int width, const KeyScope &scope)
{
    return QStringLiteral("Greatest(Coalesce((Select ULT From ") + kKeyMarksTable + QStringLiteral(" Where ")
           + markCondition(table, column, scope) + QStringLiteral("), 0), ")
           + storedGreatest(table, column, width, scope) + QStringLiteral(")");
}

qlonglong GreatestKeyTaken(const QString &table, const QString &column, int width, const KeyScope &scope,
                           const QSqlDatabase &db)
{
    QSqlQuery q = RunSql(QStringLiteral("Select ") + GreatestKeyTakenExpression(table, column, width, scope), db);
    return q.next() ? q.value(0).toLongLong() : 0;
}

QString PeekNextKey(const QString &table, const QString &column, int width, const KeyScope &scope,
                    const QSqlDatabase &db)
{
    const qlonglong greatest = GreatestKeyTaken(table, column, width, scope, db);
    if (greatest >= allNines(width))
        return {};
    return padded(greatest + 1, width);
}

QString NextKey(const QString &table, const QString &column, int width, const KeyScope &scope,
                const QSqlDatabase &db)
{
    const QString connection = db.connectionName();
    const bool inUnit = InUnitOfWork(connection);
    const QString counter = connection + QLatin1Char('\n') + table.toUpper() + QLatin1Char('\n') + column.toUpper()
                            + QLatin1Char('\n') + scope.value;
    if (inUnit) {
        // The unit holds the mark's row: no other station hands out a number
        // of this series until it ends.
        const auto counted = g_counted.find(counter);
        if (counted != g_counted.end()) {
            if (counted->last >= allNines(width))
                throw KeyRangeFull();
            ++counted->last;
            counted->pending = true;
            g_handedOut.insert(counter, HandedOut{markRow(table, column, scope), counted->last});
            return padded(counted->last, width);
        }
    }
    const qlonglong passed =
        inUnit && UnitOfWorkRetriedAfterDuplicateKey() ? g_handedOutBefore.value(counter).last : 0;
    const qlonglong before = raiseMark(table, column, width, scope, 1, db, passed);
    if (before >= allNines(width))
        throw KeyRangeFull();
    const qlonglong number = before + 1;
    if (inUnit) {
        g_counted.insert(counter, Counted{markCondition(table, column, scope), number, false});
        g_handedOut.insert(counter, HandedOut{markRow(table, column, scope), number});
    }
    return padded(number, width);
}

KeyBlock ClaimKeyBlock(const QString &table, const QString &column, int width, int count, const KeyScope &scope,
                       const QSqlDatabase &db)
{
    KeyBlock block;
    block.width = width;
    const auto claim = [&] {
        RunUnitOfWork(
            [&] {
                const qlonglong before = raiseMark(table, column, width, scope, qMax(count, 1), db);
                if (before >= allNines(width))
                    throw KeyRangeFull();
                block.next = before + 1;
                block.last = qMin(before + qMax(count, 1), allNines(width));
            },
            db);
    };
    for (int attempt = 1;; ++attempt) {
        try {
            claim();
            return block;
        } catch (const SaveUnconfirmed &e) {
            // Whether the block landed cannot be told: a block lost is only
            // a gap in the series, so another is claimed. Nothing of the
            // caller's waits on this one, so it is never looked up again.
            if (attempt == 3)
                throw DbError(DbError::FailureOf(e.nativeCode()), e.serverText(), e.nativeCode(), e.statement());
        }
    }
}

void GiveBackKeyBlockRest(const QString &table, const QString &column, const KeyBlock &block, const KeyScope &scope,
                          const QSqlDatabase &db)
{
    if (block.isEmpty())
        return;
    // The mark at the block's last number: every number after the block's
    // next is still unused, here and on every station.
    const QString giveBack = QStringLiteral("Update ") + kKeyMarksTable + QStringLiteral(" Set ULT = ")
                             + QString::number(block.next - 1) + QStringLiteral(" Where ")
                             + markCondition(table, column, scope) + QStringLiteral(" and ULT = ")
                             + QString::number(block.last);
    try {
        RunUnitOfWork([&] { RunSql(giveBack, db); }, db);
    } catch (const DbError &) {
        // Not given back, or not known to be: the rest stays a gap.
    }
}

QString KeyBlock::take()
{
    if (next > last)
        return {};
    return padded(next++, width);
}

void KeySeriesInUnit::Forget()
{
    g_counted.clear();
    g_handedOutBefore = std::exchange(g_handedOut, {});
}

void KeySeriesInUnit::PassOver(const QSqlDatabase &db)
{
    QStringList raises;
    for (const HandedOut &h : std::as_const(g_handedOut))
        // The series may have no mark yet: the unit's own was undone with it.
        raises << QStringLiteral("Insert Into ") + kKeyMarksTable + QStringLiteral(" (TAB, COL, ESC, ULT) Values (")
                      + h.markRow + QStringLiteral(", ") + QString::number(h.last)
                      + QStringLiteral(") On Duplicate Key Update ULT = Greatest(ULT, Values(ULT))");
    g_handedOut.clear();
    if (raises.isEmpty())
        return;
    try {
        RunUnitOfWork(
            [&] {
                for (const QString &raise : std::as_const(raises))
                    RunSql(raise, db);
            },
            db);
    } catch (const DbError &) {
        // Not kept: the next press meets the same number, and is refused the same way.
    }
}

QStringList KeySeriesInUnit::PendingMarks()
{
    QStringList marks;
    for (const Counted &c : std::as_const(g_counted))
        if (c.pending)
            marks << QStringLiteral("Update ") + kKeyMarksTable + QStringLiteral(" Set ULT = Greatest(ULT, ")
                         + QString::number(c.last) + QStringLiteral(") Where ") + c.markCondition;
    g_counted.clear();
    return marks;
}
