#pragma once
// The numbering marks (ORBEX_NUMERACAO) of the series a copied table holds.
// The target must never hand out again a number the source handed out, holds
// or brought in: a deleted slip's number lives on in its "our number" at the
// bank, a deleted posting's on its printed voucher. So each copied table
// raises its series' marks to the greatest of the source's mark, the greatest
// number stored (the source's rows with the target's own) and the target's
// mark. Marks only go up.
//
// The marks of every table the run copies are raised to the source's marks
// and numbers in one short transaction of their own, committed before the
// first table's copy begins: a station saving a new row of a series while
// the tables before it are copied takes a number past the source's, which
// the copy of that table then does not overwrite; it waits for that raise
// only, never for a copy. A run that then fails keeps its raised marks: they
// leave gaps in the series at most, and a number handed out is never handed
// out again. At the end of each table's transaction its marks follow the
// rows stored, where those went further (rows the source gained since it was
// read); the station holding a mark then writes a row above every row the
// copy wrote, so neither waits for the other in a circle.
//
// Where one transaction takes several marks' rows, it takes them in one
// order: by table, then column, then owner (as the names are spelled in
// the marks). Two runs at once, or a run and a station's save that numbers
// two series (a member's key and registration number), then meet in turn.
#include "common/db.h"
#include "import_tables.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace DbImport {

// A numbered series: the table and column as the marks name them (upper
// case) and, for a series numbered apart per owner, the owner's column.
struct NumberedSeries {
    QString table;
    QString column;
    QString scopeColumn; // empty: one series for the table
    // The digits of its numbers: the key column's length (more digits than
    // that are no number of the series).
    int width = 6;

    bool perOwner() const { return !scopeColumn.isEmpty(); }
};

// The series of a database: each table keyed by one text column (its key),
// the registration number, and the series numbered per owner. Keyed by the
// table in upper case. Throws DbError.
QHash<QString, QList<NumberedSeries>> ReadNumberedSeries(const QSqlDatabase &db);

// Marks of a source, every real series' (the guard rows a per-unit claim
// leaves, owner keys ending in '*', are no series); keyed by "TAB\nCOL", then
// by owner ("" for a series of the whole table). Empty when the source is
// older than the marks. Throws DbError.
using SeriesMarks = QHash<QString, QHash<QString, qlonglong>>;
SeriesMarks ReadSourceMarks(const QSqlDatabase &source);

// The marks of one series raised to figures: owner ("" for a series of the
// whole table) -> number.
struct SeriesRaise {
    NumberedSeries series;
    QHash<QString, qlonglong> marks;
};

// Raises the marks of `raises`, never lowering one, in a unit of work of
// their own on `target`, committed at once; outside any transaction there.
// The marks' rows are taken in the order above. A lost answer to the commit
// is answered by raising again: a raise that landed unseen is sent again to
// no effect. Throws DbError.
void RaiseMarks(QList<SeriesRaise> raises, const QSqlDatabase &target);

// The raise of one copied table's marks.
class TableMarks {
public:
    // The series of `table` that the copy writes (their key and owner columns
    // among its columns), from `series` of the target.
    TableMarks(const ImportTable &table, const QHash<QString, QList<NumberedSeries>> &series);

    bool isEmpty() const { return m_series.isEmpty(); }

    // Before the run's first table, on the source: its marks for these
    // series and the greatest number of its rows. Throws DbError.
    void readSource(const QSqlDatabase &source, const SeriesMarks &sourceMarks);

    // After readSource: the marks of these series raised to what the
    // source holds (table and column as the marks spell them), for
    // RaiseMarks before the run's first table.
    QList<SeriesRaise> raises() const;

    // Inside the table's transaction, after its last row: the marks of the
    // series raised before raised again to the rows now stored, where those
    // go further (the target's own rows, or rows the source gained since it
    // was read). Throws DbError.
    void raiseAfterCopy(const QSqlDatabase &target) const;

private:
    QList<NumberedSeries> m_series;
    // Per series (same order), per owner: the number the mark is raised to.
    QList<QHash<QString, qlonglong>> m_raise;
};

// The statements that raise `marks` of `series` (owner -> number), never
// lowering one; a few rows to a statement.
QStringList RaiseMarkStatements(const NumberedSeries &series, const QHash<QString, qlonglong> &marks);

}
