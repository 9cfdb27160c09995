#pragma once
// Our number, free field, bar code and typeable line of a billing document,
// by the layout of its billing type. Every writer of slips and guides (the
// slip forms, their batches, the billing run) calls BuildSlipCodes, so a slip
// carries the same digits whoever made it. Nothing here reads the database or
// throws: a refusal is a value with the message the caller shows.
#include "billing_type_row.h"
#include "common/amount.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

// Who builds the codes. Only the guides differ: they have no SICOOB layout,
// and a guide is never stored without codes.
enum class SlipCaller {
    MemberSlipForm,
    MemberBatch,
    BillingRun,
    CompanySlipForm,
    CompanyBatch,
    GuideForm,
    GuideBatch,
};

struct SlipCodeRequest {
    BillingTypeRow type;
    // ATI.CNAE of the type's folder (ReadFolderActivityCode); SITCS only.
    QString activityCode;
    SlipCaller caller = SlipCaller::MemberSlipForm;
    // The document's 6-digit key.
    QString sequence;
    QDate issueDate;
    QDate dueDate;
    // What the document prints as "Valor do Documento": its balance SLD.
    Amount amount;
};

enum class SlipCodesOutcome {
    Built,            // the four values below are filled
    NoLayout,         // layout "0", any unknown value, or SICOOB on a guide: nothing to build
    Layout1Incomplete, // SITCS whose parameters fail their check: nothing built, no message
                      // for slips; guides refuse it with `message`
    Refused,          // inactive type, incomplete parameters, due date or amount out of range
};

struct SlipCodes {
    SlipCodesOutcome outcome = SlipCodesOutcome::NoLayout;
    QString message;    // the refusal's text (also set for Layout1Incomplete)
    QString ourNumber;  // digits only, check digit included
    QString freeField;  // 25 digits
    QString barCode;    // 44 digits
    QString typeableLine; // 47 digits
    // Incomplete parameters: the captions of those missing or malformed
    // (the folder's activity code among them), for the clerk to mend.
    QStringList missing;
    bool built() const { return outcome == SlipCodesOutcome::Built; }
    // `message` with what is missing named, for a box on screen; batch logs
    // keep `message` alone.
    QString shownMessage() const;
    // True when the caller must stop its save with `message`: refusals, and
    // an incomplete SITCS type on a guide.
    bool stopsSave(SlipCaller caller) const;
};

inline const QString kSlipTypeInactiveMessage =
    QStringLiteral("Tipo de Cobrança selecionada está Inativa! Favor verificar.");
inline const QString kSlipTypeIncompleteMessage =
    QStringLiteral("Parametros do Tipo de Cobrança incompletos! Favor verificar.");
inline const QString kSlipDueDateTooEarlyMessage =
    QStringLiteral("Data de vencimento anterior a 03/07/2000! Favor verificar.");
inline const QString kSlipAmountOutOfRangeMessage =
    QStringLiteral("Valor do boleto fora do limite do código de barras! Favor verificar.");
inline const QString kSlipKeyInvalidMessage =
    QStringLiteral("Chave do documento inválida para o código de barras! Favor verificar.");
inline const QString kSlipIssueDateInvalidMessage =
    QStringLiteral("Data de emissão inválida! Favor verificar.");

// The codes of one document. Checks, in order: the type's situation, the
// layout, the lengths of the layout's parameters as stored (and that they are
// digits), the due date (from 03/07/2000, factor 1000) and the amount (0,00 to
// 99.999.999,99, the 10 digits of the bar code).
SlipCodes BuildSlipCodes(const SlipCodeRequest &request);

// Thrown by RequireSlipCodes, for writers that build the codes inside a unit
// of work (after checking them once before it): leaving the unit by an
// exception rolls back whatever it wrote.
class SlipCodesRefused : public std::runtime_error {
public:
    explicit SlipCodesRefused(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// BuildSlipCodes for a caller that has already checked the same request with
// another key: throws SlipCodesRefused where BuildSlipCodes would stop the save.
SlipCodes RequireSlipCodes(const SlipCodeRequest &request);

// Display mask of the our number for a layout (and, for SICOB, its size):
// nothing when the mask is to be left as it was (layout "0" or unknown), an
// empty text for "no mask".
std::optional<QString> OurNumberMask(const QString &layout, const QString &ourNumberSize);
// Display mask of the 47-digit typeable line.
inline const QString kTypeableLineMask =
    QStringLiteral("99999.99999 99999.999999 99999.999999 9 99999999999999;0;_");
// First due date the 4-digit factor can encode (factor 1000).
inline const QDate kFirstSlipDueDate = QDate(2000, 7, 3);
// Greatest amount the 10 digits of the bar code hold.
inline constexpr qint64 kMaxSlipAmountCents = 9999999999;
