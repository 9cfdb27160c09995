/*
 * Runs a dialog that searches financial postings by ranges of codes and dates, lists them, shows
 * the chosen one with its settlements, charts the totals and prints the list. Criteria gathers the
 * widgets into a PostingSearch, B_PESQClick turns that into SQL, MontarLista fills the grid model,
 * and totalsRead passes the model's totals to the panel and the chart. A change of the current row
 * ends in G_LISTAClick, which reads the posting from the database and then its settlements.
 * m_statement and m_totals carry the last search over to printing. The constructor builds the
 * widgets, and FormShow gives them their starting values at the first show.
 */
#include "finance/posting_search_form.h"

#include "app/access_control.h"
#include "app/data_module.h"
#include "app/maintenance_form.h"
#include "app/picker_launchers.h"
#include "common/app_state.h"
#include "common/clock.h"
#include "common/errors.h"
#include "common/sql.h"
#include "common/text_utils.h"
#include "common/widgets/edit_mask.h"
#include "common/widgets/error_message.h"
#include "common/widgets/float_edit.h"
#include "common/widgets/message_service.h"
#include "common/widgets/named_widgets.h"
#include "common/widgets/screen_fit.h"
#include "finance/posting_form.h"
#include "finance/posting_report.h"
#include "finance/posting_totals_panel.h"
#include "common/report/report_preview.h"
#include "registers/search_list_report.h"
#include "common/widgets/grid_fit.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPieSeries>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The form key written to the access log; the print permission is looked up under TFLAN::FormKey
// instead.
const QString kLogForm = QStringLiteral("FLAN_P");
const QString kChartTitle = QStringLiteral("Acompanhamento Financeiro - Lançamentos");

// Left open after "ID_LAN = ": the caller appends the quoted code and the closing bracket. The
// joins are inner ones, so a posting missing its match in one of the five joined tables gives no
// row. The aliases keep the joined names apart from the columns of LAN.*.
const QString kDetailsSelect = QStringLiteral(
    "Select LAN.*, PMV.NOM as PMVNOM, CADGER.NOM as CADGERNOM, PLC.DES as PLCNOM, TIP_DOC.DES as TIP_DOCNOM, "
    "TIP_COB.DES as TIP_COBNOM From LAN, PMV, CADGER, PLC, TIP_DOC, TIP_COB where (LAN.ID_PMV = PMV.ID_PMV) and "
    "(LAN.ID_CADGER = CADGER.ID_CADGER) and (LAN.ID_PLC = PLC.ID_PLC) and (LAN.ID_TIP_DOC = TIP_DOC.ID_TIP_DOC) and "
    "(LAN.ID_TIP_COB = TIP_COB.ID_TIP_COB) and (ID_LAN = ");

QDateEdit *MakeDate(const QString &name, QWidget *parent)
{
    auto *d = new QDateEdit(parent);
    d->setObjectName(name);
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return d;
}

QLineEdit *MakeLine(const char *name, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

QComboBox *MakeCombo(const char *name, const QStringList &items, QWidget *parent)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->addItems(items);
    return c;
}

// The label takes its parent from w, so w must already have one. The returned layout has no parent
// itself; the caller has to add it to another layout, which then owns it.
QVBoxLayout *Labelled(const QString &caption, QWidget *w)
{
    auto *box = new QVBoxLayout;
    box->setSpacing(1);
    box->addWidget(new QLabel(caption, w->parentWidget()));
    box->addWidget(w);
    return box;
}

// Formats from the text of a PostingAmount, the same conversion the amount edits get in
// G_LISTAClick, so the settlement grid and the details above it read a stored value alike.
QString Money(const QVariant &value)
{
    return FormatMoney(0, PostingAmount(value).toText());
}

} // namespace

// The order of building matters: LimparLista at the end needs the model, the totals panel and the
// chart, and LimparLista_BX the settlement grid, so the four pages are built first.
TFLAN_P::TFLAN_P(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TFLAN_P"));
    setWindowTitle(QStringLiteral("Manutenção de Lançamentos Financeiros"));
    PC_CAD = new QTabWidget(this);
    PC_CAD->setObjectName(QStringLiteral("PC_CAD"));
    buildCriteriaPage();
    buildListPage();
    buildDetailsPage();
    buildChartPage();

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 0);
    root->addWidget(PC_CAD, 1);

    auto *navigation = new QHBoxLayout;
    B_PRIMEIRO = NamedButton("B_PRIMEIRO", QStringLiteral("|<"), this);
    B_PRIMEIRO->setToolTip(QStringLiteral("Primeiro Registro"));
    B_ANTERIOR = NamedButton("B_ANTERIOR", QStringLiteral("<"), this);
    B_ANTERIOR->setToolTip(QStringLiteral("Registro Anterior"));
    B_PROXIMO = NamedButton("B_PROXIMO", QStringLiteral(">"), this);
    B_PROXIMO->setToolTip(QStringLiteral("Próximo Registro"));
    B_ULTIMO = NamedButton("B_ULTIMO", QStringLiteral(">|"), this);
    B_ULTIMO->setToolTip(QStringLiteral("Último Registro"));
    for (QPushButton *b : {B_PRIMEIRO, B_ANTERIOR, B_PROXIMO, B_ULTIMO})
        navigation->addWidget(b);
    navigation->addStretch(1);
    auto *P_COD = new QWidget(this);
    P_COD->setObjectName(QStringLiteral("P_COD"));
    auto *code = new QHBoxLayout(P_COD);
    code->setContentsMargins(0, 0, 0, 0);
    code->addWidget(new QLabel(QStringLiteral("Controle:"), P_COD));
    EditCOD = MakeLine("EditCOD", P_COD);
    EditCOD->setReadOnly(true);
    EditCOD->setMaximumWidth(80);
    code->addWidget(EditCOD);
    navigation->addWidget(P_COD);
    root->addLayout(navigation);
    // Appends its group to the dialog's layout, so root must be installed by now; called here, the
    // group lands between the navigation row and the status bar.
    buildSearchGroup();

    Status = new QStatusBar(this);
    Status->setObjectName(QStringLiteral("Status"));
    Status->setSizeGripEnabled(false);
    root->addWidget(Status);

    connect(B_PRIMEIRO, &QPushButton::clicked, this, &TFLAN_P::B_PRIMEIROClick);
    connect(B_ANTERIOR, &QPushButton::clicked, this, &TFLAN_P::B_ANTERIORClick);
    connect(B_PROXIMO, &QPushButton::clicked, this, &TFLAN_P::B_PROXIMOClick);
    connect(B_ULTIMO, &QPushButton::clicked, this, &TFLAN_P::B_ULTIMOClick);
    resize(760, 560);

    // FormCreate: both grids empty.
    LimparLista();
    LimparLista_BX();
}

// --- building ---------------------------------------------------------------

QLineEdit *TFLAN_P::addRange(const QString &caption, const char *name, int width, const QString &mask,
                             const QString &initialFrom, const QString &initialTo, std::function<QString()> pick,
                             QWidget *parent, QGridLayout *grid, int row, int column)
{
    // Builds one "De ... até" pair and records it in m_ranges with its starting bounds and its
    // picker, which RangeExit uses later. A width of 0 marks the account range: no padding with
    // zeros, up to 15 characters when there is no mask, and a fixed maximum width.
    auto *box = new QGroupBox(caption, parent);
    auto *line = new QHBoxLayout(box);
    line->setContentsMargins(6, 2, 6, 4);
    auto *from = MakeLine((QByteArray("Edit") + name + "_I").constData(), box);
    auto *to = MakeLine((QByteArray("Edit") + name + "_F").constData(), box);
    for (QLineEdit *e : {from, to}) {
        if (!mask.isEmpty())
            ApplyEditMask(e, mask);
        else
            e->setMaxLength(15);
        // Routes the edit's focus events through eventFilter, which is how leaving a bound reaches
        // RangeExit.
        e->installEventFilter(this);
        // Room for the digits plus a margin: a code of 3 digits gets 30 + 9 * 3 = 57 pixels, one
        // of 6 gets 84, and width 0 gets 130.
        e->setMaximumWidth(width ? 30 + 9 * width : 130);
    }
    SetMaskedText(from, initialFrom);
    SetMaskedText(to, initialTo);
    line->addWidget(new QLabel(QStringLiteral("De"), box));
    line->addWidget(from);
    line->addWidget(new QLabel(QStringLiteral("até"), box));
    line->addWidget(to);
    line->addStretch(1);
    grid->addWidget(box, row, column);
    // The position in m_ranges is the order of the addRange calls, and buildCriteriaPage reads the
    // edits back by that index. rangeOf hands out pointers into this list, so it must not grow
    // while RangeExit holds one.
    m_ranges.append({from, to, width, initialFrom, initialTo, std::move(pick)});
    return from;
}

void TFLAN_P::buildCriteriaPage()
{
    TS_CAD = new QWidget;
    TS_CAD->setObjectName(QStringLiteral("TS_CAD"));
    PC_CAD->addTab(TS_CAD, QStringLiteral("&Pesquisa"));
    auto *page = new QVBoxLayout(TS_CAD);
    auto *grid = new QGridLayout;
    page->addLayout(grid);

    // Each picker opens with the user's saved search column of its register.
    auto picker = [](QString (*launcher)(const QString &, int), const char *formKey) {
        // The saved column is looked up when the picker opens, not when the form is built, so a
        // column saved in the meantime is used. formKey is kept as a bare pointer, which is sound
        // for the string literals passed here.
        return [launcher, formKey] { return launcher(QString(), SavedSearchColumn(QString::fromLatin1(formKey))); };
    };
    addRange(QStringLiteral("Dados do Pasta de Movimentação (Código / Nome)"), "PMV", 3, QStringLiteral("999;0;_"),
             QStringLiteral("000"), QStringLiteral("999"), picker(&OpenFolderSearch, "FPMV"), TS_CAD, grid, 0, 0);
    addRange(QStringLiteral("Dados do Tipo de Documento (Código / Descrição)"), "TIP_DOC", 3,
             QStringLiteral("999;0;_"), QStringLiteral("000"), QStringLiteral("999"),
             picker(&OpenDocumentTypeSearch, "FTIP_DOC"), TS_CAD, grid, 0, 1);
    addRange(QStringLiteral("Dados do Cadastro Geral (Código / Nome)"), "CADGER", 6, QStringLiteral("999999;0;_"),
             QStringLiteral("000000"), QStringLiteral("999999"), picker(&OpenGeneralRegisterSearch, "FCADGER"), TS_CAD,
             grid, 1, 0);
    addRange(QStringLiteral("Dados do Plano de Contas (Código / Descrição)"), "PLC", 0, QString(),
             QStringLiteral("00.00.00.00.000"), QStringLiteral("99.99.99.99.999"),
             picker(&OpenAccountNumberSearch, "FPLC"), TS_CAD, grid, 1, 1);
    // Each caller sets the billing kind for its own picker: a posting takes
    // a billing type of any layout, whichever billing form set the kind before.
    addRange(QStringLiteral("Dados do Tipo de Cobrança (Código / Descrição)"), "TIP_COB", 3,
             QStringLiteral("999;0;_"), QStringLiteral("000"), QStringLiteral("999"),
             [] {
                 AppState().BillingKind.clear();
                 return OpenBillingTypeSearch(QString(), SavedSearchColumn(QStringLiteral("FTIP_COB")));
             },
             TS_CAD, grid, 3, 0);
    // The indexes follow the addRange calls above: 0 folder, 1 document type, 2 general register,
    // 3 account, 4 billing type. A range added among them shifts the later ones, including 5 and 6
    // for the settlements below.
    EditPMV_I = m_ranges[0].from, EditPMV_F = m_ranges[0].to;
    EditTIP_DOC_I = m_ranges[1].from, EditTIP_DOC_F = m_ranges[1].to;
    EditCADGER_I = m_ranges[2].from, EditCADGER_F = m_ranges[2].to;
    EditPLC_I = m_ranges[3].from, EditPLC_F = m_ranges[3].to;
    EditTIP_COB_I = m_ranges[4].from, EditTIP_COB_F = m_ranges[4].to;

    // from and to are references to the member pointers, so the call itself fills in EditDAT_E_I
    // and its fellows. These edits stay out of m_ranges: a date has no picker and no padding.
    auto dates = [this, grid](const QString &caption, const QString &name, QDateEdit *&from, QDateEdit *&to,
                              int column) {
        auto *box = new QGroupBox(caption, TS_CAD);
        auto *line = new QHBoxLayout(box);
        line->setContentsMargins(6, 2, 6, 4);
        from = MakeDate(QStringLiteral("Edit") + name + QStringLiteral("_I"), box);
        to = MakeDate(QStringLiteral("Edit") + name + QStringLiteral("_F"), box);
        line->addWidget(new QLabel(QStringLiteral("De"), box));
        line->addWidget(from);
        line->addWidget(new QLabel(QStringLiteral("até"), box));
        line->addWidget(to);
        line->addStretch(1);
        grid->addWidget(box, 2, column);
    };
    dates(QStringLiteral("Data de Emissão"), QStringLiteral("DAT_E"), EditDAT_E_I, EditDAT_E_F, 0);
    dates(QStringLiteral("Data de Vencimento"), QStringLiteral("DAT_V"), EditDAT_V_I, EditDAT_V_F, 1);

    auto *filters = new QHBoxLayout;
    // Criteria passes on the bare index of these three combos, not the text, so the order of the
    // items is part of what the search statement is built from. Reordering them changes the
    // meaning of a search.
    EditTIP = MakeCombo("EditTIP", {QStringLiteral("Crédito"), QStringLiteral("Débito"), QStringLiteral("Todos")},
                        TS_CAD);
    EditCTB = MakeCombo("EditCTB", {QStringLiteral("Não"), QStringLiteral("Sim"), QStringLiteral("Todos")}, TS_CAD);
    EditLAN = MakeCombo("EditLAN", {QStringLiteral("Em Aberto"), QStringLiteral("Liquidados"), QStringLiteral("Todos")},
                        TS_CAD);
    for (QComboBox *c : {EditTIP, EditCTB, EditLAN})
        c->setCurrentIndex(2);
    filters->addLayout(Labelled(QStringLiteral("Tipo"), EditTIP));
    filters->addLayout(Labelled(QStringLiteral("Contábil"), EditCTB));
    filters->addLayout(Labelled(QStringLiteral("Lançamentos"), EditLAN));
    filters->addStretch(1);
    grid->addLayout(filters, 3, 1);

    auto *settlements = new QGroupBox(QStringLiteral("Baixas"), TS_CAD);
    auto *bx = new QGridLayout(settlements);
    CB_BX = new QCheckBox(QStringLiteral("Registros Baixados"), settlements);
    CB_BX->setObjectName(QStringLiteral("CB_BX"));
    bx->addWidget(CB_BX, 0, 0, 1, 2);
    addRange(QStringLiteral("Dados do Portador (Código / Nome)"), "POR", 5, QStringLiteral("99999;0;_"),
             QStringLiteral("00000"), QStringLiteral("99999"), picker(&OpenHolderSearch, "FPOR"), settlements, bx, 1,
             0);
    addRange(QStringLiteral("Dados da Composição de Caixa (Código / Descrição)"), "CCX", 3,
             QStringLiteral("999;0;_"), QStringLiteral("000"), QStringLiteral("999"),
             picker(&OpenCashCompositionSearch, "FCCX"), settlements, bx, 1, 1);
    EditPOR_I = m_ranges[5].from, EditPOR_F = m_ranges[5].to;
    EditCCX_I = m_ranges[6].from, EditCCX_F = m_ranges[6].to;
    grid->addWidget(settlements, 4, 0, 1, 2);
    page->addStretch(1);
    connect(CB_BX, &QCheckBox::toggled, this, &TFLAN_P::CB_BXClick);
    // toggled fires on a change of state, and a new box is already unchecked, so the holder and
    // composition edits have to be disabled by this direct call.
    CB_BXClick();
}

void TFLAN_P::buildListPage()
{
    TS_LIS = new QWidget;
    TS_LIS->setObjectName(QStringLiteral("TS_LIS"));
    PC_CAD->addTab(TS_LIS, QStringLiteral("&Listagem"));
    auto *page = new QVBoxLayout(TS_LIS);
    page->setContentsMargins(2, 2, 2, 2);
    const QList<GridColumn> columns = PostingListGridColumns();
    m_model = new MaintenanceListModel(columns, this);
    G_LISTA = new QTableView(TS_LIS);
    G_LISTA->setObjectName(QStringLiteral("G_LISTA"));
    G_LISTA->setModel(m_model);
    G_LISTA->setSelectionBehavior(QAbstractItemView::SelectRows);
    G_LISTA->setSelectionMode(QAbstractItemView::SingleSelection);
    G_LISTA->setEditTriggers(QAbstractItemView::NoEditTriggers);
    G_LISTA->verticalHeader()->hide();
    G_LISTA->verticalHeader()->setDefaultSectionSize(G_LISTA->fontMetrics().height() + 4);
    QList<int> least;
    for (const GridColumn &column : columns)
        least << column.width + 12;
    FitColumnsToContent(G_LISTA, least);
    // Connected after setModel, because setting a model gives the view a new selection model and a
    // connection to the earlier one would be lost. While m_holdSelection is set the details are
    // not read; whoever sets it calls G_LISTAClick once afterwards.
    connect(G_LISTA->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (!m_holdSelection)
            G_LISTAClick();
    });
    page->addWidget(G_LISTA, 1);
    P_SALDOS = new PostingTotalsPanel(TS_LIS);
    page->addWidget(P_SALDOS);
}

void TFLAN_P::buildDetailsPage()
{
    TS_INF = new QWidget;
    TS_INF->setObjectName(QStringLiteral("TS_INF"));
    PC_CAD->addTab(TS_INF, QStringLiteral("&Detalhes"));
    auto *page = new QVBoxLayout(TS_INF);
    auto *grid = new QGridLayout;
    page->addLayout(grid);
    auto place = [grid](const QString &caption, QWidget *w, int row, int column, int span = 1) {
        grid->addLayout(Labelled(caption, w), row, column, 1, span);
    };
    EditDAT_E = MakeDate(QStringLiteral("EditDAT_E"), TS_INF);
    // G_LISTAClick picks the entry here by its text, while for EditCTBC it sets the index, 0 for
    // "Não" and 1 for "Sim"; the order of that second list must therefore stay.
    EditTIPC = MakeCombo("EditTIPC", {QStringLiteral("D"), QStringLiteral("C")}, TS_INF);
    EditDOC = MakeLine("EditDOC", TS_INF);
    EditREF = MakeLine("EditREF", TS_INF);
    EditNN = MakeLine("EditNN", TS_INF);
    EditLOT = MakeLine("EditLOT", TS_INF);
    EditCTBC = MakeCombo("EditCTBC", {QStringLiteral("Não"), QStringLiteral("Sim")}, TS_INF);
    EditDAT_V = MakeDate(QStringLiteral("EditDAT_V"), TS_INF);
    EditPMVNOM = MakeLine("EditPMVNOM", TS_INF);
    EditTIP_DOCNOM = MakeLine("EditTIP_DOCNOM", TS_INF);
    EditCADGERNOM = MakeLine("EditCADGERNOM", TS_INF);
    EditPLCNOM = MakeLine("EditPLCNOM", TS_INF);
    EditTIP_COBNOM = MakeLine("EditTIP_COBNOM", TS_INF);
    EditHIS = new QPlainTextEdit(TS_INF);
    EditHIS->setObjectName(QStringLiteral("EditHIS"));
    EditHIS->setMaximumHeight(48);
    place(QStringLiteral("Pasta de Movimentação"), EditPMVNOM, 0, 0, 2);
    place(QStringLiteral("Tipo de Documento"), EditTIP_DOCNOM, 0, 2, 2);
    place(QStringLiteral("Cadastro Geral"), EditCADGERNOM, 0, 4, 3);
    place(QStringLiteral("Plano de Contas"), EditPLCNOM, 1, 0, 2);
    place(QStringLiteral("Tipo de Cobrança"), EditTIP_COBNOM, 1, 2, 2);
    place(QStringLiteral("Tipo"), EditTIPC, 1, 4);
    place(QStringLiteral("Contábil"), EditCTBC, 1, 5);
    place(QStringLiteral("Data Emissão"), EditDAT_E, 2, 0);
    place(QStringLiteral("Data Vencimento"), EditDAT_V, 2, 1);
    place(QStringLiteral("Nº Documento"), EditDOC, 2, 2);
    place(QStringLiteral("Referência"), EditREF, 2, 3);
    place(QStringLiteral("Nosso Número"), EditNN, 2, 4);
    place(QStringLiteral("Lote"), EditLOT, 2, 5, 2);
    place(QStringLiteral("Histórico"), EditHIS, 3, 0, 7);
    // The position in this list sets both the grid column and the index used just below to assign
    // the members, so a new amount must be added in step with those assignments.
    const QList<std::pair<const char *, const char *>> amounts = {
        {"EditVLR", "Valor"},    {"EditMUL", "Multa"},       {"EditJUR", "Juros"},  {"EditDES", "Desconto"},
        {"EditTXC", "Cobrança"}, {"EditVLR_BX", "Baixas"}, {"EditSLD", "Saldo"},
    };
    QList<TFloatEdit *> edits;
    for (int i = 0; i < amounts.size(); ++i) {
        auto *a = new TFloatEdit(TS_INF);
        a->setObjectName(QString::fromLatin1(amounts[i].first));
        a->SetDigits(2);
        place(QString::fromUtf8(amounts[i].second), a, 4, i);
        edits << a;
    }
    EditVLR = edits[0], EditMUL = edits[1], EditJUR = edits[2], EditDES = edits[3], EditTXC = edits[4];
    EditVLR_BX = edits[5], EditSLD = edits[6];

    // The grid begins with one blank row, and LimparLista_BX returns it to that state, so a
    // posting without settlements shows an empty line. G_LISTA_BXClick allows for such a row
    // having no items.
    G_LISTA_BX = new QTableWidget(1, 8, TS_INF);
    G_LISTA_BX->setObjectName(QStringLiteral("G_LISTA_BX"));
    G_LISTA_BX->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Data da Baixa"),
                                           QStringLiteral("Vr. Baixa"), QStringLiteral("Vr. Multa"),
                                           QStringLiteral("Vr. Juros"), QStringLiteral("Vr. Desconto"),
                                           QStringLiteral("Tx. Cobrança"), QStringLiteral("Vr. Saldo")});
    G_LISTA_BX->setEditTriggers(QAbstractItemView::NoEditTriggers);
    G_LISTA_BX->setSelectionBehavior(QAbstractItemView::SelectRows);
    G_LISTA_BX->setSelectionMode(QAbstractItemView::SingleSelection);
    G_LISTA_BX->verticalHeader()->hide();
    G_LISTA_BX->verticalHeader()->setDefaultSectionSize(18);
    FitColumnsToContent(G_LISTA_BX, {50, 124, 80, 77, 81, 81, 82, 79});
    // Moving the selection here runs no query: the names it shows are stored with the row by
    // MontarLista_BX.
    connect(G_LISTA_BX, &QTableWidget::itemSelectionChanged, this, &TFLAN_P::G_LISTA_BXClick);
    page->addWidget(G_LISTA_BX, 1);
    auto *names = new QHBoxLayout;
    EditPORNOM = MakeLine("EditPORNOM", TS_INF);
    EditCCXNOM = MakeLine("EditCCXNOM", TS_INF);
    names->addLayout(Labelled(QStringLiteral("Dados do Portador (Código / Nome)"), EditPORNOM));
    names->addLayout(Labelled(QStringLiteral("Dados da Composição de Caixa (Código / Descrição)"), EditCCXNOM));
    page->addLayout(names);

    // The details are for reading only; the settlement grid stays usable,
    // since choosing a settlement shows its holder and cash composition.
    for (QWidget *w : std::initializer_list<QWidget *>{
             EditDAT_E, EditTIPC, EditDOC, EditREF, EditHIS, EditNN, EditLOT, EditCTBC, EditPMVNOM,
             EditTIP_DOCNOM, EditCADGERNOM, EditPLCNOM, EditTIP_COBNOM, EditDAT_V, EditPORNOM, EditCCXNOM})
        w->setEnabled(false);
    for (TFloatEdit *a : edits)
        a->setEnabled(false);
}

void TFLAN_P::buildChartPage()
{
    TS_GRA = new QWidget;
    TS_GRA->setObjectName(QStringLiteral("TS_GRA"));
    PC_CAD->addTab(TS_GRA, QStringLiteral("&Gráfico"));
    auto *page = new QVBoxLayout(TS_GRA);
    page->setContentsMargins(2, 2, 2, 2);
    // Created without a parent: the chart view below takes ownership of the chart, and the chart
    // takes ownership of the series added to it.
    GRA_01 = new QChart;
    GRA_01->setObjectName(QStringLiteral("GRA_01"));
    GRA_01->setTitle(kChartTitle);
    QFont titleFont = GRA_01->titleFont();
    titleFont.setBold(true);
    GRA_01->setTitleFont(titleFont);
    GRA_01->legend()->setAlignment(Qt::AlignRight);
    // This one series lives as long as the chart. LimparLista and drawChart look it up as the
    // first series and empty or refill it, so another series must not be put before it.
    auto *series = new QPieSeries;
    series->setObjectName(QStringLiteral("Series1"));
    GRA_01->addSeries(series);
    GRA_01View = new QChartView(GRA_01, TS_GRA);
    GRA_01View->setObjectName(QStringLiteral("GRA_01View"));
    GRA_01View->setRenderHint(QPainter::Antialiasing);
    page->addWidget(GRA_01View);
}

void TFLAN_P::buildSearchGroup()
{
    auto *GB_PESQ = new QGroupBox(QStringLiteral(" Pesquisar "), this);
    GB_PESQ->setObjectName(QStringLiteral("GB_PESQ"));
    auto *row = new QHBoxLayout(GB_PESQ);
    EditPESQ = MakeLine("EditPESQ", GB_PESQ);
    CB_PESQ = new QCheckBox(QStringLiteral("Pesquisa Automática"), GB_PESQ);
    CB_PESQ->setObjectName(QStringLiteral("CB_PESQ"));
    auto *find = new QVBoxLayout;
    find->addWidget(new QLabel(QStringLiteral("Localizar:"), GB_PESQ));
    find->addWidget(EditPESQ);
    find->addWidget(CB_PESQ);
    row->addLayout(find, 2);
    auto *from = new QGroupBox(QStringLiteral("Buscar registro a partir"), GB_PESQ);
    auto *fromRow = new QHBoxLayout(from);
    // Both radio buttons have the same parent, which makes them exclusive without a button group.
    // Criteria therefore reads RG_QLQ alone.
    RG_INI = new QRadioButton(QStringLiteral("Inicio"), from);
    RG_INI->setObjectName(QStringLiteral("RG_INI"));
    RG_QLQ = new QRadioButton(QStringLiteral("Qualquer"), from);
    RG_QLQ->setObjectName(QStringLiteral("RG_QLQ"));
    RG_INI->setChecked(true);
    fromRow->addWidget(RG_INI);
    fromRow->addWidget(RG_QLQ);
    row->addWidget(from);
    EditORD = MakeCombo("EditORD", PostingSearchOrderItems(), GB_PESQ);
    row->addLayout(Labelled(QStringLiteral("Ordenar Lista"), EditORD), 1);
    B_PESQ = NamedButton("B_PESQ", QStringLiteral("&Pesquisar"), GB_PESQ);
    B_IMPRIMIR = NamedButton("B_IMPRIMIR", QStringLiteral("&Imprimir"), GB_PESQ);
    B_FECHAR = NamedButton("B_FECHAR", QStringLiteral("&Fechar"), GB_PESQ);
    for (QPushButton *b : {B_PESQ, B_IMPRIMIR, B_FECHAR})
        row->addWidget(b);
    // The cast relies on the constructor having installed a QVBoxLayout as the dialog's layout.
    static_cast<QVBoxLayout *>(layout())->addWidget(GB_PESQ);

    connect(B_PESQ, &QPushButton::clicked, this, &TFLAN_P::B_PESQClick);
    connect(B_IMPRIMIR, &QPushButton::clicked, this, &TFLAN_P::B_IMPRIMIRClick);
    connect(B_FECHAR, &QPushButton::clicked, this, &QDialog::close);
    // textChanged also fires when code changes the text, unlike textEdited, so EditORDChange has
    // to block signals while it clears the field and changes its mask.
    connect(EditPESQ, &QLineEdit::textChanged, this, &TFLAN_P::EditPESQChange);
    // Connected after the combo received its items, so filling it does not call EditORDChange;
    // FormShow makes the first call.
    connect(EditORD, &QComboBox::currentIndexChanged, this, &TFLAN_P::EditORDChange);
}

// --- showing and closing ------------------------------------------------------

void TFLAN_P::showEvent(QShowEvent *event)
{
    // Qt sends a show event again after a hide, so m_shown keeps FormShow to the first one;
    // otherwise a second show would wipe the criteria and the list.
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    FitToScreen(this);
    FormShow();
}

void TFLAN_P::FormShow()
{
    Status->showMessage(AppState().StatusBarText);
    PC_CAD->setCurrentWidget(TS_CAD);
    // Tela names the form in front. RangeExit and B_IMPRIMIRClick set it back to this name after a
    // picker or a preview.
    AppState().Tela = QString::fromLatin1(Name);
    guarded([this] {
        // Read only: the credit and debit forms keep this preference.
        const QString prefs
            = SearchPreferences(QStringLiteral("E"), QString(), AppState().CurrentUserId, TFLAN::FormKey);
        // The last character of the preference switches automatic search: "10" turns it off and
        // "11" turns it on. A text of fewer than two characters counts as no preference and leaves
        // it on, even a lone "0".
        CB_PESQ->setChecked(prefs.size() < 2 || prefs.back() != QLatin1Char('0'));
    });
    CB_BX->setChecked(false);
    // Needed although setChecked stands just above: when the box was already unchecked, no toggled
    // signal comes and the edits would not be updated.
    CB_BXClick();
    LimparLista();
    const QDate today = Clock::Today();
    // Both ends of both ranges become today, so unless the dates are changed a search asks for
    // postings issued today and also due today.
    for (QDateEdit *d : {EditDAT_E_I, EditDAT_E_F, EditDAT_V_I, EditDAT_V_F})
        d->setDate(today);
    RG_INI->setChecked(true);
    EditPESQ->clear();
    const int order = AppState().PresetSearchColumn;
    // The preset comes from shared state, so an index outside the list falls back to 0. With 5
    // entries, for example, 0 to 4 are taken as they are, and -1 or 5 becomes 0.
    EditORD->setCurrentIndex(order >= 0 && order < EditORD->count() ? order : 0);
    // Called directly because setCurrentIndex gives no signal when the index stays the same, as
    // with a preset of 0, and the search field would then be left without its mask.
    EditORDChange();
    EditPMV_I->setFocus();
}

// Accepting, rejecting and closing a visible dialog all come through done, so overriding it here
// covers the Fechar button, the Esc key and the window's own close button.
void TFLAN_P::done(int result)
{
    FormClose();
    QDialog::done(result);
}

void TFLAN_P::FormClose()
{
    // Leaves the order in the application state, where FormShow reads it as the starting order the
    // next time a form of this kind opens.
    AppState().PresetSearchColumn = EditORD->currentIndex();
}

// --- ranges -------------------------------------------------------------------

const TFLAN_P::Range *TFLAN_P::rangeOf(const QLineEdit *edit) const
{
    // Finds the range by either of its ends. The null result matters to eventFilter, which uses it
    // to tell range edits from other line edits.
    for (const Range &r : m_ranges)
        if (r.from == edit || r.to == edit)
            return &r;
    return nullptr;
}

// Completes a bound when the user leaves it. Text typed in is brought to its full form; an empty
// field opens the register's picker, and if nothing is picked there it goes back to its starting
// bound. The field is thus not left empty to act as an open end.
void TFLAN_P::RangeExit(QLineEdit *edit)
{
    const Range *r = rangeOf(edit);
    if (!r || m_inExit)
        return;
    // The picker opens inside this call and moves the focus, which could bring another exit while
    // the first is unfinished; the flag turns that one away.
    m_inExit = true;
    guarded([&] {
        const QString text = MaskedText(edit).trimmed();
        if (!text.isEmpty()) {
            // A code is padded to its width, so "7" in a range of 3 digits becomes "007"; the
            // account, with width 0, goes through PostingSearchAccountBound instead.
            SetMaskedText(edit, r->width ? PadZeros(r->width, text) : PostingSearchAccountBound(text));
            // Leaves just the lambda, so the flag is still reset after guarded returns.
            return;
        }
        // Wiped first, so that a choice left over from an earlier picker cannot be taken for the
        // result of this one.
        AppState().PickerResult.clear();
        const QString picked = r->pick ? r->pick() : QString();
        AppState().Tela = QString::fromLatin1(Name);
        // With nothing picked, the end decides the fallback: for the folder range the lower edit
        // returns to "000" and the upper one to "999".
        if (!picked.isEmpty())
            SetMaskedText(edit, picked);
        else
            SetMaskedText(edit, edit == r->from ? r->initialFrom : r->initialTo);
    });
    m_inExit = false;
}

bool TFLAN_P::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        auto *edit = qobject_cast<QLineEdit *>(watched);
        // The cast is valid because the type was checked to be FocusOut. The isVisible test below
        // keeps a closing form from opening a picker when its edit loses the focus.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Leaving the window (a picker or message over it) is not leaving the edit.
        if (edit && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && rangeOf(edit)
            && isVisible())
            RangeExit(edit);
    }
    // The event goes on to the base class in each case, so the edit still handles its own loss of
    // focus.
    return QDialog::eventFilter(watched, event);
}

void TFLAN_P::CB_BXClick()
{
    // Disabling leaves the bounds in the edits. Criteria reads them whatever the state of the box
    // and sends settledOnly along with them.
    for (QLineEdit *e : {EditPOR_I, EditPOR_F, EditCCX_I, EditCCX_F})
        if (e)
            e->setEnabled(CB_BX->isChecked());
}

// Takes a snapshot of the widgets and checks nothing: a range whose ends are the wrong way round
// is passed on, and B_PESQClick looks for it. EditPESQChange also calls this at each change of the
// text, so it must stay cheap and without side effects.
PostingSearch TFLAN_P::Criteria() const
{
    PostingSearch s;
    s.folderFrom = MaskedText(EditPMV_I).trimmed();
    s.folderTo = MaskedText(EditPMV_F).trimmed();
    s.documentTypeFrom = MaskedText(EditTIP_DOC_I).trimmed();
    s.documentTypeTo = MaskedText(EditTIP_DOC_F).trimmed();
    s.registerFrom = MaskedText(EditCADGER_I).trimmed();
    s.registerTo = MaskedText(EditCADGER_F).trimmed();
    // The account edits have no mask, so their text is taken directly; RangeExit has already
    // shaped it when the edit was left.
    s.accountFrom = EditPLC_I->text();
    s.accountTo = EditPLC_F->text();
    s.issuedFrom = EditDAT_E_I->date();
    s.issuedTo = EditDAT_E_F->date();
    s.dueFrom = EditDAT_V_I->date();
    s.dueTo = EditDAT_V_F->date();
    s.billingTypeFrom = MaskedText(EditTIP_COB_I).trimmed();
    s.billingTypeTo = MaskedText(EditTIP_COB_F).trimmed();
    s.settledOnly = CB_BX->isChecked();
    s.holderFrom = MaskedText(EditPOR_I).trimmed();
    s.holderTo = MaskedText(EditPOR_F).trimmed();
    s.compositionFrom = MaskedText(EditCCX_I).trimmed();
    s.compositionTo = MaskedText(EditCCX_F).trimmed();
    s.type = EditTIP->currentIndex();
    s.accounting = EditCTB->currentIndex();
    s.postings = EditLAN->currentIndex();
    s.order = EditORD->currentIndex();
    s.text = MaskedText(EditPESQ).trimmed();
    // An empty date mask still shows its slashes.
    if (s.order == kPostingSearchDueDateOrder && !s.text.contains(QRegularExpression(QStringLiteral("\\d"))))
        s.text.clear();
    s.anywhere = RG_QLQ->isChecked();
    return s;
}

// --- searching ------------------------------------------------------------------

void TFLAN_P::EditORDChange()
{
    // Clearing the text and changing the mask would otherwise reach EditPESQChange and could start
    // a search in the middle of switching the order.
    const QSignalBlocker block(EditPESQ);
    EditPESQ->clear();
    const int order = EditORD->currentIndex();
    // The mask follows what the chosen order searches by: six digits for order 0, a date for the
    // due-date order, and free text of up to 50 characters for the others.
    if (order == 0) {
        ApplyEditMask(EditPESQ, QStringLiteral("999999;0;_"));
    } else if (order == kPostingSearchDueDateOrder) {
        ApplyEditMask(EditPESQ, QStringLiteral("!99/99/9999;1;_"));
    } else {
        ApplyEditMask(EditPESQ, QString());
        EditPESQ->setMaxLength(50);
    }
}

void TFLAN_P::EditPESQChange()
{
    // With automatic search on, each change of the text repeats the whole search. An empty text
    // does not, so clearing the field leaves the last list on screen; in the due-date order one
    // typed digit is enough.
    if (CB_PESQ->isChecked() && !Criteria().text.isEmpty())
        B_PESQClick();
}

// Checks the ranges, drops the old result and then runs the new search. An inverted range stops it
// before anything is cleared, so the earlier list survives that message.
void TFLAN_P::B_PESQClick()
{
    const PostingSearch search = Criteria();
    if (const std::optional<PostingSearchRange> inverted = InvertedPostingSearchRange(search)) {
        // Indexed by the value of PostingSearchRange, so the edits must stand in the order of that
        // enumeration; a range added there needs its lower edit added here at the same place.
        const QList<QWidget *> lower = {EditPMV_I,   EditTIP_DOC_I, EditCADGER_I, EditPLC_I, EditDAT_E_I,
                                        EditDAT_V_I, EditTIP_COB_I, EditPOR_I,    EditCCX_I};
        ShowMessage({kAtencao, MessageIcon::Error, PostingSearchRangeMessage(*inverted), false, false});
        // The list or another page may be in front, so the criteria page is brought up before the
        // faulty edit takes the focus.
        PC_CAD->setCurrentWidget(TS_CAD);
        lower.at(int(*inverted))->setFocus();
        return;
    }
    // List, totals and statement are dropped before the new query is tried, so that a failing
    // search does not leave the previous result standing as if it were the answer.
    LimparLista();
    m_statement.clear();
    FDados->QAUX_P.Close();
    guarded([&] {
        const QString sql = PostingSearchStatement(search);
        MontarLista(sql);
        // Stored after the fill has succeeded, because printing runs this statement again and it
        // must belong to the list on screen.
        m_statement = sql;
        // Selects the first posting and loads its details; when the search found nothing, the same
        // call clears them.
        B_PRIMEIROClick();
    });
}

// Empties the model, the totals panel and the pie together, since all three show one search. The
// details page is not touched here; it follows when a row is selected.
void TFLAN_P::LimparLista()
{
    m_model->Clear();
    m_totals = {};
    P_SALDOS->Show(m_totals);
    if (auto *series = qobject_cast<QPieSeries *>(GRA_01->series().value(0)))
        series->clear();
}

void TFLAN_P::MontarLista(const QString &statement)
{
    {
        // The fill moves the current row; the details follow once, at the end.
        const QScopedValueRollback hold(m_holdSelection, true);
        // The aggregates are requested along with the rows, which is what lets totalsRead take the
        // totals from the model without a query of its own.
        m_model->FillFromStatement(statement, QStringLiteral("LAN.ID_LAN"), QString(), PostingTotals::Aggregates());
    }
    totalsRead();
}

// Runs after a search and again while printing, once the rows have been read anew. It refreshes
// m_totals first, because the panel, the chart and the printed summary draw on it.
void TFLAN_P::totalsRead()
{
    m_totals = PostingListTotals(*m_model);
    P_SALDOS->Show(m_totals);
    drawChart();
}

void TFLAN_P::drawChart()
{
    auto *series = qobject_cast<QPieSeries *>(GRA_01->series().value(0));
    if (!series)
        return;
    // append adds to the slices already there, so without this a second search would show eight
    // slices instead of four.
    series->clear();
    GRA_01->setTitle(kChartTitle);
    const QList<std::pair<QString, Amount>> slices = {
        {QStringLiteral("A Receber"), m_totals.toReceive},
        {QStringLiteral("A Pagar"), m_totals.toPay},
        {QStringLiteral("Recebimentos"), m_totals.receipts},
        {QStringLiteral("Pagamentos"), m_totals.payments},
    };
    // A picture of the exact totals: the amounts themselves never pass through doubles.
    for (const auto &[caption, amount] : slices)
        series->append(caption + QStringLiteral(" ") + FormatMoney(0, amount.toText()), amount.cents() / 100.0);
}

// --- the selected posting -------------------------------------------------------

int TFLAN_P::Row() const
{
    // Rows are counted from 1 here, with 0 for no current row, while Qt's index starts at 0: the
    // fifth line has index 4 and gives 5. selectRow takes the same numbering and subtracts the 1
    // again.
    const QModelIndex current = G_LISTA->currentIndex();
    return current.isValid() ? current.row() + 1 : 0;
}

QString TFLAN_P::CurrentKey() const
{
    const int row = Row();
    // Cell takes the column first and then the row, counted from 1. An empty result is the sign
    // for "nothing selected" that G_LISTAClick and B_IMPRIMIRClick test.
    return row > 0 ? m_model->Cell(0, row).trimmed() : QString();
}

void TFLAN_P::selectRow(int row)
{
    const int rows = m_model->rowCount();
    if (rows > 0) {
        // Setting the index fires currentRowChanged, which would load the details once more before
        // the call at the end.
        const QScopedValueRollback hold(m_holdSelection, true);
        // Brings the row into the list: with 10 rows, 0 becomes 1 and 11 becomes 10. The callers
        // can therefore pass 0 when no row is current.
        row = qBound(1, row, rows);
        G_LISTA->setCurrentIndex(m_model->index(row - 1, 0));
        G_LISTA->selectRow(row - 1);
    }
    // Runs even if the row did not change, so pressing a button at either end of the list reads
    // the posting again, and an empty list gets its details cleared.
    G_LISTAClick();
}

void TFLAN_P::B_PRIMEIROClick()
{
    selectRow(1);
}

void TFLAN_P::B_ANTERIORClick()
{
    // On the first row Row() is passed unchanged. Without a current row it is 0, which selectRow
    // raises to the first posting.
    selectRow(Row() > 1 ? Row() - 1 : Row());
}

void TFLAN_P::B_PROXIMOClick()
{
    selectRow(Row() < m_model->rowCount() ? Row() + 1 : Row());
}

void TFLAN_P::B_ULTIMOClick()
{
    selectRow(m_model->rowCount());
}

void TFLAN_P::clearDetails()
{
    EditCOD->clear();
    for (QLineEdit *e : {EditDOC, EditREF, EditNN, EditLOT, EditPMVNOM, EditTIP_DOCNOM, EditCADGERNOM, EditPLCNOM,
                         EditTIP_COBNOM})
        e->clear();
    EditHIS->clear();
    for (TFloatEdit *a : {EditVLR, EditMUL, EditJUR, EditDES, EditTXC, EditSLD, EditVLR_BX})
        a->SetValue(Amount());
    // A date edit cannot be blank, so today stands in where no posting is selected.
    EditDAT_E->setDate(Clock::Today());
    EditDAT_V->setDate(Clock::Today());
    EditCTBC->setCurrentIndex(0);
}

// Shows the posting of the current row. The list supplies just the key; the rest is read from the
// database, so the details may be newer than the line in the list. The settlements come last,
// because MontarLista_BX takes its key from EditCOD, which is set here.
void TFLAN_P::G_LISTAClick()
{
    const QString code = CurrentKey();
    if (code.isEmpty()) {
        clearDetails();
        LimparLista_BX();
        // Called directly since LimparLista_BX blocks the grid's signals; this empties the holder
        // and composition names.
        G_LISTA_BXClick();
        return;
    }
    guarded([&] {
        // Emptied before the query, so that if it fails the names of the previous posting do not
        // stand beside the new code.
        for (QLineEdit *e : {EditPMVNOM, EditTIP_DOCNOM, EditCADGERNOM, EditPLCNOM, EditTIP_COBNOM})
            e->clear();
        EditCOD->setText(code);
        DataQuery &q = FDados->QTMP;
        q.Open(kDetailsSelect + SqlQuote(code) + QStringLiteral(") "));
        // "D" is matched exactly, and any other stored value shows as "C". The accounting flag
        // below works alike: "Sim" gives index 1, anything else 0.
        EditTIPC->setCurrentText(q.Text(QStringLiteral("TIP")) == QLatin1String("D") ? QStringLiteral("D")
                                                                                     : QStringLiteral("C"));
        EditPMVNOM->setText(q.Text(QStringLiteral("PMVNOM")));
        EditTIP_DOCNOM->setText(q.Text(QStringLiteral("TIP_DOCNOM")));
        EditCADGERNOM->setText(q.Text(QStringLiteral("CADGERNOM")));
        EditPLCNOM->setText(q.Text(QStringLiteral("PLCNOM")));
        EditTIP_COBNOM->setText(q.Text(QStringLiteral("TIP_COBNOM")));
        EditDOC->setText(q.Text(QStringLiteral("DOC")));
        EditCTBC->setCurrentIndex(q.Text(QStringLiteral("CTB")) == QLatin1String("Sim") ? 1 : 0);
        EditDAT_E->setDate(q.Value(QStringLiteral("DAT_E")).toDate());
        EditDAT_V->setDate(q.Value(QStringLiteral("DAT_V")).toDate());
        EditREF->setText(q.Text(QStringLiteral("REF")));
        EditHIS->setPlainText(q.Text(QStringLiteral("HIS")));
        const QList<std::pair<TFloatEdit *, const char *>> amounts = {
            {EditVLR, "VLR"}, {EditMUL, "MUL"}, {EditJUR, "JUR"},       {EditDES, "DES"},
            {EditTXC, "TXC"}, {EditSLD, "SLD"}, {EditVLR_BX, "VLR_BX"},
        };
        for (const auto &[edit, column] : amounts)
            edit->SetValue(PostingAmount(q.Value(QString::fromLatin1(column))));
        EditLOT->setText(q.Text(QStringLiteral("LOT")));
        EditNN->setText(q.Text(QStringLiteral("NN")));
        // MontarLista_BX opens the same shared QTMP query for the settlements, so these fields
        // must all have been read by now.
        q.Close();
    });
    LimparLista_BX();
    MontarLista_BX();
    // The settlement grid was filled with its signals blocked, so the names for its first row have
    // to be requested here.
    G_LISTA_BXClick();
}

void TFLAN_P::LimparLista_BX()
{
    const QSignalBlocker block(G_LISTA_BX);
    G_LISTA_BX->clearContents();
    // clearContents removes the items but keeps the rows, so the count is set back to the one
    // blank line.
    G_LISTA_BX->setRowCount(1);
}

void TFLAN_P::MontarLista_BX()
{
    // Takes the code from EditCOD, not from the list, so the settlements match the posting the
    // details show.
    const QString code = EditCOD->text().trimmed();
    if (code.isEmpty())
        return;
    guarded([&] {
        const QSignalBlocker block(G_LISTA_BX);
        DataQuery &q = FDados->QTMP;
        // Inner joins again: a settlement without a matching holder or cash composition is not
        // listed.
        q.Open(QStringLiteral("Select LAN_BX.*, POR.DES as PORDES, CCX.DES as CCXDES From LAN_BX, POR, CCX Where "
                              "(LAN_BX.ID_POR = POR.ID_POR) and (LAN_BX.ID_CCX = CCX.ID_CCX) and (LAN_BX.ID_LAN = ")
               + SqlQuote(code) + QStringLiteral(")"));
        int row = 0;
        while (!q.Eof()) {
            // Grows the grid as rows arrive. The first settlement uses the blank line left by
            // LimparLista_BX, so three settlements set the count to 1, 2 and 3, and none leaves
            // the blank line in place.
            G_LISTA_BX->setRowCount(row + 1);
            const QStringList cells = {
                q.Text(QStringLiteral("ID_LAN_BX")),   DateToText(q.Value(QStringLiteral("DAT_B")).toDate()),
                Money(q.Value(QStringLiteral("VLR_B"))), Money(q.Value(QStringLiteral("VLR_BM"))),
                Money(q.Value(QStringLiteral("VLR_BJ"))), Money(q.Value(QStringLiteral("VLR_BD"))),
                Money(q.Value(QStringLiteral("VLR_BT"))), Money(q.Value(QStringLiteral("VLR_S"))),
            };
            // The cells stand in the order of the headings set in buildDetailsPage; a column added
            // there needs its value at the same place here.
            for (int c = 0; c < cells.size(); ++c)
                G_LISTA_BX->setItem(row, c, new QTableWidgetItem(cells[c]));
            // Each settlement keeps its own holder and cash composition.
            G_LISTA_BX->item(row, 0)->setData(Qt::UserRole, q.Text(QStringLiteral("PORDES")));
            G_LISTA_BX->item(row, 0)->setData(Qt::UserRole + 1, q.Text(QStringLiteral("CCXDES")));
            ++row;
            q.Next();
        }
        q.Close();
        // The blocker is still in force, so this selection does not reach G_LISTA_BXClick;
        // G_LISTAClick calls it afterwards.
        G_LISTA_BX->selectRow(0);
    });
}

void TFLAN_P::G_LISTA_BXClick()
{
    const int row = G_LISTA_BX->currentRow();
    // Without a current row the first line is used. The blank line has no item, so code may be
    // null, and the test below must check that before reading its text.
    const QTableWidgetItem *code = G_LISTA_BX->item(row < 0 ? 0 : row, 0);
    if (!code || code->text().trimmed().isEmpty()) {
        EditPORNOM->clear();
        EditCCXNOM->clear();
        return;
    }
    EditPORNOM->setText(code->data(Qt::UserRole).toString());
    EditCCXNOM->setText(code->data(Qt::UserRole + 1).toString());
}

// --- printing -------------------------------------------------------------------

void TFLAN_P::B_IMPRIMIRClick()
{
    // Prints the whole listed set, not just the selected posting. The permission is checked first,
    // then whether there is something to print, and the print is logged before the preview opens;
    // a refused attempt is logged as well.
    guarded([this] {
        const QString user = AppState().CurrentUserId;
        if (user != kBuiltInUser
            && !HasFormPermission(AppState().CurrentUserIdCopy, TFLAN::FormKey, QStringLiteral("IMP"))) {
            WriteAccessLog(user, kLogForm, EditCOD->text(), LogOperation::Print,
                           QStringLiteral("Acesso negado FLAN - Imprimir Dados"));
            ShowWarning(kUnauthorisedMessage);
            return;
        }
        // A selected row serves as the sign that a list exists, since a search that finds postings
        // selects the first one.
        if (CurrentKey().isEmpty()) {
            ShowWarning(kNothingToPrintMessage);
            return;
        }
        WriteAccessLog(user, kLogForm, EditCOD->text(), LogOperation::Print, QStringLiteral("FLAN - Imprimindo Dados"));
        // Built for its caption, title, footer and logo, which are copied into the posting report
        // below; the printing itself goes through report, which adds the six totals.
        SearchListReport list(QString(), QStringLiteral("Relatório de Lançamentos Financeiros"),
                              QStringLiteral("Listagem de Lançamentos Financeiros"), TFLAN_I::Columns());
        TFLAN_I report;
        report.Caption = list.Report.Caption;
        report.TITULO = list.Report.TITULO;
        report.RODAPE = list.Report.RODAPE;
        report.EditLOGO = list.Report.EditLOGO;
        report.EditLOGOStretch = list.Report.EditLOGOStretch;
        // The listed set as now stored, as every list prints it: the totals
        // are read with the rows printed (the panel's too), once they are read.
        report.RowsRead = [this, &report] { PostingTotalsPanel::CopyTo(m_totals, report); };
        // The preview runs inside this call, so the callbacks may refer to the local report.
        // totalsRead must have refreshed m_totals before RowsRead copies it into the report,
        // otherwise the summary would carry the totals of the earlier reading.
        m_model->PrintSet(m_statement, m_statement, [this] { totalsRead(); }, [&](RowSource &rows) {
            // The report's name stands in Tela while the preview is open, and the form's own name
            // returns after it.
            AppState().Tela = QString::fromLatin1(TFLAN_I::Name);
            report.PreviewMOD_01(rows, this);
            AppState().Tela = QString::fromLatin1(Name);
        });
    });
}

bool TFLAN_P::guarded(const std::function<void()> &work)
{
    // Callers here ignore the result and carry on, and RangeExit resets m_inExit after the call,
    // so they count on a failure in the work not leaving this function as an exception.
    return RunShowingErrors(work);
}
