#pragma once
// Saves that write several statements (the access-log row, the new key, the
// insert, child rows) run as one unit: all of them land or none does.
#include "db.h"

#include <functional>

// Thrown by NextKey when the register's greatest key is all nines.
class KeyRangeFull : public std::runtime_error {
public:
    KeyRangeFull() : std::runtime_error("key range full") {}
};

// Runs `work` in one transaction on `db`. When the server refuses a statement
// with a duplicate key (another station took the same new key), or gives up on
// a lock held by another station (deadlock, lock wait timeout), everything is
// rolled back and `work` runs again from the start in a new transaction: under
// repeatable read a retry inside the same transaction would see the same
// greatest key. Any other error rolls back and propagates.
void RunUnitOfWork(const std::function<void()> &work, QSqlDatabase db = MainDb(), int attempts = 8);

// The greatest `column` of `table` plus one, zero-padded to `width`
// ("00001" for the first row). The greatest value is read with a locking read
// ("... for update"): inside RunUnitOfWork a second station asking for the
// same number waits until the first one's unit ends, so numbers that are not
// a primary key are never handed out twice; primary keys keep the
// duplicate-key retry as well. `where` optionally narrows the rows (a plain
// SQL condition without "Where"). Throws KeyRangeFull when the greatest key is
// all nines and DbError on a refused statement.
QString NextKey(const QString &table, const QString &column, int width,
                const QString &where = {}, const QSqlDatabase &db = MainDb());

// True while RunUnitOfWork is running `work` on this connection.
bool InUnitOfWork();
