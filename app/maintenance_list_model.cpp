// The maintenance forms' shared services and the model behind their list grid.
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

// ---------------------------------------------------------------------------
// Shared services
// ---------------------------------------------------------------------------

bool IsUnreferenced(const QString &column, const QString &key, const QString &table, bool lockingRead)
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
    // Shared locks on what was found, and on the gaps where a new reference
    // would go, until the unit of work ends: no other station references the
    // row between this answer and the deletion.
    if (lockingRead)
        sql += QStringLiteral(" lock in share mode");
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

FieldSpec MakeField(const QString &name, const QString &column, const QString &label, FieldKind kind, int row, int col,
                    int span)
{
    FieldSpec f;
    f.name = name;
    f.column = column;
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
