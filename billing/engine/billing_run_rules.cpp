/*
 * Independent helpers with no shared state: one swaps the date at the end of a text, one picks a
 * price by ward, one validates a typed year.
 */
#include "billing_run_rules.h"

#include "common/text_utils.h"

QString RedatedFineText(const QString &fineText, const QDate &dueDate)
{
    const QString date = DateToText(dueDate);
    if (fineText.size() <= 10)
        return date;
    return fineText.left(fineText.size() - 10) + date;
}

std::optional<Amount> PriceForWard(const QString &ward, const Amount &wardPrice, const Amount &roomPrice)
{
    if (ward == QLatin1String("Enfermaria"))
        return wardPrice;
    if (ward == QLatin1String("Apartamento"))
        return roomPrice;
    return std::nullopt;
}

std::optional<int> RunYear(const QString &yearText)
{
    const QString t = yearText.trimmed();
    if (t.size() != 4)
        return std::nullopt;
    // Signs and inner spaces pass the length test, so "+202" is refused here; "1999" passes and
    // falls to the lower bound.
    for (QChar c : t)
        if (!c.isDigit())
            return std::nullopt;
    const int year = t.toInt();
    if (year < 2000)
        return std::nullopt;
    return year;
}
