#pragma once
// The count of health-plan members by the age bands of the agreements' price
// tables: members come oldest first (those without a birth date before them),
// bands from the highest upper age down, and each member is counted in the
// band that holds his age.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

struct CountedMember {
    QString name;
    std::optional<int> age; // nothing: no birth date
};

struct CountBand {
    int start = 0; // IDADE_I
    int end = 0;   // IDADE_F
};

struct AgeBandCount {
    QStringList lines; // the memo's lines
    int total = 0;     // members counted
};

// Walks `members` against `bands`. A member without a birth date is listed as
// "SDN - " + name and counted under "Sem data de Nascimento >>>  ". A member
// younger than the current band moves the band on and is tested again against
// the next bands; one older than the current band (in a gap, or above the
// highest) is counted in no band and not in the total, and the band stays.
// Each band's line is its label and count followed by an empty line; the
// last lines give the total.
AgeBandCount CountByAgeBands(const QList<CountedMember> &members, const QList<CountBand> &bands);
