// The "&Baixas" page of the member slip form offscreen on a real database: a
// new settlement with its prefill and the list selecting it, a slip already
// settled by another station, the whole list, the undo, the receipts (the
// text receipt of the second settlement, an unwritable path, the refused
// right, the report receipt), the contact box, and an alteration or a
// deletion saved after another station settled the slip meanwhile.
#include "billing/member_slip_form.h"
#include "common/clock.h"
#include "common/output_folder.h"
#include "common/unit_of_work.h"
#include "common/text_utils.h"
#include "common/widgets/float_edit.h"
#include "common/widgets/lookup_pair.h"
#include "common/win1252.h"
#include "registers/register_fixture.h"
#include "support/billing_form_helpers.h"
#include "support/scripted_messages.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

using namespace RegisterFixture;
using BillingFormHelpers::OtherStationSettles;
using BillingFormHelpers::SettledBySettlements;
using BillingFormHelpers::Stored;

// Called once from initTestCase, before any test opens a form.
void RegisterBillingForms();

namespace {

// The amounts go into the SQL text unquoted, so they need a decimal point ("152.50"), while Settle
// takes its principal with a comma ("100,00"). Nothing works out the balance: the caller keeps the
// three amounts consistent, such as 80 = 30 open + 50 settled. The slip falls due five days before
// the clock that init() fixes.
void InsertSlip(const char *key, const char *member, const char *value, const char *balance, const char *settled = "0")
{
    TestDatabase::Exec(QStringLiteral("Insert Into COB_CB (ID_COB_CB, TIP, ID_PMV, ID_EMPASS, ID_PLC, ID_TIP_DOC, "
                                      "DAT_E, DAT_V, VLR, SLD, VLR_BX, ID_TIP_COB, MSG_SAC) Values ('%1', 'A', '001', "
                                      "'%2', '00001', '001', '2010-03-01', '2010-03-10', %3, %4, %5, '003', "
                                      "'MENSALIDADE DE MARÇO')")
                           .arg(QString::fromLatin1(key), QString::fromLatin1(member), QString::fromLatin1(value),
                                QString::fromLatin1(balance), QString::fromLatin1(settled)));
}

// The list shows the slips as they stood at the search. Insert them before this call, or search
// again as wholeList does for slip 000003.
std::unique_ptr<TFBOL_ASS_P> OpenAll()
{
    auto form = Open<TFBOL_ASS_P>();
    form->CB_PER->setChecked(false);
    Search(form.get(), 0, QString());
    Search(form.get(), 0, QString());
    return form;
}

// "&Baixar" on slip `key`, holder 00001 and composition 001, the principal
// as prefilled unless `principal` is given, then "Gravar Baixa".
void Settle(TFBOL_ASS_P *form, const QString &key, const char *principal = nullptr)
{
    // A failed check in this helper returns only from the helper, so the calling test runs on and
    // its own comparisons still have to catch the failure.
    QVERIFY(SelectKey(form, key));
    // The handlers are called directly, which passes by the enabled state of the buttons; the
    // tests therefore check isEnabled() themselves where it matters.
    form->Settlements->B_BAIXARClick();
    QCOMPARE(form->SettlementEditKind(), 0);
    // Setting a code from the program moves no focus, so the exit handler is run by hand to have
    // the code looked up. The short "1" has to find POR 00001 and CCX 001 from initTestCase.
    form->POR->SetCode(QStringLiteral("1"));
    form->POR->CodeExit();
    form->CCX->SetCode(QStringLiteral("1"));
    form->CCX->CodeExit();
    if (principal)
        form->EditVLR_B->SetValue(Amount::fromText(QString::fromLatin1(principal)));
    // Run even when the prefilled amount is kept, as it would be for a user leaving the field.
    form->EditVLR_BExit();
    form->Settlements->B_GRAVAR_BXClick();
}

// Joins the six amounts in a fixed order, so one comparison covers the whole slip. Concat_WS skips
// nulls: a null column would shorten the text and fail the comparison instead of passing for 0.00.
QString Amounts(const char *slip)
{
    return TestDatabase::Scalar(
        QStringLiteral("Select Concat_WS('|', MUL, JUR, DES, TXC, SLD, VLR_BX) From COB_CB Where ID_COB_CB = '%1'")
            .arg(QString::fromLatin1(slip)));
}

} // namespace

// Qt Test runs the slots in the order declared, with init() and cleanup() around each test. The
// database and its registers are made once and shared; init() empties only the tables for slips,
// settlements, POR_PER and the log, so a test that changes another table must have that change
// reset there.
class TestMemberSlipSettlements : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void newSettlementPrefilledAndSelected();
    void slipSettledMeanwhileIsRefused();
    void wholeList();
    void undo();
    void textReceiptNamesTheSecondSettlement();
    void unwritableReceiptPath();
    void receiptRightRefusedAndReportReceipt();
    void contactBox();
    void alterationAfterAnotherStationSettled();
    void deletionAfterAnotherStationSettled();

private:
    // Made in init() and deleted in cleanup(), so each test starts with no recorded messages and
    // no answers left over.
    ScriptedMessages *m_msgs = nullptr;
    // Lives for the whole run, so a file written by one test is still there for the next. Tests
    // that check whether a file exists need a name of their own.
    QTemporaryDir m_dir;
};

void TestMemberSlipSettlements::initTestCase()
{
    // A skip in initTestCase skips every test of the class, so a machine without a server reports
    // no failures.
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    UseBuiltInUser();
    RegisterBillingForms();
    // The registers go in from the referred row to the referring one: the city, then the PMV row
    // that names it, then the TIP_COB row that names PMV 001. InsertSlip relies on the keys 003,
    // 001 and 00001 created here.
    TestDatabase::Exec(QStringLiteral("Insert Into CID (ID_CID, NOM, EST) Values ('00001', 'BELO HORIZONTE', 'MG')"));
    TestDatabase::Exec(QStringLiteral("Insert Into PMV (ID_PMV, NOM, CNPJ, ID_CID) Values ('001', 'SINDICATO', "
                                      "'12345678000195', '00001')"));
    TestDatabase::Exec(QStringLiteral(
        "Insert Into TIP_COB (ID_TIP_COB, DES, TIPO, SIT, ID_PMV, CODCED, CODCED_DIG, BAN, AGE, ID_COB_MOE, "
        "ID_COB_MOD, EMI_BOL, TAM_NN, CARTEIRA, ID_SICOB, ID_SITCS, ID_TIPENT, MULTA, JUROS) Values ('003', 'SIGCB', "
        "'3', '0', '001', '123456', '7', '1049', '', '9', '1', '4', 0, '', '', '', '', 2.00, 1.00)"));
    TestDatabase::Exec(QStringLiteral("Insert Into TIP_DOC (ID_TIP_DOC, DES) Values ('001', 'BOLETO')"));
    TestDatabase::Exec(QStringLiteral("Insert Into PLC (ID_PLC, DES, RES, CNT, REF) Values ('00001', 'MENSALIDADE', "
                                      "'R', '01010000001', '')"));
    // The name returns on the text receipt and MARIA in the contact box, so changing this row
    // means changing those tests.
    TestDatabase::Exec(QStringLiteral("Insert Into ASS (ID_ASS, MAT, NOM, CNPJ, CON, CEL, TEL, DAT_C, DAT_F, ID_EMP, "
                                      "ASS_SIN, ASS_CLU, ASS_AUT, ASS_APO, STRETCH, SEX, ID_CADGER) Values ('00001', "
                                      "'00001', 'JOSÉ DA SILVA', '12345678901', 'MARIA', '31987654321', '3132345678', "
                                      "CURRENT_DATE, CURRENT_DATE, '00000', 'Sim', 'Sim', 'Não', 'Não', 'Sim', "
                                      "'Masculino', '000000')"));
    TestDatabase::Exec(QStringLiteral("Insert Into POR (ID_POR, DES, SLD) Values ('00001', 'CAIXA', 'Sim')"));
    TestDatabase::Exec(QStringLiteral("Insert Into CCX (ID_CCX, DES) Values ('001', 'DINHEIRO')"));
    // An update, not an insert: the PAR row must already exist once the database has been created.
    TestDatabase::Exec(QStringLiteral("Update PAR Set SIN1 = 'SINDICATO DOS METALURGICOS', SIN_ABREV = 'SINDMETAL', "
                                      "ID_PMV = '001'"));
    // Checked first because an invalid temporary folder has no path to hand on as the output
    // folder.
    QVERIFY(m_dir.isValid());
    SetOutputFolder(m_dir.path());
}

void TestMemberSlipSettlements::init()
{
    // Emptying the settlements as well makes their codes start again, which the tests expecting
    // settlement 000002 count on. Emptying SEG_HIS lets a test compare the whole log.
    for (const char *table : {"COB_CB", "COB_CB_BX", "POR_PER", "SEG_HIS"})
        TestDatabase::Exec(QStringLiteral("Delete From ") + QString::fromLatin1(table));
    // Puts back the receipt settings that other tests change: IMPREC set to a file path, TIP_REC
    // set to 0.
    TestDatabase::Exec(QStringLiteral("Update PAR Set TIP_REC = '1', IMPREC = ''"));
    Clock::Fix(QDateTime(QDate(2010, 3, 15), QTime(9, 5, 7)));
    // Brings the user back even if receiptRightRefusedAndReportReceipt stopped while user 007 was
    // set.
    UseBuiltInUser();
    m_msgs = new ScriptedMessages;
}

void TestMemberSlipSettlements::cleanup()
{
    delete m_msgs;
    m_msgs = nullptr;
    Clock::Fix({});
}

void TestMemberSlipSettlements::newSettlementPrefilledAndSelected()
{
    InsertSlip("000001", "00001", "150", "152.50");
    // Makes the balance add up: 150 + 2 fine + 0.50 interest = 152.50.
    TestDatabase::Exec(QStringLiteral("Update COB_CB Set MUL = 2, JUR = 0.5"));
    auto form = OpenAll();
    // The slip has to stay listed under this choice once it is paid in full, because the end of
    // the test selects it again.
    form->CB_COB->setCurrentIndex(2);
    Search(form.get(), 0, QString());
    QVERIFY(SelectKey(form.get(), QStringLiteral("000001")));
    form->Settlements->B_BAIXARClick();
    QVERIFY(form->B_GRAVAR_BX->isEnabled());
    QVERIFY(!form->GB_PESQ->isEnabled());
    // The open balance already holds the fine and interest.
    QCOMPARE(form->EditVLR_B->Value(), Amount::fromText(u"152,50"));
    QCOMPARE(form->EditVLR_BM->Value(), Amount());
    QCOMPARE(form->EditVLR_S->Value(), Amount::fromText(u"152,50"));
    // Cancelling must record nothing: the settlement that follows still starts from 152.50.
    form->Settlements->B_CANCELAR_BXClick();
    QVERIFY(form->GB_PESQ->isEnabled());
    Settle(form.get(), QStringLiteral("000001"), "100,00");
    QCOMPARE(m_msgs->texts(), QStringList{});
    // 152.50 - 100.00 leaves 52.50 open. The next settlement gives no principal, so it takes the
    // prefilled 52.50 and brings the balance to zero.
    QCOMPARE(Amounts("000001"), QStringLiteral("2.00|0.50|0.00|0.00|52.50|100.00"));
    Settle(form.get(), QStringLiteral("000001"));
    QCOMPARE(Amounts("000001"), QStringLiteral("2.00|0.50|0.00|0.00|0.00|152.50"));
    // The list shows the settlement just written.
    QCOMPARE(form->CurrentSettlementKey(), QStringLiteral("000002"));
    QCOMPARE(form->EditCOD_BX->text(), QStringLiteral("000002"));
    QCOMPARE(form->SettlementModel()->rowCount(), 2);
    // Settled: a third press is refused.
    QVERIFY(SelectKey(form.get(), QStringLiteral("000001")));
    form->Settlements->B_BAIXARClick();
    QCOMPARE(m_msgs->lastText(), QStringLiteral("Boleto já baixado!"));
}

void TestMemberSlipSettlements::slipSettledMeanwhileIsRefused()
{
    InsertSlip("000001", "00001", "150", "150");
    auto form = OpenAll();
    // Another station settles it after the list was read.
    TestDatabase::Exec(QStringLiteral("Update COB_CB Set SLD = 0, VLR_BX = 150"));
    // The list was read before the update, so the refusal shows that the balance now in the
    // database counts, not the one from the search.
    QVERIFY(SelectKey(form.get(), QStringLiteral("000001")));
    form->Settlements->B_BAIXARClick();
    QCOMPARE(m_msgs->texts(), QStringList{QStringLiteral("Boleto já baixado!")});
    QVERIFY(form->GB_PESQ->isEnabled());
}

void TestMemberSlipSettlements::wholeList()
{
    InsertSlip("000001", "00001", "150", "150");
    // A slip already settled in part: the whole list must add only the open 30 to the 50 received,
    // giving 80 and not 130.
    InsertSlip("000002", "00001", "80", "30", "50");
    auto form = OpenAll();
    QVERIFY(SelectKey(form.get(), QStringLiteral("000001")));
    form->Settlements->B_BAIXARClick();
    QVERIFY(form->CB_LOTE->isEnabled());
    // setChecked() does not emit clicked(), so the handler is called on the next line.
    form->CB_LOTE->setChecked(true);
    form->Settlements->CB_LOTEClick();
    QVERIFY(m_msgs->lastText().startsWith(QStringLiteral("Quando é selecionada a opção [ Baixar Lote ]")));
    // One typed principal cannot serve several slips; each is settled by its own balance.
    QVERIFY(!form->EditVLR_B->isEnabled());
    form->POR->SetCode(QStringLiteral("1"));
    form->POR->CodeExit();
    form->CCX->SetCode(QStringLiteral("1"));
    form->CCX->CodeExit();
    form->Settlements->B_GRAVAR_BXClick();
    QCOMPARE(Amounts("000001"), QStringLiteral("0.00|0.00|0.00|0.00|0.00|150.00"));
    QCOMPARE(Amounts("000002"), QStringLiteral("0.00|0.00|0.00|0.00|0.00|80.00"));
    // One log row for each slip, not one for the whole list.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_REG, ID_SEG_FAC, HIS From SEG_HIS Order By ID_REG")),
             (QStringList{"000001|0|FBOL_ASS -Inserido Dados-Itens", "000002|0|FBOL_ASS -Inserido Dados-Itens"}));
    // Only under "Em Aberto".
    form->CB_COB->setCurrentIndex(2);
    Search(form.get(), 0, QString());
    InsertSlip("000003", "00001", "10", "10");
    // Slip 000003 was inserted after the last search, so only a new one brings it into the list.
    Search(form.get(), 0, QString());
    QVERIFY(SelectKey(form.get(), QStringLiteral("000003")));
    form->Settlements->B_BAIXARClick();
    QVERIFY(!form->CB_LOTE->isEnabled());
}

void TestMemberSlipSettlements::undo()
{
    InsertSlip("000001", "00001", "150", "150");
    auto form = OpenAll();
    Settle(form.get(), QStringLiteral("000001"), "60,00");
    QCOMPARE(Amounts("000001"), QStringLiteral("0.00|0.00|0.00|0.00|90.00|60.00"));
    m_msgs->clear();
    m_msgs->answer(false);
    // No selection is needed, since the settlement just written is the current one.
    form->Settlements->B_BAIXA_DESClick();
    QCOMPARE(m_msgs->texts(), QStringList{QStringLiteral("Deseja realmente desfazer a baixa do Boleto \"[ 000001 ]\"?")});
    // The log row comes before the question.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_REG, ID_SEG_FAC, HIS From SEG_HIS")),
             QStringList{QStringLiteral("000001|2|FBOL_ASS - Excluido Dados - Itens")});
    QCOMPARE(Amounts("000001"), QStringLiteral("0.00|0.00|0.00|0.00|90.00|60.00"));
    m_msgs->answer(true);
    form->Settlements->B_BAIXA_DESClick();
    // The 60.00 goes back to the balance, 90.00 + 60.00 = 150.00, and the settlement row is
    // deleted instead of being kept as undone.
    QCOMPARE(Amounts("000001"), QStringLiteral("0.00|0.00|0.00|0.00|150.00|0.00"));
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From COB_CB_BX")), QStringLiteral("0"));
}

void TestMemberSlipSettlements::textReceiptNamesTheSecondSettlement()
{
    const QString path = QDir(m_dir.path()).filePath(QStringLiteral("impressora.txt"));
    // With a file path in IMPREC the receipt is written to disk, where the test can read it.
    TestDatabase::Exec(QStringLiteral("Update PAR Set IMPREC = '%1'").arg(path));
    InsertSlip("000001", "00001", "150", "150");
    auto form = OpenAll();
    form->CB_REC->setChecked(true);
    // Declining the first receipt leaves no file, so what is read later can come only from the
    // second settlement.
    m_msgs->answer(false);
    Settle(form.get(), QStringLiteral("000001"), "100,00");
    QCOMPARE(m_msgs->texts(), QStringList{QStringLiteral("Deseja imprimir Recibo Nº \"[ 000001 ]\" Agora?")});
    QVERIFY(!QFile::exists(path));
    m_msgs->answer(true);
    Settle(form.get(), QStringLiteral("000001"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The receipt is in Windows-1252; reading it as UTF-8 would spoil the accented letters. The
    // indexes below count from zero.
    const QStringList lines = FromWin1252Lines(file.readAll());
    QCOMPARE(lines.at(6), QStringLiteral("    Recibo Associado Nº:  000002"));
    QCOMPARE(lines.at(8), QStringLiteral("JOSÉ DA SILVA"));
    // The second settlement is 50,00, but the amount printed is 150,00, which is 100,00 + 50,00.
    QCOMPARE(lines.at(10), QStringLiteral("Valor Recebido: 150,00"));
    QCOMPARE(lines.at(3), QStringLiteral("        CNPJ: 12.345.678/0001-95        "));
}

void TestMemberSlipSettlements::unwritableReceiptPath()
{
    // The folders sem/pasta are not created, so the file cannot be opened for writing.
    const QString path = QDir(m_dir.path()).filePath(QStringLiteral("sem/pasta/recibo.txt"));
    TestDatabase::Exec(QStringLiteral("Update PAR Set IMPREC = '%1'").arg(path));
    InsertSlip("000001", "00001", "150", "150");
    auto form = OpenAll();
    form->CB_REC->setChecked(true);
    m_msgs->answer(true);
    Settle(form.get(), QStringLiteral("000001"));
    QVERIFY(m_msgs->lastText().contains(QStringLiteral("recibo.txt")));
    QCOMPARE(m_msgs->shown().last().icon, MessageIcon::Error);
    // The settlement stays recorded.
    QCOMPARE(Amounts("000001"), QStringLiteral("0.00|0.00|0.00|0.00|0.00|150.00"));
}

void TestMemberSlipSettlements::receiptRightRefusedAndReportReceipt()
{
    InsertSlip("000001", "00001", "150", "150");
    auto form = OpenAll();
    QVERIFY(SelectKey(form.get(), QStringLiteral("000001")));
    // Both copies of the user are changed together, so that they agree.
    AppState().CurrentUserId = AppState().CurrentUserIdCopy = QStringLiteral("007");
    form->ReciboemAberto1Click();
    QCOMPARE(m_msgs->texts(), QStringList{QStringLiteral("Usuário não autorizado!")});
    // The refused attempt is itself logged, under the user who tried.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_USR, ID_SEG_FAC, HIS From SEG_HIS")),
             QStringList{QStringLiteral("007|3|Acesso negado FBOL_ASS - Imprimido Dados")});
    UseBuiltInUser();
    // The reprint goes to RECIBO.TXT in the output folder.
    form->ReciboemAberto1Click();
    QVERIFY(QFile::exists(QDir(m_dir.path()).filePath(QStringLiteral("RECIBO.TXT"))));
    // The report receipt with TIP_REC 0.
    TestDatabase::Exec(QStringLiteral("Update PAR Set TIP_REC = '0'"));
    int previews = 0;
    ReportPreview::SetInterceptor([&](const ReportDocument &) { ++previews; });
    form->ReciboemAberto1Click();
    // Removed before the check, because the interceptor holds a reference to a local variable and
    // a failed QCOMPARE would leave the test with it still set.
    ReportPreview::SetInterceptor({});
    QCOMPARE(previews, 1);
}

void TestMemberSlipSettlements::contactBox()
{
    InsertSlip("000001", "00001", "150", "150");
    auto form = OpenAll();
    QVERIFY(SelectKey(form.get(), QStringLiteral("000001")));
    form->LabelVERCONTATOClick();
    QCOMPARE(m_msgs->shown().last().caption, QStringLiteral("Consulta Cadastro Geral"));
    QVERIFY2(m_msgs->lastText().startsWith(QStringLiteral("Contato: MARIA  -  Celular: ")),
             qPrintable(m_msgs->lastText()));
}

void TestMemberSlipSettlements::alterationAfterAnotherStationSettled()
{
    InsertSlip("000001", "00001", "100", "100");
    auto form = OpenAll();
    Settle(form.get(), QStringLiteral("000001"), "40,00");
    QVERIFY(SelectKey(form.get(), QStringLiteral("000001")));
    form->B_ALTERARClick();
    QVERIFY(form->InEditMode());
    // Comes after the form has entered edit mode with a balance of 60,00. The other station brings
    // the slip to 40.00 open and 60.00 received, so saving the form's older figures would lose
    // 20,00.
    OtherStationSettles(QStringLiteral("000001"), "20,00", QDate(2010, 3, 15));
    // Taken after the other station's work, so that only rows added by the refused save would make
    // a difference.
    const QStringList logRows = LogRows();
    m_msgs->clear();
    form->LineField(QStringLiteral("EditDOC"))->setText(QStringLiteral("NOVO DOC"));
    m_msgs->answer(true); // the second slip of the month
    form->B_GRAVARClick();
    // Refused: the 20,00 received stays on the slip and nothing is written.
    QCOMPARE(m_msgs->lastText(), kChangedByAnotherStation);
    QCOMPARE(m_msgs->shown().last().caption, kAtencao);
    QVERIFY(form->InEditMode());
    QCOMPARE(Stored(QStringLiteral("000001"), QStringLiteral("VLR, SLD, VLR_BX, DOC")),
             QStringLiteral("100.00|40.00|60.00|"));
    QCOMPARE(SettledBySettlements(QStringLiteral("000001")), QStringLiteral("60.00"));
    QCOMPARE(LogRows(), logRows);

    // Opened again, the alteration keeps both settlements and the codes ask for what is owed.
    form->B_CANCELARClick();
    QVERIFY(SelectKey(form.get(), QStringLiteral("000001")));
    form->B_ALTERARClick();
    form->LineField(QStringLiteral("EditDOC"))->setText(QStringLiteral("NOVO DOC"));
    m_msgs->clear();
    m_msgs->answer(true);
    form->B_GRAVARClick();
    QVERIFY(!m_msgs->texts().contains(kChangedByAnotherStation));
    QVERIFY(!form->InEditMode());
    QCOMPARE(Stored(QStringLiteral("000001"), QStringLiteral("VLR, SLD, VLR_BX, DOC")),
             QStringLiteral("100.00|40.00|60.00|NOVO DOC"));
    QCOMPARE(SettledBySettlements(QStringLiteral("000001")), QStringLiteral("60.00"));
    const QString bar = Stored(QStringLiteral("000001"), QStringLiteral("BAR"));
    QCOMPARE(bar.size(), 44);
    // In the 44-digit bank slip barcode, digits 10 to 19 hold the amount in cents. 0000004000 is
    // the 40,00 still owed; the full value of 100,00 would read 0000010000.
    QCOMPARE(bar.mid(9, 10), QStringLiteral("0000004000"));
}

void TestMemberSlipSettlements::deletionAfterAnotherStationSettled()
{
    InsertSlip("000001", "00001", "150", "150");
    InsertSlip("000002", "00001", "80", "80");
    auto form = OpenAll();
    QVERIFY(SelectKey(form.get(), QStringLiteral("000001")));
    QStringList logRows;
    // The question stands on the screen while another station settles the slip in full.
    m_msgs->answer(true, [&] {
        OtherStationSettles(QStringLiteral("000001"), "150,00", QDate(2010, 3, 15));
        logRows = LogRows();
    });
    form->B_EXCLUIRClick();
    QCOMPARE(m_msgs->lastText(), QStringLiteral("Não é possível excluir registro!"));
    QCOMPARE(Stored(QStringLiteral("000001"), QStringLiteral("VLR, SLD, VLR_BX")),
             QStringLiteral("150.00|0.00|150.00"));
    QCOMPARE(SettledBySettlements(QStringLiteral("000001")), QStringLiteral("150.00"));
    QCOMPARE(LogRows(), logRows);
    // Unsettled when answered: the slip alone goes.
    QVERIFY(SelectKey(form.get(), QStringLiteral("000002")));
    m_msgs->answer(true);
    form->B_EXCLUIRClick();
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_COB_CB From COB_CB")), QStringList{"000001"});
    // Deleting slip 000002 must not touch the settlement of the other slip.
    QCOMPARE(SettledBySettlements(QStringLiteral("000001")), QStringLiteral("150.00"));
}

// The moc output is included after the class because the Q_OBJECT class is declared in this source
// file and not in a header.
QTEST_MAIN(TestMemberSlipSettlements)
#include "tst_member_slip_settlements.moc"
