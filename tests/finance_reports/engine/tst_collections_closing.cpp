// The collections closing's statements, without a screen: the period and
// situation conditions, the folder filter, the three charge-line branches per
// account and the sums per billing type with their balanced parentheses.
#include "finance_reports/engine/collections_closing.h"

#include <QTest>

// Checks the SQL text of the collections closing as plain strings; no database is opened, so the
// tests show how a statement is put together, not that a server accepts it. The period and
// situation conditions are first tested alone, then as part of complete statements in the two
// groupings. Each test fills a fresh request, and bounds it leaves unset appear in the text as the
// widest codes, such as '99999' or '999'.
class TestCollectionsClosing : public QObject {
    Q_OBJECT
private slots:
    void periodAndSituation_data();
    void periodAndSituation();
    void perAccount();
    void perBillingType();
};

void TestCollectionsClosing::periodAndSituation_data()
{
    QTest::addColumn<int>("situation");
    QTest::addColumn<QString>("text");
    // An open charge is placed by its due date and must still have a balance.
    QTest::newRow("Em Aberto") << int(CollectionsSituation::Open)
                               << " and (COB_CB.DAT_V >= '2024-03-01') and (COB_CB.DAT_V <= '2024-03-31') and "
                                  "(COB_CB.SLD > '0.00')";
    // A settled charge is placed by the dates of its settlements instead. Exists tests for a match
    // without joining, so a charge settled in two parts within the period is still one row and its
    // values are not summed twice.
    QTest::newRow("Liquidados") << int(CollectionsSituation::Settled)
                                << " and (COB_CB.VLR_BX > '0.00') and Exists (Select 1 From COB_CB_BX Where "
                                   "(COB_CB_BX.ID_COB_CB = COB_CB.ID_COB_CB) and (COB_CB_BX.DAT_B >= '2024-03-01') "
                                   "and (COB_CB_BX.DAT_B <= '2024-03-31'))";
    // With no condition on balance or settled value, the due date alone decides.
    QTest::newRow("Todos") << int(CollectionsSituation::All)
                           << " and (COB_CB.DAT_V >= '2024-03-01') and (COB_CB.DAT_V <= '2024-03-31')";
}

void TestCollectionsClosing::periodAndSituation()
{
    QFETCH(int, situation);
    QFETCH(QString, text);
    CollectionsClosingRequest r;
    r.start = QDate(2024, 3, 1);
    r.end = QDate(2024, 3, 31);
    r.situation = CollectionsSituation(situation);
    QCOMPARE(CollectionsPeriodAndSituation(r), text);
}

void TestCollectionsClosing::perAccount()
{
    CollectionsClosingRequest r;
    r.start = QDate(2024, 3, 1);
    r.end = QDate(2024, 3, 31);
    r.situation = CollectionsSituation::All;
    // The quote in the second code must come out escaped, as \' in the expected text. With
    // exceptFolders the codes are joined by "and", since "or" between two "<>" tests would exclude
    // nothing.
    r.folders = {QStringLiteral("001"), QStringLiteral("0'2")};
    r.exceptFolders = true;
    r.firstAccount = QStringLiteral("00002");
    const QString sql = CollectionsClosingStatement(r);
    QVERIFY(sql.startsWith(QStringLiteral("Select PLC, PLCNOM, Sum(SLD1) as TOT From (")));
    QVERIFY(sql.endsWith(QStringLiteral(" ) as PLANO Group By PLC")));
    // The three branches share this text and differ in one place, the charge column joined to PLC.
    // The account range is on PLC.ID_PLC, so it needs no placeholder and applies to whichever
    // charge line the branch reads.
    const QString tail = QStringLiteral(
        " From COB_CB, PLC, PMV Where (COB_CB.%1 = PLC.ID_PLC) and (PLC.ID_PLC <> '00000') and ((COB_CB.ID_PMV = PMV.ID_PMV) and "
        "((COB_CB.ID_PMV <> '001') and (COB_CB.ID_PMV <> '0\\'2'))) and (COB_CB.DAT_V >= '2024-03-01') and "
        "(COB_CB.DAT_V <= '2024-03-31') and (PLC.ID_PLC >= '00002') and (PLC.ID_PLC <= '99999') and "
        "(COB_CB.ID_TIP_COB >= '000') and (COB_CB.ID_TIP_COB <= '999')");
    // Union all matters for the sums: a plain Union would drop equal rows, so two charges of 50,00
    // on the same account would add up to 50,00 instead of 100,00.
    QCOMPARE(sql, QStringLiteral("Select PLC, PLCNOM, Sum(SLD1) as TOT From (") +
                      QStringLiteral("Select COB_CB.ID_PLC as PLC, PLC.DES as PLCNOM, COB_CB.VLR as SLD1") +
                      tail.arg(QStringLiteral("ID_PLC")) + QStringLiteral(" Union all ") +
                      QStringLiteral("Select COB_CB.ID_PLC_1 as PLC, PLC.DES as PLCNOM, COB_CB.VLR_1 as SLD1") +
                      tail.arg(QStringLiteral("ID_PLC_1")) + QStringLiteral(" Union all ") +
                      QStringLiteral("Select COB_CB.ID_PLC_2 as PLC, PLC.DES as PLCNOM, COB_CB.VLR_2 as SLD1") +
                      tail.arg(QStringLiteral("ID_PLC_2")) + QStringLiteral(" ) as PLANO Group By PLC"));
    // No folder listed: every folder, with the join alone.
    r.folders = {QString()};
    QVERIFY(CollectionsClosingStatement(r).contains(QStringLiteral("and ((COB_CB.ID_PMV = PMV.ID_PMV)) and")));
}

void TestCollectionsClosing::perBillingType()
{
    CollectionsClosingRequest r;
    r.start = QDate(2024, 3, 1);
    r.end = QDate(2024, 3, 31);
    r.grouping = CollectionsGrouping::PerBillingType;
    r.situation = CollectionsSituation::Settled;
    // Equal bounds select a single account, while the billing type gets just a lower bound and so
    // runs up to '999'.
    r.firstAccount = QStringLiteral("00002");
    r.lastAccount = QStringLiteral("00002");
    r.firstBillingType = QStringLiteral("001");
    const QString sql = CollectionsClosingStatement(r);
    QVERIFY(sql.startsWith(QStringLiteral("SELECT COB_CB.ID_TIP_COB as COB, TIP_COB.DES, ")));
    QVERIFY(sql.contains(QStringLiteral(" From COB_CB, TIP_COB, PMV Where (COB_CB.ID_TIP_COB = TIP_COB.ID_TIP_COB)")));
    // The account range is on the first charge line only.
    QVERIFY(sql.contains(QStringLiteral("(COB_CB.ID_PLC >= '00002') and (COB_CB.ID_PLC <= '00002')")));
    QVERIFY(!sql.contains(QStringLiteral("ID_PLC_1")));
    QVERIFY(sql.contains(QStringLiteral("(TIP_COB.ID_TIP_COB >= '001') and (TIP_COB.ID_TIP_COB <= '999')")));
    QVERIFY(sql.endsWith(QStringLiteral(" Group By COB_CB.ID_TIP_COB")));
    // The settlements are no longer a joined table.
    QVERIFY(!sql.contains(QStringLiteral("COB_CB, COB_CB_BX")));
    // Counting works because no value in this request contains a parenthesis; the Exists part of
    // the settled situation is included in the count.
    QCOMPARE(sql.count(QLatin1Char('(')), sql.count(QLatin1Char(')')));
    // Passing the alias as the message makes a failure name the sum that is missing.
    for (const char *sum : {"as VLR_R", "as VLR_B", "as VLR_A", "as VLR_D", "as VLR_T", "as VLR_L", "as SLD_T"})
        QVERIFY2(sql.contains(QLatin1String(sum)), sum);
}

// No application object is created, as these tests need neither an event loop nor a database
// driver.
QTEST_APPLESS_MAIN(TestCollectionsClosing)
#include "tst_collections_closing.moc"
