/*
 * Builds SQL text that limits a column to chosen codes, or excludes them, for use in a larger
 * condition.
 */
#include "code_list_condition.h"

#include "sql.h"

QString CodeListCondition(const QString &column, const QStringList &codes, bool except)
{
    const QString comparison = except ? QStringLiteral(" <> ") : QStringLiteral(" = ");
    // With "or", a row coded 001 would pass COL <> '002', so excluding two codes would exclude
    // nothing.
    const QString joiner = except ? QStringLiteral(" and ") : QStringLiteral(" or ");
    QStringList parts;
    for (const QString &code : codes) {
        if (code.trimmed().isEmpty())
            continue;
        parts << QStringLiteral("(") + column + comparison + SqlQuote(code) + QStringLiteral(")");
    }
    // Blank codes alone also end here, not as an invalid "()".
    if (parts.isEmpty())
        return {};
    return QStringLiteral("(") + parts.join(joiner) + QStringLiteral(")");
}

QString FolderCondition(const QString &prefix, const QStringList &codes, bool except)
{
    const QString column = prefix + QStringLiteral(".ID_PMV");
    QString condition = QStringLiteral("(") + column + QStringLiteral(" = PMV.ID_PMV)");
    const QString list = CodeListCondition(column, codes, except);
    if (!list.isEmpty())
        condition += QStringLiteral(" and ") + list;
    return condition;
}
