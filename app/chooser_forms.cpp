// The small dialogs many forms open: the postal-code search and the image and
// file choosers.
#include "app/cep_search_form.h"
#include "app/file_chooser.h"
#include "app/form_registry.h"
#include "app/image_chooser.h"

void RegisterChooserForms()
{
    RegisterForm(QStringLiteral("TFCEP"), [](QWidget *parent) { return new TFCEP(parent); });
    RegisterForm(QStringLiteral("TFIMPORT"), [](QWidget *parent) { return new TFIMPORT(parent); });
    RegisterForm(QStringLiteral("TFPATH"), [](QWidget *parent) { return new TFPATH(parent); });
}
