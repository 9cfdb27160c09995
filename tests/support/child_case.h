#pragma once
// A case that may end its process (a crash, an abort of the C library) run in
// a child process of the suite's own executable: the crash is then a failed
// row of the suite, with what the child printed, and not a dead suite.
//
// The suite's main() asks ChildCase::Name() first: when it names a case, the
// process is the child and runs that case alone (its exit code is the
// verdict); otherwise it runs the suite, whose rows call RunChildCase().
#include <QString>

namespace ChildCase {
// The case this process was started to run; empty in the suite itself.
QString Name();

struct Outcome {
    bool finished = false; // ended by itself within the time given (not killed, not timed out)
    bool crashed = false;  // ended by a signal
    int exitCode = -1;
    QString output;        // standard output and error, merged
};

// Runs case `name` in a child process of this executable, on the suite's
// database and server, and waits up to `timeoutMs` for it.
Outcome Run(const QString &name, int timeoutMs);

// A line for a failed row: how the child ended and the end of what it printed.
QString Describe(const Outcome &outcome);
}
