// The general register and its service-call agenda, by the class names the
// menu and the general-register picker open them by.
#include "app/form_registry.h"
#include "registers/general_register_form.h"
#include "registers/service_call_agenda_form.h"

void RegisterGeneralRegisterForms()
{
    RegisterForm(QStringLiteral("TFCADGER_P"), [](QWidget *parent) -> QDialog * { return new TFCADGER_P(parent); });
    RegisterForm(QStringLiteral("TFCADGER_AGD_P"),
                 [](QWidget *parent) -> QDialog * { return new TFCADGER_AGD_P(parent); });
}
