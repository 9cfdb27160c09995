// What this station's own alteration leaves behind it: the list's row and
// the page stand for the row as the save stored it, so that the clerk's next
// command on it is checked against the clerk's own work.
#include "maintenance_form.h"

#include "common/unit_of_work.h"

void MaintenanceForm::noteOwnWrite(const QString &key)
{
    // Inside the save's unit, the row locked and written: exactly what this
    // clerk stored, whatever another station saves once the lock goes.
    if (!m_ownWrite || m_ownWrite->key != key.trimmed() || m_d.table.isEmpty() || m_d.keyColumn.isEmpty())
        return;
    m_ownWrite->row = StoredRowDigest(m_d.table, RowCondition(key), true);
    m_ownWrite->seen = SeenDigest(key, true);
}

bool MaintenanceForm::takeOwnWrite(const QString &key)
{
    const std::optional<OwnWrite> own = std::exchange(m_ownWrite, std::nullopt);
    if (!own || own->key != key.trimmed() || own->seen.isEmpty())
        return false;
    // The list's row was listed before the save: its cells were rewritten
    // (UpdateListRow), its digest is the one the save wrote. A list read
    // again after the save already holds the row as stored.
    const int row = ListedRowOf(own->key);
    if (row > 0)
        m_model->TakeOwnWrite(row, own->listed, own->row);
    m_seenRow = StoredRowSeen{own->key, own->seen};
    m_seenRowListedOtherwise = false;
    m_seenRowUnvouched = false;
    return true;
}
