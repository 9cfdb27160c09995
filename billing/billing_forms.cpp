// The billing subsystem's forms, by the class names the menu and the pickers
// open them by.
#include "app/form_registry.h"
#include "billing/barcode_adjustment_log_form.h"
#include "billing/billing_report_config.h"
#include "billing/billing_type_form.h"
#include "billing/member_slip_form.h"
#include "billing/return_file_form.h"
#include "billing/pre_billing_account_form.h"
#include "billing/pre_billing_adjustment_form.h"
#include "billing/pre_billing_form.h"
#include "billing/slip_print_config.h"

// Each class is registered under a string equal to its C++ name, the leading T included, because
// forms are opened by that text. The compiler does not compare the two, so a renamed class needs
// its string changed by hand, along with the places that open it.
void RegisterBillingForms()
{
    RegisterFormClass<TFTIP_COB_P>("TFTIP_COB_P");
    RegisterFormClass<TFBOL_ASS_C>("TFBOL_ASS_C");
    RegisterFormClass<TFBOL_C>("TFBOL_C");
    RegisterFormClass<TFBOL_ASS_P>("TFBOL_ASS_P");
    RegisterFormClass<TFRET>("TFRET");
    RegisterFormClass<TFIMPORT_CB>("TFIMPORT_CB");
    RegisterFormClass<TFBOL_PRE_P>("TFBOL_PRE_P");
    RegisterFormClass<TFBOL_PRE_A>("TFBOL_PRE_A");
    RegisterFormClass<TFBOL_PRE_C>("TFBOL_PRE_C");
}
