#pragma once
// Report rows written to an .xlsx file instead of a printed page: row 1 the
// title in 16 pt bold, row 2 the column titles in bold, the data from row 3.
// Codes, CPF/CNPJ and telephone numbers go in as text, so their leading
// zeros stay; amounts go in as numbers. The file is written one row at a time
// (the library's constant-memory mode), saved in the user's folder and opened
// with the desktop's program for spreadsheets.
#include "row_source.h"

#include <QList>
#include <QString>

#include <functional>

struct SheetColumn {
    enum class Kind {
        Text,   // as shown on the report; digits stay text
        Amount, // exact decimal from the query, written as a number with two decimals
        Number, // an integer or other plain number
        Date,   // a date cell shown dd/mm/yyyy
    };

    QString title;
    QString field;
    Kind kind = Kind::Text;
    // Builds the cell's text from the row (an address put together from
    // several columns); used instead of `field` when set.
    std::function<QString(const RowSource &)> compose;
};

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

// The folder spreadsheets are saved in: "ORBEX" in the user's documents
// folder (the home folder when the system names no documents folder).
QString SpreadsheetFolder();
// A file name for `title` in `folder`, stamped with the date and time, that
// does not exist yet.
QString SpreadsheetFileName(const QString &folder, const QString &title);

// Writes the sheet into `folder` (SpreadsheetFolder() when empty) and opens it
// with the desktop's default program. When the program cannot be started the
// user is told where the file was saved; when the file cannot be written, why.
SpreadsheetResult ExportSpreadsheet(const QString &title, const QList<SheetColumn> &columns, RowSource *rows,
                                    const QString &folder = {});

// What opens a written file; returns false when nothing could be started.
// Tests install one that records the path instead of starting a program.
using FileOpener = std::function<bool(const QString &path)>;
FileOpener SetFileOpener(FileOpener opener);
// The text shown when the spreadsheet was saved but could not be opened.
QString SpreadsheetSavedText(const QString &path);
