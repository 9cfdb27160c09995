// Numbered series on a real database: a number once handed out never goes to
// a second row, also when its row was deleted by another station, in every
// series of the program and in each owner's series apart; two stations at
// once never share one, and stations saving one series at once wait their
// turn without a deadlock; an undone unit hands nothing out; a key that is no
// number hides none, and one typed short or too long blocks none; a run's block of numbers follows everything handed out;
// a run's unused rest goes back unless numbers were handed out after it; a
// full series counts its deleted last number; and a database made before
// the marks keeps its numbers once migrated.
#include "common/sql.h"
#include "common/unit_of_work.h"
#include "support/other_station.h"
#include "support/test_database.h"

#include <QProcess>
#include <QtTest>

namespace {

// A row of `table` at `key` (and its owner), the columns not named left at
// their implicit defaults: the series' rule does not care what the row holds.
void InsertBareRow(const QString &table, const QString &column, const QString &key, const QString &ownerColumn,
                   const QString &owner, const QString &extra, const QSqlDatabase &db)
{
    QString columns = column;
    QString values = SqlQuote(key);
    if (!ownerColumn.isEmpty()) {
        columns += QStringLiteral(", ") + ownerColumn;
        values += QStringLiteral(", ") + SqlQuote(owner);
    }
    // A second column the row needs unique (a member's key beside the
    // registration number).
    if (!extra.isEmpty()) {
        columns += QStringLiteral(", ") + extra;
        values += QStringLiteral(", ") + SqlQuote(QStringLiteral("K") + key.right(4));
    }
    RunSql(QStringLiteral("Set Statement sql_mode = '' For Insert Into ") + table + QStringLiteral(" (") + columns
               + QStringLiteral(") Values (") + values + QStringLiteral(")"),
           db);
}

QString SaveAtNextKey(const QString &table, const QString &column, int width, const KeyScope &scope,
                      const QString &extra, const QSqlDatabase &db = MainDb())
{
    QString key;
    RunUnitOfWork(
        [&] {
            key = NextKey(table, column, width, scope, db);
            InsertBareRow(table, column, key, scope.column, scope.value, extra, db);
        },
        db);
    return key;
}

QString Padded(qlonglong n, int width)
{
    return QString::number(n).rightJustified(width, QLatin1Char('0'));
}

int RunDbScript(const QStringList &args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("bash"), QStringList{QStringLiteral(ORBEX_SOURCE_DIR "/scripts/db.sh")} + args);
    if (!p.waitForFinished(300000) || p.exitStatus() != QProcess::NormalExit) {
        qWarning("%s", p.readAll().constData());
        return -1;
    }
    if (p.exitCode() != 0)
        qWarning("%s", p.readAll().constData());
    return p.exitCode();
}

} // namespace

class TestKeySeries : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void deletedNewestIsNeverTakenAgain_data();
    void deletedNewestIsNeverTakenAgain();
    void undoneUnitHandsNothingOut();
    void numbersCountedOnInOneUnitLandWithIt();
    void twoStationsDeletingAndSavingNeverShareANumber();
    void stationsSavingOneSeriesAtOnceNeverDeadlock();
    void keyThatIsNoNumberHidesNone_data();
    void keyThatIsNoNumberHidesNone();
    void greatestNumberIsTakenByNumber_data();
    void greatestNumberIsTakenByNumber();
    void numberMetAsDuplicateIsPassedOver_data();
    void numberMetAsDuplicateIsPassedOver();
    void blockFollowsWhatWasHandedOut_data();
    void blockFollowsWhatWasHandedOut();
    void blockRestGoesBackUnlessNumbersFollowedIt_data();
    void blockRestGoesBackUnlessNumbersFollowedIt();
    void fullSeriesCountsItsDeletedLastNumber();
    void migratedDatabaseKeepsItsNumbers();
};

void TestKeySeries::initTestCase()
{
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
}

void TestKeySeries::deletedNewestIsNeverTakenAgain_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("owner"); // the owner's column of a series numbered per owner
    QTest::addColumn<QString>("extra");
    const auto row = [](const char *table, const char *column, int width, const char *owner = "",
                        const char *extra = "") {
        QTest::newRow(QByteArray(table).append('.').append(column).constData())
            << QString::fromLatin1(table) << QString::fromLatin1(column) << width << QString::fromLatin1(owner)
            << QString::fromLatin1(extra);
    };
    // The books: slips and guides, postings, their settlements.
    row("COB_CB", "ID_COB_CB", 6);
    row("COB_CB_BX", "ID_COB_CB_BX", 6);
    row("LAN", "ID_LAN", 6);
    row("LAN_BX", "ID_LAN_BX", 6);
    // Members: key, registration number (not a key), plans, withdrawals,
    // dependants numbered per member.
    row("ASS", "ID_ASS", 5);
    row("ASS", "MAT", 5, "", "ID_ASS");
    row("ASS_MTB", "ID_ASS_MTB", 5);
    row("ABX", "ID_ABX", 6);
    row("ASS_DEP", "ID_DEP", 2, "ID_ASS");
    // Services.
    row("AGD", "ID_AGD", 6);
    row("TEL", "ID_TEL", 6);
    row("CAT", "ID_CAT", 6);
    row("CIPA", "ID_CIPA", 6);
    row("CONS", "ID_CONS", 6);
    row("CLI", "ID_CLI", 5);
    row("AJUR", "ID_AJUR", 5);
    // Finance.
    row("CONFIX", "ID_CONFIX", 6);
    row("CHQ", "ID_CHQ", 6);
    row("CCX", "ID_CCX", 3);
    // Registers, the price bands numbered per agreement.
    row("CNV", "ID_CNV", 3);
    row("CNV_TBL", "ID_CNV_TBL", 3, "ID_CNV");
    row("CADGER", "ID_CADGER", 6);
    row("CID", "ID_CID", 5);
    row("EMP", "ID_EMP", 5);
    row("ATI", "ID_ATI", 5);
    row("PROF", "ID_PROF", 5);
    row("REG", "ID_REG", 3);
    row("MTB", "ID_MTB", 3);
    row("CTB", "ID_CTB", 5);
    row("PLC", "ID_PLC", 5);
    row("PMV", "ID_PMV", 3);
    row("POR", "ID_POR", 5);
    row("TIP_DOC", "ID_TIP_DOC", 3);
    row("TIP_COB", "ID_TIP_COB", 3);
    row("COB_PRE", "ID_COB_PRE", 6);
    row("USR", "ID_USR", 3);
    row("USR_GRU", "ID_USR_GRU", 2);
}

void TestKeySeries::deletedNewestIsNeverTakenAgain()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(int, width);
    QFETCH(QString, owner);
    QFETCH(QString, extra);
    const KeyScope mine = owner.isEmpty() ? KeyScope{} : KeyScope{owner, QStringLiteral("001")};
    const KeyScope another = owner.isEmpty() ? KeyScope{} : KeyScope{owner, QStringLiteral("002")};
    const qlonglong before = GreatestKeyTaken(table, column, width, mine);

    // This station saves two rows; another deletes the newest.
    const QString first = SaveAtNextKey(table, column, width, mine, extra);
    const QString second = SaveAtNextKey(table, column, width, mine, extra);
    QCOMPARE(first, Padded(before + 1, width));
    QCOMPARE(second, Padded(before + 2, width));
    OtherStation other;
    QString condition = column + QStringLiteral(" = ") + SqlQuote(second);
    if (!owner.isEmpty())
        condition += QStringLiteral(" and ") + owner + QStringLiteral(" = ") + SqlQuote(mine.value);
    QCOMPARE(RunSql(QStringLiteral("Delete From ") + table + QStringLiteral(" Where ") + condition, other.db())
                 .numRowsAffected(),
             1);

    // The next save, on either station, takes a new number.
    QCOMPARE(PeekNextKey(table, column, width, mine), Padded(before + 3, width));
    QCOMPARE(SaveAtNextKey(table, column, width, mine, extra, other.db()), Padded(before + 3, width));
    RunSql(QStringLiteral("Delete From ") + table + QStringLiteral(" Where ") + column + QStringLiteral(" = ")
               + SqlQuote(Padded(before + 3, width)),
           other.db());
    QCOMPARE(SaveAtNextKey(table, column, width, mine, extra), Padded(before + 4, width));

    // Each owner's series runs apart from the others'.
    if (!owner.isEmpty())
        QCOMPARE(SaveAtNextKey(table, column, width, another, extra), Padded(1, width));
}

void TestKeySeries::undoneUnitHandsNothingOut()
{
    // Nothing carried the number of a unit that was undone: it is the next one's.
    const QString expected = PeekNextKey(QStringLiteral("TEL"), QStringLiteral("ID_TEL"), 6);
    struct Undone {};
    try {
        RunUnitOfWork([&] {
            QCOMPARE(NextKey(QStringLiteral("TEL"), QStringLiteral("ID_TEL"), 6), expected);
            throw Undone{};
        });
        QFAIL("the unit was not undone");
    } catch (const Undone &) {
    }
    QCOMPARE(SaveAtNextKey(QStringLiteral("TEL"), QStringLiteral("ID_TEL"), 6, {}, {}), expected);
}

void TestKeySeries::numbersCountedOnInOneUnitLandWithIt()
{
    // One unit taking several numbers of a series (a list of settlements, a
    // withdrawal's two rows): consecutive, and all of them handed out once
    // the unit lands, also after their rows are deleted.
    const qlonglong before = GreatestKeyTaken(QStringLiteral("ABX"), QStringLiteral("ID_ABX"), 6);
    QStringList keys;
    RunUnitOfWork([&] {
        for (int i = 0; i < 3; ++i) {
            keys << NextKey(QStringLiteral("ABX"), QStringLiteral("ID_ABX"), 6);
            InsertBareRow(QStringLiteral("ABX"), QStringLiteral("ID_ABX"), keys.last(), {}, {}, {}, MainDb());
        }
    });
    QCOMPARE(keys, (QStringList{Padded(before + 1, 6), Padded(before + 2, 6), Padded(before + 3, 6)}));
    TestDatabase::Exec(QStringLiteral("Delete From ABX Where ID_ABX >= ") + SqlQuote(keys.first()));
    OtherStation other;
    QCOMPARE(SaveAtNextKey(QStringLiteral("ABX"), QStringLiteral("ID_ABX"), 6, {}, {}, other.db()),
             Padded(before + 4, 6));
}

void TestKeySeries::twoStationsDeletingAndSavingNeverShareANumber()
{
    // Two stations save at once, each deleting its own newest row now and
    // then: every number handed out is a row's alone.
    TestDatabase::Exec(QStringLiteral("Create Table TWOS (ID_TWOS CHAR(6) NOT NULL PRIMARY KEY, WHO CHAR(1) NOT NULL) "
                                      "ENGINE=InnoDB"));
    TestDatabase::Exec(QStringLiteral("Create Table TWOS_LOG (ID_TWOS CHAR(6) NOT NULL, WHO CHAR(1) NOT NULL) "
                                      "ENGINE=InnoDB"));
    QString failuresA, failuresB;
    const auto station = [](const QString &who, QString &failures) {
        return [&failures, who](const QSqlDatabase &db) {
            try {
                for (int i = 1; i <= 30; ++i) {
                    QString key;
                    RunUnitOfWork(
                        [&] {
                            key = NextKey(QStringLiteral("TWOS"), QStringLiteral("ID_TWOS"), 6, {}, db);
                            RunSql(QStringLiteral("Insert Into TWOS Values (") + SqlQuote(key) + QStringLiteral(", ")
                                       + SqlQuote(who) + QStringLiteral(")"),
                                   db);
                            RunSql(QStringLiteral("Insert Into TWOS_LOG Values (") + SqlQuote(key)
                                       + QStringLiteral(", ") + SqlQuote(who) + QStringLiteral(")"),
                                   db);
                        },
                        db);
                    if (i % 3 == 0)
                        RunSql(QStringLiteral("Delete From TWOS Where ID_TWOS = ") + SqlQuote(key), db);
                }
            } catch (const DbError &e) {
                failures += e.message();
            }
        };
    };
    StationThread a(station(QStringLiteral("A"), failuresA), QStringLiteral("station_a"));
    StationThread b(station(QStringLiteral("B"), failuresB), QStringLiteral("station_b"));
    a.start();
    b.start();
    QVERIFY(a.wait(120000));
    QVERIFY(b.wait(120000));
    QVERIFY2(failuresA.isEmpty() && failuresB.isEmpty(), qPrintable(failuresA + failuresB));
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From TWOS_LOG")), QStringLiteral("60"));
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(Distinct ID_TWOS) From TWOS_LOG")),
             QStringLiteral("60"));
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Max(ID_TWOS) From TWOS_LOG")), QStringLiteral("000060"));
}

void TestKeySeries::stationsSavingOneSeriesAtOnceNeverDeadlock()
{
    // Six stations save rows of one series at once, round after round, each
    // unit writing its row and a log row: every save lands at its first
    // attempt, no station waits in a deadlock, no number is shared.
    TestDatabase::Exec(QStringLiteral("Create Table MANY (ID_MANY CHAR(6) NOT NULL PRIMARY KEY, WHO CHAR(2) NOT NULL) "
                                      "ENGINE=InnoDB"));
    TestDatabase::Exec(QStringLiteral("Create Table MANY_LOG (ID_MANY CHAR(6) NOT NULL, WHO CHAR(2) NOT NULL) "
                                      "ENGINE=InnoDB"));
    constexpr int kStations = 6;
    constexpr int kRounds = 60;
    const UnitOfWorkRetries before = UnitOfWorkRetryCount();
    QString failures[kStations];
    std::vector<std::unique_ptr<StationThread>> stations;
    for (int s = 0; s < kStations; ++s) {
        const QString who = QString::number(s);
        QString &failed = failures[s];
        stations.push_back(std::make_unique<StationThread>(
            [who, &failed](const QSqlDatabase &db) {
                try {
                    for (int i = 0; i < kRounds; ++i)
                        RunUnitOfWork(
                            [&] {
                                const QString key = NextKey(QStringLiteral("MANY"), QStringLiteral("ID_MANY"), 6, {}, db);
                                for (const char *table : {"MANY", "MANY_LOG"})
                                    RunSql(QStringLiteral("Insert Into ") + QLatin1String(table)
                                               + QStringLiteral(" Values (") + SqlQuote(key) + QStringLiteral(", ")
                                               + SqlQuote(who) + QStringLiteral(")"),
                                           db);
                            },
                            db);
                } catch (const DbError &e) {
                    failed += e.message() + QLatin1Char(' ') + e.serverText();
                }
            },
            QStringLiteral("station_") + who));
    }
    for (auto &station : stations)
        station->start();
    for (int s = 0; s < kStations; ++s) {
        QVERIFY(stations[s]->wait(300000));
        QVERIFY2(failures[s].isEmpty(), qPrintable(failures[s]));
    }
    const UnitOfWorkRetries after = UnitOfWorkRetryCount();
    QCOMPARE(after.lockConflicts - before.lockConflicts, 0);
    QCOMPARE(after.duplicateKeys - before.duplicateKeys, 0);
    const QString total = QString::number(kStations * kRounds);
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(Distinct ID_MANY) From MANY_LOG")), total);
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Max(ID_MANY) From MANY")), Padded(kStations * kRounds, 6));
}

void TestKeySeries::keyThatIsNoNumberHidesNone_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("next");
    QTest::newRow("typed by hand above the digits")
        << "00001 00002 00003 00004 00005 00006 00007 00008 00009 00010 00011 00012 X0001" << "00013";
    QTest::newRow("an imported member key") << "00001 M9125 00002" << "00003";
    QTest::newRow("a key with a letter at its end") << "00007 0001A" << "00008";
    QTest::newRow("no number at all") << "ABC12 M9125" << "00001";
}

void TestKeySeries::keyThatIsNoNumberHidesNone()
{
    QFETCH(QString, stored);
    QFETCH(QString, next);
    TestDatabase::Exec(QStringLiteral("Create Or Replace Table HANDK (ID_HANDK CHAR(5) NOT NULL PRIMARY KEY) "
                                      "ENGINE=InnoDB"));
    TestDatabase::Exec(QStringLiteral("Delete From ORBEX_NUMERACAO Where TAB = 'HANDK'"));
    for (const QString &key : stored.split(QLatin1Char(' ')))
        TestDatabase::Exec(QStringLiteral("Insert Into HANDK Values (") + SqlQuote(key) + QStringLiteral(")"));
    QCOMPARE(GreatestKeyTaken(QStringLiteral("HANDK"), QStringLiteral("ID_HANDK"), 5), next.toLongLong() - 1);
    QCOMPARE(PeekNextKey(QStringLiteral("HANDK"), QStringLiteral("ID_HANDK"), 5), next);
    // The saves go on after the greatest number, every one of them landing.
    QCOMPARE(SaveAtNextKey(QStringLiteral("HANDK"), QStringLiteral("ID_HANDK"), 5, {}, {}), next);
    QCOMPARE(SaveAtNextKey(QStringLiteral("HANDK"), QStringLiteral("ID_HANDK"), 5, {}, {}),
             Padded(next.toLongLong() + 1, 5));
}

void TestKeySeries::greatestNumberIsTakenByNumber_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("stored"); // keys of the series ("_" for a blank)
    QTest::addColumn<int>("mark");       // the series' mark (0: none)
    QTest::addColumn<bool>("perOwner");  // the keys are one owner's, another owner's series beside
    QTest::addColumn<QString>("next");
    QString twelve;
    for (int i = 1; i <= 12; ++i)
        twelve += Padded(i, 5) + QLatin1Char(' ');
    const QString typed = twelve + QStringLiteral("X0001 5");
    // Marks below, equal to and above the greatest number stored.
    for (const auto &[name, mark, next] : {std::tuple{"", 0, "00013"}, std::tuple{", a mark below", 3, "00013"},
                                           std::tuple{", the mark equal", 12, "00013"},
                                           std::tuple{", a mark above", 20, "00021"}}) {
        const QString expected = QString::fromLatin1(next);
        QTest::addRow("a short key among padded ones%s", name) << 5 << typed << mark << false << expected;
        QTest::addRow("a short key among one owner's%s", name) << 5 << typed << mark << true << expected;
    }
    for (const auto &[name, mark, next] : {std::tuple{"", 0, "00006"}, std::tuple{", a mark below", 2, "00006"},
                                           std::tuple{", the mark equal", 5, "00006"},
                                           std::tuple{", a mark above", 9, "00010"}})
        QTest::addRow("a short key alone%s", name) << 5 << "5" << mark << false << QString::fromLatin1(next);
    QTest::newRow("a short key above the padded ones") << 5 << "00012 99" << 0 << false << "00100";
    QTest::newRow("a short key below a padded one") << 6 << "000200 77" << 0 << false << "000201";
    QTest::newRow("a short key above, a mark below") << 6 << "000200 777" << 150 << false << "000778";
    QTest::newRow("a key with a blank in front") << 6 << "000010 _99" << 0 << false << "000100";
    // More digits than the series has: no number of it, neither the greatest
    // nor one that fills the series.
    QTest::newRow("a key wider than the series") << 6 << "000010 1234567" << 0 << false << "000011";
    QTest::newRow("only keys wider than the series") << 6 << "9999999" << 0 << false << "000001";
    QTest::newRow("a wider key, one owner's") << 2 << "01 02 123" << 0 << true << "03";
}

void TestKeySeries::greatestNumberIsTakenByNumber()
{
    // A key typed by hand, short ("5" sorts above "00012") or too long, never
    // blocks the series: the next number follows the greatest by number, and
    // each save lands at its first attempt.
    QFETCH(int, width);
    QFETCH(QString, stored);
    QFETCH(int, mark);
    QFETCH(bool, perOwner);
    QFETCH(QString, next);
    // The key column wider than the series, as a column can be, so that a
    // key too long for the series fits in.
    TestDatabase::Exec(QStringLiteral("Create Or Replace Table BYNUM (OWN CHAR(5) NOT NULL DEFAULT '', ID CHAR(%1) "
                                      "NOT NULL, PRIMARY KEY (%2)) ENGINE=InnoDB")
                           .arg(width + 2)
                           .arg(perOwner ? QStringLiteral("OWN, ID") : QStringLiteral("ID")));
    TestDatabase::Exec(QStringLiteral("Delete From ORBEX_NUMERACAO Where TAB = 'BYNUM'"));
    const KeyScope scope = perOwner ? KeyScope{QStringLiteral("OWN"), QStringLiteral("00001")} : KeyScope{};
    for (const QString &key : stored.split(QLatin1Char(' ')))
        TestDatabase::Exec(QStringLiteral("Insert Into BYNUM Values (") + SqlQuote(scope.value) + QStringLiteral(", ")
                           + SqlQuote(QString(key).replace(QLatin1Char('_'), QLatin1Char(' '))) + QStringLiteral(")"));
    // Another owner's greater numbers are no number of this owner's.
    if (perOwner)
        TestDatabase::Exec(QStringLiteral("Insert Into BYNUM Values ('00002', ") + SqlQuote(Padded(95, width))
                           + QStringLiteral(")"));
    if (mark > 0)
        TestDatabase::Exec(QStringLiteral("Insert Into ORBEX_NUMERACAO (TAB, COL, ESC, ULT) Values ('BYNUM', 'ID', ")
                           + SqlQuote(scope.value) + QStringLiteral(", ") + QString::number(mark)
                           + QStringLiteral(")"));
    QCOMPARE(GreatestKeyTaken(QStringLiteral("BYNUM"), QStringLiteral("ID"), width, scope), next.toLongLong() - 1);
    QCOMPARE(PeekNextKey(QStringLiteral("BYNUM"), QStringLiteral("ID"), width, scope), next);
    const UnitOfWorkRetries before = UnitOfWorkRetryCount();
    QCOMPARE(SaveAtNextKey(QStringLiteral("BYNUM"), QStringLiteral("ID"), width, scope, {}), next);
    QCOMPARE(SaveAtNextKey(QStringLiteral("BYNUM"), QStringLiteral("ID"), width, scope, {}),
             Padded(next.toLongLong() + 1, width));
    QCOMPARE(UnitOfWorkRetryCount().duplicateKeys - before.duplicateKeys, 0);
    // A block follows them as well.
    KeyBlock block = ClaimKeyBlock(QStringLiteral("BYNUM"), QStringLiteral("ID"), width, 2, scope);
    QCOMPARE(block.take(), Padded(next.toLongLong() + 2, width));
}

void TestKeySeries::numberMetAsDuplicateIsPassedOver_data()
{
    QTest::addColumn<int>("held");         // numbers from 00001 on that rows the series does not count hold
    QTest::addColumn<QStringList>("saves"); // each press of "Gravar": the number saved, "-" refused
    QTest::newRow("the first two") << 2 << QStringList{"00003", "00004"};
    // More than a press's attempts: the press is refused, and the next one
    // goes on after the numbers the first met.
    QTest::newRow("the first eleven") << 11 << QStringList{"-", "00012", "00013"};
}

void TestKeySeries::numberMetAsDuplicateIsPassedOver()
{
    // A row the series does not count holds the number the unit takes (here
    // a child table's row; a key typed so that the server takes it for the
    // number): the unit's next attempt takes the number after it, and a
    // press refused after its attempts leaves its numbers handed out, rather
    // than meet the same rows at every attempt and at every press.
    QFETCH(int, held);
    QFETCH(QStringList, saves);
    TestDatabase::Exec(QStringLiteral("Create Or Replace Table PASSED (ID CHAR(5) NOT NULL PRIMARY KEY) "
                                      "ENGINE=InnoDB"));
    TestDatabase::Exec(QStringLiteral("Create Or Replace Table PASSED_CHILD (ID CHAR(5) NOT NULL PRIMARY KEY) "
                                      "ENGINE=InnoDB"));
    TestDatabase::Exec(QStringLiteral("Delete From ORBEX_NUMERACAO Where TAB = 'PASSED'"));
    for (int i = 1; i <= held; ++i)
        TestDatabase::Exec(QStringLiteral("Insert Into PASSED_CHILD Values (") + SqlQuote(Padded(i, 5))
                           + QStringLiteral(")"));
    const auto save = [] {
        QString key;
        try {
            RunUnitOfWork([&] {
                key = NextKey(QStringLiteral("PASSED"), QStringLiteral("ID"), 5);
                RunSql(QStringLiteral("Insert Into PASSED Values (") + SqlQuote(key) + QStringLiteral(")"));
                RunSql(QStringLiteral("Insert Into PASSED_CHILD Values (") + SqlQuote(key) + QStringLiteral(")"));
            });
        } catch (const DbError &e) {
            if (e.failure() != DbFailure::SimultaneousSave)
                throw;
            return QStringLiteral("-");
        }
        return key;
    };
    QStringList saved;
    for (qsizetype press = 0; press < saves.size(); ++press)
        saved << save();
    QCOMPARE(saved, saves);
}

void TestKeySeries::blockFollowsWhatWasHandedOut_data()
{
    QTest::addColumn<int>("handedOut"); // the series' mark (0: none yet)
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("block"); // "first-last"; empty: the series is full
    QTest::newRow("a series without a mark") << 0 << "" << 5 << "000001-000005";
    QTest::newRow("after its rows") << 0 << "000001 000002" << 3 << "000003-000005";
    QTest::newRow("after the deleted newest") << 4 << "000001" << 2 << "000005-000006";
    QTest::newRow("after a row typed by hand") << 2 << "000001 000009" << 3 << "000010-000012";
    QTest::newRow("past a key that is no number") << 0 << "000003 X00001" << 2 << "000004-000005";
    QTest::newRow("past padded keys above a short one") << 0 << "000077 000078 000100 77" << 2 << "000101-000102";
    QTest::newRow("up to the last number") << 999997 << "" << 5 << "999998-999999";
    QTest::newRow("a full series") << 999999 << "" << 5 << "";
}

void TestKeySeries::blockFollowsWhatWasHandedOut()
{
    QFETCH(int, handedOut);
    QFETCH(QString, stored);
    QFETCH(int, count);
    QFETCH(QString, block);
    TestDatabase::Exec(QStringLiteral("Create Or Replace Table BLK (ID_BLK CHAR(6) NOT NULL PRIMARY KEY) "
                                      "ENGINE=InnoDB"));
    TestDatabase::Exec(QStringLiteral("Delete From ORBEX_NUMERACAO Where TAB = 'BLK'"));
    if (handedOut > 0)
        TestDatabase::Exec(QStringLiteral("Insert Into ORBEX_NUMERACAO (TAB, COL, ESC, ULT) Values ('BLK', "
                                          "'ID_BLK', '', %1)")
                               .arg(handedOut));
    for (const QString &key : stored.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        TestDatabase::Exec(QStringLiteral("Insert Into BLK Values (") + SqlQuote(key) + QStringLiteral(")"));
    if (block.isEmpty()) {
        QVERIFY_THROWS_EXCEPTION(KeyRangeFull,
                                 ClaimKeyBlock(QStringLiteral("BLK"), QStringLiteral("ID_BLK"), 6, count));
        QCOMPARE(GreatestKeyTaken(QStringLiteral("BLK"), QStringLiteral("ID_BLK"), 6), 999999);
        return;
    }
    KeyBlock claimed = ClaimKeyBlock(QStringLiteral("BLK"), QStringLiteral("ID_BLK"), 6, count);
    QStringList taken;
    for (QString key = claimed.take(); !key.isEmpty(); key = claimed.take())
        taken << key;
    const QStringList ends = block.split(QLatin1Char('-'));
    QCOMPARE(taken.first(), ends.first());
    QCOMPARE(taken.last(), ends.last());
    QCOMPARE(taken.size(), ends.last().toInt() - ends.first().toInt() + 1);
    // The block is handed out at once, committed: another station's next
    // number follows it, and so does the next block.
    OtherStation other;
    QCOMPARE(PeekNextKey(QStringLiteral("BLK"), QStringLiteral("ID_BLK"), 6, {}, other.db()),
             ends.last() == QLatin1String("999999") ? QString() : Padded(ends.last().toLongLong() + 1, 6));
}

void TestKeySeries::blockRestGoesBackUnlessNumbersFollowedIt_data()
{
    QTest::addColumn<int>("taken");     // numbers the run took of its block of five
    QTest::addColumn<QString>("after"); // what another station did after the claim: "", "block", "save"
    QTest::addColumn<QString>("next");  // the series' next number once the run gave its rest back
    QTest::newRow("two taken, nothing after") << 2 << "" << "000013";
    QTest::newRow("none taken, nothing after") << 0 << "" << "000011";
    QTest::newRow("all taken") << 5 << "" << "000016";
    QTest::newRow("another run's block after") << 2 << "block" << "000019";
    QTest::newRow("a single save after") << 2 << "save" << "000017";
}

void TestKeySeries::blockRestGoesBackUnlessNumbersFollowedIt()
{
    // Two runs at once keep disjoint numbers: a rest goes back only while
    // nothing was handed out after it.
    QFETCH(int, taken);
    QFETCH(QString, after);
    QFETCH(QString, next);
    TestDatabase::Exec(QStringLiteral("Create Or Replace Table REST (ID_REST CHAR(6) NOT NULL PRIMARY KEY) "
                                      "ENGINE=InnoDB"));
    TestDatabase::Exec(QStringLiteral("Delete From ORBEX_NUMERACAO Where TAB = 'REST'"));
    TestDatabase::Exec(QStringLiteral("Insert Into REST Values ('000010')"));
    const QString table = QStringLiteral("REST");
    const QString column = QStringLiteral("ID_REST");
    KeyBlock mine = ClaimKeyBlock(table, column, 6, 5);
    QCOMPARE(mine.next, 11LL);
    OtherStation other;
    QStringList othersKeys;
    if (after == QLatin1String("block")) {
        KeyBlock theirs = ClaimKeyBlock(table, column, 6, 3, {}, other.db());
        for (QString key = theirs.take(); !key.isEmpty(); key = theirs.take())
            othersKeys << key;
    } else if (after == QLatin1String("save")) {
        othersKeys << SaveAtNextKey(table, column, 6, {}, {}, other.db());
    }
    for (int i = 0; i < taken; ++i)
        QCOMPARE(mine.take(), Padded(11 + i, 6));
    GiveBackKeyBlockRest(table, column, mine);
    QCOMPARE(PeekNextKey(table, column, 6, {}, other.db()), next);
    // The numbers the other station holds are never handed out again.
    const QString handed = SaveAtNextKey(table, column, 6, {}, {});
    QCOMPARE(handed, next);
    QVERIFY(!othersKeys.contains(handed));
}

void TestKeySeries::fullSeriesCountsItsDeletedLastNumber()
{
    TestDatabase::Exec(QStringLiteral("Create Table FULLS (ID CHAR(2) NOT NULL PRIMARY KEY) ENGINE=InnoDB"));
    TestDatabase::Exec(QStringLiteral("Insert Into FULLS Values ('98')"));
    QCOMPARE(SaveAtNextKey(QStringLiteral("FULLS"), QStringLiteral("ID"), 2, {}, {}), QStringLiteral("99"));
    TestDatabase::Exec(QStringLiteral("Delete From FULLS Where ID = '99'"));
    QCOMPARE(GreatestKeyTaken(QStringLiteral("FULLS"), QStringLiteral("ID"), 2), 99);
    QCOMPARE(PeekNextKey(QStringLiteral("FULLS"), QStringLiteral("ID"), 2), QString());
    QVERIFY_THROWS_EXCEPTION(KeyRangeFull, RunUnitOfWork([] { NextKey(QStringLiteral("FULLS"), QStringLiteral("ID"), 2); }));
}

void TestKeySeries::migratedDatabaseKeepsItsNumbers()
{
    // A database with its rows from before the marks: migrated, its greatest
    // numbers stay handed out when their rows are deleted, each member's
    // dependants apart.
    const QString name = TestDatabase::SuiteName() + QStringLiteral("_old");
    QVERIFY(TestDatabase::Create(name));
    const QString connection = QStringLiteral("old_database");
    QSqlDatabase db = OpenConnection(connection, TestDatabase::Settings(name));
    RunSql(QStringLiteral("Drop Table ORBEX_NUMERACAO"), db);
    RunSql(QStringLiteral("Delete From ORBEX_MIGRACOES Where ARQ Like '%numbering_marks%'"), db);
    for (const char *key : {"000001", "000002", "000003"})
        InsertBareRow(QStringLiteral("LAN"), QStringLiteral("ID_LAN"), QString::fromLatin1(key), {}, {}, {}, db);
    for (const char *key : {"00007", "00009"})
        InsertBareRow(QStringLiteral("ASS"), QStringLiteral("MAT"), QString::fromLatin1(key), {}, {},
                      QStringLiteral("ID_ASS"), db);
    for (const char *dep : {"01", "02", "03"})
        InsertBareRow(QStringLiteral("ASS_DEP"), QStringLiteral("ID_DEP"), QString::fromLatin1(dep),
                      QStringLiteral("ID_ASS"), QStringLiteral("00001"), {}, db);
    InsertBareRow(QStringLiteral("ASS_DEP"), QStringLiteral("ID_DEP"), QStringLiteral("01"), QStringLiteral("ID_ASS"),
                  QStringLiteral("00002"), {}, db);
    QCOMPARE(RunDbScript({QStringLiteral("migrate"), qEnvironmentVariable("ORBEX_TEST_PORT"), name}), 0);

    RunSql(QStringLiteral("Delete From LAN Where ID_LAN = '000003'"), db);
    RunSql(QStringLiteral("Delete From ASS Where MAT = '00009'"), db);
    RunSql(QStringLiteral("Delete From ASS_DEP Where ID_DEP = '03' or ID_ASS = '00002'"), db);
    QCOMPARE(SaveAtNextKey(QStringLiteral("LAN"), QStringLiteral("ID_LAN"), 6, {}, {}, db), QStringLiteral("000004"));
    QCOMPARE(SaveAtNextKey(QStringLiteral("ASS"), QStringLiteral("MAT"), 5, {}, QStringLiteral("ID_ASS"), db),
             QStringLiteral("00010"));
    QCOMPARE(SaveAtNextKey(QStringLiteral("ASS_DEP"), QStringLiteral("ID_DEP"), 2,
                           KeyScope{QStringLiteral("ID_ASS"), QStringLiteral("00001")}, {}, db),
             QStringLiteral("04"));
    QCOMPARE(SaveAtNextKey(QStringLiteral("ASS_DEP"), QStringLiteral("ID_DEP"), 2,
                           KeyScope{QStringLiteral("ID_ASS"), QStringLiteral("00002")}, {}, db),
             QStringLiteral("02"));
    db = QSqlDatabase();
    CloseConnection(connection);
    QSqlDatabase::removeDatabase(connection);
}

QTEST_GUILESS_MAIN(TestKeySeries)
#include "tst_key_series.moc"
