// Throughput of a slip's codes by billing layout: our number, free field, bar
// code and typeable line for a million slips over the four layouts, beside
// the bare bar-code and typeable-line routines on the same inputs, in the
// same run. Usage: bench_slip_codes_by_layout [slips]
#include "ledger/engine/slip_codes_by_layout.h"
#include "common/slip_codes.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTextStream>
#include <ctime>
#include <vector>

namespace {

BillingTypeRow Type(int layout)
{
    BillingTypeRow t;
    t.situation = QStringLiteral("0");
    t.layout = QString::number(layout);
    t.bank = layout == 4 ? QStringLiteral("7560") : QStringLiteral("1049");
    t.currency = QStringLiteral("9");
    t.modality = QStringLiteral("1");
    t.emission = QStringLiteral("4");
    t.agreement = layout <= 2 ? QStringLiteral("12345678901") : QStringLiteral("123456");
    t.agreementDigit = QStringLiteral("7");
    t.agency = QStringLiteral("1234");
    t.wallet = QStringLiteral("1");
    t.ourNumberSize = QStringLiteral("16");
    t.sicobId = QStringLiteral("12");
    t.sitcsId = QStringLiteral("45");
    t.entityType = QStringLiteral("3");
    return t;
}

// Processor time of this thread: on a shared machine the wall clock mostly
// measures the other programs.
double CpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

struct Bare {
    QString bank, currency, factor, amount, freeField;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const qint64 count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toLongLong() : 1000000;

    // A pool of distinct slips, walked over and over: the four layouts, keys,
    // issue months, due dates over two cycles of the factor, amounts up to
    // 99.999.999,99.
    const int poolSize = 1 << 16;
    QRandomGenerator rng(1997);
    std::vector<SlipCodeRequest> requests(poolSize);
    std::vector<Bare> bare(poolSize);
    for (int i = 0; i < poolSize; ++i) {
        SlipCodeRequest &r = requests[size_t(i)];
        r.type = Type(1 + i % 4);
        r.activityCode = QStringLiteral("9420100");
        r.caller = SlipCaller::MemberBatch;
        r.sequence = QString::number(1 + rng.bounded(999999)).rightJustified(6, u'0');
        r.dueDate = kFirstSlipDueDate.addDays(rng.bounded(18000));
        r.issueDate = r.dueDate.addDays(-qint64(rng.bounded(366)));
        r.amount = Amount::fromCents(qint64(rng.bounded(quint64(10000000000ULL))));
        const SlipCodes codes = BuildSlipCodes(r);
        if (!codes.built()) {
            QTextStream(stderr) << "slip not built: " << codes.message << "\n";
            return 1;
        }
        bare[size_t(i)] = {r.type.bank.left(3), r.type.currency, codes.barCode.mid(5, 4), codes.barCode.mid(9, 10),
                           codes.freeField};
    }

    qint64 checksum = 0;
    double start = CpuSeconds();
    for (qint64 i = 0; i < count; ++i) {
        const SlipCodes codes = BuildSlipCodes(requests[size_t(i & (poolSize - 1))]);
        checksum += codes.typeableLine.at(46).unicode() + codes.ourNumber.size();
    }
    const double engineSeconds = CpuSeconds() - start;

    start = CpuSeconds();
    for (qint64 i = 0; i < count; ++i) {
        const Bare &b = bare[size_t(i & (poolSize - 1))];
        const QString barCode = BuildBarCode(b.bank, b.currency, b.factor, b.amount, b.freeField);
        const QString line = BarCodeToTypeableLine(barCode);
        checksum += line.at(46).unicode();
    }
    const double bareSeconds = CpuSeconds() - start;

    QTextStream out(stdout);
    out << count << " boletos, quatro leiautes (tempo de processador)\n";
    out << "  motor (nosso número, campo livre, código, linha): " << QString::number(engineSeconds, 'f', 3) << " s, "
        << QString::number(count / engineSeconds, 'f', 0) << " boletos/s\n";
    out << "  só código de barras e linha digitável:            " << QString::number(bareSeconds, 'f', 3) << " s, "
        << QString::number(count / bareSeconds, 'f', 0) << " boletos/s\n";
    out << "  razão motor / rotinas: " << QString::number(engineSeconds / bareSeconds, 'f', 2)
        << " (soma de controle " << checksum << ")\n";
    return 0;
}
