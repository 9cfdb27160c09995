#pragma once
// The collections closing: the billing documents of a period summed per
// account of their charge lines or per billing type, for open, settled or
// all documents of the chosen movement folders.
#include <QDate>
#include <QString>
#include <QStringList>

enum class CollectionsSituation { Open, Settled, All };     // "Em Aberto", "Liquidados", "Todos"
enum class CollectionsGrouping { PerAccount, PerBillingType }; // "Plano de Contas", "Tipo de Cobrança"

struct CollectionsClosingRequest {
    QDate start;
    QDate end;
    CollectionsSituation situation = CollectionsSituation::Open;
    CollectionsGrouping grouping = CollectionsGrouping::PerAccount;
    QStringList folders;        // movement folders; none: every folder
    bool exceptFolders = false; // "Exceto Pasta"
    QString firstAccount = QStringLiteral("00000");
    QString lastAccount = QStringLiteral("99999");
    QString firstBillingType = QStringLiteral("000");
    QString lastBillingType = QStringLiteral("999");
};

// The conditions that follow the folder filter: the period and the
// situation. Open and all documents are dated by their due date; a settled
// document counts once when at least one of its settlements falls in the
// period.
QString CollectionsPeriodAndSituation(const CollectionsClosingRequest &request);

// Per account: PLC, PLCNOM and TOT, the sum of the charge lines on each
// account (a line on an account without its row, or on the placeholder
// account "00000" of the lines not in use, drops out).
// Per billing type: COB, DES and the sums VLR_R, VLR_B, VLR_A, VLR_D, VLR_T,
// VLR_L, SLD_T; the account range applies to the first charge line only.
QString CollectionsClosingStatement(const CollectionsClosingRequest &request);
