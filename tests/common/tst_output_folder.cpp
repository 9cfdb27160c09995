// The per-user output folder: created on first use, files written whole or
// not at all, and a failure that names the file.
#include "common/output_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

// Qt Test runs the private slots in the order declared. The chosen folder is shared by the whole
// process, so a test that writes first points it into a QTemporaryDir.
class TestOutputFolder : public QObject {
    Q_OBJECT
private slots:
    // Runs after each test. The temporary directory is deleted when its test returns, so its path
    // must not stay set for the next one.
    void cleanup() { SetOutputFolder(QString()); }
    void defaultIsInTheDocumentsFolder();
    void createdOnFirstUse();
    void replacesAWholeFile();
    void failureNamesTheFileAndKeepsTheOldOne();
    void folderThatCannotBeCreated();
};

void TestOutputFolder::defaultIsInTheDocumentsFolder()
{
    QVERIFY(OutputFolderPath().endsWith(QStringLiteral("/ORBEX")));
}

void TestOutputFolder::createdOnFirstUse()
{
    QTemporaryDir dir;
    // Neither usuario nor ORBEX exists yet, so the write has to create two levels.
    const QString folder = dir.filePath(QStringLiteral("usuario/ORBEX"));
    SetOutputFolder(folder);
    QVERIFY(!QDir(folder).exists());
    const OutputFileResult r = WriteOutputFile(QStringLiteral("RECIBO.TXT"), QByteArray("Recibo\r\n"));
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.path, QDir(folder).filePath(QStringLiteral("RECIBO.TXT")));
    QFile f(r.path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("Recibo\r\n"));
    QCOMPARE(OutputFolder(), folder);
}

void TestOutputFolder::replacesAWholeFile()
{
    QTemporaryDir dir;
    SetOutputFolder(dir.path());
    // A short text follows a long one: writing over the old bytes without dropping the rest would
    // leave b and 999 a's.
    QVERIFY(WriteOutputFile(QStringLiteral("CATRACA.TXT"), QByteArray(1000, 'a')).ok);
    QVERIFY(WriteOutputFile(QStringLiteral("CATRACA.TXT"), QByteArray("b")).ok);
    QFile f(dir.filePath(QStringLiteral("CATRACA.TXT")));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("b"));
    // No temporary file is left beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("CATRACA.TXT")});
}

void TestOutputFolder::failureNamesTheFileAndKeepsTheOldOne()
{
    {
        // A folder in the file's place: nothing can be written, nothing is left behind.
        QTemporaryDir dir;
        SetOutputFolder(dir.path());
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("USO.LOG")));
        const OutputFileResult r = WriteOutputFile(QStringLiteral("USO.LOG"), QByteArray("novo"));
        QVERIFY(!r.ok);
        QVERIFY2(r.error.contains(QStringLiteral("USO.LOG")), qPrintable(r.error));
        // Only files are listed, so the USO.LOG folder does not count, while a hidden temporary
        // file would.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
    // Permission bits do not hold back such a user, so the second half would prove nothing.
    if (QFileInfo(QDir::rootPath()).isWritable())
        QSKIP("running as a user who may write anywhere");
    QTemporaryDir dir;
    SetOutputFolder(dir.path());
    QVERIFY(WriteOutputFile(QStringLiteral("RETORNO.LOG"), QByteArray("antigo")).ok);
    // Takes away the right to create or rename files in the folder. RETORNO.LOG keeps its own
    // permissions, so the failure expected below depends on the write going through a new file in
    // the folder.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const OutputFileResult r = WriteOutputFile(QStringLiteral("RETORNO.LOG"), QByteArray("novo"));
    // Given back before the checks: a failed QVERIFY returns at once, and the folder could then
    // not be emptied for removal.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QVERIFY(!r.ok);
    QVERIFY2(r.error.contains(QStringLiteral("RETORNO.LOG")), qPrintable(r.error));
    QFile f(dir.filePath(QStringLiteral("RETORNO.LOG")));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("antigo"));
}

void TestOutputFolder::folderThatCannotBeCreated()
{
    QTemporaryDir dir;
    // A plain file stands where a parent folder is needed, so arquivo/ORBEX cannot be created.
    QFile blocker(dir.filePath(QStringLiteral("arquivo")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SetOutputFolder(dir.filePath(QStringLiteral("arquivo/ORBEX")));
    QCOMPARE(OutputFolder(), QString());
    QVERIFY(OutputFolderError().contains(QStringLiteral("arquivo")));
    const OutputFileResult r = WriteOutputFile(QStringLiteral("RECIBO.TXT"), QByteArray("x"));
    QVERIFY(!r.ok);
    // It was the folder that failed here, so the write's error has to name the folder.
    QVERIFY(r.error.contains(QStringLiteral("ORBEX")));
}

QTEST_GUILESS_MAIN(TestOutputFolder)
#include "tst_output_folder.moc"
