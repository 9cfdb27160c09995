// The return-file screen offscreen: a run over several files with the log
// saved by itself, a missing file, a file the bank cut short, a file of a
// bank the program does not read, an unknown holder stopping the run with the
// form and its log kept, a run the server cuts short, and "&Salvar LOG".
#include "app/form_registry.h"
#include "billing/return_file_form.h"
#include "common/app_state.h"
#include "common/output_folder.h"
#include "support/lost_server.h"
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

// Stands in for the user at the file dialog: ChooseReturnFiles hands the run a fixed list, so a
// test decides which paths come and in what order. ShowLogRow is overridden only to let a test act
// between two rows of a running file.
class ScriptedTFRET : public TFRET {
public:
    QStringList files;
    // Sees each row as the run makes it.
    std::function<void(const QStringList &)> rowMade;

protected:
    QStringList ChooseReturnFiles() override { return files; }
    void ShowLogRow(const QStringList &row) override
    {
        // The base class goes first, so the hook runs when the row has already been handed to the
        // log. serverLostMidFileKeepsItsRecord needs that order: the row that triggers the loss
        // must itself be in the grid.
        TFRET::ShowLogRow(row);
        // Only serverLostMidFileKeepsItsRecord sets the hook, and calling an empty std::function
        // throws.
        if (rowMade)
            rowMade(row);
    }
};

} // namespace

// Qt runs the slots in the order declared, with init before each test and before each data row.
// The database, the output folder and the recorded messages are shared, and init brings them back
// to a known state.
class TestReturnFileForm : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void severalFiles();
    void statusLineTellsRefusedLines_data();
    void statusLineTellsRefusedLines();
    void titleWithoutSlipIsNotASuccess();
    void unknownHolderStopsTheRun();
    void unknownBankPostsNothingOfItsFile();
    void serverLostMidFileKeepsItsRecord();
    void declinedFileSaysSkipped();
    void saveLog();

private:
    QString Write(const QString &name, const QByteArray &bytes);
    // Return files go to m_dir and saved logs to m_out. They must stay apart: init empties m_out,
    // and saveLog takes the first file it finds there as the log.
    QTemporaryDir m_dir, m_out;
    ScriptedMessages m_messages;
};

void TestReturnFileForm::initTestCase()
{
    // A skip in initTestCase skips the whole class, so a machine without the server reports
    // skipped tests and not failures.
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
    // The tables are emptied before the inserts, so the same keys can go in again. This also
    // removes the extra slips 000003 and 000004 of serverLostMidFileKeepsItsRecord.
    for (const char *table : {"COB_CB", "COB_CB_BX", "COB_RET_ARQ"})
        TestDatabase::Exec(QStringLiteral("Delete From ") + QString::fromLatin1(table));
    // Two open slips of 150,00 with the whole balance due. The logs checked below show such a
    // title with a fee of 1,50, so it credits 150,00 - 1,50 = 148,50.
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
    // Truncate replaces a file of the same name. The QFile closes as it goes out of scope, so the
    // bytes are written before the caller starts the run.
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
    // Drops everything from the last 10499999 to the end and keeps what stands before it. With
    // 1000 bytes and the match at 760, chop(240) leaves 760.
    cut.chop(cut.size() - cut.lastIndexOf("10499999"));
    ScriptedTFRET form;
    // A good file, a missing one, a cut one and an empty path. The messages come in list order,
    // and the missing file and the empty path give the same text.
    form.files = {Write(QStringLiteral("a.ret"), File({T(a), U(a)})), m_dir.filePath(QStringLiteral("none.RET")),
                  Write(QStringLiteral("b.RET"), cut), QString()};
    // Called directly, FormResize goes through the whole list before it returns, so the checks can
    // follow at once.
    form.FormResize();
    QCOMPARE(m_messages.texts(), (QStringList{"Nenhum arquivo selecionado!",
                                              "Arquivo incompleto! Nenhum registro foi baixado.",
                                              "Nenhum arquivo selecionado!"}));
    // An incomplete file posts none of its records: title 000002 was in the cut file and has no
    // settlement.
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
    // Ten line ends: the headings and the nine rows of the grid, each closed by CR LF.
    QCOMPARE(log.readAll().count("\r\n"), 10);
    QVERIFY(QFileInfo(form.SavedLogPath()).fileName().endsWith(QStringLiteral(".log")));
}

void TestReturnFileForm::statusLineTellsRefusedLines_data()
{
    QTest::addColumn<int>("cutAt"); // the second title's T cut there; 0: whole; -1: see below
    QTest::addColumn<QString>("status");
    QTest::addColumn<QStringList>("refusedRows"); // Controle | Status
    QTest::newRow("whole file") << 0 << "Arquivo processado com SUCESSO!" << QStringList();
    // Cut inside the fee [199,15]: the key [51,6] is still in the line.
    QTest::newRow("a line cut in the fee")
        << 205
        << "Arquivo processado com 1 linha recusada! 1 título baixado, com crédito de R$ 148,50. Verifique as linhas "
           "recusadas no log."
        << QStringList{"000002|Linha 4: tamanho inválido (205 caracteres)"};
    // -1: letters in the second title's net value [93,15].
    QTest::newRow("letters in a value")
        << -1
        << "Arquivo processado com 1 linha recusada! 1 título baixado, com crédito de R$ 148,50. Verifique as linhas "
           "recusadas no log."
        << QStringList{"000002|Não Baixado - valor inválido em [93,15]"};
}

void TestReturnFileForm::statusLineTellsRefusedLines()
{
    QFETCH(int, cutAt);
    QFETCH(QString, status);
    QFETCH(QStringList, refusedRows);
    Pay a, b;
    b.key = QStringLiteral("000002");
    ScriptedTFRET form;
    QString ub = U(b);
    // The messages count columns from 1 and QString counts from 0, so [93,15] is position 92. The
    // replacement is also 15 characters long, which keeps the line length right and leaves the x
    // as the only reason for refusal.
    if (cutAt < 0)
        ub.replace(92, 15, QStringLiteral("00000000001x000"));
    // A cut at 205 leaves 7 of the 15 fee characters, columns 199 to 205. The cut line is number
    // 4: the header, the two lines of the first title, then T(b). Its U line follows undamaged,
    // yet the title is not settled.
    form.files = {Write(QStringLiteral("c.ret"), File({T(a), U(a), cutAt > 0 ? T(b).left(cutAt) : T(b), ub}))};
    form.FormResize();
    // Refused lines raise no message box; the status line and the log tell them.
    QCOMPARE(m_messages.texts(), QStringList());
    QCOMPARE(form.Label_STATUS->text(), status);
    QStringList refused;
    // Picks out both kinds of refusal: a line refused for its length begins with "Linha ", and a
    // bad value has "inválid" in its status. The whole file must yield neither.
    for (const QStringList &row : form.Log->Rows())
        if (row.value(10).startsWith(QStringLiteral("Linha ")) || row.value(10).contains(QStringLiteral("inválid")))
            refused << row.value(0) + QLatin1Char('|') + row.value(10);
    QCOMPARE(refused, refusedRows);
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Group_Concat(ID_COB_CB Order By ID_COB_CB) From COB_CB_BX")),
             cutAt != 0 ? QStringLiteral("000001") : QStringLiteral("000001,000002"));
}

// Two titles settled and a third that matches no slip, though the bank
// credited it: the status line names both counts with their amounts, and the
// grid and the saved log show the same titles and sums.
void TestReturnFileForm::titleWithoutSlipIsNotASuccess()
{
    // Amounts are in cents: 1000 comes out as 10,00. With the fee at zero, the net equals the
    // amount paid.
    Pay a, none, b;
    none.key = QStringLiteral("999990");
    none.value = none.paid = 1000;
    none.net = 1000;
    none.fee = 0;
    b.key = QStringLiteral("000002");
    ScriptedTFRET form;
    // The title without a slip stands between the two good ones, so the settlement of 000002 shows
    // that the run went on after it.
    form.files = {Write(QStringLiteral("m.RET"), File({T(a), U(a), T(none), U(none), T(b), U(b)}))};
    form.FormResize();
    QCOMPARE(m_messages.texts(), QStringList());
    QCOMPARE(form.Label_STATUS->text(),
             QStringLiteral("Arquivo processado! 2 títulos baixados, com crédito de R$ 297,00. 1 título não baixado, "
                            "com crédito de R$ 10,00. Verifique os títulos não baixados no log."));
    QStringList grid;
    for (const QStringList &row : form.Log->Rows())
        grid << row.value(0) + QLatin1Char('|') + row.value(9) + QLatin1Char('|') + row.value(10);
    // The totals row counts in two ways: 297,00 is 2 x 148,50, the settled credits only, while the
    // 3 counts every title read, the unmatched one too.
    QCOMPARE(grid, (QStringList{"Arquivo||" + form.files.at(0), "3||CEDENTE ENCONTRATO", "000001|148,50|Baixado",
                                "999990|10,00|Não Baixado", "000002|148,50|Baixado", "||",
                                "Totais|297,00|3  Registros Processados"}));
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Group_Concat(ID_COB_CB Order By ID_COB_CB) From COB_CB_BX")),
             QStringLiteral("000001,000002"));
    QFile log(form.SavedLogPath());
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QByteArray bytes = log.readAll();
    QCOMPARE(bytes.count("\r\n"), 8);
    QVERIFY(bytes.contains("\r\n999990;10/03/2010;10,00;15/03/2010;16/03/2010;10,00;0,00;0,00;0,00;10,00;"
                           "N\xe3o Baixado;\r\n"));
    // The unmatched title stays out of the sums: 300,00 is twice 150,00 and the fees of 3,00 are
    // twice 1,50.
    QVERIFY(bytes.endsWith("\r\nTotais;;300,00;;;300,00;0,00;0,00;3,00;297,00;3  Registros Processados;\r\n"));
}

void TestReturnFileForm::unknownHolderStopsTheRun()
{
    // The third file holds the same title as the second, but with the usual header. Had the run
    // gone on, 000002 would be settled, so finding 000001 alone proves the stop.
    Pay a, b;
    b.key = QStringLiteral("000002");
    ScriptedTFRET form;
    form.files = {Write(QStringLiteral("1.RET"), File({T(a), U(a)})),
                  Write(QStringLiteral("2.RET"), File({T(b), U(b)}, Header104(QStringLiteral("99999999999")))),
                  Write(QStringLiteral("3.RET"), File({T(b), U(b)}))};
    form.show();
    // Here show() starts the run, so the test has to let the event loop turn. The log is saved
    // when the run is over, which makes its path the sign that the checks may begin.
    QTRY_VERIFY(!form.SavedLogPath().isEmpty());
    QCOMPARE(m_messages.texts(), QStringList{"Não foi possível localizar Cedente!"});
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Group_Concat(ID_COB_CB) From COB_CB_BX")),
             QStringLiteral("000001"));
    QVERIFY(form.isVisible());
    QCOMPARE(form.Log->Rows().last().at(10), QStringLiteral("CEDENTE NÃO ENCONTRADO"));
    QCOMPARE(form.Label_STATUS->text(), QStringLiteral("Não foi possível localizar Cedente!"));
    form.close();
}

void TestReturnFileForm::unknownBankPostsNothingOfItsFile()
{
    Pay a, b;
    b.key = QStringLiteral("000002");
    ScriptedTFRET form;
    // The second argument of File replaces the usual header, and the message takes its bank number
    // 999 from the start of that line. Unlike an unknown holder, an unknown bank costs only its
    // own file.
    form.files = {Write(QStringLiteral("1.RET"), File({T(a), U(a)}, Line(QStringLiteral("99900000"), {}))),
                  Write(QStringLiteral("2.RET"), File({T(b), U(b)}))};
    form.FormResize();
    const QString text = QStringLiteral("Banco 999 não é tratado por este programa. Nenhum registro foi baixado.");
    QCOMPARE(m_messages.texts(), QStringList{text});
    QCOMPARE(m_messages.shown().first().caption, QStringLiteral("ATENÇÃO"));
    // The next file is read.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Group_Concat(ID_COB_CB) From COB_CB_BX")),
             QStringLiteral("000002"));
    QCOMPARE(form.Log->Rows().at(1), (QStringList{"ERRO", "", "", "", "", "", "", "", "", "",
                                                  "BANCO 999 NÃO TRATADO"}));
}

void TestReturnFileForm::serverLostMidFileKeepsItsRecord()
{
    for (const char *key : {"000003", "000004"})
        TestDatabase::Exec(QStringLiteral("Insert Into COB_CB (ID_COB_CB, TIP, VLR, SLD, ID_TIP_COB) Values ('%1', "
                                          "'A', 150, 150, '001')")
                               .arg(QString::fromLatin1(key)));
    QStringList body;
    for (const char *key : {"000001", "000002", "000003"}) {
        Pay p;
        p.key = QString::fromLatin1(key);
        body << T(p) << U(p);
    }
    Pay d;
    d.key = QStringLiteral("000004");
    const QStringList files = {Write(QStringLiteral("a.RET"), File(body)), Write(QStringLiteral("b.RET"), File({T(d), U(d)}))};
    LostServer server;
    {
        ScriptedTFRET form;
        form.files = files;
        // Lost once the second title is on the screen.
        form.rowMade = [&](const QStringList &row) {
            // The settlement of 000002 is already kept when its row is made, as the second run
            // finds it settled. The loss therefore falls between two titles, before 000003 is
            // posted.
            if (row.value(0) == QLatin1String("000002"))
                server.Lose();
        };
        form.FormResize();
        // The server comes back before the first check, because a failing QCOMPARE leaves the test
        // at once and the next tests would find no server.
        server.Back();
        QCOMPARE(m_messages.shown().size(), 1);
        QVERIFY2(m_messages.lastText().startsWith(QStringLiteral("A conexão com o servidor de banco de dados foi perdida")),
                 qPrintable(m_messages.lastText()));
        const QString stop = QStringLiteral("Leitura interrompida na linha 6: conexão com o servidor de banco de dados perdida");
        QStringList grid;
        for (const QStringList &row : form.Log->Rows())
            grid << row.value(0) + QLatin1Char('|') + row.value(10);
        // b.RET waits for the next run.
        QCOMPARE(grid, (QStringList{"Arquivo|" + files.at(0), "3|CEDENTE ENCONTRATO", "000001|Baixado",
                                    "000002|Baixado", "|" + stop}));
        QCOMPARE(form.Log->rowCount(), 5);
        QCOMPARE(form.Label_STATUS->text(), stop);
        // The saved log holds every row, in the program's code page and line ends.
        QFile log(form.SavedLogPath());
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QByteArray bytes = log.readAll();
        QCOMPARE(bytes.count("\r\n"), 6);
        // As many line feeds as CR LF pairs means that no line ends in a bare line feed.
        QCOMPARE(bytes.count('\n'), 6);
        QVERIFY(bytes.contains("\r\n000002;10/03/2010;150,00;15/03/2010;16/03/2010;150,00;0,00;0,00;1,50;148,50;"
                               "Baixado;\r\n"));
        QVERIFY(bytes.endsWith(";;;;;;;;;;Leitura interrompida na linha 6: conex\xe3o com o servidor de banco de "
                               "dados perdida;\r\n"));
    }
    // Both files read again: every title settled once.
    m_messages.clear();
    ScriptedTFRET again;
    again.files = files;
    again.FormResize();
    // No question is asked about a.RET, though part of it was read before. A file read to its end
    // does raise one, as declinedFileSaysSkipped shows.
    QCOMPARE(m_messages.texts(), QStringList());
    QStringList statuses;
    for (const QStringList &row : again.Log->Rows())
        if (row.value(10).contains(QLatin1String("Baixado")))
            statuses << row.value(0) + QLatin1Char('|') + row.value(10);
    QCOMPARE(statuses, (QStringList{"000001|Já Baixado", "000002|Já Baixado", "000003|Baixado", "000004|Baixado"}));
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_COB_CB, Count(*) From COB_CB_BX Group By ID_COB_CB")),
             (QStringList{"000001|1", "000002|1", "000003|1", "000004|1"}));
}

void TestReturnFileForm::declinedFileSaysSkipped()
{
    Pay a;
    const QString path = Write(QStringLiteral("again.RET"), File({T(a), U(a)}));
    {
        // This run must finish first, so that the second form meets a file already processed. Its
        // messages are then cleared and a "no" is prepared for the question.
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
    // No run was made, so the grid is empty and the saved file holds the headings alone.
    ScriptedTFRET form;
    form.B_SalvarClick();
    const QString path = m_out.filePath(QDir(m_out.path()).entryList(QDir::Files).value(0));
    QCOMPARE(m_messages.lastText(), QStringLiteral("Arquivo \"") + path + QStringLiteral("\" salvo com sucesso!"));
    QCOMPARE(m_messages.shown().last().icon, MessageIcon::Information);
    QCOMPARE(m_messages.shown().last().caption, QStringLiteral("ATENÇÃO"));
    QFile log(path);
    QVERIFY(log.open(QIODevice::ReadOnly));
    // The literal is broken after \xe9 because a hex escape takes in every hex digit that follows,
    // and the d of "dito" is one. The s in "Acréscimos" is not, so no break is needed there.
    QCOMPARE(log.readAll(), QByteArray("Controle;Data Vcto;Valor;Data Rcto;Data Cr\xe9"
                                       "dito;Valor Pgto;Descontos;Acr\xe9scimos;Tar./Custas;Valor Cr\xe9"
                                       "dito;Status;\r\n"));
}

// The class has Q_OBJECT in a source file, so the moc output has to be included at the end of that
// same file.
QTEST_MAIN(TestReturnFileForm)
#include "tst_return_file_form.moc"
