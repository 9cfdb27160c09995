#include "startup.h"

#include "common/text_utils.h"

#include "common/app_state.h"
#include "data_module.h"
#include "common/db.h"
#include "common/schema_migrations.h"
#include "main_window.h"
#include "settings_file.h"
#include "common/widgets/message_service.h"
#include "common/widgets/wait_form.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>

namespace
{

// Opens the postal-code connection only when the server has that database.
void OpenCepConnection(const ConnectionSettings &main)
{
    FDados->QPES.Close();
    FDados->QPES.ClearSql();
    FDados->QPES.Open(QStringLiteral("Show Databases Like 'PRAVIA-CEP'"));
    if (FDados->QPES.IsEmpty()) {
        CloseConnection(kCepConnection);
        return;
    }
    ConnectionSettings cep = main;
    cep.database = QStringLiteral("PRAVIA-CEP");
    OpenConnection(kCepConnection, cep);
}

// A database that has not had every migration this program was built with
// (loaded from an older dump, an upgrade whose migrate step was skipped)
// works for readings, but saves that meet a missing table or column are
// refused: the clerk learns it now, with the command that mends it, rather
// than at the first refused save. The program goes on either way.
void TellMissingMigrations(const ConnectionSettings &main)
{
    QStringList missing;
    try {
        missing = MissingMigrations(MainDb());
    } catch (const DbError &) {
        // An account that may not read the record (or a server gone again):
        // the saves still tell a missing table when they meet one.
        return;
    }
    if (missing.isEmpty())
        return;
    ShowWarning(MigrationsMissingMessage(main.database, main.host, missing), QStringLiteral("ORBEX"));
}
} // namespace

bool InstallPortuguese(QApplication &app)
{
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    QLocale::setDefault(brazil);
    auto *translator = new QTranslator(&app);
    if (!translator->load(brazil, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    app.installTranslator(translator);
    return true;
}

StartupOutcome StartProgram(const StartupOptions &options)
{
    StartupOutcome outcome;
    const QString path = options.settingsPath.isEmpty() ? SettingsFilePath() : options.settingsPath;
    SettingsFile settings;
    ConnectionSettings main;
    try {
        EnsureSettingsFile(path);
        settings = SettingsFile::Read(path);
        main = StationConnection(settings, path);
    } catch (const SettingsFileError &e) {
        ShowError(e.message(), QStringLiteral("ORBEX"));
        outcome.exitStatus = 2;
        return outcome;
    }
    const QString section = QStringLiteral("ORBEX");
    AppState().SystemName = settings.Value(section, QStringLiteral("SIS"));
    AppState().SystemVersion = settings.Value(section, QStringLiteral("VER"));

    auto *wait = new TFAGUARDE;
    wait->show();
    wait->SetStatus(QStringLiteral("Iniciando Servidor..."));
    QApplication::processEvents();

    QApplication::setApplicationDisplayName(QString());
    QApplication::setApplicationName(QStringLiteral("ORBEX - 2.0"));

    if (!FDados)
        new TFDados;
    try {
        OpenConnection(kMainConnection, main);
        AppState().PhoneEditMask = ::PhoneEditMask;
        OpenCepConnection(main);
    } catch (const DbError &e) {
        delete wait;
        ShowError(e.message(), QStringLiteral("ORBEX"));
        outcome.exitStatus = 1;
        return outcome;
    }

    TellMissingMigrations(main);

    if (options.createMainWindow)
        outcome.mainWindow = new TFPRI;
    // Released once the message loop runs, so it vanishes as the main window shows.
    wait->deleteLater();
    return outcome;
}

int RunProgram(QApplication &app)
{
    const StartupOutcome outcome = StartProgram();
    if (outcome.exitStatus != 0)
        return outcome.exitStatus;
    outcome.mainWindow->setAttribute(Qt::WA_DeleteOnClose);
    // Without a window manager (a bare X server) "maximised" means nothing:
    // start with the screen's whole working area either way.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        outcome.mainWindow->setGeometry(screen->availableGeometry());
    outcome.mainWindow->showMaximized();
    return app.exec();
}
