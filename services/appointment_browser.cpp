/*
 * Runs the window that lists appointments, filters them in several ways and opens, deletes,
 * prints, generates and summarises them. The filter handlers build a condition and pass it to
 * fill, which opens the statement in QAUX_P and lets MontarLista load the grid, remember a digest
 * of each row and show the selected one. Altering and deleting rely on that state: permitted reads
 * the indicator boxes, changedElsewhere compares the digests, and m_listSql allows the same list
 * to be read again. Handlers run inside guarded, which turns a RowGone into a warning and a fresh
 * list. FormShow must have run first, as it sets the group used by the conditions.
 */
#include "services/appointment_browser.h"

#include "app/access_control.h"
#include "app/data_module.h"
#include "app/maintenance_form.h"
#include "common/app_state.h"
#include "common/clock.h"
#include "common/errors.h"
#include "common/report/report_preview.h"
#include "common/report/spreadsheet_export.h"
#include "common/sql.h"
#include "common/text_utils.h"
#include "common/unit_of_work.h"
#include "common/widgets/dialog_keys.h"
#include "common/widgets/edit_mask.h"
#include "common/widgets/error_message.h"
#include "common/widgets/message_service.h"
#include "common/widgets/period_row.h"
#include "common/widgets/screen_fit.h"
#include "services/appointment_dialog.h"
#include "services/appointment_report.h"
#include "services/engine/appointment_agenda.h"
#include "common/widgets/grid_fit.h"

#include <QStyle>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFontMetrics>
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
#include <QShowEvent>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The form name goes into Tela and the object name, while kFormKey below identifies the form for
// permissions, the access log and the stored search settings. They are not interchangeable.
const QString kFormName = QStringLiteral("FAGD_P");
const QString kFormKey = QStringLiteral("FAGD");
const QString kTodos = QStringLiteral("Todos");
const QString kNoPermissionToAlter = QStringLiteral("Usuário não tem permissão para alterar agenda!");
const QString kNoPermissionToDelete = QStringLiteral("Usuário não tem permissão para excluir agenda!");

// One way to search. A mask takes precedence over maxLength in CB_FIELDChange, and a maxLength of
// 0 sets no limit.
struct SearchChoice {
    QString caption;
    QString column;
    QString mask;
    int maxLength;
};

// CB_FIELD is filled in this order and its index leads back into this list. The index is also what
// reject stores for the user, so reordering the entries would change what a stored setting means.
const QList<SearchChoice> &SearchChoices()
{
    static const QList<SearchChoice> choices = {
        {QStringLiteral("Código"), QStringLiteral("AGD.ID_AGD"), QStringLiteral("999999;0;_"), 0},
        {QStringLiteral("Empresa"), QStringLiteral("EMP.NOM"), {}, 50},
        {QStringLiteral("Contato"), QStringLiteral("EMP.CON"), {}, 30},
        {QStringLiteral("Telefone"), QStringLiteral("EMP.TEL"), {}, 15},
        {QStringLiteral("Celular"), QStringLiteral("EMP.CEL"), {}, 15},
        {QStringLiteral("Funcionário"), QStringLiteral("ASS.NOM"), {}, 0},
    };
    return choices;
}

// The code must stay the first column, because CurrentKey reads column 0. buildWindow passes one
// width per column in this same order, so a column added here needs a width there.
QList<GridColumn> ListColumns()
{
    return {
        {QStringLiteral("Código"), 42, QStringLiteral("ID_AGD")},
        {QStringLiteral("Data"), 63, QStringLiteral("DAT"), FieldFormat::date()},
        {QStringLiteral("Hora"), 34, QStringLiteral("HORA")},
        {QStringLiteral("Empresa"), 96, QStringLiteral("EMPNOM")},
        {QStringLiteral("Contato"), 80, QStringLiteral("CON")},
        {QStringLiteral("Telefone"), 90, QStringLiteral("TEL"),
         FieldFormat::with([](const QVariant &v) { return FormatPhone(v.toString()); })},
        {QStringLiteral("Funcionário"), 101, QStringLiteral("ASSNOM")},
        // Titled "Status", the column shows the member answer.
        {QStringLiteral("Status"), 35, QStringLiteral("ASSDES")},
    };
}

// In a QDialog a push button is auto-default unless told otherwise and would answer Enter; here
// FormKeyPress uses Enter to move the focus.
QPushButton *Button(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

// `widest`: the longest text the box shows ("Consulta" was cut in 56 px).
QLineEdit *Indicator(QWidget *parent, const char *name, int width, const QString &widest = {})
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    // The text, Qt's margins of 2 px, the frame and the caret's pixel.
    const int frame = e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, e);
    // The given width is a minimum. A text 60 pixels wide with a frame of 1 needs 60 + 4 + 2 + 1 =
    // 67, so a box asked for at 56 becomes 67; without a sample text the given width stands unless
    // the margins alone exceed it.
    e->setFixedWidth(std::max(width, e->fontMetrics().horizontalAdvance(widest) + 2 * 2 + 2 * frame + 1));
    // Lime on black says "this appointment's"; with no appointment selected
    // the box is an empty read-only box like any other, not a black hole.
    QObject::connect(e, &QLineEdit::textChanged, e, [e](const QString &text) {
        e->setStyleSheet(text.isEmpty() ? QString() : QStringLiteral("QLineEdit { color: lime; background: black; }"));
    });
    return e;
}

} // namespace

// Builds the widgets and leaves the list empty. Whatever depends on the user or the database waits
// for FormShow, which runs when the window is shown.
TFAGD_P::TFAGD_P(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(kFormName);
    setWindowTitle(QStringLiteral("Manutenção de Agenda de Compromissos"));
    setWindowFlags(Qt::Dialog | Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    buildWindow();
    // FormCreate
    LimparLista();
    m_rowToSelect = 0;
}

TFAGD_P::~TFAGD_P() = default;

// --- the window ---------------------------------------------------------------

void TFAGD_P::buildWindow()
{
    resize(792, 366);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 0);
    auto *columns = new QHBoxLayout;
    outer->addLayout(columns, 1);
    columns->addWidget(buildFilters());

    auto *right = new QVBoxLayout;
    columns->addLayout(right, 1);
    // The grid and the model share the column list; the handlers reach the rows through the model
    // and the selection through the grid.
    m_model = new MaintenanceListModel(ListColumns(), this);
    G_LISTA = new QTableView(this);
    G_LISTA->setObjectName(QStringLiteral("G_LISTA"));
    G_LISTA->setModel(m_model);
    G_LISTA->setSelectionBehavior(QAbstractItemView::SelectRows);
    G_LISTA->setSelectionMode(QAbstractItemView::SingleSelection);
    G_LISTA->setEditTriggers(QAbstractItemView::NoEditTriggers);
    G_LISTA->verticalHeader()->hide();
    G_LISTA->verticalHeader()->setDefaultSectionSize(G_LISTA->fontMetrics().height() + 4);
    // Measured in the grid's own font: codes, dates and hours keep room for a
    // whole value even before the first search, names a readable start.
    const QFontMetrics metrics(G_LISTA->font());
    // Two ways to size a column: whole measures a sample value, start allows a number of average
    // characters, each with 12 pixels to spare. At an average of 6 pixels, start(16) gives 108.
    const auto whole = [&](const char *sample) { return metrics.horizontalAdvance(QLatin1String(sample)) + 12; };
    const auto start = [&](int characters) { return metrics.averageCharWidth() * characters + 12; };
    FitColumnsToContent(G_LISTA, {whole("000000"), whole("00/00/0000"), whole("00:00"), start(16), start(12),
                                  whole("(00) 00000-0000"), start(16), start(6)});
    right->addWidget(G_LISTA, 1);

    auto *buttons = new QHBoxLayout;
    B_NOVO = Button(this, "B_NOVO", QStringLiteral("&Novo"));
    B_ALTERAR = Button(this, "B_ALTERAR", QStringLiteral("&Alterar"));
    B_EXCLUIR = Button(this, "B_EXCLUIR", QStringLiteral("&Excluir"));
    B_IMPRIMIR = Button(this, "B_IMPRIMIR", QStringLiteral("&Imprimir"));
    B_AGD = Button(this, "B_AGD", QStringLiteral("&Gerar Agenda"));
    B_DETALHES = Button(this, "B_DETALHES", QStringLiteral("&Ver Detalhes"));
    for (QPushButton *b : {B_NOVO, B_ALTERAR, B_EXCLUIR, B_IMPRIMIR, B_AGD, B_DETALHES})
        buttons->addWidget(b);
    right->addLayout(buttons);
    right->addWidget(buildSearch());
    // Creates P_DETALHES, so it has to come before the line that adds that panel to the layout.
    buildDetails();
    right->addWidget(P_DETALHES);

    Status = new QStatusBar(this);
    Status->setObjectName(QStringLiteral("Status"));
    Status->setSizeGripEnabled(false);
    outer->addWidget(Status);

    // setModel gives the view a new selection model, so this connection must follow it. Moving the
    // selection by mouse, keyboard or SetRow thereby refreshes the details.
    connect(G_LISTA->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { G_LISTAClick(); });
    connect(G_LISTA, &QTableView::doubleClicked, this, [this] { G_LISTADblClick(); });
    connect(MC_DAT, &QCalendarWidget::clicked, this, [this] { MC_DATClick(); });
    connect(B_APLICAR, &QPushButton::clicked, this, [this] { B_APLICARClick(); });
    connect(B_GRUPO, &QPushButton::clicked, this, [this] { B_GRUPOClick(); });
    connect(B_STATUS, &QPushButton::clicked, this, [this] { B_STATUSClick(); });
    connect(B_ASS, &QPushButton::clicked, this, [this] { B_ASSClick(); });
    connect(B_RESUMO, &QPushButton::clicked, this, [this] { B_RESUMOClick(); });
    connect(B_NOVO, &QPushButton::clicked, this, [this] { B_NOVOClick(); });
    connect(B_ALTERAR, &QPushButton::clicked, this, [this] { B_ALTERARClick(); });
    connect(B_EXCLUIR, &QPushButton::clicked, this, [this] { B_EXCLUIRClick(); });
    connect(B_IMPRIMIR, &QPushButton::clicked, this, [this] { B_IMPRIMIRClick(); });
    connect(B_AGD, &QPushButton::clicked, this, [this] { B_AGDClick(); });
    connect(B_DETALHES, &QPushButton::clicked, this, [this] { B_DETALHESClick(); });
    connect(B_PESQ, &QPushButton::clicked, this, [this] { B_PESQClick(); });
    connect(B_FECHAR, &QPushButton::clicked, this, [this] { B_FECHARClick(); });
    // activated is emitted for the user's choice, not for setCurrentIndex. FormShow therefore
    // calls CB_FIELDChange itself after restoring the stored choice.
    connect(CB_FIELD, qOverload<int>(&QComboBox::activated), this, [this] { CB_FIELDChange(); });
    // textChanged also fires when the program sets the text, so a key typed on the list can start
    // the automatic search as well.
    connect(EditPESQ, &QLineEdit::textChanged, this, [this] { EditPESQChange(); });

    // The window sees every key first.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

QWidget *TFAGD_P::buildFilters()
{
    auto *panel = new QWidget(this);
    auto *left = new QVBoxLayout(panel);
    left->setContentsMargins(0, 0, 0, 0);
    auto *indicators = new QHBoxLayout;
    EditUSR = Indicator(panel, "EditUSR", 32, QStringLiteral("MMM")); // a user code, three characters
    EditAPE = Indicator(panel, "EditAPE", 70);
    EditTIP = Indicator(panel, "EditTIP", 50, QStringLiteral("Pessoal"));
    EditPER = Indicator(panel, "EditPER", 56, QStringLiteral("Consulta"));
    for (QLineEdit *e : {EditUSR, EditAPE, EditTIP, EditPER})
        indicators->addWidget(e);
    indicators->addStretch(1);
    left->addLayout(indicators);

    MC_DAT = new QCalendarWidget(panel);
    MC_DAT->setObjectName(QStringLiteral("MC_DAT"));
    MC_DAT->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    left->addWidget(MC_DAT);

    auto *periodBox = new QGroupBox(QStringLiteral(" Período Agenda "), panel);
    periodBox->setObjectName(QStringLiteral("GB_PERIODO"));
    auto *periodLayout = new QHBoxLayout(periodBox);
    periodLayout->setContentsMargins(4, 2, 4, 2);
    Period = new PeriodRow(QString(), QStringLiteral("Inicio"), QStringLiteral("Fim"), periodBox);
    // The two date boxes belong to Period; these members only point at them so that the conditions
    // can read the dates directly.
    EditDAT_I = Period->EditDAT_I;
    EditDAT_F = Period->EditDAT_F;
    B_APLICAR = Button(periodBox, "B_APLICAR", QStringLiteral("Ap&licar"));
    Period->Row()->addWidget(B_APLICAR);
    periodLayout->addWidget(Period);
    left->addWidget(periodBox);

    auto *filters = new QGridLayout;
    CB_GRUPO = new QComboBox(panel);
    CB_GRUPO->setObjectName(QStringLiteral("CB_GRUPO"));
    // Shown while the register of groups is empty, instead of a blank box.
    CB_GRUPO->setPlaceholderText(QStringLiteral("Nenhum grupo cadastrado"));
    B_GRUPO = Button(panel, "B_GRUPO", QStringLiteral("&Grupo"));
    CB_STATUS = new QComboBox(panel);
    CB_STATUS->setObjectName(QStringLiteral("CB_STATUS"));
    B_STATUS = Button(panel, "B_STATUS", QStringLiteral("&Status"));
    CB_ASS = new QComboBox(panel);
    CB_ASS->setObjectName(QStringLiteral("CB_ASS"));
    CB_ASS->addItems({QStringLiteral("Sim"), QStringLiteral("Não"), kTodos});
    B_ASS = Button(panel, "B_ASS", QStringLiteral("Associados"));
    B_RESUMO = Button(panel, "B_RESUMO", QStringLiteral("Resumo"));
    filters->addWidget(CB_GRUPO, 0, 0);
    filters->addWidget(B_GRUPO, 0, 1);
    filters->addWidget(CB_STATUS, 1, 0);
    filters->addWidget(B_STATUS, 1, 1);
    filters->addWidget(CB_ASS, 2, 0);
    filters->addWidget(B_ASS, 2, 1);
    filters->addWidget(B_RESUMO, 3, 1);
    filters->setColumnStretch(0, 1);
    left->addLayout(filters);
    left->addStretch(1);
    return panel;
}

// Builds the search group that B_DETALHESClick swaps with the details panel. The check boxes are
// read by EditPESQChange and periodText.
QWidget *TFAGD_P::buildSearch()
{
    GB_PESQ = new QGroupBox(QStringLiteral(" Pesquisar "), this);
    GB_PESQ->setObjectName(QStringLiteral("GB_PESQ"));
    auto *grid = new QGridLayout(GB_PESQ);
    grid->setVerticalSpacing(2);
    CB_PESQ = new QCheckBox(QStringLiteral("Pesquisa Automática"), GB_PESQ);
    CB_PESQ->setObjectName(QStringLiteral("CB_PESQ"));
    CB_PER = new QCheckBox(QStringLiteral("Utilizar Período"), GB_PESQ);
    CB_PER->setObjectName(QStringLiteral("CB_PER"));
    auto *from = new QGroupBox(QStringLiteral("Buscar registro a partir"), GB_PESQ);
    auto *fromRow = new QHBoxLayout(from);
    fromRow->setContentsMargins(4, 0, 4, 0);
    RG_INI = new QRadioButton(QStringLiteral("Inicio"), from);
    RG_INI->setObjectName(QStringLiteral("RG_INI"));
    RG_QLQ = new QRadioButton(QStringLiteral("Qualquer"), from);
    RG_QLQ->setObjectName(QStringLiteral("RG_QLQ"));
    RG_INI->setChecked(true);
    fromRow->addWidget(RG_INI);
    fromRow->addWidget(RG_QLQ);
    CB_FIELD = new QComboBox(GB_PESQ);
    CB_FIELD->setObjectName(QStringLiteral("CB_FIELD"));
    for (const SearchChoice &c : SearchChoices())
        CB_FIELD->addItem(c.caption);
    EditPESQ = new QLineEdit(GB_PESQ);
    EditPESQ->setObjectName(QStringLiteral("EditPESQ"));
    SetUpperCase(EditPESQ);
    B_PESQ = Button(GB_PESQ, "B_PESQ", QStringLiteral("&Pesquisar"));
    B_FECHAR = Button(GB_PESQ, "B_FECHAR", QStringLiteral("&Fechar"));

    grid->addWidget(CB_PESQ, 0, 0);
    grid->addWidget(CB_PER, 1, 0);
    grid->addWidget(from, 0, 1, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Ordenar Lista"), GB_PESQ), 0, 2);
    grid->addWidget(CB_FIELD, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Localizar:"), GB_PESQ), 2, 0);
    grid->addWidget(EditPESQ, 2, 1, 1, 2);
    grid->addWidget(B_PESQ, 2, 3);
    grid->addWidget(B_FECHAR, 1, 3);
    grid->setColumnStretch(1, 1);
    return GB_PESQ;
}

void TFAGD_P::buildDetails()
{
    P_DETALHES = new QFrame(this);
    P_DETALHES->setObjectName(QStringLiteral("P_DETALHES"));
    P_DETALHES->setFrameShape(QFrame::StyledPanel);
    auto *grid = new QGridLayout(P_DETALHES);
    grid->setVerticalSpacing(1);
    int row = 0;
    int column = 0;
    // Adds a caption and its value label at the next free place, six to a column pair. The first,
    // Label_COD, goes to row 0 in columns 0 and 1; the seventh, Label_CON, to row 0 in columns 2
    // and 3.
    auto value = [&](const char *name, const QString &caption) {
        auto *l = new QLabel(P_DETALHES);
        l->setObjectName(QString::fromLatin1(name));
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        auto *c = new QLabel(caption, P_DETALHES);
        c->setStyleSheet(QStringLiteral("font-weight: bold"));
        grid->addWidget(c, row, column);
        grid->addWidget(l, row, column + 1);
        if (++row == 6) {
            row = 0;
            column += 2;
        }
        return l;
    };
    Label_COD = value("Label_COD", QStringLiteral("Código"));
    Label_USR = value("Label_USR", QStringLiteral("Usuário"));
    Label_DH = value("Label_DH", QStringLiteral("Data e Hora"));
    Label_DAT = value("Label_DAT", QStringLiteral("Data"));
    Label_HORA = value("Label_HORA", QStringLiteral("Hora"));
    Label_EMP = value("Label_EMP", QStringLiteral("Empresa"));
    Label_CON = value("Label_CON", QStringLiteral("Contato"));
    Label_CEL = value("Label_CEL", QStringLiteral("Celular"));
    Label_TEL = value("Label_TEL", QStringLiteral("Telefone"));
    Label_MAIL = value("Label_MAIL", QStringLiteral("e-mail"));
    Label_DAT_A = value("Label_DAT_A", QStringLiteral("Data Aviso"));
    Label_DEM = value("Label_DEM", QStringLiteral("Status Demissão"));
    Label_FUNCAO = value("Label_FUNCAO", QStringLiteral("Função"));
    Label_SALARIO = value("Label_SALARIO", QStringLiteral("Salário"));
    Label_FUN = value("Label_FUN", QStringLiteral("Funcionário"));
    Memo_OBS = new QPlainTextEdit(P_DETALHES);
    Memo_OBS->setObjectName(QStringLiteral("Memo_OBS"));
    Memo_OBS->setReadOnly(true);
    Memo_OBS->setFixedHeight(Memo_OBS->fontMetrics().height() * 4 + 10);
    grid->addWidget(new QLabel(QStringLiteral("Observações"), P_DETALHES), 0, 6);
    // The fifteen values take up columns 0 to 5, so the notes stand in column 6. A nineteenth
    // value would run into them.
    grid->addWidget(Memo_OBS, 1, 6, 5, 1);
    grid->setColumnStretch(6, 1);
    P_DETALHES->hide();
}

// --- the list -------------------------------------------------------------------

int TFAGD_P::Row() const
{
    // Rows are numbered from 1, so the model's row 0 is reported as 1. With rows but no current
    // index the first row counts as selected; an empty list gives 0.
    const QModelIndex current = G_LISTA->currentIndex();
    return current.isValid() ? current.row() + 1 : (m_model->rowCount() > 0 ? 1 : 0);
}

int TFAGD_P::RowCount() const
{
    // One more than the rows shown, as if a heading were row 0: three appointments give 4, and the
    // last valid row is RowCount() - 1.
    return m_model->rowCount() + 1;
}

void TFAGD_P::SetRow(int row)
{
    // A row outside the list is ignored and the selection stays where it was, so callers may pass
    // a row that a shorter list no longer has.
    if (row >= 1 && row <= m_model->rowCount())
        G_LISTA->setCurrentIndex(m_model->index(row - 1, 0));
}

QString TFAGD_P::Cell(int column, int row) const
{
    return m_model->Cell(column, row);
}

QString TFAGD_P::CurrentKey() const
{
    // Empty when nothing is listed. The handlers take that as "no appointment" and stop before
    // touching the table.
    return m_model->HasRows() ? Cell(0, Row()) : QString();
}

QString TFAGD_P::SearchColumn() const
{
    // With no entry selected the first choice, the code, is used, so the statement always has a
    // column.
    const int i = CB_FIELD->currentIndex();
    return SearchChoices().value(i < 0 ? 0 : i).column;
}

void TFAGD_P::LimparLista()
{
    m_model->Clear();
    // Nothing is selected in an empty list: Alterar and Excluir must not act
    // on the rights of a row no longer shown.
    for (QLineEdit *e : {EditUSR, EditAPE, EditTIP, EditPER})
        e->clear();
}

// Loads the grid from the statement already open in QAUX_P and prepares what later actions depend
// on: the row to select and the digests of the rows as the user sees them. It does nothing when
// that query is closed.
void TFAGD_P::MontarLista()
{
    DataQuery &q = FDados->QAUX_P;
    if (!q.Active())
        return;
    // Fill is given the code last edited, so the list can return to that appointment. The code is
    // cleared straight afterwards and does not influence the next search.
    m_rowToSelect = m_model->Fill(q.Query(), !q.Eof(), m_lastEditedCode);
    m_lastEditedCode.clear();
    QStringList codes;
    for (const QString &code : m_model->SetKeys())
        codes << SqlQuote(code);
    // The digests of the listed rows are fetched with one condition over all their codes. An empty
    // list must skip this, because "In ()" is not valid SQL. changedElsewhere later compares
    // against these values.
    m_seenRows = codes.isEmpty() ? QHash<QString, QString>()
                                 : StoredRowDigests(QStringLiteral("AGD"), QStringLiteral("ID_AGD"),
                                                    QStringLiteral("ID_AGD In (") + codes.join(QLatin1Char(','))
                                                        + QStringLiteral(")"));
    SetRow(m_rowToSelect);
    // SetRow triggers the same handler only when the current row really changes. The direct call
    // makes sure the details are loaded in the other cases too.
    G_LISTAClick();
}

void TFAGD_P::openList(const QString &statement)
{
    DataQuery &q = FDados->QAUX_P;
    q.Close();
    q.ClearSql();
    q.Open(statement);
    // Recorded after the statement has opened, so one that fails with an exception does not
    // replace the last usable one. Printing and relisting run this text again.
    m_listSql = statement;
    MontarLista();
}

// Common end of the search handlers. The old rows are removed before the new statement opens, so
// after an error the window does not show results that no longer match the filters.
void TFAGD_P::fill(const QString &condition, const QString &order)
{
    guarded([&] {
        LimparLista();
        openList(AppointmentAgenda::ListSelect() + condition + QLatin1Char('\n') + order);
    });
}

QString TFAGD_P::periodText() const
{
    // Returns a piece to append to a finished condition, or nothing when the period box is
    // unticked.
    return CB_PER->isChecked() ? AppointmentAgenda::PeriodText(EditDAT_I->date(), EditDAT_F->date()) : QString();
}

// Loads the selected appointment into the indicator boxes and the details panel, also while the
// panel is hidden. The indicators matter beyond display: permitted reads the owner and the kind of
// access from them.
void TFAGD_P::G_LISTAClick()
{
    const QString code = CurrentKey();
    if (code.isEmpty())
        return;
    guarded([&] {
        DataQuery &q = FDados->QAUX;
        q.Open(AppointmentAgenda::DetailStatement(code));
        if (!q.Eof()) {
            EditUSR->setText(q.Text(QStringLiteral("ID_USR")));
            // The master user has no nickname of his own: his code stands in.
            const QString nickname = q.IsNull(QStringLiteral("USRAPE")) ? q.Text(QStringLiteral("ID_USR"))
                                                                        : q.Text(QStringLiteral("USRAPE"));
            EditAPE->setText(nickname);
            EditTIP->setText(q.Text(QStringLiteral("TIPDES")));
            EditPER->setText(q.Text(QStringLiteral("PERDES")));
            Label_COD->setText(q.Text(QStringLiteral("ID_AGD")));
            Label_USR->setText(nickname);
            Label_DH->setText(q.Text(QStringLiteral("DH")));
            Label_DAT->setText(q.Text(QStringLiteral("DAT")));
            Label_HORA->setText(q.Text(QStringLiteral("HORA")));
            Label_EMP->setText(q.Text(QStringLiteral("EMPNOM")));
            Label_CON->setText(q.Text(QStringLiteral("CON")));
            Label_CEL->setText(FormatPhone(q.Text(QStringLiteral("CEL"))));
            Label_TEL->setText(FormatPhone(q.Text(QStringLiteral("TEL"))));
            Label_MAIL->setText(q.Text(QStringLiteral("MAIL")));
            Label_DAT_A->setText(q.Text(QStringLiteral("DAT_A")));
            Label_FUN->setText(q.Text(QStringLiteral("ASSNOM")));
            Label_FUNCAO->setText(q.Text(QStringLiteral("FUNCAO")));
            static const QStringList dismissals = {QStringLiteral("Demitido"), QStringLiteral("Pediu Demissão"),
                                                   QStringLiteral("Justa Causa")};
            const QString dismissal = q.Text(QStringLiteral("DEM"));
            // The code is checked to be a single character from 0 to 2 before it is used as an
            // index into the three texts, so "1" shows "Pediu Demissão" and nothing can index past
            // the end.
            if (dismissal.size() == 1 && dismissal.at(0) >= QLatin1Char('0') && dismissal.at(0) <= QLatin1Char('2'))
                Label_DEM->setText(dismissals.at(dismissal.toInt()));
            Label_SALARIO->setText(FormatMoney(0, SqlToDecimal(q.Value(QStringLiteral("SALARIO")).toString())));
            Memo_OBS->setPlainText(QStringLiteral("Associado: ") + q.Text(QStringLiteral("ASSDES")) + QLatin1Char('\n')
                                   + q.Text(QStringLiteral("OBS")));
        }
        q.Close();
    });
}

void TFAGD_P::G_LISTADblClick()
{
    B_ALTERARClick();
}

// --- the six fillers -------------------------------------------------------------

void TFAGD_P::B_PESQClick()
{
    const QString user = AppState().CurrentUserId;
    const QString text = MaskedText(EditPESQ);
    // ListVisibility leaves two brackets open, so each branch below first closes them with "))".
    // Text typed for the company then adds " and (EMP.NOM LIKE ...)", while an empty box adds
    // nothing further.
    QString condition = AppointmentAgenda::ListVisibility(user, m_group);
    if (text.isEmpty())
        condition += QStringLiteral("))");
    else
        condition += QStringLiteral(")) and (") + SearchColumn() + QStringLiteral(" LIKE ")
                     + MaintenanceForm::SearchPattern(text, RG_QLQ->isChecked()) + QStringLiteral(")");
    fill(condition + periodText(), QStringLiteral("Order By DAT, HOR, ") + SearchColumn());
}

void TFAGD_P::MC_DATClick()
{
    // DayCondition is complete in itself: no brackets are closed here, and the period is not added
    // because the day already fixes the date.
    fill(AppointmentAgenda::DayCondition(MC_DAT->selectedDate(), AppState().CurrentUserId, m_group),
         QStringLiteral("Order By DAT, HOR"));
}

void TFAGD_P::B_APLICARClick()
{
    // Applies the two dates directly, whether or not the period box of the search group is ticked.
    fill(AppointmentAgenda::ListVisibility(AppState().CurrentUserId, m_group) + QStringLiteral("))")
             + AppointmentAgenda::PeriodText(EditDAT_I->date(), EditDAT_F->date()),
         QStringLiteral("Order By DAT, HOR"));
}

void TFAGD_P::B_GRUPOClick()
{
    // The entries read "code - description", as FormShow builds them. The part before the first "
    // - " is the code, so "02 - VENDAS" searches for "02".
    const QString group = CB_GRUPO->currentText().section(QStringLiteral(" - "), 0, 0);
    fill(AppointmentAgenda::ListVisibility(AppState().CurrentUserId, m_group)
             + QStringLiteral(")) and (USR.ID_USR_GRU = ") + SqlQuote(group) + QStringLiteral(") ") + periodText(),
         QStringLiteral("Order By DAT, HOR"));
}

void TFAGD_P::B_STATUSClick()
{
    // The condition uses the position of the entry, counted from 0: the third entry searches for
    // '2'. With nothing selected the index is -1, which qMax raises to 0.
    fill(AppointmentAgenda::ListVisibility(AppState().CurrentUserId, m_group)
             + QStringLiteral("))  and (AGD.STATUS = ") + SqlQuote(QString::number(qMax(0, CB_STATUS->currentIndex())))
             + QStringLiteral(")") + periodText(),
         QStringLiteral("Order By DAT, HOR"));
}

void TFAGD_P::B_ASSClick()
{
    QString condition = AppointmentAgenda::ListVisibility(AppState().CurrentUserId, m_group);
    if (CB_ASS->currentText() == kTodos)
        condition += QStringLiteral("))");
    else
        condition += QStringLiteral(")) and (AGD.ASS = ") + SqlQuote(QString::number(CB_ASS->currentIndex()))
                     + QStringLiteral(")");
    fill(condition + periodText(), QStringLiteral("Order By DAT, HOR"));
}

// --- opening and closing -----------------------------------------------------------

void TFAGD_P::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous event comes from the window system, for instance on restoring a minimised
    // window. Resetting the filters then would discard what the user had set.
    if (event->spontaneous())
        return;
    // Wide enough for every column of the list beside the calendar, as far
    // as the screen allows; centred, and inside a small screen's working area.
    layout()->activate();
    // The list opens empty: its names get room for some forty characters more
    // than their least, which company and employee names of a usual length fill.
    const int listWidth = G_LISTA->mapTo(this, QPoint(0, 0)).x() + FittedGridWidth(G_LISTA)
                          + 40 * G_LISTA->fontMetrics().averageCharWidth() + layout()->contentsMargins().right();
    FitToScreen(this, QSize(qMax(792, listWidth), 366));
    FormShow();
}

// Prepares the window each time the program shows it, including the return from the appointment
// dialog: the group, the choice lists, today's period and the user's stored search settings. The
// list itself is not filled here.
void TFAGD_P::FormShow()
{
    guarded([this] {
        const QString user = AppState().CurrentUserId;
        DataQuery &q = FDados->QAUX;
        q.Open(QStringLiteral("Select * FROM USR Where (USR.ID_USR = ") + SqlQuote(user) + QStringLiteral(")"));
        // Kept for the visibility part of the conditions. The search handlers pass it on, so it
        // has to be read before the first of them runs.
        m_group = q.Text(QStringLiteral("ID_USR_GRU"));
        q.Close();
        P_DETALHES->hide();
        GB_PESQ->show();
        Status->showMessage(AppState().StatusBarText);

        // Emptied first, as these steps run again after each dialog and the entries would
        // otherwise pile up.
        CB_GRUPO->clear();
        q.Open(QStringLiteral("Select * FROM USR_GRU Order By ID_USR_GRU"));
        for (; !q.Eof(); q.Next())
            CB_GRUPO->addItem(q.Text(QStringLiteral("ID_USR_GRU")) + QStringLiteral(" - ") + q.Text(QStringLiteral("DES")));
        q.Close();
        CB_STATUS->clear();
        q.Open(QStringLiteral("Select * FROM AGD_STATUS Order By ID_AGD_STATUS"));
        for (; !q.Eof(); q.Next())
            CB_STATUS->addItem(q.Text(QStringLiteral("ID_AGD_STATUS")) + QStringLiteral(" - ")
                               + q.Text(QStringLiteral("DES")));
        q.Close();
        CB_GRUPO->setCurrentIndex(CB_GRUPO->count() > 0 ? 0 : -1);
        CB_STATUS->setCurrentIndex(CB_STATUS->count() > 0 ? 0 : -1);

        CB_ASS->setCurrentText(kTodos);
        AppState().Tela = kFormName;
        Period->SetPeriod(Clock::Today(), Clock::Today());

        // The first character of the settings is the search choice, the second the automatic
        // search. "30" selects entry 3, the telephone, and unticks the box. A first character that
        // is no digit converts to 0, an index past the end also falls back to 0, and a missing
        // second character leaves the box ticked.
        const QString preferences = SearchPreferences(QStringLiteral("E"), QString(), user, kFormKey);
        const int column = preferences.left(1).toInt();
        CB_FIELD->setCurrentIndex(column >= 0 && column < CB_FIELD->count() ? column : 0);
        CB_PESQ->setChecked(preferences.mid(1, 1) != QLatin1String("0"));
        RG_INI->setChecked(true);
        CB_FIELDChange();
        EditPESQ->setFocus(Qt::OtherFocusReason);
        // The calendar's handler is tied to clicks, so setting the date here does not start a
        // search.
        MC_DAT->setSelectedDate(Clock::Today());
    });
}

void TFAGD_P::reject()
{
    // FormClose: the search settings are kept for the next opening.
    if (!m_closed && isVisible()) {
        // Set before the work, so a repeated call goes straight to the base class and neither
        // stores the settings nor closes the query twice.
        m_closed = true;
        guarded([this] {
            SearchPreferences(QString::number(CB_FIELD->currentIndex()),
                              CB_PESQ->isChecked() ? QStringLiteral("1") : QStringLiteral("0"),
                              AppState().CurrentUserId, kFormKey);
        });
        FDados->QAUX_P.Close();
    }
    QDialog::reject();
}

void TFAGD_P::B_FECHARClick()
{
    // For a visible dialog close() ends in reject(), so the button, the title bar and Escape all
    // store the settings by the same path.
    close();
}

void TFAGD_P::B_DETALHESClick()
{
    // isVisible is read before anything changes, and both panels are then set from that one value,
    // so they cannot be shown together.
    const bool show = !P_DETALHES->isVisible();
    // Shown, the details take the search group's place.
    P_DETALHES->setVisible(show);
    GB_PESQ->setVisible(!show);
}

// --- search box -------------------------------------------------------------------

void TFAGD_P::CB_FIELDChange()
{
    EditPESQ->clear();
    // The old mask is removed before the new choice is applied; otherwise a text search would
    // still be held to the digits of the code search. The text goes first, as it was typed for
    // another column.
    ApplyEditMask(EditPESQ, QString());
    const SearchChoice &choice = SearchChoices().value(qMax(0, CB_FIELD->currentIndex()));
    if (!choice.mask.isEmpty())
        ApplyEditMask(EditPESQ, choice.mask);
    else if (choice.maxLength > 0)
        EditPESQ->setMaxLength(choice.maxLength);
}

void TFAGD_P::EditPESQChange()
{
    // The empty box is left out, so clearing it, as CB_FIELDChange does, does not start a search
    // over everything.
    if (CB_PESQ->isChecked() && !MaskedText(EditPESQ).isEmpty())
        B_PESQClick();
}

// --- Novo, Alterar, Excluir, Imprimir --------------------------------------------

bool TFAGD_P::guarded(const std::function<void()> &work)
{
    // RowGone is caught inside RunShowingErrors, so it is not reported as a general error. It is
    // only noted there, and the warning and the relisting follow once the work has been unwound.
    // The result is true only when the work ran through without either kind of failure.
    bool gone = false;
    const bool ran = RunShowingErrors([&] {
        try {
            work();
        } catch (const RowGone &) {
            gone = true;
        }
    });
    if (gone)
        TellRowGone();
    return ran && !gone;
}

void TFAGD_P::TellRowGone()
{
    ShowWarning(kDeletedByAnotherStation);
    // Relisting reads the database and may fail too, so it has a guard of its own.
    guarded([this] { relistWithoutSelectedRow(); });
}

// Runs the last statement again after the selected appointment has gone and selects the row that
// RowAfterDelete chooses.
void TFAGD_P::relistWithoutSelectedRow()
{
    // Worked out before the list is emptied, because Row and RowCount describe the rows still
    // shown.
    const int row = RowAfterDelete(Row(), RowCount());
    LimparLista();
    openList(m_listSql);
    SetRow(row);
    // Needed when SetRow leaves the current row as it is, in which case the selection signal does
    // not come.
    G_LISTAClick();
}

// Compares the stored row with the digest taken when the list was filled. A code without a digest
// counts as unchanged. With lock set, the caller asks for the row to be read under a lock, as the
// deletion does inside its unit of work.
bool TFAGD_P::changedElsewhere(const QString &code, bool lock)
{
    const auto seen = m_seenRows.constFind(code);
    if (seen == m_seenRows.constEnd())
        return false;
    const QString stored = StoredRowDigest(QStringLiteral("AGD"), RowCondition(code), lock);
    // A row gone is RowGone's to tell.
    return !stored.isEmpty() && stored != *seen;
}

void TFAGD_P::tellChanged()
{
    ShowWarning(kChangedElsewhere);
    guarded([this] {
        // The position is remembered before the list is emptied. Reading the list again also
        // renews the digests, so the next attempt is compared with the row the user now sees.
        const int row = Row();
        LimparLista();
        openList(m_listSql);
        SetRow(row);
        G_LISTAClick();
    });
}

QString TFAGD_P::RowCondition(const QString &code)
{
    return QStringLiteral("ID_AGD = ") + SqlQuote(code);
}

bool TFAGD_P::allowed(const QString &right, const QString &operation, const QString &refusal)
{
    return CheckFormPermission(kFormKey, right, kFormKey, kBuiltInUser, operation, refusal);
}

// Works on the indicator boxes, not on the table, so they must belong to the selected row;
// G_LISTAClick and LimparLista see to that. In an empty list they are blank and the test passes,
// leaving the callers to stop on the empty code.
bool TFAGD_P::permitted(const QString &refusal)
{
    // A "Consulta" appointment is changed by its owner alone, whatever his rights.
    if (EditPER->text() == QLatin1String("Consulta") && EditUSR->text() != AppState().CurrentUserId) {
        ShowWarning(refusal);
        return false;
    }
    return true;
}

// Opens the appointment dialog with tag 0 for a new appointment or 1 for the one given by code. It
// hides this window meanwhile and restores it before reporting anything.
void TFAGD_P::runDialog(int tag, const QString &code)
{
    TFAGD dialog(this);
    dialog.Tag = tag;
    dialog.AppointmentCode = code;
    // QWidget's own setVisible: hidden as a dialog, this window would end
    // the modal run of the menu command that opened it.
    QWidget::setVisible(false);
    dialog.exec();
    QWidget::setVisible(true); // runs the opening steps again
    // Set again after the dialog, so the current screen is once more this window.
    AppState().Tela = kFormName;
    // Thrown only after this window is visible again, so the warning from guarded appears over it.
    // Callers must therefore run inside guarded.
    if (dialog.RowGoneFound())
        throw RowGone{};
}

void TFAGD_P::B_NOVOClick()
{
    guarded([this] {
        if (!allowed(QStringLiteral("INS"), LogOperation::Insert, QStringLiteral("Acesso negado FAGD - Inserir Dados")))
            return;
        const QString code = CurrentKey();
        if (code.isEmpty())
            m_rowToSelect = 0;
        // Remembered so that the next filling of the list can return to the appointment selected
        // before the dialog opened.
        m_lastEditedCode = code;
        runDialog(0, QString());
    });
}

void TFAGD_P::B_ALTERARClick()
{
    guarded([this] {
        if (!allowed(QStringLiteral("ALT"), LogOperation::Alter, QStringLiteral("Acesso negado FAGD - Alterar Dados")))
            return;
        if (!permitted(kNoPermissionToAlter))
            return;
        // An empty list ends here, before the table is asked for a row that has no code.
        const QString code = CurrentKey();
        if (code.isEmpty())
            return;
        // Two checks before the dialog opens: the row must still exist, and it must be the one the
        // user saw. Otherwise the user would edit values different from those on the screen.
        if (!RowStored(QStringLiteral("AGD"), RowCondition(code)))
            throw RowGone{};
        if (changedElsewhere(code, false)) {
            tellChanged();
            return;
        }
        m_lastEditedCode = code;
        runDialog(1, code);
    });
}

void TFAGD_P::B_EXCLUIRClick()
{
    guarded([this] {
        if (!allowed(QStringLiteral("EXC"), LogOperation::Delete, QStringLiteral("Acesso negado FAGD - Excluir Dados")))
            return;
        const QString code = CurrentKey();
        // No row selected: nothing to ask about, log or delete.
        if (code.isEmpty())
            return;
        if (!permitted(kNoPermissionToDelete))
            return;
        if (!RowStored(QStringLiteral("AGD"), RowCondition(code)))
            throw RowGone{};
        if (changedElsewhere(code, false)) {
            tellChanged();
            return;
        }
        if (!AskYesNo(QStringLiteral("Deseja realmente excluir o Compromisso \"[ ") + code + QStringLiteral(" ]\"?")))
            return;
        const UnitOfWorkAction deleting(UnitAction::Deletion);
        // Deleted by another station while the question stood: RowGone,
        // and the log row is undone with the unit. Another appointment
        // booked under its number meanwhile is left alone: nothing written.
        bool changed = false;
        RunUnitOfWork([&] {
            LockStoredRow(QStringLiteral("AGD"), RowCondition(code));
            // Checked a second time, now on the locked row, because the question may have stood
            // open for any length of time. The result leaves the lambda through changed, so the
            // message appears after the unit of work has ended and not while the row is locked.
            changed = changedElsewhere(code, true);
            if (changed)
                return;
            // The log entry and the deletion share one unit of work, so the log does not record a
            // deletion that failed.
            WriteAccessLog(AppState().CurrentUserId, kFormKey, code, LogOperation::Delete,
                           QStringLiteral("FAGD - Excluir Dados"));
            FDados->QAUX.ExecSQL(QStringLiteral("Delete From AGD Where ID_AGD = ") + SqlQuote(code));
        });
        if (changed) {
            tellChanged();
            return;
        }
        // Reads the list again instead of removing one line, which also brings in changes made by
        // others since the last search.
        relistWithoutSelectedRow();
    });
}

void TFAGD_P::B_IMPRIMIRClick()
{
    guarded([this] {
        if (!allowed(QStringLiteral("IMP"), LogOperation::Print, QStringLiteral("Acesso negado FAGD - Imprimir Dados")))
            return;
        // Only this window's own list is printed; before any fill there is none.
        if (m_listSql.isEmpty()) {
            ShowWarning(QStringLiteral("Não é Possivel Imprimir!"));
            return;
        }
        WriteAccessLog(AppState().CurrentUserId, kFormKey, kBuiltInUser, LogOperation::Print,
                       QStringLiteral("FAGD - Imprimindo Dados"));
        DataQuery &q = FDados->QAUX;
        q.Close();
        q.ClearSql();
        // The statement is run anew, so the print shows the rows as they are stored now, which may
        // differ from the grid.
        q.Open(m_listSql);
        // Open leaves the query on its first row, as the loops in FormShow rely on. The row source
        // is given a query placed before that row instead.
        q.Query().seek(QSql::BeforeFirstRow);
        QueryRowSource rows(q.Query());
        // The document is laid out completely before the query is closed, so QAUX is free again
        // while the preview stands open.
        const ReportDocument document = TFAGD_I::MOD_01(rows, TFAGD_I::Decoration(AppState().CurrentUserNick));
        q.Close();
        AppState().Tela = QString::fromLatin1(TFAGD_I::Name);
        ReportPreview::Exec(document, this);
        AppState().Tela = kFormName;
    });
}

// --- slots and summary ------------------------------------------------------------

void TFAGD_P::B_AGDClick()
{
    const QDateTime now = Clock::Now();
    // Drops the milliseconds: 14:05:09.731 becomes 14:05:09.
    const QDateTime moment(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()));
    const QDate day = MC_DAT->selectedDate();
    bool done = false;
    int written = 0;
    guarded([&] {
        try {
            written = AppointmentAgenda::GenerateSlots(day, AppState().CurrentUserId, moment);
            // Reached only when generation returned normally. A full key range gets its own
            // message here, other errors are shown by guarded, and in either case done stays false
            // and the closing message is left out.
            done = true;
        } catch (const KeyRangeFull &) {
            ShowWarning(RegisterFullMessage(QStringLiteral("Compromissos")));
        }
    });
    if (!done)
        return;
    // Lists the chosen day first, so the new slots are already visible behind the message. Zero
    // written slots is a normal result and has a text of its own.
    MC_DATClick();
    const QString date = day.toString(QStringLiteral("dd/MM/yyyy"));
    ShowInformation(written > 0 ? QStringLiteral("%1 horário(s) gerado(s) na agenda de %2.").arg(written).arg(date)
                                : QStringLiteral("Nenhum horário gerado: a agenda de %1 já tem todos os horários.")
                                      .arg(date));
}

void TFAGD_P::B_RESUMOClick()
{
    // Exports three counts, by status, by member answer and by group, as three tables of one
    // spreadsheet. The list on the screen is emptied first.
    LimparLista();
    guarded([this] {
        const QStringList statements = AppointmentAgenda::SummaryStatements(periodText());
        // Filled under the same condition as periodText, so the title names a period exactly when
        // the figures are limited to one.
        std::optional<QPair<QDate, QDate>> period;
        if (CB_PER->isChecked())
            period = qMakePair(EditDAT_I->date(), EditDAT_F->date());
        SheetShape shape;
        shape.title = AppointmentAgenda::SummaryTitle(period);
        shape.titleSize = 10;
        // One query object per table, because the three results stay open together until the
        // export has read them.
        DataQuery *queries[] = {&FDados->QAUX1, &FDados->QAUX2, &FDados->QAUX3};
        const QStringList captions = {QStringLiteral("Status"), QStringLiteral("Associado"), QStringLiteral("Grupo")};
        const QStringList counts = {QStringLiteral("STATUS"), QStringLiteral("ASS"), QStringLiteral("ID_USR_GRU")};
        // The tables hold plain pointers to these row sources, so the sources must live until
        // ExportSpreadsheet returns. Held through unique_ptr, they also keep their addresses when
        // the vector grows.
        std::vector<std::unique_ptr<QueryRowSource>> sources;
        for (int i = 0; i < 3; ++i) {
            DataQuery &q = *queries[i];
            q.Close();
            q.ClearSql();
            q.Open(statements.at(i));
            q.Query().seek(QSql::BeforeFirstRow);
            sources.push_back(std::make_unique<QueryRowSource>(q.Query()));
            SheetTable table;
            SheetColumn description;
            description.title = captions.at(i);
            description.field = QStringLiteral("DES");
            SheetColumn count;
            count.title = QStringLiteral("Qtde");
            count.field = counts.at(i);
            count.kind = SheetColumn::Kind::Number;
            table.columns = {description, count};
            table.rows = sources.back().get();
            // Each table two rows below what is above it.
            table.startRow = i == 0 ? 3 : 0;
            shape.tables << table;
        }
        shape.gapRows = 1;
        ExportSpreadsheet(shape);
        // Closed only after the export, since the row sources read from these queries while it
        // runs.
        for (DataQuery *q : queries)
            q->Close();
    });
}

// --- keyboard ---------------------------------------------------------------------

bool TFAGD_P::eventFilter(QObject *watched, QEvent *event)
{
    // Installed on the widgets that exist at the end of buildWindow; a widget created later needs
    // its own installation. True stops the key here, false lets the widget handle it.
    if (event->type() == QEvent::KeyPress && FormKeyPress(watched, static_cast<QKeyEvent *>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

// Decides in a fixed order: Ctrl shortcuts, the special keys of the search box, Enter, then
// characters typed on the list. The search box has to come before Enter, because there Enter opens
// the appointment instead of moving the focus.
bool TFAGD_P::FormKeyPress(QObject *watched, QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers();
    if (mods & Qt::ControlModifier) {
        switch (event->key()) {
        case Qt::Key_N:
            B_NOVOClick();
            return true;
        case Qt::Key_A:
            // In a box being typed into the key selects its text.
            if (TakesSelectAll(qobject_cast<QWidget *>(watched)))
                return false;
            B_ALTERARClick();
            return true;
        case Qt::Key_E:
            B_EXCLUIRClick();
            return true;
        case Qt::Key_I:
            B_IMPRIMIRClick();
            return true;
        case Qt::Key_P:
            B_PESQClick();
            return true;
        // Other Ctrl combinations, such as copying, go on to the widget.
        default:
            return false;
        }
    }
    if (watched == EditPESQ && EditPESQKeyDown(event))
        return true;
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && !(mods & Qt::AltModifier)) {
        if (isVisible())
            focusNextPrevChild(true);
        return true;
    }
    const QString text = event->text();
    const bool typed = !text.isEmpty() && text.at(0).isPrint() && !(mods & Qt::AltModifier);
    // The grid's key events may arrive at the view or at its viewport, so both count as the list.
    if (typed && (watched == G_LISTA || watched == G_LISTA->viewport())) {
        // Typing on the list looks the text up.
        EditPESQ->setFocus(Qt::OtherFocusReason);
        // The typed character becomes the whole search text, in capitals. With automatic search
        // ticked, setting it already starts a search. The cursor is then put at the end so that
        // typing continues after it.
        SetMaskedText(EditPESQ, text.toUpper());
        EditPESQ->setCursorPosition(EditPESQ->text().size());
        return true;
    }
    // An apostrophe that gets this far is swallowed; the remaining keys go on to the widget.
    return text == QLatin1String("'");
}

// Lets the user walk through the list without leaving the search box. The arrow keys are consumed
// even at either end, so the box itself does not react to them.
bool TFAGD_P::EditPESQKeyDown(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Up:
        if (Row() > 1)
            SetRow(Row() - 1);
        return true;
    case Qt::Key_Down:
        // RowCount counts one more than the rows shown: with three rows the test is Row() < 3, so
        // the selection stops at row 3. In an empty list it is 0 < 0 and nothing moves.
        if (Row() < RowCount() - 1)
            SetRow(Row() + 1);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        B_ALTERARClick();
        return true;
    default:
        return false;
    }
}
