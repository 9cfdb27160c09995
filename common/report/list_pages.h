#pragma once
// A list statement read a page at a time. A list of a million rows is never
// held whole: its row count and sums come from the server, over the very rows
// the statement selects, and its rows are read in pages of the statement's
// own order made total by a unique column, so no row is read twice or missed
// between two pages.
#include "common/db.h"
#include "row_source.h"

#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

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
