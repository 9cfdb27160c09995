#pragma once
// The period row some maintenance forms add under their search group: a
// check box that turns the period on and the two dates, both shown
// dd/mm/yyyy with a calendar. The form builds the condition itself, since
// the column and its spelling differ from register to register.
#include <QString>

class QCheckBox;
class QDateEdit;
class QGroupBox;

struct SearchPeriod {
    QCheckBox *CB_PER = nullptr;
    QDateEdit *EditDAT_I = nullptr;
    QDateEdit *EditDAT_F = nullptr;
};

// Adds `checkCaption` (CB_PER), `startCaption` with EditDAT_I and
// `endCaption` with EditDAT_F, both on today, as the last row of the
// search group `GB_PESQ`.
SearchPeriod AddSearchPeriod(QGroupBox *GB_PESQ, const QString &checkCaption, const QString &startCaption,
                             const QString &endCaption);

// Puts the first and the last day of today's month into the two dates.
void ShowCurrentMonth(const SearchPeriod &period);
