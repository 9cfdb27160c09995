/*
 * Computes modulo 11 check digits and validates numbers by recomputing the two that close them.
 */
#include "cpf_cnpj.h"

namespace {

// Shared by both numbers: weights from the rightmost digit, starting at 2 and
// either growing without end (CPF) or restarting after `wrapAfter` (CNPJ).
QChar CheckDigit(const QString &digits, int wrapAfter)
{
    int sum = 0;
    int weight = 2;
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        sum += DigitValue(digits.at(i)) * weight;
        // With wrapAfter 0 this never matches, as weight starts at 2 and grows.
        weight = weight == wrapAfter ? 2 : weight + 1;
    }
    // For 111444777 the sum is 162, remainder 8, digit 3; remainders 0 and 1 would give 11 and 10.
    const int d = 11 - sum % 11;
    return DigitChar(d == 10 || d == 11 ? 0 : d);
}

} // namespace

int DigitValue(QChar c)
{
    return int(c.unicode()) - int(u'0');
}

QChar DigitChar(int n)
{
    return QChar(char16_t(u'0' + n));
}

QChar CpfDigit(const QString &digits)
{
    return CheckDigit(digits, 0);
}

QChar CnpjDigit(const QString &digits)
{
    return CheckDigit(digits, 9);
}

QString CpfCheckDigits(const QString &base)
{
    const QChar first = CpfDigit(base);
    // The second digit covers the first too: 1114447773 gives 5.
    return QString(first) + CpfDigit(base + first);
}

QString CnpjCheckDigits(const QString &base)
{
    const QChar first = CnpjDigit(base);
    return QString(first) + CnpjDigit(base + first);
}

bool IsValidCPF(const QString &digits)
{
    // Shorter text yields under two characters here, so it never matches.
    return digits.mid(9, 2) == CpfCheckDigits(digits.left(9));
}

bool IsValidCNPJ(const QString &digits)
{
    return digits.mid(12, 2) == CnpjCheckDigits(digits.left(12));
}
