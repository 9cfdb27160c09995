// The members subsystem's forms, by the class names the menu and the pickers
// open them by.
#include "app/form_registry.h"
#include "members/member_form.h"
#include "members/withdrawal_dialog.h"

void RegisterMembersForms()
{
    RegisterFormClass<TFASS_P>("TFASS_P");
    // Opened by name it has no withdrawal to record: the member save opens it
    // with the request of the memberships it switched off.
    RegisterForm(QStringLiteral("TFABX"), [](QWidget *parent) -> QDialog * { return new TFABX({}, parent); });
}
