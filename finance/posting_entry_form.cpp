// Entry of credit and debit postings: a new posting or a series of
// installments, an alteration unless a holder lock protects its settlements,
// the deletion, and the changes another user authorises.
#include "finance/posting_form.h"

#include "app/access_control.h"
#include "app/data_module.h"
#include "ledger/due_date_questions.h"
#include "common/app_state.h"
#include "common/clock.h"
#include "common/sql.h"
#include "common/unit_of_work.h"
#include "common/widgets/combo_colours.h"
#include "common/widgets/float_edit.h"
#include "common/widgets/lookup_pair.h"
#include "common/widgets/message_service.h"
#include "finance/finance_pairs.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>

namespace {

const QString kInsertOperation = QStringLiteral("0");
const QString kAlterOperation = QStringLiteral("1");
const QString kDeleteOperation = QStringLiteral("2");

int WholeNumber(TFloatEdit *edit)
{
    return int(edit->Value().cents() / 100);
}

} // namespace

void TFLAN::FocusOn(QWidget *w)
{
    if (w && w->isEnabled()) {
        PC_CAD->setCurrentWidget(TS_CAD);
        w->setFocus(Qt::OtherFocusReason);
    }
}

PostingRecord TFLAN::PostingFromPage() const
{
    PostingRecord p;
    p.key = EditCOD->text().trimmed();
    p.type = ComboField(QStringLiteral("EditTIP"))->currentText();
    p.folderId = PMV->Code();
    p.counterpartyId = CADGER->Code();
    p.accountId = PLC->Code();
    p.documentTypeId = TIP_DOC->Code();
    p.document = LineField(QStringLiteral("EditDOC"))->text();
    p.issueDate = qobject_cast<QDateEdit *>(Field(QStringLiteral("EditDAT_E")))->date();
    p.dueDate = qobject_cast<QDateEdit *>(Field(QStringLiteral("EditDAT_V")))->date();
    p.history = FieldValue(QStringLiteral("EditHIS"));
    p.accounting = ComboField(QStringLiteral("EditCTB"))->currentText();
    p.amount = AmountField(QStringLiteral("EditVLR"))->Value();
    p.fine = AmountField(QStringLiteral("EditMUL"))->Value();
    p.interest = AmountField(QStringLiteral("EditJUR"))->Value();
    p.discount = AmountField(QStringLiteral("EditDES"))->Value();
    p.fee = AmountField(QStringLiteral("EditTXC"))->Value();
    p.settled = AmountField(QStringLiteral("EditVLR_BX"))->Value();
    p.balance = PostingBalance(p);
    p.reference = LineField(QStringLiteral("EditREF"))->text();
    p.lot = LineField(QStringLiteral("EditLOT"))->text();
    p.billingTypeId = TIP_COB->Code();
    p.ourNumber = LineField(QStringLiteral("EditNN"))->text();
    p.barCode = LineField(QStringLiteral("EditCB"))->text();
    p.barText = LineField(QStringLiteral("EditBAR"))->text();
    return p;
}

void TFLAN::SetEntryControlsEnabled(bool installments, bool amounts)
{
    RG_LOT->setEnabled(installments);
    for (const char *name : {"EditPAR_I", "EditPAR_F", "EditLOT"})
        Field(QString::fromLatin1(name))->setEnabled(installments);
    Field(QStringLiteral("EditDIAS"))->setEnabled(installments && RB_INTERVALO->isChecked());
    for (const char *name : {"EditVLR", "EditMUL", "EditJUR", "EditDES", "EditTXC"})
        Field(QString::fromLatin1(name))->setEnabled(amounts);
}

// --- new posting ------------------------------------------------------------------

void TFLAN::NewRowDefaults()
{
    ClearPage();
    ComboField(QStringLiteral("EditTIP"))->setCurrentText(m_texts.type);
    ComboField(QStringLiteral("EditCTB"))->setCurrentText(QStringLiteral("Sim"));
    RB_DIA_FIXO->setChecked(true);
    AmountField(QStringLiteral("EditDIAS"))->SetValue(Amount::fromCents(700));
    AmountField(QStringLiteral("EditPAR_I"))->SetValue(Amount::fromCents(100));
    AmountField(QStringLiteral("EditPAR_F"))->SetValue(Amount::fromCents(100));
    SetEntryControlsEnabled(true, true);
    FocusOn(TIP_DOC->CodeEdit);
    // The defaults as the parameters hold them now, with their names as
    // leaving their codes shows them.
    Guarded([] { FDados->ReadParameterDefaults(); });
    PMV->ShowCode(AppState().DefaultFolderId);
    TIP_COB->ShowCode(AppState().DefaultBillingTypeId);
}

void TFLAN::B_NOVOClick()
{
    MaintenanceForm::B_NOVOClick();
}

// --- alteration -------------------------------------------------------------------

void TFLAN::B_ALTERARClick()
{
    PairExitsHeld hold(this);
    Guarded([this] {
        if (!Allowed(QStringLiteral("ALT")))
            return;
        const QString key = ShownKey();
        if (key.isEmpty())
            return;
        // The edit page reads the posting stored under the key: one another
        // row took the number of is shown as stored first, not edited.
        if (!Settlements->RecordAsShown(false))
            return;
        // Any settlement on or before its holder's lock date forbids it.
        if (PostingSettlementLocked(key)) {
            ShowWarning(kRegistroBloqueado);
            return;
        }
        StartAlteration(key);
    });
}

bool TFLAN::StartAlteration(const QString &key)
{
    if (!BeginAlteration(key)) // shows the posting with its names and batch
        return false;
    const bool settledInFull = AmountField(QStringLiteral("EditSLD"))->Value().isZero();
    SetEntryControlsEnabled(false, !settledInFull);
    FocusOn(Field(QStringLiteral("EditDOC")));
    return true;
}

// --- saving -------------------------------------------------------------------

bool TFLAN::Validate()
{
    QString message;
    if (LookupPair *empty = FinancePairs{PMV, TIP_DOC, CADGER, PLC, TIP_COB}.FirstEmpty(&message)) {
        ShowWarning(message);
        FocusOn(empty->CodeEdit);
        return false;
    }
    if (FieldValue(QStringLiteral("EditHIS")).trimmed().isEmpty()) {
        ShowWarning(QStringLiteral("Nenhum Histórico informado! Favor verificar."));
        FocusOn(Field(QStringLiteral("EditHIS")));
        return false;
    }
    // Only the first due date is questioned.
    if (!VerificarDataUtil(qobject_cast<QDateEdit *>(Field(QStringLiteral("EditDAT_V")))->date()))
        return false;
    EditVLRExit();
    return true;
}

void TFLAN::EditVLRExit()
{
    TFloatEdit *balance = AmountField(QStringLiteral("EditSLD"));
    for (const char *name : {"EditVLR", "EditMUL", "EditJUR", "EditDES", "EditTXC", "EditVLR_BX"}) {
        const std::optional<Amount> a = AmountField(QString::fromLatin1(name))->TryValue();
        if (AmountField(QString::fromLatin1(name))->text().trimmed().isEmpty() || !a) {
            balance->SetValue(Amount());
            return;
        }
    }
    PostingRecord p;
    p.amount = *AmountField(QStringLiteral("EditVLR"))->TryValue();
    p.fine = *AmountField(QStringLiteral("EditMUL"))->TryValue();
    p.interest = *AmountField(QStringLiteral("EditJUR"))->TryValue();
    p.discount = *AmountField(QStringLiteral("EditDES"))->TryValue();
    p.fee = *AmountField(QStringLiteral("EditTXC"))->TryValue();
    p.settled = *AmountField(QStringLiteral("EditVLR_BX"))->TryValue();
    balance->SetValue(PostingBalance(p));
}

bool TFLAN::DuplicateFound(bool inserting, const QString &)
{
    const PostingRecord posting = PostingFromPage();
    if (!inserting || posting.document.isEmpty())
        return false;
    // A posting of either type with the same document, folder and counterparty.
    const QString found = DuplicateKey(QStringLiteral("Select * From LAN Where (DOC = ") + SqlQuote(posting.document)
                                           + QStringLiteral(") and (ID_PMV = ") + SqlQuote(posting.folderId)
                                           + QStringLiteral(") and (ID_CADGER = ") + SqlQuote(posting.counterpartyId)
                                           + QStringLiteral(")"),
                                       QStringLiteral("ID_LAN"));
    if (!found.isEmpty() && !AskYesNo(QStringLiteral("Nº Documento já cadastrado com o Código [ ") + found
                                      + QStringLiteral(" ]! Deseja continuar?"))) {
        FocusOn(Field(QStringLiteral("EditDOC")));
        return true;
    }
    return false;
}

MaintenanceForm::SaveOutcome TFLAN::WriteInsertion()
{
    const PostingRecord posting = PostingFromPage();
    InstallmentPlan plan;
    plan.first = WholeNumber(AmountField(QStringLiteral("EditPAR_I")));
    plan.last = WholeNumber(AmountField(QStringLiteral("EditPAR_F")));
    plan.stepping = RB_INTERVALO->isChecked() ? DueDateStep::Interval : DueDateStep::FixedDay;
    plan.intervalDays = WholeNumber(AmountField(QStringLiteral("EditDIAS")));
    const QString user = AppState().CurrentUserId;
    const QString logKey = Description().logKey;
    const QString logText = m_texts.insertLog;
    return RunSave([&](SaveOutcome &outcome) {
        RunUnitOfWork([&] {
            const QList<PostingRecord> written = InsertInstallments(posting, plan, [&](const PostingRecord &p) {
                // Before the series' first row (of each attempt): the document
                // question's reading again, under a lock.
                if (p.lot == InstallmentLot(p.key, plan.first, plan.last))
                    RecheckDuplicates();
                outcome.key = p.key;
                WriteAccessLog(user, logKey, p.key, kInsertOperation, logText);
            });
            // The log row names the series' first key, which another station
            // takes once this unit is undone, with a log row like this one.
            // The first row as written (its lot names the series and its
            // length) is this unit's own.
            if (!written.isEmpty())
                NarrowWitnessToRow(written.first().key);
        });
    });
}

MaintenanceForm::SaveOutcome TFLAN::WriteAlteration(const QString &key)
{
    PostingRecord posting = PostingFromPage();
    posting.key = key;
    const QString user = AppState().CurrentUserId;
    return RunSave([&](SaveOutcome &outcome) {
        outcome.key = key;
        // What was settled is the stored row's, never the screen's: a
        // settlement another station made while this page was open is kept,
        // or the save is refused when it moved what the page shows.
        const std::optional<PostingRecord> written =
            UpdatePosting(posting, m_loadedPosting, [&](const PostingRecord &) {
                RequireSeenRow(key);
                WriteAccessLog(user, Description().logKey, key, kAlterOperation, m_texts.alterLog);
            });
        if (!written) {
            outcome.kind = SaveOutcome::Kind::Refused;
            outcome.message = kChangedByAnotherStation;
        }
    });
}

void TFLAN::Saved(const QString &key, bool inserting)
{
    // A series from a first number above its last writes nothing.
    if (inserting && !key.isEmpty())
        m_lastInsertedKey = key;
}

void TFLAN::UpdateListRow(const QString &key)
{
    SetEntryControlsEnabled(true, true);
    m_rememberedKey = key;
    B_PESQClick();
}

void TFLAN::B_CANCELARClick()
{
    PairExitsHeld hold(this);
    // An alteration given up leaves the page on the record it was on, also
    // one the list no longer holds (settled in full under "Em Aberto").
    const QString altered = InEditMode() && EditKind() == 1 ? ShownKey() : QString();
    AtivarButoes();
    SetEntryControlsEnabled(true, true);
    if (!m_lastInsertedKey.isEmpty()) {
        m_rememberedKey = m_lastInsertedKey;
        m_lastInsertedKey.clear();
    }
    B_PESQClick();
    Guarded([&] { Settlements->KeepShowing(altered); });
}

void TFLAN::RG_LOTClick()
{
    Field(QStringLiteral("EditDIAS"))->setEnabled(RB_INTERVALO->isChecked() && RG_LOT->isEnabled());
}

// --- deletion and authorised changes ------------------------------------------

bool TFLAN::WriteDeletion(const QString &key)
{
    const QString recordId = DeleteRecordId(key);
    const QString user = AppState().CurrentUserId;
    return DeletePosting(key, [&] {
        RequireSeenRow(key);
        WriteDeletionLog(user, recordId);
    });
}

void TFLAN::AutorizarAlterao1Click()
{
    PairExitsHeld hold(this);
    const QString key =
        AuthorisedRecord(QStringLiteral("ALT"), ShownKey(), kAlterOperation, m_texts.authorisedAlterRefused);
    if (key.isEmpty())
        return;
    Guarded([&] {
        if (!Settlements->RecordAsShown(false))
            return;
        // No lock test: the authorising user vouches for the change.
        if (StartAlteration(key))
            EditTIPClick();
    });
}

void TFLAN::EditTIPClick()
{
    QComboBox *type = ComboField(QStringLiteral("EditTIP"));
    if (type->currentText() == QLatin1String("D"))
        ColourClosedCombo(type, QStringLiteral("white"), QStringLiteral("red"));
}

void TFLAN::AutorizarExcluso1Click()
{
    const QString key = AuthorisedRecord(QStringLiteral("EXC"), ShownKey(), kDeleteOperation,
                                         QStringLiteral("Acesso negado FLAN - Excluir Dados"));
    // No posting shown, or gone: nothing to ask about and nothing to log.
    if (key.isEmpty())
        return;
    Guarded([&] {
        if (!AskYesNo(QStringLiteral("Deseja realmente excluir o Lançamento \"[ ") + key + QStringLiteral(" ]\"?")))
            return;
        const QString user = AppState().CurrentUserId;
        const QString logKey = Description().logKey;
        // The settlements go with the posting, also inside a holder's locked period.
        // Its rows name the posting the deletion's statements delete.
        DeletePostingWithSettlements(
            key,
            [&] {
                RequireSeenRow(key);
                WriteAccessLog(user, logKey, key, kDeleteOperation, m_texts.authorisedDeleteSettlementsLog);
            },
            [&] {
                if (!m_texts.authorisedDeletePostingLog.isEmpty())
                    WriteAccessLog(user, logKey, key, kDeleteOperation, m_texts.authorisedDeletePostingLog);
            });
        const int row = RowAfterDeleting(key);
        m_rememberedKey.clear();
        refillAfterDelete(row);
    });
}

// --- keyboard -------------------------------------------------------------------

bool TFLAN::eventFilter(QObject *watched, QEvent *event)
{
    // Ctrl+T in the history puts the account's description in its place.
    if (event->type() == QEvent::KeyPress && watched == Field(QStringLiteral("EditHIS"))) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_T && (key->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
            SetFieldValue(QStringLiteral("EditHIS"), PLC->Name());
            return true;
        }
    }
    return MaintenanceForm::eventFilter(watched, event);
}
