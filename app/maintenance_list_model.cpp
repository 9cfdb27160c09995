// The model behind the maintenance forms' list grid.
#include "maintenance_form.h"

#include "app/access_control.h"
#include "app/data_module.h"
#include "app/record_lookup.h"
#include "common/app_state.h"
#include "common/clock.h"
#include "common/db.h"
#include "common/errors.h"
#include "common/report/report_preview.h"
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
#include <QSet>
#include <QSignalBlocker>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "common/report/report_preview.h"
#include "common/report/list_pages.h"
#include "common/report/row_source.h"

// ---------------------------------------------------------------------------
// List model
// ---------------------------------------------------------------------------

bool ListStatementRefused(const DbError &e)
{
    if (e.isServerAway() || e.failure() == DbFailure::Busy)
        return false;
    bool ok = false;
    const int code = e.nativeCode().trimmed().toInt(&ok);
    // The client library's numbers (2000-2999) speak of the connection and
    // of the answer's packets, not of the statement.
    if (!ok || code < 1000 || (code >= 2000 && code < 3000))
        return false;
    switch (code) {
    case 1028: // sort aborted
    case 1317: // the statement was interrupted (Kill Query)
    case 1969: // max_statement_time
    case 3024: // max_execution_time
        return false;
    default:
        return true;
    }
}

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
    return qMax(1, m_count);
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
        if (index.row() >= m_count)
            return {};
        if (IsGone(index.row() + 1))
            return QVariant(QColor(Qt::gray));
        // The form's colour reads the row's values: a row without them keeps the grid's own.
        if (!m_rowColour || !HasValues(index.row() + 1))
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

void MaintenanceListModel::resetRows()
{
    m_pages.clear();
    m_edits.clear();
    m_count = 0;
    m_paged = false;
    m_keys.clear();
    m_keyField = -1;
    m_statement.clear();
    m_rowStatement.clear();
    m_tiebreak.clear();
    m_aggregates.clear();
    m_hasAggregates = false;
    m_aggregateExpressions.clear();
    m_aggregatedRows = 0;
    m_checksum.reset();
    m_checksumColumns.clear();
    m_pagesRead = 0;
    m_rowWidth = 0;
    m_sumsPass.reset();
}

void MaintenanceListModel::Clear()
{
    beginResetModel();
    resetRows();
    endResetModel();
}

int MaintenanceListModel::fieldIndex(const QString &field) const
{
    return m_fieldIndex.value(field.toUpper(), -1);
}

void MaintenanceListModel::takeLayout(const QSqlRecord &record)
{
    m_fieldIndex.clear();
    for (int i = 0; i < record.count(); ++i) {
        // "Select CID.*, CID_TIP.DES" names its columns without the table;
        // the first of two equal names wins, as a lookup by name does.
        const QString name = record.fieldName(i).toUpper();
        if (!m_fieldIndex.contains(name))
            m_fieldIndex.insert(name, i);
    }
    for (int c = 0; c < m_columns.size(); ++c)
        m_columnField[c] = fieldIndex(m_columns.at(c).field);
}

namespace {

QList<QVariantList> ReadRows(QSqlQuery &query, bool positionedOnFirst)
{
    QList<QVariantList> rows;
    const int fields = query.record().count();
    if (query.size() > 0)
        rows.reserve(query.size());
    bool more = positionedOnFirst && query.isActive() && query.isValid();
    while (more) {
        QVariantList row;
        row.reserve(fields);
        for (int i = 0; i < fields; ++i)
            row.append(query.value(i));
        rows.append(std::move(row));
        more = query.next();
    }
    return rows;
}

} // namespace

int MaintenanceListModel::rowOfKey(const QString &rememberedKey) const
{
    const int keyField = m_columnField.value(0, -1);
    if (rememberedKey.isEmpty() || keyField < 0)
        return 1;
    const bool plainKey = m_columns.isEmpty() || m_columns.first().format.kind == FieldFormat::Kind::AsStored;
    const auto matches = [&](const QVariant &v) {
        return (plainKey ? DisplayText(v) : m_columns.first().format.apply(v)) == rememberedKey;
    };
    int selected = 1;
    if (!m_paged) {
        const QList<QVariantList> rows = m_pages.value(0).rows;
        for (int r = 0; r < rows.size(); ++r)
            if (matches(rows.at(r).value(keyField)))
                selected = r + 1;
        return selected;
    }
    // A key column shown as stored is found among the set's keys; any other
    // first column is read forward by key, once.
    const QString keyName = m_tiebreak.section(QLatin1Char('.'), -1);
    if (plainKey && m_columns.first().field.compare(keyName, Qt::CaseInsensitive) == 0) {
        for (qsizetype r = m_keys.size() - 1; r >= 0; --r)
            if (m_keys.at(r).trimmed() == rememberedKey.trimmed())
                return int(r) + 1;
        return selected;
    }
    KeyedRowSource rows(m_statement, m_tiebreak, m_keys, kPageRows);
    const QString firstField = m_columns.first().field;
    for (int r = 1; rows.next(); ++r)
        if (matches(rows.value(firstField)))
            selected = r;
    m_pagesRead += rows.GroupsRead();
    return selected;
}

int MaintenanceListModel::Fill(QSqlQuery &query, bool positionedOnFirst, const QString &rememberedKey)
{
    beginResetModel();
    resetRows();
    takeLayout(query.record());
    Page &whole = m_pages[0];
    whole.rows = ReadRows(query, positionedOnFirst);
    m_count = int(whole.rows.size());
    const int selected = rowOfKey(rememberedKey);
    endResetModel();
    return selected;
}

int MaintenanceListModel::FillFromStatement(const QString &statement, const QString &tiebreak,
                                            const QString &rememberedKey, const QStringList &aggregates)
{
    beginResetModel();
    resetRows();
    int selected = 1;
    try {
        m_statement = statement;
        m_tiebreak = tiebreak;
        // The digest of each row comes with its cells, from one statement:
        // no other station's save lands between what the list shows and
        // what it keeps of the row.
        if (!m_digestExpression.isEmpty())
            m_rowStatement = ListStatementWithColumn(statement, m_digestExpression, kListDigestField);
        if (m_rowStatement.isEmpty())
            m_rowStatement = statement;
        const bool keyed = !ListKeyStatement(statement, tiebreak).isEmpty();
        std::optional<QSqlQuery> whole;
        // The count, the sums and the keys (or the short list's rows) are
        // read in one snapshot: they describe one and the same set.
        InConsistentSnapshot([&] {
            std::optional<ListAggregates> counted;
            bool countable = true;
            if (keyed && !aggregates.isEmpty()) {
                try {
                    // With the count and sums, the checksum of the rows as the
                    // statement reads them: what vouches for the rows a long
                    // list never shows (SetListedRows). Over the statement's
                    // own columns, not the digests: a second Md5 of every row
                    // would double what the first screen waits for.
                    if (m_rowStatement != statement) {
                        try {
                            const QStringList columns = ListColumnNames(statement);
                            counted = ReadListAggregates(statement,
                                                         aggregates + QStringList{ListChecksumAggregate(columns)});
                            m_checksum = ListRowsChecksum{counted->rows, counted->values.takeLast().toULongLong()};
                            m_checksumColumns = columns;
                        } catch (const DbError &e) {
                            // The register's table named otherwise: no digest to sum.
                            if (e.isServerAway())
                                throw;
                            counted.reset();
                        }
                    }
                    if (!counted)
                        counted = ReadListAggregates(statement, aggregates);
                } catch (const DbError &e) {
                    if (!ListStatementRefused(e))
                        throw;
                    // Two columns of one name cannot be summed from outside:
                    // the list is read whole and its rows summed by the form.
                    countable = false;
                }
            }
            if (keyed && countable && (!counted || counted->rows > kPageRows)) {
                try {
                    QStringList keys = ReadListKeys(statement, tiebreak);
                    if (keys.size() > kPageRows) {
                        m_keys = std::move(keys);
                        m_paged = true;
                    }
                } catch (const DbError &e) {
                    if (!ListStatementRefused(e))
                        throw;
                    // A tiebreak the statement does not know (its table under
                    // another name): the list is read whole, as the statement gives it.
                }
            }
            if (counted) {
                m_aggregates = counted->values;
                m_hasAggregates = true;
                m_aggregateExpressions = aggregates;
                m_aggregatedRows = counted->rows;
            }
            if (!m_paged) {
                try {
                    whole = RunSql(m_rowStatement);
                } catch (const DbError &e) {
                    // A statement that names the register's table otherwise
                    // is listed without the digests; a lost or cut answer is
                    // a lost connection, told as such.
                    if (!ListStatementRefused(e) || m_rowStatement == statement)
                        throw;
                    m_rowStatement = statement;
                    whole = RunSql(statement);
                }
            }
            ++m_pagesRead;
        });
        if (m_paged) {
            m_count = int(m_keys.size());
            Page &first = m_pages[0];
            first.rows = readPage(0, true);
            first.used = ++m_useClock;
            ++m_pagesRead;
        } else {
            takeLayout(whole->record());
            whole->next();
            Page &all = m_pages[0];
            all.rows = ReadRows(*whole, whole->isValid());
            m_count = int(all.rows.size());
        }
        selected = rowOfKey(rememberedKey);
    } catch (...) {
        resetRows();
        endResetModel();
        throw;
    }
    endResetModel();
    return selected;
}

QList<QVariantList> MaintenanceListModel::readPage(int number, bool layout) const
{
    const QStringList keys = m_keys.mid(qsizetype(number) * kPageRows, kPageRows);
    RowsOfKeys found;
    try {
        found = ReadRowsOfKeys(m_rowStatement, m_tiebreak, keys);
    } catch (const DbError &e) {
        // Only the first page tells whether the statement reads the digests,
        // and only by the server's refusal of it.
        if (!layout || !ListStatementRefused(e) || m_rowStatement == m_statement)
            throw;
        const_cast<MaintenanceListModel *>(this)->m_rowStatement = m_statement;
        found = ReadRowsOfKeys(m_statement, m_tiebreak, keys);
    }
    if (layout) {
        auto *self = const_cast<MaintenanceListModel *>(this);
        self->takeLayout(found.record);
        self->m_keyField = fieldIndex(m_tiebreak.section(QLatin1Char('.'), -1));
        if (m_keyField < 0)
            self->m_keyField = fieldIndex(kListKeyField);
    }
    return rowsInKeyOrder(found, keys);
}

QList<QVariantList> MaintenanceListModel::rowsInKeyOrder(RowsOfKeys &found, const QStringList &keys) const
{
    QList<QVariantList> rows;
    rows.reserve(keys.size());
    for (const QString &key : keys) {
        QVariantList row = found.rows.take(key); // a gone row: no values
        // The key read again after the statement's columns stays out of a
        // list laid out by its statement: a column the form added is there.
        if (m_rowWidth > 0 && row.size() > m_rowWidth)
            row.resize(m_rowWidth);
        rows.append(std::move(row));
    }
    return rows;
}

const QVariantList *MaintenanceListModel::rowValues(int row) const
{
    if (row < 1 || row > m_count)
        return nullptr;
    if (!m_paged) {
        const auto whole = m_pages.constFind(0);
        return whole == m_pages.constEnd() || row > whole->rows.size() ? nullptr : &whole->rows.at(row - 1);
    }
    const int number = (row - 1) / kPageRows;
    auto found = m_pages.find(number);
    if (found == m_pages.end()) {
        Page page;
        try {
            page.rows = readPage(number, false);
        } catch (const DbError &) {
            // Painting cannot stop at a lost page: its cells stay empty.
            return nullptr;
        }
        ++m_pagesRead;
        while (m_pages.size() >= kPagesKept) {
            auto oldest = m_pages.begin();
            for (auto it = m_pages.begin(); it != m_pages.end(); ++it)
                if (it->used < oldest->used)
                    oldest = it;
            m_pages.erase(oldest);
        }
        found = m_pages.insert(number, std::move(page));
    }
    found->used = ++m_useClock;
    const int inPage = (row - 1) % kPageRows;
    return inPage < found->rows.size() ? &found->rows.at(inPage) : nullptr;
}

bool MaintenanceListModel::readWholeListByKey()
{
    // Its rows as the search read them give the set: a list of any length
    // then shows what a save made of it, by the same reading by key.
    if (m_statement.isEmpty() || m_count == 0 || ListRowsOfKeysStatement(m_statement, m_tiebreak, {}).isEmpty())
        return false;
    // A statement the server refused with the digests names the register's
    // table otherwise: it knows its key by that name no better.
    if (!m_digestExpression.isEmpty() && m_rowStatement == m_statement)
        return false;
    const int keyField = fieldIndex(m_tiebreak.section(QLatin1Char('.'), -1));
    if (keyField < 0)
        return false;
    const QList<QVariantList> &rows = m_pages[0].rows;
    QStringList keys;
    keys.reserve(rows.size());
    QSet<QString> seen;
    for (const QVariantList &row : rows) {
        const QString key = row.value(keyField).toString();
        if (key.isEmpty() || seen.contains(key))
            return false;
        seen.insert(key);
        keys << key;
    }
    m_keys = std::move(keys);
    m_keyField = keyField;
    m_rowWidth = int(rows.first().size());
    m_paged = true;
    return true;
}

bool MaintenanceListModel::RereadRows(bool sumsOffPath)
{
    if (!m_paged && !readWholeListByKey())
        return false;
    const bool offPath = sumsOffPath && m_hasAggregates && m_keys.size() > m_sumsOffPathFrom;
    // The rows shown and the sums under them read at one moment: another
    // station's save lands in both or in neither.
    QHash<int, Page> pages;
    std::optional<ListAggregates> counted;
    std::optional<ListRowsChecksum> checksum;
    // A save costs a page or two, not every page kept for scrolling.
    const QList<int> shown = shownPages();
    InConsistentSnapshot([&] {
        if (m_hasAggregates && !offPath) {
            counted = ReadListAggregatesOfKeys(m_statement, m_tiebreak, m_keys, m_aggregateExpressions);
            if (m_checksum)
                checksum = ReadListRowsOfKeys(m_statement, m_tiebreak, m_keys, m_checksumColumns);
        }
        for (int number : std::as_const(shown)) {
            const auto it = m_pages.constFind(number);
            Page page;
            page.rows = readPage(it.key(), false);
            page.used = it->used;
            pages.insert(it.key(), std::move(page));
            ++m_pagesRead;
        }
    });
    m_pages = std::move(pages);
    // A pass still reading an older moment is of no use now.
    m_sumsPass.reset();
    if (counted) {
        m_aggregates = counted->values;
        m_aggregatedRows = counted->rows;
    }
    if (checksum)
        m_checksum = checksum;
    if (offPath)
        startSumsPass();
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    return true;
}

std::unique_ptr<KeyedRowSource> MaintenanceListModel::SummedSetRows()
{
    if (!m_hasAggregates || m_statement.isEmpty() || (!m_paged && !readWholeListByKey()))
        return nullptr;
    // The set's statement without the rows' digests: a digest of every row of
    // a long set would cost the print a good part of its reading again.
    auto rows = std::make_unique<KeyedRowSource>(m_statement, m_tiebreak, m_keys);
    if (!rows->SumAlong(m_aggregateExpressions))
        return nullptr;
    // A pass still reading the sums after a save reads the set a second
    // time beside this reading, which sums it too: it ends now, and its end
    // is no longer awaited. Until the reading is taken (or the list read
    // again when the print stops short) the sums stay pending.
    if (m_sumsPass) {
        m_sumsPass->Stop();
        ++m_sumsPasses;
    }
    rows->ReadAhead();
    // Rows read without their digests are not kept for the list (TakeReading).
    if (m_rowStatement == m_statement)
        for (int number : shownPages())
            rows->KeepRows(qsizetype(number) * kPageRows, kPageRows);
    return rows;
}

bool MaintenanceListModel::TakeReading(const KeyedRowSource &rows)
{
    const std::optional<ListAggregates> sums = rows.Sums();
    if (!sums)
        return false;
    QHash<int, Page> pages;
    // A list whose rows carry their digests reads its pages again when shown,
    // cells and digests by one statement; the print's reading had no digests.
    const QList<int> kept = m_rowStatement == m_statement ? shownPages() : QList<int>();
    for (int number : kept) {
        Page page;
        const qsizetype from = qsizetype(number) * kPageRows;
        const qsizetype end = qMin(m_keys.size(), from + kPageRows);
        page.rows.reserve(end - from);
        for (qsizetype at = from; at < end; ++at) {
            QVariantList row = rows.KeptRows().value(at);
            if (m_rowWidth > 0 && row.size() > m_rowWidth)
                row.resize(m_rowWidth);
            page.rows.append(std::move(row));
        }
        page.used = m_pages.value(number).used;
        pages.insert(number, std::move(page));
    }
    m_pages = std::move(pages);
    // A pass still reading an older moment is of no use now.
    m_sumsPass.reset();
    m_aggregates = sums->values;
    m_aggregatedRows = sums->rows;
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    return true;
}

void MaintenanceListModel::PrintSet(const QString &searched, const QString &otherwise,
                                    const std::function<void()> &totalsRead,
                                    const std::function<void(RowSource &rows)> &print)
{
    std::optional<QSqlQuery> query;
    std::unique_ptr<RowSource> rows;
    KeyedRowSource *summed = nullptr;
    bool taken = false;
    const auto reread = [&] {
        // A list that cannot be read again keeps its rows and their totals.
        const bool read = RereadRows(false);
        if (read && totalsRead)
            totalsRead();
        return read;
    };
    const bool ofTheSet = !searched.isEmpty() && m_statement == searched;
    if (ofTheSet) {
        // Read once, as now stored, and summed as read: the totals printed,
        // and those beside the list, are of the rows printed (a pass still
        // reading the sums after a save gives way to this reading). They are
        // whole once the last row is read, before the report lays out its
        // summary.
        std::unique_ptr<KeyedRowSource> keyed = SummedSetRows();
        if (keyed) {
            summed = keyed.get();
            keyed->OnEnd([this, summed, &taken, &totalsRead] {
                taken = TakeReading(*summed);
                if (taken && totalsRead)
                    totalsRead();
            });
            rows = std::move(keyed);
        } else if (reread()) {
            rows = SetRows();
        }
        // Otherwise the rows cannot be read by key (the statement unites
        // rows, or they have no key of their own): the rows the list holds
        // could not tell one deleted since, and the statement is read again
        // instead, as the search it is.
    }
    if (!rows) {
        query = RunSql(otherwise);
        rows = std::make_unique<QueryRowSource>(*query);
    }
    // A row another station deleted since the search is neither printed nor
    // counted: the print lists what it has values of.
    StoredRows stored(*rows);
    if (ofTheSet && HasRows() && !stored.Any())
        ShowWarning(kNothingToPrintMessage);
    else
        print(stored);
    // A report that stopped short of the last row summed part of the set:
    // the list and its totals are read again as stored.
    if (summed && !taken)
        reread();
}

QList<int> MaintenanceListModel::shownPages() const
{
    // The pages shown last are read again; the others are dropped, to be
    // read as stored when shown.
    QList<int> shown = m_pages.keys();
    std::sort(shown.begin(), shown.end(),
              [this](int a, int b) { return m_pages.value(a).used > m_pages.value(b).used; });
    return shown.mid(0, kPagesReadAgain);
}

void MaintenanceListModel::startSumsPass()
{
    // The pages shown now are read again with the sums: until the pass ends
    // they show the reading above, then the pass's one with its totals.
    QHash<int, QStringList> pageKeys;
    for (auto it = m_pages.cbegin(); it != m_pages.cend(); ++it)
        pageKeys.insert(it.key(), m_keys.mid(qsizetype(it.key()) * kPageRows, kPageRows));
    const quint64 pass = ++m_sumsPasses;
    m_sumsPass = std::make_unique<ListSumsPass>(m_statement, m_tiebreak, m_keys, m_aggregateExpressions,
                                                std::move(pageKeys), MainDb(), this, [this, pass] {
                                                    if (m_sumsPass && pass == m_sumsPasses)
                                                        takeSums();
                                                }, m_rowStatement,
                                                m_checksum ? m_checksumColumns : QStringList());
}

void MaintenanceListModel::TakePendingSums()
{
    if (m_sumsPass)
        takeSums();
}

void MaintenanceListModel::takeSums()
{
    const std::unique_ptr<ListSumsPass> pass = std::move(m_sumsPass);
    ListSumsPass::Result &read = pass->Wait();
    if (read.ok) {
        for (auto it = read.pages.begin(); it != read.pages.end(); ++it) {
            const auto kept = m_pages.find(it.key());
            if (kept != m_pages.end())
                kept->rows = rowsInKeyOrder(*it, m_keys.mid(qsizetype(it.key()) * kPageRows, kPageRows));
        }
        m_aggregates = read.sums.values;
        m_aggregatedRows = read.sums.rows;
        if (read.checksum)
            m_checksum = read.checksum;
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }
    if (m_sumsRead)
        m_sumsRead(read.ok);
}


bool MaintenanceListModel::IsGone(int row) const
{
    if (!m_paged || row < 1 || row > m_count)
        return false;
    const QVariantList *values = rowValues(row);
    return values && values->isEmpty();
}

QVariant MaintenanceListModel::HeldValue(const QString &field, int row) const
{
    if (row < 1 || row > m_count)
        return {};
    if (m_paged && !m_pages.contains((row - 1) / kPageRows))
        return {};
    return valueAt(row, fieldIndex(field));
}

bool MaintenanceListModel::HasValues(int row) const
{
    const QVariantList *values = rowValues(row);
    return values && !values->isEmpty();
}

QStringList MaintenanceListModel::SetKeys() const
{
    if (m_paged)
        return m_keys;
    QStringList keys;
    const int keyField = m_statement.isEmpty() ? -1 : fieldIndex(m_tiebreak.section(QLatin1Char('.'), -1));
    for (int r = 1; r <= m_count; ++r) {
        const QString key = keyField >= 0 ? valueAt(r, keyField).toString().trimmed() : Cell(0, r).trimmed();
        if (!key.isEmpty())
            keys << key;
    }
    return keys;
}

namespace {

// Two sums of one aggregate as the server gave them: a sum added up over
// groups of keys is written as an Amount writes it.
bool SameSum(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    const std::optional<Amount> x = Amount::tryFromSql(a.toString().trimmed());
    const std::optional<Amount> y = Amount::tryFromSql(b.toString().trimmed());
    if (x && y)
        return *x == *y;
    return a.toString().trimmed() == b.toString().trimmed();
}

} // namespace

QString MaintenanceListModel::RowDigest(int row) const
{
    const int field = fieldIndex(kListDigestField);
    return field < 0 || !HasValues(row) ? QString() : valueAt(row, field).toString();
}

bool MaintenanceListModel::TakeOwnWrite(int row, const QString &listed, const QString &written)
{
    const int field = fieldIndex(kListDigestField);
    if (field < 0 || listed.isEmpty() || written.isEmpty() || row < 1 || row > m_count || RowDigest(row) != listed)
        return false;
    // The digest is among the values the list read for the row, on a page it
    // holds (RowDigest just read one it did not).
    const auto page = m_pages.find(m_paged ? (row - 1) / kPageRows : 0);
    const int inPage = m_paged ? (row - 1) % kPageRows : row - 1;
    if (page == m_pages.end() || inPage >= page->rows.size() || field >= page->rows.at(inPage).size())
        return false;
    page->rows[inPage][field] = written;
    return true;
}

QList<ListedRow> MaintenanceListModel::SetListedRows(ListedSetState *state) const
{
    const auto tell = [state](ListedSetState s) {
        if (state)
            *state = s;
    };
    tell(ListedSetState::AsShown);
    const int digestField = fieldIndex(kListDigestField);
    // A list read by its plain statement (the register's table under another
    // name) or by Fill kept no digest: a run would find every row "changed"
    // and say so, or, taking rows as now stored, act on rows the clerk never
    // saw so.
    const bool digested = digestField >= 0 && !m_statement.isEmpty() && m_rowStatement != m_statement;
    QList<ListedRow> listed;
    if (!m_paged) {
        const int keyField = m_statement.isEmpty() ? -1 : fieldIndex(m_tiebreak.section(QLatin1Char('.'), -1));
        for (int r = 1; r <= m_count; ++r) {
            const QString key = keyField >= 0 ? valueAt(r, keyField).toString().trimmed() : Cell(0, r).trimmed();
            if (!key.isEmpty())
                listed.append({key, RowDigest(r)});
        }
        if (!digested && !listed.isEmpty())
            tell(ListedSetState::NotVouchedFor);
        return listed;
    }
    listed.reserve(m_keys.size());
    QStringList unread;
    for (qsizetype at = 0; at < m_keys.size(); ++at) {
        ListedRow row{m_keys.at(at).trimmed(), {}};
        const auto page = m_pages.constFind(int(at / kPageRows));
        if (page == m_pages.constEnd()) {
            unread << m_keys.at(at);
        } else if (digestField >= 0) {
            // A row the list read (or found gone) gives what it read.
            row.digest = page->rows.value(at % kPageRows).value(digestField).toString();
        }
        listed.append(std::move(row));
    }
    if (!digested && !listed.isEmpty()) {
        tell(ListedSetState::NotVouchedFor);
        return listed;
    }
    if (unread.isEmpty())
        return listed;
    // Without sums (and the checksum the search reads with them) the clerk
    // saw nothing of the rows never shown but their number: a row changed
    // since would pass for one the clerk saw.
    if (!m_hasAggregates || !m_checksum) {
        tell(ListedSetState::NotVouchedFor);
        return listed;
    }
    // What the clerk saw of the rows never shown is their share of the count,
    // the sums and the checksum beside the list. Read again with their digests
    // at one moment, by the list's own statement: a set of which a row changed
    // since in anything the list reads of it (its owner, name, figures, due
    // date), or no longer answers the search, has rows the clerk never saw as
    // stored, even when the count and the sums came out alike.
    QHash<QString, QString> read;
    bool stand = true;
    InConsistentSnapshot([&] {
        const ListAggregates now =
            ReadListAggregatesOfKeys(m_statement, m_tiebreak, m_keys, m_aggregateExpressions);
        stand = now.rows == m_aggregatedRows && now.values.size() == m_aggregates.size();
        for (qsizetype i = 0; stand && i < now.values.size(); ++i)
            stand = SameSum(now.values.at(i), m_aggregates.at(i));
        if (stand)
            stand = ReadListRowsOfKeys(m_rowStatement, m_tiebreak, m_keys, m_checksumColumns, kListDigestField,
                                       &read)
                    == *m_checksum;
    });
    if (!stand) {
        tell(ListedSetState::Moved);
        return listed;
    }
    // A row shown keeps the digest the list showed it with.
    for (ListedRow &row : listed)
        if (row.digest.isEmpty())
            row.digest = read.value(row.key);
    return listed;
}

QStringList MaintenanceListModel::KeysAnsweringSearch(const QStringList &keys) const
{
    if (keys.isEmpty() || m_statement.isEmpty() || ListRowsOfKeysStatement(m_statement, m_tiebreak, {}).isEmpty())
        return {};
    QHash<QString, QString> found;
    ReadListRowsOfKeys(m_statement, m_tiebreak, keys, {}, {}, &found);
    return found.keys();
}

std::unique_ptr<RowSource> MaintenanceListModel::SetRows() const
{
    if (m_statement.isEmpty())
        return nullptr;
    if (m_paged) {
        auto rows = std::make_unique<KeyedRowSource>(m_statement, m_tiebreak, m_keys);
        rows->ReadAhead();
        return rows;
    }
    QStringList fields;
    for (auto it = m_fieldIndex.constBegin(); it != m_fieldIndex.constEnd(); ++it) {
        if (fields.size() <= it.value())
            fields.resize(it.value() + 1);
        fields[it.value()] = it.key();
    }
    QList<QVariantList> rows;
    rows.reserve(m_count);
    for (int r = 1; r <= m_count; ++r) {
        QVariantList values = m_pages.value(0).rows.value(r - 1);
        values.resize(fields.size());
        const auto edited = m_edits.constFind(r);
        if (edited != m_edits.constEnd())
            for (auto e = edited->constBegin(); e != edited->constEnd(); ++e)
                values[e.key()] = e.value();
        rows.append(std::move(values));
    }
    return std::make_unique<TableRowSource>(fields, rows);
}

QVariant MaintenanceListModel::valueAt(int row, int field) const
{
    const auto edited = m_edits.constFind(row);
    if (edited != m_edits.constEnd()) {
        const auto v = edited->constFind(field);
        if (v != edited->constEnd())
            return *v;
    }
    const QVariantList *values = rowValues(row);
    if (values && values->isEmpty() && m_paged && field >= 0 && field == m_keyField)
        return m_keys.at(row - 1); // a gone row keeps its key
    if (!values || field < 0 || field >= values->size())
        return {};
    return values->at(field);
}

void MaintenanceListModel::SetComputedCells(const QStringList &fields,
                                            std::function<QVariant(const QString &field, int row)> cell)
{
    m_computedFields.clear();
    for (const QString &f : fields)
        m_computedFields << f.toUpper();
    m_computedCell = std::move(cell);
}

QString MaintenanceListModel::Cell(int column, int row) const
{
    if (row < 1 || row > m_count || column < 0 || column >= m_columns.size())
        return {};
    const GridColumn &c = m_columns.at(column);
    const int f = m_columnField.at(column);
    const bool computed = m_computedCell && m_computedFields.contains(c.field.toUpper());
    if (f < 0 && !computed)
        return {};
    const QVariant value = computed ? Value(c.field, row) : valueAt(row, f);
    if (c.format.kind == FieldFormat::Kind::AsStored)
        return DisplayText(value);
    return c.format.apply(value);
}

QVariant MaintenanceListModel::Value(const QString &field, int row) const
{
    if (row < 1 || row > m_count)
        return {};
    const int f = fieldIndex(field);
    if (m_computedCell && m_computedFields.contains(field.toUpper())) {
        const auto edited = m_edits.constFind(row);
        if (f >= 0 && edited != m_edits.constEnd() && edited->contains(f))
            return edited->value(f);
        // A form works a cell out from values it expects to be there; a row
        // deleted by another station (or on a page the server did not give)
        // has none, and its cell stays empty like the others.
        if (!HasValues(row))
            return {};
        return m_computedCell(field.toUpper(), row);
    }
    return f < 0 ? QVariant() : valueAt(row, f);
}

void MaintenanceListModel::SetValue(const QString &field, int row, const QVariant &value)
{
    if (row < 1 || row > m_count)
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
    m_edits[row][f] = value;
    emit dataChanged(index(row - 1, 0), index(row - 1, columnCount() - 1));
}
