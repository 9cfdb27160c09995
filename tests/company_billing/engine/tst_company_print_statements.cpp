// The statements of the company slip and guide print configurations and of
// the company batch selection, on a real database: exact texts where the
// union's reports rely on them, the folder, range and period conditions,
// escaping, and every kind and order of both forms run on the server with the
// rows each one takes.
#include "company_billing/engine/company_batch.h"
#include "company_billing/engine/company_print_statements.h"
#include "common/sql.h"
#include "support/test_database.h"

#include <QtTest>

namespace {

// Builds a selection for April 2026 and leaves folders, ranges and address orders at their
// defaults, so each test changes just what it is about.
CompanyPrintSelection April(bool guide, CompanyPrintKind kind, SlipPrintOrder order = SlipPrintOrder::Issue)
{
    CompanyPrintSelection s;
    s.guide = guide;
    s.kind = kind;
    s.order = order;
    s.start = QDate(2026, 4, 1);
    s.end = QDate(2026, 4, 30);
    return s;
}

// Joins with a newline because the pieces do not all bring their own space: a "Where" piece starts
// flush. An expected text passed to contains() therefore has to lie within one piece.
QString Text(const QStringList &lines)
{
    return lines.join(QLatin1Char('\n'));
}

// Runs the statement on the default connection and returns one column as text, row by row. Column
// 0 is the slip's key in the data statements and the sum of values in the totals.
QStringList Run(const QStringList &lines, int column = 0)
{
    QSqlQuery q = RunSql(Text(lines));
    QStringList out;
    while (q.next())
        out << q.value(column).toString();
    return out;
}

} // namespace

class TestCompanyPrintStatements : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void openListExactly();
    void receivedJoinOfEachForm();
    void folderConditions_data();
    void folderConditions();
    void rangesOnlyOffTheirDefaults_data();
    void rangesOnlyOffTheirDefaults();
    void periodFollowsTheOrder_data();
    void periodFollowsTheOrder();
    void addressOrders();
    void everyKindRunsAndTakesItsRows_data();
    void everyKindRunsAndTakesItsRows();
    void companyBatchSelection_data();
    void companyBatchSelection();
};

void TestCompanyPrintStatements::initTestCase()
{
    if (!TestDatabase::Available())
        QSKIP("no test server");
    QVERIFY(TestDatabase::CreateAndOpen());
    using TestDatabase::Exec;
    Exec("Insert Into CID (ID_CID, NOM, EST) Values ('00001', 'CAMPINAS', 'SP')");
    Exec("Insert Into ATI (ID_ATI, NOM, CNAE) Values ('00001', 'COMERCIO', '4711302')");
    // Two folders, so that conditions on the document's folder can be told apart from the
    // parameters row's folder, set to 101 at the end.
    Exec("Insert Into PMV (ID_PMV, NOM, ID_CID) Values ('101', 'SEDE', '00001'), ('102', 'SUBSEDE', '00001')");
    // Each document type belongs to one folder; slip 000004 lies in folder 102 with the type of
    // that folder.
    Exec("Insert Into TIP_COB (ID_TIP_COB, DES, ID_PMV, ID_COB_MOE) Values ('101', 'CAIXA', '101', '9'), "
         "('102', 'OUTRA', '102', '9')");
    Exec("Insert Into PLC (ID_PLC, DES, CNT) Values ('00001', 'CONTRIBUICAO', '01010000000'), "
         "('00002', 'TAXA', '02010000000')");
    // BETA has no activity, so a join on ATI would drop it. Its street and district both sort
    // before ACME's, the reverse of the order by key or name, which makes the address orders
    // visible.
    Exec("Insert Into EMP (ID_EMP, NOM, CNPJ, ID_CID, ID_ATI, LOGR, BAI, DAT_C) Values "
         "('00001', 'ACME', '11222333000181', '00001', '00001', 'RUA B', 'CENTRO', CURRENT_DATE), "
         "('00002', 'BETA', '22333444000190', '00001', '', 'RUA A', 'BOSQUE', CURRENT_DATE)");
    // E: 1 open (ACME), 2 settled twice (ACME), 3 partly settled (BETA, other
    // account), 4 in folder 102; G: 5 open ACME, 6 open BETA (no activity row).
    Exec("Insert Into COB_CB (ID_COB_CB, TIP, ID_PMV, ID_EMPASS, ID_PLC, DAT_E, DAT_V, VLR, SLD, VLR_BX, "
         "ID_TIP_COB) Values "
         "('000001', 'E', '101', '00001', '00001', '2026-04-01', '2026-04-10', 100, 100, 0, '101'), "
         "('000002', 'E', '101', '00001', '00001', '2026-04-02', '2026-04-12', 200, 0, 200, '101'), "
         "('000003', 'E', '101', '00002', '00002', '2026-04-03', '2026-04-15', 300, 100, 200, '101'), "
         "('000004', 'E', '102', '00002', '00001', '2026-04-04', '2026-04-16', 50, 50, 0, '102'), "
         "('000005', 'G', '101', '00001', '00001', '2026-04-05', '2026-04-17', 70, 70, 0, '101'), "
         "('000006', 'G', '101', '00002', '00001', '2026-04-06', '2026-04-18', 80, 80, 0, '101')");
    // Slip 000002 is settled in two halves, one in April and one in May: listed by due date it
    // gives two rows, by settlement date within April just one.
    Exec("Insert Into COB_CB_BX (ID_COB_CB_BX, ID_COB_CB, DAT_B, VLR_B, VLR_S) Values "
         "('000001', '000002', '2026-04-20', 100, 100), ('000002', '000002', '2026-05-02', 100, 100), "
         "('000003', '000003', '2026-04-21', 200, 200)");
    Exec("Update PAR Set ID_PMV = '101' Where COD = '000'");
}

void TestCompanyPrintStatements::openListExactly()
{
    // Open slips, in issue order, with every range and folder at its default: the shortest form of
    // the statement, compared piece by piece.
    const SlipPrintStatements st = CompanyPrintStatementsFor(April(false, CompanyPrintKind::Open));
    QCOMPARE(st.data,
             (QStringList{
                 "Select COB_CB.*, TIP_COB.DES as TC_DES, " + PrintNameAndDocument(QStringLiteral("EMP"))
                     + " as EMPNOM, EMP.BAI as EMPBAI, EMP.LOGR as EMPLOGR, PLC.DES as PLCNOM, '' as DAT_B, '' as VLR_S From COB_CB, TIP_COB, "
                 "PMV, EMP, PLC",
                 "Where (COB_CB.ID_EMPASS = EMP.ID_EMP) and (COB_CB.ID_PLC = PLC.ID_PLC) and (COB_CB.DAT_E >= "
                 "'2026-04-01') and (COB_CB.DAT_E <= '2026-04-30') and (COB_CB.TIP = 'E') and ((COB_CB.SLD > '0') "
                 "or (COB_CB.VLR_BX = '0'))",
                 " and (COB_CB.ID_TIP_COB = TIP_COB.ID_TIP_COB) and ((COB_CB.ID_PMV = PMV.ID_PMV)) Order By "
                 "COB_CB.DAT_E"}));
    // Only the first piece of the totals is compared here; it reads the same tables as the list,
    // so the same conditions can apply to both.
    QCOMPARE(st.totals.first(), QStringLiteral("Select sum(VLR) as TOTVLR, sum(COB_CB.VLR_BX) as TOTBX, sum(SLD) as "
                                               "TOT From COB_CB, TIP_COB, PMV, EMP, PLC"));
    // The dates appear as day/month/year here, while the statement carries them as year-month-day.
    QCOMPARE(st.subtitle, QStringLiteral("Cobrança Em Aberto de 01/04/2026 até 30/04/2026"));
}

void TestCompanyPrintStatements::receivedJoinOfEachForm()
{
    const QString slips = Text(CompanyPrintStatementsFor(April(false, CompanyPrintKind::Received)).data);
    const QString guides = Text(CompanyPrintStatementsFor(April(true, CompanyPrintKind::Received)).data);
    QVERIFY(slips.contains(" and (COB_CB_BX.ID_COB_CB = COB_CB.ID_COB_CB) and (COB_CB.TIP = 'E')"));
    // The guide text has no space before its "and". SQL accepts that after a closing parenthesis,
    // and the comparison holds the text to exactly this form.
    QVERIFY(guides.contains(" and (COB_CB_BX.ID_COB_CB = COB_CB.ID_COB_CB)and (COB_CB.TIP = 'G')"));
    // Received lists read the settlement's date and value from COB_CB_BX, where the open list
    // selects empty strings under the same names.
    QVERIFY(slips.contains("PLC.DES as PLCNOM, COB_CB_BX.DAT_B, COB_CB_BX.VLR_S From COB_CB, TIP_COB, PMV, EMP, "
                           "PLC, COB_CB_BX"));
}

void TestCompanyPrintStatements::folderConditions_data()
{
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<bool>("except");
    QTest::addColumn<QString>("condition");
    // Chosen folders are alternatives and are joined with "or"; the join to PMV stays outside
    // their parentheses, so it applies to each of them.
    QTest::newRow("two folders") << QStringList{"001", "004"} << false
                                 << "((COB_CB.ID_PMV = PMV.ID_PMV) and ((COB_CB.ID_PMV = '001') or "
                                    "(COB_CB.ID_PMV = '004'))) Order By";
    // Exclusions need "and": with "or", folder 001 would pass because it differs from 004, and
    // nothing would be left out.
    QTest::newRow("except two") << QStringList{"001", "004"} << true
                                << "((COB_CB.ID_PMV = PMV.ID_PMV) and ((COB_CB.ID_PMV <> '001') and "
                                   "(COB_CB.ID_PMV <> '004'))) Order By";
    // An empty list means no limit on folders: just the join to PMV remains, not a condition that
    // matches nothing.
    QTest::newRow("empty list") << QStringList{} << false << "((COB_CB.ID_PMV = PMV.ID_PMV)) Order By";
    QTest::newRow("except with an empty list") << QStringList{} << true << "((COB_CB.ID_PMV = PMV.ID_PMV)) Order By";
    // The quote reaches the server as \' inside the literal; the second backslash is for C++
    // alone. A single folder keeps the parentheses of the group.
    QTest::newRow("quote typed") << QStringList{"0'1"} << false << "((COB_CB.ID_PMV = '0\\'1'))";
}

void TestCompanyPrintStatements::folderConditions()
{
    QFETCH(QStringList, folders);
    QFETCH(bool, except);
    QFETCH(QString, condition);
    // Two forms by four kinds: eight statements for each data row, all of which must carry the
    // same folder condition.
    for (bool guide : {false, true})
        for (CompanyPrintKind kind : {CompanyPrintKind::Slip, CompanyPrintKind::Guide, CompanyPrintKind::All,
                                      CompanyPrintKind::CompanyList}) {
            CompanyPrintSelection s = April(guide, kind);
            s.folders = folders;
            s.exceptFolders = except;
            const SlipPrintStatements st = CompanyPrintStatementsFor(s);
            QVERIFY2(Text(st.data).contains(condition), qPrintable(Text(st.data)));
            Run(st.data); // the server takes it
        }
}

// A range condition is written only when its upper bound is below all nines. The low bounds are
// left at their defaults and still appear as zeros once a range is written.
void TestCompanyPrintStatements::rangesOnlyOffTheirDefaults_data()
{
    QTest::addColumn<QString>("companyHigh");
    QTest::addColumn<QString>("accountHigh");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    // The expected text runs from the joins straight into the period, which shows that no range
    // stands between them.
    QTest::newRow("defaults: the joins only")
        << "99999" << "99999999999"
        << QStringList{"Where (COB_CB.ID_EMPASS = EMP.ID_EMP) and (COB_CB.ID_PLC = PLC.ID_PLC) and (COB_CB.DAT_"}
        << QStringList{"COB_CB.ID_EMPASS >=", "PLC.CNT >="};
    // One below all nines is the nearest value that counts as a limit. Both bounds then follow the
    // company join and come before the account join.
    QTest::newRow("companies one below all nines")
        << "99998" << "99999999999"
        << QStringList{"(COB_CB.ID_EMPASS = EMP.ID_EMP) and (COB_CB.ID_EMPASS >= '00000') and "
                       "(COB_CB.ID_EMPASS <= '99998') and (COB_CB.ID_PLC = PLC.ID_PLC) and (COB_CB"}
        << QStringList{"PLC.CNT >="};
    // The account range follows its own join, on the 11-digit PLC.CNT and not on the key ID_PLC;
    // the company range stays out.
    QTest::newRow("accounts one below all nines")
        << "99999" << "99999999998"
        << QStringList{" and (COB_CB.ID_PLC = PLC.ID_PLC) and (PLC.CNT >= '00000000000') and (PLC.CNT <= "
                       "'99999999998')"}
        << QStringList{"COB_CB.ID_EMPASS >="};
}

void TestCompanyPrintStatements::rangesOnlyOffTheirDefaults()
{
    QFETCH(QString, companyHigh);
    QFETCH(QString, accountHigh);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    for (CompanyPrintKind kind : {CompanyPrintKind::Slip, CompanyPrintKind::Received, CompanyPrintKind::Open,
                                  CompanyPrintKind::All, CompanyPrintKind::CompanyList, CompanyPrintKind::Guide}) {
        // The guide form is used for the Guide kind alone; the other five kinds are built as
        // slips.
        CompanyPrintSelection s = April(kind == CompanyPrintKind::Guide, kind);
        s.companyHigh = companyHigh;
        s.accountHigh = accountHigh;
        const SlipPrintStatements st = CompanyPrintStatementsFor(s);
        for (const QString &p : present)
            QVERIFY2(Text(st.data).contains(p), qPrintable(Text(st.data)));
        for (const QString &a : absent)
            QVERIFY2(!Text(st.data).contains(a), qPrintable(Text(st.data)));
    }
}

void TestCompanyPrintStatements::periodFollowsTheOrder_data()
{
    // Carried as the enum's number and cast back in the test, which spares a metatype declaration;
    // the numbers below therefore depend on the order of SlipPrintOrder's values.
    QTest::addColumn<int>("order");
    QTest::addColumn<QString>("period");
    QTest::addColumn<QString>("orderBy");
    // The date that sorts the list is also the date the period limits: issue here, due date and
    // settlement date in the next two rows.
    QTest::newRow("issue") << 0 << "(COB_CB.DAT_E >= '2026-04-01') and (COB_CB.DAT_E <= '2026-04-30')"
                           << "Order By COB_CB.DAT_E";
    QTest::newRow("due") << 1 << "(COB_CB.DAT_V >= '2026-04-01') and (COB_CB.DAT_V <= '2026-04-30')"
                         << "Order By COB_CB.DAT_V";
    QTest::newRow("settlement") << 2 << "(COB_CB_BX.DAT_B >= '2026-04-01') and (COB_CB_BX.DAT_B <= '2026-04-30')"
                                << "Order By COB_CB_BX.DAT_B";
    // An account has no date to limit by, so the period falls on the due date, as it does for the
    // order by company below.
    QTest::newRow("account") << 3 << "(COB_CB.DAT_V >= '2026-04-01') and (COB_CB.DAT_V <= '2026-04-30')"
                             << "Order By PLC.DES";
    QTest::newRow("companies") << 4 << "(COB_CB.DAT_V >= '2026-04-01') and (COB_CB.DAT_V <= '2026-04-30')"
                               << "Order By EMP.NOM";
}

void TestCompanyPrintStatements::periodFollowsTheOrder()
{
    QFETCH(int, order);
    QFETCH(QString, period);
    QFETCH(QString, orderBy);
    // Received is the kind used because it reads COB_CB_BX, whose DAT_B the settlement order needs
    // for both its period and its sorting.
    const SlipPrintStatements st = CompanyPrintStatementsFor(April(false, CompanyPrintKind::Received,
                                                                   SlipPrintOrder(order)));
    QVERIFY(Text(st.data).contains(period));
    QVERIFY(Text(st.data).endsWith(orderBy));
    // The received totals count each slip once over the same period.
    QVERIFY(Text(st.totals).contains(period));
}

void TestCompanyPrintStatements::addressOrders()
{
    // Starts from the issue order, so it shows when an address order takes its place and when it
    // does not.
    CompanyPrintSelection s = April(false, CompanyPrintKind::Open);
    s.byDistrict = true;
    SlipPrintStatements st = CompanyPrintStatementsFor(s);
    QVERIFY(Text(st.data).endsWith("Order By EMPBAI, EMPLOGR"));
    // The totals keep the order column.
    QVERIFY(Text(st.totals).endsWith("Order By COB_CB.DAT_E"));
    // Open slips issued in April are 000001, 000003 and 000004; 000002 has no balance left and has
    // been settled.
    const QStringList rows = Run(st.data);
    QCOMPARE(rows.size(), 3);
    // By issue date this slip would come first, so its last place proves that the district
    // decides.
    QCOMPARE(rows.last(), QStringLiteral("000001")); // CENTRO after BOSQUE
    // The same selection is reused, so the district has to be switched off before the street is
    // tried alone.
    s.byDistrict = false;
    s.byStreet = true;
    QVERIFY(Text(CompanyPrintStatementsFor(s).data).endsWith("Order By EMPLOGR, EMPBAI"));
    // The company list has no address columns: the order column stays.
    s.kind = CompanyPrintKind::CompanyList;
    st = CompanyPrintStatementsFor(s);
    QVERIFY(Text(st.data).endsWith("Order By COB_CB.DAT_E"));
    // Run as well, since an order by a column the company list cannot reach would be an error only
    // on the server.
    Run(st.data);
}

void TestCompanyPrintStatements::everyKindRunsAndTakesItsRows_data()
{
    QTest::addColumn<bool>("guide");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("order");
    // Keys in ascending order, as the test sorts what it gets; a slip expected twice is written
    // twice.
    QTest::addColumn<QStringList>("keys");
    // The expected sum, or empty for the printing kinds, whose totals statement is checked for the
    // parameters row's folder instead.
    QTest::addColumn<QString>("total");
    using K = CompanyPrintKind;
    // Printing kinds: nothing settled, type of the document's folder, city rows.
    for (K k : {K::Slip, K::Carnet, K::Label, K::Labels30})
        QTest::addRow("slip kind %d", int(k)) << false << int(k) << 0 << QStringList{"000001", "000004"} << "";
    // A guide is printed for a company without an activity row too.
    QTest::newRow("guide") << true << int(K::Guide) << 0 << QStringList{"000005", "000006"} << "";
    // One row per settlement: settled twice, listed twice, its value totalled once.
    QTest::newRow("received by due date") << false << int(K::Received) << 1
                                          << QStringList{"000002", "000002", "000003"} << "500.00";
    // By settlement date: the second settlement (May) is out of the period.
    QTest::newRow("received by settlement") << false << int(K::Received) << 2 << QStringList{"000002", "000003"}
                                            << "500.00";
    // The total adds the full values, 100 + 300 + 50 = 450, not the balances, which would give
    // 250.
    QTest::newRow("open") << false << int(K::Open) << 0 << QStringList{"000001", "000003", "000004"} << "450.00";
    // Settled or not, every slip counts: 100 + 200 + 300 + 50 = 650. The guides are kept out by
    // their type.
    QTest::newRow("all") << false << int(K::All) << 0 << QStringList{"000001", "000002", "000003", "000004"}
                         << "650.00";
    // Order 4 limits the period by due date; both guides, 70 and 80, fall due in April.
    QTest::newRow("all guides") << true << int(K::All) << 4 << QStringList{"000005", "000006"} << "150.00";
    QTest::newRow("open guides by account") << true << int(K::Open) << 3 << QStringList{"000005", "000006"}
                                            << "150.00";
}

void TestCompanyPrintStatements::everyKindRunsAndTakesItsRows()
{
    QFETCH(bool, guide);
    QFETCH(int, kind);
    QFETCH(int, order);
    QFETCH(QStringList, keys);
    QFETCH(QString, total);
    const SlipPrintStatements st =
        CompanyPrintStatementsFor(April(guide, CompanyPrintKind(kind), SlipPrintOrder(order)));
    QStringList got = Run(st.data);
    // Each order sorts the rows its own way, and this test is about which rows are taken. Sorting
    // keeps duplicates, so a row too many or too few still fails.
    got.sort();
    QCOMPARE(got, keys);
    if (!total.isEmpty())
        QCOMPARE(Run(st.totals).value(0), total);
    else
        QCOMPARE(Run(st.totals, 1), QStringList{"101"}); // the parameters row's folder
}

void TestCompanyPrintStatements::companyBatchSelection_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("withMembers");
    QTest::addColumn<bool>("statusColumn");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("count");
    // Company 00000 is left out by a condition of its own, whatever the range says. The count
    // repeats the list's conditions without the order.
    QTest::newRow("active") << "Ativo" << false << false
                            << "Select ID_EMP From EMP Where (EMP.ID_EMP >= '00001') and (EMP.ID_EMP <= '0\\'9') and "
                               "(EMP.ID_EMP <> '00000') and (EMP.STATUS = 'Ativo') Order By ID_EMP"
                            << "Select Count(ID_EMP) as TOT_EMP From EMP Where (EMP.ID_EMP >= '00001') and "
                               "(EMP.ID_EMP <= '0\\'9') and (EMP.ID_EMP <> '00000') and (EMP.STATUS = 'Ativo')";
    QTest::newRow("guides, every status") << "Todos" << false << true
                                          << "Select ID_EMP, STATUS From EMP Where (EMP.ID_EMP >= '00001') and "
                                             "(EMP.ID_EMP <= '0\\'9') and (EMP.ID_EMP <> '00000') Order By ID_EMP"
                                          << "Select Count(ID_EMP) as TOT_EMP From EMP Where (EMP.ID_EMP >= "
                                             "'00001') and (EMP.ID_EMP <= '0\\'9') and (EMP.ID_EMP <> '00000')";
    // Companies are taken from the ASS rows with ASS_SIN = 'Sim'. Several can name the same
    // company, so both the list and the count need "distinct". The chosen status "Inativo" does
    // not enter the condition; STATUS is selected instead, even with statusColumn false.
    QTest::newRow("with members") << "Inativo" << true << false
                                  << "Select distinct ASS.ID_EMP, EMP.STATUS From ASS, EMP Where (ASS.ID_EMP = "
                                     "EMP.ID_EMP) and (ASS.ID_EMP >= '00001') and (ASS.ID_EMP <= '0\\'9') and "
                                     "(ASS.ID_EMP <> '00000') and (ASS.ASS_SIN = 'Sim') Order By ASS.ID_EMP"
                                  << "Select Count(distinct ASS.ID_EMP) as TOT_EMP From ASS, EMP Where (ASS.ID_EMP = "
                                     "EMP.ID_EMP) and (ASS.ID_EMP >= '00001') and (ASS.ID_EMP <= '0\\'9') and "
                                     "(ASS.ID_EMP <> '00000') and (ASS.ASS_SIN = 'Sim')";
}

void TestCompanyPrintStatements::companyBatchSelection()
{
    QFETCH(QString, status);
    QFETCH(bool, withMembers);
    QFETCH(bool, statusColumn);
    QFETCH(QString, list);
    QFETCH(QString, count);
    CompanySelection s;
    s.first = QStringLiteral("00001");
    // A quote in the upper bound shows that typed bounds are escaped: it must appear as '0\'9' in
    // both statements.
    s.last = QStringLiteral("0'9");
    s.status = status;
    s.withUnionMembers = withMembers;
    s.withStatusColumn = statusColumn;
    QCOMPARE(s.ListStatement(), list);
    QCOMPARE(s.CountStatement(), count);
    // The two statements are built separately, so they are also run against the same data: a
    // condition present in just one of them could make the count differ from the number of
    // companies listed.
    QCOMPARE(CountSelectedCompanies(s), int(SelectedCompanies(s).size()));
}

QTEST_MAIN(TestCompanyPrintStatements)
#include "tst_company_print_statements.moc"
