// A click into a date box selects the section under the caret, so what is
// typed next replaces it: a full day "13" took no digit before. Eight digits
// typed after the click are a whole date, whichever section was clicked:
// "31122026" after a click on the year gave 13/12/3112.
#include "common/widgets/date_click.h"

#include <QApplication>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QtTest>

#include <algorithm>

class TestDateClick : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { SelectDateSectionOnClick(qApp); }
    void typedAfterAClick_data();
    void typedAfterAClick();
    void wholeDateAfterAClick_data();
    void wholeDateAfterAClick();

private:
    // A date box in a shown window, the focus elsewhere; returns its line edit.
    static QLineEdit *shownBox(QWidget &window, QDateTimeEdit *date);
    // Clicks character `at` of the box's text and waits for its section to be selected.
    static bool clickAt(QLineEdit *line, int at);
    // The point of character `index` of the box's text, inside the text.
    static QPoint charPoint(QLineEdit *line, int index)
    {
        line->setCursorPosition(index);
        return line->inputMethodQuery(Qt::ImCursorRectangle).toRect().center() + QPoint(2, 0);
    }
};

void TestDateClick::typedAfterAClick_data()
{
    QTest::addColumn<int>("at");   // character clicked in "13/01/2027"
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("expected");
    QTest::newRow("day") << 0 << "15" << QDate(2027, 1, 15);
    QTest::newRow("day, its second digit") << 1 << "15" << QDate(2027, 1, 15);
    QTest::newRow("month") << 4 << "02" << QDate(2027, 2, 13);
    QTest::newRow("year") << 8 << "2028" << QDate(2028, 1, 13);
}

QLineEdit *TestDateClick::shownBox(QWidget &window, QDateTimeEdit *date)
{
    auto *other = new QLineEdit(&window);
    date->setParent(&window);
    date->move(0, 40);
    date->resize(180, 24);
    window.show();
    QApplication::setActiveWindow(&window);
    if (!QTest::qWaitForWindowActive(&window))
        return nullptr;
    other->setFocus();
    return date->findChild<QLineEdit *>();
}

bool TestDateClick::clickAt(QLineEdit *line, int at)
{
    const QPoint p = charPoint(line, at);
    line->deselect();
    QTest::mouseClick(line, Qt::LeftButton, {}, p);
    return QTest::qWaitFor([line] { return line->hasSelectedText(); });
}

void TestDateClick::typedAfterAClick()
{
    QFETCH(int, at);
    QFETCH(QString, typed);
    QFETCH(QDate, expected);
    QWidget window;
    auto *date = new QDateEdit(QDate(2027, 1, 13));
    date->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    QLineEdit *line = shownBox(window, date);
    QVERIFY(line);
    QVERIFY(clickAt(line, at));
    QTest::keyClicks(date, typed);
    QCOMPARE(date->date(), expected);
}

void TestDateClick::wholeDateAfterAClick_data()
{
    QTest::addColumn<bool>("withTime"); // a date-time box "dd/MM/yyyy HH:mm"
    QTest::addColumn<int>("at");        // character clicked in "13/01/2027"
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("expected");
    QTest::addColumn<QString>("shown");
    const QDate whole(2026, 12, 31);
    QTest::newRow("day") << false << 0 << "31122026" << whole << "31/12/2026";
    QTest::newRow("month") << false << 4 << "31122026" << whole << "31/12/2026";
    QTest::newRow("year") << false << 8 << "31122026" << whole << "31/12/2026";
    QTest::newRow("year, a leap day") << false << 7 << "29022028" << QDate(2028, 2, 29) << "29/02/2028";
    // Eight digits that are no date are left to the section, as before.
    QTest::newRow("no such date") << false << 0 << "31022026" << QDate(2026, 2, 28) << "28/02/2026";
    QTest::newRow("date-time box, year") << true << 8 << "31122026" << whole << "31/12/2026 08:30";
    QTest::newRow("date-time box, then the hour") << true << 4 << "3112202609" << whole << "31/12/2026 09:30";
}

void TestDateClick::wholeDateAfterAClick()
{
    QFETCH(bool, withTime);
    QFETCH(int, at);
    QFETCH(QString, typed);
    QFETCH(QDate, expected);
    QWidget window;
    QDateTimeEdit *date = withTime ? new QDateTimeEdit(QDateTime(QDate(2027, 1, 13), QTime(8, 30)))
                                   : new QDateEdit(QDate(2027, 1, 13));
    date->setDisplayFormat(withTime ? QStringLiteral("dd/MM/yyyy HH:mm") : QStringLiteral("dd/MM/yyyy"));
    QLineEdit *line = shownBox(window, date);
    QVERIFY(line);
    QVERIFY(clickAt(line, at));
    // Typed as a clerk types: to the widget with the focus.
    QWidget *focused = QApplication::focusWidget();
    QVERIFY(focused == date || focused == line);
    QTest::keyClicks(focused, typed);
    QCOMPARE(date->date(), expected);
    QTEST(line->text(), "shown");

    // Typed again after a click on the month, two digits change the month only.
    QVERIFY(clickAt(line, 4));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("06"));
    QCOMPARE(date->date(), QDate(expected.year(), 6, std::min(expected.day(), 30)));
}

QTEST_MAIN(TestDateClick)
#include "tst_date_click.moc"
