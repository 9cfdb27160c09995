// Every subsystem registers its task forms here, so the menu and the pickers
// can open them by name.
#include "app/form_registry.h"

void RegisterAppForms();
void RegisterBillingForms();
void RegisterChooserForms();
void RegisterUserForms();
void RegisterRegistersForms();
void RegisterHolderForms();
void RegisterGeneralRegisterForms();
void RegisterCompanyForms();
void RegisterFolderAgreementForms();

void RegisterAllForms()
{
    RegisterAppForms();
    RegisterBillingForms();
    RegisterChooserForms();
    RegisterUserForms();
    RegisterRegistersForms();
    RegisterHolderForms();
    RegisterGeneralRegisterForms();
    RegisterCompanyForms();
    RegisterFolderAgreementForms();
}
