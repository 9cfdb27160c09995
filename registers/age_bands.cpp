#include "registers/age_bands.h"

bool IsInverted(const AgeBand &band)
{
    return band.last < band.first;
}

bool Overlaps(const AgeBand &a, const AgeBand &b)
{
    // Two closed ranges meet unless one ends before the other begins; this
    // covers a shared end, a band inside another and a band around another.
    return a.first <= b.last && b.first <= a.last;
}

std::optional<AgeBand> FirstOverlap(const AgeBand &band, const QList<AgeBand> &others)
{
    for (const AgeBand &other : others) {
        if (!band.key.isEmpty() && other.key == band.key)
            continue;
        if (Overlaps(band, other))
            return other;
    }
    return std::nullopt;
}
