#include "support/report_items.h"

#include "common/report/barcode_i25.h"

QList<const BarcodeItem *> BarCodesOnPage(const ReportDocument &doc, int pageIndex)
{
    QList<const BarcodeItem *> codes;
    for (const ReportItem &item : doc.page(pageIndex).items)
        if (const auto *b = std::get_if<BarcodeItem>(&item))
            codes.append(b);
    return codes;
}

QString DecodeInterleaved2of5(const BarcodeItem &code)
{
    const std::vector<bool> &e = code.wide;
    if (e.size() < 7 || e[0] || e[1] || e[2] || e[3])
        return QStringLiteral("bad start");
    static const QList<QList<bool>> patterns = [] {
        QList<QList<bool>> p;
        for (int d = 0; d < 10; ++d) {
            const std::vector<bool> v = Interleaved2of5::DigitPattern(d);
            p.append(QList<bool>(v.begin(), v.end()));
        }
        return p;
    }();
    QString digits;
    size_t i = 4;
    while (i + 3 < e.size()) {
        QList<bool> bars, spaces;
        for (int k = 0; k < 5; ++k) {
            bars.append(e[i + 2 * k]);
            spaces.append(e[i + 2 * k + 1]);
        }
        const int a = patterns.indexOf(bars), b = patterns.indexOf(spaces);
        if (a < 0 || b < 0)
            return QStringLiteral("bad pair");
        digits += QString::number(a) + QString::number(b);
        i += 10;
    }
    if (e.size() - i != 3 || !e[i] || e[i + 1] || e[i + 2])
        return QStringLiteral("bad stop");
    return digits;
}
