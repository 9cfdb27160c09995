#pragma once
// A list statement read without holding it whole. A search reads, once and
// in one consistent snapshot, the keys of its rows in the list's order (the
// statement's own order made total by a unique column) with their count and
// sums; the rows are then read by those keys, a page at a time, so every row
// of the set is shown once whatever other stations write meanwhile, and any
// page costs one read by key, never a read and sort of the rows before it.
#include "common/amount.h"
#include "common/db.h"
#include "keyed_read_ahead.h"
#include "row_source.h"

#include <QHash>
#include <QList>
#include <QSqlRecord>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

// `statement` with its order made total by `tiebreak` (a unique column, such
// as "LAN.ID_LAN"), limited to `rows` rows from `offset` (0-based). Empty when
// the statement cannot be read in pages (it limits or unites rows itself).
QString ListPageStatement(const QString &statement, const QString &tiebreak, qint64 offset, int rows);

// The row count of `statement` followed by `aggregates` (expressions over the
// statement's columns, as "Sum(SLD)"), in one row.
QString ListAggregateStatement(const QString &statement, const QStringList &aggregates);

// The count and the aggregates of `statement`, read by the server. Throws
// DbError when the server cannot read the statement as a derived table (two
// columns of one name).
struct ListAggregates {
    qint64 rows = 0;
    QVariantList values; // one per aggregate, as the server gave it (Null for none)
};
ListAggregates ReadListAggregates(const QString &statement, const QStringList &aggregates,
                                  const QSqlDatabase &db = MainDb());

// The rows of a list statement in its order, read a page at a time: what a
// report or an export reads of a list too long to hold. Without a tiebreak
// (or for a statement that cannot be paged) the statement is read whole.
class PagedRowSource : public RowSource {
public:
    // Reads the first page (throws DbError as the statement would).
    PagedRowSource(QString statement, QString tiebreak, int pageRows = 5000, QSqlDatabase db = MainDb());
    bool next() override;
    QVariant value(const QString &field) const override;
    bool hasField(const QString &field) const override;
    // Pages read so far (each one statement).
    int PagesRead() const { return m_pagesRead; }

private:
    void readPage();
    QString m_statement;
    QString m_tiebreak;
    int m_pageRows;
    QSqlDatabase m_db;
    QSqlQuery m_query;
    std::unique_ptr<QueryRowSource> m_rows;
    qint64 m_offset = 0;
    int m_inPage = 0;
    int m_pagesRead = 0;
    bool m_whole = false;
    bool m_done = false;
};

// --- lists read by key ------------------------------------------------------

// The column the statements of rows by key add with the key of each row.
inline const QString kListKeyField = QStringLiteral("LISTA_CHAVE");

// The column the list statements read with each row for the digest of the
// register's own row (RowDigestExpression), by the statement that reads its cells.
inline const QString kListDigestField = QStringLiteral("LISTA_RESUMO");

// `statement` with `expression` As `alias` after its own columns (`alone`:
// instead of them), so that the one statement reads it with each row. Empty
// when the statement's columns cannot be told apart from its tables.
QString ListStatementWithColumn(const QString &statement, const QString &expression, const QString &alias,
                                bool alone = false);

// The keys of `statement`'s rows in its order made total by `tiebreak` (a
// unique column, "LAN.ID_LAN"), as the last column. `narrow` selects the key
// alone (after what the ordering names by alias), so the server sorts and
// sends the keys only; otherwise the statement's own columns come before it.
// Empty when the list cannot be read by key (it limits, groups or unites
// rows itself, or has no tiebreak).
QString ListKeyStatement(const QString &statement, const QString &tiebreak, bool narrow = true);

// The rows of `statement` whose `tiebreak` is one of `keys`, in no set order,
// each with its key again as kListKeyField. The search's own conditions go
// (a row changed since the search shows what is stored), joins stay; a
// statement joining tables in its Where keeps its conditions. The key's table
// is read through its primary key (which `tiebreak` must be), so the plan does
// not hang on the table's statistics. Empty when the list cannot be read by
// key.
QString ListRowsOfKeysStatement(const QString &statement, const QString &tiebreak, const QStringList &keys,
                                bool keepConditions = false);

// Runs `read` in one read-only transaction with a consistent snapshot on
// `db`: every statement it runs sees the same committed rows. Inside a unit
// of work on `db` it runs in the unit's own transaction.
void InConsistentSnapshot(const std::function<void()> &read, const QSqlDatabase &db = MainDb());

// The keys of `statement`'s rows in the list's order (ListKeyStatement, the
// narrow statement first). Throws DbError when neither statement is read.
QStringList ReadListKeys(const QString &statement, const QString &tiebreak, const QSqlDatabase &db = MainDb());

// --- what a long list's rows never shown were ---------------------------------

// One order-free checksum of a set of list rows: each row's term (a 32-bit
// CRC of every column the list statement reads of it) summed modulo 2^64,
// with the rows counted. A row
// of the set changed in anything the list reads of it, one gone, or one that
// no longer answers the search moves it; the order of the rows does not.
struct ListRowsChecksum {
    qint64 rows = 0;
    quint64 sum = 0;
    bool operator==(const ListRowsChecksum &o) const { return rows == o.rows && sum == o.sum; }
};

// The columns of `statement`'s rows by name, read without any row.
QStringList ListColumnNames(const QString &statement, const QSqlDatabase &db = MainDb());
// The aggregate (over `statement` as the derived table LISTA, `columns` its
// columns) that gives ListRowsChecksum::sum, for ReadListAggregates beside
// the count: the server sums the same terms ReadListRowsOfKeys adds up.
QString ListChecksumAggregate(const QStringList &columns);

// The rows of `keys` that `statement` gives now with its own conditions
// (ListRowsOfKeysStatement keeping them), in groups, several to a statement:
// their checksum over `columns` (the statement may read more: a digest), and
// into `digests` (when given) each found key's value of column
// `digestField`. A key whose row is gone, or no longer answers the
// search, is not found. Run it in one consistent snapshot for a reading of
// one moment; `stop` ends it early (what was read so far is returned).
ListRowsChecksum ReadListRowsOfKeys(const QString &statement, const QString &tiebreak, const QStringList &keys,
                                   const QStringList &columns, const QString &digestField = {},
                                   QHash<QString, QString> *digests = nullptr, const QSqlDatabase &db = MainDb(),
                                   const std::function<bool()> &stop = {});

// The rows of `keys` (ListRowsOfKeysStatement): the statement's record and
// each found row's values by key; a key without a row is gone.
struct RowsOfKeys {
    QSqlRecord record;
    QHash<QString, QVariantList> rows;
};
RowsOfKeys ReadRowsOfKeys(const QString &statement, const QString &tiebreak, const QStringList &keys,
                          const QSqlDatabase &db = MainDb());

// The count and `aggregates` of the rows of `keys` as now stored (the rows
// ListRowsOfKeysStatement reads): what ReadListAggregates gives for a whole
// statement, over a search's set instead. A key whose row is gone counts
// nothing. The keys go in groups (as KeyedRowSource reads them), several
// groups to a statement; the aggregates are sums of amounts, and the sums of
// two statements are added exactly. Run it in one consistent snapshot for a
// reading of one moment. `stop`, asked before each statement, ends the
// reading early (what was read so far is returned).
ListAggregates ReadListAggregatesOfKeys(const QString &statement, const QString &tiebreak, const QStringList &keys,
                                        const QStringList &aggregates, const QSqlDatabase &db = MainDb(),
                                        const std::function<bool()> &stop = {});

// The rows of a set of keys in the keys' order, read forward in groups by
// key, once: what a report or an export reads of a long list. A key whose row
// is gone still gives a row: its key (under the tiebreak's column name and
// kListKeyField) and nothing else.
class KeyedRowSource : public RowSource {
public:
    // `groupRows` stays under the server's in_predicate_conversion_threshold
    // (1000): a longer In list is read as a joined table of values, and the
    // list's table is then read whole for every group.
    KeyedRowSource(QString statement, QString tiebreak, QStringList keys, int groupRows = 500,
                   QSqlDatabase db = MainDb());
    ~KeyedRowSource() override;
    // Sums `aggregates` (each "Sum(term)" over the statement's columns, as
    // ReadListAggregatesOfKeys takes them) over the rows as they are read:
    // each group's statement brings every row's terms beside its columns,
    // added exactly as Amounts, so the set is read once for its rows and
    // their totals. False (and nothing summed) when an aggregate is not a
    // sum. Called before the first row.
    bool SumAlong(const QStringList &aggregates);
    // Reads the groups after the first ahead of their rows, on `connections`
    // connections of their own (KeyedReadAhead), and with only the columns
    // the first group's rows were asked for: a report asks every row for
    // the same few. A column first asked for later is read from then on,
    // the current group read again with it. A set of two groups or less, or
    // one read inside a unit of work (whose writes only its own connection
    // sees), is read on the caller's connection as before. Called before
    // the first row.
    void ReadAhead(int connections = 2);
    // The count and sums of the rows read (a gone row counts nothing), as
    // ReadListAggregatesOfKeys gives them, once every row is read; empty
    // before that, without SumAlong, or when a term was not an amount.
    std::optional<ListAggregates> Sums() const;
    // Keeps the rows at `count` positions from `from` (0-based, in the keys'
    // order) as they go by: KeptRows() gives them by position, with every
    // column, a gone one as an empty list. Called before the first row.
    void KeepRows(qsizetype from, qsizetype count);
    const QHash<qsizetype, QVariantList> &KeptRows() const { return m_kept; }
    // Runs once, when next() first finds no further row.
    void OnEnd(std::function<void()> ended) { m_ended = std::move(ended); }
    bool next() override;
    QVariant value(const QString &field) const override;
    bool hasField(const QString &field) const override;
    // Whether the current row was deleted since the keys were read.
    bool Gone() const override;
    // Statements run so far (one per group, and one for each group read
    // again for a column asked late).
    int GroupsRead() const { return m_groupsRead; }
    // Of those, the groups read ahead on connections of their own.
    int GroupsReadAhead() const { return m_groupsReadAhead; }

private:
    // The statement of the rows of `keys`: every column (`columns` empty),
    // or those named, then the sums' terms, then the key.
    QString rowsStatement(const QStringList &keys, const QStringList &columns = {}) const;
    int indexOf(const QString &field) const;
    qsizetype groupOf(qsizetype at) const { return at / m_groupRows; }
    bool keptIn(qsizetype group) const;
    // The keys of group `group`.
    QStringList groupKeys(qsizetype group) const;
    // Makes `group` the current group, its columns looked up anew.
    void takeGroup(KeyedGroup &&group) const;
    void readGroup(qsizetype group);
    void startReadingAhead(qsizetype from) const;
    // Reads the rest of the current group again with every column, and the
    // groups after it too: a column was asked for that it was read without.
    void widen() const;
    void addToSums(const QVariantList &row);

    QString m_statement;
    QString m_tiebreak;
    QString m_keyName;
    QStringList m_keys;
    int m_groupRows;
    QSqlDatabase m_db;
    // Every column of the statement (with the terms and the key): what
    // hasField answers, whatever a group was read with.
    QSqlRecord m_columns;
    // The statement of the rows of some keys, cut where the keys go.
    QString m_rowsBefore;
    QString m_rowsAfter;
    QStringList m_terms; // the per-row terms of the sums, read as the last columns but the key
    QList<QPair<qsizetype, qsizetype>> m_keep;
    QHash<qsizetype, QVariantList> m_kept;
    std::function<void()> m_ended;
    mutable int m_readAheadConnections = 0;
    qsizetype m_at = -1;
    // A column asked late changes the reading under a const value(): what
    // follows is the reading's own state, not the set's.
    mutable KeyedGroup m_group;
    mutable qsizetype m_groupNumber = -1;
    mutable int m_firstTerm = -1;   // the group's first term column
    mutable QStringList m_asked;    // the columns asked for in the first group, as named in m_columns
    mutable QStringList m_narrow;   // the columns the groups read ahead are read with; empty: every one
    mutable std::unique_ptr<KeyedReadAhead> m_ahead;
    mutable QHash<QString, int> m_index;
    mutable const QVariantList *m_row = nullptr;
    mutable int m_groupsRead = 0;
    int m_groupsReadAhead = 0;
    qint64 m_summedRows = 0;
    QList<Amount> m_termSums;
    QList<bool> m_summed; // whether a term had a value (a sum of none is Null)
    bool m_sumsSound = true;
};
