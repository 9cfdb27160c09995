// The holder and posting-lock forms, by the class names the menu and the
// holder picker open them by.
#include "app/form_registry.h"
#include "registers/holder_form.h"
#include "registers/posting_lock_browser.h"

void RegisterHolderForms()
{
    RegisterForm(QStringLiteral("TFPOR_P"), [](QWidget *parent) -> QDialog * { return new TFPOR_P(parent); });
    RegisterForm(QStringLiteral("TFPOR_PER_P"),
                 [](QWidget *parent) -> QDialog * { return new TFPOR_PER_P(parent); });
}
