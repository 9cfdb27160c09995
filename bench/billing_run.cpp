// The billing run over many pre-billing templates with repricing on, beside
// the same slip inserts through the driver alone, one transaction each, in
// the same run.
//
//   bench_billing_run [TEMPLATES] [ROUNDS] [EARLIER] [pair]
//
// Runs against the server named by MYSQL_TCP_PORT (127.0.0.1, user root). It
// makes the database bench_billing_run from db/ (left in place afterwards),
// fills it with TEMPLATES templates (default 10000) of as many members, on a
// billing type with bar codes, with health-plan lines priced by age, runs the
// billing run over all of them, then deletes the slips and writes the same
// rows again with one plain insert per transaction. That round is repeated
// ROUNDS times (default 3) on templates written afresh, so each run reprices
// every template; each round prints both times and their ratio, the last
// line the median ratio. EARLIER (default 0) member slips of the same
// templates, due in earlier months, are written first and stay: the register
// of a union that has billed for years. Before each side is timed the
// server is left to finish cleaning up the rows the round before deleted
// (its purge): read while that goes on, the run's lookups pay for the
// deleted rows' index entries, and the inserts hardly do.
//
// With "pair", each round then bills the templates again as two runs of half
// the list each, one after the other, and (templates and slips written
// afresh) both at once, each run on a station of its own: it prints both
// times and their ratio (at once / one after the other), the last line the
// median, and how many units met the other run's lock or key.
#include "billing/engine/billing_run.h"
#include "common/db.h"
#include "common/sql.h"
#include "common/unit_of_work.h"
#include "ledger/engine/billing_document_writes.h"
#include "median.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <cstdio>
#include <memory>

namespace {

const QString kDatabase = QStringLiteral("bench_billing_run");

QString port()
{
    return qEnvironmentVariable("MYSQL_TCP_PORT");
}

bool shell(const QString &command)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(QStringLiteral("bash"), {QStringLiteral("-o"), QStringLiteral("pipefail"), QStringLiteral("-c"), command});
    if (!p.waitForFinished(-1) || p.exitCode() != 0) {
        std::fprintf(stderr, "failed: %s\n", qPrintable(command));
        return false;
    }
    return true;
}

QString scriptsDir()
{
    const QString fromEnv = qEnvironmentVariable("ORBEX_SOURCE_DIR");
    if (!fromEnv.isEmpty())
        return fromEnv + QStringLiteral("/scripts");
    return QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../../scripts")).absolutePath();
}

void run(const QString &sql)
{
    QSqlQuery q(MainDb());
    if (!q.exec(sql)) {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(q.lastError().text()), qPrintable(sql.left(300)));
        std::exit(1);
    }
}

void fillFixed()
{
    run(QStringLiteral("Insert Into PMV (ID_PMV, NOM) Values ('001', 'SINDICATO')"));
    run(QStringLiteral(
        "Insert Into TIP_COB (ID_TIP_COB, DES, TIPO, SIT, ID_PMV, CODCED, CODCED_DIG, BAN, AGE, ID_COB_MOE, "
        "ID_COB_MOD, EMI_BOL, TAM_NN, CARTEIRA, ID_SICOB, ID_SITCS, ID_TIPENT) Values "
        "('020', 'SICOB', '2', '0', '001', '12345678901', '', '1049', '1234', '9', '2', '9', 11, '', '', '', '')"));
    run(QStringLiteral("Insert Into CNV (ID_CNV, DES, ID_PLC, SIT) Values ('001', 'SAUDE', '00200', 'Ativo')"));
    QStringList bands;
    for (int start = 0, k = 1; start < 100; start += 5, ++k)
        bands << QStringLiteral("('001', '%1', 'Familiar', %2, %3, %4, %5)")
                     .arg(k, 3, 10, QLatin1Char('0'))
                     .arg(start)
                     .arg(start + 4)
                     .arg(100 + start * 3)
                     .arg(150 + start * 4);
    run(QStringLiteral("Insert Into CNV_TBL (ID_CNV, ID_CNV_TBL, PLANO, IDADE_I, IDADE_F, PRE_E, PRE_A) Values ")
        + bands.join(QStringLiteral(", ")));
}

// Waits (half a minute at most) until the server has purged the rows deleted
// so far.
void settle()
{
    for (int waited = 0; waited < 600; ++waited) {
        QSqlQuery q(MainDb());
        if (q.exec(QStringLiteral("Select Count From information_schema.INNODB_METRICS Where Name = "
                                  "'trx_rseg_history_len'"))
            && q.next() && q.value(0).toLongLong() == 0)
            return;
        QThread::msleep(50);
    }
    std::fprintf(stderr, "the server's purge did not finish in 30 s\n");
}

// The templates and their members, written afresh.
void fillTemplates(int count)
{
    run(QStringLiteral("Delete From COB_PRE"));
    run(QStringLiteral("Delete From ASS"));
    run(QStringLiteral("Start Transaction"));
    for (int i = 1; i <= count; i += 500) {
        QStringList members, templates;
        for (int k = i; k < i + 500 && k <= count; ++k) {
            const QString key = QStringLiteral("%1").arg(k, 5, 10, QLatin1Char('0'));
            members << QStringLiteral("('%1', '%1', 'ASSOCIADO %1', CURRENT_DATE, CURRENT_DATE, '00000', 'Sim', "
                                      "'Não', 'Não', 'Não', 'Sim', 'Feminino', '000000', '%2-03-01')")
                           .arg(key)
                           .arg(1930 + k % 80);
            templates << QStringLiteral("('%1', 'A', '001', '%2', '00200', '004', 'DOC', '2025-01-01', '2025-01-10', "
                                        "100.00, 150.00, '020', '%3', '1', 'Ativo', 'NÃO RECEBER', 'Mensalidade', "
                                        "'MULTA  DE  R$       2,00  APÓS  10/01/2025', 'JUROS  DE  R$       0,03  AO  "
                                        "DIA', '-1', 50.00, '00300', 0, '00000', 'Familiar', '%4', 'Familiar', "
                                        "'Enfermaria', '', '')")
                             .arg(k, 6, 10, QLatin1Char('0'))
                             .arg(key)
                             .arg(1 + k % 28, 2, 10, QLatin1Char('0'))
                             .arg(k % 2 ? QStringLiteral("Apartamento") : QStringLiteral("Enfermaria"));
        }
        run(QStringLiteral("INSERT INTO ASS (ID_ASS, MAT, NOM, DAT_C, DAT_F, ID_EMP, ASS_SIN, ASS_CLU, ASS_AUT, "
                           "ASS_APO, STRETCH, SEX, ID_CADGER, DAT_N) VALUES ")
            + members.join(QStringLiteral(", ")));
        run(QStringLiteral("Insert Into COB_PRE Values ") + templates.join(QStringLiteral(", ")));
    }
    run(QStringLiteral("Commit"));
}

// `count` slips of the templates a month each, due in the months before the
// run's, under the keys 1 to `count`.
void fillEarlierSlips(int count, int templates)
{
    if (count <= 0)
        return;
    run(QStringLiteral("Insert Into COB_CB (ID_COB_CB, TIP, ID_PMV, ID_EMPASS, ID_PLC, DAT_E, DAT_V, VLR, SLD, REF, "
                       "LOT, ID_TIP_COB) Select LPad(seq, 6, '0'), 'A', '001', LPad(1 + Mod(seq - 1, %2), 5, '0'), "
                       "'00200', DAT_V - Interval 20 Day, DAT_V, 150.00, 150.00, LPad(1 + Mod(seq - 1, %2), 6, '0'), "
                       "LPad(seq, 6, '0'), '020' From (Select seq, Date '2025-02-10' - Interval ((seq - 1) div %2) "
                       "Month As DAT_V From seq_1_to_%1) earlier")
            .arg(count)
            .arg(templates));
}

// Two runs, of the list's two halves, one after the other (`atOnce` false)
// or at once on two stations; milliseconds until both ended, or -1 when one
// wrote less than its half.
qint64 twoRuns(const BillingRunSettings &settings, const ConnectionSettings &connection, bool atOnce)
{
    const qsizetype half = settings.templateKeys.size() / 2;
    BillingRunSettings halves[2] = {settings, settings};
    halves[0].templateKeys = settings.templateKeys.mid(0, half);
    halves[1].templateKeys = settings.templateKeys.mid(half);
    int written[2] = {0, 0};
    const auto station = [&](int k) {
        const QString name = QStringLiteral("bench_station_%1").arg(k);
        {
            QSqlDatabase db = OpenConnection(name, connection);
            const BillingRunResult r = RunPreBilling(halves[k], {}, db);
            written[k] = r.written;
            if (r.written != halves[k].templateKeys.size())
                std::fprintf(stderr, "run %d stopped: %s\n", k, qPrintable(r.message));
        }
        CloseConnection(name);
        QSqlDatabase::removeDatabase(name);
    };
    QElapsedTimer timer;
    timer.start();
    if (atOnce) {
        std::unique_ptr<QThread> one(QThread::create(station, 0));
        std::unique_ptr<QThread> two(QThread::create(station, 1));
        one->start();
        two->start();
        one->wait();
        two->wait();
    } else {
        station(0);
        station(1);
    }
    const qint64 ms = timer.elapsed();
    return written[0] + written[1] == settings.templateKeys.size() ? ms : -1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 10000;
    const int rounds = argc > 2 ? qBound(1, QString::fromLatin1(argv[2]).toInt(), 99) : 3;
    const int earlier = argc > 3 ? qBound(0, QString::fromLatin1(argv[3]).toInt(), 900000) : 0;
    const bool pair = argc > 4 && QString::fromLatin1(argv[4]) == QLatin1String("pair");
    if (earlier + qint64(count) > 999999) {
        std::fprintf(stderr, "the earlier slips and the run's do not fit below key 999999\n");
        return 2;
    }
    if (port().isEmpty()) {
        std::fprintf(stderr, "set MYSQL_TCP_PORT to the server's port\n");
        return 2;
    }
    if (!shell(QStringLiteral("mariadb --no-defaults --protocol=tcp -h 127.0.0.1 -P %1 -u root -e 'DROP DATABASE IF "
                              "EXISTS %2'")
                   .arg(port(), kDatabase))
        || !shell(QStringLiteral("bash %1/db.sh load %2 %3 >/dev/null").arg(scriptsDir(), port(), kDatabase)))
        return 1;
    ConnectionSettings s;
    s.host = QStringLiteral("127.0.0.1");
    s.database = kDatabase;
    s.user = QStringLiteral("root");
    s.port = port().toInt();
    OpenConnection(kMainConnection, s);
    fillFixed();
    fillEarlierSlips(earlier, count);
    const QString runSlips = QStringLiteral(" Where ID_COB_CB > ")
                             + SqlQuote(QString::number(earlier).rightJustified(6, QLatin1Char('0')));

    BillingRunSettings settings;
    settings.month = 3;
    settings.yearText = QStringLiteral("2025");
    settings.reprice = true;
    settings.ageReference = QDate(2025, 3, 15);
    for (int k = 1; k <= count; ++k)
        settings.templateKeys << QStringLiteral("%1").arg(k, 6, 10, QLatin1Char('0'));
    QList<double> ratios;
    QList<double> pairRatios;
    for (int round = 1; round <= rounds; ++round) {
        fillTemplates(count);
        settle();
        QElapsedTimer timer;
        timer.start();
        const BillingRunResult result = RunPreBilling(settings, {});
        const qint64 runMs = timer.elapsed();
        if (result.written != count) {
            std::fprintf(stderr, "run wrote %d of %d slips: %s\n", result.written, count, qPrintable(result.message));
            return 1;
        }

        // The same rows through the driver alone.
        QStringList inserts;
        {
            QSqlQuery q
                = RunSql(QStringLiteral("Select * From COB_CB") + runSlips + QStringLiteral(" Order By ID_COB_CB"));
            while (q.next())
                inserts << BillingDocumentInsertStatement(BillingDocumentFromQuery(q));
        }
        run(QStringLiteral("Delete From COB_CB") + runSlips);
        settle();
        timer.restart();
        for (const QString &insert : std::as_const(inserts)) {
            run(QStringLiteral("Start Transaction"));
            run(insert);
            run(QStringLiteral("Commit"));
        }
        const qint64 plainMs = timer.elapsed();
        run(QStringLiteral("Delete From COB_CB") + runSlips);
        const double ratio = double(runMs) / qMax<qint64>(1, plainMs);
        ratios.push_back(ratio);
        std::printf("round %d: billing run, %d templates, repricing on: %lld ms (%.0f slips/s); plain inserts, one "
                    "transaction each: %lld ms (%.0f slips/s); ratio %.2f\n",
                    round, count, runMs, count * 1000.0 / qMax<qint64>(1, runMs), plainMs,
                    count * 1000.0 / qMax<qint64>(1, plainMs), ratio);
        std::fflush(stdout);
        if (!pair)
            continue;
        qint64 ms[2] = {0, 0};
        const UnitOfWorkRetries before = UnitOfWorkRetryCount();
        // One after the other first, then at once, the next round the other
        // way round: neither side always meets a server just cleaned up.
        for (int side = 0; side < 2; ++side) {
            const bool atOnce = (side + round) % 2 == 0;
            fillTemplates(count);
            settle();
            ms[atOnce] = twoRuns(settings, s, atOnce);
            if (ms[atOnce] < 0)
                return 1;
            run(QStringLiteral("Delete From COB_CB") + runSlips);
            settle();
        }
        const UnitOfWorkRetries after = UnitOfWorkRetryCount();
        const double pairRatio = double(ms[1]) / qMax<qint64>(1, ms[0]);
        pairRatios.push_back(pairRatio);
        std::printf("round %d: two runs of %d templates each: one after the other %lld ms, at once %lld ms; ratio "
                    "%.2f; %lld lock conflicts, %lld duplicate keys\n",
                    round, count / 2, ms[0], ms[1], pairRatio, after.lockConflicts - before.lockConflicts,
                    after.duplicateKeys - before.duplicateKeys);
        std::fflush(stdout);
    }
    if (pair)
        std::printf("median ratio two runs at once / one after the other over %d rounds: %.2f\n", rounds,
                    MedianOf(pairRatios));
    std::printf("median ratio run / plain inserts over %d rounds: %.2f\n", rounds, MedianOf(ratios));
    return 0;
}
