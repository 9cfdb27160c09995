#pragma once
// Report rows written to an .xlsx file instead of a printed page. The usual
// sheet: row 1 the title in 16 pt bold, row 2 the column titles in bold, the
// data from row 3. A form that needs another shape describes it in a
// SheetShape: title size, a subtitle row, where the data starts, column widths
// and number formats, rows of totals under the data, and several tables one
// under the other.
// Codes, CPF/CNPJ and telephone numbers go in as text, so their leading
// zeros stay; amounts go in as numbers. The file is written one row at a time
// (the library's constant-memory mode), saved in the user's folder and opened
// with the desktop's program for spreadsheets.
#include "row_source.h"

#include "common/amount.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

struct SheetColumn {
    enum class Kind {
        Text,   // as shown on the report; digits stay text
        Amount, // exact decimal from the query, written as a number with two decimals
        Number, // an integer or other plain number
        Date,   // a date cell shown dd/mm/yyyy, from a date or its dd/mm/yyyy text;
                // other text (a label, a blank) stays text
    };

    QString title;
    QString field;
    Kind kind = Kind::Text;
    // Builds the cell's text from the row (an address put together from
    // several columns); used instead of `field` when set.
    std::function<QString(const RowSource &)> compose;
    // Width in characters; 0: from the title (at least 12).
    double width = 0;
    // Number format of Amount cells; empty: the sheet's (SheetShape::amountFormat).
    QString numberFormat = {};
    // Horizontal alignment of the column's title and data cells
    // (Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight); none: the sheet's own.
    Qt::Alignment alignment = {};
};

// One cell of a totals row.
struct SheetTotalCell {
    enum class Kind {
        Text,   // `text`
        Amount, // `amount`, a number cell in the column's amount format
        Sum,    // the exact sum of the table's Amount cells in `column`
        Count,  // the number of data rows of the table
    };
    int column = 0; // 0-based
    Kind kind = Kind::Text;
    QString text = {};
    Amount amount = {};
};

// A row under a table's data: labels and values in given columns.
struct SheetTotalRow {
    QList<SheetTotalCell> cells;
    bool bold = true;
};

// One cell of a free row (SheetTable::lines): a text in a 0-based column.
struct SheetLineCell {
    int column = 0;
    QString text;
    Qt::Alignment alignment = {};
    bool bold = false; // a label among values; the whole row with SheetLine::bold
    // When valid, the cell is this date as a date cell (shown dd/mm/yyyy)
    // instead of `text`, so it sorts and filters as a date.
    QDate date = {};
};

// The cell of a free row for a value the row read: a date cell when the value
// is a date, else the value's text as stored.
SheetLineCell SheetValueCell(int column, const QVariant &value, Qt::Alignment alignment = {});

// A row whose cells the caller places: blocks of title rows and value rows
// that a table of columns cannot say. No cells: an empty row.
struct SheetLine {
    QList<SheetLineCell> cells;
    bool bold = false;
};

// One table of a sheet: its header row of column titles (optional), the data
// and the totals rows under it.
struct SheetTable {
    QList<SheetColumn> columns;
    // null: no data rows. A row the source tells gone (another station
    // deleted it since the list was searched) is left out, as from a print.
    RowSource *rows = nullptr;
    bool header = true;           // a bold row of the column titles
    // 1-based sheet row the table starts on (its header, or its first data
    // row without a header); 0: the row after what is above it (the title
    // rows, or the previous table and `SheetShape::gapRows` blank rows).
    int startRow = 0;
    QList<SheetTotalRow> totals;
    // Rows written one by one as they are handed out, after the header and
    // instead of `rows` (the columns still give widths and the header):
    // returns the next row, nothing after the last. Each counts as a data row.
    std::function<std::optional<SheetLine>()> lines;
};

struct SheetShape {
    QString title;
    int titleSize = 16;           // points, 10 to 20
    QString subtitle;             // a bold row under the title when not empty
    int subtitleSize = 12;
    QList<SheetTable> tables;
    QString amountFormat = QStringLiteral("#,##0.00");
    int gapRows = 1;              // blank rows between two tables
    int titleColumn = 0;          // 0-based column of the title cell
    // false: no title row at all; the first table starts on row 1.
    bool titleRow = true;
};

// Hands out the rows that `nextBlock` makes a block at a time (a group with
// its members): each call appends one block's rows and returns false when
// no block is left. Blocks are made only as the writer reaches them.
std::function<std::optional<SheetLine>()> SheetLinesByBlock(std::function<bool(QList<SheetLine> &)> nextBlock);
// Columns that set widths only, for tables whose rows carry their own titles.
QList<SheetColumn> SheetWidths(std::initializer_list<double> widths);

// The usual shape: title 16 pt on row 1, column titles on row 2, data from row 3.
SheetShape DefaultSheetShape(const QString &title, const QList<SheetColumn> &columns, RowSource *rows);

struct SpreadsheetResult {
    bool ok = false;
    QString path;
    int rows = 0;     // data rows written
    QString error;    // why the file could not be written
};

// Writes the sheet to `path`. `rows` may be null: only the title and the
// column titles are written then.
SpreadsheetResult WriteSpreadsheet(const QString &path, const QString &title,
                                   const QList<SheetColumn> &columns, RowSource *rows);
// Writes a sheet of any shape to `path`. The file appears whole or not at all:
// it is written under a temporary name and renamed once complete.
SpreadsheetResult WriteSpreadsheet(const QString &path, const SheetShape &shape);

// The folder spreadsheets are saved in: the per-user output folder
// (common/output_folder.h), "ORBEX" in the user's documents folder.
QString SpreadsheetFolder();
// A file name for `title` in `folder`, stamped with the date and time, that
// does not exist yet.
QString SpreadsheetFileName(const QString &folder, const QString &title);

// Writes the sheet into `folder` (SpreadsheetFolder() when empty) and opens it
// with the desktop's default program. When the program cannot be started the
// user is told where the file was saved; when the file cannot be written, why.
SpreadsheetResult ExportSpreadsheet(const QString &title, const QList<SheetColumn> &columns, RowSource *rows,
                                    const QString &folder = {});
SpreadsheetResult ExportSpreadsheet(const SheetShape &shape, const QString &folder = {});

// What opens a written file; returns false when nothing could be started.
// Tests install one that records the path instead of starting a program.
using FileOpener = std::function<bool(const QString &path)>;
FileOpener SetFileOpener(FileOpener opener);
// The text a finished export shows: the file written, by folder and name.
QString SpreadsheetExportedText(const QString &path);
// The text shown when the spreadsheet was saved but could not be opened.
QString SpreadsheetSavedText(const QString &path);
