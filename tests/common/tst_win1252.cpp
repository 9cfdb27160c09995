/*
 * Checks the conversion between QString and Windows-1252 bytes in both directions, and the line
 * reading and writing built on it. Tables pin the encoding of single texts, including the '?' that
 * replaces what the code page lacks, and a loop over all byte values shows that decoding loses
 * nothing. Lines are written with CRLF but read with CRLF or a bare LF.
 */
#include "common/win1252.h"

#include <QBuffer>
#include <QTest>

class TestWin1252 : public QObject {
    Q_OBJECT

private slots:
    void encodes_data();
    void encodes();
    void everyByteSurvivesARoundTrip();
    void decodesTheHighRange();
    void writesLinesWithCrLf();
    void readsLines_data();
    void readsLines();
};

void TestWin1252::encodes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ascii") << "ORBEX.INI" << QByteArray("ORBEX.INI");
    // The literals are split because a hex escape swallows every hex digit after it: "\xFCe" would
    // be read as one escape.
    QTest::newRow("accents") << "Ação Cinqüenta Sábado" << QByteArray("A\xE7\xE3o Cinq\xFC" "enta S\xE1" "bado");
    QTest::newRow("euro") << "€ 5,00" << QByteArray("\x80 5,00");
    QTest::newRow("typographic quotes") << "“x” ‘y’" << QByteArray("\x93x\x94 \x91y\x92");
    QTest::newRow("dashes and ellipsis") << "–—…" << QByteArray("\x96\x97\x85");
    QTest::newRow("latin extras") << "ŠšŽžŒœŸƒ" << QByteArray("\x8A\x9A\x8E\x9E\x8C\x9C\x9F\x83");
    QTest::newRow("not in code page") << "中" << QByteArray("?");
    // The emoji is a surrogate pair, two QChars, yet must give one '?': four QChars become three
    // bytes.
    QTest::newRow("outside basic plane is one character") << "a\U0001F600b" << QByteArray("a?b");
    // Byte 0x80 already means the euro sign, so U+0080 has no byte of its own.
    QTest::newRow("control with a printable byte") << QString(QChar(0x80)) << QByteArray("?");
    // Byte 0x81 has no character in the code page; mapping it to U+0081 and back is what lets the
    // round trip below hold.
    QTest::newRow("unassigned byte kept") << QString(QChar(0x81)) << QByteArray("\x81");
}

void TestWin1252::encodes()
{
    QFETCH(QString, text);
    QTEST(ToWin1252(text), "bytes");
}

void TestWin1252::everyByteSurvivesARoundTrip()
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    const QString text = FromWin1252(all);
    QCOMPARE(text.size(), 256);
    QCOMPARE(ToWin1252(text), all);
}

void TestWin1252::decodesTheHighRange()
{
    QCOMPARE(FromWin1252(QByteArray("\x80\x99\xE9\xFF")), QStringLiteral("€™éÿ"));
    QCOMPARE(FromWin1252(QByteArray("\x8D")), QString(QChar(0x8D)));
}

void TestWin1252::writesLinesWithCrLf()
{
    QCOMPARE(ToWin1252Lines({QStringLiteral("São Paulo"), QString()}), QByteArray("S\xE3o Paulo\r\n\r\n"));
    QBuffer buffer;
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    QVERIFY(WriteWin1252Line(buffer, QStringLiteral("Recibo nº 1")));
    QVERIFY(WriteWin1252Line(buffer, QStringLiteral("fim")));
    QCOMPARE(buffer.data(), QByteArray("Recibo n\xBA 1\r\nfim\r\n"));
}

void TestWin1252::readsLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("crlf") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
    // A last line without a line end still counts as a line.
    QTest::newRow("lf and unterminated") << QByteArray("a\nJos\xE9") << QStringList{"a", "José"};
    QTest::newRow("empty lines kept") << QByteArray("\r\n\r\nx\r\n") << QStringList{"", "", "x"};
    // No bytes give no lines, not one empty line.
    QTest::newRow("empty file") << QByteArray() << QStringList{};
    QTest::newRow("lone cr inside a line") << QByteArray("a\rb\r\n") << QStringList{"a\rb"};
}

void TestWin1252::readsLines()
{
    QFETCH(QByteArray, bytes);
    QTEST(FromWin1252Lines(bytes), "lines");
}

QTEST_GUILESS_MAIN(TestWin1252)
#include "tst_win1252.moc"
