// Forms of the application core, by name.
#include "app/about_dialog.h"
#include "app/form_registry.h"
#include "app/parameters_form.h"
#include "app/password_change_form.h"

void RegisterAppForms()
{
    RegisterForm(QStringLiteral("TFSEN"), [](QWidget *parent) { return new TFSEN(parent); });
    RegisterForm(QStringLiteral("TFSobre"), [](QWidget *parent) { return new TFSobre(parent); });
    RegisterForm(QStringLiteral("TFPAR"), [](QWidget *parent) { return new TFPAR(parent); });
}
