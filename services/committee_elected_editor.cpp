/*
 * Keeps the elected of one committee term in a grid and edits one row at a time, without writing
 * to the database. The owner empties the grid, fills it with MontarListaELEIT and opens the editor
 * with AtivarTodosComponentesEleicao; on saving it runs the text that ReplaceStatement builds from
 * the cells. Inside, setState decides which controls respond, and m_alteredNumber tells Gravar
 * whether it replaces a row or appends one. Rows count from 1 in this class's own methods and from
 * 0 in the table widget, so the conversion is made where the widget is called.
 */
#include "services/committee_elected_editor.h"

#include "app/data_module.h"
#include "common/sql.h"
#include "common/text_utils.h"
#include "common/widgets/edit_mask.h"
#include "common/widgets/grid_fit.h"
#include "common/widgets/message_service.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The order is that of the Column enum, of the grid headers and of the column list in
// ReplaceStatement. One index runs through all of them, so a field moved here alone would be
// written to the wrong column.
const QStringList kFields = {QStringLiteral("ID_CIPA_ELEITOS"), QStringLiteral("FUNCAO"), QStringLiteral("EMP_EFET"),
                             QStringLiteral("EMP_SUPL"), QStringLiteral("SIN_EFET"), QStringLiteral("SIN_SUPL")};

QPushButton *editorButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    // In a dialog an auto-default button can be pressed by Enter in a line edit; switching this
    // off leaves these buttons to a click or their shortcut.
    b->setAutoDefault(false);
    return b;
}

QLineEdit *nameEdit(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(60);
    SetUpperCase(e);
    return e;
}

} // namespace

CommitteeElectedEditor::CommitteeElectedEditor(QWidget *parent)
    : QWidget(parent)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *title = new QLabel(QStringLiteral("L I S T A     D E     E L E I T O S"), this);
    title->setObjectName(QStringLiteral("LB_ELEITOS"));
    title->setAlignment(Qt::AlignHCenter);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    outer->addWidget(title);

    G_LISTA_CIPA = new QTableWidget(1, int(kFields.size()), this);
    G_LISTA_CIPA->setObjectName(QStringLiteral("G_LISTA_CIPA"));
    G_LISTA_CIPA->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Função"),
                                             QStringLiteral("Emp. Efetivo"), QStringLiteral("Emp. Suplente"),
                                             QStringLiteral("Sind. Efetivo"), QStringLiteral("Sind. Suplente")});
    FitColumnsToContent(G_LISTA_CIPA, {41, 79, 128, 128, 120, 133});
    G_LISTA_CIPA->setSelectionBehavior(QAbstractItemView::SelectRows);
    G_LISTA_CIPA->setSelectionMode(QAbstractItemView::SingleSelection);
    G_LISTA_CIPA->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the grid for the next control instead of walking through its cells.
    G_LISTA_CIPA->setTabKeyNavigation(false);
    G_LISTA_CIPA->setWordWrap(false);
    G_LISTA_CIPA->verticalHeader()->hide();
    G_LISTA_CIPA->setMinimumHeight(120);
    // A double click alters the row, as Alterar does, only while the editor is ready.
    connect(G_LISTA_CIPA, &QTableWidget::cellDoubleClicked, this, [this] {
        // The grid is also enabled while the editor is closed, so rows can be looked at; without
        // this test a double click there would open the editor outside a term's edit.
        if (m_state == State::Ready)
            B_ALTERARELEClick();
    });
    outer->addWidget(G_LISTA_CIPA, 1);

    auto *bottom = new QHBoxLayout;
    P_CAD_ELEIT = new QWidget(this);
    P_CAD_ELEIT->setObjectName(QStringLiteral("P_CAD_ELEIT"));
    auto *grid = new QGridLayout(P_CAD_ELEIT);
    grid->setContentsMargins(0, 0, 0, 0);
    EditFUN = nameEdit(P_CAD_ELEIT, "EditFUN");
    EditEMP_EFET = nameEdit(P_CAD_ELEIT, "EditEMP_EFET");
    EditEMP_SUPL = nameEdit(P_CAD_ELEIT, "EditEMP_SUPL");
    EditSIN_EFET = nameEdit(P_CAD_ELEIT, "EditSIN_EFET");
    EditSIN_SUPL = nameEdit(P_CAD_ELEIT, "EditSIN_SUPL");
    auto *function = new QLabel(QStringLiteral("Função"), P_CAD_ELEIT);
    function->setBuddy(EditFUN);
    grid->addWidget(function, 0, 0);
    grid->addWidget(EditFUN, 1, 0, 1, 2);
    // Adding the edits to the box's layout moves them from P_CAD_ELEIT into the box. They remain
    // its descendants, so enabling or disabling the panel still reaches them.
    auto pairBox = [this](const QString &caption, QLineEdit *full, QLineEdit *alternate) {
        auto *box = new QGroupBox(caption, P_CAD_ELEIT);
        auto *l = new QGridLayout(box);
        l->addWidget(new QLabel(QStringLiteral("Efetivo"), box), 0, 0);
        l->addWidget(full, 1, 0);
        l->addWidget(new QLabel(QStringLiteral("Suplente"), box), 0, 1);
        l->addWidget(alternate, 1, 1);
        return box;
    };
    grid->addWidget(pairBox(QStringLiteral(" Represntante Empresa "), EditEMP_EFET, EditEMP_SUPL), 2, 0);
    grid->addWidget(pairBox(QStringLiteral(" Representante Sindicato "), EditSIN_EFET, EditSIN_SUPL), 2, 1);
    bottom->addWidget(P_CAD_ELEIT, 1);

    auto *buttons = new QVBoxLayout;
    B_NOVOELE = editorButton(this, "B_NOVOELE", QStringLiteral("&Novo"));
    B_ALTERARELE = editorButton(this, "B_ALTERARELE", QStringLiteral("&Alterar"));
    B_EXCLUIRELE = editorButton(this, "B_EXCLUIRELE", QStringLiteral("&Excluir"));
    B_GRAVARELE = editorButton(this, "B_GRAVARELE", QStringLiteral("&Gravar"));
    B_CANCELARELE = editorButton(this, "B_CANCELARELE", QStringLiteral("Cancela&r"));
    for (QPushButton *b : {B_NOVOELE, B_ALTERARELE, B_EXCLUIRELE, B_GRAVARELE, B_CANCELARELE})
        buttons->addWidget(b);
    buttons->addStretch(1);
    bottom->addLayout(buttons);
    outer->addLayout(bottom);

    connect(B_NOVOELE, &QPushButton::clicked, this, [this] { B_NOVOELEClick(); });
    connect(B_ALTERARELE, &QPushButton::clicked, this, [this] { B_ALTERARELEClick(); });
    connect(B_EXCLUIRELE, &QPushButton::clicked, this, [this] { B_EXCLUIRELEClick(); });
    connect(B_GRAVARELE, &QPushButton::clicked, this, [this] { B_GRAVARELEClick(); });
    connect(B_CANCELARELE, &QPushButton::clicked, this, [this] { B_CANCELARELEClick(); });

    // Runs last because both calls touch the grid, the edits and the buttons. The editor starts
    // with one empty row and closed.
    LimparListaELEIT();
    DesativarTodosComponentesEleicao();
}

// --- the grid ------------------------------------------------------------------

int CommitteeElectedEditor::RowCount() const
{
    return G_LISTA_CIPA->rowCount();
}

// A cell that was never given an item reads as empty text, and so does a row outside the grid.
QString CommitteeElectedEditor::Cell(int column, int row) const
{
    const QTableWidgetItem *item = G_LISTA_CIPA->item(row - 1, column);
    return item ? item->text() : QString();
}

void CommitteeElectedEditor::SetRow(int row)
{
    // The row is held within the grid before it is turned into a widget index: in a grid of 3
    // rows, SetRow(7) selects row 3 and SetRow(0) row 1.
    G_LISTA_CIPA->setCurrentCell(qBound(1, row, RowCount()) - 1, 0);
}

QStringList CommitteeElectedEditor::Rows() const
{
    QStringList rows;
    for (int r = 1; r <= RowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < int(kFields.size()); ++c)
            cells << Cell(c, r);
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// A list shorter than the columns leaves the rest empty, so an empty list blanks the whole row.
// The row must already exist, since setItem does not add rows.
void CommitteeElectedEditor::setRowCells(int row, const QStringList &cells)
{
    for (int c = 0; c < int(kFields.size()); ++c)
        G_LISTA_CIPA->setItem(row - 1, c, new QTableWidgetItem(cells.value(c)));
}

QStringList CommitteeElectedEditor::numbers() const
{
    QStringList list;
    for (int r = 1; r <= RowCount(); ++r)
        list << Cell(Number, r);
    return list;
}

QString CommitteeElectedEditor::NextNumber(const QStringList &numbers)
{
    int last = 0;
    for (const QString &n : numbers) {
        // Stops at the first empty number, so what follows a gap is not counted: 01, 03 gives 04,
        // while 01, empty, 05 gives 02. If the last row is deleted, its number is given out again.
        if (n.trimmed().isEmpty())
            break;
        last = n.toInt();
    }
    return PadZeros(2, QString::number(last + 1));
}

// Keeps one blank row rather than none; the other methods rely on row 1 being there, and an empty
// number in it marks an empty list.
void CommitteeElectedEditor::LimparListaELEIT()
{
    G_LISTA_CIPA->clearContents();
    G_LISTA_CIPA->setRowCount(1);
    setRowCells(1, {});
    G_LISTA_CIPA->setCurrentCell(0, 0);
}

// Numbers are padded to two digits, so 02 sorts before 10 even when compared as text.
QString CommitteeElectedEditor::ElectedStatement(const QString &term)
{
    return QStringLiteral("Select * From CIPA_ELEITOS Where (ID_CIPA = ") + SqlQuote(term)
           + QStringLiteral(") Order By ID_CIPA_ELEITOS");
}

// Writes from row 1 and adds rows as needed but never removes any, so call LimparListaELEIT first
// or rows of a longer, earlier term would remain below. A term without elected leaves the single
// blank row.
void CommitteeElectedEditor::MontarListaELEIT(const QString &term)
{
    DataQuery &q = FDados->QAUX1;
    q.Open(ElectedStatement(term));
    int row = 1;
    for (; !q.Eof(); q.Next(), ++row) {
        if (row > RowCount())
            G_LISTA_CIPA->setRowCount(row);
        QStringList cells;
        for (const QString &f : kFields)
            cells << q.Text(f);
        setRowCells(row, cells);
    }
    q.Close();
    SetRow(1);
}

QString CommitteeElectedEditor::ReplaceStatement(const QString &term) const
{
    // An empty first number means there is nothing to write, and the caller must then skip
    // execution. Returning the statement without tuples would not be valid SQL.
    if (Cell(Number, 1).isEmpty())
        return {};
    QStringList tuples;
    for (int r = 1; r <= RowCount(); ++r) {
        if (Cell(Number, r).isEmpty())
            continue;
        // The term goes in front of the six cells, giving seven values that match the seven
        // columns named below.
        QStringList values = {SqlQuote(term)};
        for (int c = 0; c < int(kFields.size()); ++c)
            values << SqlQuote(Cell(c, r));
        tuples << QStringLiteral("(") + values.join(QStringLiteral(", ")) + QStringLiteral(")");
    }
    return QStringLiteral("REPLACE INTO CIPA_ELEITOS (ID_CIPA, ID_CIPA_ELEITOS, FUNCAO, EMP_EFET, EMP_SUPL, "
                          "SIN_EFET, SIN_SUPL) VALUES \n")
           + tuples.join(QStringLiteral(",\n")) + QStringLiteral(";");
}

// --- the editor's states ---------------------------------------------------------

QList<QLineEdit *> CommitteeElectedEditor::edits() const
{
    // Follows the grid columns from Function on, so edit i belongs to column i + 1. Both loading
    // and saving a row depend on this order.
    return {EditFUN, EditEMP_EFET, EditEMP_SUPL, EditSIN_EFET, EditSIN_SUPL};
}

void CommitteeElectedEditor::clearEdits()
{
    for (QLineEdit *e : edits())
        e->clear();
}

// Closed leaves the five buttons and the panel disabled; Ready enables Novo, Alterar and Excluir;
// Editing enables the panel, Gravar and Cancelar, and locks the grid so that the selection stays
// on the row being typed.
void CommitteeElectedEditor::setState(State state)
{
    m_state = state;
    const bool editing = state == State::Editing;
    G_LISTA_CIPA->setEnabled(!editing);
    P_CAD_ELEIT->setEnabled(editing);
    for (QPushButton *b : {B_NOVOELE, B_ALTERARELE, B_EXCLUIRELE})
        b->setEnabled(state == State::Ready);
    B_GRAVARELE->setEnabled(editing);
    B_CANCELARELE->setEnabled(editing);
}

void CommitteeElectedEditor::AtivarTodosComponentesEleicao()
{
    clearEdits();
    m_alteredNumber.clear();
    setState(State::Ready);
}

void CommitteeElectedEditor::DesativarTodosComponentesEleicao()
{
    clearEdits();
    m_alteredNumber.clear();
    setState(State::Closed);
}

// The state changes first because a disabled edit cannot take the focus. Focus goes to the first
// name and not to the function, as at least one name is required.
void CommitteeElectedEditor::B_NOVOELEClick()
{
    setState(State::Editing);
    clearEdits();
    m_alteredNumber.clear();
    EditEMP_EFET->setFocus(Qt::OtherFocusReason);
}

void CommitteeElectedEditor::B_ALTERARELEClick()
{
    const int row = G_LISTA_CIPA->currentRow() + 1;
    setState(State::Editing);
    EditEMP_EFET->setFocus(Qt::OtherFocusReason);
    // On the blank row the number is empty, so Gravar will treat what is typed as a new row.
    m_alteredNumber = Cell(Number, row);
    const QList<QLineEdit *> list = edits();
    // Column c fills edit c - 1, from Function (1) into EditFUN up to UnionAlternate (5) into
    // EditSIN_SUPL.
    for (int c = Function; c <= UnionAlternate; ++c)
        list.at(c - Function)->setText(Cell(c, row));
}

void CommitteeElectedEditor::B_GRAVARELEClick()
{
    QStringList values;
    for (QLineEdit *e : edits())
        values << e->text();
    // An alteration finds its row by number and not by position, keeps that number, and returns to
    // Ready through Cancelar, which also clears the edits.
    if (!m_alteredNumber.isEmpty()) {
        for (int r = 1; r <= RowCount(); ++r)
            if (Cell(Number, r) == m_alteredNumber) {
                setRowCells(r, QStringList{m_alteredNumber} + values);
                break;
            }
        m_alteredNumber.clear();
        B_CANCELARELEClick();
        return;
    }
    // A function alone is no elected row: one of the four names is needed.
    if (values.mid(1).join(QString()).isEmpty()) {
        ShowWarning(QStringLiteral("Eleitos em Branco! Favor verificar."));
        B_NOVOELEClick();
        return;
    }
    const QString number = NextNumber(numbers());
    // The limit is on the number, not on the count of rows: once the last row is 99 the next would
    // be 100 and is refused, even if earlier rows were deleted. The typed text is kept.
    if (number.toInt() > MaxRows) {
        ShowWarning(QStringLiteral("Limite de 99 eleitos atingido! Favor verificar."));
        EditEMP_EFET->setFocus(Qt::OtherFocusReason);
        return;
    }
    // A blank last row is used before a new one is added, so the first elected goes into row 1 of
    // an empty grid. With three filled rows the new one becomes row 4.
    int target = RowCount();
    if (!Cell(Number, target).isEmpty()) {
        G_LISTA_CIPA->setRowCount(target + 1);
        ++target;
    }
    setRowCells(target, QStringList{number} + values);
    SetRow(target);
    // Stays in Editing with empty edits so that several elected can be typed in a row; Cancelar
    // ends the entry.
    B_NOVOELEClick();
}

void CommitteeElectedEditor::B_EXCLUIRELEClick()
{
    // The single row is blanked instead of removed, which keeps the grid at one row or more.
    if (RowCount() <= 1) {
        setRowCells(1, {});
    } else {
        const int row = qMax(0, G_LISTA_CIPA->currentRow());
        G_LISTA_CIPA->removeRow(row);
        // Selects the row that moved up into the deleted place, or the new last row when the last
        // was deleted. The remaining rows are not renumbered.
        G_LISTA_CIPA->setCurrentCell(qMin(row, RowCount() - 1), 0);
    }
    clearEdits();
    m_alteredNumber.clear();
}

void CommitteeElectedEditor::B_CANCELARELEClick()
{
    clearEdits();
    m_alteredNumber.clear();
    setState(State::Ready);
}
