// Throughput of the slip codes: our number with its check digit, bar code and
// typeable line, the work a batch generation does for every slip.
#include "common/amount.h"
#include "common/slip_codes.h"
#include "common/text_utils.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const qint64 count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toLongLong() : 1000000;

    QElapsedTimer timer;
    timer.start();
    const QDate first(2025, 1, 2);
    qint64 checksum = 0;
    for (qint64 i = 0; i < count; ++i) {
        const QDate due = first.addDays(i % 400);
        const QString sequence = QString::number(i % 1000000);
        const int kind = int(i % 5) + 1;
        const QString base = OurNumberBase(kind, sequence, due);
        const QString ourNumber = base + (kind == 5 ? Mod11Digit3197(base) : Mod11Digit(base));
        const QString amount = BarCodeAmount(Amount::fromCents(1000 + i % 500000));
        // 25-digit free field: agency, account and our number, as the layouts do.
        const QString freeField = PadZeros(25, QStringLiteral("1234") + PadZeros(8, QString::number(i % 99999999))
                                                   + ourNumber.right(9)).right(25);
        const QString barCode = BuildBarCode(QStringLiteral("001"), QStringLiteral("9"), DueDateFactorText(due),
                                             amount, freeField);
        const QString line = BarCodeToTypeableLine(barCode);
        checksum += line.at(46).unicode() + barCode.at(4).unicode();
    }
    const double seconds = timer.nsecsElapsed() / 1e9;

    QTextStream out(stdout);
    out << count << " boletos em " << QString::number(seconds, 'f', 3) << " s: "
        << QString::number(count / seconds, 'f', 0) << " boletos/s (soma de controle " << checksum << ")\n";
    return 0;
}
