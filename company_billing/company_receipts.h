#pragma once
// The receipts of company slips and GRCSU guides: the A4 receipt (two copies
// on the twin's report holder, `MOD_03`) and the 40-column text receipt for
// the receipt printer. The maintenance forms' pop-up "Imprimir Recebimento"
// and the settlement's receipt offer both print through these.
#include "ledger/engine/receipts.h"
#include "billing/slip_report.h"
#include "common/amount.h"
#include "common/db.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QImage>
#include <QString>

struct CompanyBillingTwin;

// The A4 receipt's texts of settlement `settlementKey` of document
// `documentKey`, read afresh: the money received then, the document with its
// account name, the company billed ("Recebemos de:" is its
// name, then " - CNPJ Nº " and the punctuated CNPJ when it has one) and the
// document's folder (letterhead, city), dated on that settlement's date.
// Missing rows leave their texts empty.
ReceiptLabels CompanyReceiptLabels(const QString &documentKey, const QString &settlementKey,
                                   const QSqlDatabase &db = MainDb());

// The A4 receipt laid out on the twin's report holder, made for a receipt
// (it reads no list statement); `logo` is the report logo of both copies.
ReportDocument CompanyReportReceipt(const CompanyBillingTwin &twin, const QString &documentKey,
                                    const ReceiptLabels &labels, const QImage &logo = {}, bool stretchLogo = false);

// Previews the A4 receipt `receipt` (CompanyReportReceipt). `Tela` names
// the report holder during the preview.
void PreviewCompanyReportReceipt(const CompanyBillingTwin &twin, const ReportDocument &receipt);

// What the text receipt prints: the values the maintenance form shows.
struct CompanyTextReceiptValues {
    QString settlementKey; // EditCOD_BX
    QString companyCode;   // EditID_EMP: no name line unless above "00000"
    QString companyName;   // EditEMPNOM
    QDate settlementDate;  // EditDAT_B
    Amount settled;        // the settlement's net: the money received
};

// Line 7's opening: "    Recibo Empresa Nº:  " or "    Recibo GRCSU Nº:  ".
QString CompanyReceiptLabel(const CompanyBillingTwin &twin);
// The whole text receipt: two copies with the one stamp `printedAt`.
QByteArray CompanyTextReceiptBytes(const CompanyBillingTwin &twin, const CompanyTextReceiptValues &values,
                                   const ReceiptUnion &union_, const QDateTime &printedAt);
