#pragma once
// The per-user output folder: files the program writes for the user to keep
// or hand on (spreadsheets, return and usage-file logs, the turnstile file)
// all go to one folder, "ORBEX" in the user's documents folder, created on
// first use. The original names of the files are kept; only the folder is
// this one.
#include <QByteArray>
#include <QString>

// The folder's path, created when missing. Empty when it cannot be created
// (OutputFolderError() then says why).
QString OutputFolder();
// Where the folder is, whether it exists or not.
QString OutputFolderPath();
// Why OutputFolder() came back empty.
QString OutputFolderError();
// Points the folder elsewhere (tests; the empty text restores the default).
void SetOutputFolder(const QString &path);

struct OutputFileResult {
    bool ok = false;
    QString path;  // the file's full path, also when it failed
    QString error; // a sentence naming the file, for the caller's error box
};

// Writes `contents` as `fileName` in the output folder. The bytes go to a
// temporary file beside it that is renamed over the name only once complete,
// so a failure (disk full, no permission) never leaves half a file, and a
// file of that name that was there before stays whole.
OutputFileResult WriteOutputFile(const QString &fileName, const QByteArray &contents);
// The same into any path (a folder the user chose).
OutputFileResult WriteFileWhole(const QString &path, const QByteArray &contents);
