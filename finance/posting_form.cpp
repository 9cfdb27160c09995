/*
 * Runs the maintenance window for credit or debit postings, one class whose wording and posting
 * type come from a PostingFormTexts. Describe hands the template its table, fields and search
 * items, and the constructor then adds the pairs, the period filter, totals, settlements, chart
 * and installment controls. A search goes from the page through ListQueryOf to the statement, and
 * the totals read with the rows fill m_totals, which the panel, the chart and the printed report
 * share. Choosing a row leads to LoadRow, which fills the page, keeps the stored values in
 * m_loadedPosting and lists the settlements.
 */
#include "finance/posting_form.h"

#include "app/access_control.h"
#include "app/data_module.h"
#include "app/picker_launchers.h"
#include "app/search_period.h"
#include "common/app_state.h"
#include "common/clock.h"
#include "common/sql.h"
#include "common/stored_text.h"
#include "common/text_utils.h"
#include "common/widgets/float_edit.h"
#include "common/widgets/lookup_pair.h"
#include "common/widgets/message_service.h"
#include "common/widgets/named_widgets.h"
#include "finance/finance_pairs.h"
#include "finance/posting_report.h"
#include "finance/posting_totals_panel.h"
#include "registers/contact_box.h"
#include "common/widgets/grid_fit.h"

#include <QAction>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGraphicsSimpleTextItem>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QValueAxis>
#include <QVBoxLayout>

namespace {


// The box layout that holds `w` among the layouts under `root`.
QBoxLayout *LayoutHolding(QLayout *root, QWidget *w)
{
    // The recursion passes in whatever itemAt(i)->layout() gives, which is null for an item that
    // holds a widget or a spacer, so this test ends those branches.
    if (!root)
        return nullptr;
    // indexOf sees only direct items. When the direct holder is a grid the cast gives null, and
    // the caller gets null as if the widget had not been found.
    if (root->indexOf(w) >= 0)
        return qobject_cast<QBoxLayout *>(root);
    for (int i = 0; i < root->count(); ++i)
        if (QBoxLayout *found = LayoutHolding(root->itemAt(i)->layout(), w))
            return found;
    return nullptr;
}

} // namespace

PostingFormTexts PostingFormTexts::Credit()
{
    PostingFormTexts t;
    t.className = QStringLiteral("TFLAN_C");
    t.formName = QStringLiteral("FLAN_C");
    t.caption = QStringLiteral("Manutenção de Créditos");
    t.type = QStringLiteral("C");
    t.logKey = QStringLiteral("FLAN_C");
    t.chartTab = QStringLiteral("TS_Grafico");
    t.initialChartTitle = QStringLiteral("Total Recebido e Total à receber");
    t.chartTitle = QStringLiteral("Total Recebido e Total à Receber");
    t.openBar = QStringLiteral("A Receber");
    t.settledBar = QStringLiteral("Recebimentos");
    t.settlementRefused = QStringLiteral("Acesso negado FLAN_C - Inserir Dados");
    t.batchInsertLog = QStringLiteral("FLAN_C - Inserir Dados - Baixa");
    t.batchAlterLog = QStringLiteral("FLAN_C - Alterar Dados - Itens");
    t.undoRefused = QStringLiteral("Acesso negado FLAN_C - Excluir Dados");
    t.undoAlterLog = QStringLiteral("FLAN_C - Alterar Dados");
    t.undoDeleteLog = QStringLiteral("FLAN_C - Excluir Dados - Itens");
    t.receiptLog = QStringLiteral("FLAN_C - Imprimir Dados");
    t.receiptRefused = QStringLiteral("Acesso negado FLAN_C - Imprimir Dados");
    // Set for credits only; the debit texts keep the field's default.
    t.receiptLogsPosting = true;
    t.insertLog = QStringLiteral("FLAN_C - Inserir Dados");
    t.alterLog = QStringLiteral("FLAN_C - Alterar Dados");
    t.deleteLog = QStringLiteral("FLAN_C - Excluir Dados");
    t.insertRefused = QStringLiteral("Acesso negado FLAN_C - Inserir Dados");
    t.alterRefused = QStringLiteral("Acesso negado FLAN_C - Alterar Dados");
    t.authorisedAlterRefused = QStringLiteral("Acesso negado FLAN_C - Alterar Dados");
    t.authorisedDeleteSettlementsLog = QStringLiteral("FLAN_C - Excluir Dados - Baixa");
    t.authorisedDeletePostingLog = QStringLiteral("FLAN_C - Excluir Dados");
    return t;
}

// The debit texts use the FLAN_D prefix for the insert and alter refusals but plain FLAN for most
// of the log texts. These strings go into the access log and the messages as they stand, so they
// are not interchangeable with the credit ones.
PostingFormTexts PostingFormTexts::Debit()
{
    PostingFormTexts t;
    t.className = QStringLiteral("TFLAN_D");
    t.formName = QStringLiteral("FLAN_D");
    t.caption = QStringLiteral("Manutenção de Débitos");
    t.type = QStringLiteral("D");
    t.logKey = QStringLiteral("FLAN_D");
    t.chartTab = QStringLiteral("TS_GRA");
    t.initialChartTitle = QStringLiteral("Total Pago e Total à Pagar");
    t.chartTitle = t.initialChartTitle;
    t.openBar = QStringLiteral("À Pagar");
    t.settledBar = QStringLiteral("Pago");
    // DrawChart takes toPay and payments when this is set, and toReceive and receipts when it is
    // not.
    t.debit = true;
    t.settlementRefused = QStringLiteral("Acesso negado FLAN - Inserir Dados - Itens");
    t.batchInsertLog = QStringLiteral("FLAN - Inserir Dados - Baixa");
    t.batchAlterLog = QStringLiteral("FLAN - Alterar Dados - Itens");
    t.undoRefused = QStringLiteral("Acesso negado FLAN - Excluir Dados - Itens");
    t.undoAlterLog = QStringLiteral("FLAN - Alterar Dados - Itens");
    t.undoDeleteLog = QStringLiteral("FLAN - Excluir Dados - Itens");
    t.receiptLog = QStringLiteral("FLAN - Imprimir Dados");
    t.receiptRefused = QStringLiteral("Acesso negado FLAN - Imprimir Dados");
    t.insertLog = QStringLiteral("FLAN - Inserir Dados");
    t.alterLog = QStringLiteral("FLAN - Alterar Dados");
    t.deleteLog = QStringLiteral("FLAN - Excluir Dados");
    t.insertRefused = QStringLiteral("Acesso negado FLAN_D - Inserir Dados");
    t.alterRefused = QStringLiteral("Acesso negado FLAN_D - Alterar Dados");
    t.authorisedAlterRefused = QStringLiteral("Acesso negado FLAN - Alterar Dados");
    // authorisedDeletePostingLog stays empty for debits, and AutorizarExcluso1Click then writes
    // one log row for an authorised deletion, where credits write two.
    t.authorisedDeleteSettlementsLog = QStringLiteral("FLAN - Excluir Dados");
    return t;
}

// Called while the base class is being initialised, before m_texts exists, so it must work from
// its parameter alone.
RegisterDescription TFLAN::Describe(const PostingFormTexts &texts)
{
    RegisterDescription d;
    d.formName = texts.formName;
    d.formKey = FormKey;
    d.logKey = texts.logKey;
    d.caption = texts.caption;

    d.table = QStringLiteral("LAN");
    d.keyColumn = QStringLiteral("ID_LAN");
    d.keyWidth = 6;

    d.gridColumns = PostingListGridColumns();
    // The three DES descriptions carry their table's name because LAN has a DES column of its own,
    // the discount. The last item is the one marked as a date, which makes ListQueryOf convert the
    // typed text before it reaches the statement.
    d.searchItems = {
        {QStringLiteral("Código"), QStringLiteral("ID_LAN"), QStringLiteral("999999;0;_")},
        {QStringLiteral("Pasta de Movimentação"), QStringLiteral("PMV.NOM"), {}, 50},
        {QStringLiteral("Cadastro Geral"), QStringLiteral("CADGER.NOM"), {}, 50},
        {QStringLiteral("Plano de Contas"), QStringLiteral("PLC.DES"), {}, 50},
        {QStringLiteral("Tipo de Documentos"), QStringLiteral("TIP_DOC.DES"), {}, 50},
        {QStringLiteral("Tipo de Cobrança"), QStringLiteral("TIP_COB.DES"), {}, 50},
        {QStringLiteral("Nº Documento"), QStringLiteral("DOC"), {}, 50},
        {QStringLiteral("Histórico"), QStringLiteral("HIS"), {}, 50},
        {QStringLiteral("Nosso Número"), QStringLiteral("NN"), {}, 50},
        {QStringLiteral("Código de Barras"), QStringLiteral("BAR"), {}, 50},
        {QStringLiteral("Valor"), QStringLiteral("VLR"), {}, 50},
        {QStringLiteral("Vencimento"), QStringLiteral("DAT_V"), QStringLiteral("!99/99/9999;1;_"), 0, true},
    };
    // The form builds its statements itself (ListStatement); these keep the
    // template's valid.
    d.plainSelect = kPostingListSelect;
    d.filteredOpening = kPostingListSelect + QStringLiteral("and (");

    FieldSpec tip = MakeField("EditTIP", "TIP", QStringLiteral("Tipo"), FieldKind::Combo, 0, 0);
    tip.items = {QStringLiteral("D"), QStringLiteral("C")};
    // The column holds the letter itself and not the item's index, and ListRowColour and LoadRow
    // compare with that letter.
    tip.store = ComboStore::Text;
    tip.defaultValue = texts.type;
    tip.width = 50;
    FieldSpec doc = MakeField("EditDOC", "DOC", QStringLiteral("Nº Documento"), FieldKind::Text, 0, 1);
    doc.maxLength = 20;
    doc.upperCase = false;
    FieldSpec ctb = MakeField("EditCTB", "CTB", QStringLiteral("Contábil"), FieldKind::Combo, 0, 2);
    ctb.items = {QStringLiteral("Não"), QStringLiteral("Sim")};
    ctb.store = ComboStore::Text;
    ctb.defaultValue = QStringLiteral("Sim");
    FieldSpec datE = MakeField("EditDAT_E", "DAT_E", QStringLiteral("Data Emissão"), FieldKind::Date, 0, 3);
    FieldSpec datV = MakeField("EditDAT_V", "DAT_V", QStringLiteral("Data Vencimento"), FieldKind::Date, 0, 4);
    FieldSpec ref = MakeField("EditREF", "REF", QStringLiteral("Referência"), FieldKind::Text, 1, 0, 2);
    ref.maxLength = 20;
    ref.upperCase = false;
    FieldSpec lot = MakeField("EditLOT", "LOT", QStringLiteral("Lote"), FieldKind::Text, 1, 2, 2);
    lot.maxLength = 20;
    lot.upperCase = false;
    FieldSpec his = MakeField("EditHIS", "HIS", QStringLiteral("Histórico"), FieldKind::Memo, 2, 0, 5);
    his.upperCase = false;
    QList<FieldSpec> amounts;
    const QList<std::array<const char *, 3>> amountFields = {
        {"EditVLR", "VLR", "Valor"},   {"EditMUL", "MUL", "Multa"},       {"EditJUR", "JUR", "Juros"},
        {"EditDES", "DES", "Desconto"}, {"EditTXC", "TXC", "Cobrança"},   {"EditVLR_BX", "VLR_BX", "Baixas"},
        {"EditSLD", "SLD", "Saldo"},
    };
    // Five amounts fill row 3 and the rest go on to row 4. For example i = 4 (TXC) gives row 3,
    // column 4, and i = 6 (SLD) gives row 4, column 1. EditNN starts at column 2 of row 4, so an
    // eighth amount would land on it.
    for (int i = 0; i < amountFields.size(); ++i) {
        FieldSpec a = MakeField(amountFields[i][0], amountFields[i][1], QString::fromUtf8(amountFields[i][2]),
                                FieldKind::Amount, 3 + i / 5, i % 5);
        a.defaultValue = QStringLiteral("0,00");
        amounts << a;
    }
    FieldSpec nn = MakeField("EditNN", "NN", QStringLiteral("Nosso Número"), FieldKind::Text, 4, 2, 3);
    nn.maxLength = 20;
    nn.upperCase = false;
    FieldSpec cb = MakeField("EditCB", "CB", QStringLiteral("Código de Barras"), FieldKind::Text, 5, 0, 3);
    cb.maxLength = 60;
    cb.upperCase = false;
    FieldSpec bar = MakeField("EditBAR", "BAR", QStringLiteral("Barras"), FieldKind::Text, 5, 3, 2);
    bar.maxLength = 40;
    bar.upperCase = false;
    // The installment controls write no column of their own.
    QList<FieldSpec> installments;
    const QList<std::array<const char *, 3>> installmentFields = {
        {"EditDIAS", "Dias", "7"}, {"EditPAR_I", "1ª Parc", "1"}, {"EditPAR_F", "Últ Parc", "1"}};
    for (int i = 0; i < installmentFields.size(); ++i) {
        // Column 0 of row 6 is left free for the due-date group that buildInstallmentControls puts
        // there.
        FieldSpec f = MakeField(installmentFields[i][0], "", QString::fromUtf8(installmentFields[i][1]),
                                FieldKind::Amount, 6, 1 + i);
        f.column.clear();
        // LoadRow recognises the installment controls by this flag together with the Amount kind,
        // and puts their default texts back for a stored posting.
        f.inTable = false;
        f.digits = 0;
        f.maximum = QStringLiteral("999999");
        f.defaultValue = QString::fromLatin1(installmentFields[i][2]);
        f.width = 70;
        installments << f;
    }
    d.fields = {tip, doc, ctb, datE, datV, ref, lot, his};
    d.fields << amounts << nn << cb << bar << installments;
    d.firstField = QStringLiteral("EditDOC");

    d.deleteGuards = {{kPostingReferences, QStringLiteral("ID_LAN")}};
    d.deleteQuestion = QStringLiteral("Deseja realmente excluir o Lançamento ");
    d.insertLogText = texts.insertLog;
    d.alterLogText = texts.alterLog;
    d.deleteLogText = texts.deleteLog;
    d.insertRefusedText = texts.insertRefused;
    d.alterRefusedText = texts.alterRefused;
    d.deleteRefusedText = QStringLiteral("Acesso negado FLAN - Excluir Dados");

    d.printLogText = QStringLiteral("FLAN - Imprimindo Dados");
    d.printRefusedText = QStringLiteral("Acesso negado FLAN - Imprimir Dados");

    d.reportFormName = QString::fromLatin1(TFLAN_I::Name);
    d.reportCaption = QStringLiteral("Relatório de Lançamentos Financeiros");
    d.reportTitle = QStringLiteral("Listagem de Lançamentos Financeiros");
    d.reportColumns = TFLAN_I::Columns();
    return d;
}

// The builders come before the two clearing calls because LimparLista_BX writes to the table that
// buildSettlementTab makes. buildInstallmentControls needs the template's edit page, where it
// looks up EditDIAS to find its place.
TFLAN::TFLAN(const PostingFormTexts &texts, QWidget *parent)
    : MaintenanceForm(Describe(texts), parent)
    , m_texts(texts)
{
    setObjectName(texts.className);
    buildEditPage();
    buildSearchFilters();
    buildTotals();
    buildSettlementTab();
    buildChartTab();
    buildPopupMenu();
    buildInstallmentControls();
    resize(920, 640);
    // Creation: an empty list, totals and settlements.
    LimparLista();
    LimparLista_BX();
}

// --- building -------------------------------------------------------------

void TFLAN::buildEditPage()
{
    // The pairs become members of the form, and the local FinancePairs can go: the widgets belong
    // to P_CAD. Later calls put the struct together again from the five members.
    const FinancePairs pairs = FinancePairs::Make(m_texts.formName, P_CAD);
    PMV = pairs.PMV;
    TIP_DOC = pairs.TIP_DOC;
    CADGER = pairs.CADGER;
    PLC = pairs.PLC;
    TIP_COB = pairs.TIP_COB;
    QGridLayout *top = pairs.Grid(P_CAD);
    EditPageLayout()->insertLayout(0, top);
    // Putting the grid at 0 has moved the template's first item to 1, so index 2 places the
    // billing type directly behind that item.
    EditPageLayout()->insertLayout(2, pairs.Box(TIP_COB, P_CAD));

    // The type is the form's; never chosen by hand.
    Field(QStringLiteral("EditTIP"))->setEnabled(false);
    // These five take no typing. LoadRow fills them from the stored row and ClearPage empties
    // them.
    for (const char *name : {"EditREF", "EditLOT", "EditNN", "EditCB", "EditBAR"})
        LineField(QString::fromLatin1(name))->setReadOnly(true);
    // The settled amount comes from the stored row, and the balance is worked out by EditVLRExit
    // whenever an amount field is left.
    for (const char *name : {"EditVLR_BX", "EditSLD"})
        AmountField(QString::fromLatin1(name))->setReadOnly(true);
}

void TFLAN::buildSearchFilters()
{
    // A label does not open links by itself unless told to, so the address is only a token and the
    // click arrives through linkActivated.
    LabelVERCONTATO = new QLabel(QStringLiteral("<a href=\"contato\" style=\"color: green;\"><b>Contato "
                                                "Cadastro</b></a>"),
                                 this);
    LabelVERCONTATO->setObjectName(QStringLiteral("LabelVERCONTATO"));
    LabelVERCONTATO->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    connect(LabelVERCONTATO, &QLabel::linkActivated, this, [this] { LabelVERCONTATOClick(); });

    CB_LAN = new QComboBox(GB_PESQ);
    CB_LAN->setObjectName(QStringLiteral("CB_LAN"));
    // ListQueryOf casts the index of this combo to PostingFilter, so the items must stay in the
    // order of that enumeration.
    CB_LAN->addItems({QStringLiteral("Em Aberto"), QStringLiteral("Liquidados"), QStringLiteral("Todos")});
    CB_LAN->setCurrentIndex(0);

    const SearchPeriod period =
        AddSearchPeriod(GB_PESQ, QStringLiteral("Utilizar Período"), QStringLiteral("De..."), QStringLiteral("Até.."));
    CB_PER = period.CB_PER;
    CB_PER->setChecked(true);
    EditDAT_I = period.EditDAT_I;
    EditDAT_F = period.EditDAT_F;
    // The contact link and the filter come first on the period's row.
    const QList<QWidget *> first = {LabelVERCONTATO, new QLabel(QStringLiteral("Exibir Lançamentos"), GB_PESQ), CB_LAN};
    // Inserting at 0, 1 and 2 in turn keeps the order of the list and pushes the period's own
    // controls to the right. The spacing then goes in at 3, between the two groups.
    for (int i = 0; i < first.size(); ++i)
        period.Row->insertWidget(i, first[i]);
    period.Row->insertSpacing(first.size(), 12);
}

void TFLAN::buildTotals()
{
    auto *panel = new PostingTotalsPanel(TS_LIS);
    // P_SALDOS is held under a more general type, and ShowTotals and ListTotalsPending cast it
    // back without a check, so it must keep pointing at a PostingTotalsPanel.
    P_SALDOS = panel;
    LabelPAG = panel->LabelPAG;
    LabelREC = panel->LabelREC;
    LabelSLD = panel->LabelSLD;
    LabelPAG_L = panel->LabelPAG_L;
    LabelREC_L = panel->LabelREC_L;
    LabelSLD_L = panel->LabelSLD_L;
    if (auto *list = qobject_cast<QBoxLayout *>(TS_LIS->layout()))
        list->addWidget(P_SALDOS);
}

void TFLAN::buildSettlementTab()
{
    TS_CAD_BX = new QWidget;
    TS_CAD_BX->setObjectName(QStringLiteral("TS_CAD_BX"));
    PC_CAD->insertTab(PC_CAD->indexOf(TS_CAD) + 1, TS_CAD_BX, QStringLiteral("Baixa&s"));
    auto *tab = new QVBoxLayout(TS_CAD_BX);
    tab->setContentsMargins(2, 2, 2, 2);
    P_CAD_BX = new QWidget(TS_CAD_BX);
    P_CAD_BX->setObjectName(QStringLiteral("P_CAD_BX"));
    tab->addWidget(P_CAD_BX);
    auto *panel = new QVBoxLayout(P_CAD_BX);
    panel->setContentsMargins(0, 0, 0, 0);

    // The eight columns are fixed in four places that must agree: this count, the widths below,
    // the headers in LimparLista_BX and the cells in MontarLista_BX.
    G_LISTA_BX = new QTableWidget(0, 8, P_CAD_BX);
    G_LISTA_BX->setObjectName(QStringLiteral("G_LISTA_BX"));
    G_LISTA_BX->setEditTriggers(QAbstractItemView::NoEditTriggers);
    G_LISTA_BX->setSelectionBehavior(QAbstractItemView::SelectRows);
    G_LISTA_BX->setSelectionMode(QAbstractItemView::SingleSelection);
    G_LISTA_BX->verticalHeader()->hide();
    G_LISTA_BX->verticalHeader()->setDefaultSectionSize(18);
    FitColumnsToContent(G_LISTA_BX, {55, 149, 152, 80, 78, 74, 74, 78});
    // Fires for a choice made by the user. The methods that refill the table block its signals,
    // which is why LoadRow calls G_LISTA_BXClick itself afterwards.
    connect(G_LISTA_BX, &QTableWidget::itemSelectionChanged, this, [this] { Settlements->G_LISTA_BXClick(); });
    panel->addWidget(G_LISTA_BX, 1);

    auto *band = new QHBoxLayout;
    auto *title = new QLabel(QStringLiteral("  D A D O S     D A     B A I X A"), P_CAD_BX);
    title->setObjectName(QStringLiteral("LabelBX"));
    title->setStyleSheet(QStringLiteral("background: black; color: lime; font-weight: bold; padding: 2px;"));
    LabelSLD_BX = new QLabel(kSaldoEmAberto + QStringLiteral("0,00"), P_CAD_BX);
    LabelSLD_BX->setObjectName(QStringLiteral("LabelSLD_BX"));
    LabelSLD_BX->setToolTip(kSaldoEmAberto);
    LabelSLD_BX->setStyleSheet(QStringLiteral("background: black; color: aqua; font-weight: bold; padding: 2px;"));
    band->addWidget(title, 1);
    band->addWidget(LabelSLD_BX, 1);
    panel->addLayout(band);

    buildSettlementEntry(panel);

    B_BAIXAR = NamedButton("B_BAIXAR", QStringLiteral("&Baixar"), this);
    B_BAIXAR->setToolTip(QStringLiteral("Baixar Registros"));
    B_BAIXAR->setMinimumWidth(100);
    // Starts disabled, and FormKeyPress honours that state: Ctrl+B reaches the settlement only
    // while the button could be clicked.
    B_BAIXAR->setEnabled(false);
    // The button row was laid out by the template, so it is found through its print button, and
    // B_BAIXAR goes in right after that one.
    if (QBoxLayout *standard = LayoutHolding(layout(), B_IMPRIMIR))
        standard->insertWidget(standard->indexOf(B_IMPRIMIR) + 1, B_BAIXAR);
    connect(B_BAIXAR, &QPushButton::clicked, this, [this] { Settlements->B_BAIXARClick(); });
}

void TFLAN::buildChartTab()
{
    TS_GRA = new QWidget;
    // The object name differs between credits and debits, so code that looks the tab up by name
    // has to use the text and not a fixed name.
    TS_GRA->setObjectName(m_texts.chartTab);
    PC_CAD->addTab(TS_GRA, QStringLiteral("Gráfico"));
    auto *tab = new QVBoxLayout(TS_GRA);
    tab->setContentsMargins(2, 2, 2, 2);

    GRA_01 = new QChart;
    GRA_01->setObjectName(QStringLiteral("GRA_01"));
    GRA_01->setTitle(m_texts.initialChartTitle);
    GRA_01->legend()->hide();
    QFont titleFont = GRA_01->titleFont();
    titleFont.setBold(true);
    GRA_01->setTitleFont(titleFont);
    GRA_01->setTitleBrush(Qt::white);
    QLinearGradient background(0, 0, 0, 1);
    // In this mode the gradient's coordinates run from 0 to 1 over the painted shape, so black to
    // grey spans the full height at any window size.
    background.setCoordinateMode(QGradient::ObjectBoundingMode);
    background.setColorAt(0, Qt::black);
    background.setColorAt(1, QColor(0xC0, 0xC0, 0xC0));
    GRA_01->setBackgroundBrush(background);
    GRA_01->setPlotAreaBackgroundBrush(Qt::white);
    // The plot area's own background is off by default, and without this call the white brush
    // would not be painted.
    GRA_01->setPlotAreaBackgroundVisible(true);

    auto *series = new QBarSeries;
    // The series and each axis must belong to the chart before attachAxis can join them, so the
    // addSeries and addAxis calls have to stay ahead of it.
    GRA_01->addSeries(series);
    auto *categories = new QBarCategoryAxis;
    categories->setLabelsColor(Qt::white);
    GRA_01->addAxis(categories, Qt::AlignBottom);
    series->attachAxis(categories);
    auto *values = new QValueAxis;
    values->setLabelsColor(Qt::white);
    values->setLabelFormat(QStringLiteral("%.2f"));
    GRA_01->addAxis(values, Qt::AlignLeft);
    series->attachAxis(values);
    // The axis figures with the decimal comma and the thousands dots.
    GRA_01->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    GRA_01->setLocalizeNumbers(true);
    for (int i = 0; i < 2; ++i) {
        auto *mark = new QGraphicsSimpleTextItem(GRA_01);
        // Raised above the chart's own items so that the bars do not cover the figures. DrawChart
        // addresses the two marks by index, 0 for the open total and 1 for the settled one.
        mark->setZValue(10);
        GRA_01Marks << mark;
    }
    // The marks are placed in chart coordinates and do not follow the bars by themselves, so a
    // resize or new axis labels must place them again.
    connect(GRA_01, &QChart::plotAreaChanged, this, [this] { PlaceChartMarks(); });

    GRA_01View = new QChartView(GRA_01, TS_GRA);
    GRA_01View->setObjectName(QStringLiteral("GRA_01View"));
    GRA_01View->setRenderHint(QPainter::Antialiasing);
    tab->addWidget(GRA_01View);
}

void TFLAN::buildPopupMenu()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    ReciboemAberto1 = PopupMenu1->addAction(QStringLiteral("Imprimir Recebimento / Pagamento"));
    ReciboemAberto1->setObjectName(QStringLiteral("ReciboemAberto1"));
    AutorizarAlterao1 = PopupMenu1->addAction(QStringLiteral("Autorizar &Alteração"));
    AutorizarAlterao1->setObjectName(QStringLiteral("AutorizarAlterao1"));
    AutorizarExcluso1 = PopupMenu1->addAction(QStringLiteral("Autorizar &Exclusão"));
    AutorizarExcluso1->setObjectName(QStringLiteral("AutorizarExcluso1"));
    ReciboemAberto1->setToolTip(QStringLiteral("Imprimir Recibo em Aberto"));
    connect(ReciboemAberto1, &QAction::triggered, this, [this] { ReciboemAberto1Click(); });
    connect(AutorizarAlterao1, &QAction::triggered, this, [this] { AutorizarAlterao1Click(); });
    connect(AutorizarExcluso1, &QAction::triggered, this, [this] { AutorizarExcluso1Click(); });
    // A scrolling view reports the point in its viewport's coordinates. Mapping it from the table
    // instead would shift the menu by the size of the headers.
    G_LISTA->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(G_LISTA, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        // The list is disabled outside browse state, so the menu works only there.
        PopupMenu1->popup(G_LISTA->viewport()->mapToGlobal(at));
    });
}

void TFLAN::buildInstallmentControls()
{
    RG_LOT = new QGroupBox(QStringLiteral(" Vencimento "), P_CAD);
    RG_LOT->setObjectName(QStringLiteral("RG_LOT"));
    auto *row = new QHBoxLayout(RG_LOT);
    row->setContentsMargins(4, 0, 4, 0);
    RB_DIA_FIXO = new QRadioButton(QStringLiteral("Dia Fixo"), RG_LOT);
    RB_DIA_FIXO->setObjectName(QStringLiteral("RB_DIA_FIXO"));
    RB_INTERVALO = new QRadioButton(QStringLiteral("Intervalo"), RG_LOT);
    RB_INTERVALO->setObjectName(QStringLiteral("RB_INTERVALO"));
    // Checked before the signal is connected, so RG_LOTClick does not run yet; the explicit call
    // at the end of this block sets the first state of EditDIAS.
    RB_DIA_FIXO->setChecked(true);
    row->addWidget(RB_DIA_FIXO);
    row->addWidget(RB_INTERVALO);
    // One connection serves both buttons: they exclude each other, so choosing either one toggles
    // RB_DIA_FIXO.
    connect(RB_DIA_FIXO, &QRadioButton::toggled, this, [this] { RG_LOTClick(); });
    // Beside the day count and installment numbers, in the fields' grid.
    QBoxLayout *cell = LayoutHolding(EditPageLayout(), Field(QStringLiteral("EditDIAS")));
    // A field found in a box layout has the fields' grid as that box's parent. If no such grid is
    // found, the group goes in before the last item of the edit page instead.
    if (auto *grid = cell ? qobject_cast<QGridLayout *>(cell->parent()) : nullptr)
        grid->addWidget(RG_LOT, 6, 0, Qt::AlignLeft | Qt::AlignBottom);
    else
        EditPageLayout()->insertWidget(EditPageLayout()->count() - 1, RG_LOT);
    RG_LOTClick();

    // EditVLRExit reads the amounts together and writes the balance, so leaving any one of them is
    // enough to refresh it. A blank or unreadable amount shows a balance of zero.
    for (const char *name : {"EditVLR", "EditMUL", "EditJUR", "EditDES", "EditTXC", "EditVLR_BX", "EditSLD"})
        connect(AmountField(QString::fromLatin1(name)), &TFloatEdit::Exit, this, [this] { EditVLRExit(); });
}

// --- showing and searching --------------------------------------------------

void TFLAN::FormShow()
{
    // The template's steps; its search only arms the first-search guard.
    CB_PER->setChecked(true);
    // The month has to be set before the template's steps, because the search they start tests the
    // period even when it reads no rows.
    ShowCurrentMonth({CB_PER, EditDAT_I, EditDAT_F});
    MaintenanceForm::FormShow();
}

PostingListQuery TFLAN::ListQueryOf(const SearchItem &item, const QString &typedText, bool anywhere) const
{
    PostingListQuery q;
    q.type = m_texts.type;
    q.usePeriod = CB_PER->isChecked();
    q.from = EditDAT_I->date();
    q.to = EditDAT_F->date();
    // A combo with nothing selected reports -1, which the bound turns into 0, the open postings.
    q.filter = static_cast<PostingFilter>(qBound(0, CB_LAN->currentIndex(), 2));
    q.column = item.column;
    q.dueDateColumn = item.date;
    // For the due date the text is turned from the typed form into the stored one; for the other
    // items it goes on as typed.
    q.text = item.date ? TypedDateAsStored(typedText) : typedText;
    q.anywhere = anywhere;
    return q;
}

QString TFLAN::ListStatement(const SearchItem &item, const QString &typedText, bool anywhere) const
{
    return PostingListStatement(ListQueryOf(item, typedText, anywhere));
}

bool TFLAN::SearchAllowed()
{
    // Only the period matters to this test, so the query is built with an empty search text.
    if (PostingPeriodInverted(ListQueryOf(CurrentSearchItem(), QString(), false))) {
        ShowWarning(kInvertedPeriodMessage);
        return false;
    }
    return true;
}

void TFLAN::B_PESQClick()
{
    // The period is checked also by the search that only arms the guard.
    if (FirstSearchGuard() <= 0 && !SearchAllowed())
        return;
    MaintenanceForm::B_PESQClick();
}

void TFLAN::ListTotalsRead()
{
    // Kept in a member because DrawChart and PrintList use the same figures later, without reading
    // the rows again.
    m_totals = PostingListTotals(*ListModel());
    ShowTotals();
    // A list emptied (a search refused or failed) has no bars to draw, and
    // the chart keeps its title.
    if (ListModel()->Statement().isEmpty())
        ClearChart();
    else
        DrawChart();
}

void TFLAN::ListTotalsPending()
{
    // Takes the old figures off the panel and the chart while new ones are being read. m_totals
    // itself keeps its earlier value until ListTotalsRead.
    static_cast<PostingTotalsPanel *>(P_SALDOS)->ShowPending();
    ClearChart();
}

QStringList TFLAN::ListAggregates() const
{
    return PostingTotals::Aggregates();
}

void TFLAN::ShowTotals()
{
    static_cast<PostingTotalsPanel *>(P_SALDOS)->Show(m_totals);
}

void TFLAN::ClearChart()
{
    auto *series = qobject_cast<QBarSeries *>(GRA_01->series().value(0));
    // Clearing the series also deletes its bar sets, so no pointer to a set may be kept between
    // drawings. DrawChart makes a new one each time.
    if (series)
        series->clear();
    if (auto *axis = qobject_cast<QBarCategoryAxis *>(GRA_01->axes(Qt::Horizontal).value(0)))
        axis->clear();
    // The marks are emptied and not removed, since DrawChart writes into the same two items again.
    for (QGraphicsSimpleTextItem *mark : std::as_const(GRA_01Marks))
        mark->setText(QString());
}

void TFLAN::PlaceChartMarks()
{
    auto *series = qobject_cast<QBarSeries *>(GRA_01->series().value(0));
    // The plot area can change before anything has been drawn or after ClearChart, and then there
    // is no bar to place a mark over.
    if (!series || series->barSets().isEmpty())
        return;
    const QBarSet *bars = series->barSets().first();
    for (int i = 0; i < GRA_01Marks.size() && i < bars->count(); ++i) {
        // Centred over the end of its bar; a bar's category sits at its index.
        QGraphicsSimpleTextItem *mark = GRA_01Marks.at(i);
        // mapToPosition uses the axis ranges in force, so the ranges must be set before the marks
        // are placed. The text is then centred on the point and ends two units above it.
        const QPointF end = GRA_01->mapToPosition(QPointF(i, bars->at(i)), series);
        const QRectF box = mark->boundingRect();
        mark->setPos(end.x() - box.width() / 2, end.y() - box.height() - 2);
    }
}

void TFLAN::DrawChart()
{
    ClearChart();
    GRA_01->setTitle(m_texts.chartTitle);
    GRA_01->legend()->hide();
    auto *series = qobject_cast<QBarSeries *>(GRA_01->series().value(0));
    auto *categories = qobject_cast<QBarCategoryAxis *>(GRA_01->axes(Qt::Horizontal).value(0));
    auto *values = qobject_cast<QValueAxis *>(GRA_01->axes(Qt::Vertical).value(0));
    // Checked after the title is set and before the bar set is made, so nothing is left without an
    // owner when the chart lacks a part.
    if (!series || !categories || !values)
        return;
    const Amount open = m_texts.debit ? m_totals.toPay : m_totals.toReceive;
    const Amount settled = m_texts.debit ? m_totals.payments : m_totals.receipts;
    // One set paints its bars in one colour: the second bar takes its blue
    // as the set's selected bar.
    auto *bars = new QBarSet(QString());
    // Totals are whole cents: 123456 becomes a bar of 1234.56.
    bars->append(open.cents() / 100.0);
    bars->append(settled.cents() / 100.0);
    bars->setColor(Qt::red);
    bars->setBorderColor(Qt::red);
    bars->setSelectedColor(Qt::blue);
    bars->selectBar(1);
    bars->setLabelColor(Qt::black);
    series->append(bars);
    categories->append({m_texts.openBar, m_texts.settledBar});
    // Zero takes part in both limits so that the base line stays in view, also for negative
    // totals. With 1000.00 open and 400.00 settled the axis runs from 0 to 1100, which leaves room
    // for the mark over the higher bar. With both totals at zero it runs from 0 to 1, as a range
    // without width could not be drawn.
    const double top = std::max({open.cents(), settled.cents(), qint64(0)}) / 100.0;
    const double bottom = std::min({open.cents(), settled.cents(), qint64(0)}) / 100.0;
    values->setRange(bottom, top > bottom ? top * 1.1 : bottom + 1);
    // Written from the exact totals: the bars' doubles only place them.
    GRA_01Marks.at(0)->setText(open.toGroupedText());
    GRA_01Marks.at(1)->setText(settled.toGroupedText());
    // Last, because the position depends on the axis range and on the width of the text just
    // written.
    PlaceChartMarks();
}

QColor TFLAN::ListRowColour(int row) const
{
    const QString type = ListModel()->Value(QStringLiteral("TIP"), row).toString();
    if (type == QLatin1String("D"))
        return Qt::red;
    if (type == QLatin1String("C"))
        return Qt::blue;
    // Any other type gives an invalid colour, which stands for no colour of its own.
    return {};
}

// --- one posting --------------------------------------------------------------

void TFLAN::ClearPage()
{
    // Serves both an empty page and the start of a new posting. NewRowDefaults calls it first and
    // then sets its own values over these, such as "Sim" for EditCTB. EditTIP is left as it is.
    EditCOD->clear();
    for (LookupPair *pair : {PMV, TIP_DOC, CADGER, PLC, TIP_COB})
        pair->Clear();
    for (const char *name : {"EditDOC", "EditREF", "EditNN", "EditCB", "EditBAR", "EditLOT"})
        LineField(QString::fromLatin1(name))->clear();
    SetFieldValue(QStringLiteral("EditHIS"), QVariant());
    ComboField(QStringLiteral("EditCTB"))->setCurrentText(QStringLiteral("Não"));
    for (const char *name : {"EditDAT_E", "EditDAT_V"})
        qobject_cast<QDateEdit *>(Field(QString::fromLatin1(name)))->setDate(Clock::Today());
    for (const char *name : {"EditVLR", "EditMUL", "EditJUR", "EditDES", "EditTXC", "EditVLR_BX", "EditSLD"})
        AmountField(QString::fromLatin1(name))->SetValue(Amount());
    LabelSLD_BX->setText(kSaldoEmAberto + QStringLiteral("0,00"));
}

void TFLAN::LoadRow(const QString &key)
{
    if (key.isEmpty()) {
        // WriteAlteration compares against this record, so it must not keep the values of the
        // posting shown before.
        m_loadedPosting = PostingRecord();
        ClearPage();
        LimparLista_BX();
        Settlements->G_LISTA_BXClick();
        return;
    }
    // The names go first, so that the previous posting's names do not stand beside the new key
    // while the row is read.
    for (LookupPair *pair : {PMV, TIP_DOC, CADGER, PLC, TIP_COB})
        pair->NameEdit->clear();
    EditCOD->setText(key);
    DataQuery &q = FDados->QTMP;
    q.Open(QStringLiteral("Select * From LAN where ID_LAN = ") + SqlQuote(key));
    // A posting another station deleted shows as nothing, not as its key
    // over empty fields.
    if (q.Eof()) {
        q.Close();
        // The empty key takes the branch at the top, so this goes one level deep and ends with a
        // cleared page.
        LoadRow(QString());
        return;
    }
    // The name look-ups below may open a picker that uses the shared queries.
    const QSqlRecord r = q.Query().record();
    q.Close();

    const QString type = StoredText(r, QStringLiteral("TIP"));
    // Only the two known letters reach the combo; any other stored value leaves it as it was,
    // while m_loadedPosting.type still takes the stored text.
    if (type == QLatin1String("D") || type == QLatin1String("C"))
        ComboField(QStringLiteral("EditTIP"))->setCurrentText(type);
    const QString ctb = StoredText(r, QStringLiteral("CTB"));
    if (ctb == QLatin1String("Não") || ctb == QLatin1String("Sim"))
        ComboField(QStringLiteral("EditCTB"))->setCurrentText(ctb);
    for (const FieldSpec &spec : Description().fields) {
        // The two combos were handled above, and a field without a column has nothing in the row
        // to show.
        if (spec.column.isEmpty() || spec.kind == FieldKind::Combo)
            continue;
        SetFieldValue(spec.name, r.value(spec.column));
    }
    // The installment controls belong to a new entry: a stored posting is one
    // installment, whatever an earlier entry in this window asked for.
    for (const FieldSpec &spec : Description().fields)
        if (!spec.inTable && spec.kind == FieldKind::Amount)
            AmountField(spec.name)->setText(spec.defaultValue);
    // The balance as stored in SLD, not worked out again from the amounts.
    const Amount balance = PostingAmount(r.value(QStringLiteral("SLD")));
    // A copy of the row as read, which UpdatePosting receives beside the page's values when an
    // alteration is saved. It is filled from the record and not from the fields, so typing never
    // changes it. Only the key, type, counterparty, due date and amounts are kept; a comparison
    // that needs another column must have it added here.
    m_loadedPosting = PostingRecord();
    m_loadedPosting.key = key;
    m_loadedPosting.type = type;
    m_loadedPosting.counterpartyId = StoredText(r, QStringLiteral("ID_CADGER"));
    m_loadedPosting.dueDate = r.value(QStringLiteral("DAT_V")).toDate();
    m_loadedPosting.amount = PostingAmount(r.value(QStringLiteral("VLR")));
    m_loadedPosting.fine = PostingAmount(r.value(QStringLiteral("MUL")));
    m_loadedPosting.interest = PostingAmount(r.value(QStringLiteral("JUR")));
    m_loadedPosting.discount = PostingAmount(r.value(QStringLiteral("DES")));
    m_loadedPosting.fee = PostingAmount(r.value(QStringLiteral("TXC")));
    m_loadedPosting.balance = balance;
    m_loadedPosting.settled = PostingAmount(r.value(QStringLiteral("VLR_BX")));
    LabelSLD_BX->setText(kSaldoEmAberto + FormatMoney(0, balance.toText()) + QStringLiteral("     ") + type);

    // The braces fill the struct in the order of its members. All five have the same type, so two
    // of them swapped would still compile and show codes in the wrong pairs.
    FinancePairs{PMV, TIP_DOC, CADGER, PLC, TIP_COB}.ShowCodes(r);
    LimparLista_BX();
    MontarLista_BX();
    // Called by hand because both list methods block the table's signals, and the settlement
    // fields would otherwise stay on the previous posting.
    Settlements->G_LISTA_BXClick();
}

// --- settlements of the posting shown ----------------------------------------

void TFLAN::LimparLista_BX()
{
    // Emptying the table would otherwise report a changed selection and run G_LISTA_BXClick in the
    // middle of the refill.
    const QSignalBlocker block(G_LISTA_BX);
    G_LISTA_BX->clearContents();
    // One blank row stays when there are no settlements. MontarLista_BX writes its first
    // settlement into that row, because it sets the count to row + 1, which is 1 at the start.
    G_LISTA_BX->setRowCount(1);
    G_LISTA_BX->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Portador"),
                                           QStringLiteral("Composição de Caixa"), QStringLiteral("Baixa"),
                                           QStringLiteral("Documento"), QStringLiteral("Valor"),
                                           QStringLiteral("Tx Cobrança"), QStringLiteral("Saldo")});
}

void TFLAN::MontarLista_BX()
{
    const QString code = EditCOD->text().trimmed();
    if (code.isEmpty())
        return;
    const QSignalBlocker block(G_LISTA_BX);
    DataQuery &q = FDados->QTMP;
    // The joins require a matching holder and cash composition, so a settlement that lacks either
    // one is not listed.
    q.Open(QStringLiteral("Select LAN_BX.*, POR.DES as PORDES, CCX.DES as CCXDES From LAN_BX, POR, CCX Where "
                          "(LAN_BX.ID_POR = POR.ID_POR) and (LAN_BX.ID_CCX = CCX.ID_CCX) and (LAN_BX.ID_LAN = ")
           + SqlQuote(code) + QStringLiteral(")"));
    int row = 0;
    int select = 0;
    // Holds the query by reference and so formats the column of whichever row the loop has
    // reached.
    auto money = [&q](const char *column) {
        return FormatMoney(0, PostingAmount(q.Value(QString::fromLatin1(column))).toText());
    };
    while (!q.Eof()) {
        G_LISTA_BX->setRowCount(row + 1);
        const QStringList cells = {
            q.Text(QStringLiteral("ID_LAN_BX")),
            q.Text(QStringLiteral("PORDES")),
            q.Text(QStringLiteral("CCXDES")),
            DateToText(q.Value(QStringLiteral("DAT_B")).toDate()),
            q.Text(QStringLiteral("DOC_B")),
            money("VLR_B"),
            money("VLR_BT"),
            money("VLR_S"),
        };
        for (int c = 0; c < cells.size(); ++c)
            G_LISTA_BX->setItem(row, c, new QTableWidgetItem(cells[c]));
        // Finds the settlement that was remembered, so that a refill returns to it. Without a
        // match the first row is chosen.
        if (cells[0] == Settlements->RememberedSettlement())
            select = row;
        ++row;
        q.Next();
    }
    q.Close();
    // The signals are still blocked here, so this marks the row without loading it; the caller has
    // to run G_LISTA_BXClick.
    G_LISTA_BX->selectRow(select);
}

// --- contact, print, keyboard -------------------------------------------------

void TFLAN::LabelVERCONTATOClick()
{
    // Takes the code now in the edit, so during an entry it shows the contact of the counterparty
    // typed and not of the stored one.
    Guarded([this] { ShowGeneralRegisterContact(CADGER->CodeEdit->text()); });
}

void TFLAN::PrintList()
{
    const ListReport described = DescribedListReport();
    TFLAN_I report;
    report.Caption = described.Caption;
    report.TITULO = described.TITULO;
    report.RODAPE = described.RODAPE;
    report.EditLOGO = described.EditLOGO;
    report.EditLOGOStretch = described.EditLOGOStretch;
    // The totals as read with the rows the report prints, the panel's too.
    report.RowsRead = [this, &report] { PostingTotalsPanel::CopyTo(m_totals, report); };
    PreviewListRows(QString::fromLatin1(TFLAN_I::Name), [&](RowSource &rows) {
        report.PreviewMOD_01(rows, this);
    });
}

bool TFLAN::FormKeyPress(QKeyEvent *event)
{
    // The keypad flag is dropped so that it does not spoil the exact comparison with Ctrl; Ctrl
    // together with Shift or Alt still goes to the template.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::ControlModifier) {
        switch (event->key()) {
        case Qt::Key_B:
            if (B_BAIXAR->isEnabled()) {
                Settlements->B_BAIXARClick();
                return true;
            }
            break;
        case Qt::Key_G:
            // Ctrl+G and Ctrl+R serve two pairs of buttons. The posting's own button has
            // precedence: only while it is disabled and the settlement's is enabled does the key
            // act on the settlement. Otherwise it goes on to the template.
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
