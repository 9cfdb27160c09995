#pragma once
// The fixed list of tables the database import copies, in the order it copies
// them: one description per table, read by the copy engine. Nothing here knows
// about connections; the engine turns each description into statements.
#include <QList>
#include <QString>
#include <QStringList>

namespace DbImport {

// How a source value becomes SQL text.
enum class ValueKind {
    Text,       // the value, escaped; Null gives ''
    Date,       // 'yyyy-mm-dd'; Null gives Null
    Time,       // 'h:m:s' without leading zeros; Null gives Null
    DateTime,   // date and time as above
    Amount,     // two decimals at most, cut; Null gives '.00'
    AccentText, // text with the grave accent turned into the acute one
    Image,      // raw bytes, always a bound parameter
};

// The writer the list gives a table. Both write with the same statements; they
// differ in the run-log lines (row-by-row tables log a success line per row, or
// one even after an empty table).
enum class Writer { Batched, RowByRow };

// When the run log gets the table's success line.
enum class SuccessLog {
    AfterTable,       // once after the last row; an empty table gets none
    AfterEachRow,     // after every row's line
    AfterTableAlways, // once at the end, an empty table included
};

struct ImportColumn {
    QString name;
    ValueKind kind = ValueKind::Text;
    // Columns newer than the list: copied when the source has them, so that a
    // REPLACE does not reset them, and left out for an older source.
    bool optional = false;
};

struct ImportTable {
    int place = 0;               // 1..58
    QString select;              // the text that reads the source
    QString table;               // the table as the statement spells it
    QList<ImportColumn> columns; // in statement order
    QString logColumn;           // whose text each row's log line shows
    Writer writer = Writer::Batched;
    SuccessLog success = SuccessLog::AfterTable;
    // The table has no key, so REPLACE would add the same rows on every run:
    // a source row equal to one the target already holds is left out.
    bool skipEqualRows = false;
    QString noRowName;           // the name in "Nenhum registro na tabela ...!"
    QString rowName;             // the name in "Transferindo Registro... "
    QString errorName;           // the name in "Error ao transferir registros ..."

    QStringList columnNames() const;
    // Tables 1 to 16 log the success line without the circumflex.
    QString successLine() const;
    QString noRowLine() const;
    QString rowLine(const QString &logValue) const;
    QString errorMessage() const;
};

// The 58 tables, in copy order.
const QList<ImportTable> &ImportTables();

// The entry of `table` (case-insensitive), or nullptr.
const ImportTable *FindImportTable(const QString &table);

// Tables of the program's database the import leaves alone.
QStringList TablesNotImported();

}
