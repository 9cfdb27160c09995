// Every subsystem registers its task forms here, so the menu and the pickers
// can open them by name.
#include "app/form_registry.h"

void RegisterAppForms();
void RegisterRegistersForms();
void RegisterBillingForms();

void RegisterAllForms()
{
    RegisterAppForms();
    RegisterRegistersForms();
    RegisterBillingForms();
}
