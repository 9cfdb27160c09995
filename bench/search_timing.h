#pragma once
// The timing of a search benchmark: the list statement alone through the
// driver beside a form's search from the click to the filled grid, both
// over the same rows, in the same run.
#include "common/db.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QList>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cstdio>
#include <functional>

struct SearchTimes {
    double alone = 0;   // median ms of the statement alone
    double clicked = 0; // median ms from the click to the painted grid
    int found = 0;      // rows the grid shows
};

inline double MedianOf(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}

// Runs `sql` alone (every value of every row read) and `click` followed by
// the events it posts, `runs` times after one warm-up round; each way goes
// first every other round, so neither gains from the other having just
// warmed the server. `gridRows` counts the rows the form shows afterwards.
inline SearchTimes TimeSearch(const QString &sql, int runs, const std::function<void()> &click,
                              const std::function<int()> &gridRows)
{
    QList<double> alone;
    QList<double> clicked;
    SearchTimes times;
    QElapsedTimer t;
    for (int run = 0; run <= runs; ++run) {
        double a = 0;
        double c = 0;
        int n = 0;
        auto queryAlone = [&] {
            t.start();
            QSqlQuery q(MainDb());
            q.setNumericalPrecisionPolicy(QSql::HighPrecision);
            q.exec(sql);
            const int columns = q.record().count();
            n = 0;
            while (q.next()) {
                for (int col = 0; col < columns; ++col)
                    q.value(col);
                ++n;
            }
            a = t.nsecsElapsed() / 1e6;
        };
        auto clickAndPaint = [&] {
            t.start();
            click();
            QApplication::processEvents();
            c = t.nsecsElapsed() / 1e6;
        };
        if (run % 2) {
            clickAndPaint();
            queryAlone();
        } else {
            queryAlone();
            clickAndPaint();
        }
        times.found = gridRows();
        if (times.found != n)
            std::fprintf(stderr, "grid shows %d rows, the statement %d\n", times.found, n);
        if (run > 0) { // the first round only warms the server's caches
            alone << a;
            clicked << c;
        }
    }
    times.alone = MedianOf(alone);
    times.clicked = MedianOf(clicked);
    return times;
}
