// The members subsystem's forms, by the class names the menu and the pickers
// open them by.
#include "app/form_registry.h"
#include "members/card_config.h"
#include "members/closing_report_config.h"
#include "members/club_export.h"
#include "members/company_members_config.h"
#include "members/company_regional_members_config.h"
#include "members/dependants_report_config.h"
#include "members/member_form.h"
#include "members/member_report_config.h"
#include "members/regional_members_config.h"
#include "members/withdrawal_dialog.h"
#include "members/withdrawal_list.h"

void RegisterMembersForms()
{
    RegisterFormClass<TFASS_P>("TFASS_P");
    // Opened with the member or company whose withdrawals it lists.
    RegisterFormClass<TFABX_L>("TFABX_L");
    RegisterFormClass<TFEXPORT_CLU>("TFEXPORT_CLU");
    RegisterFormClass<TFASS_C>("TFASS_C");
    RegisterFormClass<TFASS_DEP_C>("TFASS_DEP_C");
    RegisterFormClass<TFASS_C1>("TFASS_C1");
    RegisterFormClass<TFASS_C2>("TFASS_C2");
    RegisterFormClass<TFEMPASS_C>("TFEMPASS_C");
    RegisterFormClass<TFASSREG_C>("TFASSREG_C");
    RegisterFormClass<TFASSREG_E_C>("TFASSREG_E_C");
    // Opened by name it has no withdrawal to record: the member save opens it
    // with the request of the memberships it switched off.
    RegisterForm(QStringLiteral("TFABX"), [](QWidget *parent) -> QDialog * { return new TFABX({}, parent); });
}
