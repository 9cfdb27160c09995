#pragma once
// The texts of a posting's receipt (a credit) or payment voucher (a debit):
// the posting with its account, its counterparty and the letterhead of its
// movement folder, read once and laid out by the report form. Read without
// widgets so the texts are tested on their own.
#include "ledger/engine/receipts.h"
#include "common/db.h"

#include <QDate>
#include <QString>

struct PostingReceiptTexts {
    bool found = false;             // the posting exists (with its account)
    QString postingKey;
    QString caption;                // "Recebimento" / "Pagamento"
    QString counterpartyCaption;    // "Recebido de:" / "Pago a:"
    QString title;                  // "R E C E B I M E N T O     Nº     C000123"
    QString counterparty;           // the name
    QString counterpartyDocument;   // "  -  CNPJ  ..." / "  -  CPF  ..."; empty: none
    // Both copies, with its words: the open balance while one remains, the
    // posting's amount once nothing is open. The payer's copy and the
    // union's copy of one receipt state the same sum.
    QString amount;
    QString account;                // PLCDES
    QString description;            // HIS
    FolderLetterhead letterhead;    // of the posting's folder
    QString placeAndDate;           // city + ", 05 de Março de 2010"

    // The name followed by its document, as the receipt reads.
    QString CounterpartyLine() const { return counterparty + counterpartyDocument; }
};

// "  -  CNPJ  12.345.678/0001-90" for a "Jurídica" with its digits,
// "  -  CPF  123.456.789-01" for anyone else with digits, empty otherwise.
QString CounterpartyDocumentText(const QString &type, const QString &digits);
// "60,00 ( Sessenta Reais)": an amount and its words.
QString AmountWithWords(const Amount &amount);
// The receipt of posting `postingKey` as stored, dated by its due date. A
// missing counterparty or folder leaves its texts empty.
PostingReceiptTexts ReadPostingReceipt(const QString &postingKey, const QSqlDatabase &db = MainDb());
