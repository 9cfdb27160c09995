#include "unit_of_work.h"

#include <QSqlError>
#include <QThread>

namespace {
thread_local int g_depth = 0;
}

bool InUnitOfWork()
{
    return g_depth > 0;
}

void RunUnitOfWork(const std::function<void()> &work, QSqlDatabase db, int attempts)
{
    // A nested unit joins the outer transaction: only the outermost commits.
    if (g_depth > 0) {
        work();
        return;
    }
    for (int attempt = 1;; ++attempt) {
        if (!db.transaction())
            throw DbError(db.lastError().databaseText().isEmpty() ? db.lastError().text()
                                                                  : db.lastError().databaseText(),
                          db.lastError().nativeErrorCode());
        ++g_depth;
        try {
            work();
            --g_depth;
            if (!db.commit())
                throw DbError(db.lastError().text(), db.lastError().nativeErrorCode());
            return;
        } catch (const DbError &e) {
            --g_depth;
            db.rollback();
            if (!(e.isDuplicateKey() || e.isLockConflict()) || attempt >= attempts)
                throw;
            QThread::msleep(static_cast<unsigned long>(attempt * 5));
        } catch (...) {
            --g_depth;
            db.rollback();
            throw;
        }
    }
}

QString NextKey(const QString &table, const QString &column, int width, const QString &where,
                const QSqlDatabase &db)
{
    QString statement = QStringLiteral("Select Max(") + column + QStringLiteral(") as ") + column
                        + QStringLiteral(" from ") + table;
    if (!where.isEmpty())
        statement += QStringLiteral(" Where ") + where;
    // The locking read makes a second station's allocation wait until this
    // transaction ends, so a number that no unique key guards (a registration
    // number, an our number, a batch number) is never handed out twice.
    // Outside a transaction the lock ends with the statement and changes nothing.
    statement += QStringLiteral(" for update");
    QSqlQuery q = RunSql(statement, db);
    qlonglong greatest = 0;
    if (q.next() && !q.value(0).isNull())
        greatest = q.value(0).toString().trimmed().toLongLong();
    const QString allNines(width, QLatin1Char('9'));
    if (greatest >= allNines.toLongLong())
        throw KeyRangeFull();
    return QString::number(greatest + 1).rightJustified(width, QLatin1Char('0'));
}
