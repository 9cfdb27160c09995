#pragma once
// The program's application object. A failure a handler lets escape (a
// click, a key, a timer, a paint) would end the program under the clerk; it
// stops here, where the event is delivered: the event goes unhandled, the
// failure is written to stderr, and once the event is over an error box names
// what failed. The program goes on. What a unit of work committed before the
// failure stays; the unit it interrupted was rolled back by RunUnitOfWork.
// A failure reaching this guard is still a fault to mend where it is made:
// the guard only keeps the clerk's screen.
//
// It also knows where a command of the clerk's begins and ends (a press, a
// key, as it delivers them), and in one command the server's absence is told
// once: each reading a command makes (the list, the row it shows, the name of
// a code) meets the same absent server, and a box for each would only say
// the same thing again. A box that begins with the plain connection message
// is left out once a box of the command said the server was away. A command
// given in a window another command opened is a command of its own (a new
// press, its own box); what it told, the command that opened the window told
// too, so the list read again after a batch window closes says nothing more.
// Whatever else the program delivers from a window opened meanwhile (a timer
// of its own) is not part of the command that opened it.
#include "common/widgets/message_service.h"

#include <QApplication>
#include <QEvent>
#include <QSet>
#include <QString>

class GuardedApplication : public QApplication {
public:
    GuardedApplication(int &argc, char **argv);
    ~GuardedApplication() override;

    bool notify(QObject *receiver, QEvent *event) override;

    // Failures the guard stopped since the program started.
    int FailuresCaught() const { return m_caught; }

private:
    void caught(const QString &what, const QString &failure, bool clerksCommand);
    bool deliver(QObject *receiver, QEvent *event, QEvent::Type type);

    int m_caught = 0;
    // A box queued or on the screen: a failure meanwhile (the grid painting
    // behind the box) is written to stderr only.
    bool m_boxDue = false;
    // Failures already told that no command of the clerk's gave (a paint, a
    // timer): one that repeats, as a paint failing each time the box closes
    // would, is told once. A command that fails again is told again: the
    // clerk pressed it.
    QSet<QString> m_told;
    MessageService::Filter m_previousFilter = nullptr;
};

// The sentence of the guard's box: what failed (FailedEventName), the
// failure's own text, and what became of what was being saved.
QString UnexpectedFailureMessage(const QString &what, const QString &failure);

// What failed, as the clerk knows it: 'o botão "Baixar" da janela "Cobrança
// Empresas"', 'uma tarefa agendada da janela "..."', 'o desenho da tela ...'.
QString FailedEventName(QObject *receiver, QEvent::Type type);
