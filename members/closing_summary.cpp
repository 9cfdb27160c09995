/*
 * Builds and runs one statement that yields the counts of the closing summaries. The table kParts
 * describes each printed row by its label, flags and kind of date; ClosingSummaryStatement turns
 * every entry into a numbered select and joins them, and ClosingSummary runs the text and returns
 * label and count pairs in table order. A new row therefore needs only a new entry here, though
 * the printed layout reserves a fixed height. The query object is shared through FDados, so
 * whatever it had open is closed first.
 */
#include "members/closing_summary.h"

#include "app/data_module.h"
#include "common/sql.h"

namespace {

// The first three test DAT_F of the members. Withdrawal only documents the entry: the statement
// branches on Part::withdrawal, and an entry with this value but a null `withdrawal` would count
// memberships of the period.
enum class Dates {
    Period,      // membership date within the period
    BeforeStart, // membership date before the start
    BeforeEnd,   // membership date before the end date (not on it)
    Withdrawal,  // withdrawal date within the period
};

// A null flag means "do not filter", not "flag is empty": "Clube" sets only `club` and so counts
// club members whatever their other two flags are.
struct Part {
    const char *label;
    const char *club;   // "Sim", "Não" or null
    const char *onion;  // union
    const char *self;   // self-employed
    Dates dates = Dates::Period;
    // When set it is compared with TIP, and the three flags and `dates` are ignored.
    const char *withdrawal = nullptr; // "S" or "C": a count of withdrawals
};

// The rows as the summaries print them, in their order.
const Part kParts[] = {
    {"Total do Período", nullptr, nullptr, nullptr},
    {"Qtde. de Associados no Inicio do Periodo", nullptr, "Sim", nullptr, Dates::BeforeStart},
    {"Qtde. de Não Associados no Inicio do Periodo", nullptr, "Não", nullptr, Dates::BeforeStart},
    {"Qtde. de Associados no Final do Periodo", nullptr, "Sim", nullptr, Dates::BeforeEnd},
    {"Qtde. de Não Associados no Final do Periodo", nullptr, "Não", nullptr, Dates::BeforeEnd},
    {"Qtde. de Baixas do Sindicato", nullptr, nullptr, nullptr, Dates::Withdrawal, "S"},
    {"Qtde. de Baixas do Clube", nullptr, nullptr, nullptr, Dates::Withdrawal, "C"},
    {"Associados", nullptr, "Sim", nullptr},
    {"Não Associados", nullptr, "Não", nullptr},
    {"Clube", "Sim", nullptr, nullptr},
    {"Não Clube", "Não", nullptr, nullptr},
    {"Autonomos", nullptr, nullptr, "Sim"},
    {"Não Autonomos", nullptr, nullptr, "Não"},
    {"Clube e Associado", "Sim", "Sim", nullptr},
    {"Não Clube e Associado", "Não", "Sim", nullptr},
    {"Clube e Não Associado", "Sim", "Não", nullptr},
    {"Não Clube e Não Associado", "Não", "Não", nullptr},
    {"Clube e Autonomo", "Sim", nullptr, "Sim"},
    {"Não Clube e Autonomo", "Não", nullptr, "Sim"},
    {"Clube e Não Autonomo", "Sim", nullptr, "Não"},
    {"Não Clube e Não Autonomo", "Não", nullptr, "Não"},
    {"Associado e Autonomo", nullptr, "Sim", "Sim"},
    {"Não Associado e Autonomo", nullptr, "Não", "Sim"},
    {"Associado e Não Autonomo", nullptr, "Sim", "Não"},
    {"Não Associado e Não Autonomo", nullptr, "Não", "Não"},
    {"Clube e Associado e Autonomo", "Sim", "Sim", "Sim"},
    {"Clube e Associado e Não Autonomo", "Sim", "Sim", "Não"},
    {"Clube e Não Associado e Autonomo", "Sim", "Não", "Sim"},
    {"Clube e Não Associado e Não Autonomo", "Sim", "Não", "Não"},
    {"Não Clube e Associado e Autonomo", "Não", "Sim", "Sim"},
    {"Não Clube e Associado e Não Autonomo", "Não", "Sim", "Não"},
    {"Não Clube e Não Associado e Autonomo", "Não", "Não", "Sim"},
    {"Não Clube e Não Associado e Não Autonomo", "Não", "Não", "Não"},
};

} // namespace

QString ClosingSummaryStatement(const QDate &start, const QDate &end, const QString &company)
{
    // Both go into the text without SqlQuote, unlike the other values, so SqlDate has to return a
    // complete literal.
    const QString s = SqlDate(start);
    const QString t = SqlDate(end);
    QStringList parts;
    int number = 0;
    for (const Part &p : kParts) {
        // Never stays empty, as both branches add a date test; the text after WHERE is always
        // complete.
        QStringList conditions;
        if (p.withdrawal) {
            // Both ends count: for 01/05 to 31/05, withdrawals dated on either day are included.
            conditions << QStringLiteral("(TIP = ") + SqlQuote(QString::fromLatin1(p.withdrawal)) + QLatin1Char(')')
                       << QStringLiteral("(DAT_B >= ") + s + QLatin1Char(')')
                       << QStringLiteral("(DAT_B <= ") + t + QLatin1Char(')');
            if (!company.isEmpty())
                conditions << QStringLiteral("(ABX.ID_EMP = ") + SqlQuote(company) + QLatin1Char(')');
        } else {
            // Adds a condition only for a flag that is set. "Clube e Associado" gives (ASS_CLU =
            // 'Sim') and (ASS_SIN = 'Sim'); "Total do Período" gives none and is limited by date
            // and company alone.
            const auto flag = [&conditions](const char *column, const char *value) {
                if (value)
                    conditions << QStringLiteral("(") + QString::fromLatin1(column) + QStringLiteral(" = ")
                                      + SqlQuote(QString::fromUtf8(value)) + QLatin1Char(')');
            };
            flag("ASS_CLU", p.club);
            flag("ASS_SIN", p.onion);
            flag("ASS_AUT", p.self);
            switch (p.dates) {
            // Strictly before, so a member who joined on the start day belongs to the period and
            // not to the opening count.
            case Dates::BeforeStart:
                conditions << QStringLiteral("(DAT_F < ") + s + QLatin1Char(')');
                break;
            case Dates::BeforeEnd:
                conditions << QStringLiteral("(DAT_F < ") + t + QLatin1Char(')');
                break;
            default:
                conditions << QStringLiteral("(DAT_F >= ") + s + QLatin1Char(')')
                           << QStringLiteral("(DAT_F <= ") + t + QLatin1Char(')');
                break;
            }
            if (!company.isEmpty())
                conditions << QStringLiteral("(ASS.ID_EMP = ") + SqlQuote(company) + QLatin1Char(')');
        }
        // A union of selects returns its rows in no set order: each part
        // carries its number and the whole is ordered by it.
        parts << QStringLiteral("select %1 as ORD, ").arg(++number) + SqlQuote(QString::fromUtf8(p.label))
                     + (p.withdrawal ? QStringLiteral(" as DES, count(ID_ABX) as TOT FROM ABX WHERE ")
                                     : QStringLiteral(" as DES, count(ID_ASS) as TOT FROM ASS WHERE "))
                     + conditions.join(QStringLiteral(" and "));
    }
    // A count without grouping returns one row even when nothing matches, so a part with no
    // members still appears, with 0, and the list always has its 33 rows.
    return parts.join(QStringLiteral(" union all ")) + QStringLiteral(" Order By ORD");
}

// Errors are not caught here; they reach the caller.
QList<ClosingCount> ClosingSummary(const QDate &start, const QDate &end, const QString &company)
{
    DataQuery &q = FDados->QAUX1;
    q.Close();
    q.ClearSql();
    q.AddSql(ClosingSummaryStatement(start, end, company));
    q.Open();
    QList<ClosingCount> rows;
    QSqlQuery &query = q.Query();
    // next() moves before it reads. Started from the first row it would skip "Total do Período",
    // so the cursor is put back in front of it.
    query.seek(QSql::BeforeFirstRow);
    // Column 0 is ORD, needed only for sorting; label and count are columns 1 and 2.
    while (query.next())
        rows.append({query.value(1).toString(), query.value(2).toLongLong()});
    q.Close();
    return rows;
}
