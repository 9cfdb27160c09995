// The financial reports subsystem's forms, by the class names the menu and the pickers
// open them by.
#include "app/form_registry.h"
#include "finance_reports/bank_statement_config.h"
#include "finance_reports/collections_closing_config.h"
#include "finance_reports/credit_debit_chart_config.h"
#include "finance_reports/daily_closing_config.h"
#include "finance_reports/payables_report_config.h"
#include "finance_reports/settlements_report_config.h"

void RegisterFinanceReportsForms()
{
    // The credit and debit charts are one form built with each one's texts.
    for (const CreditDebitChartTexts &texts : {CreditDebitChartTexts::Credit(), CreditDebitChartTexts::Debit()})
        RegisterForm(texts.configClass, [texts](QWidget *parent) -> QDialog * { return new TFGRA_C(texts, parent); });

    // Payables and receivables, open and settled.
    RegisterFormClass<TFFIN_C1>("TFFIN_C1");
    RegisterFormClass<TFFIN_C2>("TFFIN_C2");
    RegisterFormClass<TFFIN_C3>("TFFIN_C3");
    RegisterFormClass<TFFIN_C4>("TFFIN_C4");
    RegisterFormClass<TFFIN_C5>("TFFIN_C5");

    // The daily closing and the collections closing.
    RegisterFormClass<TFFECHDIA_C>("TFFECHDIA_C");
    RegisterFormClass<TFFECHPLC_C>("TFFECHPLC_C");
}
