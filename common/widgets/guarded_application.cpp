#include "common/widgets/guarded_application.h"

#include "common/db.h"
#include "common/widgets/error_message.h"
#include "common/widgets/message_service.h"

#include <QAbstractButton>
#include <QMetaObject>
#include <QScopeGuard>
#include <QStringList>
#include <QThread>
#include <QWidget>

#include <cstdio>
#include <exception>
#include <vector>

namespace {

// A mouse press or a key: a command of the clerk's, given again at will.
bool IsClerksCommand(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
        return true;
    default:
        return false;
    }
}

// The commands being delivered on the thread of the windows, innermost last.
struct Command {
    int loopLevel = 0;     // of the event loop that delivered it
    bool awayTold = false; // a box of the command said the server was away
};
thread_local std::vector<Command> t_commands;

// For as long as an event that begins a command is delivered.
class CommandScope {
public:
    explicit CommandScope(bool opens, int loopLevel)
        : m_opens(opens)
    {
        if (m_opens)
            t_commands.push_back({loopLevel, false});
    }
    ~CommandScope()
    {
        if (!m_opens)
            return;
        const bool told = t_commands.back().awayTold;
        t_commands.pop_back();
        if (told && !t_commands.empty())
            t_commands.back().awayTold = true;
    }
    CommandScope(const CommandScope &) = delete;
    CommandScope &operator=(const CommandScope &) = delete;

private:
    bool m_opens;
};

// The opening sentences of the boxes that say the server is away: the plain
// connection message first (a reading that failed), then those of a save the
// lost connection undid or left unknown.
const QStringList &AwaySentences()
{
    static const QStringList sentences = {
        DbError(DbFailure::ConnectionLost, QString()).sentence(),
        DbError(DbFailure::CannotConnect, QString()).sentence(),
        DbError(DbFailure::NotSaved, QString()).sentence(),
        DbError(DbFailure::SaveUnconfirmed, QString()).sentence(),
    };
    return sentences;
}

bool TellsServerAwayOnce(const ShownMessage &message)
{
    if (t_commands.empty())
        return true;
    Command &command = t_commands.back();
    const QStringList &away = AwaySentences();
    const bool plain = message.text.startsWith(away.at(0)) || message.text.startsWith(away.at(1));
    if (plain && command.awayTold)
        return false;
    for (const QString &sentence : away)
        if (message.text.contains(sentence)) {
            command.awayTold = true;
            break;
        }
    return true;
}

} // namespace

GuardedApplication::GuardedApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    m_previousFilter = MessageService::installFilter(&TellsServerAwayOnce);
}

GuardedApplication::~GuardedApplication()
{
    MessageService::installFilter(m_previousFilter);
}

bool GuardedApplication::deliver(QObject *receiver, QEvent *event, QEvent::Type type)
{
    // Only the thread of the windows gives commands and shows boxes.
    if (QThread::currentThread() != thread())
        return QApplication::notify(receiver, event);
    bool opens = IsClerksCommand(type);
    int level = 0;
    if (opens || !t_commands.empty()) {
        level = QThread::currentThread()->loopLevel();
        opens = opens || level > t_commands.back().loopLevel;
    }
    const CommandScope command(opens, level);
    return QApplication::notify(receiver, event);
}

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    const QEvent::Type type = event ? event->type() : QEvent::None;
    try {
        return deliver(receiver, event, type);
    } catch (...) {
        caught(FailedEventName(receiver, type), FailureText(std::current_exception()), IsClerksCommand(type));
    }
    return false;
}

void GuardedApplication::caught(const QString &what, const QString &failure, bool clerksCommand)
{
    ++m_caught;
    const QString message = UnexpectedFailureMessage(what, failure);
    std::fprintf(stderr, "ORBEX: falha não tratada em %s: %s\n", qPrintable(what), qPrintable(failure));
    std::fflush(stderr);
    if (m_boxDue || (!clerksCommand && m_told.contains(message)))
        return;
    if (!clerksCommand)
        m_told.insert(message);
    m_boxDue = true;
    // Not from inside the event that failed: the widget that threw may be
    // halfway through its own handling, and a box's event loop would run
    // inside it.
    QMetaObject::invokeMethod(
        this,
        [this, message] {
            const auto boxClosed = qScopeGuard([this] { m_boxDue = false; });
            ShowError(message);
        },
        Qt::QueuedConnection);
}

QString UnexpectedFailureMessage(const QString &what, const QString &failure)
{
    return QStringLiteral("Falha inesperada em ") + what + QStringLiteral(":\n\n") + failure
           + QStringLiteral("\n\nO que já havia sido gravado continua gravado; a gravação em andamento foi desfeita. "
                            "Confira o registro antes de repetir a operação.");
}

QString FailedEventName(QObject *receiver, QEvent::Type type)
{
    QString what;
    if (const auto *button = qobject_cast<QAbstractButton *>(receiver)) {
        QString caption = button->text();
        caption.remove(QLatin1Char('&'));
        what = QStringLiteral("o botão \"") + caption.trimmed() + QLatin1Char('"');
    } else {
        if (type == QEvent::Timer || type == QEvent::MetaCall)
            what = QStringLiteral("uma tarefa agendada");
        else if (type == QEvent::Paint)
            what = QStringLiteral("o desenho da tela");
        else if (IsClerksCommand(type))
            what = QStringLiteral("um comando");
        else
            what = QStringLiteral("um evento");
    }
    // The window the receiver (or the object owning it, a form's timer) is in.
    for (QObject *o = receiver; o; o = o->parent())
        if (const auto *widget = qobject_cast<QWidget *>(o)) {
            const QString title = widget->window()->windowTitle();
            if (!title.isEmpty())
                what += QStringLiteral(" da janela \"") + title + QLatin1Char('"');
            break;
        }
    return what;
}
