// The condition of a report's folder (or account) list.
#include "common/code_list_condition.h"
#include "support/test_database.h"

#include <QtTest>

// Checks the conditions twice: first their exact text, then the rows they pick when run on the
// test database. The text slot needs no server, so it still runs where the other is skipped.
class TestCodeListCondition : public QObject {
    Q_OBJECT
private slots:
    void text_data();
    void text();
    void selectsTheRightFolders_data();
    void selectsTheRightFolders();
};

void TestCodeListCondition::text_data()
{
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<bool>("except");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QString>("folders");
    // With no codes the list condition is empty, but the folder condition keeps its join; without
    // it every LAN row would pair with every PMV row.
    QTest::newRow("empty list: every folder") << QStringList{} << false << QString() << "(LAN.ID_PMV = PMV.ID_PMV)";
    QTest::newRow("empty list with the box: still every folder")
        << QStringList{} << true << QString() << "(LAN.ID_PMV = PMV.ID_PMV)";
    // A null entry is skipped rather than compared, so a list holding nothing else counts as
    // empty.
    QTest::newRow("blank row only") << QStringList{QString()} << false << QString() << "(LAN.ID_PMV = PMV.ID_PMV)";
    QTest::newRow("one folder") << QStringList{"001"} << false << "((LAN.ID_PMV = '001'))"
                                << "(LAN.ID_PMV = PMV.ID_PMV) and ((LAN.ID_PMV = '001'))";
    // The outer parentheses matter: "and" binds tighter than "or", so without them the second code
    // would escape the join.
    QTest::newRow("two folders") << QStringList{"001", "004"} << false
                                 << "((LAN.ID_PMV = '001') or (LAN.ID_PMV = '004'))"
                                 << "(LAN.ID_PMV = PMV.ID_PMV) and ((LAN.ID_PMV = '001') or (LAN.ID_PMV = '004'))";
    // Exclusion joins its terms with "and". With "or" every row would pass, since no code equals
    // both '001' and '004'.
    QTest::newRow("two folders, except") << QStringList{"001", "004"} << true
                                         << "((LAN.ID_PMV <> '001') and (LAN.ID_PMV <> '004'))"
                                         << "(LAN.ID_PMV = PMV.ID_PMV) and ((LAN.ID_PMV <> '001') and (LAN.ID_PMV <> '004'))";
    // Each quote inside the code gets one backslash in the SQL, doubled here by C++ escaping, so
    // the whole string remains a single literal.
    QTest::newRow("a quote stays a value") << QStringList{"0' or '1'='1"} << false
                                           << "((LAN.ID_PMV = '0\\' or \\'1\\'=\\'1'))"
                                           << "(LAN.ID_PMV = PMV.ID_PMV) and ((LAN.ID_PMV = '0\\' or \\'1\\'=\\'1'))";
}

void TestCodeListCondition::text()
{
    QFETCH(QStringList, codes);
    QFETCH(bool, except);
    QFETCH(QString, condition);
    QFETCH(QString, folders);
    QCOMPARE(CodeListCondition(QStringLiteral("LAN.ID_PMV"), codes, except), condition);
    // CodeListCondition takes the full column, while FolderCondition takes just the table alias
    // and adds .ID_PMV itself.
    QCOMPARE(FolderCondition(QStringLiteral("LAN"), codes, except), folders);
}

void TestCodeListCondition::selectsTheRightFolders_data()
{
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<bool>("except");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("every folder") << QStringList{} << false << QStringList{"1", "2", "3"};
    QTest::newRow("two of them") << QStringList{"001", "003"} << false << QStringList{"1", "3"};
    QTest::newRow("all but two") << QStringList{"001", "003"} << true << QStringList{"2"};
    QTest::newRow("a quote finds nothing") << QStringList{"0' or '1'='1"} << false << QStringList{};
    // The quoted code matches no folder, so excluding it removes none and all three rows stay.
    QTest::newRow("a quote excluded takes in all") << QStringList{"0' or '1'='1"} << true << QStringList{"1", "2", "3"};
}

void TestCodeListCondition::selectsTheRightFolders()
{
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    // The static runs its lambda once and keeps the outcome, so the tables are created a single
    // time for all data rows, and a failed creation fails each row at the QVERIFY below.
    static const bool created = [] {
        if (!TestDatabase::CreateAndOpen())
            return false;
        TestDatabase::Exec(QStringLiteral("Insert Into PMV (ID_PMV, NOM) Values ('001', 'A'), ('002', 'B'), ('003', 'C')"));
        TestDatabase::Exec(QStringLiteral("Create Table LANT (ID INT, ID_PMV CHAR(3))"));
        // One row per folder, with matching numbers, lets the listed IDs show directly which
        // folders were chosen.
        TestDatabase::Exec(QStringLiteral("Insert Into LANT Values (1, '001'), (2, '002'), (3, '003')"));
        return true;
    }();
    QVERIFY(created);
    QFETCH(QStringList, codes);
    QFETCH(bool, except);
    QFETCH(QStringList, listed);
    // The fixed order makes the list comparable. If the join were lost, the empty list would
    // return nine rows, three for each folder, instead of three.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select LANT.ID From LANT, PMV Where ") + FolderCondition(QStringLiteral("LANT"), codes, except)
                                + QStringLiteral(" Order By LANT.ID")),
             listed);
}

QTEST_GUILESS_MAIN(TestCodeListCondition)
#include "tst_code_list_condition.moc"
