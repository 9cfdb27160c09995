/*
 * Builds the SQL that picks the companies of a batch and runs it. The count and the list are put
 * together from the same range and condition, so both follow one rule. The union filter reads a
 * column of ASS, so it switches both statements to a join.
 */
#include "company_batch.h"

#include "common/placeholder_rows.h"
#include "common/sql.h"

QString CompanySelection::Condition() const
{
    if (withUnionMembers)
        return QStringLiteral(" and (ASS.ASS_SIN = 'Sim')");
    if (status == QLatin1String("Inativo") || status == QLatin1String("Ativo"))
        return QStringLiteral(" and (EMP.STATUS = ") + SqlQuote(status) + QStringLiteral(")");
    return {};
}

namespace {

// Both ends belong to the range: 00010 to 00020 takes both codes. The text starts without an
// "and", while Condition() brings its own, so the range has to stand before the condition.
QString Range(const CompanySelection &s, const QString &column)
{
    return QStringLiteral("(") + column + QStringLiteral(" >= ") + SqlQuote(s.first) + QStringLiteral(") and (")
           + column + QStringLiteral(" <= ") + SqlQuote(s.last) + QStringLiteral(") and ") + NotPlaceholder(column);
}

} // namespace

QString CompanySelection::ListStatement() const
{
    // The join gives one row per matching member; distinct folds a company with three such members
    // into one, as its status is the same in each row.
    if (withUnionMembers)
        return QStringLiteral("Select distinct ASS.ID_EMP, EMP.STATUS From ASS, EMP Where (ASS.ID_EMP = EMP.ID_EMP) and ")
               + Range(*this, QStringLiteral("ASS.ID_EMP")) + Condition() + QStringLiteral(" Order By ASS.ID_EMP");
    const QString columns = withStatusColumn ? QStringLiteral("ID_EMP, STATUS") : QStringLiteral("ID_EMP");
    return QStringLiteral("Select ") + columns + QStringLiteral(" From EMP Where ")
           + Range(*this, QStringLiteral("EMP.ID_EMP")) + Condition() + QStringLiteral(" Order By ID_EMP");
}

QString CompanySelection::CountStatement() const
{
    if (withUnionMembers)
        return QStringLiteral("Select Count(distinct ASS.ID_EMP) as TOT_EMP From ASS, EMP Where (ASS.ID_EMP = "
                              "EMP.ID_EMP) and ")
               + Range(*this, QStringLiteral("ASS.ID_EMP")) + Condition();
    return QStringLiteral("Select Count(ID_EMP) as TOT_EMP From EMP Where ") + Range(*this, QStringLiteral("EMP.ID_EMP"))
           + Condition();
}

int CountSelectedCompanies(const CompanySelection &selection, const QSqlDatabase &db)
{
    QSqlQuery q = RunSql(selection.CountStatement(), db);
    return q.next() ? q.value(0).toInt() : 0;
}

QStringList SelectedCompanies(const CompanySelection &selection, const QSqlDatabase &db)
{
    QSqlQuery q = RunSql(selection.ListStatement(), db);
    QStringList companies;
    while (q.next())
        companies << q.value(0).toString().trimmed();
    return companies;
}
