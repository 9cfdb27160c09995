#pragma once
// The company lookup pair that registers of the services put on their edit
// page (EditID_EMP, EditEMP_NOM, SB_EMP).
#include "common/widgets/lookup_pair.h"

#include <QString>

// The company picker opened on the user's saved column of "FEMP", `telaName`
// back in `Tela` after it.
LookupPairSettings CompanyPairSettings(const QString &telaName);
