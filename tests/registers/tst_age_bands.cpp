// Age bands of a price table: which new or altered band collides with the
// bands already in the same agreement and plan kind.
#include "registers/age_bands.h"

#include <QtTest>

namespace {

// "001:00-18 002:19-23" -> the bands with those keys and ages.
QList<AgeBand> bandsOf(const QString &text)
{
    // Builds a test list from compact text. An item splits at ':' into key and ages, and the ages
    // split at '-', so "001:00-18" becomes key "001" with ages 0 and 18.
    QList<AgeBand> bands;
    // Skipping empty parts makes an empty text give an empty list, as the row without stored bands
    // needs. Otherwise "" would yield one band with an empty key and ages 0 to 0.
    for (const QString &item : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList keyAndAges = item.split(QLatin1Char(':'));
        const QStringList ages = keyAndAges.value(1).split(QLatin1Char('-'));
        bands.append({keyAndAges.value(0), ages.value(0).toInt(), ages.value(1).toInt()});
    }
    return bands;
}

} // namespace

class TestAgeBands : public QObject {
    Q_OBJECT
private slots:
    void firstOverlap_data();
    void firstOverlap();
    void inverted_data();
    void inverted();
};

void TestAgeBands::firstOverlap_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("band");     // key (empty for a new item) and ages
    QTest::addColumn<QString>("conflict"); // key of the band it collides with; empty: it fits

    const QString two = QStringLiteral("001:00-18 002:19-23");
    // Both ends of a band count as covered. Age 18 is the last of 001, and 18-25 also covers 002,
    // so the expected 001 is the earlier of two collisions.
    QTest::newRow("first age inside another band") << two << ":18-25" << "001";
    QTest::newRow("last age inside another band") << "002:19-23" << ":10-20" << "002";
    QTest::newRow("adjacent band fits") << two << ":24-28" << "";
    QTest::newRow("starting on a last age") << two << ":23-40" << "002";
    QTest::newRow("encloses a band") << "002:19-23" << ":10-30" << "002";
    QTest::newRow("encloses two, first found") << two << ":00-99" << "001";
    QTest::newRow("inside a band") << "003:40-50" << ":42-45" << "003";
    QTest::newRow("same band") << two << ":19-23" << "002";
    QTest::newRow("one-age band on an end") << two << ":18-18" << "001";
    QTest::newRow("one-age band in a gap") << "001:00-18 003:20-30" << ":19-19" << "";
    QTest::newRow("no bands yet") << "" << ":00-99" << "";
    // The candidate has the key of a stored band, so that band is not held against it: 19-24 would
    // otherwise collide with its own old 19-23.
    QTest::newRow("altered item left out") << two << "002:19-24" << "";
    QTest::newRow("altered item still collides") << two << "002:18-24" << "001";
    QTest::newRow("altered item grown round a band") << "001:00-18 002:19-23 003:40-50" << "002:19-60" << "003";
}

void TestAgeBands::firstOverlap()
{
    QFETCH(QString, stored);
    QFETCH(QString, band);
    QFETCH(QString, conflict);
    const QList<AgeBand> candidate = bandsOf(band);
    // A failed QCOMPARE returns from the function, so first() below is not reached with an empty
    // list.
    QCOMPARE(candidate.size(), 1);
    const std::optional<AgeBand> found = FirstOverlap(candidate.first(), bandsOf(stored));
    QCOMPARE(found ? found->key : QString(), conflict);
}

void TestAgeBands::inverted_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<bool>("inverted");
    QTest::newRow("ordered") << 0 << 18 << false;
    // Equal ages make a valid band of one age; a last age below the first is what counts as
    // inverted.
    QTest::newRow("one age") << 24 << 24 << false;
    QTest::newRow("inverted") << 30 << 20 << true;
}

void TestAgeBands::inverted()
{
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(bool, inverted);
    QCOMPARE(IsInverted({QString(), first, last}), inverted);
}

QTEST_APPLESS_MAIN(TestAgeBands)
#include "tst_age_bands.moc"
