/*
 * Turns TIP_COB rows into plain texts, and finds a movement folder's activity code through a
 * separate join. The row conversion is kept apart from the lookup by code, so a caller with its
 * own select can reuse it. Nothing is validated here: an unknown type comes back as nothing, an
 * unknown folder as an empty text.
 */
#include "billing_type_row.h"

#include "common/sql.h"

#include <QSqlRecord>

// The query must already stand on a row, since this function never advances it; columns are asked
// for by name, so their order in the select does not matter.
BillingTypeRow BillingTypeFromQuery(const QSqlQuery &q)
{
    BillingTypeRow row;
    row.id = StoredText(q, "ID_TIP_COB");
    row.situation = StoredText(q, "SIT");
    row.layout = StoredText(q, "TIPO");
    row.bank = StoredText(q, "BAN");
    row.currency = StoredText(q, "ID_COB_MOE");
    row.modality = StoredText(q, "ID_COB_MOD");
    row.emission = StoredText(q, "EMI_BOL");
    row.ourNumberSize = StoredText(q, "TAM_NN");
    row.agreement = StoredText(q, "CODCED");
    row.agreementDigit = StoredText(q, "CODCED_DIG");
    row.agency = StoredText(q, "AGE");
    row.wallet = StoredText(q, "CARTEIRA");
    row.sicobId = StoredText(q, "ID_SICOB");
    row.sitcsId = StoredText(q, "ID_SITCS");
    row.entityType = StoredText(q, "ID_TIPENT");
    row.folderId = StoredText(q, "ID_PMV");
    row.finePercent = StoredText(q, "MULTA");
    row.interestPercent = StoredText(q, "JUROS");
    row.bankInstructions = StoredText(q, "MSG_COB");
    row.payerMessage = StoredText(q, "MSG_SAC");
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
    // The join drops a folder whose ID_ATI matches no activity, so that case ends in the same
    // empty text as an unknown folder.
    QSqlQuery q = RunSql(QStringLiteral("Select PMV.ID_PMV, PMV.ID_ATI, ATI.CNAE From PMV, ATI Where "
                                        "(PMV.ID_ATI = ATI.ID_ATI) and (PMV.ID_PMV = ")
                             + SqlQuote(folderId) + QStringLiteral(")"),
                         db);
    return q.next() ? StoredText(q, "CNAE") : QString();
}
