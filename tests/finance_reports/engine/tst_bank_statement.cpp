// The bank statement's lines on a small fixture: the empty period, the rows
// of postings and of billing documents, the opening balance, the folders, the
// order by type, exact money and the scratch rows written.
#include "finance_reports/engine/bank_statement.h"

#include "support/test_database.h"

#include <QTest>

namespace {

// Base options shared by the slots: user 001 and the whole of May 2024. Each slot changes its own
// copy. What is left at its default matters too: the tests below expect order by settlement date,
// no folder filter and an open holder range.
BankStatementOptions may2024()
{
    BankStatementOptions o;
    o.userId = QStringLiteral("001");
    o.start = QDate(2024, 5, 1);
    o.end = QDate(2024, 5, 31);
    return o;
}

// A row as "ID_LAN_COB|HIS|HIS_DET|TIP|DAT_V|DAT_B|VLR|VLR_B|SLD|HIS_GRC".
QString text(const ScratchRow &r)
{
    return QStringList{r.idLanCob, r.his, r.hisDet, r.tip, r.datV, r.datB, r.vlr, r.vlrB, r.sld, r.hisGrc}.join(
        QLatin1Char('|'));
}

QStringList texts(const QList<ScratchRow> &rows)
{
    QStringList out;
    for (const ScratchRow &r : rows)
        out << text(r);
    return out;
}

// Keeps just the codes of the movement rows, in statement order. The opening, blank and totals
// rows carry no code and drop out. Repeats stay: a posting settled twice gives its code twice.
QStringList keys(const QList<ScratchRow> &rows)
{
    QStringList out;
    for (const ScratchRow &r : rows)
        if (!r.idLanCob.isEmpty())
            out << r.idLanCob;
    return out;
}

} // namespace

// The slots run in declaration order after initTestCase and share one database. They change only
// their options, never the fixture tables, so a new row in the fixture shifts the totals and row
// counts expected in several slots.
class TestBankStatement : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void movementStatement();
    void noMovement();
    void monthOfPostingsAndBillingDocuments();
    void exactMoneyEndsAtZero();
    void computedOpeningBalance();
    void foldersApplyToPostingsAndBillingDocuments();
    void orderByTypeKeepsEveryDebit();
};

void TestBankStatement::initTestCase()
{
    // A skip raised in initTestCase skips every other slot as well, so a machine without the
    // server reports skips instead of failures.
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    TestDatabase::Exec(QStringLiteral("Insert Into PMV (ID_PMV, NOM) Values ('001', 'SEDE'), ('002', 'CLUBE')"));
    // Holder 00002 has SLD 'Não': its settlements are still listed as movements, but they stay out
    // of a computed opening balance.
    TestDatabase::Exec(QStringLiteral("Insert Into POR (ID_POR, DES, SLD) Values ('00001', 'BANCO X', 'Sim'), "
                                      "('00002', 'CAIXA', 'Não'), ('00003', 'OUTRO', 'Sim')"));
    TestDatabase::Exec(QStringLiteral("Insert Into CADGER (ID_CADGER, NOM) Values ('000001', 'D''ÁVILA LTDA')"));
    TestDatabase::Exec(QStringLiteral("Insert Into ASS (ID_ASS, NOM) Values ('00001', 'MARIA SOCIA')"));
    TestDatabase::Exec(QStringLiteral("Insert Into EMP (ID_EMP, NOM) Values ('00001', 'EMPRESA UM'), ('00002', 'EMPRESA GUIA')"));
    TestDatabase::Exec(QStringLiteral(
        "Insert Into LAN (ID_LAN, TIP, ID_PMV, ID_CADGER, DAT_V, HIS) Values "
        "('000001', 'C', '001', '000001', '2024-05-02', 'Receita'), ('000002', 'D', '001', '000001', '2024-05-01', 'Despesa'), "
        "('000003', 'D', '002', '000001', '2024-05-01', 'Clube'), ('000004', 'C', '001', '000001', '2024-04-01', 'Antes')"));
    // Posting 000001 is settled in two parts, 0.10 and 0.20, so it yields two rows with the same
    // code. Settlement dates differ from the due dates in LAN because the period selects on DAT_B,
    // not DAT_V.
    TestDatabase::Exec(QStringLiteral(
        "Insert Into LAN_BX (ID_LAN_BX, ID_LAN, ID_POR, DOC_B, DAT_B, VLR_S) Values "
        "('000001', '000001', '00001', 'DEP 1', '2024-05-03', 0.10), ('000002', '000001', '00001', 'DEP 2', '2024-05-04', 0.20), "
        "('000003', '000002', '00001', 'CHQ 3', '2024-05-05', 0.30), ('000004', '000003', '00001', 'CHQ 4', '2024-05-06', 1.00), "
        // before the period: the opening balance of holder 00001, and of 00002, which keeps none
        "('000010', '000004', '00001', 'DEP 10', '2024-04-30', 100.00), ('000011', '000004', '00002', 'DEP 11', '2024-04-20', 50.00)"));
    // The type picks the table that ID_EMPASS points into: A reads ASS, E and G read EMP. Code
    // 00001 exists in both tables, so a wrong join would show EMPRESA UM where MARIA SOCIA is
    // expected.
    TestDatabase::Exec(QStringLiteral(
        "Insert Into COB_CB (ID_COB_CB, TIP, ID_PMV, ID_EMPASS, DAT_V, MSG_SAC) Values "
        "('000001', 'A', '001', '00001', '2024-05-10', 'Mensalidade maio'), ('000002', 'E', '001', '00001', '2024-05-10', 'Contribuição'), "
        "('000003', 'G', '001', '00002', '2024-05-10', 'Guia sindical'), ('000004', 'A', '002', '00001', '2024-05-10', 'Clube maio')"));
    TestDatabase::Exec(QStringLiteral(
        "Insert Into COB_CB_BX (ID_COB_CB_BX, ID_COB_CB, ID_POR, DOC_B, DAT_B, VLR_S) Values "
        "('000001', '000001', '00001', 'BX 1', '2024-05-10', 1234.56), ('000002', '000002', '00001', 'BX 2', '2024-05-11', 10.00), "
        "('000003', '000003', '00001', 'BX 3', '2024-05-12', 5.00), ('000004', '000004', '00002', 'BX 4', '2024-05-13', 7.00)"));
}

void TestBankStatement::movementStatement()
{
    BankStatementOptions o = may2024();
    o.folders = {QStringLiteral("001")};
    o.porStart = QStringLiteral("00002");
    const QStringList lines = BankStatementMovementStatement(o);
    // Four selects, one for postings and one each for types A, E and G, followed by the ordering.
    // The first three must end in Union and the fourth must not, since the order clause comes
    // next.
    QCOMPARE(lines.size(), 5);
    // Only porStart is set, so the upper bound falls back to '99999'. The empty COBTIP keeps the
    // postings' columns in line with those of the billing documents, as a Union requires.
    QCOMPARE(lines[0],
             QStringLiteral("Select LAN_BX.*, CADGER.NOM as CADGERNOM,'' AS COBTIP, LAN.TIP, LAN.HIS, LAN.DAT_V, POR.DES "
                            "AS PORDES From LAN_BX, LAN, POR, CADGER, PMV Where (LAN_BX.ID_LAN = LAN.ID_LAN) and "
                            "(LAN.ID_CADGER = CADGER.ID_CADGER) and (LAN_BX.ID_POR = POR.ID_POR) and (LAN_BX.DAT_B >= "
                            "'2024-05-01') and (LAN_BX.DAT_B <= '2024-05-31') and (LAN_BX.ID_POR = POR.ID_POR) and "
                            "(LAN_BX.ID_POR >= '00002') and (LAN_BX.ID_POR <= '99999') and ((LAN.ID_PMV = PMV.ID_PMV) "
                            "and ((LAN.ID_PMV = '001'))) Union "));
    QCOMPARE(lines[3],
             QStringLiteral("Select COB_CB_BX.*, EMP.NOM as CADGERNOM,COB_CB.TIP AS COBTIP, 'C' as TIP, COB_CB.MSG_SAC as "
                            "HIS, COB_CB.DAT_V, POR.DES AS PORDES From COB_CB_BX, COB_CB, POR, EMP, PMV Where "
                            "(COB_CB_BX.ID_COB_CB = COB_CB.ID_COB_CB) and (COB_CB.TIP = 'G') and (COB_CB.ID_EMPASS = "
                            "EMP.ID_EMP) and (COB_CB_BX.ID_POR = POR.ID_POR) and (COB_CB_BX.DAT_B >= '2024-05-01') and "
                            "(COB_CB_BX.DAT_B <= '2024-05-31') and (COB_CB_BX.ID_POR = POR.ID_POR) and "
                            "(COB_CB_BX.ID_POR >= '00002') and (COB_CB_BX.ID_POR <= '99999') and ((COB_CB.ID_PMV = "
                            "PMV.ID_PMV) and ((COB_CB.ID_PMV = '001')))"));
    QVERIFY(lines[1].contains(QStringLiteral("(COB_CB.TIP = 'A') and (COB_CB.ID_EMPASS = ASS.ID_ASS)")));
    QVERIFY(lines[2].endsWith(QStringLiteral(") Union ")));
    QCOMPARE(lines[4], QStringLiteral("Order By DAT_B, TIP"));
    o.order = BankStatementOrder::Type;
    QCOMPARE(BankStatementMovementStatement(o)[4], QStringLiteral("Order By TIP, DAT_B"));
    QCOMPARE(BankStatementHoldersStatement(o),
             QStringLiteral("Select * From POR Where (ID_POR >= '00002') and (ID_POR <= '99999') and (SLD = 'Sim')"));
}

void TestBankStatement::noMovement()
{
    BankStatementOptions o = may2024();
    o.start = QDate(2024, 1, 1);
    o.end = QDate(2024, 1, 31);
    const BankStatement st = BuildBankStatement(o);
    // The opening row is dated the day before the start, so 1 January 2024 gives 31/12/2023 across
    // the year boundary. An empty period still gives four rows: opening, a zero balance, a blank
    // and the totals.
    QCOMPARE(texts(st.rows),
             (QStringList{"||Saldo Inicial de Portador(es)|||31/12/2023|||0,00|", "||||||||0,00|", "|||||||||",
                          "|Débitos no Período = 0,00|Créditos no Período = 0,00||||Saldo = ||0,00|"}));
    QCOMPARE(st.rows.last().cod, 4);
    // The rows are also stored under the user's code. No slot declared earlier builds a statement;
    // moved after one that does, this count would also depend on the older rows being replaced.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From TMP_FIN Where ID_USR = '001'")),
             QStringLiteral("4"));
}

void TestBankStatement::monthOfPostingsAndBillingDocuments()
{
    BankStatementOptions o = may2024();
    o.typedOpening = Amount::fromText(u"-1000,00");
    const BankStatement st = BuildBankStatement(o);
    const QStringList rows = texts(st.rows);
    // Eight settlements fall in May, with two rows ahead of them and two after, hence 12.
    // Movements therefore start at index 2.
    QCOMPARE(rows.size(), 12);
    QCOMPARE(rows[0], QStringLiteral("||Saldo Inicial de Portador(es)|||30/04/2024|||-1.000,00|"));
    // A posting's code ends in two blanks; the name with its apostrophe comes back unchanged.
    QCOMPARE(rows[2], QStringLiteral("000001  |D'ÁVILA LTDA|Receita|C|02/05/2024|03/05/2024|0,10|DEP 1|-999,90|BANCO X"));
    QCOMPARE(rows[4], QStringLiteral("000002  |D'ÁVILA LTDA|Despesa|D|01/05/2024|05/05/2024|0,30|CHQ 3|-1.000,00|BANCO X"));
    // The running balance before this row is -1.001,00, after the 1,00 debit of posting 000003;
    // adding 1.234,56 gives 233,56.
    QCOMPARE(rows[6], QStringLiteral("000001  A|MARIA SOCIA|Mensalidade maio|C|10/05/2024|10/05/2024|1.234,56|BX 1|233,56|BANCO X"));
    QCOMPARE(rows[7], QStringLiteral("000002  E|EMPRESA UM|Contribuição|C|10/05/2024|11/05/2024|10,00|BX 2|243,56|BANCO X"));
    QCOMPARE(rows[8], QStringLiteral("000003  G|EMPRESA GUIA|Guia sindical|C|10/05/2024|12/05/2024|5,00|BX 3|248,56|BANCO X"));
    QCOMPARE(rows[9], QStringLiteral("000004  A|MARIA SOCIA|Clube maio|C|10/05/2024|13/05/2024|7,00|BX 4|255,56|CAIXA"));
    QCOMPARE(rows[10], QStringLiteral("|||||||||"));
    // Debits are 0,30 + 1,00 = 1,30. Credits are 0,10 + 0,20 + 1.234,56 + 10,00 + 5,00 + 7,00 =
    // 1.256,86. From -1.000,00 that closes at 255,56.
    QCOMPARE(rows[11], QStringLiteral("|Débitos no Período = 1,30|Créditos no Período = 1.256,86||||Saldo = ||255,56|"));
    QCOMPARE(st.balance, Amount::fromText(u"255,56"));

    // The spreadsheet's run: no thousands dots; a holder range.
    o.grouping = 0;
    o.porEnd = QStringLiteral("00001");
    const QStringList sheet = texts(BuildBankStatement(o).rows);
    // Ending the range at holder 00001 drops just the 7,00 settled in 00002, so one row fewer than
    // before.
    QCOMPARE(sheet.size(), 11);
    QCOMPARE(sheet[6], QStringLiteral("000001  A|MARIA SOCIA|Mensalidade maio|C|10/05/2024|10/05/2024|1234,56|BX 1|233,56|BANCO X"));
}

void TestBankStatement::exactMoneyEndsAtZero()
{
    // 0,10 + 0,20 - 0,30: a binary floating-point sum leaves a residue here.
    BankStatementOptions o = may2024();
    // The end date is inclusive: the 0,30 debit of 5 May counts, while the 1,00 debit of 6 May
    // stays out. The balance runs 0,10, then 0,30, then 0,00.
    o.end = QDate(2024, 5, 5);
    const BankStatement st = BuildBankStatement(o);
    QVERIFY(st.balance.isZero());
    const QStringList rows = texts(st.rows);
    QCOMPARE(rows.size(), 7);
    QVERIFY(rows[4].endsWith(QStringLiteral("|0,00|BANCO X")));
    QCOMPARE(rows[6], QStringLiteral("|Débitos no Período = 0,30|Créditos no Período = 0,30||||Saldo = ||0,00|"));
}

void TestBankStatement::computedOpeningBalance()
{
    BankStatementOptions o = may2024();
    o.start = QDate(2024, 1, 1);
    o.end = QDate(2024, 1, 31);
    o.computeOpening = true;
    // With computeOpening set the typed amount must be ignored; 999,00 would show up in the result
    // if it were not.
    o.typedOpening = Amount::fromText(u"999,00");
    // Holder 00001's settlements up to 31/12/2023: none yet.
    QCOMPARE(BuildBankStatement(o).opening, Amount());
    o.start = QDate(2024, 5, 1);
    // The first settlement in May is on the 3rd, so this period has no movement and the closing
    // balance must equal the opening one.
    o.end = QDate(2024, 5, 2);
    // 100,00 of holder 00001 up to 30/04; holder 00002 keeps no balance (its 50,00 add nothing).
    const BankStatement st = BuildBankStatement(o);
    QCOMPARE(st.opening, Amount::fromText(u"100,00"));
    QCOMPARE(st.rows[0].sld, QStringLiteral("100,00"));
    QCOMPARE(st.rows.last().sld, QStringLiteral("100,00"));
}

void TestBankStatement::foldersApplyToPostingsAndBillingDocuments()
{
    BankStatementOptions o = may2024();
    o.folders = {QStringLiteral("001")};
    // The folder is that of the posting or billing document, not of its settlement. These six rows
    // and the two of the inverted filter below make up the eight of the unfiltered month.
    QCOMPARE(keys(BuildBankStatement(o).rows),
             (QStringList{"000001  ", "000001  ", "000002  ", "000001  A", "000002  E", "000003  G"}));
    o.exceptFolders = true;
    QCOMPARE(keys(BuildBankStatement(o).rows), (QStringList{"000003  ", "000004  A"}));
}

void TestBankStatement::orderByTypeKeepsEveryDebit()
{
    // The debits are dated before the last credit: each one is still listed and counted.
    BankStatementOptions o = may2024();
    o.order = BankStatementOrder::Type;
    const BankStatement st = BuildBankStatement(o);
    // C sorts before D, so the six credits come first, each group by settlement date. The debits
    // of 5 and 6 May thus follow a credit of 13 May.
    QCOMPARE(keys(st.rows), (QStringList{"000001  ", "000001  ", "000001  A", "000002  E", "000003  G", "000004  A",
                                         "000002  ", "000003  "}));
    QCOMPARE(st.debits, Amount::fromText(u"1,30"));
    QCOMPARE(st.credits, Amount::fromText(u"1256,86"));
    QCOMPARE(st.rows.last().sld, QStringLiteral("1.255,56"));
    // Third from the end is the last movement, ahead of the blank and totals rows. Its running
    // balance must already equal the closing one: 1.256,86 - 1,30 = 1.255,56.
    QCOMPARE(st.rows[st.rows.size() - 3].sld, QStringLiteral("1.255,56"));
}

// The guiless main runs without a display. The moc include below it is needed because the Q_OBJECT
// class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestBankStatement)
#include "tst_bank_statement.moc"
