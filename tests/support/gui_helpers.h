#pragma once
// Driving real widgets offscreen: find controls by their names, press buttons,
// and act on a modal window while its exec() runs.
#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>

template <typename T = QWidget>
T *Child(QObject *parent, const QString &name)
{
    T *w = parent->findChild<T *>(name);
    if (!w)
        qWarning("no child named %s", qPrintable(name));
    return w;
}

inline void Click(QObject *parent, const QString &buttonName)
{
    auto *b = Child<QAbstractButton>(parent, buttonName);
    QVERIFY2(b, qPrintable(buttonName));
    QVERIFY2(b->isEnabled(), qPrintable(buttonName + QStringLiteral(" is disabled")));
    b->click();
}

// Runs `action` on the next modal widget that appears (polling from the event
// loop that exec() runs), for code that opens a dialog and waits for it.
inline void WhenModalShown(std::function<void(QWidget *)> action, int timeoutMs = 10000)
{
    auto *timer = new QTimer;
    auto waited = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, action, waited, timeoutMs]() {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible()) {
            timer->stop();
            timer->deleteLater();
            // Keys typed by a test reach the form as a user's would only once
            // its window is active and the focus is where the form put it; on
            // a loaded machine activation can lag behind the show.
            QApplication::setActiveWindow(modal);
            if (!QTest::qWaitForWindowActive(modal, 5000))
                qWarning("modal window did not become active");
            action(modal);
            return;
        }
        *waited += 10;
        if (*waited > timeoutMs) {
            timer->stop();
            timer->deleteLater();
            qWarning("no modal window appeared");
        }
    });
    timer->start(10);
}
