// Time from launch to the first window on screen, over several launches.
//
//   bench_startup DATABASE [RUNS]
//
// Runs itself RUNS times (default 9) as a child that starts the program against
// DATABASE on the server named by MYSQL_TCP_PORT (127.0.0.1), and reports the
// median wall time from process launch to the moment the event loop runs with
// the main window shown.
#include "app/startup.h"
#include "common/widgets/message_box_service.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>

static int child(int argc, char *argv[], const QString &settings)
{
    QApplication app(argc, argv);
    StartupOptions options;
    options.settingsPath = settings;
    const StartupOutcome outcome = StartProgram(options);
    if (outcome.exitStatus != 0)
        return outcome.exitStatus;
    QTimer::singleShot(0, [] {
        std::printf("shown\n");
        std::fflush(stdout);
        std::_Exit(0);
    });
    outcome.mainWindow->showMaximized();
    return app.exec();
}

int main(int argc, char *argv[])
{
    if (argc >= 3 && QByteArray(argv[1]) == "--child")
        return child(argc, argv, QString::fromLocal8Bit(argv[2]));
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_startup DATABASE [RUNS]\n");
        return 2;
    }
    const QString database = QString::fromLocal8Bit(argv[1]);
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 9;
    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("ORBEX.INI"));
    QFile f(settings);
    if (!f.open(QIODevice::WriteOnly))
        return 1;
    f.write(QStringLiteral("[ORBEX]\r\nSERV=127.0.0.1\r\nBANCO=%1\r\nUSUARIO=root\r\nSENHA=\r\n").arg(database).toLatin1());
    f.close();

    QList<double> times;
    for (int i = 0; i < runs; ++i) {
        QProcess p;
        QElapsedTimer t;
        t.start();
        p.start(QString::fromLocal8Bit(argv[0]), {QStringLiteral("--child"), settings});
        if (!p.waitForStarted() || !p.waitForReadyRead(30000)) {
            std::fprintf(stderr, "child failed: %s\n", p.readAllStandardError().constData());
            return 1;
        }
        times << t.nsecsElapsed() / 1e6;
        p.waitForFinished();
    }
    std::sort(times.begin(), times.end());
    std::printf("launch to first window: median %.1f ms (min %.1f, max %.1f, %d runs)\n", times[times.size() / 2],
                times.first(), times.last(), runs);
    return 0;
}
