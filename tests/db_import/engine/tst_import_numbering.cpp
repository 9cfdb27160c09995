// The numbers of the series after a database import, on two real databases
// of the test server: a fresh installation that begins with the import, and a
// source that handed out numbers it no longer holds. Every number the source
// handed out, held or brought in stays taken in the target, also after the
// row that bore it is deleted.
#include "db_import/engine/database_import.h"
#include "billing/engine/document_batch.h"
#include "common/key_series.h"
#include "common/sql.h"
#include "common/text_utils.h"
#include "common/unit_of_work.h"
#include "support/commit_relay.h"
#include "support/test_database.h"

#include <QtTest>

#include <atomic>
#include <functional>

using namespace DbImport;

namespace {

class QuietSink : public ImportSink {};

// A second station that asks for the next slip number while the slips' table
// is being copied (after the copy's first statement), with a short lock wait.
class StationDuringCopy : public ImportSink {
public:
    explicit StationDuringCopy(const QSqlDatabase &station) : m_station(station) {}
    void tableStarted(const ImportTable &table) override { m_table = table.table.toUpper(); }
    void statementExecuted(int, qint64) override
    {
        if (m_table != QLatin1String("COB_CB") || asked)
            return;
        asked = true;
        try {
            taken = NextKey(QStringLiteral("COB_CB"), QStringLiteral("ID_COB_CB"), 6, {}, m_station);
        } catch (const DbError &e) {
            refused = e.message();
        }
    }
    bool asked = false;
    QString taken;
    QString refused;

private:
    QSqlDatabase m_station;
    QString m_table;
};

// A station saving rows of the later tables' series while the first table
// is copied: after that table's first statement, with its transaction open
// and most of its rows still to come.
class StationWhileFirstTableCopies : public ImportSink {
public:
    explicit StationWhileFirstTableCopies(std::function<void()> save) : m_save(std::move(save)) {}
    void tableStarted(const ImportTable &table) override { place = table.place; }
    void statementExecuted(int, qint64) override
    {
        if (place != 1 || saved)
            return;
        saved = true;
        m_save();
    }
    bool saved = false;
    // The place of the table begun (0: none yet), read by the relay's thread too.
    std::atomic<int> place = 0;

private:
    std::function<void()> m_save;
};

QDate D(const char *ddmmyyyy)
{
    return DateFromText(QString::fromLatin1(ddmmyyyy));
}

BillingDocument MemberSlip(const QString &member, const QDate &due)
{
    BillingDocument d;
    d.kind = QStringLiteral("A");
    d.payerId = member;
    d.folderId = QStringLiteral("001");
    d.accountId = QStringLiteral("00000");
    d.documentTypeId = QStringLiteral("004");
    d.issueDate = D("01/01/2011");
    d.dueDate = due;
    d.value = Amount::fromText(u"100,00");
    d.balance = d.value;
    d.billingTypeId = QStringLiteral("003");
    return d;
}

QString MemberRow(const QString &key, const QString &registration, const QString &name)
{
    return QStringLiteral("Insert Into ASS (ID_ASS, MAT, NOM, DAT_C, DAT_F, ID_EMP, ASS_SIN, ASS_CLU, ASS_AUT, "
                          "ASS_APO, STRETCH, SEX, ID_CADGER) Values (%1, %2, %3, CURRENT_DATE, "
                          "CURRENT_DATE, '00000', 'Sim', 'Não', 'Não', 'Não', 'Sim', 'Masculino', '000000')")
        .arg(SqlQuote(key), SqlQuote(registration), SqlQuote(name));
}

// A member of `db` with his registration number equal to his key.
QString MemberRow(const QString &key)
{
    return MemberRow(key, key, QStringLiteral("SOCIO ") + key);
}

} // namespace

class TestImportNumbering : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void deletedNewestRowKeepsItsNumber_data();
    void deletedNewestRowKeepsItsNumber();
    void numbersTheSourceHandedOutAreNotHandedOutAgain();
    void sourceOlderThanTheMarks();
    void sourceWithASlipTypedShort();
    void failedTableLeavesItsMarks();
    void stationTakesANumberWhileItsTableIsCopied();
    void stationRowsSavedWhileAnEarlierTableIsCopiedStay_data();
    void stationRowsSavedWhileAnEarlierTableIsCopiedStay();

private:
    QSqlDatabase src() const { return QSqlDatabase::database(QStringLiteral("SRC")); }
    QSqlDatabase dst() const { return MainDb(); }
    void runOn(const QSqlDatabase &db, const QString &sql)
    {
        try {
            RunSql(sql, db);
        } catch (const DbError &e) {
            QFAIL(qPrintable(e.message() + QLatin1Char('\n') + sql));
        }
    }
    QString scalar(const QSqlDatabase &db, const QString &sql)
    {
        QSqlQuery q = RunSql(sql, db);
        return q.next() ? DisplayText(q.value(0)) : QString();
    }
    QStringList marks(const QSqlDatabase &db)
    {
        QStringList out;
        QSqlQuery q = RunSql(QStringLiteral("Select TAB, COL, ESC, ULT From ORBEX_NUMERACAO Order By TAB, COL, ESC"), db);
        while (q.next())
            out << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                               q.value(3).toString()}
                       .join(QLatin1Char('|'));
        return out;
    }
    ImportResult import()
    {
        QuietSink sink;
        return import(sink);
    }
    ImportResult import(ImportSink &sink)
    {
        return RunImport(TestDatabase::Settings(m_source), TestDatabase::Settings(m_target), sink);
    }
    // The billing type and member the slips of both databases are written with.
    void billingSetUp(const QSqlDatabase &db);
    void copyReference(const QString &name, bool made = true);
    // A table of the source a case alters or drops.
    void alterSource(const QString &table, const QString &sql)
    {
        m_altered.insert(table.toUpper());
        runOn(src(), sql);
    }

    QStringList m_tables;
    QSet<QString> m_altered;
    QString m_reference;
    QString m_source;
    QString m_target;
};

void TestImportNumbering::initTestCase()
{
    if (!TestDatabase::Available())
        QSKIP("no test database server (ORBEX_TEST_PORT)");
    m_target = TestDatabase::SuiteName();
    m_source = m_target + QStringLiteral("_src");
    m_reference = m_target + QStringLiteral("_ref");
    // A new installation's database, copied afresh for each case.
    QVERIFY(TestDatabase::Create(m_reference));
    QVERIFY(TestDatabase::CreateAndOpen(m_target));
    const QSqlDatabase ref = OpenConnection(QStringLiteral("REF"), TestDatabase::Settings(m_reference));
    QSqlQuery q = RunSql(QStringLiteral("Select TABLE_NAME From information_schema.TABLES Where "
                                        "TABLE_SCHEMA = DATABASE() And TABLE_TYPE = 'BASE TABLE'"),
                         ref);
    while (q.next())
        m_tables << q.value(0).toString();
    runOn(ref, QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(m_source));
    runOn(ref, QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci").arg(m_source));
    copyReference(m_source, false);
}

void TestImportNumbering::copyReference(const QString &name, bool made)
{
    // Tables a case altered or dropped are made anew; the others only get
    // their rows back.
    const QSqlDatabase ref = QSqlDatabase::database(QStringLiteral("REF"));
    for (const QString &table : std::as_const(m_tables)) {
        if (!made || m_altered.contains(table.toUpper())) {
            runOn(ref, QStringLiteral("DROP TABLE IF EXISTS `%1`.%2").arg(name, table));
            runOn(ref, QStringLiteral("CREATE TABLE `%1`.%2 LIKE %2").arg(name, table));
        } else {
            runOn(ref, QStringLiteral("DELETE FROM `%1`.%2").arg(name, table));
        }
        runOn(ref, QStringLiteral("INSERT INTO `%1`.%2 Select * From %2").arg(name, table));
    }
}

void TestImportNumbering::init()
{
    copyReference(m_source);
    m_altered.clear();
    copyReference(m_target);
    OpenConnection(QStringLiteral("SRC"), TestDatabase::Settings(m_source));
}

void TestImportNumbering::billingSetUp(const QSqlDatabase &db)
{
    runOn(db, QStringLiteral("Insert Into PMV (ID_PMV, NOM) Values ('001', 'SINDICATO')"));
    runOn(db, QStringLiteral("Insert Into TIP_COB (ID_TIP_COB, DES, TIPO, SIT, ID_PMV, CODCED, CODCED_DIG, BAN, AGE, "
                             "ID_COB_MOE, ID_COB_MOD, EMI_BOL, TAM_NN, CARTEIRA, ID_SICOB, ID_SITCS, ID_TIPENT, MULTA, "
                             "JUROS) Values ('003', 'SIGCB', '3', '0', '001', '123456', '7', '1049', '', '9', '1', "
                             "'4', 0, '', '', '', '', 2.00, 1.00)"));
    runOn(db, MemberRow(QStringLiteral("00001")));
}

void TestImportNumbering::deletedNewestRowKeepsItsNumber_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("owner");      // of a series numbered per owner
    QTest::addColumn<QStringList>("source"); // statements on the source
    QTest::addColumn<QString>("deleted");    // the target's row deleted after the import
    QTest::addColumn<QString>("next");
    QTest::newRow("credit posting")
        << "LAN" << "ID_LAN" << 6 << QString()
        << QStringList{"Insert Into LAN (ID_LAN, TIP, VLR) Values ('200818', 'C', 10), ('200819', 'C', 12), "
                       "('200820', 'C', 18.40)"}
        << "Delete From LAN Where ID_LAN = '200820'" << "200821";
    QTest::newRow("holder") << "POR" << "ID_POR" << 5 << QString()
                            << QStringList{"Insert Into POR (ID_POR, DES) Values ('00006', 'CAIXA'), ('00007', 'BANCO')"}
                            << "Delete From POR Where ID_POR = '00007'" << "00008";
    QTest::newRow("general register")
        << "CADGER" << "ID_CADGER" << 6 << QString()
        << QStringList{"Insert Into CADGER (ID_CADGER, NOM) Values ('000096', 'A'), ('000097', 'B')"}
        << "Delete From CADGER Where ID_CADGER = '000097'" << "000098";
    QTest::newRow("appointment") << "AGD" << "ID_AGD" << 6 << QString()
                                 << QStringList{"Insert Into AGD (ID_AGD, CON) Values ('000001', 'A'), ('000002', 'B'), "
                                                "('000003', 'C')"}
                                 << "Delete From AGD Where ID_AGD = '000003'" << "000004";
    // The new installation's own document type 004 left a mark of 4.
    QTest::newRow("document type above the seeded one")
        << "TIP_DOC" << "ID_TIP_DOC" << 3 << QString()
        << QStringList{"Insert Into TIP_DOC (ID_TIP_DOC, DES) Values ('005', 'A'), ('006', 'B'), ('007', 'C')"}
        << "Delete From TIP_DOC Where ID_TIP_DOC = '007'" << "008";
    QTest::newRow("registration number")
        << "ASS" << "MAT" << 5 << QString() << QStringList{MemberRow("00001"), MemberRow("00002")}
        << "Delete From ASS Where ID_ASS = '00002'" << "00003";
    QTest::newRow("member's dependant")
        << "ASS_DEP" << "ID_DEP" << 2 << "00001"
        << QStringList{MemberRow("00001"), "Insert Into ASS_DEP (ID_ASS, ID_DEP, NOM) Values ('00001', '01', 'A'), "
                                           "('00001', '02', 'B'), ('00002', '05', 'C')"}
        << "Delete From ASS_DEP Where ID_ASS = '00001' And ID_DEP = '02'" << "03";
    // A key typed by hand sorts above the digits: the numeric ones still count.
    QTest::newRow("city beside a key that is no number")
        << "CID" << "ID_CID" << 5 << QString()
        << QStringList{"Insert Into CID (ID_CID, NOM) Select LPad(seq, 5, '0'), Concat('CIDADE ', seq) "
                       "From seq_1_to_12",
                       "Insert Into CID (ID_CID, NOM) Values ('X0001', 'DIGITADA')"}
        << "Delete From CID Where ID_CID = '00012'" << "00013";
}

void TestImportNumbering::deletedNewestRowKeepsItsNumber()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(int, width);
    QFETCH(QString, owner);
    QFETCH(QStringList, source);
    QFETCH(QString, deleted);
    QFETCH(QString, next);
    for (const QString &statement : std::as_const(source))
        runOn(src(), statement);
    const ImportResult result = import();
    QVERIFY2(result.completed(), qPrintable(result.detail));
    runOn(dst(), deleted);
    const KeyScope scope = owner.isEmpty() ? KeyScope{} : KeyScope{QStringLiteral("ID_ASS"), owner};
    QCOMPARE(NextKey(table, column, width, scope), next);
}

// The source saved slips 000122 to 000126 (one by itself, a batch of four)
// and a posting 000042, then deleted them. Their numbers, and the slips'
// "our numbers" at the bank, are not handed out again after the import.
void TestImportNumbering::numbersTheSourceHandedOutAreNotHandedOutAgain()
{
    billingSetUp(src());
    runOn(src(), QStringLiteral("Insert Into COB_CB (ID_COB_CB, TIP, DOC, VLR, SLD) Select LPad(seq, 6, '0'), 'A', "
                                "'antigo', 5, 5 From seq_1_to_121"));
    runOn(src(), QStringLiteral("Insert Into LAN (ID_LAN, TIP, VLR) Select LPad(seq, 6, '0'), 'C', 5 "
                                "From seq_1_to_41"));
    const auto sourceContext = ReadSlipTypeContext(QStringLiteral("003"), SlipCaller::MemberSlipForm, src());
    QVERIFY(sourceContext);
    const BillingDocumentWrite single =
        InsertBillingDocument(MemberSlip(QStringLiteral("00001"), D("10/02/2011")), *sourceContext,
                              LotRule::single(), {}, src());
    QVERIFY2(single.written(), qPrintable(single.message));
    QCOMPARE(single.document.key, QStringLiteral("000122"));
    DocumentBatchRequest request;
    request.document = MemberSlip(QString(), D("10/03/2011"));
    request.payers = QStringList{QStringLiteral("00001")};
    request.quantity = 4;
    const auto batchContext = ReadSlipTypeContext(QStringLiteral("003"), SlipCaller::MemberBatch, src());
    QVERIFY(batchContext);
    QStringList oldOurNumbers{single.document.ourNumber};
    DocumentBatchCallbacks keep;
    keep.afterDocument = [&](const BillingDocument &d) { oldOurNumbers << d.ourNumber; };
    const DocumentBatchResult batch = RunDocumentBatch(request, *batchContext, keep, src());
    QCOMPARE(int(batch.outcome), int(DocumentBatchResult::Outcome::Done));
    QCOMPARE(batch.keys, (QStringList{"000123", "000124", "000125", "000126"}));
    QCOMPARE(NextKey(QStringLiteral("LAN"), QStringLiteral("ID_LAN"), 6, {}, src()), QStringLiteral("000042"));
    runOn(src(), QStringLiteral("Delete From COB_CB Where ID_COB_CB > '000121'"));
    runOn(src(), QStringLiteral("Delete From LAN Where ID_LAN = '000042'"));

    const ImportResult result = import();
    QVERIFY2(result.completed(), qPrintable(result.detail));

    const auto context = ReadSlipTypeContext(QStringLiteral("003"), SlipCaller::MemberSlipForm);
    QVERIFY(context);
    const BillingDocumentWrite again =
        InsertBillingDocument(MemberSlip(QStringLiteral("00001"), D("10/02/2011")), *context, LotRule::single());
    QVERIFY2(again.written(), qPrintable(again.message));
    QCOMPARE(again.document.key, QStringLiteral("000127"));
    QStringList newOurNumbers{again.document.ourNumber};
    DocumentBatchCallbacks note;
    note.afterDocument = [&](const BillingDocument &d) { newOurNumbers << d.ourNumber; };
    const DocumentBatchResult second =
        RunDocumentBatch(request, *ReadSlipTypeContext(QStringLiteral("003"), SlipCaller::MemberBatch), note);
    QCOMPARE(int(second.outcome), int(DocumentBatchResult::Outcome::Done));
    QCOMPARE(second.keys, (QStringList{"000128", "000129", "000130", "000131"}));
    QCOMPARE(newOurNumbers.size(), 5);
    for (const QString &ourNumber : std::as_const(newOurNumbers)) {
        QVERIFY(!ourNumber.isEmpty());
        QVERIFY2(!oldOurNumbers.contains(ourNumber), qPrintable(ourNumber));
    }
    QCOMPARE(NextKey(QStringLiteral("LAN"), QStringLiteral("ID_LAN"), 6), QStringLiteral("000043"));
}

// A database made before the marks: it has no table of them. It imports, and
// the target's marks follow the rows it brought.
void TestImportNumbering::sourceOlderThanTheMarks()
{
    alterSource(QStringLiteral("ORBEX_NUMERACAO"), QStringLiteral("Drop Table ORBEX_NUMERACAO"));
    runOn(src(), QStringLiteral("Insert Into LAN (ID_LAN, TIP, VLR) Select LPad(seq, 6, '0'), 'C', 5 "
                                "From seq_1_to_10"));
    runOn(src(), QStringLiteral("Insert Into TIP_DOC (ID_TIP_DOC, DES) Values ('009', 'NOVO')"));
    const ImportResult result = import();
    QVERIFY2(result.completed(), qPrintable(result.detail));
    QCOMPARE(scalar(dst(), QStringLiteral("Select ULT From ORBEX_NUMERACAO Where TAB = 'LAN' And COL = 'ID_LAN' "
                                          "And ESC = ''")),
             QStringLiteral("10"));
    QCOMPARE(scalar(dst(), QStringLiteral("Select ULT From ORBEX_NUMERACAO Where TAB = 'TIP_DOC' "
                                          "And COL = 'ID_TIP_DOC' And ESC = ''")),
             QStringLiteral("9"));
    runOn(dst(), QStringLiteral("Delete From LAN Where ID_LAN = '000010'"));
    QCOMPARE(NextKey(QStringLiteral("LAN"), QStringLiteral("ID_LAN"), 6), QStringLiteral("000011"));
}

// A database made before the marks with one slip typed as "77" below padded
// slips ("77" sorts above them): the import raises the mark to the greatest
// number by number, and the slips, single and by batch, go on after it.
void TestImportNumbering::sourceWithASlipTypedShort()
{
    alterSource(QStringLiteral("ORBEX_NUMERACAO"), QStringLiteral("Drop Table ORBEX_NUMERACAO"));
    billingSetUp(src());
    runOn(src(), QStringLiteral("Insert Into COB_CB (ID_COB_CB, TIP) Select LPad(seq, 6, '0'), 'A' "
                                "From seq_78_to_90"));
    runOn(src(), QStringLiteral("Insert Into COB_CB (ID_COB_CB, TIP) Values ('77', 'A')"));
    const ImportResult result = import();
    QVERIFY2(result.completed(), qPrintable(result.detail));
    QCOMPARE(scalar(dst(), QStringLiteral("Select ULT From ORBEX_NUMERACAO Where TAB = 'COB_CB' And "
                                          "COL = 'ID_COB_CB' And ESC = ''")),
             QStringLiteral("90"));
    const auto context = ReadSlipTypeContext(QStringLiteral("003"), SlipCaller::MemberSlipForm);
    QVERIFY(context);
    const BillingDocumentWrite single =
        InsertBillingDocument(MemberSlip(QStringLiteral("00001"), D("10/02/2011")), *context, LotRule::single());
    QVERIFY2(single.written(), qPrintable(single.message));
    QCOMPARE(single.document.key, QStringLiteral("000091"));
    DocumentBatchRequest request;
    request.document = MemberSlip(QString(), D("10/03/2011"));
    request.payers = QStringList{QStringLiteral("00001")};
    request.quantity = 2;
    const DocumentBatchResult batch =
        RunDocumentBatch(request, *ReadSlipTypeContext(QStringLiteral("003"), SlipCaller::MemberBatch));
    QCOMPARE(int(batch.outcome), int(DocumentBatchResult::Outcome::Done));
    QCOMPARE(batch.keys, (QStringList{"000092", "000093"}));
}

// The target refuses a value of the slips' table in its second statement,
// after the table's marks were raised: the table's rows are rolled back, its
// marks stay raised to the source's (never lowered: at most a gap in the
// series), a table copied before it keeps the marks it raised, and the
// target's other marks are as they were: the source holds no more of them.
void TestImportNumbering::failedTableLeavesItsMarks()
{
    runOn(src(), QStringLiteral("Insert Into ABX (ID_ABX, ID_EMP, ID_ASS, ID_MTB, TIP) Values "
                                "('000001', '1', '1', '1', 'A')"));
    runOn(src(), QStringLiteral("Insert Into ORBEX_NUMERACAO (TAB, COL, ESC, ULT) Values ('ABX', 'ID_ABX', '', 5), "
                                "('COB_CB', 'ID_COB_CB', '', 1600) On Duplicate Key Update ULT = Values(ULT)"));
    runOn(src(), QStringLiteral("Insert Into cob_cb (ID_COB_CB, DOC, VLR) Select LPad(seq, 6, '0'), 'novo', 5 "
                                "From seq_1_to_1500"));
    alterSource(QStringLiteral("COB_CB"), QStringLiteral("ALTER TABLE cob_cb MODIFY DOC VARCHAR(60) NOT NULL DEFAULT ''"));
    runOn(src(), QStringLiteral("UPDATE cob_cb SET DOC = Repeat('9', 40) WHERE ID_COB_CB = '001200'"));
    runOn(dst(), QStringLiteral("Insert Into cob_cb (ID_COB_CB, DOC, VLR) Values ('000001', 'antigo', 1)"));
    QCOMPARE(NextKey(QStringLiteral("COB_CB"), QStringLiteral("ID_COB_CB"), 6), QStringLiteral("000002"));
    const QString slipMark = QStringLiteral("Select ULT From ORBEX_NUMERACAO Where TAB = 'COB_CB' "
                                            "And COL = 'ID_COB_CB' And ESC = ''");
    QCOMPARE(scalar(dst(), slipMark), QStringLiteral("2"));
    const QStringList before = marks(dst());

    const ImportResult result = import();
    QCOMPARE(result.status, ImportStatus::TableFailed);
    QVERIFY(result.failedTable);
    QCOMPARE(result.failedTable->table, QStringLiteral("cob_cb"));
    QCOMPARE(scalar(dst(), QStringLiteral("Select Count(*) From cob_cb")), QStringLiteral("1"));
    QCOMPARE(scalar(dst(), slipMark), QStringLiteral("1600"));
    QStringList after = marks(dst());
    const QString abxMark = QStringLiteral("ABX|ID_ABX||5");
    QVERIFY2(after.removeAll(abxMark) == 1, qPrintable(after.join(QLatin1Char('\n'))));
    QVERIFY2(after.removeAll(QStringLiteral("COB_CB|ID_COB_CB||1600")) == 1,
             qPrintable(after.join(QLatin1Char('\n'))));
    after.removeAll(QStringLiteral("ABX|ID_ABX||1"));
    QStringList expected = before;
    expected.removeAll(QStringLiteral("ABX|ID_ABX||1"));
    QVERIFY(expected.removeAll(QStringLiteral("COB_CB|ID_COB_CB||2")) == 1);
    QCOMPARE(after, expected);
    QCOMPARE(NextKey(QStringLiteral("COB_CB"), QStringLiteral("ID_COB_CB"), 6), QStringLiteral("001601"));
}

// A station saving a new slip while the slips' table is copied takes its
// number at once, past every number of the source, instead of waiting for
// the whole copy; the import then completes with the number still taken.
void TestImportNumbering::stationTakesANumberWhileItsTableIsCopied()
{
    runOn(src(), QStringLiteral("Insert Into ORBEX_NUMERACAO (TAB, COL, ESC, ULT) Values ('COB_CB', 'ID_COB_CB', '', "
                                "1600) On Duplicate Key Update ULT = Values(ULT)"));
    runOn(src(), QStringLiteral("Insert Into cob_cb (ID_COB_CB, DOC, VLR) Select LPad(seq, 6, '0'), 'novo', 5 "
                                "From seq_1_to_1500"));
    const QSqlDatabase station = OpenConnection(QStringLiteral("STATION"), TestDatabase::Settings(m_target));
    runOn(station, QStringLiteral("Set Session innodb_lock_wait_timeout = 1"));
    StationDuringCopy sink(station);
    const ImportResult result = import(sink);
    QVERIFY2(result.completed(), qPrintable(result.detail));
    QVERIFY(sink.asked);
    QVERIFY2(sink.refused.isEmpty(), qPrintable(sink.refused));
    QCOMPARE(sink.taken, QStringLiteral("001601"));
    QCOMPARE(scalar(dst(), QStringLiteral("Select Count(*) From cob_cb")), QStringLiteral("1500"));
    QCOMPARE(NextKey(QStringLiteral("COB_CB"), QStringLiteral("ID_COB_CB"), 6), QStringLiteral("001602"));
}

void TestImportNumbering::stationRowsSavedWhileAnEarlierTableIsCopiedStay_data()
{
    QTest::addColumn<int>("loss"); // of the first commit of the marks, the one before any table
    QTest::newRow("marks raised at once") << int(CommitRelay::Mode::Pass);
    QTest::newRow("raise lost on its way") << int(CommitRelay::Mode::LoseCommit);
    QTest::newRow("raise's answer lost") << int(CommitRelay::Mode::LoseCommitAnswer);
}

// While the first table (its turn comes first, and a large one takes a
// while) is copied, a station saves a posting, a single slip, a batch of
// slips, a member, a city and a dependant: every number it takes lies past
// the source's, so the copy of the later tables overwrites none of its rows,
// and the import completes. A later table's marks raised only when its copy
// began let the station take the target's next numbers, the source's rows of
// the same numbers replacing its own. A raise whose commit or answer is lost
// is made again before the first table.
void TestImportNumbering::stationRowsSavedWhileAnEarlierTableIsCopiedStay()
{
    QFETCH(int, loss);
    billingSetUp(src());
    billingSetUp(dst());
    runOn(src(), QStringLiteral("Insert Into ABX (ID_ABX, ID_EMP, ID_ASS, ID_MTB, TIP) Select LPad(seq, 6, '0'), "
                                "'1', '1', '1', 'A' From seq_1_to_3000"));
    runOn(src(), QStringLiteral("Insert Into LAN (ID_LAN, TIP, VLR, HIS) Select LPad(seq, 6, '0'), 'C', 77, "
                                "Concat('SRC LANC ', seq) From seq_1_to_41"));
    runOn(src(), QStringLiteral("Insert Into COB_CB (ID_COB_CB, TIP, DOC, VLR, SLD) Select LPad(seq, 6, '0'), 'A', "
                                "'antigo', 5, 5 From seq_1_to_121"));
    // The source handed out slips up to 000126 and deleted the newest.
    runOn(src(), QStringLiteral("Insert Into ORBEX_NUMERACAO (TAB, COL, ESC, ULT) Values ('COB_CB', 'ID_COB_CB', '', "
                                "126) On Duplicate Key Update ULT = Values(ULT)"));
    runOn(src(), QStringLiteral("Insert Into ASS (ID_ASS, MAT, NOM, DAT_C, DAT_F, ID_EMP, ASS_SIN, ASS_CLU, ASS_AUT, "
                                "ASS_APO, STRETCH, SEX, ID_CADGER) Select LPad(seq, 5, '0'), LPad(seq, 5, '0'), "
                                "Concat('SRC SOCIO ', seq), CURRENT_DATE, CURRENT_DATE, '00000', 'Sim', 'Não', "
                                "'Não', 'Não', 'Sim', 'Masculino', '000000' From seq_2_to_30"));
    runOn(src(), QStringLiteral("Insert Into ASS_DEP (ID_ASS, ID_DEP, NOM) Values ('00001', '01', 'SRC A'), "
                                "('00001', '02', 'SRC B'), ('00001', '03', 'SRC C')"));
    runOn(src(), QStringLiteral("Insert Into CID (ID_CID, NOM) Select LPad(seq, 5, '0'), Concat('SRC CIDADE ', seq) "
                                "From seq_1_to_12"));

    // What the station saved: the row's condition, and a column with the value it wrote.
    struct Saved {
        QString table;
        QString condition;
        QString column;
        QString value;
    };
    QList<Saved> saved;
    QStringList refused;
    const QSqlDatabase station = OpenConnection(QStringLiteral("STATION"), TestDatabase::Settings(m_target));
    // A save that waited for the copy's transaction would be refused, not hang the run.
    runOn(station, QStringLiteral("Set Session innodb_lock_wait_timeout = 2"));
    const auto inUnit = [&](const QString &table, const std::function<Saved()> &save) {
        try {
            RunUnitOfWork([&] { saved << save(); }, station);
        } catch (const DbError &e) {
            refused << table + QStringLiteral(": ") + e.message();
        }
    };
    const auto stationSaves = [&] {
        inUnit(QStringLiteral("LAN"), [&] {
            const QString key = NextKey(QStringLiteral("LAN"), QStringLiteral("ID_LAN"), 6, {}, station);
            RunSql(QStringLiteral("Insert Into LAN (ID_LAN, TIP, VLR, HIS) Values (%1, 'C', 10, 'ESTACAO')")
                       .arg(SqlQuote(key)),
                   station);
            return Saved{"LAN", "ID_LAN = " + SqlQuote(key), "HIS", "ESTACAO"};
        });
        // A member's key and registration number in one unit, as the member form takes them.
        inUnit(QStringLiteral("ASS"), [&] {
            const QString key = NextKey(QStringLiteral("ASS"), QStringLiteral("ID_ASS"), 5, {}, station);
            const QString registration = NextKey(QStringLiteral("ASS"), QStringLiteral("MAT"), 5, {}, station);
            RunSql(MemberRow(key, registration, QStringLiteral("ESTACAO")), station);
            return Saved{"ASS", "ID_ASS = " + SqlQuote(key) + " And MAT = " + SqlQuote(registration), "NOM",
                         "ESTACAO"};
        });
        inUnit(QStringLiteral("ASS_DEP"), [&] {
            const QString number = NextKey(QStringLiteral("ASS_DEP"), QStringLiteral("ID_DEP"), 2,
                                           KeyScope{QStringLiteral("ID_ASS"), QStringLiteral("00001")}, station);
            RunSql(QStringLiteral("Insert Into ASS_DEP (ID_ASS, ID_DEP, NOM) Values ('00001', %1, 'ESTACAO')")
                       .arg(SqlQuote(number)),
                   station);
            return Saved{"ASS_DEP", "ID_ASS = '00001' And ID_DEP = " + SqlQuote(number), "NOM", "ESTACAO"};
        });
        inUnit(QStringLiteral("CID"), [&] {
            const QString key = NextKey(QStringLiteral("CID"), QStringLiteral("ID_CID"), 5, {}, station);
            RunSql(QStringLiteral("Insert Into CID (ID_CID, NOM) Values (%1, 'ESTACAO')").arg(SqlQuote(key)), station);
            return Saved{"CID", "ID_CID = " + SqlQuote(key), "NOM", "ESTACAO"};
        });
        const auto single = ReadSlipTypeContext(QStringLiteral("003"), SlipCaller::MemberSlipForm, station);
        QVERIFY(single);
        const BillingDocumentWrite slip = InsertBillingDocument(MemberSlip(QStringLiteral("00001"), D("10/02/2011")),
                                                                *single, LotRule::single(), {}, station);
        if (slip.written())
            saved << Saved{"COB_CB", "ID_COB_CB = " + SqlQuote(slip.document.key), "VLR", "100.00"};
        else
            refused << QStringLiteral("COB_CB: ") + slip.message;
        // A batch claims its numbers a block at a time.
        DocumentBatchRequest request;
        request.document = MemberSlip(QString(), D("10/03/2011"));
        request.payers = QStringList{QStringLiteral("00001")};
        request.quantity = 3;
        const auto batchContext = ReadSlipTypeContext(QStringLiteral("003"), SlipCaller::MemberBatch, station);
        QVERIFY(batchContext);
        const DocumentBatchResult batch = RunDocumentBatch(request, *batchContext, {}, station);
        if (batch.outcome != DocumentBatchResult::Outcome::Done || batch.keys.size() != 3)
            refused << QStringLiteral("batch: ") + batch.message;
        for (const QString &key : batch.keys)
            saved << Saved{"COB_CB", "ID_COB_CB = " + SqlQuote(key), "VLR", "100.00"};
    };
    StationWhileFirstTableCopies sink(stationSaves);
    CommitRelay relay(qEnvironmentVariableIntValue("ORBEX_TEST_PORT"));
    ConnectionSettings target = TestDatabase::Settings(m_target);
    target.port = relay.port();
    relay.loseOnlyAfter(QByteArrayLiteral("INTO ORBEX_NUMERACAO"));
    std::atomic<int> placeAtLoss = -1;
    relay.setAtLoss([&] { placeAtLoss = sink.place.load(); });
    relay.setMode(CommitRelay::Mode(loss));
    const UnitOfWorkRetries retriesBefore = UnitOfWorkRetryCount();
    const ImportResult result = RunImport(TestDatabase::Settings(m_source), target, sink);
    QVERIFY2(result.completed(), qPrintable(result.detail));
    QVERIFY(sink.saved);
    QCOMPARE(placeAtLoss.load(), loss == int(CommitRelay::Mode::Pass) ? -1 : 0);
    QVERIFY2(refused.isEmpty(), qPrintable(refused.join(QLatin1Char('\n'))));
    QCOMPARE(saved.size(), 8);
    QCOMPARE(UnitOfWorkRetryCount().lockConflicts, retriesBefore.lockConflicts);

    QStringList replaced;
    for (const Saved &row : std::as_const(saved)) {
        const QString stored = scalar(dst(), QStringLiteral("Select %1 From %2 Where %3")
                                                 .arg(row.column, row.table, row.condition));
        if (stored != row.value)
            replaced << row.table + QStringLiteral(" ") + row.condition + QStringLiteral(": ") + stored;
    }
    QVERIFY2(replaced.isEmpty(), qPrintable(replaced.join(QLatin1Char('\n'))));
    // Each number past the source's: its rows and its marks.
    QStringList keys;
    for (const Saved &row : std::as_const(saved))
        keys << row.condition;
    QCOMPARE(keys, (QStringList{"ID_LAN = '000042'", "ID_ASS = '00031' And MAT = '00031'",
                                "ID_ASS = '00001' And ID_DEP = '04'", "ID_CID = '00013'", "ID_COB_CB = '000127'",
                                "ID_COB_CB = '000128'", "ID_COB_CB = '000129'", "ID_COB_CB = '000130'"}));
    QCOMPARE(scalar(dst(), QStringLiteral("Select Count(*) From ABX")), QStringLiteral("3000"));
    QCOMPARE(scalar(dst(), QStringLiteral("Select Count(*) From LAN")), QStringLiteral("42"));
    QCOMPARE(NextKey(QStringLiteral("COB_CB"), QStringLiteral("ID_COB_CB"), 6), QStringLiteral("000131"));
}

QTEST_GUILESS_MAIN(TestImportNumbering)
#include "tst_import_numbering.moc"
