#pragma once
// The period of a search group: a check box that turns it on and two date
// pickers ("dd/MM/yyyy", calendar pop-up, today), on a row of their own under
// the search. Forms put further filters on the same row.
#include <QString>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QHBoxLayout;
class QWidget;

struct PeriodFilter {
    QCheckBox *CB_PER = nullptr;
    QDateEdit *EditDAT_I = nullptr;
    QDateEdit *EditDAT_F = nullptr;
    // The row: check box, "from" caption and date, "to" caption and date,
    // then a stretch; insert before it (index Row->count() - 1) to follow them.
    QHBoxLayout *Row = nullptr;
};

// A date picker named `name`, showing today.
QDateEdit *MakeDatePicker(const QString &name, QWidget *parent);
// Adds the period row to `group`'s grid layout, under what it holds.
PeriodFilter AddPeriodFilter(QGroupBox *group, const QString &checkCaption, const QString &fromCaption,
                             const QString &toCaption);
