/*
 * Works out where output files go, creates that folder when needed and writes files whole. The
 * path is worked out afresh on every call, so a folder set through SetOutputFolder() counts from
 * the next call on. WriteOutputFile() gets the folder from OutputFolder() and hands the joined
 * path to WriteFileWhole(), which knows nothing of the folder. The chosen folder and the last
 * folder error are shared by the whole process.
 */
#include "output_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {
QString &folderOverride()
{
    static QString path;
    return path;
}

QString &lastError()
{
    static QString error;
    return error;
}
}

QString OutputFolderPath()
{
    if (!folderOverride().isEmpty())
        return folderOverride();
    QString base = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (base.isEmpty())
        base = QDir::homePath();
    return QDir(base).filePath(QStringLiteral("ORBEX"));
}

QString OutputFolder()
{
    const QString path = OutputFolderPath();
    // mkpath() also succeeds when the folder is already there, so this can run before each write.
    if (!QDir().mkpath(path)) {
        lastError() = QStringLiteral("Não foi possível criar a pasta \"%1\".").arg(QDir::toNativeSeparators(path));
        return {};
    }
    lastError().clear();
    return path;
}

QString OutputFolderError()
{
    return lastError();
}

void SetOutputFolder(const QString &path)
{
    folderOverride() = path;
}

OutputFileResult WriteFileWhole(const QString &path, const QByteArray &contents)
{
    OutputFileResult result;
    result.path = path;
    const QString shown = QDir::toNativeSeparators(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        result.error = QStringLiteral("Não foi possível gravar o arquivo \"%1\".\n%2").arg(shown, file.errorString());
        return result;
    }
    // commit() does the rename; a short write skips it, so the old file stays.
    if (file.write(contents) != contents.size() || !file.commit()) {
        result.error = QStringLiteral("Não foi possível gravar o arquivo \"%1\".\n%2").arg(shown, file.errorString());
        file.cancelWriting();
        return result;
    }
    result.ok = true;
    return result;
}

OutputFileResult WriteOutputFile(const QString &fileName, const QByteArray &contents)
{
    const QString folder = OutputFolder();
    if (folder.isEmpty()) {
        OutputFileResult result;
        // OutputFolder() came back empty, so the path is rebuilt for the result to name the file.
        result.path = QDir(OutputFolderPath()).filePath(fileName);
        result.error = OutputFolderError();
        return result;
    }
    return WriteFileWhole(QDir(folder).filePath(fileName), contents);
}
