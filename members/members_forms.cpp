// The members subsystem's forms, by the class names the menu and the pickers
// open them by.
#include "app/form_registry.h"

void RegisterMembersForms()
{
}
