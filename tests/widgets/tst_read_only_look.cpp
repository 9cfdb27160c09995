// Read-only boxes look read-only: a line edit made read-only, by whichever
// form and at whatever time, is painted like a disabled box and gets its own
// background back when it becomes editable; the line edits inside date and
// combo boxes, and a box whose form paints it, are left as they are.
#include "common/widgets/float_edit.h"
#include "common/widgets/read_only_look.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QtTest>

class TestReadOnlyLook : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { GreyReadOnlyBoxes(qApp); }
    void readOnlyAndBack_data();
    void readOnlyAndBack();
    void boxesOfOtherWidgetsAreLeftAlone();
};

void TestReadOnlyLook::readOnlyAndBack_data()
{
    QTest::addColumn<bool>("amount");
    QTest::addColumn<bool>("readOnlyWhenMade");
    QTest::newRow("text box made read-only later") << false << false;
    QTest::newRow("text box read-only from the start") << false << true;
    QTest::newRow("amount box made read-only later") << true << false;
}

void TestReadOnlyLook::readOnlyAndBack()
{
    QFETCH(bool, amount);
    QFETCH(bool, readOnlyWhenMade);
    QWidget window;
    QLineEdit *edit = amount ? new TFloatEdit(&window) : new QLineEdit(&window);
    const QColor white = edit->palette().color(QPalette::Active, QPalette::Base);
    const QColor grey = edit->palette().color(QPalette::Disabled, QPalette::Base);
    QVERIFY(white != grey);
    if (readOnlyWhenMade)
        edit->setReadOnly(true);
    window.show();
    edit->setReadOnly(true);
    QVERIFY(LooksReadOnly(edit));
    QCOMPARE(edit->palette().color(QPalette::Active, QPalette::Base), grey);
    QCOMPARE(edit->palette().color(QPalette::Inactive, QPalette::Base), grey);
    edit->setReadOnly(false);
    QVERIFY(!LooksReadOnly(edit));
    QCOMPARE(edit->palette().color(QPalette::Active, QPalette::Base), white);
    // Again, and back: nothing left over from the first time.
    edit->setReadOnly(true);
    edit->setReadOnly(false);
    QCOMPARE(edit->palette().color(QPalette::Active, QPalette::Base), white);
}

void TestReadOnlyLook::boxesOfOtherWidgetsAreLeftAlone()
{
    QWidget window;
    auto *date = new QDateEdit(&window);
    date->setReadOnly(true);
    auto *combo = new QComboBox(&window);
    combo->setEditable(true);
    combo->lineEdit()->setReadOnly(true);
    window.show();
    QVERIFY(!LooksReadOnly(date->findChild<QLineEdit *>()));
    QVERIFY(!LooksReadOnly(combo->lineEdit()));
}

QTEST_MAIN(TestReadOnlyLook)
#include "tst_read_only_look.moc"
