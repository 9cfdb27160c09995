// The count of members by age bands: members without a birth date, bands
// opened as members reach them, members in a gap or above the highest band,
// and a member younger than several bands.
#include "billing/engine/age_band_count.h"

#include <QtTest>

// Lets the list travel through a test data column, which stores its values as QVariant. The macro
// must stay outside any namespace.
Q_DECLARE_METATYPE(QList<CountedMember>)

namespace {

// A negative age stands for no birth date; 0 is a real age and falls in the lowest band.
CountedMember M(const char *name, int age = -1)
{
    return {QString::fromLatin1(name), age < 0 ? std::nullopt : std::optional<int>(age)};
}

// Bands from the highest down, with a gap between 30 and 39.
const QList<CountBand> kBands = {{59, 120}, {39, 58}, {19, 29}, {0, 18}};

} // namespace

class TestAgeBandCount : public QObject {
    Q_OBJECT
private slots:
    void walk_data();
    void walk();
};

// Members are listed as the count expects them: those without a birth date first, then from the
// oldest to the youngest.
void TestAgeBandCount::walk_data()
{
    QTest::addColumn<QList<CountedMember>>("members");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("total");
    QTest::newRow("nobody without a birth date")
        << QList<CountedMember>{M("A", 60), M("B", 45)}
        << QStringList{"Sem data de Nascimento >>>  0", "", "Idade de 59 até 120 >>>  1", "",
                       "Idade de 39 até 58 >>>  1", "", "Total de Conveniados verificados >>>  2", ""}
        << 2;
    // From 70 to 10 the walk passes over 39-58 and 19-29, which get no line, not even one with 0.
    // The total of 4 includes the two without a birth date.
    QTest::newRow("without birth date first, then one younger than several bands")
        << QList<CountedMember>{M("X"), M("Y"), M("A", 70), M("B", 10)}
        << QStringList{"SDN - X", "SDN - Y", "Sem data de Nascimento >>>  2", "", "Idade de 59 até 120 >>>  1", "",
                       "Idade de 0 até 18 >>>  1", "", "Total de Conveniados verificados >>>  4", ""}
        << 4;
    // 33 lies above 29 and below 39, so G is missing from the total too: 3 of 4 members.
    QTest::newRow("a member in the gap counts nowhere")
        << QList<CountedMember>{M("A", 45), M("G", 33), M("C", 25), M("D", 20)}
        << QStringList{"Sem data de Nascimento >>>  0", "", "Idade de 39 até 58 >>>  1", "",
                       "Idade de 19 até 29 >>>  2", "", "Total de Conveniados verificados >>>  3", ""}
        << 3;
    // 130 is over the limit of 120; O is passed over and A still opens the band.
    QTest::newRow("above the highest band counts nowhere")
        << QList<CountedMember>{M("O", 130), M("A", 100)}
        << QStringList{"Sem data de Nascimento >>>  0", "", "Idade de 59 até 120 >>>  1", "",
                       "Total de Conveniados verificados >>>  1", ""}
        << 1;
    QTest::newRow("no members")
        << QList<CountedMember>{}
        << QStringList{"Sem data de Nascimento >>>  0", "", "Total de Conveniados verificados >>>  0", ""} << 0;
}

void TestAgeBandCount::walk()
{
    QFETCH(QList<CountedMember>, members);
    QFETCH(QStringList, lines);
    QFETCH(int, total);
    const AgeBandCount count = CountByAgeBands(members, kBands);
    // Compares the empty separator lines as well, so spacing is part of the expected result.
    QCOMPARE(count.lines, lines);
    QCOMPARE(count.total, total);
}

QTEST_GUILESS_MAIN(TestAgeBandCount)
#include "tst_age_band_count.moc"
