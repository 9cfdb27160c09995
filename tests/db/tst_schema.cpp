// A new database: the schema takes the system's positional statements and the
// rows the forms read are there.
#include "support/test_database.h"

#include <QtTest>

// Loads a new database through TestDatabase and asks it, in plain SQL, whether the schema accepts
// the statements the program sends and holds the rows it starts with. initTestCase creates and
// opens that database once, and the tests then share it in the order the slots are declared.
// Nothing is cleaned up between them, so a row one test inserts is still there for the next, and a
// new test needs keys of its own. The paired _data slots supply a query and the text it must give.
class TestSchema : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void positionalInserts_data();
    void positionalInserts();
    void partialInsertTakesDefaults();
    void namesAndComparisonsIgnoreCase();
    void seedRows_data();
    void seedRows();
    void everyFormBelongsToAModule();
};

// A skip or a failed check here keeps the remaining tests from running, so none of them checks
// again that the database exists.
void TestSchema::initTestCase()
{
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
}

void TestSchema::positionalInserts_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("check");
    QTest::addColumn<QString>("expected");
    // The statement names no columns, so its values go in by position: a column added, dropped or
    // moved in the schema breaks it.
    QTest::newRow("city") << "Insert Into CID Values ('00001', 'BELO HORIZONTE', 'MG', '', '1')"
                          << "Select NOM, EST From CID Where ID_CID = '00001'" << "BELO HORIZONTE|MG";
    // The expected text is in display form: the stored '150.00' is read back as 150,00 and
    // '2025-02-21' as 21/02/2025.
    QTest::newRow("member slip")
        << "Insert Into COB_CB Values ('000001', 'A', '001', '00001', '00010', '001', '', '2025-02-10', '2025-02-21', "
           "'150.00', '0', '0', '0', '0', '150.00', '0', '', '000001 - 1 / 1', '001', '00000000123', "
           "'10490000000000000000000000000000000000000000000', '10499999900000150000000000000000000000000000', "
           "'Não receber após o vencimento', 'Mensalidade', '', '', '-1', '0.00', '00000', '0.00', '00000')"
        << "Select VLR, SLD, DAT_V, LOT From COB_CB Where ID_COB_CB = '000001'" << "150,00|150,00|21/02/2025|000001 - 1 / 1";
    // The line break inside the text must come back as the same two characters, and the accent of
    // Não unharmed.
    QTest::newRow("posting")
        << "Insert Into LAN Values ('000001', 'D', '001', '000001', '00010', '001', 'NF 12', '2025-01-05', '2025-02-05', "
           "'Aluguel\r\nParcela 01/12', 'Não', '1234.56', '0.00', '0.00', '0.00', '0.00', '1234.56', '0', '', "
           "'000001 - 1 / 12', '001', '', '', '')"
        << "Select VLR, HIS, CTB From LAN Where ID_LAN = '000001'" << "1234,56|Aluguel\r\nParcela 01/12|Não";
}

// Comparing with a list of one entry also fails when the check query finds no row or more than
// one.
void TestSchema::positionalInserts()
{
    QFETCH(QString, statement);
    QFETCH(QString, check);
    QFETCH(QString, expected);
    TestDatabase::Exec(statement);
    QCOMPARE(TestDatabase::Rows(check), QStringList{expected});
}

// The refused key '000001' has six characters where the accepted '00001' has five. It goes through
// RunSql, whose DbError is what the last check waits for.
void TestSchema::partialInsertTakesDefaults()
{
    // Statements that name only some columns (the import, scratch tables)
    // rely on every other column having a default under the strict mode.
    TestDatabase::Exec(QStringLiteral("Insert Into EMP (ID_EMP, NOM) Values ('00077', 'EMPRESA PARCIAL')"));
    TestDatabase::Exec(QStringLiteral("Insert Into TMP_FIN (ID_USR) Values ('001')"));
    TestDatabase::Exec(QStringLiteral("Insert Into ASS (ID_ASS, NOM) Values ('00077', 'ASSOCIADO PARCIAL')"));
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select count(*) From EMP Where ID_EMP = '00077'")), QStringLiteral("1"));
    // A value too wide for its column is refused instead of cut.
    QVERIFY_THROWS_EXCEPTION(DbError, RunSql(QStringLiteral("Insert Into CID Values ('000001', 'X', 'MG', '', '1')")));
}

void TestSchema::namesAndComparisonsIgnoreCase()
{
    // The table is written as cid and read as CID, and the row stored as 'Contagem', 'MG' is
    // looked up as 'CONTAGEM', 'mg': both names and values must ignore case.
    TestDatabase::Exec(QStringLiteral("insert into cid values ('00002', 'Contagem', 'MG', '', '1')"));
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select ID_CID From CID Where NOM = 'CONTAGEM' and EST = 'mg'")),
             QStringLiteral("00002"));
}

// Answers are compared as text, and a condition such as count(*) > 0 comes back from the server as
// 1 or 0.
void TestSchema::seedRows_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("expected");
    QTest::newRow("27 states") << "Select count(*) From CID_EST" << "27";
    QTest::newRow("state list has MG") << "Select count(*) From CID_EST Where EST = 'MG'" << "1";
    QTest::newRow("city kinds") << "Select count(*) > 0 From CID_TIP" << "1";
    // Joining the ordered keys into one text shows a missing, an extra and a changed operation in
    // a single comparison.
    QTest::newRow("operations 0 to 4") << "Select group_concat(ID_SEG_FAC order by ID_SEG_FAC) From SEG_FAC" << "0,1,2,3,4";
    QTest::newRow("parameters row") << "Select COD From PAR" << "000";
    QTest::newRow("city register wording") << "Select count(*) From SEG_FRM Where ID_SEG_FRM = 'FCID' and DES_S <> ''" << "1";
    QTest::newRow("users register") << "Select count(*) From SEG_FRM Where ID_SEG_FRM = 'FUSR'" << "1";
    QTest::newRow("placeholder account") << "Select count(*) From PLC Where ID_PLC = '00000'" << "1";
    QTest::newRow("placeholder company") << "Select count(*) From EMP Where ID_EMP = '00000'" << "1";
    QTest::newRow("placeholder counterparty") << "Select count(*) From CADGER Where ID_CADGER = '000000'" << "1";
    QTest::newRow("billing modalities") << "Select count(*) > 0 From COB_MOD" << "1";
    QTest::newRow("agenda statuses") << "Select count(*) > 0 From AGD_STATUS" << "1";
    // This holds because no earlier test inserts into USR.
    QTest::newRow("no users") << "Select count(*) From USR" << "0";
}

void TestSchema::seedRows()
{
    QFETCH(QString, query);
    QFETCH(QString, expected);
    QCOMPARE(TestDatabase::Scalar(query), expected);
}

// The left join leaves the module's key Null for a form whose module does not exist, so the query
// lists exactly the orphans.
void TestSchema::everyFormBelongsToAModule()
{
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select F.ID_SEG_FRM From SEG_FRM F Left Join SEG_MDL M On M.ID_SEG_MDL = F.ID_SEG_MDL "
                                               "Where M.ID_SEG_MDL Is Null")),
             QStringList());
    // Without this lower bound an empty SEG_FRM would pass the check above, having no orphans
    // either.
    QVERIFY(TestDatabase::Scalar(QStringLiteral("Select count(*) From SEG_FRM")).toInt() > 40);
}

// The test runs without a GUI application. The moc file is included below because the Q_OBJECT
// class is declared in this source file, not in a header.
QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
