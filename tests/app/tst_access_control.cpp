// Rights check, access-log writer and the refusal convention of guarded actions.
#include "app/access_control.h"
#include "app/data_module.h"
#include "common/app_state.h"
#include "common/clock.h"
#include "common/sql.h"
#include "common/unit_of_work.h"
#include "support/scripted_messages.h"
#include "support/test_database.h"

#include <QtTest>

// The tests share one database. The log and rights tables are emptied before each test, so a test
// can compare the whole content of SEG_HIS and must insert the rights it relies on.
class TestAccessControl : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void rightIsGrantedOnlyByCapitalS_data();
    void rightIsGrantedOnlyByCapitalS();
    void userWithoutRowHoldsNoRight();
    void builtInUserPassesWithoutRows();
    void logRowCarriesClockDateAndTime();
    void logValuesWithApostrophesAreStoredAsTyped();
    void logRowBelongsToTheCallersTransaction();
    void refusedActionWritesRowAndWarns();
    void allowedActionWritesNothingOfItsOwn();
};

void TestAccessControl::initTestCase()
{
    // A skip in initTestCase makes Qt Test skip every test of the class, so a machine without the
    // server reports no failures.
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
}

void TestAccessControl::init()
{
    TestDatabase::Exec(QStringLiteral("Delete From SEG_HIS"));
    TestDatabase::Exec(QStringLiteral("Delete From SEG_USR"));
    // A fixed time lets the log test compare exact text; the single-digit month, day, hour and
    // minute also show that zeros are padded.
    Clock::Fix(QDateTime(QDate(2010, 2, 3), QTime(9, 5, 7)));
}

void TestAccessControl::cleanupTestCase()
{
    Clock::Fix(QDateTime());
}

// Each row stores one value in all five right columns, so the result depends only on that value
// and on the action's name.
void TestAccessControl::rightIsGrantedOnlyByCapitalS_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("granted");
    QTest::newRow("S on CON") << "S" << "CON" << true;
    QTest::newRow("S on IMP") << "S" << "IMP" << true;
    QTest::newRow("N") << "N" << "INS" << false;
    // Guards against a comparison that ignores case, which would let `s` through.
    QTest::newRow("lower-case s") << "s" << "ALT" << false;
    QTest::newRow("blank") << " " << "EXC" << false;
    // All five columns hold S in this row and the next, so a refusal can come only from the
    // action's name, which has to match exactly.
    QTest::newRow("unknown action") << "S" << "XYZ" << false;
    QTest::newRow("action in lower case") << "S" << "con" << false;
}

void TestAccessControl::rightIsGrantedOnlyByCapitalS()
{
    QFETCH(QString, stored);
    QFETCH(QString, action);
    QFETCH(bool, granted);
    const QString v = SqlQuote(stored);
    // One `arg` call replaces every %1, and SqlQuote has already added the quotes. `init` runs
    // before each data row too, so the repeated insert meets an empty table.
    TestDatabase::Exec(QStringLiteral("Insert Into SEG_USR Values ('001', 'FCID', %1, %1, %1, %1, %1)").arg(v));
    QCOMPARE(HasFormPermission(QStringLiteral("001"), QStringLiteral("FCID"), action), granted);
    // Another form or another user never borrows the row.
    QVERIFY(!HasFormPermission(QStringLiteral("001"), QStringLiteral("FEMP"), QStringLiteral("CON")));
    // Only the row of 001 on FCID exists here. The lookup must match both user and form, even when
    // the stored value is S.
    QVERIFY(!HasFormPermission(QStringLiteral("002"), QStringLiteral("FCID"), QStringLiteral("CON")));
}

// A missing row must read as a refusal for each of the five rights. An apostrophe that was not
// escaped would end the SQL literal early and make the statement fail.
void TestAccessControl::userWithoutRowHoldsNoRight()
{
    for (const char *right : {"CON", "INS", "ALT", "EXC", "IMP"})
        QVERIFY(!HasFormPermission(QStringLiteral("001"), QStringLiteral("FCID"), QString::fromLatin1(right)));
    // An apostrophe in either value is just part of the value.
    QVERIFY(!HasFormPermission(QStringLiteral("0'1"), QStringLiteral("F'CID"), QStringLiteral("CON")));
}

void TestAccessControl::builtInUserPassesWithoutRows()
{
    // Makes sure first that no row exists, so the right granted below cannot come from the table.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From SEG_USR Where ID_USR = 'QJX'")),
             QStringLiteral("0"));
    QVERIFY(HasFormPermission(QStringLiteral("QJX"), QStringLiteral("FUSR"), QStringLiteral("EXC")));
}

void TestAccessControl::logRowCarriesClockDateAndTime()
{
    WriteAccessLog(QStringLiteral("001"), QStringLiteral("FCID_P"), QStringLiteral("00007"), QStringLiteral("1"),
                   QStringLiteral("Alterado registro"));
    // Rows joins the columns of a row with `|`. The date is formatted by the server, so the
    // expected text does not depend on how a driver shows dates.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_USR, ID_SEG_FRM, ID_REG, ID_SEG_FAC, HIS, "
                                               "Date_Format(DAT, '%Y-%m-%d'), HOR From SEG_HIS")),
             QStringList{QStringLiteral("001|FCID_P|00007|1|Alterado registro|2010-02-03|09:05:07")});
}

void TestAccessControl::logValuesWithApostrophesAreStoredAsTyped()
{
    // MySQL by default treats both the apostrophe and the backslash as special inside a literal.
    // The doubled backslash is C++ notation for one, and one must come back.
    WriteAccessLog(QStringLiteral("001"), QStringLiteral("FCID"), QStringLiteral("O'Brien"), QStringLiteral("0"),
                   QStringLiteral("Incluido registro d'água \\ fim"));
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_REG, HIS From SEG_HIS")),
             QStringList{QStringLiteral("O'Brien|Incluido registro d'água \\ fim")});
}

void TestAccessControl::logRowBelongsToTheCallersTransaction()
{
    // A write that fails takes its log row with it.
    bool failed = false;
    try {
        // The log insert is valid and comes first; only the second statement fails, because its
        // table does not exist. An empty SEG_HIS afterwards therefore shows that the first insert
        // was rolled back.
        RunUnitOfWork([] {
            WriteAccessLog(QStringLiteral("001"), QStringLiteral("FCID"), QStringLiteral("00001"),
                           QStringLiteral("0"), QStringLiteral("Incluido registro"));
            FDados->QAUX.ExecSQL(QStringLiteral("Insert Into NO_SUCH_TABLE Values ('x')"));
        });
    } catch (const DbError &) {
        failed = true;
    }
    // The error must also reach the caller: a unit that rolled back but swallowed it would leave
    // the flag false.
    QVERIFY(failed);
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From SEG_HIS")), QStringLiteral("0"));
}

void TestAccessControl::refusedActionWritesRowAndWarns()
{
    ScriptedMessages msgs;
    AppState().CurrentUserId = QStringLiteral("001");
    AppState().CurrentUserIdCopy = QStringLiteral("001");
    QVERIFY(!CheckFormPermission(QStringLiteral("FUSR"), QStringLiteral("INS"), QStringLiteral("FUSR"), QString(),
                                 QStringLiteral("0"), QStringLiteral("Acesso negado FUSR - Inserir Dados")));
    // The record argument was an empty string, hence the two bars in a row after FUSR.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID_USR, ID_SEG_FRM, ID_REG, ID_SEG_FAC, HIS From SEG_HIS")),
             QStringList{QStringLiteral("001|FUSR||0|Acesso negado FUSR - Inserir Dados")});
    QCOMPARE(msgs.shown().size(), 1);
    QCOMPARE(msgs.shown().first().caption, QStringLiteral("ATENÇÃO"));
    QCOMPARE(msgs.shown().first().icon, MessageIcon::Warning);
    QCOMPARE(msgs.lastText(), QStringLiteral("Usuário não autorizado!"));
}

void TestAccessControl::allowedActionWritesNothingOfItsOwn()
{
    ScriptedMessages msgs;
    // Only the first and last right columns hold S, so INS has to be read from one of them for 001
    // to pass.
    TestDatabase::Exec(QStringLiteral("Insert Into SEG_USR Values ('001', 'FUSR', 'S', 'N', 'N', 'N', 'S')"));
    // The first user passes by the row above and QJX without any row; neither may log or warn.
    // Both checks run before the log is counted, so a row written by either would show.
    for (const char *user : {"001", "QJX"}) {
        AppState().CurrentUserId = QString::fromLatin1(user);
        QVERIFY(CheckFormPermission(QStringLiteral("FUSR"), QStringLiteral("INS"), QStringLiteral("FUSR"),
                                    QString(), QStringLiteral("0"), QStringLiteral("Acesso negado")));
    }
    QVERIFY(msgs.shown().isEmpty());
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From SEG_HIS")), QStringLiteral("0"));
}

// The moc output is included after this because the Q_OBJECT class is declared in a source file;
// without it the class's meta-object would be missing at link time.
QTEST_MAIN(TestAccessControl)
#include "tst_access_control.moc"
