/*
 * Walks report rows one at a time, from a database query or a table in memory, and finds values by
 * field name in either case. next() has to succeed before value() gives a row's data; an unknown
 * field gives an invalid QVariant. StoredRows skips rows for which its source's Gone() is true and
 * can look one row ahead.
 */
#include "row_source.h"

#include <QSqlRecord>

QueryRowSource::QueryRowSource(QSqlQuery &query) : m_query(query)
{
}

bool QueryRowSource::next()
{
    return m_query.next();
}

int QueryRowSource::indexOf(const QString &field) const
{
    const QString key = field.toUpper();
    auto it = m_index.constFind(key);
    if (it != m_index.constEnd())
        return *it;
    // The server answers column names in the case they were written in the
    // statement; the reports name them in upper case.
    const QSqlRecord record = m_query.record();
    int found = -1;
    for (int i = 0; i < record.count(); ++i)
        if (record.fieldName(i).compare(field, Qt::CaseInsensitive) == 0) {
            found = i;
            break;
        }
    // Unknown names are kept as -1 too, sparing a second search, so the query's columns must be in
    // place before the first lookup and keep their order.
    m_index.insert(key, found);
    return found;
}

QVariant QueryRowSource::value(const QString &field) const
{
    const int i = indexOf(field);
    return i < 0 ? QVariant() : m_query.value(i);
}

bool QueryRowSource::hasField(const QString &field) const
{
    return indexOf(field) >= 0;
}

bool StoredRows::advance()
{
    while (m_source.next())
        if (!m_source.Gone())
            return true;
    return false;
}

bool StoredRows::next()
{
    if (m_ahead) {
        m_ahead = false;
        return true;
    }
    return advance();
}

bool StoredRows::Any()
{
    // Looking ahead moves the source itself off its current row; next() then hands out the new row
    // without moving again.
    if (!m_ahead)
        m_ahead = advance();
    return m_ahead;
}

TableRowSource::TableRowSource(const QStringList &fields, const QList<QVariantList> &rows) : m_rows(rows)
{
    for (int i = 0; i < fields.size(); ++i)
        m_index.insert(fields.at(i).toUpper(), i);
}

bool TableRowSource::next()
{
    // Parks the index past the end, so value() gives nothing after the last row and further calls
    // still return false.
    if (m_row + 1 >= m_rows.size()) {
        m_row = m_rows.size();
        return false;
    }
    ++m_row;
    return true;
}

QVariant TableRowSource::value(const QString &field) const
{
    if (m_row < 0 || m_row >= m_rows.size())
        return {};
    const int i = m_index.value(field.toUpper(), -1);
    const QVariantList &row = m_rows.at(m_row);
    return i < 0 || i >= row.size() ? QVariant() : row.at(i);
}

bool TableRowSource::hasField(const QString &field) const
{
    return m_index.contains(field.toUpper());
}
