#include "billing/billing_document_form.h"
#include "app/form_registry.h"

#include "app/access_control.h"
#include "app/data_module.h"
#include "app/picker_launchers.h"
#include "app/search_period.h"
#include "ledger/due_date_questions.h"
#include "billing/engine/document_batch.h"
#include "billing/slip_report.h"
#include "ledger/engine/posting_lock.h"
#include "ledger/settlement_entry.h"
#include "billing/engine/slip_instructions.h"
#include "common/app_state.h"
#include "common/clock.h"
#include "common/sql.h"
#include "common/text_utils.h"
#include "common/unit_of_work.h"
#include "common/widgets/edit_mask.h"
#include "common/widgets/float_edit.h"
#include "common/widgets/message_service.h"
#include "common/widgets/grid_fit.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kLocked = QStringLiteral("Registro Bloqueado!Não é possível altera-lo!");
const QStringList kChargeEdits = {QStringLiteral("EditVLR"), QStringLiteral("EditMUL"), QStringLiteral("EditJUR"),
                                  QStringLiteral("EditDES"), QStringLiteral("EditTXC")};
const QStringList kBalanceInputs = {QStringLiteral("EditVLR"), QStringLiteral("EditMUL"), QStringLiteral("EditJUR"),
                                    QStringLiteral("EditDES"), QStringLiteral("EditTXC"), QStringLiteral("EditVLR_BX")};
const QStringList kAmountEdits = kBalanceInputs + QStringList{QStringLiteral("EditSLD"), QStringLiteral("EditVLR_1"),
                                                              QStringLiteral("EditVLR_2")};

FieldSpec AmountFieldSpec(const char *name, const char *column, const QString &label, int row, int col,
                  const QString &maximum = QStringLiteral("999999999999,99"))
{
    FieldSpec f = MakeField(name, column, label, FieldKind::Amount, row, col);
    f.maximum = maximum;
    f.defaultValue = QStringLiteral("0,00");
    f.width = 110;
    return f;
}

// The batch commands and the return files write documents beside the one on
// the edit page.
RegisterDescription WithBatchCommands(RegisterDescription d)
{
    d.runControls << QStringLiteral("B_GLOTE") << QStringLiteral("B_EXC") << QStringLiteral("B_RETORNO");
    return d;
}

QString Ymd(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

// The layout that holds `widget` directly, searched from `layout` down.
QBoxLayout *LayoutHolding(QLayout *layout, QWidget *widget)
{
    if (!layout)
        return nullptr;
    if (layout->indexOf(widget) >= 0)
        return qobject_cast<QBoxLayout *>(layout);
    for (int i = 0; i < layout->count(); ++i)
        if (QBoxLayout *found = LayoutHolding(layout->itemAt(i)->layout(), widget))
            return found;
    return nullptr;
}

} // namespace

// --- pairs ------------------------------------------------------------------

SettledLookupPair::SettledLookupPair(LookupPairSettings settings, std::function<void()> settled, QWidget *parent)
    : LookupPair(std::move(settings), parent)
    , m_settled(std::move(settled))
{
}

void SettledLookupPair::CodeSettled()
{
    LookupPair::CodeSettled();
    if (m_settled)
        m_settled();
}

LookupPair *MakeBillingTypePair(const QString &kind, const QString &telaName, std::function<void()> settled,
                                QWidget *parent)
{
    LookupPairSettings s = RegisterPairs::BillingType().Settings(telaName);
    // The picker judges the type by the kind of billing asking for it.
    s.beforeLookup = [kind] { AppState().BillingKind = kind; };
    return new SettledLookupPair(s, std::move(settled), parent);
}

// --- the form -----------------------------------------------------------------

QList<FieldSpec> BillingDocumentForm::DocumentFields()
{
    FieldSpec due = MakeField("EditDAT_V", "DAT_V", QStringLiteral("Data Vencimento"), FieldKind::Date, 0, 0);
    FieldSpec doc = MakeField("EditDOC", "DOC", QStringLiteral("Nº Documento"), FieldKind::Text, 0, 1);
    doc.maxLength = 20;
    doc.upperCase = false;
    FieldSpec issue = MakeField("EditDAT_E", "DAT_E", QStringLiteral("Data Emissão"), FieldKind::Date, 0, 2);
    FieldSpec nn = MakeField("EditNN", "NN", QStringLiteral("Nosso Número"), FieldKind::Text, 0, 3);
    nn.maxLength = 30;
    nn.width = 150;
    FieldSpec ref = MakeField("EditREF", "REF", QStringLiteral("Referência"), FieldKind::Text, 0, 4);
    ref.maxLength = 20;
    ref.upperCase = false;
    FieldSpec lot = MakeField("EditLOT", "LOT", QStringLiteral("Lote"), FieldKind::Text, 2, 2);
    lot.maxLength = 20;
    lot.upperCase = false;
    FieldSpec bankMemo =
        MakeField("EditMSG_COB", "MSG_COB", QStringLiteral("Instruções de Cobrança"), FieldKind::Memo, 3, 0, 2);
    bankMemo.upperCase = false;
    FieldSpec payerMemo =
        MakeField("EditMSG_SAC", "MSG_SAC", QStringLiteral("Mensagem ao Sacado"), FieldKind::Memo, 3, 2, 3);
    payerMemo.upperCase = false;
    FieldSpec line = MakeField("EditCB", "CB", QStringLiteral("Representação Numérica do Código de Barras"),
                               FieldKind::Masked, 4, 0, 3);
    line.editMask = kTypeableLineMask;
    line.width = 380;
    return {
        due, doc, issue, nn, ref,
        AmountFieldSpec("EditVLR", "VLR", QStringLiteral("Valor.........."), 1, 0),
        AmountFieldSpec("EditMUL", "MUL", QStringLiteral("Multa.........."), 1, 1),
        AmountFieldSpec("EditJUR", "JUR", QStringLiteral("Juros.........."), 1, 2),
        AmountFieldSpec("EditDES", "DES", QStringLiteral("Desconto..."), 1, 3),
        AmountFieldSpec("EditTXC", "TXC", QStringLiteral("Cobrança..."), 1, 4),
        AmountFieldSpec("EditVLR_BX", "VLR_BX", QStringLiteral("Baixas........"), 2, 0),
        AmountFieldSpec("EditSLD", "SLD", QStringLiteral("Saldo........."), 2, 1),
        lot,
        AmountFieldSpec("EditVLR_1", "VLR_1", QStringLiteral("Valor 1"), 2, 3, QStringLiteral("99999999,99")),
        AmountFieldSpec("EditVLR_2", "VLR_2", QStringLiteral("Valor 2"), 2, 4, QStringLiteral("99999999,99")),
        bankMemo, payerMemo, line,
    };
}

QList<GridColumn> BillingDocumentForm::DocumentGridColumns(const QString &payerCaption, const QString &payerField,
                                                           const QString &documentCaption)
{
    return {
        {QStringLiteral("Código"), 48, QStringLiteral("ID_COB_CB")},
        {payerCaption, 220, payerField},
        {QStringLiteral("Plano de Contas"), 150, QStringLiteral("PLCNOM")},
        {documentCaption, 110, QStringLiteral("DOC_CPF")},
        {QStringLiteral("Vencimento"), 70, QStringLiteral("DAT_V"), FieldFormat::date()},
        {QStringLiteral("Valor"), 80, QStringLiteral("VLR"), FieldFormat::moneyPlain()},
        {QStringLiteral("Saldo"), 80, QStringLiteral("SLD"), FieldFormat::moneyPlain()},
        {QStringLiteral("Status"), 70, QStringLiteral("STATUS")},
    };
}

QList<DeleteGuard> BillingDocumentForm::DocumentDeleteGuards()
{
    QList<DeleteGuard> guards;
    for (const QString &table : kBillingDocumentReferences)
        guards.append({table, QStringLiteral("ID_COB_CB")});
    return guards;
}

QList<SearchItem> BillingDocumentForm::DocumentSearchItems(const QString &payerCaption, const QString &payerTable,
                                                           const QString &numberCaption)
{
    auto text = [](const QString &caption, const QString &column) { return SearchItem{caption, column, {}, 50}; };
    return {
        {QStringLiteral("Código"), QStringLiteral("COB_CB.ID_COB_CB"), QStringLiteral("999999;0;_")},
        text(QStringLiteral("Pasta de Movimentação"), QStringLiteral("PMV.NOM")),
        text(payerCaption, payerTable + QStringLiteral(".NOM")),
        text(numberCaption, payerTable + QStringLiteral(".CNPJ")),
        text(QStringLiteral("Plano de Contas"), QStringLiteral("PLC.DES")),
        text(QStringLiteral("Tipo de Documentos"), QStringLiteral("TIP_DOC.DES")),
        text(QStringLiteral("Tipo de Cobrança"), QStringLiteral("TIP_COB.DES")),
        text(QStringLiteral("Nº Documento"), QStringLiteral("COB_CB.DOC")),
        // Saved preferences keep this item's index; the billing-document
        // table has no history column, and the text a receipt prints as
        // "Referente a:" is what it looks for.
        text(QStringLiteral("Histórico"), QStringLiteral("COB_CB.MSG_SAC")),
        text(QStringLiteral("Nosso Número"), QStringLiteral("COB_CB.NN")),
        text(QStringLiteral("Código de Barras"), QStringLiteral("COB_CB.BAR")),
        text(QStringLiteral("Valor"), QStringLiteral("COB_CB.VLR")),
        {QStringLiteral("Vencimento"), QStringLiteral("COB_CB.DAT_V"), QStringLiteral("!99/99/9999;1;_"), 0, true},
    };
}

BillingDocumentForm::BillingDocumentForm(RegisterDescription description, BillingDocumentKind kind, QWidget *parent)
    : MaintenanceForm(WithBatchCommands(std::move(description)), parent)
    , m_kind(std::move(kind))
{
    AppState().BillingKind = m_kind.kind;
    ListModel()->SetComputedCells({QStringLiteral("DOC_CPF"), QStringLiteral("STATUS")},
                                  [this](const QString &field, int row) { return ComputedCell(field, row); });
    Guarded([this] {
        QSqlQuery q = RunSql(QStringLiteral("Select * From PAR Where (PAR.COD = '000')"));
        if (q.next()) {
            const QString p = m_kind.parameterPrefix;
            m_defaultType = FieldText(q, p + QStringLiteral("ID_TIP_COB")).trimmed();
            m_defaultDocumentType = FieldText(q, p + QStringLiteral("ID_TIP_DOC")).trimmed();
            m_defaultAccount = FieldText(q, p + QStringLiteral("ID_PLC")).trimmed();
        }
    });
    buildPairs();
    buildSearchPieces();
    buildSettlementPage();
    buildCommands();
    for (const QString &name : {QStringLiteral("EditNN"), QStringLiteral("EditREF"), QStringLiteral("EditLOT"),
                                QStringLiteral("EditCB"), QStringLiteral("EditVLR_BX"), QStringLiteral("EditSLD")})
        if (QLineEdit *e = LineField(name)) {
            e->setReadOnly(true);
            e->setFocusPolicy(Qt::ClickFocus);
        }
    for (const QString &name : kAmountEdits)
        if (TFloatEdit *e = AmountField(name)) {
            e->SetDigits(2);
            connect(e, &TFloatEdit::Exit, this, [this] { EditVLRExit(); });
        }
    if (auto *memo = qobject_cast<QPlainTextEdit *>(Field(QStringLiteral("EditMSG_SAC"))))
        memo->installEventFilter(this);
}

void BillingDocumentForm::buildPairs()
{
    const QString tela = Description().formName;
    TIP_COB = MakeBillingTypePair(m_kind.kind, tela, [this] { Guarded([this] { VerCobranca(); }); }, P_CAD);
    TIP_DOC = RegisterPairs::DocumentType().Make(tela, P_CAD);
    PLC = RegisterPairs::Account().Make(tela, P_CAD);
    LookupPairSettings payer = m_kind.payer;
    payer.telaName = tela;
    PAYER = new SettledLookupPair(payer, [this] { Guarded([this] { PayerSettled(); }); }, P_CAD);
    PLC_1 = RegisterPairs::Account().Make(tela, P_CAD, QStringLiteral("_1"));
    PLC_2 = RegisterPairs::Account().Make(tela, P_CAD, QStringLiteral("_2"));
    EditPMVNOM = new QLineEdit(P_CAD);
    EditPMVNOM->setObjectName(QStringLiteral("EditPMVNOM"));
    EditPMVNOM->setReadOnly(true);
    EditPMVNOM->setFocusPolicy(Qt::NoFocus);
    EditBAR = new QLineEdit(P_CAD);
    EditBAR->setObjectName(QStringLiteral("EditBAR"));
    EditBAR->setVisible(false);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(3);
    auto place = [&](QWidget *w, const QString &caption, int row, int col) {
        auto *cell = new QVBoxLayout;
        cell->setSpacing(1);
        cell->addWidget(new QLabel(caption, P_CAD));
        cell->addWidget(w);
        grid->addLayout(cell, row, col);
    };
    place(TIP_COB, QStringLiteral("Dados do Tipo de Cobrança (Código / Descrição)"), 0, 0);
    place(EditPMVNOM, QStringLiteral("Dados da Pasta de Movimentação"), 0, 1);
    place(TIP_DOC, QStringLiteral("Dados do Tipo de Documento (Código / Descrição)"), 1, 0);
    place(PLC, QStringLiteral("Dados do Plano de Contas (Código / Descrição)"), 1, 1);
    place(PAYER, m_kind.payerCaption, 2, 0);
    EditPageLayout()->insertLayout(0, grid);

    auto *extras = new QGridLayout;
    extras->setHorizontalSpacing(10);
    auto *label1 = new QLabel(QStringLiteral("Dados do Plano de Contas 1 (Código / Descrição)"), P_CAD);
    auto *label2 = new QLabel(QStringLiteral("Dados do Plano de Contas 2 (Código / Descrição)"), P_CAD);
    extras->addWidget(label1, 0, 0);
    extras->addWidget(PLC_1, 1, 0);
    extras->addWidget(label2, 0, 1);
    extras->addWidget(PLC_2, 1, 1);
    EditPageLayout()->insertLayout(EditPageLayout()->count() - 1, extras);
}

void BillingDocumentForm::buildSearchPieces()
{
    const SearchPeriod period = AddSearchPeriod(GB_PESQ, QStringLiteral("Utilizar Período"), QStringLiteral("De..."),
                                                QStringLiteral("Até.."));
    CB_PER = period.CB_PER;
    CB_PER->setChecked(true);
    EditDAT_I = period.EditDAT_I;
    EditDAT_F = period.EditDAT_F;

    // Over the list: which documents a search shows.
    auto *filterRow = new QHBoxLayout;
    filterRow->addStretch(1);
    filterRow->addWidget(new QLabel(QStringLiteral("Exibir Lançamentos"), TS_LIS));
    CB_COB = new QComboBox(TS_LIS);
    CB_COB->setObjectName(QStringLiteral("CB_COB"));
    CB_COB->addItems({kStatusOpen, QStringLiteral("Liquidados"), QStringLiteral("Todos")});
    CB_COB->setCurrentIndex(0);
    filterRow->addWidget(CB_COB);
    // Like a typed search text, a new choice lists at once under "Pesquisa
    // Automática"; otherwise it waits for "Pesquisar".
    connect(CB_COB, &QComboBox::activated, this, [this] {
        if (CB_PESQ->isChecked())
            SearchAsShown();
    });
    if (auto *list = qobject_cast<QVBoxLayout *>(TS_LIS->layout()))
        list->insertLayout(0, filterRow);

    P_SALDOS = new QFrame(TS_LIS);
    P_SALDOS->setObjectName(QStringLiteral("P_SALDOS"));
    auto *totals = new QHBoxLayout(P_SALDOS);
    totals->setContentsMargins(4, 2, 4, 2);
    totals->addStretch(1);
    auto total = [this](const char *name) {
        auto *l = new QLabel(QStringLiteral("0,00"), P_SALDOS);
        l->setObjectName(QString::fromLatin1(name));
        l->setMinimumWidth(110);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        return l;
    };
    LabelREC = total("LabelREC");
    LabelREC_L = total("LabelREC_L");
    totals->addWidget(new QLabel(QStringLiteral("A Receber:"), P_SALDOS));
    totals->addWidget(LabelREC);
    totals->addSpacing(16);
    totals->addWidget(new QLabel(QStringLiteral("Recebimentos:"), P_SALDOS));
    totals->addWidget(LabelREC_L);
    TS_LIS->layout()->addWidget(P_SALDOS);

    PopupLista = new QMenu(this);
    PopupLista->setObjectName(QStringLiteral("PopupLista"));
    ImprimirRecebimento1 = PopupLista->addAction(QStringLiteral("Imprimir Recebimento"));
    ImprimirRecebimento1->setObjectName(QStringLiteral("ImprimirRecebimento1"));
    connect(ImprimirRecebimento1, &QAction::triggered, this, [this] { ReciboemAberto1Click(); });
    AutorizarAlterao1 = PopupLista->addAction(QStringLiteral("Autorizar &Alteração"));
    AutorizarAlterao1->setObjectName(QStringLiteral("AutorizarAlterao1"));
    AutorizarExcluso1 = PopupLista->addAction(QStringLiteral("&Autorizar &Exclusão"));
    AutorizarExcluso1->setObjectName(QStringLiteral("AutorizarExcluso1"));
    connect(AutorizarAlterao1, &QAction::triggered, this, [this] { AutorizarAlterao1Click(); });
    connect(AutorizarExcluso1, &QAction::triggered, this, [this] { AutorizarExcluso1Click(); });
    G_LISTA->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(G_LISTA, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupLista->exec(G_LISTA->viewport()->mapToGlobal(at)); });
}

void BillingDocumentForm::buildSettlementPage()
{
    TS_CAD_BX = new QWidget;
    TS_CAD_BX->setObjectName(QStringLiteral("TS_CAD_BX"));
    auto *outer = new QVBoxLayout(TS_CAD_BX);
    outer->setContentsMargins(0, 0, 0, 0);
    P_CAD_BX = new QFrame(TS_CAD_BX);
    P_CAD_BX->setObjectName(QStringLiteral("P_CAD_BX"));
    outer->addWidget(P_CAD_BX);
    auto *page = new QVBoxLayout(P_CAD_BX);
    page->setContentsMargins(4, 4, 4, 4);
    LabelSLD_BX = new QLabel(P_CAD_BX);
    LabelSLD_BX->setObjectName(QStringLiteral("LabelSLD_BX"));
    page->addWidget(LabelSLD_BX);
    G_LISTA_BX = new QTableView(P_CAD_BX);
    G_LISTA_BX->setObjectName(QStringLiteral("G_LISTA_BX"));
    G_LISTA_BX->setSelectionBehavior(QAbstractItemView::SelectRows);
    G_LISTA_BX->setSelectionMode(QAbstractItemView::SingleSelection);
    G_LISTA_BX->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_settlementModel = new QStandardItemModel(0, 8, this);
    m_settlementModel->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Portador"),
                                                  QStringLiteral("Composição de Caixa"), QStringLiteral("Baixa"),
                                                  QStringLiteral("Documento"), QStringLiteral("Valor"),
                                                  QStringLiteral("Tx Cobrança"), QStringLiteral("Saldo")});
    G_LISTA_BX->setModel(m_settlementModel);
    FitColumnsToContent(G_LISTA_BX);
    page->addWidget(G_LISTA_BX, 1);
    connect(G_LISTA_BX->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current, const QModelIndex &previous) {
                if (current.row() != previous.row())
                    Settlements->G_LISTA_BXClick();
            });
    connect(G_LISTA_BX, &QTableView::doubleClicked, this, [this] { Settlements->G_LISTA_BXDblClick(); });
    buildSettlementEntry(page);
    PC_CAD->addTab(TS_CAD_BX, QStringLiteral("Baixa&s"));
    ShowBalanceHint(Amount(), QString());
    LimparLista_BX();
}

void BillingDocumentForm::AddCommandButton(QWidget *widget)
{
    QBoxLayout *buttons = LayoutHolding(layout(), B_CANCELAR);
    if (!buttons)
        return;
    buttons->insertWidget(buttons->indexOf(B_CANCELAR) + 1, widget);
}

void BillingDocumentForm::buildCommands()
{
    auto button = [this](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setMinimumWidth(100);
        return b;
    };
    B_BAIXAR = button("B_BAIXAR", QStringLiteral("&Baixar"));
    B_GLOTE = button("B_GLOTE", QStringLiteral("Gerar Lote"));
    B_EXC = button("B_EXC", QStringLiteral("Excluir Lote"));
    B_RETORNO = button("B_RETORNO", QStringLiteral("Tratar Retorno"));
    CB_REC = new QCheckBox(QStringLiteral("Gerar Recibo"), this);
    CB_REC->setObjectName(QStringLiteral("CB_REC"));
    // Added in reverse: each goes right under "Cancelar".
    for (QWidget *w : {static_cast<QWidget *>(CB_REC), static_cast<QWidget *>(B_RETORNO),
                       static_cast<QWidget *>(B_EXC), static_cast<QWidget *>(B_GLOTE),
                       static_cast<QWidget *>(B_BAIXAR)})
        AddCommandButton(w);
    connect(B_BAIXAR, &QPushButton::clicked, this, [this] { Settlements->B_BAIXARClick(); });
    connect(B_GLOTE, &QPushButton::clicked, this, [this] { B_GLOTEClick(); });
    connect(B_EXC, &QPushButton::clicked, this, [this] { B_EXCClick(); });
    connect(B_RETORNO, &QPushButton::clicked, this, [this] { B_RETORNOClick(); });
}

// --- states -------------------------------------------------------------------

void BillingDocumentForm::AtivarButoes()
{
    MaintenanceForm::AtivarButoes();
    B_BAIXAR->setEnabled(true);
    B_GRAVAR_BX->setEnabled(false);
    B_CANCELAR_BX->setEnabled(false);
    Settlements->UpdateUndoButton();
    CB_COB->setEnabled(true);
    G_LISTA_BX->setEnabled(true);
    P_CAD_BX->setEnabled(true);
    P_COB_BX->setEnabled(false);
}

void BillingDocumentForm::DesativarButoes()
{
    B_BAIXAR->setEnabled(false);
    B_GRAVAR_BX->setEnabled(false);
    B_CANCELAR_BX->setEnabled(false);
    B_BAIXA_DES->setEnabled(false);
    CB_COB->setEnabled(false);
    G_LISTA_BX->setEnabled(false);
    P_CAD_BX->setEnabled(false);
    MaintenanceForm::DesativarButoes();
}

bool BillingDocumentForm::RunControlAvailable(QWidget *control) const
{
    // The return files' screen, opened by class name.
    if (control == B_RETORNO)
        return IsFormRegistered(QStringLiteral("TFRET"));
    return MaintenanceForm::RunControlAvailable(control);
}

QList<QWidget *> BillingDocumentForm::ChargeEdits() const
{
    QList<QWidget *> edits;
    for (const QString &name : kChargeEdits)
        edits << Field(name);
    return edits;
}

void BillingDocumentForm::SetChargeEditsEnabled(bool enabled)
{
    for (QWidget *w : ChargeEdits())
        if (w)
            w->setEnabled(enabled);
    if (QWidget *lot = Field(QStringLiteral("EditLOT")))
        lot->setEnabled(true);
}

// --- showing and searching ------------------------------------------------------

void BillingDocumentForm::FormShow()
{
    AppState().BillingKind = m_kind.kind;
    CB_PER->setChecked(true);
    ShowCurrentMonth({CB_PER, EditDAT_I, EditDAT_F});
    MaintenanceForm::FormShow();
}

QString BillingDocumentForm::SearchFilter() const
{
    QString filter;
    if (CB_PER->isChecked())
        filter += QStringLiteral(" and (COB_CB.DAT_V >= '") + Ymd(EditDAT_I->date())
                  + QStringLiteral("') and (COB_CB.DAT_V <= '") + Ymd(EditDAT_F->date()) + QStringLiteral("')");
    filter += QStringLiteral(" and (COB_CB.TIP = ") + SqlQuote(m_kind.kind) + QStringLiteral(")");
    if (CB_COB->currentIndex() == 0)
        filter += kOpenDocumentsFilter;
    else if (CB_COB->currentIndex() == 1)
        filter += m_kind.settledFilter;
    return filter;
}

QString BillingDocumentForm::ListStatement(const SearchItem &item, const QString &typedText, bool anywhere) const
{
    const QString filter = SearchFilter();
    QString first = m_kind.listSelect;
    QString order;
    if (typedText.trimmed().isEmpty()) {
        first += filter;
        order = QStringLiteral("Order By ") + item.column + QStringLiteral(", DAT_V");
    } else if (item.date) {
        // A date typed in full is looked for; anything less lists the filter
        // in date order.
        const QDate day = QDate::fromString(typedText.trimmed(), QStringLiteral("dd/MM/yyyy"));
        if (typedText.trimmed().size() == 10 && day.isValid())
            first += QStringLiteral("and (") + item.column + QStringLiteral(" = '") + Ymd(day) + QStringLiteral("')");
        first += filter;
        order = QStringLiteral("Order By ") + item.column;
    } else {
        first += QStringLiteral("and (") + item.column + QStringLiteral(" LIKE ") + SearchPattern(typedText, anywhere)
                 + QStringLiteral(")") + filter;
        order = QStringLiteral("Order By ") + item.column + QStringLiteral(", COB_CB.DAT_V");
    }
    return first + QLatin1Char('\n') + order;
}

QString BillingDocumentForm::PrintSubtitle() const
{
    const QString column = QLatin1Char('"') + CB_FIELD->currentText() + QLatin1Char('"');
    // A list searched without its period is of every due date: a print
    // headed with the dates left in the boxes would be filed as theirs.
    const QString period = m_searchedPeriod.value_or(searchPeriod());
    return period.isEmpty() ? column : period + QStringLiteral("  -  ") + column;
}

QString BillingDocumentForm::searchPeriod() const
{
    if (!CB_PER->isChecked())
        return {};
    return QStringLiteral("Período de ") + DateToText(EditDAT_I->date()) + QStringLiteral(" até ")
           + DateToText(EditDAT_F->date());
}

void BillingDocumentForm::PreviewSlipList(const QString &reportFormName, TFBOL_ASS_I &report)
{
    // Set once the rows are read: the totals are read with them.
    report.RowsRead1 = [this, &report] {
        report.Totals1 = {{QStringLiteral("VLR"), m_totals.values}, {QStringLiteral("SLD"), m_totals.balances}};
    };
    PreviewListRows(reportFormName, [&](RowSource &rows) {
        TFBOL_ASS_I::Preview(report.MOD_01(rows));
    });
}

bool BillingDocumentForm::SearchAllowed()
{
    if (CB_PER->isChecked() && EditDAT_F->date() < EditDAT_I->date()) {
        ShowWarning(QStringLiteral("Data Inicial Maior que Final! Favor Verificar."));
        return false;
    }
    m_searchedPeriod = searchPeriod();
    return true;
}

QVariant BillingDocumentForm::ComputedCell(const QString &field, int row) const
{
    const MaintenanceListModel *model = ListModel();
    if (field == QLatin1String("DOC_CPF")) {
        const QString doc = model->Value(QStringLiteral("DOC"), row).toString().trimmed();
        return doc.isEmpty() ? model->Value(QStringLiteral("CNPJ"), row).toString() : doc;
    }
    const Amount balance = Amount::fromSql(model->Value(QStringLiteral("SLD"), row).toString());
    const Amount settled = Amount::fromSql(model->Value(QStringLiteral("VLR_BX"), row).toString());
    return BillingDocumentStatus(balance, settled);
}

QStringList BillingDocumentForm::ListAggregates() const
{
    return ListTotals::Aggregates();
}

void BillingDocumentForm::ListTotalsRead()
{
    m_totals = ListTotals();
    const MaintenanceListModel *model = ListModel();
    if (model->HasAggregates()) {
        m_totals = ListTotals::FromAggregates(model->Aggregates());
    } else {
        for (int row = 1; row <= model->DataRows(); ++row)
            m_totals.add(model->Value(QStringLiteral("VLR"), row), model->Value(QStringLiteral("SLD"), row),
                         model->Value(QStringLiteral("VLR_BX"), row));
    }
    LabelREC->setText(m_totals.balances.toGroupedText());
    LabelREC_L->setText(m_totals.settled.toGroupedText());
}

void BillingDocumentForm::ListTotalsPending()
{
    LabelREC->setText(kListTotalsPendingFigure);
    LabelREC_L->setText(kListTotalsPendingFigure);
}

// --- the document on the screen -------------------------------------------------

void BillingDocumentForm::ShowBalanceHint(const Amount &balance, const QString &kind)
{
    const QString text = QStringLiteral("Saldo em Aberto:  R$ ") + balance.toGroupedText();
    LabelSLD_BX->setText(text);
    LabelSLD_BX->setToolTip(text + QStringLiteral("     ") + kind);
}

void BillingDocumentForm::ClearDocumentFields()
{
    EditCOD->clear();
    for (LookupPair *pair : {TIP_COB, TIP_DOC, PLC, PAYER})
        pair->Clear();
    PLC_1->ShowCode(QStringLiteral("00000"));
    PLC_2->ShowCode(QStringLiteral("00000"));
    EditPMVNOM->clear();
    EditBAR->clear();
    for (const QString &name : {QStringLiteral("EditDOC"), QStringLiteral("EditNN"), QStringLiteral("EditREF"),
                                QStringLiteral("EditLOT"), QStringLiteral("EditCB"), QStringLiteral("EditMSG_COB"),
                                QStringLiteral("EditMSG_SAC")})
        SetFieldValue(name, QVariant());
    for (const QString &name : {QStringLiteral("EditDAT_V"), QStringLiteral("EditDAT_E")})
        qobject_cast<QDateEdit *>(Field(name))->setDate(Clock::Today());
    for (const QString &name : kAmountEdits)
        AmountField(name)->SetValue(Amount());
    m_folderId.clear();
    m_fineInstruction.clear();
    m_interestInstruction.clear();
    m_reference.clear();
    m_lot.clear();
    m_loaded = BillingDocument();
}

void BillingDocumentForm::LoadRow(const QString &key)
{
    const std::optional<BillingDocument> doc = key.isEmpty() ? std::nullopt : ReadBillingDocument(key);
    if (!doc) {
        ClearDocumentFields();
        ShowBalanceHint(Amount(), QString());
        ShowDocumentExtras(doc);
        RefreshSettlements();
        return;
    }
    EditCOD->setText(doc->key);
    SetFieldValue(QStringLiteral("EditDOC"), doc->documentNumber);
    qobject_cast<QDateEdit *>(Field(QStringLiteral("EditDAT_E")))->setDate(doc->issueDate);
    qobject_cast<QDateEdit *>(Field(QStringLiteral("EditDAT_V")))->setDate(doc->dueDate);
    SetFieldValue(QStringLiteral("EditREF"), doc->reference);
    const QList<QPair<QString, Amount>> amounts = {
        {QStringLiteral("EditVLR"), doc->value},     {QStringLiteral("EditMUL"), doc->fine},
        {QStringLiteral("EditJUR"), doc->interest},  {QStringLiteral("EditDES"), doc->discount},
        {QStringLiteral("EditTXC"), doc->fee},       {QStringLiteral("EditVLR_BX"), doc->settled},
        {QStringLiteral("EditSLD"), doc->balance},   {QStringLiteral("EditVLR_1"), doc->extra1},
        {QStringLiteral("EditVLR_2"), doc->extra2},
    };
    for (const auto &[name, value] : amounts)
        AmountField(name)->SetValue(value);
    SetFieldValue(QStringLiteral("EditNN"), doc->ourNumber);
    SetFieldValue(QStringLiteral("EditCB"), doc->typeableLine);
    EditBAR->setText(doc->barCode);
    SetFieldValue(QStringLiteral("EditLOT"), doc->lot);
    SetFieldValue(QStringLiteral("EditMSG_COB"), doc->bankInstructions);
    SetFieldValue(QStringLiteral("EditMSG_SAC"), doc->payerMessage);
    m_reference = doc->reference;
    m_lot = doc->lot;
    m_loaded = *doc;
    m_fineInstruction = doc->fineInstruction;
    m_interestInstruction = doc->interestInstruction;
    m_folderId = doc->folderId;
    ShowBalanceHint(doc->balance, doc->kind);
    TIP_DOC->ShowCode(doc->documentTypeId);
    PAYER->ShowCode(doc->payerId);
    PLC->ShowCode(doc->accountId);
    PLC_1->ShowCode(doc->extra1Account);
    PLC_2->ShowCode(doc->extra2Account);
    // Showing the type's code runs VerCobranca, as its exit does.
    TIP_COB->ShowCode(doc->billingTypeId);
    ShowDocumentExtras(doc);
    RefreshSettlements();
}

void BillingDocumentForm::VerCobranca()
{
    SlipInstructionInput input;
    input.billingTypeCode = TIP_COB->Code();
    input.baseAmount = AmountField(QStringLiteral("EditVLR"))->TryValue().value_or(Amount());
    input.dueDate = qobject_cast<QDateEdit *>(Field(QStringLiteral("EditDAT_V")))->date();
    input.bankInstructions = FieldValue(QStringLiteral("EditMSG_COB"));
    input.payerMessage = FieldValue(QStringLiteral("EditMSG_SAC"));
    const SlipInstructions r = ::VerCobranca(input);
    m_folderId = r.folderId;
    EditPMVNOM->setText(r.folderName);
    m_fineInstruction = r.fineInstruction;
    m_interestInstruction = r.interestInstruction;
    if (r.bankInstructions != input.bankInstructions)
        SetFieldValue(QStringLiteral("EditMSG_COB"), r.bankInstructions);
    if (r.payerMessage != input.payerMessage)
        SetFieldValue(QStringLiteral("EditMSG_SAC"), r.payerMessage);
    if (!r.layout.isEmpty())
        m_layout = r.layout;
    if (r.ourNumberMask && (m_kind.sicoobMask || r.layout != QLatin1String("4"))) {
        QLineEdit *nn = LineField(QStringLiteral("EditNN"));
        const QString digits = MaskedText(nn);
        ApplyEditMask(nn, *r.ourNumberMask);
        SetMaskedText(nn, digits);
    }
}

Amount BillingDocumentForm::ScreenBalance(const BillingDocument &doc) const
{
    return MemberSlipBalance(doc);
}

void BillingDocumentForm::EditVLRExit()
{
    // An amount being typed that is no number yet leaves the balance as it is.
    for (const QString &name : kAmountEdits)
        if (!AmountField(name)->TryValue())
            return;
    bool anyEmpty = false;
    for (const QString &name : kBalanceInputs)
        anyEmpty = anyEmpty || AmountField(name)->text().trimmed().isEmpty();
    const BillingDocument doc = ScreenDocument();
    AmountField(QStringLiteral("EditSLD"))->SetValue(anyEmpty ? Amount() : ScreenBalance(doc));
}

BillingDocument BillingDocumentForm::ScreenDocument() const
{
    auto amount = [this](const char *name) {
        return AmountField(QString::fromLatin1(name))->TryValue().value_or(Amount());
    };
    BillingDocument d;
    d.key = EditCOD->text().trimmed();
    d.kind = m_kind.kind;
    d.folderId = m_folderId;
    d.payerId = PAYER->Code();
    d.accountId = PLC->Code();
    d.documentTypeId = TIP_DOC->Code();
    d.documentNumber = FieldValue(QStringLiteral("EditDOC"));
    d.issueDate = qobject_cast<const QDateEdit *>(Field(QStringLiteral("EditDAT_E")))->date();
    d.dueDate = qobject_cast<const QDateEdit *>(Field(QStringLiteral("EditDAT_V")))->date();
    d.value = amount("EditVLR");
    d.fine = amount("EditMUL");
    d.interest = amount("EditJUR");
    d.discount = amount("EditDES");
    d.fee = amount("EditTXC");
    d.balance = amount("EditSLD");
    d.settled = amount("EditVLR_BX");
    d.reference = FieldValue(QStringLiteral("EditREF"));
    d.lot = m_lot;
    d.billingTypeId = TIP_COB->Code();
    d.ourNumber = FieldValue(QStringLiteral("EditNN"));
    d.typeableLine = FieldValue(QStringLiteral("EditCB"));
    d.barCode = EditBAR->text();
    d.bankInstructions = FieldValue(QStringLiteral("EditMSG_COB"));
    d.payerMessage = FieldValue(QStringLiteral("EditMSG_SAC"));
    d.fineInstruction = m_fineInstruction;
    d.interestInstruction = m_interestInstruction;
    d.extra1 = amount("EditVLR_1");
    d.extra1Account = PLC_1->Code().isEmpty() ? QStringLiteral("00000") : PLC_1->Code();
    d.extra2 = amount("EditVLR_2");
    d.extra2Account = PLC_2->Code().isEmpty() ? QStringLiteral("00000") : PLC_2->Code();
    CompleteScreenDocument(d);
    return d;
}

SlipCodes BillingDocumentForm::GerarCodigoBarras(const BillingDocument &doc) const
{
    if (!m_typeContext)
        return {};
    return CheckBillingDocumentCodes(doc, *m_typeContext);
}

bool BillingDocumentForm::VerificarDataUtil()
{
    return ::VerificarDataUtil(qobject_cast<QDateEdit *>(Field(QStringLiteral("EditDAT_V")))->date());
}

bool BillingDocumentForm::ReadTypeContext()
{
    m_typeContext = ReadSlipTypeContext(TIP_COB->Code(), m_kind.caller);
    return m_typeContext.has_value();
}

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

// --- batches --------------------------------------------------------------------

void BillingDocumentForm::B_GLOTEClick()
{
}

void BillingDocumentForm::B_RETORNOClick()
{
    Guarded([this] {
        const QString record = m_kind.returnFilesRecordIsKey ? EditCOD->text() : QString();
        if (!CheckFormPermission(Description().formKey, QStringLiteral("ALT"), Description().formKey, record,
                                 LogOperation::Open, QStringLiteral("Acesso negado ") + m_kind.returnFilesLogText))
            return;
        WriteAccessLog(AppState().CurrentUserId, Description().formKey, record, LogOperation::Open,
                       m_kind.returnFilesLogText);
        const FormFactory factory = FindForm(QStringLiteral("TFRET"));
        if (!factory)
            return;
        std::unique_ptr<QDialog> form(factory(this));
        form->exec();
        AppState().Tela = Description().formName;
    });
}

// --- keyboard ---------------------------------------------------------------------

bool BillingDocumentForm::FormKeyPress(QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::ControlModifier) {
        switch (event->key()) {
        case Qt::Key_B:
            if (B_BAIXAR->isEnabled())
                Settlements->B_BAIXARClick();
            return true;
        case Qt::Key_G:
            if (!B_GRAVAR->isEnabled() && B_GRAVAR_BX->isEnabled()) {
                Settlements->B_GRAVAR_BXClick();
                return true;
            }
            break;
        case Qt::Key_R:
            if (!B_CANCELAR->isEnabled() && B_CANCELAR_BX->isEnabled()) {
                Settlements->B_CANCELAR_BXClick();
                return true;
            }
            break;
        default:
            break;
        }
    }
    return MaintenanceForm::FormKeyPress(event);
}

bool BillingDocumentForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched == Field(QStringLiteral("EditMSG_SAC"))) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_T && (key->modifiers() & Qt::ControlModifier)) {
            // Ctrl+T: the payer's message becomes the account's name.
            SetFieldValue(QStringLiteral("EditMSG_SAC"), PLC->Name());
            return true;
        }
    }
    return MaintenanceForm::eventFilter(watched, event);
}
