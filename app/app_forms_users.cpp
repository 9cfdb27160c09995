// Users, groups and the access-log report, by name.
#include "app/access_log_report_form.h"
#include "app/form_registry.h"
#include "app/user_form.h"
#include "app/user_group_form.h"

// Binds each class name to a factory that creates the form under the given parent. TFRCA's user
// picker depends on the "TFUSR_P" name being registered.
void RegisterUserForms()
{
    RegisterForm(QStringLiteral("TFUSR_P"), [](QWidget *parent) { return new TFUSR_P(parent); });
    RegisterForm(QStringLiteral("TFUSR_GRU_P"), [](QWidget *parent) { return new TFUSR_GRU_P(parent); });
    RegisterForm(QStringLiteral("TFRCA"), [](QWidget *parent) { return new TFRCA(parent); });
}
