#pragma once
// Check digits of the Brazilian taxpayer numbers: CPF (9 base digits) and CNPJ
// (12 base digits), each closed by two check digits. Numbers are bare digits.
// These never fail: any text gives an answer, and a text that is not a number
// of the right length is simply not valid. An invalid number is a warning on
// the forms, never a refusal to save.
#include <QChar>
#include <QString>

// The character's code minus that of "0" (a non-digit gives whatever that is).
int DigitValue(QChar c);
QChar DigitChar(int n);
// One check digit: weights 2, 3, 4, ... from the right without wrapping (CPF)
// or 2..9 repeating (CNPJ); 10 and 11 give "0".
QChar CpfDigit(const QString &digits);
QChar CnpjDigit(const QString &digits);
// The two check digits of a base.
QString CpfCheckDigits(const QString &base);
QString CnpjCheckDigits(const QString &base);
// Characters 10-11 (CPF) / 13-14 (CNPJ) against the check digits of the
// characters before them; nothing else is checked.
bool IsValidCPF(const QString &digits);
bool IsValidCNPJ(const QString &digits);

// A person's kind as the registers of people and firms store it, and the edit
// mask of the number each kind is known by: a CPF for a "Física", a CNPJ for a
// "Jurídica".
inline const QString PersonKindFisica = QStringLiteral("Física");
inline const QString PersonKindJuridica = QStringLiteral("Jurídica");
inline const QString CpfEditMask = QStringLiteral("!999.999.999-99;0;_");
inline const QString CnpjEditMask = QStringLiteral("!99.999.999/9999-99;0;_");
