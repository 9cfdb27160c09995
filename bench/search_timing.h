#pragma once
// The timing of a search benchmark: the list statement alone through the
// driver beside a form's search from the click to the filled grid, both
// over the same rows, in the same run.
#include "common/db.h"
#include "median.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QList>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>

struct SearchTimes {
    double alone = 0;   // median ms of the statement alone
    double aloneFirstRow = 0; // median ms until the statement alone hands its first row
    double clicked = 0; // median ms from the click to the painted grid
    int found = 0;      // rows the grid shows
};

// The statement alone, every value of every row read: its whole time and the
// time until its first row; returns the rows read.
inline int RunAlone(const QString &sql, double &wholeMs, double &firstRowMs)
{
    QElapsedTimer t;
    t.start();
    QSqlQuery q(MainDb());
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    q.exec(sql);
    const int columns = q.record().count();
    int n = 0;
    firstRowMs = 0;
    while (q.next()) {
        if (n == 0)
            firstRowMs = t.nsecsElapsed() / 1e6;
        for (int col = 0; col < columns; ++col)
            q.value(col);
        ++n;
    }
    wholeMs = t.nsecsElapsed() / 1e6;
    return n;
}

inline double ClickAndPaint(const std::function<void()> &click)
{
    QElapsedTimer t;
    t.start();
    click();
    QApplication::processEvents();
    return t.nsecsElapsed() / 1e6;
}

// Runs `sql` alone (every value of every row read) and `click` followed by
// the events it posts, `runs` times after one warm-up round; each way goes
// first every other round, so neither gains from the other having just
// warmed the server. `gridRows` counts the rows the form shows afterwards.
inline SearchTimes TimeSearch(const QString &sql, int runs, const std::function<void()> &click,
                              const std::function<int()> &gridRows)
{
    QList<double> alone;
    QList<double> firstRows;
    QList<double> clicked;
    SearchTimes times;
    for (int run = 0; run <= runs; ++run) {
        double a = 0;
        double f = 0;
        double c = 0;
        int n = 0;
        if (run % 2) {
            c = ClickAndPaint(click);
            n = RunAlone(sql, a, f);
        } else {
            n = RunAlone(sql, a, f);
            c = ClickAndPaint(click);
        }
        times.found = gridRows();
        if (times.found != n)
            std::fprintf(stderr, "grid shows %d rows, the statement %d\n", times.found, n);
        if (run > 0) { // the first round only warms the server's caches
            alone << a;
            firstRows << f;
            clicked << c;
        }
    }
    times.alone = MedianOf(alone);
    times.aloneFirstRow = MedianOf(firstRows);
    times.clicked = MedianOf(clicked);
    return times;
}

// Only the click to the painted grid, `runs` times after one warm-up: the
// process's memory is then the form's alone.
inline SearchTimes TimeSearchOnly(int runs, const std::function<void()> &click, const std::function<int()> &gridRows)
{
    QList<double> clicked;
    SearchTimes times;
    for (int run = 0; run <= runs; ++run) {
        const double c = ClickAndPaint(click);
        if (run > 0)
            clicked << c;
    }
    times.found = gridRows();
    times.clicked = MedianOf(clicked);
    return times;
}

// Only the statement alone, `runs` times after one warm-up.
inline SearchTimes TimeStatementOnly(const QString &sql, int runs)
{
    QList<double> alone;
    QList<double> firstRows;
    SearchTimes times;
    for (int run = 0; run <= runs; ++run) {
        double a = 0;
        double f = 0;
        times.found = RunAlone(sql, a, f);
        if (run > 0) {
            alone << a;
            firstRows << f;
        }
    }
    times.alone = MedianOf(alone);
    times.aloneFirstRow = MedianOf(firstRows);
    return times;
}

// The process's peak resident memory so far (VmHWM), in MB; 0 where unknown.
inline double PeakMemoryMb()
{
    FILE *status = std::fopen("/proc/self/status", "r");
    if (!status)
        return 0;
    char line[256];
    double kb = 0;
    while (std::fgets(line, sizeof line, status))
        if (std::strncmp(line, "VmHWM:", 6) == 0)
            kb = std::atof(line + 6);
    std::fclose(status);
    return kb / 1024.0;
}
