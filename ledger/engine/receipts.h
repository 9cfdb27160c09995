#pragma once
// Receipts of a settlement: the 40-column text receipt that a receipt printer
// takes (two copies, a cut line, paper fed out), composed here without any
// widget, for member slips, company slips and guides alike, and the folder
// letterhead that the report receipts print.
#include "common/amount.h"
#include "common/db.h"
#include "ledger/engine/settlements.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

// What the text receipt prints about the union (the installation's data).
struct ReceiptUnion {
    QString name;      // PAR.SIN1
    QString cnpj;      // CNPJ of the parameters row's folder (PAR.ID_PMV), digits
    QString shortName; // PAR.SIN_ABREV
};
// Read from the parameters row and its folder. Throws DbError.
ReceiptUnion ReadReceiptUnion(const QSqlDatabase &db = MainDb());

struct TextReceipt {
    ReceiptUnion union_;
    QDateTime printedAt;      // the same on both copies
    // Line 7's opening: "    Recibo Associado Nº:  " on member slips.
    QString receiptLabel = QStringLiteral("    Recibo Associado Nº:  ");
    QString settlementKey;
    QString payerCode;        // no name line unless above "00000"
    QString payerName;
    QDate settlementDate;
    Amount received;          // the settlement's net (VLR_S): what was paid then
};

// Settlement `settlementKey` when it is one of document `documentKey`'s;
// nothing when either is gone or the settlement is another document's. A
// receipt states one settlement's money, never a document's value or total.
std::optional<Settlement> ReadReceiptSettlement(const QString &documentKey, const QString &settlementKey,
                                                const QSqlDatabase &db = MainDb());
// The refusal of a receipt asked for without a settlement of its document.
inline const QString kNoReceiptSettlementMessage =
    QStringLiteral("Nenhuma baixa do documento selecionada para o recibo! Favor verificar.");

// The payer, settlement and amount received of settlement `settlementKey` of
// document `documentKey`, as stored: the payer named from `payerTable`
// (`payerKeyColumn`, `payerNameColumn`), the settlement's key, date and net.
// A receipt names the payment it is asked for, never what a list or page
// happens to show. Nothing when the document or the settlement is gone, or
// the settlement belongs to another document. The union, stamp and label are
// the caller's.
std::optional<TextReceipt> ReadSettlementReceipt(const QString &documentKey, const QString &settlementKey,
                                                 const QString &payerTable, const QString &payerKeyColumn,
                                                 const QString &payerNameColumn, const QSqlDatabase &db = MainDb());

// `text` centred in 40 columns (an odd blank goes to the right), filled to 40;
// a longer text is cut to 40.
QString CentredIn40(const QString &text);
// "12.345.678/0001-95" and "123.456.789-01" from their digits; other lengths
// come back as they are.
QString FormatCnpj(const QString &digits);
QString FormatCpf(const QString &digits);

// The 14 or 15 lines of one copy.
QStringList TextReceiptCopy(const TextReceipt &receipt);
// The whole file: copy, 2 empty lines, the cut line, 2 empty lines, copy, 9
// empty lines; Windows-1252, every line ended by CR LF.
QByteArray TextReceiptBytes(const TextReceipt &receipt);

// The folder letterhead of the report receipts (member, company and posting
// receipts): the folder's name, its document line, address line and contact
// line. Empty texts when the folder is missing; a folder without a city
// has its letterhead without it.
struct FolderLetterhead {
    QString name;        // QR_PMV
    QString documentLine;// QR_CNPJ1: "CNPJ  xx.xxx.xxx/xxxx-xx" or "CPF  xxx.xxx.xxx-xx"
    QString addressLine; // QR_L1
    QString contactLine; // QR_L2
    QString cityName;    // CIDNOM, for the place-and-date line
};
FolderLetterhead ReadFolderLetterhead(const QString &folderId, const QSqlDatabase &db = MainDb());

struct ReceiptOutputResult {
    bool ok = false;
    QString error; // names the device or file
    QString file;  // the file written, when the output is a file and not a printer port
};
// Writes `bytes` to the receipt printer's device or file `output`
// (`PAR.IMPREC`): a printer port in place, a file replaced whole. An empty
// name or an output that cannot be opened or written is an error naming it.
ReceiptOutputResult WriteReceiptOutput(const QString &output, const QByteArray &bytes);
// What the clerk reads after a receipt went to a file: its name and folder.
QString ReceiptFileWrittenText(const QString &file);
