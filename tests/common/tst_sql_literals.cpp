// Values entering SQL text, and saves that allocate keys, against the real server.
#include "common/sql.h"
#include "common/text_utils.h"
#include "common/unit_of_work.h"
#include "support/test_database.h"

#include <QSqlError>
#include <QThread>
#include <QtTest>
#include <atomic>
#include <functional>

// The tests share one database, and rows stay from one test to the next. Each therefore keeps to
// keys of its own in LIT: 00001 onwards, 70001, 80001, and 90001 with 90002. LOGT must still be
// empty when unitOfWorkRollsBackEverything counts it, so a test that fills it has to come later or
// clear it.
class TestSqlLiterals : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void roundTrip_data();
    void roundTrip();
    void likeWildcardsAreLiteral();
    void datesAndNull();
    void addressPartsJoinAlike_data();
    void addressPartsJoinAlike();
    void unitOfWorkRollsBackEverything();
    void concurrentInsertsGetDistinctKeys();
    void concurrentNumbersOutsideTheKeyAreDistinct_data();
    void concurrentNumbersOutsideTheKeyAreDistinct();
    void fullKeyRangeIsRefused();
    void connectionsOpenedFromTwoThreads();
};

void TestSqlLiterals::initTestCase()
{
    // A skip in initTestCase leaves out the whole class, as the tables made below would be
    // missing.
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    // InnoDB is named because the rollback tests need transactions: in an engine without them, the
    // rows of a failed unit would stay.
    TestDatabase::Exec(QStringLiteral("CREATE TABLE LIT (ID CHAR(5) NOT NULL PRIMARY KEY, TXT VARCHAR(200) NOT NULL DEFAULT '', D DATE NULL) ENGINE=InnoDB"));
    TestDatabase::Exec(QStringLiteral("CREATE TABLE LOGT (TXT VARCHAR(50) NOT NULL) ENGINE=InnoDB"));
}

void TestSqlLiterals::roundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("apostrophe") << QStringLiteral("D'Ávila's");
    // Has to be stored as plain text. With the quote left as it is, the literal would end after x
    // and the rest would be read as SQL.
    QTest::newRow("closing quote then statement") << QStringLiteral("x'); DROP TABLE LIT; --");
    // The last backslash stands right before the closing quote, which it would escape if it were
    // not escaped itself.
    QTest::newRow("backslash") << QStringLiteral("C:\\TMP\\REM.RET\\");
    // Doubling the quote alone would not do: in a\''b the backslash takes the first quote and the
    // second one ends the literal.
    QTest::newRow("backslash before quote") << QStringLiteral("a\\'b");
    QTest::newRow("double quote") << QStringLiteral("\"aspas\"");
    QTest::newRow("accents and cedilla") << QStringLiteral("SÃO JOÃO DA BOA VISTA - Ação Çé");
    QTest::newRow("line breaks") << QStringLiteral("linha 1\r\nlinha 2");
    QTest::newRow("percent") << QStringLiteral("100% _x_");
}

void TestSqlLiterals::roundTrip()
{
    QFETCH(QString, text);
    // Keeps its value between calls, since roundTrip runs once for each data row and every row
    // needs a new key: 00001, 00002 and so on.
    static int n = 0;
    const QString id = QString::number(++n).rightJustified(5, QLatin1Char('0'));
    TestDatabase::Exec(QStringLiteral("Insert Into LIT Values (") + SqlQuote(id) + QStringLiteral(", ")
                       + SqlQuote(text) + QStringLiteral(", Null)"));
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select TXT From LIT Where (ID = ") + SqlQuote(id) + QLatin1Char(')')), text);
    // The quoted text must also match inside a condition, not only come back as it was stored. The
    // texts of the data rows all differ, so one row fits.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select count(*) From LIT Where (TXT = ") + SqlQuote(text) + QLatin1Char(')')),
             QStringLiteral("1"));
}

void TestSqlLiterals::likeWildcardsAreLiteral()
{
    TestDatabase::Exec(QStringLiteral("Insert Into LIT Values ('90001', '50% OFF', Null), ('90002', '50X OFF', Null)"));
    // The order matters: SqlLikeLiteral makes the percent sign literal for LIKE, then SqlEscape
    // makes that pattern fit for a quoted string, which is the layer the server undoes first. Only
    // the percent sign added at the end is a wildcard. Without the first step the pattern 50%%
    // would match 50X OFF too and the count would be 2.
    const QString n = TestDatabase::Scalar(QStringLiteral("Select count(*) From LIT Where TXT LIKE '")
                                           + SqlEscape(SqlLikeLiteral(QStringLiteral("50%"))) + QStringLiteral("%'"));
    QCOMPARE(n, QStringLiteral("1"));
}

void TestSqlLiterals::datesAndNull()
{
    QCOMPARE(SqlDateFromText(QStringLiteral("07/10/1997")), QStringLiteral("'1997-10-07'"));
    // An unfilled date mask and a day that does not exist both turn into Null without an
    // exception, whereas DateFromText throws for 31/02.
    QCOMPARE(SqlDateFromText(QStringLiteral("  /  /    ")), QStringLiteral("Null"));
    QCOMPARE(SqlDateFromText(QStringLiteral("31/02/2024")), QStringLiteral("Null"));
    QCOMPARE(SqlDate(QDate()), QStringLiteral("Null"));
    // No quotes are written around the date here: SqlDateFromText brings its own, or gives a bare
    // Null.
    TestDatabase::Exec(QStringLiteral("Insert Into LIT Values ('80001', 'd', ") + SqlDateFromText(QStringLiteral("29/02/2024")) + QLatin1Char(')'));
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select D From LIT Where ID = '80001'")), QStringLiteral("29/02/2024"));
}

void TestSqlLiterals::addressPartsJoinAlike_data()
{
    // Street, number, complement, district ("~" stands for Null); joined with
    // ", ", " - " and ", " before the number, the complement and the district.
    QTest::addColumn<QStringList>("parts");
    QTest::addColumn<QString>("joined");
    QTest::newRow("whole") << QStringList{"RUA DAS FLORES", "120", "FUNDOS", "CENTRO"}
                           << "RUA DAS FLORES, 120 - FUNDOS, CENTRO";
    // A separator belongs to the part behind it. Without the complement its " - " goes as well,
    // and the district keeps its ", ".
    QTest::newRow("no complement") << QStringList{"RUA DAS FLORES", "120", "", "CENTRO"} << "RUA DAS FLORES, 120, CENTRO";
    QTest::newRow("blank complement, Null district")
        << QStringList{"RUA DOS OPERARIOS", "45", "  ", "~"} << "RUA DOS OPERARIOS, 45";
    // Nothing stands before the district, so its separator is dropped too.
    QTest::newRow("district alone") << QStringList{"", "~", "", "BARREIRO"} << "BARREIRO";
    QTest::newRow("nothing") << QStringList{"", "~", "", ""} << "";
    QTest::newRow("apostrophe") << QStringList{"RUA D'AJUDA", "", "", ""} << "RUA D'AJUDA";
}

// The text helper and the statement helper join the same way.
void TestSqlLiterals::addressPartsJoinAlike()
{
    QFETCH(QStringList, parts);
    QFETCH(QString, joined);
    // The "~" becomes a null string for JoinParts and the word Null for the statement, so both
    // helpers see the same missing part.
    const auto text = [&](int i) { return parts[i] == u"~" ? QString() : parts[i]; };
    QCOMPARE(JoinParts({{{}, text(0)}, {QStringLiteral(", "), text(1)}, {QStringLiteral(" - "), text(2)},
                        {QStringLiteral(", "), text(3)}}),
             joined);
    const auto column = [&](int i) { return parts[i] == u"~" ? QStringLiteral("Null") : SqlQuote(parts[i]); };
    // A derived table of one row supplies the values as columns, so no real table is needed.
    // Filling the four places in a single arg call keeps a percent sign and digit inside a value
    // from being taken for another place.
    const QString source = QStringLiteral("(Select %1 as LOGR, %2 as NUM, %3 as CMP, %4 as BAI) as T")
                               .arg(column(0), column(1), column(2), column(3));
    const QString expression = JoinedPartsSql({{{}, QStringLiteral("T.LOGR")},
                                               {QStringLiteral(", "), QStringLiteral("T.NUM")},
                                               {QStringLiteral(" - "), QStringLiteral("T.CMP")},
                                               {QStringLiteral(", "), QStringLiteral("T.BAI")}});
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select ") + expression + QStringLiteral(" From ") + source), joined);
}

void TestSqlLiterals::unitOfWorkRollsBackEverything()
{
    // The log row and the insert it records land together or not at all.
    TestDatabase::Exec(QStringLiteral("Insert Into LIT Values ('70001', 'existente', Null)"));
    // The log row goes in first, then key 70001 clashes and the DbError leaves the unit. A count
    // of zero in LOGT shows that the first insert was taken back with the second.
    QVERIFY_THROWS_EXCEPTION(DbError, RunUnitOfWork([] {
        RunSql(QStringLiteral("Insert Into LOGT Values ('Incluido registro')"));
        RunSql(QStringLiteral("Insert Into LIT Values ('70001', 'duplicado', Null)"));
    }, MainDb(), 1));
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select count(*) From LOGT")), QStringLiteral("0"));
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select TXT From LIT Where ID = '70001'")), QStringLiteral("existente"));
}

namespace {
// A station running `count` units of work on a connection of its own.
class Station : public QThread {
public:
    using Unit = std::function<void(const QSqlDatabase &db, const QString &who)>;
    Station(QString connection, int count, Unit unit)
        : m_connection(std::move(connection)), m_count(count), m_unit(std::move(unit))
    {
    }
    // Changed on the station's thread. lastError has no lock of its own, so the test reads it
    // after wait() has returned.
    std::atomic<int> failures{0};
    QString lastError;

protected:
    void run() override
    {
        try {
            // Opened in run() and not in the constructor, which belongs to the creating thread: a
            // Qt SQL connection may be used only by the thread that opened it.
            QSqlDatabase db = OpenConnection(m_connection, TestDatabase::Settings(TestDatabase::SuiteName()));
            // Each round is a unit of its own. A unit that is run again calls m_unit from the
            // start and so asks for its key anew. A DbError that gets out of RunUnitOfWork ends
            // the loop, so failures is at most 1 for a station.
            for (int i = 0; i < m_count; ++i)
                RunUnitOfWork([&] { m_unit(db, m_connection); }, db, 50);
        } catch (const DbError &e) {
            ++failures;
            lastError = e.message();
        }
        // Reached after a DbError too, and still on the thread that opened the connection.
        QSqlDatabase::database(m_connection).close();
    }

private:
    QString m_connection;
    int m_count;
    Unit m_unit;
};

// One save: the next key, a log row and the record. All three use the station's connection and so
// belong to the same unit; if the last insert fails, the log row has to go with it, which the
// count of LOGT checks later.
void insertWithNewKey(const QSqlDatabase &db, const QString &who)
{
    const QString key = NextKey(QStringLiteral("CONC"), QStringLiteral("ID"), 5, {}, db);
    RunSql(QStringLiteral("Insert Into LOGT Values (") + SqlQuote(who) + QLatin1Char(')'), db);
    // Widen the window between reading the greatest key and writing the new one.
    QThread::usleep(300);
    RunSql(QStringLiteral("Insert Into CONC Values (") + SqlQuote(key) + QStringLiteral(", ") + SqlQuote(who)
               + QLatin1Char(')'),
           db);
}
}

void TestSqlLiterals::concurrentInsertsGetDistinctKeys()
{
    // Rows left here by an earlier test would upset the count of 80 at the end.
    TestDatabase::Exec(QStringLiteral("DELETE FROM LOGT"));
    TestDatabase::Exec(QStringLiteral("CREATE TABLE CONC (ID CHAR(5) NOT NULL PRIMARY KEY, WHO VARCHAR(20) NOT NULL) ENGINE=InnoDB"));
    Station a(QStringLiteral("station_a"), 40, insertWithNewKey), b(QStringLiteral("station_b"), 40, insertWithNewKey);
    a.start();
    b.start();
    QVERIFY(a.wait(120000));
    QVERIFY(b.wait(120000));
    QVERIFY2(a.failures == 0 && b.failures == 0, qPrintable(a.lastError + b.lastError));
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select count(distinct ID) From CONC")), QStringLiteral("80"));
    // With 80 distinct keys, a greatest key of 00080 means there are no gaps: a unit that was
    // rolled back used up no number.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Max(ID) From CONC")), QStringLiteral("00080"));
    // A retried unit left no extra log rows behind.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select count(*) From LOGT")), QStringLiteral("80"));
}

void TestSqlLiterals::concurrentNumbersOutsideTheKeyAreDistinct_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("index");
    // The member's registration number has an index of its own; a number
    // without one is read by scanning the table.
    QTest::newRow("indexed number") << QStringLiteral("MATR_I") << QStringLiteral(", KEY MAT_I (MAT)");
    QTest::newRow("number without index") << QStringLiteral("MATR_S") << QString();
}

void TestSqlLiterals::concurrentNumbersOutsideTheKeyAreDistinct()
{
    QFETCH(QString, table);
    QFETCH(QString, index);
    // MAT is neither the key nor unique, so the server would accept the same number twice. Keeping
    // the numbers apart is left to NextKey inside the unit of work.
    TestDatabase::Exec(QStringLiteral("CREATE TABLE ") + table
                       + QStringLiteral(" (ID INT NOT NULL AUTO_INCREMENT PRIMARY KEY, MAT CHAR(5) NOT NULL, "
                                        "WHO VARCHAR(20) NOT NULL") + index + QStringLiteral(") ENGINE=InnoDB"));
    // Both data rows share LOGN, while each makes a number table of its own, hence IF NOT EXISTS
    // and the DELETE. Its rows are counted later and its greatest ID is not used, because
    // AUTO_INCREMENT leaves gaps after a rollback.
    TestDatabase::Exec(QStringLiteral("CREATE TABLE IF NOT EXISTS LOGN (ID INT NOT NULL AUTO_INCREMENT PRIMARY KEY, "
                                      "WHO VARCHAR(20) NOT NULL) ENGINE=InnoDB"));
    TestDatabase::Exec(QStringLiteral("DELETE FROM LOGN"));
    // A registration number (not the table's key, so no duplicate-key error
    // could catch a number handed out twice) taken by three stations at once.
    const Station::Unit save = [table](const QSqlDatabase &db, const QString &who) {
        // Another write first, as a save writes its access-log row before the
        // new number: the order that makes deadlocks possible.
        RunSql(QStringLiteral("Insert Into LOGN (WHO) Values (") + SqlQuote(who) + QLatin1Char(')'), db);
        const QString number = NextKey(table, QStringLiteral("MAT"), 5, {}, db);
        // Gives the other stations time to ask for a number before this one is stored.
        QThread::usleep(300);
        RunSql(QStringLiteral("Insert Into ") + table + QStringLiteral(" (MAT, WHO) Values (") + SqlQuote(number)
                   + QStringLiteral(", ") + SqlQuote(who) + QLatin1Char(')'),
               db);
    };
    // A connection belongs to the thread that opened it: new names for every run.
    Station a(table + QStringLiteral("_a"), 30, save), b(table + QStringLiteral("_b"), 30, save),
        c(table + QStringLiteral("_c"), 30, save);
    a.start();
    b.start();
    c.start();
    QVERIFY(a.wait(120000));
    QVERIFY(b.wait(120000));
    QVERIFY(c.wait(120000));
    QVERIFY2(a.failures == 0 && b.failures == 0 && c.failures == 0, qPrintable(a.lastError + b.lastError + c.lastError));
    // Three stations of 30 units make 90 numbers. Together with the greatest one being 00090, this
    // rules out both repeats and gaps.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select count(distinct MAT) From ") + table), QStringLiteral("90"));
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Max(MAT) From ") + table), QStringLiteral("00090"));
    // Units that were run again left no extra rows behind.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select count(*) From LOGN")), QStringLiteral("90"));
}

void TestSqlLiterals::fullKeyRangeIsRefused()
{
    TestDatabase::Exec(QStringLiteral("CREATE TABLE FULLK (ID CHAR(2) NOT NULL PRIMARY KEY) ENGINE=InnoDB"));
    // An empty table starts at 01. The call stores nothing, and the next number follows the
    // greatest key in the table: after 98 comes 99.
    QCOMPARE(NextKey(QStringLiteral("FULLK"), QStringLiteral("ID"), 2), QStringLiteral("01"));
    TestDatabase::Exec(QStringLiteral("Insert Into FULLK Values ('98')"));
    QCOMPARE(NextKey(QStringLiteral("FULLK"), QStringLiteral("ID"), 2), QStringLiteral("99"));
    TestDatabase::Exec(QStringLiteral("Insert Into FULLK Values ('99')"));
    // The number after 99 would need three places in a two-place key, so it is refused and not cut
    // or started over.
    QVERIFY_THROWS_EXCEPTION(KeyRangeFull, NextKey(QStringLiteral("FULLK"), QStringLiteral("ID"), 2));
}

namespace {
// Opens, reopens and closes a connection of its own over and over, as the
// database import's worker does beside the screen's thread, and checks that
// what the program keeps of it is its own session's.
class Reconnecting : public QThread {
public:
    explicit Reconnecting(QString connection) : m_connection(std::move(connection)) {}
    // Stays empty while all is well; the first fault ends the loop. The test reads it after
    // wait().
    QString fault;

protected:
    void run() override
    {
        try {
            for (int i = 0; i < 60 && fault.isEmpty(); ++i) {
                // The rounds repeat in sixes: open, open, reopen, open and close, open, reopen. A
                // connection is thus opened over an open one, reopened, and opened after a close,
                // but not reopened after a close.
                if (i % 3 == 2)
                    ReopenConnection(m_connection);
                else
                    OpenConnection(m_connection, TestDatabase::Settings(TestDatabase::SuiteName()));
                // The false keeps Qt from opening the connection by itself, so Connection_Id()
                // tells the session that the call above made.
                QSqlQuery q = RunSql(QStringLiteral("Select Connection_Id()"), QSqlDatabase::database(m_connection, false));
                q.next();
                // The id kept by the program must be the one the server reports. One left from an
                // earlier opening, or stored by the other thread under this name, would differ.
                if (ServerSessionId(m_connection) != q.value(0).toLongLong())
                    fault = QStringLiteral("session of another opening kept");
                else if (!ConnectionParameters(m_connection)
                              .contains(QStringLiteral("Database=") + TestDatabase::SuiteName()))
                    fault = QStringLiteral("parameters lost");
                if (i % 6 == 3) // opened just now: the next round opens it again
                    CloseConnection(m_connection);
            }
        } catch (const DbError &e) {
            fault = e.message();
        }
        // Stands outside the try so that it runs after a DbError too. Closing also has to drop the
        // kept parameters, which the test checks for import_worker.
        CloseConnection(m_connection);
    }

private:
    QString m_connection;
};
} // namespace

void TestSqlLiterals::connectionsOpenedFromTwoThreads()
{
    Reconnecting worker(QStringLiteral("import_worker")), screen(QStringLiteral("screen_reconnect"));
    worker.start();
    screen.start();
    // The screen's thread reads what is kept of the connections meanwhile.
    while (!worker.isFinished() || !screen.isFinished()) {
        // The results of these two calls are not looked at. They are made to read the kept data
        // while both threads are changing it.
        ConnectionLost(QStringLiteral("import_worker"));
        ConnectionParameters(QStringLiteral("screen_reconnect"));
        // Opening and closing the other connections must not make the main one count as lost.
        QVERIFY(!ConnectionLost(kMainConnection));
        QThread::yieldCurrentThread();
    }
    QVERIFY(worker.wait(120000));
    QVERIFY(screen.wait(120000));
    QVERIFY2(worker.fault.isEmpty(), qPrintable(worker.fault));
    QVERIFY2(screen.fault.isEmpty(), qPrintable(screen.fault));
    QVERIFY(ConnectionParameters(QStringLiteral("import_worker")).isEmpty());
    QVERIFY(ServerSessionId(kMainConnection) > 0);
}

QTEST_GUILESS_MAIN(TestSqlLiterals)
#include "tst_sql_literals.moc"
