// Building the maintenance form's window from its description, and placing it
// on the screen when it is shown.
#include "maintenance_form.h"

#include "app/access_control.h"
#include "app/data_module.h"
#include "app/record_lookup.h"
#include "common/app_state.h"
#include "common/clock.h"
#include "common/db.h"
#include "common/errors.h"
#include "common/sql.h"
#include "common/unit_of_work.h"
#include "common/widgets/edit_mask.h"
#include "common/widgets/float_edit.h"
#include "common/widgets/lookup_pair.h"
#include "common/widgets/message_service.h"
#include "common/widgets/screen_fit.h"
#include "common/widgets/tab_chain.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "common/report/report_preview.h"
#include "common/report/row_source.h"

namespace {

// The smallest a form opens: a short register still shows a useful list.
constexpr QSize kLeastSize(820, 560);

QPushButton *makeButton(QWidget *parent, const char *name, const QString &caption, const QString &hint)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(hint);
    b->setStatusTip(hint);
    // Enter moves to the next field on these forms; it never presses a button.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

} // namespace

void MaintenanceForm::buildWindow()
{
    setObjectName(m_d.formName);
    setWindowTitle(m_d.caption);
    setWindowFlags(Qt::Dialog | Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    auto *outer = new QVBoxLayout(this);
    // Room below the status line, so its lower edge is not cut by the frame.
    outer->setContentsMargins(4, 4, 4, 3);
    outer->setSpacing(4);

    Banner = new QLabel(m_d.caption, this);
    Banner->setObjectName(QStringLiteral("Banner"));
    Banner->setStyleSheet(QStringLiteral(
        "QLabel#Banner { color: white; font-weight: bold; font-size: 15px; padding: 6px;"
        " background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #0a246a, stop:1 #a6caf0); }"));
    outer->addWidget(Banner);

    auto *middle = new QHBoxLayout;
    middle->setSpacing(4);
    outer->addLayout(middle, 1);

    // Pages.
    PC_CAD = new QTabWidget(this);
    PC_CAD->setObjectName(QStringLiteral("PC_CAD"));
    TS_LIS = new QWidget;
    TS_LIS->setObjectName(QStringLiteral("TS_LIS"));
    TS_CAD = new QWidget;
    TS_CAD->setObjectName(QStringLiteral("TS_CAD"));
    PC_CAD->addTab(TS_LIS, QStringLiteral("&Listagem"));
    PC_CAD->addTab(TS_CAD, QStringLiteral("&Cadastro"));
    middle->addWidget(PC_CAD, 1);

    m_model = new MaintenanceListModel(m_d.gridColumns, this);
    m_model->SetRowColour([this](int row) { return ListRowColour(row); });
    G_LISTA = new QTableView(TS_LIS);
    G_LISTA->setObjectName(QStringLiteral("G_LISTA"));
    G_LISTA->setModel(m_model);
    G_LISTA->setSelectionBehavior(QAbstractItemView::SelectRows);
    G_LISTA->setSelectionMode(QAbstractItemView::SingleSelection);
    G_LISTA->setEditTriggers(QAbstractItemView::NoEditTriggers);
    G_LISTA->setWordWrap(false);
    G_LISTA->setTabKeyNavigation(false);
    G_LISTA->verticalHeader()->hide();
    // Fixed row heights keep a list of 100,000 rows as cheap as one of ten.
    G_LISTA->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    G_LISTA->verticalHeader()->setDefaultSectionSize(G_LISTA->fontMetrics().height() + 6);
    G_LISTA->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // The width left over goes to the last column rather than staying empty.
    G_LISTA->horizontalHeader()->setStretchLastSection(true);
    // A selected row would draw every title in bold: the titles keep one weight.
    G_LISTA->horizontalHeader()->setHighlightSections(false);
    sizeListColumns();
    // The form opens wide enough for every column where the screen allows,
    // and a few rows stay in sight however small the screen.
    G_LISTA->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContentsOnFirstShow);
    G_LISTA->setMinimumHeight(G_LISTA->verticalHeader()->defaultSectionSize() * 5);
    auto *listLayout = new QVBoxLayout(TS_LIS);
    listLayout->setContentsMargins(2, 2, 2, 2);
    listLayout->setSpacing(2);
    listLayout->addWidget(G_LISTA);
    connect(G_LISTA->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current, const QModelIndex &previous) {
                if (!m_settingRow && current.row() != previous.row())
                    G_LISTAClick();
            });
    // A press on the list's current row while the page shows another record
    // (one a step kept after the list left it out): the clerk chose that
    // row, and the page shows it before any command of the list's menu or
    // a double click acts.
    connect(G_LISTA, &QAbstractItemView::pressed, this, [this](const QModelIndex &index) {
        if (!InEditMode() && index.isValid() && Cell(0, index.row() + 1) != ShownKey())
            G_LISTAClick();
    });
    connect(G_LISTA, &QTableView::doubleClicked, this, [this] { G_LISTADblClick(); });

    // Edit page: the key strip, then the fields, scrolled on a small screen.
    auto *editPage = new QWidget;
    editPage->setObjectName(QStringLiteral("TS_CAD_Page"));
    auto *editScroll = new PageScrollArea(editPage, TS_CAD);
    editScroll->setObjectName(QStringLiteral("TS_CAD_Scroll"));
    EditScroll = editScroll;
    auto *editLayout = new QVBoxLayout(TS_CAD);
    editLayout->setContentsMargins(0, 0, 0, 0);
    editLayout->addWidget(editScroll);
    auto *editOuter = new QVBoxLayout(editPage);
    editOuter->setContentsMargins(2, 2, 2, 2);
    editOuter->setSpacing(4);
    P_COD = new QFrame(editPage);
    P_COD->setObjectName(QStringLiteral("P_COD"));
    P_COD->setStyleSheet(QStringLiteral("QFrame#P_COD { background: black; } QFrame#P_COD QLabel { color: white; font-weight: bold; }"));
    auto *codLayout = new QHBoxLayout(P_COD);
    codLayout->setContentsMargins(6, 3, 6, 3);
    codLayout->addStretch(1);
    codLayout->addWidget(new QLabel(QStringLiteral("Controle:"), P_COD));
    EditCOD = new QLineEdit(P_COD);
    EditCOD->setObjectName(QStringLiteral("EditCOD"));
    EditCOD->setReadOnly(true);
    EditCOD->setFocusPolicy(Qt::NoFocus);
    EditCOD->setMaximumWidth(90);
    codLayout->addWidget(EditCOD);
    editOuter->addWidget(P_COD);

    P_CAD = new QFrame(editPage);
    P_CAD->setObjectName(QStringLiteral("P_CAD"));
    m_editPageLayout = new QVBoxLayout(P_CAD);
    m_editPageLayout->setContentsMargins(6, 4, 6, 4);
    m_editPageLayout->setSpacing(4);
    m_fieldsLayout = new QGridLayout;
    m_fieldsLayout->setHorizontalSpacing(10);
    m_fieldsLayout->setVerticalSpacing(3);
    m_editPageLayout->addLayout(m_fieldsLayout);
    int nextRow = 0;
    for (const FieldSpec &spec : std::as_const(m_d.fields)) {
        QWidget *w = buildField(spec);
        if (!w)
            continue;
        auto *cell = new QVBoxLayout;
        cell->setSpacing(1);
        auto *label = new QLabel(spec.label, P_CAD);
        label->setObjectName(QStringLiteral("Label_") + spec.name);
        label->setBuddy(w);
        cell->addWidget(label);
        cell->addWidget(w);
        const int row = spec.gridRow >= 0 ? spec.gridRow : nextRow;
        m_fieldsLayout->addLayout(cell, row, spec.gridColumn, 1, qMax(1, spec.columnSpan), Qt::AlignLeft | Qt::AlignTop);
        nextRow = row + 1;
    }
    m_fieldsLayout->setColumnStretch(m_fieldsLayout->columnCount(), 1);
    m_editPageLayout->addStretch(1);
    editOuter->addWidget(P_CAD, 1);

    // Buttons.
    auto *buttons = new QVBoxLayout;
    buttons->setSpacing(3);
    middle->addLayout(buttons);
    B_NOVO = makeButton(this, "B_NOVO", QStringLiteral("&Novo"), QStringLiteral("Novo Registro"));
    B_ALTERAR = makeButton(this, "B_ALTERAR", QStringLiteral("&Alterar"), QStringLiteral("Alterar Registro"));
    B_EXCLUIR = makeButton(this, "B_EXCLUIR", QStringLiteral("&Excluir"), QStringLiteral("Excluir Registro"));
    B_IMPRIMIR = makeButton(this, "B_IMPRIMIR", QStringLiteral("&Imprimir"), QStringLiteral("Imprimir Seleção"));
    B_GRAVAR = makeButton(this, "B_GRAVAR", QStringLiteral("&Gravar"),
                          QStringLiteral("Gravar Alterações / Inclusões em Registro"));
    B_CANCELAR = makeButton(this, "B_CANCELAR", QStringLiteral("Cancela&r"),
                            QStringLiteral("Cancelar Alterações / Inclusões em Registro"));
    MarkPageCloser(B_GRAVAR);
    MarkPageCloser(B_CANCELAR);
    for (QPushButton *b : {B_NOVO, B_ALTERAR, B_EXCLUIR, B_IMPRIMIR, B_GRAVAR, B_CANCELAR}) {
        b->setMinimumWidth(100);
        buttons->addWidget(b);
    }
    auto *nav = new QHBoxLayout;
    B_PRIMEIRO = makeButton(this, "B_PRIMEIRO", QString(), QStringLiteral("Primeiro Registro"));
    B_ANTERIOR = makeButton(this, "B_ANTERIOR", QString(), QStringLiteral("Registro Anterior"));
    B_PROXIMO = makeButton(this, "B_PROXIMO", QString(), QStringLiteral("Próximo Registro"));
    B_ULTIMO = makeButton(this, "B_ULTIMO", QString(), QStringLiteral("Último Registro"));
    B_PRIMEIRO->setIcon(style()->standardIcon(QStyle::SP_MediaSkipBackward));
    B_ANTERIOR->setIcon(style()->standardIcon(QStyle::SP_MediaSeekBackward));
    B_PROXIMO->setIcon(style()->standardIcon(QStyle::SP_MediaSeekForward));
    B_ULTIMO->setIcon(style()->standardIcon(QStyle::SP_MediaSkipForward));
    for (QPushButton *b : {B_PRIMEIRO, B_ANTERIOR, B_PROXIMO, B_ULTIMO}) {
        b->setFixedWidth(26);
        nav->addWidget(b);
    }
    buttons->addLayout(nav);
    buttons->addStretch(1);

    // Search group.
    GB_PESQ = new QGroupBox(QStringLiteral(" Pesquisar "), this);
    GB_PESQ->setObjectName(QStringLiteral("GB_PESQ"));
    auto *search = new QGridLayout(GB_PESQ);
    search->setContentsMargins(6, 2, 6, 4);
    search->setVerticalSpacing(2);
    search->addWidget(new QLabel(QStringLiteral("Buscar registro a partir"), GB_PESQ), 0, 0);
    RG_INI = new QRadioButton(QStringLiteral("Inicio"), GB_PESQ);
    RG_INI->setObjectName(QStringLiteral("RG_INI"));
    RG_QLQ = new QRadioButton(QStringLiteral("Qualquer"), GB_PESQ);
    RG_QLQ->setObjectName(QStringLiteral("RG_QLQ"));
    RG_INI->setChecked(true);
    auto *radios = new QHBoxLayout;
    radios->addWidget(RG_INI);
    radios->addWidget(RG_QLQ);
    search->addLayout(radios, 1, 0);
    search->addWidget(new QLabel(QStringLiteral("Ordenar Lista"), GB_PESQ), 0, 1);
    CB_FIELD = new QComboBox(GB_PESQ);
    CB_FIELD->setObjectName(QStringLiteral("CB_FIELD"));
    for (const SearchItem &item : std::as_const(m_d.searchItems))
        CB_FIELD->addItem(item.caption);
    search->addWidget(CB_FIELD, 1, 1);
    search->addWidget(new QLabel(QStringLiteral("Localizar:"), GB_PESQ), 0, 2);
    EditPESQ = new QLineEdit(GB_PESQ);
    EditPESQ->setObjectName(QStringLiteral("EditPESQ"));
    EditPESQ->setMinimumWidth(220);
    SetUpperCase(EditPESQ);
    search->addWidget(EditPESQ, 1, 2);
    B_PESQ = makeButton(GB_PESQ, "B_PESQ", QStringLiteral("&Pesquisar"), QStringLiteral("Pesquisar"));
    search->addWidget(B_PESQ, 1, 3);
    CB_PESQ = new QCheckBox(QStringLiteral("Pesquisa Automática"), GB_PESQ);
    CB_PESQ->setObjectName(QStringLiteral("CB_PESQ"));
    search->addWidget(CB_PESQ, 0, 3);
    B_FECHAR = makeButton(GB_PESQ, "B_FECHAR", QStringLiteral("&Fechar"), QStringLiteral("Fechar Janela"));
    search->addWidget(B_FECHAR, 1, 4);
    search->setColumnStretch(2, 1);
    outer->addWidget(GB_PESQ);

    Status = new QStatusBar(this);
    Status->setObjectName(QStringLiteral("Status"));
    Status->setSizeGripEnabled(false);
    outer->addWidget(Status);

    connect(B_NOVO, &QPushButton::clicked, this, [this] { B_NOVOClick(); });
    connect(B_ALTERAR, &QPushButton::clicked, this, [this] { AlterShownRecord(); });
    connect(B_EXCLUIR, &QPushButton::clicked, this, [this] { DeleteShownRecord(); });
    connect(B_IMPRIMIR, &QPushButton::clicked, this, [this] { B_IMPRIMIRClick(); });
    connect(B_GRAVAR, &QPushButton::clicked, this, [this] { B_GRAVARClick(); });
    connect(B_CANCELAR, &QPushButton::clicked, this, [this] { B_CANCELARClick(); });
    connect(B_PRIMEIRO, &QPushButton::clicked, this, [this] { B_PRIMEIROClick(); });
    connect(B_ANTERIOR, &QPushButton::clicked, this, [this] { B_ANTERIORClick(); });
    connect(B_PROXIMO, &QPushButton::clicked, this, [this] { B_PROXIMOClick(); });
    connect(B_ULTIMO, &QPushButton::clicked, this, [this] { B_ULTIMOClick(); });
    connect(B_PESQ, &QPushButton::clicked, this, [this] { SearchAsShown(); });
    connect(B_FECHAR, &QPushButton::clicked, this, [this] { B_FECHARClick(); });
    // Only the user's own choice of column clears the search box; the column
    // restored from the preferences keeps the text.
    connect(CB_FIELD, &QComboBox::activated, this, [this] { CB_FIELDChange(); });
    connect(EditPESQ, &QLineEdit::textChanged, this, [this] { EditPESQChange(); });

    // Forms built before the screen is known start at this size and are
    // fitted to their screen when shown.
    resize(kLeastSize);
}

QWidget *MaintenanceForm::buildField(const FieldSpec &spec)
{
    QWidget *w = nullptr;
    switch (spec.kind) {
    case FieldKind::Text:
    case FieldKind::Masked: {
        auto *e = new QLineEdit(P_CAD);
        if (spec.kind == FieldKind::Masked)
            ApplyEditMask(e, spec.editMask);
        else if (spec.maxLength > 0)
            e->setMaxLength(spec.maxLength);
        if (spec.upperCase)
            SetUpperCase(e);
        const int chars = spec.kind == FieldKind::Masked ? int(QtInputMask(spec.editMask).size()) : spec.maxLength;
        // A long text starts at the width of a name and grows with the
        // window: three of them side by side still fit a small screen.
        const int least = spec.width > 0 ? spec.width : qBound(60, chars * 8 + 12, 260);
        e->setMinimumWidth(least);
        // A short code box stays as wide as its characters, not the width a
        // line edit asks for by default.
        if (spec.width <= 0 && chars > 0) {
            const int enough = qMax(least, e->fontMetrics().horizontalAdvance(QString(chars, QLatin1Char('W'))) + 12);
            if (enough < e->sizeHint().width())
                e->setMaximumWidth(enough);
        }
        w = e;
        break;
    }
    case FieldKind::Combo: {
        auto *c = new QComboBox(P_CAD);
        c->addItems(spec.items);
        if (spec.width > 0)
            c->setMinimumWidth(spec.width);
        w = c;
        break;
    }
    case FieldKind::Amount: {
        auto *f = new TFloatEdit(P_CAD);
        f->SetDigits(spec.digits);
        const Amount lo = Amount::tryFromText(spec.minimum).value_or(Amount());
        const Amount hi = Amount::tryFromText(spec.maximum).value_or(Amount::fromCents(99999999999999));
        // The wider bound first, so neither is ever refused on the way.
        if (hi > f->Max()) {
            f->SetMax(hi);
            f->SetMin(lo);
        } else {
            f->SetMin(lo);
            f->SetMax(hi);
        }
        f->setText(spec.defaultValue);
        f->setMinimumWidth(spec.width > 0 ? spec.width : 120);
        w = f;
        break;
    }
    case FieldKind::Memo: {
        auto *m = new QPlainTextEdit(P_CAD);
        m->setTabChangesFocus(true);
        m->setMinimumWidth(spec.width > 0 ? spec.width : 300);
        m->setMinimumHeight(90);
        w = m;
        break;
    }
    case FieldKind::Date: {
        auto *d = new QDateEdit(P_CAD);
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setDate(Clock::Today());
        w = d;
        break;
    }
    case FieldKind::Custom: {
        // The subclass puts its widget here from its constructor.
        auto *cell = new QWidget(P_CAD);
        cell->setObjectName(spec.name + QStringLiteral("_Cell"));
        auto *l = new QHBoxLayout(cell);
        l->setContentsMargins(0, 0, 0, 0);
        m_customCells.insert(spec.name, cell);
        return cell;
    }
    }
    if (!w)
        return nullptr;
    w->setObjectName(spec.name);
    m_fields.insert(spec.name, w);
    return w;
}

void MaintenanceForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    m_closing = false;
    if (!m_tabsOrdered) {
        // Subclasses add their widgets in their constructors: the page is
        // complete by the first show.
        m_tabsOrdered = true;
        if (m_d.tabOrderFollowsPage)
            OrderTabsByPage();
        hookRunControls();
    }
    FitToScreen(this, kLeastSize);
    FormShow();
}
