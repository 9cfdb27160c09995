// The city block: the state combo follows the city, and choosing a state
// switches to the namesake city of that state.
#include "common/widgets/city_block.h"
#include "support/test_database.h"

#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

// Drives a CityBlock without showing a window: a case fills the edits or calls ShowCode, calls the
// enter and exit handlers itself where a user's focus would move, then reads back code, name and
// state. Each slot ending in _data supplies the rows for the slot of the same name, and QTEST
// compares a result with the column it names. The cases share one database, filled in
// initTestCase, but each builds its own block, so no widget state passes from one to the next.
class TestCityBlock : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void namesFollowThePrefix_data();
    void namesFollowThePrefix();
    void stateFollowsTheCity_data();
    void stateFollowsTheCity();
    void namesakeInAnotherState_data();
    void namesakeInAnotherState();
    void emptyingTheCode_data();
    void emptyingTheCode();
    void cancelledPickerLeavesAllEmpty();

private:
    CityBlockSettings settings(const QString &pickerAnswer = {});
};

// Replaces the picker with a lambda that returns the given answer at once, so a case that reaches
// the launcher does not wait for a user. The answer is captured by value because the settings
// outlive this call.
CityBlockSettings TestCityBlock::settings(const QString &pickerAnswer)
{
    CityBlockSettings s = CityBlockSettings::Named();
    s.launcher = [pickerAnswer](const QString &, int) { return pickerAnswer; };
    return s;
}

void TestCityBlock::initTestCase()
{
    // A skip in initTestCase passes over the whole class, so a run without the server reports no
    // failures.
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    // The rows are chosen for the cases: SANTA LUZIA stands in two states, and AC and TO are the
    // first and last entries of the state combo.
    TestDatabase::Exec(QStringLiteral("Insert Into CID (ID_CID, NOM, EST) Values "
                                      "('00001', 'BELO HORIZONTE', 'MG'), ('00002', 'SANTA LUZIA', 'PB'), "
                                      "('00003', 'SANTA LUZIA', 'MG'), ('00004', 'RIO BRANCO', 'AC'), "
                                      "('00005', 'PALMAS', 'TO')"));
}

void TestCityBlock::namesFollowThePrefix_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("delivery") << "E_" << QStringList{"EditE_ID_CID", "EditE_CIDNOM", "SB_E_CID", "EditE_CIDEST"};
    QTest::newRow("billing") << "C_" << QStringList{"EditC_ID_CID", "EditC_CIDNOM", "SB_C_CID", "EditC_CIDEST"};
    QTest::newRow("plain") << "" << QStringList{"EditID_CID", "EditCIDNOM", "SB_CID", "EditCIDEST"};
}

void TestCityBlock::namesFollowThePrefix()
{
    QFETCH(QString, prefix);
    QFETCH(QStringList, names);
    CityBlock block(CityBlockSettings::Named(prefix));
    QCOMPARE(block.CodeEdit->objectName(), names.at(0));
    QCOMPARE(block.NameEdit->objectName(), names.at(1));
    QCOMPARE(block.Button->objectName(), names.at(2));
    QCOMPARE(block.StateCombo->objectName(), names.at(3));
    QCOMPARE(block.StateCombo->count(), 27);
    QCOMPARE(block.StateCombo->itemText(0), QStringLiteral("AC"));
    QCOMPARE(block.StateCombo->itemText(26), QStringLiteral("TO"));
    // A new block has no state selected; -1 keeps that apart from AC, which is index 0.
    QCOMPARE(block.StateCombo->currentIndex(), -1);
}

void TestCityBlock::stateFollowsTheCity_data()
{
    QTest::addColumn<QString>("typedCode");
    QTest::addColumn<QString>("typedName");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("state");
    // The typed "1" has to come back as "00001", the form in which the code is stored.
    QTest::newRow("code exit") << "1" << "" << "00001" << "MG";
    QTest::newRow("first state of the list") << "4" << "" << "00004" << "AC";
    QTest::newRow("last state of the list") << "5" << "" << "00005" << "TO";
    QTest::newRow("name exit") << "" << "BELO HORIZONTE" << "00001" << "MG";
}

void TestCityBlock::stateFollowsTheCity()
{
    QFETCH(QString, typedCode);
    QFETCH(QString, typedName);
    CityBlock block(settings());
    block.CodeEdit->setText(typedCode);
    block.NameEdit->setText(typedName);
    // Each row fills just one of the two edits, and the exit called is the one belonging to that
    // edit.
    if (typedCode.isEmpty())
        block.NameExit();
    else
        block.CodeExit();
    QTEST(block.Code(), "code");
    QTEST(block.State(), "state");
}

void TestCityBlock::namesakeInAnotherState_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("state");
    QTest::newRow("namesake exists") << "MG" << "00003" << "MG";
    // No SANTA LUZIA was inserted for SP, so the block has to return to the city it showed before,
    // 00002 in PB.
    QTest::newRow("no such city: previous state") << "SP" << "00002" << "PB";
}

void TestCityBlock::namesakeInAnotherState()
{
    QFETCH(QString, chosen);
    CityBlock block(settings());
    block.NameEdit->setText(QStringLiteral("SANTA LUZIA"));
    block.NameExit();
    // Either namesake may be found first; its state is shown with it.
    const QString found = block.Code();
    QCOMPARE(block.State(), TestDatabase::Scalar(QStringLiteral("Select EST From CID Where ID_CID = '%1'").arg(found)));
    // Fixes the starting city at the PB row, as the search by name may have ended on either;
    // without this the expected fallback would not be certain.
    block.ShowCode(QStringLiteral("00002"));
    // Enter, select and exit keep the order of a user's visit to the combo, with the old state
    // still shown on entry.
    block.StateEnter();
    block.SelectState(chosen);
    block.StateExit();
    QTEST(block.Code(), "code");
    QTEST(block.State(), "state");
    QCOMPARE(block.Name(), QStringLiteral("SANTA LUZIA"));
}

void TestCityBlock::emptyingTheCode_data()
{
    QTest::addColumn<bool>("clearNameWithCode");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("state");
    QTest::newRow("name and state go") << true << "" << "";
    QTest::newRow("form without a code-change handler") << false << "BELO HORIZONTE" << "MG";
}

void TestCityBlock::emptyingTheCode()
{
    QFETCH(bool, clearNameWithCode);
    CityBlockSettings s = settings();
    s.clearNameWithCode = clearNameWithCode;
    CityBlock block(s);
    block.ShowCode(QStringLiteral("00001"));
    QCOMPARE(block.State(), QStringLiteral("MG"));
    // No exit handler is called after this, so whatever happens to name and state comes from the
    // change of text alone.
    block.CodeEdit->clear();
    QTEST(block.Name(), "name");
    QTEST(block.State(), "state");
}

void TestCityBlock::cancelledPickerLeavesAllEmpty()
{
    CityBlock block(settings());
    block.ShowCode(QStringLiteral("00001"));
    // The block is already filled from 00001, so the empty fields checked below show that the old
    // city was removed, not that it was never there.
    block.CodeEdit->setText(QStringLiteral("77"));
    block.CodeExit();
    QCOMPARE(block.Code(), QString());
    QCOMPARE(block.Name(), QString());
    QCOMPARE(block.StateCombo->currentIndex(), -1);
}

QTEST_MAIN(TestCityBlock)
#include "tst_city_block.moc"
