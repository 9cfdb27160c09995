// Speed of the cash flow: a year of postings and settlements, the analytic
// settled cash flow and the open cash flow by account, each from its options
// to the rows read back from TMP_FIN, beside its four statements run alone
// through the driver (every value of every row read).
//
//   bench_cash_flow DATABASE [POSTINGS] [SETTLEMENTS] [RUNS]
//
// DATABASE is a fresh ORBEX database (scripts/db.sh load PORT DATABASE) on
// the server named by MYSQL_TCP_PORT (127.0.0.1, user root); its postings,
// settlements, folders, accounts, registers and holders are replaced with
// POSTINGS postings (default 100000) over 2024 and SETTLEMENTS settlements
// (default 80000). Each way runs RUNS times (default 5) after a warm-up; the
// medians and their ratio are printed.
#include "finance_reports/engine/cash_flow.h"

#include "common/db.h"
#include "median.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cstdio>

namespace {

void insertMany(const QString &head, int count, const std::function<QString(int)> &row)
{
    for (int start = 0; start < count; start += 2000) {
        QString sql = head;
        for (int i = start; i < std::min(count, start + 2000); ++i)
            sql += (i == start ? QString() : QStringLiteral(", ")) + row(i);
        RunSql(sql);
    }
}

QString code(int value, int width)
{
    return QStringLiteral("'%1'").arg(value, width, 10, QLatin1Char('0'));
}

QString day(int dayOfYear)
{
    return QLatin1Char('\'') + QDate(2024, 1, 1).addDays(dayOfYear % 366).toString(Qt::ISODate) + QLatin1Char('\'');
}

QString cents(qint64 c)
{
    return QStringLiteral("%1.%2").arg(c / 100).arg(c % 100, 2, 10, QLatin1Char('0'));
}

void fill(int postings, int settlements)
{
    for (const char *table : {"LAN_BX", "LAN", "PMV", "PLC", "CADGER", "POR", "TMP_FIN"})
        RunSql(QStringLiteral("Delete From ") + QLatin1String(table));
    MainDb().transaction();
    insertMany(QStringLiteral("Insert Into PMV (ID_PMV, NOM) Values "), 20,
               [](int i) { return QStringLiteral("(%1, 'PASTA %2')").arg(code(i + 1, 3)).arg(i % 15); });
    insertMany(QStringLiteral("Insert Into PLC (ID_PLC, DES, CNT) Values "), 60, [](int i) {
        return QStringLiteral("(%1, 'CONTA %2', %3)").arg(code(i + 1, 5)).arg(i).arg(code(i + 1, 11));
    });
    insertMany(QStringLiteral("Insert Into CADGER (ID_CADGER, NOM) Values "), 300,
               [](int i) { return QStringLiteral("(%1, 'FORNECEDOR %2')").arg(code(i + 1, 6)).arg(i); });
    insertMany(QStringLiteral("Insert Into POR (ID_POR, DES, SLD) Values "), 6,
               [](int i) { return QStringLiteral("(%1, 'BANCO %2', 'Sim')").arg(code(i + 1, 5)).arg(i); });
    quint32 seed = 4711;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    QList<qint64> value(postings), settled(postings);
    for (int i = 0; i < postings; ++i) {
        value[i] = 100 + (next() >> 8) % 500000;
        // Every third settled posting is settled in part.
        settled[i] = i < settlements ? (i % 3 == 0 ? value[i] / 2 : value[i]) : 0;
    }
    insertMany(QStringLiteral("Insert Into LAN (ID_LAN, TIP, ID_PMV, ID_CADGER, ID_PLC, DOC, DAT_V, HIS, CTB, VLR, "
                              "SLD, VLR_BX) Values "),
               postings, [&](int i) {
                   return QStringLiteral("(%1, '%2', %3, %4, %5, 'NF %6', %7, 'Histórico do lançamento %6', '%8', "
                                         "%9, %10, %11)")
                       .arg(code(i + 1, 6), i % 2 ? QStringLiteral("D") : QStringLiteral("C"), code(1 + i % 20, 3),
                            code(1 + i % 300, 6), code(1 + i % 60, 5))
                       .arg(i)
                       .arg(day(i * 7 % 366), i % 10 ? QStringLiteral("Não") : QStringLiteral("Sim"),
                            cents(value[i]), cents(value[i] - settled[i]), cents(settled[i]));
               });
    insertMany(QStringLiteral("Insert Into LAN_BX (ID_LAN_BX, ID_LAN, ID_POR, DAT_B, VLR_B, VLR_S) Values "),
               settlements, [&](int i) {
                   return QStringLiteral("(%1, %2, %3, %4, %5, %5)")
                       .arg(code(i + 1, 6), code(i + 1, 6), code(1 + i % 6, 5), day(i * 7 % 366 + i % 5),
                            cents(settled[i]));
               });
    MainDb().commit();
}

// The four statements alone: run and every value of every row read.
void statementsAlone(const CashFlowOptions &o)
{
    const CashFlowStatements st = BuildCashFlowStatements(o);
    for (const QString &sql : {st.creditDetails, st.creditTotals, st.debitDetails, st.debitTotals}) {
        QSqlQuery q = RunSql(sql);
        const int columns = q.record().count();
        while (q.next())
            for (int c = 0; c < columns; ++c)
                q.value(c);
    }
}

void compare(const char *name, const CashFlowOptions &o, int runs)
{
    QList<double> alone, whole;
    qsizetype rows = 0;
    QElapsedTimer t;
    for (int run = 0; run <= runs; ++run) {
        double a = 0, w = 0;
        auto runAlone = [&] {
            t.restart();
            statementsAlone(o);
            a = t.nsecsElapsed() / 1e6;
        };
        auto runWhole = [&] {
            t.restart();
            rows = BuildCashFlow(o).rows.size();
            w = t.nsecsElapsed() / 1e6;
        };
        // Each way goes first every other round.
        if (run % 2) {
            runWhole();
            runAlone();
        } else {
            runAlone();
            runWhole();
        }
        if (run > 0) { // the first round only warms the server's caches
            alone << a;
            whole << w;
        }
    }
    const double ma = MedianOf(alone), mw = MedianOf(whole);
    std::printf("%s: %lld scratch rows, median of %d runs\n", name, qlonglong(rows), runs);
    std::printf("  four statements alone:        %9.1f ms\n", ma);
    std::printf("  cash flow to rows read back:  %9.1f ms\n", mw);
    std::printf("  ratio cash flow/statements:   %9.2f\n", mw / ma);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_cash_flow DATABASE [POSTINGS] [SETTLEMENTS] [RUNS]\n");
        return 2;
    }
    const QString database = QString::fromLocal8Bit(argv[1]);
    const int postings = argc > 2 ? std::max(100, atoi(argv[2])) : 100000;
    const int settlements = argc > 3 ? std::clamp(atoi(argv[3]), 0, postings) : 80000;
    const int runs = argc > 4 ? std::max(1, atoi(argv[4])) : 5;
    try {
        OpenConnection(kMainConnection, {QStringLiteral("127.0.0.1"), database, QStringLiteral("root"), QString()});
        QElapsedTimer t;
        t.start();
        fill(postings, settlements);
        std::printf("filled %d postings and %d settlements in %.1f s\n", postings, settlements, t.nsecsElapsed() / 1e9);

        CashFlowOptions o;
        o.userId = QStringLiteral("001");
        o.start = QDate(2024, 1, 1);
        o.end = QDate(2024, 12, 31);
        o.mode = CashFlowMode::Settled;
        compare("analytic, settled", o, runs);
        o.mode = CashFlowMode::Open;
        o.grouping = CashFlowGrouping::Account;
        compare("synthetic by account, open", o, runs);
    } catch (const DbError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
