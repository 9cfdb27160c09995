// The settlement page of the credit and debit postings ("&Baixas"): the page
// written once in ledger/, told here what a posting's page says and logs,
// over this form's list of settlements; and the posting's receipt.
#include "finance/posting_form.h"

#include "app/access_control.h"
#include "common/app_state.h"
#include "common/unit_of_work.h"
#include "common/widgets/float_edit.h"
#include "common/widgets/lookup_pair.h"
#include "common/widgets/message_service.h"
#include "finance/posting_report.h"
#include "ledger/settlement_entry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

namespace {

SettlementPageDescription PostingSettlementPage(const PostingFormTexts &t)
{
    SettlementPageDescription d;
    d.book = SettlementBook::Postings;
    d.entryName = QStringLiteral("P_LAN_BX");
    d.telaName = t.formName;
    d.formKey = TFLAN::FormKey;
    d.logKey = t.logKey;
    d.recordNoun = QStringLiteral("Lançamento");
    d.buttonHints = true;
    d.refusedText = t.settlementRefused;
    d.nothingToSettleText = QStringLiteral("Nenhum Lançamento selecionado para baixar! Favor verificar.");
    d.alreadySettledText = QStringLiteral("Lançamento já baixado!");
    d.firstSettlementKeepsList = true;
    d.startKeepsSelectedSettlement = true;
    d.lockToldBeforeSave = true;
    d.raiseQuestion =
        QStringLiteral("Valor da baixa superior ao valor do débito.Deseja atualizar o valor do débito?");
    d.listNotice = QStringLiteral(
        "Quando é selecionada a opção [ Baixar Lote ], serão baixados todos os lançamentos da Listagem conforme "
        "estão lançados, porem com o mesmo Portador, Composição de Caixa, Nº Documento e Data da Baixa! Então "
        "verifique antes de Gravar Baixa.");
    d.listSettledText = QStringLiteral(" Lançamento(s) baixado(s).");
    d.listNoun = QStringLiteral("Lançamento(s)");
    // Both rows of each settlement of a batch are written in its unit of
    // work, after its key was taken and before its two statements.
    d.listLogRows = {{LogOperation::Insert, t.batchInsertLog}, {LogOperation::Alter, t.batchAlterLog}};
    d.listShowsEachRow = true;
    d.undoRefusedText = t.undoRefused;
    d.undoQuestion = QStringLiteral("Deseja realmente desfazer a baixa do Lançamento ");
    d.undoLogRows = {{LogOperation::Alter, t.undoAlterLog}, {LogOperation::Delete, t.undoDeleteLog}};
    return d;
}

} // namespace

void TFLAN::buildSettlementEntry(QBoxLayout *panel)
{
    Settlements = new SettlementPage(PostingSettlementPage(m_texts), this, this);
    Settlements->Build(panel);
    P_LAN_BX = Settlements->Entry;
    B_BAIXA_DES = Settlements->B_BAIXA_DES;
    B_GRAVAR_BX = Settlements->B_GRAVAR_BX;
    B_CANCELAR_BX = Settlements->B_CANCELAR_BX;
    connect(G_LISTA_BX, &QTableWidget::cellDoubleClicked, this, [this] { Settlements->G_LISTA_BXDblClick(); });
}

// --- states -------------------------------------------------------------------

void TFLAN::AtivarButoes()
{
    MaintenanceForm::AtivarButoes();
    B_FECHAR->setEnabled(true);
    B_BAIXAR->setEnabled(true);
    Settlements->UpdateUndoButton();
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

// --- what the page asks ------------------------------------------------------------

bool TFLAN::SettlementGuarded(const std::function<void()> &work)
{
    return Guarded(work);
}

int TFLAN::CurrentSettlementRow() const
{
    return G_LISTA_BX->currentRow();
}

int TFLAN::SettlementRowCount() const
{
    return G_LISTA_BX->rowCount();
}

QString TFLAN::SettlementKeyAt(int row) const
{
    const QTableWidgetItem *item = G_LISTA_BX->item(row, 0);
    return item ? item->text().trimmed() : QString();
}

QAbstractItemView *TFLAN::SettlementList() const
{
    return G_LISTA_BX;
}

QString TFLAN::ShownPayer() const
{
    return CADGER->Name();
}

std::optional<SeenRecord> TFLAN::ShownRecordAsRead() const
{
    const PostingRecord &p = m_loadedPosting;
    if (p.key.isEmpty() || p.key != ShownKey())
        return std::nullopt;
    return SeenRecord{p.key, p.type, p.counterpartyId, p.dueDate, p.amount, p.balance, p.settled};
}

QList<QWidget *> TFLAN::WidgetsOffWhileSettling() const
{
    return {B_PRIMEIRO, B_ANTERIOR, B_PROXIMO, B_ULTIMO, B_NOVO,   B_ALTERAR, B_EXCLUIR, B_GRAVAR,
            B_CANCELAR, B_IMPRIMIR, B_BAIXAR,  B_FECHAR, GB_PESQ, G_LISTA,   P_CAD,     B_BAIXA_DES};
}

QList<QWidget *> TFLAN::WidgetsOnWhileSettling() const
{
    return {G_LISTA_BX, P_CAD_BX};
}

void TFLAN::ShowSettlementTab()
{
    PC_CAD->setCurrentWidget(TS_CAD_BX);
}

void TFLAN::SettlementPageOpened()
{
    // The posting the page names as stored, with its settlements: the
    // list's row may be another one.
    Guarded([this] { ShowRowAsStored(ShownKey()); });
}

bool TFLAN::WholeListAllowed() const
{
    return CB_LAN->currentIndex() == 0;
}

Amount TFLAN::ShownOpenBalance() const
{
    // The page now shows the posting as stored: its open balance is what
    // the settlement pays, fine and interest included.
    return AmountField(QStringLiteral("EditSLD"))->TryValue().value_or(Amount());
}

void TFLAN::ArmFirstSearch()
{
    m_firstSearchGuard = 0;
}

void TFLAN::RearmFirstSearch()
{
    // A first settlement given up: the list it was to keep as searched is
    // searched again as any other, by the next relist as by "Pesquisar".
    if (m_firstSearchGuard <= 0)
        m_firstSearchGuard = 1;
}

void TFLAN::RememberRecord(const QString &key)
{
    m_rememberedKey = key;
}

void TFLAN::ShowRecordSettling(const QString &key)
{
    EditCOD->setText(key);
}

void TFLAN::RelistAfterSettlement()
{
    B_PESQClick();
    G_LISTAClick();
}

void TFLAN::RelistAfterUndo(int row)
{
    B_PESQClick();
    G_LISTAClick();
    if (row >= 1 && row <= G_LISTA_BX->rowCount()) {
        {
            const QSignalBlocker block(G_LISTA_BX);
            G_LISTA_BX->selectRow(row - 1);
        }
        Settlements->G_LISTA_BXClick();
    }
}

// --- the receipt -------------------------------------------------------------------

void TFLAN::ReciboemAberto1Click()
{
    Guarded([this] {
        const QString user = AppState().CurrentUserId;
        const QString rightsUser = AppState().CurrentUserIdCopy.isEmpty() ? user : AppState().CurrentUserIdCopy;
        // The posting the page shows: its receipt, and the rows that name it.
        const QString posting = ShownKey();
        const QString shown = m_texts.receiptLogsPosting ? posting : QString();
        if (user != kBuiltInUser && !HasFormPermission(rightsUser, FormKey, QStringLiteral("IMP"))) {
            WriteAccessLog(user, m_texts.logKey, shown, LogOperation::Print, m_texts.receiptRefused);
            ShowWarning(kUnauthorisedMessage);
            return;
        }
        // The credit form logs the request, the debit form only a receipt made.
        if (m_texts.receiptLogsPosting)
            WriteAccessLog(user, m_texts.logKey, shown, LogOperation::Print, m_texts.receiptLog);
        if (posting.isEmpty())
            return;
        // The posting as the page names it, figures and all: a receipt
        // never states another counterparty or amount than those shown.
        if (!Settlements->RecordAsShown(true))
            return;
        // The row the clerk chose on the list, read for the receipt at the
        // moment it was found as listed: one changed or replaced since is
        // told and read again, and no receipt is printed or logged as made.
        PostingReceiptTexts receipt;
        if (!ReadShownRecordAsSeen([&](const QString &key) { receipt = ReadPostingReceipt(key); }))
            return;
        // A posting another station deleted since it was listed has no
        // receipt: its blank voucher is not printed, nor logged as made.
        if (!receipt.found)
            throw RowGone{};
        if (!m_texts.receiptLogsPosting)
            WriteAccessLog(user, m_texts.logKey, shown, LogOperation::Print, m_texts.receiptLog);
        TFLAN_I report(true);
        report.Receipt = receipt;
        const ListReport described = DescribedListReport();
        report.EditLOGO3 = described.EditLOGO;
        report.EditLOGO3Stretch = described.EditLOGOStretch;
        AppState().Tela = QString::fromLatin1(TFLAN_I::Name);
        report.PreviewMOD_03(this);
        AppState().Tela = m_texts.formName;
    });
}
