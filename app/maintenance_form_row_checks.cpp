// What a print of one row and the writes of other engines ask of the row the
// page shows: the same check as the template's own commands, so that no path
// acts on a row the clerk did not see.
#include "maintenance_form.h"
#include "common/report/list_pages.h"

bool MaintenanceForm::ReadShownRecordAsSeen(const std::function<void(const QString &key)> &read)
{
    const QString key = ShownKey();
    // A row chosen on the list that the list showed otherwise is told here,
    // and a record gone.
    if (key.isEmpty() || ShownRecordGoneRefused())
        return false;
    bool gone = false;
    bool changed = false;
    // The row compared and what the print states read at one moment: a
    // station storing the row between the two cannot slip its figures in.
    if (!Guarded([&] {
            InConsistentSnapshot([&] {
                if (!m_d.table.isEmpty() && !m_d.keyColumn.isEmpty()) {
                    const QString stored = SeenDigest(key, false);
                    gone = stored.isEmpty();
                    changed = !gone && m_seenRow && m_seenRow->key == key && stored != m_seenRow->digest;
                }
                if (!gone && !changed)
                    read(key);
            });
        }))
        return false;
    if (gone)
        TellRowGone(key);
    else if (changed)
        TellRowChanged(key);
    return !gone && !changed;
}

bool MaintenanceForm::ShownRowStandsLocked(const QString &key)
{
    return seenRowStands(key.trimmed(), true);
}
