#pragma once
// The program from launch to the message loop.
#include <QString>

class QApplication;
class QWidget;

struct StartupOptions {
    QString settingsPath;          // default: beside the executable
    bool createMainWindow = true;  // tests stop before the main window
};

struct StartupOutcome {
    int exitStatus = 0;            // non-zero: start-up failed and was reported
    QWidget *mainWindow = nullptr; // the main window, created but not shown
};

// Brazilian Portuguese for what Qt itself writes (file dialogs, the edit
// boxes' context menus, standard buttons) and for dates and numbers shown
// through the locale. Runs before any window is made; true when Qt's
// translation was found (the Debian package of Qt 6 translations).
bool InstallPortuguese(QApplication &app);

// Steps up to the message loop: settings file, wait window, title, data
// module, main connection, telephone masks, postal-code connection, the
// database's migrations, main window. A failure shows its own text in an
// error box and gives a non-zero exit status; nothing is written anywhere. A
// database behind the program's migrations is told in a warning, and the
// program goes on.
StartupOutcome StartProgram(const StartupOptions &options = {});

// The whole run: StartProgram, then the message loop until the main window
// closes. Returns the process's exit status.
int RunProgram(QApplication &app);
