// The maintenance form: its wording and list queries, the rows of its list and
// the record the page shows, and the guards every command goes through
// (database failures, rows gone, rights).
#include "maintenance_form.h"

#include "app/access_control.h"
#include "app/authorization_prompt.h"
#include "app/data_module.h"
#include "app/record_lookup.h"
#include "common/app_state.h"
#include "common/clock.h"
#include "common/db.h"
#include "common/errors.h"
#include "common/sql.h"
#include "common/unit_of_work.h"
#include "common/widgets/edit_mask.h"
#include "common/widgets/error_message.h"
#include "common/widgets/float_edit.h"
#include "common/widgets/lookup_pair.h"
#include "common/widgets/message_service.h"
#include "common/widgets/screen_fit.h"
#include "common/widgets/tab_chain.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "common/report/list_pages.h"
#include "common/report/report_preview.h"
#include "common/widgets/grid_fit.h"
#include "common/report/row_source.h"


// --- wording and queries ----------------------------------------------------

QString Worded(const QString &text, const QString &subject, const QString &article)
{
    QString s = text;
    s.replace(QStringLiteral("{NONE}"), article.trimmed() == QLatin1String("a") ? QStringLiteral("Nenhuma")
                                                                                 : QStringLiteral("Nenhum"));
    s.replace(QStringLiteral("{TIP}"), article);
    s.replace(QStringLiteral("{DES_S}"), subject);
    return s;
}

QString MaintenanceForm::Expand(const QString &text, const QString &key) const
{
    if (!text.contains(QLatin1Char('{')))
        return text;
    QString s = text;
    s.replace(QStringLiteral("{TIPS}"), TIPS);
    s = Worded(s, DES_S, TIP);
    s.replace(QStringLiteral("{DES}"), DES);
    s.replace(QStringLiteral("{FORM}"), m_d.formKey);
    s.replace(QStringLiteral("{KEY}"), key);
    return s;
}

SearchItem MaintenanceForm::CurrentSearchItem() const
{
    const int i = CB_FIELD->currentIndex();
    if (i >= 0 && i < m_d.searchItems.size())
        return m_d.searchItems.at(i);
    if (!m_d.searchItems.isEmpty())
        return m_d.searchItems.first();
    SearchItem key;
    key.column = m_d.keyColumn;
    return key;
}

QString MaintenanceForm::SearchColumn() const
{
    return CurrentSearchItem().column;
}

QString MaintenanceForm::SearchText() const
{
    return MaskedText(EditPESQ);
}

QString MaintenanceForm::ListQuery() const
{
    return ListStatement(CurrentSearchItem(), SearchText(), RG_QLQ->isChecked());
}

QString MaintenanceForm::TypedDateAsStored(const QString &ddmmyyyy)
{
    const QString d = ddmmyyyy.trimmed();
    if (d.size() != 10)
        return {};
    return d.mid(6, 4) + QLatin1Char('-') + d.mid(3, 2) + QLatin1Char('-') + d.left(2);
}

QString MaintenanceForm::SearchPattern(const QString &text, bool anywhere)
{
    // A backslash typed stands for itself; "%" and "_" stay wildcards.
    return SqlLikePattern(text, anywhere);
}

QString MaintenanceForm::ListStatement(const SearchItem &item, const QString &typedText, bool anywhere) const
{
    const QString text = item.date ? TypedDateAsStored(typedText) : typedText;
    const QString first = text.isEmpty() ? m_d.plainSelect
                                         : m_d.filteredOpening + item.column + QStringLiteral(" LIKE ")
                                               + SearchPattern(text, anywhere) + QStringLiteral(")");
    return first + QLatin1Char('\n') + QStringLiteral("Order By ") + item.column;
}

// --- rows -----------------------------------------------------------------

int MaintenanceForm::Row() const
{
    const QModelIndex i = G_LISTA->currentIndex();
    return i.isValid() ? i.row() + 1 : 1;
}

int MaintenanceForm::RowCount() const
{
    return m_model->rowCount() + 1;
}

void MaintenanceForm::SetRow(int row)
{
    row = qBound(1, row, RowCount() - 1);
    const int before = G_LISTA->currentIndex().isValid() ? G_LISTA->currentIndex().row() + 1 : -1;
    const QModelIndex target = m_model->index(row - 1, 0);
    m_settingRow = true;
    G_LISTA->selectionModel()->setCurrentIndex(
        target, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_settingRow = false;
    G_LISTA->scrollTo(target);
    if (before != row && !m_rowLoadHeld)
        G_LISTAClick();
}

QString MaintenanceForm::Cell(int column, int row) const
{
    return m_model->Cell(column, row);
}

QString MaintenanceForm::CurrentKey() const
{
    return m_model->Cell(0, Row());
}

QString MaintenanceForm::ShownKey() const
{
    // A register that reads its row only for the edit page (the general
    // register) leaves the key box empty on the list page: there the list's
    // row is the record the clerk chose.
    const QString shown = EditCOD->text().trimmed();
    return shown.isEmpty() ? CurrentKey() : shown;
}

int MaintenanceForm::ListedRowOf(const QString &key) const
{
    if (key.isEmpty())
        return 0;
    if (CurrentKey() == key)
        return Row();
    const qsizetype at = m_model->SetKeys().indexOf(key);
    return at >= 0 ? int(at) + 1 : 0;
}

bool MaintenanceForm::ShowRecord(const QString &key)
{
    if (key.isEmpty() || !RecordStored(key))
        return false;
    ShowRowAsStored(key);
    // The list's highlight is on the record's row, or on none: a row left
    // highlighted would claim to be what the page shows.
    if (const int row = ListedRowOf(ShownKey()); row > 0) {
        QScopedValueRollback hold(m_rowLoadHeld, true);
        SetRow(row);
    } else {
        G_LISTA->selectionModel()->clearSelection();
    }
    return true;
}

bool MaintenanceForm::InEditMode() const
{
    return !GB_PESQ->isEnabled();
}

// --- error handling and rights ---------------------------------------------

bool MaintenanceForm::Guarded(const std::function<void()> &work)
{
    bool full = false;
    bool gone = false;
    bool changed = false;
    bool followUpFailed = false;
    const bool ran = RunShowingErrors([&] {
        try {
            work();
        } catch (const KeyRangeFull &) {
            full = true;
        } catch (const RowGone &) {
            gone = true;
        } catch (const RowChanged &) {
            changed = true;
        } catch (const DbError &e) {
            // After a save that landed: told once, as no failure of the save.
            if (!ToldAfterSave(e))
                throw;
            followUpFailed = true;
        }
    });
    if (full)
        ShowWarning(RegisterFullMessage(DES));
    if (gone)
        TellRowGone();
    if (changed)
        TellRowChanged();
    return ran && !full && !gone && !changed && !followUpFailed;
}

bool MaintenanceForm::ShownRecordGoneRefused()
{
    // A page that shows no record (one found gone, a reading that failed)
    // stands for the list's row, which a gone record leaves behind.
    const QString key = ShownKey().isEmpty() ? CurrentKey() : ShownKey();
    bool known = false;
    bool stored = true;
    // Telling a gone row may read its page; a failure to read it was shown.
    // A list read whole, or one whose page was read before the deletion,
    // still shows the row: only the record read by its key tells.
    if (!Guarded([&] {
            const int row = ListedRowOf(key);
            known = row > 0 && m_model->IsGone(row);
            stored = known || key.isEmpty() || RecordStored(key);
        }))
        return true;
    if (known)
        ShowWarning(goneMessage(key));
    else if (!stored)
        TellRowGone(key);
    else if (m_seenRowListedOtherwise && m_seenRow && m_seenRow->key == key) {
        // The row the clerk chose on the list is not the one stored (or
        // cannot be told from it): told before any command (Baixar among
        // them) opens or acts on it.
        TellRowChanged(key, m_seenRowUnvouched ? kRowNotVouchedFor : kChangedElsewhere);
        return true;
    }
    return known || !stored;
}

void MaintenanceForm::TellRowGone(const QString &key)
{
    const QString gone = !key.isEmpty() ? key : !ShownKey().isEmpty() ? ShownKey() : CurrentKey();
    ShowWarning(goneMessage(gone));
    PairExitsHeld hold(this);
    if (InEditMode())
        AtivarButoes();
    PC_CAD->setCurrentWidget(TS_LIS);
    // The page shows the row as now stored (nothing), not what was typed
    // for a record that no longer exists.
    Guarded([this] {
        RereadListedRows(false);
        ShowRowAsStored(CurrentKey());
    });
}

QString MaintenanceForm::RowCondition(const QString &key) const
{
    return m_d.keyColumn + QStringLiteral(" = ") + SqlQuote(key);
}

bool MaintenanceForm::RecordStored(const QString &key)
{
    if (m_d.table.isEmpty() || m_d.keyColumn.isEmpty())
        return true;
    return RowStored(m_d.table, RowCondition(key));
}

void MaintenanceForm::AlterShownRecord()
{
    if (!ShownRecordGoneRefused() && !ShownRecordChangedRefused())
        B_ALTERARClick();
}

void MaintenanceForm::DeleteShownRecord()
{
    if (!ShownRecordGoneRefused() && !ShownRecordChangedRefused())
        B_EXCLUIRClick();
}

QString MaintenanceForm::AuthorisedRecord(const QString &right, const QString &recordId, const QString &operation,
                                          const QString &refusalText)
{
    if (ShownRecordGoneRefused() || ShownRecordChangedRefused())
        return {};
    bool authorised = false;
    Guarded([&] {
        authorised = RequestAuthorisation(this, m_d.formKey, right, m_d.logKey, recordId, operation, refusalText);
    });
    const QString key = authorised ? ShownKey() : QString();
    if (key.isEmpty() || ShownRecordGoneRefused() || ShownRecordChangedRefused()) {
        // Nothing of the authorised action is left to log: the authoriser's
        // row goes with the clerk's, and the clerk's with the write.
        DropAuthorisedAction();
        return {};
    }
    return key;
}

QString MaintenanceForm::RefusalRecordId(const QString &right) const
{
    if (right == QLatin1String("ALT") || right == QLatin1String("EXC"))
        return EditCOD->text();
    return {};
}

bool MaintenanceForm::Allowed(const QString &right)
{
    QString text = m_d.printRefusedText;
    QString operation = m_d.printRefusedOperation;
    if (right == QLatin1String("INS")) {
        text = m_d.insertRefusedText;
        operation = m_d.insertRefusedOperation;
    } else if (right == QLatin1String("ALT")) {
        text = m_d.alterRefusedText;
        operation = m_d.alterRefusedOperation;
    } else if (right == QLatin1String("EXC")) {
        text = m_d.deleteRefusedText;
        operation = m_d.deleteRefusedOperation;
    }
    return CheckFormPermission(m_d.formKey, right, m_d.logKey, RefusalRecordId(right), operation, Expand(text));
}
