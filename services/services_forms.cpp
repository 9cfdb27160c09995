// The health and labour services subsystem's forms, by the class names the menu and the pickers
// open them by.
#include "app/form_registry.h"
#include "services/appointment_browser.h"
#include "services/clinic_form.h"
#include "services/clinic_report_config.h"
#include "services/committee_form.h"
#include "services/committee_report_config.h"
#include "services/consultation_form.h"
#include "services/consultation_report_config.h"
#include "services/legal_agenda_form.h"
#include "services/phone_book_browser.h"
#include "services/work_accident_form.h"
#include "services/work_accident_report_config.h"

// Ties each class name, as a string, to its form type, so that a form can be opened by name alone.
// The string has to match what the callers ask for letter by letter, and a name has to be
// registered before it is first asked for. A new form needs its include and its line here.
void RegisterServicesForms()
{
    RegisterFormClass<TFCLI_P>("TFCLI_P");
    RegisterFormClass<TFCLI_C>("TFCLI_C");
    RegisterFormClass<TFCONS_P>("TFCONS_P");
    RegisterFormClass<TFCONS_C>("TFCONS_C");
    RegisterFormClass<TFJUR_P>("TFJUR_P");
    RegisterFormClass<TFTEL_P>("TFTEL_P");
    RegisterFormClass<TFCAT_P>("TFCAT_P");
    RegisterFormClass<TFCAT_C>("TFCAT_C");
    RegisterFormClass<TFCIPA_P>("TFCIPA_P");
    RegisterFormClass<TFCIPA_C>("TFCIPA_C");
    RegisterFormClass<TFAGD_P>("TFAGD_P");
}
