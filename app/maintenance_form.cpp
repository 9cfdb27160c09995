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
#include "common/widgets/message_service.h"
#include "common/widgets/screen_fit.h"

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

const QString kRegistroEmEdicao = QStringLiteral("Registro em edição! Não é possível fechar janela.");
const QString kNaoPodeExcluir = QStringLiteral("Não é possível excluir registro!");
const QString kNaoPodeImprimir = QStringLiteral("Não é Possivel Imprimir!");
// The smallest a form opens: a short register still shows a useful list.
constexpr QSize kLeastSize(820, 560);

QDate dateOfValue(const QVariant &v)
{
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate();
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().date();
    const QString text = v.toString().trimmed();
    QDate d = QDate::fromString(text.left(10), Qt::ISODate);
    if (!d.isValid())
        d = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
    return d;
}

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

// ---------------------------------------------------------------------------
// Shared services
// ---------------------------------------------------------------------------

bool IsUnreferenced(const QString &column, const QString &key, const QString &table)
{
    QString sql;
    if (column == QLatin1String("ID_EMPASS_A")) {
        sql = QStringLiteral("Select * From ") + table + QStringLiteral(" Where (ID_EMPASS = ") + SqlQuote(key)
              + QStringLiteral(") and (TIP = ") + SqlQuote(QStringLiteral("A")) + QStringLiteral(")");
    } else if (column == QLatin1String("ID_EMPASS_E")) {
        sql = QStringLiteral("Select * From ") + table + QStringLiteral(" Where (ID_EMPASS = ") + SqlQuote(key)
              + QStringLiteral(") and ((TIP = ") + SqlQuote(QStringLiteral("E")) + QStringLiteral(") or (TIP = ")
              + SqlQuote(QStringLiteral("G")) + QStringLiteral("))");
    } else {
        sql = QStringLiteral("Select * From ") + table + QStringLiteral(" Where (") + column + QStringLiteral(" = ")
              + SqlQuote(key) + QStringLiteral(")");
    }
    FDados->QPES.Open(sql);
    return FDados->QPES.Eof();
}

int RowAfterDelete(int row, int rowCount)
{
    if (rowCount == 2)
        return 1;
    if (rowCount == row + 1)
        return row - 1;
    return row;
}

QString SearchPreferences(const QString &ord, const QString &aut, const QString &userId, const QString &formId)
{
    const QString where = QStringLiteral(" Where (ID_USR = ") + SqlQuote(userId) + QStringLiteral(") and (ID_FRM = ")
                          + SqlQuote(formId) + QStringLiteral(")");
    DataQuery &q = FDados->QPES;
    if (ord == QLatin1String("E")) {
        q.Open(QStringLiteral("Select * From PESQ") + where);
        if (q.Eof()) {
            try {
                q.ExecSQL(QStringLiteral("Insert Into PESQ Values (") + SqlQuote(userId) + QStringLiteral(", ")
                          + SqlQuote(formId) + QStringLiteral(", ") + SqlQuote(QStringLiteral("0"))
                          + QStringLiteral(", ") + SqlQuote(QStringLiteral("1")) + QStringLiteral(")"));
            } catch (const DbError &e) {
                // Another station of the same user created it a moment ago.
                if (!e.isDuplicateKey())
                    throw;
            }
            return QStringLiteral("01");
        }
        const QString saved = q.Text(QStringLiteral("ORD")).trimmed();
        if (saved.toInt() < 0)
            return QStringLiteral("0");
        return saved + q.Text(QStringLiteral("AUT")).trimmed();
    }
    q.ExecSQL(QStringLiteral("Update PESQ Set ORD=") + SqlQuote(ord) + QStringLiteral(", AUT=") + SqlQuote(aut) + where);
    return {};
}

QString GridNavigation(int button, int row, int rowCount)
{
    int target = row;
    switch (button) {
    case 1:
        if (row >= 2)
            target = 1;
        break;
    case 2:
        if (row >= 2)
            target = row - 1;
        break;
    case 3:
        if (row < rowCount - 1)
            target = row + 1;
        break;
    case 4:
        if (row < rowCount - 1)
            target = rowCount - 1;
        break;
    default:
        break;
    }
    QString state;
    if (rowCount == 2)
        state = QStringLiteral("0");
    else if (target == 1 && target < rowCount - 1)
        state = QStringLiteral("1");
    else if (target == rowCount - 1)
        state = QStringLiteral("2");
    else
        state = QStringLiteral("3");
    return state + QString::number(target);
}

FieldSpec MakeField(const char *name, const char *column, const QString &label, FieldKind kind, int row, int col,
                    int span)
{
    FieldSpec f;
    f.name = QString::fromLatin1(name);
    f.column = QString::fromLatin1(column);
    f.label = label;
    f.kind = kind;
    f.gridRow = row;
    f.gridColumn = col;
    f.columnSpan = span;
    return f;
}

QString RegisterFullMessage(const QString &pluralSubject)
{
    return QStringLiteral("Não é possivel cadastrar mais ") + pluralSubject
           + QStringLiteral(".Favor entrar em contato com o suporte do software!");
}

// ---------------------------------------------------------------------------
// List model
// ---------------------------------------------------------------------------

MaintenanceListModel::MaintenanceListModel(QList<GridColumn> columns, QObject *parent)
    : QAbstractTableModel(parent)
    , m_columns(std::move(columns))
{
    m_columnField.fill(-1, m_columns.size());
}

int MaintenanceListModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    // An empty list still shows one row of empty cells.
    return qMax(1, int(m_rows.size()));
}

int MaintenanceListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant MaintenanceListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return Cell(index.column(), index.row() + 1);
    if (role == Qt::ForegroundRole) {
        if (!m_rowColour || index.row() >= m_rows.size())
            return {};
        const QColor colour = m_rowColour(index.row() + 1);
        return colour.isValid() ? QVariant(colour) : QVariant();
    }
    if (role == Qt::TextAlignmentRole) {
        const FieldFormat::Kind k = m_columns.at(index.column()).format.kind;
        if (k == FieldFormat::Kind::Money || k == FieldFormat::Kind::MoneyPlain)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    }
    return {};
}

QVariant MaintenanceListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_columns.size())
        return m_columns.at(section).title;
    return QAbstractTableModel::headerData(section, orientation, role);
}

void MaintenanceListModel::Clear()
{
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

int MaintenanceListModel::fieldIndex(const QString &field) const
{
    return m_fieldIndex.value(field.toUpper(), -1);
}

int MaintenanceListModel::Fill(QSqlQuery &query, bool positionedOnFirst, const QString &rememberedKey)
{
    beginResetModel();
    m_rows.clear();
    m_fieldIndex.clear();
    const QSqlRecord record = query.record();
    const int fields = record.count();
    for (int i = 0; i < fields; ++i) {
        // "Select CID.*, CID_TIP.DES" names its columns without the table;
        // the first of two equal names wins, as a lookup by name does.
        const QString name = record.fieldName(i).toUpper();
        if (!m_fieldIndex.contains(name))
            m_fieldIndex.insert(name, i);
    }
    for (int c = 0; c < m_columns.size(); ++c)
        m_columnField[c] = fieldIndex(m_columns.at(c).field);

    int selected = 1;
    const int keyField = m_columnField.value(0, -1);
    const bool plainKey = m_columns.isEmpty() || m_columns.first().format.kind == FieldFormat::Kind::AsStored;
    if (query.size() > 0)
        m_rows.reserve(query.size());
    bool more = positionedOnFirst && query.isActive() && query.isValid();
    while (more) {
        QVariantList row;
        row.reserve(fields);
        for (int i = 0; i < fields; ++i)
            row.append(query.value(i));
        if (!rememberedKey.isEmpty() && keyField >= 0) {
            const QVariant &v = row.at(keyField);
            const QString cell = plainKey ? DisplayText(v) : m_columns.first().format.apply(v);
            if (cell == rememberedKey)
                selected = int(m_rows.size()) + 1;
        }
        m_rows.append(std::move(row));
        more = query.next();
    }
    endResetModel();
    return selected;
}

QString MaintenanceListModel::Cell(int column, int row) const
{
    if (row < 1 || row > m_rows.size() || column < 0 || column >= m_columns.size())
        return {};
    const int f = m_columnField.at(column);
    const QVariantList &values = m_rows.at(row - 1);
    if (f < 0 || f >= values.size())
        return {};
    const GridColumn &c = m_columns.at(column);
    if (c.format.kind == FieldFormat::Kind::AsStored)
        return DisplayText(values.at(f));
    return c.format.apply(values.at(f));
}

QVariant MaintenanceListModel::Value(const QString &field, int row) const
{
    if (row < 1 || row > m_rows.size())
        return {};
    const int f = fieldIndex(field);
    const QVariantList &values = m_rows.at(row - 1);
    return f < 0 || f >= values.size() ? QVariant() : values.at(f);
}

void MaintenanceListModel::SetValue(const QString &field, int row, const QVariant &value)
{
    if (row < 1 || row > m_rows.size())
        return;
    int f = fieldIndex(field);
    if (f < 0) {
        f = int(m_fieldIndex.size());
        for (int v : std::as_const(m_fieldIndex))
            f = qMax(f, v + 1);
        m_fieldIndex.insert(field.toUpper(), f);
        for (int c = 0; c < m_columns.size(); ++c)
            if (m_columns.at(c).field.compare(field, Qt::CaseInsensitive) == 0)
                m_columnField[c] = f;
    }
    QVariantList &values = m_rows[row - 1];
    while (values.size() <= f)
        values.append(QVariant());
    values[f] = value;
    emit dataChanged(index(row - 1, 0), index(row - 1, columnCount() - 1));
}

// ---------------------------------------------------------------------------
// The form
// ---------------------------------------------------------------------------

MaintenanceForm::MaintenanceForm(RegisterDescription description, QWidget *parent)
    : QDialog(parent)
    , m_d(std::move(description))
{
    if (m_d.logKey.isEmpty())
        m_d.logKey = m_d.formKey;
    if (m_d.firstField.isEmpty() && !m_d.fields.isEmpty())
        m_d.firstField = m_d.fields.first().name;
    buildWindow();
    qApp->installEventFilter(this);
    FormCreate();
}

MaintenanceForm::~MaintenanceForm()
{
    qApp->removeEventFilter(this);
}

void MaintenanceForm::buildWindow()
{
    setObjectName(m_d.formName);
    setWindowTitle(m_d.caption);
    setWindowFlags(Qt::Dialog | Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 0);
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
    G_LISTA->horizontalHeader()->setStretchLastSection(false);
    for (int c = 0; c < m_d.gridColumns.size(); ++c) {
        const int w = m_d.gridColumns.at(c).width;
        if (w <= 0)
            G_LISTA->setColumnHidden(c, true);
        else // never narrower than its title in the font in use
            G_LISTA->setColumnWidth(c, qMax(w, G_LISTA->horizontalHeader()->sectionSizeHint(c)));
    }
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
    connect(G_LISTA, &QTableView::doubleClicked, this, [this] { G_LISTADblClick(); });

    // Edit page: the key strip, then the fields, scrolled on a small screen.
    auto *editPage = new QWidget;
    editPage->setObjectName(QStringLiteral("TS_CAD_Page"));
    auto *editScroll = new PageScrollArea(editPage, TS_CAD);
    editScroll->setObjectName(QStringLiteral("TS_CAD_Scroll"));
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
    connect(B_ALTERAR, &QPushButton::clicked, this, [this] { B_ALTERARClick(); });
    connect(B_EXCLUIR, &QPushButton::clicked, this, [this] { B_EXCLUIRClick(); });
    connect(B_IMPRIMIR, &QPushButton::clicked, this, [this] { B_IMPRIMIRClick(); });
    connect(B_GRAVAR, &QPushButton::clicked, this, [this] { B_GRAVARClick(); });
    connect(B_CANCELAR, &QPushButton::clicked, this, [this] { B_CANCELARClick(); });
    connect(B_PRIMEIRO, &QPushButton::clicked, this, [this] { B_PRIMEIROClick(); });
    connect(B_ANTERIOR, &QPushButton::clicked, this, [this] { B_ANTERIORClick(); });
    connect(B_PROXIMO, &QPushButton::clicked, this, [this] { B_PROXIMOClick(); });
    connect(B_ULTIMO, &QPushButton::clicked, this, [this] { B_ULTIMOClick(); });
    connect(B_PESQ, &QPushButton::clicked, this, [this] { B_PESQClick(); });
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
        e->setMinimumWidth(spec.width > 0 ? spec.width : qBound(60, chars * 8 + 12, 520));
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
        m->setMinimumWidth(spec.width > 0 ? spec.width : 420);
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

void MaintenanceForm::FormCreate()
{
    LimparLista();
    m_firstSearchGuard = 0;
    readWording();
}

void MaintenanceForm::readWording()
{
    if (!FDados || m_d.formKey.isEmpty())
        return;
    Guarded([this] {
        DataQuery &q = FDados->QSEG_FRM;
        q.Open(QStringLiteral("Select * From SEG_FRM Where (ID_SEG_FRM = ") + SqlQuote(m_d.formKey)
               + QStringLiteral(")"));
        TIP = q.Text(QStringLiteral("TIP"));
        DES_S = q.Text(QStringLiteral("DES_S"));
        TIPS = q.Text(QStringLiteral("TIPS"));
        DES = q.Text(QStringLiteral("DES"));
        q.Close();
    });
}

// --- fields -----------------------------------------------------------------

QWidget *MaintenanceForm::Field(const QString &name) const
{
    return m_fields.value(name);
}

QLineEdit *MaintenanceForm::LineField(const QString &name) const
{
    return qobject_cast<QLineEdit *>(Field(name));
}

QComboBox *MaintenanceForm::ComboField(const QString &name) const
{
    return qobject_cast<QComboBox *>(Field(name));
}

TFloatEdit *MaintenanceForm::AmountField(const QString &name) const
{
    return qobject_cast<TFloatEdit *>(Field(name));
}

const FieldSpec *MaintenanceForm::Spec(const QString &name) const
{
    for (const FieldSpec &s : m_d.fields)
        if (s.name == name)
            return &s;
    return nullptr;
}

QString MaintenanceForm::FieldValue(const QString &name) const
{
    const FieldSpec *spec = Spec(name);
    QWidget *w = Field(name);
    if (!spec || !w)
        return {};
    switch (spec->kind) {
    case FieldKind::Text:
        return static_cast<QLineEdit *>(w)->text();
    case FieldKind::Masked:
        return MaskedText(static_cast<QLineEdit *>(w));
    case FieldKind::Combo: {
        auto *c = static_cast<QComboBox *>(w);
        if (c->currentIndex() < 0)
            return {};
        switch (spec->store) {
        case ComboStore::Index:
            return QString::number(c->currentIndex());
        case ComboStore::Text:
            return c->currentText();
        case ComboStore::FirstLetter:
            return c->currentText().left(1);
        }
        return {};
    }
    case FieldKind::Amount: {
        auto *f = static_cast<TFloatEdit *>(w);
        return f->text().trimmed().isEmpty() ? QString() : f->Value().toSql();
    }
    case FieldKind::Memo:
        return static_cast<QPlainTextEdit *>(w)->toPlainText();
    case FieldKind::Date: {
        const QDate d = static_cast<QDateEdit *>(w)->date();
        return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
    }
    case FieldKind::Custom:
        return CustomFieldValue(*spec);
    }
    return {};
}

QString MaintenanceForm::sqlOf(const FieldSpec &spec) const
{
    if (spec.kind == FieldKind::Date) {
        auto *d = static_cast<QDateEdit *>(Field(spec.name));
        return SqlDate(d ? d->date() : QDate());
    }
    if (spec.kind == FieldKind::Amount) {
        auto *f = static_cast<TFloatEdit *>(Field(spec.name));
        return SqlQuote(f ? f->Value().toSql() : QStringLiteral("0.00"));
    }
    return SqlQuote(FieldValue(spec.name));
}

QString MaintenanceForm::FieldSql(const QString &name) const
{
    const FieldSpec *spec = Spec(name);
    return spec ? sqlOf(*spec) : SqlQuote(QString());
}

void MaintenanceForm::SetFieldValue(const QString &name, const QVariant &value)
{
    const FieldSpec *spec = Spec(name);
    QWidget *w = Field(name);
    if (!spec || !w)
        return;
    const QString text = value.isNull() ? QString() : DisplayText(value);
    switch (spec->kind) {
    case FieldKind::Text:
        static_cast<QLineEdit *>(w)->setText(text);
        break;
    case FieldKind::Masked:
        SetMaskedText(static_cast<QLineEdit *>(w), text);
        break;
    case FieldKind::Combo: {
        auto *c = static_cast<QComboBox *>(w);
        int index = -1;
        switch (spec->store) {
        case ComboStore::Index: {
            bool ok = false;
            const int i = text.trimmed().toInt(&ok);
            index = ok ? i : c->findText(text);
            break;
        }
        case ComboStore::Text:
            index = c->findText(text);
            break;
        case ComboStore::FirstLetter:
            for (int i = 0; i < c->count() && !text.isEmpty(); ++i)
                if (c->itemText(i).startsWith(text.left(1), Qt::CaseInsensitive)) {
                    index = i;
                    break;
                }
            if (index < 0)
                index = c->findText(text);
            break;
        }
        c->setCurrentIndex(index < c->count() ? index : -1);
        break;
    }
    case FieldKind::Amount: {
        auto *f = static_cast<TFloatEdit *>(w);
        const QString raw = value.toString().trimmed();
        if (raw.isEmpty()) {
            f->setText(QString());
            break;
        }
        std::optional<Amount> a = value.metaType().id() == QMetaType::QString && raw.contains(QLatin1Char(','))
                                      ? Amount::tryFromText(raw)
                                      : Amount::tryFromSql(raw);
        if (!a)
            a = Amount::tryFromText(raw);
        if (a)
            f->SetValue(*a);
        else
            f->setText(QString());
        break;
    }
    case FieldKind::Memo:
        static_cast<QPlainTextEdit *>(w)->setPlainText(text);
        break;
    case FieldKind::Date: {
        const QDate d = dateOfValue(value);
        static_cast<QDateEdit *>(w)->setDate(d.isValid() ? d : Clock::Today());
        break;
    }
    case FieldKind::Custom:
        SetCustomFieldValue(*spec, value);
        break;
    }
}

void MaintenanceForm::SetCustomField(const QString &name, QWidget *widget)
{
    QWidget *cell = m_customCells.value(name);
    if (!cell || !widget)
        return;
    widget->setParent(cell);
    cell->layout()->addWidget(widget);
    widget->setObjectName(name);
    m_fields.insert(name, widget);
    // Its place in the tab order (and so for Enter) is its place among the fields.
    QWidget *previous = nullptr;
    for (const FieldSpec &spec : std::as_const(m_d.fields)) {
        if (spec.name == name)
            break;
        if (QWidget *w = m_fields.value(spec.name))
            previous = w;
    }
    if (previous)
        setTabOrder(previous, widget);
    if (auto *label = P_CAD->findChild<QLabel *>(QStringLiteral("Label_") + name))
        label->setBuddy(widget);
}

QString MaintenanceForm::CustomFieldValue(const FieldSpec &) const
{
    return {};
}

void MaintenanceForm::SetCustomFieldValue(const FieldSpec &, const QVariant &)
{
}

void MaintenanceForm::FocusField(const QString &name)
{
    QWidget *w = Field(name.isEmpty() ? m_d.firstField : name);
    if (w && w->isEnabled()) {
        PC_CAD->setCurrentWidget(TS_CAD);
        w->setFocus(Qt::OtherFocusReason);
    }
}

// --- wording and queries ----------------------------------------------------

QString MaintenanceForm::Expand(const QString &text, const QString &key) const
{
    if (!text.contains(QLatin1Char('{')))
        return text;
    QString s = text;
    s.replace(QStringLiteral("{TIPS}"), TIPS);
    s.replace(QStringLiteral("{TIP}"), TIP);
    s.replace(QStringLiteral("{DES_S}"), DES_S);
    s.replace(QStringLiteral("{DES}"), DES);
    s.replace(QStringLiteral("{FORM}"), m_d.formKey);
    s.replace(QStringLiteral("{KEY}"), key);
    return s;
}

SearchItem MaintenanceForm::CurrentSearchItem() const
{
    const int i = CB_FIELD->currentIndex();
    if (i >= 0 && i < m_d.searchItems.size())
        return m_d.searchItems.at(i);
    if (!m_d.searchItems.isEmpty())
        return m_d.searchItems.first();
    SearchItem key;
    key.column = m_d.keyColumn;
    return key;
}

QString MaintenanceForm::SearchColumn() const
{
    return CurrentSearchItem().column;
}

QString MaintenanceForm::SearchText() const
{
    return MaskedText(EditPESQ);
}

QString MaintenanceForm::ListQuery() const
{
    return ListStatement(CurrentSearchItem(), SearchText(), RG_QLQ->isChecked());
}

QString MaintenanceForm::TypedDateAsStored(const QString &ddmmyyyy)
{
    const QString d = ddmmyyyy.trimmed();
    if (d.size() != 10)
        return {};
    return d.mid(6, 4) + QLatin1Char('-') + d.mid(3, 2) + QLatin1Char('-') + d.left(2);
}

QString MaintenanceForm::SearchPattern(const QString &text, bool anywhere)
{
    // A backslash typed stands for itself; "%" and "_" stay wildcards.
    return QStringLiteral("'") + (anywhere ? QStringLiteral("%") : QString()) + SqlEscape(SqlLikeSearch(text))
           + QStringLiteral("%'");
}

QString MaintenanceForm::ListStatement(const SearchItem &item, const QString &typedText, bool anywhere) const
{
    const QString text = item.date ? TypedDateAsStored(typedText) : typedText;
    const QString first = text.isEmpty() ? m_d.plainSelect
                                         : m_d.filteredOpening + item.column + QStringLiteral(" LIKE ")
                                               + SearchPattern(text, anywhere) + QStringLiteral(")");
    return first + QLatin1Char('\n') + QStringLiteral("Order By ") + item.column;
}

// --- rows -----------------------------------------------------------------

int MaintenanceForm::Row() const
{
    const QModelIndex i = G_LISTA->currentIndex();
    return i.isValid() ? i.row() + 1 : 1;
}

int MaintenanceForm::RowCount() const
{
    return m_model->rowCount() + 1;
}

void MaintenanceForm::SetRow(int row)
{
    row = qBound(1, row, RowCount() - 1);
    const int before = G_LISTA->currentIndex().isValid() ? G_LISTA->currentIndex().row() + 1 : -1;
    const QModelIndex target = m_model->index(row - 1, 0);
    m_settingRow = true;
    G_LISTA->selectionModel()->setCurrentIndex(
        target, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_settingRow = false;
    G_LISTA->scrollTo(target);
    if (before != row && !m_rowLoadHeld)
        G_LISTAClick();
}

QString MaintenanceForm::Cell(int column, int row) const
{
    return m_model->Cell(column, row);
}

QString MaintenanceForm::CurrentKey() const
{
    return m_model->Cell(0, Row());
}

bool MaintenanceForm::InEditMode() const
{
    return !GB_PESQ->isEnabled();
}

// --- error handling and rights ---------------------------------------------

bool MaintenanceForm::Guarded(const std::function<void()> &work)
{
    try {
        work();
        return true;
    } catch (const KeyRangeFull &) {
        ShowWarning(RegisterFullMessage(DES));
    } catch (const DbError &e) {
        ShowError(e.message());
    } catch (const ConversionError &e) {
        ShowError(e.message());
    } catch (const RecordImageError &e) {
        ShowError(e.message());
    } catch (const std::exception &e) {
        ShowError(QString::fromUtf8(e.what()));
    }
    return false;
}

QString MaintenanceForm::RefusalRecordId(const QString &right) const
{
    if (right == QLatin1String("ALT") || right == QLatin1String("EXC"))
        return EditCOD->text();
    return {};
}

bool MaintenanceForm::Allowed(const QString &right)
{
    QString text = m_d.printRefusedText;
    QString operation = m_d.printRefusedOperation;
    if (right == QLatin1String("INS")) {
        text = m_d.insertRefusedText;
        operation = m_d.insertRefusedOperation;
    } else if (right == QLatin1String("ALT")) {
        text = m_d.alterRefusedText;
        operation = m_d.alterRefusedOperation;
    } else if (right == QLatin1String("EXC")) {
        text = m_d.deleteRefusedText;
        operation = m_d.deleteRefusedOperation;
    }
    return CheckFormPermission(m_d.formKey, right, m_d.logKey, RefusalRecordId(right), operation, Expand(text));
}

// --- states ---------------------------------------------------------------

void MaintenanceForm::setNavigationEnabled(bool enabled)
{
    for (QPushButton *b : {B_PRIMEIRO, B_ANTERIOR, B_PROXIMO, B_ULTIMO})
        b->setEnabled(enabled);
}

void MaintenanceForm::AtivarButoes()
{
    for (QPushButton *b : {B_NOVO, B_ALTERAR, B_EXCLUIR, B_IMPRIMIR})
        b->setEnabled(true);
    setNavigationEnabled(true);
    B_GRAVAR->setEnabled(false);
    B_CANCELAR->setEnabled(false);
    GB_PESQ->setEnabled(true);
    G_LISTA->setEnabled(true);
    P_CAD->setEnabled(false);
}

void MaintenanceForm::DesativarButoes()
{
    for (QPushButton *b : {B_NOVO, B_ALTERAR, B_EXCLUIR, B_IMPRIMIR})
        b->setEnabled(false);
    setNavigationEnabled(false);
    B_GRAVAR->setEnabled(true);
    B_CANCELAR->setEnabled(true);
    GB_PESQ->setEnabled(false);
    G_LISTA->setEnabled(false);
    P_CAD->setEnabled(true);
    PC_CAD->setCurrentWidget(TS_CAD);
    G_LISTAClick();
}

// --- showing and searching ------------------------------------------------

void MaintenanceForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    m_closing = false;
    FitToScreen(this, kLeastSize);
    FormShow();
}

void MaintenanceForm::FormShow()
{
    Guarded([this] {
        if (m_d.showClearsPickerResult)
            AppState().PickerResult.clear();
        Status->showMessage(AppState().StatusBarText);
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        PC_CAD->setCurrentWidget(TS_LIS);
        AtivarButoes();
        AppState().Tela = m_d.formName;

        // The result is the column index followed by the automatic-search flag.
        const QString prefs = SearchPreferences(QStringLiteral("E"), QString(), AppState().CurrentUserId, m_d.formKey);
        const QString index = prefs.size() >= 2 ? prefs.left(prefs.size() - 1) : prefs;
        const QString flag = prefs.size() >= 2 ? prefs.right(1) : QString();
        CB_FIELD->setCurrentIndex(qBound(-1, index.toInt(), CB_FIELD->count() - 1));
        CB_PESQ->setChecked(flag != QLatin1String("0"));
        RG_INI->setChecked(true);
    });
    B_PESQClick();
    EditPESQ->setFocus(Qt::OtherFocusReason);
    EditPESQ->end(false);
}

void MaintenanceForm::LimparLista()
{
    m_model->Clear();
}

void MaintenanceForm::MontarLista()
{
    if (!FDados)
        return;
    DataQuery &q = FDados->QAUX_P;
    if (!q.Active())
        return;
    const int row = m_model->Fill(q.Query(), !q.Eof(), m_rememberedKey);
    SetRow(row);
}

void MaintenanceForm::B_PESQClick()
{
    // The search run by FormShow only arms the guard: a form opened from the
    // menu starts with an empty list.
    if (m_firstSearchGuard <= 0) {
        m_firstSearchGuard = 1;
        return;
    }
    Guarded([this] {
        LimparLista();
        m_listSql.clear();
        FDados->QAUX_P.Close();
        if (!SearchAllowed())
            return;
        const QString sql = ListQuery();
        FDados->QAUX_P.Open(sql);
        m_listSql = sql;
        QScopedValueRollback hold(m_rowLoadHeld, true);
        MontarLista();
    });
    // The current row once, whether the search listed rows, was refused or
    // failed: showing it opens a picker for an unknown code.
    G_LISTAClick();
}

void MaintenanceForm::CB_FIELDChange()
{
    EditPESQ->clear();
    ApplyEditMask(EditPESQ, QString());
    EditPESQ->setMaxLength(32767);
    const int i = CB_FIELD->currentIndex();
    if (i < 0 || i >= m_d.searchItems.size())
        return;
    const SearchItem &item = m_d.searchItems.at(i);
    if (!item.editMask.isEmpty())
        ApplyEditMask(EditPESQ, item.editMask);
    else if (item.maxLength > 0)
        EditPESQ->setMaxLength(item.maxLength);
}

void MaintenanceForm::EditPESQChange()
{
    if (CB_PESQ->isChecked() && !SearchText().isEmpty())
        B_PESQClick();
}

void MaintenanceForm::G_LISTAClick()
{
    Guarded([this] { LoadRow(CurrentKey()); });
}

void MaintenanceForm::LoadRow(const QString &key)
{
    if (key.isEmpty()) {
        EditCOD->clear();
        for (const FieldSpec &spec : std::as_const(m_d.fields)) {
            if (spec.kind == FieldKind::Combo) {
                if (auto *c = ComboField(spec.name))
                    c->setCurrentIndex(c->count() > 0 ? 0 : -1);
            } else {
                SetFieldValue(spec.name, QVariant());
            }
        }
        return;
    }
    EditCOD->setText(key);
    if (!m_d.rowSelect.isEmpty()) {
        DataQuery &q = FDados->QAUX;
        QString sql = m_d.rowSelect;
        sql.replace(QStringLiteral("{KEY}"), SqlEscape(key));
        q.Open(Expand(sql));
        for (const FieldSpec &spec : std::as_const(m_d.fields))
            if (!spec.column.isEmpty() && q.Query().record().indexOf(spec.column) >= 0)
                SetFieldValue(spec.name, q.Value(spec.column));
        q.Close();
        return;
    }
    const int row = Row();
    for (const FieldSpec &spec : std::as_const(m_d.fields))
        if (!spec.column.isEmpty())
            SetFieldValue(spec.name, m_model->Value(spec.column, row));
}

void MaintenanceForm::NewRowDefaults()
{
    EditCOD->clear();
    for (const FieldSpec &spec : std::as_const(m_d.fields)) {
        QWidget *w = Field(spec.name);
        if (!w)
            continue;
        switch (spec.kind) {
        case FieldKind::Combo: {
            auto *c = static_cast<QComboBox *>(w);
            c->setCurrentIndex(spec.defaultValue.isEmpty() ? (c->count() > 0 ? 0 : -1) : c->findText(spec.defaultValue));
            break;
        }
        case FieldKind::Amount:
            static_cast<TFloatEdit *>(w)->setText(spec.defaultValue);
            break;
        case FieldKind::Date:
            static_cast<QDateEdit *>(w)->setDate(
                spec.defaultValue.isEmpty() || spec.defaultValue == QLatin1String("today")
                    ? Clock::Today()
                    : QDate::fromString(spec.defaultValue, QStringLiteral("dd/MM/yyyy")));
            break;
        default:
            SetFieldValue(spec.name, spec.defaultValue.isEmpty() ? QVariant() : QVariant(spec.defaultValue));
            break;
        }
    }
}

// --- commands -----------------------------------------------------------

void MaintenanceForm::B_NOVOClick()
{
    Guarded([this] {
        if (!Allowed(QStringLiteral("INS")))
            return;
        // Cancelling an insert on an empty list must leave it empty.
        if (CurrentKey().isEmpty())
            m_firstSearchGuard = 0;
        m_rememberedKey = CurrentKey();
        DesativarButoes();
        m_editKind = 0;
        NewRowDefaults();
        FocusField();
    });
}

void MaintenanceForm::B_ALTERARClick()
{
    Guarded([this] {
        if (!Allowed(QStringLiteral("ALT")))
            return;
        const QString key = CurrentKey();
        if (key.isEmpty())
            return;
        m_rememberedKey = key;
        DesativarButoes(); // shows the row on the edit page
        m_editKind = 1;
        FocusField();
    });
}

bool MaintenanceForm::Validate()
{
    for (const FieldSpec &spec : std::as_const(m_d.fields)) {
        if (spec.requiredMessage.isEmpty())
            continue;
        bool empty = false;
        if (spec.kind == FieldKind::Amount) {
            auto *f = AmountField(spec.name);
            empty = !f || f->text().trimmed().isEmpty();
        } else if (spec.kind == FieldKind::Date) {
            empty = FieldValue(spec.name).isEmpty();
        } else {
            empty = FieldValue(spec.name).trimmed().isEmpty();
        }
        if (empty) {
            ShowWarning(Expand(spec.requiredMessage));
            FocusField(spec.name);
            return false;
        }
    }
    return true;
}

bool MaintenanceForm::DuplicateFound(bool inserting, const QString &key)
{
    for (const DuplicateCheck &check : std::as_const(m_d.duplicates)) {
        if (inserting ? !check.onInsert : !check.onAlter)
            continue;
        QStringList parts;
        for (const QString &column : check.columns) {
            QString value;
            for (const FieldSpec &spec : std::as_const(m_d.fields))
                if (spec.column.compare(column, Qt::CaseInsensitive) == 0) {
                    value = FieldValue(spec.name);
                    break;
                }
            parts << QStringLiteral("(") + column + QStringLiteral(" = ") + SqlQuote(value) + QStringLiteral(")");
        }
        QString condition = parts.join(QLatin1Char(' ') + check.joiner + QLatin1Char(' '));
        QString sql;
        if (inserting) {
            sql = QStringLiteral("Select * From ") + m_d.table + QStringLiteral(" Where ") + condition;
        } else {
            if (parts.size() > 1 && check.joiner.compare(QLatin1String("and"), Qt::CaseInsensitive) != 0)
                condition = QStringLiteral("(") + condition + QStringLiteral(")");
            sql = QStringLiteral("Select * From ") + m_d.table + QStringLiteral(" where ") + condition
                  + QStringLiteral(" and (") + m_d.keyColumn + QStringLiteral(" <> ") + SqlQuote(key)
                  + QStringLiteral(")");
        }
        DataQuery &q = FDados->QAUX;
        q.Open(sql);
        if (!q.Eof()) {
            const QString found = q.Text(m_d.keyColumn);
            q.Close();
            const QString message = !inserting && !check.alterMessage.isEmpty() ? check.alterMessage : check.message;
            ShowWarning(Expand(message, found));
            FocusField(check.focusField);
            return true;
        }
        q.Close();
    }
    return false;
}

QString MaintenanceForm::InsertStatement(const QString &key) const
{
    QString sql = QStringLiteral("Insert Into ") + m_d.table + QStringLiteral(" Values (") + SqlQuote(key);
    for (const FieldSpec &spec : m_d.fields)
        if (spec.inTable && !spec.column.isEmpty())
            sql += QStringLiteral(", ") + sqlOf(spec);
    return sql + QStringLiteral(")");
}

QString MaintenanceForm::UpdateStatement(const QString &key) const
{
    QStringList pairs;
    for (const FieldSpec &spec : m_d.fields)
        if (spec.inTable && !spec.column.isEmpty())
            pairs << spec.column + QStringLiteral("=") + sqlOf(spec);
    return QStringLiteral("Update ") + m_d.table + QStringLiteral(" Set ") + pairs.join(QStringLiteral(", "))
           + QStringLiteral(" Where ") + m_d.keyColumn + QStringLiteral("=") + SqlQuote(key);
}

QString MaintenanceForm::DeleteStatement(const QString &key) const
{
    return QStringLiteral("Delete From ") + m_d.table + QStringLiteral(" Where ") + m_d.keyColumn
           + QStringLiteral(" = ") + SqlQuote(key);
}

void MaintenanceForm::SaveChildRows(const QString &, bool)
{
}

void MaintenanceForm::Saved(const QString &, bool)
{
}

QString MaintenanceForm::NewKey()
{
    return NextKey(m_d.table, m_d.keyColumn, m_d.keyWidth);
}

void MaintenanceForm::UpdateListRow(const QString &key)
{
    const int row = Row();
    if (!m_model->HasRows())
        return;
    m_model->SetValue(m_d.keyColumn, row, key);
    for (const FieldSpec &spec : std::as_const(m_d.fields)) {
        if (spec.column.isEmpty())
            continue;
        const QString v = FieldValue(spec.name);
        if (spec.kind == FieldKind::Date)
            m_model->SetValue(spec.column, row, QDate::fromString(v, QStringLiteral("yyyy-MM-dd")));
        else
            m_model->SetValue(spec.column, row, v);
    }
}

void MaintenanceForm::B_GRAVARClick()
{
    Guarded([this] {
        PC_CAD->setCurrentWidget(TS_CAD);
        // The amounts are read only as the user saw them accepted.
        if (!AcceptAmountEntries(this))
            return;
        if (!Validate())
            return;
        if (m_d.fullRangeTest) {
            DataQuery &q = FDados->QAUX;
            q.Open(QStringLiteral("Select Max(") + m_d.keyColumn + QStringLiteral(") as ") + m_d.keyColumn
                   + QStringLiteral(" from ") + m_d.table);
            const QString greatest = q.Text(m_d.keyColumn).trimmed();
            q.Close();
            if (greatest == QString(m_d.keyWidth, QLatin1Char('9'))) {
                ShowWarning(RegisterFullMessage(DES));
                return;
            }
        }
        const QString user = AppState().CurrentUserId;
        if (m_editKind == 0) {
            if (DuplicateFound(true, QString()))
                return;
            QString key;
            try {
                RunUnitOfWork([&] {
                    key = NewKey();
                    WriteAccessLog(user, m_d.logKey, key, LogOperation::Insert, Expand(m_d.insertLogText));
                    FDados->QAUX.ExecSQL(InsertStatement(key));
                    SaveChildRows(key, true);
                });
            } catch (const KeyRangeFull &) {
                // Never a key wider than the column: the register is full.
                ShowWarning(RegisterFullMessage(DES));
                return;
            } catch (const SaveUnconfirmed &e) {
                ShowError(e.message());
                showListOfKey(key);
                return;
            }
            EditCOD->setText(key);
            m_rememberedKey = key;
            Saved(key, true);
            B_NOVOClick();
            return;
        }
        const QString key = EditCOD->text();
        if (DuplicateFound(false, key))
            return;
        try {
            RunUnitOfWork([&] {
                WriteAccessLog(user, m_d.logKey, key, LogOperation::Alter, Expand(m_d.alterLogText));
                FDados->QAUX.ExecSQL(UpdateStatement(key));
                SaveChildRows(key, false);
            });
        } catch (const SaveUnconfirmed &e) {
            ShowError(e.message());
            showListOfKey(key);
            return;
        }
        Saved(key, false);
        AtivarButoes();
        UpdateListRow(key);
    });
}

void MaintenanceForm::B_CANCELARClick()
{
    G_LISTAClick();
    B_PESQClick();
    AtivarButoes();
}

void MaintenanceForm::B_EXCLUIRClick()
{
    Guarded([this] {
        if (!Allowed(QStringLiteral("EXC")))
            return;
        const QString key = CurrentKey();
        // No row selected: nothing to ask about and nothing to log.
        if (key.isEmpty())
            return;
        for (const DeleteGuard &guard : std::as_const(m_d.deleteGuards)) {
            if (!IsUnreferenced(guard.column.isEmpty() ? m_d.keyColumn : guard.column, key, guard.table)) {
                ShowWarning(kNaoPodeExcluir);
                return;
            }
        }
        const QString question = Expand(m_d.deleteQuestion) + QStringLiteral("\"[ ") + key + QStringLiteral(" ]\"")
                                 + m_d.deleteQuestionEnd;
        if (!AskYesNo(question, kAtencao))
            return;
        const QString recordId = DeleteRecordId();
        const QString user = AppState().CurrentUserId;
        const QStringList statements = DeletionStatements(key);
        try {
            RunUnitOfWork([&] {
                WriteAccessLog(user, m_d.logKey, recordId, LogOperation::Delete, Expand(m_d.deleteLogText));
                for (const QString &statement : statements)
                    FDados->QAUX.ExecSQL(statement);
            });
        } catch (const SaveUnconfirmed &e) {
            ShowError(e.message());
            showListOfKey(key);
            G_LISTAClick();
            return;
        }
        refillAfterDelete(RowAfterDelete(Row(), RowCount()));
    });
}

void MaintenanceForm::showListOfKey(const QString &key)
{
    // After a save whose outcome could not be told: the list searched on the
    // key, for the user to see whether the row is there. An edit under way
    // keeps what was typed, ready to be saved again.
    int index = -1;
    for (int i = 0; i < m_d.searchItems.size(); ++i)
        if (m_d.searchItems.at(i).column.compare(m_d.keyColumn, Qt::CaseInsensitive) == 0)
            index = i;
    SearchItem item;
    item.column = m_d.keyColumn;
    if (index >= 0) {
        item = m_d.searchItems.at(index);
        const QSignalBlocker blocker(CB_FIELD);
        CB_FIELD->setCurrentIndex(index);
        CB_FIELDChange();
    }
    {
        const QSignalBlocker blocker(EditPESQ);
        SetMaskedText(EditPESQ, key);
    }
    RG_INI->setChecked(true);
    m_firstSearchGuard = 1;
    m_rememberedKey = key;
    Guarded([&] {
        QScopedValueRollback hold(m_rowLoadHeld, true);
        LimparLista();
        m_listSql.clear();
        DataQuery &q = FDados->QAUX_P;
        q.Close();
        const QString sql = ListStatement(item, key, false);
        q.Open(sql);
        m_listSql = sql;
        MontarLista();
    });
    PC_CAD->setCurrentWidget(TS_LIS);
}

QStringList MaintenanceForm::DeletionStatements(const QString &key) const
{
    return {DeleteStatement(key)};
}

QString MaintenanceForm::DeleteRecordId() const
{
    return EditCOD->text();
}

void MaintenanceForm::refillAfterDelete(int row)
{
    {
        QScopedValueRollback hold(m_rowLoadHeld, true);
        DataQuery &q = FDados->QAUX_P;
        q.Close();
        LimparLista();
        // The form's own copy of its list query: a picker opened from here may
        // have used QAUX_P since.
        q.Open(m_listSql.isEmpty() ? ListQuery() : m_listSql);
        MontarLista();
        SetRow(row);
    }
    G_LISTAClick();
}

QColor MaintenanceForm::ListRowColour(int) const
{
    return {};
}

std::optional<QImage> MaintenanceForm::ReportLogo() const
{
    if (m_d.logoFromFile) {
        const QString path = AppState().ReportLogoPath;
        if (path.isEmpty() || !QFileInfo::exists(path))
            return std::nullopt;
        QImage image(path);
        return image.isNull() ? std::nullopt : std::optional<QImage>(image);
    }
    return LoadRecordImage(QStringLiteral("PAR"), QStringLiteral("000"));
}

void MaintenanceForm::ConfigureReport(ListReport &) const
{
}

void MaintenanceForm::B_IMPRIMIRClick()
{
    Guarded([this] {
        if (!Allowed(QStringLiteral("IMP")))
            return;
        if (m_d.printNeedsRow && CurrentKey().isEmpty()) {
            ShowWarning(kNaoPodeImprimir);
            return;
        }
        WriteAccessLog(AppState().CurrentUserId, m_d.logKey, PrintRecordId(), LogOperation::Print,
                       Expand(m_d.printLogText));
        PrintList();
    });
}

void MaintenanceForm::PrintList()
{
    ListReport report = DescribedListReport();
    ConfigureReport(report);
    PreviewListRows(m_d.reportFormName, [&](RowSource &rows) { report.Preview(rows, this); });
}

ListReport MaintenanceForm::DescribedListReport() const
{
    if (!FDados->QPAR.Active())
        FDados->OpenParameters();
    ListReport report;
    report.Caption = Expand(m_d.reportCaption);
    report.TITULO = Expand(m_d.reportTitle);
    report.RODAPE = FDados->QPAR.Text(QStringLiteral("RODAPE"));
    report.EditLOGOStretch = FDados->QPAR.Text(QStringLiteral("STRETCH")) == QLatin1String("Sim");
    if (const std::optional<QImage> logo = ReportLogo())
        report.EditLOGO = *logo;
    report.Columns = m_d.reportColumns;
    return report;
}

void MaintenanceForm::PreviewListRows(const QString &reportFormName,
                                      const std::function<void(RowSource &rows)> &preview)
{
    // The report lists exactly the rows of the current search, in its order.
    DataQuery &q = FDados->QAUX;
    q.Close();
    q.Open(m_listSql.isEmpty() ? ListQuery() : m_listSql);
    AppState().Tela = reportFormName;
    q.Query().seek(QSql::BeforeFirstRow);
    QueryRowSource rows(q.Query());
    preview(rows);
    q.Close();
    AppState().Tela = m_d.formName;
}

void MaintenanceForm::B_FECHARClick()
{
    close();
}

// --- navigation ---------------------------------------------------------

void MaintenanceForm::moveTo(int row)
{
    SetRow(row);
}

void MaintenanceForm::B_PRIMEIROClick()
{
    if (m_d.gridNavigation) {
        m_navigationResult = GridNavigation(1, Row(), RowCount());
        MoverGrid();
    } else if (Row() >= 2) {
        moveTo(1);
    }
}

void MaintenanceForm::B_ANTERIORClick()
{
    if (m_d.gridNavigation) {
        m_navigationResult = GridNavigation(2, Row(), RowCount());
        MoverGrid();
    } else if (Row() >= 2) {
        moveTo(Row() - 1);
    }
}

void MaintenanceForm::B_PROXIMOClick()
{
    if (m_d.gridNavigation) {
        m_navigationResult = GridNavigation(3, Row(), RowCount());
        MoverGrid();
    } else if (Row() < RowCount() - 1) {
        moveTo(Row() + 1);
    }
}

void MaintenanceForm::B_ULTIMOClick()
{
    if (m_d.gridNavigation) {
        m_navigationResult = GridNavigation(4, Row(), RowCount());
        MoverGrid();
    } else if (Row() < RowCount() - 1) {
        moveTo(RowCount() - 1);
    }
}

void MaintenanceForm::MoverGrid()
{
    if (m_navigationResult.isEmpty())
        return;
    moveTo(m_navigationResult.mid(1).toInt());
    const QChar state = m_navigationResult.at(0);
    const bool backwards = state == QLatin1Char('2') || state == QLatin1Char('3');
    const bool forwards = state == QLatin1Char('1') || state == QLatin1Char('3');
    B_PRIMEIRO->setEnabled(backwards);
    B_ANTERIOR->setEnabled(backwards);
    B_PROXIMO->setEnabled(forwards);
    B_ULTIMO->setEnabled(forwards);
}

// --- picker mode ----------------------------------------------------------

QString MaintenanceForm::PickedKey(bool) const
{
    return CurrentKey();
}

bool MaintenanceForm::PickAllowed(const QString &)
{
    return true;
}

void MaintenanceForm::PickAndClose(bool byDoubleClick)
{
    const QString key = PickedKey(byDoubleClick);
    if (!PickAllowed(key))
        return;
    AppState().PickerResult = key;
    close();
}

void MaintenanceForm::G_LISTADblClick()
{
    if (InPickerMode())
        PickAndClose(true);
    else
        B_ALTERARClick();
}

// --- keyboard -----------------------------------------------------------

bool MaintenanceForm::EditPESQKeyDown(QKeyEvent *event)
{
    const int row = Row();
    const int last = RowCount() - 1;
    switch (event->key()) {
    case Qt::Key_Home:
        if (row > 1) {
            SetRow(1);
            return true;
        }
        return false;
    case Qt::Key_Up:
        if (row > 1)
            SetRow(row - 1);
        return true;
    case Qt::Key_Down:
        if (row < last)
            SetRow(row + 1);
        return true;
    case Qt::Key_End:
        if (row < last) {
            SetRow(last);
            return true;
        }
        return false;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (InPickerMode())
            PickAndClose(false);
        return true;
    default:
        return false;
    }
}

bool MaintenanceForm::FormKeyPress(QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();

    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !(mods & (Qt::ControlModifier | Qt::AltModifier))) {
        if (isVisible())
            focusNextPrevChild(true);
        return true;
    }

    if (mods == Qt::ControlModifier) {
        const bool always = !m_d.shortcutsFollowButtons;
        auto shortcut = [&](QWidget *condition, void (MaintenanceForm::*handler)()) {
            if (always || condition->isEnabled()) {
                (this->*handler)();
                return true;
            }
            return false;
        };
        switch (key) {
        case Qt::Key_N:
            if (shortcut(B_NOVO, &MaintenanceForm::B_NOVOClick))
                return true;
            break;
        case Qt::Key_A:
            if (shortcut(B_ALTERAR, &MaintenanceForm::B_ALTERARClick))
                return true;
            break;
        case Qt::Key_E:
            if (shortcut(B_EXCLUIR, &MaintenanceForm::B_EXCLUIRClick))
                return true;
            break;
        case Qt::Key_I:
            if (shortcut(B_IMPRIMIR, &MaintenanceForm::B_IMPRIMIRClick))
                return true;
            break;
        case Qt::Key_G:
            if (shortcut(B_GRAVAR, &MaintenanceForm::B_GRAVARClick))
                return true;
            break;
        case Qt::Key_R:
            if (m_d.cancelShortcut && B_CANCELAR->isEnabled()) {
                B_CANCELARClick();
                return true;
            }
            break;
        case Qt::Key_P:
            if (shortcut(GB_PESQ, &MaintenanceForm::B_PESQClick))
                return true;
            break;
        default:
            break;
        }
    }

    if (key == Qt::Key_Escape) {
        if (GB_PESQ->isEnabled())
            B_FECHARClick();
        return false;
    }

    const QString text = event->text();
    if (text.size() != 1 || text.at(0).unicode() < 32 || (mods & (Qt::ControlModifier | Qt::AltModifier)))
        return false;

    if (G_LISTA->hasFocus()) {
        // A character typed on the list starts the search text.
        EditPESQ->setFocus(Qt::OtherFocusReason);
        SetMaskedText(EditPESQ, text.toUpper());
        EditPESQ->end(false);
        return true;
    }
    // Apostrophes never reach a field.
    return text.at(0) == QLatin1Char('\'');
}

bool MaintenanceForm::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::FocusIn || type == QEvent::FocusOut) {
        // The notes field takes Enter for itself: key preview is off while it has the focus.
        if (auto *memo = qobject_cast<QPlainTextEdit *>(watched); memo && m_fields.key(memo).size() > 0)
            KeyPreview = type == QEvent::FocusOut;
        return false;
    }
    if (type != QEvent::KeyPress)
        return false;
    auto *w = qobject_cast<QWidget *>(watched);
    if (!w || (w != this && !isAncestorOf(w)))
        return false;
    // A key event travels up to the parents when ignored; act once, for the focus widget.
    QWidget *focus = QApplication::focusWidget();
    if (focus ? w != focus : w != this)
        return false;
    if (!KeyPreview)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (w == EditPESQ && EditPESQKeyDown(key))
        return true;
    return FormKeyPress(key);
}

void MaintenanceForm::keyPressEvent(QKeyEvent *event)
{
    // Esc and Enter were dealt with by the key preview; a dialog's own
    // reading of them (close, press the default button) does not apply.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// --- closing --------------------------------------------------------------

bool MaintenanceForm::FormClose()
{
    if (!GB_PESQ->isEnabled()) {
        ShowWarning(kRegistroEmEdicao);
        return false;
    }
    Guarded([this] {
        SearchPreferences(QString::number(CB_FIELD->currentIndex()),
                          CB_PESQ->isChecked() ? QStringLiteral("1") : QStringLiteral("0"), AppState().CurrentUserId,
                          m_d.formKey);
    });
    if (FDados)
        FDados->QAUX_P.Close();
    return true;
}

void MaintenanceForm::closeEvent(QCloseEvent *event)
{
    if (m_closing) {
        QDialog::closeEvent(event);
        return;
    }
    if (!FormClose()) {
        event->ignore();
        return;
    }
    m_closing = true;
    QDialog::closeEvent(event);
}

void MaintenanceForm::reject()
{
    if (m_closing || !isVisible())
        QDialog::reject();
    else
        close();
}
