#pragma once
// The rows a report or a spreadsheet export reads, one at a time: an executed
// query, or rows the caller holds. Reports never keep the rows; a large
// listing goes from the query to the pages without a copy in between.
#include <QHash>
#include <QList>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

class RowSource {
public:
    virtual ~RowSource() = default;
    // Moves to the next row; false after the last.
    virtual bool next() = 0;
    // Column `field` of the current row; an invalid QVariant for an unknown column.
    virtual QVariant value(const QString &field) const = 0;
    // Whether the source holds a column of that name.
    virtual bool hasField(const QString &field) const = 0;
    // Whether the current row was listed but is no longer stored (another
    // station deleted it after its key was read): it holds its key alone.
    virtual bool Gone() const { return false; }
};

// The rows of `source` still stored: a gone row is passed over, so a print
// lays out and counts only rows it has values of, and its sums are theirs.
// What a list hands its prints.
class StoredRows : public RowSource {
public:
    explicit StoredRows(RowSource &source) : m_source(source) {}
    bool next() override;
    QVariant value(const QString &field) const override { return m_source.value(field); }
    bool hasField(const QString &field) const override { return m_source.hasField(field); }
    // Whether a stored row is left: reads on to it, and the next next()
    // stays on it. A print asks before it lays anything out, so that a set
    // whose rows are all gone is told as nothing to print.
    bool Any();

private:
    bool advance();
    RowSource &m_source;
    bool m_ahead = false; // Any() moved onto a row next() has not handed out
};

// An executed query, read from its current position on. Column names are
// looked up once, not on every row.
class QueryRowSource : public RowSource {
public:
    explicit QueryRowSource(QSqlQuery &query);
    bool next() override;
    QVariant value(const QString &field) const override;
    bool hasField(const QString &field) const override;

private:
    int indexOf(const QString &field) const;
    QSqlQuery &m_query;
    mutable QHash<QString, int> m_index;
};

// Rows held by the caller: column names and one list of values per row.
class TableRowSource : public RowSource {
public:
    TableRowSource(const QStringList &fields, const QList<QVariantList> &rows);
    bool next() override;
    QVariant value(const QString &field) const override;
    bool hasField(const QString &field) const override;

private:
    QHash<QString, int> m_index;
    QList<QVariantList> m_rows;
    qsizetype m_row = -1;
};
