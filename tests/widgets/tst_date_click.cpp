// A click into a date box selects the section under the caret, so what is
// typed next replaces it: a full day "13" took no digit before.
#include "common/widgets/date_click.h"

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QtTest>

class TestDateClick : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { SelectDateSectionOnClick(qApp); }
    void typedAfterAClick_data();
    void typedAfterAClick();

private:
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

void TestDateClick::typedAfterAClick()
{
    QFETCH(int, at);
    QFETCH(QString, typed);
    QFETCH(QDate, expected);
    QWidget window;
    auto *other = new QLineEdit(&window);
    auto *date = new QDateEdit(QDate(2027, 1, 13), &window);
    date->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    date->move(0, 40);
    date->resize(140, 24);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    other->setFocus();
    auto *line = date->findChild<QLineEdit *>();
    QVERIFY(line);
    const QPoint p = charPoint(line, at);
    line->deselect();
    QTest::mouseClick(line, Qt::LeftButton, {}, p);
    QTRY_VERIFY(line->hasSelectedText());
    QTest::keyClicks(date, typed);
    QCOMPARE(date->date(), expected);
}

QTEST_MAIN(TestDateClick)
#include "tst_date_click.moc"
