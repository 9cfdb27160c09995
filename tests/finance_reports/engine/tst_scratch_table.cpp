// The scratch table of the computed financial reports on a real server: one
// user's run against another's rows, the numeric order, escaping, a run that
// fails half-way, and the migration that gives the table its key.
#include "finance_reports/engine/scratch_table.h"

#include "common/errors.h"
#include "support/test_database.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

// A row as a report would hand it over: dates and amounts are already formatted text, as the
// columns are character columns. The user and COD stay unset because the writer assigns them.
ScratchRow line(const QString &his, const QString &tip = QStringLiteral("C"))
{
    ScratchRow r;
    r.idLanCob = QStringLiteral("000001  ");
    r.his = his;
    r.hisDet = QStringLiteral("Histórico");
    r.tip = tip;
    r.datV = QStringLiteral("01/05/2024");
    r.datB = QStringLiteral("02/05/2024");
    r.vlr = QStringLiteral("1.234,56");
    r.vlrB = QStringLiteral("DOC 1");
    r.sld = QStringLiteral("-0,50");
    r.hisGrc = QStringLiteral("CAIXA");
    return r;
}

// Counts from 1 as the writer does, so the number at the end of HIS should equal the COD of the
// row.
QList<ScratchRow> lines(int count, const QString &prefix)
{
    QList<ScratchRow> rows;
    for (int i = 1; i <= count; ++i)
        rows.append(line(prefix + QString::number(i)));
    return rows;
}

// Reads the table directly and not through ReadScratchRows, so the code under test does not vouch
// for itself. The user is not escaped here, so pass plain codes only.
QStringList hisOf(const QString &user)
{
    return TestDatabase::Rows(QStringLiteral("Select HIS From TMP_FIN Where ID_USR = '") + user
                              + QStringLiteral("' Order By COD"));
}

// The statements of a migration file, comments left out.
QStringList migrationStatements(const QString &file)
{
    QFile f(QStringLiteral(ORBEX_SOURCE_DIR) + QStringLiteral("/db/migrations/") + file);
    // An unreadable file gives an empty list, which the caller must check, since running no
    // statements looks like success.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString text;
    // Only lines that begin with the two dashes are dropped; a comment behind a statement stays in
    // the text.
    for (const QString &l : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n')))
        if (!l.trimmed().startsWith(QLatin1String("--")))
            text += l + QLatin1Char('\n');
    QStringList statements;
    // Splits at every semicolon, even one inside quotes, so a migration read this way must have
    // none in its literals.
    for (const QString &s : text.split(QLatin1Char(';')))
        if (!s.trimmed().isEmpty())
            statements.append(s.trimmed());
    return statements;
}

} // namespace

// initTestCase runs once and init before each test. The migration test drops and rebuilds TMP_FIN,
// so it is declared last and the others meet the table as the database set-up made it.
class TestScratchTable : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void statements();
    void runReplacesOnlyItsUsersRows();
    void rowsComeBackInNumericOrder();
    void textsRoundTripEscaped();
    void failingRunLeavesThePreviousRows();
    void migrationKeepsOneRowOfARepeatedPair();
};

// A skip here skips the whole class, including the test that only compares statement texts.
void TestScratchTable::initTestCase()
{
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
}

// Clears the rows of all users, so no test depends on what the one before it left.
void TestScratchTable::init()
{
    TestDatabase::Exec(QStringLiteral("Delete From TMP_FIN"));
}

// The insert names no columns, so its values must follow the column order of the table: user, COD,
// then the ten texts. Unset members go in as empty strings, not as NULL.
void TestScratchTable::statements()
{
    QCOMPARE(ScratchDeleteStatement(QStringLiteral("001")), QStringLiteral("Delete From TMP_FIN Where (ID_USR = '001')"));
    QCOMPARE(ScratchSelectStatement(QStringLiteral("001")),
             QStringLiteral("Select * From TMP_FIN Where (ID_USR = '001') Order By COD"));
    ScratchRow a;
    a.his = QStringLiteral("D'Ávila");
    ScratchRow b;
    b.sld = QStringLiteral("0,00");
    // The last argument is the COD of the first row: 9 here, then 10. It lets a run spread over
    // several statements continue its numbering.
    QCOMPARE(ScratchInsertStatement(QStringLiteral("001"), {a, b}, 9),
             QStringLiteral("Insert Into TMP_FIN Values ('001', 9, '', 'D\\'Ávila', '', '', '', '', '', '', '', ''), "
                            "('001', 10, '', '', '', '', '', '', '', '', '0,00', '')"));
}

// User 002 writes first, so a delete without the user condition would show as lost rows. The
// second run of 001 is shorter than the first, so leftovers would show at COD 3 to 5.
void TestScratchTable::runReplacesOnlyItsUsersRows()
{
    WriteScratchRows(QStringLiteral("002"), lines(3, QStringLiteral("outro ")));
    WriteScratchRows(QStringLiteral("001"), lines(5, QStringLiteral("fluxo ")));
    // A second run of the same user (the bank statement after the cash flow) leaves only its own rows.
    const QList<ScratchRow> back = WriteScratchRows(QStringLiteral("001"), lines(2, QStringLiteral("boletim ")));
    QCOMPARE(hisOf(QStringLiteral("001")), (QStringList{QStringLiteral("boletim 1"), QStringLiteral("boletim 2")}));
    QCOMPARE(hisOf(QStringLiteral("002")),
             (QStringList{QStringLiteral("outro 1"), QStringLiteral("outro 2"), QStringLiteral("outro 3")}));
    QCOMPARE(back.size(), 2);
    QCOMPARE(back[1].idUsr, QStringLiteral("001"));
    QCOMPARE(back[1].cod, 2);
    // What the writer returns must equal a fresh read, with user and COD filled in.
    QCOMPARE(ReadScratchRows(QStringLiteral("001")), back);
}

// At 200 rows a statement, 450 rows take three. The numbering must run on across them without a
// gap or a restart.
void TestScratchTable::rowsComeBackInNumericOrder()
{
    // More rows than one insert statement carries.
    const QList<ScratchRow> back = WriteScratchRows(QStringLiteral("001"), lines(450, QStringLiteral("linha ")));
    QCOMPARE(back.size(), 450);
    for (int i = 0; i < back.size(); ++i) {
        QCOMPARE(back[i].cod, i + 1);
        QCOMPARE(back[i].his, QStringLiteral("linha ") + QString::number(i + 1));
    }
    QCOMPARE(back[9].his, QStringLiteral("linha 10")); // 10 after 9, not after 1
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Max(COD) From TMP_FIN Where ID_USR = '001'")),
             QStringLiteral("450"));
}

// The text mixes what could break a literal or a statement: both kinds of quote, a backslash, a
// semicolon and the dashes of a comment.
void TestScratchTable::textsRoundTripEscaped()
{
    ScratchRow r = line(QStringLiteral("Pagto D'Ávila \\ filial \"Centro\"; -- fim"));
    // Holds a real line break and also a backslash followed by the letter n. If the backslash went
    // unescaped, the server would read that pair as a second line break.
    r.hisDet = QStringLiteral("linha 1\r\nlinha 2 \\n");
    r.hisGrc = QStringLiteral("Banco ' Ω");
    const QList<ScratchRow> back = WriteScratchRows(QStringLiteral("001"), {r});
    QCOMPARE(back.size(), 1);
    QCOMPARE(back[0].his, r.his);
    QCOMPARE(back[0].hisDet, r.hisDet);
    QCOMPARE(back[0].hisGrc, r.hisGrc);
    QCOMPARE(back[0].vlr, QStringLiteral("1.234,56"));
    // Access by column name must give the same text as the member.
    QCOMPARE(back[0].value(QStringLiteral("HIS_GRC")).toString(), r.hisGrc);
}

// The earlier rows survive only if the delete and all the inserts share one transaction; a delete
// committed by itself would leave the user with nothing.
void TestScratchTable::failingRunLeavesThePreviousRows()
{
    WriteScratchRows(QStringLiteral("001"), lines(3, QStringLiteral("anterior ")));
    // The 301st row is refused (TIP holds 10 characters) after the first
    // statement's 200 rows went in: the whole run is undone.
    QList<ScratchRow> rows = lines(320, QStringLiteral("nova "));
    // Index 300 falls into the second statement, and the text has 12 characters. The refusal
    // relies on strict SQL mode; otherwise the server would shorten the text and go on.
    rows[300].tip = QStringLiteral("LARGO DEMAIS");
    QVERIFY_THROWS_EXCEPTION(DbError, WriteScratchRows(QStringLiteral("001"), rows));
    QCOMPARE(hisOf(QStringLiteral("001")),
             (QStringList{QStringLiteral("anterior 1"), QStringLiteral("anterior 2"), QStringLiteral("anterior 3")}));
}

// Builds the table without its key, as the primary key would refuse the repeated pairs this test
// needs.
void TestScratchTable::migrationKeepsOneRowOfARepeatedPair()
{
    // The table as an older database has it: no key, a pair written twice.
    TestDatabase::Exec(QStringLiteral("Drop Table TMP_FIN"));
    TestDatabase::Exec(QStringLiteral(
        "CREATE TABLE TMP_FIN (ID_USR CHAR(3) NOT NULL DEFAULT '', COD INT NOT NULL DEFAULT 0, "
        "ID_LAN_COB VARCHAR(12) NOT NULL DEFAULT '', HIS TEXT NULL DEFAULT NULL, HIS_DET TEXT NULL DEFAULT NULL, "
        "TIP VARCHAR(10) NOT NULL DEFAULT '', DAT_V VARCHAR(20) NOT NULL DEFAULT '', DAT_B VARCHAR(20) NOT NULL DEFAULT '', "
        "VLR VARCHAR(40) NOT NULL DEFAULT '', VLR_B VARCHAR(40) NOT NULL DEFAULT '', SLD VARCHAR(40) NOT NULL DEFAULT '', "
        "HIS_GRC VARCHAR(100) NOT NULL DEFAULT '', KEY IX_TMP_FIN_USR_COD (ID_USR, COD)) "
        "ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci"));
    // One pair is repeated with the same text and one with different texts, 'c' and 'd'. Five rows
    // must become three; the checks leave open which of the two texts stays.
    TestDatabase::Exec(QStringLiteral("Insert Into TMP_FIN (ID_USR, COD, HIS) Values ('001', 1, 'a'), ('001', 1, 'a'), "
                                      "('001', 2, 'b'), ('002', 1, 'c'), ('002', 1, 'd')"));
    const QStringList statements = migrationStatements(QStringLiteral("0420_tmp_fin_key.sql"));
    // Stops here if the file could not be read; otherwise the loop would do nothing and the later
    // checks would fail for a misleading reason.
    QVERIFY(!statements.isEmpty());
    // Applied twice: the second run (after a failure, say) changes nothing.
    for (int run = 0; run < 2; ++run)
        for (const QString &s : statements)
            TestDatabase::Exec(s);
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_USR, COD From TMP_FIN Order By ID_USR, COD")),
             (QStringList{QStringLiteral("001|1"), QStringLiteral("001|2"), QStringLiteral("002|1")}));
    // Checks the order of the key columns too: with ID_USR leading, the key serves the delete and
    // the ordered read of one user. The name is raised to capitals because some servers store
    // table names in small letters.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select Column_name From information_schema.statistics Where "
                                               "table_schema = database() and upper(table_name) = 'TMP_FIN' and "
                                               "index_name = 'PRIMARY' Order By seq_in_index")),
             (QStringList{QStringLiteral("ID_USR"), QStringLiteral("COD")}));
    // The writer works on the migrated table.
    QCOMPARE(WriteScratchRows(QStringLiteral("001"), lines(2, QStringLiteral("x "))).size(), 2);
}

QTEST_GUILESS_MAIN(TestScratchTable)
#include "tst_scratch_table.moc"
