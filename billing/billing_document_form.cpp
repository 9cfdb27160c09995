/*
 * Runs the edit screen of a billing document: its charges, accounts, payer, slip texts and
 * settlements. The constructor builds the lookup pairs, the settlement page and the command
 * buttons on top of the generic maintenance form. LoadRow puts a stored document on the screen and
 * ScreenDocument gathers the screen back into a document; what has no widget of its own, such as
 * the folder and the fine and interest instructions, travels between them in members. VerCobranca
 * refreshes those members and the slip texts from the billing type, and EditVLRExit recalculates
 * the balance when an amount is left. Settlement commands are passed on to the Settlements object.
 */
#include "billing/billing_document_form.h"
#include "app/form_registry.h"

#include "app/access_control.h"
#include "app/data_module.h"
#include "app/picker_launchers.h"
#include "ledger/due_date_questions.h"
#include "billing/engine/document_batch.h"
#include "ledger/settlement_entry.h"
#include "billing/engine/slip_instructions.h"
#include "common/app_state.h"
#include "common/clock.h"
#include "common/sql.h"
#include "common/unit_of_work.h"
#include "common/widgets/edit_mask.h"
#include "common/widgets/float_edit.h"
#include "common/widgets/message_service.h"
#include "common/widgets/grid_fit.h"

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
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The charges that SetChargeEditsEnabled switches on and off together. The settled total and the
// balance are left out.
const QStringList kChargeEdits = {QStringLiteral("EditVLR"), QStringLiteral("EditMUL"), QStringLiteral("EditJUR"),
                                  QStringLiteral("EditDES"), QStringLiteral("EditTXC")};
// The amounts that must all be filled in for a balance to be worked out; EditVLRExit shows zero
// when one of them is blank.
const QStringList kBalanceInputs = {QStringLiteral("EditVLR"), QStringLiteral("EditMUL"), QStringLiteral("EditJUR"),
                                    QStringLiteral("EditDES"), QStringLiteral("EditTXC"), QStringLiteral("EditVLR_BX")};
// Built from kBalanceInputs, so it must stay below it: constants of one source file are
// initialised in the order they are written.
const QStringList kAmountEdits = kBalanceInputs + QStringList{QStringLiteral("EditSLD"), QStringLiteral("EditVLR_1"),
                                                              QStringLiteral("EditVLR_2")};

// The maximum and the default are texts with a decimal comma, as the user types them, not numbers.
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
    // The names are added before the description reaches the base constructor, which is why this
    // is a function over the description and not a step in the constructor's body.
    d.runControls << QStringLiteral("B_GLOTE") << QStringLiteral("B_EXC") << QStringLiteral("B_RETORNO");
    return d;
}

// The layout that holds `widget` directly, searched from `layout` down.
QBoxLayout *LayoutHolding(QLayout *layout, QWidget *widget)
{
    if (!layout)
        return nullptr;
    // indexOf finds only direct children, so nested layouts are searched one by one below. If the
    // holder is not a box layout the cast gives null, and the caller is told that nothing was
    // found.
    if (layout->indexOf(widget) >= 0)
        return qobject_cast<QBoxLayout *>(layout);
    // An item that is a widget or a spacer has no layout and gives null here, which the check at
    // the top turns into a plain miss.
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

// The base goes first, so the callback runs after the pair has done its own work on the code. An
// empty callback is allowed.
void SettledLookupPair::CodeSettled()
{
    LookupPair::CodeSettled();
    if (m_settled)
        m_settled();
}

LookupPair *MakeBillingTypePair(const QString &kind, const QString &telaName, std::function<void()> settled,
                                QWidget *parent)
{
    // BillingKind is shared by the whole application, so it is set again before each lookup and
    // not only when the form is built. The kind is captured by value because the pair outlives
    // this call.
    LookupPairSettings s = RegisterPairs::BillingType().Settings(telaName);
    // The picker judges the type by the kind of billing asking for it.
    s.beforeLookup = [kind] { AppState().BillingKind = kind; };
    return new SettledLookupPair(s, std::move(settled), parent);
}

// --- the form -----------------------------------------------------------------

QList<FieldSpec> BillingDocumentForm::DocumentFields()
{
    // The last numbers of each field are its row and column on the page. The specs that need more
    // than the defaults are built first and then listed in page order, so lot, at row 2 and column
    // 2, stands between the balance and the first extra amount.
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

QList<DeleteGuard> BillingDocumentForm::DocumentDeleteGuards()
{
    QList<DeleteGuard> guards;
    // Each table that refers to billing documents gets one guard, on the column that holds the
    // document's key. A new referring table belongs in kBillingDocumentReferences, not here.
    for (const QString &table : kBillingDocumentReferences)
        guards.append({table, QStringLiteral("ID_COB_CB")});
    return guards;
}

BillingDocumentForm::BillingDocumentForm(RegisterDescription description, BillingDocumentKind kind, QWidget *parent)
    : MaintenanceForm(WithBatchCommands(std::move(description)), parent)
    , m_kind(std::move(kind))
{
    // Set before the pairs are built, since the billing type's lookup depends on it.
    AppState().BillingKind = m_kind.kind;
    // These two columns have their text supplied by ComputedCell for each row of the list.
    ListModel()->SetComputedCells({QStringLiteral("DOC_CPF"), QStringLiteral("STATUS")},
                                  [this](const QString &field, int row) { return ComputedCell(field, row); });
    Guarded([this] {
        // The defaults are in one parameter row whose column names start with the kind's prefix,
        // so the same code serves each kind of document. Without that row the three defaults are
        // not assigned.
        QSqlQuery q = RunSql(QStringLiteral("Select * From PAR Where (PAR.COD = '000')"));
        if (q.next()) {
            const QString p = m_kind.parameterPrefix;
            m_defaultType = FieldText(q, p + QStringLiteral("ID_TIP_COB")).trimmed();
            m_defaultDocumentType = FieldText(q, p + QStringLiteral("ID_TIP_DOC")).trimmed();
            m_defaultAccount = FieldText(q, p + QStringLiteral("ID_PLC")).trimmed();
        }
    });
    // The pairs come before the signal connections below, because leaving an amount leads to
    // ScreenDocument, which reads the pairs without checking that they exist.
    buildPairs();
    buildSearchPieces();
    buildSettlementPage();
    buildCommands();
    for (const QString &name : {QStringLiteral("EditNN"), QStringLiteral("EditREF"), QStringLiteral("EditLOT"),
                                QStringLiteral("EditCB"), QStringLiteral("EditVLR_BX"), QStringLiteral("EditSLD")})
        if (QLineEdit *e = LineField(name)) {
            // These values are filled in by the program. Click focus takes them out of the Tab
            // order but still lets the user click into one to select and copy its text.
            e->setReadOnly(true);
            e->setFocusPolicy(Qt::ClickFocus);
        }
    for (const QString &name : kAmountEdits)
        if (TFloatEdit *e = AmountField(name)) {
            // Leaving any amount recalculates the balance, including amounts that do not count as
            // balance inputs.
            e->SetDigits(2);
            connect(e, &TFloatEdit::Exit, this, [this] { EditVLRExit(); });
        }
    // The memo handles its own keys, so Ctrl+T has to be caught by eventFilter before the memo
    // sees it.
    if (auto *memo = qobject_cast<QPlainTextEdit *>(Field(QStringLiteral("EditMSG_SAC"))))
        memo->installEventFilter(this);
}

void BillingDocumentForm::buildPairs()
{
    const QString tela = Description().formName;
    // When the type's code settles, VerCobranca reloads everything that depends on the type. It
    // reads other fields of the page, so whoever sets the code from the program must fill those
    // fields first, as LoadRow does.
    TIP_COB = MakeBillingTypePair(m_kind.kind, tela, [this] { Guarded([this] { VerCobranca(); }); }, P_CAD);
    TIP_DOC = RegisterPairs::DocumentType().Make(tela, P_CAD);
    PLC = RegisterPairs::Account().Make(tela, P_CAD);
    // Works on a copy, so that m_kind keeps its settings as they were given.
    LookupPairSettings payer = m_kind.payer;
    payer.telaName = tela;
    PAYER = new SettledLookupPair(payer, [this] { Guarded([this] { PayerSettled(); }); }, P_CAD);
    // The suffix tells the two extra account pairs apart from PLC, which is made from the same
    // register on the same page.
    PLC_1 = RegisterPairs::Account().Make(tela, P_CAD, QStringLiteral("_1"));
    PLC_2 = RegisterPairs::Account().Make(tela, P_CAD, QStringLiteral("_2"));
    EditPMVNOM = new QLineEdit(P_CAD);
    EditPMVNOM->setObjectName(QStringLiteral("EditPMVNOM"));
    EditPMVNOM->setReadOnly(true);
    EditPMVNOM->setFocusPolicy(Qt::NoFocus);
    // Never shown: it only carries the bar code from LoadRow to ScreenDocument, next to the
    // typeable line that the user sees.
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
    // Position 0 puts the pairs above the fields that the base form has laid out.
    EditPageLayout()->insertLayout(0, grid);

    auto *extras = new QGridLayout;
    extras->setHorizontalSpacing(10);
    auto *label1 = new QLabel(QStringLiteral("Dados do Plano de Contas 1 (Código / Descrição)"), P_CAD);
    auto *label2 = new QLabel(QStringLiteral("Dados do Plano de Contas 2 (Código / Descrição)"), P_CAD);
    extras->addWidget(label1, 0, 0);
    extras->addWidget(PLC_1, 1, 0);
    extras->addWidget(label2, 0, 1);
    extras->addWidget(PLC_2, 1, 1);
    // Goes in just before the layout's last item, which stays last. The count is taken here
    // because the insertion above has already changed it.
    EditPageLayout()->insertLayout(EditPageLayout()->count() - 1, extras);
}

void BillingDocumentForm::buildSettlementPage()
{
    // Created without a parent; the tab widget takes ownership when the page is added at the end
    // of this method.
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
    // The eight columns must match the eight headings set next, in number and order.
    m_settlementModel = new QStandardItemModel(0, 8, this);
    m_settlementModel->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Portador"),
                                                  QStringLiteral("Composição de Caixa"), QStringLiteral("Baixa"),
                                                  QStringLiteral("Documento"), QStringLiteral("Valor"),
                                                  QStringLiteral("Tx Cobrança"), QStringLiteral("Saldo")});
    G_LISTA_BX->setModel(m_settlementModel);
    FitColumnsToContent(G_LISTA_BX);
    page->addWidget(G_LISTA_BX, 1);
    // A view gets its selection model from setModel, so this connection has to come after it.
    // Setting another model later would give the view a new selection model and leave this
    // connection behind on the old one.
    connect(G_LISTA_BX->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current, const QModelIndex &previous) {
                // Moving sideways within a row also changes the current index; only a change of
                // row selects another settlement.
                if (current.row() != previous.row())
                    Settlements->G_LISTA_BXClick();
            });
    connect(G_LISTA_BX, &QTableView::doubleClicked, this, [this] { Settlements->G_LISTA_BXDblClick(); });
    buildSettlementEntry(page);
    PC_CAD->addTab(TS_CAD_BX, QStringLiteral("Baixa&s"));
    // The page starts as it looks without a document: a zero balance and an empty list.
    ShowBalanceHint(Amount(), QString());
    LimparLista_BX();
}

void BillingDocumentForm::AddCommandButton(QWidget *widget)
{
    // The search starts at the form's own layout, since the button column may be nested at any
    // depth. If "Cancelar" is not in a box layout the widget is not placed.
    QBoxLayout *buttons = LayoutHolding(layout(), B_CANCELAR);
    if (!buttons)
        return;
    // Each widget goes directly after "Cancelar" and pushes down those added before it, so callers
    // that want a given order must add the last one first.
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
    // From top to bottom the column ends up as B_BAIXAR, B_GLOTE, B_EXC, B_RETORNO and CB_REC.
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
    // The base enables its own buttons first, and the settlement page is then set to its resting
    // state: the list can be used, while saving and cancelling a settlement stay off until one is
    // being entered.
    MaintenanceForm::AtivarButoes();
    B_BAIXAR->setEnabled(true);
    B_GRAVAR_BX->setEnabled(false);
    B_CANCELAR_BX->setEnabled(false);
    // Whether a settlement can be undone is left to Settlements and not simply switched on, unlike
    // in DesativarButoes, which switches the button off outright.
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
    // Disabling the frame also disables each widget inside it, so AtivarButoes must enable the
    // frame again and not just the list.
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
    // Follows the order of kChargeEdits. An entry may be null when the form has no such field, so
    // callers must check, as SetChargeEditsEnabled does.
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
    // The lot is enabled whatever was asked for. It is read-only, so this lets its text be
    // selected without letting it be changed.
    if (QWidget *lot = Field(QStringLiteral("EditLOT")))
        lot->setEnabled(true);
}


// --- the document on the screen -------------------------------------------------

void BillingDocumentForm::ShowBalanceHint(const Amount &balance, const QString &kind)
{
    // The label shows the amount alone; the kind of document appears only in the tooltip.
    const QString text = QStringLiteral("Saldo em Aberto:  R$ ") + balance.toGroupedText();
    LabelSLD_BX->setText(text);
    LabelSLD_BX->setToolTip(text + QStringLiteral("     ") + kind);
}

void BillingDocumentForm::ClearDocumentFields()
{
    EditCOD->clear();
    for (LookupPair *pair : {TIP_COB, TIP_DOC, PLC, PAYER})
        pair->Clear();
    // The extra accounts go back to 00000 and not to blank, the same code that ScreenDocument
    // writes for an empty pair. A cleared screen and a gathered one therefore agree.
    PLC_1->ShowCode(QStringLiteral("00000"));
    PLC_2->ShowCode(QStringLiteral("00000"));
    EditPMVNOM->clear();
    EditBAR->clear();
    for (const QString &name : {QStringLiteral("EditDOC"), QStringLiteral("EditNN"), QStringLiteral("EditREF"),
                                QStringLiteral("EditLOT"), QStringLiteral("EditCB"), QStringLiteral("EditMSG_COB"),
                                QStringLiteral("EditMSG_SAC")})
        SetFieldValue(name, QVariant());
    // A date edit cannot be blank, so a new document starts with today as both its issue and its
    // due date.
    for (const QString &name : {QStringLiteral("EditDAT_V"), QStringLiteral("EditDAT_E")})
        qobject_cast<QDateEdit *>(Field(name))->setDate(Clock::Today());
    for (const QString &name : kAmountEdits)
        AmountField(name)->SetValue(Amount());
    // These members have no editable widget, so they must be cleared by hand; otherwise the next
    // document would be gathered with the folder, instructions or lot of the last one.
    m_folderId.clear();
    m_fineInstruction.clear();
    m_interestInstruction.clear();
    m_reference.clear();
    m_lot.clear();
    m_loaded = BillingDocument();
}

void BillingDocumentForm::LoadRow(const QString &key)
{
    // An empty key is not looked up. It ends like a key that finds no document: cleared fields,
    // zero balance, and extras and settlements refreshed for no document.
    const std::optional<BillingDocument> doc = key.isEmpty() ? std::nullopt : ReadBillingDocument(key);
    if (!doc) {
        ClearDocumentFields();
        ShowBalanceHint(Amount(), QString());
        ShowDocumentExtras(doc);
        RefreshSettlements();
        return;
    }
    // The order matters from here on. The value, the due date and both messages must be on the
    // screen before the billing type's code is shown at the end, because VerCobranca reads them
    // from there. It also sets the folder and the two instructions anew, after the document's own
    // have been stored.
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
    // The document as it was read is kept beside the screen, which the user may go on to change.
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
    // The work is done by the free function of the same name; this method only collects its input
    // and spreads the result. The leading colons below are needed, since the method's name hides
    // the function's.
    SlipInstructionInput input;
    input.billingTypeCode = TIP_COB->Code();
    // An amount that is not yet a number counts as zero here, so that a half-typed value does not
    // stop the type from loading.
    input.baseAmount = AmountField(QStringLiteral("EditVLR"))->TryValue().value_or(Amount());
    input.dueDate = qobject_cast<QDateEdit *>(Field(QStringLiteral("EditDAT_V")))->date();
    input.bankInstructions = FieldValue(QStringLiteral("EditMSG_COB"));
    input.payerMessage = FieldValue(QStringLiteral("EditMSG_SAC"));
    const SlipInstructions r = ::VerCobranca(input);
    m_folderId = r.folderId;
    EditPMVNOM->setText(r.folderName);
    m_fineInstruction = r.fineInstruction;
    m_interestInstruction = r.interestInstruction;
    // The memos are written only when the text really changed, which spares the user's cursor and
    // undo history when the type adds nothing.
    if (r.bankInstructions != input.bankInstructions)
        SetFieldValue(QStringLiteral("EditMSG_COB"), r.bankInstructions);
    if (r.payerMessage != input.payerMessage)
        SetFieldValue(QStringLiteral("EditMSG_SAC"), r.payerMessage);
    // A result without a layout keeps the one already known.
    if (!r.layout.isEmpty())
        m_layout = r.layout;
    // Layout 4 gets its mask only when the kind asks for it through sicoobMask. With layout 4 and
    // that flag off, the field keeps the mask it has; with another layout, a given mask is always
    // applied.
    if (r.ourNumberMask && (m_kind.sicoobMask || r.layout != QLatin1String("4"))) {
        QLineEdit *nn = LineField(QStringLiteral("EditNN"));
        // The digits are read while the old mask is still in place and written back under the new
        // one, so the number survives the change of format.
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
    // Reached only when every amount could be read. One blank among the six balance inputs then
    // gives a balance of zero, while a blank extra amount does not prevent the calculation.
    bool anyEmpty = false;
    for (const QString &name : kBalanceInputs)
        anyEmpty = anyEmpty || AmountField(name)->text().trimmed().isEmpty();
    // Gathered before the balance is written, so the document still carries the old balance that
    // is about to be replaced.
    const BillingDocument doc = ScreenDocument();
    AmountField(QStringLiteral("EditSLD"))->SetValue(anyEmpty ? Amount() : ScreenBalance(doc));
}

BillingDocument BillingDocumentForm::ScreenDocument() const
{
    // An amount that cannot be read is taken as zero, so gathering the screen never fails on a
    // half-typed number. Callers that must refuse such input have to check it beforehand.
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
    // The lot comes from the member that LoadRow filled and not from its field, so setting only
    // the field's text would not reach the document.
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
    // A blank extra account is written as 00000, so the document never carries an empty code
    // there.
    d.extra1Account = PLC_1->Code().isEmpty() ? QStringLiteral("00000") : PLC_1->Code();
    d.extra2 = amount("EditVLR_2");
    d.extra2Account = PLC_2->Code().isEmpty() ? QStringLiteral("00000") : PLC_2->Code();
    // Comes last, so that it works on a document with all the common fields already filled in.
    CompleteScreenDocument(d);
    return d;
}

SlipCodes BillingDocumentForm::GerarCodigoBarras(const BillingDocument &doc) const
{
    // ReadTypeContext must have succeeded first; without a context the result is an empty set of
    // codes. The context belongs to the type chosen when it was read, so it has to be read again
    // after the type changes.
    if (!m_typeContext)
        return {};
    return CheckBillingDocumentCodes(doc, *m_typeContext);
}

bool BillingDocumentForm::VerificarDataUtil()
{
    // The colons reach the free function that takes the date; this method supplies the due date on
    // the screen.
    return ::VerificarDataUtil(qobject_cast<QDateEdit *>(Field(QStringLiteral("EditDAT_V")))->date());
}

bool BillingDocumentForm::ReadTypeContext()
{
    // Assigned even when nothing is found, so a failed read also drops the previous type's context
    // and GerarCodigoBarras cannot go on using it.
    m_typeContext = ReadSlipTypeContext(TIP_COB->Code(), m_kind.caller);
    return m_typeContext.has_value();
}


// --- batches --------------------------------------------------------------------

void BillingDocumentForm::B_GLOTEClick()
{
}

void BillingDocumentForm::B_RETORNOClick()
{
    Guarded([this] {
        // Only some kinds log the document's key with this command; for the others the record is
        // left empty.
        const QString record = m_kind.returnFilesRecordIsKey ? EditCOD->text() : QString();
        // The permission is checked before anything is logged as opened, and a refusal ends the
        // command here.
        if (!CheckFormPermission(Description().formKey, QStringLiteral("ALT"), Description().formKey, record,
                                 LogOperation::Open, QStringLiteral("Acesso negado ") + m_kind.returnFilesLogText))
            return;
        WriteAccessLog(AppState().CurrentUserId, Description().formKey, record, LogOperation::Open,
                       m_kind.returnFilesLogText);
        const FormFactory factory = FindForm(QStringLiteral("TFRET"));
        if (!factory)
            return;
        // The pointer deletes the dialog as soon as the block ends, rather than leaving it to its
        // parent, which would keep one more closed dialog each time the command is used.
        std::unique_ptr<QDialog> form(factory(this));
        form->exec();
        // The dialog may have put its own name in Tela, so this form's name is restored once it
        // closes.
        AppState().Tela = Description().formName;
    });
}

// --- keyboard ---------------------------------------------------------------------

bool BillingDocumentForm::FormKeyPress(QKeyEvent *event)
{
    // The keypad flag is dropped so that it does not spoil the exact comparison below. Ctrl with
    // Shift or Alt does not match and goes to the base form.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::ControlModifier) {
        switch (event->key()) {
        case Qt::Key_B:
            // Ctrl+B is used up even when the button is disabled, so the base form never gets it.
            if (B_BAIXAR->isEnabled())
                Settlements->B_BAIXARClick();
            return true;
        case Qt::Key_G:
            // Ctrl+G saves a settlement only while the document's own save button is off and the
            // settlement's is on. Otherwise the key goes on to the base form.
            if (!B_GRAVAR->isEnabled() && B_GRAVAR_BX->isEnabled()) {
                Settlements->B_GRAVAR_BXClick();
                return true;
            }
            break;
        case Qt::Key_R:
            // Ctrl+R follows the same rule with the two cancel buttons, so a settlement being
            // entered is cancelled without touching the document's own cancel.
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
        // Only the presence of Ctrl is tested, so Ctrl+Shift+T works too, unlike the exact match
        // in FormKeyPress. Returning true afterwards keeps the key from the memo.
        if (key->key() == Qt::Key_T && (key->modifiers() & Qt::ControlModifier)) {
            // Ctrl+T: the payer's message becomes the account's name.
            SetFieldValue(QStringLiteral("EditMSG_SAC"), PLC->Name());
            return true;
        }
    }
    return MaintenanceForm::eventFilter(watched, event);
}
