#pragma once
// The file chooser: picks a bank return file, a usage file, a spreadsheet or a
// printer file from the local disks, by the kind its caller sets in `Tag`.
// The chosen file's full path comes back in PickerResult and SelectedFilePath;
// with "Tratar todos os arquivos listados" ticked, SelectedFileCount tells how
// many files were listed and ListedFilePaths() names them in list order.
//
// Both choosers browse a folder of their own, shared between them and kept for
// the next opening (ChooserFolder()); the process's working folder is never
// changed, so nothing else in the program depends on what the user browsed.
#include <QDialog>
#include <QObject>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QStatusBar;

// The folder the choosers show; starts at the folder the program was started in.
QString &ChooserFolder();
// The places offered in the drive lists: the home folder, the root and
// removable media mounted under /media, /mnt or /run/media.
QStringList ChooserDrives();
// True when `fileName` matches one of the masks of `masks` ("*.jpg;*.jpeg"),
// without regard to case.
bool MatchesFileMask(const QString &fileName, const QString &masks);
// `path` with each component that does not exist as written replaced by an
// existing entry of the same name in another case (names typed in capitals).
QString ResolvePathIgnoringCase(const QString &path);

// A drive list, a folder list (the current folder's ancestors, then its
// subfolders) and a file list, kept in step over one folder.
class ChooserLists : public QObject {
    Q_OBJECT
public:
    ChooserLists(QComboBox *drives, QListWidget *folders, QLabel *folderLabel, QListWidget *files,
                 QObject *parent);

    QString Folder() const { return m_folder; }
    // Shows `folder` (ignored when it is not a readable folder) and makes it
    // the choosers' folder.
    void SetFolder(const QString &folder);
    QString Mask() const { return m_mask; }
    void SetMask(const QString &masks);
    // Rereads the folder.
    void Refresh();

    // Full path of a file-list entry.
    QString PathOf(const QListWidgetItem *item) const;
    // Full paths of every listed file, in list order.
    QStringList ListedPaths() const;
    // The file-list entry named `name` without regard to case, or null.
    QListWidgetItem *FindFile(const QString &name) const;

signals:
    void FolderChanged(const QString &folder);

private:
    void FillDrives();
    void FillFolders();
    void FillFiles();

    QComboBox *m_drives;
    QListWidget *m_folders;
    QLabel *m_folderLabel;
    QListWidget *m_files;
    QString m_folder;
    QString m_mask;
};

class TFPATH : public QDialog {
    Q_OBJECT
    // Callers that open the chooser by name set the kind and read the list
    // through these.
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
    Q_PROPERTY(QStringList ListedFilePaths READ ListedFilePaths)
public:
    explicit TFPATH(QWidget *parent = nullptr);

    QComboBox *DRIVE;
    QListWidget *DIRETORIOS;
    QLabel *LabelDiretorio;
    QListWidget *ARQUIVOS;
    QLabel *LabelArquivos;
    QCheckBox *CB_ARQUIVOS;
    QPushButton *B_OK;
    QPushButton *B_CANCELAR;
    QStatusBar *Status;

    // 1 return files "*.RET", 2 usage files "*.TXT", 3 "*.CSV", any other
    // printer files "*.PRN".
    int Tag() const { return m_tag; }
    void SetTag(int tag);

    QString CurrentFolder() const { return m_lists->Folder(); }
    void SetFolder(const QString &folder) { m_lists->SetFolder(folder); }
    QString Mask() const { return m_lists->Mask(); }
    QStringList ListedFilePaths() const { return m_lists->ListedPaths(); }

    void B_OKClick();
    void B_CANCELARClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void ApplyTag();

    ChooserLists *m_lists;
    int m_tag = 0;
};
