#include "slip_code_validator.h"

namespace {

bool Digits(const QString &s)
{
    for (QChar c : s)
        if (!c.isDigit() || c.unicode() > 127)
            return false;
    return true;
}

int D(QChar c)
{
    return c.unicode() - '0';
}

// Modulo 10 of the typeable line: weights 2,1,2,... from the right, products
// over 9 reduced by their digit sum.
int LineFieldDigit(const QString &field)
{
    int total = 0;
    bool two = true;
    for (int i = int(field.size()) - 1; i >= 0; --i) {
        int p = D(field[i]) * (two ? 2 : 1);
        total += p / 10 + p % 10;
        two = !two;
    }
    return (10 - total % 10) % 10;
}

// General digit of the bar code: weights 2..9 from the right over the 43
// other digits; 0, 10 and 11 give 1.
int GeneralDigit(const QString &barCode)
{
    const QString rest = barCode.left(4) + barCode.mid(5);
    int total = 0;
    int w = 2;
    for (int i = int(rest.size()) - 1; i >= 0; --i) {
        total += D(rest[i]) * w;
        w = w < 9 ? w + 1 : 2;
    }
    const int d = 11 - total % 11;
    return (d == 0 || d == 10 || d == 11) ? 1 : d;
}

} // namespace

QDate DecodeDueFactor(int factor, const QDate &reference)
{
    const QDate origin(1997, 10, 7);
    if (factor < 1000 || factor > 9999)
        return {};
    // Candidates: origin + factor + 9000 k, k >= 0; take the one nearest the
    // reference.
    QDate best;
    qint64 bestDistance = -1;
    for (int k = 0; k < 20; ++k) {
        const QDate candidate = origin.addDays(factor + 9000LL * k);
        const qint64 distance = qAbs(candidate.daysTo(reference));
        if (bestDistance < 0 || distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}

QString ValidateSlipCodes(const QString &barCode, const QString &line, const QDate &due, const Amount &amount)
{
    if (barCode.size() != 44 || !Digits(barCode))
        return QStringLiteral("código de barras sem 44 dígitos: '%1'").arg(barCode);
    if (line.size() != 47 || !Digits(line))
        return QStringLiteral("linha digitável sem 47 dígitos: '%1'").arg(line);
    if (D(barCode[4]) != GeneralDigit(barCode))
        return QStringLiteral("dígito geral %1 errado em '%2' (esperado %3)")
            .arg(barCode[4])
            .arg(barCode)
            .arg(GeneralDigit(barCode));
    const QString f1 = line.left(9), f2 = line.mid(10, 10), f3 = line.mid(21, 10);
    if (D(line[9]) != LineFieldDigit(f1) || D(line[20]) != LineFieldDigit(f2) || D(line[31]) != LineFieldDigit(f3))
        return QStringLiteral("dígito de campo errado na linha '%1'").arg(line);
    const QString rebuilt = f1.left(4) + line.at(32) + line.mid(33, 14) + f1.mid(4, 5) + f2 + f3;
    if (rebuilt != barCode)
        return QStringLiteral("linha '%1' não remonta o código '%2'").arg(line, barCode);
    const int factor = barCode.mid(5, 4).toInt();
    // Each factor stands for one date per 9000-day cycle; the one nearest the
    // due date must be the due date itself.
    if (DecodeDueFactor(factor, due) != due)
        return QStringLiteral("fator %1 não corresponde ao vencimento %2").arg(factor).arg(due.toString(u"dd/MM/yyyy"));
    if (barCode.mid(9, 10).toLongLong() != amount.cents() || amount.isNegative())
        return QStringLiteral("valor %1 no código, esperado %2").arg(barCode.mid(9, 10), amount.toText());
    return {};
}
