// The billing run on a real database: keys and the batch, skipped templates,
// the slip's texts and codes by layout, repricing by age, the checks that
// refuse a run before it writes, a failure midway, a cancel, a full register
// slip keys another station is taking, a template a clerk changes while the
// run prices it and a commit lost on its way or its answer lost.
#include "billing/engine/billing_run.h"
#include "common/clock.h"
#include "common/db.h"
#include "common/sql.h"
#include "common/text_utils.h"
#include "common/unit_of_work.h"
#include "ledger/engine/billing_document_writes.h"
#include "support/commit_relay.h"
#include "support/other_station.h"
#include "support/slip_code_validator.h"
#include "support/test_database.h"

#include <QSemaphore>
#include <mutex>
#include <QSqlDatabase>
#include <QtTest>

namespace {

struct Line {
    const char *account = "00000";
    const char *amount = "0";
    const char *plan = "";
    const char *ward = "";
};

void Template(const char *key, const char *member, const char *type, const char *day, Line l0, Line l1 = {},
              Line l2 = {}, const char *ref = "1")
{
    const Amount total = Amount::fromSql(QString::fromLatin1(l0.amount)) + Amount::fromSql(QString::fromLatin1(l1.amount))
                         + Amount::fromSql(QString::fromLatin1(l2.amount));
    const auto q = [](const char *s) { return QStringLiteral("'") + QString::fromUtf8(s) + QStringLiteral("'"); };
    TestDatabase::Exec(
        QStringLiteral("Insert Into COB_PRE Values (%1, 'A', '001', %2, %3, '004', 'DOC', '2025-01-01', '2025-01-10', "
                       "%4, %5, %6, %7, %8, 'Ativo', 'NÃO RECEBER', 'Mensalidade', "
                       "'MULTA  DE  R$       2,00  APÓS  10/01/2025', 'JUROS  DE  R$       0,03  AO  DIA', '-1', "
                       "%9, %10, %11, %12, %13, %14, %15, %16, %17, %18)")
            .arg(q(key), q(member), q(l0.account), QString::fromLatin1(l0.amount), total.toSql(), q(type), q(day), q(ref),
                 QString::fromLatin1(l1.amount))
            .arg(q(l1.account), QString::fromLatin1(l2.amount), q(l2.account), q(l0.plan), q(l0.ward), q(l1.plan),
                 q(l1.ward), q(l2.plan), q(l2.ward)));
}

BillingRunSettings Settings(const QStringList &keys, int month = 3, const QString &year = QStringLiteral("2025"))
{
    BillingRunSettings s;
    s.month = month;
    s.yearText = year;
    s.templateKeys = keys;
    s.ageReference = QDate(2025, 3, 15);
    return s;
}

struct Recorder {
    QStringList memo;
    QStringList statuses;
    BillingRunHooks hooks()
    {
        BillingRunHooks h;
        h.memo = [this](const QString &line) { memo << line; };
        h.status = [this](const QString &text, int) { statuses << text; };
        return h;
    }
};

QStringList Slips(const char *columns = "ID_COB_CB, REF, LOT")
{
    return TestDatabase::Rows(QStringLiteral("Select %1 From COB_CB Order By ID_COB_CB").arg(QString::fromLatin1(columns)));
}

// A billing run on a station of its own, beside the test's.
struct RunningStation : StationThread {
    explicit RunningStation(const BillingRunSettings &s, const QString &name = QStringLiteral("running_station"))
        : StationThread([this](const QSqlDatabase &db) { result = RunPreBilling(settings, hooks, db); }, name),
          settings(s)
    {
    }
    BillingRunSettings settings;
    BillingRunHooks hooks;
    BillingRunResult result;
};

} // namespace

class TestBillingRun : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void keysBatchAndCodesByLayout();
    void duplicateCheck();
    void slipWrittenDuringTheRunIsSkipped();
    void placeholderMemberNeverBilled();
    void slipTexts();
    void repricingByAge();
    void repricingLooksPlansUpAsTheServerCompares_data();
    void repricingLooksPlansUpAsTheServerCompares();
    void refusedBeforeAnySlip_data();
    void refusedBeforeAnySlip();
    void failureAtTheThirdTemplate();
    void failureDeepInALongList();
    void cancelStopsBeforeTheNextTemplate();
    void nothingToBill_data();
    void nothingToBill();
    void fullRegister();
    void slipTypedShortBlocksNoRun_data();
    void slipTypedShortBlocksNoRun();
    void runNearTheSeriesEndOverBilledTemplates();
    void panelLastLine_data();
    void panelLastLine();
    void waitsForTheKeyAnotherStationIsTaking();
    void anotherStationTakesTheKeyAfterTheRunsLast();
    void keysRunOnPastADeletedSlip();
    void deletedNewestSlipKeepsItsKey_data();
    void deletedNewestSlipKeepsItsKey();
    void runWaitingOnAnotherRunsTemplateSeesItsSlip();
    void twoRunsAtOnceBillEachTemplateOnce();
    void clerksChangeToATemplateBeingRepricedStands();
    void unitHoldsItsTemplateAlone();
    void lostCommit_data();
    void lostCommit();
    void runsOwnSessionLost_data();
    void runsOwnSessionLost();
    void lostAnswerThenTheSlipDeleted_data();
    void lostAnswerThenTheSlipDeleted();
};

void TestBillingRun::initTestCase()
{
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    TestDatabase::Exec(QStringLiteral("Insert Into PMV (ID_PMV, NOM) Values ('001', 'SINDICATO')"));
    TestDatabase::Exec(QStringLiteral(
        "Insert Into TIP_COB (ID_TIP_COB, DES, TIPO, SIT, ID_PMV, CODCED, CODCED_DIG, BAN, AGE, ID_COB_MOE, "
        "ID_COB_MOD, EMI_BOL, TAM_NN, CARTEIRA, ID_SICOB, ID_SITCS, ID_TIPENT) Values "
        "('010', 'RECIBO', '0', '0', '001', '', '', '', '', '', '', '', 0, '', '', '', ''), "
        "('020', 'SICOB', '2', '0', '001', '12345678901', '', '1049', '1234', '9', '2', '9', 11, '', '', '', ''), "
        "('030', 'INATIVO', '2', '1', '001', '12345678901', '', '1049', '1234', '9', '2', '9', 11, '', '', '', ''), "
        "('040', 'INCOMPLETO', '2', '0', '001', '12345678901', '', '1049', '123', '9', '2', '9', 11, '', '', '', ''), "
        "('050', 'GUIA', '1', '0', '001', '12345678901', '', '1049', '', '9', '1', '4', 0, '', '12', '45', '3')"));
    TestDatabase::Exec(QStringLiteral(
        "INSERT INTO ASS (ID_ASS, MAT, NOM, DAT_C, DAT_F, ID_EMP, ASS_SIN, ASS_CLU, ASS_AUT, ASS_APO, STRETCH, SEX, "
        "ID_CADGER, DAT_N) VALUES "
        "('00010', '00010', 'MARIA', CURRENT_DATE, CURRENT_DATE, '00000', 'Sim', 'Não', 'Não', 'Não', 'Sim', "
        "'Feminino', '000000', '1985-01-20'), "
        "('00011', '00011', 'JOAO', CURRENT_DATE, CURRENT_DATE, '00000', 'Sim', 'Não', 'Não', 'Não', 'Sim', "
        "'Masculino', '000000', NULL)"));
    TestDatabase::Exec(QStringLiteral("Insert Into CNV (ID_CNV, DES, ID_PLC, SIT) Values ('001', 'SAUDE', '00200', "
                                      "'Ativo'), ('002', 'ANTIGO', '00200', 'Inativo')"));
    TestDatabase::Exec(QStringLiteral(
        "Insert Into CNV_TBL (ID_CNV, ID_CNV_TBL, PLANO, IDADE_I, IDADE_F, PRE_E, PRE_A) Values "
        "('001', '001', 'Familiar', 39, 43, 180.00, 250.00), ('001', '002', 'Familiar', 44, 48, 200, 300), "
        "('002', '001', 'Familiar', 39, 43, 1, 1)"));
}

void TestBillingRun::init()
{
    TestDatabase::Exec(QStringLiteral("Delete From COB_CB"));
    TestDatabase::Exec(QStringLiteral("Delete From COB_PRE"));
    Clock::Fix(QDateTime(QDate(2025, 3, 15), QTime(10, 0)));
}

void TestBillingRun::cleanup()
{
    Clock::Fix(QDateTime());
}

void TestBillingRun::keysBatchAndCodesByLayout()
{
    TestDatabase::Exec(QStringLiteral("Insert Into COB_CB (ID_COB_CB, TIP) Values ('000119', 'E')"));
    Template("000001", "00010", "010", "10", {"00100", "100"});
    Template("000002", "00011", "020", "20", {"00100", "150"}, {"00300", "10.50"});
    Template("000003", "00010", "010", "10", {"00100", "80"});
    Template("000004", "00010", "050", "10", {"00100", "80"});
    Recorder r;
    const BillingRunResult result = RunPreBilling(Settings({"000001", "000002", "000003", "000004"}), r.hooks());
    QCOMPARE(int(result.outcome), int(BillingRunResult::Outcome::Finished));
    QCOMPARE(result.batch, QStringLiteral("000120"));
    QCOMPARE(result.written, 4);
    QCOMPARE(Slips("ID_COB_CB, REF, LOT, ID_TIP_COB, DAT_E, DAT_V, SLD, NN = ''"),
             (QStringList{"000119||||||0,00|1", "000120|000001|000120|010|15/03/2025|10/03/2025|100,00|1",
                          "000121|000002|000120|020|15/03/2025|20/03/2025|160,50|0",
                          "000122|000003|000120|010|15/03/2025|10/03/2025|80,00|1",
                          "000123|000004|000120|050|15/03/2025|10/03/2025|80,00|1"}));
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From COB_CB Where BAR = '' and CB = '' and "
                                                 "ID_COB_CB in ('000120', '000122', '000123')")),
             QStringLiteral("3"));
    const QStringList coded = TestDatabase::Rows(QStringLiteral("Select BAR, CB From COB_CB Where ID_COB_CB = '000121'"))
                                  .first()
                                  .split(QLatin1Char('|'));
    QCOMPARE(ValidateSlipCodes(coded.at(0), coded.at(1), QDate(2025, 3, 20), Amount::fromCents(16050)), QString());
    QCOMPARE(r.memo.first(), QStringLiteral("Gerando Lote [ 000120 - 15/03/2025 - 10:00:00 ]"));
    QCOMPARE(r.memo.at(1), QStringLiteral("Gerando Boleto para o Associado \"00010\"  -  Boleto  1 de 4 >>> Controle  000120"));
    QCOMPARE(r.statuses.last(),
             QStringLiteral("Gerando Boleto para o Associado \"00010\"  -  Boleto  4 de 4 >>> Controle  000123"));
    QCOMPARE(BatchFinishedLine(result.batch, Clock::Now()), QStringLiteral("Lote [ 000120 ]  Concluído em 15/03/2025 - 10:00:00"));
}

void TestBillingRun::placeholderMemberNeverBilled()
{
    // A template of the placeholder member stays in the list but out of the
    // run: not billed, not counted, and its inactive type refuses nothing.
    Template("000001", "00010", "010", "10", {"00100", "100"});
    Template("000002", "00000", "030", "10", {"00100", "100"});
    Template("000003", "00011", "010", "10", {"00100", "80"});
    Recorder r;
    const BillingRunResult result = RunPreBilling(Settings({"000001", "000002", "000003"}), r.hooks());
    QCOMPARE(int(result.outcome), int(BillingRunResult::Outcome::Finished));
    QCOMPARE(result.written, 2);
    QCOMPARE(Slips("REF, ID_EMPASS"), (QStringList{"000001|00010", "000003|00011"}));
    QCOMPARE(r.statuses.last(),
             QStringLiteral("Gerando Boleto para o Associado \"00011\"  -  Boleto  2 de 2 >>> Controle  000002"));
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From COB_PRE")), QStringLiteral("3"));
}

void TestBillingRun::duplicateCheck()
{
    Template("000001", "00010", "010", "10", {"00100", "100"});
    Template("000002", "00011", "010", "31", {"00100", "50"});
    Recorder first;
    QCOMPARE(RunPreBilling(Settings({"000001", "000002"}), first.hooks()).written, 2);
    TestDatabase::Exec(QStringLiteral("Delete From COB_CB Where REF = '000002'"));
    Recorder second;
    const BillingRunResult again = RunPreBilling(Settings({"000001", "000002"}), second.hooks());
    // The billed template is skipped and takes no key: the other gets the
    // next one, never the deleted slip's.
    QCOMPARE(again.written, 1);
    QCOMPARE(again.batch, QStringLiteral("000003"));
    QCOMPARE(second.memo.first(), QStringLiteral("Registro já lançado em cobrança - 000001"));
    QCOMPARE(Slips(), (QStringList{"000001|000001|000001", "000003|000002|000003"}));
    BillingRunSettings unchecked = Settings({"000001", "000002"});
    unchecked.duplicateCheck = false;
    Recorder third;
    QCOMPARE(RunPreBilling(unchecked, third.hooks()).written, 2);
    QCOMPARE(Slips().size(), 4);
}

void TestBillingRun::slipWrittenDuringTheRunIsSkipped()
{
    Template("000001", "00010", "010", "10", {"00100", "100"});
    Template("000002", "00011", "010", "31", {"00100", "50"});
    // A key listed twice: its second turn finds the slip its first wrote.
    Recorder twice;
    QCOMPARE(RunPreBilling(Settings({"000001", "000001"}), twice.hooks()).written, 1);
    QCOMPARE(twice.memo.last(), QStringLiteral("Registro já lançado em cobrança - 000001"));

    // Another station bills 000002 while the run is at 000001.
    TestDatabase::Exec(QStringLiteral("Delete From COB_CB"));
    int asked = 0;
    Recorder r;
    BillingRunHooks hooks = r.hooks();
    hooks.goOn = [&] {
        if (++asked == 2) {
            TestDatabase::Exec(QStringLiteral("Create Temporary Table OTHER_SLIP As Select * From COB_CB"));
            TestDatabase::Exec(QStringLiteral(
                "Update OTHER_SLIP Set ID_COB_CB = '000900', REF = '000002', DAT_V = '2025-03-31'"));
            TestDatabase::Exec(QStringLiteral("Insert Into COB_CB Select * From OTHER_SLIP"));
            TestDatabase::Exec(QStringLiteral("Drop Temporary Table OTHER_SLIP"));
        }
        return true;
    };
    const BillingRunResult result = RunPreBilling(Settings({"000001", "000002"}), hooks);
    QCOMPARE(result.written, 1);
    QCOMPARE(r.memo.last(), QStringLiteral("Registro já lançado em cobrança - 000002"));
    QCOMPARE(Slips(), (QStringList{"000001|000001|000001", "000900|000002|000001"}));
}

void TestBillingRun::slipTexts()
{
    Template("000001", "00010", "010", "31", {"00100", "100"}, {}, {}, "1");
    Template("000002", "00010", "010", "10", {"00100", "100"}, {}, {}, "0");
    Template("000003", "00010", "010", "30", {"00100", "100"}, {}, {}, "2");
    BillingRunSettings s = Settings({"000001", "000002", "000003"}, 4);
    s.batchMessage = QStringLiteral("PAGUE EM DIA");
    Recorder r;
    QCOMPARE(RunPreBilling(s, r.hooks()).written, 3);
    QCOMPARE(Slips("DAT_V, MSG_SAC, MSG_MULTA, MSG_JUROS"),
             (QStringList{"30/04/2025|Mensalidade - 04 / 2025PAGUE EM DIA|MULTA  DE  R$       2,00  APÓS  30/04/2025|"
                          "JUROS  DE  R$       0,03  AO  DIA",
                          "10/04/2025|Mensalidade - 03 / 2025PAGUE EM DIA|MULTA  DE  R$       2,00  APÓS  10/04/2025|"
                          "JUROS  DE  R$       0,03  AO  DIA",
                          "30/04/2025|Mensalidade - 05 / 2025PAGUE EM DIA|MULTA  DE  R$       2,00  APÓS  30/04/2025|"
                          "JUROS  DE  R$       0,03  AO  DIA"}));
}

void TestBillingRun::repricingByAge()
{
    // Aged 40 on the reference date: line 0 "Familiar"/"Apartamento", line 1 "Enfermaria",
    // both priced from the agreement of line 0's account; line 2 has no plan.
    Template("000001", "00010", "020", "10", {"00200", "100", "Familiar", "Apartamento"},
             {"00300", "50", "Familiar", "Enfermaria"}, {"00400", "5"});
    // No birth date: nothing repriced.
    Template("000002", "00011", "010", "10", {"00200", "100", "Familiar", "Apartamento"});
    BillingRunSettings s = Settings({"000001", "000002"});
    s.reprice = true;
    Recorder r;
    BillingRunHooks hooks = r.hooks();
    QStringList units;
    hooks.beforeSlip = [&units](const QString &key) { units << key; };
    const BillingRunResult result = RunPreBilling(s, hooks);
    QCOMPARE(result.written, 2);
    // Nobody changed the template since the run read it: its repricing is
    // written at the first try, each template's unit run once.
    QCOMPARE(units, (QStringList{"000001", "000002"}));
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select VLR, VLR_1, VLR_2, SLD From COB_PRE Order By ID_COB_PRE")),
             (QStringList{"250,00|180,00|5,00|435,00", "100,00|0,00|0,00|100,00"}));
    QCOMPARE(Slips("REF, VLR, VLR_1, VLR_2, SLD"),
             (QStringList{"000001|250,00|180,00|5,00|435,00", "000002|100,00|0,00|0,00|100,00"}));
    QVERIFY(r.memo.contains(
        QStringLiteral("     Mudança no valor baseada em Tabela de Preços de Convênios [PLC 00200] de 100,00 por 250,00")));
    QVERIFY(r.memo.contains(
        QStringLiteral("     Mudança no valor baseada em Tabela de Preços de Convênios [PLC_1 00300] de 50,00 por 180,00")));
    QVERIFY(r.memo.contains(
        QStringLiteral("     Mudança no valor baseada em Tabela de Preços de Convênios = TOTAL de 155,00 por 435,00")));
    const QStringList coded = TestDatabase::Rows(QStringLiteral("Select BAR, CB From COB_CB Where REF = '000001'"))
                                  .first()
                                  .split(QLatin1Char('|'));
    QCOMPARE(ValidateSlipCodes(coded.at(0), coded.at(1), QDate(2025, 3, 10), Amount::fromCents(43500)), QString());
    // A second run prices the same: the template is not written again.
    TestDatabase::Exec(QStringLiteral("Delete From COB_CB"));
    Recorder again;
    QCOMPARE(RunPreBilling(s, again.hooks()).written, 2);
    QVERIFY(!again.memo.join(QLatin1Char('\n')).contains(QStringLiteral("TOTAL de")));
}

void TestBillingRun::repricingLooksPlansUpAsTheServerCompares_data()
{
    QTest::addColumn<QString>("member");
    QTest::addColumn<QString>("plan");
    QTest::addColumn<QString>("ward");
    QTest::addColumn<QString>("priced");
    // MARIA is 40: the band of 39 to 43 of the active agreement of account 00200.
    QTest::newRow("plan as stored") << "00010" << "Familiar" << "Apartamento" << "250,00";
    QTest::newRow("plan in capitals, trailing blank") << "00010" << "FAMILIAR " << "Enfermaria" << "180,00";
    QTest::newRow("plan with an accent") << "00010" << "Famíliar" << "Apartamento" << "250,00";
    QTest::newRow("plan without a table") << "00010" << "Individual" << "Apartamento" << "100,00";
    QTest::newRow("member without birth date") << "00011" << "Familiar" << "Apartamento" << "100,00";
    QTest::newRow("member not registered") << "00099" << "Familiar" << "Apartamento" << "100,00";
}

void TestBillingRun::repricingLooksPlansUpAsTheServerCompares()
{
    QFETCH(QString, member);
    QFETCH(QString, plan);
    QFETCH(QString, ward);
    QFETCH(QString, priced);
    const QByteArray m = member.toUtf8(), p = plan.toUtf8(), w = ward.toUtf8();
    // Two templates: the price tables read once serve both alike.
    Template("000001", m.constData(), "010", "10", {"00200", "100", p.constData(), w.constData()});
    Template("000002", m.constData(), "010", "11", {"00200", "100", p.constData(), w.constData()});
    BillingRunSettings s = Settings({"000001", "000002"});
    s.reprice = true;
    Recorder r;
    QCOMPARE(RunPreBilling(s, r.hooks()).written, 2);
    QCOMPARE(Slips("REF, VLR"), (QStringList{"000001|" + priced, "000002|" + priced}));
}

void TestBillingRun::refusedBeforeAnySlip_data()
{
    QTest::addColumn<QString>("secondType");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("message");
    QTest::newRow("inactive type") << "030" << "2025" << "Tipo de Cobrança selecionada está Inativa! Favor verificar. 000002";
    QTest::newRow("incomplete type") << "040" << "2025"
                                     << "Parametros do Tipo de Cobrança incompletos! Favor verificar. 000002";
    QTest::newRow("year of three digits") << "020" << "202 " << "Ano inválido! Favor verificar.";
    QTest::newRow("year before 2000") << "020" << "1999" << "Ano inválido! Favor verificar.";
}

void TestBillingRun::refusedBeforeAnySlip()
{
    QFETCH(QString, secondType);
    QFETCH(QString, year);
    QFETCH(QString, message);
    Template("000001", "00010", "020", "10", {"00100", "100"});
    Template("000002", "00010", secondType.toLatin1().constData(), "10", {"00100", "100"});
    Recorder r;
    bool started = false;
    BillingRunHooks hooks = r.hooks();
    hooks.started = [&started] { started = true; };
    const BillingRunResult result = RunPreBilling(Settings({"000001", "000002"}, 3, year), hooks);
    QCOMPARE(int(result.outcome), int(BillingRunResult::Outcome::Refused));
    QCOMPARE(result.message, message);
    QVERIFY(!started);
    QVERIFY(Slips().isEmpty());
}

void TestBillingRun::failureAtTheThirdTemplate()
{
    for (const char *key : {"000001", "000002", "000003", "000004"})
        Template(key, "00010", "020", "10", {"00200", "100", "Familiar", "Apartamento"});
    BillingRunSettings s = Settings({"000001", "000002", "000003", "000004"});
    s.reprice = true;
    Recorder r;
    BillingRunHooks hooks = r.hooks();
    hooks.beforeSlip = [](const QString &key) {
        if (key == QLatin1String("000003"))
            RunSql(QStringLiteral("Insert Into NO_SUCH_TABLE Values (1)"));
    };
    const BillingRunResult result = RunPreBilling(s, hooks);
    QCOMPARE(int(result.outcome), int(BillingRunResult::Outcome::Stopped));
    QVERIFY(!result.message.isEmpty());
    QCOMPARE(result.written, 2);
    QCOMPARE(Slips(), (QStringList{"000001|000001|000001", "000002|000002|000001"}));
    // The third template's repricing went with its slip.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select SLD From COB_PRE Order By ID_COB_PRE")),
             (QStringList{"250,00", "250,00", "100,00", "100,00"}));
    QCOMPARE(BatchInterruptedLine(result.batch, result.written, Clock::Now()),
             QStringLiteral("Lote [ 000001 ]  Interrompido em 15/03/2025 - 10:00:00 - 2 boleto(s) gravado(s)"));
    // After the server's text: what was stored, where the run stopped and how
    // to go on without billing anyone twice.
    QVERIFY2(result.message.endsWith(
                 QStringLiteral("\n\nGeração interrompida: 2 boleto(s) gravado(s) no Lote Nº 000001.\nÚltima "
                                "Pré-Cobrança cobrada: 000002 (associado 00010).\nPrimeira Pré-Cobrança a cobrar: "
                                "000003.\nPara continuar sem cobrar ninguém duas vezes, gere novamente com "
                                "\"Verificar Duplicidade de Boletos\" marcado: as Pré-Cobranças já cobradas no mês "
                                "são puladas.")),
             qPrintable(result.message));
    // Had the third template's commit gone unanswered, its slip may be stored.
    QCOMPARE(BillingRunStoppedText(result, QStringLiteral("000003"), true),
             QStringLiteral("Geração interrompida: não foi possível confirmar se o último boleto foi gravado.\nAntes "
                            "dele: 2 boleto(s) gravado(s) no Lote Nº 000001.\nÚltima Pré-Cobrança cobrada: 000002 "
                            "(associado 00010).\nPrimeira Pré-Cobrança a cobrar: 000003 (o boleto dela pode já estar "
                            "gravado).\nPara continuar sem cobrar ninguém duas vezes, gere novamente com \"Verificar "
                            "Duplicidade de Boletos\" marcado: as Pré-Cobranças já cobradas no mês são puladas, "
                            "também a não confirmada se o boleto dela foi gravado."));
    for (const QString &row : TestDatabase::Rows(QStringLiteral("Select BAR, CB, DAT_V, SLD From COB_CB"))) {
        const QStringList c = row.split(QLatin1Char('|'));
        QCOMPARE(ValidateSlipCodes(c.at(0), c.at(1), DateFromText(c.at(2)), Amount::fromText(c.at(3))), QString());
    }
}

// A failure deep in a long list keeps every slip before the failing template
// and nothing after it, repricing included.
void TestBillingRun::failureDeepInALongList()
{
    QStringList keys;
    for (int k = 1; k <= 60; ++k) {
        const QByteArray key = QStringLiteral("%1").arg(k, 6, 10, QLatin1Char('0')).toLatin1();
        Template(key.constData(), "00010", "020", "10", {"00200", "100", "Familiar", "Apartamento"});
        keys << QString::fromLatin1(key);
    }
    BillingRunSettings s = Settings(keys);
    s.reprice = true;
    Recorder r;
    BillingRunHooks hooks = r.hooks();
    hooks.beforeSlip = [](const QString &key) {
        if (key == QLatin1String("000033"))
            RunSql(QStringLiteral("Insert Into NO_SUCH_TABLE Values (1)"));
    };
    const BillingRunResult result = RunPreBilling(s, hooks);
    QCOMPARE(int(result.outcome), int(BillingRunResult::Outcome::Stopped));
    QCOMPARE(result.written, 32);
    QVERIFY2(result.message.contains(QStringLiteral("NO_SUCH_TABLE"), Qt::CaseInsensitive), qPrintable(result.message));
    QCOMPARE(result.batch, QStringLiteral("000001"));
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Concat(Count(*), '|', Min(REF), '|', Max(REF), '|', "
                                                 "Count(Distinct ID_COB_CB), '|', Min(LOT), '|', Max(LOT)) From COB_CB")),
             QStringLiteral("32|000001|000032|32|000001|000001"));
    // Repriced up to the last slip written, not beyond.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Group_Concat(Distinct SLD Order By SLD) From COB_PRE Where "
                                                 "ID_COB_PRE <= '000032'")),
             QStringLiteral("250.00"));
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Group_Concat(Distinct SLD Order By SLD) From COB_PRE Where "
                                                 "ID_COB_PRE > '000032'")),
             QStringLiteral("100.00"));
    // The hooks heard of each slip once, in order.
    QCOMPARE(r.statuses.size(), 32);
    QVERIFY(r.statuses.last().endsWith(QStringLiteral("Boleto  32 de 60 >>> Controle  000032")));
}

void TestBillingRun::cancelStopsBeforeTheNextTemplate()
{
    Template("000001", "00010", "010", "10", {"00100", "100"});
    Template("000002", "00010", "010", "10", {"00100", "100"});
    Recorder r;
    BillingRunHooks hooks = r.hooks();
    int asked = 0;
    hooks.goOn = [&asked] { return ++asked < 2; };
    const BillingRunResult result = RunPreBilling(Settings({"000001", "000002"}), hooks);
    QCOMPARE(int(result.outcome), int(BillingRunResult::Outcome::Finished));
    QCOMPARE(result.written, 1);
}

void TestBillingRun::nothingToBill_data()
{
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QString>("message");
    QTest::newRow("list not searched") << QStringList() << kNoTemplateListedMessage;
    QTest::newRow("placeholder member only") << QStringList{"000002"} << kNoBillableTemplateMessage;
}

// A run with nothing to bill is refused before it starts: it never reaches
// the end of a run, whose message tells of slips written.
void TestBillingRun::nothingToBill()
{
    QFETCH(QStringList, listed);
    QFETCH(QString, message);
    Template("000002", "00000", "010", "10", {"00100", "100"});
    Recorder r;
    BillingRunHooks hooks = r.hooks();
    bool started = false;
    hooks.started = [&started] { started = true; };
    const BillingRunResult result = RunPreBilling(Settings(listed), hooks);
    QCOMPARE(int(result.outcome), int(BillingRunResult::Outcome::Refused));
    QCOMPARE(result.message, message);
    QVERIFY(!started);
    QVERIFY(r.memo.isEmpty());
    QCOMPARE(result.written, 0);
    QVERIFY(Slips().isEmpty());
}

void TestBillingRun::fullRegister()
{
    TestDatabase::Exec(QStringLiteral("Insert Into COB_CB (ID_COB_CB, TIP) Values ('999999', 'E')"));
    Template("000001", "00010", "010", "10", {"00100", "100"});
    Recorder r;
    const BillingRunResult result = RunPreBilling(Settings({"000001"}), r.hooks());
    QCOMPARE(int(result.outcome), int(BillingRunResult::Outcome::Stopped));
    QVERIFY(result.registerFull);
    QCOMPARE(result.written, 0);
    QCOMPARE(Slips().size(), 1);
}

void TestBillingRun::slipTypedShortBlocksNoRun_data()
{
    QTest::addColumn<int>("mark"); // the series' mark (0: none, as in a database older than the marks)
    QTest::newRow("no mark") << 0;
    QTest::newRow("the mark at the short key, as an import left it") << 77;
}

void TestBillingRun::slipTypedShortBlocksNoRun()
{
    // A slip typed as "77" below padded slips: "77" sorts above "000090", and
    // the run's block began at 000078, every key of it stored.
    QFETCH(int, mark);
    QString slips = QStringLiteral("('77', 'E')");
    for (int i = 78; i <= 90; ++i)
        slips += QStringLiteral(", ('%1', 'E')").arg(i, 6, 10, QLatin1Char('0'));
    TestDatabase::Exec(QStringLiteral("Insert Into COB_CB (ID_COB_CB, TIP) Values ") + slips);
    if (mark > 0)
        TestDatabase::Exec(QStringLiteral("Insert Into ORBEX_NUMERACAO (TAB, COL, ESC, ULT) Values ('COB_CB', "
                                          "'ID_COB_CB', '', %1)")
                               .arg(mark));
    Template("000001", "00010", "010", "10", {"00100", "100"});
    Template("000002", "00011", "010", "10", {"00100", "50"});
    Recorder r;
    const BillingRunResult result = RunPreBilling(Settings({"000001", "000002"}), r.hooks());
    QCOMPARE(int(result.outcome), int(BillingRunResult::Outcome::Finished));
    QCOMPARE(result.written, 2);
    QCOMPARE(result.batch, QStringLiteral("000091"));
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_COB_CB, REF From COB_CB Where REF <> '' Order By 1")),
             (QStringList{"000091|000001", "000092|000002"}));
}

// Run again with the duplicate check over 300 templates of which 299 are
// billed, the series near its end: the run claims the one number it writes,
// and the series goes on after it rather than end.
void TestBillingRun::runNearTheSeriesEndOverBilledTemplates()
{
    QString templates;
    QString slips;
    QStringList keys;
    for (int i = 1; i <= 300; ++i) {
        const QString key = QString::number(i).rightJustified(6, QLatin1Char('0'));
        keys << key;
        templates += QStringLiteral("%1(%2, 'A', '001', '00010', '00100', '004', 'DOC', '2025-01-01', '2025-01-10', "
                                    "100, 100, '010', '10', '1', 'Ativo')")
                         .arg(i == 1 ? QString() : QStringLiteral(", "), SqlQuote(key));
        // The first template of the list still to bill, the rest billed.
        if (i > 1)
            slips += QStringLiteral("%1(%2, 'A', %3, '2025-03-10')")
                         .arg(i == 2 ? QString() : QStringLiteral(", "), SqlQuote(key), SqlQuote(key));
    }
    TestDatabase::Exec(QStringLiteral("Insert Into COB_PRE (ID_COB_PRE, TIP, ID_PMV, ID_EMPASS, ID_PLC, ID_TIP_DOC, "
                                      "DOC, DAT_I, DAT_V, VLR, SLD, ID_TIP_COB, DIA_V, REF, STATUS) Values ")
                       + templates);
    TestDatabase::Exec(QStringLiteral("Insert Into COB_CB (ID_COB_CB, TIP, REF, DAT_V) Values ") + slips);
    TestDatabase::Exec(QStringLiteral("Insert Into ORBEX_NUMERACAO (TAB, COL, ESC, ULT) Values ('COB_CB', "
                                      "'ID_COB_CB', '', 999900)"));
    Recorder r;
    BillingRunSettings settings = Settings(keys);
    settings.duplicateCheck = true;
    const BillingRunResult result = RunPreBilling(settings, r.hooks());
    QCOMPARE(int(result.outcome), int(BillingRunResult::Outcome::Finished));
    QCOMPARE(result.written, 1);
    QCOMPARE(result.alreadyBilled, 299);
    QCOMPARE(result.batch, QStringLiteral("999901"));
    // The next single slip is saved after it.
    QString key;
    try {
        RunUnitOfWork([&] {
            key = NextKey(QStringLiteral("COB_CB"), QStringLiteral("ID_COB_CB"), 6);
            RunSql(QStringLiteral("Insert Into COB_CB (ID_COB_CB, TIP) Values (") + SqlQuote(key)
                   + QStringLiteral(", 'A')"));
        });
    } catch (const KeyRangeFull &) {
        QFAIL("the next single slip found the series full");
    }
    QCOMPARE(key, QStringLiteral("999902"));
}

void TestBillingRun::panelLastLine_data()
{
    QTest::addColumn<QString>("batch");
    QTest::addColumn<int>("written");
    QTest::addColumn<bool>("finished");
    QTest::addColumn<QString>("line");
    QTest::newRow("finished with its lot")
        << "000120" << 4 << true << "Lote [ 000120 ]  Concluído em 15/03/2025 - 10:00:00";
    QTest::newRow("finished with nothing written")
        << "" << 0 << true << "Nenhum lote gerado  -  Concluído em 15/03/2025 - 10:00:00";
    QTest::newRow("interrupted after two slips")
        << "000120" << 2 << false << "Lote [ 000120 ]  Interrompido em 15/03/2025 - 10:00:00 - 2 boleto(s) gravado(s)";
    QTest::newRow("interrupted before the first slip")
        << "" << 0 << false << "Nenhum lote gerado  -  Interrompido em 15/03/2025 - 10:00:00 - nenhum boleto gravado";
}

// The run panel's closing line names the lot the run made, or says it made
// none: never an empty "Lote [  ]".
void TestBillingRun::panelLastLine()
{
    QFETCH(QString, batch);
    QFETCH(int, written);
    QFETCH(bool, finished);
    QFETCH(QString, line);
    const QDateTime at(QDate(2025, 3, 15), QTime(10, 0, 0));
    QCOMPARE(finished ? BatchFinishedLine(batch, at) : BatchInterruptedLine(batch, written, at), line);
}

// Another station writing a slip at the key the run claimed (typed in by
// hand, the series' mark left as it was) holds the key's lock: the run waits
// for it, and its slip takes the next key of its block.
void TestBillingRun::waitsForTheKeyAnotherStationIsTaking()
{
    Template("000001", "00010", "010", "10", {"00100", "100"});
    RunningStation running(Settings({"000001"}));
    OtherStation other;
    QVERIFY(other.db().transaction());
    RunSql(QStringLiteral("Select Max(ID_COB_CB) From COB_CB for update"), other.db());
    RunSql(QStringLiteral("Insert Into COB_CB (ID_COB_CB, TIP) Values ('000001', 'E')"), other.db());
    running.start();
    // The other station ends whatever was seen, so the run finishes.
    QVERIFY(other.CommitOnceAnotherWaitsIn(QStringLiteral("%Insert Into COB_CB%")));
    QVERIFY(running.wait(60000));
    QCOMPARE(int(running.result.outcome), int(BillingRunResult::Outcome::Finished));
    QCOMPARE(running.result.written, 1);
    QCOMPARE(Slips("ID_COB_CB, REF"), (QStringList{"000001|", "000002|000001"}));
}

// The run takes no locking read for a key: each slip goes at the next key of
// the block the run claimed. Another station that wrote that key by hand
// (here still uncommitted when the run inserts) makes the run wait, then
// take the block's next key, its codes built from that key.
void TestBillingRun::anotherStationTakesTheKeyAfterTheRunsLast()
{
    for (const char *key : {"000001", "000002", "000003"})
        Template(key, "00010", "020", "10", {"00200", "100", "Familiar", "Apartamento"});
    BillingRunSettings s = Settings({"000001", "000002", "000003"});
    s.reprice = true;
    RunningStation running(s);
    QSemaphore atSecond, goOn;
    // The unit that meets the other station's key is tried again: only its
    // first attempt pauses.
    bool paused = false;
    running.hooks.beforeSlip = [&](const QString &key) {
        if (key == QLatin1String("000002") && !std::exchange(paused, true)) {
            atSecond.release();
            goOn.tryAcquire(1, 60000);
        }
    };
    OtherStation other;
    running.start();
    QVERIFY(atSecond.tryAcquire(1, 60000));
    // The run wrote 000001, read its second template and is about to insert.
    QVERIFY(other.db().transaction());
    QCOMPARE(RunSql(QStringLiteral("Select Max(ID_COB_CB) From COB_CB for update"), other.db()).next(), true);
    RunSql(QStringLiteral("Insert Into COB_CB (ID_COB_CB, TIP) Values ('000002', 'E')"), other.db());
    goOn.release();
    QVERIFY(other.CommitOnceAnotherWaitsIn(QStringLiteral("%Insert Into COB_CB%")));
    QVERIFY(running.wait(60000));
    QCOMPARE(int(running.result.outcome), int(BillingRunResult::Outcome::Finished));
    QCOMPARE(running.result.written, 3);
    QCOMPARE(Slips("ID_COB_CB, REF, LOT, TIP"),
             (QStringList{"000001|000001|000001|A", "000002|||E", "000003|000002|000001|A", "000004|000003|000001|A"}));
    // The second template was repriced once, with the slip that landed.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select SLD From COB_PRE Order By ID_COB_PRE")),
             (QStringList{"250,00", "250,00", "250,00"}));
    for (const QString &row :
         TestDatabase::Rows(QStringLiteral("Select BAR, CB, DAT_V, SLD, NN From COB_CB Where TIP = 'A'"))) {
        const QStringList c = row.split(QLatin1Char('|'));
        QCOMPARE(ValidateSlipCodes(c.at(0), c.at(1), DateFromText(c.at(2)), Amount::fromText(c.at(3))), QString());
    }
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(Distinct NN) From COB_CB Where TIP = 'A'")),
             QStringLiteral("3"));
}

// Between two of the run's slips another station types two slips in by hand
// at keys the run claimed, and deletes the first: the run keeps to its own
// keys, passing over the one a slip holds, and its last goes after them all.
void TestBillingRun::keysRunOnPastADeletedSlip()
{
    Template("000001", "00010", "010", "10", {"00100", "100"});
    Template("000002", "00010", "010", "10", {"00100", "100"});
    Template("000003", "00010", "010", "10", {"00100", "100"});
    int asked = 0;
    BillingRunHooks hooks;
    hooks.goOn = [&] {
        if (++asked == 2) {
            TestDatabase::Exec(
                QStringLiteral("Insert Into COB_CB (ID_COB_CB, TIP) Values ('000002', 'E'), ('000003', 'E')"));
            TestDatabase::Exec(QStringLiteral("Delete From COB_CB Where ID_COB_CB = '000002'"));
        }
        return true;
    };
    QCOMPARE(RunPreBilling(Settings({"000001", "000002", "000003"}), hooks).written, 3);
    QCOMPARE(Slips("ID_COB_CB, REF, LOT"), (QStringList{"000001|000001|000001", "000002|000002|000001", "000003||",
                                                        "000004|000003|000001"}));
}

// Another station saves a slip and deletes it (the newest): its key follows
// the run's block, and neither the run's next slip nor a later save takes
// it, whether the deletion came between two of the run's units or after the
// run's reading.
void TestBillingRun::deletedNewestSlipKeepsItsKey_data()
{
    QTest::addColumn<bool>("afterTheReading");
    QTest::newRow("between two slips") << false;
    QTest::newRow("after the run's reading") << true;
}

void TestBillingRun::deletedNewestSlipKeepsItsKey()
{
    QFETCH(bool, afterTheReading);
    Template("000001", "00010", "010", "10", {"00100", "100"});
    Template("000002", "00010", "010", "10", {"00100", "100"});
    OtherStation other;
    const auto saveAndDelete = [&] {
        RunUnitOfWork(
            [&] {
                const QString key = NextKey(QStringLiteral("COB_CB"), QStringLiteral("ID_COB_CB"), 6, {}, other.db());
                QCOMPARE(key, QStringLiteral("000003"));
                RunSql(QStringLiteral("Insert Into COB_CB (ID_COB_CB, TIP) Values ('000003', 'E')"), other.db());
            },
            other.db());
        RunSql(QStringLiteral("Delete From COB_CB Where ID_COB_CB = '000003'"), other.db());
    };
    int asked = 0;
    bool done = false;
    BillingRunHooks hooks;
    hooks.goOn = [&] {
        if (++asked == 2 && !afterTheReading)
            saveAndDelete();
        return true;
    };
    hooks.beforeSlip = [&](const QString &key) {
        if (key == QLatin1String("000002") && afterTheReading && !std::exchange(done, true))
            saveAndDelete();
    };
    QCOMPARE(RunPreBilling(Settings({"000001", "000002"}), hooks).written, 2);
    QCOMPARE(Slips("ID_COB_CB, REF, LOT"), (QStringList{"000001|000001|000001", "000002|000002|000001"}));
    QCOMPARE(PeekNextKey(QStringLiteral("COB_CB"), QStringLiteral("ID_COB_CB"), 6), QStringLiteral("000004"));
}

// Another station bills a template under its lock as a run does (here at a
// key of its own, so the run's key does not collide with it and undo the
// run's unit), and commits while the run waits for that lock: the run, once
// it has the lock, finds the slip, passes the template over and counts it as
// billed already.
void TestBillingRun::runWaitingOnAnotherRunsTemplateSeesItsSlip()
{
    Template("000001", "00010", "020", "10", {"00100", "100"});
    Template("000002", "00011", "020", "10", {"00100", "50"});
    OtherStation other;
    QVERIFY(other.db().transaction());
    QVERIFY(RunSql(QStringLiteral("Select * From COB_PRE Where ID_COB_PRE = '000001' for update"), other.db()).next());
    RunSql(QStringLiteral("Insert Into COB_CB (ID_COB_CB, TIP, REF, DAT_V) Values ('000900', 'A', '000001', "
                          "'2025-03-10')"),
           other.db());
    RunningStation running(Settings({"000001", "000002"}));
    QStringList memo;
    running.hooks.memo = [&memo](const QString &line) { memo << line; };
    running.start();
    // Committed only once the run's reading waits for the lock, so whatever
    // that reading answers before the lock has been answered. The server
    // waits for a row lock taken through the primary key while it plans the
    // statement, before the transaction is listed as waiting: the session's
    // statement is what shows it, held for a moment to be sure it waits.
    const auto runWaits = [] {
        return TestDatabase::Scalar(QStringLiteral("Select Count(*) From information_schema.PROCESSLIST Where "
                                                   "DB = Database() and INFO Like 'Select COB_PRE.*%for update' "
                                                   "and TIME_MS > 300"))
               == QLatin1String("1");
    };
    QVERIFY(QTest::qWaitFor(runWaits, 60000));
    QVERIFY(other.db().commit());
    other.close();
    QVERIFY(running.wait(60000));
    QCOMPARE(int(running.result.outcome), int(BillingRunResult::Outcome::Finished));
    QCOMPARE(running.result.written, 1);
    QCOMPARE(running.result.alreadyBilled, 1);
    QCOMPARE(memo.first(), QStringLiteral("Registro já lançado em cobrança - 000001"));
    // The run claimed its keys before the other station's slip was committed,
    // by hand at a key of its own: they start at the first.
    QCOMPARE(Slips("ID_COB_CB, REF, LOT"), (QStringList{"000001|000002|000001", "000900|000001|"}));
}

// Two stations start the run over the same templates at the same instant,
// round after round, the templates' amounts changed between rounds: each
// template gets one slip of the month, carrying its amount of the round; each
// station's summary tells what it wrote and passed over, and the two add up.
void TestBillingRun::twoRunsAtOnceBillEachTemplateOnce()
{
    // A few hundred templates keep the suite quick; a longer confirmation
    // sets ORBEX_TWO_RUNS_TEMPLATES and ORBEX_TWO_RUNS_ROUNDS (a round a month).
    const auto fromEnvironment = [](const char *name, int fallback, int most) {
        bool ok = false;
        const int value = qEnvironmentVariableIntValue(name, &ok);
        return ok && value > 0 ? qMin(value, most) : fallback;
    };
    const int kTemplates = fromEnvironment("ORBEX_TWO_RUNS_TEMPLATES", 300, 99999);
    const int kRounds = fromEnvironment("ORBEX_TWO_RUNS_ROUNDS", 4, 12);
    QStringList keys;
    for (int k = 1; k <= kTemplates; ++k) {
        keys << QString::number(k).rightJustified(6, QLatin1Char('0'));
        Template(qPrintable(keys.last()), k % 2 ? "00010" : "00011", "020", "10", {"00100", "100"});
    }
    // A run left behind long ago: both runs of the first round find it as they start.
    TestDatabase::Exec(QStringLiteral("Insert Into ORBEX_EXECUCOES (ID, SERIE, DAT) Values ('run-left-behind', 3, "
                                      "Now() - Interval 40 Day)"));
    const UnitOfWorkRetries before = UnitOfWorkRetryCount();
    for (int round = 0; round < kRounds; ++round) {
        const int month = round + 1;
        RunningStation one(Settings(keys, month), QStringLiteral("station_one"));
        RunningStation two(Settings(keys, month), QStringLiteral("station_two"));
        // Each run takes its first template only once the other's checks passed too.
        QSemaphore oneReady, twoReady;
        one.hooks.started = [&] {
            oneReady.release();
            twoReady.tryAcquire(1, 60000);
        };
        two.hooks.started = [&] {
            twoReady.release();
            oneReady.tryAcquire(1, 60000);
        };
        int passedOverOne = 0, passedOverTwo = 0;
        one.hooks.memo = [&](const QString &line) { passedOverOne += line.startsWith(QStringLiteral("Registro já")); };
        two.hooks.memo = [&](const QString &line) { passedOverTwo += line.startsWith(QStringLiteral("Registro já")); };
        one.start();
        two.start();
        QVERIFY(one.wait(300000));
        QVERIFY(two.wait(300000));
        const QString where = QStringLiteral(" From COB_CB Where TIP = 'A' and DAT_V = '2025-%1-10'")
                                  .arg(month, 2, 10, QLatin1Char('0'));
        const QString info = QStringLiteral("round %1: %2 + %3 written, %4 + %5 passed over")
                                 .arg(round)
                                 .arg(one.result.written)
                                 .arg(two.result.written)
                                 .arg(one.result.alreadyBilled)
                                 .arg(two.result.alreadyBilled);
        qInfo("%s", qPrintable(info));
        QVERIFY2(one.result.outcome == BillingRunResult::Outcome::Finished, qPrintable(one.result.message));
        QVERIFY2(two.result.outcome == BillingRunResult::Outcome::Finished, qPrintable(two.result.message));
        // One slip of the month per template, none doubled.
        QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*)") + where), QString::number(kTemplates));
        QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(Distinct REF)") + where),
                 QString::number(kTemplates));
        // Each slip carries its template's amount of the round.
        QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*)") + where + QStringLiteral(" and VLR <> ")
                                      + QString::number(100 + round)),
                 QStringLiteral("0"));
        // Each summary is true: what it wrote is in its batch, and every
        // template it did not write it passed over, memo line and count.
        QVERIFY2(one.result.written + one.result.alreadyBilled == kTemplates, qPrintable(info));
        QVERIFY2(two.result.written + two.result.alreadyBilled == kTemplates, qPrintable(info));
        QVERIFY2(one.result.written + two.result.written == kTemplates, qPrintable(info));
        QCOMPARE(passedOverOne, one.result.alreadyBilled);
        QCOMPARE(passedOverTwo, two.result.alreadyBilled);
        for (const RunningStation *station : {&one, &two})
            if (station->result.written > 0)
                QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*)") + where + QStringLiteral(" and LOT = ")
                                              + SqlQuote(station->result.batch)),
                         QString::number(station->result.written));
        // No key, and so no our number, taken twice.
        QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(Distinct NN) From COB_CB")),
                 QString::number(kTemplates * (round + 1)));
        TestDatabase::Exec(QStringLiteral("Update COB_PRE Set VLR = VLR + 1, SLD = SLD + 1"));
    }
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From COB_CB")),
             QString::number(kTemplates * kRounds));
    // The two runs took their numbers a block at a time: neither deadlocked
    // with the other nor took a number the other had.
    const UnitOfWorkRetries after = UnitOfWorkRetryCount();
    QCOMPARE(after.lockConflicts - before.lockConflicts, 0);
    QCOMPARE(after.duplicateKeys - before.duplicateKeys, 0);
    // The run left behind long ago is gone.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From ORBEX_EXECUCOES Where ID = 'run-left-behind'")),
             QStringLiteral("0"));
}

// A clerk saves a change to a template as the run reaches it: the run's
// repricing is not written over the clerk's change; the template is priced,
// and its slip written, as it stands after the change.
void TestBillingRun::clerksChangeToATemplateBeingRepricedStands()
{
    Template("000001", "00010", "020", "10", {"00200", "100", "Familiar", "Apartamento"});
    BillingRunSettings s = Settings({"000001"});
    s.reprice = true;
    RunningStation running(s);
    QStringList memo;
    running.hooks.memo = [&memo](const QString &line) { memo << line; };
    int units = 0;
    running.hooks.beforeSlip = [&units](const QString &) { ++units; };
    OtherStation clerk;
    // The clerk's save holds the row when the run reads it: the run's reading
    // waits for the save and reads the row as the save left it.
    QVERIFY(clerk.db().transaction());
    RunSql(QStringLiteral("Update COB_PRE Set INTERN = 'Enfermaria', MSG_SAC = 'Mensalidade de março' Where "
                          "ID_COB_PRE = '000001'"),
           clerk.db());
    running.start();
    QVERIFY(clerk.CommitOnceAnotherWaitsIn(QStringLiteral("Select COB_PRE.*%")));
    QVERIFY(running.wait(60000));
    QCOMPARE(int(running.result.outcome), int(BillingRunResult::Outcome::Finished));
    QCOMPARE(running.result.written, 1);
    QCOMPARE(units, 1);
    // Priced by the ward the clerk saved (180,00), not the one the run first read (250,00).
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select INTERN, MSG_SAC, VLR, SLD From COB_PRE")),
             (QStringList{"Enfermaria|Mensalidade de março|180,00|180,00"}));
    QCOMPARE(Slips("ID_COB_CB, VLR, SLD, Left(MSG_SAC, 20)"),
             (QStringList{"000001|180,00|180,00|Mensalidade de março"}));
    QVERIFY(memo.contains(
        QStringLiteral("     Mudança no valor baseada em Tabela de Preços de Convênios = TOTAL de 100,00 por 180,00")));
}

// From its reading to its slip's commit a unit holds the template it bills,
// so a clerk's save of it waits; the member and the slips stay free.
void TestBillingRun::unitHoldsItsTemplateAlone()
{
    Template("000001", "00010", "020", "10", {"00200", "100", "Familiar", "Apartamento"});
    BillingRunSettings s = Settings({"000001"});
    s.reprice = true;
    RunningStation running(s);
    QSemaphore atSlip, goOn;
    running.hooks.beforeSlip = [&](const QString &) {
        atSlip.release();
        goOn.tryAcquire(1, 60000);
    };
    OtherStation clerk;
    RunSql(QStringLiteral("Set Session innodb_lock_wait_timeout = 1"), clerk.db());
    running.start();
    QVERIFY(atSlip.tryAcquire(1, 60000));
    const auto held = [&](const QString &select) {
        try {
            RunSql(QStringLiteral("Start Transaction"), clerk.db());
            RunSql(select + QStringLiteral(" for update"), clerk.db());
            RunSql(QStringLiteral("Rollback"), clerk.db());
            return false;
        } catch (const DbError &e) {
            RunSql(QStringLiteral("Rollback"), clerk.db());
            return e.isLockConflict();
        }
    };
    QVERIFY(held(QStringLiteral("Select * From COB_PRE Where ID_COB_PRE = '000001'")));
    QVERIFY(!held(QStringLiteral("Select * From ASS Where ID_ASS = '00010'")));
    QVERIFY(!held(QStringLiteral("Select Max(ID_COB_CB) From COB_CB")));
    goOn.release();
    QVERIFY(running.wait(60000));
    QCOMPARE(running.result.written, 1);
    QVERIFY(!held(QStringLiteral("Select * From COB_PRE Where ID_COB_PRE = '000001'")));
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select SLD From COB_PRE")), (QStringList{"250,00"}));
}

void TestBillingRun::lostCommit_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("written");
    QTest::addColumn<int>("stored"); // slips on the server
    QTest::addColumn<QStringList>("totals");
    QTest::addColumn<QString>("message"); // the stop's opening; empty: the run finished
    QTest::addColumn<QString>("where");   // the stop's ending: where the run stands
    // The slip landed: the run looks it up and goes on to the next template.
    QTest::newRow("answer lost after the commit")
        << int(CommitRelay::Mode::LoseCommitAnswer) << 2 << 2 << QStringList{"250,00", "250,00"} << QString()
        << QString();
    // The server not back when the unit looks, back for the run's look
    // again: the slip is found, and the run goes on without billing it twice.
    QTest::newRow("answer lost, the server back for the run's look")
        << int(CommitRelay::Mode::LoseCommitAnswerRefuseOnce) << 2 << 2 << QStringList{"250,00", "250,00"}
        << QString() << QString();
    // Still away: the run stops on what it cannot tell, the slip it wrote
    // there and counted nowhere.
    QTest::newRow("answer lost, the server still away")
        << int(CommitRelay::Mode::LoseCommitAnswerServerAway) << 0 << 1 << QStringList{"250,00", "100,00"}
        << QStringLiteral("A conexão com o servidor de banco de dados foi perdida ao concluir a gravação, e não foi "
                          "possível saber se ela foi concluída.")
        // The template still to bill may have its slip stored: said so, and
        // the rerun with the duplicate check skips it if it was.
        << QStringLiteral("\n\nGeração interrompida: não foi possível confirmar se o último boleto foi gravado.\n"
                          "Nenhum boleto anterior a ele foi gravado nesta geração.\nPrimeira Pré-Cobrança a cobrar: "
                          "000001 (o boleto dela pode já estar gravado).\nPara continuar sem cobrar ninguém duas "
                          "vezes, gere novamente com \"Verificar Duplicidade de Boletos\" marcado: as Pré-Cobranças "
                          "já cobradas no mês são puladas, também a não confirmada se o boleto dela foi gravado.");
    // Nothing of the first template's unit landed, its session gone: the
    // unit runs again on a new one, and each template is billed once.
    QTest::newRow("commit lost on its way")
        << int(CommitRelay::Mode::LoseCommit) << 2 << 2 << QStringList{"250,00", "250,00"} << QString() << QString();
}

void TestBillingRun::lostCommit()
{
    QFETCH(int, mode);
    QFETCH(int, written);
    QFETCH(int, stored);
    QFETCH(QStringList, totals);
    QFETCH(QString, message);
    QFETCH(QString, where);
    for (const char *key : {"000001", "000002"})
        Template(key, "00010", "020", "10", {"00200", "100", "Familiar", "Apartamento"});
    CommitRelay relay(qEnvironmentVariableIntValue("ORBEX_TEST_PORT"));
    const QString name = QStringLiteral("relayedStation");
    BillingRunResult result;
    {
        ConnectionSettings settings = TestDatabase::Settings(TestDatabase::SuiteName());
        settings.port = relay.port();
        QSqlDatabase db = OpenConnection(name, settings);
        BillingRunSettings s = Settings({"000001", "000002"});
        s.reprice = true;
        // The first template's commit is lost, not the claim of the run's
        // keys before it.
        BillingRunHooks hooks;
        bool armed = false;
        hooks.beforeSlip = [&](const QString &) {
            if (!std::exchange(armed, true))
                relay.setMode(CommitRelay::Mode(mode));
        };
        result = RunPreBilling(s, hooks, db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    QCOMPARE(result.written, written);
    QCOMPARE(int(result.outcome),
             int(written == 2 ? BillingRunResult::Outcome::Finished : BillingRunResult::Outcome::Stopped));
    QVERIFY2(message.isEmpty() ? result.message.isEmpty() : result.message.startsWith(message),
             qPrintable(result.message));
    QVERIFY2(result.message.endsWith(where), qPrintable(result.message));
    QCOMPARE(Slips().size(), stored);
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select SLD From COB_PRE Order By ID_COB_PRE")), totals);
}

void TestBillingRun::runsOwnSessionLost_data()
{
    QTest::addColumn<bool>("insideTheUnit");
    QTest::newRow("between two templates") << false;
    QTest::newRow("inside a template's unit") << true;
}

// The run's units go on a connection of its own, each commit beginning the
// next unit's transaction. Its session killed after the first slip, between
// two templates or under the second template's unit, leaves nothing of that
// unit: the unit begins again on a new session, and every template is billed
// and repriced once. Under the unit, the trip that carried its commit went
// unanswered: the unit gives its number up (a gap), since a unit whose answer
// was lost may have landed, whatever the look found.
void TestBillingRun::runsOwnSessionLost()
{
    QFETCH(bool, insideTheUnit);
    for (const char *key : {"000001", "000002", "000003"})
        Template(key, "00010", "020", "10", {"00200", "100", "Familiar", "Apartamento"});
    BillingRunSettings s = Settings({"000001", "000002", "000003"});
    s.reprice = true;
    const QString runs = MainDb().connectionName() + QStringLiteral("/lote");
    qint64 killed = 0;
    qint64 last = 0;
    const auto killRunsSession = [&] {
        killed = ServerSessionId(runs);
        QVERIFY(killed > 0);
        TestDatabase::Exec(QStringLiteral("KILL CONNECTION ") + QString::number(killed));
    };
    int asked = 0;
    QStringList units;
    Recorder r;
    BillingRunHooks hooks = r.hooks();
    hooks.goOn = [&] {
        ++asked;
        if (asked == 2 && !insideTheUnit)
            killRunsSession();
        if (asked == 3)
            last = ServerSessionId(runs);
        return true;
    };
    hooks.beforeSlip = [&](const QString &key) {
        if (key == QLatin1String("000002") && insideTheUnit && !units.contains(key))
            killRunsSession();
        units << key;
    };
    const BillingRunResult result = RunPreBilling(s, hooks);
    QCOMPARE(int(result.outcome), int(BillingRunResult::Outcome::Finished));
    QCOMPARE(result.written, 3);
    // The units after the loss ran on a new session.
    QVERIFY(killed > 0 && last > 0 && last != killed);
    QCOMPARE(units, insideTheUnit ? (QStringList{"000001", "000002", "000002", "000003"})
                                  : (QStringList{"000001", "000002", "000003"}));
    QCOMPARE(Slips("ID_COB_CB, REF, LOT, SLD"),
             insideTheUnit ? (QStringList{"000001|000001|000001|250,00", "000003|000002|000001|250,00",
                                          "000004|000003|000001|250,00"})
                           : (QStringList{"000001|000001|000001|250,00", "000002|000002|000001|250,00",
                                          "000003|000003|000001|250,00"}));
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select SLD From COB_PRE Order By ID_COB_PRE")),
             (QStringList{"250,00", "250,00", "250,00"}));
    QCOMPARE(r.memo.filter(QStringLiteral("TOTAL de 100,00 por 250,00")).size(), 3);
    // The run's connection went with it.
    QVERIFY(QTest::qWaitFor(
        [] {
            return TestDatabase::Scalar(QStringLiteral("Select Count(*) From information_schema.PROCESSLIST Where DB "
                                                       "= Database() and ID <> Connection_Id()"))
                   == QLatin1String("0");
        },
        10000));
}

void TestBillingRun::lostAnswerThenTheSlipDeleted_data()
{
    QTest::addColumn<int>("mode");
    // The unit's own look after the lost answer tells it.
    QTest::newRow("the unit looks at once") << int(CommitRelay::Mode::LoseCommitAnswer);
    // The server turns the unit's look away; the run's look tells it.
    QTest::newRow("the run looks again") << int(CommitRelay::Mode::LoseCommitAnswerRefuseOnce);
}

// The second template's slip lands, its answer is lost, and another station
// deletes the newest slip (that one) before the run looks it up: the run
// counts it as written, writes it no second time, under its number or any
// other, and says it was deleted; no number or our number goes to two slips.
void TestBillingRun::lostAnswerThenTheSlipDeleted()
{
    QFETCH(int, mode);
    for (const char *key : {"000001", "000002", "000003"})
        Template(key, "00010", "020", "10", {"00100", "100"});
    CommitRelay relay(qEnvironmentVariableIntValue("ORBEX_TEST_PORT"));
    relay.loseOnlyAfter("INSERT INTO COB_CB");
    std::mutex deletedMutex; // the relay's thread writes, the test's reads
    QString deleted;         // key | our number
    relay.setAtLoss([&] {
        RunAsStation([&](QSqlDatabase db) {
            QSqlQuery newest = RunSql(QStringLiteral("Select ID_COB_CB, NN From COB_CB Order By ID_COB_CB Desc "
                                                     "Limit 1"),
                                      db);
            if (!newest.next())
                return;
            const std::lock_guard lock(deletedMutex);
            deleted = newest.value(0).toString() + QLatin1Char('|') + newest.value(1).toString();
            RunSql(QStringLiteral("Delete From COB_CB Where ID_COB_CB = ") + SqlQuote(newest.value(0).toString()), db);
        });
    });
    const QString name = QStringLiteral("relayedStation");
    // Runs stopped with the server away before left theirs.
    const QString runRows = TestDatabase::Scalar(QStringLiteral("Select Count(*) From ORBEX_EXECUCOES"));
    BillingRunResult result;
    Recorder r;
    {
        ConnectionSettings settings = TestDatabase::Settings(TestDatabase::SuiteName());
        settings.port = relay.port();
        QSqlDatabase db = OpenConnection(name, settings);
        BillingRunHooks hooks = r.hooks();
        hooks.beforeSlip = [&](const QString &key) {
            if (key == QLatin1String("000002"))
                relay.setMode(CommitRelay::Mode(mode));
        };
        result = RunPreBilling(Settings({"000001", "000002", "000003"}), hooks, db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    const std::lock_guard lock(deletedMutex);
    QCOMPARE(deleted.section(QLatin1Char('|'), 0, 0), QStringLiteral("000002"));
    QCOMPARE(int(result.outcome), int(BillingRunResult::Outcome::Finished));
    QCOMPARE(result.written, 3);
    QCOMPARE(result.deletedSince, QStringList{"000002"});
    QVERIFY2(r.memo.contains(DocumentsDeletedSinceText({"000002"})), qPrintable(r.memo.join('\n')));
    // The deleted slip stays deleted, its number and our number on no other slip.
    QCOMPARE(Slips("ID_COB_CB, REF"), (QStringList{"000001|000001", "000003|000003"}));
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From COB_CB Where NN = ")
                                  + SqlQuote(deleted.section(QLatin1Char('|'), 1))),
             QStringLiteral("0"));
    QCOMPARE(PeekNextKey(QStringLiteral("COB_CB"), QStringLiteral("ID_COB_CB"), 6), QStringLiteral("000004"));
    // The run's own row went with it.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From ORBEX_EXECUCOES")), runRows);
}

QTEST_GUILESS_MAIN(TestBillingRun)
#include "tst_billing_run.moc"
