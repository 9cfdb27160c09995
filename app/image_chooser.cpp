/*
 * Lets the user browse for a picture, previews it and hands back the path of a JPEG. Browsing is
 * left to ChooserLists; selecting a file decodes it for the preview, and TransferirClick checks it
 * again before writing its path. The path goes to one of four places in AppState(), picked by
 * m_tag through TagPath, which each showing empties first. An event filter on the child controls
 * supplies the help line and the keyboard shortcuts.
 */
#include "image_chooser.h"

#include "app/file_chooser.h"
#include "common/app_state.h"
#include "common/widgets/message_service.h"
#include "common/widgets/screen_fit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

// The caption is what the filter box shows; the masks travel as the entry's data and go to
// ChooserLists::SetMask.
struct FileKind {
    QString caption;
    QString masks;
};

// The JPEG kind lists ".jpeg" files too: both are accepted.
const QList<FileKind> kFileKinds = {
    {QStringLiteral("Todos os Arquivos Válidos"), QStringLiteral("*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf")},
    {QStringLiteral("Arquivos Bitmap (*.bmp)"), QStringLiteral("*.bmp")},
    {QStringLiteral("Ícones (*.ICO)"), QStringLiteral("*.ico")},
    {QStringLiteral("Metafiles (*.EMF; *.WMF)"), QStringLiteral("*.emf;*.wmf")},
    {QStringLiteral("Arquivos JPEG Compressed (*.JPG)"), QStringLiteral("*.jpg;*.jpeg")},
};

} // namespace

// Tests the suffix first, then decodes the file, so a PNG renamed to "foto.jpg" is refused. The
// image is written only on success and may be null when the caller wants just the answer.
bool IsJpegFile(const QString &path, QImage *image)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix != QLatin1String("jpg") && suffix != QLatin1String("jpeg"))
        return false;
    // The name alone proves nothing: the image is stored and printed as a JPEG,
    // so it has to decode as one.
    QImageReader reader(path, QByteArrayLiteral("jpeg"));
    // With both kinds of detection off, the reader keeps to the format named in its constructor;
    // otherwise it could pick another decoder from the content.
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    const QImage decoded = reader.read();
    if (decoded.isNull())
        return false;
    if (image)
        *image = decoded;
    return true;
}

TFIMPORT::TFIMPORT(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FIMPORT"));
    setWindowTitle(QStringLiteral("Importando imagem . . ."));

    DriveComboBox1 = new QComboBox(this);
    DriveComboBox1->setObjectName(QStringLiteral("DriveComboBox1"));
    DirectoryListBox1 = new QListWidget(this);
    DirectoryListBox1->setObjectName(QStringLiteral("DirectoryListBox1"));
    LabelDiretorio = new QLabel(this);
    LabelDiretorio->setObjectName(QStringLiteral("LabelDiretorio"));
    LabelDiretorio->setWordWrap(true);
    FileListBox1 = new QListWidget(this);
    FileListBox1->setObjectName(QStringLiteral("FileListBox1"));
    FilterComboBox1 = new QComboBox(this);
    FilterComboBox1->setObjectName(QStringLiteral("FilterComboBox1"));
    for (const FileKind &kind : kFileKinds)
        FilterComboBox1->addItem(kind.caption, kind.masks);
    FileEdit = new QLineEdit(QStringLiteral("*.JPG"), this);
    FileEdit->setObjectName(QStringLiteral("FileEdit"));
    // Turns typed text into capitals. setText fires this handler again, but by then the text
    // equals its upper-case form and the recursion ends. The cursor is put back because setText
    // moves it to the end.
    connect(FileEdit, &QLineEdit::textChanged, FileEdit, [this](const QString &text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            const int cursor = FileEdit->cursorPosition();
            FileEdit->setText(upper);
            FileEdit->setCursorPosition(cursor);
        }
    });
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(260, 200);
    Image1->setFrameShape(QFrame::Box);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->setScaledContents(true);
    StretchCheck = new QCheckBox(QStringLiteral("Stretch"), this);
    StretchCheck->setObjectName(QStringLiteral("StretchCheck"));
    StretchCheck->setChecked(true);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Transferir = new QPushButton(QStringLiteral("&Transferir"), this);
    Transferir->setObjectName(QStringLiteral("Transferir"));
    Fechar = new QPushButton(QStringLiteral("&Cancelar"), this);
    Fechar->setObjectName(QStringLiteral("Fechar"));
    Transferir->setAutoDefault(false);
    Fechar->setAutoDefault(false);
    Status = new QStatusBar(this);
    Status->setObjectName(QStringLiteral("Status"));
    Status->setSizeGripEnabled(false);

    auto *left = new QVBoxLayout;
    left->addWidget(DriveComboBox1);
    left->addWidget(new QLabel(QStringLiteral("Diretório Atual:"), this));
    left->addWidget(LabelDiretorio);
    left->addWidget(DirectoryListBox1, 1);
    left->addWidget(FileEdit);
    left->addWidget(FilterComboBox1);
    left->addWidget(FileListBox1, 1);
    auto *right = new QVBoxLayout;
    right->addWidget(Image1);
    right->addWidget(Label1);
    right->addWidget(StretchCheck);
    right->addStretch();
    right->addWidget(Transferir);
    right->addWidget(Fechar);
    auto *body = new QHBoxLayout;
    body->addLayout(left, 1);
    body->addLayout(right);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addWidget(Status);
    resize(600, 460);

    // This order also decides where Enter leads, since FormKeyPress moves on with focusNextChild.
    setTabOrder(DriveComboBox1, DirectoryListBox1);
    setTabOrder(DirectoryListBox1, FileEdit);
    setTabOrder(FileEdit, FilterComboBox1);
    setTabOrder(FilterComboBox1, FileListBox1);
    setTabOrder(FileListBox1, StretchCheck);
    setTabOrder(StretchCheck, Transferir);
    setTabOrder(Transferir, Fechar);

    m_lists = new ChooserLists(DriveComboBox1, DirectoryListBox1, LabelDiretorio, FileListBox1, this);
    // The last of the five kinds, index 4, is the JPEG one. Setting the index in code does not
    // emit activated, so the mask has to be applied separately below.
    FilterComboBox1->setCurrentIndex(kFileKinds.size() - 1);
    m_lists->SetMask(FilterComboBox1->currentData().toString());

    connect(FilterComboBox1, &QComboBox::activated, this, [this](int index) {
        const QString masks = FilterComboBox1->itemData(index).toString();
        m_lists->SetMask(masks);
        FileEdit->setText(masks);
    });
    // Selection, not the current item: a list that takes the focus makes its
    // first entry current without the user choosing it.
    connect(FileListBox1, &QListWidget::itemSelectionChanged, this, &TFIMPORT::FileListBox1Click);
    connect(FileListBox1, &QListWidget::itemDoubleClicked, this, [this] { TransferirClick(); });
    connect(StretchCheck, &QCheckBox::toggled, this, &TFIMPORT::StretchCheckClick);
    connect(Transferir, &QPushButton::clicked, this, &TFIMPORT::TransferirClick);
    connect(Fechar, &QPushButton::clicked, this, &TFIMPORT::FecharClick);

    // Keys and the help line of each control reach the dialog first.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

QString TFIMPORT::CurrentFolder() const
{
    return m_lists->Folder();
}

void TFIMPORT::SetFolder(const QString &folder)
{
    m_lists->SetFolder(folder);
}

QString TFIMPORT::Mask() const
{
    return m_lists->Mask();
}

// Points straight into the application state, so callers can clear or set the chosen path in
// place. Tags outside 0 to 3 give null, which both callers test.
QString *TFIMPORT::TagPath() const
{
    ApplicationState &s = AppState();
    switch (m_tag) {
    case 0: return &s.ImportedImagePath;
    case 1: return &s.ImportedImagePath1;
    case 2: return &s.ImportedImagePath2;
    case 3: return &s.ImportedImagePath3;
    default: return nullptr;
    }
}

void TFIMPORT::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Restoring the window from the desktop also sends a show event; running FormShow then would
    // be wrong in the middle of a choice.
    if (event->spontaneous())
        return;
    FitToScreen(this, size());
    FormShow();
}

// Emptying the target here means that a cancelled dialog leaves an empty path and not the one from
// an earlier import.
void TFIMPORT::FormShow()
{
    Status->showMessage(AppState().StatusBarText);
    if (QString *path = TagPath())
        path->clear();
}

QListWidgetItem *TFIMPORT::SelectedFile() const
{
    const QList<QListWidgetItem *> selected = FileListBox1->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

// A file that fails to decode brings a warning and leaves the former preview and name in place,
// though it stays selected in the list. An emptied selection changes nothing either.
void TFIMPORT::FileListBox1Click()
{
    const QListWidgetItem *item = SelectedFile();
    if (!item)
        return;
    QImage image;
    if (!IsJpegFile(m_lists->PathOf(item), &image)) {
        ShowWarning(QStringLiteral("Arquivo selecionado inválido!"), QStringLiteral("ERRO"));
        return;
    }
    Image1->setPixmap(QPixmap::fromImage(image));
    Label1->setText(item->text().toUpper());
    FileEdit->setText(item->text());
}

void TFIMPORT::FileEditKeyPress()
{
    const QString typed = FileEdit->text().trimmed();
    if (typed.isEmpty())
        return;
    const QString full = ResolvePathIgnoringCase(QDir(m_lists->Folder()).absoluteFilePath(typed));
    if (QFileInfo(full).isDir()) {
        m_lists->SetFolder(full);
        return;
    }
    const QFileInfo info(full);
    // The folder has to change first, because both the mask and the search below work on the files
    // of the folder shown.
    if (info.absolutePath() != m_lists->Folder())
        m_lists->SetFolder(info.absolutePath());
    const QString name = info.fileName();
    if (name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'))) {
        m_lists->SetMask(name);
        return;
    }
    // Only files that pass the present mask can be found. Making the entry current also selects
    // it, and a changed selection brings up the preview through FileListBox1Click.
    if (QListWidgetItem *item = m_lists->FindFile(name))
        FileListBox1->setCurrentItem(item);
}

void TFIMPORT::StretchCheckClick()
{
    // Unticked, the picture keeps its own size, and the part beyond the 260 by 200 frame is cut
    // off, counted from the top left corner.
    Image1->setScaledContents(StretchCheck->isChecked());
}

// Accepts only with import mode 1, a selected file, a valid tag and a file that decodes as JPEG.
// In all other cases the dialog is rejected and the target stays as FormShow left it, empty.
void TFIMPORT::TransferirClick()
{
    const QListWidgetItem *item = SelectedFile();
    QString *target = TagPath();
    if (AppState().ImportImageMode == 1 && item && target) {
        const QString path = m_lists->PathOf(item);
        // Checked again because a refused file can still be selected, and the file may have
        // changed on disk since its preview.
        if (IsJpegFile(path)) {
            *target = path;
            accept();
            return;
        }
    }
    reject();
}

void TFIMPORT::FecharClick()
{
    reject();
}

// Focus events only update the help line and are passed on; a key press stops here when
// FormKeyPress has used it.
bool TFIMPORT::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        QString help;
        if (watched == DirectoryListBox1)
            help = QStringLiteral(">>>  Lista Pastas");
        else if (watched == DriveComboBox1)
            help = QStringLiteral(">>>  Lista Drivers");
        else if (watched == FileListBox1)
            help = QStringLiteral(">>>  Lista de Arquivos Compatíveis");
        else if (watched == FileEdit || watched == FilterComboBox1)
            help = QStringLiteral(">>>  Tipo de Arquivo Disponível");
        else if (watched == StretchCheck)
            help = QStringLiteral(">>>  Ajusta a imagem ao quadro de exibição");
        else if (watched == Transferir)
            help = QStringLiteral(">>>  Transfere imagem selecionada  -  Atalho <Ctrl> + T");
        else if (watched == Fechar)
            help = QStringLiteral(">>> Fecha janela de seleção de imagem  -  Atalhos <Esc>  ou  <Ctrl> + R");
        if (!help.isEmpty())
            Status->showMessage(help);
    } else if (event->type() == QEvent::KeyPress) {
        // Once the key is used, returning true keeps the control from acting on it as well, for
        // instance typing into the edit field.
        if (FormKeyPress(watched, static_cast<QKeyEvent *>(event)))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool TFIMPORT::FormKeyPress(QObject *watched, QKeyEvent *key)
{
    // Other Ctrl combinations fall through to the switch, so Ctrl with Enter or Esc acts like the
    // plain key.
    if (key->modifiers() & Qt::ControlModifier) {
        if (key->key() == Qt::Key_T) {
            TransferirClick();
            return true;
        }
        if (key->key() == Qt::Key_R) {
            FecharClick();
            return true;
        }
    }
    switch (key->key()) {
    case Qt::Key_Escape:
        FecharClick();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (auto *button = qobject_cast<QPushButton *>(watched)) {
            button->click(); // a focused button is pressed by Enter
            return true;
        }
        if (watched == FileEdit)
            FileEditKeyPress();
        // Enter works like Tab outside the buttons. From FileEdit the typed text is applied first,
        // then the focus goes to the filter box.
        focusNextChild();
        return true;
    default:
        return false;
    }
}
