// The statements of the slip prints and of the billing report: the pieces
// each choice adds, and the statements run against a real server (the slip
// data set selects only slips whose folder is their type's folder; the
// settled billing report is valid SQL).
#include "billing/engine/slip_print_statements.h"
#include "support/test_database.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

namespace {

// Sets only the period, so each test changes just the choice it is about. The remaining fields
// keep their defaults, which the expected texts below therefore also pin down.
SlipPrintSelection April()
{
    SlipPrintSelection s;
    s.start = QDate(2026, 4, 1);
    s.end = QDate(2026, 4, 30);
    return s;
}

// The report counterpart of April(). With its defaults the statement covers members, open balances
// and a period on the due date, as billingReportDefaults spells out.
BillingReportSelection AprilReport()
{
    BillingReportSelection s;
    s.start = QDate(2026, 4, 1);
    s.end = QDate(2026, 4, 30);
    return s;
}

// Both ends of the period are inclusive. This text fits only selections whose order filters by
// DAT_E, such as the untouched April(); the account and due orders filter by DAT_V instead.
const QString kPeriodE = " and (COB_CB.DAT_E >= '2026-04-01') and (COB_CB.DAT_E <= '2026-04-30')";

} // namespace

// Test data columns carry their values through Qt's meta-type system, which has to know this type
// for addColumn and QFETCH. The macro specializes a Qt template, so it must stand outside the
// unnamed namespace.
Q_DECLARE_METATYPE(SlipPrintSelection)

class tst_SlipPrintStatements : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void slipStatementPieces_data();
    void slipStatementPieces();
    void slipStatementExactLines();
    void listStatementsAndTotals();
    void billingReportDefaults();
    void billingReportBothHalvesAndExcludedAccounts();
    void billingReportAccountRange();
    void statementsRunOnTheServer();
    void slipDataSetSelectsOnlyPrintableSlips();
    void memberWithoutCityGetsHisSlip();
    void billingReportKeepsPayersWithoutCity_data();
    void billingReportKeepsPayersWithoutCity();
};

// The database is created once for the whole class. Rows inserted by one slot are still there for
// the next, so the order in which the slots are declared matters for the later ones.
void tst_SlipPrintStatements::initTestCase()
{
    if (!TestDatabase::Available())
        QSKIP("no test server");
    QVERIFY(TestDatabase::CreateAndOpen());
}

// Each row gives a fragment the statement must contain and one it must not. The second catches a
// condition that is added although nobody asked for it.
void tst_SlipPrintStatements::slipStatementPieces_data()
{
    QTest::addColumn<SlipPrintSelection>("selection");
    QTest::addColumn<QString>("contains");
    QTest::addColumn<QString>("absent");

    SlipPrintSelection s = April();
    // The fragment runs from the member join over the account join straight into the period, so a
    // range condition slipped in between would break the match.
    QTest::newRow("defaults: no range, every folder")
        << s << "(COB_CB.ID_EMPASS = ASS.ID_ASS) and (COB_CB.ID_PLC = PLC.ID_PLC)" + kPeriodE << "ID_EMPASS >=";
    s = April();
    s.folders = {"001", "002"};
    // Including the order clause in the fragment also checks that the parentheses around the
    // folder list are closed before it.
    QTest::newRow("two folders included")
        << s << "(COB_CB.ID_PMV = PMV.ID_PMV) and ((COB_CB.ID_PMV = '001') or (COB_CB.ID_PMV = '002'))) Order By"
        << "<>";
    s.exceptFolders = true;
    // Excluded folders must be joined with "and". With "or" the condition would hold for any slip,
    // since folder 001 differs from 002 and 002 differs from 001, and nothing would be left out.
    QTest::newRow("two folders excluded")
        << s << "(COB_CB.ID_PMV = PMV.ID_PMV) and ((COB_CB.ID_PMV <> '001') and (COB_CB.ID_PMV <> '002'))) Order By"
        << " or (COB_CB.ID_PMV";
    s = April();
    s.folders = {"0'1"};
    // In the C++ literal the doubled backslash is a single one, so the server gets 0\'1 and reads
    // the quote as part of the code instead of the end of the string.
    QTest::newRow("typed code escaped") << s << "(COB_CB.ID_PMV = '0\\'1')" << "'0'1'";
    s = April();
    s.memberHigh = "00100";
    // Giving one bound is enough to switch the range on; the missing lower one is filled with
    // 00000. The account range has its own switch and stays out.
    QTest::newRow("only the upper member bound")
        << s << "(COB_CB.ID_EMPASS = ASS.ID_ASS) and (COB_CB.ID_EMPASS >= '00000') and (COB_CB.ID_EMPASS <= '00100')"
        << "PLC.CNT >=";
    s = April();
    s.accountLow = "01020000000";
    // The mirror case: only the lower account is given, and the upper one becomes eleven nines.
    // The range compares PLC.CNT, while the join uses ID_PLC.
    QTest::newRow("account range")
        << s << " and (COB_CB.ID_PLC = PLC.ID_PLC) and (PLC.CNT >= '01020000000') and (PLC.CNT <= '99999999999')"
        << "ID_EMPASS >=";
    s = April();
    s.order = SlipPrintOrder::Account;
    QTest::newRow("account order filters by due date")
        << s << " and (COB_CB.DAT_V >= '2026-04-01') and (COB_CB.DAT_V <= '2026-04-30')" << "DAT_E >=";
    s = April();
    s.order = SlipPrintOrder::Due;
    s.byDistrict = true;
    // Sorting by district replaces the sort column of the chosen order but not its period column:
    // the Due order still filters by DAT_V.
    QTest::newRow("by district: sorted by district, period on the order")
        << s << "(COB_CB.DAT_V >= '2026-04-01')" << "Order By COB_CB.DAT_V";
    s.byDistrict = false;
    s.byStreet = true;
    // This row keeps the Due order of the previous one and swaps the sort keys: street first, then
    // district.
    QTest::newRow("by street") << s << "Order By ASSLOGR, ASSBAI" << "Order By COB_CB.DAT_V";
}

void tst_SlipPrintStatements::slipStatementPieces()
{
    QFETCH(SlipPrintSelection, selection);
    QFETCH(QString, contains);
    QFETCH(QString, absent);
    // The lines are joined by a line break, so a fragment matches only when it lies within a
    // single line of the statement. Moving a condition to another line can therefore fail a row
    // although the SQL means the same.
    const QString sql = SlipPrintStatementsFor(selection).data.join('\n');
    QVERIFY2(sql.contains(contains), qPrintable(sql));
    QVERIFY2(!sql.contains(absent), qPrintable(sql));
}

void tst_SlipPrintStatements::slipStatementExactLines()
{
    SlipPrintSelection s = April();
    s.kind = SlipPrintKind::Carnet;
    s.byDistrict = true;
    const SlipPrintStatements st = SlipPrintStatementsFor(s);
    // Three fixed lines from SlipDataSetSelect(), then the conditions, then the folders with the
    // sort order. The tests below rely on these positions.
    QCOMPARE(st.data.size(), 5);
    QCOMPARE(st.data.mid(0, 3), SlipDataSetSelect());
    // PMV is joined to the type here and to the slip in the next line. Together the two joins let
    // through only slips whose folder is also their type's folder. The text ends in "and", so the
    // last line must always supply a condition.
    QCOMPARE(st.data[3],
             "Where (COB_CB.ID_EMPASS = ASS.ID_ASS) and (COB_CB.ID_PLC = PLC.ID_PLC)" + kPeriodE
                 + " and (TIP_COB.ID_COB_MOE = COB_MOE.ID_COB_MOE) and (COB_CB.VLR_BX = 0) and (COB_CB.TIP = 'A') and "
                   "(PLC1.ID_PLC = COB_CB.ID_PLC_1) and (PLC2.ID_PLC = COB_CB.ID_PLC_2) and (COB_CB.ID_TIP_COB = "
                   "TIP_COB.ID_TIP_COB) and (TIP_COB.ID_PMV = PMV.ID_PMV) and");
    // With no folder chosen the join to PMV remains as the only condition inside the outer
    // parentheses, which keeps the preceding "and" valid.
    QCOMPARE(st.data[4], QString("((COB_CB.ID_PMV = PMV.ID_PMV)) Order By ASSBAI, ASSLOGR"));
    QCOMPARE(st.subtitle, QString());
}

void tst_SlipPrintStatements::listStatementsAndTotals()
{
    SlipPrintSelection s = April();
    s.kind = SlipPrintKind::Open;
    s.byDistrict = true;
    SlipPrintStatements st = SlipPrintStatementsFor(s);
    QCOMPARE(st.subtitle, QString("Cobrança Em Aberto de 01/04/2026 até 30/04/2026"));
    // Open means a balance above zero or nothing settled yet, so a partly settled slip with a
    // remaining balance still counts.
    QVERIFY(st.data[1].endsWith(" and (COB_CB.TIP = 'A') and ((COB_CB.SLD > '0') or (COB_CB.VLR_BX = '0'))"));
    QVERIFY(st.data[2].endsWith("Order By ASSBAI, ASSLOGR"));
    // The totals keep the chosen order, not the district.
    QVERIFY(st.totals[2].endsWith("Order By COB_CB.DAT_E"));
    QVERIFY(st.totals[0].startsWith("Select sum(VLR) as TOTVLR"));

    s.kind = SlipPrintKind::All;
    st = SlipPrintStatementsFor(s);
    // Ending right after the TIP condition shows that this kind adds no filter on balance or
    // settlement.
    QVERIFY(st.data[1].endsWith(" and (COB_CB.TIP = 'A')"));
    QCOMPARE(st.subtitle, QString("Todas as Cobranças de 01/04/2026 até 30/04/2026"));

    s.kind = SlipPrintKind::Received;
    s.order = SlipPrintOrder::Settlement;
    s.byDistrict = false;
    st = SlipPrintStatementsFor(s);
    // The settlement order takes its period from COB_CB_BX.DAT_B, so that table must also appear
    // in the From list, which the next check covers; otherwise the server would reject the column.
    QVERIFY(st.data[1].contains("(COB_CB_BX.DAT_B >= '2026-04-01') and (COB_CB_BX.DAT_B <= '2026-04-30')"));
    QVERIFY(st.data[0].endsWith("From COB_CB, TIP_COB, PMV, ASS, PLC, COB_CB_BX"));
    QCOMPARE(st.subtitle, QString("Cobrança Recebida de 01/04/2026 até 30/04/2026"));
}

void tst_SlipPrintStatements::billingReportDefaults()
{
    const QStringList lines = BillingReportStatement(AprilReport());
    // The left join to CID has to follow ASS directly. In MySQL a join binds tighter than the
    // comma, so its "on" condition can see ASS and CID but not the tables listed before them.
    QCOMPARE(lines,
             QStringList(
                 {"Select COB_CB.ID_COB_CB, COB_CB.TIP, COB_CB.DOC, COB_CB.DAT_V, COB_CB.SLD, PMV.ID_PMV, CID.ID_CID, "
                  "Concat(CID.NOM, ' / ', CID.EST) as CIDEST, ASS.NOM, ASS.CEL, ASS.TEL, PLC.ID_PLC, PLC.CNT From "
                  "COB_CB, PMV, ASS Left Join CID on (ASS.ID_CID = CID.ID_CID), PLC ",
                  "Where (COB_CB.ID_PMV = PMV.ID_PMV) and (COB_CB.TIP = 'A') and (DAT_V >= '2026-04-01') and (DAT_V "
                  "<= '2026-04-30') and (COB_CB.ID_EMPASS = ASS.ID_ASS) and "
                  "(COB_CB.ID_PLC = PLC.ID_PLC) and (COB_CB.SLD > '0') Order By DAT_V"}));
}

void tst_SlipPrintStatements::billingReportBothHalvesAndExcludedAccounts()
{
    BillingReportSelection s = AprilReport();
    s.payers = BillingReportPayers::Both;
    s.accounts = {"00001", "00002"};
    s.exceptAccounts = true;
    s.folders = {"001"};
    const QStringList lines = BillingReportStatement(s);
    // Two halves of two lines each: members at 0 and 1, companies at 2 and 3. In each half the
    // select comes first and its conditions second.
    QCOMPARE(lines.size(), 4);
    QVERIFY(lines[1].endsWith(" and (COB_CB.SLD > '0') Union "));
    QVERIFY(lines[2].endsWith("EMP.NOM, EMP.CEL, EMP.TEL, PLC.ID_PLC, PLC.CNT From COB_CB, PMV, EMP Left Join CID on "
                              "(EMP.ID_CID = CID.ID_CID), PLC "));
    const QString accounts =
        " and (COB_CB.ID_PLC = PLC.ID_PLC) and ((COB_CB.ID_PLC <> '00001') and (COB_CB.ID_PLC <> '00002'))";
    for (int i : {1, 3}) {
        QVERIFY2(lines[i].contains(accounts), qPrintable(lines[i]));
        // The folders' own box is unchecked: the folder is included.
        QVERIFY(lines[i].startsWith("Where (COB_CB.ID_PMV = PMV.ID_PMV) and ((COB_CB.ID_PMV = '001'))"));
    }
    QVERIFY(lines[3].contains("((COB_CB.TIP = 'E') or (COB_CB.TIP = 'G'))"));
    // The sort stands only at the end of the second half, where it orders the whole union. DAT_V
    // has no table prefix, because a union is sorted by the columns of its result.
    QVERIFY(lines[3].endsWith(" and (COB_CB.SLD > '0') Order By DAT_V"));

    s.payers = BillingReportPayers::Companies;
    const QStringList companies = BillingReportStatement(s);
    // Asking for companies alone must give exactly the second half of the union, so neither half
    // may depend on text left by the other.
    QCOMPARE(companies, lines.mid(2));
}

void tst_SlipPrintStatements::billingReportAccountRange()
{
    BillingReportSelection s = AprilReport();
    s.accountLow = "01000000000";
    s.accountHigh = "01999999999";
    QVERIFY(BillingReportStatement(s)[1].contains(
        " and (COB_CB.ID_PLC = PLC.ID_PLC) and (PLC.CNT >= '01000000000') and (PLC.CNT <= '01999999999')"));
    // A list of accounts takes the place of the range.
    s.accounts = {"00003"};
    QVERIFY(!BillingReportStatement(s)[1].contains("PLC.CNT >="));
}

void tst_SlipPrintStatements::statementsRunOnTheServer()
{
    // Runs the nine pairs of situation and order with both payer halves. Only execution is
    // checked, not the rows: the aim is to catch SQL the server refuses. The enums are counted
    // from 0 to 2, so a new enumerator needs a higher limit here.
    for (int situation = 0; situation < 3; ++situation)
        for (int order = 0; order < 3; ++order) {
            BillingReportSelection s = AprilReport();
            s.payers = BillingReportPayers::Both;
            s.situation = BillingReportSituation(situation);
            s.order = BillingReportOrder(order);
            s.accounts = {"00000"};
            s.memberHigh = "00500";
            QSqlQuery q(MainDb());
            const QString sql = BillingReportStatement(s).join('\n');
            QVERIFY2(q.exec(sql), qPrintable(q.lastError().text() + "\n" + sql));
        }
    for (int kind = 0; kind < 7; ++kind) {
        SlipPrintSelection s = April();
        s.kind = SlipPrintKind(kind);
        // Settlement is paired with Received, the kind whose From list was shown above to name
        // COB_CB_BX. The other kinds run in member order.
        s.order = kind == int(SlipPrintKind::Received) ? SlipPrintOrder::Settlement : SlipPrintOrder::Member;
        s.folders = {"001", "002"};
        const SlipPrintStatements st = SlipPrintStatementsFor(s);
        // The totals are a separate statement with their own select and sort, so they can fail on
        // the server while the data statement runs.
        for (const QStringList &lines : {st.data, st.totals}) {
            QSqlQuery q(MainDb());
            QVERIFY2(q.exec(lines.join('\n')), qPrintable(q.lastError().text()));
        }
    }
}

void tst_SlipPrintStatements::slipDataSetSelectsOnlyPrintableSlips()
{
    using TestDatabase::Exec;
    Exec("Insert Into CID (ID_CID, NOM, EST) Values ('00001', 'CAMPINAS', 'SP')");
    Exec("Insert Into PMV (ID_PMV, NOM, CNPJ, ID_CID) Values ('101', 'SEDE', '12345678000195', '00001'), "
         "('102', 'SUBSEDE', '', '00001')");
    // ID_COB_MOE is joined without an outer join, so a COB_MOE row with the key 9 must already be
    // in the new database; without it no slip would come back.
    Exec("Insert Into TIP_COB (ID_TIP_COB, DES, ID_PMV, ID_COB_MOE, BAN, AGE, CODCED, CODCED_DIG) Values "
         "('101', 'CAIXA', '101', '9', '1040', '0123', '00001234567', '8')");
    Exec("Insert Into PLC (ID_PLC, DES, CNT) Values ('00001', 'MENSALIDADE', '01010000000')");
    Exec("Insert Into ASS (ID_ASS, NOM, CNPJ, ID_CID, LOGR, NUM, CMP, BAI, CEP) Values "
         "('00001', 'MARIA', '12345678909', '00001', 'RUA A', '10', 'CASA', 'CENTRO', '13010000')");
    // 000001 prints; 000002 is in another folder than its type's; 000003 is partly settled.
    Exec("Insert Into COB_CB (ID_COB_CB, TIP, ID_PMV, ID_EMPASS, ID_PLC, DOC, DAT_E, DAT_V, VLR, SLD, VLR_BX, "
         "ID_TIP_COB) Values "
         "('000001', 'A', '101', '00001', '00001', 'D1', '2026-04-01', '2026-04-10', 150, 150, 0, '101'), "
         "('000002', 'A', '102', '00001', '00001', 'D2', '2026-04-01', '2026-04-10', 150, 150, 0, '101'), "
         "('000003', 'A', '101', '00001', '00001', 'D3', '2026-04-01', '2026-04-10', 150, 50, 100, '101')");
    SlipPrintSelection s = April();
    QSqlQuery q(MainDb());
    QVERIFY2(q.exec(SlipPrintStatementsFor(s).data.join('\n')), qPrintable(q.lastError().text()));
    QStringList keys;
    while (q.next()) {
        keys << q.value("ID_COB_CB").toString();
        // AGECED joins three fields of the type without separators: 0123, then 00001234567, then
        // the digit 8.
        QCOMPARE(q.value("AGECED").toString(), QString("0123000012345678"));
        QCOMPARE(q.value("ENDER").toString(), QString("RUA A, 10 - CASA - CENTRO"));
        QCOMPARE(q.value("CIDEST").toString(), QString("CAMPINAS / SP"));
        QCOMPARE(q.value("CODDOC").toString(), QString("000001 - D1"));
        // The slips inserted above leave ID_PLC_1 out, yet the statement joins it without an outer
        // join. Its default must therefore match an existing account row, the one that yields this
        // name.
        QCOMPARE(q.value("PLC1NOM").toString(), QString("NENHUMA CONTA"));
    }
    QCOMPARE(keys, QStringList({"000001"}));

    // "Em Aberto" lists the partly settled slip while its balance is above 0.
    s.kind = SlipPrintKind::Open;
    // Folder 101 is chosen explicitly, which by itself leaves out slip 000002 of folder 102. Slip
    // 000003 comes in through its balance of 50.
    s.folders = {"101"};
    QVERIFY(q.exec(SlipPrintStatementsFor(s).data.join('\n')));
    keys.clear();
    while (q.next())
        keys << q.value("ID_COB_CB").toString();
    QCOMPARE(keys, QStringList({"000001", "000003"}));
}

// The city is optional on a member: his slip is printed all the same, with
// an empty city line. Runs after the fixture above.
void tst_SlipPrintStatements::memberWithoutCityGetsHisSlip()
{
    using TestDatabase::Exec;
    // The empty city code matches no CID row. With a plain join the member would drop out of the
    // result and his slip with him; the outer join leaves CIDEST null, which reads as an empty
    // string.
    Exec("Insert Into ASS (ID_ASS, NOM, CNPJ, ID_CID, LOGR) Values ('00002', 'JOSE', '98765432100', '', 'RUA B')");
    Exec("Insert Into COB_CB (ID_COB_CB, TIP, ID_PMV, ID_EMPASS, ID_PLC, DOC, DAT_E, DAT_V, VLR, SLD, VLR_BX, "
         "ID_TIP_COB) Values ('000004', 'A', '101', '00002', '00001', 'D4', '2026-04-01', '2026-04-12', 80, 80, 0, "
         "'101')");
    QSqlQuery q(MainDb());
    QVERIFY2(q.exec(SlipPrintStatementsFor(April()).data.join('\n')), qPrintable(q.lastError().text()));
    QStringList rows;
    while (q.next())
        rows << q.value("ID_COB_CB").toString() + "|" + q.value("CIDEST").toString();
    // Sorting by key keeps the comparison independent of the order in which the server returns the
    // two slips.
    rows.sort();
    QCOMPARE(rows, (QStringList{"000001|CAMPINAS / SP", "000004|"}));
}

void tst_SlipPrintStatements::billingReportKeepsPayersWithoutCity_data()
{
    // The payers travel as int and are cast back in the test, so the enum needs no meta-type
    // declaration of its own.
    QTest::addColumn<int>("payers");
    QTest::addColumn<QString>("cityLow");
    QTest::addColumn<QString>("cityHigh");
    QTest::addColumn<QStringList>("rows"); // document | payer's city
    const QStringList all = {"000011|CAMPINAS / SP", "000012|", "000013|", "000014|CAMPINAS / SP", "000015|"};
    // The default bounds must mean "no city filter". Taken as a real range they would drop the
    // payers whose city code is empty.
    QTest::newRow("both payers") << int(BillingReportPayers::Both) << kDefaultMemberLow << kDefaultMemberHigh << all;
    QTest::newRow("members") << int(BillingReportPayers::Members) << kDefaultMemberLow << kDefaultMemberHigh
                             << all.mid(0, 3);
    QTest::newRow("companies") << int(BillingReportPayers::Companies) << kDefaultMemberLow << kDefaultMemberHigh
                               << all.mid(3);
    // A range of cities asked for leaves out the payers outside it.
    QTest::newRow("one city") << int(BillingReportPayers::Both) << "00001" << "00001"
                              << QStringList{"000011|CAMPINAS / SP", "000014|CAMPINAS / SP"};
}

// Five open documents of payers with a city, without one and with a city
// code no longer registered: the "Em Aberto" statement lists all five.
void tst_SlipPrintStatements::billingReportKeepsPayersWithoutCity()
{
    QFETCH(int, payers);
    QFETCH(QString, cityLow);
    QFETCH(QString, cityHigh);
    QFETCH(QStringList, rows);
    using TestDatabase::Exec;
    // Runs again for each data row and after the slip tests, so the documents and payers are
    // cleared first; otherwise the fixed keys would collide. CID, PMV and PLC keep their rows and
    // are filled with Insert Ignore instead.
    for (const char *table : {"COB_CB", "ASS", "EMP"})
        Exec(QString("Delete From ") + table);
    Exec("Insert Ignore Into CID (ID_CID, NOM, EST) Values ('00001', 'CAMPINAS', 'SP')");
    Exec("Insert Ignore Into PMV (ID_PMV, NOM, ID_CID) Values ('101', 'SEDE', '00001')");
    Exec("Insert Ignore Into PLC (ID_PLC, DES, CNT) Values ('00001', 'MENSALIDADE', '01010000000')");
    // Three cases of a member's city: registered, empty, and 00099, a code without a CID row. The
    // last two must both come back with an empty city.
    Exec("Insert Into ASS (ID_ASS, NOM, ID_CID) Values ('00001', 'MARIA', '00001'), ('00002', 'JOSE', ''), "
         "('00003', 'ANA', '00099')");
    Exec("Insert Into EMP (ID_EMP, NOM, ID_CID) Values ('00004', 'ACME', '00001'), ('00005', 'BETA', '')");
    // The due dates rise from the 10th to the 14th in step with the keys, so the report's sort by
    // DAT_V fixes the sequence and the rows can be compared without sorting. Document 000013 is
    // partly settled and stays in with a balance of 50.
    Exec("Insert Into COB_CB (ID_COB_CB, TIP, ID_PMV, ID_EMPASS, ID_PLC, DOC, DAT_E, DAT_V, VLR, SLD, VLR_BX) Values "
         "('000011', 'A', '101', '00001', '00001', 'D1', '2026-04-01', '2026-04-10', 150, 150, 0), "
         "('000012', 'A', '101', '00002', '00001', 'D2', '2026-04-01', '2026-04-11', 150, 150, 0), "
         "('000013', 'A', '101', '00003', '00001', 'D3', '2026-04-01', '2026-04-12', 150, 50, 100), "
         "('000014', 'E', '101', '00004', '00001', 'D4', '2026-04-01', '2026-04-13', 150, 150, 0), "
         "('000015', 'G', '101', '00005', '00001', 'D5', '2026-04-01', '2026-04-14', 150, 150, 0)");
    BillingReportSelection s = AprilReport();
    s.payers = BillingReportPayers(payers);
    s.cityLow = cityLow;
    s.cityHigh = cityHigh;
    QSqlQuery q(MainDb());
    const QString sql = BillingReportStatement(s).join('\n');
    QVERIFY2(q.exec(sql), qPrintable(q.lastError().text() + "\n" + sql));
    QStringList got;
    while (q.next())
        got << q.value("ID_COB_CB").toString() + "|" + q.value("CIDEST").toString();
    QCOMPARE(got, rows);
}

QTEST_GUILESS_MAIN(tst_SlipPrintStatements)
#include "tst_slip_print_statements.moc"
