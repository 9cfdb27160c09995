/*
 * Counts members per age band in a single pass where the band index only moves forward, so both
 * lists must come in the declared order; a member without an age placed later would be counted
 * into the open band.
 */
#include "age_band_count.h"

AgeBandCount CountByAgeBands(const QList<CountedMember> &members, const QList<CountBand> &bands)
{
    AgeBandCount out;
    int band = 0;
    int count = 0;
    bool opened = false;
    QString label = QStringLiteral("Sem data de Nascimento >>>  ");
    for (const CountedMember &m : members) {
        if (!m.age) {
            out.lines << QStringLiteral("SDN - ") + m.name;
            ++count;
            ++out.total;
            continue;
        }
        const int age = *m.age;
        while (band < bands.size() && age < bands.at(band).start) {
            ++band;
            opened = false;
        }
        if (band >= bands.size() || age > bands.at(band).end)
            continue;
        // A group's line is written when a later band gets its first member, so a band nobody
        // falls in has no line; the last group is written after the loop.
        if (!opened) {
            out.lines << label + QString::number(count) << QString();
            count = 0;
            label = QStringLiteral("Idade de ") + QString::number(bands.at(band).start) + QStringLiteral(" até ")
                    + QString::number(bands.at(band).end) + QStringLiteral(" >>>  ");
            opened = true;
        }
        ++count;
        ++out.total;
    }
    out.lines << label + QString::number(count) << QString();
    out.lines << QStringLiteral("Total de Conveniados verificados >>>  ") + QString::number(out.total) << QString();
    return out;
}
