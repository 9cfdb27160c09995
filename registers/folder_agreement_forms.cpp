// Movement folders and health-plan agreements, by the class names the menu and
// the folder picker open them by.
#include "app/form_registry.h"
#include "registers/health_plan_agreement_form.h"
#include "registers/movement_folder_form.h"
#include "registers/movement_folder_report_config.h"

void RegisterFolderAgreementForms()
{
    RegisterForm(QStringLiteral("TFPMV_P"), [](QWidget *parent) -> QDialog * { return new TFPMV_P(parent); });
    RegisterForm(QStringLiteral("TFPMV_C"), [](QWidget *parent) -> QDialog * { return new TFPMV_C(parent); });
    RegisterForm(QStringLiteral("TFCNV_P"), [](QWidget *parent) -> QDialog * { return new TFCNV_P(parent); });
}
