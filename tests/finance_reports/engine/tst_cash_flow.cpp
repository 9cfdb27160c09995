// The cash flow on a small fixture: the statements as built and run, the day
// merge with its headings, COD gaps and total, open and settled modes, the
// synthetic groups by name, the folders, the holder range, the opening
// balance and the money texts.
#include "finance_reports/engine/cash_flow.h"

#include "common/db.h"

#include "support/test_database.h"

#include <QSqlQuery>
#include <QTest>

namespace {

// Builds the options shared by the tests: user 001 and the whole of May 2024, both end dates
// included. Fields not set here keep the defaults of CashFlowOptions, so a test changes just what
// it is about. The user code matters beyond the statements, since the row counts on TMP_FIN select
// ID_USR = '001'.
CashFlowOptions may2024(CashFlowMode mode, CashFlowGrouping grouping = CashFlowGrouping::None)
{
    CashFlowOptions o;
    o.userId = QStringLiteral("001");
    o.mode = mode;
    o.grouping = grouping;
    o.start = QDate(2024, 5, 1);
    o.end = QDate(2024, 5, 31);
    return o;
}

// A row as "COD|HIS|HIS_DET|TIP|DAT_V|DAT_B|VLR|VLR_B|SLD|HIS_GRC".
QString text(const ScratchRow &r)
{
    // Joins the ten fields with nine separators, so a blank row with COD 1 reads "1|||||||||". An
    // empty field still leaves its bar, which lets a comparison notice a value that landed in the
    // wrong column.
    return QStringList{QString::number(r.cod), r.his, r.hisDet, r.tip, r.datV, r.datB, r.vlr, r.vlrB, r.sld, r.hisGrc}
        .join(QLatin1Char('|'));
}

QStringList texts(const QList<ScratchRow> &rows)
{
    QStringList out;
    for (const ScratchRow &r : rows)
        out << text(r);
    return out;
}

// The detail rows (with a day column) as "HIS_DET|VLR|VLR_B".
QStringList details(const QList<ScratchRow> &rows)
{
    // Blank rows, day headings and the closing total have no DAT_V, so testing that field leaves
    // the postings or groups alone. COD and the running balance are dropped, which keeps the
    // expected lists independent of numbering and opening balance.
    QStringList out;
    for (const ScratchRow &r : rows)
        if (!r.datV.isEmpty())
            out << r.hisDet + QLatin1Char('|') + r.vlr + QLatin1Char('|') + r.vlrB;
    return out;
}

} // namespace

// Checks the cash flow in two ways: the SQL text is compared word for word, and the built rows are
// compared with figures worked out from one small fixture. initTestCase fills the database once
// and the later tests share it, so changing a posting there shifts expected values in several
// tests. A slot ending in _data feeds the slot of the same name. BuildCashFlow replaces the user's
// rows in TMP_FIN, so tests can run it repeatedly without clearing anything between runs.
class TestCashFlow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void statementsAsBuilt();
    void everyStatementRuns_data();
    void everyStatementRuns();
    void noPosting();
    void openAnalyticDayByDay();
    void settledAnalyticTwiceSettledPosting();
    void syntheticGroups_data();
    void syntheticGroups();
    void folders_data();
    void folders();
    void computedOpeningBalance();
    void previousRowsKeptWhenARunFails();
};

void TestCashFlow::initTestCase()
{
    // Skipping inside initTestCase makes Qt Test skip the remaining tests too, so a machine with
    // no server reports a skip, not a row of failures.
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    // Folders 001 and 003 share a name, so do accounts 00001/00003 and holders 00001/00003.
    TestDatabase::Exec(QStringLiteral("Insert Into PMV (ID_PMV, NOM) Values ('001', 'SEDE'), ('002', 'CLUBE'), ('003', 'SEDE')"));
    // The shared names are what the synthetic tests rely on: RECEITAS under two codes must come
    // out as one group per day and side.
    TestDatabase::Exec(QStringLiteral("Insert Into PLC (ID_PLC, DES, CNT) Values ('00001', 'RECEITAS', '01'), "
                                      "('00002', 'DESPESAS', '02'), ('00003', 'RECEITAS', '03')"));
    // The doubled quote is SQL escaping; the stored name is D'ÁVILA LTDA, which has to come back
    // unchanged as a group name in the register layout.
    TestDatabase::Exec(QStringLiteral("Insert Into CADGER (ID_CADGER, NOM) Values ('000001', 'D''ÁVILA LTDA'), "
                                      "('000002', 'FORNECEDOR'), ('000003', 'FORNECEDOR')"));
    // SLD decides whether a holder counts towards the computed opening balance. CAIXA has 'Não',
    // so its settlements show up in the flow but add nothing to that opening.
    TestDatabase::Exec(QStringLiteral("Insert Into POR (ID_POR, DES, SLD) Values ('00001', 'BANCO X', 'Sim'), "
                                      "('00002', 'CAIXA', 'Não'), ('00003', 'BANCO X', 'Sim')"));
    // SLD is VLR less VLR_BX in each posting, and VLR_BX equals the sum of its LAN_BX rows; keep
    // both true when editing. Posting 000006 is the partial case: 80,00 less 50,00 settled leaves
    // 30,00, so it appears in open mode with 30,00 and in settled mode with 50,00. Posting 000007
    // is settled before May and serves the opening balance.
    TestDatabase::Exec(QStringLiteral(
        "Insert Into LAN (ID_LAN, TIP, ID_PMV, ID_CADGER, ID_PLC, DOC, DAT_V, HIS, CTB, VLR, SLD, VLR_BX) Values "
        "('000001', 'C', '001', '000001', '00001', 'NF1', '2024-05-06', 'Receita A', 'Não', 1500.00, 1500.00, 0), "
        "('000002', 'C', '003', '000001', '00003', 'NF2', '2024-05-06', 'Receita B', 'Sim', 200.00, 200.00, 0), "
        "('000003', 'D', '002', '000002', '00001', 'NF3', '2024-05-06', 'Despesa B', 'Não', 100.10, 100.10, 0), "
        "('000004', 'D', '001', '000003', '00002', 'NF4', '2024-05-08', 'Despesa C', 'Não', 50.00, 50.00, 0), "
        "('000005', 'C', '001', '000001', '00001', 'NF5', '2024-05-08', 'Quitada', 'Não', 300.00, 0, 300.00), "
        "('000006', 'D', '002', '000002', '00002', 'NF6', '2024-05-09', 'Parcial', 'Não', 80.00, 30.00, 50.00), "
        "('000007', 'C', '001', '000001', '00001', 'NF7', '2024-04-10', 'Abril', 'Não', 1000.00, 0, 1000.00), "
        "('000008', 'C', '003', '000001', '00003', 'NF8', '2024-05-20', 'Outra', 'Não', 100.00, 0, 100.00), "
        // a second account of folder 001 on the 8th
        "('000009', 'D', '001', '000003', '00001', 'NF9', '2024-05-08', 'Estorno', 'Sim', 20.00, 20.00, 0)"));
    // Posting 000005 is settled twice on one day with one holder, 100,00 and 200,00, to show that
    // settlements stay separate rows. Posting 000008 is split over two holders, 70,00 and 30,00,
    // so a holder range can take part of a posting.
    TestDatabase::Exec(QStringLiteral(
        "Insert Into LAN_BX (ID_LAN_BX, ID_LAN, ID_POR, DAT_B, VLR_B, VLR_S) Values "
        "('000001', '000005', '00001', '2024-05-07', 100.00, 100.00), "
        "('000002', '000005', '00001', '2024-05-07', 200.00, 200.00), "
        "('000003', '000006', '00002', '2024-05-07', 50.00, 50.00), "
        "('000004', '000007', '00001', '2024-04-30', 1000.00, 1000.00), "
        "('000005', '000008', '00003', '2024-05-21', 70.00, 70.00), "
        "('000006', '000008', '00002', '2024-05-21', 30.00, 30.00)"));
}

void TestCashFlow::statementsAsBuilt()
{
    CashFlowOptions o = may2024(CashFlowMode::Open);
    o.exceptions = QStringLiteral("Sim");
    o.folders = {QStringLiteral("001"), QStringLiteral("002")};
    const CashFlowStatements open = BuildCashFlowStatements(o);
    // Open mode dates a posting by DAT_V and sums SLD, the part not yet settled. Listed folders
    // are joined with "or", and the extra parentheses keep that "or" from loosening the conditions
    // before it.
    QCOMPARE(open.creditTotals,
             QStringLiteral("Select DAT_V, SUM(SLD) AS TOT_C From LAN, PMV Where (LAN.TIP = 'C') and (LAN.DAT_V >= "
                            "'2024-05-01') and (LAN.DAT_V <= '2024-05-31') and (LAN.CTB = 'Sim') and (LAN.SLD > 0) and "
                            "((LAN.ID_PMV = PMV.ID_PMV) and ((LAN.ID_PMV = '001') or (LAN.ID_PMV = '002'))) Group By "
                            "DAT_V Order By DAT_V"));
    QCOMPARE(open.debitDetails,
             QStringLiteral("Select LAN.*, PMV.ID_PMV, PMV.NOM FROM LAN, PMV Where (LAN.TIP = 'D') and (LAN.DAT_V >= "
                            "'2024-05-01') and (LAN.DAT_V <= '2024-05-31') and (LAN.CTB = 'Sim') and (LAN.SLD > 0) and "
                            "((LAN.ID_PMV = PMV.ID_PMV) and ((LAN.ID_PMV = '001') or (LAN.ID_PMV = '002'))) Order By "
                            "LAN.DAT_V"));
    // The day totals are the same for both layouts of a mode.
    o.grouping = CashFlowGrouping::Account;
    QCOMPARE(BuildCashFlowStatements(o).creditTotals, open.creditTotals);
    // Grouping is by PLC.DES, not by ID_PLC, so accounts 00001 and 00003, both called RECEITAS,
    // fall into one row per day. Grouping by code would split them.
    QCOMPARE(BuildCashFlowStatements(o).creditDetails,
             QStringLiteral("Select LAN.DAT_V, Sum(LAN.SLD) as VLR, PLC.DES as NOM FROM LAN, PLC, PMV Where "
                            "(LAN.TIP = 'C') and (LAN.ID_PLC = PLC.ID_PLC) and (LAN.DAT_V >= '2024-05-01') and "
                            "(LAN.DAT_V <= '2024-05-31') and (LAN.CTB = 'Sim') and (LAN.SLD > 0) and ((LAN.ID_PMV = "
                            "PMV.ID_PMV) and ((LAN.ID_PMV = '001') or (LAN.ID_PMV = '002'))) Group By DAT_V, PLC.DES "
                            "Order By DAT_V, NOM"));

    // Settled mode with a lower holder bound and no upper one; the statements below show the
    // missing bound as '99999'. One excluded folder turns the filter into "<>".
    CashFlowOptions s = may2024(CashFlowMode::Settled);
    s.porStart = QStringLiteral("00002");
    s.folders = {QStringLiteral("001")};
    s.exceptFolders = true;
    const CashFlowStatements settled = BuildCashFlowStatements(s);
    // The date and the amount come from LAN_BX here, so a posting counts on the day it was
    // settled. LAN.SLD <> LAN.VLR keeps postings with at least some part settled, including
    // partial ones.
    QCOMPARE(settled.debitTotals,
             QStringLiteral("Select DAT_B, SUM(VLR_B) AS TOT_D From LAN_BX, LAN, POR, PMV Where (LAN.TIP = 'D') and "
                            "(LAN_BX.ID_LAN = LAN.ID_LAN) and (LAN_BX.ID_POR = POR.ID_POR) and (LAN_BX.ID_POR >= "
                            "'00002') and (LAN_BX.ID_POR <= '99999') and (LAN_BX.DAT_B >= '2024-05-01') and "
                            "(LAN_BX.DAT_B <= '2024-05-31') and (LAN.SLD <> LAN.VLR) and ((LAN.ID_PMV = PMV.ID_PMV) "
                            "and ((LAN.ID_PMV <> '001'))) Group By DAT_B Order By DAT_B"));
    QCOMPARE(settled.creditDetails,
             QStringLiteral("Select LAN.*, LAN_BX.*, POR.ID_POR, POR.DES AS DESPOR, PMV.ID_PMV, PMV.NOM FROM LAN, "
                            "LAN_BX, POR, PMV Where (LAN.ID_LAN = LAN_BX.ID_LAN) and (LAN.ID_PMV = PMV.ID_PMV) and "
                            "(LAN_BX.ID_POR = POR.ID_POR) and (LAN.TIP = 'C') and (LAN_BX.ID_POR >= '00002') and "
                            "(LAN_BX.ID_POR <= '99999') and (LAN_BX.DAT_B >= '2024-05-01') and (LAN_BX.DAT_B <= "
                            "'2024-05-31') and (LAN.SLD <> LAN.VLR) and ((LAN.ID_PMV = PMV.ID_PMV) and ((LAN.ID_PMV <> "
                            "'001'))) Order By LAN_BX.DAT_B"));
    s.grouping = CashFlowGrouping::GeneralRegister;
    QCOMPARE(BuildCashFlowStatements(s).creditDetails,
             QStringLiteral("Select LAN_BX.DAT_B, Sum(LAN_BX.VLR_B) as VLR_B, CADGER.NOM as NOM FROM LAN, LAN_BX, POR, "
                            "CADGER, PMV Where (LAN.TIP = 'C') and (LAN.ID_LAN = LAN_BX.ID_LAN) and (LAN.ID_CADGER = "
                            "CADGER.ID_CADGER) and (LAN_BX.ID_POR = POR.ID_POR) and (LAN_BX.ID_POR >= '00002') and "
                            "(LAN_BX.ID_POR <= '99999') and (LAN_BX.DAT_B >= '2024-05-01') and (LAN_BX.DAT_B <= "
                            "'2024-05-31') and (LAN.SLD <> LAN.VLR) and ((LAN.ID_PMV = PMV.ID_PMV) and ((LAN.ID_PMV <> "
                            "'001'))) Group By DAT_B, NOM Order By DAT_B, NOM"));
    s.grouping = CashFlowGrouping::Holder;
    // Comparing the opening part is enough here: it shows that the holder layout takes its name
    // from POR.DES and needs no join beyond those of the settled mode.
    QVERIFY(BuildCashFlowStatements(s).debitDetails.startsWith(
        QStringLiteral("Select LAN_BX.DAT_B, Sum(LAN_BX.VLR_B) as VLR_B, POR.DES as NOM FROM LAN, LAN_BX, POR, PMV "
                       "Where (LAN.TIP = 'D') and (LAN.ID_LAN = LAN_BX.ID_LAN) and (LAN_BX.ID_POR = POR.ID_POR) and")));
    // The holders behind the computed opening balance use the same range as the flow, narrowed to
    // those with SLD = 'Sim'.
    QCOMPARE(CashFlowHoldersStatement(s),
             QStringLiteral("Select * From POR Where (ID_POR >= '00002') and (ID_POR <= '99999') and (SLD = 'Sim')"));
}

void TestCashFlow::everyStatementRuns_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("grouping");
    QTest::addColumn<QString>("exceptions");
    for (int mode : {0, 1})
        for (int g = 0; g <= 4; ++g) {
            // Grouping 4 is by holder, which is known from a settlement, so it has no open
            // counterpart. That leaves four layouts in open mode and five in settled mode, times
            // three exception filters: 27 rows.
            if (mode == 0 && g == 4)
                continue;
            for (const char *e : {"Todos", "Sim", "Não"})
                QTest::addRow("mode %d grouping %d %s", mode, g, e) << mode << g << QString::fromUtf8(e);
        }
}

void TestCashFlow::everyStatementRuns()
{
    QFETCH(int, mode);
    QFETCH(int, grouping);
    QFETCH(QString, exceptions);
    CashFlowOptions o = may2024(CashFlowMode(mode), CashFlowGrouping(grouping));
    o.exceptions = exceptions;
    // The second code holds a quote, so a filter that failed to escape it would be refused by the
    // server.
    o.folders = {QStringLiteral("001"), QStringLiteral("O'Neil")};
    const CashFlowStatements st = BuildCashFlowStatements(o);
    for (const QString &sql : {st.creditTotals, st.creditDetails, st.debitTotals, st.debitDetails})
        RunSql(sql); // throws on a statement the server refuses
    // The rows of a day add up to its heading in every layout.
    o.folders.clear();
    const CashFlow flow = BuildCashFlow(o);
    Amount rows;
    for (const ScratchRow &r : flow.rows)
        if (!r.datV.isEmpty())
            rows += Amount::fromText(r.vlr.isEmpty() ? QStringLiteral("0") : r.vlr)
                    - Amount::fromText(r.vlrB.isEmpty() ? QStringLiteral("0") : r.vlrB);
    QCOMPARE(rows.toText(), (flow.credits - flow.debits).toText());
}

void TestCashFlow::noPosting()
{
    CashFlowOptions o = may2024(CashFlowMode::Open);
    // No posting or settlement of the fixture falls in January 2023. What remains is two blank
    // rows and the total, numbered 1 to 3 without a gap, with the typed opening carried through as
    // the final balance.
    o.start = QDate(2023, 1, 1);
    o.end = QDate(2023, 1, 31);
    o.typedOpening = Amount::fromText(u"-1234,5");
    QCOMPARE(texts(BuildCashFlow(o).rows),
             (QStringList{"1|||||||||", "2|||||||||",
                          "3|TOTAL  GERAL     >>>     Saldo Inicial  =  -1.234,50     >>>     Saldo no Período  =  0,00|"
                          "||||0,00|0,00|-1.234,50|"}));
    // A synthetic layout writes the total into HIS_DET, with shorter wording than the analytic
    // one. moneyGrouping 0 drops the thousands dot: -1234,50 where the run above gave -1.234,50.
    o.grouping = CashFlowGrouping::Folder;
    o.moneyGrouping = 0;
    QCOMPARE(BuildCashFlow(o).rows.last().hisDet,
             QStringLiteral("Saldo Inicial  =  -1234,50   -   Saldo no Período  =  0,00"));
    // Two runs of three rows each leave three, not six, so a run replaces the user's earlier rows.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From TMP_FIN Where ID_USR = '001'")),
             QStringLiteral("3"));
}

void TestCashFlow::openAnalyticDayByDay()
{
    CashFlowOptions o = may2024(CashFlowMode::Open);
    o.exceptions = QStringLiteral("Não");
    o.typedOpening = Amount::fromText(u"1000");
    const CashFlow flow = BuildCashFlow(o);
    // One number is skipped before each day heading (2, 6 and 9), but none before the closing
    // blank row. The balance runs from posting to posting: 1.000,00 + 1.500,00 = 2.500,00, less
    // 100,10 = 2.399,90, which opens the 8th. In analytic rows TIP holds the posting's CTB and
    // DAT_B its document number. The period balance leaves the opening out: 1.500,00 - 180,10 =
    // 1.319,90.
    QCOMPARE(texts(flow.rows),
             (QStringList{
                 "1|||||||||",
                 "3|06/05/2024 ( Segunda-feira )   -   Saldo Inicial  =  1.000,00|||||1.500,00|100,10|2.399,90|",
                 "4|Receita A|SEDE|Não|06/05/2024|NF1|1.500,00||2.500,00|",
                 "5|Despesa B|CLUBE|Não|06/05/2024|NF3||100,10|2.399,90|",
                 "7|08/05/2024 ( Quarta-feira )   -   Saldo Inicial  =  2.399,90|||||0,00|50,00|2.349,90|",
                 "8|Despesa C|SEDE|Não|08/05/2024|NF4||50,00|2.349,90|",
                 "10|09/05/2024 ( Quinta-feira )   -   Saldo Inicial  =  2.349,90|||||0,00|30,00|2.319,90|",
                 "11|Parcial|CLUBE|Não|09/05/2024|NF6||30,00|2.319,90|",
                 "12|||||||||",
                 "13|TOTAL  GERAL     >>>     Saldo Inicial  =  1.000,00     >>>     Saldo no Período  =  1.319,90|||"
                 "||1.500,00|180,10|2.319,90|"}));
    // "Sim": only the exception posting.
    o.exceptions = QStringLiteral("Sim");
    QCOMPARE(details(BuildCashFlow(o).rows), (QStringList{"SEDE|200,00|", "SEDE||20,00"}));
}

void TestCashFlow::settledAnalyticTwiceSettledPosting()
{
    CashFlowOptions o = may2024(CashFlowMode::Settled);
    const QList<ScratchRow> rows = BuildCashFlow(o).rows;
    // Ten rows: a blank, the heading of the 7th with three settlements, the heading of the 21st
    // with two, a blank and the total. The fixed indexes below depend on this count.
    QCOMPARE(rows.size(), 10);
    QCOMPARE(text(rows[1]), QStringLiteral("3|07/05/2024 ( Terça-feira )   -   Saldo Inicial  =  0,00|||||300,00|50,00|250,00|"));
    // Each settlement row carries its own settlement, not the posting's settled total.
    QStringList credits{rows[2].vlr, rows[3].vlr};
    // The statement orders by settlement date alone, and both rows fall on the 7th, so the server
    // may return them either way round. Sorting removes that doubt, and the balance after the
    // second is 300,00 in both orders.
    credits.sort();
    QCOMPARE(credits, (QStringList{"100,00", "200,00"}));
    QCOMPARE(rows[3].sld, QStringLiteral("300,00"));
    // The day shown is that of the settlement, 07/05, although the posting itself is dated 09/05.
    // HIS_GRC carries the holder's name in this mode; in open mode it is empty.
    QCOMPARE(text(rows[4]), QStringLiteral("6|Parcial|CLUBE|Não|07/05/2024|NF6||50,00|250,00|CAIXA"));
    QCOMPARE(rows[2].hisGrc, QStringLiteral("BANCO X"));
    // The second day opens with the 250,00 left by the first, and 70,00 + 30,00 brings it to
    // 350,00.
    QCOMPARE(rows[5].his, QStringLiteral("21/05/2024 ( Terça-feira )   -   Saldo Inicial  =  250,00"));
    QCOMPARE(rows[5].vlr, QStringLiteral("100,00"));
    QCOMPARE(rows[7].sld, QStringLiteral("350,00"));
    QCOMPARE(rows[9].sld, QStringLiteral("350,00"));
    // The holder range.
    o.porStart = o.porEnd = QStringLiteral("00002");
    QCOMPARE(details(BuildCashFlow(o).rows), (QStringList{"CLUBE||50,00", "SEDE|30,00|"}));
}

void TestCashFlow::syntheticGroups_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("grouping");
    QTest::addColumn<int>("moneyGrouping");
    QTest::addColumn<QStringList>("rows");
    // Same-named folders, accounts, registers and holders give one row per day.
    QTest::newRow("open by folder") << 0 << 1 << 1
                                    << QStringList{"SEDE|1.700,00|", "CLUBE||100,10", "SEDE||70,00", "CLUBE||30,00"};
    QTest::newRow("open by folder, sheet") << 0 << 1 << 0
                                           << QStringList{"SEDE|1700,00|", "CLUBE||100,10", "SEDE||70,00", "CLUBE||30,00"};
    // Accounts DESPESAS and RECEITAS of one folder on the 8th stay apart.
    QTest::newRow("open by account") << 0 << 2 << 1
                                     << QStringList{"RECEITAS|1.700,00|", "RECEITAS||100,10", "DESPESAS||50,00",
                                                    "RECEITAS||20,00", "DESPESAS||30,00"};
    QTest::newRow("open by register") << 0 << 3 << 1
                                      << QStringList{"D'ÁVILA LTDA|1.700,00|", "FORNECEDOR||100,10", "FORNECEDOR||70,00",
                                                     "FORNECEDOR||30,00"};
    QTest::newRow("settled by holder") << 1 << 4 << 1
                                       << QStringList{"BANCO X|300,00|", "CAIXA||50,00", "BANCO X|70,00|",
                                                      "CAIXA|30,00|"};
    // The two settlements of the 21st, 70,00 and 30,00, went to different holders but belong to
    // one account, so they merge into 100,00 here while the holder layout keeps them apart.
    QTest::newRow("settled by account") << 1 << 2 << 1
                                        << QStringList{"RECEITAS|300,00|", "DESPESAS||50,00", "RECEITAS|100,00|"};
}

void TestCashFlow::syntheticGroups()
{
    QFETCH(int, mode);
    QFETCH(int, grouping);
    QFETCH(int, moneyGrouping);
    QFETCH(QStringList, rows);
    CashFlowOptions o = may2024(CashFlowMode(mode), CashFlowGrouping(grouping));
    o.moneyGrouping = moneyGrouping;
    const CashFlow flow = BuildCashFlow(o);
    QCOMPARE(details(flow.rows), rows);
    // Headings and the total in the name column; the day column only on the detail rows.
    QVERIFY(flow.rows[1].his.isEmpty());
    QVERIFY(flow.rows[1].hisDet.contains(QStringLiteral("Saldo Inicial  =  ")));
    QVERIFY(flow.rows.last().hisDet.startsWith(QStringLiteral("Saldo Inicial  =  0,00   -   Saldo no Período  =  ")));
}

void TestCashFlow::folders_data()
{
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<bool>("except");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("none") << QStringList() << false
                          << QStringList{"SEDE|1.700,00|", "CLUBE||100,10", "SEDE||70,00", "CLUBE||30,00"};
    // A list holding a single empty code must act like an empty list. Taken literally, it would
    // look for a folder with an empty code and find no postings.
    QTest::newRow("blank first row") << QStringList{QString()} << false
                                     << QStringList{"SEDE|1.700,00|", "CLUBE||100,10", "SEDE||70,00", "CLUBE||30,00"};
    QTest::newRow("one") << QStringList{"002"} << false << QStringList{"CLUBE||100,10", "CLUBE||30,00"};
    QTest::newRow("two") << QStringList{"002", "003"} << false
                         << QStringList{"SEDE|200,00|", "CLUBE||100,10", "CLUBE||30,00"};
    // Excluding 002 and 003 leaves folder 001: the 200,00 of the other SEDE goes, which shows that
    // the filter works on codes even though the rows are grouped by name.
    QTest::newRow("except two") << QStringList{"002", "003"} << true
                                << QStringList{"SEDE|1.500,00|", "SEDE||70,00"};
}

void TestCashFlow::folders()
{
    QFETCH(QStringList, folders);
    QFETCH(bool, except);
    QFETCH(QStringList, rows);
    CashFlowOptions o = may2024(CashFlowMode::Open, CashFlowGrouping::Folder);
    o.folders = folders;
    o.exceptFolders = except;
    QCOMPARE(details(BuildCashFlow(o).rows), rows);
}

void TestCashFlow::computedOpeningBalance()
{
    CashFlowOptions o = may2024(CashFlowMode::Settled);
    o.computeOpening = true;
    // A typed value is set as well, to show that the computed balance takes its place and is not
    // added to it.
    o.typedOpening = Amount::fromText(u"5");
    // Holder 00001 holds 1000,00 on 30/04; 00002 keeps no balance.
    QCOMPARE(CashFlowOpening(o).toText(), QStringLiteral("1000,00"));
    const CashFlow flow = BuildCashFlow(o);
    QCOMPARE(flow.rows[1].his, QStringLiteral("07/05/2024 ( Terça-feira )   -   Saldo Inicial  =  1.000,00"));
    // 1.000,00 computed at the opening plus the 350,00 net of May.
    QCOMPARE(flow.rows.last().sld, QStringLiteral("1.350,00"));
    o.porStart = QStringLiteral("00002");
    // From 00002 on, CAIXA is left out by its SLD and holder 00003 has no settlement before May,
    // so nothing is summed.
    QVERIFY(CashFlowOpening(o).isZero());
    o.computeOpening = false;
    QCOMPARE(CashFlowOpening(o).toText(), QStringLiteral("5,00"));
}

void TestCashFlow::previousRowsKeptWhenARunFails()
{
    CashFlowOptions o = may2024(CashFlowMode::Open);
    // A good run in the analytic layout, which does not read PLC, leaves twelve rows for the user
    // to compare with.
    BuildCashFlow(o);
    const QString before = TestDatabase::Scalar(QStringLiteral("Select Count(*) From TMP_FIN Where ID_USR = '001'"));
    // The account layout's details join PLC but the day totals do not, so with the table renamed
    // the run can fail after part of its work has succeeded.
    TestDatabase::Exec(QStringLiteral("Rename Table PLC To PLC_OLD"));
    o.grouping = CashFlowGrouping::Account;
    bool failed = false;
    try {
        BuildCashFlow(o);
    } catch (const DbError &) {
        failed = true;
    }
    // The table gets its name back before any check, because a failing QVERIFY or QCOMPARE returns
    // from the test at once and would leave the shared database without PLC.
    TestDatabase::Exec(QStringLiteral("Rename Table PLC_OLD To PLC"));
    QVERIFY(failed);
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From TMP_FIN Where ID_USR = '001'")), before);
}

// The guiless main creates a QCoreApplication, which Qt's SQL driver plugins need, without
// requiring a display.
QTEST_GUILESS_MAIN(TestCashFlow)
#include "tst_cash_flow.moc"
