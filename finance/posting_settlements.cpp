// The settlement page of the credit and debit postings ("&Baixas"): a new
// settlement, the list's batch, the alteration and the undo, through the
// settlement service's posting operations, on the settlement entry the
// billing documents share; and the posting's receipt.
#include "finance/posting_form.h"

#include "app/access_control.h"
#include "billing/engine/posting_lock.h"
#include "billing/engine/settlements.h"
#include "billing/settlement_entry.h"
#include "common/app_state.h"
#include "common/sql.h"
#include "common/widgets/float_edit.h"
#include "common/widgets/lookup_pair.h"
#include "common/widgets/message_service.h"
#include "finance/posting_report.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QTableView>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>

namespace {

const QString kFormKey = QStringLiteral("FLAN");
const QString kRaiseQuestion =
    QStringLiteral("Valor da baixa superior ao valor do débito.Deseja atualizar o valor do débito?");
const QString kBatchNotice = QStringLiteral(
    "Quando é selecionada a opção [ Baixar Lote ], serão baixados todos os lançamentos da Listagem conforme estão "
    "lançados, porem com o mesmo Portador, Composição de Caixa, Nº Documento e Data da Baixa! Então verifique antes "
    "de Gravar Baixa.");

// The stored amount and open balance of a posting; nothing when it is gone.
std::optional<std::pair<Amount, Amount>> StoredAmountAndBalance(const QString &key)
{
    QSqlQuery q = RunSql(QStringLiteral("Select VLR, SLD From LAN Where (ID_LAN = ") + SqlQuote(key)
                         + QStringLiteral(")"));
    if (!q.next())
        return std::nullopt;
    return std::make_pair(PostingAmount(q.value(0)), PostingAmount(q.value(1)));
}

} // namespace

void TFLAN::buildSettlementEntry(QBoxLayout *panel)
{
    P_LAN_BX = new SettlementEntry(QStringLiteral("P_LAN_BX"), m_texts.formName, P_CAD_BX);
    panel->addWidget(P_LAN_BX);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch(1);
    auto button = [this, buttons](const char *name, const QString &caption, const QString &hint) {
        auto *b = new QPushButton(caption, P_CAD_BX);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        b->setToolTip(hint);
        b->setEnabled(false);
        buttons->addWidget(b);
        return b;
    };
    B_BAIXA_DES = button("B_BAIXA_DES", QStringLiteral("Desfazer Baixa"), QStringLiteral("Desfazer Baixa"));
    B_GRAVAR_BX = button("B_GRAVAR_BX", QStringLiteral("Gravar Baixa"), QString());
    B_CANCELAR_BX = button("B_CANCELAR_BX", QStringLiteral("&Cancelar Baixa"), QStringLiteral("Cancelar Baixa"));
    panel->addLayout(buttons);

    connect(B_GRAVAR_BX, &QPushButton::clicked, this, [this] { B_GRAVAR_BXClick(); });
    connect(B_CANCELAR_BX, &QPushButton::clicked, this, [this] { B_CANCELAR_BXClick(); });
    connect(B_BAIXA_DES, &QPushButton::clicked, this, [this] { B_BAIXA_DESClick(); });
    connect(P_LAN_BX->CB_LOTE, &QCheckBox::clicked, this, [this] { CB_LOTEClick(); });
    connect(G_LISTA_BX, &QTableWidget::cellDoubleClicked, this, [this] { G_LISTA_BXDblClick(); });
}

QString TFLAN::CurrentSettlementKey() const
{
    const int row = G_LISTA_BX->currentRow();
    const QTableWidgetItem *item = row < 0 ? nullptr : G_LISTA_BX->item(row, 0);
    return item ? item->text().trimmed() : QString();
}

// --- states -------------------------------------------------------------------

void TFLAN::AtivarButoes()
{
    MaintenanceForm::AtivarButoes();
    B_FECHAR->setEnabled(true);
    B_BAIXAR->setEnabled(true);
    B_BAIXA_DES->setEnabled(true);
    B_GRAVAR_BX->setEnabled(false);
    B_CANCELAR_BX->setEnabled(false);
    G_LISTA_BX->setEnabled(true);
    P_CAD_BX->setEnabled(true);
    P_LAN_BX->setEnabled(false);
}

void TFLAN::DesativarButoes()
{
    B_BAIXAR->setEnabled(false);
    B_BAIXA_DES->setEnabled(false);
    MaintenanceForm::DesativarButoes();
}

void TFLAN::DesativarButoes_BX()
{
    PairExitsHeld hold(this);
    const QList<QWidget *> off = {B_PRIMEIRO, B_ANTERIOR, B_PROXIMO, B_ULTIMO, B_NOVO,    B_ALTERAR,
                                  B_EXCLUIR,  B_GRAVAR,   B_CANCELAR, B_IMPRIMIR, B_BAIXAR, B_FECHAR,
                                  GB_PESQ,    G_LISTA,    P_CAD,      B_BAIXA_DES};
    for (QWidget *w : off)
        w->setEnabled(false);
    const QList<QWidget *> on = {B_GRAVAR_BX, B_CANCELAR_BX, G_LISTA_BX, P_CAD_BX, P_LAN_BX};
    for (QWidget *w : on)
        w->setEnabled(true);
    PC_CAD->setCurrentWidget(TS_CAD_BX);
    // The posting as stored, with its settlements.
    G_LISTAClick();
}

void TFLAN::G_LISTA_BXClick()
{
    PairExitsHeld hold(this);
    Guarded([this] {
        const QString key = CurrentSettlementKey();
        const std::optional<Settlement> s = key.isEmpty() ? std::nullopt : ReadPostingSettlement(key);
        if (s)
            P_LAN_BX->Show(*s);
        else
            P_LAN_BX->Clear();
    });
}

void TFLAN::CB_LOTEClick()
{
    P_LAN_BX->SetAmountsEnabled(!P_LAN_BX->CB_LOTE->isChecked());
    if (P_LAN_BX->CB_LOTE->isChecked())
        ShowWarning(kBatchNotice);
}

// --- a new settlement, the list's batch, an alteration ----------------------------

void TFLAN::B_BAIXARClick()
{
    PairExitsHeld hold(this);
    Guarded([this] {
        const QString posting = EditCOD->text().trimmed();
        const QString user = AppState().CurrentUserId;
        if (posting.isEmpty() || !HasFormPermission(user, kFormKey, QStringLiteral("INS"))) {
            WriteAccessLog(user, m_texts.logKey, posting, LogOperation::Insert, m_texts.settlementRefused);
            ShowWarning(kUnauthorisedMessage);
            return;
        }
        // The first settlement of a posting: the re-listing after the save
        // only re-arms the first search.
        if (CurrentSettlementKey().isEmpty())
            m_firstSearchGuard = 0;
        m_rememberedKey = Cell(0, Row());
        m_rememberedSettlement = CurrentSettlementKey();
        DesativarButoes_BX();
        m_settlementEditKind = 0;
        // The page now shows the posting as stored: its open balance is what
        // the settlement pays, fine and interest included.
        const std::optional<Amount> balance = AmountField(QStringLiteral("EditSLD"))->TryValue();
        P_LAN_BX->Prefill(balance.value_or(Amount()));
        P_LAN_BX->CB_LOTE->setChecked(false);
        P_LAN_BX->SetAmountsEnabled(true);
        P_LAN_BX->CB_LOTE->setEnabled(CB_LAN->currentIndex() == 0);
        P_LAN_BX->POR->CodeEdit->setFocus(Qt::OtherFocusReason);
    });
}

void TFLAN::G_LISTA_BXDblClick()
{
    PairExitsHeld hold(this);
    const QString key = CurrentSettlementKey();
    if (key.isEmpty() || InEditMode())
        return;
    m_rememberedSettlement = key;
    m_settlementEditKind = 1;
    P_LAN_BX->CB_LOTE->setEnabled(false);
    DesativarButoes_BX();
}

void TFLAN::B_GRAVAR_BXClick()
{
    PairExitsHeld hold(this);
    Guarded([this] {
        PC_CAD->setCurrentWidget(TS_CAD_BX);
        if (!AcceptAmountEntries(P_LAN_BX))
            return;
        SettlementEntry *e = P_LAN_BX;
        if (!e->RequiredFilled())
            return;
        // Told before any question; the service tests the lock again under its locks.
        const std::optional<QDate> lock = HolderLockDate(e->POR->Code());
        if (DateInLockedPeriod(e->EditDAT_B->date(), lock)) {
            ShowWarning(PostingSettlementLockedMessage(*lock, e->POR->Code()));
            return;
        }
        e->ComputeNet();
        SaveSettlement(e->Typed(EditCOD->text().trimmed()));
    });
}

void TFLAN::SaveSettlement(const Settlement &typed)
{
    if (m_settlementEditKind == 1) {
        // An alteration asks no raise question and takes no key.
        if (P_LAN_BX->ShowRefusal(AlterPostingSettlement(typed)))
            return;
        AfterSettlement(typed.documentKey, typed.key);
        return;
    }
    if (m_settlementEditKind != 0)
        return;
    if (P_LAN_BX->CB_LOTE->isChecked()) {
        SettleList(typed);
        return;
    }
    const std::optional<std::pair<Amount, Amount>> stored = StoredAmountAndBalance(typed.documentKey);
    if (!stored)
        return;
    bool raise = false;
    if (typed.principal > stored->first && typed.principal > stored->second) {
        if (!AskYesNo(kRaiseQuestion)) {
            P_LAN_BX->EditVLR_B->setFocus(Qt::OtherFocusReason);
            return;
        }
        raise = true;
    }
    const SettlementResult r = RecordPostingSettlement(typed, raise);
    if (P_LAN_BX->ShowRefusal(r))
        return;
    AfterSettlement(typed.documentKey, r.settlement.key);
}

void TFLAN::SettleList(const Settlement &typed)
{
    const QString user = AppState().CurrentUserId;
    QStringList postings;
    for (int row = 1; row < RowCount(); ++row)
        if (!Cell(0, row).isEmpty())
            postings << Cell(0, row);
    int settled = 0;
    QString last = typed.documentKey;
    for (const QString &posting : postings) {
        last = posting;
        const std::optional<std::pair<Amount, Amount>> stored = StoredAmountAndBalance(posting);
        // Settled meanwhile, or gone: nothing left to pay.
        if (!stored || stored->second.cents() <= 0)
            continue;
        Settlement s = typed;
        s.key.clear();
        s.documentKey = posting;
        s.principal = stored->second;
        s.fine = s.interest = s.discount = s.fee = Amount();
        s.net = SettlementNet(s);
        EditCOD->setText(posting);
        P_LAN_BX->EditVLR_B->SetValue(s.principal);
        for (TFloatEdit *amount : {P_LAN_BX->EditVLR_BM, P_LAN_BX->EditVLR_BJ, P_LAN_BX->EditVLR_BD,
                                   P_LAN_BX->EditVLR_BT})
            amount->SetValue(Amount());
        P_LAN_BX->ComputeNet();
        // Both rows of each settlement of a batch are written in its unit of
        // work, after its key was taken and before its two statements.
        const SettlementResult r =
            RecordPostingSettlement(s, false, {}, [&](const Settlement &, const BillingDocument &) {
                WriteAccessLog(user, m_texts.logKey, posting, LogOperation::Insert, m_texts.batchInsertLog);
                WriteAccessLog(user, m_texts.logKey, posting, LogOperation::Alter, m_texts.batchAlterLog);
            });
        if (r.recorded())
            ++settled;
        else if (!P_LAN_BX->ContinueList(r, QString::number(settled) + QStringLiteral(" Lançamento(s) baixado(s).")))
            break;
    }
    AfterSettlement(last, QString());
}

void TFLAN::AfterSettlement(const QString &postingKey, const QString &settlementKey)
{
    AtivarButoes();
    m_rememberedKey = postingKey;
    m_rememberedSettlement = settlementKey;
    B_PESQClick();
    G_LISTAClick();
    P_LAN_BX->SetAmountsEnabled(true);
    P_LAN_BX->CB_LOTE->setEnabled(true);
}

void TFLAN::B_CANCELAR_BXClick()
{
    PairExitsHeld hold(this);
    AtivarButoes();
    P_LAN_BX->SetAmountsEnabled(true);
    P_LAN_BX->CB_LOTE->setEnabled(true);
    G_LISTA_BXClick();
}

// --- undo ------------------------------------------------------------------------

void TFLAN::B_BAIXA_DESClick()
{
    PairExitsHeld hold(this);
    Guarded([this] {
        const QString key = CurrentSettlementKey();
        if (key.isEmpty())
            return;
        const QString posting = EditCOD->text().trimmed();
        const QString user = AppState().CurrentUserId;
        if (!HasFormPermission(user, kFormKey, QStringLiteral("EXC"))) {
            WriteAccessLog(user, m_texts.logKey, posting, LogOperation::Delete, m_texts.undoRefused);
            ShowWarning(kUnauthorisedMessage);
            return;
        }
        const std::optional<Settlement> s = ReadPostingSettlement(key);
        if (!s)
            return;
        const std::optional<QDate> lock = HolderLockDate(s->holderId);
        if (DateInLockedPeriod(s->date, lock)) {
            ShowWarning(PostingUndoLockedMessage(*lock, s->holderId));
            return;
        }
        if (!AskYesNo(QStringLiteral("Deseja realmente desfazer a baixa do Lançamento \"[ ") + Cell(0, Row())
                      + QStringLiteral(" ]\"?")))
            return;
        const int row = RowAfterDelete(G_LISTA_BX->currentRow() + 1, G_LISTA_BX->rowCount() + 1);
        const SettlementResult r =
            UndoPostingSettlement(key, {}, [&](const Settlement &, const BillingDocument &) {
                WriteAccessLog(user, m_texts.logKey, posting, LogOperation::Alter, m_texts.undoAlterLog);
                WriteAccessLog(user, m_texts.logKey, posting, LogOperation::Delete, m_texts.undoDeleteLog);
            });
        if (P_LAN_BX->ShowRefusal(r))
            return;
        m_rememberedKey = posting;
        m_rememberedSettlement.clear();
        B_PESQClick();
        G_LISTAClick();
        if (row >= 1 && row <= G_LISTA_BX->rowCount()) {
            {
                const QSignalBlocker block(G_LISTA_BX);
                G_LISTA_BX->selectRow(row - 1);
            }
            G_LISTA_BXClick();
        }
    });
}

// --- the receipt -------------------------------------------------------------------

void TFLAN::ReciboemAberto1Click()
{
    Guarded([this] {
        const QString user = AppState().CurrentUserId;
        const QString rightsUser = AppState().CurrentUserIdCopy.isEmpty() ? user : AppState().CurrentUserIdCopy;
        const QString shown = m_texts.receiptLogsPosting ? EditCOD->text() : QString();
        if (user != kBuiltInUser && !HasFormPermission(rightsUser, kFormKey, QStringLiteral("IMP"))) {
            WriteAccessLog(user, m_texts.logKey, shown, LogOperation::Print, m_texts.receiptRefused);
            ShowWarning(kUnauthorisedMessage);
            return;
        }
        // The credit form logs the request, the debit form only a receipt made.
        if (m_texts.receiptLogsPosting)
            WriteAccessLog(user, m_texts.logKey, shown, LogOperation::Print, m_texts.receiptLog);
        const QString posting = CurrentKey();
        if (posting.isEmpty())
            return;
        TFLAN_I report(true);
        if (!m_texts.receiptLogsPosting)
            WriteAccessLog(user, m_texts.logKey, shown, LogOperation::Print, m_texts.receiptLog);
        const QDate due = qobject_cast<QDateEdit *>(Field(QStringLiteral("EditDAT_V")))->date();
        report.Receipt = ReadPostingReceipt(posting, due);
        const ListReport described = DescribedListReport();
        report.EditLOGO3 = described.EditLOGO;
        report.EditLOGO3Stretch = described.EditLOGOStretch;
        AppState().Tela = QString::fromLatin1(TFLAN_I::Name);
        report.PreviewMOD_03(this);
        AppState().Tela = m_texts.formName;
    });
}
