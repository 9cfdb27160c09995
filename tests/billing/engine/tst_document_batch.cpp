// Batches of billing documents on a real database: the due dates a run
// steps through, the batch number and LOT texts of a run (also when another
// station writes in between), what a stopped or refused run leaves, the
// member selection, the batch delete, the settlement lock that stops an
// alteration, and the numbers a stopped run gives back.
#include "billing/engine/document_batch.h"
#include "ledger/engine/posting_lock.h"
#include "billing/engine/slip_instructions.h"
#include "common/sql.h"
#include "common/text_utils.h"
#include "common/unit_of_work.h"
#include "support/commit_relay.h"
#include "support/lost_server.h"
#include "support/other_station.h"
#include "support/slip_code_validator.h"
#include "support/test_database.h"

#include <QtTest>
#include <mutex>

namespace {

// Keeps the tables below readable by taking dates as dd/mm/yyyy text, the same form DateToText
// gives back for comparison.
QDate D(const char *ddmmyyyy)
{
    return DateFromText(QString::fromLatin1(ddmmyyyy));
}

// Reads a billing type the way a member batch does. A missing row means the fixture is broken, so
// qFatal ends the process instead of letting later tests fail for an unrelated reason, and the
// dereference after it has a value.
SlipTypeContext Context(const char *code)
{
    const auto context = ReadSlipTypeContext(QString::fromLatin1(code), SlipCaller::MemberBatch);
    if (!context)
        qFatal("billing type %s missing", code);
    return *context;
}

// Builds the request the run tests share. The document is a template: its due date is the first of
// the series, and the run steps on from it for each payer. Tests that need another kind, type or
// value change the returned request before running it.
DocumentBatchRequest Request(const QStringList &members, int quantity, const QDate &due,
                             DueDateStep step = DueDateStep::FixedDay)
{
    DocumentBatchRequest r;
    BillingDocument &d = r.document;
    d.kind = QStringLiteral("A");
    d.folderId = QStringLiteral("001");
    d.accountId = QStringLiteral("00000");
    d.documentTypeId = QStringLiteral("004");
    d.issueDate = D("01/01/2011");
    d.dueDate = due;
    d.value = Amount::fromText(u"100,00");
    d.extra1 = Amount::fromText(u"20,00");
    // The balance is value plus extra, 100,00 + 20,00 = 120,00. Slip codes and the fine are
    // checked against this total, so a test that changes the value must work it out again.
    d.balance = d.value + d.extra1;
    d.billingTypeId = QStringLiteral("003");
    r.payers = members;
    r.quantity = quantity;
    r.step = step;
    return r;
}

// Inserts one member whose key also serves as MAT and as part of the name. The three flags are
// read as UTF-8 because "Não" is not plain ASCII; the key has digits only.
void AddMember(const char *key, const char *sin, const char *clu, const char *aut)
{
    TestDatabase::Exec(
        QStringLiteral("Insert Into ASS (ID_ASS, MAT, NOM, DAT_C, DAT_F, ID_EMP, ASS_SIN, ASS_CLU, ASS_AUT, ASS_APO, "
                       "STRETCH, SEX, ID_CADGER) Values ('%1', '%1', 'SOCIO %1', CURRENT_DATE, CURRENT_DATE, '00000', "
                       "'%2', '%3', '%4', 'Não', 'Sim', 'Masculino', '000000')")
            .arg(QString::fromLatin1(key), QString::fromUtf8(sin), QString::fromUtf8(clu), QString::fromUtf8(aut)));
}

// Inserts a document directly, without a batch run, so a test can choose its exact key and LOT.
// The settled amount goes into the SQL unquoted and must be a number; the default of 0 leaves the
// document unsettled.
void AddDocument(const QString &key, const QString &kind, const QString &lot, const char *settled = "0")
{
    TestDatabase::Exec(QStringLiteral("Insert Into COB_CB (ID_COB_CB, TIP, LOT, VLR, SLD, VLR_BX) Values ('%1', '%2', "
                                      "'%3', 10, 10, %4)")
                           .arg(key, kind, lot, QString::fromLatin1(settled)));
}

} // namespace

// Drives the batch functions against a real database and judges them by the rows they leave. The
// billing types and members are set up once and shared; the document, settlement, member-row and
// lock tables are emptied before each test row, so tests can expect keys from 000001. Trouble
// during a run is staged from the beforeDocument callback, which fires between two slips, or by a
// relay that drops the answer to a commit.
class TestDocumentBatch : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void dueDates_data();
    void dueDates();
    void twoMembersThreeSlipsEach();
    void anotherStationWritingDuringTheRun();
    void stoppedRunKeepsWhatItWrote();
    void stoppedRunGivesBackTheRestOfItsBlock_data();
    void stoppedRunGivesBackTheRestOfItsBlock();
    void deletedNewestSlipKeepsItsKey_data();
    void deletedNewestSlipKeepsItsKey();
    void lostServerMidRun_data();
    void lostServerMidRun();
    void lostAnswerGoesOnWithoutBillingTwice_data();
    void lostAnswerGoesOnWithoutBillingTwice();
    void lostAnswerFoundByTheRunsLook();
    void lostAnswerThenTheSlipDeleted_data();
    void lostAnswerThenTheSlipDeleted();
    void unconfirmedSlipDeletedBeforeGoingOn();
    void refusalMidRunSaysWhereToGoOn();
    void refusedTypeWritesNothing_data();
    void refusedTypeWritesNothing();
    void memberSelection_data();
    void memberSelection();
    void batchDelete();
    void batchDeleteTakesWhatItCounted_data();
    void batchDeleteTakesWhatItCounted();
    void companyBatchNumber_data();
    void companyBatchNumber();
    void settlementLockStopsAlteration_data();
    void settlementLockStopsAlteration();
};

void TestDocumentBatch::initTestCase()
{
    // A skip raised in initTestCase skips the whole class, so a machine without a server reports
    // skipped tests, not failures.
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    TestDatabase::Exec(QStringLiteral("Insert Into PMV (ID_PMV, NOM) Values ('001', 'SINDICATO')"));
    const QString columns = QStringLiteral(
        "Insert Into TIP_COB (ID_TIP_COB, DES, TIPO, SIT, ID_PMV, CODCED, CODCED_DIG, BAN, AGE, ID_COB_MOE, "
        "ID_COB_MOD, EMI_BOL, TAM_NN, CARTEIRA, ID_SICOB, ID_SITCS, ID_TIPENT, MULTA, JUROS) Values ");
    // The two types differ only in key, name and the fourth value, SIT: 0 on 003, which the runs
    // use, and 1 on 004, which refusedTypeWritesNothing expects to be turned down as inactive. The
    // 2.00 is the fine percentage that twoMembersThreeSlipsEach looks for.
    TestDatabase::Exec(columns
                       + QStringLiteral("('003', 'SIGCB', '3', '0', '001', '123456', '7', '1049', '', '9', '1', "
                                        "'4', 0, '', '', '', '', 2.00, 1.00), "
                                        "('004', 'INATIVO', '3', '1', '001', '123456', '7', '1049', '', '9', '1', "
                                        "'4', 0, '', '', '', '', 2.00, 1.00)"));
    // The flags are union, club and self-employed, in that order. memberSelection depends on these
    // exact combinations: 00001 alone is Sim, Sim, Não, and 00003 alone is outside the union.
    // Changing a member here changes the expected lists there.
    AddMember("00001", "Sim", "Sim", "Não");
    AddMember("00002", "Sim", "Não", "Não");
    AddMember("00003", "Não", "Sim", "Sim");
    AddMember("00004", "Sim", "Sim", "Sim");
}

// QtTest calls this before every test function and again before every data row, so no row sees
// documents or locks of the one before. Billing types and members stay. ORBEX_EXECUCOES is not
// emptied, so a test that counts its rows must take a starting count first.
void TestDocumentBatch::init()
{
    TestDatabase::Exec(QStringLiteral("Delete From COB_CB"));
    TestDatabase::Exec(QStringLiteral("Delete From COB_CB_BX"));
    TestDatabase::Exec(QStringLiteral("Delete From COB_CB_ASS"));
    TestDatabase::Exec(QStringLiteral("Delete From POR_PER"));
}

void TestDocumentBatch::dueDates_data()
{
    QTest::addColumn<QDate>("first");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("interval");
    QTest::addColumn<QStringList>("expected");
    // Each date steps from the one before it, not from the first: 31/01 is clamped to 28/02, and
    // March then keeps the 28th instead of going back to the 31st.
    QTest::newRow("31st clamped and carried") << D("31/01/2011") << 3 << false
                                              << QStringList{"31/01/2011", "28/02/2011", "28/03/2011"};
    QTest::newRow("into the next year") << D("15/12/2011") << 2 << false << QStringList{"15/12/2011", "15/01/2012"};
    // 2012 is a leap year, so the clamp stops at the 29th and March carries 29.
    QTest::newRow("leap February") << D("31/01/2012") << 3 << false
                                   << QStringList{"31/01/2012", "29/02/2012", "29/03/2012"};
    // The 30th holds through December and January, across the year's end, and is clamped only on
    // reaching February 2011.
    QTest::newRow("30th through February") << D("30/11/2010") << 4 << false
                                           << QStringList{"30/11/2010", "30/12/2010", "30/01/2011", "28/02/2011"};
    // Interval steps are seven days, 10, 17, 24, with no regard to the day of the month.
    QTest::newRow("a week apart") << D("10/03/2011") << 3 << true
                                  << QStringList{"10/03/2011", "17/03/2011", "24/03/2011"};
    // February 2011 has 28 days, so seven days after the 28th is 07/03.
    QTest::newRow("a week across the month") << D("28/02/2011") << 2 << true
                                             << QStringList{"28/02/2011", "07/03/2011"};
}

void TestDocumentBatch::dueDates()
{
    QFETCH(QDate, first);
    QFETCH(int, count);
    QFETCH(bool, interval);
    QFETCH(QStringList, expected);
    QStringList got;
    // The dates are turned to text so that a failure prints them in the same form as the table.
    // The flag picks between the two step kinds.
    for (const QDate &d : DueDateSeries(first, count, interval ? DueDateStep::Interval : DueDateStep::FixedDay))
        got << DateToText(d);
    QCOMPARE(got, expected);
}

void TestDocumentBatch::twoMembersThreeSlipsEach()
{
    // With 000730 already stored the run has to start at 000731, which shows that the batch number
    // comes from the series and is not always 1.
    AddDocument(QStringLiteral("000730"), QStringLiteral("A"), QString());
    const DocumentBatchRequest request = Request({"00001", "00002"}, 3, D("31/01/2011"));
    QStringList steps;
    DocumentBatchCallbacks callbacks;
    // The type is copied into a local because the lambda below captures by reference and is called
    // throughout the run.
    const BillingTypeRow type = Context("003").type;
    // Called per slip with that slip's own due date and balance already in the document, so the
    // text it writes differs from slip to slip. The MSG_MULTA check further down relies on this.
    callbacks.instructions = [&](BillingDocument &d) {
        d.fineInstruction = FineInstruction(d.balance, type.finePercent, d.dueDate);
    };
    callbacks.beforeDocument = [&](const DocumentBatchStep &s) {
        // Records payer, slip number and index. The slip number counts through the whole run while
        // the index starts again with each payer, so the second member's first slip is 00002/4/1.
        steps << s.payer + QLatin1Char('/') + QString::number(s.slipNumber) + QLatin1Char('/')
                     + QString::number(s.index);
    };
    const DocumentBatchResult r = RunDocumentBatch(request, Context("003"), callbacks);
    QCOMPARE(int(r.outcome), int(DocumentBatchResult::Outcome::Done));
    QCOMPARE(r.written, 6);
    QCOMPARE(r.batchNumber, QStringLiteral("000731"));
    QCOMPARE(steps, (QStringList{"00001/1/1", "00001/2/2", "00001/3/3", "00002/4/1", "00002/5/2", "00002/6/3"}));
    // The seeded 000730 is left out by comparing keys as text, which gives number order because
    // keys are padded to six digits.
    const QStringList rows = TestDatabase::Rows(QStringLiteral(
        "Select ID_COB_CB, ID_EMPASS, DAT_V, LOT, VLR, SLD, VLR_BX, MUL, CATEGORIA From COB_CB Where TIP = 'A' and "
        "ID_COB_CB > '000730' Order By ID_COB_CB"));
    // Both members carry batch number 000731, the key of the first slip, and the k / 3 part
    // restarts with each member, as do the due dates. VLR stays at 100,00 while SLD holds the
    // total of 120,00.
    QCOMPARE(rows, (QStringList{
                       "000731|00001|31/01/2011|000731 - 1 / 3|100,00|120,00|0,00|0,00|-1",
                       "000732|00001|28/02/2011|000731 - 2 / 3|100,00|120,00|0,00|0,00|-1",
                       "000733|00001|28/03/2011|000731 - 3 / 3|100,00|120,00|0,00|0,00|-1",
                       "000734|00002|31/01/2011|000731 - 1 / 3|100,00|120,00|0,00|0,00|-1",
                       "000735|00002|28/02/2011|000731 - 2 / 3|100,00|120,00|0,00|0,00|-1",
                       "000736|00002|28/03/2011|000731 - 3 / 3|100,00|120,00|0,00|0,00|-1",
                   }));
    // The fine is reckoned on the total, for the slip's own due date.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select MSG_MULTA From COB_CB Where ID_COB_CB = '000732'")),
             FineInstruction(Amount::fromText(u"120,00"), QStringLiteral("2.00"), D("28/02/2011")));
    // Reads every slip back from the database and checks its codes against its own stored due date
    // and balance. An empty text from ValidateSlipCodes means it found nothing to report, so codes
    // copied from the first slip would fail on the second due date.
    for (const QString &key : r.keys) {
        const std::optional<BillingDocument> d = ReadBillingDocument(key);
        QVERIFY(d);
        QCOMPARE(ValidateSlipCodes(d->barCode, d->typeableLine, d->dueDate, d->balance), QString());
    }
}

void TestDocumentBatch::anotherStationWritingDuringTheRun()
{
    // Another station saves a slip of its own while the run is between its
    // first and second document: the run's keys go round it, and the batch
    // keeps the number of its first document.
    QSqlDatabase other = OpenConnection(QStringLiteral("other"), TestDatabase::Settings(TestDatabase::SuiteName()));
    // The callback runs on the test's thread between two slips, so the other station's insert is
    // finished before the run goes on to its second slip.
    DocumentBatchCallbacks callbacks;
    callbacks.beforeDocument = [&](const DocumentBatchStep &s) {
        // The insert names key 000002 outright without drawing it from the series, so the run
        // meets a stored row at the number it would have used next.
        if (s.slipNumber == 2)
            RunSql(QStringLiteral("Insert Into COB_CB (ID_COB_CB, TIP, LOT) Values ('000002', 'A', '000002 - 1 / 1')"),
                   other);
    };
    // Two payers with two slips each, a week apart: four slips in all, the second of them the one
    // that meets the foreign row.
    const DocumentBatchResult r =
        RunDocumentBatch(Request({"00001", "00002"}, 2, D("10/03/2011"), DueDateStep::Interval), Context("003"),
                         callbacks);
    // The order matters: the connection is closed, the last handle is replaced by an empty one,
    // and only then is the name removed. Qt warns that a connection is still in use if a handle
    // outlives removeDatabase.
    other.close();
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
    QCOMPARE(r.written, 4);
    // 000002 is missing because it belongs to the other station; the run moves past it to 000003
    // and goes on from there.
    QCOMPARE(r.keys, (QStringList{"000001", "000003", "000004", "000005"}));
    // Sorted by LOT text, the two first slips come before the two second ones. All four say 000001
    // although three of them have later keys, since the batch number does not follow the slip's
    // key.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select LOT From COB_CB Where ID_COB_CB <> '000002' Order By 1")),
             (QStringList{"000001 - 1 / 2", "000001 - 1 / 2", "000001 - 2 / 2", "000001 - 2 / 2"}));
    for (const QString &key : r.keys) {
        const std::optional<BillingDocument> d = ReadBillingDocument(key);
        QCOMPARE(ValidateSlipCodes(d->barCode, d->typeableLine, d->dueDate, d->balance), QString());
        // Codes of its own key: the our number holds the key.
        QVERIFY2(d->ourNumber.contains(key), qPrintable(d->ourNumber));
    }
}

// Crosses member and company slips with the two possible owners of the newest slip. The expected
// keys of the first run are the same in all four rows; only the next batch's start depends on the
// taken flag.
void TestDocumentBatch::deletedNewestSlipKeepsItsKey_data()
{
    QTest::addColumn<QString>("kind"); // member slips, company slips
    QTest::addColumn<bool>("taken");   // the other station saved a slip before deleting the newest
    QTest::newRow("member slips, the run's own newest") << "A" << false;
    QTest::newRow("member slips, another station's newest") << "A" << true;
    QTest::newRow("company slips, the run's own newest") << "E" << false;
    QTest::newRow("company slips, another station's newest") << "E" << true;
}

// Another station deletes the newest slip while a batch runs (the batch's
// first one, or one it saved meanwhile): the batch's next slips keep to
// their own keys, and the next batch takes new ones after everything handed
// out, the deleted slips' keys included.
void TestDocumentBatch::deletedNewestSlipKeepsItsKey()
{
    QFETCH(QString, kind);
    QFETCH(bool, taken);
    QSqlDatabase other = OpenConnection(QStringLiteral("other"), TestDatabase::Settings(TestDatabase::SuiteName()));
    DocumentBatchCallbacks callbacks;
    callbacks.beforeDocument = [&](const DocumentBatchStep &s) {
        // Acts once, when the first slip is stored and the second is not yet written. On the other
        // slips it leaves the database alone.
        if (s.slipNumber != 2)
            return;
        // With nothing saved by the other station, the newest stored slip at this moment is the
        // run's first.
        QString newest = QStringLiteral("000001");
        // The other station draws its key and inserts inside one unit of work on its own
        // connection, so number and row are committed together. The run holds 000001 to 000003 by
        // then, so this key is 000004.
        if (taken)
            RunUnitOfWork(
                [&] {
                    newest = NextKey(QStringLiteral("COB_CB"), QStringLiteral("ID_COB_CB"), 6, {}, other);
                    RunSql(QStringLiteral("Insert Into COB_CB (ID_COB_CB, TIP) Values (") + SqlQuote(newest)
                               + QStringLiteral(", 'A')"),
                           other);
                },
                other);
        // Runs after the unit has committed, so the other station's slip really was stored before
        // it is deleted.
        RunSql(QStringLiteral("Delete From COB_CB Where ID_COB_CB = ") + SqlQuote(newest), other);
    };
    DocumentBatchRequest request = Request({"00001"}, 3, D("10/03/2011"));
    request.document.kind = kind;
    const DocumentBatchResult r = RunDocumentBatch(request, Context("003"), callbacks);
    QCOMPARE(r.written, 3);
    // The run's keys were claimed as a block with its first slip: the other
    // station's save took the number after them.
    QCOMPARE(r.keys, (QStringList{"000001", "000002", "000003"}));
    // Also removes the run's last slip, leaving 000002 as the highest stored key. A next key taken
    // from the highest stored row alone would hand out 000003 a second time.
    RunSql(QStringLiteral("Delete From COB_CB Where ID_COB_CB = ") + SqlQuote(r.keys.last()), other);
    other.close();
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
    // This batch is of member slips whatever kind the first run had, so the company rows also show
    // that both kinds draw on one series of numbers.
    const DocumentBatchResult next = RunDocumentBatch(Request({"00002"}, 2, D("10/03/2011")), Context("003"));
    // The last number handed out is the station's 4 when it saved a slip, otherwise the run's 3.
    // The next batch therefore gets 000005 and 000006, or 000004 and 000005.
    const qlonglong last = taken ? 4 : 3;
    QCOMPARE(next.keys, (QStringList{QString::number(last + 1).rightJustified(6, QLatin1Char('0')),
                                     QString::number(last + 2).rightJustified(6, QLatin1Char('0'))}));
}

// A stop request is honoured between slips and never undoes one: what was written stays, and the
// outcome is Stopped, not Done.
void TestDocumentBatch::stoppedRunKeepsWhatItWrote()
{
    // Counts the slips begun. The stop condition turns true during the second slip, and the run is
    // expected to finish that slip before it obeys.
    int shown = 0;
    DocumentBatchCallbacks callbacks;
    callbacks.beforeDocument = [&](const DocumentBatchStep &) { ++shown; };
    // "Cancelar" pressed while the second slip is in hand: it is finished.
    callbacks.stopRequested = [&] { return shown >= 2; };
    const DocumentBatchResult r = RunDocumentBatch(Request({"00001", "00002"}, 3, D("31/01/2011")), Context("003"),
                                                   callbacks);
    QCOMPARE(int(r.outcome), int(DocumentBatchResult::Outcome::Stopped));
    // Six slips were asked for and two written, both for the first member; his third is left out
    // as well, so a stop does not wait for the end of a payer.
    QCOMPARE(r.written, 2);
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From COB_CB")), QStringLiteral("2"));
}

void TestDocumentBatch::stoppedRunGivesBackTheRestOfItsBlock_data()
{
    QTest::addColumn<bool>("stationSaves"); // another station saves a slip while the run goes on
    QTest::addColumn<QStringList>("next");  // the keys of the next batch
    // The run claims 1 to 6 and writes 1 and 2. With nothing handed out beyond 6, the numbers 3 to
    // 6 return and the next batch starts at 000003.
    QTest::newRow("nothing handed out after the block") << false << QStringList{"000003", "000004"};
    // The station's slip took 7, so the series cannot step back past it. Numbers 3 to 6 stay
    // unused and the next batch starts at 000008.
    QTest::newRow("a station's slip after the block") << true << QStringList{"000008", "000009"};
}

void TestDocumentBatch::stoppedRunGivesBackTheRestOfItsBlock()
{
    // The run claimed six numbers and wrote two: the four it left go back to
    // the series, unless a number was handed out after them.
    QFETCH(bool, stationSaves);
    QFETCH(QStringList, next);
    QSqlDatabase other = OpenConnection(QStringLiteral("other"), TestDatabase::Settings(TestDatabase::SuiteName()));
    int shown = 0;
    DocumentBatchCallbacks callbacks;
    callbacks.beforeDocument = [&](const DocumentBatchStep &) {
        // The increment stands on the left of the && so that it happens on every slip, also in the
        // row where no station saves; the stop condition below depends on that count.
        if (++shown == 2 && stationSaves)
            RunUnitOfWork(
                [&] {
                    // Drawn while the run still holds its block of six, so the number given is
                    // 000007.
                    const QString key = NextKey(QStringLiteral("COB_CB"), QStringLiteral("ID_COB_CB"), 6, {}, other);
                    RunSql(QStringLiteral("Insert Into COB_CB (ID_COB_CB, TIP) Values (") + SqlQuote(key)
                               + QStringLiteral(", 'A')"),
                           other);
                },
                other);
    };
    callbacks.stopRequested = [&] { return shown >= 2; };
    const DocumentBatchResult r = RunDocumentBatch(Request({"00001", "00002"}, 3, D("31/01/2011")), Context("003"),
                                                   callbacks);
    other.close();
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
    QCOMPARE(int(r.outcome), int(DocumentBatchResult::Outcome::Stopped));
    QCOMPARE(r.keys, (QStringList{"000001", "000002"}));
    // The next batch's keys are the only sign of whether the numbers went back, since unused
    // numbers leave no row behind.
    QCOMPARE(RunDocumentBatch(Request({"00002"}, 2, D("31/01/2011")), Context("003")).keys, next);
}

void TestDocumentBatch::lostServerMidRun_data()
{
    QTest::addColumn<int>("quantity");
    QTest::addColumn<int>("lostBefore"); // slip number of the run
    QTest::addColumn<bool>("away");
    QTest::addColumn<int>("written");
    QTest::addColumn<QString>("message"); // before the server's text; empty: the run went on
    // Each member gets one slip and the connection dies before the second. The server is reachable
    // again at once, so the run is expected to reconnect and write all three with no message.
    QTest::newRow("killed, server back at once") << 1 << 2 << false << 3 << QString();
    // One slip was stored, so the text uses the singular, and the resume point falls exactly
    // between two payers: 00002 has nothing written and no partial count is shown.
    QTest::newRow("away between payers")
        << 1 << 2 << true << 1
        << "Geração interrompida: 1 boleto gravado no Lote Nº 000001.\nÚltimo associado cobrado: 00001.\n"
           "Primeiro associado a cobrar: 00002.\nA seleção agora começa no associado 00002: gere o lote novamente "
           "para continuar sem repetir boletos.";
    // The fifth slip is the second of 00002, since 00001 took the first three. The four stored are
    // 3 + 1, hence the note that 1 of 3 is already recorded for the payer to resume.
    QTest::newRow("away inside a payer's slips")
        << 3 << 5 << true << 4
        << "Geração interrompida: 4 boletos gravados no Lote Nº 000001.\nÚltimo associado cobrado: 00001.\n"
           "Primeiro associado a cobrar: 00002 (1 de 3 boletos já gravados).\nA seleção agora começa no associado "
           "00002: gere o lote novamente para continuar sem repetir boletos.";
    // With nothing stored there is no batch number and no last billed member to name, so the
    // message drops both.
    QTest::newRow("away before the first slip")
        << 2 << 1 << true << 0
        << "Geração interrompida: nenhum boleto foi gravado.\nPrimeiro associado a cobrar: 00001.\nA seleção agora "
           "começa no associado 00001: gere o lote novamente para continuar sem repetir boletos.";
}

// Loses the server before a chosen slip, checks what was stored and what the clerk is told, then
// resumes from the reported payer. Both paths end in the same check, that every payer has his full
// series once.
void TestDocumentBatch::lostServerMidRun()
{
    QFETCH(int, quantity);
    QFETCH(int, lostBefore);
    QFETCH(bool, away);
    QFETCH(int, written);
    QFETCH(QString, message);
    const QStringList payers{"00001", "00002", "00003"};
    LostServer server;
    DocumentBatchCallbacks callbacks;
    // The loss comes before the slip is begun, so there is no doubt about its commit. The
    // lostAnswer tests cover a loss during the commit itself.
    callbacks.beforeDocument = [&](const DocumentBatchStep &s) {
        if (s.slipNumber == lostBefore)
            server.Lose(away);
    };
    DocumentBatchRequest request = Request(payers, quantity, D("31/01/2011"));
    const DocumentBatchResult first = RunDocumentBatch(request, Context("003"), callbacks);
    // Has to come before the count below, which needs a reachable server.
    server.Back();
    QCOMPARE(first.written, written);
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From COB_CB")), QString::number(written));
    if (message.isEmpty()) {
        QCOMPARE(int(first.outcome), int(DocumentBatchResult::Outcome::Done));
    } else {
        QCOMPARE(int(first.outcome), int(DocumentBatchResult::Outcome::Interrupted));
        // The resume point is dereferenced several times below, and a failed QVERIFY leaves the
        // test first.
        QVERIFY(first.resume);
        const QString text = DocumentBatchInterruptedMessage(
            first, {QStringLiteral("Último associado cobrado"), QStringLiteral("Primeiro associado a cobrar"),
                    QStringLiteral("no associado"), QStringLiteral("associado")});
        // A blank line divides the message: the run's own account comes before it and is compared
        // in full, the server's part comes after it and is checked only by its opening words.
        QCOMPARE(text.section(QStringLiteral("\n\n"), 0, 0), message);
        QVERIFY2(text.section(QStringLiteral("\n\n"), 1).startsWith(
                     QStringLiteral("A conexão com o servidor de banco de dados foi perdida")),
                 qPrintable(text));
        // Another series starts the payer afresh.
        DocumentBatchRequest other = request;
        // Drops the payers already billed in full and keeps the one to resume at the front: a
        // resume at 00002 leaves 00002 and 00003.
        other.payers = payers.mid(payers.indexOf(first.resume->payer));
        other.resume = first.resume;
        // For the same series the resume point counts, so the slips already written for that payer
        // are skipped; the different first due date below makes it 0.
        QCOMPARE(ResumedDocuments(other), first.resume->written);
        other.document.dueDate = D("28/02/2011");
        QCOMPARE(ResumedDocuments(other), 0);
        // Pressed again from the first payer still to bill.
        request.payers = payers.mid(payers.indexOf(first.resume->payer));
        request.resume = first.resume;
        const DocumentBatchResult second = RunDocumentBatch(request, Context("003"));
        QCOMPARE(int(second.outcome), int(DocumentBatchResult::Outcome::Done));
        // The second run counts only its own slips. In the row with three slips each and four
        // written, that is 9 - 4 = 5.
        QCOMPARE(second.written, 3 * quantity - written);
    }
    // Every payer billed once: his whole series, each slip in its place.
    QStringList expected;
    const QList<QDate> dues = DueDateSeries(D("31/01/2011"), quantity, DueDateStep::FixedDay);
    for (const QString &payer : payers)
        for (int k = 1; k <= quantity; ++k)
            expected << payer + QLatin1Char('|') + dues.at(k - 1).toString(QStringLiteral("dd/MM/yyyy"))
                            + QStringLiteral("| - %1 / %2").arg(k).arg(quantity);
    // Substring counts from 1, so position 7 drops the six digits of the batch number and leaves "
    // - 1 / 3". The comparison then does not depend on which batch number the resumed slips carry.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_EMPASS, DAT_V, Substring(LOT, 7) From COB_CB "
                                               "Order By ID_EMPASS, DAT_V")),
             expected);
}

// Takes every position among the second payer's four slips for three document kinds, twelve rows,
// plus the run's first slip. The position matters because the unconfirmed slip may open, continue
// or close a payer's series.
void TestDocumentBatch::lostAnswerGoesOnWithoutBillingTwice_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("payer"); // 0-based, of 00001, 00002, 00003
    QTest::addColumn<int>("slip");  // of the payer's four
    QTest::addColumn<QString>("message");
    // The headline never says what the unanswered slip's fate was: it names
    // that slip (payer, due date, the key it has if stored) and what to do.
    const QStringList dues{"31/01/2011", "28/02/2011", "28/03/2011", "28/04/2011"};
    // Builds the expected headline for a slip of the second payer. The first payer's four slips
    // come before it, so for slip 3 the text says 6 stored, 2 of 4 for 00002, due 28/03/2011,
    // number 000007.
    const auto second = [&dues](int slip) {
        const int written = 4 + slip - 1;
        // The arguments are filled by place number, not by position in the text: %1 is the count
        // before the slip, %2 the payer's own count, %3 the due date and %4 the key.
        return QStringLiteral("Geração interrompida: não foi possível confirmar se o último boleto foi gravado.\n"
                              "Boleto não confirmado: associado 00002, vencimento %3, Nº %4.\n"
                              "Antes dele: %1 boletos gravados no Lote Nº 000001.\nÚltimo associado cobrado: 00001.\n"
                              "Primeiro associado a cobrar: 00002 (%2 de 4 boletos já gravados, fora o não "
                              "confirmado).\nNão exclua nem repita boletos: quando o servidor voltar, gere o lote "
                              "novamente. A seleção agora começa no associado 00002, e o boleto não confirmado será "
                              "conferido antes de continuar, sem repetir boletos.")
            .arg(written)
            .arg(slip - 1)
            .arg(dues.at(slip - 1))
            .arg(written + 1, 6, 10, QLatin1Char('0'));
    };
    for (const char *kind : {"A", "E", "G"})
        for (int slip = 1; slip <= 4; ++slip)
            QTest::addRow("kind %s, slip %d of the second payer", kind, slip)
                << QString::fromLatin1(kind) << 1 << slip << second(slip);
    // Nothing of the run confirmed: the first slip of all went unanswered.
    QTest::newRow("the run's very first slip")
        << "A" << 0 << 1
        << "Geração interrompida: não foi possível confirmar se o último boleto foi gravado.\nBoleto não confirmado: "
           "associado 00001, vencimento 31/01/2011, Nº 000001.\nNenhum boleto anterior a ele foi gravado nesta "
           "geração.\nPrimeiro associado a cobrar: 00001 (0 de 4 boletos já gravados, fora o não confirmado).\nNão "
           "exclua nem repita boletos: quando o servidor voltar, gere o lote novamente. A seleção agora começa no "
           "associado 00001, e o boleto não confirmado será conferido antes de continuar, sem repetir boletos.";
}

// The answer to one slip's commit is lost after the server stored it, and the
// server is not back when the run looks for it: the run stops without
// knowing. Going on from that payer finds the slip and writes only the rest,
// whichever of his slips it was.
void TestDocumentBatch::lostAnswerGoesOnWithoutBillingTwice()
{
    QFETCH(QString, kind);
    QFETCH(int, payer);
    QFETCH(int, slip);
    QFETCH(QString, message);
    const QStringList payers{"00001", "00002", "00003"};
    const int quantity = 4;
    // Turns the payer's slip into its number in the run: the third slip of the second payer is 1 *
    // 4 + 3 = 7. Keys start at 000001 here, so it is the key's number too.
    const int lostSlip = payer * quantity + slip; // of the run
    CommitRelay relay(qEnvironmentVariableIntValue("ORBEX_TEST_PORT"));
    const QString name = QStringLiteral("relayedBatch");
    DocumentBatchRequest request = Request(payers, quantity, D("31/01/2011"));
    request.document.kind = kind;
    DocumentBatchResult first;
    DocumentBatchResult second;
    {
        ConnectionSettings settings = TestDatabase::Settings(TestDatabase::SuiteName());
        // Only the run's connection goes through the relay. The checks made through TestDatabase
        // keep their own way to the server, so they can look at the rows while the relay acts as a
        // server that is away.
        settings.port = relay.port();
        QSqlDatabase db = OpenConnection(name, settings);
        DocumentBatchCallbacks callbacks;
        callbacks.beforeDocument = [&](const DocumentBatchStep &s) {
            // Set just before the slip is written, so earlier slips get their answers and this
            // one's commit is the one affected.
            if (s.slipNumber == lostSlip)
                relay.setMode(CommitRelay::Mode::LoseCommitAnswerServerAway);
        };
        first = RunDocumentBatch(request, Context("003"), callbacks, db);
        QCOMPARE(int(first.outcome), int(DocumentBatchResult::Outcome::Interrupted));
        // The unanswered slip is left out of the count although the next check finds its row: the
        // run reports only what it knows to be stored.
        QCOMPARE(first.written, lostSlip - 1);
        // The unanswered slip is stored.
        QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From COB_CB")), QString::number(lostSlip));
        const QString text = DocumentBatchInterruptedMessage(
            first, {QStringLiteral("Último associado cobrado"), QStringLiteral("Primeiro associado a cobrar"),
                    QStringLiteral("no associado"), QStringLiteral("associado")});
        QCOMPARE(text.section(QStringLiteral("\n\n"), 0, 0), message);
        // The wording differs from a loss between slips: it says the connection went while the
        // write was being completed, which is what leaves the result in doubt.
        QVERIFY2(text.section(QStringLiteral("\n\n"), 1).startsWith(
                     QStringLiteral("A conexão com o servidor de banco de dados foi perdida ao concluir a gravação")),
                 qPrintable(text));
        // Pressed again from the first payer still to bill.
        QVERIFY(first.resume);
        // The first payer is dropped once billed in full, and the payer with the unconfirmed slip
        // comes first. In the row for the run's first slip the list stays whole.
        request.payers = payers.mid(payer);
        request.resume = first.resume;
        // The server back before the clerk goes on.
        relay.serverBack();
        // Uses the same connection handle that lost the server, so the resumed run has to recover
        // it.
        second = RunDocumentBatch(request, Context("003"), {}, db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    QCOMPARE(int(second.outcome), int(DocumentBatchResult::Outcome::Done));
    // The slip found on resuming is not counted as written again. With the seventh slip lost, 12 -
    // 7 = 5 are new.
    QCOMPARE(second.written, int(payers.size()) * quantity - lostSlip);
    // Every payer billed once: four slips, one per due date, each in its place.
    QStringList expected;
    const QList<QDate> dues = DueDateSeries(D("31/01/2011"), quantity, DueDateStep::FixedDay);
    for (const QString &p : payers)
        for (int k = 1; k <= quantity; ++k)
            expected << p + QLatin1Char('|') + kind + QLatin1Char('|') + DateToText(dues.at(k - 1))
                            + QStringLiteral("| - %1 / 4|100,00|120,00").arg(k);
    // Value and total are compared as well, so a slip resumed with the wrong amounts would show,
    // not just a missing or repeated one.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_EMPASS, TIP, DAT_V, Substring(LOT, 7), VLR, SLD From COB_CB "
                                               "Order By ID_EMPASS, DAT_V")),
             expected);
}

// The answer to the sixth slip's commit is lost and the unit cannot tell, but
// the server answers the run's look right after: the run does not stop, and
// every slip is stored once.
void TestDocumentBatch::lostAnswerFoundByTheRunsLook()
{
    // Three payers with four slips each; the sixth slip is the second one of 00002, so the doubt
    // falls inside a payer's series.
    const QStringList payers{"00001", "00002", "00003"};
    const int quantity = 4;
    CommitRelay relay(qEnvironmentVariableIntValue("ORBEX_TEST_PORT"));
    const QString name = QStringLiteral("relayedBatch");
    DocumentBatchRequest request = Request(payers, quantity, D("31/01/2011"));
    DocumentBatchResult result;
    {
        ConnectionSettings settings = TestDatabase::Settings(TestDatabase::SuiteName());
        settings.port = relay.port();
        QSqlDatabase db = OpenConnection(name, settings);
        DocumentBatchCallbacks callbacks;
        callbacks.beforeDocument = [&](const DocumentBatchStep &s) {
            // In this mode the server turns away one attempt after the lost answer and accepts the
            // next. The first look fails and the run's own look succeeds.
            if (s.slipNumber == 6)
                relay.setMode(CommitRelay::Mode::LoseCommitAnswerRefuseOnce);
        };
        result = RunDocumentBatch(request, Context("003"), callbacks, db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    QCOMPARE(int(result.outcome), int(DocumentBatchResult::Outcome::Done));
    // The sixth slip is included, since the run found it stored before going on.
    QCOMPARE(result.written, 12);
    // Comparing the row count with the count of distinct due dates catches both errors: a repeated
    // slip would give 5 and 4, a missing one 3 and 3.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select Concat(ID_EMPASS, '|', Count(*), '|', Count(Distinct DAT_V)) "
                                               "From COB_CB Group By ID_EMPASS Order By ID_EMPASS")),
             (QStringList{"00001|4|4", "00002|4|4", "00003|4|4"}));
}

// The mode travels as an int and is cast back where it is used. Both modes must give the same
// result for member and company slips, whichever look finds out about the commit.
void TestDocumentBatch::lostAnswerThenTheSlipDeleted_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("mode");
    for (const char *kind : {"A", "E"}) {
        // The unit's own look after the lost answer tells it.
        QTest::addRow("kind %s, the unit looks at once", kind)
            << QString::fromLatin1(kind) << int(CommitRelay::Mode::LoseCommitAnswer);
        // The server turns the unit's look away; the run's look tells it.
        QTest::addRow("kind %s, the run looks again", kind)
            << QString::fromLatin1(kind) << int(CommitRelay::Mode::LoseCommitAnswerRefuseOnce);
    }
}

// The second slip lands, its answer is lost, and another station deletes
// the newest slip (that one) before the run looks it up: the run counts it
// as written and says it was deleted, and writes it no second time, under
// its number or any other.
void TestDocumentBatch::lostAnswerThenTheSlipDeleted()
{
    QFETCH(QString, kind);
    QFETCH(int, mode);
    CommitRelay relay(qEnvironmentVariableIntValue("ORBEX_TEST_PORT"));
    // Ties the loss to a commit that follows a document insert, so another commit made in the same
    // run does not set it off.
    relay.loseOnlyAfter("INSERT INTO COB_CB");
    std::mutex deletedMutex; // the relay's thread writes, the test's reads
    QString deleted;
    // Runs at the moment the answer is dropped, before the run can look for its slip. A Qt
    // connection may only be used by the thread that made it, so the work is done through the one
    // handed in here.
    relay.setAtLoss([&] {
        RunAsStation([&](QSqlDatabase db) {
            // The highest key at this point is the slip just committed, 000002, because the run
            // has not gone on to the next.
            QSqlQuery newest =
                RunSql(QStringLiteral("Select ID_COB_CB From COB_CB Order By ID_COB_CB Desc Limit 1"), db);
            // With no row there is nothing to delete and the key stays empty, which the comparison
            // with 000002 below would report.
            if (!newest.next())
                return;
            const std::lock_guard lock(deletedMutex);
            deleted = newest.value(0).toString();
            RunSql(QStringLiteral("Delete From COB_CB Where ID_COB_CB = ") + SqlQuote(deleted), db);
        });
    });
    const QString name = QStringLiteral("relayedBatch");
    // Runs stopped with the server away before left theirs.
    const QString runRows = TestDatabase::Scalar(QStringLiteral("Select Count(*) From ORBEX_EXECUCOES"));
    DocumentBatchRequest request = Request({"00001", "00002"}, 2, D("31/01/2011"));
    request.document.kind = kind;
    DocumentBatchResult result;
    {
        ConnectionSettings settings = TestDatabase::Settings(TestDatabase::SuiteName());
        settings.port = relay.port();
        QSqlDatabase db = OpenConnection(name, settings);
        DocumentBatchCallbacks callbacks;
        callbacks.beforeDocument = [&](const DocumentBatchStep &s) {
            if (s.slipNumber == 2)
                relay.setMode(CommitRelay::Mode(mode));
        };
        result = RunDocumentBatch(request, Context("003"), callbacks, db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    // Taken once the run is over and held to the end, so the key is read under the same lock it
    // was written under.
    const std::lock_guard lock(deletedMutex);
    QCOMPARE(deleted, QStringLiteral("000002"));
    QCOMPARE(int(result.outcome), int(DocumentBatchResult::Outcome::Done));
    // Four are counted as written although three rows remain: the deleted slip was stored first,
    // and deletion by another station does not undo that.
    QCOMPARE(result.written, 4);
    QCOMPARE(result.keys, (QStringList{"000001", "000002", "000003", "000004"}));
    // The deleted slip is named apart so the clerk can be told, and the written text below puts
    // that note after the usual line with the batch number.
    QCOMPARE(result.deletedSince, QStringList{"000002"});
    QCOMPARE(DocumentBatchWrittenText(result),
             QStringLiteral("4 Boletos Gerados para o Lote Nº 000001\n") + DocumentsDeletedSinceText({"000002"}));
    // The gap at 000002 is the point of the check: the number is not used again and the member's
    // second slip does not return under another key.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_COB_CB, ID_EMPASS, Substring(LOT, 7) From COB_CB Order By "
                                               "ID_COB_CB")),
             (QStringList{"000001|00001| - 1 / 2", "000003|00002| - 1 / 2", "000004|00002| - 2 / 2"}));
    // The run's own row went with it.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From ORBEX_EXECUCOES")), runRows);
}

// The second slip lands, its answer is lost, another station deletes it
// (the newest slip) and the server is away when the run looks: the run stops
// without knowing. Going on from that payer finds the slip landed by the
// run's own row and does not write it again.
void TestDocumentBatch::unconfirmedSlipDeletedBeforeGoingOn()
{
    CommitRelay relay(qEnvironmentVariableIntValue("ORBEX_TEST_PORT"));
    relay.loseOnlyAfter("INSERT INTO COB_CB");
    // Deletes by fixed key, because the second slip of a run that starts on an empty table is
    // 000002.
    relay.setAtLoss([&] {
        RunAsStation([&](QSqlDatabase db) {
            RunSql(QStringLiteral("Delete From COB_CB Where ID_COB_CB = '000002'"), db);
        });
    });
    const QString name = QStringLiteral("relayedBatch");
    DocumentBatchRequest request = Request({"00001", "00002"}, 2, D("31/01/2011"));
    DocumentBatchResult first;
    DocumentBatchResult second;
    {
        ConnectionSettings settings = TestDatabase::Settings(TestDatabase::SuiteName());
        settings.port = relay.port();
        QSqlDatabase db = OpenConnection(name, settings);
        DocumentBatchCallbacks callbacks;
        callbacks.beforeDocument = [&](const DocumentBatchStep &s) {
            if (s.slipNumber == 2)
                relay.setMode(CommitRelay::Mode::LoseCommitAnswerServerAway);
        };
        first = RunDocumentBatch(request, Context("003"), callbacks, db);
        // The relay lets the server back before the resumed run, but only after the first run has
        // ended without an answer.
        relay.serverBack();
        QCOMPARE(int(first.outcome), int(DocumentBatchResult::Outcome::Interrupted));
        // Only the first slip was confirmed. The second was stored and then deleted, which the run
        // cannot know at this point.
        QCOMPARE(first.written, 1);
        QVERIFY(first.resume);
        // The payer list stays as it was, since 00001 is still the one to resume: his second slip
        // is the unconfirmed one.
        request.resume = first.resume;
        second = RunDocumentBatch(request, Context("003"), {}, db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    QCOMPARE(int(second.outcome), int(DocumentBatchResult::Outcome::Done));
    // Both belong to 00002. The second slip of 00001 is recognised as already landed, so it is
    // neither written again nor counted here.
    QCOMPARE(second.written, 2);
    // 00001 keeps a single slip, as the other station left it. A second one here would mean the
    // run had billed him again after a deliberate deletion.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_EMPASS, Substring(LOT, 7) From COB_CB Order By ID_EMPASS, "
                                               "DAT_V")),
             (QStringList{"00001| - 1 / 2", "00002| - 1 / 2", "00002| - 2 / 2"}));
}

// The server refuses a slip midway (here a trigger of the office's own):
// the run stops as after a lost server, saying what it stored, up to which
// member, and where to go on; going on from there bills every member once.
void TestDocumentBatch::refusalMidRunSaysWhereToGoOn()
{
    // Refuses the slips of 00002 due after 31/01/2011, so his first passes and his second, due
    // 28/02, fails. Both slips of 00001 are stored before that, which makes three.
    TestDatabase::Exec(QStringLiteral("Create Trigger COB_CB_RECUSA Before Insert On COB_CB For Each Row If "
                                      "New.ID_EMPASS = '00002' and New.DAT_V > '2011-01-31' Then Signal SqlState "
                                      "'45000' Set Message_Text = 'recusado pelo servidor'; End If"));
    const QStringList payers{"00001", "00002", "00003"};
    DocumentBatchRequest request = Request(payers, 2, D("31/01/2011"));
    const DocumentBatchResult first = RunDocumentBatch(request, Context("003"));
    // Dropped before the first check, because a failed check leaves the function and the trigger
    // would then refuse slips in later tests. The resumed run also needs it gone.
    TestDatabase::Exec(QStringLiteral("Drop Trigger COB_CB_RECUSA"));
    QCOMPARE(int(first.outcome), int(DocumentBatchResult::Outcome::Interrupted));
    QCOMPARE(first.written, 3);
    QVERIFY(first.resume);
    const QString text = DocumentBatchInterruptedMessage(
        first, {QStringLiteral("Último associado cobrado"), QStringLiteral("Primeiro associado a cobrar"),
                QStringLiteral("no associado"), QStringLiteral("associado")});
    QCOMPARE(text.section(QStringLiteral("\n\n"), 0, 0),
             QStringLiteral("Geração interrompida: 3 boletos gravados no Lote Nº %1.\nÚltimo associado cobrado: "
                            "00001.\nPrimeiro associado a cobrar: 00002 (1 de 2 boletos já gravados).\nA seleção "
                            "agora começa no associado 00002: gere o lote novamente para continuar sem repetir "
                            "boletos.")
                 .arg(first.batchNumber));
    // The server's own reason has to reach the clerk along with the account of what was stored.
    QVERIFY2(text.contains(QStringLiteral("recusado pelo servidor")), qPrintable(text));
    request.payers = payers.mid(1);
    request.resume = first.resume;
    const DocumentBatchResult second = RunDocumentBatch(request, Context("003"));
    QCOMPARE(int(second.outcome), int(DocumentBatchResult::Outcome::Done));
    // The refused slip of 00002 and the two of 00003 were still to be written.
    QCOMPARE(second.written, 3);
    // Two spaces appear in the expected texts, one from the Concat and one that begins the rest of
    // the LOT after its six digits.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select Concat(ID_EMPASS, ' ', Substring(LOT, 7)) From COB_CB Order "
                                               "By ID_EMPASS, DAT_V")),
             (QStringList{"00001  - 1 / 2", "00001  - 2 / 2", "00002  - 1 / 2", "00002  - 2 / 2", "00003  - 1 / 2",
                          "00003  - 2 / 2"}));
}

void TestDocumentBatch::refusedTypeWritesNothing_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QDate>("due");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    QTest::newRow("inactive type") << "004" << D("31/01/2011") << "100,00" << kSlipTypeInactiveMessage;
    // One day short of the earliest due date accepted.
    QTest::newRow("due before 03/07/2000") << "003" << D("02/07/2000") << "100,00" << kSlipDueDateTooEarlyMessage;
    // The value alone has ten digits with its cents. The 20,00 extra from Request takes the total
    // to 100000019,99, which has eleven, so it is the total and not the value that goes too far.
    QTest::newRow("amount past the bar code") << "003" << D("31/01/2011") << "99999999,99"
                                              << kSlipAmountOutOfRangeMessage;
}

void TestDocumentBatch::refusedTypeWritesNothing()
{
    QFETCH(QString, type);
    QFETCH(QDate, due);
    QFETCH(QString, value);
    QFETCH(QString, message);
    DocumentBatchRequest request = Request({"00001"}, 2, due);
    request.document.billingTypeId = type;
    request.document.value = Amount::fromText(value);
    // Request worked the balance out from 100,00, so it has to follow the new value or the amount
    // row would never reach its limit.
    request.document.balance = request.document.value + request.document.extra1;
    // Reading the context works for the inactive type too, so the refusal comes from the run and
    // not from a missing type.
    const auto context = ReadSlipTypeContext(type, SlipCaller::MemberBatch);
    QVERIFY(context);
    const DocumentBatchResult r = RunDocumentBatch(request, *context);
    QCOMPARE(int(r.outcome), int(DocumentBatchResult::Outcome::Refused));
    QCOMPARE(r.message, message);
    QCOMPARE(r.written, 0);
    // Two slips were asked for and none may be left: the refusal comes before the first insert.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From COB_CB")), QStringLiteral("0"));
}

void TestDocumentBatch::memberSelection_data()
{
    QTest::addColumn<QString>("sin");
    QTest::addColumn<QString>("clu");
    QTest::addColumn<QString>("aut");
    QTest::addColumn<QStringList>("members");
    // Member "00000" (not a member) is "Não" everywhere, and never billed:
    // not even a selection of everybody or of those not in the union takes him.
    QTest::newRow("defaults") << "Sim" << "Sim" << "Não" << QStringList{"00001"};
    // Empty because both self-employed members, 00003 and 00004, are also in the club. The filters
    // must all hold together.
    QTest::newRow("self-employed only") << "Todos" << "Não" << "Sim" << QStringList{};
    QTest::newRow("self-employed, any club") << "Todos" << "Todos" << "Sim" << QStringList{"00003", "00004"};
    QTest::newRow("everybody") << "Todos" << "Todos" << "Todos" << QStringList{"00001", "00002", "00003", "00004"};
    QTest::newRow("not in the union") << "Não" << "Todos" << "Todos" << QStringList{"00003"};
}

void TestDocumentBatch::memberSelection()
{
    QFETCH(QString, sin);
    QFETCH(QString, clu);
    QFETCH(QString, aut);
    QFETCH(QStringList, members);
    MemberSelection s;
    s.unionMember = sin;
    s.clubMember = clu;
    s.selfEmployed = aut;
    QCOMPARE(SelectedMembers(s), members);
    QCOMPARE(CountSelectedMembers(s), int(members.size()));
    // Narrows the selection to a range with both ends included. Everybody gives 4 without it and 2
    // with it, 00002 and 00003.
    s.first = QStringLiteral("00002");
    s.last = QStringLiteral("00003");
    int inRange = 0;
    // Counts the expected members inside the range, adding 1 for each true comparison. Comparing
    // as text works because the keys have equal length.
    for (const QString &m : members)
        inRange += m >= s.first && m <= s.last;
    QCOMPARE(CountSelectedMembers(s), inRange);
}

// Surrounds three deletable slips with near misses, each differing in one respect, and checks that
// the count and the delete agree on which ones go.
void TestDocumentBatch::batchDelete()
{
    AddDocument(QStringLiteral("000731"), QStringLiteral("A"), QStringLiteral("000731 - 1 / 3"));
    AddDocument(QStringLiteral("000732"), QStringLiteral("A"), QStringLiteral("000731 - 2 / 3"));
    AddDocument(QStringLiteral("000733"), QStringLiteral("A"), QStringLiteral("000731 - 3 / 3"), "5");  // settled
    AddDocument(QStringLiteral("000734"), QStringLiteral("A"), QStringLiteral("000731 - 1 / 3"));        // has a settlement row
    TestDatabase::Exec(QStringLiteral("Insert Into COB_CB_BX (ID_COB_CB_BX, ID_COB_CB) Values ('000001', '000734')"));
    AddDocument(QStringLiteral("000735"), QStringLiteral("E"), QStringLiteral("000731 - 1 / 1"));        // a company slip
    AddDocument(QStringLiteral("000736"), QStringLiteral("A"), QStringLiteral("0007310 - 1 / 1"));       // another batch
    AddDocument(QStringLiteral("000737"), QStringLiteral("A"), QStringLiteral("000731"));                // number alone
    AddDocument(QStringLiteral("000738"), QStringLiteral("A"), QString());                               // no batch
    AddDocument(QStringLiteral("000739"), QStringLiteral("A"), QStringLiteral("000731 - 2 / 3"));        // member rows
    TestDatabase::Exec(QStringLiteral("Insert Into COB_CB_ASS Values ('000739', '00001', 10)"));
    QCOMPARE(BatchNumberOfLot(QStringLiteral("000731 - 2 / 3")), QStringLiteral("000731"));
    QCOMPARE(BatchNumberOfLot(QStringLiteral("  ")), QString());
    // An empty batch number must find nothing; otherwise it would match 000738, which has no LOT,
    // and sweep up slips that were never in a batch.
    QVERIFY(ReadBatchDeletion(QString()).isEmpty());
    // The delete keeps the same guard on its own, even when it is handed a row that exists.
    QCOMPARE(DeleteBatchRows(QString(), {{QStringLiteral("000731"), QString()}}).deleted, 0);
    const QList<ListedRow> counted = ReadBatchDeletion(QStringLiteral("000731"));
    QStringList keys;
    for (const ListedRow &row : counted)
        keys << row.key;
    // The LOT with the number alone counts as part of the batch for member slips. The settled
    // slip, the one with a settlement row, the company slip, the seven-digit batch, the slip
    // without a batch and the one with member rows are passed over.
    QCOMPARE(keys, (QStringList{"000731", "000732", "000737"}));
    const BatchDeletionOutcome done = DeleteBatchRows(QStringLiteral("000731"), counted);
    QCOMPARE(done.deleted, 3);
    QCOMPARE(done.leftAlone(), 0);
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_COB_CB From COB_CB Order By 1")),
             (QStringList{"000733", "000734", "000735", "000736", "000738", "000739"}));
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_COB_CB From COB_CB_ASS")), (QStringList{"000739"}));
}

void TestDocumentBatch::batchDeleteTakesWhatItCounted_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("member slips") << "A";
    QTest::newRow("company slips") << "E";
    QTest::newRow("guides") << "G";
}

// The batch 000731 - 1..5 / 5 counted; then, on another connection, 000732
// is raised, 000733 deleted, 000734 given a settlement row (its document row
// as it was) and 000736 saved into the batch. Only 000731 and 000735 go, the
// company kinds' member rows with them; the rest is told apart.
void TestDocumentBatch::batchDeleteTakesWhatItCounted()
{
    QFETCH(QString, kind);
    // Member slips use the default scope, company slips and guides one made for their kind. The
    // same scope must go to both the count and the delete.
    const BatchDeletionScope scope = kind == u"A" ? BatchDeletionScope() : BatchDeletionScope::companyKind(kind);
    // Keys 000731 to 000735 match the LOT positions 1 to 5, so the expected lists below can be
    // read either way.
    for (int i = 1; i <= 5; ++i)
        AddDocument(QStringLiteral("00073%1").arg(i), kind, QStringLiteral("000731 - %1 / 5").arg(i));
    // One member row belongs to a slip that will be deleted and one to a slip that will be kept,
    // so the check below sees both outcomes.
    if (kind == u"E")
        TestDatabase::Exec(QStringLiteral("Insert Into COB_CB_ASS Values ('000731', '00001', 10), ('000732', "
                                          "'00001', 10)"));
    // This list is the clerk's view at the moment of counting. What the other station does next is
    // judged against it.
    const QList<ListedRow> counted = ReadBatchDeletion(QStringLiteral("000731"), scope);
    QStringList keys;
    for (const ListedRow &row : counted)
        keys << row.key;
    QCOMPARE(keys, (QStringList{"000731", "000732", "000733", "000734", "000735"}));
    {
        const QString name = QStringLiteral("other_station");
        {
            QSqlDatabase other = OpenConnection(name, TestDatabase::Settings(TestDatabase::SuiteName()));
            RunSql(QStringLiteral("Update COB_CB Set VLR = 12, SLD = 12 Where ID_COB_CB = '000732'"), other);
            RunSql(QStringLiteral("Delete From COB_CB Where ID_COB_CB = '000733'"), other);
            RunSql(QStringLiteral("Insert Into COB_CB_BX (ID_COB_CB_BX, ID_COB_CB) Values ('000001', '000734')"), other);
            // This slip is unsettled and would match a fresh search of the batch. It must stay
            // because the clerk never saw it counted.
            RunSql(QStringLiteral("Insert Into COB_CB (ID_COB_CB, TIP, LOT, VLR, SLD, VLR_BX) Values ('000736', ")
                       + SqlQuote(kind) + QStringLiteral(", '000731 - 6 / 6', 10, 10, 0)"),
                   other);
            other.close();
        }
        QSqlDatabase::removeDatabase(name);
    }

    // The delete works from the counted rows instead of searching again, so a row changed since
    // then is left and a new one is not touched.
    const BatchDeletionOutcome done = DeleteBatchRows(QStringLiteral("000731"), counted, scope);
    // The five counted rows are fully accounted for: 2 deleted, 2 changed, 1 gone. The new
    // settlement row makes 000734 count as changed although its document row is as it was; 000736
    // is in none of the three.
    QCOMPARE(done.deleted, 2);
    QCOMPARE(done.changed, 2);
    QCOMPARE(done.gone, 1);
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_COB_CB From COB_CB Order By 1")),
             (QStringList{"000732", "000734", "000736"}));
    // The member row of 000731 goes with its slip, and that of 000732 stays with the slip that was
    // kept.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_COB_CB From COB_CB_ASS Order By 1")),
             kind == u"E" ? QStringList{"000732"} : QStringList{});
    QCOMPARE(done.Text(QStringLiteral("Boleto(s)")),
             QStringLiteral("Exclusão do lote concluída!\n\n2 Boleto(s) excluído(s).\n2 Boleto(s) alterado(s) após a "
                            "pesquisa, não excluído(s).\n1 Boleto(s) excluído(s) por outra estação após a pesquisa."));
    // Every row as counted: nothing to tell.
    QCOMPARE((BatchDeletionOutcome{3, 0, 0}.Text(QStringLiteral("Boleto(s)"))), QString());
}

// Company batches are read more strictly than member ones: the LOT needs exactly six digits
// followed by the position part, and anything else gives an empty number, for which there is no
// batch to delete.
void TestDocumentBatch::companyBatchNumber_data()
{
    QTest::addColumn<QString>("lot");
    QTest::addColumn<QString>("number");
    QTest::newRow("batch") << "000731 - 2 / 3" << "000731";
    QTest::newRow("entered singly") << "000005 - 1 / 1" << "000005";
    // For member slips batchDelete takes a LOT like this into the batch; for company kinds it
    // names none.
    QTest::newRow("number alone") << "000731" << "";
    QTest::newRow("seven digits") << "0007310 - 1 / 1" << "";
    QTest::newRow("letters") << "00A731 - 1 / 1" << "";
    QTest::newRow("empty") << "" << "";
}

void TestDocumentBatch::companyBatchNumber()
{
    QFETCH(QString, lot);
    QFETCH(QString, number);
    QCOMPARE(BatchNumberOfLot(lot, BatchDeletionScope::companyKind(QStringLiteral("E"))), number);
}

// The lock belongs to a holder and a date. A settlement is closed when its own holder has a lock
// on the same day or later, and one closed settlement is enough to lock the document.
void TestDocumentBatch::settlementLockStopsAlteration_data()
{
    QTest::addColumn<QStringList>("settlements"); // holder|date
    QTest::addColumn<QString>("lock");            // holder|date
    QTest::addColumn<bool>("locked");
    QTest::newRow("settled before the lock") << QStringList{"00001|2010-03-15"} << "00001|2010-04-01" << true;
    QTest::newRow("lock before the settlement") << QStringList{"00001|2010-03-15"} << "00001|2010-03-01" << false;
    // The lock date itself is included; the next row, one day later, is the first date left open.
    QTest::newRow("settled on the lock date") << QStringList{"00001|2010-03-15"} << "00001|2010-03-15" << true;
    QTest::newRow("settled the day after") << QStringList{"00001|2010-03-16"} << "00001|2010-03-15" << false;
    QTest::newRow("another holder locked") << QStringList{"00001|2010-03-15"} << "00002|2010-04-01" << false;
    // The first settlement is open, as 00001 has no lock. The second is closed for 00002, so
    // looking at the first row alone would give the wrong answer.
    QTest::newRow("second settlement locked")
        << QStringList{"00001|2010-05-20", "00002|2010-03-15"} << "00002|2010-04-01" << true;
    // A lock by itself does nothing to a document that was never settled.
    QTest::newRow("no settlement") << QStringList{} << "00001|2010-04-01" << false;
}

void TestDocumentBatch::settlementLockStopsAlteration()
{
    QFETCH(QStringList, settlements);
    QFETCH(QString, lock);
    QFETCH(bool, locked);
    AddDocument(QStringLiteral("000123"), QStringLiteral("A"), QString());
    int n = 0;
    for (const QString &s : settlements) {
        const QStringList p = s.split(QLatin1Char('|'));
        // The first arg fills %1 with the row number padded to six digits, 000001 for the first,
        // and the last call fills the holder and date that remain. The dates are in ISO form, so
        // they go into the SQL as they are.
        TestDatabase::Exec(QStringLiteral("Insert Into COB_CB_BX (ID_COB_CB_BX, ID_COB_CB, ID_POR, DAT_B) Values "
                                          "('%1', '000123', '%2', '%3')")
                               .arg(++n, 6, 10, QLatin1Char('0'))
                               .arg(p[0], p[1]));
    }
    const QStringList l = lock.split(QLatin1Char('|'));
    // A single lock per row of the table, since init has emptied POR_PER and no earlier lock is
    // left.
    TestDatabase::Exec(QStringLiteral("Insert Into POR_PER (ID_POR, DAT) Values ('%1', '%2')").arg(l[0], l[1]));
    QCOMPARE(DocumentSettlementLocked(QStringLiteral("000123")), locked);
}

// The guiless main runs the tests under QCoreApplication, so no display is needed. The moc output
// is included after it because the Q_OBJECT class is declared in this source and not in a header.
QTEST_GUILESS_MAIN(TestDocumentBatch)
#include "tst_document_batch.moc"
