// The settlement page of the billing-document forms ("&Baixas"): the list of
// a document's settlements, a new settlement, the whole list at once, the
// alteration and the undo, all through the settlement service of the engine,
// and the receipts that follow.
#include "billing/billing_document_form.h"
#include "billing/settlement_entry.h"

#include "app/access_control.h"
#include "app/picker_launchers.h"
#include "billing/engine/posting_lock.h"
#include "billing/engine/receipts.h"
#include "common/app_state.h"
#include "common/clock.h"
#include "common/holder_balance.h"
#include "common/output_folder.h"
#include "common/sql.h"
#include "common/text_utils.h"
#include "common/widgets/float_edit.h"
#include "common/widgets/message_service.h"
#include "registers/contact_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kAlreadySettled = QStringLiteral("Boleto já baixado!");
const QString kWholeListNotice = QStringLiteral(
    "Quando é selecionada a opção [ Baixar Lote ], serão baixados todos os boletos da Listagem conforme estão "
    "lançados, porem com o mesmo Portador, Composição de Caixa, Nº Documento e Data da Baixa! Então verifique antes "
    "de Gravar Baixa.");

} // namespace

void BillingDocumentForm::buildSettlementEntry(QBoxLayout *page)
{
    LabelBX = new QLabel(QStringLiteral("  D A D O S     D A     B A I X A"), P_CAD_BX);
    LabelBX->setObjectName(QStringLiteral("LabelBX"));
    page->addWidget(LabelBX);
    Entry = new SettlementEntry(QStringLiteral("P_COB_BX"), Description().formName, P_CAD_BX);
    P_COB_BX = Entry;
    EditCOD_BX = Entry->EditCOD_BX;
    POR = Entry->POR;
    EditPORSLD = Entry->EditPORSLD;
    CB_LOTE = Entry->CB_LOTE;
    CCX = Entry->CCX;
    EditDOC_B = Entry->EditDOC_B;
    EditREF_BX = Entry->EditREF_BX;
    EditDAT_B = Entry->EditDAT_B;
    EditVLR_B = Entry->EditVLR_B;
    EditVLR_BM = Entry->EditVLR_BM;
    EditVLR_BJ = Entry->EditVLR_BJ;
    EditVLR_BD = Entry->EditVLR_BD;
    EditVLR_BT = Entry->EditVLR_BT;
    EditVLR_S = Entry->EditVLR_S;
    page->addWidget(P_COB_BX);

    auto *buttons = new QHBoxLayout;
    LabelVERCONTATO = new QLabel(QStringLiteral("<a href=\"contato\">Contato Cadastro</a>"), P_CAD_BX);
    LabelVERCONTATO->setObjectName(QStringLiteral("LabelVERCONTATO"));
    LabelVERCONTATO->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    buttons->addWidget(LabelVERCONTATO);
    buttons->addStretch(1);
    B_BAIXA_DES = new QPushButton(QStringLiteral("Desfazer Baixa"), P_CAD_BX);
    B_BAIXA_DES->setObjectName(QStringLiteral("B_BAIXA_DES"));
    B_GRAVAR_BX = new QPushButton(QStringLiteral("Gravar Baixa"), P_CAD_BX);
    B_GRAVAR_BX->setObjectName(QStringLiteral("B_GRAVAR_BX"));
    B_CANCELAR_BX = new QPushButton(QStringLiteral("&Cancelar Baixa"), P_CAD_BX);
    B_CANCELAR_BX->setObjectName(QStringLiteral("B_CANCELAR_BX"));
    for (QPushButton *b : {B_BAIXA_DES, B_GRAVAR_BX, B_CANCELAR_BX})
        buttons->addWidget(b);
    page->addLayout(buttons);

    connect(B_GRAVAR_BX, &QPushButton::clicked, this, [this] { B_GRAVAR_BXClick(); });
    connect(B_CANCELAR_BX, &QPushButton::clicked, this, [this] { B_CANCELAR_BXClick(); });
    connect(B_BAIXA_DES, &QPushButton::clicked, this, [this] { B_BAIXA_DESClick(); });
    connect(CB_LOTE, &QCheckBox::clicked, this, [this] { CB_LOTEClick(); });
    connect(LabelVERCONTATO, &QLabel::linkActivated, this, [this] { LabelVERCONTATOClick(); });
}

// --- the list ---------------------------------------------------------------------

QString BillingDocumentForm::CurrentSettlementKey() const
{
    const int row = G_LISTA_BX->currentIndex().row();
    if (row < 0 || row >= m_settlementModel->rowCount())
        return {};
    return m_settlementModel->item(row, 0)->text();
}

void BillingDocumentForm::LimparLista_BX()
{
    m_settlementModel->setRowCount(0);
}

void BillingDocumentForm::MontarLista_BX()
{
    LimparLista_BX();
    const QString key = EditCOD->text().trimmed();
    if (key.isEmpty())
        return;
    QSqlQuery q = RunSql(QStringLiteral("Select COB_CB_BX.*, POR.DES as PORDES, CCX.DES as CCXDES From COB_CB_BX, POR, "
                                        "CCX Where (COB_CB_BX.ID_POR = POR.ID_POR) and (COB_CB_BX.ID_CCX = "
                                        "CCX.ID_CCX) and (COB_CB_BX.ID_COB_CB = ")
                         + SqlQuote(key) + QStringLiteral(") Order By COB_CB_BX.ID_COB_CB_BX"));
    int select = 0;
    while (q.next()) {
        const Settlement s = SettlementFromQuery(q);
        const QStringList cells = {s.key,
                                   q.value(QStringLiteral("PORDES")).toString(),
                                   q.value(QStringLiteral("CCXDES")).toString(),
                                   DateToText(s.date),
                                   s.documentNumber,
                                   s.principal.toText(),
                                   s.fee.toText(),
                                   s.net.toText()};
        QList<QStandardItem *> row;
        for (const QString &c : cells)
            row << new QStandardItem(c);
        if (s.key == m_rememberedSettlement)
            select = m_settlementModel->rowCount();
        m_settlementModel->appendRow(row);
    }
    if (m_settlementModel->rowCount() > 0)
        G_LISTA_BX->setCurrentIndex(m_settlementModel->index(select, 0));
}

void BillingDocumentForm::RefreshSettlements()
{
    {
        const QSignalBlocker block(G_LISTA_BX->selectionModel());
        MontarLista_BX();
    }
    G_LISTA_BXClick();
}

void BillingDocumentForm::setSettlementAmountsEnabled(bool enabled)
{
    Entry->SetAmountsEnabled(enabled);
}

void BillingDocumentForm::G_LISTA_BXClick()
{
    PairExitsHeld hold(this);
    Guarded([this] {
        const QString key = CurrentSettlementKey();
        const std::optional<Settlement> s = key.isEmpty() ? std::nullopt : ReadSettlement(key);
        if (s)
            Entry->Show(*s);
        else
            Entry->Clear();
    });
}

void BillingDocumentForm::EditVLR_BExit()
{
    Entry->ComputeNet();
}

void BillingDocumentForm::EditID_CCXEnter()
{
    Entry->ShowHolderBalance();
}

Settlement BillingDocumentForm::screenSettlement() const
{
    return Entry->Typed(EditCOD->text().trimmed());
}

// --- states -------------------------------------------------------------------------

void BillingDocumentForm::DesativarButoes_BX()
{
    PairExitsHeld hold(this);
    for (QWidget *w : {static_cast<QWidget *>(B_PRIMEIRO), static_cast<QWidget *>(B_ANTERIOR),
                       static_cast<QWidget *>(B_PROXIMO), static_cast<QWidget *>(B_ULTIMO),
                       static_cast<QWidget *>(B_NOVO), static_cast<QWidget *>(B_ALTERAR),
                       static_cast<QWidget *>(B_EXCLUIR), static_cast<QWidget *>(B_GRAVAR),
                       static_cast<QWidget *>(B_CANCELAR), static_cast<QWidget *>(B_IMPRIMIR),
                       static_cast<QWidget *>(B_BAIXAR), static_cast<QWidget *>(GB_PESQ),
                       static_cast<QWidget *>(B_RETORNO), static_cast<QWidget *>(CB_COB),
                       static_cast<QWidget *>(G_LISTA), static_cast<QWidget *>(P_CAD),
                       static_cast<QWidget *>(B_BAIXA_DES)})
        w->setEnabled(false);
    for (QWidget *w : {static_cast<QWidget *>(B_GRAVAR_BX), static_cast<QWidget *>(B_CANCELAR_BX),
                       static_cast<QWidget *>(G_LISTA_BX), static_cast<QWidget *>(P_CAD_BX),
                       static_cast<QWidget *>(P_COB_BX)})
        w->setEnabled(true);
    PC_CAD->setCurrentWidget(TS_CAD_BX);
}

void BillingDocumentForm::CB_LOTEClick()
{
    setSettlementAmountsEnabled(!CB_LOTE->isChecked());
    if (CB_LOTE->isChecked())
        ShowWarning(kWholeListNotice);
}

// --- a new settlement, the whole list, an alteration --------------------------------

void BillingDocumentForm::B_BAIXARClick()
{
    PairExitsHeld hold(this);
    Guarded([this] {
        const QString slip = EditCOD->text().trimmed();
        const QString user = AppState().CurrentUserId;
        if (slip.isEmpty() || !HasFormPermission(user, Description().formKey, QStringLiteral("INS"))) {
            WriteAccessLog(user, Description().logKey, slip, LogOperation::Insert, m_kind.settlementRefusedText);
            ShowWarning(kUnauthorisedMessage);
            return;
        }
        // The stored document decides, not a list cell that may be stale.
        const std::optional<BillingDocument> doc = ReadBillingDocument(slip);
        if (!doc)
            return;
        if (doc->balance.cents() <= 0 && !doc->value.isZero()) {
            ShowWarning(kAlreadySettled);
            return;
        }
        if (!m_kind.settlementStartLogText.isEmpty())
            WriteAccessLog(user, Description().logKey, slip, LogOperation::Insert, m_kind.settlementStartLogText);
        if (m_kind.firstSettlementKeepsList && CurrentSettlementKey().isEmpty())
            m_firstSearchGuard = 0;
        m_rememberedKey = slip;
        m_rememberedSettlement.clear();
        DesativarButoes_BX();
        m_settlementEditKind = 0;
        {
            const QSignalBlocker block(G_LISTA_BX->selectionModel());
            G_LISTA_BX->setCurrentIndex({});
        }
        Entry->Prefill(doc->balance);
        CB_LOTE->setChecked(false);
        CB_LOTE->setEnabled(CB_COB->currentIndex() == 0);
        setSettlementAmountsEnabled(true);
        POR->CodeEdit->setFocus(Qt::OtherFocusReason);
    });
}

void BillingDocumentForm::G_LISTA_BXDblClick()
{
    PairExitsHeld hold(this);
    const QString key = CurrentSettlementKey();
    if (key.isEmpty() || InEditMode())
        return;
    m_rememberedSettlement = key;
    G_LISTA_BXClick();
    m_settlementEditKind = 1;
    CB_LOTE->setChecked(false);
    CB_LOTE->setEnabled(false);
    DesativarButoes_BX();
}

bool BillingDocumentForm::showSettlementRefusal(const SettlementResult &r)
{
    return Entry->ShowRefusal(r);
}

void BillingDocumentForm::afterSettlement(const QString &documentKey, const QString &settlementKey)
{
    AtivarButoes();
    setSettlementAmountsEnabled(true);
    CB_LOTE->setEnabled(true);
    m_rememberedKey = documentKey;
    m_rememberedSettlement = settlementKey;
    // A first settlement's search only re-arms the guard: the list stays as
    // it was and the document shown is reloaded with its settlements.
    const bool listKept = m_firstSearchGuard <= 0;
    B_PESQClick();
    if (listKept)
        LoadRow(CurrentKey());
}

void BillingDocumentForm::B_GRAVAR_BXClick()
{
    PairExitsHeld hold(this);
    Guarded([this] {
        PC_CAD->setCurrentWidget(TS_CAD_BX);
        if (!AcceptAmountEntries(P_COB_BX))
            return;
        if (!Entry->RequiredFilled())
            return;
        EditVLR_BExit();
        const Settlement typed = screenSettlement();
        if (m_settlementEditKind == 1) {
            const SettlementResult r = AlterSettlement(typed);
            if (showSettlementRefusal(r))
                return;
            afterSettlement(typed.documentKey, typed.key);
            return;
        }
        if (CB_LOTE->isChecked()) {
            settleWholeList(typed);
            return;
        }
        const SettlementResult r = RecordSettlement(typed);
        if (showSettlementRefusal(r))
            return;
        afterSettlement(typed.documentKey, r.settlement.key);
        if (CB_REC->isChecked())
            OfferReceipt(typed.documentKey, r.settlement.key);
    });
}

void BillingDocumentForm::settleWholeList(const Settlement &typed)
{
    const QString user = AppState().CurrentUserId;
    QStringList slips;
    for (int row = 1; row < RowCount(); ++row)
        if (!Cell(0, row).isEmpty())
            slips << Cell(0, row);
    int settled = 0;
    QString last = typed.documentKey;
    for (const QString &slip : slips) {
        // Each document for its own open balance, read under its lock.
        Settlement s = typed;
        s.key.clear();
        s.documentKey = slip;
        SettlementHook logRow;
        if (!m_kind.settlementListLogText.isEmpty())
            logRow = [&](const Settlement &, const BillingDocument &) {
                WriteAccessLog(user, Description().logKey, slip, LogOperation::Insert, m_kind.settlementListLogText);
            };
        const SettlementResult r = RecordBalanceSettlement(s, {}, logRow);
        last = slip;
        if (r.recorded())
            ++settled;
        // A lock or a server error holds for the rows after it too.
        else if (!Entry->ContinueList(r, QString::number(settled) + QStringLiteral(" Boleto(s) baixado(s).")))
            break;
    }
    afterSettlement(last, QString());
}

void BillingDocumentForm::B_CANCELAR_BXClick()
{
    PairExitsHeld hold(this);
    // Nothing was saved: the next search runs as the user asks.
    if (m_firstSearchGuard <= 0)
        m_firstSearchGuard = 1;
    AtivarButoes();
    setSettlementAmountsEnabled(true);
    CB_LOTE->setEnabled(true);
    G_LISTA_BXClick();
}

// --- undo --------------------------------------------------------------------------

void BillingDocumentForm::B_BAIXA_DESClick()
{
    PairExitsHeld hold(this);
    Guarded([this] {
        const QString key = CurrentSettlementKey();
        if (key.isEmpty())
            return;
        const QString slip = EditCOD->text().trimmed();
        const QString user = AppState().CurrentUserId;
        if (!CheckFormPermission(Description().formKey, QStringLiteral("EXC"), Description().logKey, slip,
                                 LogOperation::Delete, Expand(m_kind.undoRefusedText)))
            return;
        const std::optional<Settlement> s = ReadSettlement(key);
        if (!s)
            return;
        const std::optional<QDate> lock = HolderLockDate(s->holderId);
        if (DateInLockedPeriod(s->date, lock)) {
            ShowWarning(UndoLockedMessage(*lock, s->holderId));
            return;
        }
        auto logRow = [&] {
            WriteAccessLog(user, Description().logKey, slip, LogOperation::Delete, m_kind.undoLogText);
        };
        if (m_kind.undoLogBeforeQuestion)
            logRow();
        if (!AskYesNo(m_kind.undoQuestion + QStringLiteral("\"[ ") + slip + QStringLiteral(" ]\"?")))
            return;
        const int row = RowAfterDelete(G_LISTA_BX->currentIndex().row() + 1, m_settlementModel->rowCount() + 1);
        SettlementHook inUnit;
        if (!m_kind.undoLogBeforeQuestion)
            inUnit = [&](const Settlement &, const BillingDocument &) { logRow(); };
        const SettlementResult r = UndoSettlement(key, {}, inUnit);
        if (showSettlementRefusal(r))
            return;
        m_rememberedKey = slip;
        m_rememberedSettlement.clear();
        B_PESQClick();
        if (row >= 1 && row <= m_settlementModel->rowCount())
            G_LISTA_BX->setCurrentIndex(m_settlementModel->index(row - 1, 0));
    });
}

// --- contact and receipts ---------------------------------------------------------------

void BillingDocumentForm::PayerContact(QString &contact, QString &mobile, QString &telephone) const
{
    // Members and companies keep their contact in the same three columns of
    // their own register.
    QSqlQuery q = RunSql(QStringLiteral("Select CON, CEL, TEL From ") + m_kind.payer.table + QStringLiteral(" Where (")
                         + m_kind.payer.keyColumn + QStringLiteral(" = ") + SqlQuote(PAYER->Code())
                         + QStringLiteral(")"));
    if (!q.next())
        return;
    contact = q.value(0).toString();
    mobile = q.value(1).toString();
    telephone = q.value(2).toString();
}

void BillingDocumentForm::LabelVERCONTATOClick()
{
    if (PAYER->Code().isEmpty())
        return;
    Guarded([this] {
        QString contact, mobile, telephone;
        PayerContact(contact, mobile, telephone);
        ShowContactBox(contact, mobile, telephone);
    });
}

bool BillingDocumentForm::WriteTextReceipt(const QString &path, const QString &settlementKey,
                                           const QString &payerCode, const QString &payerName, const QDate &date,
                                           const Amount &settled)
{
    TextReceipt receipt;
    receipt.union_ = ReadReceiptUnion();
    receipt.printedAt = Clock::Now();
    receipt.receiptLabel = m_kind.receiptLabel;
    receipt.settlementKey = settlementKey;
    receipt.payerCode = payerCode;
    receipt.payerName = payerName;
    receipt.settlementDate = date;
    receipt.settledTotal = settled;
    const QByteArray bytes = TextReceiptBytes(receipt);
    // The reprint goes to its file in the output folder; a receipt to the
    // printer's port or file.
    const OutputFileResult reprint = path.isEmpty() ? WriteOutputFile(m_kind.reprintFileName, bytes)
                                                    : OutputFileResult{true, {}, {}};
    const ReceiptOutputResult printed = path.isEmpty() ? ReceiptOutputResult{true, {}}
                                                       : WriteReceiptOutput(path, bytes);
    const QString error = !reprint.ok ? reprint.error : printed.error;
    if (!error.isEmpty()) {
        ShowError(error);
        return false;
    }
    return true;
}

void BillingDocumentForm::OfferReceipt(const QString &documentKey, const QString &settlementKey)
{
    if (!AskYesNo(QStringLiteral("Deseja imprimir Recibo Nº \"[ ") + documentKey + QStringLiteral(" ]\" Agora?")))
        return;
    QSqlQuery par = RunSql(QStringLiteral("Select TIP_REC, IMPREC From PAR Where (PAR.COD = '000')"));
    const bool text = par.next() && par.value(0).toString().trimmed() == u"1";
    const QString device = par.isValid() ? par.value(1).toString().trimmed() : QString();
    if (!text) {
        ReciboemAberto1Click();
        return;
    }
    const std::optional<BillingDocument> doc = ReadBillingDocument(documentKey);
    const std::optional<Settlement> s = ReadSettlement(settlementKey);
    if (!doc || !s)
        return;
    const QString name = LookupPair::Lookup(m_kind.payer.keyColumn, m_kind.payer.nameColumn, m_kind.payer.table,
                                            doc->payerId);
    if (device.isEmpty()) {
        ShowError(QStringLiteral("Endereço da Impressora de Recibo não informado nos Parâmetros do Sistema!"));
        return;
    }
    WriteTextReceipt(device, s->key, doc->payerId, name, s->date, doc->settled);
}

void BillingDocumentForm::ReciboemAberto1Click()
{
    Guarded([this] {
        const QString user = AppState().CurrentUserIdCopy.isEmpty() ? AppState().CurrentUserId
                                                                     : AppState().CurrentUserIdCopy;
        if (!HasFormPermission(user, Description().formKey, QStringLiteral("IMP"))) {
            WriteAccessLog(AppState().CurrentUserId, Description().logKey, QString(), LogOperation::Print,
                           m_kind.receiptRefusedText);
            ShowWarning(kUnauthorisedMessage);
            return;
        }
        const QString slip = CurrentKey();
        if (slip.isEmpty())
            return;
        QSqlQuery par = RunSql(QStringLiteral("Select TIP_REC From PAR Where (PAR.COD = '000')"));
        if (par.next() && par.value(0).toString().trimmed() == u"1") {
            WriteAccessLog(AppState().CurrentUserId, Description().logKey, QString(), LogOperation::Print,
                           m_kind.receiptPrintText);
            WriteTextReceipt(QString(), EditCOD_BX->text().trimmed(), PAYER->Code(), PAYER->Name(),
                             EditDAT_B->date(), AmountField(QStringLiteral("EditVLR_BX"))->TryValue().value_or(Amount()));
        } else {
            PrintReportReceipt(slip);
        }
        AppState().Tela = Description().formName;
    });
}
