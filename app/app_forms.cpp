// Forms of the application core, by name.
#include "app/form_registry.h"

void RegisterAppForms()
{
}
