#pragma once
// Pieces that register forms add beside the template's fields: the period
// filter of the search group and the company lookup pair.
#include "common/widgets/lookup_pair.h"

#include <QString>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QHBoxLayout;

// "Utilizar Período" and two dates on a row of their own under the search
// group's controls; the dates start on today, the form puts its own period.
struct SearchPeriod {
    QCheckBox *check = nullptr;
    QDateEdit *start = nullptr;
    QDateEdit *end = nullptr;
    QHBoxLayout *row = nullptr; // for what else the form puts beside the dates
};
SearchPeriod AddSearchPeriod(QGroupBox *group, const QString &caption, const QString &startName,
                             const QString &startLabel, const QString &endName, const QString &endLabel);

// The company pair (EditID_EMP, EditEMP_NOM, SB_EMP): the company picker
// opened on the user's saved column of "FEMP", `telaName` back in `Tela`
// after it.
LookupPairSettings CompanyPairSettings(const QString &telaName);
