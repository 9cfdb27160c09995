#pragma once
// The median of a benchmark's repeated figures (the upper middle one of an
// even count).
#include <QList>
#include <algorithm>

inline double MedianOf(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}
