// The finance postings subsystem's forms, by the class names the menu and the pickers
// open them by.
#include "app/form_registry.h"
#include "finance/cheque_form.h"
#include "finance/contract_form.h"
#include "finance/posting_form.h"
#include "finance/posting_search_form.h"

void RegisterFinanceForms()
{
    // One form class built twice: credits and debits.
    RegisterForm(QStringLiteral("TFLAN_C"),
                 [](QWidget *parent) -> QDialog * { return new TFLAN(PostingFormTexts::Credit(), parent); });
    RegisterForm(QStringLiteral("TFLAN_D"),
                 [](QWidget *parent) -> QDialog * { return new TFLAN(PostingFormTexts::Debit(), parent); });
    RegisterFormClass<TFCONFIX_P>("TFCONFIX_P");
    RegisterFormClass<TFCHQ_P>("TFCHQ_P");
    RegisterFormClass<TFLAN_P>("TFLAN_P");
}
