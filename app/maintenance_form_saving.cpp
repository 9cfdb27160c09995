// The template's writes: the save's checks, the units of work of an
// insertion, an alteration and a deletion, and the list read again after them.
#include "maintenance_form.h"

#include "app/access_control.h"
#include "app/data_module.h"
#include "common/app_state.h"
#include "common/db.h"
#include "common/errors.h"
#include "common/sql.h"
#include "common/unit_of_work.h"
#include "common/widgets/error_message.h"
#include "common/widgets/edit_mask.h"
#include "common/widgets/float_edit.h"
#include "common/widgets/lookup_pair.h"
#include "common/widgets/message_service.h"

#include <QComboBox>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QSqlRecord>
#include <QTabWidget>

namespace {

const QString kNaoPodeExcluir = QStringLiteral("Não é possível excluir registro!");

// Before the message of a failure that followed a landed save.
const QString kInsertionDone = QStringLiteral("O registro foi incluído. O que se seguiu à gravação falhou:");
const QString kAlterationDone = QStringLiteral("O registro foi alterado. O que se seguiu à gravação falhou:");
const QString kDeletionDone = QStringLiteral("O registro foi excluído. O que se seguiu à exclusão falhou:");

// After a save whose commit went unanswered, once the row was looked up and
// showed the save had landed.
const QString kInsertionFound = QStringLiteral(
    "A conexão com o servidor de banco de dados foi perdida ao concluir a gravação, mas o registro foi conferido: "
    "ele foi incluído.");
const QString kAlterationFound = QStringLiteral(
    "A conexão com o servidor de banco de dados foi perdida ao concluir a gravação, mas o registro foi conferido: "
    "ele foi alterado.");
const QString kDeletionFound = QStringLiteral(
    "A conexão com o servidor de banco de dados foi perdida ao concluir a exclusão, mas o registro foi conferido: "
    "ele foi excluído.");

// Thrown at the end of the look after an unanswered commit, so that its unit
// of work is undone.
struct LookedUp {};

// Question and save run again at most this often when another station keeps
// saving the same values in between.
constexpr int kDuplicateRounds = 3;

} // namespace

bool MaintenanceForm::Validate()
{
    for (const FieldSpec &spec : std::as_const(m_d.fields)) {
        if (spec.requiredMessage.isEmpty())
            continue;
        bool empty = false;
        if (spec.kind == FieldKind::Amount) {
            auto *f = AmountField(spec.name);
            empty = !f || f->text().trimmed().isEmpty();
        } else if (spec.kind == FieldKind::Date) {
            empty = FieldValue(spec.name).isEmpty();
        } else {
            empty = FieldValue(spec.name).trimmed().isEmpty();
        }
        if (empty) {
            ShowWarning(Expand(spec.requiredMessage));
            FocusField(spec.name);
            return false;
        }
    }
    return true;
}

bool MaintenanceForm::DuplicateFound(bool inserting, const QString &key)
{
    for (const DuplicateCheck &check : std::as_const(m_d.duplicates)) {
        if (inserting ? !check.onInsert : !check.onAlter)
            continue;
        QStringList parts;
        for (const QString &column : check.columns) {
            QString value;
            for (const FieldSpec &spec : std::as_const(m_d.fields))
                if (spec.column.compare(column, Qt::CaseInsensitive) == 0) {
                    value = FieldValue(spec.name);
                    break;
                }
            parts << QStringLiteral("(") + column + QStringLiteral(" = ") + SqlQuote(value) + QStringLiteral(")");
        }
        QString condition = parts.join(QLatin1Char(' ') + check.joiner + QLatin1Char(' '));
        QString sql;
        if (inserting) {
            sql = QStringLiteral("Select * From ") + m_d.table + QStringLiteral(" Where ") + condition;
        } else {
            if (parts.size() > 1 && check.joiner.compare(QLatin1String("and"), Qt::CaseInsensitive) != 0)
                condition = QStringLiteral("(") + condition + QStringLiteral(")");
            sql = QStringLiteral("Select * From ") + m_d.table + QStringLiteral(" where ") + condition
                  + QStringLiteral(" and (") + m_d.keyColumn + QStringLiteral(" <> ") + SqlQuote(key)
                  + QStringLiteral(")");
        }
        const QString found = DuplicateKey(sql, m_d.keyColumn);
        if (!found.isEmpty()) {
            const QString message = !inserting && !check.alterMessage.isEmpty() ? check.alterMessage : check.message;
            ShowWarning(Expand(message, found));
            FocusField(check.focusField);
            return true;
        }
    }
    return false;
}

QString MaintenanceForm::DuplicateKey(const QString &sql, const QString &keyColumn)
{
    DataQuery &q = FDados->QAUX;
    q.Open(sql);
    const QString found = q.Eof() ? QString() : q.Text(keyColumn);
    const bool any = !q.Eof();
    q.Close();
    m_duplicateReads.append({sql, any});
    return found;
}

void MaintenanceForm::RecheckDuplicates()
{
    // A reading that found a row was refused or answered by the clerk
    // before the save began; only a row that is new since then counts.
    for (const DuplicateRead &read : std::as_const(m_duplicateReads)) {
        if (read.found)
            continue;
        QSqlQuery q = RunSql(read.sql + QStringLiteral(" for update"));
        if (q.next())
            throw DuplicateAppeared{};
    }
}

QString MaintenanceForm::InsertStatement(const QString &key) const
{
    QString sql = QStringLiteral("Insert Into ") + m_d.table + QStringLiteral(" Values (") + SqlQuote(key);
    for (const FieldSpec &spec : m_d.fields)
        if (spec.inTable && !spec.column.isEmpty())
            sql += QStringLiteral(", ") + sqlOf(spec);
    return sql + QStringLiteral(")");
}

QString MaintenanceForm::UpdateStatement(const QString &key) const
{
    QStringList pairs;
    for (const FieldSpec &spec : m_d.fields)
        if (spec.inTable && !spec.column.isEmpty())
            pairs << spec.column + QStringLiteral("=") + sqlOf(spec);
    return QStringLiteral("Update ") + m_d.table + QStringLiteral(" Set ") + pairs.join(QStringLiteral(", "))
           + QStringLiteral(" Where ") + m_d.keyColumn + QStringLiteral("=") + SqlQuote(key);
}

QString MaintenanceForm::DeleteStatement(const QString &key) const
{
    return QStringLiteral("Delete From ") + m_d.table + QStringLiteral(" Where ") + m_d.keyColumn
           + QStringLiteral(" = ") + SqlQuote(key);
}

void MaintenanceForm::SaveChildRows(const QString &, bool)
{
}

void MaintenanceForm::Saved(const QString &, bool)
{
}

QString MaintenanceForm::NewKey()
{
    return NextKey(m_d.table, m_d.keyColumn, m_d.keyWidth);
}

void MaintenanceForm::UpdateListRow(const QString &key)
{
    // The row of the record altered, whatever row is current.
    const int listed = ListedRowOf(key.trimmed());
    const int row = listed > 0 ? listed : Row();
    if (!m_model->HasRows())
        return;
    m_model->SetValue(m_d.keyColumn, row, key);
    for (const FieldSpec &spec : std::as_const(m_d.fields)) {
        if (spec.column.isEmpty())
            continue;
        const QString v = FieldValue(spec.name);
        if (spec.kind == FieldKind::Date)
            m_model->SetValue(spec.column, row, QDate::fromString(v, QStringLiteral("yyyy-MM-dd")));
        else
            m_model->SetValue(spec.column, row, v);
    }
}

void MaintenanceForm::B_GRAVARClick()
{
    PairExitsHeld hold(this);
    Guarded([this] {
        PC_CAD->setCurrentWidget(TS_CAD);
        // The amounts are read only as the user saw them accepted.
        if (!AcceptAmountEntries(this))
            return;
        if (!Validate())
            return;
        if (m_d.fullRangeTest) {
            // A deleted record keeps its number: the register is full once
            // its last number was handed out.
            if (GreatestKeyTaken(m_d.table, m_d.keyColumn, m_d.keyWidth)
                >= QString(m_d.keyWidth, QLatin1Char('9')).toLongLong()) {
                ShowWarning(RegisterFullMessage(DES));
                return;
            }
        }
        if (m_editKind == 0) {
            SaveOutcome saved;
            // A duplicate another station saved since the question is asked
            // about as if it had been there: the question runs again.
            for (int round = 1;; ++round) {
                m_duplicateReads.clear();
                if (DuplicateFound(true, QString()))
                    return;
                saved = WriteInsertion();
                if (saved.kind != SaveOutcome::Kind::DuplicateAppeared || round == kDuplicateRounds)
                    break;
            }
            if (!showSaveOutcome(saved, SaveKind::Insertion))
                return;
            FollowSave(kInsertionDone, [&] {
                EditCOD->setText(saved.key);
                m_rememberedKey = saved.key;
                Saved(saved.key, true);
                B_NOVOClick();
            });
            return;
        }
        const QString key = EditCOD->text();
        SaveOutcome saved;
        for (int round = 1;; ++round) {
            m_duplicateReads.clear();
            if (DuplicateFound(false, key))
                return;
            saved = WriteAlteration(key);
            if (saved.kind != SaveOutcome::Kind::DuplicateAppeared || round == kDuplicateRounds)
                break;
        }
        // A refusal leaves what was typed on the page; the user opens the row again.
        if (!showSaveOutcome(saved, SaveKind::Alteration))
            return;
        FollowSave(kAlterationDone, [&] { followAlteration(key); });
    });
}

void MaintenanceForm::followAlteration(const QString &key)
{
    Saved(key, false);
    AtivarButoes();
    UpdateListRow(key);
    // A list searched again may have left the record out: the page stays on
    // the record just altered.
    if (ShownKey() != key.trimmed())
        ShowRecord(key.trimmed());
    // The page shows what this station has just written: that is the row a
    // next command on it acts on.
    else
        noteSeenRow(key.trimmed());
}

void MaintenanceForm::FollowSave(const QString &done, const std::function<void()> &next)
{
    // What follows a landed save reads the server again (rights, the list,
    // a form's own steps). Its failure is no failure of the save: the clerk
    // is told the save was done, and the page leaves the edit state so that
    // the same row is not saved twice.
    const FollowingSave following(done);
    Guarded(next);
    if (following.Failed())
        AtivarButoes();
}

bool MaintenanceForm::showSaveOutcome(const SaveOutcome &outcome, SaveKind kind)
{
    switch (outcome.kind) {
    case SaveOutcome::Kind::Written:
        return true;
    case SaveOutcome::Kind::Refused:
        ShowWarning(outcome.message);
        break;
    case SaveOutcome::Kind::RegisterFull:
        // Never a key wider than the column: the register is full.
        ShowWarning(RegisterFullMessage(DES));
        break;
    case SaveOutcome::Kind::Failed:
        ShowError(outcome.message);
        break;
    case SaveOutcome::Kind::Unconfirmed:
        settleUnconfirmed(kind, outcome.key,
                          outcome.unconfirmed.value_or(SaveUnconfirmed(DbFailure::SaveUnconfirmed, QString())));
        break;
    case SaveOutcome::Kind::DuplicateAppeared:
        // Saved by another station again and again between question and save.
        ShowWarning(DbError(DbFailure::SimultaneousSave, QString()).sentence());
        break;
    case SaveOutcome::Kind::Gone:
        TellRowGone();
        break;
    case SaveOutcome::Kind::Changed:
        TellRowChanged(outcome.key);
        break;
    }
    return false;
}

MaintenanceForm::SaveOutcome MaintenanceForm::RunSave(const std::function<void(SaveOutcome &)> &save)
{
    SaveOutcome outcome;
    try {
        save(outcome);
    } catch (const KeyRangeFull &) {
        outcome.kind = SaveOutcome::Kind::RegisterFull;
    } catch (const DuplicateAppeared &) {
        outcome.kind = SaveOutcome::Kind::DuplicateAppeared;
    } catch (const RowGone &) {
        outcome.kind = SaveOutcome::Kind::Gone;
    } catch (const RowChanged &) {
        outcome.kind = SaveOutcome::Kind::Changed;
    } catch (const SaveUnconfirmed &e) {
        outcome.kind = SaveOutcome::Kind::Unconfirmed;
        outcome.message = e.message();
        outcome.unconfirmed = e;
    }
    return outcome;
}

MaintenanceForm::SaveOutcome MaintenanceForm::WriteInsertion()
{
    const QString user = AppState().CurrentUserId;
    m_insertedRow = StoredRowSeen{};
    return RunSave([&](SaveOutcome &outcome) {
        RunUnitOfWork([&] {
            *m_insertedRow = {};
            outcome.key = NewKey();
            RecheckDuplicates();
            if (!m_d.insertLogText.isEmpty())
                WriteAccessLog(user, m_d.logKey, outcome.key, LogOperation::Insert, Expand(m_d.insertLogText));
            FDados->QAUX.ExecSQL(InsertStatement(outcome.key));
            SaveChildRows(outcome.key, true);
            noteInsertedRow(outcome.key);
        });
    });
}

MaintenanceForm::SaveOutcome MaintenanceForm::WriteAlteration(const QString &key)
{
    return RunSave([&](SaveOutcome &outcome) {
        outcome.key = key;
        RunUnitOfWork([&] {
            // Its update alone could not tell a row gone: one that changes
            // nothing counts no row either.
            LockRow(key);
            RequireSeenRow(key);
            RecheckDuplicates();
            if (!m_d.alterLogText.isEmpty())
                WriteAccessLog(AppState().CurrentUserId, m_d.logKey, key, LogOperation::Alter,
                               Expand(m_d.alterLogText));
            FDados->QAUX.ExecSQL(UpdateStatement(key));
            SaveChildRows(key, false);
        });
    });
}

void MaintenanceForm::B_CANCELARClick()
{
    PairExitsHeld hold(this);
    G_LISTAClick();
    B_PESQClick();
    AtivarButoes();
}

void MaintenanceForm::B_EXCLUIRClick()
{
    Guarded([this] {
        if (!Allowed(QStringLiteral("EXC")))
            return;
        // The record the page shows, whatever row the list holds: the
        // question, the deletion and its log row name it.
        const QString key = ShownKey();
        // No record shown: nothing to ask about and nothing to log.
        if (key.isEmpty())
            return;
        if (ShownRecordChangedRefused())
            return;
        DeletionStarting(key);
        if (!DeletionGuardsPass(key, false)) {
            ShowWarning(kNaoPodeExcluir);
            return;
        }
        const QString question = Expand(m_d.deleteQuestion) + QStringLiteral("\"[ ") + key + QStringLiteral(" ]\"")
                                 + m_d.deleteQuestionEnd;
        if (!AskYesNo(question, kAtencao))
            return;
        const UnitOfWorkAction deleting(UnitAction::Deletion);
        m_untoldDeletion.reset();
        bool deleted = false;
        try {
            deleted = WriteDeletion(key);
        } catch (const SaveUnconfirmed &e) {
            settleUnconfirmed(SaveKind::Deletion, key, e);
            return;
        }
        if (!deleted) {
            ShowWarning(kNaoPodeExcluir);
            return;
        }
        const int row = RowAfterDeleting(key);
        FollowSave(kDeletionDone, [&] { refillAfterDelete(row); });
    });
}

void MaintenanceForm::settleUnconfirmed(SaveKind kind, const QString &key, const SaveUnconfirmed &unconfirmed)
{
    // An insertion lost before it took a key had written nothing yet.
    const std::optional<bool> landed = kind == SaveKind::Insertion && key.isEmpty()
                                           ? std::optional<bool>(false)
                                           : lookUpSave(kind, key, unconfirmed);
    if (!landed) {
        // Whatever the form did next would meet the same absent server and
        // contradict this message with one of its own.
        ShowError(unconfirmed.message());
        if (kind != SaveKind::Deletion)
            AtivarButoes();
        else
            m_untoldDeletion = UntoldDeletion{key, unconfirmed};
        return;
    }
    if (!*landed) {
        // The page keeps what was typed, ready to be saved again.
        ShowError(DbError(DbFailure::NotSaved, QString()).sentence());
        return;
    }
    switch (kind) {
    case SaveKind::Insertion:
        ShowInformation(kInsertionFound);
        // Browse state on the new row rather than a next empty one: the clerk
        // sees the row the look found.
        FollowSave(kInsertionDone, [&] {
            EditCOD->setText(key);
            Saved(key, true);
            showListOfKey(key);
            AtivarButoes();
        });
        break;
    case SaveKind::Alteration:
        ShowInformation(kAlterationFound);
        FollowSave(kAlterationDone, [&] { followAlteration(key); });
        break;
    case SaveKind::Deletion: {
        ShowInformation(kDeletionFound);
        const int row = RowAfterDeleting(key);
        FollowSave(kDeletionDone, [&] { refillAfterDelete(row); });
        break;
    }
    }
}

std::optional<bool> MaintenanceForm::lookUpSave(SaveKind kind, const QString &key, const SaveUnconfirmed &unconfirmed)
{
    // The unit's witness names its own rows (its log row, rows of its own
    // content): what another station wrote meanwhile never passes for them.
    if (!unconfirmed.witness.isEmpty() || !unconfirmed.commitSent) {
        switch (LookUpUnconfirmedSave(unconfirmed)) {
        case SaveLookUp::Landed:
            return true;
        case SaveLookUp::NotLanded:
            return false;
        case SaveLookUp::Unknown:
            return std::nullopt;
        }
    }
    bool landed = false;
    try {
        // A unit of its own: the connection lost before it begins is opened
        // again, one lost under it is never taken for an answer, and what the
        // look wrote (an alteration run again) is undone with it.
        RunUnitOfWork(
            [&] {
                landed = SaveLanded(kind, key);
                throw LookedUp{};
            },
            MainDb(), 1);
    } catch (const LookedUp &) {
        return landed;
    } catch (const DbError &) {
    }
    return std::nullopt;
}

QString MaintenanceForm::goneMessage(const QString &key)
{
    if (!m_untoldDeletion || m_untoldDeletion->key != key || key.isEmpty())
        return kDeletedByAnotherStation;
    const SaveUnconfirmed unconfirmed = m_untoldDeletion->unconfirmed;
    m_untoldDeletion.reset();
    // Its witness names this station's own rows (its log row): another
    // station's deletion never passes for it.
    switch (LookUpUnconfirmedSave(unconfirmed)) {
    case SaveLookUp::Landed:
        return kDeletedHere;
    case SaveLookUp::NotLanded:
        return kDeletedByAnotherStation;
    case SaveLookUp::Unknown:
        break;
    }
    return kDeletedUntold;
}

bool MaintenanceForm::SaveLanded(SaveKind kind, const QString &key)
{
    // A locking read: a unit of the lost session that the server is still
    // finishing holds the row, and the look waits for its end.
    const bool there = RunSql(QStringLiteral("Select ") + m_d.keyColumn + QStringLiteral(" From ") + m_d.table
                              + QStringLiteral(" Where ") + m_d.keyColumn + QStringLiteral(" = ") + SqlQuote(key)
                              + QStringLiteral(" for update"))
                           .next();
    switch (kind) {
    case SaveKind::Insertion:
        // The key of an insertion that did not land is free again, and
        // another station's next save takes it: only the row as this save
        // wrote it tells that it landed.
        if (!there)
            return false;
        // A form's own insertion: its engine tells its row by the key.
        if (!m_insertedRow)
            return true;
        // Lost before its writes were done, the unit sent no commit.
        if (m_insertedRow->key != key)
            return false;
        return m_insertedRow->digest.isEmpty() || storedRowDigest(key) == m_insertedRow->digest;
    case SaveKind::Deletion:
        return !there;
    case SaveKind::Alteration:
        // The form's own alteration, run again inside the look, changes no
        // row exactly when the stored row already holds what was typed: the
        // server counts the rows it changed, not those it found.
        return there && RunSql(UpdateStatement(key)).numRowsAffected() == 0;
    }
    return false;
}

QString MaintenanceForm::rowDigestExpression()
{
    return RowDigestExpression(m_d.table);
}

QString MaintenanceForm::storedRowDigest(const QString &key)
{
    QSqlQuery q = RunSql(QStringLiteral("Select ") + rowDigestExpression() + QStringLiteral(" From ") + m_d.table
                         + QStringLiteral(" Where ") + m_d.keyColumn + QStringLiteral(" = ") + SqlQuote(key)
                         + QStringLiteral(" for update"));
    return q.next() ? q.value(0).toString() : QString();
}

void MaintenanceForm::noteInsertedRow(const QString &key)
{
    *m_insertedRow = {key, NarrowWitnessToRow(key)};
}

QString MaintenanceForm::NarrowWitnessToRow(const QString &key)
{
    // A form whose key does not find its row as the template asks keeps the
    // look by the key alone.
    const QString digest = storedRowDigest(key);
    if (digest.isEmpty())
        return digest;
    NarrowUnitOfWorkWitness(QStringLiteral("Select ") + m_d.keyColumn + QStringLiteral(" From ") + m_d.table
                            + QStringLiteral(" Where (") + m_d.keyColumn + QStringLiteral(" = ") + SqlQuote(key)
                            + QStringLiteral(") and (") + rowDigestExpression() + QStringLiteral(" = ")
                            + SqlQuote(digest) + QStringLiteral(")"));
    return digest;
}

bool MaintenanceForm::WriteDeletion(const QString &key)
{
    const QString recordId = DeleteRecordId(key);
    const QString user = AppState().CurrentUserId;
    const QStringList statements = DeletionStatements(key);
    bool referenced = false;
    RunUnitOfWork([&] {
        // The question may have stood on the screen while another station
        // referenced the row (settled the document, took the city for a
        // member): the guards are asked again under locks.
        LockRow(key);
        RequireSeenRow(key);
        referenced = !DeletionGuardsPass(key, true);
        if (referenced)
            return;
        WriteDeletionLog(user, recordId);
        for (const QString &statement : statements)
            FDados->QAUX.ExecSQL(statement);
    });
    return !referenced;
}

void MaintenanceForm::WriteDeletionLog(const QString &user, const QString &recordId)
{
    if (!m_d.deleteLogText.isEmpty())
        WriteAccessLog(user, m_d.logKey, recordId, LogOperation::Delete, Expand(m_d.deleteLogText));
}

void MaintenanceForm::showListOfKey(const QString &key)
{
    // The list searched on the key, the row found after a save whose answer
    // was lost selected in it; the edit page keeps what it shows.
    int index = -1;
    for (int i = 0; i < m_d.searchItems.size(); ++i)
        if (m_d.searchItems.at(i).column.compare(m_d.keyColumn, Qt::CaseInsensitive) == 0)
            index = i;
    SearchItem item;
    item.column = m_d.keyColumn;
    if (index >= 0) {
        item = m_d.searchItems.at(index);
        const QSignalBlocker blocker(CB_FIELD);
        CB_FIELD->setCurrentIndex(index);
        CB_FIELDChange();
    }
    {
        const QSignalBlocker blocker(EditPESQ);
        SetMaskedText(EditPESQ, key);
    }
    RG_INI->setChecked(true);
    m_firstSearchGuard = 1;
    m_rememberedKey = key;
    Guarded([&] {
        QScopedValueRollback hold(m_rowLoadHeld, true);
        LimparLista();
        ListRows(ListStatement(item, key, false));
    });
    PC_CAD->setCurrentWidget(TS_LIS);
}

QStringList MaintenanceForm::DeletionStatements(const QString &key) const
{
    return {DeleteStatement(key)};
}

void MaintenanceForm::LockRow(const QString &key)
{
    LockStoredRow(m_d.table, RowCondition(key));
}

void MaintenanceForm::RequireSeenRow(const QString &key)
{
    if (!seenRowStands(key.trimmed(), true))
        throw RowChanged{};
}

bool MaintenanceForm::ShownRecordChangedRefused()
{
    return changedRefused(ShownKey().isEmpty() ? CurrentKey() : ShownKey());
}

bool MaintenanceForm::changedRefused(const QString &key)
{
    bool stands = true;
    if (!Guarded([&] { stands = key.isEmpty() || seenRowStands(key, false); }))
        return true;
    if (!stands)
        TellRowChanged(key);
    return !stands;
}

void MaintenanceForm::TellRowChanged(const QString &key)
{
    const QString changed = !key.isEmpty() ? key.trimmed() : ShownKey();
    ShowWarning(kChangedElsewhere);
    PairExitsHeld hold(this);
    // What was typed goes unsaved: it was typed over a row no longer stored.
    if (InEditMode())
        AtivarButoes();
    Guarded([&] {
        const bool searched = !m_listSql.isEmpty() && m_model->Statement() == m_listSql;
        RereadListedRows(false);
        // A list that cannot be read again by key is listed again: its row
        // shows what is stored, and a click on it no longer stands for
        // another row.
        if (searched && !m_model->Paged()) {
            QScopedValueRollback hold(m_rowLoadHeld, true);
            QScopedValueRollback keep(m_rememberedKey, changed);
            ListRows(m_listSql);
        }
        if (!ShowRecord(changed))
            ShowRowAsStored(CurrentKey());
    });
}

std::optional<QList<ListedRow>> MaintenanceForm::ListedSetAsShown()
{
    ListedSetState state = ListedSetState::AsShown;
    QList<ListedRow> rows = m_model->SetListedRows(&state);
    switch (state) {
    case ListedSetState::AsShown:
        return rows;
    case ListedSetState::Moved:
        ShowWarning(kListChangedElsewhere);
        RereadListedRows(false);
        break;
    case ListedSetState::NotVouchedFor:
        ShowWarning(kListNotVouchedFor);
        break;
    }
    return std::nullopt;
}

void MaintenanceForm::ShowRowAsStored(const QString &key)
{
    LoadRow(key);
    noteSeenRow(ShownKey());
}

void MaintenanceForm::showListedRow()
{
    ShowRowAsStored(CurrentKey());
    const QString key = ShownKey();
    if (!m_seenRow || m_seenRow->key != key || CurrentKey() != key)
        return;
    const QString listed = m_model->RowDigest(Row());
    if (listed.isEmpty())
        return;
    // The page shows the row as stored; the clerk chose the list's. Until a
    // command tells the clerk, the list's is the row seen, which no stored
    // row matches: every command on it, and every write, is refused.
    const QString stored = StoredRowDigest(m_d.table, RowCondition(key));
    if (!stored.isEmpty() && stored != listed) {
        m_seenRow->digest = listed;
        m_seenRowListedOtherwise = true;
    }
}

void MaintenanceForm::noteSeenRow(const QString &key)
{
    m_seenRow.reset();
    m_seenRowListedOtherwise = false;
    if (key.isEmpty() || m_d.table.isEmpty() || m_d.keyColumn.isEmpty())
        return;
    const QString digest = SeenDigest(key, false);
    // A row not stored is not seen: the commands on it are told it is gone.
    if (!digest.isEmpty())
        m_seenRow = StoredRowSeen{key, digest};
}

QString MaintenanceForm::SeenDigest(const QString &key, bool lock)
{
    return StoredRowDigest(m_d.table, RowCondition(key), lock);
}

bool MaintenanceForm::seenRowStands(const QString &key, bool lock)
{
    if (!m_seenRow || m_seenRow->key != key.trimmed() || m_d.table.isEmpty())
        return true;
    const QString stored = SeenDigest(key, lock);
    // A row gone is RowGone's to tell.
    return stored.isEmpty() || stored == m_seenRow->digest;
}

bool MaintenanceForm::DeletionGuardsPass(const QString &key, bool lockingRead)
{
    for (const DeleteGuard &guard : std::as_const(m_d.deleteGuards))
        if (!IsUnreferenced(guard.column.isEmpty() ? m_d.keyColumn : guard.column, key, guard.table, lockingRead))
            return false;
    return true;
}

QString MaintenanceForm::DeleteRecordId(const QString &key) const
{
    return key;
}

int MaintenanceForm::RowAfterDeleting(const QString &key) const
{
    const int row = ListedRowOf(key);
    return row > 0 ? RowAfterDelete(row, RowCount()) : Row();
}

void MaintenanceForm::refillAfterDelete(int row)
{
    {
        QScopedValueRollback hold(m_rowLoadHeld, true);
        LimparLista();
        ListRows(m_listSql.isEmpty() ? ListQuery() : m_listSql);
        // Row 0: the row of the remembered key, which the list has just selected.
        if (row > 0)
            SetRow(row);
    }
    G_LISTAClick();
}
