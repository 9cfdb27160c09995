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
