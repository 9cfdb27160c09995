#pragma once
// The program's process-wide values, kept in one place instead of scattered
// globals. Every form reads and writes them through AppState().
#include <QString>

struct ApplicationState {
    // Logged user (`ID_USR`), kept in two copies that are always equal; after a
    // master-password login it is the built-in user "QJX".
    QString CurrentUserId;
    QString CurrentUserIdCopy;
    QString CurrentUserNick;   // shown in the `USUARIO` panel

    // The one text through which a modal picker or dialog hands back its result.
    QString PickerResult;

    // Name of the form in front (status panel `Tela`).
    QString Tela = QStringLiteral("FPRI");

    // Kind of billing a picker of billing types is checked against ("", "A", "E", "G").
    QString BillingKind;

    // The order column the posting search was last closed with, for its next
    // opening in this run.
    int PresetSearchColumn = 0;

    QString SystemName;        // settings key SIS
    QString SystemVersion;     // settings key VER
    QString PhoneEditMask;
    QString StatusBarText;
    QString ReportLogoPath;
    QString DefaultFolderId;
    QString DefaultBillingTypeId;

    bool AccessGranted = false;
    bool ExitConfirmed = false;

    // Who confirmed the authorisation prompt ("QJX" after the master password);
    // empty while no prompt has been confirmed.
    QString AuthorisingUserId;

    // The image chooser hands its file back only when its caller set the mode to 1
    // beforehand; each of the four image slots of the parameters form has its path.
    int ImportImageMode = 0;
    QString ImportedImagePath;
    QString ImportedImagePath1;
    QString ImportedImagePath2;
    QString ImportedImagePath3;

    // The file chooser's result: the chosen file's full path, and how many files
    // were listed when the caller is to treat every listed file (else 0).
    QString SelectedFilePath;
    int SelectedFileCount = 0;
};

ApplicationState &AppState();
