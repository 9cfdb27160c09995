// The return-file screen offscreen: a run over several files with the log
// saved by itself, a missing file, a file the bank cut short, an unknown
// holder stopping the run with the form and its log kept, and "&Salvar LOG".
#include "app/form_registry.h"
#include "billing/return_file_form.h"
#include "common/app_state.h"
#include "common/output_folder.h"
#include "support/return_file_builder.h"
#include "support/scripted_messages.h"
#include "support/test_database.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

using namespace ReturnFileBuilder;

namespace {

class ScriptedTFRET : public TFRET {
public:
    QStringList files;

protected:
    QStringList ChooseReturnFiles() override { return files; }
};

} // namespace

class TestReturnFileForm : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void severalFiles();
    void unknownHolderStopsTheRun();
    void declinedFileSaysSkipped();
    void saveLog();

private:
    QString Write(const QString &name, const QByteArray &bytes);
    QTemporaryDir m_dir, m_out;
    ScriptedMessages m_messages;
};

void TestReturnFileForm::initTestCase()
{
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    SetOutputFolder(m_out.path());
    AppState().CurrentUserId = QStringLiteral("00007");
    TestDatabase::Exec(QStringLiteral("Insert Into POR (ID_POR, DES) Values ('00001', 'CAIXA')"));
    TestDatabase::Exec(QStringLiteral(
        "Insert Into TIP_COB (ID_TIP_COB, TIPO, ID_POR, CODCED) Values ('001', '3', '00001', '12345678901')"));
}

void TestReturnFileForm::init()
{
    for (const char *table : {"COB_CB", "COB_CB_BX", "COB_RET_ARQ"})
        TestDatabase::Exec(QStringLiteral("Delete From ") + QString::fromLatin1(table));
    for (const char *key : {"000001", "000002"})
        TestDatabase::Exec(QStringLiteral("Insert Into COB_CB (ID_COB_CB, TIP, VLR, SLD, ID_TIP_COB) Values ('%1', "
                                          "'A', 150, 150, '001')")
                               .arg(QString::fromLatin1(key)));
    for (const QString &f : QDir(m_out.path()).entryList(QDir::Files))
        QFile::remove(m_out.filePath(f));
    m_messages.clear();
}

QString TestReturnFileForm::Write(const QString &name, const QByteArray &bytes)
{
    const QString path = m_dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
    return path;
}

void TestReturnFileForm::severalFiles()
{
    Pay a, b;
    b.key = QStringLiteral("000002");
    QByteArray cut = File({T(b), U(b)});
    cut.chop(cut.size() - cut.lastIndexOf("10499999"));
    ScriptedTFRET form;
    form.files = {Write(QStringLiteral("a.ret"), File({T(a), U(a)})), m_dir.filePath(QStringLiteral("none.RET")),
                  Write(QStringLiteral("b.RET"), cut), QString()};
    form.FormResize();
    QCOMPARE(m_messages.texts(), (QStringList{"Nenhum arquivo selecionado!",
                                              "Arquivo incompleto! Nenhum registro foi baixado.",
                                              "Nenhum arquivo selecionado!"}));
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Group_Concat(ID_COB_CB) From COB_CB_BX")),
             QStringLiteral("000001"));
    const QList<QStringList> &rows = form.Log->Rows();
    // a: file, header, record, empty, totals; two empty; b: file, error
    QCOMPARE(rows.size(), 9);
    QCOMPARE(rows.at(0).at(10), form.files.at(0)); // as listed, never upper-cased
    QCOMPARE(rows.at(8).at(10), QStringLiteral("ARQUIVO INCOMPLETO"));
    QCOMPARE(form.Log->rowCount(), 9);
    QCOMPARE(AppState().Tela, QStringLiteral("FRET"));
    // Saved without a word, the headings first.
    QFile log(form.SavedLogPath());
    QVERIFY(log.open(QIODevice::ReadOnly));
    QCOMPARE(log.readAll().count("\r\n"), 10);
    QVERIFY(QFileInfo(form.SavedLogPath()).fileName().endsWith(QStringLiteral(".log")));
}

void TestReturnFileForm::unknownHolderStopsTheRun()
{
    Pay a, b;
    b.key = QStringLiteral("000002");
    ScriptedTFRET form;
    form.files = {Write(QStringLiteral("1.RET"), File({T(a), U(a)})),
                  Write(QStringLiteral("2.RET"), File({T(b), U(b)}, Header104(QStringLiteral("99999999999")))),
                  Write(QStringLiteral("3.RET"), File({T(b), U(b)}))};
    form.show();
    QTRY_VERIFY(!form.SavedLogPath().isEmpty());
    QCOMPARE(m_messages.texts(), QStringList{"Não foi possível localizar Cedente!"});
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Group_Concat(ID_COB_CB) From COB_CB_BX")),
             QStringLiteral("000001"));
    QVERIFY(form.isVisible());
    QCOMPARE(form.Log->Rows().last().at(10), QStringLiteral("CEDENTE NÃO ENCONTRADO"));
    QCOMPARE(form.Label_STATUS->text(), QStringLiteral("Não foi possível localizar Cedente!"));
    form.close();
}

void TestReturnFileForm::declinedFileSaysSkipped()
{
    Pay a;
    const QString path = Write(QStringLiteral("again.RET"), File({T(a), U(a)}));
    {
        ScriptedTFRET first;
        first.files = {path};
        first.FormResize();
    }
    m_messages.clear();
    m_messages.answer(false);
    ScriptedTFRET form;
    form.files = {path};
    form.FormResize();
    QCOMPARE(m_messages.shown().size(), 1); // the question alone
    QCOMPARE(form.Label_STATUS->text(), QStringLiteral("Arquivo não processado novamente: \"") + path + u'"');
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From COB_CB_BX")), QStringLiteral("1"));
}

void TestReturnFileForm::saveLog()
{
    ScriptedTFRET form;
    form.B_SalvarClick();
    const QString path = m_out.filePath(QDir(m_out.path()).entryList(QDir::Files).value(0));
    QCOMPARE(m_messages.lastText(), QStringLiteral("Arquivo \"") + path + QStringLiteral("\" salvo com sucesso!"));
    QCOMPARE(m_messages.shown().last().caption, QStringLiteral("ATENÇÃO"));
    QFile log(path);
    QVERIFY(log.open(QIODevice::ReadOnly));
    QCOMPARE(log.readAll(), QByteArray("Controle;Data Vcto;Valor;Data Rcto;Data Cr\xe9"
                                       "dito;Valor Pgto;Descontos;Acr\xe9scimos;Tar./Custas;Valor Cr\xe9"
                                       "dito;Status;\r\n"));
}

QTEST_MAIN(TestReturnFileForm)
#include "tst_return_file_form.moc"
