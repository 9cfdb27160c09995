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

namespace {

// Whether some pixel of `rect` differs clearly from the rect's corner: text
// drawn in a colour of its own.
bool HasInk(const QImage &image, const QRect &rect)
{
    const QColor ground = image.pixelColor(rect.topLeft() + QPoint(1, 1));
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (qAbs(c.lightness() - ground.lightness()) > 80)
                return true;
        }
    return false;
}

} // namespace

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
    for (int row = 0; row < combo.count(); ++row) {
        const QRect item = view->visualRect(view->model()->index(row, 0)).intersected(open.rect());
        QVERIFY2(!item.isEmpty(), qPrintable(combo.itemText(row)));
        QVERIFY2(HasInk(open, item), qPrintable(combo.itemText(row)));
    }
    combo.hidePopup();
}

QTEST_MAIN(TestComboColours)
#include "tst_combo_colours.moc"
