/*
 * Fills in the control names and callbacks of the company lookup pair.
 */
#include "app/company_pair.h"

#include "app/picker_launchers.h"

LookupPairSettings CompanyPairSettings(const QString &telaName)
{
    LookupPairSettings emp;
    emp.table = QStringLiteral("EMP");
    emp.codeEditName = QStringLiteral("EditID_EMP");
    emp.nameEditName = QStringLiteral("EditEMP_NOM");
    emp.buttonName = QStringLiteral("SB_EMP");
    emp.launcher = [](const QString &text, int column) { return OpenCompanySearch(text, column); };
    // A function, so the saved column is read when called, not when these settings are built.
    emp.savedColumn = [] { return SavedSearchColumn(QStringLiteral("FEMP")); };
    emp.telaName = telaName;
    return emp;
}
