// The due-date questions of the slip, guide and posting forms' saves.
#include "ledger/due_date_questions.h"
#include "support/scripted_messages.h"
#include "support/test_database.h"

#include <QtTest>

namespace {
// Compared whole and in order with the texts shown, so accents and the missing space after "!"
// count.
const QString kWeekend = QStringLiteral("Data de vencimento ocorrerá em final de semana!Deseja continuar?");
const QString kHoliday = QStringLiteral("Data de vencimento ocorrerá em um feriado!Deseja continuar?");
}

class TestDueDateQuestions : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void questions_data();
    void questions();
};

void TestDueDateQuestions::initTestCase()
{
    // A skip or a failure here, before the first row, keeps Qt Test from running the rows.
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    // 2024-11-15 is a Friday and raises the holiday question alone; 2024-09-07 is a Saturday, so
    // one date raises both.
    TestDatabase::Exec(QStringLiteral("Insert Into FRD Values ('2024-11-15', 'PROCLAMACAO'), ('2024-09-07', 'INDEPENDENCIA')"));
}

void TestDueDateQuestions::questions_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QList<bool>>("answers");
    // The texts in the order they must appear, weekend before holiday.
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<bool>("goesOn");
    QTest::newRow("weekday: nothing asked") << QDate(2024, 6, 3) << QList<bool>{} << QStringList{} << true;
    QTest::newRow("saturday, yes") << QDate(2024, 6, 1) << QList<bool>{true} << QStringList{kWeekend} << true;
    QTest::newRow("sunday, no") << QDate(2024, 6, 2) << QList<bool>{false} << QStringList{kWeekend} << false;
    QTest::newRow("holiday, yes") << QDate(2024, 11, 15) << QList<bool>{true} << QStringList{kHoliday} << true;
    QTest::newRow("holiday, no") << QDate(2024, 11, 15) << QList<bool>{false} << QStringList{kHoliday} << false;
    QTest::newRow("holiday on a saturday, yes to both")
        << QDate(2024, 9, 7) << QList<bool>{true, true} << QStringList{kWeekend, kHoliday} << true;
    // One answer and one text: after a no to the weekend, the holiday must not be asked about,
    // though the date is in FRD.
    QTest::newRow("holiday on a saturday, no to the weekend ends there")
        << QDate(2024, 9, 7) << QList<bool>{false} << QStringList{kWeekend} << false;
    QTest::newRow("holiday on a saturday, no to the holiday")
        << QDate(2024, 9, 7) << QList<bool>{true, false} << QStringList{kWeekend, kHoliday} << false;
}

void TestDueDateQuestions::questions()
{
    QFETCH(QDate, date);
    QFETCH(QList<bool>, answers);
    QFETCH(QStringList, asked);
    QFETCH(bool, goesOn);
    ScriptedMessages messages;
    // Queued before the call, since the questions come up while VerificarDataUtil runs.
    for (bool a : answers)
        messages.answer(a);
    QCOMPARE(VerificarDataUtil(date), goesOn);
    QCOMPARE(messages.texts(), asked);
    QCOMPARE(messages.unansweredQuestions(), 0);
    // With nothing asked, as on Monday 2024-06-03, this loop checks nothing; the comparison of
    // texts above covers that row.
    for (const ShownMessage &m : messages.shown()) {
        QVERIFY(m.question);
        QCOMPARE(m.caption, kAtencao);
    }
}

// Runs on a QCoreApplication, so no widget, and no real message box, can be created here.
QTEST_GUILESS_MAIN(TestDueDateQuestions)
#include "tst_due_date_questions.moc"
