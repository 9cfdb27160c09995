// Every subsystem registers its task forms here, so the menu and the pickers
// can open them by name.
#include "app/form_registry.h"

void RegisterAppForms();
void RegisterRegistersForms();
void RegisterMembersForms();
void RegisterBillingForms();
void RegisterCompanyBillingForms();
void RegisterFinanceForms();
void RegisterFinanceReportsForms();
void RegisterServicesForms();
void RegisterDbImportForms();

void RegisterAllForms()
{
    RegisterAppForms();
    RegisterRegistersForms();
    RegisterMembersForms();
    RegisterBillingForms();
    RegisterCompanyBillingForms();
    RegisterFinanceForms();
    RegisterFinanceReportsForms();
    RegisterServicesForms();
    RegisterDbImportForms();
}
