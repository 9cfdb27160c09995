// The billing subsystem's forms, by the class names the menu and the pickers
// open them by.
#include "app/form_registry.h"
#include "billing/billing_type_form.h"

void RegisterBillingForms()
{
    RegisterFormClass<TFTIP_COB_P>("TFTIP_COB_P");
}
