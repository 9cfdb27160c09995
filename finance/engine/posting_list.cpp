/*
 * Builds the SQL of the postings' list as text and leaves running it to the caller.
 * PostingListStatement strings together the shared select, an optional search condition, the
 * period, filter and type conditions, and the order. Each condition starts with "and", which is
 * why the select ends in "Where 1=1". The columns and the joins are also kept as separate
 * constants, so another search can put its own Where clause after them.
 */
#include "finance/engine/posting_list.h"

#include "common/sql.h"

#include <QVariant>

const QString kPostingListColumns = QStringLiteral(
    "Select LAN.*, PMV.NOM as PMVNOM, CADGER.NOM as CADGERNOM, PLC.DES as PLCNOM, TIP_DOC.DES as TIP_DOCNOM, "
    "TIP_COB.DES as TIP_COBNOM");
const QString kPostingListFrom = QStringLiteral(
    "From LAN INNER JOIN PMV ON LAN.ID_PMV = PMV.ID_PMV INNER JOIN CADGER ON LAN.ID_CADGER = CADGER.ID_CADGER "
    "INNER JOIN PLC ON LAN.ID_PLC = PLC.ID_PLC INNER JOIN TIP_DOC ON LAN.ID_TIP_DOC = TIP_DOC.ID_TIP_DOC INNER JOIN "
    "TIP_COB ON LAN.ID_TIP_COB = TIP_COB.ID_TIP_COB ");
// Must stay below the two constants it is built from: within one source file they are initialised
// in order of definition.
const QString kPostingListSelect = kPostingListColumns + QStringLiteral(" ") + kPostingListFrom
                                   + QStringLiteral("Where 1=1 ");

bool PostingPeriodInverted(const PostingListQuery &query)
{
    // Equal days are a valid period of one day, and a period not in use is never refused.
    return query.usePeriod && query.to < query.from;
}

QString PostingListConditions(const PostingListQuery &query)
{
    QString conditions;
    if (query.usePeriod)
        conditions += QStringLiteral(" and (LAN.DAT_V >= ") + SqlDate(query.from)
                      + QStringLiteral(") and (LAN.DAT_V <= ") + SqlDate(query.to) + QStringLiteral(")");
    // Each filter also limits the type, so credits and debits are not listed together.
    const QString type = SqlQuote(query.type);
    switch (query.filter) {
    case PostingFilter::Open:
        conditions += QStringLiteral(" and (LAN.SLD > '0') and (LAN.TIP = ") + type + QStringLiteral(")");
        break;
    case PostingFilter::Settled:
        conditions += QStringLiteral(" and (LAN.VLR <> LAN.SLD) and (LAN.TIP = ") + type + QStringLiteral(")");
        break;
    case PostingFilter::All:
        conditions += QStringLiteral(" and (LAN.TIP = ") + type + QStringLiteral(")");
        break;
    }
    return conditions;
}

QString PostingListStatement(const PostingListQuery &query)
{
    const QString conditions = PostingListConditions(query);
    if (query.dueDateColumn) {
        // A due date not typed in full lists the whole period by due date.
        const QString due = query.text.isEmpty()
                                ? QString()
                                : QStringLiteral("and (DAT_V = ") + SqlQuote(query.text) + QStringLiteral(")");
        return kPostingListSelect + due + conditions + QStringLiteral("\nOrder By DAT_V");
    }
    QString search;
    if (!query.text.isEmpty())
        // The backslash typed stands for itself; "%" and "_" stay wildcards.
        search = QStringLiteral("and (") + query.column + QStringLiteral(" LIKE ")
                 + SqlLikePattern(query.text, query.anywhere) + QStringLiteral(")");
    // The column goes into the SQL as a name, unquoted, so it must be a real column of the joined
    // tables. Rows equal in it follow by due date.
    return kPostingListSelect + search + conditions + QStringLiteral("\nOrder By ") + query.column
           + QStringLiteral(", DAT_V");
}

Amount PostingAmount(const QVariant &value)
{
    return ListedAmount(value);
}
