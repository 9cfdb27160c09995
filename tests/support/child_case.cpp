/*
 * Starts the suite's own executable again with a case name in its environment, and turns the way
 * that process ends into an Outcome. Name() reads the variable in the child that Run() set in the
 * parent, and Describe() words the result for a failed row.
 */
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
    // Outcome keeps its defaults here, so a failed start also counts as not finished.
    if (!child.waitForStarted(30000)) {
        outcome.output = child.errorString();
        return outcome;
    }
    if (!child.waitForFinished(timeoutMs)) {
        child.kill();
        // Waits for the killed process to go, so what it printed can still be read.
        child.waitForFinished(30000);
        outcome.output = QString::fromLocal8Bit(child.readAll()) + QStringLiteral("\n(não terminou a tempo)");
        return outcome;
    }
    // A crash counts as finished too.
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
    // A sanitizer's report names its finding first, a failed check last.
    const QString &out = outcome.output;
    // With 10000 characters, the first 4000 and last 2000 are shown.
    const QString shown = out.size() <= 6000 ? out : out.left(4000) + QStringLiteral("\n[...]\n") + out.right(2000);
    return how + QStringLiteral("; its output:\n") + shown;
}
