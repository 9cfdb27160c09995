#include "child_case.h"

#include "test_database.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

namespace {
const char *const kCaseVariable = "ORBEX_CHILD_CASE";
}

QString ChildCase::Name()
{
    return qEnvironmentVariable(kCaseVariable);
}

ChildCase::Outcome ChildCase::Run(const QString &name, int timeoutMs)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kCaseVariable), name);
    // The child opens the suite's database, whatever its executable is named.
    env.insert(QStringLiteral("ORBEX_TEST_NAME"), TestDatabase::SuiteName().mid(2));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {});
    Outcome outcome;
    if (!child.waitForStarted(30000)) {
        outcome.output = child.errorString();
        return outcome;
    }
    if (!child.waitForFinished(timeoutMs)) {
        child.kill();
        child.waitForFinished(30000);
        outcome.output = QString::fromLocal8Bit(child.readAll()) + QStringLiteral("\n(não terminou a tempo)");
        return outcome;
    }
    outcome.finished = true;
    outcome.crashed = child.exitStatus() == QProcess::CrashExit;
    outcome.exitCode = child.exitCode();
    outcome.output = QString::fromLocal8Bit(child.readAll());
    return outcome;
}

QString ChildCase::Describe(const Outcome &outcome)
{
    QString how;
    if (!outcome.finished)
        how = QStringLiteral("did not end in time");
    else if (outcome.crashed)
        how = QStringLiteral("crashed");
    else
        how = QStringLiteral("exited with %1").arg(outcome.exitCode);
    return how + QStringLiteral("; its last output:\n") + outcome.output.right(4000);
}
