// The financial reports subsystem's forms, by the class names the menu and the pickers
// open them by.
#include "app/form_registry.h"
#include "finance_reports/bank_statement_config.h"
#include "finance_reports/credit_debit_chart_config.h"
#include "finance_reports/payables_report_config.h"
#include "finance_reports/settlements_report_config.h"

namespace {

template <class Form>
void registerForm(const char *name)
{
    RegisterForm(QString::fromLatin1(name), [](QWidget *parent) -> QDialog * { return new Form(parent); });
}

} // namespace

void RegisterFinanceReportsForms()
{
    // The credit and debit charts are one form built with each one's texts.
    for (const CreditDebitChartTexts &texts : {CreditDebitChartTexts::Credit(), CreditDebitChartTexts::Debit()})
        RegisterForm(texts.configClass, [texts](QWidget *parent) -> QDialog * { return new TFGRA_C(texts, parent); });

    // Payables and receivables, open and settled.
    registerForm<TFFIN_C1>("TFFIN_C1");
    registerForm<TFFIN_C2>("TFFIN_C2");
    registerForm<TFFIN_C3>("TFFIN_C3");
    registerForm<TFFIN_C4>("TFFIN_C4");
    registerForm<TFFIN_C5>("TFFIN_C5");
}
