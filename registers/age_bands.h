#pragma once
// Age bands of a health-plan price table. The monthly billing run prices a
// member by the band that holds the member's age, so within one agreement and
// plan kind no age may lie in two bands: a band that shares a single age with
// another, or encloses it, or lies inside it, would leave the price to chance.
#include <QList>
#include <QString>

#include <optional>

struct AgeBand {
    QString key;   // the price-table item (ID_CNV_TBL)
    int first = 0; // first age (IDADE_I)
    int last = 0;  // last age (IDADE_F); both ends belong to the band
};

// The last age is below the first. A band of one age (first == last) is fine.
bool IsInverted(const AgeBand &band);

// The two bands share at least one age.
bool Overlaps(const AgeBand &a, const AgeBand &b);

// The first band of `others` that shares an age with `band`, passing over the
// band's own item (same key) so an altered item is not held against itself.
std::optional<AgeBand> FirstOverlap(const AgeBand &band, const QList<AgeBand> &others);
