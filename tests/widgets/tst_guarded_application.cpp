// A failure that a handler lets escape (a click, a timer, a paint) does not
// end the program: it is told once, in an error box shown after the event that
// failed, naming what failed, and the program goes on. What a unit of work
// committed stays; the unit the failure interrupted is undone.
#include "common/db.h"
#include "common/errors.h"
#include "common/unit_of_work.h"
#include "common/widgets/guarded_application.h"
#include "support/scripted_messages.h"
#include "support/test_database.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QtTest>

#include <stdexcept>

namespace {

GuardedApplication *Guard()
{
    return dynamic_cast<GuardedApplication *>(QCoreApplication::instance());
}

// Runs what was queued (the guard's box among it) as the event loop would
// once the failed event is over.
void EventLoopTurns()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// A form's window with a button that fails and one that works.
struct Window {
    QWidget window;
    QPushButton *failing = nullptr;
    QPushButton *working = nullptr;
    int worked = 0;

    Window()
    {
        window.setWindowTitle(QStringLiteral("Cobrança Empresas"));
        auto *layout = new QVBoxLayout(&window);
        failing = new QPushButton(QStringLiteral("&Baixar"), &window);
        working = new QPushButton(QStringLiteral("&Pesquisar"), &window);
        layout->addWidget(failing);
        layout->addWidget(working);
        QObject::connect(working, &QPushButton::clicked, &window, [this] { ++worked; });
        window.show();
    }
};

// A widget whose painting fails each time.
class FailingPaint : public QWidget {
protected:
    void paintEvent(QPaintEvent *) override { throw ConversionError(QStringLiteral("'' não é um valor válido")); }
};

} // namespace

class TestGuardedApplication : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void failureIsToldOnceAfterItsEvent_data();
    void failureIsToldOnceAfterItsEvent();
    void failingPaintIsToldOnce();
    void committedUnitStaysInterruptedOneIsUndone();
};

void TestGuardedApplication::initTestCase()
{
    // The suites with widgets run under the program's own application object.
    QVERIFY(Guard());
}

void TestGuardedApplication::failureIsToldOnceAfterItsEvent_data()
{
    QTest::addColumn<bool>("fromTimer");
    QTest::addColumn<QString>("what");
    QTest::newRow("click") << false << QStringLiteral("o botão \"Baixar\" da janela \"Cobrança Empresas\"");
    QTest::newRow("timer") << true << QStringLiteral("uma tarefa agendada da janela \"Cobrança Empresas\"");
}

void TestGuardedApplication::failureIsToldOnceAfterItsEvent()
{
    QFETCH(bool, fromTimer);
    QFETCH(QString, what);
    ScriptedMessages messages;
    Window w;
    const int caughtBefore = Guard()->FailuresCaught();
    const auto fail = [] { throw ConversionError(QStringLiteral("'' não é um valor válido")); };
    QTimer timer(&w.window);
    timer.setSingleShot(true);
    if (fromTimer) {
        QObject::connect(&timer, &QTimer::timeout, &w.window, fail);
        timer.start(0);
        while (timer.isActive())
            QCoreApplication::processEvents();
    } else {
        QObject::connect(w.failing, &QPushButton::clicked, &w.window, fail);
        QTest::mouseClick(w.failing, Qt::LeftButton);
        // Not from inside the event that failed.
        QVERIFY(messages.shown().isEmpty());
    }
    QCOMPARE(Guard()->FailuresCaught(), caughtBefore + 1);
    EventLoopTurns();

    QCOMPARE(messages.shown().size(), 1);
    QCOMPARE(messages.shown().first().icon, MessageIcon::Error);
    QCOMPARE(messages.lastText(), UnexpectedFailureMessage(what, QStringLiteral("'' não é um valor válido")));
    QVERIFY(messages.lastText().startsWith(QStringLiteral("Falha inesperada em ") + what));

    // The program goes on: the window still answers the clerk.
    QTest::mouseClick(w.working, Qt::LeftButton);
    EventLoopTurns();
    QCOMPARE(w.worked, 1);
    QCOMPARE(messages.shown().size(), 1);
    QVERIFY(w.window.isVisible());
}

// A paint that fails each time would put up a box each time the last one
// closed: it is told once.
void TestGuardedApplication::failingPaintIsToldOnce()
{
    ScriptedMessages messages;
    Window w;
    auto *grid = new FailingPaint;
    grid->setMinimumSize(50, 50);
    w.window.layout()->addWidget(grid);
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    const int caughtBefore = Guard()->FailuresCaught();
    for (int i = 0; i < 3; ++i) {
        grid->repaint();
        EventLoopTurns();
    }
    QVERIFY(Guard()->FailuresCaught() >= caughtBefore + 3);
    QCOMPARE(messages.shown().size(), 1);
    QVERIFY(messages.lastText().startsWith(
        QStringLiteral("Falha inesperada em o desenho da tela da janela \"Cobrança Empresas\"")));
    QTest::mouseClick(w.working, Qt::LeftButton);
    QCOMPARE(w.worked, 1);
}

// A click that saves twice and fails between and inside the units: the first
// unit's row stays, the second unit's is undone with it.
void TestGuardedApplication::committedUnitStaysInterruptedOneIsUndone()
{
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    TestDatabase::Exec(QStringLiteral("Create Table GUARD_T (ID CHAR(6) NOT NULL PRIMARY KEY) ENGINE=InnoDB"));
    ScriptedMessages messages;
    Window w;
    QObject::connect(w.failing, &QPushButton::clicked, &w.window, [] {
        RunUnitOfWork([] { RunSql(QStringLiteral("Insert Ignore Into GUARD_T Values ('000001')")); });
        RunUnitOfWork([] {
            RunSql(QStringLiteral("Insert Into GUARD_T Values ('000002')"));
            throw std::runtime_error("disco cheio");
        });
    });
    QTest::mouseClick(w.failing, Qt::LeftButton);
    EventLoopTurns();
    QCOMPARE(messages.texts(),
             QStringList{UnexpectedFailureMessage(QStringLiteral("o botão \"Baixar\" da janela \"Cobrança Empresas\""),
                                                  QStringLiteral("disco cheio"))});
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select ID From GUARD_T Order By ID")), QStringList{"000001"});
    QVERIFY(!InUnitOfWork());
    // A failure of a command given again is told again: the clerk pressed it.
    QTest::mouseClick(w.failing, Qt::LeftButton);
    EventLoopTurns();
    QCOMPARE(messages.shown().size(), 2);
}

QTEST_MAIN(TestGuardedApplication)
#include "tst_guarded_application.moc"
