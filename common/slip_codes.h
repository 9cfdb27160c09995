#pragma once
// Bank-slip arithmetic shared by every slip layout: check digits, the 44-digit
// bar code, the 47-digit typeable line, the our-number bases and the due-date
// factor. All texts are bare decimal digits; a character that is not a digit
// throws ConversionError, so no check digit is ever computed over a letter.
#include "amount.h"
#include <QDate>
#include <QString>

// Weights 2,1,2,1... from the right, two-digit products counted as the sum of
// their digits; empty input gives an empty text.
QString Mod10Digit(const QString &digits);
// Weights 2..9 repeating from the right; remainder 0 or 1 gives "0".
QString Mod11Digit(const QString &digits);
// Weights 3,1,9,7 repeating from the left; remainder 0 or 1 gives "0".
QString Mod11Digit3197(const QString &digits);
// General check digit of the bar code: weights of Mod11Digit, never "0"
// (remainders 0 and 1 give "1").
QString BarCodeDigit(const QString &digits);

// Bank (3 digits), currency (1), due factor (4), amount (10), free field (25)
// into the 44-digit bar code with its general check digit at position 5.
// Parts of another length throw ConversionError: a misplaced part would make a
// slip the bank refuses.
QString BuildBarCode(const QString &bank, const QString &currency, const QString &dueFactor,
                     const QString &amount, const QString &freeField);
// The 47 digits of the typeable line of a 44-digit bar code.
QString BarCodeToTypeableLine(const QString &barCode);
// The typeable line in the groups printed on the slip:
// "99991.23459 67890.123457 67890.123457 6 38020000015000".
QString FormatTypeableLine(const QString &line);

// Our-number base digits: kind 1 = yyyy mm ssssss (12), 2 = 6-digit year (14),
// 3 = 7-digit year (15), 4 = sequence in 8, 5 = sequence in 9. A longer
// sequence keeps all its digits. Another kind throws ConversionError.
QString OurNumberBase(int kind, const QString &sequence, const QDate &date);

// Days from 07/10/1997 to the due date, restarting at 1000 after 9999
// (21/02/2025 gives 9999, 22/02/2025 gives 1000). Dates before 07/10/1997
// and invalid dates throw ConversionError.
int DueDateFactor(const QDate &dueDate);
// The factor as the 4 digits of the bar code.
QString DueDateFactorText(const QDate &dueDate);
// The amount as the 10 digits of the bar code (150,00 -> "0000015000");
// negative amounts and amounts over 10 digits throw ConversionError.
QString BarCodeAmount(const Amount &amount);
