#pragma once
// Driving real widgets offscreen: find controls by their names, press buttons,
// and act on a modal window while its exec() runs.
#include "common/widgets/guarded_application.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <utility>

template <typename T = QWidget>
T *Child(QObject *parent, const QString &name)
{
    T *w = parent->findChild<T *>(name);
    if (!w)
        qWarning("no child named %s", qPrintable(name));
    return w;
}

// How many failures the program's guard stopped on their way to the event
// loop so far; -1 when the suite runs without it. A command that tells its
// failure itself leaves the count as it was.
inline int FailuresReachingTheGuard()
{
    const auto *guard = dynamic_cast<GuardedApplication *>(QCoreApplication::instance());
    return guard ? guard->FailuresCaught() : -1;
}

inline void Click(QObject *parent, const QString &buttonName)
{
    auto *b = Child<QAbstractButton>(parent, buttonName);
    QVERIFY2(b, qPrintable(buttonName));
    QVERIFY2(b->isEnabled(), qPrintable(buttonName + QStringLiteral(" is disabled")));
    b->click();
}

// Runs `action` on the next modal window shown after this call, once the
// loop its exec() runs is turning, for code that opens a dialog and waits for
// it. The window is caught by its show event rather than by asking now and
// then which modal window is active: a form that is itself modal (a maintenance
// form, a dialog under test) is the active modal window until the picker it
// opens is shown, and a look taken in between, as any event processing before
// the picker's exec() allows, would act on the wrong window. `timeoutMs` only
// retires a watcher whose window never came, so it cannot answer a later one.
namespace gui_helpers_detail {
class ModalWatcher : public QObject
{
public:
    ModalWatcher(std::function<void(QWidget *)> action, int timeoutMs)
        : QObject(qApp), m_action(std::move(action)), m_deadline(timeoutMs)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (m_done || event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto *w = static_cast<QWidget *>(watched);
        if (!w->isWindow() || !(w->isModal() || w->testAttribute(Qt::WA_ShowModal)))
            return false;
        m_done = true;
        qApp->removeEventFilter(this);
        if (m_deadline.hasExpired()) {
            qWarning("no modal window appeared");
            deleteLater();
            return false;
        }
        m_modal = w;
        // The show event comes before exec() starts its loop: acting now
        // would close the window before anything waits for it.
        QTimer::singleShot(0, this, [this] { act(); });
        return false;
    }

private:
    void act()
    {
        if (!m_modal) {
            qWarning("the modal window went away before it could be answered");
            deleteLater();
            return;
        }
        if (QApplication::activeModalWidget() != m_modal || !m_modal->isVisible()) {
            // Still on its way up (the code that shows it may process events
            // before its exec()): look again on the next pass of the loop.
            QTimer::singleShot(1, this, [this] { act(); });
            return;
        }
        QWidget *modal = m_modal;
        // Keys typed by a test reach the form as a user's would only once its
        // window is active and the focus is where the form put it; on a
        // loaded machine activation can lag behind the show.
        QApplication::setActiveWindow(modal);
        if (!QTest::qWaitForWindowActive(modal, 5000))
            qWarning("modal window did not become active");
        const auto action = std::move(m_action);
        deleteLater();
        action(modal);
    }

    std::function<void(QWidget *)> m_action;
    QDeadlineTimer m_deadline;
    QPointer<QWidget> m_modal;
    bool m_done = false;
};
} // namespace gui_helpers_detail

inline void WhenModalShown(std::function<void(QWidget *)> action, int timeoutMs = 60000)
{
    new gui_helpers_detail::ModalWatcher(std::move(action), timeoutMs);
}

// Runs `work` once, the first time a widget it watches (installed as its
// event filter) is switched off: a moment inside a command, between what the
// command checked and what it does next (a form entering its edit state
// switches its buttons off before it reads the record onto the page).
class OnceSwitchedOff : public QObject {
public:
    explicit OnceSwitchedOff(std::function<void()> work)
        : m_work(std::move(work))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::EnabledChange && watched->isWidgetType()
            && !static_cast<QWidget *>(watched)->isEnabled() && m_work)
            std::exchange(m_work, nullptr)();
        return false;
    }

private:
    std::function<void()> m_work;
};
