// The template's child lists: what a command and a write from a list of rows
// under the form's record do when another station deleted the row, or the
// record, since the list was read.
#include "maintenance_form.h"

#include "common/db.h"
#include "common/unit_of_work.h"
#include "common/widgets/message_service.h"

bool MaintenanceForm::ChildRowGoneRefused(const QString &recordKey, const ChildRow &child,
                                          const std::function<void()> &relist)
{
    bool recordStored = true;
    bool childStored = true;
    // A failure to ask was shown: the command goes no further either.
    if (!Guarded([&] {
            recordStored = RecordStored(recordKey);
            childStored = recordStored && RowStored(child.table, child.condition);
        }))
        return true;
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
            if (!child.table.isEmpty())
                LockStoredRow(child.table, child.condition);
            writes();
        });
    } catch (const RowGone &) {
        TellChildRowGone(recordGone, relist);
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
