#pragma once
// Source values as SQL text, and the REPLACE statements they are gathered in.
#include "import_tables.h"

#include <QString>
#include <QVariant>

namespace DbImport {

// What the target column accepts, read from the target's schema. A column the
// list copies as text may be a date or a number in the target; its value then
// travels in stored form, and a missing value as Null or the column's default.
struct TargetColumn {
    enum Class { String, Temporal, Number };
    Class cls = Class::String;
    bool nullable = true;
};

// The value as SQL text for a column of `kind` (never Image, which is bound).
QString ValueSql(const QVariant &value, ValueKind kind, const TargetColumn &target = {});

// The stored form of a value: dates 'yyyy-mm-dd', times hh:mm:ss, numbers with
// a decimal point, texts unchanged. A Null or an all-zero date gives a null string.
QString StoredText(const QVariant &value);

// Bytes `text` takes once sent as UTF-8.
qint64 Utf8Length(QStringView text);

// Gathers row lines under one header into statements of at most `maxRows` rows
// and `maxBytes` bytes of UTF-8 text: "header\n(row),\n(row);".
class StatementBatch {
public:
    StatementBatch(const QString &header, int maxRows, qint64 maxBytes);

    // True when `rowLine` does not fit into the statement being gathered, which
    // must then be executed first. A single row always fits an empty statement.
    bool isFull(const QString &rowLine) const;
    void add(const QString &rowLine);
    bool isEmpty() const { return m_rows == 0; }
    int rows() const { return m_rows; }
    // Bytes of the statement as take() will finish it.
    qint64 bytes() const { return m_bytes; }
    const QString &header() const { return m_header; }
    // The finished statement; the batch starts over empty.
    QString take();

private:
    QString m_header;
    QString m_text;
    int m_maxRows;
    qint64 m_maxBytes;
    int m_rows = 0;
    qint64 m_bytes = 0;
};

}
