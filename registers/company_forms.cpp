// The company and accounting-firm forms, by the class names the menu and the
// pickers open them by.
#include "app/form_registry.h"
#include "registers/accounting_firm_form.h"
#include "registers/accounting_firm_report_config.h"
#include "registers/company_form.h"
#include "registers/company_report_config.h"

namespace {
template <typename Form>
void Register(const char *formClass)
{
    RegisterForm(QString::fromLatin1(formClass), [](QWidget *parent) -> QDialog * { return new Form(parent); });
}
} // namespace

void RegisterCompanyForms()
{
    Register<TFEMP_P>("TFEMP_P");
    Register<TFEMP_C>("TFEMP_C");
    Register<TFCTB_P>("TFCTB_P");
    Register<TFCTB_C>("TFCTB_C");
}
