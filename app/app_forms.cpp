// Forms of the application core, by the class names the menu and the pickers
// open them by.
#include "app/about_dialog.h"
#include "app/access_log_report_form.h"
#include "app/cep_search_form.h"
#include "app/file_chooser.h"
#include "app/form_registry.h"
#include "app/image_chooser.h"
#include "app/parameters_form.h"
#include "app/password_change_form.h"
#include "app/user_form.h"
#include "app/user_group_form.h"

void RegisterAppForms()
{
    RegisterFormClass<TFSEN>("TFSEN");
    RegisterFormClass<TFSobre>("TFSobre");
    RegisterFormClass<TFPAR>("TFPAR");
    RegisterFormClass<TFUSR_P>("TFUSR_P");
    RegisterFormClass<TFUSR_GRU_P>("TFUSR_GRU_P");
    RegisterFormClass<TFRCA>("TFRCA");
    RegisterFormClass<TFCEP>("TFCEP");
    RegisterFormClass<TFIMPORT>("TFIMPORT");
    RegisterFormClass<TFPATH>("TFPATH");
}
