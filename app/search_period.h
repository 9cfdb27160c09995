#pragma once
// The period row that task forms add under their search group: "Utilizar
// Período" and the two dates "De..." and "Até..", today until the form sets
// them. The form's search reads them in its own filter.
#include <QString>

class QCheckBox;
class QDateEdit;
class QGroupBox;

struct SearchPeriod {
    QCheckBox *CB_PER = nullptr;
    QDateEdit *EditDAT_I = nullptr;
    QDateEdit *EditDAT_F = nullptr;
};

// Adds the row as the last row of the search group's grid.
SearchPeriod AddSearchPeriod(QGroupBox *group, bool ticked);
