// A whole list settled on the rows as the list read them, in both books:
// a row another station changed since (its figures, settled in part, or
// another owner's record saved under its number) is left as it is and
// counted apart, as a row deleted since already is; the summary says so
// and its figures are what was stored. A new settlement stores only while
// the record's open balance and settled amount are those the entry showed;
// an alteration and an undo keep their own rules.
#include "ledger/engine/settlements.h"
#include "common/text_utils.h"
#include "common/unit_of_work.h"
#include "support/other_station.h"
#include "support/test_database.h"

#include <QtTest>

namespace {

struct BookTables {
    QString records;     // COB_CB, LAN
    QString settlements; // COB_CB_BX, LAN_BX
    QString owner;       // ID_EMPASS, ID_CADGER
    QString otherOwner;  // another payer's key
    QString noun;        // the summary's noun
};

BookTables Tables(bool posting)
{
    if (posting)
        return {QStringLiteral("LAN"), QStringLiteral("LAN_BX"), QStringLiteral("ID_CADGER"), QStringLiteral("000002"),
                QStringLiteral("Lançamento(s)")};
    return {QStringLiteral("COB_CB"), QStringLiteral("COB_CB_BX"), QStringLiteral("ID_EMPASS"),
            QStringLiteral("00002"), QStringLiteral("Boleto(s)")};
}

QString Key(int i)
{
    return QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'));
}

// An open record of `value` for owner `owner` (a company slip, or a debit).
QString InsertStatement(bool posting, const QString &key, const QString &owner, const QString &value)
{
    const BookTables t = Tables(posting);
    return QStringLiteral("Insert Into %1 (ID_%1, TIP, %2, VLR, SLD, VLR_BX) Values ('%3', '%4', '%5', %6, %6, 0)")
        .arg(t.records, t.owner, key, posting ? QStringLiteral("D") : QStringLiteral("E"), owner, value);
}

Settlement Typed(bool posting, const QString &record, const char *principal = "0")
{
    Q_UNUSED(posting);
    Settlement s;
    s.documentKey = record;
    s.holderId = QStringLiteral("00001");
    s.cashCompositionId = QStringLiteral("001");
    s.date = QDate(2010, 3, 15);
    s.principal = Amount::fromText(QString::fromLatin1(principal));
    return s;
}

// The rows of `keys` as a list reads them now: each key with its row's digest.
QList<ListedRow> Listed(bool posting, const QStringList &keys)
{
    const BookTables t = Tables(posting);
    const QHash<QString, QString> digests =
        StoredRowDigests(t.records, QStringLiteral("ID_") + t.records, QStringLiteral("1 = 1"));
    QList<ListedRow> rows;
    for (const QString &k : keys)
        rows << ListedRow{k, digests.value(k)};
    return rows;
}

// Every record: key|owner|VLR|SLD|VLR_BX.
QStringList Records(bool posting)
{
    const BookTables t = Tables(posting);
    return TestDatabase::Rows(QStringLiteral("Select Concat_WS('|', ID_%1, %2, VLR, SLD, VLR_BX) From %1 Order By 1")
                                  .arg(t.records, t.owner));
}

// The settled records: record|VLR_S, in key order.
QStringList SettledRecords(bool posting)
{
    const BookTables t = Tables(posting);
    return TestDatabase::Rows(QStringLiteral("Select Concat_WS('|', ID_%1, VLR_S) From %2 Order By ID_%2")
                                  .arg(t.records, t.settlements));
}

SettlementResult RecordOn(bool posting, const Settlement &s, const SettlementTests &tests = {},
                          const QSqlDatabase &db = MainDb())
{
    return posting ? RecordPostingSettlement(s, false, tests, {}, db) : RecordSettlement(s, tests, {}, false, db);
}

} // namespace

class TestSettlementListRows : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (!TestDatabase::Available())
            QSKIP("no test database server");
        QVERIFY(TestDatabase::CreateAndOpen());
        TestDatabase::Exec(QStringLiteral("Insert Into POR (ID_POR, DES, LIM, SLD, SLD_N) Values ('00001', 'CAIXA', "
                                          "0, 'Sim', 'Sim')"));
    }
    void init()
    {
        for (const char *table : {"COB_CB", "COB_CB_BX", "LAN", "LAN_BX", "POR_PER"})
            TestDatabase::Exec(QStringLiteral("Delete From ") + QString::fromLatin1(table));
    }
    void wholeListActsOnRowsAsListed_data();
    void wholeListActsOnRowsAsListed();
    void newSettlementOnFiguresTheEntryShowed_data();
    void newSettlementOnFiguresTheEntryShowed();
};

void TestSettlementListRows::wholeListActsOnRowsAsListed_data()
{
    QTest::addColumn<bool>("posting");
    // What another station does to 000002 (of 000001..000003, 10,00 each)
    // after the list read it.
    QTest::addColumn<QString>("elsewhere");
    QTest::addColumn<QStringList>("settled");   // record|VLR_S written by the run
    QTest::addColumn<QString>("lines");         // the summary after its opening, {N} the noun
    QTest::addColumn<bool>("left");             // 000002 stored as the other station left it
    const QString fresh = QStringLiteral("3 {N} baixado(s), no valor de R$ 30,00.\n0 {N} já baixado(s), não "
                                         "alterado(s).\n0 {N} recusado(s).");
    const QString changed = QStringLiteral("2 {N} baixado(s), no valor de R$ 20,00.\n0 {N} já baixado(s), não "
                                           "alterado(s).\n0 {N} recusado(s).\n1 {N} alterado(s) após a pesquisa, "
                                           "não baixado(s).");
    const QStringList all{"000001|10.00", "000002|10.00", "000003|10.00"};
    const QStringList two{"000001|10.00", "000003|10.00"};
    for (const bool posting : {false, true}) {
        const char *book = posting ? "debit" : "company slip";
        QTest::addRow("%s, unchanged", book) << posting << "none" << all << fresh << false;
        QTest::addRow("%s, figures raised", book) << posting << "figures" << two << changed << true;
        QTest::addRow("%s, settled in part", book) << posting << "settled in part" << two << changed << true;
        QTest::addRow("%s, another owner's record under the number", book)
            << posting << "replaced" << two << changed << true;
        QTest::addRow("%s, deleted", book)
            << posting << "deleted" << two
            << QStringLiteral("2 {N} baixado(s), no valor de R$ 20,00.\n0 {N} já baixado(s), não alterado(s).\n0 {N} "
                              "recusado(s).\n1 {N} excluído(s) após a pesquisa, não baixado(s).")
            << false;
        QTest::addRow("%s, settled in full", book)
            << posting << "settled in full" << two
            << QStringLiteral("2 {N} baixado(s), no valor de R$ 20,00.\n1 {N} já baixado(s), não alterado(s).\n0 {N} "
                              "recusado(s).")
            << true;
    }
}

void TestSettlementListRows::wholeListActsOnRowsAsListed()
{
    QFETCH(bool, posting);
    QFETCH(QString, elsewhere);
    QFETCH(QStringList, settled);
    QFETCH(QString, lines);
    QFETCH(bool, left);
    const BookTables t = Tables(posting);
    const QString owner = posting ? QStringLiteral("000001") : QStringLiteral("00001");
    for (int i = 1; i <= 3; ++i)
        TestDatabase::Exec(InsertStatement(posting, Key(i), owner, QStringLiteral("10")));
    const QList<ListedRow> listed = Listed(posting, {Key(1), Key(2), Key(3)});

    const QString second = SqlQuote(Key(2));
    {
        OtherStation other;
        const QString where = QStringLiteral(" Where ID_%1 = ").arg(t.records) + second;
        if (elsewhere == QLatin1String("figures")) {
            RunSql(QStringLiteral("Update %1 Set VLR = 69.15, SLD = 69.15").arg(t.records) + where, other.db());
        } else if (elsewhere.startsWith(QLatin1String("settled"))) {
            const char *paid = elsewhere.endsWith(QLatin1String("part")) ? "4,00" : "10,00";
            QVERIFY(RecordOn(posting, Typed(posting, Key(2), paid), {}, other.db()).recorded());
        } else if (elsewhere == QLatin1String("replaced")) {
            // The same number and figures, another payee.
            RunSql(QStringLiteral("Delete From %1").arg(t.records) + where, other.db());
            RunSql(InsertStatement(posting, Key(2), t.otherOwner, QStringLiteral("10")), other.db());
        } else if (elsewhere == QLatin1String("deleted")) {
            RunSql(QStringLiteral("Delete From %1").arg(t.records) + where, other.db());
        }
    }
    const QStringList before = Records(posting);
    const QStringList theirs = SettledRecords(posting);

    ListRunSummary summary;
    summary.listed = int(listed.size());
    QStringList outcomes;
    const ListStepDone done = [&](const SettlementResult &r) {
        summary.add(r);
        outcomes << r.settlement.documentKey + QLatin1Char('|') + QString::number(int(r.outcome));
        return true;
    };
    if (posting)
        RecordPostingBalanceSettlements(Typed(posting, Key(1)), listed, {}, done);
    else
        RecordBalanceSettlements(Typed(posting, Key(1)), listed, {}, done);

    QCOMPARE(outcomes.size(), 3);
    QCOMPARE(summary.Text(t.noun),
             QStringLiteral("Baixa em lote concluída!\n\n") + QString(lines).replace(QStringLiteral("{N}"), t.noun));
    // What the run wrote, after what the other station had.
    QStringList written = SettledRecords(posting);
    QCOMPARE(written.mid(0, theirs.size()), theirs);
    written = written.mid(theirs.size());
    QCOMPARE(written, settled);
    // The row left alone is stored as the other station left it.
    const QStringList after = Records(posting);
    if (left) {
        const auto ofSecond = [](const QStringList &rows) {
            for (const QString &row : rows)
                if (row.startsWith(Key(2)))
                    return row;
            return QString();
        };
        QCOMPARE(ofSecond(after), ofSecond(before));
    }
}

void TestSettlementListRows::newSettlementOnFiguresTheEntryShowed_data()
{
    QTest::addColumn<bool>("posting");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("outcome");
    for (const bool posting : {false, true}) {
        const char *book = posting ? "debit" : "guide";
        QTest::addRow("%s, new settlement", book)
            << posting << "record" << int(SettlementResult::Outcome::Changed);
        QTest::addRow("%s, alteration", book) << posting << "alter" << int(SettlementResult::Outcome::Recorded);
        QTest::addRow("%s, undo", book) << posting << "undo" << int(SettlementResult::Outcome::Recorded);
    }
}

// The entry opened on a record with two settlements (9,00 and 1,00 of
// 601,34: 591,34 open); another station undoes the 9,00 before the save. A
// new settlement is refused and writes nothing; the alteration and the undo
// of the other settlement, which test which record it is, still go through.
void TestSettlementListRows::newSettlementOnFiguresTheEntryShowed()
{
    QFETCH(bool, posting);
    QFETCH(QString, operation);
    QFETCH(int, outcome);
    const QString owner = posting ? QStringLiteral("000001") : QStringLiteral("00001");
    TestDatabase::Exec(InsertStatement(posting, Key(1), owner, QStringLiteral("601.34")));
    if (!posting)
        TestDatabase::Exec(QStringLiteral("Update COB_CB Set TIP = 'G'"));
    const SettlementResult nine = RecordOn(posting, Typed(posting, Key(1), "9,00"));
    const SettlementResult one = RecordOn(posting, Typed(posting, Key(1), "1,00"));
    QVERIFY(nine.recorded() && one.recorded());
    SettlementTests tests;
    tests.record = ReadSeenRecord(posting, Key(1));
    QVERIFY(tests.record);
    QCOMPARE(tests.record->balance.toText(), QStringLiteral("591,34"));
    {
        OtherStation other;
        QVERIFY((posting ? UndoPostingSettlement(nine.settlement.key, {}, {}, other.db())
                         : UndoSettlement(nine.settlement.key, {}, {}, other.db()))
                    .recorded());
    }
    const QStringList records = Records(posting);
    const QStringList settlements = SettledRecords(posting);

    SettlementResult r;
    if (operation == QLatin1String("record")) {
        r = RecordOn(posting, Typed(posting, Key(1), "591,34"), tests);
    } else if (operation == QLatin1String("alter")) {
        tests.settlement = one.settlement;
        Settlement altered = one.settlement;
        altered.principal = Amount::fromText(QStringLiteral("2,00"));
        r = posting ? AlterPostingSettlement(altered, tests) : AlterSettlement(altered, tests);
    } else {
        tests.settlement = one.settlement;
        r = posting ? UndoPostingSettlement(one.settlement.key, tests) : UndoSettlement(one.settlement.key, tests);
    }
    QCOMPARE(int(r.outcome), outcome);
    if (r.outcome == SettlementResult::Outcome::Changed) {
        QCOMPARE(r.message, kChangedElsewhere);
        QCOMPARE(Records(posting), records);
        QCOMPARE(SettledRecords(posting), settlements);
    }
}

QTEST_GUILESS_MAIN(TestSettlementListRows)
#include "tst_settlement_list_rows.moc"
