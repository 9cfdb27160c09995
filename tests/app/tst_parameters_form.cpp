// The parameters form: the row shown with the names of its references, the
// one update statement with the values as typed (apostrophes included), a save
// that changes nothing, a missing row, the two required defaults, the finance
// flags of the general register, the four images, and the kind of billing
// the billing-type references ask their picker for.
#include "app/data_module.h"
#include "app/file_chooser.h"
#include "app/image_chooser.h"
#include "app/parameters_form.h"
#include "app/record_lookup.h"
#include "app/report_config_form.h"
#include "billing/billing_type_form.h"
#include "common/app_state.h"
#include "common/sql.h"
#include "common/widgets/float_edit.h"
#include "common/widgets/lookup_pair.h"
#include "support/gui_helpers.h"
#include "support/scripted_messages.h"
#include "support/test_database.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Drives the form, shown without a modal loop, against a real test database, then compares the
// stored rows, the messages and the shared AppState with what the save should leave. initTestCase
// loads the reference tables and writes four JPEG files once. init then rebuilds the single PAR
// row, empties IMG and resets parts of AppState before each test function or data row, so a test
// may change them freely. The user id is not among what init resets, so a test that changes it
// must put it back itself. Tests that check messages create ScriptedMessages before the form, so
// that messages raised while it opens are caught too.
void RegisterBillingForms();

namespace {

// Shown with show() and not run modally, so the test body keeps control. The caller owns the form,
// which is why result() and the fields can still be read after a save has closed it.
std::unique_ptr<TFPAR> openForm()
{
    auto form = std::make_unique<TFPAR>();
    form->show();
    return form;
}

// Each row comes back as one string with its columns joined by '|', so comparing two calls catches
// a change in any column. An empty table gives an empty list.
QStringList parametersRow()
{
    return TestDatabase::Rows(QStringLiteral("Select * From PAR"));
}

// The parameters' images: key and digest of the stored bytes.
QStringList storedImages()
{
    // The fixed order lets tests compare whole lists: key "000-3" comes before "999". The TAB
    // filter leaves out images that belong to other tables.
    return TestDatabase::Rows(
        QStringLiteral("Select Concat(ID_TAB, ':', MD5(JPG)) From IMG Where TAB = 'PAR' Order By ID_TAB"));
}

// toHex gives lower-case hexadecimal, the same form as the server's MD5(), so the result can be
// compared directly with the digests from storedImages.
QString digest(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

} // namespace

class TestParametersForm : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void openingShowsTheRowAndItsNames();
    void saveWritesOneStatementWithTheValuesAsTyped();
    void unchangedSaveSucceeds();
    void savingTakesTheRightToAlter_data();
    void savingTakesTheRightToAlter();
    void missingRowIsReported();
    void failedImageWriteLeavesTheRowAsItWas();
    void requiredDefaults_data();
    void requiredDefaults();
    void financeFlagsFollowTheirGroup();
    void images_data();
    void images();
    void folderCodeIsPadded();
    void billingTypePickerIsAskedForItsKind_data();
    void billingTypePickerIsAskedForItsKind();
    void receiptPrinterWithoutUnionName_data();
    void receiptPrinterWithoutUnionName();

private:
    QString chooseImage(TFPAR *form, int slot, const QString &file);
    // Holds the JPEG files written by initTestCase for the whole run. The folder is deleted with
    // the test object.
    QTemporaryDir m_dir;
};

void TestParametersForm::initTestCase()
{
    // A skip here in initTestCase skips the test functions too, so a machine without a server
    // reports no failures.
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    // The default user for the tests. The data of savingTakesTheRightToAlter expects this id to
    // save although the only rights row there belongs to user 001.
    AppState().CurrentUserId = QStringLiteral("QJX");
    AppState().CurrentUserIdCopy = QStringLiteral("QJX");
    RegisterBillingForms();
    QVERIFY(m_dir.isValid());
    QImage picture(10, 8, QImage::Format_RGB32);
    for (const char *name : {"logo.jpg", "foto1.jpg", "foto2.jpg", "fundo.jpg"}) {
        // The hue is derived from the file name so that the pictures can be told apart by their
        // digests. The remainder keeps it between 0 and 359, the range fromHsv accepts.
        picture.fill(QColor::fromHsv(int(qHash(QByteArray(name)) % 360), 200, 200));
        QVERIFY(picture.save(QDir(m_dir.path()).filePath(QString::fromLatin1(name)), "JPEG"));
    }
    // The tests give the chooser bare file names such as "logo.jpg", and this is the folder that
    // holds them.
    ChooserFolder() = m_dir.path();

    for (const char *table : {"PMV", "POR", "CCX"})
        TestDatabase::Exec(QStringLiteral("Delete From ") + QString::fromLatin1(table));
    // Row '000' is kept. The other codes are cleared so that the inserts below cannot collide with
    // rows already there, and so that code 009 stays unknown for the picker test.
    TestDatabase::Exec(QStringLiteral("Delete From TIP_COB Where ID_TIP_COB <> '000'"));
    // 'Sindicato Central' is in mixed case on purpose: the form is expected to show it as
    // SINDICATO CENTRAL. Folder '007' is there for the padding test.
    TestDatabase::Exec(QStringLiteral("Insert Into PMV (ID_PMV, NOM) Values ('001', 'Sindicato Central'), "
                                      "('002', 'SEDE CAMPESTRE'), ('007', 'PASTA SETE')"));
    TestDatabase::Exec(QStringLiteral("Insert Into POR (ID_POR, DES) Values ('00001', 'CAIXA')"));
    TestDatabase::Exec(QStringLiteral("Insert Into TIP_COB (ID_TIP_COB, DES, TIPO, ID_PMV, ID_POR) Values "
                                      "('001', 'GUIA URBANA', '1', '001', '00001'), "
                                      "('002', 'CAIXA SICOB', '2', '001', '00001'), "
                                      "('003', 'RECIBO AVULSO', '0', '001', '00001')"));
    // Only document type 001 and account 00001 are added. The PAR row also refers to document type
    // 004 and account 00000, whose names RECIBO and NENHUMA CONTA the opening test expects, so
    // those rows must already be in the database as created.
    TestDatabase::Exec(QStringLiteral("Insert Into TIP_DOC (ID_TIP_DOC, DES) Values ('001', 'BOLETO')"));
    TestDatabase::Exec(QStringLiteral("Insert Into PLC (ID_PLC, DES, RES, CNT, REF) Values "
                                      "('00001', 'MENSALIDADES', 'C', '10000000000', '')"));
    TestDatabase::Exec(QStringLiteral("Insert Into CCX (ID_CCX, DES) Values ('001', 'COBRANCA BANCARIA')"));
}

void TestParametersForm::init()
{
    TestDatabase::Exec(QStringLiteral("Delete From PAR"));
    // Columns left out take their defaults, which the opening test relies on: STRETCH1 and
    // STRETCH3 come up ticked. CG2 is '0' while CG2_C and CG2_D are '1', an inconsistent group
    // that shows how finance flags are treated when their group is off.
    TestDatabase::Exec(QStringLiteral(
        "Insert Into PAR (COD, RODAPE, STRETCH, ID_PMV, LIMITE, CG2, CG2_C, CG2_D, ID_TIP_COB, GID_TIP_COB, "
        "GID_TIP_DOC, GID_PLC, EID_TIP_COB, EID_TIP_DOC, EID_PLC, AID_TIP_COB, AID_TIP_DOC, AID_PLC, STRETCH2, SIN1, "
        "SIN_ABREV, TIP_REC, TIP_CART, ID_CCX, IMPREC, DIA_UTIL) Values ('000', 'Rodapé antigo', 'Não', '001', 30, '0', "
        "'1', '1', '003', '001', '001', '00001', '002', '004', '00000', '002', '001', '00001', 'Não', 'SINDICATO', "
        "'SIND', '1', '3', "
        "'001', '/dev/lp0', '2')"));
    TestDatabase::Exec(QStringLiteral("Delete From IMG"));
    // A marker value, so a test can tell that the form really set the kind.
    AppState().BillingKind = QStringLiteral("?");
    // Emptied so that a filled value after a save can only come from that save, and an empty one
    // proves that a refused save left the defaults alone.
    AppState().DefaultFolderId.clear();
    AppState().DefaultBillingTypeId.clear();
    // Leftover paths from an earlier choice. A save without a new choice must not take them for a
    // picked file, and saveWritesOneStatementWithTheValuesAsTyped checks that no image is stored.
    for (QString *path : {&AppState().ImportedImagePath, &AppState().ImportedImagePath1, &AppState().ImportedImagePath2,
                          &AppState().ImportedImagePath3})
        *path = QStringLiteral("anterior");
}

// Picks a file through the real chooser dialog and returns the MD5 of that file, to be compared
// with what the save stores. The result is an empty string if the file cannot be read.
QString TestParametersForm::chooseImage(TFPAR *form, int slot, const QString &file)
{
    // The handler has to be in place before the click below opens the dialog, because it is what
    // fills in the file name and confirms the choice.
    WhenModalShown([file](QWidget *modal) {
        auto *chooser = qobject_cast<TFIMPORT *>(modal);
        QVERIFY(chooser);
        chooser->FileEdit->setText(file);
        chooser->FileEditKeyPress();
        chooser->TransferirClick();
    });
    form->BUSCAR_IMAGEMClick(slot);
    QFile f(QDir(m_dir.path()).filePath(file));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return digest(f.readAll());
}

void TestParametersForm::openingShowsTheRowAndItsNames()
{
    ScriptedMessages msgs;
    auto form = openForm();
    QCOMPARE(msgs.texts(), QStringList());
    QCOMPARE(form->EditCOD->text(), QStringLiteral("000"));
    QCOMPARE(form->EditRODAPE->text(), QStringLiteral("Rodapé antigo"));
    QCOMPARE(form->EditLIMITE->text(), QStringLiteral("30"));
    QCOMPARE(form->EditIMPREC->text(), QStringLiteral("/dev/lp0"));
    QCOMPARE(form->EditSIN1->text(), QStringLiteral("SINDICATO"));
    // These are the stored TIP_REC '1', TIP_CART '3' and DIA_UTIL '2', each used directly as the
    // item index.
    QCOMPARE((QList<int>{form->EditTIP_REC->ItemIndex(), form->EditTIP_CART->ItemIndex(),
                         form->RG_DIA_UTIL->ItemIndex()}),
             (QList<int>{1, 3, 2}));
    // Boxes 0 to 3 stand for STRETCH, STRETCH1, STRETCH2 and STRETCH3. The row stores 'Não' for
    // the first and third; the other two come from the column defaults.
    QCOMPARE((QList<bool>{form->Stretch(0)->isChecked(), form->Stretch(1)->isChecked(), form->Stretch(2)->isChecked(),
                          form->Stretch(3)->isChecked()}),
             (QList<bool>{false, true, false, true}));
    // Code and name are joined into one string per pair, so a single comparison covers the order
    // of the pairs, the codes read from the row and the names looked up for them.
    QStringList names;
    for (LookupPair *p : form->Pairs())
        names << p->Code() + QLatin1Char(' ') + p->Name();
    QCOMPARE(names, (QStringList{"001 SINDICATO CENTRAL", "003 RECIBO AVULSO", "001 GUIA URBANA", "001 BOLETO",
                                 "00001 MENSALIDADES", "002 CAIXA SICOB", "004 RECIBO", "00000 NENHUMA CONTA",
                                 "002 CAIXA SICOB", "001 BOLETO", "00001 MENSALIDADES", "001 COBRANCA BANCARIA"}));
    // The general register may take clients; suppliers are not allowed, so
    // their finance boxes cannot be ticked.
    QVERIFY(form->EditCG[0]->isChecked());
    // Index 0 is CG1 and index 1 is CG2. Group 1 is off in the row, so its finance boxes keep
    // their stored ticks but are disabled.
    QVERIFY(form->EditCG_C[0]->isEnabled());
    QVERIFY(!form->EditCG[1]->isChecked());
    QVERIFY(form->EditCG_C[1]->isChecked());
    QVERIFY(!form->EditCG_C[1]->isEnabled());
    QVERIFY(!form->EditCG_D[1]->isEnabled());
    QCOMPARE(AppState().Tela, QStringLiteral("FPAR"));
    // The member slips' billing type is the last kind the form asked about.
    QCOMPARE(AppState().BillingKind, QStringLiteral("A"));
    QCOMPARE(form->focusWidget(), form->EditRODAPE);
}

void TestParametersForm::saveWritesOneStatementWithTheValuesAsTyped()
{
    ScriptedMessages msgs;
    auto form = openForm();
    // setFocus gives a widget the real keyboard focus only in an active window, so the test waits
    // for activation before typing.
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    // Typed, apostrophe included: this form lets it through.
    form->EditRODAPE->clear();
    form->EditRODAPE->setFocus();
    QTest::keyClicks(form->EditRODAPE, QStringLiteral("Sindicato d'Oeste - \\ fone 3333"));
    QCOMPARE(form->EditRODAPE->text(), QStringLiteral("Sindicato d'Oeste - \\ fone 3333"));
    form->EditMSG_TIT->setText(QStringLiteral("Válida até 31/12"));
    form->EditSIN2->setText(QStringLiteral("DOS TRABALHADORES D'ÁGUA"));
    // 2500 cents is 25 units, which the statement below writes as LIMITE='25'.
    form->EditLIMITE->SetValue(Amount::fromCents(2500));
    form->Stretch(0)->setChecked(true);
    form->EditTIP_CART->SetItemIndex(4);
    // SetCode fills in the code and CodeExit acts as leaving the field, which completes it: "2"
    // becomes '002' in the statement, and "1" for the billing type becomes '001'.
    form->PMV->SetCode(QStringLiteral("2"));
    form->PMV->CodeExit();
    form->TIP_COB->SetCode(QStringLiteral("1"));
    form->TIP_COB->CodeExit();
    // An emptied reference that is not required is saved as an empty string, not refused.
    form->CCX->SetCode(QString());

    // The apostrophe and the backslash are escaped here, while the stored row further down holds
    // them as typed. CG2_C and CG2_D go out as '0' although the row held '1', because their group
    // CG2 is off. COD appears only in the condition and is never rewritten.
    const QString expected = QStringLiteral(
        "Update PAR Set RODAPE='Sindicato d\\'Oeste - \\\\ fone 3333', STRETCH='Sim', ID_PMV='002', LIMITE='25', "
        "CG1='1', CG1_C='1', CG1_D='1', CG2='0', CG2_C='0', CG2_D='0', CG3='1', CG3_C='1', CG3_D='1', "
        "CG4='1', CG4_C='1', CG4_D='1', CG5='1', CG5_C='1', CG5_D='1', ID_TIP_COB='001', GID_TIP_COB='001', "
        "GID_TIP_DOC='001', GID_PLC='00001', EID_TIP_COB='002', EID_TIP_DOC='004', EID_PLC='00000', "
        "AID_TIP_COB='002', AID_TIP_DOC='001', AID_PLC='00001', STRETCH1='Sim', STRETCH2='Não', STRETCH3='Sim', "
        "SIN1='SINDICATO', SIN2='DOS TRABALHADORES D\\'ÁGUA', SIN3='', SIN_ABREV='SIND', ENDTEL1='', ENDTEL2='', "
        "MSG1='', MSG2='', MSG3='', MSG_TIT='Válida até 31/12', TIP_REC='1', TIP_CART='4', ID_CCX='', "
        "IMPREC='/dev/lp0', DIA_UTIL='2' Where COD='000'");
    // Checked before the save, so a wrong statement is seen as text and not only through its
    // effect on the row.
    QCOMPARE(form->UpdateStatement(), expected);

    Click(form.get(), QStringLiteral("B_SALVAR"));
    QCOMPARE(msgs.texts(), QStringList());
    QCOMPARE(form->result(), int(QDialog::Accepted));
    QCOMPARE(parametersRow(),
             QStringList{QStringLiteral(
                 "000|Sindicato d'Oeste - \\ fone 3333|Sim|002|25|1|1|1|0|0|0|1|1|1|1|1|1|1|1|1|001|001|001|00001|002|004|"
                 "00000|002|001|00001|Sim|Não|Sim|SINDICATO|DOS TRABALHADORES D'ÁGUA||SIND||||||Válida até 31/12|1|4||"
                 "/dev/lp0|2")});
    // The shared copy of the row and the defaults taken from it follow the save.
    QCOMPARE(FDados->QPAR.Text(QStringLiteral("RODAPE")), QStringLiteral("Sindicato d'Oeste - \\ fone 3333"));
    QCOMPARE(AppState().DefaultFolderId, QStringLiteral("002"));
    QCOMPARE(AppState().DefaultBillingTypeId, QStringLiteral("001"));
    // Nothing was chosen for the images: none was written.
    QCOMPARE(storedImages(), QStringList());

    // A second form reads the row back from the start, which shows that the special characters
    // survive the whole round from typing to storage to display.
    auto again = openForm();
    QCOMPARE(again->EditRODAPE->text(), QStringLiteral("Sindicato d'Oeste - \\ fone 3333"));
    QCOMPARE(again->EditSIN2->text(), QStringLiteral("DOS TRABALHADORES D'ÁGUA"));
}

void TestParametersForm::unchangedSaveSucceeds()
{
    // Keys "000" and "000-3" belong to image slots 0 and 3. They are stored first, so the test can
    // show that a save without a choice neither deletes nor rewrites them.
    SaveRecordImage(QStringLiteral("PAR"), QStringLiteral("000"), QDir(m_dir.path()).filePath(QStringLiteral("logo.jpg")));
    SaveRecordImage(QStringLiteral("PAR"), QStringLiteral("000-3"),
                    QDir(m_dir.path()).filePath(QStringLiteral("fundo.jpg")));
    const QStringList stored = storedImages();
    // Finance flags of a kind the register does not take are saved off.
    TestDatabase::Exec(QStringLiteral("Update PAR Set CG2_C = '0', CG2_D = '0'"));
    const QStringList before = parametersRow();
    ScriptedMessages msgs;
    auto form = openForm();
    // MySQL by default counts changed rows, so an update with equal values can report zero. The
    // save must not take that for a missing row: no message may appear and the form must be
    // accepted.
    Click(form.get(), QStringLiteral("B_SALVAR"));
    QCOMPARE(msgs.texts(), QStringList());
    QCOMPARE(form->result(), int(QDialog::Accepted));
    QVERIFY(!form->isVisible());
    QCOMPARE(parametersRow(), before);
    QVERIFY(!form->Image(0)->pixmap().isNull());
    QVERIFY(!form->Image(3)->pixmap().isNull());
    QCOMPARE(storedImages(), stored);
    QCOMPARE(AppState().DefaultFolderId, QStringLiteral("001"));
    QCOMPARE(AppState().DefaultBillingTypeId, QStringLiteral("003"));
}

void TestParametersForm::savingTakesTheRightToAlter_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("alter"); // the user's ALT on FPAR; CON is always "S"
    QTest::addColumn<bool>("saved");
    QTest::newRow("consult only") << "001" << "N" << false;
    QTest::newRow("consult and alter") << "001" << "S" << true;
    // The rights row belongs to user 001, so QJX has none of its own and must still be able to
    // save.
    QTest::newRow("master password") << "QJX" << "N" << true;
}

void TestParametersForm::savingTakesTheRightToAlter()
{
    QFETCH(QString, user);
    QFETCH(QString, alter);
    QFETCH(bool, saved);
    TestDatabase::Exec(QStringLiteral("Delete From SEG_USR"));
    TestDatabase::Exec(QStringLiteral("Delete From SEG_HIS"));
    // SqlQuote supplies the quotes around the value, which is why %1 stands bare. CON is 'S' so
    // that user 001 is limited only in altering.
    TestDatabase::Exec(QStringLiteral("Insert Into SEG_USR (ID_USR, ID_SEG_FRM, INS, ALT, EXC, IMP, CON) Values "
                                      "('001', 'FPAR', 'S', %1, 'S', 'S', 'S')")
                           .arg(SqlQuote(alter)));
    AppState().CurrentUserId = user;
    AppState().CurrentUserIdCopy = user;
    const QStringList before = parametersRow();
    ScriptedMessages msgs;
    auto form = openForm();
    form->EditRODAPE->setText(QStringLiteral("Rodapé novo"));
    form->EditTIP_CART->SetItemIndex(4);
    Click(form.get(), QStringLiteral("B_SALVAR"));
    // Put back before the checks, because a failing QCOMPARE leaves the function at once and later
    // tests would then run as user 001.
    AppState().CurrentUserId = QStringLiteral("QJX");
    AppState().CurrentUserIdCopy = QStringLiteral("QJX");
    if (saved) {
        QCOMPARE(msgs.texts(), QStringList());
        QCOMPARE(form->result(), int(QDialog::Accepted));
        QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Concat(RODAPE, '|', TIP_CART) From PAR")),
                 QStringLiteral("Rodapé novo|4"));
        // An allowed save writes no row to SEG_HIS; only the refusal is logged here.
        QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From SEG_HIS")), QStringLiteral("0"));
        return;
    }
    // Refused: logged, nothing written, the form still open with what was typed.
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Usuário não autorizado!")});
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_USR, ID_SEG_FRM, ID_REG, ID_SEG_FAC, HIS From SEG_HIS")),
             QStringList{QStringLiteral("001|FPAR|000|1|Acesso negado FPAR - Alterar Dados")});
    QCOMPARE(parametersRow(), before);
    QVERIFY(form->isVisible());
    QCOMPARE(form->EditRODAPE->text(), QStringLiteral("Rodapé novo"));
    // The refused save must not refresh the shared defaults either: the value is still as init
    // cleared it.
    QCOMPARE(AppState().DefaultFolderId, QString());
}

void TestParametersForm::missingRowIsReported()
{
    TestDatabase::Exec(QStringLiteral("Delete From PAR"));
    ScriptedMessages msgs;
    auto form = openForm();
    QCOMPARE(form->EditCOD->text(), QString());
    // Both required defaults are filled in, since no row supplied them. Otherwise the save would
    // stop at the message for an empty folder or billing type and never reach the missing row.
    form->PMV->SetCode(QStringLiteral("001"));
    form->TIP_COB->SetCode(QStringLiteral("003"));
    form->LIMPAR_IMAGEMClick(0);
    Click(form.get(), QStringLiteral("B_SALVAR"));
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Registro de parâmetros não encontrado! Favor verificar.")});
    QVERIFY(form->isVisible());
    QCOMPARE(parametersRow(), QStringList());
    QCOMPARE(AppState().DefaultFolderId, QString());
}

void TestParametersForm::failedImageWriteLeavesTheRowAsItWas()
{
    const QStringList before = parametersRow();
    // The trigger makes every insert into IMG fail with an error of the server, so the save breaks
    // at the image. The test then requires that the change to PAR has not been kept on its own.
    TestDatabase::Exec(QStringLiteral("Create Trigger IMG_REFUSED Before Insert On IMG For Each Row "
                                      "Signal SQLSTATE '45000' Set MESSAGE_TEXT = 'Imagem recusada'"));
    ScriptedMessages msgs;
    auto form = openForm();
    form->EditRODAPE->setText(QStringLiteral("NOVO RODAPÉ"));
    chooseImage(form.get(), 2, QStringLiteral("foto2.jpg"));
    Click(form.get(), QStringLiteral("B_SALVAR"));
    // Dropped before the checks, because a failing one leaves the function and the trigger would
    // go on refusing images in later tests.
    TestDatabase::Exec(QStringLiteral("Drop Trigger IMG_REFUSED"));
    // The server's text below the sentence that says what happened.
    QCOMPARE(msgs.texts(), QStringList{DbError(QStringLiteral("Imagem recusada"), QStringLiteral("1644")).message()});
    QVERIFY(msgs.texts().constFirst().endsWith(QStringLiteral("\n\nImagem recusada")));
    QVERIFY(form->isVisible());
    QCOMPARE(parametersRow(), before);
    QCOMPARE(storedImages(), QStringList());
}

void TestParametersForm::requiredDefaults_data()
{
    QTest::addColumn<QString>("emptied");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("page");
    QTest::newRow("folder") << "EditID_PMV" << "Nenhuma Pasta de Movimentação (Padrão) informada! Favor verificar."
                            << "TS_GER";
    QTest::newRow("billing type") << "EditID_TIP_COB"
                                  << "Nenhum Tipo de Cobrança (Padrão) informado! Favor verificar." << "TS_FIN";
}

void TestParametersForm::requiredDefaults()
{
    QFETCH(QString, emptied);
    QFETCH(QString, message);
    QFETCH(QString, page);
    const QStringList before = parametersRow();
    ScriptedMessages msgs;
    auto form = openForm();
    // Starts on a page that neither data row expects, so finding TS_GER or TS_FIN current
    // afterwards proves that the refusal moved to the page of the empty field.
    form->PC_PAR->setCurrentWidget(form->TS_ASS);
    form->EditRODAPE->setText(QStringLiteral("NOVO"));
    LookupPair *pair = emptied == QLatin1String("EditID_PMV") ? form->PMV : form->TIP_COB;
    pair->SetCode(QString());
    Click(form.get(), QStringLiteral("B_SALVAR"));
    QCOMPARE(msgs.texts(), QStringList{message});
    QCOMPARE(form->PC_PAR->currentWidget()->objectName(), page);
    QVERIFY(form->isVisible());
    QCOMPARE(parametersRow(), before);
}

void TestParametersForm::financeFlagsFollowTheirGroup()
{
    ScriptedMessages msgs;
    auto form = openForm();
    // Index 3 is CG4, whose group and finance flags are on in the row. The click below unticks the
    // group.
    QVERIFY(form->EditCG_C[3]->isChecked() && form->EditCG_D[3]->isChecked());
    form->EditCG[3]->click();
    QVERIFY(!form->EditCG_C[3]->isEnabled());
    QVERIFY(!form->EditCG_D[3]->isEnabled());
    // Allowing the suppliers again brings back their finance boxes as they were.
    form->EditCG[1]->click();
    QVERIFY(form->EditCG_C[1]->isEnabled());
    form->EditCG_D[1]->setChecked(false);
    Click(form.get(), QStringLiteral("B_SALVAR"));
    QCOMPARE(msgs.texts(), QStringList());
    // CG2 was allowed again, its first finance flag kept the stored tick and the second was
    // unticked, giving 1 1 0. CG4 was turned off, so its two finance flags are saved as 0 with it,
    // giving 0 0 0.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Concat_WS(' ', CG2, CG2_C, CG2_D, CG4, CG4_C, CG4_D) From PAR")),
             QStringLiteral("1 1 0 0 0 0"));
}

void TestParametersForm::images_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("key");
    // Slot 0 uses the row's own code as the key; slots 1 to 3 add a dash and their number.
    QTest::newRow("report logo") << 0 << "logo.jpg" << "000";
    QTest::newRow("card image 1") << 1 << "foto1.jpg" << "000-1";
    QTest::newRow("card image 2") << 2 << "foto2.jpg" << "000-2";
    QTest::newRow("card background") << 3 << "fundo.jpg" << "000-3";
}

void TestParametersForm::images()
{
    QFETCH(int, slot);
    QFETCH(QString, file);
    QFETCH(QString, key);
    // An image under a key the form does not own. It must survive both the storing and the
    // deleting, which shows that the form writes and deletes by exact key.
    TestDatabase::Exec(QStringLiteral("Insert Into IMG (TAB, ID_TAB, JPG) Values ('PAR', '999', 'outro')"));
    ScriptedMessages msgs;

    // A chosen file is stored with the row.
    auto form = openForm();
    const QString bytes = chooseImage(form.get(), slot, file);
    QVERIFY(!form->Image(slot)->pixmap().isNull());
    Click(form.get(), QStringLiteral("B_SALVAR"));
    QCOMPARE(msgs.texts(), QStringList());
    // The stored bytes are those of the chosen file, not a re-encoded picture, since the digests
    // match.
    QCOMPARE(storedImages(), (QStringList{key + QLatin1Char(':') + bytes, "999:" + digest("outro")}));

    // Shown at the next opening; cleared and cancelled it stays.
    form = openForm();
    QVERIFY(!form->Image(slot)->pixmap().isNull());
    form->LIMPAR_IMAGEMClick(slot);
    QVERIFY(form->Image(slot)->pixmap().isNull());
    Click(form.get(), QStringLiteral("B_CANCELAR"));
    // Both images are still there: clearing only empties the picture on the form, and the deletion
    // waits for the save.
    QCOMPARE(storedImages().size(), 2);

    // Cleared and saved, it is deleted.
    form = openForm();
    form->LIMPAR_IMAGEMClick(slot);
    Click(form.get(), QStringLiteral("B_SALVAR"));
    QCOMPARE(storedImages(), QStringList{"999:" + digest("outro")});
    QCOMPARE(msgs.texts(), QStringList());
}

void TestParametersForm::folderCodeIsPadded()
{
    auto form = openForm();
    form->PMV->SetCode(QStringLiteral("7"));
    // Leaving the field pads "7" to the three digits of the key, and the name is then found under
    // '007'.
    form->PMV->CodeExit();
    QCOMPARE(form->PMV->Code(), QStringLiteral("007"));
    QCOMPARE(form->PMV->Name(), QStringLiteral("PASTA SETE"));
}

void TestParametersForm::billingTypePickerIsAskedForItsKind_data()
{
    QTest::addColumn<QString>("pair");
    QTest::addColumn<QString>("kind");
    // The default billing type asks for no particular kind, so it expects an empty string, not the
    // '?' marker.
    QTest::newRow("default billing type") << "TIP_COB" << "";
    QTest::newRow("guides") << "GTIP_COB" << "G";
    QTest::newRow("company slips") << "ETIP_COB" << "E";
    QTest::newRow("member slips") << "ATIP_COB" << "A";
}

void TestParametersForm::billingTypePickerIsAskedForItsKind()
{
    QFETCH(QString, pair);
    QFETCH(QString, kind);
    auto form = openForm();
    LookupPair *p = pair == QLatin1String("TIP_COB")    ? form->TIP_COB
                    : pair == QLatin1String("GTIP_COB") ? form->GTIP_COB
                    : pair == QLatin1String("ETIP_COB") ? form->ETIP_COB
                                                        : form->ATIP_COB;
    // Opening the form already leaves the kind at "A". Without this reset the member slips' row
    // could pass even if leaving the field set nothing.
    AppState().BillingKind = QStringLiteral("?");
    QString kindSeen;
    QString listed;
    WhenModalShown([&](QWidget *modal) {
        auto *picker = qobject_cast<TFTIP_COB_P *>(modal);
        QVERIFY(picker);
        // Read while the picker is open, since that is the moment at which the kind matters to it.
        kindSeen = AppState().BillingKind;
        // An unknown code is searched at once.
        listed = picker->EditPESQ->text();
        picker->close();
    });
    // No billing type 009 exists, so leaving the field opens the picker. The padded code is what
    // arrives in its search box.
    p->SetCode(QStringLiteral("9"));
    p->CodeExit();
    QCOMPARE(kindSeen, kind);
    QCOMPARE(listed, QStringLiteral("009"));
    // Closed without a choice: the pair is left empty, and the form's name is back.
    QCOMPARE(p->Code(), QString());
    QCOMPARE(AppState().Tela, QStringLiteral("FPAR"));
}

void TestParametersForm::receiptPrinterWithoutUnionName_data()
{
    QTest::addColumn<QString>("printer");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shortName");
    QTest::addColumn<QString>("warning");
    const QString tail = QStringLiteral(" (aba \"Carteirinha Associado\")! O recibo será impresso sem o nome do sindicato.");
    // The abbreviation is a single space, which must count as empty just like a string without
    // characters.
    QTest::newRow("both empty") << "/dev/lp0" << "" << " " << "Recibo 40 Colunas configurado sem \"Nome do Sindicato\" e "
                                                             "\"Abreviação\"" + tail;
    QTest::newRow("abbreviation empty") << "/dev/lp0" << "SINDICATO" << ""
                                        << "Recibo 40 Colunas configurado sem \"Abreviação\"" + tail;
    // Without a receipt printer the missing names do not matter, so no warning is expected.
    QTest::newRow("no receipt printer") << "" << "" << "" << "";
    QTest::newRow("both given") << "/dev/lp0" << "SINDICATO" << "SIND" << "";
}

void TestParametersForm::receiptPrinterWithoutUnionName()
{
    QFETCH(QString, printer);
    QFETCH(QString, name);
    QFETCH(QString, shortName);
    QFETCH(QString, warning);
    ScriptedMessages msgs;
    auto form = openForm();
    form->EditIMPREC->setText(printer);
    form->EditSIN1->setText(name);
    form->EditSIN_ABREV->setText(shortName);
    Click(form.get(), QStringLiteral("B_SALVAR"));
    // An empty warning in the data means that no message may appear at all, rather than one with
    // empty text.
    QCOMPARE(msgs.texts(), warning.isEmpty() ? QStringList() : QStringList{warning});
    // A warning, not a refusal: the row is saved and the form closes.
    QCOMPARE(form->result(), int(QDialog::Accepted));
    // The printer is stored as given, including the empty value of the row without a receipt
    // printer.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select IMPREC From PAR")), printer);
}

QTEST_MAIN(TestParametersForm)
#include "tst_parameters_form.moc"
