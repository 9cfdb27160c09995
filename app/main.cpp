/*
 * Starts the program: the message service is installed and the forms are registered before
 * RunProgram takes over, and its result becomes the exit code.
 */
#include "app/form_registry.h"
#include "startup.h"
#include "common/widgets/date_click.h"
#include "common/widgets/guarded_application.h"
#include "common/widgets/message_box_service.h"
#include "common/widgets/read_only_look.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    GuardedApplication app(argc, argv);
    InstallPortuguese(app);
    SelectDateSectionOnClick(&app);
    GreyReadOnlyBoxes(&app);
    // Installed by address, so it must live until RunProgram returns.
    MessageBoxService messages;
    MessageService::install(&messages);
    RegisterAllForms();
    return RunProgram(app);
}
