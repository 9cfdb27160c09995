#pragma once
// A database server lost in the middle of a long run (a batch, a return
// file). The program's connection is killed from a second connection; a
// server that is "away" also turns the program back when it tries to
// reconnect (its user is locked), so the run cannot quietly reopen and go on
// the way it does after a mere kill. For as long as the object lives the main
// connection runs as a user of the suite's own; the destructor brings the
// server back and opens the main connection as before.
#include <QString>

class LostServer {
public:
    LostServer();
    ~LostServer();
    LostServer(const LostServer &) = delete;
    LostServer &operator=(const LostServer &) = delete;

    // Kills the main connection's session; `away` keeps the program out
    // until Back().
    void Lose(bool away = true);
    void Back();
    bool Lost() const { return m_lost; }

private:
    void Exec(const QString &statement);
    QString m_user;
    bool m_lost = false;
};
