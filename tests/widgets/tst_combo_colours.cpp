// A coloured drop-down keeps its colours on the closed box; the open list
// draws every item readable (the "D" of white text once sat on white).
#include "common/widgets/combo_colours.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QtTest>

class TestComboColours : public QObject {
    Q_OBJECT
private slots:
    void openListIsReadable();
};


void TestComboColours::openListIsReadable()
{
    QComboBox combo;
    combo.addItems({QStringLiteral("D"), QStringLiteral("C")});
    combo.resize(80, 24);
    ColourClosedCombo(&combo, QStringLiteral("white"), QStringLiteral("red"));
    combo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&combo));
    // The closed box: white on red.
    const QImage closed = combo.grab().toImage();
    const QColor box = closed.pixelColor(closed.width() / 4, closed.height() / 2);
    QVERIFY2(box.red() > 200 && box.green() < box.red() - 60, qPrintable(box.name()));
    combo.showPopup();
    QAbstractItemView *view = combo.view();
    QTRY_VERIFY(view->isVisible());
    const QImage open = view->viewport()->grab().toImage();
    // The item not selected lies on the list's own ground, not the box's red,
    // and the list's text colour is the application's, not the box's white.
    const QRect item = view->visualRect(view->model()->index(1, 0)).intersected(open.rect());
    QVERIFY(!item.isEmpty());
    QCOMPARE(open.pixelColor(item.topLeft() + QPoint(1, 1)), QApplication::palette().color(QPalette::Base));
    // Its letter is drawn in the list's text colour: some of its pixels are
    // far from the ground (white on white drew none).
    const QColor ground = QApplication::palette().color(QPalette::Base);
    int inked = 0;
    for (int y = item.top(); y <= item.bottom(); ++y)
        for (int x = item.left(); x <= item.right(); ++x)
            if (qAbs(open.pixelColor(x, y).lightness() - ground.lightness()) > 100)
                ++inked;
    QVERIFY2(inked > 5, qPrintable(QString::number(inked)));
    QVERIFY(combo.styleSheet().contains(QApplication::palette().color(QPalette::Text).name()));
    QVERIFY(QApplication::palette().color(QPalette::Text) != QApplication::palette().color(QPalette::Base));
    combo.hidePopup();
}

QTEST_MAIN(TestComboColours)
#include "tst_combo_colours.moc"
