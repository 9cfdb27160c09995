/*
 * Turns a usage file's raw bytes into checked member and amount values and formats the import's
 * report texts. UsageDataLines splits the bytes and drops a header, then ReadUsageLine cuts one
 * line by fixed columns and stops at the first check that fails. Both need the same layout number.
 * No state is kept between calls.
 */
#include "usage_file.h"

#include "common/text_utils.h"
#include "common/win1252.h"

#include <QDateTime>
#include <QRegularExpression>

namespace {

// The field at 1-based `start` of `length` characters, trimmed; empty past the line's end.
QString Field(const QString &line, int start, int length)
{
    return line.mid(start - 1, length).trimmed();
}

} // namespace

QStringList UsageFileLayouts()
{
    return {QStringLiteral("Operadora A"), QStringLiteral("Operadora A - Utilização"), QStringLiteral("Operadora B"),
            QStringLiteral("Operadora B - Utilização"), QStringLiteral("Operadora C"),
            QStringLiteral("Operadora C - Utilização")};
}

bool UsageFileHasHeader(int layout)
{
    return layout == 4 || layout == 5;
}

UsageLine ReadUsageLine(const QString &line, int layout)
{
    UsageLine u;
    QString code;
    switch (layout) {
    case 0:
    case 1:
        code = Field(line, 1, 12);
        u.amountText = Field(line, 57, 11);
        break;
    case 2:
    case 3:
        code = Field(line, 1, 10);
        u.amountText = Field(line, 55, 11);
        break;
    default: {
        code = Field(line, 125, 5);
        const QString units = Field(line, 65, 12);
        const QString cents = Field(line, 77, 2);
        // Units "123" and cents "45" give "123.45". With only one part blank, the text becomes
        // "123." or ".45", and the pattern below refuses both.
        u.amountText = units.isEmpty() && cents.isEmpty() ? QString() : units + QLatin1Char('.') + cents;
        break;
    }
    }
    // The code is checked first, so a line with both fields bad reports InvalidCode; amountText is
    // already filled by then.
    if (!AllDigits(code)) {
        u.state = UsageLine::State::InvalidCode;
        return u;
    }
    u.memberCode = PadZeros(5, code);
    // Requiring a leading digit and a point keeps signs and commas from reaching tryFromSql.
    static const QRegularExpression amount(QStringLiteral("^[0-9]+(\\.[0-9]{1,2})?$"));
    const auto parsed = amount.match(u.amountText).hasMatch() ? Amount::tryFromSql(u.amountText) : std::nullopt;
    if (!parsed) {
        u.state = UsageLine::State::InvalidAmount;
        return u;
    }
    u.amount = *parsed;
    return u;
}

QString UsageLineRefusal(UsageLine::State state)
{
    switch (state) {
    case UsageLine::State::InvalidCode:
        return QStringLiteral(" - Código inválido");
    case UsageLine::State::InvalidAmount:
        return QStringLiteral(" - Valor inválido");
    case UsageLine::State::Valid:
        break;
    }
    return {};
}

QStringList UsageDataLines(const QByteArray &bytes, int layout)
{
    QStringList lines = FromWin1252Lines(bytes);
    if (UsageFileHasHeader(layout) && !lines.isEmpty())
        lines.removeFirst();
    return lines;
}

QString ShortAmountText(const Amount &amount)
{
    // "100,00" loses two zeros and then the comma, giving "100". Two chops at most keep the zeros
    // of the whole part.
    QString text = amount.toText();
    if (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char(',')))
        text.chop(1);
    return text;
}

QString UsageLogFileName(const QString &fileName, const QDateTime &now)
{
    // A negative length would make left() return the whole name, so names under four characters
    // are cut to nothing instead.
    return fileName.left(qMax(0, int(fileName.size()) - 4)) + QStringLiteral(" - LOG ")
           + now.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('-') + now.toString(QStringLiteral("hhmmss"))
           + QStringLiteral(".TXT");
}
