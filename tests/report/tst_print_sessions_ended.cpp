// Prints of a long list while the server ends the sessions the print opened
// to read ahead (a restart, a network drop, an administrator's kill), at
// random moments, in the middle of a statement included; and the pass over a
// list's totals after a save, which reads on a session of its own too. Each
// case runs in a child process: a crash is a failed row, not a dead suite.
#include "common/amount.h"
#include "common/db.h"
#include "common/report/list_pages.h"
#include "common/report/list_sums_pass.h"
#include "common/sql.h"
#include "support/child_case.h"
#include "support/test_database.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSet>
#include <QSqlQuery>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <cstdio>
#include <memory>
#include <optional>
#include <thread>

namespace {

constexpr int kRows = 3000;
constexpr int kPrints = 8;
const QString kStatement = QStringLiteral("Select * From PAG\nOrder By NOM");
const QString kTiebreak = QStringLiteral("PAG.ID_PAG");

// How the server ends the print's sessions.
enum class Ending {
    AnyMoment,       // any session the print opened, at a random moment
    MidStatement,    // only while it runs a statement
    FirstTwoOfPrint, // the first two sessions of each print, and no more
    ClerkToo,        // any session, the clerk's own included, at a random moment
};

// A thread with a connection of its own, run until stopped.
class Station {
public:
    Station(QString name, std::function<void(const QSqlDatabase &)> turn)
        : m_name(std::move(name)), m_turn(std::move(turn))
    {
        m_thread = std::thread([this] { run(); });
        while (m_session.load() == 0 && !m_done.load())
            QThread::msleep(1);
    }
    ~Station() { stop(); }
    void stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    qint64 session() const { return m_session.load(); }
    // Read once stopped.
    QString failure() const { return m_failure; }

private:
    void run()
    {
        try {
            OpenConnection(m_name, TestDatabase::Settings(TestDatabase::SuiteName()));
            const QSqlDatabase db = QSqlDatabase::database(m_name, false);
            m_session = ServerSessionId(m_name);
            while (!m_stop)
                m_turn(db);
        } catch (const DbError &e) {
            m_failure = e.message();
        }
        m_done = true;
        CloseConnection(m_name);
        QSqlDatabase::removeDatabase(m_name);
    }
    QString m_name;
    std::function<void(const QSqlDatabase &)> m_turn;
    std::atomic<qint64> m_session{0};
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_done{false};
    QString m_failure;
    std::thread m_thread;
};

// The keys stored now, read again until an answer comes (the clerk's own
// session may be ended meanwhile).
QStringList StoredKeys()
{
    for (int attempt = 0;; ++attempt) {
        try {
            QSqlQuery q = RunSql(QStringLiteral("Select ID_PAG From PAG Order By ID_PAG"));
            QStringList keys;
            while (q.next())
                keys << q.value(0).toString();
            return keys;
        } catch (const DbError &) {
            if (attempt > 50)
                throw;
        }
    }
}

// The child: kPrints prints of the list (and a totals pass beside each) while
// a second station ends the print's sessions and, with `altering`, a third
// alters rows of the later groups. Exit code 0 when every print that
// completed printed every stored record once, in order, and its totals are
// the sums of its printed rows; a print may fail (said so) only when the
// clerk's own session is ended too.
int RunPrints(Ending ending, bool altering, quint32 seed)
{
    try {
        OpenConnection(kMainConnection, TestDatabase::Settings(TestDatabase::SuiteName()));
    } catch (const DbError &e) {
        std::fprintf(stderr, "cannot open: %s\n", qPrintable(e.message()));
        return 2;
    }
    const qint64 clerk = ending == Ending::ClerkToo ? 0 : ServerSessionId(kMainConnection);
    const QStringList keys = ReadListKeys(kStatement, kTiebreak);
    int whole = 0;
    int failed = 0;
    int tried = 0;
    std::atomic<int> allowance{ending == Ending::FirstTwoOfPrint ? 0 : 1 << 30};
    std::atomic<int> kills{0};
    QSet<qint64> seen;
    QRandomGenerator random(seed);
    std::atomic<qint64> alterer{0};

    std::unique_ptr<Station> other;
    if (altering) {
        other = std::make_unique<Station>(QStringLiteral("alterer"), [&, r = QRandomGenerator(seed + 1)](
                                                                         const QSqlDatabase &db) mutable {
            const QString key = keys.at(kRows / 3 + int(r.bounded(kRows - kRows / 3)));
            RunSql(QStringLiteral("Update PAG Set VLR = VLR + 1.01 Where ID_PAG = ") + SqlQuote(key), db);
            QThread::usleep(200 + r.bounded(800));
        });
        alterer = other->session();
    }
    Station killer(QStringLiteral("killer"), [&](const QSqlDatabase &db) {
        QString which = QStringLiteral("Select ID From information_schema.PROCESSLIST Where DB = Database() and "
                                       "ID <> Connection_Id() and ID <> %1 and ID <> %2")
                            .arg(clerk)
                            .arg(alterer.load());
        if (ending == Ending::MidStatement)
            which += QStringLiteral(" and COMMAND = 'Query'");
        QSqlQuery q = RunSql(which, db);
        QList<qint64> sessions;
        while (q.next())
            sessions << q.value(0).toLongLong();
        q = QSqlQuery();
        for (const qint64 session : sessions) {
            const bool known = seen.contains(session);
            if (ending == Ending::FirstTwoOfPrint && (known || allowance.load() <= 0))
                continue;
            seen.insert(session);
            if (ending == Ending::FirstTwoOfPrint)
                --allowance;
            // A session first seen is ended at once: a reopening is then cut
            // short as it sets its session up, as a server going down again
            // at once does; one seen before, at a random moment.
            if ((ending == Ending::AnyMoment && known) || ending == Ending::ClerkToo)
                QThread::usleep(random.bounded(3000));
            QSqlQuery kill(db);
            if (kill.exec(QStringLiteral("Kill Connection ") + QString::number(session)))
                ++kills;
        }
        QThread::usleep(ending == Ending::AnyMoment      ? 20
                        : ending == Ending::MidStatement ? 50
                        : ending == Ending::ClerkToo     ? 2000
                                                         : 300);
    });

    int status = 0;
    for (int print = 0; print < kPrints && status == 0; ++print) {
        ++tried;
        allowance = ending == Ending::FirstTwoOfPrint ? 2 : 1 << 30;
        // The pass a save starts over the list's totals, beside the print.
        QObject context;
        ListSumsPass sumsPass(kStatement, kTiebreak, keys, {QStringLiteral("Sum(VLR)")}, {{0, keys.mid(0, 50)}},
                              MainDb(), &context, [] {});
        std::optional<KeyedRowSource> source;
        QStringList read;
        QStringList printedKeys;
        Amount printed;
        qint64 counted = 0;
        try {
            // What the print reads before its first row may fail as well.
            source.emplace(kStatement, kTiebreak, keys, 250);
            KeyedRowSource &rows = *source;
            rows.SumAlong({QStringLiteral("Sum(VLR)")});
            rows.ReadAhead();
            while (rows.next()) {
                read << rows.value(QStringLiteral("ID_PAG")).toString();
                if (rows.Gone())
                    continue;
                printedKeys << read.last();
                printed += Amount::fromSql(rows.value(QStringLiteral("VLR")).toString());
                ++counted;
            }
        } catch (const DbError &e) {
            sumsPass.Wait();
            if (ending == Ending::ClerkToo && e.isServerAway()) {
                // Said so in one box: no short print.
                ++failed;
                continue;
            }
            std::fprintf(stderr, "print %d failed: %s\n", print, qPrintable(e.message()));
            status = 1;
            break;
        }
        // No station deletes a record here: a print holds every one stored.
        QStringList stored;
        try {
            stored = StoredKeys();
        } catch (const DbError &e) {
            std::fprintf(stderr, "print %d: the stored keys could not be read: %s\n", print,
                         qPrintable(e.message()));
            status = 2;
            break;
        }
        QStringList sortedPrinted = printedKeys;
        sortedPrinted.sort();
        if (sortedPrinted != stored) {
            std::fprintf(stderr, "print %d printed %lld records of the %lld stored\n", print,
                         qlonglong(printedKeys.size()), qlonglong(stored.size()));
            status = 1;
        }
        const std::optional<ListAggregates> sums = source->Sums();
        if (read != keys) {
            std::fprintf(stderr, "print %d read %lld rows, not the list's %lld in order\n", print,
                         qlonglong(read.size()), qlonglong(keys.size()));
            status = 1;
        } else if (!sums || sums->rows != counted
                   || Amount::fromSql(sums->values.value(0).toString()) != printed) {
            std::fprintf(stderr, "print %d: totals are not the sums of its printed rows\n", print);
            status = 1;
        }
        const ListSumsPass::Result &pass = sumsPass.Wait();
        if (!pass.ok && pass.error.isEmpty()) {
            std::fprintf(stderr, "print %d: the totals pass failed without saying why\n", print);
            status = 1;
        }
        if (pass.ok && pass.sums.rows != kRows) {
            std::fprintf(stderr, "print %d: the totals pass counted %lld of the %d stored\n", print,
                         qlonglong(pass.sums.rows), kRows);
            status = 1;
        }
        if (status == 0)
            ++whole;
    }
    killer.stop();
    if (other)
        other->stop();
    if (!killer.failure().isEmpty() || (other && !other->failure().isEmpty())) {
        std::fprintf(stderr, "a station failed: %s %s\n", qPrintable(killer.failure()),
                     qPrintable(other ? other->failure() : QString()));
        status = 2;
    }
    std::printf("sessions ended: %d; prints tried %d, completed whole %d, told failed %d, short %d\n", kills.load(),
                tried, whole, failed, tried - whole - failed);
    if (status == 0 && kills.load() == 0) {
        std::fprintf(stderr, "no session was ended\n");
        status = 3;
    }
    return status;
}

} // namespace

class TestPrintSessionsEnded : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void printsFinishWhenTheServerEndsTheirSessions_data();
    void printsFinishWhenTheServerEndsTheirSessions();
};

void TestPrintSessionsEnded::initTestCase()
{
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    TestDatabase::Exec(QStringLiteral("Create Table PAG (ID_PAG CHAR(6) NOT NULL, NOM VARCHAR(30) NOT NULL DEFAULT '', "
                                      "VLR DECIMAL(14,2) NOT NULL DEFAULT 0, PRIMARY KEY (ID_PAG)) ENGINE=InnoDB"));
    QStringList rows;
    for (int i = 0; i < kRows; ++i)
        rows << QStringLiteral("('%1', '%2', %3.%4)")
                    .arg(i * 7 + 1, 6, 10, QLatin1Char('0'))
                    .arg(QStringList{"MARIA", "JOSE", "ANA", "BIA"}.at(i % 4))
                    .arg(i % 997)
                    .arg(i % 100, 2, 10, QLatin1Char('0'));
    TestDatabase::Exec(QStringLiteral("Insert Into PAG Values ") + rows.join(QStringLiteral(", ")));
}

void TestPrintSessionsEnded::printsFinishWhenTheServerEndsTheirSessions_data()
{
    QTest::addColumn<QString>("childCase");
    QTest::newRow("sessions ended at any moment") << QStringLiteral("any 1 0");
    QTest::newRow("sessions ended at any moment, another station altering") << QStringLiteral("any 2 1");
    QTest::newRow("sessions ended in the middle of a statement") << QStringLiteral("mid 3 0");
    QTest::newRow("sessions ended in a statement, another station altering") << QStringLiteral("mid 4 1");
    QTest::newRow("the first two sessions of each print ended") << QStringLiteral("two 5 0");
    QTest::newRow("the first two of each print, another station altering") << QStringLiteral("two 6 1");
    QTest::newRow("the clerk's own sessions ended too") << QStringLiteral("clerk 7 0");
    QTest::newRow("the clerk's own sessions ended too, another station altering") << QStringLiteral("clerk 8 1");
}

void TestPrintSessionsEnded::printsFinishWhenTheServerEndsTheirSessions()
{
    QFETCH(QString, childCase);
    const ChildCase::Outcome outcome = ChildCase::Run(childCase, 240000);
    QVERIFY2(outcome.finished && !outcome.crashed && outcome.exitCode == 0, qPrintable(ChildCase::Describe(outcome)));
    // What the prints came to, for whoever runs the suite verbosely.
    qInfo().noquote() << outcome.output.trimmed().section(QLatin1Char('\n'), -1);
}

int main(int argc, char **argv)
{
    const QStringList child = ChildCase::Name().split(QLatin1Char(' '));
    if (child.size() == 3) {
        QCoreApplication app(argc, argv);
        const Ending ending = child.at(0) == QLatin1String("any")     ? Ending::AnyMoment
                              : child.at(0) == QLatin1String("mid")   ? Ending::MidStatement
                              : child.at(0) == QLatin1String("clerk") ? Ending::ClerkToo
                                                                      : Ending::FirstTwoOfPrint;
        const int status = RunPrints(ending, child.at(2) == QLatin1String("1"), child.at(1).toUInt());
        CloseConnection(kMainConnection);
        return status;
    }
    QCoreApplication app(argc, argv);
    TestPrintSessionsEnded test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_print_sessions_ended.moc"
