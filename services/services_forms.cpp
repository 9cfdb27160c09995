// The health and labour services subsystem's forms, by the class names the menu and the pickers
// open them by.
#include "app/form_registry.h"
#include "services/work_accident_form.h"

void RegisterServicesForms()
{
    RegisterFormClass<TFCAT_P>("TFCAT_P");
}
