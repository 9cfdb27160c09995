/*
 * Deletes one row in a unit of work: lock it, look for references, run the caller's hook, delete;
 * a reference found skips the last two.
 */
#include "row_deletion.h"

#include "common/sql.h"
#include "common/unit_of_work.h"

#include <QSqlQuery>

bool DeleteUnreferencedRow(const QString &table, const QString &keyColumn, const QString &key,
                           const QStringList &references, const std::function<void()> &beforeWrite,
                           const QSqlDatabase &db)
{
    // The same condition is put to the row's table and to each reference, so the key column must
    // bear one name in them all.
    const QString condition = keyColumn + QStringLiteral(" = ") + SqlQuote(key);
    bool referenced = false;
    RunUnitOfWork(
        [&] {
            // The same lock a settlement takes first: one under way ends
            // before the references are asked, and none starts until the
            // deletion is written.
            LockStoredRow(table, condition, db);
            // Reset inside the unit, so that a repeated run starts without an earlier run's
            // answer.
            referenced = false;
            for (const QString &reference : references) {
                if (RunSql(QStringLiteral("Select * From ") + reference + QStringLiteral(" Where (") + condition
                               + QStringLiteral(") lock in share mode"),
                           db)
                        .next()) {
                    // The return leaves only the lambda; this flag carries the refusal out to the
                    // caller.
                    referenced = true;
                    return;
                }
            }
            if (beforeWrite)
                beforeWrite();
            RunSql(QStringLiteral("Delete From ") + table + QStringLiteral(" Where ") + condition, db);
        },
        db);
    return !referenced;
}
