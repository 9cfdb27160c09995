// The appointment agenda's rules on the server: who sees what, what blocks a
// new appointment, the day's slots, and two stations writing one day at once.
#include "common/sql.h"
#include "common/unit_of_work.h"
#include "services/engine/appointment_agenda.h"
#include "support/test_database.h"

#include <QThread>
#include <QtTest>
#include <atomic>

using namespace AppointmentAgenda;

namespace {

// heldDayLockWritesNothing spells this day out as '2026-03-10' in its lock name, so the two must
// change together.
const QDate kDay(2026, 3, 10);
const QDateTime kMoment(QDate(2026, 3, 1), QTime(9, 30, 15));

// An appointment row of `user` at `time` on kDay.
void Stored(const QString &key, const QString &user, const QString &time, int visibility, int permission = 0,
            const QDate &day = kDay)
{
    // Goes straight to InsertStatement, past Book's check and day lock, so a test may pick the key
    // and store moments that clash. `time` must read hh:mm:ss: other text gives an invalid QTime.
    Appointment a;
    a.visibility = visibility;
    a.permission = permission;
    a.date = day;
    a.time = QTime::fromString(time, QStringLiteral("hh:mm:ss"));
    a.companyCode = QStringLiteral("00000");
    a.memberCode = QStringLiteral("00000");
    TestDatabase::Exec(InsertStatement(key, user, kMoment, a));
}

Appointment At(const QString &time, int visibility)
{
    Appointment a;
    a.visibility = visibility;
    a.date = kDay;
    a.time = QTime::fromString(time, QStringLiteral("hh:mm:ss"));
    a.companyCode = QStringLiteral("00000");
    a.memberCode = QStringLiteral("00000");
    return a;
}

// Rows gives a row as text with its columns joined by '|', so the part before the first bar is the
// key, in the statement's order.
QStringList Keys(const QString &statement)
{
    QStringList keys;
    for (const QString &row : TestDatabase::Rows(statement))
        keys << row.section(QLatin1Char('|'), 0, 0);
    return keys;
}

// A station with a connection of its own running `work` once.
class Station : public QThread {
public:
    // `connection` must be a name no other thread uses, as Qt ties a connection to its thread.
    // Nothing runs until start().
    Station(QString connection, std::function<void(const QSqlDatabase &)> work)
        : m_connection(std::move(connection)), m_work(std::move(work))
    {
    }
    // Written on the station's thread, so read it after wait() has returned true. Empty means no
    // DbError was caught.
    QString error;

protected:
    // Opens the connection here, not in the constructor, because the constructor runs on the
    // test's thread and Qt lets a connection be used just in the thread that made it.
    void run() override
    {
        {
            // An exception that left run() would end the whole test program, so a DbError is kept
            // as text for the test to report.
            try {
                QSqlDatabase db = OpenConnection(m_connection, TestDatabase::Settings(TestDatabase::SuiteName()));
                m_work(db);
            } catch (const DbError &e) {
                error = e.message();
            }
        }
        // The block above has ended, so its handle `db` is gone before the connection is fetched
        // by name and closed.
        QSqlDatabase::database(m_connection).close();
    }

private:
    QString m_connection;
    std::function<void(const QSqlDatabase &)> m_work;
};

} // namespace

// Runs the rules against a real server as users 001 to 004, set up once for all tests, while init
// empties the appointments before each. Expected keys such as 000001 rest on that empty table.
class TestAppointmentAgenda : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void visibility_data();
    void visibility();
    void statementsKeepTheirShape();
    void doubleBooking_data();
    void doubleBooking();
    void bookingWritesTheRow();
    void heldDayLockWritesNothing();
    void twoStationsBookingOneMoment();
    void slotTimesAndGeneration();
    void slotsLeaveOutTheGroupsMoments();
    void slotsOfAUserWithoutGroup();
    void generationRacingABooking();
    void summaryCountsEveryone();
};

void TestAppointmentAgenda::initTestCase()
{
    // A skip in initTestCase skips every test of the class.
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    TestDatabase::Exec(QStringLiteral("Insert Into USR_GRU (ID_USR_GRU, DES) Values ('01', 'ATENDIMENTO'), "
                                      "('02', 'JURIDICO')"));
    // 001 and 002 share a group, 003 is in another, 004 has none.
    TestDatabase::Exec(QStringLiteral("Insert Into USR (ID_USR, NOM, APE, ID_USR_GRU) Values "
                                      "('001', 'ANA', 'ANA', '01'), ('002', 'BIA', 'BIA', '01'), "
                                      "('003', 'CAIO', 'CAIO', '02'), ('004', 'DUDA', 'DUDA', '')"));
}

void TestAppointmentAgenda::init()
{
    // Leftover rows would block moments and change the counts and keys the tests expect.
    TestDatabase::Exec(QStringLiteral("Delete From AGD"));
}

void TestAppointmentAgenda::visibility_data()
{
    // `owner` stores the row and user 001 of group 01 looks at it. Everybody ignores the group,
    // Group needs the same group, Personal needs the same user: the last case shows that sharing a
    // group is not enough for it.
    QTest::addColumn<QString>("owner");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("seen");
    QTest::newRow("own Pessoal") << "001" << int(Personal) << true;
    QTest::newRow("group-mate's Grupo") << "002" << int(Group) << true;
    QTest::newRow("other group's Grupo") << "003" << int(Group) << false;
    QTest::newRow("other group's Todos") << "003" << int(Everybody) << true;
    QTest::newRow("group-mate's Pessoal") << "002" << int(Personal) << false;
}

void TestAppointmentAgenda::visibility()
{
    QFETCH(QString, owner);
    QFETCH(int, kind);
    QFETCH(bool, seen);
    Stored(QStringLiteral("000001"), owner, QStringLiteral("10:00:00"), kind);
    const QString user = QStringLiteral("001");
    const QString group = UserGroup(user);
    QCOMPARE(group, QStringLiteral("01"));
    const QStringList expected = seen ? QStringList{QStringLiteral("000001")} : QStringList();
    // The rule as written, the lists' bracketed form and the calendar's day.
    QCOMPARE(Keys(QStringLiteral("Select AGD.ID_AGD From AGD, USR Where (AGD.ID_USR = USR.ID_USR) and (")
                  + VisibilityCondition(user, group) + QStringLiteral(")")),
             expected);
    // ListVisibility leaves two brackets open for its caller to close, hence the '))' added here.
    QCOMPARE(Keys(ListSelect() + ListVisibility(user, group) + QStringLiteral("))")), expected);
    QCOMPARE(Keys(ListSelect() + DayCondition(kDay, user, group)), expected);
    QCOMPARE(Keys(ListSelect() + DayCondition(kDay.addDays(1), user, group)), QStringList());
}

void TestAppointmentAgenda::statementsKeepTheirShape()
{
    // The exact text matters: list statements are built by appending to it, so a lost bracket
    // would change what 'or' binds to.
    QCOMPARE(VisibilityCondition(QStringLiteral("001"), QStringLiteral("01")),
             QStringLiteral("(AGD.ID_USR = '001') or ((AGD.TIP = '1') and (USR.ID_USR_GRU = '01')) or (AGD.TIP = '2')"));
    QCOMPARE(ListVisibility(QStringLiteral("001"), QStringLiteral("01")),
             QStringLiteral("((AGD.ID_USR = '001') or ((AGD.TIP = '1') and (USR.ID_USR_GRU = '01')) or (AGD.TIP = '2'"));
    QCOMPARE(DoubleBookingMessage(QStringLiteral("000007")),
             QStringLiteral("Agenda já possui compromisso nesta Data e Hora com o Código [ '000007' ]! Favor verificar."));
    // A typed quote stays inside its literal.
    QVERIFY(DayCondition(kDay, QStringLiteral("0'1"), QString()).contains(QStringLiteral("'0\\'1'")));
    Appointment a = At(QStringLiteral("08:00:00"), Group);
    // The comma is the decimal sign typed, while SQL needs a point: 12,5 must come out as '12.50'.
    a.salary = Amount::fromText(u"12,5");
    const QString insert = InsertStatement(QStringLiteral("000001"), QStringLiteral("001"), kMoment, a);
    // The insert has no column list, so the order of these values is the table's. An unset notice
    // date must be a bare Null, not a quoted text.
    QVERIFY(insert.startsWith(QStringLiteral("Insert Into AGD Values ('000001', '001', '2026-03-01 09:30:15', '1', '0', "
                                             "'2026-03-10', '08:00:00', '00000', '', '', '', '', Null, '00000', '0', '', "
                                             "'12.50', '', '0', '0', '', '')")));
}

void TestAppointmentAgenda::doubleBooking_data()
{
    QTest::addColumn<QString>("owner");
    QTest::addColumn<QString>("existing");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("time");
    QTest::addColumn<bool>("blocked");
    QTest::newRow("Todos: another group's Pessoal") << "003" << "09:00:00" << int(Everybody) << "09:00:00" << true;
    QTest::newRow("Todos: own one") << "001" << "09:00:00" << int(Everybody) << "09:00:00" << true;
    QTest::newRow("Pessoal: another user's") << "002" << "09:00:00" << int(Personal) << "09:00:00" << false;
    QTest::newRow("Pessoal: own one") << "001" << "09:00:00" << int(Personal) << "09:00:00" << true;
    QTest::newRow("Grupo: group-mate's") << "002" << "09:00:00" << int(Group) << "09:00:00" << true;
    QTest::newRow("Grupo: other group's") << "003" << "09:00:00" << int(Group) << "09:00:00" << false;
    QTest::newRow("another minute: a 14:20 slot") << "001" << "14:20:00" << int(Everybody) << "14:21:00" << false;
    QTest::newRow("the same minute") << "001" << "14:23:00" << int(Personal) << "14:23:00" << true;
    // Rows stored with the seconds of the clock still meet the minute typed.
    QTest::newRow("stored with seconds, typed at its minute") << "002" << "08:00:07" << int(Group) << "08:00:00" << true;
    // One second apart and still free: 08:00:59 counts as 08:00, so the check compares whole
    // minutes, not distances.
    QTest::newRow("stored with seconds, next minute") << "002" << "08:00:59" << int(Group) << "08:01:00" << false;
}

void TestAppointmentAgenda::doubleBooking()
{
    QFETCH(QString, owner);
    QFETCH(QString, existing);
    QFETCH(int, kind);
    QFETCH(QString, time);
    QFETCH(bool, blocked);
    // As Personal, 003's row is invisible to 001 yet can still block him.
    Stored(QStringLiteral("000005"), owner, existing, Personal);
    const Booking b = Book(At(time, kind), QStringLiteral("001"), kMoment);
    QCOMPARE(b.booked(), !blocked);
    QCOMPARE(b.blockedBy, blocked ? QStringLiteral("000005") : QString());
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From AGD")), blocked ? QStringLiteral("1") : QStringLiteral("2"));
}

void TestAppointmentAgenda::bookingWritesTheRow()
{
    // Seconds count here: the clash check works by minute, but HOR must keep the 30 seconds given.
    Appointment a = At(QStringLiteral("10:15:30"), Personal);
    a.contact = QStringLiteral("D'ÁVILA");
    a.noticeDate = QDate(2026, 2, 27);
    a.salary = Amount::fromText(u"1234,5");
    a.notes = QStringLiteral("linha 1\nlinha 'dois'");
    a.status = 4;
    a.memberAnswer = 1;
    a.dismissal = 2;
    const Booking b = Book(a, QStringLiteral("002"), kMoment);
    QCOMPARE(b.key, QStringLiteral("000001"));
    // Rows shows dates as day/month/year and decimals with a comma, hence 27/02/2026 and 1234,50.
    // The two bars at the end are empty EMPRESA and ASSOCIADO.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_USR, DH, TIP, HOR, CON, DAT_A, DEM, SALARIO, OBS, STATUS, ASS, "
                                               "EMPRESA, ASSOCIADO From AGD")),
             QStringList{QStringLiteral("002|01/03/2026 09:30:15|0|10:15:30|D'ÁVILA|27/02/2026|2|1234,50|linha 1\nlinha "
                                        "'dois'|4|1||")});
    QCOMPARE(Book(At(QStringLiteral("10:16:00"), Personal), QStringLiteral("002"), kMoment).key, QStringLiteral("000002"));
}

void TestAppointmentAgenda::heldDayLockWritesNothing()
{
    // Another station holds the day: the booking gives up after its wait.
    QSqlDatabase other = OpenConnection(QStringLiteral("other"), TestDatabase::Settings(TestDatabase::SuiteName()));
    // The name must match the one Book takes: at most 4 + 48 + 1 + 10 = 63 characters, within
    // MySQL's limit of 64. A named lock belongs to a session, so it takes a second connection to
    // hold it against MainDb.
    QSqlQuery held = RunSql(QStringLiteral("Select GET_LOCK(CONCAT('AGD ', LEFT(DATABASE(), 48), ' ', '2026-03-10'), 0)"),
                            other);
    QVERIFY(held.next() && held.value(0).toInt() == 1);
    try {
        Book(At(QStringLiteral("09:00:00"), Everybody), QStringLiteral("001"), kMoment, MainDb(), 1);
        QFAIL("booked while another station held the day");
    } catch (const DbError &e) {
        QCOMPARE(e.failure(), DbFailure::Busy);
    }
    try {
        GenerateSlots(kDay, QStringLiteral("001"), kMoment, MainDb(), 1);
        QFAIL("generated while another station held the day");
    } catch (const DbError &e) {
        QCOMPARE(e.failure(), DbFailure::Busy);
    }
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From AGD")), QStringLiteral("0"));
    // Another day is free.
    Appointment next = At(QStringLiteral("09:00:00"), Everybody);
    // The day is part of the lock's name, so the held 10 March does not stop 11 March.
    next.date = kDay.addDays(1);
    QVERIFY(Book(next, QStringLiteral("001"), kMoment, MainDb(), 1).booked());
    // Released on `other`, since a session can release just the locks it holds itself.
    RunSql(QStringLiteral("Select RELEASE_LOCK(CONCAT('AGD ', LEFT(DATABASE(), 48), ' ', '2026-03-10'))"), other);
    QVERIFY(Book(At(QStringLiteral("09:00:00"), Everybody), QStringLiteral("001"), kMoment, MainDb(), 1).booked());
    CloseConnection(QStringLiteral("other"));
}

void TestAppointmentAgenda::twoStationsBookingOneMoment()
{
    // Several moments, each booked "Todos" by two stations at once: one of
    // each pair is refused, whichever comes second.
    const QStringList times = {"08:00:00", "08:20:00", "08:40:00", "09:00:00", "09:20:00", "09:40:00"};
    std::atomic<int> booked{0};
    std::atomic<int> refused{0};
    // Returns the work for one station. `user` is copied because the parameter is gone when the
    // thread runs; the rest is captured by reference and must outlive both waits.
    auto station = [&](const QString &user) {
        return [&, user](const QSqlDatabase &db) {
            for (const QString &t : times) {
                const Booking b = Book(At(t, Everybody), user, kMoment, db, 10);
                ++(b.booked() ? booked : refused);
            }
        };
    };
    Station a(QStringLiteral("stationA"), station(QStringLiteral("001")));
    Station b(QStringLiteral("stationB"), station(QStringLiteral("003")));
    a.start();
    b.start();
    // A time limit keeps a deadlock from hanging the suite.
    QVERIFY(a.wait(60000));
    QVERIFY(b.wait(60000));
    QVERIFY2(a.error.isEmpty(), qPrintable(a.error));
    QVERIFY2(b.error.isEmpty(), qPrintable(b.error));
    // Which station wins a moment is open, so just the totals are fixed: 12 attempts give 6 booked
    // and 6 refused.
    QCOMPARE(booked.load(), int(times.size()));
    QCOMPARE(refused.load(), int(times.size()));
    // Six distinct keys show that two stations writing at once did not draw the same number.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select Count(*), Count(Distinct HOR), Count(Distinct ID_AGD) From AGD")),
             QStringList{QStringLiteral("6|6|6")});
}

void TestAppointmentAgenda::slotTimesAndGeneration()
{
    const QList<QTime> times = SlotTimes();
    QCOMPARE(times.size(), 24);
    QCOMPARE(GenerateSlots(kDay, QStringLiteral("001"), kMoment), 24);
    QStringList expected;
    // 480 to 700 minutes in steps of 20 gives 12 slots, 08:00 to 11:40; the afternoon loop adds 12
    // more from 13:00 to 16:40.
    for (int m = 8 * 60; m <= 11 * 60 + 40; m += 20)
        expected << QTime(m / 60, m % 60).toString(QStringLiteral("hh:mm:ss"));
    for (int m = 13 * 60; m <= 16 * 60 + 40; m += 20)
        expected << QTime(m / 60, m % 60).toString(QStringLiteral("hh:mm:ss"));
    // Ordered by key, not by time, so this also proves that the keys rise with the hours.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select HOR From AGD Order By ID_AGD")), expected);
    // Every slot alike, but for its key and time.
    QCOMPARE(TestDatabase::Rows(QStringLiteral(
                 "Select ID_USR, DH, TIP, PER, DAT, ID_EMP, CON, TEL, CEL, MAIL, IFNULL(DAT_A, 'Null'), ID_ASS, DEM, FUNCAO, "
                 "SALARIO, OBS, STATUS, ASS, EMPRESA, ASSOCIADO, Count(*) From AGD Group By 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, "
                 "11, 12, 13, 14, 15, 16, 17, 18, 19, 20")),
             QStringList{QStringLiteral("001|01/03/2026 09:30:15|1|0|10/03/2026|00000|||||Null|00000|0||0,00||0|0|||24")});
    // 24 rows with 000024 as the highest key: numbering began at 000001 and left no gap.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Max(ID_AGD) From AGD")), QStringLiteral("000024"));
    QCOMPARE(GenerateSlots(kDay, QStringLiteral("001"), kMoment), 0);
    // A group-mate runs it too: nothing new for the group.
    QCOMPARE(GenerateSlots(kDay, QStringLiteral("002"), kMoment), 0);
    // Another group gets its own slots.
    QCOMPARE(GenerateSlots(kDay, QStringLiteral("003"), kMoment), 24);
}

void TestAppointmentAgenda::slotsLeaveOutTheGroupsMoments()
{
    Stored(QStringLiteral("000001"), QStringLiteral("002"), QStringLiteral("09:00:00"), Personal);
    // Another group's and an off-slot moment leave the slots alone.
    Stored(QStringLiteral("000002"), QStringLiteral("003"), QStringLiteral("09:20:00"), Everybody);
    Stored(QStringLiteral("000003"), QStringLiteral("001"), QStringLiteral("09:41:00"), Personal);
    // One stored with the seconds of the clock takes its minute's slot.
    Stored(QStringLiteral("000004"), QStringLiteral("001"), QStringLiteral("10:00:07"), Personal);
    // 24 less the 09:00 and 10:00 slots leaves 22.
    QCOMPARE(GenerateSlots(kDay, QStringLiteral("001"), kMoment), 22);
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From AGD Where HOR = '09:00:00'")), QStringLiteral("1"));
    // The range covers the whole minute, so a second row at 10:00:00 beside 10:00:07 would be
    // counted.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From AGD Where HOR Between '10:00:00' and '10:00:59'")),
             QStringLiteral("1"));
}

void TestAppointmentAgenda::slotsOfAUserWithoutGroup()
{
    QCOMPARE(UserGroup(QStringLiteral("004")), QString());
    QCOMPARE(GenerateSlots(kDay, QStringLiteral("004"), kMoment), 24);
    // With no group to look at, his own rows must take the slots, or a second run would add 24
    // more.
    QCOMPARE(GenerateSlots(kDay, QStringLiteral("004"), kMoment), 0);
    // What he booked is listed for him, though he has no group.
    QCOMPARE(Keys(ListSelect() + DayCondition(kDay, QStringLiteral("004"), QString())).size(), 24);
    QCOMPARE(Keys(ListSelect() + ListVisibility(QStringLiteral("004"), QString()) + QStringLiteral("))")).size(), 24);
    // His "Grupo" appointment is blocked by his own at that moment.
    QCOMPARE(Book(At(QStringLiteral("08:00:00"), Group), QStringLiteral("004"), kMoment).blockedBy, QStringLiteral("000001"));
}

void TestAppointmentAgenda::generationRacingABooking()
{
    // A booking of 08:00:00 by a group-mate and a generation of the same day,
    // at once on two stations: 08:00:00 is written once, whichever wins.
    for (int round = 0; round < 3; ++round) {
        // init runs once for the whole test function, so the rounds must clear the table
        // themselves.
        TestDatabase::Exec(QStringLiteral("Delete From AGD"));
        int generated = -1;
        bool booked = false;
        // A connection belongs to the thread that opened it: one name per round.
        Station gen(QStringLiteral("generator%1").arg(round),
                    [&](const QSqlDatabase &db) { generated = GenerateSlots(kDay, QStringLiteral("001"), kMoment, db, 10); });
        Station book(QStringLiteral("booker%1").arg(round), [&](const QSqlDatabase &db) {
            booked = Book(At(QStringLiteral("08:00:00"), Everybody), QStringLiteral("002"), kMoment, db, 10).booked();
        });
        book.start();
        gen.start();
        // Both waits come before `generated` and `booked` are read, as these plain variables are
        // written by the threads.
        QVERIFY(gen.wait(60000));
        QVERIFY(book.wait(60000));
        QVERIFY2(gen.error.isEmpty(), qPrintable(gen.error));
        QVERIFY2(book.error.isEmpty(), qPrintable(book.error));
        QCOMPARE(generated, booked ? 23 : 24);
        QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From AGD Where HOR = '08:00:00'")), QStringLiteral("1"));
        QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(Distinct ID_AGD) From AGD")), QStringLiteral("24"));
    }
}

void TestAppointmentAgenda::summaryCountsEveryone()
{
    // All three are Personal and of two groups, yet all count: the summary leaves out the
    // visibility rule.
    Stored(QStringLiteral("000001"), QStringLiteral("001"), QStringLiteral("08:00:00"), Personal);
    Stored(QStringLiteral("000002"), QStringLiteral("003"), QStringLiteral("08:00:00"), Personal);
    Stored(QStringLiteral("000003"), QStringLiteral("003"), QStringLiteral("08:00:00"), Personal, 0, kDay.addDays(5));
    TestDatabase::Exec(QStringLiteral("Update AGD Set STATUS = '4', ASS = '1' Where ID_AGD = '000002'"));
    const QStringList all = SummaryStatements(QString());
    // The statements come in a fixed order: status, member answer, group.
    QCOMPARE(TestDatabase::Rows(all.at(0)), (QStringList{"Aberto|2", "Homologado|1"}));
    QCOMPARE(TestDatabase::Rows(all.at(1)), (QStringList{"Sim|2", "Não|1"}));
    QCOMPARE(TestDatabase::Rows(all.at(2)), (QStringList{"ATENDIMENTO|1", "JURIDICO|2"}));
    const QStringList day = SummaryStatements(PeriodText(kDay, kDay));
    // 000003 lies five days later, so the one-day period takes JURIDICO from 2 to 1.
    QCOMPARE(TestDatabase::Rows(day.at(2)), (QStringList{"ATENDIMENTO|1", "JURIDICO|1"}));
    QCOMPARE(SummaryTitle(std::nullopt), QStringLiteral("Resumo Agenda"));
    QCOMPARE(SummaryTitle(qMakePair(kDay, kDay.addDays(5))), QStringLiteral("Resumo Agenda -  De 10/03/2026 até 15/03/2026"));
}

QTEST_GUILESS_MAIN(TestAppointmentAgenda)
#include "tst_appointment_agenda.moc"
