// The billing subsystem's forms, by the class names the menu and the pickers
// open them by.
#include "app/form_registry.h"
#include "billing/billing_type_form.h"

void RegisterBillingForms()
{
    RegisterForm(QStringLiteral("TFTIP_COB_P"), [](QWidget *parent) -> QDialog * { return new TFTIP_COB_P(parent); });
}
