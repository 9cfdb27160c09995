// The registers' forms, by the class names the menu and the pickers open them by.
#include "app/form_registry.h"
#include "registers/accounting_firm_form.h"
#include "registers/accounting_firm_report_config.h"
#include "registers/activity_form.h"
#include "registers/cancellation_reason_form.h"
#include "registers/cash_composition_form.h"
#include "registers/chart_of_accounts_form.h"
#include "registers/city_form.h"
#include "registers/company_form.h"
#include "registers/company_report_config.h"
#include "registers/document_type_form.h"
#include "registers/general_register_form.h"
#include "registers/health_plan_agreement_form.h"
#include "registers/holder_form.h"
#include "registers/holiday_form.h"
#include "registers/movement_folder_form.h"
#include "registers/movement_folder_report_config.h"
#include "registers/posting_lock_browser.h"
#include "registers/profession_form.h"
#include "registers/regional_form.h"
#include "registers/service_call_agenda_form.h"

// Pairs each form class with the text it is looked up by. The compiler checks the class but not
// the text, so a misspelt name still builds and then fails to match at run time; both must be
// changed together. This has to run before a form of these registers is opened by name.
void RegisterRegistersForms()
{
    RegisterFormClass<TFCID_P>("TFCID_P");
    RegisterFormClass<TFTIP_DOC_P>("TFTIP_DOC_P");
    RegisterFormClass<TFATI_P>("TFATI_P");
    RegisterFormClass<TFREG_P>("TFREG_P");
    RegisterFormClass<TFPROF_P>("TFPROF_P");
    RegisterFormClass<TFMTB_P>("TFMTB_P");
    RegisterFormClass<TFPLC_P>("TFPLC_P");
    RegisterFormClass<TFCCX_P>("TFCCX_P");
    RegisterFormClass<TFFRD_P>("TFFRD_P");
    RegisterFormClass<TFPOR_P>("TFPOR_P");
    // Only the list is registered. Its edit dialog, TFPOR_PER, is created directly by the list,
    // which must set its Tag and lock first.
    RegisterFormClass<TFPOR_PER_P>("TFPOR_PER_P");
    RegisterFormClass<TFCADGER_P>("TFCADGER_P");
    RegisterFormClass<TFCADGER_AGD_P>("TFCADGER_AGD_P");
    RegisterFormClass<TFEMP_P>("TFEMP_P");
    // The report configurations are entered beside their registers under names of their own, so
    // each can be opened separately.
    RegisterFormClass<TFEMP_C>("TFEMP_C");
    RegisterFormClass<TFCTB_P>("TFCTB_P");
    RegisterFormClass<TFCTB_C>("TFCTB_C");
    RegisterFormClass<TFPMV_P>("TFPMV_P");
    RegisterFormClass<TFPMV_C>("TFPMV_C");
    RegisterFormClass<TFCNV_P>("TFCNV_P");
}
