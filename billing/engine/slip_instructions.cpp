/*
 * Works out the fine and interest lines of a slip and fills in what a form takes over from its
 * billing type. VerCobranca reads the type together with its folder's name and passes both to
 * ApplySlipInstructions, which needs no database, so a caller that already holds the row can use
 * it directly. Rates are handled as whole hundredths of a percent from parsing to display.
 */
#include "slip_instructions.h"

#include "common/sql.h"
#include "common/text_utils.h"
#include "ledger/engine/slip_codes_by_layout.h"

namespace {

// A rate column as hundredths of a percent ("2.50" or "2,50" -> 250); empty
// or unreadable counts as 0, so a type without rates still gets its lines.
qint64 RateHundredths(const QString &rate)
{
    const QString t = rate.trimmed();
    if (t.isEmpty())
        return 0;
    // The second parser runs only when the first one rejects the text.
    if (auto a = Amount::tryFromSql(t))
        return a->cents();
    if (auto a = Amount::tryFromText(t))
        return a->cents();
    return 0;
}

QString RateText(qint64 hundredths)
{
    return Amount::fromCents(hundredths).toText();
}

} // namespace

QString FineInstruction(const Amount &base, const QString &finePercent, const QDate &dueDate)
{
    const qint64 rate = RateHundredths(finePercent);
    // For R$ 100,00 at 2.00 the fine is 10000 x 200 / 10000 = 200 centavos, shown as "2,00" behind
    // six padding spaces.
    if (base.cents() > 0) {
        // base x rate / 100, the rate being in hundredths of a percent.
        const Amount fine = base.scaled(rate, 10000);
        return QStringLiteral("MULTA  DE  R$ ") + PadSpacesLeft(10, fine.toText()) + QStringLiteral("  APÓS  ")
               + DateToText(dueDate);
    }
    return QStringLiteral("MULTA  DE  ") + RateText(rate) + QStringLiteral(" %  APÓS  ") + DateToText(dueDate);
}

QString InterestInstruction(const Amount &base, const QString &interestPercent)
{
    const qint64 rate = RateHundredths(interestPercent);
    // The divisor is 10000 x 30, so a month counts as 30 days whatever its length: R$ 100,00 at
    // 1.00 gives 10000 x 100 / 300000 = 3.33, shown as 0,03.
    if (base.cents() > 0) {
        // One day of a monthly rate: base x rate / 100 / 30.
        const Amount interest = base.scaled(rate, 300000);
        return QStringLiteral("JUROS  DE  R$ ") + PadSpacesLeft(10, interest.toText()) + QStringLiteral("  AO  DIA");
    }
    return QStringLiteral("JUROS  DE  ") + RateText(rate) + QStringLiteral(" %  AO  MÊS");
}

SlipInstructions ApplySlipInstructions(const SlipInstructionInput &input, const std::optional<BillingTypeRow> &type,
                                       const QString &folderName)
{
    SlipInstructions out;
    // Copied before the early returns, so the form's memos survive an empty or unknown code.
    out.bankInstructions = input.bankInstructions;
    out.payerMessage = input.payerMessage;
    if (input.billingTypeCode.isEmpty()) {
        out.codeEmpty = true;
        // An assigned empty string clears the mask, whereas the unset optional returned for an
        // unknown type leaves the field alone.
        out.ourNumberMask = QString();
        return out;
    }
    if (!type)
        return out;
    out.typeFound = true;
    out.folderId = type->folderId;
    out.folderName = folderName;
    out.fineInstruction = FineInstruction(input.baseAmount, type->finePercent, input.dueDate);
    out.interestInstruction = InterestInstruction(input.baseAmount, type->interestPercent);
    // A memo that holds text stays, also when another billing type is chosen.
    if (out.bankInstructions.isEmpty())
        out.bankInstructions = type->bankInstructions;
    if (out.payerMessage.isEmpty())
        out.payerMessage = type->payerMessage;
    out.layout = type->layout;
    out.ourNumberSize = type->ourNumberSize;
    out.ourNumberMask = OurNumberMask(type->layout, type->ourNumberSize);
    return out;
}

SlipInstructions VerCobranca(const SlipInstructionInput &input, const QSqlDatabase &db)
{
    if (input.billingTypeCode.isEmpty())
        return ApplySlipInstructions(input, std::nullopt, {});
    QSqlQuery q = RunSql(QStringLiteral("Select TIP_COB.*, PMV.NOM as PMVNOM\n"
                                        "From TIP_COB, PMV Where (TIP_COB.ID_PMV = PMV.ID_PMV) and "
                                        "(TIP_COB.ID_TIP_COB = ")
                             + SqlQuote(input.billingTypeCode) + QStringLiteral(")"),
                         db);
    // The join to the folder is an inner one, so a type whose folder is missing ends here just
    // like an unknown code.
    if (!q.next())
        return ApplySlipInstructions(input, std::nullopt, {});
    return ApplySlipInstructions(input, BillingTypeFromQuery(q), q.value(QStringLiteral("PMVNOM")).toString());
}
