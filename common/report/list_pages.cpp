#include "list_pages.h"

#include "common/amount.h"
#include "common/sql.h"
#include "common/unit_of_work.h"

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

// What makes a statement unfit for reading in pages or by key: it limits,
// unites, groups or locks rows itself.
bool Unpageable(const QString &skeleton)
{
    static const QRegularExpression unpageable(
        QStringLiteral("\\b(limit|union|procedure|into|for\\s+update|lock\\s+in\\s+share\\s+mode|group\\s+by|distinct)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return unpageable.match(skeleton).hasMatch();
}

// Where a list statement's clauses begin (character positions, equal in the
// statement and its skeleton).
struct Clauses {
    bool ok = false;
    qsizetype selectEnd = -1; // just after "Select"
    qsizetype from = -1;
    qsizetype where = -1;     // -1: no Where
    qsizetype order = -1;     // -1: no Order By
    qsizetype end = 0;
    QString skeleton;
};

Clauses ClausesOf(const QString &statement)
{
    Clauses c;
    c.skeleton = Skeleton(statement);
    c.end = statement.size();
    if (Unpageable(c.skeleton))
        return c;
    static const QRegularExpression select(QStringLiteral("^\\s*select\\b"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression from(QStringLiteral("\\bfrom\\b"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression where(QStringLiteral("\\bwhere\\b"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression order(QStringLiteral("\\border\\s+by\\b"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch s = select.match(c.skeleton);
    if (!s.hasMatch())
        return c;
    c.selectEnd = s.capturedEnd();
    const QRegularExpressionMatch f = from.match(c.skeleton, c.selectEnd);
    if (!f.hasMatch())
        return c;
    c.from = f.capturedStart();
    const QRegularExpressionMatch o = order.match(c.skeleton, c.from);
    if (o.hasMatch())
        c.order = o.capturedStart();
    const QRegularExpressionMatch w = where.match(c.skeleton, c.from);
    if (w.hasMatch() && (c.order < 0 || w.capturedStart() < c.order))
        c.where = w.capturedStart();
    c.ok = true;
    return c;
}

// The statement's tables (up to `end`), the table the key belongs to (the
// tiebreak's qualifier, or the first table) read through its primary key.
// Left to itself the server weighs the In list against the table's
// statistics: with statistics older than a bulk fill it read each group
// through another index (a folder's, one value for every row) and kept that
// plan for minutes. Named, the read takes the same few pages whatever the
// statistics say.
QString TablesReadByKey(const QString &statement, const Clauses &c, qsizetype end, const QString &tiebreak)
{
    const QString tables = statement.mid(c.from, end - c.from).trimmed();
    const QString skeleton = c.skeleton.mid(c.from, end - c.from).trimmed();
    const QString qualifier = tiebreak.contains(QLatin1Char('.')) ? tiebreak.section(QLatin1Char('.'), -2, -2)
                                                                 : QString();
    static const QRegularExpression reference(
        QStringLiteral("(?:^from|,|\\bjoin|\\bstraight_join)\\s+(`?\\w+`?(?:\\.`?\\w+`?)?)"
                       "(?:\\s+(?:as\\s+)?(?!(?:on|using|inner|left|right|outer|cross|natural|join|straight_join|where|"
                       "force|use|ignore|order|group|having|limit|partition)\\b)(\\w+))?"
                       "(\\s+(?:force|use|ignore)\\s+(?:index|key)\\b)?"),
        QRegularExpression::CaseInsensitiveOption);
    auto it = reference.globalMatch(skeleton);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // A derived table (its parentheses blanked in the skeleton) has no
        // index to name.
        if (tables.mid(m.capturedStart(0), m.capturedStart(1) - m.capturedStart(0)).contains(QLatin1Char('(')))
            continue;
        QString name = m.captured(2);
        if (name.isEmpty())
            name = m.captured(1).section(QLatin1Char('.'), -1);
        name.remove(QLatin1Char('`'));
        if (!qualifier.isEmpty() && name.compare(qualifier, Qt::CaseInsensitive) != 0)
            continue;
        // A hint the statement gives itself stays its own.
        if (!m.captured(3).isEmpty())
            return tables;
        const qsizetype at = m.capturedEnd(2) >= 0 ? m.capturedEnd(2) : m.capturedEnd(1);
        return tables.left(at) + QStringLiteral(" Force Index (PRIMARY)") + tables.mid(at);
    }
    return tables;
}

} // namespace

QString ListPageStatement(const QString &statement, const QString &tiebreak, qint64 offset, int rows)
{
    if (tiebreak.isEmpty())
        return {};
    const QString skeleton = Skeleton(statement);
    if (Unpageable(skeleton))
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

// --- lists read by key ------------------------------------------------------

QString ListKeyStatement(const QString &statement, const QString &tiebreak, bool narrow)
{
    if (tiebreak.isEmpty())
        return {};
    const Clauses c = ClausesOf(statement);
    if (!c.ok)
        return {};
    const QString orderSkeleton = c.order < 0 ? QString() : c.skeleton.mid(c.order);
    // An ordering by position names the select list's columns by their place.
    static const QRegularExpression byPosition(QStringLiteral("(\\bby|,)\\s*\\d+\\s*(asc|desc)?\\s*(,|$)"),
                                               QRegularExpression::CaseInsensitiveOption);
    if (narrow && byPosition.match(orderSkeleton).hasMatch())
        narrow = false;
    QString columns;
    if (narrow) {
        // Columns the ordering names by their alias stay with the key.
        static const QRegularExpression alias(QStringLiteral("\\bas\\s+(\\w+)\\s*$"),
                                              QRegularExpression::CaseInsensitiveOption);
        qsizetype start = c.selectEnd;
        for (qsizetype i = c.selectEnd; i <= c.from; ++i) {
            if (i < c.from && c.skeleton.at(i) != QLatin1Char(','))
                continue;
            const QRegularExpressionMatch a = alias.match(c.skeleton.mid(start, i - start));
            if (a.hasMatch()) {
                const QRegularExpression word(QStringLiteral("\\b") + QRegularExpression::escape(a.captured(1))
                                                  + QStringLiteral("\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
                if (word.match(orderSkeleton).hasMatch())
                    columns += statement.mid(start, i - start).trimmed() + QStringLiteral(", ");
            }
            start = i + 1;
        }
    } else {
        columns = statement.mid(c.selectEnd, c.from - c.selectEnd).trimmed() + QStringLiteral(", ");
    }
    // The key goes last: an ordering by position keeps its columns' places.
    columns = QStringLiteral("Select ") + columns + tiebreak;
    const QString rest = statement.mid(c.from);
    return columns + QLatin1Char(' ') + rest
           + (c.order < 0 ? QStringLiteral("\nOrder By ") + tiebreak : QStringLiteral(", ") + tiebreak);
}

QString ListStatementWithColumn(const QString &statement, const QString &expression, const QString &alias,
                                bool alone)
{
    const Clauses c = ClausesOf(statement);
    if (!c.ok)
        return {};
    const QString column = expression + QStringLiteral(" As ") + alias;
    if (alone)
        return QStringLiteral("Select ") + column + QLatin1Char(' ') + statement.mid(c.from);
    // After the statement's own columns: an ordering by position keeps them.
    return statement.left(c.from).trimmed() + QStringLiteral(", ") + column + QLatin1Char(' ') + statement.mid(c.from);
}

QString ListRowsOfKeysStatement(const QString &statement, const QString &tiebreak, const QStringList &keys,
                                bool keepConditions)
{
    if (tiebreak.isEmpty())
        return {};
    const Clauses c = ClausesOf(statement);
    if (!c.ok)
        return {};
    const qsizetype fromEnd = c.where >= 0 ? c.where : (c.order >= 0 ? c.order : c.end);
    const QString tables = TablesReadByKey(statement, c, fromEnd, tiebreak);
    QString condition;
    if (keys.isEmpty()) {
        condition = QStringLiteral("1 = 0");
    } else {
        condition = tiebreak + QStringLiteral(" In (");
        for (qsizetype i = 0; i < keys.size(); ++i) {
            if (i > 0)
                condition += QLatin1Char(',');
            condition += SqlQuote(keys.at(i));
        }
        condition += QLatin1Char(')');
    }
    // Tables joined by a comma are joined in the Where: it stays.
    if (c.where >= 0
        && (keepConditions || c.skeleton.mid(c.from, fromEnd - c.from).contains(QLatin1Char(',')))) {
        const qsizetype conditionStart = c.where + 5;
        const qsizetype conditionEnd = c.order >= 0 ? c.order : c.end;
        condition = QStringLiteral("(") + statement.mid(conditionStart, conditionEnd - conditionStart).trimmed()
                    + QStringLiteral(") And ") + condition;
    }
    return QStringLiteral("Select ") + statement.mid(c.selectEnd, c.from - c.selectEnd).trimmed()
           + QStringLiteral(", ") + tiebreak + QStringLiteral(" As ") + kListKeyField + QLatin1Char('\n') + tables
           + QStringLiteral("\nWhere ") + condition;
}

void InConsistentSnapshot(const std::function<void()> &read, const QSqlDatabase &db)
{
    const QString name = db.connectionName();
    if (InUnitOfWork(name) || ImplicitTransactions(name)) {
        read();
        return;
    }
    RunSql(QStringLiteral("Start Transaction With Consistent Snapshot, Read Only"), db);
    try {
        read();
    } catch (...) {
        try {
            RunSql(QStringLiteral("Rollback"), db);
        } catch (const DbError &) {
            // The connection is gone: the server ended the transaction.
        }
        throw;
    }
    RunSql(QStringLiteral("Commit"), db);
}

namespace {

QStringList KeysOf(const QString &sql, const QSqlDatabase &db)
{
    QSqlQuery q = RunSql(sql, db);
    QStringList keys;
    if (q.size() > 0)
        keys.reserve(q.size());
    const int last = q.record().count() - 1;
    while (q.next())
        keys << q.value(last).toString();
    return keys;
}

} // namespace

QStringList ReadListKeys(const QString &statement, const QString &tiebreak, const QSqlDatabase &db)
{
    const QString narrow = ListKeyStatement(statement, tiebreak, true);
    if (narrow.isEmpty())
        throw DbError(DbFailure::Refused, QStringLiteral("list read by key"), {}, statement);
    try {
        return KeysOf(narrow, db);
    } catch (const DbError &e) {
        // An ordering by a column the select list alone names: the keys come
        // with the statement's own columns.
        if (e.isServerAway())
            throw;
    }
    return KeysOf(ListKeyStatement(statement, tiebreak, false), db);
}

namespace {

RowsOfKeys ReadRowsOfKeysSql(const QString &sql, qsizetype keys, const QSqlDatabase &db)
{
    QSqlQuery q = RunSql(sql, db);
    RowsOfKeys result;
    result.record = q.record();
    const int fields = result.record.count();
    const int keyField = fields - 1;
    result.rows.reserve(keys);
    while (q.next()) {
        QVariantList row;
        row.reserve(fields);
        for (int i = 0; i < fields; ++i)
            row.append(q.value(i));
        const QString key = row.at(keyField).toString();
        result.rows.insert(key, std::move(row));
    }
    return result;
}

// The term of an aggregate "Sum(term)"; empty for any other aggregate.
QString SummedTerm(const QString &aggregate)
{
    const QString a = aggregate.trimmed();
    if (!a.startsWith(QLatin1String("Sum("), Qt::CaseInsensitive) || !a.endsWith(QLatin1Char(')')))
        return {};
    // "Sum(a) + Sum(b)" is not one sum: the first parenthesis must close last.
    int depth = 0;
    for (qsizetype i = 3; i < a.size(); ++i) {
        if (a.at(i) == QLatin1Char('('))
            ++depth;
        else if (a.at(i) == QLatin1Char(')') && --depth == 0 && i != a.size() - 1)
            return {};
    }
    return a.mid(4, a.size() - 5).trimmed();
}

} // namespace

RowsOfKeys ReadRowsOfKeys(const QString &statement, const QString &tiebreak, const QStringList &keys,
                          const QSqlDatabase &db)
{
    return ReadRowsOfKeysSql(ListRowsOfKeysStatement(statement, tiebreak, keys), keys.size(), db);
}

namespace {

// Two sums of one aggregate as the server gave them; Null adds nothing.
QVariant AddedSums(const QVariant &a, const QVariant &b)
{
    if (a.isNull())
        return b;
    if (b.isNull())
        return a;
    const std::optional<Amount> x = Amount::tryFromSql(a.toString().trimmed());
    const std::optional<Amount> y = Amount::tryFromSql(b.toString().trimmed());
    if (x && y)
        return (*x + *y).toSql();
    return a.toLongLong() + b.toLongLong();
}

// Each group of keys stays under the server's in_predicate_conversion_threshold;
// a statement of a few groups keeps a long set to a few round trips without a
// statement the size of the whole set.
constexpr qsizetype kGroupKeys = 500;
constexpr qsizetype kKeysPerPart = kGroupKeys * 20;

// The rows of keys[at .. at + kKeysPerPart) as one statement: the groups'
// statements (ListRowsOfKeysStatement) joined by Union All.
QString RowsOfKeysPart(const QString &statement, const QString &tiebreak, const QStringList &keys, qsizetype at,
                       bool keepConditions)
{
    QStringList groups;
    const qsizetype end = qMin(keys.size(), at + kKeysPerPart);
    for (qsizetype g = at; g < end; g += kGroupKeys)
        groups << ListRowsOfKeysStatement(statement, tiebreak, keys.mid(g, qMin(kGroupKeys, end - g)),
                                          keepConditions);
    return groups.join(QStringLiteral("\nUnion All\n"));
}

} // namespace

ListAggregates ReadListAggregatesOfKeys(const QString &statement, const QString &tiebreak, const QStringList &keys,
                                        const QStringList &aggregates, const QSqlDatabase &db,
                                        const std::function<bool()> &stop)
{
    ListAggregates total;
    if (keys.isEmpty()) {
        total.values = QVariantList(aggregates.size());
        return total;
    }
    for (qsizetype at = 0; at < keys.size(); at += kKeysPerPart) {
        if (stop && stop())
            break;
        const ListAggregates part =
            ReadListAggregates(RowsOfKeysPart(statement, tiebreak, keys, at, false), aggregates, db);
        total.rows += part.rows;
        if (total.values.isEmpty())
            total.values = part.values;
        else
            for (qsizetype i = 0; i < total.values.size(); ++i)
                total.values[i] = AddedSums(total.values.at(i), part.values.value(i));
    }
    return total;
}

KeyedRowSource::KeyedRowSource(QString statement, QString tiebreak, QStringList keys, int groupRows, QSqlDatabase db)
    : m_statement(std::move(statement))
    , m_tiebreak(std::move(tiebreak))
    , m_keyName(m_tiebreak.section(QLatin1Char('.'), -1))
    , m_keys(std::move(keys))
    , m_groupRows(qMax(1, groupRows))
    , m_db(std::move(db))
{
    // The statement cut where the keys go: each group's is put together
    // without parsing the list's statement again (nor on another thread).
    const QString marker = SqlQuote(QStringLiteral("LISTA_CHAVES"));
    const QString rows = ListRowsOfKeysStatement(m_statement, m_tiebreak, {QStringLiteral("LISTA_CHAVES")});
    const qsizetype at = rows.lastIndexOf(marker);
    if (at >= 0) {
        m_rowsBefore = rows.left(at);
        m_rowsAfter = rows.mid(at + marker.size());
    }
    // The columns are known before the first row (a report asks first).
    m_columns = RunSql(rowsStatement({}), m_db).record();
}

KeyedRowSource::~KeyedRowSource()
{
    // The threads reading ahead read this source's statement: they end first.
    m_ahead.reset();
}

QString KeyedRowSource::rowsStatement(const QStringList &keys, const QStringList &columns) const
{
    QString rows;
    if (keys.isEmpty()) {
        rows = ListRowsOfKeysStatement(m_statement, m_tiebreak, {});
    } else if (!m_rowsBefore.isEmpty()) {
        rows = m_rowsBefore;
        rows.reserve(rows.size() + keys.size() * 10 + m_rowsAfter.size());
        for (qsizetype i = 0; i < keys.size(); ++i) {
            if (i > 0)
                rows += QLatin1Char(',');
            rows += SqlQuote(keys.at(i));
        }
        rows += m_rowsAfter;
    }
    if (rows.isEmpty() || (m_terms.isEmpty() && columns.isEmpty()))
        return rows;
    // The terms are over the statement's columns by their names, as the
    // server's own sums read them, and come as the server writes them (an
    // exact decimal text); the key stays the last column.
    QString sql = QStringLiteral("Select ");
    if (columns.isEmpty()) {
        sql += QStringLiteral("LISTA_LINHA.*");
    } else {
        for (qsizetype i = 0; i < columns.size(); ++i) {
            if (i > 0)
                sql += QStringLiteral(", ");
            sql += QStringLiteral("LISTA_LINHA.`") + QString(columns.at(i)).replace(QLatin1Char('`'), QStringLiteral("``"))
                   + QLatin1Char('`');
        }
    }
    for (qsizetype i = 0; i < m_terms.size(); ++i)
        sql += QStringLiteral(", Cast((") + m_terms.at(i) + QStringLiteral(") As Char) As LISTA_SOMA_")
               + QString::number(i + 1);
    return sql + QStringLiteral(", LISTA_LINHA.") + kListKeyField + QStringLiteral("\nFrom (") + rows
           + QStringLiteral(") LISTA_LINHA");
}

bool KeyedRowSource::SumAlong(const QStringList &aggregates)
{
    QStringList terms;
    for (const QString &a : aggregates) {
        const QString term = SummedTerm(a);
        if (term.isEmpty())
            return false;
        terms << term;
    }
    m_terms = std::move(terms);
    m_columns = RunSql(rowsStatement({}), m_db).record();
    m_summedRows = 0;
    m_termSums = QList<Amount>(m_terms.size());
    m_summed = QList<bool>(m_terms.size(), false);
    return true;
}

void KeyedRowSource::ReadAhead(int connections)
{
    const QString name = m_db.connectionName();
    if (m_keys.size() <= 2 * qsizetype(m_groupRows) || InUnitOfWork(name) || ImplicitTransactions(name))
        return;
    m_readAheadConnections = qMax(1, connections);
}

void KeyedRowSource::addToSums(const QVariantList &row)
{
    ++m_summedRows;
    for (qsizetype t = 0; t < m_terms.size(); ++t) {
        const QVariant v = row.value(m_firstTerm + t);
        if (v.isNull())
            continue;
        const std::optional<Amount> a = Amount::tryFromSql(v.toString().trimmed());
        if (!a) {
            m_sumsSound = false;
            continue;
        }
        m_termSums[t] += *a;
        m_summed[t] = true;
    }
}

std::optional<ListAggregates> KeyedRowSource::Sums() const
{
    if (m_terms.isEmpty() || !m_sumsSound || m_at < m_keys.size())
        return std::nullopt;
    ListAggregates sums;
    sums.rows = m_summedRows;
    for (qsizetype t = 0; t < m_terms.size(); ++t)
        sums.values << (m_summed.at(t) ? QVariant(m_termSums.at(t).toSql()) : QVariant());
    return sums;
}

void KeyedRowSource::KeepRows(qsizetype from, qsizetype count)
{
    m_keep.append({from, from + count});
}

bool KeyedRowSource::keptIn(qsizetype group) const
{
    const qsizetype from = group * m_groupRows;
    const qsizetype end = from + m_groupRows;
    for (const auto &[keepFrom, keepEnd] : m_keep)
        if (keepFrom < end && keepEnd > from)
            return true;
    return false;
}

void KeyedRowSource::startReadingAhead(qsizetype from) const
{
    const qsizetype groups = (m_keys.size() + m_groupRows - 1) / m_groupRows;
    if (m_readAheadConnections <= 0 || from >= groups)
        return;
    // The groups read ahead read only the columns of m_narrow (copied: a
    // column asked late changes it, and the reading with it); a group
    // whose rows are kept is read with every column.
    m_ahead = std::make_unique<KeyedReadAhead>(
        m_db, m_readAheadConnections, from, groups, 2 * m_readAheadConnections,
        [this, columns = m_narrow](qsizetype group, const QSqlDatabase &db) {
            const QStringList keys = groupKeys(group);
            return ReadKeyedGroup(rowsStatement(keys, keptIn(group) ? QStringList() : columns), keys, db);
        });
}

QStringList KeyedRowSource::groupKeys(qsizetype group) const
{
    const qsizetype at = group * m_groupRows;
    return m_keys.mid(at, qMin<qsizetype>(m_groupRows, m_keys.size() - at));
}

void KeyedRowSource::takeGroup(KeyedGroup &&group) const
{
    m_group = std::move(group);
    m_index.clear();
    m_firstTerm = m_terms.isEmpty() ? -1 : m_group.record.count() - 1 - int(m_terms.size());
}

void KeyedRowSource::readGroup(qsizetype group)
{
    if (group == 1 && m_readAheadConnections > 0 && !m_ahead) {
        // The columns the first group's rows were asked for, when the
        // statement can be read with them alone (a statement naming two
        // columns alike cannot be read as a derived table).
        if (!m_asked.isEmpty()) {
            try {
                RunSql(rowsStatement({}, m_asked), m_db);
                m_narrow = m_asked;
            } catch (const DbError &e) {
                if (e.isServerAway())
                    throw;
            }
        }
        startReadingAhead(1);
    }
    std::optional<KeyedGroup> read;
    if (m_ahead) {
        read = m_ahead->Take(group);
        if (read) {
            ++m_groupsReadAhead;
        } else {
            // The reading ahead stopped short: the rest is read here.
            m_ahead.reset();
            m_readAheadConnections = 0;
        }
    }
    if (!read) {
        const QStringList keys = groupKeys(group);
        read = ReadKeyedGroup(rowsStatement(keys, keptIn(group) ? QStringList() : m_narrow), keys, m_db);
    }
    takeGroup(std::move(*read));
    m_groupNumber = group;
    ++m_groupsRead;
}

void KeyedRowSource::widen() const
{
    m_ahead.reset();
    m_narrow.clear();
    const qsizetype from = m_groupNumber * m_groupRows;
    const qsizetype end = qMin<qsizetype>(m_keys.size(), from + m_groupRows);
    const QStringList keys = m_keys.mid(m_at, end - m_at);
    KeyedGroup wide = ReadKeyedGroup(rowsStatement(keys), keys, m_db);
    ++m_groupsRead;
    // The current row keeps what was read of it (what the report has laid
    // out and summed of it): only the columns it lacked come from now.
    QVariantList &row = wide.rows.first();
    if (row.isEmpty())
        row = QVariantList(wide.record.count());
    for (int i = 0; i < m_group.record.count(); ++i) {
        const int to = wide.record.indexOf(m_group.record.fieldName(i));
        if (to >= 0)
            row[to] = m_row->value(i);
    }
    KeyedGroup regrouped;
    regrouped.record = wide.record;
    regrouped.rows = QList<QVariantList>(m_at - from);
    regrouped.rows.append(std::move(wide.rows));
    takeGroup(std::move(regrouped));
    m_row = &m_group.rows[m_at - from];
    startReadingAhead(m_groupNumber + 1);
}

bool KeyedRowSource::next()
{
    m_row = nullptr;
    if (m_at + 1 >= m_keys.size()) {
        const bool first = m_at < m_keys.size();
        m_at = m_keys.size();
        m_ahead.reset();
        if (first && m_ended)
            m_ended();
        return false;
    }
    ++m_at;
    const qsizetype group = groupOf(m_at);
    if (group != m_groupNumber)
        readGroup(group);
    const QVariantList &row = m_group.rows.at(m_at - group * m_groupRows);
    if (!row.isEmpty())
        m_row = &row;
    if (m_row && !m_terms.isEmpty())
        addToSums(*m_row);
    for (const auto &[from, end] : std::as_const(m_keep))
        if (m_at >= from && m_at < end) {
            m_kept.insert(m_at, m_row ? *m_row : QVariantList());
            break;
        }
    return true;
}

namespace {

int FieldIndex(const QSqlRecord &record, const QString &field)
{
    for (int i = 0; i < record.count(); ++i)
        if (record.fieldName(i).compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace

int KeyedRowSource::indexOf(const QString &field) const
{
    // A report asks every row for the same few names, spelled alike each
    // time: they are looked up as asked, with no upper-cased copy a cell.
    const auto cached = m_index.constFind(field);
    if (cached != m_index.constEnd())
        return *cached;
    int found = FieldIndex(m_group.record, field);
    if (found < 0 && m_row && FieldIndex(m_columns, field) >= 0) {
        // A column the group was read without.
        widen();
        found = FieldIndex(m_group.record, field);
    }
    if (found >= 0 && m_groupNumber == 0 && !m_asked.contains(m_group.record.fieldName(found)))
        m_asked << m_group.record.fieldName(found);
    m_index.insert(field, found);
    return found;
}

bool KeyedRowSource::Gone() const
{
    return m_at >= 0 && m_at < m_keys.size() && !m_row;
}

QVariant KeyedRowSource::value(const QString &field) const
{
    if (m_at < 0 || m_at >= m_keys.size())
        return {};
    if (m_row) {
        const int i = indexOf(field);
        return i < 0 ? QVariant() : m_row->value(i);
    }
    if (field.compare(m_keyName, Qt::CaseInsensitive) == 0 || field.compare(kListKeyField, Qt::CaseInsensitive) == 0)
        return m_keys.at(m_at);
    return {};
}

bool KeyedRowSource::hasField(const QString &field) const
{
    if (field.compare(m_keyName, Qt::CaseInsensitive) == 0 || field.compare(kListKeyField, Qt::CaseInsensitive) == 0)
        return true;
    return FieldIndex(m_columns, field) >= 0;
}

// --- what a long list's rows never shown were ---------------------------------

namespace {

// A 32-bit CRC of every column of a row of the derived table LISTA: a term of
// the list's checksum. A row changed elsewhere moves it but for one chance in
// four billion; an Md5 (as the rows' digests are) cost the search a quarter
// of its time on a list of half a million rows.
QString RowTermExpression(const QStringList &columns)
{
    if (columns.isEmpty())
        return QStringLiteral("Null");
    QStringList quoted;
    for (const QString &c : columns)
        quoted << QStringLiteral("Quote(LISTA.`") + QString(c).replace(QLatin1Char('`'), QStringLiteral("``"))
                      + QStringLiteral("`)");
    return QStringLiteral("Crc32(Concat_Ws(',', ") + quoted.join(QStringLiteral(", ")) + QStringLiteral("))");
}

} // namespace

QStringList ListColumnNames(const QString &statement, const QSqlDatabase &db)
{
    const QSqlRecord record =
        RunSql(QStringLiteral("Select * From (\n") + statement + QStringLiteral("\n) As LISTA Limit 0"), db).record();
    QStringList names;
    for (int i = 0; i < record.count(); ++i)
        names << record.fieldName(i);
    return names;
}

QString ListChecksumAggregate(const QStringList &columns)
{
    // Summed exactly by the server, then taken modulo 2^64 as the client
    // adds the same terms up.
    return QStringLiteral("Cast(Coalesce(Sum(") + RowTermExpression(columns)
           + QStringLiteral("), 0) % 18446744073709551616 As Unsigned)");
}

ListRowsChecksum ReadListRowsOfKeys(const QString &statement, const QString &tiebreak, const QStringList &keys,
                                   const QStringList &columns, const QString &digestField,
                                   QHash<QString, QString> *digests, const QSqlDatabase &db,
                                   const std::function<bool()> &stop)
{
    ListRowsChecksum total;
    const QString digest = digestField.isEmpty() ? QStringLiteral("Null")
                                                 : QStringLiteral("LISTA.`") + digestField + QLatin1Char('`');
    for (qsizetype at = 0; at < keys.size(); at += kKeysPerPart) {
        if (stop && stop())
            break;
        const QString rows = QStringLiteral(" From (\n") + RowsOfKeysPart(statement, tiebreak, keys, at, true)
                             + QStringLiteral("\n) As LISTA");
        if (!digests) {
            // The server adds the terms up: one row crosses, not one per key.
            QSqlQuery q = RunSql(QStringLiteral("Select Count(*), ") + ListChecksumAggregate(columns) + rows, db);
            if (q.next()) {
                total.rows += q.value(0).toLongLong();
                total.sum += q.value(1).toULongLong();
            }
            continue;
        }
        QSqlQuery q = RunSql(QStringLiteral("Select LISTA.") + kListKeyField + QStringLiteral(", ") + digest
                                 + QStringLiteral(", ") + RowTermExpression(columns) + rows,
                             db);
        while (q.next()) {
            ++total.rows;
            total.sum += q.value(2).toULongLong();
            digests->insert(q.value(0).toString().trimmed(), q.value(1).toString());
        }
    }
    return total;
}
