#include "key_series.h"

#include "sql.h"
#include "unit_of_work.h"

#include <QHash>

namespace {

const QString kMarks = QStringLiteral("ORBEX_NUMERACAO");

// A number counted on inside the unit of work under way, its mark's row
// locked by the unit since the first one.
struct Counted {
    QString markCondition;
    qlonglong last = 0;
    bool pending = false; // counted past what the mark holds
};

thread_local QHash<QString, Counted> g_counted;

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

QString scopeWhere(const KeyScope &scope)
{
    if (scope.isEmpty())
        return {};
    return QStringLiteral(" Where ") + scope.column + QStringLiteral(" = ") + SqlQuote(scope.value);
}

// The greatest number stored, as a number: text that is no number (a row
// typed by hand) counts as none, as it always did.
QString storedGreatest(const QString &column)
{
    const QString greatest = QStringLiteral("Trim(Max(") + column + QStringLiteral("))");
    return QStringLiteral("If(") + greatest + QStringLiteral(" Rlike '^[0-9]{1,18}$', Cast(") + greatest
           + QStringLiteral(" As Unsigned), 0)");
}

} // namespace

QString GreatestKeyTakenExpression(const QString &table, const QString &column, const KeyScope &scope)
{
    return QStringLiteral("Greatest(Coalesce((Select ULT From ") + kMarks + QStringLiteral(" Where ")
           + markCondition(table, column, scope) + QStringLiteral("), 0), Coalesce((Select ")
           + storedGreatest(column) + QStringLiteral(" From ") + table + scopeWhere(scope) + QStringLiteral("), 0))");
}

qlonglong GreatestKeyTaken(const QString &table, const QString &column, const KeyScope &scope,
                           const QSqlDatabase &db)
{
    QSqlQuery q = RunSql(QStringLiteral("Select ") + GreatestKeyTakenExpression(table, column, scope), db);
    return q.next() ? q.value(0).toLongLong() : 0;
}

QString PeekNextKey(const QString &table, const QString &column, int width, const KeyScope &scope,
                    const QSqlDatabase &db)
{
    const qlonglong greatest = GreatestKeyTaken(table, column, scope, db);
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
            return padded(counted->last, width);
        }
    }
    // The mark raised and the number read in one statement: the row's lock
    // makes a second station's allocation wait until this unit ends, the
    // greatest number stored is read as the lock is granted.
    const QString raise = QStringLiteral("Insert Into ") + kMarks + QStringLiteral(" (TAB, COL, ESC, ULT) Select ")
                          + SqlQuote(table.toUpper()) + QStringLiteral(", ") + SqlQuote(column.toUpper())
                          + QStringLiteral(", ") + SqlQuote(scope.value) + QStringLiteral(", Last_Insert_Id(")
                          + storedGreatest(column) + QStringLiteral(" + 1) From ") + table + scopeWhere(scope)
                          + QStringLiteral(" On Duplicate Key Update ULT = Last_Insert_Id(Greatest(ULT + 1, "
                                           "Values(ULT)))");
    QSqlQuery q = RunSql(raise, db);
    qlonglong number = q.lastInsertId().toLongLong();
    if (number <= 0) {
        QSqlQuery again = RunSql(QStringLiteral("Select Last_Insert_Id()"), db);
        number = again.next() ? again.value(0).toLongLong() : 0;
    }
    if (number > allNines(width))
        throw KeyRangeFull();
    if (inUnit)
        g_counted.insert(counter, Counted{markCondition(table, column, scope), number, false});
    return padded(number, width);
}

QStringList ClaimKeyStatements(const QString &table, const QString &column, const QString &key,
                               const KeyScope &scope)
{
    const QString number = QString::number(key.trimmed().toLongLong());
    const QString series = SqlQuote(table.toUpper()) + QStringLiteral(", ") + SqlQuote(column.toUpper());
    // One statement, a single look at the mark's row: the series' guard row
    // (its owner's key with a star, made here when missing) comes first;
    // then the mark is raised to the key, or, when the key was handed out
    // already, the mark's row is moved onto the guard row's key, which fails
    // as a duplicate key. The guard row itself is left as it is. A key the
    // table holds already fails at the row's own insert; the table is not
    // read here, since a read of it inside this statement would lock its
    // last rows against every other station's insert until the unit ends.
    return {QStringLiteral("Insert Into ") + kMarks + QStringLiteral(" (TAB, COL, ESC, ULT) Values (") + series
            + QStringLiteral(", ") + SqlQuote(scope.value + QLatin1Char('*')) + QStringLiteral(", 0), (") + series
            + QStringLiteral(", ") + SqlQuote(scope.value) + QStringLiteral(", ") + number
            + QStringLiteral(") On Duplicate Key Update ESC = If(Right(ESC, 1) = '*' or ULT < Values(ULT), ESC, "
                             "Concat(ESC, '*')), ULT = Greatest(ULT, Values(ULT))")};
}

void KeySeriesInUnit::Forget()
{
    g_counted.clear();
}

QStringList KeySeriesInUnit::PendingMarks()
{
    QStringList marks;
    for (const Counted &c : std::as_const(g_counted))
        if (c.pending)
            marks << QStringLiteral("Update ") + kMarks + QStringLiteral(" Set ULT = Greatest(ULT, ")
                         + QString::number(c.last) + QStringLiteral(") Where ") + c.markCondition;
    g_counted.clear();
    return marks;
}
