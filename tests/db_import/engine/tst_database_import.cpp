// The copy engine of the database import, on two real databases of the test
// server: a source filled with awkward rows and our own database.
#include "db_import/engine/database_import.h"
#include "db_import/engine/import_feed.h"
#include "db_import/engine/import_values.h"
#include "common/sql.h"
#include "support/commit_relay.h"
#include "support/test_database.h"

#include <QSqlError>

#include <QSqlRecord>
#include <QtTest>

using namespace DbImport;

namespace {

// Runs the import engine from a source to a target database on the test server and checks what
// arrives, what is logged and what is left after a failure. initTestCase loads the schema once
// into a reference database and clones its tables twice; init puts both clones back to the
// reference rows before a test that uses them. A test then fills the source, runs the import with
// a RecordingSink listening, and compares the ImportResult, the sink and the target's rows. For
// lost connections, a CommitRelay stands between the engine and the server.
class RecordingSink : public ImportSink {
public:
    // Emptying the lines here means that after a run of several tables they hold what was logged
    // for the last one started. The table names and the executed statements go on piling up, also
    // over a second run with the same sink.
    void tableStarted(const ImportTable &table) override
    {
        tables << table.table;
        lines.clear();
    }
    void logLine(const QString &line) override { lines << line; }
    // Keeps just the statements in which an image's bytes were replaced by the <imagem ...> note,
    // so that a test can compare that wording.
    void statementLine(const QString &line) override
    {
        if (line.contains(QLatin1String("<imagem")))
            imageStatements << line;
    }
    void statementFailed(const QString &statement) override { failed = statement; }
    void statementExecuted(int rows, qint64 bytes) override { executed << qMakePair(rows, bytes); }

    QStringList tables;
    QList<QPair<int, qint64>> executed;
    QStringList imageStatements;
    QStringList lines; // of the current table only, as the run log shows them
    QString failed;
};

// The step of 31 is odd, so 256 bytes in a row take 256 different values; the seed shifts the
// start, which makes the images differ. With seed 1 the bytes from index 2 on are 69, 100, 131.
// The size must be at least 2, as the first two bytes are written in any case.
QByteArray fakeJpeg(int size, int seed)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 31 + seed * 7) & 0xff); // every byte value, zeros, quotes, backslashes
    bytes[0] = char(0xff);
    bytes[1] = char(0xd8);
    return bytes;
}

}

class TestDatabaseImport : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void valueKinds_data();
    void valueKinds();
    void statementBatchCuts_data();
    void statementBatchCuts();
    void tableList();
    void messageNames_data();
    void messageNames();
    void listedColumnsExistInTarget();

    void statementsPerTable_data();
    void statementsPerTable();
    void statementCutByPacketSize();
    void runLogLines();
    void awkwardValuesArriveUnchanged();
    void phonesOfTheOldWidthArrive();
    void wholeRunMakesTargetEqualToSource();
    void failedTableRollsBackAndStopsTheRun_data();
    void failedTableRollsBackAndStopsTheRun();
    void keylessLogIsNotCopiedTwice();
    void statisticsOfTheFilledTablesAreGathered_data();
    void statisticsOfTheFilledTablesAreGathered();
    void sourceConnectionRefused();
    void sourceReadCutByTheServer_data();
    void sourceReadCutByTheServer();
    void targetSessionLostInsideTheTable_data();
    void targetSessionLostInsideTheTable();
    void commitAnswerLost_data();
    void commitAnswerLost();
    void feedKeepsTheLatestLines();
    void summaryWording_data();
    void summaryWording();

private:
    // Looks the connection up by the name under which init opened it, so it serves only tests for
    // which init did not return early.
    QSqlDatabase src() const { return QSqlDatabase::database(QStringLiteral("SRC")); }
    QSqlDatabase dst() const { return QSqlDatabase::database(QStringLiteral("DST")); }
    void onSource(const QString &sql) { runOn(src(), sql); }
    void onTarget(const QString &sql) { runOn(dst(), sql); }
    void runOn(const QSqlDatabase &db, const QString &sql)
    {
        // Notes the third word of the statement, so "ALTER TABLE cob_cb DROP COLUMN BAR" records
        // COB_CB and the next reset makes that table anew. This needs the exact upper-case start,
        // single spaces and one statement to a call; a change made in another way would stay in
        // the clone for later tests.
        if (sql.startsWith(QLatin1String("ALTER TABLE ")))
            m_altered.insert(sql.section(QLatin1Char(' '), 2, 2).toUpper());
        try {
            RunSql(sql, db);
        } catch (const DbError &e) {
            // The failure is recorded with the server's message and the statement, but QFAIL
            // returns from this helper alone: the calling test goes on to its next line.
            QFAIL(qPrintable(e.message() + QLatin1Char('\n') + sql));
        }
    }
    // Gives one text per row, its cells joined by a bar. The values are in stored form, such as
    // 2024-05-06 and 1234.56, not in the form shown to users.
    QStringList rows(const QSqlDatabase &db, const QString &sql)
    {
        QSqlQuery q = RunSql(sql, db);
        QStringList out;
        while (q.next()) {
            QStringList cells;
            // A Null gets a mark of its own, so that a test can tell it from an empty text;
            // several checks depend on that difference.
            for (int i = 0; i < q.record().count(); ++i)
                cells << (q.isNull(i) ? QStringLiteral("<null>") : StoredText(q.value(i)));
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    // Returns the whole first row, not its first cell: a query of two columns gives a text like
    // "300|1201200". No row at all gives an empty text.
    QString scalar(const QSqlDatabase &db, const QString &sql)
    {
        const QStringList r = rows(db, sql);
        return r.isEmpty() ? QString() : r.first();
    }
    // Empty options run the whole table list. Both ends connect straight to the server; a test
    // that needs a relay or a wrong database calls RunImport itself.
    ImportResult import(RecordingSink &sink, const ImportOptions &options = {})
    {
        return RunImport(TestDatabase::Settings(m_source), TestDatabase::Settings(m_target), sink, options);
    }
    void fillAbx(int count, const QString &obs = QStringLiteral("x"));

    void reset(const QString &name);

    // The reference's tables, read once in initTestCase; reset walks this list for both clones.
    QStringList m_tables;
    // Upper-case names of tables altered since the last reset. It does not say on which side, so a
    // table altered in one clone is made anew in both.
    QSet<QString> m_altered;
    // The one real load of the schema. The tests write to the two clones and leave this one as it
    // is, since each reset copies its rows from here.
    QString m_reference;
    QString m_source;
    QString m_target;
};

// Prepares the three databases once. The clones get their tables here, but no rows: those come
// with the reset in init.
void TestDatabaseImport::initTestCase()
{
    if (!TestDatabase::Available())
        QSKIP("no test database server (ORBEX_TEST_PORT)");
    m_reference = TestDatabase::SuiteName() + QStringLiteral("_ref");
    m_source = TestDatabase::SuiteName() + QStringLiteral("_src");
    m_target = TestDatabase::SuiteName() + QStringLiteral("_dst");
    // Loading db/ takes seconds; every test starts from copies of one load.
    QVERIFY(TestDatabase::Create(m_reference));
    // This connection's own database is the reference, so a table name without a database in the
    // statements below and in reset means the reference's table.
    const QSqlDatabase ref = OpenConnection(QStringLiteral("REF"), TestDatabase::Settings(m_reference));
    // Views are left out, as CREATE TABLE ... LIKE accepts base tables only.
    m_tables = rows(ref, QStringLiteral("Select TABLE_NAME From information_schema.TABLES Where "
                                        "TABLE_SCHEMA = DATABASE() And TABLE_TYPE = 'BASE TABLE'"));
    for (const QString &name : {m_source, m_target}) {
        // A run that was broken off may have left these databases behind; dropping them first
        // makes the CREATE that follows succeed.
        runOn(ref, QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(name));
        runOn(ref, QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci").arg(name));
        // LIKE copies columns, defaults and indexes, so the clones refuse the same values and
        // replace by the same keys as the reference.
        for (const QString &table : std::as_const(m_tables))
            runOn(ref, QStringLiteral("CREATE TABLE `%1`.%2 LIKE %2").arg(name, table));
    }
}

// Puts one clone back to the reference's tables and rows. It must run for both clones before
// m_altered is cleared.
void TestDatabaseImport::reset(const QString &name)
{
    // Tables a test altered are made anew; the others only get their rows back.
    const QSqlDatabase ref = QSqlDatabase::database(QStringLiteral("REF"));
    for (const QString &table : std::as_const(m_tables)) {
        // Compared in upper case, because the tests spell some tables in lower case, such as
        // cob_cb.
        if (m_altered.contains(table.toUpper())) {
            runOn(ref, QStringLiteral("DROP TABLE `%1`.%2").arg(name, table));
            runOn(ref, QStringLiteral("CREATE TABLE `%1`.%2 LIKE %2").arg(name, table));
        } else {
            runOn(ref, QStringLiteral("DELETE FROM `%1`.%2").arg(name, table));
        }
        // Select * matches columns by position, which is right only while the clone has the
        // reference's columns in the same order. That is why an altered table is created again
        // first rather than just emptied.
        runOn(ref, QStringLiteral("INSERT INTO `%1`.%2 Select * From %2").arg(name, table));
    }
}

// Qt calls this before each test function and again before each of its data rows, so one row never
// sees what another left in the databases.
void TestDatabaseImport::init()
{
    // Tests are recognised by name, so a new check that needs no database is reset for nothing
    // until it is added to this list. The early return also leaves m_altered as it is, and the
    // next database test still repairs those tables.
    const QString name = QString::fromLatin1(QTest::currentTestFunction());
    // The pure checks need no databases.
    if (name == QLatin1String("valueKinds") || name == QLatin1String("statementBatchCuts")
        || name == QLatin1String("tableList") || name == QLatin1String("messageNames")
        || name == QLatin1String("feedKeepsTheLatestLines"))
        return;
    reset(m_source);
    reset(m_target);
    // Cleared only now, since both resets above had to read it.
    m_altered.clear();
    OpenConnection(QStringLiteral("SRC"), TestDatabase::Settings(m_source));
    OpenConnection(QStringLiteral("DST"), TestDatabase::Settings(m_target));
}

// Each row gives a value as read from the source, how the list treats it, what the target column
// is, and the exact SQL text expected. The two enums travel as plain numbers and are cast back in
// valueKinds.
void TestDatabaseImport::valueKinds_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("targetClass");
    QTest::addColumn<bool>("nullable");
    QTest::addColumn<QString>("sql");
    const int text = int(ValueKind::Text), date = int(ValueKind::Date), time = int(ValueKind::Time),
              dateTime = int(ValueKind::DateTime), amount = int(ValueKind::Amount),
              accent = int(ValueKind::AccentText);
    const int str = TargetColumn::String, temporal = TargetColumn::Temporal, number = TargetColumn::Number;
    // A Null that still knows its type, which is how a query hands over an empty field; the dates
    // and times below build theirs the same way.
    const QVariant nullText = QVariant(QMetaType::fromType<QString>());
    QTest::newRow("text") << QVariant(QStringLiteral("Sao Paulo")) << text << str << true << "'Sao Paulo'";
    // Apostrophe and backslash each get a backslash before them. Unescaped, the first would end
    // the literal early and the second would swallow the character after it.
    QTest::newRow("text apostrophe and backslash")
        << QVariant(QStringLiteral("D'Ávila C:\\x")) << text << str << true << "'D\\'Ávila C:\\\\x'";
    // A Null text becomes an empty text even though the column would take a Null, unlike the dates
    // and times below.
    QTest::newRow("text null") << nullText << text << str << true << "''";
    QTest::newRow("date") << QVariant(QDate(2024, 3, 5)) << date << temporal << true << "'2024-03-05'";
    QTest::newRow("date null") << QVariant(QMetaType::fromType<QDate>()) << date << temporal << true << "NULL";
    // An invalid date stands for the all-zero date of a source and is written like a Null.
    QTest::newRow("date all zeros") << QVariant(QDate()) << date << temporal << true << "NULL";
    // The parts are not padded: 09:05:00 is sent as 9:5:0. The server reads it back as the same
    // time, as awkwardValuesArriveUnchanged shows.
    QTest::newRow("time unpadded") << QVariant(QTime(9, 5, 0)) << time << str << true << "'9:5:0'";
    QTest::newRow("time null") << QVariant(QMetaType::fromType<QTime>()) << time << str << true << "NULL";
    // The date half is padded while the time half is not, so 08:00:07 becomes 8:0:7.
    QTest::newRow("date-time") << QVariant(QDateTime(QDate(2023, 12, 1), QTime(8, 0, 7))) << dateTime << temporal
                               << true << "'2023-12-01 8:0:7'";
    QTest::newRow("date-time null") << QVariant(QMetaType::fromType<QDateTime>()) << dateTime << temporal << true
                                    << "NULL";
    // The third decimal is cut off, not rounded: 1234.567 gives 1234.56, where rounding would give
    // 1234.57.
    QTest::newRow("amount cut to two decimals") << QVariant(QStringLiteral("1234.567")) << amount << number << false
                                                << "'1234.56'";
    QTest::newRow("amount one decimal") << QVariant(QStringLiteral("12.5")) << amount << number << false << "'12.5'";
    // A whole amount gets two decimals, while the 12.5 above keeps its single one.
    QTest::newRow("amount whole") << QVariant(QStringLiteral("12")) << amount << number << false << "'12.00'";
    QTest::newRow("amount negative") << QVariant(QStringLiteral("-3.5")) << amount << number << false << "'-3.5'";
    // A Null amount is written as '.00', which the server stores as zero, so no Null reaches a
    // column that refuses it.
    QTest::newRow("amount null") << nullText << amount << number << false << "'.00'";
    // A backtick inside the text becomes an acute accent (U+00B4); the apostrophe is escaped as in
    // any other text.
    QTest::newRow("accent text") << QVariant(QStringLiteral("Jo`ao d'Oeste")) << accent << str << true
                                 << "'Jo\u00B4ao d\\'Oeste'";
    QTest::newRow("accent null") << nullText << accent << str << true << "''";
    // Texts of the list whose target column is a date or a number.
    QTest::newRow("text into a date") << QVariant(QDate(2024, 12, 25)) << text << temporal << false << "'2024-12-25'";
    QTest::newRow("text into a decimal") << QVariant(QStringLiteral("1500.75")) << text << number << false
                                         << "'1500.75'";
    // A number goes out between quotes as well; the server converts it on the way in.
    QTest::newRow("text into an integer") << QVariant(7) << text << number << false << "'7'";
    // In a number column the empty text used for a Null text would be refused, so the column
    // decides: NULL where it may be Null, and in the next row the word DEFAULT where it may not.
    QTest::newRow("null into a nullable number") << nullText << text << number << true << "NULL";
    QTest::newRow("null into a number without null") << nullText << text << number << false << "DEFAULT";
    // The invalid date counts as a Null here too, and a column without Null then falls back to its
    // own default.
    QTest::newRow("zero date into a date without null") << QVariant(QDate()) << text << temporal << false
                                                        << "DEFAULT";
}

// Only the target's class and whether it takes Null are filled in, so the expected SQL may depend
// on nothing else about the column.
void TestDatabaseImport::valueKinds()
{
    QFETCH(QVariant, value);
    QFETCH(int, kind);
    QFETCH(int, targetClass);
    QFETCH(bool, nullable);
    QFETCH(QString, sql);
    TargetColumn target;
    target.cls = TargetColumn::Class(targetClass);
    target.nullable = nullable;
    QCOMPARE(ValueSql(value, ValueKind(kind), target), sql);
}

void TestDatabaseImport::statementBatchCuts_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<qint64>("maxBytes");
    QTest::addColumn<QList<int>>("statementRows");
    // The byte limit of 1 GiB is far out of reach in these rows, so the 999-row limit alone
    // decides the cuts.
    QTest::newRow("999") << 999 << qint64(1 << 30) << QList<int>{999};
    // The first row over the limit opens a statement of its own: 1000 rows give 999 and 1, while
    // 1998 rows fill two statements exactly and leave no empty third.
    QTest::newRow("1000") << 1000 << qint64(1 << 30) << QList<int>{999, 1};
    QTest::newRow("1998") << 1998 << qint64(1 << 30) << QList<int>{999, 999};
    QTest::newRow("1999") << 1999 << qint64(1 << 30) << QList<int>{999, 999, 1};
    // Header 20 bytes; each row "('ção')" is 9 bytes in UTF-8 plus 2.
    QTest::newRow("bytes") << 5 << qint64(20 + 2 * 11) << QList<int>{2, 2, 1};
    // The limit is smaller than the header alone. A batch without rows must still not call itself
    // full, or the first count would be 0 instead of 1.
    QTest::newRow("row larger than the limit goes alone") << 2 << qint64(10) << QList<int>{1, 1};
}

// Feeds a batch the way a copying loop does: ask whether the next row still fits, take the
// finished statement if not, then add the row.
void TestDatabaseImport::statementBatchCuts()
{
    QFETCH(int, rows);
    QFETCH(qint64, maxBytes);
    QFETCH(QList<int>, statementRows);
    const QString header = QStringLiteral("REPLACE INTO T (A) VALUES");
    // The first 20 characters, "REPLACE INTO T (A) V", give the header the exact size on which the
    // byte limit of the data row is reckoned: 20 + 2 * 11 = 42.
    StatementBatch batch(header.left(20), 999, maxBytes);
    QList<int> made;
    QStringList texts;
    const QString line = QStringLiteral("('ção')");
    for (int i = 0; i < rows; ++i) {
        // The question is asked with the row about to be added, because its size counts. The
        // number of rows is read before take(), which hands over the text and leaves the batch
        // ready for the next statement.
        if (batch.isFull(line)) {
            made << batch.rows();
            texts << batch.take();
        }
        batch.add(line);
    }
    // The loop takes a batch only when another row follows, so the last one is always still
    // waiting here.
    made << batch.rows();
    texts << batch.take();
    QCOMPARE(made, statementRows);
    for (const QString &text : std::as_const(texts)) {
        // A statement of one row may exceed the limit, since a row cannot be split. More than one
        // line break means at least two rows, and such a statement must keep to the limit, counted
        // in UTF-8 bytes and not in characters.
        if (maxBytes < (1 << 30) && text.count(QLatin1Char('\n')) > 1)
            QVERIFY(text.toUtf8().size() <= maxBytes);
        // Together with the next check: the semicolon stands once, at the very end, and the rows
        // before it end in something else.
        QVERIFY(text.endsWith(QLatin1String(");")));
        QVERIFY(!text.contains(QLatin1String(");\n")));
    }
    // The header has a line to itself and the rows start on the second line.
    QCOMPARE(texts.first().section(QLatin1Char('\n'), 0, 0), header.left(20));
    QVERIFY(texts.first().section(QLatin1Char('\n'), 1, 1).startsWith(QStringLiteral("('ção')")));
}

// Pins the order and the wording of the table list. The place shown to the user is the index plus
// one, so a table put in the middle moves every later place and the indexes used below.
void TestDatabaseImport::tableList()
{
    const QList<ImportTable> &list = ImportTables();
    QCOMPARE(list.size(), 58);
    for (int i = 0; i < list.size(); ++i)
        QCOMPARE(list.at(i).place, i + 1);
    QCOMPARE(list.first().table, QStringLiteral("ABX"));
    QCOMPARE(list.last().table, QStringLiteral("USR_GRU"));
    // Index 22 is place 23. This table is spelled in lower case both in its name and in its
    // Select, and the log repeats that spelling.
    QCOMPARE(list.at(22).select, QStringLiteral("Select * From cob_cb order by id_cob_cb"));
    QCOMPARE(list.at(22).table, QStringLiteral("cob_cb"));
    // The success line is spelled without the circumflex at place 16 and with it at place 17;
    // runLogLines expects the same two spellings.
    QCOMPARE(list.at(15).successLine(), QStringLiteral("Transferencia concluída com sucesso!"));
    QCOMPARE(list.at(16).successLine(), QStringLiteral("Transferência concluída com sucesso!"));
    // A table meant to be left out must not be found in the list under any entry.
    for (const QString &skipped : TablesNotImported())
        QVERIFY2(!FindImportTable(skipped), qPrintable(skipped));
    // TEL's fourth column is the birth date, a date.
    const ImportTable *tel = FindImportTable(QStringLiteral("TEL"));
    QCOMPARE(tel->columns.at(3).name, QStringLiteral("DAT_N"));
    QCOMPARE(tel->columns.at(3).kind, ValueKind::Date);
    // The sixth column of CONS is one in which backticks are turned into accents.
    QCOMPARE(FindImportTable(QStringLiteral("CONS"))->columns.at(5).kind, ValueKind::AccentText);
    QCOMPARE(FindImportTable(QStringLiteral("IMG"))->columns.at(2).kind, ValueKind::Image);
}

// One table can be named in three ways: in the line for an empty table, in the line for a row and
// in the error. The rows below are mostly the exceptions; emp stands for a table named alike in
// all three.
void TestDatabaseImport::messageNames_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("noRow");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("error");
    QTest::newRow("ABX") << "ABX" << "ABX" << "ABX" << "abx";
    QTest::newRow("AGD") << "AGD" << "AGD" << "AGD" << "agd";
    // Here the lines for a row and for an error name ID_CIPA_ELEITOS instead of the table.
    QTest::newRow("CIPA_ELEITOS") << "CIPA_ELEITOS" << "CIPA_ELEITOS" << "ID_CIPA_ELEITOS" << "ID_CIPA_ELEITOS";
    QTest::newRow("cob_cb") << "cob_cb" << "cob_cb" << "cob_cb" << "COB_CB";
    QTest::newRow("cob_cb_ass") << "cob_cb_ass" << "cob_cb_ass" << "COB_CB_ASS" << "COB_CB_ASS";
    QTest::newRow("frd") << "frd" << "frd" << "FRD" << "FRD";
    QTest::newRow("seg_usr") << "seg_usr" << "SEG_USR" << "SEG_USR" << "SEG_USR";
    QTest::newRow("an ordinary one") << "emp" << "emp" << "emp" << "emp";
}

void TestDatabaseImport::messageNames()
{
    QFETCH(QString, table);
    QFETCH(QString, noRow);
    QFETCH(QString, row);
    QFETCH(QString, error);
    const ImportTable *t = FindImportTable(table);
    // The lookup gives a pointer that is null for an unknown table, so it is checked before the
    // messages are asked for.
    QVERIFY(t);
    QCOMPARE(t->noRowLine(), QStringLiteral("Nenhum registro na tabela %1!").arg(noRow));
    QCOMPARE(t->rowLine(QStringLiteral("01")), QStringLiteral("Transferindo Registro... 01 da tabela %1.").arg(row));
    QCOMPARE(t->errorMessage(), QStringLiteral("Error ao transferir registros da tabela %1!").arg(error));
}

// Checks the list against the real schema in both directions: a listed column must exist in the
// target, and a column of the target must be listed.
void TestDatabaseImport::listedColumnsExistInTarget()
{
    // Holds entries such as COB_CB|DOC. All names are put in upper case, because the list mixes
    // both cases.
    QSet<QString> present;
    for (const QString &r : rows(dst(), QStringLiteral("Select Upper(TABLE_NAME), Upper(COLUMN_NAME) From "
                                                       "information_schema.COLUMNS Where TABLE_SCHEMA = DATABASE()")))
        present.insert(r);
    for (const ImportTable &t : ImportTables()) {
        for (const ImportColumn &c : t.columns) {
            const QString key = t.table.toUpper() + QLatin1Char('|') + c.name.toUpper();
            QVERIFY2(present.contains(key), qPrintable(key));
        }
        // Every column the target has is named, so a REPLACE resets none.
        const QStringList names = t.columnNames();
        // REPLACE removes the row of the same key and inserts a new one, so a column the statement
        // does not name would fall back to its default and lose what the target held. A column
        // added to the schema therefore has to be added to the list as well.
        for (const QString &key : std::as_const(present)) {
            if (key.section(QLatin1Char('|'), 0, 0) == t.table.toUpper())
                QVERIFY2(names.contains(key.section(QLatin1Char('|'), 1), Qt::CaseInsensitive), qPrintable(key));
        }
    }
}

// Fills the source's ABX with rows keyed 000001, 000002 and so on, all alike apart from the key.
void TestDatabaseImport::fillAbx(int count, const QString &obs)
{
    // seq_1_to_N is the server's built-in sequence table, here giving one row per number. The note
    // is put in before the count, so it must hold no marker such as %1 or %2, which the second arg
    // would replace.
    onSource(QStringLiteral("INSERT INTO ABX (ID_ABX, ID_EMP, ID_ASS, ID_MTB, DAT_A, OBS, TIP) "
                            "Select LPad(seq, 6, '0'), '00001', '00001', '001', '2024-01-02', %1, 'A' "
                            "From seq_1_to_%2")
                 .arg(SqlQuote(obs))
                 .arg(count));
}

// The same row counts as in statementBatchCuts, but now through a whole import with its default
// options, which must cut at 999 rows as well.
void TestDatabaseImport::statementsPerTable_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("statements");
    QTest::newRow("999") << 999 << 1;
    QTest::newRow("1000") << 1000 << 2;
    QTest::newRow("1998") << 1998 << 2;
    QTest::newRow("1999") << 1999 << 3;
}

void TestDatabaseImport::statementsPerTable()
{
    QFETCH(int, rows);
    QFETCH(int, statements);
    fillAbx(rows);
    RecordingSink sink;
    ImportOptions options;
    // Names the one table to copy, so the other tables of the list cost no time and cannot fail
    // the run.
    options.onlyTables = {QStringLiteral("ABX")};
    const ImportResult result = import(sink, options);
    QVERIFY2(result.completed(), qPrintable(result.detail));
    // The statement count is kept under the table's name as the list spells it.
    QCOMPARE(result.statements.value(QStringLiteral("ABX")), statements);
    QCOMPARE(scalar(dst(), QStringLiteral("Select Count(*) From ABX")), QString::number(rows));
}

void TestDatabaseImport::statementCutByPacketSize()
{
    // Long notes: 300 rows of about 4 KB each would fit one statement of 999
    // rows, but not a statement of at most 64 KB.
    fillAbx(300, QString(4000, QLatin1Char('n')) + QStringLiteral("çã"));
    // This sink serves two runs. The statements it recorded are therefore checked before the
    // second run adds its own.
    RecordingSink sink;
    ImportOptions options;
    options.onlyTables = {QStringLiteral("ABX")};
    // 65,536 bytes, well below the row limit: the size now decides the cuts, not the 999 rows.
    options.maxStatementBytes = 64 * 1024;
    ImportResult result = import(sink, options);
    QVERIFY2(result.completed(), qPrintable(result.detail));
    // About 4.1 KB a row: 16 rows to a statement.
    QCOMPARE(result.statements.value(QStringLiteral("ABX")), 19);
    // 18 statements of 16 rows carry 288 rows and a 19th the remaining 12. The sum shows that no
    // row was lost or sent twice at a cut.
    int rowsSent = 0;
    for (const auto &[rows, bytes] : std::as_const(sink.executed)) {
        QVERIFY(bytes <= 64 * 1024);
        QVERIFY(rows <= 16);
        rowsSent += rows;
    }
    QCOMPARE(rowsSent, 300);
    // Length counts bytes: 4000 letters plus two accented ones of two bytes each make 4004 a row,
    // 1,201,200 in all. A shortened or wrongly converted note would change the sum.
    QCOMPARE(scalar(dst(), QStringLiteral("Select Count(*), Sum(Length(OBS)) From ABX")),
             QStringLiteral("300|%1").arg(300 * 4004));

    // Without a bound, the server's own max_allowed_packet is the limit.
    const qint64 packet = scalar(dst(), QStringLiteral("Select @@max_allowed_packet")).toLongLong();
    // The limit for a statement has to stay below the packet size. For a packet of 1 MiB it is
    // 1,048,576 - 8,192 = 1,040,384 bytes.
    QVERIFY(StatementLimit(packet) < packet);
    QCOMPARE(StatementLimit(1024 * 1024), qint64(1024 * 1024 - 8192));
    // Zero stands for no bound of the caller's own. The 300 rows, about 1.2 MB, then go in one
    // statement, which needs a server whose max_allowed_packet is larger than that.
    options.maxStatementBytes = 0;
    // The rows are already in the target from the first run; they are replaced by key, so the copy
    // can simply be repeated.
    result = import(sink, options);
    QVERIFY2(result.completed(), qPrintable(result.detail));
    QCOMPARE(result.statements.value(QStringLiteral("ABX")), 1);
}

// Gives some tables one row each and leaves others empty, then compares the log of each table
// letter for letter.
void TestDatabaseImport::runLogLines()
{
    onSource(QStringLiteral("INSERT INTO AGD (ID_AGD, ID_USR, DAT) VALUES ('000007', '001', '2024-05-06')"));
    // The line for this row must show 03, the table's second key column, and not 000001.
    onSource(QStringLiteral("INSERT INTO CIPA_ELEITOS (ID_CIPA, ID_CIPA_ELEITOS, FUNCAO) VALUES ('000001', '03', 'x')"));
    onSource(QStringLiteral("INSERT INTO frd (DAT, DES) VALUES ('2024-12-25', 'Natal')"));
    // The log shows the form, FCID, for SEG_HIS, but the user, 002, for seg_usr just below.
    onSource(QStringLiteral("INSERT INTO SEG_HIS (ID_USR, ID_SEG_FRM, HIS) VALUES ('001', 'FCID', 'x')"));
    onSource(QStringLiteral("INSERT INTO seg_usr (ID_USR, ID_SEG_FRM) VALUES ('002', 'FCID')"));
    struct Expect {
        const char *table;
        QStringList lines;
    };
    // The spelling used up to place 16, without the circumflex; the line below has the one used
    // from place 17 on.
    const QString ok16 = QStringLiteral("Transferencia concluída com sucesso!");
    const QString ok = QStringLiteral("Transferência concluída com sucesso!");
    // An empty ABX gets its "Nenhum registro" line alone, whereas an empty CONS gets the success
    // line too. The row of ASS is not inserted above: 00000 comes with the schema. The date of frd
    // is shown day first.
    const QList<Expect> expected{
        {"ABX", {QStringLiteral("Nenhum registro na tabela ABX!")}},
        {"AGD", {QStringLiteral("Transferindo Registro... 000007 da tabela AGD."), ok16}},
        {"ASS", {QStringLiteral("Transferindo Registro... 00000 da tabela ASS."), ok16}},
        {"CIPA_ELEITOS", {QStringLiteral("Transferindo Registro... 03 da tabela ID_CIPA_ELEITOS."), ok}},
        {"CONS", {QStringLiteral("Nenhum registro na tabela CONS!"), ok}},
        {"frd", {QStringLiteral("Transferindo Registro... 25/12/2024 da tabela FRD."), ok}},
        {"SEG_HIS", {QStringLiteral("Transferindo Registro... FCID da tabela SEG_HIS."), ok}},
        {"seg_usr", {QStringLiteral("Transferindo Registro... 002 da tabela SEG_USR."), ok}},
    };
    for (const Expect &e : expected) {
        RecordingSink sink;
        ImportOptions options;
        options.onlyTables = {QString::fromLatin1(e.table)};
        const ImportResult result = import(sink, options);
        QVERIFY2(result.completed(), qPrintable(result.detail));
        QCOMPARE(sink.lines, e.lines);
    }
    // The whole list, in order, with the five tables left alone.
    RecordingSink sink;
    // Runs the whole list over tables the loop has partly copied already. The sink's lines then
    // belong to the last table alone, USR_GRU, which is empty and, like ABX, has no success line.
    QVERIFY(import(sink).completed());
    QCOMPARE(sink.tables.size(), 58);
    QCOMPARE(sink.tables.first(), QStringLiteral("ABX"));
    QCOMPARE(sink.lines, QStringList{QStringLiteral("Nenhum registro na tabela USR_GRU!")});
}

void TestDatabaseImport::awkwardValuesArriveUnchanged()
{
    // An older source keeps amounts with three decimals.
    onSource(QStringLiteral("ALTER TABLE AGD MODIFY SALARIO DECIMAL(15,3) NOT NULL DEFAULT 0"));
    // The backslash is doubled once for C++ and once for SQL, so a single one is stored. The Null
    // DH and the Null OBS are there to show that a date stays Null while a text does not.
    onSource(QStringLiteral("INSERT INTO AGD (ID_AGD, ID_USR, DH, DAT, HOR, CON, SALARIO, OBS) VALUES "
                            "('000001', '001', NULL, '2024-05-06', '09:05:00', 'D''Ávila \\\\ sala', 1234.567, NULL)"));
    // The text 'Jo`ão' carries the backtick that must become an accent. OBS ends in a backslash
    // followed by the letter n, two characters that must not turn into a line break.
    onSource(QStringLiteral("INSERT INTO CONS (ID_CONS, ID_ASS, PAC, ESP, DAT, HOR, OBS) VALUES "
                            "('000001', '00000', 'Jo`ão', 'Cl`ínica', NULL, NULL, 'nota ''1'' \\\\n')"));
    onSource(QStringLiteral("INSERT INTO TEL (ID_TEL, NOM, DAT, DAT_N, ID_USR) VALUES "
                            "('000001', 'Maria', '2024-01-01', '1980-07-09', '001')"));
    // This row exists in both databases from the start, so the change arrives only if the copy
    // overwrites the target's row.
    onSource(QStringLiteral("UPDATE ASS SET ID_REG = '007', ASS_APO = 'Sim' WHERE ID_ASS = '00000'"));
    onSource(QStringLiteral("INSERT INTO frd (DAT, DES) VALUES ('2024-12-25', 'Natal')"));
    onSource(QStringLiteral("INSERT INTO POR (ID_POR, DES, LIM) VALUES ('00001', 'Caixa', 1500.75)"));
    onSource(QStringLiteral("INSERT INTO ASS_PLC (ID_ASS, ID_PLC, VLR, DAT_I, OBS) VALUES "
                            "('00000', '00001', 99.90, '2023-02-01', 'desde fevereiro')"));
    onSource(QStringLiteral("INSERT INTO TMP_FIN (ID_USR, COD, ID_LAN_COB) VALUES ('001', 12, 'L000001')"));
    // A Latin-1 source keeps its accents.
    onSource(QStringLiteral("ALTER TABLE MTB CONVERT TO CHARACTER SET latin1"));
    // The ALTER touched the source alone: the target keeps its own character set, so the accents
    // have to pass through a conversion on the way.
    onSource(QStringLiteral("INSERT INTO MTB (ID_MTB, NOM) VALUES ('001', 'Demissão à pedido')"));

    RecordingSink sink;
    const ImportResult result = import(sink);
    QVERIFY2(result.completed(), qPrintable(result.detail));
    // The amount 1234.567 arrives as 1234.56 and the Null note as an empty text, while the Null
    // date and time stays Null. The time, sent unpadded, is read back as 09:05:00.
    QCOMPARE(rows(dst(), QStringLiteral("Select DH, DAT, HOR, CON, SALARIO, OBS From AGD")),
             QStringList{QStringLiteral("<null>|2024-05-06|09:05:00|D'Ávila \\ sala|1234.56|")});
    // The backticks of PAC and ESP have become acute accents, and the Null date and time are still
    // Null.
    QCOMPARE(rows(dst(), QStringLiteral("Select PAC, ESP, DAT, HOR, OBS From CONS")),
             QStringList{QStringLiteral("Jo´ão|Cl´ínica|<null>|<null>|nota '1' \\n")});
    QCOMPARE(scalar(dst(), QStringLiteral("Select DAT_N From TEL")), QStringLiteral("1980-07-09"));
    QCOMPARE(scalar(dst(), QStringLiteral("Select ID_REG, ASS_APO From ASS Where ID_ASS = '00000'")),
             QStringLiteral("007|Sim"));
    QCOMPARE(scalar(dst(), QStringLiteral("Select DAT From FRD")), QStringLiteral("2024-12-25"));
    QCOMPARE(scalar(dst(), QStringLiteral("Select LIM From POR")), QStringLiteral("1500.75"));
    QCOMPARE(scalar(dst(), QStringLiteral("Select VLR, DAT_I, OBS From ASS_PLC")),
             QStringLiteral("99.90|2023-02-01|desde fevereiro"));
    QCOMPARE(scalar(dst(), QStringLiteral("Select COD, ID_LAN_COB From TMP_FIN")), QStringLiteral("12|L000001"));
    QCOMPARE(scalar(dst(), QStringLiteral("Select NOM From MTB")), QStringLiteral("Demissão à pedido"));
}

void TestDatabaseImport::phonesOfTheOldWidthArrive()
{
    // A source from before the phones took 11 digits: its 10-character
    // columns go into ours whole, and ours takes a mobile.
    onSource(QStringLiteral("ALTER TABLE TEL MODIFY CEL VARCHAR(10) NOT NULL DEFAULT '', "
                            "MODIFY TEL VARCHAR(10) NOT NULL DEFAULT ''"));
    onSource(QStringLiteral("ALTER TABLE EMP MODIFY CEL VARCHAR(10) NOT NULL DEFAULT '', "
                            "MODIFY TEL VARCHAR(10) NOT NULL DEFAULT '', MODIFY FAX VARCHAR(10) NOT NULL DEFAULT ''"));
    // The numbers have exactly ten characters, the full width of the narrowed columns.
    onSource(QStringLiteral("INSERT INTO TEL (ID_TEL, NOM, CEL, TEL, ID_USR) VALUES "
                            "('000001', 'Maria', '3198888777', '3133334444', '001')"));
    onSource(QStringLiteral("INSERT INTO EMP (ID_EMP, NOM, CEL, TEL, FAX) VALUES "
                            "('00001', 'ACME', '1198765432', '1132345678', '1132345679')"));
    RecordingSink sink;
    const ImportResult result = import(sink);
    QVERIFY2(result.completed(), qPrintable(result.detail));
    QCOMPARE(rows(dst(), QStringLiteral("Select CEL, TEL From TEL")), QStringList{QStringLiteral("3198888777|3133334444")});
    // Limited to the inserted company, because EMP also holds the placeholder row 00000 of the
    // schema.
    QCOMPARE(rows(dst(), QStringLiteral("Select CEL, TEL, FAX From EMP Where ID_EMP = '00001'")),
             QStringList{QStringLiteral("1198765432|1132345678|1132345679")});
    // An 11-digit number written after the run shows that the target's column is still wide
    // enough: in strict mode a narrower one would refuse it.
    onTarget(QStringLiteral("UPDATE TEL SET CEL = '31988887777'"));
    QCOMPARE(scalar(dst(), QStringLiteral("Select CEL From TEL")), QStringLiteral("31988887777"));
}

// Copies the whole list and then compares all its tables row by row, so a column lost or changed
// in any of them shows up here.
void TestDatabaseImport::wholeRunMakesTargetEqualToSource()
{
    onSource(QStringLiteral("INSERT INTO CCX (ID_CCX, DES) VALUES ('001', 'Caixa novo'), ('002', 'Banco')"));
    // Key 001 exists on both sides with different texts and must take the source's; key 999 exists
    // in the target alone and must stay, since the import replaces rows and deletes none.
    onTarget(QStringLiteral("INSERT INTO CCX (ID_CCX, DES) VALUES ('001', 'Caixa antigo'), ('999', 'Só aqui')"));
    onSource(QStringLiteral("INSERT INTO ASS_DEP (ID_ASS, ID_DEP, NOM, DAT_N, ODOC) VALUES "
                            "('00000', '01', 'Zé d''Água', NULL, 'RG'), ('00000', '02', 'A\\\\B', '2001-02-03', '')"));
    onSource(QStringLiteral("INSERT INTO AGD (ID_AGD, ID_USR, DH, DAT, HOR, SALARIO) VALUES "
                            "('000002', '001', '2024-05-06 14:03:09', '2024-05-06', '14:00:00', 10.5)"));
    onSource(QStringLiteral("INSERT INTO COB_PRE (ID_COB_PRE, VLR, PLANO, INTERN2) VALUES ('000001', 12, 'P', 'I')"));
    onSource(QStringLiteral("UPDATE PAR SET DIA_UTIL = '0', LIMITE = 30, RODAPE = 'Rua 1º de Maio, 10'"));
    onSource(QStringLiteral("INSERT INTO TIP_COB (ID_TIP_COB, DES, TAM_NN) VALUES ('002', 'Carteira', 11)"));
    // Two identical rows on purpose: this table has no key, so nothing in the table itself would
    // tell them apart.
    onSource(QStringLiteral("INSERT INTO SEG_HIS (ID_USR, ID_SEG_FRM, HIS, DAT, HOR) VALUES "
                            "('001', 'FCID', 'Incluindo', '2024-01-01', '09:05:00'), "
                            "('001', 'FCID', 'Incluindo', '2024-01-01', '09:05:00')"));
    // 2500 rows need three statements, of 999, 999 and 502 rows, which is the count expected for
    // LAN below.
    onSource(QStringLiteral("INSERT INTO LAN (ID_LAN, VLR, DAT_E, HIS) "
                            "Select LPad(seq, 6, '0'), seq / 100, '2024-02-29', Concat('Lançamento ', seq) "
                            "From seq_1_to_2500"));
    // Bound values carry the raw bytes of the images, which a statement written as text would
    // first have to escape.
    QSqlQuery image(src());
    QVERIFY(image.prepare(QStringLiteral("INSERT INTO IMG (TAB, ID_TAB, JPG) VALUES (?, ?, ?)")));
    for (int i = 1; i <= 3; ++i) {
        image.bindValue(0, QStringLiteral("ASS"));
        // Pads the number to five digits, giving 00001 to 00003. The sizes in the next line come
        // to 37,000, 44,000 and 51,000 bytes.
        image.bindValue(1, QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')));
        image.bindValue(2, fakeJpeg(30000 + i * 7000, i));
        QVERIFY2(image.exec(), qPrintable(image.lastError().text()));
    }
    // An image the target holds for the same key is overwritten by the source's.
    onTarget(QStringLiteral("INSERT INTO IMG (TAB, ID_TAB, JPG) VALUES ('ASS', '00001', 'velha')"));

    RecordingSink sink;
    const ImportResult result = import(sink);
    QVERIFY2(result.completed(), qPrintable(result.detail));
    QCOMPARE(result.tablesCopied, 58);
    QCOMPARE(result.statements.value(QStringLiteral("LAN")), 3);
    // Three images, three statements: an image goes alone, although the three together are far
    // below 999 rows.
    QCOMPARE(result.statements.value(QStringLiteral("IMG")), 3);
    // The shown statement gives the size of the image in place of its bytes, here 30000 + 1 * 7000
    // = 37000.
    QCOMPARE(sink.imageStatements.first(),
             QStringLiteral("REPLACE INTO IMG (TAB,ID_TAB,JPG) VALUES\n('ASS', '00001', <imagem de 37000 bytes>);"));

    for (const ImportTable &t : ImportTables()) {
        const QString sourceRows = QStringLiteral("`%1`.%2").arg(m_source, t.table);
        const QString targetRows = QStringLiteral("`%1`.%2").arg(m_target, t.table);
        if (t.table == QLatin1String("IMG")) {
            // Images are compared by digest, so a failure prints short texts instead of binary
            // data.
            QCOMPARE(rows(dst(), QStringLiteral("Select TAB, ID_TAB, Md5(JPG) From %1 Order By 1, 2").arg(targetRows)),
                     rows(dst(), QStringLiteral("Select TAB, ID_TAB, Md5(JPG) From %1 Order By 1, 2").arg(sourceRows)));
            continue;
        }
        // A Null text arrives as an empty text.
        QStringList shown;
        // The columns are read from the source's table and used for both sides, in the table's own
        // order.
        for (const QString &c : rows(dst(), QStringLiteral("Select COLUMN_NAME, DATA_TYPE From information_schema.COLUMNS "
                                                           "Where TABLE_SCHEMA = %1 And TABLE_NAME = %2 "
                                                           "Order By ORDINAL_POSITION")
                                                .arg(SqlQuote(m_source), SqlQuote(t.table.toLower())))) {
            const QString name = c.section(QLatin1Char('|'), 0, 0);
            const QString type = c.section(QLatin1Char('|'), 1);
            // Applied to both sides of the comparison, so a Null text in the source equals the
            // empty text it became. Dates and numbers are compared as they are, and there a Null
            // must remain a Null.
            shown << ((type.contains(QLatin1String("char")) || type.contains(QLatin1String("text")))
                          ? QStringLiteral("IfNull(%1, '')").arg(name)
                          : name);
        }
        const QString columns = shown.join(QLatin1Char(','));
        // Except gives the source's rows that the target lacks, treating two Nulls as equal. It
        // drops duplicates as well, so it cannot notice a row copied too often or too seldom.
        const QStringList missing = rows(dst(), QStringLiteral("Select %1 From %2 Except Select %1 From %3")
                                                    .arg(columns, sourceRows, targetRows));
        QVERIFY2(missing.isEmpty(), qPrintable(t.table + QStringLiteral(": ") + missing.join(QLatin1Char('\n'))));
        // The same question the other way round: rows the target has and the source does not. CCX
        // is the one table where such a row, 999, is expected.
        const QStringList extra = rows(dst(), QStringLiteral("Select %1 From %2 Except Select %1 From %3")
                                                  .arg(columns, targetRows, sourceRows));
        if (t.table == QLatin1String("CCX"))
            QCOMPARE(extra, QStringList{QStringLiteral("999|Só aqui")});
        else
            QVERIFY2(extra.isEmpty(), qPrintable(t.table + QStringLiteral(": ") + extra.join(QLatin1Char('\n'))));
    }
    // Counted apart, because Except sees the two identical rows as one.
    QCOMPARE(scalar(dst(), QStringLiteral("Select Count(*) From SEG_HIS")), QStringLiteral("2"));
    QCOMPARE(scalar(dst(), QStringLiteral("Select DES From CCX Where ID_CCX = '001'")), QStringLiteral("Caixa novo"));
}

// A change may consist of several statements separated by "; ", which the test splits. Sent one at
// a time, each ALTER is noted and its table made anew afterwards.
void TestDatabaseImport::failedTableRollsBackAndStopsTheRun_data()
{
    QTest::addColumn<QString>("sourceChange");
    QTest::addColumn<QString>("detailPart");
    QTest::newRow("listed column dropped from the source")
        << QStringLiteral("ALTER TABLE cob_cb DROP COLUMN BAR") << QStringLiteral("BAR");
    // The first statement of 999 rows goes in before the refused value.
    QTest::newRow("value the target refuses in a later statement")
        << QStringLiteral("ALTER TABLE cob_cb MODIFY DOC VARCHAR(60) NOT NULL DEFAULT ''; "
                          "UPDATE cob_cb SET DOC = Repeat('9', 40) WHERE ID_COB_CB = '001200'")
        << QStringLiteral("DOC");
}

// Makes the run fail at cob_cb, place 23 of 58, with filled tables before and after it, and checks
// what became of each.
void TestDatabaseImport::failedTableRollsBackAndStopsTheRun()
{
    QFETCH(QString, sourceChange);
    QFETCH(QString, detailPart);
    onSource(QStringLiteral("INSERT INTO ABX (ID_ABX, ID_EMP, ID_ASS, ID_MTB, TIP) VALUES ('000001', '1', '1', '1', 'A')"));
    // 1500 rows make statements of 999 and 501 rows, so row 001200 is refused after the first
    // statement has already gone in.
    onSource(QStringLiteral("INSERT INTO cob_cb (ID_COB_CB, DOC, VLR) "
                            "Select LPad(seq, 6, '0'), 'novo', 5 From seq_1_to_1500"));
    onSource(QStringLiteral("INSERT INTO COB_CB_BX (ID_COB_CB_BX, ID_COB_CB) VALUES ('000001', '000001')"));
    onSource(QStringLiteral("INSERT INTO USR_GRU (ID_USR_GRU, DES) VALUES ('77', 'Grupo novo')"));
    for (const QString &statement : sourceChange.split(QStringLiteral("; ")))
        onSource(statement);
    // The first statement replaces this row, which has the same key. It must be back, with its old
    // text, once the table is rolled back.
    onTarget(QStringLiteral("INSERT INTO cob_cb (ID_COB_CB, DOC, VLR) VALUES ('000001', 'antigo', 1)"));
    const QStringList cobBefore = rows(dst(), QStringLiteral("Select * From cob_cb"));

    RecordingSink sink;
    const ImportResult result = import(sink);
    QCOMPARE(result.status, ImportStatus::TableFailed);
    QVERIFY(result.failedTable);
    QCOMPARE(result.failedTable->errorMessage(), QStringLiteral("Error ao transferir registros da tabela COB_CB!"));
    // The 22 tables placed before cob_cb. The failed one does not count.
    QCOMPARE(result.tablesCopied, 22);
    QVERIFY2(result.detail.contains(detailPart), qPrintable(result.detail));
    // The reason is also the last line of the log, where the user sees it.
    QCOMPARE(sink.lines.last(), result.detail);
    QCOMPARE(rows(dst(), QStringLiteral("Select * From cob_cb")), cobBefore);
    // Tables are committed one by one: ABX, finished earlier, keeps its row, while the two tables
    // checked next come after cob_cb and were never begun.
    QCOMPARE(scalar(dst(), QStringLiteral("Select Count(*) From ABX")), QStringLiteral("1"));
    QCOMPARE(scalar(dst(), QStringLiteral("Select Count(*) From COB_CB_BX")), QStringLiteral("0"));
    QCOMPARE(scalar(dst(), QStringLiteral("Select Count(*) From USR_GRU Where ID_USR_GRU = '77'")), QStringLiteral("0"));
}

// With no key to replace by, the copy has to count equal rows: it adds as many as the target
// lacks. In the first run that is two of 'Incluindo' and none of 'Sem data', 1 + 2 = 3; in the
// second it is none.
void TestDatabaseImport::keylessLogIsNotCopiedTwice()
{
    // The row without date and time needs a comparison that takes two Nulls as equal; an ordinary
    // one would miss the copy in the target and add another.
    onSource(QStringLiteral("INSERT INTO SEG_HIS (ID_USR, ID_SEG_FRM, ID_REG, ID_SEG_FAC, HIS, DAT, HOR) VALUES "
                            "('001', 'FCID', '00001', '1', 'Incluindo', '2024-01-01', '09:05:00'), "
                            "('001', 'FCID', '00001', '1', 'Incluindo', '2024-01-01', '09:05:00'), "
                            "('002', 'FEMP', '', '2', 'Sem data', NULL, NULL)"));
    // The target already holds the row without date: it is not added again.
    onTarget(QStringLiteral("INSERT INTO SEG_HIS (ID_USR, ID_SEG_FRM, ID_REG, ID_SEG_FAC, HIS, DAT, HOR) VALUES "
                            "('002', 'FEMP', '', '2', 'Sem data', NULL, NULL)"));
    ImportOptions options;
    options.onlyTables = {QStringLiteral("SEG_HIS")};
    RecordingSink sink;
    QVERIFY(import(sink, options).completed());
    const QString count = QStringLiteral("Select Count(*) From SEG_HIS");
    QCOMPARE(scalar(dst(), count), QStringLiteral("3"));
    // Rows are logged as they are read, so the row already present in the target has its line too,
    // though it is not added.
    QCOMPARE(sink.lines.size(), 4); // three row lines and the success line
    QVERIFY(import(sink, options).completed());
    QCOMPARE(scalar(dst(), count), QStringLiteral("3"));
    // Both equal rows are still there after the second run, neither merged into one nor doubled to
    // four.
    QCOMPARE(scalar(dst(), QStringLiteral("Select Count(*) From SEG_HIS Where HIS = 'Incluindo'")), QStringLiteral("2"));
}

// The second row stops the run at cob_cb, after ABX and CCX have been filled. Their statistics are
// expected all the same.
void TestDatabaseImport::statisticsOfTheFilledTablesAreGathered_data()
{
    QTest::addColumn<QString>("sourceChange");
    QTest::addColumn<int>("status");
    QTest::newRow("completed run") << QString() << int(ImportStatus::Completed);
    QTest::newRow("run stopped by a later table")
        << QStringLiteral("ALTER TABLE cob_cb DROP COLUMN BAR") << int(ImportStatus::TableFailed);
}

void TestDatabaseImport::statisticsOfTheFilledTablesAreGathered()
{
    QFETCH(QString, sourceChange);
    QFETCH(int, status);
    // The server's own recalculation held off, as in the seconds after a
    // bulk fill: only the run's own gathering brings the counts up to date.
    for (const char *table : {"ABX", "CCX", "cob_cb"})
        onTarget(QStringLiteral("ALTER TABLE %1 STATS_AUTO_RECALC=0").arg(QLatin1String(table)));
    fillAbx(300);
    onSource(QStringLiteral("INSERT INTO CCX (ID_CCX, DES) VALUES ('001', 'DINHEIRO'), ('002', 'CHEQUE')"));
    if (!sourceChange.isEmpty())
        onSource(sourceChange);
    // Reads the row count the server has stored for a table. Both names are put in lower case, so
    // the spelling of the list does not matter.
    const auto storedRows = [this](const char *table) {
        return scalar(dst(), QStringLiteral("Select n_rows From mysql.innodb_table_stats Where database_name = %1 "
                                            "And Lower(table_name) = Lower(%2)")
                                 .arg(SqlQuote(m_target), SqlQuote(QLatin1String(table))));
    };
    // Shows that the count really starts at zero; otherwise the values read after the run would
    // prove nothing.
    QCOMPARE(storedRows("ABX"), QStringLiteral("0"));

    RecordingSink sink;
    ImportOptions options;
    options.onlyTables = {QStringLiteral("ABX"), QStringLiteral("CCX"), QStringLiteral("cob_cb")};
    const ImportResult result = import(sink, options);
    QCOMPARE(int(result.status), status);
    // InnoDB estimates this number by sampling pages. The exact 300 can be expected because the
    // table is small; a much larger fill could make the comparison unsteady.
    QCOMPARE(storedRows("ABX"), QStringLiteral("300"));
    QCOMPARE(storedRows("CCX"), QStringLiteral("2"));
}

// The server answers, but the database asked for does not exist: the run must end before its first
// table.
void TestDatabaseImport::sourceConnectionRefused()
{
    RecordingSink sink;
    // A row that a copy would bring over, so the empty CCX at the end shows that nothing was
    // copied.
    onSource(QStringLiteral("INSERT INTO CCX (ID_CCX, DES) VALUES ('001', 'x')"));
    const ImportResult result = RunImport(TestDatabase::Settings(m_source + QStringLiteral("_naoexiste")),
                                          TestDatabase::Settings(m_target), sink);
    QCOMPARE(result.status, ImportStatus::SourceConnectionFailed);
    QVERIFY(!result.detail.isEmpty());
    QVERIFY(sink.tables.isEmpty());
    QCOMPARE(scalar(dst(), QStringLiteral("Select Count(*) From CCX")), QStringLiteral("0"));
    // The run's own connections are gone.
    for (const QString &name : QSqlDatabase::connectionNames())
        QVERIFY2(!name.startsWith(QLatin1String("ORBEX_IMPORT")), qPrintable(name));
}

// Says how many reads are cut, whether the server is away after the cut, and whether the table
// should be copied in the end.
void TestDatabaseImport::sourceReadCutByTheServer_data()
{
    QTest::addColumn<int>("cuts");
    QTest::addColumn<bool>("serverAway");
    QTest::addColumn<bool>("copied");
    // The reading goes again on a new session, as any reading of the program.
    QTest::newRow("once") << 1 << false << true;
    // The first read and its repetition are both cut, and the table fails: the reading is tried
    // again once, not without end.
    QTest::newRow("again on the new session") << 2 << false << false;
    // One cut is enough here, as there is no server on which to open the new session.
    QTest::newRow("server not back") << 1 << true << false;
}

// The server ends the import's session on the source while the rows of
// cob_cb travel: a table whose answer came cut is a lost connection, said
// as the program says it, never a column missing from the source; nothing
// of the table is copied.
void TestDatabaseImport::sourceReadCutByTheServer()
{
    QFETCH(int, cuts);
    QFETCH(bool, serverAway);
    QFETCH(bool, copied);
    onSource(QStringLiteral("INSERT INTO cob_cb (ID_COB_CB, DOC, VLR) "
                            "Select LPad(seq, 6, '0'), 'novo', 5 From seq_1_to_300"));
    onSource(QStringLiteral("INSERT INTO CCX (ID_CCX, DES) VALUES ('001', 'DINHEIRO')"));
    CommitRelay relay(qEnvironmentVariableIntValue("ORBEX_TEST_PORT"));
    ConnectionSettings source = TestDatabase::Settings(m_source);
    // Only the source goes through the relay. The target and the checks below keep their direct
    // way to the server.
    source.port = relay.port();
    // The text picks the read of cob_cb alone: that of CCX passes untouched, and COB_CB_BX does
    // not match because ORDER must follow the name.
    relay.cutNextSelect(2000, "FROM COB_CB ORDER", cuts, serverAway);
    RecordingSink sink;
    ImportOptions options;
    options.onlyTables = {QStringLiteral("CCX"), QStringLiteral("cob_cb"), QStringLiteral("COB_CB_BX")};
    const ImportResult result = RunImport(source, TestDatabase::Settings(m_target), sink, options);
    // Shows that the cuts took place, and as often as asked. Without it a relay that never cut
    // anything would let the first case pass.
    QCOMPARE(relay.cuts(), cuts);
    QCOMPARE(scalar(dst(), QStringLiteral("Select Count(*) From CCX")), QStringLiteral("1"));
    if (copied) {
        QVERIFY2(result.completed(), qPrintable(result.detail));
        QCOMPARE(scalar(dst(), QStringLiteral("Select Count(*) From cob_cb")), QStringLiteral("300"));
        return;
    }
    QCOMPARE(result.status, ImportStatus::TableFailed);
    QVERIFY(result.failedTable);
    QCOMPARE(result.failedTable->table, QStringLiteral("cob_cb"));
    // The message opens with the program's own sentence for a lost connection, taken from DbError
    // so that a new wording there needs no change here.
    QVERIFY2(result.detail.startsWith(DbError(DbFailure::ConnectionLost, QString()).sentence()),
             qPrintable(result.detail));
    // A cut answer must not be taken for a column that does not exist.
    QVERIFY2(!result.detail.contains(QStringLiteral("não existe")), qPrintable(result.detail));
    QCOMPARE(sink.lines.last(), result.detail);
    QCOMPARE(scalar(dst(), QStringLiteral("Select Count(*) From cob_cb")), QStringLiteral("0"));
    // CCX alone, copied before the failure; the run stops and does not go on to COB_CB_BX.
    QCOMPARE(result.tablesCopied, 1);
}

// The text marks the statement whose answer is cut. With ten rows to a batch, the key '000011'
// stands in the second one.
void TestDatabaseImport::targetSessionLostInsideTheTable_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QByteArray>("cutAt");
    // Batches of ten: the first went in, the second's answer never comes.
    QTest::newRow("second batch") << QStringLiteral("ABX") << QByteArray("'000011'");
    // The keyless log: its staged rows moved into the table.
    QTest::newRow("staged rows moved in") << QStringLiteral("SEG_HIS") << QByteArray("INSERT INTO SEG_HIS");
}

// The target's session goes in the middle of a table (the server undoes its
// transaction): the table failed and nothing of it is stored, said so; no
// statement of it went on alone on a new session.
void TestDatabaseImport::targetSessionLostInsideTheTable()
{
    QFETCH(QString, table);
    QFETCH(QByteArray, cutAt);
    // Both tables are filled whichever of them the data row names; onlyTables picks the one to
    // copy.
    fillAbx(30);
    onSource(QStringLiteral("INSERT INTO SEG_HIS (ID_USR, ID_SEG_FRM, ID_REG, ID_SEG_FAC, HIS, DAT, HOR) "
                            "Select '001', 'FCID', LPad(seq, 5, '0'), '1', 'Incluindo', '2024-01-01', '09:05:00' "
                            "From seq_1_to_30"));
    // The first batch, keys 000001 to 000010, replaces this row, so a batch that stayed stored
    // would show in the comparison at the end.
    onTarget(QStringLiteral("INSERT INTO ABX (ID_ABX, ID_EMP, ID_ASS, ID_MTB, TIP) VALUES ('000002', '9', '9', '9', 'A')"));
    onTarget(QStringLiteral("INSERT INTO SEG_HIS (ID_USR, ID_SEG_FRM, ID_REG, ID_SEG_FAC, HIS) "
                            "VALUES ('002', 'FEMP', '', '2', 'antigo')"));
    const QString all = QStringLiteral("Select * From %1").arg(table);
    // The target's rows before the run, read over a direct connection which the relay does not
    // touch.
    const QStringList before = rows(dst(), all);

    CommitRelay relay(qEnvironmentVariableIntValue("ORBEX_TEST_PORT"));
    ConnectionSettings target = TestDatabase::Settings(m_target);
    target.port = relay.port();
    relay.cutNextAnswerAfterPackets(0, cutAt);
    RecordingSink sink;
    ImportOptions options;
    // 30 rows make three batches, so the cut falls with one batch done and one still to come.
    options.maxRows = 10;
    options.onlyTables = {table};
    const ImportResult result = RunImport(TestDatabase::Settings(m_source), target, sink, options);
    QCOMPARE(relay.cuts(), 1);
    QCOMPARE(result.status, ImportStatus::TableFailed);
    QVERIFY(result.failedTable);
    QCOMPARE(result.failedTable->table, table);
    // The first line names the lost table and the cause follows on a new line.
    QVERIFY2(result.detail.startsWith(TableLostText(*result.failedTable) + QLatin1Char('\n')), qPrintable(result.detail));
    QVERIFY2(result.detail.contains(QStringLiteral("nenhum registro dela foi gravado")), qPrintable(result.detail));
    QCOMPARE(sink.lines.last(), result.detail);
    // A table that failed must not also be reported as transferred.
    QVERIFY(!sink.lines.contains(result.failedTable->successLine()));
    QCOMPARE(result.tablesCopied, 0);
    // Catches both kinds of damage: new rows left behind, and old rows that were replaced and not
    // restored.
    QCOMPARE(rows(dst(), all), before);
}

// The run sees the same in both cases, a COMMIT without an answer, but the server stored nothing
// in the first and all 30 rows in the second.
void TestDatabaseImport::commitAnswerLost_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("stored");
    QTest::newRow("commit lost on its way") << int(CommitRelay::Mode::LoseCommit) << QStringLiteral("0");
    QTest::newRow("answer lost after the commit") << int(CommitRelay::Mode::LoseCommitAnswer) << QStringLiteral("30");
}

// The answer to a table's COMMIT is lost: the table is neither copied nor
// left out as far as the run can tell, and it says just that, whichever way
// the server went.
void TestDatabaseImport::commitAnswerLost()
{
    QFETCH(int, mode);
    QFETCH(QString, stored);
    fillAbx(30);
    CommitRelay relay(qEnvironmentVariableIntValue("ORBEX_TEST_PORT"));
    ConnectionSettings target = TestDatabase::Settings(m_target);
    target.port = relay.port();
    // The table's own commit, not the numbering marks' raised before its rows.
    relay.loseOnlyAfter(QByteArrayLiteral("REPLACE INTO"));
    // The mode says which part is lost: the COMMIT before it reaches the server, or the answer
    // after the server has carried it out.
    relay.setMode(CommitRelay::Mode(mode));
    RecordingSink sink;
    ImportOptions options;
    options.maxRows = 10;
    options.onlyTables = {QStringLiteral("ABX")};
    const ImportResult result = RunImport(TestDatabase::Settings(m_source), target, sink, options);
    // A status of its own, apart from TableFailed, which would claim that nothing was stored.
    QCOMPARE(result.status, ImportStatus::TableUnconfirmed);
    QVERIFY(!result.completed());
    QVERIFY(result.failedTable);
    QCOMPARE(result.failedTable->table, QStringLiteral("ABX"));
    QVERIFY2(result.detail.startsWith(TableUnconfirmedText(*result.failedTable) + QLatin1Char('\n')),
             qPrintable(result.detail));
    // The sentence that no record was stored would be false in the second case, so it may appear
    // in neither.
    QVERIFY(!result.detail.contains(QStringLiteral("nenhum registro")));
    QCOMPARE(sink.lines.last(), result.detail);
    QVERIFY(!sink.lines.contains(result.failedTable->successLine()));
    // An unconfirmed table does not count as copied, not even when its 30 rows are there.
    QCOMPARE(result.tablesCopied, 0);
    // Read over the direct connection, this shows that the relay really brought about the two
    // different outcomes.
    QCOMPARE(scalar(dst(), QStringLiteral("Select Count(*) From ABX")), stored);
}

// The feed stands between the run and a display: it collects what the run reports and hands over,
// on take(), what is new since the last time.
void TestDatabaseImport::feedKeepsTheLatestLines()
{
    // Keeps the latest 3 log lines and the latest 2 rows of the statement being shown.
    ImportFeed feed(3, 2);
    const ImportTable &lan = *FindImportTable(QStringLiteral("LAN"));
    feed.tableStarted(*FindImportTable(QStringLiteral("ABX")));
    feed.logLine(QStringLiteral("of the first table"));
    // Starting a second table has to throw away the line logged for the first.
    feed.tableStarted(lan);
    feed.statementLine(QStringLiteral("REPLACE INTO LAN (ID_LAN) VALUES"));
    for (int i = 1; i <= 5; ++i) {
        feed.logLine(QString::number(i));
        feed.statementLine(QStringLiteral("('%1'),").arg(i));
        // Reports the rows read so far, not an increase: after the values 1 to 5 the feed must say
        // 5 and not 15.
        feed.rowsRead(i);
    }
    ImportFeed::News news = feed.take();
    QCOMPARE(news.place, 36);
    QCOMPARE(news.table, QStringLiteral("LAN"));
    QCOMPARE(news.rows, qint64(5));
    // Tells the display to empty its log before adding the new lines, because the table has
    // changed since the last take.
    QVERIFY(news.logCleared);
    // Five lines were logged and three are kept, so 1 and 2 are gone.
    QCOMPARE(news.logLines, (QStringList{QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")}));
    // The header line is always kept. Of the five rows the last two are shown, and the 3 before
    // them are replaced by their number.
    QCOMPARE(news.statement, QStringLiteral("REPLACE INTO LAN (ID_LAN) VALUES\n... (3 linhas anteriores)\n('4'),\n('5'),"));
    // Nothing new: nothing to show again.
    news = feed.take();
    QVERIFY(!news.logCleared);
    QVERIFY(news.logLines.isEmpty());
    QVERIFY(!news.statementChanged);
    // A refused statement is shown whole.
    feed.statementFailed(QStringLiteral("REPLACE INTO LAN (ID_LAN) VALUES\n('x');"));
    QCOMPARE(feed.take().statement, QStringLiteral("REPLACE INTO LAN (ID_LAN) VALUES\n('x');"));
}

using TableRows = QList<QPair<QString, qint64>>;

// Gives the tables with their row counts and the lines the summary must make of them.
void TestDatabaseImport::summaryWording_data()
{
    QTest::addColumn<TableRows>("tables");
    QTest::addColumn<QStringList>("lines"); // between the blank line and the completion line
    // A single table and a single row take the singular: "1 tabela copiada, 1 registro".
    QTest::newRow("one row, one table") << TableRows{{"TEL", 1}}
                                        << QStringList{"Resumo da importação: 1 tabela copiada, 1 registro.",
                                                       "  TEL: 1 registro"};
    // Tables the statements spell in lower case are named as stored.
    QTest::newRow("lower-case statements")
        << TableRows{{"cob_cb", 2}, {"LAN", 40000}, {"frd", 0}, {"cob_cb_ass", 0}}
        << QStringList{"Resumo da importação: 4 tabelas copiadas, 40.002 registros.", "  COB_CB: 2 registros",
                       "  LAN: 40.000 registros", "Tabelas vazias (2): FRD, COB_CB_ASS"};
}

// Builds the result by hand, as a run would leave it, and so needs no import.
void TestDatabaseImport::summaryWording()
{
    QFETCH(TableRows, tables);
    QFETCH(QStringList, lines);
    ImportResult result;
    result.tableRows = tables;
    result.tablesCopied = int(tables.size());
    // The total is summed from the rows of the tables: 2 + 40000 gives the 40.002 of the second
    // case, with a dot between the thousands.
    for (const auto &t : tables)
        result.rowsCopied += t.second;
    const QStringList summary = ImportSummary(result);
    QCOMPARE(summary.first(), QString());
    QCOMPARE(summary.last(), kImportCompletedMessage);
    // Leaves out the blank first line and the completion message at the end, both checked above.
    // What remains is the total, a line for each table with rows and, if there are any, one line
    // naming the empty tables.
    QCOMPARE(summary.mid(1, summary.size() - 2), lines);
}

QTEST_GUILESS_MAIN(TestDatabaseImport)
#include "tst_database_import.moc"
