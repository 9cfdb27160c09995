#pragma once
// The rows of a maintenance form's list grid.
#include "app/maintenance_services.h"
#include "app/register_description.h"
#include "common/unit_of_work.h"
#include "common/report/list_sums_pass.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

class RowSource;
class QSqlQuery;
class QSqlRecord;

// Whether a list's reading failed because the server refused the statement
// as written (a name it does not know, a rule the statement breaks), so that
// the list may be read without what the template added to it. Never a lost
// or cut answer, a statement interrupted, a lock given up on, nor anything
// the client library says of its own: such a failure tells nothing of the
// statement, and a list read without its rows' digests after it would act
// on rows it cannot check.
bool ListStatementRefused(const DbError &e);

// ---------------------------------------------------------------------------
// The list grid's rows
// ---------------------------------------------------------------------------

// The list query's rows as the grid shows them. Values are kept as the server
// gave them and formatted only when painted. A list read from its statement
// (FillFromStatement) that is longer than one page is never held whole: the
// search reads its keys in the list's order, with their count and sums, once
// and in one consistent snapshot; the rows are read by those keys a page at a
// time as the grid shows them, a few pages kept, so a list of a million rows
// costs the memory of its keys and a few thousand rows. The keys are the
// list's set until the next search: a row another station deletes meanwhile
// shows as gone (IsGone: its key alone, greyed, no computed cell or colour of
// the form's asked for it), one it changes shows what is stored, one it
// inserts appears at the next search; the count and sums stay those of the set.
// Every row comes with the digest of the register's row (SetRowDigest), read
// by the statement that reads its cells: what a command on it checks against.
class MaintenanceListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kPageRows = 500; // rows of a page; a list up to this long is read whole
    static constexpr int kPagesKept = 8;
    static constexpr int kPagesReadAgain = 2; // the pages shown last, read again by RereadRows

    explicit MaintenanceListModel(QList<GridColumn> columns, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Empties the list: one data row of empty cells.
    void Clear();
    // Reads `query` from its current row to its end (a DataQuery positioned
    // on its first row). Returns the 1-based row whose cell 0 equals
    // `rememberedKey`, or 1.
    int Fill(QSqlQuery &query, bool positionedOnFirst, const QString &rememberedKey);
    // Lists the rows of `statement`. In one consistent snapshot the server
    // counts them, with `aggregates` (expressions over the statement's
    // columns, see Aggregates), and gives their keys (`tiebreak`, a unique
    // column such as "LAN.ID_LAN", in the statement's order made total by
    // it); up to kPageRows rows are read whole by the statement itself in the
    // same snapshot, a longer list by its keys a page at a time. A statement
    // the server cannot count, or that cannot be read by key, is read whole.
    // Returns the row of `rememberedKey` as Fill does.
    int FillFromStatement(const QString &statement, const QString &tiebreak, const QString &rememberedKey,
                          const QStringList &aggregates = {});
    // Whether the list reads its rows by key, in pages: a long list since
    // its search, a short one since RereadRows.
    bool Paged() const { return m_paged; }
    // The keys of the listed set in the list's order: the search's keys of a
    // list read by key, the key column of each row of a list read whole (the
    // first grid column when the rows lack the key column). What a run over
    // the whole list ("Baixar Lote") works on.
    QStringList SetKeys() const;
    // The expression (RowDigestExpression of the register's table) read
    // with every row by the statement that reads its cells, from the next
    // FillFromStatement on: what the list showed of each row. Empty: none.
    void SetRowDigest(const QString &expression) { m_digestExpression = expression; }
    // The digest read with data row `row` (empty when the list read none,
    // or the row is gone).
    QString RowDigest(int row) const;
    // Data row `row`, listed with digest `listed`, was just written by this
    // station's own save, whose unit of work read the register's row as it
    // wrote it (`written`): the row takes that digest and stands for the row
    // as now stored. A row read again since the save (its digest no longer
    // `listed`) keeps what that reading gave it, cells and digest of one
    // statement. False when nothing was taken.
    bool TakeOwnWrite(int row, const QString &listed, const QString &written);
    // Each key of SetKeys() with the digest of its row as the list read it
    // (empty for a gone row). A long list's rows never shown were seen only
    // through the count, the sums and the checksum of the set's rows read
    // with them (ListRowsChecksum): their digests are read now with those, in
    // one snapshot, by the list's own statement (a row that no longer answers
    // the search gets none). `state`: Moved when any of them moved since the
    // list last read them, NotVouchedFor when the list read no digests or has
    // no sums; those rows then lack one. Throws DbError.
    QList<ListedRow> SetListedRows(ListedSetState *state = nullptr) const;
    // Of `keys`, those whose rows the list's statement gives now, its
    // search's conditions kept (none when the list cannot be read by key).
    // Throws DbError.
    QStringList KeysAnsweringSearch(const QStringList &keys) const;
    // The listed set's rows, in the list's order, for a report or an export:
    // read forward by key in groups, once (a key whose row is gone gives its
    // key alone), or the rows held for a list read whole. Null when the list
    // was not filled from a statement.
    std::unique_ptr<RowSource> SetRows() const;
    // The statement the list was last filled from (empty after Fill).
    QString Statement() const { return m_statement; }
    // Whether data row `row` was deleted since the search read the list's keys.
    bool IsGone(int row) const;
    // The value of query column `field` in data row `row` as the list holds
    // it, without reading the row's page (invalid when it is not held).
    QVariant HeldValue(const QString &field, int row) const;
    // Whether data row `row` has its values: false for a gone row and for one
    // whose page the server could not give. Computed cells and row colours
    // are asked only for a row that has them; the others show empty cells.
    bool HasValues(int row) const;
    // The aggregates of the last FillFromStatement as the server summed them
    // over every listed row; empty when it could not (Fill, or a statement
    // the server cannot count): the caller sums the rows then.
    const QVariantList &Aggregates() const { return m_aggregates; }
    bool HasAggregates() const { return m_hasAggregates; }
    // Statements run for pages since the last fill (the first one included).
    int PagesRead() const { return m_pagesRead; }
    // Reads again, in one consistent snapshot, the pages kept and the count
    // and sums of the set, as now stored (a row settled or altered by a save
    // shows its new values, a row gone counts nothing); a page not kept is
    // read when shown. The set stays the search's: a row inserted meanwhile
    // waits for the next search. A list read whole is from then on read by
    // the keys of its rows, as a long one (unless its rows have no key of
    // their own: it then keeps its rows and sums). With `sumsOffPath`, the
    // count and sums of a set longer than SumsOffPathFrom() are read by a
    // pass of their own, with the pages kept, while the form goes on
    // (SumsPending until it ends and the sums-read callback runs). Throws
    // DbError; nothing changes then. False when nothing was read again (a
    // list not filled from a statement, or whose rows have no key).
    bool RereadRows(bool sumsOffPath = false);
    // The set's rows as now stored for a print, read forward by key and
    // summed as they are read (the aggregates of the search), with the rows
    // of the pages shown last kept as they go by (not for rows that carry
    // digests, which the print does not read: their pages are read again
    // when shown): one reading of the set for the print, its totals and the
    // list. Null when the set cannot be
    // read so (no aggregates, no key, or a sum the rows cannot make): the
    // caller reads it again with RereadRows first.
    std::unique_ptr<KeyedRowSource> SummedSetRows();
    // Takes the count, sums and kept pages of `rows` (from SummedSetRows)
    // once it has read every row, as RereadRows takes its reading. False,
    // with nothing taken, when it has not.
    bool TakeReading(const KeyedRowSource &rows);
    // The one way a list's set reaches a print or an export: every list's
    // "Imprimir" hands its rows over through here. When the list holds the
    // set of `searched` (the last search's statement), `print` gets that
    // set's rows in the list's order as now stored, read once and summed as
    // they are read (SummedSetRows; else read again first with RereadRows;
    // a list whose rows cannot be read by key has its statement read again):
    // a row another station deleted since the search is passed over (not
    // laid out, counted or summed), and the count and sums the list then
    // holds are those of the rows printed. `totalsRead` runs whenever they
    // were taken, before the report lays out its summary: the form shows
    // them beside the list and hands them to the print. A list whose rows
    // are all gone since is not printed: the clerk is told there is nothing
    // to print, as for an empty list, and the list shows its rows gone.
    // A list not of `searched` (none searched yet, or filled otherwise)
    // prints `otherwise` read as now stored. Throws DbError.
    void PrintSet(const QString &searched, const QString &otherwise, const std::function<void()> &totalsRead,
                  const std::function<void(RowSource &rows)> &print);
    // Whether a pass started by RereadRows is still reading the set's sums.
    bool SumsPending() const { return bool(m_sumsPass); }
    // Waits for a pass of RereadRows still reading the set's sums and takes
    // what it read now, as its end would (the sums-read callback included):
    // what is compared with the store next is the reading after this
    // station's own save, never the one from before it.
    void TakePendingSums();
    // Runs once a pass of RereadRows has ended: true when the sums and the
    // pages it read were taken, false when it failed (nothing was taken).
    void SetSumsRead(std::function<void(bool ok)> done) { m_sumsRead = std::move(done); }
    // Sets longer than this have their sums read off the clerk's path: one
    // statement of the sums' reading covers as many keys.
    static constexpr qsizetype kSumsOffPathFrom = 10000;
    qsizetype SumsOffPathFrom() const { return m_sumsOffPathFrom; }
    void SetSumsOffPathFrom(qsizetype rows) { m_sumsOffPathFrom = rows; }
    // The rows the last reading of the sums counted (the search's, or
    // RereadRows'): the set's rows still stored.
    qint64 AggregatedRows() const { return m_aggregatedRows; }

    bool HasRows() const { return m_count > 0; }
    int DataRows() const { return m_count; }
    // Grid numbering: row 0 the titles, 1.. data.
    QString Cell(int column, int row) const;
    // The value of query column `field` in data row `row` (invalid when unknown).
    QVariant Value(const QString &field, int row) const;
    // Sets query column `field` of data row `row` (a column the query lacks
    // is added). Kept when the row's page is read again.
    void SetValue(const QString &field, int row, const QVariant &value);
    const QList<GridColumn> &Columns() const { return m_columns; }
    // The text colour of data row `row` (1-based); an invalid colour keeps
    // the grid's own. Shown through the foreground role.
    void SetRowColour(std::function<QColor(int row)> colour) { m_rowColour = std::move(colour); }
    // Cells the form works out from a row's other values (read with Value),
    // asked for when shown or read: query columns `fields` (upper case, added
    // when the query lacks them) then answer `cell` unless SetValue set them.
    void SetComputedCells(const QStringList &fields,
                          std::function<QVariant(const QString &field, int row)> cell);

private:
    struct Page {
        QList<QVariantList> rows;
        quint64 used = 0;
    };
    int fieldIndex(const QString &field) const;
    void takeLayout(const QSqlRecord &record);
    int rowOfKey(const QString &rememberedKey) const;
    // The values of data row `row` (1-based), its page read when not kept;
    // nullptr outside the list or when the page cannot be read.
    const QVariantList *rowValues(int row) const;
    QVariant valueAt(int row, int field) const;
    void resetRows();
    // Reads the rows of page `number` of a list read by key, in the keys'
    // order (a gone row is an empty list of values); `layout` takes the
    // columns from it (the first page of a search).
    QList<QVariantList> readPage(int number, bool layout) const;
    // The rows of `keys` from what was read of them, in the keys' order.
    QList<QVariantList> rowsInKeyOrder(RowsOfKeys &found, const QStringList &keys) const;
    // A list read whole becomes a list read by the keys of its rows; false
    // when its rows have no unique key of their own.
    bool readWholeListByKey();
    void startSumsPass();
    QList<int> shownPages() const; // the kPagesReadAgain pages shown last
    void takeSums();
    std::function<QColor(int row)> m_rowColour;

    QList<GridColumn> m_columns;
    QList<int> m_columnField;           // grid column -> index in the row values
    QHash<QString, int> m_fieldIndex;   // upper-case query column -> index
    // The rows held: the whole list as page 0, or the pages of a paged list
    // last shown (page number -> rows).
    mutable QHash<int, Page> m_pages;
    mutable quint64 m_useClock = 0;
    mutable int m_pagesRead = 0;
    QHash<int, QHash<int, QVariant>> m_edits; // row -> value index -> value set by SetValue
    int m_count = 0;
    bool m_paged = false;
    QStringList m_keys;    // the set of a list read by key, in its order
    int m_keyField = -1;   // value index of the key column
    QString m_statement;
    // The statement read for the rows: m_statement with the digest column.
    QString m_rowStatement;
    QString m_digestExpression;
    QString m_tiebreak;
    QVariantList m_aggregates;
    bool m_hasAggregates = false;
    QStringList m_aggregateExpressions; // what the search summed, summed again by RereadRows
    qint64 m_aggregatedRows = 0;
    // The checksum of the set's rows as the list statement gives them, read
    // with the count and sums (the search's, or RereadRows'), and the columns
    // of the statement it covers.
    std::optional<ListRowsChecksum> m_checksum;
    QStringList m_checksumColumns;
    int m_rowWidth = 0; // a list read whole then by key: the values of its statement's columns alone
    qsizetype m_sumsOffPathFrom = kSumsOffPathFrom;
    std::unique_ptr<ListSumsPass> m_sumsPass;
    quint64 m_sumsPasses = 0;
    std::function<void(bool ok)> m_sumsRead;
    QStringList m_computedFields;
    std::function<QVariant(const QString &field, int row)> m_computedCell;
};
