// A failure that a handler lets escape (a click, a timer, a paint) does not
// end the program: it is told once, in an error box shown after the event that
// failed, naming what failed, and the program goes on. What a unit of work
// committed stays; the unit the failure interrupted is undone. In one command
// of the clerk's the server's absence is told once.
#include "common/db.h"
#include "common/errors.h"
#include "common/unit_of_work.h"
#include "common/widgets/error_message.h"
#include "common/widgets/guarded_application.h"
#include "common/widgets/message_service.h"
#include "support/scripted_messages.h"
#include "support/test_database.h"

#include <QCoreApplication>
#include <QEventLoop>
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

// What a step of a command meets: a reading that fails with `failure`
// (told by the shared guard), or a box of the command's own.
struct Step {
    DbFailure failure = DbFailure::Refused;
    QString ownBox; // shown as it is, instead of a failure

    void run() const
    {
        if (!ownBox.isEmpty()) {
            ShowError(ownBox);
            return;
        }
        RunShowingErrors([this] { throw DbError(failure, QStringLiteral("Lost connection to server during query")); });
    }
};

Step Failing(DbFailure failure)
{
    return {failure, {}};
}

QString Told(DbFailure failure)
{
    return DbError(failure, QStringLiteral("Lost connection to server during query")).message();
}

// A run's own closing box, which says the server went away within it.
const QString kRunStopped = QStringLiteral("Geração interrompida: 3 boletos gravados no Lote Nº 000001.\n\n")
                            + Told(DbFailure::ConnectionLost);

} // namespace

Q_DECLARE_METATYPE(QList<Step>)

class TestGuardedApplication : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void failureIsToldOnceAfterItsEvent_data();
    void failureIsToldOnceAfterItsEvent();
    void failingPaintIsToldOnce();
    void committedUnitStaysInterruptedOneIsUndone();
    void serverAwayToldOncePerCommand_data();
    void serverAwayToldOncePerCommand();
    void eachPressTellsTheServerAwayAgain();
    void windowOpenedByTheCommandToldItForTheCommand();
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

void TestGuardedApplication::serverAwayToldOncePerCommand_data()
{
    QTest::addColumn<QList<Step>>("steps");
    QTest::addColumn<QStringList>("shown");
    const QString lost = Told(DbFailure::ConnectionLost);
    QTest::newRow("the list, the row it shows and a code's name")
        << QList<Step>{Failing(DbFailure::ConnectionLost), Failing(DbFailure::ConnectionLost),
                       Failing(DbFailure::ConnectionLost)}
        << QStringList{lost};
    QTest::newRow("lost, then no answer at all")
        << QList<Step>{Failing(DbFailure::ConnectionLost), Failing(DbFailure::CannotConnect)} << QStringList{lost};
    QTest::newRow("a run's own box, then the list read again")
        << QList<Step>{Step{DbFailure::Refused, kRunStopped}, Failing(DbFailure::ConnectionLost)}
        << QStringList{kRunStopped};
    QTest::newRow("a save undone, then the list read again")
        << QList<Step>{Failing(DbFailure::NotSaved), Failing(DbFailure::ConnectionLost)}
        << QStringList{Told(DbFailure::NotSaved)};
    // What says more than the server's absence is never left out.
    QTest::newRow("the list, then a save undone")
        << QList<Step>{Failing(DbFailure::ConnectionLost), Failing(DbFailure::NotSaved)}
        << QStringList{lost, Told(DbFailure::NotSaved)};
    QTest::newRow("the list, then a refusal")
        << QList<Step>{Failing(DbFailure::ConnectionLost), Failing(DbFailure::Refused)}
        << QStringList{lost, Told(DbFailure::Refused)};
}

void TestGuardedApplication::serverAwayToldOncePerCommand()
{
    QFETCH(QList<Step>, steps);
    QFETCH(QStringList, shown);
    ScriptedMessages messages;
    Window w;
    const int caughtBefore = Guard()->FailuresCaught();
    QObject::connect(w.working, &QPushButton::clicked, &w.window, [&steps] {
        for (const Step &step : steps)
            step.run();
    });
    QTest::mouseClick(w.working, Qt::LeftButton);
    EventLoopTurns();
    QCOMPARE(messages.texts(), shown);
    QCOMPARE(Guard()->FailuresCaught(), caughtBefore);
}

void TestGuardedApplication::eachPressTellsTheServerAwayAgain()
{
    ScriptedMessages messages;
    Window w;
    QObject::connect(w.working, &QPushButton::clicked, &w.window, [] {
        Failing(DbFailure::ConnectionLost).run();
        Failing(DbFailure::ConnectionLost).run();
    });
    QTest::mouseClick(w.working, Qt::LeftButton);
    QTest::mouseClick(w.working, Qt::LeftButton);
    EventLoopTurns();
    QCOMPARE(messages.texts(), QStringList(2, Told(DbFailure::ConnectionLost)));
}

// A command that opens a window (a batch's) and reads its list again once
// the window is closed: a press in the window told the server away, and the
// list's reading says nothing more. A press in the window is a command of its
// own: it tells it again.
void TestGuardedApplication::windowOpenedByTheCommandToldItForTheCommand()
{
    ScriptedMessages messages;
    Window w;
    QPushButton inner(QStringLiteral("&Gerar"));
    QObject::connect(&inner, &QPushButton::clicked, &inner, [] { Step{DbFailure::Refused, kRunStopped}.run(); });
    QObject::connect(w.working, &QPushButton::clicked, &w.window, [&] {
        inner.show();
        QEventLoop window;
        QTimer::singleShot(0, &inner, [&] {
            QTest::mouseClick(&inner, Qt::LeftButton);
            QTest::mouseClick(&inner, Qt::LeftButton);
            window.quit();
        });
        window.exec();
        inner.hide();
        Failing(DbFailure::ConnectionLost).run();
    });
    QTest::mouseClick(w.working, Qt::LeftButton);
    EventLoopTurns();
    QCOMPARE(messages.texts(), QStringList(2, kRunStopped));

    // A task of the window's own that its loop runs is no part of the
    // command that opened it.
    messages.clear();
    QObject::connect(w.failing, &QPushButton::clicked, &w.window, [&] {
        Failing(DbFailure::ConnectionLost).run();
        QEventLoop window;
        QTimer::singleShot(0, &w.window, [&] {
            Failing(DbFailure::ConnectionLost).run();
            window.quit();
        });
        window.exec();
    });
    QTest::mouseClick(w.failing, Qt::LeftButton);
    EventLoopTurns();
    QCOMPARE(messages.texts(), QStringList(2, Told(DbFailure::ConnectionLost)));
}

QTEST_MAIN(TestGuardedApplication)
#include "tst_guarded_application.moc"
