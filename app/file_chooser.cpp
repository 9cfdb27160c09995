/*
 * Keeps a drive list, a folder list and a file list in step over one folder, and builds a file
 * picker on top of them. A folder change goes through ChooserLists::SetFolder, which checks it,
 * stores it both in the object and in the shared ChooserFolder(), refills the lists and then emits
 * FolderChanged. TFPATH adds the kind of file, chosen by its tag, and hands its answer over in
 * AppState(). Showing the dialog clears that answer, so callers read it after the dialog has
 * closed.
 */
#include "file_chooser.h"

#include "common/app_state.h"
#include "common/widgets/screen_fit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QShowEvent>
#include <QStatusBar>
#include <QStorageInfo>
#include <QVBoxLayout>

// Returns a reference so that SetFolder can write through it. The starting value is taken at the
// first call, not at program start.
QString &ChooserFolder()
{
    static QString folder = QDir::currentPath();
    return folder;
}

// Home and root come first and removeDuplicates keeps the first of equal entries, so a home folder
// of "/" gives one entry, not two.
QStringList ChooserDrives()
{
    QStringList drives{QDir::homePath(), QDir::rootPath()};
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady())
            continue;
        const QString root = volume.rootPath();
        if (root.startsWith(QLatin1String("/media/")) || root.startsWith(QLatin1String("/mnt/"))
            || root.startsWith(QLatin1String("/run/media/")))
            drives << root;
    }
    drives.removeDuplicates();
    return drives;
}

// The expression is anchored at both ends: "*.RET" matches "a.ret" but not "a.ret.bak". Blanks
// around a mask are dropped, and an empty mask list matches nothing; FillFiles handles an empty
// mask itself before calling this.
bool MatchesFileMask(const QString &fileName, const QString &masks)
{
    const QStringList list = masks.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &mask : list) {
        const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(mask.trimmed()),
                                    QRegularExpression::CaseInsensitiveOption);
        if (re.match(fileName).hasMatch())
            return true;
    }
    return false;
}

// Walks down from the root one component at a time. With only /home/ana/dados on disk,
// "/home/ANA/DADOS" first becomes /home/ana and then /home/ana/dados. A component without a match
// is kept as typed, so the result may name nothing that exists. Relative paths are only cleaned,
// never searched.
QString ResolvePathIgnoringCase(const QString &path)
{
    const QString clean = QDir::cleanPath(path);
    if (QFileInfo::exists(clean) || !clean.startsWith(QLatin1Char('/')))
        return clean;
    QString resolved = QStringLiteral("/");
    const QStringList parts = clean.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (int i = 0; i < parts.size(); ++i) {
        QDir dir(resolved);
        QString part = parts.at(i);
        // An exact name wins over one that differs in case; the folder is read only when the exact
        // one is missing.
        if (!dir.exists(part)) {
            const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
            for (const QString &entry : entries) {
                if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                    part = entry;
                    break;
                }
            }
        }
        resolved = dir.filePath(part);
    }
    return resolved;
}

// The widgets belong to the caller and must outlive the calls made here. The folder label may be
// null; the other three are used without a check.
ChooserLists::ChooserLists(QComboBox *drives, QListWidget *folders, QLabel *folderLabel, QListWidget *files,
                           QObject *parent)
    : QObject(parent)
    , m_drives(drives)
    , m_folders(folders)
    , m_folderLabel(folderLabel)
    , m_files(files)
{
    m_drives->addItems(ChooserDrives());
    // The activated signal comes only from the user's choice, so setting the index in FillDrives
    // does not lead back here.
    connect(m_drives, &QComboBox::activated, this, [this](int index) { SetFolder(m_drives->itemText(index)); });
    connect(m_folders, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { SetFolder(item->data(Qt::UserRole).toString()); });

    QString start = ChooserFolder();
    // The remembered folder may have been removed or unmounted since the last opening.
    if (!QFileInfo(start).isDir())
        start = QDir::homePath();
    m_folder = QDir::cleanPath(QFileInfo(start).absoluteFilePath());
    Refresh();
}

void ChooserLists::SetFolder(const QString &folder)
{
    // A relative name is taken from the folder now shown, while an absolute one replaces it.
    const QFileInfo info(ResolvePathIgnoringCase(QDir(m_folder).absoluteFilePath(folder)));
    if (!info.isDir() || !info.isReadable())
        return;
    m_folder = QDir::cleanPath(info.absoluteFilePath());
    // Stored only after the checks above, so a refused folder leaves both the lists and the shared
    // folder as they were.
    ChooserFolder() = m_folder;
    Refresh();
    emit FolderChanged(m_folder);
}

void ChooserLists::SetMask(const QString &masks)
{
    m_mask = masks;
    FillFiles();
}

void ChooserLists::Refresh()
{
    FillDrives();
    FillFolders();
    FillFiles();
}

void ChooserLists::FillDrives()
{
    // The drive is the longest listed place the folder lies in.
    int best = -1;
    int bestLength = -1;
    for (int i = 0; i < m_drives->count(); ++i) {
        const QString drive = m_drives->itemText(i);
        // The root needs its own test, since "/" plus a slash would be "//" and match no path. The
        // added slash keeps "/home/ana" from claiming "/home/anabela". For /home/ana/docs both "/"
        // and "/home/ana" fit, and the longer one wins.
        const bool inside = m_folder == drive || drive == QDir::rootPath()
                            || m_folder.startsWith(drive + QLatin1Char('/'));
        if (inside && drive.size() > bestLength) {
            best = i;
            bestLength = drive.size();
        }
    }
    const QSignalBlocker block(m_drives);
    m_drives->setCurrentIndex(best);
}

// The visible text is indented for show, so each entry carries its full path in UserRole, which
// the double click reads.
void ChooserLists::FillFolders()
{
    const QSignalBlocker block(m_folders);
    m_folders->clear();
    if (m_folderLabel)
        m_folderLabel->setText(m_folder);

    // The way down from the root, then what the folder holds, one step further in.
    QStringList chain;
    // For /home/ana the chain becomes "/", "/home", "/home/ana", indented by 0, 2 and 4 spaces;
    // the subfolders then get 6.
    for (QDir d(m_folder);; ) {
        chain.prepend(d.absolutePath());
        if (d.isRoot() || !d.cdUp())
            break;
    }
    const QString indent = QStringLiteral("  ");
    for (int depth = 0; depth < chain.size(); ++depth) {
        const QString path = chain.at(depth);
        // The root has no file name, so its path is shown instead.
        const QString name = depth == 0 ? path : QFileInfo(path).fileName();
        auto *item = new QListWidgetItem(indent.repeated(depth) + name, m_folders);
        item->setData(Qt::UserRole, path);
    }
    // Done before the subfolders are added, while the last row is still the open folder itself.
    m_folders->setCurrentRow(m_folders->count() - 1);
    const QFileInfoList children =
        QDir(m_folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &child : children) {
        auto *item = new QListWidgetItem(indent.repeated(chain.size()) + child.fileName(), m_folders);
        item->setData(Qt::UserRole, child.absoluteFilePath());
    }
}

// Signals are blocked during the refill, so listeners on the file list hear nothing of the
// selection being lost. An empty mask lists every file.
void ChooserLists::FillFiles()
{
    const QSignalBlocker block(m_files);
    m_files->clear();
    const QFileInfoList entries = QDir(m_folder).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &entry : entries) {
        if (m_mask.isEmpty() || MatchesFileMask(entry.fileName(), m_mask))
            new QListWidgetItem(entry.fileName(), m_files);
    }
}

// The entry's text is the bare file name and must stay so, as the path is built from it. A null
// entry gives an empty path.
QString ChooserLists::PathOf(const QListWidgetItem *item) const
{
    return item ? QDir(m_folder).filePath(item->text()) : QString();
}

QStringList ChooserLists::ListedPaths() const
{
    QStringList paths;
    for (int i = 0; i < m_files->count(); ++i)
        paths << PathOf(m_files->item(i));
    return paths;
}

QListWidgetItem *ChooserLists::FindFile(const QString &name) const
{
    for (int i = 0; i < m_files->count(); ++i) {
        if (m_files->item(i)->text().compare(name, Qt::CaseInsensitive) == 0)
            return m_files->item(i);
    }
    return nullptr;
}

TFPATH::TFPATH(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("FPATH"));

    DRIVE = new QComboBox(this);
    DRIVE->setObjectName(QStringLiteral("DRIVE"));
    DIRETORIOS = new QListWidget(this);
    DIRETORIOS->setObjectName(QStringLiteral("DIRETORIOS"));
    LabelDiretorio = new QLabel(this);
    LabelDiretorio->setObjectName(QStringLiteral("LabelDiretorio"));
    LabelDiretorio->setWordWrap(true);
    ARQUIVOS = new QListWidget(this);
    ARQUIVOS->setObjectName(QStringLiteral("ARQUIVOS"));
    ARQUIVOS->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LabelArquivos = new QLabel(this);
    LabelArquivos->setObjectName(QStringLiteral("LabelArquivos"));
    CB_ARQUIVOS = new QCheckBox(QStringLiteral("Tratar todos os arquivos listados"), this);
    CB_ARQUIVOS->setObjectName(QStringLiteral("CB_ARQUIVOS"));
    B_OK = new QPushButton(QStringLiteral("&Ok"), this);
    B_OK->setObjectName(QStringLiteral("B_OK"));
    B_CANCELAR = new QPushButton(QStringLiteral("C&ancelar"), this);
    B_CANCELAR->setObjectName(QStringLiteral("B_CANCELAR"));
    // Enter in a list must not press a button behind the user's back.
    B_OK->setAutoDefault(false);
    B_CANCELAR->setAutoDefault(false);
    Status = new QStatusBar(this);
    Status->setObjectName(QStringLiteral("Status"));
    Status->setSizeGripEnabled(false);

    auto *left = new QVBoxLayout;
    left->addWidget(DRIVE);
    left->addWidget(new QLabel(QStringLiteral("Pastas de Arquivos"), this));
    left->addWidget(DIRETORIOS, 1);
    left->addWidget(LabelDiretorio);
    auto *right = new QVBoxLayout;
    right->addWidget(LabelArquivos);
    right->addWidget(ARQUIVOS, 1);
    right->addWidget(CB_ARQUIVOS);
    auto *lists = new QHBoxLayout;
    lists->addLayout(left, 1);
    lists->addLayout(right, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(B_OK);
    buttons->addWidget(B_CANCELAR);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addLayout(buttons);
    layout->addWidget(Status);
    resize(560, 400);

    // ApplyTag writes to the label, the check box and the lists, so it can run only once all of
    // them exist.
    m_lists = new ChooserLists(DRIVE, DIRETORIOS, LabelDiretorio, ARQUIVOS, this);
    ApplyTag();

    connect(B_OK, &QPushButton::clicked, this, &TFPATH::B_OKClick);
    connect(B_CANCELAR, &QPushButton::clicked, this, &TFPATH::B_CANCELARClick);
    connect(ARQUIVOS, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *) { B_OKClick(); });
}

void TFPATH::SetTag(int tag)
{
    m_tag = tag;
    ApplyTag();
}

// Runs at construction, on each tag change and on each showing. Kinds 1 and the default may take
// all listed files; for 2 and 3 the box is disabled and unticked, which keeps the count in
// B_OKClick at 0.
void TFPATH::ApplyTag()
{
    QString caption = QStringLiteral("Seleção de Arquivo para importação");
    QString title;
    QString mask;
    bool allFiles = false;
    switch (m_tag) {
    case 1:
        caption = QStringLiteral("Seleção de Arquivo de Retorno");
        title = QStringLiteral("Arquivos *.RET");
        mask = QStringLiteral("*.RET");
        allFiles = true;
        break;
    case 2:
        title = QStringLiteral("Arquivos *.TXT");
        mask = QStringLiteral("*.TXT");
        break;
    case 3:
        title = QStringLiteral("Arquivos *.CSV");
        mask = QStringLiteral("*.CSV");
        break;
    default:
        caption = QStringLiteral("Seleção de Arquivo PRN");
        title = QStringLiteral("Arquivos PRN");
        mask = QStringLiteral("*.PRN");
        allFiles = true;
        break;
    }
    setWindowTitle(caption);
    LabelArquivos->setText(title);
    CB_ARQUIVOS->setEnabled(allFiles);
    if (!allFiles)
        CB_ARQUIVOS->setChecked(false);
    m_lists->SetMask(mask);
}

void TFPATH::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, such as a restore after minimising, and
    // must not wipe the state as a new opening does.
    if (event->spontaneous())
        return;
    FitToScreen(this, size());
    FormShow();
}

// Clears what an earlier pick left behind, so a caller cannot take an old path for a new answer.
void TFPATH::FormShow()
{
    Status->showMessage(AppState().StatusBarText);
    AppState().PickerResult.clear();
    AppState().SelectedFilePath.clear();
    AppState().SelectedFileCount = 0;
    ApplyTag();
}

// Several files can be selected, but one path is returned: the current entry if it is selected,
// otherwise the first selected one. With nothing selected the dialog still accepts and the path is
// empty, so callers have to test the path and not just the result.
void TFPATH::B_OKClick()
{
    QListWidgetItem *item = ARQUIVOS->currentItem();
    if (!item || !item->isSelected()) {
        const QList<QListWidgetItem *> selected = ARQUIVOS->selectedItems();
        item = selected.isEmpty() ? nullptr : selected.first();
    }
    const QString path = m_lists->PathOf(item);
    AppState().PickerResult = path;
    AppState().SelectedFilePath = path;
    // With the box ticked and 12 files listed this is 12, whatever is selected; unticked it is 0.
    AppState().SelectedFileCount = CB_ARQUIVOS->isChecked() ? ARQUIVOS->count() : 0;
    accept();
}

void TFPATH::B_CANCELARClick()
{
    AppState().PickerResult.clear();
    AppState().SelectedFilePath.clear();
    AppState().SelectedFileCount = 0;
    reject();
}
