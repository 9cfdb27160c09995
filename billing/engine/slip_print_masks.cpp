/*
 * Chooses display masks by the length of the stored text alone; the characters themselves are not
 * checked, and a length without a case gives empty masks.
 */
#include "billing/engine/slip_print_masks.h"

SlipAgreementMasks AgreementMasksFor(const QString &agencyAndCode)
{
    switch (agencyAndCode.size()) {
    case 16:
        return {QStringLiteral("!9999.999.99999999-9;0"), QStringLiteral("!999999999999999-9;0")};
    case 11:
        return {QStringLiteral("!9999 / 999999-9;0"), QStringLiteral("99!/999999999999999-9;0")};
    default:
        return {};
    }
}

QString PersonDocumentMask(const QString &document)
{
    // Blanks and punctuation count towards the length, so the document must arrive as bare digits.
    switch (document.size()) {
    case 14:
        return QStringLiteral("99.999.999!/9999-99;0");
    case 11:
        return QStringLiteral("!999.999.999-99;0");
    default:
        return {};
    }
}
