// The health and labour services subsystem's forms, by the class names the menu and the pickers
// open them by.
#include "app/form_registry.h"
#include "services/legal_agenda_form.h"
#include "services/phone_book_browser.h"

void RegisterServicesForms()
{
    RegisterFormClass<TFJUR_P>("TFJUR_P");
    RegisterFormClass<TFTEL_P>("TFTEL_P");
}
