#include "ledger/settlement_page.h"

#include "app/access_control.h"
#include "app/maintenance_form.h"
#include "common/app_state.h"
#include "common/sql.h"
#include "common/unit_of_work.h"
#include "common/widgets/error_message.h"
#include "common/widgets/float_edit.h"
#include "common/widgets/lookup_pair.h"
#include "common/widgets/message_service.h"
#include "ledger/engine/posting_lock.h"
#include "ledger/engine/settlements.h"
#include "ledger/settlement_entry.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// After an operation whose commit went unanswered, once it was looked up
// and found landed.
const QString kSettlementFound = QStringLiteral(
    "A conexão com o servidor de banco de dados foi perdida ao concluir a gravação, mas o registro foi conferido: "
    "a baixa foi gravada.");
const QString kAlterationFound = QStringLiteral(
    "A conexão com o servidor de banco de dados foi perdida ao concluir a gravação, mas o registro foi conferido: "
    "a baixa foi alterada.");
const QString kUndoFound = QStringLiteral(
    "A conexão com o servidor de banco de dados foi perdida ao desfazer a baixa, mas o registro foi conferido: "
    "a baixa foi desfeita.");

// What follows a step that was done (the record and its settlements read
// again) met a failure: said after these, once.
const QString kSettlementDone = QStringLiteral("A baixa foi gravada. O que se seguiu à gravação falhou:");
const QString kAlterationDone = QStringLiteral("A baixa foi alterada. O que se seguiu à gravação falhou:");
const QString kWholeListDone = QStringLiteral("A baixa em lote foi gravada. O que se seguiu à gravação falhou:");
const QString kUndoDone = QStringLiteral("A baixa foi desfeita. O que se seguiu à gravação falhou:");

// An undo, or an alteration, of a settlement that is no longer stored.
const QString &kSettlementGone = kSettlementUndoneElsewhere;
// A command on a record the page no longer shows once it was read again (or
// pressed on a page that showed none).
const QString kPageReadAgain =
    QStringLiteral("A página foi lida novamente do servidor: confira o registro antes de continuar.");

QString NothingSaved()
{
    return DbError(DbFailure::NotSaved, QString()).sentence();
}

} // namespace

SettlementPage::SettlementPage(SettlementPageDescription description, MaintenanceForm *form, SettlementHost *host)
    : QObject(form)
    , m_d(std::move(description))
    , m_form(form)
    , m_host(host)
{
}

void SettlementPage::Build(QBoxLayout *panel, QWidget *title, QWidget *leftOfButtons)
{
    QWidget *parent = panel->parentWidget();
    // Above all else on the page: whatever the list holds, the page says
    // whose figures and settlements it shows.
    LabelREG_BX = new QLabel(parent);
    LabelREG_BX->setObjectName(QStringLiteral("LabelREG_BX"));
    LabelREG_BX->setStyleSheet(QStringLiteral("QLabel { color: navy; font-weight: bold; padding: 2px; }"));
    LabelREG_BX->setTextFormat(Qt::PlainText);
    panel->insertWidget(0, LabelREG_BX);
    if (title)
        panel->addWidget(title);
    Entry = new SettlementEntry(m_d.entryName, m_d.telaName, parent);
    panel->addWidget(Entry);

    auto *buttons = new QHBoxLayout;
    if (leftOfButtons)
        buttons->addWidget(leftOfButtons);
    else
        buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch(1);
    auto button = [&](const char *name, const QString &caption, const QString &hint) {
        auto *b = new QPushButton(caption, parent);
        b->setObjectName(QString::fromLatin1(name));
        if (m_d.buttonHints) {
            b->setAutoDefault(false);
            b->setToolTip(hint);
            b->setEnabled(false);
        }
        buttons->addWidget(b);
        return b;
    };
    B_BAIXA_DES = button("B_BAIXA_DES", QStringLiteral("Desfazer Baixa"), QStringLiteral("Desfazer Baixa"));
    B_GRAVAR_BX = button("B_GRAVAR_BX", QStringLiteral("Gravar Baixa"), QString());
    B_CANCELAR_BX = button("B_CANCELAR_BX", QStringLiteral("Cancelar Bai&xa"), QStringLiteral("Cancelar Baixa"));
    panel->addLayout(buttons);

    connect(B_GRAVAR_BX, &QPushButton::clicked, this, [this] { B_GRAVAR_BXClick(); });
    connect(B_CANCELAR_BX, &QPushButton::clicked, this, [this] { B_CANCELAR_BXClick(); });
    connect(B_BAIXA_DES, &QPushButton::clicked, this, [this] { B_BAIXA_DESClick(); });
    connect(Entry->CB_LOTE, &QCheckBox::clicked, this, [this] { CB_LOTEClick(); });
    nameRecord();
    QAbstractItemView *list = m_host->SettlementList();
    list->installEventFilter(this);
    list->viewport()->installEventFilter(this);
}

bool SettlementPage::Typing() const
{
    return m_entryOpen && Entry->isEnabled();
}

bool SettlementPage::eventFilter(QObject *watched, QEvent *event)
{
    // While a settlement is typed the list of settlements can be read and
    // scrolled, but a click or a key on it selects nothing: the entry holds
    // what the clerk typed, not a listed settlement.
    if (!Typing())
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return watched == m_host->SettlementList()->viewport();
    case QEvent::KeyPress: {
        if (watched != m_host->SettlementList())
            break;
        const auto *key = static_cast<QKeyEvent *>(event);
        // Tab leaves the list; the form's own shortcuts are read before.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab
            || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            break;
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void SettlementPage::nameRecord()
{
    const QString record = recordKey();
    if (record.isEmpty()) {
        LabelREG_BX->setText(QStringLiteral("Nenhum registro selecionado"));
        return;
    }
    const QString payer = m_host->ShownPayer().trimmed();
    LabelREG_BX->setText(m_d.recordNoun + QStringLiteral(" Nº ") + record
                         + (payer.isEmpty() ? QString() : QStringLiteral("  —  ") + payer));
}

void SettlementPage::UpdateUndoButton()
{
    B_BAIXA_DES->setEnabled(!m_form->InEditMode() && !Typing() && !CurrentSettlementKey().isEmpty());
}

// --- the list ---------------------------------------------------------------------

QString SettlementPage::CurrentSettlementKey() const
{
    const int row = m_host->CurrentSettlementRow();
    if (row < 0 || row >= m_host->SettlementRowCount())
        return {};
    return m_host->SettlementKeyAt(row);
}

std::optional<Settlement> SettlementPage::ReadOne(const QString &key) const
{
    return m_d.book == SettlementBook::Postings ? ReadPostingSettlement(key) : ReadSettlement(key);
}

QString SettlementPage::recordKey() const
{
    return m_form->ShownKey();
}

void SettlementPage::G_LISTA_BXClick()
{
    // Called as the form shows a record too: the page names it.
    nameRecord();
    // The entry keeps what is being typed, whatever row the list moved to.
    if (Typing())
        return;
    PairExitsHeld hold(m_form);
    m_host->SettlementGuarded([this] {
        const QString key = CurrentSettlementKey();
        m_shownSettlement.reset();
        const std::optional<Settlement> s = key.isEmpty() ? std::nullopt : ReadOne(key);
        if (s)
            Entry->Show(*s);
        else
            Entry->Clear();
        m_shownSettlement = s;
    });
    UpdateUndoButton();
}

// --- states -------------------------------------------------------------------------

void SettlementPage::DesativarButoes_BX()
{
    PairExitsHeld hold(m_form);
    for (QWidget *w : m_host->WidgetsOffWhileSettling())
        w->setEnabled(false);
    m_form->UpdateRunControls();
    QList<QWidget *> on = {B_GRAVAR_BX, B_CANCELAR_BX};
    on << m_host->WidgetsOnWhileSettling() << Entry;
    for (QWidget *w : on)
        w->setEnabled(true);
    m_host->ShowSettlementTab();
    m_host->SettlementPageOpened();
}

void SettlementPage::CB_LOTEClick()
{
    Entry->SetAmountsEnabled(!Entry->CB_LOTE->isChecked());
    m_listedSet.reset();
    if (!Entry->CB_LOTE->isChecked())
        return;
    // The notice speaks of the list as it stands before the clerk: that is
    // the set the run pays. Without it (the server away) there is no list
    // to pay as shown.
    if (!m_host->SettlementGuarded([this] { m_listedSet = listedSet(); }) || !m_listedSet) {
        Entry->CB_LOTE->setChecked(false);
        Entry->SetAmountsEnabled(true);
        return;
    }
    ShowWarning(m_d.listNotice);
}

std::optional<QList<ListedRow>> SettlementPage::listedSet()
{
    // Each row as the list read it; a list whose rows never shown moved
    // since its search is read again and told, and nothing is paid.
    return m_form->ListedSetAsShown();
}

// --- a new settlement, the whole list, an alteration --------------------------------

void SettlementPage::B_BAIXARClick()
{
    PairExitsHeld hold(m_form);
    m_entryOpen = false;
    // The record the page names, whatever row the list holds.
    if (m_form->ShownRecordGoneRefused())
        return;
    m_host->SettlementGuarded([this] {
        if (!readAgainIfStale())
            return;
        const QString record = recordKey();
        const QString user = AppState().CurrentUserId;
        if (!HasFormPermission(user, m_d.formKey, QStringLiteral("INS"))) {
            WriteAccessLog(user, m_d.logKey, record, LogOperation::Insert, m_d.refusedText);
            ShowWarning(kUnauthorisedMessage);
            return;
        }
        // Nothing to settle is no refusal of a right: nothing is logged.
        if (record.isEmpty()) {
            ShowWarning(m_d.nothingToSettleText);
            return;
        }
        // The stored record decides, not a list cell that may be stale: one
        // another row took the number of is not settled, one settled in full
        // has nothing left to settle, and one settled or altered elsewhere
        // is shown as stored before the clerk types an amount for it.
        const std::optional<SeenRecord> stored = storedAsShown();
        if (!stored)
            return;
        if (stored->balance.cents() <= 0 && !stored->value.isZero()) {
            ShowWarning(m_d.alreadySettledText);
            return;
        }
        if (!m_host->ShownRecordAsRead()->SameFigures(*stored)) {
            readAgain(record, kChangedElsewhere);
            return;
        }
        // Its figures alone are not the row: one whose other columns (a
        // description) another station changed since the page or the list
        // showed it is told as well, clicked or not.
        if (m_form->ShownRecordChangedRefused())
            return;
        const Amount openBalance = stored->balance;
        if (!m_d.startLogText.isEmpty())
            WriteAccessLog(user, m_d.logKey, record, LogOperation::Insert, m_d.startLogText);
        if (m_d.firstSettlementKeepsList && CurrentSettlementKey().isEmpty())
            m_host->ArmFirstSearch();
        // The settlement is of the record the page names, whatever row the list holds.
        m_host->RememberRecord(record);
        m_rememberedSettlement = m_d.startKeepsSelectedSettlement ? CurrentSettlementKey() : QString();
        DesativarButoes_BX();
        m_editKind = 0;
        m_host->ClearSettlementSelection();
        m_seenRecord = stored;
        m_editedSettlement.reset();
        // The open balance already holds what was added or deducted.
        Entry->Prefill(m_d.book == SettlementBook::Postings ? m_host->ShownOpenBalance() : openBalance);
        Entry->CB_LOTE->setChecked(false);
        m_listedSet.reset();
        Entry->CB_LOTE->setEnabled(m_host->WholeListAllowed());
        Entry->SetAmountsEnabled(true);
        m_entryOpen = true;
        Entry->POR->CodeEdit->setFocus(Qt::OtherFocusReason);
    });
}

void SettlementPage::G_LISTA_BXDblClick()
{
    PairExitsHeld hold(m_form);
    const QString key = CurrentSettlementKey();
    if (key.isEmpty() || m_form->InEditMode())
        return;
    m_entryOpen = false;
    if (m_stale) {
        bool shown = false;
        if (!m_host->SettlementGuarded([&] { shown = readAgainIfStale(); }) || !shown)
            return;
        if (CurrentSettlementKey() != key) {
            ShowWarning(kSettlementGone);
            return;
        }
    }
    // The settlement opened is the one listed, as the clerk sees it: one
    // undone elsewhere opens nothing else in its place, one altered
    // elsewhere is shown as stored first.
    std::optional<SeenRecord> record;
    std::optional<Settlement> seen;
    if (!m_host->SettlementGuarded([&] {
            record = storedAsShown();
            if (record && !settlementAsShown(key, seen))
                record.reset();
        })
        || !record)
        return;
    m_seenRecord = record;
    m_editedSettlement = seen;
    m_rememberedSettlement = key;
    if (m_d.editShowsSettlementAtOnce)
        G_LISTA_BXClick();
    m_editKind = 1;
    if (m_d.editShowsSettlementAtOnce)
        Entry->CB_LOTE->setChecked(false);
    Entry->CB_LOTE->setEnabled(false);
    DesativarButoes_BX();
    m_entryOpen = true;
}

void SettlementPage::B_GRAVAR_BXClick()
{
    PairExitsHeld hold(m_form);
    m_host->SettlementGuarded([this] {
        m_host->ShowSettlementTab();
        if (!AcceptAmountEntries(Entry))
            return;
        if (!Entry->RequiredFilled())
            return;
        if (m_d.lockToldBeforeSave) {
            const QString holder = Entry->POR->Code();
            const std::optional<QDate> lock = HolderLockDate(holder);
            if (DateInLockedPeriod(Entry->EditDAT_B->date(), lock)) {
                ShowWarning(m_d.book == SettlementBook::Postings ? PostingSettlementLockedMessage(*lock, holder)
                                                                 : SettlementLockedMessage(*lock, holder));
                return;
            }
        }
        Entry->ComputeNet();
        const Settlement typed = Entry->Typed(recordKey());
        const bool postings = m_d.book == SettlementBook::Postings;
        // The record, and the settlement altered, must still be those the
        // entry opened on when the save locks them.
        SettlementTests tests;
        tests.record = m_seenRecord;
        if (m_editKind == 1) {
            tests.settlement = m_editedSettlement;
            // An alteration asks no raise question and takes no key.
            SettlementResult r = postings ? AlterPostingSettlement(typed, tests) : AlterSettlement(typed, tests);
            if (!settled(r, kAlterationFound))
                return;
            afterSettlement(typed.documentKey, typed.key, kAlterationDone);
            return;
        }
        if (m_editKind != 0)
            return;
        if (Entry->CB_LOTE->isChecked()) {
            settleWholeList(typed);
            return;
        }
        bool raise = false;
        if (!m_d.raiseQuestion.isEmpty()) {
            const std::optional<PostingFigures> stored = ReadPostingFigures(typed.documentKey);
            if (!stored) {
                recordGone(true);
                return;
            }
            if (typed.principal > stored->amount && typed.principal > stored->balance) {
                if (!AskYesNo(m_d.raiseQuestion)) {
                    Entry->EditVLR_B->setFocus(Qt::OtherFocusReason);
                    return;
                }
                raise = true;
            }
        }
        // Under the record's lock the row is still the one the page showed,
        // every column alike: the figures alone would let a description
        // changed since pass.
        const QString record = typed.documentKey;
        tests.rowAsSeen = [this, record] { return m_form->ShownRowStandsLocked(record); };
        SettlementResult r = postings ? RecordPostingSettlement(typed, raise, tests) : RecordSettlement(typed, tests);
        if (!settled(r, kSettlementFound))
            return;
        afterSettlement(typed.documentKey, r.settlement.key, kSettlementDone);
        m_host->SingleSettlementRecorded(typed.documentKey, r.settlement.key);
    });
}

bool SettlementPage::settled(SettlementResult &r, const QString &found, bool editing)
{
    if (!r.lostAnswer && r.outcome == SettlementResult::Outcome::NotFound) {
        recordGone(editing);
        return false;
    }
    // Not the row the clerk saw: nothing was written, and the page shows
    // what is stored before the clerk decides again.
    if (!r.lostAnswer
        && (r.outcome == SettlementResult::Outcome::Changed || r.outcome == SettlementResult::Outcome::SettlementGone)) {
        if (editing)
            leaveEditState();
        readAgain(recordKey(), r.message);
        return false;
    }
    if (!r.lostAnswer)
        return !Entry->ShowRefusal(r);
    // The answer to the commit was lost: whatever the page shows next must
    // rest on the server's word, not on a guess, or a second press would pay
    // the same amount twice.
    switch (LookUpLostSettlement(r)) {
    case SaveLookUp::Landed:
        ShowInformation(found);
        return true;
    case SaveLookUp::NotLanded:
        // The entry keeps what was typed, ready to be saved again.
        ShowError(NothingSaved());
        return false;
    case SaveLookUp::Unknown:
        ShowError(r.message);
        m_stale = true;
        if (editing)
            leaveEditState();
        return false;
    }
    return false;
}

void SettlementPage::recordGone(bool editing)
{
    // Another station deleted the record (or the settlement) since the entry
    // opened: nothing was stored, and there is nothing left to store it on.
    if (editing)
        leaveEditState();
    m_form->TellRowGone();
}

void SettlementPage::leaveEditState()
{
    // Nothing read from the server: it is away, and what the list would say
    // could contradict the message just shown.
    m_entryOpen = false;
    m_form->AtivarButoes();
    Entry->SetAmountsEnabled(true);
    Entry->CB_LOTE->setEnabled(true);
    UpdateUndoButton();
}

SettlementHook SettlementPage::logRows(const QList<SettlementLogRow> &rows, const QString &record) const
{
    if (rows.isEmpty())
        return {};
    const QString user = AppState().CurrentUserId;
    const QString logKey = m_d.logKey;
    return [rows, record, user, logKey](const Settlement &, const BillingDocument &) {
        for (const SettlementLogRow &row : rows)
            WriteAccessLog(user, logKey, record, row.operation, row.text);
    };
}

void SettlementPage::settleWholeList(const Settlement &typed)
{
    // The set the list showed, each row as it showed it: one gone or changed
    // since is passed over by the engine and counted apart.
    if (!m_listedSet)
        m_listedSet = listedSet();
    if (!m_listedSet)
        return;
    const QList<ListedRow> records = *m_listedSet;
    const bool postings = m_d.book == SettlementBook::Postings;
    ListRunSummary summary;
    summary.listed = int(records.size());
    QString last = typed.documentKey;
    // Each row's log rows name the row settled.
    SettlementHook rows;
    if (!m_d.listLogRows.isEmpty()) {
        const QList<SettlementLogRow> logRows = m_d.listLogRows;
        const QString user = AppState().CurrentUserId;
        const QString logKey = m_d.logKey;
        rows = [logRows, user, logKey](const Settlement &s, const BillingDocument &) {
            for (const SettlementLogRow &row : logRows)
                WriteAccessLog(user, logKey, s.documentKey, row.operation, row.text);
        };
    }
    std::optional<SettlementResult> lost;
    const ListStepDone done = [&](const SettlementResult &r) {
        // Told below, once looked up again: no figure of a unit whose
        // outcome is not known yet.
        if (r.lostAnswer) {
            lost = r;
            return false;
        }
        const Settlement &s = r.settlement;
        // The page stays on the last record the run settled.
        if (r.recorded())
            last = s.documentKey;
        summary.add(r);
        // Settled meanwhile, gone or changed: nothing was paid, and no
        // message of its own (one for each row of a long list would tell
        // nothing more); the summary counts it.
        if (r.outcome == SettlementResult::Outcome::NotFound || r.outcome == SettlementResult::Outcome::AlreadySettled
            || r.outcome == SettlementResult::Outcome::Changed)
            return true;
        if (postings && m_d.listShowsEachRow) {
            m_host->ShowRecordSettling(s.documentKey);
            Entry->EditVLR_B->SetValue(s.principal);
            for (TFloatEdit *amount : {Entry->EditVLR_BM, Entry->EditVLR_BJ, Entry->EditVLR_BD, Entry->EditVLR_BT})
                amount->SetValue(Amount());
            Entry->ComputeNet();
        }
        if (r.recorded())
            return true;
        // A lock or a server error holds for the rows after it too.
        return Entry->ContinueList(r, QString::number(summary.settled) + m_d.listSettledText);
    };
    if (postings)
        RecordPostingBalanceSettlements(typed, records, rows, done);
    else
        RecordBalanceSettlements(typed, records, rows, done);
    if (lost && !wholeListLanded(*lost, summary, last))
        return;
    afterSettlement(last, QString(), kWholeListDone);
    // Once the list shows the run's result: what was done, also when it
    // settled nothing.
    const QString text = summary.Text(m_d.listNoun, m_d.listNounFeminine);
    // A row left unpaid because it changed is one the clerk meant to pay.
    if (summary.refused > 0 || summary.changed > 0)
        ShowWarning(text);
    else
        ShowInformation(text);
}

bool SettlementPage::wholeListLanded(const SettlementResult &lost, ListRunSummary &summary, QString &last)
{
    switch (LookUpUnconfirmedSave(*lost.lostAnswer)) {
    case SaveLookUp::Landed:
        // The unit did what it was about to tell: its rows count as told.
        if (lost.unitSteps)
            for (const SettlementResult &r : *lost.unitSteps) {
                summary.add(r);
                last = r.settlement.documentKey;
            }
        return true;
    case SaveLookUp::NotLanded:
        // Its rows were not reached; the page keeps the list ticked, ready
        // to run again (what was settled before is passed over then).
        ShowWarning(summary.Text(m_d.listNoun, m_d.listNounFeminine) + QStringLiteral("\n\n") + NothingSaved());
        return false;
    case SaveLookUp::Unknown:
        break;
    }
    QString text = lost.message;
    // Only what was measured: the units before the lost one landed.
    if (summary.settled > 0)
        text += QStringLiteral("\n\nGravado antes da interrupção: ") + QString::number(summary.settled)
                + QLatin1Char(' ') + m_d.listNoun
                + (m_d.listNounFeminine ? QStringLiteral(" baixada(s), no valor de R$ ")
                                        : QStringLiteral(" baixado(s), no valor de R$ ")) + summary.amount.toGroupedText()
                + QLatin1Char('.');
    ShowError(text);
    m_stale = true;
    leaveEditState();
    return false;
}

bool SettlementPage::readAgainIfStale()
{
    if (!m_stale)
        return true;
    const QString record = recordKey();
    // One reading before the list's: while the server is still away the
    // command ends with this one message, and the page stays as it is.
    if (!record.isEmpty()) {
        if (m_d.book == SettlementBook::Documents)
            ReadBillingDocument(record);
        else
            ReadPostingFigures(record);
    }
    // The record the page named, read again as stored (its balance, its
    // settlements), also when the search leaves it out.
    m_host->RememberRecord(record);
    m_rememberedSettlement = CurrentSettlementKey();
    m_host->RelistAfterSettlement();
    // A reading of the list that met the server away again leaves the page
    // as stale as it was.
    m_stale = ConnectionLost(MainDb().connectionName());
    if (!m_stale)
        KeepShowing(record);
    if (m_stale || recordKey() != record) {
        if (!m_stale)
            ShowWarning(kPageReadAgain);
        return false;
    }
    return true;
}

void SettlementPage::afterSettlement(const QString &record, const QString &settlementKey, const QString &done)
{
    m_entryOpen = false;
    m_form->AtivarButoes();
    Entry->SetAmountsEnabled(true);
    Entry->CB_LOTE->setEnabled(true);
    m_host->RememberRecord(record);
    m_rememberedSettlement = settlementKey;
    relistAfterStep(done, [this, record] {
        m_host->RelistAfterSettlement();
        KeepShowing(record);
    });
}

std::optional<SeenRecord> SettlementPage::storedAsShown()
{
    const QString record = recordKey();
    const std::optional<SeenRecord> stored = ReadSeenRecord(m_d.book == SettlementBook::Postings, record);
    if (!stored) {
        m_form->TellRowGone(record);
        return std::nullopt;
    }
    const std::optional<SeenRecord> seen = m_host->ShownRecordAsRead();
    if (!seen || !seen->SameRow(*stored)) {
        readAgain(record, kChangedElsewhere);
        return std::nullopt;
    }
    return stored;
}

bool SettlementPage::RecordAsShown(bool figures)
{
    if (recordKey().isEmpty())
        return true;
    const std::optional<SeenRecord> stored = storedAsShown();
    if (!stored)
        return false;
    if (figures && !m_host->ShownRecordAsRead()->SameFigures(*stored)) {
        readAgain(recordKey(), kChangedElsewhere);
        return false;
    }
    return true;
}

bool SettlementPage::settlementAsShown(const QString &key, std::optional<Settlement> &seen)
{
    seen.reset();
    if (m_shownSettlement && m_shownSettlement->key == key)
        seen = m_shownSettlement;
    const std::optional<Settlement> stored = ReadOne(key);
    const QString record = recordKey();
    // Its key now another record's settlement: the record's own is gone.
    if (!stored || stored->documentKey != record) {
        readAgain(record, kSettlementGone);
        return false;
    }
    // A settlement the entry never showed is taken as listed.
    if (!seen)
        seen = stored;
    if (!SameSettlement(*stored, *seen)) {
        readAgain(record, kSettlementChangedElsewhere);
        return false;
    }
    return true;
}

bool SettlementPage::SettlementAsShown()
{
    const QString key = Entry->EditCOD_BX->text().trimmed();
    if (key.isEmpty())
        return true;
    std::optional<Settlement> seen;
    return settlementAsShown(key, seen);
}

void SettlementPage::readAgain(const QString &record, const QString &message)
{
    m_host->RememberRecord(record);
    m_rememberedSettlement = CurrentSettlementKey();
    m_host->SettlementGuarded([&] {
        m_host->RelistAfterSettlement();
        KeepShowing(record);
    });
    ShowWarning(message);
}

void SettlementPage::KeepShowing(const QString &record)
{
    // The search may have left the record out (settled in full under "Em
    // Aberto", or the period): the page would show the next row's figures,
    // and a "Baixar" there would settle another payer's record. It stays on
    // the record just settled until the clerk chooses another row.
    if (!record.isEmpty() && recordKey() != record)
        m_form->ShowRecord(record);
}

void SettlementPage::relistAfterStep(const QString &done, const std::function<void()> &relist)
{
    const FollowingSave following(done);
    m_host->SettlementGuarded(relist);
    // The page still shows the record as it was before the step.
    if (following.Failed())
        m_stale = true;
}

void SettlementPage::B_CANCELAR_BXClick()
{
    PairExitsHeld hold(m_form);
    m_entryOpen = false;
    // Nothing was saved: the next search runs as the user asks.
    m_host->RearmFirstSearch();
    m_form->AtivarButoes();
    Entry->SetAmountsEnabled(true);
    Entry->CB_LOTE->setEnabled(true);
    G_LISTA_BXClick();
}

// --- undo --------------------------------------------------------------------------

void SettlementPage::B_BAIXA_DESClick()
{
    PairExitsHeld hold(m_form);
    m_host->SettlementGuarded([this] {
        const QString key = CurrentSettlementKey();
        if (key.isEmpty())
            return;
        const QString record = recordKey();
        if (!CheckFormPermission(m_d.formKey, QStringLiteral("EXC"), m_d.logKey, record, LogOperation::Delete,
                                 m_form->Expand(m_d.undoRefusedText)))
            return;
        if (!readAgainIfStale())
            return;
        // The settlement undone is the one listed, of the record the page
        // names, as the clerk sees them: a record deleted is told so, one
        // another row took the number of, a settlement undone or altered
        // elsewhere are shown as stored, and nothing is undone or logged.
        const std::optional<SeenRecord> seenRecord = storedAsShown();
        if (!seenRecord)
            return;
        std::optional<Settlement> s;
        if (!settlementAsShown(key, s))
            return;
        const std::optional<QDate> lock = HolderLockDate(s->holderId);
        if (DateInLockedPeriod(s->date, lock)) {
            ShowWarning(m_d.book == SettlementBook::Postings ? PostingUndoLockedMessage(*lock, s->holderId)
                                                             : UndoLockedMessage(*lock, s->holderId));
            return;
        }
        const SettlementHook rows = logRows(m_d.undoLogRows, record);
        if (m_d.undoLogBeforeQuestion && rows)
            rows(*s, {});
        // The record the page names, whatever row the list holds.
        if (!AskYesNo(m_d.undoQuestion + QStringLiteral("\"[ ") + record + QStringLiteral(" ]\"?")))
            return;
        const int row = RowAfterDelete(m_host->CurrentSettlementRow() + 1, m_host->SettlementRowCount() + 1);
        // The settlement that row will hold, selected also when the record
        // has to be shown again.
        QStringList left;
        for (int i = 0; i < m_host->SettlementRowCount(); ++i)
            if (const QString listed = m_host->SettlementKeyAt(i); !listed.isEmpty() && listed != key)
                left << listed;
        const SettlementHook inUnit = m_d.undoLogBeforeQuestion ? SettlementHook() : rows;
        SettlementTests tests;
        tests.record = seenRecord;
        tests.settlement = s;
        SettlementResult r = m_d.book == SettlementBook::Postings ? UndoPostingSettlement(key, tests, inUnit)
                                                                  : UndoSettlement(key, tests, inUnit);
        if (!settled(r, kUndoFound, false))
            return;
        m_host->RememberRecord(record);
        m_rememberedSettlement = left.value(row - 1);
        relistAfterStep(kUndoDone, [&] {
            m_host->RelistAfterUndo(row);
            KeepShowing(record);
        });
    });
}
