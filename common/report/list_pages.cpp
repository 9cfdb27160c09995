#include "list_pages.h"

#include <QRegularExpression>

namespace {

// The statement as the server parses its clauses: quoted values and what
// lies inside parentheses (subqueries) blanked, so a searched name or an
// inner ordering is never taken for a clause of the list.
QString Skeleton(const QString &statement)
{
    QString out;
    out.reserve(statement.size());
    bool quoted = false;
    int depth = 0;
    for (int i = 0; i < statement.size(); ++i) {
        const QChar c = statement.at(i);
        if (quoted) {
            if (c == QLatin1Char('\\') && i + 1 < statement.size()) {
                out += QStringLiteral("  ");
                ++i;
                continue;
            }
            if (c == QLatin1Char('\''))
                quoted = false;
            out += QLatin1Char(' ');
            continue;
        }
        if (c == QLatin1Char('\'')) {
            quoted = true;
            out += QLatin1Char(' ');
        } else if (c == QLatin1Char('(')) {
            ++depth;
            out += QLatin1Char(' ');
        } else if (c == QLatin1Char(')')) {
            depth = qMax(0, depth - 1);
            out += QLatin1Char(' ');
        } else {
            out += depth > 0 ? QChar(QLatin1Char(' ')) : c;
        }
    }
    return out;
}

} // namespace

QString ListPageStatement(const QString &statement, const QString &tiebreak, qint64 offset, int rows)
{
    if (tiebreak.isEmpty())
        return {};
    const QString skeleton = Skeleton(statement);
    static const QRegularExpression unpageable(
        QStringLiteral("\\b(limit|union|procedure|into|for\\s+update|lock\\s+in\\s+share\\s+mode|group\\s+by|distinct)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    if (unpageable.match(skeleton).hasMatch())
        return {};
    static const QRegularExpression order(QStringLiteral("\\border\\s+by\\b"), QRegularExpression::CaseInsensitiveOption);
    // The ordering, when there is one, is the statement's last clause: the
    // tiebreak goes after its columns.
    const QString ordered = order.match(skeleton).hasMatch() ? statement + QStringLiteral(", ") + tiebreak
                                                             : statement + QStringLiteral("\nOrder By ") + tiebreak;
    return ordered + QStringLiteral("\nLimit ") + QString::number(offset) + QStringLiteral(", ")
           + QString::number(rows);
}
QString ListAggregateStatement(const QString &statement, const QStringList &aggregates)
{
    QString select = QStringLiteral("Select Count(*)");
    for (const QString &a : aggregates)
        select += QStringLiteral(", ") + a;
    return select + QStringLiteral(" From (\n") + statement + QStringLiteral("\n) As LISTA");
}

ListAggregates ReadListAggregates(const QString &statement, const QStringList &aggregates, const QSqlDatabase &db)
{
    QSqlQuery q = RunSql(ListAggregateStatement(statement, aggregates), db);
    ListAggregates result;
    if (!q.next())
        return result;
    result.rows = q.value(0).toLongLong();
    for (int i = 0; i < aggregates.size(); ++i)
        result.values << q.value(i + 1);
    return result;
}

PagedRowSource::PagedRowSource(QString statement, QString tiebreak, int pageRows, QSqlDatabase db)
    : m_statement(std::move(statement))
    , m_tiebreak(std::move(tiebreak))
    , m_pageRows(qMax(1, pageRows))
    , m_db(std::move(db))
{
    m_whole = ListPageStatement(m_statement, m_tiebreak, 0, m_pageRows).isEmpty();
    readPage();
}

void PagedRowSource::readPage()
{
    const QString sql = m_whole ? m_statement : ListPageStatement(m_statement, m_tiebreak, m_offset, m_pageRows);
    m_rows.reset();
    m_query = RunSql(sql, m_db);
    m_rows = std::make_unique<QueryRowSource>(m_query);
    m_inPage = 0;
    ++m_pagesRead;
}

bool PagedRowSource::next()
{
    if (m_done)
        return false;
    if (m_rows->next()) {
        ++m_inPage;
        ++m_offset;
        return true;
    }
    // A page shorter than asked for was the last one.
    if (m_whole || m_inPage < m_pageRows) {
        m_done = true;
        return false;
    }
    readPage();
    if (m_rows->next()) {
        ++m_inPage;
        ++m_offset;
        return true;
    }
    m_done = true;
    return false;
}

QVariant PagedRowSource::value(const QString &field) const
{
    return m_rows ? m_rows->value(field) : QVariant();
}

bool PagedRowSource::hasField(const QString &field) const
{
    return m_rows && m_rows->hasField(field);
}
