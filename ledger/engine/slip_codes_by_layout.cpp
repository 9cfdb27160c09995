// Codes are assembled from many short pieces: one allocation per result.
#define QT_USE_QSTRINGBUILDER
#include "slip_codes_by_layout.h"

#include "common/errors.h"
#include "common/slip_codes.h"
#include "common/text_utils.h"

namespace {

bool AllDigits(QStringView text)
{
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// A parameter of exactly `length` characters, all digits: a letter or a blank
// in an agreement code must never reach a check digit.
bool Fits(QStringView text, qsizetype length)
{
    return text.size() == length && AllDigits(text);
}

bool IsGuide(SlipCaller caller)
{
    return caller == SlipCaller::GuideForm || caller == SlipCaller::GuideBatch;
}

SlipCodes Outcome(SlipCodesOutcome outcome, const QString &message = {})
{
    SlipCodes codes;
    codes.outcome = outcome;
    codes.message = message;
    return codes;
}

// SICOB cases: (a) unregistered with 11 places, (b) registered with 11
// places, (c) 16 places whatever the modality; no other size has a free field.
enum class SicobCase { None, A, B, C };

SicobCase SicobCaseOf(const BillingTypeRow &t)
{
    if (t.ourNumberSize == u"11") {
        if (t.modality == u"2")
            return SicobCase::A;
        if (t.modality == u"1")
            return SicobCase::B;
        return SicobCase::None;
    }
    if (t.ourNumberSize == u"16")
        return SicobCase::C;
    return SicobCase::None;
}

bool ParametersComplete(int layout, const SlipCodeRequest &r)
{
    const BillingTypeRow &t = r.type;
    const QStringView bank = QStringView(t.bank).left(3);
    const bool common = Fits(bank, 3) && Fits(t.currency, 1) && Fits(t.modality, 1);
    if (!common)
        return false;
    switch (layout) {
    case 1:
        // The 11-digit agreement code the billing-type form stores for SITCS;
        // its digits 7 to 11 go into the free field.
        return Fits(t.agreement, 11) && Fits(t.entityType, 1) && Fits(t.sicobId, 2) && Fits(t.sitcsId, 2)
               && Fits(t.emission, 1) && Fits(r.activityCode, 7);
    case 2: {
        const SicobCase c = SicobCaseOf(t);
        // The unregistered 11-place case also takes the two-digit code "82"
        // that the billing-type form proposes for it.
        const bool emissionOk = Fits(t.emission, 1) || (c == SicobCase::A && Fits(t.emission, 2));
        return c != SicobCase::None && emissionOk && Fits(t.agreement, 11) && Fits(t.agency, 4);
    }
    case 3:
        return Fits(t.agreement, 6) && Fits(t.agreementDigit, 1) && Fits(t.emission, 1);
    case 4:
        return Fits(t.agreement, 6) && Fits(t.agreementDigit, 1) && Fits(t.agency, 4) && Fits(t.wallet, 1);
    default:
        return false;
    }
}

// The parameters ParametersComplete finds wanting, by the captions the clerk
// fills them under; worked out only for a refusal, never for a slip built.
QStringList MissingParameters(int layout, const SlipCodeRequest &r)
{
    const BillingTypeRow &t = r.type;
    QStringList missing;
    const auto need = [&missing](bool ok, const char *caption) {
        if (!ok)
            missing << QString::fromUtf8(caption);
    };
    need(Fits(QStringView(t.bank).left(3), 3), "Banco");
    need(Fits(t.currency, 1), "Moeda");
    need(Fits(t.modality, 1), "Modalidade de Cobrança");
    switch (layout) {
    case 1:
        need(Fits(t.agreement, 11), "Código e Dígito do Cedente");
        need(Fits(t.entityType, 1), "Tipo da Entidade");
        need(Fits(t.sicobId, 2), "Identificador SICOB/SINCO");
        need(Fits(t.sitcsId, 2), "Identificador Sistema SITCS");
        need(Fits(t.emission, 1), "Emissão");
        need(Fits(r.activityCode, 7), "CNAE da Atividade da Pasta de Movimentação");
        break;
    case 2: {
        const SicobCase c = SicobCaseOf(t);
        need(c != SicobCase::None, "Tamanho NN");
        need(Fits(t.emission, 1) || (c == SicobCase::A && Fits(t.emission, 2)), "Emissão");
        need(Fits(t.agreement, 11), "Código e Dígito do Cedente");
        need(Fits(t.agency, 4), "Agência");
        break;
    }
    case 3:
        need(Fits(t.agreement, 6), "Código e Dígito do Cedente");
        need(Fits(t.agreementDigit, 1), "Dígito do Cedente");
        need(Fits(t.emission, 1), "Emissão");
        break;
    case 4:
        need(Fits(t.agreement, 6), "Código e Dígito do Cedente");
        need(Fits(t.agreementDigit, 1), "Dígito do Cedente");
        need(Fits(t.agency, 4), "Agência");
        need(Fits(t.wallet, 1), "Carteira");
        break;
    default:
        break;
    }
    return missing;
}

// Pieces are taken as views: only the our number and the free field are new
// texts, which keeps a batch's codes close to the cost of the bar code itself.
void BuildOurNumberAndFreeField(int layout, const SlipCodeRequest &r, SlipCodes &codes)
{
    const BillingTypeRow &t = r.type;
    const QString &seq = r.sequence;
    switch (layout) {
    case 1: {
        const QString nn = OurNumberBase(1, seq, r.issueDate);
        codes.ourNumber = nn;
        codes.freeField = t.sicobId + QStringView(t.agreement).mid(6, 5) + r.activityCode.at(0) + t.entityType + t.sitcsId + nn
                          + QStringView(r.activityCode).mid(1, 2);
        break;
    }
    case 2: {
        const SicobCase c = SicobCaseOf(t);
        if (c == SicobCase::C) {
            const QString p = t.emission + OurNumberBase(2, seq, r.issueDate);
            const QString nn = p + Mod11Digit(p);
            codes.ourNumber = nn;
            codes.freeField = QStringView(t.agreement).mid(6, 5) + t.agency + t.emission + u'7' + QStringView(nn).mid(1, 14);
        } else {
            // (a): emission + 8 sequence digits; (b): emission + 9. The free field
            // takes the first ten digits, which leaves out (b)'s check digit.
            const QString p = t.emission + OurNumberBase(c == SicobCase::A ? 4 : 5, seq, r.issueDate);
            const QString nn = p + Mod11Digit(p);
            codes.ourNumber = nn;
            codes.freeField = QStringView(nn).left(10) + t.agency + t.agreement;
        }
        break;
    }
    case 3: {
        const QString p = t.modality + t.emission + OurNumberBase(3, seq, r.issueDate);
        const QString nn = p + Mod11Digit(p);
        codes.ourNumber = nn;
        const QString head = t.agreement + t.agreementDigit + QStringView(nn).mid(2, 3) + t.modality + QStringView(nn).mid(5, 3) + t.emission
                             + QStringView(nn).mid(8, 9);
        codes.freeField = head + Mod11Digit(head);
        break;
    }
    case 4: {
        const QString s = PadZeros(7, seq);
        const QString nn = s + Mod11Digit3197(t.agency + PadZeros(10, t.agreement + t.agreementDigit) + s);
        codes.ourNumber = nn;
        codes.freeField = t.wallet + t.agency + PadZeros(2, t.modality) + t.agreement + t.agreementDigit + nn
                          + QStringLiteral("001");
        break;
    }
    default:
        break;
    }
}

} // namespace

QString SlipCodes::shownMessage() const
{
    if (missing.isEmpty())
        return message;
    return message + QStringLiteral("\nFalta informar: ") + missing.join(QStringLiteral(", "))
           + QLatin1Char('.');
}

bool SlipCodes::stopsSave(SlipCaller caller) const
{
    return outcome == SlipCodesOutcome::Refused || (outcome == SlipCodesOutcome::Layout1Incomplete && IsGuide(caller));
}

SlipCodes BuildSlipCodes(const SlipCodeRequest &request)
{
    const BillingTypeRow &t = request.type;
    if (t.situation != u"0")
        return Outcome(SlipCodesOutcome::Refused, kSlipTypeInactiveMessage);

    int layout = 0;
    if (t.layout.size() == 1 && t.layout.at(0) >= u'1' && t.layout.at(0) <= u'4')
        layout = t.layout.at(0).unicode() - u'0';
    if (layout == 0 || (layout == 4 && IsGuide(request.caller)))
        return Outcome(SlipCodesOutcome::NoLayout);

    if (!ParametersComplete(layout, request)) {
        SlipCodes refused = Outcome(layout == 1 ? SlipCodesOutcome::Layout1Incomplete : SlipCodesOutcome::Refused,
                                    kSlipTypeIncompleteMessage);
        refused.missing = MissingParameters(layout, request);
        return refused;
    }

    if (!Fits(request.sequence, 6))
        return Outcome(SlipCodesOutcome::Refused, kSlipKeyInvalidMessage);
    // Before 03/07/2000 the day count has fewer than four digits, which would
    // shift every later digit of the bar code.
    if (!request.dueDate.isValid() || request.dueDate < kFirstSlipDueDate)
        return Outcome(SlipCodesOutcome::Refused, kSlipDueDateTooEarlyMessage);
    const bool usesIssueMonth = layout == 1 || layout == 3 || (layout == 2 && SicobCaseOf(t) == SicobCase::C);
    if (usesIssueMonth && !request.issueDate.isValid())
        return Outcome(SlipCodesOutcome::Refused, kSlipIssueDateInvalidMessage);
    if (request.amount.isNegative() || request.amount.cents() > kMaxSlipAmountCents)
        return Outcome(SlipCodesOutcome::Refused, kSlipAmountOutOfRangeMessage);

    SlipCodes codes;
    try {
        BuildOurNumberAndFreeField(layout, request, codes);
        // From 03/07/2000 on the factor always has its four digits.
        codes.barCode = BuildBarCode(t.bank.left(3), t.currency, QString::number(DueDateFactor(request.dueDate)),
                                     BarCodeAmount(request.amount), codes.freeField);
        codes.typeableLine = BarCodeToTypeableLine(codes.barCode);
    } catch (const ConversionError &) {
        // Every part was checked above; a slip is still never built from a
        // text the arithmetic refuses.
        return Outcome(SlipCodesOutcome::Refused, kSlipTypeIncompleteMessage);
    }
    codes.outcome = SlipCodesOutcome::Built;
    return codes;
}

SlipCodes RequireSlipCodes(const SlipCodeRequest &request)
{
    SlipCodes codes = BuildSlipCodes(request);
    if (codes.stopsSave(request.caller))
        throw SlipCodesRefused(codes.message);
    return codes;
}

std::optional<QString> OurNumberMask(const QString &layout, const QString &ourNumberSize)
{
    if (layout == u"1")
        return QStringLiteral("!999999999999;0;_");
    if (layout == u"2") {
        if (ourNumberSize == u"11")
            return QStringLiteral("!9999999999-9;0;_");
        if (ourNumberSize == u"16")
            return QStringLiteral("!999999999999999-9;0;_");
        return QString();
    }
    if (layout == u"3")
        return QStringLiteral("99!/999999999999999-9;0;_");
    if (layout == u"4")
        return QStringLiteral("!9999999-9;0;_");
    return std::nullopt;
}
