#pragma once
// The image chooser: picks a JPEG file with a preview, for the report logo,
// the membership-card images, a member's photo or a bank's logo. The caller
// sets ImportImageMode to 1 and the dialog's `Tag` (0 to 3); after it closes,
// the path global of that Tag (ImportedImagePath, ImportedImagePath1..3) names
// the chosen file, or is empty when nothing was chosen.
#include <QDialog>
#include <QImage>
#include <QString>

class ChooserLists;
class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QStatusBar;

// True when `path` ends in ".jpg" or ".jpeg" (any case) and really decodes as
// a JPEG image; the decoded image goes into `image` when given.
bool IsJpegFile(const QString &path, QImage *image = nullptr);

class TFIMPORT : public QDialog {
    Q_OBJECT
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
public:
    explicit TFIMPORT(QWidget *parent = nullptr);

    QComboBox *DriveComboBox1;
    QListWidget *DirectoryListBox1;
    QLabel *LabelDiretorio;
    QListWidget *FileListBox1;
    QComboBox *FilterComboBox1;
    QLineEdit *FileEdit;
    QLabel *Image1;
    QCheckBox *StretchCheck;
    QLabel *Label1;
    QPushButton *Transferir;
    QPushButton *Fechar;
    QStatusBar *Status;

    int Tag() const { return m_tag; }
    void SetTag(int tag) { m_tag = tag; }

    QString CurrentFolder() const;
    void SetFolder(const QString &folder);
    QString Mask() const;

    void FileListBox1Click();
    // Enter in the file-name box: a folder opens it, a mask filters the list,
    // a file name selects that file.
    void FileEditKeyPress();
    void StretchCheckClick();
    void TransferirClick();
    void FecharClick();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormShow();
    bool FormKeyPress(QObject *watched, QKeyEvent *key);
    // The path global this dialog's Tag hands back through (null for another Tag).
    QString *TagPath() const;
    QListWidgetItem *SelectedFile() const;

    ChooserLists *m_lists;
    int m_tag = 0;
};
