// The settlement page of the billing-document forms ("&Baixas"): the list of
// a document's settlements, a new settlement, the whole list at once, the
// alteration and the undo, all through the settlement service of the engine,
// and the receipts that follow.
#include "billing/billing_document_form.h"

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
    P_COB_BX = new QFrame(P_CAD_BX);
    P_COB_BX->setObjectName(QStringLiteral("P_COB_BX"));
    auto *grid = new QGridLayout(P_COB_BX);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(2);
    auto place = [&](QWidget *w, const QString &caption, int row, int col, int span = 1) {
        auto *cell = new QVBoxLayout;
        cell->setSpacing(1);
        cell->addWidget(new QLabel(caption, P_COB_BX));
        cell->addWidget(w);
        grid->addLayout(cell, row, col, 1, span);
    };
    auto line = [this](const char *name, bool readOnly) {
        auto *e = new QLineEdit(P_COB_BX);
        e->setObjectName(QString::fromLatin1(name));
        e->setReadOnly(readOnly);
        return e;
    };
    auto amount = [this](const char *name) {
        auto *e = new TFloatEdit(P_COB_BX);
        e->setObjectName(QString::fromLatin1(name));
        e->SetDigits(2);
        e->SetMin(Amount());
        e->SetMax(Amount::fromText(u"999999999999,99"));
        e->SetValue(Amount());
        return e;
    };
    const QString tela = Description().formName;
    EditCOD_BX = line("EditCOD_BX", true);
    EditCOD_BX->setFocusPolicy(Qt::NoFocus);
    POR = MakeCodePair({QStringLiteral("POR"), 5, QStringLiteral("EditID_POR"), QStringLiteral("EditPORNOM"),
                        QStringLiteral("SB_POR"), QStringLiteral("FPOR")},
                       &OpenHolderSearch, tela, P_COB_BX);
    EditPORSLD = amount("EditPORSLD");
    EditPORSLD->setReadOnly(true);
    CB_LOTE = new QCheckBox(QStringLiteral("Baixar Lote"), P_COB_BX);
    CB_LOTE->setObjectName(QStringLiteral("CB_LOTE"));
    CCX = MakeCodePair({QStringLiteral("CCX"), 3, QStringLiteral("EditID_CCX"), QStringLiteral("EditCCXNOM"),
                        QStringLiteral("SB_CCX"), QStringLiteral("FCCX")},
                       &OpenCashCompositionSearch, tela, P_COB_BX);
    EditDOC_B = line("EditDOC_B", false);
    EditDOC_B->setMaxLength(20);
    EditREF_BX = line("EditREF_BX", true);
    EditDAT_B = new QDateEdit(P_COB_BX);
    EditDAT_B->setObjectName(QStringLiteral("EditDAT_B"));
    EditDAT_B->setCalendarPopup(true);
    EditDAT_B->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    EditDAT_B->setDate(Clock::Today());
    EditVLR_B = amount("EditVLR_B");
    EditVLR_BM = amount("EditVLR_BM");
    EditVLR_BJ = amount("EditVLR_BJ");
    EditVLR_BD = amount("EditVLR_BD");
    EditVLR_BT = amount("EditVLR_BT");
    EditVLR_S = amount("EditVLR_S");
    EditVLR_S->SetMin(Amount::fromText(u"-999999999999,99"));
    EditVLR_S->setReadOnly(true);
    place(EditCOD_BX, QStringLiteral("Código"), 0, 0);
    place(POR, QStringLiteral("Dados do Portador (Código / Nome)"), 0, 1, 2);
    place(EditPORSLD, QStringLiteral("Saldo Portador"), 0, 3);
    grid->addWidget(CB_LOTE, 0, 4, Qt::AlignBottom);
    place(CCX, QStringLiteral("Dados da Composição de Caixa (Código / Descrição)"), 1, 0, 2);
    place(EditDOC_B, QStringLiteral("Nº Doc. Baixa"), 1, 2);
    place(EditREF_BX, QStringLiteral("Ref. Baixa"), 1, 3);
    place(EditDAT_B, QStringLiteral("Data da Baixa"), 1, 4);
    place(EditVLR_B, QStringLiteral("Valor da Baixa"), 2, 0);
    place(EditVLR_BM, QStringLiteral("Multa"), 2, 1);
    place(EditVLR_BJ, QStringLiteral("Juros"), 2, 2);
    place(EditVLR_BD, QStringLiteral("Desconto"), 2, 3);
    place(EditVLR_BT, QStringLiteral("Taxa Cobrança"), 2, 4);
    place(EditVLR_S, QStringLiteral("Saldo Baixa"), 2, 5);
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
    for (TFloatEdit *e : {EditVLR_B, EditVLR_BM, EditVLR_BJ, EditVLR_BD, EditVLR_BT, EditPORSLD})
        connect(e, &TFloatEdit::Exit, this, [this] { EditVLR_BExit(); });
    CCX->CodeEdit->installEventFilter(this);
    P_COB_BX->setEnabled(false);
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
    for (TFloatEdit *e : {EditVLR_B, EditVLR_BM, EditVLR_BJ, EditVLR_BD, EditVLR_BT})
        e->setEnabled(enabled);
}

void BillingDocumentForm::G_LISTA_BXClick()
{
    PairExitsHeld hold(this);
    Guarded([this] {
        const QString key = CurrentSettlementKey();
        const std::optional<Settlement> s = key.isEmpty() ? std::nullopt : ReadSettlement(key);
        EditPORSLD->SetValue(Amount());
        if (!s) {
            EditCOD_BX->clear();
            POR->Clear();
            CCX->Clear();
            EditDOC_B->clear();
            EditREF_BX->clear();
            EditDAT_B->setDate(Clock::Today());
            for (TFloatEdit *e : {EditVLR_B, EditVLR_BM, EditVLR_BJ, EditVLR_BD, EditVLR_BT, EditVLR_S})
                e->SetValue(Amount());
            return;
        }
        EditCOD_BX->setText(s->key);
        POR->ShowCode(s->holderId);
        CCX->ShowCode(s->cashCompositionId);
        EditDOC_B->setText(s->documentNumber);
        EditREF_BX->setText(s->reference);
        EditDAT_B->setDate(s->date);
        EditVLR_B->SetValue(s->principal);
        EditVLR_BM->SetValue(s->fine);
        EditVLR_BJ->SetValue(s->interest);
        EditVLR_BD->SetValue(s->discount);
        EditVLR_BT->SetValue(s->fee);
        EditVLR_S->SetValue(s->net);
    });
}

void BillingDocumentForm::EditVLR_BExit()
{
    Amount net;
    bool complete = true;
    for (TFloatEdit *e : {EditVLR_B, EditVLR_BM, EditVLR_BJ, EditVLR_BD, EditVLR_BT})
        complete = complete && !e->text().trimmed().isEmpty() && e->TryValue();
    if (complete)
        net = SettlementNet(screenSettlement());
    EditVLR_S->SetValue(net);
}

void BillingDocumentForm::EditID_CCXEnter()
{
    // The field shows no balance below 0; the limit test uses the balance itself.
    Guarded([this] {
        const Amount balance = HolderBalanceAt(POR->Code(), EditDAT_B->date());
        EditPORSLD->SetValue(balance.isNegative() ? Amount() : balance);
    });
}

Settlement BillingDocumentForm::screenSettlement() const
{
    Settlement s;
    s.key = EditCOD_BX->text().trimmed();
    s.documentKey = EditCOD->text().trimmed();
    s.holderId = POR->Code();
    s.cashCompositionId = CCX->Code();
    s.documentNumber = EditDOC_B->text().toUpper();
    s.reference = EditREF_BX->text();
    s.date = EditDAT_B->date();
    s.principal = EditVLR_B->TryValue().value_or(Amount());
    s.fine = EditVLR_BM->TryValue().value_or(Amount());
    s.interest = EditVLR_BJ->TryValue().value_or(Amount());
    s.discount = EditVLR_BD->TryValue().value_or(Amount());
    s.fee = EditVLR_BT->TryValue().value_or(Amount());
    s.net = SettlementNet(s);
    return s;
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
        EditCOD_BX->clear();
        POR->Clear();
        CCX->Clear();
        EditPORSLD->SetValue(Amount());
        EditDOC_B->clear();
        EditDAT_B->setDate(Clock::Today());
        // The open balance already holds what was added or deducted: the
        // payer pays it once, with nothing added a second time.
        EditVLR_B->SetValue(doc->balance);
        for (TFloatEdit *e : {EditVLR_BM, EditVLR_BJ, EditVLR_BD, EditVLR_BT})
            e->SetValue(Amount());
        EditVLR_BExit();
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
    switch (r.outcome) {
    case SettlementResult::Outcome::Recorded:
        return false;
    case SettlementResult::Outcome::LimitRefused:
        ShowWarning(r.message);
        POR->CodeEdit->setFocus(Qt::OtherFocusReason);
        break;
    case SettlementResult::Outcome::BalanceRefused:
        ShowWarning(r.message);
        EditVLR_B->setFocus(Qt::OtherFocusReason);
        break;
    case SettlementResult::Outcome::Locked:
        ShowWarning(r.message);
        break;
    case SettlementResult::Outcome::NotFound:
        break;
    case SettlementResult::Outcome::RegisterFull:
        ShowWarning(RegisterFullMessage(QStringLiteral("Baixas")));
        break;
    case SettlementResult::Outcome::DatabaseError:
        ShowError(r.message);
        break;
    }
    return true;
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
        if (POR->Code().isEmpty()) {
            ShowWarning(QStringLiteral("Nenhum Portador informado! Favor verificar."));
            POR->CodeEdit->setFocus(Qt::OtherFocusReason);
            return;
        }
        if (CCX->Code().isEmpty()) {
            ShowWarning(QStringLiteral("Nenhuma Composição de Caixa informada! Favor verificar."));
            CCX->CodeEdit->setFocus(Qt::OtherFocusReason);
            return;
        }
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
        if (r.recorded()) {
            ++settled;
            continue;
        }
        if (r.outcome == SettlementResult::Outcome::LimitRefused) {
            ShowWarning(r.message);
            POR->CodeEdit->setFocus(Qt::OtherFocusReason);
            continue;
        }
        if (r.outcome == SettlementResult::Outcome::BalanceRefused || r.outcome == SettlementResult::Outcome::NotFound)
            continue;
        // A lock or a server error holds for the rows after it too.
        const QString count = QString::number(settled) + QStringLiteral(" Boleto(s) baixado(s).");
        if (r.outcome == SettlementResult::Outcome::DatabaseError)
            ShowError(r.message + QStringLiteral("\n\n") + count);
        else
            ShowWarning(r.message + QStringLiteral("\n\n") + count);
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
    const OutputFileResult written = path.isEmpty() ? WriteOutputFile(m_kind.reprintFileName, bytes)
                                                    : WriteFileWhole(path, bytes);
    if (!written.ok) {
        ShowError(written.error);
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
