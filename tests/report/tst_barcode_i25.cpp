// The slip bar code: Interleaved 2 of 5 elements of known inputs, and a
// painted code read back bar by bar from its pixels.
#include "common/report/band_report.h"
#include "common/report/barcode_i25.h"

#include <QPainter>
#include <QtTest>

namespace {

// The published digit table, as a reader of the code knows it.
const char *const kDigitPatterns[10] = {"nnwwn", "wnnnw", "nwnnw", "wwnnn", "nnwnw",
                                        "wnwnn", "nwwnn", "nnnww", "wnnwn", "nwnwn"};

QString asText(const std::vector<bool> &elements)
{
    QString out;
    for (bool wide : elements)
        out += wide ? QLatin1Char('w') : QLatin1Char('n');
    return out;
}

int digitOf(const QString &pattern)
{
    for (int d = 0; d < 10; ++d)
        if (pattern == QLatin1String(kDigitPatterns[d]))
            return d;
    return -1;
}

}

class tst_BarcodeI25 : public QObject {
    Q_OBJECT
private slots:
    void elements_data();
    void elements();
    void paintedCodeReadsBackAsItsDigits();
};

void tst_BarcodeI25::elements_data()
{
    QTest::addColumn<QString>("digits");
    QTest::addColumn<QString>("expected");

    // Start "nnnn", then each pair: first digit in the bars, second in the
    // spaces, element by element; stop "wnn".
    QTest::newRow("12") << "12" << "nnnn" "wnnwnnnnww" "wnn";
    QTest::newRow("90") << "90" << "nnnn" "nnwnnwwwnn" "wnn";
    QTest::newRow("odd count gets a leading zero") << "5" << "nnnn" "nwnnwwwnnn" "wnn";
    QTest::newRow("letters give no code") << "12a4" << "";
    QTest::newRow("blank gives no code") << "12 4" << "";
    QTest::newRow("empty") << "" << "";
}

void tst_BarcodeI25::elements()
{
    QFETCH(QString, digits);
    QFETCH(QString, expected);
    QCOMPARE(asText(Interleaved2of5::Elements(digits)), expected);
}

void tst_BarcodeI25::paintedCodeReadsBackAsItsDigits()
{
    // A slip's 44 digits with the default settings: narrow 0.29 mm, wide
    // three times that, 13 mm high.
    const QString digits = QStringLiteral("23797381200000150000904010000000022500123456");
    QCOMPARE(digits.size(), 44);
    Band band(20);
    const double width = band.barcode(QPointF(0, 0), digits);
    // 4 start + 22 pairs of 18 + 5 stop = 405 narrow bars.
    QCOMPARE(width, 405 * 0.29);
    ReportDocument doc(PageSetup{});
    PlaceBand(doc.addPage(), band, QPointF(1, 1));

    const auto &code = std::get<BarcodeItem>(doc.page(0).items.front());
    QCOMPARE(code.rect.height(), 13.0);
    QCOMPARE(code.narrow, 0.29);
    QCOMPARE(code.ratio, 3.0);

    // 100 pixels a millimetre: a narrow element is 29 pixels, a wide one 87.
    // Only a strip through the middle of the bars is drawn.
    const double k = 100;
    QImage strip(int((width + 2) * k), 4, QImage::Format_RGB32);
    strip.fill(Qt::white);
    {
        QPainter p(&strip);
        p.translate(0, -7 * k);
        doc.paintPage(p, 0, k);
    }
    QVERIFY(strip.pixelColor(int(0.5 * k), 1) == Qt::white); // quiet zone before the code

    QList<int> runs;
    QList<bool> dark;
    for (int x = 0; x < strip.width(); ++x) {
        const bool black = qGray(strip.pixel(x, 1)) < 128;
        if (!dark.isEmpty() && dark.last() == black)
            ++runs.last();
        else {
            runs.append(1);
            dark.append(black);
        }
    }
    // Drop the white margins around the code.
    QVERIFY(!dark.first() && !dark.last());
    runs = runs.mid(1, runs.size() - 2);
    dark = dark.mid(1, dark.size() - 2);
    QCOMPARE(runs.size(), 4 + 44 * 5 + 3);

    QString elements;
    for (qsizetype i = 0; i < runs.size(); ++i) {
        QCOMPARE(dark[i], i % 2 == 0); // bars and spaces alternate, a bar first
        const int w = runs[i];
        QVERIFY2((w >= 28 && w <= 30) || (w >= 86 && w <= 88), qPrintable(QString::number(w)));
        elements += w > 58 ? QLatin1Char('w') : QLatin1Char('n');
    }
    QCOMPARE(elements.left(4), QStringLiteral("nnnn"));
    QCOMPARE(elements.right(3), QStringLiteral("wnn"));

    QString decoded;
    for (int pair = 0; pair < 22; ++pair) {
        const QString body = elements.mid(4 + pair * 10, 10);
        QString bars, spaces;
        for (int e = 0; e < 10; ++e)
            (e % 2 ? spaces : bars) += body.at(e);
        decoded += QString::number(digitOf(bars)) + QString::number(digitOf(spaces));
    }
    QCOMPARE(decoded, digits);
}

QTEST_MAIN(tst_BarcodeI25)
#include "tst_barcode_i25.moc"
