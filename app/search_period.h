#pragma once
// The period row some maintenance forms add under their search group: a
// check box that turns the period on and the two dates, both shown
// dd/mm/yyyy with a calendar. The form builds the condition itself, since
// the column and its spelling differ from register to register.
#include <QString>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QHBoxLayout;

struct SearchPeriod {
    QCheckBox *CB_PER = nullptr;
    QDateEdit *EditDAT_I = nullptr;
    QDateEdit *EditDAT_F = nullptr;
    // The row itself, ending in a stretch: a form's further filters go
    // before it (index Row->count() - 1), or first.
    QHBoxLayout *Row = nullptr;
};

// Adds `checkCaption` (CB_PER), `startCaption` with EditDAT_I and
// `endCaption` with EditDAT_F, both on today, as the last row of the
// search group `GB_PESQ`. A register whose own fields are named EditDAT_I
// names the dates otherwise (`startName`, `endName`).
SearchPeriod AddSearchPeriod(QGroupBox *GB_PESQ, const QString &checkCaption, const QString &startCaption,
                             const QString &endCaption, const QString &startName = QStringLiteral("EditDAT_I"),
                             const QString &endName = QStringLiteral("EditDAT_F"));

// Puts the first and the last day of today's month into the two dates.
void ShowCurrentMonth(const SearchPeriod &period);
