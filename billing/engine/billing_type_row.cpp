/*
 * Reads a billing type row, and a folder's activity code, from the database as plain text.
 * ReadBillingType looks a code up and hands the positioned query to BillingTypeFromQuery, which
 * copies it column by column through Raw, so that amounts and percentages reach the caller
 * unformatted.
 */
#include "billing_type_row.h"

#include "common/sql.h"

#include <QSqlRecord>

namespace {

// Texts as stored: FieldText would turn a decimal point into a comma, and the
// slip rules need the raw column.
QString Raw(const QSqlQuery &q, const char *column)
{
    const QVariant v = q.value(QString::fromLatin1(column));
    // A NULL column becomes a null QString, so isEmpty() covers NULL and empty text alike.
    return v.isNull() ? QString() : v.toString();
}

} // namespace

// The query must already stand on a row, since nothing here calls next().
BillingTypeRow BillingTypeFromQuery(const QSqlQuery &q)
{
    BillingTypeRow row;
    row.id = Raw(q, "ID_TIP_COB");
    row.situation = Raw(q, "SIT");
    row.layout = Raw(q, "TIPO");
    row.bank = Raw(q, "BAN");
    row.currency = Raw(q, "ID_COB_MOE");
    row.modality = Raw(q, "ID_COB_MOD");
    row.emission = Raw(q, "EMI_BOL");
    row.ourNumberSize = Raw(q, "TAM_NN");
    row.agreement = Raw(q, "CODCED");
    row.agreementDigit = Raw(q, "CODCED_DIG");
    row.agency = Raw(q, "AGE");
    row.wallet = Raw(q, "CARTEIRA");
    row.sicobId = Raw(q, "ID_SICOB");
    row.sitcsId = Raw(q, "ID_SITCS");
    row.entityType = Raw(q, "ID_TIPENT");
    row.folderId = Raw(q, "ID_PMV");
    row.finePercent = Raw(q, "MULTA");
    row.interestPercent = Raw(q, "JUROS");
    row.bankInstructions = Raw(q, "MSG_COB");
    row.payerMessage = Raw(q, "MSG_SAC");
    return row;
}

std::optional<BillingTypeRow> ReadBillingType(const QString &code, const QSqlDatabase &db)
{
    QSqlQuery q = RunSql(QStringLiteral("Select * From TIP_COB Where ID_TIP_COB = ") + SqlQuote(code), db);
    if (!q.next())
        return std::nullopt;
    return BillingTypeFromQuery(q);
}

QString ReadFolderActivityCode(const QString &folderId, const QSqlDatabase &db)
{
    // The join gives no row for a folder without a matching activity, so that case ends in the
    // same empty text as an unknown folder.
    QSqlQuery q = RunSql(QStringLiteral("Select PMV.ID_PMV, PMV.ID_ATI, ATI.CNAE From PMV, ATI Where "
                                        "(PMV.ID_ATI = ATI.ID_ATI) and (PMV.ID_PMV = ")
                             + SqlQuote(folderId) + QStringLiteral(")"),
                         db);
    return q.next() ? Raw(q, "CNAE") : QString();
}
