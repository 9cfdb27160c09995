#pragma once
// A billing type as the slip rules read it: the texts of its TIP_COB row
// exactly as stored (never trimmed, so a blank typed into a parameter makes
// it incomplete instead of silently shortening it), and the activity code of
// its movement folder that the SITCS layout prints.
#include "common/db.h"
#include "common/stored_text.h"

#include <QString>
#include <optional>

struct BillingTypeRow {
    QString id;         // ID_TIP_COB
    QString situation;  // SIT: "0" active
    QString layout;     // TIPO: "0" none, "1" SITCS, "2" SICOB, "3" SIGCB / BB, "4" SICOOB
    QString bank;       // BAN: bank code followed by its check digit
    QString currency;   // ID_COB_MOE
    QString modality;   // ID_COB_MOD: "1" registered, "2" unregistered
    QString emission;   // EMI_BOL
    QString ourNumberSize; // TAM_NN as text ("11", "16")
    QString agreement;  // CODCED
    QString agreementDigit; // CODCED_DIG
    QString agency;     // AGE
    QString wallet;     // CARTEIRA
    QString sicobId;    // ID_SICOB
    QString sitcsId;    // ID_SITCS
    QString entityType; // ID_TIPENT
    QString folderId;   // ID_PMV
    QString finePercent;     // MULTA as the server returns it ("2.00"); empty counts as 0
    QString interestPercent; // JUROS, percent per month
    QString bankInstructions; // MSG_COB
    QString payerMessage;     // MSG_SAC
};

// The billing-type columns of the current row of `q` (a "TIP_COB.*" select).
BillingTypeRow BillingTypeFromQuery(const QSqlQuery &q);

// The row of billing type `code` ("Select * From TIP_COB Where ID_TIP_COB =
// 'code'"), or nothing when there is none. Throws DbError on a refused
// statement.
std::optional<BillingTypeRow> ReadBillingType(const QString &code, const QSqlDatabase &db = MainDb());

// ATI.CNAE of the activity of movement folder `folderId`, through PMV.ID_ATI;
// empty when the folder or its activity is missing (which leaves a SITCS
// billing type incomplete). Throws DbError on a refused statement.
QString ReadFolderActivityCode(const QString &folderId, const QSqlDatabase &db = MainDb());
