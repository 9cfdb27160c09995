#include "billing_run_rules.h"

#include "common/text_utils.h"

QDate DueDateOfDay(int year, int month, int dueDay)
{
    const QString last = LastDayOfMonth(PadZeros(4, QString::number(year)), PadZeros(2, QString::number(month)));
    if (last.isEmpty() || year < 1 || dueDay < 1)
        return {};
    return QDate(year, month, qMin(dueDay, last.toInt()));
}

QString ReferenceMonthText(const QString &ref, int month, int year)
{
    const auto two = [](int n) { return PadZeros(2, QString::number(n)); };
    const auto four = [](int n) { return PadZeros(4, QString::number(n)); };
    const QString r = ref.trimmed();
    if (r == QLatin1String("0"))
        return month == 1 ? QStringLiteral(" - 12 / ") + four(year - 1)
                          : QStringLiteral(" - ") + two(month - 1) + QStringLiteral(" / ") + four(year);
    if (r == QLatin1String("1"))
        return QStringLiteral(" - ") + two(month) + QStringLiteral(" / ") + four(year);
    if (r == QLatin1String("2"))
        return month == 12 ? QStringLiteral(" - 01 / ") + four(year + 1)
                           : QStringLiteral(" - ") + two(month + 1) + QStringLiteral(" / ") + four(year);
    return {};
}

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
    for (QChar c : t)
        if (!c.isDigit())
            return std::nullopt;
    const int year = t.toInt();
    if (year < 2000)
        return std::nullopt;
    return year;
}
