// Grid columns sized to what they show, on a list longer than the rows first
// measured: a longer name scrolled into view widens its column while the grid
// has room, and a list filled anew is measured anew.
#include "common/widgets/grid_fit.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>

class TestGridFit : public QObject {
    Q_OBJECT
private slots:
    void nameFarDownTheListIsShownWhole();
};

void TestGridFit::nameFarDownTheListIsShownWhole()
{
    const QString longName = QStringLiteral("CONTA AGENCIA CENTRAL DO SINDICATO");
    QStandardItemModel model(2000, 2);
    for (int r = 0; r < model.rowCount(); ++r) {
        model.setItem(r, 0, new QStandardItem(QString::number(r).rightJustified(6, QLatin1Char('0'))));
        model.setItem(r, 1, new QStandardItem(r == 1500 ? longName : QStringLiteral("CAIXA")));
    }
    model.setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Portador")});
    QTableView grid;
    grid.setModel(&model);
    grid.horizontalHeader()->setStretchLastSection(false);
    FitColumnsToContent(&grid);
    grid.resize(700, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    const int needed = QFontMetrics(grid.font()).horizontalAdvance(longName);
    QVERIFY(grid.columnWidth(1) < needed); // the first rows hold short names only
    grid.scrollTo(model.index(1500, 1));
    QTRY_VERIFY2(grid.columnWidth(1) > needed, qPrintable(QString::number(grid.columnWidth(1))));
    // Scrolled back, the column keeps its width: no jumping while reading.
    grid.scrollToTop();
    QTest::qWait(20);
    QVERIFY(grid.columnWidth(1) > needed);
    // Filled anew with short names, it is measured anew.
    model.removeRows(1000, 1000);
    QTRY_VERIFY(grid.columnWidth(1) < needed);
}

QTEST_MAIN(TestGridFit)
#include "tst_grid_fit.moc"
