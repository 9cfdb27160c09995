// Holidays: the date as key (search, insert, alteration, deletion, refusal
// rows and picker all speak dd/mm/yyyy while the table holds dates) and the
// printed list.
#include "register_fixture.h"
#include "registers/holiday_form.h"
#include "common/clock.h"
#include "support/scripted_messages.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QtTest>

using namespace RegisterFixture;

// Exercises the holiday form against three seeded holidays and a clock fixed at 20/11/2024,
// checking grid, messages, table and log after each action. The date is the key, so the same day
// appears as dd/mm/yyyy in what the form shows or logs and as yyyy-mm-dd in the SQL used to seed
// and verify. init() restores both the rows and the built-in user before every test and data row.
// Tests that alter, delete or pick first search so that the wanted row is current, then call the
// form's click handlers directly.
class TestHolidayForm : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void searchByDate_data();
    void searchByDate();
    void newHoliday_data();
    void newHoliday();
    void alterationKeepsTheDate();
    void deletion();
    void refusalRowsCarryTheDate();
    void pickerReturnsTheDate();
    void printedList();
};

void TestHolidayForm::initTestCase()
{
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    // Gives the new-holiday page a predictable starting date, which newHoliday() checks before it
    // sets its own.
    Clock::Fix(QDateTime(QDate(2024, 11, 20), QTime(10, 0)));
}

void TestHolidayForm::init()
{
    // Repeated for every test because refusalRowsCarryTheDate() switches the current user; set
    // only once, the tests after it would run as user 001.
    UseBuiltInUser();
    TestDatabase::Exec(QStringLiteral("Delete From FRD"));
    TestDatabase::Exec(QStringLiteral("Delete From SEG_HIS"));
    TestDatabase::Exec(QStringLiteral("Insert Into FRD Values ('2024-12-25', 'NATAL'), ('2024-11-15', 'REPUBLICA'), "
                                      "('2025-01-01', 'ANO NOVO')"));
}

void TestHolidayForm::searchByDate_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("complete date") << "25/12/2024" << QStringList{QStringLiteral("25/12/2024|NATAL")};
    // An empty result still leaves one grid row with two blank cells, hence the lone separator
    // instead of an empty list.
    QTest::newRow("date without holiday") << "26/12/2024" << QStringList{QStringLiteral("|")};
    // A date that is not fully typed does not filter at all. The order is by calendar, not by
    // text: 01/01/2025 comes last although its text would sort first, and the seed inserts the
    // rows in another order.
    QTest::newRow("incomplete date lists all by date")
        << "25/12/20"
        << QStringList{QStringLiteral("15/11/2024|REPUBLICA"), QStringLiteral("25/12/2024|NATAL"),
                       QStringLiteral("01/01/2025|ANO NOVO")};
}

void TestHolidayForm::searchByDate()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, rows);
    auto form = Open<TFFRD_P>();
    Search(form.get(), 0, typed);
    QCOMPARE(GridRows(form.get()), rows);
    // The box keeps what the user typed.
    QCOMPARE(form->SearchText(), typed);
}

void TestHolidayForm::newHoliday_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("message"); // empty: saved
    QTest::newRow("no description") << QDate(2024, 12, 24) << "" << "Nenhum Feriado informado! Favor verificar.";
    // The description is filled in so that the save gets past the description check and reaches
    // the one for the date.
    QTest::newRow("date taken") << QDate(2024, 12, 25) << "OUTRO"
                                << "Feriado já cadastrado com a Data [ '25/12/2024' ]! Favor verificar.";
    QTest::newRow("free date") << QDate(2024, 12, 24) << "VESPERA" << "";
}

void TestHolidayForm::newHoliday()
{
    QFETCH(QDate, date);
    QFETCH(QString, description);
    QFETCH(QString, message);
    ScriptedMessages msgs;
    auto form = Open<TFFRD_P>();
    form->B_NOVOClick();
    auto *dat = Child<QDateEdit>(form.get(), QStringLiteral("EditDAT"));
    QVERIFY(dat->isEnabled());
    // The proposed date is the fixed clock's day.
    QCOMPARE(dat->date(), QDate(2024, 11, 20));
    dat->setDate(date);
    form->LineField(QStringLiteral("EditNOM"))->setText(description);
    form->B_GRAVARClick();
    if (message.isEmpty()) {
        QVERIFY2(msgs.shown().isEmpty(), qPrintable(msgs.texts().join('\n')));
        // The literal date is enough here, since the only data row that saves uses 24 December.
        QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select DES From FRD Where DAT = '2024-12-24'")), description);
        QCOMPARE(LogRows(), QStringList{QStringLiteral("FFRD|24/12/2024|0|Incluido registro")});
        // After an insertion the form stays on the edit page with the description cleared, ready
        // for another holiday.
        QVERIFY(form->InEditMode());
        QVERIFY(form->LineField(QStringLiteral("EditNOM"))->text().isEmpty());
    } else {
        QCOMPARE(msgs.texts(), QStringList{message});
        // Still the three seeded rows: a refused save adds nothing, and it leaves no log row
        // either.
        QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From FRD")), QStringLiteral("3"));
        QVERIFY(LogRows().isEmpty());
    }
}

void TestHolidayForm::alterationKeepsTheDate()
{
    ScriptedMessages msgs;
    auto form = Open<TFFRD_P>();
    Search(form.get(), 1, QStringLiteral("NATAL"));
    form->B_ALTERARClick();
    auto *dat = Child<QDateEdit>(form.get(), QStringLiteral("EditDAT"));
    // The date identifies the row being altered, so it is locked while the description is edited.
    QVERIFY(!dat->isEnabled());
    QCOMPARE(dat->date(), QDate(2024, 12, 25));
    form->LineField(QStringLiteral("EditNOM"))->setText(QStringLiteral("NATAL DE JESUS"));
    form->B_GRAVARClick();
    QVERIFY(msgs.shown().isEmpty());
    // isEnabled() would also depend on the parents. isEnabledTo() ignores the state of P_CAD
    // itself, so this checks that the lock on the date was lifted after saving, whether or not the
    // page is enabled.
    QVERIFY(dat->isEnabledTo(form->P_CAD));
    QCOMPARE(GridRows(form.get()), QStringList{QStringLiteral("25/12/2024|NATAL DE JESUS")});
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select DES From FRD Where DAT = '2024-12-25'")),
             QStringLiteral("NATAL DE JESUS"));
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FFRD|25/12/2024|1|Alterado registro")});
}

void TestHolidayForm::deletion()
{
    ScriptedMessages msgs;
    msgs.answer(true);
    auto form = Open<TFFRD_P>();
    Search(form.get(), 0, QString());
    // Rows are selected by the displayed date. This one is the latest, so it ends the list and its
    // removal tests the selection of the row above.
    QVERIFY(SelectKey(form.get(), QStringLiteral("01/01/2025")));
    form->B_EXCLUIRClick();
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Deseja realmente excluir o Feriado de \"[ 01/01/2025 ]\"?")});
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From FRD Where DAT = '2025-01-01'")),
             QStringLiteral("0"));
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FFRD|01/01/2025|2|Excluido registro")});
    // The last row went: the one above it is selected.
    QCOMPARE(form->CurrentKey(), QStringLiteral("25/12/2024"));
}

void TestHolidayForm::refusalRowsCarryTheDate()
{
    // Any user set after init() replaces the built-in one for this test only; 001 is refused the
    // alteration.
    AppState().CurrentUserId = QStringLiteral("001");
    ScriptedMessages msgs;
    auto form = Open<TFFRD_P>();
    Search(form.get(), 1, QStringLiteral("NATAL"));
    form->B_ALTERARClick();
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Usuário não autorizado!")});
    // The refusal is logged with the same operation digit, 1, as a completed alteration; only the
    // text tells them apart. The key field holds the date of the selected row.
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FFRD|25/12/2024|1|Acesso negado FFRD - Alterar Dados")});
}

void TestHolidayForm::pickerReturnsTheDate()
{
    auto form = Open<TFFRD_P>(2);
    Search(form.get(), 1, QStringLiteral("REP"));
    form->G_LISTADblClick();
    // The caller receives the date as displayed, not in the table's format.
    QCOMPARE(AppState().PickerResult, QStringLiteral("15/11/2024"));
}

void TestHolidayForm::printedList()
{
    auto form = Open<TFFRD_P>();
    // The search with empty text lists all the holidays, and the printout is taken from that list.
    Search(form.get(), 0, QString());
    const ReportDocument doc = Print(form.get());
    QCOMPARE(doc.title(), QStringLiteral("Relatório de Feriados"));
    QVERIFY(!doc.find(QStringLiteral("Listagem de Feriados")).isEmpty());
    const QList<QStringList> lines = Lines(doc);
    QVERIFY(lines.contains(QStringList{"Data", "Descrição"}));
    QVERIFY(lines.contains(QStringList{"25/12/2024", "NATAL"}));
    // Printing concerns the whole list, so the key field between the first two separators is
    // empty.
    QCOMPARE(LogRows(), QStringList{QStringLiteral("FFRD||3|Imprimido registro")});
}

QTEST_MAIN(TestHolidayForm)
#include "tst_holiday_form.moc"
