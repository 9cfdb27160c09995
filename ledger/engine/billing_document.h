#pragma once
// The billing document record (COB_CB): member slips "A", company slips "E"
// and union-contribution guides "G" share one table. Settlements, receipts
// and the billing forms all read a document the same way, so its columns and
// its open-balance rule live here, below every one of them.
#include "common/amount.h"
#include "common/db.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// One COB_CB row, its 31 columns in their physical order.
struct BillingDocument {
    QString key;          // ID_COB_CB, 6 digits
    QString kind;         // TIP: "A", "E" or "G"
    QString folderId;     // ID_PMV: the billing type's folder
    QString payerId;      // ID_EMPASS: member or company
    QString accountId;    // ID_PLC
    QString documentTypeId; // ID_TIP_DOC
    QString documentNumber; // DOC
    QDate issueDate;      // DAT_E
    QDate dueDate;        // DAT_V
    Amount value;         // VLR
    Amount fine;          // MUL
    Amount interest;      // JUR
    Amount discount;      // DES
    Amount fee;           // TXC
    Amount balance;       // SLD: what the slip prints as "Valor do Documento"
    Amount settled;       // VLR_BX: written back as loaded, never recomputed here
    QString reference;    // REF
    QString lot;          // LOT
    QString billingTypeId; // ID_TIP_COB
    QString ourNumber;    // NN
    QString typeableLine; // CB
    QString barCode;      // BAR
    QString bankInstructions; // MSG_COB
    QString payerMessage;     // MSG_SAC
    QString fineInstruction;  // MSG_MULTA
    QString interestInstruction; // MSG_JUROS
    QString category = QStringLiteral("-1"); // CATEGORIA: "0".."3" on guides
    Amount extra1;        // VLR_1
    QString extra1Account = QStringLiteral("00000"); // ID_PLC_1
    Amount extra2;        // VLR_2
    QString extra2Account = QStringLiteral("00000"); // ID_PLC_2
};

// The document in the current row of `q` (a "COB_CB.*" select); amounts
// read exactly. Throws ConversionError on an amount the server would not
// return.
BillingDocument BillingDocumentFromQuery(const QSqlQuery &q);
// Document `key`, or nothing when there is none. Throws DbError.
std::optional<BillingDocument> ReadBillingDocument(const QString &key, const QSqlDatabase &db = MainDb());

// Balance of a member slip: 0 when its value is 0, otherwise value + both
// extra items + fine + interest - discount - fee - settled.
Amount MemberSlipBalance(const BillingDocument &doc);

// The balance a pre-billing template shows: the sum of its amounts, 0 while
// any of them is left empty (nothing).
Amount PreBillingBalance(const QList<std::optional<Amount>> &amounts);

// A company slip collects its marked members: their total is its value when
// above zero; nothing leaves the value typed.
std::optional<Amount> CompanySlipValue(const QList<Amount> &markedMembers);

// True when payer `payerId` already has a document of kind `kind` ("A")
// falling due in the month of `dueDate`: the member slip form asks before a
// second one. Throws DbError.
bool PayerHasDocumentInMonth(const QString &kind, const QString &payerId, const QDate &dueDate,
                             const QSqlDatabase &db = MainDb());

// "Baixado" when nothing is open and something was settled, "Em Aberto"
// otherwise.
QString BillingDocumentStatus(const Amount &balance, const Amount &settled);
inline const QString kStatusSettled = QStringLiteral("Baixado");
inline const QString kStatusOpen = QStringLiteral("Em Aberto");

