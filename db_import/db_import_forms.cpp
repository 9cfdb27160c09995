// The database import subsystem's forms, by the class names the menu and the pickers
// open them by.
#include "app/form_registry.h"
#include "db_import/database_import_form.h"

void RegisterDbImportForms()
{
    RegisterFormClass<TFAUTASS>("TFAUTASS");
}
