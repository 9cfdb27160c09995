#pragma once
// How the printed slips show the agency / agreement code, the our number and
// the creditor's and payer's CPF or CNPJ: the mask follows the length of the
// stored text, since the billing layouts store agreement codes of 6 or 11
// digits and the registers hold CPFs and CNPJs in one column.
#include <QString>

struct SlipAgreementMasks {
    QString agency;     // over `AGECED`; empty: printed as stored
    QString ourNumber;  // over `NN`; empty: printed as stored
};

// 16 characters (4-digit agency, 11-digit code, digit) and 11 characters
// (agency, 6-digit code, digit) have their masks; any other length none.
SlipAgreementMasks AgreementMasksFor(const QString &agencyAndCode);
// 14 digits: CNPJ; 11: CPF; otherwise none.
QString PersonDocumentMask(const QString &document);

inline const QString kBankCodeMask = QStringLiteral("999-9;0");
inline const QString kPrintedTypeableLineMask =
    QStringLiteral("!99999.99999  99999.999999  99999.999999  9  99999999999999;0;_");
inline const QString kPrintedPostalCodeMask = QStringLiteral("99999-999;0;");
