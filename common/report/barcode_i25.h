#pragma once
// Interleaved 2 of 5, the bar code of bank slips: digits in pairs, the first
// digit of a pair in the bars and the second in the spaces between them,
// framed by a start pattern (narrow bar, space, bar, space) and a stop pattern
// (wide bar, narrow space, narrow bar).
#include <QString>

#include <vector>

namespace Interleaved2of5 {

// The five elements of a digit, true for wide.
std::vector<bool> DigitPattern(int digit);

// The code's elements, true for wide, starting with a bar and alternating
// bar, space, bar... An odd count of digits gets a leading "0" so the pairs
// come out even. Text with anything but digits, or empty text, gives none.
std::vector<bool> Elements(const QString &digits);

// Width of the code in narrow bars.
double Modules(const std::vector<bool> &elements, double ratio);

}
