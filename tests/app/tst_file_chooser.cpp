// The file chooser: kinds by Tag, the path handed back, the all-files mode and
// browsing without touching the process's working folder.
#include "app/file_chooser.h"
#include "app/form_registry.h"
#include "common/app_state.h"
#include "support/gui_helpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// A click first: the view takes a double click only on the row it saw pressed.
void DoubleClick(QWidget *viewport, const QPoint &at)
{
    QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
}
}

// The chooser reports through shared state: AppState() carries the chosen path and the file count,
// and ChooserFolder() the folder it opens in. init() resets both, so the test functions may run in
// any order or alone.
class TestFileChooser : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void kindFollowsTag_data();
    void kindFollowsTag();
    void okHandsBackTheSelectedPath();
    void doubleClickHandsBackThePath();
    void allListedFilesAreHandedBackInFull_data();
    void allListedFilesAreHandedBackInFull();
    void cancelHandsBackNothing();
    void browsingKeepsTheWorkingFolder();
    void openedByNameWithItsTag();

private:
    // Returns the file names in row order, so comparing the result checks the sorting as well as
    // the filtering.
    static QStringList listed(const TFPATH &f);
    // Filled once in initTestCase() and shared by all tests. A file added here changes the lists
    // the other tests expect. The folder is deleted together with this object.
    QTemporaryDir m_dir;
};

void TestFileChooser::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The extensions mix upper and lower case to show that matching ignores case. The names
    // notas.retx and .oculto.RET must stay out of the return files: one merely begins with the
    // extension, the other is a hidden file on platforms that hide dot names.
    const QStringList files{"retorno1.RET", "Retorno2.ret", "b.Ret", "uso.txt", "USO2.TXT", "planilha.csv",
                            "relatorio.prn", "notas.retx", ".oculto.RET"};
    for (const QString &name : files) {
        QFile f(m_dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x\r\n");
    }
    // A folder whose name fits the return filter; it must not be listed among the files.
    QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("pasta.RET")));
    QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("Sub")));
    QFile inner(m_dir.filePath(QStringLiteral("Sub/dentro.RET")));
    QVERIFY(inner.open(QIODevice::WriteOnly));
    // openedByNameWithItsTag() looks the form up in this registry.
    RegisterAllForms();
}

// Qt Test runs this before each test function and again before each data row.
void TestFileChooser::init()
{
    // Browsing changes this remembered folder: browsingKeepsTheWorkingFolder() leaves it at Sub,
    // and a later test would open there without the reset.
    ChooserFolder() = m_dir.path();
    // Stale values on purpose: a test that finds empty strings and a count of 0 has proved that
    // the form cleared them, not that they were empty all along.
    AppState().PickerResult = QStringLiteral("anterior");
    AppState().SelectedFilePath = QStringLiteral("anterior");
    AppState().SelectedFileCount = 7;
}

QStringList TestFileChooser::listed(const TFPATH &f)
{
    QStringList names;
    for (int i = 0; i < f.ARQUIVOS->count(); ++i)
        names << f.ARQUIVOS->item(i)->text();
    return names;
}

void TestFileChooser::kindFollowsTag_data()
{
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("allFilesEnabled");
    QTest::addColumn<QStringList>("files");

    // The order ignores case. A case-sensitive sort would put Retorno2.ret first, since capital
    // letters come before small ones.
    QTest::newRow("return files") << 1 << "Seleção de Arquivo de Retorno" << "Arquivos *.RET" << true
                                  << QStringList{"b.Ret", "retorno1.RET", "Retorno2.ret"};
    QTest::newRow("usage files") << 2 << "Seleção de Arquivo para importação" << "Arquivos *.TXT" << false
                                 << QStringList{"uso.txt", "USO2.TXT"};
    QTest::newRow("spreadsheets") << 3 << "Seleção de Arquivo para importação" << "Arquivos *.CSV" << false
                                  << QStringList{"planilha.csv"};
    QTest::newRow("printer files") << 0 << "Seleção de Arquivo PRN" << "Arquivos PRN" << true
                                   << QStringList{"relatorio.prn"};
    // A tag without a kind of its own falls back to the printer files, with the same expectations
    // as tag 0.
    QTest::newRow("any other tag") << 9 << "Seleção de Arquivo PRN" << "Arquivos PRN" << true
                                   << QStringList{"relatorio.prn"};
}

void TestFileChooser::kindFollowsTag()
{
    QFETCH(int, tag);
    QFETCH(QString, caption);
    QFETCH(QString, title);
    QFETCH(bool, allFilesEnabled);
    QFETCH(QStringList, files);

    // Set before the form exists, because the status bar is expected to repeat this text once the
    // form is shown.
    AppState().StatusBarText = QStringLiteral("Sindicato - ORBEX");
    TFPATH f;
    f.SetTag(tag);
    f.show();
    QCOMPARE(f.windowTitle(), caption);
    QCOMPARE(f.LabelArquivos->text(), title);
    QCOMPARE(f.CB_ARQUIVOS->isEnabled(), allFilesEnabled);
    QVERIFY(!f.CB_ARQUIVOS->isChecked());
    QCOMPARE(listed(f), files);
    QCOMPARE(f.Status->currentMessage(), QStringLiteral("Sindicato - ORBEX"));
    // Showing empties the previous choice.
    QCOMPARE(AppState().PickerResult, QString());
    QCOMPARE(AppState().SelectedFilePath, QString());
    QCOMPARE(AppState().SelectedFileCount, 0);
}

void TestFileChooser::okHandsBackTheSelectedPath()
{
    TFPATH f;
    f.SetTag(1);
    f.show();
    // Rows count from 0 in the sorted list b.Ret, retorno1.RET, Retorno2.ret, so row 2 is
    // Retorno2.ret.
    f.ARQUIVOS->setCurrentRow(2);
    Click(&f, QStringLiteral("B_OK"));
    QCOMPARE(f.result(), int(QDialog::Accepted));
    const QString expected = QDir(m_dir.path()).filePath(QStringLiteral("Retorno2.ret"));
    QCOMPARE(AppState().PickerResult, expected);
    QCOMPARE(AppState().SelectedFilePath, expected);
    // A single choice leaves the count at 0; a caller can tell it from the all-files mode, which
    // reports how many files are listed.
    QCOMPARE(AppState().SelectedFileCount, 0);
}

void TestFileChooser::doubleClickHandsBackThePath()
{
    TFPATH f;
    f.SetTag(2);
    f.show();
    // The click position comes from the item's rectangle on screen, so the window has to be up
    // before it is computed.
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QListWidgetItem *item = f.ARQUIVOS->item(1);
    f.ARQUIVOS->setCurrentItem(item);
    DoubleClick(f.ARQUIVOS->viewport(), f.ARQUIVOS->visualItemRect(item).center());
    QVERIFY(!f.isVisible());
    QCOMPARE(AppState().SelectedFilePath, QDir(m_dir.path()).filePath(QStringLiteral("USO2.TXT")));
}

void TestFileChooser::allListedFilesAreHandedBackInFull_data()
{
    QTest::addColumn<int>("tag");
    QTest::addColumn<int>("selectedRow");
    QTest::addColumn<QStringList>("paths");

    // A selectedRow of -1 stands for no selection.
    QTest::newRow("return files, none selected") << 1 << -1 << QStringList{"b.Ret", "retorno1.RET", "Retorno2.ret"};
    QTest::newRow("return files, one selected") << 1 << 0 << QStringList{"b.Ret", "retorno1.RET", "Retorno2.ret"};
    QTest::newRow("printer files") << 4 << -1 << QStringList{"relatorio.prn"};
}

void TestFileChooser::allListedFilesAreHandedBackInFull()
{
    QFETCH(int, tag);
    QFETCH(int, selectedRow);
    QFETCH(QStringList, paths);
    // QFETCH made a local copy, so turning the names into full paths leaves the data table
    // untouched.
    for (QString &p : paths)
        p = QDir(m_dir.path()).filePath(p);

    TFPATH f;
    f.SetTag(tag);
    f.show();
    // Ticked after show(), since a freshly shown form has the box unticked, as kindFollowsTag()
    // checks.
    f.CB_ARQUIVOS->setChecked(true);
    if (selectedRow >= 0)
        f.ARQUIVOS->setCurrentRow(selectedRow);
    Click(&f, QStringLiteral("B_OK"));

    QCOMPARE(AppState().SelectedFileCount, paths.size());
    QCOMPARE(f.ListedFilePaths(), paths);
    // The same list is readable as a property, for callers that hold the form merely as a QDialog.
    QCOMPARE(f.property("ListedFilePaths").toStringList(), paths);
    // A selected row still hands back its own path beside the full list: row 0 gives the path of
    // b.Ret, while no selection gives an empty string.
    QCOMPARE(AppState().SelectedFilePath, selectedRow >= 0 ? paths.at(selectedRow) : QString());
    QCOMPARE(AppState().PickerResult, AppState().SelectedFilePath);
    for (const QString &p : f.ListedFilePaths())
        QVERIFY2(QFileInfo(p).isAbsolute() && QFileInfo::exists(p), qPrintable(p));
}

void TestFileChooser::cancelHandsBackNothing()
{
    TFPATH f;
    f.SetTag(1);
    f.show();
    // Both a ticked box and a selected row, so that Cancel has a full choice to discard.
    f.CB_ARQUIVOS->setChecked(true);
    f.ARQUIVOS->setCurrentRow(0);
    Click(&f, QStringLiteral("B_CANCELAR"));
    QCOMPARE(f.result(), int(QDialog::Rejected));
    QCOMPARE(AppState().PickerResult, QString());
    QCOMPARE(AppState().SelectedFilePath, QString());
    QCOMPARE(AppState().SelectedFileCount, 0);
}

void TestFileChooser::browsingKeepsTheWorkingFolder()
{
    const QString working = QDir::currentPath();
    TFPATH f;
    f.SetTag(1);
    f.show();
    QCOMPARE(f.CurrentFolder(), QDir(m_dir.path()).absolutePath());
    QVERIFY(QTest::qWaitForWindowExposed(&f));

    // The folder list offers the subfolders; a double click opens one.
    QListWidgetItem *sub = nullptr;
    for (int i = 0; i < f.DIRETORIOS->count(); ++i)
        if (f.DIRETORIOS->item(i)->text().trimmed() == QLatin1String("Sub"))
            sub = f.DIRETORIOS->item(i);
    QVERIFY(sub);
    DoubleClick(f.DIRETORIOS->viewport(), f.DIRETORIOS->visualItemRect(sub).center());
    QCOMPARE(f.CurrentFolder(), QDir(m_dir.path()).filePath(QStringLiteral("Sub")));
    QCOMPARE(listed(f), QStringList{"dentro.RET"});
    QCOMPARE(f.LabelDiretorio->text(), f.CurrentFolder());
    QCOMPARE(QDir::currentPath(), working);

    f.ARQUIVOS->setCurrentRow(0);
    Click(&f, QStringLiteral("B_OK"));
    QCOMPARE(AppState().SelectedFilePath, QDir(m_dir.path()).filePath(QStringLiteral("Sub/dentro.RET")));

    // The next opening starts where the user left off.
    TFPATH again;
    // The second form is never shown: the constructor alone already takes over the remembered
    // folder.
    QCOMPARE(again.CurrentFolder(), QDir(m_dir.path()).filePath(QStringLiteral("Sub")));
    QCOMPARE(QDir::currentPath(), working);
}

void TestFileChooser::openedByNameWithItsTag()
{
    const FormFactory factory = FindForm(QStringLiteral("TFPATH"));
    QVERIFY(factory);
    // Created without a parent, so the unique_ptr is the sole owner.
    std::unique_ptr<QDialog> dialog(factory(nullptr));
    // The caller knows no TFPATH here and passes the tag by property name. It has to be set before
    // show() to select the kind, here the spreadsheets.
    dialog->setProperty("Tag", 3);
    dialog->show();
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Seleção de Arquivo para importação"));
    QCOMPARE(dialog->property("ListedFilePaths").toStringList(),
             QStringList{QDir(m_dir.path()).filePath(QStringLiteral("planilha.csv"))});
}

QTEST_MAIN(TestFileChooser)
#include "tst_file_chooser.moc"
