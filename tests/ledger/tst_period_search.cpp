// "Pesquisar" on a list searched by a period (the slips' due dates, the
// postings'): what it lists is the period the boxes show when it is pressed,
// whatever the page did before (a settlement started and given up, a period
// refused), and a date still being typed is what the box then shows; a
// period refused says so and lists nothing, and the totals beside the list
// are those of what it lists, also after a search refused or failed.
#include "billing/member_slip_form.h"
#include "company_billing/company_billing_form.h"
#include "finance/posting_form.h"
#include "settlement_page_fixture.h"
#include "common/db.h"
#include "common/sql.h"
#include "support/commit_relay.h"
#include "support/gui_helpers.h"

#include <QApplication>
#include <QLabel>

using namespace SettlementPageFixture;

namespace {

const QString kInverted = QStringLiteral("Data Inicial Maior que Final! Favor Verificar.");

// Records 000001-000003 fall due in February, 000004 and 000005 in March, of
// the book's year.
int Year(Book b)
{
    return Today(b).year();
}

QDate Day(Book b, int month, int day)
{
    return QDate(Year(b), month, day);
}

QDate EndOfFebruary(Book b)
{
    return Day(b, 2, QDate(Year(b), 2, 1).daysInMonth());
}

const QStringList kFebruary = {"000001", "000002", "000003"};
// February once the step deleted its first record.
QStringList FebruaryAfter(const QString &step)
{
    return step == QLatin1String("settlement on a record deleted") ? kFebruary.mid(1) : kFebruary;
}
const QStringList kMarch = {"000004", "000005"};

struct PeriodBoxes {
    QCheckBox *used;
    QDateEdit *from;
    QDateEdit *to;
};

PeriodBoxes Boxes(const Opened &o)
{
    if (o.doc)
        return {o.doc->CB_PER, o.doc->EditDAT_I, o.doc->EditDAT_F};
    return {o.lan->CB_PER, o.lan->EditDAT_I, o.lan->EditDAT_F};
}

QStringList Listed(const Opened &o)
{
    QStringList keys = o->ListModel()->SetKeys();
    keys.sort();
    return keys;
}

// Every figure of the totals panel beside the list.
QStringList Totals(const Opened &o)
{
    const QStringList names = o.doc ? QStringList{"LabelREC", "LabelREC_L"}
                                    : QStringList{"LabelPAG", "LabelREC", "LabelSLD", "LabelPAG_L", "LabelREC_L",
                                                  "LabelSLD_L"};
    auto *panel = o->findChild<QWidget *>(QStringLiteral("P_SALDOS"));
    QStringList figures;
    for (const QString &name : names) {
        auto *label = panel ? panel->findChild<QLabel *>(name) : nullptr;
        figures << (label ? label->text() : QStringLiteral("<none>"));
    }
    return figures;
}

// The totals of an empty list.
QStringList NoTotals(const Opened &o)
{
    return QStringList(o.doc ? 2 : 6, QStringLiteral("0,00"));
}

// The open figure of the book: what is to be received, or paid on debits.
QString OpenTotal(const Opened &o)
{
    return Totals(o).value(o.book == Book::Debit ? 0 : o.doc ? 0 : 1);
}

// The book's five records, its form opened and then listing February.
Opened OpenOnFebruary(Book b)
{
    Seed(b);
    const QString table = RecordTable(b);
    for (int i = 1; i <= 5; ++i) {
        const QString key = QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'));
        Insert(b, key, QStringLiteral("100"), QStringLiteral("100"));
        const QDate due = i <= 3 ? Day(b, 2, 10 + i) : Day(b, 3, 10 + i);
        TestDatabase::Exec(QStringLiteral("Update %1 Set DAT_V = '%2' Where ID_%1 = '%3'")
                               .arg(table, due.toString(Qt::ISODate), key));
    }
    Opened o = OpenBook(b);
    const PeriodBoxes p = Boxes(o);
    p.used->setChecked(true);
    p.from->setDate(Day(b, 2, 1));
    p.to->setDate(EndOfFebruary(b));
    Click(o.get(), QStringLiteral("B_PESQ"));
    return o;
}

} // namespace

class TestPeriodSearch : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (!TestDatabase::Available())
            QSKIP("no test database server");
        QVERIFY(OpenSuite());
    }
    void init() { m_msgs = std::make_unique<ScriptedMessages>(); }
    void cleanup()
    {
        m_msgs.reset();
        EndCase();
    }

    void newPeriodListedAtTheFirstPress_data();
    void newPeriodListedAtTheFirstPress();
    void refusedPeriodListsNothing_data();
    void refusedPeriodListsNothing();
    void dateBeingTypedIsWhatTheBoxShows_data() { BookRows({Book::MemberSlip, Book::Debit}); }
    void dateBeingTypedIsWhatTheBoxShows();
    void failedSearchLeavesNoTotals_data() { AllBooks(); }
    void failedSearchLeavesNoTotals();

private:
    std::unique_ptr<ScriptedMessages> m_msgs;
};

namespace {

// What the page did between the February list and the new period: nothing,
// a settlement started and given up ("Baixar", then "Cancelar Baixa"), or
// one whose record another station deleted before "Gravar Baixa".
void StepRows()
{
    QTest::addColumn<Book>("book");
    QTest::addColumn<QString>("step");
    static const char *books[] = {"member slip", "company slip", "guide", "credit", "debit"};
    for (Book b : {Book::MemberSlip, Book::CompanySlip, Book::Guide, Book::Credit, Book::Debit})
        for (const char *step : {"", "settlement given up", "settlement on a record deleted"})
            QTest::newRow(qPrintable(QString::fromLatin1(books[int(b)])
                                     + (*step ? QStringLiteral(", after a ") + QString::fromLatin1(step) : QString())))
                << b << QString::fromLatin1(step);
}

void TakeStep(Opened &o, const QString &step, ScriptedMessages &msgs)
{
    if (step.isEmpty())
        return;
    QVERIFY(SelectKey(o.get(), kFebruary.first()));
    o.page->B_BAIXARClick();
    QVERIFY(o.page->B_GRAVAR_BX->isEnabled());
    if (step == QLatin1String("settlement given up")) {
        Click(o.get(), QStringLiteral("B_CANCELAR_BX"));
        QCOMPARE(msgs.texts(), QStringList{});
    } else {
        {
            OtherStation other;
            RunSql(QStringLiteral("Delete From %1 Where ID_%1 = ").arg(RecordTable(o.book)) + SqlQuote(kFebruary.first()),
                   other.db());
        }
        TypeAndSave(o, QStringLiteral("10,00"));
        QCOMPARE(msgs.texts(), QStringList{kDeletedByAnotherStation});
        msgs.clear();
    }
    QVERIFY(!o.page->B_GRAVAR_BX->isEnabled());
    QVERIFY(!o->InEditMode());
}

} // namespace

void TestPeriodSearch::newPeriodListedAtTheFirstPress_data()
{
    StepRows();
}

// February listed, a step of the settlement page (or none), March typed into
// both boxes, one press.
void TestPeriodSearch::newPeriodListedAtTheFirstPress()
{
    QFETCH(Book, book);
    QFETCH(QString, step);
    Opened o = OpenOnFebruary(book);
    QCOMPARE(Listed(o), kFebruary);
    TakeStep(o, step, *m_msgs);
    if (QTest::currentTestFailed())
        return;

    const PeriodBoxes p = Boxes(o);
    p.from->setDate(Day(book, 3, 1));
    p.to->setDate(Day(book, 3, 31));
    Click(o.get(), QStringLiteral("B_PESQ"));
    QCOMPARE(Listed(o), kMarch);
    QCOMPARE(m_msgs->texts(), QStringList{});
    // And back again, once more at the first press.
    p.from->setDate(Day(book, 2, 1));
    p.to->setDate(EndOfFebruary(book));
    Click(o.get(), QStringLiteral("B_PESQ"));
    QCOMPARE(Listed(o), FebruaryAfter(step));
}

void TestPeriodSearch::refusedPeriodListsNothing_data()
{
    StepRows();
}

// The start typed first lies after the old end: the press between the two
// boxes is refused, and lists nothing; the next press lists the period.
void TestPeriodSearch::refusedPeriodListsNothing()
{
    QFETCH(Book, book);
    QFETCH(QString, step);
    Opened o = OpenOnFebruary(book);
    TakeStep(o, step, *m_msgs);
    if (QTest::currentTestFailed())
        return;

    QVERIFY(OpenTotal(o) != QLatin1String("0,00"));

    const PeriodBoxes p = Boxes(o);
    p.from->setDate(Day(book, 3, 1));
    Click(o.get(), QStringLiteral("B_PESQ"));
    QCOMPARE(m_msgs->texts(), QStringList{kInverted});
    QCOMPARE(Listed(o), QStringList{});
    QCOMPARE(o->CurrentKey(), QString());
    QCOMPARE(o->LastListStatement(), QString());
    // No total of the list that went beside the empty one.
    QCOMPARE(Totals(o), NoTotals(o));

    m_msgs->clear();
    p.to->setDate(Day(book, 3, 31));
    Click(o.get(), QStringLiteral("B_PESQ"));
    QCOMPARE(m_msgs->texts(), QStringList{});
    QCOMPARE(Listed(o), kMarch);
    QCOMPARE(OpenTotal(o), QStringLiteral("200,00"));
}

// The server ends the session while the new period's list is read, and is
// not back for the reading again: the search fails with the connection's
// message, and leaves an empty list without the old list's totals.
void TestPeriodSearch::failedSearchLeavesNoTotals()
{
    QFETCH(Book, book);
    MainConnectionThroughRelay relay;
    Opened o = OpenOnFebruary(book);
    QCOMPARE(Listed(o), kFebruary);
    QCOMPARE(OpenTotal(o), QStringLiteral("300,00"));

    const PeriodBoxes p = Boxes(o);
    p.from->setDate(Day(book, 3, 1));
    p.to->setDate(Day(book, 3, 31));
    relay.cutNextSelect(0, Day(book, 3, 1).toString(Qt::ISODate).toLatin1(), 1, true);
    Click(o.get(), QStringLiteral("B_PESQ"));
    QCOMPARE(relay.cuts(), 1);
    // Told (once in the program, whose guard keeps a command to one box).
    QVERIFY(!m_msgs->texts().isEmpty());
    QVERIFY2(m_msgs->texts().first().startsWith(DbError(DbFailure::ConnectionLost, QString()).sentence()),
             qPrintable(m_msgs->texts().first()));
    QCOMPARE(Listed(o), QStringList{});
    QCOMPARE(Totals(o), NoTotals(o));

    relay.serverBack();
    m_msgs->clear();
    Click(o.get(), QStringLiteral("B_PESQ"));
    QCOMPARE(m_msgs->texts(), QStringList{});
    QCOMPARE(Listed(o), kMarch);
    QCOMPARE(OpenTotal(o), QStringLiteral("200,00"));
}

// The search pressed from the keyboard (the focus left in the box) while
// the year of "Até" is half retyped: the box shows the date the list was
// read with, not digits the search never read.
void TestPeriodSearch::dateBeingTypedIsWhatTheBoxShows()
{
    QFETCH(Book, book);
    Opened o = OpenOnFebruary(book);
    const PeriodBoxes p = Boxes(o);
    p.from->setDate(Day(book, 3, 1));
    p.to->setDate(Day(book, 3, 31));
    QApplication::setActiveWindow(o.get());
    p.to->setFocus(Qt::MouseFocusReason);
    QVERIFY(p.to->hasFocus());
    p.to->setSelectedSection(QDateTimeEdit::YearSection);
    QTest::keyClicks(p.to, QStringLiteral("20"));
    QCOMPARE(p.to->text(), QStringLiteral("31/03/20"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(m_msgs->texts(), QStringList{});
    QCOMPARE(p.to->text(), Day(book, 3, 31).toString(QStringLiteral("dd/MM/yyyy")));
    QCOMPARE(p.to->date(), Day(book, 3, 31));
    QCOMPARE(Listed(o), kMarch);
}

QTEST_MAIN(TestPeriodSearch)
#include "tst_period_search.moc"
