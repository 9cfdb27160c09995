/*
 * Supplies the member-specific settings and SQL fragments for report configuration forms: ranges,
 * flag filters, the admission period and a one-line address. MemberOptionFilters declares the four
 * flag filters and MemberOptionFilter reads them back by the same names. The condition texts begin
 * with "and", so they follow an existing Where. Only MemberRangeValue runs a query.
 */
#include "members/member_report_pieces.h"

#include "app/data_module.h"
#include "app/report_config_form.h"
#include "common/sql.h"
#include "registers/register_report_layouts.h"

// Translates a member's code into his name or registration number for use as a range bound. It
// borrows the shared QAUX1 and closes it, so a caller must not be reading rows there.
QString MemberRangeValue(const QString &key, const QString &column)
{
    // Only the member's own columns are read; anything else compares the key.
    if (key.isEmpty() || (column != QLatin1String("NOM") && column != QLatin1String("MAT")))
        return key;
    DataQuery &q = FDados->QAUX1;
    q.Open(QStringLiteral("Select ") + column + QStringLiteral(" as VALOR From ASS Where (ID_ASS = ") + SqlQuote(key)
           + QStringLiteral(")"));
    // A member found with an empty column gives an empty text; the key comes back only when no row
    // matches.
    const bool found = !q.Eof();
    const QString value = found ? q.Text(QStringLiteral("VALOR")) : QString();
    q.Close();
    return found ? value : key;
}

// Replaces the description's ranges. Both test columns of ASS, so unlike an activity range they
// need no join on EMP.
void SetMemberRanges(ReportConfigDescription &d)
{
    ReportRange companies{QStringLiteral("EMP"), QStringLiteral("Seleção de Empresa"), QString(), 5,
                          QStringLiteral("TFEMP_P"), QStringLiteral("ASS.ID_EMP")};
    companies.keepEmptyAfterCancel = true;
    d.ranges = {{QStringLiteral("ASS"), QStringLiteral("Seleção de Associados"), QStringLiteral("Associado"), 5,
                 QStringLiteral("TFASS_P"), QStringLiteral("ASS.ID_ASS")},
                companies};
    d.nameRange = RegisterNameRange(QStringLiteral("ASS"));
}

QList<ReportFilter> MemberOptionFilters()
{
    const QStringList options = {QStringLiteral("Todos"), QStringLiteral("Sim"), QStringLiteral("Não")};
    return {
        {QStringLiteral("EditCLU"), QStringLiteral("Clube"), options, QStringLiteral("Todos")},
        {QStringLiteral("EditSIN"), QStringLiteral("Sindicato"), options, QStringLiteral("Todos")},
        {QStringLiteral("EditAUT"), QStringLiteral("Autonomo"), options, QStringLiteral("Todos")},
        {QStringLiteral("EditAPO"), QStringLiteral("Aposentado"), options, QStringLiteral("Todos")},
    };
}

// Club "Sim" and retired "Não" give the club condition followed by " and (ASS.ASS_APO = 'Não')".
// Without clubLeadingBlank the club condition starts directly at "and".
QString MemberOptionFilter(const ReportConfigForm &form, bool clubLeadingBlank)
{
    QString piece;
    const struct {
        const char *filter;
        const char *column;
    } options[] = {{"EditCLU", "ASS.ASS_CLU"}, {"EditSIN", "ASS.ASS_SIN"}, {"EditAUT", "ASS.ASS_AUT"},
                   {"EditAPO", "ASS.ASS_APO"}};
    for (const auto &o : options) {
        const QString value = form.FilterText(QString::fromLatin1(o.filter));
        if (!value.isEmpty() && value != QLatin1String("Todos"))
            piece += (piece.isEmpty() && !clubLeadingBlank && o.column == options[0].column ? QStringLiteral("and (")
                                                                                              : QStringLiteral(" and ("))
                     + QString::fromLatin1(o.column) + QStringLiteral(" = ") + SqlQuote(value) + QStringLiteral(")");
    }
    return piece;
}

// Both days are included: 01/05/2024 to 31/05/2024 takes members dated on either. A start after
// the end matches nobody.
QString MemberAdmissionPeriod(const QDate &start, const QDate &end)
{
    return QStringLiteral(" and (ASS.DAT_C >= ") + SqlDate(start) + QStringLiteral(") and (ASS.DAT_C <= ")
           + SqlDate(end) + QStringLiteral(") ");
}

// The city columns are always read from CID, so the statement must join that table besides the
// given one. A stored postal code 12345678 becomes 12345-678.
QString HeadingAddressSql(const QString &table, const QString &streetColumn)
{
    const QString t = table + QLatin1Char('.');
    const QString cep = t + QStringLiteral("CEP");
    // The postal code is written with its hyphen only when there is one.
    const QString postalCode = QStringLiteral("If(Trim(") + cep + QStringLiteral(") = '', '', Concat(SubString(") + cep
                               + QStringLiteral(" From 1 for 5), '-', SubString(") + cep
                               + QStringLiteral(" From 6 for 3)))");
    return JoinedPartsSql({{{}, t + streetColumn},
                           {QStringLiteral(", "), t + QStringLiteral("NUM")},
                           {QStringLiteral(" / "), t + QStringLiteral("CMP")},
                           {QStringLiteral(" - "), t + QStringLiteral("BAI")},
                           {QStringLiteral(" - "), QStringLiteral("CID.NOM")},
                           {QStringLiteral(" / "), QStringLiteral("CID.EST")},
                           {QStringLiteral(" - CEP "), postalCode}});
}
