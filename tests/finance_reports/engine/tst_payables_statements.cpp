// The statements of the payables and receivables reports: the worked example,
// what differs between the four reports, the range pieces at and off their
// defaults, and every statement run on the server.
#include "finance_reports/engine/payables_statements.h"

#include "common/db.h"
#include "support/test_database.h"

#include <QTest>

// Needed for the report column of the data table below.
Q_DECLARE_METATYPE(FinanceReport)

namespace {

// The base selection of the tests: May 2024 and one folder. The other members keep their defaults,
// so a range that appears in a statement comes from what the test itself changed.
FinanceSelection may2024(FinanceReport report)
{
    FinanceSelection s;
    s.report = report;
    s.start = QDate(2024, 5, 1);
    s.end = QDate(2024, 5, 31);
    s.folders = {QStringLiteral("001")};
    return s;
}

} // namespace

// The first four tests compare text and need no server; the last one sends the statements to a
// real database, which shows that the tables and columns they name exist.
class TestPayablesStatements : public QObject {
    Q_OBJECT
private slots:
    void workedExample();
    void differencesOfTheReports_data();
    void differencesOfTheReports();
    void rangesOffTheirDefaults();
    void settledStatements();
    void everyStatementRunsOnTheServer();
};

// With the ranges at their defaults the condition holds the joins but no limits on CADGER or PLC.
// The rows statement comes in two pieces: the select, then the condition with its order.
void TestPayablesStatements::workedExample()
{
    const FinanceStatements st = FinanceReportStatements(may2024(FinanceReport::Payables));
    // QCOMPARE leaves the function when it fails, so the indexing below is never reached with a
    // list of another length.
    QCOMPARE(st.rows.size(), 2);
    QCOMPARE(st.rows[0], QStringLiteral("Select LAN.*, PMV.ID_PMV, PMV.NOM, CADGER.ID_CADGER, CADGER.NOM AS CADGERNOM, "
                                        "PLC.ID_PLC, PLC.CNT, PLC.DES AS PLCDES FROM LAN, CADGER, PLC, PMV"));
    QCOMPARE(st.rows[1],
             QStringLiteral("Where (LAN.ID_CADGER = CADGER.ID_CADGER) and (LAN.DAT_V between '2024-05-01' and "
                            "'2024-05-31') and (LAN.ID_PLC = PLC.ID_PLC) and (LAN.SLD > 0) and (LAN.TIP = 'D') and "
                            "((LAN.ID_PMV = PMV.ID_PMV) and ((LAN.ID_PMV = '001'))) Order By LAN.DAT_V"));
    // The total must use the very condition of the rows, so the expected text is cut out of
    // rows[1] just before " Order By". Here the order follows as a third piece, which the settled
    // reports do not have.
    QCOMPARE(st.total, (QStringList{QStringLiteral("Select Sum(SLD) as TOT FROM LAN, CADGER, PLC, PMV"),
                                    st.rows[1].left(st.rows[1].indexOf(QStringLiteral(" Order By"))),
                                    QStringLiteral("Order By LAN.DAT_V")}));
}

// The piece column runs unbroken from the date limits to the type, so it fixes the order of the
// conditions as well as their presence. Plain literals go into QString columns as UTF-8, which
// keeps the accents. The trailing blanks of the total labels are compared too.
void TestPayablesStatements::differencesOfTheReports_data()
{
    QTest::addColumn<FinanceReport>("report");
    QTest::addColumn<QString>("piece");
    QTest::addColumn<QString>("formName");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("sheetTitle");
    QTest::addColumn<QString>("logText");
    QTest::addColumn<QString>("totalLabel");
    QTest::newRow("payables") << FinanceReport::Payables
                              << "(LAN.DAT_V between '2024-05-01' and '2024-05-31') and (LAN.ID_PLC = PLC.ID_PLC) "
                                 "and (LAN.SLD > 0) and (LAN.TIP = 'D')"
                              << "FFIN_C1" << "Configuração de Relatórios de Contas a Pagar" << "Contas à Pagar"
                              << "Contas a Pagar" << "Imprimindo Relatorio de Contas a Pagar" << "Total à Pagar   ";
    // Payables writes its range with between and this report with two comparisons. Both include
    // the first and the last day; only the text differs.
    QTest::newRow("receivables") << FinanceReport::Receivables
                                 << "(LAN.DAT_V >= '2024-05-01') and (LAN.DAT_V <= '2024-05-31') and "
                                    "(LAN.ID_PLC = PLC.ID_PLC) and (LAN.SLD > 0) and (LAN.TIP = 'C')"
                                 << "FFIN_C3" << "Configuração de Relatórios de Faturas a Receber" << "Contas à Receber"
                                 << "Contas a Receber" << "Imprimindo Relatorio de Contas a Receber"
                                 << "Total à Receber   ";
    // The settled reports take their dates from LAN_BX instead of LAN and ask for a value
    // different from the balance, so a partly settled posting qualifies as well as one with
    // nothing left.
    QTest::newRow("payments") << FinanceReport::Payments
                              << "(LAN_BX.DAT_B >= '2024-05-01') and (LAN_BX.DAT_B <= '2024-05-31') and "
                                 "(LAN.ID_PLC = PLC.ID_PLC) and (LAN_BX.ID_CCX = CCX.ID_CCX) and "
                                 "(LAN_BX.ID_POR = POR.ID_POR) and (LAN.VLR <> LAN.SLD) and (LAN.TIP = 'D')"
                              << "FFIN_C2" << "Configuração de Relatórios de Contas Pagas" << "Listagem de Pagamentos"
                              << "Pagamentos" << "Imprimindo Relatorio de Pagamentos" << "Total Pago   ";
    QTest::newRow("receipts") << FinanceReport::Receipts
                              << "(LAN_BX.DAT_B >= '2024-05-01') and (LAN_BX.DAT_B <= '2024-05-31') and "
                                 "(LAN.ID_PLC = PLC.ID_PLC) and (LAN_BX.ID_CCX = CCX.ID_CCX) and "
                                 "(LAN_BX.ID_POR = POR.ID_POR) and (LAN.VLR <> LAN.SLD) and (LAN.TIP = 'C')"
                              << "FFIN_C4" << "Configuração de Relatórios de Faturas Recebidas" << "Recebimentos"
                              << "Recebimentos" << "Imprimindo Relatorio de Recebimentos" << "Total de Recebimentos  ";
}

// The piece is looked for in the rows and in the total, since a condition present in only one of
// them would print a sum that does not match the list. QVERIFY2 shows the whole condition on
// failure.
void TestPayablesStatements::differencesOfTheReports()
{
    QFETCH(FinanceReport, report);
    QFETCH(QString, piece);
    const FinanceStatements st = FinanceReportStatements(may2024(report));
    QVERIFY2(st.rows[1].contains(piece), qPrintable(st.rows[1]));
    QVERIFY2(st.total[1].contains(piece), qPrintable(st.total[1]));
    const FinanceReportTexts t = FinanceReportTexts::For(report);
    // QTEST fetches the expected value from the named column itself, so these columns have no
    // QFETCH.
    QTEST(t.formName, "formName");
    QTEST(t.caption, "caption");
    QTEST(t.reportTitle, "title");
    QTEST(t.sheetTitle, "sheetTitle");
    QTEST(t.logText, "logText");
    QTEST(t.totalLabel, "totalLabel");
}

// Moving one end is enough to bring the range in, with the other end at its default: '000002' to
// '999999', and '00000000000' to '01020000000'.
void TestPayablesStatements::rangesOffTheirDefaults()
{
    FinanceSelection s = may2024(FinanceReport::Payables);
    s.cadgerStart = QStringLiteral("000002");
    s.plcEnd = QStringLiteral("01020000000");
    s.exceptions = QStringLiteral("Sim");
    s.folders = {QStringLiteral("001"), QStringLiteral("0'2")};
    // Excluding folders turns = into <> and joins the comparisons with and. With or, every row
    // would pass, as no ID equals both folders at once.
    s.exceptFolders = true;
    // The order is an index: 2 sorts by CADGER.NOM, while the untouched default of the worked
    // example sorts by LAN.DAT_V.
    s.order = 2;
    QCOMPARE(FinanceReportStatements(s).rows[1],
             QStringLiteral("Where (LAN.ID_CADGER = CADGER.ID_CADGER) and (LAN.ID_CADGER between '000002' and "
                            "'999999') and (LAN.DAT_V between '2024-05-01' and '2024-05-31') and (LAN.ID_PLC = "
                            "PLC.ID_PLC) and (PLC.CNT between '00000000000' and '01020000000') and (LAN.CTB = 'Sim') "
                            "and (LAN.SLD > 0) and (LAN.TIP = 'D') and ((LAN.ID_PMV = PMV.ID_PMV) and ((LAN.ID_PMV "
                            "<> '001') and (LAN.ID_PMV <> '0\\'2'))) Order By CADGER.NOM"));
    // The same selection is used again, so the ranges set above still hold and only their written
    // form changes.
    s.report = FinanceReport::Receivables;
    s.exceptions = QStringLiteral("Não");
    const QString receivables = FinanceReportStatements(s).rows[1];
    QVERIFY(receivables.contains(QStringLiteral("(LAN.ID_CADGER >= '000002') and (LAN.ID_CADGER <= '999999')")));
    QVERIFY(receivables.contains(QStringLiteral("(PLC.CNT >= '00000000000') and (PLC.CNT <= '01020000000')")));
    QVERIFY(receivables.contains(QStringLiteral(" and (LAN.CTB = 'Não')")));
}

// POR has its lower end moved and CCX its upper one, so the default of the opposite end, '99999'
// and '000', shows in each.
void TestPayablesStatements::settledStatements()
{
    FinanceSelection s = may2024(FinanceReport::Payments);
    s.porStart = QStringLiteral("00003");
    s.ccxEnd = QStringLiteral("005");
    s.order = 3;
    const FinanceStatements st = FinanceReportStatements(s);
    // Held once because the total uses it as it stands and the rows add only their order.
    const QString condition =
        QStringLiteral("Where (LAN_BX.ID_LAN = LAN.ID_LAN) and (LAN.ID_CADGER = CADGER.ID_CADGER) and (LAN_BX.DAT_B >= "
                       "'2024-05-01') and (LAN_BX.DAT_B <= '2024-05-31') and (LAN.ID_PLC = PLC.ID_PLC) and "
                       "(LAN_BX.ID_CCX = CCX.ID_CCX) and (LAN_BX.ID_CCX >= '000') and (LAN_BX.ID_CCX <= '005') and "
                       "(LAN_BX.ID_POR = POR.ID_POR) and (LAN_BX.ID_POR >= '00003') and (LAN_BX.ID_POR <= '99999') "
                       "and (LAN.VLR <> LAN.SLD) and (LAN.TIP = 'D') and ((LAN.ID_PMV = PMV.ID_PMV) and "
                       "((LAN.ID_PMV = '001')))");
    // The total is the sum of the settled amounts shown under "Débito".
    QCOMPARE(st.total, (QStringList{QStringLiteral("Select Sum(VLR_S) as TOT FROM LAN_BX, LAN, CADGER, PLC, POR, CCX, PMV"),
                                    condition}));
    // Order 3 sorts by the CCX description first, and the settlement date decides within equal
    // descriptions.
    QCOMPARE(st.rows[1], condition + QStringLiteral(" Order By CCX.DES, LAN_BX.DAT_B"));
    QVERIFY(st.rows[0].startsWith(QStringLiteral("Select LAN_BX.*, LAN.TIP, LAN.CTB, LAN.ID_CADGER, LAN.DOC")));
    QVERIFY(st.rows[0].endsWith(QStringLiteral(" FROM LAN_BX, LAN, CADGER, PLC, POR, CCX, PMV")));
}

// Nothing returned is compared; what counts is that each report runs under each of its orders.
void TestPayablesStatements::everyStatementRunsOnTheServer()
{
    // QSKIP leaves only this test, so the text comparisons still count on a machine without a
    // server.
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    for (FinanceReport report :
         {FinanceReport::Payables, FinanceReport::Receivables, FinanceReport::Payments, FinanceReport::Receipts}) {
        // The bound comes from the column list itself, so an order added there is run here without
        // touching the test.
        for (int order = 0; order < FinanceOrderColumns(report).size(); ++order) {
            FinanceSelection s = may2024(report);
            s.order = order;
            // The ranges are moved off their defaults because a default range is left out of the
            // statement and would go untried.
            s.cadgerStart = QStringLiteral("000001");
            s.plcStart = QStringLiteral("01000000000");
            s.porEnd = QStringLiteral("00009");
            s.ccxStart = QStringLiteral("001");
            s.exceptions = QStringLiteral("Sim");
            const FinanceStatements st = FinanceReportStatements(s);
            // The pieces carry no blank at their joints: without the line break, "PMV" and "Where"
            // would run together.
            RunSql(st.total.join(QLatin1Char('\n')));
            RunSql(st.rows.join(QLatin1Char('\n')));
        }
    }
}

QTEST_GUILESS_MAIN(TestPayablesStatements)
#include "tst_payables_statements.moc"
