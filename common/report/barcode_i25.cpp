/*
 * Turns digits into a flat list of narrow and wide elements and measures its width. Elements()
 * frames the pairs it builds from DigitPattern(), and Modules() adds the list up for a given
 * wide-to-narrow ratio.
 */
#include "barcode_i25.h"

#include <array>

namespace Interleaved2of5 {

std::vector<bool> DigitPattern(int digit)
{
    // N = narrow, W = wide, five elements per digit; two of them wide.
    static const std::array<const char *, 10> patterns = {
        "NNWWN", "WNNNW", "NWNNW", "WWNNN", "NNWNW",
        "WNWNN", "NWWNN", "NNNWW", "WNNWN", "NWNWN",
    };
    std::vector<bool> out;
    if (digit < 0 || digit > 9)
        return out;
    for (const char *p = patterns[size_t(digit)]; *p; ++p)
        out.push_back(*p == 'W');
    return out;
}

std::vector<bool> Elements(const QString &digits)
{
    std::vector<bool> out;
    if (digits.isEmpty())
        return out;
    // Checked before anything is added, so DigitPattern() below is never given a non-digit and its
    // five entries can be indexed freely.
    for (QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return out;
    // "123" becomes "0123", read as the pairs 01 and 23.
    const QString even = digits.size() % 2 ? QLatin1Char('0') + digits : digits;

    out = {false, false, false, false};
    for (qsizetype i = 0; i < even.size(); i += 2) {
        const std::vector<bool> bars = DigitPattern(even.at(i).digitValue());
        const std::vector<bool> spaces = DigitPattern(even.at(i + 1).digitValue());
        for (size_t k = 0; k < 5; ++k) {
            out.push_back(bars[k]);
            out.push_back(spaces[k]);
        }
    }
    out.insert(out.end(), {true, false, false});
    return out;
}

// For "0123" at ratio 3: start 4, two pairs of 18 and stop 5 make 45.
double Modules(const std::vector<bool> &elements, double ratio)
{
    double total = 0;
    for (bool wide : elements)
        total += wide ? ratio : 1.0;
    return total;
}

}
