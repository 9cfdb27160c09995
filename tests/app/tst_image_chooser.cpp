// The image chooser: only real JPEG files are handed back, into the path of the
// dialog's Tag, and only when the caller asked for it.
#include "app/file_chooser.h"
#include "app/image_chooser.h"
#include "common/app_state.h"
#include "support/gui_helpers.h"
#include "support/scripted_messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

// One temporary folder of images and look-alikes serves the whole run, and before each test or
// data row the chooser is pointed at it and the shared application state is reset. The tests drive
// a TFIMPORT through its own widgets, then read the outcome from those widgets, from the scripted
// messages and from the four path fields of AppState. Those fields start with distinct marker
// texts, so a path written, a path emptied and a path left alone can be told apart.
class TestImageChooser : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void listsJpegFilesInAnyCase();
    void transferHandsBackOnlyRealJpegs_data();
    void transferHandsBackOnlyRealJpegs();
    void closingHandsBackNothing_data();
    void closingHandsBackNothing();
    void previewAndStretch();
    void fileNameBoxSelectsFiltersAndOpensFolders();
    void helpLineOfEachControl_data();
    void helpLineOfEachControl();

private:
    static QStringList listed(const TFIMPORT &f);
    static void select(TFIMPORT &f, const QString &name);
    // The result is compared as plain text with the paths the chooser hands back, so the folder
    // and file spelling must match exactly, including case.
    QString path(const QString &name) const { return QDir(m_dir.path()).filePath(name); }
    // Deleted with its contents when the test object goes. The tests share these files and must
    // leave them as they are.
    QTemporaryDir m_dir;
};

void TestImageChooser::initTestCase()
{
    // A failure in initTestCase keeps the test functions from running, so none of them meets a
    // half-filled folder.
    QVERIFY(m_dir.isValid());
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    // The explicit format decides the bytes whatever the suffix says. The first three names carry
    // suffixes the chooser accepts; real.JPGX is a true JPEG that must be refused for its name.
    for (const char *name : {"foto.jpg", "FOTO2.JPEG", "Retrato.JpG", "real.JPGX"})
        QVERIFY(image.save(path(QString::fromLatin1(name)), "JPEG"));
    // PNG bytes under a .jpg name: listed because of the suffix, refused because of the content.
    QVERIFY(image.save(path(QStringLiteral("desenho.jpg")), "PNG"));
    QVERIFY(image.save(path(QStringLiteral("imagem.bmp")), "BMP"));
    // Plain text under a .jpg name, so the content check also meets a file that is no image at
    // all.
    QFile fake(path(QStringLiteral("falsa.jpg")));
    QVERIFY(fake.open(QIODevice::WriteOnly));
    fake.write("isto não é uma imagem\n");
    fake.close();
    // logo.jpg exists only in the subfolder, so a listing that shows it proves the folder was
    // really opened.
    QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("Sub")));
    QVERIFY(image.save(path(QStringLiteral("Sub/logo.jpg")), "JPEG"));
}

void TestImageChooser::init()
{
    // Set before a TFIMPORT is built, since the tests expect its first listing to come from this
    // folder.
    ChooserFolder() = m_dir.path();
    // With 1 the chosen path is handed back. The "caller did not ask" row overrides this with 0.
    AppState().ImportImageMode = 1;
    AppState().ImportedImagePath = QStringLiteral("anterior0");
    AppState().ImportedImagePath1 = QStringLiteral("anterior1");
    AppState().ImportedImagePath2 = QStringLiteral("anterior2");
    AppState().ImportedImagePath3 = QStringLiteral("anterior3");
}

// Names come in the order on show, so comparing the result checks the sorting as well as the
// content.
QStringList TestImageChooser::listed(const TFIMPORT &f)
{
    QStringList names;
    for (int i = 0; i < f.FileListBox1->count(); ++i)
        names << f.FileListBox1->item(i)->text();
    return names;
}

// Making the row current is enough to start the preview or the refusal message; no click is sent.
void TestImageChooser::select(TFIMPORT &f, const QString &name)
{
    // Every file is listed, so refused kinds can be clicked too.
    f.FileEdit->setText(QStringLiteral("*.*"));
    // setText sends no key event, so the handler that acts on the typed text is called directly.
    f.FileEditKeyPress();
    const QList<QListWidgetItem *> items = f.FileListBox1->findItems(name, Qt::MatchExactly);
    // Also guards first() below, which needs a list that is not empty.
    QCOMPARE(items.size(), 1);
    f.FileListBox1->setCurrentItem(items.first());
}

// Listing goes by suffix alone: desenho.jpg and falsa.jpg appear although they are refused once
// selected, while real.JPGX stays out. Sorting ignores case, which puts foto.jpg before
// FOTO2.JPEG.
void TestImageChooser::listsJpegFilesInAnyCase()
{
    AppState().StatusBarText = QStringLiteral("Sindicato - ORBEX");
    TFIMPORT f;
    f.show();
    QCOMPARE(f.windowTitle(), QStringLiteral("Importando imagem . . ."));
    QCOMPARE(f.FileEdit->text(), QStringLiteral("*.JPG"));
    QCOMPARE(f.FilterComboBox1->currentText(), QStringLiteral("Arquivos JPEG Compressed (*.JPG)"));
    QCOMPARE(listed(f), (QStringList{"desenho.jpg", "falsa.jpg", "foto.jpg", "FOTO2.JPEG", "Retrato.JpG"}));
    QCOMPARE(f.Status->currentMessage(), QStringLiteral("Sindicato - ORBEX"));

    f.FilterComboBox1->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so
    // the signal is sent by hand.
    emit f.FilterComboBox1->activated(1);
    QCOMPARE(listed(f), QStringList{"imagem.bmp"});
}

// "refused" means a warning on selecting the file, "handedBack" a path after the transfer. They
// are not opposites: in the last row the file is accepted without a message, yet nothing is
// returned because the mode is 0.
void TestImageChooser::transferHandsBackOnlyRealJpegs_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("tag");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<bool>("handedBack");

    QTest::newRow("jpg, tag 0") << "foto.jpg" << 0 << 1 << false << true;
    QTest::newRow("JPEG in capitals, tag 1") << "FOTO2.JPEG" << 1 << 1 << false << true;
    QTest::newRow("mixed-case jpg, tag 2") << "Retrato.JpG" << 2 << 1 << false << true;
    QTest::newRow("jpg, tag 3") << "foto.jpg" << 3 << 1 << false << true;
    QTest::newRow("text named .jpg") << "falsa.jpg" << 0 << 1 << true << false;
    QTest::newRow("PNG named .jpg") << "desenho.jpg" << 1 << 1 << true << false;
    QTest::newRow("bitmap") << "imagem.bmp" << 2 << 1 << true << false;
    QTest::newRow("JPEG named .JPGX") << "real.JPGX" << 3 << 1 << true << false;
    QTest::newRow("caller did not ask") << "foto.jpg" << 0 << 0 << false << false;
}

void TestImageChooser::transferHandsBackOnlyRealJpegs()
{
    QFETCH(QString, file);
    QFETCH(int, tag);
    QFETCH(int, mode);
    QFETCH(bool, refused);
    QFETCH(bool, handedBack);

    ScriptedMessages msgs;
    AppState().ImportImageMode = mode;
    TFIMPORT f;
    f.SetTag(tag);
    f.show();
    select(f, file);
    // The refusal comes on selection, before "Transferir" is pressed, and leaves the name label
    // empty.
    if (refused) {
        QCOMPARE(msgs.texts(), QStringList{"Arquivo selecionado inválido!"});
        QCOMPARE(msgs.shown().first().caption, QStringLiteral("ERRO"));
        QCOMPARE(msgs.shown().first().icon, MessageIcon::Warning);
        QCOMPARE(f.Label1->text(), QString());
    } else {
        QCOMPARE(msgs.texts(), QStringList());
        QCOMPARE(f.Label1->text(), file.toUpper());
    }
    Click(&f, QStringLiteral("Transferir"));
    // The window closes on transfer even when there is nothing to hand back.
    QVERIFY(!f.isVisible());

    QStringList paths{AppState().ImportedImagePath, AppState().ImportedImagePath1, AppState().ImportedImagePath2,
                      AppState().ImportedImagePath3};
    QStringList expected{"anterior0", "anterior1", "anterior2", "anterior3"};
    // The field chosen by the tag is emptied when no path is returned, and the other three keep
    // their markers. For the PNG with tag 1 the result is "anterior0", "", "anterior2",
    // "anterior3".
    expected[tag] = handedBack ? path(file) : QString();
    QCOMPARE(paths, expected);
}

void TestImageChooser::closingHandsBackNothing_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancelar") << "Fechar";
    QTest::newRow("Esc") << "Esc";
    QTest::newRow("Ctrl+R") << "Ctrl+R";
}

// A valid file is selected first, so the empty result comes from the way of closing and not from a
// refusal.
void TestImageChooser::closingHandsBackNothing()
{
    QFETCH(QString, how);
    TFIMPORT f;
    f.SetTag(1);
    f.show();
    select(f, QStringLiteral("foto.jpg"));
    // The keys go to the file list and not to the window, so the shortcuts must work while a child
    // control handles the keyboard.
    if (how == QLatin1String("Fechar"))
        Click(&f, QStringLiteral("Fechar"));
    else if (how == QLatin1String("Esc"))
        QTest::keyClick(f.FileListBox1, Qt::Key_Escape);
    else
        QTest::keyClick(f.FileListBox1, Qt::Key_R, Qt::ControlModifier);
    QVERIFY(!f.isVisible());
    QCOMPARE(AppState().ImportedImagePath1, QString());
    QCOMPARE(AppState().ImportedImagePath, QStringLiteral("anterior0"));
}

void TestImageChooser::previewAndStretch()
{
    TFIMPORT f;
    f.show();
    select(f, QStringLiteral("Retrato.JpG"));
    // The label keeps the picture at its own 8 by 6 pixels; stretching only affects how it is
    // painted.
    QCOMPARE(f.Image1->pixmap().size(), QSize(8, 6));
    QCOMPARE(f.FileEdit->text(), QStringLiteral("RETRATO.JPG"));
    QVERIFY(f.Image1->hasScaledContents());
    // Stretching is on when the form opens, so one click turns it off.
    f.StretchCheck->click();
    QVERIFY(!f.Image1->hasScaledContents());

    // Ctrl+T transfers the file on show.
    QTest::keyClick(f.FileListBox1, Qt::Key_T, Qt::ControlModifier);
    QVERIFY(!f.isVisible());
    // The path keeps the spelling on disk, although the box showed the name in capitals.
    QCOMPARE(AppState().ImportedImagePath, path(QStringLiteral("Retrato.JpG")));
}

// One box takes a file name, a wildcard or a folder name, and each leads to a different action in
// the same handler.
void TestImageChooser::fileNameBoxSelectsFiltersAndOpensFolders()
{
    // Kept to show that opening a folder in the chooser does not move the working directory of the
    // process.
    const QString working = QDir::currentPath();
    ScriptedMessages msgs;
    TFIMPORT f;
    f.show();

    // The box shows capitals, so names are found whatever their case.
    f.FileEdit->setText(QStringLiteral("retrato.jpg"));
    f.FileEditKeyPress();
    QCOMPARE(f.FileListBox1->currentItem()->text(), QStringLiteral("Retrato.JpG"));
    QCOMPARE(f.Label1->text(), QStringLiteral("RETRATO.JPG"));

    f.FileEdit->setText(QStringLiteral("*.BMP"));
    f.FileEditKeyPress();
    QCOMPARE(listed(f), QStringList{"imagem.bmp"});

    f.FileEdit->setText(QStringLiteral("sub"));
    f.FileEditKeyPress();
    // "sub" was typed, but the folder is reported as "Sub", the way it is spelled on disk.
    QCOMPARE(f.CurrentFolder(), path(QStringLiteral("Sub")));
    f.FileEdit->setText(QStringLiteral("*.JPG"));
    f.FileEditKeyPress();
    QCOMPARE(listed(f), QStringList{"logo.jpg"});
    QCOMPARE(QDir::currentPath(), working);
    QVERIFY(msgs.shown().isEmpty());
}

// Controls are looked up by object name, so renaming one in the form breaks its row here.
void TestImageChooser::helpLineOfEachControl_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("help");
    QTest::newRow("folders") << "DirectoryListBox1" << ">>>  Lista Pastas";
    QTest::newRow("drives") << "DriveComboBox1" << ">>>  Lista Drivers";
    QTest::newRow("files") << "FileListBox1" << ">>>  Lista de Arquivos Compatíveis";
    QTest::newRow("file name") << "FileEdit" << ">>>  Tipo de Arquivo Disponível";
    QTest::newRow("file kind") << "FilterComboBox1" << ">>>  Tipo de Arquivo Disponível";
    QTest::newRow("stretch") << "StretchCheck" << ">>>  Ajusta a imagem ao quadro de exibição";
    QTest::newRow("transfer") << "Transferir" << ">>>  Transfere imagem selecionada  -  Atalho <Ctrl> + T";
    QTest::newRow("close") << "Fechar"
                           << ">>> Fecha janela de seleção de imagem  -  Atalhos <Esc>  ou  <Ctrl> + R";
}

void TestImageChooser::helpLineOfEachControl()
{
    QFETCH(QString, control);
    QFETCH(QString, help);
    TFIMPORT f;
    f.show();
    f.activateWindow();
    // Focus events reach a control only in the active window, and the help line changes on such an
    // event.
    QVERIFY(QTest::qWaitForWindowActive(&f));
    Child<QWidget>(&f, control)->setFocus(Qt::TabFocusReason);
    QCOMPARE(f.Status->currentMessage(), help);
}

QTEST_MAIN(TestImageChooser)
#include "tst_image_chooser.moc"
