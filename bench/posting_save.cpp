// A single posting's save, as "Gravar" of the posting form makes it (its key
// from the series, the posting, one unit of work), beside the same rows
// inserted through the driver alone, one transaction each, in the same run.
//
//   bench_posting_save DATABASE [POSTINGS] [ROUNDS] [STATIONS] [STORED]
//
// DATABASE is an ORBEX database made by "scripts/db.sh load PORT DATABASE" on
// the server named by MYSQL_TCP_PORT (127.0.0.1, user root). Each round
// empties LAN and its numbering mark, then STATIONS stations (default 1),
// each a thread with a connection of its own, save POSTINGS postings
// (default 2000) between them at once; then the rows are deleted and the
// same rows inserted again by as many stations through the driver alone.
// Each round prints both times, their ratio and how many units met another
// station's lock (a deadlock, a lock wait) or a duplicate key; the last line
// gives the median ratio of ROUNDS rounds (default 3). STORED (default 0)
// postings, numbered from 000001, are stored first and stay under the
// rounds, which empty only what comes after them: the saves of a register
// of years, whose key index the series reads for its greatest number.
#include "common/db.h"
#include "common/unit_of_work.h"
#include "ledger/engine/posting_writes.h"
#include "median.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

QString g_database;

ConnectionSettings Settings()
{
    return {QStringLiteral("127.0.0.1"), g_database, QStringLiteral("root"), QString()};
}

PostingRecord Posting()
{
    PostingRecord p;
    p.type = QStringLiteral("D");
    p.folderId = QStringLiteral("001");
    p.counterpartyId = QStringLiteral("000001");
    p.accountId = QStringLiteral("00001");
    p.documentTypeId = QStringLiteral("001");
    p.document = QStringLiteral("NF 1");
    p.issueDate = QDate(2024, 1, 10);
    p.dueDate = QDate(2024, 1, 31);
    p.history = QStringLiteral("ALUGUEL");
    p.accounting = QStringLiteral("Sim");
    p.amount = Amount::fromCents(10000);
    p.balance = Amount::fromCents(10000);
    p.billingTypeId = QStringLiteral("001");
    return p;
}

// Runs `work(station, db)` on `stations` threads at once, each on a
// connection of its own; seconds until the last one ends.
double AtOnce(int stations, const std::function<void(int, const QSqlDatabase &)> &work)
{
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    std::vector<std::unique_ptr<QThread>> threads;
    for (int s = 0; s < stations; ++s)
        threads.emplace_back(QThread::create([&, s] {
            const QString name = QStringLiteral("station%1").arg(s);
            {
                QSqlDatabase db = OpenConnection(name, Settings());
                ++ready;
                while (!go)
                    QThread::yieldCurrentThread();
                work(s, db);
            }
            CloseConnection(name);
            QSqlDatabase::removeDatabase(name);
        }));
    for (auto &t : threads)
        t->start();
    while (ready < stations)
        QThread::msleep(1);
    QElapsedTimer t;
    t.start();
    go = true;
    for (auto &thread : threads)
        thread->wait();
    return t.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_posting_save DATABASE [POSTINGS] [ROUNDS] [STATIONS]\n");
        return 2;
    }
    g_database = QString::fromLocal8Bit(argv[1]);
    const int postings = argc > 2 ? qBound(1, std::atoi(argv[2]), 500000) : 2000;
    const int rounds = argc > 3 ? qBound(1, std::atoi(argv[3]), 50) : 3;
    const int stations = argc > 4 ? qBound(1, std::atoi(argv[4]), 32) : 1;
    const int stored = argc > 5 ? qBound(0, std::atoi(argv[5]), 999999 - postings) : 0;
    // What the rounds write and empty: the postings after the stored ones.
    const QString theRounds = QStringLiteral(" Where ID_LAN > '")
                              + QString::number(stored).rightJustified(6, QLatin1Char('0')) + QLatin1Char('\'');
    QList<double> ratios;
    try {
        OpenConnection(kMainConnection, Settings());
        RunSql(QStringLiteral("Delete From LAN"));
        if (stored > 0) {
            // One posting as the form saves it, copied under every number.
            PostingRecord p = Posting();
            p.key = QStringLiteral("000001");
            RunSql(PostingInsertStatement(p));
            QSqlQuery columns = RunSql(QStringLiteral(
                "Select Group_Concat(If(COLUMN_NAME = 'ID_LAN', 'Lpad(seq, 6, ''0'')', COLUMN_NAME) Order By "
                "ORDINAL_POSITION) From information_schema.COLUMNS Where TABLE_SCHEMA = Database() and TABLE_NAME = "
                "'LAN'"));
            columns.next();
            for (int from = 2; from <= stored; from += 100000)
                RunSql(QStringLiteral("Insert Into LAN Select ") + columns.value(0).toString()
                       + QStringLiteral(" From seq_%1_to_%2, (Select * From LAN Where ID_LAN = '000001') t")
                             .arg(from)
                             .arg(qMin(stored, from + 99999)));
            RunSql(QStringLiteral("Analyze Table LAN"));
        }
        for (int round = 1; round <= rounds; ++round) {
            RunSql(QStringLiteral("Delete From LAN") + theRounds);
            RunSql(QStringLiteral("Delete From ORBEX_NUMERACAO Where TAB = 'LAN'"));
            const UnitOfWorkRetries before = UnitOfWorkRetryCount();
            std::atomic<int> failed{0};
            const double saves = AtOnce(stations, [&](int s, const QSqlDatabase &db) {
                for (int i = s; i < postings; i += stations) {
                    try {
                        InsertInstallments(Posting(), InstallmentPlan{}, {}, db);
                    } catch (const DbError &e) {
                        if (failed++ == 0)
                            std::fprintf(stderr, "save refused: %s\n", qPrintable(e.message()));
                    }
                }
            });
            const UnitOfWorkRetries after = UnitOfWorkRetryCount();
            QStringList inserts;
            {
                QSqlQuery q = RunSql(QStringLiteral("Select ID_LAN, LOT From LAN") + theRounds
                                     + QStringLiteral(" Order By ID_LAN"));
                while (q.next()) {
                    PostingRecord p = Posting();
                    p.key = q.value(0).toString();
                    p.lot = q.value(1).toString();
                    inserts << PostingInsertStatement(p);
                }
            }
            RunSql(QStringLiteral("Delete From LAN") + theRounds);
            std::atomic<int> refused{0};
            const double bare = AtOnce(stations, [&](int s, const QSqlDatabase &db) {
                QSqlDatabase c = db;
                QSqlQuery q(c);
                for (qsizetype i = s; i < inserts.size(); i += stations) {
                    c.transaction();
                    if (!q.exec(inserts.at(i)) && refused++ == 0)
                        std::fprintf(stderr, "insert refused: %s\n", qPrintable(q.lastError().text()));
                    c.commit();
                }
            });
            ratios << saves / bare;
            std::printf("round %d, %d station(s): %lld postings saved in %.2f s (%d refused; %lld lock conflicts, "
                        "%lld duplicate keys); bare inserts in %.2f s; ratio %.2f\n",
                        round, stations, static_cast<long long>(inserts.size()), saves, int(failed),
                        after.lockConflicts - before.lockConflicts, after.duplicateKeys - before.duplicateKeys, bare,
                        saves / bare);
            std::fflush(stdout);
        }
        RunSql(QStringLiteral("Delete From LAN") + theRounds);
    } catch (const DbError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    std::printf("median ratio %.2f\n", MedianOf(ratios));
    return 0;
}
