// Time of the database import beside a bare dump and reload of the same tables.
//
//   bench_database_import [ROWS] [IMAGES]
//
// Runs against the server named by MYSQL_TCP_PORT (127.0.0.1, user root). It
// makes three databases of our schema from db/ (bench_imp_src, bench_imp_dump,
// bench_imp_copy; left in place for a look afterwards), fills the source with
// about ROWS rows (default 1000000: members, dependants, billing documents and
// settlements, postings and settlements, 100000 log rows, appointments,
// consultations, long notes) and IMAGES images of 30-60 KB (default 2000),
// empties the 58 tables in both targets, then times
//   mariadb-dump --no-create-info <58 tables> | mariadb
// and the import engine, each into its own target, prints both times and their
// ratio, and checks the engine's copy against the source table by table. A
// second import into the filled copy is timed last (it must add no log row).
#include "common/db.h"
#include "db_import/engine/database_import.h"
#include "db_import/engine/import_feed.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>

using namespace DbImport;

namespace {

// These three databases are dropped and built anew at each start, so nothing kept under these
// names survives a run.
const QString kSource = QStringLiteral("bench_imp_src");
const QString kDump = QStringLiteral("bench_imp_dump");
const QString kCopy = QStringLiteral("bench_imp_copy");

QString port()
{
    return qEnvironmentVariable("MYSQL_TCP_PORT");
}

// Returns a command without a database, to which callers append either -e with a statement or a
// database name. The option --no-defaults has to stay first, as the client accepts it only there;
// it keeps personal option files out of the measurement.
QString client()
{
    return QStringLiteral("mariadb --no-defaults --protocol=tcp -h 127.0.0.1 -P %1 -u root "
                          "--default-character-set=utf8mb4")
        .arg(port());
}

// Runs a command through bash and reports whether it succeeded. With pipefail a pipe fails when
// either side fails; without it, a broken mariadb-dump would go unnoticed as long as the mariadb
// reading from it ended well.
bool shell(const QString &command)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(QStringLiteral("bash"), {QStringLiteral("-o"), QStringLiteral("pipefail"), QStringLiteral("-c"), command});
    // The -1 lifts Qt's default limit of 30 seconds, which a large dump can exceed.
    if (!p.waitForFinished(-1) || p.exitCode() != 0) {
        std::fprintf(stderr, "failed: %s\n", qPrintable(command));
        return false;
    }
    return true;
}

// ORBEX_SOURCE_DIR takes precedence; otherwise the folder is found from the program's own place in
// the build tree, not from the current directory.
QString scriptsDir()
{
    const QString fromEnv = qEnvironmentVariable("ORBEX_SOURCE_DIR");
    if (!fromEnv.isEmpty())
        return fromEnv + QStringLiteral("/scripts");
    // build/bench/bench_database_import
    return QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../../scripts")).absolutePath();
}

// Drops before loading, and loads only if the drop succeeded. Only the script's normal output is
// discarded, so its error messages still reach the terminal.
bool createDatabase(const QString &name)
{
    return shell(client() + QStringLiteral(" -e 'DROP DATABASE IF EXISTS %1'").arg(name))
           && shell(QStringLiteral("bash %1/db.sh load %2 %3 >/dev/null").arg(scriptsDir(), port(), name));
}

// Ends the whole program on the first failed statement, since timings over a half-filled source
// would mean nothing. The printed statement is cut to 300 characters.
void run(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql)) {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(q.lastError().text()), qPrintable(sql.left(300)));
        std::exit(1);
    }
}

// Scales a count meant for a million rows: with 10000 rows the factor is 0.01 and 50000 members
// become 500. The minimum of 1 keeps names such as seq_1_to_1 valid even for a factor of 0.
int scaled(double factor, int count)
{
    return qMax(1, int(count * factor));
}

// Each insert selects from a seq_1_to_N table of MariaDB's Sequence engine, so the server
// generates the rows itself. The base counts below add up to exactly 1000000, with images on top.
// In the SQL, a modulo needs a space after its percent sign: QString::arg would take "%12" for a
// place marker.
void fill(const QSqlDatabase &db, int rows, int images)
{
    const double f = rows / 1000000.0;
    const auto seq = [](int n) { return QStringLiteral("seq_1_to_%1").arg(n); };
    // Member keys have five digits. LPad also shortens, so number 100000 would become '10000' and
    // collide with an existing member; hence the cap.
    const int members = qMin(99999, scaled(f, 50000));
    // An SQL expression, not a value: it repeats the text 1 to 12 times depending on seq. The
    // quote, backslash, backtick and accents make both ways of copying prove their escaping.
    const QString note = QStringLiteral("Repeat('Observação com D''Ávila \\\\ e `crase` ', 1 + seq % 12)");
    // Every seventh member gets a Null birth date, so the copy check also covers Null in a column
    // that isn't text.
    run(db, QStringLiteral("INSERT INTO ASS (ID_ASS, MAT, NOM, DAT_C, ID_EMP, DAT_N, CEP, OBS, ID_REG, ASS_APO) "
                           "Select LPad(seq, 5, '0'), LPad(seq, 5, '0'), Concat('Associado D''Ávila ', seq), "
                           "'2020-01-01' + Interval seq % 3000 Day, '00001', "
                           "If(seq % 7 = 0, NULL, '1970-01-01' + Interval seq % 15000 Day), '01001000', %1, "
                           "'001', 'Não' From %2")
                .arg(note, seq(members)));
    // Remainder and quotient together make the key pair unique. With 50000 members, seq 1 gives
    // member '00001' dependant '01', and seq 50001 gives the same member dependant '02'.
    run(db, QStringLiteral("INSERT INTO ASS_DEP (ID_ASS, ID_DEP, NOM, DAT_N, GPAR) "
                           "Select LPad(seq % %1, 5, '0'), LPad(seq div %1 + 1, 2, '0'), Concat('Dependente ', seq), "
                           "'2000-01-01' + Interval seq % 8000 Day, 'Filho(a)' From %2")
                .arg(members)
                .arg(seq(qMin(members * 99, scaled(f, 80000)))));
    const int slips = scaled(f, 250000);
    run(db, QStringLiteral("INSERT INTO cob_cb (ID_COB_CB, TIP, ID_PMV, ID_EMPASS, ID_PLC, DOC, DAT_E, DAT_V, VLR, "
                           "SLD, NN, MSG_COB) Select LPad(seq, 6, '0'), 'A', '001', LPad(seq % %1, 5, '0'), '00001', "
                           "Concat('DOC', seq), '2023-01-01' + Interval seq % 700 Day, "
                           "'2023-02-01' + Interval seq % 700 Day, 10 + seq % 5000 / 100, seq % 3, "
                           "LPad(seq, 11, '0'), 'Pagável em qualquer banco' From %2")
                .arg(members)
                .arg(seq(slips)));
    // Capped at the number of slips, so each row refers to a document inserted above; the
    // settlements that follow are capped for the same reason.
    run(db, QStringLiteral("INSERT INTO cob_cb_ass (ID_COB_CB, ID_ASS, VLR) Select LPad(seq, 6, '0'), "
                           "LPad(seq % %1, 5, '0'), 12.34 From %2")
                .arg(members)
                .arg(seq(qMin(slips, scaled(f, 40000)))));
    run(db, QStringLiteral("INSERT INTO COB_CB_BX (ID_COB_CB_BX, ID_COB_CB, ID_POR, ID_CCX, DAT_B, VLR_B, VLR_BT) "
                           "Select LPad(seq, 6, '0'), LPad(seq, 6, '0'), '00001', '001', "
                           "'2023-03-01' + Interval seq % 700 Day, 10.5, 10.5 From %1")
                .arg(seq(qMin(slips, scaled(f, 150000)))));
    // Posting keys have six digits, so the count stops at 999999 for the same reason as the
    // members' cap.
    const int postings = qMin(999999, scaled(f, 150000));
    run(db, QStringLiteral("INSERT INTO LAN (ID_LAN, TIP, ID_PMV, ID_CADGER, ID_PLC, DOC, DAT_E, DAT_V, HIS, VLR, "
                           "SLD) Select LPad(seq, 6, '0'), If(seq % 2, 'C', 'D'), '001', '000001', '00001', "
                           "Concat('NF ', seq), '2023-01-01' + Interval seq % 700 Day, "
                           "'2023-01-15' + Interval seq % 700 Day, %1, seq / 100, 0 From %2")
                .arg(note, seq(postings)));
    run(db, QStringLiteral("INSERT INTO LAN_BX (ID_LAN_BX, ID_LAN, ID_POR, ID_CCX, DAT_B, VLR_B, VLR_BT) "
                           "Select LPad(seq, 6, '0'), LPad(seq, 6, '0'), '00001', '001', "
                           "'2023-02-01' + Interval seq % 700 Day, seq / 100, seq / 100 From %1")
                .arg(seq(qMin(postings, scaled(f, 100000)))));
    // The number inside HIS keeps the log rows distinct from each other, which matters for the
    // second import, where rows already present must be recognised.
    run(db, QStringLiteral("INSERT INTO SEG_HIS (ID_USR, ID_SEG_FRM, ID_REG, ID_SEG_FAC, HIS, DAT, HOR) "
                           "Select LPad(seq % 20, 3, '0'), 'FCOB_CB', LPad(seq, 6, '0'), '1', "
                           "Concat('Alterando registro ', seq), '2023-01-01' + Interval seq % 700 Day, "
                           "Sec_To_Time(seq % 86400) From %1")
                .arg(seq(scaled(f, 100000))));
    // HOR runs in quarter hours from 08:00 (28800 seconds) to 15:15, as 29 * 900 is the largest
    // step added.
    run(db, QStringLiteral("INSERT INTO AGD (ID_AGD, ID_USR, DH, DAT, HOR, ID_EMP, CON, ID_ASS, FUNCAO, SALARIO, OBS) "
                           "Select LPad(seq, 6, '0'), '001', '2023-01-01 08:00:00' + Interval seq Minute, "
                           "'2023-01-01' + Interval seq % 700 Day, Sec_To_Time(28800 + seq % 30 * 900), '00001', "
                           "'Contato', LPad(seq % %1, 5, '0'), 'Auxiliar', 1412.5, %2 From %3")
                .arg(members)
                .arg(note, seq(scaled(f, 30000))));
    run(db, QStringLiteral("INSERT INTO CONS (ID_CONS, ID_ASS, ID_EMP, ID_CLI, PAC, ESP, DAT, HOR, MED, OBS) "
                           "Select LPad(seq, 6, '0'), LPad(seq % %1, 5, '0'), '00001', '00001', "
                           "Concat('Paciente ', seq), 'Clínico geral', '2023-01-01' + Interval seq % 700 Day, "
                           "Sec_To_Time(28800 + seq % 40 * 600), 'Dr. Silva', %2 From %3")
                .arg(members)
                .arg(note, seq(scaled(f, 50000))));

    QSqlQuery image(db);
    image.prepare(QStringLiteral("INSERT INTO IMG (TAB, ID_TAB, JPG) VALUES ('ASS', ?, ?)"));
    // The fixed seed repeats the same sequence of image sizes on each run, from 30720 to 61439
    // bytes.
    QRandomGenerator random(53);
    for (int i = 1; i <= images; ++i) {
        QByteArray bytes(30 * 1024 + int(random.bounded(30 * 1024)), Qt::Uninitialized);
        random.fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
        // The two bytes that open a JPEG stream. They are set after the random fill, which would
        // otherwise overwrite them.
        bytes[0] = char(0xff);
        bytes[1] = char(0xd8);
        image.bindValue(0, QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')));
        image.bindValue(1, bytes);
        if (!image.exec()) {
            std::fprintf(stderr, "%s\n", qPrintable(image.lastError().text()));
            std::exit(1);
        }
    }
}

// Takes the list from the import engine itself, so the dump, the emptying and the copy check cover
// the same tables as the import. Fingerprint lowers the names again for its catalogue lookup.
QStringList tableNames()
{
    QStringList names;
    for (const ImportTable &t : ImportTables())
        names << t.table.toUpper();
    return names;
}

// Count and a checksum of every row, Null texts taken as empty ones (the
// import writes a missing text as '').
QString fingerprint(const QSqlDatabase &db, const QString &database, const QString &table)
{
    // Reads the columns in their defined order, so that source and copy are joined into text in
    // the same sequence.
    QSqlQuery columns(db);
    columns.exec(QStringLiteral("Select COLUMN_NAME, DATA_TYPE From information_schema.COLUMNS Where TABLE_SCHEMA = "
                                "'%1' And TABLE_NAME = '%2' Order By ORDINAL_POSITION")
                     .arg(database, table.toLower()));
    QStringList parts;
    while (columns.next()) {
        const QString type = columns.value(1).toString();
        // Concat_WS skips Null arguments, so without IfNull the rows (Null, 'a') and ('a', Null)
        // would give the same text. Columns that aren't text get a visible mark instead of '', so
        // a date lost in the copy changes the checksum.
        parts << ((type.contains(QLatin1String("char")) || type.contains(QLatin1String("text")))
                      ? QStringLiteral("IfNull(%1, '')").arg(columns.value(0).toString())
                      : QStringLiteral("IfNull(%1, '<null>')").arg(columns.value(0).toString()));
    }
    QSqlQuery q(db);
    // A sum doesn't depend on the order in which rows are read, so the two copies need no sorting.
    // An empty table gives a count of 0 and a Null sum, which reads as "0/".
    q.exec(QStringLiteral("Select Count(*), Sum(Crc32(Concat_WS('|', %1))) From `%2`.%3")
               .arg(parts.join(QLatin1Char(',')), database, table));
    q.next();
    return q.value(0).toString() + QLatin1Char('/') + q.value(1).toString();
}

}

// Returns 2 without a port, 1 when a step fails or a table differs, and 0 otherwise.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int rows = args.size() > 1 ? args.at(1).toInt() : 1000000;
    const int images = args.size() > 2 ? args.at(2).toInt() : 2000;
    if (port().isEmpty()) {
        std::fprintf(stderr, "set MYSQL_TCP_PORT to the server's port\n");
        return 2;
    }
    for (const QString &name : {kSource, kDump, kCopy}) {
        if (!createDatabase(name))
            return 1;
    }
    const ConnectionSettings settings{QStringLiteral("127.0.0.1"), kSource, QStringLiteral("root"), QString()};
    // This one connection also empties the targets and reads the copy, as all three databases are
    // on the same server and those statements name the database in front of the table.
    const QSqlDatabase src = OpenConnection(QStringLiteral("BENCH_SRC"), settings);
    QElapsedTimer clock;
    clock.start();
    fill(src, rows, images);
    qint64 sourceRows = 0;
    const QStringList tables = tableNames();
    // Counts what the tables really hold after the fill, including any rows that came with the
    // schema.
    for (const QString &t : tables) {
        QSqlQuery q(src);
        q.exec(QStringLiteral("Select Count(*) From ") + t);
        q.next();
        sourceRows += q.value(0).toLongLong();
    }
    std::printf("source: %lld rows in the 58 tables (%d images), filled in %.1f s\n", sourceRows, images,
                clock.elapsed() / 1000.0);
    // Both targets start empty, so that no row from the schema load meets an incoming row with the
    // same key. This happens before the clock starts and counts for neither side.
    for (const QString &target : {kDump, kCopy}) {
        for (const QString &t : tables)
            run(src, QStringLiteral("TRUNCATE TABLE `%1`.%2").arg(target, t));
    }

    clock.restart();
    // With --no-create-info the dump carries the rows but no table definitions, so it loads into
    // the tables already made. The time includes starting both programs and ends when the pipe as
    // a whole has finished.
    if (!shell(QStringLiteral("mariadb-dump --no-defaults --protocol=tcp -h 127.0.0.1 -P %1 -u root "
                              "--default-character-set=utf8mb4 --no-create-info %2 %3 | %4 %5")
                   .arg(port(), kSource, tables.join(QLatin1Char(' ')), client(), kDump)))
        return 1;
    const double dumpSeconds = clock.elapsed() / 1000.0;
    std::printf("mariadb-dump --no-create-info | mariadb: %.1f s\n", dumpSeconds);

    ImportFeed feed;
    clock.restart();
    const ImportResult result = RunImport(settings, ConnectionSettings{QStringLiteral("127.0.0.1"), kCopy,
                                                                       QStringLiteral("root"), QString()},
                                          feed);
    const double importSeconds = clock.elapsed() / 1000.0;
    if (!result.completed()) {
        std::fprintf(stderr, "import failed: %s\n", qPrintable(result.detail));
        return 1;
    }
    std::printf("import engine: %.1f s (%lld rows)\n", importSeconds, result.rowsCopied);
    // A value above 1 means the import engine took longer than the pipe.
    std::printf("ratio import / dump pipe: %.2f\n", importSeconds / dumpSeconds);

    // Collects the differences of both checks, the table comparison and the log check after the
    // second import, and decides the exit status.
    int differing = 0;
    for (const QString &t : tables) {
        const QString a = fingerprint(src, kSource, t);
        const QString b = fingerprint(src, kCopy, t);
        if (a != b) {
            ++differing;
            std::printf("  %s differs: source %s, copy %s\n", qPrintable(t), qPrintable(a), qPrintable(b));
        }
    }
    // The message for equal tables has no conversion in it; printf then ignores the extra
    // argument.
    std::printf(differing ? "copy check: %d tables differ\n" : "copy check: all 58 tables equal to the source\n",
                differing);

    // Again into the same target: every key present, every log row already there.
    clock.restart();
    const ImportResult again = RunImport(settings, ConnectionSettings{QStringLiteral("127.0.0.1"), kCopy,
                                                                      QStringLiteral("root"), QString()},
                                         feed);
    std::printf("second import into the filled copy: %.1f s (%s)\n", clock.elapsed() / 1000.0,
                again.completed() ? "completed" : qPrintable(again.detail));
    const QString logRows = QStringLiteral("SEG_HIS");
    // The row count is part of the fingerprint, so a single log row added by the second run is
    // enough to make the two differ.
    if (fingerprint(src, kSource, logRows) != fingerprint(src, kCopy, logRows)) {
        std::printf("  the second run changed SEG_HIS\n");
        ++differing;
    }
    return differing ? 1 : 0;
}
