/*
 * Collects codes from a register into a two-column grid and turns them, with the tick of the box,
 * into a statement's condition. A spec supplies the table, columns, captions and object names, so
 * one widget serves both folders and accounts. A picked code passes through AddCode, which looks
 * it up before the grid shows it; the condition methods then read the codes back from the grid,
 * which is their only store. An empty list is held as one blank row, which the methods that fill,
 * read and clear the grid all reckon with.
 */
#include "folder_list.h"
#include "grid_fit.h"

#include "common/code_list_condition.h"
#include "common/db.h"
#include "common/sql.h"
#include "common/widgets/message_service.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

// Starts from the folder defaults and replaces each of them; a field added to the spec later keeps
// its folder value here until it is set too.
FolderListSpec FolderListSpec::Accounts()
{
    FolderListSpec s;
    s.table = QStringLiteral("PLC");
    s.keyColumn = QStringLiteral("ID_PLC");
    s.nameColumn = QStringLiteral("DES");
    s.nameTitle = QStringLiteral("Plano de Contas");
    s.pickerForm = QStringLiteral("TFPLC_P");
    s.pickerTag = 3;
    s.gridName = QStringLiteral("G_PLC");
    s.searchName = QStringLiteral("B_CNT_BUSCAR");
    s.allName = QStringLiteral("B_CNT_TODOS");
    s.removeName = QStringLiteral("B_CNT_REMOVER");
    s.exceptName = QStringLiteral("CB_CNT_EXC");
    s.defaultFolder = false;
    return s;
}

namespace {
QPushButton *button(QWidget *parent, const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // In a dialog a push button is auto-default, so Enter could press it.
    b->setAutoDefault(false);
    return b;
}
}

// The body reads m_spec, because `spec` has already been moved from.
FolderList::FolderList(FolderListSpec spec, QWidget *parent)
    : QWidget(parent)
    , m_spec(std::move(spec))
{
    G_SEL = new QTableWidget(1, 2, this);
    G_SEL->setObjectName(m_spec.gridName);
    G_SEL->setHorizontalHeaderLabels({QStringLiteral("Código"), m_spec.nameTitle});
    // The least widths return in the minimum size below: 47 + 289 + 20 = 356 pixels.
    FitColumnsToContent(G_SEL, {47, 289});
    G_SEL->verticalHeader()->setVisible(false);
    G_SEL->verticalHeader()->setDefaultSectionSize(20);
    G_SEL->setEditTriggers(QAbstractItemView::NoEditTriggers);
    G_SEL->setSelectionBehavior(QAbstractItemView::SelectRows);
    G_SEL->setSelectionMode(QAbstractItemView::SingleSelection);
    G_SEL->setMinimumSize(47 + 289 + 20, 90);
    B_BUSCAR = button(this, m_spec.searchName, QStringLiteral("&Buscar"));
    B_TODOS = button(this, m_spec.allName, QStringLiteral("&Todos"));
    B_REMOVER = button(this, m_spec.removeName, QStringLiteral("&Remover"));
    CB_ECX = new QCheckBox(QStringLiteral("Exceto Pasta"), this);
    CB_ECX->setObjectName(m_spec.exceptName);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(B_BUSCAR);
    buttons->addWidget(B_TODOS);
    buttons->addWidget(B_REMOVER);
    buttons->addWidget(CB_ECX);
    buttons->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(G_SEL, 1);
    layout->addLayout(buttons);

    connect(B_BUSCAR, &QPushButton::clicked, this, &FolderList::B_BUSCARClick);
    connect(B_TODOS, &QPushButton::clicked, this, &FolderList::B_TODOSClick);
    connect(B_REMOVER, &QPushButton::clicked, this, &FolderList::B_REMOVERClick);
}

void FolderList::setRow(int row, const QString &code, const QString &name)
{
    // The table owns its items and deletes the one a new item replaces.
    G_SEL->setItem(row, 0, new QTableWidgetItem(code));
    G_SEL->setItem(row, 1, new QTableWidgetItem(name));
}

// Rows whose code is missing or blank are skipped, so the blank row yields an empty list. Trimming
// serves only the test; the code is returned as the cell holds it.
QStringList FolderList::Codes() const
{
    QStringList codes;
    for (int r = 0; r < G_SEL->rowCount(); ++r) {
        const QTableWidgetItem *item = G_SEL->item(r, 0);
        if (item && !item->text().trimmed().isEmpty())
            codes << item->text();
    }
    return codes;
}

bool FolderList::Except() const
{
    return CB_ECX->isChecked();
}

QString FolderList::Condition(const QString &column) const
{
    return CodeListCondition(column, Codes(), Except());
}

QString FolderList::Folders(const QString &prefix) const
{
    return FolderCondition(prefix, Codes(), Except());
}

bool FolderList::AddCode(const QString &code)
{
    QSqlQuery q = RunSql(QStringLiteral("Select ") + m_spec.keyColumn + QStringLiteral(", ") + m_spec.nameColumn
                         + QStringLiteral(" FROM ") + m_spec.table + QStringLiteral(" Where (") + m_spec.keyColumn
                         + QStringLiteral(" = ") + SqlQuote(code) + QStringLiteral(")"));
    if (!q.next())
        return false;
    // The row shows the key as the register returns it, not the text passed in.
    const QString key = FieldText(q, 0);
    const QString name = FieldText(q, 1);
    // The list keeps one empty row when it holds nothing; that row is filled first.
    const QTableWidgetItem *first = G_SEL->item(0, 0);
    // With one row holding "001", the new row is 1; with one blank row, row 0 is reused; with no
    // rows at all, row 0 is inserted.
    int row = 0;
    if (G_SEL->rowCount() != 1 || (first && !first->text().isEmpty())) {
        row = G_SEL->rowCount();
        G_SEL->insertRow(row);
    }
    setRow(row, key, name);
    G_SEL->setCurrentCell(row, 0);
    return true;
}

// Reads PAR and PMV whatever the spec names, and overwrites row 0, so it belongs before any code
// is added.
void FolderList::LoadDefaultFolder()
{
    QSqlQuery q = RunSql(QStringLiteral("Select PAR.COD, PAR.ID_PMV, PMV.ID_PMV, PMV.NOM From PAR, PMV Where "
                                        "(PAR.ID_PMV = PMV.ID_PMV) and (PAR.COD = '000')"));
    if (q.next() && !q.value(2).isNull() && !FieldText(q, 2).trimmed().isEmpty()) {
        if (G_SEL->rowCount() == 0)
            G_SEL->setRowCount(1);
        setRow(0, FieldText(q, 2), FieldText(q, 3));
    }
}

void FolderList::B_BUSCARClick()
{
    if (!m_picker)
        return;
    try {
        const QString code = m_picker();
        if (!code.isEmpty())
            AddCode(code);
    } catch (const DbError &e) {
        ShowError(e.message());
    }
}

void FolderList::B_TODOSClick()
{
    G_SEL->clearContents();
    G_SEL->setRowCount(1);
}

void FolderList::B_REMOVERClick()
{
    if (G_SEL->rowCount() > 1) {
        // currentRow is -1 when no cell is current; the first row then goes.
        const int row = std::max(0, G_SEL->currentRow());
        G_SEL->removeRow(row);
    } else {
        // The last row is blanked instead of removed, which keeps the row AddCode fills first.
        G_SEL->clearContents();
        G_SEL->setRowCount(1);
    }
}
