// The registers' forms, by the class names the menu and the pickers open them by.
#include "app/form_registry.h"
#include "registers/activity_form.h"
#include "registers/cancellation_reason_form.h"
#include "registers/cash_composition_form.h"
#include "registers/chart_of_accounts_form.h"
#include "registers/city_form.h"
#include "registers/document_type_form.h"
#include "registers/holiday_form.h"
#include "registers/profession_form.h"
#include "registers/regional_form.h"

template <typename Form>
static void Register(const char *formClass)
{
    RegisterForm(QString::fromLatin1(formClass), [](QWidget *parent) -> QDialog * { return new Form(parent); });
}

void RegisterRegistersForms()
{
    Register<TFCID_P>("TFCID_P");
    Register<TFTIP_DOC_P>("TFTIP_DOC_P");
    Register<TFATI_P>("TFATI_P");
    Register<TFREG_P>("TFREG_P");
    Register<TFPROF_P>("TFPROF_P");
    Register<TFMTB_P>("TFMTB_P");
    Register<TFPLC_P>("TFPLC_P");
    Register<TFCCX_P>("TFCCX_P");
    Register<TFFRD_P>("TFFRD_P");
}
