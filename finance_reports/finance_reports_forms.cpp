// The financial reports subsystem's forms, by the class names the menu and the pickers
// open them by.
#include "app/form_registry.h"
#include "finance_reports/collections_closing_config.h"
#include "finance_reports/credit_debit_chart_config.h"
#include "finance_reports/daily_closing_config.h"

void RegisterFinanceReportsForms()
{
    // The credit and debit charts are one form built with each one's texts.
    for (const CreditDebitChartTexts &texts : {CreditDebitChartTexts::Credit(), CreditDebitChartTexts::Debit()})
        RegisterForm(texts.configClass, [texts](QWidget *parent) -> QDialog * { return new TFGRA_C(texts, parent); });
    // The daily closing and the collections closing.
    RegisterFormClass<TFFECHDIA_C>("TFFECHDIA_C");
    RegisterFormClass<TFFECHPLC_C>("TFFECHPLC_C");
}
