// New, alteration and save of the billing-document forms: the codes a new
// document is proposed, the alteration refused while a settlement is locked,
// the authorised alteration and deletion, the save's checks and the engine's
// writes.
#include "billing/billing_document_form.h"

#include "app/access_control.h"
#include "common/app_state.h"
#include "common/widgets/float_edit.h"
#include "common/widgets/message_service.h"
#include "ledger/engine/posting_lock.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTabWidget>

namespace {

const QString kLocked = QStringLiteral("Registro Bloqueado!Não é possível altera-lo!");

} // namespace

// --- new, alteration, save --------------------------------------------------------

void BillingDocumentForm::ProposedCodes(QString &billingType, QString &documentType, QString &account) const
{
    if (CB_REC->isChecked()) {
        // A receipt: the seed's receipt type and document type. The type is
        // set directly, not picked: the picker refuses a type without bank
        // slips for a kind that prints them.
        billingType = QStringLiteral("000");
        documentType = QStringLiteral("004");
        account.clear();
        return;
    }
    billingType = m_defaultType;
    documentType = m_defaultDocumentType;
    account = m_defaultAccount;
}

void BillingDocumentForm::NewRowDefaults()
{
    ClearDocumentFields();
    SetChargeEditsEnabled(true);
    QString type, documentType, account;
    ProposedCodes(type, documentType, account);
    m_layout.clear();
    TIP_COB->ShowCode(type); // runs VerCobranca
    TIP_DOC->ShowCode(documentType);
    PLC->ShowCode(account);
}

void BillingDocumentForm::B_NOVOClick()
{
    MaintenanceForm::B_NOVOClick();
    if (!InEditMode() || m_editKind != 0)
        return;
    PC_CAD->setCurrentWidget(TS_CAD);
    (CB_REC->isChecked() ? PLC->CodeEdit : PAYER->CodeEdit)->setFocus(Qt::OtherFocusReason);
}

bool BillingDocumentForm::StartAlteration(const QString &key, bool authorised)
{
    m_authorisedAlteration = authorised;
    if (!BeginAlteration(key))
        return false;
    if (QWidget *lot = Field(QStringLiteral("EditLOT")))
        lot->setEnabled(false);
    // What is settled is settled: a document without an open balance keeps its charges.
    if (AmountField(QStringLiteral("EditSLD"))->TryValue().value_or(Amount()).isZero())
        for (QWidget *w : ChargeEdits())
            w->setEnabled(false);
    PAYER->CodeEdit->setFocus(Qt::OtherFocusReason);
    return true;
}

void BillingDocumentForm::B_ALTERARClick()
{
    PairExitsHeld hold(this);
    Guarded([this] {
        if (!Allowed(QStringLiteral("ALT")))
            return;
        const QString key = ShownKey();
        if (key.isEmpty())
            return;
        // The edit page reads the record stored under the key: one another
        // row took the number of is shown as stored first, not edited.
        if (!Settlements->RecordAsShown(false))
            return;
        if (DocumentSettlementLocked(key)) {
            ShowWarning(kLocked);
            return;
        }
        if (!m_kind.alterationStartLogText.isEmpty())
            WriteAccessLog(AppState().CurrentUserId, Description().logKey, key, LogOperation::Alter,
                           m_kind.alterationStartLogText);
        StartAlteration(key);
    });
}

void BillingDocumentForm::AutorizarAlterao1Click()
{
    PairExitsHeld hold(this);
    const QString key = AuthorisedRecord(QStringLiteral("ALT"), ShownKey(), LogOperation::Alter,
                                         Expand(Description().alterRefusedText));
    if (!key.isEmpty())
        Guarded([&] {
            if (Settlements->RecordAsShown(false))
                StartAlteration(key, true);
        });
}

void BillingDocumentForm::AutorizarExcluso1Click()
{
    const QString key = AuthorisedRecord(QStringLiteral("EXC"), ShownKey(), LogOperation::Delete,
                                         Expand(Description().deleteRefusedText));
    if (key.isEmpty())
        return;
    Guarded([&] {
        const QString question = Expand(Description().deleteQuestion) + QStringLiteral("\"[ ") + key
                                 + QStringLiteral(" ]\"") + Description().deleteQuestionEnd;
        if (!AskYesNo(question, kAtencao))
            return;
        const QString user = AppState().CurrentUserId;
        // The row that opens any deletion of the kind goes with this one in
        // its unit of work: a record deleted meanwhile by another station
        // leaves no row of a deletion that never was.
        QStringList logTexts;
        if (!m_kind.deletionStartLogText.isEmpty())
            logTexts << m_kind.deletionStartLogText;
        if (!m_kind.authorisedDeletionLogText.isEmpty())
            logTexts << m_kind.authorisedDeletionLogText;
        else if (m_kind.deletionStartLogText.isEmpty())
            logTexts << Expand(Description().deleteLogText);
        logTexts.removeAll(QString());
        DeleteBillingDocumentWithSettlements(key, m_kind.members, [&] {
            RequireSeenRow(key);
            for (const QString &text : std::as_const(logTexts))
                WriteAccessLog(user, Description().logKey, key, LogOperation::Delete, text);
        });
        const int row = RowAfterDeleting(key);
        m_rememberedKey.clear();
        refillAfterDelete(row);
    });
}

QString BillingDocumentForm::LayoutRefusal(const QString &layout) const
{
    if (layout == QLatin1String("1"))
        return QStringLiteral("Tipo de Cobrança informada invalida para essa Cobrança Bancária! Favor verificar.");
    return {};
}

bool BillingDocumentForm::RefuseSave(const QString &message, QWidget *focus)
{
    ShowWarning(message);
    if (focus) {
        PC_CAD->setCurrentWidget(TS_CAD);
        focus->setFocus(Qt::OtherFocusReason);
    }
    return false;
}

bool BillingDocumentForm::RequiredCodesGiven()
{
    if (m_folderId.trimmed().isEmpty())
        return RefuseSave(QStringLiteral("Pasta de Movimentação não informada! Favor verificar."), TIP_COB->CodeEdit);
    if (TIP_DOC->Code().isEmpty())
        return RefuseSave(QStringLiteral("Nenhum Tipo de Documento informado! Favor verificar."), TIP_DOC->CodeEdit);
    if (PAYER->Code().isEmpty())
        return RefuseSave(m_kind.payerMissingMessage, PAYER->CodeEdit);
    if (PLC->Code().isEmpty())
        return RefuseSave(m_kind.accountMissingMessage, PLC->CodeEdit);
    if (TIP_COB->Code().isEmpty())
        return RefuseSave(QStringLiteral("Nenhum Tipo de Cobrança informado! Favor verificar."), TIP_COB->CodeEdit);
    return true;
}

bool BillingDocumentForm::EngineAcceptsCodes()
{
    if (!ReadTypeContext())
        return RefuseSave(QStringLiteral("Pasta de Movimentação não informada! Favor verificar."), TIP_COB->CodeEdit);
    // The engine's refusals (an inactive type, a date or amount the bar code
    // cannot carry) stop the save before anything is written.
    BillingDocument doc = ScreenDocument();
    if (m_editKind == 0)
        doc.settled = Amount();
    const SlipCodes codes = GerarCodigoBarras(doc);
    if (codes.stopsSave(m_kind.caller))
        return RefuseSave(codes.shownMessage(), m_kind.caller == SlipCaller::MemberSlipForm ? nullptr : TIP_COB->CodeEdit);
    return true;
}

bool BillingDocumentForm::Validate()
{
    if (!RequiredCodesGiven())
        return false;
    VerCobranca();
    if (const QString refusal = LayoutRefusal(m_layout); !refusal.isEmpty())
        return RefuseSave(refusal, nullptr);
    if (!VerificarDataUtil())
        return false;
    EditVLRExit();
    if (!ConfirmSecondDocumentOfMonth())
        return false;
    return EngineAcceptsCodes();
}

MaintenanceForm::SaveOutcome BillingDocumentForm::OutcomeOf(const BillingDocumentWrite &w)
{
    using Kind = SaveOutcome::Kind;
    SaveOutcome outcome;
    outcome.key = w.document.key;
    outcome.message = w.message;
    outcome.unconfirmed = w.unconfirmed;
    switch (w.outcome) {
    case BillingDocumentWrite::Outcome::Written: outcome.kind = Kind::Written; break;
    case BillingDocumentWrite::Outcome::Refused:
    case BillingDocumentWrite::Outcome::Changed: outcome.kind = Kind::Refused; break;
    case BillingDocumentWrite::Outcome::Gone: outcome.kind = Kind::Gone; break;
    case BillingDocumentWrite::Outcome::RegisterFull: outcome.kind = Kind::RegisterFull; break;
    case BillingDocumentWrite::Outcome::DatabaseError: outcome.kind = Kind::Failed; break;
    case BillingDocumentWrite::Outcome::Unconfirmed: outcome.kind = Kind::Unconfirmed; break;
    }
    return outcome;
}

MaintenanceForm::SaveOutcome BillingDocumentForm::WriteInsertion()
{
    BillingDocument d = ScreenDocument();
    d.settled = Amount();
    const QString user = AppState().CurrentUserId;
    const QString logText = Expand(Description().insertLogText);
    BillingDocumentHooks hooks;
    if (!logText.isEmpty())
        hooks.beforeWrite = [&](const BillingDocument &written) {
            WriteAccessLog(user, Description().logKey, written.key, LogOperation::Insert, logText);
        };
    hooks.afterWrite = [&](const BillingDocument &written) {
        // A kind that logs no row with its save is told landed by the document itself.
        NoteNewBillingDocumentWitness(written);
        SaveChildRows(written.key, true);
    };
    return OutcomeOf(InsertBillingDocument(d, *m_typeContext, LotRule::single(), hooks));
}

MaintenanceForm::SaveOutcome BillingDocumentForm::WriteAlteration(const QString &key)
{
    BillingDocument d = ScreenDocument();
    d.key = key;
    // What was settled is the stored row's, never the screen's: a settlement
    // another station made while this page was open is kept, or the save is
    // refused when it moved what the page shows.
    BillingDocumentHooks hooks;
    // An authorised alteration is logged with its save, in its unit of work
    // (the authoriser's row with it): a page given up, or a document another
    // station deleted meanwhile, leaves no row of an alteration that never was.
    QStringList logTexts;
    if (m_authorisedAlteration)
        logTexts << m_kind.alterationAuthorisedLogText;
    logTexts << Expand(Description().alterLogText);
    logTexts.removeAll(QString());
    hooks.beforeWrite = [&](const BillingDocument &) {
        RequireSeenRow(key);
        for (const QString &text : std::as_const(logTexts))
            WriteAccessLog(AppState().CurrentUserId, Description().logKey, key, LogOperation::Alter, text);
    };
    hooks.afterWrite = [&](const BillingDocument &) { SaveChildRows(key, false); };
    return OutcomeOf(UpdateBillingDocument(d, m_loaded, *m_typeContext, m_kind.alteredColumns, hooks));
}

bool BillingDocumentForm::WriteDeletion(const QString &key)
{
    const QString recordId = DeleteRecordId(key);
    const QString user = AppState().CurrentUserId;
    return DeleteBillingDocument(key, [&] {
        RequireSeenRow(key);
        WriteDeletionLog(user, recordId);
    });
}

void BillingDocumentForm::DeletionStarting(const QString &key)
{
    if (!m_kind.deletionStartLogText.isEmpty())
        WriteAccessLog(AppState().CurrentUserId, Description().logKey, key, LogOperation::Delete,
                       m_kind.deletionStartLogText);
}

void BillingDocumentForm::UpdateListRow(const QString &key)
{
    SetChargeEditsEnabled(true);
    m_rememberedKey = key;
    B_PESQClick();
}

void BillingDocumentForm::B_CANCELARClick()
{
    // An alteration given up leaves the page on the record it was on, also
    // one the list no longer holds (settled in full under "Em Aberto").
    const QString altered = InEditMode() && EditKind() == 1 ? ShownKey() : QString();
    SetChargeEditsEnabled(true);
    MaintenanceForm::B_CANCELARClick();
    Guarded([&] { Settlements->KeepShowing(altered); });
}
