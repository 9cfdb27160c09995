// Numbered schema changes: scripts/db.sh applies db/migrations in name order,
// records each in ORBEX_MIGRACOES, and stops at one that fails without
// recording it.
#include "support/test_database.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Result of one script run. The -1 it starts with also stands for a run that never started, timed
// out or crashed, so a check for 0 fails on all of these.
struct ScriptRun {
    int exitCode = -1;
    QString output;
};

// Runs scripts/db.sh through bash with args and waits for it to end. A migrationsDir, when given,
// reaches the script as ORBEX_MIGRATIONS_DIR; when empty, the variable stays as the test process
// inherited it.
ScriptRun runDbScript(const QStringList &args, const QString &migrationsDir = {})
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!migrationsDir.isEmpty())
        env.insert(QStringLiteral("ORBEX_MIGRATIONS_DIR"), migrationsDir);
    p.setProcessEnvironment(env);
    // Error output is merged in, so tests can look for the server's messages in the same text as
    // the script's own. It also means that a comparison with an empty string fails on any message.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("bash"), QStringList{QStringLiteral(ORBEX_SOURCE_DIR "/scripts/db.sh")} + args);
    // Five minutes at most. On a timeout the caller gets exit code -1 and no output, and the
    // destructor of QProcess kills the script.
    if (!p.waitForFinished(300000))
        return {};
    // exitCode() has a meaning only after a normal exit, so a crash is turned into -1.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
}

// WriteOnly truncates, so writing to the same path again replaces the text. The file is closed on
// return, which puts its contents on disk before a script reads them.
void writeFile(const QString &path, const QByteArray &text)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
}
}

// Qt Test runs the slots in the order declared here, and that order matters:
// failingMigrationStopsUnrecorded leaves 99xx records in the suite's database, so the exact
// comparison in freshDatabaseHasEveryMigration has to come before it.
class TestMigrations : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void freshDatabaseHasEveryMigration();
    void existingDatabaseIsUpgraded();
    void failingMigrationStopsUnrecorded();
    void phoneColumnsTakeAMobile();

private:
    // Kept as text because it is only handed on as an argument of the script.
    QString m_port;
    QStringList migrationFiles() const;
};

void TestMigrations::initTestCase()
{
    // A skip in initTestCase skips every test of the class, so the slots below can rely on the
    // server and on m_port.
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    m_port = qEnvironmentVariable("ORBEX_TEST_PORT");
    QVERIFY(TestDatabase::CreateAndOpen());
}

QStringList TestMigrations::migrationFiles() const
{
    // Bare file names, as ARQ records them. The four-digit prefix makes name order the same as
    // number order.
    return QDir(QStringLiteral(ORBEX_SOURCE_DIR "/db/migrations"))
        .entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
}

void TestMigrations::freshDatabaseHasEveryMigration()
{
    // What the tests and a new installation get: every migration, recorded.
    const QStringList files = migrationFiles();
    // Without this check a wrong directory and an empty table would compare as equal empty lists
    // below.
    QVERIFY(files.contains(QStringLiteral("0001_migracoes_data.sql")));
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ARQ From ORBEX_MIGRACOES Order By ARQ")), files);
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select count(*) From ORBEX_MIGRACOES Where DAT Is Null")),
             QStringLiteral("0"));
}

void TestMigrations::existingDatabaseIsUpgraded()
{
    // A database made before any migration existed: schema and seed only.
    const QString name = TestDatabase::SuiteName() + QStringLiteral("_old");
    // An empty directory as the migrations directory makes load stop at schema and seed.
    QTemporaryDir none;
    QVERIFY(none.isValid());
    // A test that fails returns before its own drop at the end, so a database left by an earlier
    // run is removed first.
    runDbScript({QStringLiteral("client"), m_port, QStringLiteral("-e"), QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(name)});
    ScriptRun made = runDbScript({QStringLiteral("load"), m_port, name}, none.path());
    QVERIFY2(made.exitCode == 0, qPrintable(made.output));
    // With -N the client prints no column headings, so a column that does not exist yet gives
    // empty output.
    ScriptRun before = runDbScript({QStringLiteral("client"), m_port, name, QStringLiteral("-N"), QStringLiteral("-e"),
                                    QStringLiteral("Show Columns From ORBEX_MIGRACOES Like 'DAT'")});
    QCOMPARE(before.output.trimmed(), QString());

    ScriptRun upgrade = runDbScript({QStringLiteral("migrate"), m_port, name});
    QVERIFY2(upgrade.exitCode == 0, qPrintable(upgrade.output));
    QVERIFY(upgrade.output.contains(QStringLiteral("applying migration 0001_migracoes_data.sql")));
    ScriptRun recorded = runDbScript({QStringLiteral("client"), m_port, name, QStringLiteral("-N"), QStringLiteral("-e"),
                                      QStringLiteral("Select ARQ, DAT Is Not Null From ORBEX_MIGRACOES Order By ARQ")});
    // The client separates columns with a tab; the 1 is the value of DAT Is Not Null.
    QVERIFY(recorded.output.startsWith(QStringLiteral("0001_migracoes_data.sql\t1")));
    // One line per record, so the number of lines is the number of migrations recorded.
    QCOMPARE(recorded.output.trimmed().split(QLatin1Char('\n')).size(), migrationFiles().size());

    // The processed return files arrive with their key and columns.
    QVERIFY(upgrade.output.contains(QStringLiteral("applying migration 0260_cob_ret_arq.sql")));
    // Joins the columns into one line in table order. A column without a key still gets the space
    // before it, hence "ARQ varchar(255) ," below; the last one loses that space to trimmed().
    ScriptRun returns = runDbScript({QStringLiteral("client"), m_port, name, QStringLiteral("-N"), QStringLiteral("-e"),
                                     QStringLiteral("Select Group_Concat(Concat(COLUMN_NAME, ' ', COLUMN_TYPE, ' ', "
                                                    "COLUMN_KEY) Order By ORDINAL_POSITION) From "
                                                    "information_schema.COLUMNS Where TABLE_SCHEMA = Database() And "
                                                    "TABLE_NAME = 'COB_RET_ARQ'")});
    QCOMPARE(returns.output.trimmed(),
             QStringLiteral("HASH char(64) PRI,ARQ varchar(255) ,DAT datetime ,ID_USR varchar(5) ,LIN int(11) ,"
                            "REG int(11) ,VLR decimal(15,2)"));

    // Run again, nothing is applied twice.
    ScriptRun again = runDbScript({QStringLiteral("migrate"), m_port, name});
    QCOMPARE(again.exitCode, 0);
    QVERIFY2(!again.output.contains(QStringLiteral("applying")), qPrintable(again.output));
    runDbScript({QStringLiteral("client"), m_port, QStringLiteral("-e"), QStringLiteral("DROP DATABASE `%1`").arg(name)});
}

void TestMigrations::failingMigrationStopsUnrecorded()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Named so that they sort after every real migration, and out of order on disk.
    writeFile(dir.filePath(QStringLiteral("9903_later.sql")), "CREATE TABLE MIG_LATER (ID INT) ENGINE=InnoDB;\n");
    writeFile(dir.filePath(QStringLiteral("9901_first.sql")), "CREATE TABLE MIG_FIRST (ID INT) ENGINE=InnoDB;\n");
    writeFile(dir.filePath(QStringLiteral("9902_broken.sql")), "ALTER TABLE MIG_NOWHERE ADD COLUMN X INT;\n");
    const QString db = TestDatabase::SuiteName();

    // The directory holds just these three files. The suite's database already has the real
    // migrations, so only the 99xx ones are at stake.
    ScriptRun run = runDbScript({QStringLiteral("migrate"), m_port, db}, dir.path());
    QVERIFY(run.exitCode != 0);
    // The server's own message reaches the user, naming the missing table.
    QVERIFY2(run.output.contains(QStringLiteral("mig_nowhere"), Qt::CaseInsensitive), qPrintable(run.output));
    QVERIFY(run.output.contains(QStringLiteral("9902_broken.sql failed")));
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ARQ From ORBEX_MIGRACOES Where ARQ Like '99%'")),
             QStringList{QStringLiteral("9901_first.sql")});
    // A count of 1, with 9901_first.sql recorded, means that MIG_FIRST exists and MIG_LATER was
    // never made.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select count(*) From information_schema.TABLES Where TABLE_SCHEMA = Database() "
                                                 "And TABLE_NAME In ('MIG_FIRST', 'MIG_LATER')")),
             QStringLiteral("1"));

    // Mended, the broken one and the later one go in on the next run.
    writeFile(dir.filePath(QStringLiteral("9902_broken.sql")), "CREATE TABLE MIG_NOWHERE (X INT) ENGINE=InnoDB;\n");
    // 9901_first.sql must be passed over because it is recorded: its CREATE TABLE would fail on
    // the existing table and stop the run.
    run = runDbScript({QStringLiteral("migrate"), m_port, db}, dir.path());
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ARQ From ORBEX_MIGRACOES Where ARQ Like '99%' Order By ARQ")),
             (QStringList{QStringLiteral("9901_first.sql"), QStringLiteral("9902_broken.sql"), QStringLiteral("9903_later.sql")}));

    // A file not named NNNN_what.sql is refused before anything is applied.
    writeFile(dir.filePath(QStringLiteral("12_short.sql")), "CREATE TABLE MIG_SHORT (ID INT);\n");
    run = runDbScript({QStringLiteral("migrate"), m_port, db}, dir.path());
    QVERIFY(run.exitCode != 0);
    QVERIFY(run.output.contains(QStringLiteral("NNNN_what.sql")));
}

void TestMigrations::phoneColumnsTakeAMobile()
{
    // The phone columns of the registers and services held 10 characters:
    // an older database is widened to 11 with its numbers kept, a new one
    // is made so.
    const QString widths = QStringLiteral(
        "Select Group_Concat(Concat(Upper(TABLE_NAME), '.', COLUMN_NAME, ' ', COLUMN_TYPE) Order By TABLE_NAME, COLUMN_NAME "
        "Separator ',') From information_schema.COLUMNS Where TABLE_SCHEMA = Database() And TABLE_NAME In "
        "('EMP', 'CTB', 'CADGER', 'PMV', 'CLI', 'TEL', 'ASS', 'AGD', 'CONS') And COLUMN_NAME Regexp "
        "'^([EC]_)?(CEL|TEL|FAX)(_[12])?$'");
    // In the order the query gives, by table and then column. The pattern takes an optional C_ or
    // E_ in front and _1 or _2 behind, so CADGER.C_CEL and CONS.TEL_1 are both in it. One column
    // missing or of another width changes the whole string.
    const QString widened = QStringLiteral(
        "AGD.CEL varchar(11),AGD.TEL varchar(11),ASS.CEL varchar(11),ASS.TEL varchar(11),"
        "CADGER.C_CEL varchar(11),CADGER.C_FAX varchar(11),CADGER.C_TEL varchar(11),"
        "CADGER.E_CEL varchar(11),CADGER.E_FAX varchar(11),CADGER.E_TEL varchar(11),"
        "CLI.CEL varchar(11),CLI.FAX varchar(11),CLI.TEL varchar(11),CONS.TEL_1 varchar(11),CONS.TEL_2 varchar(11),"
        "CTB.CEL varchar(11),CTB.FAX varchar(11),CTB.TEL varchar(11),EMP.CEL varchar(11),EMP.FAX varchar(11),"
        "EMP.TEL varchar(11),PMV.CEL varchar(11),PMV.FAX varchar(11),PMV.TEL varchar(11),"
        "TEL.CEL varchar(11),TEL.TEL varchar(11)");
    QCOMPARE(TestDatabase::Scalar(widths), widened);

    const QString name = TestDatabase::SuiteName() + QStringLiteral("_phones");
    QTemporaryDir none;
    QVERIFY(none.isValid());
    runDbScript({QStringLiteral("client"), m_port, QStringLiteral("-e"), QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(name)});
    ScriptRun made = runDbScript({QStringLiteral("load"), m_port, name}, none.path());
    QVERIFY2(made.exitCode == 0, qPrintable(made.output));
    // Runs one statement in the old database. A failure comes back as text starting with "failed:
    // ", so it cannot pass for the empty output expected of an Insert.
    auto client = [&](const QString &statement) {
        ScriptRun r = runDbScript({QStringLiteral("client"), m_port, name, QStringLiteral("-N"), QStringLiteral("-e"), statement});
        return r.exitCode == 0 ? r.output.trimmed() : QStringLiteral("failed: ") + r.output;
    };
    // Shows that the database really starts at the old width; otherwise the upgrade below would
    // prove nothing.
    QCOMPARE(client(QStringLiteral("Select COLUMN_TYPE From information_schema.COLUMNS Where TABLE_SCHEMA = Database() "
                                   "And TABLE_NAME = 'TEL' And COLUMN_NAME = 'CEL'")),
             QStringLiteral("varchar(10)"));
    // Ten digits fill the old column completely, so any loss in the widening would show.
    QCOMPARE(client(QStringLiteral("Insert Into TEL (ID_TEL, NOM, CEL, TEL) Values ('000001', 'ANA', '3133334444', '')")),
             QString());

    ScriptRun upgrade = runDbScript({QStringLiteral("migrate"), m_port, name});
    QVERIFY2(upgrade.exitCode == 0, qPrintable(upgrade.output));
    QVERIFY(upgrade.output.contains(QStringLiteral("applying migration 0430_phone_eleven_digits.sql")));
    QCOMPARE(client(widths), widened);
    QCOMPARE(client(QStringLiteral("Select CEL From TEL")), QStringLiteral("3133334444"));
    // Update prints nothing, so the output is that of the Select alone. The number has 11 digits:
    // a column of 10 would refuse it or cut it, and either way the comparison fails.
    QCOMPARE(client(QStringLiteral("Update TEL Set CEL = '31988887777'; Select CEL From TEL")),
             QStringLiteral("31988887777"));
    runDbScript({QStringLiteral("client"), m_port, QStringLiteral("-e"), QStringLiteral("DROP DATABASE `%1`").arg(name)});
}

QTEST_GUILESS_MAIN(TestMigrations)
#include "tst_migrations.moc"
