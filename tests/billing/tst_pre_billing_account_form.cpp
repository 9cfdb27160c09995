// The account adjustment form: the chooser and the layout box, the question
// and the log row written before the checks, the usage import's log file and
// running text, and the age-band count in the memo. The statements and the
// line rules are the engine suites' (account_adjustment, usage_file,
// age_band_count).
#include "registers/register_fixture.h"
#include "app/form_registry.h"
#include "billing/pre_billing_account_form.h"
#include "common/clock.h"
#include "common/output_folder.h"
#include "common/widgets/float_edit.h"
#include "common/widgets/lookup_pair.h"
#include "support/scripted_messages.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

using namespace RegisterFixture;

namespace {

// The file chooser: hands back `Path` as the chosen file.
struct StandInChooser : QDialog {
    // An empty path plays a cancelled dialog, as exec() then returns Rejected. It is static
    // because the form opens the chooser by its registered class name, so a test has no instance
    // to set it on.
    static inline QString Path;
    // Keeps the tag after the dialog has gone, so a test can read it once the click has returned.
    static inline int Tag = 0;
    using QDialog::QDialog;
    // Answers at once without an event loop, so the click that opens the chooser returns to the
    // test instead of waiting for a user.
    int exec() override
    {
        // The tag is a dynamic property, so the form has to set it before it runs the dialog. An
        // unset one reads as 0.
        Tag = property("Tag").toInt();
        // The path is handed over before the result is returned, and on a cancel too, so a file
        // chosen earlier does not linger in the shared state.
        AppState().SelectedFilePath = Path;
        return Path.isEmpty() ? Rejected : Accepted;
    }
};

// The question asked when CB_ACAO stands on its first entry, the inclusion.
const QString kIncluir = QStringLiteral(
    "Deseja realmente Incluir o Plano de Contas da Pré de Cobrança? \"A INCLUSÃO / EXCLUSÃO DO PLANO DE CONTAS NÃO PODE "
    "SER DESFEITO\"");

// Plays the clerk typing both codes and leaving each box. CodeExit has to follow SetCode, since it
// stands for leaving the box. Short codes do: 500 ends up as 00500 in the rows and in the log. An
// empty type leaves the billing type blank, as the age-band tests want.
void Choose(TFBOL_PRE_C &form, const char *account, const char *type)
{
    form.PLC->SetCode(QString::fromLatin1(account));
    form.PLC->CodeExit();
    form.TIP_COB->SetCode(QString::fromLatin1(type));
    form.TIP_COB->CodeExit();
}

} // namespace

// Qt Test calls the private slots in the order declared here, with initTestCase once at the start
// and init before each test and each data row. A slot ending in _data feeds the test of the same
// name and is not run as a test itself.
class TestPreBillingAccountForm : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void chooserEnablesTheLayout();
    void logRowBeforeTheChecks();
    void includeWithoutAFile();
    void usageImportWritesItsLog();
    void usageFileOfAnotherLayout();
    void usageImportTellsWhatItImported_data();
    void usageImportTellsWhatItImported();
    void longStatusStaysInsideTheDialog();
    void usageImportStoppedTellsHowFarItCame();
    void ageBandCount();
    void ageBandCountRefusals();
};

// Builds the database once for the whole class. The rows put in here are shared by the tests and
// not restored between them, while COB_PRE and SEG_HIS are refilled or emptied by init. A skip
// here skips the whole class.
void TestPreBillingAccountForm::initTestCase()
{
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    RegisterFormClass<StandInChooser>("TFPATH");
    TestDatabase::Exec(QStringLiteral("Insert Into PMV (ID_PMV, NOM) Values ('001', 'SINDICATO')"));
    TestDatabase::Exec(QStringLiteral("Insert Into TIP_COB (ID_TIP_COB, DES, TIPO, SIT, ID_PMV) Values "
                                      "('001', 'CAIXA', '0', '0', '001')"));
    // Account 00500 is tied to an agreement by the CNV row below and 00100 is not. The second
    // refusal in ageBandCountRefusals rests on that difference.
    TestDatabase::Exec(QStringLiteral("Insert Into PLC (ID_PLC, DES, RES, CNT, REF) Values "
                                      "('00100', 'MENSALIDADE', 'C', '01', ''), ('00500', 'ODONTO', 'C', '05', '')"));
    // One member for each outcome of the age count. On the date fixed in init ANA, born in 1960,
    // is 65 and falls in the band from 59 to 120; BETO has no birth date; CAIO, born in June 2010,
    // is still 14 and falls in the band from 0 to 18.
    TestDatabase::Exec(QStringLiteral(
        "INSERT INTO ASS (ID_ASS, MAT, NOM, DAT_C, DAT_F, ID_EMP, ASS_SIN, ASS_CLU, ASS_AUT, ASS_APO, STRETCH, SEX, "
        "ID_CADGER, DAT_N) VALUES "
        "('00010', '00010', 'ANA', CURRENT_DATE, CURRENT_DATE, '00000', 'Sim', 'Não', 'Não', 'Não', 'Sim', 'Feminino', "
        "'000000', '1960-01-01'), "
        "('00011', '00011', 'BETO', CURRENT_DATE, CURRENT_DATE, '00000', 'Sim', 'Não', 'Não', 'Não', 'Sim', "
        "'Masculino', '000000', NULL), "
        "('00012', '00012', 'CAIO', CURRENT_DATE, CURRENT_DATE, '00000', 'Sim', 'Não', 'Não', 'Não', 'Sim', "
        "'Masculino', '000000', '2010-06-01')"));
    TestDatabase::Exec(QStringLiteral("Insert Into CNV (ID_CNV, DES, ID_PLC, SIT) Values ('001', 'ODONTO', '00500', "
                                      "'Ativo')"));
    // The Familiar band overlaps both Individual ones, and the memo expected in ageBandCount has
    // no line for it. The older band is put in first, which is also the order the memo shows.
    TestDatabase::Exec(QStringLiteral("Insert Into CNV_TBL (ID_CNV, ID_CNV_TBL, PLANO, IDADE_I, IDADE_F) Values "
                                      "('001', '001', 'Individual', 59, 120), ('001', '002', 'Individual', 0, 18), "
                                      "('001', '003', 'Familiar', 0, 120)"));
}

// Gives each test the same start: three active templates, an empty SEG_HIS, no chosen file and a
// fixed clock.
void TestPreBillingAccountForm::init()
{
    UseBuiltInUser();
    // The path is static and would otherwise carry over from the test before.
    StandInChooser::Path.clear();
    TestDatabase::Exec(QStringLiteral("Delete From COB_PRE"));
    TestDatabase::Exec(QStringLiteral("Delete From SEG_HIS"));
    // Member 00010 gets template 000010, the number the import log prints. Amount and total both
    // start at 10, so an added 12.34 has to give a total of 22.34.
    for (const char *member : {"00010", "00011", "00012"})
        TestDatabase::Exec(QStringLiteral("Insert Into COB_PRE (ID_COB_PRE, ID_EMPASS, ID_TIP_COB, STATUS, ID_PLC, VLR, "
                                          "SLD) Values ('0%1', '%1', '001', 'Ativo', '00100', 10, 10)")
                               .arg(QString::fromLatin1(member)));
    // The log file's name carries this moment, as 20250315-090703. With a running clock the exact
    // name could not be compared.
    Clock::Fix(QDateTime(QDate(2025, 3, 15), QTime(9, 7, 3)));
}

// The layout box follows the file box: it is enabled while a file is chosen and disabled again
// once the chooser is cancelled.
void TestPreBillingAccountForm::chooserEnablesTheLayout()
{
    TFBOL_PRE_C form;
    form.show();
    QCOMPARE(form.CB_ACAO->currentText(), QStringLiteral("Excluir"));
    QCOMPARE(form.CB_TIP_ARQ->count(), 6);
    QVERIFY(!form.CB_TIP_ARQ->isEnabled());
    StandInChooser::Path = QStringLiteral("/tmp/UTIL.TXT");
    form.SB_ARQClick();
    QCOMPARE(StandInChooser::Tag, 2);
    QCOMPARE(form.EditARQ_UTL->text(), QStringLiteral("/tmp/UTIL.TXT"));
    QVERIFY(form.CB_TIP_ARQ->isEnabled());
    QCOMPARE(AppState().Tela, QStringLiteral("FBOL_PRE_C"));
    // A cancel does not keep the earlier choice: the second click has to empty the file box and
    // disable the layout again.
    StandInChooser::Path.clear();
    form.SB_ARQClick();
    QVERIFY(form.EditARQ_UTL->text().isEmpty());
    QVERIFY(!form.CB_TIP_ARQ->isEnabled());
}

// A No leaves no log row. A Yes leaves one even though the run is then refused for want of an
// account and a billing type, so the row records the attempt and not a change.
void TestPreBillingAccountForm::logRowBeforeTheChecks()
{
    ScriptedMessages msgs;
    TFBOL_PRE_C form;
    form.show();
    msgs.answer(false);
    form.B_AJUSTARVLRClick();
    QVERIFY(LogRows().isEmpty());
    // Entry 0 is the inclusion and entry 1 the exclusion, which the form starts on.
    form.CB_ACAO->setCurrentIndex(0);
    msgs.answer(true);
    form.B_AJUSTARVLRClick();
    // Message 0 is the question of the run answered No, message 1 the question of this run, and
    // the last one the refusal.
    QCOMPARE(msgs.shown().at(1).text, kIncluir);
    QCOMPARE(msgs.lastText(), QStringLiteral("Favor informar o Plano de Contas e Tipo de Cobranças!"));
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FBOL_PRE_C|000|1|Incluindo / Excluindo Plano de Contas da pre "
                                                   "cobrança")});
}

// With no file chosen the typed amount goes to the three templates alike. The same form then takes
// the account out again, and a third run finds nothing to take out.
void TestPreBillingAccountForm::includeWithoutAFile()
{
    ScriptedMessages msgs;
    TFBOL_PRE_C form;
    form.show();
    Choose(form, "500", "1");
    form.CB_ACAO->setCurrentIndex(0);
    // The box takes a decimal comma, while the database hands the amount back as 12.34.
    form.EditVLR->setText(QStringLiteral("12,34"));
    msgs.answer(true);
    form.B_AJUSTARVLRClick();
    QCOMPARE(msgs.lastText(), QStringLiteral("Inclusão / Exclusão concluídos com sucesso!"));
    QCOMPARE(msgs.shown().last().icon, MessageIcon::Information);
    // 10 plus 12.34 gives the total of 22.34. Group_Concat has no order here, which does no harm
    // because the three entries are equal.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Group_Concat(Concat(ID_PLC_1, '=', VLR_1, '/', SLD)) From "
                                                 "COB_PRE")),
             QStringLiteral("00500=12.34/22.34,00500=12.34/22.34,00500=12.34/22.34"));
    form.CB_ACAO->setCurrentIndex(1);
    msgs.answer(true);
    form.B_AJUSTARVLRClick();
    // Taking the account out puts 00000 back as the mark of a free line and brings the total from
    // 22.34 back to 10.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From COB_PRE Where ID_PLC_1 = '00000' and SLD = 10")),
             QStringLiteral("3"));
    // The form stays open after a success, so the next run can start from the same choices.
    QVERIFY(form.isVisible());
    // Nothing left to take out: no success is told for a run that changed nothing.
    msgs.answer(true);
    form.B_AJUSTARVLRClick();
    QCOMPARE(msgs.lastText(), QStringLiteral("Nenhuma Pré-Cobrança foi alterada: nenhuma Pré-Cobrança (Ativo) deste "
                                             "Tipo de Cobrança tem este Plano de Contas."));
    QCOMPARE(msgs.shown().last().icon, MessageIcon::Warning);
}

// Imports one sound line and one with an unreadable amount, then compares the message, the status
// line, the log's name and place, its bytes and the charged template.
void TestPreBillingAccountForm::usageImportWritesItsLog()
{
    QTemporaryDir dir;
    // Set before the run, because the log is written during it. The test does not create the
    // folder out itself.
    SetOutputFolder(dir.filePath(QStringLiteral("out")));
    const QString path = dir.filePath(QStringLiteral("UTIL0325.TXT"));
    // The layout goes by column: the member number is padded to 56 characters and the amount fills
    // the next 11, right-aligned with a decimal point.
    const QString good = QStringLiteral("10").leftJustified(56, QLatin1Char(' ')) + QStringLiteral("      25.00");
    // The same 11 columns, but with a decimal comma and a currency sign, so the line is refused as
    // having an invalid amount.
    const QString bad = QStringLiteral("11").leftJustified(56, QLatin1Char(' ')) + QStringLiteral("   25,00 R$");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write((good + QStringLiteral("\r\n") + bad + QStringLiteral("\r\n")).toLatin1());
    // Closing writes the buffered lines out before the form opens the file.
    f.close();
    ScriptedMessages msgs;
    TFBOL_PRE_C form;
    form.show();
    Choose(form, "500", "1");
    StandInChooser::Path = path;
    form.SB_ARQClick();
    form.CB_ACAO->setCurrentIndex(0);
    msgs.answer(true);
    form.B_AJUSTARVLRClick();
    // One line imported, one refused: both counted, and the log named with its folder.
    const QString told = QStringLiteral("Arquivo importado em parte! 1 linha importada (total 25), 1 linha não "
                                        "importada. Log da importação: \"")
                         + QDir::toNativeSeparators(form.LastLogPath) + QStringLiteral("\".");
    // The expected text is put together after the run because LastLogPath is known only then.
    QCOMPARE(msgs.lastText(), told);
    QCOMPARE(msgs.shown().last().icon, MessageIcon::Warning);
    QCOMPARE(form.STATUS_I->text(), told);
    // The name is the usage file's name without its extension, then LOG and the fixed time.
    QCOMPARE(QFileInfo(form.LastLogPath).fileName(), QStringLiteral("UTIL0325 - LOG 20250315-090703.TXT"));
    QCOMPARE(QFileInfo(form.LastLogPath).absolutePath(), QFileInfo(dir.filePath(QStringLiteral("out"))).absoluteFilePath());
    QFile log(form.LastLogPath);
    QVERIFY(log.open(QIODevice::ReadOnly));
    // Three header lines and an empty one come first, then each line of the usage file followed by
    // its outcome. The log is Latin-1, so \xc7 stands for Ç. The literal is split after it because
    // A is a hexadecimal digit and would be read as part of the escape.
    const QByteArray expected = QByteArray("LOG DO ARQUIVO       \" ") + path.toLatin1()
                                + " \" - Operadora A\r\n"
                                  "   PLANO DE CONTAS   \" 00500 - ODONTO \"\r\n"
                                  "   TIPO DE COBRAN\xc7" "A  \" 001 - CAIXA \"\r\n"
                                  "\r\n"
                                + good.toLatin1() + " - ID_PLC_1  000010\r\n" + bad.toLatin1()
                                + " - Valor inv\xe1lido\r\n";
    QCOMPARE(log.readAll(), expected);
    // The 10 in the file found member 00010, and the amount came from the line, as none was typed
    // in the form.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Concat(ID_PLC_1, '=', VLR_1) From COB_PRE Where ID_EMPASS = "
                                                 "'00010'")),
             QStringLiteral("00500=25.00"));
    // The output folder is a global setting, and the temporary one goes away with dir.
    SetOutputFolder(QString());
}

// No line of the file fits the chosen layout: the clerk is told so, not of a
// successful import, and no template changes.
void TestPreBillingAccountForm::usageFileOfAnotherLayout()
{
    QTemporaryDir dir;
    SetOutputFolder(dir.filePath(QStringLiteral("out")));
    const QString path = dir.filePath(QStringLiteral("UTIL0325.TXT"));
    const QString bad = QStringLiteral("11").leftJustified(56, QLatin1Char(' ')) + QStringLiteral("   25,00 R$");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write((bad + QStringLiteral("\r\n") + bad + QStringLiteral("\r\n")).toLatin1());
    f.close();
    // Whole rows are kept, in a fixed order, so that a change in any column shows in the
    // comparison after the run.
    const QStringList before = TestDatabase::Rows(QStringLiteral("Select * From COB_PRE Order By ID_COB_PRE"));
    ScriptedMessages msgs;
    TFBOL_PRE_C form;
    form.show();
    Choose(form, "500", "1");
    StandInChooser::Path = path;
    form.SB_ARQClick();
    form.CB_ACAO->setCurrentIndex(0);
    msgs.answer(true);
    form.B_AJUSTARVLRClick();
    // The test does not touch CB_TIP_ARQ, so the layout named here is the one the form starts
    // with.
    const QString told = QStringLiteral(
        "Nenhuma linha do arquivo pôde ser lida no layout \"Operadora A\"! Nenhum registro foi importado. Log da "
        "importação: \"") + QDir::toNativeSeparators(form.LastLogPath) + QStringLiteral("\".");
    QCOMPARE(msgs.lastText(), told);
    QCOMPARE(form.STATUS_I->text(), told);
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select * From COB_PRE Order By ID_COB_PRE")), before);
    // The log says why each line was refused.
    QFile log(form.LastLogPath);
    QVERIFY(log.open(QIODevice::ReadOnly));
    QVERIFY(log.readAll().endsWith(bad.toLatin1() + " - Valor inv\xe1lido\r\n"));
    SetOutputFolder(QString());
}

// Each row sets how the templates stand and which members the file lists, and expects either a
// success with its status text or a warning. The status column is left empty for warnings, where
// the status line repeats the box.
void TestPreBillingAccountForm::usageImportTellsWhatItImported_data()
{
    QTest::addColumn<bool>("carried");        // every template carries the account already
    QTest::addColumn<QStringList>("members"); // a line of 25.00 for each
    QTest::addColumn<QString>("told");        // before the log's name; empty: the success
    QTest::addColumn<QString>("status");
    // Two lines of 25.00 make the total of 50.
    QTest::newRow("every line imported") << false << QStringList{"10", "11"} << "" << "Arquivo importado com sucesso! 3 / 50";
    QTest::newRow("some lines imported") << false << QStringList{"10", "99", "11"}
                                         << "Arquivo importado em parte! 2 linhas importadas (total 50), 1 linha não "
                                            "importada."
                                         << "";
    // The three members have templates, but these carry account 00500 already, so sound lines
    // still find nothing to charge.
    QTest::newRow("no line reaches a template")
        << true << QStringList{"10", "11", "12"}
        << "Nenhum registro foi importado: nenhum associado do arquivo tem Pré-Cobrança (Ativo) deste Tipo de "
           "Cobrança sem este Plano de Contas."
        << "";
    // With no members the file is created with no content. A log is expected for it all the same.
    QTest::newRow("empty usage file") << false << QStringList()
                                      << "Nenhum registro foi importado: o arquivo não tem nenhuma linha de utilização."
                                      << "";
}

// Runs one import for each data row and checks that the message agrees with what happened to the
// templates.
void TestPreBillingAccountForm::usageImportTellsWhatItImported()
{
    QFETCH(bool, carried);
    QFETCH(QStringList, members);
    QFETCH(QString, told);
    QFETCH(QString, status);
    QTemporaryDir dir;
    SetOutputFolder(dir.filePath(QStringLiteral("out")));
    // The total goes to 15, the 10 of the first account plus this 5, so the templates stay
    // consistent before the run.
    if (carried)
        TestDatabase::Exec(QStringLiteral("Update COB_PRE Set ID_PLC_1 = '00500', VLR_1 = 5, SLD = 15"));
    const QString path = dir.filePath(QStringLiteral("UTIL0325.TXT"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    for (const QString &member : members)
        f.write((member.leftJustified(56, QLatin1Char(' ')) + QStringLiteral("      25.00\r\n")).toLatin1());
    f.close();
    // Taken after the update above, so that only changes made by the import count.
    const QStringList before = TestDatabase::Rows(QStringLiteral("Select * From COB_PRE Order By ID_COB_PRE"));
    ScriptedMessages msgs;
    TFBOL_PRE_C form;
    form.show();
    Choose(form, "500", "1");
    StandInChooser::Path = path;
    form.SB_ARQClick();
    form.CB_ACAO->setCurrentIndex(0);
    msgs.answer(true);
    form.B_AJUSTARVLRClick();
    QVERIFY(QFile::exists(form.LastLogPath));
    // On a full success the box shows the general message and the figures appear on the status
    // line alone. Otherwise both carry the same text with the log's path.
    if (told.isEmpty()) {
        QCOMPARE(msgs.lastText(), QStringLiteral("Inclusão / Exclusão concluídos com sucesso!"));
        QCOMPARE(msgs.shown().last().icon, MessageIcon::Information);
        QCOMPARE(form.STATUS_I->text(), status);
    } else {
        const QString withLog = told + QStringLiteral(" Log da importação: \"")
                                + QDir::toNativeSeparators(form.LastLogPath) + QStringLiteral("\".");
        QCOMPARE(msgs.lastText(), withLog);
        QCOMPARE(msgs.shown().last().icon, MessageIcon::Warning);
        QCOMPARE(form.STATUS_I->text(), withLog);
        QCOMPARE(QFileInfo(form.LastLogPath).absolutePath(),
                 QFileInfo(dir.filePath(QStringLiteral("out"))).absoluteFilePath());
    }
    const QStringList after = TestDatabase::Rows(QStringLiteral("Select * From COB_PRE Order By ID_COB_PRE"));
    // Ties the wording to the data: the rows are unchanged exactly when the message begins with
    // Nenhum. An empty expected text, the success, therefore demands a change.
    QCOMPARE(after == before, told.startsWith(QStringLiteral("Nenhum")));
    SetOutputFolder(QString());
}

// A log written in a deep folder: the running text names it whole, wrapped
// inside the dialog, which keeps its width with its boxes and buttons in sight.
void TestPreBillingAccountForm::longStatusStaysInsideTheDialog()
{
    QTemporaryDir dir;
    // The folder's name makes the log path long enough to need several lines in the dialog.
    SetOutputFolder(dir.filePath(QStringLiteral("LOGS DE IMPORTACAO DA UTILIZACAO DOS CONVENIOS ODONTOLOGICOS E "
                                                "MEDICOS DO SINDICATO - MARCO DE 2025")));
    // The file box holds 60 characters.
    const QString path = dir.filePath(QStringLiteral("UTIL0325.TXT"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // One sound and one refused line lead to the partial import message, which names the log. A
    // full success would not put the path in the text.
    f.write((QStringLiteral("10").leftJustified(56, QLatin1Char(' ')) + QStringLiteral("      25.00\r\n")
             + QStringLiteral("11").leftJustified(56, QLatin1Char(' ')) + QStringLiteral("   25,00 R$\r\n"))
                .toLatin1());
    f.close();
    ScriptedMessages msgs;
    TFBOL_PRE_C form;
    form.show();
    // Sizes are dependable only once the window is on screen and laid out, so the width is read
    // after this.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const int width = form.width();
    QCOMPARE(width, 640);
    Choose(form, "500", "1");
    StandInChooser::Path = path;
    form.SB_ARQClick();
    form.CB_ACAO->setCurrentIndex(0);
    msgs.answer(true);
    form.B_AJUSTARVLRClick();
    // A new label text only asks for a new layout. The pending events and the layout are worked
    // off here, or the checks below would measure the old geometry.
    QApplication::processEvents();
    form.layout()->activate();
    const QString told = msgs.lastText();
    QVERIFY2(told.endsWith(QStringLiteral("Log da importação: \"") + QDir::toNativeSeparators(form.LastLogPath)
                           + QStringLiteral("\".")),
             qPrintable(told));
    // Makes sure the case is a real one: on a single line the text would take more than twice the
    // dialog's width.
    QVERIFY(form.fontMetrics().horizontalAdvance(told) > 2 * width);
    QCOMPARE(form.STATUS_I->text(), told);
    QCOMPARE(form.width(), width);
    // A minimum width above the present one would show that the text pushes the dialog wider.
    QVERIFY(form.minimumWidth() <= width);
    // Every line of the text shown, and nothing pushed off the dialog.
    QVERIFY(form.STATUS_I->heightForWidth(form.STATUS_I->width()) <= form.STATUS_I->height());
    for (QWidget *w : std::initializer_list<QWidget *>{form.STATUS_I, form.EditVLR, form.EditSTATUS, form.B_FECHAR,
                                                       form.M_REL}) {
        // The corner is mapped to the form's coordinates, so the check also holds for a widget
        // nested in another one.
        const QRect at(w->mapTo(&form, QPoint(0, 0)), w->size());
        QVERIFY2(form.rect().contains(at), qPrintable(w->objectName()));
    }
}

// Ten sound lines, the sixth refused by the server: the five before it stay
// charged, and the clerk reads how far the import came, that the rest was not
// imported and where the log is, in the box and on the status line.
void TestPreBillingAccountForm::usageImportStoppedTellsHowFarItCame()
{
    QTemporaryDir dir;
    SetOutputFolder(dir.filePath(QStringLiteral("out")));
    // A failed check returns from the test at once. The guard still drops the trigger then, which
    // would otherwise stay in the shared database for the tests after this one.
    const auto restore = qScopeGuard([] {
        SetOutputFolder(QString());
        TestDatabase::Exec(QStringLiteral("Drop Trigger If Exists COB_PRE_REFUSED"));
    });
    // Seven templates, for members 13 to 19, join the three from init and make ten, one for each
    // line of the file.
    for (int member = 13; member <= 19; ++member)
        TestDatabase::Exec(QStringLiteral("Insert Into COB_PRE (ID_COB_PRE, ID_EMPASS, ID_TIP_COB, STATUS, ID_PLC, VLR, "
                                          "SLD) Values ('0000%1', '000%1', '001', 'Ativo', '00100', 10, 10)")
                               .arg(member));
    // The server refuses the update of member 00015. The file starts at member 10, so that is its
    // sixth line.
    TestDatabase::Exec(QStringLiteral("Create Trigger COB_PRE_REFUSED Before Update On COB_PRE For Each Row Begin If "
                                      "NEW.ID_EMPASS = '00015' Then Signal SQLSTATE '45000' Set MESSAGE_TEXT = "
                                      "'recusado'; End If; End"));
    const QString path = dir.filePath(QStringLiteral("UTIL0325.TXT"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Five lines of 3.50 before the refused one make the 17,5 in the message.
    for (int member = 10; member <= 19; ++member)
        f.write((QString::number(member).leftJustified(56, QLatin1Char(' ')) + QStringLiteral("       3.50\r\n"))
                    .toLatin1());
    f.close();
    ScriptedMessages msgs;
    TFBOL_PRE_C form;
    form.show();
    Choose(form, "500", "1");
    StandInChooser::Path = path;
    form.SB_ARQClick();
    form.CB_ACAO->setCurrentIndex(0);
    msgs.answer(true);
    form.B_AJUSTARVLRClick();

    QVERIFY(QFile::exists(form.LastLogPath));
    QCOMPARE(QFileInfo(form.LastLogPath).absolutePath(),
             QFileInfo(dir.filePath(QStringLiteral("out"))).absoluteFilePath());
    const QString told = QStringLiteral("Importação interrompida na linha 6! Antes dela: 5 linhas importadas (total "
                                        "17,5). A partir dela: 5 linhas não importadas. Log da importação: \"")
                         + QDir::toNativeSeparators(form.LastLogPath) + QStringLiteral("\".");
    QCOMPARE(form.STATUS_I->text(), told);
    QCOMPARE(msgs.shown().size(), 2); // the question, then the stop
    QCOMPARE(msgs.shown().last().icon, MessageIcon::Error);
    const QString shown = msgs.lastText();
    // The box adds the server's refusal below an empty line, while the status line keeps to the
    // first part.
    QVERIFY2(shown.startsWith(told + QStringLiteral("\n\nO servidor de banco de dados recusou")), qPrintable(shown));
    // What was charged before the stop is kept and not rolled back, so these five members already
    // carry the account.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_EMPASS From COB_PRE Where ID_PLC_1 = '00500' Order By "
                                               "ID_EMPASS")),
             (QStringList{"00010", "00011", "00012", "00013", "00014"}));
    // The log names the five charged and the line it stopped at.
    QFile log(form.LastLogPath);
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString logged = QString::fromLatin1(log.readAll());
    QCOMPARE(logged.count(QStringLiteral(" - ID_PLC_1  ")), 5);
    // The word is looked for in two pieces, which leaves the accented letters between them out of
    // the comparison.
    QVERIFY2(logged.contains(QStringLiteral("Importa")) && logged.contains(QStringLiteral("interrompida nesta linha")),
             qPrintable(logged));
}

// Counts the members whose templates carry the account by age band. The account is put on the
// second extra line here, so the count has to look beyond ID_PLC_1.
void TestPreBillingAccountForm::ageBandCount()
{
    TestDatabase::Exec(QStringLiteral("Update COB_PRE Set ID_PLC_2 = '00500'"));
    TFBOL_PRE_C form;
    form.show();
    Choose(form, "500", "");
    form.B_ExcelClick();
    // The member without a birth date is named first and then counted, the bands follow, and the
    // total closes the memo. The last empty entry comes from the line break after the total.
    QCOMPARE(form.M_REL->toPlainText().split(QLatin1Char('\n')),
             (QStringList{"SDN - BETO", "Sem data de Nascimento >>>  1", "", "Idade de 59 até 120 >>>  1", "",
                          "Idade de 0 até 18 >>>  1", "", "Total de Conveniados verificados >>>  3", ""}));
    QCOMPARE(form.STATUS_I->text(), QStringLiteral("3 Associados verificados."));
}

// Two refusals: no account at all, and an account that exists but that no agreement refers to.
void TestPreBillingAccountForm::ageBandCountRefusals()
{
    ScriptedMessages msgs;
    TFBOL_PRE_C form;
    form.show();
    form.M_REL->setPlainText(QStringLiteral("OLD"));
    form.B_ExcelClick();
    QCOMPARE(msgs.lastText(), QStringLiteral("Favor informar Plano de Contas válido!"));
    // The old report is cleared even when the count is refused, so it cannot be taken for the
    // result of the new request.
    QVERIFY(form.M_REL->toPlainText().isEmpty());
    Choose(form, "100", "");
    form.B_ExcelClick();
    QCOMPARE(msgs.lastText(), QStringLiteral("Favor informar Plano de Contas válido! Plano de Contas informado não tem "
                                             "referência em Convênios."));
}

// Creates the QApplication the widgets need and runs the class. The moc file is included below
// because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TestPreBillingAccountForm)
#include "tst_pre_billing_account_form.moc"
