// The company billing subsystem's forms, by the class names the menu and the pickers
// open them by.
#include "app/form_registry.h"
#include "company_billing/company_billing_form.h"
#include "company_billing/company_billing_report_config.h"
#include "company_billing/company_slip_batch_form.h"

void RegisterCompanyBillingForms()
{
    // One form class for the twins: each name passes its own description.
    RegisterForm(QStringLiteral("TFBOL_EMP_P"), [](QWidget *parent) -> QDialog * {
        return new TFBOL_EMP_P(CompanyBillingTwin::CompanySlips(), parent);
    });
    RegisterForm(QStringLiteral("TFBOL_GRCSU_P"), [](QWidget *parent) -> QDialog * {
        return new TFBOL_EMP_P(CompanyBillingTwin::GrcsuGuides(), parent);
    });
    // The batches, opened by "Gerar Lote" of the twins.
    RegisterForm(QStringLiteral("TFBOL_EMP_L"), [](QWidget *parent) -> QDialog * {
        return new TFBOL_EMP_L(CompanyBatchTwin::CompanySlips(), parent);
    });
    RegisterForm(QStringLiteral("TFBOL_GRCSU_L"), [](QWidget *parent) -> QDialog * {
        return new TFBOL_EMP_L(CompanyBatchTwin::GrcsuGuides(), parent);
    });
    // The print configurations of the "Relatórios" menu.
    RegisterForm(QStringLiteral("TFBOL_EMP_C"), [](QWidget *parent) -> QDialog * {
        return new TFBOL_EMP_C(CompanyReportTwin::CompanySlips(), parent);
    });
    RegisterForm(QStringLiteral("TFBOL_GRCSU_C"), [](QWidget *parent) -> QDialog * {
        return new TFBOL_EMP_C(CompanyReportTwin::GrcsuGuides(), parent);
    });
}
