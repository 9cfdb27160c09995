// The usage files' lines by layout, their checks, the data lines of a file,
// the reported total and the log's name.
#include "billing/engine/usage_file.h"

#include <QtTest>

namespace {

// A line with `text` placed at 1-based column `at` (blanks before).
QString At(QString line, int at, const QString &text)
{
    // Pads with blanks up to the last column the text will fill, so the replace below overwrites
    // existing characters. An empty line with a ten-character text at column 57 grows to 56 + 10 =
    // 66 characters.
    if (line.size() < at - 1 + text.size())
        line = line.leftJustified(at - 1 + text.size(), QLatin1Char(' '));
    // Overwrites as many characters as the text has, so a field already placed further right keeps
    // its column. This lets a case change the code in front of a finished amount.
    line.replace(at - 1, text.size(), text);
    return line;
}

} // namespace

// Each `_data` slot fills the table for the slot named without that suffix, and Qt Test runs that
// slot once per row.
class TestUsageFile : public QObject {
    Q_OBJECT
private slots:
    void lines_data();
    void lines();
    void dataLines();
    void shortTotal_data();
    void shortTotal();
    void logName();
};

void TestUsageFile::lines_data()
{
    // State 0 is an accepted line, 1 a refused code and 2 a refused amount; the numbers are those
    // of the state in UsageLine cast to int.
    QTest::addColumn<int>("layout");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("amount");
    // The amount field takes columns 57 to 66 with four leading blanks, and the expected text
    // "125.50" shows that they are trimmed.
    const QString l0 = At(At(QString(), 1, QStringLiteral("123")), 57, QStringLiteral("    125.50"));
    QTest::newRow("layout 0: code with blanks") << 0 << l0 << 0 << "00123" << "125.50";
    QTest::newRow("layout 1 reads like 0") << 1 << l0 << 0 << "00123" << "125.50";
    QTest::newRow("layout 2") << 2 << At(At(QString(), 1, QStringLiteral("42")), 55, QStringLiteral("7.5"))
                              << 0 << "00042" << "7.5";
    // A longer code is not cut, and then names no member.
    QTest::newRow("layout 3, long code kept")
        << 3 << At(At(QString(), 1, QStringLiteral("0000000042")), 55, QStringLiteral("7.50")) << 0 << "0000000042"
        << "7.50";
    // Units take columns 65 to 76, cents 77 to 78 and the code starts at 125. The reader joins
    // units and cents with a point, leading zeros kept: "000000000123" and "45" give
    // "000000000123.45".
    QString l4 = At(QString(), 65, QStringLiteral("000000000123"));
    l4 = At(l4, 77, QStringLiteral("45"));
    l4 = At(l4, 125, QStringLiteral("00123"));
    QTest::newRow("layout 4: units and cents") << 4 << l4 << 0 << "00123" << "000000000123.45";
    QTest::newRow("layout 5 reads like 4") << 5 << l4 << 0 << "00123" << "000000000123.45";
    // Three characters replace the first three of l0, so the amount at column 57 is still read
    // although the code is refused.
    QTest::newRow("code with a letter") << 0 << At(l0, 1, QStringLiteral("12A")) << 1 << "" << "125.50";
    QTest::newRow("empty code") << 0 << At(QString(), 57, QStringLiteral("10.00")) << 1 << "" << "10.00";
    QTest::newRow("decimal comma") << 0 << At(At(QString(), 1, QStringLiteral("7")), 57, QStringLiteral("10,00"))
                                   << 2 << "00007" << "10,00";
    QTest::newRow("three decimals") << 0 << At(At(QString(), 1, QStringLiteral("7")), 57, QStringLiteral("1.005"))
                                    << 2 << "00007" << "1.005";
    QTest::newRow("minus") << 0 << At(At(QString(), 1, QStringLiteral("7")), 57, QStringLiteral("-1.00")) << 2
                           << "00007" << "-1.00";
    QTest::newRow("line too short for the amount") << 0 << QStringLiteral("7") << 2 << "00007" << "";
    // Columns 77 and 78 are blank here. The point is added all the same, so the text is "12." and
    // the amount is refused.
    QTest::newRow("layout 4 without cents") << 4 << At(At(QString(), 65, QStringLiteral("12")), 125, QStringLiteral("9"))
                                            << 2 << "00009" << "12.";
}

void TestUsageFile::lines()
{
    QFETCH(int, layout);
    QFETCH(QString, line);
    QFETCH(int, state);
    QFETCH(QString, code);
    QFETCH(QString, amount);
    const UsageLine u = ReadUsageLine(line, layout);
    QCOMPARE(int(u.state), state);
    QCOMPARE(u.amountText, amount);
    // Code and parsed amount are compared for accepted lines alone; the amount text is compared in
    // all states.
    if (state == 0) {
        QCOMPARE(u.memberCode, code);
        QCOMPARE(u.amount, Amount::fromSql(amount));
    }
    if (state != 0)
        QCOMPARE(line + UsageLineRefusal(u.state),
                 line + (state == 1 ? QStringLiteral(" - Código inválido") : QStringLiteral(" - Valor inválido")));
}

void TestUsageFile::dataLines()
{
    // The byte C7 is Ç in Latin-1, so the content is decoded as one byte per character and not as
    // UTF-8. CR LF and a bare LF both end a line, and the final break adds no empty line.
    const QByteArray text("A\r\nB\nC\xc7\r\n");
    QCOMPARE(UsageDataLines(text, 0), (QStringList{"A", "B", "C\u00c7"}));
    // Layout 4 drops the first line of the file, while layouts 0 and 2 keep it.
    QCOMPARE(UsageDataLines(text, 4), (QStringList{"B", "C\u00c7"}));
    QCOMPARE(UsageDataLines(QByteArray("A\nB"), 2), (QStringList{"A", "B"}));
    // Layout 5 on empty content gives an empty list, not one blank line.
    QCOMPARE(UsageDataLines(QByteArray(), 5), QStringList());
}

void TestUsageFile::shortTotal_data()
{
    QTest::addColumn<qint64>("cents");
    QTest::addColumn<QString>("text");
    QTest::newRow("two decimals") << qint64(12345) << "123,45";
    QTest::newRow("whole") << qint64(10000) << "100";
    QTest::newRow("one decimal") << qint64(50) << "0,5";
    QTest::newRow("zero") << qint64(0) << "0";
    // Zeros are dropped after the comma and no further: 10,00 becomes "10", not "1".
    QTest::newRow("ten") << qint64(1000) << "10";
}

void TestUsageFile::shortTotal()
{
    QFETCH(qint64, cents);
    QFETCH(QString, text);
    QCOMPARE(ShortAmountText(Amount::fromCents(cents)), text);
}

void TestUsageFile::logName()
{
    // Date and time parts are padded with zeros, so 9:07:03 is written 090703, and the extension
    // moves behind the stamp.
    QCOMPARE(UsageLogFileName(QStringLiteral("UTIL0325.TXT"), QDateTime(QDate(2025, 3, 5), QTime(9, 7, 3))),
             QStringLiteral("UTIL0325 - LOG 20250305-090703.TXT"));
}

QTEST_GUILESS_MAIN(TestUsageFile)
#include "tst_usage_file.moc"
