// The template's child lists: what a command and a write from a list of rows
// under the form's record do when another station deleted the row, or the
// record, since the list was read.
#include "maintenance_form.h"

#include "common/db.h"
#include "common/unit_of_work.h"
#include "common/widgets/message_service.h"

#include <QTableWidget>

namespace {
// Where a listed child row keeps its digest: on its first cell.
constexpr int kSeenRole = Qt::UserRole + 71;
}

void MaintenanceForm::KeepChildRowsSeen(QTableWidget *grid, const QString &table, const QString &keyColumn,
                                        const QString &condition)
{
    const QHash<QString, QString> digests = StoredRowDigests(table, keyColumn, condition);
    for (int row = 0; row < grid->rowCount(); ++row)
        if (QTableWidgetItem *cell = grid->item(row, 0))
            cell->setData(kSeenRole, digests.value(cell->text().trimmed()));
}

QString MaintenanceForm::ChildRowSeen(const QTableWidget *grid, const QString &key)
{
    for (int row = 0; row < grid->rowCount(); ++row)
        if (const QTableWidgetItem *cell = grid->item(row, 0); cell && cell->text().trimmed() == key.trimmed())
            return cell->data(kSeenRole).toString();
    return {};
}

bool MaintenanceForm::ChildRowGoneRefused(const QString &recordKey, const ChildRow &child,
                                          const std::function<void()> &relist)
{
    bool recordStored = true;
    bool childStored = true;
    bool childChanged = false;
    // A failure to ask was shown: the command goes no further either.
    if (!Guarded([&] {
            recordStored = RecordStored(recordKey);
            if (!recordStored) {
                childStored = false;
                return;
            }
            if (child.seen.isEmpty()) {
                childStored = RowStored(child.table, child.condition);
                return;
            }
            const QString stored = StoredRowDigest(child.table, child.condition);
            childStored = !stored.isEmpty();
            childChanged = childStored && stored != child.seen;
        }))
        return true;
    if (childChanged) {
        ShowWarning(kChangedElsewhere);
        Guarded(relist);
        return true;
    }
    if (childStored)
        return false;
    TellChildRowGone(!recordStored, relist);
    return true;
}

bool MaintenanceForm::WriteOntoChildRow(const QString &recordKey, const ChildRow &child,
                                        const std::function<void()> &writes, const std::function<void()> &relist)
{
    bool recordGone = false;
    try {
        RunUnitOfWork([&] {
            // The record first, as its own alteration and deletion lock it:
            // a deletion of the record under way waits, or is waited for.
            recordGone = !RowStored(m_d.table, RowCondition(recordKey), MainDb(), true);
            if (recordGone)
                throw RowGone{};
            if (!child.table.isEmpty()) {
                LockStoredRow(child.table, child.condition);
                if (!child.seen.isEmpty() && StoredRowDigest(child.table, child.condition, true) != child.seen)
                    throw RowChanged{};
            }
            writes();
        });
    } catch (const RowGone &) {
        TellChildRowGone(recordGone, relist);
        return false;
    } catch (const RowChanged &) {
        ShowWarning(kChangedElsewhere);
        Guarded(relist);
        return false;
    }
    return true;
}

void MaintenanceForm::TellChildRowGone(bool recordGone, const std::function<void()> &relist)
{
    if (recordGone) {
        // The child list's edit state ends before the record's is ended and
        // the list read again, which reads the child lists of the row shown.
        Guarded(relist);
        TellRowGone();
        return;
    }
    ShowWarning(kDeletedByAnotherStation);
    Guarded(relist);
}
