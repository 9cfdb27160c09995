// The bulk value adjustment of pre-billing templates on a real database, and
// the cutting arithmetic beside Amount::scaled.
#include "billing/engine/value_adjustment.h"
#include "support/test_database.h"

#include <QtTest>

namespace {

// Amounts in the test tables are written with a decimal comma; the SQL literals given to Template
// need a decimal point.
Amount Money(const QString &text)
{
    return Amount::fromText(text);
}

// key, status, then (account, amount) of the three lines.
void Template(const char *key, const char *status, const char *a0, const char *v0, const char *a1, const char *v1,
              const char *a2, const char *v2)
{
    // The arg call with several strings fills all markers in one pass, so a percent sign inside a
    // value is never taken for a marker. SLD starts at 0, which makes a recomputed total visible
    // in the expected rows.
    TestDatabase::Exec(QStringLiteral("Insert Into COB_PRE (ID_COB_PRE, STATUS, ID_PLC, VLR, ID_PLC_1, VLR_1, ID_PLC_2, "
                                      "VLR_2, SLD) Values ('%1', '%2', '%3', %4, '%5', %6, '%7', %8, 0)")
                           .arg(QString::fromLatin1(key), QString::fromLatin1(status), QString::fromLatin1(a0),
                                QString::fromLatin1(v0), QString::fromLatin1(a1), QString::fromLatin1(v1),
                                QString::fromLatin1(a2), QString::fromLatin1(v2)));
}

// One string per template: key, three amounts and total, joined by "|". The order by key is what
// lets a whole list be compared at once.
QStringList Amounts()
{
    return TestDatabase::Rows(QStringLiteral("Select ID_COB_PRE, VLR, VLR_1, VLR_2, SLD From COB_PRE Order By ID_COB_PRE"));
}

// A current amount of 0, the default, means no filter: the item is then adjusted whatever its
// amount is. Without byPercent the adjustment is the new value itself.
ValueAdjustment Row(const QString &account, const QString &adjustment, bool percent = false,
                    const QString &current = QStringLiteral("0"))
{
    ValueAdjustment r;
    r.account = account;
    r.adjustment = Money(adjustment);
    r.byPercent = percent;
    r.current = Money(current);
    return r;
}

int LogRows()
{
    return TestDatabase::Scalar(QStringLiteral("Select Count(*) From SEG_HIS")).toInt();
}

// Handed to the run as its logRow callback, so the count of SEG_HIS rows afterwards tells whether
// the log row was written and kept.
void WriteLogRow()
{
    TestDatabase::Exec(QStringLiteral("Insert Into SEG_HIS (ID_USR, ID_SEG_FRM, ID_REG, ID_SEG_FAC, HIS, DAT, HOR) "
                                      "Values ('QJX', 'FBOL_PRE_A', '000', '1', 'Ajustando valores da pre cobrança', "
                                      "CURRENT_DATE, CURRENT_TIME)"));
}

} // namespace

// The tables carry lists of ValueAdjustment through QVariant, which needs the type known to Qt's
// meta-type system. The macro has to stand at global scope, outside the namespace above.
Q_DECLARE_METATYPE(ValueAdjustment)

class TestValueAdjustment : public QObject {
    Q_OBJECT
private slots:
    void cutting_data();
    void cutting();
    void initTestCase();
    void init();
    void adjustment_data();
    void adjustment();
    void overTheMaximumChangesNothing_data();
    void overTheMaximumChangesNothing();
    void failureMidwayChangesNothing();
};

void TestValueAdjustment::cutting_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("percent");
    QTest::addColumn<QString>("raised");
    QTest::newRow("33,33 at 10 % cut, not rounded") << "33,33" << "10" << "36,66";
    QTest::newRow("exact") << "100,00" << "10" << "110,00";
    // 0,05 raised by 10 % is 0,055. Cutting gives 0,05 where rounding half up would give 0,06.
    QTest::newRow("halfway cut down") << "0,05" << "10" << "0,05";  // 0,055
    // 19,99 × 1,0005 is 19,999995, so the cut leaves 19,99 where rounding would reach 20,00.
    QTest::newRow("just under a cent") << "19,99" << "0,05" << "19,99"; // 19,999995
    QTest::newRow("fractional percent") << "200,00" << "2,5" << "205,00";
    // -33,33 × 1,10 is -36,663. Cutting toward zero gives -36,66; rounding down would give -36,67.
    QTest::newRow("negative cuts toward zero") << "-33,33" << "10" << "-36,66";
    // Just under 10^14 cents has to come back unchanged, so the product formed on the way must not
    // overflow.
    QTest::newRow("largest line 0") << "999999999999,99" << "0" << "999999999999,99";
}

void TestValueAdjustment::cutting()
{
    QFETCH(QString, amount);
    QFETCH(QString, percent);
    QFETCH(QString, raised);
    QCOMPARE(RaisedByPercent(Money(amount), Money(percent)).toText(), raised);
    // Beside the rounding form: the same product, the other rule.
    const Amount a = Money(amount);
    // The factor is 11/10 here whatever the row's percent is. A cut product can't be larger in
    // size than the rounded one: 5 cents give 5,5, cut to 5 and rounded to 6. Comparing absolute
    // values makes this hold for negative amounts too.
    QVERIFY(qAbs(ScaledTowardZero(a, 11, 10).cents()) <= qAbs(a.scaled(11, 10).cents()));
}

void TestValueAdjustment::initTestCase()
{
    // A skip in initTestCase skips the whole test, the arithmetic cases included.
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
}

void TestValueAdjustment::init()
{
    TestDatabase::Exec(QStringLiteral("Delete From COB_PRE"));
    TestDatabase::Exec(QStringLiteral("Delete From SEG_HIS"));
    Template("000001", "Ativo", "00100", "33.33", "00200", "5", "00000", "0");
    Template("000002", "Ativo", "00300", "10", "00100", "20", "00000", "0");
    Template("000003", "Ativo", "00100", "20", "00000", "0", "00100", "7");
    Template("000004", "Inativo", "00100", "40", "00000", "0", "00000", "0");
}

void TestValueAdjustment::adjustment_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<QList<ValueAdjustment>>("rows");
    QTest::addColumn<QStringList>("expected");

    // Template 3 has the item on two lines and both are raised: 20 to 22,00 and 7 to 7,70, total
    // 29,70. Template 4 is not of the chosen status, so its total stays 0.
    QTest::newRow("10 % on the item wherever it is")
        << "Ativo" << QList<ValueAdjustment>{Row("00100", "10", true)}
        << QStringList{"000001|36,66|5,00|0,00|41,66", "000002|10,00|22,00|0,00|32,00",
                       "000003|22,00|0,00|7,70|29,70", "000004|40,00|0,00|0,00|0,00"};
    // Totals are recomputed where the item was found: template 1 gets 33,33 + 50,00 = 83,33, and
    // the others keep the 0 they started with.
    QTest::newRow("value 50 replaces line 1")
        << "Ativo" << QList<ValueAdjustment>{Row("00200", "50")}
        << QStringList{"000001|33,33|50,00|0,00|83,33", "000002|10,00|20,00|0,00|0,00",
                       "000003|20,00|0,00|7,00|0,00", "000004|40,00|0,00|0,00|0,00"};
    QTest::newRow("only the current amount 20,00")
        << "Ativo" << QList<ValueAdjustment>{Row("00100", "25", false, "20")}
        << QStringList{"000001|33,33|5,00|0,00|0,00", "000002|10,00|25,00|0,00|35,00",
                       "000003|25,00|0,00|7,00|32,00", "000004|40,00|0,00|0,00|0,00"};
    QTest::newRow("inactive only")
        << "Inativo" << QList<ValueAdjustment>{Row("00100", "10", true)}
        << QStringList{"000001|33,33|5,00|0,00|0,00", "000002|10,00|20,00|0,00|0,00",
                       "000003|20,00|0,00|7,00|0,00", "000004|44,00|0,00|0,00|44,00"};
    // A blank code counts as empty. If no row names an item, the amounts stay and the totals of
    // all templates of that status are recomputed, as in 33,33 + 5,00 = 38,33.
    QTest::newRow("all codes empty recompute the totals")
        << "Ativo" << QList<ValueAdjustment>{Row("", "10", true), Row(" ", "5"), Row("", "0")}
        << QStringList{"000001|33,33|5,00|0,00|38,33", "000002|10,00|20,00|0,00|30,00",
                       "000003|20,00|0,00|7,00|27,00", "000004|40,00|0,00|0,00|0,00"};
    // A named item with adjustment 0 changes no amount, and unlike the empty codes above it leaves
    // the totals at 0.
    QTest::newRow("a code with adjustment 0 does nothing")
        << "Ativo" << QList<ValueAdjustment>{Row("00100", "0", true)}
        << QStringList{"000001|33,33|5,00|0,00|0,00", "000002|10,00|20,00|0,00|0,00",
                       "000003|20,00|0,00|7,00|0,00", "000004|40,00|0,00|0,00|0,00"};
    QTest::newRow("two rows on one item compound")
        << "Ativo" << QList<ValueAdjustment>{Row("00300", "10", true), Row("00300", "10", true)}
        << QStringList{"000001|33,33|5,00|0,00|0,00", "000002|12,10|20,00|0,00|32,10",
                       "000003|20,00|0,00|7,00|0,00", "000004|40,00|0,00|0,00|0,00"};
    // The first row sets 10,00 to 20,00 and so lets the second row's filter match. Were the filter
    // tested against the amounts before the run, template 2 would end at 20,00.
    QTest::newRow("a later row's filter sees the earlier row's amounts")
        << "Ativo" << QList<ValueAdjustment>{Row("00300", "20"), Row("00300", "30", false, "20")}
        << QStringList{"000001|33,33|5,00|0,00|0,00", "000002|30,00|20,00|0,00|50,00",
                       "000003|20,00|0,00|7,00|0,00", "000004|40,00|0,00|0,00|0,00"};
}

void TestValueAdjustment::adjustment()
{
    QFETCH(QString, status);
    QFETCH(QList<ValueAdjustment>, rows);
    QFETCH(QStringList, expected);
    ValueAdjustmentRun run;
    run.status = status;
    run.rows = rows;
    run.logRow = WriteLogRow;
    const ValueAdjustmentOutcome outcome = AdjustPreBillingValues(run);
    QVERIFY(outcome.done);
    QCOMPARE(Amounts(), expected);
    // One log row per run, however many rows or templates it had, and also when no amount changed.
    QCOMPARE(LogRows(), 1);
}

void TestValueAdjustment::overTheMaximumChangesNothing_data()
{
    QTest::addColumn<QList<ValueAdjustment>>("rows");
    QTest::addColumn<QString>("key");
    QTest::newRow("line 1 past 99.999.999,99") << QList<ValueAdjustment>{Row("00200", "100000000")} << "000001";
    QTest::newRow("total past 999.999.999.999,99")
        << QList<ValueAdjustment>{Row("00300", "999999999999,99")} << "000002";
    QTest::newRow("a later row refused undoes the earlier one")
        << QList<ValueAdjustment>{Row("00100", "10", true), Row("00200", "99999999,99"), Row("00200", "1", true)}
        << "000001";
}

void TestValueAdjustment::overTheMaximumChangesNothing()
{
    QFETCH(QList<ValueAdjustment>, rows);
    QFETCH(QString, key);
    const QStringList before = Amounts();
    ValueAdjustmentRun run;
    run.status = QStringLiteral("Ativo");
    run.rows = rows;
    run.logRow = WriteLogRow;
    const ValueAdjustmentOutcome outcome = AdjustPreBillingValues(run);
    QVERIFY(!outcome.done);
    QCOMPARE(outcome.message,
             QStringLiteral("Valor ajustado acima do limite na Pré-Cobrança %1! Nenhum valor foi alterado.").arg(key));
    // The stored rows are read again and compared with those before the run, totals included, so a
    // partial update would show.
    QCOMPARE(Amounts(), before);
    QCOMPARE(LogRows(), 0);
}

void TestValueAdjustment::failureMidwayChangesNothing()
{
    const QStringList before = Amounts();
    ValueAdjustmentRun run;
    run.status = QStringLiteral("Ativo");
    run.rows = {Row("00100", "10", true)};
    run.logRow = WriteLogRow;
    int seen = 0;
    // The callback runs after an update. Account 00100 is in three active templates, so failing on
    // the second call leaves one template changed before and one still to come.
    run.afterUpdate = [&seen](const QString &) {
        if (++seen == 2)
            RunSql(QStringLiteral("Update NO_SUCH_TABLE Set X = 1"));
    };
    // The database error must reach the caller and not be turned into an outcome with a message.
    QVERIFY_THROWS_EXCEPTION(DbError, AdjustPreBillingValues(run));
    QCOMPARE(seen, 2);
    QCOMPARE(Amounts(), before);
    QCOMPARE(LogRows(), 0);
    // Run again after the failure: each template raised once, not twice.
    run.afterUpdate = {};
    QVERIFY(AdjustPreBillingValues(run).done);
    // Had the failed run kept its first update, 36,66 would be raised again to 40,32.
    QCOMPARE(Amounts().first(), QStringLiteral("000001|36,66|5,00|0,00|41,66"));
}

QTEST_GUILESS_MAIN(TestValueAdjustment)
#include "tst_value_adjustment.moc"
